#include "basemodel/CBLocalTime.h"

#include <QDate>
#include <QTime>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace {

const qint64 kLocalTimeEpochDay = 2440588; // Julian day of 1970-01-01
const qint64 kLocalTimeDayMs = 86400000;
// The range in which the platform converts local time with the C library.
const qint64 kLocalTimeFirstPlainMs = 2 * kLocalTimeDayMs;
const qint64 kLocalTimeLastPlainMs = 2145657600000LL; // 2037-12-29 00:00 UTC
const qint64 kLocalTimeMargin = 43200; // seconds

qint64 LocalTimeFloorDiv(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

bool LocalTimeOffset(qint64 seconds, long& offset, tm* fields = nullptr)
{
    const time_t at = time_t(seconds);
    tm local {};
    // localtime_r works with the state of the time zone the C library keeps.
    if (!localtime_r(&at, &local))
        return false;
    offset = local.tm_gmtoff;
    if (fields)
        *fields = local;
    return true;
}

// True when the offset is the same half a day around the instant.
bool LocalTimeSteadyOffset(qint64 seconds, long offset)
{
    long before = 0;
    long after = 0;
    return LocalTimeOffset(seconds - kLocalTimeMargin, before) && before == offset
        && LocalTimeOffset(seconds + kLocalTimeMargin, after) && after == offset;
}

} // namespace

void CBLocalTime::ReadTimeZone()
{
    tzset();
}

QDateTime CBLocalTime::FromUtc(qint64 utcMs)
{
    if (utcMs >= kLocalTimeFirstPlainMs && utcMs <= kLocalTimeLastPlainMs) {
        const qint64 seconds = LocalTimeFloorDiv(utcMs, 1000);
        long offset = 0;
        tm local {};
        if (LocalTimeOffset(seconds, offset, &local) && local.tm_sec < 60 && LocalTimeSteadyOffset(seconds, offset))
            return QDateTime(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                QTime(local.tm_hour, local.tm_min, local.tm_sec, int(utcMs - seconds * 1000)), Qt::LocalTime);
    }
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::LocalTime);
}

QDateTime CBLocalTime::ToUtc(const QDateTime& value)
{
    if (!value.isValid() || value.timeSpec() == Qt::UTC)
        return value;
    if (value.timeSpec() == Qt::LocalTime) {
        // The wall-clock time read as UTC, then moved by the offset in force.
        const qint64 wallMs = (value.date().toJulianDay() - kLocalTimeEpochDay) * kLocalTimeDayMs
            + value.time().msecsSinceStartOfDay();
        if (wallMs >= kLocalTimeFirstPlainMs && wallMs <= kLocalTimeLastPlainMs) {
            const qint64 wall = LocalTimeFloorDiv(wallMs, 1000);
            long offset = 0;
            long settled = 0;
            if (LocalTimeOffset(wall, offset) && LocalTimeOffset(wall - offset, settled) && settled == offset
                && LocalTimeSteadyOffset(wall - settled, settled)) {
                const qint64 utcMs = wallMs - qint64(settled) * 1000;
                const qint64 day = LocalTimeFloorDiv(utcMs, kLocalTimeDayMs);
                return QDateTime(QDate::fromJulianDay(kLocalTimeEpochDay + day),
                    QTime::fromMSecsSinceStartOfDay(int(utcMs - day * kLocalTimeDayMs)), Qt::UTC);
            }
        }
    }
    return value.toUTC();
}

QDateTime CBLocalTime::Now()
{
    // A change of the zone (TZ, as the instrument sets it) takes effect at
    // once, even within the millisecond.
    thread_local qint64 stampedMs = std::numeric_limits<qint64>::min();
    thread_local bool stampedWithZone = false;
    thread_local std::string stampedZone;
    thread_local QDateTime stamp;
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    const char* zone = std::getenv("TZ");
    if (nowMs != stampedMs || stampedWithZone != (zone != nullptr) || (zone && stampedZone != zone)) {
        stamp = FromUtc(nowMs);
        stampedMs = nowMs;
        stampedWithZone = zone != nullptr;
        stampedZone = zone ? zone : "";
    }
    return stamp;
}

QDateTime CBLocalTime::FromStoredSeconds(quint32 seconds)
{
    if (seconds == UNSET_STORED_SECONDS)
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(qint64(seconds));
}
