/*
 * Tests the PC-link block types with GoogleTest: the super block that bundles tagged,
 * length-prefixed blocks, the file-list block with its shared static pending list, the ini block,
 * the raw file block, and the split raw block that sends and restores a file in pieces. Most tests
 * build a block and compare its bytes with a layout put together from the Le16, Le32 and Text
 * helpers, then feed damaged payloads back to the readers and check that nothing is returned or
 * written. The split tests rely on the class's static state (s_bFileSplit, s_iSplitBeginIndex,
 * s_strPartialFileName), so pieces are restored in order and that state is checked after each one.
 * Files live under dataDir from the PcDataDirectoryTest fixture.
 */
#include "pclink/CPCFileListBlock.h"
#include "pclink/CPCIniBlock.h"
#include "pclink/CPCRawBlock.h"
#include "pclink/CPCSplitRawBlock.h"
#include "pclink/CPCSuperBlock.h"
#include "pclink/tests/PcBlockSupport.h"
#include "tests/support/ChildRun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture over PcDataDirectoryTest, which supplies dataDir, the directory every test writes its
// files into.
class PcBlocks : public PcDataDirectoryTest {
protected:
    // Whole content of a file, used to compare restored files byte for byte.
    QByteArray Content(const QString& path) { return k4test::ReadFile(path); }
    // The next piece of a file being sent, framed and read back as the
    // receiver sees it: (Z, R, data).
    struct Piece {
        // The 16-bit field the sender sets to the number of thousands the data inflates to, or 0
        // when the data is sent uncompressed.
        int units = 0;
        // Bytes of the file still to send after this piece.
        long rest = 0;
        // The whole block as bytes, not only its data part.
        QByteArray payload;
    };
    // Reads the piece fields from the fixed offset after the name: a two-byte name length, the
    // name itself, then twelve fixed bytes, so units start at 2 + nameLength + 12 and rest follows
    // two bytes later. With a 20-byte name, units are read at offset 34 and rest at 36.
    static Piece ReadPiece(const CPCSplitRawBlock& block, int nameLength)
    {
        Piece piece;
        short units = 0;
        long rest = 0;
        const unsigned long at = 2 + nameLength + 12;
        block.Extract(&units, at);
        block.Extract(&rest, at + 2);
        piece.units = units;
        piece.rest = rest;
        piece.payload = Bytes(block);
        return piece;
    }
};

TEST_F(PcBlocks, SuperBlockBuildsAndReadsBlocks)
{
    // A super block with no blocks still writes its 16-bit little-endian count, giving the two
    // bytes 00 00; null targets and null blocks are refused.
    CPCSuperBlock empty;
    CPCByteBuffer out;
    ASSERT_TRUE(empty.GetSuperBlock(&out));
    EXPECT_EQ(Bytes(out), QByteArray("\x00\x00", 2));
    EXPECT_FALSE(empty.GetSuperBlock(nullptr));
    EXPECT_FALSE(empty.AddSingleBlock(nullptr));

    CPCIniBlock ini;
    ini.SetFileName("A.ini");
    ini.Append("k", "v");
    CPCByteBuffer first;
    ini.SaveToBlock(&first);
    CPCFileListBlock list;
    QString path = "/x";
    list.AddSingleElement(path);
    CPCByteBuffer second;
    list.GetFlieListBlock(second);

    // The blocks are copied in unchanged after the count, so the expected stream is count 2
    // followed by both framed blocks.
    CPCSuperBlock built;
    built.AddSingleBlock(&first);
    built.AddSingleBlock(&second);
    built.GetSuperBlock(&out);
    EXPECT_EQ(Bytes(out), QByteArray("\x02\x00", 2) + Bytes(first) + Bytes(second));

    CPCSuperBlock received;
    ASSERT_TRUE(received.CreateFromStream(&out));
    EXPECT_EQ(received.GetNumberOfBlocks(), 2);
    CPCByteBuffer payload;
    // GetBlock returns the tag byte of the block (0x70 for ini, 0x73 for the file list) and fills
    // the payload without the five-byte frame of tag and 32-bit length, hence mid(5).
    EXPECT_EQ(received.GetBlock(0, &payload), 0x70);
    EXPECT_EQ(Bytes(payload), Bytes(first).mid(5));
    EXPECT_EQ(received.GetBlock(1, &payload), 0x73);
    EXPECT_EQ(Bytes(payload), Bytes(second).mid(5));

    // Out of range: 0 and the target untouched.
    for (const int index : { 2, -1 }) {
        // Index 2 is one past the last block and -1 is below the first; both return 0 and leave
        // the "keep" bytes in place.
        Fill(payload, "keep");
        EXPECT_EQ(received.GetBlock(index, &payload), 0) << index;
        EXPECT_EQ(Bytes(payload), QByteArray("keep"));
    }
}

TEST_F(PcBlocks, DamagedSuperBlocksGiveNoBlock)
{
    // A well-formed block: tag 0x71, length 3 and three bytes of data, used as the good block
    // after a damaged one.
    const QByteArray block = QByteArray("\x71") + Le32(3) + "abc";
    // Each case names the damage; "skipped block past the end" claims 0x7FFFFFFF bytes for block
    // 0, so reaching block 1 would mean skipping past the stream, and "only a count byte" gives
    // one byte where the count needs two.
    const struct {
        const char* what;
        QByteArray stream;
        int index;
    } cases[] = {
        { "count above the blocks", Le16(2) + block, 1 },
        { "negative count", Le16(-1) + block, 0 },
        { "length past the end", Le16(1) + "\x71" + Le32(4) + "abc", 0 },
        { "huge length", Le16(1) + "\x71" + Le32(0xFFFFFFFFu) + "abc", 0 },
        { "length cut off", Le16(1) + "\x71\x03\x00", 0 },
        { "skipped block past the end", Le16(2) + "\x71" + Le32(0x7FFFFFFF) + "abc" + block, 1 },
        { "only a count byte", QByteArray("\x01"), 0 },
    };
    for (const auto& c : cases) {
        CPCByteBuffer stream;
        Fill(stream, c.stream);
        CPCSuperBlock received;
        // The result of CreateFromStream is not checked; what counts is that no damaged stream
        // later yields a block.
        received.CreateFromStream(&stream);
        CPCByteBuffer payload;
        Fill(payload, "keep");
        EXPECT_EQ(received.GetBlock(c.index, &payload), 0) << c.what;
        EXPECT_EQ(Bytes(payload), QByteArray("keep")) << c.what;
    }
}

TEST_F(PcBlocks, FileListBlockWithoutAndWithElements)
{
    CPCFileListBlock list;
    CPCByteBuffer out;
    // The old bytes must be replaced, not appended to.
    Fill(out, "old");
    ASSERT_TRUE(list.GetFlieListBlock(out));
    // Empty list: tag 0x73, length 2 and a zero 16-bit count, seven bytes in all.
    EXPECT_EQ(Bytes(out), QByteArray("\x73\x02\x00\x00\x00\x00\x00", 7));

    QString first = "/a";
    QString second = QString::fromUtf8("/\xC3\xA4");
    list.AddSingleElement(first);
    list.AddSingleElement(second);
    list.GetFlieListBlock(out);
    // The length counts the two count bytes plus each path as a two-byte length and its UTF-8
    // bytes: "/a" takes 2 + 2 = 4, and the second path's three bytes take 2 + 3 = 5, so 2 + 4 + 5
    // = 11.
    EXPECT_EQ(Bytes(out), QByteArray("\x73") + Le32(2 + 4 + 5) + Le16(2) + Text("/a") + Text("/\xC3\xA4"));
}

TEST_F(PcBlocks, FileListUnderLimitCarriesTheNextRecordUncounted)
{
    QStringList paths;
    for (int i = 0; i < 40; ++i) {
        // Builds "/000", "/001", and so on, padded with 'p' to 300 characters, so each record is
        // 302 bytes.
        QString path = QString("/%1").arg(i, 3, 10, QChar('0')).leftJustified(300, 'p');
        paths.append(path);
        CPCFileListBlock::AddSingleElementToList(path);
    }
    QString empty;
    // An empty path is not added; the static list keeps its 40 entries.
    CPCFileListBlock::AddSingleElementToList(empty);
    ASSERT_EQ(CPCFileListBlock::s_aListOfElements.size(), 40);

    CPCFileListBlock block;
    CPCByteBuffer out;
    // With a limit of 10000, 33 records take 33 × 302 = 9966 bytes; the 34th would take the block
    // past the limit. It is still written into the block but not counted, and it stays at the head
    // of the static list. The call returns true because paths remain.
    EXPECT_TRUE(block.GetFlieListBlock(out, 10000));
    // 33 paths counted, the 34th recorded and first in the list again.
    QByteArray records;
    for (int i = 0; i < 34; ++i)
        records += Text(paths[i].toUtf8());
    EXPECT_EQ(Bytes(out), QByteArray("\x73") + Le32(uint32_t(records.size() + 2)) + Le16(33) + records);
    EXPECT_EQ(CPCFileListBlock::s_aListOfElements, paths.mid(33));

    // The second block takes the remaining 7 paths (40 − 33): a five-byte frame, the count, and 7
    // × 302 bytes, 2121 bytes in all. It returns false once the shared list is empty.
    CPCFileListBlock rest;
    EXPECT_FALSE(rest.GetFlieListBlock(out, 10000));
    EXPECT_EQ(out.GetLength(), 5u + 2 + 7 * 302);
    short count = 0;
    out.Extract(&count, 5);
    EXPECT_EQ(count, 7);
    EXPECT_TRUE(CPCFileListBlock::s_aListOfElements.isEmpty());

    // An empty list leaves out alone.
    Fill(out, "keep");
    CPCFileListBlock none;
    EXPECT_FALSE(none.GetFlieListBlock(out, 10000));
    EXPECT_EQ(Bytes(out), QByteArray("keep"));
}

TEST_F(PcBlocks, FileListLimitBelowTheFirstPathStillAdvances)
{
    // One 300-character path is already larger than any of the limits tried.
    QString longPath = QString("/").leftJustified(300, 'q');
    QString next = "/next";
    CPCFileListBlock::AddSingleElementToList(longPath);
    CPCFileListBlock::AddSingleElementToList(next);
    // Limits of 100, 0 and −5 all still send the first path alone with a count of 1, so the list
    // always moves on and a too-small limit cannot stall it.
    for (const int limit : { 100, 0, -5 }) {
        // Each call removes the path it sends, so the list is set up again for every limit.
        CPCFileListBlock::s_aListOfElements = QStringList { longPath, next };
        CPCFileListBlock block;
        CPCByteBuffer out;
        EXPECT_TRUE(block.GetFlieListBlock(out, limit)) << limit;
        EXPECT_EQ(Bytes(out), QByteArray("\x73") + Le32(2 + 302) + Le16(1) + Text(longPath.toUtf8())) << limit;
        EXPECT_EQ(CPCFileListBlock::s_aListOfElements, QStringList { next }) << limit;
    }
}

TEST_F(PcBlocks, IniBlockBytesAndReading)
{
    CPCIniBlock ini;
    ini.SetFileName("UserInformation.ini");
    ini.Append("CurrentUser", "LUMOVEX");
    CPCByteBuffer out;
    ini.SaveToBlock(&out);
    // 5 frame bytes plus a 45-byte payload: name 2 + 19 = 21, count 2, key 2 + 11 = 13, value 2 +
    // 7 = 9.
    ASSERT_EQ(out.GetLength(), 50u);
    EXPECT_EQ(Bytes(out),
        QByteArray("\x70") + Le32(45) + Text("UserInformation.ini") + Le16(1) + Text("CurrentUser") + Text("LUMOVEX"));

    CPCByteBuffer payload;
    // The readers take the payload without the five-byte frame.
    Fill(payload, Bytes(out).mid(5));
    EXPECT_EQ(CPCIniBlock::GetFileNameFormBlock(&payload), QString("UserInformation.ini"));
    QStringList keys { "kept" };
    QStringList values { "kept" };
    // The pair count is returned, and the pairs are appended after the entries already in the
    // lists.
    EXPECT_EQ(CPCIniBlock::GetKeysAndValesFormBlock(&payload, keys, values), 1);
    EXPECT_EQ(keys, (QStringList { "kept", "CurrentUser" }));
    EXPECT_EQ(values, (QStringList { "kept", "LUMOVEX" }));
    // A null payload gives an empty name and no pairs.
    EXPECT_EQ(CPCIniBlock::GetFileNameFormBlock(nullptr), QString());
    EXPECT_EQ(CPCIniBlock::GetKeysAndValesFormBlock(nullptr, keys, values), 0);
}

TEST_F(PcBlocks, DamagedIniPayloadsGiveNoPairs)
{
    // Name record: two-byte length and five bytes.
    const QByteArray name = Text("S.ini");
    // When only the pair section is damaged the name can still be read, so expectedName is
    // "S.ini"; when the name itself is damaged it is empty.
    const struct {
        const char* what;
        QByteArray payload;
        const char* expectedName;
    } cases[] = {
        { "name past the end", Le16(40) + "S.ini", "" },
        { "negative name length", Le16(-3) + "S.ini", "" },
        { "pair count missing", name, "S.ini" },
        { "more pairs than there are", name + Le16(2) + Text("k") + Text("v"), "S.ini" },
        { "key past the end", name + Le16(1) + Le16(9) + "k", "S.ini" },
        { "value past the end", name + Le16(1) + Text("k") + Le16(300) + "v", "S.ini" },
        { "value length cut off", name + Le16(1) + Text("k") + "\x01", "S.ini" },
        { "negative key length", name + Le16(1) + Le16(-1) + Text("v"), "S.ini" },
        { "negative pair count", name + Le16(-1) + Text("k") + Text("v"), "S.ini" },
    };
    // A damaged pair section gives 0 pairs and adds nothing, even when some pairs before the
    // damage could be read, as in "more pairs than there are".
    for (const auto& c : cases) {
        CPCByteBuffer payload;
        Fill(payload, c.payload);
        QStringList keys;
        QStringList values;
        EXPECT_EQ(CPCIniBlock::GetKeysAndValesFormBlock(&payload, keys, values), 0) << c.what;
        EXPECT_TRUE(keys.isEmpty() && values.isEmpty()) << c.what;
        EXPECT_EQ(CPCIniBlock::GetFileNameFormBlock(&payload), QString(c.expectedName)) << c.what;
    }
}

TEST_F(PcBlocks, RawBlockTravelsAndRestoresWithTheTimeOfWriting)
{
    const QString path = dataDir + "/doc.bin";
    const QByteArray content("\x00\x10\x14\x0A content", 13);
    ASSERT_TRUE(k4test::WriteFile(path, content));
    // The file time is set 400 days back, so the restored file can be shown to get the time of
    // writing instead.
    const QDateTime old = QDateTime::currentDateTime().addDays(-400);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    CPCRawBlock block;
    block.Create(path);
    const QByteArray name = path.toUtf8();
    const QDateTime local = QFileInfo(path).lastModified();
    // Six time bytes from the local modification time: day, month, 16-bit year, hour and minute.
    const QByteArray time = QByteArray(1, char(local.date().day())) + char(local.date().month())
        + Le16(local.date().year()) + char(local.time().hour()) + char(local.time().minute());
    // Raw payload: name record, time, 32-bit content length (13), then the content.
    EXPECT_EQ(Bytes(block), Text(name) + time + Le32(13) + content);
    CPCByteBuffer framed;
    Fill(framed, "x");
    // SaveToBlock appends after the "x" already there: tag 0x71, 32-bit length, payload.
    block.SaveToBlock(&framed);
    EXPECT_EQ(Bytes(framed), QByteArray("x\x71") + Le32(block.GetLength()) + Bytes(block));

    ASSERT_TRUE(QFile::remove(path));
    // Two seconds of slack before now, so a restored file dated with the current time passes even
    // with coarse file times.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    EXPECT_TRUE(CPCRawBlock::RestoreFileFromBlock(&block));
    EXPECT_EQ(Content(path), content);
    EXPECT_GE(QFileInfo(path).lastModified(), before);

    // A missing file gives an empty block.
    block.Create(dataDir + "/missing");
    EXPECT_EQ(block.GetLength(), 0u);
}

TEST_F(PcBlocks, EmptyRawFilesRestoreEmptyAndTruncate)
{
    const QString path = dataDir + "/empty.txt";
    ASSERT_TRUE(k4test::WriteFile(path, QByteArray()));
    CPCRawBlock block;
    block.Create(path);
    // An empty file is carried with a content length of 0 at the end.
    EXPECT_EQ(Bytes(block).right(4), Le32(0));

    ASSERT_TRUE(k4test::WriteFile(path, "older and longer"));
    // Restoring over a longer existing file truncates it to 0 bytes instead of keeping the old
    // bytes.
    EXPECT_TRUE(CPCRawBlock::RestoreFileFromBlock(&block));
    EXPECT_TRUE(QFileInfo(path).exists());
    EXPECT_EQ(QFileInfo(path).size(), 0);

    // A payload that ends after the minute writes an empty file too.
    ASSERT_TRUE(k4test::WriteFile(path, "older"));
    CPCByteBuffer unread;
    // A payload that stops right after the time bytes has no length field at all, and it still
    // restores as an empty file.
    Fill(unread, Text(path.toUtf8()) + OldTime());
    EXPECT_TRUE(CPCRawBlock::RestoreFileFromBlock(&unread));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(PcBlocks, DamagedRawPayloadsWriteNothing)
{
    const QByteArray name = (dataDir + "/damaged.txt").toUtf8();
    const struct {
        const char* what;
        QByteArray payload;
    } cases[] = {
        { "content past the end", Text(name) + OldTime() + Le32(10) + "short" },
        { "negative content length", Text(name) + OldTime() + Le32(0xFFFFFFF0u) + "short" },
        { "name past the end", Le16(name.size() + 5) + name },
        { "time cut off", Text(name) + "\x01\x02" },
        { "empty name", Text("") + OldTime() + Le32(1) + "x" },
        { "negative name length", Le16(-2) + name + OldTime() + Le32(1) + "x" },
    };
    // Every damaged payload is refused and the target file is never created. 0xFFFFFFF0 read as
    // signed is −16, and Le16(−2) gives a negative name length.
    for (const auto& c : cases) {
        CPCByteBuffer payload;
        Fill(payload, c.payload);
        EXPECT_FALSE(CPCRawBlock::RestoreFileFromBlock(&payload)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(QString::fromUtf8(name))) << c.what;
    }
    // A null payload is refused.
    EXPECT_FALSE(CPCRawBlock::RestoreFileFromBlock(nullptr));
}

TEST_F(PcBlocks, SplitPiecesOfAFileAtThePieceSize)
{
    const QString path = dataDir + "/piece.bin";
    const int nameLength = path.toUtf8().size();
    // Exactly one piece size of content.
    QByteArray content(1000, 'a');
    ASSERT_TRUE(k4test::WriteFile(path, content));

    CPCSplitRawBlock block;
    // CreateSplit returns the bytes still to send: 1000 bytes at a piece size of 1000 fit in one
    // piece, so it returns 0 and the split state stays idle, with the begin index at −1.
    EXPECT_EQ(block.CreateSplit(path, 1000, true), 0);
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);
    EXPECT_EQ(CPCSplitRawBlock::s_iSplitBeginIndex, -1);
    EXPECT_EQ(Bytes(block).right(1004), Le32(1000) + content);

    content.append('b');
    ASSERT_TRUE(k4test::WriteFile(path, content));
    // With 1001 bytes the first piece takes 1000, returns 1 and records where the next piece
    // begins.
    EXPECT_EQ(block.CreateSplit(path, 1000, true), 1);
    EXPECT_TRUE(CPCSplitRawBlock::s_bFileSplit);
    EXPECT_EQ(CPCSplitRawBlock::s_iSplitBeginIndex, 1000);
    // The second call sends the last byte (length 1, "b") and resets all of the static state,
    // including the file name.
    EXPECT_EQ(block.CreateSplit(path, 1000, true), 0);
    EXPECT_EQ(Bytes(block).right(5), Le32(1) + "b");
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);
    EXPECT_EQ(CPCSplitRawBlock::s_iSplitBeginIndex, -1);
    EXPECT_TRUE(CPCSplitRawBlock::s_strFileName.isEmpty());

    // Refused: no piece size, no file; the state stays idle.
    EXPECT_EQ(block.CreateSplit(path, 0, true), -1);
    EXPECT_EQ(block.CreateSplit(dataDir + "/missing", 10, true), -1);
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);
    Q_UNUSED(nameLength);
}

TEST_F(PcBlocks, SplitCompressionAnnouncesThousands)
{
    QByteArray noise(1000, '\0');
    // Seeded random bytes, the same on every run, that compression is not expected to shrink.
    QRandomGenerator random(7);
    for (char& c : noise)
        c = char(random.generate());
    // Compressed pieces give the inflated size rounded up to thousands in units (1000 gives 1,
    // 1001 gives 2). Asking for no compression, data that does not shrink, and empty content all
    // give 0.
    const struct {
        QByteArray content;
        bool noCompression;
        int units;
    } cases[] = {
        { QByteArray(1000, 'x'), false, 1 },
        { QByteArray(1001, 'x'), false, 2 },
        { QByteArray(1000, 'x'), true, 0 },
        { noise, false, 0 },
        { QByteArray(), false, 0 },
    };
    const QString path = dataDir + "/z.bin";
    const int nameLength = path.toUtf8().size();
    for (const auto& c : cases) {
        ASSERT_TRUE(k4test::WriteFile(path, c.content));
        CPCSplitRawBlock block;
        // A piece size of 5000 holds every case in one piece, so each call returns 0.
        EXPECT_EQ(block.CreateSplit(path, 5000, c.noCompression), 0);
        const Piece piece = ReadPiece(block, nameLength);
        EXPECT_EQ(piece.units, c.units) << c.content.size();
        if (c.units == 0)
            EXPECT_EQ(piece.payload.mid(nameLength + 20), Le32(uint32_t(c.content.size())) + c.content);
        else
            EXPECT_LT(piece.payload.size(), c.content.size());

        // Back on the instrument as it was.
        ASSERT_TRUE(QFile::remove(path));
        // Restoring gives the original bytes whether or not the piece was compressed.
        EXPECT_TRUE(CPCSplitRawBlock::RestoreSplitFileFromBlock(&block));
        EXPECT_EQ(Content(path), c.content);
    }
}

TEST_F(PcBlocks, SplitFileRestoresPieceByPieceOverAnOlderFile)
{
    const QString path = dataDir + "/split.bin";
    QByteArray content;
    for (int i = 0; i < 2500; ++i)
        content.append(char(i % 7 == 0 ? i : 'k'));
    ASSERT_TRUE(k4test::WriteFile(path, content));
    QList<QByteArray> pieces;
    QList<int> rests;
    // Pieces are made until the split state goes idle; the bytes left after each piece are 1500,
    // 500 and 0.
    for (;;) {
        CPCSplitRawBlock block;
        const int rest = block.CreateSplit(path, 1000, false);
        ASSERT_GE(rest, 0);
        pieces.append(Bytes(block));
        rests.append(rest);
        if (!CPCSplitRawBlock::s_bFileSplit)
            break;
    }
    EXPECT_EQ(rests, (QList<int> { 1500, 500, 0 }));

    // An older, longer file of that name stays whole until the last piece
    // replaces it; it is not appended to.
    const QByteArray older(5000, 'o');
    ASSERT_TRUE(k4test::WriteFile(path, older));
    int written = 0;
    for (int i = 0; i < pieces.size(); ++i) {
        CPCByteBuffer payload;
        Fill(payload, pieces[i]);
        ASSERT_TRUE(CPCSplitRawBlock::RestoreSplitFileFromBlock(&payload)) << i;
        // Running total of restored bytes: 1000, 2000, then 2500 after the last 500-byte piece.
        written += i < 2 ? 1000 : 500;
        EXPECT_EQ(CPCSplitRawBlock::s_bFileSplit, i < 2) << i;
        // Between pieces the begin index is the number of bytes received so far; after the last
        // piece it is 0.
        EXPECT_EQ(CPCSplitRawBlock::s_iSplitBeginIndex, i < 2 ? written : 0) << i;
        EXPECT_TRUE(Content(path) == (i < 2 ? older : content)) << i;
    }
    // Hidden files are listed too, so no part file may be left beside the finished file.
    EXPECT_EQ(QDir(dataDir).entryList({ "split.bin*" }, QDir::Files | QDir::Hidden), QStringList({ "split.bin" }));
}

TEST_F(PcBlocks, FailedPiecesLeaveFileAndStateAlone)
{
    const QString path = dataDir + "/halfway.bin";
    const QByteArray name = path.toUtf8();
    ASSERT_TRUE(k4test::WriteFile(path, "older"));
    CPCByteBuffer first;
    // A first piece with 10 bytes still to come leaves the upload open with 10 bytes received.
    Fill(first, SplitPayload(name, 0, 10, "0123456789"));
    ASSERT_TRUE(CPCSplitRawBlock::RestoreSplitFileFromBlock(&first));
    ASSERT_TRUE(CPCSplitRawBlock::s_bFileSplit);
    ASSERT_EQ(CPCSplitRawBlock::s_iSplitBeginIndex, 10);

    // qCompress puts a four-byte size in front of the zlib data; mid(4) drops it, so pieces carry
    // the bare stream.
    const QByteArray packed = qCompress(QByteArray(10, 'z')).mid(4);
    const QString directory = dataDir + "/adirectory";
    ASSERT_TRUE(QDir().mkpath(directory));
    // Units of 1 allow at most 1000 inflated bytes, so 1001 bytes of 'z' overflow. The directory
    // case names a target that cannot be written, and the /etc path lies outside dataDir.
    const struct {
        const char* what;
        QByteArray payload;
    } cases[] = {
        { "data that do not inflate", SplitPayload(name, 1, 0, "not zlib at all") },
        { "inflates beyond the announced room", SplitPayload(name, 1, 0, qCompress(QByteArray(1001, 'z')).mid(4)) },
        { "negative units", SplitPayload(name, -1, 0, packed) },
        { "data past the end", SplitPayload(name, 0, 0, "abc").chopped(1) },
        { "length fields cut off", Text(name) + OldTime() + QByteArray(6, '\0') + Le16(0) + "\x01" },
        { "empty name", SplitPayload("", 0, 0, "abc") },
        { "cannot be written", SplitPayload(directory.toUtf8(), 0, 0, "abc") },
        { "outside the data directory", SplitPayload("/etc/k4-piece", 0, 0, "abc") },
    };
    // Each refused piece leaves the open upload as it was: still split, index 10, part file
    // holding the first ten bytes, target still "older".
    for (const auto& c : cases) {
        CPCByteBuffer payload;
        Fill(payload, c.payload);
        EXPECT_FALSE(CPCSplitRawBlock::RestoreSplitFileFromBlock(&payload)) << c.what;
        EXPECT_TRUE(CPCSplitRawBlock::s_bFileSplit) << c.what;
        EXPECT_EQ(CPCSplitRawBlock::s_iSplitBeginIndex, 10) << c.what;
        EXPECT_EQ(Content(CPCSplitRawBlock::s_strPartialFileName), QByteArray("0123456789")) << c.what;
        EXPECT_EQ(Content(path), QByteArray("older")) << c.what;
    }
    EXPECT_FALSE(QFileInfo::exists("/etc/k4-piece"));

    // A good compressed piece ends the file.
    CPCByteBuffer last;
    // Units 1 and rest 0: the ten 'z' bytes inflate and are appended, and the upload ends.
    Fill(last, SplitPayload(name, 1, 0, packed));
    EXPECT_TRUE(CPCSplitRawBlock::RestoreSplitFileFromBlock(&last));
    EXPECT_EQ(Content(path), QByteArray("0123456789") + QByteArray(10, 'z'));
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);

    // A first piece that does not inflate keeps the older file.
    CPCByteBuffer broken;
    // A new single piece that fails to inflate leaves the file from the finished upload untouched.
    Fill(broken, SplitPayload(name, 1, 0, "garbage"));
    EXPECT_FALSE(CPCSplitRawBlock::RestoreSplitFileFromBlock(&broken));
    EXPECT_EQ(Content(path), QByteArray("0123456789") + QByteArray(10, 'z'));
}

// The temporary file is checked to be the one the first piece made, not
// only its size: another file put in its place between pieces, of the same
// size, is not the beginning of the file. The upload is given up, the
// document stays, and the file put there is neither written to nor removed.
TEST_F(PcBlocks, TemporaryFileReplacedBetweenPiecesEndsTheUpload)
{
    const QString path = dataDir + "/swapped.7sd";
    const QByteArray name = path.toUtf8();
    ASSERT_TRUE(k4test::WriteFile(path, "the document"));
    CPCByteBuffer first;
    Fill(first, SplitPayload(name, 0, 10, "0123456789"));
    ASSERT_TRUE(CPCSplitRawBlock::RestoreSplitFileFromBlock(&first));
    const QString part = CPCSplitRawBlock::s_strPartialFileName;
    ASSERT_EQ(Content(part), QByteArray("0123456789"));
    const QString other = dataDir + "/other.bin";
    ASSERT_TRUE(k4test::WriteFile(other, "abcdefghij"));
    // rename puts a different ten-byte file in the place of the part file, so its size matches
    // what the first piece wrote.
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(part).constData()), 0);

    CPCByteBuffer last;
    Fill(last, SplitPayload(name, 0, 0, "KLMNOPQRST"));
    EXPECT_FALSE(CPCSplitRawBlock::RestoreSplitFileFromBlock(&last));
    // The upload is given up, so the split state is idle again.
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);
    EXPECT_EQ(Content(path), QByteArray("the document"));
    EXPECT_EQ(Content(part), QByteArray("abcdefghij"));
    // Sent again, the last piece is refused as for any upload given up.
    EXPECT_FALSE(CPCSplitRawBlock::RestoreSplitFileFromBlock(&last));
    // The document still holds its old bytes after the repeated piece.
    EXPECT_EQ(Content(path), QByteArray("the document"));
}

TEST_F(PcBlocks, PieceThatDoesNotFitIsCutBack)
{
    const QString path = dataDir + "/full.bin";
    const QByteArray name = path.toUtf8();
    ASSERT_TRUE(k4test::WriteFile(path, "older"));
    CPCByteBuffer first;
    Fill(first, SplitPayload(name, 0, 10, "0123456789"));
    ASSERT_TRUE(CPCSplitRawBlock::RestoreSplitFileFromBlock(&first));
    // In a child: a file-size limit lets only part of the next piece in.
    const int code = k4test::RunInChild([&] {
        // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending
        // the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // A 15-byte file-size limit: the part file holds 10 bytes, so only 5 of the next 10 fit.
        // Setting the limit in a child keeps it out of the test process.
        const rlimit limit { 15, 15 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CPCByteBuffer next;
        Fill(next, SplitPayload(name, 0, 0, "abcdefghij"));
        const bool applied = CPCSplitRawBlock::RestoreSplitFileFromBlock(&next);
        // The failed piece must leave the part file cut back to its 10 bytes and the rest of the
        // state and target unchanged.
        const bool unchanged = CPCSplitRawBlock::s_bFileSplit && CPCSplitRawBlock::s_iSplitBeginIndex == 10
            && k4test::ReadFile(CPCSplitRawBlock::s_strPartialFileName) == "0123456789"
            && k4test::ReadFile(path) == "older";
        // A first piece over the older file keeps the older file.
        CPCSplitRawBlock::AbandonReceivedFile();
        Fill(next, SplitPayload(name, 0, 0, "a first piece longer than the limit"));
        const bool replaced = CPCSplitRawBlock::RestoreSplitFileFromBlock(&next);
        // Only the older file may remain in dataDir; no part file is left behind.
        const bool kept = k4test::ReadFile(path) == "older" && QDir(dataDir).entryList(QDir::Files).size() == 1;
        return !applied && unchanged && !replaced && kept ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(PcBlocks, ReceivedFilesKeepThePermissionsOfTheFilesTheyReplace)
{
    enum class Kind { OnePiece, TwoPieces, Raw };
    // Permission bits of a file, or −1 when stat fails.
    const auto modeOf = [](const QByteArray& path) {
        struct stat info {};
        return ::stat(path.constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    int n = 0;
    // Every way of receiving a file (one piece, two pieces, raw) is tried over a writable and a
    // read-only file. n gives each case its own file.
    for (const Kind kind : { Kind::OnePiece, Kind::TwoPieces, Kind::Raw }) {
        for (const int mode : { 0640, 0444 }) {
            const QString path = dataDir + QStringLiteral("/kept%1.bin").arg(n++);
            const QByteArray name = path.toUtf8();
            ASSERT_TRUE(k4test::WriteFile(path, "old"));
            ASSERT_EQ(::chmod(name.constData(), mode_t(mode)), 0);
            QList<QByteArray> payloads;
            if (kind == Kind::OnePiece)
                payloads << SplitPayload(name, 0, 0, "new");
            else if (kind == Kind::TwoPieces)
                payloads << SplitPayload(name, 0, 1, "ne") << SplitPayload(name, 0, 0, "w");
            else
                payloads << RawPayload(name, "new");
            for (const QByteArray& bytes : payloads) {
                CPCByteBuffer payload;
                Fill(payload, bytes);
                EXPECT_TRUE(kind == Kind::Raw ? CPCRawBlock::RestoreFileFromBlock(&payload)
                                              : CPCSplitRawBlock::RestoreSplitFileFromBlock(&payload))
                    << int(kind);
            }
            EXPECT_EQ(Content(path), QByteArray("new")) << int(kind);
            // The replaced file keeps the mode of the file it replaced, including 0444.
            EXPECT_EQ(modeOf(name), mode) << int(kind);
        }
    }
}

TEST_F(PcBlocks, PiecesCollectInFilesOfTheOnePatternThatIsSweptAndHidden)
{
    // The random part is always eight digits, also when it is small.
    const QByteArray name = (dataDir + "/pattern.bin").toUtf8();
    // 64 first pieces, each abandoned, so that several random parts are drawn and checked against
    // the fixed name length.
    for (int i = 0; i < 64; ++i) {
        CPCByteBuffer first;
        Fill(first, SplitPayload(name, 0, 5, "piece"));
        ASSERT_TRUE(CPCSplitRawBlock::RestoreSplitFileFromBlock(&first));
        const QString part = QFileInfo(CPCSplitRawBlock::s_strPartialFileName).fileName();
        EXPECT_TRUE(CPCSplitRawBlock::IsPartFileName(part)) << qPrintable(part);
        // Part names are the file name, a dot, eight digits and ".part", so their length is always
        // that of the example.
        EXPECT_EQ(part.size(), QStringLiteral("pattern.bin.01234567.part").size()) << qPrintable(part);
        CPCSplitRawBlock::AbandonReceivedFile();
    }
    // Abandoning removes each part file, and no last piece was sent, so nothing matching the name
    // is left, hidden files included.
    EXPECT_EQ(QDir(dataDir).entryList({ "pattern.bin*" }, QDir::AllEntries | QDir::Hidden), QStringList());
}

TEST_F(PcBlocks, StreamsBecomeOnePieceBlocks)
{
    const QString path = dataDir + "/section.ini";
    ASSERT_TRUE(k4test::WriteFile(path, "x"));
    CPCSplitRawBlock split;
    // The text stands in for the file's data, and the third argument gives the name written into
    // the block.
    split.CreateFromStream(QString::fromUtf8("K=\xC3\xA4"), QFileInfo(path), "/configuration/S.ini");
    const QByteArray text("K=\xC3\xA4");
    // The last 10 + n bytes are units 0, rest 0, the 32-bit length and the UTF-8 text: 2 + 4 + 4 =
    // 10.
    EXPECT_EQ(Bytes(split).right(10 + text.size()),
        Le16(0) + Le32(0) + Le32(uint32_t(text.size())) + text);
    EXPECT_TRUE(Bytes(split).startsWith(Text("/configuration/S.ini")));

    CPCRawBlock raw;
    QString content = "abc";
    QFileInfo info(path);
    QString name = "/virtual.txt";
    raw.CreateFromStream(content, info, name);
    // Raw stream blocks end with the 32-bit length 3 and the text.
    EXPECT_EQ(Bytes(raw).right(7), Le32(3) + "abc");
    QFileInfo folder(dataDir);
    // With a directory as the file info, the block just filled is cleared to length 0.
    raw.CreateFromStream(content, folder, name);
    EXPECT_EQ(raw.GetLength(), 0u);
}

} // namespace
