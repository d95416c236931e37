#pragma once

#include "common/CJXPort.h"

#include <atomic>

class CJXBTResetManager;
class CJXHardwareUnit;

// The connection of one port, owned by the port's worker: it opens and
// closes the link and switches the port's supply. When it makes the port
// inactive it tells the registry that the port's sensors lost power.
class CMDActiveConnectionManager {
public:
    CMDActiveConnectionManager(CJXPort::EPort port, CJXBTResetManager& resetManager);
    // Does not close the link: the worker inactivates the port before it ends.
    virtual ~CMDActiveConnectionManager();

    CJXPort::EPort GetCommunicationPort() const;
    bool IsPortOpen() const;
    // Closes the link, switches the supply off and tells the registry; what
    // closing gave (whether a link was open), false while inactivation is
    // blocked.
    bool InactivatePort();
    // False without a hardware unit; radio ports are always powered.
    bool SetPortPower(bool on);
    bool IsPortPowered();

    // While set, an idle worker leaves its port open and powered.
    static void SetInactivateBlock(bool block);
    static bool IsInactiavetPortBlocked();

    // The unit of the hardware object (created on first use); null when the
    // object has none.
    CJXHardwareUnit* GetHardwareUnit();

private:
    CMDActiveConnectionManager(const CMDActiveConnectionManager&) = delete;
    CMDActiveConnectionManager& operator=(const CMDActiveConnectionManager&) = delete;

    const CJXPort::EPort m_ePort;
    int m_iDescriptor;
    CJXBTResetManager& m_ResetManager;

    // Set on the GUI thread, read by the worker.
    static std::atomic<bool> s_bInactivateBlock;
};
