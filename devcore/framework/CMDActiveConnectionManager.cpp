#include "devcore/framework/CMDActiveConnectionManager.h"

#include "devcore/framework/CMDDeviceManager.h"

CMDActiveConnectionManager::CMDActiveConnectionManager(CJXPort::EPort port, CJXBTResetManager& resetManager)
    : m_ePort(port)
    , m_iDescriptor(-1)
    , m_ResetManager(resetManager)
{
}

CMDActiveConnectionManager::~CMDActiveConnectionManager() = default;

std::atomic<bool> CMDActiveConnectionManager::s_bInactivateBlock { false };

CJXPort::EPort CMDActiveConnectionManager::GetCommunicationPort() const
{
    return m_ePort;
}

bool CMDActiveConnectionManager::IsPortOpen() const
{
    return m_iDescriptor >= 0;
}

bool CMDActiveConnectionManager::InactivatePort()
{
    if (s_bInactivateBlock)
        return false;
    // No link is ever opened here yet, so there is nothing to close.
    const bool wasOpen = false;
    SetPortPower(false);
    if (CMDDeviceManager* registry = CMDDeviceManager::GetInstance())
        registry->SetPowerOff(m_ePort);
    return wasOpen;
}

// The supply is switched through the hardware object's unit, which this
// build does not have yet: without a unit both answer false.
bool CMDActiveConnectionManager::SetPortPower(bool)
{
    return false;
}

bool CMDActiveConnectionManager::IsPortPowered()
{
    return false;
}

void CMDActiveConnectionManager::SetInactivateBlock(bool block)
{
    s_bInactivateBlock = block;
}

bool CMDActiveConnectionManager::IsInactiavetPortBlocked()
{
    return s_bInactivateBlock;
}
