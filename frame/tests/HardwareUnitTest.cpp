/*
 * Tests CJXHardwareUnit against HardwareFixture's simulated microcontroller daemon, register
 * device, frame buffer, clock and profile. Each test calls the unit, then checks what resulted:
 * the recorded daemon requests, register words, frame-buffer levels, posted events or environment
 * variables. UnitTestLe32 reads little-endian 32-bit fields out of request data, and the two
 * request codes pick the LED and clock requests out of the recorded ones. Several unit settings
 * are class-wide. For that reason TearDown resets power blocking and the environment, and Undim
 * brings back the undimmed state.
 */
#include "common/CJXSingleton.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/tests/HardwareFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QSocketNotifier>

#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

using k4test::McuDaemonSimulator;

namespace {

const uint16_t UNITTEST_SET_LEDS = 0x0300;
const uint16_t UNITTEST_SET_RTC = 0x0306;

// Builds the value low byte first from at to at+3; for example, bytes 10 00 00 00 give 0x10.
int32_t UnitTestLe32(const QByteArray& data, int at)
{
    uint32_t v = 0;
    // The uint8_t cast keeps a negative char from sign-extending into the higher bytes.
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(data[at + i])) << (8 * i);
    return int32_t(v);
}

} // namespace

class HardwareUnitTest : public HardwareFixture {
protected:
    void TearDown() override
    {
        unit.reset();
        // Power blocking is class-wide, so it is cleared here even if the test stopped before
        // clearing it.
        CJXHardwareUnit::SetBlockedPower(false);
        qunsetenv("LCD_BRIGHTNESS");
        qunsetenv("LCD_BRIGHTNESS_DIM");
        qunsetenv("KTROSERIALNUMBER");
        HardwareFixture::TearDown();
    }
    // Leaves the class-wide dimmed flag as a fresh program has it.
    void Undim()
    {
        unit->DimScreen(false);
        ASSERT_FALSE(CJXHardwareUnit::IsScreenDimmed());
    }

    // gtest creates the unit when it constructs the fixture, which happens before
    // HardwareFixture's SetUp.
    std::unique_ptr<CJXHardwareUnit> unit = std::make_unique<CJXHardwareUnit>();
    HardwareEventRecorder target;
};

TEST_F(HardwareUnitTest, LedRequestsAreSentOnlyForChanges)
{
    EXPECT_TRUE(unit->SetLedsOn(0x10));
    EXPECT_TRUE(unit->SetLedsOn(0x10));
    // The repeated SetLedsOn(0x10) sends nothing, so only one LED request is recorded.
    ASSERT_EQ(RequestsOf(UNITTEST_SET_LEDS).size(), 1);
    const QByteArray on = McuDaemonSimulator::Data(RequestsOf(UNITTEST_SET_LEDS)[0]);
    // The first field is the LED mask and the second the state: -1 for on and, as checked below, 0
    // for off.
    EXPECT_EQ(UnitTestLe32(on, 0), 0x10);
    EXPECT_EQ(UnitTestLe32(on, 4), -1);

    EXPECT_TRUE(unit->SetLedsOff(0x10));
    EXPECT_TRUE(unit->SetLedsOff(0x10));
    ASSERT_EQ(RequestsOf(UNITTEST_SET_LEDS).size(), 2);
    EXPECT_EQ(UnitTestLe32(McuDaemonSimulator::Data(RequestsOf(UNITTEST_SET_LEDS)[1]), 4), 0);
    EXPECT_EQ(unit->GetLedsOnMask(), 0);

    EXPECT_TRUE(unit->SetLedsBlinking(0x04));
    EXPECT_TRUE(unit->SetLedsBlinking(0x04));
    EXPECT_EQ(RequestsOf(UNITTEST_SET_LEDS).size(), 3);
    EXPECT_EQ(unit->GetLedsBlinkingMask(), 0x04);
    // Fast blinking is always sent.
    EXPECT_TRUE(unit->SetLedsBlinkingFast(0x04));
    EXPECT_TRUE(unit->SetLedsBlinkingFast(0x04));
    EXPECT_EQ(RequestsOf(UNITTEST_SET_LEDS).size(), 5);
}

TEST_F(HardwareUnitTest, OnlyTheseLedsKeepsTheBluetoothLed)
{
    ASSERT_TRUE(unit->SetLedsOn(0x20));
    ASSERT_TRUE(unit->SetLedsOn(0x10));
    EXPECT_TRUE(unit->SetOnlyTheseLedsOn(0x08));
    const QList<QByteArray> sent = RequestsOf(UNITTEST_SET_LEDS);
    // The two ASSERTed calls each sent one request; then one off and one on follow.
    ASSERT_EQ(sent.size(), 4);
    // Off goes only to 0x10: its mask holds the application LEDs that are on.
    EXPECT_EQ(UnitTestLe32(McuDaemonSimulator::Data(sent[2]), 0), ~0x08 & 0x5C);
    EXPECT_EQ(UnitTestLe32(McuDaemonSimulator::Data(sent[2]), 4), 0);
    EXPECT_EQ(UnitTestLe32(McuDaemonSimulator::Data(sent[3]), 0), 0x08);
    // 0x20 stays on from the first call, and 0x08 is added, giving 0x28.
    EXPECT_EQ(unit->GetLedsOnMask(), 0x28);
}

TEST_F(HardwareUnitTest, FailedLedRequestKeepsTheMasks)
{
    msp_set_time_divisor(50);
    daemon.SetSilent(UNITTEST_SET_LEDS);
    // With LED requests unanswered, the on mask stays 0, yet the blinking mask takes 0x04 although
    // that request failed too.
    EXPECT_FALSE(unit->SetLedsOn(0x10));
    EXPECT_EQ(unit->GetLedsOnMask(), 0);
    EXPECT_FALSE(unit->SetLedsBlinkingFast(0x04));
    EXPECT_EQ(unit->GetLedsBlinkingMask(), 0x04);
}

TEST_F(HardwareUnitTest, BrightnessLimitsAndStartValues)
{
    EXPECT_TRUE(unit->SetScreenBrightness(40));
    // 5 and 61 are refused, and the range 54 matches 60 minus 6.
    EXPECT_FALSE(unit->SetScreenBrightness(5));
    EXPECT_FALSE(unit->SetScreenBrightness(61));
    int level = 0;
    unit->GetScreenBrightness(level);
    EXPECT_EQ(level, 40);
    EXPECT_EQ(CJXHardwareUnit::GetBrightnessRange(), 54);

    struct Case {
        const char* dim;
        int dimmed;
    } dims[] = { { "59", 59 }, { "60", 6 }, { "7", 7 }, { "6", 6 }, { "x", 6 }, { nullptr, 6 } };
    for (const Case& c : dims) {
        if (c.dim)
            qputenv("LCD_BRIGHTNESS_DIM", c.dim);
        else
            qunsetenv("LCD_BRIGHTNESS_DIM");
        unit->GetSystemBrightnessBrighntessConstraints();
        EXPECT_EQ(CJXHardwareUnit::GetDimmedBrightness(), c.dimmed) << (c.dim ? c.dim : "unset");
    }

    // Without a profile the start value 100 is out of range: the maximum.
    qputenv("LCD_BRIGHTNESS", "20");
    unit->GetSystemBrightnessBrighntessConstraints();
    unit->GetScreenBrightness(level);
    EXPECT_EQ(level, 60);

    // With a profile, LCD_BRIGHTNESS 20 becomes the start value. 80 lies above the range and gives
    // 60, and a SYS_SCREENBRIGHTNESS of 33 in the profile wins over the variable.
    Profile();
    unit->GetSystemBrightnessBrighntessConstraints();
    unit->GetScreenBrightness(level);
    EXPECT_EQ(level, 20);
    qputenv("LCD_BRIGHTNESS", "80");
    unit->GetSystemBrightnessBrighntessConstraints();
    unit->GetScreenBrightness(level);
    EXPECT_EQ(level, 60);
    Profile()->SetParam("SYS_SCREENBRIGHTNESS", 33);
    unit->GetSystemBrightnessBrighntessConstraints();
    unit->GetScreenBrightness(level);
    EXPECT_EQ(level, 33);
    // The register device got the level too (low board variant: 33*0.71+4).
    EXPECT_EQ(RegisterWord(REG_PWM0_BASE + 4), 27u);
}

TEST_F(HardwareUnitTest, DimmingKeepsTheFirstSavedBrightness)
{
    Undim();
    ASSERT_TRUE(unit->SetScreenBrightness(40));
    unit->DimScreen(true);
    int level = 0;
    unit->GetScreenBrightness(level);
    EXPECT_EQ(level, CJXHardwareUnit::GetDimmedBrightness());
    // Dimming twice keeps the 40 saved by the first call, so undimming restores 40 and not the
    // dimmed level.
    unit->DimScreen(true);
    unit->DimScreen(false);
    unit->GetScreenBrightness(level);
    EXPECT_EQ(level, 40);
    EXPECT_FALSE(CJXHardwareUnit::IsScreenDimmed());
    unit->SetScreenBrightness(50);
    // Undimming while not dimmed keeps the current 50.
    unit->DimScreen(false);
    unit->GetScreenBrightness(level);
    EXPECT_EQ(level, 50);
}

TEST_F(HardwareUnitTest, BlankingGoesToTheFrameBufferAndSwitchesTheBacklightOff)
{
    Undim();
    ASSERT_TRUE(unit->SetScreenBrightness(40));
    ASSERT_NE(RegisterWord(REG_PWM0_BASE + 4), 0u);
    EXPECT_TRUE(unit->BlankScreen(true));
    EXPECT_EQ(RegisterWord(REG_PWM0_BASE + 4), 0u);
    EXPECT_TRUE(CJXHardwareUnit::IsScreenDimmed());
    EXPECT_TRUE(unit->BlankScreen(false));
    // The frame buffer got 3 on blanking and 0 on unblanking.
    EXPECT_EQ(frameBuffer.levels, (QList<int> { 3, 0 }));
    // Unblanking leaves the backlight to undimming.
    EXPECT_EQ(RegisterWord(REG_PWM0_BASE + 4), 0u);
    EXPECT_TRUE(CJXHardwareUnit::IsScreenDimmed());
    unit->DimScreen(false);
    EXPECT_NE(RegisterWord(REG_PWM0_BASE + 4), 0u);

    // Without a frame-buffer device the backlight still goes off.
    CJXFrameBuffer::SetInstance(nullptr);
    unit->SetScreenBrightness(40);
    EXPECT_FALSE(unit->BlankScreen(true));
    EXPECT_EQ(RegisterWord(REG_PWM0_BASE + 4), 0u);
    unit->DimScreen(false);
}

TEST_F(HardwareUnitTest, PortDeviceNamesAndLocks)
{
    // Port 258 maps to rfcomm2 and RS232_1 to JXSerialPort0. Port 2 has no device and cannot be
    // selected.
    EXPECT_EQ(unit->GetPortDeviceName(CJXPort::EPort(258)), QString("/dev/rfcomm2"));
    EXPECT_EQ(unit->GetPortDeviceName(CJXPort::PORT_RS232_1), QString("/dev/JXSerialPort0"));
    EXPECT_EQ(unit->GetPortDeviceName(CJXPort::EPort(2)), QString());
    EXPECT_EQ(unit->GetAvailablePorts().size(), 1);
    EXPECT_FALSE(unit->SelectPort(CJXPort::EPort(2)));

    // Locking 257 also selects it. Locking it again succeeds, while locking 258 fails and 258 then
    // reads as locked.
    EXPECT_TRUE(unit->LockPort(CJXPort::EPort(257)));
    EXPECT_EQ(unit->GetSelectedPort(), 257);
    EXPECT_TRUE(unit->LockPort(CJXPort::EPort(257)));
    EXPECT_FALSE(unit->LockPort(CJXPort::EPort(258)));
    EXPECT_TRUE(unit->IsPortLocked(CJXPort::EPort(258)));
    EXPECT_FALSE(unit->IsPortLocked(CJXPort::PORT_RS232_1));
    EXPECT_FALSE(unit->LockPort(CJXPort::EPort(2)));
    // Two unlocks succeed and a third fails, matching the two locks taken, so locks on one port
    // are counted.
    EXPECT_TRUE(unit->UnlockPort(CJXPort::EPort(257)));
    EXPECT_TRUE(unit->UnlockPort(CJXPort::EPort(257)));
    EXPECT_FALSE(unit->UnlockPort(CJXPort::EPort(257)));
    EXPECT_FALSE(unit->IsPortLocked(CJXPort::EPort(257)));
}

TEST_F(HardwareUnitTest, PowerRequestWhileBlockedIsAppliedOnUnblocking)
{
    // The line is switched through the set register (GPIO 83).
    const auto switchedOn = [] { return (RegisterWord(REG_GPIO_BASE + 0x20) & (1u << 19)) != 0; };
    ASSERT_TRUE(unit->SetPortPower(CJXPort::PORT_RS232_1, false));
    ASSERT_FALSE(switchedOn());
    // While power is blocked, the request succeeds but the line stays off and GetPortPower reports
    // off. Unblocking applies the held request.
    CJXHardwareUnit::SetBlockedPower(true);
    EXPECT_TRUE(unit->SetPortPower(CJXPort::PORT_RS232_1, true));
    EXPECT_FALSE(switchedOn());
    bool on = true;
    EXPECT_TRUE(unit->GetPortPower(on, CJXPort::PORT_RS232_1));
    EXPECT_FALSE(on);
    CJXHardwareUnit::SetBlockedPower(false);
    EXPECT_TRUE(switchedOn());

    // A fresh register device clears the line. Power on port 257 is then kept and read back
    // without setting GPIO 83.
    ASSERT_TRUE(MakeRegisterDevice());
    EXPECT_TRUE(unit->SetPortPower(CJXPort::EPort(257), true));
    EXPECT_FALSE(switchedOn());
    on = false;
    EXPECT_TRUE(unit->GetPortPower(on, CJXPort::EPort(257)));
    EXPECT_TRUE(on);
    on = false;
    // Port 2 has no power control: the call fails and leaves on untouched.
    EXPECT_FALSE(unit->GetPortPower(on, CJXPort::EPort(2)));
    EXPECT_FALSE(on);
}

TEST_F(HardwareUnitTest, UsbPowerReportsWhetherItWasSwitched)
{
    // GPIO 15 tells the board variant; only where it reads high is the USB
    // output power switchable.
    const auto setVariant = [](bool high) {
        const uint32_t level = high ? 1u << 15 : 0u;
        const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_WRONLY);
        // Writes the variant level as the first GPIO word of the simulated /dev/mem.
        const bool written = pwrite(fd, &level, 4, off_t(REG_GPIO_BASE)) == 4;
        close(fd);
        return written;
    };
    struct Case {
        const char* what;
        bool registers;
        bool switchable;
        bool on;
        bool result;
    };
    const Case cases[] = {
        { "switchable, on", true, true, true, true },
        { "switchable, off", true, true, false, true },
        { "fixed, on", true, false, true, false },
        { "fixed, off", true, false, false, false },
        { "no registers", false, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.registers) {
            ASSERT_TRUE(MakeRegisterDevice());
            ASSERT_TRUE(setVariant(c.switchable));
        } else {
            // With /dev/mem gone, SetUSBPower reports false.
            QFile::remove(k4test::SysPath("/dev/mem"));
        }
        EXPECT_EQ(CJXHardwareUnit::SetUSBPower(c.on), c.result);
    }
    // Restores the register device for the tests after this one.
    ASSERT_TRUE(MakeRegisterDevice());
}

TEST_F(HardwareUnitTest, BatteryReadingsGiveTheirEvents)
{
    unit->SetJXEventTarget(&target);
    struct Case {
        uint8_t flags;
        uint8_t charge;
        unsigned int wParam;
        long lParam;
    } cases[] = {
        { AKKU_EMPTY | AKKU_CHARGING, 5, 2, 102 },
        { AKKU_EXTSUPPLY | AKKU_NEARLYEMPTY, 5, 2, 101 },
        { AKKU_EMPTY, 3, 4, 0 },
        { AKKU_NEARLYEMPTY, 9, 3, 0 },
        { 0, 77, 2, 77 },
        { 0, 200, 2, 100 },
    };
    for (const Case& c : cases) {
        SetBattery(6000, c.charge, c.flags);
        ASSERT_TRUE(unit->GetBatteryData());
        unit->SendBatteryEvents();
        const auto events = target.Take();
        ASSERT_EQ(events.size(), 1) << int(c.flags);
        EXPECT_EQ(events[0].id, 4004);
        EXPECT_EQ(events[0].wParam, c.wParam) << int(c.flags);
        EXPECT_EQ(events[0].lParam, c.lParam) << int(c.flags);
    }

    SetBattery(6000, 50, AKKU_LOADERROR | AKKU_NBAT);
    int charge = 0, full1 = 0, full2 = 0, r1 = -1, r2 = -1, status = 0;
    QString build, text;
    ASSERT_TRUE(unit->GetBatteryData(charge, full1, full2, r1, r2, status, build, text));
    EXPECT_EQ(charge, 50);
    EXPECT_EQ(status, CJXHardwareUnit::BATTERY_LOAD_ERROR | CJXHardwareUnit::BATTERY_NO_BATTERY);
    EXPECT_EQ(full1 + full2 + r1 + r2, 200);
    EXPECT_EQ(text, QString("0"));
    EXPECT_FALSE(build.isEmpty());
    // A reading of 6000 is enough for the 5450 limit; 5449 is not.
    EXPECT_TRUE(CJXHardwareUnit::CheckBatteryPower(5450));
    SetBattery(5449, 50, 0);
    EXPECT_FALSE(CJXHardwareUnit::CheckBatteryPower(5450));

    msp_set_time_divisor(50);
    // With the battery request unanswered, GetBatteryData fails, the status reads 0xFFF and the
    // event's lParam is -1. CheckBatteryPower then passes.
    daemon.SetSilent(0x040B);
    EXPECT_FALSE(unit->GetBatteryData());
    EXPECT_EQ(unit->GetBatteryStatus(), 0xFFF);
    unit->SendBatteryEvents();
    const auto failed = target.Take();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0].wParam, 2u);
    EXPECT_EQ(failed[0].lParam, -1);
    EXPECT_TRUE(CJXHardwareUnit::CheckBatteryPower(5450));
}

TEST_F(HardwareUnitTest, LowOrEmptyEventsOnlyWithoutSupply)
{
    unit->SetJXEventTarget(&target);
    SetBattery(6000, 1, AKKU_NEARLYEMPTY | AKKU_EMPTY);
    // Both flags give two events, 3 then 4. With external supply also flagged, none is sent.
    unit->SendBatteryLowOrEmptyEvents();
    auto events = target.Take();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].wParam, 3u);
    EXPECT_EQ(events[1].wParam, 4u);
    SetBattery(6000, 1, AKKU_NEARLYEMPTY | AKKU_EMPTY | AKKU_EXTSUPPLY);
    unit->SendBatteryLowOrEmptyEvents();
    EXPECT_TRUE(target.Take().isEmpty());
}

TEST_F(HardwareUnitTest, BatteryInputRecordsRebuildTheStatus)
{
    // Write end of a FIFO that stands in for the input device the unit reads after Initialize.
    const int writer = MakeInputFifo("/dev/input/event1");
    ASSERT_GE(writer, 0);
    SetBattery(6000, 60, 0);
    unit->Initialize();
    unit->SetJXEventTarget(&target);
    // Drops the events Initialize posted, so only those from the records below are counted.
    target.Take();

    // Another type, then a short record, then a battery record: only the
    // last one counts.
    const QByteArray other = InputRecord(1, 0, 1, 28, 1);
    ASSERT_EQ(write(writer, other.constData(), 16), 16);
    QCoreApplication::processEvents();
    EXPECT_TRUE(target.Take().isEmpty());
    const QByteArray battery = InputRecord(2, 0, 30, 42 << 8, AKKU_NEARLYEMPTY);
    ASSERT_EQ(write(writer, battery.constData(), 16), 16);
    QList<HardwareEventRecorder::Posted> events;
    k4test::WaitFor([&] {
        events += target.Take();
        return !events.isEmpty();
    });
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].wParam, 3u);
    EXPECT_EQ(unit->GetBatteryStatus(), CJXHardwareUnit::BATTERY_NEARLY_EMPTY);

    const QByteArray charging = InputRecord(3, 0, 30, 42 << 8, AKKU_CHARGING);
    // Only 10 of the record's 16 bytes are written, and such a short record posts nothing.
    ASSERT_EQ(write(writer, charging.constData(), 10), 10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(target.Take().isEmpty());
    unit->DeInitialize();
    close(writer);
}

TEST_F(HardwareUnitTest, InitializeSwitchesAllLedsOffAndReportsTheBattery)
{
    SetBattery(6000, 70, 0);
    EXPECT_TRUE(unit->Initialize());
    EXPECT_TRUE(unit->IsEnabled());
    const QList<QByteArray> leds = RequestsOf(UNITTEST_SET_LEDS);
    ASSERT_EQ(leds.size(), 1);
    // Initialize sends one LED request with mask 0x7C and sets the frame buffer to 0.
    EXPECT_EQ(UnitTestLe32(McuDaemonSimulator::Data(leds[0]), 0), 0x7C);
    EXPECT_EQ(frameBuffer.levels, QList<int> { 0 });
}

TEST_F(HardwareUnitTest, TimeZoneSettingAndZoneFile)
{
    Profile();
    struct Case {
        int halfHours;
        const char* setting;
        const char* zone;
        int readBack;
    } cases[] = {
        // Read back as set, in the regional table or not; GMT+0:30 reads as
        // -1 like no zone, which ReadTimeZone tells apart.
        { 3, "GMT-1:30", "GMT+01:30", 3 },
        { -2, "GMT+1:00", "GMT-01", -2 },
        { 0, "GMT+0:00", "GMT00", 0 },
        { -1, "GMT+0:30", "GMT-00:30", -1 },
        { 11, "GMT-5:30", "GMT+05:30", 11 },
        { -24, "GMT+12:00", "GMT-12", -24 },
        { 48, "GMT-24:00", "GMT+24", 48 },
    };
    // Each case sets a count of half-hours. For 3 (1:30 ahead), the setting stores GMT-1:30 and
    // the zone file is GMT+01:30. For 11 (5:30), the setting is GMT-5:30 and the file GMT+05:30.
    // Whole hours drop the minutes in the file name.
    for (const Case& c : cases) {
        unit->SetTimeZone(c.halfHours);
        QString stored;
        ASSERT_TRUE(Profile()->GetParam("SYS_TIME_ZONE", stored));
        EXPECT_EQ(stored, QString(c.setting));
        EXPECT_EQ(QString::fromLocal8Bit(qgetenv("TZ")), ":" + k4test::SysPath("/kantro/zoneinfo/") + c.zone);
        EXPECT_EQ(unit->GetTimeZone(), c.readBack) << c.setting;
        int zone = 99;
        EXPECT_TRUE(unit->ReadTimeZone(zone)) << c.setting;
        EXPECT_EQ(zone, c.halfHours) << c.setting;
    }
    Profile()->SetParam("SYS_TIME_ZONE", "GMT00");
    // GMT00 reads as zone 0.
    EXPECT_EQ(unit->GetTimeZone(), 0);
    // Texts the regional screen does not take are no zone, not UTC.
    for (const char* text : { "xyz", "GMT+1:45", "GMT+1", "GMT+99:00", "GMT-24:30", "" }) {
        Profile()->SetParam("SYS_TIME_ZONE", text);
        EXPECT_EQ(unit->GetTimeZone(), -1) << text;
        int zone = 99;
        EXPECT_FALSE(unit->ReadTimeZone(zone)) << text;
    }
    Profile()->SetParam("SYS_TIME_ZONE", "GMT+3:30");
    // GMT+3:30 gives -7: 3.5 hours is 7 half-hours, and the sign is inverted.
    EXPECT_EQ(unit->GetTimeZone(), -7);
}

// The unit reads the program's profile, the process's one instance, and only
// while it exists.
TEST_F(HardwareUnitTest, SettingsComeFromTheProgramsProfileWhileItExists)
{
    // Before any profile exists the unit finds no zone and returns -1.
    EXPECT_EQ(unit->GetTimeZone(), -1);
    Profile()->SetParam("SYS_TIME_ZONE", "GMT+3:30");
    EXPECT_EQ(unit->GetTimeZone(), -7);
    {
        // A second profile is not the program's: it neither takes the place
        // of the first nor takes it away when it goes.
        const CSAApplicationProfile other;
        EXPECT_EQ(unit->GetTimeZone(), -7);
    }
    EXPECT_EQ(unit->GetTimeZone(), -7);
    // After DestroyInstance the unit sees no profile and reads -1. The next Profile() call gives a
    // new instance, which the unit reads and writes.
    CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    EXPECT_EQ(unit->GetTimeZone(), -1);
    unit->SetTimeZone(4);
    // The next profile is read (and written) again.
    Profile()->SetParam("SYS_TIME_ZONE", "GMT-5:30");
    EXPECT_EQ(unit->GetTimeZone(), 11);
    unit->SetTimeZone(-2);
    QString stored;
    ASSERT_TRUE(Profile()->GetParam("SYS_TIME_ZONE", stored));
    EXPECT_EQ(stored, QStringLiteral("GMT+1:00"));
}

TEST_F(HardwareUnitTest, ZoneChangesReplaceTheVariableInPlace)
{
    // Other threads read the environment while the zone changes: it must
    // not move, nor TZ change its place in it.
    Profile();
    const QByteArray saved = qgetenv("TZ");
    qunsetenv("TZ");
    // With TZ unset, KeepTimeZoneVariable sets it to :/etc/localtime.
    CJXHardwareUnit::KeepTimeZoneVariable();
    ASSERT_NE(std::getenv("TZ"), nullptr);
    EXPECT_EQ(QByteArray(std::getenv("TZ")), QByteArray(":/etc/localtime"));
    // The environ table and the TZ slot are noted, so the loop can check that SetTimeZone
    // overwrites that entry and does not reallocate the table.
    char** const table = environ;
    int slot = -1;
    for (int i = 0; environ[i]; ++i)
        if (qstrncmp(environ[i], "TZ=", 3) == 0)
            slot = i;
    ASSERT_GE(slot, 0);
    for (const int zone : { 3, -2, 0, 11 }) {
        unit->SetTimeZone(zone);
        EXPECT_EQ(environ, table) << zone;
        EXPECT_EQ(qstrncmp(environ[slot], "TZ=", 3), 0) << zone;
    }
    // A variable already there is kept.
    CJXHardwareUnit::KeepTimeZoneVariable();
    // The last zone set was 11, so TZ still names GMT+05:30; the second call did not reset it.
    EXPECT_EQ(QString::fromLocal8Bit(qgetenv("TZ")), ":" + k4test::SysPath("/kantro/zoneinfo/GMT+05:30"));
    // Restores the TZ the process had before the test.
    qputenv("TZ", saved);
}

TEST_F(HardwareUnitTest, SystemDateReachesTheClockAndTheMicrocontroller)
{
    // 250 ms past the second: the clock gets 1700000000 seconds and 250000 microseconds, and the
    // RTC request carries the seconds only.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(1700000000250LL, Qt::UTC);
    EXPECT_TRUE(unit->SetSystemDate(date));
    ASSERT_EQ(clock.settings.size(), 1);
    EXPECT_EQ(clock.settings[0].first, 1700000000LL);
    EXPECT_EQ(clock.settings[0].second, 250000LL);
    const QList<QByteArray> rtc = RequestsOf(UNITTEST_SET_RTC);
    ASSERT_EQ(rtc.size(), 1);
    EXPECT_EQ(UnitTestLe32(McuDaemonSimulator::Data(rtc[0]), 0), 1700000000);

    // When the clock refuses the date, no RTC request is sent after it.
    clock.accept = false;
    EXPECT_FALSE(unit->SetSystemDate(date));
    EXPECT_EQ(RequestsOf(UNITTEST_SET_RTC).size(), 1);
}

TEST_F(HardwareUnitTest, IdentityFromTheEnvironment)
{
    EXPECT_EQ(unit->GetHardwareSerialNumber(), QString());
    qputenv("KTROSERIALNUMBER", "1234567890");
    // The serial number is cut to its first eight characters; without the variable it is empty.
    EXPECT_EQ(unit->GetHardwareSerialNumber(), QString("12345678"));
    int temperature = 0;
    EXPECT_FALSE(unit->GetHousingTemperature(temperature));
    EXPECT_FALSE(unit->IsConnected());
}
