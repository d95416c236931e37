#include "pclink/CPCConfigurationSectionDeviceInformation.h"

#include "common/CJXEvent.h"
#include "common/CJXSystemCall.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/settings/CJXMainLocalSettings.h"
#include "pclink/CPCDateTimeServer.h"
#include "pclink/CPCIniBlock.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cstdlib>
#include <ctime>

namespace {

// The version of the link protocol that the PC software checks.
const char* const DEVICE_SECTION_PROTOCOL = "1.09";
// Handed through to the command service unchanged.
const int DEVICE_SECTION_UNAME_NUMBER = 160000;

// The PC's "Date": a full date and time, optionally fractions, then an
// offset of sign, hours, colon and minutes, or "Z".
const QRegularExpression& DeviceSectionDatePattern()
{
    static const QRegularExpression pattern(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.\\d{1,3})?([+-]\\d{2}:\\d{2}|Z)?$");
    return pattern;
}

// "+hh:mm" or "-hh:mm" east of UTC: one of the regional settings' zones.
bool DeviceSectionIsTableOffset(const QString& offset)
{
    const int hours = offset.mid(1, 2).toInt();
    const int minutes = offset.mid(4, 2).toInt();
    if (minutes != 0 && minutes != 30)
        return false;
    const int halfHours = (2 * hours + minutes / 30) * (offset.at(0) == QLatin1Char('-') ? -1 : 1);
    return CJXMainLocalSettings::IsTableTimeZone(halfHours);
}

} // namespace

CPCConfigurationSectionDeviceInformation::CPCConfigurationSectionDeviceInformation() = default;

CPCConfigurationSectionDeviceInformation::~CPCConfigurationSectionDeviceInformation() = default;

QString CPCConfigurationSectionDeviceInformation::GetConfigurationName()
{
    return QStringLiteral("DeviceInformation.ini");
}

QString CPCConfigurationSectionDeviceInformation::TimeZoneSuffix(const QString& stored)
{
    // The stored sign is inverted; an hour of one digit before ":mm" gets
    // its leading zero.
    const QChar from = stored.contains('-') ? QChar('-') : QChar('+');
    const QChar to = from == '-' ? QChar('+') : QChar('-');
    const bool pad = stored.size() >= 5 && stored.at(stored.size() - 5) == from;
    QString text;
    for (const QChar c : stored) {
        if (c != from) {
            text += c;
            continue;
        }
        text += to;
        if (pad)
            text += '0';
    }
    const int gmt = text.indexOf("GMT");
    if (gmt >= 0) {
        text = text.mid(gmt + 3);
        if (text.size() <= 3)
            text += ":00";
    }
    return text;
}

int CPCConfigurationSectionDeviceInformation::GenerateConfiguration()
{
    const QDateTime now = CJXSystemClock::Instance()->LocalNow();
    RemoveAllKeys();

    QString suffix;
    if (CSAApplicationProfile* profile = RunningProfile()) {
        QString zone("undefined");
        profile->GetParam("SYS_TIME_ZONE", zone);
        suffix = TimeZoneSuffix(zone);
    }
    AppendData("Date", QLocale::c().toString(now, "yyyy-MM-ddThh:mm:ss") + suffix);
    AppendData("Encoding", "utf-8");
    if (CJXHardware::GetHardwareUnit())
        AppendData("DeviceSerial", CJXHardwareUnit::GetHardwareSerialNumber());
    if (CJXApplication* application = CJXApplication::GetApp()) {
        AppendData("ApplicationVersion", QString::fromUtf8(application->GetVersion()));
        AppendData("BulidNumber", QString::number(application->GetVersionNumber()));
        AppendData("BulidDate", QString::fromUtf8(application->GetBuildDate()));
    }
    AppendData("DeviceType", CJXHardware::GetDeviceType() == 1 ? "MORVANEEX" : "MORVANE");
    AppendData("PCCommunucationProtocol", DEVICE_SECTION_PROTOCOL);

    QString kernel;
    QString errors;
    CJXSystemCall call;
    if (!call.Execute("uname -r", DEVICE_SECTION_UNAME_NUMBER, kernel, errors, nullptr))
        kernel.clear();
    kernel.remove('\n');
    AppendData("KernelVersion", kernel);
    return GetNumberOfPairs();
}

void CPCConfigurationSectionDeviceInformation::SetConfiguration(CPCByteBuffer* block)
{
    if (!block)
        return;
    QStringList keys;
    QStringList values;
    const int pairs = CPCIniBlock::GetKeysAndValesFormBlock(block, keys, values);

    QDateTime pending;
    for (int i = 0; i < pairs; ++i) {
        if (keys.at(i) != QLatin1String("Date"))
            continue;
        // A date the clock cannot be set to is ignored whole, its offset too.
        const QRegularExpressionMatch match = DeviceSectionDatePattern().match(values.at(i));
        if (!match.hasMatch())
            continue;
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        if (!CJXSystemClock::IsSettableDate(date) || !time.isValid())
            continue;
        // Without a signed offset the time zone stays as it is; an offset
        // that is no zone of the regional settings refuses the whole date.
        const QString offset = match.captured(7);
        if (offset.size() == 6 && !DeviceSectionIsTableOffset(offset))
            continue;
        // The wall-clock time only: the GUI thread makes it a local time.
        pending = QDateTime(date, time, Qt::UTC);
        CSAApplicationProfile* profile = RunningProfile();
        if (offset.size() != 6 || !profile)
            continue;
        QString zone = offset;
        zone[0] = offset.at(0) == '-' ? '+' : '-';
        zone.prepend("GMT");
        profile->SetParam("SYS_TIME_ZONE", zone);
        const QByteArray tz = zone.toLatin1();
        HandToApplication([tz] { CJXSystemClock::ApplyTimeZone(tz); });
    }
    if (!pending.isValid() || !CJXHardware::GetHardwareUnit())
        return;
    CPCDateTimeServer::SetDateTimeToBeSet(pending);
    CPCDateTimeServer::SetTimeZoneToBeSet(CPCDateTimeServer::NO_TIME_ZONE);
    if (QCoreApplication* application = QCoreApplication::instance())
        QCoreApplication::postEvent(application, new CJXEvent(CPCDateTimeServer::DATE_TIME_EVENT, 0, 0, 0.0));
}
