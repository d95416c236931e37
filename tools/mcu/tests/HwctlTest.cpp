// hwctl as a process: through mcudaemon to the simulated microcontroller, on
// register files in the sysroot, and its answers to bad input.
#include "hwaccess/hwaccess.h"
#include "tests/support/ToolRun.h"
#include "tools/mcu/tests/FlasherTestSupport.h"
#include "tools/mcu/tests/McuTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include <ctime>

using namespace k4mcutest;
using k4flashtest::HexEnd;
using k4flashtest::HexRecord;
using k4flashtest::MakeRegisterFile;
using k4flashtest::RegisterWord;
using k4flashtest::SetRegisterWord;

namespace {

class HwctlTest : public McuDaemonTest {
protected:
    k4test::ToolRun Hwctl(const QList<QByteArray>& args)
    {
        return k4test::RunTool(K4_HWCTL, args, { { "TZ", "UTC" }, { "LC_ALL", "C" } });
    }
};

// What the microcontroller received, each frame once: a request whose
// answer comes after a try's share of the time-out is sent again, so how
// often a frame comes depends on the machine's load.
QByteArray HwctlFramesOnce(const QByteArray& received)
{
    QByteArray once;
    QByteArray last;
    int start = 0;
    while (start < received.size()) {
        // A frame ends after ">" and four CRC digits with "=".
        const int crc = received.indexOf('>', start);
        const int end = crc < 0 ? received.size() : qMin(received.size(), crc + 6);
        const QByteArray frame = received.mid(start, end - start);
        if (frame != last)
            once += frame;
        last = frame;
        start = end;
    }
    return once;
}

QList<uint16_t> HwctlRequestsOnce(const QList<uint16_t>& requests)
{
    QList<uint16_t> once;
    for (const uint16_t id : requests) {
        if (once.isEmpty() || once.last() != id)
            once.append(id);
    }
    return once;
}

QByteArray HwctlCtime(uint32_t seconds)
{
    const time_t t = time_t(seconds);
    tm parts {};
    gmtime_r(&t, &parts);
    // asctime, as ctime, names days and months in English under any locale.
    char text[64];
    return asctime_r(&parts, text);
}

const QByteArray kHwctlUsage
    = "\nThis is the Hardware Abstraction Layer for LUMOVEX smart - hwtool\n\n"
      "Version: 1.02\n\n"
      "usage: hwctl [-fm hexfile | -b brightness| -gdp | -rm | -beep duration]\n"
      "       hwctl [-sl leds ontime period duration | -gl]\n"
      "       hwctl [-skp StartDelay Repeatdelay Repeatmask BeepMask BeepRepMask BeepDuration]\n"
      "       hwctl [-shutdown | -getrtc | -setosclock | -setrtc\n"
      "       hwctl [-display | -dp | -usbp]\n"
      "   -fm: flash hexfile to MSP\n"
      "   -rm: reset MSP and keeps time of msp\n"
      "   -sl: set leds (leds: Bit0=red Bit1=yellow Bit2=green Bit3=blue Bit4=blue)\n"
      "                  leds ontime period duration\n"
      "   -shutdown: shutdown the immediately\n"
      "   -getrtc: Get time from RTC over MSP\n"
      "   -setosclock: Get time from MSP and set the system time\n"
      "   -setrtc: Set time (in seconds from 1.1.1970) to MSP \n"
      "            To set system time use 'date +%s | xargs hwtool -setrtc'\n"
      "   -beep: generate a beep with duration ms\n"
      "   -display : 0|1 set Display on/off\n"
      "   -b: set brightness (0..100)\n"
      "   -gmb: get MSP build number\n"
      "   -skp: set keyboard parameter\n"
      "   -gl: get leds \n"
      "   -blp: set display backlight to 0% (0) or 100%(1) \n"
      "   -ai: get accu info (adapted for Morvane)\n"
      "   -eai: get Morvane accu info\n"
      "   -dp: set power at RS232 connector to state (0=off 1=on)\n"
      "   -gdp: get power state at RS232 connector \n"
      "   -usbp: use power from USB Host\n"
      "   -up: set power at USB connector to state (0=off 1=on)\n"
      "   -gup: get power state at USB connector\n";

} // namespace

TEST_F(HwctlTest, RequestsGoThroughTheDaemonAsFrames)
{
    ASSERT_TRUE(StartDaemon());
    m_sim.SetBuildWord(120);
    auto run = Hwctl({ "-gmb" });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "MSP Build number is: 120\n");
    EXPECT_EQ(HwctlFramesOnce(m_sim.Received()), "@0500>FD2D=");

    struct Case {
        QList<QByteArray> args;
        QByteArray line;
        QByteArray out;
    };
    const Case cases[] = {
        { { "-beep", "100" }, QByteArray("@0302\x64\x00>D7DF=", 13), "" },
        { { "-setrtc", "1700000000" }, QByteArray("@0306\x00\xF1\x53\x65>46B3=", 15),
            "MSP time set to: Tue Nov 14 22:13:20 2023\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').constData());
        const int before = m_sim.Received().size();
        run = Hwctl(c.args);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(HwctlFramesOnce(m_sim.Received().mid(before)), c.line);
    }
    const uint32_t clock = m_sim.Clock();
    EXPECT_GE(clock, 1700000000u);
    EXPECT_LE(clock, 1700000060u);
}

TEST_F(HwctlTest, ReadsTheClockAndTheBattery)
{
    ASSERT_TRUE(StartDaemon());
    m_sim.SetClock(1600000000);
    auto run = Hwctl({ "-getrtc" });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    // The clock runs on while hwctl starts and asks: any second from the
    // one set up to the one after the run is the clock's reading.
    const uint32_t after = m_sim.Clock();
    bool read = false;
    for (uint32_t second = 1600000000; second <= after && !read; ++second)
        read = run.out == HwctlCtime(second);
    EXPECT_TRUE(read) << run.out.constData();

    // 3.7 V, 250 mA, 80 %, charging and nearly empty.
    QByteArray battery(28, '\0');
    battery[0] = char(0x74);
    battery[1] = char(0x0E);
    battery[2] = char(0xFA);
    battery[4] = char(80);
    battery[5] = char(0x09);
    m_sim.SetBattery(battery);
    run = Hwctl({ "-eai" });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
        "morvaneAccuInfo.akkuU             :  3700;\n"
        "morvaneAccuInfo.akkuI             :   250;\n"
        "morvaneAccuInfo.remainigCapacity :    80;\n"
        "morvaneAccuInfo.accuFlags         :   0x9;\n"
        "                AKKU_NEARLYEMPTY      set\n"
        "                AKKU_EMPTY        not set\n"
        "                AKKU_NBAT         not set\n"
        "                AKKU_CHARGING         set\n"
        "                AKKU_EXTSUPPLY    not set\n"
        "                AKKU_LOADERROR    not set\n");

    run = Hwctl({ "-ai" });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.out, "\n GetAccuInfo returned 0\nAccuId: 0\nLevel: -1\nChargerStatus: 1\n");
}

// The reset keeps the clock: read, reset pulse on the register files, the
// same time written back.
TEST_F(HwctlTest, ResetKeepsTheMicrocontrollersClock)
{
    ASSERT_TRUE(MakeRegisterFile());
    ASSERT_TRUE(StartDaemon());
    QElapsedTimer since;
    since.start();
    m_sim.SetClock(1650000000);
    const auto run = Hwctl({ "-rm" });
    // The clock went on while the tool ran, however long that took.
    const uint32_t latest = 1650000000u + uint32_t(since.elapsed() / 1000) + 1;
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(HwctlRequestsOnce(m_sim.Requests()), (QList<uint16_t> { 0x0307, 0x0306 }));
    const QByteArray line = m_sim.Received();
    const int set = line.indexOf("@0306");
    ASSERT_GE(set, 0);
    const QByteArray data = line.mid(set + 5, 4);
    const uint32_t written = uint8_t(data[0]) | uint8_t(data[1]) << 8 | uint8_t(data[2]) << 16
        | uint32_t(uint8_t(data[3])) << 24;
    EXPECT_GE(written, 1650000000u);
    EXPECT_LE(written, latest);
    // GPIO 20, 52 and 53 made outputs and pulsed.
    EXPECT_EQ(RegisterWord(REG_GPIO_BASE + 0x0C) & (1u << 20), 1u << 20);
    EXPECT_EQ(RegisterWord(REG_GPIO_BASE + 0x10) & (3u << 20), 3u << 20);
    EXPECT_EQ(RegisterWord(REG_GPIO_BASE + 0x18), 1u << 20); // GPIO 20 high
    EXPECT_EQ(RegisterWord(REG_GPIO_BASE + 0x24), 1u << 20); // then low
    EXPECT_EQ(RegisterWord(REG_GPIO_BASE + 0x1C), 1u << 20); // GPIO 52 high again
    EXPECT_EQ(RegisterWord(REG_GPIO_BASE + 0x28), 1u << 21); // GPIO 53 low again
}

TEST_F(HwctlTest, BadInputAndFailures)
{
    ASSERT_TRUE(StartDaemon());
    struct Case {
        QList<QByteArray> args;
        int status;
        QByteArray out;
    };
    const Case cases[] = {
        { {}, 0, kHwctlUsage },
        { { "-xyz" }, 0, "" },
        { { "-fm2" }, 0, "" },
        { { "-sl", "1", "2", "3" }, 0, "error: argc < 6\n" },
        { { "-setrtc", "12x" }, 254, "error\n" },
        { { "-setrtc", "1", "2" }, 254, "" },
        { { "-setrtc" }, 254, "" },
        { { "-skp", "1", "2" }, 254, "error: argc < 8\n" },
        // A setting without its value sets nothing.
        { { "-b" }, 254, "error: argc < 3\n" },
        { { "-dp" }, 254, "error: argc < 3\n" },
        { { "-up" }, 254, "error: argc < 3\n" },
        { { "-beep" }, 254, "error: argc < 3\n" },
        { { "-display" }, 254, "error: argc < 3\n" },
        { { "-blp" }, 254, "error: argc < 3\n" },
        { { "-usbp" }, 254, "error: argc < 3\n" },
        { { "-kl" }, 254, "error: argc < 3\n" },
        { { "-gdp" }, 255, "Error GetDigOutPwr(..): errorNr:-1;\n" },
        { { "-gup" }, 255, "Error GetUsbOutPwr(..): errorNr:-1;\n" },
        { { "-kl", "1" }, 0, "\n SetKeyboardLight returned 0\n" },
        // Settings in the registers, which cannot be mapped here: the
        // failure is told, not passed over in silence.
        { { "-b", "50" }, 255, "Error SetBright(..): errorNr:-1;\n" },
        { { "-dp", "1" }, 255, "Error SetDigOutPwr(..): errorNr:-1;\n" },
        { { "-display", "0" }, 255, "Error SetDisplayPwr(..): errorNr:-1;\n" },
        { { "-blp", "1" }, 255, "Error BacklightPower(..): errorNr:-1;\n" },
        { { "-usbp", "1" }, 255, "Error SetUsbPwr(..): errorNr:-1;\n" },
        { { "-up", "1" }, 255, "Error SetUsbOutPwr(..): errorNr:-1;\n" },
        { { "-shutdown" }, 255, "Error ShutdownDevice(..): errorNr:-1;\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').constData());
        const auto run = Hwctl(c.args);
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
    }
    EXPECT_EQ(m_sim.Received(), "");
}

TEST_F(HwctlTest, PowerStateComesFromTheRegisters)
{
    ASSERT_TRUE(MakeRegisterFile());
    // GPIO 83 is bit 19 of the levels of pins 64-95; GPIO 15 high makes it
    // the USB output power as well.
    for (bool on : { true, false }) {
        ASSERT_TRUE(SetRegisterWord(REG_GPIO_BASE + 0x08, on ? 1u << 19 : 0));
        ASSERT_TRUE(SetRegisterWord(REG_GPIO_BASE + 0x00, 1u << 15));
        auto run = Hwctl({ "-gdp" });
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, QByteArray("\n Power at RS232 connector is ") + (on ? "on\n" : "off\n"));
        run = Hwctl({ "-gup" });
        EXPECT_EQ(run.out, QByteArray("\n Power at USB connector is ") + (on ? "on\n" : "off\n"));
    }
    // -b passes the low 8 bits: 300 gives 44 (prescaler 32: duty 44 * 0.71 + 4).
    ASSERT_TRUE(SetRegisterWord(REG_GPIO_BASE + 0x00, 0));
    const auto run = Hwctl({ "-b", "300" });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(RegisterWord(REG_PWM0_BASE + 0x04), uint32_t(44 * 0.71 + 4));
}

TEST_F(HwctlTest, ASilentMicrocontrollerFailsTheClockCommands)
{
    ASSERT_TRUE(StartDaemon());
    m_sim.SetAnswerMode(k4test::McuSimulator::AnswerMode::WITHHOLD);
    auto run = Hwctl({ "-getrtc" });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 255);
    EXPECT_TRUE(run.out.startsWith("Error GetRTC(..): errorNr:-")) << run.out.constData();
    EXPECT_TRUE(run.out.endsWith(";\n"));
    run = Hwctl({ "-setosclock" });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.out, "");
    // Nor keyboard parameters that were not set.
    run = Hwctl({ "-skp", "1", "2", "3", "4", "5", "6" });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 255);
    EXPECT_TRUE(run.out.startsWith("Error SetKeyboardParameter(..): errorNr:-")) << run.out.constData();
    // A clock that was not set is not reported as set.
    run = Hwctl({ "-setrtc", "1000000000" });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 255);
    EXPECT_TRUE(run.out.startsWith("Error SetRTC(..): errorNr:-")) << run.out.constData();
    EXPECT_TRUE(run.out.endsWith(";\n"));
}

// Setting the system clock needs the clock capability: without it the
// failure is reported. (The successful path runs only on the instrument.)
TEST_F(HwctlTest, SetOsClockWithoutTheCapabilityReportsTheFailure)
{
    if (!QFile::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "setpriv is needed to drop the clock capability";
    ASSERT_TRUE(StartDaemon());
    // Should the capability stay after all, the clock would be set to now.
    m_sim.SetClock(uint32_t(time(nullptr)));
    const auto run = k4test::RunTool("/usr/bin/setpriv",
        { "--bounding-set=-sys_time", "--inh-caps=-sys_time", K4_HWCTL, "-setosclock" },
        { { "TZ", "UTC" }, { "LC_ALL", "C" } });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith("error set system time .;\nsystem time is: ")) << run.out.constData();
}

TEST_F(HwctlTest, FlashCommandExitsWithTheFlashersResult)
{
    const QByteArray good = ":04110000AABBCCDDDD\n:00000001FF\n";
    struct Case {
        const char* name;
        QByteArray file; // empty: no file
        int status;
        QByteArray tail;
    };
    const Case cases[] = {
        { "changed checksum", ":04110000AABBCCDDDC\n:00000001FF\n", 253,
            "Could not analyze file. Returned: -3\n" },
        { "no end record", ":04110000AABBCCDDDD\n", 253, "Could not analyze file. Returned: -4\n" },
        { "beyond 0xFFFF", HexRecord(0xFFFF, 0, "\x01\x02") + HexEnd(), 253,
            "Could not analyze file. Returned: -2\n" },
        { "missing file", QByteArray(), 254, "\n" },
    };
    const QString path = k4test::SysPath("/data/firmware.hex");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (!c.file.isEmpty()) {
            ASSERT_TRUE(k4test::WriteFile(path, c.file));
        }
        const auto run = Hwctl({ "-fm", QFile::encodeName(path) });
        ASSERT_TRUE(run.exited);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.out.endsWith(c.tail)) << run.out.constData();
        if (c.status == 254) {
            EXPECT_EQ(run.out, "Could not open file " + QFile::encodeName(path) + "\n");
        }
    }

    // No target behind the register files: three attempts per connection.
    ASSERT_TRUE(MakeRegisterFile());
    ASSERT_TRUE(k4test::WriteFile(path, good));
    const auto run = Hwctl({ "-fm", QFile::encodeName(path) });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 251);
    EXPECT_EQ(run.out,
        "StartAddress: 0x1100\nEndAddress: 0x1104\nBytes to burn: 4\n"
        "GetDevice returned -2\nGetDevice returned -2\nGetDevice returned -2\n"
        "Switching to XS connection\n"
        "GetDevice returned -2\nGetDevice returned -2\nGetDevice returned -2\n"
        "Error in GetDevice()\n");
    EXPECT_EQ(RegisterWord(REG_BANK_BASE + 0xB0) & 1u, 1u);
}
