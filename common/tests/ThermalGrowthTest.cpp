/*
 * Tests CJXMaterialThermalGrowthData, which sums length times coefficient times temperature change
 * over a table of temperature ranges, each with its own coefficient. Records may be added in any
 * order and are kept sorted. Temperatures outside the table use the coefficient of the nearest end
 * record.
 */
#include "common/CJXMaterialThermalGrowthData.h"

#include <gtest/gtest.h>

using GrowthRecord = CJXMaterialThermalGrowthRecord;

TEST(CJXMaterialThermalGrowthData, OneRecordInsideAboveAndBelow)
{
    CJXMaterialThermalGrowthData data;
    // With no records, the result is the same value a default record holds in its fields.
    EXPECT_EQ(data.CalculateThermalGrowth(20, 80, 1000), -999.666);
    data.AddRecord(GrowthRecord(0, 100, 0.000012));
    // One range from 0 to 100 with 0.000012 over length 1000: going from 20 to 80 is 60 degrees ×
    // 0.000012 × 1000 = 0.72, and the reverse gives the negative.
    struct Case {
        double from, to, growth;
    } cases[] = {
        { 20, 80, 0.72 },
        { 80, 20, -0.72 },
        { 120, 150, 0.36 }, // last coefficient above the table
        { -10, -30, -0.24 }, // first coefficient below the table
        { 90, 130, 0.48 }, // leaves the table upwards
        { 10, -10, -0.24 }, // leaves the table downwards
        { 50, 50, 0.0 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(data.CalculateThermalGrowth(c.from, c.to, 1000), c.growth, 1e-12)
            << c.from << " " << c.to;
}

TEST(CJXMaterialThermalGrowthData, PiecesOverSeveralRecordsInAnyAddingOrder)
{
    const double a = 0.00001, b = 0.00003, c = 0.00005;
    CJXMaterialThermalGrowthData forward, backward;
    forward.AddRecord(GrowthRecord(0, 50, a));
    forward.AddRecord(GrowthRecord(50, 100, b));
    forward.AddRecord(GrowthRecord(100, 150, c));
    backward.AddRecord(GrowthRecord(100, 150, c));
    backward.AddRecord(GrowthRecord(0, 50, a));
    backward.AddRecord(GrowthRecord(50, 100, b));
    for (const CJXMaterialThermalGrowthData* d : { &forward, &backward }) {
        EXPECT_NEAR(d->CalculateThermalGrowth(20, 80, 1), 30 * a + 30 * b, 1e-15);
        EXPECT_NEAR(d->CalculateThermalGrowth(80, 20, 1), -30 * b - 30 * a, 1e-15);
        // From -10 to 170: a for the 60 degrees from -10 to 50, b for 50 to 100, and c for the 70
        // degrees from 100 to 170, including the part beyond the table's end.
        EXPECT_NEAR(d->CalculateThermalGrowth(-10, 170, 1), 60 * a + 50 * b + 70 * c, 1e-15);
        EXPECT_NEAR(d->CalculateThermalGrowth(170, -10, 1), -(60 * a + 50 * b + 70 * c), 1e-15);
        EXPECT_NEAR(d->CalculateThermalGrowth(50, 100, 2), 100 * b, 1e-15);
    }
    EXPECT_EQ(backward.GetRecords().front().GetCoefficient(), a);
    EXPECT_EQ(backward.GetRecords().back().GetCoefficient(), c);
    // The directions themselves refuse the wrong order.
    EXPECT_EQ(forward.CalculateUpwards(80, 20, 1), 0.0);
    EXPECT_EQ(forward.CalculateDownwards(20, 80, 1), 0.0);
}

TEST(CJXMaterialThermalGrowthRecord, DefaultIsUndefinedAndOrderIsByMiddle)
{
    const GrowthRecord undefined;
    EXPECT_EQ(undefined.GetLowerTemperature(), -999.666);
    EXPECT_EQ(undefined.GetUpperTemperature(), -999.666);
    EXPECT_EQ(undefined.GetCoefficient(), -999.666);
    // Records compare by the middle of their range: 50 is below 55, so the wider record sorts
    // first.
    EXPECT_TRUE(GrowthRecord(0, 100, 1) < GrowthRecord(20, 90, 1));
    EXPECT_FALSE(GrowthRecord(20, 80, 1) < GrowthRecord(0, 100, 1));
}
