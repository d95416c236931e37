/*
 * Drives CBMachine through gtest cases covering its defaults, names that count machines of a type
 * inside a CBTrain, fixation placement, static, V-support and thermal-growth flags, value
 * validators, the pre-result check, soft-foot measurement limits, archive round trips and copies.
 * The fixture calls UseMachineTexts before every test and holds a ShaftSettings, a train and a
 * RecordFile that stores into and loads from an archive. Signals are observed with QSignalSpy, and
 * change codes are taken from the second signal argument. Error history entries are read from
 * g_Translator right after a failing call. MachineFill and MachineExpectFilled form a pair shared
 * by the round-trip and copy tests, so a field added to one must be added to the other.
 */
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/tests/MachineTexts.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBBearing.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBFoot.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/RecordFile.h"

#include <QSignalSpy>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tests call this right after a failing call and expect history entry 0 to carry that call's
// record number, method name and info text.
const CJXError& MachineLastRecorded()
{
    return g_Translator.GetHistoryEntry(0);
}

// The change codes a spy on signalChangeHappen heard, in order.
std::vector<long> MachineChangeCodes(const QSignalSpy& spy)
{
    std::vector<long> codes;
    // Each spy entry is one emission; argument 1 holds the change code, read as a 64-bit integer
    // and narrowed to long.
    for (const QList<QVariant>& arguments : spy)
        codes.push_back(long(arguments.at(1).toLongLong()));
    return codes;
}

// Each test gets a fresh fixture, so the train, the settings and the record file start over for
// every test.
class MachineTest : public testing::Test {
protected:
    // The expected names such as "Machine 1", "Pump 1" and "Fan" are checked against the texts
    // installed here.
    void SetUp() override { UseMachineTexts(); }

    // qobject_cast yields nullptr when the element at that position is not a CBMachine, so callers
    // must use machine positions only.
    CBMachine* MachineAt(long position) { return qobject_cast<CBMachine*>(m_Train.GetElementAt(position)); }

    shafttest::ShaftSettings m_Settings;
    CBTrain m_Train;
    // Store and Load report 0 on success; the tests assert that before looking at the bytes or the
    // loaded machine.
    k4test::RecordFile m_File;
};

TEST_F(MachineTest, NewMachineHasItsDefaults)
{
    CBMachine machine;
    EXPECT_EQ(machine.GetMachineType(), CBMachine::MACHINE_TYPE_DEFAULT);
    EXPECT_EQ(machine.GetName(), "Machine 1");
    EXPECT_FALSE(machine.IsNamedByUser());
    EXPECT_EQ(machine.GetNumberOfFixations(), 0);
    EXPECT_EQ(machine.GetFixationPlacement(), CBMachine::FIXATION_PLACEMENT_NONE);
    EXPECT_FALSE(machine.IsStatic());
    EXPECT_FALSE(machine.GetVSupport());
    EXPECT_FALSE(machine.GetThermalGrowth());
    // Both V-support angles start at 45 while the distances and the soft-foot tolerance start
    // undefined; the tolerance still carries its milli-distance representation.
    EXPECT_EQ(machine.GetVSupportAngleFront().GetValue(), 45.0);
    EXPECT_EQ(machine.GetVSupportAngleBack().GetValue(), 45.0);
    EXPECT_FALSE(machine.GetDistanceToLeftReference().IsDefined());
    EXPECT_FALSE(machine.GetDistanceToRightReference().IsDefined());
    EXPECT_FALSE(machine.GetSFTolerance().IsDefined());
    EXPECT_EQ(machine.GetSFTolerance().GetRepresenting(), CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    EXPECT_EQ(machine.GetAngle(), 0.0);
    EXPECT_EQ(machine.GetCustomMachineTolerance(), 0.0);
    EXPECT_FALSE(machine.AreTheLastFeetAfterCardanZeroed());
    EXPECT_EQ(machine.GetNumberOfSoftFeet(), 0);
    EXPECT_EQ(machine.GetCurrentSoftFoot(), nullptr);
    EXPECT_TRUE(machine.IsNew());
}

TEST_F(MachineTest, NamesCountTheMachinesOfTheirType)
{
    // Two default machines come first, so the machine added next is the third of its type and gets
    // number 3.
    m_Train.AddMachineAt(0);
    m_Train.AddMachineAt(1);
    CBMachine* third = m_Train.AddMachineAt(3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetName(), "Machine 3");

    QSignalSpy changes(third, &CBObject::signalChangeHappen);
    // Switching type renames a machine not named by the user to the first of the new type and
    // emits change codes 3 then 9.
    third->SetMachineType(CBMachine::MACHINE_TYPE_5);
    EXPECT_EQ(third->GetName(), "Pump 1");
    EXPECT_EQ(MachineChangeCodes(changes), std::vector<long>({ 3, 9 }));
    // Setting the type it already has emits nothing, so the spy stays at two entries.
    third->SetMachineType(CBMachine::MACHINE_TYPE_5);
    EXPECT_EQ(changes.count(), 2);

    // The third machine is already a pump, so this one becomes the second pump.
    MachineAt(0)->SetMachineType(CBMachine::MACHINE_TYPE_5);
    EXPECT_EQ(MachineAt(0)->GetName(), "Pump 2");

    // A name the user gave stays.
    MachineAt(2)->SetName("Main drive", true);
    MachineAt(2)->SetMachineType(CBMachine::MACHINE_TYPE_6);
    EXPECT_EQ(MachineAt(2)->GetName(), "Main drive");
    EXPECT_EQ(MachineAt(2)->GetMachineTypeName(), "Fan");

    // A machine outside a train counts only itself, so it becomes the first of its type.
    CBMachine alone;
    alone.SetMachineType(CBMachine::MACHINE_TYPE_22);
    EXPECT_EQ(alone.GetName(), "Blower 1");
}

TEST_F(MachineTest, TypeAndPlacementNamesAndOfferedLists)
{
    EXPECT_EQ(CBMachine::GetMachineTypeName(CBMachine::MACHINE_TYPE_6), "Fan");
    // Values outside the enum, here 23 and -1, fall back to the same "Other machine" text.
    EXPECT_EQ(CBMachine::GetMachineTypeName(CBMachine::EMachineType(23)), "Other machine");
    EXPECT_EQ(CBMachine::GetMachineTypeName(CBMachine::EMachineType(-1)), "Other machine");
    const QLinkedList<CBMachine::EMachineType>& types = CBMachine::GetAvailableMachineTypes();
    std::vector<int> offered;
    for (CBMachine::EMachineType type : types)
        offered.push_back(int(type));
    // The offered order is not numeric: 21 and 22 follow 2, 14 follows 7, 15 to 17 follow 8, 18 to
    // 20 come last, and 13 is never offered.
    EXPECT_EQ(offered,
        std::vector<int>({ 0, 1, 2, 21, 22, 3, 4, 5, 6, 7, 14, 8, 15, 16, 17, 9, 10, 11, 12, 18, 19, 20 }));
    // The same list object is returned on every call, so holding the reference across calls stays
    // valid.
    EXPECT_EQ(&CBMachine::GetAvailableMachineTypes(), &types);

    // FIXATION_PLACEMENT_NONE is not among the offered placements although it has a name.
    const QLinkedList<CBMachine::EFixationPlacement> placements { CBMachine::FIXATION_PLACEMENT_0,
        CBMachine::FIXATION_PLACEMENT_1, CBMachine::FIXATION_PLACEMENT_2 };
    EXPECT_EQ(CBMachine::GetAvailableFixationPlacements(), placements);
    EXPECT_EQ(CBMachine::GetFixationPlacementName(CBMachine::FIXATION_PLACEMENT_0), "Placement 0");
    EXPECT_EQ(CBMachine::GetFixationPlacementName(CBMachine::FIXATION_PLACEMENT_1), "Placement 1");
    EXPECT_EQ(CBMachine::GetFixationPlacementName(CBMachine::FIXATION_PLACEMENT_2), "Placement 2");
    EXPECT_EQ(CBMachine::GetFixationPlacementName(CBMachine::FIXATION_PLACEMENT_NONE), "No placement");
}

TEST_F(MachineTest, PlacementCountsOnlyForASingleFixationAndAFlangeTakesOne)
{
    CBMachine machine;
    // A machine with a single foot starts at placement 2.
    machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    EXPECT_EQ(machine.GetFixationPlacement(), CBMachine::FIXATION_PLACEMENT_2);
    QSignalSpy changes(&machine, &CBObject::signalChangeHappen);
    machine.SetFixationPlacement(CBMachine::FIXATION_PLACEMENT_0);
    EXPECT_EQ(machine.GetFixationPlacement(), CBMachine::FIXATION_PLACEMENT_0);
    // A real change emits code 10 once; setting the same placement again emits nothing.
    EXPECT_EQ(MachineChangeCodes(changes), std::vector<long>({ 10 }));
    machine.SetFixationPlacement(CBMachine::FIXATION_PLACEMENT_0);
    EXPECT_EQ(changes.count(), 1);
    // With a second fixation the placement reads NONE, since placement counts only for a single
    // fixation.
    machine.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
    EXPECT_EQ(machine.GetFixationPlacement(), CBMachine::FIXATION_PLACEMENT_NONE);

    CBMachine flanged;
    ASSERT_NE(flanged.AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE), nullptr);
    EXPECT_EQ(flanged.GetFixationPlacement(), CBMachine::FIXATION_PLACEMENT_1);
    // Whichever of the two calls is refused, after each pair the flanged machine is back on
    // placement 1.
    for (CBMachine::EFixationPlacement refused :
        { CBMachine::FIXATION_PLACEMENT_2, CBMachine::FIXATION_PLACEMENT_NONE }) {
        flanged.SetFixationPlacement(CBMachine::FIXATION_PLACEMENT_0);
        flanged.SetFixationPlacement(refused);
        EXPECT_EQ(flanged.GetFixationPlacement(), CBMachine::FIXATION_PLACEMENT_1);
    }
}

TEST_F(MachineTest, StaticMachineUnfixesItsFixationsAndLeavesWithTwoFeet)
{
    CBMachine machine;
    machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    machine.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
    machine.GetFixationAt(1)->SetFixed(true);
    // The signal carries the new static flag first and the machine's element ID second.
    QSignalSpy staticChanged(&machine, &CBMachine::signalStaticMachineChanged);
    machine.SetStatic(true);
    EXPECT_TRUE(machine.IsStatic());
    // Going static unfixes the fixation that was fixed.
    EXPECT_FALSE(machine.GetFixationAt(1)->GetFixed());
    ASSERT_EQ(staticChanged.count(), 1);
    EXPECT_TRUE(staticChanged.at(0).at(0).toBool());
    EXPECT_EQ(staticChanged.at(0).at(1).toLongLong(), machine.GetElementID());
    machine.SetStatic(true);
    EXPECT_EQ(staticChanged.count(), 1);

    // MakeMachineNonStatic keeps existing fixations and also returns true on a machine that is
    // already non-static.
    EXPECT_TRUE(machine.MakeMachineNonStatic());
    EXPECT_FALSE(machine.IsStatic());
    EXPECT_EQ(machine.GetNumberOfFixations(), 2);
    EXPECT_TRUE(machine.MakeMachineNonStatic());

    CBMachine bare;
    bare.SetStatic(true);
    EXPECT_TRUE(bare.MakeMachineNonStatic());
    // A static machine without fixations leaves with two feet added.
    EXPECT_EQ(bare.GetNumberOfTypedFixations(CBFixation::FIXATION_TYPE_FOOT), 2);

    // Without settings no foot may be added.
    CBBusinessSettings::GetInstance()->DeleteModel();
    CBMachine unsettled;
    unsettled.SetStatic(true);
    EXPECT_FALSE(unsettled.MakeMachineNonStatic());
    EXPECT_FALSE(unsettled.IsStatic());
}

TEST_F(MachineTest, VSupportNeedsFeetAndThermalGrowthNoFlange)
{
    CBMachine machine;
    QSignalSpy changes(&machine, &CBObject::signalChangeHappen);
    // Without any fixation both requests are refused.
    machine.SetVSupport(true);
    EXPECT_FALSE(machine.GetVSupport());
    machine.SetThermalGrowth(true);
    EXPECT_FALSE(machine.GetThermalGrowth());

    machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    // Once a foot is added both flags read true.
    EXPECT_TRUE(machine.GetVSupport());
    EXPECT_TRUE(machine.GetThermalGrowth());
    machine.SetVSupport(false);
    EXPECT_FALSE(machine.GetVSupport());
    // The whole sequence, including the refused requests, the added foot and the cleared
    // V-support, yields codes 7, 5 and 8 in this order.
    EXPECT_EQ(MachineChangeCodes(changes), std::vector<long>({ 7, 5, 8 }));

    CBMachine bearings;
    bearings.AddFixation(0, CBFixation::FIXATION_TYPE_BEARING);
    // Bearings refuse a V-support but accept thermal growth; a flange refuses thermal growth.
    bearings.SetVSupport(true);
    EXPECT_FALSE(bearings.GetVSupport());
    bearings.SetThermalGrowth(true);
    EXPECT_TRUE(bearings.GetThermalGrowth());

    CBMachine flanged;
    flanged.AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE);
    flanged.SetThermalGrowth(true);
    EXPECT_FALSE(flanged.GetThermalGrowth());
}

TEST_F(MachineTest, ValidatorsOfTheMachineValues)
{
    QString message;
    // Each validator refuses a null value pointer and writes "no value" into the message.
    for (auto validator : { &CBMachine::ValidateVSupportAngle, &CBMachine::ValidateDistanceToCoupling,
             &CBMachine::ValidateSFTolerance }) {
        message.clear();
        EXPECT_FALSE(validator(nullptr, nullptr, message));
        EXPECT_EQ(message, "no value");
    }

    const struct {
        double value;
        bool vSupport;
        bool distance;
        bool tolerance;
    } cases[] = {
        { 0.0, false, true, true },
        { 0.5, true, true, true },
        { 89.5, true, true, true },
        { 90.0, false, true, true },
        { -0.1, false, true, false },
        { -1000000.0, false, true, false },
        { 1000000.5, false, false, false },
    };
    for (const auto& c : cases) {
        double value = c.value;
        message.clear();
        EXPECT_EQ(CBMachine::ValidateVSupportAngle(&value, nullptr, message), c.vSupport) << c.value;
        // The message is empty exactly when the angle passes; it is checked before the other
        // validators write into the same string.
        EXPECT_EQ(message.isEmpty(), c.vSupport) << c.value;
        EXPECT_EQ(CBMachine::ValidateDistanceToCoupling(&value, nullptr, message), c.distance) << c.value;
        EXPECT_EQ(CBMachine::ValidateSFTolerance(&value, nullptr, message), c.tolerance) << c.value;
    }

    // The value objects carry their validators.
    CBMachine machine;
    double angle = 90.0;
    // The front and back angle objects carry the same validator, so 90 fails and 30 passes.
    EXPECT_FALSE(machine.GetVSupportAngleFront().Validate(message, angle));
    angle = 30.0;
    EXPECT_TRUE(machine.GetVSupportAngleBack().Validate(message, angle));
}

TEST_F(MachineTest, ValueSettersSignalOnlyChanges)
{
    CBMachine machine;
    QSignalSpy modified(&machine, &CBObject::signalModified);
    machine.SetDistanceToLeftReference(200.0, "200");
    const int afterFirst = modified.count();
    // The first distance set may emit more than one signalModified, so only the count after it is
    // kept as the base.
    EXPECT_GE(afterFirst, 1);
    machine.SetDistanceToLeftReference(200.0, "200");
    EXPECT_EQ(modified.count(), afterFirst);
    machine.SetCustomMachineTolerance(2.5);
    machine.SetCustomMachineTolerance(2.5);
    // Repeating an unchanged value emits nothing, so each of these two setters adds exactly one
    // signal.
    EXPECT_EQ(modified.count(), afterFirst + 1);
    machine.ZeroTheLastFeetAfterCardan(true);
    machine.ZeroTheLastFeetAfterCardan(true);
    EXPECT_EQ(modified.count(), afterFirst + 2);

    // An edit on a value object reaches the machine, except the tolerance's.
    const int beforeEdits = modified.count();
    // An edit made directly on the angle object reaches the machine as a modification.
    machine.GetVSupportAngleFront().SetValueAndString(30.0, "30");
    const int afterAngle = modified.count();
    EXPECT_GT(afterAngle, beforeEdits);
    // An edit on the soft-foot tolerance object does not reach the machine's signalModified.
    machine.GetSFTolerance().SetValueAndString(0.05, "0.05");
    EXPECT_EQ(modified.count(), afterAngle);
}

TEST_F(MachineTest, CheckBeforeResultsLooksAtDistancesAndFixations)
{
    // Machines are read back at positions 0, 2 and 4, so each default machine is added at the
    // current end of the train.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(m_Train.AddDefaultMachineAt(m_Train.GetNumberOfElements()), nullptr);
    CBMachine* first = MachineAt(0);
    CBMachine* middle = MachineAt(2);
    CBMachine* last = MachineAt(4);
    for (CBMachine* machine : { first, middle, last })
        machine->GetFixationAt(1)->SetReferenceDistance(400.0, "400");
    first->SetDistanceToRightReference(100.0, "100");
    middle->SetDistanceToLeftReference(100.0, "100");
    last->SetDistanceToLeftReference(100.0, "100");

    // The -7 seed shows whether the call wrote the element ID; pass must match a zero expected
    // error, and GetLastError(true) is compared with the expected code.
    const auto check = [](CBMachine* machine, long expectedError) {
        long elementID = -7;
        const bool passed = machine->CheckBeforeResults(elementID);
        EXPECT_EQ(elementID, machine->GetElementID());
        EXPECT_EQ(passed, expectedError == 0);
        EXPECT_EQ(machine->GetLastError(true), expectedError);
    };
    // The first machine needs no left distance, the last no right one.
    check(first, 0);
    check(last, 0);
    // The middle machine has only its left distance, which gives 312033 and a history entry 300006
    // from CheckBeforeResults.
    check(middle, 312033);
    EXPECT_EQ(MachineLastRecorded().GetNumber(), 300006);
    EXPECT_EQ(MachineLastRecorded().GetMethodName(), "CheckBeforeResults");
    middle->SetDistanceToRightReference(150.0, "150");
    check(middle, 0);
    middle->SetDistanceToLeftReference(CJXUnit::UNDEFINED_VALUE, "");
    // With the right distance set but the left one undefined the code becomes 312032.
    check(middle, 312032);
    middle->SetDistanceToLeftReference(100.0, "100");

    // A fixation's failure becomes the machine's last error.
    middle->GetFixationAt(1)->SetReferenceDistance(CJXUnit::UNDEFINED_VALUE, "");
    // The fixation's code 308004 ends up on the machine, while the fixation's own last error reads
    // 0 afterwards.
    check(middle, 308004);
    EXPECT_EQ(middle->GetFixationAt(1)->GetLastError(false), 0);
    middle->GetFixationAt(1)->SetReferenceDistance(400.0, "400");

    // The last machine without fixations needs no left distance either.
    last->RemoveAllFixations();
    last->SetDistanceToLeftReference(CJXUnit::UNDEFINED_VALUE, "");
    check(last, 0);

    // Angles count only where the machine stands on a V-support.
    middle->GetVSupportAngleBack().SetUndefined();
    // An undefined back angle is ignored while the machine has no V-support.
    check(middle, 0);
    middle->SetVSupport(true);
    long elementID = -7;
    EXPECT_FALSE(middle->CheckBeforeResults(elementID));
    // With V-support on, the undefined back angle gives 312034 and history entry 300002.
    EXPECT_EQ(middle->GetLastError(true), 312034);
    EXPECT_EQ(MachineLastRecorded().GetNumber(), 300002);
    last->SetVSupport(true);
    last->GetVSupportAngleFront().SetUndefined();
    // The last machine no longer has fixations, and a V-support is refused without feet, so its
    // undefined front angle does not count.
    check(last, 0);

    // Outside a train only the V-support is checked.
    CBMachine free;
    elementID = -7;
    EXPECT_TRUE(free.CheckBeforeResults(elementID));
    // Outside a train the element ID is left untouched, here the -7 seed.
    EXPECT_EQ(elementID, -7);
}

TEST_F(MachineTest, ErrorsAndStatesReachFixationsAndSoftFootMeasurements)
{
    CBMachine machine;
    machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    ASSERT_TRUE(machine.AddSoftFoot(CBSFFeetState()));
    machine.GetSoftFootAt(0)->SetLastError(351000);
    // GetRecursiveError sees a soft-foot measurement's error, and a fixation's error is reported
    // over it.
    EXPECT_EQ(machine.GetRecursiveError(false), 351000);
    machine.GetFixationAt(0)->SetLastError(308004);
    EXPECT_EQ(machine.GetRecursiveError(false), 308004);
    // ClearError(true) clears the machine's children as well, so the recursive error drops to 0.
    machine.ClearError(true);
    EXPECT_EQ(machine.GetRecursiveError(false), 0);

    // A recursive state change reaches both the fixations and the soft-foot measurements;
    // ClearState(true) sets them all back to new.
    machine.SetState(CBObject::STATE_LOADED, true);
    EXPECT_TRUE(machine.GetFixationAt(0)->IsLoaded());
    EXPECT_TRUE(machine.GetSoftFootAt(0)->IsLoaded());
    machine.ClearState(true);
    EXPECT_TRUE(machine.GetFixationAt(0)->IsNew());
    EXPECT_TRUE(machine.GetSoftFootAt(0)->IsNew());
}

TEST_F(MachineTest, SoftFootMeasurementsObeyTheirLimits)
{
    CBMachine machine;
    machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    machine.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
    // 49 measurements stay under the limit; the 50th is accepted and makes IsSoftFootLimitExceeded
    // true.
    for (int i = 0; i < 49; ++i) {
        CBSFFeetState state;
        state.SetMinSF(0.01 * i);
        ASSERT_TRUE(machine.AddSoftFoot(state)) << i;
    }
    EXPECT_FALSE(machine.IsSoftFootLimitExceeded());
    EXPECT_TRUE(machine.AddSoftFoot(CBSFFeetState()));
    EXPECT_TRUE(machine.IsSoftFootLimitExceeded());
    // The current and the last measurement are both the newest one, index 49, and each measurement
    // has the machine as parent.
    EXPECT_EQ(machine.GetCurrentSoftFoot(), machine.GetSoftFootAt(49));
    EXPECT_EQ(machine.GetLastSoftFoot(), machine.GetSoftFootAt(49));
    EXPECT_EQ(machine.GetSoftFootAt(0)->GetMachine(), &machine);
    EXPECT_EQ(machine.GetSoftFootAt(0)->parent(), &machine);

    // With 50 stored a further add is refused with 312036, history entry 300004 and info naming
    // the limit of 50.
    EXPECT_FALSE(machine.AddSoftFoot(CBSFFeetState()));
    EXPECT_EQ(machine.GetLastError(true), 312036);
    EXPECT_EQ(MachineLastRecorded().GetNumber(), 300004);
    EXPECT_EQ(MachineLastRecorded().GetInfo(), "at most 50 soft-foot measurements");
    EXPECT_EQ(machine.GetNumberOfSoftFeet(), 50);

    // The fixed bound holds whatever the setting allows.
    m_Settings->limits[3] = 500;
    for (int i = 50; i < 100; ++i)
        ASSERT_TRUE(machine.AddSoftFoot(CBSFFeetState())) << i;
    EXPECT_TRUE(machine.IsSoftFootLimitExceeded());
    EXPECT_FALSE(machine.AddSoftFoot(CBSFFeetState()));
    EXPECT_EQ(machine.GetLastError(true), 312037);
    EXPECT_EQ(MachineLastRecorded().GetNumber(), 300005);

    // Shrinking drops the oldest.
    ASSERT_TRUE(machine.ResizeSoftFootList(5));
    EXPECT_EQ(machine.GetNumberOfSoftFeet(), 5);
    EXPECT_EQ(machine.GetSoftFootAt(0)->GetMinSF().GetValue(), CJXUnit::UNDEFINED_VALUE);
    // Index 5 is past the end of the five left, so deletion fails; index 4 works.
    EXPECT_FALSE(machine.DeleteSoftFootAt(5));
    EXPECT_TRUE(machine.DeleteSoftFootAt(4));
    EXPECT_EQ(machine.GetNumberOfSoftFeet(), 4);

    QSignalSpy modified(&machine, &CBObject::signalModified);
    // Clearing a non-empty list emits one signalModified; clearing the empty list again emits
    // none.
    machine.RemoveAllMeasurements();
    EXPECT_EQ(machine.GetNumberOfSoftFeet(), 0);
    EXPECT_EQ(modified.count(), 1);
    machine.RemoveAllSoftFootMeasurements();
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(machine.GetCurrentSoftFoot(), nullptr);
    EXPECT_EQ(machine.GetLastSoftFoot(), nullptr);
}

TEST_F(MachineTest, ShrinkingKeepsTheNewestMeasurements)
{
    CBMachine machine;
    for (int i = 0; i < 5; ++i) {
        CBSFFeetState state;
        state.SetMinSF(0.1 * (i + 1));
        ASSERT_TRUE(machine.AddSoftFoot(state));
    }
    // Of minima 0.1 to 0.5 the two newest, 0.4 and 0.5, remain in their old order.
    ASSERT_TRUE(machine.ResizeSoftFootList(2));
    ASSERT_EQ(machine.GetNumberOfSoftFeet(), 2);
    EXPECT_DOUBLE_EQ(machine.GetSoftFootAt(0)->GetMinSF().GetValue(), 0.4);
    EXPECT_DOUBLE_EQ(machine.GetSoftFootAt(1)->GetMinSF().GetValue(), 0.5);
    // A failed resize leaves no measurement.
    EXPECT_FALSE(machine.ResizeSoftFootList(-1));
    EXPECT_EQ(machine.GetNumberOfSoftFeet(), 0);
}

// A machine with a value in every field the record holds.
void MachineFill(CBMachine& machine)
{
    // The name is flagged as given by the user, so changing the type next keeps "Drive".
    machine.SetName("Drive", true);
    machine.SetMachineType(CBMachine::MACHINE_TYPE_6);
    machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    machine.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
    // Two fixations make the placement read NONE, yet the set value is stored, as the round trip
    // shows once one fixation remains.
    machine.SetFixationPlacement(CBMachine::FIXATION_PLACEMENT_0);
    machine.SetVSupport(true);
    machine.SetThermalGrowth(true);
    machine.SetAngle(12.0, "12");
    machine.SetVSupportAngleFront(30.0, "30");
    machine.SetVSupportAngleBack(60.0, "60");
    machine.SetDistanceToLeftReference(200.0, "200");
    machine.SetDistanceToRightReference(150.0, "150");
    // Going static after adding the feet unfixes any fixed fixation before the record is written.
    machine.SetStatic(true);
    machine.SetSFTolerance(0.06, "0.06");
    machine.SetCustomMachineTolerance(4.5);
    machine.ZeroTheLastFeetAfterCardan(true);
    auto* foot = qobject_cast<CBFoot*>(machine.GetFixationAt(1));
    foot->SetReferenceDistance(400.0, "400");
    foot->SetXThermalGrowth(0.1, "0.1");
    foot->SetSimulatorValue(0.3, DIRECTION_Y);
    foot->SetKeepShims(true, CBFoot::LOCATION_FARTHER);
    // The shims are added as 0.2 then 0.05 and are read back with 0.05 at index 0 and 0.2 at index
    // 1.
    foot->AddShim(0.2, CBFoot::LOCATION_FARTHER);
    foot->AddShim(0.05, CBFoot::LOCATION_FARTHER);
    CBSFFeetState state;
    state.SetMinSF(0.04);
    machine.AddSoftFoot(state);
    state.SetMinSF(0.07);
    machine.AddSoftFoot(state);
}

void MachineExpectFilled(CBMachine& read)
{
    EXPECT_EQ(read.GetName(), "Drive");
    EXPECT_TRUE(read.IsNamedByUser());
    EXPECT_EQ(read.GetMachineType(), CBMachine::MACHINE_TYPE_6);
    ASSERT_EQ(read.GetNumberOfFixations(), 2);
    EXPECT_EQ(read.GetNumberOfTypedFixations(CBFixation::FIXATION_TYPE_FOOT), 2);
    EXPECT_TRUE(read.GetVSupport());
    EXPECT_TRUE(read.GetThermalGrowth());
    EXPECT_EQ(read.GetAngle(), 12.0);
    EXPECT_EQ(read.GetVSupportAngleFront().GetValue(), 30.0);
    EXPECT_EQ(read.GetVSupportAngleBack().GetEnteredString(), "60");
    EXPECT_EQ(read.GetDistanceToLeftReference().GetValue(), 200.0);
    EXPECT_EQ(read.GetDistanceToRightReference().GetValue(), 150.0);
    EXPECT_TRUE(read.IsStatic());
    EXPECT_EQ(read.GetSFTolerance().GetValue(), 0.06);
    EXPECT_EQ(read.GetCustomMachineTolerance(), 4.5);
    EXPECT_TRUE(read.AreTheLastFeetAfterCardanZeroed());
    auto* foot = qobject_cast<CBFoot*>(read.GetFixationAt(1));
    ASSERT_NE(foot, nullptr);
    // A read or copied foot must point back to the machine holding it, not to the source machine.
    EXPECT_EQ(foot->GetMachine(), &read);
    EXPECT_EQ(foot->GetReferenceDistance().GetValue(), 400.0);
    EXPECT_EQ(foot->GetXThermalGrowth().GetValue(), 0.1);
    EXPECT_EQ(foot->GetSimulatorValue(DIRECTION_Y), 0.3);
    EXPECT_TRUE(foot->GetKeepShims(CBFoot::LOCATION_FARTHER));
    ASSERT_EQ(foot->GetNumberOfShims(CBFoot::LOCATION_FARTHER), 2);
    EXPECT_EQ(foot->GetShimAt(0, CBFoot::LOCATION_FARTHER), 0.05);
    EXPECT_EQ(foot->GetShimAt(1, CBFoot::LOCATION_FARTHER), 0.2);
    ASSERT_EQ(read.GetNumberOfSoftFeet(), 2);
    EXPECT_EQ(read.GetSoftFootAt(0)->GetMinSF().GetValue(), 0.04);
    // The current soft foot after reading is the newest measurement, index 1.
    EXPECT_EQ(read.GetCurrentSoftFoot(), read.GetSoftFootAt(1));
    EXPECT_EQ(read.GetCurrentSoftFoot()->GetMachine(), &read);
}

TEST_F(MachineTest, RecordWithFixationsShimsAndSoftFootRoundTrips)
{
    CBMachine source;
    MachineFill(source);
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);
    const QByteArray bytes = m_File.Bytes();
    // The record starts with two big-endian 32-bit words: the total byte count of the record and
    // then 312000.
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData()), quint32(bytes.size()));
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 4), 312000u);

    CBMachine read;
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    MachineExpectFilled(read);
    // The stored placement stands again once the fixations are in.
    read.RemoveFixations(1, -1);
    EXPECT_EQ(read.GetFixationPlacement(), CBMachine::FIXATION_PLACEMENT_0);
}

TEST_F(MachineTest, RecordOfVersionOneHasNoIgnoredList)
{
    CBMachine source;
    MachineFill(source);
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { source.Serialize(archive); }), 0);
    // The empty ignored list is the count in front of the custom tolerance
    // and the cardan flag, the last 13 bytes.
    QByteArray bytes = m_File.Bytes();
    ASSERT_EQ(qFromBigEndian<quint32>(bytes.constData() + bytes.size() - 13), 0u);
    // The four-byte zero count is cut out, the size word at offset 0 is rewritten and the word at
    // offset 8 is set to 1, so the record reads as version one.
    bytes.remove(bytes.size() - 13, 4);
    qToBigEndian<quint32>(quint32(bytes.size()), bytes.data());
    qToBigEndian<quint32>(1, bytes.data() + 8);
    ASSERT_TRUE(m_File.SetBytes(bytes));

    CBMachine read;
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    // Every filled value still loads, so a version-one record is read without the ignored list.
    MachineExpectFilled(read);
}

TEST_F(MachineTest, RecordKeepsFlangeAndBearings)
{
    CBMachine flanged;
    flanged.AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE)->SetXThermalGrowth(0.3, "0.3");
    CBMachine onBearings;
    onBearings.AddFixation(0, CBFixation::FIXATION_TYPE_BEARING);
    onBearings.AddFixation(1, CBFixation::FIXATION_TYPE_BEARING)->SetReferenceDistance(800.0, "800");
    // Flange and bearing fixations keep their type, class ID, reference distance, thermal growth
    // and the machine's placement across a round trip.
    for (CBMachine* source : { &flanged, &onBearings }) {
        ASSERT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(source->Serialize(archive)); }), 0);
        CBMachine read;
        ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
        ASSERT_EQ(read.GetNumberOfFixations(), source->GetNumberOfFixations());
        for (long i = 0; i < read.GetNumberOfFixations(); ++i) {
            EXPECT_EQ(read.GetFixationAt(i)->GetFixationType(), source->GetFixationAt(i)->GetFixationType());
            EXPECT_EQ(read.GetFixationAt(i)->GetClassID(), source->GetFixationAt(i)->GetClassID());
            EXPECT_EQ(read.GetFixationAt(i)->GetReferenceDistance().GetValue(),
                source->GetFixationAt(i)->GetReferenceDistance().GetValue());
            EXPECT_EQ(read.GetFixationAt(i)->GetXThermalGrowth().GetValue(),
                source->GetFixationAt(i)->GetXThermalGrowth().GetValue());
        }
        EXPECT_EQ(read.GetFixationPlacement(), source->GetFixationPlacement());
    }
}

TEST_F(MachineTest, CopiesTakeEverythingAndOwnTheirFixations)
{
    CBMachine source;
    MachineFill(source);
    // The copy takes the source's element ID but owns new fixation and soft-foot objects.
    CBMachine copy(&source, nullptr, nullptr);
    MachineExpectFilled(copy);
    EXPECT_EQ(copy.GetElementID(), source.GetElementID());
    EXPECT_NE(copy.GetFixationAt(0), source.GetFixationAt(0));
    EXPECT_NE(copy.GetSoftFootAt(0), source.GetSoftFootAt(0));

    CBMachine assigned;
    QSignalSpy changes(&assigned, &CBObject::signalChangeHappen);
    assigned = source;
    MachineExpectFilled(assigned);
    ASSERT_FALSE(changes.isEmpty());
    // Assignment emits several change codes, and the last one is 4.
    EXPECT_EQ(MachineChangeCodes(changes).back(), 4);

    // Fixing a fixation of the copy is the copy's news.
    QSignalSpy fixedCopy(&copy, &CBMachine::signalFixationFixed);
    QSignalSpy fixedSource(&source, &CBMachine::signalFixationFixed);
    copy.GetFixationAt(0)->SetFixed(true);
    EXPECT_EQ(fixedCopy.count(), 1);
    EXPECT_EQ(fixedSource.count(), 0);
}

TEST_F(MachineTest, SoftFootCountBeyondTheStoredBytesIsRefused)
{
    // The record claims 40 measurements but holds only two ints after the count, so reading must
    // stop rather than build entries from missing bytes.
    ASSERT_EQ(m_File.Store([](CBArchive& archive) { archive << long(40) << int(0) << int(0); }), 0);
    CBMachine read;
    m_File.Load([&](CBArchive& archive) { EXPECT_FALSE(read.SerializeSoftFootMeasurements(archive)); });
    // The refused read leaves no partial measurements on the machine.
    EXPECT_EQ(read.GetNumberOfSoftFeet(), 0);
}

} // namespace
