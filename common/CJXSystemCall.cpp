/*
 * Runs shell commands either through the command service's Unix socket or as a forked shell with
 * pipes. Execute serialises callers on one mutex and has RunCommand connect, check the peer's uid,
 * send a length-prefixed request and read a length-checked reply. POpen forks /bin/sh with stdout
 * and stderr on pipes and stores the child pid, which PClose then polls; on a timeout the pid
 * stays set for KillProcess.
 */
#include "common/CJXSystemCall.h"

#include "platform/CJXPlatform.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

const char* const CJXSystemCall::SOCKET_PATH = "/tmp/runit.sock";
const uint32_t CJXSystemCall::MAXIMUM_REPLY_SIZE;
// PClose counts 100 ms per poll whatever this interval is.
int CJXSystemCall::s_iPollIntervalUs = 100000;
long CJXSystemCall::s_lTrustedUid1 = 0;
long CJXSystemCall::s_lTrustedUid2 = -1;
QMutex CJXSystemCall::s_SystemCallMutex;

namespace {

// Reads exactly size bytes; a stream socket may deliver a field in pieces.
bool ReadAll(int fd, void* buffer, size_t size)
{
    char* p = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes means the peer closed the socket before the field was complete.
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool ReadWord(int fd, uint32_t& value)
{
    // Words travel as raw bytes in this host's byte order.
    return ReadAll(fd, &value, sizeof(value));
}

// MSG_NOSIGNAL: a service that went away must not end the application.
bool SendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

class FdCloser {
public:
    explicit FdCloser(int fd)
        : m_fd(fd)
    {
    }
    ~FdCloser() { ::close(m_fd); }

private:
    int m_fd;
};

} // namespace

CJXSystemCall::CJXSystemCall()
    : m_iChildPid(-1)
{
}

CJXSystemCall::~CJXSystemCall() = default;

bool CJXSystemCall::Execute(const char* command, int timeout, QString& output, QString& errors, int* exitCode)
{
    QMutexLocker lock(&s_SystemCallMutex);
    return RunCommand(command, timeout, output, errors, exitCode) >= 0;
}

bool CJXSystemCall::IsTrustedPeer(int fd)
{
    struct ucred cred;
    socklen_t len = sizeof(cred);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return false;
    const long self = long(::geteuid());
    // With the defaults 0 and -1, a peer running as root or under this process's effective uid is
    // accepted.
    for (long trusted : { s_lTrustedUid1, s_lTrustedUid2 }) {
        if (long(cred.uid) == (trusted == -1 ? self : trusted))
            return true;
    }
    return false;
}

int CJXSystemCall::RunCommand(
    const char* command, int timeout, QString& output, QString& errors, int* exitCode)
{
    if (!command)
        return 0;

    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    FdCloser closer(fd);

    const QByteArray path = CJXPlatform::Path8(SOCKET_PATH);
    struct sockaddr_un addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    // A cut path would reach some other socket.
    if (size_t(path.size()) >= sizeof(addr.sun_path))
        return -1;
    std::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
    // The length covers the path without its terminating zero.
    const socklen_t addrLen = socklen_t(offsetof(struct sockaddr_un, sun_path) + path.size());
    if (::connect(fd, reinterpret_cast<struct sockaddr*>(&addr), addrLen) != 0)
        return -1;

    // Anyone may bind the socket path: only hand commands to root or ourselves.
    if (!IsTrustedPeer(fd))
        return -1;

    const uint32_t length = uint32_t(std::strlen(command));
    // Request: total length (12 header bytes plus the command), timeout, command length, then the
    // command without its zero; "ls" gives 14, timeout, 2.
    const uint32_t header[3] = { length + 12, uint32_t(timeout), length };
    QByteArray request(reinterpret_cast<const char*>(header), sizeof(header));
    request.append(command, int(length));
    if (!SendAll(fd, request.constData(), size_t(request.size())))
        return -1;

    uint32_t total = 0, status = 0, code = 0, outLen = 0, errLen = 0;
    // Reply: total, status, exit code, output length, output, error length, errors; the total
    // counts the five words (20 bytes) plus both texts.
    if (!ReadWord(fd, total) || !ReadWord(fd, status) || status != 0)
        return -1;
    // A total beyond any command's output, or lengths that cannot add up to
    // the total, are refused before anything is allocated for them.
    if (total < 20 || total > MAXIMUM_REPLY_SIZE || !ReadWord(fd, code) || !ReadWord(fd, outLen)
        || outLen > total - 20)
        return -1;
    QByteArray out(int(outLen), Qt::Uninitialized);
    // Checked in this order the unsigned subtractions cannot wrap: total 30 and outLen 6 allow
    // errLen up to 4, and the final check needs exactly 4.
    if (!ReadAll(fd, out.data(), outLen) || !ReadWord(fd, errLen) || errLen > total - 20 - outLen)
        return -1;
    QByteArray err(int(errLen), Qt::Uninitialized);
    if (!ReadAll(fd, err.data(), errLen))
        return -1;
    if (total != outLen + errLen + 20)
        return -1;

    output = QString::fromLatin1(out);
    errors = QString::fromLatin1(err);
    if (exitCode)
        *exitCode = int(code);
    return 0;
}

bool CJXSystemCall::POpen(const char* command, int& outFd, int& errFd)
{
    int outPipe[2], errPipe[2];
    if (::pipe(outPipe) != 0)
        return false;
    if (::pipe(errPipe) != 0) {
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        m_iChildPid = -1;
        for (int fd : { outPipe[0], outPipe[1], errPipe[0], errPipe[1] })
            ::close(fd);
        return false;
    }
    if (pid == 0) {
        // The child keeps only the write ends, as its fd 1 and 2; _exit skips the parent's exit
        // handlers and buffered output.
        if (::close(outPipe[0]) != 0 || ::close(errPipe[0]) != 0 || ::dup2(outPipe[1], 1) < 0
            || ::dup2(errPipe[1], 2) < 0 || ::close(outPipe[1]) != 0 || ::close(errPipe[1]) != 0)
            ::_exit(1);
        ::execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
        ::_exit(1);
    }
    m_iChildPid = pid;
    // The parent must drop its write ends, or the reads would never see end of file after the
    // child exits.
    if (::close(outPipe[1]) != 0 || ::close(errPipe[1]) != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        return false;
    }
    outFd = outPipe[0];
    errFd = errPipe[0];
    return true;
}

bool CJXSystemCall::PClose(int outFd, int errFd, int timeout, int& status)
{
    status = 0;
    if (outFd >= 0)
        ::close(outFd);
    if (errFd >= 0)
        ::close(errFd);
    // With no child or no timeout it returns false at once, with status 0.
    if (m_iChildPid <= 0 || timeout <= 0)
        return false;
    for (;;) {
        const pid_t result = ::waitpid(m_iChildPid, &status, WNOHANG);
        // Each poll counts 100 ms: timeout 250 polls three times (150, 50, -50 left) and then
        // returns false, keeping the pid.
        timeout -= 100;
        // A waitpid error also ends the wait and forgets the pid.
        if (result == -1 || result == m_iChildPid) {
            m_iChildPid = -1;
            return true;
        }
        ::usleep(useconds_t(s_iPollIntervalUs));
        if (result != 0 || timeout <= 0)
            return false;
    }
}

void CJXSystemCall::KillProcess(int pid)
{
    if (pid <= 0)
        return;
    // Each signal gets up to 10 polls, about one second with the default interval; a pid that is
    // not this process's child makes waitpid fail, so it returns right after SIGTERM.
    for (int sig : { SIGTERM, SIGKILL }) {
        ::kill(pid, sig);
        for (int i = 0; i < 10; ++i) {
            int status = 0;
            const pid_t result = ::waitpid(pid, &status, WNOHANG);
            if (result == -1 || result == pid)
                return;
            ::usleep(useconds_t(s_iPollIntervalUs));
        }
    }
}
