// Start-up of the measuring programs against a bare Qt Widgets program
// (k4barewindow): each started offscreen as scripts/run starts it (from its
// program folder, where it finds the data folder's texts, fonts, pictures
// and settings as "data" and "../common/data"), timed from the start of its
// process to its first complete screen: the first frame of the screen the
// frame mirror then keeps unchanged for a while, so a hint box or a status
// line that comes late is counted. The bare program starts right before each
// start of a program, from the same folder, so a change of the machine's
// load meets both. "warm" starts on a data folder of an earlier start,
// "fresh" on one without a device list.
//
// K4_BENCH_CALLGRIND=<folder> counts instructions instead of the clock,
// whatever the machine's load: every start runs under callgrind, which dumps
// its profile into the folder at each new frame, and the counters "Ir" and
// "bare_Ir" give the instructions up to the first frame of the complete
// screen (the dumps up to that frame's). The screen must stay longer then.

#include "bench/BenchSupport.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <chrono>
#include <thread>

#include <sys/ipc.h>
#include <sys/sem.h>
#include <unistd.h>

namespace {

// A screen is complete once it stayed unchanged this long: longer than the
// programs' hint boxes and status texts take to follow their first frame.
const int kStartStableMs = 1500;
// A program without a stable frame in this time did not start.
const int kStartLimitMs = 30000;
// The same under callgrind, which runs a program some 50 times slower.
const int kStartProfiledStableMs = 20000;
const int kStartProfiledLimitMs = 900000;
const int kStartPollMs = 2;
// The instrument's display in the mirror's RGB565.
const int kStartFrameBytes = 320 * 240 * 2;

struct StartProgram {
    const char* name;
    const char* path;
};

// Starts of each program per run: K4_BENCH_STARTS, else 5.
int StartBenchStarts()
{
    bool ok = false;
    const int starts = qEnvironmentVariableIntValue("K4_BENCH_STARTS", &ok);
    return ok && starts > 0 ? starts : 5;
}

const StartProgram kStartPrograms[] = {
    { "shaftalignment", K4_BENCH_SHAFT },
    { "straightness", K4_BENCH_STRAIGHT },
    { "flatness", K4_BENCH_FLAT },
};

// The programs' semaphore of their microcontroller requests: one of this
// run's own, not the instrument's.
key_t StartBenchSemaphoreKey()
{
    return key_t(0x4B000000 | (getpid() & 0x00FFFFFF));
}

QString StartBenchDataDir(const char* name)
{
    return k4bench::Sysroot() + "/data-" + name;
}

// The program's folder as the instrument and scripts/run lay it out: the
// program reaches its data folder as "data" and as "../common/data".
QString StartBenchProgramDir(const char* name)
{
    const QString apps = k4bench::Sysroot() + "/kantro/app";
    const QString dir = apps + "/k4" + name + ".exe";
    const QString dataDir = StartBenchDataDir(name);
    if (!QDir().mkpath(dir) || !QDir().mkpath(apps + "/common"))
        return QString();
    for (const QString& link : { dir + "/data", apps + "/common/data" }) {
        QFile::remove(link);
        if (!QFile::link(dataDir, link))
            return QString();
    }
    return dir;
}

QProcessEnvironment StartBenchEnvironment(const QString& dataDir)
{
    const QString root = k4bench::Sysroot();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("K4_SYSROOT", root);
    environment.insert("DBDIR", dataDir);
    environment.insert("K4_STUB_LOG", root + "/stub.log");
    environment.insert("PATH", QString(K4_BENCH_STUBS) + ":" + environment.value("PATH"));
    environment.insert("CUPS_SERVER", root + "/run/cups/cups.sock");
    environment.insert("K4_MSP_SEM_KEY", QString::number(int(StartBenchSemaphoreKey())));
    environment.insert("KTROSERIALNUMBER", "90000001");
    environment.insert("DodEziraz_TypeOfDevice", "LUMOVEX Dezed");
    environment.insert("K4_FB_MIRROR", "1");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_FONT_DPI", "72");
    return environment;
}

// The semaphore of a program that was killed outlives it.
void StartBenchRemoveSemaphore()
{
    const int semaphores = semget(StartBenchSemaphoreKey(), 0, 0);
    if (semaphores >= 0)
        semctl(semaphores, 0, IPC_RMID);
}

// One colour all over: the mirror's black before any window shows, the
// programs' grey background while they start. Neither is a screen.
bool StartBenchIsPlain(const QByteArray& pixels)
{
    for (int i = 2; i + 1 < pixels.size(); i += 2) {
        if (pixels[i] != pixels[0] || pixels[i + 1] != pixels[1])
            return false;
    }
    return true;
}

QString StartBenchCallgrindDir()
{
    return qEnvironmentVariable("K4_BENCH_CALLGRIND");
}

// Instructions of callgrind's dumps 1 to `dumps` of the profile `base`: each
// dump holds what ran since the one before.
double StartBenchDumpedInstructions(const QString& base, int dumps)
{
    double instructions = 0.0;
    for (int dump = 1; dump <= dumps; ++dump) {
        QFile file(base + "." + QString::number(dump));
        if (!file.open(QIODevice::ReadOnly))
            return -1.0;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine();
            if (line.startsWith("summary:")) {
                instructions += line.mid(8).trimmed().toDouble();
                break;
            }
        }
    }
    return instructions;
}

// Seconds from the start of the program to the first frame of its first
// complete screen; -1 when it showed none. The program is killed afterwards.
// Under callgrind, `instructions` gets the instructions up to that frame.
double StartBenchTimeToStableFrame(
    const QString& program, const QString& dataDir, const QString& workDir, double* instructions = nullptr)
{
    using Clock = std::chrono::steady_clock;
    const QString frame = k4bench::Sysroot() + "/dev/fb0";
    QFile::remove(frame);
    k4test::McuDaemonSimulator daemon;
    if (!QDir().mkpath(k4bench::Sysroot() + "/tmp") || !QDir().mkpath(k4bench::Sysroot() + "/dev")
        || !daemon.Start())
        return -1.0;
    QProcess process;
    process.setProcessEnvironment(StartBenchEnvironment(dataDir));
    process.setWorkingDirectory(workDir);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const QString profileDir = StartBenchCallgrindDir();
    const bool profiled = !profileDir.isEmpty() && QDir().mkpath(profileDir);
    const std::chrono::milliseconds stableMs(profiled ? kStartProfiledStableMs : kStartStableMs);
    const std::chrono::milliseconds limitMs(profiled ? kStartProfiledLimitMs : kStartLimitMs);
    QString command = program;
    QStringList arguments { "-qws", "-nomouse", "-nokeyboard", "-break" };
    const QString profile = profileDir + "/" + QFileInfo(program).fileName() + ".%p";
    if (profiled) {
        arguments = QStringList { "--tool=callgrind", "--callgrind-out-file=" + profile, program } + arguments;
        command = "valgrind";
    }
    const Clock::time_point start = Clock::now();
    process.start(command, arguments);
    QByteArray shown;
    Clock::time_point shownAt = start;
    int dumps = 0;
    int shownDump = 0;
    double seconds = -1.0;
    while (Clock::now() - start < limitMs) {
        if (process.state() == QProcess::NotRunning && !process.waitForStarted(0))
            break;
        QFile file(frame);
        QByteArray pixels;
        if (file.open(QIODevice::ReadOnly))
            pixels = file.read(kStartFrameBytes);
        const Clock::time_point now = Clock::now();
        if (pixels.size() == kStartFrameBytes && !StartBenchIsPlain(pixels) && pixels != shown) {
            shown = pixels;
            shownAt = now;
            if (profiled && QProcess::execute("callgrind_control", { "--dump", QString::number(process.processId()) }) == 0)
                shownDump = ++dumps;
        } else if (!shown.isEmpty() && now - shownAt >= stableMs) {
            seconds = std::chrono::duration<double>(shownAt - start).count();
            if (profiled && instructions)
                *instructions = StartBenchDumpedInstructions(
                    QString(profile).replace("%p", QString::number(process.processId())), shownDump);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kStartPollMs));
    }
    process.kill();
    process.waitForFinished(10000);
    daemon.Stop();
    StartBenchRemoveSemaphore();
    return seconds;
}

// A data folder from the build's, after one start that ended at once
// ("-quit"): the settings and the device list of an earlier start.
bool StartBenchPrepare(const StartProgram& program)
{
    const QString dataDir = StartBenchDataDir(program.name);
    if (QFile::exists(dataDir + "/devicelist.ini"))
        return true;
    QDir(dataDir).removeRecursively();
    if (QProcess::execute("cp", { "-a", K4_BENCH_DATA, dataDir }) != 0)
        return false;
    const QString workDir = StartBenchProgramDir(program.name);
    k4test::McuDaemonSimulator daemon;
    if (workDir.isEmpty() || !QDir().mkpath(k4bench::Sysroot() + "/tmp") || !daemon.Start())
        return false;
    QProcess process;
    process.setProcessEnvironment(StartBenchEnvironment(dataDir));
    process.setWorkingDirectory(workDir);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program.path, { "-qws", "-nomouse", "-nokeyboard", "-break", "-quit" });
    const bool ended = process.waitForFinished(60000);
    daemon.Stop();
    StartBenchRemoveSemaphore();
    return ended && process.exitCode() == 0 && QFile::exists(dataDir + "/devicelist.ini");
}

// range(0): the program; range(1): 1 for a data folder without a device list.
void BM_ProgramStart(benchmark::State& state)
{
    const StartProgram& program = kStartPrograms[state.range(0)];
    const bool fresh = state.range(1) != 0;
    state.SetLabel(std::string(program.name) + (fresh ? " fresh" : " warm"));
    if (!StartBenchPrepare(program)) {
        state.SkipWithError("the program does not start and quit");
        return;
    }
    const QString dataDir = StartBenchDataDir(program.name);
    const QString workDir = StartBenchProgramDir(program.name);
    if (workDir.isEmpty()) {
        state.SkipWithError("no program folder");
        return;
    }
    const QByteArray deviceList = [&] {
        QFile file(dataDir + "/devicelist.ini");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    double bare = 0.0;
    int bares = 0;
    double bareInstructions = 0.0;
    double instructions = 0.0;
    for (auto _ : state) {
        double counted = 0.0;
        const double reference = StartBenchTimeToStableFrame(K4_BENCH_BARE, dataDir, workDir, &counted);
        if (reference > 0) {
            bare += reference;
            bareInstructions += counted;
            ++bares;
        }
        QFile list(dataDir + "/devicelist.ini");
        if (fresh)
            list.remove();
        else if (!list.exists() && list.open(QIODevice::WriteOnly))
            list.write(deviceList);
        list.close();
        counted = 0.0;
        const double seconds = StartBenchTimeToStableFrame(program.path, dataDir, workDir, &counted);
        if (seconds < 0) {
            state.SkipWithError("no stable frame");
            break;
        }
        instructions += counted;
        state.SetIterationTime(seconds);
    }
    if (bares > 0)
        state.counters["bare_s"] = bare / bares;
    if (!StartBenchCallgrindDir().isEmpty() && state.iterations() > 0) {
        state.counters["Ir"] = instructions / double(state.iterations());
        if (bares > 0)
            state.counters["bare_Ir"] = bareInstructions / bares;
    }
}
BENCHMARK(BM_ProgramStart)
    ->ArgNames({ "program", "fresh" })
    ->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })
    ->Iterations(StartBenchStarts())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
