/*
 * Holds an ellipse result as a list of measured points, two-part A, B and K coefficients and
 * single values such as gaps and offsets. Clear, run by the constructor, empties the points and
 * sets every value to CJXUnit::UNDEFINED_VALUE, so anything never set reads as undefined. The
 * part-indexed getters return undefined, and the setters do nothing, when IsPart rejects the part.
 */
#include "devcore/framework/CMDSensorEllipseData.h"

#include "common/CJXUnit.h"

#include <iterator>

CMDSensorEllipseData::CMDSensorEllipseData()
{
    Init();
}

CMDSensorEllipseData::~CMDSensorEllipseData() = default;

void CMDSensorEllipseData::Init()
{
    Clear();
}

void CMDSensorEllipseData::Clear()
{
    m_Points.clear();
    m_lPointsCount = 0;
    // Each coefficient array holds two parts, at indices 0 and 1.
    for (int part = 0; part < 2; ++part) {
        m_adA[part] = CJXUnit::UNDEFINED_VALUE;
        m_adB[part] = CJXUnit::UNDEFINED_VALUE;
        m_adK[part] = CJXUnit::UNDEFINED_VALUE;
    }
    m_dStandardDeviation = CJXUnit::UNDEFINED_VALUE;
    m_dEllipseConst = CJXUnit::UNDEFINED_VALUE;
    m_dGapV = CJXUnit::UNDEFINED_VALUE;
    m_dGapH = CJXUnit::UNDEFINED_VALUE;
    m_dOffsetV = CJXUnit::UNDEFINED_VALUE;
    m_dOffsetH = CJXUnit::UNDEFINED_VALUE;
}

double CMDSensorEllipseData::GetA(ENumberPart part) const
{
    return IsPart(part) ? m_adA[part] : CJXUnit::UNDEFINED_VALUE;
}

double CMDSensorEllipseData::GetB(ENumberPart part) const
{
    return IsPart(part) ? m_adB[part] : CJXUnit::UNDEFINED_VALUE;
}

double CMDSensorEllipseData::GetK(ENumberPart part) const
{
    return IsPart(part) ? m_adK[part] : CJXUnit::UNDEFINED_VALUE;
}

void CMDSensorEllipseData::SetA(ENumberPart part, double value)
{
    if (IsPart(part))
        m_adA[part] = value;
}

void CMDSensorEllipseData::SetB(ENumberPart part, double value)
{
    if (IsPart(part))
        m_adB[part] = value;
}

void CMDSensorEllipseData::SetK(ENumberPart part, double value)
{
    if (IsPart(part))
        m_adK[part] = value;
}

void CMDSensorEllipseData::AddPoint(const CMDSensorPointData& point)
{
    m_Points.push_back(point);
}

// Counted from the stored list, so it follows AddPoint and RemoveAllPoints directly.
long CMDSensorEllipseData::GetAvailablePointsCount() const
{
    return static_cast<long>(m_Points.size());
}

bool CMDSensorEllipseData::GetPointAt(long index, CMDSensorPointData& point) const
{
    // A negative or past-the-end index leaves point untouched and returns false. The lookup walks
    // the list from the front, so its cost grows with index.
    if (index < 0 || static_cast<unsigned long>(index) >= m_Points.size())
        return false;
    auto it = m_Points.cbegin();
    std::advance(it, index);
    point = *it;
    return true;
}

void CMDSensorEllipseData::RemoveAllPoints()
{
    m_Points.clear();
}
