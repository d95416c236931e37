/*
 * Tests all twenty VeskGyr request classes against the VeskSensor simulator set to the VeskGyr
 * device class with zero-run escaping. A table pairs each class's factory with the telegram id it
 * must send and the class name it must report. The fixture's Exchange frames a request, lets the
 * simulator answer it and parses that answer. The tests check framing, device-class checks, which
 * result and sweep values the VeskGyr form lacks (read back as NaN, 0 or 0xFFFF), extended
 * detector areas, and a simulated turning shaft. That shaft drives results, averages and logged
 * sweep points from a virtual clock.
 */
#include "devproto/CMDBuffer.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskGyrTelegramCrc.h"
#include "devproto/CMDVeskGyrTelegramDevInfo.h"
#include "devproto/CMDVeskGyrTelegramDevInfoBoot.h"
#include "devproto/CMDVeskGyrTelegramEndFwUpdate.h"
#include "devproto/CMDVeskGyrTelegramEraseFlash.h"
#include "devproto/CMDVeskGyrTelegramGetAreas.h"
#include "devproto/CMDVeskGyrTelegramGetDetectorAreasEx.h"
#include "devproto/CMDVeskGyrTelegramGetUpdInfo.h"
#include "devproto/CMDVeskGyrTelegramLaserInfo.h"
#include "devproto/CMDVeskGyrTelegramReset.h"
#include "devproto/CMDVeskGyrTelegramResetPowerStatus.h"
#include "devproto/CMDVeskGyrTelegramResult0.h"
#include "devproto/CMDVeskGyrTelegramSetAreas.h"
#include "devproto/CMDVeskGyrTelegramSetDetectorAreasEx.h"
#include "devproto/CMDVeskGyrTelegramSetMeasMode0.h"
#include "devproto/CMDVeskGyrTelegramStartFwUpdate.h"
#include "devproto/CMDVeskGyrTelegramStartSweep.h"
#include "devproto/CMDVeskGyrTelegramStopSweep.h"
#include "devproto/CMDVeskGyrTelegramSweepResult.h"
#include "devproto/CMDVeskGyrTelegramWriteFlash.h"
#include "devproto/CMDVeskTelegramResult0.h"
#include "devproto/CMDVeskTelegramSweepResult.h"
#include "devproto/tests/VeskTestBuffers.h"
#include "tests/sim/vesk/VeskSensor.h"
#include "tests/sim/vesk/VeskWire.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

using k4test::VeskSensor;
using k4test::VeskWire;

namespace {

using VeskGyrMaker = std::function<CMDVeskTelegram*(unsigned char, CMDBuffer&, CMDBuffer&)>;

// Returns a factory behind one common signature, so request classes with different types can share
// one table. The caller owns the returned telegram; the tests wrap it in unique_ptr.
template <class T> VeskGyrMaker VeskGyrMake()
{
    return [](unsigned char tcn, CMDBuffer& wire, CMDBuffer& work) { return new T(tcn, wire, work); };
}

// Every VeskGyr request with the id it sends and the name it gives itself.
const struct {
    // Builds the request with a given TCN on the shared wire and work buffers.
    VeskGyrMaker make;
    quint16 id;
    const char* name;
} kVeskGyrRequests[] = {
    { VeskGyrMake<CMDVeskGyrTelegramDevInfo>(), 0x0300, "CMDVeskGyrTelegramDevInfo" },
    { VeskGyrMake<CMDVeskGyrTelegramDevInfoBoot>(), 0x0205, "CMDVeskGyrTelegramDevInfoBoot" },
    { VeskGyrMake<CMDVeskGyrTelegramSetMeasMode0>(), 0x0302, "CMDVeskGyrTelegramSetMeasMode0" },
    { VeskGyrMake<CMDVeskGyrTelegramResult0>(), 0x0303, "CMDVeskGyrTelegramResult0" },
    { VeskGyrMake<CMDVeskGyrTelegramResetPowerStatus>(), 0x0307, "CMDVeskGyrTelegramResetPowerStatus" },
    { VeskGyrMake<CMDVeskGyrTelegramStartSweep>(), 0x030F, "CMDVeskGyrTelegramStartSweep" },
    { VeskGyrMake<CMDVeskGyrTelegramStopSweep>(), 0x0310, "CMDVeskGyrTelegramStopSweep" },
    { VeskGyrMake<CMDVeskGyrTelegramSweepResult>(), 0x0311, "CMDVeskGyrTelegramSweepResult" },
    { VeskGyrMake<CMDVeskGyrTelegramStartFwUpdate>(), 0x020B, "CMDVeskGyrTelegramStartFwUpdate" },
    { VeskGyrMake<CMDVeskGyrTelegramEraseFlash>(), 0x0200, "CMDVeskGyrTelegramEraseFlash" },
    { VeskGyrMake<CMDVeskGyrTelegramWriteFlash>(), 0x0201, "CMDVeskGyrTelegramWriteFlash" },
    { VeskGyrMake<CMDVeskGyrTelegramEndFwUpdate>(), 0x020C, "CMDVeskGyrTelegramEndFwUpdate" },
    { VeskGyrMake<CMDVeskGyrTelegramGetUpdInfo>(), 0x020D, "CMDVeskGyrTelegramGetUpdInfo" },
    { VeskGyrMake<CMDVeskGyrTelegramCrc>(), 0x0209, "CMDVeskGyrTelegramCrc" },
    { VeskGyrMake<CMDVeskGyrTelegramLaserInfo>(), 0x0319, "CMDVeskGyrTelegramLaserInfo" },
    { VeskGyrMake<CMDVeskGyrTelegramGetAreas>(), 0x0305, "CMDVeskGyrTelegramGetAreas" },
    { VeskGyrMake<CMDVeskGyrTelegramSetAreas>(), 0x0313, "CMDVeskGyrTelegramSetAreas" },
    { VeskGyrMake<CMDVeskGyrTelegramGetDetectorAreasEx>(), 0x031F, "CMDVeskGyrTelegramGetDetectorAreasEx" },
    { VeskGyrMake<CMDVeskGyrTelegramSetDetectorAreasEx>(), 0x031E, "CMDVeskGyrTelegramSetDetectorAreasEx" },
    { VeskGyrMake<CMDVeskGyrTelegramReset>(), 0x0202, "CMDVeskGyrTelegramReset" },
};

class VeskGyrRequestsTest : public testing::Test {
protected:
    // The simulator answers in the VeskGyr class and escapes zero runs. VeskGyr telegrams expect
    // both, and the tests that need the plain form switch them on a copy.
    VeskGyrRequestsTest()
    {
        sensor.deviceClass = VeskWire::CLASS_VESKGYR;
        sensor.zeroRunEscaping = true;
    }
    // Creates the request, hands its bytes to the simulator, and parses the simulator's answer.
    // Returns the ParseAnsMDB status, where a negative value means refusal.
    int Exchange(CMDVeskTelegram& telegram)
    {
        return telegram.ParseAnsMDB(
            vesktest::Buffer(sensor.AnswerBytes(vesktest::Bytes(*telegram.CreateReqMDB()))));
    }

    VeskSensor sensor;
    // All telegrams in a test share these two buffers, so each new telegram reuses what the
    // previous one left in them.
    CMDBuffer wire;
    CMDBuffer work;
};

} // namespace

TEST_F(VeskGyrRequestsTest, EveryRequestSpeaksTheRotatingShaftForm)
{
    // Guards the table size, so adding a request class without a table row, or the reverse, fails
    // here.
    EXPECT_EQ(std::size(kVeskGyrRequests), 20u);
    // The TCN rises by one per request, so the simulator's last logged TCN shows that the right
    // request arrived.
    unsigned char tcn = 1;
    for (const auto& c : kVeskGyrRequests) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CMDVeskTelegram> telegram(c.make(tcn, wire, work));
        EXPECT_EQ(telegram->GetClassName(), c.name);
        const QByteArray frame = vesktest::Bytes(*telegram->CreateReqMDB());
        // A request's header always holds a zero run (the reserved bytes).
        EXPECT_TRUE(frame.contains(QByteArray("\x00\x00\x12\x40", 4)));
        const QByteArray answer = sensor.AnswerBytes(frame);
        ASSERT_FALSE(sensor.requests.isEmpty());
        EXPECT_EQ(sensor.requests.last().deviceClass, VeskWire::CLASS_VESKGYR);
        EXPECT_EQ(sensor.requests.last().telegramId, c.id);
        EXPECT_EQ(sensor.requests.last().tcn, tcn);
        // Any non-negative status means the simulator's answer was accepted.
        EXPECT_GE(telegram->ParseAnsMDB(vesktest::Buffer(answer)), 0);

        // A Vesk sensor's answer is never taken for a VeskGyr one.
        VeskSensor vesk;
        vesk.deviceClass = VeskWire::CLASS_VESKGYR; // accepts the request ...
        vesk.wrongDeviceClass = true; // ... and answers in another class
        std::unique_ptr<CMDVeskTelegram> again(c.make(tcn, wire, work));
        // -4 is the status the Vesk tests also get for a wrong TCN or a wrong device class.
        EXPECT_EQ(
            again->ParseAnsMDB(vesktest::Buffer(vesk.AnswerBytes(vesktest::Bytes(*again->CreateReqMDB())))),
            -4);
        ++tcn;
    }
    // After all twenty requests, the simulator neither rejected a request nor saw one without
    // escaped zero runs.
    EXPECT_EQ(sensor.rejectedRequests, 0);
    EXPECT_EQ(sensor.unescapedRequests, 0);
    VeskWire::Header plain;
    plain.deviceClass = VeskWire::CLASS_VESKGYR;
    plain.telegramId = 0x0300;
    // A frame built from a bare header raises the unescaped counter to 1, showing that the counter
    // does catch a frame without escaping.
    sensor.AnswerBytes(VeskWire::Telegram(plain));
    EXPECT_EQ(sensor.unescapedRequests, 1);

    CMDVeskGyrTelegramDevInfo info(5, wire, work);
    // The same 18 bytes the device-information test expects, written here as hex.
    EXPECT_EQ(vesktest::Bytes(*info.CreateReqMDB()),
        QByteArray::fromHex("10 00 00 12 40 00 15 48 00 03 05 00 00 12 40 73 D8 14"));
}

TEST_F(VeskGyrRequestsTest, ResultsReportWhatTheseSensorsHave)
{
    // The mask selects which value groups the simulator puts into the result answer. Below, the
    // same reading is also answered in the plain Vesk form for comparison.
    sensor.resultMask = 0x5F;
    VeskSensor::Reading& r = sensor.actual;
    r.x1 = 1500000;
    r.x2 = -250000;
    r.angleW = 4500;
    r.angleV = 9000;
    r.laserAngleW = 1234;
    r.accelerationZ = 981;
    r.vibrationRms = 2500;
    r.vibrationStatus = 10;
    r.ledStatus = 0x30;
    r.distrustLaser = 5;
    sensor.average = r;
    CMDVeskGyrTelegramResult0 gyr(5, wire, work);
    ASSERT_GE(Exchange(gyr), 0);

    // The copy keeps the same readings but answers in the Vesk class without escaping, so the
    // plain Result0 telegram decodes the same raw values.
    VeskSensor vesk = sensor;
    vesk.deviceClass = VeskWire::CLASS_VESK;
    vesk.zeroRunEscaping = false;
    CMDVeskTelegramResult0 plain(5, wire, work);
    ASSERT_GE(
        plain.ParseAnsMDB(vesktest::Buffer(vesk.AnswerBytes(vesktest::Bytes(*plain.CreateReqMDB())))), 0);

    EXPECT_DOUBLE_EQ(gyr.GetCoordinateX1(), plain.GetCoordinateX1());
    // A raw value of -250000 reads as -0.25, so coordinates are divided by 1000000.
    EXPECT_DOUBLE_EQ(gyr.GetCoordinateX2(), -0.25);
    EXPECT_DOUBLE_EQ(gyr.GetAngleW(), plain.GetAngleW());
    // 1234 reads as 12.34 degrees, so angles are divided by 100.
    EXPECT_DOUBLE_EQ(gyr.GetAngleLaser(), 12.34);
    EXPECT_EQ(gyr.GetDistrustLaserAngle(), 5);
    // A vibration status of 10 is binary 1010, so bit 3 is set.
    EXPECT_TRUE(gyr.GetVibStatus().IsSet(3));
    EXPECT_DOUBLE_EQ(plain.GetAngleV(), 90.0);
    // The simulator set angle V to 9000, and the plain form reads it as 90. The VeskGyr form reads
    // NaN for this value, for Z acceleration, for vibration, and for their averages.
    for (double absent : { gyr.GetAngleV(), gyr.GetZDirAcceleration(), gyr.GetVibRMSVelocity(),
             gyr.GetVibZeroPeak(), gyr.GetAvgAngleV(), gyr.GetAvgZDirAcceleration(),
             gyr.GetAvgVibRMSVelocity(), gyr.GetAvgVibZeroPeak() })
        EXPECT_TRUE(CMDCommon::IsNan(absent));
    EXPECT_EQ(plain.GetLedPositionStatus(), 0x30);
    // The VeskGyr form reads 0 for the LED status, where the plain form gives 0x30.
    EXPECT_EQ(gyr.GetLedPositionStatus(), 0);
    EXPECT_EQ(gyr.GetAvgLedPositionStatus(), 0);

    int count = 0;
    // Counts the supported value ids among the first 198: 47 for VeskGyr results and 25 for
    // VeskGyr sweeps, with angle V and the sweep distrust value among those left out.
    for (int v = 0; v < 198; ++v)
        count
            += CMDVeskGyrTelegramResult0::GetSupportedValuesSet().IsSet(JXCommonValues::EMDValue(v)) ? 1 : 0;
    EXPECT_EQ(count, 47);
    EXPECT_FALSE(CMDVeskGyrTelegramResult0::GetSupportedValuesSet().IsSet(JXCommonValues::MD_VALUE_ANGLE_V));
    count = 0;
    for (int v = 0; v < 198; ++v)
        count += CMDVeskGyrTelegramSweepResult::GetSupportedValuesSet().IsSet(JXCommonValues::EMDValue(v))
            ? 1
            : 0;
    EXPECT_EQ(count, 25);
    EXPECT_FALSE(CMDVeskGyrTelegramSweepResult::GetSupportedValuesSet().IsSet(
        JXCommonValues::MD_VALUE_SWEEP_DISTRUST_LASER_ANGLE));
}

TEST_F(VeskGyrRequestsTest, SweepsAndAreasWithoutTheMissingValues)
{
    sensor.sweepMask = 0x0F;
    VeskSensor::Reading point;
    point.angleV = 100;
    point.laserAngleW = 200;
    point.distrustLaser = 3;
    point.x1 = 2000;
    // Two identical points, so index 1 must decode the same as index 0.
    sensor.sweepPoints = { point, point };
    CMDVeskGyrTelegramSweepResult sweep(5, wire, work);
    ASSERT_GE(Exchange(sweep), 0);
    EXPECT_EQ(sweep.GetSweepPartsNumber(), 2);
    // x1 of 2000 reads as 0.002.
    EXPECT_DOUBLE_EQ(sweep.GetSweepCoordinateX1(1), 0.002);
    EXPECT_TRUE(CMDCommon::IsNan(sweep.GetSweepAngleV(0)));
    EXPECT_TRUE(CMDCommon::IsNan(sweep.GetSweepAngleLaser(0)));
    // Values the VeskGyr sweep lacks read NaN, or 0xFFFF for the distrust value. The distrust
    // value also reads 0xFFFF for index -1 and for the actual value.
    EXPECT_EQ(sweep.GetSweepDistrustLaserAngle(0), 0xFFFF);
    EXPECT_EQ(sweep.GetSweepDistrustLaserAngle(-1), 0xFFFF);
    EXPECT_EQ(sweep.GetActualDistrustLaserAngle(), 0xFFFF);

    CMDVeskGyrTelegramStartSweep start(5, wire, work);
    start.SetNewSweepPointAngleV(1.0);
    start.SetNewSweepPointAngle(1.0);
    // Setting angle V changes nothing: criteria bytes 10 and 11 stay 0xFF. A point angle of 1.0 is
    // written as 100 at byte 8.
    EXPECT_EQ(start.GetCriteria()[10], 0xFF);
    EXPECT_EQ(start.GetCriteria()[11], 0xFF);
    EXPECT_EQ(start.GetCriteria()[8], 100);

    sensor.extendedAreas
        = QByteArray(8, '\x01') + QByteArray(40, '\0') + QByteArray(25, '\x20') + QByteArray(3, '\0');
    CMDVeskGyrTelegramGetDetectorAreasEx get(5, wire, work);
    ASSERT_GE(Exchange(get), 0);
    // The first four 0x01 bytes are read as one 32-bit value divided by 1000000.
    EXPECT_DOUBLE_EQ(get.GetXCenterArea(CMDCommon::AXIS_PLANE_1), 0x01010101 / 1000000.0);
    // The action getters return 0 even though the action bytes hold 0x20.
    EXPECT_EQ(get.GetCenteredAction(), 0);
    EXPECT_EQ(get.GetXPosOkAction(CMDCommon::AXIS_PLANE_1), 0);
    EXPECT_EQ(get.GetLowerRightAngleEndAction(), 0);

    CMDVeskGyrTelegramSetDetectorAreasEx set(5, wire, work);
    // Setting every LED action and one angle action still sends zeros in bytes 48 to 72 and 0xFF
    // in the last three. An X center of 1.0 goes out as 1000000 in the first four bytes.
    set.SetAllLedAction(CMDCommon::AREA_SETTING_1);
    set.SetUpperLeftAngleOkAction(0x55);
    set.SetXCenterArea(1.0, CMDCommon::AXIS_PLANE_1);
    ASSERT_GE(Exchange(set), 0);
    EXPECT_EQ(sensor.extendedAreas.mid(48, 25), QByteArray(25, '\0'));
    EXPECT_EQ(sensor.extendedAreas.mid(73), QByteArray(3, '\xFF'));
    EXPECT_EQ(sensor.extendedAreas.left(4), VeskWire::U32(1000000));

    CMDVeskGyrTelegramSetAreas areas(5, wire, work);
    const QByteArray frame = vesktest::Bytes(*areas.CreateReqMDB());
    // The SetAreas frame also carries the zero run, and the telegram reports id 0x0313.
    EXPECT_TRUE(frame.contains(QByteArray("\x00\x00\x12\x40", 4)));
    EXPECT_EQ(areas.GetTelegramID(), 0x0313);
}

TEST_F(VeskGyrRequestsTest, TurningShaftDrivesResultsAveragesAndLoggedSweepPoints)
{
    VeskSensor::TurningShaft shaft;
    // Simulator units are millionths, so the circles have centres (0.1, -0.2) and (-0.05, 0.03)
    // and radii 0.4 and 0.8. The shaft turns 10 degrees a second from 350 degrees, is sampled each
    // second and is averaged over two seconds.
    shaft.offsetX1 = 100000;
    shaft.offsetY1 = -200000;
    shaft.radius1 = 400000;
    shaft.offsetX2 = -50000;
    shaft.offsetY2 = 30000;
    shaft.radius2 = 800000;
    shaft.startAngle = 350.0;
    shaft.degreesPerSecond = 10.0;
    shaft.sampleMs = 1000;
    shaft.averagingMs = 2000;
    sensor.StartTurning(shaft);
    sensor.resultMask = 0x01;

    // Two seconds on: 10 degrees; the average over the last two seconds
    // lies at 0 degrees, inside the circle.
    sensor.AdvanceTurningClock(2000);
    // 350 + 2 × 10 = 370, which wraps to 10 degrees.
    EXPECT_NEAR(sensor.ShaftAngle(), 10.0, 1e-9);
    CMDVeskGyrTelegramResult0 result(3, wire, work);
    ASSERT_GE(Exchange(result), 0);
    const double r10 = 10.0 * M_PI / 180.0;
    // Each coordinate is the circle's centre plus its radius times the cosine (for X) or sine (for
    // Y) of the shaft angle.
    EXPECT_NEAR(result.GetCoordinateX1(), 0.1 + 0.4 * std::cos(r10), 1e-6);
    EXPECT_NEAR(result.GetCoordinateY1(), -0.2 + 0.4 * std::sin(r10), 1e-6);
    EXPECT_NEAR(result.GetCoordinateX2(), -0.05 + 0.8 * std::cos(r10), 1e-6);
    EXPECT_NEAR(result.GetCoordinateY2(), 0.03 + 0.8 * std::sin(r10), 1e-6);
    // A tolerance of 0.006 is below the 0.01-degree resolution of the angle.
    EXPECT_NEAR(result.GetAngleW(), 10.0, 0.006);
    // Both planes' codes say "in the good area".
    EXPECT_EQ(result.GetResultStatus() & 0xF, 0x0Au);
    EXPECT_EQ(result.GetAvgResultStatus() & 0xF, 0x0Au);
    // The averaged samples lie symmetrically around 0 degrees, so the average angle is 0 and the
    // sine terms cancel, leaving Y1 at -0.2. The average of the cosine stays just under 1, which
    // puts X1 just below 0.5.
    EXPECT_NEAR(result.GetAvgAngleW(), 0.0, 0.006);
    EXPECT_NEAR(result.GetAvgCoordinateY1(), -0.2, 1e-6);
    EXPECT_GT(result.GetAvgCoordinateX1(), 0.1 + 0.39);
    EXPECT_LT(result.GetAvgCoordinateX1(), 0.1 + 0.4);

    // Nothing is logged before the start; then one point at the start and
    // one a second: 10, 20, 30 and 40 degrees.
    sensor.sweepMask = 0x01;
    EXPECT_TRUE(sensor.sweepPoints.isEmpty());
    CMDVeskGyrTelegramStartSweep start(4, wire, work);
    ASSERT_GE(Exchange(start), 0);
    EXPECT_TRUE(sensor.sweepLogging);
    // Two 1500 ms steps cross three one-second sample marks, so three points follow the one logged
    // at the start.
    sensor.AdvanceTurningClock(1500);
    sensor.AdvanceTurningClock(1500);
    CMDVeskGyrTelegramSweepResult sweep(5, wire, work);
    ASSERT_GE(Exchange(sweep), 0);
    ASSERT_EQ(sweep.GetSweepPartsNumber(), 4);
    for (int i = 0; i < 4; ++i) {
        const double angle = 10.0 + 10.0 * i;
        const double r = angle * M_PI / 180.0;
        EXPECT_NEAR(sweep.GetSweepAngleW(i), angle, 0.006) << i;
        EXPECT_NEAR(sweep.GetSweepCoordinateX1(i), 0.1 + 0.4 * std::cos(r), 1e-6) << i;
        EXPECT_NEAR(sweep.GetSweepCoordinateY2(i), 0.03 + 0.8 * std::sin(r), 1e-6) << i;
    }
    // Three seconds after the start at 10 degrees, the shaft stands at 40.
    EXPECT_NEAR(sweep.GetActualAngleW(), 40.0, 0.006);

    // After the stop the shaft turns on and nothing more is logged.
    CMDVeskGyrTelegramStopSweep stop(6, wire, work);
    ASSERT_GE(Exchange(stop), 0);
    EXPECT_FALSE(sensor.sweepLogging);
    sensor.AdvanceTurningClock(5000);
    EXPECT_TRUE(sensor.sweepPoints.isEmpty());

    QList<quint16> ids;
    // Only the four exchanged telegrams are logged, in order. Advancing the clock sends no
    // request.
    for (const VeskSensor::Request& request : sensor.requests)
        ids << request.telegramId;
    EXPECT_EQ(ids, (QList<quint16> { 0x0303, 0x030F, 0x0311, 0x0310 }));
}
