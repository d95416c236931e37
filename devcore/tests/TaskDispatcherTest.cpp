/*
 * Tests the task dispatcher singleton CMDTaskThread: which tasks AddTask and AutoDetectDevices
 * refuse and with which codes, how task ids are numbered, when a firmware update may start, and
 * how workers are tied to ports. Test devices come from the DeviceTestFamily helpers, whose
 * controllers record each task they run together with the thread it ran on. A recording detector
 * takes the place of the auto-detection controller instance, so detection tasks can be inspected.
 * Id numbering is checked in a death-test child process, so tasks accepted by earlier tests cannot
 * shift the first ids.
 */
#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/framework/CMDTaskThread.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devcore/vesk/CMDUpdateStatus.h"

#include <gtest/gtest.h>

#include <QThread>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

using namespace devtest;
using namespace JXCommonValues;

namespace {

const CJXPort::EPort DISPATCHER_CABLE = CJXPort::PORT_RS232_1;
const CJXPort::EPort DISPATCHER_RADIO = CJXPort::PORT_RADIO_FIRST;

// The task id is left at its default 0, and the default device id of -1 matches what a fresh
// CMDTask holds.
CMDTask DispatcherTask(int kind, CJXPort::EPort port, int deviceId = -1)
{
    CMDTask task;
    task.m_iTaskType = kind;
    task.m_ePort = port;
    task.m_iDeviceId = deviceId;
    return task;
}

// Records the detection tasks the workers hand to the detector.
class DispatcherRecordingDetector : public CMDAutoDetectionController {
public:
    // Runs on a worker thread; it appends under the mutex and wakes every waiter, so WaitForTasks
    // sees each new task.
    int ExecuteTask(const CMDTask& task, CMDActiveConnectionManager&) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Tasks << task;
        m_Changed.notify_all();
        return 0;
    }
    bool WaitForTasks(int count)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The predicate guards against spurious wakeups; the result is false if fewer than count
        // tasks arrived within 5 seconds.
        return m_Changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_Tasks.size() >= count; });
    }
    QList<CMDTask> Tasks()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Returns a copy taken under the lock, so the caller gets a snapshot while workers may
        // still append.
        return m_Tasks;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    QList<CMDTask> m_Tasks;
};

// Runs in a fresh process, where no task was ever accepted. Exits with the
// number of mismatches, each printed.
void DispatcherFirstIdsInFreshProcess()
{
    // The count becomes the exit code that EXPECT_EXIT checks, so any mismatch fails the test.
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "mismatch: %s\n", what);
            ++failures;
        }
    };
    {
        TestFamilies families;
        families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
        UseManualClock(5000);
        TestDeviceController* controller = AddCableDevice(CMDCommon::DEVICE_TYPE_BRIXEL, DISPATCHER_CABLE);
        check(controller != nullptr, "device created");
        if (controller) {
            CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
            // A refused task draws no id: the next accepted task is still 1.
            check(dispatcher->AddTask(DispatcherTask(CMDTask::TASK_NONE, DISPATCHER_CABLE)) == -2, "refused");
            CJXValueSet values;
            values << MD_VALUE_POINT_X;
            TestDevice& device = controller->Device();
            check(device.SensorStartEvents(values, 0.1) == 1, "first accepted task is 1");
            check(device.TakeValue(values, 1) == 2, "second accepted task is 2");
            check(controller->WaitFor([&] { return controller->Tasks().size() >= 2; }), "both ran");
            // Advancing the manual clock by 100 lets the worker's own periodic take fall due; it
            // is the third recorded task.
            SetManualClock(5100);
            check(controller->WaitFor([&] { return controller->Tasks().size() >= 3; }), "periodic take ran");
            const QList<RecordedTask> tasks = controller->Tasks();
            // The worker's take draws id 3 from the same counter as accepted tasks, so the next
            // accepted call at the end gets 4.
            check(tasks.size() >= 3 && tasks.at(2).task.m_iTaskId == 3, "the worker's take is 3");
            check(tasks.size() >= 3
                    && tasks.at(2).task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_SYSTEM,
                "the worker's take goes to the system list");
            check(device.TakeValue(values, 1) == 4, "the next accepted task is 4");
        }
        DeleteDeviceLayer();
    }
    std::exit(failures);
}

} // namespace

// Supplies the families member and the device layer set-up that the fixture tests rely on.
class TaskDispatcherTest : public DeviceLayerTest { };

TEST(CMDTask, DefaultsAndCopies)
{
    CMDTask task;
    EXPECT_EQ(task.m_iTaskType, 0);
    EXPECT_EQ(task.m_iDeviceId, -1);
    EXPECT_EQ(task.m_iTaskId, 0);
    EXPECT_EQ(task.m_iAxis, 0);
    EXPECT_EQ(task.m_ePort, CJXPort::PORT_NONE);
    EXPECT_EQ(task.m_eMeasurementType, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
    EXPECT_EQ(task.m_Parameters.GetCount(), 0);
    EXPECT_TRUE(task.m_ValueSet.IsClear());
    EXPECT_EQ(task.m_iArgument, 0);

    task.m_iTaskType = 4;
    task.m_iDeviceId = 7;
    task.m_iTaskId = 9;
    task.m_iAxis = 2;
    task.m_ePort = DISPATCHER_RADIO;
    task.m_eMeasurementType = CMDCommon::MEASUREMENT_TYPE_USER;
    task.m_Parameters.SetDouble(MD_VALUE_AVERAGING, 0.4);
    task.m_ValueSet << MD_VALUE_AVERAGING;
    task.m_iArgument = 0x4006;
    CMDTask assigned;
    // Both the copy constructor and copy assignment are checked, each field against the values set
    // above.
    assigned = task;
    for (const CMDTask& copy : { CMDTask(task), assigned }) {
        EXPECT_EQ(copy.m_iTaskType, 4);
        EXPECT_EQ(copy.m_iDeviceId, 7);
        EXPECT_EQ(copy.m_iTaskId, 9);
        EXPECT_EQ(copy.m_iAxis, 2);
        EXPECT_EQ(copy.m_ePort, DISPATCHER_RADIO);
        EXPECT_EQ(copy.m_eMeasurementType, CMDCommon::MEASUREMENT_TYPE_USER);
        EXPECT_EQ(copy.m_Parameters.GetDouble(MD_VALUE_AVERAGING), 0.4);
        EXPECT_TRUE(copy.m_ValueSet.IsSet(MD_VALUE_AVERAGING));
        EXPECT_EQ(copy.m_iArgument, 0x4006);
    }
}

TEST(CMDTaskID, FirstIdsOfTheProcessAndTheWorkersOwnTake)
{
    // The child process starts with no accepted task, so ids begin at 1; exit code 0 means no
    // mismatch, and the empty pattern accepts any stderr.
    EXPECT_EXIT(DispatcherFirstIdsInFreshProcess(), testing::ExitedWithCode(0), "");
}

TEST_F(TaskDispatcherTest, RefusedTasks)
{
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    ASSERT_NE(dispatcher, nullptr);
    struct Case {
        int kind;
        CJXPort::EPort port;
        int result;
    } cases[] = {
        { CMDTask::TASK_NONE, CJXPort::PORT_NONE, -2 },
        { CMDTask::TASK_NONE, DISPATCHER_CABLE, -2 },
        { CMDTask::TASK_TAKE_VALUE, CJXPort::PORT_NONE, -6 },
        { CMDTask::TASK_FIRMWARE_UPDATE, CJXPort::PORT_NONE, -6 },
    };
    // TASK_NONE is refused with -2 whatever the port, while a real kind without a port gets -6.
    for (const Case& c : cases)
        EXPECT_EQ(dispatcher->AddTask(DispatcherTask(c.kind, c.port)), c.result) << c.kind << " " << c.port;
    // A detection on no port with an empty type list is refused with -2.
    EXPECT_EQ(dispatcher->AutoDetectDevices(CJXPort::PORT_NONE, {}), -2);
    // Nothing was queued: without a worker an abort has nothing to wait for.
    EXPECT_TRUE(dispatcher->Abort(1, DISPATCHER_CABLE));
}

TEST_F(TaskDispatcherTest, FirmwareUpdateInProgressRefusesEverything)
{
    families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    TestDeviceController* controller = AddCableDevice(CMDCommon::DEVICE_TYPE_BRIXEL, DISPATCHER_CABLE);
    ASSERT_NE(controller, nullptr);
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    for (int state : { CMDUpdateStatus::UPDATE_STATE_REQUESTED, CMDUpdateStatus::UPDATE_STATE_RUNNING }) {
        // The update state lives on the CMDUpdateStatus singleton, which the dispatcher consults;
        // both the requested and the running state block every real task with -4.
        CMDUpdateStatus::GetInstance()->m_iUpdateState = state;
        EXPECT_EQ(dispatcher->AddTask(DispatcherTask(CMDTask::TASK_TAKE_VALUE, DISPATCHER_CABLE, 0)), -4);
        EXPECT_EQ(dispatcher->AddTask(DispatcherTask(CMDTask::TASK_FIRMWARE_UPDATE, DISPATCHER_CABLE)), -4);
        EXPECT_EQ(dispatcher->AutoDetectDevices(DISPATCHER_CABLE, { CMDCommon::DEVICE_TYPE_BRIXEL }), -4);
        EXPECT_EQ(controller->Device().SensorSleep(), -4);
        // The order of the checks: kind and port come first.
        EXPECT_EQ(dispatcher->AddTask(DispatcherTask(CMDTask::TASK_NONE, DISPATCHER_CABLE)), -2);
        EXPECT_EQ(dispatcher->AddTask(DispatcherTask(CMDTask::TASK_SLEEP, CJXPort::PORT_NONE)), -6);
    }
    // Once the state is SUCCEEDED the block is lifted, and exactly one task gets recorded, so none
    // of the refused calls was queued.
    CMDUpdateStatus::GetInstance()->m_iUpdateState = CMDUpdateStatus::UPDATE_STATE_SUCCEEDED;
    EXPECT_GT(controller->Device().SensorSleep(), 0);
    EXPECT_TRUE(controller->WaitFor([&] { return controller->Tasks().size() == 1; }));
}

TEST_F(TaskDispatcherTest, FirmwareUpdateOnlyWhileNoWorkerExists)
{
    families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    TestDeviceController* controller = AddCableDevice(CMDCommon::DEVICE_TYPE_BRIXEL, DISPATCHER_CABLE);
    ASSERT_NE(controller, nullptr);
    const int deviceId = controller->Device().GetId();
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    // Accepted only because no worker exists yet; the worker it creates runs it under the returned
    // id.
    const int update
        = dispatcher->AddTask(DispatcherTask(CMDTask::TASK_FIRMWARE_UPDATE, DISPATCHER_CABLE, deviceId));
    EXPECT_GT(update, 0);
    ASSERT_TRUE(controller->WaitFor([&] { return controller->Tasks().size() == 1; }));
    EXPECT_EQ(controller->Tasks().at(0).task.m_iTaskId, update);
    // With a worker alive the same request is refused, on the cable port and on the radio port
    // alike.
    EXPECT_EQ(
        dispatcher->AddTask(DispatcherTask(CMDTask::TASK_FIRMWARE_UPDATE, DISPATCHER_CABLE, deviceId)), -4);
    EXPECT_EQ(
        dispatcher->AddTask(DispatcherTask(CMDTask::TASK_FIRMWARE_UPDATE, DISPATCHER_RADIO, deviceId)), -4);

    // Any other task that made a worker blocks it as well.
    CMDTaskThread::DeleteInstance();
    // After DeleteInstance the new dispatcher has no worker, so the refusal below comes only from
    // the idle task's worker.
    dispatcher = CMDTaskThread::GetInstance();
    EXPECT_GT(dispatcher->AddTask(DispatcherTask(CMDTask::TASK_SET_IDLE, DISPATCHER_RADIO)), 0);
    EXPECT_EQ(
        dispatcher->AddTask(DispatcherTask(CMDTask::TASK_FIRMWARE_UPDATE, DISPATCHER_CABLE, deviceId)), -4);
}

TEST_F(TaskDispatcherTest, DetectionTaskCarriesTheTypesAsBits)
{
    auto* detector = new DispatcherRecordingDetector;
    // Set through the static instance pointer before the dispatcher is created, so detection tasks
    // reach this recorder.
    CMDAutoDetectionController::s_pInstancePrivate = detector;
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    const int first = dispatcher->AutoDetectDevices(DISPATCHER_CABLE,
        { CMDCommon::DEVICE_TYPE_BRIXEL, CMDCommon::DEVICE_TYPE_GYRENTA, CMDCommon::DEVICE_TYPE_VESKGYR });
    // An empty type list on a real port is accepted, unlike PORT_NONE in RefusedTasks, and ids of
    // consecutive calls differ by 1.
    const int second = dispatcher->AutoDetectDevices(DISPATCHER_CABLE, {});
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    ASSERT_TRUE(detector->WaitForTasks(2));
    const QList<CMDTask> tasks = detector->Tasks();
    struct Expected {
        int id;
        int argument;
    } expected[] = { { first, 0x4006 }, { second, 0 } };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tasks.at(i).m_iTaskType, CMDTask::TASK_AUTODETECTION);
        EXPECT_EQ(tasks.at(i).m_iTaskId, expected[i].id);
        EXPECT_EQ(tasks.at(i).m_iArgument, expected[i].argument);
        EXPECT_EQ(tasks.at(i).m_ePort, DISPATCHER_CABLE);
        // Detection tasks go to the user list and carry no device id.
        EXPECT_EQ(tasks.at(i).m_eMeasurementType, CMDCommon::MEASUREMENT_TYPE_USER);
        EXPECT_EQ(tasks.at(i).m_iDeviceId, -1);
    }
    // Unlike AddTask, a detection is accepted while workers exist.
    EXPECT_GT(dispatcher->AutoDetectDevices(DISPATCHER_CABLE, { CMDCommon::DEVICE_TYPE_BRIXEL }), second);
}

TEST_F(TaskDispatcherTest, OneWorkerPerPort)
{
    families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    families.Install(CMDCommon::DEVICE_TYPE_VESKGYR);
    TestDeviceController* cable = AddCableDevice(CMDCommon::DEVICE_TYPE_BRIXEL, DISPATCHER_CABLE);
    TestDeviceController* radio = AddRadioDevice(CMDCommon::DEVICE_TYPE_VESKGYR, 0x0011223344, "Radio 1");
    ASSERT_NE(cable, nullptr);
    ASSERT_NE(radio, nullptr);
    // The radio device must sit on DISPATCHER_RADIO so it gets a worker apart from the cable
    // port's.
    ASSERT_EQ(radio->Device().GetCommunicationPort(), DISPATCHER_RADIO);

    EXPECT_GT(cable->Device().SensorSleep(), 0);
    EXPECT_GT(radio->Device().SensorSleep(), 0);
    ASSERT_TRUE(cable->WaitFor([&] { return cable->Tasks().size() == 1; }));
    ASSERT_TRUE(radio->WaitFor([&] { return radio->Tasks().size() == 1; }));
    EXPECT_GT(cable->Device().SensorStopDataLogging(), 0);
    ASSERT_TRUE(cable->WaitFor([&] { return cable->Tasks().size() == 2; }));

    const QList<RecordedTask> cableTasks = cable->Tasks();
    QThread* cableWorker = cableTasks.at(0).thread;
    QThread* radioWorker = radio->Tasks().at(0).thread;
    ASSERT_NE(cableWorker, nullptr);
    // Each worker is its own thread, distinct from the test thread and from the other port's
    // worker.
    EXPECT_NE(cableWorker, QThread::currentThread());
    EXPECT_NE(cableWorker, radioWorker);
    // The cable port's second task runs on the same thread as its first, so a port keeps one
    // worker.
    EXPECT_EQ(cableTasks.at(1).thread.data(), cableWorker);
}

TEST_F(TaskDispatcherTest, PortWithoutWorker)
{
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    // Abort on a port with no worker returns true at once; the device id 5 matches no task.
    EXPECT_TRUE(dispatcher->Abort(5, CJXPort::PORT_SERIAL));
    EXPECT_FALSE(dispatcher->IsSensorEventsStarted(CJXPort::PORT_SERIAL, 5));
}
