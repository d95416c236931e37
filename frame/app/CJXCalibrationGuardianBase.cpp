/*
 * Decides when to warn that a sensor's or laser's calibration expires, two years after its
 * calibration date, and builds the warning text. A caller first asks IsWarningMessageNeeded for a
 * requester and serial number: it reads the notification file, registers the sensor's expiry in
 * m_aSensors and schedules or confirms a warning in m_aWarnings, keyed by requester and serial
 * number. GetWarningMessageText then answers only for a warning that is due, moves its due time
 * one or fifteen days on, and stamps today's date for the serial in the file. Other programs share
 * that file, so each read merges it into m_aNotifications and each write reloads it first.
 */
#include "frame/app/CJXCalibrationGuardianBase.h"

#include "common/CJXStringSettings.h"
#include "frame/app/CJXDateTime.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QChar>
#include <QFile>
#include <QSaveFile>

#include <unistd.h>

namespace {

// Kept in the data directory: DeviceCount holds how many serial numbers there are, SensorId maps
// DeviceN to a serial number, and NotificationDate maps a serial number to the date of its last
// warning.
const char* const FILE_NAME = "calibration_warning_date.ini";
const char* const GROUP_COUNT = "DeviceCount";
const char* const KEY_COUNT = "NumberOfDevices";
const char* const GROUP_IDS = "SensorId";
const char* const KEY_ID = "Device";
const char* const GROUP_DATES = "NotificationDate";

// Intervals in seconds: under 30 days left warns daily, 30 to 90 days every fifteen days, and more
// than 90 not yet.
const int ONE_DAY = 86400;
const int FIFTEEN_DAYS = 15 * ONE_DAY;
const int WARNING_DAYS = 90;
const int DAILY_DAYS = 30;

// Empty or malformed text gives an invalid date, which callers treat as no date.
QDate IsoDate(const QString& text)
{
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace

CJXCalibrationGuardianBase::CJXCalibrationGuardianBase()
    : QObject(nullptr)
{
    ClearAllData();
}

CJXCalibrationGuardianBase::~CJXCalibrationGuardianBase() { }

QDateTime CJXCalibrationGuardianBase::CurrentDateTime() const
{
    return QDateTime::currentDateTime();
}

int CJXCalibrationGuardianBase::GetSensorCalibrationTextId() const
{
    return K4_TEXT(3451);
}

int CJXCalibrationGuardianBase::GetLaserCalibrationTextId() const
{
    return K4_TEXT(3452);
}

void CJXCalibrationGuardianBase::ClearAllData()
{
    m_aSensors.clear();
    m_aWarnings.clear();
    m_aNotifications.clear();
}

// Example: calibrated on 25 December 2011, it expires on 25 December 2013; a 29 February date
// lands on 28 February, since QDate::addYears falls back to the month's last valid day.
QDate CJXCalibrationGuardianBase::GetCalibrationExpiredDate(const QDate& calibrationDate)
{
    return calibrationDate.addYears(2);
}

// Empty arguments or an unparsable date add nothing; a serial number already present gets its
// expiry replaced.
void CJXCalibrationGuardianBase::AddSensor(const QString& serialNumber, const QString& calibrationDate)
{
    if (serialNumber.isEmpty() || calibrationDate.isEmpty())
        return;
    const QDate expiry = GetCalibrationExpiredDate(IsoDate(calibrationDate));
    if (expiry.isValid())
        m_aSensors.insert(serialNumber, expiry.toString(Qt::ISODate));
}

// Example: 10 days left, or an expiry already past, gives one day; 30 or 90 gives fifteen days; 91
// gives -1.
int CJXCalibrationGuardianBase::GetNotificationTime(int daysLeft) const
{
    if (daysLeft < DAILY_DAYS)
        return ONE_DAY;
    if (daysLeft <= WARNING_DAYS)
        return FIFTEEN_DAYS;
    return -1;
}

int CJXCalibrationGuardianBase::GetSecondsToNextWarning(const QString& serialNumber) const
{
    const QDate expiry = IsoDate(m_aSensors.value(serialNumber));
    return GetNotificationTime(int(Today().daysTo(expiry)));
}

// A later call for the same requester and serial number replaces the earlier due time.
void CJXCalibrationGuardianBase::AddWarningToList(
    const QString& requester, const QString& serialNumber, const QDateTime& due)
{
    if (!serialNumber.isEmpty())
        m_aWarnings.insert(TRequest(requester, serialNumber), due);
}

// True when this requester should show the warning now; a true result leaves a due entry for
// GetWarningMessageText.
bool CJXCalibrationGuardianBase::IsWarningMessageNeeded(
    const QString& requester, const QString& serialNumber, const QString& calibrationDate)
{
    if (serialNumber.isEmpty() || requester.isEmpty())
        return false;

    const QDate today = Today();
    const QDateTime now = CurrentDateTime();

    // The file also tells about warnings given by other programs.
    const bool loaded = LoadLastNotificationDate();
    if (loaded) {
        const auto last = m_aNotifications.constFind(serialNumber);
        // Already warned today, by this program or another.
        if (last != m_aNotifications.constEnd() && IsoDate(*last) == today)
            return false;
    } else {
        // An unreadable file drops every cache, pending warnings included, so each sensor is
        // registered and scheduled again.
        ClearAllData();
    }

    // The calibration date counts only for a serial number not yet known; later calls cannot
    // change its expiry.
    if (!m_aSensors.contains(serialNumber))
        AddSensor(serialNumber, calibrationDate);

    const TRequest request(requester, serialNumber);
    const auto pending = m_aWarnings.constFind(request);
    // A due time that is invalid never becomes due.
    if (pending != m_aWarnings.constEnd())
        return pending->isValid() && *pending <= now;

    const auto sensor = m_aSensors.constFind(serialNumber);
    if (sensor == m_aSensors.constEnd())
        return false;
    const QDate expiry = IsoDate(*sensor);
    if (!expiry.isValid())
        return false;
    const int days = int(today.daysTo(expiry));

    const int interval = GetNotificationTime(days);
    // Example: expiry in 120 days gives a due time 30 days from now, when 90 days remain.
    if (interval == -1) {
        // Come back when the warning period begins.
        AddWarningToList(requester, serialNumber, now.addDays(days - WARNING_DAYS));
        return false;
    }
    // Only the fifteen-day interval needs this; a daily warning was already blocked above for
    // today. Example: last warned 10 days ago, 10 + 15 > 0 days from now, so skip; 15 days ago, it
    // passes.
    if (interval == FIFTEEN_DAYS && loaded) {
        const auto last = m_aNotifications.constFind(serialNumber);
        if (last != m_aNotifications.constEnd() && IsoDate(*last).addDays(15) > today)
            return false;
    }
    // Due now, so GetWarningMessageText finds it due.
    AddWarningToList(requester, serialNumber, now);
    return true;
}

// Empty unless IsWarningMessageNeeded left a due warning for this requester and serial number.
QString CJXCalibrationGuardianBase::GetWarningMessageText(
    const QString& requester, const QString& serialNumber, ELaserOrSensorType type)
{
    const QDateTime now = CurrentDateTime();
    const TRequest request(requester, serialNumber);
    const auto pending = m_aWarnings.find(request);
    if (pending == m_aWarnings.end() || *pending > now)
        return QString();

    // Rescheduled before the text is built, so a warning with empty text still waits its full
    // interval; with -1 the due time stays as it is.
    const int interval = GetSecondsToNextWarning(serialNumber);
    if (interval == -1)
        return QString();
    *pending = now.addSecs(interval);

    const auto sensor = m_aSensors.constFind(serialNumber);
    if (sensor == m_aSensors.constEnd())
        return QString();

    QString text;
    // An id of zero or less gives empty text, but the date is still stamped below.
    int id = type == SENSOR ? GetSensorCalibrationTextId() : GetLaserCalibrationTextId();
    // Once the date has passed, the box tells that the calibration was due then.
    if (id > 0 && IsoDate(*sensor) < Today())
        id = type == SENSOR ? K4_TEXT(9036) : K4_TEXT(9037);
    if (id > 0) {
        // %1 takes the serial number and %2 the date.
        text = CITranslator::Str(id);
        // The date stays on one line of the box: its hyphens and blanks do
        // not break ("25-" above "December-2011" read as two dates).
        QString date = CJXDateTime::ToString(IsoDate(*sensor), true);
        date.replace(QLatin1Char('-'), QChar(0x2011)).replace(QLatin1Char(' '), QChar(0x00A0));
        // One pass, so a serial number holding "%2" stays as it is.
        if (!text.isEmpty())
            text = text.arg(serialNumber, date);
    }
    // Stamped even when the text came out empty.
    SaveLastNotificationDate(serialNumber);
    return text;
}

// Empty when the data directory is not set.
QString CJXCalibrationGuardianBase::NotificationFilePath()
{
    // Without a data directory there is no place for the file (not the root).
    if (CDSDisplayScheme::ConvertPath("$DBDIR").isEmpty())
        return QString();
    return CDSDisplayScheme::ConvertPath("$DBDIR/") + FILE_NAME;
}

// True once the count parses; entries read overwrite those in memory for the same serial number,
// others stay.
bool CJXCalibrationGuardianBase::LoadLastNotificationDate()
{
    const QString path = NotificationFilePath();
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CJXStringSettings settings;
    if (!settings.ReadFile(file))
        return false;

    settings.BeginGroup(GROUP_COUNT);
    bool ok = false;
    const int count = settings.Value(KEY_COUNT).toInt(&ok, 10);
    if (!ok)
        return false;

    // The keys Device0 .. Device<count-1>. Walking the keys present rather
    // than counting up keeps a damaged huge count from stalling the screen;
    // the result is the same, a missing key giving one empty entry.
    QStringList serialNumbers;
    int found = 0;
    settings.BeginGroup(GROUP_IDS);
    const QString prefix = QString(KEY_ID).toUpper();
    for (const QString& key : settings.GetKeysList(GROUP_IDS)) {
        if (!key.startsWith(prefix))
            continue;
        const QString digits = key.mid(prefix.length());
        bool isIndex = false;
        const int index = digits.toInt(&isIndex, 10);
        // Example with count 5: Device3 is taken; Device7 is out of range; Device03 fails the
        // round trip to text.
        if (!isIndex || index < 0 || index >= count || QString::number(index) != digits)
            continue;
        serialNumbers << settings.Value(key);
        ++found;
    }
    // One empty entry, whatever the shortfall.
    if (found < count)
        serialNumbers << QString();

    // A serial number without a date in the file is stored with an empty date.
    settings.BeginGroup(GROUP_DATES);
    for (const QString& serialNumber : serialNumbers)
        m_aNotifications.insert(serialNumber, settings.Value(serialNumber));
    return true;
}

// Rewrites the whole file, numbering the keys from 0 in the container's order; false without a
// data directory, serial number or successful write.
bool CJXCalibrationGuardianBase::SaveLastNotificationDate(const QString& serialNumber)
{
    const QString path = NotificationFilePath();
    if (path.isEmpty() || serialNumber.isEmpty())
        return false;

    // Merge what other programs wrote meanwhile.
    LoadLastNotificationDate();
    m_aNotifications.insert(serialNumber, Today().toString(Qt::ISODate));

    CJXStringSettings settings;
    settings.BeginGroup(GROUP_COUNT);
    // The count matches the keys Device0 to Device<count-1> written below.
    settings.SetValue(KEY_COUNT, m_aNotifications.count());
    if (!m_aNotifications.isEmpty()) {
        int index = 0;
        settings.BeginGroup(GROUP_IDS);
        for (auto it = m_aNotifications.constBegin(); it != m_aNotifications.constEnd(); ++it)
            settings.SetValue(QString(KEY_ID) + QString::number(index++), it.key());
        settings.BeginGroup(GROUP_DATES);
        for (auto it = m_aNotifications.constBegin(); it != m_aNotifications.constEnd(); ++it)
            settings.SetValue(it.key(), it.value());
    }

    // Written beside the old file and renamed over it, so a failure never
    // leaves a truncated file.
    QSaveFile file(path);
    // QSaveFile writes a temporary file and commit renames it over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (!settings.WriteFile(file)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    ::sync();
    return true;
}
