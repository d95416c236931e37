#pragma once

#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"

// The walk with which the train-level report sections rebuild their
// children: every element in train order goes to the maker of its kind. A
// missing train, a null element or an element of another kind ends the walk
// with false; what was made before stays.
template <class MachineMaker, class CouplingMaker>
bool SHReportWalkTrain(CBTrain* train, MachineMaker forMachine, CouplingMaker forCoupling)
{
    if (!train)
        return false;
    for (long i = 0; i < train->GetNumberOfElements(); ++i) {
        CBTrainElement* element = train->GetElementAt(i);
        if (!element)
            return false;
        switch (element->GetElementType()) {
        case CBTrainElement::ELEMENT_TYPE_MACHINE:
            forMachine(static_cast<CBMachine*>(element));
            break;
        case CBTrainElement::ELEMENT_TYPE_COUPLING:
            forCoupling(static_cast<CBCoupling*>(element));
            break;
        default:
            return false;
        }
    }
    return true;
}
