/*
 * Holds the link's adjustable waits as atomics, which Restore sets back to the product's values.
 * It also provides an interruptible sleep. Every Sleep waits with a deadline on one shared
 * condition variable. Interrupt raises a generation counter and wakes all sleepers, so each one
 * checks its own stop condition again.
 */
#include "pclink/CPCLinkTiming.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

std::atomic<int> CPCLinkTiming::s_iStartDelayMs { 3000 };
std::atomic<int> CPCLinkTiming::s_iOpenRetryMs { 3000 };
std::atomic<int> CPCLinkTiming::s_iDriverSleepMs { 1000 };
std::atomic<int> CPCLinkTiming::s_iSecondMs { 1000 };
std::atomic<int> CPCLinkTiming::s_iInputWaits { 15 };
std::atomic<int> CPCLinkTiming::s_iIdleSleepMs { 750 };
std::atomic<int> CPCLinkTiming::s_iWriteStallMs { 5000 };
std::atomic<int> CPCLinkTiming::s_iStopWaitMs { 5000 };
std::atomic<int> CPCLinkTiming::s_iKeyRequestTimeoutMs { 3000 };
std::atomic<int> CPCLinkTiming::s_iDateApplyWaitMs { 5000 };

namespace {

// Never destroyed: a process may end while the connection thread sleeps, and
// destroying a condition variable with a waiter blocks until it wakes.
struct SLinkSleep {
    std::mutex mutex;
    std::condition_variable wake;
    unsigned long generation = 0;
};

SLinkSleep& LinkSleep()
{
    static SLinkSleep* sleep = new SLinkSleep;
    return *sleep;
}

} // namespace

void CPCLinkTiming::Restore()
{
    s_iStartDelayMs = 3000;
    s_iOpenRetryMs = 3000;
    s_iDriverSleepMs = 1000;
    s_iSecondMs = 1000;
    s_iInputWaits = 15;
    s_iIdleSleepMs = 750;
    s_iWriteStallMs = 5000;
    s_iStopWaitMs = 5000;
    s_iKeyRequestTimeoutMs = 3000;
    s_iDateApplyWaitMs = 5000;
}

bool CPCLinkTiming::Sleep(int ms, const std::function<bool()>& stopping)
{
    SLinkSleep& shared = LinkSleep();
    std::unique_lock<std::mutex> lock(shared.mutex);
    // A zero or negative ms gives a deadline of now, so the call only checks stopping and returns.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms > 0 ? ms : 0);
    while (!(stopping && stopping())) {
        const unsigned long generation = shared.generation;
        // Only a new Interrupt ends the wait early, so spurious wakeups keep waiting. After an
        // interrupt the loop checks stopping again and, if it does not hold, waits for the rest of
        // the same deadline.
        if (shared.wake.wait_until(lock, deadline, [&] { return shared.generation != generation; }))
            continue;
        // At the deadline, true means the full time passed without a stop.
        return !(stopping && stopping());
    }
    return false;
}

void CPCLinkTiming::Interrupt()
{
    SLinkSleep& shared = LinkSleep();
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        ++shared.generation;
    }
    shared.wake.notify_all();
}
