#pragma once

// Small lookups shared by the train controller's sources.

#include "apps/shaft/train/CSHTrainController.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"

namespace shtrain {

// The controller when it exists; never creates it.
inline CSHTrainController* Existing()
{
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                             : nullptr;
}

inline bool IsMachine(const CBTrainElement* element)
{
    return element && element->GetElementType() == CBTrainElement::ELEMENT_TYPE_MACHINE;
}

inline bool IsCoupling(const CBTrainElement* element)
{
    return element && element->GetElementType() == CBTrainElement::ELEMENT_TYPE_COUPLING;
}

// The element at index when it has the wanted kind; null otherwise, also
// outside the train.
inline CBTrainElement* ElementOfKind(const CBTrain* train, int index, CBTrainElement::EElementType kind)
{
    if (!train)
        return nullptr;
    CBTrainElement* element = train->GetElementAt(index);
    return element && element->GetElementType() == kind ? element : nullptr;
}

inline CBMachine* MachineAt(const CBTrain* train, int index)
{
    return qobject_cast<CBMachine*>(ElementOfKind(train, index, CBTrainElement::ELEMENT_TYPE_MACHINE));
}

inline CBCoupling* CouplingAt(const CBTrain* train, int index)
{
    return qobject_cast<CBCoupling*>(ElementOfKind(train, index, CBTrainElement::ELEMENT_TYPE_COUPLING));
}

// Whether the machine's fixation at index exists and has the type.
inline bool FixationIs(const CBMachine* machine, long index, CBFixation::EFixationType type)
{
    const CBFixation* fixation = machine ? machine->GetFixationAt(index) : nullptr;
    return fixation && fixation->GetFixationType() == type;
}

} // namespace shtrain
