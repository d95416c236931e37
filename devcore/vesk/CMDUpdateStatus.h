#pragma once

#include <QMutex>

#include <atomic>

// The process-wide record of a sensor firmware update. While an update is
// requested or running the dispatcher refuses every other task.
class CMDUpdateStatus {
public:
    enum EUpdateState : int {
        UPDATE_STATE_IDLE = 0,
        UPDATE_STATE_REQUESTED = 1,
        UPDATE_STATE_RUNNING = 2,
        UPDATE_STATE_SUCCEEDED = 3
    };

    CMDUpdateStatus();
    virtual ~CMDUpdateStatus();

    // The instance, created on first use under s_LockPrivate; null only when
    // it cannot be created.
    static CMDUpdateStatus* GetInstance();
    // Deletes the instance under s_LockPrivate and clears the pointer.
    static void DeleteInstance();

    // Clamped to 0 to 100 percent.
    void SetUpdateProgress(int percent);
    // Adds a positive step; the progress never passes 100 percent.
    void IncreaseUpdateProgress(double step);

    // Written on a port worker, read by the dispatcher and the screens on
    // the GUI thread without a lock: every access is indivisible.
    std::atomic<int> m_iUpdateState;
    // Percent, 0.0 to 100.0; only this class writes it.
    std::atomic<double> m_dUpdateProgress;

    static CMDUpdateStatus* s_pInstancePrivate;
    static QMutex s_LockPrivate;
};
