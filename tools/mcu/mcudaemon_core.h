#pragma once

// The microcontroller daemon: debug levels, stop request, the debug-text
// handler, the receive loop's decoding and the program's start-up, loop and
// shutdown.
#include "hwaccess/hwaccess.h" // msp_packet

#include <atomic>
#include <cstdint>

constexpr uint16_t MSP_ID_DEBUG_TEXT = 0xFF80;
constexpr char MCUDAEMON_REVISION[] = "k4 mcudaemon 1.0";
// Pause after a failed read before the next try.
constexpr int MCUDAEMON_RETRY_MS = 100;

// The global debug level and the stop flag (1 ends the daemon).
extern std::atomic<int> dbg;
extern std::atomic<int> stop_daemon;

// Stores max(level, 0) as the global level and derives the module levels:
// FIFO server level, key forwarding level - 2, serial receive level - 4, none
// below 0. The previous global level.
int set_debug_level(int level);

// Makes the descriptor that wakes both threads at a stop: 0, or -errno.
int daemon_stop_init();
// stop_daemon = 1, and both threads wake up.
void daemon_request_stop();
// Readable once a stop was requested (-1 before daemon_stop_init).
int daemon_stop_fd();
// Waits `ms` unless a stop comes first; true when stopping.
bool daemon_pause(int ms);

// "msp_debug" handler: prints the microcontroller's debug text (0xFF80) as
// one line on standard error.
int msp_debug_handler(msp_packet* packet, int user);

// Cuts the frames out of the `held` bytes at the start of the receive buffer,
// dispatches the good ones and drops what cannot be a frame.
void msp_receive_frames(uint8_t* buffer, int held, msp_packet* packet);

// Reads "-d" (debug level one up each time) and "-D value" (ignored).
void mcudaemon_parse_options(int argc, char** argv);

// The whole program: 0 after a stop request, 1 when start-up failed.
int mcudaemon_main(int argc, char** argv);
