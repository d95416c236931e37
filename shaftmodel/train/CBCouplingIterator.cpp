/*
 * Narrows the generic train element iterator to couplings: the constructor passes 1 to the base,
 * and every move asks the base to step and casts the element it lands on to CBCoupling, so any
 * element of another type comes back as null. GetCount derives the number of couplings from the
 * train's element count. +=, -= and To are built from the same base steps. The train is read only
 * through the base class, which the header notes reacts to the train being destroyed.
 */
#include "shaftmodel/train/CBCouplingIterator.h"

#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"

CBCouplingIterator::CBCouplingIterator(const CBTrain& train)
    : CBTrainElementIterator(train, 1)
{
}

CBCouplingIterator::CBCouplingIterator(const CBCouplingIterator& other)
    : CBTrainElementIterator(other)
{
}

CBCouplingIterator::~CBCouplingIterator() = default;

CBCouplingIterator& CBCouplingIterator::operator=(const CBCouplingIterator& other)
{
    Assign(other);
    return *this;
}

long CBCouplingIterator::GetCount() const
{
    // Without a train the count is -1, the same value an empty train gives.
    if (!HasTrain())
        return -1;
    // -1 for an empty train, like the arithmetic shift it is.
    const long count = GetNumberOfElements() - 1;
    // N elements hold (N-1)/2 couplings: 5 elements give 2, 1 element gives 0, 0 elements give -1.
    return count < 0 ? -1 : count / 2;
}

bool CBCouplingIterator::IsEmpty() const
{
    // Both -1 (no train or empty train) and 0 count as empty.
    return GetCount() < 1;
}

CBCoupling* CBCouplingIterator::GetCurrent() const
{
    return qobject_cast<CBCoupling*>(CurrentElement());
}

CBCoupling* CBCouplingIterator::ToFirst()
{
    return qobject_cast<CBCoupling*>(StepToFirst());
}

CBCoupling* CBCouplingIterator::ToLast()
{
    return qobject_cast<CBCoupling*>(StepToLast());
}

CBCoupling* CBCouplingIterator::operator++()
{
    return qobject_cast<CBCoupling*>(Step(1));
}

CBCoupling* CBCouplingIterator::operator--()
{
    return qobject_cast<CBCoupling*>(Step(-1));
}

CBCoupling* CBCouplingIterator::operator+=(long steps)
{
    // A zero or negative step count does not move the iterator; it just returns the current
    // coupling.
    return qobject_cast<CBCoupling*>(steps > 0 ? Step(steps) : CurrentElement());
}

CBCoupling* CBCouplingIterator::operator-=(long steps)
{
    // As with +=, a count of zero or less leaves the position unchanged rather than stepping the
    // other way.
    return qobject_cast<CBCoupling*>(steps > 0 ? Step(-steps) : CurrentElement());
}

CBCoupling* CBCouplingIterator::To(long number)
{
    // The coupling count is passed as the bound, so the base can reject numbers outside the train.
    return qobject_cast<CBCoupling*>(StepTo(number, GetCount()));
}
