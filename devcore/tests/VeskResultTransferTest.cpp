/*
 * Tests how the Vesk and VeskGyr controllers copy decoded result and sweep telegrams into
 * measurement data. A scripted VeskSensor answers each telegram's request bytes, and the telegram
 * parses that answer. The controller's actual and average transfer methods then write into a data
 * object that SetUp preloads with values of an earlier answer. Each test checks which values are
 * written, which are removed and which are kept. Sweep points go after the points already stored,
 * starting at a base index. The VeskGyr test checks the values that family leaves out.
 */
#include "devcore/framework/CMDParameters.h"
#include "devcore/vesk/CMDVeskDeviceController.h"
#include "devcore/vesk/CMDVeskGyrDeviceController.h"
#include "devcore/vesk/CMDVeskGyrMeasurementData.h"
#include "devcore/vesk/CMDVeskMeasurementData.h"
#include "devproto/CMDBuffer.h"
#include "devproto/CMDVeskGyrTelegramResult0.h"
#include "devproto/CMDVeskGyrTelegramSweepResult.h"
#include "devproto/CMDVeskTelegramResult0.h"
#include "devproto/CMDVeskTelegramStatus.h"
#include "devproto/CMDVeskTelegramSweepResult.h"
#include "devproto/tests/VeskTestBuffers.h"
#include "tests/sim/vesk/VeskSensor.h"
#include "tests/sim/vesk/VeskWire.h"

#include <gtest/gtest.h>

#include <functional>

using namespace JXCommonValues;
using k4test::VeskSensor;

namespace {

// Result status: plane 1 off (code 0, invalid), plane 2 ok (code 2), result valid.
const quint32 VESKXFER_PLANE2_ONLY = 0x2u << 2;
// Both planes ok.
const quint32 VESKXFER_BOTH = 0x2u | (0x2u << 2);

// Builds the telegram's request, lets the sensor answer its bytes and parses the answer; a
// non-negative parse code counts as success.
template <class TTelegram> bool VeskXferParse(TTelegram& telegram, VeskSensor& sensor)
{
    const QByteArray answer = sensor.AnswerBytes(vesktest::Bytes(*telegram.CreateReqMDB()));
    return telegram.ParseAnsMDB(vesktest::Buffer(answer)) >= 0;
}

// Exposes the protected plane calculator so a test can set the two plane distances directly.
class VeskXferPeek : public CMDVeskDeviceController {
public:
    using CMDVeskDeviceController::m_PlaneCalculator;
};

// A value counts as present if it can be read as a double, an int, a status set or a string, so
// the check works whatever type the value was stored as; GetValue returns 0 on success.
bool VeskXferHas(const CMDDeviceMeasurementData& data, EMDValue id, int axis, int index = 0)
{
    double d = 0.0;
    int i = 0;
    CMDStatusSet s;
    QString t;
    return data.GetValue(d, id, axis, index) == 0 || data.GetValue(i, id, axis, index) == 0
        || data.GetValue(s, id, axis, index) == 0 || data.GetValue(t, id, axis, index) == 0;
}

// Returns the sentinel -1.0e9 when the value is missing, so an absent value fails any expected
// number instead of reading as 0.
double VeskXferDouble(const CMDDeviceMeasurementData& data, EMDValue id, int axis, int index = 0)
{
    double value = -1.0e9;
    data.GetValue(value, id, axis, index);
    return value;
}

// Same as the double reader, with the sentinel -12345 for a missing value.
int VeskXferInt(const CMDDeviceMeasurementData& data, EMDValue id, int axis, int index = 0)
{
    int value = -12345;
    data.GetValue(value, id, axis, index);
    return value;
}

} // namespace

class VeskResultTransferTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Both result and average carry the same mask and status, so every transfer finds its
        // block.
        sensor.resultMask = 0x5F;
        sensor.actual.resultStatus = VESKXFER_BOTH;
        sensor.average.resultStatus = VESKXFER_BOTH;
        // Coordinates are raw millionths: 1500000 reads back as 1.5 and 2000000 as 2.0.
        sensor.actual.x1 = 1500000;
        sensor.actual.y1 = -250000;
        sensor.actual.x2 = 2000000;
        sensor.actual.y2 = 125000;
        // Angles are in hundredths: 9000 gives 90.0 and laserAngleW 4500 gives 45.0.
        sensor.actual.angleW = 9000;
        // Laser power 7 reads back as 70.
        sensor.actual.laserPower1 = 7;
        sensor.actual.laserPower2 = 9;
        sensor.actual.laserAngleW = 4500;
        // The vibration values are in thousandths: 12345 gives 12.345 and -500 gives -0.5.
        sensor.actual.vibrationRms = 12345;
        sensor.actual.vibrationZeroPeak = -500;
        sensor.actual.vibrationStatus = 15;
        // 0x11 sets status bits 0 and 4, which the LED test checks.
        sensor.actual.ledStatus = 0x11;
        // Average copies actual, so each averaged value equals its actual one, for example both
        // velocities are 12.345.
        sensor.average = sensor.actual;
        // Values of an earlier answer that a new one may remove or keep.
        for (int axis : { 1, 2 }) {
            data.SetValue(0.5, MD_VALUE_POINT_X, axis, 0);
            data.SetValue(0.5, MD_VALUE_POINT_Y, axis, 0);
            data.SetValue(3, MD_VALUE_LASER_POWER, axis, 0);
        }
        data.SetValue(1.0, MD_VALUE_LASER_ANGLE, 1, 0);
        data.SetValue(1.0, MD_VALUE_AVERAGED_LASER_ANGLE, 1, 0);
        data.SetValue(77, MD_VALUE_DISTRUST_LASER_ANGLE, 1, 0);
        data.SetValue(77, MD_VALUE_AVERAGED_DISTRUST_LASER_ANGLE, 1, 0);
        data.SetValue(9.0, MD_VALUE_POINT_VELOCITY, 1, 0);
        data.SetValue(9.0, MD_VALUE_AVERAGED_POINT_VELOCITY, 1, 0);
        data.SetValue(CMDStatusSet(6) << 1, MD_VALUE_LED_STATUS, 1, 0);
        data.SetValue(CMDStatusSet(6) << 1, MD_VALUE_AVERAGED_LED_STATUS, 1, 0);
    }

    // The answer of the scripted sensor, decoded.
    bool Answer(CMDVeskTelegramResult0& telegram) { return VeskXferParse(telegram, sensor); }
    // Combines the telegram's system status with its current result status, as the actual
    // transfers expect.
    CMDVeskTelegramStatus Actual(const CMDVeskTelegramResult0& telegram)
    {
        return CMDVeskTelegramStatus(telegram.GetSystemStatus(), telegram.GetResultStatus());
    }
    // Same as Actual, but with the averaged result status.
    CMDVeskTelegramStatus Average(const CMDVeskTelegramResult0& telegram)
    {
        return CMDVeskTelegramStatus(telegram.GetSystemStatus(), telegram.GetAvgResultStatus());
    }
    // Runs every actual transfer onto the fixture's data in one fixed order.
    void AllActual(const CMDVeskTelegramResult0& t, const CMDParameters& parameters)
    {
        controller.SetActualCoordData(t, Actual(t), parameters, &data);
        controller.SetActualAccData(t, &data);
        controller.SetActualLaserData(t, &data);
        controller.SetActualAdaptData(t, Actual(t), &data);
        controller.SetActualVibData(t, &data);
        controller.SetActualLedData(t, &data);
    }
    // Runs every average transfer onto the fixture's data.
    void AllAverage(const CMDVeskTelegramResult0& t, const CMDParameters& parameters)
    {
        controller.SetAverageCoordData(t, Average(t), parameters, &data);
        controller.SetAverageLaserData(t, &data);
        controller.SetAverageAccData(t, &data);
        controller.SetAverageAdaptData(t, Average(t), &data);
        controller.SetAverageVibData(t, &data);
        controller.SetAverageLedData(t, &data);
    }

    VeskSensor sensor;
    // Wire and work buffers are shared by all telegrams of a test; each telegram takes its own id.
    CMDBuffer wire;
    CMDBuffer work;
    VeskXferPeek controller;
    // Preloaded in SetUp, so a test can tell a removed value from one that was left alone.
    CMDVeskMeasurementData data;
    CMDParameters parameters;
};

TEST_F(VeskResultTransferTest, NoDataOrNoBlockLeavesEverythingAlone)
{
    // A zero mask gives an answer with no result blocks, so no transfer has anything to write or
    // remove.
    sensor.resultMask = 0x00;
    sensor.actual.resultStatus = VESKXFER_PLANE2_ONLY;
    sensor.actual.laserAngleW = 0xFFFF;
    sensor.actual.distrustLaser = 0xFFFF;
    sensor.actual.vibrationStatus = 5;
    CMDVeskTelegramResult0 telegram(1, wire, work);
    ASSERT_TRUE(Answer(telegram));
    AllActual(telegram, parameters);
    AllAverage(telegram, parameters);
    EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_POINT_X, 1), 0.5);
    EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_LASER_ANGLE, 1), 1.0);
    EXPECT_EQ(VeskXferInt(data, MD_VALUE_DISTRUST_LASER_ANGLE, 1), 77);
    EXPECT_TRUE(VeskXferHas(data, MD_VALUE_POINT_VELOCITY, 1));
    EXPECT_TRUE(VeskXferHas(data, MD_VALUE_LED_STATUS, 1));

    // With every block but no data: nothing happens, nothing breaks.
    sensor.resultMask = 0x5F;
    // A second telegram id on the same buffers; every block is present this time.
    CMDVeskTelegramResult0 full(2, wire, work);
    ASSERT_TRUE(Answer(full));
    // A null data pointer must be tolerated by the transfer methods.
    controller.SetActualCoordData(full, Actual(full), parameters, nullptr);
    controller.SetAverageAdaptData(full, Average(full), nullptr);
    controller.SetActualVibData(full, nullptr);
}

TEST_F(VeskResultTransferTest, InvalidPlaneAndMissingValuesByFlavour)
{
    // Plane 1 is reported off, so its values are removed while plane 2 gets new ones.
    sensor.actual.resultStatus = VESKXFER_PLANE2_ONLY;
    sensor.average.resultStatus = VESKXFER_PLANE2_ONLY;
    // 0xFFFF marks a missing laser angle or distrust value; the actual transfer then removes the
    // stored one.
    sensor.actual.laserAngleW = 0xFFFF;
    sensor.average.laserAngleW = 0xFFFF;
    sensor.actual.distrustLaser = 0xFFFF;
    sensor.average.distrustLaser = 0xFFFF;
    sensor.actual.distrustW = 0xFFFF;
    // A vibration status that is not ready removes both velocity values.
    sensor.actual.vibrationStatus = 10; // running, not ready
    sensor.average.vibrationStatus = 10;
    // An LED status of 0 removes the stored LED status.
    sensor.actual.ledStatus = 0;
    sensor.average.ledStatus = 0;
    CMDVeskTelegramResult0 telegram(1, wire, work);
    ASSERT_TRUE(Answer(telegram));

    // afterActual is false where the transfer removes the preloaded value and true where a value
    // must exist.
    struct Case {
        EMDValue id;
        int axis;
        bool afterActual; // present after the actual members
    };
    const Case cases[] = {
        { MD_VALUE_POINT_X, 1, false },
        { MD_VALUE_POINT_Y, 1, false },
        { MD_VALUE_LASER_POWER, 1, false },
        { MD_VALUE_POINT_X, 2, true },
        { MD_VALUE_LASER_POWER, 2, true },
        { MD_VALUE_LASER_ANGLE, 1, false },
        { MD_VALUE_DISTRUST_LASER_ANGLE, 1, false },
        { MD_VALUE_POINT_VELOCITY, 1, false },
        { MD_VALUE_POINT_VELOCITY_ZERO_PEAK, 1, false },
        { MD_VALUE_LED_STATUS, 1, false },
        { MD_VALUE_POINT_MEASUREMENT_STATUS, 1, true },
        { MD_VALUE_LASER_POSITION_STATUS_PLANE, 1, true },
        { MD_VALUE_LASER_POSITION_STATUS_PLANE, 2, true },
        // The averaged values of the earlier answer stay.
        { MD_VALUE_AVERAGED_LASER_ANGLE, 1, true },
        { MD_VALUE_AVERAGED_DISTRUST_LASER_ANGLE, 1, true },
        { MD_VALUE_AVERAGED_POINT_VELOCITY, 1, true },
        { MD_VALUE_AVERAGED_LED_STATUS, 1, true },
    };
    AllActual(telegram, parameters);
    AllAverage(telegram, parameters);
    for (const Case& c : cases)
        EXPECT_EQ(VeskXferHas(data, c.id, c.axis), c.afterActual) << c.id << " axis " << c.axis;

    // x2 = 2000000 read as 2.0, in both the actual and the averaged data.
    EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_POINT_X, 2), 2.0);
    EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_AVERAGED_POINT_X, 2), 2.0);
    // Code 0 for plane 1 gives LASER_POSITION_OFF; code 2 for plane 2 gives LASER_POSITION_OK.
    EXPECT_EQ(VeskXferInt(data, MD_VALUE_LASER_POSITION_STATUS_PLANE, 1), int(CMDCommon::LASER_POSITION_OFF));
    EXPECT_EQ(VeskXferInt(data, MD_VALUE_LASER_POSITION_STATUS_PLANE, 2), int(CMDCommon::LASER_POSITION_OK));
    // A distrust angle of 0xFFFF is a value of its own.
    EXPECT_EQ(VeskXferInt(data, MD_VALUE_DISTRUST_ANGLE, 1), 65535);
    // The average transfer ignores the 0xFFFF and not-ready inputs here, so 1.0 and 9.0 from SetUp
    // stay.
    EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_AVERAGED_LASER_ANGLE, 1), 1.0);
    EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_AVERAGED_POINT_VELOCITY, 1), 9.0);
}

TEST_F(VeskResultTransferTest, ReadyVibrationAndLedAreWritten)
{
    CMDVeskTelegramResult0 telegram(1, wire, work);
    ASSERT_TRUE(Answer(telegram));
    AllActual(telegram, parameters);
    AllAverage(telegram, parameters);
    // 12345 and -500 raw become 12.345 and -0.5 because vibrationStatus 15 is accepted here.
    EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_POINT_VELOCITY, 1), 12.345);
    EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_POINT_VELOCITY_ZERO_PEAK, 1), -0.5);
    EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_AVERAGED_POINT_VELOCITY, 1), 12.345);
    CMDStatusSet led;
    // GetValue returns 0 when the status set is present.
    ASSERT_EQ(data.GetValue(led, MD_VALUE_LED_STATUS, 1, 0), 0);
    EXPECT_TRUE(led.IsSet(0));
    EXPECT_TRUE(led.IsSet(4));
    EXPECT_FALSE(led.IsSet(1));
    EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_LASER_ANGLE, 1), 45.0);
    EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_ANGLE, 1), 90.0);
    EXPECT_EQ(VeskXferInt(data, MD_VALUE_LASER_POWER, 1), 70);
    EXPECT_EQ(VeskXferInt(data, MD_VALUE_LASER_POSITION_STATUS, 1), int(CMDCommon::LASER_POSITION_OK));
}

TEST_F(VeskResultTransferTest, VirtualPlaneStep)
{
    // Requests virtual plane 1 at 50 mm; the result goes on axis 3.
    parameters.SetDouble(MD_VALUE_VIRTUAL_PLANE_1_DISTANCE, 50.0);
    CMDVeskTelegramResult0 telegram(1, wire, work);
    ASSERT_TRUE(Answer(telegram));

    // Without plane distances the calculator fails: nothing on axis 3.
    controller.SetActualCoordData(telegram, Actual(telegram), parameters, &data);
    EXPECT_FALSE(VeskXferHas(data, MD_VALUE_POINT_X, 3));
    EXPECT_FALSE(VeskXferHas(data, MD_VALUE_LASER_POSITION_STATUS_PLANE, 3));
    // When the calculator fails, the requested distance is not echoed into the data either.
    EXPECT_FALSE(VeskXferHas(data, MD_VALUE_VIRTUAL_PLANE_1_DISTANCE, 1));

    // Planes at 0 and 25 mm: x 1.5 -> 2.0 continues to 2.5 at 50 mm.
    controller.m_PlaneCalculator.SetPlane1Distance(0.0);
    // The virtual plane is extrapolated linearly through both planes: x has a slope of
    // (2.0-1.5)/25 = 0.02 per mm, so 1.5 + 0.02·50 = 2.5.
    controller.m_PlaneCalculator.SetPlane2Distance(25.0);
    controller.SetActualCoordData(telegram, Actual(telegram), parameters, &data);
    EXPECT_NEAR(VeskXferDouble(data, MD_VALUE_POINT_X, 3), 2.5, 1e-9);
    // y goes from -0.25 to 0.125 over 25 mm, a slope of 0.015 per mm, so -0.25 + 0.75 = 0.5.
    EXPECT_NEAR(VeskXferDouble(data, MD_VALUE_POINT_Y, 3), 0.5, 1e-9);
    EXPECT_TRUE(VeskXferHas(data, MD_VALUE_LASER_POSITION_STATUS_PLANE, 3));
    // The requested distance is echoed on axis 1.
    EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_VIRTUAL_PLANE_1_DISTANCE, 1), 50.0);
    controller.SetAverageCoordData(telegram, Average(telegram), parameters, &data);
    // The average transfer uses the same calculator; the average equals the actual, so it gives
    // 2.5 too.
    EXPECT_NEAR(VeskXferDouble(data, MD_VALUE_AVERAGED_POINT_X, 3), 2.5, 1e-9);

    // Far off the detector: position 1, no new coordinates (the old stay).
    sensor.actual.x2 = 90000000;
    // Fresh data, so a missing coordinate cannot be hidden by an earlier one.
    CMDVeskMeasurementData fresh;
    CMDVeskTelegramResult0 off(2, wire, work);
    ASSERT_TRUE(Answer(off));
    controller.SetActualCoordData(off, Actual(off), parameters, &fresh);
    EXPECT_EQ(
        VeskXferInt(fresh, MD_VALUE_LASER_POSITION_STATUS_PLANE, 3), int(CMDCommon::LASER_POSITION_OFF));
    EXPECT_FALSE(VeskXferHas(fresh, MD_VALUE_POINT_X, 3));
    // The distance is written even when the coordinates are not.
    EXPECT_DOUBLE_EQ(VeskXferDouble(fresh, MD_VALUE_VIRTUAL_PLANE_1_DISTANCE, 1), 50.0);
}

TEST_F(VeskResultTransferTest, SweepPointsFollowTheStoredOnes)
{
    // Ten stored points at indices 0–9; the new points must follow them.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(data.SetValue(double(i), MD_VALUE_SWEEP_ANGLE, 1, i), 0) << i;
    sensor.sweepMask = 0x0F;
    for (int i = 0; i < 3; ++i) {
        VeskSensor::Reading point = sensor.actual;
        // angleW 1000, 2000 and 3000 read as 10.0, 20.0 and 30.0 degrees.
        point.angleW = quint16(1000 * (i + 1));
        point.distrustLaser = 0xFFFF;
        // A duration of 250 reads back as 0.25.
        point.duration = 250;
        sensor.sweepPoints << point;
    }
    CMDVeskTelegramSweepResult telegram(1, wire, work);
    ASSERT_TRUE(VeskXferParse(telegram, sensor));
    ASSERT_EQ(telegram.GetSweepPartsNumber(), 3);
    // The base is the number of points already stored, 10, so sweep part i lands at index 10 + i.
    const int base = data.GetValueCount(MD_VALUE_SWEEP_ANGLE, 1);
    for (int i = 0; i < telegram.GetSweepPartsNumber(); ++i) {
        const CMDVeskTelegramStatus status(telegram.GetSystemStatus(), telegram.GetSweepResultStatus(i));
        controller.SetSweepCoordData(telegram, status, parameters, i, base, &data);
        controller.SetSweepAccData(telegram, i, base, &data);
        controller.SetSweepLaserData(telegram, i, base, &data);
        controller.SetSweepAdaptData(telegram, i, base, &data);
    }
    // 10 old points plus 3 new ones.
    EXPECT_EQ(data.GetValueCount(MD_VALUE_SWEEP_ANGLE, 1), 13);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_SWEEP_ANGLE, 1, 10 + i), 10.0 * (i + 1));
        EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_SWEEP_MEAS_DURATION, 1, 10 + i), 0.25);
        // A 0xFFFF distrust laser value writes no sweep distrust value.
        EXPECT_FALSE(VeskXferHas(data, MD_VALUE_SWEEP_DISTRUST_LASER_ANGLE, 1, 10 + i));
    }
    // The last old point keeps its value.
    EXPECT_DOUBLE_EQ(VeskXferDouble(data, MD_VALUE_SWEEP_ANGLE, 1, 9), 9.0);
}

TEST(VeskGyrResultTransfer, GyrLeavesOutWhatItDoesNotDeliver)
{
    VeskSensor sensor;
    sensor.deviceClass = k4test::VeskWire::CLASS_VESKGYR;
    sensor.zeroRunEscaping = true;
    sensor.resultMask = 0x0F;
    sensor.sweepMask = 0x0F;
    sensor.actual.resultStatus = VESKXFER_BOTH;
    sensor.actual.distrustLaser = 12;
    sensor.actual.accelerationZ = 300;
    sensor.average = sensor.actual;
    CMDBuffer wire;
    CMDBuffer work;
    CMDVeskGyrDeviceController controller;
    CMDVeskGyrMeasurementData data;
    // Preloaded, so the sweep transfer's removal of it can be seen.
    data.SetValue(5, MD_VALUE_DISTRUST_LASER_ANGLE, 1, 0);

    // The sweep answer's current quality data never carry the laser angle.
    CMDVeskGyrTelegramSweepResult sweep(1, wire, work);
    ASSERT_TRUE(VeskXferParse(sweep, sensor));
    // The sweep answer's current quality data remove the laser distrust value and write the
    // distrust angle.
    controller.SetSweepActualAdaptData(sweep, &data);
    EXPECT_FALSE(VeskXferHas(data, MD_VALUE_DISTRUST_LASER_ANGLE, 1));
    EXPECT_TRUE(VeskXferHas(data, MD_VALUE_DISTRUST_ANGLE, 1));

    CMDVeskGyrTelegramResult0 result(2, wire, work);
    ASSERT_TRUE(VeskXferParse(result, sensor));
    const CMDVeskTelegramStatus status(result.GetSystemStatus(), result.GetResultStatus());
    // The VeskGyr coordinate transfer takes no parameters.
    controller.SetActualCoordData(result, status, &data);
    controller.SetActualAccData(result, &data);
    controller.SetActualAdaptData(result, status, &data);
    controller.SetAverageAdaptData(result, status, &data);
    // The result telegram writes the laser distrust value back: 12.
    EXPECT_EQ(VeskXferInt(data, MD_VALUE_DISTRUST_LASER_ANGLE, 1), 12);
    // The VeskGyr average quality transfer writes no averaged laser distrust value.
    EXPECT_FALSE(VeskXferHas(data, MD_VALUE_AVERAGED_DISTRUST_LASER_ANGLE, 1));
    // accelerationZ = 300 is set, yet the VeskGyr controller writes no Z acceleration; X is
    // written.
    EXPECT_FALSE(VeskXferHas(data, MD_VALUE_ACCELERATION_Z, 1));
    EXPECT_TRUE(VeskXferHas(data, MD_VALUE_ACCELERATION_X, 1));
    EXPECT_TRUE(VeskXferHas(data, MD_VALUE_POINT_X, 2));
}
