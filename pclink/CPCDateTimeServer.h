#pragma once

#include "pclink/CPCByteBuffer.h"

#include <QDateTime>

// Reads and sets the instrument's clock and time zone for the PC (codes
// 0x0990 to 0x099F). Setting happens on the GUI thread: the server stores
// the request here, posts the date-and-time event to the application and,
// off the GUI thread, answers once the clock is set, so that the PC's next
// read sees the new time. A program busy for longer sets the clock later,
// to the PC's time moved on by the delay.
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
    // The wall-clock time to set, as a local time: only the GUI thread
    // makes it one. Setting takes the value's date and time as they are,
    // whatever its time spec.
    static QDateTime GetDateTimeToBeSet();
    // Also notes when the request came.
    static void SetDateTimeToBeSet(const QDateTime& dateTime);
    // What to set the clock to now: the date and time to be set, moved on
    // by the time since the request came (on the monotonic clock). Invalid
    // while there is none.
    static QDateTime GetDateTimeToApply();

    // The request a set telegram waits for: the GUI thread takes the number
    // before it reads the values above and reports it applied afterwards.
    static quint64 GetDateTimeRequestNumber();
    static void DateTimeRequestApplied(quint64 number);

private:
    bool GetDateTime(CPCByteBuffer* answer);
    long SetDateTime(const CPCByteBuffer* data);

    CPCByteBuffer m_Scratch;

    // The last request of the PC; read under a lock, the GUI thread reads
    // them when the event arrives.
    static int s_iTimeZoneToBeSet;
    // Its date and time fields only, kept in UTC: a local time made on a
    // connection thread would go through the C library's zone state.
    static QDateTime s_DateTimeToBeSet;
    // When it came (monotonic milliseconds).
    static qint64 s_iRequestArrivedMs;
    // Requests stored, and the last one the GUI thread applied.
    static quint64 s_iRequestNumber;
    static quint64 s_iAppliedRequest;
};
