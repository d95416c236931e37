// Start-up of the measuring programs against a bare Qt Widgets program
// (k4barewindow): each started offscreen as a desktop run starts it, timed
// from the start of its process to its first stable frame (the first screen
// the frame mirror then keeps unchanged for a while). The bare program
// starts right before each start of a program, so a change of the machine's
// load meets both. "warm" starts on a data folder of an earlier start,
// "fresh" on one without a device list.

#include "bench/BenchSupport.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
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

// A frame is the stable one once it stayed unchanged this long.
const int kStartStableMs = 400;
// A program without a stable frame in this time did not start.
const int kStartLimitMs = 30000;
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

// Seconds from the start of the program to its first stable frame; -1
// when it showed none. The program is killed afterwards.
double StartBenchTimeToStableFrame(const QString& program, const QString& dataDir)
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
    process.setWorkingDirectory(k4bench::Sysroot());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const Clock::time_point start = Clock::now();
    process.start(program, { "-qws", "-nomouse", "-nokeyboard", "-break" });
    QByteArray shown;
    Clock::time_point shownAt = start;
    double seconds = -1.0;
    while (Clock::now() - start < std::chrono::milliseconds(kStartLimitMs)) {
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
        } else if (!shown.isEmpty() && now - shownAt >= std::chrono::milliseconds(kStartStableMs)) {
            seconds = std::chrono::duration<double>(shownAt - start).count();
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
    k4test::McuDaemonSimulator daemon;
    if (!QDir().mkpath(k4bench::Sysroot() + "/tmp") || !daemon.Start())
        return false;
    QProcess process;
    process.setProcessEnvironment(StartBenchEnvironment(dataDir));
    process.setWorkingDirectory(k4bench::Sysroot());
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
    const QByteArray deviceList = [&] {
        QFile file(dataDir + "/devicelist.ini");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    double bare = 0.0;
    int bares = 0;
    for (auto _ : state) {
        const double reference = StartBenchTimeToStableFrame(K4_BENCH_BARE, dataDir);
        if (reference > 0) {
            bare += reference;
            ++bares;
        }
        QFile list(dataDir + "/devicelist.ini");
        if (fresh)
            list.remove();
        else if (!list.exists() && list.open(QIODevice::WriteOnly))
            list.write(deviceList);
        list.close();
        const double seconds = StartBenchTimeToStableFrame(program.path, dataDir);
        if (seconds < 0) {
            state.SkipWithError("no stable frame");
            break;
        }
        state.SetIterationTime(seconds);
    }
    if (bares > 0)
        state.counters["bare_s"] = bare / bares;
}
BENCHMARK(BM_ProgramStart)
    ->ArgNames({ "program", "fresh" })
    ->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })
    ->Iterations(StartBenchStarts())
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
