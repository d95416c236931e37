#pragma once

// Shared between the library's own sources; not part of its C interface.

// A time-out or pause of the library in ms after the tests' divisor; a
// positive time never becomes 0 (0 would mean "wait without limit").
int HwScaledMs(int ms);

// Sleeps for the scaled pause.
void HwPauseMs(int ms);
