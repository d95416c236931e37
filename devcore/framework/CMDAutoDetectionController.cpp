#include "devcore/framework/CMDAutoDetectionController.h"

#include <QMutexLocker>
#include <QThread>

#include <new>

CMDAutoDetectionController* CMDAutoDetectionController::s_pInstancePrivate = nullptr;
QMutex CMDAutoDetectionController::s_LockPrivate;
std::atomic<int> CMDAutoDetectionController::s_iAbortPollMs { 100 };

CMDAutoDetectionController::CMDAutoDetectionController()
    : m_iStatus(STATUS_IDLE)
    , m_pEventReceiver(nullptr)
    , m_bAbortRequested(false)
    , m_bRunning(false)
{
}

CMDAutoDetectionController::~CMDAutoDetectionController() = default;

CMDAutoDetectionController* CMDAutoDetectionController::GetInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    if (!s_pInstancePrivate)
        s_pInstancePrivate = new (std::nothrow) CMDAutoDetectionController;
    return s_pInstancePrivate;
}

void CMDAutoDetectionController::DeleteInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    delete s_pInstancePrivate;
    s_pInstancePrivate = nullptr;
}

int CMDAutoDetectionController::GetAutodetectionStatus() const
{
    QMutexLocker locker(&m_Lock);
    return m_iStatus;
}

void CMDAutoDetectionController::SetAutodectionStatusTaskInQueue()
{
    QMutexLocker locker(&m_Lock);
    if (m_iStatus != STATUS_RUNNING)
        m_iStatus = STATUS_QUEUED;
}

QObject* CMDAutoDetectionController::GetAutodetectEventReceiver() const
{
    QMutexLocker locker(&m_Lock);
    return m_pEventReceiver;
}

void CMDAutoDetectionController::SetAutodetectEventReceiver(QObject* receiver)
{
    QMutexLocker locker(&m_Lock);
    m_pEventReceiver = receiver;
}

int CMDAutoDetectionController::GetNumberOfAutodetectedDevices() const
{
    QMutexLocker locker(&m_Lock);
    return m_DetectedDevices.size();
}

QLinkedList<int> CMDAutoDetectionController::GetAutodetectedDevices() const
{
    QMutexLocker locker(&m_Lock);
    return m_DetectedDevices;
}

QDateTime CMDAutoDetectionController::GetScanDate() const
{
    QMutexLocker locker(&m_Lock);
    return m_ScanDate;
}

void CMDAutoDetectionController::AbortAutoDetection()
{
    if (m_bRunning) {
        m_bAbortRequested = true;
        // The run clears the request when it stops.
        while (m_bRunning && m_bAbortRequested)
            QThread::msleep(ulong(s_iAbortPollMs.load()));
    }
    m_bAbortRequested = false;
}
