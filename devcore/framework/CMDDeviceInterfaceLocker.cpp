/*
 * Obtains a non-null device's lock on construction and releases it once on destruction, so each
 * locker balances one nesting level.
 */
#include "devcore/framework/CMDDeviceInterfaceLocker.h"

#include "devcore/framework/CMDDeviceInterface.h"

CMDDeviceInterfaceLocker::CMDDeviceInterfaceLocker(CMDDeviceInterface* device)
    : m_pDevice(device)
{
    if (m_pDevice)
        m_pDevice->Obtain();
}

CMDDeviceInterfaceLocker::~CMDDeviceInterfaceLocker()
{
    if (m_pDevice) {
        m_pDevice->Release();
        m_pDevice = nullptr;
    }
}
