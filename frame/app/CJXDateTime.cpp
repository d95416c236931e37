/*
 * Turns dates and times into text in the formats kept in the application profile. When a key is
 * unset it falls back to fixed Qt formats, and it gives an empty string when no profile exists.
 * Every text is made with the C locale. Plain calendar helpers count seconds up to a date or
 * within a day, and give month lengths of a common year.
 */
#include "frame/app/CJXDateTime.h"

#include "common/CJXSingleton.h"
#include "frame/app/CSAApplicationProfile.h"

#include <QLocale>

// Lengths in a common year; February's leap day is added by GetSecondsSince2007 itself.
const qint16 CJXDateTime::s_aDaysInMonth[12] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };

namespace {

const qint64 DATETIME_SECONDS_2007 = 1167609600; // 2007-01-01 00:00 UTC
const qint64 DATETIME_SECONDS_PER_DAY = 86400;

// Qt's text formats of local dates and times. Qt 5 takes month and day
// names, "am"/"pm" and even the digits from the machine's locale: the texts
// are made with the C locale, so that the instrument shows them in English
// with plain digits whatever the locale.
const char* const TEXT_DATE_TIME_FORMAT = "ddd MMM d HH:mm:ss yyyy";
const char* const TEXT_DATE_FORMAT = "ddd MMM d yyyy";
const char* const TEXT_TIME_FORMAT = "HH:mm:ss";

} // namespace

CJXDateTime::CJXDateTime() { }

// The date at 00:00 local time.
CJXDateTime::CJXDateTime(const QDate& date)
    : QDateTime(date, QTime(0, 0), Qt::LocalTime)
{
}

CJXDateTime::CJXDateTime(const QDate& date, const QTime& time)
    : QDateTime(date, time, Qt::LocalTime)
{
}

CJXDateTime::~CJXDateTime() { }

bool CJXDateTime::ReadFormat(const char* key, QString& format, bool& found)
{
    // Both outputs are reset first, so a caller sees an empty format and found false when no
    // profile is there.
    format.clear();
    found = false;
    CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance();
    if (!profile)
        return false;
    found = profile->GetParam(key, format);
    return true;
}

bool CJXDateTime::DateTimeFormat(bool longDate, bool seconds, QString& format, bool& found)
{
    QString dateFormat;
    if (!ReadFormat(longDate ? "SYS_LONGDATEFORMAT" : "SYS_SHORTDATEFORMAT", dateFormat, found))
        return false;
    // A missing date format returns success with found false, so the caller uses the fixed format.
    if (!found)
        return true;
    QString timeFormat;
    // The profile was already obtained above, so only found is checked here.
    ReadFormat("SYS_TIMEFORMAT", timeFormat, found);
    if (!found)
        return true;
    // Every ":ss" is removed, so "HH:mm:ss" becomes "HH:mm".
    if (!seconds)
        timeFormat.remove(":ss", Qt::CaseSensitive);
    // Date format, a comma and a blank, then the time format.
    format = dateFormat + ", " + timeFormat;
    return true;
}

QString CJXDateTime::ToString(const QDateTime& dateTime, bool longDate)
{
    QString format;
    bool found = false;
    if (!DateTimeFormat(longDate, true, format, found))
        return QString("");
    // A missing date or time key falls back to the fixed full format, which shows the weekday,
    // month name, time and year.
    return QLocale::c().toString(dateTime, found ? format : QString(TEXT_DATE_TIME_FORMAT));
}

QString CJXDateTime::ToString(bool longDate) const
{
    return ToString(static_cast<const QDateTime&>(*this), longDate);
}

QString CJXDateTime::ToStringNoSeconds(const QDateTime& dateTime, bool longDate)
{
    QString format;
    bool found = false;
    if (!DateTimeFormat(longDate, false, format, found))
        return QString("");
    return QLocale::c().toString(dateTime, found ? format : QString(TEXT_DATE_TIME_FORMAT));
}

QString CJXDateTime::ToStringNoSeconds(bool longDate) const
{
    return ToStringNoSeconds(static_cast<const QDateTime&>(*this), longDate);
}

QString CJXDateTime::ToString(const QDate& date, bool longDate)
{
    QString format;
    bool found = false;
    if (!ReadFormat(longDate ? "SYS_LONGDATEFORMAT" : "SYS_SHORTDATEFORMAT", format, found))
        return QString("");
    return QLocale::c().toString(date, found ? format : QString(TEXT_DATE_FORMAT));
}

QString CJXDateTime::ToString(const QTime& time)
{
    QString format;
    bool found = false;
    if (!ReadFormat("SYS_TIMEFORMAT", format, found))
        return QString("");
    return QLocale::c().toString(time, found ? format : QString(TEXT_TIME_FORMAT));
}

qint64 CJXDateTime::GetSecondsSince2007(int year, int month, int day)
{
    // Invalid dates such as February 30, and years before 1970, give 0.
    if (!QDate::isValid(year, month, day) || year < 1970)
        return 0;
    // 64 bits: dates after January 2038 do not wrap.
    qint64 seconds = 0;
    int startYear = 1970;
    // From 2007 on, counting starts at the stored 2007 value so fewer years are looped; the result
    // is seconds since 1970 either way.
    if (year >= 2007) {
        seconds = DATETIME_SECONDS_2007;
        startYear = 2007;
    }
    // Example 2008-03-01: 1167609600 plus 365 days for 2007 gives 1199145600. January's 31 days
    // plus February's 28 and the 2008 leap day add 5184000, giving 1204329600. Day 1 adds nothing.
    for (int y = startYear; y < year; ++y)
        seconds += (QDate::isLeapYear(y) ? 366 : 365) * DATETIME_SECONDS_PER_DAY;
    for (int m = 1; m < month; ++m) {
        seconds += s_aDaysInMonth[m - 1] * DATETIME_SECONDS_PER_DAY;
        if (m == 2 && QDate::isLeapYear(year))
            seconds += DATETIME_SECONDS_PER_DAY;
    }
    return seconds + (day - 1) * DATETIME_SECONDS_PER_DAY;
}

int CJXDateTime::GetSecondsSinceMidnight(int hour, int minute, int second)
{
    // Example: 1:02:03 gives 3723; 24:00:00 is out of range and gives 0.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return 0;
    return hour * 3600 + minute * 60 + second;
}

int CJXDateTime::DaysInMonth(int month)
{
    if (month < 1 || month > 12)
        return 0;
    // February is always 28 here.
    return s_aDaysInMonth[month - 1];
}

long CJXDateTime::LocalToUTC(long t)
{
    // The value is handed back as given; the same holds for UTCToLocal.
    return t;
}

long CJXDateTime::UTCToLocal(long t)
{
    return t;
}
