#include "common/CJXEvent.h"
#include "hardware/CJXSystemClock.h"
#include "frame/tests/AppFixture.h"
#include "frame/tests/HardwareFixture.h"
#include "pclink/CPCCommunicationManager.h"
#include "pclink/CPCDateTimeServer.h"
#include "pclink/CPCLinkTiming.h"
#include "pclink/tests/PcLinkDateClock.h"
#include "pclink/tests/PcLinkFixture.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>

// The date and time as the PC reads it: 16-bit fields, little-endian.
static QByteArray PcLinkDateFields(std::initializer_list<int> fields)
{
    QByteArray bytes;
    for (const int field : fields) {
        bytes.append(char(field & 0xFF));
        bytes.append(char((field >> 8) & 0xFF));
    }
    return bytes;
}

TEST(PcLinkDateTimeServerTest, WithoutHardwareServicesTheClockIsReadButNeverSet)
{
    HardwareFakeClock clock;
    CJXSystemClock::SetInstance(&clock);
    const QDateTime when(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::LocalTime);
    clock.now = when.toMSecsSinceEpoch();
    CPCDateTimeServer server;
    CPCByteBuffer answer;
    EXPECT_EQ(server.HandleDateTimeTelegram(0x0991, nullptr, &answer), 1);
    EXPECT_EQ(QByteArray(answer.GetBuffer(), int(answer.GetLength())),
        PcLinkDateFields({ 13, 3, 2015, 7, 29, 50 }));

    CPCByteBuffer request;
    const QByteArray data = k4test::PcClient::DateTimeData(when, 3);
    request.Append(data.constData(), static_cast<unsigned long>(data.size()));
    CPCDateTimeServer::SetTimeZoneToBeSet(CPCDateTimeServer::NO_TIME_ZONE);
    CPCByteBuffer none;
    EXPECT_EQ(server.HandleDateTimeTelegram(0x0992, &request, &none), 2);
    EXPECT_EQ(CPCDateTimeServer::GetTimeZoneToBeSet(), CPCDateTimeServer::NO_TIME_ZONE);
    for (const long other : { 0x0990L, 0x0993L, 0x099FL })
        EXPECT_EQ(server.HandleDateTimeTelegram(other, &request, &none), 2) << other;
    EXPECT_EQ(none.GetLength(), 0u);
    CJXSystemClock::SetInstance(nullptr);
}

class PcLinkDateTimeTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        CJXSystemClock::SetInstance(&dateClock);
        CPCLinkTiming::s_iStartDelayMs = 0;
        CPCLinkTiming::s_iOpenRetryMs = 20;
        CPCLinkTiming::s_iDriverSleepMs = 0;
        CPCLinkTiming::s_iSecondMs = 50;
        ASSERT_TRUE(k4test::PcClient::SetConnectionState(1));
        ASSERT_TRUE(pc.Open());
        ASSERT_TRUE(app->Initialize());
        unit = CJXHardware::GetHardwareUnit();
        ASSERT_NE(unit, nullptr);
    }
    void TearDown() override
    {
        pc.Close();
        AppFixture::TearDown();
        CPCLinkTiming::Restore();
    }

    // The request until the link, which may still be opening its port,
    // answers it.
    bool Ask(uint16_t code, const QByteArray& data, k4test::PcClient::Answer& answer, int requestMs = 200)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5000)
            if (pc.Request(code, data, answer, requestMs))
                return true;
        return false;
    }

    // Asks as a PC does, from a thread of its own, while this (the program's)
    // thread runs its events: a set answer waits for the program to apply it.
    bool AskFromPc(uint16_t code, const QByteArray& data, k4test::PcClient::Answer& answer,
        const std::function<void()>& answered = nullptr)
    {
        std::future<bool> asked = std::async(std::launch::async, [&] {
            // A set answer may wait for the program (up to 5 s): a PC that
            // asked again meanwhile would send a second request.
            const bool ok = Ask(code, data, answer, 8000);
            if (answered)
                answered();
            return ok;
        });
        WaitFor([&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        return asked.get();
    }

    PcLinkDateClock dateClock;
    k4test::PcClient pc;
    CJXHardwareUnit* unit = nullptr;
};

// Holds the program's date-and-time event back until the PC has its answer
// (or limitMs have passed): an answer that comes before the clock is set
// then shows.
class PcLinkHeldDateEvent : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Type(CJXEvent::EVENT_TYPE)
            && static_cast<CJXEvent*>(event)->GetMessageId() == CPCDateTimeServer::DATE_TIME_EVENT) {
            std::unique_lock<std::mutex> lock(mutex);
            condition.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return answered; });
        }
        return QObject::eventFilter(object, event);
    }
    int limitMs = 1000;
    void Hold()
    {
        std::lock_guard<std::mutex> lock(mutex);
        answered = false;
    }
    void Answered()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            answered = true;
        }
        condition.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool answered = false;
};

TEST_F(PcLinkDateTimeTest, ThePcReadsTheClockAndTheTimeZone)
{
    unit->SetTimeZone(4);
    dateClock.now = QDateTime(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::LocalTime).toMSecsSinceEpoch();
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(Ask(0x0991, QByteArray(), answer)) << qPrintable(pc.Error());
    EXPECT_EQ(answer.code, 1u);
    EXPECT_EQ(answer.data, PcLinkDateFields({ 13, 3, 2015, 7, 29, 50, 4 }));
}

// The link's threads read local times in the zone the program thread
// applied last, also while it changes the zone under them.
TEST_F(PcLinkDateTimeTest, ThePcReadsTheClockInTheZoneAppliedWhileTheProgramChangesIt)
{
    struct ZoneRestore {
        bool had = qEnvironmentVariableIsSet("TZ");
        QByteArray zone = qgetenv("TZ");
        ~ZoneRestore() { CJXSystemClock::ApplyTimeZone(had ? zone : QByteArray()); }
    } restore;
    dateClock.now = QDateTime(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::UTC).toMSecsSinceEpoch();
    const QByteArray utc = PcLinkDateFields({ 13, 3, 2015, 7, 29, 50 });
    const QByteArray east = PcLinkDateFields({ 13, 3, 2015, 9, 29, 50 });
    ASSERT_TRUE(CJXSystemClock::ApplyTimeZone("UTC0"));
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(Ask(0x0991, QByteArray(), answer)) << qPrintable(pc.Error());
    EXPECT_EQ(answer.data.left(utc.size()), utc);

    const int asks = 30;
    std::atomic<bool> done { false };
    QList<QByteArray> seen;
    std::future<int> asked = std::async(std::launch::async, [&] {
        int answered = 0;
        for (int i = 0; i < asks; ++i) {
            k4test::PcClient::Answer each;
            if (!Ask(0x0991, QByteArray(), each))
                break;
            seen.append(each.data.left(utc.size()));
            ++answered;
        }
        done = true;
        return answered;
    });
    // As the regional settings do on the program's thread.
    for (int change = 0; !done; ++change) {
        ASSERT_TRUE(CJXSystemClock::ApplyTimeZone(change % 2 == 0 ? "XYZ-2" : "UTC0"));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(asked.get(), asks);
    for (const QByteArray& fields : seen)
        EXPECT_TRUE(fields == utc || fields == east) << fields.toHex().constData();

    ASSERT_TRUE(CJXSystemClock::ApplyTimeZone("XYZ-2"));
    // A request sent again while the link was slow (a loaded machine, a
    // sanitizer) leaves its late answer in the line ahead of the next one:
    // the answers after the change come once those are read.
    QByteArray last;
    for (int read = 0; read <= asks && last != east; ++read) {
        ASSERT_TRUE(Ask(0x0991, QByteArray(), answer)) << qPrintable(pc.Error());
        last = answer.data.left(east.size());
        EXPECT_TRUE(last == utc || last == east) << last.toHex().constData();
    }
    EXPECT_EQ(last, east);
}

TEST_F(PcLinkDateTimeTest, ThePcSetsTheClockThroughTheApplication)
{
    unit->SetTimeZone(0);
    const QDateTime when(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::LocalTime);
    k4test::PcClient::Answer answer;
    // The answer comes once the clock and the zone are set: what the PC
    // reads next is the new time.
    PcLinkHeldDateEvent held;
    app->installEventFilter(&held);
    QList<qint64> setWhenAnswered;
    const auto pcAnswered = [&] {
        {
            std::lock_guard<std::mutex> lock(dateClock.mutex);
            setWhenAnswered.clear();
            for (const auto& setting : dateClock.settings)
                setWhenAnswered.append(setting.first);
        }
        held.Answered();
    };
    ASSERT_TRUE(AskFromPc(
        0x0992, k4test::PcClient::DateTimeData(when, CPCDateTimeServer::NO_TIME_ZONE), answer, pcAnswered));
    EXPECT_EQ(answer.code, 1u);
    EXPECT_EQ(setWhenAnswered, QList<qint64> { when.toSecsSinceEpoch() });
    EXPECT_EQ(unit->GetTimeZone(), 0);

    // The zone is set before the clock, in the same step.
    held.Hold();
    ASSERT_TRUE(AskFromPc(0x0992, k4test::PcClient::DateTimeData(when, 7), answer, pcAnswered));
    app->removeEventFilter(&held);
    EXPECT_EQ(answer.code, 1u);
    EXPECT_EQ(setWhenAnswered.size(), 2);
    EXPECT_EQ(unit->GetTimeZone(), 7);
    QString stored;
    ASSERT_TRUE(Profile()->GetParam("SYS_TIME_ZONE", stored));
    EXPECT_EQ(stored, QString("GMT-3:30"));
}

TEST_F(PcLinkDateTimeTest, ImpossibleOrShortRequestsAreRefused)
{
    const QDateTime when(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::LocalTime);
    QByteArray month13 = k4test::PcClient::DateTimeData(when, 0);
    month13[2] = 13;
    QByteArray hour25 = k4test::PcClient::DateTimeData(when, 0);
    hour25[6] = 25;
    // Years the clocks cannot hold and zones that are not in the list.
    const QByteArray outOfRange[] = {
        k4test::PcClient::DateTimeData(QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::LocalTime), 0),
        k4test::PcClient::DateTimeData(QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8), Qt::LocalTime), 0),
        k4test::PcClient::DateTimeData(QDateTime(QDate(1999, 12, 31), QTime(23, 0), Qt::LocalTime), 0),
        k4test::PcClient::DateTimeData(when, 3),
        k4test::PcClient::DateTimeData(when, 32767),
        k4test::PcClient::DateTimeData(when, -25),
        k4test::PcClient::DateTimeData(when, -1),
    };
    QList<QByteArray> refused { k4test::PcClient::DateTimeData(when, 0).left(10), month13, hour25 };
    for (const QByteArray& data : outOfRange)
        refused << data;
    for (const QByteArray& data : refused) {
        k4test::PcClient::Answer answer;
        ASSERT_TRUE(AskFromPc(0x0992, data, answer));
        EXPECT_EQ(answer.code, 2u) << data.toHex().constData();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(dateClock.settings.isEmpty());
}

// A program busy past the answer's wait (as while the report screen looks
// for a memory stick) still sets the PC's time: moved on by the delay, the
// clock is not left behind.
TEST_F(PcLinkDateTimeTest, AProgramBusyPastTheAnswersWaitSetsThePcsTimeMovedOnByTheDelay)
{
    unit->SetTimeZone(0);
    CPCLinkTiming::s_iDateApplyWaitMs = 100;
    const QDateTime when(QDate(2015, 3, 13), QTime(7, 29, 50), Qt::LocalTime);
    PcLinkHeldDateEvent held;
    held.limitMs = k4test::ScaledLimitMs(20000);
    app->installEventFilter(&held);
    int setWhenAnswered = -1;
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(AskFromPc(0x0992, k4test::PcClient::DateTimeData(when, CPCDateTimeServer::NO_TIME_ZONE), answer, [&] {
        {
            std::lock_guard<std::mutex> lock(dateClock.mutex);
            setWhenAnswered = dateClock.settings.size();
        }
        // The program gets to the request ten and a half seconds after it came.
        dateClock.monotonic += 10500;
        held.Answered();
    }));
    EXPECT_EQ(answer.code, 1u);
    EXPECT_EQ(setWhenAnswered, 0);
    EXPECT_TRUE(WaitFor([&] {
        QCoreApplication::processEvents();
        std::lock_guard<std::mutex> lock(dateClock.mutex);
        return !dateClock.settings.isEmpty();
    }, k4test::ScaledLimitMs(10000)));
    app->removeEventFilter(&held);
    std::lock_guard<std::mutex> lock(dateClock.mutex);
    ASSERT_EQ(dateClock.settings.size(), 1);
    EXPECT_EQ(dateClock.settings[0].first, when.toSecsSinceEpoch() + 10);
    EXPECT_EQ(dateClock.settings[0].second, 500000);
}
