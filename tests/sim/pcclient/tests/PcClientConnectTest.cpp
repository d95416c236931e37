// The PC's first request: asked again after each time-out, a bounded number
// of times, against a program side that takes what it wants off the port.

#include "platform/CJXPlatform.h"
#include "tests/sim/pcclient/PcClient.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The program's end of the port: counts the telegrams it reads and answers
// the clock request once it has read `answerAt` of them (0: never).
class PcConnectPeer {
public:
    explicit PcConnectPeer(int answerAt)
        : m_answerAt(answerAt)
    {
        m_fd = ::open(QFile::encodeName(CJXPlatform::Path("/dev/ttygs0")).constData(),
            O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    ~PcConnectPeer()
    {
        Stop();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool IsOpen() const { return m_fd >= 0; }
    void Start() { m_thread = std::thread([this] { Run(); }); }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int Telegrams() const { return m_telegrams; }

private:
    void Run()
    {
        while (!m_stop) {
            pollfd descriptor { m_fd, POLLIN, 0 };
            if (::poll(&descriptor, 1, 50) > 0)
                Take();
        }
        // What the client wrote before it returned is counted too.
        Take();
    }

    void Take()
    {
        char chunk[256];
        const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        for (ssize_t i = 0; i < n; ++i)
            if (chunk[i] == 0x0A && ++m_telegrams == m_answerAt) {
                const QByteArray answer = k4test::PcClient::Frame(0x0991, QByteArray(14, '\1'));
                EXPECT_EQ(::write(m_fd, answer.constData(), size_t(answer.size())), answer.size());
            }
    }

    int m_fd = -1;
    int m_answerAt = 0;
    std::atomic<int> m_telegrams { 0 };
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

TEST(PcClientConnectTest, AsksAgainUntilTheProgramAnswers)
{
    k4test::PcClient pc;
    ASSERT_TRUE(pc.Open());
    // The first request is lost on the program's side (as one that came
    // while the port was opened); the third copy is answered.
    PcConnectPeer peer(3);
    ASSERT_TRUE(peer.IsOpen());
    peer.Start();
    EXPECT_TRUE(pc.Connect(300, 8)) << qPrintable(pc.Error());
    // The next request reads its own answer, nothing left from the first.
    const QByteArray rest = pc.ReadFor(50);
    EXPECT_TRUE(rest.isEmpty()) << rest.toHex().constData();
    peer.Stop();
    // (A loaded machine may let one more time-out pass before the answer.)
    EXPECT_GE(peer.Telegrams(), 3);
}

TEST(PcClientConnectTest, GivesUpAfterItsRepeats)
{
    k4test::PcClient pc;
    ASSERT_TRUE(pc.Open());
    PcConnectPeer peer(0);
    ASSERT_TRUE(peer.IsOpen());
    peer.Start();
    EXPECT_FALSE(pc.Connect(100, 3));
    EXPECT_EQ(pc.Error(), QString("no answer"));
    // Every copy reached the port before the client gave up.
    peer.Stop();
    EXPECT_EQ(peer.Telegrams(), 3);
}

} // namespace
