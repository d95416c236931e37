// The date-and-time stamp a program leaves when it ends: a tagged Julian day
// and time of day. It is read at start to set a clock that went back.

#include "frame/app/CJXApplication.h"
#include "hardware/CJXSystemClock.h"
#include "fuzz/support/FuzzSupport.h"

#include <QDateTime>

namespace {

const char kStampFile[] = "data/lastDateAndTimeStamp.bin";

class StampFuzzClock : public CJXSystemClock {
public:
    qint64 NowMs() override { return now; }
    bool SetTime(qint64, qint64) override { return true; }
    qint64 now = 0;
};

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    StampFuzzClock clock;
    CJXSystemClock::SetInstance(&clock);
    const QString path = k4fuzz::WriteFile(kStampFile, QByteArray());
    for (const QDateTime& at : { QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC),
             QDateTime(QDate(2007, 1, 1), QTime(23, 59, 59, 999), Qt::UTC) }) {
        clock.now = at.toMSecsSinceEpoch();
        CJXApplication::SaveDateTimeConfiguration();
        seeds.Add(at.toString("yyyyMMdd").toLatin1().constData(), k4fuzz::ReadFile(path));
    }
    CJXSystemClock::SetInstance(nullptr);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    k4fuzz::WriteFile(kStampFile, data, size);
    const QDateTime preset(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    QDateTime stamp = preset;
    // A file that is there always counts as a stamp.
    K4_FUZZ_CHECK(CJXApplication::LoadDateTimeConfiguration(stamp));
    K4_FUZZ_CHECK(stamp.isValid());
    // What the clock check makes of it: a time the clock can be set to.
    const QDateTime limit = stamp.addDays(-1).toLocalTime();
    K4_FUZZ_CHECK(limit.isValid());
    K4_FUZZ_CHECK(stamp == preset || (stamp.date().year() >= 1970 && stamp.date().year() <= 9999));
    return 0;
}
