/*
 * Holds a material's expansion coefficients over temperature intervals, kept sorted by interval
 * midpoint, and integrates them piecewise into the growth of a length between two temperatures.
 * CalculateThermalGrowth picks the upward or downward walk; each walk adds span × length ×
 * coefficient for each part of the path, with the nearest end record covering temperatures outside
 * the table.
 */
#include "common/CJXMaterialThermalGrowthData.h"
#include "common/CJXUnit.h"

namespace {
}

CJXMaterialThermalGrowthRecord::CJXMaterialThermalGrowthRecord()
    : m_dLower(CJXUnit::UNDEFINED_VALUE)
    , m_dUpper(CJXUnit::UNDEFINED_VALUE)
    , m_dCoefficient(CJXUnit::UNDEFINED_VALUE)
{
}

CJXMaterialThermalGrowthRecord::CJXMaterialThermalGrowthRecord(double lower, double upper, double coefficient)
    : m_dLower(lower)
    , m_dUpper(upper)
    , m_dCoefficient(coefficient)
{
}

CJXMaterialThermalGrowthRecord::~CJXMaterialThermalGrowthRecord() = default;

bool CJXMaterialThermalGrowthRecord::operator<(const CJXMaterialThermalGrowthRecord& other) const
{
    // Compares lower plus upper, which orders by midpoint without dividing by two.
    return m_dLower + m_dUpper < other.m_dLower + other.m_dUpper;
}

CJXMaterialThermalGrowthData::CJXMaterialThermalGrowthData() = default;

CJXMaterialThermalGrowthData::~CJXMaterialThermalGrowthData() = default;

void CJXMaterialThermalGrowthData::AddRecord(const CJXMaterialThermalGrowthRecord& record)
{
    m_Records.push_back(record);
    // Re-sorting after each insert keeps the list ordered for both walks.
    m_Records.sort();
}

double CJXMaterialThermalGrowthData::CalculateThermalGrowth(double from, double to, double length) const
{
    if (m_Records.empty())
        return CJXUnit::UNDEFINED_VALUE;
    if (to > from)
        return CalculateUpwards(from, to, length);
    // Equal temperatures come here and give 0.
    return CalculateDownwards(from, to, length);
}

double CJXMaterialThermalGrowthData::CalculateUpwards(double from, double to, double length) const
{
    double sum = 0.0;
    if (m_Records.empty() || from >= to)
        return sum;
    auto it = m_Records.begin();
    // Records ending below the start are skipped; if the start lies below the first record, that
    // record's coefficient covers the gap too.
    while (it != m_Records.end() && it->GetUpperTemperature() < from)
        ++it;
    double prev = from;
    double end;
    do {
        double coefficient;
        if (it == m_Records.end()) {
            // Above the table the last coefficient holds.
            end = to;
            coefficient = m_Records.back().GetCoefficient();
        } else {
            end = it->GetUpperTemperature() >= to ? to : it->GetUpperTemperature();
            coefficient = it->GetCoefficient();
            if (end < to)
                ++it;
        }
        // With [0,100] at 1e-5, [100,200] at 2e-5 and length 1000, going from 50 to 150 adds
        // 50×1000×1e-5 = 0.5, then 50×1000×2e-5 = 1.0, giving 1.5.
        sum += (end - prev) * length * coefficient;
        prev = end;
    } while (end < to);
    return sum;
}

double CJXMaterialThermalGrowthData::CalculateDownwards(double from, double to, double length) const
{
    double sum = 0.0;
    if (m_Records.empty() || from <= to)
        return sum;
    // rend() stands for "before the first record".
    auto it = m_Records.rbegin();
    while (it != m_Records.rend() && it->GetLowerTemperature() > from)
        ++it;
    double prev = from;
    double end;
    do {
        double coefficient;
        if (it == m_Records.rend()) {
            // Below the table the first coefficient holds.
            end = to;
            coefficient = m_Records.front().GetCoefficient();
        } else {
            end = it->GetLowerTemperature() <= to ? to : it->GetLowerTemperature();
            coefficient = it->GetCoefficient();
            if (end > to)
                ++it;
        }
        // end is below prev here, so the sum is negative: 150 to 50 with the table above adds
        // -1.0, then -0.5, giving -1.5.
        sum += (end - prev) * length * coefficient;
        prev = end;
    } while (end > to);
    return sum;
}
