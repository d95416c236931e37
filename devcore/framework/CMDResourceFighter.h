#pragma once

#include "common/CJXPort.h"

#include <QMutex>
#include <QWaitCondition>

// The process-wide lock of port resources. It always grants, so a port
// resource is shared freely; nothing in the system obtains it.
class CMDResourceFighter {
public:
    CMDResourceFighter();
    virtual ~CMDResourceFighter();

    // The instance, created on first use under s_LockPrivate.
    static CMDResourceFighter* GetInstance();
    // Deletes the instance under s_LockPrivate and clears the pointer.
    static void DeleteInstance();

    // Waits until the resource is granted to the id.
    void ObtainResource(CJXPort::EPort port, int id);
    // Gives it back and wakes every waiter.
    void ReleaseResource(CJXPort::EPort port, int id);
    bool TryToLockResource(CJXPort::EPort port, int id);
    void UnlockResource(CJXPort::EPort port, int id);

    static CMDResourceFighter* s_pInstancePrivate;
    static QMutex s_LockPrivate;

private:
    QMutex m_Mutex;
    QWaitCondition m_Released;
};
