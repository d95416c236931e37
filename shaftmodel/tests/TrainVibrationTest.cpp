/*
 * Checks how CBTrain grades vibration velocities into zones and judges vibration measurement sets
 * across its machines. The fixture builds a train of alternating machines and couplings and
 * appends CBVVibroMeasurement readings per machine, point kind and set id. It sets the standard,
 * ISO group and foundation before each query. The tests cover the zone for one velocity, the worst
 * zone of a machine and of the whole train, whether a set is started or complete, and the codes
 * IsIsoTrain returns for speed, machine types, manual readings and machine count. The tests expect
 * 0 wherever a reading is not graded.
 */
#include "shaftmodel/measurements/CBVVibroMeasurement.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

class TrainVibrationTest : public testing::Test {
protected:
    void SetUp() override { k4test::UseEnglishTexts({}); }

    // Appends each machine at the current element count, that is, at the end. The last test
    // expects two calls of Build(2) to give seven elements, so one call gives machine, coupling,
    // machine at positions 0, 1 and 2. An ASSERT failure here returns only from Build, not from
    // the calling test.
    void Build(int machines)
    {
        for (int i = 0; i < machines; ++i)
            ASSERT_NE(m_Train.AddMachineAt(m_Train.GetNumberOfElements()), nullptr);
    }
    // qobject_cast yields nullptr when the element at that position is not a CBMachine, as at the
    // coupling position 1.
    CBMachine* MachineAt(long position) { return qobject_cast<CBMachine*>(m_Train.GetElementAt(position)); }
    CBCoupling* CouplingAt(long position)
    {
        return qobject_cast<CBCoupling*>(m_Train.GetElementAt(position));
    }
    // Appends a reading of the velocity to the kind's list of the machine.
    static CBVVibroMeasurement* Add(
        CBMachine* machine, int kind, double velocity, int setId, bool manual = false)
    {
        auto* measurement = new CBVVibroMeasurement;
        measurement->SetValue(velocity);
        measurement->SetMeasurementSetId(setId);
        measurement->SetManual(manual);
        // The kind is cast straight to the enum; the tests use kinds 0 to 4.
        const auto point = CBMachine::EMeasurements(kind);
        // Inserting at the current count appends, so the first reading added for a point and set
        // stays first in its list.
        machine->AddVibroMeasurementAt(point, measurement, machine->GetVibroMeasurementCount(point));
        return measurement;
    }
    // All three settings are written on every call, so each table row fully replaces the previous
    // row's configuration.
    void Standard(CBTrain::EVibroStandard standard, CBTrain::EIsoGroup group, bool flexible)
    {
        m_Train.SetVibroStandard(standard);
        m_Train.SetIsoGroup(group);
        m_Train.SetFoundationFlexible(flexible);
    }

    // Declared before m_Train, so it is constructed before the train and destroyed after it.
    shafttest::ShaftSettings m_Settings;
    CBTrain m_Train;
};

TEST_F(TrainVibrationTest, IsoZonesByGroupAndFoundation)
{
    // A velocity equal to a limit already falls into the higher zone: for group 2 on a rigid
    // foundation, 1.39 gives 1 but 1.4 gives 2, 2.8 gives 3, and 4.5 gives 4, which holds up to
    // 40.0.
    const struct {
        CBTrain::EVibroStandard standard;
        CBTrain::EIsoGroup group;
        bool flexible;
        double velocity;
        int zone;
    } cases[] = {
        { CBTrain::VIBRO_STANDARD_ISO, CBTrain::ISO_GROUP_2, false, 0.0, 1 },
        { CBTrain::VIBRO_STANDARD_ISO, CBTrain::ISO_GROUP_2, false, 1.39, 1 },
        { CBTrain::VIBRO_STANDARD_ISO, CBTrain::ISO_GROUP_2, false, 1.4, 2 },
        { CBTrain::VIBRO_STANDARD_ISO, CBTrain::ISO_GROUP_2, false, 2.8, 3 },
        { CBTrain::VIBRO_STANDARD_ISO, CBTrain::ISO_GROUP_2, false, 4.5, 4 },
        { CBTrain::VIBRO_STANDARD_ISO, CBTrain::ISO_GROUP_2, false, 40.0, 4 },
        { CBTrain::VIBRO_STANDARD_ISO, CBTrain::ISO_GROUP_1, true, 3.49, 1 },
        { CBTrain::VIBRO_STANDARD_ISO, CBTrain::ISO_GROUP_1, true, 7.0, 2 },
        { CBTrain::VIBRO_STANDARD_ISO, CBTrain::ISO_GROUP_1, true, 11.0, 4 },
        { CBTrain::VIBRO_STANDARD_ISO, CBTrain::ISO_GROUP_1, false, 3.49, 2 },
        { CBTrain::VIBRO_STANDARD_ISO_OTHER, CBTrain::ISO_GROUP_3, false, 4.6, 3 },
        { CBTrain::VIBRO_STANDARD_ISO_OTHER, CBTrain::ISO_GROUP_4, true, 2.3, 2 },
        { CBTrain::VIBRO_STANDARD_ISO, CBTrain::ISO_GROUP_2, false, k4test::kUndefined, 0 },
        { CBTrain::VIBRO_STANDARD_NONE, CBTrain::ISO_GROUP_2, false, 1.0, 0 },
        { CBTrain::VIBRO_STANDARD_NONE, CBTrain::ISO_GROUP_2, false, 40.0, 0 },
        { CBTrain::EVibroStandard(4), CBTrain::ISO_GROUP_2, false, 40.0, 0 },
        // A group that cannot be true is not evaluated.
        { CBTrain::VIBRO_STANDARD_ISO, CBTrain::EIsoGroup(5), false, 40.0, 0 },
        { CBTrain::VIBRO_STANDARD_ISO, CBTrain::EIsoGroup(0), false, 1.0, 0 },
    };
    // The same 3.49 gives zone 1 in group 1 on a flexible foundation but zone 2 on a rigid one, so
    // the foundation moves the limits; an undefined velocity, standard none and out-of-range enum
    // values all expect 0.
    for (const auto& c : cases) {
        Standard(c.standard, c.group, c.flexible);
        // No machine is passed; the ISO rows grade by the train's settings alone.
        EXPECT_EQ(m_Train.GetVibroMeasurementTolerance(nullptr, c.velocity), c.zone)
            << c.standard << " group " << c.group << " flexible " << c.flexible << " at " << c.velocity;
    }
}

TEST_F(TrainVibrationTest, MachineLimitGivesZoneBOrD)
{
    CBMachine machine;
    machine.SetCustomMachineTolerance(3.0);
    m_Train.SetVibroStandard(CBTrain::VIBRO_STANDARD_MACHINE);
    EXPECT_EQ(m_Train.GetVibroMeasurementTolerance(&machine, 2.9), 0); // tolerance type 0
    m_Train.SetVibroToleranceType(CBTrain::VIBRO_TOLERANCE_MACHINE);
    // With the machine tolerance type, the custom limit of 3.0 splits the result: 2.9 gives zone
    // 2, and 3.0 exactly gives zone 4.
    EXPECT_EQ(m_Train.GetVibroMeasurementTolerance(&machine, 2.9), 2);
    EXPECT_EQ(m_Train.GetVibroMeasurementTolerance(&machine, 3.0), 4);
    // Without a machine, or with an undefined velocity, the test expects 0.
    EXPECT_EQ(m_Train.GetVibroMeasurementTolerance(nullptr, 2.9), 0);
    EXPECT_EQ(m_Train.GetVibroMeasurementTolerance(&machine, k4test::kUndefined), 0);
}

TEST_F(TrainVibrationTest, WorstZoneOfAMachineAndOfTheTrain)
{
    // Positions: 0 is a machine, 1 a coupling, 2 a machine.
    Build(2);
    Standard(CBTrain::VIBRO_STANDARD_ISO, CBTrain::ISO_GROUP_2, false);
    CBMachine* left = MachineAt(0);
    CBMachine* right = MachineAt(2);
    EXPECT_EQ(m_Train.GetMachineVibroTolerance(1, 0), 0); // a coupling
    // Before any reading, both a machine and the train report 0.
    EXPECT_EQ(m_Train.GetMachineVibroTolerance(0, 0), 0);
    EXPECT_EQ(m_Train.GetTrainVibroTolerance(0), 0);

    Add(left, 0, 1.0, 7); // another set
    Add(left, 0, 2.0, 0); // zone 2, the first of set 0 at point 0
    Add(left, 0, 9.0, 0); // not the first: left out
    Add(left, 3, 1.0, 0); // zone 1
    Add(right, 4, 3.0, 0); // zone 3
    Add(right, 1, 1.45, 7); // zone 2 in set 7
    // Machine 0, set 0: at point 0 the set-7 reading is skipped, 2.0 is the first of set 0 (zone
    // 2) and 9.0 is ignored; point 3 gives zone 1; the worst is 2. Machine 2, set 0: 3.0 at point
    // 4 gives zone 3.
    EXPECT_EQ(m_Train.GetMachineVibroTolerance(0, 0), 2);
    EXPECT_EQ(m_Train.GetMachineVibroTolerance(2, 0), 3);
    // Set 7: 1.0 on machine 0 gives 1, and 1.45 on machine 2 gives 2; set 3 has no readings, so 0.
    EXPECT_EQ(m_Train.GetMachineVibroTolerance(0, 7), 1);
    EXPECT_EQ(m_Train.GetMachineVibroTolerance(2, 7), 2);
    EXPECT_EQ(m_Train.GetMachineVibroTolerance(0, 3), 0);

    // The train walks on past a reading that is no worse than the worst so
    // far, and on to the next point after one that is.
    EXPECT_EQ(m_Train.GetTrainVibroTolerance(0), 3);
    EXPECT_EQ(m_Train.GetTrainVibroTolerance(7), 2);
    Add(right, 4, 5.0, 0); // behind a worse first reading: never looked at
    EXPECT_EQ(m_Train.GetTrainVibroTolerance(0), 3);
    Add(right, 1, 1.0, 0);
    Add(right, 1, 8.0, 0); // the first of point 1 is no worse: the walk goes on
    // Point 1 of machine 2 now holds 1.0 then 8.0 in set 0; 1.0 (zone 1) is no worse than the
    // worst so far, so the walk reaches 8.0, zone 4.
    EXPECT_EQ(m_Train.GetTrainVibroTolerance(0), 4);
}

TEST_F(TrainVibrationTest, MeasurementStartedAndCompleted)
{
    Build(2);
    CBMachine* machine = MachineAt(0);
    // Without a machine, nothing is started and completion holds; the argument-free calls ask
    // about the whole train, which has no readings yet.
    EXPECT_FALSE(m_Train.IsVibroMeasurementStarted(nullptr));
    EXPECT_TRUE(m_Train.IsVibroMeasurementCompleted(nullptr));
    EXPECT_FALSE(m_Train.IsVibroMeasurementStarted());
    EXPECT_FALSE(m_Train.IsVibroMeasurementCompleted());

    Add(machine, 0, 1.0, 5); // a completed older set does not start anything
    EXPECT_FALSE(m_Train.IsVibroMeasurementStarted(machine));
    // The set-5 reading is removed, so point 0 holds only set-0 readings below.
    machine->RemoveVibroMeasurementAt(CBMachine::VIBRO_POINT_0, 0);
    for (int kind = 0; kind < 4; ++kind)
        Add(machine, kind, 1.0, 0);
    // Four of the five point kinds in set 0: started but not complete.
    EXPECT_TRUE(m_Train.IsVibroMeasurementStarted(machine));
    EXPECT_FALSE(m_Train.IsVibroMeasurementCompleted(machine));
    EXPECT_TRUE(m_Train.IsVibroMeasurementStarted());
    Add(machine, 4, 1.0, 0);
    // Kind 4 completes machine 0; the train stays incomplete until machine 2 has all five kinds as
    // well.
    EXPECT_TRUE(m_Train.IsVibroMeasurementCompleted(machine));
    EXPECT_FALSE(m_Train.IsVibroMeasurementCompleted()); // the other machine has none
    for (int kind = 0; kind < 5; ++kind)
        Add(MachineAt(2), kind, 1.0, 0);
    EXPECT_TRUE(m_Train.IsVibroMeasurementCompleted());

    // A parameter of the set being taken starts it too.
    CBTrain other;
    // A train without machines or parameters counts as complete.
    EXPECT_TRUE(other.IsVibroMeasurementCompleted());
    auto* parameter = new CBTrain::SVibroParameter;
    parameter->iSetNumber = 3;
    ASSERT_TRUE(other.InsertVibroParameter(0, parameter));
    // A parameter for set 3 alone does not start the train; the second, default-constructed
    // parameter at index 1 does.
    EXPECT_FALSE(other.IsVibroMeasurementStarted());
    auto* current = new CBTrain::SVibroParameter;
    ASSERT_TRUE(other.InsertVibroParameter(1, current));
    EXPECT_TRUE(other.IsVibroMeasurementStarted());
}

TEST_F(TrainVibrationTest, IsoTrainNeedsDriverDrivenSpeedAndNoManualReading)
{
    Build(2);
    // Type 1 with type 3 at 1480 rpm is an accepted case, so IsIsoTrain(0) is 1.
    MachineAt(0)->SetMachineType(CBMachine::MACHINE_TYPE_1);
    MachineAt(2)->SetMachineType(CBMachine::MACHINE_TYPE_3);
    CouplingAt(1)->SetRPM(1480.0, "1480");
    EXPECT_EQ(m_Train.IsIsoTrain(0), 1);
    // A manual reading in set 4 makes only set 4 manual; IsIsoTrain then gives -4 for set 4 while
    // set 0 stays 1.
    Add(MachineAt(0), 2, 1.0, 4, true);
    EXPECT_FALSE(m_Train.IsVibroMeasurementManual(0));
    EXPECT_TRUE(m_Train.IsVibroMeasurementManual(4));
    EXPECT_EQ(m_Train.IsIsoTrain(0), 1);
    EXPECT_EQ(m_Train.IsIsoTrain(4), -4);

    const struct {
        double rpm;
        int result;
    } speeds[] = { { 100.0, -3 }, { 119.9, -3 }, { 120.0, 1 }, { 15000.0, 1 }, { 15001.0, -3 } };
    // The speed window includes both ends: 119.9 and 15001 give -3, while 120 and 15000 give 1.
    for (const auto& s : speeds) {
        CouplingAt(1)->SetRPM(s.rpm, "");
        EXPECT_EQ(m_Train.IsIsoTrain(0), s.result) << s.rpm;
    }

    // Restores an accepted speed, so that only the machine types vary below.
    CouplingAt(1)->SetRPM(1480.0, "1480");
    const struct {
        CBMachine::EMachineType left;
        CBMachine::EMachineType right;
        int result;
    } types[] = {
        { CBMachine::MACHINE_TYPE_3, CBMachine::MACHINE_TYPE_7, 1 },
        { CBMachine::MACHINE_TYPE_2, CBMachine::MACHINE_TYPE_3, 1 },
        { CBMachine::MACHINE_TYPE_6, CBMachine::MACHINE_TYPE_3, 1 },
        { CBMachine::MACHINE_TYPE_1, CBMachine::MACHINE_TYPE_1, -2 },
        { CBMachine::MACHINE_TYPE_3, CBMachine::MACHINE_TYPE_3, -2 },
        { CBMachine::MACHINE_TYPE_4, CBMachine::MACHINE_TYPE_3, -2 },
    };
    // The test expects 1 for types 3 with 7, 2 with 3 and 6 with 3, and -2 for 1 with 1, 3 with 3
    // and 4 with 3.
    for (const auto& t : types) {
        MachineAt(0)->SetMachineType(t.left);
        MachineAt(2)->SetMachineType(t.right);
        EXPECT_EQ(m_Train.IsIsoTrain(0), t.result) << t.left << " " << t.right;
    }

    // A second Build(2) brings the train to seven elements; with that many machines, as with none
    // in an empty train, the result is -1.
    Build(2);
    ASSERT_EQ(m_Train.GetNumberOfElements(), 7);
    EXPECT_EQ(m_Train.IsIsoTrain(0), -1);
    CBTrain empty;
    EXPECT_EQ(empty.IsIsoTrain(0), -1);
}
