#pragma once

#include <QObject>

class CBMachine;
class CBTrain;

// Walks the machines (even positions) of a train: ToFirst, then ++ until
// null. Stepping past either end gives null until the iterator is moved
// back; once the train is destroyed every step gives null.
class CBMachineIterator : public QObject {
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
    bool AtFirst() const;
    bool AtLast() const;
    // The number of the current machine, -1 without one.
    long At() const;
    CBMachine* To(long number);

public slots:
    void slotTrainDestroyed(QObject* a_pObject);

private:
    void ConnectTrain();
    long GetNumberOfElements() const;

    const CBTrain* m_pTrain;
    long m_lIndex;
};
