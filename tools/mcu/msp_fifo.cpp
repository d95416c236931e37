#include "tools/mcu/msp_fifo.h"

#include "platform/CJXPlatform.h"
#include "tools/mcu/mcudaemon_core.h"
#include "tools/mcu/msp_dispatch.h"
#include "tools/mcu/msp_parse.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <syslog.h>
#include <system_error>
#include <thread>
#include <unistd.h>

std::atomic<int> dbg_fifo { 0 };

namespace {

constexpr char kFifoRunDir[] = "/tmp/.mcudaemon";
constexpr char kFifoRequestName[] = "mcudaemon_fifo";

struct FifoClient {
    int32_t pid;
    int32_t fd;
};

struct FifoPidNode {
    int pid;
    FifoPidNode* next;
};

std::mutex s_fifoClientMutex;
FifoClient s_fifoClients[FIFO_MAX_CLIENTS];

std::mutex s_fifoQueueMutex;
FifoPidNode* s_fifoQueueHead = nullptr;
int s_fifoQueueCount = 0;

int s_fifoDirFd = -1;
int s_fifoRequestFd = -1;
std::thread s_fifoThread;

bool FifoSlotInUse(const FifoClient& client)
{
    return client.pid != 0 && client.fd > 0;
}

// Under the client mutex.
FifoClient* FifoFindClient(uint32_t pid)
{
    if (pid == 0)
        return nullptr;
    for (FifoClient& client : s_fifoClients) {
        if (FifoSlotInUse(client) && uint32_t(client.pid) == pid)
            return &client;
    }
    return nullptr;
}

bool FifoSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Under the client mutex.
void FifoDropClient(FifoClient* client)
{
    close(client->fd);
    client->pid = 0;
    client->fd = 0;
}

void FifoEmptyQueue()
{
    std::lock_guard<std::mutex> lock(s_fifoQueueMutex);
    while (s_fifoQueueHead) {
        FifoPidNode* next = s_fifoQueueHead->next;
        delete s_fifoQueueHead;
        s_fifoQueueHead = next;
    }
    s_fifoQueueCount = 0;
}

void FifoOnSigpipe(int)
{
    // The write that caused it fails with EPIPE and is logged there.
}

// Writes one record into the answer FIFO of the record's pid. Never waits:
// a full FIFO loses the answer, a FIFO without reader unregisters its client.
void FifoSendToClient(const msp_packet* packet)
{
    std::lock_guard<std::mutex> lock(s_fifoClientMutex);
    FifoClient* client = FifoFindClient(packet->pid);
    if (!client)
        return;
    const ssize_t n = write(client->fd, packet, sizeof *packet);
    if (n == ssize_t(sizeof *packet))
        return;
    if (n < 0 && errno == EPIPE) {
        if (dbg_fifo > 0)
            syslog(LOG_INFO, "catched SIGPIPE");
        syslog(LOG_ERR, "client pid %d has gone: unregistered", int(client->pid));
        FifoDropClient(client);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        syslog(LOG_ERR, "answer FIFO of pid %d is full: answer id %X lost", int(client->pid),
            unsigned(packet->id));
    } else {
        syslog(LOG_ERR, "cannot write to the answer FIFO of pid %d: %d", int(client->pid),
            n < 0 ? -errno : int(n));
    }
}

void FifoAnswer(msp_packet* record, uint16_t id)
{
    record->id = id;
    FifoSendToClient(record);
}

// A request that is not sent: FIFO_NAK at its pid, so the requester's wait
// ends at once.
void FifoRefuse(uint32_t pid)
{
    msp_packet nak;
    std::memset(&nak, 0, sizeof nak);
    nak.id = FIFO_NAK;
    nak.pid = pid;
    FifoSendToClient(&nak);
}

bool FifoIsClient(uint32_t pid)
{
    std::lock_guard<std::mutex> lock(s_fifoClientMutex);
    return FifoFindClient(pid) != nullptr;
}

// Under the client mutex: frees the slots of processes that no longer exist.
void FifoFreeGoneClients()
{
    for (FifoClient& client : s_fifoClients) {
        if (FifoSlotInUse(client) && kill(client.pid, 0) != 0 && errno == ESRCH) {
            syslog(LOG_INFO, "pid %d no longer exists: unregistered", int(client.pid));
            FifoDropClient(&client);
        }
    }
}

FifoClient* FifoFreeSlot()
{
    for (FifoClient& client : s_fifoClients) {
        if (!FifoSlotInUse(client))
            return &client;
    }
    return nullptr;
}

int FifoRegister(uint32_t pid)
{
    if (pid == 0 || pid > uint32_t(INT_MAX))
        return -EINVAL;
    std::lock_guard<std::mutex> lock(s_fifoClientMutex);
    char name[32];
    std::snprintf(name, sizeof name, "%s_%04x", kFifoRequestName, unsigned(pid));
    // A registered pid keeps its answer FIFO while that is the one at its
    // name. A process killed during a request stays registered; a new one
    // that gets its pid makes a FIFO of its own, which the old descriptor
    // would never reach.
    if (FifoClient* client = FifoFindClient(pid)) {
        struct stat held, there;
        if (fstat(client->fd, &held) == 0 && fstatat(s_fifoDirFd, name, &there, AT_SYMLINK_NOFOLLOW) == 0
            && FifoSameFile(held, there))
            return 0;
        FifoDropClient(client);
    }
    // Non-blocking: a FIFO without reader is refused instead of stopping the
    // thread; never through a link, never anything but a FIFO.
    int fd = openat(s_fifoDirFd, name, O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        close(fd);
        return -EINVAL;
    }
    if (fd == 0) { // a slot with descriptor 0 counts as free
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 1);
        close(fd);
        if (moved < 0)
            return -errno;
        fd = moved;
    }
    FifoClient* slot = FifoFreeSlot();
    if (!slot) {
        FifoFreeGoneClients();
        slot = FifoFreeSlot();
    }
    if (!slot) {
        close(fd);
        return -ENOSPC;
    }
    slot->pid = int32_t(pid);
    slot->fd = fd;
    return 0;
}

void FifoUnregister(uint32_t pid)
{
    std::lock_guard<std::mutex> lock(s_fifoClientMutex);
    if (FifoClient* client = FifoFindClient(pid))
        FifoDropClient(client); // the descriptor is gone whatever close says
}

void FifoStatusReport(unsigned selection)
{
    if (dbg_fifo <= 0)
        return;
    syslog(LOG_DEBUG, "STATUS REPORT");
    if (selection & 1) {
        std::lock_guard<std::mutex> lock(s_fifoQueueMutex);
        syslog(LOG_DEBUG, "PID LIST: %d entries", s_fifoQueueCount);
        for (FifoPidNode* node = s_fifoQueueHead; node; node = node->next)
            syslog(LOG_DEBUG, "entry %p = { pid=%d }", static_cast<void*>(node), node->pid);
    }
    if (selection & 2) {
        std::lock_guard<std::mutex> lock(s_fifoClientMutex);
        syslog(LOG_DEBUG, "CLIENT LIST");
        for (int i = 0; i < FIFO_MAX_CLIENTS; ++i) {
            FifoClient& client = s_fifoClients[i];
            syslog(LOG_DEBUG, "client #%d: %p { pid %d, fd %d }", i + 1, static_cast<void*>(&client),
                int(client.pid), int(client.fd));
        }
    }
}

bool FifoIsSpecial(uint16_t id)
{
    if ((id >> 8) != 0xFF)
        return false;
    const unsigned low = id & 0xFF;
    return (low >= 0x01 && low <= 0x06) || low == 0xFE;
}

void FifoHandleSpecial(msp_packet* record)
{
    const int pid = int(record->pid);
    switch (record->id) {
    case FIFO_SET_DEBUG_LEVEL:
        if (record->size == 0)
            return;
        set_debug_level(record->data[0]);
        if (dbg_fifo > 1)
            syslog(LOG_INFO, "Special Packet %04X: debug level set to %d\n", unsigned(record->id),
                int(record->data[0]));
        FifoAnswer(record, FIFO_ACK);
        return;
    case FIFO_STOP:
        daemon_request_stop();
        if (dbg_fifo > 0)
            syslog(LOG_INFO, "Special Packet %04X: Stop Request\n", unsigned(record->id));
        FifoAnswer(record, FIFO_ACK);
        return;
    case FIFO_OPEN: {
        if (dbg_fifo > 0)
            syslog(LOG_DEBUG, "open pid %d", pid);
        const int result = FifoRegister(record->pid);
        if (result < 0)
            syslog(LOG_ERR, "cannot register pid %d: %s", pid, std::strerror(-result));
        FifoAnswer(record, result == 0 ? FIFO_ACK : FIFO_NAK);
        return;
    }
    case FIFO_CLOSE:
        if (dbg_fifo > 0)
            syslog(LOG_DEBUG, "close pid %d", pid);
        FifoAnswer(record, FIFO_ACK);
        FifoUnregister(record->pid);
        return;
    case FIFO_PING:
        if (dbg_fifo > 1)
            syslog(LOG_INFO, "PING from pid %d", pid);
        FifoAnswer(record, FIFO_ACK);
        return;
    case FIFO_STATUS:
        if (dbg_fifo > 1)
            syslog(LOG_INFO, "STAT from pid %d", pid);
        FifoStatusReport(record->data[0]);
        FifoAnswer(record, FIFO_ACK);
        return;
    case TELE_MSP_DEBUG:
        if (dbg_fifo > 1) {
            std::fprintf(stderr, "%s {\n", "TELE_MSP_DEBUG");
            std::fprintf(stderr, "id:%X, sz:%d, crc:%X, pid:%d\n", unsigned(record->id), int(record->size),
                unsigned(record->crc), pid);
            std::fprintf(stderr, "}\n");
        }
        return;
    default:
        return;
    }
}

// Writes the whole frame; false when the line fails or takes nothing for
// FIFO_SERIAL_WRITE_MS.
bool FifoWriteSerial(int fd, const uint8_t* frame, size_t length)
{
    size_t done = 0;
    while (done < length) {
        const ssize_t n = write(fd, frame + done, length - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        pollfd fds[2] = { { fd, POLLOUT, 0 }, { daemon_stop_fd(), POLLIN, 0 } };
        const int r = poll(fds, 2, FIFO_SERIAL_WRITE_MS);
        if (r <= 0 || fds[1].revents)
            return false;
    }
    return true;
}

// A request FIFO that a killed daemon left behind has no reader: it goes.
// One that a daemon reads, or anything else standing there, stays.
int FifoRemoveStale(int dirFd)
{
    struct stat st;
    if (fstatat(dirFd, kFifoRequestName, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : -errno;
    if (!S_ISFIFO(st.st_mode))
        return -EEXIST;
    const int probe = openat(dirFd, kFifoRequestName, O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (probe >= 0) {
        close(probe);
        return -EEXIST;
    }
    if (errno != ENXIO)
        return -errno;
    if (unlinkat(dirFd, kFifoRequestName, 0) != 0)
        return -errno;
    syslog(LOG_INFO, "removed the request FIFO of a daemon that is gone");
    return 0;
}

// Makes the run directory when missing and opens it: a descriptor, or
// -errno. A link or a folder someone else can write would let others choose
// the files this daemon opens.
int FifoOpenRunDir(bool report)
{
    const QByteArray dir = CJXPlatform::Path8(kFifoRunDir);
    mkdir(dir.constData(), 0755); // it may exist
    const int dirFd = open(dir.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) {
        const int error = errno;
        if (report)
            syslog(LOG_ERR, "run directory %s: %s", dir.constData(), std::strerror(error));
        return -error;
    }
    struct stat st;
    if (fstat(dirFd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()
        || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        if (report)
            syslog(LOG_ERR, "run directory %s is not a private directory of this user", dir.constData());
        close(dirFd);
        return -EPERM;
    }
    return dirFd;
}

// Makes the request FIFO in the run directory, in place of a stale one, and
// opens it: a descriptor, or -errno.
int FifoMakeRequestFifo(int dirFd, bool report)
{
    const QByteArray dir = CJXPlatform::Path8(kFifoRunDir);
    if (const int stale = FifoRemoveStale(dirFd)) {
        if (report)
            syslog(LOG_ERR, "FIFO %s/%s is in use or cannot be replaced: %s", dir.constData(),
                kFifoRequestName, std::strerror(-stale));
        return stale;
    }
    // Only the daemon's own user may send requests.
    if (mkfifoat(dirFd, kFifoRequestName, 0600) != 0) {
        const int error = errno;
        if (report)
            syslog(LOG_ERR, "Cannot create FIFO %s/%s: %s", dir.constData(), kFifoRequestName,
                std::strerror(error));
        return -error;
    }
    // Read-write: reading never sees end-of-file when no client is there.
    const int fd = openat(dirFd, kFifoRequestName, O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (report)
            syslog(LOG_ERR, "Cannot open FIFO %s/%s: %s", dir.constData(), kFifoRequestName,
                std::strerror(error));
        unlinkat(dirFd, kFifoRequestName, 0);
        return -error;
    }
    return fd;
}

// One daemon per run directory; the kernel drops the lock with the process,
// however it ends. 0, or -EBUSY.
int FifoLockRunDir(int dirFd, bool report)
{
    if (flock(dirFd, LOCK_EX | LOCK_NB) == 0)
        return 0;
    if (report)
        syslog(LOG_ERR, "another daemon runs in %s", CJXPlatform::Path8(kFifoRunDir).constData());
    return -EBUSY;
}

QByteArray FifoRequestPath()
{
    return CJXPlatform::Path8(kFifoRunDir) + '/' + kFifoRequestName;
}

// True while the request FIFO's path names the FIFO this daemon reads.
bool FifoRequestFifoInPlace()
{
    struct stat ours, there;
    return s_fifoRequestFd >= 0 && fstat(s_fifoRequestFd, &ours) == 0
        && lstat(FifoRequestPath().constData(), &there) == 0 && FifoSameFile(ours, there);
}

// A request FIFO or run directory removed or replaced while the daemon runs
// (a clean-up of /tmp, a hand) is made again: clients would otherwise write
// where nobody reads, while this daemon keeps the line and its lock. What
// stands in the way is reported once and left alone. True when the request
// FIFO is another one now.
bool FifoRestoreRequestFifo()
{
    static bool s_fifoRestoreReported = false;
    if (FifoRequestFifoInPlace()) {
        s_fifoRestoreReported = false;
        return false;
    }
    const bool report = !s_fifoRestoreReported;
    s_fifoRestoreReported = true;
    int dirFd = FifoOpenRunDir(report);
    struct stat was, now;
    if (dirFd >= 0 && fstat(s_fifoDirFd, &was) == 0 && fstat(dirFd, &now) == 0 && FifoSameFile(was, now)) {
        close(dirFd);
        dirFd = s_fifoDirFd; // the lock on it stays
    } else if (dirFd >= 0 && FifoLockRunDir(dirFd, report) != 0) {
        close(dirFd);
        dirFd = -1;
    }
    const int fd = dirFd >= 0 ? FifoMakeRequestFifo(dirFd, report) : -1;
    if (fd < 0) {
        if (dirFd >= 0 && dirFd != s_fifoDirFd)
            close(dirFd);
        return false;
    }
    if (dirFd != s_fifoDirFd) {
        close(s_fifoDirFd);
        s_fifoDirFd = dirFd;
    }
    close(s_fifoRequestFd);
    s_fifoRequestFd = fd;
    s_fifoRestoreReported = false;
    syslog(LOG_WARNING, "the request FIFO %s was gone: made again", FifoRequestPath().constData());
    return true;
}

void FifoThreadMain(int serial_fd)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = FifoOnSigpipe;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
    syslog(LOG_INFO, "FIFO msg receiver thread started");

    msp_packet record;
    std::memset(&record, 0, sizeof record);
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    size_t have = 0;
    auto deadline = std::chrono::steady_clock::now();
    auto nextCheck = deadline + std::chrono::milliseconds(FIFO_CHECK_MS);
    while (!stop_daemon) {
        const auto now = std::chrono::steady_clock::now();
        // Wakes for the next look at the request FIFO's path, and for the end
        // of an incomplete record.
        const auto wake = have > 0 ? std::min(deadline, nextCheck) : nextCheck;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now);
        const int timeout = int(std::max<long long>(0, left.count() + 1)); // never wake before it
        pollfd fds[2] = { { s_fifoRequestFd, POLLIN, 0 }, { daemon_stop_fd(), POLLIN, 0 } };
        const int r = poll(fds, 2, timeout);
        if (r < 0) {
            if (errno != EINTR && daemon_pause(MCUDAEMON_RETRY_MS))
                break;
            continue;
        }
        if (fds[1].revents)
            break;
        if (have > 0 && std::chrono::steady_clock::now() >= deadline) {
            syslog(LOG_ERR, "incomplete request of %d bytes dropped", int(have));
            have = 0;
        }
        if (std::chrono::steady_clock::now() >= nextCheck) {
            nextCheck = std::chrono::steady_clock::now() + std::chrono::milliseconds(FIFO_CHECK_MS);
            if (FifoRestoreRequestFifo()) {
                have = 0; // the rest of that record went with the old FIFO
                continue;
            }
        }
        if (r == 0)
            continue;
        const ssize_t n = read(s_fifoRequestFd, bytes + have, sizeof record - have);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            if (dbg_fifo > 0)
                syslog(LOG_ERR, "Cannot read from FIFO: %d", -EIO);
            if (daemon_pause(MCUDAEMON_RETRY_MS))
                break;
            continue;
        }
        if (n == 0)
            continue;
        if (have == 0)
            deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FIFO_PARTIAL_RECORD_MS);
        have += size_t(n);
        if (have < sizeof record)
            continue;
        fifo_handle_request(&record, serial_fd);
        std::memset(&record, 0, sizeof record);
        have = 0;
    }
}

} // namespace

int msp_pid_add(int pid)
{
    {
        std::lock_guard<std::mutex> lock(s_fifoQueueMutex);
        if (s_fifoQueueCount > 0)
            std::fprintf(stderr, "msp_pid_add( pid=%d )", pid);
    }
    auto* node = new (std::nothrow) FifoPidNode { pid, nullptr };
    if (!node)
        return -ENOMEM;
    std::lock_guard<std::mutex> lock(s_fifoQueueMutex);
    FifoPidNode** tail = &s_fifoQueueHead;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
    ++s_fifoQueueCount;
    while (s_fifoQueueCount > 1) {
        FifoPidNode* oldest = s_fifoQueueHead;
        std::fprintf(stderr, "numpids > 1 !!!! %d\n", s_fifoQueueCount);
        std::fprintf(stderr, "ERR msp_pid_list( pid=%d )", oldest->pid);
        s_fifoQueueHead = oldest->next;
        delete oldest;
        --s_fifoQueueCount;
    }
    return 0;
}

int msp_pid_get()
{
    std::lock_guard<std::mutex> lock(s_fifoQueueMutex);
    FifoPidNode* oldest = s_fifoQueueHead;
    if (!oldest)
        return 0;
    const int pid = oldest->pid;
    s_fifoQueueHead = oldest->next;
    delete oldest;
    --s_fifoQueueCount;
    return pid;
}

int fifo_server_start()
{
    FifoEmptyQueue();
    const int dirFd = FifoOpenRunDir(true);
    if (dirFd < 0)
        return dirFd;
    s_fifoDirFd = dirFd;
    if (const int locked = FifoLockRunDir(dirFd, true))
        return locked;
    const int fd = FifoMakeRequestFifo(dirFd, true);
    if (fd < 0)
        return fd;
    s_fifoRequestFd = fd;
    return msp_register_handler("fifo", fifo_route_packet, 0);
}

int fifo_thread_start(int serial_fd)
{
    if (s_fifoRequestFd < 0 || s_fifoThread.joinable())
        return -EINVAL;
    try {
        s_fifoThread = std::thread(FifoThreadMain, serial_fd);
    } catch (const std::system_error& e) {
        return -e.code().value();
    }
    return 0;
}

int fifo_route_packet(msp_packet* packet, int)
{
    packet->pid = uint32_t(msp_pid_get());
    FifoSendToClient(packet);
    if (dbg_fifo > 0)
        syslog(LOG_DEBUG, "dispatching pkt { id:%X, sz:%d, crc:%X}", unsigned(packet->id), int(packet->size),
            unsigned(packet->crc));
    return MSP_HANDLED;
}

void fifo_server_stop()
{
    if (s_fifoThread.joinable()) {
        if (dbg_fifo > 0)
            syslog(LOG_INFO, "SYSV msg thread: cancel");
        daemon_request_stop();
        s_fifoThread.join();
    }
    // Only the FIFO this daemon reads: what stands in its place is another's.
    if (FifoRequestFifoInPlace())
        unlink(FifoRequestPath().constData());
    if (s_fifoRequestFd >= 0)
        close(s_fifoRequestFd);
    s_fifoRequestFd = -1;
    if (s_fifoDirFd >= 0)
        close(s_fifoDirFd);
    s_fifoDirFd = -1;
    {
        std::lock_guard<std::mutex> lock(s_fifoClientMutex);
        for (FifoClient& client : s_fifoClients) {
            if (FifoSlotInUse(client))
                FifoDropClient(&client);
        }
    }
    FifoEmptyQueue();
}

void fifo_handle_request(msp_packet* record, int serial_fd)
{
    const int pid = int(record->pid);
    if (record->size > MSP_MAX_DATA) {
        if (dbg_fifo > 0)
            syslog(LOG_ERR, "RCV invalid data size %d", int(record->size));
        FifoRefuse(record->pid);
        return;
    }
    if (FifoIsSpecial(record->id)) {
        FifoHandleSpecial(record);
        return;
    }
    uint8_t frame[MSP_FRAME_BUFFER];
    size_t length = 0;
    const int encoded = msp_frame_encode(frame, record, &length);
    if (encoded != 0) {
        syslog(LOG_ERR, "request id %X of pid %d cannot be framed: %d", unsigned(record->id), pid, encoded);
        FifoRefuse(record->pid);
        return;
    }
    if (!FifoIsClient(record->pid)) {
        if (dbg_fifo > 0)
            syslog(LOG_ERR, "Packet for unknown client: pid=%d, pkt={ id:%X, sz:%d, crc:%X }", pid,
                unsigned(record->id), int(record->size), unsigned(record->crc));
        return;
    }
    const int queued = msp_pid_add(pid);
    if (queued < 0) {
        if (dbg_fifo > 0)
            syslog(LOG_ERR, "Cannot enqueue PID: %d", queued);
        FifoRefuse(record->pid);
        return;
    }
    if (!FifoWriteSerial(serial_fd, frame, length)) {
        syslog(LOG_ERR, "cannot write request id %X of pid %d to the line", unsigned(record->id), pid);
        return;
    }
    if (dbg_fifo > 0)
        syslog(LOG_DEBUG, "Wrote to MSP pid %d pkt={ id:%X, sz:%d, crc:%X }", pid, unsigned(record->id),
            int(record->size), unsigned(record->crc));
}
