/*
 * Drives a CJXHardwareUSBDevices listener through its named pipe. Each test writes hotplug records
 * built with HotplugRecord into the write end, waits until the listener has read every byte, and
 * then checks two things: the events that reached the recorder, and the stick's removed, mounted
 * and mount-directory members. The listener must exist before the fixture opens the pipe, because
 * a non-blocking write-only open of a FIFO fails while nothing has it open for reading.
 * PendriveFixture's fake mounts log every mount and umount call, so a test can see whether a
 * record touched the stick.
 */
#include "hardware/CJXHardwareUSBDevices.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/tests/PendriveFixture.h"
#include "tests/sim/hotplug/HotplugRecord.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <memory>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using k4test::HotplugBytes;
using k4test::HotplugRecord;

namespace {

// Path of the listener's pipe; it is always passed through k4test::SysPath so it lands inside the
// test sysroot.
const char* const kUsbTestPipe = "/tmp/KantroServer";

} // namespace

class HardwareUSBDevicesTest : public PendriveFixture {
protected:
    void SetUp() override
    {
        PendriveFixture::SetUp();
        listener = std::make_unique<CJXHardwareUSBDevices>();
        // The call is qualified with CJXHardwareDevice, so the base class's setter is the one
        // reached.
        listener->CJXHardwareDevice::SetJXEventTarget(&target);
        // Opened only after the listener exists. With O_NONBLOCK this open fails when no reader
        // holds the FIFO, so the ASSERT also proves the listener opened its end.
        writer = open(QFile::encodeName(k4test::SysPath(kUsbTestPipe)).constData(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(writer, 0);
    }
    void TearDown() override
    {
        // writer is -1 when a test has already closed it, which keeps it from being closed twice.
        if (writer >= 0)
            close(writer);
        // The listener is dropped before PendriveFixture::TearDown, because destroying a listener
        // with a mounted stick issues umount through the fixture's fake mounts.
        listener.reset();
        PendriveFixture::TearDown();
    }

    // Writes the bytes with one write and lets the listener empty the pipe;
    // gives the events posted.
    QList<HardwareEventRecorder::Posted> Send(const QByteArray& bytes)
    {
        EXPECT_EQ(write(writer, bytes.constData(), size_t(bytes.size())), bytes.size());
        // Pending reaching zero means the listener has taken every byte. The EXPECT after the wait
        // catches a wait that timed out with bytes left.
        k4test::WaitFor([&] { return Pending() == 0; });
        EXPECT_EQ(Pending(), 0);
        return target.Take();
    }
    int Pending() const
    {
        int pending = 0;
        // FIONREAD on the FIFO's write end gives the count of unread bytes. If the ioctl fails,
        // pending stays 0.
        ioctl(writer, FIONREAD, &pending);
        return pending;
    }
    static QList<unsigned short> Ids(const QList<HardwareEventRecorder::Posted>& events)
    {
        QList<unsigned short> ids;
        for (const auto& e : events)
            ids << e.id;
        return ids;
    }
    void MountStick()
    {
        // The fake answers 0 for /dev/sda1, so Mount succeeds. The calls Mount made are then
        // cleared, so later checks see only the umount that removal or teardown issues.
        mounts.answers["/dev/sda1"] = 0;
        ASSERT_TRUE(listener->Mount());
        mounts.calls.clear();
    }

    HardwareEventRecorder target;
    std::unique_ptr<CJXHardwareUSBDevices> listener;
    int writer = -1;
};

TEST_F(HardwareUSBDevicesTest, KeyboardRecordsPostAnEventEachTime)
{
    // The keyboard keeps no state: the same addition posts 4058 on each of the two rounds, and no
    // mount call follows.
    for (int i = 0; i < 2; ++i) {
        const auto events = Send(HotplugBytes("ADDUSBKEYBOARD"));
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].id, 4058);
        EXPECT_EQ(events[0].wParam, 0u);
        EXPECT_EQ(events[0].lParam, 0);
    }
    EXPECT_EQ(Ids(Send(HotplugBytes("DELUSBKEYBOARD"))), QList<unsigned short>({ 4059 }));
    EXPECT_TRUE(mounts.calls.isEmpty());
}

TEST_F(HardwareUSBDevicesTest, StickRecordsChangeItsState)
{
    // The first addition flips the removed flag and posts 4056; the repeated addition changes
    // nothing and posts nothing.
    EXPECT_EQ(Ids(Send(HotplugBytes("ADDUSBPENDRIVE"))), QList<unsigned short>({ 4056 }));
    EXPECT_FALSE(listener->m_bRemoved);
    // Only a change is reported.
    EXPECT_TRUE(Send(HotplugBytes("ADDUSBPENDRIVE")).isEmpty());
    // Plugged in is not mounted.
    EXPECT_FALSE(listener->m_bMounted);
    EXPECT_TRUE(mounts.calls.isEmpty());

    MountStick();
    EXPECT_EQ(Ids(Send(HotplugBytes("DELUSBPENDRIVE"))), QList<unsigned short>({ 4057 }));
    EXPECT_TRUE(listener->m_bRemoved);
    EXPECT_FALSE(listener->m_bMounted);
    EXPECT_TRUE(listener->m_strMountDirectory.isNull());
    // The umount must name the directory the fake logged for the last mount, as given by Inside.
    EXPECT_TRUE(mounts.calls.contains("umount " + PendriveFakeMounts::Inside(mounts.lastDirectory)));
    // Once the stick is removed, a second removal posts nothing.
    EXPECT_TRUE(Send(HotplugBytes("DELUSBPENDRIVE")).isEmpty());
}

TEST_F(HardwareUSBDevicesTest, OnlyTheTextUpToTheZeroByteIsCompared)
{
    // Other bytes behind the zero still match.
    HotplugRecord trailing("ADDUSBKEYBOARD");
    trailing.command.append("xyz");
    EXPECT_EQ(Ids(Send(trailing.Bytes())), QList<unsigned short>({ 4058 }));
    // Without a zero byte the whole text counts.
    HotplugRecord bare("ADDUSBKEYBOARD");
    // chop(1) drops the command's last byte, its zero, so the text runs to the command's length.
    bare.command.chop(1);
    EXPECT_EQ(Ids(Send(bare.Bytes())), QList<unsigned short>({ 4058 }));

    // The cases are a case difference, an extra trailing letter, a bare prefix and an empty text.
    // None of them matches, and m_bRemoved keeps its starting value true.
    for (const QByteArray& other :
        { QByteArray("addusbpendrive"), QByteArray("ADDUSBPENDRIVEX"), QByteArray("ADDUSB"), QByteArray() }) {
        EXPECT_TRUE(Send(HotplugBytes(other)).isEmpty()) << other.constData();
        EXPECT_TRUE(listener->m_bRemoved) << other.constData();
    }
    // An empty command: no text at all.
    HotplugRecord empty("");
    // clear takes even the zero byte away, so the record carries a command of length zero.
    empty.command.clear();
    EXPECT_TRUE(Send(empty.Bytes()).isEmpty());
}

TEST_F(HardwareUSBDevicesTest, EmptySenderNameIsRead)
{
    HotplugRecord record("ADDUSBKEYBOARD");
    // The command still matches after an empty sender field, so the sender's length, zero here, is
    // read rather than assumed.
    record.sender.clear();
    EXPECT_EQ(Ids(Send(record.Bytes())), QList<unsigned short>({ 4058 }));
    // The repeated command is not looked at.
    HotplugRecord repeated("DELUSBKEYBOARD");
    repeated.repeated = "whatever";
    EXPECT_EQ(Ids(Send(repeated.Bytes())), QList<unsigned short>({ 4059 }));
}

TEST_F(HardwareUSBDevicesTest, EveryRecordOfOneReadActsInOrder)
{
    // A removal reported right after an addition is not lost.
    EXPECT_EQ(Ids(Send(HotplugBytes("ADDUSBPENDRIVE") + HotplugBytes("DELUSBPENDRIVE"))),
        QList<unsigned short>({ 4056, 4057 }));
    EXPECT_TRUE(listener->m_bRemoved);
    EXPECT_EQ(Ids(Send(HotplugBytes("ADDUSBKEYBOARD") + HotplugBytes("ADDUSBPENDRIVE")
                  + HotplugBytes("DELUSBKEYBOARD"))),
        QList<unsigned short>({ 4058, 4056, 4059 }));
}

TEST_F(HardwareUSBDevicesTest, RecordCutByAReadIsCompletedByTheNext)
{
    const QByteArray record = HotplugBytes("ADDUSBKEYBOARD");
    // Each cut leaves a head that posts nothing on its own. The tail, sent with one more record,
    // must complete it, giving 4058 and then 4059.
    for (const int cut : { 1, 12, 13, 30, int(record.size()) - 1 }) {
        EXPECT_TRUE(Send(record.left(cut)).isEmpty()) << cut;
        EXPECT_EQ(Ids(Send(record.mid(cut) + HotplugBytes("DELUSBKEYBOARD"))),
            QList<unsigned short>({ 4058, 4059 }))
            << cut;
    }
    // More than the receive buffer at once: the records cut by the buffer's
    // end are read on.
    QByteArray many;
    int count = 0;
    // Alternating keyboard additions and removals until three receive buffers' worth; count ends
    // as the number of records, so every record must post exactly one event, in order.
    while (many.size() < 3 * CJXHardwareUSBDevices::RECEIVE_BUFFER_SIZE) {
        many += HotplugBytes(count % 2 ? "DELUSBKEYBOARD" : "ADDUSBKEYBOARD");
        ++count;
    }
    const auto events = Send(many);
    ASSERT_EQ(events.size(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(events[i].id, i % 2 ? 4059 : 4058) << i;
}

TEST_F(HardwareUSBDevicesTest, FaultyRecordsAreDroppedWithoutEffect)
{
    struct Case {
        const char* what;
        HotplugRecord record;
    };
    QList<Case> cases;
    HotplugRecord r("ADDUSBPENDRIVE");
    // A wrong type byte alone must drop the record.
    r.type = 'c';
    cases.append({ "type byte", r });
    r = HotplugRecord("ADDUSBPENDRIVE");
    r.checkOffset = 1;
    cases.append({ "check byte", r });
    // Each row overrides the sender, command and repeated lengths. Negative values, INT32_MIN, and
    // lengths past the record, the buffer or int range must each drop the record.
    const int32_t lengths[][3] = {
        { -1, 15, 15 },
        { 18, -15, 15 },
        { 18, 15, -1 },
        { INT32_MIN, 15, 15 },
        // Past the bytes of the record, of the receive buffer, of any int.
        { 18, 15, 16 },
        { 18, 15, 900 },
        { 18, 1000, 15 },
        { INT32_MAX, 15, 15 },
        { 18, INT32_MAX, INT32_MAX },
    };
    for (const auto& l : lengths) {
        r = HotplugRecord("ADDUSBPENDRIVE");
        r.overrideLengths = true;
        r.senderLength = l[0];
        r.commandLength = l[1];
        r.repeatedLength = l[2];
        cases.append({ "lengths", r });
    }
    // After every faulty record the stick stays removed, and a following good keyboard record
    // still posts 4058, so nothing of the bad record carries over.
    for (const Case& c : cases) {
        EXPECT_TRUE(Send(c.record.Bytes()).isEmpty()) << c.what;
        EXPECT_TRUE(listener->m_bRemoved) << c.what;
        // The next good record stands on its own.
        EXPECT_EQ(Ids(Send(HotplugBytes("ADDUSBKEYBOARD"))), QList<unsigned short>({ 4058 })) << c.what;
    }
    EXPECT_TRUE(mounts.calls.isEmpty());
}

TEST_F(HardwareUSBDevicesTest, GoodRecordBehindAFaultyOneInTheSameRead)
{
    HotplugRecord bad("ADDUSBPENDRIVE");
    // checkOffset 7 spoils the check byte; the keyboard record behind it in the same write is
    // still found.
    bad.checkOffset = 7;
    EXPECT_EQ(Ids(Send(bad.Bytes() + HotplugBytes("ADDUSBKEYBOARD"))), QList<unsigned short>({ 4058 }));
    EXPECT_TRUE(listener->m_bRemoved);
}

TEST_F(HardwareUSBDevicesTest, PipeIsPrivateAndGoesWithTheListener)
{
    const QByteArray path = QFile::encodeName(k4test::SysPath(kUsbTestPipe));
    struct stat info;
    ASSERT_EQ(stat(path.constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // Neither group nor other bits may be set on the pipe.
    EXPECT_EQ(info.st_mode & 077, 0u);

    MountStick();
    const QString directory = PendriveFakeMounts::Inside(mounts.lastDirectory);
    // The writer is closed and set to -1 first, so TearDown does not close it again. Dropping the
    // listener must then remove the pipe and unmount the mounted stick.
    close(writer);
    writer = -1;
    listener.reset();
    EXPECT_FALSE(QFileInfo::exists(k4test::SysPath(kUsbTestPipe)));
    EXPECT_TRUE(mounts.calls.contains("umount " + directory));
}

TEST_F(HardwareUSBDevicesTest, LeftPipesAreReusedPrivateAndOtherFilesReplaced)
{
    close(writer);
    writer = -1;
    listener.reset();
    const QByteArray path = QFile::encodeName(k4test::SysPath(kUsbTestPipe));
    struct stat info;

    // A pipe that an earlier run left open to everybody.
    ASSERT_EQ(mkfifo(path.constData(), 0600), 0);
    // chmod is used rather than the mkfifo mode, since the umask could take away the group and
    // other bits that the test needs set.
    ASSERT_EQ(chmod(path.constData(), 0666), 0);
    ASSERT_EQ(stat(path.constData(), &info), 0);
    const ino_t left = info.st_ino;
    listener = std::make_unique<CJXHardwareUSBDevices>();
    ASSERT_EQ(stat(path.constData(), &info), 0);
    // Same inode: the left pipe is reused, and only its mode is narrowed.
    EXPECT_EQ(info.st_ino, left);
    EXPECT_EQ(info.st_mode & 077, 0u);
    listener.reset();

    // A plain file or a link in its place.
    const QString elsewhere = k4test::SysPath("/tmp/elsewhere");
    ASSERT_TRUE(k4test::WriteFile(elsewhere, "keep"));
    for (int kind = 0; kind < 2; ++kind) {
        if (kind == 0)
            ASSERT_TRUE(k4test::WriteFile(k4test::SysPath(kUsbTestPipe), "plain"));
        else
            ASSERT_EQ(symlink(QFile::encodeName(elsewhere).constData(), path.constData()), 0);
        listener = std::make_unique<CJXHardwareUSBDevices>();
        listener->CJXHardwareDevice::SetJXEventTarget(&target);
        // lstat, so a link still in place would show as a link rather than as its target.
        ASSERT_EQ(lstat(path.constData(), &info), 0) << kind;
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << kind;
        EXPECT_EQ(info.st_mode & 077, 0u) << kind;
        writer = open(path.constData(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(writer, 0);
        EXPECT_EQ(Ids(Send(HotplugBytes("ADDUSBKEYBOARD"))), QList<unsigned short>({ 4058 })) << kind;
        close(writer);
        writer = -1;
        listener.reset();
    }
    EXPECT_EQ(k4test::ReadFile(elsewhere), QByteArray("keep"));
}

TEST_F(HardwareUSBDevicesTest, CastByClassNameGivesTheStick)
{
    // Either class name must be accepted. The base pointer goes through static_cast, which applies
    // any offset the base has inside the object.
    EXPECT_EQ(listener->qt_metacast("CJXHardwareUSBDevices"), static_cast<void*>(listener.get()));
    EXPECT_EQ(listener->qt_metacast("CJXHardwarePendrive"),
        static_cast<void*>(static_cast<CJXHardwarePendrive*>(listener.get())));
}
