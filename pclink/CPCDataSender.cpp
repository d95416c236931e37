/*
 * Forwards a buffer to the port, and returns false when there is no port or the write fails.
 */
#include "pclink/CPCDataSender.h"

#include "pclink/CPCCommunicationPort.h"

CPCDataSender::CPCDataSender(CPCCommunicationPort* port)
    : m_pPort(port)
{
}

CPCDataSender::~CPCDataSender() = default;

bool CPCDataSender::Send(CPCByteBuffer* buffer)
{
    return m_pPort && m_pPort->Write(buffer);
}
