/*
 * Tests the plain Vesk request telegrams against raw bytes and the VeskSensor simulator. Helpers
 * unframe a request to its raw bytes, read little-endian 16- and 32-bit fields at raw offsets, and
 * frame an answer with a chosen id. The fixture's Exchange runs a request through the simulator,
 * while Parse creates the request and then parses a hand-built answer. The tests cover status-word
 * decoding, result lengths per mask, value conversions, the measurement-mode layout, device
 * information, sweep criteria, multi-part sweep results, and the negative statuses returned for
 * damaged answers.
 */
#include "devproto/CMDBuffer.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegramDevInfo.h"
#include "devproto/CMDVeskTelegramDevInfoBoot.h"
#include "devproto/CMDVeskTelegramLedStatus.h"
#include "devproto/CMDVeskTelegramResetPowerStatus.h"
#include "devproto/CMDVeskTelegramResult0.h"
#include "devproto/CMDVeskTelegramSetMeasMode0.h"
#include "devproto/CMDVeskTelegramStartSweep.h"
#include "devproto/CMDVeskTelegramStatus.h"
#include "devproto/CMDVeskTelegramStopSweep.h"
#include "devproto/CMDVeskTelegramSweepResult.h"
#include "devproto/tests/VeskTestBuffers.h"
#include "tests/sim/vesk/VeskSensor.h"
#include "tests/sim/vesk/VeskWire.h"
#include "tests/support/MessageLog.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstring>
#include <functional>
#include <memory>

using k4test::VeskSensor;
using k4test::VeskWire;

namespace {

// The raw request a telegram puts on the line, unframed by the wire helper.
QByteArray VeskReqRaw(CMDVeskTelegram& telegram)
{
    // If unframing fails, the test is marked failed and raw is returned as Unframe left it.
    QByteArray raw;
    EXPECT_TRUE(VeskWire::Unframe(vesktest::Bytes(*telegram.CreateReqMDB()), raw));
    return raw;
}

quint16 VeskReqU16(const QByteArray& raw, int offset)
{
    // The low byte comes first, so the bytes 02 03 give 0x0302. Casting to quint8 before the shift
    // keeps a signed char from sign-extending.
    return static_cast<quint16>(
        static_cast<quint8>(raw[offset]) | (static_cast<quint8>(raw[offset + 1]) << 8));
}

quint32 VeskReqU32(const QByteArray& raw, int offset)
{
    // Joins two 16-bit reads, the lower-addressed one as the low half.
    return quint32(VeskReqU16(raw, offset)) | (quint32(VeskReqU16(raw, offset + 2)) << 16);
}

// An answer to a request of the given id, framed by the wire helper.
QByteArray VeskReqAnswer(quint16 answerId, const QByteArray& data, quint8 tcn = 5)
{
    VeskWire::Header header;
    header.serial = 4711;
    header.telegramId = answerId;
    header.tcn = tcn;
    // The TCN defaults to 5 to match the requests the tests create, and Vesk telegrams parse this
    // framing.
    return VeskWire::Telegram(header, data);
}

class VeskRequestsTest : public testing::Test {
protected:
    // Sends the telegram's request to the simulator and parses its answer.
    int Exchange(CMDVeskTelegram& telegram)
    {
        const QByteArray answer = sensor.AnswerBytes(vesktest::Bytes(*telegram.CreateReqMDB()));
        return telegram.ParseAnsMDB(vesktest::Buffer(answer));
    }
    int Parse(CMDVeskTelegram& telegram, const QByteArray& answer)
    {
        // The request is created first so the telegram holds a pending TCN 5 that the answer must
        // match.
        telegram.CreateReqMDB();
        return telegram.ParseAnsMDB(vesktest::Buffer(answer));
    }

    VeskSensor sensor;
    CMDBuffer wire;
    CMDBuffer work;
};

} // namespace

TEST(VeskStatusWordsTest, ResultAndSystemWordsDecode)
{
    // Each result word maps to one overall laser position and one position for each plane.
    const struct {
        unsigned int result;
        CMDCommon::ELaserPosition position, plane1, plane2;
    } positions[] = {
        { 0xE, CMDCommon::LASER_POSITION_OK, CMDCommon::LASER_POSITION_OK,
            CMDCommon::LASER_POSITION_CENTERED },
        { 0x7, CMDCommon::LASER_POSITION_END, CMDCommon::LASER_POSITION_CENTERED,
            CMDCommon::LASER_POSITION_END },
        { 0x4, CMDCommon::LASER_POSITION_OFF, CMDCommon::LASER_POSITION_OFF, CMDCommon::LASER_POSITION_END },
        { 0xF, CMDCommon::LASER_POSITION_CENTERED, CMDCommon::LASER_POSITION_CENTERED,
            CMDCommon::LASER_POSITION_CENTERED },
    };
    // The status is built with a system word of 0 and the given result word.
    for (const auto& c : positions) {
        const CMDVeskTelegramStatus status(0, c.result);
        EXPECT_EQ(status.GetLaserPosition(), c.position) << std::hex << c.result;
        EXPECT_EQ(status.GetLaserPositionPlane(CMDCommon::AXIS_PLANE_1), c.plane1) << std::hex << c.result;
        EXPECT_EQ(status.GetLaserPositionPlane(CMDCommon::AXIS_PLANE_2), c.plane2) << std::hex << c.result;
    }
    {
        k4test::MessageLog messages;
        // The virtual plane is not supported. It reads as OFF and logs the message captured here.
        EXPECT_EQ(CMDVeskTelegramStatus(0, 0xF).GetLaserPositionPlane(CMDCommon::AXIS_VIRTUAL_PLANE),
            CMDCommon::LASER_POSITION_OFF);
        EXPECT_TRUE(messages.Lines().contains(
            "Axis not supported by VESK sessor (different then PLANE1 or PLANE2). Sensor error"));
    }

    EXPECT_TRUE(CMDVeskTelegramStatus(0, 0x1800).GetAngleStatus().IsClear());
    // These three bits together set the two completely-wrong angle statuses and the
    // laser-inaccurate status, but not the general not-accurate one.
    const CMDStatusSet angles = CMDVeskTelegramStatus(0, 0x1000 | 0x4000 | 0x10000).GetAngleStatus();
    EXPECT_TRUE(angles.IsSet(CMDCommon::ANGLE_STATUS_COMPLETELY_WRONG));
    EXPECT_TRUE(angles.IsSet(CMDCommon::ANGLE_STATUS_V_COMPLETELY_WRONG));
    EXPECT_TRUE(angles.IsSet(CMDCommon::ANGLE_STATUS_LASER_NOT_ACCURATE));
    EXPECT_FALSE(angles.IsSet(CMDCommon::ANGLE_STATUS_NOT_ACCURATE));
    EXPECT_TRUE(CMDVeskTelegramStatus(0, 0x2000).GetAngleStatus().IsClear()); // V = 1 reports nothing

    for (unsigned int type : { 0x0u, 0x40000u, 0xC0000u })
        EXPECT_EQ(CMDVeskTelegramStatus(0, type).GetLaserType(), int(type >> 18));
    EXPECT_EQ(CMDVeskTelegramStatus(0, 0x100000).GetLaserType(), 4);
    EXPECT_EQ(CMDVeskTelegramStatus(0, 0x1C0000).GetLaserType(), 4);

    // These laser and device bits make IsResultOk false and set the listed laser and device
    // statuses.
    const CMDVeskTelegramStatus bits(0, 0x10 | 0x20 | 0x40 | 0x100 | 0x400 | 0x80);
    EXPECT_FALSE(bits.IsResultOk());
    EXPECT_TRUE(bits.GetLaserStatus().IsSet(CMDCommon::LASER_STATUS_ABMIENT_ERROR));
    EXPECT_TRUE(bits.GetLaserStatus().IsSet(CMDCommon::LASER_STATUS_LASER_TOO_WEAK));
    EXPECT_TRUE(bits.GetLaserStatus().IsSet(CMDCommon::LASER_STATUS_LASER_TOO_STRONG));
    EXPECT_TRUE(bits.GetDeviceStatus().IsSet(CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING));
    EXPECT_TRUE(bits.GetDeviceStatus().IsSet(CMDCommon::DEVICE_STATUS_AUTOAVERAGING_TIMEOUT));
    EXPECT_TRUE(CMDVeskTelegramStatus(0, 0x4).IsPlane2DataValid());
    EXPECT_FALSE(CMDVeskTelegramStatus(0, 0x4).IsPlane1DataValid());

    // A system word of 0xA305 reads as sensor battery 3, laser battery 10, the reset bit set and
    // the linearization error set.
    const CMDVeskTelegramStatus system(0xA305, 0);
    EXPECT_EQ(system.GetSensorBattStatus(), 3);
    EXPECT_EQ(system.GetLaserBattStatus(), 10);
    EXPECT_TRUE(system.IsResetBit());
    EXPECT_FALSE(system.IsSensorError());
    EXPECT_TRUE(system.IsLinearizationError());

    // 0x30 sets red and double blink but none of the position LEDs, while 0xC5 sets the left lower
    // LED.
    const CMDStatusSet leds = CMDVeskTelegramLedStatus(0x30).GetLedStatus();
    EXPECT_TRUE(leds.IsSet(CMDCommon::LED_STATUS_COLOR_RED));
    EXPECT_TRUE(leds.IsSet(CMDCommon::LED_STATUS_DOUBLE_BLINK));
    for (unsigned int bit = CMDCommon::LED_STATUS_LEFT_UPPER; bit <= CMDCommon::LED_STATUS_RIGHT_LOWER; ++bit)
        EXPECT_FALSE(leds.IsSet(bit)) << bit;
    EXPECT_TRUE(CMDVeskTelegramLedStatus(0xC5).GetLedStatus().IsSet(CMDCommon::LED_STATUS_LEFT_LOWER));
}

TEST_F(VeskRequestsTest, ResultAnswerLengthFollowsTheMask)
{
    const struct {
        quint32 mask;
        int rawLength;
    } cases[] = { { 0x00, 38 }, { 0x81, 94 }, { 0x09, 134 }, { 0x7F, 278 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask);
        sensor.resultMask = c.mask;
        sensor.actual.resultStatus = 0xE;
        sensor.average.resultStatus = 0x7;
        sensor.average.x1 = 2500000;
        CMDVeskTelegramResult0 result(5, wire, work);
        const QByteArray data = sensor.ResultData();
        // The raw length is 14 bytes of header plus the simulator's result data.
        ASSERT_EQ(14 + data.size(), c.rawLength);
        EXPECT_GE(Parse(result, VeskReqAnswer(0x0304, data)), 0);
        EXPECT_EQ(result.GetResultRequestMask(), c.mask);
        EXPECT_EQ(result.GetResultStatus(), 0xEu);
        EXPECT_EQ(result.GetAvgResultStatus(), 0x7u);
        // The average X1 is 2.5 only when mask bit 0 is set; otherwise the value stays 0.
        EXPECT_DOUBLE_EQ(result.GetAvgCoordinateX1(), (c.mask & 1) ? 2.5 : 0.0);

        CMDVeskTelegramResult0 longer(5, wire, work);
        // One byte more or one byte less both return -5, and nothing is read, so the result status
        // stays 0.
        EXPECT_EQ(Parse(longer, VeskReqAnswer(0x0304, data + QByteArray(1, '\0'))), -5);
        EXPECT_EQ(longer.GetResultStatus(), 0u);
        CMDVeskTelegramResult0 shorter(5, wire, work);
        EXPECT_EQ(Parse(shorter, VeskReqAnswer(0x0304, data.left(data.size() - 1))), -5);
    }
    // The average reading of mask 0x09 starts at raw offset 76.
    sensor.resultMask = 0x09;
    QByteArray raw
        = VeskWire::Raw(VeskWire::Header { 4711, VeskWire::CLASS_VESK, 0x0304, 5, {} }, sensor.ResultData());
    EXPECT_EQ(VeskReqU32(raw, 76), 0x7u);
}

TEST_F(VeskRequestsTest, ResultAnswerLimitsAndOtherAnswers)
{
    sensor.resultMask = 0x7F;
    // 300 bytes of noise in front of the frame push the answer past the length limit, giving -3.
    sensor.noise = QByteArray(300, 'x');
    CMDVeskTelegramResult0 tooLong(5, wire, work);
    EXPECT_EQ(Exchange(tooLong), -3);

    sensor.noise.clear();
    sensor.actual.x1 = -1500000;
    CMDVeskTelegramResult0 result(5, wire, work);
    ASSERT_GE(Exchange(result), 0);
    // -1500000 reads as -1.5.
    EXPECT_DOUBLE_EQ(result.GetCoordinateX1(), -1.5);

    // A NACK changes no reading; an ACK is no result.
    sensor.nackCount = 1;
    sensor.actual.x1 = 9000000;
    // The NACK gives a non-negative status, yet X1 stays -1.5 although the simulator now holds
    // 9000000.
    EXPECT_GE(Exchange(result), 0);
    EXPECT_TRUE(result.IsAnswerNack());
    EXPECT_DOUBLE_EQ(result.GetCoordinateX1(), -1.5);
    // An ACK to a result request returns -5.
    EXPECT_EQ(Parse(result, VeskReqAnswer(VeskWire::ID_ACK, VeskWire::AckData())), -5);
    EXPECT_DOUBLE_EQ(result.GetCoordinateX1(), -1.5);
}

TEST_F(VeskRequestsTest, ResultValuesConvert)
{
    sensor.resultMask = 0x7F;
    VeskSensor::Reading& r = sensor.actual;
    r.x1 = -1500000;
    r.y1 = 250000;
    r.angleW = 0xFFFF;
    r.angleV = 9000;
    r.laserAngleW = 0xFFFF;
    r.temperature = qint16(0xFF85);
    r.laserPower1 = 25;
    r.laserPower2 = 3;
    r.accelerationZ = -981;
    r.laserAccelerationX = 0x7FFF;
    r.laserAccelerationY = 150;
    r.laserTemperature = 0x7FFF;
    r.varianceX1 = 0x7FFF;
    r.varianceY1 = 0x8001;
    r.varianceX2 = 0xFFFF;
    r.distrustLaser = 77;
    r.vibrationRms = -2500;
    r.vibrationStatus = 10;
    r.ledStatus = 0x21;
    sensor.average = r;
    sensor.average.laserAngleW = 12345;
    sensor.average.duration = 1500;
    CMDVeskTelegramResult0 result(5, wire, work);
    ASSERT_GE(Exchange(result), 0);
    EXPECT_DOUBLE_EQ(result.GetCoordinateX1(), -1.5);
    EXPECT_DOUBLE_EQ(result.GetCoordinateY1(), 0.25);
    // An angle of 0xFFFF reads as 655.35 here, but a laser angle of 0xFFFF reads NaN. The average
    // laser angle of 12345 reads as 123.45.
    EXPECT_DOUBLE_EQ(result.GetAngleW(), 655.35);
    EXPECT_DOUBLE_EQ(result.GetAngleV(), 90.0);
    EXPECT_TRUE(CMDCommon::IsNan(result.GetAngleLaser()));
    EXPECT_DOUBLE_EQ(result.GetAvgAngleLaser(), 123.45);
    // 0xFF85 is -123 as a signed 16-bit value, which reads as -12.3 degrees.
    EXPECT_DOUBLE_EQ(result.GetTemperature(), -12.3);
    // Laser powers are multiplied by 10: 25 becomes 250 and 3 becomes 30.
    EXPECT_EQ(result.GetLaserPower1(), 250);
    EXPECT_EQ(result.GetLaserPower2(), 30);
    // -981 reads as -9.81. An acceleration or temperature of 0x7FFF reads NaN, while 150 reads as
    // 1.5.
    EXPECT_DOUBLE_EQ(result.GetZDirAcceleration(), -9.81);
    EXPECT_TRUE(CMDCommon::IsNan(result.GetXDirLaserAcc()));
    EXPECT_DOUBLE_EQ(result.GetYDirLaserAcc(), 1.5);
    EXPECT_TRUE(CMDCommon::IsNan(result.GetLaserTemperature()));
    EXPECT_DOUBLE_EQ(result.GetVarianceX1(), 0.032767);
    EXPECT_DOUBLE_EQ(result.GetVarianceY1(), 0.000256);
    EXPECT_DOUBLE_EQ(result.GetVarianceX2(), 8.388352);
    EXPECT_EQ(result.GetDistrustLaserAngle(), 77);
    // A vibration of -2500 reads as -2.5, and a duration of 1500 reads as 1.5.
    EXPECT_DOUBLE_EQ(result.GetVibRMSVelocity(), -2.5);
    EXPECT_TRUE(result.GetVibStatus().IsSet(3));
    EXPECT_EQ(result.GetLedPositionStatus(), 0x21);
    EXPECT_DOUBLE_EQ(result.GetAvgMeasDuration(), 1.5);
    int identifiers[2] = { 0, 0 };
    for (int v = 0; v < 198; ++v) {
        // The Vesk forms support 61 result ids and 30 sweep ids among the first 198.
        identifiers[0] += CMDVeskTelegramResult0::GetSupportedValuesSet().IsSet(JXCommonValues::EMDValue(v));
        identifiers[1]
            += CMDVeskTelegramSweepResult::GetSupportedValuesSet().IsSet(JXCommonValues::EMDValue(v));
    }
    EXPECT_EQ(identifiers[0], 61);
    EXPECT_EQ(identifiers[1], 30);
    EXPECT_TRUE(CMDVeskTelegramResult0::GetSupportedValuesSet().IsSet(
        JXCommonValues::MD_VALUE_AVERAGED_ANGLE_STATUS));
    EXPECT_FALSE(
        CMDVeskTelegramResult0::GetSupportedValuesSet().IsSet(JXCommonValues::MD_VALUE_SWEEP_POINT_X));
}

TEST_F(VeskRequestsTest, MeasurementModeRequests)
{
    // Checks that every byte in the range is 0xFF, the filler in unused request fields.
    const auto expectFilled = [](const QByteArray& raw, int from, int to) {
        for (int i = from; i < to; ++i)
            EXPECT_EQ(quint8(raw[i]), 0xFF) << "offset " << i;
    };
    CMDVeskTelegramSetMeasMode0 mode(5, wire, work);
    mode.SetAveragingTime(0.5);
    QByteArray raw = VeskReqRaw(mode);
    // Block mode writes 1 at offset 12, mode 0 at offset 18 and 500 ms at offset 20, with 0xFF in
    // every other data byte.
    ASSERT_EQ(raw.size(), 78);
    EXPECT_EQ(VeskReqU16(raw, 6), 0x0302);
    EXPECT_EQ(VeskReqU32(raw, 12), 1u);
    expectFilled(raw, 16, 18);
    EXPECT_EQ(VeskReqU16(raw, 18), 0);
    EXPECT_EQ(VeskReqU32(raw, 20), 500u);
    expectFilled(raw, 24, 76);
    // 0.0015 s is written as 1 ms, not 2.
    mode.SetAveragingTime(0.0015);
    EXPECT_EQ(VeskReqU32(VeskReqRaw(mode), 20), 1u);

    const struct {
        double seconds;
        quint32 window, count;
    } rolling[] = { { 0.127, 130, 13 }, { 0.124, 120, 12 }, { 0.125, 130, 13 } };
    for (const auto& c : rolling) {
        CMDVeskTelegramSetMeasMode0 roll(5, wire, work);
        roll.SetAveragingMode(CMDCommon::AVERAGING_MODE_ROLLING);
        roll.SetAveragingTime(c.seconds);
        raw = VeskReqRaw(roll);
        ASSERT_EQ(raw.size(), 78);
        EXPECT_EQ(VeskReqU16(raw, 18), 1);
        EXPECT_EQ(VeskReqU32(raw, 20), c.window) << c.seconds;
        EXPECT_EQ(VeskReqU32(raw, 24), c.count) << c.seconds;
        expectFilled(raw, 28, 76);
        EXPECT_EQ(roll.GetAveragingTimeMs(), c.window);
    }

    // Automatic mode makes the request four bytes longer, with code 4 and fields of 500, 100, 25
    // and 5000. The last of these is the maximal averaging time.
    CMDVeskTelegramSetMeasMode0 automatic(5, wire, work);
    automatic.SetAveragingMode(CMDCommon::AVERAGING_MODE_AUTOMATIC);
    raw = VeskReqRaw(automatic);
    ASSERT_EQ(raw.size(), 82);
    EXPECT_EQ(VeskReqU16(raw, 18), 4);
    EXPECT_EQ(VeskReqU32(raw, 20), 500u);
    EXPECT_EQ(VeskReqU32(raw, 24), 100u);
    EXPECT_EQ(VeskReqU32(raw, 28), 25u);
    EXPECT_EQ(VeskReqU32(raw, 32), 5000u);
    expectFilled(raw, 36, 80);
    EXPECT_EQ(automatic.GetMaximalAvgTimeMs(), 5000u);

    CMDVeskTelegramSetMeasMode0 other(5, wire, work);
    other.SetAveragingTime(0.25);
    // Mode 2 reads back as block, and the request keeps the 78-byte block length.
    other.SetAveragingMode(CMDCommon::EAveragingMode(2));
    EXPECT_EQ(other.GetAveragingMode(), CMDCommon::AVERAGING_MODE_BLOCK);
    EXPECT_EQ(VeskReqRaw(other).size(), 78);
    {
        k4test::MessageLog messages;
        // A negative time logs a message and keeps the earlier 250 ms.
        other.SetAveragingTime(-1.0);
        EXPECT_TRUE(messages.Lines().contains("The averaging cannot be less than zero"));
    }
    EXPECT_EQ(other.GetMaximalAvgTimeMs(), 250u);

    // The sensor acknowledges; a NACK is a non-negative answer too.
    EXPECT_GE(Exchange(other), 0);
    EXPECT_TRUE(other.IsAnswerAck());
    EXPECT_EQ(sensor.averagingTimeField, 250u);
    sensor.nackCount = 1;
    EXPECT_GE(Exchange(other), 0);
    EXPECT_TRUE(other.IsAnswerNack());
}

TEST_F(VeskRequestsTest, DeviceInformationDecodes)
{
    sensor.serial = 123456;
    sensor.appVersion = 105;
    sensor.hardwareVersion = 112;
    sensor.bootVersion = 9;
    // 0xFFFFFFFF reads as 4294.967295 and -25000000 reads as -25.0, both divided by 1000000.
    // Version 105 prints as "1.05". The date strings come from simulator fields this test does not
    // set.
    sensor.planeSizeX[1] = 0xFFFFFFFF;
    sensor.planeDistance[1] = -25000000;
    sensor.systemStatus = 0xA305;
    CMDVeskTelegramDevInfo info(5, wire, work);
    ASSERT_GE(Exchange(info), 0);
    EXPECT_EQ(info.GetSerialNumber(), "123456");
    EXPECT_EQ(info.GetCalibarationDate(), "2009-12-25");
    EXPECT_EQ(info.GetAppSoftwareVersion(), "1.05");
    EXPECT_EQ(info.GetHardwareVersion(), "1.12");
    EXPECT_EQ(info.GetBootSoftwareVersion(), "0.09");
    EXPECT_EQ(info.GetRawAppSoftwareVersion(), 105);
    EXPECT_EQ(info.GetAppCompilationDateAndTime(), "Dec 14 2026 12:34:56");
    EXPECT_EQ(info.GetSensorVersion(), "1.05(1.12) Dec 14 2026 12:34:56");
    EXPECT_DOUBLE_EQ(info.GetXPlaneSize(CMDCommon::AXIS_PLANE_2), 4294.967295);
    EXPECT_DOUBLE_EQ(info.GetYPlaneSize(CMDCommon::AXIS_PLANE_1), 10.0);
    EXPECT_DOUBLE_EQ(info.GetPlaneDistance(CMDCommon::AXIS_PLANE_2), -25.0);
    // The virtual plane has no distance and reads NaN.
    EXPECT_TRUE(CMDCommon::IsNan(info.GetPlaneDistance(CMDCommon::AXIS_VIRTUAL_PLANE)));
    EXPECT_EQ(info.GetSystemStatus(), 0xA305);
    EXPECT_EQ(sensor.requests.last().telegramId, 0x0300);

    // A year of 1999 makes the calibration date null. A hardware version of 0xFFFF makes the
    // hardware and sensor version strings null. A twelve-character build date makes the
    // compilation date unavailable.
    sensor.calibrationYear = 1999;
    sensor.hardwareVersion = 0xFFFF;
    sensor.buildDate = "Dec 14 20261"; // twelve characters, no terminating zero
    ASSERT_GE(Exchange(info), 0);
    EXPECT_TRUE(info.GetCalibarationDate().isNull());
    EXPECT_FALSE(info.IsHardwareVersionAvailable());
    EXPECT_TRUE(info.GetHardwareVersion().isNull());
    EXPECT_TRUE(info.GetSensorVersion().isNull());
    EXPECT_FALSE(info.IsAppCompilationDateAndTimeAvailable());
    EXPECT_TRUE(info.GetAppCompilationDateAndTime().isNull());

    // Another data length is refused before anything is read.
    CMDVeskTelegramDevInfo shorter(5, wire, work);
    // 321 data bytes return -5, and the serial number stays "0".
    EXPECT_EQ(Parse(shorter, VeskReqAnswer(0x0301, sensor.DeviceInfoData().left(321))), -5);
    EXPECT_EQ(shorter.GetSerialNumber(), "0");

    sensor.appCrc = 0x1234;
    sensor.bootCrc = 0x5678;
    sensor.bootVersion = 0xFFFF;
    sensor.buildDate = "Jan  1 2027";
    // The boot form is sent as id 0x0205 and reports the application and boot CRCs and versions.
    CMDVeskTelegramDevInfoBoot boot(5, wire, work);
    ASSERT_GE(Exchange(boot), 0);
    EXPECT_EQ(sensor.requests.last().telegramId, 0x0205);
    EXPECT_EQ(boot.GetApplicationPartVersion(), 105);
    EXPECT_EQ(boot.GetAppPartCrc(), 0x1234);
    EXPECT_EQ(boot.GetBootPartVersion(), 0xFFFF);
    EXPECT_EQ(boot.GetBootPartCrc(), 0x5678);
    EXPECT_EQ(boot.GetHardwareVersion(), "143.35"); // no availability test in the boot form
    EXPECT_EQ(boot.GetSensorVersion(), "1.05(143.35) Jan  1 2027 12:34:56");
    EXPECT_EQ(boot.GetSerialNumber(), "123456");
}

TEST_F(VeskRequestsTest, SweepStartCriteria)
{
    CMDVeskTelegramStartSweep start(5, wire, work);
    QByteArray raw = VeskReqRaw(start);
    // The raw request is 206 bytes, and its 192 criteria bytes from offset 12 all start as 0xFF.
    ASSERT_EQ(raw.size(), 206);
    EXPECT_EQ(VeskReqU16(raw, 6), 0x030F);
    EXPECT_EQ(raw.mid(12, 192), QByteArray(192, '\xFF'));

    // 0.25 is written as 250 at criteria offsets 12 and 16. -0.5 becomes -50, sent as the two's
    // complement 0xFFCE.
    start.SetNewSweepOnX(0.25);
    start.SetNewSweepPointAngle(-0.5);
    start.SetNewSweepOnLaserPosChange(true);
    raw = VeskReqRaw(start);
    EXPECT_EQ(VeskReqU16(raw, 12 + 12), 250);
    EXPECT_EQ(VeskReqU16(raw, 12 + 16), 250);
    EXPECT_EQ(VeskReqU16(raw, 12 + 8), 0xFFCE); // -50
    // Enabling the laser-position criterion writes 5, and disabling it restores 0xFFFF.
    EXPECT_EQ(VeskReqU16(raw, 12 + 32), 5);
    start.SetNewSweepOnLaserPosChange(false);
    EXPECT_EQ(VeskReqU16(VeskReqRaw(start), 12 + 32), 0xFFFF);
    EXPECT_GE(Exchange(start), 0);
    // The simulator keeps all 192 criteria bytes, including the 250 at offset 12.
    EXPECT_EQ(sensor.sweepCriteria.size(), 192);
    EXPECT_EQ(VeskReqU16(sensor.sweepCriteria, 12), 250);
}

TEST_F(VeskRequestsTest, SweepResultLengthsAndPoints)
{
    const struct {
        quint32 mask;
        int points;
        int rawLength;
    } cases[] = { { 0x00, 0, 30 }, { 0x0F, 2, 262 }, { 0x10, 5, 70 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << std::hex << c.mask);
        VeskSensor s;
        s.sweepMask = c.mask;
        for (int i = 0; i < c.points; ++i) {
            VeskSensor::Reading point;
            point.timeStamp = quint32(100 * (i + 1));
            point.x1 = 1000 * (i + 1);
            s.sweepPoints.append(point);
        }
        CMDVeskTelegramSweepResult result(5, wire, work);
        const QByteArray answer = s.AnswerBytes(vesktest::Bytes(*result.CreateReqMDB()));
        QByteArray raw;
        ASSERT_TRUE(VeskWire::Unframe(answer, raw));
        EXPECT_EQ(raw.size(), c.rawLength);
        ASSERT_GE(result.ParseAnsMDB(vesktest::Buffer(answer)), 0);
        EXPECT_EQ(result.GetSweepPartsNumber(), c.points);
        EXPECT_FALSE(result.GetMoreDataAvailable());
        for (int i = 0; i < c.points; ++i) {
            EXPECT_EQ(result.GetSweepTimestamp(i), quint32(100 * (i + 1)));
            // x1 of 1000 × (i + 1) reads as 0.001 × (i + 1), but only when mask bit 0 is set.
            EXPECT_DOUBLE_EQ(result.GetSweepCoordinateX1(i), (c.mask & 1) ? 0.001 * (i + 1) : 0.0);
        }
        // An index past the count, or -1, reads NaN, and its timestamp reads 0.
        EXPECT_TRUE(CMDCommon::IsNan(result.GetSweepCoordinateX1(c.points)));
        EXPECT_TRUE(CMDCommon::IsNan(result.GetSweepCoordinateX1(-1)));
        EXPECT_EQ(result.GetSweepTimestamp(c.points), 0u);
    }
}

TEST_F(VeskRequestsTest, SweepResultInSeveralFetches)
{
    sensor.sweepMask = 0x0F;
    for (int i = 0; i < 5; ++i) {
        VeskSensor::Reading point;
        point.angleW = quint16(1000 + i);
        sensor.sweepPoints.append(point);
    }
    // Five points at three per answer take two fetches. The first returns three points with the
    // more-data flag set, the second returns the remaining two.
    sensor.sweepPointsPerAnswer = 3;
    CMDVeskTelegramSweepResult result(5, wire, work);
    ASSERT_GE(Exchange(result), 0);
    EXPECT_EQ(result.GetSweepPartsNumber(), 3);
    EXPECT_TRUE(result.GetMoreDataAvailable());
    // 1002 reads as 10.02.
    EXPECT_DOUBLE_EQ(result.GetSweepAngleW(2), 10.02);
    // The second answer holds fewer points: the lists are cut.
    ASSERT_GE(Exchange(result), 0);
    EXPECT_EQ(result.GetSweepPartsNumber(), 2);
    EXPECT_FALSE(result.GetMoreDataAvailable());
    EXPECT_DOUBLE_EQ(result.GetSweepAngleW(1), 10.04);
    EXPECT_TRUE(CMDCommon::IsNan(result.GetSweepAngleW(2)));

    // The part-count word carries the count and the more-data bit.
    QByteArray data
        = VeskWire::U32(0) + VeskWire::U16(0) + VeskWire::U16(0x8003) + QByteArray(8 + 3 * 8, '\0');
    ASSERT_GE(Parse(result, VeskReqAnswer(0x0312, data)), 0);
    EXPECT_EQ(result.GetSweepPartsNumber(), 3);
    EXPECT_TRUE(result.GetMoreDataAvailable());
    // A count the bytes do not hold is refused.
    data = VeskWire::U32(0) + VeskWire::U16(0) + VeskWire::U16(0x7FFF) + QByteArray(8, '\0');
    EXPECT_EQ(Parse(result, VeskReqAnswer(0x0312, data)), -5);
    EXPECT_TRUE(CMDCommon::IsNan(result.GetSweepAngleW(5)));

    // Only the NACK whose second field is 1 counts as a stopped sweep; the other NACK and the ACK
    // do not.
    const struct {
        QByteArray answer;
        bool stopped;
    } ends[] = {
        { VeskReqAnswer(VeskWire::ID_NACK, VeskWire::NackData(11, 1)), true },
        { VeskReqAnswer(VeskWire::ID_NACK, VeskWire::NackData(11, 0)), false },
        { VeskReqAnswer(VeskWire::ID_ACK, VeskWire::AckData()), false },
    };
    for (const auto& e : ends) {
        CMDVeskTelegramSweepResult end(5, wire, work);
        Parse(end, e.answer);
        EXPECT_EQ(end.IsAnswerNackAndSweepStopped(), e.stopped);
    }
    // With the sweep ended, the simulator's answer makes IsAnswerNackAndSweepStopped true.
    sensor.sweepEnded = true;
    ASSERT_GE(Exchange(result), 0);
    EXPECT_TRUE(result.IsAnswerNackAndSweepStopped());
}

TEST_F(VeskRequestsTest, EveryRequestReachesTheSensor)
{
    const struct {
        std::function<CMDVeskTelegram*(unsigned char, CMDBuffer&, CMDBuffer&)> make;
        quint16 id;
    } cases[] = {
        { [](unsigned char t, CMDBuffer& w, CMDBuffer& k) { return new CMDVeskTelegramDevInfo(t, w, k); },
            0x0300 },
        { [](unsigned char t, CMDBuffer& w, CMDBuffer& k) { return new CMDVeskTelegramDevInfoBoot(t, w, k); },
            0x0205 },
        { [](unsigned char t, CMDBuffer& w, CMDBuffer& k) {
             return new CMDVeskTelegramSetMeasMode0(t, w, k);
         },
            0x0302 },
        { [](unsigned char t, CMDBuffer& w, CMDBuffer& k) { return new CMDVeskTelegramResult0(t, w, k); },
            0x0303 },
        { [](unsigned char t, CMDBuffer& w, CMDBuffer& k) {
             return new CMDVeskTelegramResetPowerStatus(t, w, k);
         },
            0x0307 },
        { [](unsigned char t, CMDBuffer& w, CMDBuffer& k) { return new CMDVeskTelegramStartSweep(t, w, k); },
            0x030F },
        { [](unsigned char t, CMDBuffer& w, CMDBuffer& k) { return new CMDVeskTelegramStopSweep(t, w, k); },
            0x0310 },
        { [](unsigned char t, CMDBuffer& w, CMDBuffer& k) { return new CMDVeskTelegramSweepResult(t, w, k); },
            0x0311 },
    };
    sensor.systemStatus = 0x0301;
    // The simulator splits each answer into three writes, and joining them must give back a whole
    // answer.
    sensor.pieces = 3;
    unsigned char tcn = 0x10; // a TCN that needs stuffing
    for (const auto& c : cases) {
        std::unique_ptr<CMDVeskTelegram> telegram(c.make(tcn, wire, work));
        const QList<QByteArray> writes = sensor.Answer(vesktest::Bytes(*telegram->CreateReqMDB()));
        ASSERT_FALSE(sensor.requests.isEmpty());
        EXPECT_EQ(sensor.requests.last().telegramId, c.id);
        EXPECT_EQ(sensor.requests.last().tcn, tcn);
        EXPECT_EQ(writes.size(), 3);
        QByteArray answer;
        for (const QByteArray& piece : writes)
            answer += piece;
        EXPECT_GE(telegram->ParseAnsMDB(vesktest::Buffer(answer)), 0) << std::hex << c.id;
        ++tcn;
    }
    // Of the requests in this table, only the reset-power-status request was sent while the power
    // bit was set.
    EXPECT_EQ(sensor.systemStatus, 0x0300); // the reset request cleared the power bit
    EXPECT_EQ(sensor.rejectedRequests, 0);
}

TEST_F(VeskRequestsTest, DamagedAnswersAreRefused)
{
    CMDVeskTelegramResult0 result(5, wire, work);
    sensor.wrongCrc = true;
    // A wrong CRC gives -1, a wrong TCN or a wrong device class gives -4, and no answer at all
    // gives -2.
    EXPECT_EQ(Exchange(result), -1);
    sensor.wrongCrc = false;
    sensor.wrongTcn = true;
    EXPECT_EQ(Exchange(result), -4);
    sensor.wrongTcn = false;
    sensor.wrongDeviceClass = true;
    EXPECT_EQ(Exchange(result), -4);
    sensor.wrongDeviceClass = false;
    sensor.silent = true;
    EXPECT_EQ(Exchange(result), -2);
    sensor.silent = false;
    // Noise in front of the frame does not stop the answer from being parsed.
    sensor.noise = "\x01\x14garbage";
    EXPECT_GE(Exchange(result), 0);
}
