/*
 * Represents one line of the alignment polygon: an offset and an angle for each of the two
 * directions, a length, and an owned list of planes. GeneratePlanes lays the planes out along a
 * straight line from a given start point: a start plane, one plane per fixation and an end plane,
 * each placed at its distance along the line with the line's angle as slope. It also returns the
 * end point, which the polygon uses as the next line's start. Any failure clears the planes, so a
 * line either has a complete set or none. The remaining methods report the coordinate extents and
 * print the line.
 */
#include "shaftmodel/train/CBPolygonLine.h"

#include "common/CJXDebug.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"

#include <QString>

#include <new>

// Length used for static machines and for end machines without fixations.
const double CBPolygonLine::MACHINE_LENGTH = 1000.0;
// Extra length added at either end of the train; it is also the start offset of the fixations on
// the first line.
const double CBPolygonLine::FIRST_LAST_PLANE_DISTANCE = 100.0;

CBPolygonLine::CBPolygonLine()
    : QObject(nullptr)
{
    // The list owns its planes, so clear and remove also delete them.
    m_Planes.setAutoDelete(true);
    Init();
}

CBPolygonLine::~CBPolygonLine()
{
    ClearAllPlanes();
}

void CBPolygonLine::Init()
{
    // One entry for each of the two directions.
    for (int i = 0; i < 2; ++i) {
        m_aOffset[i] = 0.0;
        m_aAngle[i] = 0.0;
    }
    m_dLength = 0.0;
    m_eLineType = LINE_TYPE_MACHINE;
    m_bVSupport = false;
}

void CBPolygonLine::SetResult(EDirection direction, const SCouplingResult& result)
{
    SetOffset(result.offset, direction);
    SetAngle(result.angle, direction);
}

void CBPolygonLine::SetResult(const SCouplingResult& side, const SCouplingResult& top)
{
    SetResult(DIRECTION_X, side);
    SetResult(DIRECTION_Y, top);
}

CBPolygonPlane* CBPolygonLine::AddPolygonPlane(bool atEnd)
{
    // With nothrow a failed allocation yields null, reported as an out-of-memory error.
    auto* plane = new (std::nothrow) CBPolygonPlane();
    if (!plane) {
        SetError(KIND_NO_MEMORY, MSG_NO_PLANE, QStringLiteral("AddPolygonPlane"), QString());
        return nullptr;
    }
    if (atEnd)
        m_Planes.append(plane);
    else
        m_Planes.insert(0, plane);
    return plane;
}

CBPolygonPlane* CBPolygonLine::GetPlaneAt(long index) const
{
    if (index < 0 || index >= GetNumberOfPlanes())
        return nullptr;
    return m_Planes[uint(index)];
}

void CBPolygonLine::ClearAllPlanes()
{
    m_Planes.clear();
}

void CBPolygonLine::ClearAllPlanes(long first)
{
    if (first < 0)
        first = 0;
    // Removes from the back so the indices stay valid; a first at or beyond the count removes
    // nothing.
    for (long i = GetNumberOfPlanes() - 1; i >= first; --i)
        m_Planes.remove(uint(i));
}

bool CBPolygonLine::FailPlanes(bool withError)
{
    // The error is only set on request, but the planes are cleared and false returned in either
    // case.
    if (withError)
        SetError(KIND_BAD_ARGUMENT, MSG_MISSING, QStringLiteral("GeneratePlanes"), QString());
    ClearAllPlanes();
    return false;
}

CBBasePoint CBPolygonLine::CalculatePlane(double distance, double angle, double factor)
{
    CBBasePoint point;
    // An unset distance yields a default point instead of scaling the sentinel.
    if (distance == CJXUnit::UNDEFINED_VALUE)
        return point;
    // The angle is used as a slope. For example, distance 200 and angle 0.001 give (200, 0.2).
    point(factor * distance, angle * distance);
    return point;
}

bool CBPolygonLine::GeneratePlanes(CBMachine& machine, const CBBasePoint& sideStart,
    const CBBasePoint& topStart, bool first, bool last, CBBasePoint& sideEnd, CBBasePoint& topEnd,
    bool vSupport, double frontAngle, double backAngle, bool onlyFixed)
{
    const double undefined = CJXUnit::UNDEFINED_VALUE;
    // A static machine is the reference itself: its fixations take no part.
    const long count = machine.IsStatic() ? 0 : machine.GetNumberOfFixations();
    double startOffset = 0.0;
    const double sideAngle = GetAngle(DIRECTION_X);
    const double topAngle = GetAngle(DIRECTION_Y);
    sideEnd(0.0, 0.0);
    topEnd(0.0, 0.0);

    // There is one plane per fixation plus a start and an end. For example, three fixations give
    // five planes: index 0 is the start, 1 to 3 the fixations and 4 the end. A static machine gets
    // only the start and the end.
    const long needed = count + 2;
    ClearAllPlanes(needed);
    while (GetNumberOfPlanes() < needed) {
        if (!AddPolygonPlane(true))
            return FailPlanes(false);
    }

    CBPolygonPlane* start = GetPlaneAt(0);
    if (!start)
        return FailPlanes(true);
    // On the first line, the fixations are measured from 100 past the start. Otherwise they are
    // measured from the distance to the left reference, or from 0 for a static machine.
    if (first) {
        start->SetPlaneType(CBPolygonPlane::PLANE_TYPE_FIRST);
        startOffset = FIRST_LAST_PLANE_DISTANCE;
    } else {
        start->SetPlaneType(CBPolygonPlane::PLANE_TYPE_START);
        if (!machine.IsStatic())
            startOffset = machine.GetDistanceToLeftReference().GetValue();
    }
    start->SetX(sideStart.GetX(), DIRECTION_X);
    start->SetY(sideStart.GetY(), DIRECTION_X);
    start->SetX(topStart.GetX(), DIRECTION_Y);
    start->SetY(topStart.GetY(), DIRECTION_Y);

    m_bVSupport = vSupport;
    // Without a V-support, the stored angles keep their previous values.
    if (vSupport) {
        m_dVSupportAngleFront = frontAngle;
        m_dVSupportAngleBack = backAngle;
    }

    const auto lengthOrAngleMissing
        = [&]() { return m_dLength == undefined || sideAngle == undefined || topAngle == undefined; };
    for (long j = 0; j < count; ++j) {
        CBFixation* fixation = machine.GetFixationAt(j);
        if (!fixation)
            return FailPlanes(true);
        // A skipped fixation's plane keeps whatever type and coordinates it held before.
        if (onlyFixed && !fixation->GetFixed())
            continue;
        CBPolygonPlane* plane = GetPlaneAt(j + 1);
        if (!plane)
            return FailPlanes(true);
        // The first fixation sits at the start offset. For example, on a first line a second
        // fixation at reference distance 400 lies at x = 500; with side angle -0.001 and start (0,
        // 0) it is placed at (500, -0.5).
        const double distance = j == 0 ? 0.0 : fixation->GetReferenceDistance().GetValue();
        switch (fixation->GetFixationType()) {
        case CBFixation::FIXATION_TYPE_FOOT:
            plane->SetPlaneType(CBPolygonPlane::PLANE_TYPE_FOOT);
            break;
        case CBFixation::FIXATION_TYPE_FLANGE:
            plane->SetPlaneType(CBPolygonPlane::PLANE_TYPE_FLANGE);
            break;
        case CBFixation::FIXATION_TYPE_BEARING:
            plane->SetPlaneType(CBPolygonPlane::PLANE_TYPE_BEARING);
            break;
        // Other fixation types keep the plane's previous type.
        default:
            break;
        }
        // An unknown distance would place the plane anywhere.
        if (lengthOrAngleMissing() || distance == undefined || startOffset == undefined)
            return FailPlanes(false);
        const double x = distance + startOffset;
        CBBasePoint side = CalculatePlane(x, sideAngle, 1.0);
        side += sideStart;
        CBBasePoint top = CalculatePlane(x, topAngle, 1.0);
        top += topStart;
        plane->SetX(side.GetX(), DIRECTION_X);
        plane->SetY(side.GetY(), DIRECTION_X);
        plane->SetX(top.GetX(), DIRECTION_Y);
        plane->SetY(top.GetY(), DIRECTION_Y);
        plane->SetFixed(fixation->GetFixed());
    }

    CBPolygonPlane* end = GetPlaneAt(count + 1);
    if (!end)
        return FailPlanes(true);
    end->SetPlaneType(last ? CBPolygonPlane::PLANE_TYPE_LAST : CBPolygonPlane::PLANE_TYPE_END);
    if (lengthOrAngleMissing())
        return FailPlanes(false);
    // The end lies at the full line length, and the caller receives it as the next line's start.
    sideEnd = CalculatePlane(m_dLength, sideAngle, 1.0);
    sideEnd += sideStart;
    topEnd = CalculatePlane(m_dLength, topAngle, 1.0);
    topEnd += topStart;
    end->SetX(sideEnd.GetX(), DIRECTION_X);
    end->SetY(sideEnd.GetY(), DIRECTION_X);
    end->SetX(topEnd.GetX(), DIRECTION_Y);
    end->SetY(topEnd.GetY(), DIRECTION_Y);
    return true;
}

void CBPolygonLine::GetMaxMinXYValues(SMaxMinValues& values) const
{
    const auto widen = [](double value, double& largest, double& smallest) {
        // The two checks are independent, so one value can set both bounds.
        if (value > largest)
            largest = value;
        if (value < smallest)
            smallest = value;
    };
    for (long i = 0; i < GetNumberOfPlanes(); ++i) {
        const CBPolygonPlane* plane = GetPlaneAt(i);
        widen(plane->GetX(DIRECTION_X), values.dMaxX0, values.dMinX0);
        widen(plane->GetY(DIRECTION_X), values.dMaxY0, values.dMinY0);
        widen(plane->GetX(DIRECTION_Y), values.dMaxX1, values.dMinX1);
        widen(plane->GetY(DIRECTION_Y), values.dMaxY1, values.dMinY1);
    }
}

void CBPolygonLine::PolygonLineOutput() const
{
    const auto out
        = [](const QString& text) { CJXDebug::MessageOutput(QtDebugMsg, text.toLatin1().constData()); };
    // Lines of any other type print no heading.
    if (m_eLineType == LINE_TYPE_MACHINE)
        out(QStringLiteral("--- Line represents machine, length %1.").arg(m_dLength));
    else if (m_eLineType == LINE_TYPE_COUPLING)
        out(QStringLiteral("--- Line represents coupling, length %1.").arg(m_dLength));
    out(QStringLiteral("--- View from the side (DIRECTION_X)"));
    out(QStringLiteral("--- Angle   : %1").arg(GetAngle(DIRECTION_X)));
    out(QStringLiteral("--- Offset  : %1").arg(GetOffset(DIRECTION_X)));
    out(QStringLiteral("--- View from the top  (DIRECTION_Y)"));
    out(QStringLiteral("--- Angle   : %1").arg(GetAngle(DIRECTION_Y)));
    out(QStringLiteral("--- Offset  : %1").arg(GetOffset(DIRECTION_Y)));
    out(QStringLiteral("--- Number of planes: %1").arg(GetNumberOfPlanes()));
    for (long k = 0; k < GetNumberOfPlanes(); ++k) {
        out(QStringLiteral("------ "));
        out(QStringLiteral("------ Plane %1").arg(k));
        GetPlaneAt(k)->PlaneOutput();
    }
}
