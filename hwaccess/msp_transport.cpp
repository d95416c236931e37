// Requests to the microcontroller daemon: one record to its server FIFO, one
// answer from a reply FIFO of our own, serialised system-wide by a semaphore.

#include "hwaccess/hwaccess.h"

#include "platform/CJXPlatform.h"
#include "hwaccess/hw_internal.h"

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> s_transportTimeDivisor { 1 };

// Linux leaves the definition of this union to the caller.
union TransportSemun {
    int val;
    struct semid_ds* buf;
    unsigned short* array;
};

long long TransportNowMs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

key_t TransportSemaphoreKey()
{
    const char* text = getenv(MSP_SEMAPHORE_KEY_VARIABLE);
    if (text && *text) {
        char* end = nullptr;
        errno = 0;
        const long key = strtol(text, &end, 0);
        // 0 would be IPC_PRIVATE: a new set on every call.
        if (errno == 0 && end && *end == '\0' && key > 0 && key <= INT_MAX)
            return (key_t)key;
    }
    return MSP_SEMAPHORE_KEY;
}

QByteArray TransportReplyPath(int pid)
{
    char name[sizeof(MSP_REPLY_FIFO_FORMAT) + 16];
    snprintf(name, sizeof(name), MSP_REPLY_FIFO_FORMAT, (unsigned int)pid);
    return CJXPlatform::Path8(name);
}

// Ends a connection whatever state it is in: a request never leaves its
// descriptors or its reply FIFO behind.
void TransportRelease(msp_handle* handle)
{
    if (handle->server_fd >= 0)
        close(handle->server_fd);
    if (handle->reply_fd >= 0)
        close(handle->reply_fd);
    if (handle->pid != 0)
        unlink(TransportReplyPath(handle->pid).constData());
    handle->server_fd = -1;
    handle->reply_fd = -1;
    handle->pid = 0;
}

// Waits until `fd` is ready for `events` or the deadline passes (deadline < 0:
// no limit). 1 ready, 0 time-out, negative error number.
int TransportWait(int fd, short events, long long deadline)
{
    for (;;) {
        int wait = -1;
        if (deadline >= 0) {
            const long long left = deadline - TransportNowMs();
            if (left <= 0)
                return 0;
            wait = left > INT_MAX ? INT_MAX : (int)left;
        }
        struct pollfd p = { fd, events, 0 };
        const int n = poll(&p, 1, wait);
        if (n > 0)
            return 1;
        if (n == 0)
            return 0;
        if (errno != EINTR)
            return -errno;
    }
}

// Single-quoted for the shell, whatever the sysroot's name holds.
QByteArray TransportShellQuote(const QByteArray& text)
{
    QByteArray quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

int TransportShell(const QByteArray& command)
{
    return system(command.constData());
}

} // namespace

int HwScaledMs(int ms)
{
    if (ms <= 0)
        return ms;
    const int scaled = ms / s_transportTimeDivisor.load();
    return scaled > 0 ? scaled : 1;
}

void HwPauseMs(int ms)
{
    const int scaled = ms / s_transportTimeDivisor.load();
    if (scaled <= 0)
        return;
    struct timespec ts = { scaled / 1000, (long)(scaled % 1000) * 1000000L };
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) { }
}

extern "C" {

void msp_set_time_divisor(int divisor)
{
    s_transportTimeDivisor.store(divisor > 0 ? divisor : 1);
}

int semaphore_setval(int sem_id)
{
    TransportSemun arg;
    arg.val = 1;
    return semctl(sem_id, 0, SETVAL, arg) == 0 ? 1 : 0;
}

int semaphore_get(void)
{
    const key_t key = TransportSemaphoreKey();
    // Private to the user the programs and the daemon run as.
    const int id = semget(key, 1, IPC_CREAT | IPC_EXCL | 0600);
    if (id >= 0) {
        if (!semaphore_setval(id))
            return -ENOENT;
        return id;
    }
    if (errno == EEXIST)
        return semget(key, 1, 0600);
    return id;
}

int semaphore_p(int sem_id)
{
    struct sembuf op = { 0, -1, IPC_NOWAIT | SEM_UNDO };
    return semop(sem_id, &op, 1) == 0 ? 1 : 0;
}

int semaphore_v(int sem_id)
{
    struct sembuf op = { 0, 1, SEM_UNDO };
    if (semop(sem_id, &op, 1) == 0)
        return 1;
    fputs("semaphore_v failed\n", stderr);
    return 0;
}

} // extern "C"

namespace {

// Answers still due to tries that ended without them. The daemon hands the
// microcontroller's next answer to whichever process waits newest, so such an
// answer can reach this process's next request. The microcontroller answers
// in request order, so the answers due arrive before a new request's own:
// a record that may be one of them is thrown away and the try waits on.
// An answer is taken as lost once the library's longest wait has passed
// since its try, so a lost one costs a later request one try, never a wrong
// value. Answers due from a daemon that was since replaced never come.
struct TransportDue {
    uint16_t id; // the answer's id; 0: any
    long long until;
};

struct TransportDueList {
    std::mutex mutex;
    QByteArray daemon; // the server FIFO they are due through
    std::deque<TransportDue> due;
};

TransportDueList& TransportDues()
{
    static TransportDueList list;
    return list;
}

// The server FIFO's path and the file behind it: a restarted daemon makes a
// new one.
QByteArray TransportDaemonIdentity(int fd)
{
    QByteArray identity = CJXPlatform::Path8(MSP_SERVER_FIFO);
    struct statx st;
    if (statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) == 0) {
        identity += ':' + QByteArray::number(st.stx_dev_major) + ':' + QByteArray::number(st.stx_dev_minor)
            + ':' + QByteArray::number((qulonglong)st.stx_ino);
        if (st.stx_mask & STATX_BTIME)
            identity += ':' + QByteArray::number((qlonglong)st.stx_btime.tv_sec) + '.'
                + QByteArray::number(st.stx_btime.tv_nsec);
    }
    return identity;
}

void TransportDueFrom(const QByteArray& daemon)
{
    TransportDueList& list = TransportDues();
    std::lock_guard<std::mutex> lock(list.mutex);
    if (list.daemon != daemon) {
        list.daemon = daemon;
        list.due.clear();
    }
}

void TransportDueAdd(uint16_t id, int count, long long since)
{
    TransportDueList& list = TransportDues();
    std::lock_guard<std::mutex> lock(list.mutex);
    const long long until = since + HwScaledMs(MSP_OPEN_CLOSE_TIMEOUT_MS);
    for (int i = 0; i < count; ++i)
        list.due.push_back({ id, until });
}

// True when a record with this id may be an answer still due; it and every
// answer due before it have then come or been dropped on the way.
bool TransportDueTake(uint16_t id)
{
    TransportDueList& list = TransportDues();
    std::lock_guard<std::mutex> lock(list.mutex);
    const long long now = TransportNowMs();
    while (!list.due.empty() && list.due.front().until <= now)
        list.due.pop_front();
    for (size_t i = 0; i < list.due.size(); ++i) {
        if (list.due[i].until > now && (list.due[i].id == 0 || list.due[i].id == id)) {
            list.due.erase(list.due.begin(), list.due.begin() + (long)i + 1);
            return true;
        }
    }
    return false;
}

// The answer of a request of its own: every answer due was there before it.
void TransportDueClear()
{
    TransportDueList& list = TransportDues();
    std::lock_guard<std::mutex> lock(list.mutex);
    list.due.clear();
}

// The daemon answers its own records (FIFO_OPEN, FIFO_CLOSE) with the record
// itself, only its id changed: no data and the CRC of 0 the library sent. A
// microcontroller's answer carries the CRC of its frame.
bool TransportIsDaemonAnswer(const msp_message& record)
{
    return (record.id == FIFO_ACK || record.id == FIFO_NAK) && record.size == 0 && record.crc == 0;
}

// Throws away what the reply FIFO holds: earlier answers, which count as
// answers due, and what is left of a record cut short.
void TransportDrain(int fd)
{
    msp_message scrap;
    for (int i = 0; i < 1024; ++i) {
        struct pollfd p = { fd, POLLIN, 0 };
        if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN))
            return;
        const ssize_t n = read(fd, &scrap, sizeof(scrap));
        if (n <= 0)
            return;
        if (n == (ssize_t)sizeof(scrap))
            TransportDueTake(scrap.id);
    }
}

int TransportWrite(msp_handle* handle, msp_message* request, long long deadline)
{
    request->pid = (uint32_t)handle->pid;
    // The server FIFO is non-blocking: a daemon that stops reading must not
    // keep the caller's thread for good once its FIFO is full.
    const unsigned char* out = reinterpret_cast<const unsigned char*>(request);
    size_t sent = 0;
    while (sent < MSP_MESSAGE_SIZE) {
        const ssize_t n = write(handle->server_fd, out + sent, MSP_MESSAGE_SIZE - sent);
        if (n > 0) {
            sent += (size_t)n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return -errno;
        const int ready = TransportWait(handle->server_fd, POLLOUT, deadline);
        if (ready == 0)
            return -EAGAIN;
        if (ready < 0)
            return ready;
    }
    return 0;
}

// One whole record within the deadline, not only its first byte. `got_out`
// (when given) tells how many bytes arrived, so that a caller that tries
// again knows whether a record was cut short.
int TransportRead(msp_handle* handle, msp_message* answer, long long deadline, size_t* got_out)
{
    if (got_out)
        *got_out = 0;
    unsigned char* in = reinterpret_cast<unsigned char*>(answer);
    size_t got = 0;
    while (got < MSP_MESSAGE_SIZE) {
        if (deadline >= 0) {
            const int ready = TransportWait(handle->reply_fd, POLLIN | POLLPRI, deadline);
            if (ready == 0)
                return -EAGAIN;
            if (ready < 0)
                return ready;
        }
        const ssize_t n = read(handle->reply_fd, in + got, MSP_MESSAGE_SIZE - got);
        if (n > 0) {
            got += (size_t)n;
            if (got_out)
                *got_out = got;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return -errno;
        if (n == 0 && deadline < 0)
            return -EIO; // cannot happen on a FIFO we hold open for writing
    }
    return 0;
}

long long TransportDeadline(int timeout_ms)
{
    return timeout_ms > 0 ? TransportNowMs() + timeout_ms : -1;
}

// FIFO_OPEN or FIFO_CLOSE and the daemon's answer to it; a microcontroller
// answer that comes first is one still due and is passed over.
int TransportTellDaemon(msp_handle* handle, msp_message* record, int timeout_ms)
{
    const long long deadline = TransportDeadline(timeout_ms);
    TransportDrain(handle->reply_fd);
    int result = TransportWrite(handle, record, deadline);
    msp_message answer;
    while (result == 0) {
        result = TransportRead(handle, &answer, deadline, nullptr);
        if (result == 0 && TransportIsDaemonAnswer(answer))
            return 0;
        if (result == 0)
            TransportDueTake(answer.id);
    }
    return result;
}

} // namespace

extern "C" {

int msp_tell(msp_handle* handle, msp_message* request, msp_message* answer, int timeout_ms)
{
    if (!handle || !request || request->size > MSP_MAX_DATA)
        return -EINVAL;
    const long long deadline = TransportDeadline(timeout_ms);
    if (answer)
        TransportDrain(handle->reply_fd);
    const int result = TransportWrite(handle, request, deadline);
    if (result != 0 || !answer)
        return result;
    return TransportRead(handle, answer, deadline, nullptr);
}

int msp_open(msp_handle* handle)
{
    if (!handle)
        return -EINVAL;
    handle->server_fd = -1;
    handle->reply_fd = -1;
    handle->pid = (int)getpid();

    const QByteArray reply = TransportReplyPath(handle->pid);
    unlink(reply.constData());
    // Only this user may answer into our FIFO.
    if (mkfifo(reply.constData(), 0600) != 0) {
        const int result = -errno;
        handle->pid = 0;
        return result;
    }
    handle->server_fd
        = open(CJXPlatform::Path8(MSP_SERVER_FIFO).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (handle->server_fd < 0) {
        const int result = -errno;
        TransportRelease(handle);
        return result;
    }
    handle->reply_fd = open(reply.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (handle->reply_fd < 0) {
        const int result = -errno;
        TransportRelease(handle);
        return result;
    }
    TransportDueFrom(TransportDaemonIdentity(handle->server_fd));

    msp_message hello;
    memset(&hello, 0, sizeof(hello));
    hello.id = FIFO_OPEN;
    // A FIFO_NAK counts as success, as it always has.
    const int result = TransportTellDaemon(handle, &hello, HwScaledMs(MSP_OPEN_CLOSE_TIMEOUT_MS));
    if (result != 0)
        TransportRelease(handle);
    return result;
}

int msp_close(msp_handle* handle)
{
    if (!handle || handle->pid == 0 || handle->pid != (int)getpid())
        return -EINVAL;
    msp_message bye;
    memset(&bye, 0, sizeof(bye));
    bye.id = FIFO_CLOSE;
    const int result = TransportTellDaemon(handle, &bye, HwScaledMs(MSP_OPEN_CLOSE_TIMEOUT_MS));
    TransportRelease(handle);
    return result;
}

int msp_request(msp_message* request, msp_message* answer, int timeout_ms, uint16_t expected_id)
{
    msp_handle handle;
    int result = msp_open(&handle);
    if (result != 0) {
        fprintf(stderr, "msp_open failed %d\n", result);
        return result;
    }

    int tryTimeout = timeout_ms / 4;
    if (timeout_ms > 0 && tryTimeout == 0)
        tryTimeout = 1;
    // A try that timed out may still be answered: the answer is the same
    // for every try and is kept for the next one. Only a record cut short is
    // thrown away, so that the next is read from its first byte.
    size_t got = 0;
    int written = 0;
    long long lastWrite = 0;
    for (int attempt = 0; attempt < MSP_TRIES; ++attempt) {
        if (!request || request->size > MSP_MAX_DATA) {
            result = -EINVAL;
            break;
        }
        const long long deadline = TransportDeadline(tryTimeout);
        if (answer && (attempt == 0 || got != 0))
            TransportDrain(handle.reply_fd);
        got = 0;
        result = TransportWrite(&handle, request, deadline);
        if (result == 0) {
            ++written;
            lastWrite = TransportNowMs();
        }
        while (result == 0 && answer) {
            result = TransportRead(&handle, answer, deadline, &got);
            if (result != 0 || !TransportDueTake(answer->id))
                break;
        }
        if (result == 0) {
            if (answer)
                TransportDueClear();
            // Every try is answered in the end: the answers not read here
            // are due to the next requests.
            TransportDueAdd(expected_id, written - (answer ? 1 : 0), lastWrite);
            // A size past the data field cannot be true of any answer.
            if (answer && ((expected_id != 0 && answer->id != expected_id) || answer->size > MSP_MAX_DATA)) {
                result = -EINVAL;
                fputs("msp_tell wrong data\n", stderr);
            }
            msp_close(&handle);
            return result;
        }
        if (result != -ENODATA && result != -EAGAIN)
            break;
        fprintf(stderr, "msp_tell failed -retry %d %d\n", result, attempt);
        HwPauseMs(MSP_RETRY_PAUSE_MS);
    }
    TransportDueAdd(expected_id, written, lastWrite);
    fprintf(stderr, "msp_tell failed %d\n", result);
    msp_close(&handle);
    return result;
}

int msp_locked_request(msp_message* request, msp_message* answer, int timeout_ms, uint16_t expected_id)
{
    const int sem = semaphore_get();
    if (sem < 0)
        return -ECHILD;
    if (!semaphore_p(sem))
        return -EAGAIN;
    const int result = msp_request(request, answer, timeout_ms, expected_id);
    if (result == -ENODATA || result == -EAGAIN)
        HwPauseMs(MSP_RELEASE_PAUSE_MS);
    semaphore_v(sem);
    return result;
}

} // extern "C"

int HwLockedRequestWaiting(
    msp_message* request, msp_message* answer, int timeout_ms, unsigned short expected_id, int lock_wait_ms)
{
    const int sem = semaphore_get();
    if (sem < 0)
        return -ECHILD;
    const int wait = HwScaledMs(lock_wait_ms);
    struct timespec limit = { wait / 1000, (long)(wait % 1000) * 1000000L };
    struct sembuf op = { 0, -1, SEM_UNDO };
    while (semtimedop(sem, &op, 1, &limit) != 0) {
        // The time left is not given back after a signal: the wait may last
        // longer than asked, never less.
        if (errno != EINTR)
            return -EAGAIN;
    }
    const int result = msp_request(request, answer, timeout_ms, expected_id);
    if (result == -ENODATA || result == -EAGAIN)
        HwPauseMs(MSP_RELEASE_PAUSE_MS);
    semaphore_v(sem);
    return result;
}

extern "C" {

void RestartMCUDAEMON(void)
{
    printf("RestartMCUDAEMON;pid:%d;\n", (int)getpid());
    fflush(stdout);
    TransportShell("killall -9 mcudaemon");
    // Without its old FIFOs the new daemon can create its server FIFO.
    TransportShell("rm -f " + TransportShellQuote(CJXPlatform::Path8(MSP_FIFO_DIR)) + "/*");
    TransportShell("export MSP_DEV=" + TransportShellQuote(CJXPlatform::Path8("/dev/ttyS0")) + ";mcudaemon "
        + TransportShellQuote("-D " + CJXPlatform::Path8("/tmp/mcudaemon.dbg")) + " & ");
    HwPauseMs(MSP_RESTART_PAUSE_MS);
}

} // extern "C"
