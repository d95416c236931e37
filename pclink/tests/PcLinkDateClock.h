#pragma once

#include "frame/tests/HardwareFixture.h"

#include <QtGlobal>

#include <atomic>

// The frame tests' clock with an interval clock that moves only when the test
// moves it: the program sets the PC's time moved on by how long the request
// waited, which real time would make vary.
class PcLinkDateClock : public HardwareFakeClock {
public:
    qint64 MonotonicMs() override { return monotonic; }
    std::atomic<qint64> monotonic { 1000000 };
};
