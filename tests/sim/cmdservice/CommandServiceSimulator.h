#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace k4test {

// The instrument's command service for tests: listens on the service's
// socket path below the sysroot, takes any number of connections one after
// another, records the command text of each request and answers from a
// script keyed by that text. It never runs a command.
//
// Reply layout (little-endian words): total length, service status (0),
// command status (a wait status: exit code in bits 8 to 15), output length,
// output, error length, error output.
class CommandServiceSimulator {
public:
    struct Answer {
        QByteArray output;
        QByteArray errors;
        int exitCode = 0;
        // Answer this much later (the client's command time-out still runs).
        int delayMs = 0;
        // Service status word; anything but 0 is a service failure.
        uint32_t serviceStatus = 0;
        // When not empty, sent in place of the reply built from the fields.
        QByteArray raw;
        // Close the connection without any reply.
        bool hangUp = false;
    };

    static Answer Exit(int code, const QByteArray& output = QByteArray(), const QByteArray& errors = QByteArray());

    CommandServiceSimulator();
    ~CommandServiceSimulator();

    // Binds "<sysroot>/tmp/runit.sock" and starts the thread.
    bool Start();
    void Stop();

    // The answers to a command text, used one after another; the last one
    // stays. Commands without a script exit with code 0 and no output.
    void SetAnswer(const QString& command, const Answer& answer);
    void SetAnswers(const QString& command, const QList<Answer>& answers);
    void SetDefaultAnswer(const Answer& answer);

    // Every command text received, in order, and the time-outs sent with them.
    QStringList Commands() const;
    QList<int> Timeouts() const;
    int Count(const QString& command) const;
    void ClearCommands();
    // Waits until that many commands arrived.
    bool WaitForCommands(int count, int timeoutMs = 5000) const;

    static QByteArray BuildReply(const Answer& answer);

private:
    void Serve();
    void ServeConnection(int fd);
    Answer NextAnswer(const QString& command);

    int m_iListen = -1;
    int m_aiWake[2] = { -1, -1 };
    std::thread m_Thread;
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Changed;
    QMap<QString, QList<Answer>> m_Script;
    Answer m_Default;
    QStringList m_Commands;
    QList<int> m_Timeouts;
    bool m_bStop = false;
};

} // namespace k4test
