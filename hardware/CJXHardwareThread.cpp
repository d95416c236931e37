/*
 * QThread with an atomic can-work flag. StartThread stops any running thread, sets the flag and
 * starts run; StopThread clears the flag and waits, so run must poll the flag to end.
 */
#include "hardware/CJXHardwareThread.h"

CJXHardwareThread::CJXHardwareThread() = default;

CJXHardwareThread::~CJXHardwareThread()
{
    StopThread();
}

bool CJXHardwareThread::Initialize()
{
    m_bCanWork = false;
    return true;
}

bool CJXHardwareThread::DeInitialize()
{
    StopThread();
    return true;
}

void CJXHardwareThread::StartThread()
{
    StopThread();
    m_bCanWork = true;
    start(QThread::InheritPriority);
}

void CJXHardwareThread::StopThread()
{
    m_bCanWork = false;
    wait();
}

void CJXHardwareThread::MSleep(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

void CJXHardwareThread::run() { }
