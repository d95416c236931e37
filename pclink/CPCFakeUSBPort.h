#pragma once

#include "pclink/CPCByteBuffer.h"

#include <QMutex>

// An in-memory pair of queues standing for the USB port: what the device
// writes waits in the outgoing queue, what the far side writes in the
// incoming one. Each queue is locked for every operation, so the two sides
// may run on different threads.
class CPCFakeUSBPort {
public:
    CPCFakeUSBPort();

    bool Write(CPCByteBuffer* buffer);
    bool ReadFromFakeUsb(CPCByteBuffer* buffer);
    bool WriteToFakeUsb(CPCByteBuffer* buffer);
    bool Read(CPCByteBuffer* buffer);

    static CPCFakeUSBPort* s_pInstancePrivate;
    static QMutex s_LockPrivate;

private:
    // Moves the whole queue into buffer; false when empty or no buffer.
    static bool Drain(QMutex& lock, CPCByteBuffer& queue, CPCByteBuffer* buffer);

    QMutex m_OutgoingLock;
    CPCByteBuffer m_Outgoing;
    QMutex m_IncomingLock;
    CPCByteBuffer m_Incoming;
};
