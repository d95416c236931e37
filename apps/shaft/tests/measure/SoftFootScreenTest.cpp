// The soft-foot screen, window 30003, made by the program's window factory
// on the fixture's train: the current machine has two feet 400 mm apart and a
// soft-foot measurement, its coupling has its distances, and the sensor is a
// test-family device on channel 0. Readings are handed to the screen as the
// controller hands them; message boxes are answered Yes.

#include "apps/shaft/measure/CSHSoftFoot.h"
#include "apps/shaft/results/CSHSoftFootControl.h"
#include "apps/shaft/tests/ShaftCableProbe.h"
#include "apps/shaft/tests/measure/MeasureFixture.h"
#include "common/CJXPort.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devproto/CMDStatusSet.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXLayoutCheck.h"
#include "frame/app/CJXWindow.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "frame/widgets/CJXRequiredAngleControl.h"
#include "frame/widgets/CJXRequiredAnglePopup.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Marker the screen and model report where nothing is set: the sensor angle before any reading,
// the first-reading angle between feet, and a cleared foot's soft-foot value. The tests also write
// it into distances and coordinates to make them undefined.
const double kSFScreenU = -999.666;

// Answers the required-angle popup with Enter, as the user would, and
// counts how often it was opened.
class RequiredAngleAnswerer {
public:
    // Polling starts at construction, so the answerer must exist before the call that opens the
    // popup. That call returns only after the popup has ended, and the timer keeps firing while it
    // runs.
    RequiredAngleAnswerer()
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            // Only an active modal popup counts. A hidden popup left over from an earlier opening
            // is skipped and not counted again.
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* popup = qobject_cast<CJXRequiredAnglePopup*>(widget);
                if (!popup || !popup->IsModalWindowActive())
                    continue;
                ++opened;
                // Overwritten on each opening, so after several openings this holds the last
                // popup's ranges.
                ranges = popup->GetControl().GetRequiredRanges();
                // The key ends the popup's run, so the next tick finds it inactive and it is
                // counted once per opening. If the key did not end it, every later tick would
                // count it again.
                popup->OnHardKey(0x3008);
            }
        });
        m_Timer.start();
    }
    int opened = 0;
    QList<CJXRequiredAngleControl::SRange> ranges;

private:
    // Owned by the answerer, so polling stops when the answerer leaves scope.
    QTimer m_Timer;
};

// Watches the message boxes while a screen refreshes: notes each box that
// runs, sends `refreshes` more refreshes while the first one is open, then
// answers the newest with `keys` as the user would. Boxes still running after
// the answer were stacked over each other; they are ended with No, so that
// such a screen cannot keep the test waiting.
class SoftFootQuestionDriver {
public:
    // refresh is called to make the screen refresh, refreshes is how many extra refreshes to send
    // while a box is open, and keys are sent in order to the newest box's list.
    SoftFootQuestionDriver(std::function<void()> refresh, int refreshes, QList<int> keys)
        : m_Refresh(std::move(refresh))
        , m_iRefreshes(refreshes)
        , m_Keys(std::move(keys))
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] { Step(); });
        m_Timer.start();
    }
    // True only once the keys have been sent and no box seen so far is still active. Tests wait on
    // this with a time limit.
    bool Done() const { return answered && running == 0; }

    // opened counts distinct boxes. mostAtOnce is the highest number active in one tick, so 1
    // means refreshes never stacked a second box. texts and timeouts are kept in the order the
    // boxes were first seen.
    int opened = 0;
    int mostAtOnce = 0;
    int running = 0;
    bool answered = false;
    QStringList texts;
    QList<int> timeouts;

private:
    void Step()
    {
        // First pass over known boxes. A deleted box shows as a null QPointer and is skipped. The
        // last active one in m_Seen order becomes the newest.
        CJXMessageBox* newest = nullptr;
        running = 0;
        for (const QPointer<CJXMessageBox>& box : m_Seen) {
            if (box && box->IsModalWindowActive()) {
                ++running;
                newest = box;
            }
        }
        // Second pass adds active boxes not seen before. The contains check keeps each box counted
        // once across ticks.
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* box = qobject_cast<CJXMessageBox*>(widget);
            if (!box || !box->IsModalWindowActive() || m_Seen.contains(box))
                continue;
            m_Seen << box;
            ++opened;
            ++running;
            newest = box;
            texts << box->GetText();
            timeouts << box->GetTimeout();
        }
        mostAtOnce = qMax(mostAtOnce, running);
        // No box running, for example before the first box or after all have ended: nothing to
        // send.
        if (!newest)
            return;
        // With refreshes = 3, the first three ticks that find a box each send one refresh and
        // return, and the keys go out on the fourth. A refresh that opened a second box would make
        // it the newest and raise mostAtOnce to 2.
        if (m_iSent < m_iRefreshes) {
            ++m_iSent;
            m_Refresh();
            return;
        }
        // Keys go to the newest box only, as key events on its list widget.
        if (!answered) {
            answered = true;
            for (int key : m_Keys)
                CJXWidgetInterface::SendKeyEvent(newest->m_pLWList, key, 0);
            return;
        }
        // m_iAfterAnswer grows only on ticks where a box still runs. On the third such tick after
        // the answer, every active box is ended with No, so Done can become true and the wait does
        // not run into its limit.
        if (++m_iAfterAnswer > 2) {
            for (const QPointer<CJXMessageBox>& box : m_Seen) {
                if (box && box->IsModalWindowActive())
                    box->ModalExit(CJXMessageBox::BUTTON_NO);
            }
        }
    }

    std::function<void()> m_Refresh;
    int m_iRefreshes;
    QList<int> m_Keys;
    int m_iSent = 0;
    int m_iAfterAnswer = 0;
    // QPointer entries become null when the screen deletes a box, so the passes above never touch
    // a deleted box.
    QList<QPointer<CJXMessageBox>> m_Seen;
    QTimer m_Timer;
};

// The fixture owns m_pScreen, which TearDown closes and deletes. Tests that open several screens
// in a loop close, delete and null it themselves before the next Open.
class SoftFootScreenTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        // Starts from MeasureTexts and gives each id the screen may show a placeholder "text N",
        // so assertions can compare against Text(n) or CITranslator::Str(n).
        QMap<int, QString> texts = MeasureTexts();
        for (int n : { 215, 1694, 1808, 1822, 1826, 1832, 1834, 1863, 1865, 1866, 1867, 1868, 1869, 1870,
                 1871, 1872, 1873, 1958, 1974, 2186, 2222, 2246, 2426, 2427, 2545, 2546, 2557, 2670, 2671,
                 2672, 2673, 3275, 3324, 3393, 3443, 9240, 9241 })
            texts.insert(n, QString("text %1").arg(n));
        // These two get a %1 that the screen fills in, so tests compare only their prefix. 1865 is
        // also in the loop above; QMap::insert replaces that value with this one.
        texts.insert(3394, "text 3394 %1");
        texts.insert(1865, "text 1865 %1");
        k4test::UseEnglishTexts(texts);
        // A fatal assertion in SetUp stops the test before its body runs, so every test can use
        // m_pFeet without checking it.
        m_pFeet = FirstMachineOnTwoFeet();
        ASSERT_NE(m_pFeet, nullptr);
    }
    void TearDown() override
    {
        // Closing first runs the screen's close steps before deletion, such as restoring sleep
        // mode as the factory test checks. Tests that deleted their screen left null here.
        if (m_pScreen)
            m_pScreen->WindowClose();
        delete m_pScreen;
        m_pScreen = nullptr;
        MeasureTest::TearDown();
    }

    // The sensor and its family are set before the factory call, so the screen is created with
    // that family's couplings. Returns null if the factory result is not a CSHSoftFoot; m_pScreen
    // then stays null and TearDown skips it. Tests that inspect geometry, hints or popups pass
    // show = true.
    CSHSoftFoot* Open(int deviceType, bool show = false)
    {
        PutSensorOnChannel(CMDCommon::EDeviceType(deviceType));
        // The couplings follow the sensor's family, as after its detection.
        CSHTrainController::SetSensorTypeFromDeviceType(deviceType);
        m_pScreen = dynamic_cast<CSHSoftFoot*>(manager->CreateWindow(CSHWindow::WINDOW_SOFT_FOOT));
        if (!m_pScreen)
            return nullptr;
        m_pScreen->WindowCreated();
        if (show)
            m_pScreen->show();
        m_pScreen->WindowOpen();
        return m_pScreen;
    }

    // A valid reading of the sensor at angle.
    static CMDSensorPointData Reading(double x, double angle)
    {
        // Cleared first, then both planes are set. Plane 0 carries x and the angle, plane 1 is
        // zero, and only the first laser position is marked OK. Tests break one of these fields to
        // make a reading unusable.
        CMDSensorPointData point;
        point.Clear();
        point.SetX(x, CMDSensorPointData::PLANE_NUMBER_0);
        point.SetY(0.0, CMDSensorPointData::PLANE_NUMBER_0);
        point.SetX(0.0, CMDSensorPointData::PLANE_NUMBER_1);
        point.SetY(0.0, CMDSensorPointData::PLANE_NUMBER_1);
        point.SetAngle(angle, CMDSensorPointData::PLANE_NUMBER_0);
        point.m_aeLaserPosition[0] = CMDCommon::LASER_POSITION_OK;
        return point;
    }

    // The user has selected foot 1, the sensor stands at angle and the
    // first point started the foot: the reference reading is awaited.
    void StartFoot(double angle)
    {
        // Element 0 is foot 1. UpdateControl applies the selection before the angle and state are
        // set.
        m_pScreen->GetSoftFootControl()->SetFocusedElement(0);
        m_pScreen->GetSoftFootControl()->UpdateControl();
        m_pScreen->UpdateSensorAngle(angle);
        CSHSoftFootController& controller = m_pScreen->GetController();
        controller.SetState(CJXMeasurementController::SMS_READY);
        // The sensor gives no point of its own: the point's warning box is
        // answered instead of waited out.
        k4test::MessageBoxAnswerer pointBox;
        pointBox.Start();
        m_pScreen->OnMeasurementPoint(Reading(0.0, angle));
        pointBox.Stop();
        // After the first point the controller is measuring but the model has not started: the
        // next point is the reference reading that starts it, as the two-readings test shows.
        ASSERT_TRUE(controller.IsMeasurementInProgress());
        ASSERT_FALSE(m_pScreen->GetModel().IsStarted());
    }

    CSHSoftFoot* m_pScreen = nullptr;
    CBSFFeetState* m_pFeet = nullptr;
};

// Checks that the factory really returns the soft-foot screen, with its measurement-view base, its
// own controller, a ready state and no angle yet. Opening disables sleep mode and closing allows
// it again.
TEST_F(SoftFootScreenTest, TheFactoryMakesTheScreenAndItOpensReady)
{
    ASSERT_NE(Open(1), nullptr);
    EXPECT_STREQ(m_pScreen->metaObject()->className(), "CSHSoftFoot");
    // Comparing against static_cast catches a base placed at a nonzero offset, which a plain
    // pointer comparison with m_pScreen would miss.
    EXPECT_EQ(m_pScreen->qt_metacast("CMSMeasurementView"), static_cast<void*>(static_cast<CMSMeasurementView*>(m_pScreen)));
    EXPECT_EQ(m_pScreen->GetCurrentController(), &m_pScreen->GetController());
    EXPECT_FALSE(m_pScreen->IsNotReady());
    EXPECT_EQ(m_pScreen->GetSensorAngle(), kSFScreenU);
    EXPECT_FALSE(CJXApplication::s_bAllowSleepMode);
    m_pScreen->WindowClose();
    EXPECT_TRUE(CJXApplication::s_bAllowSleepMode);
}

TEST_F(SoftFootScreenTest, TheAveragingHintLeavesTheFeetValuesClear)
{
    ASSERT_NE(Open(1, true), nullptr);
    // The window has its full size, so hint and field positions are those of the real screen.
    ASSERT_EQ(m_pScreen->size(), QSize(CJXWindow::WINDOW_WIDTH, CJXWindow::WINDOW_HEIGHT));
    ASSERT_TRUE(HintText().startsWith("text 3394")) << HintText().toStdString();
    ASSERT_TRUE(CJXHintWidget::s_pCurrentHintWidget->isVisible());
    // The value fields are the soft-foot drawing's, placed when it is
    // painted: the check finds a hint over any of them.
    ASSERT_EQ(m_pScreen->GetSoftFootControl()->GetNumberOfElements(), 4);
    // grab() paints the screen off-screen, which places the drawing's value fields so the layout
    // check can see them.
    m_pScreen->grab();
    // filter keeps only the findings that mention the hint widget; an empty list means the hint
    // overlaps none of the fields.
    EXPECT_EQ(CJXLayoutCheck::Check({ m_pScreen }).filter("CJXHintWidget"), QStringList());
    // Nor does it hide the machine in the middle of the drawing; it stays
    // above the status bar.
    const QRect hint = CJXHintWidget::s_pCurrentHintWidget->geometry();
    EXPECT_FALSE(hint.contains(m_pScreen->rect().center())) << hint.y();
    // QRect::bottom is top + height - 1, hence the + 1. The hint must end at least 19 rows above
    // the window's bottom.
    EXPECT_LE(hint.bottom() + 1, m_pScreen->height() - 19) << hint.bottom();
}

TEST_F(SoftFootScreenTest, MissingFeetDistanceShowsTheMessageAndMeasuresNothing)
{
    // Removing the fixation leaves the machine without its feet distance before the screen opens.
    CSHTrainController::GetCurrentMachine(0)->RemoveFixations(1, 1);
    ASSERT_NE(Open(1), nullptr);
    EXPECT_TRUE(m_pScreen->IsNotReady());
    EXPECT_EQ(m_pScreen->GetController().GetMessage(), CITranslator::Str(1958));
    m_pScreen->UpdateSensorAngle(90.0);
    // Ready and at 90°, which is inside the allowed bands, two points still start nothing, because
    // the screen is not ready.
    m_pScreen->GetController().SetState(CJXMeasurementController::SMS_READY);
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    m_pScreen->OnMeasurementPoint(Reading(0.0, 90.0));
    m_pScreen->OnMeasurementPoint(Reading(0.0, 90.0));
    EXPECT_FALSE(m_pScreen->GetModel().IsStarted());
}

TEST_F(SoftFootScreenTest, TheMissingDimensionsQuestionStandsAloneThroughRefreshesAndNoOrBackAnswersIt)
{
    // The default family misses its sensor-to-laser distance, the Gyrenta
    // (which needs none) the distance of the feet; once declined, the status
    // line says what is missing.
    struct Case {
        const char* answer;
        QList<int> keys;
        bool toDimensions;
        int deviceType;
        int question;
        int status;
    };
    const Case cases[] = {
        { "No", { CJXWidgetInterface::WIDGET_KEY_DOWN, CJXWidgetInterface::WIDGET_KEY_ENTER }, false, 1, 1694,
            9241 },
        { "Back", { CJXWidgetInterface::WIDGET_KEY_BACK }, false, 1, 1694, 9241 },
        { "Yes", { CJXWidgetInterface::WIDGET_KEY_ENTER }, true, 1, 1694, 9241 },
        { "Gyrenta No", { CJXWidgetInterface::WIDGET_KEY_DOWN, CJXWidgetInterface::WIDGET_KEY_ENTER }, false,
            2, 3324, 9240 },
        { "Gyrenta Back", { CJXWidgetInterface::WIDGET_KEY_BACK }, false, 2, 3324, 9240 },
    };
    // Set once for all cases; the Gyrenta cases also clear the fixation's reference distance,
    // which stays cleared for the cases after them.
    Coupling()->SetDistFromSensorToLaser(kSFScreenU, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Cleared per case so each case sees only its own window switch.
        manager->switches.clear();
        if (c.deviceType == 2)
            CSHTrainController::GetCurrentMachine(0)->GetFixationAt(1)->SetReferenceDistance(kSFScreenU, "");
        ASSERT_NE(Open(c.deviceType, true), nullptr);
        ASSERT_TRUE(m_pScreen->IsNotReady());
        // Each reading of the sensor refreshes the screen's hint.
        auto refresh = [this] { m_pScreen->GetController().ProcessLaserPosition(CMDCommon::LASER_POSITION_OK); };
        // Built before the first refresh so it is already polling when the box opens from that
        // refresh.
        SoftFootQuestionDriver driver(refresh, 3, c.keys);
        refresh();
        // The limit is scaled by k4test for slower runs.
        ASSERT_TRUE(k4test::WaitFor([&driver] { return driver.Done(); }, k4test::ScaledLimitMs(30000)));
        // Three refreshes sent while the question was open still gave exactly one box, never two
        // at once.
        EXPECT_EQ(driver.opened, 1);
        EXPECT_EQ(driver.mostAtOnce, 1);
        ASSERT_FALSE(driver.texts.isEmpty());
        // The question is the family's missing-dimension text, a blank line, then text 2546.
        EXPECT_EQ(driver.texts.first(), Text(c.question) + "\n\n" + Text(2546));
        // It counts down to its Yes.
        EXPECT_GT(driver.timeouts.first(), 0);
        // Yes switches once to the dimensions window. No and Back switch nowhere and leave the
        // status line naming what is missing.
        if (c.toDimensions) {
            EXPECT_EQ(manager->switches, QList<int> { CSHWindow::WINDOW_DIMENSIONS });
        } else {
            EXPECT_TRUE(manager->switches.isEmpty());
            // Answered: later refreshes do not ask again.
            refresh();
            refresh();
            QCoreApplication::processEvents();
            EXPECT_EQ(driver.opened, 1);
            EXPECT_EQ(StatusText(), Text(c.status));
            EXPECT_EQ(m_pScreen->GetController().GetMessage(), Text(c.status));
        }
        // Each case needs a fresh screen, so this one is closed and deleted here and not left for
        // TearDown.
        m_pScreen->WindowClose();
        delete m_pScreen;
        m_pScreen = nullptr;
    }
}

TEST_F(SoftFootScreenTest, EnterOnAMachineWithoutItsDistancesOffersTheDimensionsInPlaceOfTheAnglePopup)
{
    Coupling()->SetDistFromSensorToLaser(kSFScreenU, "");
    ASSERT_NE(Open(1, true), nullptr);
    ASSERT_TRUE(m_pScreen->IsNotReady());
    // The sensor is ready but gives no angle yet.
    m_pScreen->GetController().SetState(CJXMeasurementController::SMS_READY);
    // The angle is still the marker, so Enter would otherwise open the required-angle popup.
    ASSERT_EQ(m_pScreen->GetSensorAngle(), kSFScreenU);
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    RequiredAngleAnswerer angles;
    // The answerer says Yes to the missing-dimension question, which sends the user to the
    // dimensions window. The angle popup never opens and no measurement starts.
    EXPECT_TRUE(m_pScreen->OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
    EXPECT_EQ(boxes.texts, QStringList { Text(1694) + "\n\n" + Text(2546) });
    EXPECT_EQ(manager->switches, QList<int> { CSHWindow::WINDOW_DIMENSIONS });
    EXPECT_EQ(angles.opened, 0);
    EXPECT_FALSE(m_pScreen->GetController().IsMeasurementInProgress());
}

TEST_F(SoftFootScreenTest, RequiredAngleIsCountedInWholeDegrees)
{
    ASSERT_NE(Open(1), nullptr);
    struct Case {
        double angle;
        bool allowed;
    };
    // Worked: 75.9 is refused and 76.0 allowed; 104.9 is allowed and 105.0 refused. That gives
    // bands from 76 up to below 105 and from 256 up to below 285. 180 lies in neither band.
    const Case cases[] = { { 75.9, false }, { 76.0, true }, { 104.9, true }, { 105.0, false }, { 255.5, false },
        { 256.0, true }, { 284.7, true }, { 285.0, false }, { 180.0, false } };
    for (const Case& c : cases) {
        m_pScreen->UpdateSensorAngle(c.angle);
        ASSERT_EQ(m_pScreen->GetSensorAngle(), c.angle);
        EXPECT_EQ(m_pScreen->IsSensorAtRequiredAngle(), c.allowed) << c.angle;
    }
    // NaN and undefined angles are ignored.
    m_pScreen->UpdateSensorAngle(std::nan(""));
    m_pScreen->UpdateSensorAngle(kSFScreenU);
    EXPECT_EQ(m_pScreen->GetSensorAngle(), 180.0);
}

TEST_F(SoftFootScreenTest, RotatingShaftSensorsAreAlwaysAtARequiredAngleOutsideStaticMode)
{
    // Device types 2 and 14, each with a fresh screen closed at the end of the pass.
    for (int type : { 2, 14 }) {
        ASSERT_NE(Open(type), nullptr);
        // Mode 3 is set after opening and is not static. There, 180, which is outside the bands
        // above, still counts as a required angle for these types.
        Coupling()->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(3));
        ASSERT_FALSE(Controller()->IsStaticMeasurementMode());
        ASSERT_EQ(CSHTrainController::GetCurrentDeviceType(), type);
        m_pScreen->UpdateSensorAngle(180.0);
        EXPECT_TRUE(m_pScreen->IsSensorAtRequiredAngle()) << type;
        m_pScreen->WindowClose();
        delete m_pScreen;
        m_pScreen = nullptr;
    }
}

TEST_F(SoftFootScreenTest, TheRequiredAnglePopupReopensOnlyAfterItsInterval)
{
    // The interval is in seconds and depends on the hardware type: 12 on type 1, otherwise 3.
    // clock.monotonic counts milliseconds.
    const int interval = CSHSoftFoot::RequiredAnglePopupInterval();
    EXPECT_EQ(interval, CJXHardware::GetDeviceType() == 1 ? 12 : 3);
    ASSERT_NE(Open(1, true), nullptr);
    RequiredAngleAnswerer answerer;
    // 180 is outside the bands, so the popup opens at once. The answerer records two ranges, one
    // per band.
    m_pScreen->UpdateSensorAngle(180.0);
    EXPECT_EQ(answerer.opened, 1);
    ASSERT_EQ(answerer.ranges.size(), 2);
    // Worked: interval - 1 seconds later, 181 opens nothing. One more second makes the full
    // interval, and 181.5 opens the popup again.
    clock.monotonic += (interval - 1) * 1000;
    m_pScreen->UpdateSensorAngle(181.0);
    EXPECT_EQ(answerer.opened, 1);
    clock.monotonic += 1000;
    m_pScreen->UpdateSensorAngle(181.5);
    EXPECT_EQ(answerer.opened, 2);
    // At the required angle nothing opens.
    clock.monotonic += interval * 1000;
    m_pScreen->UpdateSensorAngle(90.0);
    EXPECT_EQ(answerer.opened, 2);
}

TEST_F(SoftFootScreenTest, ALostSensorClosesARunningAnglePopup)
{
    ASSERT_NE(Open(1, true), nullptr);
    // While the popup runs the sensor is lost; a popup still running after
    // that is ended with Enter and counted.
    bool lost = false;
    int stillRunning = 0;
    QTimer timer;
    timer.setInterval(5);
    // On the first tick with the popup running the sensor is reported lost. On any later tick the
    // popup is still running, so it is counted and ended to keep the test from waiting.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        CJXRequiredAnglePopup* popup = m_pScreen->GetRequiredAnglePopup();
        if (!popup->IsModalWindowActive())
            return;
        if (!lost) {
            lost = true;
            // The device status these tests use for a lost sensor.
            m_pScreen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(8));
            return;
        }
        ++stillRunning;
        popup->OnHardKey(0x3008);
    });
    timer.start();
    // Blocks while the popup runs, since 180 is outside the bands; the timer acts inside that run.
    m_pScreen->UpdateSensorAngle(180.0);
    timer.stop();
    ASSERT_TRUE(lost);
    // The lost-sensor report alone closed the popup, so no tick found it running afterwards.
    EXPECT_EQ(stillRunning, 0);
    EXPECT_FALSE(m_pScreen->GetRequiredAnglePopup()->isVisible());
    // Enter reaches the screen again: at the required angle it starts a foot.
    m_pScreen->UpdateSensorAngle(90.0);
    m_pScreen->GetController().SetState(CJXMeasurementController::SMS_READY);
    m_pScreen->GetSoftFootControl()->SetFocusedElement(0);
    m_pScreen->GetSoftFootControl()->UpdateControl();
    // The sensor gives no point of its own: the point's warning box is
    // answered instead of waited out.
    k4test::MessageBoxAnswerer pointBox;
    pointBox.Start();
    EXPECT_TRUE(m_pScreen->OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
    pointBox.Stop();
    EXPECT_TRUE(m_pScreen->GetController().IsMeasurementInProgress());
}

TEST_F(SoftFootScreenTest, StaticModeStartsThePopupAtAWholeMultipleOf45)
{
    // Mode 2 is the static mode, set before the screen opens.
    Coupling()->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
    ASSERT_NE(Open(1, true), nullptr);
    ASSERT_TRUE(Controller()->IsStaticMeasurementMode());
    // The dial is preset to 100 before the popup opens.
    m_pScreen->GetRequiredAnglePopup()->GetControl().slotSetAngle(100.0);
    RequiredAngleAnswerer answerer;
    // Enter without a sensor angle opens the popup; its angle becomes the sensor's.
    m_pScreen->GetController().SetState(CJXMeasurementController::SMS_READY);
    EXPECT_TRUE(m_pScreen->OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
    EXPECT_EQ(answerer.opened, 1);
    // The preset 100 comes back as 90, a whole multiple of 45, and becomes the sensor angle.
    EXPECT_EQ(m_pScreen->GetSensorAngle(), 90.0);
    EXPECT_TRUE(m_pScreen->IsSensorAtRequiredAngle());
    // Angles from the sensor do not count in static mode.
    m_pScreen->UpdateSensorAngle(180.0);
    EXPECT_EQ(m_pScreen->GetSensorAngle(), 90.0);
}

TEST_F(SoftFootScreenTest, StaticModeOfTheGyrentaOffersEveryEighthOfATurn)
{
    // Static mode with type 2 offers eight stops, each a range of 5° either side of a multiple of
    // 45.
    Coupling()->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
    ASSERT_NE(Open(2, true), nullptr);
    ASSERT_TRUE(Controller()->IsStaticMeasurementMode());
    RequiredAngleAnswerer answerer;
    // In this mode the query itself opens the popup once and takes the answered angle.
    EXPECT_TRUE(m_pScreen->IsSensorAtRequiredAngle());
    EXPECT_EQ(answerer.opened, 1);
    ASSERT_EQ(answerer.ranges.size(), 8);
    // Worked: k = 1 gives 40 to 50. For k = 8 the range is 355 to 365, and the 365 goes through
    // NormalizeAngle as the dial does.
    for (int k = 1; k <= 8; ++k) {
        // The dial keeps its angles within one turn.
        EXPECT_EQ(answerer.ranges[k - 1].start, CJXRequiredAngleControl::NormalizeAngle(45.0 * k - 5.0));
        EXPECT_EQ(answerer.ranges[k - 1].end, CJXRequiredAngleControl::NormalizeAngle(45.0 * k + 5.0));
    }
}

TEST_F(SoftFootScreenTest, TwoReadingsMakeTheFootAndSelectTheNext)
{
    ASSERT_NE(Open(1), nullptr);
    StartFoot(90.0);
    CSHSoftFootController& controller = m_pScreen->GetController();

    // This reading is the reference: it starts the model and records 90 as the first-reading
    // angle.
    m_pScreen->OnMeasurementPoint(Reading(0.0, 90.0));
    EXPECT_TRUE(m_pScreen->GetModel().IsStarted());
    EXPECT_EQ(m_pScreen->GetFirstReadingAngle(), 90.0);
    EXPECT_EQ(HintText(), CITranslator::Str(1870));

    // Live readings follow the foot between the two readings.
    CBSFFoot* foot = m_pFeet->GetFootAt(CBFoot::LOCATION_FARTHER, 0);
    ASSERT_NE(foot, nullptr);
    // A live reading with x = 0.01 updates the foot's value before the second reading.
    m_pScreen->UpdatePointCoordinates(Reading(0.01, 90.0));
    const double live = foot->GetSF();
    EXPECT_GT(live, 0.0);

    m_pScreen->UpdateSensorAngle(94.0);
    // 94 is 4° from the first reading. It finishes the foot with a value different from the live
    // one, resets the first-reading angle, and moves the selection to foot 2.
    m_pScreen->OnMeasurementPoint(Reading(0.02, 94.0));
    EXPECT_EQ(controller.GetState(), CJXMeasurementController::SMS_FINISHED);
    EXPECT_FALSE(m_pScreen->GetModel().IsStarted());
    EXPECT_EQ(m_pScreen->GetFirstReadingAngle(), kSFScreenU);
    EXPECT_NE(foot->GetSF(), kSFScreenU);
    EXPECT_NE(foot->GetSF(), live);
    EXPECT_EQ(HintText(), CITranslator::Str(1868));
    EXPECT_EQ(m_pScreen->GetSoftFootControl()->GetSelectedFoot(), 2);
}

TEST_F(SoftFootScreenTest, TheLastFootSaysEveryFootIsMeasured)
{
    ASSERT_NE(Open(1), nullptr);
    // The other three feet are given values, so the foot measured here is the last one.
    m_pFeet->GetFootAt(CBFoot::LOCATION_FARTHER, 1)->SetSF(0.01);
    m_pFeet->GetFootAt(CBFoot::LOCATION_CLOSER, 0)->SetSF(0.01);
    m_pFeet->GetFootAt(CBFoot::LOCATION_CLOSER, 1)->SetSF(0.01);
    StartFoot(90.0);
    m_pScreen->OnMeasurementPoint(Reading(0.0, 90.0));
    m_pScreen->OnMeasurementPoint(Reading(0.02, 90.0));
    ASSERT_TRUE(m_pScreen->GetSoftFootControl()->IsEveryFootMeasured());
    // With every foot measured the hint is text 1867 in place of 1868.
    EXPECT_EQ(HintText(), CITranslator::Str(1867));
}

TEST_F(SoftFootScreenTest, ASecondReadingFiveDegreesAwayDropsTheFoot)
{
    ASSERT_NE(Open(1), nullptr);
    StartFoot(90.0);
    m_pScreen->OnMeasurementPoint(Reading(0.0, 90.0));
    ASSERT_TRUE(m_pScreen->GetModel().IsStarted());
    // 95 is 5° from the first reading, far enough to drop the foot. The measurement ends and the
    // foot keeps the marker.
    m_pScreen->UpdateSensorAngle(95.0);
    m_pScreen->OnMeasurementPoint(Reading(0.02, 95.0));
    EXPECT_FALSE(m_pScreen->GetController().IsMeasurementInProgress());
    EXPECT_FALSE(m_pScreen->GetModel().IsStarted());
    EXPECT_EQ(m_pScreen->GetFirstReadingAngle(), kSFScreenU);
    EXPECT_EQ(HintText(), CITranslator::Str(2426));
    CBSFFoot* foot = m_pFeet->GetFootAt(CBFoot::LOCATION_FARTHER, 0);
    EXPECT_EQ(foot->GetSF(), kSFScreenU);
}

TEST_F(SoftFootScreenTest, UnusableReadingsAreNotTakenAndWarn)
{
    ASSERT_NE(Open(1), nullptr);
    StartFoot(90.0);
    std::vector<CMDSensorPointData> bad;
    // Laser-position kinds 1, 2, 3 and 6, then a laser status with one bit set, then undefined
    // coordinates: six unusable readings.
    for (int kind : { 1, 2, 3, 6 }) {
        CMDSensorPointData point = Reading(0.0, 90.0);
        point.m_aeLaserPosition[0] = CMDCommon::ELaserPosition(kind);
        bad.push_back(point);
    }
    CMDSensorPointData status = Reading(0.0, 90.0);
    status.m_aLaserStatus[0] = CMDStatusSet(8);
    status.m_aLaserStatus[0].Set(1);
    bad.push_back(status);
    CMDSensorPointData undefined = Reading(0.0, 90.0);
    undefined.SetX(kSFScreenU, CMDSensorPointData::PLANE_NUMBER_0);
    undefined.SetY(kSFScreenU, CMDSensorPointData::PLANE_NUMBER_0);
    bad.push_back(undefined);
    for (const CMDSensorPointData& point : bad) {
        // The state and the hint are reset before each reading, so each check sees only that
        // reading's warning and state change.
        m_pScreen->GetController().SetState(CJXMeasurementController::SMS_MEASURING);
        CJXHintWidget::HideMessage();
        m_pScreen->OnMeasurementPoint(point);
        EXPECT_EQ(m_pScreen->GetController().GetState(), CJXMeasurementController::SMS_MEASURING_NOT_READY);
        EXPECT_TRUE(HintText().startsWith(CITranslator::Str(1932))) << HintText().toStdString();
        EXPECT_FALSE(m_pScreen->GetModel().IsStarted());
    }
    // In state 4 a valid reading is not taken either.
    m_pScreen->OnMeasurementPoint(Reading(0.0, 90.0));
    EXPECT_FALSE(m_pScreen->GetModel().IsStarted());
}

TEST_F(SoftFootScreenTest, KeysOfTheScreen)
{
    // Started before opening, so any box the screen shows, including the cancel question, is
    // answered Yes.
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(Open(1), nullptr);
    // C while a reading is awaited only reaches the controller.
    m_pScreen->GetController().SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
    EXPECT_TRUE(m_pScreen->OnHardKey(CJXWidgetInterface::WIDGET_KEY_CLEAR));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(m_pScreen->GetController().GetState(), CJXMeasurementController::SMS_MEASURING_WAIT);
    EXPECT_EQ(StatusText(), CITranslator::Str(1808));

    // A long joystick key while measuring only says so.
    const int element = Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT);
    EXPECT_TRUE(m_pScreen->OnJoystickLong(0x3005));
    EXPECT_EQ(HintText(), CITranslator::Str(2545));
    EXPECT_EQ(Controller()->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT), element);

    // C while measuring asks to cancel; Yes drops the foot.
    m_pScreen->GetController().SetState(CJXMeasurementController::SMS_MEASURING);
    // In SMS_MEASURING the same key asks the cancel question. The Yes answer ends the measurement.
    m_pScreen->OnHardKey(CJXWidgetInterface::WIDGET_KEY_CLEAR);
    EXPECT_EQ(boxes.texts, QStringList { CITranslator::Str(1863) });
    EXPECT_FALSE(m_pScreen->GetController().IsMeasurementInProgress());
}

TEST_F(SoftFootScreenTest, BackWhileNotMeasuringReturnsToThePreviousWindow)
{
    // The switch warns of the sensor configuration: answered, not waited out.
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_TRUE(manager->SwitchToMethod(CSHWindow::WINDOW_DIMENSIONS, QVariant(), -1));
    // The soft-foot screen is entered from the dimensions window, which becomes the window Back
    // returns to.
    ASSERT_TRUE(manager->SwitchToMethod(CSHWindow::WINDOW_SOFT_FOOT, QVariant(), CSHWindow::WINDOW_DIMENSIONS));
    CSHSoftFoot* screen = nullptr;
    // The manager's screen is found among all widgets; if several exist, the last one found is
    // used.
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* found = qobject_cast<CSHSoftFoot*>(widget))
            screen = found;
    }
    ASSERT_NE(screen, nullptr);
    screen->GetController().SetState(CJXMeasurementController::SMS_READY);
    EXPECT_TRUE(screen->OnHardKey(CJXWidgetInterface::WIDGET_KEY_BACK));
    EXPECT_EQ(manager->GetCurrentWindowId(), int(CSHWindow::WINDOW_DIMENSIONS));
}

TEST_F(SoftFootScreenTest, MenuEntriesAndClearingAllFeet)
{
    ASSERT_NE(Open(1), nullptr);
    // A fresh menu is built on each call, so the list reflects the screen's state at that moment.
    auto commands = [this] {
        CJXMenu menu(m_pScreen);
        m_pScreen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        return ids;
    };
    m_pScreen->UpdateSensorAngle(90.0);
    m_pScreen->GetController().SetState(CJXMeasurementController::SMS_READY);
    // Ready: start and next machine are offered; end, clearing and the XY view are not.
    QList<int> ready = commands();
    EXPECT_TRUE(ready.contains(CSHSoftFoot::MENU_START));
    EXPECT_FALSE(ready.contains(CSHSoftFoot::MENU_END));
    EXPECT_FALSE(ready.contains(CSHSoftFoot::MENU_CLEAR_ALL_FEET));
    EXPECT_FALSE(ready.contains(CSHSoftFoot::MENU_XY_VIEW));
    EXPECT_TRUE(ready.contains(CSHSoftFoot::MENU_NEXT_MACHINE));

    m_pScreen->GetController().SetState(CJXMeasurementController::SMS_MEASURING);
    // While measuring, end is the only entry.
    EXPECT_EQ(commands(), QList<int> { CSHSoftFoot::MENU_END });

    // Two measured feet offer the clearing, which clears all four.
    m_pScreen->GetController().SetState(CJXMeasurementController::SMS_FINISHED);
    // Two measured feet make the clearing appear. It resets all four feet, indexes 0 to 3, to the
    // marker, after which it is no longer offered.
    m_pFeet->GetFootAt(0)->SetSF(0.02);
    m_pFeet->GetFootAt(1)->SetSF(0.03);
    ASSERT_TRUE(commands().contains(CSHSoftFoot::MENU_CLEAR_ALL_FEET));
    m_pScreen->OnMenu(CSHSoftFoot::MENU_CLEAR_ALL_FEET);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_pFeet->GetFootAt(i)->GetSF(), kSFScreenU) << i;
    EXPECT_FALSE(commands().contains(CSHSoftFoot::MENU_CLEAR_ALL_FEET));
}

TEST_F(SoftFootScreenTest, MenuCommandOfThisScreenNeverLeavesIt)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(Open(1), nullptr);
    m_pScreen->GetController().SetState(CJXMeasurementController::SMS_MEASURING);
    // Menu command 1348 while measuring asks the cancel question, which is answered Yes, and
    // switches to no window. The second call, no longer measuring, does not switch either.
    m_pScreen->OnMenu(1348);
    EXPECT_EQ(boxes.texts, QStringList { CITranslator::Str(1863) });
    EXPECT_TRUE(manager->switches.isEmpty());
    EXPECT_FALSE(m_pScreen->GetController().IsMeasurementInProgress());
    m_pScreen->OnMenu(1348);
    EXPECT_TRUE(manager->switches.isEmpty());
}

TEST_F(SoftFootScreenTest, LostSensorDuringAFootCancelsIt)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(Open(1), nullptr);
    StartFoot(90.0);
    m_pScreen->OnMeasurementPoint(Reading(0.0, 90.0));
    ASSERT_TRUE(m_pScreen->GetModel().IsStarted());
    // The lost-sensor status during a foot cancels it. The last box joins text 1932 and text 2222.
    m_pScreen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(8));
    EXPECT_FALSE(m_pScreen->GetController().IsMeasurementInProgress());
    EXPECT_FALSE(m_pScreen->GetModel().IsStarted());
    ASSERT_FALSE(boxes.texts.isEmpty());
    EXPECT_EQ(boxes.texts.last(), CITranslator::Str(1932) + CITranslator::Str(2222));
}

TEST_F(SoftFootScreenTest, ACableProbeThatFoundNoSensorSaysSoInPlaceOfTheSensorError)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(Open(1, true), nullptr);
    // The laser status bar is read directly to compare its text with the status line's.
    CJXLaserStatusWidget* bar = m_pScreen->GetLaserStatus();
    ShaftCableProbe probe;
    // The status line follows on the next turn of the event loop.
    auto lose = [this] {
        // The fixture's communication-error status, as a sensor that stopped answering would
        // report it.
        m_pScreen->GetController().ProcessDeviceStatusSet(ShaftCableProbe::CommunicationError());
        QCoreApplication::processEvents();
    };
    lose();
    // Before any probe the bar shows the sensor error 1853, and the status line does not yet show
    // 2633.
    EXPECT_EQ(bar->GetText(), Text(1853));
    EXPECT_NE(StatusText(), Text(2633));

    // A probe run that found no sensor sets both texts to 2633. A later loss keeps 2633 in place
    // of the sensor error.
    ASSERT_NO_FATAL_FAILURE(probe.Run(*m_pScreen, {}));
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->GetText(), Text(2633));
    EXPECT_EQ(StatusText(), Text(2633));
    lose();
    EXPECT_EQ(bar->GetText(), Text(2633));
    EXPECT_EQ(StatusText(), Text(2633));

    // A sensor that answers brings the usual texts back.
    m_pScreen->GetController().ProcessLaserPosition(CMDCommon::LASER_POSITION_OK);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->GetText(), Text(271));
    EXPECT_NE(StatusText(), Text(2633));
    lose();
    EXPECT_EQ(bar->GetText(), Text(1853));
    EXPECT_EQ(StatusText(), Text(2222));
    // None of these changes shows a box.
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(SoftFootScreenTest, WhileTheCableIsSearchedTheBarSaysSoInPlaceOfASensorError)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(Open(1, true), nullptr);
    CJXLaserStatusWidget* bar = m_pScreen->GetLaserStatus();
    ShaftCableProbe probe;
    auto report = [this](CMDCommon::EDeviceStatus code) {
        // A status set sized for every device status, with only the reported code set.
        CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
        status.Set(code);
        m_pScreen->GetController().ProcessDeviceStatusSet(status);
        QCoreApplication::processEvents();
    };
    // Before any search a sensor that does not answer is a sensor error.
    report(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR);
    EXPECT_EQ(bar->GetText(), Text(1853));
    int probes = 0;
    for (CMDCommon::EDeviceStatus code : { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR,
             CMDCommon::DEVICE_STATUS_SENSOR_ERROR, CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR }) {
        SCOPED_TRACE(int(code));
        CJXHintWidget::HideMessage();
        // The report itself starts the screen's probe.
        CMSMeasurementView::AllowCableProbing(true);
        report(code);
        ASSERT_TRUE(CMSMeasurementView::IsCableProbeRunning());
        // The probe count is cumulative, 1 then 2 then 3, one held probe per code reported.
        ASSERT_TRUE(probe.WaitForHeldProbes(++probes));
        // While searching, bar and status line show 1953, and the hint is not 2649.
        EXPECT_EQ(bar->GetText(), Text(1953));
        EXPECT_EQ(StatusText(), Text(1953));
        EXPECT_NE(HintText(), Text(2649));
        // A search that found nothing says so.
        ASSERT_NO_FATAL_FAILURE(probe.Run(*m_pScreen, {}));
        QCoreApplication::processEvents();
        EXPECT_EQ(bar->GetText(), Text(2633));
        EXPECT_EQ(StatusText(), Text(2633));
    }
    // Without a probe the unknown sensor is a sensor error.
    ShaftCableProbe::KeepScreensFromProbing();
    report(CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR);
    EXPECT_EQ(bar->GetText(), Text(1853));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(manager->switches.isEmpty());
}

TEST_F(SoftFootScreenTest, EnterWithoutASensorSaysWhyInPlaceOfTheAnglePopup)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(Open(1, true), nullptr);
    ShaftCableProbe probe;
    RequiredAngleAnswerer angles;
    auto lose = [this] {
        m_pScreen->GetController().ProcessDeviceStatusSet(ShaftCableProbe::CommunicationError());
        QCoreApplication::processEvents();
    };
    // Clears the recorded boxes, so each Enter returns only the box it caused.
    auto enter = [&] {
        boxes.texts.clear();
        EXPECT_TRUE(m_pScreen->OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER));
        return boxes.texts;
    };
    // The sensor gives no angle; the program's cable probe looks for one.
    lose();
    // The probe starts between two losses; the second loss happens while it searches, giving
    // status 1953.
    probe.Start();
    lose();
    ASSERT_EQ(m_pScreen->GetController().GetState(), CJXMeasurementController::SMS_NOT_READY);
    ASSERT_EQ(m_pScreen->GetSensorAngle(), kSFScreenU);
    EXPECT_EQ(StatusText(), Text(1953));
    // Enter shows text 1861 followed by the reason the sensor is missing, in place of the angle
    // popup.
    EXPECT_EQ(enter(), QStringList { Text(1861) + Text(1953) });

    ASSERT_NO_FATAL_FAILURE(probe.Run(*m_pScreen, {}));
    QCoreApplication::processEvents();
    EXPECT_EQ(StatusText(), Text(2633));
    // After the probe found nothing, the reason becomes 2633. The popup never opened, no
    // measurement started and no window switched.
    EXPECT_EQ(enter(), QStringList { Text(1861) + Text(2633) });
    EXPECT_EQ(angles.opened, 0);
    EXPECT_FALSE(m_pScreen->GetController().IsMeasurementInProgress());
    EXPECT_TRUE(manager->switches.isEmpty());
}

TEST_F(SoftFootScreenTest, AnotherSensorDuringAFootCancelsIt)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(Open(1), nullptr);
    StartFoot(90.0);
    m_pScreen->OnMeasurementPoint(Reading(0.0, 90.0));
    ASSERT_TRUE(m_pScreen->GetModel().IsStarted());
    ASSERT_TRUE(m_pScreen->GetSoftFootControl()->IsMeasuringMode());
    // A sensor with another serial during a foot cancels it and leaves the drawing's measuring
    // mode.
    m_pScreen->UpdateSensorChanged("B1234");
    EXPECT_FALSE(m_pScreen->GetController().IsMeasurementInProgress());
    EXPECT_FALSE(m_pScreen->GetModel().IsStarted());
    EXPECT_FALSE(m_pScreen->GetSoftFootControl()->IsMeasuringMode());
    // The next reading starts a new foot.
    m_pScreen->GetController().SetState(CJXMeasurementController::SMS_READY);
    // In SMS_READY this reading starts a new foot: the controller measures and the model waits for
    // its reference, as after StartFoot.
    m_pScreen->OnMeasurementPoint(Reading(0.0, 90.0));
    EXPECT_FALSE(m_pScreen->GetModel().IsStarted());
    EXPECT_TRUE(m_pScreen->GetController().IsMeasurementInProgress());
}

TEST_F(SoftFootScreenTest, AnotherSensorFamilySendsTheUserToTheDimensions)
{
    k4test::MessageBoxAnswerer boxes;
    boxes.Start();
    ASSERT_NE(Open(1), nullptr);
    // The test-device script reports family 2, so a sensor on RS232_1 is detected as that family.
    devtest::TestDeviceScript script;
    script.reportedType = CMDCommon::EDeviceType(2);
    families.Install(CMDCommon::EDeviceType(2), script);
    CMDDeviceDescription description(CMDCommon::EDeviceType(2));
    description.StorePort(CJXPort::PORT_RS232_1);
    const int gyrenta = CMDDeviceManager::GetInstance()->AddDeviceDescription(description, false);
    ASSERT_GE(gyrenta, 0);
    // Changing to it sets the current type to 2, shows one box, and switches to the dimensions
    // window.
    m_pScreen->ChangeSensor(gyrenta);
    ASSERT_EQ(CSHTrainController::GetCurrentDeviceType(), 2);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first() == CITranslator::Str(1957) || boxes.texts.first().startsWith("text 3396"))
        << boxes.texts.first().toStdString();
    ASSERT_EQ(manager->switches, QList<int> { CSHWindow::WINDOW_DIMENSIONS });
    // The switch carries the soft-foot window's id and the reason "sensorchanged".
    EXPECT_EQ(manager->parameters.first(), QVariant(QVariantList { 30003, QString("sensorchanged") }));
}

TEST_F(SoftFootScreenTest, ClosingWaitsForAnAwaitedReadingAtMostSixSteps)
{
    ASSERT_NE(Open(1), nullptr);
    m_pScreen->GetController().SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
    // clock.monotonic and s_iPauses come from the fixture and let the test count the waits without
    // real time passing.
    const qint64 started = clock.monotonic;
    s_iPauses = 0;
    // While a reading is awaited, closing pauses six times, 1000 ms each, making 6000 ms, then
    // allows the close with status 1808.
    EXPECT_TRUE(m_pScreen->CanClose());
    EXPECT_EQ(s_iPauses, 6);
    EXPECT_EQ(clock.monotonic - started, 6000);
    EXPECT_EQ(StatusText(), CITranslator::Str(1808));

    // Not measuring: no wait.
    s_iPauses = 0;
    // Not measuring, closing allows at once without a pause.
    m_pScreen->GetController().SetState(CJXMeasurementController::SMS_READY);
    EXPECT_TRUE(m_pScreen->CanClose());
    EXPECT_EQ(s_iPauses, 0);
}

TEST_F(SoftFootScreenTest, OwnMethodIndexesBeyondTheTableInvokeNothing)
{
    ASSERT_NE(Open(1), nullptr);
    // Own method indexes start after methodOffset. The class adds five, so own indexes 0 to 4 are
    // in its table.
    const int offset = CSHSoftFoot::staticMetaObject.methodOffset();
    EXPECT_EQ(CSHSoftFoot::staticMetaObject.methodCount() - offset, 5);
    // Indexes past the table invoke nothing, and qt_metacall returns the index reduced by the five
    // own methods. Worked: own 5 gives 0, 6 gives 1 and 9 gives 4.
    for (int own : { 5, 6, 9 })
        EXPECT_EQ(m_pScreen->qt_metacall(QMetaObject::InvokeMetaMethod, offset + own, nullptr), own - 5);
}

TEST_F(SoftFootScreenTest, TheAdjustmentPopupGetsTheSpotWithUpwardsY)
{
    // Type 2, visible, with a device interface, so the adjustment popup can run.
    ASSERT_NE(Open(2, true), nullptr);
    ASSERT_NE(m_pScreen->GetController().GetDeviceInterface(), nullptr);
    ASSERT_TRUE(m_pScreen->isVisible());
    QList<QList<double>> received;
    // The cast picks the four-double overload of signalValueChanged.
    QObject::connect(m_pScreen,
        static_cast<void (CSHSoftFoot::*)(double, double, double, double)>(&CSHSoftFoot::signalValueChanged),
        m_pScreen, [&received](double a, double b, double c, double d) { received << QList<double> { a, b, c, d }; });
    bool popupSeen = false;
    // The zero-delay shot runs inside the popup's run started by OnMenu below. It sends three
    // points, then ends the popup with a key.
    QTimer::singleShot(0, m_pScreen, [&] {
        popupSeen = m_pScreen->IsLaserAdjustmentRunning();
        CMDSensorPointData point = Reading(1.0, 90.0);
        // Worked: plane-0 y 0.5 and plane-1 y 0.25 arrive as -0.5 and -0.25, plane-0 x 1.0 and
        // plane-1 x 0.0 pass unchanged.
        point.SetY(0.5, CMDSensorPointData::PLANE_NUMBER_0);
        point.SetY(0.25, CMDSensorPointData::PLANE_NUMBER_1);
        m_pScreen->UpdatePointCoordinates(point);
        // An undefined plane-1 y stays the marker instead of being negated.
        point.SetY(kSFScreenU, CMDSensorPointData::PLANE_NUMBER_1);
        m_pScreen->UpdatePointCoordinates(point);
        // A plane-1 x of -8.192 turns all four values into the marker.
        point.SetX(-8.192, CMDSensorPointData::PLANE_NUMBER_1);
        m_pScreen->UpdatePointCoordinates(point);
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* popup = qobject_cast<CJXPrismAdjustPopUp*>(widget))
                popup->OnHardKey(0x3009);
        }
    });
    // Returns only after the key has ended the popup, so the checks below see all three points.
    m_pScreen->OnMenu(CSHSoftFoot::MENU_LASER_ADJUSTMENT);
    EXPECT_TRUE(popupSeen);
    EXPECT_FALSE(m_pScreen->IsLaserAdjustmentRunning());
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received[0], (QList<double> { 1.0, -0.5, 0.0, -0.25 }));
    EXPECT_EQ(received[1], (QList<double> { 1.0, -0.5, 0.0, kSFScreenU }));
    EXPECT_EQ(received[2], (QList<double> { kSFScreenU, kSFScreenU, kSFScreenU, kSFScreenU }));
}

} // namespace
