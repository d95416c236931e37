// The receive buffer, the serial port settings, the handler chain, the debug
// levels and the input record, in-process.
#include "tools/mcu/mcudaemon_core.h"
#include "tools/mcu/msp_dispatch.h"
#include "tools/mcu/msp_fifo.h"
#include "tools/mcu/msp_keyb.h"
#include "tools/mcu/msp_serial.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Each test starts from an empty, zeroed buffer and a non-blocking pipe whose read end is given to
// msp_rx_read, so an empty pipe reads as EAGAIN.
class RxBufferTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The buffer is shared by the whole process, so it is reset both before and after each
        // test.
        msp_rx_reset();
        ASSERT_EQ(pipe2(m_pipe, O_NONBLOCK | O_CLOEXEC), 0);
    }
    void TearDown() override
    {
        close(m_pipe[0]);
        close(m_pipe[1]);
        msp_rx_reset();
    }
    void Put(const QByteArray& bytes)
    {
        ASSERT_EQ(write(m_pipe[1], bytes.constData(), size_t(bytes.size())), bytes.size());
    }
    // The whole buffer is zero from `from` on.
    static bool ZeroFrom(const uint8_t* start, int from)
    {
        for (int i = from; i < MSP_RX_BUFFER_SIZE; ++i) {
            if (start[i] != 0)
                return false;
        }
        return true;
    }
    int m_pipe[2];
};

} // namespace

TEST_F(RxBufferTest, ReadsAppendAtTheFillMark)
{
    uint8_t* start = nullptr;
    EXPECT_EQ(msp_rx_free_space(), MSP_RX_BUFFER_SIZE);
    EXPECT_EQ(msp_rx_read(m_pipe[0], &start), 0); // nothing there
    Put("@0101");
    EXPECT_EQ(msp_rx_read(m_pipe[0], &start), 5);
    ASSERT_NE(start, nullptr);
    Put("xyz");
    // The second read appends at the fill mark: 5 + 3 = 8, the count held.
    EXPECT_EQ(msp_rx_read(m_pipe[0], &start), 8);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(start), 8), "@0101xyz");
    EXPECT_EQ(msp_rx_free_space(), MSP_RX_BUFFER_SIZE - 8);
    // Reads write only what arrived, so everything past the fill mark stays zero.
    EXPECT_TRUE(ZeroFrom(start, 8));
}

TEST_F(RxBufferTest, CompactionKeepsTheRestAndZeroesBehindIt)
{
    uint8_t* start = nullptr;
    Put("abcdefgh");
    ASSERT_EQ(msp_rx_read(m_pipe[0], &start), 8);
    // Dropping 5 of 8 bytes leaves "fgh" at the start and 1390 - 3 free.
    EXPECT_EQ(msp_rx_compact(start + 5), 0);
    EXPECT_EQ(msp_rx_free_space(), MSP_RX_BUFFER_SIZE - 3);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(start), 3), "fgh");
    EXPECT_TRUE(ZeroFrom(start, 3));

    EXPECT_EQ(msp_rx_compact(nullptr), -22);
    // The fill mark now lies at offset 3.
    EXPECT_EQ(msp_rx_compact(start + 4), -14); // beyond the fill mark
    const uint8_t elsewhere[4] = {};
    // A pointer into another array lies outside the held bytes.
    EXPECT_EQ(msp_rx_compact(elsewhere), -14);
    EXPECT_EQ(msp_rx_compact(start + 3), 0); // everything
    EXPECT_EQ(msp_rx_free_space(), MSP_RX_BUFFER_SIZE);
}

TEST_F(RxBufferTest, FullBufferReadsNothingUntilReset)
{
    uint8_t* start = nullptr;
    Put(QByteArray(MSP_RX_BUFFER_SIZE + 10, 'n'));
    // The pipe holds 1400 bytes; one read takes the 1390 free, and 10 stay in the pipe.
    EXPECT_EQ(msp_rx_read(m_pipe[0], &start), MSP_RX_BUFFER_SIZE);
    EXPECT_EQ(msp_rx_free_space(), 0);
    // A full buffer skips the read and returns the count held.
    EXPECT_EQ(msp_rx_read(m_pipe[0], &start), MSP_RX_BUFFER_SIZE);
    msp_rx_reset();
    EXPECT_EQ(msp_rx_free_space(), MSP_RX_BUFFER_SIZE);
    EXPECT_TRUE(ZeroFrom(start, 0));
    EXPECT_EQ(msp_rx_read(m_pipe[0], &start), 10); // the rest was left in the line
}

TEST_F(RxBufferTest, FailingReadIsEio)
{
    uint8_t* start = nullptr;
    // A read on a write end fails with an error other than EINTR or EAGAIN, so it comes back as -5
    // and nothing is added.
    EXPECT_EQ(msp_rx_read(m_pipe[1], &start), -5); // the write end cannot be read
    EXPECT_EQ(msp_rx_free_space(), MSP_RX_BUFFER_SIZE);
}

TEST(McuSerialPort, SetsTheLineRawAndRestoresItAtClose)
{
    // A pseudo-terminal pair gives a real terminal for the termios calls.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    char name[128];
    ASSERT_EQ(ptsname_r(master, name, sizeof name), 0);
    // A second descriptor to the same terminal, used to set the old settings and to read them back
    // after close.
    const int keep = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(keep, 0);
    termios before;
    ASSERT_EQ(tcgetattr(keep, &before), 0);
    // Canonical mode, echo and 9600 baud are all things open must change and close must restore.
    before.c_lflag |= ICANON | ECHO;
    cfsetispeed(&before, B9600);
    cfsetospeed(&before, B9600);
    ASSERT_EQ(tcsetattr(keep, TCSANOW, &before), 0);
    ASSERT_EQ(write(master, "old", 3), 3); // pending input, to be discarded

    const int fd = msp_serial_open(name);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(msp_serial_fd(), fd);
    termios now;
    ASSERT_EQ(tcgetattr(fd, &now), 0);
    EXPECT_EQ(now.c_iflag, tcflag_t(IGNPAR));
    EXPECT_EQ(now.c_oflag, 0u);
    EXPECT_EQ(now.c_lflag, 0u);
    EXPECT_EQ(now.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_TRUE((now.c_cflag & CREAD) && (now.c_cflag & CLOCAL));
    EXPECT_FALSE(now.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_EQ(cfgetispeed(&now), speed_t(B115200));
    EXPECT_EQ(now.c_cc[VMIN], 1);
    EXPECT_EQ(now.c_cc[VTIME], 0);
    char c;
    // With VMIN 1 and O_NONBLOCK an empty line gives -1 and EAGAIN, so the flush dropped "old".
    EXPECT_EQ(read(fd, &c, 1), -1); // the old input is gone
    EXPECT_EQ(errno, EAGAIN);
    // The open flag refuses a second open by the same process before any flock.
    EXPECT_EQ(msp_serial_open(name), -EBUSY);

    msp_serial_close();
    EXPECT_EQ(msp_serial_fd(), -1);
    termios after;
    ASSERT_EQ(tcgetattr(keep, &after), 0);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_EQ(cfgetispeed(&after), speed_t(B9600));
    close(keep);
    close(master);

    // The errno of the failed open comes back negated.
    EXPECT_EQ(msp_serial_open("/nonexistent/ttyS2"), -ENOENT);
}

namespace {

// Records each handler call in order: its letter, and for DispatchFirst the user value.
QByteArray s_dispatchCalls;

int DispatchFirst(msp_packet*, int user)
{
    s_dispatchCalls += "a" + QByteArray::number(user);
    return MSP_HANDLED;
}

int DispatchFinal(msp_packet* packet, int)
{
    s_dispatchCalls += "b";
    // Only id 7 makes this handler final, which stops the walk before DispatchLast.
    return packet->id == 7 ? MSP_HANDLED | MSP_FINAL : 0;
}

int DispatchLast(msp_packet*, int)
{
    s_dispatchCalls += "c";
    return 0;
}

} // namespace

TEST(McuDispatch, WalksInRegistrationOrderUntilAFinalHandler)
{
    msp_packet packet;
    std::memset(&packet, 0, sizeof packet);
    EXPECT_EQ(msp_dispatch_packet(&packet), 0); // no handlers
    EXPECT_EQ(msp_register_handler(nullptr, DispatchFirst, 0), -22);
    EXPECT_EQ(msp_register_handler("x", nullptr, 0), -22);
    // The user value 5 given at registration is passed back on every call, logged as "a5".
    ASSERT_EQ(msp_register_handler("first", DispatchFirst, 5), 0);
    ASSERT_EQ(msp_register_handler("final", DispatchFinal, 0), 0);
    ASSERT_EQ(msp_register_handler("last", DispatchLast, 0), 0);

    s_dispatchCalls.clear();
    packet.id = 7;
    EXPECT_EQ(msp_dispatch_packet(&packet), MSP_HANDLED | MSP_FINAL);
    EXPECT_EQ(s_dispatchCalls, "a5b");
    s_dispatchCalls.clear();
    packet.id = 8;
    // For id 8 all three handlers run, and the result is MSP_HANDLED, which only DispatchFirst
    // returned.
    EXPECT_EQ(msp_dispatch_packet(&packet), MSP_HANDLED);
    EXPECT_EQ(s_dispatchCalls, "a5bc");

    // After freeing, dispatch calls nothing and returns 0.
    msp_free_handlers();
    s_dispatchCalls.clear();
    EXPECT_EQ(msp_dispatch_packet(&packet), 0);
    EXPECT_EQ(s_dispatchCalls, "");
}

TEST(McuDebugLevels, ModuleLevelsFollowTheGlobalLevel)
{
    struct Case {
        int set;
        int global, fifo, keys, serial;
    };
    // The fifo level equals the global one, keys lag it by 2 and serial by 4, none below 0; -4
    // makes every level 0.
    const Case cases[]
        = { { 3, 3, 3, 1, 0 }, { 6, 6, 6, 4, 2 }, { -4, 0, 0, 0, 0 }, { 255, 255, 255, 253, 251 } };
    int previous = set_debug_level(0);
    for (const Case& c : cases) {
        // set_debug_level returns the level in force before the call.
        EXPECT_EQ(set_debug_level(c.set), previous);
        EXPECT_EQ(dbg, c.global);
        EXPECT_EQ(dbg_fifo, c.fifo);
        EXPECT_EQ(dbg_keyb, c.keys);
        EXPECT_EQ(dbg_serial, c.serial);
        previous = c.global;
    }
    set_debug_level(0);
}

TEST(McuDebugLevels, EachDashDRaisesTheLevelAndDashDTakesAValue)
{
    struct Case {
        std::vector<const char*> args;
        int level;
    };
    // In the third case the first "-d" counts 1 and "-dd" counts 2, giving 3; "-D
    // /tmp/mcudaemon.dbg" is a single argument and raises nothing.
    const Case cases[] = {
        { { "mcudaemon", "-d", "-d", "-d" }, 3 },
        { { "mcudaemon", "-D /tmp/mcudaemon.dbg" }, 0 },
        { { "mcudaemon", "-d", "-D", "-d", "-dd" }, 3 }, // the second "-d" is -D's value
        { { "mcudaemon" }, 0 },
    };
    for (const Case& c : cases) {
        set_debug_level(0);
        std::vector<char*> argv;
        // The copies give writable argument strings, and argv ends with null as main receives it.
        std::vector<QByteArray> storage(c.args.begin(), c.args.end());
        for (QByteArray& arg : storage)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        mcudaemon_parse_options(int(storage.size()), argv.data());
        EXPECT_EQ(dbg, c.level) << c.args.size();
    }
    set_debug_level(0);
}

TEST(McuInputRecord, HasTheFixedLittleEndianLayout)
{
    timeval time;
    time.tv_sec = 0x12345678;
    time.tv_usec = 999999;
    uint8_t record[MSP_KEYB_RECORD_SIZE];
    // 16 bytes, each field little-endian: the seconds in 32 bits, 999999 = 0x0F423F in 32 bits, 30
    // = 0x1E in 16 bits, 0x1234 in 16 bits and 65535 in 32 bits.
    msp_keyb_record(record, time, 30, 0x1234, 65535);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(record), 16),
        QByteArray::fromHex("78563412"
                            "3f420f00"
                            "1e00"
                            "3412"
                            "ffff0000"));
}
