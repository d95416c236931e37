#pragma once

#include "devcore/framework/CMDBaseDeviceController.h"
#include "devcore/framework/CMDKobbelDeviceController.h"

#include <QDateTime>
#include <QLinkedList>
#include <QMutex>

#include <atomic>

class QObject;

// Finds the sensors attached to a port; runs detection tasks on the port's
// worker. The GUI thread reads its status and results, hence the lock.
class CMDAutoDetectionController : public CMDBaseDeviceController {
public:
    enum EStatus : int { STATUS_IDLE = 0, STATUS_QUEUED = 1, STATUS_RUNNING = 2, STATUS_FINISHED = 3 };

    CMDAutoDetectionController();
    ~CMDAutoDetectionController() override;

    // The instance, created on first use under s_LockPrivate.
    static CMDAutoDetectionController* GetInstance();
    // Deletes the instance under s_LockPrivate and clears the pointer.
    static void DeleteInstance();

    int GetAutodetectionStatus() const;
    // Queued, unless a detection runs.
    void SetAutodectionStatusTaskInQueue();
    QObject* GetAutodetectEventReceiver() const;
    void SetAutodetectEventReceiver(QObject* receiver);
    int GetNumberOfAutodetectedDevices() const;
    QLinkedList<int> GetAutodetectedDevices() const;
    QDateTime GetScanDate() const;
    // Stops a running detection and waits until it has; returns at once when
    // none runs.
    void AbortAutoDetection();

    // The step in which AbortAutoDetection looks again.
    static std::atomic<int> s_iAbortPollMs;

    static CMDAutoDetectionController* s_pInstancePrivate;
    static QMutex s_LockPrivate;

private:
    int m_iStatus;
    QLinkedList<int> m_DetectedDevices;
    QDateTime m_ScanDate;
    QObject* m_pEventReceiver;
    mutable QMutex m_Lock;
    CMDKobbelDeviceController m_KobbelController;
    // Shared between the GUI thread and the detection on the worker.
    std::atomic<bool> m_bAbortRequested;
    std::atomic<bool> m_bRunning;
};
