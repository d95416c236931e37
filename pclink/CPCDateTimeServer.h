#pragma once

#include <QDateTime>

// Date, time and time zone that the PC asked the device to take over.
class CPCDateTimeServer {
public:
    // No time zone to set.
    static const int NO_TIME_ZONE = -999;

    // In the half hours that CJXHardwareUnit::SetTimeZone takes.
    static int GetTimeZoneToBeSet() { return s_iTimeZoneToBeSet; }
    static void SetTimeZoneToBeSet(int halfHours) { s_iTimeZoneToBeSet = halfHours; }
    static QDateTime GetDateTimeToBeSet() { return s_DateTimeToBeSet; }
    static void SetDateTimeToBeSet(const QDateTime& dateTime) { s_DateTimeToBeSet = dateTime; }

private:
    static int s_iTimeZoneToBeSet;
    static QDateTime s_DateTimeToBeSet;
};
