#include "pclink/CPCDataReceiver.h"

#include "pclink/CPCCommunicationManager.h"
#include "pclink/CPCCommunicationPort.h"
#include "pclink/CPCLinkTiming.h"

CPCDataReceiver::CPCDataReceiver(CPCCommunicationPort* port)
    : m_pPort(port)
    , m_Parser(&m_Receive)
{
}

CPCDataReceiver::~CPCDataReceiver() = default;

CPCByteBuffer* CPCDataReceiver::ReceiveCommand(
    unsigned short* command, bool& received, CPCCommunicationManager* manager)
{
    received = false;
    if (!m_pPort)
        return nullptr;
    bool ready = false;
    for (int i = 0; i < CPCLinkTiming::s_iInputWaits && !ready; ++i) {
        if (manager && (!manager->IsRunning() || manager->IsCommunicationShutingDown()))
            return nullptr;
        ready = m_pPort->Wait(1);
    }
    if (!ready || !m_pPort->Read(&m_Receive))
        return nullptr;
    received = true;

    // Noise without a terminator must not fill the memory: the oldest half
    // goes, so that dropping stays rare.
    if (m_Receive.GetLength() > MAX_PENDING_BYTES) {
        const unsigned long drop = m_Receive.GetLength() - MAX_PENDING_BYTES / 2;
        m_Receive.Remove(drop);
        m_Parser.Dropped(drop);
    }

    CPCByteBuffer* telegram = m_Parser.Parse(command);
    if (!telegram)
        return nullptr;
    if (telegram == &m_Receive) {
        // A telegram that failed its check: command 2 with empty data.
        m_Receive.Clear();
        m_Parser.ResetScan();
        return &m_Receive;
    }
    m_Receive.Clear();
    m_Parser.ResetScan();
    return telegram;
}
