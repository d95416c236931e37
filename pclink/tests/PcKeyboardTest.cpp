/*
 * Runs CPCKeyboardServer against a FIFO at the key device's path: the fixture makes the FIFO,
 * holds a write end open and writes raw input records into it. A key request through
 * HandleLastKeyRequest starts the listener and takes the queued events. The listener hands each
 * record to OnKeyboardEvent on the application's thread, where the counting subclass tallies it,
 * so Delivered can run the event loop until a count is reached. CheckRequestTime stops the
 * listener once no request has come within CPCLinkTiming::s_iKeyRequestTimeoutMs.
 */
#include "pclink/CPCKeyboardServer.h"
#include "pclink/CPCLinkTiming.h"
#include "tests/sim/pcclient/PcClient.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts the events delivered to it on the application's thread.
class PcCountingKeyboardServer : public CPCKeyboardServer {
public:
    void OnKeyboardEvent(int key, int status) override
    {
        ++delivered;
        CPCKeyboardServer::OnKeyboardEvent(key, status);
    }
    int delivered = 0;
};

class PcKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Writes after the listener closes its read end raise SIGPIPE; with the signal ignored
        // they fail instead of ending the test.
        m_oldPipe = std::signal(SIGPIPE, SIG_IGN);
        const QString path = k4test::SysPath("/dev/input/event0");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        const QByteArray name = QFile::encodeName(path);
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        // A write end held open as the device holds its keys.
        const int readEnd = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        m_iWriteEnd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        ::close(readEnd);
        ASSERT_GE(m_iWriteEnd, 0);
    }
    void TearDown() override
    {
        if (m_iWriteEnd >= 0)
            ::close(m_iWriteEnd);
        // Puts back the timing values that tests change.
        CPCLinkTiming::Restore();
        std::signal(SIGPIPE, m_oldPipe);
    }
    bool Write(const QByteArray& bytes)
    {
        return ::write(m_iWriteEnd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }
    // Runs the event loop until the server has seen `count` events in all.
    static bool Delivered(PcCountingKeyboardServer& server, int count)
    {
        k4test::WaitFor([&] { return server.delivered >= count; });
        // WaitFor may stop at its own limit; the == check also fails on extra deliveries.
        return server.delivered == count;
    }
    static QByteArray Request(CPCKeyboardServer& server)
    {
        int code = 0;
        CPCByteBuffer* answer = server.HandleLastKeyRequest(code);
        EXPECT_EQ(code, 0x0823);
        return QByteArray(answer->GetBuffer(), int(answer->GetLength()));
    }
    // Each event becomes HDRKEY followed by its key byte and status byte.
    static QByteArray Keys(std::initializer_list<QPair<int, int>> keys)
    {
        QByteArray bytes;
        for (const auto& key : keys)
            bytes += QByteArray("HDRKEY") + char(key.first) + char(key.second);
        return bytes;
    }

    int m_iWriteEnd = -1;
    void (*m_oldPipe)(int) = SIG_DFL;
};

TEST_F(PcKeyboard, AnswersTheLastEightEventsOldestFirst)
{
    PcCountingKeyboardServer server;
    // The first request answers empty and starts the listener.
    EXPECT_EQ(Request(server), QByteArray("HDRKEY\xFF\xFF\xFF\xFF"));
    ASSERT_TRUE(server.IsListening());

    QByteArray records;
    for (int code = 1; code <= 10; ++code)
        records += k4test::PcClient::InputRecord(1, uint16_t(code), code % 3);
    ASSERT_TRUE(Write(records));
    ASSERT_TRUE(Delivered(server, 10));
    EXPECT_EQ(Request(server),
        Keys({ { 3, 0 }, { 4, 1 }, { 5, 2 }, { 6, 0 }, { 7, 1 }, { 8, 2 }, { 9, 0 }, { 10, 1 } }));
    // The queue was emptied.
    EXPECT_EQ(Request(server), QByteArray("HDRKEY\xFF\xFF\xFF\xFF"));
}

TEST_F(PcKeyboard, KeyPressGivesKeyAndSynchronisationByLowBytes)
{
    PcCountingKeyboardServer server;
    Request(server);
    // 0x12C comes back as 0x2C: only the key's low byte is sent.
    ASSERT_TRUE(Write(k4test::PcClient::KeyPress(0x12C)));
    ASSERT_TRUE(Delivered(server, 4));
    EXPECT_EQ(Request(server), Keys({ { 0x2C, 1 }, { 0, 0 }, { 0x2C, 0 }, { 0, 0 } }));
}

TEST_F(PcKeyboard, SilentPcStopsTheListenerAndTheNextRequestStartsIt)
{
    CPCLinkTiming::s_iKeyRequestTimeoutMs = 150;
    PcCountingKeyboardServer server;
    QElapsedTimer sinceRequest;
    sinceRequest.start();
    Request(server);
    server.CheckRequestTime();
    ASSERT_TRUE(server.IsListening());
    k4test::WaitFor([&] {
        server.CheckRequestTime();
        return !server.IsListening();
    });
    EXPECT_FALSE(server.IsListening());
    // The stop comes only after the 150 ms limit.
    EXPECT_GT(sinceRequest.elapsed(), 150);

    Request(server);
    EXPECT_TRUE(server.IsListening());
    ASSERT_TRUE(Write(k4test::PcClient::InputRecord(1, 0x1C, 1)));
    ASSERT_TRUE(Delivered(server, 1));
    EXPECT_EQ(Request(server), Keys({ { 0x1C, 1 } }));
}

TEST_F(PcKeyboard, StopReturnsAtOnceOnAnIdleDevice)
{
    PcCountingKeyboardServer server;
    Request(server);
    ASSERT_TRUE(server.IsListening());
    CPCLinkTiming::s_iKeyRequestTimeoutMs = 0;
    QElapsedTimer idle;
    idle.start();
    // Two milliseconds pass, so with a limit of 0 the last request is already stale.
    while (idle.elapsed() < 2)
        QCoreApplication::processEvents();
    // The listener waits for input without a limit: only being woken lets
    // the stop return.
    server.CheckRequestTime();
    EXPECT_FALSE(server.IsListening());
}

TEST_F(PcKeyboard, ShortRecordsEndTheListenerWithoutEvents)
{
    PcCountingKeyboardServer server;
    Request(server);
    // Ten bytes, less than one record: the listener ends and nothing is delivered.
    ASSERT_TRUE(Write(QByteArray(10, '\x01')));
    k4test::WaitFor([&] { return !server.IsListening(); });
    EXPECT_FALSE(server.IsListening());
    QCoreApplication::processEvents();
    EXPECT_EQ(server.delivered, 0);

    // A record and a half: the whole record counts, the rest is dropped.
    Request(server);
    // Eight bytes past a whole record; only that record is delivered.
    ASSERT_TRUE(Write(k4test::PcClient::InputRecord(1, 0x20, 1) + QByteArray(8, '\x02')));
    ASSERT_TRUE(Delivered(server, 1));
    EXPECT_EQ(Request(server), Keys({ { 0x20, 1 } }));
}

TEST_F(PcKeyboard, WithoutDeviceNothingIsQueued)
{
    ASSERT_TRUE(QFile::remove(k4test::SysPath("/dev/input/event0")));
    PcCountingKeyboardServer server;
    EXPECT_EQ(Request(server), QByteArray("HDRKEY\xFF\xFF\xFF\xFF"));
    // Without the device the listener does not start, and CheckRequestTime has nothing to stop.
    EXPECT_FALSE(server.IsListening());
    server.CheckRequestTime();
}

} // namespace
