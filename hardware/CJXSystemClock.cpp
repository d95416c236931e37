#include "hardware/CJXSystemClock.h"

#include "platform/CJXPlatform.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QTimeZone>
#include <QtDebug>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <sys/time.h>
#include <time.h>

namespace {
std::atomic<CJXSystemClock*> s_systemClockInstalled { nullptr };

const qint64 kClockEpochJulianDay = 2440588; // 1970-01-01
const qint64 kClockDaySeconds = 86400;
// The zone's offsets are compared every fortnight over three years around
// now: a zone with summer time changes its offset within any half year.
const qint64 kClockSampleStep = 14 * kClockDaySeconds;
const int kClockSamplesEachSide = 39;

// The zone as the program thread applied it.
struct SClockZone {
    QMutex lock;
    bool read = false;
    QByteArray variable;
    // One offset all year (every zone the instrument sets), in seconds east
    // of UTC; else the zone whose offsets match the C library's.
    bool fixed = true;
    int offset = 0;
    QTimeZone zone;
};

SClockZone& ClockZone()
{
    static SClockZone zone;
    return zone;
}

qint64 ClockFloorDiv(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Reads the zone in force through the C library, with the lock held: on the
// program thread as it applies a zone, or at the first use of all.
void ClockReadZone(SClockZone& state)
{
    tzset();
    const char* variable = std::getenv("TZ");
    state.variable = variable ? QByteArray(variable) : QByteArray();
    const time_t now = time(nullptr);
    QList<QPair<qint64, int>> samples;
    bool fixed = true;
    for (int i = -kClockSamplesEachSide; i <= kClockSamplesEachSide; ++i) {
        const time_t at = now + time_t(i * kClockSampleStep);
        tm local {};
        const int offset = localtime_r(&at, &local) ? int(local.tm_gmtoff) : 0;
        fixed = fixed && (samples.isEmpty() || offset == samples.first().second);
        samples.append(qMakePair(qint64(at), offset));
    }
    tm local {};
    state.offset = localtime_r(&now, &local) ? int(local.tm_gmtoff) : 0;
    state.fixed = fixed;
    state.zone = QTimeZone();
    if (!fixed) {
        // Qt's zone of the same name (a zone file's path names it after its
        // folder "zoneinfo"), taken only where it agrees with the C library.
        QTimeZone system = QTimeZone::systemTimeZone();
        const int folder = state.variable.lastIndexOf("/zoneinfo/");
        if (state.variable.startsWith(':') && folder >= 0)
            system = QTimeZone(state.variable.mid(folder + int(qstrlen("/zoneinfo/"))));
        bool same = system.isValid();
        for (const auto& sample : samples)
            same = same && system.offsetFromUtc(QDateTime::fromSecsSinceEpoch(sample.first, Qt::UTC)) == sample.second;
        if (same) {
            state.zone = system;
        } else {
            state.fixed = true;
            qWarning("The time zone %s changes its offset in a way Qt does not read: other threads use %d s",
                state.variable.constData(), state.offset);
        }
    }
    state.read = true;
}

// The offset from UTC at an instant, with the lock held.
int ClockOffsetAt(SClockZone& state, qint64 utcMs)
{
    if (!state.read)
        ClockReadZone(state);
    if (state.fixed)
        return state.offset;
    return state.zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC));
}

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

// ---- time zone ------------------------------------------------------------------

bool CJXSystemClock::ApplyTimeZone(const QByteArray& variable)
{
    SClockZone& state = ClockZone();
    QMutexLocker lock(&state.lock);
    // Qt's lock of the environment keeps its own readers of TZ in step.
    const bool set = variable.isNull() ? qunsetenv("TZ") : qputenv("TZ", variable);
    if (!set)
        return false;
    ClockReadZone(state);
    return true;
}

QByteArray CJXSystemClock::AppliedTimeZone()
{
    SClockZone& state = ClockZone();
    QMutexLocker lock(&state.lock);
    if (!state.read)
        ClockReadZone(state);
    return state.variable;
}

QDateTime CJXSystemClock::ToLocalTime(qint64 utcMs)
{
    SClockZone& state = ClockZone();
    QMutexLocker lock(&state.lock);
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, ClockOffsetAt(state, utcMs));
}

QDateTime CJXSystemClock::LocalNow()
{
    return ToLocalTime(NowMs());
}

qint64 CJXSystemClock::FromLocalTime(int year, int month, int day, int hour, int minute, int second)
{
    // The wall-clock time counted as if it were UTC, fields carried over.
    const qint64 months = qint64(year) * 12 + (month - 1);
    const qint64 wholeYears = ClockFloorDiv(months, 12);
    const QDate first(int(wholeYears), int(months - wholeYears * 12) + 1, 1);
    const qint64 wall = (first.toJulianDay() - kClockEpochJulianDay + (day - 1)) * kClockDaySeconds
        + qint64(hour) * 3600 + qint64(minute) * 60 + second;
    SClockZone& state = ClockZone();
    QMutexLocker lock(&state.lock);
    if (!state.read)
        ClockReadZone(state);
    if (state.fixed)
        return wall - state.offset;
    const QDateTime fields = QDateTime::fromSecsSinceEpoch(wall, Qt::UTC);
    return QDateTime(fields.date(), fields.time(), state.zone).toSecsSinceEpoch();
}
