// The live move screen: opening and closing, the state handling with its
// questions, keys, menu and coupling stepping.

#include "apps/shaft/tests/results/MoveFixture.h"

#include "apps/shaft/results/CSHAllInOneControl.h"
#include "apps/shaft/results/CSHFeetResultsControl.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBaseValue.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CJXLabelWithBackground.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"

#include <QLabel>
#include <QStringList>

namespace {

// The keys that choose a box's second option, and that cancel a box.
const QList<int> kMoveSecondOption { 0x3003, 0x3008 };
// Each list is the key list one box gets from MoveBoxAnswerer: both keys of the second-option list
// go to the box's list widget, and the cancel key goes to the box.
const QList<int> kMoveCancel { 0x3009 };

// Exposes the menu's m_iDefaultItem, so a test can read which option is preselected.
class MoveMenuProbe : public CJXMenu {
public:
    using CJXMenu::CJXMenu;
    int DefaultItem() const { return m_iDefaultItem; }
};

} // namespace

class MoveScreenTest : public MoveTest {
protected:
    // A move of the screen's sensor, started from readings.
    void StartMoving()
    {
        // Relies on the default 45 degree ready readings; a failed assertion ends this helper, not
        // the calling test.
        Ready();
        ASSERT_TRUE(screen->GetController().IsMoveInProgress());
    }
    QList<int> MenuIds(int* defaultItem = nullptr)
    {
        // A fresh menu per call, filled by the screen, so the ids reflect the screen's state at
        // that moment and keep the menu's order.
        MoveMenuProbe menu(screen);
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        if (defaultItem)
            *defaultItem = menu.DefaultItem();
        return ids;
    }
    // Window ids opened so far, as the test window manager recorded them.
    QList<int> Opened() const { return manager->OpenedIds(); }
};

TEST_F(MoveScreenTest, OpeningStartsTheMoveInTheGivenDirectionAndKeepsTheDeviceAwake)
{
    // Started before opening, so sleep mode and LEDs are read from the simulated unit.
    StartHardwareUnit();
    ASSERT_NE(Open(QVariant(0)), nullptr);
    EXPECT_FALSE(CJXApplication::s_bAllowSleepMode);
    EXPECT_FALSE(CJXHardware::IsSleepModeEnabled());
    // Parameter 0 opens the screen in the Y direction, and the controller moves in that same
    // direction.
    EXPECT_EQ(screen->GetDirection(), DIRECTION_Y);
    EXPECT_EQ(screen->GetController().GetMoveDirection(), int(DIRECTION_Y));
    EXPECT_FALSE(screen->IsAllInOne());
    // The right machine is static: the left one is moved.
    EXPECT_EQ(screen->GetMovedMachines(), QList<CBMachine*> { MachineAt(0) });
    EXPECT_EQ(screen->GetController().GetMachine(), MachineAt(0));
    EXPECT_EQ(StatusText(), Text(215));

    StartMoving();
    EXPECT_EQ(StatusText(), Text(2765));
    EXPECT_TRUE(screen->AreDimensionsComplete());

    // Leaving asks first; only Yes stops the move and leaves.
    for (const QList<int>& answer : { kMoveSecondOption, kMoveCancel }) {
        // A new answerer in each pass, whose single key list answers the leave question; neither
        // answer lets SwitchTo leave.
        MoveBoxAnswerer no({ answer });
        EXPECT_FALSE(screen->SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant()));
        EXPECT_EQ(no.texts, QStringList { Text(3592) });
        EXPECT_TRUE(screen->GetController().IsMoveInProgress());
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 5);
    }
    // With no key lists the leave question gets Enter, the Yes answer.
    MoveBoxAnswerer yes;
    EXPECT_TRUE(screen->SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant()));
    EXPECT_EQ(yes.texts, QStringList { Text(3592) });
    EXPECT_FALSE(screen->GetController().IsMoveInProgress());
    // Leaving gives back sleep mode, turns the user LEDs off and stores the application's
    // averaging in the train.
    EXPECT_TRUE(CJXApplication::s_bAllowSleepMode);
    EXPECT_TRUE(CJXHardware::IsSleepModeEnabled());
    EXPECT_EQ(LedsOn() & CMSMeasurementView::LED_ALL_USER, 0);
    EXPECT_DOUBLE_EQ(Train()->GetMoveAveraging(), CJXSensorApplication::Averaging());
}

TEST_F(MoveScreenTest, MoveAgainAsksTheDirectionOfASinglePlaneSensor)
{
    // Parameter 2 opens with no move direction, so the single-plane Brixel sensor is asked for one
    // once it is ready.
    ASSERT_NE(Open(QVariant(2)), nullptr);
    EXPECT_EQ(screen->GetController().GetMoveDirection(), CSHMoveController::UNDEFINED_ORIENTATION);
    EXPECT_FALSE(screen->IsAllInOne());
    {
        // Enter takes the displayed direction, horizontal after a move.
        MoveBoxAnswerer answers;
        // The answerer lives only in this block, so no box raised after it is answered.
        Ready();
        EXPECT_EQ(answers.texts, QStringList { Text(2653) });
    }
    EXPECT_EQ(screen->GetController().GetMoveDirection(), int(DIRECTION_X));
    EXPECT_TRUE(screen->GetController().IsMoveInProgress());
}

TEST_F(MoveScreenTest, MoveAgainShowsBothDirectionsOfATwoPlaneSensor)
{
    // Each pass installs a new sensor on the next port and reassigns channel 0; the screen is left
    // at the end of the pass, so the next pass opens it again.
    for (auto type : { CMDCommon::DEVICE_TYPE_GYRENTA, CMDCommon::DEVICE_TYPE_VESKGYR }) {
        SCOPED_TRACE(int(type));
        UseSensor(type);
        ASSERT_NE(Open(QVariant(2)), nullptr);
        EXPECT_TRUE(screen->IsAllInOne());
        EXPECT_TRUE(screen->m_pAllInOneVertical->isVisible());
        EXPECT_FALSE(screen->m_pFeetResults->isVisible());
        EXPECT_EQ(screen->GetController().GetMoveDirection(), int(DIRECTION_X));
        // No question: the move starts from the readings.
        MoveBoxAnswerer answers;
        // An angle of 10 degrees still starts the move, and no direction question is raised.
        Ready(10.0);
        EXPECT_TRUE(answers.texts.isEmpty());
        EXPECT_TRUE(screen->GetController().IsMoveInProgress());
        // Answers the leave question that a running move raises.
        MoveBoxAnswerer leaving;
        ASSERT_TRUE(screen->SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant()));
    }
}

TEST_F(MoveScreenTest, ACancelledDirectionQuestionLeavesToTheResults)
{
    ASSERT_NE(Open(QVariant(2)), nullptr);
    // The cancel key ends the direction question, and the screen leaves to window 1.
    MoveBoxAnswerer answers({ kMoveCancel });
    Ready();
    EXPECT_EQ(answers.texts, QStringList { Text(2653) });
    EXPECT_FALSE(screen->GetController().IsMoveInProgress());
    ASSERT_FALSE(manager->openings.isEmpty());
    EXPECT_EQ(manager->openings.last().id, 1);
    // The displayed direction is horizontal: the feet results open horizontally.
    EXPECT_EQ(manager->openings.last().parameter, QVariant(1));
}

TEST_F(MoveScreenTest, MissingCouplingDistancesOpenTheDimensions)
{
    // Clearing the sensor-to-laser distance of coupling 1 leaves its distances undefined, so the
    // screen refuses to open.
    CouplingAt(1)->SetDistFromSensorToLaser(-999.666, "");
    ASSERT_FALSE(CSHTrainController::AreCurrentCouplingDistancesDefined());
    MoveBoxAnswerer answers;
    // The single box gets Enter, and the dimensions window 30000 then opens with parameter 5, the
    // move window's id.
    EXPECT_FALSE(manager->CJXWindowManager::SwitchToMethod(5, QVariant(0), -1));
    EXPECT_EQ(answers.texts, QStringList { Text(1957) });
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings[0].id, 30000);
    EXPECT_EQ(manager->openings[0].parameter, QVariant(5));
}

TEST_F(MoveScreenTest, TheStopQuestionHoldsTheKeysAndItsAnswersStopTheMove)
{
    ASSERT_NE(Open(QVariant(0)), nullptr);
    StartMoving();
    // While the question is open F1 to F3 and Enter do nothing.
    bool sawOpenQuestion = false;
    int stopsDirection = 0;
    {
        // Answer 0 stops; the single-plane sensor is asked its direction again.
        MoveBoxAnswerer answers({ kMoveSecondOption });
        // Acts only on the first box, the stop question: inside that box's loop the screen must
        // report the question open, and the hard keys sent to it must change nothing.
        answers.beforeAnswer = [&](CJXMessageBox*) {
            if (answers.texts.size() != 1)
                return;
            sawOpenQuestion = screen->IsStopQuestionOpen();
            for (int key : { 0x300A, 0x300B, 0x300C, 0x3008 })
                screen->OnHardKey(key);
        };
        // Counts state 3 announcements; the screen is the receiver, so the connection ends with
        // it.
        QObject::connect(&screen->GetController(), &CSHMoveController::signalStateChanged, screen,
            [&](int state) { stopsDirection += state == 3 ? 1 : 0; });
        // Pressing 0x3008 raises the stop question; its second option stops the move, and the
        // direction question follows as the second box.
        Press(0x3008);
        // The second box appears only after the first has been answered, so the test waits for
        // both texts.
        EXPECT_TRUE(k4test::WaitFor([&] { return answers.texts.size() == 2; }));
        Settle();
        EXPECT_EQ(answers.texts, (QStringList { Text(2780), Text(2653) }));
    }
    EXPECT_TRUE(sawOpenQuestion);
    EXPECT_TRUE(manager->openings.isEmpty());
    EXPECT_FALSE(screen->IsStopQuestionOpen());
    EXPECT_TRUE(screen->IsMoveStopped());
    EXPECT_EQ(stopsDirection, 1);
    // The direction answered, the ready sensor moves again.
    ASSERT_TRUE(screen->GetController().IsMoveInProgress());

    // Answer 1 stops and measures again.
    MoveBoxAnswerer again;
    // The stop question raised by 0x300A gets the default Enter, and window 30001 opens.
    Press(0x300A);
    EXPECT_EQ(again.texts, QStringList { Text(2780) });
    EXPECT_FALSE(screen->GetController().IsMoveInProgress());
    EXPECT_EQ(Opened(), QList<int> { 30001 });
}

TEST_F(MoveScreenTest, ACancelledStopQuestionKeepsTheMove)
{
    ASSERT_NE(Open(QVariant(0)), nullptr);
    StartMoving();
    MoveBoxAnswerer answers({ kMoveCancel });
    // AskStopMove returns false for a cancelled question, and the defer count is back at zero
    // afterwards.
    EXPECT_FALSE(screen->AskStopMove());
    EXPECT_TRUE(screen->GetController().IsMoveInProgress());
    EXPECT_FALSE(screen->IsStopQuestionOpen());
    EXPECT_EQ(screen->GetDeferCount(), 0);
}

TEST_F(MoveScreenTest, JoystickStepsCouplingsOnlyWithoutAMove)
{
    // Three machines give couplings at 1 and 3 and a static machine 4, so both machines beside
    // coupling 1 are free.
    BuildTrain(3);
    {
        // Both machines beside the first coupling are free: the user picks the left one.
        MoveBoxAnswerer answers;
        // Opening asks which machine to move, and Enter takes the left one.
        ASSERT_NE(Open(QVariant(0)), nullptr);
        EXPECT_EQ(answers.texts, QStringList { Text(1947) });
    }
    EXPECT_EQ(screen->GetMovedMachines(), QList<CBMachine*> { MachineAt(0) });
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 1);
    // 0x3001 steps from coupling 1 to coupling 3 and 0x3004 steps back, while no move runs.
    Press(0x3001);
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 3);
    // The new coupling's free machine is the moved one.
    EXPECT_EQ(screen->GetMovedMachines(), QList<CBMachine*> { MachineAt(2) });
    Press(0x3004);
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 1);

    StartMoving();
    // During the move both stepping keys leave coupling 1 selected and show hint 2346 instead.
    Press(0x3001);
    Press(0x3005);
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT), 1);
    EXPECT_EQ(HintText(), Text(2346));
}

TEST_F(MoveScreenTest, TheMenuOffersWhatTheMoveAllows)
{
    ASSERT_NE(Open(QVariant(0)), nullptr);
    int defaultItem = 0;
    // Before a move 1001, 1003, 1004, 1005 and 6 are offered, with 1001 preselected; 1000 and 1007
    // are not offered.
    QList<int> ids = MenuIds(&defaultItem);
    for (int id : { 1001, 1003, 1004, 6, 1005, 1007 })
        EXPECT_EQ(ids.contains(id), id != 1007) << id;
    EXPECT_FALSE(ids.contains(1000));
    EXPECT_EQ(defaultItem, 1001);

    StartMoving();
    // During the move 1000 becomes the default and 1007 appears, while 1001, 6, 1005 and 1006 are
    // withdrawn.
    ids = MenuIds(&defaultItem);
    for (int id : { 1000, 1002, 1003, 1004, 1007 })
        EXPECT_TRUE(ids.contains(id)) << id;
    for (int id : { 1001, 6, 1005, 1006 })
        EXPECT_FALSE(ids.contains(id)) << id;
    EXPECT_EQ(defaultItem, 1000);

    // The views of a single-plane sensor are locked during the move.
    screen->OnMenu(CSHFeetResults::MENU_HORIZONTAL);
    EXPECT_EQ(screen->GetDirection(), DIRECTION_Y);
}

TEST_F(MoveScreenTest, UpAndDownCycleTheDisplayModesOfTwoPlaneSensors)
{
    // A two-plane sensor opened without a parameter starts outside the all-in-one view.
    UseSensor(CMDCommon::DEVICE_TYPE_GYRENTA);
    ASSERT_NE(Open(QVariant()), nullptr);
    ASSERT_FALSE(screen->IsAllInOne());
    struct Step {
        int key;
        bool allInOne;
        EDirection direction;
    };
    // The menu switches to all-in-one first, so the key table starts from there.
    screen->OnMenu(CSHMove::MENU_VIEW_ALL_IN_ONE);
    ASSERT_TRUE(screen->IsAllInOne());
    // From all-in-one, 0x3002 goes to X, then Y, then back to all-in-one keeping Y; 0x3003 goes to
    // Y, then X, then all-in-one keeping X; m_pFV1 is visible exactly in all-in-one.
    const Step steps[]
        = { { 0x3002, false, DIRECTION_X }, { 0x3002, false, DIRECTION_Y }, { 0x3002, true, DIRECTION_Y },
              { 0x3003, false, DIRECTION_Y }, { 0x3003, false, DIRECTION_X }, { 0x3003, true, DIRECTION_X } };
    for (const Step& step : steps) {
        Press(step.key);
        EXPECT_EQ(screen->IsAllInOne(), step.allInOne);
        EXPECT_EQ(screen->GetDirection(), step.direction);
        EXPECT_EQ(screen->m_pFV1->isVisible(), step.allInOne);
    }
    // Cycling the display leaves the controller's move direction at X.
    EXPECT_EQ(screen->GetController().GetMoveDirection(), int(DIRECTION_X));
}

TEST_F(MoveScreenTest, AStateArrivingDuringAQuestionIsHandledOnceAfterwards)
{
    ASSERT_NE(Open(QVariant(0)), nullptr);
    Ready();
    ASSERT_TRUE(screen->GetController().IsMoveInProgress());
    // During a question the laser goes to the edge and comes back: nothing
    // is handled afterwards, since the state is the one before.
    k4test::WhenModalRuns<CJXMessageBox>(screen, [&](CJXMessageBox* box) {
        // Runs inside the stop question's modal loop: the laser goes to the end and back, then the
        // callback marks the box answered and posts the cancel key itself.
        screen->GetController().ProcessLaserPosition(CMDCommon::LASER_POSITION_END);
        screen->GetController().ProcessLaserPosition(CMDCommon::LASER_POSITION_OK);
        QCoreApplication::processEvents();
        EXPECT_FALSE(screen->GetPrismAdjustPopup().isVisible());
        box->setProperty("answered", true);
        k4test::PostKeys(box, kMoveCancel);
    });
    // Cancelled, so AskStopMove returns false; the end-and-back pair leaves no state to handle
    // once the box has closed.
    EXPECT_FALSE(screen->AskStopMove());
    Settle();
    EXPECT_FALSE(screen->GetPrismAdjustPopup().isVisible());
    // A state that differs afterwards is handled once.
    k4test::WhenModalRuns<CJXMessageBox>(screen, [&](CJXMessageBox* box) {
        // This time the laser stays at the end, so the deferred state differs, and the prism popup
        // opens once the box has closed, with hint 3397.
        screen->GetController().ProcessLaserPosition(CMDCommon::LASER_POSITION_END);
        QCoreApplication::processEvents();
        EXPECT_FALSE(screen->GetPrismAdjustPopup().isVisible());
        box->setProperty("answered", true);
        k4test::PostKeys(box, kMoveCancel);
    });
    EXPECT_FALSE(screen->AskStopMove());
    Settle();
    EXPECT_TRUE(screen->GetPrismAdjustPopup().isVisible());
    EXPECT_EQ(HintText(), Text(3397));
}

TEST_F(MoveScreenTest, SensorEventsThatNeverStartAreRetried)
{
    // Every start of the controller announces state 0.
    int starts = 0;
    // Connected only after Open, so only starts after the screen's first one are counted.
    auto count = [&](MoveScreenProbe* probe) {
        QObject::connect(&probe->GetController(), &CSHMoveController::signalStateChanged, probe,
            [&](int state, int) { starts += state == 0 ? 1 : 0; });
    };
    // Events that never start make the screen retry, and with s_iStartRetryMs lowered to 20 in
    // SetUp three starts come quickly.
    UseSensor(CMDCommon::DEVICE_TYPE_BRIXEL, false);
    ASSERT_NE(Open(QVariant(0)), nullptr);
    count(screen);
    EXPECT_TRUE(k4test::WaitFor([&] { return starts >= 3; }));
    // Once the screen is closed no start follows.
    ASSERT_TRUE(screen->SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant()));
    Settle();
    const int after = starts;
    // A predicate that is never true turns WaitFor into a plain wait with a limit of 100.
    k4test::WaitFor([] { return false; }, 100);
    EXPECT_EQ(starts, after);
}

TEST_F(MoveScreenTest, ASensorWhoseEventsRunIsStartedOnce)
{
    int starts = 0;
    ASSERT_NE(Open(QVariant(0)), nullptr);
    QObject::connect(&screen->GetController(), &CSHMoveController::signalStateChanged, screen,
        [&](int state, int) { starts += state == 0 ? 1 : 0; });
    // The same plain wait: with events running, no further start arrives after opening.
    k4test::WaitFor([] { return false; }, 100);
    EXPECT_EQ(starts, 0);
}

TEST_F(MoveScreenTest, StartStepsLeftOverFromAnEarlierOpeningStartNothing)
{
    // The window is kept between openings: a step of the start sequence
    // still pending from the one before must not start the sensor again
    // and so put a running move back to "not ready".
    struct Case {
        const char* name;
        // The earlier opening started its sensor (its start check is
        // pending) or was left before any step ran.
        bool started;
        int retryMs;
        int startMs;
    };
    // The pending check must come after the next opening has begun and
    // before that one's own start: the two are far apart.
    const Case cases[]
        = { { "left before its start", false, 20, 1 }, { "start check pending", true, 100, 200 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both statics are set for each case; TearDown restores the originals saved in SetUp.
        CSHMove::s_iStartRetryMs = c.retryMs;
        CSHMove::s_iStartCallbackMs = 1;
        // The started case opens fully, so its start check is pending; the other case switches to
        // window 5 and leaves at once, before any start step has run.
        if (c.started) {
            ASSERT_NE(Open(QVariant(0)), nullptr);
        } else {
            CJXStatusBarWidget::GetInstance();
            ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(5, QVariant(0), -1));
            screen = moveManager->move;
            ASSERT_NE(screen, nullptr);
        }
        ASSERT_TRUE(screen->SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant()));
        // A sensor of its own, whose events nobody has started yet.
        UseSensor(CMDCommon::DEVICE_TYPE_BRIXEL);
        // The sensor added just before is new, so its recorded tasks come from the second opening
        // only.
        devtest::TestDeviceController* device = devtest::TestControllerOf(sensorId);
        ASSERT_NE(device, nullptr);
        // Counts the start-events tasks sent to that device.
        auto starts = [device] {
            int n = 0;
            for (const devtest::RecordedTask& recorded : device->Tasks())
                n += recorded.task.m_iTaskType == CMDTask::TASK_START_EVENTS ? 1 : 0;
            return n;
        };
        // The second opening's start is delayed by startMs, so a leftover step from the first
        // opening would fall before it.
        CSHMove::s_iStartCallbackMs = c.startMs;
        ASSERT_NE(Open(QVariant(0)), nullptr);
        Ready();
        ASSERT_TRUE(screen->GetController().IsMoveInProgress());
        EXPECT_TRUE(k4test::WaitFor([&] { return starts() >= 1; }));
        // Waits for leftover steps, 20 + 2 = 22 in the first case and 100 + 400 = 500 in the
        // second, and ends early if a second start or a stopped move appears.
        k4test::WaitFor([&] { return starts() > 1 || !screen->GetController().IsMoveInProgress(); },
            c.retryMs + 2 * c.startMs);
        EXPECT_EQ(starts(), 1);
        EXPECT_TRUE(screen->GetController().IsMoveInProgress());
        // Leaving with a running move asks first, and the answerer gives that question Enter.
        MoveBoxAnswerer leaving;
        ASSERT_TRUE(screen->SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant()));
    }
}

TEST_F(MoveScreenTest, AfterAStaticMeasurementTheAngleMayBeEnteredByHand)
{
    // A Brixel measurement in mode 2 on coupling 1 gives the static measurement that precedes the
    // manual-angle question.
    CBBaseMeasurement* measurement
        = CouplingAt(1)->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true);
    ASSERT_NE(measurement, nullptr);
    measurement->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
    struct Case {
        QList<int> answer;
        bool vertical;
        bool asked;
        bool manual;
        bool started;
    };
    const Case cases[] = {
        { {}, false, true, true, true }, // Yes
        { kMoveSecondOption, false, true, false, true }, // No
        { kMoveCancel, false, true, false, false },
        { {}, true, false, true, true }, // a vertical train: no question
    };
    for (const Case& c : cases) {
        // Traces each case as answer size times ten plus vertical: Yes is 0, No 20, Cancel 10 and
        // the vertical train 1.
        SCOPED_TRACE(c.answer.size() * 10 + int(c.vertical));
        Train()->SetTrainType(c.vertical ? CBTrain::TRAIN_TYPE_VERTICAL : CBTrain::TRAIN_TYPE_HORIZONTAL);
        // An empty answer list means the box gets Enter.
        MoveBoxAnswerer answers(c.answer.isEmpty() ? QList<QList<int>>() : QList<QList<int>> { c.answer });
        CJXStatusBarWidget::GetInstance();
        ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(5, QVariant(0), -1));
        screen = moveManager->move;
        ASSERT_NE(screen, nullptr);
        // The question runs inside the start sequence: answered, the
        // sequence has gone past it.
        if (c.asked) {
            EXPECT_TRUE(k4test::WaitFor([&] { return !answers.texts.isEmpty(); }));
        }
        if (c.started) {
            EXPECT_TRUE(k4test::WaitFor([this] { return screen->GetController().GetViewCount() > 0; }));
        } else {
            // A cancelled question never starts the controller, so this wait is limited to 100 and
            // its result is ignored.
            k4test::WaitFor([this] { return screen->GetController().GetViewCount() > 0; }, 100);
        }
        Settle();
        EXPECT_EQ(answers.texts, c.asked ? QStringList { Text(3594) } : QStringList());
        EXPECT_EQ(screen->IsManualAngle(), c.manual);
        EXPECT_EQ(screen->GetController().GetViewCount() > 0, c.started);
        // Each case leaves the screen, so the next case opens it again.
        ASSERT_TRUE(screen->SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant()));
    }
}

TEST_F(MoveScreenTest, AnotherSensorFamilyLeadsToTheDimensions)
{
    ASSERT_NE(Open(QVariant(0)), nullptr);
    devtest::TestDeviceScript script;
    script.reportedType = CMDCommon::DEVICE_TYPE_GYRENTA;
    families.Install(CMDCommon::DEVICE_TYPE_GYRENTA, script);
    // The second family's device takes PORT_IRDA directly, outside the fixture's port counter.
    const int gyrenta
        = CMDSensorModel::GetInstance()->AddDevice(CMDCommon::DEVICE_TYPE_GYRENTA, CJXPort::PORT_IRDA);
    ASSERT_GE(gyrenta, 0);
    MoveBoxAnswerer answers;
    // Changing to it raises one box whose %1 is filled with Text(3251); the device type changes,
    // and the dimensions open with 5 and "sensorchanged".
    screen->ChangeSensor(gyrenta);
    EXPECT_EQ(answers.texts, QStringList { "text 3396 " + Text(3251) });
    EXPECT_EQ(CSHTrainController::GetCurrentDeviceType(), int(CMDCommon::DEVICE_TYPE_GYRENTA));
    ASSERT_EQ(manager->openings.size(), 1);
    EXPECT_EQ(manager->openings[0].id, 30000);
    EXPECT_EQ(manager->openings[0].parameter, QVariant(QVariantList { 5, QString("sensorchanged") }));
}

TEST_F(MoveScreenTest, AnAveragingEventReachesIndicatorControllerAndTrain)
{
    ASSERT_NE(Open(QVariant(0)), nullptr);
    const double averaging = CJXSensorApplication::Averaging();
    ASSERT_GT(averaging, 0.0);
    // 77 is recorded as the pending averaging event id, so OnSensor with that id is taken as the
    // averaging answer, and the id is reset to refused.
    CJXSensorApplication::AveragingEventId(77);
    screen->OnSensor(sensorId, 77, CJXValueSet(), true);
    EXPECT_EQ(CJXSensorApplication::AveragingEventId(), int(CJXSensorApplication::AVERAGING_REFUSED));
    // The value applied afterwards, not the one read before, is what the hint, the controller, the
    // sensor controller and the train must all show.
    const double applied = CJXSensorApplication::Averaging();
    EXPECT_EQ(HintText(), "text 3394 " + CMSMeasurementView::GetFormattedAveraging(applied));
    EXPECT_DOUBLE_EQ(screen->GetController().GetCurrentAveraging(), applied);
    EXPECT_DOUBLE_EQ(CMDSensorController::GetAveragingLevel(), applied);
    EXPECT_DOUBLE_EQ(Train()->GetMoveAveraging(), applied);
}

TEST_F(MoveScreenTest, ReadingsDuringAMoveShowTheMovedValuesAndStayInTheCoupling)
{
    CBCoupling* coupling = CouplingAt(1);
    // A manual measurement with values in both directions, used to average, gives the move its
    // starting values.
    auto* measured = qobject_cast<CBManualMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, true));
    ASSERT_NE(measured, nullptr);
    ASSERT_TRUE(measured->SetValues(0.05, 0.1, DIRECTION_Y, *coupling));
    ASSERT_TRUE(measured->SetValues(0.02, -0.1, DIRECTION_X, *coupling));
    measured->SetUsedToAverage(true);
    ASSERT_NE(Open(QVariant(0)), nullptr);
    // Not yet moving: no values.
    EXPECT_EQ(screen->m_pLAngleValue->text(), CBBaseValue::EMPTY_STRING);
    StartMoving();

    // The machine moves under the sensor at the diagonal position: every
    // reading refreshes the coupling's values and the moved machine's feet.
    CSHMoveController& controller = screen->GetController();
    QStringList shown;
    // Each of the four readings advances the clock by 1000 and shifts the points, e.g. the last
    // one is at x 0.25 and y 0.16.
    for (int i = 0; i < 4; ++i) {
        clock.monotonic += 1000;
        controller.ProcessPointsCoordinates(Point(0.1 + 0.05 * i, 0.1 + 0.02 * i, 45.0));
        Settle();
        const QString values = screen->m_pLAngleValue->text() + "|" + screen->m_pLOffsetValue->text() + "|"
            + screen->m_pLLeftValue->text() + "|" + screen->m_pLRightValue->text();
        // EMPTY_STRING marks a label with no value, so all four labels must hold a value after
        // every reading.
        EXPECT_FALSE(values.contains(CBBaseValue::EMPTY_STRING)) << values.toStdString();
        shown << values;
    }
    EXPECT_EQ(controller.GetLiveReadingCount(), 4);
    EXPECT_NE(shown.first(), shown.last());

    // Stopped, the move stays in the coupling as its newest measurement.
    MoveBoxAnswerer yes;
    // 0x3008 raises the stop question, and the default Enter answers it, stopping the move.
    Press(0x3008);
    EXPECT_EQ(yes.texts, QStringList { Text(2780) });
    EXPECT_FALSE(controller.IsMoveInProgress());
    // The manual measurement stays at index 0 and the stopped move is added at index 1, with a
    // current angle apart from its initial one.
    ASSERT_EQ(coupling->GetNumberOfMeasurements(), 2);
    auto* move = qobject_cast<CBMoveMeasurement*>(coupling->GetMeasurementAt(1));
    ASSERT_NE(move, nullptr);
    EXPECT_NE(move->GetCurrentAngle(DIRECTION_Y), move->GetInitAngle(DIRECTION_Y));
}
