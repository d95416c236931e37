// The extended-range popup of the two-plane sensors: begin point, the
// steadiness countdown, the extend point it stores, leaving by keys, the
// laser lost, the light error of the non-Vesk sensors and bad readings.

#include "apps/shaft/tests/measure/WideroamFixture.h"
#include "frame/widgets/CJXVectorLaserPositionWidget.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// One averaged reading of the two-plane sensor: a point on plane 1 and one on plane 2 (axes 1 and
// 2), plus the laser position status code.
struct GyrentaReading {
    double x1, y1, x2, y2;
    int position;
};

} // namespace

class WideroamGyrentaTest : public WideroamTest {
protected:
    void SetUp() override
    {
        WideroamTest::SetUp();
        // A test that needs another sensor type replaces the device before calling MakePopup.
        device.reset(new WideroamTestDevice(CMDCommon::DEVICE_TYPE_GYRENTA));
    }
    void TearDown() override
    {
        // The popup goes first because it holds a raw pointer to the device.
        popup.reset();
        device.reset();
        WideroamTest::TearDown();
    }
    GyrentaPopupOnTestDevice* MakePopup(bool centring = false, CJXMeasurementModel* model = nullptr, bool noModel = false)
    {
        // Replaces any earlier popup. The model is the screen's unless one is given, and noModel
        // forces none. The Vesk flag comes from the current device type. The popup covers the
        // whole screen, which the pixel check relies on.
        popup.reset(new GyrentaPopupOnTestDevice(device.get(), screen, noModel ? nullptr : (model ? model : Model()),
            device->deviceType == CMDCommon::DEVICE_TYPE_VESKGYR, centring));
        popup->setGeometry(0, 0, screen->width(), screen->height());
        return popup.get();
    }
    // An averaged reading of measurement id `id` with the laser position, then its event.
    void Reading(long id, const GyrentaReading& r, QList<int> deviceBits = {})
    {
        Values(id, r, deviceBits);
        Event(id);
    }
    void Values(long id, const GyrentaReading& r, QList<int> deviceBits = {})
    {
        // Stores both planes, the position and a 44-bit status under one id without posting
        // anything, so the caller may post the event itself or from another device id.
        device->SetDouble(id, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 1, r.x1);
        device->SetDouble(id, JXCommonValues::MD_VALUE_AVERAGED_POINT_Y, 1, r.y1);
        device->SetDouble(id, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 2, r.x2);
        device->SetDouble(id, JXCommonValues::MD_VALUE_AVERAGED_POINT_Y, 2, r.y2);
        device->SetInt(id, JXCommonValues::MD_VALUE_LASER_POSITION_STATUS, 1, r.position);
        device->SetStatus(id, JXCommonValues::MD_VALUE_DEVICE_STATUS, deviceBits, 44);
    }
    // Runs the popup; `act` runs inside its modal loop.
    void Run(const std::function<void()>& act)
    {
        // act runs only once Exec has entered the modal loop, so the popup is live while the
        // readings arrive.
        k4test::WhenRunning(popup.get(), [this, act] {
            act();
            // Whatever is left open ends here, so that no test can hang.
            if (popup->IsModalWindowActive())
                popup->ModalExit(0);
        });
        popup->Exec();
    }
    double Extend(int k)
    {
        // Left at zero when no extend point was stored.
        double e[4] = { 0, 0, 0, 0 };
        Model()->GetMeasurement().GetExtendPoint(e[0], e[1], e[2], e[3]);
        return e[k];
    }

    std::unique_ptr<WideroamTestDevice> device;
    std::unique_ptr<GyrentaPopupOnTestDevice> popup;
};

TEST_F(WideroamGyrentaTest, SteadyCentredLaserCountsDownRequestsAndStoresTheExtendPoint)
{
    MakePopup();
    QStringList messages;
    int stateAfterBegin = -1;
    bool beginMarked = false;
    Run([&] {
        Reading(1, { 1.0, 2.0, 3.0, 4.0, 4 });
        stateAfterBegin = popup->GetState();
        beginMarked = popup->GetLaserView()->IsBeginValid();
        // Centred and steady: 2117, then 3, 2, 1 and the request at five whole seconds.
        for (int step = 0; step <= 10; ++step) {
            // Plane 2 creeps 0.001 per step, 0.01 at most by step 10, which stays under the move
            // that restarts the count. At 500 ms a step, 3 shows from 2.0 s, 2 from 3.0 s and 1
            // from 4.0 s, each for two steps, and step 10 at 5.0 s makes the request.
            Reading(2, { 0.01, 0.0, 0.01 + 0.001 * step, 0.0, 5 });
            messages << popup->GetMessage();
            if (popup->GetState() != CSHWideroamGyrentaPopUp::STATE_CENTRING)
                break;
            AdvanceMs(500);
        }
        EXPECT_EQ(popup->GetState(), CSHWideroamGyrentaPopUp::STATE_LAST_POINT);
        // The request got the device's first free id, 100; only the reading with that id ends the
        // popup.
        EXPECT_EQ(popup->GetRequestId(), 100);
        Reading(100, { 0.5, 2.5, 2.0, 4.0, 4 });
    });
    EXPECT_EQ(stateAfterBegin, CSHWideroamGyrentaPopUp::STATE_CENTRING);
    EXPECT_TRUE(beginMarked);
    const QStringList expected = { Text(2117), Text(2117), Text(2117), Text(2117), "text 3332 3",
        "text 3332 3", "text 3332 2", "text 3332 2", "text 3332 1", "text 3332 1", Text(3437) };
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(device->takes, 1);
    // The extend point is begin minus last, component by component: 1.0 - 0.5 = 0.5, 2.0 - 2.5 =
    // -0.5, 3.0 - 2.0 = 1.0, 4.0 - 4.0 = 0.
    EXPECT_DOUBLE_EQ(Extend(0), 0.5);
    EXPECT_DOUBLE_EQ(Extend(1), -0.5);
    EXPECT_DOUBLE_EQ(Extend(2), 1.0);
    EXPECT_DOUBLE_EQ(Extend(3), 0.0);
    // One pause only, at the close.
    EXPECT_EQ(hints, QStringList { Text(3328) });
    EXPECT_FALSE(popup->IsModalWindowActive());
}

TEST_F(WideroamGyrentaTest, CountdownStopsOutsideTheCentreAndCodeSevenDoesNotStartIt)
{
    MakePopup();
    Run([&] {
        Reading(1, { 1.0, 2.0, 3.0, 4.0, 4 });
        // Code 7 inside the zone: no start, however long it stays.
        for (int step = 0; step < 8; ++step) {
            Reading(2, { 0.0, 0.0, 0.0, 0.0, 4 });
            EXPECT_EQ(popup->GetMessage(), Text(2118));
            AdvanceMs(1000);
        }
        // Position 5 starts the count; three seconds later the display shows 2, as in the
        // countdown above.
        Reading(3, { 0.0, 0.0, 0.0, 0.0, 5 });
        AdvanceMs(3000);
        Reading(4, { 0.0, 0.0, 0.0, 0.0, 5 });
        EXPECT_EQ(popup->GetMessage(), "text 3332 2");
        // Outside the zone the count stops; back inside it starts again.
        Reading(5, { 0.5, 0.0, 0.5, 0.0, 4 });
        // 0.5 lies outside the test device's centre zone.
        EXPECT_EQ(popup->GetMessage(), Text(2118));
        AdvanceMs(3000);
        Reading(6, { 0.0, 0.0, 0.0, 0.0, 5 });
        EXPECT_EQ(popup->GetMessage(), Text(2117));
        // A move above 0.015 restarts it too.
        AdvanceMs(4500);
        // 0.04 from the previous steady reading of 0.0.
        Reading(7, { 0.04, 0.0, 0.04, 0.0, 5 });
        EXPECT_EQ(popup->GetMessage(), Text(2117));
        EXPECT_EQ(popup->GetState(), CSHWideroamGyrentaPopUp::STATE_CENTRING);
    });
    EXPECT_EQ(device->takes, 0);
}

TEST_F(WideroamGyrentaTest, ACountLeftByAnEarlierPopupDoesNotShortenTheNext)
{
    MakePopup();
    Run([&] {
        Reading(1, { 1.0, 2.0, 3.0, 4.0, 4 });
        // The first popup ends with three seconds counted when Run closes it.
        Reading(2, { 0.0, 0.0, 0.0, 0.0, 5 });
        AdvanceMs(3000);
    });
    MakePopup();
    Run([&] {
        Reading(1, { 1.0, 2.0, 3.0, 4.0, 4 });
        // Here the 3 s pass before the first steady reading. 2117 shows, so the count starts at
        // that reading and not before.
        AdvanceMs(3000);
        Reading(2, { 0.0, 0.0, 0.0, 0.0, 5 });
        EXPECT_EQ(popup->GetMessage(), Text(2117));
        EXPECT_EQ(popup->GetState(), CSHWideroamGyrentaPopUp::STATE_CENTRING);
    });
    EXPECT_EQ(device->takes, 0);
}

TEST_F(WideroamGyrentaTest, LastPointWithinTolerancesStoresNothing)
{
    MakePopup();
    Run([&] {
        Reading(1, { 1.0, 2.0, 3.0, 4.0, 4 });
        // The key requests the last point at once, so the reading with id 100 is its answer.
        EXPECT_TRUE(popup->OnHardKey(0x3008));
        EXPECT_EQ(popup->GetState(), CSHWideroamGyrentaPopUp::STATE_LAST_POINT);
        // Each coordinate is within 0.006 of the begin point, so nothing is stored and the popup
        // closes with hint 3330.
        Reading(100, { 1.005, 1.995, 3.006, 4.0, 4 });
    });
    EXPECT_EQ(Model()->GetMeasurement().GetNumberOfExtendPoints(), 0);
    EXPECT_EQ(hints, QStringList { Text(3330) });
}

TEST_F(WideroamGyrentaTest, LeavingBeforeTheBeginPointClosesWithNothingChanged)
{
    // Each key is consumed and closes the popup while it still waits for the begin point.
    for (int key : { 0x3009, 0x300A, 0x300C, 0x300D }) {
        SCOPED_TRACE(key);
        hints.clear();
        MakePopup();
        bool consumed = false;
        Run([&] { consumed = popup->OnHardKey(key); });
        EXPECT_TRUE(consumed);
        EXPECT_EQ(hints, QStringList { Text(3330) });
        EXPECT_EQ(Model()->GetMeasurement().GetNumberOfExtendPoints(), 0);
    }
}

TEST_F(WideroamGyrentaTest, StopQuestionOfTheLostLaserPassesOnlyFunctionKeysOn)
{
    // Answers the stop question raised by the lost laser and records the texts it was asked.
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    WideroamKeyCounter counter;
    screen->installEventFilter(&counter);
    struct Case {
        int key;
        bool reachesScreen;
    };
    for (const Case c : { Case { 0x300A, true }, Case { 0x3008, false } }) {
        SCOPED_TRACE(c.key);
        hints.clear();
        counter.keys.clear();
        boxes.texts.clear();
        MakePopup();
        Run([&] {
            Reading(1, { 1.0, 2.0, 3.0, 4.0, 4 });
            // Position 1 after the begin point switches to the lost-laser state.
            Reading(2, { 1.0, 2.0, 3.0, 4.0, 1 });
            EXPECT_EQ(popup->GetState(), CSHWideroamGyrentaPopUp::STATE_LASER_LOST);
            EXPECT_EQ(popup->GetMessage(), Text(2115));
            // Posted rather than called, so the keys take the event path that can pass them on to
            // the screen.
            k4test::PostKeys(popup.get(), { c.key });
            k4test::WaitFor([&] { return !popup->IsModalWindowActive(); });
        });
        // Delivers any key the popup passed on before the counter is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.texts, QStringList { Text(3325) });
        EXPECT_EQ(hints, QStringList { Text(3326) });
        EXPECT_EQ(counter.keys.contains(c.key), c.reachesScreen);
        EXPECT_EQ(Model()->GetMeasurement().GetNumberOfExtendPoints(), 0);
    }
    screen->removeEventFilter(&counter);
}

TEST_F(WideroamGyrentaTest, StrongAmbientLightOfANonVeskSensorClosesBeforeTheBegin)
{
    MakePopup();
    // Read from measurement id 0 on axis 1. This value makes a non-Vesk popup close with hint 3571
    // before a begin point is kept.
    device->SetDouble(0, JXCommonValues::MD_VALUE_LASER_TRANSMISSION_MV, 1, -3600);
    Run([&] { Reading(1, { 1.0, 2.0, 3.0, 4.0, 4 }); });
    EXPECT_EQ(hints, QStringList { Text(3571) });
    EXPECT_EQ(Model()->GetMeasurement().GetNumberOfExtendPoints(), 0);
}

TEST_F(WideroamGyrentaTest, VeskSensorIgnoresTheTransmissionAndShowsTheRawPoint)
{
    // Replaced before MakePopup so the popup is built with the Vesk flag.
    device.reset(new WideroamTestDevice(CMDCommon::DEVICE_TYPE_VESKGYR));
    MakePopup();
    device->SetDouble(0, JXCommonValues::MD_VALUE_LASER_TRANSMISSION_MV, 1, -3600);
    Run([&] {
        // Raw points under the same id as the averaged reading.
        device->SetDouble(1, JXCommonValues::MD_VALUE_POINT_X, 1, 0.5);
        device->SetDouble(1, JXCommonValues::MD_VALUE_POINT_Y, 1, 0.5);
        device->SetDouble(1, JXCommonValues::MD_VALUE_POINT_X, 2, 0.5);
        device->SetDouble(1, JXCommonValues::MD_VALUE_POINT_Y, 2, 0.5);
        Reading(1, { 1.0, 2.0, 3.0, 4.0, 4 });
        EXPECT_EQ(popup->GetState(), CSHWideroamGyrentaPopUp::STATE_CENTRING);
    });
    EXPECT_TRUE(hints.isEmpty());
}

TEST_F(WideroamGyrentaTest, BadReadingsOtherIdsAndRefusedRequestsChangeNothing)
{
    MakePopup();
    Run([&] {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // A NaN and the -999.666 value both leave the popup waiting for its begin point.
        Reading(1, { nan, 2.0, 3.0, 4.0, 4 });
        Reading(2, { -999.666, 2.0, 3.0, 4.0, 4 });
        EXPECT_EQ(popup->GetState(), CSHWideroamGyrentaPopUp::STATE_WAIT_BEGIN);
        // Another device's event.
        Values(3, { 1.0, 2.0, 3.0, 4.0, 4 });
        // Device id 8 is not the test device's 7, so this event is ignored and reading 4 is the
        // begin point.
        emit CJXApplication::GetApp()->GetHardwareEventsReceiver()->signalSensorChanged(
            8, 3, CJXValueSet(), true);
        Reading(4, { 1.0, 2.0, 3.0, 4.0, 4 });
        EXPECT_EQ(popup->GetState(), CSHWideroamGyrentaPopUp::STATE_CENTRING);
        // A refused request keeps state and id.
        device->takeAnswers << -3;
        // The failed call still counts in takes. The second key then gets id 100 and moves to the
        // last-point state.
        EXPECT_TRUE(popup->OnHardKey(0x300B));
        EXPECT_EQ(popup->GetState(), CSHWideroamGyrentaPopUp::STATE_CENTRING);
        EXPECT_EQ(popup->GetRequestId(), -1);
        // In state 2 only the answer counts, not even the display moves.
        EXPECT_TRUE(popup->OnHardKey(0x300B));
        ASSERT_EQ(popup->GetState(), CSHWideroamGyrentaPopUp::STATE_LAST_POINT);
        int x = 0;
        int y = 0;
        popup->GetLaserView()->GetLaserDotPosition(x, y);
        // Position 1 moved the popup to the lost-laser state in the centring state; here it
        // neither moves the dot nor changes the state.
        Reading(5, { 0.9, 0.1, 0.9, 0.1, 1 });
        int x2 = 0;
        int y2 = 0;
        popup->GetLaserView()->GetLaserDotPosition(x2, y2);
        EXPECT_EQ(QPoint(x, y), QPoint(x2, y2));
        EXPECT_EQ(popup->GetState(), CSHWideroamGyrentaPopUp::STATE_LAST_POINT);
        // A request outside states 1 and 3 only warns.
        devtest::MessageLog log;
        popup->RequestLastPoint();
        EXPECT_EQ(log.Count("wrong screen state: 2"), 1);
        // Two takes, the refused one and id 100; RequestLastPoint in this state asked for nothing
        // more.
        EXPECT_EQ(device->takes, 2);
    });
}

TEST_F(WideroamGyrentaTest, CentringStartAndModelLessPopupsStoreNothing)
{
    // In the centring start the key leads to STATE_CENTRING_START, and the answer closes the popup
    // with hint 2108.
    MakePopup(true);
    Run([&] {
        Reading(1, { 1.0, 2.0, 3.0, 4.0, 4 });
        EXPECT_TRUE(popup->OnHardKey(0x3008));
        EXPECT_EQ(popup->GetState(), CSHWideroamGyrentaPopUp::STATE_CENTRING_START);
        Reading(100, { 0.0, 0.0, 0.0, 0.0, 5 });
    });
    EXPECT_EQ(hints, QStringList { Text(2108) });
    // Without a model the popup still requests and closes on the answer, but it shows no hint and
    // stores nothing.
    MakePopup(false, nullptr, true);
    hints.clear();
    Run([&] {
        Reading(1, { 1.0, 2.0, 3.0, 4.0, 4 });
        EXPECT_TRUE(popup->OnHardKey(0x3008));
        Reading(popup->GetRequestId(), { 0.0, 0.0, 0.0, 0.0, 5 });
        EXPECT_FALSE(popup->IsModalWindowActive());
    });
    EXPECT_TRUE(hints.isEmpty());
    EXPECT_EQ(Model()->GetMeasurement().GetNumberOfExtendPoints(), 0);
}

TEST_F(WideroamGyrentaTest, DeviceErrorClosesInEveryStateButTheCentringStartWaitsForIt)
{
    MakePopup();
    // Status bit 10 arriving with the begin reading closes the normal popup with hint 2112.
    Run([&] { Reading(1, { 1.0, 2.0, 3.0, 4.0, 4 }, { 10 }); });
    EXPECT_EQ(hints, QStringList { Text(2112) });
    hints.clear();
    MakePopup(true);
    Run([&] {
        // Bit 37 in the centring start shows 2114 and keeps the popup open, with no pause.
        Reading(1, { 1.0, 2.0, 3.0, 4.0, 4 }, { 37 });
        EXPECT_EQ(popup->GetMessage(), Text(2114));
        EXPECT_TRUE(popup->IsModalWindowActive());
    });
    EXPECT_TRUE(hints.isEmpty());
}

TEST_F(WideroamGyrentaTest, SilentSensorAfterTheLastPointRequestEndsWithinTheWaitAsASensorError)
{
    MakePopup();
    // Cut to 300 ms so WaitFor returns soon; the answer to the request never comes.
    popup->m_iLastPointWaitMs = 300;
    Run([&] {
        Reading(1, { 1.0, 2.0, 3.0, 4.0, 4 });
        popup->RequestLastPoint();
        ASSERT_EQ(popup->GetState(), CSHWideroamGyrentaPopUp::STATE_LAST_POINT);
        // Readings of other ids do not count; the answer never comes.
        Reading(2, { 0.5, 2.5, 2.0, 4.0, 4 });
        EXPECT_TRUE(popup->IsModalWindowActive());
        k4test::WaitFor([&] { return !popup->IsModalWindowActive(); });
        EXPECT_FALSE(popup->IsModalWindowActive());
    });
    EXPECT_EQ(hints, QStringList { Text(2112) });
    EXPECT_EQ(Model()->GetMeasurement().GetNumberOfExtendPoints(), 0);
}

TEST_F(WideroamGyrentaTest, DisplayShowsTheBeginMarkerAndTheLaserDot)
{
    MakePopup();
    QImage shot;
    Run([&] {
        // Begin and laser points mirror each other around the centre on both planes.
        Reading(1, { 0.5, -0.5, 0.5, -0.5, 4 });
        Reading(2, { -0.5, 0.5, -0.5, 0.5, 4 });
        shot = popup->grab().toImage();
    });
    ASSERT_FALSE(shot.isNull());
    // Saved only when K4_SHOT_DIR is set.
    if (!qEnvironmentVariableIsEmpty("K4_SHOT_DIR"))
        shot.save(qEnvironmentVariable("K4_SHOT_DIR") + "/wideroam_gyrenta.png");
    // Begin marker upper right of the centre, laser dot lower left: the view
    // shows them at different places.
    int x = 0;
    int y = 0;
    popup->GetLaserView()->GetLaserDotPosition(x, y);
    EXPECT_TRUE(popup->GetLaserView()->IsBeginValid());
    // The pixel near the reported dot position must differ from the corner pixel, so something was
    // drawn there.
    EXPECT_NE(shot.pixel(10 + x, 46 + y), shot.pixel(5, 5));
}
