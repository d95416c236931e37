// What the microcontroller line delivers to the daemon: the bytes arrive in
// reads of the sizes the first input byte chooses, go through the receive
// buffer and msp_receive_frames, which hands every good frame to the
// handlers: the daemon's key and event handlers, which write input records
// to their channels, and one that checks every other packet.
// msp_frame_decode is also run over the whole input, and each frame it
// accepts must come back the same from msp_frame_encode.

#include "fuzz/support/FuzzSupport.h"
#include "tools/mcu/mcudaemon_core.h"
#include "tools/mcu/msp_dispatch.h"
#include "tools/mcu/msp_keyb.h"
#include "tools/mcu/msp_parse.h"
#include "tools/mcu/msp_serial.h"

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

namespace {

int g_serialPipe[2] = { -1, -1 };
// The two input-proxy channels the key and event handlers write to.
int g_serialKeys[2] = { -1, -1 };
int g_serialEvents[2] = { -1, -1 };
int g_serialDispatched = 0;

// Whole 16-byte records of a key or battery type, nothing else.
void SerialDrainChannel(int fd, uint16_t type)
{
    uint8_t record[4096];
    ssize_t n;
    while ((n = read(fd, record, sizeof record)) > 0) {
        K4_FUZZ_CHECK(n % MSP_KEYB_RECORD_SIZE == 0);
        for (ssize_t at = 0; at < n; at += MSP_KEYB_RECORD_SIZE)
            K4_FUZZ_CHECK((record[at + 8] | record[at + 9] << 8) == type);
    }
}

// The handler the other decoded packets reach, as the FIFO handler would.
int SerialFuzzHandler(msp_packet* packet, int)
{
    K4_FUZZ_CHECK(packet->size <= MSP_MAX_DATA);
    ++g_serialDispatched;
    return MSP_HANDLED | MSP_FINAL;
}

void SerialFuzzSetUp()
{
    static const bool done = [] {
        // Damaged frames are logged; the run must not flood the system log.
        setlogmask(LOG_MASK(LOG_EMERG));
        if (pipe2(g_serialPipe, O_NONBLOCK | O_CLOEXEC) != 0
            || pipe2(g_serialKeys, O_NONBLOCK | O_CLOEXEC) != 0
            || pipe2(g_serialEvents, O_NONBLOCK | O_CLOEXEC) != 0)
            k4fuzz::CheckFailed("the pipes open", __FILE__, __LINE__);
        // The daemon's own handlers first, as it registers them.
        if (msp_register_handler("keyboard", msp_keyb_key_handler, g_serialKeys[1]) != 0
            || msp_register_handler("event", msp_keyb_event_handler, g_serialEvents[1]) != 0
            || msp_register_handler("fuzz", SerialFuzzHandler, 0) != 0)
            k4fuzz::CheckFailed("the handler registers", __FILE__, __LINE__);
        return true;
    }();
    (void)done;
}

QByteArray SerialFrame(uint16_t id, const QByteArray& data)
{
    msp_packet packet {};
    packet.id = id;
    packet.size = uint16_t(data.size());
    std::memcpy(packet.data, data.constData(), size_t(data.size()));
    uint8_t out[MSP_FRAME_BUFFER];
    size_t length = 0;
    if (msp_frame_encode(out, &packet, &length) != 0)
        k4fuzz::CheckFailed("the seed frame encodes", __FILE__, __LINE__);
    return QByteArray(reinterpret_cast<const char*>(out), int(length));
}

// Every frame the decoder accepts is what the encoder makes of its packet.
void SerialDecodeAll(const uint8_t* data, size_t size)
{
    const uint8_t* pos = data;
    const uint8_t* const end = data + size;
    while (pos < end) {
        msp_packet packet;
        std::memset(&packet, 0xA5, sizeof packet);
        const uint8_t* frameEnd = nullptr;
        const int result = msp_frame_decode(&packet, &frameEnd, pos, size_t(end - pos));
        if (result == -2 || result == -3)
            return;
        K4_FUZZ_CHECK(result == 0 || result == -1 || result == -4);
        K4_FUZZ_CHECK(frameEnd && frameEnd >= pos && frameEnd < end && *frameEnd == MSP_FRAME_END);
        if (result == 0 || result == -4) {
            K4_FUZZ_CHECK(packet.size <= MSP_MAX_DATA);
            const uint8_t* start = msp_frame_find_start(pos, size_t(end - pos));
            K4_FUZZ_CHECK(start && start < frameEnd);
            msp_packet again = packet;
            uint8_t out[MSP_FRAME_BUFFER];
            size_t length = 0;
            if (msp_frame_encode(out, &again, &length) == 0 && packet.crc != 0 && result == 0) {
                K4_FUZZ_CHECK(length <= size_t(MSP_FRAME_BUFFER - 1));
                msp_packet decoded {};
                const uint8_t* decodedEnd = nullptr;
                K4_FUZZ_CHECK(msp_frame_decode(&decoded, &decodedEnd, out, length) == 0);
                K4_FUZZ_CHECK(decoded.id == packet.id && decoded.size == packet.size);
                K4_FUZZ_CHECK(std::memcmp(decoded.data, packet.data, packet.size) == 0);
            }
        }
        pos = frameEnd + 1;
    }
}

} // namespace

void K4FuzzSeeds(k4fuzz::Seeds& seeds)
{
    const QByteArray key = SerialFrame(MSP_ID_KEY, QByteArray("\x01\x1c", 2));
    const QByteArray event = SerialFrame(MSP_ID_EVENT, QByteArray("\x00\x48\x08\x00", 4));
    const QByteArray battery = SerialFrame(0x040C, QByteArray(28, '\x11'));
    QByteArray escaped;
    for (char c : { '=', '>', '?', '@', 'A', '\0' })
        escaped.append(c);
    const QByteArray special = SerialFrame(0x0309, escaped.repeated(10));
    const QByteArray debug = SerialFrame(MSP_ID_DEBUG_TEXT, "boot 1.0\n");
    seeds.Add("frames", QByteArray(1, char(7)) + key + battery + special + debug + event);
    seeds.Add("noise-between", QByteArray(1, char(3)) + "xx@12" + key + "==>" + battery.left(20) + debug);
    seeds.Add("full-data", QByteArray(1, char(200)) + SerialFrame(0x0500, QByteArray(128, 'z')));
    seeds.Add("all-escaped", QByteArray(1, char(1)) + SerialFrame(0x0501, QByteArray(64, '@')));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    SerialFuzzSetUp();
    SerialDecodeAll(data + 1, size - 1);

    // The daemon's receive loop, one read at a time.
    msp_rx_reset();
    g_serialDispatched = 0;
    const size_t chunk = size_t(data[0]) + 1;
    size_t offset = 1;
    msp_packet packet;
    while (offset < size) {
        const size_t count = std::min(chunk, size - offset);
        if (write(g_serialPipe[1], data + offset, count) != ssize_t(count))
            k4fuzz::CheckFailed("the line takes the bytes", __FILE__, __LINE__);
        offset += count;
        for (;;) {
            uint8_t* start = nullptr;
            const int held = msp_rx_read(g_serialPipe[0], &start);
            K4_FUZZ_CHECK(held >= 0 && held <= MSP_RX_BUFFER_SIZE);
            if (held == 0)
                break;
            K4_FUZZ_CHECK(start);
            msp_receive_frames(start, held, &packet);
            K4_FUZZ_CHECK(msp_rx_free_space() >= 0 && msp_rx_free_space() <= MSP_RX_BUFFER_SIZE);
        }
    }
    SerialDrainChannel(g_serialKeys[0], MSP_KEYB_EV_KEY);
    SerialDrainChannel(g_serialEvents[0], MSP_KEYB_EV_POWER);
    // Whatever a full buffer left behind is dropped for the next input.
    char rest[4096];
    while (read(g_serialPipe[0], rest, sizeof rest) > 0) { }
    msp_rx_reset();
    return 0;
}
