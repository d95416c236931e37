/*
 * Tests the DORV sensor firmware upgrade wizard against a VeskGyr device family made of test
 * doubles, with an update file written to the system path and the CMDUpdateStatus singleton reset
 * around each test. Helpers register sensors on a port, write status bits and a version into the
 * channel 0 device, answer requests, feed sensor events to the wizard and collect the firmware
 * update tasks the test controller recorded. The tests cover where the labels and key captions are
 * drawn, the Bluetooth permission, the questions asked on sensor events, how update events end the
 * wizard, the ways out once the update has started and the animated version text.
 */
#include "common/CJXPort.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "devcore/vesk/CMDVeskDeviceShared.h"
#include "devscreens/CMSDORVSensorFirmwareUpgrade.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/tests/WizardFixture.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/tests/ModalTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

using namespace JXCommonValues;

namespace {

// A VeskGyr device of the test family that queues its update as the real one.
class DsuDorvDevice : public devtest::TestDevice {
public:
    using devtest::TestDevice::TestDevice;
    // Forwards to VeskDeviceRequests::UpdateFirmware with the path and both force flags, so the
    // update is queued as for the device it stands for; UpdateTasks later reads the force flags
    // back from the recorded task.
    int UpdateFirmware(QString& path, bool forceBoot, bool forceApp) override
    {
        return VeskDeviceRequests::UpdateFirmware(*this, path, forceBoot, forceApp);
    }
};

// Controller whose GetDevice hands out its own DsuDorvDevice, so the device it drives is the one
// that overrides UpdateFirmware.
class DsuDorvController : public devtest::TestDeviceController {
public:
    explicit DsuDorvController(const devtest::TestDeviceScript& script)
        : devtest::TestDeviceController(script)
        , m_Dorv(script)
    {
    }
    CMDDevice* GetDevice() override { return &m_Dorv; }

private:
    // Held by value and built from the same script, so it lives exactly as long as the controller.
    DsuDorvDevice m_Dorv;
};

} // namespace

// Opens the wizard's state to the tests.
class DsuWizard : public CMSDORVSensorFirmwareUpgrade {
public:
    // Created without a parent; the fixture owns it through a unique_ptr and deletes it in
    // TearDown.
    DsuWizard()
        : CMSDORVSensorFirmwareUpgrade(nullptr)
    {
    }
    using CMSDORVSensorFirmwareUpgrade::m_bUpdateStarted;
    using CMSDORVSensorFirmwareUpgrade::m_iStep;
    using CMSDORVSensorFirmwareUpgrade::m_iUpdateTaskId;
    using CMSDORVSensorFirmwareUpgrade::m_strFileVersion;
    using CMSDORVSensorFirmwareUpgrade::m_strSensorVersion;
};

class DORVSensorFirmwareUpgradeTest : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        // Clears update state a previous test may have left, since several tests write
        // m_iUpdateState directly.
        CMDUpdateStatus::DeleteInstance();
        const devtest::TestDeviceScript script = Script();
        // The script is installed for the VeskGyr type first; the family set just after replaces
        // the controller and device creators with the DORV doubles, both capturing the script by
        // value.
        families.Install(CMDCommon::DEVICE_TYPE_VESKGYR, script);
        CMDDeviceManager::SDeviceFamily family;
        family.m_fnCreateController = [script]() -> CMDDeviceController* { return new DsuDorvController(script); };
        family.m_fnCreateDevice = [script]() -> CMDDevice* { return new DsuDorvDevice(script); };
        ASSERT_TRUE(CMDDeviceManager::SetDeviceFamily(CMDCommon::DEVICE_TYPE_VESKGYR, family, nullptr));
        // The update file the wizard works with; TearDown removes it again.
        ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/Dev4815_003_107.upd"), "firmware"));
    }
    void TearDown() override
    {
        // The wizard goes before the base TearDown runs, while the device layer and singletons are
        // still in place.
        wizard.reset();
        QFile::remove(k4test::SysPath("/Dev4815_003_107.upd"));
        CMDUpdateStatus::DeleteInstance();
        WizardFixture::TearDown();
    }

    // Adds device status, laser status and version to the masks of both axes, 0 and 1, on top of
    // what the VeskGyr script already has.
    static devtest::TestDeviceScript Script()
    {
        devtest::TestDeviceScript script = ScriptOf(CMDCommon::DEVICE_TYPE_VESKGYR);
        for (int axis : { 0, 1 })
            script.takeMask[axis] << devtest::ValueSetOf({ MD_VALUE_DEVICE_STATUS, MD_VALUE_LASER_STATUS, MD_VALUE_VERSION });
        return script;
    }
    // A DORV sensor registered on the port, optionally on channel 0.
    int Sensor(CJXPort::EPort port, bool onChannel = true)
    {
        // A radio port also gets a Bluetooth name and address; a cable port gets only the port.
        CMDDeviceDescription description(CMDCommon::DEVICE_TYPE_VESKGYR);
        description.StorePort(port);
        if (CJXPort::IsRadioPort(port)) {
            description.StoreBluetoothName("DORV 4815");
            description.StoreBluetoothAddress(0x0012345678ABLL);
        }
        const int id = CMDDeviceManager::GetInstance()->AddDeviceDescription(description, false);
        EXPECT_GE(id, 0);
        // Passing false leaves channel 0 free, so a cable sensor can be known to the manager while
        // a radio sensor sits on the channel.
        if (onChannel) {
            EXPECT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
        }
        return id;
    }
    static CMDDevice* ChannelDevice()
    {
        // Null when channel 0 has no interface or one that is not a CMDDevice; callers assert on
        // it.
        return dynamic_cast<CMDDevice*>(CMDSensorModel::GetInstance()->GetInterfaceFromChannel(0));
    }
    // The sensor on channel 0 reports the status bits and the version.
    static void Report(std::initializer_list<unsigned int> bits, const QString& version = "1.05")
    {
        CMDDevice* device = ChannelDevice();
        // An ASSERT in a void helper only returns from the helper; the calling test carries on.
        ASSERT_NE(device, nullptr);
        device->Obtain();
        device->GetActualMeasurement()->SetValue(devtest::StatusOf(bits), MD_VALUE_DEVICE_STATUS, 1, 0);
        // An empty version leaves the stored version as it was and changes only the status.
        if (!version.isEmpty())
            device->GetActualMeasurement()->SetValue(version, MD_VALUE_VERSION, 1, 0);
        device->Release();
    }
    // The answer of request `id` with the status bits, as the update task stores it.
    static void Answer(int id, std::initializer_list<unsigned int> bits)
    {
        CMDDevice* device = ChannelDevice();
        ASSERT_NE(device, nullptr);
        device->Obtain();
        // Finds the system measurement for request `id` or creates it, then restricts its mask to
        // the device status alone; Answer(id, {}) stores an empty status set.
        CMDDeviceMeasurementData* data = device->GetMeasurementData(id, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
        if (!data)
            data = device->AddMeasurementData(id, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
        data->m_aValueSetMask[0] = devtest::ValueSetOf({ MD_VALUE_DEVICE_STATUS });
        data->SetValue(devtest::StatusOf(bits), MD_VALUE_DEVICE_STATUS, 1, 0);
        device->Release();
    }
    // The channel 0 interface id, which Event passes to the wizard as the device id.
    static int ChannelId() { return CMDSensorModel::GetInstance()->GetChannelInterfaceId(0); }
    static CMSSensorUpgradeController& Controller() { return *CMSSensorUpgradeController::GetInstance(); }

    void Open()
    {
        // Replaces any earlier wizard, so a test loop can open a fresh one each round.
        wizard.reset(new DsuWizard);
        OpenWizard(wizard.get());
    }
    void ToWaitingStep() { EnterTwice(wizard.get(), CMSDORVSensorFirmwareUpgrade::STEP_WAITING); }
    // An event with an empty value set; by default request 0 and done, while the end tests pass
    // the update task's id.
    void Event(bool done = true, int request = 0) { wizard->OnSensor(ChannelId(), request, CJXValueSet(), done); }
    // The update tasks queued on the channel's device.
    QList<CMDTask> UpdateTasks()
    {
        QList<CMDTask> tasks;
        devtest::TestDeviceController* controller = devtest::TestControllerOf(ChannelId());
        if (!controller)
            return tasks;
        controller->WaitFor([&] {
            for (const devtest::RecordedTask& t : controller->Tasks())
                if (t.task.m_iTaskType == CMDTask::TASK_FIRMWARE_UPDATE)
                    return true;
            return false;
        }, 2000);
        for (const devtest::RecordedTask& t : controller->Tasks())
            if (t.task.m_iTaskType == CMDTask::TASK_FIRMWARE_UPDATE)
                tasks << t.task;
        return tasks;
    }
    QString Title() const { return wizard->m_pLTitleMessage->text(); }
    QString Information() const { return wizard->m_pLInformation->text(); }

    std::unique_ptr<DsuWizard> wizard;
};

// The white step title lies on the dark title band, the dark information
// below it on the light screen.
TEST_F(DORVSensorFirmwareUpgradeTest, TitleLiesOnItsBandAndTheInformationOnTheScreen)
{
    // Checks the pixel lightness of the grabbed window: below 128 inside the title corners, above
    // 160 inside the information label.
    Open();
    const QImage shot = wizard->grab().toImage();
    const QRect title = wizard->m_pLTitleMessage->geometry();
    const QRect information = wizard->m_pLInformation->geometry();
    ASSERT_EQ(title, QRect(155, 29, 155, 50));
    // Corners of the labels, away from their centred text.
    for (const QPoint& at : { title.topLeft() + QPoint(3, 2), title.bottomRight() - QPoint(3, 2) })
        EXPECT_LT(QColor(shot.pixel(at)).lightness(), 128) << at.x() << "," << at.y();
    // Top-left, 40 pixels above the bottom-left and bottom-right, each moved 3 pixels in from the
    // label's side.
    for (const QPoint& at : { information.topLeft() + QPoint(3, 2), information.bottomLeft() + QPoint(3, -40),
             information.bottomRight() - QPoint(3, 2) })
        EXPECT_GT(QColor(shot.pixel(at)).lightness(), 160) << at.x() << "," << at.y();
}

// The keys' captions stand on their keys: Again on the right key as Next
// (it was centred from x 260, past the key and the screen's edge).
TEST_F(DORVSensorFirmwareUpgradeTest, TheRightKeysCaptionStandsOnTheKey)
{
    Open();
    // Each of the two steps shows a caption on the right key; both are checked with one scan.
    for (int step : { int(CMSDORVSensorFirmwareUpgrade::STEP_INTRODUCTION),
             int(CMSDORVSensorFirmwareUpgrade::STEP_FAILED) }) {
        wizard->ShowStep(step);
        const QImage shot = wizard->grab().toImage();
        // The caption's ink: right of the key's end (x 293) and inside it.
        int outside = 0;
        int inside = 0;
        // Rows 196 to 211 from x 210 to the right edge; a pixel with lightness below 80 at x 293
        // or beyond counts as outside the key.
        for (int y = 196; y < 212; ++y) {
            for (int x = 210; x < shot.width(); ++x) {
                if (QColor(shot.pixel(x, y)).lightness() < 80)
                    ++(x >= 293 ? outside : inside);
            }
        }
        EXPECT_GT(inside, 0) << step;
        EXPECT_EQ(outside, 0) << step;
    }
}

// Per case: no sensor or a radio sensor opens with the permission allowed and the waiting step
// shows T3552; a cable sensor opens with it refused and shows T2602.
TEST_F(DORVSensorFirmwareUpgradeTest, OpeningTakesTheBluetoothPermissionFromChannelZero)
{
    struct Case {
        const char* name;
        int port; // -1: no sensor
        bool allowed;
        QString information;
    };
    const QList<Case> cases = {
        { "radio", CJXPort::PORT_RADIO_FIRST, true, "T3552" },
        { "cable", CJXPort::PORT_RS232_1, false, "T2602" },
        { "none", -1, true, "T3552" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty device layer, so the previous case's sensor is gone.
        devtest::DeleteDeviceLayer();
        if (c.port >= 0)
            Sensor(CJXPort::EPort(c.port));
        // A block left from before goes with the opening.
        Controller().BlockDORVBluetooth(true);
        Open();
        EXPECT_EQ(Controller().IsDORVBluetoothUpdateAllowed(), c.allowed);
        EXPECT_EQ(Information(), "T2633");
        ToWaitingStep();
        EXPECT_EQ(Information(), c.information);
    }
    // Both versions on the first page.
    Sensor(CJXPort::PORT_RS232_1);
    // A cable sensor ready at 1.05 makes the first page show both versions, 1.05 and 1.07.
    Report({ CMDCommon::DEVICE_STATUS_DEVICE_READY }, "1.05");
    Open();
    EXPECT_EQ(Title(), "T2597");
    EXPECT_EQ(Information(), "T2598 1.05 1.07");
}

TEST_F(DORVSensorFirmwareUpgradeTest, AnAnsweringCableSensorStartsTheUpdate)
{
    // Runs once plain and once with key 0x301B pressed first, which must show box T9006 and make
    // the queued task carry 1 in both force parameters.
    for (bool force : { false, true }) {
        SCOPED_TRACE(force);
        devtest::DeleteDeviceLayer();
        CMDUpdateStatus::DeleteInstance();
        Sensor(CJXPort::PORT_RS232_1);
        Report({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
        Open();
        // Records the text of each message box opened while it lives.
        MvBoxAnswerer boxes;
        if (force)
            wizard->OnNumericKey(0x301B);
        EXPECT_EQ(boxes.texts, force ? QStringList { "T9006" } : QStringList());
        ToWaitingStep();
        // A ready cable sensor answering in the waiting step moves to STEP_UPDATE and queues
        // exactly one task, whose id the wizard keeps.
        Event();
        ASSERT_EQ(wizard->GetStep(), CMSDORVSensorFirmwareUpgrade::STEP_UPDATE);
        EXPECT_TRUE(wizard->IsUpdateStarted());
        EXPECT_EQ(Title(), "T2603");
        EXPECT_GE(wizard->GetUpdateTaskId(), 0);
        const QList<CMDTask> tasks = UpdateTasks();
        ASSERT_EQ(tasks.size(), 1);
        EXPECT_EQ(tasks[0].m_iTaskId, wizard->GetUpdateTaskId());
        EXPECT_EQ(tasks[0].m_Parameters.GetInt(MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT), force ? 1 : 0);
        EXPECT_EQ(tasks[0].m_Parameters.GetInt(MD_VALUE_FIRMWARE_UPDATE_FORCE_APP), force ? 1 : 0);
        // Cleared before the next round and before teardown, since a started update changes how
        // the wizard is left.
        wizard->m_bUpdateStarted = false;
    }
}

// Each case puts the wizard in step 3 with update task 40, stores the status bits as request 40's
// answer and sets the update state; e.g. a ready status with state 3 and done leads to step 4, a
// communication error with state 2 and done to step 6, any event not done keeps step 3.
TEST_F(DORVSensorFirmwareUpgradeTest, TheUpdateTasksEventsDecideTheEnd)
{
    using C = CMDCommon;
    struct Case {
        const char* name;
        QList<unsigned int> bits;
        bool done;
        int state;
        int request; // 0: the update task's
        int step;
    };
    const QList<Case> cases = {
        { "ready, closing", { C::DEVICE_STATUS_DEVICE_READY }, true, 3, 0, 4 },
        { "off, closing", { C::DEVICE_STATUS_DEVICE_OFF }, true, 3, 0, 4 },
        { "ready, progress", { C::DEVICE_STATUS_DEVICE_READY }, false, 2, 0, 3 },
        { "communication error", { C::DEVICE_STATUS_COMMUNICATION_ERROR }, true, 2, 0, 6 },
        { "no update running", {}, true, 0, 0, 6 },
        { "still running", {}, false, 2, 0, 3 },
        { "another request", { C::DEVICE_STATUS_COMMUNICATION_ERROR }, true, 0, 5, 3 },
    };
    Sensor(CJXPort::PORT_RS232_1);
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wizard->m_iStep = 3;
        wizard->m_iUpdateTaskId = 40;
        CMDDevice* device = ChannelDevice();
        ASSERT_NE(device, nullptr);
        device->Obtain();
        CMDDeviceMeasurementData* data = device->GetMeasurementData(40, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
        if (!data)
            data = device->AddMeasurementData(40, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
        data->m_aValueSetMask[0] = devtest::ValueSetOf({ MD_VALUE_DEVICE_STATUS });
        // A status set of DEVICE_STATUS_COUNT bits with only the case's bits set.
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        for (unsigned int bit : c.bits)
            status.Set(bit);
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
        device->Release();
        CMDUpdateStatus::GetInstance()->m_iUpdateState = c.state;
        // Case request 0 stands for the task's 40; request 5 is an answer to another request and
        // leaves step 3 unchanged.
        Event(c.done, c.request ? c.request : 40);
        EXPECT_EQ(wizard->GetStep(), c.step);
    }
    // Unknown devices are ignored.
    wizard->m_iStep = 3;
    CMDUpdateStatus::GetInstance()->m_iUpdateState = 0;
    // Device 9999 is not channel 0's interface, so the event is ignored even with done and a
    // failed update state.
    wizard->OnSensor(9999, 40, CJXValueSet(), true);
    EXPECT_EQ(wizard->GetStep(), 3);
    wizard->m_bUpdateStarted = false;
}

TEST_F(DORVSensorFirmwareUpgradeTest, ABluetoothSensorWithoutPermissionIsAskedForTheCable)
{
    // The cable sensor is registered off channel 0 so the wizard has it to move to; the radio
    // sensor takes channel 0.
    const int cable = Sensor(CJXPort::PORT_RS232_1, false);
    Sensor(CJXPort::PORT_RADIO_FIRST);
    Report({ CMDCommon::DEVICE_STATUS_DEVICE_READY });
    Open();
    Controller().AllowDORVBluetoothUpdate(false);
    ToWaitingStep();
    {
        // One down then Enter picks the second answer: the channel moves to the cable sensor, the
        // permission stays refused and the wizard stays in step 2.
        MvBoxAnswerer boxes({ { 0x3003, 0x3008 } });
        Event();
        EXPECT_EQ(boxes.texts, QStringList { "T3553" });
    }
    EXPECT_FALSE(Controller().IsDORVBluetoothUpdateAllowed());
    EXPECT_EQ(ChannelId(), cable);
    EXPECT_EQ(wizard->GetStep(), 2);
    // Yes keeps the radio link and allows it.
    devtest::DeleteDeviceLayer();
    Sensor(CJXPort::PORT_RADIO_FIRST);
    // Unblocked and refused again so the question comes up as it did the first time.
    Controller().BlockDORVBluetooth(false);
    Controller().AllowDORVBluetoothUpdate(false);
    {
        MvBoxAnswerer boxes;
        Event();
        EXPECT_EQ(boxes.texts, QStringList { "T3553" });
    }
    EXPECT_TRUE(Controller().IsDORVBluetoothUpdateAllowed());
}

TEST_F(DORVSensorFirmwareUpgradeTest, ABluetoothSensorWithPermissionGetsThreeChoices)
{
    struct Case {
        int answerKeys; // downs before Enter
        bool allowed;
        bool movedToCable;
        int step;
    };
    // Downs before Enter pick the answer: none keeps the radio link allowed in step 2, one moves
    // to the cable and refuses it, two force the update into step 3.
    for (const Case& c : { Case { 0, true, false, 2 }, Case { 1, false, true, 2 }, Case { 2, true, false, 3 } }) {
        SCOPED_TRACE(c.answerKeys);
        devtest::DeleteDeviceLayer();
        Sensor(CJXPort::PORT_RS232_1, false);
        Sensor(CJXPort::PORT_RADIO_FIRST);
        Open();
        ASSERT_TRUE(Controller().IsDORVBluetoothUpdateAllowed());
        ToWaitingStep();
        QList<int> options;
        int defaultOption = -1;
        int timeout = -1;
        QObject context;
        // The hook records the box's options, default and timeout and then posts the case's keys;
        // `context` limits the hook to this round.
        k4test::WhenModalRuns<CJXMessageBox>(&context, [&](CJXMessageBox* box) {
            EXPECT_EQ(box->GetText(), "T3565");
            options = box->GetOptionIds();
            defaultOption = box->GetDefaultOption();
            timeout = box->GetTimeout();
            QList<int> keys;
            for (int i = 0; i < c.answerKeys; ++i)
                keys << 0x3003;
            k4test::PostKeys(box->m_pLWList, keys << 0x3008);
        });
        // The sensor answers on the radio link but not with a ready status.
        Event();
        // Three options with the first as default, closing on its own after 60.
        EXPECT_EQ(options, (QList<int> { 1, 2, 3 }));
        EXPECT_EQ(defaultOption, 1);
        EXPECT_EQ(timeout, 60);
        EXPECT_EQ(Controller().IsDORVBluetoothUpdateAllowed(), c.allowed);
        // By the port: the update replaces the model and its ids.
        ASSERT_NE(ChannelDevice(), nullptr);
        EXPECT_EQ(ChannelDevice()->GetCommunicationPort() == CJXPort::PORT_RS232_1, c.movedToCable);
        EXPECT_EQ(wizard->GetStep(), c.step);
        if (c.step == 3) {
            EXPECT_TRUE(wizard->IsForceUpdate());
            const QList<CMDTask> tasks = UpdateTasks();
            ASSERT_EQ(tasks.size(), 1);
            EXPECT_EQ(tasks[0].m_Parameters.GetInt(MD_VALUE_FIRMWARE_UPDATE_FORCE_APP), 1);
        }
        wizard->m_bUpdateStarted = false;
    }
}

TEST_F(DORVSensorFirmwareUpgradeTest, AnUnansweringSensorIsAskedOnceUntilAnswered)
{
    // On the cable but without a status: not reachable, not on Bluetooth.
    Sensor(CJXPort::PORT_RS232_1);
    Open();
    ToWaitingStep();
    int asked = 0;
    QObject context;
    // Counts the questions; the two events sent while the box is open must not raise a second one.
    k4test::WhenModalRuns<CJXMessageBox>(&context, [&](CJXMessageBox* box) {
        ++asked;
        // More events while the question is open ask nothing more.
        Event();
        Event();
        k4test::PostKeys(box->m_pLWList, { 0x3003, 0x3008 });
    });
    Event();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(wizard->IsForceQuestionAsked());
    // After the answer a hint with T3554 remains on screen and the wizard stays in step 2.
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText() : QString(),
        "T3554");
    EXPECT_EQ(wizard->GetStep(), 2);
    // Answered: the next event asks again; Yes forces the update.
    {
        MvBoxAnswerer boxes;
        Event();
        EXPECT_EQ(boxes.texts, QStringList { "T3556" });
    }
    EXPECT_EQ(wizard->GetStep(), 3);
    EXPECT_TRUE(wizard->IsForceUpdate());

    // A failure; the right button starts again and the question may come again.
    CMDUpdateStatus::GetInstance()->m_iUpdateState = 0;
    Answer(wizard->GetUpdateTaskId(), {});
    Event(true, wizard->GetUpdateTaskId());
    ASSERT_EQ(wizard->GetStep(), 6);
    EXPECT_EQ(Title(), "T2609");
    // The right key starts over at step 1, clears the question flag and the task id; the second
    // press goes on, so the next event asks T3556 again.
    wizard->OnHardKey(0x3008);
    EXPECT_EQ(wizard->GetStep(), 1);
    EXPECT_FALSE(wizard->IsForceQuestionAsked());
    EXPECT_EQ(wizard->GetUpdateTaskId(), -1);
    wizard->OnHardKey(0x3008);
    {
        MvBoxAnswerer boxes({ { 0x3003, 0x3008 } });
        Event();
        EXPECT_EQ(boxes.texts, QStringList { "T3556" });
    }
    wizard->m_bUpdateStarted = false;
}

TEST_F(DORVSensorFirmwareUpgradeTest, OnceStartedEveryWayOutLeadsToPoweringOff)
{
    Sensor(CJXPort::PORT_RS232_1);
    Open();
    {
        // Before the start: leaving is asked, and done on Yes.
        MvBoxAnswerer boxes;
        // Before the start, leaving asks T2641 and leaves on the answer, counted as one previous
        // switch.
        wizard->OnHardKey(0x3009);
        EXPECT_EQ(boxes.texts, QStringList { "T2641" });
        EXPECT_EQ(manager.previousSwitches, 1);
    }
    wizard->m_iStep = 3;
    // Step 3 read back through ReadSettings makes the update count as started.
    wizard->ReadSettings();
    ASSERT_TRUE(wizard->IsUpdateStarted());
    // The menu key in step 3: a hint in the bottom-left corner for 3 s.
    EXPECT_TRUE(wizard->OnHardKey(0x300D));
    ASSERT_NE(CJXHintWidget::s_pCurrentHintWidget, nullptr);
    EXPECT_EQ(CJXHintWidget::s_pCurrentHintWidget->GetText(), "T2507");
    CJXHintWidget::HideMessage();
    // Left and right are consumed but change nothing.
    EXPECT_TRUE(wizard->OnJoystick(0x3001));
    EXPECT_EQ(wizard->GetSelection(), 0);
    ExpectBackAsksThenPowersOff(wizard.get());
    // Stops here if the shared back-key check failed fatally.
    if (HasFatalFailure())
        return;

    service.ClearCommands();
    // In step 4, the back key, the menu key and quitting each ask T2642 and each lead to a command
    // to the service, with no further switch back.
    wizard->m_iStep = 4;
    {
        MvBoxAnswerer boxes;
        wizard->OnHardKey(0x3009);
        wizard->OnHardKey(0x300D);
        wizard->OnQuitApplication(false);
        EXPECT_EQ(boxes.texts, QStringList({ "T2642", "T2642", "T2642" }));
    }
    ASSERT_TRUE(service.WaitForCommands(3));
    EXPECT_EQ(manager.previousSwitches, 1);
    wizard->m_bUpdateStarted = false;
}

TEST_F(DORVSensorFirmwareUpgradeTest, TheVersionTextTakesSevenPaints)
{
    Open();
    auto frame = [this] {
        QString first, middle, last;
        // Each call gives the next frame of the animation.
        wizard->GetAnimatedProgressText(first, middle, last);
        return QStringList { first, middle, last };
    };
    wizard->m_strSensorVersion = "1.05";
    wizard->m_strFileVersion.clear();
    // With no file version all three parts stay empty.
    EXPECT_EQ(frame(), QStringList({ "", "", "" }));
    wizard->m_strFileVersion = "1.07";
    const QStringList s { "1.05", "", "" }, sa { "1.05", " -> ", "" }, saf { "1.05", " -> ", "1.07" },
        af { "", " -> ", "1.07" }, f { "", "", "1.07" }, none { "", "", "" };
    // Seven frames: sensor version, then the arrow, then the file version, then the sensor and
    // arrow fade in that order, then two empty frames; frames 7 to 13 repeat 0 to 6.
    const QList<QStringList> cycle { s, sa, saf, af, f, none, none };
    QList<QStringList> frames;
    for (int i = 0; i < 14; ++i)
        frames << frame();
    EXPECT_EQ(frames.mid(0, 7), cycle);
    EXPECT_EQ(frames.mid(7, 7), cycle);
}
