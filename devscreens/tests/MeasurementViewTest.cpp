/*
 * Tests the measurement view's reactions to sensor events through MvScreen, a window that forwards
 * to CMSMeasurementView and records what the base class passes on. The covered reactions are LEDs,
 * device-status hints, radio-link error counting, the sensor and averaging popups and the handling
 * of finished detections. MeasurementViewFixture supplies the environment: sensors put on the
 * channel, stored device values, a settable clock, and readers for the LEDs and the current hint.
 * Popups are answered by callbacks that WhenModalRuns registers before the call that opens them.
 * Detection is driven by replacing the controller singleton's s_pInstancePrivate with MvDetector,
 * whose probes return listed ids, or MvScanRecorder, which only notes the task it gets.
 */
#include "common/CJXPort.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/tests/ControllerTestSupport.h"
#include "devscreens/CMSMeasurementView.h"
#include "devscreens/CMSXYViewController.h"
#include "devscreens/tests/MeasurementViewFixture.h"
#include "frame/app/CJXWindow.h"
#include "common/CJXBTResetManager.h"
#include "frame/popups/CJXAveragingListPopup.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXSensorListPopup.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>

#include <atomic>
#include <memory>

using namespace JXCommonValues;

namespace {

// A measurement screen around the XY controller that notes the hooks it
// passes on.
class MvScreen : public CJXWindow, public CMSMeasurementView {
public:
    // The controller is built with a null argument; it gets its device interface only when the
    // base view changes sensor, as the sensor-change test checks.
    MvScreen()
        : controller(nullptr)
    {
    }
    // Returning the owned controller lets the base view read its state, so tests can block probes
    // and sensor changes by setting SMS_MEASURING on it.
    CMSMeasurementController* GetCurrentController() override { return &controller; }
    // These three hooks do nothing here, so only the base class reacts to the events under test.
    void UpdateMeasurement(long) override { }
    void UpdateMeasurementStateControls(long, long) override { }
    void UpdateMeasurementData() override { }
    void UpdateDeviceStatus(CMDCommon::EDeviceStatus status) override
    {
        // The raw int is noted before forwarding, so a test sees each status the base class itself
        // raises, for example the one from the unknown-sensor check.
        statuses << int(status);
        CMSMeasurementView::UpdateDeviceStatus(status);
    }
    void ChangeSensor(int id) override
    {
        // Noted before forwarding, so an id the base refuses, such as 4711 with no device, still
        // shows up in changedTo.
        changedTo << id;
        CMSMeasurementView::ChangeSensor(id);
    }
    // Only counted, so asking for a choice after several devices are found opens no popup that
    // would block the test.
    void ShowSensorSelection() override { ++selectionsShown; }

    // Owned by the screen and destroyed with it in TearDown.
    CMSXYViewController controller;
    // Device statuses in the order they were forwarded.
    QList<int> statuses;
    // Every id ChangeSensor received, including ids the base class rejects.
    QList<int> changedTo;
    int selectionsShown = 0;
};

// A detection whose cable probes find the devices a test names, one per
// requested type, so that its end is the real one.
class MvDetector : public CMDAutoDetectionController {
public:
    // Each probe takes the next listed id; once the list is empty every further probe returns -1,
    // that is, finds nothing.
    int DetectCableDevice(CMDActiveConnectionManager&, int, int) override
    {
        // With found = {a, b}, the first probe returns a, the second b and any later one -1.
        return found.isEmpty() ? -1 : found.takeFirst();
    }
    // Filled by FinishDetection before the task runs; emptied by the probes.
    QList<int> found;
};

// Notes the detection task it is given on the port's worker and runs none.
class MvScanRecorder : public CMDAutoDetectionController {
public:
    // Only the argument and port are kept and 0 is returned, so no probe is made and no device is
    // found.
    int ExecuteTask(const CMDTask& task, CMDActiveConnectionManager&) override
    {
        // The argument carries the bit mask of device types to look for.
        mask = task.m_iArgument;
        port = int(task.m_ePort);
        return 0;
    }
    // Atomic because the task is executed on the port's worker while the test polls from its own
    // thread; -1 means ExecuteTask has not been called yet.
    std::atomic<int> port { -1 };
    std::atomic<int> mask { -1 };
};

// What a list popup showed and which entry was preselected.
struct MvPopupSeen {
    // Entry texts and hints are appended, not replaced, so a reused MvPopupSeen collects entries
    // from several runs until it is reassigned.
    QStringList texts;
    QStringList hints;
    // -99 stays only if no popup ran, so it tells a missed popup apart from any real selection
    // index.
    int selected = -99;
    // Counts the popup runs, so a test can prove a popup never opened.
    int runs = 0;
};

} // namespace

// Each test gets a fresh MvScreen that has been activated in the fixture's environment.
class MeasurementViewTest : public MeasurementViewFixture {
protected:
    void SetUp() override
    {
        MeasurementViewFixture::SetUp();
        screen.reset(new MvScreen);
        // ASSERT_TRUE in SetUp ends the test at once if the screen cannot be activated, so no test
        // runs against an inactive view.
        ASSERT_TRUE(Activate(screen.get()));
    }
    void TearDown() override
    {
        // The screen is destroyed before the fixture's own TearDown, the reverse of SetUp, so the
        // view goes away while the environment it uses still exists.
        screen.reset();
        MeasurementViewFixture::TearDown();
    }

    // Puts a cable sensor scripted as the given type on the channel and returns its device
    // controller, which Store needs to set values for it.
    devtest::TestDeviceController* Cable(CMDCommon::EDeviceType type) { return PutCableSensor(ScriptOf(type)); }

    // Answers the next sensor or averaging popup with the keys.
    template <class T> void AnswerPopup(const QList<int>& keys, MvPopupSeen& seen)
    {
        // The callback is bound to m_context and fires when the next popup of type T goes modal,
        // so it must be registered before the call that opens the popup. keys is captured by copy,
        // seen by reference, so seen must live until the popup has run.
        k4test::WhenModalRuns<T>(&m_context, [keys, &seen](T* popup) {
            ++seen.runs;
            for (const CJXOptionListItem& item : popup->GetList()->GetContent().m_items) {
                seen.texts << item.m_strText;
                seen.hints << item.m_strHint;
            }
            // Read before any key is posted, so this is the entry the popup preselected, not the
            // one the keys end on.
            seen.selected = popup->GetList()->GetSelectedItem();
            // The posted keys decide the popup's result, which the tested call then returns.
            k4test::PostKeys(popup->GetList(), keys);
        });
    }

    // Runs a detection on the cable port whose probes find `found`.
    void FinishDetection(const QList<int>& found)
    {
        // The detector probes on the calling thread, so the detection result is in place when this
        // helper returns.
        auto* detector = new MvDetector;
        detector->found = found;
        // The current singleton is dropped before the pointer is replaced, so later GetInstance
        // calls reach this detector.
        CMDAutoDetectionController::DeleteInstance();
        CMDAutoDetectionController::s_pInstancePrivate = detector;
        int mask = 0;
        // One type bit per listed id, starting at bit 1: two ids give 2 | 4 = 6, so the detector
        // probes exactly twice. An empty list gives mask 0 and no probe at all.
        for (int type = 1; type <= found.size(); ++type)
            mask |= 1 << type;
        CMDTask task;
        task.m_iTaskType = CMDTask::TASK_AUTODETECTION;
        task.m_ePort = CJXPort::PORT_RS232_1;
        task.m_iArgument = mask;
        // Task id 77 is the id the tests later pass to UpdateAutodetectionStatusChanged.
        task.m_iTaskId = 77;
        CJXBTResetManager resetManager;
        CMDActiveConnectionManager connection(CJXPort::PORT_RS232_1, resetManager);
        // A fatal assertion here only leaves this helper, which is why some callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(detector->ExecuteTask(task, connection), 0);
        // The model must report detection status 3 after the task, or the checks that follow would
        // read an unfinished detection.
        ASSERT_EQ(CMDSensorModel::GetInstance()->GetAutodetectionStatus(), 3);
    }

    std::unique_ptr<MvScreen> screen;
    // Lives as long as the fixture, so popup callbacks bound to it stay registered for the whole
    // test.
    QObject m_context;
};

// ---- LEDs -----------------------------------------------------------------------

TEST_F(MeasurementViewTest, LaserPositionsAndStatusesDriveTheUserLeds)
{
    // The laser-status reactions below depend on the sensor type, so a Brixel cable sensor is put
    // on the channel first.
    Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    struct Case {
        CMDCommon::ELaserPosition position;
        int lit;
    };
    // 92 is 4 | 8 | 16 | 64, the user LEDs this test watches; bit 32, the Bluetooth LED, lies
    // outside it. Each position must leave exactly one of the four lit.
    const Case cases[] = { { CMDCommon::LASER_POSITION_OFF, 4 }, { CMDCommon::LASER_POSITION_END, 8 },
        { CMDCommon::LASER_POSITION_OK, 16 }, { CMDCommon::LASER_POSITION_CENTERED, 64 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.position));
        // All four are lit before each case, so the expectation proves the position also switched
        // the other three off.
        screen->SetLedsOn(92);
        screen->UpdateLaserPosition(c.position);
        EXPECT_EQ(LedsOn() & 92, c.lit);
        // No report of its own for the others.
        for (auto other : { CMDCommon::LASER_POSITION_NONE, CMDCommon::LASER_POSITION_END_LINEAR,
                 CMDCommon::LASER_POSITION_BAD_ANGLE })
            screen->UpdateLaserPosition(other);
        EXPECT_EQ(LedsOn() & 92, c.lit);
    }

    // Laser statuses: steady, blinking, untouched.
    screen->SetLedsOn(16);
    // A transmission error leaves only LED 4 lit, steadily.
    screen->UpdateLaserStatus(CMDCommon::LASER_STATUS_TRANSMISSION_ERROR);
    EXPECT_EQ(LedsOn() & 92, 4);
    // An ambient error moves LED 4 from steady to blinking.
    screen->UpdateLaserStatus(CMDCommon::LASER_STATUS_ABMIENT_ERROR);
    EXPECT_EQ(LedsOn() & 92, 0);
    EXPECT_EQ(LedsBlinking() & 92, 4);
    screen->SetLedsOn(16);
    // For a Brixel sensor none of these statuses touches the LEDs, so the 16 set just before
    // stays.
    for (auto status : { CMDCommon::LASER_STATUS_LASER_OFF_ERROR, CMDCommon::LASER_STATUS_WARN_ERROR,
             CMDCommon::LASER_STATUS_SEARCHING, CMDCommon::LASER_STATUS_END1_ERROR })
        screen->UpdateLaserStatus(status);
    EXPECT_EQ(LedsOn() & 92, 16) << "a Brixel sensor at the end leaves the LEDs";

    // The end of a Gyrenta-line sensor lights LED 8 alone.
    for (auto type : { CMDCommon::DEVICE_TYPE_GYRENTA, CMDCommon::DEVICE_TYPE_VESKGYR }) {
        // Cable replaces the Brixel sensor with each type in turn; the assertion makes sure the
        // view sees the new type before END1 is reported.
        Cable(type);
        ASSERT_EQ(screen->GetCurrentDeviceType(), int(type));
        screen->SetLedsOn(92);
        screen->UpdateLaserStatus(CMDCommon::LASER_STATUS_END1_ERROR);
        EXPECT_EQ(LedsOn() & 92, 8);
    }

    // Blinking never takes the Bluetooth bit and switches the rest off.
    screen->SetLedsOn(92);
    // 36 is 32 | 4: only LED 4 starts blinking, the Bluetooth bit is dropped, and every steady LED
    // in 92 goes off.
    screen->SetLedsBlinking(36);
    EXPECT_EQ(LedsOn() & 92, 0);
    EXPECT_EQ(LedsBlinking() & 92, 4);
    EXPECT_EQ(LedsBlinking() & 32, 0);

    // Booting, initialisation and set-up light them all; off clears all.
    for (auto status : { CMDCommon::DEVICE_STATUS_DEVICE_BOOTING, CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION,
             CMDCommon::DEVICE_STATUS_DEVICE_SETUP }) {
        // Only LED 4 is lit before, so the 92 afterwards shows that each of these statuses lights
        // all four.
        screen->SetLedsOn(4);
        screen->UpdateDeviceStatus(status);
        EXPECT_EQ(LedsOn() & 92, 92);
    }
    screen->SetLedsOff();
    EXPECT_EQ((LedsOn() | LedsBlinking()) & 92, 0);

    // With the hardware unit present the call reports success and only bit 32 changes.
    EXPECT_TRUE(screen->SetBluetoothLed(true));
    EXPECT_EQ(LedsOn() & 32, 32);
    EXPECT_TRUE(screen->SetBluetoothLed(false));
    EXPECT_EQ(LedsOn() & 32, 0);
}

TEST_F(MeasurementViewTest, WithoutTheHardwareUnitNothingHappens)
{
    // With the hardware singleton gone, each LED call must return without effect instead of
    // failing.
    CJXSingleton<CJXHardware>::DestroyInstance();
    screen->SetLedsOn(4);
    screen->SetLedsBlinking(4);
    screen->SetLedsOff();
    EXPECT_FALSE(screen->SetBluetoothLed(true));
    screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_SENSOR_ERROR);
    // The hint does not need the hardware unit, so a sensor error still names an unknown sensor.
    EXPECT_EQ(HintText(), QString("Unknown sensor"));
}

// ---- device statuses ------------------------------------------------------------

TEST_F(MeasurementViewTest, DeviceReadyStartsTheFirmwareCheckOnceButNeverForAGyrenta)
{
    // An upgrade file is written first so that the firmware check has a file to offer.
    ASSERT_TRUE(k4test::WriteFile(k4test::SysPath("/data/lumvara.upg"),
        QByteArray(":0123456") + CMSSensorUpgradeController::SENSORFIRMWAREFILEGURADIAN + "0106\n"));
    // Records the text of every message box that opens, so the offer can be checked.
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();

    // A Gyrenta sensor with a version still starts no check.
    devtest::TestDeviceController* gyrenta = Cable(CMDCommon::DEVICE_TYPE_GYRENTA);
    Store(gyrenta, MD_VALUE_VERSION, QString("1.05"));
    screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
    EXPECT_FALSE(CMSMeasurementView::s_bSensorFirmwareRetrived);

    devtest::TestDeviceController* brixel = Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    // Without a version nothing is started.
    screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
    EXPECT_FALSE(CMSMeasurementView::s_bSensorFirmwareRetrived);
    Store(brixel, MD_VALUE_VERSION, QString("1.05"));
    screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
    // The flag is set at once, but the check itself only runs from the event loop.
    EXPECT_TRUE(CMSMeasurementView::s_bSensorFirmwareRetrived);
    // Only scheduled: the check runs from the event loop.
    EXPECT_TRUE(boxes.texts.isEmpty());
    // A second ready report while the flag is set must not start a second check; the single box
    // text below proves that.
    screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
    // Waits until the scheduled check has switched screens, then turns the event loop so the box
    // text is recorded.
    ASSERT_TRUE(k4test::WaitFor([&] { return !manager.switchedTo.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts, QStringList { "Upgrade the sensor firmware?" });
    EXPECT_EQ(manager.switchedTo, QList<int> { 40002 });

    // A software-type error lets the next ready report check again.
    screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR);
    EXPECT_FALSE(CMSMeasurementView::s_bSensorFirmwareRetrived);
    EXPECT_EQ(LedsBlinking() & 92, 4);
}

TEST_F(MeasurementViewTest, AdapterBatteryHintsAppearOnceEach)
{
    // Battery hints are only given for a radio link, so a radio sensor is used here.
    devtest::TestDeviceController* radio = PutRadioSensor(ScriptOf(CMDCommon::DEVICE_TYPE_BRIXEL), "BT 1");
    struct Case {
        int level;
        QString text;
        CJXPixmapFrame::EType frame;
    };
    // Levels 0 and -2 both give the below-25 % warning; 25 gives the below-50 % info.
    const Case cases[] = { { 0, "Adapter battery below 25 %", CJXPixmapFrame::TYPE_HINT_WARNING },
        { -2, "Adapter battery below 25 %", CJXPixmapFrame::TYPE_HINT_WARNING },
        { 25, "Adapter battery below 50 %", CJXPixmapFrame::TYPE_HINT_INFO } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Clears the shown-once flags so each case starts with no hint shown yet.
        ResetViewState();
        Store(radio, MD_VALUE_KOBBEL_BATTERY_LEVEL, c.level);
        screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
        ASSERT_NE(Hint(), nullptr);
        EXPECT_EQ(HintText(), c.text);
        // Every battery hint closes itself after 5.
        EXPECT_EQ(Hint()->GetTimeout(), 5);
        EXPECT_EQ(Hint()->GetFrame().GetType(), c.frame);
        CJXHintWidget::HideMessage();
        // After the hint is hidden, a second ready report shows nothing: each hint appears once.
        screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
        EXPECT_EQ(Hint(), nullptr);
        // A sensor error frees it again.
        screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_SENSOR_ERROR);
        CJXHintWidget::HideMessage();
        screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
        EXPECT_EQ(HintText(), c.text);
        CJXHintWidget::HideMessage();
    }

    // Other levels say nothing; a cable sensor is never asked.
    ResetViewState();
    // At 75 no hint is due.
    Store(radio, MD_VALUE_KOBBEL_BATTERY_LEVEL, 75);
    screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
    EXPECT_EQ(Hint(), nullptr);
    devtest::TestDeviceController* cable = Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    // A cable sensor is never asked for its battery level, so even 0 gives no hint.
    Store(cable, MD_VALUE_KOBBEL_BATTERY_LEVEL, 0);
    screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
    EXPECT_EQ(Hint(), nullptr);
    // Opening a screen frees the low-battery warning.
    CMSMeasurementView::s_bBTModuleBatteryHint25Shown = true;
    // Opening the view clears the below-25 % flag and allows cable probing again.
    screen->InitializeMeasurementView();
    EXPECT_FALSE(CMSMeasurementView::s_bBTModuleBatteryHint25Shown);
    EXPECT_TRUE(CMSMeasurementView::s_bAllowCableProbe);
}

TEST_F(MeasurementViewTest, ABadBrixelApplicationOffersTheUpgrade)
{
    // The upgrade offer applies only to a Brixel sensor.
    Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    {
        // Yes is the default button.
        MvBoxAnswerer boxes;
        // The default answer accepts the offer and switches to the upgrade screen.
        screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_BAD_APPLICATION);
        EXPECT_EQ(boxes.texts, QStringList { "Upgrade the sensor firmware?" });
        // The flag list holds one entry, true, for the single box shown.
        EXPECT_EQ(boxes.viewBoxFlags, QList<bool> { true });
        EXPECT_EQ(manager.switchedTo, QList<int> { 40002 });
        // Cleared once the box has closed, so later boxes are not held back.
        EXPECT_FALSE(CMSMeasurementView::s_bActiveMessageBox);
        EXPECT_EQ(LedsBlinking() & 92, 4);
    }
    {
        // No: nothing switches.
        MvBoxAnswerer boxes({ { 0x3003, 0x3008 } });
        screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_BAD_APPLICATION);
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(manager.switchedTo.size(), 1);
        EXPECT_FALSE(CMSMeasurementView::s_bActiveMessageBox);
    }

    // Any other sensor: no reaction at all.
    MvBoxAnswerer boxes;
    // For a Gyrenta sensor this status changes neither the LEDs nor opens a box, even after the
    // event loop has turned.
    Cable(CMDCommon::DEVICE_TYPE_GYRENTA);
    screen->SetLedsOn(16);
    screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_BAD_APPLICATION);
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(LedsOn() & 92, 16);
}

// ---- unknown sensor on a Bluetooth link --------------------------------------------

TEST_F(MeasurementViewTest, QuickCommunicationErrorsOnARadioLinkReportAnUnknownSensor)
{
    // Just before midnight: the gaps must not depend on the time of day.
    const QDateTime midnight(QDate(2026, 12, 16), QTime(0, 0));
    // The wall clock starts 2500 ms before midnight, so the run of errors below crosses the day
    // boundary; the counting must rest on gaps, not on time of day.
    clock.wall = midnight.toMSecsSinceEpoch() - 2500;
    PutRadioSensor(ScriptOf(CMDCommon::DEVICE_TYPE_BRIXEL), "BT 1");
    // Each call moves the clock by the gap, then reports one communication error.
    auto error = [&](qint64 gap) {
        clock.Advance(gap);
        screen->CheckPossibleUnknownSensorOnBluetooth();
    };
    // The first error only notes its time.
    error(0);
    for (int call = 2; call <= 5; ++call)
        error(1000);
    EXPECT_TRUE(screen->statuses.isEmpty());
    EXPECT_FALSE(CMSMeasurementView::IsPossiblyUnknownSensorOnBluetooth());
    // The sixth quick error reports the unknown sensor, blinks LED 4 and shows a warning hint.
    error(1000);
    EXPECT_EQ(screen->statuses, QList<int> { 31 });
    EXPECT_TRUE(CMSMeasurementView::IsPossiblyUnknownSensorOnBluetooth());
    EXPECT_EQ(LedsBlinking() & 92, 4);
    EXPECT_EQ(HintText(), QString("Unknown sensor"));
    EXPECT_EQ(Hint()->GetFrame().GetType(), CJXPixmapFrame::TYPE_HINT_WARNING);
    // Only once per run.
    error(1000);
    error(1000);
    EXPECT_EQ(screen->statuses.size(), 1);

    // A pause starts counting from 0; errors within 1 ms are not counted.
    error(1300);
    EXPECT_EQ(CMSMeasurementView::s_iCommunicationErrorCounter, 0);
    // A gap of 1 ms is not counted either.
    error(1);
    EXPECT_EQ(CMSMeasurementView::s_iCommunicationErrorCounter, 0);
    // Gaps of 1299 ms count: four of them raise nothing, the fifth raises the second report,
    // because the pause started a new run.
    for (int call = 1; call <= 4; ++call)
        error(1299);
    EXPECT_EQ(screen->statuses.size(), 1);
    error(1299);
    EXPECT_EQ(screen->statuses.size(), 2);

    // Ready and delay reports reset the counter, and so does a cable sensor.
    screen->UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY);
    EXPECT_EQ(CMSMeasurementView::s_iCommunicationErrorCounter, 0);
    // The mark is set while the sensor is still on the radio link.
    screen->MarkPossibleUnknownSensorWhenBluetoothUsed();
    EXPECT_TRUE(CMSMeasurementView::IsPossiblyUnknownSensorOnBluetooth());
    // With a cable sensor, neither an error nor the mark moves the counter.
    Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    error(1000);
    EXPECT_EQ(CMSMeasurementView::s_iCommunicationErrorCounter, 0);
    screen->MarkPossibleUnknownSensorWhenBluetoothUsed();
    EXPECT_EQ(CMSMeasurementView::s_iCommunicationErrorCounter, 0);
}

TEST_F(MeasurementViewTest, ABluetoothSensorIsRememberedFor29Seconds)
{
    // No device at first, so no Bluetooth link is reported.
    EXPECT_FALSE(screen->IsBluetoothCommunication());
    PutRadioSensor(ScriptOf(CMDCommon::DEVICE_TYPE_BRIXEL), "BT 1");
    EXPECT_TRUE(screen->IsBluetoothCommunication());
    // Moving to a cable sensor does not end the Bluetooth state at once.
    Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    // Up to 29999 ms after the change the link still counts as Bluetooth; at 30000 ms it does not.
    clock.Advance(29000);
    EXPECT_TRUE(screen->IsBluetoothCommunication());
    clock.Advance(999);
    EXPECT_TRUE(screen->IsBluetoothCommunication());
    clock.Advance(1);
    EXPECT_FALSE(screen->IsBluetoothCommunication());
    // Turning the clock back does not bring the state back: once forgotten, it stays forgotten.
    clock.Advance(-20000);
    EXPECT_FALSE(screen->IsBluetoothCommunication()) << "forgotten, not measured again";
}

// ---- small queries ----------------------------------------------------------------

TEST_F(MeasurementViewTest, QueriesAnswerWithTheCurrentDeviceOrTheirDefaults)
{
    // No device on the channel.
    EXPECT_EQ(screen->GetCurrentDevice(), nullptr);
    // With no device every query falls back to its default: type 0, id -1 and the default pixmap
    // id.
    EXPECT_EQ(screen->GetCurrentDeviceType(), 0);
    EXPECT_EQ(screen->GetCurrentDeviceId(), -1);
    EXPECT_EQ(screen->GetDeviceWithId(4711), nullptr);
    EXPECT_EQ(screen->GetDeviceTypeWithId(4711), 0);
    EXPECT_EQ(screen->GetSensorSelectionPixmapId(), 0x4005000);
    EXPECT_FALSE(screen->IsLaserOffState());
    // Without a device the event is never taken as empty.
    EXPECT_FALSE(screen->IsSensorEventEmpty(1, 0, CJXValueSet()));

    devtest::TestDeviceController* device = Cable(CMDCommon::DEVICE_TYPE_GYRENTA);
    const int id = screen->GetCurrentDeviceId();
    ASSERT_GE(id, 0);
    // The Gyrenta type reads as 2 and gives its own pixmap id.
    EXPECT_EQ(screen->GetDeviceTypeWithId(id), 2);
    EXPECT_EQ(screen->GetSensorSelectionPixmapId(), 0x4005009);
    // An event counts as empty only for the current device's id and an empty value set.
    EXPECT_TRUE(screen->IsSensorEventEmpty(id, 0, CJXValueSet()));
    EXPECT_FALSE(screen->IsSensorEventEmpty(id + 1, 0, CJXValueSet()));
    EXPECT_FALSE(screen->IsSensorEventEmpty(id, 0, devtest::ValueSetOf({ MD_VALUE_AVERAGED_POINT_X })));
    // Laser position status 4 is not the laser-off state; status 1 is.
    Store(device, MD_VALUE_LASER_POSITION_STATUS, 4);
    EXPECT_FALSE(screen->IsLaserOffState());
    Store(device, MD_VALUE_LASER_POSITION_STATUS, 1);
    EXPECT_TRUE(screen->IsLaserOffState());
    // A Veskgyr sensor gives its own pixmap id.
    Cable(CMDCommon::DEVICE_TYPE_VESKGYR);
    EXPECT_EQ(screen->GetSensorSelectionPixmapId(), 0x400500A);
}

// ---- sensor choice ------------------------------------------------------------------

TEST_F(MeasurementViewTest, TheSensorPopupListsEveryPortOnceAndReturnsTheChoice)
{
    Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    const int current = screen->GetCurrentDeviceId();
    // Same port as the current sensor: not listed again.
    Register(CMDCommon::DEVICE_TYPE_GYRENTA, CJXPort::PORT_RS232_1);
    // Ports 257 and 258 are radio ports here and are shown by the sensor's name.
    const int first = Register(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::EPort(257), "BT A", 0x111);
    const int gyrenta = Register(CMDCommon::DEVICE_TYPE_GYRENTA, CJXPort::EPort(258), "BT B", 0x222);
    // A type the program does not use.
    Register(CMDCommon::DEVICE_TYPE_GEO, CJXPort::EPort(259), "BT C", 0x333);

    // With a GEO device and a same-port device left out, the list has 4 entries: Search, the cable
    // sensor, BT A and BT B.
    MvPopupSeen seen;
    AnswerPopup<CJXSensorListPopup>({ 0x3009 }, seen);
    // With these keys no sensor is chosen, so -1 comes back.
    EXPECT_EQ(screen->SensorSelection(true), -1);
    ASSERT_EQ(seen.texts.size(), 4);
    const QString cablePort = CJXSensorCommon::GetCommunicationPortName(
        CMDSensorModel::GetInstance()->GetDeviceDescription(current), true);
    EXPECT_EQ(seen.texts[0], QString("Search"));
    EXPECT_EQ(seen.hints[0], QString("Search for sensors"));
    EXPECT_EQ(seen.texts[1], "Sensor on " + cablePort);
    EXPECT_EQ(seen.hints[1], "Use Sensor on " + cablePort);
    EXPECT_TRUE(seen.texts[2].startsWith("Sensor on BT "));
    // Entry 1, the current sensor, is preselected, because entry 0 is the search.
    EXPECT_EQ(seen.selected, 1);
    EXPECT_FALSE(CMSMeasurementView::IsSensorSelectionPopupActive());
    // Closing the popup clears its active flag and allows cable probing again.
    EXPECT_TRUE(CMSMeasurementView::s_bAllowCableProbe);

    // Without the search entry; a device of the current type comes back itself.
    seen = MvPopupSeen();
    // Without the search entry the list has 3 entries and the current sensor is at index 0.
    AnswerPopup<CJXSensorListPopup>({ 0x3003, 0x3008 }, seen);
    // BT A has the current type, so its own id comes back.
    EXPECT_EQ(screen->SensorSelection(false), first);
    EXPECT_EQ(seen.texts.size(), 3);
    EXPECT_EQ(seen.selected, 0);
    // The LEDs show the initialisation as soon as the choice is made.
    EXPECT_EQ(LedsOn() & 92, 92) << "the initialisation is shown at once";

    // Another type: a copy with the current type on the same port.
    seen = MvPopupSeen();
    // BT B has another type: a new device with the current type and BT B's address comes back, not
    // BT B's id.
    AnswerPopup<CJXSensorListPopup>({ 0x3003, 0x3003, 0x3008 }, seen);
    const int copy = screen->SensorSelection(true);
    ASSERT_GE(copy, 0);
    EXPECT_NE(copy, gyrenta);
    const CMDDeviceDescription* copied = CMDSensorModel::GetInstance()->GetDeviceDescription(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->m_eDeviceType, CMDCommon::DEVICE_TYPE_BRIXEL);
    EXPECT_EQ(copied->GetBluetoothAddress(), 0x222);

    // The current entry again changes nothing.
    seen = MvPopupSeen();
    // Choosing the preselected entry again returns -1 after one popup run.
    AnswerPopup<CJXSensorListPopup>({ 0x3008 }, seen);
    EXPECT_EQ(screen->SensorSelection(true), -1);
    EXPECT_EQ(seen.runs, 1);
}

TEST_F(MeasurementViewTest, ClearDeletesARememberedSensorAfterAsking)
{
    Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    Register(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::EPort(257), "BT A", 0x111);
    // BT B is the entry to delete; twin shares its name and address, namesake only its name.
    const int victim = Register(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::EPort(258), "BT B", 0x222);
    // The same sensor under another type, and one with the name only (not
    // listed: a radio port is shown by its sensor's name).
    const int twin = Register(CMDCommon::DEVICE_TYPE_GYRENTA, CJXPort::EPort(258), "BT B", 0x222);
    const int namesake = Register(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::EPort(260), "BT B", 0x999);
    CMDSensorModel* model = CMDSensorModel::GetInstance();

    // The preselected entry: refused.
    MvPopupSeen seen;
    {
        MvBoxAnswerer boxes;
        // Clearing the current sensor is refused with a box.
        AnswerPopup<CJXSensorListPopup>({ 0x300E }, seen);
        EXPECT_EQ(screen->SensorSelection(true), -1);
        EXPECT_EQ(boxes.texts, QStringList { "Sensor in use" });
    }

    // The search entry is never deleted, and nothing is asked.
    {
        MvBoxAnswerer boxes;
        // Clearing the search entry asks nothing and deletes nothing.
        AnswerPopup<CJXSensorListPopup>({ 0x3002, 0x300E }, seen);
        EXPECT_EQ(screen->SensorSelection(true), -1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.texts.isEmpty());
    }

    // No is the default.
    {
        MvBoxAnswerer boxes;
        seen = MvPopupSeen();
        // These keys reach index 3, BT B; the question names that entry, and the default answer No
        // keeps the device.
        AnswerPopup<CJXSensorListPopup>({ 0x3003, 0x3003, 0x300E }, seen);
        EXPECT_EQ(screen->SensorSelection(true), -1);
        ASSERT_EQ(seen.texts.size(), 4);
        EXPECT_EQ(boxes.texts, QStringList { "Delete " + seen.texts[3] + "?" });
        EXPECT_NE(model->GetDeviceDescription(victim), nullptr);
    }

    // Yes removes every device of that name and address, saves and says so.
    const int saved = DevScreensTestApplication::s_iSavedDeviceLists;
    {
        // The box is answered with these keys, which accept the deletion; a second box then
        // reports the saved list.
        MvBoxAnswerer boxes({ { 0x3002, 0x3008 } });
        AnswerPopup<CJXSensorListPopup>({ 0x3003, 0x3003, 0x300E }, seen);
        EXPECT_EQ(screen->SensorSelection(true), -1);
        EXPECT_EQ(boxes.texts.size(), 2);
        EXPECT_EQ(boxes.texts.value(1), QString("List saved"));
    }
    // Every device with BT B's name and address goes, whatever its type; a device with the same
    // name but another address stays.
    EXPECT_EQ(model->GetDeviceDescription(victim), nullptr);
    EXPECT_EQ(model->GetDeviceDescription(twin), nullptr);
    EXPECT_NE(model->GetDeviceDescription(namesake), nullptr);
    EXPECT_GT(DevScreensTestApplication::s_iSavedDeviceLists, saved);
    EXPECT_TRUE(CMSMeasurementView::s_bAllowCableProbe);
}

TEST_F(MeasurementViewTest, BluetoothOffRefusesTheChoiceWithoutAPopup)
{
    Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    // With Bluetooth not allowed, the choice is refused with a box before any popup opens.
    CJXSensorApplication::s_bIsBluetoothAllowed = false;
    MvPopupSeen seen;
    AnswerPopup<CJXSensorListPopup>({ 0x3009 }, seen);
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    EXPECT_EQ(screen->SensorSelection(true), -1);
    EXPECT_EQ(boxes.texts, QStringList { "Bluetooth is off" });
    QCoreApplication::processEvents();
    // After the event loop has turned, the popup callback has still not run.
    EXPECT_EQ(seen.runs, 0);
    EXPECT_FALSE(CMSMeasurementView::IsSensorSelectionPopupActive());
}

TEST_F(MeasurementViewTest, WithoutDevicesOnlyTheSearchIsOffered)
{
    // With no device the list holds the search entry alone, preselected at 0.
    MvPopupSeen seen;
    AnswerPopup<CJXSensorListPopup>({ 0x3009 }, seen);
    EXPECT_EQ(screen->SensorSelection(true), -1);
    EXPECT_EQ(seen.texts, QStringList { "Search" });
    EXPECT_EQ(seen.selected, 0);
    // Clear on it deletes nothing and asks nothing.
    MvBoxAnswerer boxes;
    // Clearing the search entry asks nothing.
    AnswerPopup<CJXSensorListPopup>({ 0x300E }, seen);
    EXPECT_EQ(screen->SensorSelection(true), -1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts.isEmpty());
    // An unknown device is not put on the channel.
    screen->ChangeSensor(4711);
    EXPECT_EQ(screen->GetCurrentDevice(), nullptr);
    // -999.666 is the result when nothing is chosen; without a device there is no averaging to
    // choose.
    EXPECT_EQ(screen->AveragingSelection(false), -999.666);
}

TEST_F(MeasurementViewTest, TheSearchEntryStartsABluetoothScanUnlessOneRuns)
{
    Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    // A detection is queued already: only the hint.
    CMDAutoDetectionController::GetInstance()->SetAutodectionStatusTaskInQueue();
    ASSERT_TRUE(screen->IsAutodetectionInProgress());
    MvPopupSeen seen;
    AnswerPopup<CJXSensorListPopup>({ 0x3002, 0x3008 }, seen);
    const int saved = DevScreensTestApplication::s_iSavedDeviceLists;
    EXPECT_EQ(screen->SensorSelection(true), -1);
    // The hint lasts 60, the Bluetooth LED blinks, and the device list is not saved.
    EXPECT_EQ(HintText(), QString("Search running"));
    EXPECT_EQ(Hint()->GetTimeout(), 60);
    EXPECT_EQ(LedsBlinking() & 32, 32);
    EXPECT_EQ(DevScreensTestApplication::s_iSavedDeviceLists, saved);
    EXPECT_TRUE(CMSMeasurementView::s_bAllowCableProbe);

    // A cable detection counts as none.
    CJXSensorApplication::s_iAutodetectionEventId = 12;
    CJXSensorApplication::s_bAutodetectionInProgress = true;
    EXPECT_FALSE(screen->IsAutodetectionInProgress());
    CJXSensorApplication::s_iAutodetectionEventId = CJXSensorApplication::NO_AUTODETECTION;
    CJXSensorApplication::s_bAutodetectionInProgress = false;

    // None queued: the scan of the allowed types is queued on the last
    // radio port and the list saved.
    CMDAutoDetectionController::DeleteInstance();
    auto* recorder = new MvScanRecorder;
    CMDAutoDetectionController::s_pInstancePrivate = recorder;
    CJXHintWidget::HideMessage();
    AnswerPopup<CJXSensorListPopup>({ 0x3002, 0x3008 }, seen);
    EXPECT_EQ(screen->SensorSelection(true), -1);
    EXPECT_NE(CMDSensorModel::GetInstance()->GetAutodetectionStatus(), 0);
    // The task runs on the port's worker, so the test waits for the recorder to be called.
    ASSERT_TRUE(k4test::WaitFor([recorder] { return recorder->port.load() != -1; }));
    EXPECT_EQ(recorder->port.load(), 271);
    // One bit per allowed device type: the fixture's allowed types give bits 1, 2 and 14.
    EXPECT_EQ(recorder->mask.load(), (1 << 1) | (1 << 2) | (1 << 14));
    EXPECT_EQ(HintText(), QString("Searching..."));
    // The searching hint lasts 300; Bluetooth LED handling is on, the list is saved and no scan
    // waits for a cable probe.
    EXPECT_EQ(Hint()->GetTimeout(), 300);
    EXPECT_TRUE(CJXHardwareBluetooth::GetBluetoothLedHandling());
    EXPECT_GT(DevScreensTestApplication::s_iSavedDeviceLists, saved);
    EXPECT_FALSE(CMSMeasurementView::s_bBTScanAfterCableProbe);

    // Only the Brixel sensors: only they are looked for.
    DevScreensTestApplication::s_allowedTypes = { 1 };
    CMDAutoDetectionController::DeleteInstance();
    recorder = new MvScanRecorder;
    CMDAutoDetectionController::s_pInstancePrivate = recorder;
    AnswerPopup<CJXSensorListPopup>({ 0x3002, 0x3008 }, seen);
    EXPECT_EQ(screen->SensorSelection(true), -1);
    ASSERT_TRUE(k4test::WaitFor([recorder] { return recorder->port.load() != -1; }));
    EXPECT_EQ(recorder->mask.load(), 1 << 1);
}

TEST_F(MeasurementViewTest, ChangingTheSensorRestartsTheControllerOnTheNewDevice)
{
    Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    const int radio = Register(CMDCommon::DEVICE_TYPE_GYRENTA, CJXPort::EPort(257), "BT A", 0x111);
    const int saved = DevScreensTestApplication::s_iSavedDeviceLists;
    // Changing to a radio sensor of another type puts it on channel 0 and warns for 10.
    screen->ChangeSensor(radio);
    EXPECT_EQ(CMDSensorModel::GetInstance()->GetChannelInterfaceId(0), radio);
    EXPECT_EQ(HintText(), QString("Other type"));
    EXPECT_EQ(Hint()->GetTimeout(), 10);
    // The list is saved and the Bluetooth LED lights.
    EXPECT_GT(DevScreensTestApplication::s_iSavedDeviceLists, saved);
    EXPECT_TRUE(CJXHardwareBluetooth::GetBluetoothLedHandling());
    EXPECT_EQ(LedsOn() & 32, 32);
    // The controller has been restarted on the new device's interface.
    EXPECT_EQ(screen->controller.GetDeviceInterface(), screen->GetDeviceWithId(radio));

    // The same type: no warning; a cable port switches the Bluetooth LED off.
    CJXHintWidget::HideMessage();
    const int cable = Register(CMDCommon::DEVICE_TYPE_GYRENTA, CJXPort::PORT_RS232_1);
    // A cable device of the current type gives no warning and switches the Bluetooth LED off.
    screen->ChangeSensor(cable);
    EXPECT_EQ(Hint(), nullptr);
    EXPECT_FALSE(CJXHardwareBluetooth::GetBluetoothLedHandling());
    EXPECT_EQ(LedsOn() & 32, 0);
}

// ---- averaging ------------------------------------------------------------------------

TEST_F(MeasurementViewTest, TheAveragingPopupOffersTheDevicesValuesInRange)
{
    devtest::TestDeviceScript script = ScriptOf(CMDCommon::DEVICE_TYPE_GYRENTA);
    // Ten averagings are offered by the device; only those in range are listed.
    script.averagings << 0.05 << 0.1 << 0.2 << 0.4 << 0.8 << 1.6 << 3.2 << 6.4 << 12.81 << 25.6;
    PutCableSensor(script);
    // The program's averaging of 0.8 decides which entry is preselected.
    CJXSensorApplication::s_dAveraging = 0.8;
    // A see-through clock face over the pies, so that they show.
    CDSDisplayScheme::RemoveScheme();
    ASSERT_TRUE(QFile::remove(k4test::Sysroot() + "/data/images"));
    ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    ASSERT_TRUE(k4test::WriteImage(
        CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(0x800901B).toLatin1().constData()),
        QSize(18, 18), Qt::transparent));
    QList<QImage> icons;
    // This callback and the one registered next both handle the same popup: this one keeps the
    // icons and checks the popup's active flag while it runs.
    k4test::WhenModalRuns<CJXAveragingListPopup>(&m_context, [&icons](CJXAveragingListPopup* popup) {
        for (const CJXOptionListItem& item : popup->GetList()->GetContent().m_items)
            icons << item.m_icon.pixmap(18, 18).toImage();
        EXPECT_TRUE(CMSMeasurementView::IsAveragingPopupActive());
    });
    MvPopupSeen seen;
    AnswerPopup<CJXAveragingListPopup>({ 0x3003, 0x3008 }, seen);
    // The controller level starts at 0.7 so the check below shows the answer replaced it.
    CMDSensorController::SetAveragingLevel(0.7);
    EXPECT_DOUBLE_EQ(screen->AveragingSelection(false), 1.6);
    EXPECT_DOUBLE_EQ(CMDSensorController::GetAveragingLevel(), 1.6);
    // 0.05, 0.1, 0.2 and 25.6 are out of range and left out; 12.81 is shown rounded to 12.8.
    EXPECT_EQ(seen.texts, (QStringList { "0.4 s", "0.8 s", "1.6 s", "3.2 s", "6.4 s", "12.8 s" }));
    EXPECT_EQ(seen.hints.value(5), QString("Averaging 12.8"));
    // Index 1, 0.8, matches the program's averaging.
    EXPECT_EQ(seen.selected, 1);
    EXPECT_FALSE(CMSMeasurementView::IsAveragingPopupActive());
    // 40 degrees of pie per position, counter-clockwise from three o'clock.
    ASSERT_EQ(icons.size(), 6);
    // The expectations fit one 40-degree slice per list position, counter-clockwise from three
    // o'clock, with the first icon empty. From the centre near (9, 9), (14, 8) lies about 11
    // degrees up, (9, 4) at 90 degrees and (4, 9) at 180. So the second icon covers the first
    // point, the fourth icon covers 90 but not 180 degrees.
    auto greenAt = [](const QImage& icon, int x, int y) { return QColor(icon.pixel(x, y)).green() > 100; };
    EXPECT_FALSE(greenAt(icons[0], 14, 8));
    EXPECT_TRUE(greenAt(icons[1], 14, 8));
    EXPECT_FALSE(greenAt(icons[1], 9, 4));
    EXPECT_TRUE(greenAt(icons[3], 9, 4));
    EXPECT_FALSE(greenAt(icons[3], 4, 9));

    // Only returned; the preselected entry again and Back give nothing.
    AnswerPopup<CJXAveragingListPopup>({ 0x3003, 0x3008 }, seen);
    // With true the choice is returned; the controller level stays at the 1.6 set before.
    EXPECT_DOUBLE_EQ(screen->AveragingSelection(true), 1.6);
    EXPECT_DOUBLE_EQ(CMDSensorController::GetAveragingLevel(), 1.6);
    // Neither of these answers chooses a value, so the sentinel comes back.
    AnswerPopup<CJXAveragingListPopup>({ 0x3008 }, seen);
    EXPECT_EQ(screen->AveragingSelection(false), -999.666);
    AnswerPopup<CJXAveragingListPopup>({ 0x3009 }, seen);
    EXPECT_EQ(screen->AveragingSelection(false), -999.666);

    // A range that leaves nothing: no popup.
    seen = MvPopupSeen();
    AnswerPopup<CJXAveragingListPopup>({ 0x3009 }, seen);
    // A minimum of 30 leaves no entry, so no popup opens and the sentinel comes back.
    CMSMeasurementView::SetMinimumAveragingLevel(30.0);
    EXPECT_EQ(screen->AveragingSelection(false), -999.666);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.runs, 0);
    EXPECT_FALSE(CMSMeasurementView::IsAveragingPopupActive());
}

TEST_F(MeasurementViewTest, AveragingsAreFormattedAndKeptInRange)
{
    // One decimal; values under 0.1 show as 0.1, and 0.39 rounds to 0.4.
    const QList<QPair<double, QString>> formats
        = { { 0.05, "0.1" }, { 0.0, "0.1" }, { 0.1, "0.1" }, { 0.39, "0.4" }, { 12.81, "12.8" }, { 6.4, "6.4" } };
    for (const auto& f : formats)
        EXPECT_EQ(CMSMeasurementView::GetFormattedAveraging(f.first), f.second) << f.first;

    struct Case {
        double application;
        double answer;
    };
    // A program value that is out of range or unset gives 0.39 and sets the controller to 0.39. A
    // valid one is returned and the controller keeps its 5.0. So 3.2 and 13.0 come back as they
    // are, while 20.0, 0.2 and -999.666 give 0.39.
    const Case cases[] = { { 20.0, 0.39 }, { -999.666, 0.39 }, { 0.2, 0.39 }, { 3.2, 3.2 }, { 13.0, 13.0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.application);
        CMDSensorController::SetAveragingLevel(5.0);
        CJXSensorApplication::s_dAveraging = c.application;
        EXPECT_DOUBLE_EQ(screen->GetCurrentAveraging(), c.answer);
        EXPECT_DOUBLE_EQ(CMDSensorController::GetAveragingLevel(), c.answer == c.application ? 5.0 : 0.39);
    }
    // Without a device there is nothing to choose.
    EXPECT_EQ(screen->AveragingSelection(false), -999.666);
}

// ---- auto-detection ---------------------------------------------------------------------

TEST_F(MeasurementViewTest, AFinishedDetectionReportsItsResult)
{
    // The cable sensor's id is kept so the channel can be put back on it later.
    Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    const int cableId = screen->GetCurrentDeviceId();

    // Nothing found.
    FinishDetection({});
    screen->UpdateAutodetectionStatusChanged(77);
    EXPECT_EQ(HintText(), QString("0 found"));
    EXPECT_EQ(Hint()->GetFrame().GetType(), CJXPixmapFrame::TYPE_HINT_WARNING);
    EXPECT_EQ(Hint()->GetTimeout(), 10);
    CJXHintWidget::HideMessage();
    // With Bluetooth not allowed, the empty result shows no hint.
    CJXSensorApplication::s_bIsBluetoothAllowed = false;
    screen->UpdateAutodetectionStatusChanged(77);
    EXPECT_EQ(Hint(), nullptr);
    CJXSensorApplication::s_bIsBluetoothAllowed = true;

    // One radio sensor during a measurement: nothing changes.
    const int radio = Register(CMDCommon::DEVICE_TYPE_BRIXEL, CJXPort::EPort(257), "BT A", 0x111);
    // found holds device ids: the single probe returns the radio device's id.
    FinishDetection({ radio });
    // While measuring, a found radio sensor neither changes the sensor nor shows a hint.
    screen->controller.SetState(CJXMeasurementController::SMS_MEASURING);
    ASSERT_TRUE(screen->controller.IsMeasurementInProgress());
    screen->UpdateAutodetectionStatusChanged(77);
    EXPECT_TRUE(screen->changedTo.isEmpty());
    EXPECT_EQ(Hint(), nullptr);

    // Otherwise the cable sensor gives way to it.
    screen->controller.SetState(CJXMeasurementController::SMS_READY);
    // When ready, the cable sensor gives way to the radio one and the hint names its port.
    screen->UpdateAutodetectionStatusChanged(77);
    EXPECT_EQ(screen->changedTo, QList<int> { radio });
    EXPECT_EQ(HintText(),
        "Now on "
            + CJXSensorCommon::GetCommunicationPortName(
                CMDSensorModel::GetInstance()->GetDeviceDescription(radio), true));
    EXPECT_EQ(CMDSensorModel::GetInstance()->GetChannelInterfaceId(0), radio);

    // Already on a radio sensor: only the count.
    screen->UpdateAutodetectionStatusChanged(77);
    EXPECT_EQ(screen->changedTo.size(), 1);
    EXPECT_EQ(HintText(), QString("1 found"));
    EXPECT_EQ(Hint()->GetFrame().GetType(), CJXPixmapFrame::TYPE_HINT_INFO);

    // A cable sensor found: nothing changes.
    ASSERT_TRUE(OnChannel(cableId));
    // A device found on a cable port does not replace the current one.
    const int other = Register(CMDCommon::DEVICE_TYPE_GYRENTA, CJXPort::PORT_RS232_2);
    FinishDetection({ other });
    CJXHintWidget::HideMessage();
    screen->UpdateAutodetectionStatusChanged(77);
    EXPECT_EQ(screen->changedTo.size(), 1);
    EXPECT_EQ(Hint(), nullptr);

    // Several: the count, then the choice.
    FinishDetection({ radio, other });
    screen->UpdateAutodetectionStatusChanged(77);
    EXPECT_EQ(HintText(), QString("2 found"));
    EXPECT_EQ(screen->selectionsShown, 1);
}

TEST_F(MeasurementViewTest, TheEndOfTheCableProbeStartsAWaitingScan)
{
    Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    auto* recorder = new MvScanRecorder;
    CMDAutoDetectionController::s_pInstancePrivate = recorder;
    // Event id 55 marks the running detection as a cable probe.
    CJXSensorApplication::s_iAutodetectionEventId = 55;
    // Nothing waits: nothing happens.
    screen->UpdateAutodetectionStatusChanged(55);
    EXPECT_EQ(Hint(), nullptr);
    EXPECT_EQ(CMDSensorModel::GetInstance()->GetAutodetectionStatus(), 0);

    // With a scan waiting, the end clears the flag and queues the Bluetooth scan on port 271 with
    // a 300 hint.
    CMSMeasurementView::s_bBTScanAfterCableProbe = true;
    screen->UpdateAutodetectionStatusChanged(55);
    EXPECT_FALSE(CMSMeasurementView::s_bBTScanAfterCableProbe);
    EXPECT_EQ(HintText(), QString("Searching..."));
    EXPECT_EQ(Hint()->GetTimeout(), 300);
    EXPECT_NE(CMDSensorModel::GetInstance()->GetAutodetectionStatus(), 0);
    ASSERT_TRUE(k4test::WaitFor([recorder] { return recorder->port.load() != -1; }));
    EXPECT_EQ(recorder->port.load(), 271);

    // While a detection runs the hint shows the progress without time-out.
    recorder->SetAutodectionStatusTaskInQueue();
    CJXSensorApplication::s_iAutodetectionEventId = CJXSensorApplication::NO_AUTODETECTION;
    screen->UpdateAutodetectionStatusChanged(77);
    EXPECT_EQ(HintText(), QString("Searching..."));
    EXPECT_EQ(Hint()->GetTimeout(), 0);
}

TEST_F(MeasurementViewTest, TheCableProbeWaitsForItsTurn)
{
    Cable(CMDCommon::DEVICE_TYPE_BRIXEL);
    auto* recorder = new MvScanRecorder;
    CMDAutoDetectionController::s_pInstancePrivate = recorder;
    CJXSensorApplication::s_iAutodetectionEventId = 55;
    // Not allowed: nothing starts.
    CMSMeasurementView::AllowCableProbing(false);
    screen->ProbeCableDevice();
    EXPECT_EQ(CMDSensorModel::GetInstance()->GetAutodetectionStatus(), 0);
    // During a measurement neither.
    CMSMeasurementView::AllowCableProbing(true);
    screen->controller.SetState(CJXMeasurementController::SMS_MEASURING);
    screen->ProbeCableDevice();
    EXPECT_EQ(CMDSensorModel::GetInstance()->GetAutodetectionStatus(), 0);
    screen->controller.SetState(CJXMeasurementController::SMS_READY);
    screen->ProbeCableDevice();
    EXPECT_NE(CMDSensorModel::GetInstance()->GetAutodetectionStatus(), 0);
    ASSERT_TRUE(k4test::WaitFor([recorder] { return recorder->port.load() != -1; }));
    EXPECT_EQ(recorder->port.load(), int(CJXPort::PORT_RS232_1));
}

TEST_F(MeasurementViewTest, ScanWarningOnlyWhileACableDetectionIsPending)
{
    // No queued detection means no warning.
    EXPECT_FALSE(screen->CheckBTScanningAndWarnIfInProgress());
    CMDAutoDetectionController::GetInstance()->SetAutodectionStatusTaskInQueue();
    // A queued detection without a cable event id gives no warning either.
    EXPECT_FALSE(screen->CheckBTScanningAndWarnIfInProgress()) << "no cable detection id";
    CJXSensorApplication::s_iAutodetectionEventId = 55;
    // Both together warn with a 10 hint.
    EXPECT_TRUE(screen->CheckBTScanningAndWarnIfInProgress());
    EXPECT_EQ(HintText(), QString("Searching..."));
    EXPECT_EQ(Hint()->GetFrame().GetType(), CJXPixmapFrame::TYPE_HINT_WARNING);
    EXPECT_EQ(Hint()->GetTimeout(), 10);
}

TEST_F(MeasurementViewTest, WhileTheCableProbeRunsASensorErrorIsNotYetNamed)
{
    using V = CMSMeasurementView;
    // These are text ids: 1853 maps to itself when no probe runs.
    EXPECT_EQ(V::SensorErrorText(1853), 1853);
    auto* detector = new MvDetector;
    CMDAutoDetectionController::DeleteInstance();
    CMDAutoDetectionController::s_pInstancePrivate = detector;
    // A cable probe counts as running only with the event id, the in-progress flag and a queued
    // detection, all three set here.
    CJXSensorApplication::s_iAutodetectionEventId = 55;
    CJXSensorApplication::s_bAutodetectionInProgress = true;
    detector->SetAutodectionStatusTaskInQueue();
    ASSERT_TRUE(V::IsCableProbeRunning());
    // While it runs, 1853 maps to 1953.
    EXPECT_EQ(V::SensorErrorText(1853), 1953);
    EXPECT_TRUE(V::IsSearchingText(QString("Searching...")));
    EXPECT_FALSE(V::IsSearchingText(QString("Sensor error")));
    // Neither a sensor error nor a sensor not understood is called
    // unsupported while the probe may find another sensor on the cable.
    for (CMDCommon::EDeviceStatus status :
        { CMDCommon::DEVICE_STATUS_SENSOR_ERROR, CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR }) {
        SCOPED_TRACE(int(status));
        // During the probe neither status shows a hint; LED 4 blinks.
        screen->UpdateDeviceStatus(status);
        EXPECT_EQ(Hint(), nullptr);
        EXPECT_EQ(LedsBlinking() & 92, 4);
    }
    // Once no sensor was found, that is what a sensor error says.
    V::s_bNoSensorFound = true;
    EXPECT_EQ(V::SensorErrorText(1853), 2633);
    V::s_bNoSensorFound = false;

    // The probe has ended: the sensor's own error is named again.
    ASSERT_NO_FATAL_FAILURE(FinishDetection({}));
    // After the probe the error's own text id comes back and both statuses name an unknown sensor
    // again.
    EXPECT_EQ(V::SensorErrorText(1853), 1853);
    for (CMDCommon::EDeviceStatus status :
        { CMDCommon::DEVICE_STATUS_SENSOR_ERROR, CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR }) {
        SCOPED_TRACE(int(status));
        CJXHintWidget::HideMessage();
        screen->UpdateDeviceStatus(status);
        EXPECT_EQ(HintText(), QString("Unknown sensor"));
    }
    // The detector is released here so no later test reaches it.
    CMDAutoDetectionController::DeleteInstance();
}

TEST_F(MeasurementViewTest, TheStatusLineSaysTheSensorIsLookedForOnlyWhileTheCableProbeRuns)
{
    using V = CMSMeasurementView;
    // Text id 2633 is given its own string so the messages below can be compared.
    QMap<int, QString> texts = Texts();
    texts.insert(2633, "No sensor");
    k4test::UseEnglishTexts(texts);
    // With no probe and no earlier empty result the message passes through unchanged.
    EXPECT_EQ(V::SensorStatusMessage("usual"), "usual");
    // The last probe found no sensor.
    V::s_bNoSensorFound = true;
    EXPECT_EQ(V::SensorStatusMessage("usual"), "No sensor");

    // The program's mark alone, with the detector idle, is left over from a
    // probe whose event no screen took: no probe runs.
    auto* detector = new MvDetector;
    CMDAutoDetectionController::DeleteInstance();
    CMDAutoDetectionController::s_pInstancePrivate = detector;
    CJXSensorApplication::s_iAutodetectionEventId = 55;
    CJXSensorApplication::s_bAutodetectionInProgress = true;
    EXPECT_FALSE(V::IsCableProbeRunning());
    // The earlier empty result still decides the message.
    EXPECT_EQ(V::SensorStatusMessage("usual"), "No sensor");
    // Queued, as the program queues it: the sensor is being looked for; a
    // probe after one that found none changes nothing the user sees.
    detector->SetAutodectionStatusTaskInQueue();
    EXPECT_TRUE(V::IsCableProbeRunning());
    EXPECT_EQ(V::SensorStatusMessage("usual"), "No sensor");
    V::s_bNoSensorFound = false;
    // Only without that result does a running probe show the search.
    EXPECT_EQ(V::SensorStatusMessage("usual"), "Searching...");
    // Ended, before a screen has taken its event.
    ASSERT_NO_FATAL_FAILURE(FinishDetection({}));
    EXPECT_FALSE(V::IsCableProbeRunning());
    EXPECT_EQ(V::SensorStatusMessage("usual"), "usual");

    // A Bluetooth scan is no cable probe.
    CJXSensorApplication::s_bAutodetectionInProgress = false;
    CMDAutoDetectionController::GetInstance()->SetAutodectionStatusTaskInQueue();
    EXPECT_FALSE(V::IsCableProbeRunning());
    EXPECT_EQ(V::SensorStatusMessage("usual"), "usual");
    // Releases the singleton so no later test reaches it.
    CMDAutoDetectionController::DeleteInstance();
}
