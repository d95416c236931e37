/*
 * Tests two sources of blocks for the PC link. A fixed random 40×30 frame buffer backs
 * CPCDisplayServer, so that CPCVirtualDeviceScreen's pieces can be taken apart, joined and
 * inflated back to the pixels. The file system source runs over a tree in the data directory from
 * PcUserFilesTest. Its tests check which files and folders it lists and how its budget spreads
 * files over calls. They also check that links and paths outside the data directory are neither
 * listed nor sent.
 */
#include "hardware/CJXFrameBuffer.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCDisplayServer.h"
#include "pclink/CPCFileSystemManager.h"
#include "pclink/CPCVirtualDeviceScreen.h"
#include "pclink/tests/PcUserFilesSupport.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QVector>

#include <gtest/gtest.h>

#include <cstdint>
#include <unistd.h>
#include <zlib.h>

namespace {

// A small screen of pixels that do not compress, so the snapshot is a
// little larger than the pixel memory.
class PcScreenSourceFrameBuffer : public CJXFrameBuffer {
public:
    // 1200 pixels of 2 bytes each: 2400 bytes of pixel memory.
    PcScreenSourceFrameBuffer()
        : pixels(40 * 30)
    {
        // A fixed seed gives the same pixels every run, and random pixels give zlib little to
        // shrink.
        QRandomGenerator random(116);
        for (quint16& pixel : pixels)
            pixel = quint16(random.generate());
    }
    // Holding and releasing the memory do nothing, so the display server can read it at any time.
    bool Hold() override { return true; }
    void Release() override { }
    quint16* Memory() override { return pixels.data(); }
    qint64 MemorySize() override { return qint64(pixels.size()) * 2; }
    int DisplayHeight() override { return 30; }
    int DisplayWidth() override { return 40; }
    int Depth() override { return 16; }
    // A copy of the pixel memory in order, to compare an inflated snapshot with.
    QByteArray Bytes() const { return QByteArray(reinterpret_cast<const char*>(pixels.constData()), pixels.size() * 2); }

    QVector<quint16> pixels;
};

class PcScreenSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame buffer is installed before the display server is made; TearDown removes them
        // in the reverse order.
        CJXFrameBuffer::SetInstance(&frameBuffer);
        display = new CPCDisplayServer(nullptr);
        CPCByteBuffer snapshot;
        // This snapshot is taken from the same pixels the source will see, so its length is what
        // the pieces must add up to.
        ASSERT_TRUE(CPCDisplayServer::GetCurrentScreen(&snapshot));
        snapshotLength = int(snapshot.GetLength());
    }
    void TearDown() override
    {
        delete display;
        CJXFrameBuffer::SetInstance(nullptr);
    }
    struct Piece {
        int remaining = -1;
        QByteArray bytes;
    };
    // The split raw block payload of the screen: name, time, reserved words,
    // compression, remaining count, piece.
    static Piece ParsePiece(const QByteArray& payload)
    {
        Piece piece;
        // 27 bytes come before the counts: the name's 2-byte count, the 11 bytes of "/device/fb0",
        // the 6 bytes of the time and four 16-bit words.
        const int at = 2 + 11 + 6 + 8;
        // A payload too short for both counts leaves remaining at -1, which no real piece
        // announces.
        if (payload.size() < at + 8)
            return piece;
        // Reads an unsigned 32-bit little-endian value at offset, byte by byte.
        const auto le32 = [&payload](int offset) {
            quint32 value = 0;
            for (int i = 0; i < 4; ++i)
                value |= quint32(quint8(payload[offset + i])) << (8 * i);
            return int(value);
        };
        piece.remaining = le32(at);
        const int length = le32(at + 4);
        piece.bytes = payload.mid(at + 8);
        // The piece is everything behind the counts, so its length count must match the bytes that
        // are left.
        EXPECT_EQ(piece.bytes.size(), length);
        return piece;
    }

    PcScreenSourceFrameBuffer frameBuffer;
    CPCDisplayServer* display = nullptr;
    int snapshotLength = 0;
};

TEST_F(PcScreenSource, OffersTheOneVirtualFileOnlyForItsExactNames)
{
    CPCVirtualDeviceScreen screen;
    for (const char* name : { "/", "/device", "/device/fb0" })
        EXPECT_EQ(screen.GetFileList(QString::fromLatin1(name)), QStringList(QStringLiteral("/device/fb0"))) << name;
    // A trailing slash, a different case, an empty name, a shorter name and another folder all
    // list nothing.
    for (const char* name : { "/device/", "/Device", "", "/device/fb", "/configuration" })
        EXPECT_TRUE(screen.GetFileList(QString::fromLatin1(name)).isEmpty()) << name;
    // A directory the source does not list leaves no snapshot, so GetBlocks returns 0 and out
    // stays empty.
    screen.SetSourceDirectory(QStringLiteral("/device/"));
    EXPECT_FALSE(screen.IsSomethingLeft());
    CPCByteBuffer out;
    EXPECT_EQ(screen.GetBlocks(&out), 0);
    EXPECT_EQ(out.GetLength(), 0u);
}

TEST_F(PcScreenSource, SnapshotGoesInPiecesThatInflateToTheScreen)
{
    ASSERT_GT(snapshotLength, 2000);
    // Two full pieces and a shorter last one.
    const int maximum = snapshotLength * 2 / 5;
    CPCVirtualDeviceScreen screen;
    screen.SetSourceDirectory(QStringLiteral("/"));
    ASSERT_TRUE(screen.IsSomethingLeft());
    QByteArray joined;
    QList<int> sizes;
    QList<int> remaining;
    CPCByteBuffer out;
    // A null out gives 0 and leaves the snapshot for the calls below.
    EXPECT_EQ(screen.GetBlocks(nullptr), 0);
    // At most ten rounds, so a source that never finishes fails the test instead of hanging it.
    while (screen.IsSomethingLeft() && sizes.size() < 10) {
        out.Clear();
        out.Append("z", 1); // appended to, not replaced
        screen.SetSingleBlockMaxSize(maximum);
        ASSERT_EQ(screen.GetBlocks(&out), 1);
        CPCByteBuffer blocksOnly;
        // Drops the leading "z", which GetBlocks appended behind rather than cleared.
        blocksOnly.Append(out.GetBuffer() + 1, out.GetLength() - 1);
        QList<PcParsedBlock> blocks;
        ASSERT_TRUE(PcSplitBlocks(blocksOnly, blocks));
        ASSERT_EQ(blocks.size(), 1);
        EXPECT_EQ(blocks[0].type, char(0x71));
        EXPECT_EQ(PcBlockName(blocks[0].payload), QStringLiteral("/device/fb0"));
        const Piece piece = ParsePiece(blocks[0].payload);
        // 40 bytes besides the piece: the 5-byte block header, the 27 bytes of name, time and
        // reserved words, and the two 4-byte counts.
        EXPECT_EQ(int(blocksOnly.GetLength()), piece.bytes.size() + 40);
        sizes << piece.bytes.size();
        remaining << piece.remaining;
        joined += piece.bytes;
    }
    // With a snapshot of 2450 bytes the budget is 980 and the last piece 2450 - 1960 = 490.
    const int last = snapshotLength - 2 * maximum;
    EXPECT_EQ(sizes, (QList<int>{ maximum, maximum, last }));
    // Each piece announces what comes after it, and the last one announces 0.
    EXPECT_EQ(remaining, (QList<int>{ snapshotLength - maximum, last, 0 }));
    out.Clear();
    // Once the snapshot is gone, GetBlocks returns 0 and appends nothing to the cleared out.
    EXPECT_EQ(screen.GetBlocks(&out), 0);
    EXPECT_EQ(out.GetLength(), 0u);

    // The buffer is exactly the pixel memory's size, so uncompress fails if the joined pieces
    // inflate to more.
    QByteArray inflated(frameBuffer.Bytes().size(), '\0');
    uLongf length = uLongf(inflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(inflated.data()), &length,
                  reinterpret_cast<const Bytef*>(joined.constData()), uLong(joined.size())),
        Z_OK);
    EXPECT_EQ(inflated, frameBuffer.Bytes());
}

TEST_F(PcScreenSource, ExactMaximumIsOneBlockAndANewDirectoryRestarts)
{
    CPCVirtualDeviceScreen screen;
    screen.SetSourceDirectory(QStringLiteral("/device/fb0"));
    // A budget of 100 is far below the snapshot, so this first piece leaves most of it unsent.
    screen.SetSingleBlockMaxSize(100);
    CPCByteBuffer out;
    ASSERT_EQ(screen.GetBlocks(&out), 1);
    // The screen changes; a new transfer takes a fresh snapshot from the start.
    frameBuffer.pixels.fill(0x1234);
    screen.SetSourceDirectory(QStringLiteral("/device"));
    CPCByteBuffer snapshot;
    ASSERT_TRUE(CPCDisplayServer::GetCurrentScreen(&snapshot));
    // The budget is exactly the new snapshot's length. A remaining count of 0 and bytes equal to
    // the new snapshot show that the old snapshot's rest was dropped.
    screen.SetSingleBlockMaxSize(int(snapshot.GetLength()));
    out.Clear();
    ASSERT_EQ(screen.GetBlocks(&out), 1);
    QList<PcParsedBlock> blocks;
    ASSERT_TRUE(PcSplitBlocks(out, blocks));
    const Piece piece = ParsePiece(blocks.value(0).payload);
    EXPECT_EQ(piece.remaining, 0);
    EXPECT_EQ(piece.bytes, QByteArray(snapshot.GetBuffer(), int(snapshot.GetLength())));
    // One block holding exactly the budget was the last, so nothing is left.
    EXPECT_FALSE(screen.IsSomethingLeft());
}

TEST_F(PcScreenSource, NoScreenLeavesTheSourceIdle)
{
    // With no frame buffer and no display server, GetCurrentScreen fails and SetSourceDirectory
    // keeps no snapshot.
    CJXFrameBuffer::SetInstance(nullptr);
    delete display;
    // Cleared so that TearDown's delete does not free it a second time.
    display = nullptr;
    CPCVirtualDeviceScreen screen;
    screen.SetSourceDirectory(QStringLiteral("/"));
    EXPECT_FALSE(screen.IsSomethingLeft());
    CPCByteBuffer out;
    EXPECT_EQ(screen.GetBlocks(&out), 0);
}

// The file system source over a tree in the data directory.
class PcFileSystemSource : public PcUserFilesTest {
protected:
    static QSet<QString> AsSet(const QStringList& list)
    {
        return QSet<QString>(list.begin(), list.end());
    }
    // Names and contents of the raw blocks in out.
    static QMap<QString, QByteArray> Sent(const CPCByteBuffer& out)
    {
        QMap<QString, QByteArray> sent;
        QList<PcParsedBlock> blocks;
        // Each block must be a raw block whose name has not been seen before in out.
        EXPECT_TRUE(PcSplitBlocks(out, blocks));
        for (const PcParsedBlock& block : blocks) {
            EXPECT_EQ(block.type, char(0x71));
            EXPECT_FALSE(sent.contains(PcBlockName(block.payload)));
            sent.insert(PcBlockName(block.payload), PcRawContent(block.payload));
        }
        return sent;
    }
};

TEST_F(PcFileSystemSource, RootListsTheDataTreeButNothingInsideExcludedFolders)
{
    // Files under anim, images, iceblue, movies and sub/animals and the two dot files are put but
    // must not be listed; the folders themselves are.
    const QStringList files = {
        Put("a.txt", "a"),
        Put("sub/b.txt", "b"),
        Put("sub/deeper/c.txt", "c"),
        Put("anim/frame1.png", "x"),
        Put("images/logo.png", "x"),
        Put("sub/animals/cat.txt", "x"),
        Put("iceblue/theme.ini", "x"),
        Put("movies/film.avi", "x"),
        Put(".hidden", "x"),
        Put("sub/.secret", "x"),
    };
    ASSERT_TRUE(QDir().mkpath(dataDir + "/empty"));
    // Folders appear in the listing as well as files, the empty one too.
    const QStringList expected = {
        dataDir + "/a.txt",
        dataDir + "/sub",
        dataDir + "/sub/b.txt",
        dataDir + "/sub/deeper",
        dataDir + "/sub/deeper/c.txt",
        dataDir + "/sub/animals",
        dataDir + "/anim",
        dataDir + "/images",
        dataDir + "/iceblue",
        dataDir + "/movies",
        dataDir + "/empty",
    };
    CPCFileSystemManager source;
    const QStringList listed = source.GetFileList(QStringLiteral("/"));
    EXPECT_EQ(AsSet(listed), AsSet(expected));
    // The sizes are compared too, since the sets would hide a name listed twice.
    EXPECT_EQ(listed.size(), expected.size());
    // Breadth-first: nothing of the deeper folder before the first level is done.
    EXPECT_LT(listed.indexOf(dataDir + "/sub/b.txt"), listed.indexOf(dataDir + "/sub/deeper/c.txt"));
    EXPECT_LT(listed.indexOf(dataDir + "/a.txt"), listed.indexOf(dataDir + "/sub/b.txt"));

    // The data directory by its device path, and a folder in it.
    EXPECT_EQ(AsSet(source.GetFileList(QStringLiteral("/data/kantro/db2"))), AsSet(expected));
    EXPECT_EQ(AsSet(source.GetFileList(QStringLiteral("/data/kantro/db2/sub/deeper"))),
        AsSet({ dataDir + "/sub/deeper/c.txt" }));
    // A listing leaves a transfer alone.
    EXPECT_FALSE(source.IsSomethingLeft());

    // Other roots, a name differing only in case, an empty name, an excluded folder and a single
    // file all list nothing.
    for (const char* other : { "/configuration", "/device", "/Data/kantro/db2", "", "/data/kantro/db2/anim",
             "/data/kantro/db2/a.txt" })
        EXPECT_TRUE(source.GetFileList(QString::fromLatin1(other)).isEmpty()) << other;

    // Everything sent from "/" is the listed files' content.
    CPCByteBuffer out;
    source.SetSingleBlockMaxSize(1 << 20);
    // Only the three listed files go, each whole within the 1 MiB budget.
    EXPECT_EQ(source.GetBlocks(QStringLiteral("/"), &out), 3);
    const QMap<QString, QByteArray> sent = Sent(out);
    EXPECT_EQ(sent.value(dataDir + "/a.txt"), QByteArray("a"));
    EXPECT_EQ(sent.value(dataDir + "/sub/deeper/c.txt"), QByteArray("c"));
    EXPECT_EQ(sent.size(), 3);
}

TEST_F(PcFileSystemSource, BudgetSendsWholeFilesAndRemembersTheRest)
{
    // Three files of 300 bytes, each filled with the first letter of its name.
    for (const char* name : { "one.bin", "two.bin", "three.bin" })
        Put(QStringLiteral("batch/") + name, QByteArray(300, name[0]));
    CPCFileSystemManager source;
    CPCByteBuffer out;
    out.Append("old", 3); // dropped by every call
    // The budget the source starts with takes two of them and remembers the third for the next
    // call.
    EXPECT_EQ(source.GetBlocks(QStringLiteral("/data/kantro/db2/batch"), &out), 2);
    QMap<QString, QByteArray> sent = Sent(out);
    EXPECT_EQ(sent.size(), 2);
    EXPECT_TRUE(source.IsSomethingLeft());
    // An empty name goes on with the remembered files instead of starting a new listing.
    EXPECT_EQ(source.GetBlocks(QString(), &out), 1);
    const QMap<QString, QByteArray> rest = Sent(out);
    EXPECT_EQ(rest.size(), 1);
    EXPECT_FALSE(sent.contains(rest.firstKey()));
    // The remembered file is the one not sent yet, and it arrives whole.
    EXPECT_EQ(rest.first(), QByteArray(300, QFileInfo(rest.firstKey()).fileName()[0].toLatin1()));
    EXPECT_FALSE(source.IsSomethingLeft());

    // Nothing remembered: an empty answer.
    out.Append("old", 3);
    EXPECT_EQ(source.GetBlocks(QString(), &out), 0);
    EXPECT_EQ(out.GetLength(), 0u);
    // A null out gives 0 too.
    EXPECT_EQ(source.GetBlocks(QStringLiteral("/"), nullptr), 0);
}

TEST_F(PcFileSystemSource, LargeFileGoesAloneAndASingleFileWhateverItsSize)
{
    // Far beyond the starting budget, which let only two 300-byte files through above. It still
    // goes whole in a block of its own while the small file waits.
    const QString big = Put("large/big.bin", QByteArray(10000, 'b'));
    Put("large/sub/small.bin", "s");
    CPCFileSystemManager source;
    CPCByteBuffer out;
    // big.bin comes before anything in the folder below it, and small.bin stays remembered.
    EXPECT_EQ(source.GetBlocks(QStringLiteral("/data/kantro/db2/large"), &out), 1);
    EXPECT_EQ(Sent(out).value(big), QByteArray(10000, 'b'));
    EXPECT_TRUE(source.IsSomethingLeft());

    // A single file by its full path leaves the remembered ones alone.
    EXPECT_EQ(source.GetBlocks(big, &out), 1);
    EXPECT_EQ(Sent(out).value(big).size(), 10000);
    EXPECT_TRUE(source.IsSomethingLeft());
    // And by its device path.
    EXPECT_EQ(source.GetBlocks(QStringLiteral("/data/kantro/db2/large/big.bin"), &out), 1);
    EXPECT_EQ(Sent(out).keys(), QStringList(big));
    // Through the interface the stored directory starts anew each time.
    source.SetSourceDirectory(QStringLiteral("/data/kantro/db2/large"));
    // Both calls return the same file: GetBlocks without a name begins again at the stored
    // directory rather than going on with the remembered rest.
    EXPECT_EQ(source.GetBlocks(&out), 1);
    EXPECT_EQ(source.GetBlocks(&out), 1);
    EXPECT_EQ(Sent(out).keys(), QStringList(big));
}

TEST_F(PcFileSystemSource, NothingOutsideTheDataDirectoryIsListedOrSent)
{
    // Files outside the data directory, which the test can reach only through links or through
    // absolute or device paths.
    const QString secret = outsideDir + "/hostname";
    ASSERT_TRUE(k4test::WriteFile(secret, "secret"));
    ASSERT_TRUE(k4test::WriteFile(outsideDir + "/folder/inner.txt", "secret"));
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/projects/p.txt"), "secret"));
    Put("inside.txt", "ok");
    // Links out of the tree, to a file outside it, to nothing and to a folder above the data
    // directory.
    ASSERT_TRUE(QFile::link(outsideDir + "/folder", dataDir + "/outlink"));
    ASSERT_TRUE(QFile::link(secret, dataDir + "/filelink"));
    ASSERT_TRUE(QFile::link(dataDir + "/nowhere", dataDir + "/dangling"));
    ASSERT_TRUE(QFile::link(k4test::SysPath("/data/kantro"), dataDir + "/up"));

    CPCFileSystemManager source;
    // Only the one real file inside is listed; none of the links appears.
    EXPECT_EQ(source.GetFileList(QStringLiteral("/")), QStringList(dataDir + "/inside.txt"));
    CPCByteBuffer out;
    source.SetSingleBlockMaxSize(1 << 20);
    EXPECT_EQ(source.GetBlocks(QStringLiteral("/"), &out), 1);
    EXPECT_EQ(Sent(out).keys(), QStringList(dataDir + "/inside.txt"));

    // Escapes through "..", another root, the links by device path and by real path, the outside
    // files by their own paths, and a system file.
    const QStringList refused = {
        "/data/..",
        "/data/kantro/db2/..",
        "/data/kantro/db2/../../..",
        "/projects",
        "/data/kantro/db2/outlink",
        "/data/kantro/db2/up",
        secret,
        dataDir + "/filelink",
        "/data/kantro/db2/filelink",
        outsideDir + "/folder/inner.txt",
        "/etc/hostname",
    };
    for (const QString& path : refused) {
        EXPECT_TRUE(source.GetFileList(path).isEmpty()) << qPrintable(path);
        // The "x" shows that a refused path still clears out.
        out.Append("x", 1);
        EXPECT_EQ(source.GetBlocks(path, &out), 0) << qPrintable(path);
        EXPECT_EQ(out.GetLength(), 0u) << qPrintable(path);
        // A refusal leaves nothing remembered.
        EXPECT_FALSE(source.IsSomethingLeft());
    }
}

TEST_F(PcFileSystemSource, LinkCycleEndsWithEveryFileOnce)
{
    Put("loop/a.txt", "a");
    Put("loop/inner/b.txt", "b");
    // back points at loop from inside it, so a walk that followed folder links would never end.
    ASSERT_TRUE(QFile::link(dataDir + "/loop", dataDir + "/loop/inner/back"));
    ASSERT_TRUE(QFile::link(dataDir + "/loop/a.txt", dataDir + "/loop/inner/same.txt"));
    CPCFileSystemManager source;
    const QStringList listed = source.GetFileList(QStringLiteral("/"));
    EXPECT_EQ(listed.filter("a.txt").size(), 1) << qPrintable(listed.join(' '));
    EXPECT_EQ(listed.filter("b.txt").size(), 1);
    // A link to a file inside is a file of its own name.
    EXPECT_TRUE(listed.contains(dataDir + "/loop/inner/same.txt"));
    CPCByteBuffer out;
    source.SetSingleBlockMaxSize(1 << 20);
    // a.txt, b.txt and same.txt, each sent once.
    EXPECT_EQ(source.GetBlocks(QStringLiteral("/"), &out), 3);
}

TEST_F(PcFileSystemSource, WithoutDataDirectoryRootOffersNothing)
{
    Put("a.txt", "a");
    // With DBDIR unset and the link state reset, neither the root nor a device path under the data
    // directory gives anything.
    qunsetenv("DBDIR");
    ResetLinkState();
    CPCFileSystemManager source;
    EXPECT_TRUE(source.GetFileList(QStringLiteral("/")).isEmpty());
    CPCByteBuffer out;
    EXPECT_EQ(source.GetBlocks(QStringLiteral("/"), &out), 0);
    EXPECT_EQ(source.GetBlocks(QStringLiteral("/data/kantro/db2/a.txt"), &out), 0);
}

TEST_F(PcFileSystemSource, FileGoneBeforeItsBlockIsBuiltGivesAnEmptyBlock)
{
    Put("gone/a.bin", QByteArray(600, 'a'));
    Put("gone/b.bin", QByteArray(600, 'b'));
    CPCFileSystemManager source;
    CPCByteBuffer out;
    // The starting budget takes one of the two 600-byte files and remembers the other.
    ASSERT_EQ(source.GetBlocks(QStringLiteral("/data/kantro/db2/gone"), &out), 1);
    const QString remembered = (Sent(out).firstKey() == dataDir + "/gone/a.bin") ? dataDir + "/gone/b.bin"
                                                                                   : dataDir + "/gone/a.bin";
    // The remembered file is removed before its turn comes.
    ASSERT_TRUE(QFile::remove(remembered));
    EXPECT_EQ(source.GetBlocks(QString(), &out), 1);
    QList<PcParsedBlock> blocks;
    ASSERT_TRUE(PcSplitBlocks(out, blocks));
    // Its block is still sent, with an empty payload, and nothing is remembered after it.
    EXPECT_TRUE(blocks.value(0).payload.isEmpty());
    EXPECT_FALSE(source.IsSomethingLeft());
}

} // namespace
