/*
 * Exercises the bookkeeping helpers of CSHTrainController on trains built by the shared fixture.
 * It covers element checks, whether sensor and measurement distances are defined, pruning and
 * selecting a coupling's measurements, spreading the results resolution, saving and restoring the
 * modified flag, the header user lines and train-wide measurement counts. Each test builds its own
 * train, with machines at even positions and couplings between them at odd positions. Most checks
 * change elements through the fixture's accessors and then call the controller's static functions.
 * Measurements are created through the local AddMeasurement helper, so a nonzero mode can be set
 * in the same step.
 */
#include "apps/shaft/tests/TrainControllerFixture.h"

#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBObject.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBTrainProperties.h"

#include <QStringList>

#include <vector>

namespace {

using MType = CBBaseMeasurement::EMeasurementType;
// Short aliases for the two measurement types used here; the trailing-move and selection tests
// treat kMove entries differently from kBrixel ones.
constexpr MType kMove = CBBaseMeasurement::MEASUREMENT_TYPE_MOVE;
constexpr MType kBrixel = CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL;

// Sets the mode only when it is nonzero, so mode 0 leaves whatever mode the coupling's
// AddMeasurement gave the new entry. A null result from AddMeasurement is returned unchanged, for
// the caller's assertions to catch.
CBBaseMeasurement* AddMeasurement(CBCoupling* coupling, MType type, int mode)
{
    CBBaseMeasurement* measurement = coupling->AddMeasurement(type, true);
    if (measurement && mode != 0)
        measurement->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(mode));
    return measurement;
}

} // namespace

// Uses the controller fixture unchanged apart from the BuildCheckable helper.
class TrainBookkeepingTest : public TrainControllerTest {
protected:
    // Every element passes its own check: couplings get their diameter.
    void BuildCheckable(int machines)
    {
        Build(machines);
        // Couplings sit at odd positions between machines, so with 2 machines there are 3 elements
        // and only position 1 gets a diameter.
        for (long i = 1; i < Train()->GetNumberOfElements(); i += 2)
            CouplingAt(i)->SetDiameter(100.0, "100");
    }
};

TEST_F(TrainBookkeepingTest, StaticMachinesSkipTheirOwnCheck)
{
    BuildCheckable(2);
    // Baseline: with diameters set the whole train passes, so any later failure comes from the
    // machine changed below.
    ASSERT_TRUE(CSHTrainController::CheckTrainBeforeResults());
    // Feet without the distance to the left reference fail the machine's
    // own check.
    CBMachine* machine = MachineAt(2);
    machine->SetDistanceToLeftReference(k4test::kUndefined, "");
    ASSERT_NE(machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT), nullptr);
    ASSERT_NE(machine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT), nullptr);
    // CheckBeforeResults takes the element index by reference; the value it leaves there is not
    // checked.
    long element = 0;
    ASSERT_FALSE(machine->CheckBeforeResults(element));
    // The train-wide check is expected to pass while the machine is static and to fail again once
    // the flag is cleared, so the static flag alone decides the outcome.
    machine->SetStatic(true);
    EXPECT_TRUE(CSHTrainController::CheckTrainBeforeResults());
    machine->SetStatic(false);
    EXPECT_FALSE(CSHTrainController::CheckTrainBeforeResults());
}

TEST_F(TrainBookkeepingTest, SensorDistancesDependOnCouplingTypeAndSensor)
{
    Build(2);
    CBCoupling* coupling = CouplingAt(1);
    // A spacer coupling with a length and a sensor-to-coupling distance but no diameter is
    // expected to pass both distance checks, so a spacer does not need the diameter.
    coupling->SetCouplingSensorType(CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
    coupling->SetCouplingType(CBBaseCoupling::CT_SPACER);
    coupling->SetCouplingLength(200.0, "200");
    coupling->SetDistFromSensorToCoupling(80.0, "80");
    coupling->SetDiameter(k4test::kUndefined, "");
    EXPECT_TRUE(CSHTrainController::AreSensorDistancesDefined());
    EXPECT_TRUE(CSHTrainController::AreCurrentCouplingDistancesDefined());

    // The same values on a short-flex coupling make the diameter required, so the check fails
    // until the diameter is set.
    coupling->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    EXPECT_FALSE(CSHTrainController::AreSensorDistancesDefined());
    coupling->SetDiameter(100.0, "100");
    EXPECT_TRUE(CSHTrainController::AreSensorDistancesDefined());

    // A Brixel sensor needs the sensor-to-laser distance too.
    coupling->SetCouplingSensorType(CJXKorvathenSensor::ESensorType(3));
    EXPECT_FALSE(CSHTrainController::AreSensorDistancesDefined());
    coupling->SetDistFromSensorToLaser(300.0, "300");
    EXPECT_TRUE(CSHTrainController::AreSensorDistancesDefined());
}

TEST_F(TrainBookkeepingTest, CurrentCouplingDistancesUseTheRememberedCouplingAnywhere)
{
    // Three machines give 5 elements, with couplings at 1 and 3; only coupling 3 gets distances
    // and a diameter.
    Build(3);
    CSHTrainController* controller = Controller();
    CouplingAt(3)->SetCouplingSensorType(CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
    CouplingAt(3)->SetDistFromSensorToCoupling(80.0, "80");
    CouplingAt(3)->SetDiameter(100.0, "100");
    // Selecting coupling 3 and then machine 0 checks that the controller keeps the last selected
    // coupling after a machine becomes current.
    controller->SetCurrentElementIndex(3);
    controller->SetCurrentElementIndex(0);
    // Machine 0 is current; coupling 3, not its neighbour, is remembered.
    EXPECT_TRUE(CSHTrainController::AreCurrentCouplingDistancesDefined());
    // ResetSelection is expected to forget the remembered coupling, leaving none whose distances
    // count as defined.
    CSHTrainController::ResetSelection();
    EXPECT_FALSE(CSHTrainController::AreCurrentCouplingDistancesDefined());
}

TEST_F(TrainBookkeepingTest, LimitKeepsTheFifteenNewestMeasurements)
{
    Build(2);
    CBCoupling* coupling = CouplingAt(1);
    // Runs once below the cap and once above it. With 14 measurements all stay. With 16, the 16 -
    // 15 = 1 oldest goes, so index 0 becomes added[1] and the last entry is still the newest.
    for (const int count : { 14, 16 }) {
        coupling->RemoveAllMeasurements();
        std::vector<CBBaseMeasurement*> added;
        for (int i = 0; i < count; ++i)
            added.push_back(AddMeasurement(coupling, kBrixel, 1));
        ASSERT_EQ(coupling->GetNumberOfMeasurements(), count);
        CSHTrainController::LimitNumberOfMeasurements(coupling);
        const int kept = count > 15 ? 15 : count;
        ASSERT_EQ(coupling->GetNumberOfMeasurements(), kept) << count;
        EXPECT_EQ(coupling->GetMeasurementAt(0), added[size_t(count - kept)]) << count;
        EXPECT_EQ(coupling->GetMeasurementAt(kept - 1), added.back()) << count;
    }
}

TEST_F(TrainBookkeepingTest, TrailingMovesGoAndTheLatestRealMeasurementIsSelected)
{
    Build(2);
    CBCoupling* coupling = CouplingAt(1);
    // One real measurement followed by two moves. Removing trailing moves should leave only the
    // real one, mark it used to average and select index 0.
    CBBaseMeasurement* sweep = AddMeasurement(coupling, kBrixel, 1);
    AddMeasurement(coupling, kMove, 0);
    AddMeasurement(coupling, kMove, 0);
    CSHTrainController::RemoveTrailingMoveMeasurements(coupling);
    ASSERT_EQ(coupling->GetNumberOfMeasurements(), 1);
    EXPECT_EQ(coupling->GetMeasurementAt(0), sweep);
    EXPECT_TRUE(sweep->GetUsedToAverage());
    EXPECT_EQ(coupling->GetSelectedMeasurement(), 0);
}

TEST_F(TrainBookkeepingTest, SkippingMovesStillSelectsAMoveWhenThereIsNothingElse)
{
    Build(2);
    CBCoupling* coupling = CouplingAt(1);
    CBBaseMeasurement* first = AddMeasurement(coupling, kMove, 0);
    CBBaseMeasurement* newest = AddMeasurement(coupling, kMove, 0);
    // With only moves present and moves to be skipped, the newest move at index 1 is still
    // selected, and the used-to-average flag passes from the first move to it.
    first->SetUsedToAverage(true);
    CSHTrainController::SelectLatestMeasurement(coupling, true);
    EXPECT_FALSE(first->GetUsedToAverage());
    EXPECT_TRUE(newest->GetUsedToAverage());
    EXPECT_EQ(coupling->GetSelectedMeasurement(), 1);

    // The list is now move, move, real (index 2), move (index 3). Skipping moves selects index 2,
    // and IsLastMeasurementNotMove is expected to report false because the newest entry is a move.
    // Without skipping, index 3 is selected.
    CBBaseMeasurement* real = AddMeasurement(coupling, kBrixel, 2);
    AddMeasurement(coupling, kMove, 0);
    CSHTrainController::SelectLatestMeasurement(coupling, true);
    EXPECT_TRUE(real->GetUsedToAverage());
    EXPECT_EQ(coupling->GetSelectedMeasurement(), 2);
    EXPECT_FALSE(CSHTrainController::IsLastMeasurementNotMove());
    CSHTrainController::SelectLatestMeasurement(coupling, false);
    EXPECT_EQ(coupling->GetSelectedMeasurement(), 3);
}

TEST_F(TrainBookkeepingTest, ResolutionReachesEveryCouplingPartAndKeepsALoadedDocumentClean)
{
    Build(3);
    // Clearing every state flag and then setting only the loaded one gives a loaded, unmodified
    // document. This is the starting point for showing that the resolution update leaves it
    // unmodified.
    Train()->ClearState(true);
    Train()->SetState(CBObject::STATE_LOADED, true);
    ASSERT_TRUE(Train()->IsLoaded());
    ASSERT_FALSE(Train()->IsModified());
    // UpdateResultsResolution is expected to take its value from this stored profile key.
    SetProfileInt("JX_CURRENT_RESULTS_RESOLUTION", 1);

    Controller()->UpdateResultsResolution();
    EXPECT_EQ(Train()->GetTrainProperties().GetCouplingResolution(), 1);
    // Both couplings of the three-machine train, each of the three tolerance kinds and the target
    // must all carry the high resolution for profile value 1.
    for (long i : { 1L, 3L }) {
        CBCoupling* coupling = CouplingAt(i);
        // The qualified call suppresses virtual dispatch, so the base-class resolution is read
        // even if CBCoupling overrides GetResolution.
        EXPECT_EQ(coupling->CBBaseCoupling::GetResolution(), CBBaseCoupling::RES_HIGH) << i;
        for (const auto type : { CBTolerance::TOLERANCE_TABLE, CBTolerance::TOLERANCE_MAX_VALUE,
                 CBTolerance::TOLERANCE_SLIDING_FRICTION })
            EXPECT_EQ(coupling->GetTolerance(type)->GetResolution(), CBBaseCoupling::RES_HIGH) << i << type;
        EXPECT_EQ(coupling->GetTarget().GetResolution(), CBBaseCoupling::RES_HIGH) << i;
    }
    EXPECT_TRUE(Train()->IsLoaded());
    EXPECT_FALSE(Train()->IsModified());

    // A modified document stays modified.
    MachineAt(0)->SetName("Fan", true);
    ASSERT_TRUE(Train()->IsModified());
    // Going back to profile value 0 must lower the target to standard resolution while the
    // modified flag stays set.
    SetProfileInt("JX_CURRENT_RESULTS_RESOLUTION", 0);
    Controller()->UpdateResultsResolution();
    EXPECT_EQ(CouplingAt(1)->GetTarget().GetResolution(), CBBaseCoupling::RES_STANDARD);
    EXPECT_TRUE(Train()->IsModified());
}

TEST_F(TrainBookkeepingTest, SavedModifiedStateIsRestoredForAnUnmodifiedDocument)
{
    Build(2);
    Train()->ClearState(true);
    // The state is saved while the document is unmodified, so restoring after a change is expected
    // to clear the flag again.
    CSHTrainController::SaveModifiedState();
    MachineAt(0)->SetName("Fan", true);
    ASSERT_TRUE(Train()->IsModified());
    CSHTrainController::RestoreModifiedState();
    EXPECT_FALSE(Train()->IsModified());

    MachineAt(0)->SetName("Motor", true);
    // Saving after a change records the modified state, so restoring keeps it set.
    CSHTrainController::SaveModifiedState();
    CSHTrainController::RestoreModifiedState();
    EXPECT_TRUE(Train()->IsModified());
}

TEST_F(TrainBookkeepingTest, HeaderUserLinesTakeExactlySeven)
{
    CSHTrainController* controller = Controller();
    const QStringList before = controller->GetFileHeaderUserInformation();
    // The controller starts with exactly seven lines. Six or eight lines are expected to be
    // ignored, leaving the original list, while exactly seven replace it.
    ASSERT_EQ(before.size(), 7);
    const QStringList seven { "a", "b", "c", "d", "e", "f", "g" };
    controller->SetFileHeaderUserInformation(seven.mid(0, 6));
    controller->SetFileHeaderUserInformation(seven + QStringList { "h" });
    EXPECT_EQ(controller->GetFileHeaderUserInformation(), before);
    controller->SetFileHeaderUserInformation(seven);
    EXPECT_EQ(controller->GetFileHeaderUserInformation(), seven);
}

TEST_F(TrainBookkeepingTest, MeasurementModeFallsBackToSweep)
{
    Build(2);
    CBCoupling* coupling = CouplingAt(1);
    // Pairs of stored mode and expected result: 1 to 4 come back unchanged, while 0 and 5, outside
    // that range, give 1, as a null coupling does.
    const int cases[][2] = { { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 1 } };
    for (const auto& c : cases) {
        coupling->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(c[0]));
        EXPECT_EQ(CSHTrainController::GetMeasurementMode(coupling), c[1]) << c[0];
    }
    EXPECT_EQ(CSHTrainController::GetMeasurementMode(nullptr), 1);
}

TEST_F(TrainBookkeepingTest, MeasurementDimensionsMissingByTypeAndMode)
{
    Build(2);
    CBCoupling* coupling = CouplingAt(1);
    // With no measurements nothing is missing, and a move measurement adds no missing dimensions.
    EXPECT_FALSE(CSHTrainController::AreMeasurementDimensionsMissing(coupling));
    AddMeasurement(coupling, kMove, 0);
    EXPECT_FALSE(CSHTrainController::AreMeasurementDimensionsMissing(coupling));
    // A fresh Brixel measurement with mode 0 and no distances counts as missing dimensions. After
    // mode 1 and both distances are set it no longer does, and clearing the laser distance brings
    // the missing state back.
    auto* brixel = static_cast<CBSensorBaseMeasurement*>(AddMeasurement(coupling, kBrixel, 0));
    EXPECT_TRUE(CSHTrainController::AreMeasurementDimensionsMissing(coupling));
    brixel->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    brixel->SetDistanceFromSensorToCoupling(80.0, "80");
    brixel->SetDistanceFromSensorToLaser(300.0, "300");
    EXPECT_FALSE(CSHTrainController::AreMeasurementDimensionsMissing(coupling));
    brixel->SetDistanceFromSensorToLaser(k4test::kUndefined, "");
    EXPECT_TRUE(CSHTrainController::AreMeasurementDimensionsMissing(coupling));
    EXPECT_FALSE(CSHTrainController::AreMeasurementDimensionsMissing(nullptr));
}

TEST_F(TrainBookkeepingTest, MeasurementCountsOverTheTrain)
{
    // Before any machine is added, the all-couplings check is expected to report false rather than
    // true.
    EXPECT_FALSE(CSHTrainController::DoAllCouplingsHaveMeasurements());
    Build(3);
    EXPECT_FALSE(CSHTrainController::HasAnyMeasurement());
    // With one of the two couplings measured, the any-measurement check turns true while the
    // all-couplings check stays false until coupling 3 gets one too.
    AddMeasurement(CouplingAt(1), kBrixel, 1);
    EXPECT_TRUE(CSHTrainController::HasAnyMeasurement());
    EXPECT_FALSE(CSHTrainController::DoAllCouplingsHaveMeasurements());
    AddMeasurement(CouplingAt(3), kBrixel, 1);
    EXPECT_TRUE(CSHTrainController::DoAllCouplingsHaveMeasurements());
}
