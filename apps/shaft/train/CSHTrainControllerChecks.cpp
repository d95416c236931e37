// The train controller's checks before results and measurements, its
// measurement bookkeeping and the document state it keeps.

#include "apps/shaft/train/CSHTrainController.h"

#include "apps/shaft/train/CSHTrainControllerSupport.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBKorvathenZorIrir.h"
#include "basemodel/CBObject.h"
#include "common/CJXUnit.h"
#include "frame/app/CSAApplicationProfile.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBTarget.h"
#include "shaftmodel/train/CBTrainProperties.h"

#include <cmath>

using namespace shtrain;

namespace {

// Threshold below which a target value, in current units, counts as zero: HasTargetValue compares
// absolute values against it, so 0.0000005 counts as absent and 0.00001 as present.
constexpr double kTargetEpsilon = 1e-6;

// Answers false for a null measurement, so callers can pass the result of GetMeasurementAt
// straight in without their own null test.
bool IsMoveMeasurement(const CBBaseMeasurement* measurement)
{
    return measurement && measurement->GetMeasurementType() == CBBaseMeasurement::MEASUREMENT_TYPE_MOVE;
}

// A movable machine resting on exactly one fixation, a flange.
bool IsMovableFlangeMachine(const CBMachine* machine)
{
    // Static machines are excluded, as are machines with zero, two or more fixations; the fixation
    // type is tested only after the count is known to be exactly one.
    return machine && !machine->IsStatic() && machine->GetNumberOfFixations() == 1
        && FixationIs(machine, 0, CBFixation::FIXATION_TYPE_FLANGE);
}

} // namespace

// Checks before results and measurements

bool CSHTrainController::CheckTrainBeforeResults()
{
    // Works on the document train, never the rotated copy; an empty train answers true, while a
    // missing train, a null element or the first element whose own CheckBeforeResults fails
    // answers false.
    CBTrain* train = GetTrain(VIEW_DOCUMENT);
    if (!train)
        return false;
    for (long i = 0; i < train->GetNumberOfElements(); ++i) {
        CBTrainElement* element = train->GetElementAt(i);
        if (!element)
            return false;
        // Static machines take no part in the check, so a static machine with incomplete data does
        // not block results; the error index the check reports is discarded.
        if (auto* machine = qobject_cast<CBMachine*>(element); machine && machine->IsStatic())
            continue;
        long errorElement = 0;
        if (!element->CheckBeforeResults(errorElement))
            return false;
    }
    return true;
}

// Each coupling type needs its own distances: a spacer coupling only the sensor-to-spacer
// distance, a cardan coupling only the sensor-to-coupling distance, and every other type both the
// sensor-to-coupling distance and the diameter.
bool CSHTrainController::AreCouplingDistancesDefined(CBCoupling* coupling)
{
    if (!coupling)
        return false;
    switch (coupling->GetCouplingType()) {
    case CBBaseCoupling::CT_SPACER:
        if (!coupling->GetDistanceFromSensorToSpacer().IsDefined())
            return false;
        break;
    case CBBaseCoupling::CT_CARDAN:
        if (!coupling->GetDistFromSensorToCoupling().IsDefined())
            return false;
        break;
    default:
        if (!coupling->GetDistFromSensorToCoupling().IsDefined() || !coupling->GetDiameter().IsDefined())
            return false;
        break;
    }
    const int deviceType = GetCouplingDeviceType(coupling);
    // Device types 2 and 14 are excused from the sensor-to-laser distance; for any other device
    // type it must also be defined.
    if (deviceType != 2 && deviceType != 14 && !coupling->GetDistFromSensorToLaser().IsDefined())
        return false;
    return true;
}

// Only couplings are checked, and each must pass both its own CheckBeforeResults and the distance
// test; a train holding no couplings answers true.
bool CSHTrainController::AreSensorDistancesDefined()
{
    CBTrain* train = GetTrain(VIEW_DOCUMENT);
    if (!train)
        return false;
    for (long i = 0; i < train->GetNumberOfElements(); ++i) {
        CBTrainElement* element = train->GetElementAt(i);
        if (!element)
            return false;
        if (!IsCoupling(element))
            continue;
        long errorElement = 0;
        if (!element->CheckBeforeResults(errorElement)
            || !AreCouplingDistancesDefined(qobject_cast<CBCoupling*>(element)))
            return false;
    }
    return true;
}

// Tries in order the current element, the remembered coupling, the right neighbour and then the
// left one. Example: current index 2 is a machine and no coupling is remembered, so a coupling at
// 3 is taken before one at 1. The QPointer turns null once the remembered coupling is deleted, so
// a stale one is skipped.
CBCoupling* CSHTrainController::ChosenCouplingForDistances() const
{
    if (CBCoupling* coupling = CouplingAt(m_pTrain, m_nCurrentElement))
        return coupling;
    if (m_pSelectedCoupling)
        return m_pSelectedCoupling.data();
    if (CBCoupling* coupling = CouplingAt(m_pTrain, m_nCurrentElement + 1))
        return coupling;
    return CouplingAt(m_pTrain, m_nCurrentElement - 1);
}

bool CSHTrainController::AreCurrentCouplingDistancesDefined()
{
    // False when there is no instance or no train, or when no coupling is found by the fallback
    // chain.
    CSHTrainController* self = Existing();
    return self && self->m_pTrain && AreCouplingDistancesDefined(self->ChosenCouplingForDistances());
}

bool CSHTrainController::AreMeasurementDimensionsMissing(CBCoupling* coupling)
{
    if (!coupling)
        return false;
    // Walks from the newest measurement to the oldest and answers true at the first one lacking
    // data; null slots are skipped and a null coupling answers false. A measurement with no mode
    // counts as lacking unless it is a move.
    for (long i = coupling->GetNumberOfMeasurements() - 1; i >= 0; --i) {
        CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i);
        if (!measurement)
            continue;
        if (measurement->GetMeasurementMode() == CBBaseMeasurement::MEASUREMENT_MODE_NONE
            && !IsMoveMeasurement(measurement))
            return true;
        const auto type = measurement->GetMeasurementType();
        // Brixel measurements need the sensor-to-coupling distance and, when their ellipse holds
        // no measured points, also the sensor-to-laser distance; gyrenta measurements need only
        // the sensor-to-coupling distance; other types are judged by the mode test alone.
        if (type == CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL) {
            auto* brixel = static_cast<CBBrixelMeasurement*>(measurement);
            if (!brixel->GetDistanceFromSensorToCoupling().IsDefined())
                return true;
            if (brixel->GetEllipse().GetNumberOfMeasuredPoints(true) == 0
                && !brixel->GetDistanceFromSensorToLaser().IsDefined())
                return true;
        } else if (type == CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA) {
            auto* sensor = static_cast<CBSensorBaseMeasurement*>(measurement);
            if (!sensor->GetDistanceFromSensorToCoupling().IsDefined())
                return true;
        }
    }
    return false;
}

bool CSHTrainController::AreAllFeetFixed(CBMachine* machine)
{
    if (!machine)
        return false;
    // A static machine counts as fixed whatever its fixations say; null fixation entries are
    // ignored, and a movable machine with no fixations answers true.
    if (machine->IsStatic())
        return true;
    for (long i = 0; i < machine->GetNumberOfFixations(); ++i) {
        const CBFixation* fixation = machine->GetFixationAt(i);
        if (fixation && !fixation->GetFixed())
            return false;
    }
    return true;
}

// Thermal growth, targets and tolerances

bool CSHTrainController::HasThermalGrowth(CBMachine* machine, int direction)
{
    // Direction 0 reads X growth and 1 reads Y growth; any other direction answers false. Both the
    // first and the last fixation must be feet.
    if (!machine || !machine->GetThermalGrowth() || (direction != 0 && direction != 1))
        return false;
    const long last = machine->GetNumberOfFixations() - 1;
    if (!FixationIs(machine, 0, CBFixation::FIXATION_TYPE_FOOT)
        || !FixationIs(machine, last, CBFixation::FIXATION_TYPE_FOOT))
        return false;
    // Only the first and last fixations are read, so growth on a middle fixation is ignored; with
    // one fixation the same foot is read twice. Example: X growth 0 at the first foot and 0.05 at
    // the last answers true.
    for (const long index : { 0L, last }) {
        const CBFixation* fixation = machine->GetFixationAt(index);
        const CBValue& growth
            = direction == 0 ? fixation->GetXThermalGrowth() : fixation->GetYThermalGrowth();
        if (growth.GetValue() != 0.0)
            return true;
    }
    return false;
}

bool CSHTrainController::HasThermalGrowthValues(CBMachine* machine)
{
    return HasThermalGrowth(machine, 0) || HasThermalGrowth(machine, 1);
}

// A machine answers from its own values, while a coupling answers from either neighbouring
// element; indexes outside the train answer false, so an end coupling depends on its one neighbour
// only.
bool CSHTrainController::HasThermalGrowthAt(int index) const
{
    if (!m_pTrain || index < 0 || index >= m_pTrain->GetNumberOfElements())
        return false;
    CBTrainElement* element = m_pTrain->GetElementAt(index);
    if (IsMachine(element))
        return HasThermalGrowthValues(qobject_cast<CBMachine*>(element));
    if (IsCoupling(element))
        return HasThermalGrowthAt(index - 1) || HasThermalGrowthAt(index + 1);
    return false;
}

bool CSHTrainController::HasThermalGrowthAtCurrentElement() const
{
    return HasThermalGrowthAt(GetCurrentElementIndex(VIEW_DOCUMENT));
}

bool CSHTrainController::HasTargetValue(CBCoupling* coupling, int direction)
{
    if (!coupling || !coupling->IsTargetEnabled())
        return false;
    double first = 0.0;
    double second = 0.0;
    // Fetches the target's two values for the direction in current units; the last argument is
    // passed as given.
    coupling->GetTarget().GetTargetInCurrentUnitsValues(EDirection(direction), first, second, 2);
    // An undefined first value counts as present.
    if (std::fabs(first) > kTargetEpsilon)
        return true;
    // The second value is tested against the undefined marker before its size, so an undefined
    // second value never counts as a target.
    return second != CJXUnit::UNDEFINED_VALUE && std::fabs(second) > kTargetEpsilon;
}

bool CSHTrainController::HasTargetValues(CBCoupling* coupling)
{
    return HasTargetValue(coupling, 0) || HasTargetValue(coupling, 1);
}

bool CSHTrainController::HasTargetValueAt(int index, int direction) const
{
    return HasTargetValue(CouplingAt(m_pTrain, index), direction);
}

bool CSHTrainController::HasTargetsAt(int index) const
{
    return HasTargetValues(CouplingAt(m_pTrain, index));
}

bool CSHTrainController::HasTargetsAtCurrentElement() const
{
    return HasTargetsAt(GetCurrentElementIndex(VIEW_DOCUMENT));
}

bool CSHTrainController::IsToleranceEnabled(int index) const
{
    CBCoupling* coupling = CouplingAt(m_pTrain, index);
    // A tolerance counts as enabled only when the coupling's RPM is defined as well.
    return coupling && coupling->GetRPM().IsDefined() && coupling->IsToleranceEnabled();
}

int CSHTrainController::GetToleranceTypeAt(int index) const
{
    CBCoupling* coupling = CouplingAt(m_pTrain, index);
    CBTolerance* tolerance = coupling ? coupling->GetTolerance() : nullptr;
    // Answers 0 when the index holds no coupling or the coupling has no tolerance.
    return tolerance ? int(tolerance->GetToleranceType()) : 0;
}

// Train properties and machine queries

bool CSHTrainController::IsVerticalTrain() const
{
    return m_pTrain && m_pTrain->GetTrainType() == CBTrain::TRAIN_TYPE_VERTICAL;
}

bool CSHTrainController::IsStaticMeasurementMode() const
{
    // A vertical train is always static. Otherwise the newest measurement's mode decides, or the
    // coupling's own mode while it has no measurements; a null newest slot answers false.
    if (IsVerticalTrain())
        return true;
    CBCoupling* coupling = GetCurrentCoupling(VIEW_DOCUMENT);
    if (!coupling)
        return false;
    const long count = coupling->GetNumberOfMeasurements();
    if (count == 0)
        return coupling->GetMeasurementMode() == 2;
    const CBBaseMeasurement* newest = coupling->GetMeasurementAt(count - 1);
    return newest && newest->GetMeasurementMode() == 2;
}

bool CSHTrainController::HasSeveralFlangeMachines() const
{
    if (!m_pTrain)
        return false;
    // Counts movable machines standing on a single flange; two or more answers true.
    int count = 0;
    for (long i = 0; i < m_pTrain->GetNumberOfElements(); ++i)
        if (IsMovableFlangeMachine(MachineAt(m_pTrain, int(i))))
            ++count;
    return count >= 2;
}

bool CSHTrainController::HasSeveralTwoFixationMachines() const
{
    if (!m_pTrain)
        return false;
    int count = 0;
    for (long i = 0; i < m_pTrain->GetNumberOfElements(); ++i) {
        const CBMachine* machine = MachineAt(m_pTrain, int(i));
        // Counts movable machines with exactly two fixations whose first is a foot; the second
        // fixation's type is not tested.
        if (machine && !machine->IsStatic() && machine->GetNumberOfFixations() == 2
            && FixationIs(machine, 0, CBFixation::FIXATION_TYPE_FOOT))
            ++count;
    }
    return count >= 2;
}

CBMachine* CSHTrainController::GetFlangeMachineAtCurrentCoupling(int view)
{
    CBTrain* train = GetTrain(view);
    CBCoupling* coupling = GetCurrentCoupling(view);
    if (!train || !coupling)
        return nullptr;
    // The position is taken in the requested view's train, and the right neighbour wins over the
    // left. Example: coupling at 3 with movable flange machines at both 2 and 4 returns the one at
    // 4.
    const long position = train->GetPosition(coupling);
    if (position < 0)
        return nullptr;
    CBMachine* right = MachineAt(train, int(position + 1));
    if (IsMovableFlangeMachine(right))
        return right;
    CBMachine* left = MachineAt(train, int(position - 1));
    return IsMovableFlangeMachine(left) ? left : nullptr;
}

bool CSHTrainController::SelectFlangeMachineWithManualInput()
{
    CSHTrainController* self = Existing();
    CBTrain* train = GetTrain(VIEW_DOCUMENT);
    if (!self || !train)
        return false;
    // The first machine in train order, static or not, whose single fixation is a flange with
    // manual input flag 2, 3 or 4 becomes current through SetCurrentElementIndex, which also
    // notifies the screens.
    for (long i = 0; i < train->GetNumberOfElements(); ++i) {
        const CBMachine* machine = MachineAt(train, int(i));
        if (!machine || machine->GetNumberOfFixations() != 1)
            continue;
        const auto* flange = qobject_cast<const CBFlange*>(machine->GetFixationAt(0));
        if (!flange)
            continue;
        const int mode = int(flange->GetManualInputFlag());
        if (mode >= 2 && mode <= 4) {
            self->SetCurrentElementIndex(int(i));
            return true;
        }
    }
    return false;
}

CBPolygonLine* CSHTrainController::GetPolygonLine(int index)
{
    CBTrain* train = GetTrain(VIEW_DOCUMENT);
    CBPolygon* polygon = train ? train->GetPolygon() : nullptr;
    return polygon ? polygon->GetLineAt(2L * index) : nullptr;
}

bool CSHTrainController::IsFlangeResultModeSelectable()
{
    return true;
}

int CSHTrainController::GetMeasurementMode(CBCoupling* coupling)
{
    if (!coupling)
        return 1;
    const int mode = int(coupling->GetMeasurementMode());
    // A null coupling and any mode outside 1 to 4 fall back to 1; for example mode 0 or 7 answers
    // 1.
    return mode >= 1 && mode <= 4 ? mode : 1;
}

// Measurement bookkeeping

void CSHTrainController::SelectLatestMeasurement(CBCoupling* coupling, bool skipMove)
{
    if (!coupling || coupling->GetNumberOfMeasurements() == 0)
        return;
    // Every flag is cleared first, so afterwards only the chosen measurement is used to average.
    // With skipMove the newest non-move one is chosen; if all are moves or null, control falls
    // through to the newest slot regardless of type.
    ClearUsedToAverage(coupling);
    const long newest = coupling->GetNumberOfMeasurements() - 1;
    if (skipMove) {
        for (long i = newest; i >= 0; --i) {
            CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i);
            if (measurement && !IsMoveMeasurement(measurement)) {
                measurement->SetUsedToAverage(true);
                coupling->SetSelectedMeasurement(i);
                return;
            }
        }
    }
    if (CBBaseMeasurement* measurement = coupling->GetMeasurementAt(newest))
        measurement->SetUsedToAverage(true);
    coupling->SetSelectedMeasurement(newest);
}

void CSHTrainController::SelectLatestMeasurements(bool skipMove)
{
    CSHTrainController* self = Existing();
    if (!self || !self->m_pTrain)
        return;
    // Wrapped so that reselecting measurements does not mark an unmodified document as modified.
    self->KeepingDocumentState([&] {
        for (long i = 0; i < self->m_pTrain->GetNumberOfElements(); ++i)
            if (CBCoupling* coupling = CouplingAt(self->m_pTrain, int(i)))
                SelectLatestMeasurement(coupling, skipMove);
    });
}

void CSHTrainController::ClearUsedToAverage(CBCoupling* coupling)
{
    if (!coupling)
        return;
    for (long i = 0; i < coupling->GetNumberOfMeasurements(); ++i)
        if (CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i))
            measurement->SetUsedToAverage(false);
}

void CSHTrainController::LimitNumberOfMeasurements(CBCoupling* coupling)
{
    // Does nothing below the limit. Counting non-null measurements from the newest, the fifteenth
    // becomes the oldest kept, and slots are then deleted from the front until it is reached.
    if (!coupling || coupling->GetNumberOfMeasurements() < MEASUREMENT_LIMIT)
        return;
    const CBBaseMeasurement* oldestKept = nullptr;
    int counted = 0;
    for (long i = coupling->GetNumberOfMeasurements() - 1; i >= 0 && !oldestKept; --i) {
        const CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i);
        if (measurement && ++counted == MEASUREMENT_LIMIT)
            oldestKept = measurement;
    }
    // Fewer than the limit actually stored (empty slots): nothing to drop.
    if (!oldestKept)
        return;
    // Example: 18 stored with no null slots makes index 3 the oldest kept, so three are deleted.
    // Each call deletes at most 16, and it stops early on a null front slot or a failed delete;
    // each deleted measurement loses its average flag first.
    for (int deleted = 0; deleted <= MEASUREMENT_LIMIT; ++deleted) {
        CBBaseMeasurement* first = coupling->GetMeasurementAt(0);
        if (!first || first == oldestKept)
            break;
        first->SetUsedToAverage(false);
        if (!coupling->DeleteMeasurementAt(0))
            break;
    }
}

void CSHTrainController::RemoveTrailingMoveMeasurements(CBCoupling* coupling)
{
    if (!coupling)
        return;
    // Deletes move measurements from the end until a non-move one, an empty list or a failed
    // delete stops it, then reselects the newest non-move measurement; an emptied coupling is left
    // with no selection change.
    while (coupling->GetNumberOfMeasurements() > 0) {
        const long newest = coupling->GetNumberOfMeasurements() - 1;
        if (!IsMoveMeasurement(coupling->GetMeasurementAt(newest)) || !coupling->DeleteMeasurementAt(newest))
            break;
    }
    SelectLatestMeasurement(coupling, true);
}

bool CSHTrainController::IsLastMeasurementNotMove()
{
    CBCoupling* coupling = GetCurrentCoupling(VIEW_DOCUMENT);
    if (!coupling)
        return false;
    const long count = coupling->GetNumberOfMeasurements();
    // A coupling with no measurements answers true; no current coupling answers false.
    return count == 0 || !IsMoveMeasurement(coupling->GetMeasurementAt(count - 1));
}

bool CSHTrainController::HasAnyMeasurement()
{
    CBTrain* train = GetTrain(VIEW_DOCUMENT);
    if (!train)
        return false;
    for (long i = 0; i < train->GetNumberOfElements(); ++i) {
        CBCoupling* coupling = CouplingAt(train, int(i));
        if (coupling && coupling->GetNumberOfMeasurements() > 0)
            return true;
    }
    return false;
}

bool CSHTrainController::DoAllCouplingsHaveMeasurements()
{
    CBTrain* train = GetTrain(VIEW_DOCUMENT);
    // An empty train answers false, but only couplings are tested, so a train holding machines
    // alone answers true.
    if (!train || train->GetNumberOfElements() == 0)
        return false;
    for (long i = 0; i < train->GetNumberOfElements(); ++i) {
        CBCoupling* coupling = CouplingAt(train, int(i));
        if (coupling && coupling->GetNumberOfMeasurements() == 0)
            return false;
    }
    return true;
}

// Results resolution, document state and header

template <class Change> void CSHTrainController::KeepingDocumentState(Change change)
{
    // The state is captured before the change. An already modified document is left as the change
    // leaves it; a new one is reset to state 0 and a loaded one back to loaded only; a document
    // that is neither keeps whatever state the change set.
    const bool modified = m_pTrain->IsModified();
    const bool isNew = m_pTrain->IsNew();
    const bool loaded = m_pTrain->IsLoaded();
    change();
    if (modified)
        return;
    if (isNew) {
        m_pTrain->ClearState(true);
        m_pTrain->SetState(0, true);
    } else if (loaded) {
        m_pTrain->ClearState(true);
        m_pTrain->SetState(CBObject::STATE_LOADED, true);
    }
}

void CSHTrainController::UpdateResultsResolution()
{
    if (!m_pTrain)
        return;
    int stored = 0;
    // High resolution needs the profile instance, a readable stored parameter and a nonzero value;
    // any failure falls back to standard.
    const bool high = CSAApplicationProfile::CheckInstance()
        && CSAApplicationProfile::GetInstance()->GetParam("JX_CURRENT_RESULTS_RESOLUTION", stored)
        && stored != 0;
    const auto resolution = high ? CBBaseCoupling::RES_HIGH : CBBaseCoupling::RES_STANDARD;
    KeepingDocumentState([&] {
        // The train property and, for every coupling, its own resolution, its three tolerance
        // kinds and its target all receive the same resolution inside one state-keeping change.
        m_pTrain->GetTrainProperties().SetCouplingResolution(int(resolution));
        for (long i = 0; i < m_pTrain->GetNumberOfElements(); ++i) {
            CBCoupling* coupling = CouplingAt(m_pTrain, int(i));
            if (!coupling)
                continue;
            coupling->SetResolution(resolution);
            for (const auto type : { CBTolerance::TOLERANCE_MAX_VALUE, CBTolerance::TOLERANCE_TABLE,
                     CBTolerance::TOLERANCE_SLIDING_FRICTION })
                if (CBTolerance* tolerance = coupling->GetTolerance(type))
                    tolerance->SetResolution(resolution);
            coupling->GetTarget().SetResolution(resolution);
        }
    });
}

void CSHTrainController::SaveModifiedState()
{
    CSHTrainController* self = Existing();
    // Pairs with RestoreModifiedState: call this before a change so the later restore knows
    // whether the document was already modified.
    if (self && self->m_pTrain)
        self->m_bWasModified = self->m_pTrain->IsModified();
}

void CSHTrainController::RestoreModifiedState()
{
    CSHTrainController* self = Existing();
    // Clears the state only if the train was unmodified at the last save; since the flag starts
    // false, a restore without any earlier save always clears.
    if (self && self->m_pTrain && !self->m_bWasModified)
        self->m_pTrain->ClearState(true);
}

QStringList CSHTrainController::GetFileHeaderUserInformation() const
{
    if (!m_pTrain)
        return QStringList();
    const CBKorvathenZorIrir& header = m_pTrain->GetFileHeader();
    // Seven texts from user fields 2 through 8 in that order; SetFileHeaderUserInformation expects
    // exactly this order and count.
    return { header.GetUserInformationUser2(), header.GetUserInformationUser3(),
        header.GetUserInformationUser4(), header.GetUserInformationUser5(), header.GetUserInformationUser6(),
        header.GetUserInformationUser7(), header.GetUserInformationUser8() };
}

void CSHTrainController::SetFileHeaderUserInformation(const QStringList& texts)
{
    // A list of any size other than seven is ignored, leaving the header unchanged.
    if (!m_pTrain || texts.size() != 7)
        return;
    m_pTrain->SetZorIrerurInfos(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]);
}
