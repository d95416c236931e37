/*
 * Drives the link's USB port against a simulated PC terminal from k4test::PcClient. The tests
 * cover the fill byte after whole packets, a port that was never opened, reopening when the
 * connection state changes, keeping received bytes over a reopen, and writes that stall or are
 * stopped. PcClient::SetConnectionState decides whether CPCUsbPort::Open reopens the device or
 * keeps the one it has.
 */
#include "pclink/CPCUsbPort.h"
#include "pclink/tests/PcLinkFixture.h"

#include <QElapsedTimer>

#include <atomic>
#include <limits>
#include <thread>

using PcLinkPortTest = PcLinkTest;

TEST_F(PcLinkPortTest, WholePacketsGetAFillByte)
{
    k4test::PcClient pc;
    ASSERT_TRUE(pc.Open());
    CPCUsbPort port;
    ASSERT_TRUE(port.Open());
    const struct {
        int length;
        int sent;
    } cases[] = { { 64, 65 }, { 0, 1 }, { 63, 63 }, { 128, 129 } };
    for (const auto& c : cases) {
        CPCByteBuffer buffer;
        Put(buffer, QByteArray(c.length, 'a'));
        ASSERT_TRUE(port.Write(&buffer)) << c.length;
        // The caller's buffer stays as it was: it may be sent again.
        EXPECT_EQ(int(buffer.GetLength()), c.length) << c.length;
        const QByteArray wire = pc.ReadFor(100);
        EXPECT_EQ(wire.size(), c.sent) << c.length;
        EXPECT_EQ(wire.left(c.length), QByteArray(c.length, 'a')) << c.length;
        if (c.sent != c.length) {
            EXPECT_EQ(wire.right(1), QByteArray(1, '\0')) << c.length;
        }
    }
}

TEST_F(PcLinkPortTest, ClosedPortDoesNotWait)
{
    // A wait on the closed port would last for weeks.
    CPCLinkTiming::s_iSecondMs = std::numeric_limits<int>::max();
    CPCUsbPort port;
    // Wait(1) on a port never opened returns false at once instead of waiting one stretched
    // second.
    EXPECT_FALSE(port.Wait(1));
    EXPECT_FALSE(port.IsConnected());
    EXPECT_FALSE(port.Close());
    CPCByteBuffer buffer;
    EXPECT_FALSE(port.Read(&buffer));
}

TEST_F(PcLinkPortTest, DeviceIsReopenedWhenTheConnectionStateChanges)
{
    k4test::PcClient first;
    k4test::PcClient second;
    ASSERT_TRUE(k4test::PcClient::SetConnectionState(0));
    ASSERT_TRUE(first.Open());
    CPCUsbPort port;
    ASSERT_TRUE(port.Open());
    // Another terminal at the path: an unchanged state keeps the open one.
    ASSERT_TRUE(second.Open());
    ASSERT_TRUE(port.Open());
    CPCByteBuffer buffer;
    Put(buffer, "one");
    ASSERT_TRUE(port.Write(&buffer));
    EXPECT_EQ(first.ReadFor(100), QByteArray("one"));
    EXPECT_TRUE(second.ReadFor(50).isEmpty());

    ASSERT_TRUE(k4test::PcClient::SetConnectionState(1));
    // A new connection state makes Open reopen the device, which now reaches the second terminal.
    ASSERT_TRUE(port.Open());
    Put(buffer, "two");
    ASSERT_TRUE(port.Write(&buffer));
    EXPECT_EQ(second.ReadFor(100), QByteArray("two"));
    EXPECT_TRUE(first.ReadFor(50).isEmpty());
}

TEST_F(PcLinkPortTest, ReopeningKeepsWhatThePcSentMeanwhile)
{
    k4test::PcClient pc;
    ASSERT_TRUE(pc.Open());
    CPCUsbPort port;
    ASSERT_TRUE(port.Open());
    ASSERT_TRUE(pc.Write("request"));
    // The silent period's reopening, the connection state unchanged.
    ASSERT_TRUE(port.Open());
    QByteArray read;
    QElapsedTimer timer;
    timer.start();
    // Wait and Read are repeated for up to five seconds, since the bytes may arrive over several
    // reads.
    while (!read.endsWith("request") && timer.elapsed() < 5000) {
        CPCByteBuffer buffer;
        if (port.Wait(1) && port.Read(&buffer))
            read.append(buffer.GetBuffer(), int(buffer.GetLength()));
    }
    EXPECT_EQ(read, QByteArray("request"));
}

TEST_F(PcLinkPortTest, FailedOpenIsTriedAgainWithoutAStateChange)
{
    ASSERT_TRUE(k4test::PcClient::SetConnectionState(1));
    CPCUsbPort port;
    // State 1 with no terminal at the path: opening fails.
    EXPECT_FALSE(port.Open());
    k4test::PcClient pc;
    ASSERT_TRUE(pc.Open());
    // The same state is tried again and succeeds once the terminal is there.
    EXPECT_TRUE(port.Open());
    EXPECT_TRUE(port.IsConnected());
    EXPECT_TRUE(port.Close());
    EXPECT_FALSE(port.IsConnected());
}

TEST_F(PcLinkPortTest, WritesToAPcThatStoppedReadingGiveUp)
{
    k4test::PcClient pc;
    ASSERT_TRUE(pc.Open());
    pc.StopReading(true);
    CPCUsbPort port;
    ASSERT_TRUE(port.Open());
    CPCByteBuffer big;
    // 4 MiB, so the write cannot finish while the PC reads nothing.
    Put(big, QByteArray(4 * 1024 * 1024, 'x'));

    // No progress for the stall time: the write fails.
    CPCLinkTiming::s_iWriteStallMs = 200;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(port.Write(&big));
    // The write gives up no earlier than the stall time.
    EXPECT_GE(timer.elapsed(), 200);

    // Stopping ends a write that would otherwise wait for weeks.
    CPCLinkTiming::s_iWriteStallMs = std::numeric_limits<int>::max();
    std::atomic<bool> result { true };
    timer.restart();
    std::thread writer([&] { result = port.Write(&big); });
    // Eventually serves as a 100 ms wait, so the write is under way before stopping is set.
    ASSERT_TRUE(Eventually([&] { return timer.elapsed() > 100; }));
    // SetStopping from another thread ends the blocked write, which then reports failure.
    port.SetStopping(true);
    writer.join();
    EXPECT_FALSE(result);
}
