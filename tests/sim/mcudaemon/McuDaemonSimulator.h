#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace k4test {

// The microcontroller daemon's side of its FIFO protocol, for tests of the
// programs that talk to it: a thread that creates the server FIFO below the
// sysroot, reads 140-byte records, registers clients on FIFO_OPEN, answers
// FIFO_CLOSE and answers the microcontroller messages from a script.
// Written from the record layout by byte offsets, independent of the
// library's own structure.
class McuDaemonSimulator {
public:
    // What the simulator does with one request id.
    struct Reply {
        enum Kind {
            ANSWER, // one whole record
            SILENT, // nothing
            CUT_SHORT, // only the first `cutBytes` bytes of the record
            RAW, // `data` as the whole record, as it stands
        };
        Kind kind = ANSWER;
        uint16_t id = 1; // id of the answer
        QByteArray data; // answer data, at most 128 bytes
        int delayMs = 0; // answer this much later
        int cutBytes = 0;
    };

    static constexpr uint16_t ACK = 1;
    static constexpr uint16_t NAK = 2;
    static constexpr uint16_t OPEN = 0xFF03;
    static constexpr uint16_t CLOSE = 0xFF04;
    static constexpr int RECORD_SIZE = 140;

    // Scripted with the microcontroller's usual answers: id 1 to the commands
    // 0x0102, 0x0300, 0x0302, 0x0306; 0x0309 (84 bytes of LED state) to
    // 0x0308, 0x040C (28-byte battery record) to 0x040B, 0x0501 (build word)
    // to 0x0500 and 0x0307 (clock word) to 0x0307. Ids without a script get
    // no answer.
    McuDaemonSimulator();
    ~McuDaemonSimulator();

    // Creates "<sysroot>/tmp/.mcudaemon/mcudaemon_fifo" and starts the thread.
    bool Start();
    // Ends the thread, closes the clients' FIFOs and removes the server FIFO.
    void Stop();

    void SetReply(uint16_t requestId, const Reply& reply);
    void SetSilent(uint16_t requestId);
    // Keeps the answer id of the script, with new data.
    void SetAnswerData(uint16_t requestId, const QByteArray& data);
    // FIFO_OPEN is answered FIFO_NAK and the client is not registered.
    void SetRefuseOpen(bool refuse);

    // The clock word answered to 0x0307; 0x0306 sets it, as the
    // microcontroller's clock does.
    void SetClock(uint32_t seconds);

    // The daemon's own routing in place of direct answers: the
    // microcontroller answers in request order, and each answer goes to the
    // pid that waits newest in a queue of one place, which it empties; an
    // answer that finds no waiting pid, or one no longer registered, is
    // dropped. Answers carry their frame's CRC, as the daemon passes them on.
    // `delayMs` of the script does not apply; `HoldAnswers` is the latency.
    void SetQueueRouting(bool on);
    // While on, the microcontroller's answers wait, in order, for ReleaseHeld.
    void HoldAnswers(bool hold);
    // Routes the oldest `count` held answers (all for -1). On the
    // simulator's thread only: from the record hook.
    void ReleaseHeld(int count = -1);
    // The held answers never come.
    void DropHeld();
    // Called on the simulator's thread with each record once the daemon has
    // taken it in (registered its client, queued its pid) and before it is
    // answered.
    void SetRecordHook(std::function<void(const QByteArray& record)> hook);

    // Every record handled so far, 140 bytes each, in the order received.
    QList<QByteArray> Records() const;
    // Waits until at least `count` records were handled; false on time-out.
    bool WaitForRecords(int count, int timeoutMs) const;

    QString ServerFifoPath() const { return m_serverPath; }

    // Little-endian fields of a record.
    static uint16_t Id(const QByteArray& record);
    static uint16_t Size(const QByteArray& record);
    static QByteArray Data(const QByteArray& record);
    static uint32_t Pid(const QByteArray& record);

private:
    void Run();
    void Handle(const QByteArray& record);
    void Answer(uint32_t pid, const Reply& reply);
    bool WriteTo(int fd, const QByteArray& bytes);
    // Waits `ms` unless stopped first; false when stopped.
    bool Delay(int ms);
    void Route(QByteArray answer);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_handled;
    QList<QByteArray> m_records;
    QMap<uint16_t, Reply> m_replies;
    bool m_refuseOpen = false;
    bool m_queueRouting = false;
    bool m_holding = false;
    QList<QByteArray> m_held;
    std::function<void(const QByteArray&)> m_hook;

    QString m_serverPath;
    QString m_folder;
    int m_serverFd = -1;
    int m_wake[2] = { -1, -1 };
    QMap<uint32_t, int> m_clients; // pid -> reply FIFO (thread only)
    uint32_t m_waitingPid = 0; // the pid queue (thread only)
    std::thread m_thread;
};

} // namespace k4test
