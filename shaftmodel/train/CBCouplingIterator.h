#pragma once

#include <QObject>

class CBCoupling;
class CBTrain;

// Walks the couplings (odd positions) of a train: ToFirst, then ++ until
// null. Stepping past either end gives null until the iterator is moved
// back; once the train is destroyed every step gives null.
class CBCouplingIterator : public QObject {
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
    bool AtFirst() const;
    bool AtLast() const;
    // The number of the current coupling, -1 without one.
    long At() const;
    CBCoupling* To(long number);

public slots:
    void slotTrainDestroyed(QObject* a_pObject);

private:
    void ConnectTrain();
    long GetNumberOfElements() const;

    const CBTrain* m_pTrain;
    long m_lIndex;
};
