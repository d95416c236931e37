/*
 * Tests of the train controller's fixation rules: turning a machine between two feet and one
 * flange, choosing and releasing the static machine, remembering fixations and scaling soft-foot
 * values. Each test builds a train through the fixture's Build. Build(n) puts machines at the even
 * element indices 0, 2, 4 and couplings between them at 1, 3. The tests then call the controller's
 * class-wide methods and read back each machine's fixation list. GiveFeet sets up the two-foot
 * starting shape, and HasTwoFeet and HasOneFlange check the shapes the cases expect. The last test
 * passes nullptr to each machine-taking call it lists and expects the train to keep no static
 * machine.
 */
#include "apps/shaft/tests/TrainControllerFixture.h"

#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBFoot.h"

namespace {

// Starts from RemoveFixations(0, -1), then adds feet at slots 0 and 1 and applies one fixed flag
// to them. This gives the exact shape HasTwoFeet accepts.
void GiveFeet(CBMachine* machine, bool fixed)
{
    machine->RemoveFixations(0, -1);
    machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    machine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
    machine->SetFixationsFixed(fixed);
}

// The count is checked first, so && stops before GetFixationAt reads a slot that a shorter list
// lacks.
bool HasTwoFeet(const CBMachine* machine)
{
    return machine->GetNumberOfFixations() == 2
        && machine->GetFixationAt(0)->GetFixationType() == CBFixation::FIXATION_TYPE_FOOT
        && machine->GetFixationAt(1)->GetFixationType() == CBFixation::FIXATION_TYPE_FOOT;
}

// Same short-circuit order: slot 0 is read only once the list holds exactly one fixation.
bool HasOneFlange(const CBMachine* machine)
{
    return machine->GetNumberOfFixations() == 1
        && machine->GetFixationAt(0)->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE;
}

} // namespace

using TrainFixationsTest = TrainControllerTest;

TEST_F(TrainFixationsTest, FlangePlacementFollowsThePositionInTheTrain)
{
    Build(3);
    // Expected placement after the change: FIXATION_PLACEMENT_1 for the first machine,
    // FIXATION_PLACEMENT_0 for the middle one and the last one.
    const struct {
        long position;
        CBMachine::EFixationPlacement placement;
    } cases[] = { { 0, CBMachine::FIXATION_PLACEMENT_1 }, { 2, CBMachine::FIXATION_PLACEMENT_0 },
        { 4, CBMachine::FIXATION_PLACEMENT_0 } };
    for (const auto& c : cases) {
        CBMachine* machine = MachineAt(c.position);
        // Each case starts from two unfixed feet, so the flange always replaces a two-foot list.
        GiveFeet(machine, false);
        CSHTrainController::ChangeMachineToFlange(machine);
        ASSERT_TRUE(HasOneFlange(machine)) << c.position;
        EXPECT_EQ(machine->GetFixationPlacement(), c.placement) << c.position;
        // The change also records flange as the remembered fixation type for that machine.
        EXPECT_EQ(Controller()->GetRememberedFixationType(machine), CBFixation::FIXATION_TYPE_FLANGE);
    }
    // The middle machine may take either side; the first only side 0.
    EXPECT_TRUE(CSHTrainController::IsFlangePlacementSelectable(MachineAt(2)));
    EXPECT_FALSE(CSHTrainController::IsFlangePlacementSelectable(MachineAt(0)));
    // Toggling the first machine still moves its flange to placement 0, and only after that does
    // it report as selectable.
    CSHTrainController::ToggleFlangePlacement(MachineAt(0));
    EXPECT_EQ(MachineAt(0)->GetFixationPlacement(), CBMachine::FIXATION_PLACEMENT_0);
    EXPECT_TRUE(CSHTrainController::IsFlangePlacementSelectable(MachineAt(0)));
    // The last machine, left at placement 0 by the loop, is not selectable.
    EXPECT_FALSE(CSHTrainController::IsFlangePlacementSelectable(MachineAt(4)));
}

TEST_F(TrainFixationsTest, FeetFromAFixedFlangeReleaseEveryMachineAndKeepTheDistances)
{
    Build(2);
    CBMachine* other = MachineAt(0);
    // The other machine gets fixed feet so the test can see that changing this machine releases
    // them.
    GiveFeet(other, true);
    CBMachine* machine = MachineAt(2);
    machine->RemoveFixations(0, -1);
    // The flange must exist before it is fixed and before the distances are set around it.
    ASSERT_NE(machine->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE), nullptr);
    machine->SetFixationsFixed(true);
    // Different left and right values show that the change keeps both of them and does not swap
    // them.
    machine->SetDistanceToLeftReference(120.0, "120");
    machine->SetDistanceToRightReference(340.0, "340");

    // From a fixed flange the machine gets two feet, both fixed, while the other machine's feet
    // are released.
    CSHTrainController::ChangeMachineToFeet(machine);
    ASSERT_TRUE(HasTwoFeet(machine));
    EXPECT_TRUE(machine->GetFixationAt(0)->GetFixed());
    EXPECT_TRUE(machine->GetFixationAt(1)->GetFixed());
    EXPECT_FALSE(other->GetFixationAt(0)->GetFixed());
    EXPECT_FALSE(other->GetFixationAt(1)->GetFixed());
    EXPECT_DOUBLE_EQ(machine->GetDistanceToLeftReference().GetUnitValue(), 120.0);
    EXPECT_DOUBLE_EQ(machine->GetDistanceToRightReference().GetUnitValue(), 340.0);

    // Two feet already: only the fixed flags follow the static flag.
    CSHTrainController::ChangeMachineToFeet(machine);
    // No static machine is set in this test, so the second call clears foot 0's fixed flag and
    // keeps the two feet.
    EXPECT_FALSE(machine->GetFixationAt(0)->GetFixed());
    ASSERT_TRUE(HasTwoFeet(machine));
}

TEST_F(TrainFixationsTest, ChoosingTheStaticMachineAgainTakesItsFixationsAway)
{
    Build(2);
    CBMachine* machine = MachineAt(0);
    GiveFeet(machine, false);
    GiveFeet(MachineAt(2), false);
    // Making a machine static removes all its fixations and registers it as the train's static
    // machine.
    CSHTrainController::SetStaticMachine(machine);
    EXPECT_TRUE(machine->IsStatic());
    EXPECT_EQ(machine->GetNumberOfFixations(), 0);
    EXPECT_EQ(Train()->GetMachineStatic(), machine);

    // Choosing the same machine again keeps it static and fixation-free, and leaves the other
    // machine's feet untouched.
    CSHTrainController::SetStaticMachine(machine);
    EXPECT_TRUE(machine->IsStatic());
    EXPECT_EQ(machine->GetNumberOfFixations(), 0);
    EXPECT_TRUE(HasTwoFeet(MachineAt(2)));
}

TEST_F(TrainFixationsTest, PreviousStaticMachineGetsBackWhatSuitsTheTrain)
{
    for (const bool vertical : { false, true }) {
        // A fresh controller for each pass, so nothing remembered from the first pass leaks into
        // the second.
        CJXSingleton<CSHTrainController>::DestroyInstance();
        Build(2);
        if (vertical)
            Train()->SetTrainType(CBTrain::TRAIN_TYPE_VERTICAL);
        CBMachine* previous = MachineAt(0);
        previous->RemoveFixations(0, -1);
        previous->SetStatic(true);
        // With the memory cleared, the previous static machine's new fixations come only from the
        // train type.
        Controller()->ClearFixationMemory();
        CBMachine* machine = MachineAt(2);
        GiveFeet(machine, false);

        CSHTrainController::SetStaticMachine(machine);
        EXPECT_TRUE(machine->IsStatic()) << vertical;
        EXPECT_EQ(machine->GetNumberOfFixations(), 0) << vertical;
        EXPECT_FALSE(previous->IsStatic()) << vertical;
        // In a vertical train the released machine gets one flange, otherwise two feet; exactly
        // one of the two holds per pass.
        EXPECT_EQ(HasOneFlange(previous), vertical);
        EXPECT_EQ(HasTwoFeet(previous), !vertical);
    }
}

TEST_F(TrainFixationsTest, MovableMachineMakesTheFirstOtherOneStatic)
{
    Build(3);
    CBMachine* machine = MachineAt(2);
    machine->RemoveFixations(0, -1);
    machine->SetStatic(true);
    GiveFeet(MachineAt(0), false);
    // Releasing the only static machine gives it two feet and makes machine 0, the first other
    // machine, static with no fixations. Machine 4 stays movable.
    CSHTrainController::SetMachineMovable(machine);
    EXPECT_FALSE(machine->IsStatic());
    EXPECT_TRUE(HasTwoFeet(machine));
    EXPECT_TRUE(MachineAt(0)->IsStatic());
    EXPECT_EQ(MachineAt(0)->GetNumberOfFixations(), 0);
    EXPECT_FALSE(MachineAt(4)->IsStatic());
}

TEST_F(TrainFixationsTest, RememberedDistanceOfAnUndefinedReferenceIsZero)
{
    Build(2);
    CSHTrainController* controller = Controller();
    CBMachine* machine = MachineAt(0);
    GiveFeet(machine, false);
    // The reference distance of foot 1 is undefined at the moment the fixation is remembered.
    machine->GetFixationAt(1)->GetReferenceDistance().SetUndefined();
    controller->RememberFixation(machine);
    EXPECT_EQ(controller->GetRememberedFixationType(machine), CBFixation::FIXATION_TYPE_FOOT);
    machine->GetFixationAt(1)->GetReferenceDistance() = 55.0;
    // Restoring writes the remembered distance back over 55. An undefined remembered distance
    // comes back as 0.0, not as undefined.
    controller->RestoreFeetReferenceDistance(machine);
    EXPECT_DOUBLE_EQ(machine->GetFixationAt(1)->GetReferenceDistance().GetValue(), 0.0);

    controller->ClearFixationMemory();
    // After clearing, any machine answers NOTHING_REMEMBERED, and so does nullptr.
    EXPECT_EQ(controller->GetRememberedFixationType(machine), CSHTrainController::NOTHING_REMEMBERED);
    EXPECT_EQ(controller->GetRememberedFixationType(nullptr), CSHTrainController::NOTHING_REMEMBERED);
}

TEST_F(TrainFixationsTest, SoftFootValuesScaleWithTheFeetDistance)
{
    Build(2);
    CBMachine* machine = MachineAt(0);
    GiveFeet(machine, false);
    ASSERT_TRUE(machine->AddSoftFoot(CBSFFeetState(machine, nullptr, nullptr)));
    CBSFFeetState* state = machine->GetCurrentSoftFoot();
    ASSERT_NE(state, nullptr);
    // Two feet on different sides and slots: one holds a real value to scale, the other stays
    // undefined.
    CBSFFoot* scaled = state->GetFootAt(CBFoot::LOCATION_CLOSER, 0);
    CBSFFoot* undefined = state->GetFootAt(CBFoot::LOCATION_FARTHER, 1);
    ASSERT_NE(scaled, nullptr);
    ASSERT_NE(undefined, nullptr);
    scaled->SetSF(0.10);
    undefined->SetSF(k4test::kUndefined);

    // An old distance of 0 or undefined leaves the values as they are, so no division by zero
    // happens.
    CSHTrainController::ScaleSoftFootValues(machine, 0.0, 200.0);
    CSHTrainController::ScaleSoftFootValues(machine, k4test::kUndefined, 200.0);
    EXPECT_DOUBLE_EQ(scaled->GetSF(), 0.10);
    CSHTrainController::ScaleSoftFootValues(machine, 100.0, 250.0);
    // Values scale by new over old distance: 0.10 × 250 / 100 = 0.25. The undefined value is not
    // scaled.
    EXPECT_DOUBLE_EQ(scaled->GetSF(), 0.25);
    EXPECT_EQ(undefined->GetSF(), k4test::kUndefined);
}

TEST_F(TrainFixationsTest, NullMachinesChangeNothing)
{
    Build(2);
    CSHTrainController* controller = Controller();
    CSHTrainController::ChangeMachineToFeet(nullptr);
    CSHTrainController::ChangeMachineToFlange(nullptr);
    CSHTrainController::SetStaticMachine(nullptr);
    CSHTrainController::SetMachineMovable(nullptr);
    CSHTrainController::ToggleFlangePlacement(nullptr);
    CSHTrainController::ScaleSoftFootValues(nullptr, 1.0, 2.0);
    controller->RememberFixation(nullptr);
    controller->RestoreFeetReferenceDistance(nullptr);
    EXPECT_FALSE(CSHTrainController::IsFlangePlacementSelectable(nullptr));
    EXPECT_FALSE(CSHTrainController::AreAllFeetFixed(nullptr));
    EXPECT_FALSE(CSHTrainController::HasThermalGrowth(nullptr, 0));
    // A real machine with index 2 also answers false.
    EXPECT_FALSE(CSHTrainController::HasThermalGrowth(MachineAt(0), 2));
    EXPECT_EQ(Train()->GetMachineStatic(), nullptr);
}
