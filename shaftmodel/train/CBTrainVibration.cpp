// The train's judgement of the machines' vibration-velocity measurements:
// evaluation zones per measurement, machine and train, and the state of the
// vibration measurement.

#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBVVibroMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"

namespace {

// The evaluation zones rise with severity, so the larger number is the worse judgement and qMax or
// a greater-than test finds the worst one.
const int kTrainVibroNotEvaluated = 0;
const int kTrainVibroZoneA = 1;
const int kTrainVibroZoneB = 2;
const int kTrainVibroZoneC = 3;
const int kTrainVibroZoneD = 4;

// Set ID of the measurement being taken.
const int kTrainVibroCurrentSet = 0;

// The coupling speed range, inclusive at both ends, within which IsIsoTrain accepts a train.
const double kTrainVibroIsoSpeedMinimum = 120.0;
const double kTrainVibroIsoSpeedMaximum = 15000.0;

// These are the results of IsIsoTrain: one for a train that qualifies, or a negative code naming
// the first check that failed.
const int kTrainVibroIsoTrain = 1;
const int kTrainVibroIsoNotThreeElements = -1;
const int kTrainVibroIsoMachineTypes = -2;
const int kTrainVibroIsoSpeed = -3;
const int kTrainVibroIsoManual = -4;

// These are the measurement kinds walked by every tolerance and state query below.
const CBMachine::EMeasurements kTrainVibroKinds[] = { CBMachine::VIBRO_POINT_0, CBMachine::VIBRO_POINT_1,
    CBMachine::VIBRO_POINT_2, CBMachine::VIBRO_POINT_3, CBMachine::VIBRO_POINT_4 };

// These machine types count as the driving machine when IsIsoTrain checks a train's make-up.
bool TrainVibroIsDriver(CBMachine::EMachineType type)
{
    return type == CBMachine::MACHINE_TYPE_1 || type == CBMachine::MACHINE_TYPE_2
        || type == CBMachine::MACHINE_TYPE_6 || type == CBMachine::MACHINE_TYPE_7;
}

} // namespace

// Each row holds the zone limits in velocity for one ISO group, at row group minus one. A value
// below column 1 is zone A, below column 2 zone B, below column 3 zone C, and otherwise zone D.
const double CBTrain::s_aVibroToleranceTableRigid[4][4] = {
    { 0.0, 2.3, 4.5, 7.1 },
    { 0.0, 1.4, 2.8, 4.5 },
    { 0.0, 2.3, 4.5, 7.1 },
    { 0.0, 1.4, 2.8, 4.5 },
};

const double CBTrain::s_aVibroToleranceTableFlexible[4][4] = {
    { 0.0, 3.5, 7.1, 11.0 },
    { 0.0, 2.3, 4.5, 7.1 },
    { 0.0, 3.5, 7.1, 11.0 },
    { 0.0, 2.3, 4.5, 7.1 },
};

int CBTrain::GetVibroMeasurementTolerance(const CBMachine* machine, double velocity) const
{
    // An undefined reading is never judged, whichever standard is chosen.
    if (velocity == CJXUnit::UNDEFINED_VALUE)
        return kTrainVibroNotEvaluated;
    switch (m_eVibroStandard) {
    case VIBRO_STANDARD_ISO:
    case VIBRO_STANDARD_ISO_OTHER: {
        const int group = int(GetIsoGroup());
        // A group outside the table is not evaluated rather than read past it.
        if (group < ISO_GROUP_1 || group > ISO_GROUP_4)
            return kTrainVibroNotEvaluated;
        // Example: group 2 on a rigid foundation uses row 1, with limits 1.4, 2.8 and 4.5; a
        // velocity of 3.0 fails the first two tests and lands in zone C.
        const double* limits = IsFoundationFlexible() ? s_aVibroToleranceTableFlexible[group - 1]
                                                      : s_aVibroToleranceTableRigid[group - 1];
        if (velocity < limits[1])
            return kTrainVibroZoneA;
        if (velocity < limits[2])
            return kTrainVibroZoneB;
        if (velocity < limits[3])
            return kTrainVibroZoneC;
        return kTrainVibroZoneD;
    }
    case VIBRO_STANDARD_MACHINE:
        // The machine standard judges only with the machine tolerance type and a given machine,
        // and it knows just two zones: below the machine's own limit is B, and at or above it is
        // D.
        if (m_eVibroToleranceType != VIBRO_TOLERANCE_MACHINE || !machine)
            return kTrainVibroNotEvaluated;
        return velocity < machine->GetCustomMachineTolerance() ? kTrainVibroZoneB : kTrainVibroZoneD;
    default:
        return kTrainVibroNotEvaluated;
    }
}

int CBTrain::GetMachineVibroTolerance(int position, int setId)
{
    const CBMachine* machine = qobject_cast<const CBMachine*>(GetElementAt(position));
    if (!machine)
        return kTrainVibroNotEvaluated;
    int worst = kTrainVibroNotEvaluated;
    // For each kind only the first measurement of the wanted set counts, because the break skips
    // later ones of the same kind. The machine's zone is the worst over all kinds, and a position
    // holding no machine reads as not evaluated.
    for (CBMachine::EMeasurements kind : kTrainVibroKinds) {
        for (int i = 0; i < machine->GetVibroMeasurementCount(kind); ++i) {
            const CBVVibroMeasurement* measurement = machine->GetVibroMeasurementAt(kind, i);
            if (!measurement || measurement->GetMeasurementSetId() != setId)
                continue;
            worst = qMax(worst, GetVibroMeasurementTolerance(machine, measurement->GetValue()));
            break;
        }
    }
    return worst;
}

int CBTrain::GetTrainVibroTolerance(int setId)
{
    int worst = kTrainVibroNotEvaluated;
    // Walks every machine of the train and skips other elements. Within a kind, the inner loop
    // stops at the first measurement of the set that raises the worst zone so far.
    for (long position = 0; position < GetNumberOfElements(); ++position) {
        const CBMachine* machine = qobject_cast<const CBMachine*>(GetElementAt(position));
        if (!machine)
            continue;
        for (CBMachine::EMeasurements kind : kTrainVibroKinds) {
            for (int i = 0; i < machine->GetVibroMeasurementCount(kind); ++i) {
                const CBVVibroMeasurement* measurement = machine->GetVibroMeasurementAt(kind, i);
                if (!measurement || measurement->GetMeasurementSetId() != setId)
                    continue;
                const int zone = GetVibroMeasurementTolerance(machine, measurement->GetValue());
                if (zone > worst) {
                    worst = zone;
                    break;
                }
            }
        }
    }
    return worst;
}

// A machine counts as started when any kind has its first measurement in the current set, and as
// completed only when every kind does. A null machine is never started but is treated as
// completed.
bool CBTrain::IsVibroMeasurementStarted(const CBMachine* machine) const
{
    if (!machine)
        return false;
    for (CBMachine::EMeasurements kind : kTrainVibroKinds) {
        const CBVVibroMeasurement* first = machine->GetVibroMeasurementAt(kind, 0);
        if (first && first->GetMeasurementSetId() == kTrainVibroCurrentSet)
            return true;
    }
    return false;
}

bool CBTrain::IsVibroMeasurementCompleted(const CBMachine* machine) const
{
    if (!machine)
        return true;
    for (CBMachine::EMeasurements kind : kTrainVibroKinds) {
        const CBVVibroMeasurement* first = machine->GetVibroMeasurementAt(kind, 0);
        if (!first || first->GetMeasurementSetId() != kTrainVibroCurrentSet)
            return false;
    }
    return true;
}

bool CBTrain::IsVibroMeasurementStarted() const
{
    for (long position = 0; position < GetNumberOfElements(); ++position) {
        const CBMachine* machine = qobject_cast<const CBMachine*>(GetElementAt(position));
        if (machine && IsVibroMeasurementStarted(machine))
            return true;
    }
    // The train also counts as started when any vibration parameter belongs to the current set,
    // even if no machine has a reading yet.
    for (unsigned int i = 0; i < GetVibroParametersCount(); ++i) {
        const SVibroParameter* parameter = GetVibroParameterAt(i);
        if (parameter && parameter->iSetNumber == kTrainVibroCurrentSet)
            return true;
    }
    return false;
}

bool CBTrain::IsVibroMeasurementCompleted() const
{
    // Only machines are asked, so a train without machines counts as completed.
    for (long position = 0; position < GetNumberOfElements(); ++position) {
        const CBMachine* machine = qobject_cast<const CBMachine*>(GetElementAt(position));
        if (machine && !IsVibroMeasurementCompleted(machine))
            return false;
    }
    return true;
}

// Returns true as soon as any measurement of the given set, on any machine and at any index, was
// entered manually.
bool CBTrain::IsVibroMeasurementManual(int setId) const
{
    for (long position = 0; position < GetNumberOfElements(); ++position) {
        const CBMachine* machine = qobject_cast<const CBMachine*>(GetElementAt(position));
        if (!machine)
            continue;
        for (CBMachine::EMeasurements kind : kTrainVibroKinds) {
            for (int i = 0; i < machine->GetVibroMeasurementCount(kind); ++i) {
                const CBVVibroMeasurement* measurement = machine->GetVibroMeasurementAt(kind, i);
                if (measurement && measurement->GetMeasurementSetId() == setId && measurement->IsManual())
                    return true;
            }
        }
    }
    return false;
}

int CBTrain::IsIsoTrain(int setId) const
{
    // The checks run in a fixed order and the first failure decides the code: element count, then
    // machine types, then coupling speed, then manual entry.
    if (GetNumberOfElements() != 3)
        return kTrainVibroIsoNotThreeElements;
    bool driver = false;
    bool driven = false;
    const CBCoupling* coupling = nullptr;
    for (long position = 0; position < GetNumberOfElements(); ++position) {
        const CBTrainElement* element = GetElementAt(position);
        if (const CBMachine* machine = qobject_cast<const CBMachine*>(element)) {
            // Any driver-type machine together with any machine of type 3 passes the type check,
            // whatever their positions; only the first coupling found supplies the speed.
            driver = driver || TrainVibroIsDriver(machine->GetMachineType());
            driven = driven || machine->GetMachineType() == CBMachine::MACHINE_TYPE_3;
        } else if (!coupling) {
            coupling = qobject_cast<const CBCoupling*>(element);
        }
    }
    if (!driver || !driven)
        return kTrainVibroIsoMachineTypes;
    // Example: a coupling at 3000 lies inside 120 to 15000 and passes, while 100 or 20000 returns
    // the speed code.
    const double speed = coupling ? coupling->GetRPM().GetValue() : CJXUnit::UNDEFINED_VALUE;
    if (speed < kTrainVibroIsoSpeedMinimum || speed > kTrainVibroIsoSpeedMaximum)
        return kTrainVibroIsoSpeed;
    if (IsVibroMeasurementManual(setId))
        return kTrainVibroIsoManual;
    return kTrainVibroIsoTrain;
}
