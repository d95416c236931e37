#include "common/CJXSingleton.h"
#include "platform/CJXPlatform.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCCommunicationManager.h"
#include "pclink/tests/PcLinkFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class PcLinkConnectionTest : public PcLinkTest {
protected:
    void SetUp() override
    {
        PcLinkTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(k4test::SysPath("/tmp")));
        ASSERT_TRUE(k4test::PcClient::SetConnectionState(1));
    }
    void TearDown() override
    {
        CJXSingleton<CPCCommunicationManager>::DestroyInstance();
        PcLinkTest::TearDown();
    }

    static CPCCommunicationManager* StartLink()
    {
        return CJXSingleton<CPCCommunicationManager>::GetInstance();
    }

    // Sends the request until an answer comes (the link may still be
    // opening its port, which discards what came before).
    static bool Ask(
        k4test::PcClient& pc, uint16_t code, k4test::PcClient::Answer& answer, int timeoutMs = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs)
            if (pc.Request(code, QByteArray(), answer, 200))
                return true;
        return false;
    }
};

TEST_F(PcLinkConnectionTest, NothingIsAnsweredBeforeTheStartDelay)
{
    CPCLinkTiming::s_iStartDelayMs = 600;
    k4test::PcClient pc;
    ASSERT_TRUE(pc.Open());
    QElapsedTimer timer;
    timer.start();
    StartLink();
    ASSERT_TRUE(pc.Write(k4test::PcClient::Frame(0x1234, QByteArray())));
    const QByteArray early = pc.ReadFor(400);
    if (timer.elapsed() < 600) {
        EXPECT_TRUE(early.isEmpty());
    }
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(Ask(pc, 0x1234, answer));
    EXPECT_GE(timer.elapsed(), 600);
    EXPECT_EQ(answer.code, 1u);
}

TEST_F(PcLinkConnectionTest, RequestInPiecesIsAnsweredOnceComplete)
{
    k4test::PcClient pc;
    ASSERT_TRUE(pc.Open());
    StartLink();
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(Ask(pc, 0x1234, answer));

    const QByteArray request = k4test::PcClient::Frame(0x4321, "pieces");
    const int third = request.size() / 3;
    for (const QByteArray& piece :
        { request.left(third), request.mid(third, third), request.mid(2 * third) }) {
        EXPECT_TRUE(pc.ReadFor(150).isEmpty());
        ASSERT_TRUE(pc.Write(piece));
    }
    ASSERT_TRUE(pc.ReadAnswer(answer, 3000)) << qPrintable(pc.Error());
    EXPECT_EQ(answer.code, 1u);
    EXPECT_TRUE(pc.ReadFor(300).isEmpty());
}

TEST_F(PcLinkConnectionTest, TwoRequestsInOneWriteGetOneAnswerForTheSecond)
{
    k4test::PcClient pc;
    ASSERT_TRUE(pc.Open());
    StartLink();
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(Ask(pc, 0x1234, answer));
    ASSERT_TRUE(
        pc.Write(k4test::PcClient::Frame(0x1234, QByteArray()) + k4test::PcClient::Frame(2, QByteArray())));
    ASSERT_TRUE(pc.ReadAnswer(answer, 30000)) << qPrintable(pc.Error());
    EXPECT_EQ(answer.code, 2u);
    EXPECT_TRUE(pc.ReadFor(300).isEmpty());
}

TEST_F(PcLinkConnectionTest, SilenceReopensThePortAndANewStateTakesEffect)
{
    k4test::PcClient first;
    ASSERT_TRUE(first.Open());
    StartLink();
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(Ask(first, 0x1234, answer));

    // The cable goes to another host: a new terminal and a new state.
    k4test::PcClient second;
    ASSERT_TRUE(second.Open());
    ASSERT_TRUE(k4test::PcClient::SetConnectionState(2));
    // After the silent period the link opens the port again.
    ASSERT_TRUE(Ask(second, 0x1234, answer));
    EXPECT_EQ(answer.code, 1u);
}

TEST_F(PcLinkConnectionTest, BadInputLeavesTheLinkAnswering)
{
    k4test::PcClient pc;
    ASSERT_TRUE(pc.Open());
    StartLink();
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(Ask(pc, 0x1234, answer));

    QByteArray noise(1024 * 1024, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((qint64(i) * 7919) % 251) == '\x0A' ? 'n' : char((qint64(i) * 7919) % 251);
    const QByteArray request = k4test::PcClient::Frame(0x0992, QByteArray(10, '\x01'));
    CPCByteBuffer::s_ullBytesMoved = 0;
    for (const QByteArray& bad : { noise, request.left(request.size() - 3), QByteArray("\x10\x10\x10\x0A"),
             k4test::PcClient::Frame(0x0991, QByteArray(), 0x2222) }) {
        ASSERT_TRUE(pc.Write(bad));
        pc.ReadFor(100);
    }
    ASSERT_TRUE(Ask(pc, 0x1234, answer));
    EXPECT_EQ(answer.code, 1u);
    // The megabyte of noise, read a piece at a time, cost the receive buffer
    // work in proportion to its size, not to its size times the pieces.
    EXPECT_LE(CPCByteBuffer::s_ullBytesMoved.load(), 8ULL * static_cast<unsigned long long>(noise.size()));
}

TEST_F(PcLinkConnectionTest, WorkingDirectoryMayChangeWhileThePcIsServed)
{
    const QString first = k4test::SysPath("/data/kantro/db2/userfiles/datafiles/First");
    const QString second = k4test::SysPath("/data/kantro/db2/userfiles/datafiles/Second");
    ASSERT_TRUE(QDir().mkpath(first));
    ASSERT_TRUE(QDir().mkpath(second));
    k4test::PcClient pc;
    ASSERT_TRUE(pc.Open());
    CPCCommunicationManager* link = StartLink();
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(Ask(pc, 0x1234, answer));

    link->SetWorkingDirectory(first);

    // The program changes the folder (a user was chosen) while the link
    // thread answers drive requests from it.
    std::atomic<bool> done { false };
    std::atomic<int> changes { 0 };
    std::thread program([&] {
        for (int i = 0; !done; ++i) {
            link->SetWorkingDirectory(i % 2 ? first : second);
            ++changes;
        }
    });
    int asked = 0;
    int answered = 0;
    for (; asked < 2000 && (asked < 20 || changes < 20); ++asked)
        if (Ask(pc, 0x0600, answer) && answer.code == 0x0601)
            ++answered;
    done = true;
    program.join();
    EXPECT_EQ(answered, asked);
    EXPECT_GE(changes, 20);
    const QString now = link->GetWorkingDirectory();
    EXPECT_TRUE(now == QDir(first).canonicalPath() || now == QDir(second).canonicalPath()) << qPrintable(now);
}

TEST_F(PcLinkConnectionTest, StopEndsTheLinkWithinItsBound)
{
    // A silent period of decades: a stop that is not seen between two
    // waits for input would keep the link for good.
    CPCLinkTiming::s_iSecondMs = 1000;
    CPCLinkTiming::s_iInputWaits = std::numeric_limits<int>::max();
    k4test::PcClient pc;
    ASSERT_TRUE(pc.Open());
    CPCCommunicationManager* link = StartLink();
    k4test::PcClient::Answer answer;
    ASSERT_TRUE(Ask(pc, 0x1234, answer));
    EXPECT_TRUE(link->IsRunning());
    // The thread now waits for input.
    link->SetAppAboutToClose(true);
    link->Stop();
    EXPECT_FALSE(link->IsRunning());
    EXPECT_TRUE(link->IsCommunicationShutingDown());
    // Stopping again has nothing left to end.
    link->Stop();
    EXPECT_FALSE(link->IsRunning());
}

TEST_F(PcLinkConnectionTest, LockFileIsPrivateAndNeverFollowsALink)
{
    StartLink();
    const QString path = k4test::SysPath(CPCCommunicationManager::LOCK_FILE);
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    CJXSingleton<CPCCommunicationManager>::DestroyInstance();

    // A link planted at the path: the target stays as it was, the link starts.
    ASSERT_TRUE(QFile::remove(path));
    const QString target = k4test::SysPath("/tmp/precious");
    ASSERT_TRUE(k4test::WriteFile(target, "keep me"));
    ASSERT_TRUE(QFile::link(target, path));
    CPCCommunicationManager* link = StartLink();
    EXPECT_TRUE(link->IsRunning());
    EXPECT_EQ(k4test::ReadFile(target), QByteArray("keep me"));
}

TEST_F(PcLinkConnectionTest, SecondProcessWaitsForTheFirstToEnd)
{
    // Another process holds the lock as the running program's link would.
    // Between the fork and its end it makes system calls only: it needs no
    // lock that another thread of this process may hold at the fork.
    const QByteArray path = QFile::encodeName(k4test::SysPath(CPCCommunicationManager::LOCK_FILE));
    const char* const lockPath = path.constData();
    int held[2];
    int release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(lockPath, O_WRONLY | O_CREAT, 0600);
        const char taken = fd >= 0 && ::lockf(fd, F_LOCK, 0) == 0 ? 't' : 'f';
        char go = 0;
        if (::write(held[1], &taken, 1) != 1 || ::read(release[0], &go, 1) != 1)
            _exit(2);
        _exit(0);
    }
    ::close(held[1]);
    ::close(release[0]);
    char taken = 0;
    EXPECT_EQ(::read(held[0], &taken, 1), 1);
    EXPECT_EQ(taken, 't');
    // The holder ends a while after this process's link has begun to start.
    std::atomic<bool> released { false };
    std::thread releaser([&] {
        pollfd none { held[0], POLLIN, 0 };
        ::poll(&none, 1, 400);
        released = true;
        const char go = 'g';
        if (::write(release[1], &go, 1) != 1) { }
    });
    CPCCommunicationManager* link = StartLink();
    EXPECT_TRUE(released) << "the second link started while the first held the lock";
    releaser.join();
    EXPECT_NE(link, nullptr);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(held[0]);
    ::close(release[1]);
}
