/*
 * Toggles fixations between fixed and free over every machine of one view's train, switching a
 * partner fixation the other way in the same step. SelectFoot looks up the partner before changing
 * anything, because the search depends on the foot's current state. Flange rules then decide which
 * whole machines become fixed or released. The foot and partner are kept in QPointers, so a later
 * selection of the same foot can reuse the partner, and a deleted fixation reads as null there.
 */
#include "apps/shaft/train/CSHStaticFeetSelector.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"

namespace {

bool StaticFeetIsFlange(const CBFixation* fixation)
{
    return fixation && fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE;
}

} // namespace

CSHStaticFeetSelector::CSHStaticFeetSelector(int view, QObject* parent)
    : QObject(parent)
    , m_nView(view)
{
}

CSHStaticFeetSelector::~CSHStaticFeetSelector()
{
    m_pLastFoot = nullptr;
    m_pLastPartner = nullptr;
}

bool CSHStaticFeetSelector::IsFixationFixed(CBFixation* fixation) const
{
    if (!fixation || !fixation->GetMachine())
        return false;
    // A fixation counts as fixed when it is fixed itself or its machine is static; one without a
    // machine never counts.
    return fixation->GetFixed() || fixation->GetMachine()->IsStatic();
}

QList<CBMachine*> CSHStaticFeetSelector::GetMachines() const
{
    QList<CBMachine*> machines;
    CBTrain* train = CSHTrainController::GetTrain(m_nView);
    if (!train)
        return machines;
    for (long i = 0; i < train->GetNumberOfElements(); ++i) {
        CBTrainElement* element = train->GetElementAt(i);
        if (element && element->GetElementType() == CBTrainElement::ELEMENT_TYPE_MACHINE)
            machines << static_cast<CBMachine*>(element);
    }
    return machines;
}

void CSHStaticFeetSelector::SetFixationFixed(CBFixation* fixation, bool fixed)
{
    if (!fixation || !fixation->GetMachine())
        return;
    CBMachine* machine = fixation->GetMachine();
    if (fixed) {
        fixation->SetFixed(true);
        // Fixing a flange makes its machine static.
        if (StaticFeetIsFlange(fixation))
            machine->SetStatic(true);
        return;
    }
    // Releasing one fixation of a static machine keeps the others fixed.
    if (machine->IsStatic()) {
        machine->SetStatic(false);
        // The static state is turned into explicit fixed flags on every fixation before this one
        // is freed.
        machine->SetFixationsFixed(true);
    }
    fixation->SetFixed(false);
}

void CSHStaticFeetSelector::FixMachineFixations(CBMachine* machine)
{
    if (!machine)
        return;
    for (long i = 0; i < machine->GetNumberOfFixations(); ++i)
        SetFixationFixed(machine->GetFixationAt(i), true);
}

void CSHStaticFeetSelector::ReleaseOtherFixations(CBFixation* keep)
{
    // Every fixation of every machine except keep is freed, which also takes any machine out of
    // the static state.
    for (CBMachine* machine : GetMachines()) {
        for (long i = 0; i < machine->GetNumberOfFixations(); ++i) {
            CBFixation* fixation = machine->GetFixationAt(i);
            if (fixation && fixation != keep)
                SetFixationFixed(fixation, false);
        }
    }
}

CBFixation* CSHStaticFeetSelector::FindPartnerFixation(CBFixation* foot, bool fixedState) const
{
    if (!foot || !CSHTrainController::GetTrain(m_nView))
        return nullptr;
    // The same foot reuses its remembered partner while that partner is still in the opposite
    // state, so selecting a foot twice swaps the same pair back.
    if (foot == m_pLastFoot && m_pLastPartner && IsFixationFixed(m_pLastPartner) != fixedState)
        return m_pLastPartner;
    // Prefers the first candidate on another machine that is neither remembered fixation; then the
    // first not remembered, then any. With foot A1 and candidates A2 then B1, B1 is returned; with
    // A2 alone, A2.
    CBFixation* anyCandidate = nullptr;
    CBFixation* notRemembered = nullptr;
    for (CBMachine* machine : GetMachines()) {
        for (long i = 0; i < machine->GetNumberOfFixations(); ++i) {
            CBFixation* fixation = machine->GetFixationAt(i);
            if (!fixation || fixation == foot || IsFixationFixed(fixation) == fixedState)
                continue;
            if (!anyCandidate)
                anyCandidate = fixation;
            if (fixation == m_pLastPartner || fixation == m_pLastFoot)
                continue;
            if (!notRemembered)
                notRemembered = fixation;
            if (fixation->GetMachine() != foot->GetMachine())
                return fixation;
        }
    }
    return notRemembered ? notRemembered : anyCandidate;
}

void CSHStaticFeetSelector::SelectFoot(CBFixation* foot)
{
    if (!foot)
        return;
    // The partner is found before the foot changes, since the search needs the foot's old state.
    const bool wasFixed = IsFixationFixed(foot);
    CBFixation* partner = FindPartnerFixation(foot, wasFixed);
    if (wasFixed)
        SetFixationFixed(foot, false);
    bool handled = false;
    if (partner) {
        if (StaticFeetIsFlange(foot)) {
            // A flange being fixed frees every other fixation and the partner; it is fixed below,
            // which makes its machine static.
            if (!wasFixed) {
                ReleaseOtherFixations(foot);
                SetFixationFixed(partner, false);
            } else if (partner->GetMachine()) {
                // A freed flange hands the fixing over to every fixation of the partner's machine.
                FixMachineFixations(partner->GetMachine());
            }
        } else if (StaticFeetIsFlange(partner)) {
            // A freed foot with a flange partner leaves only the flange fixed, so its machine
            // becomes static.
            if (wasFixed) {
                ReleaseOtherFixations(partner);
                SetFixationFixed(partner, true);
            } else if (CBMachine* machine = foot->GetMachine()) {
                // Fixing a foot against a fixed flange frees the flange and fixes the foot's whole
                // machine explicitly, not as static; handled skips fixing the foot again.
                SetFixationFixed(partner, false);
                FixMachineFixations(machine);
                machine->SetStatic(false);
                handled = true;
            }
        } else {
            // Two plain fixations swap states: the partner takes the foot's old state.
            SetFixationFixed(partner, wasFixed);
        }
    }
    if (!wasFixed && !handled)
        SetFixationFixed(foot, true);
    // Remembered even when no partner was found.
    m_pLastFoot = foot;
    m_pLastPartner = partner;
}
