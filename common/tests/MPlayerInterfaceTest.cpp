/*
 * Checks the movie player wrapper against a fake player script installed at the player path inside
 * the test sysroot. The script writes each argument it gets on its own line to player.args, and
 * its fifth argument is the command pipe. It holds that pipe open read-write, creates
 * player.ready, then copies every command it reads into player.cmds. Tests poll for these files
 * with WaitFor, because the player runs as a separate process. Other tests build the pipe path
 * themselves and check that only a private FIFO at that path is written to; one test checks the
 * process scan against fake /proc entries.
 */
#include "common/CJXMPlayerInterface.h"

#include "platform/CJXPlatform.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fake player: notes its arguments, holds the pipe open and copies what
// arrives on it. It ends at once when player.exit exists.
const char* const FAKE_PLAYER = R"(#!/bin/sh
printf '%s\n' "$@" > "$K4_SYSROOT/player.args"
[ -e "$K4_SYSROOT/player.exit" ] && exit 0
exec 3<>"$5"
: > "$K4_SYSROOT/player.ready"
exec cat <&3 > "$K4_SYSROOT/player.cmds"
)";

// Counts OnExternalMoveStop calls, so a test can tell a player that ended by itself from one the
// wrapper stopped.
class CountingPlayer : public CJXMPlayerInterface {
public:
    using CJXMPlayerInterface::CJXMPlayerInterface;
    int stops = 0;

protected:
    void OnExternalMoveStop() override { ++stops; }
};

class MPlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The fifo lives under /tmp in the sysroot, so that directory must exist before any start.
        QDir().mkpath(k4test::SysPath("/tmp"));
        const QString player = k4test::SysPath(CJXMPlayerInterface::PLAYER_PATH);
        ASSERT_TRUE(k4test::WriteFile(player, FAKE_PLAYER));
        // Owner-only read, write and execute, which is enough for the wrapper to run the script as
        // the player.
        QFile::setPermissions(player, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The name holds a space and a shell command separator. The checks at 101 and 102 show it
        // reached the player as one argument and was never run by a shell.
        movie = k4test::SysPath("/a movie; touch pwned.mp4");
        ASSERT_TRUE(k4test::WriteFile(movie, "frames"));
    }

    // Waits (briefly) until the condition holds.
    template <class F> static bool WaitFor(F condition)
    {
        // Polls every 5 ms and gives up after 5 seconds, so a hung player fails the test instead
        // of stalling it.
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > 5000)
                return false;
            QThread::msleep(5);
        }
        return true;
    }

    static QString Sys(const char* name) { return k4test::Sysroot() + "/" + name; }
    static QStringList Args()
    {
        // The script ends every argument with a newline, so splitting leaves an empty last element
        // that removeLast drops.
        QStringList lines = QString::fromLocal8Bit(k4test::ReadFile(Sys("player.args"))).split('\n');
        lines.removeLast();
        return lines;
    }

    QString movie;
};

} // namespace

TEST_F(MPlayerTest, MissingMovieOrPlayerStartsNothing)
{
    CJXMPlayerInterface player;
    EXPECT_FALSE(player.StartMovie(0, 0, 320, 240, Sys("nothing.mp4"), false));
    EXPECT_FALSE(player.IsMovieStarted());
    EXPECT_FALSE(player.MovieCommand(CJXMPlayerInterface::MPLAYER_SEEK_BACK));
    EXPECT_FALSE(QFileInfo::exists(CJXMPlayerInterface::GetFifoFileName()));

    // With the movie present but the player binary gone, the start must still fail.
    QFile::remove(k4test::SysPath(CJXMPlayerInterface::PLAYER_PATH));
    EXPECT_FALSE(player.StartMovie(0, 0, 320, 240, movie, false));
    EXPECT_FALSE(player.IsMovieStarted());
}

TEST_F(MPlayerTest, ArgumentsAsAListAndCommandsInOrder)
{
    CountingPlayer player;
    ASSERT_TRUE(player.StartMovie(1, 2, 320, 240, movie, false));
    EXPECT_TRUE(player.IsMovieStarted());
    // The player writes player.ready only after opening the pipe, so commands sent after this
    // point have a reader.
    ASSERT_TRUE(WaitFor([] { return QFileInfo::exists(Sys("player.ready")); }));

    const QString fifo = CJXMPlayerInterface::GetFifoFileName();
    EXPECT_EQ(fifo, k4test::SysPath("/tmp/reelplay.pipe"));
    // Order is width, height, x, y, pipe, movie. Without the joystick flag the wrapper adds
    // -nojoystick.
    EXPECT_EQ(Args(), (QStringList { "320", "240", "1", "2", fifo, movie, "-nojoystick" }));
    EXPECT_FALSE(QFileInfo::exists(k4test::SysPath("/pwned.mp4")));
    EXPECT_FALSE(QFileInfo::exists("pwned.mp4"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Only the owner may read or write the pipe.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_TRUE(player.MovieCommand(CJXMPlayerInterface::MPLAYER_PAUSE)) << "the first command is sent";
    EXPECT_TRUE(player.MovieCommand(CJXMPlayerInterface::MPLAYER_SEEK_BACK));
    EXPECT_TRUE(player.MovieCommand(CJXMPlayerInterface::MPLAYER_SEEK_FORWARD));
    EXPECT_TRUE(player.MovieCommand(CJXMPlayerInterface::MPLAYER_RESUME));
    // A command value with nothing mapped to it is refused and writes nothing; the expected output
    // below has just four lines.
    EXPECT_FALSE(player.MovieCommand(CJXMPlayerInterface::EMPlayerCommands(6)));
    // Resume also sends "pause", which makes pause a toggle in the player. The seeks are minus and
    // plus 10.
    const QByteArray expected = "pause\nseek -10\nseek 10\npause\n";
    EXPECT_TRUE(WaitFor([&] { return k4test::ReadFile(Sys("player.cmds")) == expected; }))
        << k4test::ReadFile(Sys("player.cmds")).constData();
    EXPECT_TRUE(player.MovieCommand(CJXMPlayerInterface::MPLAYER_QUIT));

    // "quit" stopped the player: by its pid, no killall.
    EXPECT_FALSE(player.IsMovieStarted());
    EXPECT_FALSE(player.IsMovieProcessStarted());
    // OnExternalMoveStop fires only when the player ends on its own, not after a quit sent by the
    // wrapper.
    EXPECT_EQ(player.stops, 0) << "stopped by us, not by itself";
    EXPECT_TRUE(k4test::StubLog().isEmpty()) << qPrintable(k4test::StubLog().join("|"));
    // Once stopped, commands are refused because nothing is started.
    EXPECT_FALSE(player.MovieCommand(CJXMPlayerInterface::MPLAYER_PAUSE));
}

TEST_F(MPlayerTest, JoystickAndLoopOptions)
{
    // True turns the joystick on, which replaces -nojoystick with an -input js-dev option for the
    // hard-key device.
    CJXMPlayerInterface player(true);
    ASSERT_TRUE(player.StartMovie(0, 0, 320, 240, movie, true));
    ASSERT_TRUE(WaitFor([] { return QFileInfo::exists(Sys("player.ready")); }));
    // The last argument true adds "-loop 0".
    EXPECT_EQ(Args(),
        (QStringList { "320", "240", "0", "0", CJXMPlayerInterface::GetFifoFileName(), movie, "-input",
            "js-dev=" + CJXPlatform::Path("/dev/JXHardKeys"), "-loop", "0" }));
    player.StopMovie();
    EXPECT_FALSE(player.IsMovieStarted());
    EXPECT_FALSE(player.IsMovieProcessStarted());
}

TEST_F(MPlayerTest, TheEndOfThePlayerIsNoticedOnce)
{
    // With player.exit present, the script exits right after writing its arguments, so the player
    // ends by itself.
    ASSERT_TRUE(k4test::WriteFile(Sys("player.exit"), ""));
    CountingPlayer player;
    ASSERT_TRUE(player.StartMovie(0, 0, 320, 240, movie, false));
    EXPECT_TRUE(WaitFor([&] { return !player.IsMovieStarted(); }));
    // Later queries and StopMovie must not report the same end again; the count stays at 1.
    EXPECT_EQ(player.stops, 1);
    EXPECT_FALSE(player.IsMovieStarted());
    EXPECT_EQ(player.stops, 1);
    player.StopMovie();
    EXPECT_EQ(player.stops, 1);
}

TEST_F(MPlayerTest, NoReaderNeitherBlocksNorEndsTheApplication)
{
    const QByteArray fifo = QFile::encodeName(CJXMPlayerInterface::GetFifoFileName());
    // A FIFO with no reader: a blocking open for writing would wait for ever.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    CJXMPlayerInterface player;
    // An open that waited for a reader would never return.
    EXPECT_FALSE(player.MovieCommand(QString("pause")));

    // A reader that goes away: the write fails instead of raising SIGPIPE.
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The reader is non-blocking, so the open and the write succeed while it is open.
    EXPECT_TRUE(player.MovieCommand(QString("pause")));
    ::close(reader);
    EXPECT_FALSE(player.MovieCommand(QString("pause")));
    sigset_t pending;
    sigpending(&pending);
    // No SIGPIPE is left pending either.
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));

    // A pipe path that is not a pipe is refused.
    ::unlink(fifo.constData());
    ASSERT_TRUE(k4test::WriteFile(QString::fromLocal8Bit(fifo), ""));
    // A regular file at the pipe path makes StartMovie fail, rather than the file being used as
    // the command channel.
    EXPECT_FALSE(player.StartMovie(0, 0, 320, 240, movie, false));
}

TEST_F(MPlayerTest, CommandsGoOnlyIntoOurOwnPrivatePipe)
{
    const QByteArray fifo = QFile::encodeName(CJXMPlayerInterface::GetFifoFileName());
    const QByteArray decoy = QFile::encodeName(Sys("decoy.pipe"));
    ::unlink(fifo.constData());
    ::unlink(decoy.constData());
    ASSERT_EQ(::mkfifo(decoy.constData(), 0600), 0);
    // The decoy is opened non-blocking so this open does not wait for a writer and later reads
    // return at once.
    const int decoyReader = ::open(decoy.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(decoyReader, 0);

    // A link at the pipe's place is not followed.
    ASSERT_EQ(::symlink(decoy.constData(), fifo.constData()), 0);
    CJXMPlayerInterface linked;
    EXPECT_FALSE(linked.MovieCommand(QString("pause")));
    char byte = 0;
    // A read of 0 or -1 shows that nothing was written through the link into the decoy.
    EXPECT_LT(::read(decoyReader, &byte, 1), 1);

    // A pipe others may write to is neither used nor kept by the next start.
    ::unlink(fifo.constData());
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // mkfifo's mode is reduced by the umask, so chmod sets the group- and world-writable bits
    // exactly.
    ASSERT_EQ(::chmod(fifo.constData(), 0666), 0);
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    CJXMPlayerInterface open;
    EXPECT_FALSE(open.MovieCommand(QString("pause")));
    // The reader saw no byte, so the command was not written into the shared pipe.
    EXPECT_LT(::read(reader, &byte, 1), 1);
    ::close(reader);
    CountingPlayer player;
    ASSERT_TRUE(player.StartMovie(0, 0, 320, 240, movie, false));
    struct stat st;
    // lstat, not stat, so a link left at the path would show up as a link rather than as its
    // target.
    ASSERT_EQ(::lstat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // The start replaced the loose pipe with a fresh owner-only FIFO.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    player.StopMovie();
    ::close(decoyReader);
    ::unlink(decoy.constData());
}

TEST_F(MPlayerTest, ProcessScanAndNameCheck)
{
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/proc/12/stat"), "12 (bash) S 1 12"));
    // An entry named self, not a number, placed beside the numbered ones; the scan below finds
    // only the numbered ones by name.
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/proc/self/cmdline"), "x"));
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/proc/345/stat"), "345 (mplayer) S 1 345"));
    CJXMPlayerInterface player;
    // The first name has no match, so the second is tried and matches the name in parentheses of
    // entry 345.
    EXPECT_EQ(player.ProccessFind("reelplay", "mplayer"), 345);
    EXPECT_EQ(player.ProccessFind("bash", nullptr), 12);
    // -1 when neither name matches any entry.
    EXPECT_EQ(player.ProccessFind("vlc", "totem"), -1);

    // No command service here; odd names never reach it.
    EXPECT_FALSE(player.CheckProcessName("reelplay"));
    EXPECT_FALSE(player.CheckProcessName("x; poweroff"));
}
