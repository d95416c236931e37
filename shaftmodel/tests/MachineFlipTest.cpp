/*
 * Checks CBMachine's per-point lists of vibration readings, how they and other machine data
 * survive serialization and copying, and the two flip operations that turn a machine into its
 * mirror image. A helper builds readings on the heap. FillReadings inserts each at index 0, so a
 * later reading goes first, and lists are read back as value vectors for comparison. RecordFile
 * stores an archive written by one lambda and loads it through another, so tests can write their
 * own streams and change settings between store and load. The flip tests compare a flipped machine
 * with its source field by field, and one flips back to check the original values return.
 */
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/measurements/CBVVibroMeasurement.h"
#include "shaftmodel/tests/MachineTexts.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBFoot.h"
#include "shaftmodel/train/CBMachine.h"
#include "tests/support/RecordFile.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A vibration reading with a value, a time and who took it.
CBVVibroMeasurement* MachineFlipReading(double value, const QDateTime& time, const QString& creator)
{
    // Each call makes a new object, so no two lists or machines share a reading.
    auto* reading = new CBVVibroMeasurement();
    reading->SetValue(value);
    reading->SetTime(time);
    reading->SetCreator(creator);
    return reading;
}

// All times share one UTC day and hour, so their order depends on the minute alone.
QDateTime MachineFlipTime(int minute)
{
    return QDateTime(QDate(2026, 3, 4), QTime(10, minute), Qt::UTC);
}

// The values of a point's readings, in list order.
std::vector<double> MachineFlipValues(const CBMachine& machine, CBMachine::EMeasurements kind)
{
    // Reads through the public accessors in index order, so a whole list can be compared at once.
    std::vector<double> values;
    for (int i = 0; i < machine.GetVibroMeasurementCount(kind); ++i)
        values.push_back(machine.GetVibroMeasurementAt(kind, i)->GetValue());
    return values;
}

class MachineFlipTest : public testing::Test {
protected:
    void SetUp() override { UseMachineTexts(); }

    // Readings 1.0, 2.0 at point 0, 3.0 at point 1, 4.0 at point 3 and 5.0
    // at point 4.
    void FillReadings(CBMachine& machine)
    {
        // Point 0 gets 2.0 and then 1.0 at index 0, which leaves its list as 1.0, 2.0.
        machine.AddVibroMeasurementAt(
            CBMachine::VIBRO_POINT_0, MachineFlipReading(2.0, MachineFlipTime(1), "b"), 0);
        machine.AddVibroMeasurementAt(
            CBMachine::VIBRO_POINT_0, MachineFlipReading(1.0, MachineFlipTime(2), "a"), 0);
        machine.AddVibroMeasurementAt(
            CBMachine::VIBRO_POINT_1, MachineFlipReading(3.0, MachineFlipTime(5), "c"), 0);
        // This reading's time is a null QDateTime, so it cannot be the latest.
        machine.AddVibroMeasurementAt(CBMachine::VIBRO_POINT_3, MachineFlipReading(4.0, QDateTime(), "d"), 0);
        machine.AddVibroMeasurementAt(
            CBMachine::VIBRO_POINT_4, MachineFlipReading(5.0, MachineFlipTime(3), "e"), 0);
    }

    shafttest::ShaftSettings m_Settings;
    k4test::RecordFile m_File;
};

TEST_F(MachineFlipTest, VibrationListsInsertTakeAndRemove)
{
    CBMachine machine;
    QSignalSpy modified(&machine, &CBObject::signalModified);
    FillReadings(machine);
    // One signalModified per insertion.
    EXPECT_EQ(modified.count(), 5);
    EXPECT_EQ(MachineFlipValues(machine, CBMachine::VIBRO_POINT_0), (std::vector<double> { 1.0, 2.0 }));
    EXPECT_EQ(machine.GetVibroMeasurementCount(CBMachine::VIBRO_POINT_2), 0);
    // An empty point, or an index past the end, gives null.
    EXPECT_EQ(machine.GetVibroMeasurementAt(CBMachine::VIBRO_POINT_2, 0), nullptr);
    EXPECT_EQ(machine.GetVibroMeasurementAt(CBMachine::VIBRO_POINT_0, 2), nullptr);

    // TakeVibroMeasurementAt returns the reading and removes it from the list; the unique_ptr
    // deletes it at the end of the test.
    std::unique_ptr<CBVVibroMeasurement> taken(machine.TakeVibroMeasurementAt(CBMachine::VIBRO_POINT_0, 0));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetValue(), 1.0);
    EXPECT_EQ(MachineFlipValues(machine, CBMachine::VIBRO_POINT_0), (std::vector<double> { 2.0 }));
    machine.RemoveVibroMeasurementAt(CBMachine::VIBRO_POINT_1, 0);
    EXPECT_EQ(machine.GetVibroMeasurementCount(CBMachine::VIBRO_POINT_1), 0);
    // Taking and removing each emit once more: 5 + 2 = 7.
    EXPECT_EQ(modified.count(), 7);

    machine.SetVibroMeasurementDisabled(CBMachine::VIBRO_POINT_3, true);
    // Setting the flag it already has emits nothing, so the two calls add one signal, making 8.
    machine.SetVibroMeasurementDisabled(CBMachine::VIBRO_POINT_3, true);
    EXPECT_TRUE(machine.IsVibroMeasurementDisabled(CBMachine::VIBRO_POINT_3));
    EXPECT_EQ(modified.count(), 8);

    machine.RemoveAllMeasurements();
    for (int kind = 0; kind < CBMachine::NUMBER_OF_VIBRO_POINTS; ++kind)
        EXPECT_EQ(machine.GetVibroMeasurementCount(CBMachine::EMeasurements(kind)), 0);
}

TEST_F(MachineFlipTest, LastMeasurementLooksAtTheFirstReadingOfEachPoint)
{
    CBMachine machine;
    machine.AddVibroMeasurementAt(
        CBMachine::VIBRO_POINT_2, MachineFlipReading(1.0, MachineFlipTime(9), "x"), 0);
    // Nothing at point 0: no date, whatever the other points hold.
    EXPECT_FALSE(machine.GetLastMeasurementDate().isValid());
    // With no date the modifier is empty too.
    EXPECT_EQ(machine.GetLastMeasurementModifier(), "");

    FillReadings(machine);
    // Point 0's first reading (10:02, "a"), then 10:05 at point 1 and 10:09
    // at point 2; 10:03 at point 4 is earlier and point 3 has no time.
    EXPECT_EQ(machine.GetLastMeasurementDate(), MachineFlipTime(9));
    EXPECT_EQ(machine.GetLastMeasurementModifier(), "x");

    // With only point 0 filled, its first reading supplies both the date and the creator returned
    // as modifier.
    CBMachine onlyFirst;
    onlyFirst.AddVibroMeasurementAt(
        CBMachine::VIBRO_POINT_0, MachineFlipReading(1.0, MachineFlipTime(4), "a"), 0);
    EXPECT_EQ(onlyFirst.GetLastMeasurementDate(), MachineFlipTime(4));
    EXPECT_EQ(onlyFirst.GetLastMeasurementModifier(), "a");
}

TEST_F(MachineFlipTest, VibrationReadingsTravelWithRecordsAndCopies)
{
    CBMachine source;
    FillReadings(source);
    // Point 1 is disabled before storing, so the flag's round trip is checked as well.
    source.SetVibroMeasurementDisabled(CBMachine::VIBRO_POINT_1, true);
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);

    CBMachine read;
    // This reading must be replaced by the loaded lists, not kept beside them.
    read.AddVibroMeasurementAt(CBMachine::VIBRO_POINT_0, MachineFlipReading(9.0, QDateTime(), ""), 0);
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    // Copy construction and assignment get the same expectations as the reloaded machine.
    CBMachine copy(&source, nullptr, nullptr);
    CBMachine assigned;
    assigned = source;
    for (CBMachine* machine : { &read, &copy, &assigned }) {
        for (int kind = 0; kind < CBMachine::NUMBER_OF_VIBRO_POINTS; ++kind) {
            const auto point = CBMachine::EMeasurements(kind);
            EXPECT_EQ(MachineFlipValues(*machine, point), MachineFlipValues(source, point)) << kind;
            EXPECT_EQ(machine->IsVibroMeasurementDisabled(point), kind == 1);
        }
        EXPECT_EQ(machine->GetVibroMeasurementAt(CBMachine::VIBRO_POINT_1, 0)->GetCreator(), "c");
        // The latest first reading here is 10:05 at point 1, since FillReadings leaves point 2
        // empty.
        EXPECT_EQ(machine->GetLastMeasurementDate(), MachineFlipTime(5));
        // Copies hold separate reading objects, not pointers into the source.
        EXPECT_NE(machine->GetVibroMeasurementAt(CBMachine::VIBRO_POINT_0, 0),
            source.GetVibroMeasurementAt(CBMachine::VIBRO_POINT_0, 0));
    }
}

TEST_F(MachineFlipTest, VibrationCountBeyondTheStoredBytesIsRefused)
{
    // A stream of only two ints, with no bytes behind them for the readings they announce.
    ASSERT_EQ(m_File.Store([](CBArchive& archive) { archive << int(2) << int(30); }), 0);
    CBMachine read;
    // Reading must fail and leave point 0 empty.
    m_File.Load([&](CBArchive& archive) { EXPECT_FALSE(read.SerializeVibroMeasurements(archive)); });
    EXPECT_EQ(read.GetVibroMeasurementCount(CBMachine::VIBRO_POINT_0), 0);
}

TEST_F(MachineFlipTest, SoftFootRecordBeyondTheLimitKeepsTheNewest)
{
    CBMachine source;
    source.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    source.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
    // Six soft-foot states with minimum values 0.01 to 0.06, added oldest first.
    for (int i = 0; i < 6; ++i) {
        CBSFFeetState state;
        state.SetMinSF(0.01 * (i + 1));
        ASSERT_TRUE(source.AddSoftFoot(state));
    }
    source.AddVibroMeasurementAt(CBMachine::VIBRO_POINT_0, MachineFlipReading(1.5, QDateTime(), ""), 0);
    source.SetCustomMachineTolerance(2.5);
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);

    // The limit is lowered after storing and before loading, so only reading applies it.
    m_Settings->limits[3] = 4;
    CBMachine read;
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    ASSERT_EQ(read.GetNumberOfSoftFeet(), 4);
    // Four of six are kept: the oldest two, 0.01 and 0.02, are dropped, leaving 0.03 to 0.06.
    EXPECT_DOUBLE_EQ(read.GetSoftFootAt(0)->GetMinSF().GetValue(), 0.03);
    EXPECT_DOUBLE_EQ(read.GetSoftFootAt(3)->GetMinSF().GetValue(), 0.06);
    // The current soft foot is the newest one kept.
    EXPECT_EQ(read.GetCurrentSoftFoot(), read.GetSoftFootAt(3));
    // What follows the soft-foot measurements is read as written.
    EXPECT_EQ(MachineFlipValues(read, CBMachine::VIBRO_POINT_0), (std::vector<double> { 1.5 }));
    EXPECT_EQ(read.GetCustomMachineTolerance(), 2.5);
}

TEST_F(MachineFlipTest, FeetAreReversedWithDistancesFromTheOtherEnd)
{
    CBMachine source;
    for (long i = 0; i < 3; ++i)
        source.AddFixation(i, CBFixation::FIXATION_TYPE_FOOT);
    source.GetFixationAt(1)->SetReferenceDistance(300.0, "300");
    source.GetFixationAt(2)->SetReferenceDistance(700.0, "700");
    for (long i = 0; i < 3; ++i) {
        source.GetFixationAt(i)->SetXThermalGrowth(0.1 * (i + 1), "");
        source.GetFixationAt(i)->SetYThermalGrowth(0.5, "");
        source.GetFixationAt(i)->SetSimulatorValue(0.2 * (i + 1), DIRECTION_X);
    }

    CBMachine flipped;
    QSignalSpy fixed(&flipped, &CBMachine::signalFixationFixed);
    // Worked: the last foot's distance is 700, so the middle foot moves to 700 - 300 = 400, the
    // first keeps no distance and the last keeps 700.
    ASSERT_TRUE(flipped.CopyAndFlipListOfFixations(source));
    ASSERT_EQ(flipped.GetNumberOfFixations(), 3);
    EXPECT_FALSE(flipped.GetFixationAt(0)->GetReferenceDistance().IsDefined());
    EXPECT_EQ(flipped.GetFixationAt(1)->GetReferenceDistance().GetValue(), 400.0);
    EXPECT_EQ(flipped.GetFixationAt(2)->GetReferenceDistance().GetValue(), 700.0);
    for (long i = 0; i < 3; ++i) {
        CBFixation* foot = flipped.GetFixationAt(i);
        // Each copied foot belongs to the flipped machine, both as its machine and as its QObject
        // parent.
        EXPECT_EQ(foot->GetMachine(), &flipped);
        EXPECT_EQ(foot->parent(), &flipped);
        // Feet come in reverse order with X growth negated, so index 0 gets -0.3 from source foot
        // 2. Y growth is kept as is, and the X simulator value is negated as well.
        EXPECT_DOUBLE_EQ(foot->GetXThermalGrowth().GetValue(), -0.1 * (3 - i)) << i;
        EXPECT_DOUBLE_EQ(foot->GetYThermalGrowth().GetValue(), 0.5);
        EXPECT_DOUBLE_EQ(foot->GetSimulatorValue(DIRECTION_X),
            -source.GetFixationAt(2 - i)->GetSimulatorValue(DIRECTION_X))
            << i;
    }
    // The copied feet reach the machine's signals: setting one fixed emits signalFixationFixed
    // once.
    flipped.GetFixationAt(0)->SetFixed(true);
    EXPECT_EQ(fixed.count(), 1);

    // Without distances the middle fixations keep theirs.
    CBMachine undefinedEnd;
    for (long i = 0; i < 3; ++i)
        undefinedEnd.AddFixation(i, CBFixation::FIXATION_TYPE_BEARING);
    undefinedEnd.GetFixationAt(1)->SetReferenceDistance(250.0, "");
    // Flipping again into the same machine replaces its feet. The last foot has no distance, so
    // foot 1 keeps 250, and the fixation type is copied too.
    ASSERT_TRUE(flipped.CopyAndFlipListOfFixations(undefinedEnd));
    EXPECT_EQ(flipped.GetFixationAt(1)->GetReferenceDistance().GetValue(), 250.0);
    EXPECT_EQ(flipped.GetFixationAt(1)->GetFixationType(), CBFixation::FIXATION_TYPE_BEARING);
}

TEST_F(MachineFlipTest, MachineBecomesTheMirrorImage)
{
    CBMachine source;
    source.SetName("Motor", true);
    source.SetMachineType(CBMachine::MACHINE_TYPE_4);
    source.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    source.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
    source.SetDistanceToLeftReference(200.0, "200");
    source.SetDistanceToRightReference(150.0, "150");
    source.SetVSupport(true);
    source.SetVSupportAngleFront(30.0, "30");
    source.SetVSupportAngleBack(60.0, "60");
    source.SetAngle(12.0, "12");
    source.SetFixationPlacement(CBMachine::FIXATION_PLACEMENT_0);
    source.SetStatic(true);
    source.SetSFTolerance(0.05, "0.05");
    source.SetCustomMachineTolerance(3.0);
    source.ZeroTheLastFeetAfterCardan(true);
    CBSFFeetState state(&source, nullptr, nullptr);
    ASSERT_TRUE(state.SetSF(CBFoot::LOCATION_CLOSER, 0, 0.08));
    ASSERT_TRUE(source.AddSoftFoot(state));
    FillReadings(source);
    source.SetVibroMeasurementDisabled(CBMachine::VIBRO_POINT_0, true);
    source.SetVibroMeasurementDisabled(CBMachine::VIBRO_POINT_4, true);

    CBMachine flipped;
    QSignalSpy changes(&flipped, &CBObject::signalChangeHappen);
    // Worked with arguments 10 and 20: the new left distance is the old right less the second, 150
    // - 20 = 130, and the new right is the old left plus the first, 200 + 10 = 210.
    flipped.CopyAndFlipMachine(source, 10.0, 20.0);
    EXPECT_EQ(flipped.GetName(), "Motor");
    EXPECT_EQ(flipped.GetMachineType(), CBMachine::MACHINE_TYPE_4);
    EXPECT_EQ(flipped.GetDistanceToLeftReference().GetValue(), 130.0);
    EXPECT_EQ(flipped.GetDistanceToRightReference().GetValue(), 210.0);
    EXPECT_TRUE(flipped.GetVSupport());
    // V-support angles trade front and back and the machine angle changes sign, while the static
    // flag, tolerances and cardan setting copy over unchanged.
    EXPECT_EQ(flipped.GetVSupportAngleFront().GetValue(), 60.0);
    EXPECT_EQ(flipped.GetVSupportAngleBack().GetValue(), 30.0);
    EXPECT_EQ(flipped.GetAngle(), -12.0);
    EXPECT_TRUE(flipped.IsStatic());
    EXPECT_EQ(flipped.GetSFTolerance().GetValue(), 0.05);
    EXPECT_EQ(flipped.GetCustomMachineTolerance(), 3.0);
    EXPECT_TRUE(flipped.AreTheLastFeetAfterCardanZeroed());
    // Bit 0 of the mirror-view option is set by this flip and cleared by flipping back.
    EXPECT_EQ(flipped.GetMirrorViewOption() & 1, 1);
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.back().at(1).toLongLong(), 4);

    // The soft-foot feet change sides.
    ASSERT_EQ(flipped.GetNumberOfSoftFeet(), 1);
    // The value measured at LOCATION_CLOSER index 0 is found at LOCATION_FARTHER index 1.
    const CBSFFoot* foot = flipped.GetSoftFootAt(0)->GetFootAt(CBFoot::LOCATION_FARTHER, 1);
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(foot->GetSF(), 0.08);

    // Points 0 and 2, 1 and 3 change places; 4 stays.
    EXPECT_EQ(MachineFlipValues(flipped, CBMachine::VIBRO_POINT_2), (std::vector<double> { 1.0, 2.0 }));
    EXPECT_EQ(MachineFlipValues(flipped, CBMachine::VIBRO_POINT_3), (std::vector<double> { 3.0 }));
    EXPECT_EQ(MachineFlipValues(flipped, CBMachine::VIBRO_POINT_1), (std::vector<double> { 4.0 }));
    EXPECT_EQ(MachineFlipValues(flipped, CBMachine::VIBRO_POINT_4), (std::vector<double> { 5.0 }));
    EXPECT_TRUE(flipped.GetVibroMeasurementCount(CBMachine::VIBRO_POINT_0) == 0);
    // Disabled flags move with their points: point 0's goes to 2, and point 4 keeps its own.
    EXPECT_TRUE(flipped.IsVibroMeasurementDisabled(CBMachine::VIBRO_POINT_2));
    EXPECT_FALSE(flipped.IsVibroMeasurementDisabled(CBMachine::VIBRO_POINT_0));
    EXPECT_TRUE(flipped.IsVibroMeasurementDisabled(CBMachine::VIBRO_POINT_4));

    // Flipping back gives the first side again.
    CBMachine back;
    // Swapping the two arguments undoes the first flip: 210 - 10 = 200 and 130 + 20 = 150.
    back.CopyAndFlipMachine(flipped, 20.0, 10.0);
    EXPECT_EQ(back.GetDistanceToLeftReference().GetValue(), 200.0);
    EXPECT_EQ(back.GetDistanceToRightReference().GetValue(), 150.0);
    EXPECT_EQ(back.GetAngle(), 12.0);
    EXPECT_EQ(back.GetMirrorViewOption() & 1, 0);
    // Point 0 gets its list back through the second swap of points 0 and 2.
    EXPECT_EQ(MachineFlipValues(back, CBMachine::VIBRO_POINT_0), (std::vector<double> { 1.0, 2.0 }));
}

TEST_F(MachineFlipTest, PlacementAndDistancesOfMachinesWithoutSeveralFixations)
{
    // With a single fixation, placements 0 and 1 trade places and 2 stays.
    struct {
        CBMachine::EFixationPlacement placement;
        CBMachine::EFixationPlacement expected;
    } const cases[] = {
        { CBMachine::FIXATION_PLACEMENT_0, CBMachine::FIXATION_PLACEMENT_1 },
        { CBMachine::FIXATION_PLACEMENT_1, CBMachine::FIXATION_PLACEMENT_0 },
        { CBMachine::FIXATION_PLACEMENT_2, CBMachine::FIXATION_PLACEMENT_2 },
    };
    for (const auto& entry : cases) {
        CBMachine source;
        source.AddFixation(0, CBFixation::FIXATION_TYPE_BEARING);
        source.SetFixationPlacement(entry.placement);
        CBMachine flipped;
        // The lengths are left undefined because only the placement is checked.
        flipped.CopyAndFlipMachine(source, CJXUnit::UNDEFINED_VALUE, CJXUnit::UNDEFINED_VALUE);
        EXPECT_EQ(flipped.GetFixationPlacement(), entry.expected) << entry.placement;
    }

    // Without fixations the distances stay on their side; the left one
    // takes both lengths.
    CBMachine bare;
    bare.SetDistanceToLeftReference(100.0, "");
    bare.SetDistanceToRightReference(50.0, "");
    CBMachine flipped;
    // Worked: left is 100 + 10 - 30 = 80, and right stays 50.
    flipped.CopyAndFlipMachine(bare, 10.0, 30.0);
    EXPECT_EQ(flipped.GetDistanceToLeftReference().GetValue(), 80.0);
    EXPECT_EQ(flipped.GetDistanceToRightReference().GetValue(), 50.0);
    // An undefined first length adds nothing: 100 - 30 = 70.
    flipped.CopyAndFlipMachine(bare, CJXUnit::UNDEFINED_VALUE, 30.0);
    EXPECT_EQ(flipped.GetDistanceToLeftReference().GetValue(), 70.0);
}

} // namespace
