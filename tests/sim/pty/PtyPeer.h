#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace k4test {

// A serial peer on a pseudo-terminal. The slave side is linked at a device
// path below the sysroot ("/dev/JXSerialPort0", "/dev/rfcomm3") and kept
// open by the peer itself, so the line survives the program closing and
// reopening its port. The peer reads what the program writes on the master
// side and answers from a script of exchanges.
class PtyPeer {
public:
    // One piece of an answer: sent after a pause.
    struct Piece {
        int delayMs = 0;
        QByteArray bytes;
    };
    // When the bytes received since the last exchange end with `request`
    // (any bytes when it is empty), the pieces are sent in order. An
    // exchange without pieces is silence.
    struct Exchange {
        QByteArray request;
        QList<Piece> pieces;
    };

    PtyPeer();
    ~PtyPeer();

    // Opens the terminal pair in raw mode, links the slave at the device
    // path and starts the peer thread.
    bool Open(const QString& devicePath);
    void Close();

    QString SlaveName() const;
    int MasterFd() const { return m_iMaster; }

    // Exchanges are used in order; each one once.
    void AddExchange(const Exchange& exchange);
    // An answer sent whole at once for the request.
    void AddAnswer(const QByteArray& request, const QByteArray& answer, int delayMs = 0);
    // Bytes sent now, unasked.
    void Send(const QByteArray& bytes);

    // Everything received from the program so far.
    QByteArray Received() const;
    void ClearReceived();
    bool WaitForReceived(int count, int timeoutMs = 5000) const;
    // How many exchanges have been answered.
    int Answered() const;

private:
    void Run();

    int m_iMaster = -1;
    int m_iSlave = -1;
    int m_aiWake[2] = { -1, -1 };
    QString m_sLink;
    QString m_sSlaveName;
    std::thread m_Thread;
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Changed;
    QList<Exchange> m_Exchanges;
    QByteArray m_Received;
    QByteArray m_Pending;
    int m_iAnswered = 0;
    bool m_bStop = false;
};

} // namespace k4test
