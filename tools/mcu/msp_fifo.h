#pragma once

// The daemon's FIFO server: clients write 140-byte records into one request
// FIFO; special ids are answered by the daemon itself, every other record
// goes to the microcontroller as a frame, and its answer back into the
// client's own answer FIFO.
#include "hwaccess/hwaccess.h" // msp_packet

#include <atomic>

// FIFO_ACK, FIFO_NAK, FIFO_OPEN and FIFO_CLOSE come with the record; the
// other ids the daemon answers itself:
#define FIFO_SET_DEBUG_LEVEL 0xFF01
#define FIFO_STOP 0xFF02
#define FIFO_PING 0xFF05
#define FIFO_STATUS 0xFF06
#define TELE_MSP_DEBUG 0xFFFE

constexpr int FIFO_MAX_CLIENTS = 50;
// A request record that stays incomplete this long is dropped, so the
// request stream realigns.
constexpr int FIFO_PARTIAL_RECORD_MS = 100;
// A frame the line does not take within this time is given up.
constexpr int FIFO_SERIAL_WRITE_MS = 1000;
// How often the request FIFO's path is checked: a FIFO or run directory
// removed or replaced meanwhile is made again.
constexpr int FIFO_CHECK_MS = 1000;

// Debug level of the FIFO server (set through the daemon's debug level).
extern std::atomic<int> dbg_fifo;

// Empties the pid queue, makes the run directory and the request FIFO (mode
// 0600), opens it and registers the "fifo" handler. 0, or -errno; an
// existing request FIFO, or a run directory that is a link, not ours or
// writable by others, is a failure.
int fifo_server_start();
// Starts the thread that reads requests and writes frames to `serial_fd`.
int fifo_thread_start(int serial_fd);
// "fifo" handler: hands a packet from the microcontroller to the client
// whose request waits.
int fifo_route_packet(msp_packet* packet, int user);
// Ends the thread, closes and removes the request FIFO (when its path still
// names it) and closes every answer FIFO.
void fifo_server_stop();

// One complete request record, as the thread handles it.
void fifo_handle_request(msp_packet* record, int serial_fd);

// The queue of the pid whose answer is awaited: adding keeps only the newest.
int msp_pid_add(int pid); // 0, or -12
int msp_pid_get(); // the oldest pid, or 0
