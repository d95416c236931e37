/*
 * Tests that the events receiver turns posted hardware events into Qt signals. ReceiverTestLog
 * connects to each signal and writes every emission as a line of text; Post delivers one event
 * synchronously and takes the lines it caused. The empty-battery case also needs the hardware
 * singleton initialised with a power profile, because the receiver decides to quit only after a
 * delayed second look at the battery; TearDown destroys the singleton and sets that delay back to
 * 5000.
 */
#include "common/CJXEvent.h"
#include "common/CJXEventSensor.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareEventsReceiver.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/tests/HardwareFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

namespace {

// Every signal of the receiver as one line of text.
class ReceiverTestLog : public QObject {
public:
    explicit ReceiverTestLog(CJXHardwareEventsReceiver* r)
    {
        using R = CJXHardwareEventsReceiver;
        // The value set is not logged; the line shows sensor id, task and the done flag as 0 or 1.
        connect(r, &R::signalSensorChanged, this, [this](long i, long t, CJXValueSet, bool d) {
            lines << QString("sensor %1 %2 %3").arg(i).arg(t).arg(d);
        });
        connect(r, &R::signalBatteryChanged, this, [this](int s) { lines << QString("battery %1").arg(s); });
        connect(
            r, &R::signalPendriveChanged, this, [this](int s) { lines << QString("pendrive %1").arg(s); });
        connect(r, &R::signalPendriveUpgrade, this,
            [this](int a, int b) { lines << QString("upgrade %1 %2").arg(a).arg(b); });
        connect(
            r, &R::signalUSBKeyboardChanged, this, [this](int s) { lines << QString("keyboard %1").arg(s); });
        connect(
            r, &R::signalQuitApplication, this, [this](bool now) { lines << QString("quit %1").arg(now); });
        connect(r, &R::signalChangeSleepMode, this, [this] { lines << QString("sleep"); });
        connect(r, &R::signalHardKeyPressed, this,
            [this](int k, int c) { lines << QString("key %1 %2").arg(k).arg(c); });
    }
    // Returning and clearing makes each check see only the lines since the last Take.
    QStringList Take()
    {
        const QStringList taken = lines;
        lines.clear();
        return taken;
    }
    QStringList lines;
};

} // namespace

class HardwareEventsReceiverTest : public HardwareFixture {
protected:
    void TearDown() override
    {
        CJXSingleton<CJXHardware>::DestroyInstance();
        // The delay is static, so a test's lowered value would otherwise outlast it.
        CJXHardwareEventsReceiver::s_iQuitCheckDelayMs = 5000;
        HardwareFixture::TearDown();
    }
    QStringList Post(unsigned short id, unsigned int wParam, long lParam)
    {
        // sendPostedEvents delivers at once on this thread, so the signals are logged before Take.
        QCoreApplication::postEvent(&receiver, new CJXEvent(id, wParam, lParam, 0.0));
        QCoreApplication::sendPostedEvents(&receiver);
        return log.Take();
    }
    // Waits for the delayed check of an empty battery to run: a timer of
    // the same delay started after the check's fires after it, however
    // late a loaded machine runs both.
    QStringList AfterQuitCheck()
    {
        bool passed = false;
        QTimer::singleShot(CJXHardwareEventsReceiver::s_iQuitCheckDelayMs, &receiver, [&passed] { passed = true; });
        // 60000 only bounds the wait; the flag normally flips shortly after the delay.
        k4test::WaitFor([&] { return passed; }, 60000);
        EXPECT_TRUE(passed);
        return log.Take();
    }

    CJXHardwareEventsReceiver receiver;
    // Declared after receiver, so the connections are made to a fully built receiver.
    ReceiverTestLog log { &receiver };
};

// Id 4004 maps wParam 2, 3 and 4 to battery 0, 2 and 1 and 8 to a quit, ignoring lParam; wParam 5
// to 7 and ids 4005 and 4051 emit nothing.
TEST_F(HardwareEventsReceiverTest, EveryMessageGivesItsSignal)
{
    struct Case {
        unsigned short id;
        unsigned int wParam;
        long lParam;
        const char* signal;
    } cases[] = {
        { 4004, 2, 55, "battery 0" },
        { 4004, 3, 0, "battery 2" },
        { 4004, 4, 0, "battery 1" },
        { 4004, 8, 0, "quit 0" },
        { 4049, 0x3008, 2, "key 12296 2" },
        { 4050, 0, 0, "sleep" },
        { 4056, 0, 0, "pendrive 1" },
        { 4057, 0, 0, "pendrive 0" },
        { 4058, 0, 0, "keyboard 1" },
        { 4059, 0, 0, "keyboard 0" },
        { 4060, 7, 9, "upgrade 7 9" },
        { 4004, 5, 0, nullptr },
        { 4004, 6, 0, nullptr },
        { 4004, 7, 0, nullptr },
        { 4005, 0, 0, nullptr },
        { 4051, 0, 0, nullptr },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Post(c.id, c.wParam, c.lParam), c.signal ? QStringList { c.signal } : QStringList())
            << c.id << " " << c.wParam;

    // The flagged event type is translated the same way.
    QCoreApplication::postEvent(&receiver, new CJXEvent(4050, 0, 0, 0.0, true));
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(log.Take(), QStringList { "sleep" });
}

// TASK_STATUS_DONE reports done as 1 and TASK_STATUS_INTERIM as 0; a bare event of the sensor type
// without payload emits nothing.
TEST_F(HardwareEventsReceiverTest, SensorEventsReportDoneOnlyForStatusOne)
{
    QCoreApplication::postEvent(
        &receiver, new CJXEventSensor(3, 17, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE));
    QCoreApplication::postEvent(
        &receiver, new CJXEventSensor(-100, 18, CJXValueSet(), CJXEventSensor::TASK_STATUS_INTERIM));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::Type(CJXEventSensor::EVENT_TYPE)));
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(log.Take(), (QStringList { "sensor 3 17 1", "sensor -100 18 0" }));
}

TEST_F(HardwareEventsReceiverTest, EmptyBatteryQuitsOnlyWhenTheReReadConfirmsIt)
{
    // A 10 ms delay keeps each AfterQuitCheck short.
    CJXHardwareEventsReceiver::s_iQuitCheckDelayMs = 10;
    CJXHardware* hardware = CJXHardware::GetInstance();
    ASSERT_TRUE(hardware->Initialize());
    CJXHardware::GetHardwareUnit()->Enable(true);
    // Profile 3 allows the quit; the last part shows that profile 0 never quits.
    ASSERT_TRUE(hardware->SetCurrentPMProfile(3));

    struct Case {
        uint8_t charge;
        uint8_t flags;
        bool quits;
    } cases[] = {
        { 4, AKKU_EMPTY, true },
        { 5, AKKU_EMPTY, false },
        { 4, AKKU_NEARLYEMPTY, false },
    };
    // Only charge 4 with the empty flag quits: charge 5 or the nearly-empty flag make the second
    // look find no reason.
    for (const Case& c : cases) {
        SetBattery(5000, c.charge, c.flags);
        EXPECT_EQ(Post(4004, 4, 0), QStringList { "battery 1" });
        EXPECT_EQ(AfterQuitCheck(), c.quits ? QStringList { "quit 1" } : QStringList()) << int(c.charge);
    }

    // Under profile 0 even charge 0 with the empty flag gives no quit.
    ASSERT_TRUE(hardware->SetCurrentPMProfile(0));
    SetBattery(5000, 0, AKKU_EMPTY);
    EXPECT_EQ(Post(4004, 4, 0), QStringList { "battery 1" });
    EXPECT_TRUE(AfterQuitCheck().isEmpty());
}
