// A shaft-alignment document loaded as the program opens it: the header with
// the user information, then the train record with every machine and
// coupling nested in it. The first byte chooses the units. The loaded train
// is then shown, checked, computed and saved again as the program would.

#include "basemodel/CBBaseMeasurement.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/FuzzUnits.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBCardanDeg180Measurement.h"
#include "shaftmodel/measurements/CBCardanRotatingPlaneMeasurement.h"
#include "shaftmodel/measurements/CBDialGaugeMeasurement.h"
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/measurements/CBSBusinessSettingsModel.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBVVibroMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBTrain.h"

namespace {

using TrainDocumentUnits = k4fuzz::UnitsOn<CBSBusinessSettingsModel>;

// Makes a seed: saves the train, checks that a fresh CBTrain loads the file, then puts the units
// byte in front, the first byte the entry point reads.
QByteArray SavedTrainDocument(CBTrain& train, uint8_t units)
{
    const QString path = k4fuzz::WriteFile("seed.shf", QByteArray());
    if (!train.Save(path))
        k4fuzz::CheckFailed("the seed document saves", __FILE__, __LINE__);
    CBTrain check;
    if (!check.Load(path))
        k4fuzz::CheckFailed("the seed document loads", __FILE__, __LINE__);
    return QByteArray(1, char(units)) + k4fuzz::ReadFile(path);
}

// Three machines on feet, a flange and bearings, with couplings measured
// by sensor, dial gauge and hand, readings of vibration and pipe strain.
void FillTrainDocument(CBTrain& train)
{
    // Each machine is added at the end of the element list. The code below reads machines at 0, 2
    // and 4 and couplings at 1 and 3, so it relies on a coupling standing between each pair of
    // machines.
    for (int i = 0; i < 3; ++i) {
        CBMachine* machine = train.AddMachineAt(train.GetNumberOfElements());
        if (!machine)
            k4fuzz::CheckFailed("the seed machine is added", __FILE__, __LINE__);
        machine->SetDistanceToLeftReference(200.0, "200");
        machine->SetDistanceToRightReference(150.0, "150");
    }
    auto* pump = qobject_cast<CBMachine*>(train.GetElementAt(0));
    pump->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    // The second foot gets a reference distance of 400 and the second bearing below gets 500; the
    // first fixation of each keeps its default.
    pump->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT)->SetReferenceDistance(400.0, "400");
    pump->SetStatic(true);
    CBSFFeetState feet(pump, nullptr, nullptr);
    // The feet state names the pump as its machine before it is handed to AddSoftFoot.
    pump->AddSoftFoot(feet);
    auto* reading = new CBVVibroMeasurement();
    reading->SetValue(1.5);
    pump->AddVibroMeasurementAt(CBMachine::VIBRO_POINT_2, reading, 0);
    qobject_cast<CBMachine*>(train.GetElementAt(2))->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE);
    auto* motor = qobject_cast<CBMachine*>(train.GetElementAt(4));
    motor->AddFixation(0, CBFixation::FIXATION_TYPE_BEARING);
    motor->AddFixation(1, CBFixation::FIXATION_TYPE_BEARING)->SetReferenceDistance(500.0, "500");

    auto* first = qobject_cast<CBCoupling*>(train.GetElementAt(1));
    first->GetDiameter().SetValueAndString(100.0, "100");
    first->SetTargetsEnabled(true);
    // Gyrenta is added with false, unlike the other measurements, and then gets five points at 20
    // to 260 degrees.
    first->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE, true);
    first->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MOVE, true);
    auto* gyrenta = static_cast<CBGyrentaMeasurement*>(
        first->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA, false));
    for (int i = 0; i < 5; ++i)
        gyrenta->AddMeasuredPoint(0.01 * i, 0.02 * i, -0.01 * i, 0.03 * i, 20.0 + 60.0 * i);
    CBVVibroMeasurement environment;
    environment.SetValue(0.4);
    first->AddVibrationMeasurement(environment);
    // An empty pipe-strain check, with no measurements set, is stored as well.
    CBPipeStrainMeasurement strain;
    first->AddPipeStrainMeasurement(strain);

    auto* second = qobject_cast<CBCoupling*>(train.GetElementAt(3));
    second->SetCouplingType(CBBaseCoupling::CT_SPACER);
    second->GetCouplingLength().SetValueAndString(300.0, "300");
    second->SetToleranceEnabled(true, CBTolerance::TOLERANCE_MAX_VALUE);
    CBManualMeasurement manual;
    // The manual values 0.1 and 0.05 are set for the X direction against the spacer coupling
    // before the measurement is added with false.
    manual.SetValues(0.1, 0.05, DIRECTION_X, *second);
    second->AddMeasurement(manual, false);
    // A Brixel sweep, both cardan methods and a pipe-strain check between
    // two sweeps.
    auto* brixel = static_cast<CBBrixelMeasurement*>(
        second->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true));
    auto* halfTurn = static_cast<CBCardanDeg180Measurement*>(
        second->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_180, true));
    auto* plane = static_cast<CBCardanRotatingPlaneMeasurement*>(
        second->AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_ROTATING_PLANE, true));
    if (!brixel || !halfTurn || !plane)
        k4fuzz::CheckFailed("the seed measurements are added", __FILE__, __LINE__);
    brixel->SetARealPart(0.1);
    for (double angle : { 350.0, 30.0, 80.0 })
        brixel->AddMeasuredPoint(angle);
    halfTurn->SetSensorConstant(90.0);
    halfTurn->AddMeasuredPoint(0.1, 0.2, 0.3, 0.4, 10.0, 0.0);
    halfTurn->AddMeasuredPoint(0.3, 0.1, 0.2, 0.5, 190.0, 0.0);
    plane->SetSensorConstant(90.0);
    for (int i = 0; i < 5; ++i)
        plane->AddMeasuredPoint(0.1 * i, 0.2, 0.0, -0.1, 72.0 * i, 30.0 * i);
    CBPipeStrainMeasurement sweeps;
    // Both sides take the same sweep, and the first side's imaginary part is then set to -0.2.
    sweeps.SetMeasurements(*brixel, *brixel);
    sweeps.GetFirstMeasurement().SetBImaginaryPart(-0.2);
    second->AddPipeStrainMeasurement(sweeps);

    train.AddHistoryLabel("before");
    train.StoreCurrentHistoryLabel(false);
    train.SetIsoGroup(CBTrain::ISO_GROUP_2);
    train.SetSoftFootAveraging(0.2);
    auto* parameter = new CBTrain::SVibroParameter;
    parameter->strText1 = "bearing";
    // The key comes from machine index 0 and VIBRO_POINT_2, the point at which the pump's reading
    // was added.
    parameter->iKey = int(CBTrain::GetVibroParameterId(0, CBMachine::VIBRO_POINT_2));
    train.InsertVibroParameter(0, parameter);
}

// What the screens read of a coupling, and its results.
void ShowTrainCoupling(CBCoupling& coupling)
{
    (void)coupling.GetName();
    (void)coupling.GetCouplingFormatName();
    (void)coupling.GetRPM().GetString(true);
    // No more measurements than the maximum, and each one must name this coupling as its own.
    K4_FUZZ_CHECK(coupling.GetNumberOfMeasurements() <= CBCoupling::MAXIMUM_NUMBER_OF_MEASUREMENTS);
    for (long i = 0; i < coupling.GetNumberOfMeasurements(); ++i)
        K4_FUZZ_CHECK(
            coupling.GetMeasurementAt(i) && coupling.GetMeasurementAt(i)->GetCoupling() == &coupling);
    (void)coupling.GetMeasurementAt(coupling.GetSelectedMeasurement());
    for (unsigned int i = 0; i < coupling.GetNumberOfVibrationMeasurements(); ++i)
        K4_FUZZ_CHECK(coupling.GetVibrationMeasurementAt(i));
    for (unsigned int i = 0; i < coupling.GetNumberOfPipeStrainMeasurements(); ++i)
        K4_FUZZ_CHECK(coupling.GetPipeStrainMeasurementAt(i));
    (void)coupling.GetLastMeasurementDate();
    long element = 0;
    // Results are only computed for a coupling that passes CheckBeforeResults; the element it
    // fills is not used.
    if (!coupling.CheckBeforeResults(element))
        return;
    SCouplingResult horizontal;
    SCouplingResult vertical;
    (void)coupling.GetResult(RESULT_MEASURED_TO_TARGET, horizontal, vertical);
    for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
        QString first;
        QString second;
        bool firstPositive = false;
        bool secondPositive = false;
        (void)coupling.GetResultInCurrentUnits(
            direction, first, second, firstPositive, secondPositive, RESULT_MEASURED_TO_TARGET);
        (void)coupling.IsInTolerances(direction, RESULT_MEASURED_TO_TARGET);
    }
}

// Reads a machine as the screens do: every fixation must name this machine, and each vibration
// point's readings up to its count must exist.
void ShowTrainMachine(CBMachine& machine)
{
    (void)machine.GetName();
    (void)machine.GetMachineTypeName();
    K4_FUZZ_CHECK(machine.GetNumberOfFixations() <= CBMachine::MAXIMUM_NUMBER_OF_FIXATIONS);
    K4_FUZZ_CHECK(machine.GetNumberOfSoftFeet() <= CBMachine::MAXIMUM_NUMBER_OF_SOFT_FEET);
    for (long i = 0; i < machine.GetNumberOfFixations(); ++i) {
        CBFixation* fixation = machine.GetFixationAt(i);
        K4_FUZZ_CHECK(fixation && fixation->GetMachine() == &machine);
        (void)fixation->GetReferenceDistance().GetString(true);
    }
    // Walks every vibration point by casting the index to EMeasurements, which relies on that enum
    // running from 0 to one below NUMBER_OF_VIBRO_POINTS.
    for (int kind = 0; kind < CBMachine::NUMBER_OF_VIBRO_POINTS; ++kind) {
        const auto point = CBMachine::EMeasurements(kind);
        for (int i = 0; i < machine.GetVibroMeasurementCount(point); ++i)
            K4_FUZZ_CHECK(machine.GetVibroMeasurementAt(point, i));
    }
    (void)machine.GetCurrentSoftFoot();
    (void)machine.GetLastMeasurementDate();
}

} // namespace

// Three seeds, with units bytes 0, 2 and 1: the filled train, a train with one default machine,
// and a train with no elements.
void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    // Kept alive while the seeds are built, so each is saved under the units chosen by 0.
    TrainDocumentUnits units(0);
    CBTrain full;
    full.SetFileHeaderLongFileName("Line 3");
    FillTrainDocument(full);
    seeds.Add("full-train", SavedTrainDocument(full, 0));
    CBTrain single;
    single.AddDefaultMachineAt(0);
    seeds.Add("one-machine", SavedTrainDocument(single, 2));
    CBTrain empty;
    seeds.Add("empty", SavedTrainDocument(empty, 1));
}

// Input is the units byte, then the document; an empty input is skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    TrainDocumentUnits units(data[0]);
    const QString path = k4fuzz::WriteFile("input.shf", data + 1, size - 1);
    CBTrain train;
    // A failed load keeps what was read until the failure.
    const bool loaded = train.Load(path);

    // The element list keeps its order: machines at even positions.
    const long count = train.GetNumberOfElements();
    K4_FUZZ_CHECK(count >= 0 && count <= CBTrain::MAXIMUM_NUMBER_OF_ELEMENTS);
    // Elements alternate machine and coupling. qobject_cast returns null for the wrong class, so
    // an element out of place fails the check.
    for (long i = 0; i < count; ++i) {
        CBTrainElement* element = train.GetElementAt(i);
        K4_FUZZ_CHECK(element && element->GetTrain() == &train);
        if (i % 2 == 0) {
            auto* machine = qobject_cast<CBMachine*>(element);
            K4_FUZZ_CHECK(machine);
            ShowTrainMachine(*machine);
        } else {
            auto* coupling = qobject_cast<CBCoupling*>(element);
            K4_FUZZ_CHECK(coupling);
            ShowTrainCoupling(*coupling);
        }
    }
    (void)train.GetLastMeasurementDate();
    (void)train.GetLastMeasurementModifier();
    for (unsigned int i = 0; i < train.GetNumberOfMeasurementSets(); ++i)
        K4_FUZZ_CHECK(train.GetMeasurementSetAt(i));
    for (unsigned int i = 0; i < train.GetVibroParametersCount(); ++i)
        K4_FUZZ_CHECK(train.GetVibroParameterAt(i));
    long element = 0;
    // The polygon is built only when the train has more than one element and passes its own result
    // checks.
    if (count > 1 && train.CheckBeforeResults(element)) {
        if (CBPolygon* polygon = train.GetPolygon())
            (void)polygon->GeneratePolygon(RESULT_MEASURED_TO_TARGET);
    }

    // A document that loaded, saved again, loads again.
    const QString again = k4fuzz::WriteFile("again.shf", QByteArray());
    // The round trip runs only for a document that loaded and saved again; the reload must then
    // succeed and keep the same element count.
    if (loaded && train.Save(again)) {
        CBTrain reloaded;
        K4_FUZZ_CHECK(reloaded.Load(again));
        K4_FUZZ_CHECK(reloaded.GetNumberOfElements() == count);
    }
    return 0;
}
