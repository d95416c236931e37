// The live move controller on the program's train controller, with a
// device of the test family on the measurement channel and readings that
// the tests hand to it as the sensor controller would.

#include "apps/shaft/results/CSHMoveController.h"
#include "apps/shaft/tests/ShaftShellFixture.h"
#include "devcore/framework/CMDSensorView.h"
#include "devproto/CMDStatusSet.h"
#include "hardware/CJXSystemClock.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBTrainProperties.h"

#include <gtest/gtest.h>

#include <QList>
#include <QObject>
#include <QPair>

#include <limits>
#include <memory>

namespace {

// Both planes of a reading are addressed by these two constants; two-plane sensors use both, and
// MoveCtrlPoint always fills both.
const auto MOVE_P0 = CMDSensorPointData::PLANE_NUMBER_0;
const auto MOVE_P1 = CMDSensorPointData::PLANE_NUMBER_1;

// Installed through CJXSystemClock::SetInstance in SetUp, so time moves only when a test assigns a
// field; the averaging test steps `monotonic` to walk through its one-second window.
class MoveCtrlClock : public CJXSystemClock {
public:
    qint64 NowMs() override { return wall; }
    qint64 MonotonicMs() override { return monotonic; }
    // Both start values are fixed so every run sees the same times; the tests only add offsets to
    // `monotonic`.
    qint64 wall = 1797336000000LL;
    qint64 monotonic = 3000000;
};

// Keeps what the controller hands to its views.
class MoveCtrlView : public CMDSensorView {
public:
    // Records every point handed to the connected view, in order, including readings the
    // controller keeps from its calculators; tests clear it before the step they count.
    void UpdatePointCoordinates(CMDSensorPointData point) override { points << point; }
    QList<CMDSensorPointData> points;
};

// Plane 0 gets x and y, plane 1 gets x2 and y2, and both planes get the same angle. For example,
// MoveCtrlPoint(0.1, 0.1, 45) gives plane 0 (0.1, 0.1), plane 1 (0.2, 0.3) and 45 on both.
CMDSensorPointData MoveCtrlPoint(double x, double y, double angle, double x2 = 0.2, double y2 = 0.3)
{
    CMDSensorPointData point;
    point.SetX(x, MOVE_P0);
    point.SetY(y, MOVE_P0);
    point.SetX(x2, MOVE_P1);
    point.SetY(y2, MOVE_P1);
    point.SetAngle(angle, MOVE_P0);
    point.SetAngle(angle, MOVE_P1);
    return point;
}

} // namespace

class MoveControllerTest : public ShaftShellTest {
protected:
    // The clock and averaging level are set before any controller exists, and the train is shaped
    // so that positions 0 and 2 are machines and 1 is the coupling the move uses.
    void SetUp() override
    {
        ShaftShellTest::SetUp();
        // Adds the text ids whose strings the tests compare with GetMessage.
        QMap<int, QString> texts = Texts();
        for (int n : { 215, 1671, 1826, 2115, 2246, 2762, 2763, 2764, 2765, 2766, 2767, 3275 })
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        CJXSystemClock::SetInstance(&clock);
        // DefaultFamilyReadingsAreAveragedOverTheWindowBeforeTheCalculator expects
        // GetCurrentAveraging to read this 1.0 back.
        CMDSensorController::SetAveragingLevel(1.0);
        CBTrain* train = Train();
        ASSERT_NE(train, nullptr);
        // Appends at the end until there are three elements; a failed add ends SetUp through the
        // assertion instead of looping forever.
        while (train->GetNumberOfElements() < 3)
            ASSERT_NE(train->AddMachineAt(train->GetNumberOfElements()), nullptr);
        for (long position : { 0L, 2L }) {
            CBMachine* machine = MachineAt(position);
            ASSERT_NO_FATAL_FAILURE(GiveTwoFeet(machine));
        }
        // Gives the coupling its two sensor distances, each as a number and as its text.
        CouplingAt(1)->SetDistFromSensorToCoupling(100.0, "100");
        CouplingAt(1)->SetDistFromSensorToLaser(200.0, "200");
        // Selects element 1, the coupling between the two machines.
        Controller()->SetCurrentElementIndex(1);
    }
    // The controller is disconnected and destroyed first, while its view, parent and clock still
    // exist. The averaging level and clock instance are then reset so that later tests do not see
    // this fixture's values.
    void TearDown() override
    {
        if (controller)
            controller->ViewDisconnect(&view);
        controller.reset();
        // -999.666 is the same value the controller reports for an unset initial angle after
        // StopMove.
        CMDSensorController::SetAveragingLevel(-999.666);
        // Cleared before the fixture's clock member is destroyed, so the global instance never
        // points at a dead object.
        CJXSystemClock::SetInstance(nullptr);
        ShaftShellTest::TearDown();
    }

    // The controller with a sensor of the type on the channel, started.
    void Start(CMDCommon::EDeviceType type)
    {
        // The device type is on the channel before the controller is made and started. The wrap
        // test swaps it later with the controller kept.
        PutSensorOnChannel(type);
        controller = std::make_unique<CSHMoveController>(&parent);
        // Every announcement is kept as (new, previous); NewStates and StatePath read this list.
        QObject::connect(controller.get(), &CSHMoveController::signalStateChanged,
            [this](int state, int previous) { states << qMakePair(state, previous); });
        QObject::connect(
            controller.get(), &CSHMoveController::signalInitialAngleChanged, [this] { ++initialAngles; });
        // The view is connected before the start so that it receives the first readings.
        controller->ViewConnect(&view);
        controller->ControllerStart();
        // The right machine moves.
        controller->SetMoveElements(MachineAt(2), CouplingAt(1));
    }
    // Ready, at a diagonal position (two-plane sensors at any), laser ok,
    // direction chosen: the move starts.
    void StartMove(double angle = 45.0)
    {
        // The default 45 lies inside the 30 to 60 diagonal window that
        // DiagonalPositionsAndTheAngleWindow bounds, so these readings pass the diagonal check.
        controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, angle));
        controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, angle));
        controller->ProcessLaserPosition(CMDCommon::LASER_POSITION_OK);
        controller->SetMoveDirection(1);
        ASSERT_EQ(controller->GetMoveState(), CSHMoveController::STATE_READY);
        ASSERT_TRUE(controller->MeasurementStart());
        ASSERT_EQ(controller->GetMoveState(), CSHMoveController::STATE_MOVING);
    }
    // Keeps repeats, for checks that count exact announcements, such as { 5, 0 } on a sensor
    // error.
    QList<int> NewStates() const
    {
        QList<int> list;
        for (const auto& pair : states)
            list << pair.first;
        return list;
    }
    // The states announced, repetitions of one state as one.
    QList<int> StatePath() const
    {
        // Collapses only consecutive repeats. For example, announcements 0, 1, 1, 2, 0 give 0, 1,
        // 2, 0.
        QList<int> list;
        for (const auto& pair : states) {
            if (list.isEmpty() || list.last() != pair.first)
                list << pair.first;
        }
        return list;
    }

    // Members are destroyed in reverse order, so the controller goes before the view and its
    // QObject parent.
    MoveCtrlClock clock;
    QObject parent;
    MoveCtrlView view;
    std::unique_ptr<CSHMoveController> controller;
    // Tests clear this before a step so that it holds only that step's announcements.
    QList<QPair<int, int>> states;
    // Counts signalInitialAngleChanged; a move's first usable reading raises it once.
    int initialAngles = 0;
};

TEST_F(MoveControllerTest, ReadingsLeadThroughTheStatesIntoTheMove)
{
    Start(CMDCommon::DEVICE_TYPE_BRIXEL);
    EXPECT_EQ(controller->GetOrientation(), 1);
    ASSERT_FALSE(states.isEmpty());
    // Starting announces state 0 with previous 0 before any reading arrives.
    EXPECT_EQ(states.first(), qMakePair(0, 0));
    EXPECT_EQ(controller->GetMessage(), Text(215));

    // 10 degrees is outside every diagonal window, whereas 44 is inside 30 to 60. The state then
    // moves on to the next unmet condition, the laser.
    controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, 10.0));
    EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_NOT_DIAGONAL);
    EXPECT_EQ(controller->GetMessage(), Text(2762));
    controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, 44.0));
    EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_LASER_NOT_OK);
    EXPECT_EQ(controller->GetMessage(), Text(1826));
    controller->ProcessLaserPosition(CMDCommon::LASER_POSITION_OK);
    EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_NO_DIRECTION);
    controller->SetMoveDirection(1);
    EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_READY);
    EXPECT_EQ(controller->GetMessage(), Text(2764));
    ASSERT_TRUE(controller->MeasurementStart());
    EXPECT_TRUE(controller->IsMoveInProgress());
    EXPECT_TRUE(controller->IsMeasurementInProgress());
    // The walk passes each readiness state once, in order, and skips 5, the device-error state
    // seen later.
    EXPECT_EQ(StatePath(), (QList<int> { 0, 1, 2, 3, 4, 6 }));

    // The first usable reading gives the initial angle and the first live value.
    controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, 44.0));
    // The initial angle comes from the first reading after the start, not from the readings that
    // made the controller ready.
    EXPECT_DOUBLE_EQ(controller->GetInitialAngle(), 44.0);
    EXPECT_EQ(initialAngles, 1);
    EXPECT_EQ(controller->GetLiveReadingCount(), 1);
    ASSERT_NE(controller->GetLumovexCalculator().GetMoveMeasurement(), nullptr);
    // Turned out of the window, the laser at the edge, off: the moving states.
    controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, 48.0));
    // 48 is 4 degrees from the initial 44, outside the 3.5-degree half-width the wrap test
    // brackets. The reading is not counted and the live count stays 1.
    EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_MOVING_TURNED);
    EXPECT_EQ(controller->GetLiveReadingCount(), 1);
    controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, 45.0));
    EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_MOVING);
    // Laser positions while moving map to their own moving states: END gives the edge state and
    // BAD_ANGLE gives laser off.
    controller->ProcessLaserPosition(CMDCommon::LASER_POSITION_END);
    EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_MOVING_LASER_EDGE);
    controller->ProcessLaserPosition(CMDCommon::LASER_POSITION_BAD_ANGLE);
    EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_MOVING_LASER_OFF);
    EXPECT_EQ(controller->GetMessage(), Text(2115));

    // Cleared so that only StopMove's announcements remain: one, back to state 0.
    states.clear();
    controller->StopMove();
    EXPECT_FALSE(controller->IsMoveInProgress());
    EXPECT_FALSE(controller->IsMeasurementInProgress());
    EXPECT_EQ(NewStates(), QList<int> { 0 });
    // Stopping forgets the initial angle and reports the unset value.
    EXPECT_EQ(controller->GetInitialAngle(), -999.666);
}

TEST_F(MoveControllerTest, DiagonalPositionsAndTheAngleWindow)
{
    Start(CMDCommon::DEVICE_TYPE_BRIXEL);
    struct Diagonal {
        double angle;
        bool diagonal;
    };
    // Pairs bound each window inclusively: 30 and 60 are in, while 29.9 and 60.1 are out. 330 in
    // and 330.1 out mark the edge of the fourth window. -45 counts like 315, and the unset value
    // and NaN are never diagonal.
    const Diagonal diagonals[] = { { 30.0, true }, { 29.9, false }, { 60.0, true }, { 60.1, false },
        { 135.0, true }, { 225.0, true }, { 330.0, true }, { 330.1, false }, { 90.0, false }, { -45.0, true },
        { -999.666, false }, { std::numeric_limits<double>::quiet_NaN(), false } };
    for (const Diagonal& c : diagonals)
        EXPECT_EQ(controller->IsAngleAtDiagonal(c.angle), c.diagonal) << c.angle;
    // Without an initial angle every angle is inside.
    EXPECT_TRUE(controller->IsAngleInWindow(180.0));
}

TEST_F(MoveControllerTest, TheWindowAroundTheInitialAngleWrapsAtZero)
{
    struct Case {
        CMDCommon::EDeviceType type;
        double initial;
        double angle;
        bool inside;
    };
    // Each pair brackets a 3.5-degree half-width across 0/360. From 2.0, 358.6 is 3.4 below (in)
    // and 358.4 is 3.6 below (out); from 358.0, 1.4 is 3.4 above and 1.6 is 3.6 above.
    const Case cases[] = {
        { CMDCommon::DEVICE_TYPE_GYRENTA, 2.0, 358.6, true },
        { CMDCommon::DEVICE_TYPE_GYRENTA, 2.0, 358.4, false },
        { CMDCommon::DEVICE_TYPE_GYRENTA, 2.0, 5.5, true },
        { CMDCommon::DEVICE_TYPE_GYRENTA, 2.0, 5.6, false },
        { CMDCommon::DEVICE_TYPE_VESKGYR, 358.0, 1.4, true },
        { CMDCommon::DEVICE_TYPE_VESKGYR, 358.0, 1.6, false },
        { CMDCommon::DEVICE_TYPE_VESKGYR, 358.0, 354.5, true },
        { CMDCommon::DEVICE_TYPE_VESKGYR, 358.0, 354.4, false },
        { CMDCommon::DEVICE_TYPE_VESKGYR, 358.0, -999.666, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // The first case starts the controller; later cases only put the next device type on the
        // channel.
        if (!controller)
            Start(c.type);
        else
            PutSensorOnChannel(c.type);
        // Any move left from the previous case is stopped so that StartMove can reach READY again.
        if (controller->IsMoveInProgress())
            controller->StopMove();
        StartMove(c.initial);
        // This reading, at the initial angle itself, is the first reading after the start and so
        // fixes the initial angle.
        controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, c.initial));
        ASSERT_DOUBLE_EQ(controller->GetInitialAngle(), c.initial);
        EXPECT_EQ(controller->IsAngleInWindow(c.angle), c.inside);
        // The unset value is only asked of IsAngleInWindow and is never sent as a reading.
        if (c.angle != -999.666) {
            controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, c.angle));
            EXPECT_EQ(controller->GetMoveState() == CSHMoveController::STATE_MOVING_TURNED, !c.inside);
        }
    }
}

TEST_F(MoveControllerTest, AVerticalTrainOrAnEnteredAngleSkipsTheAngleChecks)
{
    // Both train types run with a fresh controller, because the train type must be set before
    // Start.
    for (bool vertical : { true, false }) {
        SCOPED_TRACE(vertical);
        Train()->SetTrainType(vertical ? CBTrain::TRAIN_TYPE_VERTICAL : CBTrain::TRAIN_TYPE_HORIZONTAL);
        controller.reset();
        states.clear();
        Start(CMDCommon::DEVICE_TYPE_BRIXEL);
        // A vertical train skips the angle checks from the start; a horizontal one skips them only
        // once a manual angle is set.
        EXPECT_TRUE(controller->IsAngleCheckSkipped() == vertical);
        if (vertical) {
            // No angle is measured: the user is asked to enter one.
            controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, 45.0));
            controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, 45.0));
            EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_NOT_DIAGONAL);
            EXPECT_EQ(controller->GetMessage(), Text(2246));
        }
        // The angle the user picks in the required-angle popup.
        controller->SetManualAngle(100.0);
        states.clear();
        // From here both train types behave alike, since the entered angle replaces the measured
        // one.
        EXPECT_TRUE(controller->IsAngleCheckSkipped());
        EXPECT_TRUE(controller->IsAngleAtDiagonal(10.0));
        controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, 10.0));
        controller->ProcessLaserPosition(CMDCommon::LASER_POSITION_OK);
        controller->SetMoveDirection(0);
        ASSERT_TRUE(controller->MeasurementStart());
        // Off-diagonal angles such as 90 and far turns such as 200 neither leave MOVING nor are
        // dropped, so all three readings count.
        for (double angle : { 10.0, 200.0, 90.0 })
            controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, angle));
        EXPECT_FALSE(NewStates().contains(1));
        EXPECT_FALSE(NewStates().contains(7));
        EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_MOVING);
        EXPECT_EQ(controller->GetLiveReadingCount(), 3);
        // The initial angle is the entered 100, not the first reading's 10.
        EXPECT_DOUBLE_EQ(controller->GetInitialAngle(), 100.0);
        EXPECT_TRUE(controller->IsAngleInWindow(300.0));
    }
}

TEST_F(MoveControllerTest, DeviceStatusesSetTheReadyAndErrorFlags)
{
    Start(CMDCommon::DEVICE_TYPE_BRIXEL);
    struct Case {
        int status;
        bool ready;
        bool error;
    };
    // Statuses fall into three groups: error (not ready), ready, and neither. 13 is ready and also
    // sets the laser position to its end.
    const Case cases[] = { { 8, false, true }, { 11, false, true }, { 14, false, true }, { 28, false, true },
        { 12, true, false }, { 29, true, false }, { 35, true, false }, { 7, true, false },
        { 40, true, false }, { 13, true, false }, { 36, false, false }, { 37, false, false },
        { 38, false, false } };
    for (const Case& c : cases) {
        controller->ProcessDeviceStatus(CMDCommon::EDeviceStatus(c.status));
        EXPECT_EQ(controller->IsDeviceReady(), c.ready) << c.status;
        EXPECT_EQ(controller->IsDeviceError(), c.error) << c.status;
        if (c.status == 13) {
            EXPECT_EQ(controller->GetLaserPosition(), CMDCommon::LASER_POSITION_END);
        }
        // An error status gives the device-error state. A status that is neither ready nor an
        // error gives the not-ready state, and ready statuses leave the state to the other checks.
        if (c.error) {
            EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_DEVICE_ERROR) << c.status;
        } else if (!c.ready) {
            EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_DEVICE_NOT_READY) << c.status;
        }
    }
}

TEST_F(MoveControllerTest, AFailingOrLostDeviceStopsTheMoveUnlessPaused)
{
    Start(CMDCommon::DEVICE_TYPE_GYRENTA);
    StartMove();
    states.clear();
    controller->ProcessDeviceStatus(CMDCommon::DEVICE_STATUS_SENSOR_ERROR);
    // A sensor error in a running move announces the error state, then 0 as the move ends.
    EXPECT_EQ(NewStates(), (QList<int> { 5, 0 }));
    EXPECT_FALSE(controller->IsMoveInProgress());

    // A ready status is needed first, or StartMove cannot reach READY after the error.
    controller->ProcessDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
    StartMove();
    controller->PauseMove();
    EXPECT_TRUE(controller->IsPaused());
    states.clear();
    controller->ProcessDeviceStatus(CMDCommon::DEVICE_STATUS_SENSOR_ERROR);
    // While paused, the error is announced but the move is kept.
    EXPECT_EQ(NewStates(), QList<int> { 5 });
    controller->ResumeMove();
    EXPECT_FALSE(controller->IsPaused());

    controller->ProcessDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
    StartMove();
    states.clear();
    controller->ProcessDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_OFF);
    // Losing the device ends the move with two announcements of state 0.
    EXPECT_EQ(NewStates(), (QList<int> { 0, 0 }));
    EXPECT_FALSE(controller->IsMoveInProgress());
}

TEST_F(MoveControllerTest, ATwoPlaneReadingOutOfRangeNeverReachesTheMasterMove)
{
    for (auto type : { CMDCommon::DEVICE_TYPE_GYRENTA, CMDCommon::DEVICE_TYPE_VESKGYR }) {
        SCOPED_TRACE(int(type));
        controller.reset();
        Start(type);
        StartMove(170.0);
        controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, 170.0));
        ASSERT_EQ(controller->GetLiveReadingCount(), 1);
        const double x1 = controller->GetMasterMove().GetCurrentPoint().x1;
        view.points.clear();
        for (int k = 0; k < 4; ++k) {
            // The array is rebuilt on each pass, so exactly one of the four coordinates carries
            // -8.192 each time.
            double v[4] = { 0.15, 0.1, 0.2, 0.3 };
            v[k] = -8.192;
            controller->ProcessPointsCoordinates(MoveCtrlPoint(v[0], v[1], 170.0, v[2], v[3]));
        }
        // None of the four out-of-range readings is counted, and the master move's point stays
        // where the valid reading put it.
        EXPECT_EQ(controller->GetLiveReadingCount(), 1);
        EXPECT_DOUBLE_EQ(controller->GetMasterMove().GetCurrentPoint().x1, x1);
        // The views still get every reading as it came.
        ASSERT_EQ(view.points.size(), 4);
        EXPECT_DOUBLE_EQ(view.points[0].GetX(MOVE_P0), -8.192);
        // A reading with all four coordinates in range is counted again.
        controller->ProcessPointsCoordinates(MoveCtrlPoint(0.15, 0.1, 170.0));
        EXPECT_EQ(controller->GetLiveReadingCount(), 2);
        controller->StopMove();
    }
}

TEST_F(MoveControllerTest, DefaultFamilyReadingsAreAveragedOverTheWindowBeforeTheCalculator)
{
    Start(CMDCommon::DEVICE_TYPE_BRIXEL);
    EXPECT_DOUBLE_EQ(controller->GetCurrentAveraging(), 1.0);
    StartMove();
    view.points.clear();
    struct Step {
        qint64 ms;
        double x;
        double shown;
    };
    // Window 1 s, cut after the average is taken; a jump of more than 0.5
    // starts the average anew.
    const Step steps[] = { { 0, 1.0, 1.0 }, { 400, 1.2, 1.1 }, { 800, 1.4, 1.2 }, { 1600, 1.6, 1.3 },
        { 1650, 1.6, 4.6 / 3 }, { 1700, 2.3, 2.3 }, { 1800, 2.1, 2.2 } };
    // Trace over a 1 s window, cut after averaging. At 1600 the mean is (1.0+1.2+1.4+1.6)/4 = 1.3,
    // then the samples from 0 and 400 drop out, so 1650 shows (1.4+1.6+1.6)/3. At 1700, 2.3 is
    // over 0.5 from 1.533, so the average restarts at 2.3; 1800 shows (2.3+2.1)/2 = 2.2.
    const qint64 start = clock.monotonic;
    for (const Step& s : steps) {
        clock.monotonic = start + s.ms;
        controller->ProcessPointsCoordinates(MoveCtrlPoint(s.x, 0.5, 45.0));
        ASSERT_FALSE(view.points.isEmpty());
        EXPECT_NEAR(view.points.last().GetX(MOVE_P0), s.shown, 1e-9) << s.ms;
        EXPECT_NEAR(view.points.last().GetY(MOVE_P0), 0.5, 1e-9) << s.ms;
    }
    // Each averaged reading, including the first after the restart, reaches the calculator.
    EXPECT_EQ(controller->GetLiveReadingCount(), 7);
    CBMoveMeasurement* move = controller->GetLumovexCalculator().GetMoveMeasurement();
    ASSERT_NE(move, nullptr);
    // The move measurement records sensor type 3 for this device.
    EXPECT_EQ(move->GetSensorType(), CJXKorvathenSensor::ESensorType(3));
}

TEST_F(MoveControllerTest, BadReadingsReachTheViewsButNotTheEngines)
{
    Start(CMDCommon::DEVICE_TYPE_BRIXEL);
    StartMove();
    controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, 45.0));
    ASSERT_EQ(controller->GetLiveReadingCount(), 1);
    view.points.clear();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN or the unset value in x or y reaches the view but not the live count, and the move state
    // is unchanged.
    controller->ProcessPointsCoordinates(MoveCtrlPoint(nan, 0.1, 45.0));
    controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, -999.666, 45.0));
    controller->ProcessPointsCoordinates(MoveCtrlPoint(-999.666, 0.1, 45.0));
    EXPECT_EQ(controller->GetLiveReadingCount(), 1);
    EXPECT_EQ(view.points.size(), 3);
    EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_MOVING);
}

TEST_F(MoveControllerTest, ARefusedEngineLeavesTheStateAndTheStartFails)
{
    Start(CMDCommon::DEVICE_TYPE_BRIXEL);
    // With no machine and coupling, the readiness checks still pass; only the start is refused.
    controller->SetMoveElements(nullptr, nullptr);
    controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, 45.0));
    controller->ProcessPointsCoordinates(MoveCtrlPoint(0.1, 0.1, 45.0));
    // CENTERED counts as an acceptable laser position, just as OK does.
    controller->ProcessLaserPosition(CMDCommon::LASER_POSITION_CENTERED);
    controller->SetMoveDirection(0);
    ASSERT_EQ(controller->GetMoveState(), CSHMoveController::STATE_READY);
    states.clear();
    // A refused start returns false without changing or announcing any state.
    EXPECT_FALSE(controller->MeasurementStart());
    EXPECT_EQ(controller->GetMoveState(), CSHMoveController::STATE_READY);
    EXPECT_FALSE(controller->IsMeasurementInProgress());
    EXPECT_TRUE(states.isEmpty());
    // Not ready: no start at all.
    controller->SetMoveElements(MachineAt(2), CouplingAt(1));
    // With the elements restored, direction -1 keeps the controller from being ready, so the start
    // fails before any calculator is involved.
    controller->SetMoveDirection(-1);
    EXPECT_FALSE(controller->MeasurementStart());
}

TEST_F(MoveControllerTest, TheSameStateIsAnnouncedOnlyWhenForced)
{
    Start(CMDCommon::DEVICE_TYPE_BRIXEL);
    states.clear();
    // The controller is already in state 0, so an unforced set announces nothing, whereas a forced
    // one announces (0, 0).
    controller->SetMoveState(0, false);
    EXPECT_TRUE(states.isEmpty());
    controller->SetMoveState(0, true);
    controller->SetMoveState(3, false);
    EXPECT_EQ(states, (QList<QPair<int, int>> { qMakePair(0, 0), qMakePair(3, 0) }));
    devtest::MessageLog log;
    // IsSensorStateOk answers false and logs its deprecation message once per call.
    EXPECT_FALSE(controller->IsSensorStateOk());
    EXPECT_EQ(log.Count("CSHMoveController::IsSensorStateOk(): Deprecated method used!!!!!"), 1);
    // No data logging in a move.
    EXPECT_EQ(controller->SensorStartDataLogging(
                  controller->GetDeviceInterface(), CMDSensorController::DATA_LOGGING_MODE_0),
        -1);
    // The events method is refused with -1, just as data logging is.
    EXPECT_EQ(controller->SensorStartEventsMethod(nullptr, CJXValueSet()), -1);
}
