/*
 * Tests the DORV paths of the CMSSensorUpgradeController singleton. These cover choosing the
 * firmware file in the system root by its name, comparing the sensor's version text with it, the
 * Bluetooth permission and block, and finding the sensor on cable or radio and moving channel 0 to
 * the cable. They also cover rounding the update progress and queuing the firmware update on a
 * model cut down to that one sensor. DorvTestDevice and DorvTestController let a family produce a
 * scripted test device whose UpdateFirmware runs the shared VESK request code, so the resulting
 * update task is recorded and can be inspected. TearDown deletes the singleton, so each test gets
 * a new controller instance.
 */
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "devcore/vesk/CMDVeskDeviceShared.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/tests/DevScreensFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

using namespace JXCommonValues;

namespace {

// A VeskGyr device of the test family that starts its update as the real one.
class DorvTestDevice : public devtest::TestDevice {
public:
    using devtest::TestDevice::TestDevice;
    int UpdateFirmware(QString& path, bool forceBoot, bool forceApp) override
    {
        // Replaces the scripted behaviour with the shared VESK request code, so an update becomes
        // a TASK_FIRMWARE_UPDATE carrying the path and force flags that the last test checks.
        return VeskDeviceRequests::UpdateFirmware(*this, path, forceBoot, forceApp);
    }
};

class DorvTestController : public devtest::TestDeviceController {
public:
    explicit DorvTestController(const devtest::TestDeviceScript& script)
        : devtest::TestDeviceController(script)
        , m_Dorv(script)
    {
    }
    // Returns the owned DorvTestDevice, so the controller works on the device with the overriding
    // UpdateFirmware rather than the base controller's device.
    CMDDevice* GetDevice() override { return &m_Dorv; }

private:
    // Built from the same script as the base controller, so both see the same masks.
    DorvTestDevice m_Dorv;
};

} // namespace

class DorvOperationsTest : public DevScreensTest {
protected:
    void TearDown() override
    {
        CMSSensorUpgradeController::DeleteInstance();
        DevScreensTest::TearDown();
    }
    static devtest::TestDeviceScript DorvScript()
    {
        devtest::TestDeviceScript script = ScriptOf(CMDCommon::DEVICE_TYPE_VESKGYR);
        // Both axes accept a take of device status, laser status and version together, the exact
        // set the Bluetooth test later looks for in the recorded take.
        for (int axis : { 0, 1 })
            script.takeMask[axis] << devtest::ValueSetOf({ MD_VALUE_DEVICE_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_VERSION });
        return script;
    }
    void Files(const QStringList& names)
    {
        // An ASSERT in a void helper returns only from the helper, so the calling test carries on
        // after a failed write.
        for (const QString& name : names)
            ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/" + name), "firmware"));
    }
    CMSSensorUpgradeController& Controller() { return *CMSSensorUpgradeController::GetInstance(); }
};

TEST_F(DorvOperationsTest, TheNewestFileByItsApplicationVersion)
{
    struct Case {
        QStringList names;
        QString path;
        QString application;
        QString boot;
    };
    // Names follow Dev4815_<boot>_<application>.upd, and each digit group becomes a version with
    // two decimals: "003_107" gives boot "0.03" and application "1.07", and "12_34" gives "0.12"
    // and "0.34". The newest application wins even against a higher boot, so 003_107 beats
    // 004_106. A lone four-digit name is still chosen as the path but yields no version. The last
    // row has a wrong extension, a different prefix and a missing digit group, and finds nothing.
    const QList<Case> cases = {
        { { "Dev4815_003_105.upd", "Dev4815_003_107.upd" }, "//Dev4815_003_107.upd", "1.07", "0.03" },
        { { "Dev4815_003_107.upd", "Dev4815_004_106.upd" }, "//Dev4815_003_107.upd", "1.07", "0.03" },
        { { "Dev4815_12_34.upd" }, "//Dev4815_12_34.upd", "0.34", "0.12" },
        // 0.34 is older than 1.05 although "34" sorts after "105".
        { { "Dev4815_003_105.upd", "Dev4815_12_34.upd" }, "//Dev4815_003_105.upd", "1.05", "0.03" },
        // A first name of another length gives way; later ones are skipped.
        { { "Dev4815_0003_0105.upd", "Dev4815_12_34.upd", "Dev4815_9_9.upd" }, "//Dev4815_12_34.upd", "0.34",
            "0.12" },
        { { "Dev4815_0003_0105.upd" }, "//Dev4815_0003_0105.upd", "", "" },
        { { "Dev4815_003_108.txt", "Other.upd", "Dev4815.upd" }, "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(' ').toStdString());
        // Clears every .upd and .txt file first, so one case's files cannot win in the next case.
        for (const QString& name : QDir(k4test::Sysroot()).entryList({ "*.upd", "*.txt" }, QDir::Files))
            QFile::remove(k4test::SysPath("/" + name));
        Files(c.names);
        // Scans and stores the result; the getters below only read what was stored.
        Controller().SetFirmwareFilePath();
        EXPECT_EQ(Controller().GetFirmwareFilePath(), c.path);
        EXPECT_EQ(Controller().GetStringAppVersionFromFile(), c.application);
        EXPECT_EQ(Controller().GetStringBootVersionFromFile(), c.boot);
        // The DORV firmware from the file is the application version string itself.
        EXPECT_EQ(Controller().GetDORVSensorFirmwareFromFile(), c.application);
    }
}

TEST_F(DorvOperationsTest, SensorAgainstFile)
{
    // No file: never older, and no update.
    EXPECT_FALSE(Controller().CheckDORVSensorFirmwareVersionFromFile("1.05"));
    // The version check stores no path; only SetFirmwareFilePath does.
    EXPECT_TRUE(Controller().GetFirmwareFilePath().isEmpty());
    PutCableSensor(DorvScript());
    // A DORV sensor is present but there is no file, so the update is refused with -1.
    EXPECT_EQ(Controller().UpgradeDORVSensor(false), -1);

    Files({ "Dev4815_003_107.upd" });
    // No SetFirmwareFilePath call comes first: the check finds the file on its own. True means the
    // sensor is older than the file's 1.07. That holds for "1.05" and for " 1.06 beta" (a leading
    // space and a trailing word are tolerated), but not for an equal "1.07", "1.071" or "2.00".
    EXPECT_TRUE(Controller().CheckDORVSensorFirmwareVersionFromFile("1.05"));
    EXPECT_TRUE(Controller().CheckDORVSensorFirmwareVersionFromFile(" 1.06 beta"));
    EXPECT_FALSE(Controller().CheckDORVSensorFirmwareVersionFromFile("1.07"));
    EXPECT_FALSE(Controller().CheckDORVSensorFirmwareVersionFromFile("1.071"));
    EXPECT_FALSE(Controller().CheckDORVSensorFirmwareVersionFromFile("2.00"));

    // The sensor's own version text, as stored.
    EXPECT_TRUE(Controller().GetDORVSensorFirmwareFromSensor().isNull());
    devtest::TestDeviceController* device = devtest::TestControllerOf(
        CMDSensorModel::GetInstance()->GetChannelInterfaceId(0));
    ASSERT_NE(device, nullptr);
    // Writes to the actual measurement are made between Obtain and Release, the pattern every test
    // here uses.
    device->Device().Obtain();
    device->Device().GetActualMeasurement()->SetValue(QString("1.07b"), MD_VALUE_VERSION, 1, 0);
    device->Device().Release();
    // The stored "1.07b" comes back as "1.07", without the trailing letter.
    EXPECT_EQ(Controller().GetDORVSensorFirmwareFromSensor(), "1.07");
}

TEST_F(DorvOperationsTest, BluetoothPermissionAndBlock)
{
    CMSSensorUpgradeController& c = Controller();
    // Not allowed until AllowDORVBluetoothUpdate(true) is called.
    EXPECT_FALSE(c.IsDORVBluetoothUpdateAllowed());
    c.BlockDORVBluetooth(true);
    c.AllowDORVBluetoothUpdate(true);
    // While blocked, the permission does not take: the answer stays false.
    EXPECT_FALSE(c.IsDORVBluetoothUpdateAllowed());
    c.BlockDORVBluetooth(false);
    c.AllowDORVBluetoothUpdate(true);
    EXPECT_TRUE(c.IsDORVBluetoothUpdateAllowed());
    // With the permission, even a null device counts as an allowed channel.
    EXPECT_TRUE(c.IsDORVDeviceChannelAllowed(nullptr));
    c.BlockDORVBluetooth(true);
    c.AllowDORVBluetoothUpdate(false);
    EXPECT_FALSE(c.IsDORVBluetoothUpdateAllowed());
    // Block and withdrawn permission together also refuse the null device.
    EXPECT_FALSE(c.IsDORVDeviceChannelAllowed(nullptr));
    // Unblocked again, so the rest of the test depends only on the permission.
    c.BlockDORVBluetooth(false);

    // A DORV sensor over Bluetooth without the permission.
    Files({ "Dev4815_003_107.upd" });
    c.SetFirmwareFilePath();
    devtest::TestDeviceController* radio = PutRadioSensor(DorvScript(), "DORV 4815");
    ASSERT_NE(radio, nullptr);
    radio->Device().Obtain();
    // A ready status, so only the missing permission can stop the sensor from counting.
    radio->Device().GetActualMeasurement()->SetValue(
        devtest::StatusOf({ CMDCommon::DEVICE_STATUS_DEVICE_READY }), MD_VALUE_DEVICE_STATUS, 1, 0);
    radio->Device().Release();
    EXPECT_TRUE(c.IsDORVSensorOnBluetooth());
    // Without the permission a radio sensor does not count as being on the cable.
    EXPECT_FALSE(c.IsDORVSensorOnCable());
    // With true the status request is refused for this sensor; with false it is made, as the
    // recorded take below shows.
    EXPECT_FALSE(c.TakeDORVSensorStatus(true));
    EXPECT_EQ(c.UpgradeDORVSensor(true), -1);
    EXPECT_TRUE(c.TakeDORVSensorStatus(false));
    // The take reaches the device asynchronously, so the test waits for the first recorded task.
    ASSERT_TRUE(radio->WaitFor([&] { return radio->TaskCount() > 0; }));
    bool asked = false;
    // Looks for a take of exactly the status, laser and version set.
    for (const devtest::RecordedTask& t : radio->Tasks())
        asked = asked
            || (t.task.m_iTaskType == CMDTask::TASK_TAKE_VALUE
                && devtest::SameValueSet(t.task.m_ValueSet,
                    devtest::ValueSetOf({ MD_VALUE_DEVICE_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_VERSION })));
    EXPECT_TRUE(asked);
    // With the permission the same sensor counts as reachable.
    c.AllowDORVBluetoothUpdate(true);
    // With the permission the radio sensor passes as being on the cable, and the status request
    // with true is made.
    EXPECT_TRUE(c.IsDORVSensorOnCable());
    EXPECT_TRUE(c.TakeDORVSensorStatus(true));
}

TEST_F(DorvOperationsTest, CableSensorStatusAndTheMoveToTheCable)
{
    CMSSensorUpgradeController& c = Controller();
    EXPECT_FALSE(c.IsDORVSensorOnCable());
    // No sensor at all: neither on the cable nor able to take a status.
    EXPECT_FALSE(c.TakeDORVSensorStatus(false));
    // A Brixel sensor is no DORV sensor.
    PutCableSensor(ScriptOf(CMDCommon::DEVICE_TYPE_BRIXEL));
    EXPECT_FALSE(c.IsDORVSensorOnCable());
    EXPECT_FALSE(c.IsDORVSensorOnBluetooth());
    // Removes the Brixel device before the DORV sensor is added.
    devtest::DeleteDeviceLayer();

    devtest::TestDeviceController* cable = PutCableSensor(DorvScript());
    const int cableId = CMDSensorModel::GetInstance()->GetChannelInterfaceId(0);
    // A DORV sensor with no stored status does not count yet.
    EXPECT_FALSE(c.IsDORVSensorOnCable());
    // Both the OFF and the READY status make it count, so any stored status will do.
    for (unsigned int bit : { CMDCommon::DEVICE_STATUS_DEVICE_OFF, CMDCommon::DEVICE_STATUS_DEVICE_READY }) {
        cable->Device().Obtain();
        cable->Device().GetActualMeasurement()->SetValue(devtest::StatusOf({ bit }), MD_VALUE_DEVICE_STATUS, 1, 0);
        cable->Device().Release();
        EXPECT_TRUE(c.IsDORVSensorOnCable()) << bit;
    }
    // On the cable nothing moves; from Bluetooth the channel goes to it.
    c.ForceDORVCableConnection();
    EXPECT_EQ(CMDSensorModel::GetInstance()->GetChannelInterfaceId(0), cableId);
    PutRadioSensor(DorvScript(), "DORV 4815");
    // The radio sensor took channel 0 when it was put.
    EXPECT_NE(CMDSensorModel::GetInstance()->GetChannelInterfaceId(0), cableId);
    c.ForceDORVCableConnection();
    // The force moved channel 0 back to the cable device's id.
    EXPECT_EQ(CMDSensorModel::GetInstance()->GetChannelInterfaceId(0), cableId);
}

TEST_F(DorvOperationsTest, ProgressInWholePercent)
{
    struct Case {
        double progress;
        double shown;
    };
    // Rounded to whole percent, halves up: 99.6 gives 100, 99.4 gives 99, 12.5 gives 13.
    for (const Case& c : { Case { 99.6, 100.0 }, Case { 99.4, 99.0 }, Case { 0.0, 0.0 }, Case { 12.5, 13.0 } }) {
        // A fresh status for each case, so the progress starts at zero instead of building on the
        // previous case.
        CMDUpdateStatus::DeleteInstance();
        // Zero is not added, so that case reads the fresh status as it is.
        if (c.progress > 0)
            CMDUpdateStatus::GetInstance()->IncreaseUpdateProgress(c.progress);
        EXPECT_DOUBLE_EQ(Controller().GetDORVProgress(), c.shown) << c.progress;
    }
}

TEST_F(DorvOperationsTest, TheUpdateStartsOnAModelOfThatOneSensor)
{
    // The VeskGyr row makes devices that queue the update as the real one.
    families.Install(CMDCommon::DEVICE_TYPE_VESKGYR, DorvScript());
    // A family whose factories build DorvTestController and DorvTestDevice, so the VeskGyr device
    // created below runs the real update request.
    CMDDeviceManager::SDeviceFamily family;
    const devtest::TestDeviceScript script = DorvScript();
    family.m_fnCreateController = [script]() -> CMDDeviceController* { return new DorvTestController(script); };
    family.m_fnCreateDevice = [script]() -> CMDDevice* { return new DorvTestDevice(script); };
    ASSERT_TRUE(CMDDeviceManager::SetDeviceFamily(CMDCommon::DEVICE_TYPE_VESKGYR, family, nullptr));
    Files({ "Dev4815_003_107.upd" });

    CMDDeviceDescription description(CMDCommon::DEVICE_TYPE_VESKGYR);
    description.StorePort(CJXPort::PORT_RS232_1);
    const int id = CMDDeviceManager::GetInstance()->AddDeviceDescription(description, false);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
    // A Brixel sensor takes channel 0, and the next line gives the channel back, leaving two
    // devices known to the model.
    PutCableSensor(ScriptOf(CMDCommon::DEVICE_TYPE_BRIXEL));
    ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
    EXPECT_EQ(CMDSensorModel::GetInstance()->GetAvailableDevices().size(), 2);

    CMSSensorUpgradeController& c = Controller();
    c.SetFirmwareFilePath();
    // The returned request id reappears as the update task's id.
    const int request = c.UpgradeDORVSensor(true);
    ASSERT_GE(request, 0);
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    // Starting the update leaves only the channel's VeskGyr on the cable in the model; the Brixel
    // device is gone.
    ASSERT_EQ(model->GetAvailableDevices().size(), 1);
    CMDDeviceInterface* device = model->GetInterfaceFromChannel(0);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetDeviceType(), CMDCommon::DEVICE_TYPE_VESKGYR);
    EXPECT_EQ(device->GetCommunicationPort(), CJXPort::PORT_RS232_1);
    // The state reads REQUESTED as soon as the call returns, before the task is seen on the
    // device.
    EXPECT_EQ(CMDUpdateStatus::GetInstance()->m_iUpdateState.load(), int(CMDUpdateStatus::UPDATE_STATE_REQUESTED));
    devtest::TestDeviceController* controller = devtest::TestControllerOf(model->GetChannelInterfaceId(0));
    ASSERT_NE(controller, nullptr);
    // The update task is queued asynchronously, so the test waits until one has been recorded.
    ASSERT_TRUE(controller->WaitFor([&] {
        for (const devtest::RecordedTask& t : controller->Tasks())
            if (t.task.m_iTaskType == CMDTask::TASK_FIRMWARE_UPDATE)
                return true;
        return false;
    }));
    for (const devtest::RecordedTask& t : controller->Tasks()) {
        if (t.task.m_iTaskType != CMDTask::TASK_FIRMWARE_UPDATE)
            continue;
        EXPECT_EQ(t.task.m_iTaskId, request);
        EXPECT_EQ(t.task.m_Parameters.GetString(MD_VALUE_FIRMWARE_UPDATE_FILE_PATH), "//Dev4815_003_107.upd");
        // Both force flags arrive as 1 when the update is started with true.
        EXPECT_EQ(t.task.m_Parameters.GetInt(MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT), 1);
        EXPECT_EQ(t.task.m_Parameters.GetInt(MD_VALUE_FIRMWARE_UPDATE_FORCE_APP), 1);
    }
}
