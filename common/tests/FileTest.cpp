/*
 * Checks the CJXFile helpers on real files under the test sysroot: Copy from a path or from an
 * open QIODevice, Synchronize on an open file, setting and copying access and modification times,
 * and PutInPlace, which renames a finished temporary file over its target. FileTestShortSource
 * acts as a device that claims a larger size than it delivers, to show that Copy reports the
 * shortfall instead of a success.
 */
#include "common/CJXFile.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

#include <cstring>
#include <sys/stat.h>
#include <utility>

#include <gtest/gtest.h>

using k4test::ReadFile;
using k4test::Sysroot;
using k4test::WriteFile;

namespace {

QByteArray Pattern(int size)
{
    // As 7 is odd, i*7 mod 256 repeats every 256 bytes; the i/251 term shifts that cycle every 251
    // bytes, so the bytes at offset 1024 differ from those at 0 and a copy that repeats or skips a
    // block is caught.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

} // namespace

TEST(CJXFile, CopiesWholeBlocksPartialBlocksAndEmptyFiles)
{
    // Sizes cover an empty file, one byte, just below, at and just above 1024 bytes, and several
    // thousand.
    for (int size : { 0, 1, 1023, 1024, 1025, 5000 }) {
        const QString source = Sysroot() + QString("/src%1").arg(size);
        const QString target = Sysroot() + QString("/dst%1").arg(size);
        ASSERT_TRUE(WriteFile(source, Pattern(size)));
        // An existing longer target is truncated.
        ASSERT_TRUE(WriteFile(target, Pattern(9000)));
        EXPECT_TRUE(CJXFile::Copy(source, target)) << size;
        EXPECT_EQ(ReadFile(target), Pattern(size)) << size;
    }
}

TEST(CJXFile, CopyFailures)
{
    const QString source = Sysroot() + "/src";
    ASSERT_TRUE(WriteFile(source, Pattern(3000)));

    // No source.
    EXPECT_FALSE(CJXFile::Copy(Sysroot() + "/missing", Sysroot() + "/dst"));
    // A failed copy leaves no target file behind.
    EXPECT_FALSE(QFileInfo::exists(Sysroot() + "/dst"));

    // Target folder does not exist: nothing is created.
    EXPECT_FALSE(CJXFile::Copy(source, Sysroot() + "/nodir/dst"));
    // The missing folder is not created on the way.
    EXPECT_FALSE(QFileInfo::exists(Sysroot() + "/nodir"));

    // A target that refuses the data (no space left) is a failure, not a copy.
    if (QFileInfo::exists("/dev/full")) {
        // /dev/full opens for writing but every write fails for lack of space, so the check runs
        // only where that device exists.
        EXPECT_FALSE(CJXFile::Copy(source, "/dev/full"));
    }
}

// Claims more bytes than it delivers, as a sysfs attribute or a file that
// shrinks during the copy does.
class FileTestShortSource : public QIODevice {
public:
    FileTestShortSource(QByteArray data, qint64 claimed)
        : m_data(std::move(data))
        , m_claimed(claimed)
    {
    }
    // A random-access device whose size() reports m_claimed however much m_data holds.
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_claimed; }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        // Returns at most what remains; once m_pos reaches the end it returns 0, which reads as
        // end of data even while size() claims more.
        const qint64 n = qMin(max, qint64(m_data.size()) - m_pos);
        memcpy(out, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    // Read-only: any write fails.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_claimed;
    qint64 m_pos = 0;
};

TEST(CJXFile, CopyEndsWhenTheSourceYieldsNothing)
{
    FileTestShortSource shortSource(Pattern(2500), 4096);
    ASSERT_TRUE(shortSource.open(QIODevice::ReadOnly));
    // 4096 bytes claimed but 2500 delivered, so Copy must fail.
    EXPECT_FALSE(CJXFile::Copy(shortSource, Sysroot() + "/short"));

    // The same source telling its true size copies whole.
    FileTestShortSource honest(Pattern(2500), 2500);
    ASSERT_TRUE(honest.open(QIODevice::ReadOnly));
    EXPECT_TRUE(CJXFile::Copy(honest, Sysroot() + "/whole"));
    EXPECT_EQ(ReadFile(Sysroot() + "/whole"), Pattern(2500));
}

TEST(CJXFile, SynchronizeAndClose)
{
    const QString path = Sysroot() + "/doc";
    CJXFile file(path);
    // The file is not open yet, so there is nothing to sync.
    EXPECT_FALSE(file.Synchronize());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("abc", 3), 3);
    EXPECT_TRUE(file.Synchronize());
    // The data of the synced file is visible to other readers.
    EXPECT_EQ(ReadFile(path), QByteArray("abc"));
    file.close();
    EXPECT_FALSE(file.isOpen());
    // Once closed, Synchronize fails again.
    EXPECT_FALSE(file.Synchronize());

    // Closing a file opened for reading needs no sync and still closes.
    CJXFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_TRUE(reader.Synchronize());
    reader.close();
    EXPECT_FALSE(reader.isOpen());
}

TEST(CJXFile, SetAndCopyTimes)
{
    const QString a = Sysroot() + "/a";
    const QString b = Sysroot() + "/b";
    ASSERT_TRUE(WriteFile(a, "x"));
    ASSERT_TRUE(WriteFile(b, "y"));

    const QDateTime access = QDateTime::fromSecsSinceEpoch(1000000000);
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(1200000000);
    ASSERT_TRUE(CJXFile::SetTime(a, access, modified));
    EXPECT_EQ(QFileInfo(a).lastModified().toSecsSinceEpoch(), 1200000000);
    EXPECT_EQ(QFileInfo(a).lastRead().toSecsSinceEpoch(), 1000000000);

    // CopyTime carries both the access and the modification time from a to b.
    ASSERT_TRUE(CJXFile::CopyTime(a, b));
    EXPECT_EQ(QFileInfo(b).lastModified().toSecsSinceEpoch(), 1200000000);
    EXPECT_EQ(QFileInfo(b).lastRead().toSecsSinceEpoch(), 1000000000);

    // A file that does not exist cannot take new times.
    EXPECT_FALSE(CJXFile::SetTime(Sysroot() + "/missing", access, modified));
}

TEST(CJXFile, PutInPlaceTakesTheReplacedFilesPermissionsOrLeavesItAlone)
{
    const auto modeOf = [](const QString& path) {
        // Compares only the 0777 permission bits; -1 marks a failed stat.
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    const QString target = Sysroot() + "/placed";
    const QString temporary = Sysroot() + "/placed.new";
    ASSERT_TRUE(WriteFile(target, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0440), 0);
    ASSERT_TRUE(WriteFile(temporary, "new"));
    // The replaced file was read-only at 0440, yet the rename succeeds and the new content takes
    // over that mode.
    ASSERT_TRUE(CJXFile::PutInPlace(temporary, target));
    EXPECT_EQ(ReadFile(target), QByteArray("new"));
    EXPECT_EQ(modeOf(target), 0440);
    EXPECT_FALSE(QFileInfo::exists(temporary));

    // Nothing to replace: the new file keeps its own.
    const QString fresh = Sysroot() + "/fresh";
    ASSERT_TRUE(WriteFile(temporary, "new"));
    ASSERT_EQ(::chmod(QFile::encodeName(temporary).constData(), 0604), 0);
    // Nothing existed at fresh, so the temporary file's own 0604 stays.
    ASSERT_TRUE(CJXFile::PutInPlace(temporary, fresh));
    EXPECT_EQ(modeOf(fresh), 0604);

    // A rename that fails keeps the target and leaves the temporary file.
    const QString folder = Sysroot() + "/busy";
    ASSERT_TRUE(WriteFile(folder + "/inside", "x"));
    ASSERT_TRUE(WriteFile(temporary, "new"));
    // Renaming a file over a non-empty folder fails.
    EXPECT_FALSE(CJXFile::PutInPlace(temporary, folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(ReadFile(temporary), QByteArray("new"));
}
