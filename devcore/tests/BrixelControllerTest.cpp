/*
 * Tests the Brixel device controller against a simulated sensor. It drives TransmitTelegram,
 * ReadTelegram, InitializeDevice and ExecuteTask directly, and in one test it goes through the
 * device registry's worker. The fixture prepares the data directory and register file, starts an
 * MCU daemon simulator and the hardware unit, and opens the sensor simulator on the cable port's
 * device before pointing device 7 at that port. BrxCtlController wraps the real controller so that
 * each read's time-out is logged and the abort flag can be raised after a chosen number of
 * answers. Most tests set a baseline with MakeReady or Mark and then compare against expected
 * lists: the commands the sensor received, the recorded sleeps and time-outs, the stored values
 * and the posted events. BrixelRadioTest moves the same sensor behind a simulated adapter box on
 * the first radio port and runs each task on a thread of its own.
 */
#include "common/CJXBTResetManager.h"
#include "common/CJXBluetoothName.h"
#include "common/CJXBluetoothPinManager.h"
#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "common/CJXSingleton.h"
#include "common/CJXValueSet.h"
#include "devcore/families/CMDBrixelDevice.h"
#include "devcore/families/CMDBrixelDeviceController.h"
#include "devcore/families/CMDBrixelLinearization.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devproto/CMDBrixelPointTelegram.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareBluetooth.h"
#include "tests/sim/brixel/BrixelSimulator.h"
#include "tests/sim/cmdservice/CommandServiceSimulator.h"
#include "tests/sim/kobbel/KobbelSimulator.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <thread>
#include <vector>

using JXCommonValues::EMDValue;
using k4test::BrixelSimulator;
using namespace devtest;
using namespace JXCommonValues;

namespace {

// Gives the linearized x for a raw value, so expectations follow CMDBrixelLinearization rather
// than a fixed number. A fresh object is built per call, LinearizeX's return value is ignored and
// out starts at 0.0. Tests compare stored coordinates with BrxCtlLinearX(1.25), where 1.25 is the
// simulator's 1250 as TransmitTelegram reports it.
[[maybe_unused]] double BrxCtlLinearX(double raw)
{
    CMDBrixelLinearization linearization;
    double out = 0.0;
    linearization.LinearizeX(raw, out);
    return out;
}

// The y counterpart of BrxCtlLinearX. The fixture's raw -500 arrives as -0.5, and tests compare
// stored y values with BrxCtlLinearY(-0.5).
[[maybe_unused]] double BrxCtlLinearY(double raw)
{
    CMDBrixelLinearization linearization;
    double out = 0.0;
    linearization.LinearizeY(raw, out);
    return out;
}

// Under ThreadSanitizer the simulator's thread can answer later than the
// shortest first waits of the reader (60 ms), most of all early in a process.
#if defined(__SANITIZE_THREAD__)
constexpr int BRX_CTL_SHORTEST_READ_MS = 1000;
#else
// With 0, the std::max in ReadTelegram passes every time-out on unchanged. Under ThreadSanitizer a
// 95 ms read becomes 1000 ms instead. Either way the time-out recorded is the controller's own, so
// assertions on it hold in both builds.
constexpr int BRX_CTL_SHORTEST_READ_MS = 0;
#endif

// The controller with its reader's time-out argument recorded; told to, it
// raises its abort flag after a number of complete answers.
class BrxCtlController : public CMDBrixelDeviceController {
public:
    // Records the requested time-out before lengthening it, then calls the real reader. The tests'
    // time-out lists therefore show what the controller chose per step, in call order.
    int ReadTelegram(CMDTelegram& telegram, CMDActiveConnectionManager& connection, int timeout) override
    {
        timeouts << timeout;
        const int result = CMDBrixelDeviceController::ReadTelegram(
            telegram, connection, std::max(timeout, BRX_CTL_SHORTEST_READ_MS));
        // The check for a positive count runs before the decrement, so the default 0 is never
        // decremented and never aborts. With 1, the first read that returns 0 raises the abort,
        // and the task's next step sees it (AbortBetweenStepsEndsWithoutEvent).
        if (result == 0 && abortAfterAnswers > 0 && --abortAfterAnswers == 0)
            SetAbort(true);
        return result;
    }

    // Every time-out passed to ReadTelegram, in call order. Mark clears it, so a single point take
    // shows { 95 }.
    QList<int> timeouts;
    // How many complete answers remain before the abort is raised; 0 leaves the abort alone.
    int abortAfterAnswers = 0;
};

} // namespace

// A Brixel controller on the cable port with the sensor simulator on that
// port's device, the supply through the hardware unit and every wait
// recorded instead of slept.
class BrixelControllerTest : public DeviceLayerTest {
protected:
    // Prepares the environment in a fixed order: the data and tmp directories and DBDIR, then the
    // register file, the daemon and the hardware unit. The hardware unit is asserted non-null so
    // that a missing unit stops the test here rather than inside a port call.
    void SetUp() override
    {
        DeviceLayerTest::SetUp();
        const QString dataDir = k4test::Sysroot() + "/data";
        QDir().mkpath(dataDir);
        // DBDIR points at this sysroot's data directory; TearDown unsets it again.
        qputenv("DBDIR", dataDir.toLocal8Bit());
        QDir().mkpath(k4test::SysPath("/tmp"));
        ASSERT_TRUE(MakeRegisterFile());
        ASSERT_TRUE(daemon.Start());
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
        ASSERT_NE(CJXHardware::GetHardwareUnit(), nullptr);
        // The reading 1250, -500, 1234 is what the tests later see as x 1.25, y -0.5 and angle
        // 123.4 before linearization. The software type -1024 passes the type check, so MakeReady
        // reaches the ready state.
        sensor.SetGyrentaFraming(true);
        sensor.SetSoftwareType(-1024);
        sensor.SetReading({ 1250, -500, 1234, 0x0001, 0 });
        ASSERT_TRUE(sensor.Start(k4test::SysPath("/dev/JXSerialPort0")));
        // The device belongs to the controller. Id 7 matches the device id every Task carries and
        // the deviceId the events are checked against.
        device = controller.GetDevice();
        device->SetEventReceiver(&receiver);
        device->SetId(7);
        // Starts the device on the same cable port the connection manager was built for. Radio
        // tests switch only the device's port later.
        ASSERT_TRUE(device->SetCommunicationPort(CJXPort::PORT_RS232_1));
    }
    void TearDown() override
    {
        // Closes the port before the base tear-down and before the simulators stop. The
        // application profile singleton is destroyed so that the next test gets a fresh one.
        connection.ClosePort();
        DeviceLayerTest::TearDown();
        sensor.Stop();
        daemon.Stop();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
    }

    QList<SensorEventReceiver::Received> Posted()
    {
        // Delivers the events queued for the receiver so that its list is current, then returns a
        // copy of the whole list, including events from before the last Mark.
        QCoreApplication::sendPostedEvents(&receiver);
        return receiver.events;
    }

    // The commands the sensor received from the mark on.
    QList<QByteArray> Commands()
    {
        // Skips the requests before m_mark, so each test compares only what it caused itself.
        QList<QByteArray> commands;
        const QList<BrixelSimulator::Request> requests = sensor.Requests();
        for (int i = m_mark; i < requests.size(); ++i)
            commands << requests[i].command;
        return commands;
    }

    // Everything so far forgotten: requests, events, waits, time-outs.
    // Waits until the sensor took `count` requests since the mark.
    bool WaitForCommands(int count) { return sensor.WaitForRequests(m_mark + count, 5000); }

    // Posted runs before the clear so that events already queued are delivered and discarded now;
    // otherwise they would show up after the mark as if this test had caused them.
    void Mark()
    {
        m_mark = sensor.Requests().size();
        Posted();
        receiver.events.clear();
        recorder.Clear();
        controller.timeouts.clear();
    }

    // A powered, initialized sensor in the normal mode.
    bool MakeReady()
    {
        // If powering fails, the initialization and the mark are skipped. The mark afterwards
        // hides the initialization's commands, events, sleeps and time-outs.
        if (!connection.SetPortPower(true) || !controller.InitializeDevice(Task(3, 1), connection))
            return false;
        Mark();
        return true;
    }

    // Builds a task for device 7. The kinds used below are 1 to subscribe, 2 to unsubscribe, 3 to
    // take, 4 to set, 6 to start a sweep and 8 to clear the buffer, as the tests show. values
    // become the value set; the caller puts values to set into m_Parameters.
    static CMDTask Task(int kind, int taskId, std::initializer_list<EMDValue> values = {},
        CMDCommon::EMeaurementType type = CMDCommon::MEASUREMENT_TYPE_USER)
    {
        CMDTask task;
        task.m_iTaskType = kind;
        task.m_iDeviceId = 7;
        task.m_iTaskId = taskId;
        task.m_eMeasurementType = type;
        task.m_ValueSet = ValueSetOf(values);
        return task;
    }

    // Writes straight into the device's actual measurement while it is held. The int and double
    // overloads keep a literal's type, so a mode of 4 is stored as an int and an averaging of 1.56
    // as a double.
    void SetActual(EMDValue id, int value)
    {
        device->Obtain();
        device->GetActualMeasurement()->SetValue(value, id, 1, 0);
        device->Release();
    }
    void SetActual(EMDValue id, double value)
    {
        device->Obtain();
        device->GetActualMeasurement()->SetValue(value, id, 1, 0);
        device->Release();
    }
    // Replaces the device status with exactly the given bits. An empty list clears it, as
    // SoftwareTypeAndSensorIdentity does before each case.
    void SetActualStatus(std::initializer_list<unsigned int> bits)
    {
        device->Obtain();
        device->GetActualMeasurement()->SetValue(StatusOf(bits), MD_VALUE_DEVICE_STATUS, 1, 0);
        device->Release();
    }

    // Takes a snapshot of the set status bits while the device is held, so comparisons run on a
    // copy.
    std::vector<unsigned int> ActualBits()
    {
        device->Obtain();
        std::vector<unsigned int> bits = DeviceStatusBits(*device->GetActualMeasurement());
        device->Release();
        return bits;
    }

    // Returns GetValue's result, 0 when the value is present, and leaves value untouched
    // otherwise.
    template <typename T> int Actual(EMDValue id, T& value)
    {
        device->Obtain();
        const int read = device->GetActualMeasurement()->GetValue(value, id, 1, 0);
        device->Release();
        return read;
    }

    // Reads the controller's latest data without Obtain. It is used where the controller keeps
    // values apart from the device's actual measurement.
    template <typename T> int Latest(EMDValue id, T& value)
    {
        return controller.GetLatestData()->GetValue(value, id, 1, 0);
    }

    // A value of the task's measurement data.
    template <typename T> int OfTask(int taskId, EMDValue id, T& value)
    {
        device->Obtain();
        CMDDeviceMeasurementData* data = device->FindMeasurement(taskId);
        // A task without measurement data yields MDERROR_NO_MEASUREMENT, so checks against 0 fail
        // the same way as for a missing value.
        const int read = data ? data->GetValue(value, id, 1, 0) : CMDCommon::MDERROR_NO_MEASUREMENT;
        device->Release();
        return read;
    }

    // The sleep recorder. It keeps the waits as a list the tests compare, and AbortAt makes it
    // raise the controller's abort at a given pause.
    SleepRecorder recorder;
    k4test::McuDaemonSimulator daemon;
    BrixelSimulator sensor;
    SensorEventReceiver receiver;
    CJXBTResetManager resetManager;
    // Members are built in declaration order. resetManager comes before connection, which takes it
    // in its initializer; declaring it later would hand connection an unbuilt object.
    CMDActiveConnectionManager connection { CJXPort::PORT_RS232_1, resetManager };
    // The recording subclass, used for every call so that each read's time-out is logged.
    BrxCtlController controller;
    CMDDevice* device = nullptr;

private:
    // Index into the sensor's request list where Commands starts; it is 0 until the first Mark.
    int m_mark = 0;
};

// --- Reader and dispatch ------------------------------------------------------

TEST_F(BrixelControllerTest, SilentSensorCostsBothPhasesThenTimesOut)
{
    // The port is powered but not initialized. Two silent faults cover the point request and the
    // follow-up the reader sends.
    ASSERT_TRUE(connection.SetPortPower(true));
    sensor.QueueFaults({ BrixelSimulator::Fault::SILENT, BrixelSimulator::Fault::SILENT });
    CMDBrixelPointTelegram point;
    EXPECT_EQ(controller.TransmitTelegram(point, connection, CMDBrixelDevice::GetParams(), 40, true),
        CMDCommon::MDERROR_TIMEOUT);
    // The first silence leads to a second phase that sends the software-type request "command #".
    // Its silence ends the transmit with MDERROR_TIMEOUT. The 40 ms argument does not appear among
    // the pauses.
    EXPECT_EQ(Commands(), QList<QByteArray>({ "point", "command #" }));
    // Three pauses of the telegram's own time-out, three of 250 ms.
    EXPECT_EQ(recorder.Sleeps(), QList<int>({ 95, 95, 95, 250, 250, 250 }));
    // On the cable port the empty reads post no event, unlike the radio case below.
    EXPECT_TRUE(Posted().isEmpty());
}

TEST_F(BrixelControllerTest, RadioReadsReportEveryEmptyReadAsDelay)
{
    // The reader asks the device's port, so a radio device on this line
    // shows the reports without a Bluetooth link.
    ASSERT_TRUE(device->SetCommunicationPort(CJXPort::PORT_RADIO_FIRST));
    // Latest data starts out ready, with an averaging and a point x, so the test can see which of
    // them an empty radio read keeps.
    controller.GetLatestData()->SetValue(
        StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY }), MD_VALUE_DEVICE_STATUS, 1, 0);
    controller.GetLatestData()->SetValue(0.39, MD_VALUE_AVERAGING, 1, 0);
    controller.GetLatestData()->SetValue(2.5, MD_VALUE_POINT_X, 1, 0);
    // The connection stays on the cable line where the simulator listens; only the device's port
    // is radio.
    ASSERT_TRUE(connection.OpenPort(CJXPort::PORT_RS232_1, CMDBrixelDevice::GetParams(), 0, QString(), 0));
    sensor.QueueFaults({ BrixelSimulator::Fault::SILENT, BrixelSimulator::Fault::SILENT });
    CMDBrixelPointTelegram point;
    ASSERT_EQ(controller.SendTelegram(point, connection), 0);
    // A 30 ms read against two silent answers. Each empty read posts a status-only event with task
    // id 0, and six of them arrive.
    EXPECT_EQ(controller.ReadTelegram(point, connection, 30), CMDCommon::MDERROR_TIMEOUT);

    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 6);
    for (const SensorEventReceiver::Received& event : events) {
        EXPECT_EQ(event.deviceId, 7);
        EXPECT_EQ(event.taskId, 0);
        EXPECT_TRUE(SameValueSet(event.values, ValueSetOf({ MD_VALUE_DEVICE_STATUS })));
    }
    // The delay report adds COMMUNICATION_DELAY to the ready bit in both the latest data and the
    // actual measurement. The measured point x is dropped, while the averaging setting of 0.39
    // stays.
    const std::vector<unsigned int> delayed { CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY,
        CMDCommon::DEVICE_STATUS_DEVICE_READY };
    EXPECT_EQ(DeviceStatusBits(*controller.GetLatestData()), delayed);
    EXPECT_EQ(ActualBits(), delayed);
    double value = 0.0;
    EXPECT_NE(Latest(MD_VALUE_POINT_X, value), 0);
    EXPECT_EQ(Latest(MD_VALUE_AVERAGING, value), 0);
    EXPECT_DOUBLE_EQ(value, 0.39);
}

TEST_F(BrixelControllerTest, AnswersInPiecesAndLateTailsAreAccepted)
{
    ASSERT_TRUE(connection.SetPortPower(true));
    // The simulator sends each answer in pieces, with the arguments 6 and 5 passed as they stand.
    // The reader joins them within the 200 ms, and no second request goes out.
    sensor.SetPieces(6, 5);
    CMDBrixelPointTelegram point;
    EXPECT_EQ(controller.TransmitTelegram(point, connection, CMDBrixelDevice::GetParams(), 200, true), 0);
    // 1.25 is the raw 1250 unlinearized. TransmitTelegram stores the telegram's value, while takes
    // store BrxCtlLinearX of it.
    EXPECT_DOUBLE_EQ(point.m_dX, 1.25);
    EXPECT_EQ(Commands(), QList<QByteArray>({ "point" }));

    // The last bytes come only after the software-type request.
    sensor.SetPieces(0, 0);
    Mark();
    // The tail is held back until the software-type request arrives. The first phase then ends
    // without a complete answer, and the second phase's read completes the point telegram.
    sensor.HoldTailUntilSoftwareType(5);
    CMDBrixelPointTelegram late;
    EXPECT_EQ(controller.TransmitTelegram(late, connection, CMDBrixelDevice::GetParams(), 40, true), 0);
    EXPECT_DOUBLE_EQ(late.m_dY, -0.5);
    EXPECT_DOUBLE_EQ(late.m_dAngle, 123.4);
    // The held tail belongs to the point answer, so the late telegram carries y -0.5 and angle
    // 123.4, decoded from the raw -500 and 1234.
    EXPECT_EQ(Commands(), QList<QByteArray>({ "point", "command #" }));
    // The incomplete answer counted one attempt, then two empty reads.
    EXPECT_EQ(recorder.Sleeps(), QList<int>({ 95, 95, 95, 250 }));
}

TEST_F(BrixelControllerTest, DamagedAnswersAndAbortEndTheReader)
{
    ASSERT_TRUE(connection.SetPortPower(true));
    // A damaged checksum ends the transmit with MDERROR_COMMUNICATION rather than a time-out.
    sensor.QueueFaults({ BrixelSimulator::Fault::CORRUPT_CRC });
    CMDBrixelPointTelegram damaged;
    EXPECT_EQ(controller.TransmitTelegram(damaged, connection, CMDBrixelDevice::GetParams(), 40, true),
        CMDCommon::MDERROR_COMMUNICATION);

    // The abort raised in the first pause: one read, then the end.
    Mark();
    sensor.QueueFaults({ BrixelSimulator::Fault::SILENT });
    // The recorder raises the abort at its first recorded sleep. The reader checks the flag after
    // that pause and returns MDERROR_ABORT before the 250 ms phase.
    recorder.AbortAt(&controller, 1);
    CMDBrixelPointTelegram aborted;
    EXPECT_EQ(controller.TransmitTelegram(aborted, connection, CMDBrixelDevice::GetParams(), 40, true),
        CMDCommon::MDERROR_ABORT);
    EXPECT_EQ(recorder.Sleeps(), QList<int>({ 95 }));
    // The sensor's thread may take the request after the reader ended.
    EXPECT_TRUE(WaitForCommands(1));
    EXPECT_EQ(Commands(), QList<QByteArray>({ "point" }));
}

TEST_F(BrixelControllerTest, TimeoutsModeAndSmallServices)
{
    // Averaging levels 0 to 7 map to these read time-outs. Level 5 gives 2000, the time-out of an
    // averaged point at 1.56 s further down.
    const int expected[] = { 150, 220, 300, 500, 1000, 2000, 4000, 8000 };
    for (int level = 0; level < 8; ++level)
        EXPECT_EQ(controller.GetTimeout(level), expected[level]) << level;
    // Levels outside 0 to 7 give 0. GetAveragingLevel(7.0) returns such a level, since no in-range
    // level has a time-out of 0.
    EXPECT_EQ(controller.GetTimeout(8), 0);
    EXPECT_EQ(controller.GetTimeout(-1), 0);
    EXPECT_EQ(controller.GetTimeout(controller.GetAveragingLevel(7.0)), 0);
    // 1500 ms is the start-up wait that UnpoweredCablePortBootsThenEndsReady sees as its first
    // sleep.
    EXPECT_EQ(controller.GetDeviceInitTime(), 1500);

    int mode = 0;
    // With no mode stored, GetDeviceMode answers 8 and latest data holds none. After the actual
    // measurement is set to 4, GetDeviceMode returns 4 and latest data holds 4 as well.
    EXPECT_EQ(controller.GetDeviceMode(), 8);
    EXPECT_NE(Latest(MD_VALUE_DEVICE_MODE, mode), 0);
    SetActual(MD_VALUE_DEVICE_MODE, 4);
    EXPECT_EQ(controller.GetDeviceMode(), 4);
    EXPECT_EQ(Latest(MD_VALUE_DEVICE_MODE, mode), 0);
    EXPECT_EQ(mode, 4);

    // SetPowerOff leaves DEVICE_OFF as the only status bit in both the actual measurement and the
    // latest data.
    controller.SetPowerOff();
    const std::vector<unsigned int> off { CMDCommon::DEVICE_STATUS_DEVICE_OFF };
    EXPECT_EQ(ActualBits(), off);
    EXPECT_EQ(DeviceStatusBits(*controller.GetLatestData()), off);

    MessageLog log;
    // Three refusals follow: a null event is refused and logged, an event sent while the abort is
    // raised is refused, and an event sent with no receiver is refused and logged. The abort is
    // lowered and the receiver restored between steps.
    EXPECT_FALSE(controller.PostEventSensor(nullptr));
    EXPECT_EQ(log.Count("BRIXEL CONTROLLER: null sensor event!"), 1);
    controller.SetAbort(true);
    EXPECT_FALSE(controller.PostEventSensor(
        new CJXEventSensor(7, 1, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE)));
    controller.SetAbort(false);
    device->SetEventReceiver(nullptr);
    EXPECT_FALSE(controller.PostEventSensor(
        new CJXEventSensor(7, 2, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE)));
    EXPECT_EQ(log.Count("BRIXEL CONTROLLER: null event receiver list!"), 1);
    device->SetEventReceiver(&receiver);
    // None of the three refused events reached the receiver.
    EXPECT_TRUE(Posted().isEmpty());
}

TEST_F(BrixelControllerTest, DispatchByKindAndDeviceMode)
{
    ASSERT_TRUE(MakeReady());
    struct Case {
        int mode;
        int kind;
        int result;
    };
    // Nothing here talks to the sensor.
    const Case cases[] = { { 8, 0, 0 }, { 8, 5, -2 }, { 8, 7, 0 }, { 8, 9, -2 }, { 8, 42, -2 }, { 4, 5, -2 },
        { 4, 6, -2 }, { 4, 7, -2 }, { 4, 8, -2 } };
    int taskId = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("mode %1 kind %2").arg(c.mode).arg(c.kind).toStdString());
        SetActual(MD_VALUE_DEVICE_MODE, c.mode);
        EXPECT_EQ(controller.ExecuteTask(Task(c.kind, taskId++), connection), c.result);
    }
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_TRUE(Posted().isEmpty());

    // Start events subscribe and report with an empty set; stop unsubscribes.
    const CMDTask start = Task(1, 30, { MD_VALUE_POINT_X, MD_VALUE_ANGLE });
    EXPECT_EQ(controller.ExecuteTask(start, connection), 0);
    EXPECT_TRUE(SameValueSet(controller.GetAutoMeasureMask(), start.m_ValueSet));
    EXPECT_EQ(controller.ExecuteTask(Task(2, 31), connection), 0);
    EXPECT_TRUE(controller.GetAutoMeasureMask().IsClear());
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].taskId, 30);
    EXPECT_TRUE(events[0].values.IsClear());
    EXPECT_EQ(events[1].taskId, 31);
}

TEST_F(BrixelControllerTest, FailedTaskKeepsOnlySettingsAndReportsNoCommunication)
{
    ASSERT_TRUE(MakeReady());
    // Before the failing take, latest data holds ready, unknown sensor and battery low, plus an
    // address of 3 and an angle of 1.23.
    controller.GetLatestData()->SetValue(
        StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY, CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR,
            CMDCommon::DEVICE_STATUS_BATTERY_LOW }),
        MD_VALUE_DEVICE_STATUS, 1, 0);
    controller.GetLatestData()->SetValue(3, MD_VALUE_ADDRESS, 1, 0);
    controller.GetLatestData()->SetValue(1.23, MD_VALUE_ANGLE, 1, 0);
    sensor.QueueFaults({ BrixelSimulator::Fault::CORRUPT_CRC });
    EXPECT_EQ(controller.ExecuteTask(Task(3, 40, { MD_VALUE_POINT_X }), connection),
        CMDCommon::MDERROR_COMMUNICATION);

    // After the failure, only COMMUNICATION_ERROR and UNKNOWN_SENSOR remain in both stores; ready
    // and battery low are dropped.
    const std::vector<unsigned int> failed { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR,
        CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR };
    EXPECT_EQ(DeviceStatusBits(*controller.GetLatestData()), failed);
    EXPECT_EQ(ActualBits(), failed);
    int address = 0;
    int mode = 0;
    double averaging = 0.0;
    double angle = 0.0;
    QString serial;
    // Settings survive: address 3, mode 8 and the averaging. Measured values such as the angle and
    // the serial number are gone.
    EXPECT_EQ(Latest(MD_VALUE_ADDRESS, address), 0);
    EXPECT_EQ(address, 3);
    EXPECT_EQ(Latest(MD_VALUE_DEVICE_MODE, mode), 0);
    EXPECT_EQ(mode, 8);
    EXPECT_EQ(Latest(MD_VALUE_AVERAGING, averaging), 0);
    EXPECT_NE(Latest(MD_VALUE_ANGLE, angle), 0);
    EXPECT_NE(Latest(MD_VALUE_SERIAL_NUMBER, serial), 0);
    // The task's own measurement also carries COMMUNICATION_ERROR. The single event of task 40 is
    // marked done and names only the device status.
    CMDStatusSet taskStatus(44);
    EXPECT_EQ(OfTask(40, MD_VALUE_DEVICE_STATUS, taskStatus), 0);
    EXPECT_TRUE(taskStatus.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR));

    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].taskId, 40);
    EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ MD_VALUE_DEVICE_STATUS })));
    EXPECT_EQ(events[0].status, CJXEventSensor::TASK_STATUS_DONE);

    // The communication error makes the next take initialize first.
    Mark();
    // Because of the communication error, the next take starts with the initialization's "command
    // #" and ends with its point request.
    EXPECT_EQ(controller.ExecuteTask(Task(3, 41, { MD_VALUE_POINT_X }), connection), 0);
    const QList<QByteArray> commands = Commands();
    ASSERT_FALSE(commands.isEmpty());
    EXPECT_EQ(commands.first(), QByteArray("command #"));
    EXPECT_EQ(commands.last(), QByteArray("point"));
}

// --- Initialization -------------------------------------------------------------

TEST_F(BrixelControllerTest, UnpoweredCablePortBootsThenEndsReady)
{
    // With the device off and the port unpowered, InitializeDevice powers the port itself. The
    // first recorded sleep is the 1500 ms of GetDeviceInitTime.
    controller.SetPowerOff();
    ASSERT_TRUE(connection.SetPortPower(false));
    EXPECT_TRUE(controller.InitializeDevice(Task(3, 1), connection));
    EXPECT_TRUE(connection.IsPortPowered());
    ASSERT_FALSE(recorder.Sleeps().isEmpty());
    EXPECT_EQ(recorder.Sleeps().first(), 1500);

    const QList<QByteArray> commands = Commands();
    // The five commands are software type, "v", version, then the averaging write and its
    // read-back.
    ASSERT_EQ(commands.size(), 5);
    EXPECT_EQ(commands[0], QByteArray("command #"));
    EXPECT_EQ(commands[1], QByteArray("v"));
    EXPECT_EQ(commands[2], QByteArray("ver"));
    // No averaging stored: the shortest level is sent, then read back.
    EXPECT_TRUE(commands[3].startsWith("mean 0"));
    EXPECT_EQ(commands[4], QByteArray("mean"));
    // mid(3) skips the reads of the first three commands. Both averaging reads use 150 ms, which
    // is GetTimeout(0).
    EXPECT_EQ(controller.timeouts.mid(3), QList<int>({ 150, 150 }));

    EXPECT_EQ(ActualBits(), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_DEVICE_READY });
    QString version;
    QString serial;
    int address = -1;
    int mode = 0;
    double averaging = 0.0;
    EXPECT_EQ(Actual(MD_VALUE_VERSION, version), 0);
    EXPECT_EQ(version, "2.17");
    EXPECT_EQ(Actual(MD_VALUE_SERIAL_NUMBER, serial), 0);
    EXPECT_EQ(serial, "00012345");
    EXPECT_EQ(Actual(MD_VALUE_ADDRESS, address), 0);
    EXPECT_EQ(address, 0);
    EXPECT_EQ(Actual(MD_VALUE_DEVICE_MODE, mode), 0);
    EXPECT_EQ(mode, 8);
    EXPECT_EQ(Actual(MD_VALUE_AVERAGING, averaging), 0);
    // The stored averaging is the time of level 0, the level that was sent.
    EXPECT_DOUBLE_EQ(averaging, controller.GetAveragingTime(0));

    // Booting, initializing, then one event with everything that changed.
    const QList<SensorEventReceiver::Received> events = Posted();
    // Three events for task 0: booting, initializing, and a last one naming every value that
    // changed.
    ASSERT_EQ(events.size(), 3);
    for (const SensorEventReceiver::Received& event : events) {
        EXPECT_EQ(event.deviceId, 7);
        EXPECT_EQ(event.taskId, 0);
    }
    EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ MD_VALUE_DEVICE_STATUS })));
    // The point mode counts too: a fresh device holds mode 0.
    EXPECT_TRUE(SameValueSet(events[2].values,
        ValueSetOf({ MD_VALUE_DEVICE_STATUS, MD_VALUE_SERIAL_NUMBER, MD_VALUE_VERSION,
            MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_AVERAGING, MD_VALUE_MODE, MD_VALUE_DEVICE_MODE })))
        << events[2].values.DebugGetNames().toStdString();

    // Powered now: no booting status and no start-up wait.
    Mark();
    // With 1.56 stored and the simulator at level 5, the second initialization sends "mean 5 " and
    // reads back with 2000 ms, GetTimeout(5), while the calc request waits 70 ms. Two events
    // arrive, since there is no booting step this time.
    SetActual(MD_VALUE_AVERAGING, 1.56);
    sensor.SetAverageLevel(5);
    EXPECT_TRUE(controller.InitializeDevice(Task(3, 2), connection));
    EXPECT_FALSE(recorder.Sleeps().contains(1500));
    const QList<SensorEventReceiver::Received> again = Posted();
    ASSERT_EQ(again.size(), 2);
    // The distances stored as 0.0 the first time now go out.
    EXPECT_EQ(Commands().mid(3), QList<QByteArray>({ "calc 0 0 0 ", "mean 5 ", "mean" }));
    EXPECT_EQ(controller.timeouts.mid(3), QList<int>({ 70, 2000, 2000 }));
}

TEST_F(BrixelControllerTest, RadioPortIsPoweredWithTheBluetoothModule)
{
    // The hardware unit reports radio ports as always powered: no booting
    // status and no start-up wait.
    ASSERT_TRUE(device->SetCommunicationPort(CJXPort::PORT_RADIO_FIRST));
    // The hardware unit treats the radio port as powered, so InitializeDevicePower neither waits
    // nor changes the DEVICE_OFF status, and it posts nothing.
    CMDActiveConnectionManager radio { CJXPort::PORT_RADIO_FIRST, resetManager };
    EXPECT_TRUE(controller.InitializeDevicePower(Task(3, 1), radio));
    EXPECT_TRUE(recorder.Sleeps().isEmpty());
    EXPECT_EQ(ActualBits(), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_DEVICE_OFF });
    EXPECT_TRUE(Posted().isEmpty());
}

TEST_F(BrixelControllerTest, SoftwareTypeAndSensorIdentity)
{
    using Fault = BrixelSimulator::Fault;
    struct Case {
        const char* name;
        int softwareType;
        bool silent; // silent to the Brixel text protocol
        QByteArray sensorName;
        bool ready;
        std::vector<unsigned int> status;
        int events;
    };
    // Cases: an accepted type ends ready. A rejected type (17) and a sensor silent to the text
    // protocol both end in a software type error during initialization. A silent sensor named
    // GYRE_4 counts as unknown. A boot loader name counts as a bad application.
    const Case cases[] = {
        { "accepted type", -9136, false, "Tolvak", true, { CMDCommon::DEVICE_STATUS_DEVICE_READY }, 2 },
        { "rejected type", 17, false, "Tolvak", false,
            { CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR, CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION },
            1 },
        { "silent Brixel", -1024, true, "Tolvak", false,
            { CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR, CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION },
            1 },
        { "silent stranger", -1024, true, "GYRE_4", false,
            { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR, CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR }, 1 },
        { "boot loader", -1024, false, "Tolvak_BOOT", false,
            { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR, CMDCommon::DEVICE_STATUS_BAD_APPLICATION }, 2 },
    };
    ASSERT_TRUE(connection.SetPortPower(true));
    int taskId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mark();
        SetActualStatus({});
        sensor.SetSoftwareType(c.softwareType);
        // The boot loader case reports the version "2.17/0.9"; every other case reports
        // "2.17/1.4".
        sensor.SetSensorType(c.sensorName, c.sensorName == "Tolvak_BOOT" ? "2.17/0.9" : "2.17/1.4");
        // Each software-type request costs two: its own and the reader's.
        if (c.silent)
            sensor.QueueFaults({ Fault::SILENT, Fault::SILENT, Fault::SILENT, Fault::SILENT });
        // Every case starts with "command #". "v" follows unless the type 17 was rejected, and
        // "ver" is sent only when the initialization ends ready.
        EXPECT_EQ(controller.InitializeDevice(Task(3, taskId++), connection), c.ready);
        EXPECT_EQ(ActualBits(), c.status);
        EXPECT_EQ(Posted().size(), c.events);
        const QList<QByteArray> commands = Commands();
        ASSERT_FALSE(commands.isEmpty());
        EXPECT_EQ(commands.first(), QByteArray("command #"));
        EXPECT_EQ(commands.contains("v"), c.softwareType != 17);
        EXPECT_EQ(commands.contains("ver"), c.ready);
    }
}

TEST_F(BrixelControllerTest, StoredParametersAreSentOnInitialization)
{
    ASSERT_TRUE(connection.SetPortPower(true));
    // Nothing stored: no extend and no calc request, the distances become 0.
    ASSERT_TRUE(controller.InitializeDevice(Task(3, 1), connection));
    for (const QByteArray& command : Commands()) {
        EXPECT_FALSE(command.startsWith("extend"));
        EXPECT_FALSE(command.startsWith("calc"));
    }
    for (EMDValue id :
        { MD_VALUE_LASER_PRISM_DISTANCE, MD_VALUE_COUPLING_PRISM_DISTANCE, MD_VALUE_COUPLING_DIAMETER }) {
        double distance = -1.0;
        EXPECT_EQ(Actual(id, distance), 0);
        EXPECT_EQ(distance, 0.0);
    }

    // One extend component: the other is stored as 0.0 and both are sent
    // unlinearized in thousandths. One distance: the calc request goes out.
    Mark();
    // Only the x extend, the laser-to-prism distance and point mode 2 are stored. The calc results
    // 100, -200, 300, -400 come back in thousandths.
    SetActual(MD_VALUE_VECTOR_EXTEND_X, 1.5);
    SetActual(MD_VALUE_LASER_PRISM_DISTANCE, 205.0);
    SetActual(MD_VALUE_MODE, 2);
    sensor.SetCalcResults(100, -200, 300, -400);
    ASSERT_TRUE(controller.InitializeDevice(Task(3, 2), connection));
    const QList<QByteArray> commands = Commands();
    CMDBrixelLinearization linearization;
    double ux = 0.0;
    linearization.UnlinearizeX(1.5, ux);
    // The extend goes out unlinearized in whole thousandths, truncated by the int conversion, with
    // 0 for the y component that was not stored. 205.0 becomes "calc 205000 0 0 ".
    EXPECT_TRUE(commands.contains("extend " + QByteArray::number(int(ux * 1000.0)) + " 0 "));
    EXPECT_TRUE(commands.contains("calc 205000 0 0 "));
    double y = -1.0;
    EXPECT_EQ(Actual(MD_VALUE_VECTOR_EXTEND_Y, y), 0);
    EXPECT_EQ(y, 0.0);
    const double results[] = { 0.1, -0.2, 0.3, -0.4 };
    const EMDValue ids[] = { MD_VALUE_GAP_VERTICAL, MD_VALUE_OFFSET_VERTICAL, MD_VALUE_GAP_HORIZONTAL,
        MD_VALUE_OFFSET_HORIZONTAL };
    for (int i = 0; i < 4; ++i) {
        double value = 0.0;
        EXPECT_EQ(Actual(ids[i], value), 0);
        EXPECT_DOUBLE_EQ(value, results[i]) << i;
    }
    // The last event names the extend pair, the distance, the calc results, the point mode and the
    // device mode.
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_FALSE(events.isEmpty());
    const CJXValueSet& last = events.last().values;
    for (EMDValue id : { MD_VALUE_VECTOR_EXTEND_X, MD_VALUE_VECTOR_EXTEND_Y, MD_VALUE_LASER_PRISM_DISTANCE,
             MD_VALUE_GAP_VERTICAL, MD_VALUE_MODE, MD_VALUE_DEVICE_MODE })
        EXPECT_TRUE(last.IsSet(id)) << id;
}

TEST_F(BrixelControllerTest, FlatnessModeIsSentInsteadOfTheAveraging)
{
    ASSERT_TRUE(connection.SetPortPower(true));
    // Device mode 4 makes the initialization send the mode in Gyrenta framing instead of any
    // "mean" request. The sensor ends in measurement mode 4, and the event names the device mode
    // but not the averaging.
    SetActual(MD_VALUE_DEVICE_MODE, 4);
    ASSERT_TRUE(controller.InitializeDevice(Task(3, 1), connection));
    EXPECT_EQ(sensor.MeasurementMode(), 4);
    const QList<BrixelSimulator::Request> requests = sensor.Requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(requests.last().gyrentaFramed);
    for (const QByteArray& command : Commands())
        EXPECT_FALSE(command.startsWith("mean"));
    EXPECT_EQ(ActualBits(), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_DEVICE_READY });
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_TRUE(events.last().values.IsSet(MD_VALUE_DEVICE_MODE));
    EXPECT_FALSE(events.last().values.IsSet(MD_VALUE_AVERAGING));
}

// --- Taking points ------------------------------------------------------------

TEST_F(BrixelControllerTest, PointTakeStoresLinearizedValuesAndStatuses)
{
    ASSERT_TRUE(MakeReady());
    const CMDTask task = Task(3, 50,
        { MD_VALUE_POINT_X, MD_VALUE_POINT_Y, MD_VALUE_LASER_POSITION_STATUS, MD_VALUE_LASER_STATUS,
            MD_VALUE_DEVICE_STATUS, MD_VALUE_ANGLE });
    // A plain point take sends a single "point" and reads with 95 ms.
    EXPECT_EQ(controller.ExecuteTask(task, connection), 0);
    EXPECT_EQ(Commands(), QList<QByteArray>({ "point" }));
    EXPECT_EQ(controller.timeouts, QList<int>({ 95 }));

    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
    int position = 0;
    CMDStatusSet laser(16);
    CMDStatusSet status(44);
    ASSERT_EQ(OfTask(50, MD_VALUE_POINT_X, x), 0);
    ASSERT_EQ(OfTask(50, MD_VALUE_POINT_Y, y), 0);
    ASSERT_EQ(OfTask(50, MD_VALUE_ANGLE, angle), 0);
    ASSERT_EQ(OfTask(50, MD_VALUE_LASER_POSITION_STATUS, position), 0);
    ASSERT_EQ(OfTask(50, MD_VALUE_LASER_STATUS, laser), 0);
    ASSERT_EQ(OfTask(50, MD_VALUE_DEVICE_STATUS, status), 0);
    // Stored coordinates are linearized, so x differs from the raw 1.25. The angle 123.4 is stored
    // as decoded.
    EXPECT_DOUBLE_EQ(x, BrxCtlLinearX(1.25));
    EXPECT_DOUBLE_EQ(y, BrxCtlLinearY(-0.5));
    EXPECT_NE(x, 1.25);
    EXPECT_DOUBLE_EQ(angle, 123.4);
    EXPECT_NE(position, int(CMDCommon::LASER_POSITION_OFF));
    EXPECT_TRUE(status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY));
    // After the take, the measurement status is ready and no longer running.
    CMDStatusSet measurement(8);
    ASSERT_EQ(OfTask(50, MD_VALUE_MEASUREMENT_STATUS, measurement), 0);
    EXPECT_TRUE(measurement.IsSet(CMDCommon::MEASUREMENT_STATUS_READY));
    EXPECT_FALSE(measurement.IsSet(CMDCommon::MEASUREMENT_STATUS_RUNNING));
    // Published: the screens read the actual measurement.
    double published = 0.0;
    EXPECT_EQ(Actual(MD_VALUE_POINT_X, published), 0);
    EXPECT_DOUBLE_EQ(published, x);

    // A user take reports once, also when nothing of the subscription changed.
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].taskId, 50);
    EXPECT_TRUE(events[0].values.IsClear());
    EXPECT_EQ(events[0].status, CJXEventSensor::TASK_STATUS_DONE);

    // The laser off: both coordinates undefined, the rest as decoded.
    sensor.SetReading({ 1250, -500, 900, 0x0001, 0x0010 });
    EXPECT_EQ(controller.ExecuteTask(Task(3, 51, { MD_VALUE_POINT_X, MD_VALUE_ANGLE }), connection), 0);
    ASSERT_EQ(OfTask(51, MD_VALUE_POINT_X, x), 0);
    ASSERT_EQ(OfTask(51, MD_VALUE_POINT_Y, y), 0);
    ASSERT_EQ(OfTask(51, MD_VALUE_ANGLE, angle), 0);
    ASSERT_EQ(OfTask(51, MD_VALUE_LASER_POSITION_STATUS, position), 0);
    EXPECT_EQ(x, -999.666);
    EXPECT_EQ(y, -999.666);
    EXPECT_DOUBLE_EQ(angle, 90.0);
    EXPECT_EQ(position, int(CMDCommon::LASER_POSITION_OFF));
}

TEST_F(BrixelControllerTest, AveragedPointRequestsFollowTheAveragingAndPointMode)
{
    ASSERT_TRUE(MakeReady());
    struct Case {
        const char* name;
        int pointMode;
        bool averagingStored;
        double averaging;
        bool angleGiven;
        const char* command;
        int timeout;
    };
    // Point mode 2 asks at the task's angle, 0 degrees without one.
    const Case cases[] = {
        { "averaged, 1.56 s", 0, true, 1.56, false, "apoint 5 ", 2000 },
        { "averaged, none stored", 0, false, 0.0, false, "apoint 0 ", 150 },
        { "static, 1.56 s", 2, true, 1.56, true, "spoint 0455 ", 3000 },
        { "static, none stored", 2, false, 0.0, false, "spoint 0000 ", 1150 },
        { "multipoint, 1.56 s", 1, true, 1.56, false, "mpoint", 3000 },
    };
    int taskId = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A kind 4 set of the point mode sends nothing to the sensor
        // (SweepStartClearsAndResetsThePointMode). It is done before the mark, so only the take's
        // request is compared.
        CMDTask set = Task(4, taskId++, { MD_VALUE_MODE });
        set.m_Parameters.SetInt(MD_VALUE_MODE, c.pointMode);
        ASSERT_EQ(controller.ExecuteTask(set, connection), 0);
        // Averaging is reset in both the latest data and the actual measurement, so the cases
        // without a stored averaging truly have none left over from the previous case.
        controller.GetLatestData()->Reset(MD_VALUE_AVERAGING, 1);
        device->Obtain();
        device->GetActualMeasurement()->Reset(MD_VALUE_AVERAGING, 1);
        device->Release();
        if (c.averagingStored) {
            SetActual(MD_VALUE_AVERAGING, c.averaging);
            controller.GetLatestData()->SetValue(c.averaging, MD_VALUE_AVERAGING, 1, 0);
        }
        Mark();
        CMDTask take = Task(3, taskId++, { MD_VALUE_AVERAGED_POINT_X });
        if (c.angleGiven)
            take.m_Parameters.SetDouble(MD_VALUE_ANGLE, 45.5);
        EXPECT_EQ(controller.ExecuteTask(take, connection), 0);
        EXPECT_EQ(Commands(), QList<QByteArray>({ c.command }));
        EXPECT_EQ(controller.timeouts, QList<int>({ c.timeout }));
    }
}

TEST_F(BrixelControllerTest, PointAndAveragedPointTakeBothInOrder)
{
    ASSERT_TRUE(MakeReady());
    // Asking for an averaged y and a point x in one take sends "point" first and the averaged
    // request second.
    EXPECT_EQ(
        controller.ExecuteTask(
            Task(3, 70, { MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_POINT_X, MD_VALUE_DEVICE_STATUS }), connection),
        0);
    const QList<QByteArray> commands = Commands();
    ASSERT_EQ(commands.size(), 2);
    EXPECT_EQ(commands[0], QByteArray("point"));
    EXPECT_TRUE(commands[1].startsWith("apoint"));
    // The averaged x is stored although only the averaged y was asked for; the averaged answer
    // fills both.
    double x = 0.0;
    EXPECT_EQ(OfTask(70, MD_VALUE_AVERAGED_POINT_X, x), 0);
    EXPECT_DOUBLE_EQ(x, BrxCtlLinearX(1.25));

    // The address alone: no request delivers it.
    Mark();
    // A value no request delivers ends the take with MDERROR_NOT_SUPPORTED, before anything is
    // sent or posted.
    EXPECT_EQ(controller.ExecuteTask(Task(3, 71, { MD_VALUE_ADDRESS }), connection),
        CMDCommon::MDERROR_NOT_SUPPORTED);
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_TRUE(Posted().isEmpty());
}

TEST_F(BrixelControllerTest, SystemTakesReportWhatTheSubscriptionSees)
{
    ASSERT_TRUE(MakeReady());
    // Task 80 subscribes to point x and angle, so the system takes below report against that set.
    ASSERT_EQ(controller.ExecuteTask(Task(1, 80, { MD_VALUE_POINT_X, MD_VALUE_ANGLE }), connection), 0);
    Mark();
    const CMDCommon::EMeaurementType system = CMDCommon::MEASUREMENT_TYPE_SYSTEM;
    // The first system take after the start reports the whole subscription.
    EXPECT_EQ(controller.ExecuteTask(Task(3, 81, {}, system), connection), 0);
    QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ MD_VALUE_POINT_X, MD_VALUE_ANGLE })));
    EXPECT_EQ(Commands(), QList<QByteArray>({ "point" }));

    // Nothing changed: nothing to report.
    EXPECT_EQ(controller.ExecuteTask(Task(3, 82, {}, system), connection), 0);
    EXPECT_EQ(Posted().size(), 1);

    // Only the angle changed.
    sensor.SetReading({ 1250, -500, 1500, 0x0001, 0 });
    EXPECT_EQ(controller.ExecuteTask(Task(3, 83, {}, system), connection), 0);
    events = Posted();
    ASSERT_EQ(events.size(), 2);
    EXPECT_TRUE(SameValueSet(events[1].values, ValueSetOf({ MD_VALUE_ANGLE })));
}

TEST_F(BrixelControllerTest, PowerErrorMakesTheTakeInitializeFirst)
{
    ASSERT_TRUE(MakeReady());
    // A power error in the status makes a normal take initialize first. The commands start with
    // "command #" and end with "point".
    SetActualStatus({ CMDCommon::DEVICE_STATUS_POWER_ERROR });
    EXPECT_EQ(controller.ExecuteTask(Task(3, 90, { MD_VALUE_POINT_X }), connection), 0);
    const QList<QByteArray> commands = Commands();
    ASSERT_GE(commands.size(), 2);
    EXPECT_EQ(commands.first(), QByteArray("command #"));
    EXPECT_EQ(commands.last(), QByteArray("point"));
}

TEST_F(BrixelControllerTest, AnotherSensorAnsweringEndsTheTake)
{
    ASSERT_TRUE(MakeReady());
    // This first take lets the controller remember the answering sensor's address.
    ASSERT_EQ(controller.ExecuteTask(Task(3, 100, { MD_VALUE_POINT_X }), connection), 0);

    struct Case {
        const char* name;
        int softwareType; // of the re-initialization
        int result;
    };
    // An answer from another address ends the take. If the re-initialization succeeds, the result
    // is MDERROR_SERIAL_NUMBER_CHANGED; if its type check fails (17), the result is
    // MDERROR_COMMUNICATION.
    const Case cases[] = { { "re-initialized", -1024, CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED },
        { "re-initialization fails", 17, CMDCommon::MDERROR_COMMUNICATION } };
    int taskId = 101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mark();
        sensor.SetSoftwareType(c.softwareType);
        sensor.QueueFaults({ BrixelSimulator::Fault::OTHER_ADDRESS });
        const int id = taskId++;
        EXPECT_EQ(controller.ExecuteTask(Task(3, id, { MD_VALUE_POINT_X, MD_VALUE_VERSION }), connection),
            c.result);
        const QList<QByteArray> commands = Commands();
        ASSERT_GE(commands.size(), 2);
        EXPECT_EQ(commands[0], QByteArray("point"));
        // No version step: the loop ended; the re-initialization followed.
        EXPECT_EQ(commands[1], QByteArray("command #"));
        // The foreign answer stores no point x, yet the measurement ends ready. The task's event
        // names the address and the serial number.
        double x = 0.0;
        EXPECT_NE(OfTask(id, MD_VALUE_POINT_X, x), 0);
        CMDStatusSet measurement(8);
        ASSERT_EQ(OfTask(id, MD_VALUE_MEASUREMENT_STATUS, measurement), 0);
        EXPECT_TRUE(measurement.IsSet(CMDCommon::MEASUREMENT_STATUS_READY));
        const QList<SensorEventReceiver::Received> events = Posted();
        ASSERT_FALSE(events.isEmpty());
        EXPECT_EQ(events[0].taskId, id);
        EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ MD_VALUE_ADDRESS, MD_VALUE_SERIAL_NUMBER })));
        sensor.SetSoftwareType(-1024);
        // The accepted type and the ready status are restored so that the closing take succeeds
        // and the next case starts clean.
        SetActualStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
        // The next answer's address is the one remembered.
        ASSERT_EQ(controller.ExecuteTask(Task(3, taskId++, { MD_VALUE_POINT_X }), connection), 0);
    }
}

TEST_F(BrixelControllerTest, AbortBetweenStepsEndsWithoutEvent)
{
    ASSERT_TRUE(MakeReady());
    // The first complete answer raises the abort, so the take stops after "point", before the
    // version step.
    controller.abortAfterAnswers = 1;
    EXPECT_EQ(controller.ExecuteTask(Task(3, 110, { MD_VALUE_POINT_X, MD_VALUE_VERSION }), connection),
        CMDCommon::MDERROR_ABORT);
    controller.SetAbort(false);
    EXPECT_EQ(Commands(), QList<QByteArray>({ "point" }));
    EXPECT_TRUE(Posted().isEmpty());
    CMDStatusSet measurement(8);
    ASSERT_EQ(OfTask(110, MD_VALUE_MEASUREMENT_STATUS, measurement), 0);
    // Without a finishing step the measurement stays running and no event is posted, yet the point
    // x stored before the abort remains.
    EXPECT_TRUE(measurement.IsSet(CMDCommon::MEASUREMENT_STATUS_RUNNING));
    // What was stored before the abort stays.
    double x = 0.0;
    EXPECT_EQ(OfTask(110, MD_VALUE_POINT_X, x), 0);
}

// --- Value take steps -------------------------------------------------------------

TEST_F(BrixelControllerTest, ValueStepsStoreWhatTheAnswersCarry)
{
    ASSERT_TRUE(MakeReady());
    sensor.SetAverageLevel(3);
    sensor.SetExtend(1500, -250);
    sensor.SetVersion("00054321", "BRIXEL-K4", '2', "05", "2020-01-02", "01:02:03");
    sensor.SetMeasuredDegrees({ 0, 90, 359 });
    sensor.SetSoftwareType(-9216);
    sensor.SetCalcResults(100, -200, 300, -400);
    sensor.SetLinearizationDate("24.12.2019");
    // One take asks for seven values, and each needs its own request. The commands come in the
    // controller's step order rather than the order of the value set.
    const CMDTask task = Task(3, 120,
        { MD_VALUE_AVERAGING, MD_VALUE_GAP_VERTICAL, MD_VALUE_VECTOR_EXTEND_Y, MD_VALUE_ANGLE_DISTRIBUTION,
            MD_VALUE_VERSION, MD_VALUE_SOFTWARE_TYPE, MD_VALUE_LINEARIZATION_DATE });
    EXPECT_EQ(controller.ExecuteTask(task, connection), 0);
    EXPECT_EQ(Commands(),
        QList<QByteArray>(
            { "mean", "calc 205000 50000 110000 ", "extend", "angs", "ver", "command #", "\x02VIEW_PARA" }));
    // Each step waits its telegram's own time; the linearization date 2100 ms.
    EXPECT_EQ(controller.timeouts, QList<int>({ 55, 70, 55, 100, 65, 60, 2100 }));

    double averaging = 0.0;
    ASSERT_EQ(OfTask(120, MD_VALUE_AVERAGING, averaging), 0);
    // Level 3 from "mean" is stored as its averaging time, not as the level number.
    EXPECT_DOUBLE_EQ(averaging, controller.GetAveragingTime(3));
    EXPECT_NE(averaging, 3.0);
    const struct {
        EMDValue id;
        double value;
    } doubles[] = { { MD_VALUE_GAP_VERTICAL, 0.1 }, { MD_VALUE_OFFSET_VERTICAL, -0.2 },
        { MD_VALUE_GAP_HORIZONTAL, 0.3 }, { MD_VALUE_OFFSET_HORIZONTAL, -0.4 },
        { MD_VALUE_VECTOR_EXTEND_X, BrxCtlLinearX(1.5) },
        { MD_VALUE_VECTOR_EXTEND_Y, BrxCtlLinearY(-0.25) } };
    for (const auto& expected : doubles) {
        double value = 0.0;
        EXPECT_EQ(OfTask(120, expected.id, value), 0) << expected.id;
        EXPECT_DOUBLE_EQ(value, expected.value) << expected.id;
    }
    QString text;
    EXPECT_EQ(OfTask(120, MD_VALUE_VERSION, text), 0);
    EXPECT_EQ(text, "2.05");
    EXPECT_EQ(OfTask(120, MD_VALUE_SERIAL_NUMBER, text), 0);
    EXPECT_EQ(text, "00054321");
    EXPECT_EQ(OfTask(120, MD_VALUE_LINEARIZATION_DATE, text), 0);
    EXPECT_EQ(text, "24.12.2019");
    int softwareType = 0;
    EXPECT_EQ(OfTask(120, MD_VALUE_SOFTWARE_TYPE, softwareType), 0);
    EXPECT_EQ(softwareType, -9216);
    device->Obtain();
    CMDDeviceMeasurementData* data = device->FindMeasurement(120);
    ASSERT_NE(data, nullptr);
    // The angle distribution is stored as three values, and the third, at index 2, is 359.
    EXPECT_EQ(data->GetValueCount(MD_VALUE_ANGLE_DISTRIBUTION, 1), 3);
    double degree = 0.0;
    EXPECT_EQ(data->GetValue(degree, MD_VALUE_ANGLE_DISTRIBUTION, 1, 2), 0);
    device->Release();
    EXPECT_EQ(degree, 359.0);
}

TEST_F(BrixelControllerTest, EllipseAnswersStoreAllValuesOrNone)
{
    ASSERT_TRUE(MakeReady());
    const std::initializer_list<EMDValue> ellipseIds = { MD_VALUE_ELLIPSE_A_RE, MD_VALUE_ELLIPSE_A_IM,
        MD_VALUE_ELLIPSE_B_RE, MD_VALUE_ELLIPSE_B_IM, MD_VALUE_ELLIPSE_K_RE, MD_VALUE_ELLIPSE_K_IM,
        MD_VALUE_ELLIPSE_CONST, MD_VALUE_ELLIPSE_STD_DEVIATION };

    // With no fit present, the "elli" request (1000 ms) stores none of the eight ellipse values
    // and no laser status either.
    BrixelSimulator::Ellipse none;
    none.present = false;
    sensor.SetEllipse(none);
    EXPECT_EQ(controller.ExecuteTask(Task(3, 130, { MD_VALUE_ELLIPSE_A_RE }), connection), 0);
    EXPECT_EQ(Commands(), QList<QByteArray>({ "elli" }));
    EXPECT_EQ(controller.timeouts, QList<int>({ 1000 }));
    double value = 0.0;
    CMDStatusSet laser(16);
    for (EMDValue id : ellipseIds)
        EXPECT_NE(OfTask(130, id, value), 0) << id;
    EXPECT_NE(OfTask(130, MD_VALUE_LASER_STATUS, laser), 0);

    // Two valid fits, one after the other: each leaves all eight values.
    const BrixelSimulator::Ellipse fits[] = {
        { true, 1500000, -250000, 2000000, 125000, -1000000, 3000, 45000, 12, 7000 },
        { true, 1600000, -250000, 2100000, 125000, -1000000, 3000, 46000, 13, 8000 },
    };
    int taskId = 131;
    for (const BrixelSimulator::Ellipse& fit : fits) {
        sensor.SetEllipse(fit);
        EXPECT_EQ(controller.ExecuteTask(Task(3, taskId++, { MD_VALUE_ELLIPSE_POINTS }), connection), 0);
        // Six coefficients come in millionths and the constant and deviation in thousandths, so a
        // field of 1500000 becomes 1.5. Both the latest data and the actual measurement receive
        // all eight values.
        const double expected[] = { fit.aRe / 1e6, fit.aIm / 1e6, fit.bRe / 1e6, fit.bIm / 1e6, fit.kRe / 1e6,
            fit.kIm / 1e6, fit.constant / 1e3, fit.deviation / 1e3 };
        int i = 0;
        for (EMDValue id : ellipseIds) {
            double latest = 0.0;
            double actual = 0.0;
            EXPECT_EQ(Latest(id, latest), 0) << id;
            EXPECT_DOUBLE_EQ(latest, expected[i]) << id;
            EXPECT_EQ(Actual(id, actual), 0) << id;
            EXPECT_DOUBLE_EQ(actual, expected[i]) << id;
            ++i;
        }
        int points = 0;
        EXPECT_EQ(Actual(MD_VALUE_ELLIPSE_POINTS, points), 0);
        EXPECT_EQ(points, fit.points);
    }
    // The second fit names what it changed, not what it repeated.
    ASSERT_EQ(controller.ExecuteTask(Task(1, 140, ellipseIds), connection), 0);
    Mark();
    BrixelSimulator::Ellipse third = fits[1];
    third.aRe = 1700000;
    sensor.SetEllipse(third);
    EXPECT_EQ(controller.ExecuteTask(Task(3, 141, { MD_VALUE_ELLIPSE_A_RE }), connection), 0);
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ MD_VALUE_ELLIPSE_A_RE })))
        << events[0].values.DebugGetNames().toStdString();
}

// --- Setting values, sweep start and clearing ---------------------------------------

TEST_F(BrixelControllerTest, SetTaskSendsWhatChangesTheSensor)
{
    ASSERT_TRUE(MakeReady());
    // A system task cannot set.
    CMDTask system = Task(4, 150, { MD_VALUE_AVERAGING }, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
    system.m_Parameters.SetDouble(MD_VALUE_AVERAGING, 0.39);
    EXPECT_EQ(controller.ExecuteTask(system, connection), CMDCommon::MDERROR_BAD_MEASUREMENT_TYPE);
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_TRUE(Posted().isEmpty());

    CMDTask set
        = Task(4, 151, { MD_VALUE_AVERAGING, MD_VALUE_VECTOR_EXTEND_X, MD_VALUE_LASER_PRISM_DISTANCE });
    set.m_Parameters.SetDouble(MD_VALUE_AVERAGING, 0.39);
    set.m_Parameters.SetDouble(MD_VALUE_VECTOR_EXTEND_X, 1.5);
    set.m_Parameters.SetDouble(MD_VALUE_LASER_PRISM_DISTANCE, 300.0);
    EXPECT_EQ(controller.ExecuteTask(set, connection), 0);
    CMDBrixelLinearization linearization;
    double ux = 0.0;
    linearization.UnlinearizeX(1.5, ux);
    // The extend goes out first, unlinearized, then the averaging 0.39 as level 3. The stored
    // distance sends nothing now and appears only in the next calc request.
    EXPECT_EQ(Commands(),
        QList<QByteArray>({ "extend " + QByteArray::number(int(ux * 1000.0)) + " 0 ", "mean 3 " }));
    // The 500 ms read after "mean 3 " is GetTimeout(3); the extend write reads with 65 ms.
    EXPECT_EQ(controller.timeouts, QList<int>({ 65, 500 }));
    EXPECT_EQ(sensor.AverageLevel(), 3);
    double averaging = 0.0;
    EXPECT_EQ(Actual(MD_VALUE_AVERAGING, averaging), 0);
    EXPECT_DOUBLE_EQ(averaging, 0.39);
    EXPECT_EQ(controller.GetLaserPrismDistance(), 300.0);
    EXPECT_EQ(controller.GetCouplingPrismDistance(), 0.0);
    EXPECT_EQ(controller.GetCouplingDiameter(), 0.0);
    // One event for task 151 names the set's whole value set, distances included.
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].taskId, 151);
    EXPECT_TRUE(SameValueSet(events[0].values, set.m_ValueSet));

    // The calculation take sends the distances of the set.
    Mark();
    EXPECT_EQ(controller.ExecuteTask(Task(3, 152, { MD_VALUE_GAP_VERTICAL }), connection), 0);
    // The stored 300.0 goes out as 300000, in thousandths; the other two distances are 0.
    EXPECT_EQ(Commands(), QList<QByteArray>({ "calc 300000 0 0 " }));

    // A value no set serves.
    Mark();
    MessageLog log;
    // A set naming a value no set serves is logged and refused with MDERROR_NOT_SUPPORTED, and no
    // event is posted.
    EXPECT_EQ(controller.ExecuteTask(Task(4, 153, { MD_VALUE_POINT_X }), connection),
        CMDCommon::MDERROR_NOT_SUPPORTED);
    EXPECT_EQ(log.Count("Not all of setted MD_VALUEs supported by Brixel"), 1);
    EXPECT_TRUE(Posted().isEmpty());
}

TEST_F(BrixelControllerTest, AveragingSetOnASensorToInitializeGoesWithTheInitialization)
{
    ASSERT_TRUE(MakeReady());
    // With a communication error pending, the set runs inside an initialization: "command #"
    // first, "mean 3 " once, and the read-back "mean" last. The status ends ready.
    SetActualStatus({ CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR });
    CMDTask set = Task(4, 160, { MD_VALUE_AVERAGING });
    set.m_Parameters.SetDouble(MD_VALUE_AVERAGING, 0.39);
    EXPECT_EQ(controller.ExecuteTask(set, connection), 0);
    const QList<QByteArray> commands = Commands();
    EXPECT_EQ(commands.first(), QByteArray("command #"));
    EXPECT_EQ(commands.count("mean 3 "), 1);
    EXPECT_EQ(commands.last(), QByteArray("mean"));
    EXPECT_EQ(ActualBits(), std::vector<unsigned int> { CMDCommon::DEVICE_STATUS_DEVICE_READY });
}

TEST_F(BrixelControllerTest, AnotherSensorAnsweringASetReinitializes)
{
    ASSERT_TRUE(MakeReady());
    ASSERT_EQ(controller.ExecuteTask(Task(3, 170, { MD_VALUE_POINT_X }), connection), 0);
    Mark();
    // A foreign address in answer to the first set step ("extend") leads to a re-initialization.
    // Unlike the take, this event names only the address.
    sensor.QueueFaults({ BrixelSimulator::Fault::OTHER_ADDRESS });
    CMDTask set = Task(4, 171, { MD_VALUE_VECTOR_EXTEND_Y, MD_VALUE_AVERAGING });
    set.m_Parameters.SetDouble(MD_VALUE_VECTOR_EXTEND_Y, 0.5);
    set.m_Parameters.SetDouble(MD_VALUE_AVERAGING, 0.39);
    EXPECT_EQ(controller.ExecuteTask(set, connection), CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED);
    const QList<QByteArray> commands = Commands();
    ASSERT_GE(commands.size(), 2);
    EXPECT_TRUE(commands[0].startsWith("extend "));
    EXPECT_EQ(commands[1], QByteArray("command #"));
    const QList<SensorEventReceiver::Received> events = Posted();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events[0].taskId, 171);
    EXPECT_TRUE(SameValueSet(events[0].values, ValueSetOf({ MD_VALUE_ADDRESS })));
}

TEST_F(BrixelControllerTest, SweepStartClearsAndResetsThePointMode)
{
    ASSERT_TRUE(MakeReady());
    CMDTask mode = Task(4, 180, { MD_VALUE_MODE });
    mode.m_Parameters.SetInt(MD_VALUE_MODE, 2);
    // Setting point mode 2 only stores it; nothing goes to the sensor.
    ASSERT_EQ(controller.ExecuteTask(mode, connection), 0);
    EXPECT_EQ(controller.GetPointMode(), 2);
    int stored = 0;
    EXPECT_EQ(Actual(MD_VALUE_MODE, stored), 0);
    EXPECT_EQ(stored, 2);
    EXPECT_TRUE(Commands().isEmpty());

    Mark();
    // The sweep start sends "clear" (60 ms) and "sweep" (70 ms), sleeps 1000 ms, and resets the
    // point mode to 0 in both the controller and the stored value, without posting an event.
    EXPECT_EQ(controller.ExecuteTask(Task(6, 181), connection), 0);
    EXPECT_EQ(Commands(), QList<QByteArray>({ "clear", "sweep" }));
    EXPECT_EQ(controller.timeouts, QList<int>({ 60, 70 }));
    EXPECT_TRUE(recorder.Sleeps().contains(1000));
    EXPECT_EQ(controller.GetPointMode(), 0);
    EXPECT_EQ(Actual(MD_VALUE_MODE, stored), 0);
    EXPECT_EQ(stored, 0);
    EXPECT_TRUE(Posted().isEmpty());

    // A failing sweep request still leaves the point mode at 0.
    ASSERT_EQ(controller.ExecuteTask(mode, connection), 0);
    Mark();
    // The first answer is fine and the second damaged. The sweep request fails with
    // MDERROR_COMMUNICATION, yet the point mode is still reset.
    sensor.QueueFaults({ BrixelSimulator::Fault::NONE, BrixelSimulator::Fault::CORRUPT_CRC });
    EXPECT_EQ(controller.ExecuteTask(Task(6, 182), connection), CMDCommon::MDERROR_COMMUNICATION);
    EXPECT_EQ(controller.GetPointMode(), 0);
}

TEST_F(BrixelControllerTest, BufferClearingUsesTheRequestedMode)
{
    ASSERT_TRUE(MakeReady());
    CMDTask clear = Task(8, 190);
    // Mode 3 is sent as "clear C", and the clear is followed by a 1000 ms sleep. A clear without a
    // mode parameter sends "clear" alone.
    clear.m_Parameters.SetInt(MD_VALUE_MODE, 3);
    EXPECT_EQ(controller.ExecuteTask(clear, connection), 0);
    EXPECT_EQ(Commands(), QList<QByteArray>({ "clear C" }));
    EXPECT_EQ(recorder.Sleeps().last(), 1000);

    Mark();
    EXPECT_EQ(controller.ExecuteTask(Task(8, 191), connection), 0);
    EXPECT_EQ(Commands(), QList<QByteArray>({ "clear" }));
}

// --- Flatness mode --------------------------------------------------------------------

TEST_F(BrixelControllerTest, FlatnessTakeReadsShortDataOnly)
{
    ASSERT_TRUE(MakeReady());
    SetActual(MD_VALUE_DEVICE_MODE, 4);
    // In flatness mode (4), point x cannot be taken; the take is refused before any request.
    EXPECT_EQ(controller.ExecuteTask(Task(3, 200, { MD_VALUE_POINT_X }), connection),
        CMDCommon::MDERROR_NOT_SUPPORTED);
    EXPECT_TRUE(Commands().isEmpty());
    EXPECT_TRUE(Posted().isEmpty());

    // A power error alone does not make the flatness take initialize.
    SetActualStatus({ CMDCommon::DEVICE_STATUS_POWER_ERROR });
    EXPECT_EQ(
        controller.ExecuteTask(Task(3, 201, { MD_VALUE_AVERAGED_POINT_X, MD_VALUE_ANGLE }), connection), 0);
    // The flatness take sends one "c" with 200 ms. From the same raw 1250 and -500 it stores 2.5
    // and -1.0, not linearized, as averaged x and y.
    EXPECT_EQ(Commands(), QList<QByteArray>({ "c" }));
    EXPECT_EQ(controller.timeouts, QList<int>({ 200 }));
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
    ASSERT_EQ(OfTask(201, MD_VALUE_AVERAGED_POINT_X, x), 0);
    ASSERT_EQ(OfTask(201, MD_VALUE_AVERAGED_POINT_Y, y), 0);
    ASSERT_EQ(OfTask(201, MD_VALUE_ANGLE, angle), 0);
    EXPECT_DOUBLE_EQ(x, 2.5);
    EXPECT_DOUBLE_EQ(y, -1.0);
    EXPECT_DOUBLE_EQ(angle, 123.4);
    EXPECT_EQ(Posted().size(), 1);

    // Laser off in flatness mode also sets both coordinates to -999.666.
    sensor.SetReading({ 1250, -500, 1234, 0x0001, 0x0010 });
    EXPECT_EQ(controller.ExecuteTask(Task(3, 202, { MD_VALUE_AVERAGED_POINT_Y }), connection), 0);
    ASSERT_EQ(OfTask(202, MD_VALUE_AVERAGED_POINT_X, x), 0);
    ASSERT_EQ(OfTask(202, MD_VALUE_AVERAGED_POINT_Y, y), 0);
    EXPECT_EQ(x, -999.666);
    EXPECT_EQ(y, -999.666);

    // The linearization date in flatness mode.
    Mark();
    // The linearization date works in flatness mode too: one Gyrenta-framed request with 2100 ms.
    EXPECT_EQ(controller.ExecuteTask(Task(3, 203, { MD_VALUE_LINEARIZATION_DATE }), connection), 0);
    EXPECT_EQ(Commands(), QList<QByteArray>({ "\x02VIEW_PARA" }));
    EXPECT_EQ(controller.timeouts, QList<int>({ 2100 }));
}

TEST_F(BrixelControllerTest, FlatnessSetOnlySetsTheDeviceMode)
{
    ASSERT_TRUE(MakeReady());
    SetActual(MD_VALUE_DEVICE_MODE, 4);
    // In flatness mode a system set is refused as well, with nothing posted.
    CMDTask system = Task(4, 210, { MD_VALUE_DEVICE_MODE }, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
    EXPECT_EQ(controller.ExecuteTask(system, connection), CMDCommon::MDERROR_BAD_MEASUREMENT_TYPE);
    EXPECT_TRUE(Posted().isEmpty());

    // The device mode alone: one initialization, one event of the task.
    CMDTask set = Task(4, 211, { MD_VALUE_DEVICE_MODE });
    set.m_Parameters.SetInt(MD_VALUE_DEVICE_MODE, 4);
    EXPECT_EQ(controller.ExecuteTask(set, connection), 0);
    EXPECT_EQ(Commands().count("command #"), 1);
    EXPECT_EQ(sensor.MeasurementMode(), 4);
    QList<SensorEventReceiver::Received> events = Posted();
    int ofTask = 0;
    // Only events of task 211 are counted, because the initialization posts events of its own.
    for (const SensorEventReceiver::Received& event : events) {
        if (event.taskId == 211) {
            ++ofTask;
            EXPECT_TRUE(SameValueSet(event.values, set.m_ValueSet));
        }
    }
    EXPECT_EQ(ofTask, 1);

    // A power error makes the flatness set initialize before its entries.
    Mark();
    SetActualStatus({ CMDCommon::DEVICE_STATUS_POWER_ERROR });
    // The power error leads to exactly one "command #" before the set.
    EXPECT_EQ(controller.ExecuteTask(set, connection), 0);
    EXPECT_EQ(Commands().count("command #"), 1);

    // Back to the normal mode, with a value the flatness set refuses: the
    // mode is written all the same.
    Mark();
    // The averaging is refused with MDERROR_NOT_SUPPORTED, but the device mode 8 is still written
    // to the actual measurement and the controller.
    CMDTask both = Task(4, 212, { MD_VALUE_DEVICE_MODE, MD_VALUE_AVERAGING });
    both.m_Parameters.SetInt(MD_VALUE_DEVICE_MODE, 8);
    both.m_Parameters.SetDouble(MD_VALUE_AVERAGING, 0.39);
    EXPECT_EQ(controller.ExecuteTask(both, connection), CMDCommon::MDERROR_NOT_SUPPORTED);
    int mode = 0;
    EXPECT_EQ(Actual(MD_VALUE_DEVICE_MODE, mode), 0);
    EXPECT_EQ(mode, 8);
    EXPECT_EQ(controller.GetDeviceMode(), 8);
}

// --- Through the registry's worker and behind the adapter box ------------------------

TEST_F(BrixelControllerTest, TakeQueuedThroughTheDeviceInterfaceIsAnsweredOnce)
{
    // The port is switched off, so the registry's worker has to bring the sensor up before taking
    // the value.
    ASSERT_TRUE(connection.SetPortPower(false));
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    ASSERT_NE(registry, nullptr);
    const int id = registry->AddDevice(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1);
    ASSERT_GE(id, 0);
    CMDDeviceController* made = registry->GetDevice(id);
    ASSERT_NE(dynamic_cast<CMDBrixelDeviceController*>(made), nullptr);
    CMDDevice* queued = made->GetDevice();
    queued->SetEventReceiver(&receiver);

    // TakeValue queues the take and returns its task id. The loop waits, 10 s per step, for one
    // more event each time until one of this task's events appears.
    const int taskId = queued->TakeValue(ValueSetOf({ MD_VALUE_POINT_X, MD_VALUE_ANGLE }), 1);
    ASSERT_GT(taskId, 0);
    auto arrived = [&] {
        for (const SensorEventReceiver::Received& event : receiver.events) {
            if (event.taskId == taskId)
                return true;
        }
        return false;
    };
    while (!arrived())
        ASSERT_TRUE(receiver.WaitForEvents(receiver.events.size() + 1, 10000));

    // The worker brought the switched-off sensor up, then took the point.
    const QList<QByteArray> commands = Commands();
    ASSERT_GE(commands.size(), 2);
    EXPECT_EQ(commands.first(), QByteArray("command #"));
    EXPECT_EQ(commands.last(), QByteArray("point"));
    // The worker waited the 1500 ms start-up, and exactly one event answered the queued take,
    // carrying the registry's device id.
    EXPECT_TRUE(recorder.Sleeps().contains(1500));
    int answers = 0;
    for (const SensorEventReceiver::Received& event : receiver.events) {
        if (event.taskId == taskId) {
            ++answers;
            EXPECT_EQ(event.deviceId, id);
        }
    }
    EXPECT_EQ(answers, 1);
    double angle = 0.0;
    queued->Obtain();
    EXPECT_EQ(queued->GetActualMeasurement()->GetValue(angle, MD_VALUE_ANGLE, 1, 0), 0);
    queued->Release();
    EXPECT_DOUBLE_EQ(angle, 123.4);
}

// The sensor behind the adapter box on the first radio port (rfcomm0), the
// Bluetooth tools answered by the command service.
class BrixelRadioTest : public BrixelControllerTest {
protected:
    void SetUp() override
    {
        // The sensor simulator stops listening on the cable line; the box serves the same sensor
        // object on rfcomm0, and the device moves to the first radio port with a stored address
        // and a name built from the Kobbel prefix.
        BrixelControllerTest::SetUp();
        QDir().mkpath(CJXBluetoothPinManager::GetDefaultPinfileDirectory());
        ASSERT_TRUE(service.Start());
        ASSERT_NE(CJXHardware::GetHardwareBluetooth(), nullptr);
        radioWaits.Begin();
        // Behind the box the sensor answers through it, not on a line.
        sensor.Stop();
        box.SetSensor(&sensor);
        ASSERT_TRUE(box.Start(k4test::SysPath("/dev/rfcomm0")));
        ASSERT_TRUE(device->SetCommunicationPort(CJXPort::PORT_RADIO_FIRST));
        device->StoreBluetoothAddress(0x554433221100LL);
        device->StoreBluetoothName(QString::fromLatin1(CJXBluetoothName::GetKobbelPrefixName()) + " 7");
    }
    void TearDown() override
    {
        radio.ClosePort();
        radioWaits.End();
        box.Stop();
        service.Stop();
        BrixelControllerTest::TearDown();
    }

    // On a worker of its own, as the port's worker runs it.
    int Run(const CMDTask& task)
    {
        int result = 1;
        // result starts at 1 and is overwritten by ExecuteTask. join makes it final before it is
        // returned.
        std::thread worker([&] { result = controller.ExecuteTask(task, radio); });
        worker.join();
        return result;
    }

    k4test::CommandServiceSimulator service;
    k4test::KobbelSimulator box;
    CMDActiveConnectionManager radio { CJXPort::PORT_RADIO_FIRST, resetManager };
    RadioWaitsOff radioWaits;
};

TEST_F(BrixelRadioTest, BoxSwitchesBetweenSensorAndGyrentaFraming)
{
    // The sensor is off on first use, so the take runs a full initialization and then "point",
    // over the radio connection.
    ASSERT_EQ(Run(Task(3, 230, { MD_VALUE_POINT_X })), 0);
    // OEM mode for the text protocol, Gyrenta mode for the type check and
    // back; no start-up wait on a radio port.
    EXPECT_EQ(box.Bodies(), QList<QByteArray>({ "OEM_SEN", "GYR_MOD", "OEM_SEN" }));
    // These are the same commands a cable initialization sends, followed by the point request.
    // Point x is stored linearized.
    EXPECT_EQ(Commands(), QList<QByteArray>({ "command #", "v", "ver", "mean 0 ", "mean", "point" }));
    EXPECT_FALSE(recorder.Sleeps().contains(1500));
    double x = 0.0;
    EXPECT_EQ(Actual(MD_VALUE_POINT_X, x), 0);
    EXPECT_DOUBLE_EQ(x, BrxCtlLinearX(1.25));

    // The linearization date goes out in the Gyrenta framing, the box
    // switched there and back.
    box.ClearRequests();
    Mark();
    ASSERT_EQ(Run(Task(3, 231, { MD_VALUE_LINEARIZATION_DATE })), 0);
    // Switching to Gyrenta framing and back costs the two box bodies around the single
    // Gyrenta-framed request.
    EXPECT_EQ(box.Bodies(), QList<QByteArray>({ "GYR_MOD", "OEM_SEN" }));
    EXPECT_EQ(Commands(), QList<QByteArray>({ "\x02VIEW_PARA" }));
    // The radio port extends the answer time-out.
    EXPECT_EQ(controller.timeouts, QList<int>({ 100 + 2500, 2100 + 2500, 100 + 2500 }));
}
