#pragma once

#include "common/CJXPort.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDTask.h"

#include <QLinkedList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <QtGlobal>

#include <atomic>

class CJXBTResetManager;
class CMDDeviceController;

// The worker thread of one port. Every exchange on the port runs here, one
// task after another, so the GUI thread never waits for a line. Queued tasks
// go first; between them the worker builds the periodic take tasks of the
// devices whose events run. When idle it closes and powers off its port
// after one idle time-out and then sleeps until woken.
//
// Lock order: this worker's lock before the registry's locks.
class CMDCpuTaskThread : public QThread {
public:
    // Starts the thread at once, at the creator's priority.
    CMDCpuTaskThread(CJXPort::EPort port, CJXBTResetManager& resetManager);
    // Stops the thread, wakes it and waits without limit until it has ended.
    ~CMDCpuTaskThread() override;

    // Queues a copy and wakes the worker; 0.
    int ExecuteTask(const CMDTask& task);
    // Aborts the device's running task, drops its queued tasks and periodic
    // events, and returns once the running task has ended. False, at once,
    // when the device has no controller.
    bool Abort(int deviceId);
    // First step of shutting down: tells the controllers of the port's
    // devices to abort, without waiting.
    void StopThread();
    CJXPort::EPort GetCommunicationPort() const;
    // Whether the device's periodic events run here.
    bool IsActiveDevice(int deviceId);

    // The idle time-out before the first task, and after a detection.
    static std::atomic<int> s_iInitialIdleTimeout;
    static std::atomic<int> s_iDetectionIdleTimeout;
    // Milliseconds of a monotonic clock for the periodic events; tests put a
    // clock of their own here.
    static qint64 (*s_pfnClockMs)();

    struct SAutoMeasDevice {
        int m_iDeviceId;
        int m_iInterval;
        qint64 m_llLastStart;
        CMDParameters m_Parameters;
    };

protected:
    void run() override;

private:
    // With the lock held: the next task, or false with a wait time and
    // whether both lists are empty.
    bool GetTask(CMDTask& task, int& waitMs, bool& idle);
    // The controller of a device, or null with a warning.
    CMDDeviceController* GetDeviceController(int deviceId);
    void ProcessAutoMeasDataList(const CMDTask& task);
    void ProcessTask(const CMDTask& task);

    std::atomic<bool> m_bStop;
    std::atomic<bool> m_bAbortPending;
    QWaitCondition m_WakeUp;
    QMutex m_Lock;
    CMDActiveConnectionManager m_Connection;
    QLinkedList<CMDTask> m_Tasks;
    QLinkedList<SAutoMeasDevice> m_AutoMeasDevices;
};
