/*
 * Exercises the device layer through a test device of type BRIXEL whose tasks are captured before
 * they are dispatched. Each fixture installs the device family, replaces the task-thread singleton
 * with a recording dispatcher and registers a controller on the cable port, so every task a device
 * call hands over can be inspected afterwards. Most tests check which arguments turn into a queued
 * task and which are refused with a negative code and no task. Others cover the measurement
 * records, the nesting count of the interface lock and the base device's defaults. MessageLog
 * instances capture logged text, which the tests count by substring.
 */
#include "common/CJXBTResetManager.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceInterfaceLocker.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/framework/CMDResourceFighter.h"
#include "devcore/framework/CMDTaskThread.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devcore/vesk/CMDUpdateStatus.h"

#include <gtest/gtest.h>

#include <QThread>

#include <cmath>
#include <functional>

using namespace devtest;
using namespace JXCommonValues;

namespace {

// Every fixture device is registered on this port, and queued tasks are compared against it.
const CJXPort::EPort DEVICE_CABLE = CJXPort::PORT_RS232_1;

// Sees every task the devices hand over, then dispatches it as usual.
class DeviceRecordingDispatcher : public CMDTaskThread {
public:
    // Records the task before forwarding it, so the list also holds tasks the base dispatcher then
    // refuses; the base result is returned unchanged.
    int AddTask(CMDTask task) override
    {
        tasks << task;
        return CMDTaskThread::AddTask(task);
    }
    // Grows for the whole test and is never cleared, so tests take its size before a call and
    // compare afterwards.
    QList<CMDTask> tasks;
};

// Casts without any range check, which lets tests build identifiers outside the value table, such
// as 200, 198, 199 and -3.
EMDValue DeviceValue(int id)
{
    return static_cast<EMDValue>(id);
}

// Adds each id in turn, so an empty list gives a default-constructed set.
CJXValueSet DeviceSet(std::initializer_list<int> ids)
{
    CJXValueSet set;
    for (int id : ids)
        set << DeviceValue(id);
    return set;
}

} // namespace

// A test device of type 1 on the cable port, made by the registry, and a
// dispatcher that records what the device hands it.
class DeviceTest : public DeviceLayerTest {
protected:
    // Order matters: the recording dispatcher must be the singleton before the device is added, so
    // that every task queued afterwards passes through the recorder.
    void SetUp() override
    {
        DeviceLayerTest::SetUp();
        families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
        dispatcher = new DeviceRecordingDispatcher;
        CMDTaskThread::s_pInstancePrivate = dispatcher;
        controller = AddCableDevice(CMDCommon::DEVICE_TYPE_BRIXEL, DEVICE_CABLE);
        // A fatal failure here makes gtest skip the test body, so no test uses a null controller.
        ASSERT_NE(controller, nullptr);
        device = &controller->Device();
    }
    // Precondition: at least one task has been recorded; callers assert the size first or have
    // just queued a task.
    const CMDTask& LastTask() { return dispatcher->tasks.last(); }

    DeviceRecordingDispatcher* dispatcher = nullptr;
    TestDeviceController* controller = nullptr;
    TestDevice* device = nullptr;
};

// Axes 0 and 2 queue a task, while 3 and -1 are refused with -2. The fifth case pairs an averaging
// value with a point value on axis 1 and is refused; it is the only case that writes the expected
// warning.
TEST_F(DeviceTest, TakeValueChecksAxisAndValues)
{
    MessageLog log;
    CMDParameters parameters;
    parameters.SetInt(MD_VALUE_ADDRESS, 3);
    struct Case {
        CJXValueSet values;
        int axis;
        bool queued;
    } cases[] = {
        { DeviceSet({ MD_VALUE_POINT_X }), 0, true },
        { DeviceSet({ MD_VALUE_POINT_X, MD_VALUE_POINT_Y }), 2, true },
        { DeviceSet({ MD_VALUE_POINT_X }), 3, false },
        { DeviceSet({ MD_VALUE_POINT_X }), -1, false },
        { DeviceSet({ MD_VALUE_POINT_X, MD_VALUE_AVERAGING }), 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        // Taken per case because the recorder accumulates tasks across the loop.
        const int before = dispatcher->tasks.size();
        const int result = device->TakeValue(c.values, parameters, c.axis);
        if (!c.queued) {
            EXPECT_EQ(result, -2);
            EXPECT_EQ(dispatcher->tasks.size(), before);
            continue;
        }
        EXPECT_GT(result, 0);
        ASSERT_EQ(dispatcher->tasks.size(), before + 1);
        EXPECT_EQ(LastTask().m_iTaskType, CMDTask::TASK_TAKE_VALUE);
        EXPECT_EQ(LastTask().m_iDeviceId, device->GetId());
        EXPECT_EQ(LastTask().m_ePort, DEVICE_CABLE);
        EXPECT_EQ(LastTask().m_eMeasurementType, CMDCommon::MEASUREMENT_TYPE_USER);
        EXPECT_EQ(LastTask().m_iAxis, c.axis);
        // Inclusion both ways amounts to set equality between the asked values and the queued
        // ones.
        EXPECT_TRUE(LastTask().m_ValueSet.IsIncluded(c.values) && c.values.IsIncluded(LastTask().m_ValueSet));
        EXPECT_EQ(LastTask().m_Parameters.GetInt(MD_VALUE_ADDRESS), 3);
    }
    EXPECT_EQ(log.Count("WARNING: CMDDevice::TakeValue() unsupported values in a_iAxis 1 a_rTypeSet\n"), 1);
}

// An unsupported value does not refuse the whole call: the task is still queued, with AVERAGING
// dropped, the sleep time copied into its parameters and one warning logged.
TEST_F(DeviceTest, StartEventsQueuesOnlyTakeableValues)
{
    MessageLog log;
    CMDParameters parameters;
    parameters.SetInt(MD_VALUE_ADDRESS, 5);
    EXPECT_FALSE(device->AreEventsActive());
    const int id
        = device->SensorStartEvents(DeviceSet({ MD_VALUE_POINT_X, MD_VALUE_AVERAGING }), parameters, 0.5);
    EXPECT_GT(id, 0);
    EXPECT_EQ(log.Count("WARNING: CMDDevice::SensorStartEvents() unsupported values in a_rSet\n"), 1);
    ASSERT_EQ(dispatcher->tasks.size(), 1);
    EXPECT_EQ(LastTask().m_iTaskType, CMDTask::TASK_START_EVENTS);
    EXPECT_TRUE(LastTask().m_ValueSet.IsSet(MD_VALUE_POINT_X));
    EXPECT_FALSE(LastTask().m_ValueSet.IsSet(MD_VALUE_AVERAGING));
    EXPECT_EQ(LastTask().m_Parameters.GetDouble(MD_VALUE_SLEEP_TIME), 0.5);
    EXPECT_EQ(LastTask().m_Parameters.GetInt(MD_VALUE_ADDRESS), 5);
    // The caller's parameters stay as they were.
    EXPECT_EQ(parameters.GetCount(), 1);
    // The event mask keeps only the accepted value, matching the queued task.
    const CJXValueSet mask = device->GetActualEventMask();
    EXPECT_TRUE(mask.IsSet(MD_VALUE_POINT_X));
    EXPECT_FALSE(mask.IsSet(MD_VALUE_AVERAGING));
    EXPECT_TRUE(device->AreEventsActive());

    // Ids grow from call to call, so the stop task's id is larger than the start task's id;
    // stopping queues an empty value set.
    EXPECT_GT(device->SensorStopEvents(), id);
    EXPECT_EQ(LastTask().m_iTaskType, CMDTask::TASK_STOP_EVENTS);
    EXPECT_TRUE(LastTask().m_ValueSet.IsClear());
    EXPECT_FALSE(device->AreEventsActive());
}

// Cases refused with -8: ADDRESS given a double or a string. Cases refused with -2: AVERAGING on
// axis 3, and POINT_X, which cannot be set. Refused calls queue nothing and do not raise the
// ordered-set count; the two accepted calls raise it to 2.
TEST_F(DeviceTest, SetValueChecksTypeAxisAndFamily)
{
    // Set tasks stay queued behind a blocked task, so the count can be seen.
    controller->BlockTasksOfKind(CMDTask::TASK_SLEEP);
    // The blocked sleep task holds the controller, so both set tasks stay queued and the counter
    // cannot drop before it is read.
    ASSERT_GT(device->SensorSleep(), 0);
    ASSERT_TRUE(controller->WaitUntilBlocked());
    // Set after the sleep task was recorded, so the equality on 152 shows that no refused call
    // queued anything.
    const int before = dispatcher->tasks.size();

    EXPECT_EQ(device->SetValue(0.5, MD_VALUE_ADDRESS, 1), -8);
    EXPECT_EQ(device->SetValue(QString("x"), MD_VALUE_ADDRESS, 1), -8);
    EXPECT_EQ(device->SetValue(0.5, MD_VALUE_AVERAGING, 3), -2);
    EXPECT_EQ(device->SetValue(0.5, MD_VALUE_POINT_X, 1), -2);
    EXPECT_EQ(dispatcher->tasks.size(), before);
    EXPECT_FALSE(device->IsSettingInProgressState());

    EXPECT_GT(device->SetValue(0.5, MD_VALUE_AVERAGING, 1), 0);
    EXPECT_EQ(LastTask().m_iTaskType, CMDTask::TASK_SET_VALUE);
    EXPECT_EQ(LastTask().m_iAxis, 1);
    EXPECT_TRUE(LastTask().m_ValueSet.IsSet(MD_VALUE_AVERAGING));
    EXPECT_EQ(LastTask().m_Parameters.GetDouble(MD_VALUE_AVERAGING), 0.5);
    EXPECT_GT(device->SetValue(4, MD_VALUE_ADDRESS, 2), 0);
    EXPECT_EQ(device->GetCntOrderedSetTask(), 2);
    EXPECT_TRUE(device->IsSettingInProgressState());

    // The controller counts each executed set task down.
    controller->Release();
    // Three tasks in total are the sleep task plus the two set tasks.
    ASSERT_TRUE(controller->WaitFor([&] { return controller->TaskCount() == 3; }));
    EXPECT_TRUE(controller->WaitFor([&] { return device->GetCntOrderedSetTask() == 0; }));
    EXPECT_FALSE(device->IsSettingInProgressState());
    // An extra decrement at zero leaves the count at 0 instead of going negative.
    device->DecreaseOrderedSetTask();
    EXPECT_EQ(device->GetCntOrderedSetTask(), 0);
}

// The device's family refuses parameter validation, so a value that passes on the fixture device
// returns -2 here. No task is queued, even though a port is stored.
TEST_F(DeviceTest, SetValueRefusedByTheFamily)
{
    TestDeviceScript script;
    script.validateParameters = false;
    TestDevice refusing(script);
    refusing.StorePort(DEVICE_CABLE);
    EXPECT_EQ(refusing.SetValue(0.5, MD_VALUE_AVERAGING, 1), -2);
    EXPECT_TRUE(dispatcher->tasks.isEmpty());
}

// Without a stored port the call returns -6. While the update status singleton reports a running
// update, the fixture device returns -4. Neither call raises the ordered-set count.
TEST_F(DeviceTest, RefusedSetTaskIsNotCounted)
{
    TestDevice portless;
    EXPECT_EQ(portless.SetValue(7, MD_VALUE_ADDRESS, 1), -6);
    EXPECT_FALSE(portless.IsSettingInProgressState());
    CMDUpdateStatus::GetInstance()->m_iUpdateState = CMDUpdateStatus::UPDATE_STATE_RUNNING;
    EXPECT_EQ(device->SetValue(7, MD_VALUE_ADDRESS, 1), -4);
    EXPECT_EQ(device->GetCntOrderedSetTask(), 0);
}

// Identifiers outside the table are refused by every path: a parameter set holding id 200 returns
// -2, while single reads and writes return -8. Each refusal logs the table warning, and each
// releases the device lock again, leaving no lock held.
TEST_F(DeviceTest, IdentifiersOutsideTheTable)
{
    MessageLog log;
    CMDParameters parameters;
    parameters.SetBuffer(DeviceValue(200), CMDBuffer());
    EXPECT_EQ(device->SetValue(parameters, 1), -2);
    double value = 0.0;
    EXPECT_EQ(device->GetValue(value, 0, DeviceValue(200), 1, 0), -8);
    QString text;
    EXPECT_EQ(device->GetValue(text, 0, DeviceValue(-3), 1, 0), -8);
    EXPECT_EQ(device->SetValue(1.0, DeviceValue(198), 1), -8);
    EXPECT_TRUE(dispatcher->tasks.isEmpty());
    EXPECT_GE(log.Count("CJXValueSet::IsSet() VALUE OUTSIDE OF TABLE a_eValue 200"), 2);
    EXPECT_EQ(CMDDevice::GetDeviceLocksHeld(), 0);
}

// The device lock is held while records are written. Sixteen user records 101 to 116 are added,
// and only the newest fifteen are kept, so 101 is evicted.
TEST_F(DeviceTest, ValueReadsByMeasurement)
{
    MessageLog log;
    device->Obtain();
    device->GetActualMeasurement()->SetValue(1.5, MD_VALUE_POINT_X, 1, 0);
    device->GetActualMeasurement()->SetValue(QString("SN-7"), MD_VALUE_SERIAL_NUMBER, 1, 0);
    for (int id = 101; id <= 116; ++id) {
        CMDDeviceMeasurementData* data = device->AddMeasurementData(id, CMDCommon::MEASUREMENT_TYPE_USER);
        ASSERT_NE(data, nullptr);
        data->SetValue(double(id), MD_VALUE_POINT_X, 2, 0);
    }
    device->Release();
    EXPECT_EQ(CMDDevice::GetDeviceLocksHeld(), 0);

    // A failing read leaves the caller's value untouched at -1.0. An empty axis returns -1, a bad
    // axis -2 and an unknown or evicted measurement -9. A double read of ADDRESS returns -8,
    // whereas an int read of it succeeds in a later test.
    struct Case {
        int measurement;
        EMDValue id;
        int axis;
        int result;
        double value;
    } cases[] = {
        { 0, MD_VALUE_POINT_X, 1, 0, 1.5 },
        { 0, MD_VALUE_POINT_X, 2, -1, -1.0 },
        { 0, MD_VALUE_POINT_X, 3, -2, -1.0 },
        { 0, MD_VALUE_POINT_X, -1, -2, -1.0 },
        { 0, MD_VALUE_ADDRESS, 1, -8, -1.0 },
        // Pushed out by fifteen newer records.
        { 101, MD_VALUE_POINT_X, 2, -9, -1.0 },
        { 102, MD_VALUE_POINT_X, 2, 0, 102.0 },
        { 116, MD_VALUE_POINT_X, 2, 0, 116.0 },
        { 999, MD_VALUE_POINT_X, 2, -9, -1.0 },
    };
    for (const Case& c : cases) {
        double value = -1.0;
        EXPECT_EQ(device->GetValue(value, c.measurement, c.id, c.axis, 0), c.result)
            << c.measurement << " " << c.axis;
        EXPECT_EQ(value, c.value) << c.measurement << " " << c.axis;
    }
    // Counts follow the same codes as reads: -9 for an evicted record and -2 for a bad axis.
    EXPECT_EQ(device->GetValueCount(102, MD_VALUE_POINT_X, 2), 1);
    EXPECT_EQ(device->GetValueCount(101, MD_VALUE_POINT_X, 2), -9);
    EXPECT_EQ(device->GetValueCount(102, MD_VALUE_POINT_X, 3), -2);
    EXPECT_EQ(device->GetSerialNumber(), QString("SN-7"));
    // Indexes run oldest first over the fifteen kept records, so 0 gives 102, 14 gives 116, and 15
    // is past the end and gives 0.
    EXPECT_EQ(device->GetUserMeasurementId(0), 102);
    EXPECT_EQ(device->GetUserMeasurementId(14), 116);
    EXPECT_EQ(device->GetUserMeasurementId(15), 0);
    EXPECT_FALSE(device->IsYourMeasurement(101));
    EXPECT_TRUE(device->IsYourMeasurement(116));

    // Kinds 0 to 3 of the presence sets; other kinds and ids give the empty set.
    EXPECT_TRUE(device->GetMeasurementMask(116, 0).IsSet(MD_VALUE_POINT_X));
    EXPECT_TRUE(device->GetMeasurementMask(116, 2).IsSet(MD_VALUE_POINT_X));
    EXPECT_FALSE(device->GetMeasurementMask(116, 1).IsSet(MD_VALUE_POINT_X));
    EXPECT_TRUE(device->GetMeasurementMask(116, 4).IsClear());
    EXPECT_TRUE(device->GetMeasurementMask(101, 0).IsClear());
    EXPECT_TRUE(device->GetMeasurementMask(0, 1).IsSet(MD_VALUE_SERIAL_NUMBER));
    // Adding new ids logs nothing; only a clash with an existing id is logged, as the next test
    // shows.
    EXPECT_EQ(log.Count("was added to the list"), 0);
}

// The locker holds the device lock for the whole test.
TEST_F(DeviceTest, MeasurementLists)
{
    MessageLog log;
    CMDDeviceInterfaceLocker locker(device);
    CMDDeviceMeasurementData* first = device->AddMeasurementData(7, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
    ASSERT_NE(first, nullptr);
    // An id already stored as a system record is not added again as a user record: the existing
    // record comes back and the clash is logged once.
    EXPECT_EQ(device->AddMeasurementData(7, CMDCommon::MEASUREMENT_TYPE_USER), first);
    EXPECT_EQ(
        log.Count(
            "### CMDDevice::AddMeasurementData() measurement ID = 7 type = \"user\" was added to the list"),
        1);
    // Id 0 is the actual data.
    EXPECT_EQ(
        device->AddMeasurementData(0, CMDCommon::MEASUREMENT_TYPE_SYSTEM), device->GetActualMeasurement());
    // Type 2 is neither user nor system, so nothing is created.
    EXPECT_EQ(device->AddMeasurementData(8, static_cast<CMDCommon::EMeaurementType>(2)), nullptr);
    EXPECT_EQ(device->GetMeasurementData(7, CMDCommon::MEASUREMENT_TYPE_SYSTEM), first);
    // Lookups match on the type as well as the id, so record 7 is found only as a system record.
    EXPECT_EQ(device->GetMeasurementData(7, CMDCommon::MEASUREMENT_TYPE_USER), nullptr);
    EXPECT_EQ(device->GetSystemMeasurementId(0), 7);

    // Adding the existing record object as a user record logs the clash again and leaves the user
    // list empty, so index 0 gives 0.
    device->AddMeasurementData(first, CMDCommon::MEASUREMENT_TYPE_USER);
    EXPECT_EQ(log.Count("measurement ID = 7 type = \"user\" was added to the list"), 2);
    EXPECT_EQ(device->GetUserMeasurementId(0), 0);
    // A null record is accepted without effect.
    device->AddMeasurementData(
        static_cast<CMDDeviceMeasurementData*>(nullptr), CMDCommon::MEASUREMENT_TYPE_USER);
    auto* own = new TestMeasurementData(9, 2);
    device->AddMeasurementData(own, CMDCommon::MEASUREMENT_TYPE_USER);
    EXPECT_EQ(device->FindMeasurement(9), own);
    EXPECT_EQ(device->GetUserMeasurementId(0), 9);
}

// Only one cancel can be pending: 21 is refused while 20 waits. A historical removal with 19 keeps
// 20, while one with 22 clears it. An exact removal matches only the pending id, and once 30 is
// removed a new cancel is accepted.
TEST_F(DeviceTest, MeasurementCanceling)
{
    EXPECT_TRUE(device->SetMeasurementCanceling(20));
    EXPECT_FALSE(device->SetMeasurementCanceling(21));
    EXPECT_TRUE(device->CheckCancelledMeasurementId(20));
    EXPECT_FALSE(device->CheckCancelledMeasurementId(21));
    device->RemoveCancelHistoricalMeasurementId(19);
    EXPECT_TRUE(device->CheckCancelledMeasurementId(20));
    device->RemoveCancelHistoricalMeasurementId(22);
    EXPECT_FALSE(device->CheckCancelledMeasurementId(20));
    EXPECT_TRUE(device->SetMeasurementCanceling(30));
    EXPECT_FALSE(device->RemoveCancelledMeasurementId(31));
    EXPECT_TRUE(device->RemoveCancelledMeasurementId(30));
    EXPECT_TRUE(device->SetMeasurementCanceling(32));
}

// Worked cases: 0.4 picks 0.25, at distance 0.15 against 0.35. 0.31 picks 0.4, at 0.09 against
// 0.11. The tie at 0.5 goes to the larger 0.75. Values outside the list clamp to its ends, and an
// empty list returns the asked value.
TEST(CMDDevice, FindNearestAvailableAveraging)
{
    struct Case {
        Q3ValueList<double> averagings;
        double asked;
        double nearest;
    } cases[] = {
        { { 0.25, 0.75 }, 0.5, 0.75 },
        { { 0.25, 0.75 }, 0.4, 0.25 },
        { { 0.25, 0.75 }, 0.1, 0.25 },
        { { 0.25, 0.75 }, 2.0, 0.75 },
        { { 0.25, 0.75 }, 0.75, 0.75 },
        { { 0.1, 0.2, 0.4 }, 0.31, 0.4 },
        { { 0.1, 0.2, 0.4 }, 0.29, 0.2 },
        { { 0.5 }, 7.0, 0.5 },
        { {}, 3.5, 3.5 },
    };
    for (const Case& c : cases) {
        TestDeviceScript script;
        script.averagings = c.averagings;
        TestDevice device(script);
        EXPECT_EQ(device.FindNearestAvailableAveraging(c.asked), c.nearest) << c.asked;
    }
}

// An idle task is tied to the port rather than the device: device id -1 and the system measurement
// type.
TEST_F(DeviceTest, SetIdleQueuesAPortTask)
{
    const int id = device->SetIdle();
    EXPECT_GT(id, 0);
    ASSERT_EQ(dispatcher->tasks.size(), 1);
    EXPECT_EQ(LastTask().m_iTaskType, CMDTask::TASK_SET_IDLE);
    EXPECT_EQ(LastTask().m_iDeviceId, -1);
    EXPECT_EQ(LastTask().m_ePort, DEVICE_CABLE);
    EXPECT_EQ(LastTask().m_eMeasurementType, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
    // The port has a worker now: an abort for an unknown id finds it.
    EXPECT_FALSE(dispatcher->Abort(99, DEVICE_CABLE));

    // The portless call still reaches the recorder, which lists its task before the base
    // dispatcher refuses it with -6, so the count becomes 2.
    TestDevice portless;
    EXPECT_EQ(portless.SetIdle(), -6);
    EXPECT_EQ(dispatcher->tasks.size(), 2);
}

// Each call queues one task for axis 0 with the user measurement type, except the buffer clear.
// That one goes to the given axis, carries the MODE value and stores 3 as the mode parameter for
// MEASUREMENT_MODE_3.
TEST_F(DeviceTest, OtherTaskOperations)
{
    struct Case {
        std::function<int()> call;
        int kind;
        int axis;
        CJXValueSet values;
    } cases[] = {
        { [&] { return device->SensorSleep(); }, CMDTask::TASK_SLEEP, 0, CJXValueSet() },
        { [&] { return device->SensorStopDataLogging(); }, CMDTask::TASK_STOP_DATA_LOGGING, 0,
            CJXValueSet() },
        { [&] { return device->SensorStartDataLogging(); }, CMDTask::TASK_START_DATA_LOGGING, 0,
            CJXValueSet() },
        { [&] { return device->SensorStartDataLogging(DeviceSet({ MD_VALUE_AVERAGING })); },
            CMDTask::TASK_START_DATA_LOGGING, 0, DeviceSet({ MD_VALUE_AVERAGING }) },
        { [&] { return device->ClearSensorBuffer(CMDCommon::MEASUREMENT_MODE_3, 2); },
            CMDTask::TASK_CLEAR_BUFFER, 2, DeviceSet({ MD_VALUE_MODE }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_GT(c.call(), 0);
        EXPECT_EQ(LastTask().m_iTaskType, c.kind);
        EXPECT_EQ(LastTask().m_iAxis, c.axis);
        EXPECT_TRUE(LastTask().m_ValueSet.IsIncluded(c.values) && c.values.IsIncluded(LastTask().m_ValueSet));
        EXPECT_EQ(LastTask().m_eMeasurementType, CMDCommon::MEASUREMENT_TYPE_USER);
    }
    EXPECT_EQ(LastTask().m_Parameters.GetInt(MD_VALUE_MODE), 3);
    CMDParameters parameters;
    parameters.SetInt(MD_VALUE_ADDRESS, 9);
    // The caller's parameters are carried into the data-logging task.
    EXPECT_GT(device->SensorStartDataLogging(parameters), 0);
    EXPECT_EQ(LastTask().m_Parameters.GetInt(MD_VALUE_ADDRESS), 9);

    const int queued = dispatcher->tasks.size();
    // Axis 3 is refused with -2. A device whose axis 1 set mask lacks MODE cannot clear its buffer
    // there either. Neither call queues a task.
    EXPECT_EQ(device->ClearSensorBuffer(CMDCommon::MEASUREMENT_MODE_3, 3), -2);
    TestDeviceScript script;
    script.setMask[1] = DeviceSet({ MD_VALUE_AVERAGING });
    TestDevice noModes(script);
    noModes.StorePort(DEVICE_CABLE);
    EXPECT_EQ(noModes.ClearSensorBuffer(CMDCommon::MEASUREMENT_MODE_3, 1), -2);
    EXPECT_EQ(dispatcher->tasks.size(), queued);
}

// The interface lock is reentrant on one thread and counted per holder. Two lockers give a count
// of 2, a null locker adds none, and a read takes the lock and releases it again.
TEST_F(DeviceTest, NestedLockersOnOneThread)
{
    {
        CMDDeviceInterfaceLocker outer(device);
        CMDDeviceInterfaceLocker inner(device);
        CMDDeviceInterfaceLocker none(nullptr);
        double value = 0.0;
        // The reads take the lock once more.
        EXPECT_EQ(device->GetValue(value, 0, MD_VALUE_POINT_X, 1, 0), -1);
        EXPECT_EQ(CMDDevice::GetDeviceLocksHeld(), 2);
    }
    EXPECT_EQ(CMDDevice::GetDeviceLocksHeld(), 0);
    // Released for good: another thread gets the lock.
    QThread* other = QThread::create([this] {
        device->Obtain();
        device->Release();
    });
    other->start();
    EXPECT_TRUE(other->wait(5000));
    delete other;
}

// The base device returns -2 for unsupported averaging levels, firmware updates and resets. It
// returns NaN for the laser angle range and -999.666 for an averaging time. It queues no task. The
// turn-off timeout defaults to 60000 and can be overwritten.
TEST_F(DeviceTest, DefaultsOfTheBaseDevice)
{
    EXPECT_FALSE(device->Abort());
    EXPECT_TRUE(std::isnan(device->GetLaserAngleRange(CMDCommon::LASER_POSITION_OK)));
    EXPECT_EQ(device->GetAveragingLevel(0.5), -2);
    EXPECT_EQ(device->GetAveragingTime(3), -999.666);
    QString path("fw.bin");
    EXPECT_EQ(device->UpdateFirmware(path, true, false), -2);
    EXPECT_EQ(device->ResetDevice(), -2);
    EXPECT_TRUE(device->GetAvailableFilterValues().isEmpty());
    EXPECT_EQ(device->GetTurnOffTimeout(), 60000);
    device->SetTurnOffTimeout(1234);
    EXPECT_EQ(device->GetTurnOffTimeout(), 1234);
    EXPECT_EQ(device->GetAxisCount(), 2);
    EXPECT_TRUE(dispatcher->tasks.isEmpty());

    for (CMDCommon::ELaserPosition position :
        { CMDCommon::LASER_POSITION_OK, CMDCommon::LASER_POSITION_CENTERED }) {
        double width = 0.0;
        double height = 0.0;
        CMDCommon::EAreaShape shape = CMDCommon::AREA_SHAPE_NONE;
        // The combined getter must agree with the three single getters for both laser positions.
        device->GetAreaGeometry(position, width, height, shape);
        EXPECT_EQ(width, device->GetAreaWidth(position));
        EXPECT_EQ(height, device->GetAreaHeight(position));
        EXPECT_EQ(shape, device->GetAreaShape(position));
    }

    // The description's attributes, through the interface.
    EXPECT_TRUE(device->SetCommunicationPort(CJXPort::PORT_IDATA_1));
    EXPECT_EQ(device->GetCommunicationPort(), CJXPort::PORT_IDATA_1);
    // A single address serves as both the device address and the sensor address.
    device->SetAddress(12);
    EXPECT_EQ(device->GetAddress(), 12);
    EXPECT_EQ(device->GetSensorAddress(), 12);
    EXPECT_EQ(device->GetDeviceType(), CMDCommon::DEVICE_TYPE_BRIXEL);
}

// Calling Init a second time reuses the existing adapter-box controller and passes it the
// bluetooth address and name stored since.
TEST_F(DeviceTest, SecondInitKeepsOneAdapterBoxController)
{
    CMDKobbelDeviceController* box = device->GetKobbelController();
    ASSERT_NE(box, nullptr);
    device->StoreBluetoothAddress(0x665544332211LL);
    device->StoreBluetoothName(QStringLiteral("Box 2"));
    device->Init();
    // The same controller, no second one to leak, with the new identity.
    EXPECT_EQ(device->GetKobbelController(), box);
    EXPECT_EQ(box->GetBluetoothAddress(), 0x665544332211LL);
    EXPECT_EQ(box->GetBluetoothName(), QStringLiteral("Box 2"));
}

// SetParameters spreads values by type: the double, int and string reach reads on the actual data,
// while the empty status buffer reads back -1. All five entries are stored, including the
// out-of-table id 199.
TEST_F(DeviceTest, ParametersReachTheDescriptionAndTheActualData)
{
    MessageLog log;
    CMDParameters parameters;
    parameters.SetDouble(MD_VALUE_AVERAGING, 0.8);
    parameters.SetInt(MD_VALUE_ADDRESS, 4);
    parameters.SetString(MD_VALUE_SERIAL_NUMBER, "S1");
    parameters.SetBuffer(MD_VALUE_DEVICE_STATUS, CMDBuffer());
    parameters.SetBuffer(DeviceValue(199), CMDBuffer());
    device->SetParameters(parameters);

    double averaging = 0.0;
    int address = 0;
    EXPECT_EQ(device->GetValue(averaging, 0, MD_VALUE_AVERAGING, 1, 0), 0);
    EXPECT_EQ(averaging, 0.8);
    EXPECT_EQ(device->GetValue(address, 0, MD_VALUE_ADDRESS, 1, 0), 0);
    EXPECT_EQ(address, 4);
    EXPECT_EQ(device->GetSerialNumber(), QString("S1"));
    CMDStatusSet status;
    EXPECT_EQ(device->GetValue(status, 0, MD_VALUE_DEVICE_STATUS, 1, 0), -1);
    EXPECT_EQ(device->GetParameters().GetCount(), 5);
    // Tested against each of the three kinds.
    EXPECT_EQ(log.Count("VALUE OUTSIDE OF TABLE a_eValue 199"), 3);

    // An empty parameter set leaves the five stored entries as they were.
    CMDParameters none;
    device->SetParameters(none);
    EXPECT_EQ(device->GetParameters().GetCount(), 5);
}

// Stored bluetooth identity is passed on to the adapter-box controller.
TEST_F(DeviceTest, ControllerReachesItsDevice)
{
    device->StoreBluetoothAddress(0x1234);
    device->StoreBluetoothName("Box 1");
    CMDKobbelDeviceController* kobbel = device->GetKobbelController();
    ASSERT_NE(kobbel, nullptr);
    EXPECT_EQ(kobbel->GetBluetoothAddress(), 0x1234);
    EXPECT_EQ(kobbel->GetBluetoothName(), QString("Box 1"));

    // The abort flag set on the controller propagates both ways to the adapter-box controller.
    controller->SetAbort(true);
    EXPECT_TRUE(controller->GetAbort());
    EXPECT_TRUE(kobbel->GetAbort());
    controller->SetAbort(false);
    EXPECT_FALSE(kobbel->GetAbort());

    // Id, type, port and turn-off timeout are read through from the device, so later device
    // changes show at once.
    EXPECT_EQ(controller->GetDeviceId(), device->GetId());
    EXPECT_EQ(controller->GetDeviceType(), CMDCommon::DEVICE_TYPE_BRIXEL);
    EXPECT_EQ(controller->GetCommunicationPort(), DEVICE_CABLE);
    device->SetTurnOffTimeout(500);
    EXPECT_EQ(controller->GetTurnOffTimeout(), 500);
    EXPECT_FALSE(controller->GetDeleteDeviceFlag());
    // The delete flag is written onto the device itself.
    controller->SetDeleteDeviceFlag();
    EXPECT_TRUE(device->GetDeleteDeviceFlag());
    CJXBTResetManager resetManager;
    CMDActiveConnectionManager connection(DEVICE_CABLE, resetManager);
    // The base ExecuteTask accepts no task and returns -2, without opening the connection's port.
    EXPECT_EQ(controller->CMDBaseDeviceController::ExecuteTask(CMDTask(), connection), -2);
    EXPECT_EQ(connection.GetCommunicationPort(), DEVICE_CABLE);
    EXPECT_FALSE(connection.IsPortOpen());
}

// Repeated obtains by one owner do not block, and a second owner's try-lock is still granted.
// DeleteInstance resets the singleton pointer, so the next GetInstance starts fresh.
TEST(CMDResourceFighter, AlwaysGrants)
{
    CMDResourceFighter* fighter = CMDResourceFighter::GetInstance();
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(CMDResourceFighter::GetInstance(), fighter);
    fighter->ObtainResource(CJXPort::PORT_RADIO_FIRST, 3);
    fighter->ObtainResource(CJXPort::PORT_RADIO_FIRST, 3);
    EXPECT_TRUE(fighter->TryToLockResource(CJXPort::PORT_RADIO_FIRST, 4));
    fighter->ReleaseResource(CJXPort::PORT_RADIO_FIRST, 3);
    CMDResourceFighter::DeleteInstance();
    EXPECT_EQ(CMDResourceFighter::s_pInstancePrivate, nullptr);
}
