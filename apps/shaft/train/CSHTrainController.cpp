/*
 * Holds the document train and, while the view is rotated, a mirrored copy that is built lazily
 * for the drawn view. The static accessors work through Existing() and give null or -1 when no
 * controller exists. The current element is kept in document order; drawn-view indices are
 * mirrored as count - 1 - index. The last chosen machine and coupling are remembered, so the
 * current machine or coupling can be picked next to a current element of the other kind. Stepping
 * and selection filter by the selection type, and the public Select methods emit
 * signalTrainScrolled only when the current element moves.
 */
#include "apps/shaft/train/CSHTrainController.h"

#include "apps/shaft/train/CSHTrainControllerSupport.h"

#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"
#include "translate/TextNumbers.h"

using namespace shtrain;

namespace {

// The neighbour choice of the current machine and coupling: the current
// element when it has the kind, else the remembered neighbour, else the
// right neighbour, else the left one. Gives the index (possibly of nothing).
int ChooseIndex(
    const CBTrain* train, int current, CBTrainElement::EElementType kind, const QObject* remembered)
{
    if (ElementOfKind(train, current, kind))
        return current;
    CBTrainElement* left = ElementOfKind(train, current - 1, kind);
    CBTrainElement* right = ElementOfKind(train, current + 1, kind);
    if (remembered && left && left == remembered)
        return current - 1;
    if (remembered && right && right == remembered)
        return current + 1;
    // At a coupling at index 3 with nothing remembered, a machine at 4 gives 4; otherwise 2 is
    // returned even when 2 is no machine.
    return right ? current + 1 : current - 1;
}

} // namespace

// The letter texts by machine ordinal; the last entry ends the table.
const int CSHTrainController::s_aMachineNameLettersStringIds[27] = { K4_TEXT(20035), K4_TEXT(20031),
    K4_TEXT(20032), K4_TEXT(20033), K4_TEXT(20034), K4_TEXT(20036), K4_TEXT(20037), K4_TEXT(20038),
    K4_TEXT(20039), K4_TEXT(20040), K4_TEXT(20038), K4_TEXT(20042), K4_TEXT(20043), K4_TEXT(20044),
    K4_TEXT(20045), K4_TEXT(20046), K4_TEXT(20047), K4_TEXT(20048), K4_TEXT(20049), K4_TEXT(20050),
    K4_TEXT(20051), K4_TEXT(20053), K4_TEXT(20052), K4_TEXT(20054), K4_TEXT(20055), K4_TEXT(20056), 0 };

CSHTrainController::CSHTrainController()
    : QObject(nullptr)
    , m_pTrain(new CBTrain(nullptr, nullptr))
{
}

CSHTrainController::~CSHTrainController()
{
    ClearFixationMemory();
    delete m_pTrain;
    m_pTrain = nullptr;
    delete m_pViewTrain;
    m_pViewTrain = nullptr;
}

// Document and current element

CBTrain* CSHTrainController::GetTrain(int view)
{
    CSHTrainController* self = Existing();
    if (!self)
        return nullptr;
    // The rotated copy is made on the first drawn-view request and reused until it is deleted.
    if (self->IsViewRotated() && view == VIEW_DRAWN) {
        if (!self->m_pViewTrain)
            self->m_pViewTrain = self->CreateRotatedTrain(self->m_pTrain);
        return self->m_pViewTrain;
    }
    return self->m_pTrain;
}

CBTrainElement* CSHTrainController::GetCurrentElement(int view)
{
    CSHTrainController* self = Existing();
    if (!self)
        return nullptr;
    CBTrain* train = GetTrain(view);
    return train ? train->GetElementAt(self->GetCurrentElementIndex(view)) : nullptr;
}

int CSHTrainController::GetCurrentElementIndex(int view) const
{
    return GetViewElementIndex(m_nCurrentElement, view);
}

int CSHTrainController::GetViewElementIndex(int index, int view) const
{
    // Only a rotated drawn view mirrors: with 7 elements, document index 2 becomes 4.
    if (IsViewRotated() && view == VIEW_DRAWN && m_pTrain)
        return int(m_pTrain->GetNumberOfElements()) - 1 - index;
    return index;
}

CBMachine* CSHTrainController::GetCurrentMachine(int view)
{
    CSHTrainController* self = Existing();
    CBTrain* train = GetTrain(view);
    if (!self || !train)
        return nullptr;
    const int current = self->GetCurrentElementIndex(view);
    // Nearest machine to the current element in that view, preferring the remembered one.
    const int index
        = ChooseIndex(train, current, CBTrainElement::ELEMENT_TYPE_MACHINE, self->m_pSelectedMachine.data());
    return qobject_cast<CBMachine*>(ElementOfKind(train, index, CBTrainElement::ELEMENT_TYPE_MACHINE));
}

CBCoupling* CSHTrainController::GetCurrentCoupling(int view)
{
    CSHTrainController* self = Existing();
    CBTrain* train = GetTrain(view);
    if (!self || !train)
        return nullptr;
    const int current = self->GetCurrentElementIndex(view);
    // In trains of fewer than 4 elements, a current element that is no coupling gives the element
    // at 1 if it is a coupling, without the neighbour choice: machine, coupling, machine at index
    // 0 gives the coupling at 1.
    if (!ElementOfKind(train, current, CBTrainElement::ELEMENT_TYPE_COUPLING)
        && train->GetNumberOfElements() < 4)
        return qobject_cast<CBCoupling*>(ElementOfKind(train, 1, CBTrainElement::ELEMENT_TYPE_COUPLING));
    const int index = ChooseIndex(
        train, current, CBTrainElement::ELEMENT_TYPE_COUPLING, self->m_pSelectedCoupling.data());
    return qobject_cast<CBCoupling*>(ElementOfKind(train, index, CBTrainElement::ELEMENT_TYPE_COUPLING));
}

int CSHTrainController::GetCurrentMachineIndex(int view)
{
    CSHTrainController* self = Existing();
    CBTrain* train = GetTrain(view);
    if (!self || !train)
        return -1;
    // The index may name no machine, or lie outside the train.
    return ChooseIndex(train, self->GetCurrentElementIndex(view), CBTrainElement::ELEMENT_TYPE_MACHINE,
        self->m_pSelectedMachine.data());
}

int CSHTrainController::GetCurrentCouplingIndex(int view)
{
    CSHTrainController* self = Existing();
    CBTrain* train = GetTrain(view);
    if (!self || !train)
        return -1;
    return ChooseIndex(train, self->GetCurrentElementIndex(view), CBTrainElement::ELEMENT_TYPE_COUPLING,
        self->m_pSelectedCoupling.data());
}

void CSHTrainController::MakeCurrent(int index, CBTrainElement* element)
{
    // The index is taken as given, and the element is remembered as machine or coupling by its
    // kind.
    m_nCurrentElement = index;
    if (IsMachine(element))
        m_pSelectedMachine = qobject_cast<CBMachine*>(element);
    else if (IsCoupling(element))
        m_pSelectedCoupling = qobject_cast<CBCoupling*>(element);
}

void CSHTrainController::SetCurrentElementIndex(int index)
{
    // Takes a document-order index; an index outside the train or with no element leaves
    // everything unchanged.
    if (!m_pTrain || index < 0 || index >= m_pTrain->GetNumberOfElements())
        return;
    CBTrainElement* element = m_pTrain->GetElementAt(index);
    if (!element)
        return;
    MakeCurrent(index, element);
}

void CSHTrainController::SelectMachine(CBMachine* machine, int view)
{
    CBTrain* train = GetTrain(view);
    if (!machine || !train || !m_pTrain)
        return;
    for (int i = 0; i < train->GetNumberOfElements(); ++i) {
        CBTrainElement* element = train->GetElementAt(i);
        if (IsMachine(element) && element == machine) {
            // VIEW_DOCUMENT indices are used as they are; for other views the index is mirrored:
            // with 5 elements, i = 1 becomes 3.
            SetCurrentElementIndex(view == VIEW_DOCUMENT ? i : int(m_pTrain->GetNumberOfElements()) - 1 - i);
            return;
        }
    }
}

void CSHTrainController::ResetSelection()
{
    CSHTrainController* self = Existing();
    if (!self)
        return;
    // Back to the first element, with element 1 remembered as the coupling when it is one.
    self->m_nCurrentElement = 0;
    self->m_pSelectedMachine = nullptr;
    self->m_pSelectedCoupling = nullptr;
    if (auto* coupling
        = qobject_cast<CBCoupling*>(ElementOfKind(self->m_pTrain, 1, CBTrainElement::ELEMENT_TYPE_COUPLING)))
        self->m_pSelectedCoupling = coupling;
}

bool CSHTrainController::IsFirstElementSelected() const
{
    return m_nCurrentElement == 0;
}

bool CSHTrainController::IsLastElementSelected() const
{
    // True at or beyond the last index.
    return m_pTrain && m_nCurrentElement >= m_pTrain->GetNumberOfElements() - 1;
}

// Navigation

void CSHTrainController::SetSelectionType(int type)
{
    m_nSelectionType = type;
}

bool CSHTrainController::MatchesSelectionType(const CBTrainElement* element, int type)
{
    // Unknown types match nothing, so stepping with one never moves.
    switch (type) {
    case SELECTION_ANY:
        return element != nullptr;
    case SELECTION_MACHINES:
        return IsMachine(element);
    case SELECTION_COUPLINGS:
        return IsCoupling(element);
    default:
        return false;
    }
}

CBTrainElement* CSHTrainController::StepForward()
{
    if (!m_pTrain)
        return nullptr;
    const int count = int(m_pTrain->GetNumberOfElements());
    // The first match after the current index becomes current; with none the current element stays
    // and null is returned.
    for (int i = m_nCurrentElement + 1; i < count; ++i) {
        CBTrainElement* element = m_pTrain->GetElementAt(i);
        if (MatchesSelectionType(element, m_nSelectionType)) {
            MakeCurrent(i, element);
            return element;
        }
    }
    return nullptr;
}

CBTrainElement* CSHTrainController::StepBackward()
{
    if (!m_pTrain)
        return nullptr;
    for (int i = m_nCurrentElement - 1; i >= 0; --i) {
        CBTrainElement* element = m_pTrain->GetElementAt(i);
        if (MatchesSelectionType(element, m_nSelectionType)) {
            MakeCurrent(i, element);
            return element;
        }
    }
    return nullptr;
}

CBTrainElement* CSHTrainController::SelectNextElement()
{
    CBTrainElement* element = StepForward();
    if (element)
        emit signalTrainScrolled();
    return element;
}

CBTrainElement* CSHTrainController::SelectPreviousElement()
{
    CBTrainElement* element = StepBackward();
    if (element)
        emit signalTrainScrolled();
    return element;
}

CBTrainElement* CSHTrainController::SelectElementType(int type)
{
    if (!m_pTrain)
        return nullptr;
    CBTrainElement* current = m_pTrain->GetElementAt(m_nCurrentElement);
    m_nSelectionType = type;

    // SELECTION_ANY keeps the current element.
    if (type == SELECTION_ANY) {
        if (current)
            MakeCurrent(m_nCurrentElement, current);
        return current;
    }
    // A current element already of the kind stays current.
    if ((type == SELECTION_MACHINES && IsMachine(current))
        || (type == SELECTION_COUPLINGS && IsCoupling(current))) {
        MakeCurrent(m_nCurrentElement, current);
        return current;
    }

    QObject* remembered = nullptr;
    if (type == SELECTION_MACHINES)
        remembered = m_pSelectedMachine.data();
    else if (type == SELECTION_COUPLINGS)
        remembered = m_pSelectedCoupling.data();
    // The remembered element wins when it is a direct neighbour; SetCurrentElementIndex remembers
    // it again.
    if (remembered) {
        for (const int index : { m_nCurrentElement - 1, m_nCurrentElement + 1 }) {
            CBTrainElement* neighbour = m_pTrain->GetElementAt(index);
            if (neighbour && neighbour == remembered) {
                SetCurrentElementIndex(index);
                emit signalTrainScrolled();
                return neighbour;
            }
        }
    }

    // Otherwise the nearest match backwards, then forwards: at a coupling at 3 with machines at 2
    // and 4 and none remembered, machine 2.
    if (CBTrainElement* element = StepBackward()) {
        emit signalTrainScrolled();
        return element;
    }
    return SelectNextElement();
}

void CSHTrainController::SelectNextElementCyclic(int type)
{
    if (!m_pTrain)
        return;
    // The type holds only for this step and is restored afterwards, even though SelectElementType
    // overwrites it.
    const int kept = m_nSelectionType;
    m_nSelectionType = type;
    if (!SelectNextElement()) {
        // Wraps to element 0; when that element already matches, it becomes current without a
        // signal.
        m_nCurrentElement = 0;
        SelectElementType(type);
    }
    m_nSelectionType = kept;
}

CBTrainElement* CSHTrainController::SelectPreviousElementCyclic(int type)
{
    if (!m_pTrain)
        return nullptr;
    const int kept = m_nSelectionType;
    m_nSelectionType = type;
    CBTrainElement* element = SelectPreviousElement();
    if (!element) {
        // Wraps to the last element, with the same rules as the forward wrap.
        m_nCurrentElement = int(m_pTrain->GetNumberOfElements()) - 1;
        element = SelectElementType(type);
    }
    m_nSelectionType = kept;
    return element;
}

void CSHTrainController::SelectNextElementCyclic()
{
    SelectNextElementCyclic(m_nSelectionType);
}

CBTrainElement* CSHTrainController::SelectPreviousElementCyclic()
{
    return SelectPreviousElementCyclic(m_nSelectionType);
}

void CSHTrainController::GoToNextElement()
{
    SelectNextElementCyclic();
}

bool CSHTrainController::IsSelectionTypeAvailable(int type) const
{
    if (!m_pTrain)
        return false;
    const long count = m_pTrain->GetNumberOfElements();
    // Machines need at least 2 elements and couplings at least 4; any other type is available
    // whenever a train exists.
    if (type == SELECTION_MACHINES)
        return count >= 2;
    if (type == SELECTION_COUPLINGS)
        return count >= 4;
    return true;
}

bool CSHTrainController::IsSelectionTypeAvailable() const
{
    return IsSelectionTypeAvailable(m_nSelectionType);
}

// Rotated view

void CSHTrainController::SetViewRotated(bool rotated)
{
    // An unchanged setting keeps the rotated copy; a change deletes it, so GetTrain rebuilds it
    // for the new state.
    if (rotated == IsViewRotated())
        return;
    CBViewControllerBase::SetViewRotated(rotated);
    DeleteRotatedTrain();
}

void CSHTrainController::DeleteRotatedTrain()
{
    delete m_pViewTrain;
    m_pViewTrain = nullptr;
}

void CSHTrainController::UpdateRotatedTrain()
{
    // Refreshes only a copy that already exists; none is created here.
    if (IsViewRotated() && m_pTrain && m_pViewTrain)
        ReinitializeMeasurements(m_pTrain, m_pViewTrain);
}

void CSHTrainController::ReinitializeMeasurements(CBTrain* train, CBTrain* viewTrain)
{
    if (!train || !viewTrain)
        return;
    // Cleared first, so the copy holds only what the base call adds.
    viewTrain->RemoveAllMeasurements();
    CBViewControllerBase::ReinitializeMeasurements(train, viewTrain);
}

namespace {

// The machine of `to` at the index mirrored from machine's place in `from`.
CBMachine* MirroredMachine(CBMachine* machine, CBTrain* from, CBTrain* to)
{
    // A machine that cannot be mapped is returned unchanged.
    if (!machine || !from || !to || from == to || machine->GetTrain() != from)
        return machine;
    const long position = from->GetPosition(machine);
    if (position < 0)
        return machine;
    // The index is mirrored in the whole train: with 5 elements, a machine at 0 maps to the
    // element at 4.
    auto* mirrored = qobject_cast<CBMachine*>(ElementOfKind(
        to, int(from->GetNumberOfElements() - 1 - position), CBTrainElement::ELEMENT_TYPE_MACHINE));
    return mirrored ? mirrored : machine;
}

} // namespace

CBMachine* CSHTrainController::GetViewMachine(CBMachine* machine)
{
    // Without rotation both views give the same train, so the machine comes back unchanged.
    return MirroredMachine(machine, GetTrain(VIEW_DOCUMENT), GetTrain(VIEW_DRAWN));
}

CBMachine* CSHTrainController::GetTrainMachine(CBMachine* machine)
{
    // The reverse of GetViewMachine: from the drawn train back to the document train.
    return MirroredMachine(machine, GetTrain(VIEW_DRAWN), GetTrain(VIEW_DOCUMENT));
}
