/*
 * Replaces the device layer's sleep, wall clock and worker clock with test functions that all run
 * off one shared millisecond counter, and paces the workers against the GUI thread while the shaft
 * turns. InstallClocks saves the three function pointers and puts these in their place.
 * RestoreClocks puts the saved pointers back, and does nothing unless InstallClocks ran. TurnUntil
 * holds an EndToEndRounds while it runs, and each pass of its predicate begins a new round. A
 * worker's sleep blocks until that round ends, turning stops, or one second passes.
 */
#include "apps/shaft/tests/measure/SweepEndToEnd.h"

#include "devcore/framework/CMDBaseDeviceController.h"
#include "devcore/framework/CMDCpuTaskThread.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>

namespace {

const qint64 kEndToEndStartMs = 1000000;
// A limit for a GUI thread that itself waits for the worker, not a measure.
const int kEndToEndRoundLimitMs = 1000;
const int kEndToEndTurnLimitMs = 120000;

std::atomic<qint64> g_endToEndWorkerMs { kEndToEndStartMs };
QMutex g_endToEndLock;
QWaitCondition g_endToEndRoundBegun;
bool g_endToEndTurning = false;
quint64 g_endToEndRound = 0;

void (*g_endToEndSavedSleep)(int) = nullptr;
long long (*g_endToEndSavedWall)() = nullptr;
qint64 (*g_endToEndSavedWorker)() = nullptr;

qint64 EndToEndWorkerClock()
{
    // Each read moves the counter on by 250 ms and returns the new value: from the start of
    // 1000000 the first read gives 1000250.
    return g_endToEndWorkerMs += 250;
}

// The controllers' wall clock moves with the workers' one.
long long EndToEndWallSeconds()
{
    // Whole seconds of the worker counter added to a fixed base, so 1000250 ms adds 1000 seconds.
    return 1797336000LL + g_endToEndWorkerMs.load() / 1000;
}

void EndToEndSleep(int ms)
{
    if (ms <= 0)
        return;
    g_endToEndWorkerMs += ms;
    const QCoreApplication* app = QCoreApplication::instance();
    // The GUI thread only moves the clock on. It drives the rounds, so blocking it here would make
    // it wait for itself.
    if (app && QThread::currentThread() == app->thread())
        return;
    QMutexLocker locker(&g_endToEndLock);
    // The round in progress at entry; the loop ends once Next has moved the counter past it or the
    // rounds object has cleared the turning flag.
    const quint64 round = g_endToEndRound;
    QDeadlineTimer limit(kEndToEndRoundLimitMs);
    while (g_endToEndTurning && g_endToEndRound == round) {
        // A wait that runs past the one-second deadline ends the loop, so a stalled GUI thread
        // holds up a worker for at most that long.
        if (!g_endToEndRoundBegun.wait(&g_endToEndLock, limit))
            break;
    }
}

// The GUI thread's rounds while the shaft turns.
class EndToEndRounds {
public:
    EndToEndRounds()
    {
        QMutexLocker locker(&g_endToEndLock);
        g_endToEndTurning = true;
    }
    ~EndToEndRounds()
    {
        QMutexLocker locker(&g_endToEndLock);
        g_endToEndTurning = false;
        g_endToEndRoundBegun.wakeAll();
    }
    EndToEndRounds(const EndToEndRounds&) = delete;
    EndToEndRounds& operator=(const EndToEndRounds&) = delete;

    void Next()
    {
        QMutexLocker locker(&g_endToEndLock);
        ++g_endToEndRound;
        g_endToEndRoundBegun.wakeAll();
    }
};

} // namespace

namespace endtoend {

void InstallClocks()
{
    g_endToEndWorkerMs = kEndToEndStartMs;
    g_endToEndSavedSleep = CMDBaseDeviceController::s_pfnSleepMs;
    g_endToEndSavedWall = CMDBaseDeviceController::s_pfnClockSeconds;
    g_endToEndSavedWorker = CMDCpuTaskThread::s_pfnClockMs;
    CMDBaseDeviceController::s_pfnSleepMs = &EndToEndSleep;
    CMDBaseDeviceController::s_pfnClockSeconds = &EndToEndWallSeconds;
    CMDCpuTaskThread::s_pfnClockMs = &EndToEndWorkerClock;
}

void RestoreClocks()
{
    if (!g_endToEndSavedSleep)
        return;
    CMDBaseDeviceController::s_pfnSleepMs = g_endToEndSavedSleep;
    CMDBaseDeviceController::s_pfnClockSeconds = g_endToEndSavedWall;
    CMDCpuTaskThread::s_pfnClockMs = g_endToEndSavedWorker;
    g_endToEndSavedSleep = nullptr;
    g_endToEndSavedWall = nullptr;
    g_endToEndSavedWorker = nullptr;
}

bool TurnUntil(const std::function<bool()>& condition, const std::function<int()>& readings,
    const std::function<void(qint64)>& turn, double degreesPerReading)
{
    EndToEndRounds rounds;
    int seen = readings();
    // A round begins with each pass of the event loop; a reading the worker
    // posts wakes it.
    return k4test::WaitFor(
        [&] {
            if (condition())
                return true;
            const int now = readings();
            if (now != seen) {
                // Milliseconds of shaft clock, 100 per degree: at 6.0 degrees per reading, two new
                // readings give 1200, and five new readings count as three, giving 1800.
                turn(qint64(degreesPerReading * 100.0 * std::min(now - seen, 3)));
                seen = now;
            }
            rounds.Next();
            return false;
        },
        kEndToEndTurnLimitMs);
}

} // namespace endtoend
