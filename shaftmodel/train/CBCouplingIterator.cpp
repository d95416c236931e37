#include "shaftmodel/train/CBCouplingIterator.h"

#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"

#include <QtDebug>

CBCouplingIterator::CBCouplingIterator(const CBTrain& train)
    : QObject()
    , m_pTrain(&train)
    , m_lIndex(-1)
{
    ConnectTrain();
}

CBCouplingIterator::CBCouplingIterator(const CBCouplingIterator& other)
    : QObject()
    , m_pTrain(other.m_pTrain)
    , m_lIndex(other.m_lIndex)
{
    ConnectTrain();
}

CBCouplingIterator::~CBCouplingIterator() = default;

CBCouplingIterator& CBCouplingIterator::operator=(const CBCouplingIterator& other)
{
    m_lIndex = other.m_lIndex;
    if (m_pTrain != other.m_pTrain) {
        if (m_pTrain)
            disconnect(m_pTrain, nullptr, this, nullptr);
        m_pTrain = other.m_pTrain;
        ConnectTrain();
    }
    return *this;
}

void CBCouplingIterator::ConnectTrain()
{
    if (!m_pTrain)
        return;
    if (!connect(m_pTrain, &QObject::destroyed, this, &CBCouplingIterator::slotTrainDestroyed))
        qWarning("CBCouplingIterator::CBCouplingIterator: Can't connect m_pTrain->destroyed(QObject*) with "
                 "this->slotTrainDestroyed(QObject*).");
}

void CBCouplingIterator::slotTrainDestroyed(QObject* a_pObject)
{
    if (a_pObject && a_pObject == static_cast<const QObject*>(m_pTrain)) {
        m_pTrain = nullptr;
        m_lIndex = -1;
    }
}

long CBCouplingIterator::GetNumberOfElements() const
{
    return m_pTrain ? m_pTrain->GetNumberOfElements() : 0;
}

long CBCouplingIterator::GetCount() const
{
    if (!m_pTrain)
        return -1;
    // -1 for an empty train, like the arithmetic shift it is.
    const long count = GetNumberOfElements() - 1;
    return count < 0 ? -1 : count / 2;
}

bool CBCouplingIterator::IsEmpty() const
{
    return GetCount() < 1;
}

CBCoupling* CBCouplingIterator::GetCurrent() const
{
    if (!m_pTrain || m_lIndex < 1)
        return nullptr;
    return qobject_cast<CBCoupling*>(m_pTrain->GetElementAt(m_lIndex));
}

CBCoupling* CBCouplingIterator::ToFirst()
{
    if (!m_pTrain) {
        m_lIndex = -1;
        return nullptr;
    }
    m_lIndex = 1;
    return GetCurrent();
}

CBCoupling* CBCouplingIterator::ToLast()
{
    if (!m_pTrain)
        return nullptr;
    m_lIndex = GetNumberOfElements() - 2;
    return GetCurrent();
}

CBCoupling* CBCouplingIterator::operator++()
{
    if (m_lIndex < 1)
        return nullptr;
    m_lIndex += 2;
    return GetCurrent();
}

CBCoupling* CBCouplingIterator::operator--()
{
    if (m_lIndex < 1)
        return nullptr;
    m_lIndex -= 2;
    return GetCurrent();
}

CBCoupling* CBCouplingIterator::operator+=(long steps)
{
    if (m_lIndex >= 1 && steps > 0)
        m_lIndex += 2 * steps;
    return GetCurrent();
}

CBCoupling* CBCouplingIterator::operator-=(long steps)
{
    if (m_lIndex >= 1 && steps > 0)
        m_lIndex -= 2 * steps;
    return GetCurrent();
}

bool CBCouplingIterator::AtFirst() const
{
    return m_lIndex == 1 && GetCurrent();
}

bool CBCouplingIterator::AtLast() const
{
    return m_pTrain && m_lIndex == GetNumberOfElements() - 2 && GetCurrent();
}

long CBCouplingIterator::At() const
{
    return GetCurrent() ? (m_lIndex - 1) / 2 : -1;
}

CBCoupling* CBCouplingIterator::To(long number)
{
    if (number < 0 || number > GetCount()) {
        m_lIndex = -1;
        return nullptr;
    }
    m_lIndex = 2 * number + 1;
    return GetCurrent();
}
