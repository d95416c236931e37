#pragma once

#include <QDateTime>
#include <QtGlobal>

// Local time and UTC for documents and for the model's time stamps. Where an
// instant is plainly one local time (1970 to 2037, the same UTC offset half
// a day before and after, so that no change of summer time makes it
// ambiguous or missing) the conversion goes through the C library's state of
// the time zone, which it keeps, instead of the platform's conversion, which
// looks the zone up again for every value. Everything else goes the
// platform's way; the results are the same either way.
class CBLocalTime {
public:
    // Looks the time zone up afresh: once per document loaded or saved.
    static void ReadTimeZone();
    // The local time of an instant given in milliseconds since 1970 (UTC).
    static QDateTime FromUtc(qint64 utcMs);
    // A date-time in UTC; local ones are converted, UTC ones kept.
    static QDateTime ToUtc(const QDateTime& value);
    // The current local time (QDateTime::currentDateTime); within one
    // millisecond always the same value.
    static QDateTime Now();
    // A time stored as 32-bit seconds since 1970; all ones is the writers'
    // mark for a time never set and gives no date (not one in 2106).
    static QDateTime FromStoredSeconds(quint32 seconds);

    static constexpr quint32 UNSET_STORED_SECONDS = 0xFFFFFFFFu;
};
