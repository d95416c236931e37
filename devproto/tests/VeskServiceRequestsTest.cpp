/*
 * Exercises the Vesk service telegrams (firmware flashing, update info, CRCs, vibration
 * measurement, laser info, Bluetooth mode, reset and area settings) against the simulated
 * VeskSensor. Requests are built with CreateReqMDB, checked byte by byte after VeskWire::Unframe,
 * or answered by the sensor and parsed back with ParseAnsMDB. The payloads checked here start at
 * byte 12 of the unframed telegram, after the header, and each telegram ends in two bytes that
 * change whenever the id or tcn changes. Hand-built answers from VeskSvcAnswer feed wrong payload
 * lengths to the parsers, which must return -5 for them.
 */
#include "devproto/CMDBuffer.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskGuardWords.h"
#include "devproto/CMDVeskTelegramCrc.h"
#include "devproto/CMDVeskTelegramEndFwUpdate.h"
#include "devproto/CMDVeskTelegramEraseFlash.h"
#include "devproto/CMDVeskTelegramGetAreas.h"
#include "devproto/CMDVeskTelegramGetBtMode.h"
#include "devproto/CMDVeskTelegramGetDetectorAreasEx.h"
#include "devproto/CMDVeskTelegramGetUpdInfo.h"
#include "devproto/CMDVeskTelegramGetVibResult.h"
#include "devproto/CMDVeskTelegramLaserInfo.h"
#include "devproto/CMDVeskTelegramReset.h"
#include "devproto/CMDVeskTelegramSetAreas.h"
#include "devproto/CMDVeskTelegramSetAreasRot.h"
#include "devproto/CMDVeskTelegramSetBtMode.h"
#include "devproto/CMDVeskTelegramSetDetectorAreasEx.h"
#include "devproto/CMDVeskTelegramStartFwUpdate.h"
#include "devproto/CMDVeskTelegramStartVibMeas.h"
#include "devproto/CMDVeskTelegramWriteFlash.h"
#include "devproto/tests/VeskTestBuffers.h"
#include "tests/sim/vesk/VeskSensor.h"
#include "tests/sim/vesk/VeskWire.h"
#include "tests/support/MessageLog.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <cstring>

using k4test::VeskSensor;
using k4test::VeskWire;

namespace {

// Returns the request as it looks on the wire with framing removed; a failed unframe fails the
// test but still returns whatever raw holds.
QByteArray VeskSvcRaw(CMDVeskTelegram& telegram)
{
    QByteArray raw;
    EXPECT_TRUE(VeskWire::Unframe(vesktest::Bytes(*telegram.CreateReqMDB()), raw));
    return raw;
}

// Reads four bytes as little-endian, so bytes 00 80 00 00 at offset give 0x8000; offset + 3 must
// be inside raw.
quint32 VeskSvcU32(const QByteArray& raw, int offset)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(raw[offset + i]);
    return value;
}

// Builds an answer telegram around an arbitrary payload so parsers can be fed lengths and contents
// the sensor never sends.
QByteArray VeskSvcAnswer(quint16 answerId, const QByteArray& data)
{
    VeskWire::Header header;
    header.serial = 4711;
    header.telegramId = answerId;
    header.tcn = 5;
    return VeskWire::Telegram(header, data);
}

class VeskServiceRequestsTest : public testing::Test {
protected:
    // Sends the built request to the simulated sensor and parses its reply; the return is
    // ParseAnsMDB's result, negative on failure (-2, -3 and -5 appear below).
    int Exchange(CMDVeskTelegram& telegram)
    {
        const QByteArray answer = sensor.AnswerBytes(vesktest::Bytes(*telegram.CreateReqMDB()));
        return telegram.ParseAnsMDB(vesktest::Buffer(answer));
    }
    int Parse(CMDVeskTelegram& telegram, const QByteArray& answer)
    {
        // The request is built first, as in Exchange, so the answer is parsed after a request
        // exists.
        telegram.CreateReqMDB();
        return telegram.ParseAnsMDB(vesktest::Buffer(answer));
    }

    // Simulated device; its fields are set before an exchange and inspected after it.
    VeskSensor sensor;
    // Both buffers are shared by every telegram a test creates and are passed to each constructor.
    CMDBuffer wire;
    CMDBuffer work;
};

} // namespace

TEST_F(VeskServiceRequestsTest, FlashRequestsCarryTheirFields)
{
    CMDVeskTelegramStartFwUpdate start(5, wire, work);
    QByteArray raw = VeskSvcRaw(start);
    // 26 bytes = 12 header + guard word + start address + end address (4 each) + 2 trailing bytes.
    ASSERT_EQ(raw.size(), 26);
    EXPECT_EQ(VeskSvcU32(raw, 12), CMDVeskGuardWords::START_FW_UPDATE);
    EXPECT_EQ(VeskSvcU32(raw, 16), 0u);
    EXPECT_EQ(VeskSvcU32(raw, 20), 0u);
    start.SetStartAddress(0x8000);
    start.SetEndAddress(0x1FFFF);
    raw = VeskSvcRaw(start);
    EXPECT_EQ(VeskSvcU32(raw, 16), 0x8000u);
    EXPECT_EQ(VeskSvcU32(raw, 20), 0x1FFFFu);

    CMDVeskTelegramEndFwUpdate end(5, wire, work);
    raw = VeskSvcRaw(end);
    // 18 bytes = 12 header + guard word + 2 trailing bytes; the end telegram carries no addresses.
    ASSERT_EQ(raw.size(), 18);
    EXPECT_EQ(VeskSvcU32(raw, 12), CMDVeskGuardWords::END_FW_UPDATE);

    CMDVeskTelegramEraseFlash erase(5, wire, work);
    raw = VeskSvcRaw(erase);
    ASSERT_EQ(raw.size(), 26);
    EXPECT_EQ(VeskSvcU32(raw, 12), CMDVeskGuardWords::ERASE_FLASH);

    CMDVeskTelegramWriteFlash write(5, wire, work);
    EXPECT_EQ(VeskSvcRaw(write).size(), 26);
    // The values 0..255 make each payload byte equal its index, so the first and last bytes can be
    // checked at 24 and 24 + 255.
    CMDBuffer block(256);
    for (int i = 0; i < 256; ++i)
        block.GetData()[i] = static_cast<unsigned char>(i);
    write.SetStartAddress(0x10000);
    write.SetData(block);
    block.GetData()[0] = 0xAA; // the telegram keeps its own copy
    raw = VeskSvcRaw(write);
    // 282 = 24 bytes up to the data + 256 data bytes + 2 trailing bytes; the length field at 20
    // holds 256.
    ASSERT_EQ(raw.size(), 282);
    EXPECT_EQ(VeskSvcU32(raw, 12), CMDVeskGuardWords::WRITE_FLASH);
    EXPECT_EQ(VeskSvcU32(raw, 16), 0x10000u);
    EXPECT_EQ(VeskSvcU32(raw, 20), 256u);
    EXPECT_EQ(quint8(raw[24]), 0);
    EXPECT_EQ(quint8(raw[24 + 255]), 255);

    for (CMDVeskTelegram* t : std::initializer_list<CMDVeskTelegram*> { &start, &end, &erase, &write })
        EXPECT_EQ(t->GetAnswerTimeout(), 10000);
    CMDVeskTelegramCrc crc(5, wire, work);
    EXPECT_EQ(crc.GetAnswerTimeout(), 200);
}

TEST_F(VeskServiceRequestsTest, AFirmwareBlockReachesTheFlash)
{
    // Writing before StartFwUpdate must be NACKed, yet the parse itself still succeeds.
    CMDVeskTelegramWriteFlash early(5, wire, work);
    EXPECT_GE(Exchange(early), 0);
    EXPECT_TRUE(early.IsAnswerNack()); // no flashing procedure open

    CMDVeskTelegramStartFwUpdate start(6, wire, work);
    ASSERT_GE(Exchange(start), 0);
    EXPECT_TRUE(start.IsAnswerAck());
    sensor.flash[0x10000] = 0x55;
    CMDVeskTelegramEraseFlash erase(7, wire, work);
    erase.SetStartAddress(0x10000);
    erase.SetEndAddress(0x100FF);
    ASSERT_GE(Exchange(erase), 0);
    // The erase covers the seeded byte at 0x10000, so the sensor's flash map ends up empty.
    EXPECT_TRUE(sensor.flash.isEmpty());
    CMDBuffer block(4);
    std::memcpy(block.GetData(), "\x10\x11\x12\x14", 4); // bytes the frame stuffs
    CMDVeskTelegramWriteFlash write(8, wire, work);
    write.SetStartAddress(0x10000);
    write.SetData(block);
    ASSERT_GE(Exchange(write), 0);
    EXPECT_TRUE(write.IsAnswerAck());
    // The last byte arriving at 0x10003 shows the data was unstuffed back to 0x14 on the sensor
    // side.
    EXPECT_EQ(sensor.flash.value(0x10003), 0x14);
    CMDVeskTelegramEndFwUpdate end(9, wire, work);
    ASSERT_GE(Exchange(end), 0);
    EXPECT_TRUE(end.IsAnswerAck());
    EXPECT_FALSE(sensor.updateOpen);
    // Five requests: early write, start, erase, write and end; index 3 is the write sent with tcn
    // 8.
    EXPECT_EQ(sensor.requests.size(), 5);
    EXPECT_EQ(sensor.requests.at(3).tcn, 8);
    // 16 = guard word + address + length (4 each) + the 4 data bytes, header excluded.
    EXPECT_EQ(sensor.requests.at(3).data.size(), 16);
}

TEST_F(VeskServiceRequestsTest, UpdateInformationAndCrcs)
{
    sensor.firmwareMinor = 0x05;
    sensor.firmwareMajor = 0x02;
    sensor.buildDate = "Dec 14 2026";
    sensor.buildTime = "12:34:56";
    sensor.rxBufferSize = 512;
    sensor.firmwareId = 9;
    CMDVeskTelegramGetUpdInfo info(5, wire, work);
    // Before any answer the getters return the placeholders " " and "0.0".
    EXPECT_EQ(info.GetCompilationDateAndTime(), " ");
    EXPECT_EQ(info.GetFirmwareVersion(), "0.0");
    ASSERT_GE(Exchange(info), 0);
    EXPECT_EQ(info.GetFirmwareVersion(), "2.5");
    EXPECT_EQ(info.GetCompilationDateAndTime(), "Dec 14 2026 12:34:56");
    // 11 characters of date + one space + 8 of time = 20.
    EXPECT_EQ(info.GetCompilationDateAndTime().size(), 20);
    EXPECT_EQ(info.GetRxBufferSize(), 512u);
    // The transmit size of 256 comes from the sensor's default, since the test does not set it.
    EXPECT_EQ(info.GetTxBufferSize(), 256u);
    EXPECT_EQ(info.GetFwId(), 9);
    EXPECT_EQ(info.GetSoftwareCrc(), 0x4B4B);

    QByteArray data = sensor.UpdateInfoData();
    // Byte 0 is the minor version and byte 1 the major one, printed in decimal: 0x0A and 0x01 give
    // "1.10".
    data[0] = 0x0A;
    data[1] = 0x01;
    ASSERT_GE(Parse(info, VeskSvcAnswer(0x020E, data)), 0);
    EXPECT_EQ(info.GetFirmwareVersion(), "1.10");
    // Twelve digits in place of the date text make the date unreadable, so the getter returns a
    // null string.
    data.replace(4, 12, "123456789012");
    ASSERT_GE(Parse(info, VeskSvcAnswer(0x020E, data)), 0);
    EXPECT_TRUE(info.GetCompilationDateAndTime().isNull());
    // A payload cut to 49 bytes and one grown by a single byte are both refused with -5.
    EXPECT_EQ(Parse(info, VeskSvcAnswer(0x020E, data.left(49))), -5);
    EXPECT_EQ(Parse(info, VeskSvcAnswer(0x020E, data + QByteArray(1, '\0'))), -5);

    sensor.bootCrc = 0x1234;
    sensor.appCrc = 0xABCD;
    CMDVeskTelegramCrc crc(5, wire, work);
    // nackCount = 1 makes the sensor NACK only the next request; the CRCs stay 0 until the second
    // exchange succeeds.
    sensor.nackCount = 1;
    ASSERT_GE(Exchange(crc), 0);
    EXPECT_TRUE(crc.IsAnswerNack());
    EXPECT_EQ(crc.GetBootPartCrc(), 0);
    EXPECT_EQ(crc.GetAppPartCrc(), 0);
    ASSERT_GE(Exchange(crc), 0);
    EXPECT_EQ(crc.GetBootPartCrc(), 0x1234);
    EXPECT_EQ(crc.GetAppPartCrc(), 0xABCD);
}

TEST_F(VeskServiceRequestsTest, VibrationMeasurement)
{
    CMDVeskTelegramStartVibMeas start(5, wire, work);
    QByteArray raw = VeskSvcRaw(start);
    // 30 bytes = 12 header + a 16-byte parameter block + 2 trailing bytes.
    ASSERT_EQ(raw.size(), 30);
    EXPECT_EQ(raw.mid(12, 16), QByteArray("\x01\x01", 2) + QByteArray(14, '\0'));
    start.SetFlags(CMDVeskTelegramStartVibMeas::FLAGS_CANCEL);
    // The flags occupy the last byte of the block (byte 27); FLAGS_CANCEL writes 4 there.
    EXPECT_EQ(quint8(VeskSvcRaw(start)[27]), 4);
    ASSERT_GE(Exchange(start), 0);
    EXPECT_EQ(sensor.vibrationFlags, 4);

    // The sensor hands out these statuses in turn: 7 (binary 111) has bit 0 set, 10 (binary 1010)
    // has bit 3 set and bit 0 clear.
    sensor.vibrationStatuses = { 7, 10 };
    sensor.vibrationRmsRaw = 2500;
    sensor.vibrationZeroPeakRaw = -1000;
    CMDVeskTelegramGetVibResult result(5, wire, work);
    ASSERT_GE(Exchange(result), 0);
    EXPECT_TRUE(result.GetStatus().IsSet(0));
    ASSERT_GE(Exchange(result), 0);
    EXPECT_TRUE(result.GetStatus().IsSet(3));
    EXPECT_FALSE(result.GetStatus().IsSet(0));
    EXPECT_EQ(result.GetRmsVelocity(), 2500);
    EXPECT_EQ(result.GetZeroPeakVelocity(), -1000);

    // A 32-byte payload: status word plus 30 zero bytes.
    const QByteArray data = VeskWire::U16(10) + QByteArray(30, '\0');
    // For 31 the payload is cut by one byte; for 33 one zero byte is appended; both lengths give
    // -5.
    for (int size : { 31, 33 })
        EXPECT_EQ(
            Parse(result, VeskSvcAnswer(0x030C, data.left(size) + QByteArray(qMax(0, size - 32), '\0'))), -5)
            << size;
    // Velocity is reported by the static supported-values set without any telegram being
    // exchanged.
    EXPECT_TRUE(
        CMDVeskTelegramGetVibResult::GetSupportedValuesSet().IsSet(JXCommonValues::MD_VALUE_VELOCITY));
}

TEST_F(VeskServiceRequestsTest, LaserInformation)
{
    CMDVeskTelegramLaserInfo info(5, wire, work);
    ASSERT_GE(Exchange(info), 0);
    // With the sensor's default laser fields, serial, version and calibration date all read as
    // unavailable or empty.
    EXPECT_FALSE(info.IsSerialAvailable());
    EXPECT_TRUE(info.GetSerialNumber().isEmpty());
    EXPECT_FALSE(info.IsVersionAvailable());
    EXPECT_TRUE(info.GetLaserVersion().isEmpty());
    EXPECT_TRUE(info.GetCalibarationDate().isEmpty());

    sensor.laserSerial = 4294967294u;
    sensor.laserAppVersion = 105;
    sensor.laserHardwareVersion = 210;
    sensor.laserBootVersion = 30000;
    sensor.laserCalibrationDayMonth = 1503;
    sensor.laserCalibrationYear = 2011;
    ASSERT_GE(Exchange(info), 0);
    // The serial prints as an unsigned decimal, so values above 2^31 stay positive.
    EXPECT_EQ(info.GetSerialNumber(), "4294967294");
    // Versions are hundredths: 105 gives "1.05" and 210 gives "2.10", and the laser version
    // combines them as "app(hardware)".
    EXPECT_EQ(info.GetAppSoftwareVersion(), "1.05");
    EXPECT_EQ(info.GetBootSoftwareVersion(), "44.00");
    EXPECT_EQ(info.GetLaserVersion(), "1.05(2.10)");
    // 1503 splits into day 15 and month 03, giving 2011-03-15 in ISO order.
    EXPECT_EQ(info.GetCalibarationDate(), "2011-03-15");

    // A hardware version of 0xFFFF marks the combined version unavailable while the app version is
    // still reported.
    sensor.laserHardwareVersion = 0xFFFF;
    sensor.laserCalibrationYear = 2000;
    ASSERT_GE(Exchange(info), 0);
    EXPECT_FALSE(info.IsVersionAvailable());
    EXPECT_TRUE(info.GetLaserVersion().isEmpty());
    EXPECT_EQ(info.GetAppSoftwareVersion(), "1.05");
    EXPECT_TRUE(info.IsCalibrationAvailable());
    // With year 2000 the calibration is still flagged available, but the date is returned as a
    // null string.
    EXPECT_TRUE(info.GetCalibarationDate().isNull());

    const QByteArray data = sensor.LaserInfoData();
    // Payloads one byte short or one byte long are both refused with -5.
    EXPECT_EQ(Parse(info, VeskSvcAnswer(0x031A, data.left(63))), -5);
    EXPECT_EQ(Parse(info, VeskSvcAnswer(0x031A, data + QByteArray(1, '\0'))), -5);
}

TEST_F(VeskServiceRequestsTest, ResetAndBluetoothMode)
{
    CMDVeskTelegramSetBtMode set(5, wire, work);
    EXPECT_EQ(VeskSvcRaw(set).mid(12, 4), QByteArray(4, '\0'));
    set.SetBluetoothMode(CMDCommon::BLUETOOTH_MODE_DEFAULT);
    // BLUETOOTH_MODE_DEFAULT is written as the little-endian word 1.
    EXPECT_EQ(VeskSvcRaw(set).mid(12, 4), QByteArray("\x01\x00\x00\x00", 4));
    sensor.bluetoothMode = 0;
    ASSERT_GE(Exchange(set), 0);
    EXPECT_EQ(sensor.bluetoothMode, 1u);

    CMDVeskTelegramGetBtMode get(5, wire, work);
    sensor.nackCount = 1;
    ASSERT_GE(Exchange(get), 0);
    EXPECT_TRUE(get.IsAnswerNack());
    // A NACKed answer leaves the mode at 0.
    EXPECT_EQ(get.GetBluetoothMode(), 0u);
    sensor.bluetoothMode = 7;
    ASSERT_GE(Exchange(get), 0);
    EXPECT_EQ(get.GetBluetoothMode(), 7u);
    // A 5-byte payload is refused with -5.
    EXPECT_EQ(Parse(get, VeskSvcAnswer(0x031D, QByteArray(5, '\x01'))), -5);

    CMDVeskTelegramReset first(5, wire, work);
    CMDVeskTelegramReset second(9, wire, work);
    const QByteArray a = VeskSvcRaw(first);
    const QByteArray b = VeskSvcRaw(second);
    ASSERT_EQ(a.size(), 18);
    ASSERT_EQ(b.size(), 18);
    // The two resets differ only in byte 8 and the trailing two bytes, so byte 8 carries the
    // constructor's first argument (the tcn).
    for (int i = 0; i < 16; ++i) {
        if (i != 8) {
            EXPECT_EQ(a[i], b[i]) << i;
        }
    }
    EXPECT_NE(a[8], b[8]);
    EXPECT_NE(a.right(2), b.right(2));
    EXPECT_EQ(VeskSvcU32(a, 12), CMDVeskGuardWords::RESET);

    // The sensor restarts: it sets its power bit and stays silent a while.
    sensor.silentAfterReset = 1;
    ASSERT_GE(Exchange(first), 0);
    EXPECT_TRUE(first.IsAnswerAck());
    EXPECT_EQ(sensor.resets, 1);
    // The first request after the reset gets no answer and returns -2; the next one is answered
    // again.
    EXPECT_EQ(Exchange(get), -2);
    EXPECT_GE(Exchange(get), 0);
    // Bit 0 of the system status is the power bit the sensor sets on restart.
    EXPECT_EQ(sensor.systemStatus & 1, 1);
}

TEST_F(VeskServiceRequestsTest, AreaSettersScaleAndSelectThePlane)
{
    CMDVeskTelegramSetAreas set(5, wire, work);
    QByteArray raw = VeskSvcRaw(set);
    // 54 bytes = 12 header + eight 4-byte area values + two 4-byte angle ranges + 2 trailing
    // bytes.
    ASSERT_EQ(raw.size(), 54);
    EXPECT_EQ(raw.mid(12, 32), QByteArray(32, '\0'));
    // The angle ranges default to 1500000 and 4000000, that is 1.5 and 4.0 scaled by one million.
    EXPECT_EQ(VeskSvcU32(raw, 44), 1500000u);
    EXPECT_EQ(VeskSvcU32(raw, 48), 4000000u);

    set.SetXCenterArea(1.5, CMDCommon::AXIS_PLANE_1);
    set.SetYEndArea(0.25, CMDCommon::AXIS_PLANE_2);
    set.SetXCenterArea(9.0, CMDCommon::AXIS_VIRTUAL_PLANE);
    set.SetEndLaserAngleRange(-0.000002); // rounded half away from zero
    raw = VeskSvcRaw(set);
    // Values are scaled by one million: 1.5 gives 1500000 and 0.25 gives 250000.
    EXPECT_EQ(VeskSvcU32(raw, 12), 1500000u);
    EXPECT_EQ(VeskSvcU32(raw, 12 + 28), 250000u);
    // -0.000002 times one million gives -2, stored as a two's-complement word.
    EXPECT_EQ(int(VeskSvcU32(raw, 48)), -2);
    // None of the eight area words take the virtual-plane value 9.0: the other six stay zero.
    for (int offset : { 4, 8, 12, 16, 20, 24 })
        EXPECT_EQ(VeskSvcU32(raw, 12 + offset), 0u) << offset;
    set.SetXCenterArea(5000.0, CMDCommon::AXIS_PLANE_2); // beyond the 32-bit range: clamped
    // 5000 times one million is 5e9, above 2^31 - 1, so the word holds 2147483647.
    EXPECT_EQ(int(VeskSvcU32(VeskSvcRaw(set), 12 + 8)), 2147483647);

    // The rotating form differs only in its id and so its CRC.
    CMDVeskTelegramSetAreasRot rot(5, wire, work);
    rot.SetXCenterArea(1.5, CMDCommon::AXIS_PLANE_1);
    rot.SetYEndArea(0.25, CMDCommon::AXIS_PLANE_2);
    rot.SetEndLaserAngleRange(-0.000002);
    CMDVeskTelegramSetAreas plain(5, wire, work);
    plain.SetXCenterArea(1.5, CMDCommon::AXIS_PLANE_1);
    plain.SetYEndArea(0.25, CMDCommon::AXIS_PLANE_2);
    plain.SetEndLaserAngleRange(-0.000002);
    const QByteArray a = VeskSvcRaw(plain);
    const QByteArray b = VeskSvcRaw(rot);
    // Bytes 6 and 7 hold the telegram id; everything else up to the trailing two bytes must match.
    EXPECT_EQ(a.left(6) + a.mid(8, 44), b.left(6) + b.mid(8, 44));
    // The id 0x0315 is stored low byte first: 0x15, then 0x03.
    EXPECT_EQ(quint8(b[6]), 0x15);
    EXPECT_EQ(quint8(b[7]), 0x03);
    EXPECT_NE(a.right(2), b.right(2));
    EXPECT_EQ(rot.GetTelegramID(), 0x0315);

    ASSERT_GE(Exchange(plain), 0);
    // The sensor stores exactly the 40 payload bytes of the plain telegram.
    EXPECT_EQ(sensor.basicAreas, a.mid(12, 40));
}

TEST_F(VeskServiceRequestsTest, AreasReadBackBasicAndExtended)
{
    // The first word 0xFFFFFFFF tests unsigned decoding; the angle words 1500000 and 4000000 read
    // back as 1.5 and 4.0.
    sensor.basicAreas = VeskWire::U32(0xFFFFFFFF) + VeskWire::U32(2500000) + QByteArray(24, '\0')
        + VeskWire::U32(1500000) + VeskWire::U32(4000000);
    CMDVeskTelegramGetAreas basic(5, wire, work);
    // Before an answer, the getters return NaN.
    EXPECT_TRUE(CMDCommon::IsNan(basic.GetXCenterArea(CMDCommon::AXIS_ALL)));
    ASSERT_GE(Exchange(basic), 0);
    // 0xFFFFFFFF read unsigned and divided by one million gives 4294.967295.
    EXPECT_DOUBLE_EQ(basic.GetXCenterArea(CMDCommon::AXIS_PLANE_1), 4294.967295);
    EXPECT_DOUBLE_EQ(basic.GetYCenterArea(CMDCommon::AXIS_PLANE_1), 2.5);
    EXPECT_DOUBLE_EQ(basic.GetCenterLaserAngleRange(), 1.5);
    EXPECT_DOUBLE_EQ(basic.GetEndLaserAngleRange(), 4.0);
    sensor.nackCount = 1;
    ASSERT_GE(Exchange(basic), 0);
    EXPECT_TRUE(basic.IsAnswerNack());
    // A NACK leaves the values from the previous answer in place.
    EXPECT_DOUBLE_EQ(basic.GetYCenterArea(CMDCommon::AXIS_PLANE_1), 2.5);

    // The received-length limit: 104 bytes pass, 105 are refused.
    const QByteArray frame = sensor.AnswerBytes(vesktest::Bytes(*basic.CreateReqMDB()));
    // The padding brings the whole input to exactly 104 bytes, placed ahead of a valid frame.
    const QByteArray pad(104 - frame.size(), 'x');
    EXPECT_GE(basic.ParseAnsMDB(vesktest::Buffer(pad + frame)), 0);
    EXPECT_EQ(basic.ParseAnsMDB(vesktest::Buffer(pad + "x" + frame)), -3);

    CMDVeskTelegramSetDetectorAreasEx set(5, wire, work);
    QByteArray raw = VeskSvcRaw(set);
    // 90 bytes = 12 header + a 76-byte payload + 2 trailing bytes; by default the payload's last
    // three bytes are 0xFF.
    ASSERT_EQ(raw.size(), 90);
    EXPECT_EQ(raw.mid(12, 76), QByteArray(73, '\0') + QByteArray(3, '\xFF'));
    set.SetAllLedAction(CMDCommon::AREA_SETTING_2);
    // -0.000001 scales to -1, which the extended getter later reads back as signed.
    set.SetXCenterArea(-0.000001, CMDCommon::AXIS_PLANE_1);
    set.SetYDirEndLaserAngleRange(3.0);
    raw = VeskSvcRaw(set);
    const QByteArray second = QByteArray::fromHex("00"
                                                  "00000000"
                                                  "20200000"
                                                  "555A535C"
                                                  "30303030"
                                                  "01020408"
                                                  "11121418");
    // The 25 bytes from payload offset 48 hold the LED actions that AREA_SETTING_2 writes.
    EXPECT_EQ(raw.mid(12 + 48, 25), second);
    {
        k4test::MessageLog messages;
        for (int setting : { 0, 3 })
            set.SetAllLedAction(CMDCommon::EAreaSetting(setting));
        EXPECT_TRUE(messages.Lines().contains(
            "CMDVeskTelegramSetDetectorAreasEx::SetAllLedAction - not supported geometry setting 3"));
    }
    EXPECT_EQ(VeskSvcRaw(set), raw);
    set.SetAllLedAction(CMDCommon::AREA_SETTING_1);
    EXPECT_EQ(VeskSvcRaw(set).mid(12 + 48, 25),
        QByteArray(1, '\0') + QByteArray(16, '\x20') + QByteArray::fromHex("0102040811121418"));
    // The SETTING_1 telegram sent here is what the extended read below returns.
    ASSERT_GE(Exchange(set), 0);

    CMDVeskTelegramGetDetectorAreasEx extended(5, wire, work);
    ASSERT_GE(Exchange(extended), 0);
    EXPECT_DOUBLE_EQ(extended.GetXCenterArea(CMDCommon::AXIS_PLANE_1), -0.000001); // read signed
    EXPECT_DOUBLE_EQ(extended.GetYDirEndLaserAngleRange(), 3.0);
    // 0x20 and 0x18 are bytes from the SETTING_1 block just sent; the virtual plane reads 0.
    EXPECT_EQ(extended.GetXPosOkAction(CMDCommon::AXIS_PLANE_2), 0x20);
    EXPECT_EQ(extended.GetLowerRightAngleEndAction(), 0x18);
    EXPECT_EQ(extended.GetYNegEndAction(CMDCommon::AXIS_VIRTUAL_PLANE), 0);
}
