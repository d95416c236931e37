#pragma once

// Shared between the library's own sources; not part of its C interface.

// A time-out or pause of the library in ms after the tests' divisor; a
// positive time never becomes 0 (0 would mean "wait without limit").
int HwScaledMs(int ms);

// Sleeps for the scaled pause.
void HwPauseMs(int ms);

struct msp_message;

// msp_locked_request, but a lock held by another request is waited for, up
// to `lock_wait_ms` (scaled), instead of refusing at once: for requests whose
// effect nobody repeats when they are refused.
int HwLockedRequestWaiting(
    msp_message* request, msp_message* answer, int timeout_ms, unsigned short expected_id, int lock_wait_ms);
