#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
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

    // The time zone. The program thread applies it: TZ, the C library's zone
    // state, and the zone's offsets kept here. The C library's conversions
    // read TZ and rewrite its state when the zone changes, so no other thread
    // may use them (nor Qt's local times, which go through them): other
    // threads convert with the functions below, which read only what this
    // class keeps, under its lock.
    // Sets TZ to `variable` (unsets it when null) and reads the zone; false
    // when TZ could not be set.
    static bool ApplyTimeZone(const QByteArray& variable);
    // The TZ value applied last; null when TZ was unset.
    static QByteArray AppliedTimeZone();
    // The local time of an instant: its wall-clock date and time, with the
    // zone's offset from UTC at that instant.
    static QDateTime ToLocalTime(qint64 utcMs);
    // "Now" of this clock as local time.
    QDateTime LocalNow();
    // The instant of a local wall-clock time, in seconds since 1970. Fields
    // out of their ranges carry over into the next larger one, as mktime
    // takes them.
    static qint64 FromLocalTime(int year, int month, int day, int hour, int minute, int second);

private:
    std::atomic<qint64> m_offsetMs { 0 };
};
