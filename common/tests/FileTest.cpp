#include "common/CJXFile.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using k4test::ReadFile;
using k4test::Sysroot;
using k4test::WriteFile;

namespace {

QByteArray Pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

} // namespace

TEST(CJXFile, CopiesWholeBlocksPartialBlocksAndEmptyFiles)
{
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
    EXPECT_FALSE(QFileInfo::exists(Sysroot() + "/dst"));

    // Target folder does not exist: nothing is created.
    EXPECT_FALSE(CJXFile::Copy(source, Sysroot() + "/nodir/dst"));
    EXPECT_FALSE(QFileInfo::exists(Sysroot() + "/nodir"));

    // A target that refuses the data (no space left) is a failure, not a copy.
    if (QFileInfo::exists("/dev/full")) {
        EXPECT_FALSE(CJXFile::Copy(source, "/dev/full"));
    }
}

TEST(CJXFile, CopyEndsWhenTheSourceYieldsNothing)
{
    // A sysfs attribute claims 4096 bytes but reads only a few: the reads run
    // dry before the size is reached, as with a file that shrinks meanwhile.
    const QString source = "/sys/devices/system/cpu/online";
    if (QFileInfo(source).size() <= ReadFile(source).size())
        GTEST_SKIP() << "no file that reads shorter than its size";
    EXPECT_FALSE(CJXFile::Copy(source, Sysroot() + "/online"));
}

TEST(CJXFile, SynchronizeAndClose)
{
    const QString path = Sysroot() + "/doc";
    CJXFile file(path);
    EXPECT_FALSE(file.Synchronize());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("abc", 3), 3);
    EXPECT_TRUE(file.Synchronize());
    // The data of the synced file is visible to other readers.
    EXPECT_EQ(ReadFile(path), QByteArray("abc"));
    file.close();
    EXPECT_FALSE(file.isOpen());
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

    ASSERT_TRUE(CJXFile::CopyTime(a, b));
    EXPECT_EQ(QFileInfo(b).lastModified().toSecsSinceEpoch(), 1200000000);
    EXPECT_EQ(QFileInfo(b).lastRead().toSecsSinceEpoch(), 1000000000);

    EXPECT_FALSE(CJXFile::SetTime(Sysroot() + "/missing", access, modified));
}
