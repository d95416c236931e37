#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace k4test {

// A serial sensor on a pseudo-terminal: a raw pty pair whose slave is linked
// at a device path below the sysroot, with a thread that hands every received
// byte to the sensor (TakeRequests) and writes what the sensor queued, in
// pieces and with gaps when asked. A slave descriptor of its own stays open,
// so the line survives the program closing and reopening its port.
//
// A sensor derives from it and must call Stop() in its own destructor: the
// thread calls the sensor's TakeRequests until then.
class SensorLine {
public:
    SensorLine();
    virtual ~SensorLine();
    SensorLine(const SensorLine&) = delete;
    SensorLine& operator=(const SensorLine&) = delete;

    // Opens the pair and links the slave at linkPath (a full path, usually
    // CJXPlatform::Path("/dev/JXSerialPort0")).
    bool Start(const QString& linkPath);
    void Stop();
    QString LinkPath() const { return m_linkPath; }
    QString SlaveName() const { return m_slaveName; }

    // Every answer that follows goes out in pieces of this many bytes, each
    // after the gap (0: whole and at once).
    void SetPieces(int pieceBytes, int gapMs);
    // Bytes on the line as they are (noise), after everything queued so far.
    void SendRaw(const QByteArray& bytes);
    // Waits until everything queued is written.
    bool WaitForSent(int timeoutMs) const;
    // Every byte written to the line so far, noise included.
    qint64 SentCount() const;
    // The writes so far: each piece of an answer is one of its own.
    int WriteCount() const;

    // The sensor's answer to request bytes, taken off the line: everything
    // it would send, pieces joined. For seeds and replays; no line needed.
    QByteArray Respond(const QByteArray& requestBytes);
    // The same for a peer that passes bytes on to this sensor (an adapter
    // box): what the sensor did not take yet stays in pending.
    QByteArray RespondTo(QByteArray& pending);

    // Every byte received so far.
    QByteArray Received() const;
    bool WaitForReceived(int count, int timeoutMs) const;

protected:
    // Called under the line's lock with the bytes not yet taken; the sensor
    // removes the requests it took and queues its answers.
    virtual void TakeRequests(QByteArray& unparsed) = 0;
    // Under the lock: an answer, cut into pieces as set.
    void QueueAnswerLocked(const QByteArray& bytes);
    void QueueLocked(const QByteArray& bytes, int delayMs);
    static QByteArray Unshared(const QByteArray& bytes);
    // Under the lock: bytes due after delayMs that let what is due earlier
    // pass them (a delayed answer does not hold up a key sent meanwhile).
    void QueueByDueLocked(const QByteArray& bytes, int delayMs);
    // Wakes those waiting for the sensor's own state (under the lock).
    void NotifyLocked() { m_changed.notify_all(); }
    // Wakes the line's thread after bytes were queued (not under the lock).
    void Wake();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;

private:
    struct Pending {
        std::chrono::steady_clock::time_point due;
        QByteArray bytes;
    };

    void Run();
    bool WriteDue(); // under m_mutex; false while bytes wait for the line

    QByteArray m_received;
    qint64 m_sent = 0;
    int m_writes = 0;
    QByteArray m_unparsed;
    std::deque<Pending> m_outbox;
    QByteArray* m_capture = nullptr;
    int m_pieceBytes = 0;
    int m_gapMs = 0;
    QString m_linkPath;
    QString m_slaveName;
    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = { -1, -1 };
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace k4test
