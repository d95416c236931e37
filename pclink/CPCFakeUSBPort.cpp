/*
 * Device writes land in the outgoing queue for ReadFromFakeUsb, and far-side writes land in the
 * incoming queue for Read. Each read takes the whole queue at once under that queue's own lock.
 */
#include "pclink/CPCFakeUSBPort.h"

CPCFakeUSBPort* CPCFakeUSBPort::s_pInstancePrivate = nullptr;
QMutex CPCFakeUSBPort::s_LockPrivate;

CPCFakeUSBPort::CPCFakeUSBPort() = default;

bool CPCFakeUSBPort::Drain(QMutex& lock, CPCByteBuffer& queue, CPCByteBuffer* buffer)
{
    QMutexLocker locker(&lock);
    // An empty queue leaves buffer untouched.
    if (!buffer || queue.IsEmpty())
        return false;
    buffer->Append(&queue);
    queue.Clear();
    return true;
}

bool CPCFakeUSBPort::Write(CPCByteBuffer* buffer)
{
    QMutexLocker locker(&m_OutgoingLock);
    return m_Outgoing.Append(buffer);
}

bool CPCFakeUSBPort::ReadFromFakeUsb(CPCByteBuffer* buffer)
{
    return Drain(m_OutgoingLock, m_Outgoing, buffer);
}

bool CPCFakeUSBPort::WriteToFakeUsb(CPCByteBuffer* buffer)
{
    QMutexLocker locker(&m_IncomingLock);
    return m_Incoming.Append(buffer);
}

bool CPCFakeUSBPort::Read(CPCByteBuffer* buffer)
{
    return Drain(m_IncomingLock, m_Incoming, buffer);
}
