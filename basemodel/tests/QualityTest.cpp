/*
 * Tests CBQuality's static helpers, which turn measured values into scores from 0 to 1, sort
 * scores into three quality levels and supply the minimum values that define those levels for an
 * aspect, class ID and mode. The level scores are 0, 0.5 and 0.75. A score is placed on straight
 * lines between them: the sufficient minimum maps to 0.5 and the good minimum maps to 0.75. The
 * deviation aspect runs the other way, with smaller values scoring better. Any undefined input
 * gives an undefined score, and refused lookups report false with a marker minimum.
 */
#include "basemodel/CBQuality.h"

#include "tests/support/TestSupport.h"
#include <gtest/gtest.h>

namespace {

using k4test::kUndefined;

using Q = CBQuality;

} // namespace

TEST(CBQuality, LevelsAndScores)
{
    // An unknown level, such as EQuality(7), scores 0.
    EXPECT_EQ(Q::GetQualityPercentageValue(Q::QUALITY_INSUFFICIENT), 0.0);
    EXPECT_EQ(Q::GetQualityPercentageValue(Q::QUALITY_SUFFICIENT), 0.5);
    EXPECT_EQ(Q::GetQualityPercentageValue(Q::QUALITY_GOOD), 0.75);
    EXPECT_EQ(Q::GetQualityPercentageValue(Q::EQuality(7)), 0.0);

    // The boundaries are included: a score of 0.75 or more is good, 0.5 up to just under 0.75 is
    // sufficient, and anything below, or an undefined score, is insufficient.
    EXPECT_EQ(Q::GetQualityRange(0.75), Q::QUALITY_GOOD);
    EXPECT_EQ(Q::GetQualityRange(1.0), Q::QUALITY_GOOD);
    EXPECT_EQ(Q::GetQualityRange(0.749999), Q::QUALITY_SUFFICIENT);
    EXPECT_EQ(Q::GetQualityRange(0.5), Q::QUALITY_SUFFICIENT);
    EXPECT_EQ(Q::GetQualityRange(0.4999), Q::QUALITY_INSUFFICIENT);
    EXPECT_EQ(Q::GetQualityRange(kUndefined), Q::QUALITY_INSUFFICIENT);

    EXPECT_EQ(Q::GetPieceOfCakeCoverage(), 10.0);
}

TEST(CBQuality, ScoresOfAspectValues)
{
    struct Case {
        Q::EQualityAspect aspect;
        double value, sufficient, good, score;
    } cases[] = {
        { Q::QUALITY_ASPECT_ROTATION_ANGLE, 125, 90, 160, 0.625 },
        { Q::QUALITY_ASPECT_ROTATION_ANGLE, 45, 90, 160, 0.25 },
        { Q::QUALITY_ASPECT_ROTATION_ANGLE, 90, 90, 160, 0.5 },
        { Q::QUALITY_ASPECT_ROTATION_ANGLE, 160, 90, 160, 0.75 },
        { Q::QUALITY_ASPECT_ROTATION_ANGLE, 300, 90, 160, 1.0 },
        { Q::QUALITY_ASPECT_ROTATION_ANGLE, -10, 90, 160, 0.0 },
        { Q::QUALITY_ASPECT_DEVIATION, 0.01, 0.03, 0.02, 0.875 },
        { Q::QUALITY_ASPECT_DEVIATION, 0.025, 0.03, 0.02, 0.625 },
        { Q::QUALITY_ASPECT_DEVIATION, 0.05, 0.03, 0.02, 0.0 },
        { Q::QUALITY_ASPECT_DEVIATION, 0.0, 0.03, 0.02, 1.0 },
        { Q::QUALITY_ASPECT_COVERAGE, 60, 50, 70, 0.625 },
        { Q::QUALITY_ASPECT_MEASURED_POINTS, 5, 5, 5, 0.5 },
        // Equal minimums with a value above them: no line, score 0.
        { Q::QUALITY_ASPECT_MEASURED_POINTS, 6, 5, 5, 0.0 },
        { Q::QUALITY_ASPECT_SCORE, 1.3, 0.5, 0.75, 1.0 },
        { Q::QUALITY_ASPECT_SCORE, -0.2, 0.5, 0.75, 0.0 },
        { Q::QUALITY_ASPECT_SCORE, 0.6, 0.5, 0.75, 0.6 },
        { Q::QUALITY_ASPECT_ALL, 125, 90, 160, kUndefined },
        { Q::QUALITY_ASPECT_ROTATION_ANGLE, kUndefined, 90, 160, kUndefined },
        { Q::QUALITY_ASPECT_ROTATION_ANGLE, 125, kUndefined, 160, kUndefined },
        { Q::QUALITY_ASPECT_ROTATION_ANGLE, 125, 90, kUndefined, kUndefined },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Q::CalculateQualityAspectValue(c.aspect, c.value, c.sufficient, c.good), c.score)
            << c.aspect << " " << c.value;
}

TEST(CBQuality, ScoresOfPointCounts)
{
    const Q::EQualityAspect points = Q::QUALITY_ASPECT_MEASURED_POINTS;
    // The long overload scores point counts: 5 is above good and gives 1.0, 2 is two thirds of the
    // way to 3 and gives 1/3, and 3 lands exactly on sufficient.
    EXPECT_EQ(Q::CalculateQualityAspectValue(points, 5L, 3L, 4L), 1.0);
    EXPECT_EQ(Q::CalculateQualityAspectValue(points, 3L, 3L, 4L), 0.5);
    EXPECT_EQ(Q::GetQualityRange(Q::CalculateQualityAspectValue(points, 3L, 3L, 4L)), Q::QUALITY_SUFFICIENT);
    EXPECT_DOUBLE_EQ(Q::CalculateQualityAspectValue(points, 2L, 3L, 4L), 1.0 / 3.0);
    EXPECT_EQ(Q::CalculateQualityAspectValue(points, 4L, 3L, 4L), 0.75);
    // A negative count, or any aspect other than measured points, gives an undefined score.
    EXPECT_EQ(Q::CalculateQualityAspectValue(points, -1L, 3L, 4L), kUndefined);
    EXPECT_EQ(Q::CalculateQualityAspectValue(Q::QUALITY_ASPECT_ROTATION_ANGLE, 5L, 3L, 4L), kUndefined);
}

TEST(CBQuality, MinimumNumberOfPoints)
{
    struct Case {
        long classId, mode, variant, sufficient, good;
    } cases[] = {
        { 800010, 0, -1, 3, 4 },
        { 800010, 3, 2, 3, 4 },
        { 800011, 2, -1, 3, 4 },
        { 800011, 3, -1, 20, 100 },
        { 800011, 4, 2, 4, 7 },
        { 800011, 1, 2, 14, 16 },
        { 800011, 1, -1, 5, 7 },
        { 800011, 7, 0, 5, 7 },
    };
    for (const Case& c : cases) {
        long minimum = 0;
        // The minimum point count depends on the class ID, mode and variant; -1 is passed where no
        // particular variant is wanted.
        EXPECT_TRUE(Q::GetQualityAspectMinimum(
            minimum, Q::QUALITY_SUFFICIENT, Q::QUALITY_ASPECT_MEASURED_POINTS, c.classId, c.mode, c.variant));
        EXPECT_EQ(minimum, c.sufficient) << c.classId << " " << c.mode;
        EXPECT_TRUE(Q::GetQualityAspectMinimum(
            minimum, Q::QUALITY_GOOD, Q::QUALITY_ASPECT_MEASURED_POINTS, c.classId, c.mode, c.variant));
        EXPECT_EQ(minimum, c.good) << c.classId << " " << c.mode;
    }

    long minimum = 0;
    // A refused lookup returns false and sets the long minimum to 10000: the wrong aspect, an
    // unknown class ID or the insufficient level.
    EXPECT_FALSE(Q::GetQualityAspectMinimum(
        minimum, Q::QUALITY_GOOD, Q::QUALITY_ASPECT_ROTATION_ANGLE, 800011, 1, -1));
    EXPECT_EQ(minimum, 10000);
    minimum = 0;
    EXPECT_FALSE(Q::GetQualityAspectMinimum(
        minimum, Q::QUALITY_GOOD, Q::QUALITY_ASPECT_MEASURED_POINTS, 314000, 1, -1));
    EXPECT_EQ(minimum, 10000);
    minimum = 0;
    EXPECT_FALSE(Q::GetQualityAspectMinimum(
        minimum, Q::QUALITY_INSUFFICIENT, Q::QUALITY_ASPECT_MEASURED_POINTS, 800010, 1, -1));
    EXPECT_EQ(minimum, 10000);
}

TEST(CBQuality, MinimumsOfOtherAspects)
{
    struct Case {
        Q::EQualityAspect aspect;
        long mode;
        double sufficient, good;
    } cases[] = {
        { Q::QUALITY_ASPECT_ROTATION_ANGLE, 2, 160, 200 },
        { Q::QUALITY_ASPECT_ROTATION_ANGLE, 1, 90, 160 },
        { Q::QUALITY_ASPECT_ROTATION_ANGLE, 3, 90, 160 },
        { Q::QUALITY_ASPECT_DEVIATION, 1, 0.03, 0.02 },
        { Q::QUALITY_ASPECT_COVERAGE, 2, 30, 40 },
        { Q::QUALITY_ASPECT_COVERAGE, 4, 40, 70 },
        { Q::QUALITY_ASPECT_COVERAGE, 1, 50, 70 },
        { Q::QUALITY_ASPECT_COVERAGE, 3, 50, 70 }, // mode 3 counts as mode 1
        { Q::QUALITY_ASPECT_SCORE, 1, 0.5, 0.75 },
    };
    // These aspects use the double overload, which takes no variant.
    for (const Case& c : cases) {
        double minimum = 0;
        EXPECT_TRUE(Q::GetQualityAspectMinimum(minimum, Q::QUALITY_SUFFICIENT, c.aspect, 800011, c.mode));
        EXPECT_DOUBLE_EQ(minimum, c.sufficient) << c.aspect << " " << c.mode;
        EXPECT_TRUE(Q::GetQualityAspectMinimum(minimum, Q::QUALITY_GOOD, c.aspect, 800011, c.mode));
        EXPECT_DOUBLE_EQ(minimum, c.good) << c.aspect << " " << c.mode;
    }

    struct Refused {
        Q::EQuality quality;
        Q::EQualityAspect aspect;
        long classId;
    } refused[] = {
        { Q::QUALITY_GOOD, Q::QUALITY_ASPECT_ROTATION_ANGLE, 800010 },
        { Q::QUALITY_GOOD, Q::QUALITY_ASPECT_MEASURED_POINTS, 800011 },
        { Q::QUALITY_GOOD, Q::QUALITY_ASPECT_ALL, 800011 },
        { Q::QUALITY_INSUFFICIENT, Q::QUALITY_ASPECT_ROTATION_ANGLE, 800011 },
        { Q::QUALITY_SUFFICIENT, Q::QUALITY_ASPECT_DEVIATION, 313000 },
    };
    // Refused cases in the double overload set the minimum to kUndefined instead.
    for (const Refused& r : refused) {
        double minimum = 0;
        EXPECT_FALSE(Q::GetQualityAspectMinimum(minimum, r.quality, r.aspect, r.classId, 1));
        EXPECT_EQ(minimum, kUndefined);
    }
}
