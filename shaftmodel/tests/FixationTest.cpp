/*
 * Tests single fixations, mostly through CBFoot, both alone and inside a CBMachine: default
 * values, signals on fixing and editing, the machine link, simulator values placed on the line
 * between the end fixations, shims by location, validators and the stored record. MachineOnFeet
 * builds the machines; the first foot it adds never gets a reference distance. Refusals are
 * checked as the object's last error and as the newest g_Translator history entry. Records are
 * written and read through the fixture's RecordFile, and some tests edit or build the raw
 * big-endian bytes to test how reading copes with them.
 */
#include "shaftmodel/tests/MachineTexts.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFoot.h"
#include "shaftmodel/train/CBMachine.h"
#include "tests/support/RecordFile.h"

#include <QSignalSpy>
#include <QStringList>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The recorded error: kind, message ID and text.
const CJXError& FixationLastRecorded()
{
    // The newest history entry is the one the last refusal recorded.
    return g_Translator.GetHistoryEntry(0);
}

// The foot at the index of a machine.
CBFoot* FixationFootAt(CBMachine& machine, long index)
{
    // Null when the fixation at that index is not a foot or the index is out of range.
    return qobject_cast<CBFoot*>(machine.GetFixationAt(index));
}

// Fixture that loads the machine texts before each test and holds the settings and the record
// file.
class FixationTest : public testing::Test {
protected:
    void SetUp() override { UseMachineTexts(); }

    // A machine on feet at the given reference distances (the first stays
    // without one).
    std::unique_ptr<CBMachine> MachineOnFeet(std::initializer_list<double> distances)
    {
        // Owned by a unique_ptr so a test can destroy the machine early and watch what its
        // fixations and outside feet see.
        auto machine = std::make_unique<CBMachine>();
        long index = 0;
        for (double distance : distances) {
            CBFixation* foot = machine->AddFixation(index++, CBFixation::FIXATION_TYPE_FOOT);
            // index has already been raised, so index > 1 skips the first foot; a refused add
            // gives null and is skipped as well.
            if (foot && index > 1)
                foot->SetReferenceDistance(distance, QString::number(distance));
        }
        return machine;
    }

    shafttest::ShaftSettings m_Settings;
    k4test::RecordFile m_File;
};

TEST_F(FixationTest, NewFootNeedsAReferenceDistanceUnlessItIsTheFirst)
{
    CBFoot foot;
    EXPECT_FALSE(foot.GetReferenceDistance().IsDefined());
    for (CBValue* growth : { &foot.GetXThermalGrowth(), &foot.GetYThermalGrowth() }) {
        EXPECT_EQ(growth->GetValue(), 0.0);
        EXPECT_EQ(growth->GetRepresenting(), CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    }
    EXPECT_FALSE(foot.GetFixed());
    EXPECT_EQ(foot.GetMachine(), nullptr);
    EXPECT_FALSE(foot.GetVSupport());
    EXPECT_EQ(foot.GetSimulatorValue(DIRECTION_X), 0.0);
    EXPECT_EQ(foot.GetSimulatorValue(DIRECTION_Y), 0.0);
    EXPECT_EQ(foot.GetFixationType(), CBFixation::FIXATION_TYPE_FOOT);
    EXPECT_TRUE(foot.IsThermalGrowthAvailable());
    EXPECT_EQ(foot.GetFixationTypeName(), "Foot");

    // With true the missing reference distance is accepted and no error is set; with false it is
    // refused with 308004.
    EXPECT_TRUE(foot.CheckBeforeResults(true));
    EXPECT_EQ(foot.GetLastError(false), 0);
    EXPECT_FALSE(foot.CheckBeforeResults(false));
    EXPECT_EQ(foot.GetLastError(true), 308004);
    EXPECT_EQ(FixationLastRecorded().GetNumber(), 300006);
    EXPECT_EQ(FixationLastRecorded().GetMethodName(), "CheckBeforeResults");
    EXPECT_EQ(FixationLastRecorded().GetInfo(), "reference distance missing");

    // Once a distance is set, the check passes even with false.
    foot.SetReferenceDistance(250.0, "250");
    EXPECT_TRUE(foot.CheckBeforeResults(false));
}

TEST_F(FixationTest, TypeNamesAndOfferedTypes)
{
    EXPECT_EQ(CBFixation::GetFixationTypeName(CBFixation::FIXATION_TYPE_FLANGE), "Flange");
    EXPECT_EQ(CBFixation::GetFixationTypeName(CBFixation::FIXATION_TYPE_BEARING), "Bearing");
    // Unknown values and FIXATION_TYPE_NONE get the same fallback name.
    EXPECT_EQ(CBFixation::GetFixationTypeName(CBFixation::EFixationType(7)), "Other fixation");
    EXPECT_EQ(CBFixation::GetFixationTypeName(CBFixation::FIXATION_TYPE_NONE), "Other fixation");
    const QLinkedList<CBFixation::EFixationType> expected { CBFixation::FIXATION_TYPE_FOOT,
        CBFixation::FIXATION_TYPE_FLANGE, CBFixation::FIXATION_TYPE_BEARING };
    EXPECT_EQ(CBFixation::GetAvailableFixationTypes(), expected);
    // Called a second time to show that repeated calls give the same list in the same order.
    EXPECT_EQ(CBFixation::GetAvailableFixationTypes(), expected);
}

TEST_F(FixationTest, FixingSignalsTheChangeAndThenTheFixation)
{
    CBFoot foot;
    QStringList heard;
    QObject::connect(&foot, &CBObject::signalModified, [&] { heard << "modified"; });
    QObject::connect(&foot, &CBFixation::signalFixationFixed, [&] { heard << "fixed"; });

    // The order matters: signalModified comes first, then signalFixationFixed.
    foot.SetFixed(true);
    EXPECT_EQ(heard, QStringList({ "modified", "fixed" }));
    // Setting the state it already has emits nothing.
    foot.SetFixed(true);
    EXPECT_EQ(heard.size(), 2);
    // Unfixing emits only signalModified, not signalFixationFixed.
    foot.SetFixed(false);
    EXPECT_EQ(heard, QStringList({ "modified", "fixed", "modified" }));
    EXPECT_FALSE(foot.GetFixed());
}

TEST_F(FixationTest, MachineLinkSurvivesNullAndEndsWithTheMachine)
{
    auto machine = MachineOnFeet({ 0.0, 400.0 });
    // Inserting at 0 moves the MachineOnFeet foot at 400 to index 1.
    machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    machine->SetVSupport(true);
    CBFoot foot;
    foot.SetMachine(machine.get());
    // Null does not clear the link, so the foot still reports the machine and its V support.
    foot.SetMachine(nullptr);
    EXPECT_EQ(foot.GetMachine(), machine.get());
    EXPECT_TRUE(foot.GetVSupport());

    CBFixation* listed = machine->GetFixationAt(1);
    QSignalSpy listedGone(listed, &QObject::destroyed);
    // Once the machine is destroyed, the outside foot's link reads null and its V support reads
    // false, while the machine's own fixations are destroyed with it.
    machine.reset();
    EXPECT_EQ(foot.GetMachine(), nullptr);
    EXPECT_FALSE(foot.GetVSupport());
    EXPECT_EQ(listedGone.count(), 1);
    // The validator no longer asks a machine.
    double value = 5.0;
    QString message;
    // With no machine to ask, only the range is checked and 5.0 passes.
    EXPECT_TRUE(CBFixation::ValidateReferenceDistance(&value, &foot, message));
}

TEST_F(FixationTest, MiddleFixationsFollowTheLineBetweenTheEnds)
{
    // The distances are none, 500 and 1000, and the middle foot's value is worked out from the two
    // ends.
    auto machine = MachineOnFeet({ 0.0, 500.0, 1000.0 });
    machine->GetFixationAt(0)->SetSimulatorValue(2.0, DIRECTION_X);
    machine->GetFixationAt(2)->SetSimulatorValue(4.0, DIRECTION_X);
    machine->GetFixationAt(0)->SetSimulatorValue(-1.0, DIRECTION_Y);
    machine->GetFixationAt(2)->SetSimulatorValue(1.0, DIRECTION_Y);
    CBFixation* middle = machine->GetFixationAt(1);
    middle->SetSimulatorValue(7.0, DIRECTION_X);
    // The X ends are 2 at one end and 4 at 1000; the value 3 matches the first foot counting as
    // distance 0: 2 + (4 - 2) * 500 / 1000 = 3, and Y gives -1 + 2 * 0.5 = 0. The 7 the middle was
    // given is not used.
    EXPECT_EQ(middle->GetSimulatorValue(DIRECTION_X), 3.0);
    EXPECT_EQ(middle->GetSimulatorValue(DIRECTION_Y), 0.0);
    // The end fixations keep their own values.
    EXPECT_EQ(machine->GetFixationAt(0)->GetSimulatorValue(DIRECTION_X), 2.0);
    EXPECT_EQ(machine->GetFixationAt(2)->GetSimulatorValue(DIRECTION_X), 4.0);

    // Without the distances no line can be placed: the own value stands.
    machine->GetFixationAt(2)->SetReferenceDistance(CJXUnit::UNDEFINED_VALUE, "");
    // With an undefined end distance, or an end at 0 so the span is zero, the middle falls back to
    // its own 7.
    EXPECT_EQ(middle->GetSimulatorValue(DIRECTION_X), 7.0);
    machine->GetFixationAt(2)->SetReferenceDistance(0.0, "0");
    EXPECT_EQ(middle->GetSimulatorValue(DIRECTION_X), 7.0);

    // With two fixations each answers for itself.
    auto pair = MachineOnFeet({ 0.0, 400.0 });
    pair->GetFixationAt(0)->SetSimulatorValue(2.0, DIRECTION_X);
    pair->GetFixationAt(1)->SetSimulatorValue(5.0, DIRECTION_X);
    // With only two fixations there is no middle, so each returns the value it was given.
    EXPECT_EQ(pair->GetFixationAt(0)->GetSimulatorValue(DIRECTION_X), 2.0);
    EXPECT_EQ(pair->GetFixationAt(1)->GetSimulatorValue(DIRECTION_X), 5.0);
}

TEST_F(FixationTest, SimulatorValuesNeverHoldTheUndefinedValue)
{
    CBFoot foot;
    QSignalSpy modified(&foot, &CBObject::signalModified);
    foot.SetSimulatorValue(1.5, DIRECTION_Y);
    // The undefined value is stored as 0, yet it still counts as a change.
    foot.SetSimulatorValue(CJXUnit::UNDEFINED_VALUE, DIRECTION_X);
    EXPECT_EQ(foot.GetSimulatorValue(DIRECTION_X), 0.0);
    EXPECT_EQ(foot.GetSimulatorValue(DIRECTION_Y), 1.5);
    EXPECT_EQ(modified.count(), 2);

    // The undefined change is one step of the current unit.
    foot.AddSimulatorValueChange(CJXUnit::UNDEFINED_VALUE, DIRECTION_Y);
    EXPECT_DOUBLE_EQ(foot.GetSimulatorValue(DIRECTION_Y), 1.6);
    m_Settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    foot.AddSimulatorValueChange(CJXUnit::UNDEFINED_VALUE, DIRECTION_Y);
    EXPECT_DOUBLE_EQ(foot.GetSimulatorValue(DIRECTION_Y), 2.6);
    // A defined change is added as given: 2.6 - 0.6 = 2.0.
    foot.AddSimulatorValueChange(-0.6, DIRECTION_Y);
    EXPECT_DOUBLE_EQ(foot.GetSimulatorValue(DIRECTION_Y), 2.0);
    EXPECT_EQ(modified.count(), 5);

    // Clearing emits one signalModified.
    foot.ClearSimulatorValue();
    EXPECT_EQ(foot.GetSimulatorValue(DIRECTION_Y), 0.0);
    EXPECT_EQ(modified.count(), 6);
}

TEST_F(FixationTest, FlipMirrorsTheHorizontalSimulatorValueOnly)
{
    CBFoot foot;
    foot.SetSimulatorValue(0.3, DIRECTION_X);
    foot.SetSimulatorValue(0.4, DIRECTION_Y);
    foot.SetXThermalGrowth(0.2, "0.2");
    foot.Flip();
    // Flip negates only X; Y and the thermal growth stay as they were, and a second flip restores
    // 0.3.
    EXPECT_EQ(foot.GetSimulatorValue(DIRECTION_X), -0.3);
    EXPECT_EQ(foot.GetSimulatorValue(DIRECTION_Y), 0.4);
    EXPECT_EQ(foot.GetXThermalGrowth().GetValue(), 0.2);
    foot.Flip();
    EXPECT_EQ(foot.GetSimulatorValue(DIRECTION_X), 0.3);
}

TEST_F(FixationTest, CopiesCarryTheCommonDataAndTheMachine)
{
    auto machine = MachineOnFeet({ 0.0, 400.0 });
    // The foot at index 1 has distance 400 from MachineOnFeet.
    CBFoot* source = FixationFootAt(*machine, 1);
    source->SetXThermalGrowth(0.1, "0.1");
    source->SetYThermalGrowth(-0.2, "-0.2");
    source->SetSimulatorValue(0.5, DIRECTION_X);
    source->SetSimulatorValue(0.6, DIRECTION_Y);
    source->SetFixed(true);
    source->SetKeepShims(true, CBFoot::LOCATION_FARTHER);
    source->AddShim(0.25, CBFoot::LOCATION_FARTHER);

    // Checks the data that all three ways of copying must carry.
    const auto expectCommonData = [&](CBFixation& copy) {
        EXPECT_EQ(copy.GetReferenceDistance().GetValue(), 400.0);
        EXPECT_EQ(copy.GetReferenceDistance().GetEnteredString(), "400");
        EXPECT_EQ(copy.GetXThermalGrowth().GetValue(), 0.1);
        EXPECT_EQ(copy.GetYThermalGrowth().GetEnteredString(), "-0.2");
        EXPECT_EQ(copy.GetSimulatorValue(DIRECTION_X), 0.5);
        EXPECT_EQ(copy.GetSimulatorValue(DIRECTION_Y), 0.6);
        EXPECT_TRUE(copy.GetFixed());
    };

    // The copy constructor carries the common data, the machine link and the shims.
    CBFoot copy(source, nullptr, nullptr);
    expectCommonData(copy);
    EXPECT_EQ(copy.GetMachine(), machine.get());
    EXPECT_EQ(copy.GetShimAt(0, CBFoot::LOCATION_FARTHER), 0.25);

    CBFoot assigned;
    QSignalSpy assignedModified(&assigned, &CBObject::signalModified);
    // Assignment also carries the keep-shims flag and marks the target modified.
    assigned = *source;
    expectCommonData(assigned);
    EXPECT_EQ(assigned.GetMachine(), machine.get());
    EXPECT_TRUE(assigned.GetKeepShims(CBFoot::LOCATION_FARTHER));
    EXPECT_GE(assignedModified.count(), 1);

    CBFoot common;
    QSignalSpy commonModified(&common, &CBObject::signalModified);
    // A null source changes nothing and emits no signal.
    common.CopyCommonData(nullptr);
    EXPECT_EQ(commonModified.count(), 0);
    common.CopyCommonData(source);
    expectCommonData(common);
    // CopyCommonData copies neither the machine link nor the shims.
    EXPECT_EQ(common.GetMachine(), nullptr);
    EXPECT_EQ(common.GetNumberOfShims(CBFoot::LOCATION_FARTHER), 0);
    EXPECT_GE(commonModified.count(), 1);
}

TEST_F(FixationTest, EditsOnTheValuesMarkTheFixation)
{
    CBFoot foot;
    QSignalSpy modified(&foot, &CBObject::signalModified);
    // Editing the value object directly must still mark the foot modified.
    foot.GetYThermalGrowth().SetValueAndString(0.05, "0.05");
    EXPECT_EQ(modified.count(), 1);
    EXPECT_TRUE(foot.IsModified());
    foot.SetReferenceDistance(300.0, "300");
    const int count = modified.count();
    // Setting the same distance and text again emits nothing.
    foot.SetReferenceDistance(300.0, "300");
    EXPECT_EQ(modified.count(), count);
}

TEST_F(FixationTest, ShimOperationsByLocation)
{
    CBFoot foot;
    foot.SetKeepShims(true, CBFoot::LOCATION_BOTH);
    // LOCATION_BOTH adds the shim to both points, so closer holds 0.1 and 0.2 and farther holds
    // 0.1 and 0.5.
    ASSERT_TRUE(foot.AddShim(0.1, CBFoot::LOCATION_BOTH));
    ASSERT_TRUE(foot.AddShim(0.2, CBFoot::LOCATION_CLOSER));
    ASSERT_TRUE(foot.AddShim(0.5, CBFoot::LOCATION_FARTHER));

    EXPECT_EQ(foot.GetNumberOfShims(CBFoot::LOCATION_CLOSER), 2);
    EXPECT_EQ(foot.GetNumberOfShims(CBFoot::LOCATION_FARTHER), 2);
    // Asking for the count at both points gives 0, while reads at both points use the closer
    // point.
    EXPECT_EQ(foot.GetNumberOfShims(CBFoot::LOCATION_BOTH), 0);
    // Index 0 is the shim added last.
    EXPECT_EQ(foot.GetShimAt(0, CBFoot::LOCATION_CLOSER), 0.2);
    EXPECT_EQ(foot.GetShimAt(0, CBFoot::LOCATION_BOTH), 0.2);
    EXPECT_EQ(foot.GetShimAt(0, CBFoot::LOCATION_FARTHER), 0.5);
    // An unknown location reads the undefined value.
    EXPECT_EQ(foot.GetShimAt(0, CBFoot::ELocation(5)), CJXUnit::UNDEFINED_VALUE);
    EXPECT_DOUBLE_EQ(foot.GetTotalThickness(CBFoot::LOCATION_CLOSER), 0.3);
    EXPECT_DOUBLE_EQ(foot.GetTotalThickness(CBFoot::LOCATION_FARTHER), 0.6);
    EXPECT_DOUBLE_EQ(foot.GetTotalThickness(CBFoot::LOCATION_BOTH), 0.3);

    // A missing shim at the farther point stops location 2 before the closer.
    EXPECT_FALSE(foot.DeleteShim(0.2, CBFoot::LOCATION_BOTH));
    EXPECT_EQ(foot.GetLastError(true), 310003);
    EXPECT_EQ(FixationLastRecorded().GetNumber(), 300003);
    EXPECT_EQ(FixationLastRecorded().GetMethodName(), "DeleteShim");
    EXPECT_EQ(foot.GetNumberOfShims(CBFoot::LOCATION_CLOSER), 2);
    EXPECT_TRUE(foot.DeleteShim(0.1, CBFoot::LOCATION_BOTH));
    EXPECT_EQ(foot.GetNumberOfShims(CBFoot::LOCATION_CLOSER), 1);
    EXPECT_EQ(foot.GetNumberOfShims(CBFoot::LOCATION_FARTHER), 1);

    // Without individual shims the total changes and nothing is refused.
    foot.SetKeepShims(false, CBFoot::LOCATION_FARTHER);
    // Without individual shims, a delete subtracts from the total: 0.5 - 0.2 = 0.3, then adding
    // 0.4 gives 0.7.
    EXPECT_TRUE(foot.DeleteShim(0.2, CBFoot::LOCATION_FARTHER));
    EXPECT_DOUBLE_EQ(foot.GetTotalThickness(CBFoot::LOCATION_FARTHER), 0.3);
    EXPECT_TRUE(foot.AddShim(0.4, CBFoot::LOCATION_FARTHER));
    EXPECT_DOUBLE_EQ(foot.GetTotalThickness(CBFoot::LOCATION_FARTHER), 0.7);

    // Setting the total at both points sets 1.5 on each and drops closer's kept shims.
    EXPECT_TRUE(foot.SetTotalThickness(1.5, CBFoot::LOCATION_BOTH));
    EXPECT_EQ(foot.GetTotalThicknessValue(CBFoot::LOCATION_CLOSER).GetValue(), 1.5);
    EXPECT_EQ(foot.GetTotalThicknessValue(CBFoot::LOCATION_FARTHER).GetValue(), 1.5);
    EXPECT_EQ(foot.GetNumberOfShims(CBFoot::LOCATION_CLOSER), 0);
}

TEST_F(FixationTest, KeepShimsForBothPointsIsOneChangeOfTheFoot)
{
    CBFoot foot;
    QSignalSpy modified(&foot, &CBObject::signalModified);
    // Both points change in one signalModified.
    foot.SetKeepShims(true, CBFoot::LOCATION_BOTH);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_TRUE(foot.GetKeepShims(CBFoot::LOCATION_CLOSER));
    EXPECT_TRUE(foot.GetKeepShims(CBFoot::LOCATION_FARTHER));
    foot.SetKeepShims(false, CBFoot::LOCATION_CLOSER);
    // Both points read true only when each of them keeps shims.
    EXPECT_FALSE(foot.GetKeepShims(CBFoot::LOCATION_BOTH));
    EXPECT_TRUE(foot.GetKeepShims(CBFoot::LOCATION_FARTHER));
}

TEST_F(FixationTest, ErrorsAndStatesReachThePoints)
{
    CBFoot foot;
    foot.SetKeepShims(true, CBFoot::LOCATION_BOTH);
    foot.AddShim(0.1, CBFoot::LOCATION_FARTHER);
    foot.GetShimmedPointFarther().SetLastError(318001);
    // An error set on a shimmed point shows in the foot's recursive error.
    EXPECT_EQ(foot.GetRecursiveError(false), 318001);
    // false leaves the point's error; only true clears it.
    foot.ClearError(false);
    EXPECT_EQ(foot.GetRecursiveError(false), 318001);
    foot.ClearError(true);
    EXPECT_EQ(foot.GetRecursiveError(false), 0);

    // true passes the state down to both shimmed points, and ClearState(true) returns them to new.
    foot.SetState(CBObject::STATE_LOADED, true);
    EXPECT_TRUE(foot.GetShimmedPointCloser().IsLoaded());
    EXPECT_TRUE(foot.GetShimmedPointFarther().IsLoaded());
    foot.ClearState(true);
    EXPECT_TRUE(foot.GetShimmedPointFarther().IsNew());
}

TEST_F(FixationTest, ValidatorsCheckRangesAndTheMachinesOrder)
{
    QString message;
    // A null value is refused with "no value" by both validators.
    EXPECT_FALSE(CBFixation::ValidateReferenceDistance(nullptr, nullptr, message));
    EXPECT_EQ(message, "no value");
    message.clear();
    EXPECT_FALSE(CBFixation::ValidateThermalGrowth(nullptr, nullptr, message));
    EXPECT_EQ(message, "no value");

    // Each row sets the unit and says whether the value is a valid reference distance and a valid
    // thermal growth. In metric a distance must lie in 1..100000; a growth accepts -1000000 but
    // not 1000000.5.
    const struct {
        CJXUnit::ESystemDistanceUnit unit;
        double value;
        bool distance;
        bool growth;
    } cases[] = {
        { CJXUnit::SYSTEM_METRIC, 1.0, true, true },
        { CJXUnit::SYSTEM_METRIC, 0.99, false, true },
        { CJXUnit::SYSTEM_METRIC, 100000.0, true, true },
        { CJXUnit::SYSTEM_METRIC, 100000.5, false, true },
        { CJXUnit::SYSTEM_METRIC, -1000000.0, false, true },
        { CJXUnit::SYSTEM_METRIC, 1000000.5, false, false },
        { CJXUnit::SYSTEM_INCH_MILS, 0.04, true, true },
        { CJXUnit::SYSTEM_INCH_MILS, 0.03, false, true },
        { CJXUnit::SYSTEM_INCH_MILS, 4000.0, true, true },
        { CJXUnit::SYSTEM_INCH_MILS, 40000.5, false, false },
    };
    for (const auto& c : cases) {
        m_Settings->distance = c.unit;
        double value = c.value;
        message.clear();
        EXPECT_EQ(CBFixation::ValidateReferenceDistance(&value, nullptr, message), c.distance) << c.value;
        // The message stays empty exactly when the distance is accepted.
        EXPECT_EQ(message.isEmpty(), c.distance) << c.value;
        message.clear();
        EXPECT_EQ(CBFixation::ValidateThermalGrowth(&value, nullptr, message), c.growth) << c.value;
    }

    // The machine keeps the distances increasing along its fixations.
    m_Settings->distance = CJXUnit::SYSTEM_METRIC;
    auto machine = MachineOnFeet({ 0.0, 300.0, 700.0 });
    double value = 700.0;
    message.clear();
    // Fixation 1 cannot take 700, the next one's distance; 650 lies between 300 and 700 and
    // passes.
    EXPECT_FALSE(CBFixation::ValidateReferenceDistance(&value, machine->GetFixationAt(1), message));
    EXPECT_EQ(message, "not before next");
    value = 650.0;
    EXPECT_TRUE(CBFixation::ValidateReferenceDistance(&value, machine->GetFixationAt(1), message));
    value = 300.0;
    message.clear();
    // Validating through the value object applies the same order check: 300 is not after the
    // previous fixation's 300.
    EXPECT_FALSE(machine->GetFixationAt(2)->GetReferenceDistance().Validate(message, value));
    EXPECT_EQ(message, "not after previous");
}

TEST_F(FixationTest, FootRecordRoundTrips)
{
    CBFoot source;
    source.SetReferenceDistance(420.0, "420");
    source.SetXThermalGrowth(0.12, "0.12");
    source.SetYThermalGrowth(-0.03, "-0.03");
    source.SetFixed(true);
    source.SetSimulatorValue(0.7, DIRECTION_X);
    source.SetSimulatorValue(-0.4, DIRECTION_Y);
    source.SetKeepShims(true, CBFoot::LOCATION_CLOSER);
    // Added as 0.05 then 0.5, so they are stored newest first.
    source.AddShim(0.05, CBFoot::LOCATION_CLOSER);
    source.AddShim(0.5, CBFoot::LOCATION_CLOSER);
    // Farther keeps no shims, only this total.
    source.SetTotalThickness(1.25, CBFoot::LOCATION_FARTHER);
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);

    // The foot's record nests the fixation's first.
    const QByteArray bytes = m_File.Bytes();
    ASSERT_GT(bytes.size(), 24);
    // The record opens with its big-endian size equal to the whole byte count, then 310000; the
    // nested record's 308000 is at offset 16.
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData()), quint32(bytes.size()));
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 4), 310000u);
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 16), 308000u);

    CBFoot read;
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    EXPECT_EQ(read.GetReferenceDistance().GetValue(), 420.0);
    EXPECT_EQ(read.GetReferenceDistance().GetEnteredString(), "420");
    EXPECT_EQ(read.GetXThermalGrowth().GetValue(), 0.12);
    EXPECT_EQ(read.GetYThermalGrowth().GetValue(), -0.03);
    EXPECT_TRUE(read.GetFixed());
    EXPECT_EQ(read.GetSimulatorValue(DIRECTION_X), 0.7);
    EXPECT_EQ(read.GetSimulatorValue(DIRECTION_Y), -0.4);
    EXPECT_TRUE(read.GetKeepShims(CBFoot::LOCATION_CLOSER));
    EXPECT_FALSE(read.GetKeepShims(CBFoot::LOCATION_FARTHER));
    ASSERT_EQ(read.GetNumberOfShims(CBFoot::LOCATION_CLOSER), 2);
    // The shims read back in stored order, 0.5 then 0.05, and total 0.55.
    EXPECT_EQ(read.GetShimAt(0, CBFoot::LOCATION_CLOSER), 0.5);
    EXPECT_EQ(read.GetShimAt(1, CBFoot::LOCATION_CLOSER), 0.05);
    EXPECT_DOUBLE_EQ(read.GetTotalThickness(CBFoot::LOCATION_CLOSER), 0.55);
    EXPECT_EQ(read.GetTotalThickness(CBFoot::LOCATION_FARTHER), 1.25);
}

TEST_F(FixationTest, StoredUndefinedSimulatorValuesReadAsZero)
{
    CBFoot source;
    source.SetSimulatorValue(12.5, DIRECTION_X);
    source.SetSimulatorValue(12.5, DIRECTION_Y);
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { source.Serialize(archive); }), 0);
    QByteArray bytes = m_File.Bytes();
    QByteArray stored(8, '\0');
    QByteArray undefined(8, '\0');
    qToBigEndian(12.5, stored.data());
    qToBigEndian(CJXUnit::UNDEFINED_VALUE, undefined.data());
    // 12.5 must appear exactly twice, once for each simulator value, so the replacement changes
    // nothing else.
    ASSERT_EQ(bytes.count(stored), 2);
    bytes.replace(stored, undefined);
    ASSERT_TRUE(m_File.SetBytes(bytes));

    CBFoot read;
    // The 3.0 shows that reading overwrites the value instead of keeping it.
    read.SetSimulatorValue(3.0, DIRECTION_X);
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    // Both undefined values read as 0, as SetSimulatorValue does.
    EXPECT_EQ(read.GetSimulatorValue(DIRECTION_X), 0.0);
    EXPECT_EQ(read.GetSimulatorValue(DIRECTION_Y), 0.0);
}

TEST_F(FixationTest, FootWithoutItsFixationRecordLeavesThePointsAlone)
{
    // A foot's record whose first nested record is of another class.
    QByteArray head(24, '\0');
    qToBigEndian<quint32>(24, head.data());
    qToBigEndian<quint32>(310000, head.data() + 4);
    qToBigEndian<quint32>(476, head.data() + 8);
    qToBigEndian<quint32>(12, head.data() + 12);
    qToBigEndian<quint32>(318000, head.data() + 16);
    qToBigEndian<quint32>(476, head.data() + 20);
    ASSERT_TRUE(m_File.SetBytes(head));
    CBFoot read;
    // The 0.8 shows that a failed read leaves the shimmed points untouched.
    read.SetTotalThickness(0.8, CBFoot::LOCATION_CLOSER);
    // The load reports failure and Serialize returns false.
    EXPECT_NE(m_File.Load([&](CBArchive& archive) { EXPECT_FALSE(read.Serialize(archive)); }), 0);
    EXPECT_EQ(read.GetTotalThickness(CBFoot::LOCATION_CLOSER), 0.8);
}

} // namespace
