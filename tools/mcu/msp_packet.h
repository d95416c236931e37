#pragma once

// The 140-byte record of the daemon's FIFOs and of packets decoded from the
// microcontroller's line. It is the hardware access library's record; this
// header stands in for that library's header until it is there.
#include <stddef.h>
#include <stdint.h>

typedef struct msp_message {
    uint16_t id; // message id; 1 (FIFO_ACK) or 2 (FIFO_NAK) in answers to special requests
    uint16_t size; // data bytes, at most 128
    uint8_t data[130]; // decoded packets have a NUL after the data
    uint16_t crc; // CRC of the serial frame
    uint32_t pid; // the client's process id
} msp_message;

typedef msp_message msp_packet;

static_assert(offsetof(msp_message, id) == 0, "id at 0");
static_assert(offsetof(msp_message, size) == 2, "size at 2");
static_assert(offsetof(msp_message, data) == 4, "data at 4");
static_assert(offsetof(msp_message, crc) == 134, "crc at 134");
static_assert(offsetof(msp_message, pid) == 136, "pid at 136");
static_assert(sizeof(msp_message) == 140, "msp_message is 140 bytes");
