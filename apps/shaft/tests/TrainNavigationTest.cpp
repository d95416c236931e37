/*
 * Tests of the train controller's selection: which element, machine and coupling are current per
 * view, stepping by selection type with and without wrap-around, the mirrored copy drawn in a
 * rotated view, and the class-wide lookups once the controller is gone. In these cases type 2
 * steps over machines only and type 3 over couplings only. The cyclic steps take the type to step
 * by as their argument. QSignalSpy counts signalTrainScrolled, so each test can check that only a
 * step which changes the current index emits it. Index 0 is the document's index space and index 1
 * the drawn train.
 */
#include "apps/shaft/tests/TrainControllerFixture.h"

#include <QSignalSpy>

using TrainNavigationTest = TrainControllerTest;

TEST_F(TrainNavigationTest, EmptyTrainAnswersNothingAndChangesNothing)
{
    CSHTrainController* controller = Controller();
    // The spy is attached before any call, so every emission during the test is counted.
    QSignalSpy scrolled(controller, &CSHTrainController::signalTrainScrolled);
    ASSERT_NE(Train(), nullptr);
    EXPECT_EQ(Train()->GetNumberOfElements(), 0);
    for (int view : { 0, 1 }) {
        EXPECT_EQ(CSHTrainController::GetCurrentElement(view), nullptr);
        EXPECT_EQ(CSHTrainController::GetCurrentMachine(view), nullptr);
        EXPECT_EQ(CSHTrainController::GetCurrentCoupling(view), nullptr);
    }
    EXPECT_EQ(controller->SelectNextElement(), nullptr);
    EXPECT_EQ(controller->SelectPreviousElement(), nullptr);
    EXPECT_EQ(controller->SelectElementType(2), nullptr);
    EXPECT_EQ(controller->SelectPreviousElementCyclic(3), nullptr);
    controller->SelectNextElementCyclic(1);
    // On an empty train, setting index 0 still reads back 0. Type 1 stays available, type 2 does
    // not.
    controller->SetCurrentElementIndex(0);
    EXPECT_EQ(controller->GetCurrentElementIndex(0), 0);
    EXPECT_TRUE(controller->IsSelectionTypeAvailable(1));
    EXPECT_FALSE(controller->IsSelectionTypeAvailable(2));
    EXPECT_EQ(scrolled.count(), 0);
}

TEST_F(TrainNavigationTest, ShortTrainGivesItsOnlyCouplingAndOffersMachinesOnly)
{
    Build(2);
    CSHTrainController* controller = Controller();
    // Build leaves element 0, the first machine, current; its coupling is the one to its right.
    ASSERT_EQ(controller->GetCurrentElementIndex(0), 0);
    EXPECT_EQ(CSHTrainController::GetCurrentCoupling(0), CouplingAt(1));
    EXPECT_EQ(CSHTrainController::GetCurrentMachine(0), MachineAt(0));
    // A two-machine train has only one coupling, so coupling selection (type 3) is not offered,
    // but machine selection (type 2) is.
    EXPECT_FALSE(controller->IsSelectionTypeAvailable(3));
    EXPECT_TRUE(controller->IsSelectionTypeAvailable(2));
}

TEST_F(TrainNavigationTest, RememberedMachineWinsOverTheRightNeighbour)
{
    Build(3);
    CSHTrainController* controller = Controller();
    controller->SetCurrentElementIndex(2);
    // Machine 2 is selected before coupling 3, so machine 2 stays the current machine even though
    // coupling 3's right neighbour is machine 4.
    controller->SetCurrentElementIndex(3);
    EXPECT_EQ(CSHTrainController::GetCurrentMachine(0), MachineAt(2));
    EXPECT_EQ(CSHTrainController::GetCurrentMachineIndex(0), 2);

    // ResetSelection drops the remembered machine, so selecting coupling 3 now yields its right
    // neighbour, machine 4.
    CSHTrainController::ResetSelection();
    controller->SetCurrentElementIndex(3);
    EXPECT_EQ(CSHTrainController::GetCurrentMachine(0), MachineAt(4));
    EXPECT_EQ(CSHTrainController::GetCurrentMachineIndex(0), 4);
}

TEST_F(TrainNavigationTest, DeletedRememberedMachineFallsBackToTheNeighbourRule)
{
    Build(4);
    CSHTrainController* controller = Controller();
    // Machine 4 is remembered and then coupling 3 is selected. Before the delete, both rules give
    // machine 4.
    controller->SetCurrentElementIndex(4);
    controller->SetCurrentElementIndex(3);
    ASSERT_EQ(CSHTrainController::GetCurrentMachine(0), MachineAt(4));

    // Seven elements shrink to five, so the remembered machine object no longer exists while index
    // 4 still holds a machine.
    ASSERT_TRUE(Train()->DeleteMachineAt(4));
    ASSERT_EQ(Train()->GetNumberOfElements(), 5);
    // Nothing remembered any more: the right neighbour, as for a fresh choice.
    EXPECT_EQ(CSHTrainController::GetCurrentMachine(0), MachineAt(4));
    EXPECT_NE(CSHTrainController::GetCurrentMachine(0), nullptr);
}

TEST_F(TrainNavigationTest, CyclicStepWrapsToTheFirstMachineWithoutSignal)
{
    Build(3);
    CSHTrainController* controller = Controller();
    controller->SetSelectionType(1);
    // Element 4 is the last machine, so the next machine step has to wrap.
    controller->SetCurrentElementIndex(4);
    QSignalSpy scrolled(controller, &CSHTrainController::signalTrainScrolled);

    // The wrap lands on element 0 without a signal and leaves the selection type at 1.
    controller->SelectNextElementCyclic(2);
    EXPECT_EQ(controller->GetCurrentElementIndex(0), 0);
    EXPECT_EQ(scrolled.count(), 0);
    EXPECT_EQ(controller->GetSelectionType(), 1);

    // A step that moves does signal.
    controller->SelectNextElementCyclic(2);
    EXPECT_EQ(controller->GetCurrentElementIndex(0), 2);
    EXPECT_EQ(scrolled.count(), 1);

    controller->SetCurrentElementIndex(0);
    // Stepping back over couplings from element 0 wraps to the last coupling, element 3.
    EXPECT_EQ(controller->SelectPreviousElementCyclic(3), CouplingAt(3));
    EXPECT_EQ(controller->GetCurrentElementIndex(0), 3);
}

TEST_F(TrainNavigationTest, SelectingCouplingsTakesTheRememberedNeighbour)
{
    Build(3);
    CSHTrainController* controller = Controller();
    // Coupling 1 is selected before machine 2, so it is the remembered neighbour of machine 2.
    controller->SetCurrentElementIndex(1);
    controller->SetCurrentElementIndex(2);
    QSignalSpy scrolled(controller, &CSHTrainController::signalTrainScrolled);

    // Switching to coupling selection moves to coupling 1, not coupling 3, signals once and stores
    // type 3.
    EXPECT_EQ(controller->SelectElementType(3), CouplingAt(1));
    EXPECT_EQ(controller->GetCurrentElementIndex(0), 1);
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_EQ(controller->GetSelectionType(), 3);

    // The current element fits: no move, no signal.
    EXPECT_EQ(controller->SelectElementType(3), CouplingAt(1));
    EXPECT_EQ(scrolled.count(), 1);
}

TEST_F(TrainNavigationTest, StepsFollowTheSelectionTypeWithoutWrapping)
{
    Build(3);
    CSHTrainController* controller = Controller();
    controller->SetSelectionType(3);
    // With type 3 the steps visit couplings 1 and 3. A further step returns nullptr and leaves the
    // index at 3.
    EXPECT_EQ(controller->SelectNextElement(), CouplingAt(1));
    EXPECT_EQ(controller->SelectNextElement(), CouplingAt(3));
    EXPECT_EQ(controller->SelectNextElement(), nullptr);
    EXPECT_EQ(controller->GetCurrentElementIndex(0), 3);
    // Element 3 is not the end of a five-element train, so it is not the last element selected.
    EXPECT_TRUE(controller->IsLastElementSelected() == false);
    controller->SetSelectionType(2);
    // Under type 2 the next step from coupling 3 reaches machine 4, which counts as the last
    // element.
    EXPECT_EQ(controller->SelectNextElement(), MachineAt(4));
    EXPECT_TRUE(controller->IsLastElementSelected());
    EXPECT_EQ(controller->SelectPreviousElement(), MachineAt(2));
    controller->SetSelectionType(7);
    // Under type 7 no previous element is returned and the index stays at 2.
    EXPECT_EQ(controller->SelectPreviousElement(), nullptr);
    EXPECT_EQ(controller->GetCurrentElementIndex(0), 2);
}

TEST_F(TrainNavigationTest, RotatedViewMirrorsIndicesAndKeepsOneCopy)
{
    Build(3);
    CSHTrainController* controller = Controller();
    // Unrotated, view 1 shows the document train itself.
    EXPECT_EQ(CSHTrainController::GetTrain(1), Train());

    controller->SetViewRotated(true);
    // Rotated, indices mirror as 4 − i: document index 0 shows as 4 in view 1.
    EXPECT_EQ(controller->GetCurrentElementIndex(1), 4);
    EXPECT_EQ(controller->GetCurrentElementIndex(0), 0);
    CBTrain* copy = CSHTrainController::GetTrain(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, Train());
    // Repeated calls return the same copy rather than building a new one each time.
    EXPECT_EQ(CSHTrainController::GetTrain(1), copy);
    EXPECT_EQ(copy->GetNumberOfElements(), 5);

    CBMachine* viewMachine = CSHTrainController::GetViewMachine(MachineAt(0));
    // Document machine 0 maps to copy element 4. Mapping back returns the document machine, and
    // null maps to null both ways.
    EXPECT_EQ(viewMachine, copy->GetElementAt(4));
    EXPECT_EQ(CSHTrainController::GetTrainMachine(viewMachine), MachineAt(0));
    EXPECT_EQ(CSHTrainController::GetViewMachine(nullptr), nullptr);
    EXPECT_EQ(CSHTrainController::GetTrainMachine(nullptr), nullptr);

    // Selecting a machine of the drawn train makes its document twin current.
    controller->SelectMachine(qobject_cast<CBMachine*>(copy->GetElementAt(2)), 1);
    // Copy element 2 maps to document index 4 − 2 = 2, and copy element 0 to 4.
    EXPECT_EQ(controller->GetCurrentElementIndex(0), 2);
    controller->SelectMachine(qobject_cast<CBMachine*>(copy->GetElementAt(0)), 1);
    EXPECT_EQ(controller->GetCurrentElementIndex(0), 4);

    // Turning rotation off makes view 1 the document train again, so each machine maps to itself.
    controller->SetViewRotated(false);
    EXPECT_EQ(CSHTrainController::GetTrain(1), Train());
    EXPECT_EQ(CSHTrainController::GetViewMachine(MachineAt(0)), MachineAt(0));
}

TEST_F(TrainNavigationTest, IndicesOutsideTheTrainChangeNothing)
{
    Build(3);
    CSHTrainController* controller = Controller();
    controller->SetCurrentElementIndex(2);
    // Index 5 is one past the end and 100 far past it; -1 is below the start. None of them changes
    // the current index of 2.
    for (int index : { 5, -1, 100 }) {
        controller->SetCurrentElementIndex(index);
        EXPECT_EQ(controller->GetCurrentElementIndex(0), 2) << index;
    }
    controller->SelectMachine(nullptr, 0);
    CBMachine stranger;
    // A machine that is not part of the train is ignored, just like nullptr.
    controller->SelectMachine(&stranger, 0);
    EXPECT_EQ(controller->GetCurrentElementIndex(0), 2);
    for (int view : { 2, -1 })
        EXPECT_EQ(CSHTrainController::GetCurrentElement(view), MachineAt(2)) << view;
}

TEST_F(TrainNavigationTest, WithoutTheControllerClassWideLookupsAnswerNothing)
{
    // Once the singleton is gone, the lookups answer nullptr, -1 or false.
    CJXSingleton<CSHTrainController>::DestroyInstance();
    EXPECT_EQ(CSHTrainController::GetTrain(0), nullptr);
    EXPECT_EQ(CSHTrainController::GetCurrentElement(0), nullptr);
    EXPECT_EQ(CSHTrainController::GetCurrentMachineIndex(0), -1);
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingIndex(1), -1);
    EXPECT_FALSE(CSHTrainController::CheckTrainBeforeResults());
    EXPECT_FALSE(CSHTrainController::HasAnyMeasurement());
    CSHTrainController::ResetSelection();
    CSHTrainController::SaveModifiedState();
    CSHTrainController::RestoreModifiedState();
    // The void calls do not create a new controller instance.
    EXPECT_FALSE(CJXSingleton<CSHTrainController>::CheckInstance());
}

TEST_F(TrainNavigationTest, ResetSelectionRemembersTheFirstCoupling)
{
    Build(3);
    CSHTrainController* controller = Controller();
    controller->SetCurrentElementIndex(4);
    // Resetting makes element 0 current, whatever was selected before.
    CSHTrainController::ResetSelection();
    EXPECT_EQ(controller->GetCurrentElementIndex(0), 0);
    EXPECT_TRUE(controller->IsFirstElementSelected());
    controller->SetCurrentElementIndex(2);
    // The remembered coupling is element 1, the left neighbour.
    EXPECT_EQ(CSHTrainController::GetCurrentCoupling(0), CouplingAt(1));
}
