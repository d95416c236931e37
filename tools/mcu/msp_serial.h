#pragma once

// The serial port to the microcontroller and the receive buffer in which its
// bytes wait until whole frames can be cut out of them (one per process).
#include <atomic>
#include <cstddef>
#include <cstdint>

constexpr int MSP_RX_BUFFER_SIZE = 1390;

// Debug level of the serial module (set through the daemon's debug level).
extern std::atomic<int> dbg_serial;

// Opens the port read-write, saves its settings and makes it raw 115200 8N1
// without flow control; pending input is discarded. The descriptor is
// non-blocking: its users wait with poll. The descriptor, or -errno; -EBUSY
// while another process holds the line's lock.
int msp_serial_open(const char* path);
// Restores the saved settings and closes the port (nothing when not open).
void msp_serial_close();
// The open port's descriptor, or -1.
int msp_serial_fd();

// Fill mark to the start; the buffer is empty (all zero).
void msp_rx_init();
// Reads what the free space takes from `fd` in one read. The number of bytes
// held from the buffer start (handed back in `*start`); 0 when the read was
// interrupted or found nothing; -5 when it failed. A full buffer reads nothing.
int msp_rx_read(int fd, uint8_t** start);
// Drops everything before `position`: 0; -22 for null; -14 outside the held bytes.
int msp_rx_compact(const uint8_t* position);
// Empties the buffer and zeroes all of it.
void msp_rx_reset();
// 1,390 minus the bytes held.
int msp_rx_free_space();
