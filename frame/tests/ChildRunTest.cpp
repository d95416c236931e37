// Checks run in a new process of the test program: the process runs the
// calling test alone and the check at the call.

#include "tests/support/ChildRun.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace {

bool ChildRunReadable(int fd, int ms)
{
    struct pollfd p = { fd, POLLIN, 0 };
    return poll(&p, 1, ms) == 1;
}

// Held by a thread of the test at the call, as another thread of a test
// program may hold the allocator's lock at any moment.
std::timed_mutex s_childRunLock;

TEST(ChildRunTest, ALockAnotherThreadHoldsAtTheCallIsLetGoInTheChild)
{
    // What the test's earlier calls gave reaches its run in the child.
    ASSERT_EQ(k4test::RunInChild([] { return 3; }), 3);

    int held[2] = { -1, -1 };
    int go[2] = { -1, -1 };
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(go), 0);
    std::thread holder([&] {
        std::lock_guard<std::timed_mutex> lock(s_childRunLock);
        const char h = 'h';
        if (write(held[1], &h, 1) < 0) { }
        ChildRunReadable(go[0], -1);
    });
    const bool holds = ChildRunReadable(held[0], 10000);
    const int code = holds ? k4test::RunInChild([&] {
        // The holder runs here too, and lets go once told to.
        const char g = 'g';
        if (write(go[1], &g, 1) < 0) { }
        if (!s_childRunLock.try_lock_for(std::chrono::milliseconds(k4test::ScaledLimitMs(10000))))
            return 1;
        s_childRunLock.unlock();
        return 0;
    })
                           : -2;
    const char g = 'g';
    if (write(go[1], &g, 1) < 0) { }
    holder.join();
    for (int fd : { held[0], held[1], go[0], go[1] })
        close(fd);
    EXPECT_EQ(code, 0);
}

TEST(ChildRunTest, AChildThatDoesNotGetToTheCallGivesMinusOne)
{
    // A file of this process that its child finds (its parent's) and then
    // leaves the test before the call.
    const QString folder = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    ASSERT_FALSE(folder.isEmpty());
    if (QFile::exists(folder + "/k4childrun-" + QString::number(getppid())))
        return;
    const QString mine = folder + "/k4childrun-" + QString::number(getpid());
    ASSERT_TRUE(k4test::WriteFile(mine, "parent"));
    const int code = k4test::RunInChild([] { return 0; });
    QFile::remove(mine);
    EXPECT_EQ(code, -1);
}

} // namespace
