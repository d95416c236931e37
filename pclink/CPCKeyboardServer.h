#pragma once

#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCKeyboardEvent.h"
#include "pclink/CPCKeyboardListener.h"

#include <QElapsedTimer>
#include <list>
#include <QMutex>

// Keeps the last eight key events of the instrument for the PC, which polls
// them. The listener reads the keys only while the PC keeps asking.
class CPCKeyboardServer : public CPCKeyboardEventReceiver {
public:
    static constexpr int ANSWER_LAST_KEYS = 0x0823;
    static constexpr int QUEUE_LENGTH = 8;

    CPCKeyboardServer();
    ~CPCKeyboardServer() override;

    // Sets code to the answer code and gives the queued events (emptied).
    CPCByteBuffer* HandleLastKeyRequest(int& code);
    void OnKeyboardEvent(int key, int status) override;
    void AddKeyboardEvent(int key, int status);
    CPCByteBuffer* BuildLastKeyAnswer();
    // Stops the listener when the PC has not asked for too long.
    void CheckRequestTime();

    bool IsListening() const { return m_Listener.IsRunning(); }

private:
    CPCKeyboardListener m_Listener;
    CPCByteBuffer m_Answer;
    int m_iLastKey = -1;
    int m_iLastStatus = -1;
    // Monotonic: the PC may set the clock between two polls.
    QElapsedTimer m_LastRequest;
    // Filled on the application's thread, emptied on the connection thread.
    QMutex m_QueueLock;
    std::list<int> m_KeyQueue;
    std::list<int> m_StatusQueue;
};
