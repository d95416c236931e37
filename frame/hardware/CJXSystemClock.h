#pragma once

#include <QtGlobal>

// The system clock, reduced to what the hardware services ask of it: reading
// "now" and setting the time. Tests install a fake one, so no test waits for
// real time to pass or changes this machine's clock.
class CJXSystemClock {
public:
    virtual ~CJXSystemClock();

    // Milliseconds since 1970.
    virtual qint64 NowMs();
    // Milliseconds on a clock that never jumps (not the time of day), for
    // measuring intervals.
    virtual qint64 MonotonicMs();
    // settimeofday; false when it fails.
    virtual bool SetTime(qint64 seconds, qint64 microseconds);

    // The one in use; `SetInstance(nullptr)` goes back to the system's.
    static CJXSystemClock* Instance();
    static void SetInstance(CJXSystemClock* clock);
};
