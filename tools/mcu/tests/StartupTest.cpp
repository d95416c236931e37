// Start-up of the daemon: options, environment, the run directory and what
// stops it from starting.
#include "tools/mcu/tests/McuTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace k4mcutest;

namespace {

using StartupTest = McuDaemonTest;

// Starts the daemon and expects it to end with a failure that its standard
// error explains with `why`.
void StartupExpectFailure(Daemon& daemon, const QByteArray& why, const QMap<QByteArray, QByteArray>& env = {})
{
    // The daemon is started with no command-line options, so only `env` differs between the
    // callers' cases.
    ASSERT_TRUE(daemon.Start(QStringList(), env));
    int status = 0;
    // Exited must see the process end within kWaitMs; WIFEXITED then also fails the test if the
    // daemon died from a signal instead of exiting with a non-zero code.
    ASSERT_TRUE(daemon.Exited(kWaitMs, &status));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_TRUE(daemon.Stderr().contains(why)) << daemon.Stderr().toStdString();
}

} // namespace

TEST_F(StartupTest, RequestFifoIsPrivateToTheDaemonsUser)
{
    // With no mask inherited, the 0600 checked below can only come from the mode the daemon sets
    // on the FIFO itself.
    ASSERT_TRUE(m_daemon.Start(QStringList(), {}, true)); // without a file-creation mask
    ASSERT_TRUE(m_daemon.Ready());
    struct stat st;
    // lstat does not follow a symbolic link, so a link placed at the FIFO's path would fail the
    // S_ISFIFO check.
    ASSERT_EQ(lstat(QFile::encodeName(RequestFifo()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Masking with 07777 drops the file-type bits but keeps the setuid, setgid and sticky bits, so
    // the mode must be exactly owner read and write.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(StartupTest, OptionsAndEnvironment)
{
    // "-D" in the one-argument form of the library's restart command, an
    // unknown option, and a KRELAY_DEV that is not used.
    ASSERT_TRUE(
        StartDaemon({ "-d", "-D /tmp/mcudaemon.dbg", "-x", "-d" }, { { "KRELAY_DEV", "/nonexistent" } }));
    Client& client = NewClient();
    ASSERT_TRUE(client.Send(Record(kTeleDebug, QByteArray(), client.Pid())));
    EXPECT_TRUE(m_daemon.WaitForStderr("TELE_MSP_DEBUG {\n")); // level 2
    // The unknown option is reported, yet the debug output above still appears, so the option
    // parsing does not end start-up at "-x".
    EXPECT_TRUE(m_daemon.Stderr().contains("invalid option -- 'x'"));
    // The key still reaches the input proxy, so the nonexistent KRELAY_DEV path neither stopped
    // start-up nor replaced the proxy.
    ExpectKeyForwarded(0x1C);
}

TEST_F(StartupTest, MspDevNamesTheSerialPort)
{
    // With the default simulator gone, only the port that MSP_DEV names can answer, so a reply
    // proves that the variable was used.
    m_sim.Stop(); // nothing at "/dev/ttyS2"
    k4test::McuSimulator other;
    const QString port = k4test::SysPath("/dev/ttyUSB3");
    ASSERT_TRUE(other.Start(port));
    ASSERT_TRUE(StartDaemon({}, { { "MSP_DEV", QFile::encodeName(port) } }));
    Client& client = NewClient();
    EXPECT_EQ(RecordId(client.Request(0x0500, QByteArray())), 0x0501);
    // Received shows the exact frame that the daemon wrote to the second simulator's port.
    EXPECT_EQ(other.Received(), "@0500>FD2D=");
}

TEST_F(StartupTest, MissingSerialPortEndsStartUp)
{
    const QByteArray port = QFile::encodeName(k4test::SysPath("/dev/ttyS9"));
    StartupExpectFailure(
        m_daemon, "cannot open the serial port " + port + ": No such file or directory", { { "MSP_DEV", port } });
    // The serial port is opened before the request FIFO is made, so a failed open leaves no FIFO
    // behind.
    EXPECT_FALSE(QFileInfo::exists(RequestFifo()));
}

TEST_F(StartupTest, MissingEventSinkEndsStartUpBeforeTheFifo)
{
    // The fixture's own event reader is released before the proxy's file is removed under it.
    m_events.reset();
    ASSERT_EQ(unlink(QFile::encodeName(k4test::SysPath("/dev/input/krelay1")).constData()), 0);
    StartupExpectFailure(m_daemon, "cannot open the input proxy 1: No such file or directory");
    EXPECT_FALSE(QFileInfo::exists(RequestFifo()));
}

TEST_F(StartupTest, StaleRequestFifoIsReplaced)
{
    // No daemon reads it: left behind by one that is gone.
    ASSERT_EQ(mkfifo(QFile::encodeName(RequestFifo()).constData(), 0600), 0);
    ASSERT_TRUE(StartDaemon());
    // A reply proves that the new daemon serves on the path that the leftover FIFO had held.
    EXPECT_EQ(RecordId(NewClient().Request(0x0500, QByteArray())), 0x0501);
}

TEST_F(StartupTest, SecondDaemonRefusesAndTheFirstServesOn)
{
    ASSERT_TRUE(StartDaemon());
    Daemon second;
    // A second Daemon with the same environment finds the first one's FIFO in use and must leave
    // both that FIFO and its service untouched.
    StartupExpectFailure(second, "is in use by another daemon");
    EXPECT_TRUE(QFileInfo::exists(RequestFifo()));
    EXPECT_EQ(RecordId(NewClient().Request(0x0500, QByteArray())), 0x0501);

    // Nor does one with a run directory and input proxies of its own take
    // the same line: each would read parts of the other's answers.
    const QString other = k4test::SysPath("/other");
    ASSERT_TRUE(QDir().mkpath(other + "/tmp") && QDir().mkpath(other + "/dev/input"));
    for (const char* proxy : { "/dev/input/krelay0", "/dev/input/krelay1" })
        ASSERT_EQ(mkfifo(QFile::encodeName(other + proxy).constData(), 0600), 0);
    Daemon third;
    // The third daemon has its own sysroot, but MSP_DEV points back at the first daemon's serial
    // port, so only the shared line can cause the refusal.
    StartupExpectFailure(third, "is in use by another daemon",
        { { "K4_SYSROOT", QFile::encodeName(other) },
            { "MSP_DEV", QFile::encodeName(k4test::SysPath("/dev/ttyS2")) } });
    // The refusal comes before the third daemon makes its own FIFO.
    EXPECT_FALSE(QFileInfo::exists(other + "/tmp/.mcudaemon/mcudaemon_fifo"));
    // Several requests in a row, all answered correctly, show that no answer was split with the
    // refused daemon.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RecordId(NewClient().Request(0x0500, QByteArray())), 0x0501);
}

TEST_F(StartupTest, EndedDaemonLeavesNothingThatStopsTheNextStart)
{
    struct Case {
        const char* what;
        int signal;
        bool clean; // ends through its shutdown
    };
    const Case cases[] = {
        { "SIGTERM", SIGTERM, true },
        { "SIGINT", SIGINT, true },
        { "SIGHUP", SIGHUP, true },
        { "SIGKILL", SIGKILL, false },
    };
    // ++pid gives each case's client a new pid, so no registration repeats one from an earlier
    // case.
    uint32_t pid = 0x4600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Daemon daemon;
        ASSERT_TRUE(daemon.Start());
        ASSERT_TRUE(daemon.Ready());
        ASSERT_EQ(kill(daemon.Pid(), c.signal), 0);
        int status = 0;
        ASSERT_TRUE(daemon.Exited(kWaitMs, &status));
        // SIGTERM, SIGINT and SIGHUP go through the shutdown, which ends with status 0 and removes
        // the FIFO; SIGKILL cannot be caught, so its FIFO may be left for the next start to
        // replace.
        if (c.clean) {
            EXPECT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_FALSE(QFileInfo::exists(RequestFifo()));
        } else {
            EXPECT_TRUE(WIFSIGNALED(status));
        }

        // The next start works.
        Daemon next;
        ASSERT_TRUE(next.Start());
        ASSERT_TRUE(next.Ready());
        Client client(++pid);
        ASSERT_TRUE(client.Register());
        EXPECT_EQ(RecordId(client.Request(0x0500, QByteArray())), 0x0501);
        // Each case ends with the next daemon stopped and its FIFO gone, so the following case
        // starts from the same state.
        ASSERT_EQ(kill(next.Pid(), SIGTERM), 0);
        ASSERT_TRUE(next.Exited(kWaitMs, &status));
        EXPECT_FALSE(QFileInfo::exists(RequestFifo()));
    }
}

TEST_F(StartupTest, RunDirectoryThatOthersControlEndsStartUp)
{
    const QByteArray runDir = QFile::encodeName(RunDir());
    const QByteArray target = QFile::encodeName(k4test::SysPath("/target"));
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(target)));

    // A link, to a directory of the same user.
    ASSERT_EQ(rmdir(runDir.constData()), 0);
    ASSERT_EQ(symlink(target.constData(), runDir.constData()), 0);
    // The link's target belongs to the same user, yet it is refused because the run directory
    // itself is not a directory.
    StartupExpectFailure(m_daemon, "run directory " + runDir + ": Not a directory");
    // The target stays empty, so nothing was created through the link.
    EXPECT_TRUE(QDir(QString::fromLocal8Bit(target))
                    .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                    .isEmpty());

    // A directory everyone can write.
    ASSERT_EQ(unlink(runDir.constData()), 0);
    ASSERT_EQ(mkdir(runDir.constData(), 0700), 0);
    // chmod sets 0777 after mkdir because the process's file-creation mask could strip bits from
    // the mode given to mkdir.
    ASSERT_EQ(chmod(runDir.constData(), 0777), 0);
    // A fresh Daemon object is used for the second failed start.
    Daemon second;
    StartupExpectFailure(second, "is not a private directory of this user");
    EXPECT_FALSE(QFileInfo::exists(RequestFifo()));
}

TEST_F(StartupTest, RunDirectoryIsMadeWhenMissing)
{
    ASSERT_EQ(rmdir(QFile::encodeName(RunDir()).constData()), 0);
    ASSERT_TRUE(StartDaemon());
    ASSERT_TRUE(QFileInfo(RunDir()).isDir());
    EXPECT_TRUE(NewClient().Register());
    // The recreated run directory must not be writable by group or others, which is the condition
    // the previous test refuses.
    EXPECT_EQ(QFileInfo(RunDir()).permissions() & (QFile::WriteGroup | QFile::WriteOther), 0);
}
