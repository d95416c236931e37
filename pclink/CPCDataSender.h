/*
 * Keeps the port pointer it was given at construction and writes answer buffers to it.
 */
#pragma once

class CPCByteBuffer;
class CPCCommunicationPort;

// Writes answers to a port.
class CPCDataSender {
public:
    explicit CPCDataSender(CPCCommunicationPort* port);
    virtual ~CPCDataSender();

    bool Send(CPCByteBuffer* buffer);

private:
    CPCCommunicationPort* m_pPort;
};
