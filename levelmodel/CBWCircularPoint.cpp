/*
 * Models one crossing of a circular grid. The point stores its position as a diameter and an
 * angle, and derives a Cartesian length and width from them through cached sine and cosine values.
 * Setters pass a change on to the linked ring or ray, while copying and loading set the values
 * directly. Its default name is built from the ring and ray name parts the lines hand it, and it
 * is left alone once the user has named the point.
 */
#include "levelmodel/CBWCircularPoint.h"

#include "basemodel/CBArchive.h"
#include "levelmodel/CBWPointAggregator.h"
#include "levelmodel/CBWRay.h"
#include "levelmodel/CBWRing.h"

#include <cmath>

namespace {
const double kCircularPointRadPerDegree = 0.017453292519943295;
}

CBWCircularPoint::CBWCircularPoint(CBWGrid* grid, CBObject* parent, const char* name)
    : CBWPoint(grid, parent, name)
{
    Init();
}

CBWCircularPoint::CBWCircularPoint(
    const CBWCircularPoint* source, CBWGrid* grid, CBObject* parent, const char* name)
    : CBWPoint(source, grid, parent, name)
{
    Init();
    if (source) {
        m_Angle = source->m_Angle;
        m_Diameter = source->m_Diameter;
        m_strRingNamePart = source->m_strRingNamePart;
        m_strRayNamePart = source->m_strRayNamePart;
        // The sine and cosine caches must be refreshed before UpdateCartesian, which reads them.
        UpdateCaches();
        UpdateCartesian();
    }
}

CBWCircularPoint::~CBWCircularPoint() = default;

void CBWCircularPoint::Init()
{
    m_pRay = nullptr;
    m_pRing = nullptr;
    m_Angle.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    m_Angle = 0.0;
    m_Diameter.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_Diameter = 0.0;
    m_Length.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_Length = 0.0;
    m_Width.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_Width = 0.0;
    UpdateCaches();
    m_strRingNamePart.clear();
    m_strRayNamePart.clear();
    ClearState(false);
}

CBWCircularPoint& CBWCircularPoint::operator=(const CBWCircularPoint& other)
{
    if (&other == this)
        return *this;
    CBWPoint::operator=(other);
    m_Angle = other.m_Angle;
    m_Diameter = other.m_Diameter;
    m_pRing = nullptr;
    m_pRay = nullptr;
    m_strRingNamePart = other.m_strRingNamePart;
    m_strRayNamePart = other.m_strRayNamePart;
    UpdateCaches();
    UpdateCartesian();
    emit signalModified();
    return *this;
}

int CBWCircularPoint::GetClassID() const
{
    return CLASS_ID;
}

void CBWCircularPoint::SetState(int bits, bool recursive)
{
    CBWPoint::SetState(bits, recursive);
}

void CBWCircularPoint::ClearState(bool recursive)
{
    CBWPoint::ClearState(recursive);
}

void CBWCircularPoint::ClearError(bool recursive)
{
    CBWPoint::ClearError(recursive);
}

long CBWCircularPoint::GetRecursiveError(bool clear)
{
    return CBWPoint::GetRecursiveError(clear);
}

bool CBWCircularPoint::Serialize(CBArchive& archive)
{
    // When the header or the base part fails, End is skipped and the result only reflects the
    // archive's error state.
    if (!Begin(archive, CLASS_ID) || !CBWPoint::Serialize(archive))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring()) {
        archive << m_Angle << m_Diameter;
    } else {
        // Read into the values directly: loading moves no line.
        archive >> m_Angle >> m_Diameter;
        // Sine and cosine are not stored, so they are recomputed before the Cartesian values that
        // depend on them.
        UpdateCaches();
        UpdateCartesian();
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}

void CBWCircularPoint::UpdateCaches()
{
    // The angle is in degrees and is measured from 90, so angle 0 gives sine 1 and cosine 0, and
    // angle 90 gives sine 0 and cosine 1.
    const double radians = (90.0 - m_Angle.GetValue()) * kCircularPointRadPerDegree;
    m_dSinus = std::sin(radians);
    m_dCosinus = std::cos(radians);
}

void CBWCircularPoint::UpdateCartesian()
{
    // Example: diameter 10 at angle 0 gives length 0 and width -5; at angle 90 it gives length 5
    // and width 0.
    m_Length = m_Diameter.GetValue() * 0.5 * m_dCosinus;
    m_Width = -m_Diameter.GetValue() * 0.5 * m_dSinus;
}

void CBWCircularPoint::SetDiameter(const CBValue& value)
{
    // An equal value returns early, so if the ring passes the new diameter back to its points,
    // this point's repeated call ends here.
    if (CBWPoint::IsSameCoordinate(value.GetValue(), m_Diameter.GetValue()))
        return;
    m_Diameter = value;
    emit signalModified();
    if (m_pRing)
        m_pRing->SetDiameter(value);
    UpdateCartesian();
}

void CBWCircularPoint::SetAngle(const CBValue& value)
{
    if (CBWPoint::IsSameCoordinate(value.GetValue(), m_Angle.GetValue()))
        return;
    m_Angle = value;
    emit signalModified();
    if (m_pRay)
        m_pRay->SetAngle(value);
    UpdateCaches();
    UpdateCartesian();
}

void CBWCircularPoint::ClearAggregatorLink(CBWPointAggregator* aggregator)
{
    // Only the link that matches the given line is cleared; after that, moves of this point no
    // longer reach that line.
    if (m_pRing && static_cast<CBWPointAggregator*>(m_pRing) == aggregator)
        m_pRing = nullptr;
    if (m_pRay && static_cast<CBWPointAggregator*>(m_pRay) == aggregator)
        m_pRay = nullptr;
}

void CBWCircularPoint::SetPartialAutoName(const QString& text, void* aggregator)
{
    if (!aggregator)
        return;
    // Addresses are compared as CBWPointAggregator pointers, so callers must pass the line
    // converted to that base, as CBWColumn::SetName does for its points.
    if (m_pRay && aggregator == static_cast<void*>(static_cast<CBWPointAggregator*>(m_pRay))) {
        if (text == m_strRayNamePart)
            return;
        m_strRayNamePart = text;
        // If the other part was never set, it is filled from the other line's current name so the
        // default name is complete.
        if (m_pRing && m_strRingNamePart.isEmpty())
            m_strRingNamePart = m_pRing->GetName();
    } else if (m_pRing && aggregator == static_cast<void*>(static_cast<CBWPointAggregator*>(m_pRing))) {
        if (text == m_strRingNamePart)
            return;
        m_strRingNamePart = text;
        if (m_pRay && m_strRayNamePart.isEmpty())
            m_strRayNamePart = m_pRay->GetName();
    } else {
        return;
    }
    // The new part is stored even for a user-named point, but the name itself is left untouched.
    if (IsUserNamed())
        return;
    // The ring part comes first: ring B and ray 3 give B:3.
    SetDefaultName(m_strRingNamePart + QLatin1Char(':') + m_strRayNamePart);
    emit signalModified();
}

void CBWCircularPoint::OnNameCleared()
{
    // Uses the lines' current names, not the stored parts, and only when both a ring and a ray are
    // linked.
    if (m_pRing && m_pRay)
        SetDefaultName(m_pRing->GetName() + QLatin1Char(':') + m_pRay->GetName());
}
