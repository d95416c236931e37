#pragma once

#include <QDate>
#include <QtGlobal>

#include <atomic>

// The system clock, reduced to what the hardware services ask of it: reading
// "now" and setting the time. Tests install a fake one, so no test waits for
// real time to pass or changes this machine's clock.
class CJXSystemClock {
public:
    virtual ~CJXSystemClock();

    // Milliseconds since 1970, moved by what SetTime set under a sysroot.
    virtual qint64 NowMs();
    // Milliseconds on a clock that never jumps (not the time of day), for
    // measuring intervals.
    virtual qint64 MonotonicMs();
    // settimeofday; false when it fails or when the seconds lie outside
    // what a 32-bit time and the real-time clock hold. With K4_SYSROOT set (a desktop run,
    // a test) the machine's clock is never set: the time becomes an offset
    // of this clock's "now" inside the process.
    virtual bool SetTime(qint64 seconds, qint64 microseconds);

    // The years the instrument's clocks are set to: within what a 32-bit
    // time and the real-time clock hold.
    static constexpr int FIRST_YEAR = 2000;
    static constexpr int LAST_YEAR = 2037;
    static bool IsSettableDate(const QDate& date);

    // The one in use; `SetInstance(nullptr)` goes back to the system's.
    static CJXSystemClock* Instance();
    static void SetInstance(CJXSystemClock* clock);

private:
    std::atomic<qint64> m_offsetMs { 0 };
};
