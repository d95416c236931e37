// The daemon's FIFO request records: the input is a run of 140-byte records
// handed to fifo_handle_request as the FIFO thread does. One client (this
// process) has its answer FIFO; with bit 0 of the first byte set every
// record carries its pid, so opening, requests and answers are reached.
// Every frame the daemon writes to the line must decode to the request.

#include "platform/CJXPlatform.h"
#include "fuzz/support/FuzzSupport.h"
#include "tools/mcu/mcudaemon_core.h"
#include "tools/mcu/msp_fifo.h"
#include "tools/mcu/msp_parse.h"

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

namespace {

int g_fifoLine[2] = { -1, -1 };
int g_fifoAnswers = -1;

void FifoFuzzSetUp()
{
    static const bool done = [] {
        setlogmask(LOG_MASK(LOG_EMERG));
        QDir().mkpath(k4fuzz::Sysroot() + "/tmp");
        if (fifo_server_start() != 0)
            k4fuzz::CheckFailed("the FIFO server starts", __FILE__, __LINE__);
        if (pipe2(g_fifoLine, O_NONBLOCK | O_CLOEXEC) != 0)
            k4fuzz::CheckFailed("the line's pipe opens", __FILE__, __LINE__);
        char name[64];
        std::snprintf(name, sizeof name, "/tmp/.mcudaemon/mcudaemon_fifo_%04x", unsigned(getpid()));
        const QByteArray path = CJXPlatform::Path8(name);
        if (mkfifo(path.constData(), 0600) != 0)
            k4fuzz::CheckFailed("the answer FIFO is made", __FILE__, __LINE__);
        g_fifoAnswers = open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (g_fifoAnswers < 0)
            k4fuzz::CheckFailed("the answer FIFO opens", __FILE__, __LINE__);
        return true;
    }();
    (void)done;
}

msp_packet FifoRecord(uint16_t id, const QByteArray& data)
{
    msp_packet record {};
    record.id = id;
    record.size = uint16_t(data.size());
    std::memcpy(record.data, data.constData(), size_t(data.size()));
    return record;
}

QByteArray FifoBytes(const msp_packet& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record));
}

// The frames written to the line: each decodes to one request of the input.
void FifoCheckLine(const QList<msp_packet>& sent)
{
    QByteArray line;
    char buffer[4096];
    ssize_t n;
    while ((n = read(g_fifoLine[0], buffer, sizeof buffer)) > 0)
        line.append(buffer, int(n));
    const auto* pos = reinterpret_cast<const uint8_t*>(line.constData());
    const uint8_t* const end = pos + line.size();
    while (pos < end) {
        msp_packet decoded {};
        const uint8_t* frameEnd = nullptr;
        K4_FUZZ_CHECK(msp_frame_decode(&decoded, &frameEnd, pos, size_t(end - pos)) == 0);
        bool found = false;
        for (const msp_packet& request : sent) {
            found = found
                || (request.id == decoded.id && request.size == decoded.size
                    && std::memcmp(request.data, decoded.data, request.size) == 0);
        }
        K4_FUZZ_CHECK(found);
        pos = frameEnd + 1;
    }
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    QByteArray session(1, char(1));
    session += FifoBytes(FifoRecord(FIFO_OPEN, QByteArray()));
    session += FifoBytes(FifoRecord(0x040B, QByteArray()));
    session += FifoBytes(FifoRecord(0x0308, QByteArray("\x01\x00\x00\x00\x10\x00\x00\x00", 8)));
    session += FifoBytes(FifoRecord(FIFO_PING, QByteArray()));
    session += FifoBytes(FifoRecord(FIFO_CLOSE, QByteArray()));
    seeds.Add("session", session);

    QByteArray special(1, char(1));
    special += FifoBytes(FifoRecord(FIFO_SET_DEBUG_LEVEL, QByteArray(1, char(3))));
    special += FifoBytes(FifoRecord(FIFO_STATUS, QByteArray(1, char(7))));
    special += FifoBytes(FifoRecord(TELE_MSP_DEBUG, QByteArray()));
    special += FifoBytes(FifoRecord(FIFO_STOP, QByteArray()));
    seeds.Add("special", special);

    QByteArray stranger(1, char(0));
    msp_packet unknown = FifoRecord(0x0500, QByteArray(128, '@'));
    unknown.pid = 4242;
    stranger += FifoBytes(unknown);
    msp_packet oversized = FifoRecord(0x0300, QByteArray());
    oversized.size = 200;
    stranger += FifoBytes(oversized);
    seeds.Add("stranger", stranger);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    FifoFuzzSetUp();
    const bool own = (data[0] & 1) != 0;
    QList<msp_packet> sent;
    for (size_t offset = 1; offset < size; offset += sizeof(msp_packet)) {
        msp_packet record {};
        std::memcpy(&record, data + offset, std::min(sizeof record, size - offset));
        if (own)
            record.pid = uint32_t(getpid());
        sent.append(record);
        fifo_handle_request(&record, g_fifoLine[1]);
    }
    FifoCheckLine(sent);

    // Back to the state of the start: no client, no waiting pid, no stop,
    // debug level 0, no answers left in the FIFO.
    msp_packet close = FifoRecord(FIFO_CLOSE, QByteArray());
    close.pid = uint32_t(getpid());
    fifo_handle_request(&close, g_fifoLine[1]);
    char buffer[4096];
    while (read(g_fifoAnswers, buffer, sizeof buffer) > 0) { }
    while (msp_pid_get() != 0) { }
    set_debug_level(0);
    stop_daemon = 0;
    return 0;
}
