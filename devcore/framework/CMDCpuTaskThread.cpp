/*
 * Runs one worker thread per port that executes device tasks one at a time and, between queued
 * tasks, creates the periodic take-value tasks of devices whose events are running. Callers on
 * other threads add tasks through ExecuteTask or cancel a device through Abort. Both take m_Lock
 * and wake m_WakeUp. The worker loop in run() takes m_Lock, asks GetTask for the next task, and
 * releases the lock before running the task. It first updates the periodic list in
 * ProcessAutoMeasDataList and then hands the task to ProcessTask. When no task is due, the worker
 * sleeps on m_WakeUp, and after a whole idle time-out with no work it inactivates the port.
 */
#include "devcore/framework/CMDCpuTaskThread.h"

#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDDeviceController.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDTaskID.h"

#include <QMutexLocker>
#include <QtDebug>

#include <chrono>

namespace {

// Period used when a start-events task asks for a period that rounds to 0 ms or less.
const int CPUTASK_DEFAULT_INTERVAL_MS = 300;
// How long the worker waits before it tries again when the most overdue periodic device has no
// controller.
const int CPUTASK_NO_CONTROLLER_WAIT_MS = 100;
// How often Abort checks whether the worker has finished the running task.
const int CPUTASK_ABORT_POLL_MS = 20;

// Uses the steady clock, so the periodic schedule is not affected when the wall clock is changed.
qint64 CpuTaskMonotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// Both are atomic, so tests may change them while the worker runs. run() reads the initial value
// once when it starts.
std::atomic<int> CMDCpuTaskThread::s_iInitialIdleTimeout { 60000 };
std::atomic<int> CMDCpuTaskThread::s_iDetectionIdleTimeout { 10000 };
// Every time value in GetTask and ProcessAutoMeasDataList comes through this pointer, so a
// replacement clock must never return null and must never go backwards.
qint64 (*CMDCpuTaskThread::s_pfnClockMs)() = &CpuTaskMonotonicMs;

CMDCpuTaskThread::CMDCpuTaskThread(CJXPort::EPort port, CJXBTResetManager& resetManager)
    : m_bStop(false)
    , m_bAbortPending(false)
    , m_Connection(port, resetManager)
{
    // The member initialisers have already run at this point, so the new thread sees its lists and
    // connection fully built.
    start(QThread::InheritPriority);
}

CMDCpuTaskThread::~CMDCpuTaskThread()
{
    // The flag is set under the lock because run() checks m_bStop under the same lock before every
    // wait. Because of that, the wakeAll that follows either finds the worker already waiting or
    // finds it about to see the flag.
    m_Lock.lock();
    m_bStop = true;
    m_Lock.unlock();
    m_WakeUp.wakeAll();
    wait();
}

// Always returns 0. The task is only queued here; its port is checked later, on the worker, by
// ProcessTask.
int CMDCpuTaskThread::ExecuteTask(const CMDTask& task)
{
    m_Lock.lock();
    m_Tasks.append(task);
    m_Lock.unlock();
    m_WakeUp.wakeAll();
    return 0;
}

CJXPort::EPort CMDCpuTaskThread::GetCommunicationPort() const
{
    return m_Connection.GetCommunicationPort();
}

bool CMDCpuTaskThread::IsActiveDevice(int deviceId)
{
    QMutexLocker locker(&m_Lock);
    for (const SAutoMeasDevice& entry : qAsConst(m_AutoMeasDevices)) {
        if (entry.m_iDeviceId == deviceId)
            return true;
    }
    return false;
}

// Only looks up the device; m_Lock is not needed for this. Callers that hold m_Lock take it before
// the registry's locks, which keeps the lock order stated in the header.
CMDDeviceController* CMDCpuTaskThread::GetDeviceController(int deviceId)
{
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    if (!registry) {
        qWarning("CMDCpuTaskThread::GetDeviceController - no device manager");
        return nullptr;
    }
    CMDDeviceController* controller = registry->GetDevice(deviceId);
    if (!controller)
        qWarning("CMDCpuTaskThread::GetDeviceController - no device Id = %d", deviceId);
    return controller;
}

// The controller's abort flag is raised before the device's queued tasks and periodic entry are
// removed. The running task can see the flag, and no new task of this device can start afterwards.
bool CMDCpuTaskThread::Abort(int deviceId)
{
    CMDDeviceController* controller = nullptr;
    {
        QMutexLocker locker(&m_Lock);
        controller = GetDeviceController(deviceId);
        if (!controller)
            return false;
        controller->SetAbort(true);
        // The worker clears this flag at the top of its loop, under the lock, so the flag stays
        // true until the task running now has returned.
        m_bAbortPending = true;
        for (auto it = m_Tasks.begin(); it != m_Tasks.end();) {
            if (it->m_iDeviceId == deviceId)
                it = m_Tasks.erase(it);
            else
                ++it;
        }
        for (auto it = m_AutoMeasDevices.begin(); it != m_AutoMeasDevices.end();) {
            if (it->m_iDeviceId == deviceId)
                it = m_AutoMeasDevices.erase(it);
            else
                ++it;
        }
        m_WakeUp.wakeAll();
    }
    // The worker clears the flag when it next takes a task, that is after the
    // running task has returned. A thread that has ended never will.
    while (m_bAbortPending && !isFinished())
        QThread::msleep(CPUTASK_ABORT_POLL_MS);
    // Lowered only after the running task has ended. Later tasks of the device therefore run
    // without an abort.
    controller->SetAbort(false);
    return true;
}

void CMDCpuTaskThread::StopThread()
{
    // This only sets the flag and raises the controllers' abort flags. The worker sees m_bStop
    // when its current task returns or when it is next woken.
    m_bStop = true;
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    if (!registry)
        return;
    Q3ValueList<int> ids;
    // The ids are fetched before m_Lock is taken.
    registry->GetCreatedDevicesAtPort(ids, GetCommunicationPort());
    QMutexLocker locker(&m_Lock);
    for (int id : qAsConst(ids)) {
        if (CMDDeviceController* controller = GetDeviceController(id))
            controller->SetAbort(true);
    }
}

void CMDCpuTaskThread::run()
{
    CMDTask task;
    // The first wait for work uses the initial time-out. After that, each task served sets the
    // time-out from its device, or from detection.
    int idleTimeout = s_iInitialIdleTimeout;
    bool idleWaited = false;
    while (!m_bStop) {
        m_Lock.lock();
        // Every pass through the loop clears this flag. This is what ends the waiting loop in
        // Abort once the previous task has returned.
        m_bAbortPending = false;
        int waitMs = -1;
        bool idle = false;
        if (GetTask(task, waitMs, idle)) {
            idleWaited = false;
            m_Lock.unlock();
            if (m_bStop)
                break;
            // The idle time-out that counts is that of the device served last.
            if (task.m_iTaskType == CMDTask::TASK_AUTODETECTION) {
                idleTimeout = s_iDetectionIdleTimeout;
            } else if (CMDDeviceController* controller = GetDeviceController(task.m_iDeviceId)) {
                idleTimeout = controller->GetTurnOffTimeout();
            }
            // The periodic list is updated before the task runs, so a stop or remove takes effect
            // even when the controller's own work fails.
            ProcessAutoMeasDataList(task);
            ProcessTask(task);
            continue;
        }
        // Every wait checks the stop flag under the lock first, so the
        // destructor's wake-up cannot be missed.
        if (idle && !idleWaited) {
            idleWaited = true;
            if (!m_bStop)
                m_WakeUp.wait(&m_Lock, ulong(qMax(0, idleTimeout)));
        } else if (idle) {
            // A whole idle time-out passed without a task.
            m_Connection.InactivatePort();
            if (!m_bStop)
                m_WakeUp.wait(&m_Lock);
        } else {
            idleWaited = false;
            if (!m_bStop)
                m_WakeUp.wait(&m_Lock, ulong(qMax(0, waitMs)));
        }
        m_Lock.unlock();
    }
    // Also reached when the stop flag ends the loop, so the port is always inactivated on exit.
    m_Connection.InactivatePort();
}

// Queued tasks always come before periodic ones. A periodic take is created only when the queue is
// empty.
bool CMDCpuTaskThread::GetTask(CMDTask& task, int& waitMs, bool& idle)
{
    idle = false;
    if (!m_Tasks.isEmpty()) {
        task = m_Tasks.takeFirst();
        waitMs = -1;
        return true;
    }
    if (m_AutoMeasDevices.isEmpty()) {
        idle = true;
        return false;
    }
    const qint64 now = s_pfnClockMs();
    qint64 mostOverdue = 0;
    SAutoMeasDevice* candidate = nullptr;
    bool first = true;
    for (SAutoMeasDevice& entry : m_AutoMeasDevices) {
        // Overdue means the time since the device's last start minus its interval. For example,
        // now=1000, last=500, interval=300 gives 200; last=800 gives -100.
        const qint64 overdue = now - entry.m_llLastStart - entry.m_iInterval;
        if (first || overdue > mostOverdue) {
            first = false;
            mostOverdue = overdue;
            // The candidate follows the largest overdue value seen so far. It stays null when even
            // the most overdue device is not due yet.
            candidate = overdue >= 0 ? &entry : nullptr;
        }
    }
    if (!candidate) {
        // With overdue values of -100 and -50, mostOverdue is -50, so the worker waits 50 ms.
        waitMs = int(-mostOverdue);
        return false;
    }
    // The start time is recorded before the controller lookup. A device whose controller is
    // missing is therefore skipped for a whole interval, while other devices can be served after
    // the 100 ms wait.
    candidate->m_llLastStart = now;
    CMDDeviceController* controller = GetDeviceController(candidate->m_iDeviceId);
    if (!controller) {
        qWarning("CMDCpuTaskThread::GetTask Cannot Get Device Controller");
        waitMs = CPUTASK_NO_CONTROLLER_WAIT_MS;
        return false;
    }
    // Built from scratch, with a new task id, the parameters stored from the start-events task,
    // and the controller's port, so ProcessTask's port check passes.
    task = CMDTask();
    task.m_iTaskType = CMDTask::TASK_TAKE_VALUE;
    task.m_iDeviceId = candidate->m_iDeviceId;
    task.m_iTaskId = CMDTaskID::GetNewTaskId();
    task.m_ePort = controller->GetCommunicationPort();
    task.m_eMeasurementType = CMDCommon::MEASUREMENT_TYPE_SYSTEM;
    task.m_iAxis = 0;
    task.m_Parameters = candidate->m_Parameters;
    return true;
}

void CMDCpuTaskThread::ProcessAutoMeasDataList(const CMDTask& task)
{
    // Tasks with a negative device id never change the periodic list.
    if (task.m_iDeviceId < 0)
        return;
    QMutexLocker locker(&m_Lock);
    switch (task.m_iTaskType) {
    case CMDTask::TASK_START_EVENTS: {
        // The sleep time is in seconds and is rounded to the nearest ms. For example, 0.25 gives
        // 250; 0.0004 gives 0, which falls back to 300.
        int interval = int(task.m_Parameters.GetDouble(JXCommonValues::MD_VALUE_SLEEP_TIME) * 1000.0 + 0.5);
        if (interval <= 0)
            interval = CPUTASK_DEFAULT_INTERVAL_MS;
        const qint64 now = s_pfnClockMs();
        // Starting a device again replaces its interval and parameters and restarts its schedule,
        // so each device has at most one entry.
        for (SAutoMeasDevice& entry : m_AutoMeasDevices) {
            if (entry.m_iDeviceId == task.m_iDeviceId) {
                entry.m_iInterval = interval;
                entry.m_llLastStart = now;
                entry.m_Parameters = task.m_Parameters;
                return;
            }
        }
        m_AutoMeasDevices.append(SAutoMeasDevice { task.m_iDeviceId, interval, now, task.m_Parameters });
        break;
    }
    case CMDTask::TASK_STOP_EVENTS:
    case CMDTask::TASK_SET_IDLE:
    case CMDTask::TASK_REMOVE_DEVICE:
        // Since each device has at most one entry, erasing the first match removes the device from
        // the schedule.
        for (auto it = m_AutoMeasDevices.begin(); it != m_AutoMeasDevices.end(); ++it) {
            if (it->m_iDeviceId == task.m_iDeviceId) {
                m_AutoMeasDevices.erase(it);
                break;
            }
        }
        break;
    default:
        break;
    }
}

void CMDCpuTaskThread::ProcessTask(const CMDTask& task)
{
    // A task for another port ends the process through qFatal.
    if (task.m_ePort != GetCommunicationPort()) {
        qFatal("CMDCpuTaskThread::ProcessTask() - bad port in task. Thread port %d, task port %d",
            int(GetCommunicationPort()), int(task.m_ePort));
    }
    // TASK_START_EVENTS and TASK_STOP_EVENTS also reach the controller here, after
    // ProcessAutoMeasDataList has already updated the schedule.
    switch (task.m_iTaskType) {
    case CMDTask::TASK_START_EVENTS:
    case CMDTask::TASK_STOP_EVENTS:
    case CMDTask::TASK_TAKE_VALUE:
    case CMDTask::TASK_SET_VALUE:
    case CMDTask::TASK_SLEEP:
    case CMDTask::TASK_START_DATA_LOGGING:
    case CMDTask::TASK_STOP_DATA_LOGGING:
    case CMDTask::TASK_CLEAR_BUFFER:
    case CMDTask::TASK_RESET:
    case CMDTask::TASK_FIRMWARE_UPDATE:
        if (CMDDeviceController* controller = GetDeviceController(task.m_iDeviceId))
            controller->ExecuteTask(task, m_Connection);
        break;
    case CMDTask::TASK_AUTODETECTION:
        if (CMDAutoDetectionController* detector = CMDAutoDetectionController::GetInstance())
            detector->ExecuteTask(task, m_Connection);
        break;
    case CMDTask::TASK_REMOVE_DEVICE:
        if (CMDDeviceManager* registry = CMDDeviceManager::GetInstance())
            registry->RemoveDevice(task.m_iDeviceId);
        break;
    // These task types only affect the periodic list, so nothing is left to execute.
    case CMDTask::TASK_NONE:
    case CMDTask::TASK_SET_IDLE:
        break;
    default:
        qWarning("CMDCpuTaskThread::ProcessTask() - unsuported task");
        break;
    }
}
