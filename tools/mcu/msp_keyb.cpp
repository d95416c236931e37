/*
 * Forwards key and event packets of the microcontroller to two input-proxy devices as fixed
 * 16-byte records. msp_keyb_open keeps one descriptor per channel in s_mspKeybFd and
 * msp_keyb_close releases both. The two handlers do not read that table: they write to the
 * descriptor they are given through MspKeybWrite, which stamps each record with the current time
 * and packs it with msp_keyb_record.
 */
#include "tools/mcu/msp_keyb.h"

#include "platform/CJXPlatform.h"
#include "tools/mcu/msp_dispatch.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

std::atomic<int> dbg_keyb { 0 };

namespace {

// Descriptors of channels 0 and 1; -1 while closed.
int s_mspKeybFd[2] = { -1, -1 };

// Least significant byte first, so the record has the same layout on any host.
void MspKeybPut32(uint8_t* out, uint32_t v)
{
    out[0] = uint8_t(v);
    out[1] = uint8_t(v >> 8);
    out[2] = uint8_t(v >> 16);
    out[3] = uint8_t(v >> 24);
}

void MspKeybPut16(uint8_t* out, uint16_t v)
{
    out[0] = uint8_t(v);
    out[1] = uint8_t(v >> 8);
}

void MspKeybWrite(int fd, uint16_t type, uint16_t code, int32_t value)
{
    timeval now;
    gettimeofday(&now, nullptr);
    uint8_t record[MSP_KEYB_RECORD_SIZE];
    msp_keyb_record(record, now, type, code, value);
    // A proxy that takes nothing loses the record; the line goes on.
    const ssize_t written = write(fd, record, sizeof record);
    (void)written;
}

} // namespace

int msp_keyb_open(int channel)
{
    if (channel < 0 || channel > 1)
        return -EINVAL;
    char device[32];
    std::snprintf(device, sizeof device, "/dev/input/krelay%d", channel);
    const QByteArray path = CJXPlatform::Path8(device);
    const int fd = open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // On failure the channel's earlier descriptor, if any, stays open and in the table.
    if (fd < 0)
        return -errno;
    // A reopened channel replaces its descriptor, and the old one is closed only after the new
    // open has succeeded.
    if (s_mspKeybFd[channel] >= 0)
        close(s_mspKeybFd[channel]);
    s_mspKeybFd[channel] = fd;
    return fd;
}

void msp_keyb_close()
{
    for (int& fd : s_mspKeybFd) {
        if (fd >= 0)
            close(fd);
        // Reset so that a second call or a later open never closes the same descriptor number
        // twice.
        fd = -1;
    }
}

void msp_keyb_record(uint8_t* out, const timeval& time, uint16_t type, uint16_t code, int32_t value)
{
    // tv_sec and tv_usec are cut to 32 bits, and value is stored as its two's-complement bits.
    MspKeybPut32(out, uint32_t(time.tv_sec));
    MspKeybPut32(out + 4, uint32_t(time.tv_usec));
    MspKeybPut16(out + 8, type);
    MspKeybPut16(out + 10, code);
    MspKeybPut32(out + 12, uint32_t(value));
}

int msp_keyb_key_handler(msp_packet* packet, int fd)
{
    // 0 tells the dispatcher the packet is not this handler's; every key packet, even a dropped
    // one, is reported handled and final.
    if (packet->id != MSP_ID_KEY)
        return 0;
    if (packet->size < 2) {
        // Bytes 0 and 1 would be left over from an earlier packet.
        syslog(LOG_ERR, "key packet with %d data bytes dropped", int(packet->size));
        return MSP_HANDLED | MSP_FINAL;
    }
    const int value = packet->data[0];
    const int key = packet->data[1];
    if (dbg_keyb > 1)
        syslog(LOG_DEBUG, "Keypress: key %d, value %d\n", key, value);
    MspKeybWrite(fd, MSP_KEYB_EV_KEY, uint16_t(key), value);
    return MSP_HANDLED | MSP_FINAL;
}

int msp_keyb_event_handler(msp_packet* packet, int fd)
{
    if (packet->id != MSP_ID_EVENT)
        return 0;
    if (packet->size < 4) {
        syslog(LOG_ERR, "event packet with %d data bytes dropped", int(packet->size));
        return MSP_HANDLED | MSP_FINAL;
    }
    const uint16_t code = uint16_t(packet->data[0] | (packet->data[1] << 8));
    // Bytes 2-3 are taken unsigned: data 34 12 FF FF gives code 0x1234 and value 65535, not -1.
    const int32_t value = packet->data[2] | (packet->data[3] << 8);
    MspKeybWrite(fd, MSP_KEYB_EV_POWER, code, value);
    return MSP_HANDLED | MSP_FINAL;
}
