#include "frame/tests/AppFixture.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QDateTime ClockCheckUtc(int year, int month, int day, int hour)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), Qt::UTC);
}

class ClockCheckTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(app->Initialize());
        app->m_iDateTimeMessageDelayMs = 20;
        app->m_iRestartDateWarningDelayMs = 10;
        clock.settings.clear();
    }
    void SetClock(const QDateTime& at) { clock.now = at.toMSecsSinceEpoch(); }
    // The stamp file as the program writes it at that time.
    QByteArray StampAt(const QDateTime& at)
    {
        const qint64 saved = clock.now;
        SetClock(at);
        CJXApplication::SaveDateTimeConfiguration();
        clock.now = saved;
        return k4test::ReadFile(StampPath());
    }
    // How many descriptors of this process are open on the file.
    static int OpenDescriptorsOf(const QString& path)
    {
        int count = 0;
        const QString target = QFileInfo(path).canonicalFilePath();
        for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files))
            if (fd.symLinkTarget() == target)
                ++count;
        return count;
    }
    static QString StampPath() { return k4test::SysPath("/data/lastDateAndTimeStamp.bin"); }
    static QString MarkerPath() { return k4test::SysPath("/data/UPGRADEOK.LOG"); }
    // Seconds the clock was set to, in order.
    QList<qint64> SetSeconds()
    {
        QList<qint64> seconds;
        for (const auto& setting : clock.settings)
            seconds.append(setting.first);
        return seconds;
    }
    // Lets the delayed messages come; true when the calls are then as expected.
    bool CallsBecome(const QStringList& expected)
    {
        if (expected.isEmpty())
            return !WaitFor([&] { return !app->calls.isEmpty(); }, 200);
        return WaitFor([&] { return app->calls == expected; })
            && !WaitFor([&] { return app->calls != expected; }, 100);
    }
};

} // namespace

TEST_F(ClockCheckTest, StampAndItsReader)
{
    StampAt(ClockCheckUtc(2026, 3, 10, 12));
    QDateTime stamp;
    ASSERT_TRUE(CJXApplication::LoadDateTimeConfiguration(stamp));
    EXPECT_EQ(stamp, ClockCheckUtc(2026, 3, 10, 12));
    ASSERT_TRUE(QFile::remove(StampPath()));
    EXPECT_FALSE(CJXApplication::LoadDateTimeConfiguration(stamp));
}

TEST_F(ClockCheckTest, AClockThatWentBackIsSetToADayBeforeTheStamp)
{
    StampAt(ClockCheckUtc(2026, 3, 10, 12));
    SetClock(ClockCheckUtc(2026, 3, 8, 9));
    app->CheckDateTimeSettings();
    EXPECT_EQ(SetSeconds(), QList<qint64> { ClockCheckUtc(2026, 3, 9, 12).toSecsSinceEpoch() });
    // The warning comes later.
    EXPECT_TRUE(app->calls.isEmpty());
    EXPECT_TRUE(CallsBecome({ "DisplayDateTimeWarning" }));
}

TEST_F(ClockCheckTest, LessThanADayBehindIsLeftAlone)
{
    StampAt(ClockCheckUtc(2026, 3, 10, 12));
    SetClock(ClockCheckUtc(2026, 3, 9, 18));
    app->CheckDateTimeSettings();
    EXPECT_TRUE(SetSeconds().isEmpty());
    EXPECT_TRUE(CallsBecome({}));
}

TEST_F(ClockCheckTest, WithoutStampAClockBefore2007MovesToItsFirstDay)
{
    // The check keeps the time of day in the instrument's zone, not in this
    // machine's: here 5:30 hours east of UTC, from a zone file of the
    // sysroot's own, at an hour when UTC is still on the day before.
    const int zoneOffset = 19800;
    QByteArray zone;
    QDataStream out(&zone, QIODevice::WriteOnly); // big-endian, as a zone file
    out.writeRawData("TZif\0", 5); // version 1
    out.writeRawData(QByteArray(15, '\0').constData(), 15);
    for (const qint32 count : { 0, 0, 0, 0, 1, 6 }) // one local time type, with a name of 6 bytes
        out << count;
    out << qint32(zoneOffset) << quint8(0) << quint8(0);
    out.writeRawData("+0530", 6);
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/kantro/zoneinfo/GMT+05:30"), zone));
    CJXHardware::GetHardwareUnit()->SetTimeZone(11);

    const QDateTime local(QDate(2005, 6, 1), QTime(2, 30), Qt::OffsetFromUTC, zoneOffset);
    clock.now = local.toMSecsSinceEpoch();
    app->CheckDateTimeSettings();
    const QDateTime expected(QDate(2007, 1, 1), QTime(2, 30), Qt::OffsetFromUTC, zoneOffset);
    EXPECT_EQ(SetSeconds(), QList<qint64> { expected.toSecsSinceEpoch() });
    EXPECT_TRUE(CallsBecome({ "DisplayDateTimeWarning" }));
}

TEST_F(ClockCheckTest, UpgradeMarkerTakesTheRestartPath)
{
    // With a correction: the restart message and then its own date warning.
    StampAt(ClockCheckUtc(2026, 3, 10, 12));
    SetClock(ClockCheckUtc(2026, 3, 8, 9));
    ASSERT_TRUE(k4test::WriteFile(MarkerPath(), "ok"));
    app->CheckDateTimeSettings();
    EXPECT_FALSE(QFile::exists(MarkerPath()));
    EXPECT_TRUE(CallsBecome({ "RestartAfterFlashing", "DisplayDateTimeWarning" }));

    // The marker alone: the key device closes, then the restart message only.
    app->calls.clear();
    SetClock(ClockCheckUtc(2026, 3, 10, 9));
    ASSERT_TRUE(k4test::WriteFile(MarkerPath(), "ok"));
    // The test's own writer stays open.
    EXPECT_EQ(OpenDescriptorsOf(k4test::SysPath("/dev/JXHardKeys")), 2);
    app->CheckDateTimeSettings();
    EXPECT_EQ(OpenDescriptorsOf(k4test::SysPath("/dev/JXHardKeys")), 1);
    EXPECT_FALSE(QFile::exists(MarkerPath()));
    EXPECT_TRUE(CallsBecome({ "RestartAfterFlashing" }));
}

TEST_F(ClockCheckTest, ABadStampCountsAsPresentAndCorrectsNothing)
{
    const QByteArray good = StampAt(ClockCheckUtc(2026, 3, 10, 12));
    ASSERT_EQ(good.size(), 31);
    QByteArray otherTag = good;
    otherTag[5] = 'X';
    QByteArray badLength = good;
    badLength[3] = 0x7F;
    QByteArray badDay = good;
    badDay[22] = char(0xFF);
    const QByteArray cases[] = { otherTag, good.left(25), QByteArray(), badLength, badDay };
    for (const QByteArray& bytes : cases) {
        ASSERT_TRUE(k4test::WriteFile(StampPath(), bytes));
        QDateTime stamp = ClockCheckUtc(2020, 1, 1, 0);
        EXPECT_TRUE(CJXApplication::LoadDateTimeConfiguration(stamp)) << bytes.toHex().constData();
        EXPECT_EQ(stamp, ClockCheckUtc(2020, 1, 1, 0)) << bytes.toHex().constData();
        SetClock(ClockCheckUtc(2026, 3, 8, 9));
        app->CheckDateTimeSettings();
        EXPECT_TRUE(SetSeconds().isEmpty()) << bytes.toHex().constData();
    }
    EXPECT_TRUE(CallsBecome({}));
}

TEST_F(ClockCheckTest, PrepareToExitSavesAndStopsEverything)
{
    ASSERT_NE(CMDSensorModel::GetInstance(), nullptr);
    ASSERT_TRUE(CPCCommunicationManager::CheckInstance());
    CJXHardware* hardware = CJXHardware::GetInstance();
    hardware->Enable(true);
    app->calls.clear();
    app->PrepareToExit();
    EXPECT_EQ(k4test::ReadFile(StampPath()).size(), 31);
    EXPECT_FALSE(hardware->IsEnabled());
    EXPECT_EQ(hardware->GetJXEventTarget(), nullptr);
    EXPECT_EQ(app->calls, QStringList { "SaveAllFiles" });
    EXPECT_EQ(CMDSensorModel::s_pInstancePrivate, nullptr);
    EXPECT_FALSE(CPCCommunicationManager::CheckInstance());
}

TEST_F(ClockCheckTest, StartUpKeepsTheStoredZoneAndNeverStoresOneItCouldNotRead)
{
    const QString zoneFolder = ":" + k4test::SysPath("/kantro/zoneinfo/");
    const struct {
        const char* stored; // nullptr: no zone stored
        const char* kept;
        const char* zoneFile;
        int read;
    } cases[] = {
        // Outside the regional table, as the PC link or an older setting left it.
        { "GMT-1:30", "GMT-1:30", "GMT+01:30", 3 },
        { "GMT+0:30", "GMT+0:30", "GMT-00:30", -1 },
        // A table zone, in the form a PC's configuration writes.
        { "GMT-05:00", "GMT-5:00", "GMT+05", 10 },
        // No zone: the text stays for the user to see and set again, the
        // clock runs on UTC.
        { "xyz", "xyz", "GMT00", -1 },
        { "GMT+99:00", "GMT+99:00", "GMT00", -1 },
        { nullptr, nullptr, "GMT00", -1 },
    };
    for (const auto& c : cases) {
        const QString context = c.stored ? c.stored : "missing";
        // A fresh profile from settings files without the zone.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        for (const QString& ini : QDir(m_dataDir).entryList({ "*.ini" }, QDir::Files))
            QFile::remove(m_dataDir + "/" + ini);
        CSAApplicationProfile* profile = Profile();
        if (c.stored)
            profile->SetParam("SYS_TIME_ZONE", c.stored);
        qputenv("TZ", "UTC0");
        app->CheckDateTimeSettings();
        QString stored;
        EXPECT_EQ(profile->GetParam("SYS_TIME_ZONE", stored), c.kept != nullptr) << qPrintable(context);
        if (c.kept) {
            EXPECT_EQ(stored, QString(c.kept)) << qPrintable(context);
        }
        EXPECT_EQ(QString::fromLocal8Bit(qgetenv("TZ")), zoneFolder + c.zoneFile) << qPrintable(context);
        // Read back as it was stored, by the start-up after next as well.
        EXPECT_EQ(CJXHardware::GetHardwareUnit()->GetTimeZone(), c.read) << qPrintable(context);
        app->CheckDateTimeSettings();
        stored.clear();
        profile->GetParam("SYS_TIME_ZONE", stored);
        EXPECT_EQ(stored, QString(c.kept ? c.kept : "")) << qPrintable(context);
    }
}
