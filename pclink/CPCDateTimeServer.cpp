/*
 * Keeps the PC's last date-and-time request in locked statics and answers the get and set
 * telegrams. A set telegram is checked, then stored with a rising request number and the monotonic
 * time it came, then announced by an event. The GUI thread applies it and reports the number
 * through DateTimeRequestApplied, which wakes a waiting connection thread.
 */
#include "pclink/CPCDateTimeServer.h"

#include "common/CJXEvent.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/settings/CJXMainLocalSettings.h"
#include "pclink/CPCLinkTiming.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

namespace {

// Written on the connection thread, read on the GUI thread.
QMutex s_DateTimeRequestLock;
// Woken when the GUI thread has applied a request.
QWaitCondition s_DateTimeApplied;

// Null when no hardware instance exists, so callers refuse instead of touching a missing unit.
CJXHardwareUnit* RunningHardwareUnit()
{
    return CJXHardware::CheckInstance() ? CJXHardware::GetHardwareUnit() : nullptr;
}

} // namespace

int CPCDateTimeServer::s_iTimeZoneToBeSet = CPCDateTimeServer::NO_TIME_ZONE;
QDateTime CPCDateTimeServer::s_DateTimeToBeSet;
qint64 CPCDateTimeServer::s_iRequestArrivedMs = 0;
// Numbering starts at zero, so the first stored request is 1 and an applied number of 0 means none
// yet.
quint64 CPCDateTimeServer::s_iRequestNumber = 0;
quint64 CPCDateTimeServer::s_iAppliedRequest = 0;

CPCDateTimeServer::CPCDateTimeServer() = default;

CPCDateTimeServer::~CPCDateTimeServer() = default;

int CPCDateTimeServer::GetTimeZoneToBeSet()
{
    QMutexLocker lock(&s_DateTimeRequestLock);
    return s_iTimeZoneToBeSet;
}

void CPCDateTimeServer::SetTimeZoneToBeSet(int halfHours)
{
    QMutexLocker lock(&s_DateTimeRequestLock);
    s_iTimeZoneToBeSet = halfHours;
}

QDateTime CPCDateTimeServer::GetDateTimeToBeSet()
{
    QMutexLocker lock(&s_DateTimeRequestLock);
    if (!s_DateTimeToBeSet.isValid())
        return QDateTime();
    // The fields were kept in UTC and come back as a local time with the same date and time. An
    // invalid result means nothing is stored.
    return QDateTime(s_DateTimeToBeSet.date(), s_DateTimeToBeSet.time(), Qt::LocalTime);
}

void CPCDateTimeServer::SetDateTimeToBeSet(const QDateTime& dateTime)
{
    // Unlike SetDateTime, this stores no zone and does not raise the request number.
    const qint64 arrived = CJXSystemClock::Instance()->MonotonicMs();
    QMutexLocker lock(&s_DateTimeRequestLock);
    s_DateTimeToBeSet = QDateTime(dateTime.date(), dateTime.time(), Qt::UTC);
    s_iRequestArrivedMs = arrived;
}

QDateTime CPCDateTimeServer::GetDateTimeToApply()
{
    QDateTime requested;
    qint64 arrived = 0;
    {
        QMutexLocker lock(&s_DateTimeRequestLock);
        if (!s_DateTimeToBeSet.isValid())
            return QDateTime();
        // Example: a request that came at monotonic 1000 ms and is read at 4500 ms is returned
        // 3500 ms later than asked. A negative difference adds nothing.
        requested = QDateTime(s_DateTimeToBeSet.date(), s_DateTimeToBeSet.time(), Qt::LocalTime);
        arrived = s_iRequestArrivedMs;
    }
    // The PC's time was right when it came: a program that sets it later
    // must not put the clock behind by the delay.
    return requested.addMSecs(qMax<qint64>(0, CJXSystemClock::Instance()->MonotonicMs() - arrived));
}

quint64 CPCDateTimeServer::GetDateTimeRequestNumber()
{
    QMutexLocker lock(&s_DateTimeRequestLock);
    return s_iRequestNumber;
}

void CPCDateTimeServer::DateTimeRequestApplied(quint64 number)
{
    QMutexLocker lock(&s_DateTimeRequestLock);
    // The applied number only grows, so a late report of an older request cannot hold back newer
    // ones. Every waiter wakes and rechecks its own number.
    if (number > s_iAppliedRequest)
        s_iAppliedRequest = number;
    s_DateTimeApplied.wakeAll();
}

long CPCDateTimeServer::HandleDateTimeTelegram(long command, CPCByteBuffer* data, CPCByteBuffer* answer)
{
    m_Scratch.Clear();
    // Answer code 1 means done and 2 means refused, which any other command also gets.
    if (command == COMMAND_GET)
        return GetDateTime(answer) ? 1 : 2;
    if (command == COMMAND_SET)
        return SetDateTime(data);
    return 2;
}

bool CPCDateTimeServer::GetDateTime(CPCByteBuffer* answer)
{
    if (!answer)
        return false;
    const QDateTime now = CJXSystemClock::Instance()->LocalNow();
    const QDate date = now.date();
    const QTime time = now.time();
    // Six 16-bit fields go out in the order day, month, year, hour, minute, second. The zone
    // follows only while a hardware unit runs.
    for (const int field :
        { date.day(), date.month(), date.year(), time.hour(), time.minute(), time.second() })
        answer->Append(short(field));
    if (CJXHardwareUnit* unit = RunningHardwareUnit())
        answer->Append(short(unit->GetTimeZone()));
    return true;
}

long CPCDateTimeServer::SetDateTime(const CPCByteBuffer* data)
{
    // A short request or an impossible date is refused: the clock is never
    // handed a date the PC did not mean.
    if (!data || data->GetLength() < DATE_TIME_SIZE)
        return 2;
    short fields[7] = {};
    // Field i is read at byte offset 2*i: day at 0, month at 2, year at 4, then hour, minute and
    // second, and the zone at 12.
    for (int i = 0; i < 7; ++i)
        data->Extract(&fields[i], static_cast<unsigned long>(2 * i));
    const QDate date(fields[2], fields[1], fields[0]);
    // Milliseconds are set to zero. A day of 0 or an hour of 24 fails the check below and gets
    // code 2.
    const QTime time(fields[3], fields[4], fields[5], 0);
    if (!date.isValid() || !time.isValid())
        return 2;
    // Only dates the clocks hold and zones the regional settings offer.
    const int zone = fields[6];
    if (!CJXSystemClock::IsSettableDate(date)
        || (zone != NO_TIME_ZONE && !CJXMainLocalSettings::IsTableTimeZone(zone)))
        return 2;
    CJXHardwareUnit* unit = RunningHardwareUnit();
    QCoreApplication* application = QCoreApplication::instance();
    // Without a unit or an application nothing could apply the request, so it is refused before
    // anything is stored.
    if (!unit || !application)
        return 2;
    const qint64 arrived = CJXSystemClock::Instance()->MonotonicMs();
    quint64 number = 0;
    {
        QMutexLocker lock(&s_DateTimeRequestLock);
        s_DateTimeToBeSet = QDateTime(date, time, Qt::UTC);
        s_iRequestArrivedMs = arrived;
        s_iTimeZoneToBeSet = zone;
        // Date, zone and number change under one lock, so the GUI thread never reads half a
        // request.
        number = ++s_iRequestNumber;
    }
    QCoreApplication::postEvent(application, new CJXEvent(DATE_TIME_EVENT, 0, 0, 0.0));
    // The GUI thread cannot apply the request while it answers here itself;
    // elsewhere the answer waits, bounded, until the clock is set.
    if (QThread::currentThread() != application->thread()) {
        // The loop rechecks the number because wakeAll also serves other requests. Once the
        // deadline passes, the telegram still answers 1.
        QDeadlineTimer deadline(CPCLinkTiming::s_iDateApplyWaitMs.load());
        QMutexLocker lock(&s_DateTimeRequestLock);
        while (s_iAppliedRequest < number && !deadline.hasExpired())
            s_DateTimeApplied.wait(&s_DateTimeRequestLock, deadline);
    }
    return 1;
}
