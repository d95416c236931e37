// The PC link of a running program: scripts/run on the built tree, and
// pcclient as the PC, each call a process of its own on a new USB port.
// Each test has a fresh run folder below the test's sysroot.

#include "tests/sim/pcclient/PcClient.h"
#include "tests/sim/run/tests/RunScriptSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>

namespace {

using PcRunClock = std::chrono::steady_clock;

// Limits for a hung run or client, not measures: a loaded machine takes long.
const int kPcRunStartMs = k4test::ScaledLimitMs(120000);
const int kPcRunQuitMs = k4test::ScaledLimitMs(60000);
const int kPcClientMs = k4test::ScaledLimitMs(120000);

struct PcClientResult {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Every file below a folder, by its path relative to it, with its bytes.
QMap<QString, QByteArray> PcRunFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), k4test::ReadFile(path));
    }
    return files;
}

// How many pixels differ by more than the instrument's RGB565 rounding.
int PcRunPixelsApart(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8
                || std::abs(qBlue(p) - qBlue(q)) > 8;
        }
    return count;
}

int PcRunColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// The first row of the file list holds a document: the chosen row's orange
// with a name in dark letters (an empty list shows the orange alone).
bool PcRunFileListFirstRowFilled(const QImage& image)
{
    const QRect row(4, 38, 200, 18);
    int orange = 0, dark = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x) {
            const QColor c(image.pixel(x, y));
            orange += c.red() > 220 && c.green() > 130 && c.green() < 190 && c.blue() < 80;
            dark += c.lightness() < 80;
        }
    return orange > row.width() * row.height() / 2 && dark > 20;
}

class RunPcLinkTest : public testing::Test {
protected:
    void SetUp() override { m_runDir = k4test::Sysroot() + "/pcrun"; }

    void TearDown() override { m_run.End(); }

    // scripts/run on a fresh data folder (or the one of the run before), up
    // to its key line: offscreen, or on Qt's VNC platform at the port (which
    // the run may have to change).
    void StartRun(const QString& program, quint16* vncPort = nullptr, bool fresh = true)
    {
        const QStringList args = fresh ? QStringList { program, "--fresh" } : QStringList { program };
        if (vncPort) {
            ASSERT_TRUE(m_run.StartVnc(args, m_runDir, vncPort, kPcRunStartMs)) << m_run.Diagnosis();
        } else {
            m_run.Start(args + QStringList { "--platform", "offscreen" }, m_runDir);
            ASSERT_TRUE(m_run.WaitForOutput("quit ends the run", kPcRunStartMs)) << m_run.Diagnosis();
        }
        m_programPid = ProgramPid();
        ASSERT_GT(m_programPid, 0);
    }

    // The program's pid as the run notes it once the program is started; 0
    // before.
    qint64 ProgramPid() const
    {
        qint64 pid = 0;
        for (const QByteArray& line : k4test::ReadFile(m_runDir + "/pids").split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2 && fields[1].startsWith("k4") && fields[1] != "k4runsim")
                pid = fields[0].toLongLong();
        }
        return pid;
    }

    // pcclient with the run's sysroot, as printed by the run, started.
    void StartClient(QProcess& client, const QStringList& args)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("K4_SYSROOT", Root());
        client.setProcessEnvironment(environment);
        client.setWorkingDirectory(k4test::Sysroot());
        client.start(K4_PCCLIENT, args);
    }

    // pcclient run to its end.
    PcClientResult Client(const QStringList& args)
    {
        QProcess client;
        StartClient(client, args);
        return ClientEnd(client);
    }

    // What a started pcclient printed once it ended.
    PcClientResult ClientEnd(QProcess& client)
    {
        PcClientResult result;
        if (!client.waitForFinished(kPcClientMs)) {
            client.kill();
            client.waitForFinished(kPcClientMs);
            return result;
        }
        result.out = client.readAllStandardOutput();
        result.err = client.readAllStandardError();
        result.status = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
        return result;
    }

    // The program's clock as the PC reads it.
    QDateTime ClientTime()
    {
        const PcClientResult result = Client({ "gettime" });
        EXPECT_EQ(result.status, 0) << result.err.constData();
        return QDateTime::fromString(QString::fromLatin1(result.out.left(19)), "yyyy-MM-dd hh:mm:ss");
    }

    QStringList ClientList(const QString& folder)
    {
        const PcClientResult result = Client({ "ls", folder });
        EXPECT_EQ(result.status, 0) << result.err.constData();
        return QString::fromUtf8(result.out).split('\n', Qt::SkipEmptyParts);
    }

    // Fetches one file of the data folder and compares it with the file.
    void ExpectFetched(const QString& relative)
    {
        const QString target = k4test::Sysroot() + "/fetched";
        QDir(target).removeRecursively();
        // The PC names files as the listing gives them.
        const PcClientResult result = Client({ "get", Data() + "/" + relative, target });
        ASSERT_EQ(result.status, 0) << result.err.constData();
        const QByteArray original = k4test::ReadFile(Data() + "/" + relative);
        ASSERT_FALSE(original.isEmpty()) << qPrintable(relative);
        // The file lands below the target under the name the program sent.
        bool found = false;
        QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (QFileInfo(it.next()).fileName() == QFileInfo(relative).fileName()) {
                EXPECT_EQ(k4test::ReadFile(it.filePath()), original) << qPrintable(it.filePath());
                found = true;
            }
        EXPECT_TRUE(found) << result.out.constData();
    }

    // The screen as the PC fetches it; null when it cannot.
    QImage ClientScreen()
    {
        const QString file = k4test::Sysroot() + "/screen.png";
        QFile::remove(file);
        const PcClientResult result = Client({ "screen", file });
        EXPECT_EQ(result.status, 0) << result.err.constData();
        return QImage(file);
    }

    // Fetches the screen until it holds the condition; the last one fetched.
    QImage ClientScreenUntil(const std::function<bool(const QImage&)>& condition)
    {
        const auto deadline = PcRunClock::now() + std::chrono::milliseconds(kPcRunStartMs);
        QImage image = ClientScreen();
        while (!condition(image) && PcRunClock::now() < deadline && RunProcessAlive(m_programPid))
            image = ClientScreen();
        return image;
    }

    // A key line for the run's keypad.
    void Key(const QByteArray& name) { ASSERT_TRUE(m_run.Send(name)); }

    // A key, and the screen once it differs from the one before by more
    // than a few letters and stands still (two fetches alike): what the key
    // opened is there, and the next key reaches it. A loaded program opens
    // a menu late, and a key sent sooner goes to the screen below it.
    QImage KeyChanging(const QByteArray& name, const QImage& before)
    {
        Key(name);
        QImage previous;
        return ClientScreenUntil([&](const QImage& image) {
            const bool still = !image.isNull() && !previous.isNull() && PcRunPixelsApart(image, previous) == 0;
            previous = image;
            return still && PcRunPixelsApart(image, before) > 1000;
        });
    }

    // The program still runs and answers.
    void ExpectAnswering()
    {
        EXPECT_TRUE(RunProcessAlive(m_programPid));
        EXPECT_TRUE(ClientTime().isValid());
    }

    void Quit()
    {
        EXPECT_TRUE(m_run.Send("quit"));
        EXPECT_EQ(m_run.WaitForExit(kPcRunQuitMs), 0) << m_run.Diagnosis();
    }

    // A document of some 120 kB on this side, for the PC to send.
    QString SentDocument()
    {
        const QString document = k4test::Sysroot() + "/sent.txt";
        QByteArray content;
        for (int i = 0; i < 3000; ++i)
            content += QByteArray::number(i) + " a line of a document sent from the PC\n";
        EXPECT_TRUE(k4test::WriteFile(document, content));
        return document;
    }

    QString Root() const { return m_runDir + "/root"; }
    QString Data() const { return Root() + "/data"; }

    QString m_runDir;
    RunScript m_run;
    qint64 m_programPid = 0;
};

TEST_F(RunPcLinkTest, APcReachesTheRunningShaftProgram)
{
    ASSERT_NO_FATAL_FAILURE(StartRun("shaft"));
    // The run prints how to reach it.
    EXPECT_TRUE(m_run.Out().contains("PC link: K4_SYSROOT=")) << m_run.Out().constData();

    // The clock: read, set; the program's clock moves, this machine's not.
    EXPECT_TRUE(ClientTime().isValid());
    const PcClientResult set = Client({ "settime", "2031-05-06 07:08:09" });
    EXPECT_EQ(set.status, 0) << set.out.constData() << set.err.constData();
    const QDateTime moved = ClientTime();
    EXPECT_EQ(moved.date(), QDate(2031, 5, 6)) << qPrintable(moved.toString());
    EXPECT_NE(QDate::currentDate().year(), 2031);

    // The data folder as the PC sees it, and a file the run wrote, fetched.
    const QStringList listed = ClientList("/");
    EXPECT_TRUE(listed.contains(Data() + "/settings.ini")) << qPrintable(listed.join('\n'));
    ExpectFetched("settings.ini");

    // A document sent from the PC lands in the data folder with its bytes
    // and is listed by the program.
    const QString document = SentDocument();
    const QByteArray content = k4test::ReadFile(document);
    const PcClientResult put = Client({ "put", document, Data() + "/userfiles/sent.txt" });
    EXPECT_EQ(put.status, 0) << put.out.constData() << put.err.constData();
    EXPECT_EQ(k4test::ReadFile(Data() + "/userfiles/sent.txt"), content);
    EXPECT_TRUE(ClientList("/").contains(Data() + "/userfiles/sent.txt"));

    ExpectAnswering();
    Quit();
}

// Each call of the PC waits for the program to open its port again (the
// product's waits), so the steps of a PC's session are tests of their own,
// which CTest runs side by side.
TEST_F(RunPcLinkTest, ADocumentSentFromThePcIsInTheProgramsFileList)
{
    // Offscreen, where only the program knows the order of its windows: the
    // PC's picture shows the screen that Back raises again over the list.
    ASSERT_NO_FATAL_FAILURE(StartRun("shaft"));
    const QString document = SentDocument();

    // A document sent into the documents' folder is in the program's own
    // file list: the list (long Menu, 1) shows no document before, the sent
    // one chosen in its first row after. The keys go to the first screen
    // once it stands still (two fetches alike), each next key once the
    // screen shows what the one before opened.
    QImage previous;
    const QImage first = ClientScreenUntil([&](const QImage& image) {
        const bool still = !image.isNull() && !previous.isNull() && PcRunPixelsApart(image, previous) == 0;
        previous = image;
        return still;
    });
    ASSERT_FALSE(first.isNull());
    const QImage menu = KeyChanging("long-menu", first);
    const QImage empty = KeyChanging("1", menu);
    EXPECT_FALSE(PcRunFileListFirstRowFilled(empty));
    const QImage closed = KeyChanging("back", empty);
    EXPECT_GT(PcRunPixelsApart(closed, empty), 1000);
    const PcClientResult sent = Client({ "put", document, Data() + "/userfiles/datafiles/Sent.7sd" });
    EXPECT_EQ(sent.status, 0) << sent.out.constData() << sent.err.constData();
    const QImage menuAgain = KeyChanging("long-menu", closed);
    EXPECT_GT(PcRunPixelsApart(menuAgain, closed), 1000);
    Key("1");
    const QImage fileList = ClientScreenUntil(PcRunFileListFirstRowFilled);
    EXPECT_TRUE(PcRunFileListFirstRowFilled(fileList));
    Key("back");
    ExpectAnswering();
    Quit();
}

TEST_F(RunPcLinkTest, ThePcCannotReachFilesOutsideTheDataFolder)
{
    ASSERT_NO_FATAL_FAILURE(StartRun("shaft"));
    const QString document = SentDocument();

    // Paths outside the data folder are refused and nothing there changes.
    const QString outside = k4test::Sysroot() + "/outside.txt";
    ASSERT_TRUE(k4test::WriteFile(outside, "not for the PC"));
    for (const QString& path : { QString("../outside.txt"), QString("../../outside.txt"), outside,
             QString("/etc/passwd"), QString("userfiles/../../outside.txt") }) {
        SCOPED_TRACE(qPrintable(path));
        const QString target = k4test::Sysroot() + "/stolen";
        QDir(target).removeRecursively();
        Client({ "get", path, target });
        EXPECT_TRUE(PcRunFiles(target).isEmpty());
        const PcClientResult written = Client({ "put", document, path });
        EXPECT_NE(written.status, 0) << written.out.constData();
    }
    EXPECT_EQ(k4test::ReadFile(outside), QByteArray("not for the PC"));
    EXPECT_FALSE(QFileInfo::exists(k4test::Sysroot() + "/pcrun/outside.txt"));
    EXPECT_FALSE(QFileInfo::exists(Root() + "/outside.txt"));

    ExpectAnswering();
    Quit();
}

TEST_F(RunPcLinkTest, BadInputFromThePcLeavesTheProgramAnswering)
{
    ASSERT_NO_FATAL_FAILURE(StartRun("shaft"));
    ASSERT_TRUE(ClientTime().isValid());
    const QMap<QString, QByteArray> before = PcRunFiles(Data() + "/userfiles");

    // Each bad telegram, then a good one in the same stream: the good one is
    // answered as the clock.
    struct Case {
        const char* what;
        QStringList args;
    };
    const QList<Case> cases = {
        { "torn telegram", { "send", "0991", "--before", "1030303030303030303039" } },
        { "garbage", { "send", "0991", "--before", "ff00aa55410a0d14" } },
        { "garbage with terminators", { "send", "0991", "--before", "0a0a0a140a" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PcClientResult result = Client(c.args);
        EXPECT_EQ(result.status, 0) << result.err.constData();
        EXPECT_TRUE(result.out.startsWith("code ")) << result.out.constData();
    }
    // A wrong checksum (not 0000, which the link does not check) is
    // refused as a failed check, which the PC's call reports as a failure,
    // and the next telegram is answered normally.
    const PcClientResult wrong = Client({ "send", "0991", "--checksum", "1234" });
    EXPECT_EQ(wrong.status, 1) << wrong.out.constData() << wrong.err.constData();
    EXPECT_TRUE(wrong.out.startsWith("code 0002 (refused)")) << wrong.out.constData();
    ExpectAnswering();

    // A PC that stops reading in the middle of a large answer (the whole
    // listing of the data folder) and goes.
    const QByteArray folder = QByteArray("0100") + QByteArray("/").toHex();
    const PcClientResult stopped = Client({ "send", "1620", folder, "--read-bytes", "64" });
    EXPECT_EQ(stopped.status, 0) << stopped.out.constData() << stopped.err.constData();
    ExpectAnswering();
    EXPECT_FALSE(ClientList("/").isEmpty());

    // No document was lost or changed.
    EXPECT_EQ(PcRunFiles(Data() + "/userfiles"), before);
    Quit();
}

TEST_F(RunPcLinkTest, ThePcSeesTheScreenPressesKeysAndAStalledPcHoldsNothingUp)
{
    quint16 port = RunFreePort();
    ASSERT_NE(port, 0);
    ASSERT_NO_FATAL_FAILURE(StartRun("shaft", &port));
    QImage shown;
    ASSERT_TRUE(RunScreenUntil(port, RunShowsAScreen, kRunScreenMs, &shown));

    // The PC's picture is the screen the VNC viewer shows, within the
    // instrument's 16-bit colours: title, drawing and status bar.
    const auto sameAsVnc = [&](const QImage& image) {
        RunScreenUntil(port, [](const QImage&) { return true; }, kRunScreenMs, &shown);
        return image.size() == QSize(320, 240) && PcRunPixelsApart(image, shown) < 320 * 240 / 100;
    };
    const QImage picture = ClientScreenUntil(sameAsVnc);
    EXPECT_TRUE(sameAsVnc(picture)) << PcRunPixelsApart(picture, shown);
    EXPECT_GE(PcRunColours(picture), 8);
    EXPECT_LT(PcRunPixelsApart(picture.copy(0, 0, 320, 20), shown.copy(0, 0, 320, 20)), 20);

    // A key pressed on the keypad (Menu, Linux code 50) opens the menu, on
    // the PC's picture as on the screen, and the PC hears of it.
    const PcClientResult keys = Client({ "keys", "50" });
    EXPECT_EQ(keys.status, 0) << keys.err.constData();
    EXPECT_TRUE(keys.out.contains("key 32 status 1")) << keys.out.constData();
    const QImage menu = ClientScreenUntil(
        [&](const QImage& image) { return PcRunPixelsApart(image, picture) > 2000 && sameAsVnc(image); });
    EXPECT_GT(PcRunPixelsApart(menu, picture), 2000);
    EXPECT_TRUE(sameAsVnc(menu));

    // A PC that asks for the screen, reads a little of it and keeps the
    // port open without reading on.
    QProcess stalled;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("K4_SYSROOT", Root());
    stalled.setProcessEnvironment(environment);
    stalled.start(K4_PCCLIENT, { "send", "0801", "--read-bytes", "64", "--hold" });
    QByteArray said;
    const auto deadline = PcRunClock::now() + std::chrono::milliseconds(kPcClientMs);
    while (!said.contains("read 64 bytes") && stalled.state() != QProcess::NotRunning
        && PcRunClock::now() < deadline) {
        stalled.waitForReadyRead(kPcClientMs);
        said += stalled.readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("read 64 bytes")) << said.constData() << stalled.readAllStandardError().constData();

    // The keys still work the screen, the next PC is answered, and the
    // program ends at once when asked, with the stalled PC still there.
    Key("back");
    EXPECT_TRUE(RunScreenUntil(
        port, [&](const QImage& image) { return PcRunPixelsApart(image, menu) > 2000; }, kRunScreenMs, &shown));
    ExpectAnswering();
    Quit();
    EXPECT_FALSE(RunProcessAlive(m_programPid));
    stalled.closeWriteChannel();
    EXPECT_TRUE(stalled.waitForFinished(kPcClientMs));
}

class RunPcLinkProgramTest : public RunPcLinkTest, public testing::WithParamInterface<const char*> {
};

TEST_P(RunPcLinkProgramTest, APcReadsTheClockAndFetchesAFile)
{
    const QString binary = QString(K4_BUILD_DIR) + "/apps/" + GetParam() + "/k4"
        + (QString(GetParam()) == "straight" ? "straightness" : "flatness");
    if (!QFileInfo(binary).isExecutable())
        GTEST_SKIP() << qPrintable(binary) << " is not built";
    ASSERT_NO_FATAL_FAILURE(StartRun(GetParam()));
    EXPECT_TRUE(ClientTime().isValid());
    const QStringList listed = ClientList("/");
    EXPECT_TRUE(listed.filter("settings.ini").size() > 0) << qPrintable(listed.join('\n'));
    ExpectFetched("settings.ini");
    Quit();
}

INSTANTIATE_TEST_SUITE_P(Programs, RunPcLinkProgramTest, testing::Values("straight", "flat"));

// The program ends while a PC sends a document in pieces over an older one:
// killed (SIGKILL), switched off ("quit"), or killed, and killed again as
// soon as the next start's sweep has emptied the pieces (before the PC could
// send anything, as a crash at start-up or a power cut while booting would).
// The run starts again on the same data folder, and the PC goes on where it
// was: the start refuses the rest of that upload, and the older document
// stays byte for byte.
class RunPcLinkCutUploadTest : public RunPcLinkTest, public testing::WithParamInterface<const char*> {
protected:
    static QByteArray Md5(const QString& path)
    {
        return QCryptographicHash::hash(k4test::ReadFile(path), QCryptographicHash::Md5).toHex();
    }
    // The temporary files of pieces beside a file.
    static QStringList PartsBeside(const QString& path)
    {
        const QFileInfo info(path);
        QStringList parts;
        for (const QString& entry :
            QDir(info.path()).entryList({ info.fileName() + ".*.part" }, QDir::Files | QDir::Hidden))
            parts << info.path() + "/" + entry;
        return parts;
    }
    // One piece of a file as a split set telegram's data, in hexadecimal.
    static QString PieceHex(const QString& file, uint32_t rest, const QByteArray& data)
    {
        using k4test::PcClient;
        return QString::fromLatin1(
            PcClient::SuperBlock({ PcClient::Block { 0x71, PcClient::SplitPiece(file, 0, rest, data) } }).toHex());
    }
};

TEST_P(RunPcLinkCutUploadTest, TheRestOfAnUploadCutByTheProgramsEndIsRefused)
{
    const bool killed = QByteArray(GetParam()) != "quit";
    const bool twice = QByteArray(GetParam()) == "kill-twice";
    ASSERT_NO_FATAL_FAILURE(StartRun("shaft"));
    const QString document = Data() + "/userfiles/datafiles/Big.7sd";
    QByteArray older;
    for (int i = 0; i < 2000; ++i)
        older += "an older document, line " + QByteArray::number(i) + "\n";
    ASSERT_TRUE(k4test::WriteFile(document, older));
    const QByteArray md5 = Md5(document);
    // 3 MB that do not compress: many telegrams.
    const QString sent = k4test::Sysroot() + "/big.bin";
    QByteArray big(3 << 20, '\0');
    QRandomGenerator random(176);
    for (int i = 0; i < big.size(); i += 4) {
        const quint32 word = random.generate();
        std::memcpy(big.data() + i, &word, 4);
    }
    ASSERT_TRUE(k4test::WriteFile(sent, big));

    QProcess put;
    StartClient(put, { "put", sent, document, "--hold-after", "24000" });
    // Once three pieces collect beside the document the PC holds, no piece
    // on the line, so that the upload cannot end before the program does,
    // and the program ends.
    QByteArray said;
    const auto deadline = PcRunClock::now() + std::chrono::milliseconds(kPcClientMs);
    while (!said.contains("held\n") && put.state() != QProcess::NotRunning && PcRunClock::now() < deadline) {
        put.waitForReadyRead(kPcClientMs);
        said += put.readAllStandardOutput();
    }
    ASSERT_EQ(said, QByteArray("held\n")) << put.readAllStandardError().constData();
    const QStringList growing = PartsBeside(document);
    ASSERT_EQ(growing.size(), 1);
    EXPECT_EQ(QFileInfo(growing.first()).size(), 3 * 8000);
    if (killed) {
        ASSERT_EQ(::kill(pid_t(m_programPid), SIGKILL), 0);
        m_run.WaitForExit(kPcRunQuitMs);
    } else {
        Quit();
    }
    EXPECT_FALSE(RunProcessAlive(m_programPid));
    // What the killed program had collected is left, or the mark the
    // switched-off program's link left of the upload.
    const QStringList left = PartsBeside(document);
    EXPECT_EQ(left.size(), 1);
    EXPECT_TRUE(left.size() == 1 && (QFileInfo(left.first()).size() == 0) == !killed) << qPrintable(left.join(' '));
    EXPECT_EQ(Md5(document), md5);
    if (twice) {
        // The same data folder, the PC still held: the program is killed
        // again the moment the start's sweep has emptied what the first one
        // collected (or removed it), long before its link opens the port.
        m_run.Start({ "shaft" }, m_runDir);
        const QString part = left.value(0);
        const bool swept = k4test::WaitFor(
            [&] {
                if (QFileInfo::exists(part) && QFileInfo(part).size() > 0)
                    return false;
                m_programPid = ProgramPid();
                return m_programPid > 0;
            },
            kPcRunStartMs);
        ASSERT_TRUE(swept) << m_run.Diagnosis();
        ASSERT_EQ(::kill(pid_t(m_programPid), SIGKILL), 0);
        m_run.WaitForExit(kPcRunQuitMs);
        EXPECT_FALSE(RunProcessAlive(m_programPid));
        EXPECT_EQ(Md5(document), md5);
    }
    // The same data folder, the PC still there. It goes on: its next piece
    // waits for the program's link, as long as the PC waits for an answer.
    ASSERT_NO_FATAL_FAILURE(StartRun("shaft", nullptr, false));
    put.write("\n");
    // What the PC sends of the rest is refused: nothing is stored.
    const PcClientResult rest = ClientEnd(put);
    EXPECT_NE(rest.status, 0) << rest.out.constData() << rest.err.constData();
    EXPECT_EQ(rest.out, QByteArray("refused\n")) << rest.err.constData();
    // Further pieces, as a PC that goes on sends them: a middle piece and
    // the last one.
    const PcClientResult middle = Client({ "send", "1801", PieceHex(document, 100, QByteArray(100, 'm')) });
    EXPECT_TRUE(middle.out.startsWith("code 0002")) << middle.out.constData() << middle.err.constData();
    const PcClientResult last = Client({ "send", "1800", PieceHex(document, 0, QByteArray(100, 'l')) });
    EXPECT_TRUE(last.out.startsWith("code 0002")) << last.out.constData() << last.err.constData();
    EXPECT_EQ(Md5(document), md5);
    // Of the pieces only the upload's empty mark is left, until the PC
    // starts over.
    const QStringList marks = PartsBeside(document);
    EXPECT_EQ(marks.size(), 1);
    EXPECT_TRUE(marks.size() == 1 && QFileInfo(marks.first()).size() == 0) << qPrintable(marks.join(' '));

    // The PC starts over: the whole upload replaces the document.
    const QString small = SentDocument();
    const PcClientResult again = Client({ "put", small, document });
    EXPECT_EQ(again.status, 0) << again.out.constData() << again.err.constData();
    EXPECT_EQ(k4test::ReadFile(document), k4test::ReadFile(small));
    EXPECT_EQ(PartsBeside(document), QStringList());
    ExpectAnswering();
    Quit();
}

INSTANTIATE_TEST_SUITE_P(Ends, RunPcLinkCutUploadTest, testing::Values("kill", "quit", "kill-twice"));

} // namespace
