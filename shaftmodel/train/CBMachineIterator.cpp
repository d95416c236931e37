#include "shaftmodel/train/CBMachineIterator.h"

#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"

#include <QtDebug>

CBMachineIterator::CBMachineIterator(const CBTrain& train)
    : QObject()
    , m_pTrain(&train)
    , m_lIndex(-1)
{
    ConnectTrain();
}

CBMachineIterator::CBMachineIterator(const CBMachineIterator& other)
    : QObject()
    , m_pTrain(other.m_pTrain)
    , m_lIndex(other.m_lIndex)
{
    ConnectTrain();
}

CBMachineIterator::~CBMachineIterator() = default;

CBMachineIterator& CBMachineIterator::operator=(const CBMachineIterator& other)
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

void CBMachineIterator::ConnectTrain()
{
    if (!m_pTrain)
        return;
    if (!connect(m_pTrain, &QObject::destroyed, this, &CBMachineIterator::slotTrainDestroyed))
        qWarning("CBMachineIterator::CBMachineIterator: Can't connect m_pTrain->destroyed(QObject*) with "
                 "this->slotTrainDestroyed(QObject*).");
}

void CBMachineIterator::slotTrainDestroyed(QObject* a_pObject)
{
    if (a_pObject && a_pObject == static_cast<const QObject*>(m_pTrain)) {
        m_pTrain = nullptr;
        m_lIndex = -1;
    }
}

long CBMachineIterator::GetNumberOfElements() const
{
    return m_pTrain ? m_pTrain->GetNumberOfElements() : 0;
}

long CBMachineIterator::GetCount() const
{
    if (!m_pTrain)
        return -1;
    const long count = GetNumberOfElements();
    return count < 1 ? 0 : count / 2 + 1;
}

bool CBMachineIterator::IsEmpty() const
{
    return GetCount() == 0;
}

CBMachine* CBMachineIterator::GetCurrent() const
{
    if (!m_pTrain || m_lIndex < 0)
        return nullptr;
    return qobject_cast<CBMachine*>(m_pTrain->GetElementAt(m_lIndex));
}

CBMachine* CBMachineIterator::ToFirst()
{
    if (!m_pTrain) {
        m_lIndex = -1;
        return nullptr;
    }
    m_lIndex = 0;
    return GetCurrent();
}

CBMachine* CBMachineIterator::ToLast()
{
    if (!m_pTrain) {
        m_lIndex = -1;
        return nullptr;
    }
    m_lIndex = GetNumberOfElements() - 1;
    return GetCurrent();
}

CBMachine* CBMachineIterator::operator++()
{
    if (m_lIndex < 0)
        return nullptr;
    m_lIndex += 2;
    return GetCurrent();
}

CBMachine* CBMachineIterator::operator--()
{
    if (m_lIndex < 0)
        return nullptr;
    m_lIndex -= 2;
    return GetCurrent();
}

CBMachine* CBMachineIterator::operator+=(long steps)
{
    if (m_lIndex >= 0 && steps > 0)
        m_lIndex += 2 * steps;
    return GetCurrent();
}

CBMachine* CBMachineIterator::operator-=(long steps)
{
    if (m_lIndex >= 0 && steps > 0)
        m_lIndex -= 2 * steps;
    return GetCurrent();
}

bool CBMachineIterator::AtFirst() const
{
    return m_lIndex == 0 && GetCurrent();
}

bool CBMachineIterator::AtLast() const
{
    return m_pTrain && m_lIndex == GetNumberOfElements() - 1 && GetCurrent();
}

long CBMachineIterator::At() const
{
    return GetCurrent() ? m_lIndex / 2 : -1;
}

CBMachine* CBMachineIterator::To(long number)
{
    if (number < 0 || number > GetCount()) {
        m_lIndex = -1;
        return nullptr;
    }
    m_lIndex = 2 * number;
    return GetCurrent();
}
