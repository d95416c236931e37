#pragma once

#include "shaftmodel/train/CBTrainElementIterator.h"

class CBCoupling;
class CBTrain;

// Walks the couplings (odd positions) of a train: ToFirst, then ++ until
// null. Stepping past either end gives null until the iterator is moved
// back; once the train is destroyed every step gives null.
class CBCouplingIterator : public CBTrainElementIterator {
    Q_OBJECT
public:
    explicit CBCouplingIterator(const CBTrain& train);
    CBCouplingIterator(const CBCouplingIterator& other);
    ~CBCouplingIterator() override;
    CBCouplingIterator& operator=(const CBCouplingIterator& other);

    long GetCount() const;
    bool IsEmpty() const;
    CBCoupling* GetCurrent() const;
    operator CBCoupling*() const { return GetCurrent(); }

    CBCoupling* ToFirst();
    CBCoupling* ToLast();
    CBCoupling* operator++();
    CBCoupling* operator--();
    CBCoupling* operator+=(long steps);
    CBCoupling* operator-=(long steps);
    bool AtFirst() const { return IsAtFirst(); }
    bool AtLast() const { return IsAtLast(); }
    // The number of the current coupling, -1 without one.
    long At() const { return CurrentNumber(); }
    CBCoupling* To(long number);
};
