// The settings file ($DBDIR/settings.ini) as the regional settings screen
// reads it: unit system, language, time zone and the date and time formats.
// A zone read back must be one of the list, and its stored form must read as
// the same zone again.

#include "common/CJXSingleton.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/settings/CJXMainLocalSettings.h"
#include "fuzz/support/FuzzSupport.h"

#include <QDir>
#include <QFile>

namespace {

CJXMainLocalSettings& RegionalScreen()
{
    static CJXMainLocalSettings* screen = [] {
        auto* made = new CJXMainLocalSettings(); // lives as long as the process
        made->WindowCreated();
        return made;
    }();
    return *screen;
}

QByteArray RegionalWritten(int zoneIndex, const char* timeFormat)
{
    const QString dataDir = k4fuzz::Sysroot() + "/seed-data";
    k4fuzz::RemoveTree("seed-data");
    QDir().mkpath(dataDir);
    qputenv("DBDIR", QFile::encodeName(dataDir));
    {
        CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance();
        profile->Init("shaftalignment");
        CJXMainLocalSettings& screen = RegionalScreen();
        screen.InitTimeZones();
        profile->SetParam("SYS_TIME_ZONE",
            screen.FormatTimeZoneFromInt(screen.GetTimeZoneOffsets().value(zoneIndex), true));
        profile->SetParam("JX_CURRENT_LENGTH_UNIT", 3);
        profile->SetParam("SYS_USELANGUAGE", "English");
        profile->SetParam("SYS_SHORTDATEFORMAT", "dd-MM-yyyy");
        profile->SetParam("SYS_TIMEFORMAT", timeFormat);
        profile->StoreAllChangedParams();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    }
    QByteArray bytes = k4fuzz::ReadFile(dataDir + "/settings.ini");
    bytes += "\n[language]\nEnglish=1\nDeutsch=-1\n";
    qunsetenv("DBDIR");
    k4fuzz::RemoveTree("seed-data");
    return bytes;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    seeds.Add("half-hour-east", RegionalWritten(20, "hh:mm:ss"));
    seeds.Add("utc", RegionalWritten(13, "h:mm:ss ap"));
    seeds.Add("far-west", RegionalWritten(0, "hh:mm:ss"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A new folder each time: QSettings keeps files it has read by name.
    static int runs = 0;
    const QString folder = QString("data-%1").arg(++runs);
    k4fuzz::WriteFile(folder + "/settings.ini", data, size);
    qputenv("DBDIR", QFile::encodeName(k4fuzz::Sysroot() + "/" + folder));
    {
        CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance();
        profile->Init("shaftalignment");
        CJXMainLocalSettings& screen = RegionalScreen();
        screen.ReadSettings();
        const int units = screen.CheckUnits();
        K4_FUZZ_CHECK(units >= 0 && units <= 2);
        screen.InitTimeZones();
        const int zone = screen.CurrentTimeZone();
        K4_FUZZ_CHECK(zone == -1 || screen.GetTimeZoneOffsets().contains(zone));
        if (zone != -1) {
            profile->SetParam("SYS_TIME_ZONE", screen.FormatTimeZoneFromInt(zone, true));
            K4_FUZZ_CHECK(screen.CurrentTimeZone() == zone);
        }
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    }
    qunsetenv("DBDIR");
    k4fuzz::RemoveTree(folder);
    return 0;
}
