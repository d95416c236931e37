#include "devcore/framework/CMDActiveConnectionManager.h"

#include "common/CJXSingleton.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/hardware/CJXHardwareUnit.h"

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

bool CMDActiveConnectionManager::SetPortPower(bool on)
{
    CJXHardwareUnit* unit = GetHardwareUnit();
    if (!unit)
        return false;
    // Radio ports are powered with the Bluetooth module.
    if (CJXPort::IsRadioPort(m_ePort))
        return true;
    if (on && IsPortPowered())
        return true;
    unit->SetPortPower(m_ePort, on);
    return true;
}

bool CMDActiveConnectionManager::IsPortPowered()
{
    CJXHardwareUnit* unit = GetHardwareUnit();
    bool on = false;
    return unit && unit->GetPortPower(on, m_ePort) && on;
}

void CMDActiveConnectionManager::SetInactivateBlock(bool block)
{
    s_bInactivateBlock = block;
}

bool CMDActiveConnectionManager::IsInactiavetPortBlocked()
{
    return s_bInactivateBlock;
}

CJXHardwareUnit* CMDActiveConnectionManager::GetHardwareUnit()
{
    if (!CJXSingleton<CJXHardware>::GetInstance())
        return nullptr;
    return CJXHardware::GetHardwareUnit();
}
