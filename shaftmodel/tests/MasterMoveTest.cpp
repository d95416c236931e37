/*
 * Tests a master move measurement that follows a coupling of a three-machine train as readings
 * come in. The fixture builds machines at elements 0, 2 and 4 with couplings at 1 and 3, and Start
 * runs the setup calls in the order the move screen uses. Each reading holds four values and a
 * rotation angle. It becomes a delta against the stored initial point, is turned by its angle and
 * divided by the sensor constant, and is written into the coupling's move measurement and, when
 * recorded, into a move point. Further tests cover saving and restoring fixation tokens, static
 * and board modes that also move a neighbour coupling, and the inputs that Initialize and
 * SetInitCouplingPos refuse.
 */
#include "MeasurementTexts.h"
#include "ShaftSettings.h"
#include "basemodel/CBTranslator.h"
#include "shaftmodel/measurements/CBMasterMoveMeasurement.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using MasterPoint = CBMasterMoveMeasurement::SMoveDataPoint;
const double kMasterTestK = 200.0;
// Distance from sensor to coupling, set on both couplings and used again by MasterTestOffset, so
// the expected offsets use the same projection.
const double kMasterTestDistance = 100.0;

// Expected offset at the coupling for a raw offset and an angle. It is computed by the coupling's
// own projection with the test distance and 0 as the fourth argument.
double MasterTestOffset(double raw, double angle)
{
    return CBBaseCoupling::CalculateMeasuredOffsetToCoupling(
        raw, angle, kMasterTestDistance, 0.0, CBBaseCoupling::CT_SHORT_FLEX);
}

} // namespace

class MasterMoveTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseMeasurementTexts();
        // Adds the master move's own message texts on top of the measurement texts.
        k4test::UseEnglishTexts({ { 365, "append failed" }, { 366, "no move" }, { 364, "no train" },
            { 363, "bad orientation" }, { 367, "no position" } });
        // Each machine is appended at the end, and the couplings between neighbouring machines
        // give elements 0 to 4.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(m_Train.AddDefaultMachineAt(m_Train.GetNumberOfElements()));
        for (long position : { 1L, 3L }) {
            CBCoupling* coupling = CouplingAt(position);
            ASSERT_TRUE(coupling);
            // With a GEO sensor, updates succeed without a distance between first plane and posts,
            // unlike the VESK type used later.
            coupling->SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_GEO);
            coupling->SetDistFromSensorToCoupling(kMasterTestDistance, "100");
        }
    }

    // qobject_cast returns null when the element at that position is of the other kind, so a wrong
    // position shows up as a failed ASSERT_TRUE.
    CBCoupling* CouplingAt(long position) { return qobject_cast<CBCoupling*>(m_Train.GetElementAt(position)); }
    CBMachine* MachineAt(long position) { return qobject_cast<CBMachine*>(m_Train.GetElementAt(position)); }

    // The start of a move as the move screen makes it.
    bool Start(int position, CBMoveMeasurement::EMoveDirections mode = CBMoveMeasurement::MOVE_NONE)
    {
        m_Master.SetTrain(&m_Train);
        m_Master.SetMoveOrientation(CBMasterMoveMeasurement::MOVE_ORIENTATION_BOTH);
        // Fails without a train or when the position is not a coupling. Start then returns before
        // any fixation is touched.
        if (!m_Master.SetInitCouplingPos(position))
            return false;
        // Clears the stored initial point, so the first reading after Start becomes the new
        // initial point.
        m_Master.RestartMeasurement();
        // Saves each foot's fixed state before UpdateTrainFixationData fixes feet for the move
        // mode. RestoreTrainFixationData at the end puts the saved states back, as
        // StaticLeftMachineMovesTheRightNeighbour checks.
        m_Master.StoreTrainFixationData();
        m_Master.SetMoveStaticMode(mode);
        if (!m_Master.Initialize(false, false))
            return false;
        // Every delta is divided by this constant, and a zero constant makes UpdateMeasurement
        // fail.
        m_Master.SetSensorConstant(kMasterTestK);
        m_Master.UpdateTrainFixationData();
        // The result is ignored here, because MOVE_NONE needs no neighbour coupling and the
        // left-static cases check the neighbours themselves.
        m_Master.InitializeRemainingTrain(CBMasterMoveMeasurement::RESTRICTION_NONE);
        m_Master.RestoreTrainFixationData();
        return true;
    }

    shafttest::ShaftSettings m_Settings;
    CBTrain m_Train;
    CBMasterMoveMeasurement m_Master;
};

TEST_F(MasterMoveTest, FirstReadingOnlyStoresTheInitialPoint)
{
    ASSERT_TRUE(Start(1));
    CBMoveMeasurement* move = m_Master.GetMoveMeasurementAt(0);
    ASSERT_TRUE(move);
    // The move becomes the coupling's last measurement, and its current angle starts at 0, not
    // undefined.
    EXPECT_EQ(CouplingAt(1)->GetLastMeasurement(), move);
    EXPECT_EQ(move->GetCurrentAngle(DIRECTION_Y), 0.0);
    // The first all-zero reading only becomes the initial point. It is not recorded, so current
    // values stay 0 and no move point is added.
    EXPECT_TRUE(m_Master.UpdateMeasurement({ 0, 0, 0, 0, 0 }, false));
    EXPECT_TRUE(m_Master.IsInitialPointStored());
    EXPECT_EQ(move->GetCurrentAngle(DIRECTION_Y), 0.0);
    EXPECT_EQ(move->GetCurrentOffset(DIRECTION_X), 0.0);

    ASSERT_TRUE(m_Master.UpdateMeasurement({ 0.1, 0.2, 0.3, 0.5, 0 }, false));
    // Delta (-0.1, 0.2, -0.3, 0.5) turned to 0 o'clock: (-0.1, -0.2, -0.3, -0.5).
    const double vertical = std::atan(-0.3 / kMasterTestK);
    // Trace: the vertical angle is atan(-0.3/200) and the horizontal is atan(-0.2/200). The
    // offsets project 0.2 and 0.1 with these angles through the coupling distance of 100.
    const double horizontal = std::atan(-0.2 / kMasterTestK);
    EXPECT_DOUBLE_EQ(move->GetCurrentAngle(DIRECTION_Y), vertical);
    EXPECT_DOUBLE_EQ(move->GetCurrentAngle(DIRECTION_X), horizontal);
    EXPECT_DOUBLE_EQ(move->GetCurrentOffset(DIRECTION_Y), MasterTestOffset(0.2, vertical));
    EXPECT_DOUBLE_EQ(move->GetCurrentOffset(DIRECTION_X), MasterTestOffset(0.1, horizontal));
    // Readings passed with false are never recorded, so the point list stays empty.
    EXPECT_EQ(move->GetMovePoints().GetCount(), 0u);
}

TEST_F(MasterMoveTest, ReadingsAreTurnedByTheirAngle)
{
    ASSERT_TRUE(Start(1));
    CBMoveMeasurement* move = m_Master.GetMoveMeasurementAt(0);
    ASSERT_TRUE(m_Master.UpdateMeasurement({ 0, 0, 0, 0, 90 }, false));
    ASSERT_TRUE(m_Master.UpdateMeasurement({ 0.1, 0.2, 0.3, 0.5, 90 }, false));
    // At 90 degrees: X' = -Y, Y' = -X of the delta (-0.1, 0.2, -0.3, 0.5).
    EXPECT_NEAR(move->GetCurrentAngle(DIRECTION_Y), std::atan((0.3 - 0.1) / kMasterTestK), 1e-12);
    EXPECT_NEAR(move->GetCurrentAngle(DIRECTION_X), std::atan((-0.5 + 0.2) / kMasterTestK), 1e-12);
}

TEST_F(MasterMoveTest, OrientationsUpdateOnlyTheirDirection)
{
    ASSERT_TRUE(Start(1));
    CBMoveMeasurement* move = m_Master.GetMoveMeasurementAt(0);
    // Vertical orientation updates only the Y direction, so the X angle and offset keep the zeros
    // from Start.
    m_Master.SetMoveOrientation(CBMasterMoveMeasurement::MOVE_ORIENTATION_VERTICAL);
    ASSERT_TRUE(m_Master.UpdateMeasurement({ 0, 0, 0, 0, 0 }, false));
    ASSERT_TRUE(m_Master.UpdateMeasurement({ 0.1, 0.2, 0.3, 0.5, 0 }, false));
    EXPECT_NE(move->GetCurrentAngle(DIRECTION_Y), 0.0);
    EXPECT_EQ(move->GetCurrentAngle(DIRECTION_X), 0.0);
    EXPECT_EQ(move->GetCurrentOffset(DIRECTION_X), 0.0);

    // Switching to horizontal leaves the vertical angle just computed untouched while X changes.
    m_Master.SetMoveOrientation(CBMasterMoveMeasurement::MOVE_ORIENTATION_HORIZONTAL);
    const double vertical = move->GetCurrentAngle(DIRECTION_Y);
    ASSERT_TRUE(m_Master.UpdateMeasurement({ 0.4, 0.2, 0.3, 0.9, 0 }, false));
    EXPECT_EQ(move->GetCurrentAngle(DIRECTION_Y), vertical);
    EXPECT_NE(move->GetCurrentAngle(DIRECTION_X), 0.0);

    // Both an out-of-range orientation and the explicit invalid one make UpdateMeasurement fail.
    // The first also sets error 343007.
    m_Master.SetMoveOrientation(CBMasterMoveMeasurement::EMoveOrientation(5));
    EXPECT_FALSE(m_Master.UpdateMeasurement({ 0.4, 0.2, 0.3, 0.9, 0 }, false));
    EXPECT_EQ(m_Master.GetLastError(true), 343007);
    m_Master.SetMoveOrientation(CBMasterMoveMeasurement::MOVE_ORIENTATION_INVALID);
    EXPECT_FALSE(m_Master.UpdateMeasurement({ 0.4, 0.2, 0.3, 0.9, 0 }, false));
}

TEST_F(MasterMoveTest, ReadingsThatCannotCount)
{
    ASSERT_TRUE(Start(1));
    CBMoveMeasurement* move = m_Master.GetMoveMeasurementAt(0);
    // An undefined value or an undefined rotation angle is refused and does not become the initial
    // point.
    EXPECT_FALSE(m_Master.UpdateMeasurement({ 0, k4test::kUndefined, 0, 0, 0 }, false));
    EXPECT_FALSE(m_Master.UpdateMeasurement({ 0, 0, 0, 0, k4test::kUndefined }, false));
    EXPECT_FALSE(m_Master.IsInitialPointStored());
    ASSERT_TRUE(m_Master.UpdateMeasurement({ 0, 0, 0, 0, 0 }, false));
    // With a zero sensor constant the delta cannot be divided, so the reading fails and the angle
    // stays 0.
    m_Master.SetSensorConstant(0.0);
    EXPECT_FALSE(m_Master.UpdateMeasurement({ 0.1, 0.2, 0.3, 0.5, 0 }, false));
    EXPECT_EQ(move->GetCurrentAngle(DIRECTION_Y), 0.0);
    // Sensor types 4 and 6 need the distance between first plane and posts.
    m_Master.SetSensorConstant(kMasterTestK);
    // With the VESK sensor the update fails until the distance is set. Setting it on the master
    // also reaches the move measurement.
    CouplingAt(1)->SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_VESK);
    EXPECT_FALSE(m_Master.UpdateMeasurement({ 0.1, 0.2, 0.3, 0.5, 0 }, false));
    m_Master.SetDistanceBetweenFirstPlaneAndPosts(10.0);
    EXPECT_EQ(move->GetDistanceBetweenFirstPlaneAndPosts(), 10.0);
    EXPECT_TRUE(m_Master.UpdateMeasurement({ 0.1, 0.2, 0.3, 0.5, 0 }, false));
}

TEST_F(MasterMoveTest, RecordedReadingsBecomeMovePoints)
{
    ASSERT_TRUE(Start(1));
    CBMoveMeasurement* move = m_Master.GetMoveMeasurementAt(0);
    // An invalid first reading is processed but is no initial point.
    const double invalid = CBMasterMoveMeasurement::INVALID_READING;
    // Recorded readings add a point even when the first-plane values are invalid. Because the
    // initial point stays unset, the next reading becomes it.
    EXPECT_TRUE(m_Master.UpdateMeasurement({ invalid, invalid, 0, 0, 30 }, true));
    EXPECT_FALSE(m_Master.IsInitialPointStored());
    EXPECT_EQ(move->GetMovePoints().GetCount(), 1u);
    EXPECT_TRUE(m_Master.UpdateMeasurement({ 0.1, 0.2, 0.3, 0.4, 60 }, true));
    EXPECT_TRUE(m_Master.IsInitialPointStored());
    ASSERT_EQ(move->GetMovePoints().GetCount(), 2u);
    // The second point keeps the reading as it came, Y 0.2 and angle 60, together with the sensor
    // constant.
    const CBMovePoint* point = move->GetMovePoints().GetAt(1u);
    EXPECT_EQ(point->GetMeasuredPoint().GetYAtFirstPlane(), 0.2);
    EXPECT_EQ(point->GetMeasuredPoint().GetAngle(), 60.0);
    EXPECT_EQ(point->GetSensorConstant(), kMasterTestK);
    // The initial reading itself: no change.
    EXPECT_NEAR(point->GetAngle(DIRECTION_Y), 0.0, 1e-15);
    // The status and temperature updates reach point 1, the latest recorded point.
    m_Master.UpdateMeasurementStatus(CBMovePoint::STATUS_5);
    m_Master.UpdateMeasurementTemperature(20.0, 21.0);
    EXPECT_EQ(point->GetStatus(), CBMovePoint::STATUS_5);
    EXPECT_EQ(point->GetSecondTemperatureValue(), 21.0);

    // The initial point keeps x1 at 0.1 and stores y1 negated, so the 0.2 read gives -0.2.
    m_Master.StoreInitialMovePoint();
    EXPECT_EQ(m_Master.GetInitialPoint().x1, 0.1);
    EXPECT_EQ(m_Master.GetInitialPoint().y1, -0.2);
    // Adds a point whose measured values are undefined, for rotation angle 120.
    m_Master.StoreInvalidMovePoint(120);
    EXPECT_EQ(move->GetMovePoints().GetCount(), 3u);
    EXPECT_FALSE(move->GetMovePoints().GetAt(2u)->GetMeasuredPoint().IsDefined(false));
}

TEST_F(MasterMoveTest, ExtendedDeltasCarryOverALaserReadjustment)
{
    ASSERT_TRUE(Start(1));
    CBMoveMeasurement* move = m_Master.GetMoveMeasurementAt(0);
    ASSERT_TRUE(m_Master.UpdateMeasurement({ 0, 0, 0, 0, 0 }, false));
    ASSERT_TRUE(m_Master.UpdateMeasurement({ 0.1, 0.2, 0.3, 0.5, 0 }, false));
    const double angle = move->GetCurrentAngle(DIRECTION_Y);
    const double offset = move->GetCurrentOffset(DIRECTION_X);
    // Keeps the current delta. After the restart the new initial point then continues from it
    // instead of from zero.
    m_Master.StoreExtendDelta();
    m_Master.RestartMeasurement();
    EXPECT_FALSE(m_Master.IsInitialPointStored());
    // The first reading after the restart becomes the new initial point. An equal second reading
    // has a zero delta, so the current values equal the carried ones.
    ASSERT_TRUE(m_Master.UpdateMeasurement({ 2, 2, 2, 2, 45 }, false));
    ASSERT_TRUE(m_Master.UpdateMeasurement({ 2, 2, 2, 2, 45 }, false));
    EXPECT_DOUBLE_EQ(move->GetCurrentAngle(DIRECTION_Y), angle);
    EXPECT_DOUBLE_EQ(move->GetCurrentOffset(DIRECTION_X), offset);
}

TEST_F(MasterMoveTest, FixationTokensStoreAndRestore)
{
    m_Master.SetTrain(&m_Train);
    // Machine 0 foot 0 and machine 2 foot 1 are fixed before storing.
    MachineAt(0)->GetFixationAt(0)->SetFixed(true);
    MachineAt(2)->GetFixationAt(1)->SetFixed(true);
    ASSERT_TRUE(m_Master.StoreTrainFixationData());
    // The exact token list is pinned, and the restore must rebuild the fixed states from it.
    EXPECT_EQ(m_Master.GetFixationTokens(), (QList<int> { 1, 2, 4, 2, 1, 4, 2, 2, 4, 8 }));
    // The changes made after storing, on machines 0 and 4, are undone by the restore, while
    // machine 2's fixed foot stays.
    MachineAt(0)->GetFixationAt(0)->SetFixed(false);
    MachineAt(4)->GetFixationAt(0)->SetFixed(true);
    ASSERT_TRUE(m_Master.RestoreTrainFixationData());
    EXPECT_TRUE(MachineAt(0)->GetFixationAt(0)->GetFixed());
    EXPECT_FALSE(MachineAt(4)->GetFixationAt(0)->GetFixed());
    EXPECT_TRUE(MachineAt(2)->GetFixationAt(1)->GetFixed());

    // With a static machine nothing else is saved.
    MachineAt(2)->SetStatic(true);
    ASSERT_TRUE(m_Master.StoreTrainFixationData());
    EXPECT_TRUE(m_Master.GetFixationTokens().isEmpty());
    MachineAt(2)->SetStatic(false);
    ASSERT_TRUE(m_Master.RestoreTrainFixationData());
    EXPECT_TRUE(MachineAt(2)->IsStatic());

    // Without a train, both storing and restoring fail.
    CBMasterMoveMeasurement detached;
    EXPECT_FALSE(detached.StoreTrainFixationData());
    EXPECT_FALSE(detached.RestoreTrainFixationData());
}

TEST_F(MasterMoveTest, StaticLeftMachineMovesTheRightNeighbour)
{
    // With the left machine static, only the right neighbour coupling at element 3 gets a move
    // measurement.
    ASSERT_TRUE(Start(1, CBMoveMeasurement::MOVE_LEFT_MACHINE_STATIC));
    CBMoveMeasurement* right = m_Master.GetNeighbourMove(CBMasterMoveMeasurement::SIDE_RIGHT);
    ASSERT_TRUE(right);
    EXPECT_EQ(m_Master.GetNeighbourMove(CBMasterMoveMeasurement::SIDE_LEFT), nullptr);
    EXPECT_EQ(CouplingAt(3)->GetLastMeasurement(), right);
    EXPECT_EQ(m_Master.GetMoveMeasurementAt(0)->GetMoveMode(), CBMoveMeasurement::MOVE_LEFT_MACHINE_STATIC);
    // The feet were set for the move and given back afterwards.
    EXPECT_FALSE(MachineAt(0)->GetFixationAt(0)->GetFixed());

    const SCouplingResult horizontal { 0.1, 0.001 };
    const SCouplingResult vertical { -0.2, 0.002 };
    // Each result is an offset and then an angle. The right neighbour takes the negated angles,
    // -0.001 and -0.002, and offsets sin(angle)*l minus the horizontal offset 0.1 or minus the
    // vertical offset -0.2, where l is the right machine's length.
    ASSERT_TRUE(m_Master.ManualMove(horizontal, vertical));
    const double l = m_Master.GetMachineSide(CBMasterMoveMeasurement::SIDE_RIGHT).machineLength;
    EXPECT_DOUBLE_EQ(right->GetCurrentAngle(DIRECTION_X), -0.001);
    EXPECT_DOUBLE_EQ(right->GetCurrentAngle(DIRECTION_Y), -0.002);
    EXPECT_DOUBLE_EQ(right->GetCurrentOffset(DIRECTION_X), std::sin(0.001) * l - 0.1);
    EXPECT_DOUBLE_EQ(right->GetCurrentOffset(DIRECTION_Y), std::sin(0.002) * l + 0.2);
    // The neighbour move records the master's move measurement ID as its parent.
    EXPECT_EQ(right->GetParentMeasurementID(), unsigned(m_Master.GetMoveMeasurementAt(0)->GetMeasurementID()));

    // A single-plane measured coupling ignores the measured offsets.
    CouplingAt(1)->SetCouplingType(CBBaseCoupling::CT_SINGLE_PLAIN);
    ASSERT_TRUE(m_Master.ManualMove(horizontal, vertical));
    EXPECT_DOUBLE_EQ(right->GetCurrentOffset(DIRECTION_X), std::sin(0.001) * l);

    // The rotation angle is added to both the master's move and the neighbour's move.
    m_Master.UpdateMeasurementAngle(33.0);
    EXPECT_EQ(right->GetAngleAt(0), 33.0);
    EXPECT_EQ(m_Master.GetMoveMeasurementAt(0)->GetAngleAt(0), 33.0);

    // Deleting removes the moves from both couplings.
    ASSERT_TRUE(m_Master.DeleteMoveMeasurements());
    EXPECT_EQ(CouplingAt(1)->GetNumberOfMeasurements(), 0);
    EXPECT_EQ(CouplingAt(3)->GetNumberOfMeasurements(), 0);
}

TEST_F(MasterMoveTest, TheMoveWorksOnTheCurrentLabelAndGivesTheChosenOneBack)
{
    CBCoupling* coupling = CouplingAt(1);
    // Each pass adds a measurement, marks only that one for averaging, and adds a history label,
    // which gives labels 0 and 1.
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO, true), nullptr);
        coupling->ClearAllMeasurementsUsedToAverage();
        coupling->GetMeasurementAt(i)->SetUsedToAverage(true);
        m_Train.AddHistoryLabel(QString("label %1").arg(i));
    }
    m_Train.SetSelectedHistoryLabelIndex(1);
    ASSERT_EQ(m_Train.GetSelectedHistoryLabelIndex(), 1);

    ASSERT_TRUE(Start(1, CBMoveMeasurement::MOVE_LEFT_MACHINE_STATIC));
    // Start switches the selection to label 0 for the move. DeleteMoveMeasurements selects label 1
    // again and leaves the two earlier measurements.
    EXPECT_EQ(m_Train.GetSelectedHistoryLabelIndex(), 0);
    ASSERT_TRUE(m_Master.DeleteMoveMeasurements());
    EXPECT_EQ(m_Train.GetSelectedHistoryLabelIndex(), 1);
    EXPECT_EQ(coupling->GetNumberOfMeasurements(), 2);
}

TEST_F(MasterMoveTest, FixationsForTheStaticMode)
{
    // Coupling 3 with the right machine static: the fixation update fixes both feet of machine 4
    // and loosens a foot fixed on another machine.
    ASSERT_TRUE(Start(3, CBMoveMeasurement::MOVE_RIGHT_MACHINE_STATIC));
    MachineAt(0)->GetFixationAt(0)->SetFixed(true);
    ASSERT_TRUE(m_Master.UpdateTrainFixationData());
    EXPECT_TRUE(MachineAt(4)->GetFixationAt(0)->GetFixed());
    EXPECT_TRUE(MachineAt(4)->GetFixationAt(1)->GetFixed());
    EXPECT_FALSE(MachineAt(0)->GetFixationAt(0)->GetFixed()); // other machines loose
    EXPECT_EQ(m_Master.GetNumberOfFixedFeet(MachineAt(4)), 2);
    // The results are pinned per element position: false for the static machine 4 and for coupling
    // 1, true for machine 0.
    EXPECT_FALSE(m_Master.CheckBetweenMachineStaticFeet(4));
    EXPECT_TRUE(m_Master.CheckBetweenMachineStaticFeet(0));
    EXPECT_FALSE(m_Master.CheckBetweenMachineStaticFeet(1));
    EXPECT_TRUE(m_Master.GetNeighbourMove(CBMasterMoveMeasurement::SIDE_LEFT));
}

TEST_F(MasterMoveTest, TwoMachinesHaveNoNeighbours)
{
    CBTrain train;
    // Two machines give a single coupling at element 1, so neither side has a neighbour coupling.
    ASSERT_TRUE(train.AddDefaultMachineAt(0));
    ASSERT_TRUE(train.AddDefaultMachineAt(1));
    CBMasterMoveMeasurement master;
    master.SetTrain(&train);
    ASSERT_TRUE(master.SetInitCouplingPos(1));
    master.SetMoveStaticMode(CBMoveMeasurement::MOVE_BOARD_LEFT_FIRST_FOOT);
    ASSERT_TRUE(master.Initialize(false, false));
    EXPECT_TRUE(master.InitializeRemainingTrain(CBMasterMoveMeasurement::RESTRICTION_NONE));
    EXPECT_EQ(master.GetNeighbourCoupling(CBMasterMoveMeasurement::SIDE_LEFT), nullptr);
    EXPECT_EQ(master.GetNeighbourCoupling(CBMasterMoveMeasurement::SIDE_RIGHT), nullptr);
    // The board mode gets along without neighbours, but the left-static mode needs a right
    // neighbour and fails.
    master.SetMoveStaticMode(CBMoveMeasurement::MOVE_LEFT_MACHINE_STATIC);
    EXPECT_FALSE(master.InitializeRemainingTrain(CBMasterMoveMeasurement::RESTRICTION_NONE));
}

TEST_F(MasterMoveTest, InitialiseRefusesWhatItCannotWorkOn)
{
    CBMasterMoveMeasurement master;
    // Without a train, Initialize fails with 343008 and no coupling position can be set.
    EXPECT_FALSE(master.Initialize(false, false));
    EXPECT_EQ(master.GetLastError(true), 343008);
    EXPECT_FALSE(master.SetInitCouplingPos(1)); // no train
    master.SetTrain(&m_Train);
    // Element 2 is a machine, so it is refused and the input stays incorrect until coupling 3 is
    // set.
    EXPECT_FALSE(master.SetInitCouplingPos(2)); // a machine
    EXPECT_FALSE(master.IsInputDataCorrect());
    ASSERT_TRUE(master.SetInitCouplingPos(3));
    EXPECT_TRUE(master.IsInputDataCorrect());
    // Without Initialize both moves are refused, and the vertical one reports 343002.
    EXPECT_FALSE(master.PerformMoveVertically(0.1, 0.1, 0.1, false));
    EXPECT_EQ(master.GetLastError(true), 343002);
    EXPECT_FALSE(master.ManualMove({ 0, 0 }, { 0, 0 }));
}

TEST_F(MasterMoveTest, InitialValuesComeFromTheFirstUsablePointWhenAsked)
{
    ASSERT_TRUE(Start(1));
    ASSERT_TRUE(m_Master.UpdateMeasurement({ 0, 0, 0, 0, 0 }, true));
    ASSERT_TRUE(m_Master.UpdateMeasurement({ 0.1, 0.2, 0.3, 0.5, 0 }, true));
    CBMoveMeasurement* first = m_Master.GetMoveMeasurementAt(0);
    const CBMovePoint* point = first->GetMovePoints().GetAt(0u);
    CBMoveMeasurement target;
    // With true, the target takes its initial angle and raw offset from point 0, the first usable
    // recorded point.
    ASSERT_TRUE(m_Master.SetMeasurementInitData(CouplingAt(1), &target, true));
    EXPECT_EQ(target.GetInitAngle(DIRECTION_Y), point->GetAngle(DIRECTION_Y));
    EXPECT_EQ(target.GetInitRawOffset(DIRECTION_X), point->GetRawOffset(DIRECTION_X));
    // Without move points: the coupling's measured result.
    ASSERT_TRUE(m_Master.SetMeasurementInitData(CouplingAt(1), &target, false));
    double angle = 0;
    first->GetAngle(angle, DIRECTION_Y);
    EXPECT_EQ(target.GetInitAngle(DIRECTION_Y), angle);
    EXPECT_EQ(target.GetInitRawOffset(DIRECTION_X), k4test::kUndefined);
}

TEST_F(MasterMoveTest, BoardModesSplitTheAngleBetweenTheMachines)
{
    // Board mode on coupling 3 gives only a left neighbour move, because element 4 ends the train.
    ASSERT_TRUE(Start(3, CBMoveMeasurement::MOVE_BOARD_LEFT_FIRST_FOOT));
    CBMoveMeasurement* left = m_Master.GetNeighbourMove(CBMasterMoveMeasurement::SIDE_LEFT);
    ASSERT_TRUE(left);
    EXPECT_EQ(m_Master.GetNeighbourMove(CBMasterMoveMeasurement::SIDE_RIGHT), nullptr); // the train ends
    const SCouplingResult horizontal { 0.05, 0.002 };
    const SCouplingResult vertical { 0.0, 0.0 };
    QPair<double, double> leftAngles(0.0, 0.0);
    QPair<double, double> rightAngles(0.0, 0.0);
    // The horizontal angle 0.002 is split so that the two parts add back to it. A zero vertical
    // angle gives zero parts.
    m_Master.CalcAnglesForBoardModes(horizontal, vertical, leftAngles, rightAngles);
    EXPECT_DOUBLE_EQ(leftAngles.first + rightAngles.first, 0.002);
    EXPECT_EQ(leftAngles.second, 0.0); // no vertical change, nothing split
    EXPECT_EQ(rightAngles.second, 0.0);

    // The left move takes the negated left part as its angle and an offset of -p*sin(part), where
    // p is the fixed foot position.
    ASSERT_TRUE(m_Master.ManualMove(horizontal, vertical));
    EXPECT_DOUBLE_EQ(left->GetCurrentAngle(DIRECTION_X), -leftAngles.first);
    const double p = m_Master.GetMachineSide(CBMasterMoveMeasurement::SIDE_LEFT).fixedFixationPosition;
    EXPECT_DOUBLE_EQ(left->GetCurrentOffset(DIRECTION_X), -p * std::sin(leftAngles.first));
    EXPECT_EQ(left->GetCurrentAngle(DIRECTION_Y), 0.0);
}
