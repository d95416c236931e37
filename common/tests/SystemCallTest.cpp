#include "common/CJXSystemCall.h"

#include "platform/CJXPlatform.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray Words(std::initializer_list<uint32_t> words)
{
    QByteArray out;
    for (uint32_t w : words)
        out.append(reinterpret_cast<const char*>(&w), 4);
    return out;
}

QByteArray Reply(
    uint32_t status, uint32_t code, const QByteArray& out, const QByteArray& err, int totalDelta = 0)
{
    return Words({ uint32_t(20 + out.size() + err.size() + totalDelta), status, code, uint32_t(out.size()) })
        + out + Words({ uint32_t(err.size()) }) + err;
}

// Stand-in for the instrument's command service: accepts one connection on
// the sysroot's socket path, keeps the request and answers a scripted reply.
class FixtureService {
public:
    // holdOpen: after the reply, keep the connection until the client closes
    // it (or five seconds pass), as a service still sending would.
    explicit FixtureService(const QByteArray& reply, bool holdOpen = false)
        : m_reply(reply)
        , m_holdOpen(holdOpen)
    {
        QDir().mkpath(k4test::SysPath("/tmp"));
        const QByteArray path = CJXPlatform::Path8(CJXSystemCall::SOCKET_PATH);
        m_listen = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
        ::unlink(path.constData());
        EXPECT_EQ(::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
        EXPECT_EQ(::listen(m_listen, 1), 0);
        m_thread = std::thread([this] { Serve(); });
    }
    ~FixtureService()
    {
        ::shutdown(m_listen, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_listen);
    }
    // Waits for the exchange to end and gives the request bytes received.
    QByteArray Request()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_request;
    }
    // True when the client hung up while the connection was held open.
    bool ClientHungUp()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_clientHungUp;
    }

private:
    void Serve()
    {
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0)
            return;
        char buffer[4096];
        // Read the announced total, then stop: the client waits for the reply.
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof(buffer))) > 0) {
            m_request.append(buffer, int(n));
            if (m_request.size() >= 4) {
                uint32_t total;
                std::memcpy(&total, m_request.constData(), 4);
                if (uint32_t(m_request.size()) >= total)
                    break;
            }
        }
        if (!m_reply.isEmpty())
            ::send(fd, m_reply.constData(), size_t(m_reply.size()), MSG_NOSIGNAL);
        if (m_holdOpen) {
            pollfd peer { fd, POLLIN, 0 };
            while (::poll(&peer, 1, 5000) > 0) {
                if (::read(fd, buffer, sizeof(buffer)) <= 0) {
                    m_clientHungUp = true;
                    break;
                }
            }
        }
        ::close(fd);
    }

    QByteArray m_reply;
    bool m_holdOpen = false;
    bool m_clientHungUp = false;
    QByteArray m_request;
    int m_listen = -1;
    std::thread m_thread;
};

struct Outputs {
    QString out = "old out";
    QString err = "old err";
    int code = 77;
};

} // namespace

TEST(CJXSystemCall, SendsTheRequestAndTakesTheReply)
{
    FixtureService service(Reply(0, 3, "hello\n", "warn"));
    CJXSystemCall call;
    Outputs o;
    ASSERT_TRUE(call.Execute("hcitl", 4000, o.out, o.err, &o.code));
    EXPECT_EQ(service.Request(), Words({ 17, 4000, 5 }) + "hcitl");
    EXPECT_EQ(o.out, "hello\n");
    EXPECT_EQ(o.err, "warn");
    EXPECT_EQ(o.code, 3);
}

TEST(CJXSystemCall, EmptyOutputTextAndNullExitCodePointer)
{
    FixtureService service(Reply(0, 0, "", "e"));
    CJXSystemCall call;
    Outputs o;
    ASSERT_TRUE(call.Execute("ls", 5000, o.out, o.err, nullptr));
    EXPECT_TRUE(o.out.isEmpty());
    EXPECT_EQ(o.err, "e");
}

TEST(CJXSystemCall, BadRepliesFailAsAWholeAndLeaveOutputsUntouched)
{
    struct Case {
        const char* name;
        QByteArray reply;
    } cases[] = {
        { "status 1 with texts", Reply(1, 0, "out", "err") },
        { "total too large", Reply(0, 0, "out", "err", 1) },
        { "total too small", Reply(0, 0, "out", "err", -1) },
        { "output length beyond the total", Words({ 20, 0, 0, 100 }) + QByteArray(100, 'x') + Words({ 0 }) },
        { "cut after the status", Words({ 20, 0 }) },
        { "cut inside the output", Reply(0, 0, "output", "").left(18) },
        { "no reply", QByteArray() },
    };
    for (const Case& c : cases) {
        FixtureService service(c.reply);
        CJXSystemCall call;
        Outputs o;
        EXPECT_FALSE(call.Execute("true", 4000, o.out, o.err, &o.code)) << c.name;
        EXPECT_EQ(o.out, "old out") << c.name;
        EXPECT_EQ(o.err, "old err") << c.name;
        EXPECT_EQ(o.code, 77) << c.name;
    }
}

TEST(CJXSystemCall, OversizedRepliesAreRefusedBeforeTheirDataArrives)
{
    // Only the head of each reply is sent; the service then waits. A client
    // that allocated for the claimed lengths would sit reading (or abort on
    // a length past 2 GiB) instead of hanging up at once.
    const uint32_t cap = CJXSystemCall::MAXIMUM_REPLY_SIZE;
    struct Case {
        const char* name;
        uint32_t total;
        uint32_t outLen;
    } cases[] = {
        { "output length of 2^31", 0xFFFFFFFFu, 0x80000000u },
        { "total of 2^31 with an empty output", 0x80000000u, 0 },
        { "output just below 2 GiB", 0x7FFFFFFFu, 0x7FFFFFFFu - 20 },
        { "one byte past the cap", cap + 1, cap + 1 - 20 },
    };
    for (const Case& c : cases) {
        FixtureService service(Words({ c.total, 0, 0, c.outLen }), true);
        CJXSystemCall call;
        Outputs o;
        EXPECT_FALSE(call.Execute("cat big", 4000, o.out, o.err, &o.code)) << c.name;
        EXPECT_TRUE(service.ClientHungUp()) << c.name;
        EXPECT_EQ(o.out, "old out") << c.name;
    }

    // A reply of exactly the cap is still taken.
    const QByteArray output(int(cap - 20), 'o');
    FixtureService service(Reply(0, 0, output, ""));
    CJXSystemCall call;
    Outputs o;
    ASSERT_TRUE(call.Execute("cat big", 4000, o.out, o.err, &o.code));
    EXPECT_EQ(o.out.size(), output.size());
}

TEST(CJXSystemCall, NoServiceFailsAndNullCommandSucceedsWithoutOne)
{
    CJXSystemCall call;
    Outputs o;
    EXPECT_FALSE(call.Execute("poweroff", 4000, o.out, o.err, &o.code));
    EXPECT_EQ(o.out, "old out");
    EXPECT_EQ(o.err, "old err");
    EXPECT_EQ(o.code, 77);
    EXPECT_TRUE(call.Execute(nullptr, 4000, o.out, o.err, &o.code));
    EXPECT_EQ(o.out, "old out");
}

TEST(CJXSystemCall, RefusesAServiceOfAForeignUser)
{
    // Make our own uid (and root) count as foreign.
    const long saved1 = CJXSystemCall::s_lTrustedUid1, saved2 = CJXSystemCall::s_lTrustedUid2;
    CJXSystemCall::s_lTrustedUid1 = CJXSystemCall::s_lTrustedUid2 = long(::geteuid()) + 4242;
    FixtureService service(Reply(0, 0, "out", ""));
    CJXSystemCall call;
    Outputs o;
    const bool ok = call.Execute("poweroff", 4000, o.out, o.err, &o.code);
    CJXSystemCall::s_lTrustedUid1 = saved1;
    CJXSystemCall::s_lTrustedUid2 = saved2;
    EXPECT_FALSE(ok);
    EXPECT_TRUE(service.Request().isEmpty()) << "the command went out before the check";
    EXPECT_EQ(o.out, "old out");
}

namespace {

// Shortens the poll pause of PClose/KillProcess for the test.
class ShortPolls {
public:
    explicit ShortPolls(int us)
        : m_saved(CJXSystemCall::s_iPollIntervalUs)
    {
        CJXSystemCall::s_iPollIntervalUs = us;
    }
    ~ShortPolls() { CJXSystemCall::s_iPollIntervalUs = m_saved; }

private:
    int m_saved;
};

QByteArray ReadFd(int fd)
{
    QByteArray all;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof(buffer))) > 0)
        all.append(buffer, int(n));
    return all;
}

bool Alive(int pid)
{
    return ::waitpid(pid, nullptr, WNOHANG) == 0;
}

// After KillProcess: 0 when its polls reaped the child, else the signal that
// ended it (-1: it ended by itself). On a loaded machine a killed child can
// end only after the polls gave up.
int SysCallEndingSignal(int pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return 0;
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

} // namespace

TEST(CJXSystemCall, POpenGivesOutputAndErrorsAndPCloseReapsTheChild)
{
    CJXSystemCall call;
    int outFd = -1, errFd = -1;
    ASSERT_TRUE(call.POpen("echo one; echo two >&2; exit 3", outFd, errFd));
    EXPECT_GT(call.GetChildPid(), 0);
    EXPECT_EQ(ReadFd(outFd), "one\n");
    EXPECT_EQ(ReadFd(errFd), "two\n");
    int status = -1;
    EXPECT_TRUE(call.PClose(outFd, errFd, 30000, status));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(call.GetChildPid(), -1);
    EXPECT_FALSE(call.PClose(-1, -1, 1000, status)) << "no child recorded";
}

TEST(CJXSystemCall, PCloseGivesUpAfterItsTimeOutInHundredMsSteps)
{
    CJXSystemCall call;
    int outFd = -1, errFd = -1;
    ASSERT_TRUE(call.POpen("exec sleep 30", outFd, errFd));
    const int pid = call.GetChildPid();
    int status = -1;
    EXPECT_FALSE(call.PClose(outFd, errFd, 0, status)) << "no time-out";
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(call.PClose(-1, -1, 250, status));
    const qint64 elapsed = timer.elapsed();
    EXPECT_GE(elapsed, 280); // three polls, each followed by 100 ms
    // It gave up: the child, which sleeps 30 s, still runs.
    EXPECT_TRUE(Alive(pid));
    EXPECT_EQ(call.GetChildPid(), pid);
    CJXSystemCall::KillProcess(pid);
    EXPECT_NE(SysCallEndingSignal(pid), -1);
}

TEST(CJXSystemCall, KillProcessEscalatesToSigkill)
{
    ShortPolls shortPolls(5000);
    CJXSystemCall call;
    int outFd = -1, errFd = -1;
    // The child ignores SIGTERM, so only SIGKILL ends it.
    ASSERT_TRUE(call.POpen("trap '' TERM; echo ready; exec sleep 30", outFd, errFd));
    const int pid = call.GetChildPid();
    char c;
    ASSERT_EQ(::read(outFd, &c, 1), 1); // the trap is in place
    CJXSystemCall::KillProcess(pid);
    const int killedBy = SysCallEndingSignal(pid);
    EXPECT_TRUE(killedBy == 0 || killedBy == SIGKILL) << killedBy;
    ::close(outFd);
    ::close(errFd);

    // A polite child ends on SIGTERM; a pid of 0 or less is ignored.
    ASSERT_TRUE(call.POpen("exec sleep 30", outFd, errFd));
    const int pid2 = call.GetChildPid();
    CJXSystemCall::KillProcess(pid2);
    EXPECT_NE(SysCallEndingSignal(pid2), -1);
    EXPECT_EQ(call.GetChildPid(), pid2) << "KillProcess leaves the recorded child alone";
    ::close(outFd);
    ::close(errFd);
    CJXSystemCall::KillProcess(0);
    CJXSystemCall::KillProcess(-1);
}
