#pragma once

#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCCommandParser.h"

class CPCCommunicationManager;
class CPCCommunicationPort;

// Collects what a port receives and hands out complete telegrams.
class CPCDataReceiver {
public:
    // What is kept of bytes that form no telegram; beyond it the oldest go.
    static constexpr unsigned long MAX_PENDING_BYTES = 32UL * 1024 * 1024;

    explicit CPCDataReceiver(CPCCommunicationPort* port);
    virtual ~CPCDataReceiver();

    // The decoded data of the next telegram and its code, or null; received
    // tells whether any bytes came in this call.
    CPCByteBuffer* ReceiveCommand(unsigned short* command, bool& received, CPCCommunicationManager* manager);

    unsigned long GetPendingLength() const { return m_Receive.GetLength(); }

private:
    CPCCommunicationPort* m_pPort;
    CPCByteBuffer m_Receive;
    CPCCommandParser m_Parser;
};
