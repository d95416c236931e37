#include "frame/hardware/CJXSystemClock.h"

#include "common/CJXPlatform.h"

#include <QDateTime>

#include <atomic>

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
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool CJXSystemClock::SetTime(qint64 seconds, qint64 microseconds)
{
    if (!CJXPlatform::Sysroot().isEmpty()) {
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
    CJXSystemClock* installed = s_systemClockInstalled.load();
    return installed ? installed : &system;
}

void CJXSystemClock::SetInstance(CJXSystemClock* clock)
{
    s_systemClockInstalled.store(clock);
}
