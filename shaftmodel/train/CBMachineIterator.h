#pragma once

#include "shaftmodel/train/CBTrainElementIterator.h"

class CBMachine;
class CBTrain;

// Walks the machines (even positions) of a train: ToFirst, then ++ until
// null. Stepping past either end gives null until the iterator is moved
// back; once the train is destroyed every step gives null.
class CBMachineIterator : public CBTrainElementIterator {
    Q_OBJECT
public:
    explicit CBMachineIterator(const CBTrain& train);
    CBMachineIterator(const CBMachineIterator& other);
    ~CBMachineIterator() override;
    CBMachineIterator& operator=(const CBMachineIterator& other);

    long GetCount() const;
    bool IsEmpty() const;
    CBMachine* GetCurrent() const;
    operator CBMachine*() const { return GetCurrent(); }

    CBMachine* ToFirst();
    CBMachine* ToLast();
    CBMachine* operator++();
    CBMachine* operator--();
    CBMachine* operator+=(long steps);
    CBMachine* operator-=(long steps);
    bool AtFirst() const { return IsAtFirst(); }
    bool AtLast() const { return IsAtLast(); }
    // The number of the current machine, -1 without one.
    long At() const { return CurrentNumber(); }
    CBMachine* To(long number);
};
