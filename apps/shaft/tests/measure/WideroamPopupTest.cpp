// The extended-range popup of the default sensors: the sensor mode switched
// around the popup, the begin answer, keys, the steadiness close, device
// problems, and ends that stay bounded when the sensor does not answer.

#include "apps/shaft/tests/measure/WideroamFixture.h"
#include "frame/widgets/CJXVectorLaserPositionWidget.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>

#include <functional>
#include <limits>

class WideroamDefaultTest : public WideroamTest {
protected:
    void SetUp() override
    {
        WideroamTest::SetUp();
        device.reset(new WideroamTestDevice(CMDCommon::EDeviceType(1)));
    }
    void TearDown() override
    {
        popup.reset();
        device.reset();
        WideroamTest::TearDown();
    }
    DefaultPopupOnTestDevice* MakePopup(bool centring = false, bool withModel = true)
    {
        // Replaces any earlier popup and covers the whole screen. The close wait is set to 1000
        // ms; tests that wait for it to run out set it lower.
        popup.reset(new DefaultPopupOnTestDevice(device.get(), screen, withModel ? Model() : nullptr, centring));
        popup->setGeometry(0, 0, screen->width(), screen->height());
        popup->m_iCloseWaitMs = 1000;
        return popup.get();
    }
    // An averaged point with the laser position for measurement id `id`, then its event.
    void Point(long id, double x, double y, int position = 4)
    {
        device->SetDouble(id, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 1, x);
        device->SetDouble(id, JXCommonValues::MD_VALUE_AVERAGED_POINT_Y, 1, y);
        device->SetInt(id, JXCommonValues::MD_VALUE_LASER_POSITION_STATUS, 1, position);
        Event(id);
    }
    // A live raw reading.
    void Live(long id, double x, double y)
    {
        device->SetDouble(id, JXCommonValues::MD_VALUE_POINT_X, 1, x);
        device->SetDouble(id, JXCommonValues::MD_VALUE_POINT_Y, 1, y);
        Event(id);
    }
    // Answers the last-point request once it was made, while the popup waits for it.
    void AnswerWhenRequested(int takes, double x, double y)
    {
        // Pauses before `takes` requests were made do nothing. The first pause after that removes
        // the hook and answers with nextTake - 1, the id the last request got, so the popup gets
        // its answer while it waits. With takes 2, it waits for the last-point request after the
        // begin request.
        s_onPause = [this, takes, x, y] {
            if (device->takes < takes)
                return;
            s_onPause = nullptr;
            Point(device->nextTake - 1, x, y);
        };
    }
    void Run(const std::function<void()>& act)
    {
        k4test::WhenRunning(popup.get(), [this, act] {
            act();
            if (popup->IsModalWindowActive())
                popup->ModalExit(0);
        });
        popup->Exec();
    }
    // The sensor is in mode 3; the begin answer comes for the first request.
    void SensorInModeThree() { device->SetInt(0, JXCommonValues::MD_VALUE_MODE, 1, 3); }
    QStringList ModeWrites() const { return device->writes; }
    int ExtendPoints() { return Model()->GetMeasurement().GetNumberOfExtendPoints(); }

    std::unique_ptr<WideroamTestDevice> device;
    std::unique_ptr<DefaultPopupOnTestDevice> popup;
};

TEST_F(WideroamDefaultTest, ModeIsSwitchedBeforeTheBeginAndBackAfterTheExtendPointIsStored)
{
    SensorInModeThree();
    MakePopup();
    Run([&] {
        // The mode was written before the test body ran. The begin point is requested only once
        // that write is answered.
        EXPECT_EQ(ModeWrites(), QStringList { "0 64 0" });
        EXPECT_EQ(device->takes, 0);
        // Keys before the begin answer do nothing.
        EXPECT_TRUE(popup->OnHardKey(0x3009));
        EXPECT_TRUE(popup->OnHardKey(0x300A));
        EXPECT_TRUE(popup->IsModalWindowActive());
        // 90 is the device's setAnswer, so this event answers the mode write.
        Event(90);
        EXPECT_EQ(device->takes, 1);
        // The begin request got id 100.
        Point(100, 1.25, -0.5);
        EXPECT_TRUE(popup->IsBeginTaken());
        EXPECT_TRUE(popup->GetLaserView()->IsBeginValid());
        // B asks for the last point and waits for it inside the key.
        AnswerWhenRequested(2, 1.0, -0.25);
        EXPECT_TRUE(popup->OnHardKey(0x3009));
    });
    // Mode 3 is written back after the close.
    EXPECT_EQ(ModeWrites(), (QStringList { "0 64 0", "3 64 0" }));
    ASSERT_EQ(ExtendPoints(), 1);
    double ex = 0;
    double ey = 0;
    Model()->GetMeasurement().GetExtendPoint(ex, ey);
    // Begin minus last: 1.25 - 1.0 = 0.25 and -0.5 - (-0.25) = -0.25. The same pair is sent to the
    // device.
    EXPECT_DOUBLE_EQ(ex, 0.25);
    EXPECT_DOUBLE_EQ(ey, -0.25);
    ASSERT_EQ(device->vectors.size(), 1);
    EXPECT_DOUBLE_EQ(device->vectors[0].first, 0.25);
    EXPECT_DOUBLE_EQ(device->vectors[0].second, -0.25);
}

TEST_F(WideroamDefaultTest, SmallMovesStoreNothingUnlessEnterAccepts)
{
    struct Case {
        int key;
        double lastX, lastY;
        int stored;
    };
    // The first case moves 0.005 on each axis and stores nothing. The second ends at the begin
    // point itself and is still stored, which gives the zero extend checked below.
    for (const Case c : { Case { 0x3009, 1.245, -0.495, 0 }, Case { 0x3008, 1.25, -0.5, 1 } }) {
        SCOPED_TRACE(c.key);
        // Cleared each round so the counts start at zero.
        Model()->GetMeasurement().RemoveExtendPoint();
        device->vectors.clear();
        MakePopup();
        Run([&] {
            Point(100, 1.25, -0.5);
            AnswerWhenRequested(device->takes + 1, c.lastX, c.lastY);
            popup->OnHardKey(c.key);
        });
        EXPECT_EQ(ExtendPoints(), c.stored);
        EXPECT_EQ(device->vectors.size(), c.stored);
        // Reset so the next round's begin request gets id 100 again, the id Point uses.
        device->nextTake = 100;
    }
    double ex = 1;
    double ey = 1;
    Model()->GetMeasurement().GetExtendPoint(ex, ey);
    EXPECT_DOUBLE_EQ(ex, 0.0);
    EXPECT_DOUBLE_EQ(ey, 0.0);
}

TEST_F(WideroamDefaultTest, FunctionKeyEndsLikeBackAndReachesTheScreen)
{
    WideroamKeyCounter counter;
    screen->installEventFilter(&counter);
    MakePopup();
    Run([&] {
        Point(100, 1.25, -0.5);
        AnswerWhenRequested(2, 1.0, -0.25);
        // This key ends the popup the same way the other key does, storing the extend point, and
        // it is passed on to the screen.
        k4test::PostKeys(popup.get(), { 0x300A });
        k4test::WaitFor([&] { return !popup->IsModalWindowActive(); });
    });
    // Lets the passed-on key reach the counter.
    QCoreApplication::processEvents();
    screen->removeEventFilter(&counter);
    EXPECT_TRUE(counter.keys.contains(0x300A));
    EXPECT_EQ(ExtendPoints(), 1);
}

TEST_F(WideroamDefaultTest, SteadyCentredLaserClosesAfterMoreThanFourSeconds)
{
    MakePopup();
    Run([&] {
        Point(100, 1.25, -0.5);
        // 0.05 lies inside the centre zone, so the count starts.
        Live(5, 0.05, 0.05);
        EXPECT_EQ(popup->GetMessage(), Text(2117));
        AdvanceMs(4500);
        // A move above 0.015 restarts the count.
        Live(6, 0.08, 0.05);
        // The previous reading moved 0.03, so the count restarted there and nothing was requested.
        EXPECT_EQ(device->takes, 1);
        AdvanceMs(4900);
        // 4.9 s after the restart and a move of 0.005: still no request.
        Live(7, 0.085, 0.05);
        EXPECT_EQ(device->takes, 1);
        // Outside the zone it stops.
        Live(8, 0.5, 0.05);
        EXPECT_EQ(popup->GetMessage(), Text(2118));
        // Back inside the zone; 5.0 s of steady readings then make the last-point request, id 101.
        Live(9, 0.085, 0.05);
        AdvanceMs(5000);
        Live(10, 0.085, 0.05);
        EXPECT_EQ(device->takes, 2);
        EXPECT_EQ(popup->GetMessage(), Text(2108));
        // Answers id 101, which closes the popup and stores the point.
        Point(101, 0.085, 0.05);
        EXPECT_FALSE(popup->IsModalWindowActive());
    });
    EXPECT_EQ(ExtendPoints(), 1);
}

TEST_F(WideroamDefaultTest, BeginAtTheEndWarnsInTheNormalStartButIsTakenInTheCentringStart)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    SensorInModeThree();
    MakePopup();
    Run([&] {
        Event(90);
        // Position 2 on the begin answer: the normal start shows box 2110, closes and writes the
        // mode back.
        Point(100, 1.25, -0.5, 2);
        EXPECT_FALSE(popup->IsModalWindowActive());
    });
    EXPECT_EQ(boxes.texts, QStringList { Text(2110) });
    EXPECT_EQ(ModeWrites(), (QStringList { "0 64 0", "3 64 0" }));
    MakePopup(true);
    Run([&] {
        Event(90);
        // nextTake - 1 is the id of this popup's begin request.
        Point(device->nextTake - 1, 1.25, -0.5, 2);
        EXPECT_TRUE(popup->IsBeginTaken());
        EXPECT_TRUE(popup->IsModalWindowActive());
    });
}

TEST_F(WideroamDefaultTest, DeviceErrorsEndAtOnceAndTheTemperatureWarningIsMarkedOnce)
{
    // Each of bits 8 to 11 closes the popup at once after the begin point and writes the mode
    // back.
    for (int bit : { 8, 9, 10, 11 }) {
        SCOPED_TRACE(bit);
        // Cleared so that each round's writes are compared on their own.
        device->writes.clear();
        SensorInModeThree();
        MakePopup();
        Run([&] {
            Event(90);
            Point(device->nextTake - 1, 1.25, -0.5);
            device->SetStatus(5, JXCommonValues::MD_VALUE_DEVICE_STATUS, { bit }, 44);
            Event(5);
            EXPECT_FALSE(popup->IsModalWindowActive());
        });
        EXPECT_EQ(ModeWrites(), (QStringList { "0 64 0", "3 64 0" }));
    }
    MakePopup();
    Run([&] {
        Event(90);
        Point(device->nextTake - 1, 1.25, -0.5);
        EXPECT_FALSE(popup->GetLaserView()->m_bWarningShown);
        // Bit 5 only sets the view's warning flag; the popup stays open.
        device->SetStatus(5, JXCommonValues::MD_VALUE_DEVICE_STATUS, { 5 }, 44);
        Event(5);
        EXPECT_TRUE(popup->GetLaserView()->m_bWarningShown);
        EXPECT_TRUE(popup->IsModalWindowActive());
    });
}

TEST_F(WideroamDefaultTest, UnansweredOrRefusedLastPointEndsWithinTheWaitRestoringTheMode)
{
    struct Case {
        const char* name;
        bool refuse;
        int key;
    };
    // Three ends without an answer: a request refused with -2, a key request never answered, and
    // the steady close whose request is never answered.
    for (const Case c : { Case { "refused", true, 0x3009 }, Case { "silent", false, 0x3009 },
             Case { "silent steady", false, 0 } }) {
        SCOPED_TRACE(c.name);
        // The end tells the user that the sensor did not answer.
        k4test::MessageBoxAnswerer boxes;
        boxes.Start();
        device->writes.clear();
        SensorInModeThree();
        MakePopup();
        // Cut to 400 ms so WaitFor returns soon.
        popup->m_iCloseWaitMs = 400;
        Run([&] {
            Event(90);
            Point(device->nextTake - 1, 1.25, -0.5);
            if (c.refuse)
                device->takeAnswers << -2;
            if (c.key) {
                popup->OnHardKey(c.key);
            } else {
                // Five steady seconds make the request instead of a key.
                Live(5, 0.05, 0.05);
                AdvanceMs(5000);
                Live(6, 0.05, 0.05);
            }
            k4test::WaitFor([&] { return !popup->IsModalWindowActive(); });
            EXPECT_FALSE(popup->IsModalWindowActive());
        });
        EXPECT_EQ(ExtendPoints(), 0);
        EXPECT_EQ(ModeWrites(), (QStringList { "0 64 0", "3 64 0" }));
        EXPECT_TRUE(device->vectors.isEmpty());
        EXPECT_EQ(boxes.texts, QStringList { Text(2112) });
    }
}

TEST_F(WideroamDefaultTest, SilentSensorBeforeTheBeginEndsWithinTheWaitAsACommunicationError)
{
    // The keys are off until the begin answer: only the wait can end these.
    struct Case {
        const char* name;
        bool modeThree;
        bool modeAnswered;
        QStringList writes;
    };
    // Without mode 3 nothing is written, so the last case expects no writes.
    for (const Case& c : { Case { "mode switch unanswered", true, false, { "0 64 0", "3 64 0" } },
             Case { "begin unanswered after the mode switch", true, true, { "0 64 0", "3 64 0" } },
             Case { "begin unanswered", false, false, {} } }) {
        SCOPED_TRACE(c.name);
        k4test::MessageBoxAnswerer boxes;
        boxes.Start();
        // A fresh device for each case, so takes, writes and the mode value start empty.
        device.reset(new WideroamTestDevice(CMDCommon::EDeviceType(1)));
        if (c.modeThree)
            SensorInModeThree();
        MakePopup();
        popup->m_iCloseWaitMs = 300;
        Run([&] {
            if (c.modeAnswered) {
                Event(90);
                EXPECT_EQ(device->takes, 1);
            }
            EXPECT_TRUE(popup->IsModalWindowActive());
            k4test::WaitFor([&] { return !popup->IsModalWindowActive(); });
            EXPECT_FALSE(popup->IsModalWindowActive());
        });
        EXPECT_EQ(boxes.texts, QStringList { Text(2112) });
        EXPECT_FALSE(popup->IsBeginTaken());
        EXPECT_EQ(ModeWrites(), c.writes);
        EXPECT_EQ(ExtendPoints(), 0);
        EXPECT_TRUE(device->vectors.isEmpty());
    }
    // An answer in time is taken, and its watch ends with it.
    device.reset(new WideroamTestDevice(CMDCommon::EDeviceType(1)));
    MakePopup();
    popup->m_iCloseWaitMs = 300;
    Run([&] {
        Point(device->nextTake - 1, 1.25, -0.5);
        EXPECT_TRUE(popup->IsBeginTaken());
        bool late = false;
        // Waits twice the close wait. The popup must still be open, since the begin answer ended
        // that watch.
        QTimer::singleShot(600, [&] { late = true; });
        k4test::WaitFor([&] { return late; });
        EXPECT_TRUE(popup->IsModalWindowActive());
    });
}

TEST_F(WideroamDefaultTest, WithoutADeviceBackEndsAndFunctionKeysGoOn)
{
    struct Case {
        int key;
        bool consumed;
    };
    for (const Case c : { Case { 0x3009, true }, Case { 0x300A, false }, Case { 0x300D, false } }) {
        SCOPED_TRACE(c.key);
        // No device: GetDeviceInterface returns null.
        popup.reset(new DefaultPopupOnTestDevice(nullptr, screen, Model(), false));
        // Starts true so that the check after Run shows it was set.
        bool enterEnded = true;
        bool consumed = !c.consumed;
        Run([&] {
            // Consumed, and the popup stays open.
            EXPECT_TRUE(popup->OnHardKey(0x3008));
            enterEnded = !popup->IsModalWindowActive();
            // 0x3009 is consumed and ends the popup; 0x300A and 0x300D end it too but are not
            // consumed, so they go on.
            consumed = popup->OnHardKey(c.key);
            EXPECT_FALSE(popup->IsModalWindowActive());
        });
        EXPECT_FALSE(enterEnded);
        EXPECT_EQ(consumed, c.consumed);
    }
}

TEST_F(WideroamDefaultTest, CentringStartAndModelLessPopupStoreAndSendNothing)
{
    for (bool centring : { true, false }) {
        SCOPED_TRACE(centring);
        // The centring start runs with a model and the normal start without one. Each takes its
        // answer and closes, but nothing is stored or sent.
        MakePopup(centring, centring);
        Run([&] {
            Point(device->nextTake - 1, 1.25, -0.5);
            AnswerWhenRequested(device->takes + 1, 0.0, 0.0);
            popup->OnHardKey(0x3008);
            EXPECT_FALSE(popup->IsModalWindowActive());
        });
        EXPECT_EQ(ExtendPoints(), 0);
        EXPECT_TRUE(device->vectors.isEmpty());
    }
}

TEST_F(WideroamDefaultTest, UndefinedLiveReadingsDoNotCountAsSteady)
{
    MakePopup();
    Run([&] {
        Point(100, 1.25, -0.5);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        Live(5, 0.05, 0.05);
        // After 5000 ms, neither a NaN nor -999.666 counts as the steady end, so no second request
        // is made.
        AdvanceMs(5000);
        Live(6, nan, 0.05);
        Live(7, -999.666, 0.05);
        EXPECT_EQ(device->takes, 1);
        EXPECT_TRUE(popup->IsModalWindowActive());
    });
}

TEST_F(WideroamDefaultTest, DisplayShowsTheBeginMarkerAndTheLaserDot)
{
    MakePopup();
    QImage shot;
    Run([&] {
        Point(100, 1.5, -1.0);
        // The live point lies outside the centre zone, so the message is 2118.
        Live(5, -1.0, 1.5);
        shot = popup->grab().toImage();
    });
    if (!qEnvironmentVariableIsEmpty("K4_SHOT_DIR"))
        shot.save(qEnvironmentVariable("K4_SHOT_DIR") + "/wideroam_default.png");
    int x = 0;
    int y = 0;
    popup->GetLaserView()->GetLaserDotPosition(x, y);
    EXPECT_TRUE(popup->GetLaserView()->IsBeginValid());
    EXPECT_TRUE(popup->GetLaserView()->IsLaserDotVisible());
    EXPECT_EQ(popup->GetMessage(), Text(2118));
}
