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
