// The desktop run: scripts/run on the built tree, its processes, keys,
// screenshots over VNC and its end.

#include "tests/sim/run/tests/RunScriptSupport.h"

#include <cerrno>
#include <cstring>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A socket of the test, closed at the end of its scope.
struct RunTestSocket {
    ~RunTestSocket()
    {
        if (fd >= 0)
            close(fd);
    }
    int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
};

// Whether a question's box covers the screen's middle: one colour there
// that the screen before it did not show.
bool RunQuestionShown(const QImage& image, const QImage& before)
{
    const QRect middle(60, 40, 200, 140);
    const QRgb box = RunCommonestColour(image, middle);
    return RunPixelsOtherThan(image, middle, box) < middle.width() * middle.height() * 4 / 10
        && RunPixelsOtherThan(before, middle, box) > middle.width() * middle.height() * 9 / 10;
}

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
    // The keys the daemon writes reach the program through k4runsim.
    EXPECT_EQ(QFileInfo(root + "/dev/JXHardKeys").symLinkTarget(), root + "/dev/input/hardkeys");
    for (const char* fifo : { "/dev/input/krelay0", "/dev/input/hardkeys", "/dev/input/event0" })
        EXPECT_TRUE(QFileInfo(root + fifo).exists() && !QFileInfo(root + fifo).isFile()) << fifo;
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
    // Ended as the instrument ends it: the program switched the instrument
    // off; no SIGTERM was needed.
    EXPECT_TRUE(k4test::ReadFile(m_run.RunFile("stub.log")).contains("poweroff "));
    EXPECT_FALSE(m_run.Out().contains("SIGTERM")) << m_run.Out().constData();
}

// Starts the straightness program from the shaft program's program manager
// on the run's VNC screen: the window menu with its common submenu,
// "Programs" there, the second program in the program manager, each key once
// the screen shows what the one before opened. The shaft program ends; the
// run goes on with the new one.
void StartTheStraightnessProgram(RunScript& run, quint16 port)
{
    QImage screen;
    ASSERT_TRUE(RunScreenUntil(port, RunShowsAScreen, kRunScreenMs, &screen));
    const QRect submenu(62, 22, 88, 190);
    const QRect left(0, 0, 55, 221);
    const QRect firstProgram(100, 68, 210, 30);
    const QImage first = screen;
    auto changed = [](const QImage& a, const QImage& b, const QRect& region) {
        return RunPixelsDiffering(a.copy(region), b.copy(region)) > region.width() * region.height() / 2;
    };
    ASSERT_TRUE(run.Send("long-menu"));
    QImage menu;
    ASSERT_TRUE(RunScreenUntil(
        port, [&](const QImage& image) { return changed(image, first, submenu); }, kRunScreenMs, &menu));
    ASSERT_TRUE(run.Send("9"));
    QImage manager;
    ASSERT_TRUE(RunScreenUntil(
        port,
        [&](const QImage& image) {
            return RunBrightness(image, left) > RunBrightness(first, left) * 0.95
                && changed(image, menu, submenu);
        },
        kRunScreenMs, &manager));
    ASSERT_TRUE(run.Send("down"));
    QImage chosen;
    ASSERT_TRUE(RunScreenUntil(
        port,
        [&](const QImage& image) {
            return RunPixelsDiffering(image.copy(firstProgram), manager.copy(firstProgram)) > 500;
        },
        kRunScreenMs, &chosen));
    ASSERT_TRUE(run.Send("enter"));
    ASSERT_TRUE(RunWaitForFileText(run.RunFile("pids"), "k4straightness", kRunScreenMs));
    ASSERT_TRUE(
        RunWaitForFileText(run.RunFile("stub.log"), "k4straightness.exe/data/splash", kRunScreenMs));
    // The first program ends; the new one lives.
    const QList<QPair<qint64, QByteArray>> pids = run.Pids();
    ASSERT_EQ(pids.size(), 5);
    EXPECT_EQ(pids[3].second, "k4shaftalignment");
    EXPECT_TRUE(RunWaitForProcessEnd(pids[3].first, kRunScreenMs));
    EXPECT_TRUE(RunProcessAlive(pids[4].first));
    EXPECT_TRUE(run.Running());
}

TEST_F(RunScriptTest, AProgramStartedByTheProgramManagerIsFollowedAndEnded)
{
    StartVncRun({ "shaft", "--sensor", "none" });
    ASSERT_NO_FATAL_FAILURE(StartTheStraightnessProgram(m_run, m_port));
    QuitAndExpectAllEnded();
}

TEST_F(RunScriptTest, AProgramThatFailsToStartStopsTheHelpers)
{
    // The X11 platform without a display: the program cannot start. Its
    // input open, and ended at once (a pipe, CI): that end of the run takes
    // the program's status too.
    for (const bool inputEnded : { false, true }) {
        SCOPED_TRACE(inputEnded ? "input ended" : "input open");
        const QString runDir = m_runDir + (inputEnded ? "/ended" : "/open");
        m_run.Start({ "shaft", "--platform", "xcb", "--sensor", "none" }, runDir);
        if (inputEnded)
            m_run.CloseInput();
        const int status = m_run.WaitForExit(kRunStartMs);
        EXPECT_NE(status, 0);
        EXPECT_NE(status, -1);
        EXPECT_TRUE(m_run.Err().contains("k4shaftalignment ended with status")) << m_run.Err().constData();
        // The program's own output.
        EXPECT_TRUE(m_run.Err().contains("xcb")) << m_run.Err().constData();
        const QList<QPair<qint64, QByteArray>> pids = m_run.Pids();
        EXPECT_EQ(pids.size(), 4);
        for (const auto& entry : pids)
            EXPECT_FALSE(RunProcessAlive(entry.first)) << entry.second.constData();
        EXPECT_FALSE(QFileInfo(runDir + "/root/dev/ttyS2").isSymLink());
    }
}

TEST_F(RunScriptTest, AVncPortTakenBeforeTheProgramHasItEndsTheRun)
{
    // Another process holds the port: bound when the run starts, which the
    // run's own check does not see, and listening once the program started.
    // The program cannot have the port; the run ends rather than name it.
    const RunTestSocket other;
    ASSERT_GE(other.fd, 0);
    sockaddr_in6 address {};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(m_port);
    address.sin6_addr = in6addr_any;
    ASSERT_EQ(bind(other.fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << strerror(errno);
    ASSERT_TRUE(QDir().mkpath(m_runDir));
    m_run.Start({ "shaft", "--sensor", "none", "--platform", "vnc", "--vnc-port", QString::number(m_port) },
        m_runDir);
    ASSERT_TRUE(RunWaitForFileText(m_run.RunFile("pids"), "k4shaftalignment", kRunStartMs))
        << m_run.Diagnosis();
    ASSERT_EQ(listen(other.fd, 1), 0) << strerror(errno);
    EXPECT_EQ(m_run.WaitForExit(kRunStartMs), 1);
    EXPECT_TRUE(m_run.Err().contains("the VNC port " + QByteArray::number(m_port) + " is in use"))
        << m_run.Err().constData();
    for (const auto& entry : m_run.Pids())
        EXPECT_FALSE(RunProcessAlive(entry.first)) << entry.second.constData();

    // The tests' own start then takes another port.
    const quint16 taken = m_port;
    StartVncRun({ "shaft", "--sensor", "none" });
    EXPECT_NE(m_port, taken);
    QuitAndExpectAllEnded();
}

// The run's helpers and its shaft program, as paths in a build folder.
const char* const kRunTools[] = { "tests/sim/mcu/mcusim", "tools/mcu/mcudaemon", "tests/sim/run/k4runsim" };
const char* const kRunShaftProgram = "apps/shaft/k4shaftalignment";

// A build folder of links to this build's helpers and a copy of its data.
void MakeLinkedBuild(const QString& build)
{
    for (const char* tool : kRunTools) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(build + "/" + tool).path()));
        ASSERT_TRUE(QFile::link(QString(K4_BUILD_DIR) + "/" + tool, build + "/" + tool)) << tool;
    }
    ASSERT_EQ(QProcess::execute("cp", { "-a", QString(K4_BUILD_DIR) + "/data", build + "/data" }), 0);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(build + "/" + kRunShaftProgram).path()));
}

// Puts a program of this build into the build folder as a starter for a
// second and then the program: as a subshell or starter that a loaded
// machine runs late before its exec.
void MakeLateProgram(const QString& build, const QString& file)
{
    const QString program = build + "/" + file;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()));
    ASSERT_TRUE(QFile::link(QString(K4_BUILD_DIR) + "/" + file, program + ".program"));
    ASSERT_TRUE(k4test::WriteFile(program, "#!/bin/bash\nsleep 1\nmv -f \"$0.program\" \"$0\"\nexec \"$0\" \"$@\"\n"));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

TEST_F(RunScriptTest, AProgramThatStartsSlowlyIsWaitedForAndEndsOnQuit)
{
    // A build folder with this build's tools and data whose program starts
    // late: its pid does not run the program yet when the run has started
    // everything.
    const QString build = k4test::Sysroot() + "/slowbuild";
    ASSERT_NO_FATAL_FAILURE(MakeLinkedBuild(build));
    ASSERT_NO_FATAL_FAILURE(MakeLateProgram(build, kRunShaftProgram));
    const QString program = build + "/" + kRunShaftProgram;

    m_run.SetBuildDir(build);
    m_run.Start({ "shaft", "--sensor", "none", "--platform", "offscreen" }, m_runDir);
    ASSERT_TRUE(m_run.WaitForOutput("quit ends the run", kRunStartMs)) << m_run.Diagnosis();
    EXPECT_TRUE(QFileInfo(program).isSymLink());
    QuitAndExpectAllEnded();
}

TEST_F(RunScriptTest, AProgramThatFailsFailsTheRunWhateverEndsIt)
{
    // A program that fails by itself at a moment the run brings about: its
    // status and output, and the run's status 1, whatever ended the run. One
    // that ended as asked ends the run with 0.
    const QString build = k4test::Sysroot() + "/failingbuild";
    ASSERT_NO_FATAL_FAILURE(MakeLinkedBuild(build));
    ASSERT_TRUE(QFile::link(K4_FAILING_PROGRAM, build + "/" + kRunShaftProgram));
    m_run.SetBuildDir(build);
    enum End { EndOfInput, Quit, ItsOwnSwitchOff };
    struct Case {
        const char* what;
        // The program's status and when it ends (k4failingprogram).
        const char* program;
        End end;
        int status;
    };
    const Case cases[] = {
        { "the end of the input", "3 battery", EndOfInput, 1 },
        { "quit", "3 battery", Quit, 1 },
        { "the program switches the instrument off", "3 switch-off", ItsOwnSwitchOff, 1 },
        { "a program that ended as asked", "0 battery", EndOfInput, 0 },
    };
    int at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString runDir = m_runDir + "/" + QString::number(++at);
        m_run.SetEnvironment("K4_PROGRAM_ARGS", c.program);
        m_run.Start({ "shaft", "--sensor", "none", "--platform", "offscreen" }, runDir);
        ASSERT_TRUE(m_run.WaitForOutput("quit ends the run", kRunStartMs)) << m_run.Diagnosis();
        if (c.end == EndOfInput) {
            m_run.CloseInput();
        } else if (c.end == Quit) {
            ASSERT_TRUE(m_run.Send("quit"));
        }
        EXPECT_EQ(m_run.WaitForExit(kRunQuitMs), c.status) << m_run.Diagnosis();
        if (c.status != 0) {
            EXPECT_TRUE(m_run.Err().contains("k4shaftalignment ended with status 3; its output:"))
                << m_run.Err().constData();
            EXPECT_TRUE(m_run.Err().contains("k4failingprogram: the program fails with status 3"))
                << m_run.Err().constData();
        } else {
            EXPECT_FALSE(m_run.Err().contains("ended with status")) << m_run.Err().constData();
        }
        for (const auto& entry : m_run.Pids())
            EXPECT_FALSE(RunProcessAlive(entry.first)) << entry.second.constData();
        EXPECT_FALSE(QFileInfo(runDir + "/root/dev/ttyS2").isSymLink());
    }
}

TEST_F(RunScriptTest, ProcessesWhoseFilesWereRebuiltDuringTheRunEndOnQuit)
{
    // A rebuild while the run lives puts new files where the run's programs
    // came from: its processes run files that are no longer there. The run
    // goes on with the program it started and ends every process on quit.
    const QString build = k4test::Sysroot() + "/rebuilt";
    ASSERT_NO_FATAL_FAILURE(MakeLinkedBuild(build));
    ASSERT_TRUE(
        QFile::link(QString(K4_BUILD_DIR) + "/" + kRunShaftProgram, build + "/" + kRunShaftProgram));
    m_run.SetBuildDir(build);
    m_run.Start({ "shaft", "--sensor", "none", "--platform", "offscreen" }, m_runDir);
    ASSERT_TRUE(m_run.WaitForOutput("quit ends the run", kRunStartMs)) << m_run.Diagnosis();
    QStringList files { kRunShaftProgram };
    for (const char* tool : kRunTools)
        files << tool;
    for (const QString& file : files) {
        const QString path = build + "/" + file;
        ASSERT_TRUE(QFile::remove(path)) << qPrintable(file);
        ASSERT_TRUE(QFile::copy(QString(K4_BUILD_DIR) + "/" + file, path)) << qPrintable(file);
    }
    ASSERT_EQ(m_run.Pids().size(), 4);
    // The run still reads its lines: it has not taken the program for ended.
    ASSERT_TRUE(m_run.Send("bogus"));
    EXPECT_TRUE(m_run.WaitForOutput("Unknown key \"bogus\"", kRunQuitMs)) << m_run.Diagnosis();
    QuitAndExpectAllEnded();
}

TEST_F(RunScriptTest, ProgramArgumentsWithBlanksAndQuotesReachTheProgramWhole)
{
    // The program of a build folder notes its arguments, one a line, and
    // then runs as itself.
    const QString build = k4test::Sysroot() + "/argsbuild";
    ASSERT_NO_FATAL_FAILURE(MakeLinkedBuild(build));
    const QString program = build + "/" + kRunShaftProgram;
    const QString noted = k4test::Sysroot() + "/arguments";
    ASSERT_TRUE(QFile::link(QString(K4_BUILD_DIR) + "/" + kRunShaftProgram, program + ".program"));
    ASSERT_TRUE(k4test::WriteFile(program,
        "#!/bin/bash\nprintf '%s\\n' \"$@\" >\"" + noted.toUtf8()
            + "\"\nmv -f \"$0.program\" \"$0\"\nexec \"$0\" \"$@\"\n"));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_run.SetBuildDir(build);
    m_run.SetEnvironment("K4_PROGRAM_ARGS", R"(-one "a folder/with blanks" 'it''s' plain\ blank $(false))");
    m_run.Start({ "shaft", "--sensor", "none", "--platform", "offscreen" }, m_runDir);
    ASSERT_TRUE(m_run.WaitForOutput("quit ends the run", kRunStartMs)) << m_run.Diagnosis();
    EXPECT_EQ(QString::fromUtf8(k4test::ReadFile(noted)).split('\n', Qt::SkipEmptyParts),
        QStringList({ "-qws", "-nomouse", "-nokeyboard", "-break", "-one", "a folder/with blanks", "its",
            "plain blank", "$(false)" }));
    QuitAndExpectAllEnded();

    // A quote left open starts nothing.
    QFile::remove(noted);
    m_run.SetEnvironment("K4_PROGRAM_ARGS", "-screens 'a folder");
    m_run.Start({ "shaft", "--sensor", "none", "--platform", "offscreen" }, m_runDir + "/again");
    EXPECT_EQ(m_run.WaitForExit(kRunStartMs), 2);
    EXPECT_TRUE(m_run.Err().contains("K4_PROGRAM_ARGS")) << m_run.Err().constData();
    EXPECT_TRUE(m_run.Pids().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(noted));
}

TEST_F(RunScriptTest, AProgramStartedByTheProgramManagerFromAFileRebuiltSinceEndsOnQuit)
{
    // The program manager's program runs a file that a rebuild replaced
    // while it runs: it is still the run's, and quit ends it.
    const char* const straight = "apps/straight/k4straightness";
    if (!QFileInfo(QString(K4_BUILD_DIR) + "/" + straight).isExecutable())
        GTEST_SKIP() << "k4straightness is not built";
    const QString build = k4test::Sysroot() + "/switchbuild";
    ASSERT_NO_FATAL_FAILURE(MakeLinkedBuild(build));
    for (const QString file : { kRunShaftProgram, straight }) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(build + "/" + file).path()));
        ASSERT_TRUE(QFile::link(QString(K4_BUILD_DIR) + "/" + file, build + "/" + file)) << qPrintable(file);
    }
    m_run.SetBuildDir(build);
    StartVncRun({ "shaft", "--sensor", "none" });
    ASSERT_NO_FATAL_FAILURE(StartTheStraightnessProgram(m_run, m_port));
    ASSERT_TRUE(QFile::remove(build + "/" + straight));
    ASSERT_TRUE(QFile::copy(QString(K4_BUILD_DIR) + "/" + straight, build + "/" + straight));
    QuitAndExpectAllEnded();
}

TEST_F(RunScriptTest, AProgramTheProgramManagerStartsLateIsEndedOnQuit)
{
    // The straightness program starts a second after its starter noted its
    // pid: "quit" comes while that pid does not run the program yet.
    const char* const straight = "apps/straight/k4straightness";
    if (!QFileInfo(QString(K4_BUILD_DIR) + "/" + straight).isExecutable())
        GTEST_SKIP() << "k4straightness is not built";
    const QString build = k4test::Sysroot() + "/latebuild";
    ASSERT_NO_FATAL_FAILURE(MakeLinkedBuild(build));
    ASSERT_TRUE(
        QFile::link(QString(K4_BUILD_DIR) + "/" + kRunShaftProgram, build + "/" + kRunShaftProgram));
    ASSERT_NO_FATAL_FAILURE(MakeLateProgram(build, straight));
    m_run.SetBuildDir(build);
    StartVncRun({ "shaft", "--sensor", "none" });
    ASSERT_NO_FATAL_FAILURE(StartTheStraightnessProgram(m_run, m_port));
    QuitAndExpectAllEnded();
}

TEST_F(RunScriptTest, MissingProgramsAndWrongOptionsStartNothing)
{
    struct Case {
        QStringList args;
        int status;
        // What the first line of the refusal names.
        const char* named;
    };
    const QString straight = QString(K4_BUILD_DIR) + "/apps/straight/k4straightness";
    const QString flat = QString(K4_BUILD_DIR) + "/apps/flat/k4flatness";
    QList<Case> cases = {
        { { "--sensor", "laser" }, 2, "laser" },
        { { "--platform", "wayland" }, 2, "wayland" },
        { { "--vnc-port", "70000" }, 2, "70000" },
        { { "--vnc-port", "0" }, 2, "--vnc-port" },
        { { "shaft", "flat" }, 2, "flat" },
        { { "level" }, 2, "level" },
        { { "--sensors", "brixel" }, 2, "--sensors" },
        // A value that starts with '-' is a mistyped option.
        { { "--sensor", "--help" }, 2, "--help" },
        { { "--platform", "-vnc" }, 2, "-vnc" },
        { { "--vnc-port", "-5900" }, 2, "-5900" },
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
        const QByteArray first = run.Err().left(run.Err().indexOf('\n'));
        EXPECT_TRUE(first.startsWith("scripts/run: ") && first.contains(c.named)) << run.Err().constData();
        if (c.status == 2) {
            EXPECT_TRUE(run.Err().contains("\nusage: scripts/run ")) << run.Err().constData();
        }
        EXPECT_TRUE(run.Out().isEmpty()) << run.Out().constData();
        EXPECT_TRUE(run.Pids().isEmpty());
    }
}

TEST_F(RunScriptTest, HelpPrintsTheUsageOnStandardOutput)
{
    for (const QStringList& args : { QStringList { "--help" }, QStringList { "-h" }, QStringList { "flat", "--help" } }) {
        SCOPED_TRACE(args.join(' ').toStdString());
        RunScript run;
        run.Start(args, m_runDir);
        EXPECT_EQ(run.WaitForExit(kRunQuitMs), 0);
        EXPECT_TRUE(run.Out().startsWith("usage: scripts/run ")) << run.Out().constData();
        EXPECT_TRUE(run.Out().contains("--vnc-port")) << run.Out().constData();
        EXPECT_TRUE(run.Err().isEmpty()) << run.Err().constData();
        EXPECT_FALSE(QFileInfo::exists(m_runDir));
    }
}

TEST_F(RunScriptTest, ARunLeavesNothingInTheTemporaryFolder)
{
    // A machine's temporary folder of the test's own, and no runtime folder
    // from a desktop session: Qt would make "runtime-<user>" there.
    const QString temp = k4test::Sysroot() + "/machine-tmp";
    ASSERT_TRUE(QDir().mkpath(temp));
    m_run.SetEnvironment("TMPDIR", temp);
    m_run.UnsetEnvironment("XDG_RUNTIME_DIR");
    m_run.Start({ "shaft", "--sensor", "none", "--platform", "offscreen" }, m_runDir);
    ASSERT_TRUE(m_run.WaitForOutput("quit ends the run", kRunStartMs)) << m_run.Diagnosis();
    // The run's own runtime folder, private to the user.
    struct stat runtime {};
    ASSERT_EQ(stat(QFile::encodeName(m_run.RunFile("runtime")).constData(), &runtime), 0);
    EXPECT_TRUE(S_ISDIR(runtime.st_mode));
    EXPECT_EQ(runtime.st_mode & 07777, 0700u);
    EXPECT_EQ(runtime.st_uid, getuid());
    QuitAndExpectAllEnded();
    EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList());
    const QByteArray log = k4test::ReadFile(m_run.RunFile("program.log"));
    EXPECT_FALSE(log.contains("XDG_RUNTIME_DIR")) << log.constData();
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
        m_port, [&](const QImage& image) { return RunQuestionShown(image, screen); }, kRunScreenMs, &asked));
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

TEST_F(RunScriptTest, ADataFolderWithoutItsTextsStartsNothing)
{
    // A build whose data folder lacks the English texts, as one that built
    // the programs and pictures only: every title, menu entry and unit of
    // the program would be blank.
    const QString build = k4test::Sysroot() + "/notexts";
    ASSERT_NO_FATAL_FAILURE(MakeLinkedBuild(build));
    ASSERT_TRUE(
        QFile::link(QString(K4_BUILD_DIR) + "/" + kRunShaftProgram, build + "/" + kRunShaftProgram));
    const QString texts = build + "/data/english/PESKARO_translation_english.lng";
    ASSERT_TRUE(QFile::remove(texts));
    m_run.SetBuildDir(build);
    m_run.Start({ "shaft", "--sensor", "none", "--platform", "offscreen" }, m_runDir);
    EXPECT_EQ(m_run.WaitForExit(kRunQuitMs), 1) << m_run.Diagnosis();
    // The missing file, and how to build it.
    EXPECT_TRUE(m_run.Err().contains(texts.toUtf8() + " is missing")) << m_run.Err().constData();
    EXPECT_TRUE(m_run.Err().contains("cmake --build " + build.toUtf8() + " --target k4desktop"))
        << m_run.Err().constData();
    EXPECT_TRUE(m_run.Pids().isEmpty());

    // The same build folder named relative to the caller's folder.
    RunScript relative;
    relative.SetWorkingDirectory(k4test::Sysroot());
    relative.SetBuildDir("notexts");
    relative.Start({ "shaft", "--sensor", "none", "--platform", "offscreen" }, m_runDir);
    EXPECT_EQ(relative.WaitForExit(kRunQuitMs), 1) << relative.Diagnosis();
    const QString canonical = QFileInfo(build).canonicalFilePath();
    EXPECT_TRUE(relative.Err().contains(
        canonical.toUtf8() + "/data/english/PESKARO_translation_english.lng is missing"))
        << relative.Err().constData();
}

TEST_F(RunScriptTest, SwitchingOffInTheProgramEndsTheRun)
{
    // More > Switch off on an unchanged document, the question answered
    // with Yes: the program calls poweroff, which on the instrument takes
    // the power, and then only waits.
    StartVncRun({ "shaft", "--sensor", "none", "--fresh" });
    const QList<QPair<qint64, QByteArray>> pids = m_run.Pids();
    QImage screen;
    ASSERT_TRUE(RunScreenUntil(m_port, RunShowsAScreen, kRunScreenMs, &screen));
    const QRect submenu(62, 22, 88, 190);
    ASSERT_TRUE(m_run.Send("long-menu"));
    QImage menu;
    ASSERT_TRUE(RunScreenUntil(
        m_port,
        [&](const QImage& image) {
            return RunPixelsDiffering(image.copy(submenu), screen.copy(submenu))
                > submenu.width() * submenu.height() / 2;
        },
        kRunScreenMs, &menu));
    // "Exit the program?", Yes.
    ASSERT_TRUE(m_run.Send("0"));
    QImage asked;
    ASSERT_TRUE(RunScreenUntil(
        m_port, [&](const QImage& image) { return RunQuestionShown(image, screen); }, kRunScreenMs, &asked));
    ASSERT_TRUE(m_run.Send("enter"));
    // The run ends by itself, saying why, and nothing of it is left.
    EXPECT_EQ(m_run.WaitForExit(kRunQuitMs), 0) << m_run.Diagnosis();
    EXPECT_TRUE(m_run.Out().contains("The program switched the instrument off (poweroff): the run ends."))
        << m_run.Out().constData();
    EXPECT_TRUE(k4test::ReadFile(m_run.RunFile("stub.log")).contains("poweroff "));
    for (const auto& entry : pids)
        EXPECT_FALSE(RunProcessAlive(entry.first)) << entry.second.constData();
    EXPECT_FALSE(QFileInfo::exists(m_runDir + "/root/dev/input/krelay0"));
}

TEST_F(RunScriptTest, ARestartFromTheProgramEndsTheRun)
{
    // A program that restarts the instrument at its start (reboot, a
    // stand-in here) and runs on.
    const QString build = k4test::Sysroot() + "/rebootbuild";
    ASSERT_NO_FATAL_FAILURE(MakeLinkedBuild(build));
    const QString program = build + "/" + kRunShaftProgram;
    ASSERT_TRUE(QFile::link(QString(K4_BUILD_DIR) + "/" + kRunShaftProgram, program + ".program"));
    ASSERT_TRUE(
        k4test::WriteFile(program, "#!/bin/bash\nreboot\nmv -f \"$0.program\" \"$0\"\nexec \"$0\" \"$@\"\n"));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_run.SetBuildDir(build);
    m_run.Start({ "shaft", "--sensor", "none", "--platform", "offscreen" }, m_runDir);
    EXPECT_EQ(m_run.WaitForExit(kRunStartMs), 0) << m_run.Diagnosis();
    EXPECT_TRUE(m_run.Out().contains("The program restarted the instrument (reboot): the run ends."))
        << m_run.Out().constData();
    const QList<QPair<qint64, QByteArray>> pids = m_run.Pids();
    EXPECT_EQ(pids.size(), 4);
    for (const auto& entry : pids)
        EXPECT_FALSE(RunProcessAlive(entry.first)) << entry.second.constData();
}

TEST_F(RunScriptTest, TheEndOfTheInputEndsTheRunAsQuitDoes)
{
    // Ctrl-D: the program switches the instrument off as on quit, after
    // its automatic backup of the changed document.
    StartVncRun({ "shaft", "--sensor", "none", "--fresh" });
    QImage screen;
    ASSERT_TRUE(RunScreenUntil(m_port, RunShowsAScreen, kRunScreenMs, &screen));
    const QString autosave = m_runDir + "/root/data/userfiles/autosave";
    ASSERT_TRUE(QDir(autosave).entryList(QDir::Files).isEmpty());
    // The menu's "Add machine": the menu goes, the third machine shows.
    const QRect left(0, 0, 60, 221);
    const QRect column(160, 0, 160, 210);
    QImage menu;
    ASSERT_TRUE(m_run.Send("menu"));
    ASSERT_TRUE(RunScreenUntil(
        m_port,
        [&](const QImage& image) { return RunBrightness(image, left) < RunBrightness(screen, left) * 0.8; },
        kRunScreenMs, &menu));
    ASSERT_TRUE(m_run.Send("5"));
    QImage added;
    ASSERT_TRUE(RunScreenUntil(
        m_port,
        [&](const QImage& image) {
            return RunPixelsDiffering(image.copy(column), menu.copy(column)) > column.width() * column.height() / 2
                && RunPixelsDiffering(image, screen) > 5000;
        },
        kRunScreenMs, &added));
    QuitAndExpectAllEnded(true);
    EXPECT_TRUE(k4test::ReadFile(m_run.RunFile("stub.log")).contains("poweroff "));
    EXPECT_FALSE(QDir(autosave).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(m_run.Out().contains("SIGTERM")) << m_run.Out().constData();
}

} // namespace
