#pragma once

#include "common/CJXBTResetManager.h"
#include "common/CJXPort.h"
#include "compat/Q3PtrList.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDTask.h"
#include "devproto/CMDCommon.h"

#include <QMutex>

class CMDCpuTaskThread;

// The task dispatcher: checks each task, gives it an id and hands it to the
// worker of its port, creating the worker on the first task for that port.
// Results never come back here; the executing controller posts them.
class CMDTaskThread {
public:
    CMDTaskThread();
    // Stops every worker (aborting the running tasks of its port) and waits
    // until each thread has ended. Never on a worker thread.
    virtual ~CMDTaskThread();

    // The task id, or -2 (kind 0), -6 (no port), -4 (a firmware update is
    // under way, or one is asked for while any worker exists), -3.
    virtual int AddTask(CMDTask task);

    // The instance, created on first use under s_LockPrivate; null while
    // DeleteInstance runs.
    static CMDTaskThread* GetInstance();
    // Clears the pointer under s_LockPrivate, then deletes the instance
    // outside it.
    static void DeleteInstance();

    // Queues the task, whose id is already set, on the worker of its port:
    // the task's id, or -3 when no worker could be made (also while the
    // dispatcher is being destroyed).
    int FindThreadAndExecuteTask(const CMDTask& task);
    // Queues a detection for the listed device types: its task id, -4 during
    // a firmware update, -2 for port 0.
    int AutoDetectDevices(CJXPort::EPort port, const Q3ValueList<CMDCommon::EDeviceType>& types);
    // False when the port has no worker.
    bool IsSensorEventsStarted(CJXPort::EPort port, int deviceId);
    // Drops the device's queued and periodic work and waits for its running
    // task to end; true when the port has no worker.
    bool Abort(int deviceId, CJXPort::EPort port);

    static CMDTaskThread* s_pInstancePrivate;
    static QMutex s_LockPrivate;

private:
    CMDTaskThread(const CMDTaskThread&) = delete;
    CMDTaskThread& operator=(const CMDTaskThread&) = delete;

    // True while a firmware update is requested or running.
    static bool IsUpdateInProgress();
    // Set under s_LockPrivate while DeleteInstance joins the workers.
    static bool s_bTearingDown;
    CMDCpuTaskThread* FindThread(CJXPort::EPort port);

    // Workers are never removed before the destructor, so a worker found
    // under the lock stays valid after it is released.
    QMutex m_WorkersLock;
    Q3PtrList<CMDCpuTaskThread> m_Workers;
    // Set under m_WorkersLock when the destructor takes the workers: no
    // worker is made after that.
    bool m_bStopping = false;
    CJXBTResetManager m_ResetManager;
};
