/*
 * Lets the PC poll the instrument's keys. The server registers with its own listener and queues
 * each key event under a lock, keeping only the newest eight. Each poll empties the queue into the
 * answer. A poll also starts the listener and restarts the timer that CheckRequestTime compares
 * with the key request timeout to stop it again.
 */
#include "pclink/CPCKeyboardServer.h"

#include "pclink/CPCLinkTiming.h"

#include <QMutexLocker>

CPCKeyboardServer::CPCKeyboardServer()
{
    m_Listener.AddReceiver(this);
}

CPCKeyboardServer::~CPCKeyboardServer()
{
    m_Listener.RemoveReceiver(this);
    m_Listener.Stop();
}

CPCByteBuffer* CPCKeyboardServer::HandleLastKeyRequest(int& code)
{
    m_LastRequest.start();
    code = ANSWER_LAST_KEYS;
    if (!m_Listener.IsRunning())
        m_Listener.Start();
    return BuildLastKeyAnswer();
}

void CPCKeyboardServer::OnKeyboardEvent(int key, int status)
{
    QMutexLocker lock(&m_QueueLock);
    m_iLastKey = key;
    m_iLastStatus = status;
    // The lock is released before AddKeyboardEvent, which takes the same non-recursive mutex
    // again.
    lock.unlock();
    AddKeyboardEvent(key, status);
}

void CPCKeyboardServer::AddKeyboardEvent(int key, int status)
{
    QMutexLocker lock(&m_QueueLock);
    m_KeyQueue.push_back(key);
    m_StatusQueue.push_back(status);
    // The oldest events go first: a ninth event drops the first one, and both queues keep the same
    // length.
    while (int(m_KeyQueue.size()) > QUEUE_LENGTH) {
        m_KeyQueue.pop_front();
        m_StatusQueue.pop_front();
    }
}

CPCByteBuffer* CPCKeyboardServer::BuildLastKeyAnswer()
{
    QMutexLocker lock(&m_QueueLock);
    m_Answer.Clear();
    // An empty queue answers with one header followed by -1 as a long instead of key bytes.
    if (m_KeyQueue.empty()) {
        m_Answer.Append("HDRKEY", 6);
        m_Answer.Append(long(-1));
    }
    auto status = m_StatusQueue.cbegin();
    for (auto key = m_KeyQueue.cbegin(); key != m_KeyQueue.cend(); ++key, ++status) {
        m_Answer.Append("HDRKEY", 6);
        // Only the low byte of key and status is sent: a key code of 0x11E goes out as 0x1E.
        m_Answer.Append(char(*key & 0xFF));
        m_Answer.Append(char(*status & 0xFF));
    }
    m_KeyQueue.clear();
    m_StatusQueue.clear();
    m_iLastKey = -1;
    return &m_Answer;
}

void CPCKeyboardServer::CheckRequestTime()
{
    // Also a listener that ended at the end of the device lets it go.
    if (m_LastRequest.isValid() && m_LastRequest.elapsed() > CPCLinkTiming::s_iKeyRequestTimeoutMs) {
        m_Listener.Stop();
        m_LastRequest.invalidate();
    }
}
