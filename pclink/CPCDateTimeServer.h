#pragma once

#include "pclink/CPCByteBuffer.h"

#include <QDateTime>

// Reads and sets the instrument's clock and time zone for the PC (codes
// 0x0990 to 0x099F). Setting happens on the GUI thread: the server stores
// the request here and posts the date-and-time event to the application.
class CPCDateTimeServer {
public:
    // No time zone to set.
    static constexpr int NO_TIME_ZONE = -999;
    static constexpr long COMMAND_GET = 0x0991;
    static constexpr long COMMAND_SET = 0x0992;
    // The application event that applies a stored request.
    static constexpr unsigned short DATE_TIME_EVENT = 4061;
    // Day, month, year, hour, minute, second, time zone: 16 bits each.
    static constexpr unsigned long DATE_TIME_SIZE = 14;

    CPCDateTimeServer();
    virtual ~CPCDateTimeServer();

    // The answer code; the answer data go into answer.
    long HandleDateTimeTelegram(long command, CPCByteBuffer* data, CPCByteBuffer* answer);

    // In the half hours that CJXHardwareUnit::SetTimeZone takes.
    static int GetTimeZoneToBeSet();
    static void SetTimeZoneToBeSet(int halfHours);
    static QDateTime GetDateTimeToBeSet();
    static void SetDateTimeToBeSet(const QDateTime& dateTime);

private:
    bool GetDateTime(CPCByteBuffer* answer);
    long SetDateTime(const CPCByteBuffer* data);

    CPCByteBuffer m_Scratch;

    // The last request of the PC; read under a lock, the GUI thread reads
    // them when the event arrives.
    static int s_iTimeZoneToBeSet;
    static QDateTime s_DateTimeToBeSet;
};
