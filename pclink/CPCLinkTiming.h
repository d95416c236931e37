#pragma once

#include <atomic>
#include <functional>

// The waits of the PC link. The product waits as long as the protocol asks;
// tests shorten them here. Every sleep ends early when the link is told to
// stop, so stopping never has to kill a thread.
class CPCLinkTiming {
public:
    static std::atomic<int> s_iStartDelayMs;
    static std::atomic<int> s_iOpenRetryMs;
    static std::atomic<int> s_iDriverSleepMs;
    // The length of one of the fifteen waits for input.
    static std::atomic<int> s_iSecondMs;
    static std::atomic<int> s_iInputWaits;
    static std::atomic<int> s_iIdleSleepMs;
    // A write that makes no progress for this long fails.
    static std::atomic<int> s_iWriteStallMs;
    static std::atomic<int> s_iStopWaitMs;
    // The PC's key polls keep the key listener running; a longer silence
    // stops it.
    static std::atomic<int> s_iKeyRequestTimeoutMs;
    // How long the PC's answer to a set clock waits for the program to set it.
    static std::atomic<int> s_iDateApplyWaitMs;

    // The product's values again.
    static void Restore();

    // Sleeps up to ms; returns false at once, or as soon as woken, when
    // stopping() holds.
    static bool Sleep(int ms, const std::function<bool()>& stopping);
    // Wakes every sleeper so that it looks at its stop condition.
    static void Interrupt();
};
