/*
 * Tests the Bluetooth part of the hardware singleton against two simulators: a command service
 * that records each shell command and its timeout and replies with answers scripted by exact
 * command text, and the daemon simulator, whose records show the LED requests sent. SetUp starts
 * the service, initialises the hardware, zeroes the static waits and routes Qt log messages into a
 * shared list. Each test scripts answers, calls Bluetooth methods, then compares the recorded
 * commands, timeouts, start count, LED masks and captured messages. TearDown stops every
 * outstanding start and closes stored radio links while the service still answers, then destroys
 * the singleton and sets the static waits to fixed values.
 */
#include "hardware/CJXHardwareBluetooth.h"

#include "common/CJXBluetoothName.h"
#include "common/CJXSingleton.h"
#include "platform/CJXPlatform.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/tests/HardwareFixture.h"
#include "tests/sim/cmdservice/CommandServiceSimulator.h"
#include "tests/sim/pty/PtyPeer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using k4test::CommandServiceSimulator;
using k4test::McuDaemonSimulator;

namespace {

// Message id of the daemon records that LedRequests keeps; records with any other id are skipped.
const uint16_t BT_TEST_SET_LEDS = 0x0300;
// Given as the third part of a scripted hciattach answer, this text makes the start treat the
// attach as timed out, which leads to the module reset seen in
// InitialisationTimeOutResetsTheModuleOnce.
const char* const BT_TEST_TIMED_OUT = "Initialization timed out.\n";

// The handler runs on whatever thread logs, so both appending and counting take this lock.
std::mutex g_btTestMessagesMutex;
QStringList g_btTestMessages;

// Type and context are dropped, so Messages can only match on the message text.
void BtTestMessageHandler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    std::lock_guard<std::mutex> lock(g_btTestMessagesMutex);
    g_btTestMessages << message;
}

// Reads four bytes from at as a little-endian integer; data must hold at least at + 4 bytes.
int BtTestLe32(const QByteArray& data, int at)
{
    int value = 0;
    // Walks from the highest byte down, shifting each earlier one left: bytes 04 00 00 00 give 4,
    // and bytes 00 01 00 00 give 256.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | (static_cast<unsigned char>(data[at + i]));
    return value;
}

// Whether the descriptor still refers to the file it referred to: a closed
// descriptor's number may already serve a new socket of the command service.
bool BtTestStillOpen(int fd, const struct stat& before)
{
    struct stat now;
    // A failing fstat, such as on a closed descriptor, counts as not open; device, inode and rdev
    // must all match so that a reused number pointing at another file also counts as closed.
    return ::fstat(fd, &now) == 0 && now.st_dev == before.st_dev && now.st_ino == before.st_ino
        && now.st_rdev == before.st_rdev;
}

// One decoded LED request: mask from bytes 0 to 3 of the record data, onTime from bytes 4 to 7.
struct BtTestLed {
    int mask;
    int onTime;
};

} // namespace

// The hardware object on the daemon simulator, with the command service
// simulator answering every shell command; waits lowered to nothing.
class HardwareBluetoothTest : public HardwareFixture {
protected:
    void SetUp() override
    {
        HardwareFixture::SetUp();
        // Started before Initialize so every command the hardware sends from here on is answered
        // and recorded.
        ASSERT_TRUE(service.Start());
        ASSERT_TRUE(CJXHardware::GetInstance()->Initialize());
        bluetooth = CJXHardware::GetHardwareBluetooth();
        ASSERT_NE(bluetooth, nullptr);
        unit = CJXHardware::GetHardwareUnit();
        // The waits are class statics, so zeroing them lets power-on, start-up, reset and step
        // pauses return at once in every test, and the change lasts until TearDown sets them
        // again.
        for (std::atomic<int>* wait : { &CJXHardwareBluetooth::s_iPowerOnWaitMs, &CJXHardwareBluetooth::s_iStartUpWaitMs,
                 &CJXHardwareBluetooth::s_iResetPowerOffWaitMs, &CJXHardwareBluetooth::s_iResetSettleWaitMs,
                 &CJXHardwareBluetooth::s_iStepWaitMs })
            *wait = 0;
        {
            std::lock_guard<std::mutex> lock(g_btTestMessagesMutex);
            g_btTestMessages.clear();
        }
        // The previous handler is kept so TearDown can put it back.
        m_previousHandler = qInstallMessageHandler(&BtTestMessageHandler);
        // Taken after Initialize, so LED requests made while initialising are not counted by
        // LedRequests.
        MarkLeds();
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        // The LED flags are static and shared by all tests, so a test that turned handling off or
        // left a scan in progress would otherwise leak into the next.
        CJXHardwareBluetooth::SetBluetoothLedHandling(true);
        CJXHardwareBluetooth::SetBluetoothLedScanInProgress(false);
        // Each stop lowers the start count by one, so looping to zero makes the last stop run the
        // stop commands while the service still answers.
        while (CJXHardwareBluetooth::GetStartCount() > 0)
            bluetooth->BluetoothStop();
        for (int port = CJXPort::PORT_RADIO_FIRST; port <= CJXPort::PORT_RADIO_LAST; ++port) {
            // Radio ports map to socket slots from 0; only slots holding a descriptor are
            // disconnected.
            if (CJXHardwareBluetooth::GetRfcommSocket(port - CJXPort::PORT_RADIO_FIRST) >= 0)
                bluetooth->Disconnect(CJXPort::EPort(port));
        }
        // Destroyed so the next SetUp initialises a fresh instance.
        CJXSingleton<CJXHardware>::DestroyInstance();
        // Power-on and reset-settle waits end at 100; the next three lines set start-up to 400,
        // reset power-off to 500 and step to 1000.
        for (std::atomic<int>* wait : { &CJXHardwareBluetooth::s_iPowerOnWaitMs,
                 &CJXHardwareBluetooth::s_iStartUpWaitMs, &CJXHardwareBluetooth::s_iResetPowerOffWaitMs,
                 &CJXHardwareBluetooth::s_iResetSettleWaitMs, &CJXHardwareBluetooth::s_iStepWaitMs })
            *wait = 100;
        CJXHardwareBluetooth::s_iStartUpWaitMs = 400;
        CJXHardwareBluetooth::s_iResetPowerOffWaitMs = 500;
        CJXHardwareBluetooth::s_iStepWaitMs = 1000;
        // Stopped after the singleton is gone, because the stop and disconnect calls above still
        // send commands to it.
        service.Stop();
        HardwareFixture::TearDown();
    }

    // LED requests from here on are those LedRequests() gives.
    void MarkLeds() { m_ledMark = daemon.Records().size(); }
    // Copies the records on each call and decodes only those after the mark with the LED id.
    QList<BtTestLed> LedRequests() const
    {
        QList<BtTestLed> leds;
        const QList<QByteArray> records = daemon.Records();
        for (int i = m_ledMark; i < records.size(); ++i) {
            if (McuDaemonSimulator::Id(records[i]) != BT_TEST_SET_LEDS)
                continue;
            const QByteArray data = McuDaemonSimulator::Data(records[i]);
            leds.append({ BtTestLe32(data, 0), BtTestLe32(data, 4) });
        }
        return leds;
    }
    // Counts messages that contain the fragment, not how often it occurs.
    static int Messages(const QString& fragment)
    {
        std::lock_guard<std::mutex> lock(g_btTestMessagesMutex);
        int count = 0;
        for (const QString& message : qAsConst(g_btTestMessages))
            count += message.contains(fragment) ? 1 : 0;
        return count;
    }
    static QString Hciattach()
    {
        return "hciattach " + CJXPlatform::Path("/dev/JXSerialPort1") + " csr 115200 flow";
    }
    // Both checks read the unit's masks, which reflect what the Bluetooth code last set.
    bool BluetoothLedOn() const { return unit->GetLedsOnMask() & CJXHardwareBluetooth::BLUETOOTH_LED; }
    bool BluetoothLedBlinking() const
    {
        return unit->GetLedsBlinkingMask() & CJXHardwareBluetooth::BLUETOOTH_LED;
    }

    CommandServiceSimulator service;
    CJXHardwareBluetooth* bluetooth = nullptr;
    CJXHardwareUnit* unit = nullptr;

private:
    QtMessageHandler m_previousHandler = nullptr;
    int m_ledMark = 0;
};

TEST_F(HardwareBluetoothTest, OnlyTheFirstStartAndTheLastStopRunCommands)
{
    ASSERT_TRUE(bluetooth->BluetoothStart());
    // The first start releases rfcomm, then checks with pidof before launching hciattach and hcid,
    // and brings hci0 up last.
    const QStringList start = { "rfcomm release all", "pidof hciattach", Hciattach(), "pidof hcid", "hcid",
        "hciconfig hci0 up" };
    EXPECT_EQ(service.Commands(), start);
    // Timeouts follow the commands by position: the hciattach and hcid launches get 40000, every
    // other command 4000.
    EXPECT_EQ(service.Timeouts(), QList<int>({ 4000, 4000, 40000, 4000, 40000, 4000 }));
    EXPECT_TRUE(BluetoothLedOn());

    // A second start only raises the count; the unchanged command list below shows it sends
    // nothing, and neither does the stop that follows.
    ASSERT_TRUE(bluetooth->BluetoothStart());
    EXPECT_EQ(CJXHardwareBluetooth::GetStartCount(), 2);
    ASSERT_TRUE(bluetooth->BluetoothStop());
    EXPECT_EQ(service.Commands(), start);
    EXPECT_EQ(CJXHardwareBluetooth::GetStartCount(), 1);

    // Only the stop that brings the count to zero runs hciconfig down, killall and a pidof check.
    ASSERT_TRUE(bluetooth->BluetoothStop());
    EXPECT_EQ(service.Commands().mid(start.size()),
        QStringList({ "hciconfig hci0 down", "killall hciattach", "pidof hciattach" }));
    EXPECT_EQ(CJXHardwareBluetooth::GetStartCount(), 0);
    EXPECT_FALSE(BluetoothLedOn());
    EXPECT_EQ(Messages("Stopping Bluetooth that was not started"), 0);
}

TEST_F(HardwareBluetoothTest, RunningToolsAreNotStartedAgain)
{
    // A pidof answer with pids makes the start skip that tool's launch; leading spaces and several
    // pids still count as running.
    service.SetAnswer("pidof hciattach", CommandServiceSimulator::Exit(0, "812\n"));
    service.SetAnswer("pidof hcid", CommandServiceSimulator::Exit(0, "  77 78\n"));
    ASSERT_TRUE(bluetooth->BluetoothStart());
    EXPECT_EQ(service.Commands(),
        QStringList({ "rfcomm release all", "pidof hciattach", "pidof hcid", "hciconfig hci0 up" }));
}

TEST_F(HardwareBluetoothTest, AStopWithoutStartWarnsAndRunsTheFullStop)
{
    // A stop at count zero logs its warning once, runs the full stop and leaves the count at 0,
    // not at -1.
    ASSERT_TRUE(bluetooth->BluetoothStop());
    EXPECT_EQ(Messages("CJXHardwareBluetooth::BluetoothStop() - Stopping Bluetooth that was not started. This "
                       "situation should nod happen."),
        1);
    EXPECT_EQ(service.Commands(), QStringList({ "hciconfig hci0 down", "killall hciattach", "pidof hciattach" }));
    EXPECT_EQ(CJXHardwareBluetooth::GetStartCount(), 0);
}

TEST_F(HardwareBluetoothTest, HciconfigExitCodeDecidesTheStart)
{
    struct Case {
        int exitCode;
        bool started;
    };
    // Exit codes 0 and 114 from hciconfig up count as started; 1 and 113 do not.
    for (const Case& c : { Case { 0, true }, Case { 114, true }, Case { 1, false }, Case { 113, false } }) {
        SCOPED_TRACE(c.exitCode);
        service.ClearCommands();
        // The LED is lit before each case so a failed start can be seen to turn it off; a failure
        // also kills hciattach.
        unit->SetLedsOn(CJXHardwareBluetooth::BLUETOOTH_LED);
        service.SetAnswer("hciconfig hci0 up", CommandServiceSimulator::Exit(c.exitCode));
        EXPECT_EQ(bluetooth->BluetoothStart(), c.started);
        EXPECT_EQ(CJXHardwareBluetooth::GetStartCount(), c.started ? 1 : 0);
        EXPECT_EQ(BluetoothLedOn(), c.started);
        EXPECT_EQ(service.Count("killall hciattach"), c.started ? 0 : 1);
        if (c.started)
            bluetooth->BluetoothStop();
    }
}

TEST_F(HardwareBluetoothTest, InitialisationTimeOutResetsTheModuleOnce)
{
    // The reset is written to the same serial device hciattach uses.
    const QString reset = "echo -n -e '\\x01\\x03\\x0C\\x00' > " + CJXPlatform::Path("/dev/JXSerialPort1");
    service.SetAnswers(Hciattach(),
        { CommandServiceSimulator::Exit(1, "", BT_TEST_TIMED_OUT), CommandServiceSimulator::Exit(0) });
    ASSERT_TRUE(bluetooth->BluetoothStart());
    // The first hciattach times out, the reset runs with timeout 4000, and the second hciattach
    // succeeds, so the start goes on.
    EXPECT_EQ(service.Commands().mid(0, 5),
        QStringList({ "rfcomm release all", "pidof hciattach", Hciattach(), reset, Hciattach() }));
    EXPECT_EQ(service.Timeouts()[3], 4000);
    EXPECT_EQ(CJXHardwareBluetooth::GetStartCount(), 1);
    bluetooth->BluetoothStop();

    // With every hciattach timing out, the reset still runs only once, hciattach runs twice, hcid
    // never starts and the start fails.
    service.ClearCommands();
    service.SetAnswer(Hciattach(), CommandServiceSimulator::Exit(1, "", BT_TEST_TIMED_OUT));
    unit->SetLedsOn(CJXHardwareBluetooth::BLUETOOTH_LED);
    EXPECT_FALSE(bluetooth->BluetoothStart());
    EXPECT_EQ(service.Count(reset), 1);
    EXPECT_EQ(service.Count(Hciattach()), 2);
    EXPECT_EQ(service.Count("hcid"), 0);
    EXPECT_FALSE(BluetoothLedOn());
    EXPECT_EQ(CJXHardwareBluetooth::GetStartCount(), 0);
}

TEST_F(HardwareBluetoothTest, ProcessListings)
{
    struct Case {
        const char* output;
        bool running;
    };
    // Running means the first non-blank token begins with a positive number that fits: "12x" and
    // "\n\n42" count, while "x 12", "0", "-5" and the too-long number do not.
    const Case cases[] = {
        { "", false },
        { "\n\n", false },
        { "hciattach\n", false },
        { "0\n", false },
        { "-5\n", false },
        { "x 12\n", false },
        { "12x\n", true },
        { "   345 346\n", true },
        { "\n\n42", true },
        { "99999999999999999999999999\n", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(CJXHardwareBluetooth::ParseProcessList(c.output), c.running);
        // The scripted exit code 1 does not change the result, so CheckProcessName decides from
        // the output alone.
        service.SetAnswer("pidof hcid", CommandServiceSimulator::Exit(1, c.output));
        EXPECT_EQ(CJXHardwareBluetooth::CheckProcessName("hcid"), c.running);
    }
}

TEST_F(HardwareBluetoothTest, ABrokenServiceReplyMeansNotRunning)
{
    // A malformed reply, as below, makes CheckProcessName report not running even though the
    // output would name a pid.
    CommandServiceSimulator::Answer broken = CommandServiceSimulator::Exit(0, "123\n");
    // Lengths that do not add up to the announced total.
    broken.raw = CommandServiceSimulator::BuildReply(broken);
    broken.raw[12] = char(0x7F);
    service.SetAnswer("pidof hcid", broken);
    EXPECT_FALSE(CJXHardwareBluetooth::CheckProcessName("hcid"));
    // A service that hangs up on hciconfig up makes the start fail without raising the count.
    CommandServiceSimulator::Answer hangUp;
    hangUp.hangUp = true;
    service.SetAnswer("hciconfig hci0 up", hangUp);
    EXPECT_FALSE(bluetooth->BluetoothStart());
    EXPECT_EQ(CJXHardwareBluetooth::GetStartCount(), 0);
}

TEST_F(HardwareBluetoothTest, HciattachSurvivingTheKillIsKilledByForce)
{
    service.SetAnswer("pidof hciattach", CommandServiceSimulator::Exit(0, "812\n"));
    // While pidof keeps listing a pid, killall is followed by four pidof checks, then killall -9
    // and one logged message.
    CJXHardwareBluetooth::KillHciattach();
    EXPECT_EQ(service.Commands(),
        QStringList({ "killall hciattach", "pidof hciattach", "pidof hciattach", "pidof hciattach",
            "pidof hciattach", "killall -9 hciattach" }));
    EXPECT_EQ(Messages("CJXHardwareBluetooth::KillHciattach() 'kill -9 hciattach' "), 1);

    // Polling stops as soon as pidof exits 1, so no forced kill follows.
    service.ClearCommands();
    service.SetAnswers("pidof hciattach",
        { CommandServiceSimulator::Exit(0, "812\n"), CommandServiceSimulator::Exit(1) });
    CJXHardwareBluetooth::KillHciattach();
    EXPECT_EQ(service.Commands(), QStringList({ "killall hciattach", "pidof hciattach", "pidof hciattach" }));
}

TEST_F(HardwareBluetoothTest, WithoutLedHandlingNoLedIsTouched)
{
    // With handling off, none of start, scan, scan-flag changes, reset, interrupt, stop or a
    // failed start sends an LED request.
    CJXHardwareBluetooth::SetBluetoothLedHandling(false);
    service.SetAnswer("hcitool scan",
        CommandServiceSimulator::Exit(
            0, QByteArray("\t00:11:22:33:44:55\t") + CJXBluetoothName::GetKobbelPrefixName() + " 1\n"));
    ASSERT_TRUE(bluetooth->BluetoothStart());
    EXPECT_EQ(bluetooth->Scan().size(), 1);
    CJXHardwareBluetooth::SetBluetoothLedScanInProgress(true);
    CJXHardwareBluetooth::SetBluetoothLedScanInProgress(false);
    bluetooth->BluetoothReset();
    EXPECT_EQ(bluetooth->InterruptScan(), 1);
    ASSERT_TRUE(bluetooth->BluetoothStop());
    service.SetAnswer("hciconfig hci0 up", CommandServiceSimulator::Exit(1));
    EXPECT_FALSE(bluetooth->BluetoothStart());
    EXPECT_TRUE(LedRequests().isEmpty());
}

TEST_F(HardwareBluetoothTest, ScanInProgressSwitchesTheLed)
{
    // Scan in progress makes the LED blink even before any start.
    CJXHardwareBluetooth::SetBluetoothLedScanInProgress(true);
    EXPECT_TRUE(BluetoothLedBlinking());
    ASSERT_TRUE(bluetooth->BluetoothStart());
    // A start during a detection keeps the fast blinking.
    EXPECT_TRUE(BluetoothLedBlinking());
    EXPECT_FALSE(BluetoothLedOn());
    CJXHardwareBluetooth::SetBluetoothLedScanInProgress(false);
    EXPECT_TRUE(BluetoothLedOn());
    bluetooth->BluetoothStop();
    // After the last stop, toggling the scan flag leaves the LED neither on nor blinking.
    CJXHardwareBluetooth::SetBluetoothLedScanInProgress(true);
    CJXHardwareBluetooth::SetBluetoothLedScanInProgress(false);
    EXPECT_FALSE(BluetoothLedOn());
    EXPECT_FALSE(BluetoothLedBlinking());
}

TEST_F(HardwareBluetoothTest, AResetRestartsTheStackAndLeavesTheStateAlone)
{
    // The pseudo terminal stands behind /dev/rfcomm3, so Connect on port 259, slot 3, can open a
    // device.
    k4test::PtyPeer peer;
    ASSERT_TRUE(peer.Open("/dev/rfcomm3"));
    ASSERT_TRUE(bluetooth->BluetoothStart());
    const int fd = bluetooth->Connect(CJXPort::EPort(259), 0x554433221100LL);
    ASSERT_GE(fd, 0);
    service.ClearCommands();
    MarkLeds();

    // A reset runs the stop commands and then the start commands, but keeps the start count, the
    // stored link descriptor and the LED, and sends no LED request.
    bluetooth->BluetoothReset();
    EXPECT_EQ(service.Commands(),
        QStringList({ "hciconfig hci0 down", "killall hciattach", "pidof hciattach", "rfcomm release all",
            "pidof hcid", "hcid", "pidof hciattach", Hciattach(), "hciconfig hci0 up" }));
    EXPECT_EQ(CJXHardwareBluetooth::GetStartCount(), 1);
    EXPECT_EQ(CJXHardwareBluetooth::GetRfcommSocket(3), fd);
    EXPECT_TRUE(LedRequests().isEmpty());
    EXPECT_TRUE(BluetoothLedOn());
}

TEST_F(HardwareBluetoothTest, ScanOutputKeepsTheSystemsDevices)
{
    const QString kobbel = CJXBluetoothName::GetKobbelPrefixName();
    const QString vesk = CJXBluetoothName::GetVeskPrefixName();
    const QString output = "Scanning ...\n"
                           "\t00:11:22:33:44:55\t"
        + kobbel + " 17\n"
                   "\t00:11:22:33:44:56\tmy "
        + vesk + "  \n" + "\t00:11:22:33:44:57\t" + kobbel.toLower() + " 2\n" + "\t00:11:22:33:44:58\n"
        + "\t00:11:22:33:GG:59\t" + kobbel + "\n" + "\t00:11:22:33:44\t" + kobbel + "\n" + "garbage\t"
        + kobbel + "\n";
    // Only lines with six valid hex octets and a name holding one of the two prefixes are kept;
    // trailing spaces are trimmed, and the lower-cased name, missing names, bad hex, short
    // addresses and garbage are all dropped.
    const QLinkedList<CJXBluetoothItem> items = CJXHardwareBluetooth::ParseScanOutput(output);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.first().GetSensorPort(), 256);
    // The first octet becomes the lowest byte: 00:11:22:33:44:55 gives 0x554433221100.
    EXPECT_EQ(items.first().GetAddress(), 0x554433221100LL);
    EXPECT_EQ(items.first().GetDeviceName(), kobbel + " 17");
    EXPECT_TRUE(items.first().GetScanTime().isValid());
    EXPECT_EQ(items.last().GetSensorPort(), 257);
    EXPECT_EQ(items.last().GetDeviceName(), "my " + vesk);

    QString sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += QString("\t00:11:22:33:44:%1\t%2\n").arg(i + 16, 2, 16).arg(kobbel);
    QList<int> ports;
    for (const CJXBluetoothItem& item : CJXHardwareBluetooth::ParseScanOutput(sixteen))
        ports << item.GetSensorPort();
    QList<int> expected;
    // Ports go from 256 in scan order and wrap after 270, so the sixteenth device gets 256 again.
    for (int p = 256; p <= 270; ++p)
        expected << p;
    expected << 256;
    EXPECT_EQ(ports, expected);
    // Empty output gives an empty list.
    EXPECT_TRUE(CJXHardwareBluetooth::ParseScanOutput(QString()).isEmpty());
}

TEST_F(HardwareBluetoothTest, ScanRunsTheInquiryAndRestoresTheLeds)
{
    unit->SetLedsOn(0x04);
    service.SetAnswer("hcitool scan",
        CommandServiceSimulator::Exit(
            0, QByteArray("Scanning ...\n\t00:11:22:33:44:55\t") + CJXBluetoothName::GetKobbelPrefixName() + "\n"));
    MarkLeds();
    // The scan runs hcitool scan with timeout 160000 and sends one LED request, Bluetooth mask
    // with onTime 100.
    const QLinkedList<CJXBluetoothItem> items = bluetooth->Scan();
    EXPECT_EQ(items.size(), 1);
    EXPECT_EQ(service.Commands().last(), "hcitool scan");
    EXPECT_EQ(service.Timeouts().last(), 160000);
    const QList<BtTestLed> leds = LedRequests();
    ASSERT_EQ(leds.size(), 1);
    EXPECT_EQ(leds[0].mask, CJXHardwareBluetooth::BLUETOOTH_LED);
    EXPECT_EQ(leds[0].onTime, 100);
    // The LEDs lit at the start are lit again; the Bluetooth LED was not.
    EXPECT_TRUE(unit->GetLedsOnMask() & 0x04);

    // During a detection the LED keeps blinking after the scan.
    CJXHardwareBluetooth::SetBluetoothLedScanInProgress(true);
    // With a detection in progress, the scan leaves the LED blinking rather than restoring it.
    bluetooth->Scan();
    EXPECT_TRUE(BluetoothLedBlinking());
}

TEST_F(HardwareBluetoothTest, AScanThatCannotRunStopsTheBlinking)
{
    unit->SetLedsOn(CJXHardwareBluetooth::BLUETOOTH_LED);
    service.SetAnswer(Hciattach(), CommandServiceSimulator::Exit(1, "", BT_TEST_TIMED_OUT));
    // When the stack cannot start, no inquiry runs; the LED lit before stays on and blinking is
    // switched off.
    EXPECT_TRUE(bluetooth->Scan().isEmpty());
    EXPECT_EQ(service.Count("hcitool scan"), 0);
    EXPECT_TRUE(BluetoothLedOn());
    EXPECT_FALSE(BluetoothLedBlinking());
}

TEST_F(HardwareBluetoothTest, RfcommListingLines)
{
    struct Case {
        const char* line;
        int port;
        long long address;
    };
    // Every line parses as true and both outputs are always overwritten: rfcommN with N up to 15
    // gives port 256 + N, otherwise 0, and the address after an arrow is the remote one.
    const Case cases[] = {
        { "rfcomm2: 00:11:22:33:44:55 channel 1 connected [tty-attached]", 258, 0x554433221100LL },
        { "rfcomm2: 00:11:22:33:44:55 channel 1 clean", 0, 0 },
        { "rfcomm0: 00:AA:BB:CC:DD:EE -> 00:11:22:33:44:55 channel 1 connected", 256, 0x554433221100LL },
        { "rfcomm16: 00:11:22:33:44:55 channel 1 connected", 0, 0x554433221100LL },
        { "rfcomm15: 00:11:22:33:44:55 channel 1 connected", 271, 0x554433221100LL },
        { "rfcommX: 00:11:22:33:44:55 channel 1 connected", 0, 0x554433221100LL },
        { "tty0: 00:11:22:33:44:55 channel 1 connected", 0, 0 },
        { "rfcomm1:  00:11:22:33:44:55 channel 1 connected", 0, 0 },
        { "rfcomm1: zz channel 1 connected", 257, 0 },
        { "", 0, 0 },
        { "->", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CJXPort::EPort port = CJXPort::PORT_RS232_1;
        // Both start values differ from every expected result, so each case shows the outputs
        // being written.
        long long address = -1;
        EXPECT_TRUE(bluetooth->ParseRfcommLine(c.line, port, address));
        EXPECT_EQ(int(port), c.port);
        EXPECT_EQ(address, c.address);
    }
}

TEST_F(HardwareBluetoothTest, LinkQueriesReadTheListing)
{
    // Closed lines are skipped, so rfcomm1 resolves to the connected ...77 address and ...55 to
    // rfcomm5, port 261.
    service.SetAnswer("rfcomm",
        CommandServiceSimulator::Exit(0,
            "rfcomm1: 00:11:22:33:44:66 channel 1 closed\n"
            "rfcomm5: 00:11:22:33:44:55 channel 1 connected\n"
            "rfcomm1: 00:11:22:33:44:77 channel 1 connected\n"));
    // Returns the port of the connected line for that address, or 0 when none matches.
    EXPECT_EQ(bluetooth->IsDeviceConnected(0x554433221100LL), 261);
    EXPECT_EQ(bluetooth->IsDeviceConnected(0x664433221100LL), 0);
    EXPECT_TRUE(bluetooth->IsDeviceConnected(CJXPort::EPort(256), 0x554433221100LL));
    EXPECT_FALSE(bluetooth->IsDeviceConnected(CJXPort::PORT_RS232_1, 0x554433221100LL));
    EXPECT_EQ(bluetooth->GetConnectedDeviceAddress(CJXPort::EPort(257)), 0x774433221100LL);
    EXPECT_EQ(bluetooth->GetConnectedDeviceAddress(CJXPort::EPort(258)), 0);
    EXPECT_EQ(bluetooth->GetPortDeviceName(CJXPort::EPort(271)), "/dev/rfcomm15");
    EXPECT_EQ(bluetooth->GetPortDeviceName(CJXPort::PORT_SERIAL), QString());
    service.SetDefaultAnswer(CommandServiceSimulator::Exit(0));
    CommandServiceSimulator::Answer failed;
    failed.serviceStatus = 1;
    // A failed service status makes the lookups return 0, as for an unknown device.
    service.SetAnswer("rfcomm", failed);
    EXPECT_EQ(bluetooth->IsDeviceConnected(0x554433221100LL), 0);
    EXPECT_EQ(bluetooth->GetConnectedDeviceAddress(CJXPort::EPort(261)), 0);
}

TEST_F(HardwareBluetoothTest, ConnectRefusals)
{
    // Ports outside the radio range and PORT_RADIO_EXTRA are refused before any command is sent.
    EXPECT_EQ(bluetooth->Connect(CJXPort::EPort(300), 0x554433221100LL), -22);
    EXPECT_EQ(bluetooth->Connect(CJXPort::PORT_RADIO_EXTRA, 0x554433221100LL), -22);
    EXPECT_TRUE(service.Commands().isEmpty());

    // A device already linked on rfcomm1 is refused on any other port without binding.
    service.SetAnswer("rfcomm", CommandServiceSimulator::Exit(0, "rfcomm1: 00:11:22:33:44:55 channel 1 connected\n"));
    EXPECT_EQ(bluetooth->Connect(CJXPort::EPort(256), 0x554433221100LL), -22);
    // Linked on this port, but not by this process: the stored descriptor.
    EXPECT_EQ(bluetooth->Connect(CJXPort::EPort(257), 0x554433221100LL), -1);
    for (const QString& command : service.Commands())
        EXPECT_FALSE(command.startsWith("rfcomm bind"));

    service.SetAnswer("rfcomm", CommandServiceSimulator::Exit(0));
    service.ClearCommands();
    // A failed bind returns -1 and releases nothing, since nothing was bound.
    service.SetAnswer("rfcomm bind rfcomm0 00:11:22:33:44:55", CommandServiceSimulator::Exit(1));
    EXPECT_EQ(bluetooth->Connect(CJXPort::EPort(256), 0x554433221100LL), -1);
    EXPECT_EQ(service.Count("rfcomm release rfcomm0"), 0);

    // No device file behind the binding: the open's errno, and the binding released.
    service.SetAnswer("rfcomm bind rfcomm0 00:11:22:33:44:55", CommandServiceSimulator::Exit(0));
    EXPECT_EQ(bluetooth->Connect(CJXPort::EPort(256), 0x554433221100LL), -ENOENT);
    EXPECT_EQ(service.Count("rfcomm release rfcomm0"), 1);
    EXPECT_EQ(CJXHardwareBluetooth::GetRfcommSocket(0), -1);

    // If the stack cannot start, Connect returns -8.
    service.SetAnswer(Hciattach(), CommandServiceSimulator::Exit(1, "", BT_TEST_TIMED_OUT));
    EXPECT_EQ(bluetooth->Connect(CJXPort::EPort(256), 0x554433221100LL), -8);
}

TEST_F(HardwareBluetoothTest, ConnectOpensTheLinkOnAPseudoTerminal)
{
    k4test::PtyPeer peer;
    // The pseudo terminal stands behind /dev/rfcomm2, so the device file opened after binding
    // exists and its peer sees the writes.
    ASSERT_TRUE(peer.Open("/dev/rfcomm2"));
    service.SetAnswer("pidof hcid", CommandServiceSimulator::Exit(0, "10\n"));
    service.SetAnswer("pidof hciattach", CommandServiceSimulator::Exit(0, "11\n"));
    MarkLeds();
    // With both tools running, Connect checks them, reads the listing, binds, then sets link
    // supervision to 8000 slots.
    const int fd = bluetooth->Connect(CJXPort::EPort(258), 0x554433221100LL);
    ASSERT_GE(fd, 0);
    struct stat first;
    ASSERT_EQ(::fstat(fd, &first), 0);
    EXPECT_EQ(service.Commands(),
        QStringList({ "pidof hcid", "pidof hciattach", "rfcomm", "rfcomm bind rfcomm2 00:11:22:33:44:55",
            "hcitool lst 00:11:22:33:44:55 8000" }));
    // The descriptor is stored in slot 2 and lights the LED.
    EXPECT_EQ(CJXHardwareBluetooth::GetRfcommSocket(2), fd);
    EXPECT_TRUE(BluetoothLedOn());
    ASSERT_EQ(::write(fd, "ping", 4), 4);
    EXPECT_TRUE(peer.WaitForReceived(4));
    EXPECT_EQ(peer.Received(), QByteArray("ping"));

    // After a stack restart the listing forgot the link: a new descriptor
    // replaces the stored one, which is closed.
    const int second = bluetooth->Connect(CJXPort::EPort(258), 0x554433221100LL);
    // The listing no longer names the link, so Connect binds again and replaces the stored
    // descriptor.
    ASSERT_GE(second, 0);
    EXPECT_NE(second, fd);
    EXPECT_FALSE(BtTestStillOpen(fd, first));
    struct stat opened;
    ASSERT_EQ(::fstat(second, &opened), 0);
    EXPECT_EQ(CJXHardwareBluetooth::GetRfcommSocket(2), second);

    service.ClearCommands();
    // A release that exits 2 makes Disconnect return false, yet the descriptor is closed and the
    // slot cleared.
    service.SetAnswer("rfcomm release rfcomm2", CommandServiceSimulator::Exit(2));
    EXPECT_FALSE(bluetooth->Disconnect(CJXPort::EPort(258)));
    EXPECT_FALSE(BtTestStillOpen(second, opened));
    EXPECT_EQ(CJXHardwareBluetooth::GetRfcommSocket(2), -1);
    EXPECT_EQ(service.Commands(), QStringList({ "rfcomm release rfcomm2" }));
    // A port without a socket slot just returns false.
    EXPECT_FALSE(bluetooth->Disconnect(CJXPort::PORT_RADIO_EXTRA));
}

TEST_F(HardwareBluetoothTest, LinkSupervisionTimeoutInSlots)
{
    // Milliseconds are converted to 0.625 ms baseband slots: 1000 gives 1600.
    EXPECT_EQ(bluetooth->SetLinkSupervisionTimeout(0x554433221100LL, 1000), 0);
    service.SetAnswer("hcitool lst 00:11:22:33:44:55 1", CommandServiceSimulator::Exit(3));
    // 1 ms gives 1.6, truncated to 1; the command's exit code 3 comes back as -3.
    EXPECT_EQ(bluetooth->SetLinkSupervisionTimeout(0x554433221100LL, 1), -3);
    EXPECT_EQ(service.Commands(),
        QStringList({ "hcitool lst 00:11:22:33:44:55 1600", "hcitool lst 00:11:22:33:44:55 1" }));
}

TEST_F(HardwareBluetoothTest, InterruptScanKillsTheInquiry)
{
    // Running hcitool is killed with killall, timeout 40000, and pidof is polled until it exits 1,
    // which makes the result 1 and leaves the LED on.
    service.SetAnswers("pidof hcitool",
        { CommandServiceSimulator::Exit(0, "50\n"), CommandServiceSimulator::Exit(0, "50\n"),
            CommandServiceSimulator::Exit(1) });
    EXPECT_EQ(bluetooth->InterruptScan(), 1);
    EXPECT_EQ(service.Commands(),
        QStringList({ "pidof hcitool", "killall hcitool", "pidof hcitool", "pidof hcitool" }));
    EXPECT_EQ(service.Timeouts()[1], 40000);
    EXPECT_TRUE(BluetoothLedOn());

    // If hcitool never goes away, InterruptScan returns -1.
    service.SetAnswer("pidof hcitool", CommandServiceSimulator::Exit(0, "50\n"));
    EXPECT_EQ(bluetooth->InterruptScan(), -1);
}
