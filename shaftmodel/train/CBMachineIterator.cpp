/*
 * Narrows the train element iterator to machines: every move goes through the base stepping and
 * passes the element through qobject_cast, so an element that is not a machine comes back as null.
 */
#include "shaftmodel/train/CBMachineIterator.h"

#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"

CBMachineIterator::CBMachineIterator(const CBTrain& train)
    : CBTrainElementIterator(train, 0)
{
}

CBMachineIterator::CBMachineIterator(const CBMachineIterator& other)
    : CBTrainElementIterator(other)
{
}

CBMachineIterator::~CBMachineIterator() = default;

CBMachineIterator& CBMachineIterator::operator=(const CBMachineIterator& other)
{
    Assign(other);
    return *this;
}

long CBMachineIterator::GetCount() const
{
    if (!HasTrain())
        return -1;
    const long count = GetNumberOfElements();
    // Machines and couplings alternate, so 5 elements hold 3 machines; -1 means there is no train.
    return count < 1 ? 0 : count / 2 + 1;
}

bool CBMachineIterator::IsEmpty() const
{
    return GetCount() == 0;
}

CBMachine* CBMachineIterator::GetCurrent() const
{
    return qobject_cast<CBMachine*>(CurrentElement());
}

CBMachine* CBMachineIterator::ToFirst()
{
    return qobject_cast<CBMachine*>(StepToFirst());
}

CBMachine* CBMachineIterator::ToLast()
{
    return qobject_cast<CBMachine*>(StepToLast());
}

CBMachine* CBMachineIterator::operator++()
{
    return qobject_cast<CBMachine*>(Step(1));
}

CBMachine* CBMachineIterator::operator--()
{
    return qobject_cast<CBMachine*>(Step(-1));
}

CBMachine* CBMachineIterator::operator+=(long steps)
{
    // A step count of zero or less does not move and returns the current machine.
    return qobject_cast<CBMachine*>(steps > 0 ? Step(steps) : CurrentElement());
}

CBMachine* CBMachineIterator::operator-=(long steps)
{
    return qobject_cast<CBMachine*>(steps > 0 ? Step(-steps) : CurrentElement());
}

CBMachine* CBMachineIterator::To(long number)
{
    // GetCount is passed along as the bound on the target number.
    return qobject_cast<CBMachine*>(StepTo(number, GetCount()));
}
