/*
 * Tests CBMath's static helpers: trigonometry with an optional small-argument shortcut and an
 * undefined result outside the domain, least-squares lines either free or forced through one
 * chosen pair, the line through two points, line-to-line transformation, and the value and
 * rounding checks. Point lists are flat vectors of alternating x and y values, built with Pairs.
 * Failing cases are expected to return the shared kUndefined marker.
 */
#include "basemodel/CBMath.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include <cmath>
#include <limits>

namespace {

using k4test::kUndefined;

const double kPi = 3.14159265358979323846;

// Builds a flat list x0, y0, x1, y1, … in the order given.
Q3ValueVector<double> Pairs(std::initializer_list<double> values)
{
    Q3ValueVector<double> list;
    for (double v : values)
        list.append(v);
    return list;
}

} // namespace

TEST(CBMath, ClassId)
{
    const CBMath math;
    EXPECT_EQ(math.GetClassID(), 313000);
}

TEST(CBMath, TrigonometryAndItsUndefinedResults)
{
    const double lim = CBMath::c_dApproximationLimit;
    // The limit is one degree in radians.
    EXPECT_DOUBLE_EQ(lim, kPi / 180);

    // Without the flag the library functions.
    EXPECT_EQ(CBMath::Sin(0.01, false), std::sin(0.01));
    EXPECT_EQ(CBMath::Tan(0.01, false), std::tan(0.01));
    EXPECT_EQ(CBMath::ATan(0.01, false), std::atan(0.01));
    EXPECT_EQ(CBMath::Cos(0.5), std::cos(0.5));
    EXPECT_DOUBLE_EQ(CBMath::ASin(1.0, false), kPi / 2);
    EXPECT_DOUBLE_EQ(CBMath::ACos(-1.0), kPi);
    EXPECT_DOUBLE_EQ(CBMath::ATan(-1.0, 1.0, false), 3 * kPi / 4);
    EXPECT_DOUBLE_EQ(CBMath::ACtg(2.0, false), std::atan(0.5));
    EXPECT_DOUBLE_EQ(CBMath::ACtg(1.0, -1.0, false), std::atan2(1.0, -1.0));
    EXPECT_DOUBLE_EQ(CBMath::Ctg(kPi / 4, false), 1.0);

    // With the flag, arguments up to the limit, negative ones included, are
    // returned unchanged; larger ones are not.
    EXPECT_EQ(CBMath::Sin(lim, true), lim);
    EXPECT_EQ(CBMath::Sin(-2.0, true), -2.0);
    EXPECT_EQ(CBMath::Sin(0.5, true), std::sin(0.5));
    EXPECT_EQ(CBMath::ASin(0.01, true), 0.01);
    EXPECT_EQ(CBMath::Tan(0.01, true), 0.01);
    EXPECT_EQ(CBMath::ATan(-0.5, true), -0.5);
    // For the two-argument forms the ratio is taken: ATan(4, 0.04) yields 0.04 / 4 = 0.01, and
    // ACtg(0.01, 1) yields 0.01 / 1, both within the limit; ATan(1, 2) has a ratio of 2 and goes
    // to atan2.
    EXPECT_EQ(CBMath::ATan(4.0, 0.04, true), 0.01);
    EXPECT_EQ(CBMath::ATan(1.0, 2.0, true), std::atan2(2.0, 1.0));
    EXPECT_EQ(CBMath::ACtg(100.0, true), 0.01);
    EXPECT_EQ(CBMath::ACtg(0.01, 1.0, true), 0.01);
    EXPECT_DOUBLE_EQ(CBMath::Ctg(0.01, true), 100.0);

    // Undefined results.
    EXPECT_EQ(CBMath::ATan(0.0, 1.0, false), kUndefined);
    EXPECT_EQ(CBMath::ACtg(1.0, 0.0, false), kUndefined);
    EXPECT_EQ(CBMath::ACtg(0.0, false), kUndefined);
    EXPECT_EQ(CBMath::ASin(1.0000001, false), kUndefined);
    EXPECT_EQ(CBMath::ASin(-1.5, true), kUndefined);
    EXPECT_EQ(CBMath::ACos(-2.0), kUndefined);
    EXPECT_EQ(CBMath::Ctg(0.0, false), kUndefined);
    EXPECT_EQ(CBMath::Ctg(0.0, true), kUndefined);
}

TEST(CBMath, LeastSquaresFreeLine)
{
    struct Case {
        Q3ValueVector<double> list;
        double slope, intercept;
    } cases[] = {
        { Pairs({ 1, 3, 3, 7 }), 2.0, 1.0 }, // two pairs: the exact line
        { Pairs({ 0, 1, 1, 2, 2, 2, 3, 4 }), 0.9, 0.9 },
        { Pairs({ 5, 7 }), 0.0, 0.0 }, // one pair
        { Pairs({ 1, 2, 3 }), 0.0, 0.0 }, // three elements
        { Pairs({ 2, 1, 2, 5, 2, 9 }), 0.0, 0.0 }, // all x equal
        { Pairs({ 0, 1, 1, 3, 2 }), 0.0, 0.0 }, // lone trailing element
        { Pairs({}), 0.0, 0.0 },
    };
    // Slope and intercept start at -1, so any case that leaves them untouched shows up. Worked
    // case two: points (0,1), (1,2), (2,2), (3,4) have means 1.5 and 2.25, Sxy = 4.5 and Sxx = 5,
    // so the slope is 0.9 and the intercept 2.25 − 1.35 = 0.9. Fewer than two pairs, an odd count
    // or all x equal give 0, 0.
    for (const Case& c : cases) {
        double slope = -1, intercept = -1;
        CBMath::GetLeastSquares(c.list, slope, intercept);
        EXPECT_DOUBLE_EQ(slope, c.slope) << c.list.size();
        EXPECT_DOUBLE_EQ(intercept, c.intercept) << c.list.size();
    }
}

TEST(CBMath, LeastSquaresThroughOnePair)
{
    // Points (0,1), (1,3), (2,3): forced through (1,3) the slope is
    // ((−1)(−2) + 1·0) / (1 + 1) = 1, intercept 2.
    const Q3ValueVector<double> three = Pairs({ 0, 1, 1, 3, 2, 3 });
    struct Case {
        Q3ValueVector<double> list;
        long index;
        double slope, intercept;
    } cases[] = {
        { three, 1, 1.0, 2.0 },
        // Through (0,1): (1·2 + 2·2) / (1 + 4).
        { three, 0, 1.2, 1.0 },
        // Through (2,3): ((−2)(−2) + 0) / (4 + 1).
        { three, 2, 0.8, 1.4 },
        { three, -1, 0.0, 0.0 },
        { three, 3, 0.0, 0.0 },
        // A single pair gives its y.
        { Pairs({ 4, 7.5 }), 0, 0.0, 7.5 },
        { Pairs({ 4, 7.5 }), 1, 0.0, 0.0 },
        { Pairs({ 4, 7.5, 1 }), 0, 0.0, 0.0 },
        // Every x equals xk.
        { Pairs({ 2, 1, 2, 5 }), 0, 0.0, 0.0 },
    };
    // An index outside the pairs, an odd-length list or all x equal to the chosen x give 0, 0; a
    // single pair gives slope 0 and its own y as intercept.
    for (const Case& c : cases) {
        double slope = -1, intercept = -1;
        CBMath::GetLeastSquaresForPoint(c.list, c.index, slope, intercept);
        EXPECT_DOUBLE_EQ(slope, c.slope) << c.index;
        EXPECT_DOUBLE_EQ(intercept, c.intercept) << c.index;
    }
}

TEST(CBMath, LinesAndTransformations)
{
    double slope = -1, intercept = -1;
    // Through (1,2) and (3,8): slope 6 / 2 = 3, intercept 2 − 3 = −1. Two points with equal x give
    // 0, 0.
    CBMath::GetLinePassingTwoPoints(1, 2, 3, 8, slope, intercept);
    EXPECT_DOUBLE_EQ(slope, 3.0);
    EXPECT_DOUBLE_EQ(intercept, -1.0);
    CBMath::GetLinePassingTwoPoints(2, 5, 2, 9, slope, intercept);
    EXPECT_EQ(slope, 0.0);
    EXPECT_EQ(intercept, 0.0);

    double x = 0, y = 0;
    // For the line y = 1·x + 2, the foot of the perpendicular from the origin is x = −1·2 / (1 +
    // 1) = −1, y = 1.
    CBMath::GetPointClosestToZeroZero(1.0, 2.0, x, y);
    EXPECT_DOUBLE_EQ(x, -1.0);
    EXPECT_DOUBLE_EQ(y, 1.0);

    double factor = 0, offset = 0;
    // When the second line's slope is 0, factor is 1 and offset is the difference of the
    // intercepts, 3 − 1 = 2.
    CBMath::GetLineToLineTransformation(2, 3, 0, 1, factor, offset);
    EXPECT_EQ(factor, 1.0);
    EXPECT_EQ(offset, 2.0);
    // factor·(2x + 1) + offset = 6x + 5 for every x.
    CBMath::GetLineToLineTransformation(6, 5, 2, 1, factor, offset);
    EXPECT_DOUBLE_EQ(factor, 3.0);
    EXPECT_DOUBLE_EQ(offset, 2.0);
    // Any one of the four arguments being kUndefined makes both outputs kUndefined.
    for (int i = 0; i < 4; ++i) {
        double args[4] = { 6, 5, 2, 1 };
        args[i] = kUndefined;
        CBMath::GetLineToLineTransformation(args[0], args[1], args[2], args[3], factor, offset);
        EXPECT_EQ(factor, kUndefined) << i;
        EXPECT_EQ(offset, kUndefined) << i;
    }
}

TEST(CBMath, HasValueAndRoundToZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    // +inf and NaN count as having no value, but −inf does.
    EXPECT_FALSE(CBMath::HasValue(kUndefined));
    EXPECT_FALSE(CBMath::HasValue(inf));
    EXPECT_FALSE(CBMath::HasValue(std::nan("")));
    EXPECT_TRUE(CBMath::HasValue(-inf));
    EXPECT_TRUE(CBMath::HasValue(0.0));
    EXPECT_TRUE(CBMath::HasValue(999.666));

    // Magnitudes below 1e-6 become 0; 1e-6 itself, of either sign, is kept.
    EXPECT_EQ(CBMath::RoundToZero(1e-6), 1e-6);
    EXPECT_EQ(CBMath::RoundToZero(-1e-6), -1e-6);
    EXPECT_EQ(CBMath::RoundToZero(-9.99e-7), 0.0);
    EXPECT_EQ(CBMath::RoundToZero(5e-7), 0.0);
    EXPECT_EQ(CBMath::RoundToZero(-3.25), -3.25);
}
