/*
 * Keeps the process-wide firmware-update state and progress in one lazily created instance whose
 * creation and deletion are serialized by s_LockPrivate. Progress changes go through setters that
 * clamp the value to 0 to 100 percent.
 */
#include "devcore/vesk/CMDUpdateStatus.h"

#include <QMutexLocker>

#include <new>

CMDUpdateStatus* CMDUpdateStatus::s_pInstancePrivate = nullptr;
QMutex CMDUpdateStatus::s_LockPrivate;

CMDUpdateStatus::CMDUpdateStatus()
    : m_iUpdateState(UPDATE_STATE_IDLE)
    , m_dUpdateProgress(0.0)
{
}

CMDUpdateStatus::~CMDUpdateStatus() = default;

CMDUpdateStatus* CMDUpdateStatus::GetInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    if (!s_pInstancePrivate)
        s_pInstancePrivate = new (std::nothrow) CMDUpdateStatus;
    return s_pInstancePrivate;
}

void CMDUpdateStatus::DeleteInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    delete s_pInstancePrivate;
    s_pInstancePrivate = nullptr;
}

void CMDUpdateStatus::SetUpdateProgress(int percent)
{
    // For example, -5 stores 0.0 and 130 stores 100.0.
    m_dUpdateProgress = percent < 0 ? 0.0 : percent > 100 ? 100.0 : double(percent);
}

void CMDUpdateStatus::IncreaseUpdateProgress(double step)
{
    // The negated test rejects NaN as well as zero and negative steps.
    if (!(step > 0.0))
        return;
    // Only the update's worker writes; the loop keeps a concurrent
    // SetUpdateProgress from being lost all the same.
    double current = m_dUpdateProgress.load();
    double next = 0.0;
    // On failure, compare_exchange_weak reloads current, so the cap is recomputed from the newest
    // value; for example, 97.5 plus a step of 5 stores 100.0.
    do {
        if (current >= 100.0)
            return;
        next = current + step;
        if (next > 100.0)
            next = 100.0;
    } while (!m_dUpdateProgress.compare_exchange_weak(current, next));
}
