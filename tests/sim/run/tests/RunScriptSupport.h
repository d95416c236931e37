#pragma once

// What the tests of the desktop run share: scripts/run as a child process,
// waits on its files and its VNC screen, and a fixture with a run folder of
// its own below the test's sysroot and a free local port.

#include "tests/sim/run/RfbClient.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>

#include <cerrno>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using RunClock = std::chrono::steady_clock;

// Limits for a hung run, not measures: a loaded machine takes long.
const int kRunStartMs = k4test::ScaledLimitMs(90000);
const int kRunQuitMs = k4test::ScaledLimitMs(60000);
const int kRunScreenMs = k4test::ScaledLimitMs(120000);

inline int RunRemainingMs(RunClock::time_point deadline)
{
    return int(std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - RunClock::now()).count()));
}

// A port on this machine that nothing listens on now.
inline quint16 RunFreePort()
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
inline bool RunProcessAlive(qint64 pid)
{
    const QByteArray stat = k4test::ReadFile(QString("/proc/%1/stat").arg(pid));
    const int end = stat.lastIndexOf(')');
    return end > 0 && stat.size() > end + 2 && stat.at(end + 2) != 'Z';
}

// Waits for a process's end (a zombie has ended) on its pid descriptor.
inline bool RunWaitForProcessEnd(qint64 pid, int timeoutMs)
{
    const int fd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd < 0)
        return errno == ESRCH;
    pollfd ended = { fd, POLLIN, 0 };
    const bool done = poll(&ended, 1, timeoutMs) == 1;
    close(fd);
    return done;
}

// One line per thread of a live process: its name, state and the kernel
// function it waits in.
inline QByteArray RunThreadStates(qint64 pid)
{
    const QString process = QString("/proc/%1").arg(pid);
    const QStringList threads = QDir(process + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return QByteArray::number(pid) + " ended\n";
    QByteArray text;
    for (const QString& thread : threads) {
        const QString task = process + "/task/" + thread;
        const QByteArray stat = k4test::ReadFile(task + "/stat");
        const int open = stat.indexOf('('), close = stat.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        text += QByteArray::number(pid) + " " + thread.toLatin1() + " " + stat.mid(open, close - open + 1) + " "
            + stat.mid(close + 2, 1) + " " + k4test::ReadFile(task + "/wchan") + "\n";
    }
    return text;
}

// The average brightness of a region (0 to 255).
inline double RunBrightness(const QImage& image, const QRect& region)
{
    double sum = 0;
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x, ++count)
            sum += qGray(image.pixel(x, y));
    return count ? sum / count : 0;
}

// How many pixels of a region differ from one colour.
inline int RunPixelsOtherThan(const QImage& image, const QRect& region, QRgb colour)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF);
    return count;
}

// How many pixels of two pictures of one size differ.
inline int RunPixelsDiffering(const QImage& a, const QImage& b)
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
inline QRgb RunCommonestColour(const QImage& image, const QRect& region)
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

    // A second start reads the new run's output only.
    void Start(const QStringList& args, const QString& runDir)
    {
        m_runDir = runDir;
        m_out.clear();
        m_err.clear();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("BUILD_DIR", m_buildDir);
        environment.insert("K4_RUN_DIR", runDir);
        environment.remove("DISPLAY");
        for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it)
            environment.insert(it.key(), it.value());
        for (const QString& name : qAsConst(m_unset))
            environment.remove(name);
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(m_workingDir);
        m_process.start(QString(K4_SOURCE_DIR) + "/scripts/run", args + QStringList { "--no-build" });
    }

    // Starts a run on Qt's VNC platform at the port and waits for its key
    // line. The port was free when chosen, but nothing holds it until the
    // program binds it: when another process listens there meanwhile, the
    // run ends naming the port in use, and starts again on another one.
    bool StartVnc(const QStringList& args, const QString& runDir, quint16* port, int timeoutMs)
    {
        for (int attempt = 1;; ++attempt) {
            Start(args + QStringList { "--platform", "vnc", "--vnc-port", QString::number(*port) }, runDir);
            if (WaitForOutput("quit ends the run", timeoutMs))
                return true;
            if (attempt == 3 || WaitForExit(0) == -1 || !m_err.contains("is in use"))
                return false;
            End();
            *port = RunFreePort();
        }
    }

    // What the run printed and logged so far, and where the script and its
    // processes are, for a failure's message.
    std::string Diagnosis()
    {
        m_out += m_process.readAllStandardOutput();
        m_err += m_process.readAllStandardError();
        QByteArray text = "output:\n" + m_out + "\nerrors:\n" + m_err;
        for (const char* file : { "pids", "mcusim.log", "mcudaemon.log", "k4runsim.log", "program.log" })
            text += QByteArray("\n") + file + ":\n" + k4test::ReadFile(RunFile(file)).right(4000);
        text += "\nprocesses (pid, thread, state, wait channel):\n";
        QList<qint64> pids;
        if (m_process.processId() > 0)
            pids << m_process.processId();
        for (const auto& entry : Pids())
            pids << entry.first;
        for (const qint64 pid : pids)
            text += RunThreadStates(pid);
        return text.toStdString();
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

    // Ends the script's input, as Ctrl-D in a terminal does.
    void CloseInput() { m_process.closeWriteChannel(); }

    // Waits for the script's end; its exit status or -1.
    int WaitForExit(int timeoutMs)
    {
        if (!m_process.waitForFinished(timeoutMs) && m_process.state() != QProcess::NotRunning)
            return -1;
        m_out += m_process.readAllStandardOutput();
        m_err += m_process.readAllStandardError();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

    // The build folder the run takes its programs from (this build's).
    void SetBuildDir(const QString& buildDir) { m_buildDir = buildDir; }
    // The folder the script is started from (the checkout's by default).
    void SetWorkingDirectory(const QString& dir) { m_workingDir = dir; }
    // A variable of the run's environment, for every later start.
    void SetEnvironment(const QString& name, const QString& value) { m_environment.insert(name, value); }
    // A variable left out of the run's environment, for every later start.
    void UnsetEnvironment(const QString& name) { m_unset << name; }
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
    QString m_buildDir = K4_BUILD_DIR;
    QString m_workingDir = K4_SOURCE_DIR;
    QMap<QString, QString> m_environment;
    QStringList m_unset;
    QString m_runDir;
    QByteArray m_out;
    QByteArray m_err;
};

// Waits until a file holds the text, woken by changes of the file and of
// its folder (where it may not be yet, or be made anew).
inline bool RunWaitForFileText(const QString& path, const QByteArray& text, int timeoutMs)
{
    QFileSystemWatcher watcher;
    const auto watch = [&watcher](const QString& watched) {
        if (QFileInfo::exists(watched) && !watcher.files().contains(watched)
            && !watcher.directories().contains(watched))
            watcher.addPath(watched);
    };
    watch(QFileInfo(path).absolutePath());
    watch(path);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto changed = [&] {
        watch(path);
        if (k4test::ReadFile(path).contains(text))
            loop.quit();
    };
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &loop, changed);
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, changed);
    if (k4test::ReadFile(path).contains(text))
        return true;
    timeout.start(timeoutMs);
    loop.exec();
    return k4test::ReadFile(path).contains(text);
}

// Reads the screen over VNC until it satisfies the condition (the whole
// frame first, then every change the server reports).
inline bool RunScreenUntil(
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

// Reads changes until no new picture came for `quietMs`, or `capMs` ran out
// (a live value never stands still). A picture seen before in this wait is
// no new one: a blinking text cursor alone would keep every key of an editor
// waiting for the cap. Gives the pictures the screen showed since its last
// new one; the connection stays open, with its request standing.
inline QList<QImage> RunSettle(k4test::RfbClient& client, int quietMs, int capMs)
{
    const RunClock::time_point cap = RunClock::now() + std::chrono::milliseconds(capMs);
    RunClock::time_point quiet = RunClock::now() + std::chrono::milliseconds(quietMs);
    QList<QImage> seen { client.Image() };
    QList<QImage> still = seen;
    for (;;) {
        const int wait = std::min(RunRemainingMs(quiet), RunRemainingMs(cap));
        if (wait == 0 || !client.ReadChange(wait))
            break;
        const QImage shown = client.Image();
        if (!seen.contains(shown)) {
            seen << shown;
            still = { shown };
            quiet = RunClock::now() + std::chrono::milliseconds(quietMs);
        } else if (!still.contains(shown)) {
            still << shown;
        }
    }
    return still;
}

// A failing run test keeps what it saw in a folder of the build folder, which
// outlives the test's sysroot: <build>/kept/<suite>.<test>-<time>-<pid>, so
// that every failure of repeated runs has its own.
inline QString RunKeptFolder()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const QString name
        = test ? QString::fromLatin1(test->test_suite_name()) + "." + QString::fromLatin1(test->name()) : "run";
    return QString("%1/kept/%2-%3-%4")
        .arg(QString::fromLocal8Bit(K4_BUILD_DIR), name,
            QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"),
            QString::number(QCoreApplication::applicationPid()));
}

// The whole screen of a run now, over a connection of its own; a null
// picture when the program does not answer within the time.
inline QImage RunScreenNow(quint16 port, int timeoutMs)
{
    k4test::RfbClient client;
    if (!client.Connect(port, timeoutMs) || !client.ReadFrame(timeoutMs))
        return QImage();
    return client.Image();
}

// Keeps a failed run in the folder: the run folder's own files (the logs,
// the pid list; not its sysroot, and never its FIFOs, which a copy would
// block on), each screen given as "<name>.png" and the diagnosis text.
// Whether all of it was written.
inline bool RunKeep(const QString& folder, const QString& runDir, const QList<QPair<QString, QImage>>& screens,
    const std::string& diagnosis)
{
    if (!QDir().mkpath(folder))
        return false;
    bool kept = true;
    for (const QFileInfo& file : QDir(runDir).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile::remove(folder + "/" + file.fileName());
        kept = QFile::copy(file.absoluteFilePath(), folder + "/" + file.fileName()) && kept;
    }
    for (const auto& screen : screens)
        if (!screen.second.isNull())
            kept = screen.second.save(folder + "/" + screen.first + ".png") && kept;
    return k4test::WriteFile(folder + "/diagnosis.txt", QByteArray::fromStdString(diagnosis)) && kept;
}

// The first screen of the shaft program: the status bar in the bottom 19
// rows and the machine train above it, both drawn over the background.
inline bool RunShowsAScreen(const QImage& image)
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
        ASSERT_TRUE(m_run.StartVnc(args, m_runDir, &m_port, kRunStartMs)) << m_run.Diagnosis();
    }

    // Ends the run with "quit" (or the end of its input) and checks that
    // nothing of it is left.
    void QuitAndExpectAllEnded(bool byEndOfInput = false)
    {
        const QList<QPair<qint64, QByteArray>> pids = m_run.Pids();
        if (byEndOfInput)
            m_run.CloseInput();
        else
            ASSERT_TRUE(m_run.Send("quit"));
        EXPECT_EQ(m_run.WaitForExit(kRunQuitMs), 0) << m_run.Diagnosis();
        for (const auto& entry : pids)
            EXPECT_FALSE(RunProcessAlive(entry.first)) << entry.second.constData();
        const QString root = m_runDir + "/root";
        for (const char* path : { "/dev/input/krelay0", "/dev/input/krelay1", "/dev/JXHardKeys",
                 "/dev/input/hardkeys", "/dev/input/event0", "/dev/input/event1", "/dev/ttyS2",
                 "/dev/JXSerialPort0", "/tmp/runit.sock" })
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

} // namespace
