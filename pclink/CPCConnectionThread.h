#pragma once

#include <QThread>

#include <atomic>

class CPCCommander;
class CPCCommunicationPort;
class CPCDisplayServer;

// Serves one PC port: opens it, waits for telegrams, has the commander
// handle them and sends the answers. Starts itself on construction.
class CPCConnectionThread : public QThread {
    Q_OBJECT
public:
    enum EState : int {
        STATE_CLOSED = 0,
        STATE_WAITING = 1,
        STATE_RECEIVED = 2,
        STATE_ANSWER_READY = 3,
    };

    // Takes the port; the commander stays the caller's.
    CPCConnectionThread(CPCCommunicationPort* port, CPCCommander* commander, bool withDisplay);
    ~CPCConnectionThread() override;

    void Start();
    // Asks the thread to end and waits for it; every wait of the link ends
    // early on the request, so the thread ends within the stop bound.
    void Stop();
    bool IsRunning() const { return isRunning(); }
    bool IsConnected() const;

protected:
    void run() override;

private:
    bool IsStopping() const;
    // The checks of an idle pass: the key listener and a transfer being
    // received whose pieces stopped coming.
    static void CheckTimeouts(CPCDisplayServer* display);

    std::atomic<bool> m_bStopRequest { false };
    std::atomic<int> m_iState { STATE_CLOSED };
    CPCCommunicationPort* m_pPort;
    CPCCommander* m_pCommander;
    bool m_bWithDisplay;
};
