/*
 * Runs an external player program as a child process and drives it by writing text command lines
 * into a named pipe. StartMovie prepares a FIFO that only this user may use, forks and execs the
 * player with the pipe path among its arguments, and records the child's pid. MovieCommand opens
 * that FIFO lazily, keeps the descriptor and writes one line per command. IsMovieStarted and
 * IsMovieProcessStarted poll the child with a non-blocking wait, so a player that has ended is
 * reaped and forgotten, while StopMovie or a sent quit ends a running one by its pid. Two helpers
 * look up processes by name.
 */
#include "common/CJXMPlayerInterface.h"

#include "common/CJXSystemCall.h"
#include "platform/CJXPlatform.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

const char* const CJXMPlayerInterface::PLAYER_PATH = "/data/kantro/app/reelplay/reelplay";
const char* const CJXMPlayerInterface::KEY_DEVICE = "/dev/JXHardKeys";
QString CJXMPlayerInterface::s_strFifoFileName = "/tmp/reelplay.pipe";

namespace {

// A write to a pipe whose reader has gone raises SIGPIPE; report it as a
// failed write instead of ending the application.
ssize_t WriteWithoutSigpipe(int fd, const char* data, size_t size)
{
    sigset_t pipeSet, oldSet;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE);
    // Blocking SIGPIPE for this thread turns a write to a pipe without a reader into an EPIPE
    // error; the signal then stays pending instead of being delivered.
    pthread_sigmask(SIG_BLOCK, &pipeSet, &oldSet);
    const ssize_t written = ::write(fd, data, size);
    const int error = errno;
    // The SIGPIPE raised by this write is now pending; taking it with a zero timeout keeps it from
    // firing when the old mask is restored. A SIGPIPE that was already pending before the write is
    // left alone, and EINTR retries the wait.
    if (written < 0 && error == EPIPE && !wasPending) {
        const struct timespec none = { 0, 0 };
        while (sigtimedwait(&pipeSet, nullptr, &none) < 0 && errno == EINTR) { }
    }
    pthread_sigmask(SIG_SETMASK, &oldSet, nullptr);
    // Restoring the mask may overwrite errno, so the write's error is put back for the caller.
    errno = error;
    return written;
}

// A FIFO of this user that no one else may read or write.
bool MPlayerFifoIsPrivate(const struct stat& st)
{
    // The 077 bits are the group and other permissions; all of them must be clear.
    return S_ISFIFO(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

} // namespace

CJXMPlayerInterface::CJXMPlayerInterface()
{
    Init();
}

CJXMPlayerInterface::CJXMPlayerInterface(bool joystickSupport)
{
    Init();
    m_bJoystickSupport = joystickSupport;
}

CJXMPlayerInterface::~CJXMPlayerInterface()
{
    if (m_iPipe >= 0)
        ::close(m_iPipe);
}

void CJXMPlayerInterface::Init()
{
    m_iPipe = -1;
    m_bStarted = false;
    m_bJoystickSupport = false;
    m_iPlayerPid = -1;
}

QString CJXMPlayerInterface::GetFifoFileName()
{
    return CJXPlatform::Path(s_strFifoFileName);
}

bool CJXMPlayerInterface::StartMovie(int a, int b, int c, int d, const QString& movieFile, bool loop)
{
    const QByteArray movie = QFile::encodeName(movieFile);
    const QByteArray player = CJXPlatform::Path8(PLAYER_PATH);
    const QByteArray fifo = QFile::encodeName(GetFifoFileName());
    if (::access(movie.constData(), F_OK) != 0 || ::access(player.constData(), F_OK) != 0)
        return false;

    struct stat st;
    // lstat does not follow links, so a symlink at the path is not a FIFO and makes the start
    // fail.
    if (::lstat(fifo.constData(), &st) == 0 && !MPlayerFifoIsPrivate(st)) {
        // Commands must not end up in some other file, nor come from someone
        // else: only a FIFO of our own with a wider mode is made anew.
        if (!S_ISFIFO(st.st_mode) || st.st_uid != ::geteuid() || ::unlink(fifo.constData()) != 0)
            return false;
    }
    // Created only when nothing is at the path; 0600 gives the owner read and write only, and the
    // process umask can only narrow that.
    if (::lstat(fifo.constData(), &st) != 0 && ::mkfifo(fifo.constData(), 0600) != 0)
        return false;

    // Arguments as a list, so a file name is never read by a shell.
    QList<QByteArray> args = { player, QByteArray::number(c), QByteArray::number(d), QByteArray::number(a),
        QByteArray::number(b), fifo, movie };
    if (m_bJoystickSupport)
        args << "-input"
             << "js-dev=" + CJXPlatform::Path8(KEY_DEVICE);
    else
        args << "-nojoystick";
    if (loop)
        args << "-loop"
             << "0";
    QVector<char*> argv;
    // data() gives writable pointers into the byte arrays in args, which must stay alive until
    // execv; the null entry added next closes the list as execv requires.
    for (QByteArray& arg : args)
        argv << arg.data();
    argv << nullptr;

    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    // Only execv runs in the child; if it fails, _exit ends the child with 127 without running the
    // parent's exit handlers or flushing its copied stdio buffers.
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    m_iPlayerPid = pid;
    m_bStarted = true;
    // Polls the child up to ten times with no wait in between; a child that has already ended is
    // reaped and its pid cleared, yet true is still returned.
    for (int i = 0; i < 10 && !IsMovieProcessStarted(); ++i) { }
    return true;
}

void CJXMPlayerInterface::StopMovie()
{
    // IsMovieStarted also notices a player that ended on its own and runs OnExternalMoveStop; the
    // kill is then skipped.
    if (IsMovieStarted())
        KillMovie();
    m_bStarted = false;
}

void CJXMPlayerInterface::KillMovie()
{
    if (m_iPlayerPid > 0)
        CJXSystemCall::KillProcess(m_iPlayerPid);
    m_iPlayerPid = -1;
}

bool CJXMPlayerInterface::MovieCommand(EMPlayerCommands command)
{
    if (!m_bStarted)
        return false;
    QString text;
    switch (command) {
    // Pause and resume send the same text to the player.
    case MPLAYER_PAUSE:
    case MPLAYER_RESUME:
        text = "pause";
        break;
    case MPLAYER_QUIT:
        text = "quit";
        break;
    case MPLAYER_SEEK_BACK:
        text = "seek -10";
        break;
    case MPLAYER_SEEK_FORWARD:
        text = "seek 10";
        break;
    default:
        return false;
    }
    const bool sent = MovieCommand(text);
    // After a quit line is written, the child is also killed through StopMovie.
    if (sent && command == MPLAYER_QUIT)
        StopMovie();
    return sent;
}

bool CJXMPlayerInterface::MovieCommand(const QString& command)
{
    // The descriptor is opened on first use and then kept for later commands.
    if (m_iPipe < 0) {
        // Without blocking: fails at once while no player has the pipe open.
        // Never through a link, and only into our own private FIFO.
        m_iPipe = ::open(
            QFile::encodeName(GetFifoFileName()).constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (m_iPipe < 0)
            return false;
        struct stat st;
        // fstat checks the object actually opened, so a FIFO swapped in after StartMovie's checks
        // is still refused.
        if (::fstat(m_iPipe, &st) != 0 || !MPlayerFifoIsPrivate(st)) {
            ::close(m_iPipe);
            m_iPipe = -1;
            return false;
        }
    }
    // Each command is one Latin-1 line; a partial write counts as a failure.
    const QByteArray line = (command + "\n").toLatin1();
    return WriteWithoutSigpipe(m_iPipe, line.constData(), size_t(line.size())) == line.size();
}

bool CJXMPlayerInterface::IsMovieStarted()
{
    if (!m_bStarted)
        return false;
    if (IsMovieProcessStarted())
        return true;
    OnExternalMoveStop();
    m_bStarted = false;
    return false;
}

bool CJXMPlayerInterface::IsMovieProcessStarted()
{
    // Our own child only: it is reaped here, so a player that has ended is
    // not mistaken for a running one.
    if (m_iPlayerPid <= 0)
        return false;
    int status = 0;
    // WNOHANG gives 0 while the child runs; the pid once it has ended or -1 on error both clear
    // the stored pid.
    if (::waitpid(m_iPlayerPid, &status, WNOHANG) == 0)
        return true;
    m_iPlayerPid = -1;
    return false;
}

long CJXMPlayerInterface::ProccessFind(const char* name1, const char* name2)
{
    const QByteArray procPath = CJXPlatform::Path8("/proc");
    DIR* dir = ::opendir(procPath.constData());
    if (!dir)
        return -1;
    long found = -1;
    while (struct dirent* entry = ::readdir(dir)) {
        const long number = std::strtol(entry->d_name, nullptr, 10);
        if (number < 0)
            continue;
        char path[512];
        std::snprintf(path, sizeof(path), "%s/%ld/stat", procPath.constData(), number);
        FILE* file = std::fopen(path, "r");
        if (!file)
            continue;
        long pid = 0;
        char name[100];
        char state = 0;
        // Reads the pid, the command name between parentheses (at most 99 characters, stopping at
        // the first closing parenthesis) and the state letter.
        const int read = std::fscanf(file, "%ld (%99[^)]) %c", &pid, name, &state);
        std::fclose(file);
        // A stat file that cannot be parsed ends the whole scan, so -1 is returned unless a match
        // came earlier.
        if (read != 3)
            break;
        if ((name1 && std::strcmp(name, name1) == 0) || (name2 && std::strcmp(name, name2) == 0)) {
            found = number;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool CJXMPlayerInterface::CheckProcessName(const QString& name)
{
    // The name goes into a command line: plain process names only.
    static const QRegularExpression plain("^[A-Za-z0-9._-]+$");
    if (!plain.match(name).hasMatch())
        return false;
    CJXSystemCall call;
    QString output, errors;
    int exitCode = 0;
    const QByteArray command = ("pidof " + name).toLatin1();
    // Succeeds only if the command ran and printed more than two characters.
    return call.Execute(command.constData(), 4000, output, errors, &exitCode) && output.length() > 2;
}

void CJXMPlayerInterface::OnExternalMoveStop() { }
