/*
 * Tests the sliding average calculator, the sensor naming helpers and the calibration guardian
 * singleton. The SlidingAverage fixture makes a fake clock the global CJXSystemClock instance for
 * each test, so every point is dated by the At() call or clock write made just before it.
 * SlidingPoint varies only the values a case tests and fixes the temperatures and the plane-1
 * angle.
 */
#include "frame/app/CJXDORVCalibrationGuardian.h"
#include "frame/app/CJXSensorCommon.h"
#include "frame/app/CJXSlidingAverageCalculator.h"

#include "common/CJXSingleton.h"
#include "hardware/CJXSystemClock.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDSensorPointData.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <limits>
#include <vector>

namespace {

const auto SLIDING_P0 = CMDSensorPointData::PLANE_NUMBER_0;
const auto SLIDING_P1 = CMDSensorPointData::PLANE_NUMBER_1;

// Both temperatures are 20 and the plane-1 angle is 0, so their averages stay 20 and 0 whatever a
// test varies.
CMDSensorPointData SlidingPoint(double x0, double y0 = 0, double x1 = 0, double y1 = 0, double angle = 0)
{
    CMDSensorPointData point;
    point.SetX(x0, SLIDING_P0);
    point.SetY(y0, SLIDING_P0);
    point.SetX(x1, SLIDING_P1);
    point.SetY(y1, SLIDING_P1);
    point.SetAngle(angle, SLIDING_P0);
    point.SetAngle(0, SLIDING_P1);
    point.SetTemperature(20, SLIDING_P0);
    point.SetTemperature(20, SLIDING_P1);
    return point;
}

// The calculator's clock: the time of day and the monotonic reading move
// only when a test moves them.
class SlidingClock : public CJXSystemClock {
public:
    qint64 NowMs() override { return wall; }
    qint64 MonotonicMs() override { return monotonic; }
    qint64 wall = 0;
    qint64 monotonic = 0;
};

class SlidingAverage : public testing::Test {
protected:
    // TearDown clears the global pointer because the clock it points to is destroyed with the
    // fixture.
    void SetUp() override { CJXSystemClock::SetInstance(&clock); }
    void TearDown() override { CJXSystemClock::SetInstance(nullptr); }
    // The next point comes ms after the first one of the test.
    void At(qint64 ms)
    {
        // Both clocks move by the same ms, so the spacing of points agrees on either; At(100)
        // after At(0) moves each by 100.
        clock.monotonic = 4000000 + ms;
        clock.wall = QDateTime(QDate(2026, 12, 15), QTime(10, 0)).toMSecsSinceEpoch() + ms;
    }
    SlidingClock clock;
};

} // namespace

TEST_F(SlidingAverage, AJumpAboveTheThresholdStartsAnew)
{
    struct Case {
        CMDSensorPointData next;
        bool withPlane;
        int count;
    };
    // Each case adds x=1.0 twice, then next with threshold 0.5: a coordinate moving by more than
    // 0.5 restarts the history with next alone (count 1), while exactly 0.5 still joins (count 3).
    // Given SLIDING_P0, plane 1 is not compared, so x1=9 joins; without the plane argument the
    // same point restarts.
    const Case cases[] = {
        { SlidingPoint(1.5), true, 3 }, // x differs by exactly the threshold
        { SlidingPoint(1.51), true, 1 },
        { SlidingPoint(1.0, -0.6), true, 1 },
        { SlidingPoint(1.0, 0, 9.0), true, 3 }, // plane 1 is not tested
        { SlidingPoint(1.0, 0, 9.0), false, 1 },
        { SlidingPoint(1.0, 0, 0, 0.5), false, 3 },
    };
    for (const Case& c : cases) {
        CJXSlidingAverageCalculator calculator;
        At(0);
        calculator.AddPoint(SlidingPoint(1.0));
        At(100);
        calculator.AddPoint(SlidingPoint(1.0));
        At(200);
        if (c.withPlane)
            calculator.AddPoint(c.next, SLIDING_P0, 0.5);
        else
            calculator.AddPoint(c.next, 0.5);
        EXPECT_EQ(calculator.GetCount(), c.count);
        if (c.count == 1) {
            const CMDSensorPointData mean = calculator.GetAveragePoint();
            EXPECT_DOUBLE_EQ(mean.GetX(SLIDING_P0), c.next.GetX(SLIDING_P0));
            EXPECT_DOUBLE_EQ(mean.GetY(SLIDING_P0), c.next.GetY(SLIDING_P0));
            EXPECT_DOUBLE_EQ(mean.GetX(SLIDING_P1), c.next.GetX(SLIDING_P1));
        }
    }
}

TEST_F(SlidingAverage, TheHistoryKeepsAtMost101Points)
{
    CJXSlidingAverageCalculator calculator;
    // Points are 1 ms apart; once the cap of 101 is passed, the oldest 49 fall out.
    for (int i = 0; i < 150; ++i) {
        At(i);
        calculator.AddPoint(SlidingPoint(i));
    }
    EXPECT_EQ(calculator.GetCount(), 101);
    // The mean of 49 .. 149.
    EXPECT_DOUBLE_EQ(calculator.GetAveragePoint().GetX(SLIDING_P0), 99.0);
    EXPECT_DOUBLE_EQ(calculator.GetAveragePoint().GetTemperature(SLIDING_P1), 20.0);
    EXPECT_TRUE(calculator.GetAveragePoint().m_aDeviceStatus[0].IsClear());
}

TEST_F(SlidingAverage, OutdatedPointsAndAvailability)
{
    CJXSlidingAverageCalculator calculator;
    At(0);
    calculator.AddPoint(SlidingPoint(1));
    EXPECT_FALSE(calculator.IsAverageAvailable(0));
    At(1000);
    calculator.AddPoint(SlidingPoint(2));
    At(2000);
    calculator.AddPoint(SlidingPoint(3));
    At(2000);
    calculator.AddPoint(SlidingPoint(4));
    // The points stand at 0, 1000, 2000 and 2000 ms, spanning 2.0 s, so a 2.0 s window is
    // available and 2.5 s is not; a single point never is, even for 0.
    EXPECT_TRUE(calculator.IsAverageAvailable(2.0));
    EXPECT_FALSE(calculator.IsAverageAvailable(2.5));
    // Measured from the newest time 2000, the point at 0 is older than 1.0 s and goes; the one at
    // 1000 is exactly 1.0 s old and stays.
    calculator.RemoveOutdated(1.0);
    EXPECT_EQ(calculator.GetCount(), 3);
    calculator.RemoveOutdated(0);
    // Entries as new as the newest stay.
    EXPECT_EQ(calculator.GetCount(), 2);
    EXPECT_DOUBLE_EQ(calculator.GetAveragePoint().GetX(SLIDING_P0), 3.5);

    CJXSlidingAverageCalculator distinct;
    for (int i = 0; i < 5; ++i) {
        At(i * 10);
        distinct.AddPoint(SlidingPoint(i));
    }
    // Times 10 ms apart leave only the newest point, x=4.
    distinct.RemoveOutdated(0);
    EXPECT_EQ(distinct.GetCount(), 1);
    EXPECT_DOUBLE_EQ(distinct.GetAveragePoint().GetX(SLIDING_P0), 4.0);

    calculator.ClearHistory();
    EXPECT_EQ(calculator.GetCount(), 0);
    // An empty history makes every average report -999.666.
    EXPECT_DOUBLE_EQ(calculator.GetAveragePoint().GetX(SLIDING_P0), -999.666);
    EXPECT_DOUBLE_EQ(calculator.GetAveragePoint().GetAngle(SLIDING_P1), -999.666);
    EXPECT_DOUBLE_EQ(calculator.GetAverageAngle(), -999.666);
}

// The window is measured on the monotonic clock: a run across midnight
// averages as any other, and so does a time of day set back meanwhile.
TEST_F(SlidingAverage, TheWindowIsMeasuredTheSameAcrossMidnight)
{
    // Threshold 10 keeps steps of 1 in x from restarting the history; RemoveOutdated(0.15) keeps
    // the point 100 ms back and drops the one 200 ms back. Means are of the last two x values,
    // e.g. step 3 gives (2+3)/2 = 2.5.
    CJXSlidingAverageCalculator calculator;
    const qint64 beforeMidnight = QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59, 900)).toMSecsSinceEpoch();
    clock.monotonic = 9000000;
    for (int step = 0; step <= 4; ++step) {
        clock.wall = beforeMidnight + 100 * step; // 23:59:59.900 ... 00:00:00.300
        clock.monotonic += 100;
        calculator.AddPoint(SlidingPoint(step), SLIDING_P0, 10.0);
        calculator.RemoveOutdated(0.15);
        // The newest two points are 100 ms apart: the window keeps both.
        EXPECT_EQ(calculator.GetCount(), step == 0 ? 1 : 2) << step;
        EXPECT_EQ(calculator.IsAverageAvailable(0.1), step > 0) << step;
        EXPECT_DOUBLE_EQ(calculator.GetAveragePoint().GetX(SLIDING_P0), step == 0 ? 0.0 : step - 0.5) << step;
    }
    // The clock of the day set back an hour changes nothing either.
    clock.wall -= 3600000;
    // The monotonic clock still moves forward, so point 5 is 100 ms after point 4 although the
    // wall time fell by 3600 s.
    clock.monotonic += 100;
    calculator.AddPoint(SlidingPoint(5), SLIDING_P0, 10.0);
    calculator.RemoveOutdated(0.15);
    EXPECT_EQ(calculator.GetCount(), 2);
    EXPECT_DOUBLE_EQ(calculator.GetAveragePoint().GetX(SLIDING_P0), 4.5);
}

TEST_F(SlidingAverage, AnglesAreAveragedModulo360)
{
    struct Case {
        std::vector<double> angles; // oldest first
        double mean;
    };
    // A plain mean of 359 and 1 would be 180; the modular mean is 0 in either order. Single angles
    // are reduced into [0, 360): 720.5 to 0.5, -90 to 270.
    const Case cases[] = {
        { { 123.0 }, 123.0 },
        { { 40.0, 40.0, 40.0 }, 40.0 },
        { { 359.0, 1.0 }, 0.0 },
        { { 1.0, 359.0 }, 0.0 },
        { { 350.0, 354.0 }, 352.0 },
        { { 10.0, 20.0, 30.0 }, 20.0 },
        { { 720.5 }, 0.5 },
        { { -90.0 }, 270.0 },
    };
    for (const Case& c : cases) {
        CJXSlidingAverageCalculator calculator;
        int t = 0;
        for (double angle : c.angles) {
            At(t += 10);
            calculator.AddPoint(SlidingPoint(0, 0, 0, 0, angle));
        }
        const double mean = calculator.GetAverageAngle();
        EXPECT_NEAR(mean, c.mean, 1e-9) << c.angles.size();
        EXPECT_GE(mean, 0.0);
        EXPECT_LT(mean, 360.0);
    }
    CJXSlidingAverageCalculator broken;
    At(0);
    // A NaN angle makes the angle average report the empty-history value.
    broken.AddPoint(SlidingPoint(0, 0, 0, 0, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_DOUBLE_EQ(broken.GetAverageAngle(), -999.666);
}

TEST(SensorCommon, NamesShownForPortsAndTypes)
{
    EXPECT_EQ(CJXSensorCommon::GetCommunicationPortName(nullptr, false), QString());
    EXPECT_EQ(CJXSensorCommon::GetDeviceTypeName(static_cast<const CMDDeviceDescription*>(nullptr)), QString());

    CMDDeviceDescription radio(CMDCommon::DEVICE_TYPE_BRIXEL);
    radio.StorePort(CJXPort::PORT_RADIO_FIRST);
    radio.StoreBluetoothName("RF 12 WID 7 BRIXEL brixel BRIXEL");
    // Upper-case RF and WID become BT and the upper-case device token becomes the type name
    // wherever each occurs; the lower-case token stays.
    EXPECT_EQ(CJXSensorCommon::GetCommunicationPortName(&radio, false), "BT 12 BT 7 LUMOVEX brixel LUMOVEX");
    EXPECT_EQ(CJXSensorCommon::GetDeviceTypeName(&radio), "LUMOVEX");
    radio.StoreBluetoothName("rf 1 wid 2");
    // Lower-case tokens are not replaced.
    EXPECT_EQ(CJXSensorCommon::GetCommunicationPortName(&radio, false), "rf 1 wid 2");

    CMDDeviceDescription gyrenta(CMDCommon::DEVICE_TYPE_GYRENTA);
    EXPECT_EQ(CJXSensorCommon::GetDeviceTypeName(&gyrenta), gyrenta.GetDeviceTypeName());

    // The sensor-type overload maps raw value 3 to the radio device's name and SENSOR_TYPE_VESK to
    // no name.
    EXPECT_EQ(CJXSensorCommon::GetDeviceTypeName(CJXKorvathenSensor::ESensorType(3)), "LUMOVEX");
    EXPECT_EQ(CJXSensorCommon::GetDeviceTypeName(CJXKorvathenSensor::SENSOR_TYPE_GYRENTA_VESK), "KW7");
    EXPECT_EQ(CJXSensorCommon::GetDeviceTypeName(CJXKorvathenSensor::SENSOR_TYPE_VESK), QString());
}

TEST(DORVCalibrationGuardian, OneInstanceWithTheFamilyTexts)
{
    CJXDORVCalibrationGuardian* guardian = CJXSingleton<CJXDORVCalibrationGuardian>::GetInstance();
    ASSERT_NE(guardian, nullptr);
    EXPECT_EQ(CJXSingleton<CJXDORVCalibrationGuardian>::GetInstance(), guardian);
    EXPECT_EQ(guardian->GetSensorCalibrationTextId(), 3564);
    EXPECT_EQ(guardian->GetLaserCalibrationTextId(), -1);
    {
        // A directly constructed guardian does not replace the singleton's instance.
        CJXDORVCalibrationGuardian second;
        EXPECT_EQ(CJXSingleton<CJXDORVCalibrationGuardian>::GetInstance(), guardian);
    }
    EXPECT_EQ(CJXSingleton<CJXDORVCalibrationGuardian>::GetInstance(), guardian);
    CJXSingleton<CJXDORVCalibrationGuardian>::DestroyInstance();
    EXPECT_FALSE(CJXSingleton<CJXDORVCalibrationGuardian>::CheckInstance());
    CJXDORVCalibrationGuardian* next = CJXSingleton<CJXDORVCalibrationGuardian>::GetInstance();
    ASSERT_NE(next, nullptr);
    // It is destroyed again so that later tests start without a guardian.
    CJXSingleton<CJXDORVCalibrationGuardian>::DestroyInstance();
}
