#pragma once

// The two input-proxy channels: keys of the microcontroller go to channel 0
// as key records, its events (battery state) to channel 1 as type-30 records.
#include "hwaccess/hwaccess.h" // msp_packet

#include <atomic>
#include <cstdint>
#include <sys/time.h>

constexpr uint16_t MSP_ID_KEY = 0x0101;
constexpr uint16_t MSP_ID_EVENT = 0xFE00;
constexpr uint16_t MSP_KEYB_EV_KEY = 1;
constexpr uint16_t MSP_KEYB_EV_POWER = 30;
constexpr int MSP_KEYB_RECORD_SIZE = 16;

// Debug level of the key forwarding (set through the daemon's debug level).
extern std::atomic<int> dbg_keyb;

// Opens "/dev/input/krelay<channel>" (below the sysroot) read-write and
// non-blocking: a proxy that takes nothing drops records instead of stopping
// the serial loop. The descriptor, or -errno.
int msp_keyb_open(int channel);
// Closes both channels.
void msp_keyb_close();

// The 16-byte input record: int32 seconds, int32 microseconds, uint16 type,
// uint16 code, int32 value, little-endian whatever the host's own layout.
void msp_keyb_record(uint8_t* out, const timeval& time, uint16_t type, uint16_t code, int32_t value);

// "keyboard" handler (user value: channel 0 descriptor): key id 0x0101,
// data byte 0 the value, byte 1 the key code.
int msp_keyb_key_handler(msp_packet* packet, int fd);
// "event" handler (user value: channel 1 descriptor): id 0xFE00, code and
// value from data bytes 0-1 and 2-3.
int msp_keyb_event_handler(msp_packet* packet, int fd);
