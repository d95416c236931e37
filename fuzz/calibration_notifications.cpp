// The calibration notification file in the data folder, which every program
// reads and rewrites when it warns of a calibration running out.

#include "frame/app/CJXCalibrationGuardianBase.h"
#include "fuzz/support/FuzzSupport.h"

#include <QDir>
#include <QFile>

namespace {

const char kNotificationFile[] = "db/calibration_warning_date.ini";

// A fixed "now", so every run of an input decides the same.
class FixedClockGuardian : public CJXCalibrationGuardianBase {
protected:
    QDateTime CurrentDateTime() const override { return QDateTime(QDate(2024, 6, 3), QTime(9, 30)); }
};

void UseNotificationFolder()
{
    static const bool done = [] {
        QDir().mkpath(k4fuzz::Sysroot() + "/db");
        qputenv("DBDIR", QFile::encodeName(k4fuzz::Sysroot() + "/db"));
        return true;
    }();
    (void)done;
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    UseNotificationFolder();
    QFile::remove(k4fuzz::Sysroot() + "/" + kNotificationFile);
    FixedClockGuardian guardian;
    for (const char* serial : { "S-4711", "L-12", "K4 %2 7" }) {
        guardian.IsWarningMessageNeeded("shaft", serial, "2022-07-01");
        guardian.GetWarningMessageText("shaft", serial, CJXCalibrationGuardianBase::SENSOR);
    }
    seeds.Add("three-sensors", k4fuzz::ReadFile(k4fuzz::Sysroot() + "/" + kNotificationFile));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UseNotificationFolder();
    k4fuzz::WriteFile(kNotificationFile, data, size);
    FixedClockGuardian guardian;
    (void)guardian.LoadLastNotificationDate();
    // The decisions taken from the file. (Giving the warning rewrites the
    // file and syncs the disk, far too slow for every input.)
    (void)guardian.IsWarningMessageNeeded("flat", "S-4711", "2022-06-20");
    (void)guardian.IsWarningMessageNeeded("flat", "L-12", "2022-08-30");
    (void)guardian.GetSecondsToNextWarning("S-4711");
    return 0;
}
