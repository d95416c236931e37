/*
 * Checks the sine and cosine lookup tables and the angle and float helpers. The tables must hold
 * the C library's sin and cos, rounded to six decimals, at i / ITEMS_PER_RADIAN. Sin and Cos scale
 * the angle to a step count, clear the two low bits with mask 0x7FFC, and fold the quadrant into
 * the table. The expected values are worked out by hand from that rule. The remaining tests cover
 * circular angle differences, range checks in degrees and the NaN and infinity helpers.
 */
#include "common/CJXMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

const double kPi = 3.14159265358979323846;

// The table entry by the rule: the C library's value to six decimals.
double Rounded(double v)
{
    return std::round(v * 1e6) / 1e6;
}

} // namespace

TEST(CJXMath, TablesHoldLibraryValuesToSixDecimals)
{
    EXPECT_DOUBLE_EQ(CJXMath::ITEMS_PER_RADIAN, 5214.552555462859);
    for (int i = 0; i < CJXMath::TABLE_SIZE; ++i) {
        // Entry i stands for the angle i / ITEMS_PER_RADIAN; 8191 of them reach about 1.5708, just
        // short of a quarter turn.
        const double x = i / CJXMath::ITEMS_PER_RADIAN;
        ASSERT_EQ(CJXMath::s_aSin[i], Rounded(std::sin(x))) << i;
        ASSERT_EQ(CJXMath::s_aCos[i], Rounded(std::cos(x))) << i;
    }
    EXPECT_EQ(CJXMath::s_aSin[0], 0.0);
    EXPECT_EQ(CJXMath::s_aSin[1], 0.000192);
    EXPECT_EQ(CJXMath::s_aSin[3], 0.000575);
    EXPECT_EQ(CJXMath::s_aSin[8190], 1.0);
    EXPECT_EQ(CJXMath::s_aSin[8191], 1.0);
    EXPECT_EQ(CJXMath::s_aCos[0], 1.0);
    EXPECT_EQ(CJXMath::s_aCos[8191], 0.0);
}

TEST(CJXMath, SinAndCosLookUpInStepsOfFour)
{
    // Expected values are table entries worked out by hand from the lookup
    // rule (step, mask 0x7FFC, quadrant fold).
    struct Case {
        double x;
        double sin;
        double cos;
    } cases[] = {
        { 0.0, 0.0, 1.0 },
        { kPi / 2, 1.0, 0.000575 }, // q 8188
        { 1.0, 0.841206, 0.540714 }, // q 5212
        { 2.0, 0.909386, -0.415954 }, // q 10428, second quadrant
        { kPi, 0.000384, -1.0 }, // q 16380
        { 4.0, -0.756525, -0.653964 }, // q 20856, third quadrant
        { 5.5, -0.705546, 0.708664 }, // q 28680, fourth quadrant
        { -0.5, -0.478874, 0.877884 }, // k -2607 wraps to q 30160
        // Past a full wave the mask wraps modulo 32768 steps: q 5208, not 5212.
        { 2 * kPi + 1.0, 0.840791, 0.541359 },
    };
    // Exact equality is intended: a lookup returns a table entry, so no tolerance is needed.
    for (const Case& c : cases) {
        EXPECT_EQ(CJXMath::Sin(c.x), c.sin) << c.x;
        EXPECT_EQ(CJXMath::Cos(c.x), c.cos) << c.x;
    }

    // One step below zero lands on q 32764: minus the first entry.
    const double below = CJXMath::Sin(-1.5 / CJXMath::ITEMS_PER_RADIAN);
    EXPECT_EQ(below, 0.0);
    EXPECT_TRUE(std::signbit(below));
    EXPECT_EQ(CJXMath::Cos(-1.5 / CJXMath::ITEMS_PER_RADIAN), 1.0);
}

TEST(CJXMath, SinAndCosOfUnusableAnglesStayInTheTable)
{
    // NaN, infinity and a huge angle all give the values at step 0: sine 0 and cosine 1.
    EXPECT_EQ(CJXMath::Sin(CJXMath::GetNaN()), 0.0);
    EXPECT_EQ(CJXMath::Cos(CJXMath::GetInfinity(true)), 1.0);
    EXPECT_EQ(CJXMath::Sin(1e300), 0.0);
}

TEST(CJXMath, AngleDifference)
{
    struct Case {
        // The expected value d is the shorter arc between a and b in degrees, so 350 and 10 give
        // 20, and 720 and 0 give 0.
        double a, b, d;
    } cases[] = {
        { 350, 10, 20 },
        { 10, 350, 20 },
        { -90, 90, 180 },
        { 720, 0, 0 },
        { 0, 270, 90 },
        { -30, 30, 60 },
        { 45.5, 45.5, 0 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CJXMath::AngleDifference(c.a, c.b), c.d) << c.a << " " << c.b;
}

TEST(CJXMath, AngleRanges)
{
    // Bounds are inclusive. When the start is greater than the end the range wraps through 0, so
    // 300 to 60 contains 0 but not 180.
    EXPECT_TRUE(CJXMath::IsAngleBetweenRange(300, 60, 0));
    EXPECT_TRUE(CJXMath::IsAngleBetweenRange(300, 60, 300));
    EXPECT_TRUE(CJXMath::IsAngleBetweenRange(300, 60, 60));
    EXPECT_FALSE(CJXMath::IsAngleBetweenRange(300, 60, 180));
    EXPECT_TRUE(CJXMath::IsAngleBetweenRange(10, 20, 10));
    EXPECT_FALSE(CJXMath::IsAngleBetweenRange(10, 20, 20.5));
    // Angles are not normalised: 370 is not taken as 10.
    EXPECT_FALSE(CJXMath::IsAngleBetweenRange(10, 20, 370));

    struct Case {
        double a, b, angle;
        bool between;
    } cases[] = {
        { 350, 10, 0, true },
        { 10, 350, 0, true },
        { 10, 350, 180, false },
        { 10, 350, 355, true },
        { 10, 350, 20, false },
        { 90, 180, 135, true },
        { 180, 90, 135, true },
        { 180, 90, 45, false },
        { 0, 0, 0, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJXMath::IsAngleBetween(c.a, c.b, c.angle), c.between)
            << c.a << " " << c.b << " " << c.angle;
}

TEST(CJXMath, CloserToStartAndMin)
{
    // With the flag false, an angle exactly halfway counts as closer to the start; with it true,
    // it does not.
    EXPECT_TRUE(CJXMath::IsAngleCloserToStart(0, 90, 45, false));
    EXPECT_FALSE(CJXMath::IsAngleCloserToStart(0, 90, 45, true));
    EXPECT_TRUE(CJXMath::IsAngleCloserToStart(0, 90, 10, true));
    EXPECT_FALSE(CJXMath::IsAngleCloserToStart(0, 90, 80, false));
    // Across zero: 350 is 10 from 0 and 100 from 90.
    EXPECT_TRUE(CJXMath::IsAngleCloserToStart(0, 90, 350, true));

    EXPECT_EQ(CJXMath::Min(3, 7), 3);
    EXPECT_EQ(CJXMath::Min(7, -3), -3);
}

TEST(CJXMath, NaNInfinityAndUndefined)
{
    const double nan = CJXMath::GetNaN();
    std::uint64_t bits;
    std::memcpy(&bits, &nan, sizeof bits);
    // Checks the exact bit pattern GetNaN returns, not just that the value is a NaN.
    EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull);
    EXPECT_TRUE(CJXMath::IsNaN(nan));
    EXPECT_TRUE(CJXMath::IsNaN(std::nan("")));
    EXPECT_FALSE(CJXMath::IsNaN(CJXMath::GetInfinity(true)));
    EXPECT_FALSE(CJXMath::IsNaN(0.0));

    EXPECT_GT(CJXMath::GetInfinity(true), 1e308);
    EXPECT_LT(CJXMath::GetInfinity(false), -1e308);
    EXPECT_TRUE(CJXMath::IsInfinity(CJXMath::GetInfinity(true)));
    EXPECT_TRUE(CJXMath::IsInfinity(CJXMath::GetInfinity(false)));
    EXPECT_FALSE(CJXMath::IsInfinity(nan));
    EXPECT_FALSE(CJXMath::IsInfinity(1e308));

    // -999.666 comes back unchanged, while other negative values are made positive.
    EXPECT_EQ(CJXMath::fabs_undefined_double(-999.666), -999.666);
    EXPECT_EQ(CJXMath::fabs_undefined_double(-2.5), 2.5);
    EXPECT_EQ(CJXMath::fabs_undefined_double(999.666), 999.666);
    // Tan is not a table lookup: it must match std::tan exactly.
    EXPECT_EQ(CJXMath::Tan(0.5), std::tan(0.5));
}
