/*
 * Dispatches device-layer tasks to one worker thread per port. AddTask and AutoDetectDevices check
 * the request, take a fresh id from CMDTaskID and hand the task to FindThreadAndExecuteTask. That
 * method finds or creates the port's CMDCpuTaskThread under m_WorkersLock and queues the task
 * after releasing the lock. The single dispatcher lives in s_pInstancePrivate. DeleteInstance and
 * the destructor use s_bTearingDown and m_bStopping so that no new dispatcher or worker appears
 * while the old workers are joined.
 */
#include "devcore/framework/CMDTaskThread.h"

#include "devcore/framework/CMDCpuTaskThread.h"
#include "devcore/framework/CMDTaskID.h"
#include "devcore/vesk/CMDUpdateStatus.h"

#include <QList>
#include <QMutexLocker>
#include <QtAlgorithms>

#include <new>

// Guarded by s_LockPrivate together with s_bTearingDown.
CMDTaskThread* CMDTaskThread::s_pInstancePrivate = nullptr;
QMutex CMDTaskThread::s_LockPrivate;
bool CMDTaskThread::s_bTearingDown = false;

CMDTaskThread::CMDTaskThread()
{
    // Q3PtrList::take hands an item out without deleting it, so the destructor's own qDeleteAll is
    // the only place a worker is deleted.
    m_Workers.setAutoDelete(true);
}

CMDTaskThread::~CMDTaskThread()
{
    // The workers are joined outside the lock: a task that reaches this
    // dispatcher meanwhile finds no worker instead of waiting on the lock
    // for the thread that waits for it.
    QList<CMDCpuTaskThread*> workers;
    {
        QMutexLocker locker(&m_WorkersLock);
        // Set in the same critical section that empties the list, so FindThreadAndExecuteTask
        // either sees the worker or sees m_bStopping, never an empty list it may still fill.
        m_bStopping = true;
        while (!m_Workers.isEmpty())
            workers << m_Workers.take(0u);
    }
    // Every worker is told to stop before any is deleted.
    for (CMDCpuTaskThread* worker : workers)
        worker->StopThread();
    // Each worker's destructor wakes its thread and waits for it.
    qDeleteAll(workers);
}

CMDTaskThread* CMDTaskThread::GetInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    // No new dispatcher while the old one still joins its workers.
    if (s_bTearingDown)
        return nullptr;
    // On a failed allocation this returns null, and the next call tries again.
    if (!s_pInstancePrivate)
        s_pInstancePrivate = new (std::nothrow) CMDTaskThread;
    return s_pInstancePrivate;
}

void CMDTaskThread::DeleteInstance()
{
    CMDTaskThread* instance = nullptr;
    {
        QMutexLocker locker(&s_LockPrivate);
        instance = s_pInstancePrivate;
        if (!instance)
            return;
        // The pointer is cleared first, so a concurrent GetInstance cannot hand out an instance
        // that is about to be deleted.
        s_pInstancePrivate = nullptr;
        s_bTearingDown = true;
    }
    // Joins the workers outside the lock: a task that asks for the
    // dispatcher meanwhile gets none instead of waiting for this thread.
    delete instance;
    // After the delete the flag is cleared, so the next GetInstance builds a fresh dispatcher.
    QMutexLocker locker(&s_LockPrivate);
    s_bTearingDown = false;
}

bool CMDTaskThread::IsUpdateInProgress()
{
    const CMDUpdateStatus* status = CMDUpdateStatus::GetInstance();
    if (!status)
        return false;
    // Read once, so the two comparisons test the same state.
    const int state = status->m_iUpdateState;
    return state == CMDUpdateStatus::UPDATE_STATE_REQUESTED || state == CMDUpdateStatus::UPDATE_STATE_RUNNING;
}

int CMDTaskThread::AddTask(CMDTask task)
{
    // The update state is read first but only reported after the kind and port checks. A task of
    // kind 0 gives -2 even during an update, and a portless one gives -6.
    const bool updating = IsUpdateInProgress();
    if (task.m_iTaskType == CMDTask::TASK_NONE)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    if (task.m_ePort == CJXPort::PORT_NONE)
        return CMDCommon::MDERROR_ACCESS_PORT;
    if (updating)
        return CMDCommon::MDERROR_BUSY;
    // A firmware update is refused while any worker exists, whatever its port. Checking under the
    // lock keeps the list from changing during the test.
    if (task.m_iTaskType == CMDTask::TASK_FIRMWARE_UPDATE) {
        QMutexLocker locker(&m_WorkersLock);
        if (!m_Workers.isEmpty())
            return CMDCommon::MDERROR_BUSY;
    }
    // The id is given only after every check passes, so refused tasks use up no ids.
    task.m_iTaskId = CMDTaskID::GetNewTaskId();
    return FindThreadAndExecuteTask(task);
}

CMDCpuTaskThread* CMDTaskThread::FindThread(CJXPort::EPort port)
{
    QMutexLocker locker(&m_WorkersLock);
    // The caller may use the pointer after the lock is released, because workers stay in the list
    // until the destructor.
    for (uint i = 0; i < m_Workers.count(); ++i) {
        if (m_Workers[i]->GetCommunicationPort() == port)
            return m_Workers[i];
    }
    return nullptr;
}

int CMDTaskThread::FindThreadAndExecuteTask(const CMDTask& task)
{
    CMDCpuTaskThread* worker = nullptr;
    {
        QMutexLocker locker(&m_WorkersLock);
        // Lookup and creation share one critical section. Two tasks for a new port arriving
        // together therefore get one worker, not two.
        for (uint i = 0; i < m_Workers.count() && !worker; ++i) {
            if (m_Workers[i]->GetCommunicationPort() == task.m_ePort)
                worker = m_Workers[i];
        }
        if (!worker) {
            // No worker is created once the destructor has taken the list. The caller gets the
            // same -3 as for a failed allocation.
            if (m_bStopping)
                return CMDCommon::MDERROR_OUT_OF_MEMORY;
            worker = new (std::nothrow) CMDCpuTaskThread(task.m_ePort, m_ResetManager);
            if (!worker)
                return CMDCommon::MDERROR_OUT_OF_MEMORY;
            m_Workers.append(worker);
        }
    }
    // Queued outside the lock, so a worker that is slow to accept the task does not block
    // dispatching to other ports.
    worker->ExecuteTask(task);
    return task.m_iTaskId;
}

int CMDTaskThread::AutoDetectDevices(CJXPort::EPort port, const Q3ValueList<CMDCommon::EDeviceType>& types)
{
    if (IsUpdateInProgress())
        return CMDCommon::MDERROR_BUSY;
    if (port == CJXPort::PORT_NONE)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    // This path skips AddTask's kind check and its firmware-update-with-workers rule. Only the
    // update state and the port are checked.
    CMDTask task;
    task.m_iTaskType = CMDTask::TASK_AUTODETECTION;
    task.m_ePort = port;
    task.m_eMeasurementType = CMDCommon::MEASUREMENT_TYPE_USER;
    // Each type sets bit 1 << type. For example, types 1 and 2 give 2 + 4 = 6. Negative types and
    // types of 31 or more are dropped silently, and duplicates set the same bit again.
    for (CMDCommon::EDeviceType type : types) {
        // Bits beyond the mask's width would be undefined.
        if (type >= 0 && type < 31)
            task.m_iArgument |= 1 << type;
    }
    task.m_iTaskId = CMDTaskID::GetNewTaskId();
    return FindThreadAndExecuteTask(task);
}

bool CMDTaskThread::IsSensorEventsStarted(CJXPort::EPort port, int deviceId)
{
    CMDCpuTaskThread* worker = FindThread(port);
    return worker && worker->IsActiveDevice(deviceId);
}

bool CMDTaskThread::Abort(int deviceId, CJXPort::EPort port)
{
    CMDCpuTaskThread* worker = FindThread(port);
    // With no worker for the port there is nothing to abort, which counts as success.
    return worker ? worker->Abort(deviceId) : true;
}
