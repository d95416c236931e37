// The system clock under a sysroot: the time a program sets moves only its
// own "now", never this machine's clock.

#include "platform/CJXPlatform.h"
#include "hardware/CJXSystemClock.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>

#include <cstdlib>
#include <ctime>
#include <limits>

namespace {

const qint64 kClockDay = 24LL * 3600 * 1000;

// Within this of each other the two clocks read the same time.
const qint64 kClockSlackMs = 5000;

TEST(SystemClockTest, UnderASysrootTheTimeSetMovesOnlyThisClocksNow)
{
    ASSERT_FALSE(CJXPlatform::Sysroot().isEmpty());
    CJXSystemClock clock;
    const qint64 machineBefore = QDateTime::currentMSecsSinceEpoch();
    EXPECT_LE(std::llabs(clock.NowMs() - machineBefore), kClockSlackMs);
    const qint64 monotonicBefore = clock.MonotonicMs();

    struct Case {
        qint64 shiftMs;
        qint64 microseconds;
    };
    // Forward by days, back by years, and back to the machine's time (last,
    // so that a clock that did set the machine's time puts it back).
    const Case cases[] = { { 3 * kClockDay, 250000 }, { -6 * 365 * kClockDay, 0 }, { 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shiftMs);
        const qint64 target = machineBefore + (clock.MonotonicMs() - monotonicBefore) + c.shiftMs;
        ASSERT_TRUE(clock.SetTime(target / 1000, c.microseconds));
        const qint64 expected = (target / 1000) * 1000 + c.microseconds / 1000;
        EXPECT_LE(std::llabs(clock.NowMs() - expected), kClockSlackMs);
        // The machine's clock and the interval clock did not move.
        EXPECT_LE(std::llabs(QDateTime::currentMSecsSinceEpoch() - machineBefore), kClockSlackMs + 60000);
        EXPECT_LE(std::llabs(clock.MonotonicMs() - monotonicBefore), kClockSlackMs + 60000);
    }
}

TEST(SystemClockTest, TheOffsetBelongsToItsClock)
{
    CJXSystemClock moved;
    CJXSystemClock other;
    ASSERT_TRUE(moved.SetTime(QDateTime::currentMSecsSinceEpoch() / 1000 + 7 * 24 * 3600, 0));
    EXPECT_GE(moved.NowMs() - other.NowMs(), 7 * kClockDay - kClockSlackMs);
    EXPECT_LE(std::llabs(other.NowMs() - QDateTime::currentMSecsSinceEpoch()), kClockSlackMs);
}

TEST(SystemClockTest, SecondsAClockWouldWrapAreRefused)
{
    CJXSystemClock clock;
    const qint64 before = clock.NowMs();
    // Past 2038 a 32-bit time wraps, and the real-time clock keeps 32 bits.
    for (const qint64 seconds :
        { qint64(1) << 31, qint64(1) << 32, qint64(-1), std::numeric_limits<qint64>::max() / 1000 })
        EXPECT_FALSE(clock.SetTime(seconds, 0)) << seconds;
    EXPECT_FALSE(clock.SetTime(1500000000, 1000000));
    EXPECT_LE(std::llabs(clock.NowMs() - before), kClockSlackMs);
    EXPECT_TRUE(clock.SetTime((qint64(1) << 31) - 1, 0));
    EXPECT_TRUE(CJXSystemClock::IsSettableDate(QDate(2037, 12, 31)));
    EXPECT_FALSE(CJXSystemClock::IsSettableDate(QDate(2038, 1, 1)));
    EXPECT_FALSE(CJXSystemClock::IsSettableDate(QDate(1999, 12, 31)));
}

// The zone the test found, put back however it ends.
class ClockZoneRestore {
public:
    ClockZoneRestore()
        : m_hadZone(qEnvironmentVariableIsSet("TZ"))
        , m_zone(qgetenv("TZ"))
    {
    }
    ~ClockZoneRestore() { CJXSystemClock::ApplyTimeZone(m_hadZone ? m_zone : QByteArray()); }

private:
    bool m_hadZone;
    QByteArray m_zone;
};

// Every other thread converts with the zone the clock keeps: its local times
// and instants are the C library's, for a zone of one offset (those the
// instrument sets) and for one with summer time, and a zone applied later
// replaces the earlier one.
TEST(SystemClockTest, OtherThreadsConvertAsTheCLibraryDoesInTheZoneLastApplied)
{
    ClockZoneRestore restore;
    const qint64 instants[] = {
        0,
        1426231790, // 2015-03-13 07:29:50 UTC
        1435708800, // 2015-07-01, summer time in central Europe
        1445734200, // 2015-10-25 00:50 UTC, the hour before the change back
        1445737800, // 2015-10-25 01:50 UTC, the hour after it
        2145916799, // 2037-12-31 23:59:59 UTC
    };
    // Summer time as the zone files of this machine give it, where they are.
    const QByteArray summerZones[] = { "Europe/Berlin", ":/usr/share/zoneinfo/Europe/Berlin" };
    for (const QByteArray& zone : { QByteArray("XYZ-2"), QByteArray("GMT+05:30"), summerZones[0], summerZones[1],
             QByteArray("UTC0") }) {
        SCOPED_TRACE(zone.constData());
        if (zone.contains("Berlin") && !QFile::exists("/usr/share/zoneinfo/Europe/Berlin"))
            continue;
        ASSERT_TRUE(CJXSystemClock::ApplyTimeZone(zone));
        EXPECT_EQ(CJXSystemClock::AppliedTimeZone(), zone);
        EXPECT_EQ(qgetenv("TZ"), zone);
        for (const qint64 seconds : instants) {
            SCOPED_TRACE(seconds);
            const time_t at = time_t(seconds);
            tm local {};
            ASSERT_NE(localtime_r(&at, &local), nullptr);
            const QDateTime converted = CJXSystemClock::ToLocalTime(seconds * 1000 + 250);
            EXPECT_EQ(converted.date(), QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
            EXPECT_EQ(converted.time(), QTime(local.tm_hour, local.tm_min, local.tm_sec, 250));
            EXPECT_EQ(converted.offsetFromUtc(), int(local.tm_gmtoff));
            EXPECT_EQ(converted.toMSecsSinceEpoch(), seconds * 1000 + 250);
            // And back, the fields as they were, where they name one instant
            // (the hour a change of summer time repeats names two).
            const time_t hourBefore = at - 3600;
            const time_t hourAfter = at + 3600;
            tm before {};
            tm after {};
            ASSERT_NE(localtime_r(&hourBefore, &before), nullptr);
            ASSERT_NE(localtime_r(&hourAfter, &after), nullptr);
            if (before.tm_gmtoff != local.tm_gmtoff || after.tm_gmtoff != local.tm_gmtoff)
                continue;
            tm fields = local;
            fields.tm_isdst = -1;
            EXPECT_EQ(CJXSystemClock::FromLocalTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour, local.tm_min, local.tm_sec),
                qint64(mktime(&fields)));
        }
        // Fields out of range carry over as mktime carries them: month 13,
        // day 0, hour 24, minute 60, second 62.
        const int carried[][6] = {
            { 2015, 13, 1, 0, 0, 0 },
            { 2015, 3, 0, 12, 0, 0 },
            { 2015, 0, 31, 24, 60, 62 },
            { 1980, 1, 1, 31, 63, 62 },
        };
        for (const auto& c : carried) {
            tm fields {};
            fields.tm_year = c[0] - 1900;
            fields.tm_mon = c[1] - 1;
            fields.tm_mday = c[2];
            fields.tm_hour = c[3];
            fields.tm_min = c[4];
            fields.tm_sec = c[5];
            fields.tm_isdst = -1;
            EXPECT_EQ(CJXSystemClock::FromLocalTime(c[0], c[1], c[2], c[3], c[4], c[5]), qint64(mktime(&fields)))
                << c[0] << "-" << c[1] << "-" << c[2] << " " << c[3] << ":" << c[4] << ":" << c[5];
        }
    }
    // A fake clock's "now", as local time.
    class FixedClock : public CJXSystemClock {
    public:
        qint64 NowMs() override { return 1426231790000LL; }
    } fixed;
    ASSERT_TRUE(CJXSystemClock::ApplyTimeZone("XYZ-2"));
    EXPECT_EQ(fixed.LocalNow(), QDateTime(QDate(2015, 3, 13), QTime(9, 29, 50), Qt::OffsetFromUTC, 7200));
    EXPECT_EQ(fixed.LocalNow().time(), QTime(9, 29, 50));
}

} // namespace
