/*
 * Checks the calibration warner against a clock the test sets: the expiry date two years after
 * calibration, the wait between warnings by the number of days left, and the warnings that fall
 * day by day. The fixture points DBDIR at a data folder under the test sysroot and writes an
 * English translation file with the warning texts. It also drops the profile and translator
 * singletons so each test reads its own folders. A screen first calls IsWarningMessageNeeded and
 * only then GetWarningMessageText, as AskAsScreen does; calibration_warning_date.ini keeps the
 * last warning day per serial and is all that links warners across restarts.
 */
#include "frame/app/CJXCalibrationGuardian.h"

#include "common/CJXSingleton.h"
#include "frame/app/CSAApplicationProfile.h"

#include "tests/support/TestSupport.h"
#include "translate/CILanguage.h"
#include "translate/CITranslator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <vector>

namespace {

// A warner whose clock the test sets.
class FixedClockGuardian : public CJXCalibrationGuardianBase {
public:
    // The value CurrentDateTime returns; it stays a default QDateTime until SetDay is called.
    QDateTime now;
    // Returned as the laser text id; tests set -1 for a warner whose LASER text comes back empty.
    int laserTextId = 3452;

    // Noon by default, so in WarnedDays a warning and its 86400-second wait both land on noon, and
    // the next day's question comes exactly when the wait ends.
    void SetDay(const QDate& day, const QTime& time = QTime(12, 0)) { now = QDateTime(day, time); }
    int GetLaserCalibrationTextId() const override { return laserTextId; }

protected:
    // Every time reading of the guardian goes through here, so the tests control its days and
    // hours.
    QDateTime CurrentDateTime() const override { return now; }
};

// The calling protocol of a measurement screen; true when a box was shown.
bool AskAsScreen(CJXCalibrationGuardianBase& guardian, const QString& screen, const QString& serial,
    const QString& calibration)
{
    // The first step writes nothing; the tests show the file only changes once the text is asked
    // for.
    if (!guardian.IsWarningMessageNeeded(screen, serial, calibration))
        return false;
    // A non-empty text is counted as a shown box; a second request before the next warning is due
    // gives an empty text.
    return !guardian.GetWarningMessageText(screen, serial, CJXCalibrationGuardianBase::SENSOR).isEmpty();
}

// Each test gets a fresh data folder setting, fresh texts and no profile singleton, and TearDown
// drops DBDIR and the profile again.
class CalibrationGuardianTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The date format is read through the settings profile of DBDIR: one
        // an earlier test left open would still read that test's folder.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        // DBDIR locates both the warning file and settings.ini, which FilePath and the date-format
        // tests rely on.
        m_dataDir = k4test::Sysroot() + "/data";
        QDir().mkpath(m_dataDir);
        qputenv("DBDIR", m_dataDir.toLocal8Bit());
        // Default texts: %1 takes the serial and %2 the expiry date.
        UseTexts("Sensor %1: calibration due %2\n", "Laser %1 due %2\n");
    }
    void TearDown() override
    {
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
    }

    // An English translation file holding texts 3451 and 3452, and the
    // overdue ones 9036 and 9037.
    void UseTexts(const QString& sensorText, const QString& laserText,
        const QString& sensorOverdue = "sensor %1 was due %2\n", const QString& laserOverdue = "laser %1 was due %2\n")
    {
        const QString root = k4test::Sysroot() + "/texts";
        // After four header lines each text is an id line, a "-" line, the text and a closing "#";
        // 9036 and 9037 are the texts used once the calibration has expired.
        const QString body = "h0\nh1\nh2\nh3\n3451\n-\n" + sensorText + "#\n3452\n-\n" + laserText + "#\n9036\n-\n"
            + sensorOverdue + "#\n9037\n-\n" + laserOverdue + "#\n";
        // The file is written as UTF-16LE under the name CILanguage gives the english language.
        ASSERT_TRUE(
            k4test::WriteFile(root + "/english/" + CILanguage::FileName("english"), k4test::Utf16Le(body)));
        // The root is set before the instance is dropped, so the translator built after this reads
        // this test's file.
        CITranslator::SetRootDataDirectory(root);
        delete CITranslator::s_pInstancePrivate; // reload from this test's folder
        // Clearing the pointer keeps the deleted instance from being reached again.
        CITranslator::s_pInstancePrivate = nullptr;
    }

    QString FilePath() const { return m_dataDir + "/calibration_warning_date.ini"; }
    QByteArray File() const { return k4test::ReadFile(FilePath()); }

    // Walks the days from first to last (inclusive), asking once a day at
    // noon; a fresh warner each day when `restart`. Returns the warned days.
    std::vector<QDate> WarnedDays(const QDate& first, const QDate& last, bool restart)
    {
        // With `restart` false the one `running` warner keeps its in-memory wait across days; with
        // true a new warner each iteration sees only the file.
        std::vector<QDate> warned;
        FixedClockGuardian running;
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            FixedClockGuardian fresh;
            FixedClockGuardian& guardian = restart ? fresh : running;
            guardian.SetDay(day);
            // Same serial and calibration every day: 2024-01-15 expires on 2026-01-15.
            if (AskAsScreen(guardian, "screen", "SN1", "2024-01-15"))
                warned.push_back(day);
        }
        return warned;
    }

    QString m_dataDir;
};

// ISO dates only; any other text gives an invalid QDate.
std::vector<QDate> Dates(std::initializer_list<const char*> texts)
{
    std::vector<QDate> dates;
    for (const char* text : texts)
        dates.push_back(QDate::fromString(text, Qt::ISODate));
    return dates;
}

// Both ends are included, so 2025-12-31 to 2026-01-20 gives 21 days.
std::vector<QDate> Daily(const QDate& first, const QDate& last)
{
    std::vector<QDate> dates;
    for (QDate day = first; day <= last; day = day.addDays(1))
        dates.push_back(day);
    return dates;
}

} // namespace

TEST(CJXCalibrationGuardianRules, ExpiryAndIntervals)
{
    // Two years on the same day and month.
    EXPECT_EQ(CJXCalibrationGuardianBase::GetCalibrationExpiredDate(QDate(2024, 1, 15)), QDate(2026, 1, 15));
    // A leap-day calibration has no 29 February two years later and expires on the 28th.
    EXPECT_EQ(CJXCalibrationGuardianBase::GetCalibrationExpiredDate(QDate(2024, 2, 29)), QDate(2026, 2, 28));
    // An invalid calibration date yields an invalid expiry.
    EXPECT_FALSE(CJXCalibrationGuardianBase::GetCalibrationExpiredDate(QDate()).isValid());

    CJXCalibrationGuardianBase guardian;
    // Days left to seconds of wait: under 30 days, including past expiry, one day (86400); 30 to
    // 90 days, fifteen days (15 × 86400 = 1296000); over 90, -1 for no warning yet.
    const std::pair<int, int> table[] = { { -400, 86400 }, { -1, 86400 }, { 0, 86400 }, { 29, 86400 },
        { 30, 1296000 }, { 90, 1296000 }, { 91, -1 }, { 1000, -1 } };
    for (const auto& row : table)
        EXPECT_EQ(guardian.GetNotificationTime(row.first), row.second) << row.first;
    // Same ids that UseTexts writes.
    EXPECT_EQ(guardian.GetSensorCalibrationTextId(), 3451);
    EXPECT_EQ(guardian.GetLaserCalibrationTextId(), 3452);
}

TEST_F(CalibrationGuardianTest, WarningScheduleInRunningProgram)
{
    // 91 days left on 2025-10-16: nothing yet; from 90 days every 15 days.
    // The 15-day wait set on 2025-12-16 (30 days left) holds while the
    // program runs; from 2025-12-31 on, and after expiry, once a day.
    std::vector<QDate> expected
        = Dates({ "2025-10-17", "2025-11-01", "2025-11-16", "2025-12-01", "2025-12-16" });
    for (const QDate& day : Daily(QDate(2025, 12, 31), QDate(2026, 1, 20)))
        expected.push_back(day);
    // The in-memory wait keeps 2025-12-17 to 2025-12-30 silent, unlike the restart case below.
    EXPECT_EQ(WarnedDays(QDate(2025, 10, 1), QDate(2026, 1, 20), false), expected);
}

TEST_F(CalibrationGuardianTest, WarningScheduleAcrossRestarts)
{
    // Only the file links the days: every 15 days down to 30 days left, then
    // daily (29 days left on 2025-12-17), also after expiry.
    std::vector<QDate> expected
        = Dates({ "2025-10-17", "2025-11-01", "2025-11-16", "2025-12-01", "2025-12-16" });
    for (const QDate& day : Daily(QDate(2025, 12, 17), QDate(2026, 1, 20)))
        expected.push_back(day);
    // With nothing in memory, 2025-12-17 has 29 days left and falls into the daily band.
    EXPECT_EQ(WarnedDays(QDate(2025, 10, 1), QDate(2026, 1, 20), true), expected);
}

TEST_F(CalibrationGuardianTest, NinetyOneDaysLeftAsksAgainWhenPeriodBegins)
{
    // A readable file (about another sensor) keeps the warning list alive.
    ASSERT_TRUE(k4test::WriteFile(FilePath(),
        "[DeviceCount]\nNumberOfDevices=1\n[SensorId]\nDevice0=X\n[NotificationDate]\nX=2025-01-01\n"));
    FixedClockGuardian guardian;
    guardian.SetDay(QDate(2025, 10, 16));
    // 2025-10-16 is 91 days before 2026-01-15, outside the warning period.
    EXPECT_FALSE(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-01-15"));
    guardian.SetDay(QDate(2025, 10, 17), QTime(11, 59));
    // The period opens at noon on 2025-10-17, not at midnight.
    EXPECT_FALSE(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-01-15"));
    guardian.SetDay(QDate(2025, 10, 17), QTime(12, 0));
    EXPECT_TRUE(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-01-15"));
    EXPECT_FALSE(File().contains("SN1")); // only the text records a warning
}

TEST_F(CalibrationGuardianTest, SameDayNoSecondWarningFromAnyScreenOrProgram)
{
    FixedClockGuardian guardian;
    guardian.SetDay(QDate(2025, 12, 20));
    EXPECT_TRUE(AskAsScreen(guardian, "screenA", "SN1", "2024-01-15"));
    guardian.SetDay(QDate(2025, 12, 20), QTime(18, 0));
    // The last warning blocks the same screen and any other screen for the same serial.
    EXPECT_FALSE(guardian.IsWarningMessageNeeded("screenA", "SN1", "2024-01-15"));
    EXPECT_FALSE(guardian.IsWarningMessageNeeded("screenB", "SN1", "2024-01-15"));

    FixedClockGuardian restarted;
    restarted.SetDay(QDate(2025, 12, 20), QTime(23, 59));
    // A new warner reads the file, whose date is today, so it stays silent until midnight.
    EXPECT_FALSE(restarted.IsWarningMessageNeeded("screenA", "SN1", "2024-01-15"));
    restarted.SetDay(QDate(2025, 12, 21), QTime(0, 0));
    // A restart only knows the file's day, so midnight is enough, while a running warner waits
    // until noon (see ClearAllDataStartsFromFileAndDates).
    EXPECT_TRUE(restarted.IsWarningMessageNeeded("screenB", "SN1", "2024-01-15"));
}

TEST_F(CalibrationGuardianTest, FifteenDayBandFollowsFileDate)
{
    // 60 days left on 2025-11-16; the file names the last warning.
    struct Case {
        const char* lastWarning;
        bool expected;
    };
    // With 60 days left the wait is 15 days: 2025-11-06 (10 days ago) and 2025-11-02 (14) block,
    // 2025-11-01 (15) does not; an unreadable date blocks nothing.
    const Case cases[] = { { "2025-11-06", false }, { "2025-11-02", false }, { "2025-11-01", true },
        { "2025-10-01", true }, { "garbage", true } };
    for (const Case& c : cases) {
        ASSERT_TRUE(k4test::WriteFile(FilePath(),
            QByteArray("[DeviceCount]\nNumberOfDevices=1\n[SensorId]\nDevice0=SN1\n[NotificationDate]\nSN1=")
                + c.lastWarning + "\n"));
        FixedClockGuardian guardian;
        guardian.SetDay(QDate(2025, 11, 16));
        EXPECT_EQ(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-01-15"), c.expected)
            << c.lastWarning;
    }
}

TEST_F(CalibrationGuardianTest, FileKeepsLastDatePerSerialNumber)
{
    FixedClockGuardian guardian;
    guardian.SetDay(QDate(2025, 12, 20));
    EXPECT_TRUE(AskAsScreen(guardian, "screen", "sn-B", "2024-01-15"));
    // Written keys come out upper-case and sections sorted, while the serial value under SENSORID
    // keeps its case.
    EXPECT_EQ(File(),
        QByteArray("[DEVICECOUNT]\nNUMBEROFDEVICES=1\n\n"
                   "[NOTIFICATIONDATE]\nSN-B=2025-12-20\n\n"
                   "[SENSORID]\nDEVICE0=sn-B\n\n"));

    // Another program warns about another sensor the next day.
    FixedClockGuardian other;
    other.SetDay(QDate(2025, 12, 21));
    // The second warner reads the first one's entry before writing, so both serials stay in the
    // file.
    EXPECT_TRUE(AskAsScreen(other, "screen", "SN-A", "2024-01-16"));
    // Devices are numbered in the sorted order of their keys, so SN-A becomes DEVICE0 and sn-B
    // moves to DEVICE1.
    EXPECT_EQ(File(),
        QByteArray("[DEVICECOUNT]\nNUMBEROFDEVICES=2\n\n"
                   "[NOTIFICATIONDATE]\nSN-A=2025-12-21\nSN-B=2025-12-20\n\n"
                   "[SENSORID]\nDEVICE0=SN-A\nDEVICE1=sn-B\n\n"));

    // The first program picks the other's entry up and keeps it.
    guardian.SetDay(QDate(2025, 12, 22));
    // The first warner rereads the file too, keeping SN-A's entry while updating its own date.
    EXPECT_TRUE(AskAsScreen(guardian, "screen", "sn-B", "2024-01-15"));
    EXPECT_EQ(File(),
        QByteArray("[DEVICECOUNT]\nNUMBEROFDEVICES=2\n\n"
                   "[NOTIFICATIONDATE]\nSN-A=2025-12-21\nSN-B=2025-12-22\n\n"
                   "[SENSORID]\nDEVICE0=SN-A\nDEVICE1=sn-B\n\n"));
    // Hidden files are listed too, so any leftover temporary file would raise the count above one.
    EXPECT_TRUE(QDir(m_dataDir).entryList(QDir::Files | QDir::Hidden).size() == 1); // no temporary left
}

TEST_F(CalibrationGuardianTest, IncompleteFileCountsAsNotLoaded)
{
    CJXCalibrationGuardianBase guardian;
    // No file means nothing loaded.
    EXPECT_FALSE(guardian.LoadLastNotificationDate()); // no file
    // No DeviceCount section, a count that is not a number and an empty count all fail to load.
    const QByteArray files[] = { "[SensorId]\nDevice0=SN1\n", "[DeviceCount]\nNumberOfDevices=two\n",
        "[DeviceCount]\nNumberOfDevices=\n" };
    for (const QByteArray& file : files) {
        ASSERT_TRUE(k4test::WriteFile(FilePath(), file));
        EXPECT_FALSE(guardian.LoadLastNotificationDate()) << file.constData();
    }
    // Zero devices is a complete, loadable file.
    ASSERT_TRUE(k4test::WriteFile(FilePath(), "[DeviceCount]\nNumberOfDevices=0\n"));
    EXPECT_TRUE(guardian.LoadLastNotificationDate());

    // Without DBDIR there is no file path, so both loading and saving fail.
    qunsetenv("DBDIR");
    EXPECT_FALSE(guardian.LoadLastNotificationDate());
    EXPECT_FALSE(guardian.SaveLastNotificationDate("SN1"));
}

TEST_F(CalibrationGuardianTest, DamagedDeviceCountDoesNotStall)
{
    // The huge count must not hold up loading, and Device1999999999 is still found by its number.
    ASSERT_TRUE(k4test::WriteFile(FilePath(),
        "[DeviceCount]\nNumberOfDevices=2000000000\n[SensorId]\nDevice1999999999=SN1\nDevice01=SN2\n"
        "[NotificationDate]\nSN1=2025-12-20\nSN2=2025-12-20\n"));
    FixedClockGuardian guardian;
    guardian.SetDay(QDate(2025, 12, 20));
    EXPECT_TRUE(guardian.LoadLastNotificationDate());
    EXPECT_FALSE(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-01-15"));
    // "Device01" is not read as index 1, so SN2 has no date and is warned.
    EXPECT_TRUE(guardian.IsWarningMessageNeeded("screen", "SN2", "2024-01-15")); // "Device01" is no index
}

TEST_F(CalibrationGuardianTest, ClearAllDataStartsFromFileAndDates)
{
    FixedClockGuardian guardian;
    guardian.SetDay(QDate(2025, 12, 20), QTime(12, 0));
    EXPECT_TRUE(AskAsScreen(guardian, "screen", "SN1", "2024-01-15"));
    // Clock set to the next morning: the next warning was due at noon.
    guardian.SetDay(QDate(2025, 12, 21), QTime(8, 0));
    // The in-memory wait from noon yesterday still runs at 8:00.
    EXPECT_FALSE(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-01-15"));
    guardian.ClearAllData();
    // Once cleared, only the file's date (yesterday) counts, so the warning is due again.
    EXPECT_TRUE(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-01-15"));
}

TEST_F(CalibrationGuardianTest, NoWarningWithoutNamesOrUsableDate)
{
    FixedClockGuardian guardian;
    guardian.SetDay(QDate(2025, 12, 20));
    // An empty screen, serial or calibration text, or a date not in ISO form, gives no warning.
    EXPECT_FALSE(guardian.IsWarningMessageNeeded("", "SN1", "2024-01-15"));
    EXPECT_FALSE(guardian.IsWarningMessageNeeded("screen", "", "2024-01-15"));
    EXPECT_FALSE(guardian.IsWarningMessageNeeded("screen", "SN1", ""));
    EXPECT_FALSE(guardian.IsWarningMessageNeeded("screen", "SN2", "15.01.2024"));
    EXPECT_TRUE(
        guardian.GetWarningMessageText("screen", "SN1", CJXCalibrationGuardianBase::SENSOR).isEmpty());
    // None of these cases creates the file.
    EXPECT_FALSE(QFile::exists(FilePath()));
}

TEST_F(CalibrationGuardianTest, LeapDayCalibrationExpiresOnTwentyEighth)
{
    FixedClockGuardian guardian;
    guardian.SetDay(QDate(2026, 2, 28));
    ASSERT_TRUE(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-02-29"));
    // On the expiry day 0 days are left, which is under 30, so the wait is one day.
    EXPECT_EQ(guardian.GetSecondsToNextWarning("SN1"), 86400);
    // 90 days before 2026-02-28 falls in the 15-day band; one day earlier (91) gives -1.
    guardian.SetDay(QDate(2025, 11, 30)); // 90 days before 2026-02-28
    EXPECT_EQ(guardian.GetSecondsToNextWarning("SN1"), 1296000);
    guardian.SetDay(QDate(2025, 11, 29));
    EXPECT_EQ(guardian.GetSecondsToNextWarning("SN1"), -1);
}

TEST_F(CalibrationGuardianTest, TextNamesSerialAndExpiry)
{
    // The sensor text puts the date first, so only the argument numbers decide where each value
    // goes.
    UseTexts("due %2 for %1\n", "laser %1\n");
    ASSERT_TRUE(k4test::WriteFile(m_dataDir + "/settings.ini", "[General]\nSYS_LONGDATEFORMAT=dd-MM-yyyy\n"));
    FixedClockGuardian guardian;
    guardian.SetDay(QDate(2025, 12, 20));
    // A serial containing "%2" must not be filled a second time with the date.
    ASSERT_TRUE(guardian.IsWarningMessageNeeded("screen", "SN%2", "2024-01-15"));
    // The expiry date (two years on) is shown in the user's long date format,
    // its hyphens unbreakable.
    EXPECT_EQ(guardian.GetWarningMessageText("screen", "SN%2", CJXCalibrationGuardianBase::SENSOR),
        QString("due 15\u201101\u20112026 for SN%2"));
    // Asked again before the next warning is due: nothing.
    EXPECT_TRUE(
        guardian.GetWarningMessageText("screen", "SN%2", CJXCalibrationGuardianBase::SENSOR).isEmpty());

    // A new day ends the one-day wait, so a LASER text follows.
    guardian.SetDay(QDate(2025, 12, 21));
    ASSERT_TRUE(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-01-15"));
    EXPECT_EQ(guardian.GetWarningMessageText("screen", "SN1", CJXCalibrationGuardianBase::LASER),
        QString("laser SN1"));
}

// In the box a word-wrapped date broke at its hyphen ("25-" above
// "December-2011"): the date is one unbreakable word in any long format.
TEST_F(CalibrationGuardianTest, TheDateIsKeptOnOneLineOfTheBox)
{
    UseTexts("Sensor %1 calibration due %2\n", "laser %1\n");
    for (const char* format : { "dd-MMMM-yyyy", "d MMMM yyyy" }) {
        ASSERT_TRUE(k4test::WriteFile(
            m_dataDir + "/settings.ini", QByteArray("[General]\nSYS_LONGDATEFORMAT=") + format + "\n"));
        // The profile caches settings.ini, so it is dropped to read each new format.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        // Removing the file lets each format begin without an earlier warning.
        QFile::remove(FilePath());
        FixedClockGuardian guardian;
        guardian.SetDay(QDate(2025, 12, 20));
        ASSERT_TRUE(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-01-15")) << format;
        const QString text = guardian.GetWarningMessageText("screen", "SN1", CJXCalibrationGuardianBase::SENSOR);
        // Everything after "due " is the expiry date.
        const QString date = text.mid(text.indexOf(QStringLiteral("due ")) + 4);
        EXPECT_TRUE(date.contains(QStringLiteral("January"))) << format << " " << text.toStdString();
        // Both formats must come out with no plain hyphen or space inside the date.
        EXPECT_FALSE(date.contains(QLatin1Char('-')) || date.contains(QLatin1Char(' ')))
            << format << " " << text.toStdString();
        // Laid out in a narrow box, the date stands on one line.
        QTextLayout layout(text, QFont(QStringLiteral("unicode"), 10));
        layout.setTextOption(QTextOption(Qt::AlignLeft));
        layout.beginLayout();
        int lines = 0;
        QString last;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // 120 pixels is narrow enough to force a wrap, as the check on more than one line
            // confirms.
            line.setLineWidth(120);
            last = text.mid(line.textStart(), line.textLength());
            ++lines;
        }
        layout.endLayout();
        EXPECT_GT(lines, 1) << format;
        // The last line ends with the whole date, so no break fell inside it.
        EXPECT_TRUE(last.trimmed().endsWith(date)) << format << " " << last.toStdString();
    }
}

TEST_F(CalibrationGuardianTest, PastTheExpiryTheTextSaysTheCalibrationWasDue)
{
    UseTexts("sensor %1 due %2\n", "laser %1 due %2\n");
    ASSERT_TRUE(k4test::WriteFile(m_dataDir + "/settings.ini", "[General]\nSYS_LONGDATEFORMAT=yyyy-MM-dd\n"));
    struct SCase {
        QDate day;
        CJXCalibrationGuardianBase::ELaserOrSensorType type;
        const char* text;
    };
    const SCase cases[] = {
        { QDate(2026, 1, 15), CJXCalibrationGuardianBase::SENSOR, "sensor SN1 due 2026\u201101\u201115" },
        { QDate(2026, 1, 16), CJXCalibrationGuardianBase::SENSOR, "sensor SN1 was due 2026\u201101\u201115" },
        { QDate(2026, 1, 15), CJXCalibrationGuardianBase::LASER, "laser SN1 due 2026\u201101\u201115" },
        { QDate(2026, 3, 1), CJXCalibrationGuardianBase::LASER, "laser SN1 was due 2026\u201101\u201115" },
    };
    for (const SCase& c : cases) {
        FixedClockGuardian guardian;
        guardian.SetDay(c.day);
        ASSERT_TRUE(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-01-15")) << qPrintable(c.text);
        EXPECT_EQ(guardian.GetWarningMessageText("screen", "SN1", c.type), QString::fromUtf8(c.text));
        // Without removal the next case's warner would find today's date in the file and stay
        // silent.
        QFile::remove(FilePath());
    }
    // A warner without a laser text stays silent after the expiry too.
    FixedClockGuardian silent;
    // Past the expiry the laser id is still -1, so no overdue laser text is given either.
    silent.laserTextId = -1;
    silent.SetDay(QDate(2026, 2, 1));
    ASSERT_TRUE(silent.IsWarningMessageNeeded("screen", "SN1", "2024-01-15"));
    EXPECT_TRUE(silent.GetWarningMessageText("screen", "SN1", CJXCalibrationGuardianBase::LASER).isEmpty());
}

TEST_F(CalibrationGuardianTest, NoLaserTextStillRecordsDate)
{
    FixedClockGuardian guardian;
    guardian.laserTextId = -1;
    guardian.SetDay(QDate(2025, 12, 20));
    ASSERT_TRUE(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-01-15"));
    EXPECT_TRUE(guardian.GetWarningMessageText("screen", "SN1", CJXCalibrationGuardianBase::LASER).isEmpty());
    // The date is saved even though the LASER text is empty.
    EXPECT_TRUE(File().contains("SN1=2025-12-20"));
}

TEST_F(CalibrationGuardianTest, UnwritableFileStillGivesText)
{
    // A folder that does not exist makes the file unwritable.
    qputenv("DBDIR", (m_dataDir + "/missing").toLocal8Bit());
    FixedClockGuardian guardian;
    guardian.SetDay(QDate(2025, 12, 20));
    ASSERT_TRUE(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-01-15"));
    EXPECT_FALSE(
        guardian.GetWarningMessageText("screen", "SN1", CJXCalibrationGuardianBase::SENSOR).isEmpty());
    EXPECT_FALSE(guardian.SaveLastNotificationDate("SN1"));
    // Without a file every question in the warning period answers yes.
    EXPECT_TRUE(guardian.IsWarningMessageNeeded("screen", "SN1", "2024-01-15"));
}

TEST_F(CalibrationGuardianTest, SingletonUsesBaseTexts)
{
    // Two calls give the same instance, which uses the base sensor text id; DestroyInstance leaves
    // CheckInstance false.
    CJXCalibrationGuardian* guardian = CJXCalibrationGuardian::GetInstance();
    ASSERT_NE(guardian, nullptr);
    EXPECT_EQ(CJXCalibrationGuardian::GetInstance(), guardian);
    EXPECT_EQ(guardian->GetSensorCalibrationTextId(), 3451);
    CJXCalibrationGuardian::DestroyInstance();
    EXPECT_FALSE(CJXCalibrationGuardian::CheckInstance());
}
