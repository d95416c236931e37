// The desktop run: scripts/run on the built tree, its processes, keys,
// screenshots over VNC and its end. Each test has a run folder of its own
// below the test's sysroot and a free local port.

#include "tests/sim/run/RfbClient.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <functional>

#include <cerrno>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using RunClock = std::chrono::steady_clock;

const int kRunStartMs = 90000;
const int kRunQuitMs = 10000;
const int kRunScreenMs = 60000;

int RunRemainingMs(RunClock::time_point deadline)
{
    return int(std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - RunClock::now()).count()));
}

// A port on this machine that nothing listens on now.
quint16 RunFreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    socklen_t length = sizeof address;
    quint16 port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}

// A live process (not a zombie waiting for its parent).
bool RunProcessAlive(qint64 pid)
{
    const QByteArray stat = k4test::ReadFile(QString("/proc/%1/stat").arg(pid));
    const int end = stat.lastIndexOf(')');
    return end > 0 && stat.size() > end + 2 && stat.at(end + 2) != 'Z';
}

// Waits for a process's end (a zombie has ended) on its pid descriptor.
bool RunWaitForProcessEnd(qint64 pid, int timeoutMs)
{
    const int fd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd < 0)
        return errno == ESRCH;
    pollfd ended = { fd, POLLIN, 0 };
    const bool done = poll(&ended, 1, timeoutMs) == 1;
    close(fd);
    return done;
}

// The average brightness of a region (0 to 255).
double RunBrightness(const QImage& image, const QRect& region)
{
    double sum = 0;
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x, ++count)
            sum += qGray(image.pixel(x, y));
    return count ? sum / count : 0;
}

// How many pixels of a region differ from one colour.
int RunPixelsOtherThan(const QImage& image, const QRect& region, QRgb colour)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF);
    return count;
}

// How many pixels of two pictures of one size differ.
int RunPixelsDiffering(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// The colour most pixels of a region have.
QRgb RunCommonestColour(const QImage& image, const QRect& region)
{
    QHash<QRgb, int> counts;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb commonest = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    return commonest;
}

// The program's background before any screen: plain grey.
const QRgb kRunBackground = qRgb(128, 128, 128);

// scripts/run as a child process: its output read line by line, key lines
// written to its input.
class RunScript {
public:
    ~RunScript() { End(); }

    void Start(const QStringList& args, const QString& runDir)
    {
        m_runDir = runDir;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("BUILD_DIR", K4_BUILD_DIR);
        environment.insert("K4_RUN_DIR", runDir);
        environment.remove("DISPLAY");
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(K4_SOURCE_DIR);
        m_process.start(QString(K4_SOURCE_DIR) + "/scripts/run", args + QStringList { "--no-build" });
    }

    // Waits until standard output holds the text.
    bool WaitForOutput(const QByteArray& text, int timeoutMs)
    {
        const RunClock::time_point deadline = RunClock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            m_out += m_process.readAllStandardOutput();
            if (m_out.contains(text))
                return true;
            if (m_process.state() == QProcess::NotRunning || RunRemainingMs(deadline) == 0)
                return false;
            m_process.waitForReadyRead(RunRemainingMs(deadline));
        }
    }

    // Writes the line now (QProcess writes only while it waits).
    bool Send(const QByteArray& line)
    {
        m_process.write(line + '\n');
        return m_process.waitForBytesWritten(kRunQuitMs);
    }

    // Waits for the script's end; its exit status or -1.
    int WaitForExit(int timeoutMs)
    {
        if (!m_process.waitForFinished(timeoutMs) && m_process.state() != QProcess::NotRunning)
            return -1;
        m_out += m_process.readAllStandardOutput();
        m_err += m_process.readAllStandardError();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    bool Running() const { return m_process.state() == QProcess::Running; }
    QByteArray Out() const { return m_out; }
    QByteArray Err() const { return m_err; }
    QString RunFile(const QString& name) const { return m_runDir + "/" + name; }

    // The pid file's lines: pid and name.
    QList<QPair<qint64, QByteArray>> Pids() const
    {
        QList<QPair<qint64, QByteArray>> pids;
        for (const QByteArray& line : k4test::ReadFile(RunFile("pids")).split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() == 2)
                pids << qMakePair(fields[0].toLongLong(), fields[1]);
        }
        return pids;
    }

    // Ends the script and every process it noted, whatever state it is in.
    void End()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(kRunQuitMs)) {
                m_process.terminate();
                if (!m_process.waitForFinished(kRunQuitMs))
                    m_process.kill();
                m_process.waitForFinished(kRunQuitMs);
            }
        }
        for (const auto& entry : Pids())
            if (entry.first > 0 && RunProcessAlive(entry.first))
                ::kill(pid_t(entry.first), SIGKILL);
    }

private:
    QProcess m_process;
    QString m_runDir;
    QByteArray m_out;
    QByteArray m_err;
};

// Waits until a file holds the text, woken by changes of the file.
bool RunWaitForFileText(const QString& path, const QByteArray& text, int timeoutMs)
{
    QFileSystemWatcher watcher({ path });
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &loop, [&] {
        if (k4test::ReadFile(path).contains(text))
            loop.quit();
    });
    if (k4test::ReadFile(path).contains(text))
        return true;
    timeout.start(timeoutMs);
    loop.exec();
    return k4test::ReadFile(path).contains(text);
}

// Reads the screen over VNC until it satisfies the condition (the whole
// frame first, then every change the server reports).
bool RunScreenUntil(
    quint16 port, const std::function<bool(const QImage&)>& condition, int timeoutMs, QImage* shown)
{
    const RunClock::time_point deadline = RunClock::now() + std::chrono::milliseconds(timeoutMs);
    k4test::RfbClient client;
    if (!client.Connect(port, timeoutMs) || !client.ReadFrame(RunRemainingMs(deadline)))
        return false;
    while (!condition(client.Image())) {
        if (RunRemainingMs(deadline) == 0 || !client.ReadChange(RunRemainingMs(deadline)))
            break;
    }
    *shown = client.Image();
    return condition(*shown);
}

// The first screen of the shaft program: the status bar in the bottom 19
// rows and the machine train above it, both drawn over the background.
bool RunShowsAScreen(const QImage& image)
{
    return image.size() == QSize(320, 240)
        && RunPixelsOtherThan(image, QRect(0, 221, 320, 19), kRunBackground) > 1000
        && RunPixelsOtherThan(image, QRect(0, 0, 320, 221), kRunBackground) > 20000;
}

class RunScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_runDir = k4test::Sysroot() + "/run";
        m_port = RunFreePort();
        ASSERT_NE(m_port, 0);
    }

    void StartVncRun(const QStringList& args)
    {
        m_run.Start(
            args + QStringList { "--platform", "vnc", "--vnc-port", QString::number(m_port) }, m_runDir);
        ASSERT_TRUE(m_run.WaitForOutput("quit ends the run", kRunStartMs))
            << m_run.Out().constData() << m_run.Err().constData();
    }

    // Ends the run with "quit" and checks that nothing of it is left.
    void QuitAndExpectAllEnded()
    {
        const QList<QPair<qint64, QByteArray>> pids = m_run.Pids();
        ASSERT_TRUE(m_run.Send("quit"));
        EXPECT_EQ(m_run.WaitForExit(kRunQuitMs), 0) << m_run.Err().constData();
        for (const auto& entry : pids)
            EXPECT_FALSE(RunProcessAlive(entry.first)) << entry.second.constData();
        const QString root = m_runDir + "/root";
        for (const char* path : { "/dev/input/krelay0", "/dev/input/krelay1", "/dev/JXHardKeys",
                 "/dev/input/event1", "/dev/ttyS2", "/dev/JXSerialPort0", "/tmp/runit.sock" })
            EXPECT_FALSE(QFileInfo(root + path).exists() || QFileInfo(root + path).isSymLink()) << path;
        EXPECT_FALSE(QFileInfo::exists(m_run.RunFile("keys")));
        EXPECT_FALSE(QFileInfo::exists(m_run.RunFile("shaft")));
        // What a sanitizer build of the processes reports.
        for (const char* log : { "mcusim.log", "mcudaemon.log", "k4runsim.log", "program.log" }) {
            const QByteArray text = k4test::ReadFile(m_run.RunFile(log));
            EXPECT_FALSE(text.contains("Sanitizer") || text.contains("runtime error"))
                << log << text.constData();
        }
        // Nothing but the stand-ins ran.
        QSet<QByteArray> stubs = { "splashcast.sh", "k3cups.sh" };
        for (const QString& name :
            QDir(QString(K4_SOURCE_DIR) + "/tests/stubs/bin").entryList(QDir::System | QDir::Files))
            stubs << name.toUtf8();
        const QByteArray log = k4test::ReadFile(m_run.RunFile("stub.log"));
        for (const QByteArray& line : log.split('\n')) {
            if (line.isEmpty())
                continue;
            EXPECT_TRUE(stubs.contains(line.split(' ').first())) << line.constData();
        }
    }

    QString m_runDir;
    quint16 m_port = 0;
    RunScript m_run;
};

TEST_F(RunScriptTest, TheShaftProgramRunsOnVncWithKeysAndEndsOnQuit)
{
    StartVncRun({ "shaft", "--sensor", "brixel" });
    // Started in this order, each alive, on the run's lines and FIFOs.
    const QList<QPair<qint64, QByteArray>> pids = m_run.Pids();
    QList<QByteArray> names;
    for (const auto& entry : pids) {
        names << entry.second;
        EXPECT_TRUE(RunProcessAlive(entry.first)) << entry.second.constData();
    }
    EXPECT_EQ(names, QList<QByteArray>({ "mcusim", "mcudaemon", "k4runsim", "k4shaftalignment" }));
    const QString root = m_runDir + "/root";
    EXPECT_TRUE(QFileInfo(root + "/dev/ttyS2").isSymLink());
    EXPECT_TRUE(QFileInfo(root + "/dev/JXSerialPort0").isSymLink());
    EXPECT_EQ(QFileInfo(root + "/dev/JXHardKeys").symLinkTarget(), root + "/dev/input/krelay0");
    EXPECT_TRUE(QFileInfo(root + "/data/images").isDir());
    EXPECT_TRUE(m_run.Out().contains(QByteArray::number(m_port)));

    // The screenshot tool.
    const QString shot = k4test::Sysroot() + "/shot.png";
    QProcess grab;
    grab.start(K4_VNCGRAB, { QString::number(m_port), shot });
    ASSERT_TRUE(grab.waitForFinished(kRunQuitMs));
    EXPECT_EQ(grab.exitCode(), 0) << grab.readAllStandardError().constData();
    EXPECT_EQ(QImage(shot).size(), QSize(320, 240));

    // An unknown key name is reported and the run goes on.
    ASSERT_TRUE(m_run.Send("bogus"));
    EXPECT_TRUE(m_run.WaitForOutput("Unknown key \"bogus\"", kRunQuitMs));

    // The simulated shaft: held, moved to an angle, turning again.
    const QString runsim = m_run.RunFile("k4runsim.log");
    ASSERT_TRUE(m_run.Send("shaft stop"));
    EXPECT_TRUE(RunWaitForFileText(runsim, "stop: shaft held at ", kRunQuitMs));
    ASSERT_TRUE(m_run.Send("  shaft   at 90 "));
    EXPECT_TRUE(RunWaitForFileText(runsim, "at 90: shaft held at 90.0 degrees", kRunQuitMs));
    ASSERT_TRUE(m_run.Send("shaft at 370.5"));
    EXPECT_TRUE(RunWaitForFileText(runsim, "at 370.5: shaft held at 10.5 degrees", kRunQuitMs));
    ASSERT_TRUE(m_run.Send("shaft turn"));
    EXPECT_TRUE(RunWaitForFileText(runsim, "turn: shaft turning at ", kRunQuitMs));
    for (const char* wrong : { "shaft at", "shaft at ninety", "shaft spin" }) {
        ASSERT_TRUE(m_run.Send(wrong));
        EXPECT_TRUE(m_run.WaitForOutput(QByteArray("Unknown shaft control \"") + (wrong + 6), kRunQuitMs))
            << wrong;
    }

    QImage screen;
    ASSERT_TRUE(RunScreenUntil(m_port, RunShowsAScreen, kRunScreenMs, &screen));
    screen.save(k4test::Sysroot() + "/first.png");
    // The menu dims what lies left of its column; Back takes it away.
    const QRect left(0, 0, 60, 221);
    const double before = RunBrightness(screen, left);
    QImage menu;
    ASSERT_TRUE(m_run.Send("menu"));
    EXPECT_TRUE(RunScreenUntil(
        m_port, [&](const QImage& image) { return RunBrightness(image, left) < before * 0.8; },
        kRunScreenMs, &menu));
    menu.save(k4test::Sysroot() + "/menu.png");
    QImage back;
    ASSERT_TRUE(m_run.Send("back"));
    EXPECT_TRUE(RunScreenUntil(
        m_port, [&](const QImage& image) { return RunBrightness(image, left) > before * 0.95; },
        kRunScreenMs, &back));

    // The cable probe of the screen found the Brixel sensor.
    EXPECT_TRUE(RunWaitForFileText(m_run.RunFile("sensor.log"), "brixel command #", kRunScreenMs))
        << k4test::ReadFile(m_run.RunFile("sensor.log")).constData();

    QuitAndExpectAllEnded();
}

TEST_F(RunScriptTest, AProgramStartedByTheProgramManagerIsFollowedAndEnded)
{
    StartVncRun({ "shaft", "--sensor", "none" });
    QImage screen;
    ASSERT_TRUE(RunScreenUntil(m_port, RunShowsAScreen, kRunScreenMs, &screen));
    // The window menu with its common submenu, "Programs" there, the second
    // program in the program manager: each key once the screen shows what
    // the one before opened.
    const QRect submenu(62, 22, 88, 190);
    const QRect left(0, 0, 55, 221);
    const QRect firstProgram(100, 68, 210, 30);
    const QImage first = screen;
    auto changed = [](const QImage& a, const QImage& b, const QRect& region) {
        return RunPixelsDiffering(a.copy(region), b.copy(region)) > region.width() * region.height() / 2;
    };
    ASSERT_TRUE(m_run.Send("long-menu"));
    QImage menu;
    ASSERT_TRUE(RunScreenUntil(
        m_port, [&](const QImage& image) { return changed(image, first, submenu); }, kRunScreenMs, &menu));
    ASSERT_TRUE(m_run.Send("9"));
    QImage manager;
    ASSERT_TRUE(RunScreenUntil(
        m_port,
        [&](const QImage& image) {
            return RunBrightness(image, left) > RunBrightness(first, left) * 0.95
                && changed(image, menu, submenu);
        },
        kRunScreenMs, &manager));
    ASSERT_TRUE(m_run.Send("down"));
    QImage chosen;
    ASSERT_TRUE(RunScreenUntil(
        m_port,
        [&](const QImage& image) {
            return RunPixelsDiffering(image.copy(firstProgram), manager.copy(firstProgram)) > 500;
        },
        kRunScreenMs, &chosen));
    ASSERT_TRUE(m_run.Send("enter"));
    ASSERT_TRUE(RunWaitForFileText(m_run.RunFile("pids"), "k4straightness", kRunScreenMs));
    ASSERT_TRUE(
        RunWaitForFileText(m_run.RunFile("stub.log"), "k4straightness.exe/data/splash", kRunScreenMs));
    // The first program ends; the run goes on with the new one and ends it
    // with the others.
    const QList<QPair<qint64, QByteArray>> pids = m_run.Pids();
    ASSERT_EQ(pids.size(), 5);
    EXPECT_EQ(pids[3].second, "k4shaftalignment");
    EXPECT_TRUE(RunWaitForProcessEnd(pids[3].first, kRunScreenMs));
    EXPECT_TRUE(RunProcessAlive(pids[4].first));
    EXPECT_TRUE(m_run.Running());
    QuitAndExpectAllEnded();
}

TEST_F(RunScriptTest, AProgramThatFailsToStartStopsTheHelpers)
{
    // The X11 platform without a display: the program cannot start.
    m_run.Start({ "shaft", "--platform", "xcb", "--sensor", "none" }, m_runDir);
    const int status = m_run.WaitForExit(kRunStartMs);
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1);
    EXPECT_TRUE(m_run.Err().contains("k4shaftalignment ended")) << m_run.Err().constData();
    // The program's own output.
    EXPECT_TRUE(m_run.Err().contains("xcb")) << m_run.Err().constData();
    const QList<QPair<qint64, QByteArray>> pids = m_run.Pids();
    EXPECT_EQ(pids.size(), 4);
    for (const auto& entry : pids)
        EXPECT_FALSE(RunProcessAlive(entry.first)) << entry.second.constData();
    EXPECT_FALSE(QFileInfo(m_runDir + "/root/dev/ttyS2").isSymLink());
}

TEST_F(RunScriptTest, MissingProgramsAndWrongOptionsStartNothing)
{
    struct Case {
        QStringList args;
        int status;
        const char* message;
    };
    const QString straight = QString(K4_BUILD_DIR) + "/apps/straight/k4straightness";
    const QString flat = QString(K4_BUILD_DIR) + "/apps/flat/k4flatness";
    QList<Case> cases = {
        { { "--sensor", "laser" }, 2, "usage" },
        { { "--platform", "wayland" }, 2, "usage" },
        { { "--vnc-port", "70000" }, 2, "usage" },
        { { "shaft", "flat" }, 2, "usage" },
    };
    if (!QFileInfo(straight).isExecutable())
        cases.append({ { "straight" }, 1, "k4straightness" });
    if (!QFileInfo(flat).isExecutable())
        cases.append({ { "flat" }, 1, "k4flatness" });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        RunScript run;
        run.Start(c.args, m_runDir);
        EXPECT_EQ(run.WaitForExit(kRunQuitMs), c.status);
        EXPECT_TRUE(run.Err().contains(c.message)) << run.Err().constData();
        EXPECT_TRUE(run.Pids().isEmpty());
    }
}

TEST_F(RunScriptTest, AGyrentaSensorOnANewDocumentMakesTheProgramAsk)
{
    StartVncRun({ "shaft", "--sensor", "gyrenta", "--fresh" });
    QImage screen;
    ASSERT_TRUE(RunScreenUntil(m_port, RunShowsAScreen, kRunScreenMs, &screen));
    // The question's box covers the screen's middle with its one colour.
    const QRect middle(60, 40, 200, 140);
    QImage asked;
    EXPECT_TRUE(RunScreenUntil(
        m_port,
        [&](const QImage& image) {
            const QRgb box = RunCommonestColour(image, middle);
            return RunPixelsOtherThan(image, middle, box) < middle.width() * middle.height() * 4 / 10
                && RunPixelsOtherThan(screen, middle, box) > middle.width() * middle.height() * 9 / 10;
        },
        kRunScreenMs, &asked));
    asked.save(k4test::Sysroot() + "/question.png");
    EXPECT_TRUE(k4test::ReadFile(m_run.RunFile("sensor.log")).contains("gyrenta"));
    // Enter answers it: the box goes.
    const QRgb box = RunCommonestColour(asked, middle);
    ASSERT_TRUE(m_run.Send("enter"));
    QImage answered;
    EXPECT_TRUE(RunScreenUntil(
        m_port,
        [&](const QImage& image) {
            return RunPixelsOtherThan(image, middle, box) > middle.width() * middle.height() * 9 / 10;
        },
        kRunScreenMs, &answered));
    QuitAndExpectAllEnded();
}

TEST_F(RunScriptTest, TheStraightnessProgramSpeaksToTheRunsBrixelSensor)
{
    const QString straight = QString(K4_BUILD_DIR) + "/apps/straight/k4straightness";
    if (!QFileInfo(straight).isExecutable())
        GTEST_SKIP() << "k4straightness is not built";
    // The data of an earlier run whose default sensor was the VeskGyr one:
    // the run's sensor overrules it.
    const QString data = m_runDir + "/root/data";
    ASSERT_TRUE(QDir().mkpath(m_runDir + "/root"));
    ASSERT_EQ(QProcess::execute("cp", { "-a", QString(K4_BUILD_DIR) + "/data", data }), 0);
    QFile settings(data + "/settings.ini");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[General]\nSYS_DETAILS_DEFAULT_SENSOR_GEO=2\n\n[language]\nEnglish=1\n");
    settings.close();
    StartVncRun({ "straight" });
    QImage screen;
    ASSERT_TRUE(RunScreenUntil(m_port, RunShowsAScreen, kRunScreenMs, &screen));
    // A line of 2000 mm with five points, then its measurement screen; each
    // key once the screen shows the one before.
    for (const char* key : { "2", "0", "0", "0", "enter", "right", "5", "enter", "down", "enter", "f2" }) {
        SCOPED_TRACE(key);
        const QImage before = screen;
        ASSERT_TRUE(m_run.Send(key));
        ASSERT_TRUE(RunScreenUntil(
            m_port, [&](const QImage& image) { return RunPixelsDiffering(image, before) > 0; }, kRunScreenMs,
            &screen));
    }
    // The measurement screen starts the sensor in the Brixel framing (the
    // simulator logs only requests it could take) and then follows its spot.
    EXPECT_TRUE(RunWaitForFileText(m_run.RunFile("sensor.log"), "brixel command #", kRunScreenMs))
        << k4test::ReadFile(m_run.RunFile("sensor.log")).constData();
    EXPECT_TRUE(RunWaitForFileText(m_run.RunFile("sensor.log"), "brixel point\n", kRunScreenMs));
    // The profile's update was taken and removed by the program.
    EXPECT_TRUE(k4test::ReadFile(data + "/settings.ini").contains("SYS_DETAILS_DEFAULT_SENSOR_GEO=0"));
    EXPECT_FALSE(QFileInfo::exists(data + "/settingsOverwrite.ini"));
    QuitAndExpectAllEnded();
}

} // namespace
