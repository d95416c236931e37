#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtGlobal>

// Dates and times in the formats the user chose in the regional settings
// (SYS_SHORTDATEFORMAT, SYS_LONGDATEFORMAT, SYS_TIMEFORMAT), and a few
// calendar helpers.
class CJXDateTime : public QDateTime {
public:
    CJXDateTime();
    explicit CJXDateTime(const QDate& date);
    CJXDateTime(const QDate& date, const QTime& time); // local time
    virtual ~CJXDateTime();

    // Date format and time format joined by ", "; Qt's text format when
    // either is not set; empty when there are no settings.
    static QString ToString(const QDateTime& dateTime, bool longDate);
    QString ToString(bool longDate) const;

    // The same with every ":ss" taken out of the time format.
    static QString ToStringNoSeconds(const QDateTime& dateTime, bool longDate);
    QString ToStringNoSeconds(bool longDate) const;

    // The date in the long or short date format; Qt's text format when the
    // format is not set; empty when there are no settings.
    static QString ToString(const QDate& date, bool longDate);

    // The time in the time format; Qt's text format when it is not set.
    static QString ToString(const QTime& time);

    // Seconds from 1970-01-01 00:00 to 00:00 of the date, counted from 2007
    // on for later dates; 0 for an invalid date or a year before 1970.
    static qint64 GetSecondsSince2007(int year, int month, int day);

    // 0 when a field is out of range.
    static int GetSecondsSinceMidnight(int hour, int minute, int second);

    // Days of month 1..12 in a common year; 0 for other months.
    static int DaysInMonth(int month);

    static long LocalToUTC(long t);
    static long UTCToLocal(long t);

    static const qint16 s_aDaysInMonth[12];

private:
    // Reads a format key of the application profile into `format`. Returns
    // false when no profile can be had; `found` tells whether the key is set.
    static bool ReadFormat(const char* key, QString& format, bool& found);

    // Date and time format joined, or false when either is missing.
    static bool DateTimeFormat(bool longDate, bool seconds, QString& format, bool& found);
};
