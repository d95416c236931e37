// The PC link against a PC that sends any telegram, on a data directory whose
// links lead up, out and round in circles: nothing outside the data directory
// is read, written or removed, the data directory keeps its fixed folders,
// and transfers stay within the room and time the instrument gives them.

#include "basemodel/CBKorvathenZorIrir.h"
#include "hardware/CJXMountSystem.h"
#include "hardware/CJXSystemClock.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCCommander.h"
#include "pclink/CPCDataPath.h"
#include "pclink/CPCFileServer.h"
#include "pclink/CPCHardwareInformation.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCNewPcCommunicationSplitServer.h"
#include "pclink/CPCSplitRawBlock.h"
#include "pclink/tests/PcConfigurationSupport.h"
#include "pclink/tests/PcUserFilesSupport.h"
#include "tests/sim/pcclient/PcClient.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sys/stat.h>

using k4test::PcClient;

namespace {

const QByteArray kConfineMarker = "OUTSIDE-SECRET";

// Free space as the test sets it.
class ConfineMounts : public CJXMountSystem {
public:
    bool FreeSpace(const QByteArray&, quint64& bytes) override
    {
        bytes = free;
        return true;
    }
    std::atomic<quint64> free { quint64(1) << 40 };
};

// An interval clock the test moves.
class ConfineClock : public CJXSystemClock {
public:
    qint64 MonotonicMs() override { return now; }
    std::atomic<qint64> now { 1000000 };
};

} // namespace

class PcConfinementTest : public PcUserFilesTest {
protected:
    void SetUp() override
    {
        PcUserFilesTest::SetUp();
        CJXSystemClock::ApplyTimeZone("UTC");
        pcconfig::PrinterService::UseNoPrintingSystem(k4test::SysPath("/run/cups/cups.sock"));
        ResetServers();
        CJXMountSystem::SetInstance(&mounts);
        CJXSystemClock::SetInstance(&clock);

        guest = dataDir + "/userfiles/datafiles/Guest";
        for (const char* folder : { "/english", "/images", "/fonts", "/projects", "/userfiles/autosave",
                 "/userfiles/tolerances", "/userfiles/templates", "/userfiles/configfiles",
                 "/userfiles/datafiles/Guest/Acme/Plant/Area/Train" })
            ASSERT_TRUE(QDir().mkpath(dataDir + folder));
        Put("settings.ini", "[language]\nEnglish=1\n");
        Put("english/keymap.ini", "[keys]\n");
        Put("userfiles/autosave/last.6sd", "autosaved");
        Put("userfiles/datafiles/Guest/Acme/Plant/Area/Train/run.6sd", "inside document");

        // Outside: a document whose header names other folders, files of
        // several modes, a folder.
        secret = outsideDir + "/secret.6sd";
        CBKorvathenZorIrir header;
        header.SetFileHeaderCompany(QString::fromLatin1(kConfineMarker));
        header.SetFileHeaderUserName(QString::fromLatin1(kConfineMarker));
        ASSERT_TRUE(header.Save(secret, true));
        {
            QFile file(secret);
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write(kConfineMarker);
        }
        ASSERT_TRUE(k4test::WriteFile(outsideDir + "/plain.txt", kConfineMarker + " plain"));
        ASSERT_TRUE(k4test::WriteFile(outsideDir + "/folder/deep.csv", kConfineMarker + ",1\n"));
        ::chmod(QFile::encodeName(outsideDir + "/plain.txt").constData(), 0640);
        ::chmod(QFile::encodeName(outsideDir + "/folder/deep.csv").constData(), 0600);

        // Links up, out, in and in circles.
        ASSERT_TRUE(QFile::link(dataDir, guest + "/home"));
        ASSERT_TRUE(QFile::link("../../..", guest + "/up"));
        ASSERT_TRUE(QFile::link(outsideDir, guest + "/out"));
        ASSERT_TRUE(QFile::link(secret, guest + "/outdoc.6sd"));
        ASSERT_TRUE(QFile::link(outsideDir + "/folder/deep.csv", guest + "/Acme/deep.csv"));
        ASSERT_TRUE(QFile::link("loopB", guest + "/loopA"));
        ASSERT_TRUE(QFile::link("loopA", guest + "/loopB"));
        ASSERT_TRUE(QFile::link(".", guest + "/self"));
        ASSERT_TRUE(QFile::link(dataDir + "/userfiles/autosave", guest + "/saved"));
        outsideBefore = OutsideState();

        files.reset(new CPCFileServer(guest.toLocal8Bit().constData()));
        commander.reset(new CPCCommander);
        commander->SetHardwareInformation(&information);
        commander->SetFileServer(files.get());
    }
    void TearDown() override
    {
        commander.reset();
        files.reset();
        CJXSystemClock::SetInstance(nullptr);
        CJXMountSystem::SetInstance(nullptr);
        ResetServers();
        pcconfig::PrinterService::Drop();
        PcUserFilesTest::TearDown();
    }
    static void ResetServers()
    {
        CPCNewPcCommunicationServer::DestroyInstance();
        CPCNewPcCommunicationSplitServer::DestroyInstance();
        CPCNewPcCommunicationSplitServer::ResetTransferState();
        CPCSplitRawBlock::s_bSplitReceiving = false;
        CPCSplitRawBlock::s_strPartialFileName.clear();
    }

    // Every entry outside the data directory with its mode, size, time and
    // bytes.
    QMap<QString, QString> OutsideState() const
    {
        QMap<QString, QString> state;
        QDirIterator entries(outsideDir,
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
            QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            struct stat info {};
            ::lstat(QFile::encodeName(path).constData(), &info);
            state.insert(path,
                QStringLiteral("%1 %2 %3 %4")
                    .arg(info.st_mode, 0, 8)
                    .arg(qint64(info.st_size))
                    .arg(qint64(info.st_mtime))
                    .arg(QString::fromLatin1(Read(path).toHex())));
        }
        return state;
    }
    void ExpectOutsideUnchanged() const
    {
        const QMap<QString, QString> now = OutsideState();
        EXPECT_EQ(now.keys(), outsideBefore.keys());
        for (const QString& path : outsideBefore.keys())
            EXPECT_EQ(now.value(path), outsideBefore.value(path)) << qPrintable(path);
    }
    void ExpectDataDirectoryComplete() const
    {
        for (const char* folder : { "", "/english", "/images", "/fonts", "/userfiles", "/userfiles/datafiles",
                 "/userfiles/datafiles/Guest", "/userfiles/autosave", "/userfiles/tolerances",
                 "/userfiles/templates", "/userfiles/configfiles" })
            EXPECT_TRUE(QFileInfo(dataDir + folder).isDir()) << folder;
        EXPECT_TRUE(QFileInfo::exists(dataDir + "/settings.ini"));
        EXPECT_TRUE(QFileInfo::exists(dataDir + "/english/keymap.ini"));
        EXPECT_TRUE(QFileInfo::exists(dataDir + "/userfiles/autosave/last.6sd"));
    }

    struct Reply {
        int code = 0;
        QByteArray data;
    };
    Reply Legacy(long command, const QByteArray& data = QByteArray())
    {
        CPCByteBuffer request;
        Fill(request, data);
        CPCByteBuffer answer;
        Reply reply;
        reply.code = commander->HandleFileTransferTelegram(command, &request, &answer);
        reply.data = Bytes(answer);
        return reply;
    }
    static Reply Block(int code, const QByteArray& body)
    {
        CPCByteBuffer request;
        Fill(request, body);
        CPCByteBuffer answer;
        Reply reply;
        reply.code = CPCNewPcCommunicationServer::GetInstance()->HandleTelegram(code, &request, &answer);
        reply.data = Bytes(answer);
        return reply;
    }
    static Reply Split(int code, const QByteArray& body = QByteArray())
    {
        CPCByteBuffer request;
        Fill(request, body);
        CPCByteBuffer answer;
        Reply reply;
        reply.code = CPCNewPcCommunicationSplitServer::GetInstance()->HandleTelegram(code, &request, &answer);
        reply.data = Bytes(answer);
        return reply;
    }
    static QByteArray Commands(const QList<QPair<int, QByteArray>>& commands)
    {
        QList<PcClient::Block> blocks;
        for (const auto& command : commands)
            blocks << PcClient::Block { 0x72, PcClient::Command(command.first, command.second) };
        return PcClient::SuperBlock(blocks);
    }
    static QByteArray Pieces(const QString& name, uint32_t rest, const QByteArray& data)
    {
        return PcClient::SuperBlock({ PcClient::Block { 0x71, PcClient::SplitPiece(name, 0, rest, data) } });
    }
    QStringList TemporaryFiles() const
    {
        return QDir(collectingDir)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    }

    ConfineMounts mounts;
    ConfineClock clock;
    QString guest;
    QString secret;
    QMap<QString, QString> outsideBefore;
    CPCHardwareInformation information;
    std::unique_ptr<CPCFileServer> files;
    std::unique_ptr<CPCCommander> commander;
};

// ---- reading ---------------------------------------------------------------

TEST_F(PcConfinementTest, LinksAreFollowedBeforeTheDotDotsThatComeAfterThem)
{
    // "home" leads to the data directory: three levels up from there is the
    // folder that holds the outside one, while the text alone stays inside.
    const QString climbing[] = {
        guest + "/home/../../../outside/secret.6sd",
        guest + "/up/../../../outside/secret.6sd",
        guest + "/home/../../../outside",
        guest + "/self/home/../../../outside/plain.txt",
        guest + "/loopA",
        guest + "/loopA/x",
        guest + "/self/self/../../../../../../outside/folder",
        // The system ends a name at its first zero byte.
        guest + "/home/.." + QChar(0) + "inside",
        dataDir + "/.." + QChar(0),
    };
    for (const QString& path : climbing) {
        QString resolved;
        EXPECT_FALSE(CPCDataPath::Resolve(path, resolved))
            << qPrintable(path) << " -> " << qPrintable(resolved);
    }
    // Links that stay inside resolve where the kernel goes.
    QString resolved;
    ASSERT_TRUE(CPCDataPath::Resolve(guest + "/home/userfiles/../settings.ini", resolved));
    EXPECT_EQ(resolved, QFileInfo(dataDir + "/settings.ini").canonicalFilePath());
    ASSERT_TRUE(CPCDataPath::Resolve(guest + "/saved/../datafiles/Guest/self/new.6sd", resolved));
    EXPECT_EQ(resolved, QFileInfo(guest).canonicalFilePath() + "/new.6sd");
}

TEST_F(PcConfinementTest, NoBlockServerReadsAFileThroughALinkThatClimbs)
{
    const QString viaHome = guest + "/home/../../../outside/secret.6sd";
    const QString companion = "/companion/datafiles/Guest/home/../../../outside/secret.6sd";
    const QByteArray answers[] = {
        Block(0x1620, PcClient::Directory(viaHome)).data,
        Block(0x1620, PcClient::Directory(companion)).data,
        Block(0x1620, PcClient::Directory(guest + "/up/../../../outside")).data,
        Split(0x1820, PcClient::Directory(viaHome)).data,
        Split(0x1801).data,
        Split(0x1820, PcClient::Directory(companion)).data,
        Split(0x1801).data,
        Block(0x1610, PcClient::Directory(guest + "/home/../../../outside")).data,
        Block(0x1620, PcClient::Directory(QStringLiteral("/companion/datafiles/Guest/home/../../../outside") + QChar(0) + "x")).data,
        Block(0x1620, PcClient::Directory(guest + "/home/../../../outside/secret.6sd" + QChar(0) + "x")).data,
    };
    for (const QByteArray& answer : answers) {
        EXPECT_FALSE(answer.contains(kConfineMarker)) << answer.constData();
        EXPECT_FALSE(answer.contains("Company=")) << answer.constData();
        EXPECT_FALSE(answer.contains("secret.6sd")) << answer.constData();
    }
    // The legacy server reads neither through the climbing link nor through
    // one that points out.
    for (const QString& name : { QStringLiteral("home/../../../outside/secret.6sd"),
             QStringLiteral("outdoc.6sd"), QStringLiteral("Acme/deep.csv") }) {
        const Reply read = Legacy(0x060A, PcClient::LegacyName(name));
        EXPECT_EQ(read.code, 2) << qPrintable(name);
        EXPECT_FALSE(read.data.contains(kConfineMarker)) << qPrintable(name);
        const Reply sniff = Legacy(0x060E, Le32(0) + Le32(64) + PcClient::LegacyName(name));
        EXPECT_FALSE(sniff.data.contains(kConfineMarker)) << qPrintable(name);
    }
    ExpectOutsideUnchanged();
    ExpectDataDirectoryComplete();
}

// ---- writing -----------------------------------------------------------------

TEST_F(PcConfinementTest, RenamingALinkThatPointsOutRewritesNoHeaderOutside)
{
    for (const auto& names :
        { qMakePair(QStringLiteral("outdoc.6sd"), QStringLiteral("Acme/Plant/moved.6sd")),
            qMakePair(QStringLiteral("Acme/deep.csv"), QStringLiteral("moved.csv")) }) {
        const Reply reply = Legacy(0x060C, PcClient::RenameData(names.first, names.second));
        EXPECT_EQ(reply.code, 2) << qPrintable(names.first);
        // Nothing was moved either.
        EXPECT_TRUE(QFileInfo(guest + "/" + names.first).isSymLink()) << qPrintable(names.first);
        EXPECT_FALSE(QFileInfo::exists(guest + "/" + names.second)) << qPrintable(names.second);
    }
    // Writes through the climbing link land nowhere.
    EXPECT_EQ(
        Legacy(0x0608, PcClient::FirstPiece("home/../../../outside/folder/deep.csv", 0x4A21, 0, "piece"))
            .code,
        2);
    EXPECT_FALSE(files->IsReceiving());
    EXPECT_EQ(Split(0x1800, Pieces(guest + "/home/../../../outside/plain.txt", 0, "piece")).code, 2);
    EXPECT_EQ(Block(0x1600,
                  Commands({ { 0x40, (guest + "/home/../../../outside/plain.txt").toUtf8() },
                      { 0x41, (guest + "/up/../../../outside/folder").toUtf8() } }))
                  .code,
        2);
    ExpectOutsideUnchanged();
    ExpectDataDirectoryComplete();
}

// ---- deleting ----------------------------------------------------------------

TEST_F(PcConfinementTest, TheDataDirectoryAndItsFixedFoldersAreNeverRemovedOrRenamed)
{
    const QByteArray data = dataDir.toUtf8();
    // Block commands: remove a folder's content, rename.
    const QList<QPair<int, QByteArray>> refused = {
        { 0x41, data },
        { 0x41, data + "/" },
        { 0x41, guest.toUtf8() + "/home" },
        { 0x41, data + "/english" },
        { 0x41, data + "/userfiles" },
        { 0x41, data + "/userfiles/autosave" },
        { 0x41, guest.toUtf8() + "/saved" },
        { 0x43, "'" + data + "/images' '" + data + "/pictures'" },
        { 0x43, "'" + data + "/userfiles/tolerances' '" + data + "/projects/t'" },
        { 0x44, "'" + data + "/projects' '" + data + "/fonts'" },
    };
    for (const auto& command : refused)
        EXPECT_EQ(Block(0x1600, Commands({ command })).code, 2) << command.second.constData();
    // The legacy server: its user root, the folders above it and the fixed
    // folders, by ".", by climbing and through a link.
    for (const char* name : { ".", "..", "../..", "../../autosave", "saved/.", "self/." }) {
        EXPECT_EQ(Legacy(0x0603, PcClient::LegacyName(name)).code, 2) << name;
        EXPECT_EQ(Legacy(0x0602, PcClient::LegacyName(name)).code, 2) << name;
    }
    for (const char* name : { ".", "../../autosave", "../../../../fonts" })
        EXPECT_EQ(Legacy(0x060C, PcClient::RenameData(name, "renamed")).code, 2) << name;
    ExpectDataDirectoryComplete();
    EXPECT_TRUE(QFileInfo::exists(guest + "/Acme/Plant/Area/Train/run.6sd"));
    EXPECT_TRUE(QFileInfo::exists(dataDir + "/projects"));
    ExpectOutsideUnchanged();

    // Folders of the PC's own go as before, and a link goes as a link.
    Put("projects/d1/file", "x");
    EXPECT_EQ(Block(0x1600, Commands({ { 0x41, data + "/projects/d1" } })).code, 1);
    EXPECT_FALSE(QFileInfo::exists(dataDir + "/projects/d1/file"));
    Put("userfiles/datafiles/Guest/mine/file", "x");
    EXPECT_EQ(Legacy(0x0603, PcClient::LegacyName("mine")).code, 1);
    EXPECT_FALSE(QFileInfo::exists(guest + "/mine"));
    for (const char* link : { "saved", "home", "self" }) {
        EXPECT_EQ(Legacy(0x0603, PcClient::LegacyName(link)).code, 1) << link;
        EXPECT_FALSE(QFileInfo(guest + "/" + link).isSymLink()) << link;
    }
    ExpectDataDirectoryComplete();
}

// ---- transfers -----------------------------------------------------------------

TEST_F(PcConfinementTest, SplitContinuationsBelongToTheFileTheirFirstPieceBegan)
{
    EXPECT_EQ(Split(0x1830, Pieces(guest + "/a.bin", 3, "abc")).code, 0x1801);
    // A continuation naming another file, inside or out, writes nothing.
    EXPECT_EQ(Split(0x1801, Pieces(guest + "/b.bin", 0, "xyz")).code, 2);
    EXPECT_EQ(Split(0x1801, Pieces(dataDir + "/settings.ini", 0, "xyz")).code, 2);
    EXPECT_FALSE(QFileInfo::exists(guest + "/b.bin"));
    EXPECT_EQ(Read(dataDir + "/settings.ini"), QByteArray("[language]\nEnglish=1\n"));
    // The transfer it began goes on.
    EXPECT_EQ(Split(0x1801, Pieces(guest + "/a.bin", 0, "def")).code, 0x1801);
    EXPECT_EQ(Read(guest + "/a.bin"), QByteArray("abcdef"));
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);
    ExpectOutsideUnchanged();
}

TEST_F(PcConfinementTest, SplitTransfersStopAtTheKeptSpaceAndWhenTheyStall)
{
    // Room for the first piece only: the continuation removes the partial file.
    mounts.free = CPCDataPath::KEPT_FREE_BYTES + 5;
    EXPECT_EQ(Split(0x1830, Pieces(guest + "/big.bin", 10, "01234")).code, 0x1801);
    mounts.free = CPCDataPath::KEPT_FREE_BYTES + 4;
    EXPECT_EQ(Split(0x1801, Pieces(guest + "/big.bin", 5, "56789")).code, 2);
    EXPECT_FALSE(QFileInfo::exists(guest + "/big.bin"));
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);
    // Its last piece, once there is room again, is no whole file.
    mounts.free = quint64(1) << 40;
    EXPECT_EQ(Split(0x1800, Pieces(guest + "/big.bin", 0, "abcde")).code, 2);
    EXPECT_FALSE(QFileInfo::exists(guest + "/big.bin"));
    mounts.free = CPCDataPath::KEPT_FREE_BYTES + 4;
    // Without room even for the first piece nothing is written, and an
    // older file of that name stays.
    Put("userfiles/datafiles/Guest/old.bin", "old");
    EXPECT_EQ(Split(0x1800, Pieces(guest + "/old.bin", 0, "0123456789")).code, 2);
    EXPECT_EQ(Read(guest + "/old.bin"), QByteArray("old"));
    EXPECT_EQ(Block(0x1630,
                  PcClient::SuperBlock({ PcClient::Block {
                      0x71, Text((guest + "/raw.bin").toUtf8()) + OldTime() + Le32(10) + "0123456789" } }))
                  .code,
        2);
    EXPECT_FALSE(QFileInfo::exists(guest + "/raw.bin"));

    // A transfer that stalls past the time-out is given up with its file.
    mounts.free = quint64(1) << 40;
    EXPECT_EQ(Split(0x1830, Pieces(guest + "/slow.bin", 3, "abc")).code, 0x1801);
    clock.now += CPCSplitRawBlock::SPLIT_RECEIVE_TIMEOUT_MS - 1;
    EXPECT_EQ(Split(0x1801, Pieces(guest + "/slow.bin", 2, "d")).code, 0x1801);
    clock.now += CPCSplitRawBlock::SPLIT_RECEIVE_TIMEOUT_MS + 1;
    EXPECT_EQ(Split(0x1801, Pieces(guest + "/slow.bin", 0, "ef")).code, 2);
    EXPECT_FALSE(QFileInfo::exists(guest + "/slow.bin"));
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);
    // The same last piece sent again is still no whole file.
    EXPECT_EQ(Split(0x1800, Pieces(guest + "/slow.bin", 0, "ef")).code, 2);
    EXPECT_FALSE(QFileInfo::exists(guest + "/slow.bin"));
    ExpectOutsideUnchanged();
}

TEST_F(PcConfinementTest, SplitUploadsThatDoNotAddUpAreNeverLeftAsWholeFiles)
{
    // A first piece of two bytes with that much announced still to come:
    // 2 GiB and more is a count beyond any file, not a last piece.
    const struct {
        uint32_t rest;
        int code;
    } firsts[] = {
        { 1000, 0x1801 },
        { 0x7FFFFFFD, 0x1801 },
        { 0x7FFFFFFE, 2 },
        { 0x80000000u, 2 },
        { 0xFFFFFFFFu, 2 },
    };
    for (const auto& first : firsts) {
        Put("userfiles/datafiles/Guest/u.bin", "older");
        EXPECT_EQ(Split(0x1830, Pieces(guest + "/u.bin", first.rest, "ab")).code, first.code) << first.rest;
        EXPECT_EQ(CPCSplitRawBlock::s_bFileSplit, first.code == 0x1801) << first.rest;
        // What follows a refused first piece begins no file of its own.
        if (first.code == 2) {
            EXPECT_EQ(Split(0x1801, Pieces(guest + "/u.bin", 1, "cd")).code, 2) << first.rest;
            EXPECT_EQ(Split(0x1800, Pieces(guest + "/u.bin", 0, "e")).code, 2) << first.rest;
        }
        // The PC goes on with another file: neither an unfinished nor a
        // refused upload replaced the older file, and no piece stays.
        EXPECT_EQ(Split(0x1830, Pieces(guest + "/next.bin", 0, "n")).code, 0x1801);
        EXPECT_EQ(Read(guest + "/u.bin"), QByteArray("older")) << first.rest;
        EXPECT_EQ(QDir(guest).entryList({ "u.bin.*" }, QDir::AllEntries | QDir::Hidden), QStringList()) << first.rest;
    }

    // Continuations must bring what the piece before announced: a last
    // piece short of it or beyond it, or one announcing more than before,
    // ends the transfer with its file.
    const struct {
        uint32_t rest;
        const char* data;
    } wrongs[] = { { 0, "de" }, { 0, "defgh" }, { 5, "d" }, { 0x80000000u, "d" } };
    for (const auto& wrong : wrongs) {
        EXPECT_EQ(Split(0x1830, Pieces(guest + "/c.bin", 3, "abc")).code, 0x1801);
        EXPECT_EQ(Split(0x1801, Pieces(guest + "/c.bin", wrong.rest, wrong.data)).code, 2) << wrong.data;
        EXPECT_FALSE(QFileInfo::exists(guest + "/c.bin")) << wrong.data;
        EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit) << wrong.data;
    }
    // Nor do pieces whose temporary file went under way: the older file stays.
    Put("userfiles/datafiles/Guest/c.bin", "older");
    EXPECT_EQ(Split(0x1830, Pieces(guest + "/c.bin", 3, "abc")).code, 0x1801);
    const QStringList collecting = QDir(guest).entryList({ "c.bin.*" }, QDir::Files | QDir::Hidden);
    ASSERT_EQ(collecting.size(), 1);
    ASSERT_TRUE(QFile::remove(guest + "/" + collecting.first()));
    EXPECT_EQ(Split(0x1801, Pieces(guest + "/c.bin", 0, "def")).code, 2);
    EXPECT_EQ(Read(guest + "/c.bin"), QByteArray("older"));
    // Only the upload's empty mark is left, until the PC starts over.
    const QStringList marks = QDir(guest).entryList({ "c.bin.*" }, QDir::AllEntries | QDir::Hidden);
    ASSERT_EQ(marks.size(), 1);
    EXPECT_TRUE(CPCSplitRawBlock::IsPartFileName(marks.first()));
    EXPECT_EQ(QFileInfo(guest + "/" + marks.first()).size(), 0);
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);
    // Pieces that add up make the whole file.
    EXPECT_EQ(Split(0x1830, Pieces(guest + "/c.bin", 4, "abc")).code, 0x1801);
    EXPECT_EQ(Split(0x1801, Pieces(guest + "/c.bin", 1, "def")).code, 0x1801);
    EXPECT_EQ(Split(0x1801, Pieces(guest + "/c.bin", 0, "g")).code, 0x1801);
    EXPECT_EQ(Read(guest + "/c.bin"), QByteArray("abcdefg"));
    EXPECT_EQ(QDir(guest).entryList({ "c.bin.*" }, QDir::AllEntries | QDir::Hidden), QStringList());
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);
    ExpectOutsideUnchanged();
}

TEST_F(PcConfinementTest, LegacyWritesShortOfTheirAnnouncedSizeAreNotStored)
{
    const QByteArray refused = Le16(23) + Le16(-2);
    // Announced 0xFFFFFFFF bytes, sent three, ended.
    EXPECT_EQ(Legacy(0x0608, PcClient::FirstPiece("short.bin", 0x4A21, 0, "abc", 0xFFFFFFFFLL)).code, 1);
    const Reply end = Legacy(0x0609);
    EXPECT_EQ(end.code, 2);
    EXPECT_EQ(end.data, refused);
    EXPECT_FALSE(QFileInfo::exists(guest + "/short.bin"));
    EXPECT_FALSE(files->IsReceiving());
    EXPECT_TRUE(TemporaryFiles().isEmpty()) << qPrintable(TemporaryFiles().join(' '));

    // Ten announced, seven sent in two pieces: not stored; seven announced: stored.
    EXPECT_EQ(Legacy(0x0608, PcClient::FirstPiece("seven.bin", 0x4A21, 0, "abc", 10)).code, 1);
    EXPECT_EQ(Legacy(0x0608, PcClient::LaterPiece(1, "defg")).code, 1);
    EXPECT_EQ(Legacy(0x0609).data, refused);
    EXPECT_FALSE(QFileInfo::exists(guest + "/seven.bin"));
    EXPECT_EQ(Legacy(0x0608, PcClient::FirstPiece("seven.bin", 0x4A21, 0, "abc", 7)).code, 1);
    EXPECT_EQ(Legacy(0x0608, PcClient::LaterPiece(1, "defg")).code, 1);
    EXPECT_EQ(Legacy(0x0609).code, 1);
    EXPECT_EQ(Read(guest + "/seven.bin"), QByteArray("abcdefg"));

    // A size the kept space could not take is refused before a byte is written.
    mounts.free = CPCDataPath::KEPT_FREE_BYTES + 100;
    const Reply huge = Legacy(0x0608, PcClient::FirstPiece("huge.bin", 0x4A21, 0, "abc", 0xFFFFFFFFLL));
    EXPECT_EQ(huge.code, 2);
    EXPECT_EQ(huge.data, refused);
    EXPECT_FALSE(files->IsReceiving());
    EXPECT_TRUE(TemporaryFiles().isEmpty());
    // Nothing was stored: the end says so.
    EXPECT_EQ(Legacy(0x0609).data, Le16(23) + Le16(-1));
    EXPECT_FALSE(QFileInfo::exists(guest + "/huge.bin"));
}

TEST_F(PcConfinementTest, LegacyWritesStopAtTheKeptSpaceAndWhenTheyStall)
{
    mounts.free = CPCDataPath::KEPT_FREE_BYTES + 6;
    EXPECT_EQ(Legacy(0x0608, PcClient::FirstPiece("w.bin", 0x4A21, 0, "first")).code, 1);
    EXPECT_FALSE(TemporaryFiles().isEmpty());
    mounts.free = CPCDataPath::KEPT_FREE_BYTES + 3;
    EXPECT_EQ(Legacy(0x0608, PcClient::LaterPiece(1, "second")).data, Le16(23) + Le16(-2));
    EXPECT_FALSE(files->IsReceiving());
    EXPECT_TRUE(TemporaryFiles().isEmpty()) << qPrintable(TemporaryFiles().join(' '));
    EXPECT_EQ(Legacy(0x0609).data, Le16(23) + Le16(-1));
    EXPECT_FALSE(QFileInfo::exists(guest + "/w.bin"));

    // Pieces that stop coming: the next one starts nothing, the end stores nothing.
    mounts.free = quint64(1) << 40;
    EXPECT_EQ(Legacy(0x0608, PcClient::FirstPiece("s.bin", 0x4A21, 0, "first")).code, 1);
    clock.now += qint64(CPCBaseFileServer::MAX_FILE_TRANSFER_TIMOUT) * 1000 + 1;
    EXPECT_EQ(Legacy(0x0608, PcClient::LaterPiece(1, "late")).data, Le16(23) + Le16(-3));
    EXPECT_TRUE(TemporaryFiles().isEmpty());
    EXPECT_EQ(Legacy(0x0608, PcClient::FirstPiece("s.bin", 0x4A21, 0, "again")).code, 1);
    clock.now += qint64(CPCBaseFileServer::MAX_FILE_TRANSFER_TIMOUT) * 1000 + 1;
    EXPECT_EQ(Legacy(0x0609).code, 2);
    EXPECT_FALSE(QFileInfo::exists(guest + "/s.bin"));
    EXPECT_TRUE(TemporaryFiles().isEmpty());

    // In time, the same write is stored.
    EXPECT_EQ(Legacy(0x0608, PcClient::FirstPiece("s.bin", 0x4A21, 0, "whole")).code, 1);
    clock.now += 1000;
    EXPECT_EQ(Legacy(0x0609).code, 1);
    EXPECT_EQ(Read(guest + "/s.bin"), QByteArray("whole"));
}

TEST_F(PcConfinementTest, TheTelegramLimitIsBounded)
{
    EXPECT_EQ(Block(0x1600, Commands({ { 0x45, "99999999" } })).code, 1);
    EXPECT_EQ(CPCNewPcCommunicationSplitServer::s_lSuperBlockSize,
        CPCNewPcCommunicationSplitServer::MAX_SUPER_BLOCK_SIZE);
    // A split get reserves no more than that and still delivers.
    Put("projects/p.bin", QByteArray(3000, 'p'));
    const Reply get = Split(0x1820, PcClient::Directory(dataDir + "/projects/p.bin"));
    EXPECT_EQ(get.code, 0x1800);
    EXPECT_LE(get.data.size(), CPCNewPcCommunicationSplitServer::MAX_SUPER_BLOCK_SIZE);
}
