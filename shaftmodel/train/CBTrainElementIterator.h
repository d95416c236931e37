#pragma once

#include <QObject>

class CBTrain;
class CBTrainElement;

// The stepping shared by the machine and coupling iterators: it walks every
// second element of a train from a first position (0 for machines, 1 for
// couplings). Stepping past either end gives null until the iterator is
// moved back; once the train is destroyed every step gives null.
class CBTrainElementIterator : public QObject {
    Q_OBJECT
public slots:
    void slotTrainDestroyed(QObject* a_pObject);

protected:
    CBTrainElementIterator(const CBTrain& train, long firstPosition);
    CBTrainElementIterator(const CBTrainElementIterator& other);
    ~CBTrainElementIterator() override;
    void Assign(const CBTrainElementIterator& other);

    bool HasTrain() const { return m_pTrain != nullptr; }
    long GetNumberOfElements() const;
    CBTrainElement* CurrentElement() const;
    CBTrainElement* StepToFirst();
    CBTrainElement* StepToLast();
    // Moves by whole steps of two positions; nothing moves from no position.
    CBTrainElement* Step(long steps);
    CBTrainElement* StepTo(long number, long count);
    bool IsAtFirst() const;
    bool IsAtLast() const;
    long CurrentNumber() const;

private:
    void ConnectTrain();

    const CBTrain* m_pTrain;
    long m_lIndex;
    long m_lFirst;
};
