/*
 * Exercises CMDGyrentaDeviceController in three settings. The first has no exchange at all and
 * covers task dispatch, event posting, status bookkeeping after errors, delays and waits. The
 * second uses a simulated sensor on the cable port and covers initialization, takes, sets, sweep
 * fetches and line faults; the third puts that sensor behind a simulated adapter box on the first
 * radio port. The fixtures stack: GyrentaControllerTest points the device at a receiver on the
 * test thread and records waits; GyrentaInitTest starts the daemon and sensor simulators and the
 * hardware unit; GyrentaTaskTest swaps the controller clock for g_gyrCtlNow and runs each task on
 * a thread of its own; GyrentaRadioTest adds the command service and box simulators. Results are
 * read from events delivered by Posted(), from the sensor's request log, and from the device's
 * actual measurement read between Obtain() and Release().
 */
#include "common/CJXBTResetManager.h"
#include "common/CJXBluetoothName.h"
#include "common/CJXBluetoothPinManager.h"
#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "common/CJXSingleton.h"
#include "common/CJXValueSet.h"
#include "devcore/families/CMDGyrentaDeviceController.h"
#include "devcore/families/CMDGyrentaMeasurementData.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDBaseDeviceController.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDGyrentaSweepPacketTelegram.h"
#include "devproto/CMDStatusSet.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareBluetooth.h"
#include "tests/sim/cmdservice/CommandServiceSimulator.h"
#include "tests/sim/gyrenta/GyrentaSimulator.h"
#include "tests/sim/kobbel/KobbelSimulator.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QString>
#include <QVector>

#include <algorithm>
#include <initializer_list>
#include <thread>
#include <vector>

using JXCommonValues::EMDValue;
using namespace devtest;

namespace {

// Tasks carry device id 7, the id SetUp gives the device, so posted events can be matched by it.
// The kind is a plain int so that unknown kinds such as -1 or 9 can be tried.
CMDTask GyrCtlTask(int kind, int taskId, CMDCommon::EMeaurementType type = CMDCommon::MEASUREMENT_TYPE_USER)
{
    CMDTask task;
    task.m_iTaskType = kind;
    task.m_iDeviceId = 7;
    task.m_iTaskId = taskId;
    task.m_eMeasurementType = type;
    return task;
}

// Request bodies in the order the simulator received them, without their addresses.
QList<QByteArray> GyrCtlBodies(const k4test::GyrentaSimulator& sensor)
{
    QList<QByteArray> bodies;
    for (const k4test::GyrentaSimulator::Request& request : sensor.Requests())
        bodies << request.data;
    return bodies;
}

// Raises its own abort flag once a sweep record of the given index is
// stored, as a screen's abort would during a long fetch.
class GyrCtlController : public CMDGyrentaDeviceController {
public:
    using CMDGyrentaDeviceController::SetAndCompareValue;
    // Stores through the base first, then raises the abort flag when the sweep device status of
    // the chosen record index is written, passing the base result on unchanged. The using
    // declaration above keeps the base's other SetAndCompareValue overloads visible, since
    // declaring this one would otherwise hide them.
    int SetAndCompareValue(
        CMDDeviceMeasurementData* data, const CMDStatusSet& value, EMDValue id, int axis, int index) override
    {
        const int result = CMDGyrentaDeviceController::SetAndCompareValue(data, value, id, axis, index);
        if (id == JXCommonValues::MD_VALUE_SWEEP_DEVICE_STATUS && index == abortAtSweepIndex)
            SetAbort(true);
        return result;
    }
    // -1 matches no record index, so the abort stays off until a test sets it.
    int abortAtSweepIndex = -1;
};

} // namespace

// A Gyrenta controller whose device posts to a receiver of the test thread;
// every wait is recorded instead of slept.
class GyrentaControllerTest : public DeviceLayerTest {
protected:
    // The base setup runs first; then events go to the test's receiver, and the device gets id 7,
    // which GyrCtlTask puts in every task.
    void SetUp() override
    {
        DeviceLayerTest::SetUp();
        controller.GetDevice()->SetEventReceiver(&receiver);
        controller.GetDevice()->SetId(7);
    }
    void TearDown() override
    {
        DeviceLayerTest::TearDown();
    }

    // Delivers what the controller posted so far.
    QList<SensorEventReceiver::Received> Posted()
    {
        // sendPostedEvents delivers, on this thread, what the controller queued for the receiver.
        // The events list collects across calls, so tests clear it to count afresh.
        QCoreApplication::sendPostedEvents(&receiver);
        return receiver.events;
    }

    // Replaces the latest data's status with exactly these bits.
    void SetLatestStatus(std::initializer_list<unsigned int> bits)
    {
        controller.GetLatestData()->SetValue(StatusOf(bits), JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    }

    SensorEventReceiver receiver;
    CJXBTResetManager resetManager;
    // Declared after resetManager, which it takes as an argument; members are built in declaration
    // order, so the manager exists first.
    CMDActiveConnectionManager connection { CJXPort::PORT_RS232_1, resetManager };
    GyrCtlController controller;
    // Sleeps() lists the controller's waits in milliseconds; AbortAt, WatchStatus and
    // StatusesAtSleeps tie the record to a controller or device.
    SleepRecorder recorder;
};

// Kind 0 finishes with 0, while 5, 8, 9 and -1 give -2; none of them reaches the sensor or posts
// an event.
TEST_F(GyrentaControllerTest, DispatchByKindWithoutExchange)
{
    struct Case {
        int kind;
        int result;
    };
    const Case cases[] = { { 0, 0 }, { 5, -2 }, { 8, -2 }, { 9, -2 }, { -1, -2 } };
    int taskId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(controller.ExecuteTask(GyrCtlTask(c.kind, taskId++), connection), c.result);
    }
    EXPECT_TRUE(Posted().isEmpty());
    // The failed kinds do not touch the latest data: still switched off.
    EXPECT_EQ(DeviceStatusBits(*controller.GetLatestData()), std::vector<unsigned int>());
}

// Measurement type 2 gives the task no measurement data, and that is found before the kind is
// acted on. Even kind 5, otherwise -2, ends with MDERROR_OUT_OF_MEMORY, and kind 1 stores no
// subscription.
TEST_F(GyrentaControllerTest, NoMeasurementDataEndsEveryKind)
{
    for (int kind : { 0, 1, 2, 5 }) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(controller.ExecuteTask(
                      GyrCtlTask(kind, 10 + kind, static_cast<CMDCommon::EMeaurementType>(2)), connection),
            CMDCommon::MDERROR_OUT_OF_MEMORY);
    }
    EXPECT_TRUE(Posted().isEmpty());
    EXPECT_TRUE(controller.GetAutoMeasureMask().IsClear());
}

// Kind 1 on a switched-off sensor stores the task's values as the auto-measure mask. It marks the
// latest data, the actual measurement and the task's data as initializing, then answers with one
// DONE event naming no values.
TEST_F(GyrentaControllerTest, StartEventsOnASwitchedOffSensorShowItInitializing)
{
    controller.SetPowerOff();
    CMDTask start = GyrCtlTask(1, 21);
    start.m_ValueSet
        = ValueSetOf({ JXCommonValues::MD_VALUE_AVERAGED_POINT_X, JXCommonValues::MD_VALUE_ANGLE });
    ASSERT_EQ(controller.ExecuteTask(start, connection), 0);

    const std::vector<unsigned int> initializing { CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION };
    EXPECT_EQ(DeviceStatusBits(*controller.GetLatestData()), initializing);
    CMDDevice* device = controller.GetDevice();
    device->Obtain();
    EXPECT_EQ(DeviceStatusBits(*device->GetActualMeasurement()), initializing);
    // AddMeasurementData with the task's id and type returns the data that task used, which is how
    // these tests read what a task stored.
    CMDDeviceMeasurementData* data = device->AddMeasurementData(21, CMDCommon::MEASUREMENT_TYPE_USER);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(DeviceStatusBits(*data), initializing);
    device->Release();
    // The auto-measure mask is the start's value set as given.
    EXPECT_TRUE(SameValueSet(controller.GetAutoMeasureMask(), start.m_ValueSet));

    QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].deviceId, 7);
    EXPECT_EQ(events[0].taskId, 21);
    EXPECT_TRUE(events[0].values.IsClear());
    EXPECT_EQ(events[0].status, CJXEventSensor::TASK_STATUS_DONE);

    // Stopping clears the subscription and reports the status as it is.
    ASSERT_EQ(controller.ExecuteTask(GyrCtlTask(2, 22), connection), 0);
    EXPECT_TRUE(controller.GetAutoMeasureMask().IsClear());
    events = Posted();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1].taskId, 22);
    EXPECT_TRUE(events[1].values.IsClear());
    // The stop's own data is marked initializing too, since the status has not changed.
    device->Obtain();
    data = device->AddMeasurementData(22, CMDCommon::MEASUREMENT_TYPE_USER);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(DeviceStatusBits(*data), initializing);
    device->Release();
}

TEST_F(GyrentaControllerTest, StartEventsOnAReadySensorKeepItsStatus)
{
    CMDDevice* device = controller.GetDevice();
    device->Obtain();
    device->GetActualMeasurement()->SetValue(
        StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY }), JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    device->GetActualMeasurement()->SetValue(4, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0);
    device->Release();
    // The controller answers from its latest data, which has not yet taken the 4 written to the
    // actual measurement, so the mode is still 1.
    EXPECT_EQ(controller.GetDeviceMode(), 1);
    ASSERT_EQ(controller.ExecuteTask(GyrCtlTask(1, 31), connection), 0);
    EXPECT_EQ(DeviceStatusBits(*controller.GetLatestData()),
        std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_DEVICE_READY });
    // The latest data took the actual measurement, the device mode with it.
    EXPECT_EQ(controller.GetDeviceMode(), 4);
}

// Posting fails in three ways: a null event (logged), a raised abort flag, and a device without an
// event receiver (logged). Only the last call, with a receiver and no abort, delivers.
TEST_F(GyrentaControllerTest, PostingNeedsReceiverAndNoAbort)
{
    MessageLog log;
    EXPECT_FALSE(controller.PostEventSensor(nullptr));
    EXPECT_EQ(log.Count("GYRENTA CONTROLLER: null sensor event!"), 1);

    controller.SetAbort(true);
    EXPECT_FALSE(controller.PostEventSensor(
        new CJXEventSensor(7, 1, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE)));
    // The flag stays raised until cleared, so it is reset before the next case.
    controller.SetAbort(false);

    controller.GetDevice()->SetEventReceiver(nullptr);
    EXPECT_FALSE(controller.PostEventSensor(
        new CJXEventSensor(7, 2, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE)));
    EXPECT_EQ(log.Count("GYRENTA CONTROLLER: null event receiver list!"), 1);

    controller.GetDevice()->SetEventReceiver(&receiver);
    EXPECT_TRUE(controller.PostEventSensor(
        new CJXEventSensor(7, 3, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE)));
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].taskId, 3);
}

// For every error, the latest data keeps only address, device mode and averaging, losing measured
// values such as the angle and point; READY goes and UNKNOWN_SENSOR stays. Line errors
// (communication, port, timeout, checksum) add COMMUNICATION_ERROR, reach the device and the
// task's data, and post one event naming the status. A serial-number change or not-supported only
// logs a warning, and an abort does neither.
TEST_F(GyrentaControllerTest, FailedTaskKeepsOnlySettingsAndReportsCommunicationErrors)
{
    struct Case {
        CMDCommon::EError error;
        bool reported;
        bool warned;
    };
    const Case cases[] = {
        { CMDCommon::MDERROR_COMMUNICATION, true, false },
        { CMDCommon::MDERROR_ACCESS_PORT, true, false },
        { CMDCommon::MDERROR_TIMEOUT, true, false },
        // A line that spoils every answer is a communication error too.
        { CMDCommon::MDERROR_CHECKSUM, true, false },
        { CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED, false, true },
        { CMDCommon::MDERROR_NOT_SUPPORTED, false, true },
        { CMDCommon::MDERROR_ABORT, false, false },
    };
    int taskId = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        MessageLog log;
        receiver.events.clear();
        CMDDeviceMeasurementData* latest = controller.GetLatestData();
        // The latest data is cleared and refilled on each pass, so every case starts from the same
        // ready sensor with settings and two measured values.
        latest->Reset();
        SetLatestStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY, CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR });
        latest->SetValue(3, JXCommonValues::MD_VALUE_ADDRESS, 1, 0);
        latest->SetValue(4, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0);
        latest->SetValue(0.4, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
        latest->SetValue(12.5, JXCommonValues::MD_VALUE_ANGLE, 1, 0);
        latest->SetValue(1.25, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 1, 0);

        const CMDTask task = GyrCtlTask(3, taskId++);
        CMDDevice* device = controller.GetDevice();
        device->Obtain();
        // The task's data is created first because PostErrorComunicationEvent is handed it and
        // writes the status into it.
        CMDDeviceMeasurementData* data = device->AddMeasurementData(task.m_iTaskId, task.m_eMeasurementType);
        device->Release();
        ASSERT_NE(data, nullptr);
        controller.PostErrorComunicationEvent(task, c.error, data);

        int address = 0;
        int mode = 0;
        double averaging = 0.0;
        double value = 0.0;
        EXPECT_EQ(latest->GetValue(address, JXCommonValues::MD_VALUE_ADDRESS, 1, 0), 0);
        EXPECT_EQ(address, 3);
        EXPECT_EQ(latest->GetValue(mode, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0), 0);
        EXPECT_EQ(mode, 4);
        EXPECT_EQ(latest->GetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0), 0);
        EXPECT_DOUBLE_EQ(averaging, 0.4);
        EXPECT_NE(latest->GetValue(value, JXCommonValues::MD_VALUE_ANGLE, 1, 0), 0);
        EXPECT_NE(latest->GetValue(value, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 1, 0), 0);

        // The expected status is UNKNOWN_SENSOR alone, plus COMMUNICATION_ERROR when the error is
        // reported.
        std::vector<unsigned int> expected { CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR };
        if (c.reported)
            expected
                = { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR, CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR };
        EXPECT_EQ(DeviceStatusBits(*latest), expected);

        device->Obtain();
        // Only a reported failure reaches the device and the task's data.
        EXPECT_EQ(DeviceStatusBits(*device->GetActualMeasurement()).empty(), !c.reported);
        EXPECT_EQ(DeviceStatusBits(*data), c.reported ? expected : std::vector<unsigned int>());
        device->Release();

        const QList<SensorEventReceiver::Received> events = Posted();
        ASSERT_EQ(events.size(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_EQ(events[0].taskId, task.m_iTaskId);
            EXPECT_TRUE(
                SameValueSet(events[0].values, ValueSetOf({ JXCommonValues::MD_VALUE_DEVICE_STATUS })));
        }
        EXPECT_EQ(log.Count("No valid GYRENTA error code"), c.warned ? 1 : 0);

        // The actual measurement is reset after each case, so the empty-status check above holds
        // for the next one.
        device->Obtain();
        device->GetActualMeasurement()->Reset();
        device->Release();
    }
}

// A failed initialization drops BOOTING and INITIALIZATION, keeps POWER_ERROR and adds
// COMMUNICATION_ERROR, in both the latest data and the given data. Its event carries task id 0,
// not the task's 41.
TEST_F(GyrentaControllerTest, FailedInitializationReportsWithTaskIdZero)
{
    SetLatestStatus({ CMDCommon::DEVICE_STATUS_DEVICE_BOOTING, CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION,
        CMDCommon::DEVICE_STATUS_POWER_ERROR });
    const CMDTask task = GyrCtlTask(3, 41);
    CMDGyrentaMeasurementData data;
    // Called with a CMDGyrentaMeasurementData of its own, which receives the same status as the
    // latest data.
    controller.ProcessCommunicationError(task, data);

    const std::vector<unsigned int> expected { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR,
        CMDCommon::DEVICE_STATUS_POWER_ERROR };
    EXPECT_EQ(DeviceStatusBits(*controller.GetLatestData()), expected);
    EXPECT_EQ(DeviceStatusBits(data), expected);
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].deviceId, 7);
    EXPECT_EQ(events[0].taskId, 0);
    EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ JXCommonValues::MD_VALUE_DEVICE_STATUS })));
}

// CommunicationDelay acts only on a READY sensor: it adds COMMUNICATION_DELAY, copies the latest
// data (angle 2.5 included) to the actual measurement and posts one event with task id 0 naming
// the status. While the sensor is initializing, nothing changes and nothing is posted.
TEST_F(GyrentaControllerTest, CommunicationDelayShowsOnlyOnAReadySensor)
{
    SetLatestStatus({ CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION });
    controller.CommunicationDelay();
    EXPECT_EQ(DeviceStatusBits(*controller.GetLatestData()),
        std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION });
    EXPECT_TRUE(Posted().isEmpty());

    SetLatestStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
    controller.GetLatestData()->SetValue(2.5, JXCommonValues::MD_VALUE_ANGLE, 1, 0);
    controller.CommunicationDelay();
    const std::vector<unsigned int> delayed { CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY,
        CMDCommon::DEVICE_STATUS_DEVICE_READY };
    EXPECT_EQ(DeviceStatusBits(*controller.GetLatestData()), delayed);
    CMDDevice* device = controller.GetDevice();
    device->Obtain();
    EXPECT_EQ(DeviceStatusBits(*device->GetActualMeasurement()), delayed);
    double angle = 0.0;
    EXPECT_EQ(device->GetActualMeasurement()->GetValue(angle, JXCommonValues::MD_VALUE_ANGLE, 1, 0), 0);
    EXPECT_DOUBLE_EQ(angle, 2.5);
    device->Release();
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].deviceId, 7);
    EXPECT_EQ(events[0].taskId, 0);
    EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ JXCommonValues::MD_VALUE_DEVICE_STATUS })));
}

// Waits are cut into slices of at most 300 ms, with the remainder last: 0.2 s is one 200 ms slice,
// and 1.0 s is 300, 300, 300, 100. The abort is seen between slices, so the abort armed at 500 ms
// ends the wait after the second slice with MDERROR_ABORT.
TEST_F(GyrentaControllerTest, WaitSlicesWatchTheAbortFlag)
{
    EXPECT_EQ(controller.Wait(0.2), 0);
    EXPECT_EQ(recorder.Sleeps(), QList<int>({ 200 }));

    recorder.Clear();
    EXPECT_EQ(controller.Wait(1.0), 0);
    EXPECT_EQ(recorder.Sleeps(), QList<int>({ 300, 300, 300, 100 }));

    recorder.Clear();
    recorder.AbortAt(&controller, 500);
    EXPECT_EQ(controller.Wait(1.0), CMDCommon::MDERROR_ABORT);
    EXPECT_EQ(recorder.Sleeps(), QList<int>({ 300, 300 }));
    // Disarms the recorder and clears the flag, which would otherwise stay raised.
    recorder.AbortAt(nullptr, 0);
    controller.SetAbort(false);

    // The averaging wait: the stored time, else the shortest level's.
    recorder.Clear();
    // With no averaging stored, the wait is the level-0 time of 50 ms; with 0.4 s stored it is 400
    // ms, split into 300 and 100.
    EXPECT_EQ(controller.WaitAveragingTime(), 0);
    EXPECT_EQ(recorder.Sleeps(), QList<int>({ static_cast<int>(controller.GetAveragingTime(0) * 1000.0) }));
    recorder.Clear();
    controller.GetLatestData()->SetValue(0.4, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
    EXPECT_EQ(controller.WaitAveragingTime(), 0);
    EXPECT_EQ(recorder.Sleeps(), QList<int>({ 300, 100 }));
}

// The controller on the cable port, the sensor simulator on that port's
// device and the port's supply through the hardware unit.
class GyrentaInitTest : public GyrentaControllerTest {
protected:
    // Builds the environment step by step: DBDIR and tmp under the test sysroot, the register
    // file, and the daemon simulator. Then come the initialized hardware, whose unit must exist,
    // the sensor on the first serial device and the device moved to RS232. WatchStatus lets
    // StatusesAtSleeps report the device status at each recorded wait.
    void SetUp() override
    {
        GyrentaControllerTest::SetUp();
        const QString dataDir = k4test::Sysroot() + "/data";
        QDir().mkpath(dataDir);
        qputenv("DBDIR", dataDir.toLocal8Bit());
        QDir().mkpath(k4test::SysPath("/tmp"));
        ASSERT_TRUE(MakeRegisterFile());
        ASSERT_TRUE(daemon.Start());
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
        ASSERT_NE(CJXHardware::GetHardwareUnit(), nullptr);
        ASSERT_TRUE(sensor.Start(k4test::SysPath("/dev/JXSerialPort0")));
        ASSERT_TRUE(controller.GetDevice()->SetCommunicationPort(CJXPort::PORT_RS232_1));
        recorder.WatchStatus(controller.GetDevice());
    }
    // The recorder stops watching and the port closes before the base teardown, and the simulators
    // stop after it. The profile singleton and DBDIR go last, so the next test starts without
    // them.
    void TearDown() override
    {
        recorder.WatchStatus(nullptr);
        connection.ClosePort();
        GyrentaControllerTest::TearDown();
        sensor.Stop();
        daemon.Stop();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
    }

    // The device's actual status bits, read between Obtain and Release.
    std::vector<unsigned int> ActualBits()
    {
        CMDDevice* device = controller.GetDevice();
        device->Obtain();
        std::vector<unsigned int> bits = DeviceStatusBits(*device->GetActualMeasurement());
        device->Release();
        return bits;
    }

    k4test::McuDaemonSimulator daemon;
    k4test::GyrentaSimulator sensor;
};

// From switched off with an unpowered port, initialization powers the port and waits 3000 ms with
// the sensor shown booting and initializing. It then sends "v", a MODE request with -n and -m0 and
// VIEW_PARA, all to address 'X' since no address is stored, and ends READY.
TEST_F(GyrentaInitTest, FreshSensorOnAnUnpoweredCablePort)
{
    controller.SetPowerOff();
    ASSERT_TRUE(connection.SetPortPower(false));
    const CMDTask task = GyrCtlTask(3, 51);
    // Succeeds although the port had no power; the initialization switches it on.
    ASSERT_TRUE(controller.InitializeDevice(task, connection));
    EXPECT_TRUE(connection.IsPortPowered());

    // The boot wait comes first, with the sensor shown booting.
    const QList<int> sleeps = recorder.Sleeps();
    ASSERT_FALSE(sleeps.isEmpty());
    EXPECT_EQ(sleeps.first(), 3000);
    const QList<std::vector<unsigned int>> statuses = recorder.StatusesAtSleeps();
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_EQ(statuses.first(),
        (std::vector<unsigned int> {
            CMDCommon::DEVICE_STATUS_DEVICE_BOOTING, CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION }));
    EXPECT_EQ(ActualBits(), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_DEVICE_READY });

    const QList<QByteArray> bodies = GyrCtlBodies(sensor);
    ASSERT_EQ(bodies.size(), 3);
    EXPECT_EQ(bodies[0], QByteArray("v"));
    EXPECT_TRUE(bodies[1].startsWith("\x02MODE "));
    EXPECT_TRUE(bodies[1].contains("-n"));
    EXPECT_TRUE(bodies[1].contains("-m0"));
    EXPECT_EQ(bodies[2], QByteArray("\x02VIEW_PARA"));
    for (const k4test::GyrentaSimulator::Request& request : sensor.Requests())
        EXPECT_EQ(request.address, 'X');

    // {initialization, booting}, {initialization}, then what changed.
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 3);
    for (const SensorEventReceiver::Received& event : events) {
        EXPECT_EQ(event.deviceId, 7);
        EXPECT_EQ(event.taskId, 0);
    }
    EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ JXCommonValues::MD_VALUE_DEVICE_STATUS })));
    EXPECT_TRUE(SameValueSet(events[1].values, ValueSetOf({ JXCommonValues::MD_VALUE_DEVICE_STATUS })));
    EXPECT_TRUE(SameValueSet(events[2].values,
        ValueSetOf({ JXCommonValues::MD_VALUE_DEVICE_MODE, JXCommonValues::MD_VALUE_AVERAGING,
            JXCommonValues::MD_VALUE_COORDINATE_MODE, JXCommonValues::MD_VALUE_DEVICE_STATUS })));

    // The settings after a fresh initialization: address -1, device mode 1, averaging 0.05 (level
    // 0), coordinate mode 0, and the serial number from the version answer.
    CMDDeviceMeasurementData* latest = controller.GetLatestData();
    int address = 0;
    int mode = 0;
    // Starts at 7 so that a read which does not overwrite it would show.
    int coordinateMode = 7;
    double averaging = 0.0;
    QString serial;
    EXPECT_EQ(latest->GetValue(address, JXCommonValues::MD_VALUE_ADDRESS, 1, 0), 0);
    EXPECT_EQ(address, -1);
    EXPECT_EQ(latest->GetValue(mode, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0), 0);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(latest->GetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0), 0);
    EXPECT_DOUBLE_EQ(averaging, 0.05);
    EXPECT_EQ(latest->GetValue(coordinateMode, JXCommonValues::MD_VALUE_COORDINATE_MODE, 1, 0), 0);
    EXPECT_EQ(coordinateMode, 0);
    EXPECT_EQ(latest->GetValue(serial, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0), 0);
    EXPECT_FALSE(serial.isEmpty());

    // Again with every setting stored: only the status is new, and the
    // powered sensor still gets its boot time.
    receiver.events.clear();
    recorder.Clear();
    // A second initialization on the powered port posts two events instead of three and still
    // waits 3000 ms.
    ASSERT_TRUE(controller.InitializeDevice(task, connection));
    const QList<SensorEventReceiver::Received> again = Posted();
    ASSERT_EQ(again.size(), 2);
    EXPECT_TRUE(SameValueSet(again[1].values, ValueSetOf({ JXCommonValues::MD_VALUE_DEVICE_STATUS })));
    EXPECT_EQ(recorder.Sleeps().first(), 3000);
}

// A stored device mode 4 makes the MODE request carry -c instead of -n, and the stored 0.4 s
// becomes -m3, Gyrenta's level for 0.4 s.
TEST_F(GyrentaInitTest, StoredDeviceModeFourSelectsTheSecondMeasurementMode)
{
    CMDDevice* device = controller.GetDevice();
    device->Obtain();
    device->GetActualMeasurement()->SetValue(4, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0);
    device->GetActualMeasurement()->SetValue(0.4, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
    device->Release();
    ASSERT_TRUE(controller.InitializeDevice(GyrCtlTask(3, 52), connection));
    const QList<QByteArray> bodies = GyrCtlBodies(sensor);
    ASSERT_EQ(bodies.size(), 3);
    EXPECT_TRUE(bodies[1].contains("-c"));
    EXPECT_FALSE(bodies[1].contains("-n"));
    EXPECT_TRUE(bodies[1].contains("-m" + QByteArray::number(controller.GetAveragingLevel(0.4))));
}

// A version answer from another kind of sensor ends initialization after "v" with
// COMMUNICATION_ERROR and UNKNOWN_SENSOR. The texts are padded or cut to 49 bytes, the three
// fields of 14, 19 and 16 bytes that the version is later split into. A silent sensor likewise
// stops after its version request and keeps both bits.
TEST_F(GyrentaInitTest, FailuresReportACommunicationError)
{
    const std::vector<unsigned int> commError { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR };

    // A Tolvak sensor answers the identification: not ours.
    sensor.SetVersionText(
        QByteArray("+Tolvak V1.00  TOLVAK SENSOR       SN 00000815").leftJustified(49, ' ', true));
    EXPECT_FALSE(controller.InitializeDevice(GyrCtlTask(3, 53), connection));
    EXPECT_EQ(ActualBits(),
        (std::vector<unsigned int> {
            CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR, CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR }));
    // Only the identification was sent; nothing follows a foreign answer.
    EXPECT_EQ(GyrCtlBodies(sensor), QList<QByteArray>({ "v" }));

    // A silent sensor: the mode request never comes.
    sensor.SetVersionText(
        QByteArray("+GYRE_4 V2.10  GYRENTA SENSOR      SN 00004711").leftJustified(49, ' ', true));
    sensor.QueueFaults({ k4test::GyrentaSimulator::Fault::SILENT });
    // Delivers and drops the first attempt's events, so the count below covers only the silent
    // attempt.
    Posted();
    receiver.events.clear();
    const int before = GyrCtlBodies(sensor).size();
    EXPECT_FALSE(controller.InitializeDevice(GyrCtlTask(3, 54), connection));
    const QList<QByteArray> bodies = GyrCtlBodies(sensor).mid(before);
    EXPECT_EQ(bodies, QList<QByteArray>({ "v" }));
    const std::vector<unsigned int> kept { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR,
        CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR };
    EXPECT_EQ(ActualBits(), kept);
    // A sensor that had an error shows no initialization until it answers.
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].taskId, 0);
}

// With no adapter box name stored, initialization on a radio port fails before any request and
// only marks COMMUNICATION_ERROR.
TEST_F(GyrentaInitTest, RadioSensorNeedsAnAdapterBoxName)
{
    ASSERT_TRUE(controller.GetDevice()->SetCommunicationPort(CJXPort::PORT_RADIO_FIRST));
    EXPECT_FALSE(controller.InitializeDevice(GyrCtlTask(3, 55), connection));
    EXPECT_TRUE(sensor.Requests().isEmpty());
    EXPECT_EQ(ActualBits(), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR });
    // No boot wait on a radio port.
    EXPECT_FALSE(recorder.Sleeps().contains(3000));
}

// An abort armed for 3000 ms is raised by the boot wait; the wait completes, the abort is seen
// before the first request, and the status stays INITIALIZATION with no communication error.
TEST_F(GyrentaInitTest, AbortDuringTheBootWaitEndsBeforeAnyRequest)
{
    controller.SetPowerOff();
    recorder.AbortAt(&controller, 3000);
    EXPECT_FALSE(controller.InitializeDevice(GyrCtlTask(3, 56), connection));
    // The boot wait itself is not cut short.
    EXPECT_EQ(recorder.Sleeps(), QList<int>({ 3000 }));
    EXPECT_TRUE(sensor.Requests().isEmpty());
    EXPECT_EQ(ActualBits(), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION });
    recorder.AbortAt(nullptr, 0);
    controller.SetAbort(false);
}

namespace {

// Seconds for the controller's clock, set step by step by the filter test; GyrentaTaskTest resets
// it to 1000 in SetUp.
long long g_gyrCtlNow = 1000;

// Installed as CMDBaseDeviceController::s_pfnClockSeconds, so the controller's time is whatever
// g_gyrCtlNow holds.
long long GyrCtlClock()
{
    return g_gyrCtlNow;
}

// Tables that make the planes easy to tell apart: plane 1 as it is, plane 2
// with x doubled; the inclinometer angle is 360 - atan2(b, a) in degrees.
QByteArray GyrCtlTables()
{
    // The two detector tables differ only in their first entry. With GyrCtlReading, plane 1 x of
    // 1000 reads 1.0 mm, plane 2 x of 1500 reads 3.0 mm, and inclinometer y of 1000 reads 270
    // degrees.
    QVector<int> detector1(14, 0);
    QVector<int> detector2(14, 0);
    QVector<float> inclinometer(32, 0.0f);
    detector1[0] = 2048;
    detector1[1] = 2048;
    detector2[0] = 4096;
    detector2[1] = 2048;
    inclinometer[2] = 1.0f;
    inclinometer[3] = 1.0f;
    return k4test::GyrentaSimulator::ParametersWithTables(detector1, detector2, inclinometer);
}

// Values in thousandths: plane 1 at (1000, 500) reads (1.0, 0.5) mm, plane 2 at (1500, -250) reads
// (3.0, -0.25) with x doubled by its table, and deviations 11, 12, 21, 22 read 0.011 to 0.022.
k4test::GyrentaSimulator::Reading GyrCtlReading()
{
    k4test::GyrentaSimulator::Reading reading;
    reading.x1 = 1000;
    reading.y1 = 500;
    reading.x2 = 1500;
    reading.y2 = -250;
    reading.inclinometerX = 0;
    reading.inclinometerY = 1000; // 270 degrees
    reading.deviationX1 = 11;
    reading.deviationY1 = 12;
    reading.deviationX2 = 21;
    reading.deviationY2 = 22;
    return reading;
}

// -12345 shows a read that left the value untouched, and the failure message names the value.
double GyrCtlDouble(CMDDeviceMeasurementData* data, EMDValue id, int axis = 1, int index = 0)
{
    double value = -12345.0;
    EXPECT_EQ(data->GetValue(value, id, axis, index), 0) << CJXValueSet::DebugGetValueName(id).toStdString();
    return value;
}

// GetValue succeeds only with the type a value is stored as, so all four types are tried, and any
// success counts as present.
bool GyrCtlHas(CMDDeviceMeasurementData* data, EMDValue id)
{
    double value = 0.0;
    int number = 0;
    QString text;
    CMDStatusSet status(44);
    return data->GetValue(value, id, 1, 0) == 0 || data->GetValue(number, id, 1, 0) == 0
        || data->GetValue(text, id, 1, 0) == 0 || data->GetValue(status, id, 1, 0) == 0;
}

// The set bits below count, in ascending order, for comparing a status set with a list.
std::vector<unsigned int> GyrCtlSetBits(const CMDStatusSet& status, unsigned int count)
{
    std::vector<unsigned int> bits;
    for (unsigned int bit = 0; bit < count; ++bit) {
        if (status.IsSet(bit))
            bits.push_back(bit);
    }
    return bits;
}

} // namespace

namespace {

// Packets of records whose inclinometer x carries the record's index (in
// thousandths) over all packets; plane 1 at 1 mm, plane 2 at 0.5 mm.
QList<QByteArray> GyrCtlSweepPackets(std::initializer_list<int> sizes)
{
    // The index runs over all packets: sizes {40, 35, 0} give records 0 to 39, then 40 to 74, then
    // an empty packet.
    QList<QByteArray> packets;
    int index = 0;
    for (int size : sizes) {
        QByteArray packet;
        for (int r = 0; r < size; ++r, ++index)
            packet += k4test::GyrentaSimulator::Record(1000, 0, index, 1000, 500, 0, 0, 0);
        packets << packet;
    }
    return packets;
}

// Computed in float and then widened, the form that stored sweep inclinometer values are compared
// against exactly.
double GyrCtlSweepIndexValue(int index)
{
    return double(float(index) * 0.001f);
}

} // namespace

// A ready sensor with scripted tables on the cable port; tasks run on a
// thread of their own, as on the port's worker.
class GyrentaTaskTest : public GyrentaInitTest {
protected:
    // The clock function is swapped after the base setup and put back in TearDown before the base
    // teardown; tables and reading are set once for every test of the fixture.
    void SetUp() override
    {
        GyrentaInitTest::SetUp();
        m_savedClock = CMDBaseDeviceController::s_pfnClockSeconds;
        CMDBaseDeviceController::s_pfnClockSeconds = GyrCtlClock;
        g_gyrCtlNow = 1000;
        sensor.SetInternalParametersText(GyrCtlTables());
        sensor.SetReading(GyrCtlReading());
    }
    void TearDown() override
    {
        CMDBaseDeviceController::s_pfnClockSeconds = m_savedClock;
        GyrentaInitTest::TearDown();
    }

    // Initializes the sensor and forgets what that sent and posted.
    void Ready()
    {
        // Initialization runs as task 1; what it sends and posts is dropped below.
        ASSERT_TRUE(controller.InitializeDevice(GyrCtlTask(3, 1), connection));
        sensor.ClearRequests();
        Posted();
        receiver.events.clear();
        recorder.Clear();
    }

    // The task runs on a worker thread that is joined at once, so it has finished before the
    // assertions, while its events reach the receiver only through Posted() on this thread.
    int Run(const CMDTask& task)
    {
        int result = 1;
        std::thread worker([&] { result = controller.ExecuteTask(task, connection); });
        worker.join();
        return result;
    }

    // The data the task stored, found by its id and measurement type.
    CMDDeviceMeasurementData* Data(const CMDTask& task)
    {
        CMDDevice* device = controller.GetDevice();
        device->Obtain();
        CMDDeviceMeasurementData* data = device->AddMeasurementData(task.m_iTaskId, task.m_eMeasurementType);
        device->Release();
        return data;
    }

    // A TASK_TAKE_VALUE task asking for the given values.
    CMDTask Take(int taskId, std::initializer_list<EMDValue> values,
        CMDCommon::EMeaurementType type = CMDCommon::MEASUREMENT_TYPE_USER)
    {
        CMDTask task = GyrCtlTask(CMDTask::TASK_TAKE_VALUE, taskId, type);
        task.m_ValueSet = ValueSetOf(values);
        return task;
    }

    // Saved in SetUp and put back in TearDown.
    long long (*m_savedClock)() = nullptr;
};

// One "c" request serves every value checked below.
TEST_F(GyrentaTaskTest, ShortPointServesItsTenValuesWithOneRequest)
{
    Ready();
    const CMDTask task
        = Take(60, { JXCommonValues::MD_VALUE_AVERAGED_POINT_X, JXCommonValues::MD_VALUE_ANGLE });
    ASSERT_EQ(Run(task), 0);
    EXPECT_EQ(GyrCtlBodies(sensor), QList<QByteArray>({ "c" }));
    // The sensor averaged meanwhile: the shortest averaging of the init.
    ASSERT_FALSE(recorder.Sleeps().isEmpty());
    // 50 ms is the 0.05 s averaging the initialization stored.
    EXPECT_EQ(recorder.Sleeps().first(), 50);

    CMDDeviceMeasurementData* data = Data(task);
    ASSERT_NE(data, nullptr);
    // Plane 2 x reads 3.0 from 1500 because its table doubles x.
    EXPECT_DOUBLE_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 1), 1.0);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 2), 3.0);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_AVERAGED_POINT_Y, 1), 0.5);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_AVERAGED_POINT_Y, 2), -0.25);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_INCLINOMETER_X), 0.0);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_INCLINOMETER_Y), 1.0);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_LASER_TRANSMISSION_MV, 1), 800.0);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_LASER_TRANSMISSION_MV, 2), 780.0);
    // 270 degrees from inclinometer (0, 1000); compared with a tolerance because the angle comes
    // from atan2.
    EXPECT_NEAR(GyrCtlDouble(data, JXCommonValues::MD_VALUE_ANGLE), 270.0, 1e-9);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_TEMPERATURE), 21.5);
    int position = 0;
    EXPECT_EQ(data->GetValue(position, JXCommonValues::MD_VALUE_LASER_POSITION_STATUS, 1, 0), 0);
    EXPECT_EQ(position, CMDCommon::LASER_POSITION_OK);
    CMDStatusSet laser(16);
    EXPECT_EQ(data->GetValue(laser, JXCommonValues::MD_VALUE_LASER_STATUS, 1, 0), 0);
    EXPECT_TRUE(laser.IsClear());
    // Both status words clear: linearization active, and the life cycle.
    EXPECT_EQ(DeviceStatusBits(*data),
        (std::vector<unsigned int> {
            CMDCommon::DEVICE_STATUS_LINEARISATION_ACTIVE, CMDCommon::DEVICE_STATUS_DEVICE_READY }));
    // Nothing else was asked for.
    EXPECT_FALSE(GyrCtlHas(data, JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_X));

    // The device shows the same, and the user take is answered once,
    // naming the subscribed values that changed: none subscribed.
    CMDDevice* device = controller.GetDevice();
    device->Obtain();
    EXPECT_DOUBLE_EQ(
        GyrCtlDouble(device->GetActualMeasurement(), JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 2), 3.0);
    device->Release();
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].taskId, 60);
    EXPECT_EQ(events[0].status, CJXEventSensor::TASK_STATUS_DONE);
    EXPECT_TRUE(events[0].values.IsClear());
}

// Each take sends only the requests that cover its values. Deviation and point come together from
// "s"; angle, serial and version need "v", VIEW_PARA and "c"; plain distance and serial come from
// VIEW_PARA alone.
TEST_F(GyrentaTaskTest, EachRequestServesEveryValueItDelivers)
{
    struct Case {
        std::initializer_list<EMDValue> values;
        QList<QByteArray> requests;
    };
    const Case cases[] = {
        { { JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_X, JXCommonValues::MD_VALUE_AVERAGED_POINT_X },
            { "s" } },
        { { JXCommonValues::MD_VALUE_ANGLE, JXCommonValues::MD_VALUE_SERIAL_NUMBER,
              JXCommonValues::MD_VALUE_VERSION },
            { "v", "\x02VIEW_PARA", "c" } },
        { { JXCommonValues::MD_VALUE_PLAIN_DISTANCE, JXCommonValues::MD_VALUE_SERIAL_NUMBER },
            { "\x02VIEW_PARA" } },
    };
    Ready();
    int taskId = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(taskId);
        sensor.ClearRequests();
        const CMDTask task = Take(taskId++, c.values);
        ASSERT_EQ(Run(task), 0);
        EXPECT_EQ(GyrCtlBodies(sensor), c.requests);
    }

    // The single point also stores the deviations of both planes.
    CMDDeviceMeasurementData* single = Data(Take(70, {}));
    // The "s" answer's deviations of 11, 21, 12 and 22 thousandths read as millimetres for both
    // planes.
    EXPECT_DOUBLE_EQ(GyrCtlDouble(single, JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_X, 1), 0.011);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(single, JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_X, 2), 0.021);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(single, JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_Y, 1), 0.012);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(single, JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_Y, 2), 0.022);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(single, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 2), 3.0);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(single, JXCommonValues::MD_VALUE_LASER_TRANSMISSION_MV, 1), 800.0);

    // The version text joins the answer's fields in their order.
    CMDDeviceMeasurementData* versioned = Data(Take(71, {}));
    // Task 71 asked for the version, so its data holds the answer.
    QString version;
    ASSERT_EQ(versioned->GetValue(version, JXCommonValues::MD_VALUE_VERSION, 1, 0), 0);
    const QString sent = QString::fromLatin1("+GYRE_4 V2.10  GYRENTA SENSOR      SN 00004711     ");
    // The 49-byte answer is split at 14 and 33 into three fields joined by "|". The serial "SN
    // 00004711" is stored as "SN4711", without the space and the leading zeros.
    EXPECT_EQ(version, sent.left(14) + "|" + sent.mid(14, 19) + "|" + sent.mid(33, 16));
    QString serial;
    ASSERT_EQ(versioned->GetValue(serial, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0), 0);
    EXPECT_EQ(serial, "SN4711");

    // A value no request delivers.
    sensor.ClearRequests();
    MessageLog log;
    // A value no request delivers ends the take with MDERROR_NOT_SUPPORTED before anything is
    // sent.
    EXPECT_EQ(Run(Take(73, { JXCommonValues::MD_VALUE_SLEEP_TIME })), CMDCommon::MDERROR_NOT_SUPPORTED);
    EXPECT_TRUE(GyrCtlBodies(sensor).isEmpty());
    EXPECT_EQ(log.Count("Not all of MD_VALUEs supported by Gyrenta"), 1);
}

// System takes name only subscribed values. The first names both, the second none since nothing
// changed, and the third only AVERAGED_POINT_X after x1 moved from 1000 to 2000.
TEST_F(GyrentaTaskTest, SystemTakesReportTheSubscribedValues)
{
    Ready();
    CMDTask start = GyrCtlTask(CMDTask::TASK_START_EVENTS, 80);
    start.m_ValueSet
        = ValueSetOf({ JXCommonValues::MD_VALUE_AVERAGED_POINT_X, JXCommonValues::MD_VALUE_ANGLE });
    ASSERT_EQ(Run(start), 0);
    // Drops the start's own event so only the takes are counted.
    Posted();
    receiver.events.clear();

    // The first system take names every subscribed value; the next only
    // those that changed, none here.
    const CMDTask first = Take(81, {}, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
    ASSERT_EQ(Run(first), 0);
    ASSERT_EQ(Run(Take(82, {}, CMDCommon::MEASUREMENT_TYPE_SYSTEM)), 0);
    k4test::GyrentaSimulator::Reading moved = GyrCtlReading();
    moved.x1 = 2000;
    sensor.SetReading(moved);
    ASSERT_EQ(Run(Take(83, {}, CMDCommon::MEASUREMENT_TYPE_SYSTEM)), 0);
    // Each system take sends one "c", whether or not anything changed.
    EXPECT_EQ(GyrCtlBodies(sensor), QList<QByteArray>({ "c", "c", "c" }));

    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 3);
    EXPECT_TRUE(SameValueSet(events[0].values, start.m_ValueSet));
    EXPECT_TRUE(events[1].values.IsClear());
    EXPECT_TRUE(SameValueSet(events[2].values, ValueSetOf({ JXCommonValues::MD_VALUE_AVERAGED_POINT_X })));
    EXPECT_EQ(events[2].taskId, 83);
}

// Spots at 9 mm are past 8 mm, so the position reads OFF and the laser status keeps only
// LIGHT_ERROR of the beam errors. The tilted angle of 180 degrees is not stored, and the device
// keeps the 270 from the first take.
TEST_F(GyrentaTaskTest, BeamOffTheDetectorHidesItsErrorsAndHoldsTheAngle)
{
    Ready();
    ASSERT_EQ(Run(Take(90, { JXCommonValues::MD_VALUE_ANGLE })), 0);

    // Off the detector (spots beyond 8 mm), with a flash error among the
    // beam errors, and the sensor tilted meanwhile.
    k4test::GyrentaSimulator::Reading off = GyrCtlReading();
    off.x1 = 9000;
    off.x2 = 4500;
    off.inclinometerX = -1000;
    off.inclinometerY = 0; // 180 degrees
    off.secondWord = 0x0400 | 0x0200 | 0x0100 | 0x0080 | 0x0040 | 0x0010;
    sensor.SetReading(off);
    const CMDTask task = Take(91, { JXCommonValues::MD_VALUE_ANGLE });
    ASSERT_EQ(Run(task), 0);
    CMDDeviceMeasurementData* data = Data(task);
    int position = 0;
    ASSERT_EQ(data->GetValue(position, JXCommonValues::MD_VALUE_LASER_POSITION_STATUS, 1, 0), 0);
    EXPECT_EQ(position, CMDCommon::LASER_POSITION_OFF);
    CMDStatusSet laser(16);
    ASSERT_EQ(data->GetValue(laser, JXCommonValues::MD_VALUE_LASER_STATUS, 1, 0), 0);
    EXPECT_EQ(GyrCtlSetBits(laser, 16), std::vector<unsigned int> { CMDCommon::LASER_STATUS_LIGHT_ERROR });
    // The angle stays as it was, in the task and on the device.
    EXPECT_FALSE(GyrCtlHas(data, JXCommonValues::MD_VALUE_ANGLE));
    CMDDevice* device = controller.GetDevice();
    device->Obtain();
    EXPECT_NEAR(GyrCtlDouble(device->GetActualMeasurement(), JXCommonValues::MD_VALUE_ANGLE), 270.0, 1e-9);
    device->Release();
}

// The filter's hold as whole seconds pass: each step is one take, and the
// angle reaches the task's data only while it is not held.
TEST_F(GyrentaTaskTest, HeldAngleIsReleasedBySteadinessOrTime)
{
    struct Step {
        long long now;
        bool beamOff;
        unsigned short secondWord;
        int inclinometerX; // thousandths; y is 0, so -1000 is 180 degrees
        int inclinometerY;
        bool angleStored;
    };
    const unsigned short flash = 0x0100;
    const unsigned short inclinometerError = 0x0800;
    // The hold is traced by step. From 1002, the first step without a flash error, the angle stays
    // steady; 1005 is 3 seconds later, not more, so it is still held, and 1006 releases. The
    // inclinometer error at 1010 holds through 1019 and releases at 1020, 10 seconds on. At 1021,
    // inclinometer (1000, 1000) is 315 degrees, 45 away from 270, so it holds; at 1022 the move to
    // (1000, 1001) is small, and the angle is stored.
    const Step steps[] = {
        // Beam on the detector: the filter is idle.
        { 1000, false, flash, 1000, 0, true },
        // A flash error off the detector holds; the angle then stays within
        // 5 degrees: released once it was steady for more than 3 seconds.
        { 1001, true, flash, -1000, 1, false },
        { 1002, true, 0, -1000, 2, false },
        { 1005, true, 0, -1000, 3, false },
        { 1006, true, 0, -1000, 4, true },
        // An inclinometer error holds as well; moving on keeps the hold until
        // 10 seconds after the error.
        { 1010, true, inclinometerError, 0, 1000, false },
        { 1015, true, 0, 1000, 0, false },
        { 1019, true, 0, 0, 1000, false },
        { 1020, true, 0, 0, 1000, true },
        // Without an error a jump of 5 degrees or more holds, a small move not.
        { 1021, true, 0, 1000, 1000, false },
        { 1022, true, 0, 1000, 1001, true },
    };
    Ready();
    int taskId = 100;
    // Each step sets the clock and a fresh reading with the step's word and tilt, then runs one
    // angle take.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now);
        g_gyrCtlNow = step.now;
        k4test::GyrentaSimulator::Reading reading = GyrCtlReading();
        if (step.beamOff) {
            // 9 mm on both planes: plane 2 doubles x.
            reading.x1 = 9000;
            reading.x2 = 4500;
        }
        reading.secondWord = step.secondWord;
        reading.inclinometerX = step.inclinometerX;
        reading.inclinometerY = step.inclinometerY;
        sensor.SetReading(reading);
        const CMDTask task = Take(taskId++, { JXCommonValues::MD_VALUE_ANGLE });
        ASSERT_EQ(Run(task), 0);
        CMDDeviceMeasurementData* data = Data(task);
        EXPECT_EQ(GyrCtlHas(data, JXCommonValues::MD_VALUE_ANGLE), step.angleStored);
        // While the error is hidden, the inclinometer error does not show.
        if (step.beamOff && step.secondWord == inclinometerError) {
            CMDStatusSet status(44);
            ASSERT_EQ(data->GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0), 0);
            EXPECT_FALSE(status.IsSet(CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR));
        }
    }
}

// AngleDifference gives the smaller way round after wrapping: 350 and 10 are 20 apart, -90 and 270
// are the same, 720.5 and -0.5 (0.5 and 359.5) are 1 apart, and 10 and 200 give 170. -999.666 on
// either side gives 360.
TEST(GyrentaAngleDifference, WrapsAndKnowsTheUndefinedAngle)
{
    const struct {
        double a;
        double b;
        double expected;
    } cases[] = {
        { 350.0, 10.0, 20.0 },
        { -90.0, 270.0, 0.0 },
        { -999.666, 5.0, 360.0 },
        { 5.0, -999.666, 360.0 },
        { 0.0, 180.0, 180.0 },
        { 10.0, 200.0, 170.0 },
        { 720.5, -0.5, 1.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CMDGyrentaDeviceController::AngleDifference(c.a, c.b), c.expected)
            << c.a << " " << c.b;
}

// After one good system take, a silent sensor makes the next system take return 0 and show only
// delays, keeping READY without COMMUNICATION_ERROR. The one after returns MDERROR_COMMUNICATION,
// posts one event for its task naming the status, and leaves COMMUNICATION_ERROR alone in the
// latest and the task's data.
TEST_F(GyrentaTaskTest, FailedSystemTakesAreReportedFromTheSecondOn)
{
    Ready();
    CMDDeviceMeasurementData* latest = controller.GetLatestData();
    CMDTask start = GyrCtlTask(CMDTask::TASK_START_EVENTS, 110);
    start.m_ValueSet = ValueSetOf({ JXCommonValues::MD_VALUE_AVERAGED_POINT_X });
    ASSERT_EQ(Run(start), 0);
    ASSERT_EQ(Run(Take(111, {}, CMDCommon::MEASUREMENT_TYPE_SYSTEM)), 0);
    Posted();
    receiver.events.clear();

    // The silent reads show as delays (task id 0); the take itself is not
    // reported.
    sensor.SetPermanentFault(k4test::GyrentaSimulator::Fault::SILENT);
    EXPECT_EQ(Run(Take(112, {}, CMDCommon::MEASUREMENT_TYPE_SYSTEM)), 0);
    // Delay events carry task id 0, so any event of the take itself would fail here.
    for (const SensorEventReceiver::Received& event : Posted())
        EXPECT_EQ(event.taskId, 0);
    CMDStatusSet status(44);
    ASSERT_EQ(latest->GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0), 0);
    EXPECT_FALSE(status.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR));
    EXPECT_TRUE(status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY));
    receiver.events.clear();

    const CMDTask second = Take(113, {}, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
    EXPECT_EQ(Run(second), CMDCommon::MDERROR_COMMUNICATION);
    QList<SensorEventReceiver::Received> events;
    // Keeps only the take's own event, dropping delay events with id 0.
    for (const SensorEventReceiver::Received& event : Posted()) {
        if (event.taskId != 0)
            events << event;
    }
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].taskId, 113);
    EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ JXCommonValues::MD_VALUE_DEVICE_STATUS })));
    const std::vector<unsigned int> failed { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR };
    EXPECT_EQ(DeviceStatusBits(*latest), failed);
    EXPECT_EQ(DeviceStatusBits(*Data(second)), failed);
    // Only the settings survive in the latest data.
    int address = 0;
    int mode = 0;
    double averaging = 0.0;
    // Address -1, device mode and averaging remain; the point, serial and coordinate mode are
    // gone.
    EXPECT_EQ(latest->GetValue(address, JXCommonValues::MD_VALUE_ADDRESS, 1, 0), 0);
    EXPECT_EQ(address, -1);
    EXPECT_EQ(latest->GetValue(mode, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0), 0);
    EXPECT_EQ(latest->GetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0), 0);
    EXPECT_FALSE(GyrCtlHas(latest, JXCommonValues::MD_VALUE_AVERAGED_POINT_X));
    EXPECT_FALSE(GyrCtlHas(latest, JXCommonValues::MD_VALUE_SERIAL_NUMBER));
    EXPECT_FALSE(GyrCtlHas(latest, JXCommonValues::MD_VALUE_COORDINATE_MODE));
}

// The device now addresses a sensor other than the address its data was initialized with. The take
// ends with MDERROR_SERIAL_NUMBER_CHANGED after its "c", the controller initializes again starting
// with "v", the first event names ADDRESS, and the error is logged once as no valid Gyrenta code.
TEST_F(GyrentaTaskTest, AnotherSensorAddressEndsTheTakeWithANewInitialization)
{
    // The periodic take too: its first failure is forgiven, not this one.
    // (Periodic first: a failed take before it would make it the second.)
    for (CMDCommon::EMeaurementType type : { CMDCommon::MEASUREMENT_TYPE_SYSTEM, CMDCommon::MEASUREMENT_TYPE_USER }) {
        SCOPED_TRACE(int(type));
        // Set up with sensor 3; then the device addresses 11, and 11 answers.
        sensor.SetAddress('3');
        CMDDevice* device = controller.GetDevice();
        device->Obtain();
        device->GetActualMeasurement()->SetValue(3, JXCommonValues::MD_VALUE_ADDRESS, 1, 0);
        device->Release();
        device->SetAddress(3);
        Ready();
        if (type == CMDCommon::MEASUREMENT_TYPE_SYSTEM) {
            CMDTask start = GyrCtlTask(CMDTask::TASK_START_EVENTS, 119);
            start.m_ValueSet = ValueSetOf({ JXCommonValues::MD_VALUE_ANGLE });
            ASSERT_EQ(Run(start), 0);
            sensor.ClearRequests();
            Posted();
            receiver.events.clear();
        }
        // Address 11 goes out as 'B', as 3 went out as '3'.
        device->SetAddress(11);
        sensor.SetAddress('B');

        MessageLog log;
        EXPECT_EQ(Run(Take(120, { JXCommonValues::MD_VALUE_ANGLE }, type)),
            CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED);
        const QList<k4test::GyrentaSimulator::Request> requests = sensor.Requests();
        ASSERT_GE(requests.size(), 2);
        EXPECT_EQ(requests[0].data, QByteArray("c"));
        EXPECT_EQ(requests[0].address, 'B');
        // Initialized again: the identification follows.
        EXPECT_EQ(requests[1].data, QByteArray("v"));
        const QList<SensorEventReceiver::Received> events = Posted();
        ASSERT_FALSE(events.isEmpty());
        EXPECT_EQ(events[0].taskId, 120);
        EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ JXCommonValues::MD_VALUE_ADDRESS })));
        EXPECT_EQ(log.Count("No valid GYRENTA error code"), 1);
    }
}

// An answer from another address is refused with MDERROR_SERIAL_NUMBER_CHANGED, stores no angle,
// and posts an event naming ADDRESS first.
TEST_F(GyrentaTaskTest, AnswerFromAnotherSensorThanTheAddressedIsRefused)
{
    CMDDevice* device = controller.GetDevice();
    device->SetAddress(0);
    device->Obtain();
    device->GetActualMeasurement()->SetValue(0, JXCommonValues::MD_VALUE_ADDRESS, 1, 0);
    device->Release();
    Ready();
    sensor.QueueFaults({ k4test::GyrentaSimulator::Fault::OTHER_ADDRESS });
    const CMDTask task = Take(125, { JXCommonValues::MD_VALUE_ANGLE });
    EXPECT_EQ(Run(task), CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED);
    EXPECT_FALSE(GyrCtlHas(Data(task), JXCommonValues::MD_VALUE_ANGLE));
    QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ JXCommonValues::MD_VALUE_ADDRESS })));

    // The same during a sweep fetch: the records before it stay.
    receiver.events.clear();
    // The stop answer brings records 0 and 1; the next PACKET answer comes from another address,
    // so the fetch ends with those two kept.
    sensor.SetSweepPackets(GyrCtlSweepPackets({ 2, 3, 0 }));
    sensor.QueueFaults(
        { k4test::GyrentaSimulator::Fault::NONE, k4test::GyrentaSimulator::Fault::OTHER_ADDRESS });
    const CMDTask stop = GyrCtlTask(CMDTask::TASK_STOP_DATA_LOGGING, 126);
    EXPECT_EQ(Run(stop), CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED);
    EXPECT_EQ(Data(stop)->GetValueCount(JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_X, 1), 2);
    events = Posted();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events[0].taskId, 126);
    EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ JXCommonValues::MD_VALUE_ADDRESS })));
}

// A permanently corrupt tail makes every answer fail its check, giving MDERROR_CHECKSUM, one event
// naming the status, and COMMUNICATION_ERROR alone on the device.
TEST_F(GyrentaTaskTest, DamagedAnswersAndAbortsEndTheTake)
{
    Ready();
    // Every answer spoilt on the line: a communication error for the screens.
    sensor.SetPermanentFault(k4test::GyrentaSimulator::Fault::CORRUPT_TAIL);
    const CMDTask damaged = Take(130, { JXCommonValues::MD_VALUE_ANGLE });
    EXPECT_EQ(Run(damaged), CMDCommon::MDERROR_CHECKSUM);
    QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ JXCommonValues::MD_VALUE_DEVICE_STATUS })));
    EXPECT_EQ(ActualBits(), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR });
    sensor.SetPermanentFault(k4test::GyrentaSimulator::Fault::NONE);

    // An abort during the averaging wait ends the wait, not the exchange.
    Ready();
    // 0.4 s stored makes the averaging wait 400 ms, and the abort armed at 300 ms ends it after
    // the first slice. The wait comes before the "c" request, so nothing is sent, no event is
    // posted and the result is MDERROR_UNKNOWN.
    controller.GetLatestData()->SetValue(0.4, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
    CMDDevice* device = controller.GetDevice();
    device->Obtain();
    device->GetActualMeasurement()->SetValue(0.4, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
    device->Release();
    recorder.AbortAt(&controller, 300);
    receiver.events.clear();
    EXPECT_EQ(Run(Take(131, { JXCommonValues::MD_VALUE_ANGLE })), CMDCommon::MDERROR_UNKNOWN);
    recorder.AbortAt(nullptr, 0);
    controller.SetAbort(false);
    EXPECT_EQ(recorder.Sleeps(), QList<int>({ 300 }));
    EXPECT_TRUE(GyrCtlBodies(sensor).isEmpty());
    EXPECT_TRUE(Posted().isEmpty());
}

namespace {

// A TASK_SET_VALUE task naming the values; the caller fills m_Parameters.
CMDTask GyrCtlSetTask(int taskId, std::initializer_list<EMDValue> values,
    CMDCommon::EMeaurementType type = CMDCommon::MEASUREMENT_TYPE_USER)
{
    CMDTask task = GyrCtlTask(CMDTask::TASK_SET_VALUE, taskId, type);
    task.m_ValueSet = ValueSetOf(values);
    return task;
}

} // namespace

// Device mode 4 and averaging 0.3 go in one MODE request: -c for mode 4, and -m3 because 0.3 s
// rounds up to Gyrenta's 0.4 s level. One event names both values.
TEST_F(GyrentaTaskTest, DeviceModeAndAveragingGoInOneModeRequest)
{
    Ready();
    CMDTask task
        = GyrCtlSetTask(140, { JXCommonValues::MD_VALUE_DEVICE_MODE, JXCommonValues::MD_VALUE_AVERAGING });
    task.m_Parameters.SetInt(JXCommonValues::MD_VALUE_DEVICE_MODE, 4);
    task.m_Parameters.SetDouble(JXCommonValues::MD_VALUE_AVERAGING, 0.3);
    ASSERT_EQ(Run(task), 0);
    // For 0.3 s this is level 3, whose time is 0.4 s.
    const int level = controller.GetAveragingLevel(0.3);
    QList<QByteArray> bodies = GyrCtlBodies(sensor);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(bodies[0].startsWith("\x02MODE "));
    EXPECT_TRUE(bodies[0].contains("-c"));
    EXPECT_FALSE(bodies[0].contains("-n"));
    EXPECT_TRUE(bodies[0].contains("-m" + QByteArray::number(level)));

    // Recorded as the level's time, which the sensor really uses.
    for (CMDDeviceMeasurementData* data : { controller.GetLatestData(), Data(task) }) {
        int mode = 0;
        EXPECT_EQ(data->GetValue(mode, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0), 0);
        EXPECT_EQ(mode, 4);
        // The level's 0.4 is stored, not the asked 0.3, in the latest data and the task's data
        // alike.
        EXPECT_DOUBLE_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_AVERAGING), 0.4);
    }
    EXPECT_EQ(DeviceStatusBits(*Data(task)), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_DEVICE_READY });
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].taskId, 140);
    EXPECT_TRUE(SameValueSet(events[0].values, task.m_ValueSet));

    // The averaging alone leaves the measurement mode at the request's default.
    sensor.ClearRequests();
    // Averaging 0.05 alone gives -m0, with neither -c nor -n.
    CMDTask averaging = GyrCtlSetTask(141, { JXCommonValues::MD_VALUE_AVERAGING });
    averaging.m_Parameters.SetDouble(JXCommonValues::MD_VALUE_AVERAGING, 0.05);
    ASSERT_EQ(Run(averaging), 0);
    bodies = GyrCtlBodies(sensor);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_FALSE(bodies[0].contains("-c"));
    EXPECT_FALSE(bodies[0].contains("-n"));
    EXPECT_TRUE(bodies[0].contains("-m" + QByteArray::number(controller.GetAveragingLevel(0.05))));
}

// Setting address 12 sends "n=C" to the old address '3'. The sensor switches, the controller
// initializes again under 'C' ("v" and two more requests) and ends with
// MDERROR_SERIAL_NUMBER_CHANGED, storing 12 in the task's data and the device.
TEST_F(GyrentaTaskTest, NewAddressIsSetThenTheSensorInitializedUnderIt)
{
    sensor.SetAddress('3');
    CMDDevice* device = controller.GetDevice();
    device->SetAddress(3);
    device->Obtain();
    device->GetActualMeasurement()->SetValue(3, JXCommonValues::MD_VALUE_ADDRESS, 1, 0);
    device->Release();
    Ready();

    CMDTask task = GyrCtlSetTask(150, { JXCommonValues::MD_VALUE_ADDRESS });
    task.m_Parameters.SetInt(JXCommonValues::MD_VALUE_ADDRESS, 12);
    EXPECT_EQ(Run(task), CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED);
    const QList<k4test::GyrentaSimulator::Request> requests = sensor.Requests();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[0].data, QByteArray("n=C"));
    EXPECT_EQ(requests[0].address, '3');
    EXPECT_EQ(sensor.Address(), 'C');
    // The new initialization finds the sensor under its new address.
    EXPECT_EQ(requests[1].data, QByteArray("v"));
    EXPECT_EQ(requests[2].address, 'C');
    EXPECT_EQ(requests[3].address, 'C');
    EXPECT_EQ(ActualBits(), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_DEVICE_READY });
    int address = 0;
    EXPECT_EQ(Data(task)->GetValue(address, JXCommonValues::MD_VALUE_ADDRESS, 1, 0), 0);
    EXPECT_EQ(address, 12);

    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events[0].taskId, 150);
    EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ JXCommonValues::MD_VALUE_ADDRESS })));

    // The device keeps the new address: the next take reaches the sensor.
    EXPECT_EQ(device->GetAddress(), 12);
    sensor.ClearRequests();
    EXPECT_EQ(Run(Take(151, { JXCommonValues::MD_VALUE_ANGLE })), CMDCommon::MDERROR_OK);
    ASSERT_FALSE(sensor.Requests().isEmpty());
    EXPECT_EQ(sensor.Requests()[0].address, 'C');
}

// When the sensor refuses or stays silent on the new address, the task ends with
// MDERROR_COMMUNICATION and sensor and device both keep address 3.
TEST_F(GyrentaTaskTest, FailedSetAddressKeepsTheOldAddress)
{
    for (k4test::GyrentaSimulator::Fault fault :
        { k4test::GyrentaSimulator::Fault::REFUSE, k4test::GyrentaSimulator::Fault::SILENT }) {
        SCOPED_TRACE(int(fault));
        sensor.SetAddress('3');
        CMDDevice* device = controller.GetDevice();
        device->SetAddress(3);
        device->Obtain();
        device->GetActualMeasurement()->SetValue(3, JXCommonValues::MD_VALUE_ADDRESS, 1, 0);
        device->Release();
        Ready();
        sensor.QueueFaults({ fault });
        CMDTask task = GyrCtlSetTask(152, { JXCommonValues::MD_VALUE_ADDRESS });
        task.m_Parameters.SetInt(JXCommonValues::MD_VALUE_ADDRESS, 12);
        EXPECT_EQ(Run(task), CMDCommon::MDERROR_COMMUNICATION);
        // The sensor still answers to '3', so the next take succeeds, and its last request goes
        // there.
        EXPECT_EQ(sensor.Address(), '3');
        EXPECT_EQ(device->GetAddress(), 3);
        sensor.ClearRequests();
        EXPECT_EQ(Run(Take(153, { JXCommonValues::MD_VALUE_ANGLE })), CMDCommon::MDERROR_OK);
        // After the failure the sensor is identified again, then addressed.
        ASSERT_FALSE(sensor.Requests().isEmpty());
        EXPECT_EQ(sensor.Requests().last().address, '3');
    }
}

// On a switched-off sensor, setting address 12 only selects it: initialization sends "v" and then
// its requests to 'C', returns 0, and the last event names the task's values.
TEST_F(GyrentaTaskTest, AddressOfASensorToInitializeOnlySelectsIt)
{
    // Switched off: the initialization sends the address, no set-address.
    sensor.SetAddress('C');
    controller.SetPowerOff();
    CMDTask task = GyrCtlSetTask(155, { JXCommonValues::MD_VALUE_ADDRESS });
    task.m_Parameters.SetInt(JXCommonValues::MD_VALUE_ADDRESS, 12);
    EXPECT_EQ(Run(task), 0);
    const QList<k4test::GyrentaSimulator::Request> requests = sensor.Requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].data, QByteArray("v"));
    EXPECT_EQ(requests[1].address, 'C');
    EXPECT_EQ(requests[2].address, 'C');
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().taskId, 155);
    EXPECT_TRUE(SameValueSet(events.last().values, task.m_ValueSet));
}

// The sleep time is given in milliseconds and sent in whole seconds: 600000.9 ms is 600 s, written
// "t=0600". The latest data holds what was sent, 600000.0, while the task's data keeps the asked
// 600000.9.
TEST_F(GyrentaTaskTest, SleepTimeIsSentInWholeSeconds)
{
    Ready();
    CMDTask task = GyrCtlSetTask(160, { JXCommonValues::MD_VALUE_SLEEP_TIME });
    task.m_Parameters.SetDouble(JXCommonValues::MD_VALUE_SLEEP_TIME, 600000.9);
    ASSERT_EQ(Run(task), 0);
    EXPECT_EQ(GyrCtlBodies(sensor), QList<QByteArray>({ "t=0600" }));
    EXPECT_DOUBLE_EQ(GyrCtlDouble(controller.GetLatestData(), JXCommonValues::MD_VALUE_SLEEP_TIME), 600000.0);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(Data(task), JXCommonValues::MD_VALUE_SLEEP_TIME), 600000.9);
}

// A set task of the system type ends with MDERROR_BAD_MEASUREMENT_TYPE before sending. With
// coordinate mode and averaging, the averaging is still written in a MODE request and stored, but
// the task returns MDERROR_NOT_SUPPORTED and logs once.
TEST_F(GyrentaTaskTest, SetsNoRequestCanWrite)
{
    Ready();
    CMDTask system
        = GyrCtlSetTask(170, { JXCommonValues::MD_VALUE_AVERAGING }, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
    system.m_Parameters.SetDouble(JXCommonValues::MD_VALUE_AVERAGING, 0.4);
    EXPECT_EQ(Run(system), CMDCommon::MDERROR_BAD_MEASUREMENT_TYPE);
    EXPECT_TRUE(sensor.Requests().isEmpty());

    // The averaging is written, the coordinate mode has no request.
    MessageLog log;
    CMDTask coordinate = GyrCtlSetTask(
        171, { JXCommonValues::MD_VALUE_COORDINATE_MODE, JXCommonValues::MD_VALUE_AVERAGING });
    coordinate.m_Parameters.SetInt(JXCommonValues::MD_VALUE_COORDINATE_MODE, 1);
    coordinate.m_Parameters.SetDouble(JXCommonValues::MD_VALUE_AVERAGING, 0.4);
    EXPECT_EQ(Run(coordinate), CMDCommon::MDERROR_NOT_SUPPORTED);
    const QList<QByteArray> bodies = GyrCtlBodies(sensor);
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_TRUE(bodies[0].startsWith("\x02MODE "));
    EXPECT_DOUBLE_EQ(GyrCtlDouble(Data(coordinate), JXCommonValues::MD_VALUE_AVERAGING), 0.4);
    EXPECT_EQ(log.Count("Not all of setted MD_VALUEs supported by Gyrenta"), 1);
}

// Starting sends START. Stopping sends STOP, whose answer is the first packet, then one PACKET per
// further packet up to the empty third. All 75 records form one index run from 0 to 74, each with
// READY, plane 2's 0.5 mm reading about 1.0 through its table. The stop's event names the sweep
// values; the start's names none.
TEST_F(GyrentaTaskTest, SweepRecordsOfAllPacketsFollowOneIndex)
{
    Ready();
    sensor.SetSweepPackets(GyrCtlSweepPackets({ 40, 35, 0 }));
    ASSERT_EQ(Run(GyrCtlTask(CMDTask::TASK_START_DATA_LOGGING, 180)), 0);
    const CMDTask stop = GyrCtlTask(CMDTask::TASK_STOP_DATA_LOGGING, 181);
    ASSERT_EQ(Run(stop), 0);
    EXPECT_EQ(GyrCtlBodies(sensor),
        QList<QByteArray>({ "\x02START ", "\x02STOP 0000DBC0", "\x02PACKET", "\x02PACKET" }));

    CMDDeviceMeasurementData* data = Data(stop);
    EXPECT_EQ(data->GetValueCount(JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_X, 1), 75);
    EXPECT_EQ(data->GetValueCount(JXCommonValues::MD_VALUE_SWEEP_POINT_X, 2), 75);
    for (int index : { 0, 39, 40, 74 }) {
        SCOPED_TRACE(index);
        EXPECT_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_X, 1, index),
            GyrCtlSweepIndexValue(index));
        EXPECT_NEAR(GyrCtlDouble(data, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 1, index), 1.0, 0.0015);
        EXPECT_NEAR(GyrCtlDouble(data, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 2, index), 1.0, 0.0015);
        CMDStatusSet status(44);
        EXPECT_EQ(data->GetValue(status, JXCommonValues::MD_VALUE_SWEEP_DEVICE_STATUS, 1, index), 0);
        EXPECT_TRUE(status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY));
    }

    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].taskId, 180);
    EXPECT_TRUE(events[0].values.IsClear());
    EXPECT_EQ(events[1].taskId, 181);
    EXPECT_TRUE(events[1].values.IsSet(JXCommonValues::MD_VALUE_SWEEP_POINT_X));
    EXPECT_TRUE(events[1].values.IsSet(JXCommonValues::MD_VALUE_SWEEP_ANGLE));
}

// A refused packet is fetched again with RESEND. Three damaged answers in a row end the fetch with
// the records already stored, and a damaged stop answer does not count toward the three. Every
// case still returns 0 and posts one event.
TEST_F(GyrentaTaskTest, SweepFetchAsksAgainForWhatDidNotArrive)
{
    using Fault = k4test::GyrentaSimulator::Fault;
    struct Case {
        const char* name;
        std::initializer_list<int> packets;
        QList<Fault> faults;
        QList<QByteArray> requests;
        int records;
    };
    const QByteArray stop("\x02STOP 0000DBC0");
    const QByteArray packet("\x02PACKET");
    const QByteArray resend("\x02RESEND");
    const Case cases[] = {
        { "no records", { 0 }, {}, { stop }, 0 },
        // A refused packet comes whole with the resend; the fetch goes on.
        { "resend", { 2, 3, 0 }, { Fault::NONE, Fault::REFUSE }, { stop, packet, resend, packet }, 5 },
        // Damaged three times in a row: the fetch ends with what came.
        { "packet damaged", { 2, 3, 0 },
            { Fault::NONE, Fault::CORRUPT_TAIL, Fault::CORRUPT_TAIL, Fault::CORRUPT_TAIL },
            { stop, packet, resend, resend }, 2 },
        // The damaged stop answer is not counted: three resends.
        { "stop damaged", { 2, 0 },
            { Fault::CORRUPT_TAIL, Fault::CORRUPT_TAIL, Fault::CORRUPT_TAIL, Fault::CORRUPT_TAIL },
            { stop, resend, resend, resend }, 0 },
    };
    Ready();
    int taskId = 190;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sensor.ClearRequests();
        sensor.SetSweepPackets(GyrCtlSweepPackets(c.packets));
        sensor.QueueFaults(c.faults);
        receiver.events.clear();
        const CMDTask task = GyrCtlTask(CMDTask::TASK_STOP_DATA_LOGGING, taskId++);
        ASSERT_EQ(Run(task), 0);
        EXPECT_EQ(GyrCtlBodies(sensor), c.requests);
        CMDDeviceMeasurementData* data = Data(task);
        // std::max turns any negative count into 0 for the cases without records.
        EXPECT_EQ(
            std::max(0, data->GetValueCount(JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_X, 1)), c.records);
        for (int index = 0; index < c.records; ++index)
            EXPECT_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_X, 1, index),
                GyrCtlSweepIndexValue(index));
        const QList<SensorEventReceiver::Received> events = Posted();
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].taskId, task.m_iTaskId);
        // It names what changed against the latest data: nothing without records.
        if (c.records == 0) {
            EXPECT_TRUE(events[0].values.IsClear());
        }
    }
}

// The abort raised at record 50 falls in the second packet (records 40 to 74), which is finished
// first. All 75 records stay, no third PACKET is asked for, and the task returns MDERROR_ABORT and
// posts nothing.
TEST_F(GyrentaTaskTest, AbortEndsALongFetchAtTheNextPass)
{
    Ready();
    sensor.SetSweepPackets(GyrCtlSweepPackets({ 40, 35, 30, 0 }));
    controller.abortAtSweepIndex = 50;
    const CMDTask task = GyrCtlTask(CMDTask::TASK_STOP_DATA_LOGGING, 200);
    EXPECT_EQ(Run(task), CMDCommon::MDERROR_ABORT);
    controller.abortAtSweepIndex = -1;
    controller.SetAbort(false);
    EXPECT_EQ(GyrCtlBodies(sensor), QList<QByteArray>({ "\x02STOP 0000DBC0", "\x02PACKET" }));
    // What came stays in the task's data.
    EXPECT_EQ(Data(task)->GetValueCount(JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_X, 1), 75);
    EXPECT_TRUE(Posted().isEmpty());
}

TEST_F(GyrentaTaskTest, SweepRecordsWithMissingEntriesStartFromZero)
{
    Ready();
    CMDGyrentaSweepPacketTelegram answer;
    answer.m_iRecordCount = 2;
    answer.m_X1 << 1.0;
    answer.m_X2 << 0.5;
    answer.m_InclinometerX << 0.25;
    const CMDTask task = GyrCtlTask(CMDTask::TASK_STOP_DATA_LOGGING, 210);
    CMDDeviceMeasurementData* data = Data(task);
    // SetSweepData writes from the given start index and returns the next one: 3 plus 2 records
    // gives 5. Record 3 gets the listed values, with plane 2's 0.5 read as 1.0; record 4, with no
    // entries, gets 0.0.
    EXPECT_EQ(controller.SetSweepData(answer, data, 3), 5);
    EXPECT_NEAR(GyrCtlDouble(data, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 1, 3), 1.0, 1e-9);
    EXPECT_NEAR(GyrCtlDouble(data, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 2, 3), 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_X, 1, 3), 0.25);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 1, 4), 0.0);
    EXPECT_DOUBLE_EQ(GyrCtlDouble(data, JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_X, 1, 4), 0.0);

    MessageLog log;
    // With null data it logs and returns the start index 3 unchanged.
    EXPECT_EQ(controller.SetSweepData(answer, nullptr, 3), 3);
    EXPECT_EQ(log.Count("Null pointer in Gyrenta controller SetSweepData method."), 1);
}

namespace {

// Runs the event loop until an event of the task arrived.
bool GyrCtlWaitForTask(SensorEventReceiver& receiver, int taskId)
{
    auto arrived = [&] {
        for (const SensorEventReceiver::Received& event : receiver.events) {
            if (event.taskId == taskId)
                return true;
        }
        return false;
    };
    // Waits for one more event than already held, up to 10000 each time, until one carries the
    // task id; events of other tasks, such as those with id 0, are passed over. Returns false once
    // a wait runs out.
    while (!arrived()) {
        if (!receiver.WaitForEvents(receiver.events.size() + 1, 10000))
            return false;
    }
    return true;
}

} // namespace

// Through the device manager, the take is queued and run by the device's own worker, which first
// initializes the switched-off sensor; exactly one DONE event carries the take's id, with the
// manager's device id.
TEST_F(GyrentaTaskTest, TakeQueuedThroughTheDeviceInterfaceIsAnsweredOnce)
{
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    ASSERT_NE(registry, nullptr);
    const int id = registry->AddDevice(CMDCommon::DEVICE_TYPE_GYRENTA, CJXPort::PORT_RS232_1);
    ASSERT_GE(id, 0);
    CMDDeviceController* made = registry->GetDevice(id);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(dynamic_cast<CMDGyrentaDeviceController*>(made), nullptr);
    CMDDevice* device = made->GetDevice();
    device->SetEventReceiver(&receiver);

    // TakeValue queues the take and returns its task id, expected to be positive.
    const int taskId = device->TakeValue(
        ValueSetOf({ JXCommonValues::MD_VALUE_AVERAGED_POINT_X, JXCommonValues::MD_VALUE_ANGLE }), 1);
    ASSERT_GT(taskId, 0);
    ASSERT_TRUE(GyrCtlWaitForTask(receiver, taskId));
    // The worker initialized the switched-off sensor first, then took the point.
    EXPECT_EQ(GyrCtlBodies(sensor), QList<QByteArray>({ "v", "\x02MODE -n-m0", "\x02VIEW_PARA", "c" }));
    int answers = 0;
    for (const SensorEventReceiver::Received& event : receiver.events) {
        if (event.taskId != taskId)
            continue;
        ++answers;
        EXPECT_EQ(event.deviceId, id);
        EXPECT_EQ(event.status, CJXEventSensor::TASK_STATUS_DONE);
    }
    EXPECT_EQ(answers, 1);
    double x = 0.0;
    device->Obtain();
    EXPECT_EQ(
        device->GetActualMeasurement()->GetValue(x, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 2, 0), 0);
    device->Release();
    EXPECT_DOUBLE_EQ(x, 3.0);
}

// The sensor behind the adapter box on the first radio port (rfcomm0), the
// Bluetooth tools answered by the command service.
class GyrentaRadioTest : public GyrentaControllerTest {
protected:
    // Adds the pin-file directory, the command service and the initialized hardware with its
    // Bluetooth part, plus radio waits switched off between Begin and End. It also puts the box
    // simulator in front of the sensor on the radio device and stores a Bluetooth address and a
    // name with the box prefix, without which radio initialization fails.
    void SetUp() override
    {
        GyrentaControllerTest::SetUp();
        const QString dataDir = k4test::Sysroot() + "/data";
        QDir().mkpath(dataDir);
        qputenv("DBDIR", dataDir.toLocal8Bit());
        QDir().mkpath(k4test::SysPath("/tmp"));
        QDir().mkpath(CJXBluetoothPinManager::GetDefaultPinfileDirectory());
        ASSERT_TRUE(MakeRegisterFile());
        ASSERT_TRUE(daemon.Start());
        ASSERT_TRUE(service.Start());
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
        ASSERT_NE(CJXHardware::GetHardwareBluetooth(), nullptr);
        radioWaits.Begin();
        sensor.SetInternalParametersText(GyrCtlTables());
        sensor.SetReading(GyrCtlReading());
        box.SetSensor(&sensor);
        // The box listens on the radio device in the sysroot and passes requests to the sensor
        // object set just above.
        ASSERT_TRUE(box.Start(k4test::SysPath("/dev/rfcomm0")));
        CMDDevice* device = controller.GetDevice();
        ASSERT_TRUE(device->SetCommunicationPort(CJXPort::PORT_RADIO_FIRST));
        device->StoreBluetoothAddress(0x554433221100LL);
        device->StoreBluetoothName(QString::fromLatin1(CJXBluetoothName::GetKobbelPrefixName()) + " 7");
    }
    // The radio port closes and radio waits end before the base teardown; the simulators stop
    // after it.
    void TearDown() override
    {
        radio.ClosePort();
        radioWaits.End();
        GyrentaControllerTest::TearDown();
        box.Stop();
        sensor.Stop();
        service.Stop();
        daemon.Stop();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
    }

    // As GyrentaTaskTest::Run, but on the radio connection.
    int Run(const CMDTask& task)
    {
        int result = 1;
        std::thread worker([&] { result = controller.ExecuteTask(task, radio); });
        worker.join();
        return result;
    }

    k4test::McuDaemonSimulator daemon;
    k4test::CommandServiceSimulator service;
    k4test::KobbelSimulator box;
    k4test::GyrentaSimulator sensor;
    // Built after the base's resetManager, which it takes as an argument.
    CMDActiveConnectionManager radio { CJXPort::PORT_RADIO_FIRST, resetManager };
    RadioWaitsOff radioWaits;
};

// The box is asked VERS and GYR_MOD, and then the sensor gets the same four requests as on the
// cable port, without the 3000 ms boot wait. Three events follow, the last being the take's own.
TEST_F(GyrentaRadioTest, SensorBehindTheAdapterBoxIsInitializedAndTaken)
{
    CMDTask take = GyrCtlTask(CMDTask::TASK_TAKE_VALUE, 220);
    take.m_ValueSet = ValueSetOf({ JXCommonValues::MD_VALUE_AVERAGED_POINT_X });
    ASSERT_EQ(Run(take), 0);

    // The box is put into the Gyrenta mode, then the sensor is reached
    // through it; no boot wait on a radio port.
    EXPECT_EQ(box.Bodies(), QList<QByteArray>({ "VERS", "GYR_MOD" }));
    EXPECT_EQ(GyrCtlBodies(sensor), QList<QByteArray>({ "v", "\x02MODE -n-m0", "\x02VIEW_PARA", "c" }));
    EXPECT_FALSE(recorder.Sleeps().contains(3000));
    double x = 0.0;
    CMDDevice* device = controller.GetDevice();
    device->Obtain();
    EXPECT_EQ(
        device->GetActualMeasurement()->GetValue(x, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 2, 0), 0);
    device->Release();
    EXPECT_DOUBLE_EQ(x, 3.0);

    // {initialization}, then ready with the settings, then the take.
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].taskId, 0);
    EXPECT_EQ(events[2].taskId, 220);
}
