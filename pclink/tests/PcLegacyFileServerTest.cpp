/*
 * Tests the legacy file server behind the PC link's file telegrams: name encoding, document header
 * updates, drive and user queries, paged listings, reads and writes in pieces, rename, remove,
 * tree delete, folder creation, and refusal of names resolving outside the data directory.
 * PcLegacyFileServerTest builds a CPCFileServer on the Guest folder and hands it to a
 * CPCCommander. Send passes a command code and payload through HandleFileTransferTelegram and
 * returns the answer code and bytes; a refusal is code 2 with the two little-endian 16-bit words
 * of Failure. PcLegacyFileLinkTest puts the same server behind the running link, with PcClient
 * acting as the PC.
 */
#include "common/CJXSingleton.h"
#include "hardware/CJXSystemClock.h"
#include "pclink/CPCCommander.h"
#include "pclink/CPCCommunicationManager.h"
#include "pclink/CPCLinkTiming.h"
#include "pclink/CPCFileServer.h"
#include "pclink/CPCHardwareInformation.h"
#include "pclink/tests/PcUserFilesSupport.h"
#include "tests/sim/pcclient/PcClient.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

// The legacy file server on a data directory of the test's own, driven
// through the dispatcher; the Guest folder is the working directory.
class PcLegacyFileServerTest : public PcUserFilesTest {
protected:
    void SetUp() override
    {
        PcUserFilesTest::SetUp();
        // UTC makes the date and time words derived from modification times the same on any
        // machine.
        CJXSystemClock::ApplyTimeZone("UTC");
        working = dataDir + QStringLiteral("/userfiles/datafiles/Guest");
        ASSERT_TRUE(QDir().mkpath(working));
        ASSERT_TRUE(QDir().mkpath(dataDir + QStringLiteral("/userfiles/tolerances")));
        ASSERT_TRUE(QDir().mkpath(dataDir + QStringLiteral("/userfiles/templates")));
        // The server takes the working directory as a local 8-bit path; the commander gets the
        // server and the hardware information.
        files.reset(new CPCFileServer(working.toLocal8Bit().constData()));
        commander.reset(new CPCCommander);
        commander->SetHardwareInformation(&information);
        commander->SetFileServer(files.get());
    }
    void TearDown() override
    {
        // The commander holds the server's pointer, so it goes first.
        commander.reset();
        files.reset();
        PcUserFilesTest::TearDown();
    }

    struct Reply {
        int code = 0;
        QByteArray data;
    };
    Reply Send(long command, const QByteArray& data = QByteArray())
    {
        CPCByteBuffer request;
        Fill(request, data);
        CPCByteBuffer answer;
        Reply reply;
        // The return value is the answer code; the answer bytes are filled in place.
        reply.code = commander->HandleFileTransferTelegram(command, &request, &answer);
        reply.data = QByteArray(answer.GetBuffer(), int(answer.GetLength()));
        return reply;
    }
    static QByteArray Failure(int kind, int detail) { return Le16(kind) + Le16(detail); }
    static QByteArray Name(const QString& relative) { return k4test::PcClient::LegacyName(relative); }

    QString Decode(const char* pcName)
    {
        char out[CPCBaseFileServer::NAME_SIZE];
        // A failed decode shows up as "<too long>" in a mismatch.
        if (!files->DecodeFileName(out, CPCBaseFileServer::NAME_SIZE, pcName))
            return QStringLiteral("<too long>");
        return QString::fromUtf8(out);
    }
    static CBKorvathenZorIrir LoadHeader(const QString& path)
    {
        CBKorvathenZorIrir header;
        EXPECT_TRUE(header.Load(path, true)) << qPrintable(path);
        return header;
    }
    // A document below the working directory whose header names its folders.
    QString PutMatching(const QString& relative, const QString& company, const QString& plant, const QString& area,
        const QString& train, const QString& longName)
    {
        return PutDocument(QStringLiteral("userfiles/datafiles/Guest/") + relative, [&](CBKorvathenZorIrir& header) {
            header.SetFileHeaderCompany(company);
            header.SetFileHeaderPlant(plant);
            header.SetFileHeaderArea(area);
            header.SetFileHeaderMachineTrain(train);
            header.SetFileHeaderLongFileName(longName);
        });
    }

    QString working;
    CPCHardwareInformation information;
    std::unique_ptr<CPCFileServer> files;
    std::unique_ptr<CPCCommander> commander;
};

TEST(PcLegacyFileNames, ToleranceAndTemplateExtensions)
{
    const struct {
        const char* name;
        bool special;
    } cases[] = {
        { "limits.5to", true }, { "old.3tl", true }, { "shaft.6st", true }, { "shaft.6sT", true },
        { "a/b/level.7tt", true }, { "flat.7lt", true }, { "notes.txt", false }, { "notes.TXT", false },
        { "data.dat", false }, { "run.bat", false }, { "run.6sd", false }, { "table.5td", false },
        { "limits.5TO", false }, { "x.6s", false }, { "x.66t", false }, { "x.6stt", false },
        { "dir.6st/noext", false }, { "noext", false }, { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPCBaseFileServer::IsToleranceOrTemplate(c.name), c.special) << c.name;
}

TEST_F(PcLegacyFileServerTest, PcNamesDecodeByTheirExtensionAndEncodeBack)
{
    // Canonical paths, since the server resolves links in these folders.
    const QString templates = QDir(dataDir + QStringLiteral("/userfiles/templates")).canonicalPath();
    const QString tolerances = QDir(dataDir + QStringLiteral("/userfiles/tolerances")).canonicalPath();
    const QString base = QString::fromLocal8Bit(files->GetWorkingDirectory());
    const struct {
        const char* pcName;
        QString path;
    } cases[] = {
        { "#%Acme#%Plant1#%Area2#%Pump#%run.6sd", base + QStringLiteral("//Acme/Plant1/Area2/Pump/run.6sd") },
        { "#%limits.5to", tolerances + QStringLiteral("/limits.5to") },
        { "#%a#%b#%old.3tl", tolerances + QStringLiteral("/old.3tl") },
        { "#%a#%b#%shaft.6st", templates + QStringLiteral("/shaft.6st") },
        { "#%a#%b#%shaft.6sT", templates + QStringLiteral("/shaft.6sT") },
        { "notes.bin", base + QStringLiteral("/notes.bin") },
        // User files whose extension merely has a 't' third stay with the others.
        { "notes.dat", base + QStringLiteral("/notes.dat") },
        { "#%Acme#%notes.txt", base + QStringLiteral("//Acme/notes.txt") },
        { "run.BAT", base + QStringLiteral("/run.BAT") },
        { "plan.xlst", base + QStringLiteral("/plan.xlst") },
        { "#%a#%level.7tt", templates + QStringLiteral("/level.7tt") },
        { "run.6sd   ", base + QStringLiteral("/run.6sd") },
        { "noext", base + QStringLiteral("/noext") },
    };
    // cleanPath on both sides. Each "#%" becomes a folder separator, and a leading one gives the
    // double slash. Tolerance and template names keep only their file name under their own folder,
    // and trailing spaces are dropped.
    for (const auto& c : cases)
        EXPECT_EQ(QDir::cleanPath(Decode(c.pcName)), QDir::cleanPath(c.path)) << c.pcName;

    char out[CPCBaseFileServer::NAME_SIZE];
    // Encoding reverses it: the leading slash drops, each further slash becomes "#%", and trailing
    // spaces are cut.
    ASSERT_TRUE(files->EncodeFileName(out, sizeof(out), "/Acme/Plant1/Area2/Pump/run.6sd  "));
    EXPECT_STREQ(out, "#%Acme#%Plant1#%Area2#%Pump#%run.6sd");

    // A name that does not fit is reported, not cut.
    const QByteArray longName(600, 'a');
    EXPECT_FALSE(files->DecodeFileName(out, sizeof(out), longName.constData()));
    // 8 bytes cannot hold "#%a#%b#%c#%d", which needs 12 plus a zero.
    EXPECT_FALSE(files->EncodeFileName(out, 8, "/a/b/c/d"));
}

TEST_F(PcLegacyFileServerTest, DocumentHeadersFollowTheirFolders)
{
    // Folders and header agree: the file is left byte for byte.
    const QString matching = PutMatching(QStringLiteral("Acme/Plant1/Area2/Pump/run.6sd"), QStringLiteral("Acme"),
        QStringLiteral("Plant1"), QStringLiteral("Area2"), QStringLiteral("Pump"), QStringLiteral("run"));
    const QByteArray before = Read(matching);
    // Header and folders agree, so the update succeeds and writes nothing.
    EXPECT_TRUE(files->UpdateZorIrerur(matching.toUtf8().constData()));
    EXPECT_EQ(Read(matching), before);

    // Moved to another plant: only the plant changes.
    const QString moved = working + QStringLiteral("/Acme/Plant2/Area2/Pump/run.6sd");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(moved).path()));
    ASSERT_TRUE(QFile::rename(matching, moved));
    EXPECT_TRUE(files->UpdateZorIrerur(moved.toUtf8().constData()));
    const QByteArray after = Read(moved);
    QByteArray expected = before;
    // The expected bytes are the old file with Plant1 replaced by Plant2 and nothing else moved.
    expected.replace(QByteArray("\x06Plant1"), QByteArray("\x06Plant2"));
    EXPECT_EQ(after, expected);
    const CBKorvathenZorIrir movedHeader = LoadHeader(moved);
    EXPECT_EQ(movedHeader.GetFileHeaderPlant(), QStringLiteral("Plant2"));
    // The comment, which PutMatching does not set, is kept.
    EXPECT_EQ(movedHeader.GetFileHeaderComment(), QStringLiteral("pump side"));

    // Directly in the working directory: no folder texts, the long name
    // from the file name; the records behind the header stay.
    const QString flat = PutMatching(QStringLiteral("flat.6sd"), QStringLiteral("X"), QStringLiteral("Y"),
        QStringLiteral("Z"), QStringLiteral("W"), QStringLiteral("other"));
    EXPECT_TRUE(files->UpdateZorIrerur(flat.toUtf8().constData()));
    const CBKorvathenZorIrir flatHeader = LoadHeader(flat);
    EXPECT_EQ(flatHeader.GetFileHeaderLongFileName(), QStringLiteral("flat"));
    for (const QString& text : { flatHeader.GetFileHeaderCompany(), flatHeader.GetFileHeaderPlant(),
             flatHeader.GetFileHeaderArea(), flatHeader.GetFileHeaderMachineTrain() })
        EXPECT_TRUE(text.isEmpty()) << qPrintable(text);
    // The records after the header stay at the file's end.
    EXPECT_TRUE(Read(flat).endsWith("records"));
}

TEST_F(PcLegacyFileServerTest, HeaderlessAndForeignFilesAreHandledWithoutLoss)
{
    // A comma-separated file gets a header in front of its whole content.
    const QString csv = Put(QStringLiteral("userfiles/datafiles/Guest/Acme/table.csv"), "a,b\n1,2\n");
    EXPECT_TRUE(files->UpdateZorIrerur(csv.toUtf8().constData()));
    const QByteArray withHeader = Read(csv);
    // The new header's first six bytes come first, and the old content follows unchanged.
    EXPECT_TRUE(withHeader.startsWith(QByteArray("\x70\x19\x10\x14\x01\x97", 6)));
    EXPECT_TRUE(withHeader.endsWith("a,b\n1,2\n"));
    const CBKorvathenZorIrir csvHeader = LoadHeader(csv);
    EXPECT_EQ(csvHeader.GetFileHeaderLongFileName(), QStringLiteral("table"));
    EXPECT_EQ(csvHeader.GetFileHeaderCompany(), QStringLiteral("Acme"));

    struct Unchanged {
        QString path;
        bool result;
    };
    // Other header-less files, a header of version 2 and a tolerance file
    // whose long name is set are never rewritten.
    const QString dat = Put(QStringLiteral("userfiles/datafiles/Guest/Acme/raw.dat"), "ABCDEFGH");
    const QString version2 = PutMatching(QStringLiteral("A/v2.6sd"), QStringLiteral("Other"), QString(), QString(),
        QString(), QStringLiteral("v2"));
    {
        QFile file(version2);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Writing 2 at byte 4 gives the header version 2.
        file.seek(4);
        file.write("\x02", 1);
    }
    const QString tolerance = PutDocument(QStringLiteral("userfiles/tolerances/limits.5to"),
        [](CBKorvathenZorIrir& header) { header.SetFileHeaderLongFileName(QStringLiteral("my limits")); });
    // The header-less .dat file and the named tolerance report success, the version 2 file reports
    // failure, and none of them changes by a byte.
    for (const Unchanged& c : { Unchanged { dat, true }, Unchanged { version2, false }, Unchanged { tolerance, true } }) {
        const QByteArray before = Read(c.path);
        EXPECT_EQ(files->UpdateZorIrerur(c.path.toUtf8().constData()), c.result) << qPrintable(c.path);
        EXPECT_EQ(Read(c.path), before) << qPrintable(c.path);
    }
    // A missing file is a failure.
    EXPECT_FALSE(files->UpdateZorIrerur((working + QStringLiteral("/missing.6sd")).toUtf8().constData()));
}

TEST_F(PcLegacyFileServerTest, OverlongHeaderTextIsSkippedWhole)
{
    // A 600-character company is replaced whole by the first folder's name; the plant, the comment
    // and the records stay as they were.
    const QString path = PutMatching(QStringLiteral("Acme/P/A/M/long.6sd"), QString(600, QLatin1Char('c')),
        QStringLiteral("P"), QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("long"));
    EXPECT_TRUE(files->UpdateZorIrerur(path.toUtf8().constData()));
    const CBKorvathenZorIrir header = LoadHeader(path);
    EXPECT_EQ(header.GetFileHeaderCompany(), QStringLiteral("Acme"));
    EXPECT_EQ(header.GetFileHeaderPlant(), QStringLiteral("P"));
    EXPECT_EQ(header.GetFileHeaderComment(), QStringLiteral("pump side"));
    EXPECT_TRUE(Read(path).endsWith("records"));
}

TEST_F(PcLegacyFileServerTest, DriveFormatAndUnservedCodes)
{
    // Drive query 0x0600 is answered with 0x0601 and 26 bytes: three 32-bit fields and a 14-byte
    // label padded with zeros. The first field is at least the second, and the third is above
    // zero.
    const Reply drive = Send(0x0600);
    ASSERT_EQ(drive.code, 0x0601);
    ASSERT_EQ(drive.data.size(), 26);
    EXPECT_EQ(drive.data.mid(12), QByteArray("PESKARO_DISK\0\0", 14));
    EXPECT_GT(k4test::PcClient::Field32(drive.data, 8), 0u);
    EXPECT_GE(k4test::PcClient::Field32(drive.data, 0), k4test::PcClient::Field32(drive.data, 4));

    const Reply format = Send(0x0607);
    // Format is refused with kind 22, detail 0.
    EXPECT_EQ(format.code, 2);
    EXPECT_EQ(format.data, Failure(22, 0));
    // Codes with no handler here, including answer codes sent as requests, get 0.
    for (long code : { 0x0601L, 0x0605L, 0x060BL, 0x060FL, 0x0612L, 0x06FFL })
        EXPECT_EQ(Send(code).code, 0) << code;
    // Nothing to resend yet.
    const Reply resend = Send(0x060D);
    // With no page or piece sent yet, resend fails with kind 0, detail 0.
    EXPECT_EQ(resend.code, 2);
    EXPECT_EQ(resend.data, Failure(0, 0));
}

TEST_F(PcLegacyFileServerTest, ListingComesInPagesOfTwenty)
{
    for (int i = 0; i < 25; ++i)
        Put(QStringLiteral("userfiles/datafiles/Guest/many/sub%1/f%2.bin").arg(i % 3).arg(i), QByteArray(i, 'x'));
    k4test::PcClient::Page page;
    const Reply first = Send(0x0604, Name(QStringLiteral("many")));
    ASSERT_EQ(first.code, 0x0605);
    ASSERT_TRUE(k4test::PcClient::ParsePage(first.data, page));
    // The first page holds 20 of the 25, is not the last, and has index 0.
    EXPECT_EQ(page.entries.size(), 20);
    EXPECT_FALSE(page.last);
    EXPECT_EQ(page.index, 0);
    QSet<QByteArray> seen;
    for (const auto& entry : page.entries) {
        EXPECT_EQ(entry.extension, QByteArray("bin"));
        // Names carry their subfolder, so every one starts with sub.
        EXPECT_TRUE(entry.name.startsWith("sub")) << entry.name.constData();
        seen.insert(entry.name);
    }
    // Resend repeats the page.
    EXPECT_EQ(Send(0x060D).data, first.data);
    const Reply second = Send(0x0604, Name(QStringLiteral("many")));
    ASSERT_EQ(second.code, 0x0605);
    ASSERT_TRUE(k4test::PcClient::ParsePage(second.data, page));
    // The remaining 5 come on the last page, with index 1; together the two pages give all 25
    // names, none twice.
    EXPECT_EQ(page.entries.size(), 5);
    EXPECT_TRUE(page.last);
    EXPECT_EQ(page.index, 1);
    for (const auto& entry : page.entries)
        seen.insert(entry.name);
    EXPECT_EQ(seen.size(), 25);
    // The last page closes the listing.
    EXPECT_FALSE(files->IsListing());
}

TEST_F(PcLegacyFileServerTest, ExactlyTwentyFilesLeaveTheListingOpenUntilABreak)
{
    for (int i = 0; i < 20; ++i)
        Put(QStringLiteral("userfiles/datafiles/Guest/twenty/f%1.bin").arg(i), "x");
    k4test::PcClient::Page page;
    const Reply first = Send(0x0604, Name(QStringLiteral("twenty")));
    ASSERT_TRUE(k4test::PcClient::ParsePage(first.data, page));
    EXPECT_EQ(page.entries.size(), 20);
    // With exactly 20 files the first page is still not marked last.
    EXPECT_FALSE(page.last);
    for (int i = 0; i < 2; ++i) {
        const Reply more = Send(0x0604, Name(QStringLiteral("twenty")));
        // Each further request fails with kind 20, detail -1, and the listing stays open.
        EXPECT_EQ(more.code, 2);
        EXPECT_EQ(more.data, Failure(20, -1));
    }
    // Command 3 breaks off the listing; its answer code is 1, and a new listing can then start.
    EXPECT_EQ(Send(3).code, 1);
    EXPECT_FALSE(files->IsListing());
    EXPECT_EQ(Send(0x0604, Name(QStringLiteral("twenty"))).code, 0x0605);

    // A pause of more than ten seconds starts the listing over.
    CPCByteBuffer request;
    Fill(request, Name(QStringLiteral("twenty")));
    CPCByteBuffer answer;
    // Called directly with 11 as the pause, the listing under way starts over at index 0.
    EXPECT_EQ(files->GetDirectory(&request, &answer, 11), 0x0605);
    ASSERT_TRUE(k4test::PcClient::ParsePage(QByteArray(answer.GetBuffer(), int(answer.GetLength())), page));
    EXPECT_EQ(page.index, 0);
}

TEST_F(PcLegacyFileServerTest, WorkingDirectoryListingTakesTolerancesAndTemplatesAlong)
{
    Put(QStringLiteral("userfiles/datafiles/Guest/Acme/run.6sd"), "doc");
    Put(QStringLiteral("userfiles/tolerances/limits.5to"), "tol");
    Put(QStringLiteral("userfiles/templates/shaft.6st"), "tpl");
    const Reply reply = Send(0x0604, Name(QStringLiteral("/")));
    k4test::PcClient::Page page;
    ASSERT_TRUE(k4test::PcClient::ParsePage(reply.data, page));
    QStringList names;
    for (const auto& entry : page.entries)
        names << QString::fromUtf8(entry.name + '.' + entry.extension);
    // A subfolder's file is named with its folder and "#%", while the tolerance and template files
    // come along without their folders.
    EXPECT_EQ(names, QStringList({ QStringLiteral("Acme#%run.6sd"), QStringLiteral("limits.5to"),
                         QStringLiteral("shaft.6st") }));
    EXPECT_TRUE(page.last);
}

TEST_F(PcLegacyFileServerTest, ReadComesInPiecesWithTheDosTime)
{
    // Each piece leaves room for the path: 992 bytes less its length.
    const QString relative = QStringLiteral("r.bin");
    // For example, a 60-byte working directory plus "/r.bin" makes 66 bytes, so each piece holds
    // 926.
    const int piece = 992 - (QString::fromLocal8Bit(files->GetWorkingDirectory()) + QStringLiteral("/r.bin")).toUtf8().size();
    ASSERT_GT(piece, 100);
    QByteArray content;
    // Two full pieces and 96 bytes more, so the pieces come as piece, piece, 96.
    for (int i = 0; i < 2 * piece + 96; ++i)
        content.append(char(i * 7));
    const QString path = Put(QStringLiteral("userfiles/datafiles/Guest/") + relative, content);
    const std::time_t when = QDateTime(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::UTC).toSecsSinceEpoch();
    struct utimbuf times { when, when };
    // Sets the modification time that the first answer must report as date 0x466D and time 0x3BB9.
    ASSERT_EQ(::utime(path.toUtf8().constData(), &times), 0);

    QByteArray received;
    QByteArray request = Name(relative);
    QList<int> pieces;
    for (int number = 0; number < 5 && received.size() < content.size(); ++number) {
        const Reply reply = Send(0x060A, request);
        ASSERT_EQ(reply.code, 0x060B);
        // The first answer has a 16-byte head, with the size at 4 and the date and time words at 8
        // and 10; later answers have a 4-byte head. Each head ends with the piece length and the
        // piece number.
        const int at = number == 0 ? 16 : 4;
        if (number == 0) {
            EXPECT_EQ(k4test::PcClient::Field32(reply.data, 4), uint32_t(content.size()));
            EXPECT_EQ(uint16_t(k4test::PcClient::Field16(reply.data, 8)), 0x466D);
            EXPECT_EQ(uint16_t(k4test::PcClient::Field16(reply.data, 10)), 0x3BB9);
        }
        EXPECT_EQ(k4test::PcClient::Field16(reply.data, at + 2), number);
        const int length = k4test::PcClient::Field16(reply.data, at);
        pieces << length;
        received += reply.data.mid(at + 4);
        // After the first, a request holds only a zero byte for the next piece.
        request = QByteArray(1, '\0');
        if (number == 1) {
            // Resend repeats piece 1 without moving on.
            EXPECT_EQ(Send(0x060D).data, reply.data);
        }
    }
    EXPECT_EQ(pieces, QList<int>({ piece, piece, 96 }));
    EXPECT_EQ(received, content);
    // Sending ends with the last piece.
    EXPECT_FALSE(files->IsSending());

    // A file of 0 bytes cannot be read.
    Put(QStringLiteral("userfiles/datafiles/Guest/empty.bin"), QByteArray());
    const Reply empty = Send(0x060A, Name(QStringLiteral("empty.bin")));
    EXPECT_EQ(empty.code, 2);
    EXPECT_EQ(empty.data, Failure(24, -1));
    // A range of the file.
    const int tail = content.size() - 10;
    // Asks for 100 bytes starting 10 from the end; the answer repeats the offset and gives the 10
    // bytes that remain and their count.
    const Reply range = Send(0x060E, Le32(uint32_t(tail)) + Le32(100) + Name(relative));
    ASSERT_EQ(range.code, 0x060F);
    EXPECT_EQ(range.data, Le32(uint32_t(tail)) + Le32(10) + content.mid(tail));
}

TEST_F(PcLegacyFileServerTest, WriteInPiecesTakesResentPiecesAndTheFirstPiecesTime)
{
    const QByteArray a(900, 'a');
    const QByteArray b(900, 'b');
    const QByteArray c("tail");
    // The first piece carries the name, the date and time words, and 900 bytes.
    EXPECT_EQ(Send(0x0608, k4test::PcClient::FirstPiece(QStringLiteral("in/new.bin"), 0x466D, 0x3BB9, a)).code, 1);
    // Piece 2 before piece 1 is refused with kind 23, detail -3, yet the write goes on and piece 1
    // is taken next.
    const Reply wrong = Send(0x0608, k4test::PcClient::LaterPiece(2, b));
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.data, Failure(23, -3));
    EXPECT_EQ(Send(0x0608, k4test::PcClient::LaterPiece(1, b)).code, 1);
    EXPECT_EQ(Send(0x0608, k4test::PcClient::LaterPiece(2, c)).code, 1);
    // The end stores the collected pieces under the name from the first piece.
    EXPECT_EQ(Send(0x0609).code, 1);
    const QString stored = working + QStringLiteral("/in/new.bin");
    EXPECT_EQ(Read(stored), a + b + c);
    // The modification time comes from the first piece's words, the same time the read test sets.
    EXPECT_EQ(QFileInfo(stored).lastModified().toUTC(), QDateTime(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::UTC));
    EXPECT_FALSE(files->IsReceiving());
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(working + QStringLiteral("/in")).entryList(QDir::Files), QStringList({ QStringLiteral("new.bin") }));

    // Without a first piece, a later one is refused.
    EXPECT_EQ(Send(0x0608, k4test::PcClient::LaterPiece(0, c)).data, Failure(23, -3));
    // A break in the middle: the next piece needs its header again.
    EXPECT_EQ(Send(0x0608, k4test::PcClient::FirstPiece(QStringLiteral("x.bin"), 0, 0, a)).code, 1);
    // The break drops the write, so the later piece and the end both fail and x.bin is never made.
    EXPECT_EQ(Send(3).code, 1);
    EXPECT_EQ(Send(0x0608, k4test::PcClient::LaterPiece(1, b)).data, Failure(23, -3));
    EXPECT_EQ(Send(0x0609).data, Failure(23, -1));
    EXPECT_FALSE(QFileInfo::exists(working + QStringLiteral("/x.bin")));
}

// The end of a write says "done" only for what this run stored: asked again
// (its answer lost) right after the write it stored, it is done once more;
// with no write under way otherwise it is the write's failure, whatever
// became of the pieces (a break, a read, a write short of its size, or the
// program's end between the pieces and the end).
TEST_F(PcLegacyFileServerTest, AnEndIsDoneOnlyForAWriteThisRunStored)
{
    using k4test::PcClient;
    // Each row below starts from a new server with no e.bin, runs its steps, then sends one more
    // end.
    const QString stored = working + QStringLiteral("/e.bin");
    Put(QStringLiteral("userfiles/datafiles/Guest/r.bin"), "read me");
    struct Step {
        long command;
        QByteArray data;
    };
    const Step first { 0x0608, PcClient::FirstPiece(QStringLiteral("e.bin"), 0, 0, "abc") };
    const Step end { 0x0609, QByteArray() };
    const Step breakOff { 3, QByteArray() };
    const Step read { 0x060A, Name(QStringLiteral("r.bin")) };
    // newRun replaces the server after the steps, as a restart of the program would; content is
    // what e.bin then holds.
    const struct {
        const char* what;
        QList<Step> before;
        bool newRun;
        int code;
        QByteArray data;
        QByteArray content;
    } rows[] = {
        { "asked again after the write it stored", { first, end }, false, 1, {}, "abc" },
        { "asked twice again", { first, end, end }, false, 1, {}, "abc" },
        { "no write in this run: pieces before the program's end", { first }, true, 2, Failure(23, -1), {} },
        { "no write in this run at all", {}, false, 2, Failure(23, -1), {} },
        { "a write broken off", { first, breakOff }, false, 2, Failure(23, -1), {} },
        { "a write ended by a read", { first, read }, false, 2, Failure(23, -1), {} },
        { "a write short of its size, ended once",
            { { 0x0608, PcClient::FirstPiece(QStringLiteral("e.bin"), 0, 0, "abc", 10) }, end }, false, 2,
            Failure(23, -1), {} },
        { "a new write broken off after the one stored",
            { first, end, { 0x0608, PcClient::FirstPiece(QStringLiteral("e.bin"), 0, 0, "xyz") }, breakOff },
            false, 2, Failure(23, -1), "abc" },
        { "a read after the write stored", { first, end, read }, false, 2, Failure(23, -1), "abc" },
    };
    for (const auto& row : rows) {
        QFile::remove(stored);
        // A new server for each row, so no write state carries over between rows.
        files.reset(new CPCFileServer(working.toLocal8Bit().constData()));
        commander->SetFileServer(files.get());
        for (const Step& step : row.before)
            Send(step.command, step.data);
        if (row.newRun) {
            files.reset(new CPCFileServer(working.toLocal8Bit().constData()));
            commander->SetFileServer(files.get());
        }
        // The end under test; its code, its data and the bytes of e.bin must match the row.
        const Reply reply = Send(0x0609);
        EXPECT_EQ(reply.code, row.code) << row.what;
        EXPECT_EQ(reply.data, row.data) << row.what;
        EXPECT_EQ(Read(stored), row.content) << row.what;
        // No row leaves a write under way.
        EXPECT_FALSE(files->IsReceiving()) << row.what;
    }
}

TEST_F(PcLegacyFileServerTest, ReceivedDocumentIsStoredWhereItsHeaderSays)
{
    const QString source = PutDocument(QStringLiteral("source.6sd"), [](CBKorvathenZorIrir& header) {
        header.SetFileHeaderCompany(QStringLiteral("Acme"));
        header.SetFileHeaderPlant(QStringLiteral("P"));
        header.SetFileHeaderArea(QStringLiteral("A"));
        header.SetFileHeaderMachineTrain(QStringLiteral("M"));
        header.SetFileHeaderLongFileName(QStringLiteral("run"));
    });
    const QByteArray document = Read(source);
    // Sent as x.6sd: a document whose header names its folders and its long name.
    EXPECT_EQ(Send(0x0608, k4test::PcClient::FirstPiece(QStringLiteral("x.6sd"), 0x466D, 0x3BB9, document)).code, 1);
    EXPECT_EQ(Send(0x0609).code, 1);
    // Stored under the header's four folders and long name, keeping the sent extension, and not
    // under the sent name.
    EXPECT_EQ(Read(working + QStringLiteral("/Acme/P/A/M/run.6sd")), document);
    EXPECT_FALSE(QFileInfo::exists(working + QStringLiteral("/x.6sd")));

    // A header whose company climbs out is refused and nothing is written.
    const QString climbing = PutDocument(QStringLiteral("climbing.6sd"), [](CBKorvathenZorIrir& header) {
        header.SetFileHeaderCompany(QStringLiteral("../../../../../../../outside"));
        header.SetFileHeaderLongFileName(QStringLiteral("evil"));
    });
    // The climbing company is caught only at the end, which refuses with kind 23, detail -2.
    EXPECT_EQ(Send(0x0608, k4test::PcClient::FirstPiece(QStringLiteral("y.6sd"), 0, 0, Read(climbing))).code, 1);
    const Reply refused = Send(0x0609);
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.data, Failure(23, -2));
    EXPECT_TRUE(QDir(outsideDir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // The break clears the refused write before the next one starts.
    EXPECT_EQ(Send(3).code, 1);

    // The programs save their documents without a long file name: such a
    // document keeps the name it was sent under, in its header's folders
    // (none here), and a second one does not take its place.
    for (const char* name : { "first.6sd", "second.6sd" }) {
        const QString unnamed = PutDocument(QStringLiteral("unnamed.6sd"), [](CBKorvathenZorIrir& header) {
            header.SetFileHeaderLongFileName(QString());
            header.SetFileHeaderCompany(QString());
        });
        // Appending the name makes the two documents differ, so a second one stored over the first
        // would show.
        const QByteArray bytes = Read(unnamed) + name;
        EXPECT_EQ(Send(0x0608, k4test::PcClient::FirstPiece(QString::fromLatin1(name), 0, 0, bytes)).code, 1);
        EXPECT_EQ(Send(0x0609).code, 1);
        EXPECT_EQ(Read(working + QLatin1Char('/') + QString::fromLatin1(name)), bytes) << name;
    }
    // An empty long name never becomes a file named by the extension alone.
    EXPECT_FALSE(QFileInfo::exists(working + QStringLiteral("/.6sd")));
}

TEST_F(PcLegacyFileServerTest, RenameRemoveDeleteTreeAndMakeDirectory)
{
    PutMatching(QStringLiteral("Acme/P1/A/M/run.6sd"), QStringLiteral("Acme"), QStringLiteral("P1"),
        QStringLiteral("A"), QStringLiteral("M"), QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(working + QStringLiteral("/Acme/P2/A/M")));
    // Renaming into P2 also rewrites the header: plant P2 and long name go.
    EXPECT_EQ(Send(0x060C,
                  k4test::PcClient::RenameData(QStringLiteral("Acme/P1/A/M/run.6sd"), QStringLiteral("Acme/P2/A/M/go.6sd")))
                  .code,
        1);
    const CBKorvathenZorIrir header = LoadHeader(working + QStringLiteral("/Acme/P2/A/M/go.6sd"));
    EXPECT_EQ(header.GetFileHeaderPlant(), QStringLiteral("P2"));
    EXPECT_EQ(header.GetFileHeaderLongFileName(), QStringLiteral("go"));
    // A missing source fails with kind 25, detail 0.
    EXPECT_EQ(Send(0x060C, k4test::PcClient::RenameData(QStringLiteral("gone.6sd"), QStringLiteral("b.6sd"))).data,
        Failure(25, 0));

    EXPECT_EQ(Send(0x0606, Name(QStringLiteral("made"))).code, 1);
    EXPECT_TRUE(QFileInfo(working + QStringLiteral("/made")).isDir());
    // Making the same folder again fails with kind 21.
    EXPECT_EQ(Send(0x0606, Name(QStringLiteral("made"))).data, Failure(21, 17));

    Put(QStringLiteral("userfiles/datafiles/Guest/made/one.bin"), "1");
    const Reply missing = Send(0x0602, Name(QStringLiteral("made/none.bin")));
    // Removing a missing file fails with kind 18 and ENOENT.
    EXPECT_EQ(missing.data, Failure(18, ENOENT));
    EXPECT_EQ(Send(0x0602, Name(QStringLiteral("made/one.bin"))).code, 1);
    EXPECT_FALSE(QFileInfo::exists(working + QStringLiteral("/made/one.bin")));

    Put(QStringLiteral("userfiles/datafiles/Guest/Acme/P2/A/M/second.bin"), "2");
    // 0x0603 deletes the whole tree, including files in subfolders; a second delete fails with
    // kind 19, detail 0.
    EXPECT_EQ(Send(0x0603, Name(QStringLiteral("Acme"))).code, 1);
    EXPECT_FALSE(QFileInfo::exists(working + QStringLiteral("/Acme")));
    EXPECT_EQ(Send(0x0603, Name(QStringLiteral("Acme"))).data, Failure(19, 0));
}

TEST_F(PcLegacyFileServerTest, DeleteTreeRemovesLinksAndNeverWhatTheyPointAt)
{
    const QString kept = outsideDir + QStringLiteral("/kept");
    ASSERT_TRUE(QDir().mkpath(kept));
    ASSERT_TRUE(k4test::WriteFile(kept + QStringLiteral("/precious.bin"), "keep"));
    ASSERT_EQ(::chmod((kept + QStringLiteral("/precious.bin")).toUtf8().constData(), 0644), 0);
    Put(QStringLiteral("userfiles/datafiles/Guest/tree/inner/a.bin"), "a");
    // Links to a folder and to a file, both outside the working directory.
    ASSERT_TRUE(QFile::link(kept, working + QStringLiteral("/tree/inner/out")));
    ASSERT_TRUE(QFile::link(kept + QStringLiteral("/precious.bin"), working + QStringLiteral("/tree/file-link")));

    // The tree goes; its links are removed, not followed.
    EXPECT_EQ(Send(0x0603, Name(QStringLiteral("tree"))).code, 1);
    EXPECT_FALSE(QFileInfo::exists(working + QStringLiteral("/tree")));
    EXPECT_EQ(Read(kept + QStringLiteral("/precious.bin")), QByteArray("keep"));
    struct stat info {};
    ASSERT_EQ(::stat((kept + QStringLiteral("/precious.bin")).toUtf8().constData(), &info), 0);
    // The file behind the link keeps its content and its mode, and its folder stays readable.
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    ASSERT_EQ(::stat(kept.toUtf8().constData(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IRUSR);
}

TEST_F(PcLegacyFileServerTest, NamesOutsideTheDataDirectoryAreRefused)
{
    const QString victim = outsideDir + QStringLiteral("/victim.bin");
    ASSERT_TRUE(k4test::WriteFile(victim, "safe"));
    // A link inside the working directory that points outside.
    ASSERT_TRUE(QFile::link(outsideDir, working + QStringLiteral("/escape")));
    const QString up = QStringLiteral("../../../../../../../outside");
    const struct {
        long command;
        QByteArray data;
        QByteArray failure;
    } cases[] = {
        { 0x0602, Name(up + QStringLiteral("/victim.bin")), Failure(18, EACCES) },
        { 0x0602, Name(QStringLiteral("escape/victim.bin")), Failure(18, EACCES) },
        { 0x0603, Name(up), Failure(19, 0) },
        { 0x0603, Name(QStringLiteral("escape/victim.bin")), Failure(19, 0) },
        { 0x0604, Name(up), Failure(20, -1) },
        { 0x0606, Name(up + QStringLiteral("/newdir")), Failure(21, 28) },
        { 0x0608, k4test::PcClient::FirstPiece(up + QStringLiteral("/w.bin"), 0, 0, "x"), Failure(23, -2) },
        { 0x060A, Name(up + QStringLiteral("/victim.bin")), Failure(24, -1) },
        { 0x060A, Name(QStringLiteral("escape/victim.bin")), Failure(24, -1) },
        { 0x060C, k4test::PcClient::RenameData(up + QStringLiteral("/victim.bin"), QStringLiteral("mine.bin")),
            Failure(25, 0) },
        { 0x060C, k4test::PcClient::RenameData(QStringLiteral("here.bin"), up + QStringLiteral("/new.bin")),
            Failure(25, 0) },
        { 0x060E, Le32(0) + Le32(10) + Name(up + QStringLiteral("/victim.bin")), Failure(1, EACCES) },
        // Requests without a name.
        { 0x0602, QByteArray(), Failure(18, EACCES) },
        { 0x0603, QByteArray(1, '\0'), Failure(19, 0) },
        { 0x060A, QByteArray(1, '\0'), Failure(24, -1) },
    };
    // here.bin exists so that the rename with an outside target has a real source.
    Put(QStringLiteral("userfiles/datafiles/Guest/here.bin"), "here");
    for (const auto& c : cases) {
        const Reply reply = Send(c.command, c.data);
        // Each request is refused with code 2 and the failure listed for it.
        EXPECT_EQ(reply.code, 2) << std::hex << c.command << " " << c.data.constData();
        EXPECT_EQ(reply.data, c.failure) << std::hex << c.command << " " << c.data.constData();
    }
    EXPECT_EQ(Read(victim), QByteArray("safe"));
    // Outside still holds only victim.bin, and the working directory keeps here.bin and the link.
    EXPECT_EQ(QDir(outsideDir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList({ "victim.bin" }));
    EXPECT_TRUE(QFileInfo(working + QStringLiteral("/here.bin")).exists());
    EXPECT_TRUE(QFileInfo(working + QStringLiteral("/escape")).isSymLink());
}

TEST_F(PcLegacyFileServerTest, SelectAndListUsers)
{
    const QString users = dataDir + QStringLiteral("/userfiles/datafiles");
    ASSERT_TRUE(QDir().mkpath(users + QStringLiteral("/Anna")));
    Put(QStringLiteral("userfiles/datafiles/loose.bin"), "x");
    const QByteArray before = files->GetWorkingDirectory();
    // Refused: the parent, a user that does not exist, a file, an empty name and a path; the
    // working directory does not change.
    for (const char* refused : { "..", "Nobody", "loose.bin", "", "../datafiles/../../userfiles" }) {
        EXPECT_EQ(Send(0x0610, QByteArray(refused) + '\0').code, 2) << refused;
        EXPECT_EQ(files->GetWorkingDirectory(), before) << refused;
    }
    // Trailing spaces are cut, and the working directory becomes that user's folder, in canonical
    // form.
    EXPECT_EQ(Send(0x0610, QByteArray("Anna  ") + '\0').code, 1);
    EXPECT_EQ(QString::fromLocal8Bit(files->GetWorkingDirectory()), QDir(users + QStringLiteral("/Anna")).canonicalPath());

    const Reply list = Send(0x0611);
    EXPECT_EQ(list.code, 0x0612);
    // Names are separated by zero bytes and the list is closed by two; they are sorted because
    // their order is not fixed.
    EXPECT_TRUE(list.data.endsWith(QByteArray("\0\0", 2)));
    QList<QByteArray> names = list.data.left(list.data.size() - 2).split('\0');
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, QList<QByteArray>({ "Anna", "Guest" }));
}

TEST_F(PcLegacyFileServerTest, TransfersDoNotMixAndAMissingTemporaryFileStopsTheWrite)
{
    // A write started during a read ends the read; a later read does not
    // see the write's bytes.
    Put(QStringLiteral("userfiles/datafiles/Guest/big.bin"), QByteArray(3000, 'r'));
    ASSERT_EQ(Send(0x060A, Name(QStringLiteral("big.bin"))).code, 0x060B);
    EXPECT_TRUE(files->IsSending());
    // A first write piece during a read ends the read.
    EXPECT_EQ(Send(0x0608, k4test::PcClient::FirstPiece(QStringLiteral("w.bin"), 0, 0, "WWWW")).code, 1);
    EXPECT_FALSE(files->IsSending());
    const Reply read = Send(0x060A, Name(QStringLiteral("big.bin")));
    ASSERT_EQ(read.code, 0x060B);
    // Piece number 0 at byte 18: the read starts over, without the write's bytes.
    EXPECT_EQ(k4test::PcClient::Field16(read.data, 18), 0);
    EXPECT_FALSE(read.data.contains("WWWW"));
    // The read in turn ended the write.
    EXPECT_FALSE(files->IsReceiving());
    EXPECT_EQ(Send(3).code, 1);

    // The folder of writes is the program's own: where a file, a link or a
    // folder others may use stands in its place, nothing is collected.
    const QString elsewhere = outsideDir + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const struct {
        const char* what;
        std::function<bool()> place;
    } places[] = {
        { "a file", [&] { return k4test::WriteFile(collectingDir, "x"); } },
        { "a link", [&] { return QFile::link(elsewhere, collectingDir); } },
        { "open to others",
            [&] {
                // Mode 0755 lets others read and enter the folder.
                return QDir().mkdir(collectingDir)
                    && ::chmod(QFile::encodeName(collectingDir).constData(), 0755) == 0;
            } },
    };
    for (const auto& place : places) {
        // Clears what the previous case left: a file or link by remove, a folder by
        // removeRecursively.
        QFile::remove(collectingDir);
        QDir(collectingDir).removeRecursively();
        ASSERT_TRUE(place.place()) << place.what;
        const Reply noTemporary
            = Send(0x0608, k4test::PcClient::FirstPiece(QStringLiteral("t.bin"), 0, 0, "x"));
        // With any of these in place, the first piece fails with kind 23, detail -1, and no write
        // is under way.
        EXPECT_EQ(noTemporary.data, Failure(23, -1)) << place.what;
        EXPECT_FALSE(files->IsReceiving()) << place.what;
        EXPECT_EQ(Send(0x0608, k4test::PcClient::LaterPiece(1, "y")).data, Failure(23, -3)) << place.what;
    }
    // Nothing reached the folder the link pointed at.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

TEST_F(PcLegacyFileServerTest, CutAndOversizedRequestsAreRefused)
{
    const QByteArray first = k4test::PcClient::FirstPiece(QStringLiteral("cut.bin"), 0, 0, "0123456789");
    // Every shorter prefix of a valid first piece, from empty up, is refused and starts no write.
    for (int cut = 0; cut < first.size(); ++cut) {
        const Reply reply = Send(0x0608, first.left(cut));
        EXPECT_EQ(reply.code, 2) << cut;
        EXPECT_FALSE(files->IsReceiving()) << cut;
    }
    // Piece lengths beyond the data and negative piece numbers.
    QByteArray tooLong = first;
    tooLong[first.size() - 14] = char(0x7F);
    EXPECT_EQ(Send(0x0608, tooLong).data, Failure(23, -3));
    // The unmodified first piece is still accepted, so only the changed byte caused the refusal.
    EXPECT_EQ(Send(0x0608, first).code, 1);
    EXPECT_EQ(Send(0x0608, k4test::PcClient::LaterPiece(-1, "x")).data, Failure(23, -3));
    EXPECT_EQ(Send(3).code, 1);
    // Rename lengths past the end, names without a closing zero.
    Put(QStringLiteral("userfiles/datafiles/Guest/r.bin"), "r");
    // Two 16-bit values and then the names. The three cases: a length of 200, past the end; a
    // length of -3; and a first name with nothing after it.
    for (const QByteArray& rename : { Le16(200) + Le16(0) + QByteArray("a.bin"), Le16(-3) + Le16(0) + "a.bin",
             Le16(6) + Le16(0) + QByteArray("a.bin\0", 6) })
        EXPECT_EQ(Send(0x060C, rename).data, Failure(25, 0));
    // A well-formed rename of r.bin, after which b.bin exists.
    EXPECT_EQ(Send(0x060C, Le16(6) + Le16(0) + QByteArray("b.bin\0r.bin", 11)).code, 1);
    EXPECT_TRUE(QFileInfo::exists(working + QStringLiteral("/b.bin")));
    // Range requests cut short of their 8-byte head are refused.
    for (int cut = 0; cut < 8; ++cut)
        EXPECT_EQ(Send(0x060E, Le32(0).left(cut)).code, 2);
}

// The whole road: the PC's telegrams over the device port to the link's
// own file server.
class PcLegacyFileLinkTest : public PcLegacyFileServerTest {
protected:
    void SetUp() override
    {
        PcLegacyFileServerTest::SetUp();
        // No start delay and short retries, so the link opens quickly.
        CPCLinkTiming::s_iStartDelayMs = 0;
        CPCLinkTiming::s_iOpenRetryMs = 20;
        CPCLinkTiming::s_iDriverSleepMs = 0;
        CPCLinkTiming::s_iSecondMs = 50;
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
        ASSERT_TRUE(k4test::PcClient::SetConnectionState(1));
        ASSERT_TRUE(pc.Open());
        ASSERT_NO_FATAL_FAILURE(StartLink());
    }
    // The link of a program that starts, once it answers.
    void StartLink()
    {
        link = CJXSingleton<CPCCommunicationManager>::GetInstance();
        // The link's file server works on the same Guest folder as the fixture.
        link->SetWorkingDirectory(working);
        // The port may still be opening: ask until the first answer comes.
        QElapsedTimer timer;
        timer.start();
        k4test::PcClient::Answer answer;
        // Format serves as a probe: its refusal, code 2, shows that the file server is reached
        // through the link.
        while (timer.elapsed() < 5000 && !pc.Request(0x0607, QByteArray(), answer, 200)) {
        }
        ASSERT_EQ(answer.code, 2u);
    }
    void TearDown() override
    {
        CJXSingleton<CPCCommunicationManager>::DestroyInstance();
        pc.Close();
        CPCLinkTiming::Restore();
        PcLegacyFileServerTest::TearDown();
    }

    k4test::PcClient pc;
    CPCCommunicationManager* link = nullptr;
};

TEST_F(PcLegacyFileLinkTest, PcListsReadsAndWritesFiles)
{
    k4test::PcClient::Drive drive;
    ASSERT_TRUE(pc.DriveInfo(drive)) << qPrintable(pc.Error());
    EXPECT_EQ(drive.label, QByteArray("PESKARO_DISK"));

    for (int i = 0; i < 25; ++i)
        Put(QStringLiteral("userfiles/datafiles/Guest/Acme/f%1.bin").arg(i, 2, 10, QLatin1Char('0')), "x");
    k4test::PcClient::Page page;
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(pc.ListPage(QStringLiteral("Acme"), page, answer));
    EXPECT_EQ(page.entries.size(), 20);
    EXPECT_FALSE(page.last);
    ASSERT_TRUE(pc.ListPage(QStringLiteral("Acme"), page, answer));
    EXPECT_EQ(page.entries.size(), 5);
    EXPECT_TRUE(page.last);

    QByteArray content;
    for (int i = 0; i < 2500; ++i)
        content.append(char('a' + i % 26));
    // 2500 bytes sent in pieces of 900, 900 and 700, then the end.
    ASSERT_TRUE(pc.Request(0x0608,
        k4test::PcClient::FirstPiece(QStringLiteral("Acme/sent.bin"), 0x466D, 0x3BB9, content.left(900)), answer));
    EXPECT_EQ(answer.code, 1u);
    ASSERT_TRUE(pc.Request(0x0608, k4test::PcClient::LaterPiece(1, content.mid(900, 900)), answer));
    ASSERT_TRUE(pc.Request(0x0608, k4test::PcClient::LaterPiece(2, content.mid(1800)), answer));
    ASSERT_TRUE(pc.Request(0x0609, QByteArray(), answer));
    EXPECT_EQ(answer.code, 1u);
    EXPECT_EQ(Read(working + QStringLiteral("/Acme/sent.bin")), content);

    k4test::PcClient::Received file;
    ASSERT_TRUE(pc.ReadFile(QStringLiteral("Acme/sent.bin"), file, answer)) << qPrintable(pc.Error());
    EXPECT_EQ(file.content, content);
    // The read reports the date and time words the write was given, in three pieces.
    EXPECT_EQ(file.date, 0x466D);
    EXPECT_EQ(file.time, 0x3BB9);
    EXPECT_EQ(file.pieces.size(), 3);

    ASSERT_TRUE(pc.Request(0x0611, QByteArray(), answer));
    EXPECT_EQ(answer.code, 0x0612u);
    // Only Guest exists, so the list is that name and the closing zeros.
    EXPECT_EQ(answer.data, QByteArray("Guest\0\0", 7));
}

// What a legacy write leaves when the program is killed, its collecting file
// and the end's own temporary file beside the document, lies where the next
// start finds it: the collecting file goes, the end's file keeps no byte (as
// a part file's mark it is never listed, and goes once the PC starts over),
// and the document stays as it was.
TEST_F(PcLegacyFileLinkTest, WhatAKilledLegacyWriteLeftGoesAtTheNextStart)
{
    const QString folder = working + QStringLiteral("/Acme");
    const QString document = Put(QStringLiteral("userfiles/datafiles/Guest/Acme/doc.bin"), "older");
    // The names the writer gives its files, as a write makes them.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE), 0);
    QByteArray content;
    for (int i = 0; i < 2500; ++i)
        content.append(char('a' + i % 26));
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(pc.Request(0x0608,
        k4test::PcClient::FirstPiece(QStringLiteral("Acme/doc.bin"), 0x466D, 0x3BB9, content.left(900)),
        answer));
    EXPECT_EQ(answer.code, 1u);
    const QStringList collecting = QDir(collectingDir).entryList(QDir::Files | QDir::Hidden);
    // While collecting, exactly one file lies in the collecting folder.
    ASSERT_EQ(collecting.size(), 1);
    ASSERT_TRUE(pc.Request(0x0608, k4test::PcClient::LaterPiece(1, content.mid(900)), answer));
    ASSERT_TRUE(pc.Request(0x0609, QByteArray(), answer));
    EXPECT_EQ(answer.code, 1u);
    EXPECT_EQ(Read(document), content);
    QStringList created;
    alignas(struct inotify_event) char events[4096];
    const ssize_t length = ::read(watch, events, sizeof events);
    // Each event is a fixed struct followed by len bytes of name; the loop steps over both.
    for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const struct inotify_event*>(events + at);
        if (event->len > 0)
            created << QFile::decodeName(event->name);
        at += ssize_t(sizeof(struct inotify_event) + event->len);
    }
    ::close(watch);
    // Only one name appears: the end's copy, since the document existed already.
    ASSERT_EQ(created.size(), 1) << qPrintable(created.join(' '));
    const QString copy = folder + QLatin1Char('/') + created.first();

    // The program is killed while the next write collects and during the
    // next end's copy: the files as it leaves them.
    CJXSingleton<CPCCommunicationManager>::DestroyInstance();
    ASSERT_TRUE(k4test::WriteFile(collectingDir + QLatin1Char('/') + collecting.first(), content.left(900)));
    ASSERT_TRUE(k4test::WriteFile(copy, content.left(1800)));
    // A new link starts on the same folders.
    ASSERT_NO_FATAL_FAILURE(StartLink());
    EXPECT_TRUE(
        QDir(collectingDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // The copy stays, but emptied.
    EXPECT_EQ(QFileInfo(copy).size(), 0);
    EXPECT_EQ(Read(document), content);
    // Listed nowhere; gone once the PC starts over (the split list).
    k4test::PcClient::Page page;
    ASSERT_TRUE(pc.ListPage(QStringLiteral("Acme"), page, answer));
    ASSERT_EQ(page.entries.size(), 1);
    EXPECT_EQ(page.entries.first().name + '.' + page.entries.first().extension, QByteArray("doc.bin"));
    QStringList paths;
    // The other listing, asked from the top, shows only the document in the folder, and the copy
    // is gone afterwards.
    ASSERT_TRUE(pc.List(QStringLiteral("/"), paths, true)) << qPrintable(pc.Error());
    EXPECT_EQ(paths.filter(folder + QLatin1Char('/')), QStringList({ document }));
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(Read(document), content);
}
