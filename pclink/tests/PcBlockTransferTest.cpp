// The file block builder, the split file source, the two block servers and
// command blocks, driven directly with request bodies that the PC side of the
// tests frames; the answers are read with that side's parsers.

#include "pclink/CPCBaseFileManger.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCCommandBlock.h"
#include "pclink/CPCDataManager.h"
#include "pclink/CPCFileBlockBuilder.h"
#include "pclink/CPCNewPcCommunicationServer.h"
#include "pclink/CPCNewPcCommunicationSplitServer.h"
#include "pclink/CPCSplitFileSystemManager.h"
#include "pclink/CPCSplitRawBlock.h"
#include "pclink/tests/PcConfigurationSupport.h"
#include "pclink/tests/PcUserFilesSupport.h"
#include "tests/sim/pcclient/PcClient.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

using k4test::PcClient;

namespace {

// Fills size bytes from a generator seeded with seed, so a seed gives the same content on every
// run and the rebuilt files can be compared byte for byte with it.
QByteArray PcTransferRandom(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// A source that appends the given numbers of bytes, one count per call, and
// has something left while counts remain.
class PcFakeBlockSource : public CPCBaseFileManger {
public:
    // Each call to GetBlocks takes the first count from writes, so { 100, 300 } answers two calls
    // and then reports nothing left.
    explicit PcFakeBlockSource(QList<int> writes)
        : m_Writes(writes)
    {
    }
    // The room the builder offered (m_nSingleBlockMaxSize) is recorded before the empty check, so
    // a source that is asked while it has no counts still shows the call in rooms. Past that it
    // appends the next count of 'x' bytes and reports one block, or appends nothing and returns 0.
    int GetBlocks(CPCByteBuffer* out) override
    {
        rooms.append(m_nSingleBlockMaxSize);
        if (m_Writes.isEmpty())
            return 0;
        const QByteArray bytes(m_Writes.takeFirst(), 'x');
        out->Append(bytes.constData(), static_cast<unsigned long>(bytes.size()));
        return 1;
    }
    // True while counts remain, so a source given { 100, 100 } still has more after its first
    // call, which is what makes the builder stop there.
    bool IsSomethingLeft() override { return !m_Writes.isEmpty(); }
    // The argument is ignored: every call gives the paths set by the test.
    QStringList GetFileList(const QString&) override { return paths; }

    // One entry per GetBlocks call, in call order; the tests compare it with the rooms they expect
    // the builder to offer.
    QList<int> rooms;
    QStringList paths;

private:
    QList<int> m_Writes;
};

} // namespace

// Builds on PcUserFilesTest, whose dataDir, outsideDir, Put and Read the tests use for the files
// on each side of the data directory.
class PcBlockTransferTest : public PcUserFilesTest {
protected:
    // The servers are reset after the base setup, so each test starts with fresh server instances
    // and no transfer left from an earlier test.
    void SetUp() override
    {
        PcUserFilesTest::SetUp();
        pcconfig::PrinterService::UseNoPrintingSystem(k4test::SysPath("/run/cups/cups.sock"));
        ResetServers();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: servers first, then the printer service, then the base
        // fixture.
        ResetServers();
        pcconfig::PrinterService::Drop();
        PcUserFilesTest::TearDown();
    }
    // Both singletons are destroyed and the split server's transfer state is reset by its own
    // call, so a split get or upload left under way cannot carry into the next test.
    static void ResetServers()
    {
        CPCNewPcCommunicationServer::DestroyInstance();
        CPCNewPcCommunicationSplitServer::DestroyInstance();
        CPCNewPcCommunicationSplitServer::ResetTransferState();
    }

    // The data directory's path as the PC names it (the device path).
    QString DevicePath(const QString& relative = QString()) const
    {
        // DevicePath("tree") gives "/data/kantro/db2/tree" and an empty argument gives the bare
        // prefix with no trailing slash; the answers name the same files under dataDir, as the
        // builder test below expects dataDir + "/tree/big.bin".
        return QStringLiteral("/data/kantro/db2") + (relative.isEmpty() ? QString() : "/" + relative);
    }

    // code is what HandleTelegram returned, data the raw answer bytes, and blocks what those bytes
    // parse into; blocks stays empty when data is empty.
    struct Reply {
        int code = 0;
        QByteArray data;
        QList<PcClient::Block> blocks;
    };
    // Sends body to the block server instance. An empty answer is not parsed, so a refusal with no
    // data leaves blocks empty, while non-empty data that fails to parse fails the test.
    static Reply Block(int code, const QByteArray& body)
    {
        CPCByteBuffer request;
        Fill(request, body);
        CPCByteBuffer answer;
        Reply reply;
        reply.code = CPCNewPcCommunicationServer::GetInstance()->HandleTelegram(code, &request, &answer);
        reply.data = Bytes(answer);
        if (!reply.data.isEmpty()) {
            EXPECT_TRUE(PcClient::ParseSuperBlock(reply.data, reply.blocks));
        }
        return reply;
    }
    // Same as Block but for the split server; the body defaults to empty because continues are
    // sent without one.
    static Reply Split(int code, const QByteArray& body = QByteArray())
    {
        CPCByteBuffer request;
        Fill(request, body);
        CPCByteBuffer answer;
        Reply reply;
        reply.code = CPCNewPcCommunicationSplitServer::GetInstance()->HandleTelegram(code, &request, &answer);
        reply.data = Bytes(answer);
        if (!reply.data.isEmpty()) {
            EXPECT_TRUE(PcClient::ParseSuperBlock(reply.data, reply.blocks));
        }
        return reply;
    }
    // Frames a list of blocks as the super block that the set codes take as their request body.
    static QByteArray Set(const QList<PcClient::Block>& blocks) { return PcClient::SuperBlock(blocks); }
    // Wraps a command code and its argument in a block of type 0x72, the form in which the set
    // tests below send commands.
    static PcClient::Block Command(int code, const QByteArray& argument)
    {
        return PcClient::Block { 0x72, PcClient::Command(code, argument) };
    }
    // A split piece with 0 units, so its data goes uncompressed; rest is the count the piece
    // announces as still to come.
    static PcClient::Block Piece(const QString& name, uint32_t rest, const QByteArray& data)
    {
        return PcClient::Block { 0x71, PcClient::SplitPiece(name, 0, rest, data) };
    }
    // Joins split pieces by name, inflating compressed ones.
    static void Join(const QList<PcClient::Block>& blocks, QMap<QString, QByteArray>& files, QStringList* order = nullptr)
    {
        // An ASSERT inside this helper returns only from the helper, not from the calling test, so
        // the remaining blocks are skipped but the test goes on and its later checks still report.
        for (const PcClient::Block& block : blocks) {
            ASSERT_EQ(block.type, 0x71);
            QString name;
            int units = 0;
            uint32_t rest = 0;
            QByteArray data;
            ASSERT_TRUE(PcClient::ParseSplitPiece(block.payload, name, units, rest, data));
            // A unit count above zero marks compressed data, which is inflated with that count
            // before it is appended.
            if (units > 0) {
                QByteArray inflated;
                ASSERT_TRUE(PcClient::Inflate(data, units, inflated)) << qPrintable(name);
                data = inflated;
            }
            // order gets each name on its first piece only, so it shows which file began first;
            // later pieces of the same name add to its content in arrival order.
            if (order && !files.contains(name))
                order->append(name);
            files[name].append(data);
        }
    }
    // The exact 9-byte answer both servers give for an empty directory; tests compare it byte for
    // byte rather than parsing it.
    static const QByteArray EmptyList() { return QByteArray("\x01\x00\x73\x02\x00\x00\x00\x00\x00", 9); }
};

// ---- file block builder ----------------------------------------------------

TEST_F(PcBlockTransferTest, BuilderOffersTheRoomLeftAndStopsWhenShortOrASourceHasMore)
{
    // With a room of 1000: a first write of 800 leaves 200 and the second source is offered
    // exactly 200; 801 leaves 199 and it is not asked, nor when the first write passes the maximum
    // or the first source still has counts; a finished first source of 100 leaves 900 for the
    // second.
    const struct {
        const char* what;
        QList<int> first;
        QList<int> askedSecond; // the room the second source got, empty: not asked
    } cases[] = {
        { "exactly 200 left", { 800 }, { 200 } },
        { "199 left", { 801 }, {} },
        { "past the maximum", { 1200 }, {} },
        { "first has more", { 100, 100 }, {} },
        { "first finished", { 100 }, { 900 } },
    };
    for (const auto& c : cases) {
        CPCFileBlockBuilder builder;
        // The builder's default sources are deleted and the list emptied, so only the two fakes
        // are asked.
        for (CPCBaseFileManger* source : builder.Sources())
            delete source;
        builder.Sources().clear();
        auto* first = new PcFakeBlockSource(c.first);
        auto* second = new PcFakeBlockSource({ 10 });
        builder.Sources() << first << second;
        builder.SetSingleBlockMaxSize(1000);
        CPCByteBuffer out;
        // The second source always has 10 bytes to give, so n is one block from the first plus one
        // exactly when the second was asked.
        const int n = builder.GetBlocks(&out);
        EXPECT_EQ(first->rooms, QList<int>({ 1000 })) << c.what;
        EXPECT_EQ(second->rooms, c.askedSecond) << c.what;
        EXPECT_EQ(n, 1 + c.askedSecond.size()) << c.what;
    }
}

// A null buffer returns 0 without asking any source. Then { 100, 300 } gives one block and stops
// because the first source still has more; the next call goes back to it for 300, finishing it,
// and offers the remaining 700 to the second source, giving two blocks.
TEST_F(PcBlockTransferTest, BuilderResumesWithTheSourceThatHadMoreAndNullOutAsksNoOne)
{
    CPCFileBlockBuilder builder;
    for (CPCBaseFileManger* source : builder.Sources())
        delete source;
    builder.Sources().clear();
    auto* first = new PcFakeBlockSource({ 100, 300 });
    auto* second = new PcFakeBlockSource({ 10 });
    first->paths = QStringList({ "/a", "" });
    second->paths = QStringList({ "/b" });
    builder.Sources() << first << second;
    builder.SetSingleBlockMaxSize(1000);

    EXPECT_EQ(builder.GetBlocks(nullptr), 0);
    EXPECT_TRUE(first->rooms.isEmpty());

    CPCByteBuffer out;
    EXPECT_EQ(builder.GetBlocks(&out), 1);
    EXPECT_TRUE(builder.IsSomethingLeft());
    CPCByteBuffer next;
    EXPECT_EQ(builder.GetBlocks(&next), 2);
    EXPECT_EQ(first->rooms, QList<int>({ 1000, 1000 }));
    EXPECT_EQ(second->rooms, QList<int>({ 700 }));
    EXPECT_FALSE(builder.IsSomethingLeft());

    // Paths of every source, empty ones left out; a second run adds them again.
    CPCFileListBlock block;
    builder.CreateListBlockData(&block);
    // s_aListOfElements is a static member, so the paths are read from the class rather than from
    // block.
    EXPECT_EQ(CPCFileListBlock::s_aListOfElements, QStringList({ "/a", "/b" }));
    builder.CreateListBlockData(&block);
    EXPECT_EQ(CPCFileListBlock::s_aListOfElements, QStringList({ "/a", "/b", "/a", "/b" }));
}

// A 30000-byte file with a room of 10000 cannot go in one call, so the loop must run more than
// once. Join asserts that every block has type 0x71, so any other kind of block from the builder's
// other sources would fail the test.
TEST_F(PcBlockTransferTest, BuilderWithIdleScreenAndSettingsDeliversFilePiecesOnly)
{
    const QByteArray content = PcTransferRandom(30000, 7);
    Put("tree/big.bin", content);
    CPCFileBlockBuilder builder;
    builder.SetSourceDirectory(DevicePath("tree"));
    builder.SetSingleBlockMaxSize(10000);
    builder.InitializeList();
    QMap<QString, QByteArray> files;
    int calls = 0;
    // The cap of 100 calls ends the loop if the builder never runs dry.
    while (builder.IsSomethingLeft() && calls < 100) {
        CPCByteBuffer out(10000);
        const int n = builder.GetBlocks(&out);
        ASSERT_GT(n, 0);
        QList<PcClient::Block> blocks;
        // The builder's output is parsed as a super block only once n, the block count it
        // returned, has been put in front with Le16.
        ASSERT_TRUE(PcClient::ParseSuperBlock(Le16(n) + Bytes(out), blocks));
        Join(blocks, files);
        ++calls;
    }
    EXPECT_GT(calls, 1);
    EXPECT_EQ(files.keys(), QStringList({ dataDir + "/tree/big.bin" }));
    EXPECT_EQ(files.value(dataDir + "/tree/big.bin"), content);
}

// ---- split file source -----------------------------------------------------

namespace {
// Exposes the protected list of files still pending, so the tests can see when a file leaves it.
class PcSplitSourceProbe : public CPCSplitFileSystemManager {
public:
    QStringList Pending() const { return m_lstPendingFiles; }
};
} // namespace

// Reading from the root must give the companion entry of the document before any file's piece. Its
// content is the header string that CPCDataManager reads from the document, encoded as UTF-8.
TEST_F(PcBlockTransferTest, SplitSourceSendsCompanionBlocksBeforeAnyFile)
{
    const QString document = PutDocument("userfiles/pump/a.6sd");
    Put("projects/p.txt", "project");
    PcSplitSourceProbe source;
    source.SetSourceDirectory("/");
    QMap<QString, QByteArray> files;
    QStringList order;
    // The room is set again before every call, as in the other split source tests.
    while (source.IsSomethingLeft()) {
        CPCByteBuffer out;
        source.SetSingleBlockMaxSize(10000);
        const int n = source.GetBlocks(&out);
        QList<PcClient::Block> blocks;
        ASSERT_TRUE(PcClient::ParseSuperBlock(Le16(n) + Bytes(out), blocks));
        Join(blocks, files, &order);
    }
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(order.first(), "/companion/pump/a.6sd");
    QString text;
    CPCDataManager data;
    ASSERT_TRUE(data.ReadHeaderString(text, document));
    EXPECT_EQ(files.value("/companion/pump/a.6sd"), text.toUtf8());
    EXPECT_EQ(files.value(document), Read(document));
    EXPECT_EQ(files.value(dataDir + "/projects/p.txt"), QByteArray("project"));

    // The companion folder alone gives companion blocks only.
    source.SetSourceDirectory("/companion");
    CPCByteBuffer out;
    source.SetSingleBlockMaxSize(10000);
    // From the companion folder, one call gives exactly the companion block and leaves nothing to
    // send.
    const int n = source.GetBlocks(&out);
    QList<PcClient::Block> blocks;
    ASSERT_TRUE(PcClient::ParseSuperBlock(Le16(n) + Bytes(out), blocks));
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(PcBlockName(blocks[0].payload), "/companion/pump/a.6sd");
    EXPECT_FALSE(source.IsSomethingLeft());
}

// A 5000-byte file is cut with a room of 2000, where compression may be used, and with 999, where
// every piece must be plain and come one per call. Each piece, inflated if needed, fits the room,
// and rest counts down: a first plain piece of 999 bytes announces 4001.
TEST_F(PcBlockTransferTest, SplitSourceCutsAFileIntoPiecesThatRebuildIt)
{
    const QByteArray content = PcTransferRandom(5000, 11);
    const QString path = Put("one/file.bin", content);
    const struct {
        int room;
        bool compressedAllowed;
    } cases[] = { { 2000, true }, { 999, false } };
    for (const auto& c : cases) {
        PcSplitSourceProbe source;
        source.SetSourceDirectory(DevicePath("one"));
        QByteArray rebuilt;
        int calls = 0;
        while (source.IsSomethingLeft() && calls < 100) {
            // The file leaves the list only with its last piece.
            EXPECT_EQ(source.Pending(), QStringList(path));
            CPCByteBuffer out;
            source.SetSingleBlockMaxSize(c.room);
            const int n = source.GetBlocks(&out);
            QList<PcClient::Block> blocks;
            ASSERT_TRUE(PcClient::ParseSuperBlock(Le16(n) + Bytes(out), blocks));
            // A short room sends one piece per call.
            if (!c.compressedAllowed) {
                EXPECT_EQ(blocks.size(), 1);
            }
            for (const PcClient::Block& block : blocks) {
                QString name;
                int units = 0;
                uint32_t rest = 0;
                QByteArray data;
                ASSERT_TRUE(PcClient::ParseSplitPiece(block.payload, name, units, rest, data));
                EXPECT_EQ(name, path);
                if (!c.compressedAllowed) {
                    EXPECT_EQ(units, 0);
                }
                QByteArray piece = data;
                if (units > 0) {
                    ASSERT_TRUE(PcClient::Inflate(data, units, piece));
                }
                EXPECT_LE(piece.size(), c.room);
                rebuilt.append(piece);
                // rest must equal the bytes not yet rebuilt after this piece, so it reaches 0
                // exactly on the last one.
                EXPECT_EQ(rest, uint32_t(content.size() - rebuilt.size()));
            }
            ++calls;
        }
        EXPECT_GE(calls, 3) << c.room;
        EXPECT_EQ(rebuilt, content) << c.room;
        EXPECT_TRUE(source.Pending().isEmpty());
        // The split flag is cleared once the last piece has gone.
        EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);
    }
}

// After one piece the split flag is set. Removing the file before the next call makes that call
// return 0, clear the flag and leave nothing to send; a null buffer also gives 0.
TEST_F(PcBlockTransferTest, SplitSourceEndsATransferWhoseFileVanishedUnderWay)
{
    const QString path = Put("gone/file.bin", PcTransferRandom(5000, 3));
    PcSplitSourceProbe source;
    source.SetSourceDirectory(DevicePath("gone"));
    CPCByteBuffer out;
    source.SetSingleBlockMaxSize(2000);
    EXPECT_EQ(source.GetBlocks(&out), 1);
    ASSERT_TRUE(CPCSplitRawBlock::s_bFileSplit);
    ASSERT_TRUE(QFile::remove(path));

    CPCByteBuffer next;
    source.SetSingleBlockMaxSize(2000);
    EXPECT_EQ(source.GetBlocks(&next), 0);
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);
    EXPECT_FALSE(source.IsSomethingLeft());
    EXPECT_EQ(source.GetBlocks(nullptr), 0);
}

// ---- block server ------------------------------------------------------------

TEST_F(PcBlockTransferTest, BlockServerListsPathsAndAnEmptyDirectoryAsAnEmptyList)
{
    // An empty directory is answered with 0x1600 and the fixed empty list.
    ASSERT_TRUE(QDir().mkpath(dataDir + "/empty"));
    Reply empty = Block(0x1610, PcClient::Directory(DevicePath("empty")));
    EXPECT_EQ(empty.code, 0x1600);
    EXPECT_EQ(empty.data, EmptyList());

    Put("projects/x.txt", "x");
    // An empty body lists from the root: the data directory's files plus at least one of the two
    // entries checked below, either of which is accepted.
    const Reply root = Block(0x1610, QByteArray());
    EXPECT_EQ(root.code, 0x1600);
    ASSERT_EQ(root.blocks.size(), 1);
    QStringList paths;
    ASSERT_TRUE(PcClient::ParseFileList(root.blocks[0].payload, paths));
    EXPECT_TRUE(paths.contains(dataDir + "/projects/x.txt"));
    EXPECT_TRUE(paths.contains("/device/screen.bmp") || paths.contains("/configuration/DeviceInformation.ini"))
        << qPrintable(paths.join(' '));

    // Unknown codes come back with no data.
    for (int code : { 0x1650, 0x16FF }) {
        // A code the server does not handle is returned unchanged, with no answer data.
        const Reply other = Block(code, QByteArray());
        EXPECT_EQ(other.code, code);
        EXPECT_TRUE(other.data.isEmpty());
    }
}

TEST_F(PcBlockTransferTest, BlockServerGetSendsEveryFileOverContinues)
{
    QMap<QString, QByteArray> written;
    // Keys are the paths Put returns and values are read back from disk, so the comparison is with
    // what was actually written.
    for (int i = 0; i < 5; ++i)
        written.insert(Put(QStringLiteral("tree/f%1.bin").arg(i), PcTransferRandom(300, quint32(i))), QByteArray());
    for (auto it = written.begin(); it != written.end(); ++it)
        it.value() = Read(it.key());

    // The get answers 0x1601 while files remain and 0x1600 with its last ones; each 0x1601 sent
    // back asks for the next part.
    Reply reply = Block(0x1620, PcClient::Directory(DevicePath("tree")));
    QMap<QString, QByteArray> sent;
    int answers = 1;
    for (;;) {
        for (const PcClient::Block& block : reply.blocks) {
            QString name;
            QByteArray content;
            ASSERT_EQ(block.type, 0x71);
            ASSERT_TRUE(PcClient::ParseRawBlock(block.payload, name, content));
            // Every file must arrive exactly once across all the answers.
            EXPECT_FALSE(sent.contains(name));
            sent.insert(name, content);
        }
        if (reply.code == 0x1600)
            break;
        ASSERT_EQ(reply.code, 0x1601);
        reply = Block(0x1601, QByteArray());
        ASSERT_LT(++answers, 10);
    }
    // The default budget of 500 bytes takes two files of 300 per answer.
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(sent, written);
    // A continue after the end answers 0x1600 with two zero bytes, not with no data.
    const Reply after = Block(0x1601, QByteArray());
    EXPECT_EQ(after.code, 0x1600);
    EXPECT_EQ(after.data, QByteArray(2, '\0'));
}

TEST_F(PcBlockTransferTest, BlockServerSetAnswersByWhatItFoundAndRefusedBlocks)
{
    CPCByteBuffer ini;
    pcconfig::IniPayload(ini, "/configuration/Nothing.ini", {});
    const PcClient::Block iniBlock { 0x70, Bytes(ini) };
    const PcClient::Block other { 0x75, "abc" };
    const QString inside = dataDir + "/stored.txt";
    const QString outside = outsideDir + "/x";
    const PcClient::Block rawInside { 0x71, RawPayload(inside.toUtf8(), "inside") };
    const PcClient::Block rawOutside { 0x71, RawPayload(outside.toUtf8(), "outside") };

    // Traced: a 0x75 block alone answers 2, but beside an accepted ini block the set answers 1; a
    // raw block inside dataDir answers 1 and writes it; a raw block outside answers 2 even beside
    // the ini block and writes nothing.
    EXPECT_EQ(Block(0x1600, Set({ iniBlock, other })).code, 1);
    EXPECT_EQ(Block(0x1600, Set({ other })).code, 2);
    EXPECT_EQ(Block(0x1630, Set({ rawInside })).code, 1);
    EXPECT_EQ(Read(inside), QByteArray("inside"));
    EXPECT_EQ(Block(0x1630, Set({ rawOutside, iniBlock })).code, 2);
    EXPECT_FALSE(QFile::exists(outside));
    // 0x40 is the command the delete test below sends. Aimed outside it makes the set answer 2;
    // aimed at the file just written it answers 1 and removes that file.
    EXPECT_EQ(Block(0x1600, Set({ rawInside, Command(0x40, (outsideDir + "/keep").toUtf8()) })).code, 2);
    EXPECT_EQ(Block(0x1600, Set({ rawInside, Command(0x40, inside.toUtf8()) })).code, 1);
    EXPECT_FALSE(QFile::exists(inside));
}

// A split get is left under way; then every refused directory must give code 2 and no data from
// the list and get codes of both servers, and the get must still finish afterwards with the
// complete file.
TEST_F(PcBlockTransferTest, ListAndGetOutsideTheDataDirectoryAreRefusedAndLeaveTheTransfer)
{
    const QByteArray content = PcTransferRandom(25000, 5);
    Put("under/way.bin", content);
    ASSERT_TRUE(k4test::WriteFile(outsideDir + "/secret", "secret"));
    // The link inside dataDir points outside, so both its device path and its local path must be
    // refused even though their text lies inside.
    ASSERT_TRUE(QFile::link(outsideDir, dataDir + "/escape"));

    Reply first = Split(0x1820, PcClient::Directory(DevicePath("under")));
    ASSERT_EQ(first.code, 0x1801);
    QMap<QString, QByteArray> files;
    Join(first.blocks, files);
    const QString refused[] = { "/etc", dataDir + "/../..", DevicePath("escape"), dataDir + "/escape", "" };
    for (const QString& directory : refused) {
        // An empty entry stands for a hand-made body sent as it is, instead of a framed directory.
        const QByteArray body = directory.isEmpty() ? QByteArray("\x05\x00/e", 4) : PcClient::Directory(directory);
        for (int code : { 0x1810, 0x1820 }) {
            const Reply reply = Split(code, body);
            EXPECT_EQ(reply.code, 2) << qPrintable(directory);
            EXPECT_TRUE(reply.data.isEmpty()) << qPrintable(directory);
        }
        for (int code : { 0x1610, 0x1620 }) {
            const Reply reply = Block(code, body);
            EXPECT_EQ(reply.code, 2) << qPrintable(directory);
            EXPECT_TRUE(reply.data.isEmpty()) << qPrintable(directory);
        }
    }
    // The split get goes on where it stood.
    Reply next = Split(0x1801);
    while (true) {
        Join(next.blocks, files);
        if (next.code != 0x1801)
            break;
        next = Split(0x1801);
    }
    EXPECT_EQ(next.code, 0x1800);
    EXPECT_EQ(files.value(dataDir + "/under/way.bin"), content);
}

// ---- split server --------------------------------------------------------------

TEST_F(PcBlockTransferTest, SplitGetKeepsAnswersWithinTheSizeAndStartsOverOnANewGet)
{
    // 60000 bytes at about 10000 per answer need at least six answers. The small file must arrive
    // too, and after the end a continue answers 0x1800 with two zero bytes.
    const QByteArray content = PcTransferRandom(60000, 9);
    Put("big/file.bin", content);
    Put("big/small.txt", "small");

    Reply first = Split(0x1820, PcClient::Directory(DevicePath("big")));
    ASSERT_EQ(first.code, 0x1801);
    // A new get while the file is under way starts at its first piece.
    Reply again = Split(0x1820, PcClient::Directory(DevicePath("big")));
    EXPECT_EQ(again.data, first.data);

    QMap<QString, QByteArray> files;
    Reply reply = again;
    int answers = 0;
    for (;;) {
        // Block data within the size, give or take one piece's header.
        EXPECT_LE(reply.data.size(), 10000 + SplitPieceHeaderAllowance());
        Join(reply.blocks, files);
        ++answers;
        if (reply.code == 0x1800)
            break;
        ASSERT_EQ(reply.code, 0x1801);
        reply = Split(0x1801);
        ASSERT_LT(answers, 100);
    }
    EXPECT_GE(answers, 6);
    EXPECT_EQ(files.value(dataDir + "/big/file.bin"), content);
    EXPECT_EQ(files.value(dataDir + "/big/small.txt"), QByteArray("small"));
    const Reply after = Split(0x1801);
    EXPECT_EQ(after.code, 0x1800);
    EXPECT_EQ(after.data, QByteArray(2, '\0'));
}

TEST_F(PcBlockTransferTest, SplitListGoesOverContinuesAndAnEmptyDirectoryIsOneEmptyList)
{
    ASSERT_TRUE(QDir().mkpath(dataDir + "/none"));
    // An empty directory is a single answer, 0x1800 with the fixed empty list, not a continue.
    const Reply empty = Split(0x1810, PcClient::Directory(DevicePath("none")));
    EXPECT_EQ(empty.code, 0x1800);
    EXPECT_EQ(empty.data, EmptyList());

    QStringList expected;
    // 40 long names against a length limit of 1000 cannot fit in one answer, so the list must go
    // over continues.
    for (int i = 0; i < 40; ++i)
        expected << Put(QStringLiteral("many/%1-a-rather-long-file-name-to-fill-the-list.txt").arg(i), "x");
    CPCNewPcCommunicationSplitServer::GetInstance()->SetMaxTelegramLength(1000);
    QStringList paths;
    Reply reply = Split(0x1810, PcClient::Directory(DevicePath("many")));
    int answers = 1;
    for (;;) {
        ASSERT_EQ(reply.blocks.size(), 1);
        // ParseFileList adds to paths, so after the loop paths holds the names from all answers,
        // which must equal the 40 written.
        ASSERT_TRUE(PcClient::ParseFileList(reply.blocks[0].payload, paths));
        if (reply.code == 0x1800)
            break;
        ASSERT_EQ(reply.code, 0x1801);
        reply = Split(0x1801);
        ASSERT_LT(++answers, 100);
    }
    EXPECT_GT(answers, 1);
    paths.sort();
    expected.sort();
    EXPECT_EQ(paths, expected);
}

// Traced: a continue with a piece and no transfer under way is taken as a set of type 0x1830,
// answers 0x1801 and writes the file. 0x1830 with "three" answers 0x1801 and replaces it. With
// 0x1800 an ini block answers 1 and a 0x75 block answers 0x1800, while a 0x75 block under 0x1830
// answers 2.
TEST_F(PcBlockTransferTest, SplitSetAnswersAndTheContinueAtStartIsASet)
{
    const QString name = dataDir + "/piece.txt";
    CPCByteBuffer ini;
    pcconfig::IniPayload(ini, "/configuration/Nothing.ini", {});

    // A continue first thing is a set of a transfer.
    EXPECT_EQ(Split(0x1801, Set({ Piece(name, 0, "one") })).code, 0x1801);
    EXPECT_EQ(CPCNewPcCommunicationSplitServer::s_eLastTelegramType, 0x1830);
    EXPECT_EQ(Read(name), QByteArray("one"));

    EXPECT_EQ(Split(0x1800, Set({ Piece(name, 0, "two") })).code, 0x1800);
    EXPECT_EQ(Split(0x1830, Set({ Piece(name, 0, "three") })).code, 0x1801);
    EXPECT_EQ(Read(name), QByteArray("three"));
    EXPECT_EQ(Split(0x1800, Set({ PcClient::Block { 0x70, Bytes(ini) } })).code, 1);
    EXPECT_EQ(Split(0x1800, Set({ PcClient::Block { 0x75, "x" } })).code, 0x1800);
    EXPECT_EQ(Split(0x1830, Set({ PcClient::Block { 0x75, "x" } })).code, 2);
    EXPECT_EQ(CPCNewPcCommunicationSplitServer::s_eLastTelegramType, 0x1830);

    // Pieces that would land outside are refused and write nothing.
    for (int code : { 0x1800, 0x1830, 0x1801 }) {
        EXPECT_EQ(Split(code, Set({ Piece(dataDir + "/../x", 0, "out") })).code, 2) << std::hex << code;
        EXPECT_EQ(Split(code, Set({ Piece(outsideDir + "/y", 0, "out") })).code, 2) << std::hex << code;
    }
    // absolutePath of dataDir is its parent folder, which is where "/../x" would have landed.
    EXPECT_FALSE(QFile::exists(QFileInfo(dataDir).absolutePath() + "/x"));
    EXPECT_FALSE(QFile::exists(outsideDir + "/y"));
    // 0x1840 with an empty body is answered with its own code.
    EXPECT_EQ(Split(0x1840).code, 0x1840);
}

TEST_F(PcBlockTransferTest, SplitSetStoresAFileSentInPiecesCompressedAndNot)
{
    // 150000 bytes go in 7000-byte pieces: 21 full pieces of 7000 and a last one of 3000 with rest
    // 0. Compressed pieces carry (size - 1) / 1000 + 1 units, 7 for a full piece and 3 for the
    // last.
    const QByteArray content = PcTransferRandom(100000, 21) + QByteArray(50000, 'z');
    for (bool compress : { false, true }) {
        const QString name = dataDir + (compress ? "/sent-z.bin" : "/sent.bin");
        int at = 0;
        bool firstPiece = true;
        while (at < content.size()) {
            const QByteArray piece = content.mid(at, 7000);
            at += piece.size();
            const uint32_t rest = uint32_t(content.size() - at);
            QByteArray data = piece;
            int units = 0;
            if (compress) {
                data = PcClient::Deflate(piece);
                units = (piece.size() - 1) / 1000 + 1;
            }
            // Only the first piece goes with 0x1830, the others as continues; every piece, the
            // last included, must be answered 0x1801.
            const int code = firstPiece ? 0x1830 : 0x1801;
            firstPiece = false;
            EXPECT_EQ(Split(code, Set({ PcClient::Block { 0x71, PcClient::SplitPiece(name, units, rest, data) } })).code,
                0x1801);
        }
        EXPECT_EQ(Read(name), content) << compress;
    }
    // Data that do not inflate are refused.
    EXPECT_EQ(Split(0x1830, Set({ PcClient::Block { 0x71, PcClient::SplitPiece(dataDir + "/bad", 3, 0, "junk") } })).code, 2);
    EXPECT_FALSE(QFile::exists(dataDir + "/bad"));
}

// A get the PC goes on with after it began an upload with a set: the
// upload ends there, and only its pieces go.
TEST_F(PcBlockTransferTest, AGetGoneOnWithOverAnUploadDropsOnlyTheUploadsPieces)
{
    Put("under/big.bin", PcTransferRandom(40000, 22));
    const QString document = Put("under/doc.7sd", "older document");
    ASSERT_EQ(Split(0x1820, PcClient::Directory(DevicePath("under"))).code, 0x1801);
    // rest 5 announces more to come, so this upload of the document is left unfinished when the
    // get is continued.
    EXPECT_EQ(Split(0x1800, Set({ Piece(document, 5, "newer") })).code, 0x1800);
    Reply next = Split(0x1801);
    for (int i = 0; i < 100 && next.code == 0x1801; ++i)
        next = Split(0x1801);
    EXPECT_EQ(next.code, 0x1800);
    EXPECT_EQ(Read(document), QByteArray("older document"));
    // Hidden and system files are listed too, so a partial file left by the dropped upload would
    // show here.
    EXPECT_EQ(QDir(dataDir + "/under").entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
        QStringList({ "big.bin", "doc.7sd" }));
    EXPECT_FALSE(CPCSplitRawBlock::s_bFileSplit);
}

// ---- command blocks ----------------------------------------------------------------

TEST_F(PcBlockTransferTest, DeleteCommandTakesTheCompanionsOfADocumentOnly)
{
    // The quoted a.6sd takes its .pdf and .JXTransport companions with it; b.6SD goes alone and
    // its .pdf stays, so only that file is left.
    for (const char* name : { "a.6sd", "a.6sd.pdf", "a.6sd.JXTransport", "b.6SD", "b.6SD.pdf" })
        Put(name, "x");
    EXPECT_EQ(Block(0x1600, Set({ Command(0x40, "'" + (dataDir + "/a.6sd").toUtf8() + "'") })).code, 1);
    EXPECT_EQ(Block(0x1600, Set({ Command(0x40, (dataDir + "/b.6SD").toUtf8()) })).code, 1);
    const QStringList left = QDir(dataDir).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList({ "b.6SD.pdf" }));
}

TEST_F(PcBlockTransferTest, RenameCommandSplitsItsArgument)
{
    // The working directory is set to dataDir, so the relative names in these arguments resolve
    // inside it.
    QDir::setCurrent(dataDir);
    // The set answers 1 in every case; only a single space between two words or two quoted names
    // moves the file. A double space, a third word or a single argument leave it where it is.
    const struct {
        const char* argument;
        const char* from;
        const char* to;
        bool moved;
    } cases[] = {
        { "a b", "a", "b", true },
        { "a  b", "a", "b", false },
        { "a b c", "a", "b", false },
        { "'x y' 'z w'", "x y", "z w", true },
        { "'a'", "a", "b", false },
    };
    for (const auto& c : cases) {
        QFile::remove(dataDir + "/" + c.to);
        Put(c.from, "content");
        EXPECT_EQ(Block(0x1600, Set({ Command(0x43, c.argument) })).code, 1) << c.argument;
        EXPECT_EQ(QFile::exists(dataDir + "/" + c.to), c.moved) << c.argument;
        EXPECT_EQ(QFile::exists(dataDir + "/" + c.from), !c.moved) << c.argument;
    }
    // Neither out of the data directory nor into it from outside.
    ASSERT_TRUE(k4test::WriteFile(outsideDir + "/o", "o"));
    Put("in", "in");
    // Both arguments are sent with code 0x44: one names a target outside, the other a source
    // outside. Each set answers 2 and no file moves.
    const QByteArray out = "'" + (dataDir + "/in").toUtf8() + "' '" + (outsideDir + "/moved").toUtf8() + "'";
    const QByteArray in = "'" + (outsideDir + "/o").toUtf8() + "' '" + (dataDir + "/o").toUtf8() + "'";
    for (const QByteArray& argument : { out, in })
        EXPECT_EQ(Block(0x1600, Set({ Command(0x44, argument) })).code, 2) << argument.constData();
    EXPECT_TRUE(QFile::exists(dataDir + "/in"));
    EXPECT_TRUE(QFile::exists(outsideDir + "/o"));
    EXPECT_FALSE(QFile::exists(outsideDir + "/moved"));
    EXPECT_FALSE(QFile::exists(dataDir + "/o"));
}

TEST_F(PcBlockTransferTest, DirectoryCommandsRemoveOneLevelAndCreateOne)
{
    // 0x41 removes d1 with its file and empty subfolder, removes d2's plain file but leaves
    // .hidden, and leaves d3 whole because its subfolder holds a file.
    Put("d1/file", "x");
    ASSERT_TRUE(QDir().mkpath(dataDir + "/d1/empty"));
    Put("d2/file", "x");
    Put("d2/.hidden", "x");
    Put("d3/full/file", "x");
    for (const char* folder : { "d1", "d2", "d3" })
        EXPECT_EQ(Block(0x1600, Set({ Command(0x41, (dataDir + "/" + folder).toUtf8()) })).code, 1);
    EXPECT_FALSE(QFileInfo::exists(dataDir + "/d1"));
    EXPECT_TRUE(QFileInfo::exists(dataDir + "/d2/.hidden"));
    EXPECT_FALSE(QFileInfo::exists(dataDir + "/d2/file"));
    EXPECT_TRUE(QFileInfo::exists(dataDir + "/d3/full/file"));

    // 0x42 makes a single folder: one whose parent is missing is not made, and the parent is not
    // made either, yet the set still answers 1.
    EXPECT_EQ(Block(0x1600, Set({ Command(0x42, (dataDir + "/new").toUtf8()) })).code, 1);
    EXPECT_TRUE(QFileInfo(dataDir + "/new").isDir());
    EXPECT_EQ(Block(0x1600, Set({ Command(0x42, (dataDir + "/missing/new").toUtf8()) })).code, 1);
    EXPECT_FALSE(QFileInfo::exists(dataDir + "/missing"));

    // Outside: refused, nothing made or removed.
    ASSERT_TRUE(QDir().mkpath(outsideDir + "/keep"));
    EXPECT_EQ(Block(0x1600, Set({ Command(0x41, (outsideDir + "/keep").toUtf8()) })).code, 2);
    EXPECT_EQ(Block(0x1600, Set({ Command(0x42, (outsideDir + "/made").toUtf8()) })).code, 2);
    EXPECT_TRUE(QFileInfo::exists(outsideDir + "/keep"));
    EXPECT_FALSE(QFileInfo::exists(outsideDir + "/made"));

    // An argument that runs past its block does nothing.
    QByteArray lying = PcClient::Command(0x42, (dataDir + "/lying").toUtf8());
    // Byte 1 of the command block is overwritten here.
    lying[1] = char(0x7F);
    EXPECT_EQ(Block(0x1600, Set({ PcClient::Block { 0x72, lying } })).code, 1);
    EXPECT_FALSE(QFileInfo::exists(dataDir + "/lying"));
}

TEST_F(PcBlockTransferTest, MaximumTelegramLengthCommandSetsTheLimitsItFits)
{
    for (int i = 0; i < 3; ++i)
        Put(QStringLiteral("three/%1").arg(i), QByteArray(400, 'a'));
    // The block server's limit shows in how many files of 400 bytes one get takes.
    const auto filesInFirstGet = [this]() {
        return Block(0x1620, PcClient::Directory(DevicePath("three"))).blocks.size();
    };
    ASSERT_EQ(filesInFirstGet(), 2);
    // Traced: "40k", "0" and "-5" leave two files per get and the split size at 10000; "4096"
    // gives three files and sets the split size to 4096; "500" brings the get back to two files
    // and leaves the split size at 4096.
    const struct {
        const char* argument;
        int files;
        long split;
    } cases[] = {
        { "40k", 2, 10000 },
        { "0", 2, 10000 },
        { "-5", 2, 10000 },
        { "4096", 3, 4096 },
        { "500", 2, 4096 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Block(0x1600, Set({ Command(0x45, c.argument) })).code, 1);
        EXPECT_EQ(filesInFirstGet(), c.files) << c.argument;
        EXPECT_EQ(CPCNewPcCommunicationSplitServer::s_lSuperBlockSize, c.split) << c.argument;
    }
    // Codes the instrument does not know change nothing and are still a command.
    for (int code : { 0x47, 0x48, 0x3F, 0x49 })
        EXPECT_EQ(Block(0x1600, Set({ Command(code, "x") })).code, 1);
}
