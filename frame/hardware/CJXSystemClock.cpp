/*
 * Reads and sets the time for the hardware services. NowMs adds an in-process offset to Qt's
 * wall-clock time. SetTime either moves that offset, when a sysroot is configured, or calls
 * settimeofday. Instance returns a function-local clock unless SetInstance stored another clock
 * through an atomic pointer.
 */
#include "frame/hardware/CJXSystemClock.h"

#include "common/compat/CJXPlatform.h"

#include <QDateTime>

#include <atomic>
#include <cstdint>
#include <limits>

#include <sys/time.h>
#include <time.h>

namespace {
std::atomic<CJXSystemClock*> s_systemClockInstalled { nullptr };
} // namespace

CJXSystemClock::~CJXSystemClock() = default;

qint64 CJXSystemClock::NowMs()
{
    return QDateTime::currentMSecsSinceEpoch() + m_offsetMs.load();
}

qint64 CJXSystemClock::MonotonicMs()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // E.g. 5 s and 250000000 ns give 5250 ms; the sub-millisecond part is truncated.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool CJXSystemClock::IsSettableDate(const QDate& date)
{
    return date.isValid() && date.year() >= FIRST_YEAR && date.year() <= LAST_YEAR;
}

bool CJXSystemClock::SetTime(qint64 seconds, qint64 microseconds)
{
    // Never cast to a time the clock would wrap.
    if (seconds < 0 || seconds > qint64(std::numeric_limits<int32_t>::max()) || microseconds < 0
        || microseconds >= 1000000)
        return false;
    // Under a sysroot only this object's offset changes; MonotonicMs and other clock objects are
    // unaffected.
    if (!CJXPlatform::Sysroot().isEmpty()) {
        // E.g. setting 1000 s while the wall clock reads 900000 ms stores 100000, so NowMs returns
        // 1000000 plus the time elapsed since.
        m_offsetMs.store(seconds * 1000 + microseconds / 1000 - QDateTime::currentMSecsSinceEpoch());
        return true;
    }
    struct timeval value;
    value.tv_sec = static_cast<time_t>(seconds);
    value.tv_usec = static_cast<suseconds_t>(microseconds);
    return settimeofday(&value, nullptr) == 0;
}

CJXSystemClock* CJXSystemClock::Instance()
{
    static CJXSystemClock system;
    // The installed clock is not owned and must outlive its installation.
    CJXSystemClock* installed = s_systemClockInstalled.load();
    return installed ? installed : &system;
}

void CJXSystemClock::SetInstance(CJXSystemClock* clock)
{
    s_systemClockInstalled.store(clock);
}
