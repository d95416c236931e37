/*
 * Checks CBMeasuredPoint, a record of X and Y on two planes plus an angle and an enabled flag.
 * Angles passed to the setter or the constructor are folded into [0, 360). The undefined sentinel
 * kUndefined passes through unchanged, and infinities and NaN become kUndefined. Differences, sums
 * and subtraction carry kUndefined forward instead of computing with it. The text getters format
 * values in the units held by k4test::UnitSettings. The record serializes to a fixed-size layout
 * that loads back exactly as stored, without re-normalising the angle.
 */
#include "basemodel/CBMeasuredPoint.h"
#include "tests/support/RecordFile.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include <cmath>
#include <limits>

namespace {

using k4test::kUndefined;

} // namespace

TEST(MeasuredPointTest, AngleNormalisation)
{
    struct Case {
        double in;
        double out;
    };
    // −30 becomes 330 and −720.5 becomes 359.5 (−720.5 + 3·360). For 1e12 + 90 the expected value
    // is taken from fmod itself, because the remainder is not exact at that magnitude.
    const Case cases[] = { { -30, 330 }, { 720, 0 }, { 360, 0 }, { 359.5, 359.5 }, { 0, 0 }, { -360, 0 },
        { -720.5, 359.5 }, { kUndefined, kUndefined }, { 1e12 + 90, std::fmod(1e12 + 90, 360.0) } };
    for (const Case& c : cases) {
        CBMeasuredPoint point;
        point.SetAnagle(c.in);
        EXPECT_DOUBLE_EQ(point.GetAngle(), c.out) << c.in;
        // The ternary skips the lower-bound check for the undefined sentinel, which lies below
        // zero. The upper-bound check still passes for it.
        EXPECT_GE(point.GetAngle() == kUndefined ? 0.0 : point.GetAngle(), 0.0);
        EXPECT_LT(point.GetAngle(), 360.0);
    }
    // The constructor normalises too: 365 becomes 5.
    EXPECT_DOUBLE_EQ(CBMeasuredPoint(1, 2, 3, 4, 365).GetAngle(), 5.0);
}

TEST(MeasuredPointTest, NonFiniteAnglesBecomeUndefined)
{
    for (double angle : { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN() }) {
        CBMeasuredPoint point;
        point.SetAnagle(angle);
        EXPECT_EQ(point.GetAngle(), kUndefined) << angle;
        // A non-finite angle leaves the point undefined when the angle is counted.
        EXPECT_FALSE(point.IsDefined(true));
    }
}

TEST(MeasuredPointTest, ConstructionAndCopies)
{
    CBMeasuredPoint fresh;
    EXPECT_EQ(fresh.GetXAtFirstPlane(), 0.0);
    EXPECT_EQ(fresh.GetAngle(), 0.0);
    EXPECT_TRUE(fresh.IsEnabled());
    EXPECT_TRUE(fresh.IsDefined(true));
    // A default point has zero coordinates and angle, is enabled and defined, and reports class id
    // 333000.
    EXPECT_EQ(fresh.GetClassID(), 333000);

    CBMeasuredPoint source(1, 2, 3, 4, 90);
    source.SetEnabled(false);
    // The pointer constructor also copies the enabled flag. A null pointer gives a default point.
    CBMeasuredPoint copy(&source);
    EXPECT_EQ(copy.GetXAtFirstPlane(), 1);
    EXPECT_EQ(copy.GetYAtFirstPlane(), 2);
    EXPECT_EQ(copy.GetXAtSecondPlane(), 3);
    EXPECT_EQ(copy.GetYAtSecondPlane(), 4);
    EXPECT_EQ(copy.GetAngle(), 90);
    EXPECT_FALSE(copy.IsEnabled());
    CBMeasuredPoint none(static_cast<const CBMeasuredPoint*>(nullptr));
    EXPECT_EQ(none.GetXAtFirstPlane(), 0.0);

    // SetUndefined marks the coordinates and angle but keeps the disabled flag. Reset restores
    // zeros and enables the point again.
    copy.SetUndefined();
    EXPECT_FALSE(copy.IsDefined(false));
    EXPECT_EQ(copy.GetAngle(), kUndefined);
    EXPECT_FALSE(copy.IsEnabled());
    copy.Reset();
    EXPECT_TRUE(copy.IsDefined(true));
    EXPECT_TRUE(copy.IsEnabled());
    EXPECT_EQ(copy.GetYAtSecondPlane(), 0.0);
}

TEST(MeasuredPointTest, DefinedWithAndWithoutAngle)
{
    CBMeasuredPoint point(1, 2, 3, 4, 0);
    point.SetAnagle(kUndefined);
    // IsDefined(false) ignores the angle. Any single undefined coordinate makes both forms false.
    EXPECT_TRUE(point.IsDefined(false));
    EXPECT_FALSE(point.IsDefined(true));
    point.SetAnagle(10);
    point.SetYAtSecondPlane(kUndefined);
    EXPECT_FALSE(point.IsDefined(false));
}

TEST(MeasuredPointTest, PlaneDifferences)
{
    CBMeasuredPoint point(1.5, 2, 0.5, 5, 0);
    // X1 − X2 = 1.5 − 0.5 = 1 and Y1 − Y2 = 2 − 5 = −3. The reversed enumerators flip the sign.
    EXPECT_DOUBLE_EQ(point.GetPlanesDifference(CBMeasuredPoint::PLANES_X1_MINUS_X2), 1.0);
    EXPECT_DOUBLE_EQ(point.GetPlanesDifference(CBMeasuredPoint::PLANES_X2_MINUS_X1), -1.0);
    EXPECT_DOUBLE_EQ(point.GetPlanesDifference(CBMeasuredPoint::PLANES_Y1_MINUS_Y2), -3.0);
    EXPECT_DOUBLE_EQ(point.GetPlanesDifference(CBMeasuredPoint::PLANES_Y2_MINUS_Y1), 3.0);
    // An enumerator value outside the four known ones yields kUndefined.
    EXPECT_EQ(point.GetPlanesDifference(CBMeasuredPoint::EPlaneDifference(4)), kUndefined);
    point.SetXAtSecondPlane(kUndefined);
    // With one operand undefined, both orders of subtraction give kUndefined.
    EXPECT_EQ(point.GetPlanesDifference(CBMeasuredPoint::PLANES_X1_MINUS_X2), kUndefined);
    EXPECT_EQ(point.GetPlanesDifference(CBMeasuredPoint::PLANES_X2_MINUS_X1), kUndefined);
}

TEST(MeasuredPointTest, TextsInCurrentUnits)
{
    k4test::UnitSettings settings;
    // The default distance unit prints two decimals. An undefined value prints "---".
    EXPECT_EQ(CBMeasuredPoint::FormatPlaneCoodinates(1.23456), "1.23");
    EXPECT_EQ(CBMeasuredPoint::FormatPlaneCoodinates(kUndefined), "---");

    CBMeasuredPoint point(0.25, 0.5, kUndefined, -0.1, 45);
    // The bool argument flips the sign before formatting, so 0.5 prints as "-0.50" and −0.1 prints
    // as "0.10".
    EXPECT_EQ(point.GetYAtFirstPlaneInCurrentUnits(true), "-0.50");
    EXPECT_EQ(point.GetYAtFirstPlaneInCurrentUnits(false), "0.50");
    EXPECT_EQ(point.GetYAtSecondPlaneInCurrentUnits(true), "0.10");
    EXPECT_EQ(point.GetXAtFirstPlaneInCurrentUnits(), "0.25");
    EXPECT_EQ(point.GetXAtSecondPlaneInCurrentUnits(), "---");
    EXPECT_EQ(point.GetPlanesDifferenceInCurrentUnits(CBMeasuredPoint::PLANES_X1_MINUS_X2, true), "---");
    // 0.5 − (−0.1) = 0.6, shown flipped as "-0.60". The X difference involves an undefined X2, so
    // it prints "---".
    EXPECT_EQ(point.GetPlanesDifferenceInCurrentUnits(CBMeasuredPoint::PLANES_Y1_MINUS_Y2, true), "-0.60");
    EXPECT_EQ(point.GetAngleInCurrentUnits(), "45.0");

    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    // 1.23456 / 0.0254 ≈ 48.61 prints with one decimal. Thou gives the same factor, so 0.5 becomes
    // 19.7.
    EXPECT_EQ(CBMeasuredPoint::FormatPlaneCoodinates(1.23456), "48.6");
    settings->distance = CJXUnit::SYSTEM_INCH_THOU;
    EXPECT_EQ(point.GetYAtFirstPlaneInCurrentUnits(false), "19.7");

    settings->angle = CJXUnit::ANGLE_MRAD;
    // 45° is about 0.785 radians.
    EXPECT_EQ(point.GetAngleInCurrentUnits(), "0.8"); // radians, one decimal
    point.SetAnagle(kUndefined);
    EXPECT_EQ(point.GetAngleInCurrentUnits(), "---");
}

// Exact binary halves round as the C format does (to even), not away from 0.
TEST(MeasuredPointTest, TextsRoundLikeTheCFormat)
{
    k4test::UnitSettings settings;
    // 0.125 and 0.375 are exact in binary, so they round to the even digit: "0.12" and "-0.38".
    EXPECT_EQ(CBMeasuredPoint::FormatPlaneCoodinates(0.125), "0.12");
    EXPECT_EQ(CBMeasuredPoint::FormatPlaneCoodinates(-0.375), "-0.38");
    EXPECT_EQ(CBMeasuredPoint(0, 0, 0, 0, 22.25).GetAngleInCurrentUnits(), "22.2");
    EXPECT_EQ(CBMeasuredPoint(0, 0, 0, 0, 22.75).GetAngleInCurrentUnits(), "22.8");
}

TEST(MeasuredPointTest, Arithmetic)
{
    CBMeasuredPoint own(1, 2, 3, 4, 10);
    // Each field is subtracted on its own. 1 − 0.5 = 0.5, 2 − 0.5 = 1.5, 3 minus undefined stays
    // undefined, and 4 − 1 = 3. The angle 10 − 350 = −340 normalises to 20.
    own -= CBMeasuredPoint(0.5, 0.5, kUndefined, 1, 350);
    EXPECT_DOUBLE_EQ(own.GetXAtFirstPlane(), 0.5);
    EXPECT_DOUBLE_EQ(own.GetYAtFirstPlane(), 1.5);
    EXPECT_EQ(own.GetXAtSecondPlane(), kUndefined);
    EXPECT_DOUBLE_EQ(own.GetYAtSecondPlane(), 3.0);
    EXPECT_DOUBLE_EQ(own.GetAngle(), 20.0);

    CBMeasuredPoint other(1, 1, 1, 1, 0);
    other.SetAnagle(kUndefined);
    CBMeasuredPoint angled(0, 0, 0, 0, 30);
    // An undefined angle on either side makes the resulting angle undefined.
    angled -= other;
    EXPECT_EQ(angled.GetAngle(), kUndefined);

    // Sums keep the undefined value instead of making -998.666 of it.
    CBMeasuredPoint sum(kUndefined, 1, 2, 3, 40);
    sum.SetEnabled(false);
    // Only the coordinates are added: 2 + 0.5 = 2.5 and 3 + 0.25 = 3.25. An undefined term on
    // either side keeps the sentinel. The angle and the enabled flag stay as they were.
    sum.AddPlaneCoordinates(CBMeasuredPoint(1, kUndefined, 0.5, 0.25, 90));
    EXPECT_EQ(sum.GetXAtFirstPlane(), kUndefined);
    EXPECT_EQ(sum.GetYAtFirstPlane(), kUndefined);
    EXPECT_DOUBLE_EQ(sum.GetXAtSecondPlane(), 2.5);
    EXPECT_DOUBLE_EQ(sum.GetYAtSecondPlane(), 3.25);
    EXPECT_EQ(sum.GetAngle(), 40);
    EXPECT_FALSE(sum.IsEnabled());
}

TEST(MeasuredPointTest, RecordRoundTripKeepsStoredAngle)
{
    k4test::RecordFile file;
    CBMeasuredPoint point(1.25, -2, kUndefined, 4, 123.5);
    point.SetEnabled(false);
    // Store and Load return 0 when the archive reports no error.
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(point.Serialize(a)); }), 0);
    const QByteArray bytes = file.Bytes();
    // The record is a 12-byte object header, five 8-byte doubles and one trailing byte. The patch
    // further down replaces the fifth double at offset 12 + 4·8, which is the angle.
    ASSERT_EQ(bytes.size(), 12 + 5 * 8 + 1);
    EXPECT_EQ(bytes.left(12), QByteArray::fromHex("00000035000514c8000001dc"));
    EXPECT_EQ(bytes.mid(12, 8), QByteArray::fromHex("3ff4000000000000"));
    // The trailing byte is zero for this disabled point.
    EXPECT_EQ(bytes.right(1), QByteArray(1, '\0'));

    CBMeasuredPoint read;
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    EXPECT_EQ(read.GetXAtFirstPlane(), 1.25);
    EXPECT_EQ(read.GetYAtFirstPlane(), -2);
    EXPECT_EQ(read.GetXAtSecondPlane(), kUndefined);
    EXPECT_EQ(read.GetYAtSecondPlane(), 4);
    EXPECT_EQ(read.GetAngle(), 123.5);
    EXPECT_FALSE(read.IsEnabled());

    // An angle outside [0, 360) in a file stays as it was stored.
    QByteArray patched = bytes;
    patched.replace(12 + 4 * 8, 8, QByteArray::fromHex("4080e00000000000")); // 540.0
    file.SetBytes(patched);
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    // Loading does not fold the stored angle into range.
    EXPECT_EQ(read.GetAngle(), 540.0);
}
