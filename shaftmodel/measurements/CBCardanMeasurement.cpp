/*
 * Keeps a cardan measurement's point list and sensor constant and supplies the behaviour its
 * methods share. AddMeasuredPoint checks and normalizes its inputs, then builds a point and hands
 * it to the list. The lookup and counting helpers check each index against the list before using
 * it. The angle pair is left undefined here. The per-direction GetAngle reads the virtual pair, so
 * a derived class only overrides the pair form. Serialize stores the base first, then the points,
 * then the sensor constant, and reads them back in that same order.
 */
#include "shaftmodel/measurements/CBCardanMeasurement.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBErrorHandler.h"
#include "common/CJXUnit.h"

#include <algorithm>
#include <new>

namespace {

// Message numbers passed to SetError; each failure path of AddMeasuredPoint uses its own.
const long kCardanMessageNoPoint = 375000;
const long kCardanMessagePosition = 375001;
const long kCardanMessageAngle = 375002;
const long kCardanMessageLaserAngle = 375003;
const long kCardanMessageNotAppended = 375004;

// Exact comparison with the undefined marker, so only that marker counts as undefined here.
bool CardanUndefined(double value)
{
    return value == CJXUnit::UNDEFINED_VALUE;
}

} // namespace

CBCardanMeasurement::CBCardanMeasurement(CBObject* parent, const char* name)
    : CBSensorBaseMeasurement(parent, name)
    , m_dSensorConstant(CJXUnit::UNDEFINED_VALUE)
{
}

// With a null source, the sensor constant stays undefined and no points are copied.
CBCardanMeasurement::CBCardanMeasurement(const CBCardanMeasurement* other, CBObject* parent, const char* name)
    : CBSensorBaseMeasurement(other, parent, name)
    , m_dSensorConstant(CJXUnit::UNDEFINED_VALUE)
{
    if (other) {
        m_dSensorConstant = other->m_dSensorConstant;
        m_Points = other->m_Points;
    }
}

CBCardanMeasurement::~CBCardanMeasurement() = default;

// Self-assignment skips the cardan fields, but the base assignment still runs in every case.
CBCardanMeasurement& CBCardanMeasurement::operator=(const CBCardanMeasurement& other)
{
    if (&other != this) {
        m_dSensorConstant = other.m_dSensorConstant;
        m_Points = other.m_Points;
    }
    CBSensorBaseMeasurement::operator=(other);
    return *this;
}

double CBCardanMeasurement::NormalizeAngle(double angle)
{
    // Non-finite angles become undefined rather than step for ever.
    return CBMeasuredPoint::NormalizeAngle(angle);
}

// signalModified fires only on a real change, so setting the same constant twice notifies once.
void CBCardanMeasurement::SetSensorConstant(double constant)
{
    if (m_dSensorConstant == constant)
        return;
    m_dSensorConstant = constant;
    emit signalModified();
}

// The checks run in a fixed order: positions, then the sensor angle, then the laser angle. The
// first failure sets its message and returns null before anything is allocated.
CBCardanPoint* CBCardanMeasurement::AddMeasuredPoint(
    double x1, double y1, double x2, double y2, double angle, double laserAngle)
{
    const QString method = QStringLiteral("AddMeasuredPoint");
    if (CardanUndefined(x1) || CardanUndefined(y1) || CardanUndefined(x2) || CardanUndefined(y2)) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCardanMessagePosition, method, QString());
        return nullptr;
    }
    // An angle that is no finite number is as unknown as an undefined one.
    const double sensorAngle = NormalizeAngle(angle);
    const double normalizedLaserAngle = NormalizeAngle(laserAngle);
    if (CardanUndefined(sensorAngle)) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCardanMessageAngle, method, QString());
        return nullptr;
    }
    if (CardanUndefined(normalizedLaserAngle)) {
        SetError(CBErrorHandler::KIND_BAD_ARGUMENT, kCardanMessageLaserAngle, method, QString());
        return nullptr;
    }
    // nothrow makes an allocation failure come back as null, which is reported through SetError
    // instead of as an exception.
    auto* point = new (std::nothrow) CBCardanPoint(x1, y1, x2, y2, sensorAngle, normalizedLaserAngle);
    if (!point) {
        SetError(CBErrorHandler::KIND_NO_MEMORY, kCardanMessageNoPoint, method, QString());
        return nullptr;
    }
    // A point the list refused was never taken, so it is deleted here. Once appended, the point
    // belongs to the list and the caller only borrows the returned pointer.
    if (!m_Points.Append(point)) {
        delete point;
        SetError(CBErrorHandler::KIND_NO_MEMORY, kCardanMessageNotAppended, method, QString());
        return nullptr;
    }
    emit signalModified();
    return point;
}

bool CBCardanMeasurement::DeleteMeasuredPointAt(long index)
{
    // The range check comes before the unsigned cast, so -1 is rejected instead of wrapping to a
    // huge index.
    if (index < 0 || index >= long(m_Points.GetCount()))
        return false;
    return m_Points.DeleteAt(unsigned(index));
}

// signalModified is emitted even when the list was already empty.
void CBCardanMeasurement::RemoveAllCardanPoints()
{
    m_Points.Clear();
    emit signalModified();
}

void CBCardanMeasurement::ClearMeasurementData()
{
    CBSensorBaseMeasurement::ClearMeasurementData();
    RemoveAllCardanPoints();
}

CBCardanPoint* CBCardanMeasurement::GetCardanPointAt(long index) const
{
    if (index < 0 || index >= long(m_Points.GetCount()))
        return nullptr;
    return m_Points.GetAt(unsigned(index));
}

// Returns a reference into the stored cardan point, so changes such as enabling act on the list's
// point itself.
CBMeasuredPoint* CBCardanMeasurement::GetMeasuredPointAt(long index) const
{
    CBCardanPoint* point = GetCardanPointAt(index);
    return point ? &point->GetMeasuredPoint() : nullptr;
}

// Null entries are not counted as enabled. Example: four points with three enabled give 4 when all
// is true and 3 otherwise.
long CBCardanMeasurement::GetNumberOfMeasuredPoints(bool all) const
{
    const unsigned int count = m_Points.GetCount();
    if (all || count == 0)
        return long(count);
    long enabled = 0;
    for (unsigned int i = 0; i < count; ++i) {
        const CBCardanPoint* point = m_Points.GetAt(i);
        if (point && point->GetMeasuredPoint().IsEnabled())
            ++enabled;
    }
    return enabled;
}

// Returns false with both outputs undefined; a measurement method supplies the real pair by
// overriding this.
bool CBCardanMeasurement::GetAngle(double& first, double& second)
{
    first = CJXUnit::UNDEFINED_VALUE;
    second = CJXUnit::UNDEFINED_VALUE;
    return false;
}

// Goes through the virtual pair form. DIRECTION_X selects the first angle and every other
// direction the second.
bool CBCardanMeasurement::GetAngle(double& angle, EDirection direction)
{
    double first = CJXUnit::UNDEFINED_VALUE;
    double second = CJXUnit::UNDEFINED_VALUE;
    if (!GetAngle(first, second)) {
        angle = CJXUnit::UNDEFINED_VALUE;
        return false;
    }
    angle = direction == DIRECTION_X ? first : second;
    return true;
}

// Skips CBSensorBaseMeasurement and calls CBBaseMeasurement's version directly.
bool CBCardanMeasurement::GetOffset(double& offset, EDirection direction)
{
    return CBBaseMeasurement::GetOffset(offset, direction);
}

// The list is taken by value, so sorting it leaves the caller's list unchanged. The largest gap
// between sorted neighbours, counting the gap that wraps past 360, is the part not swept. Example:
// 10 and 350 give gaps 340 and 20, so the arc is 20.
double CBCardanMeasurement::CalculateCoveredArc(QList<double> angles)
{
    if (angles.count() < 2)
        return 0.0;
    std::sort(angles.begin(), angles.end());
    double gap = angles.first();
    for (int i = 1; i < angles.count(); ++i)
        gap = std::max(gap, angles[i] - angles[i - 1]);
    gap = std::max(gap, 360.0 - angles.last() + angles.first());
    return 360.0 - gap;
}

// Collects the sensor angles of all points, or only of the enabled ones, and measures the arc they
// sweep.
double CBCardanMeasurement::GetRotateAngle(bool all) const
{
    QList<double> angles;
    for (unsigned int i = 0; i < m_Points.GetCount(); ++i) {
        const CBCardanPoint* point = m_Points.GetAt(i);
        if (point && (all || point->GetMeasuredPoint().IsEnabled()))
            angles.append(point->GetMeasuredPoint().GetAngle());
    }
    return CalculateCoveredArc(angles);
}

CBBaseMeasurement::EQuality CBCardanMeasurement::GetNumberOfMeasuredPointsQuality()
{
    return QUALITY_INSUFFICIENT;
}

// Hands the arc to the virtual double overload, so a derived class's thresholds apply.
CBBaseMeasurement::EQuality CBCardanMeasurement::GetRotateAngleQuality(bool all)
{
    return GetRotateAngleQuality(GetRotateAngle(all));
}

CBBaseMeasurement::EQuality CBCardanMeasurement::GetRotateAngleQuality(double)
{
    return QUALITY_INSUFFICIENT;
}

// Begin and End bracket the record with this class's ID. Success is judged only by the archive's
// last error at the end.
bool CBCardanMeasurement::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return false;
    if (!CBSensorBaseMeasurement::Serialize(archive))
        return false;
    m_Points.Serialize(archive);
    if (archive.IsStoring())
        archive << m_dSensorConstant;
    else
        archive >> m_dSensorConstant;
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
