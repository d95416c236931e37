#include "tests/sim/cmdservice/CommandServiceSimulator.h"

#include "common/CJXSystemCall.h"
#include "platform/CJXPlatform.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace k4test {

namespace {

// Appends the word as its four raw bytes in host byte order.
void CmdSimAppendWord(QByteArray& out, uint32_t word)
{
    out.append(reinterpret_cast<const char*>(&word), 4);
}

// Reads exactly size bytes; fails when nothing arrives within five seconds or the peer closes, and
// retries a read interrupted by a signal.
bool CmdSimReadAll(int fd, char* buffer, size_t size)
{
    while (size > 0) {
        pollfd p { fd, POLLIN, 0 };
        if (::poll(&p, 1, 5000) <= 0)
            return false;
        const ssize_t n = ::read(fd, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        buffer += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

CommandServiceSimulator::Answer CommandServiceSimulator::Exit(
    int code, const QByteArray& output, const QByteArray& errors)
{
    Answer answer;
    answer.exitCode = code;
    answer.output = output;
    answer.errors = errors;
    return answer;
}

CommandServiceSimulator::CommandServiceSimulator() = default;

CommandServiceSimulator::~CommandServiceSimulator()
{
    Stop();
}

bool CommandServiceSimulator::Start()
{
    const QByteArray path = CJXPlatform::Path8(CJXSystemCall::SOCKET_PATH);
    QDir().mkpath(QFileInfo(QString::fromLocal8Bit(path)).absolutePath());
    ::unlink(path.constData());
    m_iListen = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (m_iListen < 0)
        return false;
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    // The path needs room for its terminating zero in sun_path.
    if (size_t(path.size()) >= sizeof(addr.sun_path))
        return false;
    std::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
    if (::bind(m_iListen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(m_iListen, 8) != 0)
        return false;
    if (::pipe(m_aiWake) != 0)
        return false;
    m_bStop = false;
    m_Thread = std::thread([this] { Serve(); });
    return true;
}

void CommandServiceSimulator::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStop = true;
    }
    m_Changed.notify_all();
    // The byte makes the poll in Serve return so the thread leaves its loop.
    if (m_aiWake[1] >= 0 && ::write(m_aiWake[1], "x", 1) < 0) {
        // The thread also ends when the pipe closes.
    }
    if (m_Thread.joinable())
        m_Thread.join();
    // Each descriptor goes back to -1, so that the destructor's Stop after an explicit Stop closes
    // nothing twice.
    for (int* fd : { &m_iListen, &m_aiWake[0], &m_aiWake[1] }) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void CommandServiceSimulator::SetAnswer(const QString& command, const Answer& answer)
{
    SetAnswers(command, { answer });
}

void CommandServiceSimulator::SetAnswers(const QString& command, const QList<Answer>& answers)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Script[command] = answers;
}

void CommandServiceSimulator::SetDefaultAnswer(const Answer& answer)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Default = answer;
}

QStringList CommandServiceSimulator::Commands() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Commands;
}

QList<int> CommandServiceSimulator::Timeouts() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Timeouts;
}

int CommandServiceSimulator::Count(const QString& command) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Commands.count(command);
}

void CommandServiceSimulator::ClearCommands()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Commands.clear();
    m_Timeouts.clear();
}

bool CommandServiceSimulator::WaitForCommands(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Changed.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return m_Commands.size() >= count; });
}

QByteArray CommandServiceSimulator::BuildReply(const Answer& answer)
{
    if (!answer.raw.isEmpty())
        return answer.raw;
    QByteArray reply;
    // Five words of four bytes give the 20: total length, service status, exit code, output length
    // and error length. For output "ok" with no errors the first word is 22.
    CmdSimAppendWord(reply, uint32_t(20 + answer.output.size() + answer.errors.size()));
    CmdSimAppendWord(reply, answer.serviceStatus);
    // The exit code sits in bits 8 to 15, so exit code 1 is sent as 0x100.
    CmdSimAppendWord(reply, uint32_t(answer.exitCode & 0xFF) << 8);
    CmdSimAppendWord(reply, uint32_t(answer.output.size()));
    reply.append(answer.output);
    CmdSimAppendWord(reply, uint32_t(answer.errors.size()));
    reply.append(answer.errors);
    return reply;
}

// Called under m_Mutex. A command's answers are used in order, and the last one then repeats; no
// entry or an empty list gives the default.
CommandServiceSimulator::Answer CommandServiceSimulator::NextAnswer(const QString& command)
{
    auto found = m_Script.find(command);
    if (found == m_Script.end() || found->isEmpty())
        return m_Default;
    if (found->size() > 1)
        return found->takeFirst();
    return found->first();
}

void CommandServiceSimulator::Serve()
{
    for (;;) {
        pollfd fds[2] = { { m_iListen, POLLIN, 0 }, { m_aiWake[0], POLLIN, 0 } };
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Any event on the wake pipe, its closing included, ends the thread.
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            const int fd = ::accept(m_iListen, nullptr, nullptr);
            if (fd >= 0) {
                // Connections are served one after another, so a delayed answer also holds up the
                // next caller.
                ServeConnection(fd);
                ::close(fd);
            }
        }
    }
}

void CommandServiceSimulator::ServeConnection(int fd)
{
    uint32_t header[3];
    if (!CmdSimReadAll(fd, reinterpret_cast<char*>(header), sizeof(header)))
        return;
    // Commands of the system are short; refuse what cannot be one.
    if (header[2] > 65536 || header[0] != header[2] + 12)
        return;
    QByteArray text(int(header[2]), '\0');
    if (!CmdSimReadAll(fd, text.data(), header[2]))
        return;
    const QString command = QString::fromLatin1(text);
    Answer answer;
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Commands.append(command);
        m_Timeouts.append(int(header[1]));
        answer = NextAnswer(command);
        m_Changed.notify_all();
        // The delay waits with the lock released. If Stop comes first, the connection closes with
        // no answer.
        if (answer.delayMs > 0
            && m_Changed.wait_for(lock, std::chrono::milliseconds(answer.delayMs), [this] { return m_bStop; }))
            return;
    }
    if (answer.hangUp)
        return;
    const QByteArray reply = BuildReply(answer);
    const char* data = reply.constData();
    size_t left = size_t(reply.size());
    while (left > 0) {
        // MSG_NOSIGNAL keeps a peer that has already closed from raising SIGPIPE. Any failed send
        // drops the rest of the reply.
        const ssize_t n = ::send(fd, data, left, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        data += n;
        left -= size_t(n);
    }
}

} // namespace k4test
