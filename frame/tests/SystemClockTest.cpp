// The system clock under a sysroot: the time a program sets moves only its
// own "now", never this machine's clock.

#include "common/compat/CJXPlatform.h"
#include "frame/hardware/CJXSystemClock.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cstdlib>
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

} // namespace
