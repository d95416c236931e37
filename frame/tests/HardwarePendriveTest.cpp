#include "hardware/CJXHardwarePendrive.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/tests/PendriveFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <memory>

namespace {

const char* const kPendriveTestMarker = "/tmp/FIRMWAREUPGRADENEEDED";

} // namespace

class HardwarePendriveTest : public PendriveFixture {
protected:
    std::unique_ptr<CJXHardwarePendrive> MakeStick()
    {
        auto stick = std::make_unique<CJXHardwarePendrive>();
        stick->SetJXEventTarget(&target);
        return stick;
    }
    void WriteMounts(const QByteArray& text)
    {
        ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/proc/mounts"), text));
    }

    HardwareEventRecorder target;
};

TEST_F(HardwarePendriveTest, ExistingMountIsAdopted)
{
    ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp/pendriveQ1w2E3")));
    struct Case {
        QByteArray mounts;
        bool mounted;
        bool readOnly;
        QString directory;
    } cases[] = {
        { "rootfs / rootfs rw 0 0\n/dev/sda1 /tmp/pendriveQ1w2E3 vfat rw 0 0\n", true, false,
            "/tmp/pendriveQ1w2E3" },
        // The options as the kernel lists them: "rw" among others is writable.
        { "/dev/sda1 /tmp/pendriveQ1w2E3 vfat rw,sync,relatime,fmask=0022 0 0\n", true, false,
            "/tmp/pendriveQ1w2E3" },
        { "/dev/sda1 /tmp/pendriveQ1w2E3 vfat ro,sync,relatime 0 0\n", true, true, "/tmp/pendriveQ1w2E3" },
        { "/dev/sda1 /tmp/pendriveQ1w2E3 vfat sync,rwx 0 0\n", true, true, "/tmp/pendriveQ1w2E3" },
        { "/dev/sda1 /tmp/pendriveQ1w2E3 vfat ro 0 0\n", true, true, "/tmp/pendriveQ1w2E3" },
        // The last line of the stick wins.
        { "/dev/sda1 /tmp/gone vfat rw 0 0\n/dev/sda1 /tmp/pendriveQ1w2E3 vfat rw 0 0\n", true, false,
            "/tmp/pendriveQ1w2E3" },
        // A directory that is no longer there (the options are still taken).
        { "/dev/sda1 /tmp/gone vfat rw 0 0\n", false, false, QString() },
        // Other devices and partitions.
        { "/dev/sda10 /tmp/pendriveQ1w2E3 vfat rw 0 0\n/dev/sdb1 /tmp/pendriveQ1w2E3 vfat rw 0 0\n", false,
            true, QString() },
        { "/dev/sda1\n/dev/sda1 \n", false, true, QString() },
        // Not a path from the root: the working folder is no mount.
        { "/dev/sda1 . vfat rw 0 0\n", false, false, QString() },
        // The last line of the stick names a folder that is gone: no mount is
        // left over from the line before, and no flag of it.
        { "/dev/sda1 /tmp/pendriveQ1w2E3 vfat rw 0 0\n/dev/sda1 /tmp/gone vfat ro 0 0\n", false, true,
            QString() },
        { QByteArray(400, 'x') + "/dev/sda1 /tmp/pendriveQ1w2E3 vfat rw 0 0\n", false, true, QString() },
        // A zero byte in the name: the folder before it is not the one named.
        { QByteArray("/dev/sda1 /tmp/pendriveQ1w2E3\0/x vfat rw 0 0\n", 45), false, false, QString() },
        // A line cut at the limit inside the name: the folder is not the one named.
        { "/dev/sda1 /tmp/pendriveQ1w2E3" + QByteArray(240, '/') + "gone vfat rw 0 0\n", false, true, QString() },
    };
    for (const Case& c : cases) {
        WriteMounts(c.mounts);
        auto stick = MakeStick();
        EXPECT_EQ(stick->m_bMounted, c.mounted) << c.mounts.constData();
        EXPECT_EQ(stick->m_bRemoved, !c.mounted) << c.mounts.constData();
        EXPECT_EQ(stick->m_bReadOnly, c.readOnly) << c.mounts.constData();
        EXPECT_EQ(PendriveFakeMounts::Inside(stick->m_strMountDirectory), c.directory)
            << c.mounts.constData();
        EXPECT_EQ(stick->m_strMountDirectory.isNull(), c.directory.isNull()) << c.mounts.constData();
        stick->m_bMounted = false;
    }
    // No mount table at all.
    ASSERT_TRUE(QFile::remove(k4test::SysPath("/proc/mounts")));
    auto stick = MakeStick();
    EXPECT_FALSE(stick->m_bMounted);
    EXPECT_TRUE(stick->m_bRemoved);
    EXPECT_TRUE(stick->m_bReadOnly);
    EXPECT_TRUE(target.Take().isEmpty());
}

TEST_F(HardwarePendriveTest, EscapedFolderNamesAreDecoded)
{
    // Folders named as the escapes read literally: a reader that took a
    // broken escape as it stands would find them.
    for (const char* folder : { "/tmp/stick one", "/tmp/tab\there", "/tmp/line\nbreak", "/tmp/back\\slash",
             "/tmp/a\\04x", "/tmp/a\\", "/tmp/a\\400", "/tmp/a\\08", "/tmp/a\\040" })
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath(folder))) << folder;
    struct Case {
        QByteArray field;
        QString directory;
    } cases[] = {
        { "/tmp/stick\\040one", "/tmp/stick one" },
        { "/tmp/tab\\011here", "/tmp/tab\there" },
        { "/tmp/line\\012break", "/tmp/line\nbreak" },
        { "/tmp/back\\134slash", "/tmp/back\\slash" },
        // An escaped backslash before digits: the digits are the name's own.
        { "/tmp/a\\134040", "/tmp/a\\040" },
        // Broken escapes: too few digits, none, past a byte, not octal.
        { "/tmp/a\\04x", QString() },
        { "/tmp/a\\", QString() },
        { "/tmp/a\\400", QString() },
        { "/tmp/a\\08", QString() },
        // An escaped zero byte ends no name early.
        { "/tmp/stick\\000one", QString() },
    };
    for (const Case& c : cases) {
        WriteMounts("/dev/sda1 " + c.field + " vfat rw 0 0\n");
        auto stick = MakeStick();
        EXPECT_EQ(stick->m_bMounted, !c.directory.isNull()) << c.field.constData();
        EXPECT_EQ(PendriveFakeMounts::Inside(stick->m_strMountDirectory), c.directory) << c.field.constData();
        // The line of the stick decides even when its name is broken.
        WriteMounts("/dev/sda1 /tmp/stick\\040one vfat rw 0 0\n/dev/sda1 " + c.field + " vfat ro 0 0\n");
        stick = MakeStick();
        EXPECT_EQ(PendriveFakeMounts::Inside(stick->m_strMountDirectory), c.directory) << c.field.constData();
        EXPECT_TRUE(stick->m_bReadOnly) << c.field.constData();
    }
}

TEST_F(HardwarePendriveTest, ReadOnlyAdoptedMountIsMountedAgain)
{
    ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp/pendriveOLD123")));
    WriteMounts("/dev/sda1 /tmp/pendriveOLD123 vfat ro,sync 0 0\n");
    auto stick = MakeStick();
    mounts.answers["/dev/sda1"] = 0;
    ASSERT_TRUE(stick->Mount());
    ASSERT_GE(mounts.calls.size(), 3);
    EXPECT_EQ(
        mounts.calls.mid(0, 3), QStringList({ "sync", "umount /tmp/pendriveOLD123", "mount /dev/sda1 rw" }));
    EXPECT_FALSE(stick->m_bReadOnly);
    EXPECT_TRUE(stick->m_bMounted);
    EXPECT_NE(PendriveFakeMounts::Inside(stick->m_strMountDirectory), "/tmp/pendriveOLD123");
    // The old directory is removed.
    EXPECT_FALSE(QFileInfo::exists(k4test::SysPath("/tmp/pendriveOLD123")));

    // A writable mount is kept as it is.
    mounts.calls.clear();
    const QString directory = stick->m_strMountDirectory;
    EXPECT_TRUE(stick->Mount());
    EXPECT_TRUE(mounts.calls.isEmpty());
    EXPECT_EQ(stick->m_strMountDirectory, directory);
}

TEST_F(HardwarePendriveTest, AMountTheSystemHoldsServesEveryPrintRun)
{
    // The stick the system mounted, listed as the kernel lists it; our own
    // mounts and unmounts are refused (as for a program without the right).
    ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/media/stick")));
    mounts.unmountAnswer = EPERM;
    for (const char* device : { "/dev/sda1", "/dev/sdb1", "/dev/sdc1" })
        mounts.answers[device] = EPERM;
    auto stick = MakeStick();
    ASSERT_TRUE(stick->m_bRemoved);
    // Plugged in after the start: the first run finds it.
    WriteMounts("/dev/sda1 /media/stick vfat rw,relatime,fmask=0022,dmask=0022 0 0\n");
    for (int run = 0; run < 3; ++run) {
        ASSERT_TRUE(stick->Mount()) << run;
        EXPECT_FALSE(stick->m_bReadOnly);
        EXPECT_EQ(PendriveFakeMounts::Inside(stick->m_strMountDirectory), "/media/stick");
        // The end of a print run.
        stick->Unmount();
        EXPECT_FALSE(stick->m_bMounted);
    }
    // Taken out: nothing is listed and nothing can be mounted.
    WriteMounts("");
    EXPECT_FALSE(stick->Mount());
}

TEST_F(HardwarePendriveTest, MountTriesThreeDisksOnPartitionOne)
{
    struct Case {
        QMap<QString, int> answers;
        QMap<QString, int> readOnlyAnswers;
        QStringList calls;
        bool mounted;
        bool readOnly;
    } cases[] = {
        { { { "/dev/sda1", 0 } }, {}, { "mount /dev/sda1 rw" }, true, false },
        { { { "/dev/sda1", ENXIO }, { "/dev/sdb1", ENODEV }, { "/dev/sdc1", 0 } }, {},
            { "mount /dev/sda1 rw", "mount /dev/sdb1 rw", "mount /dev/sdc1 rw" }, true, false },
        { { { "/dev/sda1", EACCES } }, { { "/dev/sda1", 0 } }, { "mount /dev/sda1 rw", "mount /dev/sda1 ro" },
            true, true },
        { { { "/dev/sda1", EROFS } }, { { "/dev/sda1", 0 } }, { "mount /dev/sda1 rw", "mount /dev/sda1 ro" },
            true, true },
        // A failing read-only attempt goes on with the next disk.
        { { { "/dev/sda1", EROFS }, { "/dev/sdb1", 0 } }, { { "/dev/sda1", EIO } },
            { "mount /dev/sda1 rw", "mount /dev/sda1 ro", "mount /dev/sdb1 rw" }, true, false },
        // Other errors are not retried read-only.
        { { { "/dev/sda1", EBUSY }, { "/dev/sdb1", EINVAL }, { "/dev/sdc1", EPERM } }, { { "/dev/sda1", 0 } },
            { "mount /dev/sda1 rw", "mount /dev/sdb1 rw", "mount /dev/sdc1 rw" }, false, true },
        // A stick with its file system on partition 2 only.
        { { { "/dev/sda2", 0 } }, {}, { "mount /dev/sda1 rw", "mount /dev/sdb1 rw", "mount /dev/sdc1 rw" },
            false, true },
    };
    for (const Case& c : cases) {
        mounts.answers = c.answers;
        mounts.readOnlyAnswers = c.readOnlyAnswers;
        mounts.calls.clear();
        auto stick = MakeStick();
        EXPECT_EQ(stick->Mount(), c.mounted) << c.calls.join(", ").toStdString();
        EXPECT_EQ(mounts.calls, c.calls);
        EXPECT_EQ(stick->m_bMounted, c.mounted);
        EXPECT_EQ(stick->m_bRemoved, !c.mounted);
        EXPECT_EQ(stick->m_bReadOnly, c.readOnly);
        if (c.mounted) {
            EXPECT_TRUE(QRegularExpression("^/tmp/pendrive[A-Za-z0-9]{6}$")
                            .match(PendriveFakeMounts::Inside(stick->m_strMountDirectory))
                            .hasMatch())
                << stick->m_strMountDirectory.toStdString();
            EXPECT_EQ(stick->m_strMountDirectory, mounts.lastDirectory);
            EXPECT_TRUE(QFileInfo(stick->m_strMountDirectory).isDir());
        } else {
            EXPECT_TRUE(stick->m_strMountDirectory.isNull());
        }
        // Mounting tells nobody.
        EXPECT_TRUE(target.Take().isEmpty());
        stick->m_bMounted = false;
    }
    // Failed attempts leave no directories behind.
    EXPECT_EQ(QDir(k4test::SysPath("/tmp")).entryList({ "pendrive*" }, QDir::Dirs).size(), 5);
}

TEST_F(HardwarePendriveTest, UnmountForgetsTheMountWhateverTheResult)
{
    mounts.answers["/dev/sda1"] = 0;
    auto stick = MakeStick();
    ASSERT_TRUE(stick->Mount());
    const QString directory = PendriveFakeMounts::Inside(stick->m_strMountDirectory);
    mounts.calls.clear();
    EXPECT_TRUE(stick->Unmount());
    EXPECT_EQ(mounts.calls, QStringList({ "sync", "umount " + directory }));
    EXPECT_FALSE(stick->m_bMounted);
    EXPECT_TRUE(stick->m_strMountDirectory.isNull());
    // The second time there is nothing to do.
    mounts.calls.clear();
    EXPECT_TRUE(stick->Unmount());
    EXPECT_TRUE(mounts.calls.isEmpty());

    ASSERT_TRUE(stick->Mount());
    mounts.unmountAnswer = EBUSY;
    EXPECT_FALSE(stick->Unmount());
    EXPECT_FALSE(stick->m_bMounted);
    EXPECT_TRUE(stick->m_strMountDirectory.isNull());
    EXPECT_TRUE(stick->Unmount());
}

TEST_F(HardwarePendriveTest, UnmountRemovesTheMountFoldersOfOurOwn)
{
    struct Case {
        QByteArray adopted; // the mount line of an earlier run, or none
        int unmountAnswer;
        bool folderKept;
    } cases[] = {
        { QByteArray(), 0, false },
        // A busy mount keeps its folder.
        { QByteArray(), EBUSY, true },
        { "/dev/sda1 /tmp/pendriveOLD123 vfat rw 0 0\n", 0, false },
        // A folder the system mounted on is not ours.
        { "/dev/sda1 /usb/stick vfat rw 0 0\n", 0, true },
    };
    for (const Case& c : cases) {
        QFile::remove(k4test::SysPath("/proc/mounts"));
        if (!c.adopted.isEmpty()) {
            const QString folder = QString::fromLatin1(c.adopted.split(' ').value(1));
            ASSERT_TRUE(QDir().mkpath(k4test::SysPath(folder)));
            WriteMounts(c.adopted);
        }
        mounts.answers["/dev/sda1"] = 0;
        mounts.unmountAnswer = c.unmountAnswer;
        auto stick = MakeStick();
        if (c.adopted.isEmpty()) {
            ASSERT_TRUE(stick->Mount());
        }
        const QString folder = stick->m_strMountDirectory;
        ASSERT_TRUE(QFileInfo(folder).isDir()) << c.adopted.constData();
        EXPECT_EQ(stick->Unmount(), c.unmountAnswer == 0);
        EXPECT_EQ(QFileInfo(folder).isDir(), c.folderKept) << c.adopted.constData() << c.unmountAnswer;
        QDir(folder).removeRecursively();
    }
}

TEST_F(HardwarePendriveTest, FreeSpaceIsTheFullByteCount)
{
    auto stick = MakeStick();
    EXPECT_EQ(stick->GetEmptySpaceSize(), 0u);
    mounts.answers["/dev/sda1"] = 0;
    ASSERT_TRUE(stick->Mount());
    const QString directory = PendriveFakeMounts::Inside(stick->m_strMountDirectory);
    for (const quint64 bytes : { quint64(0), quint64(3999999), quint64(4) << 30, (quint64(5) << 30) + 17 }) {
        mounts.freeSpace[directory] = bytes;
        EXPECT_EQ(stick->GetEmptySpaceSize(), bytes);
    }
    mounts.freeSpace.clear();
    EXPECT_EQ(stick->GetEmptySpaceSize(), 0u);
    mounts.freeSpace[directory] = 1234;
    ASSERT_TRUE(stick->Unmount());
    EXPECT_EQ(stick->GetEmptySpaceSize(), 0u);
}

TEST_F(HardwarePendriveTest, AddedAndRemovedAreReportedOnChange)
{
    auto stick = MakeStick();
    stick->SetPendriveRemovedState(false);
    stick->SetPendriveRemovedState(false);
    auto events = target.Take();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].id, 4056);
    EXPECT_EQ(events[0].wParam, 0u);
    EXPECT_EQ(events[0].lParam, 0);

    mounts.answers["/dev/sda1"] = 0;
    ASSERT_TRUE(stick->Mount());
    stick->SetPendriveRemovedState(true);
    events = target.Take();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].id, 4057);
    EXPECT_FALSE(stick->m_bMounted);
    // Removed again: no event, nothing to unmount.
    mounts.calls.clear();
    stick->SetPendriveRemovedState(true);
    EXPECT_TRUE(target.Take().isEmpty());
    EXPECT_TRUE(mounts.calls.isEmpty());
}

TEST_F(HardwarePendriveTest, UpgradeMarkerIsReportedOnEveryPresentReport)
{
    auto stick = MakeStick();
    struct Case {
        QByteArray marker;
        unsigned int first;
        long second;
    } cases[] = {
        { "12\n345\n", 12, 345 },
        { "7\nabc\n", 7, 0 },
        { "\n9\n", 0, 9 },
        { "x1\n", 0, 0 },
        { "", 0, 0 },
        { QByteArray(5000, '1') + "\n2\n", 0, 2 },
        { "-3\n 4 \r\n", unsigned(-3), 4 },
    };
    bool first = true;
    for (const Case& c : cases) {
        ASSERT_TRUE(k4test::WriteFile(k4test::SysPath(kPendriveTestMarker), c.marker));
        mounts.calls.clear();
        // Looked for also when the stick was already reported.
        stick->SetPendriveRemovedState(false);
        auto events = target.Take();
        if (first)
            ASSERT_EQ(events.size(), 2);
        else
            ASSERT_EQ(events.size(), 1);
        const auto& upgrade = events.last();
        EXPECT_EQ(upgrade.id, 4060) << c.marker.left(20).constData();
        EXPECT_EQ(upgrade.wParam, c.first) << c.marker.left(20).constData();
        EXPECT_EQ(upgrade.lParam, c.second) << c.marker.left(20).constData();
        EXPECT_FALSE(QFileInfo::exists(k4test::SysPath(kPendriveTestMarker)));
        EXPECT_TRUE(mounts.calls.contains("sync"));
        first = false;
    }
    // Without a marker only the state is reported.
    stick->SetPendriveRemovedState(false);
    EXPECT_TRUE(target.Take().isEmpty());
    // Not looked for when the stick goes.
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath(kPendriveTestMarker), "1\n2\n"));
    stick->SetPendriveRemovedState(true);
    auto events = target.Take();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].id, 4057);
    EXPECT_TRUE(QFileInfo::exists(k4test::SysPath(kPendriveTestMarker)));
}

TEST_F(HardwarePendriveTest, PresentStickBlocksThePortPowerOnEditionOne)
{
    const int code = OnEditionOne([this] {
        CJXHardwareUnit unit;
        auto stick = MakeStick();
        if (!PortPowerFollows(unit))
            return 10;
        unit.SetPortPower(CJXPort::PORT_RS232_1, false);
        stick->SetPendriveRemovedState(false);
        if (PortPowerFollows(unit))
            return 11;
        // Removed: the held change takes effect.
        stick->SetPendriveRemovedState(true);
        if (!PortPowerFollows(unit))
            return 12;
        return 0;
    });
    EXPECT_EQ(code, 0);
    // Other editions leave the port power alone.
    CJXHardwareUnit unit;
    auto stick = MakeStick();
    stick->SetPendriveRemovedState(false);
    EXPECT_TRUE(PortPowerFollows(unit));
}
