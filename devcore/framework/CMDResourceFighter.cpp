/*
 * Holds a process singleton, created on demand under s_LockPrivate, plus a mutex and wait
 * condition for port resources. ObtainResource loops on TryToLockResource and waits on m_Released
 * between tries. ReleaseResource calls UnlockResource under the mutex, then wakes every waiter.
 */
#include "devcore/framework/CMDResourceFighter.h"

#include <QMutexLocker>

#include <new>

CMDResourceFighter* CMDResourceFighter::s_pInstancePrivate = nullptr;
QMutex CMDResourceFighter::s_LockPrivate;

CMDResourceFighter::CMDResourceFighter() = default;

CMDResourceFighter::~CMDResourceFighter() = default;

CMDResourceFighter* CMDResourceFighter::GetInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    if (!s_pInstancePrivate)
        s_pInstancePrivate = new (std::nothrow) CMDResourceFighter;
    return s_pInstancePrivate;
}

void CMDResourceFighter::DeleteInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    delete s_pInstancePrivate;
    s_pInstancePrivate = nullptr;
}

void CMDResourceFighter::ObtainResource(CJXPort::EPort port, int id)
{
    QMutexLocker locker(&m_Mutex);
    while (!TryToLockResource(port, id))
        m_Released.wait(&m_Mutex);
}

void CMDResourceFighter::ReleaseResource(CJXPort::EPort port, int id)
{
    m_Mutex.lock();
    UnlockResource(port, id);
    m_Mutex.unlock();
    m_Released.wakeAll();
}

bool CMDResourceFighter::TryToLockResource(CJXPort::EPort, int)
{
    return true;
}

void CMDResourceFighter::UnlockResource(CJXPort::EPort, int) { }
