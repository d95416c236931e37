/*
 * Tests how a machine keeps its list of fixations: adding, the rules on which types may share a
 * machine, count limits, deleting and removing ranges, changing every fixation to another type,
 * copying the list and reading it back from a record. Each test builds its own CBMachine, fills it
 * through the fixture's Append, and checks the layout or the X thermal growths through the
 * helpers. Refusals are checked twice: once as the machine's last error and once as the newest
 * entry in g_Translator's history. QSignalSpy counts show how often each change is announced and
 * which two arguments signalChangeHappen carries.
 */
#include "shaftmodel/tests/MachineTexts.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBBearing.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBFoot.h"
#include "shaftmodel/train/CBMachine.h"
#include "tests/support/RecordFile.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns the newest entry of the global translator's history, which the tests read right after a
// refusal to check its kind, method name and info text.
const CJXError& FixationListLastRecorded()
{
    return g_Translator.GetHistoryEntry(0);
}

// The machine's fixations as a text: "F" foot, "L" flange, "B" bearing.
std::string FixationListLayout(const CBMachine& machine)
{
    // The type's value indexes the string "FLB", so foot, flange and bearing must be 0, 1 and 2
    // for the expected layouts to match.
    std::string layout;
    for (long i = 0; i < machine.GetNumberOfFixations(); ++i)
        layout += "FLB"[machine.GetFixationAt(i)->GetFixationType()];
    return layout;
}

// The X thermal growth of every fixation, which tells them apart.
std::vector<double> FixationListGrowths(const CBMachine& machine)
{
    // Append gives the n-th fixation growth n, so these numbers show which fixations survived and
    // in what order.
    std::vector<double> growths;
    for (long i = 0; i < machine.GetNumberOfFixations(); ++i)
        growths.push_back(machine.GetFixationAt(i)->GetXThermalGrowth().GetValue());
    return growths;
}

// Fixture that loads the machine texts before each test and holds the settings and the record file
// that the tests change or write.
class FixationListTest : public testing::Test {
protected:
    void SetUp() override { UseMachineTexts(); }

    // Appends fixations of the type; the n-th gets the X thermal growth n.
    void Append(CBMachine& machine, CBFixation::EFixationType type, int count)
    {
        // Each pass appends at the current count, so index + 1 is one more than the fixations
        // already present; with rules on, a refused add stops the test through ASSERT_NE.
        for (int i = 0; i < count; ++i) {
            const long index = machine.GetNumberOfFixations();
            CBFixation* fixation = machine.AddFixation(index, type);
            ASSERT_NE(fixation, nullptr);
            fixation->SetXThermalGrowth(double(index + 1), QString::number(index + 1));
        }
    }

    // Reached through -> so a test can raise or lower limits[1] or switch the distance unit
    // partway through.
    shafttest::ShaftSettings m_Settings;
    // Store and Load return 0 when the record was written or read in full, as the tests assert.
    k4test::RecordFile m_File;
};

TEST_F(FixationListTest, AddedFixationIsAttachedAndAnnounced)
{
    CBMachine machine;
    QSignalSpy changes(&machine, &CBObject::signalChangeHappen);
    QSignalSpy modified(&machine, &CBObject::signalModified);
    // The first add into an empty machine must set the machine link and the Qt parent and create
    // the CBFoot subclass.
    CBFixation* first = machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMachine(), &machine);
    EXPECT_EQ(first->parent(), &machine);
    EXPECT_NE(qobject_cast<CBFoot*>(first), nullptr);
    EXPECT_EQ(modified.count(), 1);
    ASSERT_EQ(changes.count(), 1);
    // An add at index 0 announces the change with the arguments 0 and 5.
    EXPECT_EQ(changes.at(0).at(0).toLongLong(), 0);
    EXPECT_EQ(changes.at(0).at(1).toLongLong(), 5);

    // Appending at the count is allowed, one further is not.
    CBFixation* second = machine.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
    EXPECT_EQ(machine.GetFixationAt(1), second);
    EXPECT_EQ(changes.at(1).at(0).toLongLong(), 1);
    // With two fixations, index 2 would append; index 3 leaves a gap and is refused, and the info
    // text names that index.
    EXPECT_EQ(machine.AddFixation(3, CBFixation::FIXATION_TYPE_FOOT), nullptr);
    EXPECT_EQ(machine.GetLastError(true), 312023);
    EXPECT_EQ(FixationListLastRecorded().GetNumber(), 300003);
    EXPECT_EQ(FixationListLastRecorded().GetInfo(), "no place 3");
    EXPECT_EQ(machine.AddFixation(-1, CBFixation::FIXATION_TYPE_FOOT), nullptr);
    // Type 5 is refused with its own code even when false turns the type rules off.
    EXPECT_EQ(machine.AddFixation(0, CBFixation::EFixationType(5), false), nullptr);
    EXPECT_EQ(machine.GetLastError(true), 312024);
    EXPECT_EQ(machine.GetNumberOfFixations(), 2);
    // Reads outside 0..count-1, whether past the end or negative, give null instead of failing.
    EXPECT_EQ(machine.GetFixationAt(2), nullptr);
    EXPECT_EQ(machine.GetFixationAt(-1), nullptr);

    // Fixing a listed fixation is the machine's news.
    QSignalSpy fixed(&machine, &CBMachine::signalFixationFixed);
    // The machine's signalFixationFixed must fire when a fixation in its list is fixed, so the
    // fixation passes its own signal up.
    second->SetFixed(true);
    EXPECT_EQ(fixed.count(), 1);
}

TEST_F(FixationListTest, RulesOfUserActions)
{
    // Each row puts one fixation on the machine and then tries to add a second type at index 1. A
    // flange is refused next to anything (312019); a foot or bearing is refused next to another
    // type (312020).
    const struct {
        CBFixation::EFixationType present;
        CBFixation::EFixationType added;
        long error;
        long kind;
    } cases[] = {
        { CBFixation::FIXATION_TYPE_FOOT, CBFixation::FIXATION_TYPE_FLANGE, 312019, 300004 },
        { CBFixation::FIXATION_TYPE_BEARING, CBFixation::FIXATION_TYPE_FLANGE, 312019, 300004 },
        { CBFixation::FIXATION_TYPE_BEARING, CBFixation::FIXATION_TYPE_FOOT, 312020, 300004 },
        { CBFixation::FIXATION_TYPE_FOOT, CBFixation::FIXATION_TYPE_BEARING, 312020, 300004 },
        { CBFixation::FIXATION_TYPE_FLANGE, CBFixation::FIXATION_TYPE_FOOT, 312020, 300004 },
    };
    // A new machine for each row, so one row's refusal cannot change the next.
    for (const auto& c : cases) {
        CBMachine machine;
        ASSERT_NE(machine.AddFixation(0, c.present), nullptr);
        EXPECT_EQ(machine.AddFixation(1, c.added), nullptr) << c.added;
        EXPECT_EQ(machine.GetLastError(true), c.error) << c.added;
        EXPECT_EQ(FixationListLastRecorded().GetNumber(), c.kind);
        // The history entry must name AddFixation as the method that refused.
        EXPECT_EQ(FixationListLastRecorded().GetMethodName(), "AddFixation");
        EXPECT_EQ(machine.GetNumberOfFixations(), 1);
        // Without the rules anything goes.
        EXPECT_NE(machine.AddFixation(1, c.added, false), nullptr) << c.added;
    }
}

TEST_F(FixationListTest, LimitCountsTheFixationsBeforeAdding)
{
    CBMachine machine;
    // All eleven appends must succeed: with the limit of 10 the count checked is the one before
    // adding, so the add made while ten are present still passes.
    Append(machine, CBFixation::FIXATION_TYPE_FOOT, 11);
    // With eleven present, the count is over the limit and the twelfth add is refused.
    EXPECT_EQ(machine.AddFixation(11, CBFixation::FIXATION_TYPE_FOOT), nullptr);
    EXPECT_EQ(machine.GetLastError(true), 312021);
    EXPECT_EQ(FixationListLastRecorded().GetNumber(), 300004);
    EXPECT_EQ(FixationListLastRecorded().GetInfo(), "at most 10 fixations");
    EXPECT_EQ(machine.GetNumberOfFixations(), 11);

    // Twenty is the most, whatever the setting allows.
    m_Settings->limits[1] = 30;
    // With limits[1] at 30, nine more fit: 11 + 9 = 20.
    Append(machine, CBFixation::FIXATION_TYPE_FOOT, 9);
    // Adding at the front is refused with a different code even though 20 is under the setting of
    // 30.
    EXPECT_EQ(machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT), nullptr);
    EXPECT_EQ(machine.GetLastError(true), 312022);
    EXPECT_EQ(FixationListLastRecorded().GetNumber(), 300005);
    EXPECT_EQ(machine.GetNumberOfFixations(), 20);
}

TEST_F(FixationListTest, DeletingTheFirstFixationMovesTheOrigin)
{
    CBMachine machine;
    Append(machine, CBFixation::FIXATION_TYPE_FOOT, 3);
    // The first foot keeps no reference distance; the second and third get 300 and 700.
    machine.GetFixationAt(1)->SetReferenceDistance(300.0, "300");
    machine.GetFixationAt(2)->SetReferenceDistance(700.0, "700");
    QSignalSpy changes(&machine, &CBObject::signalChangeHappen);
    // Deleting index 0 shifts the rest forward and announces (0, 6).
    ASSERT_TRUE(machine.DeleteFixation(0));
    EXPECT_EQ(FixationListGrowths(machine), std::vector<double>({ 2.0, 3.0 }));
    // The foot that moves up to index 0 loses its 300 and becomes undefined, while the one behind
    // it keeps 700.
    EXPECT_FALSE(machine.GetFixationAt(0)->GetReferenceDistance().IsDefined());
    EXPECT_EQ(machine.GetFixationAt(1)->GetReferenceDistance().GetValue(), 700.0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toLongLong(), 0);
    EXPECT_EQ(changes.at(0).at(1).toLongLong(), 6);

    ASSERT_TRUE(machine.DeleteFixation(1));
    EXPECT_EQ(FixationListGrowths(machine), std::vector<double>({ 2.0 }));
    // Only one fixation remains, so index 1 is refused and the info text names it.
    EXPECT_FALSE(machine.DeleteFixation(1));
    EXPECT_EQ(machine.GetLastError(true), 312027);
    EXPECT_EQ(FixationListLastRecorded().GetNumber(), 300003);
    EXPECT_EQ(FixationListLastRecorded().GetInfo(), "no fixation 1");
    EXPECT_FALSE(machine.DeleteFixation(-1));
}

TEST_F(FixationListTest, RemovingRanges)
{
    // Each row removes first..last from four fixations with growths 1 to 4. A last of -1 reaches
    // the end, a last past the end is cut to the end, and both bounds are included: (1, 2) leaves
    // 1 and 4.
    const struct {
        long first;
        long last;
        std::vector<double> left;
        int heard;
    } cases[] = {
        { 1, -1, { 1.0 }, 1 },
        { 1, 2, { 1.0, 4.0 }, 1 },
        { 2, 10, { 1.0, 2.0 }, 1 },
        { 0, -1, {}, 1 },
        { 5, -1, { 1.0, 2.0, 3.0, 4.0 }, 1 },
        { -1, 3, { 1.0, 2.0, 3.0, 4.0 }, 0 },
    };
    // heard counts signalChangeHappen; a first past the end still announces once, a negative first
    // does not.
    for (const auto& c : cases) {
        CBMachine machine;
        Append(machine, CBFixation::FIXATION_TYPE_FOOT, 4);
        QSignalSpy changes(&machine, &CBObject::signalChangeHappen);
        machine.RemoveFixations(c.first, c.last);
        EXPECT_EQ(FixationListGrowths(machine), c.left) << c.first << " " << c.last;
        EXPECT_EQ(changes.count(), c.heard) << c.first << " " << c.last;
        if (!changes.isEmpty()) {
            // A range removal announces (-1, 6), unlike the single delete's (index, 6).
            EXPECT_EQ(changes.at(0).at(0).toLongLong(), -1);
            EXPECT_EQ(changes.at(0).at(1).toLongLong(), 6);
        }
    }
}

TEST_F(FixationListTest, ChangingTheTypeHandsTheLastFixationsDataOn)
{
    // Each row appends count fixations of one type, then asks for wanted fixations of another
    // type. The data of the last fixations is kept and lined up at the end: four feet to one
    // flange keeps growth 4, three feet to two bearings keeps 2 and 3. Growing the list adds fresh
    // fixations at the front with growth 0. The same type leaves the list as it is, and
    // NO_FIXATION_NUMBER_CHANGE keeps the count.
    const struct {
        const char* what;
        CBFixation::EFixationType from;
        int count;
        CBFixation::EFixationType to;
        long wanted;
        std::string layout;
        std::vector<double> growths;
    } cases[] = {
        { "two feet to bearings", CBFixation::FIXATION_TYPE_FOOT, 2, CBFixation::FIXATION_TYPE_BEARING,
            CBMachine::NO_FIXATION_NUMBER_CHANGE, "BB", { 1.0, 2.0 } },
        { "four feet to a flange", CBFixation::FIXATION_TYPE_FOOT, 4, CBFixation::FIXATION_TYPE_FLANGE, 1,
            "L", { 4.0 } },
        { "three feet to two bearings", CBFixation::FIXATION_TYPE_FOOT, 3, CBFixation::FIXATION_TYPE_BEARING,
            2, "BB", { 2.0, 3.0 } },
        { "two bearings to four feet", CBFixation::FIXATION_TYPE_BEARING, 2, CBFixation::FIXATION_TYPE_FOOT,
            4, "FFFF", { 0.0, 0.0, 1.0, 2.0 } },
        { "three feet to two feet", CBFixation::FIXATION_TYPE_FOOT, 3, CBFixation::FIXATION_TYPE_FOOT, 2,
            "FFF", { 1.0, 2.0, 3.0 } },
        { "three feet to five feet", CBFixation::FIXATION_TYPE_FOOT, 3, CBFixation::FIXATION_TYPE_FOOT, 5,
            "FFFFF", { 0.0, 0.0, 1.0, 2.0, 3.0 } },
        { "no fixations to two bearings", CBFixation::FIXATION_TYPE_FOOT, 0,
            CBFixation::FIXATION_TYPE_BEARING, 2, "BB", { 0.0, 0.0 } },
        { "feet to none", CBFixation::FIXATION_TYPE_FOOT, 3, CBFixation::FIXATION_TYPE_NONE, 3, "", {} },
        { "count zero", CBFixation::FIXATION_TYPE_FOOT, 3, CBFixation::FIXATION_TYPE_BEARING, 0, "", {} },
    };
    // For each row the call must succeed, including the rows that end with no fixations.
    for (const auto& c : cases) {
        CBMachine machine;
        Append(machine, c.from, c.count);
        EXPECT_TRUE(machine.ChangeFixationType(c.to, c.wanted)) << c.what;
        EXPECT_EQ(FixationListLayout(machine), c.layout) << c.what;
        EXPECT_EQ(FixationListGrowths(machine), c.growths) << c.what;
        // Every fixation made by the change must point back to the machine.
        for (long i = 0; i < machine.GetNumberOfFixations(); ++i)
            EXPECT_EQ(machine.GetFixationAt(i)->GetMachine(), &machine) << c.what;
    }
}

TEST_F(FixationListTest, ChangingToAFlangeSetsItsPlacement)
{
    CBMachine machine;
    Append(machine, CBFixation::FIXATION_TYPE_FOOT, 4);
    // Only the last foot gets distance 900 and is fixed, so the flange shows that it takes over
    // the last fixation's data.
    machine.GetFixationAt(3)->SetReferenceDistance(900.0, "900");
    machine.GetFixationAt(3)->SetFixed(true);
    machine.SetFixationPlacement(CBMachine::FIXATION_PLACEMENT_2);
    ASSERT_TRUE(machine.ChangeFixationType(CBFixation::FIXATION_TYPE_FLANGE, 1));
    CBFixation* flange = machine.GetFixationAt(0);
    ASSERT_NE(qobject_cast<CBFlange*>(flange), nullptr);
    EXPECT_EQ(flange->GetReferenceDistance().GetValue(), 900.0);
    EXPECT_TRUE(flange->GetFixed());
    // Changing to a flange sets placement 1 and switches thermal growth off, whatever placement
    // was chosen before.
    EXPECT_EQ(machine.GetFixationPlacement(), CBMachine::FIXATION_PLACEMENT_1);
    EXPECT_FALSE(machine.GetThermalGrowth());
}

TEST_F(FixationListTest, ChangingTheTypeIsAnnouncedOnceAndUnblocksAlways)
{
    CBMachine machine;
    Append(machine, CBFixation::FIXATION_TYPE_FOOT, 2);
    QSignalSpy changes(&machine, &CBObject::signalChangeHappen);
    QSignalSpy modified(&machine, &CBObject::signalModified);
    QSignalSpy childModified(&machine, &CBObject::signalChildModified);
    // Two feet to three bearings must give one signalChangeHappen (0, 4) and one signalModified,
    // even though several fixations change.
    ASSERT_TRUE(machine.ChangeFixationType(CBFixation::FIXATION_TYPE_BEARING, 3));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toLongLong(), 0);
    EXPECT_EQ(changes.at(0).at(1).toLongLong(), 4);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_GE(childModified.count(), 1);
    // Signals are blocked while the list is rebuilt and must be unblocked again afterwards.
    EXPECT_FALSE(machine.signalsBlocked());

    // The limits refuse before anything changes.
    EXPECT_FALSE(machine.ChangeFixationType(CBFixation::FIXATION_TYPE_FOOT, 11));
    EXPECT_EQ(machine.GetLastError(true), 312021);
    EXPECT_EQ(FixationListLastRecorded().GetInfo(), "at most 10 fixations");
    EXPECT_EQ(FixationListLayout(machine), "BBB");
    EXPECT_EQ(changes.count(), 1);
    m_Settings->limits[1] = 30;
    // With the setting at 30, twenty is still refused with the code for the fixed maximum, and
    // signals must be unblocked on this path too.
    EXPECT_FALSE(machine.ChangeFixationType(CBFixation::FIXATION_TYPE_FOOT, 20));
    EXPECT_EQ(machine.GetLastError(true), 312022);
    EXPECT_FALSE(machine.signalsBlocked());
    m_Settings->limits[1] = 10;
    // Exactly the limit is allowed when changing the type.
    EXPECT_TRUE(machine.ChangeFixationType(CBFixation::FIXATION_TYPE_FOOT, 10));
    EXPECT_EQ(machine.GetNumberOfFixations(), 10);
    EXPECT_EQ(machine.GetNumberOfTypedFixations(CBFixation::FIXATION_TYPE_FOOT), 10);

    // A refusal on the way keeps what was done and unblocks as well.
    CBMachine bare;
    QSignalSpy bareChanges(&bare, &CBObject::signalChangeHappen);
    // On an empty machine the first flange is made, then the second is refused by the same rule a
    // user add meets (312019); the flange stays and nothing is announced.
    EXPECT_FALSE(bare.ChangeFixationType(CBFixation::FIXATION_TYPE_FLANGE, 2));
    EXPECT_EQ(bare.GetLastError(true), 312019);
    EXPECT_EQ(FixationListLayout(bare), "L");
    EXPECT_FALSE(bare.signalsBlocked());
    EXPECT_EQ(bareChanges.count(), 0);
}

TEST_F(FixationListTest, KeepShimsAndFixingReachTheRightFixations)
{
    CBMachine machine;
    Append(machine, CBFixation::FIXATION_TYPE_FOOT, 2);
    // False skips the type rules so that a bearing can sit after the feet.
    machine.AddFixation(2, CBFixation::FIXATION_TYPE_BEARING, false);
    machine.SetFootKeepShims(true);
    // Only indexes 0 and 1 are feet; the bearing at 2 has no shims to check.
    for (long i = 0; i < 2; ++i) {
        auto* foot = qobject_cast<CBFoot*>(machine.GetFixationAt(i));
        EXPECT_TRUE(foot->GetKeepShims(CBFoot::LOCATION_CLOSER));
        EXPECT_TRUE(foot->GetKeepShims(CBFoot::LOCATION_FARTHER));
    }
    // Fixing through the machine reaches every fixation, the bearing included.
    machine.SetFixationsFixed(true);
    for (long i = 0; i < 3; ++i)
        EXPECT_TRUE(machine.GetFixationAt(i)->GetFixed());
    machine.SetFixationsFixed(false);
    EXPECT_FALSE(machine.GetFixationAt(2)->GetFixed());
}

TEST_F(FixationListTest, CopyingTheListMakesFixationsOfTheSameClass)
{
    CBMachine source;
    Append(source, CBFixation::FIXATION_TYPE_FOOT, 2);
    // The bearing gets growth 3 so that the copy's order can be checked by growth.
    source.AddFixation(2, CBFixation::FIXATION_TYPE_BEARING, false)->SetXThermalGrowth(3.0, "3");
    CBMachine target;
    Append(target, CBFixation::FIXATION_TYPE_FLANGE, 1);
    target.SetFixationPlacement(CBMachine::FIXATION_PLACEMENT_0);
    // The target's own flange is replaced by copies of the source's foot, foot and bearing.
    target.CopyListOfFixations(source);
    EXPECT_EQ(FixationListLayout(target), "FFB");
    EXPECT_EQ(FixationListGrowths(target), std::vector<double>({ 1.0, 2.0, 3.0 }));
    for (long i = 0; i < 3; ++i) {
        EXPECT_EQ(target.GetFixationAt(i)->GetMachine(), &target);
        EXPECT_EQ(target.GetFixationAt(i)->parent(), &target);
        // Each copy is a new object owned by the target, not the source's fixation.
        EXPECT_NE(target.GetFixationAt(i), source.GetFixationAt(i));
    }
    EXPECT_NE(qobject_cast<CBBearing*>(target.GetFixationAt(2)), nullptr);
    // Placement 0, set before the copy, must survive the copy and a removal that leaves one
    // fixation.
    target.RemoveFixations(1, -1);
    EXPECT_EQ(target.GetFixationPlacement(), CBMachine::FIXATION_PLACEMENT_0);
}

TEST_F(FixationListTest, LoadingAppliesTheRules)
{
    // Raised to 30 so that all twelve feet can be written.
    m_Settings->limits[1] = 30;
    CBMachine source;
    Append(source, CBFixation::FIXATION_TYPE_FOOT, 12);
    source.GetFixationAt(5)->SetReferenceDistance(555.0, "555");
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(source.SerializeFixations(archive)); }), 0);

    CBMachine read;
    Append(read, CBFixation::FIXATION_TYPE_BEARING, 1);
    // Reading replaces the one bearing the machine had before with the twelve stored feet.
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.SerializeFixations(archive)); }), 0);
    EXPECT_EQ(FixationListGrowths(read), FixationListGrowths(source));
    EXPECT_EQ(read.GetFixationAt(5)->GetReferenceDistance().GetValue(), 555.0);
    EXPECT_EQ(read.GetFixationAt(5)->GetMachine(), &read);

    // With the shaft program's limit of 10, eleven load.
    m_Settings->limits[1] = 10;
    CBMachine limited;
    // With the limit back at 10, reading stops with the limit's code after eleven, the same count
    // an add allows.
    m_File.Load([&](CBArchive& archive) { EXPECT_FALSE(limited.SerializeFixations(archive)); });
    EXPECT_EQ(limited.GetNumberOfFixations(), 11);
    // The error is read with false here.
    EXPECT_EQ(limited.GetLastError(false), 312021);
}

TEST_F(FixationListTest, CountBeyondTheStoredBytesIsRefusedBeforeAnyFixationIsMade)
{
    // The record claims three fixations but holds only three ints after the count.
    ASSERT_EQ(m_File.Store([](CBArchive& archive) { archive << long(3) << int(0) << int(0) << int(0); }), 0);
    CBMachine read;
    Append(read, CBFixation::FIXATION_TYPE_FOOT, 1);
    QSignalSpy changes(&read, &CBObject::signalChangeHappen);
    m_File.Load([&](CBArchive& archive) { EXPECT_FALSE(read.SerializeFixations(archive)); });
    // The machine's former fixation is removed before the count is found to be more than the bytes
    // hold, so the list ends empty.
    EXPECT_EQ(read.GetNumberOfFixations(), 0);
    ASSERT_EQ(changes.count(), 1);
    // The one change heard is the removal's, with 6 as its second argument.
    EXPECT_EQ(changes.at(0).at(1).toLongLong(), 6);
}

} // namespace
