/*
 * Walks a train by position index, keeping a const train pointer, the current index and the first
 * position; an index of -1 means no position. Numbers map to indices as index = 2 * number +
 * first, so each iterator sees only one kind of element. The train's destroyed signal resets the
 * pointer and the index, after which every lookup gives null.
 */
#include "shaftmodel/train/CBTrainElementIterator.h"

#include "shaftmodel/train/CBTrain.h"

#include <QtDebug>

CBTrainElementIterator::CBTrainElementIterator(const CBTrain& train, long firstPosition)
    : QObject()
    , m_pTrain(&train)
    , m_lIndex(-1)
    , m_lFirst(firstPosition)
{
    ConnectTrain();
}

CBTrainElementIterator::CBTrainElementIterator(const CBTrainElementIterator& other)
    : QObject()
    , m_pTrain(other.m_pTrain)
    , m_lIndex(other.m_lIndex)
    , m_lFirst(other.m_lFirst)
{
    ConnectTrain();
}

CBTrainElementIterator::~CBTrainElementIterator() = default;

void CBTrainElementIterator::Assign(const CBTrainElementIterator& other)
{
    // Only the index and the train are taken; m_lFirst keeps this iterator's own value.
    m_lIndex = other.m_lIndex;
    if (m_pTrain != other.m_pTrain) {
        if (m_pTrain)
            disconnect(m_pTrain, nullptr, this, nullptr);
        m_pTrain = other.m_pTrain;
        ConnectTrain();
    }
}

void CBTrainElementIterator::ConnectTrain()
{
    if (!m_pTrain)
        return;
    if (!connect(m_pTrain, &QObject::destroyed, this, &CBTrainElementIterator::slotTrainDestroyed))
        qWarning("%s: Can't connect m_pTrain->destroyed(QObject*) with this->slotTrainDestroyed(QObject*).",
            metaObject()->className());
}

void CBTrainElementIterator::slotTrainDestroyed(QObject* a_pObject)
{
    if (a_pObject && a_pObject == static_cast<const QObject*>(m_pTrain)) {
        m_pTrain = nullptr;
        m_lIndex = -1;
    }
}

long CBTrainElementIterator::GetNumberOfElements() const
{
    return m_pTrain ? m_pTrain->GetNumberOfElements() : 0;
}

CBTrainElement* CBTrainElementIterator::CurrentElement() const
{
    // A negative index, or one before first, gives null; the upper end is left to GetElementAt.
    if (!m_pTrain || m_lIndex < m_lFirst)
        return nullptr;
    return m_pTrain->GetElementAt(m_lIndex);
}

CBTrainElement* CBTrainElementIterator::StepToFirst()
{
    m_lIndex = m_pTrain ? m_lFirst : -1;
    return CurrentElement();
}

CBTrainElement* CBTrainElementIterator::StepToLast()
{
    // With count 5 (M C M C M), machines (first 0) land on 4 and couplings (first 1) on 3.
    m_lIndex = m_pTrain ? GetNumberOfElements() - 1 - m_lFirst : -1;
    return CurrentElement();
}

CBTrainElement* CBTrainElementIterator::Step(long steps)
{
    if (m_lIndex >= m_lFirst)
        m_lIndex += 2 * steps;
    return CurrentElement();
}

CBTrainElement* CBTrainElementIterator::StepTo(long number, long count)
{
    // The number is checked against the caller's count, not the train's, and a number equal to
    // count is let through.
    if (number < 0 || number > count) {
        m_lIndex = -1;
        return nullptr;
    }
    m_lIndex = 2 * number + m_lFirst;
    return CurrentElement();
}

bool CBTrainElementIterator::IsAtFirst() const
{
    return m_lIndex == m_lFirst && CurrentElement();
}

bool CBTrainElementIterator::IsAtLast() const
{
    return m_pTrain && m_lIndex == GetNumberOfElements() - 1 - m_lFirst && CurrentElement();
}

long CBTrainElementIterator::CurrentNumber() const
{
    // Coupling index 3 gives (3 - 1) / 2 = 1.
    return CurrentElement() ? (m_lIndex - m_lFirst) / 2 : -1;
}
