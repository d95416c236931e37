#pragma once

class CMDDeviceInterface;

// Holds a device's lock from construction to destruction; nothing for null.
class CMDDeviceInterfaceLocker {
public:
    explicit CMDDeviceInterfaceLocker(CMDDeviceInterface* device);
    virtual ~CMDDeviceInterfaceLocker();

private:
    CMDDeviceInterfaceLocker(const CMDDeviceInterfaceLocker&) = delete;
    CMDDeviceInterfaceLocker& operator=(const CMDDeviceInterfaceLocker&) = delete;

    CMDDeviceInterface* m_pDevice;
};
