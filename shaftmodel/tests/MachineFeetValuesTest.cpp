/*
 * Checks how CBMachine turns the thermal growth and simulator values of its feet into angle and
 * offset at a coupling, and the distances and lengths that calculation needs. The fixture builds a
 * five-element train of three two-foot machines. Each has a left distance of 200, a foot spacing
 * of 400 and a right distance of 150, with X growth 0.1 at the first foot and 0.3 at the last.
 * FixationsToCouplingResult draws a line through the end feet's values and reports it for one
 * side. CalculateFeetValues, GetFixationDistance, GetTotalLength and
 * SetSimulatorValueChangeOnPivotPoint are checked against worked numbers and against unknown or
 * zero inputs.
 */
#include "basemodel/SCouplingResult.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFoot.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

namespace {

// Compared with what the model returns for an unknown distance or length, and written in to make a
// distance unknown.
const double kFeetTestU = -999.666;

// Sets the reference distances of a machine's fixations (the first one's is
// never read) and the two distances to its references.
void FeetTestGeometry(CBMachine& machine, double left, double length, double right)
{
    machine.SetDistanceToLeftReference(left, "");
    machine.SetDistanceToRightReference(right, "");
    // Only the last fixation gets a distance, the span from the first foot to the last.
    CBFixation* last = machine.GetFixationAt(machine.GetNumberOfFixations() - 1);
    last->SetReferenceDistance(length, "");
}

} // namespace

class MachineFeetValuesTest : public testing::Test {
protected:
    void SetUp() override
    {
        k4test::UseEnglishTexts({});
        // M C M C M: the middle machine at position 2.
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(m_Train.AddMachineAt(m_Train.GetNumberOfElements()), nullptr);
        for (long position : { 0L, 2L, 4L }) {
            CBMachine* machine = Machine(position);
            // Two feet at indices 0 and 1, so the second is the last fixation that
            // FeetTestGeometry sets.
            ASSERT_NE(machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT), nullptr);
            ASSERT_NE(machine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT), nullptr);
            FeetTestGeometry(*machine, 200.0, 400.0, 150.0);
            // Growth counts only while this is on; SourcesByResultType shows it ignored when off.
            machine->SetThermalGrowth(true);
            machine->GetFixationAt(0)->SetXThermalGrowth(0.1, "");
            machine->GetFixationAt(1)->SetXThermalGrowth(0.3, "");
        }
    }
    CBMachine* Machine(long position) { return qobject_cast<CBMachine*>(m_Train.GetElementAt(position)); }
    CBCoupling* Coupling(long position) { return qobject_cast<CBCoupling*>(m_Train.GetElementAt(position)); }

    shafttest::ShaftSettings m_Settings;
    CBTrain m_Train;
};

TEST_F(MachineFeetValuesTest, OneFootGivesItsGrowthAsOffset)
{
    CBMachine* machine = Machine(2);
    machine->RemoveAllFixations();
    ASSERT_NE(machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT), nullptr);
    machine->GetFixationAt(0)->SetXThermalGrowth(0.2, "");
    machine->GetFixationAt(0)->SetYThermalGrowth(-0.05, "");
    // Both results start at 1, so every field the call resets to 0 shows up.
    SCouplingResult first { 1, 1 };
    SCouplingResult second { 1, 1 };
    // One foot gives a flat line: its X growth becomes the first offset and its Y growth the
    // second, with no angle.
    machine->FixationsToCouplingResult(true, first, second, RESULT_TARGET);
    EXPECT_DOUBLE_EQ(first.offset, 0.2);
    EXPECT_EQ(first.angle, 0.0);
    EXPECT_DOUBLE_EQ(second.offset, -0.05);
    // The false call reports the same values negated.
    machine->FixationsToCouplingResult(false, first, second, RESULT_TARGET);
    EXPECT_DOUBLE_EQ(first.offset, -0.2);
    EXPECT_DOUBLE_EQ(second.offset, 0.05);
    // Simulation alone never counts growth.
    machine->FixationsToCouplingResult(true, first, second, RESULT_SIMULATION);
    EXPECT_EQ(first.offset, 0.0);

    // Each flag starts opposite to its expected value, so each one is seen to be written.
    bool known = true;
    bool usable0 = false;
    bool usable1 = false;
    // With one foot the check returns true and clears known; for two feet
    // TwoFeetTiltTheLineAtBothReferences expects the opposite.
    EXPECT_TRUE(machine->CheckFixationsToCouplingResult(known, usable0, usable1, RESULT_TARGET));
    EXPECT_FALSE(known);
    EXPECT_TRUE(usable0 && usable1);
}

TEST_F(MachineFeetValuesTest, TwoFeetTiltTheLineAtBothReferences)
{
    CBMachine* machine = Machine(2);
    SCouplingResult first { 1, 1 };
    SCouplingResult second { 1, 1 };
    // Worked: growth rises 0.2 over the 400 between the feet, a slope of 0.0005. Carried 200 back
    // to the left reference, the line is at 0.1 - 0.1 = 0; carried 150 on to the right reference,
    // it is at 0.3 + 0.075 = 0.375. The true call reports the 0 with angle -0.0005.
    machine->FixationsToCouplingResult(true, first, second, RESULT_MEASURED_TO_TARGET);
    EXPECT_NEAR(first.angle, -0.0005, 1e-15);
    EXPECT_NEAR(first.offset, 0.0, 1e-15);
    // No Y growth was set, so the second result stays all zero.
    EXPECT_EQ(second.offset, 0.0);
    EXPECT_EQ(second.angle, 0.0);
    // The false call reports the far end negated: -0.375, with angle +0.0005.
    machine->FixationsToCouplingResult(false, first, second, RESULT_MEASURED_TO_TARGET);
    EXPECT_NEAR(first.angle, 0.0005, 1e-15);
    EXPECT_NEAR(first.offset, -0.375, 1e-15);

    // Equal ends shift without tilting.
    machine->GetFixationAt(1)->SetXThermalGrowth(0.1, "");
    // With both feet at 0.1 the slope is 0, so the offset is -0.1 whatever the distances.
    machine->FixationsToCouplingResult(false, first, second, RESULT_TARGET);
    EXPECT_DOUBLE_EQ(first.offset, -0.1);
    EXPECT_EQ(first.angle, 0.0);

    bool known = false;
    bool usable0 = false;
    bool usable1 = false;
    // With two feet the check returns false and sets all three flags.
    EXPECT_FALSE(machine->CheckFixationsToCouplingResult(known, usable0, usable1, RESULT_TARGET));
    EXPECT_TRUE(known && usable0 && usable1);
}

TEST_F(MachineFeetValuesTest, SourcesByResultType)
{
    CBMachine* machine = Machine(2);
    // Simulator values are set in Y only, so in each case below X shows growth and Y shows
    // simulation.
    machine->GetFixationAt(0)->SetSimulatorValue(0.2, DIRECTION_Y);
    machine->GetFixationAt(1)->SetSimulatorValue(0.6, DIRECTION_Y);
    struct Case {
        EResultType type;
        bool thermalGrowth;
        double firstX, lastX, firstY, lastY;
    };
    // MEASURED takes growth only. SIMULATION and MEASURED_WITH_SIMULATION take only the simulator
    // values, even with growth on. TARGET_WITH_SIMULATION takes both. TARGET and
    // MEASURED_TO_TARGET_WITH_SIMULATION run with growth off, so they get no growth.
    const Case cases[] = {
        { RESULT_MEASURED, true, 0.1, 0.3, 0.0, 0.0 },
        { RESULT_TARGET, false, 0.0, 0.0, 0.0, 0.0 },
        { RESULT_SIMULATION, true, 0.0, 0.0, 0.2, 0.6 },
        { RESULT_MEASURED_WITH_SIMULATION, true, 0.0, 0.0, 0.2, 0.6 },
        { RESULT_TARGET_WITH_SIMULATION, true, 0.1, 0.3, 0.2, 0.6 },
        { RESULT_MEASURED_TO_TARGET_WITH_SIMULATION, false, 0.0, 0.0, 0.2, 0.6 },
    };
    for (const Case& c : cases) {
        machine->SetThermalGrowth(c.thermalGrowth);
        double firstX = 1, firstY = 1, lastX = 1, lastY = 1;
        // Outputs start at 1 so untouched ones would show; the call returns 2 for this two-foot
        // machine.
        EXPECT_EQ(machine->CalculateFeetValues(c.type, firstX, firstY, lastX, lastY), 2);
        EXPECT_DOUBLE_EQ(firstX, c.firstX) << c.type;
        EXPECT_DOUBLE_EQ(lastX, c.lastX) << c.type;
        EXPECT_DOUBLE_EQ(firstY, c.firstY) << c.type;
        EXPECT_DOUBLE_EQ(lastY, c.lastY) << c.type;
    }
    // ClearSimulatorValues zeroes the values on every fixation.
    machine->ClearSimulatorValues();
    EXPECT_EQ(machine->GetFixationAt(0)->GetSimulatorValue(DIRECTION_Y), 0.0);
    EXPECT_EQ(machine->GetFixationAt(1)->GetSimulatorValue(DIRECTION_Y), 0.0);
}

TEST_F(MachineFeetValuesTest, MissingGeometryOrEndsOfTheTrainGiveZeros)
{
    struct Case {
        long position;
        bool right;
        double left, length, rightDistance;
        double lastGrowth;
    };
    // Every case must give all zeros. The cases are a zero or unknown foot spacing, an unknown
    // distance on either side, and growth rising 400.1 over 400. The last two call machine 0 with
    // true and machine 4 with false, toward the train's open ends.
    const Case cases[] = {
        { 2, true, 200, 0.0, 150, 0.3 },
        { 2, true, 200, kFeetTestU, 150, 0.3 },
        { 2, true, 200, 400, kFeetTestU, 0.3 }, // the right distance counts on the left side too
        { 2, false, kFeetTestU, 400, 150, 0.3 },
        { 2, true, 200, 400, 150, 400.2 }, // steeper than the machine is long
        { 0, true, 200, 400, 150, 0.3 },
        { 4, false, 200, 400, 150, 0.3 },
    };
    for (const Case& c : cases) {
        CBMachine* machine = Machine(c.position);
        FeetTestGeometry(*machine, c.left, c.length, c.rightDistance);
        machine->GetFixationAt(1)->SetXThermalGrowth(c.lastGrowth, "");
        SCouplingResult first { 1, 1 };
        SCouplingResult second { 1, 1 };
        machine->FixationsToCouplingResult(c.right, first, second, RESULT_MEASURED_TO_TARGET);
        EXPECT_EQ(first.offset, 0.0) << c.position << " " << c.length;
        EXPECT_EQ(first.angle, 0.0) << c.position << " " << c.length;
        EXPECT_EQ(second.offset, 0.0);
        // Restores L 200, D 400, R 150 for the next case; the last foot's growth stays as the case
        // set it.
        FeetTestGeometry(*machine, 200.0, 400.0, 150.0);
    }
    // The first machine needs no left distance for its right side.
    Machine(0)->SetDistanceToLeftReference(kFeetTestU, "");
    SCouplingResult first { 0, 0 };
    SCouplingResult second { 0, 0 };
    // Machine 0, with growth 0.1 and 0.3, gives the same -0.375 as the middle machine.
    Machine(0)->FixationsToCouplingResult(false, first, second, RESULT_MEASURED_TO_TARGET);
    EXPECT_NEAR(first.offset, -0.375, 1e-15);
}

TEST_F(MachineFeetValuesTest, FixationDistancesAndTotalLengths)
{
    CBMachine* middle = Machine(2);
    // With true the distance is measured from the first foot (0 and 400); with false it is
    // measured from the left reference (200, and 200 + 400 = 600).
    EXPECT_EQ(middle->GetFixationDistance(0, true), 0.0);
    EXPECT_EQ(middle->GetFixationDistance(1, true), 400.0);
    EXPECT_EQ(middle->GetFixationDistance(1, false), 600.0);
    EXPECT_EQ(middle->GetFixationDistance(0, false), 200.0);
    // Index 2 has no fixation, so the distance is unknown.
    EXPECT_EQ(middle->GetFixationDistance(2, true), kFeetTestU);
    // For machine 0 the false distance is 400, because the first machine leaves out its left
    // distance.
    EXPECT_EQ(Machine(0)->GetFixationDistance(1, false), 400.0);
    middle->SetDistanceToLeftReference(kFeetTestU, "");
    // An unknown left distance makes the false distance unknown.
    EXPECT_EQ(middle->GetFixationDistance(1, false), kFeetTestU);
    middle->SetDistanceToLeftReference(200.0, "");
    CBMachine loose;
    ASSERT_NE(loose.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT), nullptr);
    // A machine outside a train gives an unknown distance even for its first foot, where the
    // middle machine gives 0.
    EXPECT_EQ(loose.GetFixationDistance(0, true), kFeetTestU);

    // Middle: left + right + length; the spacer behind it takes its share.
    EXPECT_EQ(middle->GetTotalLength(), 750.0);
    Coupling(3)->SetCouplingType(CBBaseCoupling::CT_SPACER);
    Coupling(3)->SetCouplingLength(100.0, "100");
    // 750 - 100 = 650: the spacer's length is taken from the machine on its left.
    EXPECT_EQ(middle->GetTotalLength(), 650.0);
    // Machine 0, first in the train, counts no left distance: 400 + 150 = 550. Machine 4, last,
    // counts no right distance, 200 + 400 = 600, and loses nothing to the spacer before it.
    EXPECT_EQ(Machine(0)->GetTotalLength(), 550.0);
    EXPECT_EQ(Machine(4)->GetTotalLength(), 600.0);
    Coupling(3)->SetCouplingLength(kFeetTestU, "");
    // An unknown spacer length makes the middle machine's length unknown but leaves machine 4 as
    // it was.
    EXPECT_EQ(middle->GetTotalLength(), kFeetTestU);
    EXPECT_EQ(Machine(4)->GetTotalLength(), 600.0);
    // The end machines still need the one reference distance they count: left for machine 4, right
    // for machine 0.
    Machine(4)->SetDistanceToLeftReference(kFeetTestU, "");
    EXPECT_EQ(Machine(4)->GetTotalLength(), kFeetTestU);
    Machine(0)->SetDistanceToRightReference(kFeetTestU, "");
    EXPECT_EQ(Machine(0)->GetTotalLength(), kFeetTestU);

    // Without fixations the left distance, less the coupling's length.
    Coupling(3)->SetCouplingLength(100.0, "100");
    middle->RemoveAllFixations();
    // 200 - 100 = 100 beside the spacer, and the full 200 once the coupling is a short flex, which
    // takes nothing off.
    EXPECT_EQ(middle->GetTotalLength(), 100.0);
    Coupling(3)->SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    EXPECT_EQ(middle->GetTotalLength(), 200.0);
    // Out of a train: the last fixation's distance.
    ASSERT_NE(loose.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT), nullptr);
    loose.GetFixationAt(1)->SetReferenceDistance(321.0, "");
    EXPECT_EQ(loose.GetTotalLength(), 321.0);
}

TEST_F(MachineFeetValuesTest, SimulatorValueTurnsAboutAPivot)
{
    CBMachine* machine = Machine(2);
    CBFixation* first = machine->GetFixationAt(0);
    CBFixation* last = machine->GetFixationAt(1);
    // L 200, D 400, R 150.
    struct Case {
        bool pivotLeft;
        bool givenFirst;
        double expected;
    };
    // The pivot sits at a reference, and the values at the two ends scale with their distances
    // from it. Pivot left: the feet are 200 and 600 away, so 0.6 at the first foot gives 0.6 * 600
    // / 200 = 1.8 at the last, and 0.6 at the last gives 0.2 at the first. Pivot right: 550 and
    // 150 away, giving about 0.164 and 2.2.
    const Case cases[] = { { true, true, 0.6 * 600 / 200 }, { true, false, 0.6 * 200 / 600 },
        { false, true, 0.6 * 150 / 550 }, { false, false, 0.6 * 550 / 150 } };
    for (const Case& c : cases) {
        CBFixation* given = c.givenFirst ? first : last;
        CBFixation* toSet = c.givenFirst ? last : first;
        // Cleared first, so the given value is the only one present.
        machine->ClearSimulatorValues();
        given->SetSimulatorValue(0.6, DIRECTION_X);
        machine->SetSimulatorValueChangeOnPivotPoint(toSet, given, c.pivotLeft, DIRECTION_X);
        EXPECT_DOUBLE_EQ(toSet->GetSimulatorValue(DIRECTION_X), c.expected) << c.pivotLeft << c.givenFirst;
        // Only the requested direction changes.
        EXPECT_EQ(toSet->GetSimulatorValue(DIRECTION_Y), 0.0);
    }
    // Nothing for a pivot at the end itself, or fixations of no end pair.
    machine->ClearSimulatorValues();
    first->SetSimulatorValue(0.6, DIRECTION_X);
    // With the left distance 0 the left pivot lies on the first foot, leaving no distance to scale
    // by.
    machine->SetDistanceToLeftReference(0.0, "");
    machine->SetSimulatorValueChangeOnPivotPoint(last, first, true, DIRECTION_X);
    EXPECT_EQ(last->GetSimulatorValue(DIRECTION_X), 0.0);
    // When the given and target fixation are the same, its value stays 0.6.
    machine->SetSimulatorValueChangeOnPivotPoint(first, first, false, DIRECTION_X);
    EXPECT_EQ(first->GetSimulatorValue(DIRECTION_X), 0.6);
    // A null given fixation sets nothing.
    machine->SetSimulatorValueChangeOnPivotPoint(last, nullptr, false, DIRECTION_X);
    EXPECT_EQ(last->GetSimulatorValue(DIRECTION_X), 0.0);
}
