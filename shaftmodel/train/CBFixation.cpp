#include "shaftmodel/train/CBFixation.h"

#include "shaftmodel/train/CBMachine.h"

CBFixation::CBFixation(QObject* parent, const char* name)
    : CBObject(parent, name)
{
}

CBFixation::CBFixation(const CBFixation* source, QObject* parent, const char* name)
    : CBObject(parent, name)
{
    if (!source)
        return;
    m_bFixed = source->m_bFixed;
    SetMachine(source->m_pMachine);
}

CBFixation::~CBFixation()
{
    if (m_pMachine)
        disconnect(m_pMachine, &QObject::destroyed, this, &CBFixation::slotMachineDestroyed);
}

CBFixation& CBFixation::operator=(const CBFixation& other)
{
    if (this == &other)
        return *this;
    m_bFixed = other.m_bFixed;
    SetMachine(other.m_pMachine);
    emit signalModified();
    return *this;
}

void CBFixation::SetFixed(bool fixed)
{
    if (fixed == m_bFixed)
        return;
    m_bFixed = fixed;
    emit signalModified();
    if (m_bFixed)
        emit signalFixationFixed();
}

void CBFixation::SetMachine(CBMachine* machine)
{
    if (!machine || machine == m_pMachine)
        return;
    if (m_pMachine)
        disconnect(m_pMachine, &QObject::destroyed, this, &CBFixation::slotMachineDestroyed);
    m_pMachine = machine;
    connect(m_pMachine, &QObject::destroyed, this, &CBFixation::slotMachineDestroyed);
}

void CBFixation::slotMachineDestroyed()
{
    if (!m_pMachine)
        return;
    disconnect(m_pMachine, &QObject::destroyed, this, &CBFixation::slotMachineDestroyed);
    m_pMachine = nullptr;
}
