// Waits of the GUI thread that keep it serving events.

#include "frame/app/CJXBusyWait.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

TEST(BusyWaitTest, WorkRunsOnAWorkerWhileTheGuiThreadServesItsTimers)
{
    QSemaphore served;
    std::atomic<bool> working { false };
    QTimer gui;
    gui.setInterval(1);
    // Releases once and only while the work runs, so the worker's acquire succeeds only if the GUI
    // thread's timer fires during Run.
    QObject::connect(&gui, &QTimer::timeout, [&] {
        if (working && served.available() == 0)
            served.release();
    });
    gui.start();
    bool servedMeanwhile = false;
    QThread* workedOn = nullptr;
    bool cursorShown = false;
    CJXBusyWait::Run([&] {
        workedOn = QThread::currentThread();
        working = true;
        // Bounded at ten seconds, so a GUI thread that stopped serving fails the test instead of
        // hanging it.
        servedMeanwhile = served.tryAcquire(1, 10000);
        working = false;
    });
    // Read after Run returns; the override cursor is gone by then.
    cursorShown = QGuiApplication::overrideCursor() != nullptr;
    EXPECT_TRUE(servedMeanwhile);
    EXPECT_NE(workedOn, QThread::currentThread());
    EXPECT_NE(workedOn, nullptr);
    // The wait cursor goes with the wait.
    EXPECT_FALSE(cursorShown);

    // A pause serves timers too, with the wait cursor shown meanwhile.
    int ticks = 0;
    bool cursorDuringPause = false;
    QObject::connect(&gui, &QTimer::timeout, [&] {
        ++ticks;
        cursorDuringPause = cursorDuringPause || QGuiApplication::overrideCursor() != nullptr;
    });
    // A 30 ms pause while the timer ticks every millisecond.
    CJXBusyWait::Pause(30);
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(cursorDuringPause);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BusyWaitTest, OffTheGuiThreadWorkRunsInPlace)
{
    std::thread::id caller, worker;
    std::thread other([&] {
        caller = std::this_thread::get_id();
        // Off the GUI thread, Run executes the work on the calling thread; Pause needs only to
        // return.
        CJXBusyWait::Run([&] { worker = std::this_thread::get_id(); });
        CJXBusyWait::Pause(1);
    });
    other.join();
    EXPECT_EQ(worker, caller);
}
