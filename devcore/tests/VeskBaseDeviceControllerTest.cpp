/*
 * Tests the shared task handling of the VESK base device controller through a subclass whose
 * family operations only run a script set by the test and record which task kind ran. Each test
 * builds a task with Task, runs it through ExecuteTask with Execute, then checks the returned
 * code, the operations run, the device status stored in the task's data or in the actual
 * measurement, and the events the receiver got. Events are posted rather than delivered at once,
 * so Events flushes the Qt queue before reading them. Two tests swap in a dispatcher that queues
 * tasks without running them.
 */
#include "devcore/vesk/CMDVeskBaseDeviceController.h"

#include "common/CJXBTResetManager.h"
#include "common/CJXEventSensor.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/framework/CMDTaskThread.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devcore/vesk/CMDVeskDevice.h"
#include "devcore/vesk/CMDVeskMeasurementData.h"
#include "devproto/CMDStatusSet.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <initializer_list>

using namespace JXCommonValues;

namespace {

// Both the fake device and every task built by Task use this id and this port.
const int VESK_BASE_DEVICE_ID = 5;
const CJXPort::EPort VESK_BASE_PORT = CJXPort::PORT_RS232_1;

// Builds a status set sized for every device status, with only the given bits set; for example {
// 3, 8 } has bits 3 and 8 and nothing else, so == compares it exactly with a status built the same
// way.
CMDStatusSet VeskBaseStatus(std::initializer_list<int> bits)
{
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    for (int bit : bits)
        status << unsigned(bit);
    return status;
}

// The device status of the data; an empty 0-bit set when it has none.
CMDStatusSet VeskBaseStatusOf(const CMDDeviceMeasurementData* data)
{
    CMDStatusSet status(0);
    if (data)
        data->GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    return status;
}

// A family whose operations do what the test scripts: write statuses,
// post events, report delays, and return a result.
class VeskScriptedController : public CMDVeskBaseDeviceController {
public:
    using Script = std::function<CMDCommon::EError(const CMDTask&, CMDDeviceMeasurementData*)>;

    // The fake device carries the test id and port; GetDevice hands it out unless withDevice is
    // cleared, which the posting test uses to run with no device at all.
    VeskScriptedController()
    {
        device.SetId(VESK_BASE_DEVICE_ID);
        device.SetCommunicationPort(VESK_BASE_PORT);
    }

    CMDDevice* GetDevice() override { return withDevice ? &device : nullptr; }
    CMDDeviceMeasurementData* GetLatestData() override { return &latest; }

    // Each family override delegates to Run with the kind it stands for, so operations shows which
    // ones ran; the sweep start records TASK_START_DATA_LOGGING and the events preparation records
    // TASK_START_EVENTS.
    CMDCommon::EError ExecuteTake(
        const CMDTask& task, CMDActiveConnectionManager&, CMDDeviceMeasurementData* data) override
    {
        return Run(CMDTask::TASK_TAKE_VALUE, task, data);
    }
    CMDCommon::EError ExecuteSet(
        const CMDTask& task, CMDActiveConnectionManager&, CMDDeviceMeasurementData* data) override
    {
        return Run(CMDTask::TASK_SET_VALUE, task, data);
    }
    CMDCommon::EError ExecuteStartSweep(
        const CMDTask& task, CMDActiveConnectionManager&, CMDDeviceMeasurementData* data) override
    {
        return Run(CMDTask::TASK_START_DATA_LOGGING, task, data);
    }
    CMDCommon::EError ExecuteFwUpdate(
        const CMDTask& task, CMDActiveConnectionManager&, CMDDeviceMeasurementData* data) override
    {
        return Run(CMDTask::TASK_FIRMWARE_UPDATE, task, data);
    }
    CMDCommon::EError ExecuteReset(
        const CMDTask& task, CMDActiveConnectionManager&, CMDDeviceMeasurementData* data) override
    {
        return Run(CMDTask::TASK_RESET, task, data);
    }
    CMDCommon::EError ExecuteClear(
        const CMDTask& task, CMDActiveConnectionManager&, CMDDeviceMeasurementData* data) override
    {
        return Run(CMDTask::TASK_CLEAR_BUFFER, task, data);
    }
    CMDCommon::EError PrepareStartEvents(
        const CMDTask& task, CMDActiveConnectionManager&, CMDDeviceMeasurementData* data) override
    {
        return Run(CMDTask::TASK_START_EVENTS, task, data);
    }
    // Clearing withData makes the base see no data for the task; the tests expect the result -3
    // and a "No Memory" log for this.
    CMDDeviceMeasurementData* AddDeviceMeasurement(const CMDTask& task) override
    {
        return withData ? CMDVeskBaseDeviceController::AddDeviceMeasurement(task) : nullptr;
    }

    // What a family operation does when it has posted its final event.
    void PostOwnFinalEvent(const CMDTask& task)
    {
        // Setting the base's flag before posting makes the base leave out its own final status
        // report, so only this event, carrying MD_VALUE_POINT_X, arrives.
        m_bEndEventPosted = true;
        PostEventSensor(new CJXEventSensor(task.m_iDeviceId, task.m_iTaskId,
            CJXValueSet() << MD_VALUE_POINT_X, CJXEventSensor::TASK_STATUS_DONE));
    }
    // The base's current task id; the tests expect it to be the running task's id inside an
    // operation and -1 once ExecuteTask returns.
    int CurrentTaskId() const { return m_iCurrentTaskId; }

    CMDVeskDevice device;
    CMDVeskMeasurementData latest;
    bool withDevice = true;
    bool withData = true;
    // Run returns MDERROR_OK when no script is set.
    Script script;
    // The family operations run, by task kind.
    QList<int> operations;

private:
    CMDCommon::EError Run(int kind, const CMDTask& task, CMDDeviceMeasurementData* data)
    {
        operations << kind;
        return script ? script(task, data) : CMDCommon::MDERROR_OK;
    }
};

// Accepts every task without running it, so that the device counts its
// queued set tasks.
class VeskHoldingDispatcher : public CMDTaskThread {
public:
    // Every task gets a fresh id from 101 up and is never run, so each SetValue on the device
    // leaves a set task queued and raises the device's count of ordered set tasks.
    int AddTask(CMDTask) override { return ++m_iLastId; }

private:
    int m_iLastId = 100;
};

class VeskBaseDeviceControllerTest : public devtest::DeviceLayerTest {
protected:
    // The receiver is attached to the device here, so events the controller posts for it reach the
    // receiver.
    VeskBaseDeviceControllerTest()
        : connection(VESK_BASE_PORT, resetManager)
    {
        controller.device.SetEventReceiver(&receiver);
    }

    // Defaults are task id 10 and the user measurement type; most tests give their own id so each
    // task's data stays apart.
    CMDTask Task(
        int kind, int taskId = 10, CMDCommon::EMeaurementType type = CMDCommon::MEASUREMENT_TYPE_USER)
    {
        CMDTask task;
        task.m_iTaskType = kind;
        task.m_iDeviceId = VESK_BASE_DEVICE_ID;
        task.m_iTaskId = taskId;
        task.m_ePort = VESK_BASE_PORT;
        task.m_eMeasurementType = type;
        return task;
    }

    int Execute(const CMDTask& task) { return controller.ExecuteTask(task, connection); }

    // The events posted so far, delivered.
    const QList<devtest::SensorEventReceiver::Received>& Events()
    {
        // Delivers the events queued for the receiver now; without this the list would still be
        // empty right after a post.
        QCoreApplication::sendPostedEvents(&receiver);
        return receiver.events;
    }

    // Exactly one event, a final status report of the task.
    void ExpectOneStatusEvent(
        int taskId, CJXEventSensor::ETaskStatus status = CJXEventSensor::TASK_STATUS_DONE)
    {
        // Events is called twice; the second flush finds nothing new, so both calls see the same
        // list.
        ASSERT_EQ(Events().size(), 1);
        const devtest::SensorEventReceiver::Received& event = Events().first();
        EXPECT_EQ(event.deviceId, VESK_BASE_DEVICE_ID);
        EXPECT_EQ(event.taskId, taskId);
        EXPECT_EQ(event.status, status);
        // Compares the value names, so the event must carry the device status and nothing else.
        EXPECT_EQ(event.values.DebugGetNames(), (CJXValueSet() << MD_VALUE_DEVICE_STATUS).DebugGetNames());
    }

    // Obtain and Release bracket the lookup on the device; the result is null when no data exists
    // under that id and type, as the kinds test checks for the user type.
    CMDDeviceMeasurementData* TaskData(
        int taskId, CMDCommon::EMeaurementType type = CMDCommon::MEASUREMENT_TYPE_USER)
    {
        controller.device.Obtain();
        CMDDeviceMeasurementData* data = controller.device.GetMeasurementData(taskId, type);
        controller.device.Release();
        return data;
    }

    void SetActualStatus(const CMDStatusSet& status)
    {
        controller.device.GetActualMeasurement()->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    }

    // Members are built in declaration order, so resetManager must stay above connection, which
    // takes it in its constructor.
    CJXBTResetManager resetManager;
    CMDActiveConnectionManager connection;
    devtest::SensorEventReceiver receiver;
    VeskScriptedController controller;
};

} // namespace

TEST_F(VeskBaseDeviceControllerTest, StartEventsReportsTheStartEvenWhenPreparingFails)
{
    // The preparation writes a communication error and fails, yet the task still returns 0 and
    // reports the start.
    controller.script = [](const CMDTask&, CMDDeviceMeasurementData* data) {
        data->SetValue(
            VeskBaseStatus({ CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR }), MD_VALUE_DEVICE_STATUS, 1, 0);
        return CMDCommon::MDERROR_COMMUNICATION;
    };
    CMDTask task = Task(CMDTask::TASK_START_EVENTS);
    task.m_ValueSet << MD_VALUE_POINT_X << MD_VALUE_ANGLE;
    EXPECT_EQ(Execute(task), 0);
    EXPECT_EQ(controller.operations, QList<int>({ CMDTask::TASK_START_EVENTS }));
    // The data holds only AUTO_START afterwards; the error bit the script wrote does not survive.
    EXPECT_TRUE(VeskBaseStatusOf(TaskData(10)) == VeskBaseStatus({ CMDCommon::DEVICE_STATUS_AUTO_START }));
    // The automatic mask takes the task's values, here MD_VALUE_POINT_X and MD_VALUE_ANGLE.
    EXPECT_EQ(controller.GetAutoMeasureMask().DebugGetNames(), task.m_ValueSet.DebugGetNames());
    ExpectOneStatusEvent(10);
    EXPECT_EQ(controller.CurrentTaskId(), -1);
}

TEST_F(VeskBaseDeviceControllerTest, StopEventsEmptiesTheAutomaticMask)
{
    // The first pass starts with a non-empty mask and clears it, so the second pass runs on the
    // empty mask; the distinct ids 11 and 12 keep each pass's data apart.
    for (bool wasEmpty : { false, true }) {
        receiver.events.clear();
        if (!wasEmpty)
            controller.GetAutoMeasureMask() << MD_VALUE_POINT_Y;
        const int taskId = wasEmpty ? 12 : 11;
        EXPECT_EQ(Execute(Task(CMDTask::TASK_STOP_EVENTS, taskId)), 0);
        EXPECT_TRUE(controller.GetAutoMeasureMask().IsClear());
        EXPECT_TRUE(
            VeskBaseStatusOf(TaskData(taskId)) == VeskBaseStatus({ CMDCommon::DEVICE_STATUS_AUTO_STOP }));
        ExpectOneStatusEvent(taskId);
    }
    // Stopping events never calls a family operation.
    EXPECT_TRUE(controller.operations.isEmpty());
}

TEST_F(VeskBaseDeviceControllerTest, StopDataLoggingOnlyWarns)
{
    devtest::MessageLog log;
    EXPECT_EQ(Execute(Task(CMDTask::TASK_STOP_DATA_LOGGING)), 0);
    // The task returns 0 and only logs this message once; no event is posted and no operation
    // runs.
    EXPECT_EQ(log.Count("Error. Stop task created for VESK family sensor."), 1);
    EXPECT_TRUE(Events().isEmpty());
    EXPECT_TRUE(controller.operations.isEmpty());
    EXPECT_EQ(VeskBaseStatusOf(TaskData(10)).IsClear(), true);
    // The actual measurement keeps DEVICE_OFF, the status the controller starts with.
    EXPECT_TRUE(VeskBaseStatusOf(controller.device.GetActualMeasurement())
        == VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_OFF }));
}

TEST_F(VeskBaseDeviceControllerTest, EachKindRunsItsFamilyOperation)
{
    const int kinds[] = { CMDTask::TASK_TAKE_VALUE, CMDTask::TASK_SET_VALUE, CMDTask::TASK_START_DATA_LOGGING,
        CMDTask::TASK_CLEAR_BUFFER, CMDTask::TASK_RESET, CMDTask::TASK_FIRMWARE_UPDATE };
    int taskId = 20;
    for (int kind : kinds) {
        controller.operations.clear();
        // The operation's own result is the task's; it sees its own id and data.
        controller.script = [&](const CMDTask& task, CMDDeviceMeasurementData* data) {
            EXPECT_EQ(controller.CurrentTaskId(), task.m_iTaskId);
            EXPECT_EQ(data, TaskData(task.m_iTaskId, task.m_eMeasurementType));
            return CMDCommon::MDERROR_TIMEOUT;
        };
        // Ids run 21 to 26, one per kind, all with the system type.
        const CMDTask task = Task(kind, ++taskId, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
        EXPECT_EQ(Execute(task), -7) << kind;
        EXPECT_EQ(controller.operations, QList<int>({ kind }));
        // The data exists only under the type the task named.
        EXPECT_NE(TaskData(taskId, CMDCommon::MEASUREMENT_TYPE_SYSTEM), nullptr);
        EXPECT_EQ(TaskData(taskId, CMDCommon::MEASUREMENT_TYPE_USER), nullptr);
        EXPECT_EQ(controller.CurrentTaskId(), -1);
    }
    // The operations reported nothing, so nothing was posted.
    EXPECT_TRUE(Events().isEmpty());
}

TEST_F(VeskBaseDeviceControllerTest, SetTasksAlwaysCountDown)
{
    // With the holding dispatcher the two SetValue calls stay queued, giving a count of 2 before
    // any set task runs.
    CMDTaskThread::s_pInstancePrivate = new VeskHoldingDispatcher;
    for (int i = 0; i < 2; ++i)
        ASSERT_GT(controller.device.SetValue(1.0, MD_VALUE_AVERAGING, 1), 0);
    ASSERT_EQ(controller.device.GetCntOrderedSetTask(), 2);
    controller.script = [](const CMDTask&, CMDDeviceMeasurementData*) { return CMDCommon::MDERROR_TIMEOUT; };
    // A set task lowers the count by one whether it times out (-7) or is cancelled (-18).
    EXPECT_EQ(Execute(Task(CMDTask::TASK_SET_VALUE, 30)), -7);
    EXPECT_EQ(controller.device.GetCntOrderedSetTask(), 1);
    controller.script
        = [](const CMDTask&, CMDDeviceMeasurementData*) { return CMDCommon::MDERROR_MEAS_CANCEL; };
    EXPECT_EQ(Execute(Task(CMDTask::TASK_SET_VALUE, 31)), -18);
    EXPECT_EQ(controller.device.GetCntOrderedSetTask(), 0);
    // Other kinds leave the count alone.
    ASSERT_GT(controller.device.SetValue(1.0, MD_VALUE_AVERAGING, 1), 0);
    // The script still returns MDERROR_MEAS_CANCEL, hence -18; the take task leaves the queued
    // count at 1.
    EXPECT_EQ(Execute(Task(CMDTask::TASK_TAKE_VALUE, 32)), -18);
    EXPECT_EQ(controller.device.GetCntOrderedSetTask(), 1);
}

TEST_F(VeskBaseDeviceControllerTest, CancelledBeforeTheTaskRuns)
{
    SetActualStatus(VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY }));
    // The cancel is registered before task 10 runs, so no operation is called and the task returns
    // -18.
    ASSERT_TRUE(controller.device.SetMeasurementCanceling(10));
    EXPECT_EQ(Execute(Task(CMDTask::TASK_TAKE_VALUE, 10)), -18);
    EXPECT_TRUE(controller.operations.isEmpty());
    // The task's data gets the actual status with CANCEL added: READY plus CANCEL.
    EXPECT_TRUE(VeskBaseStatusOf(TaskData(10))
        == VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY, CMDCommon::DEVICE_STATUS_CANCEL }));
    ExpectOneStatusEvent(10);
    // Running the cancelled task clears the pending cancel, leaving no cancelled id.
    EXPECT_TRUE(controller.device.CheckCancelledMeasurementId(-1));
    // The actual measurement keeps its status.
    EXPECT_TRUE(VeskBaseStatusOf(controller.device.GetActualMeasurement())
        == VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY }));
}

TEST_F(VeskBaseDeviceControllerTest, OnlyTheNamedTaskIsCancelled)
{
    // A cancel of an older task is dropped when the next task starts.
    ASSERT_TRUE(controller.device.SetMeasurementCanceling(9));
    // The cancel for task 9 is dropped when task 10 starts, and task 10 runs normally.
    EXPECT_EQ(Execute(Task(CMDTask::TASK_TAKE_VALUE, 10)), 0);
    EXPECT_EQ(controller.operations, QList<int>({ CMDTask::TASK_TAKE_VALUE }));
    EXPECT_TRUE(controller.device.CheckCancelledMeasurementId(-1));
    // A cancel of a later task waits for that task.
    ASSERT_TRUE(controller.device.SetMeasurementCanceling(12));
    // The cancel for task 12 survives task 11, which runs, returns 0 and posts nothing.
    EXPECT_EQ(Execute(Task(CMDTask::TASK_TAKE_VALUE, 11)), 0);
    EXPECT_TRUE(controller.device.CheckCancelledMeasurementId(12));
    EXPECT_TRUE(Events().isEmpty());
    // A cancel that arrives while the task runs is seen at the checkpoints.
    controller.script = [&](const CMDTask& task, CMDDeviceMeasurementData*) {
        EXPECT_EQ(controller.IsAbortOrCancel(), 0);
        EXPECT_TRUE(controller.device.SetMeasurementCanceling(task.m_iTaskId));
        return CMDCommon::EError(controller.IsAbortOrCancel());
    };
    // Removing the pending cancel for 12 keeps it from touching task 13.
    controller.device.RemoveCancelledMeasurementId(12);
    EXPECT_EQ(Execute(Task(CMDTask::TASK_TAKE_VALUE, 13)), -18);
    ExpectOneStatusEvent(13);
    EXPECT_TRUE(controller.device.CheckCancelledMeasurementId(-1));
    EXPECT_EQ(controller.IsAbortOrCancel(), 0);
}

TEST_F(VeskBaseDeviceControllerTest, CancelReportedByTheFamilyOperation)
{
    // The actual status is DEVICE_OFF, so the third case shows where the status comes from when
    // the operation writes none.
    SetActualStatus(VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_OFF }));
    struct Case {
        const char* what;
        bool postsFinalEvent;
        bool writesStatus;
        CMDStatusSet expected;
    } cases[] = {
        { "posted, status in the data", true, true,
            VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY, CMDCommon::DEVICE_STATUS_CANCEL }) },
        { "not posted, status in the data", false, true,
            VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY, CMDCommon::DEVICE_STATUS_CANCEL }) },
        { "not posted, actual status", false, false,
            VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_OFF, CMDCommon::DEVICE_STATUS_CANCEL }) },
    };
    int taskId = 40;
    for (const Case& c : cases) {
        receiver.events.clear();
        controller.script = [&](const CMDTask& task, CMDDeviceMeasurementData* data) {
            if (c.writesStatus)
                data->SetValue(
                    VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY }), MD_VALUE_DEVICE_STATUS, 1, 0);
            if (c.postsFinalEvent)
                controller.PostOwnFinalEvent(task);
            return CMDCommon::MDERROR_MEAS_CANCEL;
        };
        EXPECT_EQ(Execute(Task(CMDTask::TASK_TAKE_VALUE, ++taskId)), -18) << c.what;
        EXPECT_TRUE(VeskBaseStatusOf(TaskData(taskId)) == c.expected) << c.what;
        // Exactly one event either way: the operation's own, or the base's report when the
        // operation posted none.
        ASSERT_EQ(Events().size(), 1) << c.what;
        // The operation's own event, or the base's status report.
        EXPECT_EQ(Events().first().values.IsSet(MD_VALUE_POINT_X), c.postsFinalEvent) << c.what;
        EXPECT_EQ(Events().first().taskId, taskId);
    }
}

TEST_F(VeskBaseDeviceControllerTest, AbortSilencesEveryReport)
{
    // Once aborted, IsAbortOrCancel returns -17 and the task returns -17 without running any
    // operation.
    controller.SetAbort(true);
    EXPECT_EQ(controller.IsAbortOrCancel(), -17);
    EXPECT_EQ(Execute(Task(CMDTask::TASK_TAKE_VALUE, 10)), -17);
    EXPECT_TRUE(controller.operations.isEmpty());
    // Posting is refused, and the error report and delay post nothing and leave the actual status
    // at DEVICE_OFF.
    EXPECT_FALSE(controller.PostEventSensor(
        new CJXEventSensor(VESK_BASE_DEVICE_ID, 10, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE)));
    controller.PostErrorComunicationEvent(
        Task(CMDTask::TASK_TAKE_VALUE), CMDCommon::MDERROR_TIMEOUT, nullptr);
    controller.CommunicationDelay();
    EXPECT_TRUE(Events().isEmpty());
    EXPECT_TRUE(VeskBaseStatusOf(controller.device.GetActualMeasurement())
        == VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_OFF }));
    // An abort wins over a cancel.
    ASSERT_TRUE(controller.device.SetMeasurementCanceling(11));
    EXPECT_EQ(Execute(Task(CMDTask::TASK_TAKE_VALUE, 11)), -17);
    EXPECT_TRUE(Events().isEmpty());
}

TEST_F(VeskBaseDeviceControllerTest, CommunicationErrorReport)
{
    // COMMUNICATION, ACCESS_PORT and TIMEOUT pass without a log; UNKNOWN and OK each log one "No
    // valid VESK error code" warning with the code's number, and every case still reports the
    // error.
    struct Case {
        CMDCommon::EError error;
        bool warns;
    } cases[] = { { CMDCommon::MDERROR_COMMUNICATION, false }, { CMDCommon::MDERROR_ACCESS_PORT, false },
        { CMDCommon::MDERROR_TIMEOUT, false }, { CMDCommon::MDERROR_UNKNOWN, true },
        { CMDCommon::MDERROR_OK, true } };
    const CMDStatusSet error = VeskBaseStatus({ CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR });
    for (const Case& c : cases) {
        receiver.events.clear();
        // READY is set first so the check shows the report replaces the whole status with
        // COMMUNICATION_ERROR rather than adding to it.
        SetActualStatus(VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY }));
        CMDVeskMeasurementData data(3);
        devtest::MessageLog log;
        controller.PostErrorComunicationEvent(Task(CMDTask::TASK_TAKE_VALUE, 3), c.error, &data);
        EXPECT_EQ(log.Count(QString("No valid VESK error code: %1").arg(int(c.error))), c.warns ? 1 : 0);
        // The warning, when there is one, is the only message logged.
        EXPECT_EQ(log.Messages().size(), c.warns ? 1 : 0);
        EXPECT_TRUE(VeskBaseStatusOf(controller.device.GetActualMeasurement()) == error) << c.error;
        EXPECT_TRUE(VeskBaseStatusOf(&data) == error) << c.error;
        ExpectOneStatusEvent(3);
    }
    // Without data only the actual measurement takes the status.
    receiver.events.clear();
    // With null data the report still goes out as one DONE event.
    controller.PostErrorComunicationEvent(
        Task(CMDTask::TASK_TAKE_VALUE, 4), CMDCommon::MDERROR_TIMEOUT, nullptr);
    ExpectOneStatusEvent(4);
}

TEST_F(VeskBaseDeviceControllerTest, FailureReportEndsTheTaskWithOneEvent)
{
    // The operation reports the failure itself; the task ends with only that one event, so the
    // base adds no second report.
    controller.script = [&](const CMDTask& task, CMDDeviceMeasurementData* data) {
        controller.PostErrorComunicationEvent(task, CMDCommon::MDERROR_TIMEOUT, data);
        return CMDCommon::MDERROR_TIMEOUT;
    };
    EXPECT_EQ(Execute(Task(CMDTask::TASK_RESET, 50)), -7);
    ExpectOneStatusEvent(50);
    EXPECT_TRUE(
        VeskBaseStatusOf(TaskData(50)) == VeskBaseStatus({ CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR }));

    // No data for the task: the report goes out, the task ends with -3.
    receiver.events.clear();
    // Without data, the base logs "No Memory", returns -3, runs no operation, and still posts a
    // status report with the actual measurement showing COMMUNICATION_ERROR.
    controller.withData = false;
    devtest::MessageLog log;
    EXPECT_EQ(Execute(Task(CMDTask::TASK_TAKE_VALUE, 51)), -3);
    EXPECT_EQ(log.Count("CMDVeskBaseDeviceController::ExecuteTask - No Memory."), 1);
    // Only the earlier RESET appears, proving the take task never reached its operation.
    EXPECT_EQ(controller.operations, QList<int>({ CMDTask::TASK_RESET }));
    ExpectOneStatusEvent(51);
    EXPECT_TRUE(VeskBaseStatusOf(controller.device.GetActualMeasurement())
        == VeskBaseStatus({ CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR }));
}

TEST_F(VeskBaseDeviceControllerTest, CommunicationDelayOnlyForAReadySensor)
{
    // Not ready: nothing changes.
    SetActualStatus(VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION }));
    // The operation calls CommunicationDelay while the sensor is initializing; nothing is posted
    // and neither status changes.
    controller.script = [&](const CMDTask&, CMDDeviceMeasurementData*) {
        controller.CommunicationDelay();
        return CMDCommon::MDERROR_OK;
    };
    EXPECT_EQ(Execute(Task(CMDTask::TASK_TAKE_VALUE, 60)), 0);
    EXPECT_TRUE(Events().isEmpty());
    EXPECT_TRUE(VeskBaseStatusOf(controller.device.GetActualMeasurement())
        == VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION }));
    EXPECT_TRUE(VeskBaseStatusOf(TaskData(60)).IsClear());

    // Ready: the actual measurement and the task's data show the delay.
    const CMDStatusSet delayed = VeskBaseStatus(
        { CMDCommon::DEVICE_STATUS_DEVICE_READY, CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY, 5 });
    for (CMDCommon::EMeaurementType type :
        { CMDCommon::MEASUREMENT_TYPE_USER, CMDCommon::MEASUREMENT_TYPE_SYSTEM }) {
        receiver.events.clear();
        SetActualStatus(VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY, 5 }));
        // Each pass uses a different id, offset by the type's value, so each type's data can be
        // looked up on its own.
        const int taskId = 61 + type;
        EXPECT_EQ(Execute(Task(CMDTask::TASK_TAKE_VALUE, taskId, type)), 0);
        // The delay is reported as an interim event, not a final one.
        ExpectOneStatusEvent(taskId, CJXEventSensor::TASK_STATUS_INTERIM);
        EXPECT_TRUE(VeskBaseStatusOf(controller.device.GetActualMeasurement()) == delayed);
        EXPECT_TRUE(VeskBaseStatusOf(TaskData(taskId, type)) == delayed);
    }

    // Outside a task there is no data to report for: the actual status
    // shows the delay and nothing is posted.
    receiver.events.clear();
    SetActualStatus(VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY }));
    // Outside a task only the actual status gains the delay bit.
    controller.CommunicationDelay();
    EXPECT_TRUE(Events().isEmpty());
    EXPECT_TRUE(VeskBaseStatusOf(controller.device.GetActualMeasurement())
        == VeskBaseStatus(
            { CMDCommon::DEVICE_STATUS_DEVICE_READY, CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY }));
}

TEST_F(VeskBaseDeviceControllerTest, StatusHelpers)
{
    // ClearNonErrorStatuses keeps bits 0, 8, 37, 39 and 43 and clears 3, 36, 38 and 40 from this
    // set; the second input shows the same bits cleared, leaving only 8.
    CMDStatusSet status = VeskBaseStatus({ 0, 3, 8, 36, 37, 38, 39, 40, 43 });
    controller.ClearNonErrorStatuses(status);
    EXPECT_TRUE(status == VeskBaseStatus({ 0, 8, 37, 39, 43 }));
    status = VeskBaseStatus({ 3, 8, 36, 40 });
    controller.ClearNonErrorStatuses(status);
    EXPECT_TRUE(status == VeskBaseStatus({ 8 }));

    CMDVeskMeasurementData empty;
    CMDVeskMeasurementData target;
    target.SetValue(VeskBaseStatus({ 10 }), MD_VALUE_DEVICE_STATUS, 1, 0);
    // An empty source leaves the target as it was: bit 10 stays.
    controller.CopyDeviceStatus(empty, target);
    EXPECT_TRUE(VeskBaseStatusOf(&target) == VeskBaseStatus({ 10 }));
    CMDVeskMeasurementData source;
    source.SetValue(VeskBaseStatus({ 14, 40 }), MD_VALUE_DEVICE_STATUS, 1, 0);
    // A source with a status replaces the target's whole status, so bit 10 is gone and only 14 and
    // 40 remain.
    controller.CopyDeviceStatus(source, target);
    EXPECT_TRUE(VeskBaseStatusOf(&target) == VeskBaseStatus({ 14, 40 }));

    SetActualStatus(VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY, 3, 8 }));
    // SetPowerOff leaves DEVICE_OFF alone, dropping READY and bits 3 and 8, and the device init
    // time reads 0.
    controller.SetPowerOff();
    EXPECT_TRUE(VeskBaseStatusOf(controller.device.GetActualMeasurement())
        == VeskBaseStatus({ CMDCommon::DEVICE_STATUS_DEVICE_OFF }));
    EXPECT_EQ(controller.GetDeviceInitTime(), 0);
}

TEST_F(VeskBaseDeviceControllerTest, PostingNeedsADeviceAndAReceiver)
{
    devtest::MessageLog log;
    // A null event and a missing receiver each return false and log their own message once; with
    // the receiver back, posting returns true and one event arrives.
    EXPECT_FALSE(controller.PostEventSensor(nullptr));
    EXPECT_EQ(log.Count("CMDVeskBaseDeviceController::PostEventSensor - null sensor event!"), 1);
    controller.device.SetEventReceiver(nullptr);
    EXPECT_FALSE(controller.PostEventSensor(
        new CJXEventSensor(VESK_BASE_DEVICE_ID, 1, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE)));
    EXPECT_EQ(log.Count("CMDVeskBaseDeviceController::PostEventSensor - null event receiver list!"), 1);
    controller.device.SetEventReceiver(&receiver);
    EXPECT_TRUE(controller.PostEventSensor(
        new CJXEventSensor(VESK_BASE_DEVICE_ID, 1, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE)));
    EXPECT_EQ(Events().size(), 1);

    // Without a device nothing runs and nothing is reported.
    receiver.events.clear();
    // With no device, the task returns -3 and every other call is silent: nothing is posted, no
    // data is added, no operation runs, and IsAbortOrCancel is 0.
    controller.withDevice = false;
    EXPECT_EQ(Execute(Task(CMDTask::TASK_TAKE_VALUE, 70)), -3);
    EXPECT_FALSE(controller.PostEventSensor(
        new CJXEventSensor(VESK_BASE_DEVICE_ID, 1, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE)));
    controller.PostErrorComunicationEvent(
        Task(CMDTask::TASK_TAKE_VALUE, 70), CMDCommon::MDERROR_TIMEOUT, nullptr);
    controller.CommunicationDelay();
    controller.SetPowerOff();
    EXPECT_EQ(controller.AddDeviceMeasurement(Task(CMDTask::TASK_TAKE_VALUE, 70)), nullptr);
    EXPECT_EQ(controller.IsAbortOrCancel(), 0);
    EXPECT_TRUE(controller.operations.isEmpty());
    EXPECT_TRUE(Events().isEmpty());
}

TEST_F(VeskBaseDeviceControllerTest, UnsupportedTaskKindIsFatal)
{
    for (int kind :
        { int(CMDTask::TASK_NONE), int(CMDTask::TASK_SLEEP), int(CMDTask::TASK_AUTODETECTION), 14 }) {
        // Each of these kinds ends ExecuteTask with this message, so the test runs it in a death
        // test; the pattern escapes the parentheses and the dot.
        EXPECT_DEATH(Execute(Task(kind)),
            "CMDVeskBaseDeviceController::ExecuteTask\\(\\)\\. Unsupported task for VESK family sensor")
            << kind;
    }
}

// A data-logging task that ends before its sweep ran frees the device's
// sweep marker, so the screens can start a new sweep; a task whose sweep
// ran leaves the marker to the sweep, and other kinds never touch it.
TEST_F(VeskBaseDeviceControllerTest, DataLoggingTaskEndingEarlyFreesTheSweepMarker)
{
    // The holding dispatcher keeps the sweep start from running any queued task.
    CMDTaskThread::s_pInstancePrivate = new VeskHoldingDispatcher;
    struct Case {
        const char* name;
        int kind;
        std::function<void(int taskId)> prepare;
        int result;
        bool freed;
    };
    const Case cases[] = {
        { "cancelled", CMDTask::TASK_START_DATA_LOGGING,
            [&](int taskId) { ASSERT_TRUE(controller.device.SetMeasurementCanceling(taskId)); }, -18, true },
        { "aborted", CMDTask::TASK_START_DATA_LOGGING, [&](int) { controller.SetAbort(true); }, -17, true },
        { "no data", CMDTask::TASK_START_DATA_LOGGING, [&](int) { controller.withData = false; }, -3, true },
        { "sweep ran", CMDTask::TASK_START_DATA_LOGGING, [](int) {}, 0, false },
        { "take cancelled", CMDTask::TASK_TAKE_VALUE,
            [&](int taskId) { ASSERT_TRUE(controller.device.SetMeasurementCanceling(taskId)); }, -18, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting a sweep returns a positive id and holds the marker; a second start returns -1
        // while it is held.
        const int sweepId = controller.device.SensorStartDataLogging();
        ASSERT_GT(sweepId, 0);
        ASSERT_EQ(controller.device.SensorStartDataLogging(), -1);
        c.prepare(sweepId);
        EXPECT_EQ(Execute(Task(c.kind, sweepId)), c.result);
        // Abort and withData are reset after every case so the next case starts from a normal
        // controller.
        controller.SetAbort(false);
        controller.withData = true;
        if (c.freed) {
            EXPECT_FALSE(controller.device.IsSweepInProgress());
            // Once freed, a new sweep can start and gets a larger id than the last.
            EXPECT_GT(controller.device.SensorStartDataLogging(), sweepId);
        } else {
            EXPECT_TRUE(controller.device.IsSweepInProgress());
            EXPECT_EQ(controller.device.SensorStartDataLogging(), -1);
        }
        // The marker is dropped before the next case so each case begins with a free sweep.
        controller.device.RemoveSweepHandlingFlag();
    }
    // Only the "sweep ran" case reaches a family operation; cancel, abort and missing data stop
    // the others before one runs.
    EXPECT_EQ(controller.operations, QList<int>({ CMDTask::TASK_START_DATA_LOGGING }));
}
