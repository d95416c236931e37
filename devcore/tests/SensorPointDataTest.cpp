/*
 * Checks two value types. CMDSensorPointData keeps x, y, angle and temperature for two planes,
 * plus per-plane device status, laser status and laser position. CMDSensorEllipseData keeps
 * complex coefficients, scalar fit results and a list of points. Helpers in the anonymous
 * namespace fill a point with a numbered pattern, check that pattern, and set or check the status
 * fields, so each test can tell whether an operation carries values, status or both. Unset fields
 * read as a fixed undefined value, and plane or part selectors outside the valid ones are ignored.
 */
#include "devcore/framework/CMDSensorEllipseData.h"
#include "devcore/framework/CMDSensorPointData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The value both classes report for unset fields; it is compared exactly because it is stored, not
// computed.
const double POINTDATA_UNDEFINED = -999.666;
using Plane = CMDSensorPointData::EPlaneNumber;
const Plane POINT_P0 = CMDSensorPointData::PLANE_NUMBER_0;
const Plane POINT_P1 = CMDSensorPointData::PLANE_NUMBER_1;
const Plane POINT_NONE = CMDSensorPointData::PLANE_NUMBER_NONE;

// A point whose eight doubles are base, base + 1, ... in getter order.
CMDSensorPointData PointWithValues(double base)
{
    CMDSensorPointData p;
    for (Plane plane : { POINT_P0, POINT_P1 }) {
        // Plane 0 adds 0 and plane 1 adds 4, so base 1 gives 1, 2, 3, 4 on plane 0 and 5, 6, 7, 8
        // on plane 1.
        const double b = base + 4 * plane;
        p.SetX(b, plane);
        p.SetY(b + 1, plane);
        p.SetAngle(b + 2, plane);
        p.SetTemperature(b + 3, plane);
    }
    return p;
}

void ExpectPointValues(const CMDSensorPointData& p, double base)
{
    for (Plane plane : { POINT_P0, POINT_P1 }) {
        const double b = base + 4 * plane;
        // The plane is streamed into any failure message.
        EXPECT_DOUBLE_EQ(p.GetX(plane), b) << plane;
        EXPECT_DOUBLE_EQ(p.GetY(plane), b + 1) << plane;
        EXPECT_DOUBLE_EQ(p.GetAngle(plane), b + 2) << plane;
        EXPECT_DOUBLE_EQ(p.GetTemperature(plane), b + 3) << plane;
    }
}

void ExpectNoStatus(const CMDSensorPointData& p)
{
    for (int plane = 0; plane < 2; ++plane) {
        // An empty set and LASER_POSITION_OFF are what a new or cleared point holds.
        EXPECT_TRUE(p.m_aDeviceStatus[plane] == CMDStatusSet(0));
        EXPECT_TRUE(p.m_aLaserStatus[plane] == CMDStatusSet(0));
        EXPECT_EQ(p.m_aeLaserPosition[plane], CMDCommon::LASER_POSITION_OFF);
    }
}

void GiveStatus(CMDSensorPointData& p)
{
    for (int plane = 0; plane < 2; ++plane) {
        // Gives both planes non-default status, so a test can see whether an operation copies,
        // keeps or drops it.
        p.m_aDeviceStatus[plane] = CMDStatusSet(44);
        p.m_aDeviceStatus[plane].Set(40);
        p.m_aLaserStatus[plane] = CMDStatusSet(16);
        p.m_aLaserStatus[plane].Set(3);
        p.m_aeLaserPosition[plane] = CMDCommon::LASER_POSITION_CENTERED;
    }
}

} // namespace

TEST(CMDSensorPointData, NewPointIsUndefinedAndOff)
{
    const CMDSensorPointData p;
    // PLANE_NUMBER_NONE reads as undefined too.
    for (Plane plane : { POINT_P0, POINT_P1, POINT_NONE }) {
        EXPECT_EQ(p.GetX(plane), POINTDATA_UNDEFINED);
        EXPECT_EQ(p.GetY(plane), POINTDATA_UNDEFINED);
        EXPECT_EQ(p.GetAngle(plane), POINTDATA_UNDEFINED);
        EXPECT_EQ(p.GetTemperature(plane), POINTDATA_UNDEFINED);
    }
    ExpectNoStatus(p);
}

TEST(CMDSensorPointData, PlaneTwoAndOtherSelectorsTouchNothing)
{
    CMDSensorPointData p;
    p.SetX(5.0, POINT_P0);
    p.SetX(7.0, POINT_P1);
    EXPECT_EQ(p.GetX(POINT_NONE), POINTDATA_UNDEFINED);
    // Setters given NONE, -1 or 3 change nothing, and getters with such selectors return the
    // undefined value.
    p.SetX(1.0, POINT_NONE);
    p.SetY(1.0, static_cast<Plane>(-1));
    p.SetAngle(1.0, static_cast<Plane>(3));
    EXPECT_EQ(p.GetX(POINT_P0), 5.0);
    EXPECT_EQ(p.GetX(POINT_P1), 7.0);
    EXPECT_EQ(p.GetY(POINT_P0), POINTDATA_UNDEFINED);
    EXPECT_EQ(p.GetY(static_cast<Plane>(-1)), POINTDATA_UNDEFINED);
    EXPECT_EQ(p.GetAngle(static_cast<Plane>(1000)), POINTDATA_UNDEFINED);
}

TEST(CMDSensorPointData, CopyAndClear)
{
    CMDSensorPointData p = PointWithValues(1.0);
    GiveStatus(p);
    // Copy construction and assignment carry status and laser position along with the values.
    const CMDSensorPointData copy(p);
    ExpectPointValues(copy, 1.0);
    EXPECT_TRUE(copy.m_aDeviceStatus[1] == p.m_aDeviceStatus[1]);
    EXPECT_TRUE(copy.m_aLaserStatus[0].IsSet(3));
    EXPECT_EQ(copy.m_aeLaserPosition[0], CMDCommon::LASER_POSITION_CENTERED);

    CMDSensorPointData assigned;
    assigned = copy;
    EXPECT_TRUE(assigned.m_aDeviceStatus[0].IsSet(40));

    // Clear resets values to undefined and status to empty.
    p.Clear();
    EXPECT_EQ(p.GetTemperature(POINT_P1), POINTDATA_UNDEFINED);
    ExpectNoStatus(p);
}

TEST(CMDSensorPointData, BinaryOperatorsGiveValuesWithoutStatus)
{
    CMDSensorPointData a = PointWithValues(10.0);
    CMDSensorPointData b = PointWithValues(1.0);
    GiveStatus(a);
    GiveStatus(b);

    // The result is built fresh, so it carries the summed values but no status, even though both
    // operands had some.
    const CMDSensorPointData sum = a + b;
    for (Plane plane : { POINT_P0, POINT_P1 }) {
        EXPECT_DOUBLE_EQ(sum.GetX(plane), a.GetX(plane) + b.GetX(plane));
        EXPECT_DOUBLE_EQ(sum.GetTemperature(plane), a.GetTemperature(plane) + b.GetTemperature(plane));
    }
    ExpectNoStatus(sum);
    const CMDSensorPointData difference = a - b;
    for (Plane plane : { POINT_P0, POINT_P1 }) {
        // Base 10 minus base 1 leaves 9 in every field on both planes.
        EXPECT_DOUBLE_EQ(difference.GetX(plane), 9.0);
        EXPECT_DOUBLE_EQ(difference.GetY(plane), 9.0);
        EXPECT_DOUBLE_EQ(difference.GetAngle(plane), 9.0);
        EXPECT_DOUBLE_EQ(difference.GetTemperature(plane), 9.0);
    }
    ExpectNoStatus(difference);
    ExpectPointValues(b * 2.0 / 2.0, 1.0);
    // The plane 1 angle of base 1 is 1 + 4 + 2 = 7, times 3 gives 21; the plane 0 temperature is
    // 4, divided by 4 gives 1.
    EXPECT_DOUBLE_EQ((b * 3.0).GetAngle(POINT_P1), 21.0);
    EXPECT_DOUBLE_EQ((b / 4.0).GetTemperature(POINT_P0), 1.0);
    ExpectNoStatus(a * 2.0);
    ExpectNoStatus(a / 2.0);
    // Operands unchanged.
    ExpectPointValues(a, 10.0);
    EXPECT_EQ(a.m_aeLaserPosition[1], CMDCommon::LASER_POSITION_CENTERED);
}

TEST(CMDSensorPointData, UndefinedValueTakesPartInArithmetic)
{
    CMDSensorPointData one;
    one.SetX(1.0, POINT_P0);
    const CMDSensorPointData undefined;
    // The operators treat the undefined value as a plain number: 1 + -999.666 = -998.666.
    EXPECT_DOUBLE_EQ((one + undefined).GetX(POINT_P0), -998.666);
    CMDSensorPointData zero;
    zero.ZeroValues();
    // Division by zero follows IEEE arithmetic: 1/0 gives infinity and 0/0 gives NaN.
    EXPECT_TRUE(std::isinf((one / 0.0).GetX(POINT_P0)));
    EXPECT_TRUE(std::isnan((zero / 0.0).GetX(POINT_P0)));
}

TEST(CMDSensorPointData, CompoundOperatorsTouchOnlyTheValues)
{
    CMDSensorPointData sum = PointWithValues(1.0);
    GiveStatus(sum);
    const CMDSensorPointData other = PointWithValues(2.0);
    // Compound operators change only values: the plane 1 temperature goes from 8 to 8 + 9 = 17
    // while the status stays.
    sum += other;
    EXPECT_DOUBLE_EQ(sum.GetX(POINT_P0), 3.0);
    EXPECT_DOUBLE_EQ(sum.GetTemperature(POINT_P1), 1.0 + 7.0 + 2.0 + 7.0);
    EXPECT_TRUE(sum.m_aDeviceStatus[0].IsSet(40));
    EXPECT_EQ(sum.m_aeLaserPosition[1], CMDCommon::LASER_POSITION_CENTERED);
    sum -= other;
    ExpectPointValues(sum, 1.0);
    EXPECT_TRUE(sum.m_aLaserStatus[1].IsSet(3));

    CMDSensorPointData target;
    GiveStatus(target);
    // CopyValuesFrom takes the other point's values and keeps the target's own status.
    target.CopyValuesFrom(other);
    ExpectPointValues(target, 2.0);
    EXPECT_EQ(target.m_aeLaserPosition[0], CMDCommon::LASER_POSITION_CENTERED);

    CMDSensorPointData cleared;
    GiveStatus(cleared);
    cleared.Clear();
    // ZeroValues sets only the two real planes to 0; NONE still reads undefined, and the laser
    // position stays as Clear left it.
    cleared.ZeroValues();
    EXPECT_EQ(cleared.GetX(POINT_P0), 0.0);
    EXPECT_EQ(cleared.GetTemperature(POINT_P1), 0.0);
    EXPECT_EQ(cleared.GetX(POINT_NONE), POINTDATA_UNDEFINED);
    EXPECT_EQ(cleared.m_aeLaserPosition[0], CMDCommon::LASER_POSITION_OFF);
}

TEST(CMDSensorEllipseData, ClearedEllipse)
{
    using Part = CMDSensorEllipseData::ENumberPart;
    CMDSensorEllipseData e;
    e.SetA(CMDSensorEllipseData::NUMBER_PART_REAL, 1.0);
    e.SetK(CMDSensorEllipseData::NUMBER_PART_IMAGINARY, 2.0);
    e.SetGapV(3.0);
    e.SetPointsCount(5);
    e.AddPoint(PointWithValues(0.0));
    // Clear resets coefficients and scalars to undefined, and both the expected and the stored
    // point counts to 0.
    e.Clear();
    for (Part part :
        { CMDSensorEllipseData::NUMBER_PART_REAL, CMDSensorEllipseData::NUMBER_PART_IMAGINARY }) {
        EXPECT_EQ(e.GetA(part), POINTDATA_UNDEFINED);
        EXPECT_EQ(e.GetB(part), POINTDATA_UNDEFINED);
        EXPECT_EQ(e.GetK(part), POINTDATA_UNDEFINED);
    }
    EXPECT_EQ(e.GetStandardDeviation(), POINTDATA_UNDEFINED);
    EXPECT_EQ(e.GetEllipseConst(), POINTDATA_UNDEFINED);
    EXPECT_EQ(e.GetGapV(), POINTDATA_UNDEFINED);
    EXPECT_EQ(e.GetGapH(), POINTDATA_UNDEFINED);
    EXPECT_EQ(e.GetOffsetV(), POINTDATA_UNDEFINED);
    EXPECT_EQ(e.GetOffsetH(), POINTDATA_UNDEFINED);
    EXPECT_EQ(e.GetPointsCount(), 0);
    EXPECT_EQ(e.GetAvailablePointsCount(), 0);
}

TEST(CMDSensorEllipseData, CoefficientPartsAndOtherSelectors)
{
    CMDSensorEllipseData e;
    e.SetA(CMDSensorEllipseData::NUMBER_PART_REAL, 1.0);
    e.SetA(CMDSensorEllipseData::NUMBER_PART_IMAGINARY, 2.0);
    e.SetB(CMDSensorEllipseData::NUMBER_PART_IMAGINARY, 3.0);
    // Real and imaginary parts are stored separately; part selectors 2 and -1 are ignored by
    // setters and getters.
    e.SetK(static_cast<CMDSensorEllipseData::ENumberPart>(2), 4.0);
    e.SetB(static_cast<CMDSensorEllipseData::ENumberPart>(-1), 4.0);
    EXPECT_EQ(e.GetA(CMDSensorEllipseData::NUMBER_PART_REAL), 1.0);
    EXPECT_EQ(e.GetA(CMDSensorEllipseData::NUMBER_PART_IMAGINARY), 2.0);
    EXPECT_EQ(e.GetB(CMDSensorEllipseData::NUMBER_PART_REAL), POINTDATA_UNDEFINED);
    EXPECT_EQ(e.GetB(CMDSensorEllipseData::NUMBER_PART_IMAGINARY), 3.0);
    EXPECT_EQ(e.GetK(CMDSensorEllipseData::NUMBER_PART_REAL), POINTDATA_UNDEFINED);
    EXPECT_EQ(e.GetK(static_cast<CMDSensorEllipseData::ENumberPart>(2)), POINTDATA_UNDEFINED);
    e.SetStandardDeviation(0.1);
    e.SetEllipseConst(0.2);
    e.SetOffsetH(0.3);
    e.SetGapH(0.4);
    EXPECT_EQ(e.GetStandardDeviation(), 0.1);
    EXPECT_EQ(e.GetEllipseConst(), 0.2);
    EXPECT_EQ(e.GetOffsetH(), 0.3);
    EXPECT_EQ(e.GetGapH(), 0.4);
}

TEST(CMDSensorEllipseData, StoredPoints)
{
    CMDSensorEllipseData e;
    CMDSensorPointData p = PointWithValues(50.0);
    // A failed GetPointAt leaves its output point untouched; valid indices run from 0 to the
    // stored count minus 1.
    EXPECT_FALSE(e.GetPointAt(0, p));
    ExpectPointValues(p, 50.0);
    for (int i = 0; i < 3; ++i)
        e.AddPoint(PointWithValues(10.0 * i));
    EXPECT_EQ(e.GetAvailablePointsCount(), 3);
    EXPECT_FALSE(e.GetPointAt(-1, p));
    EXPECT_FALSE(e.GetPointAt(3, p));
    ExpectPointValues(p, 50.0);
    EXPECT_TRUE(e.GetPointAt(2, p));
    ExpectPointValues(p, 20.0);
    EXPECT_TRUE(e.GetPointAt(0, p));
    ExpectPointValues(p, 0.0);

    // Copies share the list until one of them changes it.
    CMDSensorEllipseData copy = e;
    // Adding to the copy leaves the original's three points in place.
    copy.AddPoint(PointWithValues(1.0));
    EXPECT_EQ(e.GetAvailablePointsCount(), 3);
    EXPECT_EQ(copy.GetAvailablePointsCount(), 4);

    // SetPointsCount is separate from the stored list: RemoveAllPoints empties the list but keeps
    // the count of 17.
    e.SetPointsCount(17);
    e.RemoveAllPoints();
    EXPECT_EQ(e.GetPointsCount(), 17);
    EXPECT_EQ(e.GetAvailablePointsCount(), 0);
}
