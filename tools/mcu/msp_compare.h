#pragma once

// The firmware compare client's own, simple FIFO client of the daemon and
// its readers of the build number.

#include "hwaccess/hwaccess.h" // the record and the FIFO names only

#include <cstdio>

struct McHandle {
    int server_fd;
    int reply_fd;
    int pid;
};

// Pauses of a request, in ms; tests may shorten them.
struct McWaits {
    int openCloseMs = 2000;
    int betweenMs = 100; // between exchanges, and after closing
    int reopenMs = 200; // after opening again
};

// Opens a connection (a new handle, or null) and registers with FIFO_OPEN;
// 0, or -1 or the exchange's error.
int mc_open(McHandle** handle, const McWaits& waits = McWaits());
// One exchange: 0 when all 140 bytes went (and came back), else the byte
// count or a negative error (-22 a size over 128, -11 no answer in time).
int mc_tell(McHandle* handle, msp_packet* request, msp_packet* answer, int timeoutMs);
// Sends FIFO_CLOSE, closes and removes the answer FIFO, frees the handle.
void mc_close(McHandle* handle, const McWaits& waits = McWaits());
// Two exchanges, then a new connection and two more; 0, -1, or the error
// of a failing open.
int mc_request(msp_packet* request, msp_packet* answer, int timeoutMs, uint16_t expectedId,
    const McWaits& waits = McWaits());

// The build number of an answer 0x0501: false when it carries fewer than
// four data bytes.
bool mc_answer_build(const msp_packet& answer, long* build);
// The number after "VERSION_BUILD" on the file's first line, or
// `deviceBuild` when the line has none.
long mc_file_build(std::FILE* file, long deviceBuild);
// Asks the daemon for the device's build (0x0500, answer 0x0501); 0, or -1
// when it cannot be read.
int mc_device_build(long* build);
