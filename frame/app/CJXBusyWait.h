#pragma once

#include <functional>

// Waits of seconds on the GUI thread (mounting a memory stick, its retry
// pause, syncing it) that keep the program painting and serving its timers,
// with the wait cursor shown: the work runs on a worker thread, a pause on a
// timer. Key and mouse input waits until the end. Off the GUI thread, or
// without an application object, both simply block.
class CJXBusyWait {
public:
    // Returns once `work` has run to its end on a worker thread.
    static void Run(const std::function<void()>& work);
    // Returns after `ms` milliseconds.
    static void Pause(int ms);
};
