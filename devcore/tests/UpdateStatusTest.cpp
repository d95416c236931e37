/*
 * Tests the process-wide update status record: it is created on the first GetInstance, starts idle
 * at zero progress, clamps progress set or increased to 0–100, and gives two threads that ask at
 * the same moment one shared record. The fixture deletes the record before and after every test,
 * so each test sees it created afresh. The tests read s_pInstancePrivate, m_iUpdateState and
 * m_dUpdateProgress directly rather than through accessors.
 */
#include "devcore/vesk/CMDUpdateStatus.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>

namespace {

// Starts with no record and leaves none behind.
class UpdateStatusTest : public testing::Test {
protected:
    void SetUp() override { CMDUpdateStatus::DeleteInstance(); }
    void TearDown() override { CMDUpdateStatus::DeleteInstance(); }
};

} // namespace

// Before the first GetInstance the pointer is null; the call creates the record, and a second call
// hands back the same pointer instead of a new one.
TEST_F(UpdateStatusTest, NewRecordIsIdle)
{
    EXPECT_EQ(CMDUpdateStatus::s_pInstancePrivate, nullptr);
    CMDUpdateStatus* status = CMDUpdateStatus::GetInstance();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(CMDUpdateStatus::s_pInstancePrivate, status);
    EXPECT_EQ(status->m_iUpdateState, CMDUpdateStatus::UPDATE_STATE_IDLE);
    EXPECT_EQ(status->m_dUpdateProgress, 0.0);
    EXPECT_EQ(CMDUpdateStatus::GetInstance(), status);
}

TEST_F(UpdateStatusTest, SetProgressClamps)
{
    CMDUpdateStatus* status = CMDUpdateStatus::GetInstance();
    // Each pair is an input percent and the stored progress; out-of-range values clamp, so -5
    // becomes 0 and both 101 and 150 become 100.
    const struct {
        int percent;
        double progress;
    } cases[] = { { -5, 0.0 }, { 150, 100.0 }, { 37, 37.0 }, { 0, 0.0 }, { 100, 100.0 }, { 101, 100.0 } };
    for (const auto& c : cases) {
        status->SetUpdateProgress(c.percent);
        EXPECT_EQ(status->m_dUpdateProgress, c.progress) << c.percent;
    }
    // SetUpdateProgress is the one way down.
    status->SetUpdateProgress(80);
    status->SetUpdateProgress(10);
    EXPECT_EQ(status->m_dUpdateProgress, 10.0);
}

TEST_F(UpdateStatusTest, IncreaseProgressStopsAtHundred)
{
    CMDUpdateStatus* status = CMDUpdateStatus::GetInstance();
    status->SetUpdateProgress(40);
    // A zero or negative step leaves progress unchanged, so 40 stays 40 and only the 2.5 step
    // moves it, to 42.5.
    status->IncreaseUpdateProgress(0.0);
    status->IncreaseUpdateProgress(-1.0);
    EXPECT_EQ(status->m_dUpdateProgress, 40.0);
    status->IncreaseUpdateProgress(2.5);
    EXPECT_EQ(status->m_dUpdateProgress, 42.5);
    status->SetUpdateProgress(98);
    // 98 plus 5 would be 103, so progress stops at 100, and a further 0.5 leaves it there.
    status->IncreaseUpdateProgress(5.0);
    EXPECT_EQ(status->m_dUpdateProgress, 100.0);
    status->IncreaseUpdateProgress(0.5);
    EXPECT_EQ(status->m_dUpdateProgress, 100.0);
}

TEST_F(UpdateStatusTest, ThreadsAskingAtOnceShareOneRecord)
{
    // Repeated so that the two threads really meet at the creation.
    for (int round = 0; round < 50; ++round) {
        CMDUpdateStatus::DeleteInstance();
        std::atomic<int> ready(0);
        std::atomic<bool> go(false);
        CMDUpdateStatus* seen[2] = { nullptr, nullptr };
        std::unique_ptr<QThread> threads[2];
        for (int i = 0; i < 2; ++i) {
            // Each thread counts itself ready, then spins until go is set, so both reach
            // GetInstance as close together as possible.
            threads[i].reset(QThread::create([&, i] {
                ++ready;
                while (!go.load())
                    QThread::yieldCurrentThread();
                seen[i] = CMDUpdateStatus::GetInstance();
            }));
            threads[i]->start();
        }
        // The main thread releases both only after both are running; otherwise one could finish
        // creating the record before the other starts.
        while (ready.load() < 2)
            QThread::yieldCurrentThread();
        go = true;
        for (auto& thread : threads)
            ASSERT_TRUE(thread->wait(5000));
        ASSERT_NE(seen[0], nullptr);
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_EQ(CMDUpdateStatus::s_pInstancePrivate, seen[0]);
    }
}
