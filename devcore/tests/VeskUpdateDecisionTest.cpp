// The firmware update's decisions that need no sensor: the task's
// parameters, the refusals before anything is sent, and which parts go.
#include "common/CJXBTResetManager.h"
#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/DeviceTestFamily.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "devcore/vesk/CMDVeskDevice.h"
#include "devcore/vesk/CMDVeskMeasurementData.h"
#include "devcore/vesk/CMDVeskUpdateController.h"
#include "tests/sim/vesk/VeskUpdateFile.h"
#include "tests/support/MessageLog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>

using namespace JXCommonValues;
using k4test::VeskUpdateFile;

namespace {

// Set on the device in SetUp and on every task VeskUpdDecTask builds, so each task and its
// measurement data belong to that one device.
const int VESK_UPD_DEC_DEVICE_ID = 9;

// The update controller with the sensor's answers set by the test.
class VeskUpdDecController : public CMDVeskUpdateController {
public:
    // Passes the device straight on; the last test passes nullptr to reach the null-device branch
    // of every step.
    explicit VeskUpdDecController(CMDVeskDevice* device)
        : CMDVeskUpdateController(device)
    {
    }

    // Writes the fields the controller otherwise fills from the sensor's answers, so the decisions
    // run with no line open. The cases use 0 and -1 for a sensor that reports no versions.
    void SetSensor(unsigned short deviceClass, int boot, int app)
    {
        m_usDeviceClassId = deviceClass;
        m_iDeviceBootVersion = boot;
        m_iDeviceAppVersion = app;
    }
    // Sets the force flags directly rather than through the task's parameters, so
    // ShouldPartBeFlashed can be checked without ExecuteFwUpdate.
    void SetForce(bool boot, bool app)
    {
        m_bForceBoot = boot;
        m_bForceApp = app;
    }
    // Runs the controller's own parser on the file. The tests treat 0 as a parsed file and only
    // then set the sensor and the flags, so the decisions compare against the file's parts.
    int Parse(const QString& path) { return m_Parser.ParseHexFile(path); }
};

// Builds a firmware update task for the shared device id on RS232_1, with argument 1 and no
// parameters. Callers add the file path and force flags they need.
CMDTask VeskUpdDecTask(int taskId)
{
    CMDTask task;
    task.m_iTaskType = CMDTask::TASK_FIRMWARE_UPDATE;
    task.m_iDeviceId = VESK_UPD_DEC_DEVICE_ID;
    task.m_iTaskId = taskId;
    task.m_ePort = CJXPort::PORT_RS232_1;
    task.m_eMeasurementType = CMDCommon::MEASUREMENT_TYPE_USER;
    task.m_iArgument = 1;
    return task;
}

class VeskUpdateDecisionTest : public devtest::DeviceLayerTest {
protected:
    void SetUp() override
    {
        DeviceLayerTest::SetUp();
        device.SetId(VESK_UPD_DEC_DEVICE_ID);
        device.SetCommunicationPort(CJXPort::PORT_RS232_1);
        device.SetEventReceiver(&receiver);
        // CMDUpdateStatus is one shared instance, so the progress is zeroed here. The tests
        // compare it with 0 after refusals and with 5 after a file was read.
        CMDUpdateStatus::GetInstance()->SetUpdateProgress(0);
    }

    QString WriteFile(const VeskUpdateFile& file, const QString& name)
    {
        // The file goes under the test sysroot's usb directory. An empty path means the write
        // failed; that check does not stop the test.
        const QString path = file.Write(k4test::Sysroot() + "/usb", name);
        EXPECT_FALSE(path.isEmpty());
        return path;
    }

    // The boot part (number 3) and the application part (number 8) of the
    // Vesk class.
    QString BothParts()
    {
        VeskUpdateFile file;
        // Both sections carry class 0x4805. The file name repeats the class and the part numbers 3
        // and 8, so the name and the content agree.
        file.sections << VeskUpdateFile::MakeSection(
            "BOOT", 0x4805, 3, { { 0x1000, VeskUpdateFile::Pattern(64) } })
                      << VeskUpdateFile::MakeSection(
                             "APP", 0x4805, 8, { { 0x8000, VeskUpdateFile::Pattern(64) } });
        return WriteFile(file, VeskUpdateFile::FileName(0x4805, 3, 8));
    }

    CMDDeviceMeasurementData* Data(int taskId)
    {
        // AddMeasurementData runs between Obtain and Release on the device. The returned data is
        // what ExecuteFwUpdate and UpdateAppPart receive, and where the task's parameters are
        // later read back.
        device.Obtain();
        CMDDeviceMeasurementData* data = device.AddMeasurementData(taskId, CMDCommon::MEASUREMENT_TYPE_USER);
        device.Release();
        return data;
    }

    devtest::SensorEventReceiver receiver;
    CMDVeskDevice device;
    CJXBTResetManager resetManager;
    // Members are built in declaration order, so resetManager must stay above connection, whose
    // initializer takes it. The port is never opened in these tests, and several cases check that
    // it stays closed.
    CMDActiveConnectionManager connection { CJXPort::PORT_RS232_1, resetManager };
};

TEST_F(VeskUpdateDecisionTest, WhichPartsAreFlashed)
{
    struct Case {
        const char* what;
        int sensorBoot;
        int sensorApp;
        bool forceBoot;
        bool forceApp;
        bool boot;
        bool app;
    };
    // The file holds boot 3 and application 8. With sensor 3 and 7, boot is equal and application
    // older, so only the application goes; with 2 and 7 both go. Equal or newer versions send
    // nothing, and a forced part goes whatever the sensor reports.
    const Case cases[] = {
        { "only the newer application part", 3, 7, false, false, false, true },
        { "forced boot part too", 3, 7, true, false, true, true },
        { "both older", 2, 7, false, false, true, true },
        { "as new as the file", 3, 8, false, false, false, false },
        { "newer than the file", 4, 9, false, false, false, false },
        { "no versions reported", 0, 0, false, false, false, false },
        { "no versions, application forced", 0, 0, false, true, false, true },
        { "no versions, both forced", -1, -1, true, true, true, true },
    };
    const QString path = BothParts();
    for (const Case& c : cases) {
        // A fresh controller for each case, so no parsed file or flag from the previous case
        // carries over.
        VeskUpdDecController controller(&device);
        ASSERT_EQ(controller.Parse(path), 0);
        controller.SetSensor(0x4805, c.sensorBoot, c.sensorApp);
        controller.SetForce(c.forceBoot, c.forceApp);
        // Validation passes in every case because the sensor's class matches the file's; the part
        // decisions are separate from it.
        EXPECT_EQ(controller.ValidateUpdateProcess(), 0) << c.what;
        EXPECT_EQ(controller.ShouldPartBeFlashed(CMDVeskHexFileParser::SECTION_BOOT), c.boot) << c.what;
        EXPECT_EQ(controller.ShouldPartBeFlashed(CMDVeskHexFileParser::SECTION_APP), c.app) << c.what;
        // SECTION_NONE is never chosen, whatever the versions and flags.
        EXPECT_FALSE(controller.ShouldPartBeFlashed(CMDVeskHexFileParser::SECTION_NONE)) << c.what;
    }
}

TEST_F(VeskUpdateDecisionTest, TheSensorsClassMustBeTheFilesAndAForcedMissingPartIsRefused)
{
    VeskUpdDecController other(&device);
    ASSERT_EQ(other.Parse(BothParts()), 0);
    other.SetSensor(0x4815, 1, 1);
    // The sensor reports class 0x4815 while the file holds 0x4805, so validation refuses with a
    // data format error.
    EXPECT_EQ(other.ValidateUpdateProcess(), CMDCommon::MDERROR_DATA_FORMAT);

    // A boot-only file with the application part forced.
    VeskUpdateFile file;
    file.sections << VeskUpdateFile::MakeSection(
        "BOOT", 0x4805, 3, { { 0x1000, VeskUpdateFile::Pattern(16) } });
    VeskUpdDecController controller(&device);
    // The name promises application 8, but the file holds only the boot section; the parse still
    // succeeds.
    ASSERT_EQ(controller.Parse(WriteFile(file, "Dev4805_03_08.upd")), 0);
    controller.SetSensor(0x4805, 3, 7);
    controller.SetForce(false, true);
    // Validation and ShouldPartBeFlashed both accept the forced application part. The missing
    // section is caught only when UpdateAppPart runs.
    ASSERT_EQ(controller.ValidateUpdateProcess(), 0);
    EXPECT_TRUE(controller.ShouldPartBeFlashed(CMDVeskHexFileParser::SECTION_APP));
    // Refused before a request is built: no port is open here.
    EXPECT_EQ(
        controller.UpdateAppPart(VeskUpdDecTask(3), connection, Data(3)), CMDCommon::MDERROR_DATA_FORMAT);
    EXPECT_FALSE(connection.IsPortOpen());
}

TEST_F(VeskUpdateDecisionTest, ParametersAndFileAreCheckedBeforeAnyRequest)
{
    const QString good = BothParts();
    VeskUpdateFile bad;
    bad.sections << VeskUpdateFile::MakeSection(
        "APP", 0x4805, 8, { { 0x8000, VeskUpdateFile::Pattern(32) } });
    QByteArray broken = bad.Bytes();
    broken.chop(3); // the last record loses its checksum
    const QString brokenPath = k4test::Sysroot() + "/usb/Dev4805_03_08.upd";
    ASSERT_TRUE(k4test::WriteFile(brokenPath, broken));
    // The same content under a name starting in lower case; the case table expects it to be
    // refused as a wrong name.
    const QString lowerCase = k4test::Sysroot() + "/usb/dev4805_03_08.upd";
    ASSERT_TRUE(k4test::WriteFile(lowerCase, bad.Bytes()));

    struct Case {
        const char* what;
        bool withPath;
        QString path;
    };
    const Case cases[] = {
        { "no path", false, QString() },
        { "missing file", true, k4test::Sysroot() + "/usb/Dev4805_03_09.upd" },
        { "malformed last record", true, brokenPath },
        { "wrong name", true, lowerCase },
    };
    // Each case gets its own task id and so its own measurement data.
    int taskId = 20;
    for (const Case& c : cases) {
        // Collects the log messages of this case only, for the path-not-set check below.
        k4test::MessageLog log(true);
        VeskUpdDecController controller(&device);
        CMDTask task = VeskUpdDecTask(taskId++);
        if (c.withPath)
            task.m_Parameters.SetString(MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, c.path);
        // Forcing the boot part does not get any of these files past the checks.
        task.m_Parameters.SetInt(MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT, 1);
        EXPECT_EQ(controller.ExecuteFwUpdate(task, connection, Data(task.m_iTaskId)),
            CMDCommon::MDERROR_DATA_FORMAT)
            << c.what;
        // The path-not-set message appears only when no path parameter was given. In the other
        // cases the refusal comes from the file itself.
        EXPECT_EQ(log.Lines().filter("firmware update file path was not set").size(), c.withPath ? 0 : 1)
            << c.what;
        EXPECT_FALSE(connection.IsPortOpen()) << c.what;
        // Progress stays 0, because the file's share is added only after a file was read.
        EXPECT_EQ(CMDUpdateStatus::GetInstance()->m_dUpdateProgress.load(), 0.0) << c.what;
    }
    QCoreApplication::sendPostedEvents(&receiver);
    // None of the refused cases posted an event.
    EXPECT_TRUE(receiver.events.isEmpty());

    // The parameters land in the task's data.
    CMDTask task = VeskUpdDecTask(30);
    task.m_Parameters.SetString(MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, good);
    task.m_Parameters.SetInt(MD_VALUE_FIRMWARE_UPDATE_FORCE_APP, 1);
    task.m_Parameters.SetInt(MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT, 2);
    CMDDeviceMeasurementData* data = Data(30);
    VeskUpdDecController controller(&device);
    // The call fails because no sensor answers on the port, but only after the parameters were
    // stored and the file was read.
    EXPECT_NE(controller.ExecuteFwUpdate(task, connection, data), 0); // no sensor behind the port
    QString path;
    int forceApp = 0;
    int forceBoot = 0;
    EXPECT_EQ(data->GetValue(path, MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, 1, 0), 0);
    EXPECT_EQ(path, good);
    EXPECT_EQ(data->GetValue(forceApp, MD_VALUE_FIRMWARE_UPDATE_FORCE_APP, 1, 0), 0);
    EXPECT_EQ(forceApp, 1);
    EXPECT_EQ(data->GetValue(forceBoot, MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT, 1, 0), 0);
    // The force values are stored as given, so 2 stays 2.
    EXPECT_EQ(forceBoot, 2);
    // The file was read: its share of the progress and one running event.
    EXPECT_EQ(CMDUpdateStatus::GetInstance()->m_dUpdateProgress.load(), 5.0);
    QCoreApplication::sendPostedEvents(&receiver);
    // Exactly one interim event, for task 30, carrying the file path.
    ASSERT_EQ(receiver.events.size(), 1);
    EXPECT_EQ(receiver.events[0].taskId, 30);
    EXPECT_EQ(receiver.events[0].status, CJXEventSensor::TASK_STATUS_INTERIM);
    EXPECT_TRUE(receiver.events[0].values.IsSet(MD_VALUE_FIRMWARE_UPDATE_FILE_PATH));
}

TEST_F(VeskUpdateDecisionTest, AbortCancelAndMissingDataEndTheUpdateFirst)
{
    CMDTask task = VeskUpdDecTask(40);
    task.m_Parameters.SetString(MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, BothParts());
    {
        VeskUpdDecController controller(&device);
        // Without measurement data the update ends with a communication error before anything
        // else.
        EXPECT_EQ(controller.ExecuteFwUpdate(task, connection, nullptr), CMDCommon::MDERROR_COMMUNICATION);
    }
    {
        // The device controller's abort reaches the update it runs.
        VeskUpdDecController owner(&device);
        VeskUpdDecController controller(&device);
        // The abort is read from the owner controller, so setting it on the owner alone ends this
        // controller's update.
        controller.SetAbortSource(&owner);
        owner.SetAbort(true);
        EXPECT_EQ(controller.ExecuteFwUpdate(task, connection, Data(40)), CMDCommon::MDERROR_ABORT);
    }
    {
        // Marks task 40 as cancelling, so the update ends with MDERROR_MEAS_CANCEL. The mark is
        // removed afterwards so that it does not outlive this block.
        device.SetMeasurementCanceling(40);
        VeskUpdDecController controller(&device);
        EXPECT_EQ(controller.ExecuteFwUpdate(task, connection, Data(40)), CMDCommon::MDERROR_MEAS_CANCEL);
        device.RemoveCancelledMeasurementId(40);
    }
    // None of the three early ends added any progress.
    EXPECT_EQ(CMDUpdateStatus::GetInstance()->m_dUpdateProgress.load(), 0.0);
}

TEST_F(VeskUpdateDecisionTest, RadioBlocksShrinkToFitTheRequestLimit)
{
    struct Case {
        int length;
        int requestLength;
        int expected;
    };
    // In the last row the result is 2, the block's own length, and not the 4 of the row above.
    const Case cases[] = {
        { 512, 540, 472 }, // 512 - 540 + 502 = 474, cut to a multiple of 4
        { 512, 600, 412 }, // 414 -> 412
        { 100, 599, 3 }, // 3 stays
        { 512, 1100, 4 }, // nothing left: the smallest block still goes
        { 2, 1000, 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMDVeskFamilyUpdateController::RadioBlockLength(c.length, c.requestLength), c.expected)
            << c.length << " " << c.requestLength;
}

TEST_F(VeskUpdateDecisionTest, WithoutADeviceEveryStepWarns)
{
    k4test::MessageLog log(true);
    // A controller with no device. Each step below returns MDERROR_OUT_OF_MEMORY and logs the
    // null-device message under its own name.
    VeskUpdDecController controller(nullptr);
    const CMDTask task = VeskUpdDecTask(50);
    CMDVeskMeasurementData data;
    int size = 0;
    EXPECT_EQ(controller.GetDeviceInfo(task, connection, &data), CMDCommon::MDERROR_OUT_OF_MEMORY);
    EXPECT_EQ(controller.PerformUpdate(task, connection, &data), CMDCommon::MDERROR_OUT_OF_MEMORY);
    EXPECT_EQ(controller.StartFlashingProcedure(connection, 0, 1), CMDCommon::MDERROR_OUT_OF_MEMORY);
    EXPECT_EQ(controller.GetRxBufferSize(connection, size), CMDCommon::MDERROR_OUT_OF_MEMORY);
    EXPECT_EQ(controller.EraseFlash(connection, 0, 1), CMDCommon::MDERROR_OUT_OF_MEMORY);
    EXPECT_EQ(controller.WriteFlash(
                  task, connection, &data, CMDHexDataSegmentList(), 256, CMDVeskHexFileParser::SECTION_APP),
        CMDCommon::MDERROR_OUT_OF_MEMORY);
    EXPECT_EQ(controller.EndUpdateProcedure(connection), CMDCommon::MDERROR_OUT_OF_MEMORY);
    EXPECT_EQ(controller.CheckFirmwareCrc(connection, CMDVeskHexFileParser::SECTION_APP),
        CMDCommon::MDERROR_OUT_OF_MEMORY);
    // CommunicationDelay returns nothing; only its log line shows that it noticed the missing
    // device.
    controller.CommunicationDelay();
    // Posting an event fails, with its own null-pointer message.
    EXPECT_FALSE(controller.PostEventSensor(
        new CJXEventSensor(1, 2, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE)));
    for (const char* operation :
        { "GetDeviceInfo", "PerformUpdate", "StartFlashingProcedure", "GetRxBufferSize", "EraseFlash",
            "WriteFlash", "EndUpdateProcedure", "CheckFirmwareCrc", "CommunicationDelay" })
        EXPECT_TRUE(log.Contains(
            QStringLiteral("CMDVeskUpdateController::%1 - null pointer to device class.").arg(operation)))
            << operation;
    EXPECT_TRUE(log.Contains("CMDVeskUpdateController::PostEventSensor: null pointer!"));
    // The timing getters still answer without a device: 0 for the init time and 1000 for the read
    // extension.
    EXPECT_EQ(controller.GetDeviceInitTime(), 0);
    EXPECT_EQ(controller.GetBTCommunicationReadExtendTime(), 1000);
}

} // namespace
