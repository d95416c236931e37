#include "devcore/vesk/CMDUpdateStatus.h"

#include <QMutexLocker>

#include <new>

CMDUpdateStatus* CMDUpdateStatus::s_pInstancePrivate = nullptr;
QMutex CMDUpdateStatus::s_LockPrivate;

CMDUpdateStatus::CMDUpdateStatus()
    : m_iUpdateState(UPDATE_STATE_IDLE)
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
