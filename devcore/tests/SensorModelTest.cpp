/*
 * Exercises the CMDSensorModel singleton on the DeviceLayerTest fixture, whose families and test
 * controllers let a test install a device type and keep a port's worker busy. Class-wide settings
 * can be changed only while no instance exists. The instance keeps a channel table, the device
 * registry and autodetection requests. Detection and removal are queued on per-port workers, so
 * the tests block a sleep task to see the queued state before releasing it. DeleteInstance waits
 * for those workers and clears the related singletons, and GetInstance then builds a fresh model.
 */
#include "devcore/framework/CMDSensorModel.h"

#include "common/CJXBluetoothName.h"
#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDTaskThread.h"
#include "devcore/tests/DeviceTestFamily.h"

#include <gtest/gtest.h>


using namespace devtest;

using SensorModelTest = DeviceLayerTest;

TEST_F(SensorModelTest, ClassWideSettingsAreFixedWhileTheModelExists)
{
    // Before the instance exists the setters accept their values; the GetInstance call below locks
    // them.
    ASSERT_TRUE(CMDSensorModel::SetExMode(CMDSensorModel::EX_MODE_EX_ONLY));
    ASSERT_TRUE(CMDSensorModel::SetBluetoothMode(CMDCommon::BLUETOOTH_MODE_OFF));
    ASSERT_TRUE(CMDSensorModel::SetKobbelMinVersionLimit(12));
    ASSERT_NE(CMDSensorModel::GetInstance(), nullptr);
    // The log collects messages from here on; each refused setter adds one, in call order.
    MessageLog log;
    EXPECT_FALSE(CMDSensorModel::SetExMode(CMDSensorModel::EX_MODE_NON_EX_ONLY));
    EXPECT_FALSE(CMDSensorModel::SetBluetoothMode(CMDCommon::BLUETOOTH_MODE_DEFAULT));
    EXPECT_FALSE(CMDSensorModel::SetKobbelMinVersionLimit(0));
    EXPECT_EQ(log.Messages(),
        QStringList({ "CMDSensorModel::SetExMode() Error: Ex Mode can not be set when instance of CMDSensorModel "
                      "exists in memory.",
            "CMDSensorModel::SetBluetoothMode() Error: Bluetooth Mode can not be set when instance of "
            "CMDSensorModel exists in memory.",
            "CMDSensorModel::SetKobbelMinVersionLimit() Error: Kobbel minimum version limit can not be set when "
            "instance of CMDSensorModel exists in memory." }));
    // The refused calls left the values chosen before the instance was created.
    EXPECT_EQ(CMDSensorModel::GetExMode(), CMDSensorModel::EX_MODE_EX_ONLY);
    EXPECT_EQ(CMDSensorModel::GetBluetoothMode(), CMDCommon::BLUETOOTH_MODE_OFF);
    EXPECT_EQ(CMDSensorModel::GetKobbelMinVersionLimit(), 12);

    // The registry applies the mode: a radio device without the box prefix is refused.
    CMDDeviceDescription description(CMDCommon::DEVICE_TYPE_BRIXEL);
    description.StorePort(CJXPort::PORT_RADIO_FIRST);
    description.StoreBluetoothName("plain sensor");
    families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    // With Bluetooth off and ex-only mode the description is turned away with -1 and gets no id.
    EXPECT_EQ(CMDSensorModel::GetInstance()->AddDeviceDescription(&description), -1);

    // Deleting the instance unlocks the setters again, so Bluetooth mode and the version limit can
    // go back to default and zero.
    CMDSensorModel::DeleteInstance();
    EXPECT_TRUE(CMDSensorModel::SetBluetoothMode(CMDCommon::BLUETOOTH_MODE_DEFAULT));
    EXPECT_TRUE(CMDSensorModel::SetKobbelMinVersionLimit(0));
}

TEST_F(SensorModelTest, Channels)
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    // Free channels hold id -1, so searching for -1 gives the first free channel: 0 while nothing
    // is assigned.
    EXPECT_EQ(model->GetChannelFromInterfaceId(-1), 0);
    // Channel 16 and channel -1 are refused, and reading channel 16 reports id -1.
    EXPECT_FALSE(model->AssignChannelToInterface(16, 3));
    EXPECT_FALSE(model->AssignChannelToInterface(-1, 3));
    EXPECT_EQ(model->GetChannelInterfaceId(16), -1);
    EXPECT_EQ(model->GetChannelFromInterfaceId(3), -1);
    // A channel may take an id that no device has; after channels 0 and 5 take id 3, the search
    // for 3 gives 0 and the search for -1 moves on to 1.
    EXPECT_TRUE(model->AssignChannelToInterface(0, 3));
    EXPECT_TRUE(model->AssignChannelToInterface(5, 3));
    EXPECT_EQ(model->GetChannelFromInterfaceId(3), 0);
    EXPECT_EQ(model->GetChannelFromInterfaceId(-1), 1);
    // An id that no device has.
    EXPECT_EQ(model->GetInterfaceFromChannel(0), nullptr);
    EXPECT_EQ(model->GetInterfaceFromChannel(1), nullptr);

    families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    const int id = model->AddDevice(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(model->AssignChannelToInterface(2, id));
    // With a real device, channel 2 leads to the same interface object that GetInterfaceFromId
    // returns for its id.
    CMDDeviceInterface* device = model->GetInterfaceFromChannel(2);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetId(), id);
    EXPECT_EQ(model->GetInterfaceFromId(id), device);
    EXPECT_EQ(model->GetAvailableDevices(), Q3ValueList<int>() << id);
    // Loading and saving with the path x both fail, and a null description is refused with -1.
    EXPECT_FALSE(model->LoadConfiguration("x"));
    EXPECT_FALSE(model->SaveConfiguration("x"));
    EXPECT_EQ(model->AddDeviceDescription(nullptr), -1);
}

TEST_F(SensorModelTest, ADetectionIsNotQueuedTwice)
{
    families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    EXPECT_EQ(model->GetAutodetectionStatus(), 0);
    // A running task holds the port's worker, so the detection stays queued
    // however fast it would end.
    TestDeviceController* holder = AddCableDevice(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1);
    ASSERT_NE(holder, nullptr);
    // The sleep task blocks inside the port's worker, so anything queued on that port waits behind
    // it.
    holder->BlockTasksOfKind(CMDTask::TASK_SLEEP);
    ASSERT_GT(holder->Device().SensorSleep(), 0);
    ASSERT_TRUE(holder->WaitUntilBlocked());
    // A positive return means the detection was queued, and the status turns to 1.
    const int first = model->AutoDetectDevices(CJXPort::PORT_RS232_1, Q3ValueList<CMDCommon::EDeviceType>());
    EXPECT_GT(first, 0);
    EXPECT_EQ(model->GetAutodetectionStatus(), 1);
    // A second request for the same port while the first is pending returns -4.
    EXPECT_EQ(model->AutoDetectDevices(CJXPort::PORT_RS232_1, Q3ValueList<CMDCommon::EDeviceType>()), -4);
    holder->Release();
    // Port 0 is refused by the dispatcher without a status change.
    CMDSensorModel::DeleteInstance();
    model = CMDSensorModel::GetInstance();
    EXPECT_EQ(model->AutoDetectDevices(CJXPort::PORT_NONE, Q3ValueList<CMDCommon::EDeviceType>()), -2);
    EXPECT_EQ(model->GetAutodetectionStatus(), 0);
    EXPECT_EQ(model->GetNumberOfDetectedDevices(), 0);
    EXPECT_TRUE(model->GetAutodetectedDevices().isEmpty());
    QObject receiver;
    // The receiver is stored as given and read back as the same pointer.
    model->SetAutodetectEventReceiver(&receiver);
    EXPECT_EQ(model->GetAutodetectEventReceiver(), &receiver);
}

TEST_F(SensorModelTest, ARemovedDeviceStaysDescribedUntilItsWorkerRemovesIt)
{
    families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    EXPECT_FALSE(model->RemoveDevice(42));
    const int id = model->AddDevice(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1);
    TestDeviceController* controller = TestControllerOf(id);
    ASSERT_NE(controller, nullptr);
    // A running task holds the worker, so the removal waits in its queue.
    controller->BlockTasksOfKind(CMDTask::TASK_SLEEP);
    ASSERT_GT(controller->Device().SensorSleep(), 0);
    ASSERT_TRUE(controller->WaitUntilBlocked());

    // The interface goes at once, but the description and the id stay listed until the port worker
    // runs the removal, and a second RemoveDevice is refused meanwhile.
    EXPECT_TRUE(model->RemoveDevice(id));
    EXPECT_EQ(model->GetInterfaceFromId(id), nullptr);
    ASSERT_NE(model->GetDeviceDescription(id), nullptr);
    EXPECT_EQ(model->GetDeviceDescription(id)->GetId(), id);
    EXPECT_EQ(model->GetAvailableDevices(), Q3ValueList<int>() << id);
    EXPECT_FALSE(model->RemoveDevice(id));

    // A task queued behind the removal on the same worker tells when it ran.
    TestDeviceController* witness = AddCableDevice(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_2);
    ASSERT_NE(witness, nullptr);
    // Moving the witness onto the blocked port puts its sleep task behind the queued removal.
    witness->Device().SetCommunicationPort(CJXPort::PORT_RS232_1);
    ASSERT_GT(witness->Device().SensorSleep(), 0);
    controller->Release();
    // Once the witness's task has run, the removal ahead of it has run too, so only the witness
    // remains.
    ASSERT_TRUE(witness->WaitFor([&] { return witness->TaskCount() == 1; }));
    EXPECT_EQ(model->GetAvailableDevices(), Q3ValueList<int>() << witness->GetDeviceId());
    EXPECT_EQ(model->GetDeviceDescription(id), nullptr);
}

TEST_F(SensorModelTest, RadioDevicesOnChannelsZeroAndOneStay)
{
    families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    EXPECT_TRUE(model->SetIdleInterfaces());
    // With no radio devices there is nothing to remove, and the call reports false.
    EXPECT_FALSE(model->RemoveRadioPortDevices());
    const int cable = model->AddDevice(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1);
    QList<int> radio;
    for (long long address : { 0x11LL, 0x22LL, 0x33LL }) {
        CMDDeviceDescription description(CMDCommon::DEVICE_TYPE_BRIXEL);
        // Addresses 0x11, 0x22 and 0x33 give ports PORT_RADIO_FIRST plus 1, 2 and 3, one device
        // per port.
        description.StorePort(CJXPort::EPort(CJXPort::PORT_RADIO_FIRST + int(address / 0x11)));
        description.StoreBluetoothAddress(address);
        description.StoreBluetoothName("sensor");
        radio << model->AddDeviceDescription(&description);
        ASSERT_GE(radio.last(), 0);
    }
    ASSERT_TRUE(model->AssignChannelToInterface(0, cable));
    ASSERT_TRUE(model->AssignChannelToInterface(1, radio[0]));
    // The radio device on channel 1 stays, the two radio devices without a channel are removed,
    // and the cable device is untouched.
    ASSERT_TRUE(model->RemoveRadioPortDevices());
    EXPECT_NE(model->GetInterfaceFromId(radio[0]), nullptr);
    EXPECT_EQ(model->GetInterfaceFromId(radio[1]), nullptr);
    EXPECT_EQ(model->GetInterfaceFromId(radio[2]), nullptr);
    EXPECT_NE(model->GetInterfaceFromId(cable), nullptr);
}

TEST_F(SensorModelTest, DeletingTheModelWaitsForTheWorkersAndStartsAnew)
{
    families.Install(CMDCommon::DEVICE_TYPE_BRIXEL);
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    const int id = model->AddDevice(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1);
    ASSERT_EQ(id, 0);
    ASSERT_TRUE(model->AssignChannelToInterface(0, id));
    TestDeviceController* controller = TestControllerOf(id);
    controller->BlockTasksOfKind(CMDTask::TASK_SLEEP);
    ASSERT_GT(controller->Device().SensorSleep(), 0);
    ASSERT_TRUE(controller->WaitUntilBlocked());

    // The shutdown aborts the long task; the deletion returns after it ended.
    CMDSensorModel::DeleteInstance();
    // The model, task thread, device manager and autodetection controller singletons are all
    // cleared.
    EXPECT_EQ(CMDSensorModel::s_pInstancePrivate, nullptr);
    EXPECT_EQ(CMDTaskThread::s_pInstancePrivate, nullptr);
    EXPECT_EQ(CMDDeviceManager::s_pInstancePrivate, nullptr);
    EXPECT_EQ(CMDAutoDetectionController::s_pInstancePrivate, nullptr);

    // The new model starts empty: no devices, channel 0 free and ids counting from 0 again.
    model = CMDSensorModel::GetInstance();
    EXPECT_TRUE(model->GetAvailableDevices().isEmpty());
    EXPECT_EQ(model->GetChannelInterfaceId(0), -1);
    EXPECT_EQ(model->AddDevice(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::PORT_RS232_1), 0);
}
