/*
 * Tests CBBasePoint's construction, comparison and arithmetic, and CBPoint's switching between
 * cartesian (x, y) and polar (angle, radius) form, its unit handling, validators and record
 * storage. CountingPoint replaces the change hook with a counter, and the Cartesian helper builds
 * a point with that counter reset, so each test counts only the hook calls that it causes itself.
 * The getters switch the point to their own form before returning: GetX and GetY give cartesian
 * form, GetAngle and GetRadious give polar form. Undefined coordinates, given as kUndefined, stay
 * undefined through conversion and arithmetic instead of being treated as numbers.
 */
#include "ModelTexts.h"
#include "basemodel/CBBasePoint.h"
#include "basemodel/CBPoint.h"
#include "tests/support/RecordFile.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include <cmath>

namespace {

using k4test::kUndefined;

// Counts the change hook.
class CountingPoint : public CBPoint {
public:
    using CBPoint::CBPoint;
    // Takes the place of the signal so the tests can count how often a change is announced.
    void EmitChangedSignal() override { ++changes; }
    int changes = 0;
};

// The counter is reset after the coordinates are set, so setting them is not counted.
CountingPoint Cartesian(double x, double y)
{
    CountingPoint point;
    point.SetXYInMilimeters(x, y);
    point.changes = 0;
    return point;
}

class PointTest : public testing::Test {
protected:
    void SetUp() override { UseModelTexts(); }
    // Gives access to the unit settings that SetX, SetY and SetRadious read for the entered
    // value's unit.
    k4test::UnitSettings settings;
};

} // namespace

TEST(BasePointTest, ConstructionAndComparison)
{
    CBBasePoint undefined;
    EXPECT_EQ(undefined.GetX(), kUndefined);
    EXPECT_EQ(undefined.GetY(), kUndefined);
    EXPECT_EQ(undefined.GetClassID(), 348000);
    CBBasePoint point(1, 2);
    EXPECT_EQ(CBBasePoint(&point), point);
    // Built from a null pointer, the point is undefined in both coordinates.
    EXPECT_EQ(CBBasePoint(static_cast<const CBBasePoint*>(nullptr)), undefined);
    // The call operator sets both coordinates in place.
    point(3, 4);
    EXPECT_EQ(point.GetX(), 3);
    EXPECT_NE(point, CBBasePoint(3, 5));
}

TEST(BasePointTest, ArithmeticKeepsUndefinedCoordinates)
{
    CBBasePoint sum(1, 2);
    // Adding a fully undefined point makes both coordinates undefined.
    sum += CBBasePoint();
    EXPECT_EQ(sum, CBBasePoint());

    CBBasePoint half;
    // The operators change the point itself and also return it.
    half / 2;
    EXPECT_EQ(half, CBBasePoint()); // not -499.833
    CBBasePoint twice(kUndefined, 3);
    twice * 2;
    EXPECT_EQ(twice, CBBasePoint(kUndefined, 6));

    CBBasePoint p(4, 6);
    // p itself changes: (4,6)/2 gives (2,3), then *3 gives (6,9), then /0 gives an undefined
    // point, so q and r start fresh.
    EXPECT_EQ(p / 2, CBBasePoint(2, 3));
    EXPECT_EQ(p * 3, CBBasePoint(6, 9));
    EXPECT_EQ(p / 0, CBBasePoint());
    CBBasePoint q(4, 6);
    EXPECT_EQ(q * kUndefined, CBBasePoint());
    CBBasePoint r(4, 6);
    EXPECT_EQ(r / kUndefined, CBBasePoint());

    CBBasePoint a(5, 5);
    // Each coordinate is handled on its own: only y becomes undefined, and it stays undefined
    // under the later +=.
    a -= CBBasePoint(1, kUndefined);
    EXPECT_EQ(a, CBBasePoint(4, kUndefined));
    a += CBBasePoint(1, 1);
    EXPECT_EQ(a, CBBasePoint(5, kUndefined));
}

TEST_F(PointTest, CartesianToPolarAndBack)
{
    CountingPoint point = Cartesian(3, 4);
    point.XY2RadAngle();
    EXPECT_FALSE(point.GetXYMode());
    // The angle is atan2(4,3) in degrees, about 53.13, and the radius is sqrt(9+16)=5.
    EXPECT_DOUBLE_EQ(point.GetAngle().GetValue(), 53.13010235415598);
    EXPECT_DOUBLE_EQ(point.GetRadious().GetValue(), 5.0);
    point.RadAngle2XY();
    EXPECT_TRUE(point.GetXYMode());
    EXPECT_NEAR(point.GetX().GetValue(), 3.0, 1e-12);
    EXPECT_NEAR(point.GetY().GetValue(), 4.0, 1e-12);

    struct Case {
        double x, y, angle;
    };
    // The angle lies between -180 and 180 degrees, as atan2 gives it: (0,-1) gives -90 and (-1,0)
    // gives 180.
    for (const Case& c : { Case { 0, -1, -90 }, Case { -1, 0, 180 }, Case { 1, 0, 0 } }) {
        CountingPoint p = Cartesian(c.x, c.y);
        EXPECT_DOUBLE_EQ(p.GetAngle().GetValue(), c.angle) << c.x << "," << c.y;
    }
}

TEST_F(PointTest, UndefinedCoordinatesGiveAnUndefinedPolarPoint)
{
    CountingPoint point = Cartesian(3, kUndefined);
    point.XY2RadAngle();
    EXPECT_FALSE(point.GetXYMode());
    EXPECT_FALSE(point.GetAngle().IsDefined());
    EXPECT_FALSE(point.GetRadious().IsDefined());
    // A new angle is not enough; with the radius still undefined, both coordinates come back
    // undefined.
    point.GetAngle() = 30.0;
    point.RadAngle2XY();
    EXPECT_TRUE(point.GetXYMode());
    EXPECT_FALSE(point.GetX().IsDefined());
    EXPECT_FALSE(point.GetY().IsDefined());
}

TEST_F(PointTest, ConversionHooks)
{
    CountingPoint point = Cartesian(1, 1);
    // Converting to the form the point already has does nothing, not even the hook.
    point.RadAngle2XY(); // already cartesian
    EXPECT_EQ(point.changes, 0);
    point.XY2RadAngle();
    EXPECT_EQ(point.changes, 1);
    const double angle = point.GetAngle().GetValue();
    // XY2RadAngle on a point already in polar form keeps the values but still calls the hook.
    point.XY2RadAngle(); // already polar: values stay, hook runs
    EXPECT_EQ(point.changes, 2);
    EXPECT_EQ(point.GetAngle().GetValue(), angle);

    point.GetX();
    EXPECT_TRUE(point.GetXYMode());
    // SetXYMode(false) switches to polar form, giving radius sqrt(2) for (1,1).
    point.SetXYMode(false);
    EXPECT_FALSE(point.GetXYMode());
    EXPECT_DOUBLE_EQ(point.GetRadious().GetValue(), std::sqrt(2.0));
}

TEST_F(PointTest, EntriesInTheDisplayUnit)
{
    CountingPoint point;
    EXPECT_TRUE(point.GetXYMode());
    // In inch mode an entry of 1 is stored as 25.4 mm, and 0.5 as 12.7 mm; the entered text is
    // kept next to the value.
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    point.SetX(1.0, "1");
    point.SetY(0.5, "1/2");
    EXPECT_DOUBLE_EQ(point.GetX().GetValue(), 25.4);
    EXPECT_DOUBLE_EQ(point.GetY().GetValue(), 12.7);
    EXPECT_EQ(point.GetY().GetEnteredString(), "1/2");
    EXPECT_EQ(point.changes, 2);

    settings->distance = CJXUnit::SYSTEM_METRIC;
    // The point first switches to polar form and keeps the angle atan2(12.7, 25.4); only the
    // radius becomes 10.
    point.SetRadious(10, "10"); // converts to polar first
    EXPECT_FALSE(point.GetXYMode());
    EXPECT_DOUBLE_EQ(point.GetAngle().GetValue(), std::atan2(12.7, 25.4) * 180 / M_PI);
    point.SetAngle(90, "90");
    // Reading X turns angle 90 and radius 10 back into (0,10).
    point.GetX();
    EXPECT_NEAR(point.GetX().GetValue(), 0.0, 1e-12);
    EXPECT_NEAR(point.GetY().GetValue(), 10.0, 1e-12);

    point(7, 8, "7", "8");
    EXPECT_TRUE(point.GetXYMode());
    EXPECT_EQ(point.GetX().GetValue(), 7);
    EXPECT_EQ(point.GetY().GetEnteredString(), "8");
}

TEST_F(PointTest, Arithmetic)
{
    CountingPoint divided = Cartesian(4, 6);
    // Dividing by zero makes both coordinates undefined and calls the hook once.
    divided / 0;
    EXPECT_FALSE(divided.GetX().IsDefined());
    EXPECT_FALSE(divided.GetY().IsDefined());
    EXPECT_EQ(divided.changes, 1);

    CountingPoint zero = Cartesian(4, 6);
    // Multiplying by zero gives (0,0) and keeps the point in cartesian form.
    zero * 0;
    EXPECT_TRUE(zero.GetXYMode());
    EXPECT_EQ(zero.GetX().GetValue(), 0.0);
    EXPECT_EQ(zero.GetY().GetValue(), 0.0);

    CountingPoint half = Cartesian(4, kUndefined);
    half / 2;
    EXPECT_EQ(half.GetX().GetValue(), 2.0);
    EXPECT_FALSE(half.GetY().IsDefined()); // not -499.833

    CountingPoint polar = Cartesian(3, 4);
    polar.XY2RadAngle();
    // In polar form only the radius is scaled: 5 becomes 10 and the angle stays the same.
    polar * 2;
    EXPECT_DOUBLE_EQ(polar.GetAngle().GetValue(), 53.13010235415598);
    EXPECT_DOUBLE_EQ(polar.GetRadious().GetValue(), 10.0);

    CountingPoint a = Cartesian(1, 2);
    a += Cartesian(10, 20);
    EXPECT_EQ(a.GetX().GetValue(), 11);
    EXPECT_EQ(a.GetY().GetValue(), 22);
    a -= Cartesian(1, kUndefined);
    EXPECT_EQ(a.GetX().GetValue(), 10);
    EXPECT_FALSE(a.GetY().IsDefined());

    CountingPoint b = Cartesian(1, 2);
    CountingPoint c = Cartesian(5, 5);
    c.XY2RadAngle();
    const CBPoint before(c);
    b.changes = 0;
    // A polar operand leaves b at (1,2) and c unchanged, yet b's hook still runs.
    b += c;
    EXPECT_EQ(b.changes, 1); // hook runs anyway
    EXPECT_EQ(b.GetX().GetValue(), 1);
    EXPECT_EQ(b.GetY().GetValue(), 2);
    EXPECT_TRUE(c == before);
}

TEST_F(PointTest, CopiesAndComparison)
{
    CountingPoint source = Cartesian(1, 2);
    // Building a copy from a pointer does not call the hook, but assigning a point calls it once.
    CountingPoint copy(&source);
    EXPECT_EQ(copy.changes, 0);
    EXPECT_TRUE(copy == source);
    CountingPoint assigned;
    static_cast<CBPoint&>(assigned) = source;
    EXPECT_EQ(assigned.changes, 1);
    EXPECT_TRUE(assigned == source);
    assigned.XY2RadAngle();
    // Reading the angle keeps the point in polar form, which is why it no longer compares equal to
    // the cartesian source.
    assigned.GetAngle(); // stays polar
    EXPECT_TRUE(assigned != source);
}

TEST_F(PointTest, RepresentationAndValidators)
{
    CountingPoint point = Cartesian(1, 2);
    QString message;
    point.ChangeRepresentation(true, false);
    EXPECT_EQ(point.changes, 0);
    // This only changes what each coordinate's validator checks: X becomes an angle and Y a
    // distance, and the values are not converted.
    point.ChangeRepresentation(false, true);
    EXPECT_EQ(point.changes, 1);
    EXPECT_TRUE(point.GetXYMode()); // no conversion
    EXPECT_EQ(point.GetX().GetRepresenting(), CBBaseValue::REPRESENTATION_ANGLE);
    EXPECT_EQ(point.GetY().GetRepresenting(), CBBaseValue::REPRESENTATION_DISTANCE);
    // As an angle, 360 is refused and 0 accepted; once X is a distance again, 360 and -5 pass
    // while 2e6 fails.
    EXPECT_FALSE(point.GetX().Validate(message, 360.0));
    EXPECT_TRUE(point.GetX().Validate(message, 0.0));
    point.ChangeRepresentation(true, true);
    EXPECT_EQ(point.GetX().GetRepresenting(), CBBaseValue::REPRESENTATION_DISTANCE);
    EXPECT_TRUE(point.GetX().Validate(message, 360.0));
    EXPECT_FALSE(point.GetX().Validate(message, 2e6));
    EXPECT_TRUE(point.GetY().Validate(message, -5.0));

    double value = -1.0;
    EXPECT_FALSE(CBPoint::ValidateRadius(&value, &point, message));
    value = 0.0;
    EXPECT_TRUE(CBPoint::ValidateRadius(&value, &point, message));
    message.clear();
    // With no value to check, validation fails and the message is set to text 389 from the model
    // texts.
    EXPECT_FALSE(CBPoint::ValidateCoordinate(nullptr, &point, message));
    EXPECT_EQ(message, "text 389");
}

TEST_F(PointTest, RecordRoundTrip)
{
    CountingPoint point = Cartesian(3, 4);
    point.XY2RadAngle();
    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& a) {
        EXPECT_TRUE(point.SavePoint(a));
        // The archive is storing, so loading returns true but reads nothing.
        EXPECT_TRUE(point.LoadPoint(a)); // wrong direction: nothing
    }),
        0);
    const QByteArray bytes = file.Bytes();
    // Checks fixed offsets in the stored bytes, including the byte that marks polar form and the
    // start of the first value record.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("0004ce78"));
    EXPECT_EQ(bytes.mid(12, 1), QByteArray(1, '\0')); // polar
    EXPECT_EQ(bytes.mid(17, 4), QByteArray::fromHex("00050528")); // first value record

    CountingPoint read = Cartesian(9, 9);
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.LoadPoint(a)); }), 0);
    // Loading replaces the (9,9) point with the stored polar values without calling the hook.
    EXPECT_EQ(read.changes, 0);
    EXPECT_FALSE(read.GetXYMode());
    EXPECT_DOUBLE_EQ(read.GetAngle().GetValue(), 53.13010235415598);
    EXPECT_DOUBLE_EQ(read.GetRadious().GetValue(), 5.0);
}
