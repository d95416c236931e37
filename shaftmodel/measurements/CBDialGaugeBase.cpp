/*
 * Static helpers on one four-slot reading set: writing and clearing it, normalising it so reading
 * 0 is zero while the vertical and horizontal differences are kept, testing that state within an
 * absolute tolerance, and writing a set from a vertical and a horizontal difference. The double
 * overload of NormalizeReadings does the arithmetic; the CBValue overloads copy the values out,
 * call it and write the results back.
 */
#include "shaftmodel/measurements/CBDialGaugeBase.h"

#include "common/CJXUnit.h"

#include <cmath>

const double CBDialGaugeBase::COMPARE_TOLERANCE = 0.0001;

CBDialGaugeBase::~CBDialGaugeBase() = default;

void CBDialGaugeBase::SetReadings(CBValue (&readings)[4], double r0, double r1, double r2, double r3)
{
    readings[0] = r0;
    readings[1] = r1;
    readings[2] = r2;
    readings[3] = r3;
}

void CBDialGaugeBase::ResetReadings(CBValue (&readings)[4])
{
    const double u = CJXUnit::UNDEFINED_VALUE;
    SetReadings(readings, u, u, u, u);
}

bool CBDialGaugeBase::NormalizeReadings(double& r0, double& r1, double& r2, double& r3)
{
    const double u = CJXUnit::UNDEFINED_VALUE;
    if (r0 == u || r1 == u || r2 == u || r3 == u)
        return false;
    // Example: readings 10, 30, 50, 20 give vertical 40 and horizontal 10, so the set becomes 0,
    // 25, 40, 15; reading 1 minus reading 3 is still 10, and readings 1 and 3 add up to 40.
    const double vertical = r2 - r0;
    const double horizontal = r1 - r3;
    r0 = 0.0;
    r2 = vertical;
    r1 = (vertical + horizontal) / 2.0;
    r3 = (vertical - horizontal) / 2.0;
    return true;
}

bool CBDialGaugeBase::NormalizeReadings(CBValue (&readings)[4])
{
    double r[4] = { readings[0].GetValue(), readings[1].GetValue(), readings[2].GetValue(),
        readings[3].GetValue() };
    const bool normalized = NormalizeReadings(r[0], r[1], r[2], r[3]);
    // Writes back even when normalisation failed; in that case the values are the ones just read.
    SetReadings(readings, r[0], r[1], r[2], r[3]);
    return normalized;
}

bool CBDialGaugeBase::IsReadingsNormalized(const CBValue (&readings)[4])
{
    double r[4] = { readings[0].GetValue(), readings[1].GetValue(), readings[2].GetValue(),
        readings[3].GetValue() };
    // Reading 0 must already be zero, and normalising a copy must reproduce the stored readings
    // within tolerance, so a normalised set is one that normalisation leaves unchanged; undefined
    // readings give false.
    if (!Compare(r[0], 0.0))
        return false;
    if (!NormalizeReadings(r[0], r[1], r[2], r[3]))
        return false;
    return CompareReadings(r[0], r[1], r[2], r[3], readings);
}

bool CBDialGaugeBase::SetRecalculatedValues(CBValue (&readings)[4], double vertical, double horizontal)
{
    // Reading 0 is zero and readings 1 and 3 add up to vertical, so the written set is normalised.
    SetReadings(readings, 0.0, (vertical - horizontal) / 2.0, vertical, (vertical + horizontal) / 2.0);
    return true;
}

bool CBDialGaugeBase::Compare(double a, double b)
{
    // The tolerance is absolute, not relative: 1.00005 and 1.0 compare equal, 1.0002 and 1.0 do
    // not.
    return std::fabs(a - b) <= COMPARE_TOLERANCE;
}

bool CBDialGaugeBase::CompareReadings(
    double r0, double r1, double r2, double r3, const CBValue (&readings)[4])
{
    const double r[4] = { r0, r1, r2, r3 };
    for (int i = 0; i < NUMBER_OF_READINGS; ++i)
        if (!Compare(r[i], readings[i].GetValue()))
            return false;
    return true;
}
