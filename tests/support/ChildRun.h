#pragma once

#include <functional>

namespace k4test {

// Runs `body` in a new process of this test program and gives its exit code
// (-1 when that process did not start, did not reach the body, was killed
// or did not end in time). For checks whose process-wide state must not
// reach the other tests: the edition, read once per process, or a
// program's start-up.
//
// The new process is this program on the calling test alone. It runs the
// test from its start as here, in a sysroot of its own; the test's earlier
// calls give there what they gave here, and at this call it runs `body` and
// ends with its value (or where `body` ends the process). So `body` finds
// what the test built before the call, and a file it writes stays in its
// own sysroot: the exit code tells the result, and the stub commands it
// runs are logged in this test's stub log. A forked child would be
// quicker, but it inherits every lock that another thread of this process
// holds at that moment (the allocator's, GLib's), with no thread left to
// free it.
int RunInChild(const std::function<int()>& body);

namespace childrun {

// For the test main, before the tests run: whether this process is such
// a new process (it then ends with its parent), and the environment the
// next ones start with.
void TakeRole();

// For the test main, as each test starts: its calls count from one.
void TestStarts();

} // namespace childrun

} // namespace k4test
