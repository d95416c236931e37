// The block transfer end to end: the PC side of the tests lists, fetches and
// sends files over the pseudo-terminal through a running link.

#include "basemodel/CBKorvathenZorIrir.h"
#include "common/CJXSingleton.h"
#include "hardware/CJXFrameBuffer.h"
#include "hardware/CJXSystemClock.h"
#include "pclink/CPCCommunicationManager.h"
#include "pclink/CPCLinkTiming.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCNewPcCommunicationSplitServer.h"
#include "pclink/CPCSplitRawBlock.h"
#include "pclink/tests/PcConfigurationSupport.h"
#include "pclink/tests/PcUserFilesSupport.h"
#include "tests/sim/pcclient/PcClient.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QStringList>
#include <QVector>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>

using k4test::PcClient;

namespace {

QByteArray PcLinkTransferRandom(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

class PcLinkTransferFrameBuffer : public CJXFrameBuffer {
public:
    PcLinkTransferFrameBuffer()
        : pixels(32 * 24)
    {
        QRandomGenerator random(119);
        for (quint16& pixel : pixels)
            pixel = quint16(random.generate());
    }
    bool Hold() override { return true; }
    void Release() override { }
    quint16* Memory() override { return pixels.data(); }
    qint64 MemorySize() override { return qint64(pixels.size()) * 2; }
    int DisplayHeight() override { return 24; }
    int DisplayWidth() override { return 32; }
    int Depth() override { return 16; }

    QVector<quint16> pixels;
};

// An interval clock the test moves; the link's thread reads it.
class PcLinkTransferClock : public CJXSystemClock {
public:
    qint64 MonotonicMs() override { return now; }
    std::atomic<qint64> now { 1000000 };
};

} // namespace

class PcBlockLinkTest : public PcUserFilesTest {
protected:
    void SetUp() override
    {
        PcUserFilesTest::SetUp();
        CPCLinkTiming::s_iStartDelayMs = 0;
        CPCLinkTiming::s_iOpenRetryMs = 20;
        CPCLinkTiming::s_iDriverSleepMs = 0;
        CPCLinkTiming::s_iSecondMs = 50;
        CPCLinkTiming::s_iWriteStallMs = 500;
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
        ASSERT_TRUE(PcClient::SetConnectionState(1));
        pcconfig::PrinterService::UseNoPrintingSystem(k4test::SysPath("/run/cups/cups.sock"));
        CJXFrameBuffer::SetInstance(&frameBuffer);
        CJXSystemClock::SetInstance(&clock);
        ResetServers();
        ASSERT_TRUE(pc.Open());
        ASSERT_NO_FATAL_FAILURE(StartLink());
    }
    void TearDown() override
    {
        CJXSingleton<CPCCommunicationManager>::DestroyInstance();
        pc.Close();
        CJXFrameBuffer::SetInstance(nullptr);
        CJXSystemClock::SetInstance(nullptr);
        ResetServers();
        pcconfig::PrinterService::Drop();
        CPCLinkTiming::Restore();
        PcUserFilesTest::TearDown();
    }
    static void ResetServers()
    {
        CPCNewPcCommunicationServer::DestroyInstance();
        CPCNewPcCommunicationSplitServer::DestroyInstance();
        CPCNewPcCommunicationSplitServer::ResetTransferState();
    }
    // The link of a program that starts, once it answers.
    void StartLink()
    {
        CJXSingleton<CPCCommunicationManager>::GetInstance();
        // The link may still be opening its port, which drops what came before.
        QElapsedTimer timer;
        timer.start();
        PcClient::Answer answer;
        bool up = false;
        while (!up && timer.elapsed() < k4test::ScaledLimitMs(5000))
            up = pc.Request(0x1234, QByteArray(), answer, 200);
        ASSERT_TRUE(up);
    }
    // The program ends; the next one remembers nothing of its transfers.
    static void EndProgram()
    {
        CJXSingleton<CPCCommunicationManager>::DestroyInstance();
        ResetServers();
    }
    // The program is killed while no upload is under way: beside name the
    // storage stays as it is, whatever the program's own end would leave
    // there (the link's state is not touched while its thread runs).
    static void KillProgram(const QString& name)
    {
        QMap<QString, QByteArray> left;
        for (const QString& path : PartialFiles(name))
            left.insert(path, Read(path));
        EndProgram();
        for (const QString& path : PartialFiles(name)) {
            if (!left.contains(path))
                QFile::remove(path);
        }
        for (auto it = left.cbegin(); it != left.cend(); ++it)
            EXPECT_TRUE(k4test::WriteFile(it.key(), it.value()));
    }
    // Beside the file only the empty mark of its given-up upload.
    static bool OnlyAMarkBeside(const QString& name)
    {
        const QStringList left = PartialFiles(name);
        return left.size() == 1 && CPCSplitRawBlock::IsPartFileName(QFileInfo(left.first()).fileName())
            && QFileInfo(left.first()).size() == 0;
    }
    QString DevicePath(const QString& relative) const { return QStringLiteral("/data/kantro/db2/") + relative; }

    // The first pieces of content as a PC sends them, and then nothing more.
    void SendFirstPieces(const QString& name, const QByteArray& content, int pieces, int pieceSize)
    {
        for (int i = 0; i < pieces; ++i) {
            const QByteArray piece = content.mid(i * pieceSize, pieceSize);
            const uint32_t rest = uint32_t(content.size() - (i + 1) * pieceSize);
            PcClient::Answer answer;
            ASSERT_TRUE(pc.Request(i == 0 ? 0x1830 : 0x1801,
                PcClient::SuperBlock({ PcClient::Block { 0x71, PcClient::SplitPiece(name, 0, rest, piece) } }), answer))
                << qPrintable(pc.Error());
            ASSERT_EQ(answer.code, 0x1801u) << i;
        }
        // The pieces so far wait beside the file they are to replace.
        const QStringList partial = PartialFiles(name);
        ASSERT_EQ(partial.size(), 1);
        ASSERT_EQ(QFileInfo(partial.first()).size(), qint64(pieces) * pieceSize);
    }
    // What an upload to name left in its folder beside the file itself.
    static QStringList PartialFiles(const QString& name)
    {
        const QFileInfo info(name);
        QStringList paths;
        for (const QString& entry : QDir(info.path()).entryList(
                 { info.fileName() + QStringLiteral("*") }, QDir::AllEntries | QDir::Hidden | QDir::System)) {
            if (entry != info.fileName())
                paths << info.path() + QLatin1Char('/') + entry;
        }
        return paths;
    }

    PcLinkTransferFrameBuffer frameBuffer;
    PcLinkTransferClock clock;
    PcClient pc;
};

TEST_F(PcBlockLinkTest, EmptyListTravelsAsOneEmptyListBlock)
{
    ASSERT_TRUE(QDir().mkpath(dataDir + "/empty"));
    for (uint16_t code : { 0x1610, 0x1810 }) {
        PcClient::Answer answer;
        ASSERT_TRUE(pc.Request(code, PcClient::Directory(DevicePath("empty")), answer)) << qPrintable(pc.Error());
        EXPECT_EQ(answer.code, code == 0x1610 ? 0x1600u : 0x1800u);
        EXPECT_EQ(answer.data, QByteArray("\x01\x00\x73\x02\x00\x00\x00\x00\x00", 9));
    }
}

TEST_F(PcBlockLinkTest, BlockServerGetOfTheRootSendsSectionsThenUserFilesThenFiles)
{
    const QString document = PutDocument("userfiles/a.6sd");
    const QString plain = Put("projects/p.bin", PcLinkTransferRandom(3000, 1));
    QList<PcClient::File> files;
    QList<PcClient::Answer> answers;
    ASSERT_TRUE(pc.Get("/", files, false, 30000, &answers)) << qPrintable(pc.Error());
    ASSERT_GE(files.size(), 6 + 1 + 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(files[i].name.startsWith("/configuration/")) << qPrintable(files[i].name);
    EXPECT_EQ(files[6].name, "/companion/a.6sd");
    QMap<QString, QByteArray> rest;
    for (int i = 7; i < files.size(); ++i)
        rest.insert(files[i].name, files[i].content);
    EXPECT_EQ(rest.value(document), Read(document));
    EXPECT_EQ(rest.value(plain), Read(plain));
    EXPECT_EQ(answers.last().code, 0x1600u);

    // Both lists name the document at the top of the user files alike.
    for (bool split : { false, true }) {
        QStringList paths;
        ASSERT_TRUE(pc.List("/", paths, split)) << qPrintable(pc.Error());
        EXPECT_TRUE(paths.contains("/companion/a.6sd")) << split;
        EXPECT_FALSE(paths.contains("/companion//a.6sd")) << split;
        EXPECT_TRUE(paths.contains(plain)) << split;
    }
}

TEST_F(PcBlockLinkTest, SplitGetOfTheRootRebuildsAMegabyteByteForByte)
{
    const QByteArray big = PcLinkTransferRandom(1 << 20, 2);
    const QString bigPath = Put("projects/big.bin", big);
    const QString document = PutDocument("userfiles/b.6sd");
    QList<PcClient::File> files;
    QList<PcClient::Answer> answers;
    ASSERT_TRUE(pc.Get("/", files, true, 30000, &answers)) << qPrintable(pc.Error());
    ASSERT_GE(files.size(), 1 + 1 + 6 + 2);
    // The sources in their order: the screen, the sections, then the
    // companion texts ahead of the file content.
    EXPECT_EQ(files[0].name, "/device/fb0");
    for (int i = 1; i < 7; ++i)
        EXPECT_TRUE(files[i].name.startsWith("/configuration/")) << qPrintable(files[i].name);
    EXPECT_EQ(files[7].name, "/companion/b.6sd");
    QMap<QString, QByteArray> rest;
    for (int i = 8; i < files.size(); ++i)
        rest.insert(files[i].name, files[i].content);
    EXPECT_EQ(rest.value(bigPath), big);
    EXPECT_EQ(rest.value(document), Read(document));
    EXPECT_GT(answers.size(), 100);
    for (const PcClient::Answer& answer : answers)
        EXPECT_LE(answer.data.size(), 10000 + SplitPieceHeaderAllowance());

    // A continue after the end, and the repeat of it.
    PcClient::Answer after;
    ASSERT_TRUE(pc.Request(0x1801, QByteArray(), after));
    EXPECT_EQ(after.code, 0x1800u);
    EXPECT_EQ(after.data, QByteArray(2, '\0'));
    PcClient::Answer repeat;
    ASSERT_TRUE(pc.Request(0x1802, QByteArray(), repeat));
    EXPECT_EQ(repeat.raw, after.raw);
}

TEST_F(PcBlockLinkTest, RepeatDoesNotMoveTheTransfer)
{
    Put("r/file.bin", PcLinkTransferRandom(40000, 3));
    PcClient::Answer first;
    ASSERT_TRUE(pc.Request(0x1820, PcClient::Directory(DevicePath("r")), first));
    ASSERT_EQ(first.code, 0x1801u);
    PcClient::Answer repeat;
    ASSERT_TRUE(pc.Request(0x1802, QByteArray(), repeat));
    EXPECT_EQ(repeat.raw, first.raw);
    PcClient::Answer next;
    ASSERT_TRUE(pc.Request(0x1801, QByteArray(), next));
    EXPECT_NE(next.data, first.data);
    // The second piece follows the first: its remaining count is smaller.
    QList<PcClient::Block> a;
    QList<PcClient::Block> b;
    ASSERT_TRUE(PcClient::ParseSuperBlock(first.data, a));
    ASSERT_TRUE(PcClient::ParseSuperBlock(next.data, b));
    QString name;
    int units = 0;
    uint32_t restA = 0;
    uint32_t restB = 0;
    QByteArray data;
    ASSERT_TRUE(PcClient::ParseSplitPiece(a.last().payload, name, units, restA, data));
    ASSERT_TRUE(PcClient::ParseSplitPiece(b.first().payload, name, units, restB, data));
    EXPECT_LT(restB, restA);
}

TEST_F(PcBlockLinkTest, SplitPutStoresAMegabyteCompressedAndNot)
{
    const QByteArray big = PcLinkTransferRandom(1 << 20, 4);
    for (bool compress : { false, true }) {
        const QString name = dataDir + (compress ? "/put-z.bin" : "/put.bin");
        QList<uint32_t> codes;
        ASSERT_TRUE(pc.Put(name, big, 8000, compress, &codes, 10000)) << qPrintable(pc.Error());
        ASSERT_GT(codes.size(), 2);
        for (int i = 0; i + 1 < codes.size(); ++i)
            ASSERT_EQ(codes[i], 0x1801u) << i;
        EXPECT_EQ(codes.last(), 0x1800u);
        EXPECT_EQ(Read(name), big) << compress;
    }
    // Outside the data directory: refused, nothing written.
    QList<uint32_t> codes;
    ASSERT_TRUE(pc.Put(outsideDir + "/x", "outside", 8000, false, &codes));
    EXPECT_EQ(codes, QList<uint32_t>({ 2u }));
    EXPECT_FALSE(QFile::exists(outsideDir + "/x"));
    // The link still answers.
    QStringList paths;
    EXPECT_TRUE(pc.List(DevicePath(""), paths, true));
    EXPECT_TRUE(paths.contains(dataDir + "/put.bin"));
}

TEST_F(PcBlockLinkTest, APutBrokenOffAndSentAgainStoresTheFileWhole)
{
    const QByteArray content = PcLinkTransferRandom(40000, 5);
    const QString name = dataDir + "/userfiles/datafiles/again.7sd";
    SendFirstPieces(name, content, 2, 8000);
    // The PC went and sends the document again from its start.
    QList<uint32_t> codes;
    ASSERT_TRUE(pc.Put(name, content, 8000, true, &codes)) << qPrintable(pc.Error());
    EXPECT_EQ(codes.last(), 0x1800u);
    const QByteArray stored = Read(name);
    EXPECT_EQ(stored.size(), content.size());
    EXPECT_TRUE(stored == content);

    // Broken off again, and another document sent: it is stored, the one
    // stored before stays as it was and the broken pieces are not left
    // behind in the folder.
    const QByteArray newer = PcLinkTransferRandom(40000, 7);
    SendFirstPieces(name, newer, 3, 8000);
    const QString other = dataDir + "/userfiles/datafiles/other.7sd";
    codes.clear();
    ASSERT_TRUE(pc.Put(other, content.left(20000), 8000, false, &codes)) << qPrintable(pc.Error());
    EXPECT_EQ(codes, QList<uint32_t>({ 0x1801u, 0x1801u, 0x1800u }));
    EXPECT_EQ(Read(other), content.left(20000));
    EXPECT_TRUE(Read(name) == content);
    EXPECT_EQ(PartialFiles(name), QStringList());
    EXPECT_EQ(PartialFiles(other), QStringList());
}

// However an upload in pieces ends before its last piece, a document of
// that name stays byte for byte as it was, and its pieces go.
TEST_F(PcBlockLinkTest, AnUploadBrokenOffKeepsTheDocumentItWasToReplace)
{
    const QString name = PutDocument("userfiles/datafiles/kept.7sd");
    const QByteArray old = Read(name);
    ASSERT_FALSE(old.isEmpty());
    const QByteArray content = PcLinkTransferRandom(30000, 6);
    SendFirstPieces(name, content, 1, 8000);
    EXPECT_TRUE(Read(name) == old);
    // The PC says nothing more: within the time-out the pieces stay (the
    // link's idle passes come every 15 of its shortened seconds); after it
    // only their file's empty mark does.
    clock.now += CPCSplitRawBlock::SPLIT_RECEIVE_TIMEOUT_MS - 1;
    EXPECT_FALSE(k4test::WaitFor([&] { return OnlyAMarkBeside(name); }, 1500));
    clock.now += 2;
    EXPECT_TRUE(k4test::WaitFor([&] { return OnlyAMarkBeside(name); }, k4test::ScaledLimitMs(10000)));
    EXPECT_TRUE(Read(name) == old);

    // A get in between takes over the split state: the pieces go then, not
    // never.
    SendFirstPieces(name, content, 2, 8000);
    QList<PcClient::File> files;
    ASSERT_TRUE(pc.Get("/configuration", files, true)) << qPrintable(pc.Error());
    EXPECT_EQ(files.size(), 6);
    EXPECT_EQ(PartialFiles(name), QStringList());
    EXPECT_TRUE(Read(name) == old);

    // The whole upload replaces the document, and nothing else is left.
    QList<uint32_t> codes;
    ASSERT_TRUE(pc.Put(name, content, 8000, true, &codes)) << qPrintable(pc.Error());
    EXPECT_EQ(codes.last(), 0x1800u);
    EXPECT_TRUE(Read(name) == content);
    EXPECT_EQ(PartialFiles(name), QStringList());

    // Pieces being received when the link stops go with the link (the split
    // state is read once the link's thread has ended); an empty mark of the
    // upload is left for the next start.
    SendFirstPieces(name, PcLinkTransferRandom(5000, 8), 1, 1000);
    CJXSingleton<CPCCommunicationManager>::DestroyInstance();
    const QStringList mark = PartialFiles(name);
    ASSERT_EQ(mark.size(), 1);
    EXPECT_TRUE(CPCSplitRawBlock::IsPartFileName(QFileInfo(mark.first()).fileName()));
    EXPECT_EQ(QFileInfo(mark.first()).size(), 0);
    EXPECT_TRUE(Read(name) == content);
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);
}

// Once the program has given an upload up, what the PC still sends of it is
// refused and written nowhere, however the upload ended: the document stays
// byte for byte, and of the pieces only the upload's empty mark is left. Only
// a new start (here a whole upload from its first piece) replaces it, and
// the mark goes.
TEST_F(PcBlockLinkTest, PiecesOfAnUploadTheProgramGaveUpAreRefusedUntilThePcStartsOver)
{
    const QString name = PutDocument("userfiles/datafiles/Keep.7sd");
    const QString other = dataDir + "/userfiles/datafiles/Other.7sd";
    // 8,200 bytes: three pieces of 2,730 and a last one of 10.
    const int size = 2730;
    enum class Ending { TimeOut, ResentMiddle, DoesNotAddUp };
    const struct {
        Ending ending;
        const char* what;
    } cases[] = {
        { Ending::TimeOut, "time-out" },
        { Ending::ResentMiddle, "middle piece sent again" },
        { Ending::DoesNotAddUp, "piece that does not add up" },
    };
    quint32 seed = 20;
    for (const auto& c : cases) {
        const QByteArray before = Read(name);
        ASSERT_FALSE(before.isEmpty());
        const QByteArray content = PcLinkTransferRandom(8200, ++seed);
        const auto piece = [&](int i, uint32_t rest) {
            return PcClient::SuperBlock(
                { PcClient::Block { 0x71, PcClient::SplitPiece(name, 0, rest, content.mid(i * size, size)) } });
        };
        const auto send = [&](uint16_t code, const QByteArray& body) {
            PcClient::Answer answer;
            EXPECT_TRUE(pc.Request(code, body, answer)) << qPrintable(pc.Error());
            return answer.code;
        };
        SendFirstPieces(name, content, 2, size);
        switch (c.ending) {
        case Ending::TimeOut:
            // The PC waits past the time-out: the link gives the upload up
            // while it is idle.
            clock.now += CPCSplitRawBlock::SPLIT_RECEIVE_TIMEOUT_MS + 6000;
            ASSERT_TRUE(k4test::WaitFor([&] { return OnlyAMarkBeside(name); }, k4test::ScaledLimitMs(10000)))
                << c.what;
            break;
        case Ending::ResentMiddle:
            EXPECT_EQ(send(0x1801, piece(1, 2740)), 2u) << c.what;
            break;
        case Ending::DoesNotAddUp:
            EXPECT_EQ(send(0x1801, piece(2, 11)), 2u) << c.what;
            break;
        }
        // The rest of the upload as the PC goes on with it.
        EXPECT_EQ(send(0x1801, piece(2, 10)), 2u) << c.what;
        // A whole file of another name in one piece is taken meanwhile.
        QList<uint32_t> codes;
        ASSERT_TRUE(pc.Put(other, c.what, 8000, false, &codes)) << qPrintable(pc.Error());
        EXPECT_EQ(codes, QList<uint32_t>({ 0x1800u })) << c.what;
        EXPECT_EQ(Read(other), QByteArray(c.what));
        EXPECT_EQ(send(0x1800, piece(3, 0)), 2u) << c.what;
        EXPECT_TRUE(Read(name) == before) << c.what;
        EXPECT_TRUE(OnlyAMarkBeside(name)) << c.what;

        // The PC starts over: the whole upload replaces the document.
        codes.clear();
        ASSERT_TRUE(pc.Put(name, content, size, false, &codes)) << qPrintable(pc.Error());
        EXPECT_EQ(codes, QList<uint32_t>({ 0x1801u, 0x1801u, 0x1801u, 0x1800u })) << c.what;
        EXPECT_TRUE(Read(name) == content) << c.what;
        EXPECT_EQ(PartialFiles(name), QStringList()) << c.what;
    }
}

// An upload the program's end cut off (killed, its pieces left behind; its
// link stopped at switch-off; or given up after a time-out, and then the
// program ended) is given up by the next start as after a time-out, though
// that start remembers nothing else of the run before: what the PC still
// sends of it is refused and written nowhere, the document stays byte for
// byte, and of the pieces only an empty mark is left. So it stays through
// further ends before the PC's next piece, clean or not (a kill right after
// the start's sweep, a kill after a time-out), each start with none of the
// memory of the one before. A document the PC begins with a continue, as the
// first telegram after a start may, is still taken; once the PC starts over,
// the cut one is too, and the mark goes.
TEST_F(PcBlockLinkTest, AnUploadCutByTheProgramsEndIsRefusedAfterTheNextStart)
{
    const QString name = PutDocument("userfiles/datafiles/Cut.7sd");
    const QString other = dataDir + "/userfiles/datafiles/New.7sd";
    // 8,200 bytes: three pieces of 2,730 and a last one of 10.
    const int size = 2730;
    enum class Ending {
        Killed,
        LinkStopped,
        TimedOutThenEnded,
        KilledTwice,
        TimedOutThenKilled,
        StoppedThenKilled
    };
    const struct {
        Ending ending;
        const char* what;
    } cases[] = {
        { Ending::KilledTwice, "killed, then killed again right after the start's sweep" },
        { Ending::StoppedThenKilled, "link stopped, then killed after the next start's sweep" },
        { Ending::Killed, "killed" },
        { Ending::LinkStopped, "link stopped" },
        { Ending::TimedOutThenKilled, "timed out, then killed" },
        { Ending::TimedOutThenEnded, "timed out, then ended" },
    };
    quint32 seed = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray before = Read(name);
        ASSERT_FALSE(before.isEmpty());
        const QByteArray content = PcLinkTransferRandom(8200, ++seed);
        const auto pieceOf = [](const QString& file, const QByteArray& data, uint32_t rest) {
            return PcClient::SuperBlock({ PcClient::Block { 0x71, PcClient::SplitPiece(file, 0, rest, data) } });
        };
        const auto send = [&](uint16_t code, const QByteArray& body) {
            PcClient::Answer answer;
            EXPECT_TRUE(pc.Request(code, body, answer)) << qPrintable(pc.Error());
            return answer.code;
        };
        // What the writer had collected when the program was killed.
        const auto killedWhileReceiving = [&] {
            KillProgram(name);
            Put("userfiles/datafiles/Cut.7sd.0badc0de.part", content.left(2 * size));
        };
        const auto timedOut = [&] {
            SendFirstPieces(name, content, 2, size);
            clock.now += CPCSplitRawBlock::SPLIT_RECEIVE_TIMEOUT_MS + 6000;
            ASSERT_TRUE(k4test::WaitFor([&] { return OnlyAMarkBeside(name); }, k4test::ScaledLimitMs(10000)));
        };
        switch (c.ending) {
        case Ending::Killed:
        case Ending::KilledTwice:
            killedWhileReceiving();
            break;
        case Ending::LinkStopped:
        case Ending::StoppedThenKilled:
            SendFirstPieces(name, content, 2, size);
            EndProgram();
            break;
        case Ending::TimedOutThenEnded:
            ASSERT_NO_FATAL_FAILURE(timedOut());
            EndProgram();
            break;
        case Ending::TimedOutThenKilled:
            ASSERT_NO_FATAL_FAILURE(timedOut());
            KillProgram(name);
            break;
        }
        ASSERT_EQ(PartialFiles(name).size(), 1);
        if (c.ending == Ending::KilledTwice || c.ending == Ending::StoppedThenKilled) {
            // The start's sweep has done its work; the PC has sent nothing.
            ASSERT_NO_FATAL_FAILURE(StartLink());
            KillProgram(name);
        }
        ASSERT_NO_FATAL_FAILURE(StartLink());
        EXPECT_TRUE(OnlyAMarkBeside(name));

        // Another document, begun with a continue.
        const QByteArray fresh = PcLinkTransferRandom(3000, seed + 100);
        EXPECT_EQ(send(0x1801, pieceOf(other, fresh.left(2000), 1000)), 0x1801u);
        EXPECT_EQ(send(0x1800, pieceOf(other, fresh.mid(2000), 0)), 0x1800u);
        EXPECT_TRUE(Read(other) == fresh);

        // The rest of the cut upload as the PC goes on with it.
        EXPECT_EQ(send(0x1801, pieceOf(name, content.mid(2 * size, size), 10)), 2u);
        EXPECT_EQ(send(0x1800, pieceOf(name, content.mid(3 * size), 0)), 2u);
        EXPECT_TRUE(Read(name) == before);
        EXPECT_TRUE(OnlyAMarkBeside(name));

        // The PC starts over: the whole upload replaces the document.
        QList<uint32_t> codes;
        ASSERT_TRUE(pc.Put(name, content, size, false, &codes)) << qPrintable(pc.Error());
        EXPECT_EQ(codes, QList<uint32_t>({ 0x1801u, 0x1801u, 0x1801u, 0x1800u }));
        EXPECT_TRUE(Read(name) == content);
        EXPECT_EQ(PartialFiles(name), QStringList());
    }
}

// The temporary file of pieces under way is no file of the instrument's: no
// listing shows it, and a program that was killed with one left behind
// empties it when it starts again, keeping it as the mark of its upload until
// the PC starts over (one of a name no PC can send goes at once); nothing
// else of that look is touched.
TEST_F(PcBlockLinkTest, PartFilesAreNeverListedAndThoseLeftBehindAreEmptiedAtStart)
{
    const QString name = PutDocument("userfiles/datafiles/Keep.7sd");
    SendFirstPieces(name, PcLinkTransferRandom(20000, 30), 1, 8000);
    const QString part = PartialFiles(name).value(0);
    const auto isPart = [](const QString& path) { return path.endsWith(QLatin1String(".part")); };
    for (bool split : { false, true }) {
        QStringList paths;
        ASSERT_TRUE(pc.List("/", paths, split)) << qPrintable(pc.Error());
        EXPECT_TRUE(paths.contains(name)) << split;
        EXPECT_TRUE(paths.contains("/companion/datafiles/Keep.7sd")) << split;
        EXPECT_EQ(std::count_if(paths.begin(), paths.end(), isPart), 0) << split;
    }
    // The block server's get, which leaves the upload under way.
    QList<PcClient::File> files;
    ASSERT_TRUE(pc.Get(DevicePath("userfiles"), files, false)) << qPrintable(pc.Error());
    ASSERT_FALSE(files.isEmpty());
    for (const PcClient::File& file : files)
        EXPECT_FALSE(isPart(file.name)) << qPrintable(file.name);
    CPCCommunicationManager::GetInstance()->SetWorkingDirectory(dataDir + "/userfiles/datafiles");
    PcClient::Page page;
    PcClient::Answer answer;
    ASSERT_TRUE(pc.ListPage("/", page, answer)) << answer.code;
    ASSERT_EQ(page.entries.size(), 1);
    EXPECT_EQ(page.entries.first().name + '.' + page.entries.first().extension, QByteArray("Keep.7sd"));
    ASSERT_TRUE(QFileInfo::exists(part));

    // The program ends as if killed: what it collected stays, beside files
    // that only look alike.
    CJXSingleton<CPCCommunicationManager>::DestroyInstance();
    const QStringList left = {
        Put("userfiles/datafiles/Keep.7sd.0123abcd.part", "piece"),
        Put("projects/deep/er/x.bin.deadbeef.part", "piece"),
        Put(".hidden.7sd.89abcdef.part", "piece"),
        Put("folder.01234567.part/z.bin.00000000.part", "piece"),
    };
    const QStringList alike = {
        Put("userfiles/datafiles/Keep.7sd.0123ABCD.part", "other"),
        Put("userfiles/datafiles/Keep.7sd.123abcd.part", "other"),
        Put("userfiles/datafiles/Keep.7sd.0123abcd9.part", "other"),
        Put("userfiles/datafiles/Keep.7sd.0123abcd.part.bak", "other"),
        Put("userfiles/datafiles/.0123abcd.part", "other"),
        Put("userfiles/notes.part", "other"),
    };
    // Links are not the writer's, nor what lies behind them.
    const QString outside = outsideDir + "/target.0123abcd.part";
    ASSERT_TRUE(k4test::WriteFile(outside, "outside"));
    ASSERT_TRUE(k4test::WriteFile(outsideDir + "/folder/y.bin.0123abcd.part", "outside"));
    ASSERT_TRUE(QFile::link(outside, dataDir + "/userfiles/link.7sd.0123abcd.part"));
    ASSERT_TRUE(QFile::link(outsideDir + "/folder", dataDir + "/elsewhere"));
    for (const QString& path : left)
        ASSERT_TRUE(QFileInfo::exists(path)) << qPrintable(path);

    ASSERT_NO_FATAL_FAILURE(StartLink());
    const QString unsendable = dataDir + "/folder.01234567.part/z.bin.00000000.part";
    for (const QString& path : left) {
        EXPECT_EQ(QFileInfo::exists(path), path != unsendable) << qPrintable(path);
        EXPECT_EQ(QFileInfo(path).size(), 0) << qPrintable(path);
    }
    // Marks are listed nowhere either, and go once the PC starts over (here
    // with the split list).
    const auto isMark
        = [](const QString& path) { return CPCSplitRawBlock::IsPartFileName(QFileInfo(path).fileName()); };
    for (bool split : { false, true }) {
        QStringList paths;
        ASSERT_TRUE(pc.List("/", paths, split)) << qPrintable(pc.Error());
        EXPECT_TRUE(paths.contains(name)) << split;
        EXPECT_EQ(std::count_if(paths.begin(), paths.end(), isMark), 0)
            << split << qPrintable(paths.filter(".part").join(" "));
    }
    for (const QString& path : left + QStringList { part })
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(path);
    for (const QString& path : alike)
        EXPECT_EQ(Read(path), QByteArray("other")) << qPrintable(path);
    EXPECT_TRUE(QFileInfo(dataDir + "/userfiles/link.7sd.0123abcd.part").isSymLink());
    EXPECT_EQ(Read(outside), QByteArray("outside"));
    EXPECT_EQ(Read(outsideDir + "/folder/y.bin.0123abcd.part"), QByteArray("outside"));
    EXPECT_TRUE(QFileInfo(dataDir + "/folder.01234567.part").isDir());
    EXPECT_TRUE(QFileInfo::exists(name));
}

// A name of the temporary files' form is the PC's under no command, as a
// file's name or a folder's: every way a PC stores, moves, removes or reads a
// file refuses it, writes nothing, makes no folder and sends nothing of it,
// while the same request for a name that only looks alike (upper-case
// digits) is carried out.
TEST_F(PcBlockLinkTest, ANameOfThePartFormIsRefusedEveryWayIn)
{
    const QString folder = dataDir + "/userfiles/datafiles";
    const QString part = QStringLiteral("Doc.7sd.0badf00d.part");
    const QString alike = QStringLiteral("Doc.7sd.0BADF00D.part");
    // A document whose header gives its long name and company: a legacy
    // write stores it under that name, in that folder.
    const auto headerNaming = [&](const QString& longName, const QString& company) {
        const QString path = PutDocument("userfiles/header.7sd", [&](CBKorvathenZorIrir& header) {
            header.SetFileHeaderLongFileName(longName);
            header.SetFileHeaderCompany(company);
        });
        const QByteArray bytes = Read(path);
        QFile::remove(path);
        return bytes;
    };
    const QMap<QString, QByteArray> documents
        = { { part, headerNaming(QStringLiteral("Doc.7sd.0badf00d"), QString()) },
              { alike, headerNaming(QStringLiteral("Doc.7sd.0BADF00D"), QString()) } };
    // The folder of that form a way in names: "Sub.7sd.0badf00d.part" and
    // its look-alike.
    const auto sub = [](const QString& leaf) { return QStringLiteral("Sub") + leaf.mid(3); };
    const QMap<QString, QByteArray> filed = { { part, headerNaming(QStringLiteral("x"), sub(part)) },
        { alike, headerNaming(QStringLiteral("x"), sub(alike)) } };
    const auto reset = [&] {
        ASSERT_TRUE(QDir(folder).removeRecursively());
        PutDocument("userfiles/datafiles/Doc.7sd");
        Put("userfiles/datafiles/" + part, "pieces");
        Put("userfiles/datafiles/" + alike, "look-alike");
    };
    // Every entry below the data directory with its content.
    const auto tree = [&] {
        QMap<QString, QByteArray> entries;
        QDirIterator it(dataDir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            entries.insert(path, it.fileInfo().isDir() ? QByteArray("<folder>") : Read(path));
        }
        return entries;
    };
    const auto in = [&](const QString& leaf) { return folder + QLatin1Char('/') + leaf; };
    const auto blocks = [](int type, const QByteArray& payload) {
        return PcClient::SuperBlock({ PcClient::Block { type, payload } });
    };
    const auto command = [&](int code, const QString& argument) {
        return blocks(0x72, PcClient::Command(code, argument.toUtf8()));
    };
    const auto moved = [&](const QString& from, const QString& to) {
        return QStringLiteral("'%1' '%2'").arg(in(from), in(to));
    };
    const auto piece = [&](const QString& leaf, uint32_t rest) {
        return blocks(0x71, PcClient::SplitPiece(in(leaf), 0, rest, "sent"));
    };
    const auto failure = [this](int kind, int detail) { return Le16(kind) + Le16(detail); };

    struct Step {
        uint16_t code;
        QByteArray body;
    };
    using Steps = std::function<QList<Step>(const QString& leaf)>;
    const struct {
        const char* what;
        Steps prepare;
        Steps way;
        QByteArray refusal;
        uint32_t carriedOut;
        bool serves;
    } ways[] = {
        { "block server: raw block", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1600, blocks(0x71, RawPayload(in(leaf).toUtf8(), "sent")) } };
            },
            {}, 1, false },
        { "block server: rename to", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1630, command(0x43, moved("Doc.7sd", leaf)) } };
            },
            {}, 1, false },
        { "block server: rename from", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1630, command(0x44, moved(leaf, "Moved.7sd")) } };
            },
            {}, 1, false },
        { "block server: delete", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1600, command(0x40, in(leaf)) } };
            },
            {}, 1, false },
        { "block server: get", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1620, PcClient::Directory(in(leaf)) } };
            },
            {}, 0x1600, true },
        { "block server: get by its PC name", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1620, PcClient::Directory("/companion/datafiles/" + leaf) } };
            },
            {}, 0x1600, false },
        { "split server: only piece of a transfer", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1830, piece(leaf, 0) } };
            },
            {}, 0x1801, false },
        { "split server: first of two pieces", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1830, piece(leaf, 4) } };
            },
            {}, 0x1801, false },
        { "split server: a continue taken as a set",
            [&](const QString&) {
                return QList<Step> { { 0x1830, piece("Other.bin", 0) } };
            },
            [&](const QString& leaf) {
                return QList<Step> { { 0x1801, piece(leaf, 0) } };
            },
            {}, 0x1801, false },
        { "split server: set", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1800, piece(leaf, 0) } };
            },
            {}, 0x1800, false },
        { "split server: rename", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1800, command(0x43, moved("Doc.7sd", leaf)) } };
            },
            {}, 1, false },
        { "split server: get", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1820, PcClient::Directory(in(leaf)) } };
            },
            {}, 0x1800, true },
        { "split server: get by its PC name", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1820, PcClient::Directory("/companion/datafiles/" + leaf) } };
            },
            {}, 0x1800, false },
        { "legacy: write", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x0608, PcClient::FirstPiece(leaf, 0, 0, "sent") } };
            },
            failure(23, -2), 1, false },
        { "legacy: write of a document its header names so", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x0608, PcClient::FirstPiece("x.part", 0, 0, documents.value(leaf)) },
                    { 0x0609, QByteArray() } };
            },
            failure(23, -2), 1, false },
        { "legacy: rename to", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x060C, PcClient::RenameData("Doc.7sd", leaf) } };
            },
            failure(25, 0), 1, false },
        { "legacy: rename from", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x060C, PcClient::RenameData(leaf, "Moved.7sd") } };
            },
            failure(25, 0), 1, false },
        { "legacy: remove", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x0602, PcClient::LegacyName(leaf) } };
            },
            failure(18, EACCES), 1, false },
        { "legacy: delete tree", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x0603, PcClient::LegacyName(leaf) } };
            },
            failure(19, 0), 1, false },
        { "legacy: read", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x060A, PcClient::LegacyName(leaf) } };
            },
            failure(24, -1), 0x060B, true },
        { "legacy: read a range", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x060E, Le32(0) + Le32(100) + PcClient::LegacyName(leaf) } };
            },
            failure(1, EACCES), 0x060F, true },
        { "split server: a file in a folder of that form", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1830, piece(sub(leaf) + "/x.7sd", 0) } };
            },
            {}, 0x1801, false },
        { "split server: first piece in a folder of that form", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1830, piece(sub(leaf) + "/x.7sd", 4) } };
            },
            {}, 0x1801, false },
        { "block server: raw block in a folder of that form", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1600,
                    blocks(0x71, RawPayload(in(sub(leaf) + "/x.7sd").toUtf8(), "sent")) } };
            },
            {}, 1, false },
        { "block server: rename into a folder of that form", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x1630, command(0x43, moved("Doc.7sd", sub(leaf) + "/x.7sd")) } };
            },
            {}, 1, false },
        { "legacy: write in a folder of that form", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x0608, PcClient::FirstPiece(sub(leaf) + "/x.7sd", 0, 0, "sent") } };
            },
            failure(23, -2), 1, false },
        { "legacy: write of a document its header files in a folder of that form", {},
            [&](const QString& leaf) {
                return QList<Step> { { 0x0608, PcClient::FirstPiece("x.7sd", 0, 0, filed.value(leaf)) },
                    { 0x0609, QByteArray() } };
            },
            failure(23, -2), 1, false },
    };

    CPCCommunicationManager::GetInstance()->SetWorkingDirectory(folder);
    const auto send = [&](const Step& step) {
        PcClient::Answer answer;
        EXPECT_TRUE(pc.Request(step.code, step.body, answer)) << qPrintable(pc.Error());
        return answer;
    };
    for (const auto& way : ways) {
        for (const QString& leaf : { part, alike }) {
            reset();
            for (const Step& step : way.prepare ? way.prepare(leaf) : QList<Step>())
                send(step);
            const QMap<QString, QByteArray> before = tree();
            PcClient::Answer answer;
            for (const Step& step : way.way(leaf))
                answer = send(step);
            if (leaf == part) {
                EXPECT_EQ(answer.code, 2u) << way.what;
                EXPECT_EQ(answer.data, way.refusal) << way.what;
                EXPECT_TRUE(tree() == before) << way.what;
            } else {
                EXPECT_EQ(answer.code, way.carriedOut) << way.what;
                EXPECT_TRUE(!way.serves || answer.data.contains("look-alike")) << way.what;
            }
            // Whatever is under way ends before the next.
            QList<PcClient::File> files;
            ASSERT_TRUE(pc.Get("/configuration", files, true)) << qPrintable(pc.Error());
            send({ 3, QByteArray() });
        }
    }
}
