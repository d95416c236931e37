/*
 * Checks bore and spindle sensor readings. Each reading takes a first point, then a second only
 * when it lies opposite, and derives a result from the pair. Bore results are checked against a
 * frame rotation worked out here and against fixed values. Spindle results are the mean of the two
 * points less any offset tube length. Temperature means, refused third points, angle wrapping,
 * class identities, copies and archive records are covered as well.
 */
#include "LevelModelTesting.h"
#include "levelmodel/CBWBoreMeasurement.h"
#include "levelmodel/CBWSpindleMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>

using leveltest::ModifiedCount;
using leveltest::U;

class BoreSpindleTest : public leveltest::ModelTest { };

namespace {

// One point: x1, y1, rotation angle, temperature, auxiliary angle.
template <class Reading>
bool TakeOpposite(Reading& reading, double x, double y, double angle, double temperature = U, double aux = U)
{
    // The middle arguments are 99.0, 0.5 and 0.25 for every point, so cases differ only in
    // coordinates, angles and temperature; the return value is whether the reading took the point.
    return reading.SetPoint(x, y, angle, 99.0, temperature, 0.5, 0.25, aux);
}

// The bore result worked out here from the rotation of each reading.
void BoreExpected(const double points[2][3], double& x, double& y)
{
    // Each point is turned by its own rotation angle: u uses that angle and v uses the angle less
    // 180 degrees, then both sums are halved, v's with its sign flipped. For (2, 4, 0) and (0, 2,
    // 180), u = 2 + 0 = 2 and v = -4 + 2 = -2, giving x = 1 and y = 1.
    const double pi = 3.141592653589793;
    double u = 0.0;
    double v = 0.0;
    for (int i = 0; i < 2; ++i) {
        const double a = points[i][2] * pi / 180.0;
        const double b = (points[i][2] - 180.0) * pi / 180.0;
        u += points[i][0] * std::cos(a) + points[i][1] * std::sin(a);
        v += points[i][1] * std::cos(b) - points[i][0] * std::sin(b);
    }
    x = u * 0.5;
    y = -v * 0.5;
}

} // namespace

TEST_F(BoreSpindleTest, BoreResultTurnsBothReadingsIntoOneFrame)
{
    // Each case is two points (x, y, rotation angle) 180 degrees apart; known holds the same
    // results to six places, so a slip in BoreExpected fails too.
    const double cases[][2][3] = {
        { { 2.0, 4.0, 0.0 }, { 0.0, 2.0, 180.0 } },
        { { 1.0, 0.0, 90.0 }, { 0.0, 0.0, 270.0 } },
        { { 1.0, 3.0, 30.0 }, { 2.0, -1.0, 210.0 } },
    };
    const double known[][2] = { { 1.0, 1.0 }, { 0.0, -0.5 }, { 0.566987, 1.982051 } };
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        CBWBoreMeasurement bore;
        EXPECT_TRUE(TakeOpposite(bore, cases[c][0][0], cases[c][0][1], cases[c][0][2]));
        EXPECT_FALSE(bore.GetResult().IsDefined());
        EXPECT_TRUE(TakeOpposite(bore, cases[c][1][0], cases[c][1][1], cases[c][1][2]));
        double x = 0.0;
        double y = 0.0;
        BoreExpected(cases[c], x, y);
        EXPECT_NEAR(bore.GetResult().GetX(), x, 1e-12);
        EXPECT_NEAR(bore.GetResult().GetY(), y, 1e-12);
        EXPECT_NEAR(bore.GetResult().GetX(), known[c][0], 1e-6);
        EXPECT_NEAR(bore.GetResult().GetY(), known[c][1], 1e-6);
    }

    // Tubes do not enter a bore result, nor make it extended.
    CBWBoreMeasurement bore;
    // The same tube lowers a spindle's Y by 5 in the next test; here Y stays 1.0, the value of the
    // first case.
    CBWExtend tubes;
    CBValue length;
    length = 5.0;
    tubes.AddOffsetTube(length);
    bore.SetExtend(tubes);
    EXPECT_FALSE(bore.HasExtend());
    TakeOpposite(bore, 2.0, 4.0, 0.0);
    TakeOpposite(bore, 0.0, 2.0, 180.0);
    EXPECT_NEAR(bore.GetResult().GetY(), 1.0, 1e-12);
}

TEST_F(BoreSpindleTest, SecondPointMustLieOpposite)
{
    struct Case {
        double first;
        double second;
        bool taken;
    };
    // Half a degree off the opposite angle is taken, also across 360, where 180 pairs with 0.5; a
    // quarter turn and an undefined angle are refused.
    const Case cases[] = {
        { 0.0, 179.5, true },
        { 0.0, 181.0, false }, // exactly one degree off
        { 0.0, 180.0, true },
        { 180.0, 359.5, true },
        { 180.0, 0.5, true },
        { 10.0, 100.0, false },
        { 0.0, U, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        CBWBoreMeasurement bore;
        EXPECT_TRUE(TakeOpposite(bore, 1.0, 1.0, c.first));
        // Three views must agree: the return of SetPoint, whether the second point counts as
        // measured, and the static CanBeSecondPoint.
        EXPECT_EQ(TakeOpposite(bore, 2.0, 2.0, c.second), c.taken);
        EXPECT_EQ(bore.IsPointMeasured(CBWSensorMeasurement::POINT_SECOND), c.taken);
        EXPECT_EQ(CBWBoreMeasurement::CanBeSecondPoint(c.first, c.second), c.taken);
    }

    // A spindle compares the auxiliary angles, whatever the rotation.
    CBWSpindleMeasurement spindle;
    // The first auxiliary angle is 10, so only an auxiliary angle of 190 is accepted while
    // undefined and 20 are refused; the rotation of 180 or 45 plays no part.
    EXPECT_TRUE(TakeOpposite(spindle, 1.0, 2.0, 0.0, U, 10.0));
    EXPECT_FALSE(TakeOpposite(spindle, 3.0, 4.0, 180.0, U, U));
    EXPECT_FALSE(TakeOpposite(spindle, 3.0, 4.0, 180.0, U, 20.0));
    EXPECT_TRUE(TakeOpposite(spindle, 3.0, 4.0, 45.0, U, 190.0));
    EXPECT_TRUE(spindle.CanBeSecondPoint(190.0));
    EXPECT_EQ(spindle.GetOppositeAngle(), 190.0);
}

TEST_F(BoreSpindleTest, SpindleResultIsTheMeanLessTheExtension)
{
    CBWSpindleMeasurement spindle;
    // Both rotation angles are undefined; the auxiliary angles 0 and 180 pair the points, and the
    // temperatures 20 and 22 give the mean 21.
    EXPECT_TRUE(TakeOpposite(spindle, 1.0, 2.0, U, 20.0, 0.0));
    EXPECT_TRUE(spindle.IsPointMeasured(CBWSensorMeasurement::POINT_FIRST)); // no angle needed
    EXPECT_FALSE(spindle.GetResult().IsDefined());
    EXPECT_EQ(spindle.GetResult().GetX(), U);
    EXPECT_TRUE(TakeOpposite(spindle, 3.0, 4.0, U, 22.0, 180.0));
    // The result is the plain mean: x = (1 + 3) / 2 = 2 and y = (2 + 4) / 2 = 3.
    EXPECT_EQ(spindle.GetResult().GetX(), 2.0);
    EXPECT_EQ(spindle.GetResult().GetY(), 3.0);
    EXPECT_EQ(spindle.GetTemperature().GetValue(), 21.0);

    CBWExtend tubes;
    CBValue length;
    length = 5.0;
    tubes.AddOffsetTube(length);
    spindle.SetExtend(tubes);
    EXPECT_TRUE(spindle.HasExtend());
    // With a tube of length 5 only Y changes: 3 - 5 = -2.
    EXPECT_EQ(spindle.GetResult().GetX(), 2.0);
    EXPECT_EQ(spindle.GetResult().GetY(), -2.0);

    // A third point is refused and changes nothing.
    ModifiedCount modified(spindle);
    // The refused call must leave the modified counter at zero, with both points and the
    // temperature mean unchanged.
    EXPECT_FALSE(TakeOpposite(spindle, 9.0, 9.0, U, 30.0, 0.0));
    EXPECT_EQ(modified(), 0);
    EXPECT_EQ(spindle.GetFirstPoint().GetXAtFirstPlane(), 1.0);
    EXPECT_EQ(spindle.GetSecondPoint().GetXAtFirstPlane(), 3.0);
    EXPECT_EQ(spindle.GetTemperature().GetValue(), 21.0);
}

// A mean temperature is only written when both points carry one: the preset 15 survives a first
// point at 20 and a second with no temperature.
TEST_F(BoreSpindleTest, TemperatureMeanNeedsBoth)
{
    CBWBoreMeasurement bore;
    bore.GetTemperature() = 15.0;
    TakeOpposite(bore, 1.0, 1.0, 0.0, 20.0);
    EXPECT_EQ(bore.GetTemperature().GetValue(), 15.0);
    TakeOpposite(bore, 1.0, 1.0, 180.0, U);
    EXPECT_EQ(bore.GetTemperature().GetValue(), 15.0);
}

TEST_F(BoreSpindleTest, PointTestsAndAngles)
{
    CBWBoreMeasurement bore;
    CBWSpindleMeasurement spindle;
    // With an undefined rotation angle a bore's first point does not count as measured, while a
    // spindle's does even with every angle undefined; point number 2 is reported unmeasured for
    // both.
    TakeOpposite(bore, 1.0, 2.0, U);
    TakeOpposite(spindle, 1.0, 2.0, U);
    EXPECT_FALSE(bore.IsPointMeasured(CBWSensorMeasurement::POINT_FIRST));
    EXPECT_TRUE(spindle.IsPointMeasured(CBWSensorMeasurement::POINT_FIRST));
    EXPECT_FALSE(bore.IsPointMeasured(CBWSensorMeasurement::EPointNumber(2)));
    EXPECT_FALSE(spindle.IsPointMeasured(CBWSensorMeasurement::EPointNumber(2)));

    // Without a measured first point the next one is taken as the first.
    TakeOpposite(bore, 5.0, 6.0, 370.0);
    EXPECT_EQ(bore.GetFirstPoint().GetXAtFirstPlane(), 5.0);
    EXPECT_EQ(bore.GetFirstPoint().GetAngle(), 10.0);
    EXPECT_EQ(bore.GetOppositeAngle(), 190.0);

    EXPECT_EQ(CBWBoreMeasurement::GetOppositeAngle(200.0), 20.0);
    EXPECT_EQ(CBWSpindleMeasurement::GetOppositeAngle(90.0), 270.0);
    EXPECT_EQ(CBWBoreMeasurement::GetOppositeAngle(U), U);

    // Kinds, and the class name of the sensor reading.
    EXPECT_EQ(bore.GetMeasurementType(), CBWMeasurement::MEASUREMENT_TYPE_BORE);
    EXPECT_EQ(spindle.GetMeasurementType(), CBWMeasurement::MEASUREMENT_TYPE_SPINDLE);
    EXPECT_EQ(bore.GetClassID(), 930000);
    EXPECT_EQ(spindle.GetClassID(), 931000);
    EXPECT_TRUE(bore.IsSensorMeasurement() && bore.IsBoreMeasurement());
    EXPECT_TRUE(spindle.IsSensorMeasurement() && spindle.IsSpindleMeasurement());
    EXPECT_STREQ(bore.ClassName(), "CBWSensorMeasurement");
    EXPECT_STREQ(spindle.ClassName(), "CBWSensorMeasurement");
}

TEST_F(BoreSpindleTest, SetMeasuredPointReachesTheOwnSetPoint)
{
    CBWBoreMeasurement bore;
    // Both calls reach the bore's SetPoint, so they make a full pair with result x 1.0; the
    // averaging value 0.5 comes from the first call and the averaging count 8 from the second; the
    // shorter overload then returns false with both points taken.
    EXPECT_TRUE(bore.SetMeasuredPointAvg(2.0, 4.0, 0.0, U, 20.0, 0.5, 0.0, 0.0, U));
    EXPECT_TRUE(bore.SetMeasuredPoint(0.0, 2.0, 180.0, U, 22.0, 8, 0.0, 0.0, U));
    EXPECT_FALSE(bore.SetMeasuredPoint(0.0, 2.0, 180.0, U, 0.0, 0.0, U));
    EXPECT_NEAR(bore.GetResult().GetX(), 1.0, 1e-12);
    EXPECT_EQ(bore.GetAveraging(), 8);
    EXPECT_EQ(bore.GetAveragingValue(), 0.5);
    EXPECT_EQ(bore.GetAngle(), U); // the sensor reading's own point stays untouched
}

TEST_F(BoreSpindleTest, CopiesAndRecords)
{
    CBWBoreMeasurement bore;
    // The third bore case again, with temperatures 20 and 22 whose mean 21 is checked after the
    // round trip.
    TakeOpposite(bore, 1.0, 3.0, 30.0, 20.0, 5.0);
    TakeOpposite(bore, 2.0, -1.0, 210.0, 22.0, 6.0);
    bore.SetSensorSerialNo("B-1");

    CBWBoreMeasurement copy(&bore);
    EXPECT_TRUE(copy.GetResult() == bore.GetResult());
    EXPECT_EQ(copy.GetSensorSerialNo(), QString("B-1"));
    CBWBoreMeasurement assigned;
    assigned = bore;
    EXPECT_TRUE(assigned.GetResult() == bore.GetResult());
    EXPECT_EQ(assigned.GetMeasurementID(), bore.GetMeasurementID());

    CBWBoreMeasurement boreIn;
    ExpectSameRecord(bore, boreIn);
    EXPECT_TRUE(boreIn.GetResult() == bore.GetResult());
    EXPECT_EQ(boreIn.GetTemperature().GetValue(), 21.0);
    // Bytes 4 to 7 of the written record are pinned to one fixed value for bore and another for
    // spindle.
    EXPECT_EQ(file.Bytes().mid(4, 4).toHex(), QByteArray("000e30d0"));

    CBWSpindleMeasurement spindle;
    // Both rotations are 0, yet the pair is taken, because a spindle pairs its points by the
    // auxiliary angles 10 and 190.
    TakeOpposite(spindle, 1.0, 2.0, 0.0, 20.0, 10.0);
    TakeOpposite(spindle, 3.0, 4.0, 0.0, U, 190.0);
    CBWSpindleMeasurement spindleCopy(&spindle);
    EXPECT_TRUE(spindleCopy.GetResult() == spindle.GetResult());
    CBWSpindleMeasurement spindleIn;
    ExpectSameRecord(spindle, spindleIn);
    EXPECT_TRUE(spindleIn.GetResult() == CBWResultXy(2.0, 3.0));
    EXPECT_EQ(spindleIn.GetOppositeAngle(), 190.0);
    EXPECT_EQ(file.Bytes().mid(4, 4).toHex(), QByteArray("000e34b8"));

    // A record cut after the sensor reading: no points.
    ASSERT_EQ(StoreRecord(930000,
                  [](CBArchive& archive) {
                      // The record carries the bore's class id but holds only a bare sensor
                      // reading, with nothing after it.
                      CBWSensorMeasurement base;
                      base.Serialize(archive);
                  }),
        0);
    CBWBoreMeasurement cut;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(cut.Serialize(archive)); }), 0);
    EXPECT_EQ(cut.GetFirstPoint().GetXAtFirstPlane(), 0.0);
    EXPECT_TRUE(cut.IsPointMeasured(CBWSensorMeasurement::POINT_FIRST)); // zeros are defined values
}
