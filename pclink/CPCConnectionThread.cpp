#include "pclink/CPCConnectionThread.h"

#include "pclink/CPCBaseUsbPort.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCCommander.h"
#include "pclink/CPCCommunicationManager.h"
#include "pclink/CPCCommunicationPort.h"
#include "pclink/CPCDataReceiver.h"
#include "pclink/CPCDataSender.h"
#include "pclink/CPCDisplayServer.h"
#include "pclink/CPCLinkTiming.h"
#include "pclink/CPCSplitRawBlock.h"

CPCConnectionThread::CPCConnectionThread(
    CPCCommunicationPort* port, CPCCommander* commander, bool withDisplay)
    : m_pPort(port)
    , m_pCommander(commander)
    , m_bWithDisplay(withDisplay)
{
    start();
}

CPCConnectionThread::~CPCConnectionThread()
{
    if (isRunning())
        Stop();
    delete m_pPort;
}

void CPCConnectionThread::Start()
{
    if (!isRunning())
        start();
}

bool CPCConnectionThread::IsStopping() const
{
    if (m_bStopRequest)
        return true;
    return CPCCommunicationManager::CheckInstance()
        && CPCCommunicationManager::GetInstance()->IsCommunicationShutingDown();
}

void CPCConnectionThread::Stop()
{
    if (!isRunning())
        return;
    m_bStopRequest = true;
    if (auto* usb = dynamic_cast<CPCBaseUsbPort*>(m_pPort))
        usb->SetStopping(true);
    CPCLinkTiming::Interrupt();
    if (!wait(static_cast<unsigned long>(CPCLinkTiming::s_iStopWaitMs))) {
        // Every wait of the loop looks at the request; a thread that still
        // runs is stuck in a call it cannot leave. Wait for it rather than
        // kill it with its locks held.
        wait();
    }
}

bool CPCConnectionThread::IsConnected() const
{
    return m_pPort && m_pPort->IsConnected();
}

void CPCConnectionThread::run()
{
    CPCDataReceiver receiver(m_pPort);
    CPCDataSender sender(m_pPort);
    CPCDisplayServer* display = m_pCommander && m_bWithDisplay ? m_pCommander->GetDisplayServer() : nullptr;
    CPCCommunicationManager* manager
        = CPCCommunicationManager::CheckInstance() ? CPCCommunicationManager::GetInstance() : nullptr;

    const auto stopping = [this] { return IsStopping(); };
    if (!CPCLinkTiming::Sleep(CPCLinkTiming::s_iStartDelayMs, stopping))
        return;
    if (!m_pPort || !manager)
        return;
    m_pPort->LateInitializationRoutine();

    unsigned short command = 0;
    CPCByteBuffer* telegram = nullptr;
    CPCByteBuffer* answer = nullptr;
    while (!IsStopping()) {
        switch (m_iState) {
        case STATE_CLOSED:
            if (m_pPort->Open())
                m_iState = STATE_WAITING;
            else
                CPCLinkTiming::Sleep(CPCLinkTiming::s_iOpenRetryMs, stopping);
            CheckTimeouts(display);
            break;
        case STATE_WAITING: {
            if (!m_pPort->IsConnected()) {
                m_iState = STATE_CLOSED;
                break;
            }
            bool received = false;
            telegram = receiver.ReceiveCommand(&command, received, manager);
            if (telegram) {
                m_iState = STATE_RECEIVED;
                break;
            }
            if (!received)
                // A silent period: open the port again.
                m_iState = STATE_CLOSED;
            CheckTimeouts(display);
            break;
        }
        case STATE_RECEIVED:
            if (display)
                display->SetPauseSendingScreen(manager->GetPauseSendingScreen());
            answer = m_pCommander ? m_pCommander->HandleTelegram(command, telegram) : nullptr;
            m_iState = answer ? STATE_ANSWER_READY : STATE_WAITING;
            break;
        case STATE_ANSWER_READY:
            // A failed write is dropped: the PC asks again.
            sender.Send(answer);
            m_iState = STATE_WAITING;
            break;
        default:
            CPCLinkTiming::Sleep(CPCLinkTiming::s_iIdleSleepMs, stopping);
            break;
        }
    }
    // No piece can follow once the link stops: a file still being received
    // would stay incomplete in the data folder. Given up as after a
    // time-out, so that the PC's later pieces of it are refused.
    CPCSplitRawBlock::GiveUpUnfinishedReceive();
}

void CPCConnectionThread::CheckTimeouts(CPCDisplayServer* display)
{
    if (display)
        display->CheckTimeouts();
    CPCSplitRawBlock::CheckReceiveTimeout();
}
