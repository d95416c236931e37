/*
 * Tests the manual device family. It covers the storage in CMDManualMeasurementData, the fixed
 * defaults and measurement lists of CMDManualDevice, and how the device manager treats the manual
 * type. It also covers CMDManualDeviceController, which fills its device from stored data and
 * posts sensor events. ManualTestController gives the power-off hook a body so the controller can
 * be created, and ManualEventCounter records the posted sensor events once sendPostedEvents
 * delivers them.
 */
#include "DeviceTestFamily.h"

#include "common/CJXBTResetManager.h"
#include "common/CJXEventSensor.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDManualDevice.h"
#include "devcore/framework/CMDManualDeviceController.h"
#include "devcore/framework/CMDManualMeasurementData.h"
#include "devcore/framework/CMDTask.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPair>

using JXCommonValues::EMDValue;

namespace {

// The controller's power-off hook is left to a subclass.
class ManualTestController : public CMDManualDeviceController {
public:
    // An empty body: no test here checks power-off.
    void SetPowerOff() override { }
};

// Keeps the task id and the values of every sensor event it receives.
class ManualEventCounter : public QObject {
public:
    // Sensor events are recorded and accepted. Any other event goes to QObject::event unchanged.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Type(CJXEventSensor::EVENT_TYPE))
            return QObject::event(event);
        // The static_cast holds because the event type was just checked to be
        // CJXEventSensor::EVENT_TYPE.
        const auto* sensor = static_cast<CJXEventSensor*>(event);
        events.append(qMakePair(sensor->m_iTaskId, sensor->m_ValueSet));
        return true;
    }

    // Keeps each task id and value set in the order the events were delivered.
    QList<QPair<int, CJXValueSet>> events;
};

class ManualDeviceTest : public devtest::DeviceLayerTest { };

} // namespace

TEST(ManualMeasurementDataTest, AxesZeroToTwoShareASlotAndTheIndexIsIgnored)
{
    CMDManualMeasurementData data;
    ASSERT_EQ(data.SetValue(1.5, JXCommonValues::MD_VALUE_POINT_X, 1, 5), 0);
    ASSERT_EQ(data.SetValue(-7.0, JXCommonValues::MD_VALUE_POINT_X, 3, 0), 0);
    // Axes 0, 1 and 2 all read the value written through axis 1. The index, 5 when written and 0
    // when read, plays no part.
    for (int axis : { 0, 1, 2 }) {
        double value = 0.0;
        EXPECT_EQ(data.GetValue(value, JXCommonValues::MD_VALUE_POINT_X, axis, 0), 0);
        EXPECT_EQ(value, 1.5) << axis;
    }
    // Any other axis, here -1, 3 and 7, reads the second slot, which was written through axis 3.
    for (int axis : { -1, 3, 7 }) {
        double value = 0.0;
        EXPECT_EQ(data.GetValue(value, JXCommonValues::MD_VALUE_POINT_X, axis, 9), 0);
        EXPECT_EQ(value, -7.0) << axis;
    }
    // A write through axis -1 lands in the second slot, so the first still holds 1.5.
    ASSERT_EQ(data.SetValue(4.0, JXCommonValues::MD_VALUE_POINT_X, -1, 0), 0);
    double value = 0.0;
    data.GetValue(value, JXCommonValues::MD_VALUE_POINT_X, 2, 0);
    EXPECT_EQ(value, 1.5);
}

TEST(ManualMeasurementDataTest, TypesAndStoredIdentifiers)
{
    CMDManualMeasurementData data;
    // MODE is an integer value, so a double is refused with -8. An int written through axis 1 is
    // read back through axis 2.
    EXPECT_EQ(data.SetValue(0.5, JXCommonValues::MD_VALUE_MODE, 1, 0), -8);
    EXPECT_EQ(data.SetValue(2, JXCommonValues::MD_VALUE_MODE, 1, 0), 0);
    int mode = 0;
    EXPECT_EQ(data.GetValue(mode, JXCommonValues::MD_VALUE_MODE, 2, 0), 0);
    EXPECT_EQ(mode, 2);

    double angle = 3.0;
    // ANGLE_V is not stored, so the read gives -1 and leaves the output at 3.0.
    EXPECT_EQ(data.GetValue(angle, JXCommonValues::MD_VALUE_ANGLE_V, 1, 0), -1);
    EXPECT_EQ(angle, 3.0);
    int sweepPosition = 0;
    // SWEEP_LASER_POSITION_STATUS cannot be read as an int here and answers -1.
    EXPECT_EQ(data.GetValue(sweepPosition, JXCommonValues::MD_VALUE_SWEEP_LASER_POSITION_STATUS, 1, 0), -1);
    // An empty list is refused with -8. From a non-empty list only the first element, 2.5, is
    // kept.
    EXPECT_EQ(data.SetValue(Q3ValueList<double>(), JXCommonValues::MD_VALUE_POINT_Y, 1, 0), -8);
    EXPECT_EQ(data.SetValue(Q3ValueList<double>({ 2.5, 9.0 }), JXCommonValues::MD_VALUE_POINT_Y, 1, 0), 0);
    double y = 0.0;
    data.GetValue(y, JXCommonValues::MD_VALUE_POINT_Y, 1, 0);
    EXPECT_EQ(y, 2.5);

    CMDStatusSet laser(16);
    laser << 3;
    EXPECT_EQ(data.SetValue(laser, JXCommonValues::MD_VALUE_LASER_STATUS, 1, 0), 0);
    CMDStatusSet read;
    EXPECT_EQ(data.GetValue(read, JXCommonValues::MD_VALUE_LASER_STATUS, 1, 0), 0);
    EXPECT_TRUE(read == laser);
    // The count for ANGLE_V is 1 although nothing was stored for it. The data reports two axes.
    EXPECT_EQ(data.GetValueCount(JXCommonValues::MD_VALUE_ANGLE_V, 3), 1);
    EXPECT_EQ(data.GetAxisCount(), 2);

    // After Reset, the mode reads 0 again.
    data.Reset();
    EXPECT_EQ(data.GetValue(mode, JXCommonValues::MD_VALUE_MODE, 1, 0), 0);
    EXPECT_EQ(mode, 0);
}

TEST_F(ManualDeviceTest, ANewDeviceIsOffAndOffersItsFixedChoices)
{
    CMDManualDevice device;
    EXPECT_EQ(device.GetDeviceType(), CMDCommon::DEVICE_TYPE_MANUAL);
    CMDStatusSet status;
    ASSERT_EQ(
        device.GetActualMeasurement()->GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0), 0);
    // The initial status is a 44-bit set with only DEVICE_OFF set.
    CMDStatusSet off(44);
    off << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    EXPECT_TRUE(status == off);
    EXPECT_EQ(device.GetActualMeasurement()->GetValueCount(JXCommonValues::MD_VALUE_POINT_X, 1), 1);
    EXPECT_EQ(device.GetActualMeasurement()->GetAxisCount(), 2);

    EXPECT_TRUE(device.GetAvailablePorts().isEmpty());
    // The address choices are the pairs (-1,-1) and (0,255), the only averaging is 0.0, and no
    // ports are offered.
    const Q3ValueList<QPair<int, int>> ranges({ qMakePair(-1, -1), qMakePair(0, 255) });
    EXPECT_EQ(device.GetAvailableAddresses(), ranges);
    EXPECT_EQ(device.GetAvailableAveragings(), Q3ValueList<double>({ 0.0 }));

    // In the get mask, the two status values are set and ANGLE_V and the two plane values are not.
    // The set mask for 1 equals it by mutual inclusion, and the take mask is empty.
    const CJXValueSet get = device.GetValuesSetMaskGet(9);
    EXPECT_EQ(get.GetValueSetCnt() > 0, true);
    EXPECT_TRUE(get.IsSet(JXCommonValues::MD_VALUE_SWEEP_LASER_POSITION_STATUS));
    EXPECT_TRUE(get.IsSet(JXCommonValues::MD_VALUE_SERIAL_NUMBER));
    EXPECT_FALSE(get.IsSet(JXCommonValues::MD_VALUE_ANGLE_V));
    EXPECT_FALSE(get.IsSet(JXCommonValues::MD_VALUE_LASER_POSITION_STATUS_PLANE));
    EXPECT_FALSE(get.IsSet(JXCommonValues::MD_VALUE_VIRTUAL_PLANE_1_DISTANCE));
    EXPECT_TRUE(
        device.GetValuesSetMaskSet(1).IsIncluded(get) && get.IsIncluded(device.GetValuesSetMaskSet(1)));
    EXPECT_TRUE(device.GetValuesSetMaskTake(1).IsClear());
    EXPECT_TRUE(device.GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_COORDINATES).IsClear());
    const CMDStatusSet modes = device.GetMeasurementModeMask();
    // Measurement modes 0, 1, 2 and 4 are offered, and 3 is not.
    EXPECT_TRUE(modes.IsSet(0) && modes.IsSet(1) && modes.IsSet(2) && !modes.IsSet(3) && modes.IsSet(4));
}

TEST_F(ManualDeviceTest, MeasurementDataIdsComeOnlyFromTheUserList)
{
    CMDManualDevice device;
    // Obtain and Release bracket the additions.
    device.Obtain();
    for (int id : { 4, 2, 8 })
        ASSERT_NE(device.AddMeasurementData(id, CMDCommon::MEASUREMENT_TYPE_USER), nullptr);
    ASSERT_NE(device.AddMeasurementData(6, CMDCommon::MEASUREMENT_TYPE_SYSTEM), nullptr);
    device.Release();
    // User ids come back in insertion order, 4, 2, 8.
    EXPECT_EQ(device.GetMeasurementDataIds(CMDCommon::MEASUREMENT_TYPE_USER), Q3ValueList<int>({ 4, 2, 8 }));
    // The system list holds data, and still none is named.
    EXPECT_NE(device.GetMeasurementData(6, CMDCommon::MEASUREMENT_TYPE_SYSTEM), nullptr);
    // The system list holds data for id 6, yet the id query gives an empty list for the system
    // type, for 2 and for -1.
    for (int type : { int(CMDCommon::MEASUREMENT_TYPE_SYSTEM), 2, -1 })
        EXPECT_TRUE(device.GetMeasurementDataIds(static_cast<CMDCommon::EMeaurementType>(type)).isEmpty())
            << type;
    // The listed data are the device's own kind.
    EXPECT_NE(dynamic_cast<CMDManualMeasurementData*>(
                  device.GetMeasurementData(8, CMDCommon::MEASUREMENT_TYPE_USER)),
        nullptr);
}

TEST_F(ManualDeviceTest, TheRegistryMakesNoManualControllerButAsksTheDeviceForPorts)
{
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    ASSERT_NE(registry, nullptr);
    // AddDevice refuses the manual type with -1. The port query succeeds with 0 and empties the
    // list, since the device offers no ports.
    EXPECT_EQ(registry->AddDevice(CMDCommon::DEVICE_TYPE_MANUAL, CJXPort::PORT_RS232_1), -1);
    Q3ValueList<CJXPort::EPort> ports;
    ports << CJXPort::PORT_RS232_1;
    EXPECT_EQ(registry->GetAvailableDevicePorts(CMDCommon::DEVICE_TYPE_MANUAL, ports), 0);
    EXPECT_TRUE(ports.isEmpty());
}

TEST_F(ManualDeviceTest, ControllerRequestsFillTheDeviceFromStoredData)
{
    ManualTestController controller;
    CMDDevice* device = controller.GetDevice();
    ASSERT_NE(device, nullptr);
    // A manual controller needs no init time.
    EXPECT_EQ(controller.GetDeviceInitTime(), 0);
    CJXBTResetManager resets;
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resets);
    CMDTask task;
    task.m_iDeviceId = 4;
    task.m_iTaskId = 21;
    task.m_eMeasurementType = CMDCommon::MEASUREMENT_TYPE_USER;

    // Without an event receiver the events are dropped, the results stand.
    EXPECT_EQ(controller.InitializeDevice(task, connection), 1);
    CMDStatusSet status;
    device->GetActualMeasurement()->GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    EXPECT_TRUE(status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY));
    EXPECT_FALSE(status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_OFF));

    controller.GetLatestData()->SetValue(0.25, JXCommonValues::MD_VALUE_POINT_X, 1, 0);
    // The take stores the latest data as user measurement slot 0, with task id 21 as its id.
    // Reading with 0 gives 0.25, while reading with 21 succeeds but gives 0.0.
    EXPECT_EQ(controller.ExecuteTake(task, connection), 0);
    EXPECT_EQ(device->GetUserMeasurementId(0), 21);
    double x = 0.0;
    EXPECT_EQ(device->GetValue(x, 0, JXCommonValues::MD_VALUE_POINT_X, 1, 0), 0);
    EXPECT_EQ(x, 0.25);
    EXPECT_EQ(device->GetValue(x, 21, JXCommonValues::MD_VALUE_POINT_X, 1, 0), 0);
    EXPECT_EQ(x, 0.0);

    task.m_iTaskId = 22;
    task.m_eMeasurementType = CMDCommon::MEASUREMENT_TYPE_SYSTEM;
    // A system take also returns 0, and the system id at slot 0 stays 0.
    EXPECT_EQ(controller.ExecuteTake(task, connection), 0);
    EXPECT_EQ(device->GetSystemMeasurementId(0), 0);
    // ExecuteTask is answered with -2, and posting a null event returns false.
    EXPECT_EQ(controller.ExecuteTask(task, connection), -2);
    EXPECT_FALSE(controller.PostEventSensor(nullptr));
}

TEST_F(ManualDeviceTest, ControllerEventsGoToTheDeviceReceiver)
{
    ManualEventCounter receiver;
    ManualTestController controller;
    controller.GetDevice()->SetEventReceiver(&receiver);
    CJXBTResetManager resets;
    CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resets);
    CMDTask task;
    task.m_iDeviceId = 4;
    task.m_iTaskId = 30;
    task.m_eMeasurementType = CMDCommon::MEASUREMENT_TYPE_USER;
    // Asks for POINT_Y, which the second event's value set must carry.
    task.m_ValueSet.Set(JXCommonValues::MD_VALUE_POINT_Y);
    EXPECT_EQ(controller.InitializeDevice(task, connection), 1);
    EXPECT_EQ(controller.ExecuteTake(task, connection), 0);
    // Posted events reach the receiver only here. Two arrive: the init status with task id 0, then
    // the take with task id 30.
    QCoreApplication::sendPostedEvents(&receiver);
    ASSERT_EQ(receiver.events.size(), 2);
    EXPECT_EQ(receiver.events.at(0).first, 0);
    EXPECT_TRUE(receiver.events.at(0).second.IsSet(JXCommonValues::MD_VALUE_DEVICE_STATUS));
    EXPECT_EQ(receiver.events.at(1).first, 30);
    EXPECT_TRUE(receiver.events.at(1).second.IsSet(JXCommonValues::MD_VALUE_POINT_Y));
}
