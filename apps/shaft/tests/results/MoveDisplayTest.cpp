// The live move screen's popups and display: the required-angle popup and
// its hint, the popup guard, the hints of the two-plane sensors, the
// extended-range popup, the throttled refresh, title, LEDs and temperature
// picture; and the all-in-one form the screen shares with window 17.

#include "apps/shaft/measure/CSHWideroamPopUp.h"
#include "apps/shaft/results/CSHAllInOneControl.h"
#include "apps/shaft/results/CSHFeetResultsControl.h"
#include "apps/shaft/results/Ui_CSHAllInOneResults.h"
#include "apps/shaft/tests/ShaftCableProbe.h"
#include "apps/shaft/tests/results/MoveFixture.h"
#include "basemodel/CBBaseMeasurement.h"
#include "devproto/CMDStatusSet.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "tests/support/ChildRun.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

// Tests of the live move screen and of the all-in-one results form. The screen is opened through
// the MoveTest fixture, which the helpers here use to feed the controller laser positions, point
// readings and device statuses. The tests then check the screen's popups, hint and status texts,
// user LEDs, refresh counts, title, smiley picture and painted pixels. Modal popups block the call
// that opens them, so they are watched by a polling timer or by a k4test::WhenModalRuns callback,
// and each callback must end the popup itself. Tests that loop over sensors switch to
// WINDOW_DIMENSIONS at the end of each pass, so the next Open starts a fresh screen. The last two
// tests build Ui_CSHAllInOneResults on a bare QWidget and check the names, parents, order,
// geometry and palette it sets up.
class MoveDisplayTest : public MoveTest {
protected:
    // Drives the runs of the required-angle popup: `act` is called once
    // inside each run with its number (from 1) and ends it.
    void RunAnglePopups(const std::function<void(int)>& act, const std::function<void()>& start, int runs)
    {
        // run counts the runs begun so far; inRun is true from the tick that sees the popup modal
        // until the tick that sees it closed.
        int run = 0;
        bool inRun = false;
        // A 2 ms timer is used because the popup's modal loop keeps processing timer events while
        // it blocks the code that opened it, so the checks can run inside it.
        QTimer poll;
        poll.setInterval(2);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            CJXRequiredAnglePopup& popup = screen->GetRequiredAnglePopup();
            // Only the change from closed to modal starts a run, so act is called once per run and
            // not on every tick. If act does not end the popup, inRun stays true and the wait
            // below fails.
            if (popup.IsModalWindowActive() && !inRun) {
                inRun = true;
                act(++run);
            } else if (!popup.IsModalWindowActive() && inRun) {
                inRun = false;
                // The hint is read after the popup closes, so hintsAfterRuns[n - 1] holds what run
                // n left on screen.
                hintsAfterRuns << HintText();
            }
        });
        poll.start();
        // The timer starts before start() so that a popup opened during start() is caught too.
        start();
        // Waiting for !inRun as well ensures the last run's hint has been recorded before the
        // caller reads it.
        EXPECT_TRUE(k4test::WaitFor([&] { return run >= runs && !inRun; }));
        poll.stop();
    }
    // Readings at a wrong angle with the laser in position: state 1.
    void AtWrongAngle()
    {
        // The laser is reported in position first, then the same 10-degree reading is fed twice
        // before Settle lets the screen react.
        CSHMoveController& controller = screen->GetController();
        controller.ProcessLaserPosition(CMDCommon::LASER_POSITION_OK);
        controller.ProcessPointsCoordinates(Point(0.1, 0.1, 10.0));
        controller.ProcessPointsCoordinates(Point(0.1, 0.1, 10.0));
        Settle();
    }
    // A manual measurement used to average: angle and offset per direction.
    static void Measure(CBCoupling* coupling, double vAngle, double vOffset, double hAngle, double hOffset)
    {
        // qobject_cast yields null if the added measurement is not a manual one, and the ASSERT
        // then leaves this helper early.
        auto* manual = qobject_cast<CBManualMeasurement*>(
            coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true));
        ASSERT_NE(manual, nullptr);
        // Vertical values go to DIRECTION_Y and horizontal values to DIRECTION_X. A rejected value
        // stops the helper before the measurement is flagged.
        ASSERT_TRUE(manual->SetValues(vAngle, vOffset, DIRECTION_Y, *coupling));
        ASSERT_TRUE(manual->SetValues(hAngle, hOffset, DIRECTION_X, *coupling));
        manual->SetUsedToAverage(true);
    }
    // The screen no longer handles the controller's states by itself.
    void DetachStates()
    {
        // A null slot removes every connection from this signal to the screen. Tests can then call
        // SetMoveState directly and update the LEDs themselves, without the screen also reacting
        // to the change.
        QObject::disconnect(&screen->GetController(), SIGNAL(signalStateChanged(int, int)), screen, nullptr);
    }
    QString Title() const { return screen->GetTitleLabel()->text(); }

    // Filled in order by RunAnglePopups and never cleared, so each test starts from the fixture's
    // empty list.
    QStringList hintsAfterRuns;
};

// The first run is ended by a key event, which is the acceptance, and the second is cancelled with
// ModalExit(-1). Both must see automatic mode and an active adjustment.
TEST_F(MoveDisplayTest, AnAcceptedAnglePopupAtAWrongAngleWarnsAndComesBack)
{
    ASSERT_NE(Open(QVariant(0)), nullptr);
    RunAnglePopups(
        [this](int run) {
            CJXRequiredAnglePopup& popup = screen->GetRequiredAnglePopup();
            EXPECT_FALSE(popup.IsManualModeOn());
            EXPECT_TRUE(screen->GetController().IsAdjustmentActive());
            if (run == 1)
                CJXWidgetInterface::SendKeyEvent(&popup, 0x3008, 0);
            else
                popup.ModalExit(-1);
        },
        [this] { AtWrongAngle(); }, 2);
    // Accepted at the wrong angle: the hint, and after the delay the popup again.
    ASSERT_EQ(hintsAfterRuns.size(), 2);
    // The accepted run leaves hint 2775, while the cancelled run must leave a different text.
    EXPECT_EQ(hintsAfterRuns[0], Text(2775));
    EXPECT_NE(hintsAfterRuns[1], Text(2775));
    // After the cancel the controller stays at the wrong angle with no adjustment and no deferred
    // call pending.
    EXPECT_EQ(screen->GetController().GetMoveState(), CSHMoveController::STATE_NOT_DIAGONAL);
    EXPECT_FALSE(screen->GetController().IsAdjustmentActive());
    EXPECT_EQ(screen->GetDeferCount(), 0);
    // Cancelled, it does not come back by itself.
    k4test::WaitFor([] { return false; }, 3 * CSHMove::s_iRefreshStateDelayMs);
    EXPECT_FALSE(screen->GetRequiredAnglePopup().isVisible());
}

// While the angle popup is modal, each request for another popup must be ignored: no new deferred
// call, no prism popup and no busy screen.
TEST_F(MoveDisplayTest, APopupRequestWhileOneIsOpenIsIgnored)
{
    ASSERT_NE(Open(QVariant(0)), nullptr);
    int defers = -1;
    RunAnglePopups(
        [&](int) {
            // The defer count is captured when the run starts so that any request that queued work
            // would show up as a difference.
            defers = screen->GetDeferCount();
            screen->ShowRequiredAnglePopup();
            screen->ShowMoveAnglePopup();
            screen->ShowPrismAdjustNonModal();
            screen->ShowPrismAdjustPopup();
            screen->ShowExtendedRangePopup();
            screen->ShowSensorErrorPopup();
            EXPECT_EQ(screen->GetDeferCount(), defers);
            EXPECT_FALSE(screen->GetPrismAdjustPopup().isVisible());
            EXPECT_FALSE(screen->IsBusy());
            screen->GetRequiredAnglePopup().ModalExit(-1);
        },
        [this] { AtWrongAngle(); }, 1);
    // Exactly one deferred call was outstanding while the popup ran, and the ignored requests
    // added none.
    EXPECT_EQ(defers, 1);
}

TEST_F(MoveDisplayTest, TwoPlaneSensorsGetHintsInsteadOfTheSensorPopups)
{
    struct Case {
        CMDCommon::EDeviceType type;
        int state;
        int hint;
        bool popup;
    };
    // Gyrenta and VeskGyr get a hint and no popup. The Brixel shows the angle popup without making
    // it modal, and -1 means its hint is not checked.
    const Case cases[] = {
        { CMDCommon::DEVICE_TYPE_GYRENTA, 0, 268, false },
        { CMDCommon::DEVICE_TYPE_VESKGYR, 5, 2222, false },
        { CMDCommon::DEVICE_TYPE_BRIXEL, 0, -1, true },
        { CMDCommon::DEVICE_TYPE_BRIXEL, 5, -1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        UseSensor(c.type);
        ASSERT_NE(Open(QVariant(0)), nullptr);
        // Clearing the hint first ensures the text compared below comes from this state.
        CJXHintWidget::HideMessage();
        screen->HandleState(c.state, -1);
        EXPECT_EQ(screen->GetRequiredAnglePopup().isVisible(), c.popup);
        EXPECT_FALSE(screen->GetRequiredAnglePopup().IsModalWindowActive());
        if (c.hint > 0) {
            EXPECT_EQ(HintText(), Text(c.hint));
        }
        // Leaving the state hides the popup again.
        screen->HandleState(CSHMoveController::STATE_NO_DIRECTION == c.state ? 4 : 6, c.state);
        EXPECT_FALSE(screen->GetRequiredAnglePopup().isVisible());
        // The answerer lives across SwitchTo, which closes the screen so the next case can reopen
        // it with another sensor.
        MoveBoxAnswerer leaving;
        ASSERT_TRUE(screen->SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant()));
    }
}

TEST_F(MoveDisplayTest, ACableProbeThatFoundNoSensorSaysSoInPlaceOfTheSensorError)
{
    // The probe runs on the hardware services.
    StartHardwareUnit();
    ShaftCableProbe probe;
    // One sensor shows the error in the angle popup, the other in a hint.
    struct Case {
        CMDCommon::EDeviceType type;
        bool popup;
        int usual;
    };
    const Case cases[] = {
        { CMDCommon::DEVICE_TYPE_BRIXEL, true, 1853 },
        { CMDCommon::DEVICE_TYPE_VESKGYR, false, 2222 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // The flag is static, so it is reset before each case to keep one case's probe result from
        // reaching the next.
        CMSMeasurementView::s_bNoSensorFound = false;
        UseSensor(c.type);
        ASSERT_NE(Open(QVariant(0)), nullptr);
        CSHMoveController& controller = screen->GetController();
        auto report = [&](CMDCommon::EDeviceStatus code) {
            // The set is sized for every status code, and exactly one code is set in it.
            CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
            status.Set(code);
            controller.ProcessDeviceStatusSet(status);
            Settle();
        };
        auto expectTexts = [&](int error, int status) {
            if (c.popup) {
                EXPECT_TRUE(screen->GetRequiredAnglePopup().isVisible());
                EXPECT_EQ(screen->GetRequiredAnglePopup().GetControl().GetText(), Text(error));
            } else {
                EXPECT_EQ(HintText(), Text(error));
            }
            EXPECT_EQ(StatusText(), Text(status));
        };

        report(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR);
        ASSERT_EQ(controller.GetMoveState(), CSHMoveController::STATE_DEVICE_ERROR);
        // A communication error puts the controller in STATE_DEVICE_ERROR and shows the sensor's
        // usual error text with status 1671.
        expectTexts(c.usual, 1671);
        // The hint is cleared so that the text read after the probe is known to come from the
        // probe.
        CJXHintWidget::HideMessage();
        ASSERT_NO_FATAL_FAILURE(probe.Run(*screen, {}));
        Settle();
        // After a probe that found no sensor, both the error place and the status line read text
        // 2633.
        expectTexts(2633, 2633);
        // A sensor that answers brings the usual texts back.
        report(CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION);
        EXPECT_EQ(controller.GetMoveState(), CSHMoveController::STATE_DEVICE_NOT_READY);
        EXPECT_EQ(StatusText(), Text(215));
        // A second communication error shows the usual texts again, so the no-sensor text does not
        // outlive an answering sensor.
        report(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR);
        expectTexts(c.usual, 1671);
        MoveBoxAnswerer leaving;
        ASSERT_TRUE(screen->SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant()));
    }
}

TEST_F(MoveDisplayTest, TheExtendedRangePopupCentresAndStoresNothingWhileTheLedsFollowTheLaser)
{
    StartHardwareUnit();
    ASSERT_NE(Open(QVariant(0)), nullptr);
    Ready();
    ASSERT_TRUE(screen->GetController().IsMoveInProgress());
    // Counted before the popup so it can be shown afterwards that the popup stored no measurement.
    const long measurements = CouplingAt(1)->GetNumberOfMeasurements();
    struct Led {
        CMDCommon::ELaserPosition position;
        int led;
    };
    // Each laser position maps to the user LEDs expected after masking with LED_ALL_USER. For
    // example, OFF and BAD_ANGLE both light 4, while END and END_LINEAR both light 8.
    const Led leds[] = { { CMDCommon::LASER_POSITION_OFF, 4 }, { CMDCommon::LASER_POSITION_END, 8 },
        { CMDCommon::LASER_POSITION_END_LINEAR, 8 }, { CMDCommon::LASER_POSITION_OK, 16 },
        { CMDCommon::LASER_POSITION_CENTERED, 64 }, { CMDCommon::LASER_POSITION_BAD_ANGLE, 4 } };
    bool ran = false;
    // The callback runs while the popup is modal. It checks that the screen is busy and the
    // calculator paused, then walks the LED table before ending the popup with ModalExit(0).
    k4test::WhenModalRuns<CSHWideroamPopUp>(screen, [&](CSHWideroamPopUp* popup) {
        ran = true;
        EXPECT_TRUE(screen->IsBusy());
        EXPECT_TRUE(screen->GetController().GetLumovexCalculator().IsPaused());
        EXPECT_FALSE(popup->IsBeginTaken());
        for (const Led& led : leds) {
            screen->UpdateLaserPosition(led.position);
            EXPECT_EQ(LedsOn() & CMSMeasurementView::LED_ALL_USER, led.led) << int(led.position);
        }
        popup->ModalExit(0);
    });
    // OnMenu blocks in the popup until the callback above exits it.
    screen->OnMenu(CSHMove::MENU_EXTENDED_RANGE);
    EXPECT_TRUE(ran);
    // Once the popup closes, the screen is no longer busy, nothing is stored, the move continues
    // and the calculator runs again.
    EXPECT_FALSE(screen->IsBusy());
    EXPECT_EQ(CouplingAt(1)->GetNumberOfMeasurements(), measurements);
    EXPECT_TRUE(screen->GetController().IsMoveInProgress());
    EXPECT_FALSE(screen->GetController().GetLumovexCalculator().IsPaused());
    EXPECT_EQ(screen->GetDeferCount(), 0);
}

TEST_F(MoveDisplayTest, TheRefreshIsThrottledWhilePointSignalsGoOutForEveryReading)
{
    struct Case {
        CMDCommon::EDeviceType type;
        int interval;
    };
    for (const Case& c :
        { Case { CMDCommon::DEVICE_TYPE_BRIXEL, 600 }, Case { CMDCommon::DEVICE_TYPE_VESKGYR, 1000 } }) {
        SCOPED_TRACE(c.interval);
        UseSensor(c.type);
        ASSERT_NE(Open(QVariant(0)), nullptr);
        Ready();
        ASSERT_TRUE(screen->GetController().IsMoveInProgress());
        int emitted = 0;
        // Both overloads of the point signal add to one counter, so emitted counts readings sent
        // on either form.
        const auto two = QObject::connect(screen,
            QOverload<double, double>::of(&CSHMove::signalPointCoordionatesChanged), screen,
            [&](double, double) { ++emitted; });
        const auto four = QObject::connect(screen,
            QOverload<double, double, double, double>::of(&CSHMove::signalPointCoordionatesChanged), screen,
            [&](double, double, double, double) { ++emitted; });
        EXPECT_EQ(screen->GetUpdateInterval(), c.interval);
        const int before = screen->refreshes;
        // The first live reading refreshes at once.
        screen->UpdatePointCoordinates(Point(0.1, 0.1, 45.0));
        EXPECT_EQ(screen->refreshes, before + 1);
        // With the 600 ms Brixel, the first reading refreshes at once and a reading 599 ms later
        // does not. One more millisecond, 600 ms in all, refreshes again, so a refresh is due once
        // the full interval has passed.
        clock.monotonic += c.interval - 1;
        screen->UpdatePointCoordinates(Point(0.1, 0.1, 45.0));
        EXPECT_EQ(screen->refreshes, before + 1);
        clock.monotonic += 1;
        screen->UpdatePointCoordinates(Point(0.1, 0.1, 45.0));
        EXPECT_EQ(screen->refreshes, before + 2);
        // Three readings gave three emissions even though only two of them refreshed.
        EXPECT_EQ(emitted, 3);
        // Without a move nothing is refreshed.
        screen->StopMove();
        const int stopped = screen->refreshes;
        // Even 5000 ms later a reading after StopMove does not refresh, yet its signal still goes
        // out, which takes the count to 4.
        clock.monotonic += 5000;
        screen->UpdatePointCoordinates(Point(0.1, 0.1, 45.0));
        EXPECT_EQ(screen->refreshes, stopped);
        EXPECT_EQ(emitted, 4);
        // The connections capture locals by reference, so they are removed before the loop moves
        // on.
        QObject::disconnect(two);
        QObject::disconnect(four);
        MoveBoxAnswerer leaving;
        ASSERT_TRUE(screen->SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant()));
    }
}

TEST_F(MoveDisplayTest, AnOpenMenuDoublesTheInterval)
{
    ASSERT_NE(Open(QVariant(0)), nullptr);
    int interval = 0;
    // The interval is read while the menu is modal: 1200, twice the usual 600.
    k4test::WhenModalRuns<CJXMenu>(screen, [&](CJXMenu* menu) {
        interval = screen->GetUpdateInterval();
        menu->ModalExit(-1);
    });
    screen->ShowMenu(false);
    EXPECT_EQ(interval, 1200);
    EXPECT_EQ(screen->GetUpdateInterval(), 600);
}

TEST_F(MoveDisplayTest, OnEditionOneTheIntervalsGrowByMode)
{
    ASSERT_NE(Open(QVariant(0)), nullptr);
    UseSensor(CMDCommon::DEVICE_TYPE_GYRENTA);
    // The edition is read once per process.
    const int failures = k4test::RunInChild([this] {
        qputenv("DodEziraz_TypeOfDevice", "LUMOVEX Dezed Ex");
        int failed = 0;
        screen->DisableAllInOne();
        // Without all-in-one the interval is 600 * 9 / 4 = 1350, and with it 1200. The failure
        // values 1 and 2 show in the returned sum which check failed.
        failed += screen->GetUpdateInterval() == 600 * 9 / 4 ? 0 : 1;
        screen->EnableAllInOne();
        failed += screen->GetUpdateInterval() == 1200 ? 0 : 2;
        return failed;
    });
    EXPECT_EQ(failures, 0);
}

TEST_F(MoveDisplayTest, AGyrentaReadingOutOfRangeSendsNoPointSignal)
{
    for (auto type : { CMDCommon::DEVICE_TYPE_GYRENTA, CMDCommon::DEVICE_TYPE_VESKGYR }) {
        UseSensor(type);
        ASSERT_NE(Open(QVariant(0)), nullptr);
        QList<double> xs;
        auto connection = QObject::connect(screen,
            QOverload<double, double, double, double>::of(&CSHMove::signalPointCoordionatesChanged), screen,
            [&](double x1, double, double, double) { xs << x1; });
        // The first reading has y = -8.192, the second carries a fourth value of -999.666, and the
        // third is ordinary. The signal records only x1.
        screen->UpdatePointCoordinates(Point(0.1, -8.192, 45.0));
        screen->UpdatePointCoordinates(Point(0.1, 0.2, 45.0, -999.666));
        screen->UpdatePointCoordinates(Point(0.3, 0.2, 45.0));
        // The VeskGyr's -8.192 is a reading like any other.
        EXPECT_EQ(xs,
            type == CMDCommon::DEVICE_TYPE_GYRENTA ? QList<double> { 0.3 } : (QList<double> { 0.1, 0.3 }));
        QObject::disconnect(connection);
        ASSERT_TRUE(screen->SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant()));
    }
}

TEST_F(MoveDisplayTest, TheTitleShowsTheInitialAngleOfTwoPlaneSensors)
{
    UseSensor(CMDCommon::DEVICE_TYPE_GYRENTA);
    ASSERT_NE(Open(QVariant(0)), nullptr);
    // Before any reading the angle reads "---".
    EXPECT_EQ(Title(), "text 1943 at ---deg text 1923");
    struct Case {
        double angle;
        QString title;
    };
    // The angle is rounded to whole degrees and wraps at 360. So 359.6 rounds to 360 and shows 0,
    // 359.4 shows 359, and 12.4 shows 12.
    const Case cases[] = { { 359.6, "text 1943 at 0deg text 1923" },
        { 359.4, "text 1943 at 359deg text 1923" }, { 12.4, "text 1943 at 12deg text 1923" } };
    for (const Case& c : cases) {
        Ready(c.angle);
        ASSERT_TRUE(screen->GetController().IsMoveInProgress());
        screen->GetController().ProcessPointsCoordinates(Point(0.1, 0.1, c.angle));
        EXPECT_EQ(Title(), c.title) << c.angle;
        screen->StopMove();
    }
    // All-in-one: the angle alone.
    screen->EnableAllInOne();
    // In all-in-one the second part of the title is dropped.
    EXPECT_EQ(Title(), "text 1943 at ---deg");
    // A single-plane sensor's title names the direction only.
    MoveBoxAnswerer leaving;
    ASSERT_TRUE(screen->SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant()));
    UseSensor(CMDCommon::DEVICE_TYPE_BRIXEL);
    // The Brixel is opened with QVariant(1) and its title has no angle part.
    ASSERT_NE(Open(QVariant(1)), nullptr);
    EXPECT_EQ(Title(), "text 1943 text 1807");
}

TEST_F(MoveDisplayTest, TheLedsFollowTheStatesAndTheTolerances)
{
    StartHardwareUnit();
    // The vertical values 0.02 and 0.01 are inside the table below, and the horizontal values 0.4
    // and 0.3 are outside it.
    Measure(CouplingAt(1), 0.02, 0.01, 0.4, 0.3);
    ASSERT_NE(Open(QVariant(0)), nullptr);
    DetachStates();
    CSHMoveController& controller = screen->GetController();
    CBCoupling* coupling = CouplingAt(1);
    // Sets the state without the screen's own handling, recomputes the LEDs for the coupling and
    // returns only the user LED bits.
    auto leds = [&](int state) {
        controller.SetMoveState(state, true);
        screen->UpdateToleranceLeds(coupling);
        return LedsOn() & CMSMeasurementView::LED_ALL_USER;
    };
    coupling->SetToleranceEnabled(false, CBTolerance::TOLERANCE_TABLE);
    // State 0 lights no user LED, and states 1, 2, 8 and 9 each light 4.
    EXPECT_EQ(leds(0), 0);
    for (int state : { 1, 2, 8, 9 })
        EXPECT_EQ(leds(state), 4) << state;
    // Without tolerance evaluation the laser position decides.
    screen->UpdateLaserPosition(CMDCommon::LASER_POSITION_CENTERED);
    // In state 6 without tolerance evaluation the laser position decides: CENTERED lights 64 and
    // END lights 8.
    EXPECT_EQ(leds(6), 64);
    screen->UpdateLaserPosition(CMDCommon::LASER_POSITION_END);
    EXPECT_EQ(leds(6), 8);
    // The tolerance table: vertically good, horizontally outside.
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_TABLE);
    Q3ValueList<CBToleranceTable::STableRow> rows;
    rows.append({ 3000, 0.09, 0.08, 0.05, 0.04 });
    coupling->GetToleranceTable().SetTableRows(rows);
    // The checks confirm the table's verdicts before the LEDs are judged: vertical gives 0 and
    // horizontal gives 2.
    ASSERT_EQ(coupling->IsInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET), 0);
    ASSERT_EQ(coupling->IsInTolerances(DIRECTION_X, RESULT_MEASURED_TO_TARGET), 2);
    // The vertical view is judged first, and it is within tolerance, so 64 is lit.
    EXPECT_EQ(leds(6), 64);
    controller.SetMoveState(0, true);
    screen->OnMenu(CSHFeetResults::MENU_HORIZONTAL);
    // The horizontal view is outside tolerance, and it lights 8 when it is in the poor band and 4
    // otherwise.
    const int outside = coupling->IsInPoorTolerances(DIRECTION_X, RESULT_MEASURED_TO_TARGET) ? 8 : 4;
    EXPECT_EQ(leds(6), outside);
    // All-in-one judges both directions.
    UseSensor(CMDCommon::DEVICE_TYPE_GYRENTA);
    controller.SetMoveState(0, true);
    screen->OnMenu(CSHFeetResults::MENU_VERTICAL);
    screen->OnMenu(CSHMove::MENU_VIEW_ALL_IN_ONE);
    ASSERT_TRUE(screen->IsAllInOne());
    // All-in-one needs both directions inside tolerance, so the horizontal result still decides,
    // and state 0 still lights nothing.
    EXPECT_EQ(leds(6), outside);
    EXPECT_EQ(leds(0), 0);
}

// The smiley judges the two values beside it: while they read "---" (the
// move has not started) it shows no level, though the stored measurement is
// inside its tolerance; with the live values it shows theirs.
TEST_F(MoveDisplayTest, TheSmileyShowsNoLevelWhileTheValuesReadDashes)
{
    CBCoupling* coupling = CouplingAt(1);
    // Both directions are inside the table, so the stored measurement alone would give a good
    // level.
    Measure(coupling, 0.02, 0.01, 0.02, 0.01);
    coupling->SetToleranceEnabled(true, CBTolerance::TOLERANCE_TABLE);
    Q3ValueList<CBToleranceTable::STableRow> rows;
    rows.append({ 3000, 0.09, 0.08, 0.05, 0.04 });
    coupling->GetToleranceTable().SetTableRows(rows);
    ASSERT_EQ(coupling->IsInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET), 0);
    const QImage neutral = CDSDisplayScheme::GetPixmap(0x08004058).toImage();
    ASSERT_FALSE(neutral.isNull());
    // The neutral picture must load and must differ from picture 0x08004004, or comparing against
    // it would prove nothing.
    ASSERT_NE(neutral, CDSDisplayScheme::GetPixmap(0x08004004).toImage());
    // Returns a null image when the label shows no pixmap, so a missing picture never equals
    // neutral.
    auto smiley = [this] {
        const QPixmap* shown = screen->m_pLSmiley->pixmap();
        return shown ? shown->toImage() : QImage();
    };

    ASSERT_NE(Open(QVariant(0)), nullptr);
    EXPECT_EQ(screen->m_pLAngleValue->text(), CBBaseValue::EMPTY_STRING);
    EXPECT_EQ(screen->m_pLOffsetValue->text(), CBBaseValue::EMPTY_STRING);
    EXPECT_EQ(smiley(), neutral);

    Ready();
    ASSERT_TRUE(screen->GetController().IsMoveInProgress());
    // A full second passes, which is at least the 600 ms interval, so the reading below is allowed
    // to refresh the values.
    clock.monotonic += 1000;
    screen->GetController().ProcessPointsCoordinates(Point(0.1, 0.1, 45.0));
    Settle();
    EXPECT_NE(screen->m_pLAngleValue->text(), CBBaseValue::EMPTY_STRING);
    EXPECT_FALSE(smiley().isNull());
    EXPECT_NE(smiley(), neutral);
}

TEST_F(MoveDisplayTest, TheTemperatureWarningIsPaintedAtItsPlace)
{
    ASSERT_NE(Open(QVariant(0)), nullptr);
    const QImage picture = CDSDisplayScheme::GetPixmap(0x0800301B).toImage();
    ASSERT_FALSE(picture.isNull());
    auto paint = [this] {
        QImage image(320, 240, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        screen->PaintWidget(painter, QRect(0, 0, 320, 240));
        return image;
    };
    // The centre pixel of the picture, used to find it in the painted screen.
    const QPoint inside(picture.width() / 2, picture.height() / 2);
    // Status 5 shows no temperature warning, while status 6 shows it on the screen and sets the
    // feet results' flag.
    screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(5));
    EXPECT_FALSE(screen->IsTemperatureWarningShown());
    screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(6));
    EXPECT_TRUE(screen->IsTemperatureWarningShown());
    EXPECT_TRUE(screen->m_pFeetResults->m_bShowTemperatureWarning);
    const QImage painted = paint();
    // The painted picture is expected with its top-left corner at (278, 126), so the centre pixels
    // must match.
    EXPECT_EQ(painted.pixel(QPoint(278, 126) + inside), picture.pixel(inside));
}

TEST_F(MoveDisplayTest, WithoutATrainControllerNothingIsShownAndNothingBreaks)
{
    ASSERT_NE(Open(QVariant(0)), nullptr);
    const QString title = Title();
    MoveBoxAnswerer leaving;
    ASSERT_TRUE(screen->SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant()));
    // Leaving the screen first, then destroying the singleton, leaves the screen with no train
    // controller to use.
    CJXSingleton<CSHTrainController>::DestroyInstance();
    EXPECT_TRUE(screen->CanOpen());
    screen->UpdateTitle();
    screen->UpdateToleranceLeds(nullptr);
    screen->RefreshResults();
    screen->UpdateAllInOne();
    screen->SelectMovedMachine(true);
    screen->UpdatePointCoordinates(Point(0.1, 0.1, 45.0));
    // None of the calls above changes the title, and none of them recreates the singleton.
    EXPECT_EQ(Title(), title);
    EXPECT_FALSE(CJXSingleton<CSHTrainController>::CheckInstance());
}

// ---- the all-in-one form --------------------------------------------------------------

namespace {

class MoveLargeForm : public QWidget {
public:
    // The hint is wider than the form's 320 but lower than its 240, so only the width grows,
    // giving 400 x 240.
    QSize minimumSizeHint() const override { return QSize(400, 200); }
};

} // namespace

TEST(AllInOneForm, SetupBuildsTheWidgetsInOrderWithTheirGeometry)
{
    QWidget form;
    Ui_CSHAllInOneResults ui;
    ui.setupUi(&form);
    EXPECT_EQ(form.objectName(), "CSHAllInOneResults");
    EXPECT_EQ(form.size(), QSize(320, 240));
    struct Row {
        QWidget* widget;
        const char* name;
        QWidget* parent;
        QRect geometry;
    };
    const Row rows[] = {
        { ui.m_pFV1, "m_pFV1", &form, QRect(10, 26, 129, 31) },
        { ui.m_pLVAngle, "m_pLVAngle", ui.m_pFV1, QRect(0, 0, 94, 31) },
        { ui.m_pLVIcon1, "m_pLVIcon1", ui.m_pFV1, QRect(94, 0, 35, 31) },
        { ui.m_pFV2, "m_pFV2", &form, QRect(10, 60, 129, 31) },
        { ui.m_pLVIcon2, "m_pLVIcon2", ui.m_pFV2, QRect(94, 0, 35, 31) },
        { ui.m_pLVOffset, "m_pLVOffset", ui.m_pFV2, QRect(0, 0, 94, 31) },
        { ui.m_pFH2, "m_pFH2", &form, QRect(6, 173, 129, 31) },
        { ui.m_pLHIcon2, "m_pLHIcon2", ui.m_pFH2, QRect(94, 0, 35, 31) },
        { ui.m_pLHOffset, "m_pLHOffset", ui.m_pFH2, QRect(0, 0, 94, 31) },
        { ui.m_pFH1, "m_pFH1", &form, QRect(6, 144, 129, 31) },
        { ui.m_pLHIcon1, "m_pLHIcon1", ui.m_pFH1, QRect(94, 0, 35, 31) },
        { ui.m_pLHAngle, "m_pLHAngle", ui.m_pFH1, QRect(0, 0, 94, 31) },
        { ui.m_pLVerticalResult, "m_pLVerticalResult", &form, QRect(30, 0, 111, 17) },
        { ui.m_pLVerticalIcon, "m_pLVerticalIcon", &form, QRect(0, 0, 20, 18) },
        { ui.m_pLHorizontalResult, "m_pLHorizontalResult", &form, QRect(30, 120, 176, 17) },
        { ui.m_pLHorizontalIcon, "m_pLHorizontalIcon", &form, QRect(0, 120, 21, 17) },
        { ui.m_pAllInOneHorizontal, "m_pAllInOneHorizontal", &form, QRect(140, 160, 171, 41) },
        { ui.m_pLIconTargets, "m_pLIconTargets", &form, QRect(290, 10, 21, 17) },
        { ui.m_pLIconThermal, "m_pLIconThermal", &form, QRect(270, 10, 21, 17) },
        { ui.m_pAllInOneVertical, "m_pAllInOneVertical", &form, QRect(140, 30, 171, 61) },
    };
    // Created in this order: every widget after the one before it.
    QList<QObject*> created;
    // A depth-first walk over widget children in creation order, so each frame is followed by its
    // own labels.
    std::function<void(QObject*)> walk = [&](QObject* parent) {
        for (QObject* child : parent->children()) {
            if (child->isWidgetType()) {
                created << child;
                walk(child);
            }
        }
    };
    walk(&form);
    QList<QObject*> widgets;
    for (QObject* object : created) {
        if (!object->objectName().isEmpty() && object->objectName().startsWith("m_p"))
            widgets << object;
    }
    // Twenty named widgets, one for each row below, with none missing and none extra.
    ASSERT_EQ(widgets.size(), 20);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.widget, nullptr);
        EXPECT_EQ(row.widget->objectName(), QString(row.name));
        EXPECT_EQ(row.widget->parentWidget(), row.parent);
        EXPECT_EQ(row.widget->geometry(), row.geometry);
    }
    // The form's children in the order of the table.
    QStringList topLevel;
    for (QObject* child : form.children())
        topLevel << child->objectName();
    // The form's direct children keep their creation order, so each frame comes before the loose
    // labels and the two all-in-one panels.
    EXPECT_EQ(topLevel,
        (QStringList { "m_pFV1", "m_pFV2", "m_pFH2", "m_pFH1", "m_pLVerticalResult", "m_pLVerticalIcon",
            "m_pLHorizontalResult", "m_pLHorizontalIcon", "m_pAllInOneHorizontal", "m_pLIconTargets",
            "m_pLIconThermal", "m_pAllInOneVertical" }));
    // The value palette and the alignments.
    const QPalette palette = ui.m_pLHAngle->palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::WindowText), QColor(0, 85, 0));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(122, 121, 120));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Window), QColor(207, 207, 176));
    // 130 is Qt::AlignRight | Qt::AlignVCenter (0x02 | 0x80), and 129 is Qt::AlignLeft |
    // Qt::AlignVCenter (0x01 | 0x80).
    EXPECT_EQ(int(ui.m_pLVIcon1->alignment()), 130);
    EXPECT_EQ(int(ui.m_pLHOffset->alignment()), 129);
    EXPECT_EQ(ui.m_pLHorizontalIcon->text(), "(H)");
    EXPECT_EQ(ui.m_pLVAngle->text(), "!-0.18");
    EXPECT_EQ(form.windowTitle(), "Form");
}

TEST(AllInOneForm, ANamedFormKeepsItsNameAndALargerFormItsSize)
{
    MoveLargeForm form;
    form.setObjectName("Mine");
    Ui_CSHAllInOneResults ui;
    ui.setupUi(&form);
    // setupUi sets the object name only when it is empty, so "Mine" is kept.
    EXPECT_EQ(form.objectName(), "Mine");
    EXPECT_EQ(form.size(), QSize(400, 240));
}
