/*
 * Tests the transport beneath the device controllers: CMDSerialPort building termios settings and
 * reading and writing on a pseudo-terminal, the exchange loop of CMDBaseDeviceController's
 * TransmitTelegram and SendTelegram with its result codes, and CMDActiveConnectionManager opening,
 * reusing and closing cable and Bluetooth links, storing PINs and resetting the stack after
 * repeated failures. The fixture starts an MCU daemon simulator and a command-service simulator
 * that answers shell commands such as rfcomm and hciconfig, and attaches a pty peer to the cable
 * port's device. Sleep and clock hooks and the Bluetooth wait times are replaced, so pauses are
 * recorded rather than waited. TransportTelegram's answer parser is steered by each test, and
 * TransportController counts communication delays.
 */
#include "common/CJXBTResetManager.h"
#include "common/CJXBluetoothName.h"
#include "common/CJXBluetoothPinManager.h"
#include "common/CJXSingleton.h"
#include "platform/CJXPlatform.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDBaseDeviceController.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDSerialPort.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devproto/CMDBrixelValidateSensorTypeTelegram.h"
#include "devproto/CMDTelegram.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareBluetooth.h"
#include "hardware/CJXHardwareUnit.h"
#include "hwaccess/hwaccess.h"
#include "tests/sim/brixel/BrixelSimulator.h"
#include "tests/sim/cmdservice/CommandServiceSimulator.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/sim/pty/PtyPeer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QList>

#include <atomic>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using k4test::CommandServiceSimulator;
using k4test::PtyPeer;
using namespace devtest;

namespace {

// Guards the recorded pauses, since exchanges may call the sleep hook from a thread other than the
// test's.
std::mutex g_transportSleepMutex;
QList<int> g_transportSleeps;
// Holds the controller's sleep hook from before SetUp so TearDown can put it back.
void (*g_transportSavedSleep)(int) = nullptr;

// Records the transport's pauses and does not wait.
void TransportRecordSleep(int ms)
{
    std::lock_guard<std::mutex> lock(g_transportSleepMutex);
    g_transportSleeps << ms;
}

QList<int> TransportSleeps()
{
    std::lock_guard<std::mutex> lock(g_transportSleepMutex);
    return g_transportSleeps;
}

// A clock for the reset manager that moves only when a test adds to it, as the reset test does
// with 9000.
std::atomic<qint64> g_transportClock { 100000 };
qint64 TransportClock()
{
    return g_transportClock;
}

// A request "REQ<n>\r"; the answer is complete at "OK\r" and refused at
// "ERR\r" with the status the test chose. Counts the checks and keeps the
// largest answer it was shown.
class TransportTelegram : public CMDTelegram {
public:
    explicit TransportTelegram(bool bufferForm = false, int answerTimeout = 100)
        : m_iTimeout(answerTimeout)
    {
        // The same request is held both as a QByteArray and as a CMDBuffer, so whichever form
        // m_iBufferForm selects sends identical bytes.
        m_iBufferForm = bufferForm ? 1 : 0;
        m_RequestArray = "REQ1\r";
        m_RequestBuffer.Resize(m_RequestArray.size());
        std::copy(m_RequestArray.constBegin(), m_RequestArray.constEnd(), m_RequestBuffer.GetData());
    }
    QByteArray* CreateRequest() override { return &m_RequestArray; }
    CMDBuffer* CreateReqMDB() override { return &m_RequestBuffer; }
    int ParseAnswer(const QByteArray& answer) override { return Judge(answer); }
    int ParseAnsMDB(const CMDBuffer& answer) override
    {
        // Turns the buffer into a QByteArray so both forms share Judge.
        return Judge(QByteArray(reinterpret_cast<const char*>(answer.GetData()), answer.Size()));
    }
    int GetAnswerTimeout() const override { return m_iTimeout; }

    // Returns the end offset of "OK\r": for "noise OK\rtrailing" indexOf gives 6 and the result is
    // 9, so later bytes are ignored. "OK\r" is searched before "ERR\r", and an answer holding
    // neither asks for more bytes with ANSWER_INCOMPLETE.
    int Judge(const QByteArray& answer)
    {
        ++checks;
        largest = qMax(largest, answer.size());
        const int ok = answer.indexOf("OK\r");
        if (ok >= 0)
            return ok + 3;
        if (answer.contains("ERR\r"))
            return refusal;
        return ANSWER_INCOMPLETE;
    }

    // Keeps both forms of the request in step, as the constructor does.
    void SetRequest(const QByteArray& request)
    {
        m_RequestArray = request;
        m_RequestBuffer.Resize(request.size());
        std::copy(request.constBegin(), request.constEnd(), m_RequestBuffer.GetData());
    }

    // checks counts each parse call and largest keeps the longest answer seen; tests read both to
    // learn how the answer was delivered.
    int checks = 0;
    int largest = 0;
    // The status Judge returns on "ERR\r"; tests set it to -1, -3, -4 and -8.
    int refusal = ANSWER_CRC_ERROR;

private:
    int m_iTimeout;
};

// Counts its communication delays.
class TransportController : public CMDBaseDeviceController {
public:
    void CommunicationDelay() override { ++delays; }
    int delays = 0;
};

bool TransportSlaveStopped(int fd)
{
    // poll returns 0 only when the descriptor shows no writability within 50 ms, so true means
    // output is blocked.
    pollfd p { fd, POLLOUT, 0 };
    return ::poll(&p, 1, 50) == 0;
}

bool TransportMakeRegisterDevice()
{
    QDir().mkpath(k4test::SysPath("/dev"));
    const int fd
        = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    // Sizes the file in the sysroot to one 4096-byte page past REG_CLOCK_BASE; a failed open or
    // ftruncate gives false, and the descriptor is closed in either case.
    const bool made = fd >= 0 && ftruncate(fd, off_t(REG_CLOCK_BASE) + 4096) == 0;
    if (fd >= 0)
        close(fd);
    return made;
}

// Line parameters with no settling time after configuring.
CMDCommunicationParameters TransportParameters(int baud = 9600, bool xon = false)
{
    // The 0 near the end is the time ConfigurePort sleeps after configuring, as the open-time test
    // shows, and the final false is the flush-after-write flag.
    return CMDCommunicationParameters(
        baud, CMDCommunicationParameters::PARITY_NONE, 1, 8, xon, false, false, false, false, 0, false);
}

} // namespace

// The hardware object on the daemon simulator, the command service
// simulator for Bluetooth, and a serial peer on the cable port's device.
class TelegramTransportTest : public DeviceLayerTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first; the register file and both simulators must be ready before
        // the hardware singleton is initialized.
        DeviceLayerTest::SetUp();
        const QString data = k4test::Sysroot() + "/data";
        QDir().mkpath(data);
        qputenv("DBDIR", data.toLocal8Bit());
        QDir().mkpath(k4test::SysPath("/tmp"));
        QDir().mkpath(CJXBluetoothPinManager::GetDefaultPinfileDirectory());
        ASSERT_TRUE(TransportMakeRegisterDevice());
        ASSERT_TRUE(daemon.Start());
        ASSERT_TRUE(service.Start());
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
        ASSERT_NE(CJXHardware::GetHardwareUnit(), nullptr);
        // The peer's side of the cable port's pty, which receives requests and sends the queued
        // answers.
        ASSERT_TRUE(cablePeer.Open("/dev/JXSerialPort0"));
        g_transportSavedSleep = CMDBaseDeviceController::s_pfnSleepMs;
        CMDBaseDeviceController::s_pfnSleepMs = TransportRecordSleep;
        {
            std::lock_guard<std::mutex> lock(g_transportSleepMutex);
            g_transportSleeps.clear();
        }
        m_savedResetClock = CJXBTResetManager::s_pfnClockMs;
        CJXBTResetManager::s_pfnClockMs = TransportClock;
        // Zeroes the Bluetooth power, start-up, reset and step waits and the connection manager's
        // waits, so these steps take no time; TearDown writes fixed values back.
        for (std::atomic<int>* wait : { &CJXHardwareBluetooth::s_iPowerOnWaitMs,
                 &CJXHardwareBluetooth::s_iStartUpWaitMs, &CJXHardwareBluetooth::s_iResetPowerOffWaitMs,
                 &CJXHardwareBluetooth::s_iResetSettleWaitMs, &CJXHardwareBluetooth::s_iStepWaitMs,
                 &CMDActiveConnectionManager::s_iHostDownWaitMs, &CMDActiveConnectionManager::s_iConnectFailWaitMs })
            *wait = 0;
    }
    void TearDown() override
    {
        // The hooks are put back first, so the clean-up below pauses normally.
        CMDBaseDeviceController::s_pfnSleepMs = g_transportSavedSleep;
        CJXBTResetManager::s_pfnClockMs = m_savedResetClock;
        CJXHardwareBluetooth::s_iPowerOnWaitMs = 100;
        CJXHardwareBluetooth::s_iStartUpWaitMs = 400;
        CJXHardwareBluetooth::s_iResetPowerOffWaitMs = 500;
        CJXHardwareBluetooth::s_iResetSettleWaitMs = 100;
        CJXHardwareBluetooth::s_iStepWaitMs = 1000;
        CMDActiveConnectionManager::s_iHostDownWaitMs = 4000;
        CMDActiveConnectionManager::s_iConnectFailWaitMs = 500;
        if (CJXHardwareBluetooth* bluetooth = CJXHardware::GetHardwareBluetooth()) {
            // Each stop lowers the start count, so the loop stops Bluetooth as often as it was
            // started.
            while (CJXHardwareBluetooth::GetStartCount() > 0)
                bluetooth->BluetoothStop();
            // Any rfcomm socket still open is disconnected through its radio port,
            // PORT_RADIO_FIRST plus the socket index.
            for (int index = 0; index < CJXHardwareBluetooth::RFCOMM_COUNT; ++index) {
                if (CJXHardwareBluetooth::GetRfcommSocket(index) >= 0)
                    bluetooth->Disconnect(CJXPort::EPort(CJXPort::PORT_RADIO_FIRST + index));
            }
        }
        DeviceLayerTest::TearDown();
        cablePeer.Close();
        service.Stop();
        daemon.Stop();
        // Destroying the profile singleton makes the next test build it anew under its own DBDIR.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
    }

    k4test::McuDaemonSimulator daemon;
    CommandServiceSimulator service;
    PtyPeer cablePeer;
    // One reset manager shared by every connection in a test.
    CJXBTResetManager resetManager;

private:
    qint64 (*m_savedResetClock)() = nullptr;
};

TEST_F(TelegramTransportTest, ConfigurePortBuildsTheLine)
{
    struct Case {
        int baud;
        int parity;
        int stopBits;
        int dataSize;
        bool xon;
        bool cts;
        speed_t speed;
        tcflag_t cflagSet;
        tcflag_t cflagClear;
        tcflag_t iflagSet;
        tcflag_t iflagClear;
    };
    // Parity values 0 to 3 map as none, even (PARENB without PARODD), odd (PARENB and PARODD), and
    // a value that sets no parity bit. Stop bits 2 set CSTOPB while 3 does not, data sizes 9 and 0
    // give CS8, 14400 comes out as B9600, and baud 0 as B0.
    const Case cases[] = {
        { 115200, 0, 1, 8, false, false, B115200, CS8 | CLOCAL | CREAD, PARENB | CSTOPB | CRTSCTS, 0,
            INPCK | IXON | IXOFF | IXANY | ICRNL },
        { 14400, 1, 2, 7, false, false, B9600, CS7 | PARENB | CSTOPB, PARODD, INPCK, IXON },
        { 0, 2, 3, 5, true, false, B0, CS5 | PARENB | PARODD, CSTOPB, INPCK | IXON | IXOFF | IXANY, ICRNL },
        { 230400, 3, 1, 6, false, true, B230400, CS6 | CRTSCTS, PARENB, 0, INPCK | IXON },
        { 9600, 0, 1, 9, false, false, B9600, CS8, 0, 0, 0 },
        { 1800, 0, 1, 0, false, false, B1800, CS8, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        const CMDCommunicationParameters p(c.baud, CMDCommunicationParameters::EParity(c.parity), c.stopBits,
            c.dataSize, c.xon, false, false, false, c.cts, 0, false);
        termios t;
        CMDSerialPort::BuildTermios(t, p);
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        // CSIZE is a multi-bit field whose CS8 value contains CS7's bits, so the size is compared
        // as a field and the other expected bits are checked apart from it.
        EXPECT_EQ(t.c_cflag & CSIZE, c.cflagSet & CSIZE);
        EXPECT_EQ(t.c_cflag & (c.cflagSet & ~CSIZE), c.cflagSet & ~CSIZE);
        EXPECT_EQ(t.c_cflag & c.cflagClear, 0u);
        EXPECT_EQ(t.c_iflag & c.iflagSet, c.iflagSet);
        EXPECT_EQ(t.c_iflag & c.iflagClear, 0u);
        // Every case is raw: no CR-to-NL or NL-to-CRNL mapping, only NOFLSH in the local flags,
        // and VMIN and VTIME 0, so a read returns without blocking.
        EXPECT_EQ(t.c_iflag & ICRNL, 0u);
        EXPECT_EQ(t.c_oflag & ONLCR, 0u);
        EXPECT_EQ(t.c_lflag, tcflag_t(NOFLSH));
        EXPECT_EQ(t.c_cc[VMIN], 0);
        EXPECT_EQ(t.c_cc[VTIME], 0);
    }

    // On the pseudo-terminal, the fields a pty keeps.
    CMDSerialPort port;
    const int fd = port.Open("/dev/JXSerialPort0");
    ASSERT_GE(fd, 0);
    const CMDCommunicationParameters p(
        19200, CMDCommunicationParameters::PARITY_NONE, 1, 7, true, false, false, false, false, 0, false);
    ASSERT_TRUE(port.ConfigurePort(fd, p));
    termios back;
    ASSERT_EQ(tcgetattr(fd, &back), 0);
    EXPECT_EQ(back.c_lflag, tcflag_t(NOFLSH));
    EXPECT_EQ(back.c_iflag & (IXON | IXOFF | IXANY | ICRNL), tcflag_t(IXON | IXOFF | IXANY));
    EXPECT_EQ(back.c_cc[VMIN], 0);
    EXPECT_EQ(back.c_cc[VTIME], 0);
    EXPECT_TRUE(port.Close(fd));
    // A descriptor of -1 is refused and reports false.
    EXPECT_FALSE(port.Close(-1));
}

TEST_F(TelegramTransportTest, ConfigurePortKeepsTheParametersAndSleepsTheOpenTime)
{
    // Static, because the capture-less lambda below must convert to a plain function pointer.
    static QList<int> sleeps;
    sleeps.clear();
    void (*saved)(int) = CMDSerialPort::s_pfnSleepMs;
    CMDSerialPort::s_pfnSleepMs = [](int ms) { sleeps << ms; };
    CMDSerialPort port;
    const CMDCommunicationParameters p(
        4800, CMDCommunicationParameters::PARITY_ODD, 2, 7, false, true, false, false, false, 200, true);
    // Configuring fails on descriptor -1, but the parameters are still stored.
    EXPECT_FALSE(port.ConfigurePort(-1, p));
    EXPECT_TRUE(port.GetCommunicationParameters() == p);
    EXPECT_TRUE(port.GetCommunicationParameters().GetFlushAfterWrite());
    const int fd = port.Open("/dev/JXSerialPort0");
    EXPECT_TRUE(port.ConfigurePort(fd, p));
    EXPECT_TRUE(port.ConfigurePort(fd, TransportParameters()));
    // Only the successful configure with an open time of 200 slept; the failed call and the one
    // with an open time of 0 did not.
    EXPECT_EQ(sleeps, QList<int>({ 200 }));
    CMDSerialPort::s_pfnSleepMs = saved;
    port.Close(fd);
}

TEST_F(TelegramTransportTest, ReadAndWriteOnThePseudoTerminal)
{
    CMDSerialPort port;
    char buffer[16];
    // Descriptor 0 is treated as a closed port: -5 for read and write, and false for flush.
    EXPECT_EQ(port.ReadData(0, buffer, 16, 1500), -5);
    EXPECT_EQ(port.WriteData(0, "x", 1), -5);
    EXPECT_FALSE(port.FlushData(0));
    EXPECT_EQ(port.Open("/dev/nothing-here"), -1);

    const int fd = port.Open("/dev/JXSerialPort0");
    ASSERT_GE(fd, 1);
    port.ConfigurePort(fd, TransportParameters());
    // A silent line read with a 10 ms timeout returns 0 bytes, not an error.
    EXPECT_EQ(port.ReadData(fd, buffer, 16, 10), 0);
    EXPECT_EQ(port.WriteData(fd, "abc", 3), 3);
    // The write reaches the peer asynchronously, so the test waits for the bytes.
    EXPECT_TRUE(cablePeer.WaitForReceived(3));
    EXPECT_EQ(cablePeer.Received(), QByteArray("abc"));
    cablePeer.Send("hello");
    EXPECT_EQ(port.ReadData(fd, buffer, 16, 2000), 5);
    EXPECT_EQ(QByteArray(buffer, 5), QByteArray("hello"));
    EXPECT_TRUE(port.FlushData(fd));
    port.Close(fd);
}

TEST_F(TelegramTransportTest, AnAcceptedAnswerEndsTheExchange)
{
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
    TransportController controller;
    cablePeer.AddAnswer("REQ1\r", "noise OK\rtrailing");
    TransportTelegram telegram;
    // One failure before: the success counts the failures from 0 again.
    connection.ProcessTransmissionResult(false);
    // The arguments after the connection are the radio address, name and a further 0 for this
    // cable link, then the line parameters, the overall timeout and whether an answer is expected.
    EXPECT_EQ(controller.TransmitTelegram(telegram, connection, 0, QString(), 0, TransportParameters(), 1000, true), 0);
    EXPECT_EQ(cablePeer.Received(), QByteArray("REQ1\r"));
    EXPECT_EQ(connection.GetFailedTransmissions(), 0);
    EXPECT_TRUE(connection.IsPortOpen());

    // Without an answer expected only the request goes out.
    cablePeer.ClearReceived();
    telegram.SetRequest("SET\r");
    EXPECT_EQ(controller.TransmitTelegram(telegram, connection, 0, QString(), 0, TransportParameters(), 1000, false), 0);
    // Without an answer expected the call returns once the request is written, so the test waits
    // for it to arrive.
    EXPECT_TRUE(cablePeer.WaitForReceived(4));
    EXPECT_EQ(cablePeer.Received(), QByteArray("SET\r"));
}

TEST_F(TelegramTransportTest, AnAnswerInPiecesIsReadToTheEnd)
{
    for (bool bufferForm : { false, true }) {
        SCOPED_TRACE(bufferForm);
        CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
        TransportController controller;
        PtyPeer::Exchange exchange;
        exchange.request = "REQ1\r";
        // Three pieces 30 ms apart; reads may merge pieces, so the parser is called two or three
        // times.
        exchange.pieces = { { 0, "O" }, { 30, "K" }, { 30, "\r" } };
        cablePeer.AddExchange(exchange);
        TransportTelegram telegram(bufferForm, 2000);
        EXPECT_EQ(controller.TransmitTelegram(telegram, connection, 0, QString(), 0, TransportParameters(), 2000, true), 0);
        EXPECT_GE(telegram.checks, 2);
        EXPECT_LE(telegram.checks, 3);
        // Each pass closes the port, so the next form opens a fresh link.
        connection.ClosePort();
    }
}

TEST_F(TelegramTransportTest, LongAnswersGrowTheAnswer)
{
    for (bool bufferForm : { false, true }) {
        SCOPED_TRACE(bufferForm);
        CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
        TransportController controller;
        cablePeer.AddAnswer("REQ1\r", QByteArray(3000, 'n') + "OK\r");
        TransportTelegram telegram(bufferForm, 2000);
        EXPECT_EQ(controller.TransmitTelegram(telegram, connection, 0, QString(), 0, TransportParameters(), 2000, true), 0);
        // 3000 bytes plus "OK\r" is 3003: the parser saw the whole answer at once.
        EXPECT_EQ(telegram.largest, 3003);
        connection.ClosePort();
    }
}

TEST_F(TelegramTransportTest, ASilentLineTimesOutAfterThreePasses)
{
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
    TransportController controller;
    TransportTelegram telegram(false, 60);
    // A telegram timeout of 60 and an overall timeout of 120 on a line that never answers: -7
    // after three pauses of 50 ms and three delays. With no byte received the parser is never
    // called, and one failure is counted.
    EXPECT_EQ(controller.TransmitTelegram(telegram, connection, 0, QString(), 0, TransportParameters(), 120, true), -7);
    EXPECT_EQ(TransportSleeps(), QList<int>({ 50, 50, 50 }));
    EXPECT_EQ(controller.delays, 3);
    EXPECT_EQ(telegram.checks, 0);
    EXPECT_EQ(connection.GetFailedTransmissions(), 1);

    {
        std::lock_guard<std::mutex> lock(g_transportSleepMutex);
        g_transportSleeps.clear();
    }
    TransportTelegram buffered(true, 60);
    // On the same connection the buffer form behaves alike, and the failure count rises to 2.
    EXPECT_EQ(controller.TransmitTelegram(buffered, connection, 0, QString(), 0, TransportParameters(), 120, true), -7);
    EXPECT_EQ(TransportSleeps(), QList<int>({ 50, 50, 50 }));
    EXPECT_EQ(connection.GetFailedTransmissions(), 2);
}

TEST_F(TelegramTransportTest, RefusedAnswersMapToTheirCodes)
{
    struct Case {
        int status;
        int result;
    };
    // Statuses -1 and -3 come back as -16, and -4 and -8 as -5.
    for (const Case& c : { Case { -1, -16 }, Case { -3, -16 }, Case { -4, -5 }, Case { -8, -5 } }) {
        for (bool bufferForm : { false, true }) {
            SCOPED_TRACE(c.status);
            CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
            TransportController controller;
            cablePeer.AddAnswer("REQ1\r", "ERR\r");
            TransportTelegram telegram(bufferForm, 500);
            telegram.refusal = c.status;
            EXPECT_EQ(
                controller.TransmitTelegram(telegram, connection, 0, QString(), 0, TransportParameters(), 2000, true),
                c.result);
            // A refusal ends the exchange after one parse, with no retry, and counts one failure.
            EXPECT_EQ(telegram.checks, 1);
            EXPECT_EQ(connection.GetFailedTransmissions(), 1);
            connection.ClosePort();
        }
    }
}

TEST_F(TelegramTransportTest, AnAbortBeforeTheExchangeOpensNothing)
{
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
    TransportController controller;
    controller.SetAbort(true);
    TransportTelegram telegram;
    // An abort set before the call returns -17 without opening the port or counting a failure.
    EXPECT_EQ(controller.TransmitTelegram(telegram, connection, 0, QString(), 0, TransportParameters(), 100, true), -17);
    EXPECT_FALSE(connection.IsPortOpen());
    EXPECT_EQ(connection.GetFailedTransmissions(), 0);
    // ReadTelegram honours the same abort flag.
    EXPECT_EQ(controller.ReadTelegram(telegram, connection, 100), -17);
}

TEST_F(TelegramTransportTest, AWriteWithoutProgressTimesOut)
{
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
    TransportController controller;
    // The line's output suspended: the driver accepts no byte.
    ASSERT_TRUE(connection.OpenPort(CJXPort::PORT_RS232_1, TransportParameters(), 0, QString(), 0));
    ASSERT_EQ(tcflow(connection.GetDescriptor(), TCOOFF), 0);
    ASSERT_TRUE(TransportSlaveStopped(connection.GetDescriptor()));
    // On the cable link a write without progress gives -7 after three delays and no recorded
    // sleep, unlike the 250 ms pauses on a radio link.
    EXPECT_EQ(controller.SendTelegram("REQ1\r", 5, connection), -7);
    EXPECT_EQ(controller.delays, 3);
    EXPECT_TRUE(TransportSleeps().isEmpty());
    // A null request gives -3, while a zero length gives -7 like a stalled write.
    EXPECT_EQ(controller.SendTelegram(nullptr, 5, connection), -3);
    EXPECT_EQ(controller.SendTelegram("x", 0, connection), -7);
    controller.SetAbort(true);
    EXPECT_EQ(controller.SendTelegram("REQ1\r", 5, connection), -17);
    // Output is resumed so the port can be closed normally.
    tcflow(connection.GetDescriptor(), TCOON);
}

TEST_F(TelegramTransportTest, AnotherPortFailsWithoutTouchingTheHardware)
{
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
    const int records = daemon.Records().size();
    // A connection made for RS232_1 refuses to open RS232_2, without a daemon record or a service
    // command.
    EXPECT_FALSE(connection.OpenPort(CJXPort::PORT_RS232_2, TransportParameters(), 0, QString(), 0));
    EXPECT_FALSE(connection.IsPortOpen());
    EXPECT_EQ(daemon.Records().size(), records);
    EXPECT_TRUE(service.Commands().isEmpty());

    // A port that cannot be opened fails the exchange with -6.
    CMDActiveConnectionManager idata(CJXPort::PORT_IDATA_1, resetManager);
    TransportController controller;
    TransportTelegram telegram;
    EXPECT_EQ(controller.TransmitTelegram(telegram, idata, 0, QString(), 0, TransportParameters(), 100, true), -6);
    // The open failure also counts as a failed transmission.
    EXPECT_EQ(idata.GetFailedTransmissions(), 1);
}

TEST_F(TelegramTransportTest, EqualParametersReuseTheCableLink)
{
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
    ASSERT_TRUE(connection.OpenPort(CJXPort::PORT_RS232_1, TransportParameters(), 0, QString(), 0));
    const int fd = connection.GetDescriptor();
    CMDCommunicationParameters flushing(
        9600, CMDCommunicationParameters::PARITY_NONE, 1, 8, false, false, false, false, false, 0, true);
    // Parameters that differ only in the flush-after-write flag keep the same descriptor.
    ASSERT_TRUE(connection.OpenPort(CJXPort::PORT_RS232_1, flushing, 0, QString(), 0));
    EXPECT_EQ(connection.GetDescriptor(), fd);
    ASSERT_TRUE(connection.OpenPort(CJXPort::PORT_RS232_1, TransportParameters(19200), 0, QString(), 0));
    // A new baud rate is stored as the port's parameters.
    EXPECT_TRUE(connection.GetSerialPort().GetCommunicationParameters() == TransportParameters(19200));

    // Blocked, the idle worker leaves the link open and powered.
    CMDActiveConnectionManager::SetInactivateBlock(true);
    EXPECT_FALSE(connection.InactivatePort());
    EXPECT_TRUE(connection.IsPortOpen());
    CMDActiveConnectionManager::SetInactivateBlock(false);
    EXPECT_TRUE(connection.InactivatePort());
    EXPECT_FALSE(connection.IsPortOpen());
    // Inactivating both closes the link and powers it off.
    EXPECT_FALSE(connection.IsPortPowered());
}

TEST_F(TelegramTransportTest, RadioLinksAreReusedForTheSameAddressAndParameters)
{
    PtyPeer radioPeer;
    ASSERT_TRUE(radioPeer.Open("/dev/rfcomm1"));
    // Port 257 uses rfcomm1, as 256 uses rfcomm0 and 260 rfcomm4 further down.
    CMDActiveConnectionManager connection(CJXPort::EPort(257), resetManager);
    // The address 0x554433221100 appears in the bind command with its bytes in reverse order,
    // lowest byte first: 00:11:22:33:44:55.
    const QString bind = "rfcomm bind rfcomm1 00:11:22:33:44:55";
    ASSERT_TRUE(connection.OpenPort(CJXPort::EPort(257), TransportParameters(), 0x554433221100LL, "X", 0));
    EXPECT_TRUE(connection.IsBluetoothStarted());
    EXPECT_EQ(CJXHardwareBluetooth::GetStartCount(), 1);
    ASSERT_TRUE(connection.OpenPort(CJXPort::EPort(257), TransportParameters(), 0x554433221100LL, "X", 0));
    // A second open with the same address and parameters reuses the link, so there is still only
    // one bind.
    EXPECT_EQ(service.Count(bind), 1);

    ASSERT_TRUE(connection.OpenPort(CJXPort::EPort(257), TransportParameters(4800), 0x554433221100LL, "X", 0));
    EXPECT_EQ(service.Count(bind), 2);
    // A baud change releases the binding and binds once more.
    EXPECT_EQ(service.Count("rfcomm release rfcomm1"), 1);
    EXPECT_EQ(connection.GetBluetoothAddress(), 0x554433221100LL);

    // An exchange on the radio link: the wire carries the request.
    TransportController controller;
    radioPeer.AddAnswer("REQ1\r", "OK\r");
    TransportTelegram telegram;
    EXPECT_EQ(
        controller.TransmitTelegram(telegram, connection, 0x554433221100LL, "X", 0, TransportParameters(4800), 100, true),
        0);
    EXPECT_EQ(radioPeer.Received(), QByteArray("REQ1\r"));

    // A radio line that accepts nothing: a pause of 250 ms after each empty write.
    ASSERT_EQ(tcflow(connection.GetDescriptor(), TCOOFF), 0);
    ASSERT_TRUE(TransportSlaveStopped(connection.GetDescriptor()));
    EXPECT_EQ(controller.SendTelegram("REQ2\r", 5, connection), -7);
    // On the radio link each write that takes no byte is followed by a 250 ms pause, three times
    // before -7.
    EXPECT_EQ(TransportSleeps(), QList<int>({ 250, 250, 250 }));
    tcflow(connection.GetDescriptor(), TCOON);

    EXPECT_TRUE(connection.ClosePort());
    // Closing the radio link stops Bluetooth, and the start count falls back to 0.
    EXPECT_FALSE(connection.IsBluetoothStarted());
    EXPECT_EQ(CJXHardwareBluetooth::GetStartCount(), 0);
}

TEST_F(TelegramTransportTest, ARefusedConnectWritesTheDefaultPinAndRetriesOnce)
{
    PtyPeer radioPeer;
    ASSERT_TRUE(radioPeer.Open("/dev/rfcomm0"));
    const QString bind = "rfcomm bind rfcomm0 00:11:22:33:44:55";
    // The first bind exits with 111 and the second with 0.
    service.SetAnswers(bind, { CommandServiceSimulator::Exit(111), CommandServiceSimulator::Exit(0) });
    CMDActiveConnectionManager connection(CJXPort::EPort(256), resetManager);
    const QString name = QString(CJXBluetoothName::GetVeskPrefixName()) + " 7";
    const int fd = connection.ConnectBluetoothPort(CJXPort::EPort(256), 0x554433221100LL, name);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(service.Count(bind), 2);
    QString pin;
    CJXBluetoothPinManager pins;
    // After the refusal the default PIN for the name was stored, then the bind was retried once
    // and succeeded.
    EXPECT_EQ(pins.GetBluetoothPin(0x554433221100LL, pin), 0);
    EXPECT_EQ(pin, QString(CJXBluetoothName::GetDefaultPin(name)));

    // Refused twice: Bluetooth is stopped again and the error comes back.
    service.SetAnswer("rfcomm bind rfcomm1 00:11:22:33:44:66", CommandServiceSimulator::Exit(111));
    CMDActiveConnectionManager other(CJXPort::EPort(257), resetManager);
    // Both attempts are refused: the exit status comes back negated as -111, and Bluetooth is
    // stopped again.
    EXPECT_EQ(other.ConnectBluetoothPort(CJXPort::EPort(257), 0x664433221100LL, name), -111);
    EXPECT_EQ(service.Count("rfcomm bind rfcomm1 00:11:22:33:44:66"), 2);
    EXPECT_FALSE(other.IsBluetoothStarted());
}

TEST_F(TelegramTransportTest, BdModulePinsFollowTheirOwnRule)
{
    CMDActiveConnectionManager connection(CJXPort::EPort(256), resetManager);
    const QString name = QString("x") + CJXBluetoothName::GetBDModulePrefixName();
    CJXBluetoothPinManager pins;
    QString pin;
    // Error -13 stores no PIN for this name.
    connection.UpdateBluetoothPin(0x554433221100LL, name, -13);
    EXPECT_NE(pins.GetBluetoothPin(0x554433221100LL, pin), 0);
    ASSERT_EQ(pins.SetBluetoothPin(0x554433221100LL, QString("1111")), 0);
    // Error -5 keeps a stored PIN as it is.
    connection.UpdateBluetoothPin(0x554433221100LL, name, -5);
    ASSERT_EQ(pins.GetBluetoothPin(0x554433221100LL, pin), 0);
    EXPECT_EQ(pin, "1111");
    // Error -111 replaces the stored PIN with the one GetDrovakPin derives from the name.
    connection.UpdateBluetoothPin(0x554433221100LL, name, -111);
    ASSERT_EQ(pins.GetBluetoothPin(0x554433221100LL, pin), 0);
    EXPECT_EQ(pin, QString(CJXBluetoothName::GetDrovakPin(name)));
}

TEST_F(TelegramTransportTest, FiveFailuresPastTheResetTimeResetTheStackOnce)
{
    PtyPeer radioPeer;
    ASSERT_TRUE(radioPeer.Open("/dev/rfcomm4"));
    CMDActiveConnectionManager connection(CJXPort::EPort(260), resetManager);
    resetManager.SetResetTimeout(8000);
    CJXBTResetManager::MarkSuccessTransmission(CJXPort::EPort(260));
    // With a reset timeout of 8000, moving the clock 9000 past the last success makes failures
    // eligible for a stack reset.
    g_transportClock += 9000;
    ASSERT_TRUE(connection.OpenPort(CJXPort::EPort(260), TransportParameters(), 0x554433221100LL, "X", 0));
    connection.ProcessTransmissionResult(false);
    connection.ProcessTransmissionResult(false);
    EXPECT_TRUE(connection.IsPortOpen());
    connection.ProcessTransmissionResult(false);
    // The third failure in a row closes the port, while two leave it open.
    EXPECT_FALSE(connection.IsPortOpen());
    connection.ProcessTransmissionResult(false);
    EXPECT_EQ(connection.GetFailedTransmissions(), 4);
    service.ClearCommands();
    connection.ProcessTransmissionResult(false);
    // The fifth failure resets the stack once, taking hci0 down and up, and brings the failure
    // count back to 0.
    EXPECT_EQ(connection.GetFailedTransmissions(), 0);
    EXPECT_EQ(service.Count("hciconfig hci0 down"), 1);
    EXPECT_EQ(service.Count("hciconfig hci0 up"), 1);
    // The reset restarted the time of the last success: no second reset.
    for (int i = 0; i < 5; ++i)
        connection.ProcessTransmissionResult(false);
    EXPECT_EQ(service.Count("hciconfig hci0 down"), 1);
    EXPECT_EQ(connection.GetFailedTransmissions(), 5);
}

TEST_F(TelegramTransportTest, ScanStartsBluetoothFirst)
{
    // One scan line carries an address and a name.
    service.SetAnswer("hcitool scan",
        CommandServiceSimulator::Exit(
            0, QByteArray("\t00:11:22:33:44:55\t") + CJXBluetoothName::GetKobbelPrefixName() + "\n"));
    CMDActiveConnectionManager connection(CJXPort::EPort(256), resetManager);
    EXPECT_EQ(connection.ScanBluetoothDevices().size(), 1);
    EXPECT_TRUE(connection.IsBluetoothStarted());
    // PureDisconnectBTPort leaves Bluetooth started, and on a cable connection it reports false.
    EXPECT_TRUE(connection.PureDisconnectBTPort());
    EXPECT_TRUE(connection.IsBluetoothStarted());
    CMDActiveConnectionManager cable(CJXPort::PORT_RS232_1, resetManager);
    EXPECT_FALSE(cable.PureDisconnectBTPort());

    // Bluetooth can no longer be started, since bringing hci0 up now exits with 1.
    service.SetAnswer("hciconfig hci0 up", CommandServiceSimulator::Exit(1));
    CMDActiveConnectionManager refused(CJXPort::EPort(257), resetManager);
    EXPECT_EQ(connection.BluetoothStop(), true);
    // Created before the scan so it catches the message logged by it.
    MessageLog log;
    EXPECT_TRUE(refused.ScanBluetoothDevices().isEmpty());
    EXPECT_EQ(log.Count("CMDActiveConnectionManager::ScanBluetoothdevices() - Error starting bluetooth"), 1);
    // Connecting fails with -5 when Bluetooth cannot be started.
    EXPECT_EQ(refused.ConnectBluetoothPort(CJXPort::EPort(257), 0x554433221100LL, "X"), -5);
}

TEST_F(TelegramTransportTest, SensorTypeAnswersOfTheBrixelSimulatorPassTheTransport)
{
    // The Brixel sensor takes the cable port's line.
    cablePeer.Close();
    k4test::BrixelSimulator sensor;
    sensor.SetGyrentaFraming(true);
    ASSERT_TRUE(sensor.Start(CJXPlatform::Path("/dev/JXSerialPort0")));
    sensor.SetPieces(5, 5);
    struct {
        const char* name;
        const char* version;
        int type;
    } const cases[] = { { "Tolvak", "2.17/1.10", 1 }, { "GYRE_4", "2.10/2.3", 2 }, { "Tolvak", "2.17/1.2", 0 } };
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
    TransportController controller;
    for (const auto& c : cases) {
        sensor.SetSensorType(c.name, c.version);
        CMDBrixelValidateSensorTypeTelegram telegram;
        // The overall timeout is taken from the telegram's own answer timeout.
        EXPECT_EQ(controller.TransmitTelegram(telegram, connection, 0, QString(), 0, TransportParameters(),
                      telegram.GetAnswerTimeout(), true),
            0)
            << c.version;
        EXPECT_EQ(telegram.m_iSensorType, c.type) << c.version;
        EXPECT_EQ(telegram.m_VersionNumber, QString(c.version));
    }
    // A sensor still starting answers nothing: the exchange times out.
    sensor.SetSilentUntilSoftwareType(true);
    CMDBrixelValidateSensorTypeTelegram unanswered;
    EXPECT_EQ(controller.TransmitTelegram(unanswered, connection, 0, QString(), 0, TransportParameters(),
                  unanswered.GetAnswerTimeout(), true),
        -7);
    EXPECT_EQ(unanswered.m_iSensorType, 0);
    // Three answered exchanges plus one unanswered make four requests, so the timed-out exchange
    // sent its request only once.
    EXPECT_EQ(sensor.Requests().size(), 4);
    connection.ClosePort();
    sensor.Stop();
}
