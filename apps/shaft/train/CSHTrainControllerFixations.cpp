// The train controller's fixation changes: feet and flange, the static
// machine and the memory of what each machine stood on.

#include "apps/shaft/train/CSHTrainController.h"

#include "apps/shaft/train/CSHTrainControllerSupport.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBFoot.h"

using namespace shtrain;

namespace {

// Returns false when the machine is null or has no fixation at that index.
bool FixationFixed(const CBMachine* machine, long index)
{
    const CBFixation* fixation = machine ? machine->GetFixationAt(index) : nullptr;
    return fixation && fixation->GetFixed();
}

// The machine's reference distances as unit values, undefined when unset.
struct SReferenceDistances {
    // UNDEFINED_VALUE marks a distance that was unset, so WriteBack does not write it.
    double left = CJXUnit::UNDEFINED_VALUE;
    double right = CJXUnit::UNDEFINED_VALUE;

    // The machine must be non-null. Callers read before RemoveFixations and write back after the
    // new fixations exist, so the reference distances survive the change.
    void Read(const CBMachine* machine)
    {
        if (machine->GetDistanceToLeftReference().IsDefined())
            left = machine->GetDistanceToLeftReference().GetUnitValue();
        if (machine->GetDistanceToRightReference().IsDefined())
            right = machine->GetDistanceToRightReference().GetUnitValue();
    }
    void WriteBack(CBMachine* machine) const
    {
        if (left != CJXUnit::UNDEFINED_VALUE)
            machine->SetDistanceToLeftReference(left, QString());
        if (right != CJXUnit::UNDEFINED_VALUE)
            machine->SetDistanceToRightReference(right, QString());
    }
};

} // namespace

void CSHTrainController::ClearFixationMemory()
{
    m_mapFixationMemory.clear();
}

// Records, per machine pointer, the type and reference distance of the machine's last fixation. A
// new entry replaces any older one.
void CSHTrainController::RememberFixation(CBMachine* machine)
{
    if (!machine)
        return;
    const CBFixation* last = machine->GetFixationAt(machine->GetNumberOfFixations() - 1);
    if (!last)
        return;
    double distance = last->GetReferenceDistance().GetValue();
    // An undefined distance keeps the distance remembered earlier for this machine, or 0.0 if none
    // was remembered.
    if (distance == CJXUnit::UNDEFINED_VALUE) {
        const auto found = m_mapFixationMemory.constFind(machine);
        distance = found != m_mapFixationMemory.constEnd() ? found->referenceDistance : 0.0;
    }
    SFixationMemory memory;
    memory.referenceDistance = distance;
    memory.fixationType = int(last->GetFixationType());
    m_mapFixationMemory.insert(machine, memory);
}

// Acts only on machines with at least two fixations, which are foot setups. It assigns the
// remembered distance straight into the last fixation's reference distance. A single flange is
// left alone.
void CSHTrainController::RestoreFeetReferenceDistance(CBMachine* machine)
{
    if (!machine || machine->GetNumberOfFixations() <= 1)
        return;
    const auto found = m_mapFixationMemory.constFind(machine);
    CBFixation* last = machine->GetFixationAt(machine->GetNumberOfFixations() - 1);
    if (found == m_mapFixationMemory.constEnd() || !last)
        return;
    last->GetReferenceDistance() = found->referenceDistance;
}

int CSHTrainController::GetRememberedFixationType(CBMachine* machine) const
{
    const auto found = m_mapFixationMemory.constFind(machine);
    // NOTHING_REMEMBERED is returned for a null machine or one with no entry.
    return machine && found != m_mapFixationMemory.constEnd() ? found->fixationType : NOTHING_REMEMBERED;
}

void CSHTrainController::ReleaseAllFixations()
{
    CBTrain* train = GetTrain(VIEW_DOCUMENT);
    if (!train)
        return;
    for (long i = 0; i < train->GetNumberOfElements(); ++i)
        if (CBMachine* machine = MachineAt(train, int(i)))
            machine->SetFixationsFixed(false);
}

// `self` may be null. In that case the memory steps are skipped but the fixation change still
// happens.
void CSHTrainController::ChangeMachineToFeet(CBMachine* machine)
{
    if (!machine)
        return;
    CSHTrainController* self = Existing();
    bool isStatic = machine->IsStatic();
    const long count = machine->GetNumberOfFixations();
    // A machine that already stands on two feet only gets its fixed flags synced to its static
    // state.
    if (count == 2 && FixationIs(machine, 0, CBFixation::FIXATION_TYPE_FOOT)) {
        machine->SetFixationsFixed(isStatic);
        return;
    }
    SReferenceDistances distances;
    if (count > 0) {
        // If either current fixation is fixed, every machine is released and this one is treated
        // as static. Unlike the flange path, this applies even when the machine is already static.
        if (FixationFixed(machine, 0) || FixationFixed(machine, 1)) {
            ReleaseAllFixations();
            isStatic = true;
        }
        distances.Read(machine);
        machine->RemoveFixations(0, -1);
    }
    // A refused foot ends the loop: the machine keeps what it got.
    while (machine->GetNumberOfFixations() <= 1)
        if (!machine->AddFixation(machine->GetNumberOfFixations(), CBFixation::FIXATION_TYPE_FOOT))
            break;
    // The flags are set after the feet are added, so they reach the new fixations.
    machine->SetFixationsFixed(isStatic);
    if (self)
        self->RestoreFeetReferenceDistance(machine);
    distances.WriteBack(machine);
    machine->ChangeFixationType(CBFixation::FIXATION_TYPE_FOOT, CBMachine::NO_FIXATION_NUMBER_CHANGE);
    if (self)
        self->RememberFixation(machine);
}

// Memory is written before the change as well as after, so the outgoing foot distance is kept for
// a later return to feet.
void CSHTrainController::ChangeMachineToFlange(CBMachine* machine)
{
    if (!machine)
        return;
    CSHTrainController* self = Existing();
    bool isStatic = machine->IsStatic();
    const long count = machine->GetNumberOfFixations();
    if (self)
        self->RememberFixation(machine);
    // A single existing flange only has its fixed flags synced.
    if (count == 1 && FixationIs(machine, 0, CBFixation::FIXATION_TYPE_FLANGE)) {
        machine->SetFixationsFixed(isStatic);
        return;
    }
    SReferenceDistances distances;
    if (count > 0) {
        if (!isStatic && (FixationFixed(machine, 0) || FixationFixed(machine, 1))) {
            ReleaseAllFixations();
            isStatic = true;
        }
        distances.Read(machine);
        machine->RemoveFixations(0, -1);
    }
    CBFixation* added = machine->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE);
    machine->SetFixationsFixed(isStatic);
    CBTrain* train = GetTrain(VIEW_DOCUMENT);
    // Placement depends on the machine's position in the train. Positions 0 and 1 get
    // FIXATION_PLACEMENT_1; any later one, for example 4, gets FIXATION_PLACEMENT_0. Mount type
    // and both shapes are reset to their defaults.
    if (auto* flange = qobject_cast<CBFlange*>(added); flange && train) {
        const long position = train->GetElementPosByID(machine->GetElementID());
        machine->SetFixationPlacement(position == 0 || position == 1 ? CBMachine::FIXATION_PLACEMENT_1
                                                                     : CBMachine::FIXATION_PLACEMENT_0);
        flange->SetMountType(CBFlange::MOUNT_TYPE_0);
        flange->SetBoltsShape(CBFlange::SHAPE_CIRCLE);
        flange->SetFlangeShape(CBFlange::SHAPE_CIRCLE);
    }
    if (self)
        self->RestoreFeetReferenceDistance(machine);
    distances.WriteBack(machine);
    machine->ChangeFixationType(CBFixation::FIXATION_TYPE_FLANGE, CBMachine::NO_FIXATION_NUMBER_CHANGE);
    if (self)
        self->RememberFixation(machine);
    // The static flag is written last, after any promotion above.
    machine->SetStatic(isStatic);
}

// Handles three cases. Choosing the current static machine again takes its fixations away. If the
// old static machine has fixations, only the static and fixed flags are swapped. Otherwise the new
// machine loses its fixations and the old one gets back a flange or feet.
void CSHTrainController::SetStaticMachine(CBMachine* machine)
{
    CBTrain* train = GetTrain(VIEW_DOCUMENT);
    if (!train || !machine)
        return;
    CSHTrainController* self = Existing();
    CBMachine* old = train->GetMachineStatic();

    if (machine == old) {
        // Choosing the static machine again takes its fixations away.
        if (machine->GetNumberOfFixations() > 0) {
            if (self)
                self->RememberFixation(machine);
            machine->RemoveFixations(0, -1);
        }
        return;
    }
    if (old && old->GetNumberOfFixations() > 0) {
        // This records the newly chosen machine, not the old one, before the flags swap.
        if (self)
            self->RememberFixation(machine);
        old->SetFixationsFixed(false);
        old->SetStatic(false);
        machine->SetFixationsFixed(true);
        machine->SetStatic(true);
        return;
    }
    if (self)
        self->RememberFixation(machine);
    if (old)
        old->SetStatic(false);
    machine->SetFixationsFixed(true);
    machine->SetStatic(true);
    machine->RemoveFixations(0, -1);
    if (!old)
        return;
    // The previous static machine gets back what it stood on.
    int type = self ? self->GetRememberedFixationType(old) : NOTHING_REMEMBERED;
    // With nothing remembered, a vertical train's machine gets a flange and any other train's
    // machine gets feet.
    if (type == NOTHING_REMEMBERED)
        type = train->GetTrainType() == CBTrain::TRAIN_TYPE_VERTICAL ? CBFixation::FIXATION_TYPE_FLANGE
                                                                     : CBFixation::FIXATION_TYPE_FOOT;
    if (type == CBFixation::FIXATION_TYPE_FLANGE)
        ChangeMachineToFlange(old);
    else
        ChangeMachineToFeet(old);
}

// Makes the machine movable on released fixations. Then the first other machine found in the train
// loses its fixations and becomes static; the loop stops after that one.
void CSHTrainController::SetMachineMovable(CBMachine* machine)
{
    if (!machine)
        return;
    CSHTrainController* self = Existing();
    SReferenceDistances distances;
    distances.Read(machine);
    if (machine->GetNumberOfFixations() == 0) {
        // Both feet are inserted at index 0, which gives a machine that had none a pair of feet.
        machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
        machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
        machine->SetFixationsFixed(false);
    }
    machine->SetFixationsFixed(false);
    machine->SetStatic(false);
    if (self)
        self->RestoreFeetReferenceDistance(machine);
    distances.WriteBack(machine);
    if (CBTrain* train = GetTrain(VIEW_DOCUMENT)) {
        for (long i = 0; i < train->GetNumberOfElements(); ++i) {
            CBMachine* other = MachineAt(train, int(i));
            if (!other || other == machine)
                continue;
            if (self)
                self->RememberFixation(other);
            other->RemoveFixations(0, -1);
            other->SetStatic(true);
            break;
        }
    }
    if (self)
        self->RememberFixation(machine);
}

// Machines sit at even positions 0 to 10. At position 0 only placement 0 is selectable, and at
// position 10 only placement 1. In between, the answer is true when a machine follows at index + 2
// or the placement is 1. For example, position 4 with nothing at 6 and placement 0 gives false.
bool CSHTrainController::IsFlangePlacementSelectable(CBMachine* machine)
{
    CBTrain* train = GetTrain(VIEW_DOCUMENT);
    if (!machine || !train || machine->GetNumberOfFixations() == 0
        || !FixationIs(machine, 0, CBFixation::FIXATION_TYPE_FLANGE))
        return false;
    const int placement = int(machine->GetFixationPlacement());
    for (int index = 0; index <= 10; index += 2) {
        if (train->GetElementAt(index) != machine)
            continue;
        if (index == 0)
            return placement == 0;
        if (index == 10)
            return placement == 1;
        return train->GetElementAt(index + 2) != nullptr || placement == 1;
    }
    return false;
}

void CSHTrainController::ToggleFlangePlacement(CBMachine* machine)
{
    if (!machine || machine->GetNumberOfFixations() == 0)
        return;
    auto* flange = qobject_cast<CBFlange*>(machine->GetFixationAt(0));
    if (!flange)
        return;
    // The placement is toggled only when the first fixation is a flange. The mount type is then
    // reset.
    machine->SetFixationPlacement(machine->GetFixationPlacement() == CBMachine::FIXATION_PLACEMENT_0
            ? CBMachine::FIXATION_PLACEMENT_1
            : CBMachine::FIXATION_PLACEMENT_0);
    flange->SetMountType(CBFlange::MOUNT_TYPE_0);
}

void CSHTrainController::ScaleSoftFootValues(CBMachine* machine, double oldDistance, double newDistance)
{
    if (!machine || oldDistance == CJXUnit::UNDEFINED_VALUE || newDistance == CJXUnit::UNDEFINED_VALUE
        || oldDistance == 0.0)
        return;
    CBSFFeetState* state = machine->GetCurrentSoftFoot();
    if (!state)
        return;
    const double factor = newDistance / oldDistance;
    for (const auto location : { CBFoot::LOCATION_CLOSER, CBFoot::LOCATION_FARTHER })
        for (int position = 0; position < 2; ++position) {
            CBSFFoot* foot = state->GetFootAt(location, position);
            if (foot && foot->GetSF() != CJXUnit::UNDEFINED_VALUE)
                foot->SetSF(foot->GetSF() * factor);
        }
}
