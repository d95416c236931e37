/*
 * Checks that CMDVeskPlaneCalculator projects a point from two detector planes onto a virtual
 * plane and sorts the result into laser positions. The expectations fix a straight line through
 * (d1, c1) and (d2, c2), evaluated at the virtual distance. They require exact values on the
 * detector planes themselves, and NaN whenever a distance is unset or the two planes coincide.
 * Position comes from three origin-centred rectangles tried in the order centred, OK, end.
 * CalculateCoordinates must leave all its outputs untouched whenever it returns false.
 */
#include "devcore/vesk/CMDVeskPlaneCalculator.h"

#include "devproto/CMDCommon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Sets all three distances in one call; the calculator is returned by value, so every expectation
// works on its own copy.
CMDVeskPlaneCalculator PlaneCalculatorAt(double d1, double d2, double dv)
{
    CMDVeskPlaneCalculator calculator;
    calculator.SetPlane1Distance(d1);
    calculator.SetPlane2Distance(d2);
    calculator.SetVirtualPlaneDistance(dv);
    return calculator;
}

} // namespace

TEST(VeskPlaneCalculatorTest, VirtualCoordinateAlongTheBeam)
{
    // With d1 = 10 and d2 = 20, the line through (10, 1) and (20, 2) gives 1 + (30 - 10) / (20 -
    // 10) * (2 - 1) = 3 at 30, 1.5 at 15 and 0 at 0. This covers extrapolation on both sides and
    // interpolation between the planes.
    EXPECT_DOUBLE_EQ(PlaneCalculatorAt(10, 20, 30).CalculateSingleCoordinate(1, 2), 3.0);
    EXPECT_DOUBLE_EQ(PlaneCalculatorAt(10, 20, 15).CalculateSingleCoordinate(1, 2), 1.5);
    EXPECT_DOUBLE_EQ(PlaneCalculatorAt(10, 20, 0).CalculateSingleCoordinate(1, 2), 0.0);
    // A plane that coincides with a detector plane gives its coordinate.
    const double a = 0.375, b = -1.25;
    // EXPECT_EQ rather than a tolerance: at a detector plane the result must equal the input bit
    // for bit, so a formula whose rounding drifts there fails.
    EXPECT_EQ(PlaneCalculatorAt(12.5, 40, 12.5).CalculateSingleCoordinate(a, b), a);
    EXPECT_EQ(PlaneCalculatorAt(12.5, 40, 40).CalculateSingleCoordinate(a, b), b);
    EXPECT_EQ(
        PlaneCalculatorAt(13.7, 291.3, 291.3).CalculateSingleCoordinate(0.1234567, -7.654321), -7.654321);
    // At plane 1 with these awkward distances only closeness within 1e-14 is required, while the
    // plane-2 result just above must still be exact.
    EXPECT_NEAR(PlaneCalculatorAt(13.7, 291.3, 13.7).CalculateSingleCoordinate(0.1234567, -7.654321),
        0.1234567, 1e-14);
}

TEST(VeskPlaneCalculatorTest, MissingOrCoincidentPlanesGiveNoPoint)
{
    const double nan = CMDCommon::GetNan();
    CMDVeskPlaneCalculator fresh;
    // A default-constructed calculator has no distances and must give NaN rather than a number
    // computed from defaults.
    EXPECT_TRUE(std::isnan(fresh.CalculateSingleCoordinate(1, 2)));
    EXPECT_TRUE(std::isnan(PlaneCalculatorAt(nan, 20, 30).CalculateSingleCoordinate(1, 2)));
    EXPECT_TRUE(std::isnan(PlaneCalculatorAt(10, nan, 30).CalculateSingleCoordinate(1, 2)));
    EXPECT_TRUE(std::isnan(PlaneCalculatorAt(10, 20, nan).CalculateSingleCoordinate(1, 2)));
    // Equal detector distances define no line, since the slope would divide by zero, so both calls
    // must report no point.
    const CMDVeskPlaneCalculator equal = PlaneCalculatorAt(20, 20, 30);
    EXPECT_TRUE(std::isnan(equal.CalculateSingleCoordinate(1, 2)));
    // Preset sentinels show that a false return writes neither coordinate nor the position.
    double x = 11, y = 12;
    CMDCommon::ELaserPosition position = CMDCommon::LASER_POSITION_NONE;
    EXPECT_FALSE(equal.CalculateCoordinates(1, 2, 3, 4, x, y, position));
    EXPECT_FALSE(fresh.CalculateCoordinates(1, 2, 3, 4, x, y, position));
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
    EXPECT_EQ(position, CMDCommon::LASER_POSITION_NONE);
}

TEST(VeskPlaneCalculatorTest, LaserPositionByArea)
{
    CMDVeskPlaneCalculator calculator;
    // Before any areas only the origin is centred.
    EXPECT_EQ(calculator.CalculateLaserPosition(0, 0), CMDCommon::LASER_POSITION_CENTERED);
    EXPECT_EQ(calculator.CalculateLaserPosition(0.001, 0), CMDCommon::LASER_POSITION_OFF);
    // The pairs are the full width and height of the centred, OK and end areas, so the half sizes
    // are 1, 2 and 4. Each case lies on or just past a boundary, and a point inside several areas
    // takes the first of these three.
    calculator.SetAreas(2, 2, 4, 4, 8, 8);
    struct Case {
        double x, y;
        CMDCommon::ELaserPosition position;
    } cases[] = {
        { 0, 0, CMDCommon::LASER_POSITION_CENTERED },
        { 1, 0.5, CMDCommon::LASER_POSITION_CENTERED }, // on the centred half width
        { -1, -1, CMDCommon::LASER_POSITION_CENTERED },
        { 1.5, 0, CMDCommon::LASER_POSITION_OK },
        { 2, -2, CMDCommon::LASER_POSITION_OK },
        { 3, 3.9, CMDCommon::LASER_POSITION_END },
        { -4, 4, CMDCommon::LASER_POSITION_END },
        { 0, 4.1, CMDCommon::LASER_POSITION_OFF },
        { -4.1, 0, CMDCommon::LASER_POSITION_OFF },
    };
    for (const Case& c : cases)
        EXPECT_EQ(calculator.CalculateLaserPosition(c.x, c.y), c.position) << c.x << ", " << c.y;
    // Areas need not nest: each is tried on its own.
    calculator.SetAreas(10, 1, 4, 4, 8, 8);
    // Half width 5 and half height 0.5 make (4.5, 0.5) centred even though it lies outside the OK
    // area. (0, 1.5) misses the centred area by height but fits the OK area.
    EXPECT_EQ(calculator.CalculateLaserPosition(4.5, 0.5), CMDCommon::LASER_POSITION_CENTERED);
    EXPECT_EQ(calculator.CalculateLaserPosition(0, 1.5), CMDCommon::LASER_POSITION_OK);
}

TEST(VeskPlaneCalculatorTest, CoordinatesOnTheVirtualPlane)
{
    // The virtual plane lies on plane 2, so the point is exactly the third and fourth arguments,
    // the plane-2 coordinates.
    CMDVeskPlaneCalculator calculator = PlaneCalculatorAt(0, 10, 10);
    calculator.SetAreas(2, 2, 4, 4, 8, 8);
    double x = -1, y = -1;
    CMDCommon::ELaserPosition position = CMDCommon::LASER_POSITION_NONE;
    EXPECT_TRUE(calculator.CalculateCoordinates(9, 9, 1.5, 0, x, y, position));
    EXPECT_EQ(position, CMDCommon::LASER_POSITION_OK);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 0);
    // Off every area: the position says so, the point stays as it was.
    x = y = CMDCommon::GetNan();
    // A point outside every area still returns true; only the position reports OFF, and x and y
    // are not written.
    EXPECT_TRUE(calculator.CalculateCoordinates(0, 0, 0, 4.1, x, y, position));
    EXPECT_EQ(position, CMDCommon::LASER_POSITION_OFF);
    EXPECT_TRUE(std::isnan(x));
    EXPECT_TRUE(std::isnan(y));
    // An infinite input leaves every output alone.
    x = 5;
    y = 6;
    position = CMDCommon::LASER_POSITION_NONE;
    const double inf = std::numeric_limits<double>::infinity();
    calculator.SetVirtualPlaneDistance(20);
    EXPECT_FALSE(calculator.CalculateCoordinates(0, 0, inf, 0, x, y, position));
    EXPECT_FALSE(calculator.CalculateCoordinates(0, 0, 0, -inf, x, y, position));
    // Finite inputs whose difference overflows.
    EXPECT_FALSE(calculator.CalculateCoordinates(1e308, 0, -1e308, 0, x, y, position));
    // NaN is refused as well, and after all four calls the sentinels 5, 6 and NONE must still be
    // in place.
    EXPECT_FALSE(calculator.CalculateCoordinates(0, 0, CMDCommon::GetNan(), 0, x, y, position));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(position, CMDCommon::LASER_POSITION_NONE);
}
