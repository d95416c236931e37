/*
 * Works as a one-shot client of the daemon over named pipes. mc_open makes a reply FIFO named
 * after this process's pid, opens the daemon's request FIFO and registers with FIFO_OPEN. mc_tell
 * writes one whole record stamped with the pid and waits with select for one whole record back.
 * mc_close sends FIFO_CLOSE, and McRelease closes both descriptors, removes the reply FIFO and
 * frees the handle. mc_request wraps all of this in two connections of two tries each, and
 * mc_device_build turns the answer's first four data bytes into the build number that main
 * compares with mc_file_build's.
 */
#include "tools/mcu/msp_compare.h"

#include "platform/CJXPlatform.h"

#include <QByteArray>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint16_t MC_BUILD_REQUEST = 0x0500;

void McPause(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

QByteArray McReplyPath(int pid)
{
    char name[64];
    std::snprintf(name, sizeof name, MSP_REPLY_FIFO_FORMAT, unsigned(pid));
    return CJXPlatform::Path8(name);
}

void McRelease(McHandle* handle)
{
    if (handle->server_fd >= 0)
        close(handle->server_fd);
    if (handle->reply_fd >= 0)
        close(handle->reply_fd);
    unlink(McReplyPath(handle->pid).constData());
    delete handle;
}

} // namespace

// A leftover FIFO from an earlier process with the same pid is removed first, so that mkfifo does
// not fail because the name exists.
int mc_open(McHandle** out, const McWaits& waits)
{
    *out = nullptr;
    const int pid = int(getpid());
    const QByteArray reply = McReplyPath(pid);
    unlink(reply.constData());
    // Only this user may answer into it.
    if (mkfifo(reply.constData(), 0600) != 0)
        return -1;
    // Both descriptors start at -1, so McRelease closes only what was really opened.
    McHandle* handle = new McHandle { -1, -1, pid };
    handle->server_fd
        = open(CJXPlatform::Path8(MSP_SERVER_FIFO).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (handle->server_fd >= 0)
        handle->reply_fd = open(reply.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (handle->server_fd < 0 || handle->reply_fd < 0) {
        McRelease(handle);
        return -1;
    }
    msp_packet hello;
    std::memset(&hello, 0, sizeof hello);
    hello.id = FIFO_OPEN;
    msp_packet answer;
    // Any full record counts as success here: the answer's id is not checked, so a FIFO_NAK also
    // yields 0.
    const int result = mc_tell(handle, &hello, &answer, waits.openCloseMs);
    if (result != 0) {
        McRelease(handle);
        return result;
    }
    *out = handle;
    return 0;
}

int mc_tell(McHandle* handle, msp_packet* request, msp_packet* answer, int timeoutMs)
{
    // An oversized request is refused before anything reaches the daemon.
    if (request->size > MSP_MAX_DATA)
        return -EINVAL;
    request->pid = uint32_t(handle->pid);
    const ssize_t written = write(handle->server_fd, request, sizeof *request);
    if (written < 0)
        return -errno;
    // A short write returns its positive byte count, which callers testing for 0 treat as a
    // failure.
    if (written != ssize_t(sizeof *request))
        return int(written);
    if (!answer)
        return 0;
    // FD_SET is undefined for descriptors at or above FD_SETSIZE.
    if (handle->reply_fd >= FD_SETSIZE)
        return -EBADF;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(handle->reply_fd, &readable);
    // The milliseconds are split into seconds and microseconds, so 2500 ms becomes 2 s and 500000
    // µs.
    timeval wait { timeoutMs / 1000, (timeoutMs % 1000) * 1000 };
    const int ready = select(handle->reply_fd + 1, &readable, nullptr, nullptr, &wait);
    if (ready < 0)
        return -errno;
    if (ready == 0)
        return -EAGAIN;
    const ssize_t got = read(handle->reply_fd, answer, sizeof *answer);
    if (got < 0)
        return -errno;
    return got == ssize_t(sizeof *answer) ? 0 : int(got);
}

void mc_close(McHandle* handle, const McWaits& waits)
{
    if (!handle)
        return;
    msp_packet bye;
    std::memset(&bye, 0, sizeof bye);
    bye.id = FIFO_CLOSE;
    msp_packet answer;
    // The result is ignored: the handle is released whether or not the daemon acknowledged.
    mc_tell(handle, &bye, &answer, waits.openCloseMs);
    McRelease(handle);
}

int mc_request(
    msp_packet* request, msp_packet* answer, int timeoutMs, uint16_t expectedId, const McWaits& waits)
{
    McHandle* handle = nullptr;
    int result = mc_open(&handle, waits);
    if (result != 0)
        return result;
    // If the reopen in round 1 fails, the old handle has already been freed by mc_close, so
    // returning at once leaks nothing.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            mc_close(handle, waits);
            McPause(waits.betweenMs);
            result = mc_open(&handle, waits);
            if (result != 0)
                return result;
            McPause(waits.reopenMs);
        }
        for (int i = 0; i < 2; ++i) {
            if (i > 0)
                McPause(waits.betweenMs);
            // With expectedId 0 any answer is accepted. Otherwise a reply with another id counts
            // as a failed try, and each try overwrites `answer`.
            if (mc_tell(handle, request, answer, timeoutMs) == 0
                && (expectedId == 0 || answer->id == expectedId)) {
                mc_close(handle, waits);
                return 0;
            }
        }
    }
    mc_close(handle, waits);
    return -1;
}

bool mc_answer_build(const msp_packet& answer, long* build)
{
    if (answer.size < 4 || answer.size > MSP_MAX_DATA)
        return false;
    // Little-endian: the bytes 0x39 0x30 0x00 0x00 give 12345. The cast through int32_t turns
    // 0xFFFFFFFF into -1.
    const uint32_t word = uint32_t(answer.data[0]) | uint32_t(answer.data[1]) << 8
        | uint32_t(answer.data[2]) << 16 | uint32_t(answer.data[3]) << 24;
    *build = long(int32_t(word));
    return true;
}

long mc_file_build(std::FILE* file, long deviceBuild)
{
    char line[256];
    // An empty or unreadable file yields deviceBuild, so the comparison never reports it as newer.
    if (!std::fgets(line, sizeof line, file))
        return deviceBuild;
    const char* const blanks = " \t\r\n";
    char* save = nullptr;
    // Only the first line, at most 255 characters, is split in place. The first VERSION_BUILD word
    // decides.
    for (char* word = strtok_r(line, blanks, &save); word; word = strtok_r(nullptr, blanks, &save)) {
        if (std::strcmp(word, "VERSION_BUILD") != 0)
            continue;
        long number = deviceBuild;
        const char* next = strtok_r(nullptr, blanks, &save);
        // "VERSION_BUILD 812" gives 812. A missing word or a non-number falls back to deviceBuild,
        // while "812x" still gives 812.
        if (next && std::sscanf(next, "%ld", &number) != 1)
            number = deviceBuild;
        return number;
    }
    return deviceBuild;
}

// The device's build: 0, or -1 when it cannot be read.
int mc_device_build(long* build)
{
    msp_packet request;
    std::memset(&request, 0, sizeof request);
    request.id = MC_BUILD_REQUEST;
    msp_packet answer;
    std::memset(&answer, 0, sizeof answer);
    // The library's time per request.
    if (mc_request(&request, &answer, MSP_REQUEST_TIMEOUT_MS, 0x0501) != 0)
        return -1;
    // An answer with fewer than four data bytes also counts as unreadable.
    return mc_answer_build(answer, build) ? 0 : -1;
}
