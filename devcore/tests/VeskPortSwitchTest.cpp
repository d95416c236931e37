/*
 * Drives CMDVeskPortSwitch, which moves the current device between a Vesk sensor's Bluetooth entry
 * and a Vesk entry on a cable port. It runs against the test device family and the sensor model
 * registry. Each test creates devices through the registry, writes status, battery level and
 * serial values straight into their measurement data, and feeds sensor events to ProcessEvent. It
 * then reads the chosen device from GetNewDeviceId. Takes queued on a cable device are seen
 * through the controller's recorded tasks, and SwitchSettle waits until the asynchronous queue has
 * caught up. Lookup by serial and name, removal during a lookup, and the cable port's power supply
 * on a simulated hardware daemon are covered separately.
 */
#include "devcore/vesk/CMDVeskPortSwitch.h"

#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "common/CJXSingleton.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hwaccess/hwaccess.h"
#include "tests/sim/mcudaemon/McuDaemonSimulator.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <utility>
#include <unistd.h>

using namespace devtest;
using JXCommonValues::EMDValue;

namespace {

// Used both as the serial written into devices and as the tail of the Bluetooth names that the
// lookup by name compares against.
const QString SWITCH_SERIAL = "4711042";
// The measurement whose event the switch is given.
const int SWITCH_EVENT_MEASUREMENT = 900;
// With this battery level, a ready Bluetooth sensor makes the switch look on the cable port; a
// report of 13 instead drops a pending take.
const int SWITCH_CABLE_LEVEL = 14;

// The data of a measurement of the device, created when missing.
CMDDeviceMeasurementData* SwitchData(TestDeviceController* controller, int measurementId)
{
    // Existing data is reused, so repeated writes to one measurement id all go to the same data.
    if (CMDDeviceMeasurementData* data = controller->Device().FindMeasurement(measurementId))
        return data;
    return controller->Device().AddMeasurementData(measurementId, CMDCommon::MEASUREMENT_TYPE_USER);
}

void SwitchWriteStatus(TestDeviceController* controller, int measurementId, const CMDStatusSet& status)
{
    // Each writer holds the device between Obtain and Release while it changes measurement data.
    controller->Device().Obtain();
    SwitchData(controller, measurementId)->SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    controller->Device().Release();
}

void SwitchWriteLevel(TestDeviceController* controller, int measurementId, int level)
{
    controller->Device().Obtain();
    SwitchData(controller, measurementId)->SetValue(level, JXCommonValues::MD_VALUE_BATTERY_LEVEL, 1, 0);
    controller->Device().Release();
}

void SwitchWriteSerial(TestDeviceController* controller, int measurementId, const QString& serial)
{
    controller->Device().Obtain();
    SwitchData(controller, measurementId)->SetValue(serial, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0);
    controller->Device().Release();
}

// Takes of the serial number the switch queued on a device.
int SwitchSerialTakes(TestDeviceController* controller)
{
    int count = 0;
    for (const RecordedTask& recorded : controller->Tasks()) {
        // Only value takes that ask for the serial number count, so the POINT_X take of
        // SwitchSettle never does.
        if (recorded.task.m_iTaskType == CMDTask::TASK_TAKE_VALUE
            && recorded.task.m_ValueSet.IsSet(JXCommonValues::MD_VALUE_SERIAL_NUMBER))
            ++count;
    }
    return count;
}

// Queues a take of another value behind whatever the switch queued on the
// device and waits until it ran: the port's tasks run in order, so every
// take of the switch has been recorded by then.
bool SwitchSettle(TestDeviceController* controller)
{
    const int before = controller->TaskCount();
    // POINT_X is chosen because SwitchSerialTakes and LastTakeId ignore takes without the serial
    // number.
    const int id = controller->Device().TakeValue(CJXValueSet() << JXCommonValues::MD_VALUE_POINT_X, 1);
    // A negative id means the take was not queued; then nothing is waited for and false is
    // returned.
    return id >= 0 && controller->WaitFor([&] {
        const QList<RecordedTask> tasks = controller->Tasks();
        // The count check rules out a task list that has not grown; the id check confirms the last
        // task is this take and not one queued by the switch.
        return tasks.count() > before && tasks.last().task.m_iTaskId == id;
    });
}

} // namespace

// Vesk devices of the test family (the Vesk row of the registry) on radio
// and cable ports, a Brixel row beside them.
class VeskPortSwitchTest : public DeviceLayerTest {
protected:
    void SetUp() override
    {
        DeviceLayerTest::SetUp();
        TestDeviceScript vesk;
        // Vesk devices report three axes and list the serial number in the take mask of axis 1,
        // the axis the switch's take uses, so the scripted device can answer serial takes.
        vesk.reportedType = CMDCommon::DEVICE_TYPE_VESK;
        vesk.axisCount = 3;
        vesk.takeMask[1] << JXCommonValues::MD_VALUE_SERIAL_NUMBER;
        families.Install(CMDCommon::DEVICE_TYPE_VESK, vesk);
        // Brixel devices get the family's plain script; they act as non-Vesk devices that the
        // switch must pass over.
        families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    }
    void TearDown() override
    {
        DeviceLayerTest::TearDown();
        // Bluetooth mode is static model state that one test switches off, so it is reset after
        // every test to leave later tests at the default.
        CMDSensorModel::SetBluetoothMode(CMDCommon::BLUETOOTH_MODE_DEFAULT);
    }

    CMDSensorModel* Model() { return CMDSensorModel::GetInstance(); }

    // A device on a radio port of its own, created through the registry.
    TestDeviceController* AddBluetooth(CMDCommon::EDeviceType type, int portOffset, const QString& name)
    {
        CMDDeviceDescription description(type);
        // Each offset gives its own radio port and Bluetooth address, so several Bluetooth devices
        // can coexist in one test.
        description.StorePort(CJXPort::EPort(CJXPort::PORT_RADIO_FIRST + portOffset));
        description.StoreBluetoothAddress(0x0012340000LL + portOffset);
        description.StoreBluetoothName(name);
        const int id = Model()->AddDeviceDescription(&description);
        // A negative id from the registry means the device was not added; callers assert on
        // nullptr.
        return id < 0 ? nullptr : TestControllerOf(id);
    }

    TestDeviceController* AddCable(CMDCommon::EDeviceType type, CJXPort::EPort port)
    {
        const int id = Model()->AddDevice(type, port);
        return id < 0 ? nullptr : TestControllerOf(id);
    }

    // A Bluetooth Vesk sensor that knows its serial number and reports a
    // ready state with the given battery level.
    TestDeviceController* AddReadyBluetoothSensor(int level)
    {
        // Always port offset 0, so a test holds at most one such sensor.
        TestDeviceController* bluetooth
            = AddBluetooth(CMDCommon::DEVICE_TYPE_VESK, 0, "VESK " + SWITCH_SERIAL);
        if (!bluetooth)
            return nullptr;
        // The serial goes to measurement 0, while status and level go to the measurement that the
        // events name.
        SwitchWriteSerial(bluetooth, 0, SWITCH_SERIAL);
        SwitchWriteStatus(
            bluetooth, SWITCH_EVENT_MEASUREMENT, StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY }));
        SwitchWriteLevel(bluetooth, SWITCH_EVENT_MEASUREMENT, level);
        return bluetooth;
    }

    int Process(TestDeviceController* from, int currentId,
        CJXEventSensor::ETaskStatus status = CJXEventSensor::TASK_STATUS_DONE,
        int measurementId = SWITCH_EVENT_MEASUREMENT)
    {
        // The event carries an empty value set; only its device id, measurement id and status tell
        // the switch what to read.
        CJXEventSensor event(from->Device().GetId(), measurementId, CJXValueSet(), status);
        // ProcessEvent's return value is passed on; currentId is the device the caller treats as
        // current.
        return portSwitch.ProcessEvent(&event, currentId);
    }

    // The Vesk devices on the cable port.
    Q3ValueList<int> VeskCableDevices()
    {
        Q3ValueList<int> ids;
        // The port is fixed to PORT_RS232_1, the switch's default, rather than read from the
        // switch.
        for (int id : Model()->GetAvailableDevices()) {
            CMDDeviceDescription* description = Model()->GetDeviceDescription(id);
            if (description && description->m_eDeviceType == CMDCommon::DEVICE_TYPE_VESK
                && description->GetCommunicationPort() == CJXPort::PORT_RS232_1)
                ids << id;
        }
        return ids;
    }

    // The id of the serial take recorded last on the device; -1.
    int LastTakeId(TestDeviceController* controller)
    {
        const QList<RecordedTask> tasks = controller->Tasks();
        // Scanning from the end gives the newest serial take; -1 means none was recorded.
        for (int i = tasks.count() - 1; i >= 0; --i) {
            if (tasks[i].task.m_ValueSet.IsSet(JXCommonValues::MD_VALUE_SERIAL_NUMBER))
                return tasks[i].task.m_iTaskId;
        }
        return -1;
    }

    // Created anew with each test's fixture, so every test starts from the switch's defaults.
    CMDVeskPortSwitch portSwitch;
};

TEST_F(VeskPortSwitchTest, NewSwitchAndItsSetters)
{
    // A new switch has switching on, the first RS232 port, no serial, and -1 as the new device.
    EXPECT_TRUE(portSwitch.GetPortSwitchingOn());
    EXPECT_EQ(portSwitch.GetRsPort(), CJXPort::PORT_RS232_1);
    EXPECT_EQ(portSwitch.GetSerialNumber(), QString());
    EXPECT_EQ(portSwitch.GetNewDeviceId(), -1);

    for (CJXPort::EPort refused :
        { CJXPort::PORT_RADIO_FIRST, CJXPort::PORT_RADIO_EXTRA, CJXPort::PORT_IRDA, CJXPort::PORT_NONE }) {
        // Radio, IrDA and no port are refused and keep the previous port; cable ports such as
        // IDATA_2 and RS232_2 are accepted.
        portSwitch.SetRsPort(refused);
        EXPECT_EQ(portSwitch.GetRsPort(), CJXPort::PORT_RS232_1) << refused;
    }
    portSwitch.SetRsPort(CJXPort::PORT_IDATA_2);
    EXPECT_EQ(portSwitch.GetRsPort(), CJXPort::PORT_IDATA_2);
    portSwitch.SetRsPort(CJXPort::PORT_RS232_2);
    EXPECT_EQ(portSwitch.GetRsPort(), CJXPort::PORT_RS232_2);

    // Forgetting the sensor keeps the port and the switching flag.
    portSwitch.SetPortSwitchingOn(false);
    portSwitch.SetSerialNumber(SWITCH_SERIAL);
    TestDeviceController* cable = AddCable(CMDCommon::DEVICE_TYPE_VESK, CJXPort::PORT_RS232_1);
    ASSERT_NE(cable, nullptr);
    // A null event is not processed but still records the given id, 3, as the new device, so the
    // reset below has something to clear.
    portSwitch.ProcessEvent(nullptr, 3);
    ASSERT_EQ(portSwitch.GetNewDeviceId(), 3);
    // UpdateConfiguration forgets the sensor, meaning its serial and the new device id, while
    // RS232_2 and the switched-off flag survive.
    portSwitch.UpdateConfiguration();
    EXPECT_EQ(portSwitch.GetSerialNumber(), QString());
    EXPECT_EQ(portSwitch.GetNewDeviceId(), -1);
    EXPECT_EQ(portSwitch.GetRsPort(), CJXPort::PORT_RS232_2);
    EXPECT_FALSE(portSwitch.GetPortSwitchingOn());
}

TEST_F(VeskPortSwitchTest, BluetoothModeOffChangesNothing)
{
    // With the mode off, a ready sensor at the cable level must leave the whole switch inert.
    ASSERT_TRUE(CMDSensorModel::SetBluetoothMode(CMDCommon::BLUETOOTH_MODE_OFF));
    TestDeviceController* bluetooth = AddReadyBluetoothSensor(SWITCH_CABLE_LEVEL);
    ASSERT_NE(bluetooth, nullptr);
    Process(bluetooth, bluetooth->Device().GetId());
    // Ignored events pass the current id through, but here not even that is recorded: the new
    // device id stays -1.
    EXPECT_EQ(portSwitch.GetNewDeviceId(), -1);
    EXPECT_TRUE(VeskCableDevices().isEmpty());
    EXPECT_EQ(portSwitch.GetSerialNumber(), QString());
    // FindBtDevice finds nothing either, although a Bluetooth Vesk named with this serial exists.
    EXPECT_EQ(portSwitch.FindBtDevice(SWITCH_SERIAL), -1);
}

TEST_F(VeskPortSwitchTest, EventsThatAreNotConsideredGiveTheCurrentDevice)
{
    TestDeviceController* bluetooth = AddReadyBluetoothSensor(SWITCH_CABLE_LEVEL);
    ASSERT_NE(bluetooth, nullptr);
    const int current = bluetooth->Device().GetId();

    // Each ignored event hands back the current id it was given; the distinct ids show that every
    // call records its own.
    portSwitch.ProcessEvent(nullptr, current + 5);
    EXPECT_EQ(portSwitch.GetNewDeviceId(), current + 5);
    Process(bluetooth, current, CJXEventSensor::TASK_STATUS_INTERIM);
    EXPECT_EQ(portSwitch.GetNewDeviceId(), current);
    // A measurement without a device status.
    Process(bluetooth, current + 1, CJXEventSensor::TASK_STATUS_DONE, SWITCH_EVENT_MEASUREMENT + 1);
    EXPECT_EQ(portSwitch.GetNewDeviceId(), current + 1);
    // An event of a device the registry does not know.
    CJXEventSensor unknown(4000, SWITCH_EVENT_MEASUREMENT, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE);
    // ProcessEvent returns 0 here, the same as for the first processed event below, so the return
    // value alone does not tell the two apart.
    EXPECT_EQ(portSwitch.ProcessEvent(&unknown, current + 2), 0);
    EXPECT_EQ(portSwitch.GetNewDeviceId(), current + 2);
    // With switching off, even a ready sensor at the cable level is ignored.
    portSwitch.SetPortSwitchingOn(false);
    Process(bluetooth, current + 3);
    EXPECT_EQ(portSwitch.GetNewDeviceId(), current + 3);

    // None of these events registered a cable device or taught the switch a serial.
    EXPECT_TRUE(VeskCableDevices().isEmpty());
    EXPECT_EQ(portSwitch.GetSerialNumber(), QString());
}

TEST_F(VeskPortSwitchTest, BluetoothSensorOnItsCableMovesToTheCableDevice)
{
    TestDeviceController* bluetooth = AddReadyBluetoothSensor(SWITCH_CABLE_LEVEL);
    ASSERT_NE(bluetooth, nullptr);
    const int bluetoothId = bluetooth->Device().GetId();

    // First event: the cable device is registered and asked for its serial number.
    EXPECT_EQ(Process(bluetooth, bluetoothId), 0);
    EXPECT_EQ(portSwitch.GetNewDeviceId(), bluetoothId);
    EXPECT_EQ(portSwitch.GetSerialNumber(), SWITCH_SERIAL);
    const Q3ValueList<int> cables = VeskCableDevices();
    ASSERT_EQ(cables.count(), 1u);
    TestDeviceController* cable = TestControllerOf(cables.first());
    ASSERT_NE(cable, nullptr);
    // The take runs on the controller's queue, so the test waits for exactly one recorded task
    // before inspecting it.
    ASSERT_TRUE(cable->WaitFor([&] { return cable->TaskCount() == 1; }));
    const CMDTask take = cable->Tasks().first().task;
    EXPECT_EQ(take.m_iTaskType, CMDTask::TASK_TAKE_VALUE);
    EXPECT_EQ(take.m_ValueSet.GetValueSetCnt(), 1);
    EXPECT_TRUE(take.m_ValueSet.IsSet(JXCommonValues::MD_VALUE_SERIAL_NUMBER));
    // The take asks for one value, the serial number, on axis 1 of the cable port.
    EXPECT_EQ(take.m_iAxis, 1);
    EXPECT_EQ(take.m_ePort, CJXPort::PORT_RS232_1);

    // The take has no status yet: nothing changes, nothing is queued again.
    Process(bluetooth, bluetoothId);
    EXPECT_EQ(portSwitch.GetNewDeviceId(), bluetoothId);
    // Its status is not ready yet.
    SwitchWriteStatus(cable, take.m_iTaskId, StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION }));
    Process(bluetooth, bluetoothId);
    EXPECT_EQ(portSwitch.GetNewDeviceId(), bluetoothId);
    // A take whose status is still initializing stays pending, so no second take is queued.
    EXPECT_EQ(SwitchSerialTakes(cable), 1);

    SwitchWriteStatus(cable, take.m_iTaskId, StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY }));
    SwitchWriteSerial(cable, take.m_iTaskId, SWITCH_SERIAL);
    Process(bluetooth, bluetoothId);
    // Ready with a matching serial: the cable device becomes current, without another registration
    // or take.
    EXPECT_EQ(portSwitch.GetNewDeviceId(), cable->Device().GetId());
    EXPECT_EQ(VeskCableDevices().count(), 1u);
    EXPECT_EQ(SwitchSerialTakes(cable), 1);
}

TEST_F(VeskPortSwitchTest, AnotherSensorOnTheCableDropsTheTake)
{
    TestDeviceController* bluetooth = AddReadyBluetoothSensor(SWITCH_CABLE_LEVEL);
    // A Brixel device first on the port is passed over; the Vesk device
    // there, of another serial number, is the one asked.
    TestDeviceController* brixel = AddCable(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1);
    TestDeviceController* cable = AddCable(CMDCommon::DEVICE_TYPE_VESK, CJXPort::PORT_RS232_1);
    ASSERT_NE(bluetooth, nullptr);
    ASSERT_NE(brixel, nullptr);
    ASSERT_NE(cable, nullptr);
    SwitchWriteSerial(cable, 0, "999");
    const int bluetoothId = bluetooth->Device().GetId();

    Process(bluetooth, bluetoothId);
    ASSERT_TRUE(cable->WaitFor([&] { return cable->TaskCount() == 1; }));
    // The existing Vesk is asked, so no second cable device is registered, and the Brixel device
    // gets no task.
    EXPECT_EQ(VeskCableDevices(), Q3ValueList<int>() << cable->Device().GetId());
    EXPECT_EQ(brixel->TaskCount(), 0);
    const int firstTake = LastTakeId(cable);

    // The test family's take wrote its own data; the sensor answers 999.
    ASSERT_TRUE(cable->WaitFor([&] { return cable->Device().IsYourMeasurement(firstTake); }));
    SwitchWriteStatus(cable, firstTake, StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY }));
    SwitchWriteSerial(cable, firstTake, "999");
    // A different serial keeps the switch on the Bluetooth device and drops the take, without
    // queuing another on this event.
    Process(bluetooth, bluetoothId);
    EXPECT_EQ(portSwitch.GetNewDeviceId(), bluetoothId);
    // Settling first makes sure that any take this event queued would already be counted.
    ASSERT_TRUE(SwitchSettle(cable));
    EXPECT_EQ(SwitchSerialTakes(cable), 1);

    // The following event queues a new take.
    Process(bluetooth, bluetoothId);
    ASSERT_TRUE(SwitchSettle(cable));
    // The new take has a fresh id, so the old one was not reused.
    EXPECT_NE(LastTakeId(cable), firstTake);
    EXPECT_EQ(SwitchSerialTakes(cable), 2);
}

// What drops the pending take, so that the next event with level 14 asks
// the cable again, and what keeps it.
TEST_F(VeskPortSwitchTest, PendingTakeIsDroppedOrKept)
{
    // Each case gives the side that reports, the status it reports and, for the Bluetooth side,
    // the battery level.
    struct Case {
        const char* name;
        // The Bluetooth device's report, or the take's status on the cable.
        bool onCable;
        std::initializer_list<unsigned int> status;
        int level;
        bool dropped;
    };
    const Case cases[] = {
        { "level 13", false, { CMDCommon::DEVICE_STATUS_DEVICE_READY }, 13, true },
        { "bluetooth error", false, { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR }, SWITCH_CABLE_LEVEL,
            true },
        { "bluetooth not ready", false, { CMDCommon::DEVICE_STATUS_DEVICE_OFF }, SWITCH_CABLE_LEVEL, false },
        { "cable error", true, { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR }, SWITCH_CABLE_LEVEL, true },
        { "cable not ready", true, { CMDCommon::DEVICE_STATUS_DEVICE_OFF }, SWITCH_CABLE_LEVEL, false },
    };
    // One cable device serves every case, so takes accumulate and each case counts relative to
    // takesBefore.
    TestDeviceController* cable = AddCable(CMDCommon::DEVICE_TYPE_VESK, CJXPort::PORT_RS232_1);
    ASSERT_NE(cable, nullptr);
    int portOffset = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh switch and a Bluetooth device on a new radio port for each case keep state from
        // leaking between cases.
        CMDVeskPortSwitch local;
        TestDeviceController* bluetooth
            = AddBluetooth(CMDCommon::DEVICE_TYPE_VESK, portOffset++, "VESK " + SWITCH_SERIAL);
        ASSERT_NE(bluetooth, nullptr);
        const int bluetoothId = bluetooth->Device().GetId();
        SwitchWriteSerial(bluetooth, 0, SWITCH_SERIAL);
        CJXEventSensor event(
            bluetoothId, SWITCH_EVENT_MEASUREMENT, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE);
        // Restores the report that makes the switch look on the cable: ready with the cable level.
        const auto reportCableLevel = [&] {
            SwitchWriteStatus(
                bluetooth, SWITCH_EVENT_MEASUREMENT, StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY }));
            SwitchWriteLevel(bluetooth, SWITCH_EVENT_MEASUREMENT, SWITCH_CABLE_LEVEL);
        };
        reportCableLevel();
        const int takesBefore = SwitchSerialTakes(cable);
        local.ProcessEvent(&event, bluetoothId);
        // Settling lets the single new take be counted and its id read.
        ASSERT_TRUE(SwitchSettle(cable));
        ASSERT_EQ(SwitchSerialTakes(cable), takesBefore + 1);
        const int take = LastTakeId(cable);

        // Cable cases write into the pending take's measurement; Bluetooth cases overwrite the
        // event's measurement.
        if (c.onCable) {
            SwitchWriteStatus(cable, take, StatusOf(c.status));
        } else {
            SwitchWriteStatus(bluetooth, SWITCH_EVENT_MEASUREMENT, StatusOf(c.status));
            SwitchWriteLevel(bluetooth, SWITCH_EVENT_MEASUREMENT, c.level);
        }
        // Whatever the report, the switch stays on the Bluetooth device.
        local.ProcessEvent(&event, bluetoothId);
        EXPECT_EQ(local.GetNewDeviceId(), bluetoothId);

        // Back at the cable level, a dropped take is replaced by a second one, while a kept take
        // prevents a new one.
        reportCableLevel();
        local.ProcessEvent(&event, bluetoothId);
        ASSERT_TRUE(SwitchSettle(cable));
        EXPECT_EQ(SwitchSerialTakes(cable), takesBefore + (c.dropped ? 2 : 1));
        EXPECT_EQ(local.GetNewDeviceId(), bluetoothId);
    }
    // The existing cable Vesk is reused in every case and never duplicated.
    EXPECT_EQ(VeskCableDevices().count(), 1u);
}

TEST_F(VeskPortSwitchTest, RefusedTakeIsAskedForAgain)
{
    TestDeviceController* bluetooth = AddReadyBluetoothSensor(SWITCH_CABLE_LEVEL);
    TestDeviceController* cable = AddCable(CMDCommon::DEVICE_TYPE_VESK, CJXPort::PORT_RS232_1);
    ASSERT_NE(bluetooth, nullptr);
    ASSERT_NE(cable, nullptr);
    const int bluetoothId = bluetooth->Device().GetId();

    // A firmware update is under way: the dispatcher refuses the take with -4.
    CMDUpdateStatus::GetInstance()->m_iUpdateState = CMDUpdateStatus::UPDATE_STATE_REQUESTED;
    Process(bluetooth, bluetoothId);
    EXPECT_EQ(portSwitch.GetNewDeviceId(), bluetoothId);
    // The state is reset before SwitchSettle so the settle take gets through, and before any
    // assertion so a failure cannot leave the singleton in the requested state.
    CMDUpdateStatus::GetInstance()->m_iUpdateState = CMDUpdateStatus::UPDATE_STATE_IDLE;
    ASSERT_TRUE(SwitchSettle(cable));
    // The refused take left nothing recorded and is not held as pending.
    EXPECT_EQ(SwitchSerialTakes(cable), 0);

    // The next event asks again, and this time the take is queued.
    Process(bluetooth, bluetoothId);
    ASSERT_TRUE(SwitchSettle(cable));
    EXPECT_EQ(SwitchSerialTakes(cable), 1);
}

TEST_F(VeskPortSwitchTest, CableErrorReturnsToTheBluetoothDevice)
{
    struct Case {
        const char* label;
        CMDCommon::EDeviceType type;
        // Empty: the Bluetooth device does not know its serial number yet.
        QString serial;
        QString bluetoothName;
        // Whether the lookup, and with it the switch, reaches the Bluetooth device.
        bool found;
    };
    // A stored serial decides on its own, even against a matching name. Only without one does the
    // name count, and then only if it ends exactly with the serial. A Brixel device is never
    // chosen.
    const Case cases[] = {
        { "same serial", CMDCommon::DEVICE_TYPE_VESK, SWITCH_SERIAL, "VESK 1", true },
        { "name ends with it", CMDCommon::DEVICE_TYPE_VESK, QString(), "VESK " + SWITCH_SERIAL, true },
        { "other serial, name ends with it", CMDCommon::DEVICE_TYPE_VESK, "12", "VESK " + SWITCH_SERIAL,
            false },
        { "name holds it elsewhere", CMDCommon::DEVICE_TYPE_VESK, QString(), SWITCH_SERIAL + " VESK", false },
        { "name ends otherwise", CMDCommon::DEVICE_TYPE_VESK, QString(), "VESK " + SWITCH_SERIAL + "a",
            false },
        { "not a Vesk", CMDCommon::DEVICE_TYPE_BRIXEL, SWITCH_SERIAL, "VESK " + SWITCH_SERIAL, false },
    };
    // The cable Vesk holds the serial at measurement 0, which the ready event below lets the
    // switch learn.
    TestDeviceController* cable = AddCable(CMDCommon::DEVICE_TYPE_VESK, CJXPort::PORT_RS232_1);
    ASSERT_NE(cable, nullptr);
    const int cableId = cable->Device().GetId();
    SwitchWriteSerial(cable, 0, SWITCH_SERIAL);
    int portOffset = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TestDeviceController* bluetooth = AddBluetooth(c.type, portOffset++, c.bluetoothName);
        ASSERT_NE(bluetooth, nullptr);
        // An empty serial is left unwritten rather than written as empty.
        if (!c.serial.isEmpty())
            SwitchWriteSerial(bluetooth, 0, c.serial);
        CMDVeskPortSwitch local;

        // A ready cable event teaches the switch the serial number.
        SwitchWriteStatus(
            cable, SWITCH_EVENT_MEASUREMENT, StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY }));
        CJXEventSensor event(
            cableId, SWITCH_EVENT_MEASUREMENT, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE);
        // Learning the serial from a cable event keeps the cable device current.
        local.ProcessEvent(&event, cableId);
        EXPECT_EQ(local.GetSerialNumber(), SWITCH_SERIAL);
        EXPECT_EQ(local.GetNewDeviceId(), cableId);

        SwitchWriteStatus(
            cable, SWITCH_EVENT_MEASUREMENT, StatusOf({ CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR }));
        // A communication error on the cable moves to the Bluetooth device when one is found and
        // otherwise keeps the cable.
        local.ProcessEvent(&event, cableId);
        EXPECT_EQ(local.GetNewDeviceId(), c.found ? bluetooth->Device().GetId() : cableId);
        EXPECT_EQ(local.FindBtDevice(SWITCH_SERIAL), c.found ? bluetooth->Device().GetId() : -1);
        // Removing the device keeps the next case's lookup from finding this one.
        ASSERT_TRUE(Model()->RemoveDevice(bluetooth->Device().GetId()));
    }
    // After the removals no Bluetooth device is left, and an empty serial finds none.
    EXPECT_EQ(portSwitch.FindBtDevice(QString()), -1);
    // Nothing was registered or queued on the way.
    EXPECT_EQ(cable->TaskCount(), 0);
}

namespace {

// A Bluetooth device that, while the switch reads its name, has another
// thread remove it from the registry and waits a while for that removal.
class SwitchRemovedWhileRead : public TestDevice {
public:
    explicit SwitchRemovedWhileRead(const TestDeviceScript& script)
        : TestDevice(script)
    {
    }
    QString GetBluetoothName() const override
    {
        // The name is read before the hook runs, so the returned value does not depend on the
        // device surviving.
        const QString name = TestDevice::GetBluetoothName();
        std::function<void()> hook;
        // Swapping the hook out clears the static before it runs, so only the first name read
        // triggers the removal and a reentrant read finds no hook.
        std::swap(hook, s_OnNameRead);
        // Nothing of this object is used after the hook: it may be gone.
        if (hook)
            hook();
        return name;
    }

    // Set by the test before the lookup and emptied by the first GetBluetoothName call.
    static std::function<void()> s_OnNameRead;
};

std::function<void()> SwitchRemovedWhileRead::s_OnNameRead;

class SwitchRemovedWhileReadController : public TestDeviceController {
public:
    explicit SwitchRemovedWhileReadController(const TestDeviceScript& script)
        : TestDeviceController(script)
        , m_Own(script)
    {
    }
    // GetDevice returns the member m_Own, so the device is destroyed together with its controller.
    CMDDevice* GetDevice() override { return &m_Own; }

private:
    SwitchRemovedWhileRead m_Own;
};

} // namespace

TEST_F(VeskPortSwitchTest, ADeviceIsNotDeletedWhileTheBluetoothLookupReadsIt)
{
    TestDeviceScript vesk;
    vesk.reportedType = CMDCommon::DEVICE_TYPE_VESK;
    vesk.axisCount = 3;
    CMDDeviceManager::SDeviceFamily family;
    family.m_fnCreateController
        = [vesk]() -> CMDDeviceController* { return new SwitchRemovedWhileReadController(vesk); };
    family.m_fnCreateDevice = [vesk]() -> CMDDevice* { return new SwitchRemovedWhileRead(vesk); };
    CMDDeviceManager::SDeviceFamily installed;
    // The previous Vesk family is kept in installed and put back at the end.
    ASSERT_TRUE(CMDDeviceManager::SetDeviceFamily(CMDCommon::DEVICE_TYPE_VESK, family, &installed));

    CMDDeviceDescription description(CMDCommon::DEVICE_TYPE_VESK);
    description.StorePort(CJXPort::PORT_RADIO_FIRST);
    description.StoreBluetoothAddress(0x0012340000LL);
    description.StoreBluetoothName("VESK " + SWITCH_SERIAL);
    const int id = Model()->AddDeviceDescription(&description);
    ASSERT_GE(id, 0);
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    ASSERT_NE(registry->GetDevice(id), nullptr);

    // A worker removes the device while the lookup reads its name; the
    // removal may only go ahead once the lookup is done with the device.
    std::mutex mutex;
    std::condition_variable changed;
    bool removed = false;
    bool removedWhileRead = false;
    std::thread remover;
    // The hook runs inside the lookup's name read: it starts the removal on another thread and
    // waits up to 300 ms for it.
    SwitchRemovedWhileRead::s_OnNameRead = [&] {
        remover = std::thread([&] {
            const bool done = registry->RemoveDevice(id);
            std::lock_guard<std::mutex> lock(mutex);
            removed = done;
            changed.notify_all();
        });
        std::unique_lock<std::mutex> lock(mutex);
        // wait_for with a predicate gives true only if the removal finished within 300 ms; it must
        // not, since the lookup still holds the device.
        removedWhileRead = changed.wait_for(lock, std::chrono::milliseconds(300), [&] { return removed; });
    };
    // The lookup still returns the id it found, although the device is removed right afterwards.
    EXPECT_EQ(portSwitch.FindBtDevice(SWITCH_SERIAL), id);
    ASSERT_TRUE(remover.joinable());
    // Joining before the checks makes removed final when it is read.
    remover.join();
    SwitchRemovedWhileRead::s_OnNameRead = nullptr;
    EXPECT_FALSE(removedWhileRead);
    EXPECT_TRUE(removed);
    // Once the lookup let go, the removal went through and the description is gone.
    EXPECT_EQ(registry->GetDeviceDescription(id), nullptr);
    CMDDeviceManager::SetDeviceFamily(CMDCommon::DEVICE_TYPE_VESK, installed);
}

TEST_F(VeskPortSwitchTest, FindRsDevice)
{
    // Added in this order: a Brixel, a Vesk without serial and a Vesk with the serial on RS232_1,
    // then a Vesk on IDATA_1 and one on a radio port.
    TestDeviceController* brixel = AddCable(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1);
    TestDeviceController* unknownSerial = AddCable(CMDCommon::DEVICE_TYPE_VESK, CJXPort::PORT_RS232_1);
    TestDeviceController* known = AddCable(CMDCommon::DEVICE_TYPE_VESK, CJXPort::PORT_RS232_1);
    TestDeviceController* otherPort = AddCable(CMDCommon::DEVICE_TYPE_VESK, CJXPort::PORT_IDATA_1);
    TestDeviceController* radio = AddBluetooth(CMDCommon::DEVICE_TYPE_VESK, 0, "VESK " + SWITCH_SERIAL);
    ASSERT_TRUE(brixel && unknownSerial && known && otherPort && radio);
    SwitchWriteSerial(brixel, 0, SWITCH_SERIAL);
    SwitchWriteSerial(known, 0, SWITCH_SERIAL);
    SwitchWriteSerial(otherPort, 0, "55");
    SwitchWriteSerial(radio, 0, SWITCH_SERIAL);

    // The Brixel device with the same serial is skipped; only a Vesk on the port counts.
    EXPECT_EQ(portSwitch.FindRsDevice(CJXPort::PORT_RS232_1, SWITCH_SERIAL), known->Device().GetId());
    // An empty serial gives the Vesk whose serial is unknown, which is also the first Vesk on the
    // port.
    EXPECT_EQ(portSwitch.FindRsDevice(CJXPort::PORT_RS232_1, QString()), unknownSerial->Device().GetId());
    // A serial known only on another port is not found here.
    EXPECT_EQ(portSwitch.FindRsDevice(CJXPort::PORT_RS232_1, "55"), -1);
    EXPECT_EQ(portSwitch.FindRsDevice(CJXPort::PORT_IDATA_1, "55"), otherPort->Device().GetId());
    EXPECT_EQ(portSwitch.FindRsDevice(CJXPort::PORT_RS232_2, QString()), -1);
    // A radio port yields no device, with a matching serial or with none.
    EXPECT_EQ(portSwitch.FindRsDevice(CJXPort::PORT_RADIO_FIRST, SWITCH_SERIAL), -1);
    EXPECT_EQ(portSwitch.FindRsDevice(CJXPort::PORT_RADIO_FIRST, QString()), -1);
}

namespace {

// The set register of the cable port's supply line (GPIO 83); the register
// device is a plain file, so a write only adds its bit.
const uint32_t SWITCH_POWER_SET_REGISTER = REG_GPIO_BASE + 0x20;
const uint32_t SWITCH_POWER_SUPPLY_BIT = 1u << 19;

// Reads the 4-byte word at the set register's offset in the sysroot's /dev/mem file. It is false
// when the file cannot be opened or read in full, or when the bit is clear.
bool SwitchPowerSwitchedOn()
{
    uint32_t value = 0;
    const int fd = open(QFile::encodeName(k4test::SysPath("/dev/mem")).constData(), O_RDONLY);
    const bool read = fd >= 0 && pread(fd, &value, 4, off_t(SWITCH_POWER_SET_REGISTER)) == 4;
    if (fd >= 0)
        close(fd);
    return read && (value & SWITCH_POWER_SUPPLY_BIT) != 0;
}

} // namespace

// The hardware object on the daemon simulator with a register device of
// the test's own.
class VeskPortSwitchPowerTest : public VeskPortSwitchTest {
protected:
    void SetUp() override
    {
        VeskPortSwitchTest::SetUp();
        // The database directory, /tmp and the register file are created in the test sysroot
        // before the daemon starts and the hardware object initializes.
        const QString data = k4test::Sysroot() + "/data";
        QDir().mkpath(data);
        qputenv("DBDIR", data.toLocal8Bit());
        QDir().mkpath(k4test::SysPath("/tmp"));
        ASSERT_TRUE(MakeRegisterFile());
        ASSERT_TRUE(daemon.Start());
        CJXSingleton<CJXHardware>::GetInstance()->Initialize();
        unit = CJXHardware::GetHardwareUnit();
        ASSERT_NE(unit, nullptr);
    }
    void TearDown() override
    {
        // The base teardown runs first; then the daemon stops and the profile singleton is
        // destroyed, so the next test builds its own.
        VeskPortSwitchTest::TearDown();
        daemon.Stop();
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        qunsetenv("DBDIR");
    }

    k4test::McuDaemonSimulator daemon;
    CJXHardwareUnit* unit = nullptr;
};

TEST_F(VeskPortSwitchPowerTest, BluetoothEventSuppliesTheCablePort)
{
    TestDeviceController* bluetooth = AddBluetooth(CMDCommon::DEVICE_TYPE_VESK, 0, "VESK");
    ASSERT_NE(bluetooth, nullptr);
    // Not even ready: the supply is switched on all the same.
    SwitchWriteStatus(bluetooth, SWITCH_EVENT_MEASUREMENT, StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_OFF }));
    // Switching the power off and then recreating the register file leaves the supply bit clear,
    // so only a write made by the event can set it.
    ASSERT_TRUE(unit->SetPortPower(CJXPort::PORT_RS232_1, false));
    ASSERT_TRUE(MakeRegisterFile());
    Process(bluetooth, bluetooth->Device().GetId());
    bool on = false;
    // Both the hardware unit's view and the raw set register must show the supply on.
    EXPECT_TRUE(unit->GetPortPower(on, CJXPort::PORT_RS232_1));
    EXPECT_TRUE(on);
    EXPECT_TRUE(SwitchPowerSwitchedOn());

    // Already on: nothing is written.
    ASSERT_TRUE(MakeRegisterFile());
    Process(bluetooth, bluetooth->Device().GetId());
    EXPECT_FALSE(SwitchPowerSwitchedOn());
}
