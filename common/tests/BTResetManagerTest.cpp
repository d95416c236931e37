/*
 * Tests CJXBTResetManager with the clock function it reads through s_pfnClockMs. A reset becomes
 * acceptable only when more than the timeout has passed since the last successful transmission on
 * a radio port or since a manager was built. That timer is shared by all managers, while each
 * manager keeps its own after-reset flags for ports 256 to 271.
 */
#include "common/CJXBTResetManager.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using P = CJXPort::EPort;

namespace {

// Fake time in milliseconds, returned by TestClock and advanced by the tests.
qint64 g_now = 0;
qint64 TestClock()
{
    return g_now;
}

// Puts the test's own clock in place for one test.
class ResetManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The real clock is saved and restored in TearDown; the plain TEST cases below run on the
        // real clock.
        m_saved = CJXBTResetManager::s_pfnClockMs;
        CJXBTResetManager::s_pfnClockMs = &TestClock;
        g_now = 1000000;
    }
    void TearDown() override { CJXBTResetManager::s_pfnClockMs = m_saved; }

private:
    qint64 (*m_saved)() = nullptr;
};

} // namespace

TEST_F(ResetManagerTest, ResetOnlyAfterMoreThanTheTimeoutWithoutSuccess)
{
    CJXBTResetManager manager;
    EXPECT_FALSE(manager.IsResetAcceptable(P(256)));
    g_now += 8000;
    // The default timeout is 8000 ms and must be strictly exceeded, so 8001 ms passes.
    EXPECT_FALSE(manager.IsResetAcceptable(P(256))) << "exactly 8000 ms is not enough";
    g_now += 1;
    EXPECT_TRUE(manager.IsResetAcceptable(P(256)));
    EXPECT_TRUE(manager.IsResetAcceptable(P(1007)));
    EXPECT_FALSE(manager.IsResetAcceptable(P(1))) << "not a radio port";

    // Port 1 is not a radio port, so its success leaves the timer running.
    CJXBTResetManager::MarkSuccessTransmission(P(1));
    EXPECT_TRUE(manager.IsResetAcceptable(P(256))) << "port 1 does not restart the timer";
    CJXBTResetManager::MarkSuccessTransmission(P(256));
    EXPECT_FALSE(manager.IsResetAcceptable(P(256)));

    g_now += 9000;
    // A cleared enable flag blocks the reset even though 9000 ms have passed.
    manager.SetResetEnableFlag(false);
    EXPECT_FALSE(manager.GetResetEnableFlag());
    EXPECT_FALSE(manager.IsResetAcceptable(P(256)));
    manager.SetResetEnableFlag(true);
    EXPECT_TRUE(manager.IsResetAcceptable(P(256)));

    CJXBTResetManager::MarkSuccessTransmission(P(1007));
    // With a timeout of 0, the same millisecond as the success is still refused; one millisecond
    // later is accepted.
    manager.SetResetTimeout(0);
    EXPECT_FALSE(manager.IsResetAcceptable(P(256)));
    g_now += 1;
    EXPECT_TRUE(manager.IsResetAcceptable(P(256)));
}

TEST_F(ResetManagerTest, ManagersShareTheTimer)
{
    CJXBTResetManager first;
    g_now += 10000;
    EXPECT_TRUE(first.IsResetAcceptable(P(260)));
    CJXBTResetManager second; // constructing restarts the shared timer
    EXPECT_FALSE(first.IsResetAcceptable(P(260)));
    g_now += 10000;
    EXPECT_TRUE(first.IsResetAcceptable(P(260)));
    // A success on any radio port restarts the timer for every manager.
    CJXBTResetManager::MarkSuccessTransmission(P(271));
    EXPECT_FALSE(first.IsResetAcceptable(P(260)));
    EXPECT_FALSE(second.IsResetAcceptable(P(260)));
}

TEST(CJXBTResetManager, RealClockWithAShortTimeout)
{
    CJXBTResetManager manager;
    manager.SetResetTimeout(20);
    EXPECT_FALSE(manager.IsResetAcceptable(P(256)));
    // The 30 ms sleep leaves 10 ms of margin over the 20 ms timeout.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_TRUE(manager.IsResetAcceptable(P(256)));
}

TEST(CJXBTResetManager, OneAfterResetFlagPerRadioPort)
{
    CJXBTResetManager manager;
    for (int p = 256; p <= 271; ++p)
        EXPECT_FALSE(manager.IsAfterResetProcedureNeeded(P(p)));
    // Resetting one port flags the other 15 radio ports; the port that was reset stays unflagged.
    manager.ResetProcedureExecuted(P(260));
    for (int p = 256; p <= 271; ++p)
        EXPECT_EQ(manager.IsAfterResetProcedureNeeded(P(p)), p != 260) << p;
    manager.AfterResetProcedureDone(P(261));
    EXPECT_FALSE(manager.IsAfterResetProcedureNeeded(P(261)));
    EXPECT_TRUE(manager.IsAfterResetProcedureNeeded(P(262)));
    // Registering a user clears that port's flag, as AfterResetProcedureDone does.
    manager.RegisterBTUser(P(262));
    EXPECT_FALSE(manager.IsAfterResetProcedureNeeded(P(262)));
    EXPECT_TRUE(manager.IsAfterResetProcedureNeeded(P(263)));

    // Ports without a flag.
    EXPECT_FALSE(manager.IsAfterResetProcedureNeeded(P(2)));
    EXPECT_FALSE(manager.IsAfterResetProcedureNeeded(P(1007)));
    // Port 272 is outside 256 to 271, and port 1 is not a radio port; resetting port 1 therefore
    // flags all 16 radio ports.
    manager.AfterResetProcedureDone(P(272));
    manager.ResetProcedureExecuted(P(1));
    for (int p = 256; p <= 271; ++p)
        EXPECT_TRUE(manager.IsAfterResetProcedureNeeded(P(p))) << p;

    // Flags belong to the manager.
    CJXBTResetManager other;
    EXPECT_FALSE(other.IsAfterResetProcedureNeeded(P(256)));
}

TEST(CJXBTResetManager, UsedFromSeveralThreads)
{
    // Each of the four threads uses its own port, 256 + t. Any thread's reset flags ports 260 to
    // 271, and no thread clears them. Ports 256 to 259 end in an order that depends on timing, so
    // they are not checked.
    CJXBTResetManager manager;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&manager, t] {
            const P port = P(256 + t);
            for (int i = 0; i < 2000; ++i) {
                CJXBTResetManager::MarkSuccessTransmission(port);
                manager.IsResetAcceptable(port);
                manager.ResetProcedureExecuted(port);
                manager.AfterResetProcedureDone(port);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The last successes happened just now, so no reset is acceptable yet.
    EXPECT_FALSE(manager.IsResetAcceptable(P(256)));
    // Ports no thread cleared are still marked.
    for (int p = 260; p <= 271; ++p)
        EXPECT_TRUE(manager.IsAfterResetProcedureNeeded(P(p))) << p;
}
