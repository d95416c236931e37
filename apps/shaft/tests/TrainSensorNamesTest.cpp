/*
 * Tests of the controller's sensor-type and machine-name rules. They cover which device type a
 * coupling or the current channel reports, how setting a sensor type on couplings stores it and
 * writes the profile key SYS_DETAILS_DEFAULT_SENSOR, and how default machine names are built from
 * a type name and a position letter. Cases that depend on the edition run in child processes, each
 * setting DodEziraz_TypeOfDevice before building its train. Name tests set names with an explicit
 * user flag and check how the controller classifies them.
 */
#include "apps/shaft/tests/TrainControllerFixture.h"

#include "basemodel/CBBaseMeasurement.h"
#include "hardware/CJXHardware.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "tests/support/ChildRun.h"

using TrainSensorNamesTest = TrainControllerTest;

TEST_F(TrainSensorNamesTest, CouplingWithoutFamilyTakesItFromItsNewestBrixelMeasurement)
{
    Build(2);
    CBCoupling* coupling = CouplingAt(1);
    // With coupling family 0, the coupling's own sensor device type is 0, so the coupling device
    // type falls back to the channel's device 2.
    coupling->SetCouplingSensorType(CJXKorvathenSensor::ESensorType(0));
    PutSensorOnChannel(CMDCommon::EDeviceType(2));
    EXPECT_EQ(CSHTrainController::GetCouplingSensorDeviceType(coupling), 0);
    EXPECT_EQ(CSHTrainController::GetCurrentDeviceType(), 2);
    EXPECT_EQ(CSHTrainController::GetCouplingDeviceType(coupling), 2);
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingDeviceType(), 2);

    auto* brixel = static_cast<CBSensorBaseMeasurement*>(
        coupling->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true));
    ASSERT_NE(brixel, nullptr);
    // Each pair is a sensor type set on the newest measurement of type MEASUREMENT_TYPE_BRIXEL and
    // the device type then expected from the coupling.
    const int recorded[][2] = { { 6, 14 }, { 1, 2 }, { 4, 1 } };
    for (const auto& c : recorded) {
        brixel->SetSensorType(CJXKorvathenSensor::ESensorType(c[0]));
        EXPECT_EQ(CSHTrainController::GetCouplingSensorDeviceType(coupling), c[1]) << c[0];
    }
    // Once the coupling has a family of its own, each family maps straight to the listed device
    // type.
    const int families[][2] = { { 3, 1 }, { 1, 2 }, { 6, 14 } };
    for (const auto& c : families) {
        coupling->SetCouplingSensorType(CJXKorvathenSensor::ESensorType(c[0]));
        EXPECT_EQ(CSHTrainController::GetCouplingDeviceType(coupling), c[1]) << c[0];
    }
    // A null coupling reports device type 0.
    EXPECT_EQ(CSHTrainController::GetCouplingSensorDeviceType(nullptr), 0);
}

TEST_F(TrainSensorNamesTest, NoDeviceOnTheChannelGivesDeviceTypeZero)
{
    // The fixture puts no sensor on the channel here, so both lookups give 0.
    EXPECT_EQ(CSHTrainController::GetCurrentDeviceType(), 0);
    EXPECT_EQ(CSHTrainController::GetCurrentCouplingDeviceType(), 0);
}

TEST_F(TrainSensorNamesTest, SensorTypeOfAllCouplingsIsKeptAsTheDefaultSensor)
{
    // The edition is read once per process: each case in a child.
    const struct {
        const char* edition;
        int sensorType;
        int stored;
        int key;
    } cases[] = { { "LUMOVEX Dezed Ex", 6, 1, 1 }, { "LUMOVEX Dezed", 6, 6, 2 }, { "LUMOVEX Dezed", 3, 3, 0 },
        { "LUMOVEX Dezed", 1, 1, 1 } };
    for (const auto& c : cases) {
        const int result = k4test::RunInChild([&] {
            qputenv("DodEziraz_TypeOfDevice", c.edition);
            Build(3);
            Profile();
            CSHTrainController::SetCouplingsSensorType(c.sensorType);
            for (long i : { 1L, 3L })
                if (int(CouplingAt(i)->GetCouplingSensorType()) != c.stored)
                    return 1;
            // Return codes 1 and 2 tell the parent whether the stored type or the profile key
            // failed.
            if (Ini().value("SYS_DETAILS_DEFAULT_SENSOR", -1).toInt() != c.key)
                return 2;
            return 0;
        });
        EXPECT_EQ(result, 0) << c.edition << " " << c.sensorType;
    }
}

TEST_F(TrainSensorNamesTest, UnchangedSensorTypeWritesNothing)
{
    Build(2);
    Profile();
    CBCoupling* coupling = CouplingAt(1);
    coupling->SetCouplingSensorType(CJXKorvathenSensor::SENSOR_TYPE_GYRENTA);
    // The test treats type 1 as the value the coupling already holds, so no profile key is
    // written.
    CSHTrainController::SetCouplingSensorType(coupling, 1);
    EXPECT_FALSE(Ini().contains("SYS_DETAILS_DEFAULT_SENSOR"));
    CSHTrainController::SetCouplingSensorType(coupling, 3);
    EXPECT_EQ(int(coupling->GetCouplingSensorType()), 3);
    // A real change stores type 3 and writes key 0.
    EXPECT_EQ(Ini().value("SYS_DETAILS_DEFAULT_SENSOR").toInt(), 0);
    // Device type 14 sets sensor type 6 and key 2.
    CSHTrainController::SetSensorTypeFromDeviceType(14);
    EXPECT_EQ(int(coupling->GetCouplingSensorType()), 6);
    EXPECT_EQ(Ini().value("SYS_DETAILS_DEFAULT_SENSOR").toInt(), 2);
}

TEST_F(TrainSensorNamesTest, DefaultNamesUseTheLetterOfThePosition)
{
    Build(3);
    CBMachine* pump = MachineAt(2);
    pump->SetMachineType(CBMachine::MACHINE_TYPE_3);
    ASSERT_EQ(pump->GetMachineTypeName(), "Pump");
    // The pump is the second machine, so its default name takes letter B and is not marked as
    // user-named.
    CSHTrainController::SetDefaultMachineName(Train(), pump, false);
    EXPECT_EQ(pump->GetName(), "Pump B");
    EXPECT_FALSE(pump->IsNamedByUser());
    CSHTrainController::SetDefaultMachineName(Train(), MachineAt(0), false);
    EXPECT_EQ(MachineAt(0)->GetName(), "Machine A");
    EXPECT_TRUE(CSHTrainController::IsDefaultMachineName(Train(), pump));

    CBMachine stranger;
    CSHTrainController::SetDefaultMachineName(Train(), &stranger, false);
    // A machine outside the train, or a null train, never counts as default-named.
    EXPECT_FALSE(CSHTrainController::IsDefaultMachineName(Train(), &stranger));
    EXPECT_FALSE(CSHTrainController::IsDefaultMachineName(nullptr, pump));
}

TEST_F(TrainSensorNamesTest, RenamingKeepsTypedNamesAndMovesDefaultOnes)
{
    Build(3);
    MachineAt(0)->SetName("Machine A", false);
    MachineAt(2)->SetName("Boiler feed", true);
    MachineAt(4)->SetName("Machine C", false);
    // The last machine moves to the front: its default name follows.
    CBTrain* train = Train();
    // Removing machine 0 leaves three elements: the user-named machine first and "Machine C"
    // second.
    ASSERT_TRUE(train->DeleteMachineAt(0));
    CSHTrainController::RenameMachinesWithDefaultNames(train, false);
    ASSERT_EQ(train->GetNumberOfElements(), 3);
    // The typed name is kept as it is. The default name is rebuilt from the new position, so C
    // becomes B.
    EXPECT_EQ(MachineAt(0)->GetName(), "Boiler feed");
    EXPECT_EQ(MachineAt(2)->GetName(), "Machine B");
}

TEST_F(TrainSensorNamesTest, UserNamesAreToldFromGeneratedOnes)
{
    Build(2);
    CBMachine* machine = MachineAt(0);
    machine->SetMachineType(CBMachine::MACHINE_TYPE_3);
    const struct {
        const char* name;
        bool byUser;
        bool user;
    } cases[] = { { "Machine Q", true, false }, { "Pump Z", true, false }, { "Pump ZZ", true, true },
        { "Boiler", true, true }, { "Machine QR", true, true } };
    for (const auto& c : cases) {
        machine->SetName(c.name, c.byUser);
        EXPECT_EQ(CSHTrainController::HasUserMachineName(machine), c.user) << c.name;
    }
    // A name the program gave is never the user's, whatever it says.
    MachineAt(2)->SetName("Boiler", false);
    EXPECT_FALSE(CSHTrainController::HasUserMachineName(MachineAt(2)));
    EXPECT_FALSE(CSHTrainController::HasUserMachineName(nullptr));
}

TEST_F(TrainSensorNamesTest, LettersFallBackToTheAlphabet)
{
    // Letters come from 'A' + n: 1 gives B. GetMachineLetter is one ahead, so 0 already gives B.
    EXPECT_EQ(CSHTrainController::GetMachineNameLetter(0), "A");
    EXPECT_EQ(CSHTrainController::GetMachineNameLetter(1), "B");
    EXPECT_EQ(CSHTrainController::GetMachineLetter(0), "B");
    // The arithmetic is not bounded: 26 gives '[' and -1 gives '@'.
    EXPECT_EQ(CSHTrainController::GetMachineNameLetter(26), "[");
    EXPECT_EQ(CSHTrainController::GetMachineNameLetter(-1), "@");
    QMap<int, QString> texts = Texts();
    texts.insert(20032, "CC");
    k4test::UseEnglishTexts(texts);
    // Adding an English text under key 20032 does not change the answer for index 2.
    EXPECT_EQ(CSHTrainController::GetMachineNameLetter(2), "C");
}

TEST_F(TrainSensorNamesTest, ShortLabelsReplaceTheLongDirectionLabels)
{
    const char* cases[][2] = { { "Horizontal", "Hor." }, { "Horizontal offset", "Hor." },
        { "Vertical", "Vert." }, { "Vertical offset", "Vert." }, { "Angle", "Angle" }, { "", "" } };
    for (const auto& c : cases)
        EXPECT_EQ(CSHTrainController::GetShortLabel(c[0]), c[1]) << c[0];
}
