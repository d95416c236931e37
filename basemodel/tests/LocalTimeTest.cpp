/*
 * Checks CBLocalTime against Qt's own local-time conversion under several TZ settings. The fixture
 * saves TZ before each test and afterwards restores it or unsets it, calling tzset so that the C
 * library takes up the change. One test compares FromUtc and ToUtc with QDateTime for many moments
 * in each zone. The other checks that Now follows a change of TZ at once.
 */
#include "basemodel/CBLocalTime.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>

#include <cstdlib>
#include <ctime>

namespace {

// Sets TZ for the test and restores it afterwards.
class LocalTimeTest : public testing::Test {
protected:
    void SetUp() override { m_Previous = qgetenv("TZ"); }
    void TearDown() override
    {
        // isNull tells an unset TZ apart from one that was set to an empty value; an unset TZ is
        // restored by removing the variable.
        if (m_Previous.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_Previous);
        tzset();
    }
    static void UseZone(const char* zone)
    {
        qputenv("TZ", zone);
        // tzset makes the C library read TZ again; without it, local-time calls would keep using
        // the old zone.
        tzset();
    }

    QByteArray m_Previous;
};

} // namespace

TEST_F(LocalTimeTest, ConversionsGiveWhatThePlatformGives)
{
    // Summer time north and south, a half-hour zone, UTC; every 20 minutes of
    // a year with the changes, the milliseconds around each change, and years
    // the C library does not cover.
    const char* const zones[]
        = { "CET-1CEST,M3.5.0,M10.5.0/3", "NZST-12NZDT,M9.5.0,M4.1.0/3", "IST-5:30", "UTC0" };
    QList<qint64> moments;
    const qint64 start = QDateTime(QDate(2021, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    // Steps of 20 minutes plus 7 ms move the samples off whole minutes, so the millisecond part is
    // exercised across all 366 days.
    for (qint64 ms = start; ms < start + 366LL * 86400000; ms += 20 * 60000 + 7)
        moments << ms;
    // The first two instants are the CET changes and the last two the NZ ones; each is probed one
    // hour and one millisecond on either side.
    for (const qint64 change : { QDateTime(QDate(2021, 3, 28), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch(),
             QDateTime(QDate(2021, 10, 31), QTime(1, 0), Qt::UTC).toMSecsSinceEpoch(),
             QDateTime(QDate(2021, 4, 3), QTime(14, 0), Qt::UTC).toMSecsSinceEpoch(),
             QDateTime(QDate(2021, 9, 25), QTime(14, 0), Qt::UTC).toMSecsSinceEpoch() })
        for (const qint64 delta : { -3600001LL, -3600000LL, -1LL, 0LL, 1LL, 3599999LL, 3600000LL })
            moments << change + delta;
    for (const QDateTime& far : { QDateTime(QDate(1969, 12, 31), QTime(23, 0), Qt::UTC),
             QDateTime(QDate(1970, 1, 2), QTime(12, 0), Qt::UTC), QDateTime(QDate(2037, 12, 30), QTime(0, 0), Qt::UTC),
             QDateTime(QDate(2100, 7, 1), QTime(12, 0), Qt::UTC), QDateTime(QDate(1900, 7, 1), QTime(12, 0), Qt::UTC) })
        moments << far.toMSecsSinceEpoch();

    for (const char* zone : zones) {
        UseZone(zone);
        // CBLocalTime reads the zone again after each TZ change, before any conversion in that
        // zone.
        CBLocalTime::ReadTimeZone();
        int wrong = 0;
        for (const qint64 ms : moments) {
            const QDateTime platform = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
            const QDateTime local = CBLocalTime::FromUtc(ms);
            const QDateTime utc = CBLocalTime::ToUtc(platform);
            // A moment passes only if FromUtc gives local time with Qt's date, time and instant,
            // and ToUtc of Qt's local value gives Qt's UTC value, time included.
            const bool same = local.timeSpec() == Qt::LocalTime && local.date() == platform.date()
                && local.time() == platform.time() && local.toMSecsSinceEpoch() == ms
                && utc.timeSpec() == Qt::UTC && utc == platform.toUTC() && utc.time() == platform.toUTC().time();
            // Only the first three mismatches per zone are printed, to keep the output short; the
            // count below still catches every one.
            if (!same && ++wrong <= 3)
                ADD_FAILURE() << zone << " " << ms << " " << qPrintable(platform.toString(Qt::ISODateWithMs)) << " "
                              << qPrintable(local.toString(Qt::ISODateWithMs)) << " "
                              << qPrintable(utc.toString(Qt::ISODateWithMs));
        }
        EXPECT_EQ(wrong, 0) << zone;
    }
    // An invalid input stays invalid; a fixed-offset time comes back as the same instant, 12:00 at
    // +7200 s being 10:00 UTC.
    EXPECT_FALSE(CBLocalTime::ToUtc(QDateTime()).isValid());
    const QDateTime offset(QDate(2021, 6, 1), QTime(12, 0), Qt::OffsetFromUTC, 7200);
    EXPECT_EQ(CBLocalTime::ToUtc(offset), offset);
    EXPECT_EQ(CBLocalTime::ToUtc(offset).time(), QTime(10, 0));
}

TEST_F(LocalTimeTest, NowIsTheCurrentLocalTimeOfTheZoneInForce)
{
    // In a POSIX TZ string, XYZ-2 lies two hours east of UTC, hence the offset of +7200; XYZ+5
    // below lies five hours west, hence -18000.
    UseZone("XYZ-2");
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = CBLocalTime::Now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(now.timeSpec(), Qt::LocalTime);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    EXPECT_EQ(now.offsetFromUtc(), 7200);
    const qint64 nowMs = now.toMSecsSinceEpoch();

    // The instrument changes its zone through TZ: the next stamp follows,
    // even within the same millisecond.
    UseZone("XYZ+5");
    const QDateTime changed = CBLocalTime::Now();
    EXPECT_EQ(changed.offsetFromUtc(), -5 * 3600);
    // The second stamp may fall in the same millisecond but must not come before the first.
    EXPECT_LE(nowMs, changed.toMSecsSinceEpoch());
    EXPECT_LE(changed, QDateTime::currentDateTime());
}
