/*
 * Tests the per-port worker threads and the dispatcher that hands tasks to them. The cases cover
 * queued tasks running in order before periodic takes, the event interval, and which overdue entry
 * runs first. They also cover removal of periodic entries by idle, stop and abort tasks, the idle
 * power-off and its block, and results delivered as posted events. Further cases check that
 * unknown tasks and controllers are skipped, and that the dispatcher's teardown ends without
 * deadlock or leftover threads. TestDeviceController records each task with its thread and a
 * sequence number that orders tasks across controllers. Periodic takes are told apart from others
 * by their system measurement type. A manual clock decides when periodic entries fall due, and
 * every check waits by polling.
 */
#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDCpuTaskThread.h"
#include "devcore/framework/CMDTaskThread.h"
#include "devcore/tests/DeviceTestFamily.h"

#include "common/CJXBTResetManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace devtest;
using namespace JXCommonValues;

namespace {

// Both fixture devices sit on this port and so share one worker.
const CJXPort::EPort WORKER_CABLE = CJXPort::PORT_RS232_1;
// Start value of the manual clock; tests move the clock forward relative to it.
const qint64 WORKER_T0 = 1000000;

CJXValueSet WorkerValues()
{
    CJXValueSet values;
    values << MD_VALUE_POINT_X;
    return values;
}

// Only the type, port and device id are set; every other field keeps CMDTask's defaults.
CMDTask WorkerTask(int kind, CJXPort::EPort port, int deviceId)
{
    CMDTask task;
    task.m_iTaskType = kind;
    task.m_ePort = port;
    task.m_iDeviceId = deviceId;
    return task;
}

// Counts the entries under /proc/self/task, one per system thread of the process on Linux.
int WorkerThreadsOfProcess()
{
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// A joined QThread has returned from run, but the system thread under it
// leaves the process a moment later, and nothing signals that.
bool WorkerThreadsDropTo(int count)
{
    QElapsedTimer clock;
    clock.start();
    // Polls for up to 5 s. The count is checked once more after the loop, so a drop right at the
    // deadline still passes.
    while (WorkerThreadsOfProcess() > count && clock.elapsed() < 5000)
        QThread::yieldCurrentThread();
    return WorkerThreadsOfProcess() <= count;
}

// Keeps only periodic takes, which are take-value tasks of the system measurement type, as opposed
// to the user takes that TakeValue queues.
QList<RecordedTask> WorkerTakes(TestDeviceController* controller)
{
    QList<RecordedTask> takes;
    for (const RecordedTask& recorded : controller->Tasks()) {
        if (recorded.task.m_iTaskType == CMDTask::TASK_TAKE_VALUE
            && recorded.task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_SYSTEM)
            takes << recorded;
    }
    return takes;
}

// Uses the same filter as WorkerTakes, counted on each poll. Returns true once at least count such
// takes are recorded, and false after timeoutMs.
bool WorkerWaitForTakes(TestDeviceController* controller, int count, int timeoutMs = 5000)
{
    return controller->WaitFor(
        [&] {
            int takes = 0;
            for (const RecordedTask& recorded : controller->Tasks()) {
                takes += (recorded.task.m_iTaskType == CMDTask::TASK_TAKE_VALUE
                             && recorded.task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_SYSTEM)
                    ? 1
                    : 0;
            }
            return takes >= count;
        },
        timeoutMs);
}

} // namespace

// Two test devices on the cable port, the manual clock at WORKER_T0.
class CpuTaskThreadTest : public DeviceLayerTest {
protected:
    void SetUp() override
    {
        DeviceLayerTest::SetUp();
        // With the manual clock, periodic entries fall due only when a test moves it.
        UseManualClock(WORKER_T0);
        families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
        families.Install(CMDCommon::DEVICE_TYPE_GYRENTA);
        a = AddCableDevice(CMDCommon::DEVICE_TYPE_BRIXEL, WORKER_CABLE);
        b = AddCableDevice(CMDCommon::DEVICE_TYPE_GYRENTA, WORKER_CABLE);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        dispatcher = CMDTaskThread::GetInstance();
    }
    int IdOf(TestDeviceController* controller) { return controller->Device().GetId(); }
    // True once the controller has recorded at least count tasks of any kind.
    bool WaitForTasks(TestDeviceController* controller, int count)
    {
        return controller->WaitFor([&] { return controller->Tasks().size() >= count; });
    }

    // The worker updates its periodic list before it hands a task over.
    bool WaitForKind(TestDeviceController* controller, int kind, int count)
    {
        return controller->WaitFor([&] {
            int found = 0;
            for (const RecordedTask& recorded : controller->Tasks())
                found += recorded.task.m_iTaskType == kind ? 1 : 0;
            return found >= count;
        });
    }

    TestDeviceController* a = nullptr;
    TestDeviceController* b = nullptr;
    CMDTaskThread* dispatcher = nullptr;
};

TEST_F(CpuTaskThreadTest, QueuedTasksRunInOrderBeforePeriodicTakes)
{
    SetManualClock(WORKER_T0 + 10000);
    // The worker holds a's sleep task until Release, so the tasks added next queue up behind it.
    a->BlockTasksOfKind(CMDTask::TASK_SLEEP);
    ASSERT_GT(a->Device().SensorSleep(), 0);
    ASSERT_TRUE(a->WaitUntilBlocked());
    // Queued while the worker is busy; every periodic take is long overdue.
    const int start = a->Device().SensorStartEvents(WorkerValues(), 0.001);
    const int take = a->Device().TakeValue(WorkerValues(), 1);
    const int logging = b->Device().SensorStartDataLogging();
    const int stop = a->Device().SensorStopDataLogging();
    a->Release();
    // a records the held sleep plus its start, take and stop, while b records its logging start.
    ASSERT_TRUE(WaitForTasks(a, 4));
    ASSERT_TRUE(WaitForTasks(b, 1));
    // The clock moves on only after the queue has drained, and the first periodic take is then
    // awaited.
    SetManualClock(WORKER_T0 + 20000);
    ASSERT_TRUE(WorkerWaitForTakes(a, 1));

    // Sorting by sequence merges both controllers' records into the worker's order. Index 0 is the
    // held sleep, indexes 1 to 4 are the queued tasks in the order they were added, and index 5 is
    // the first periodic take.
    QList<RecordedTask> all = a->Tasks() + b->Tasks();
    std::sort(all.begin(), all.end(),
        [](const RecordedTask& x, const RecordedTask& y) { return x.sequence < y.sequence; });
    ASSERT_GE(all.size(), 6);
    // expected[0] is never compared, since the loop starts at 1.
    const int expected[] = { 0, start, take, logging, stop };
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(all.at(i).task.m_iTaskId, expected[i]) << i;
    EXPECT_EQ(all.at(5).task.m_iTaskType, CMDTask::TASK_TAKE_VALUE);
    EXPECT_EQ(all.at(5).task.m_eMeasurementType, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
    // The periodic take gets a fresh id, above the last queued one.
    EXPECT_GT(all.at(5).task.m_iTaskId, stop);
}

TEST_F(CpuTaskThreadTest, EventIntervalFromTheStartTask)
{
    struct Case {
        bool withInterval;
        double seconds;
        int expectedMs;
    } cases[] = { { true, 0.0, 300 }, { false, 0.0, 300 }, { true, 0.5, 500 }, { true, -1.0, 300 } };
    // Each case starts its entry at now, the clock value left by the previous case.
    qint64 now = WORKER_T0;
    int stops = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        CMDTask start = WorkerTask(CMDTask::TASK_START_EVENTS, WORKER_CABLE, IdOf(a));
        if (c.withInterval)
            start.m_Parameters.SetDouble(MD_VALUE_SLEEP_TIME, c.seconds);
        // The start task's parameters are copied into every periodic take it produces, as the
        // address check below shows.
        start.m_Parameters.SetInt(MD_VALUE_ADDRESS, 7);
        const int before = a->TaskCount();
        const int takesBefore = WorkerTakes(a).size();
        ASSERT_GT(dispatcher->AddTask(start), 0);
        ASSERT_TRUE(WaitForTasks(a, before + 1));

        // One millisecond short of the interval, no take may appear within 150 ms of real time.
        SetManualClock(now + c.expectedMs - 1);
        EXPECT_FALSE(WorkerWaitForTakes(a, takesBefore + 1, 150));
        SetManualClock(now + c.expectedMs);
        ASSERT_TRUE(WorkerWaitForTakes(a, takesBefore + 1));
        const RecordedTask take = WorkerTakes(a).last();
        EXPECT_EQ(take.task.m_iDeviceId, IdOf(a));
        EXPECT_EQ(take.task.m_ePort, WORKER_CABLE);
        EXPECT_EQ(take.task.m_iAxis, 0);
        EXPECT_TRUE(take.task.m_ValueSet.IsClear());
        EXPECT_EQ(take.task.m_Parameters.GetInt(MD_VALUE_ADDRESS), 7);

        // Stopping removes the entry so it cannot fire in the next case. stops counts the stop
        // tasks a has seen so far.
        ASSERT_GT(a->Device().SensorStopEvents(), 0);
        ASSERT_TRUE(WaitForKind(a, CMDTask::TASK_STOP_EVENTS, ++stops));
        EXPECT_FALSE(dispatcher->IsSensorEventsStarted(WORKER_CABLE, IdOf(a)));
        // Advances to the clock of this case's take, so the next case measures its interval from
        // there.
        now += c.expectedMs;
        SetManualClock(now);
    }
}

TEST_F(CpuTaskThreadTest, SecondStartReplacesTheEntry)
{
    CMDParameters first;
    first.SetDouble(MD_VALUE_AVERAGING, 1.0);
    CMDParameters second;
    second.SetDouble(MD_VALUE_AVERAGING, 2.0);
    // The second start for the same device replaces the first entry, leaving one set of parameters
    // and one interval, 0.2 s.
    ASSERT_GT(a->Device().SensorStartEvents(WorkerValues(), first, 0.5), 0);
    ASSERT_GT(a->Device().SensorStartEvents(WorkerValues(), second, 0.2), 0);
    ASSERT_TRUE(WaitForTasks(a, 2));
    EXPECT_TRUE(a->Device().IsSensorEventsStarted());

    // 200 ms is exactly the second interval. The take carries the second start's averaging, and
    // its interval as MD_VALUE_SLEEP_TIME.
    SetManualClock(WORKER_T0 + 200);
    ASSERT_TRUE(WorkerWaitForTakes(a, 1));
    EXPECT_EQ(WorkerTakes(a).at(0).task.m_Parameters.GetDouble(MD_VALUE_AVERAGING), 2.0);
    EXPECT_EQ(WorkerTakes(a).at(0).task.m_Parameters.GetDouble(MD_VALUE_SLEEP_TIME), 0.2);

    // One stop removes the one entry.
    ASSERT_GT(a->Device().SensorStopEvents(), 0);
    // Four tasks are expected: both starts, the periodic take and the stop.
    ASSERT_TRUE(WaitForTasks(a, 4));
    EXPECT_FALSE(a->Device().IsSensorEventsStarted());
    EXPECT_FALSE(a->Device().AreEventsActive());
}

TEST_F(CpuTaskThreadTest, MostOverdueEntryFirstEarlierOnTie)
{
    struct Case {
        double intervalA;
        double intervalB;
        bool aFirst;
    } cases[] = { { 0.1, 0.05, false }, { 0.1, 0.1, true }, { 0.05, 0.1, true } };
    qint64 now = WORKER_T0;
    int stops = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intervalB);
        const int takesA = WorkerTakes(a).size();
        const int takesB = WorkerTakes(b).size();
        const int tasksA = a->TaskCount();
        const int tasksB = b->TaskCount();
        ASSERT_GT(a->Device().SensorStartEvents(WorkerValues(), c.intervalA), 0);
        ASSERT_GT(b->Device().SensorStartEvents(WorkerValues(), c.intervalB), 0);
        ASSERT_TRUE(WaitForTasks(a, tasksA + 1));
        ASSERT_TRUE(WaitForTasks(b, tasksB + 1));

        SetManualClock(now + 200);
        ASSERT_TRUE(WorkerWaitForTakes(a, takesA + 1));
        ASSERT_TRUE(WorkerWaitForTakes(b, takesB + 1));
        const int sequenceA = WorkerTakes(a).at(takesA).sequence;
        const int sequenceB = WorkerTakes(b).at(takesB).sequence;
        EXPECT_EQ(sequenceA < sequenceB, c.aFirst);

        ASSERT_GT(a->Device().SensorStopEvents(), 0);
        ASSERT_GT(b->Device().SensorStopEvents(), 0);
        ASSERT_TRUE(WaitForKind(b, CMDTask::TASK_STOP_EVENTS, ++stops));
        // now moves 1 s on and the clock follows, so each case's starts are timed from a fresh
        // value.
        now += 1000;
        SetManualClock(now);
    }
}

TEST_F(CpuTaskThreadTest, SetIdleTaskStopsOnlyThePeriodicTakes)
{
    ASSERT_GT(a->Device().SensorStartEvents(WorkerValues(), 0.1), 0);
    ASSERT_GT(b->Device().SensorStartEvents(WorkerValues(), 0.1), 0);
    // The idle task for a is queued before a's sleep. a then records the start and the sleep, and
    // the idle task is not among them.
    ASSERT_GT(dispatcher->AddTask(WorkerTask(CMDTask::TASK_SET_IDLE, WORKER_CABLE, IdOf(a))), 0);
    ASSERT_GT(a->Device().SensorSleep(), 0);
    ASSERT_TRUE(WaitForTasks(a, 2));
    ASSERT_TRUE(WaitForTasks(b, 1));
    EXPECT_FALSE(dispatcher->IsSensorEventsStarted(WORKER_CABLE, IdOf(a)));
    EXPECT_TRUE(dispatcher->IsSensorEventsStarted(WORKER_CABLE, IdOf(b)));
    // The idle task itself reaches no controller.
    EXPECT_EQ(a->Tasks().at(1).task.m_iTaskType, CMDTask::TASK_SLEEP);

    // Both entries would tie, and a's came first: b's take coming alone
    // shows that a's entry is gone.
    SetManualClock(WORKER_T0 + 100);
    ASSERT_TRUE(WorkerWaitForTakes(b, 1));
    EXPECT_TRUE(WorkerTakes(a).isEmpty());
}

TEST_F(CpuTaskThreadTest, PortInactivatedOnceAfterTheDevicesTimeout)
{
    // Both devices on the port get a 150 ms turn-off timeout.
    a->Device().SetTurnOffTimeout(150);
    b->Device().SetTurnOffTimeout(150);
    // Started before the task: the time-out runs from the task's end, which a
    // loaded machine may report to this thread late.
    QElapsedTimer clock;
    clock.start();
    ASSERT_GT(a->Device().SensorSleep(), 0);
    ASSERT_TRUE(WaitForTasks(a, 1));
    ASSERT_TRUE(a->WaitFor([&] { return a->PowerOffCount() >= 1; }));
    // Allows 10 ms below the 150 ms timeout.
    EXPECT_GE(clock.elapsed(), 140);
    // Both devices of the port are told, and only once.
    EXPECT_TRUE(b->WaitFor([&] { return b->PowerOffCount() == 1; }));
    // No second power-off comes within 450 ms while the worker has no task.
    EXPECT_FALSE(a->WaitFor([&] { return a->PowerOffCount() >= 2; }, 450));

    // The worker sleeps until a task wakes it, and then idles once more.
    ASSERT_GT(b->Device().SensorSleep(), 0);
    ASSERT_TRUE(WaitForTasks(b, 1));
    // b's task wakes the worker. Once it idles again, a sees a second power-off, and a's status
    // then carries DEVICE_STATUS_DEVICE_OFF.
    EXPECT_TRUE(a->WaitFor([&] { return a->PowerOffCount() == 2; }));
    CMDStatusSet status;
    ASSERT_EQ(a->Device().GetValue(status, 0, MD_VALUE_DEVICE_STATUS, 1, 0), 0);
    EXPECT_TRUE(status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_OFF));
}

TEST_F(CpuTaskThreadTest, NoInactivationWhileBlocked)
{
    CMDActiveConnectionManager::SetInactivateBlock(true);
    EXPECT_TRUE(CMDActiveConnectionManager::IsInactiavetPortBlocked());
    a->Device().SetTurnOffTimeout(50);
    ASSERT_GT(a->Device().SensorSleep(), 0);
    ASSERT_TRUE(WaitForTasks(a, 1));
    // With the block set, the 50 ms timeout passes six times over in 300 ms without any power-off.
    EXPECT_FALSE(a->WaitFor([&] { return a->PowerOffCount() > 0; }, 300));
}

TEST_F(CpuTaskThreadTest, DetectionIdleTimeoutAfterADetection)
{
    // Idle timeout of 100 ms, applied after a detection run.
    CMDCpuTaskThread::s_iDetectionIdleTimeout = 100;
    ASSERT_GT(dispatcher->AutoDetectDevices(WORKER_CABLE, { CMDCommon::DEVICE_TYPE_BRIXEL }), 0);
    // Neither the first idle time-out nor the devices' own 60 s apply.
    EXPECT_TRUE(a->WaitFor([&] { return a->PowerOffCount() == 1; }));
    // a records no task from the detection run.
    EXPECT_EQ(a->TaskCount(), 0);
}

TEST_F(CpuTaskThreadTest, AbortDropsTheDevicesWorkAndWaitsForItsTask)
{
    // a has a periodic entry and a held sleep, then a queued take and stop-logging; b's sleep
    // queues behind them.
    ASSERT_GT(a->Device().SensorStartEvents(WorkerValues(), 0.1), 0);
    a->BlockTasksOfKind(CMDTask::TASK_SLEEP);
    ASSERT_GT(a->Device().SensorSleep(), 0);
    ASSERT_TRUE(a->WaitUntilBlocked());
    ASSERT_GT(a->Device().TakeValue(WorkerValues(), 1), 0);
    ASSERT_GT(a->Device().SensorStopDataLogging(), 0);
    ASSERT_GT(b->Device().SensorSleep(), 0);

    // Abort returns only after a's held task has ended. SetAbort is called with true and then
    // false, the flag ends cleared, and a's event entry is gone.
    EXPECT_TRUE(dispatcher->Abort(IdOf(a), WORKER_CABLE));
    EXPECT_EQ(a->BlockedTasksEnded(), 1);
    EXPECT_EQ(a->AbortCalls(), QList<bool>({ true, false }));
    EXPECT_FALSE(a->GetAbort());
    EXPECT_FALSE(dispatcher->IsSensorEventsStarted(WORKER_CABLE, IdOf(a)));

    // a's queued tasks were ahead of b's.
    ASSERT_TRUE(WaitForTasks(b, 1));
    // Two tasks are recorded: the start and the held sleep. The queued take and stop-logging were
    // dropped, and b's sleep ran next.
    EXPECT_EQ(a->TaskCount(), 2);
}

TEST_F(CpuTaskThreadTest, AbortWithoutControllerLeavesTheQueue)
{
    a->BlockTasksOfKind(CMDTask::TASK_SLEEP);
    ASSERT_GT(a->Device().SensorSleep(), 0);
    ASSERT_TRUE(a->WaitUntilBlocked());
    const int take = a->Device().TakeValue(WorkerValues(), 1);
    // Returns while a's task is still blocked: nothing waited for it.
    EXPECT_FALSE(dispatcher->Abort(99, WORKER_CABLE));
    EXPECT_TRUE(a->AbortCalls().isEmpty());
    a->Release();
    ASSERT_TRUE(WaitForTasks(a, 2));
    EXPECT_EQ(a->Tasks().at(1).task.m_iTaskId, take);
}

TEST_F(CpuTaskThreadTest, ResultsReachTheGuiThreadAsPostedEvents)
{
    // The worker posts its result to the receiver as an event rather than calling it directly.
    SensorEventReceiver receiver;
    a->Device().SetEventReceiver(&receiver);
    const int take = a->Device().TakeValue(WorkerValues(), 1);
    ASSERT_GT(take, 0);
    ASSERT_TRUE(receiver.WaitForEvents(1));
    const SensorEventReceiver::Received& event = receiver.events.at(0);
    EXPECT_EQ(event.deviceId, IdOf(a));
    EXPECT_EQ(event.taskId, take);
    EXPECT_TRUE(event.values.IsSet(MD_VALUE_POINT_X));
    EXPECT_EQ(event.status, CJXEventSensor::TASK_STATUS_DONE);

    double x = 0.0;
    EXPECT_EQ(a->Device().GetValue(x, take, MD_VALUE_POINT_X, 1, 0), 0);
    EXPECT_EQ(x, 1.0);
    EXPECT_TRUE(a->Device().IsYourMeasurement(take));
    EXPECT_EQ(a->Device().GetUserMeasurementId(0), take);
    EXPECT_EQ(a->Device().GetSystemMeasurementId(0), 0);
    // After the reset the device has no receiver.
    a->Device().ResetEventReceiver();
    EXPECT_EQ(a->Device().GetEventReceiver(), nullptr);
}

TEST_F(CpuTaskThreadTest, UnknownKindsAndMissingControllersAreSkipped)
{
    MessageLog log;
    // Kind 42 is not a task type the worker handles, and ids 77 and 78 have no controller.
    EXPECT_GT(dispatcher->AddTask(WorkerTask(42, WORKER_CABLE, IdOf(a))), 0);
    EXPECT_GT(dispatcher->AddTask(WorkerTask(CMDTask::TASK_TAKE_VALUE, WORKER_CABLE, 77)), 0);
    EXPECT_GT(dispatcher->AddTask(WorkerTask(CMDTask::TASK_START_EVENTS, WORKER_CABLE, 78)), 0);
    // Looked up for the idle time-out, then for the task itself: by then
    // the entry of 78 is in the list.
    ASSERT_TRUE(log.WaitForCount("CMDCpuTaskThread::GetDeviceController - no device Id = 78", 2));
    // Moving the clock makes the entry for 78 due, so the worker tries it and logs that no
    // controller was found.
    SetManualClock(WORKER_T0 + 1000);
    ASSERT_GT(a->Device().SensorSleep(), 0);
    ASSERT_TRUE(WaitForTasks(a, 1));
    EXPECT_TRUE(log.WaitFor("CMDCpuTaskThread::ProcessTask() - unsuported task"));
    EXPECT_TRUE(log.WaitFor("CMDCpuTaskThread::GetDeviceController - no device Id = 77"));
    // A periodic entry whose device has no controller is retried.
    EXPECT_TRUE(log.WaitFor("CMDCpuTaskThread::GetTask Cannot Get Device Controller"));
    EXPECT_EQ(a->TaskCount(), 1);
    EXPECT_EQ(a->Tasks().at(0).task.m_iTaskType, CMDTask::TASK_SLEEP);
    // Nothing is left locked: the registry answers and the worker goes on.
    Q3ValueList<int> ids;
    // The device registry still answers and lists both devices.
    EXPECT_EQ(CMDDeviceManager::GetInstance()->GetAvailableDevices(ids), 0);
    EXPECT_EQ(ids.size(), 2);
    ASSERT_GT(b->Device().SensorSleep(), 0);
    EXPECT_TRUE(WaitForTasks(b, 1));
    EXPECT_EQ(CMDDevice::GetDeviceLocksHeld(), 0);
}

TEST_F(CpuTaskThreadTest, DestroyingTheDispatcherAbortsAndJoinsEveryWorker)
{
    families.Install(CMDCommon::DEVICE_TYPE_VESKGYR);
    // The radio device gives the dispatcher a second worker besides the cable one.
    TestDeviceController* radio = AddRadioDevice(CMDCommon::DEVICE_TYPE_VESKGYR, 0x42, "Radio");
    ASSERT_NE(radio, nullptr);
    ASSERT_GT(radio->Device().SensorSleep(), 0);
    ASSERT_TRUE(WaitForTasks(radio, 1));
    a->BlockTasksOfKind(CMDTask::TASK_SLEEP);
    ASSERT_GT(a->Device().SensorSleep(), 0);
    ASSERT_TRUE(a->WaitUntilBlocked());
    ASSERT_GT(a->Device().TakeValue(WorkerValues(), 1), 0);
    ASSERT_GT(b->Device().SensorSleep(), 0);
    // A QPointer becomes null when its QThread object is deleted, which is how each worker's
    // deletion is observed.
    const QPointer<QThread> cableWorker = a->Tasks().at(0).thread;
    const QPointer<QThread> radioWorker = radio->Tasks().at(0).thread;
    ASSERT_FALSE(cableWorker.isNull());
    ASSERT_FALSE(radioWorker.isNull());

    // DeleteInstance returns after aborting a's held task once and deleting both workers; b's
    // queued sleep never runs.
    CMDTaskThread::DeleteInstance();
    EXPECT_EQ(a->BlockedTasksEnded(), 1);
    EXPECT_EQ(a->AbortCalls(), QList<bool>({ true }));
    EXPECT_EQ(a->TaskCount(), 1);
    EXPECT_EQ(b->TaskCount(), 0);
    EXPECT_TRUE(cableWorker.isNull());
    EXPECT_TRUE(radioWorker.isNull());
}

TEST_F(CpuTaskThreadTest, TaskAskingForTheDispatcherDuringTeardownDoesNotBlockIt)
{
    a->BlockTasksOfKind(CMDTask::TASK_SLEEP);
    std::atomic<int> asked { 0 };
    std::atomic<bool> gotOne { false };
    // Runs on the worker after its held task ends, while the dispatcher is being torn down.
    a->SetAfterBlocked([&] {
        gotOne = CMDTaskThread::GetInstance() != nullptr;
        ++asked;
    });
    ASSERT_GT(a->Device().SensorSleep(), 0);
    ASSERT_TRUE(a->WaitUntilBlocked());

    std::mutex doneLock;
    std::condition_variable doneChanged;
    bool done = false;
    // The teardown runs on its own thread, so this thread can give up on it after a second.
    std::thread teardown([&] {
        CMDTaskThread::DeleteInstance();
        std::lock_guard<std::mutex> lock(doneLock);
        done = true;
        doneChanged.notify_all();
    });
    std::unique_lock<std::mutex> lock(doneLock);
    // On a hang the threads can never be joined, so the process ends at once. std::_Exit runs no
    // destructors or exit handlers, and fflush writes gtest's pending output first.
    if (!doneChanged.wait_for(lock, std::chrono::seconds(1), [&] { return done; })) {
        // The teardown and the task wait for each other for good.
        ADD_FAILURE() << "the dispatcher's teardown did not end within a second";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    lock.unlock();
    teardown.join();
    a->SetAfterBlocked(nullptr);
    EXPECT_EQ(asked, 1);
    // GetInstance gives null during teardown instead of waiting for the teardown to end.
    EXPECT_FALSE(gotOne);
    // Afterwards the dispatcher comes back on demand.
    EXPECT_NE(CMDTaskThread::GetInstance(), nullptr);
}

TEST_F(CpuTaskThreadTest, TaskUsingTheDispatcherWhileItIsDestroyedDoesNotBlockIt)
{
    // The task holds the dispatcher it was given before the teardown began.
    CMDTaskThread* held = dispatcher;
    const int otherId = IdOf(b);
    a->BlockTasksOfKind(CMDTask::TASK_SLEEP);
    std::atomic<int> asked { 0 };
    // Starts as true, so that false below shows the call ran and answered.
    std::atomic<bool> started { true };
    std::atomic<bool> aborted { false };
    std::atomic<int> added { 0 };
    a->SetAfterBlocked([&] {
        started = held->IsSensorEventsStarted(WORKER_CABLE, otherId);
        aborted = held->Abort(otherId, WORKER_CABLE);
        // PORT_SERIAL has no worker in this fixture, so the call would have to create one.
        added = held->FindThreadAndExecuteTask(WorkerTask(CMDTask::TASK_SLEEP, CJXPort::PORT_SERIAL, otherId));
        ++asked;
    });
    ASSERT_GT(a->Device().SensorSleep(), 0);
    ASSERT_TRUE(a->WaitUntilBlocked());

    std::mutex endLock;
    std::condition_variable endChanged;
    bool ended = false;
    std::thread teardown([&] {
        CMDTaskThread::DeleteInstance();
        std::lock_guard<std::mutex> lock(endLock);
        ended = true;
        endChanged.notify_all();
    });
    std::unique_lock<std::mutex> lock(endLock);
    if (!endChanged.wait_for(lock, std::chrono::seconds(1), [&] { return ended; })) {
        // The destructor holds the workers' lock the task waits for.
        ADD_FAILURE() << "the dispatcher's destructor did not end within a second";
        std::fflush(nullptr);
        std::_Exit(1);
    }
    lock.unlock();
    teardown.join();
    a->SetAfterBlocked(nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(started);
    // Aborting b still reports true while the dispatcher is being destroyed.
    EXPECT_TRUE(aborted);
    // No new worker is made for a dispatcher on its way out.
    EXPECT_EQ(added, CMDCommon::MDERROR_OUT_OF_MEMORY);
}

TEST_F(CpuTaskThreadTest, RepeatedCreateAndDestroyLeavesNoThread)
{
    families.Install(CMDCommon::DEVICE_TYPE_VESKGYR);
    TestDeviceController* radio = AddRadioDevice(CMDCommon::DEVICE_TYPE_VESKGYR, 0x42, "Radio");
    ASSERT_NE(radio, nullptr);
    // Counted after the radio device exists, so the comparison at the end concerns the worker
    // threads.
    const int threadsBefore = WorkerThreadsOfProcess();
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_GT(a->Device().SensorSleep(), 0);
        ASSERT_GT(radio->Device().SensorSleep(), 0);
        ASSERT_TRUE(WaitForTasks(a, cycle + 1));
        ASSERT_TRUE(WaitForTasks(radio, cycle + 1));
        CMDTaskThread::DeleteInstance();
        // DeleteInstance deletes each cycle's workers, and the next SensorSleep brings the
        // dispatcher back.
        EXPECT_TRUE(a->Tasks().last().thread.isNull());
        EXPECT_TRUE(radio->Tasks().last().thread.isNull());
    }
    EXPECT_TRUE(WorkerThreadsDropTo(threadsBefore)) << WorkerThreadsOfProcess() << " " << threadsBefore;
}

TEST(CMDCpuTaskThreadDeathTest, TaskForAnotherPortStopsTheProcess)
{
    // EXPECT_DEATH needs the statement to end the process. The endless wait keeps this thread from
    // returning before the worker ends it.
    EXPECT_DEATH(
        {
            CJXBTResetManager resetManager;
            CMDCpuTaskThread worker(WORKER_CABLE, resetManager);
            worker.ExecuteTask(WorkerTask(CMDTask::TASK_SLEEP, CJXPort::PORT_IDATA_1, 1));
            // The worker ends the process.
            QMutex mutex;
            QWaitCondition never;
            mutex.lock();
            never.wait(&mutex);
        },
        "bad port in task. Thread port 1, task port 2");
}
