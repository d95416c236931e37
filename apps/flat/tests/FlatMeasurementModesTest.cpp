// The flatness measurement screen's manual mode, its menu, the mode switch
// with the extension tubes, and what the screen shows.

#include "apps/flat/tests/FlatMeasurementFixture.h"

#include "apps/flat/views/CFLResultWidget.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/popups/CJXAveragingListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWManualMeasurement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>

// Adds helpers for manual entry and for counting the sensor's stop requests on top of the
// measurement fixture.
class FlatMeasurementModesTest : public FlatMeasurementTest {
protected:
    // Switches on extension by tubes; the tests check that manual mode turns it off while the
    // screen is open and that closing the screen turns it back on.
    void TubesOn() { LevelTubesOn(Parameters()); }
    // Answers the next value editor: records its place and width, types the
    // text and Enter, or closes it when the text is null.
    void AnswerEditor(const char* text)
    {
        // Hooks the next value editor that runs modally over the screen. The callback runs inside
        // the editor's modal loop, so it must end the editor each time, by closing it or by Enter,
        // or the key press that opened it never returns.
        k4test::WhenModalRuns<CJXBValueEditorPopup>(screen, [this, text](CJXBValueEditorPopup* editor) {
            // Recorded before answering, so a test can check where the editor was placed even when
            // it is then closed.
            editorPlaces << editor->pos();
            if (!text) {
                editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
                return;
            }
            editor->GetLineEditor()->setText(text);
            // Enter is posted to the editor so that it ends through its own key handling with the
            // typed text.
            k4test::PostKeys(editor, { 0x3008 });
        });
    }
    int StopEvents()
    {
        // Counts every recorded stop-events task. It is zero when no device was put, so tests
        // without a sensor may call it. Callers compare against an earlier count, since stops may
        // have been sent before.
        int count = 0;
        if (device)
            for (const devtest::RecordedTask& t : device->Tasks())
                if (t.task.m_iTaskType == CMDTask::TASK_STOP_EVENTS)
                    ++count;
        return count;
    }
    QList<QPoint> editorPlaces;
};

TEST_F(FlatMeasurementModesTest, ManualModeHidesTheLaserAndTheSwitchStopsTheSensor)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(0, 0));
    TubesOn();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(screen->m_pLaserPosition->isVisible());
    EXPECT_FALSE(screen->m_pManualPixmap->isVisible());
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(5175));
    // Waiting for the start request makes sure the sensor controller has started before the stop
    // count is taken as a baseline.
    ASSERT_TRUE(device->WaitFor([this] {
        for (const devtest::RecordedTask& t : device->Tasks())
            if (t.task.m_iTaskType == CMDTask::TASK_START_EVENTS)
                return true;
        return false;
    }));
    const int stops = StopEvents();

    // Switching to manual must make the manual controller current and stop the sensor controller
    // of sensor mode.
    screen->OnMenu(CFLMeasurement::MENU_MODE_MANUAL);
    EXPECT_TRUE(CFLMeasurement::s_bManualMeasurement);
    EXPECT_EQ(Controller(), &screen->m_ManualController);
    // The sensor controller of the old mode was stopped.
    EXPECT_TRUE(device->WaitFor([&] { return StopEvents() > stops; }));
    EXPECT_FALSE(screen->m_Controller.IsSensorStateOk());
    EXPECT_FALSE(screen->m_pLaserPosition->isVisible());
    EXPECT_FALSE(screen->m_pLaserStatus->isVisible());
    EXPECT_TRUE(screen->m_pManualPixmap->isVisible());
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(5280));
    EXPECT_EQ(StatusText(), Text(5275));
    // Tube extension stays off for as long as manual mode is shown on an open screen.
    EXPECT_FALSE(Parameters().IsExtendByTubeEnabled());
    // The same mode again changes nothing.
    screen->OnMenu(CFLMeasurement::MENU_MODE_MANUAL);
    EXPECT_TRUE(CFLMeasurement::s_bManualMeasurement);
    // A language change shows the measurement title in either mode.
    screen->OnLanguageChange();
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(5175));

    // Closing the screen restores tube extension whatever the mode.
    screen->WindowClose();
    EXPECT_TRUE(Parameters().IsExtendByTubeEnabled());
    // The mode survives the screen's closing.
    screen->WindowOpen();
    EXPECT_TRUE(CFLMeasurement::s_bManualMeasurement);
    // Reopening in manual mode turns tube extension off again.
    EXPECT_FALSE(Parameters().IsExtendByTubeEnabled());
    screen->OnMenu(CFLMeasurement::MENU_MODE_SENSOR);
    EXPECT_FALSE(CFLMeasurement::s_bManualMeasurement);
    // Going back to sensor mode while open does not restore tube extension; only closing the
    // screen does, as the next lines check.
    EXPECT_FALSE(Parameters().IsExtendByTubeEnabled());
    screen->WindowClose();
    EXPECT_TRUE(Parameters().IsExtendByTubeEnabled());
}

TEST_F(FlatMeasurementModesTest, AManualValueIsStoredAndTheSelectionStaysWithoutRouting)
{
    Surface(3, 2, qMakePair(1, 1));
    // Set before Open so that Open skips setting the sensor ready, and set again before the
    // explicit WindowOpen so that the screen opens in manual mode.
    CFLMeasurement::s_bManualMeasurement = true;
    ASSERT_NE(Open(), nullptr);
    CFLMeasurement::s_bManualMeasurement = true;
    screen->WindowOpen();
    ASSERT_EQ(Controller(), &screen->m_ManualController);
    // The backup folder is made and any old backup removed, so the later existence check proves
    // that this entry wrote it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Files()->GetAutosaveFileName()).path()));
    QFile::remove(Files()->GetAutosaveFileName());
    // The progress signal is expected once when the value is stored and once more when the entry
    // ends after the route delay.
    QSignalSpy progress(&screen->m_ManualController, SIGNAL(signalMeasurementProgressChange()));
    // A 300 ms route delay keeps navigation frozen long enough to be seen frozen, then unfrozen
    // after the wait.
    CFLMeasurementController::s_iRouteDelayMs = 300;
    // The editor answer is hooked before the key, because the editor runs modally inside
    // OnHardKey.
    AnswerEditor("0.5");
    // Enter goes on to the window also after the controller took it.
    screen->OnHardKey(0x3008);
    // Asked for at (142, 163); the editor sizes itself and keeps above the
    // status bar.
    ASSERT_EQ(editorPlaces.size(), 1);
    // x is exactly the requested 142; y may be smaller because the editor moves up to stay clear
    // of the status bar.
    EXPECT_EQ(editorPlaces[0].x(), 142);
    EXPECT_LE(editorPlaces[0].y(), 163);
    ASSERT_EQ(Point(1, 1)->GetMeasurementCount(), 1);
    auto* reading = dynamic_cast<CBWManualMeasurement*>(Point(1, 1)->GetMeasurementAt(0));
    ASSERT_NE(reading, nullptr);
    // A typed entry sets only the second value; the first stays undefined.
    EXPECT_FALSE(reading->GetFirstValue().IsDefined());
    EXPECT_DOUBLE_EQ(reading->GetSecondValue().GetValue(), 0.5);
    EXPECT_EQ(HintText(), Text(5192));
    // A typed reading reaches the backup as a measured one does.
    EXPECT_TRUE(QFile::exists(Files()->GetAutosaveFileName()));
    EXPECT_TRUE(screen->m_pSurfaceControl->m_bNavigationFrozen);
    EXPECT_EQ(progress.count(), 1);
    EXPECT_TRUE(k4test::WaitFor([this] { return !screen->m_ManualController.m_bEntryInProgress; }));
    EXPECT_EQ(progress.count(), 2);
    EXPECT_FALSE(screen->m_pSurfaceControl->m_bNavigationFrozen);
    // No automatic routing is set, so the focus stays on the measured point.
    EXPECT_EQ(Focused(), qMakePair(1, 1));
    // The value field shows the typed value.
    EXPECT_DOUBLE_EQ(screen->m_pResult->m_Value.GetValue(),
        Point(1, 1)->GetMeasuredResult(CBWResultsParameters::EResultType(2), true).GetY());
    // The shown value must not be -999.666, the value this fixture feeds for a coordinate that is
    // not defined.
    EXPECT_NE(screen->m_pResult->m_Value.GetValue(), -999.666);
}

TEST_F(FlatMeasurementModesTest, ManualEntryIsRefusedOrCancelled)
{
    Surface(3, 2, qMakePair(0, 0));
    CFLMeasurement::s_bManualMeasurement = true;
    ASSERT_NE(Open(), nullptr);
    CFLMeasurement::s_bManualMeasurement = true;
    screen->WindowOpen();
    // A cancelled editor leaves the point alone and ends the entry.
    AnswerEditor(nullptr);
    screen->OnHardKey(0x3008);
    EXPECT_EQ(Point(0, 0)->GetMeasurementCount(), 0);
    EXPECT_FALSE(screen->m_ManualController.m_bEntryInProgress);
    EXPECT_FALSE(screen->m_pSurfaceControl->m_bNavigationFrozen);

    // A value still waiting for its move, then a hidden point.
    CFLMeasurementController::s_iRouteDelayMs = 60000;
    AnswerEditor("0.2");
    screen->OnHardKey(0x3008);
    ASSERT_EQ(Point(0, 0)->GetMeasurementCount(), 1);
    {
        // The boxes answer every message box with OK and record its text: one for the Enter while
        // the move waits, one for the hidden point.
        FlatMeasureBoxes boxes(CJXMessageBox::BUTTON_OK);
        screen->OnHardKey(0x3008);
        // Ends the wait at once by running the delayed move directly.
        screen->m_ManualController.slotMoveByAutoRouting();
        // The focus is put on a hidden point to check that entry there is refused.
        Point(1, 0)->SetVisible(false);
        CWEViewRectangular::GetInstance()->SetFocusedPosition(qMakePair(1, 0));
        screen->OnHardKey(0x3008);
        EXPECT_TRUE(k4test::WaitFor([&] { return boxes.texts.size() == 2; }));
        EXPECT_EQ(boxes.texts, (QStringList { Text(1950), Text(5254) }));
    }
    // Neither refusal added a reading anywhere.
    EXPECT_EQ(Point(0, 0)->GetMeasurementCount(), 1);
    EXPECT_EQ(Point(1, 0)->GetMeasurementCount(), 0);
}

TEST_F(FlatMeasurementModesTest, BackNeverLeavesTheScreen)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(0, 0));
    ASSERT_NE(Open(), nullptr);
    for (const bool manual : { false, true }) {
        SCOPED_TRACE(manual);
        if (manual)
            screen->OnMenu(CFLMeasurement::MENU_MODE_MANUAL);
        // Cleared so that only switches caused by this key are counted.
        manager->switches.clear();
        // The key must be consumed in both modes and must ask for no window switch.
        EXPECT_TRUE(screen->OnHardKey(0x3009));
        EXPECT_TRUE(manager->switches.isEmpty());
    }
}

TEST_F(FlatMeasurementModesTest, TheMenuFollowsTheModeThePointAndTheMeasurement)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(0, 0));
    ASSERT_NE(Open(), nullptr);
    struct Case {
        const char* what;
        bool manual;
        bool sensorOk;
        bool measuring;
        bool point;
        QList<int> own;
    };
    // Each case lists the screen's own item ids in menu order; during a measurement only item 2 is
    // offered.
    const Case cases[] = {
        { "sensor ok", false, true, false, true, { 1, 3, 5, 4, 6 } },
        { "sensor not ok", false, false, false, true, { 3, 5, 4, 6 } },
        { "manual", true, false, false, true, { 1, 3, 5, 4 } },
        { "no point", false, true, false, false, { 4, 6 } },
        { "no point, manual", true, true, false, false, { 4 } },
        { "measuring", false, true, true, true, { 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFLMeasurement::s_bManualMeasurement = c.manual;
        // (9, 9) lies outside the 3 x 2 surface, so no point is focused.
        CWEViewRectangular::GetInstance()->m_FocusedPosition = c.point ? qMakePair(0, 0) : qMakePair(9, 9);
        Controller()->SetSensorStateOk(c.sensorOk);
        Controller()->SetState(
            c.measuring ? CJXMeasurementController::SMS_MEASURING : CJXMeasurementController::SMS_READY);
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        // The screen's own items first; the zoom item of every flatness
        // screen follows, but not during a measurement.
        QList<int> own = LevelOptionIds(menu.GetOptions());
        if (!c.measuring) {
            ASSERT_FALSE(own.isEmpty());
            EXPECT_EQ(own.takeLast(), int(CFLWindow::MENU_ZOOM));
        }
        EXPECT_EQ(own, c.own);
        // Back to ready so that the next case starts from the same state.
        Controller()->SetState(CJXMeasurementController::SMS_READY);
    }
    // The mode flag is class-wide, so it is reset for the next test.
    CFLMeasurement::s_bManualMeasurement = false;
}

TEST_F(FlatMeasurementModesTest, LaserStatusAndPositionFollowTheSensor)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(0, 0));
    ASSERT_NE(Open(), nullptr);
    // A laser status of 5 or above 12 leaves everything as it is.
    screen->m_pLaserStatus->SetText("before", true);
    CJXStatusBarWidget::ShowMessage("sentinel");
    for (int status : { 5, 13, 40 }) {
        screen->UpdateLaserStatus(CMDCommon::ELaserStatus(status));
        EXPECT_EQ(screen->m_pLaserStatus->GetText(), QString("before"));
        EXPECT_EQ(StatusText(), QString("sentinel"));
    }
    struct Case {
        int status;
        int text;
    };
    // Statuses 1 and 11 share one text, 3 and 12 another, and 7 has its own.
    for (const Case& c : { Case { 1, 1847 }, Case { 11, 1847 }, Case { 3, 2801 }, Case { 12, 2801 }, Case { 7, 183 } }) {
        screen->UpdateLaserStatus(CMDCommon::ELaserStatus(c.status));
        EXPECT_EQ(screen->m_pLaserStatus->GetText(), Text(c.text)) << c.status;
    }
    // While the laser adjustment is open, defined spots go on to it.
    QSignalSpy spots(screen, SIGNAL(signalValueChanged(double, double)));
    // Set directly to act as if the laser adjustment were open.
    Controller()->m_bLaserAdjustmentShown = true;
    CMDSensorPointData point;
    point.SetX(0.5, CMDSensorPointData::PLANE_NUMBER_0);
    // A spot whose y is -999.666 is not forwarded.
    point.SetY(-999.666, CMDSensorPointData::PLANE_NUMBER_0);
    screen->UpdatePointCoordinates(point);
    EXPECT_EQ(spots.count(), 0);
    point.SetY(0.25, CMDSensorPointData::PLANE_NUMBER_0);
    screen->UpdatePointCoordinates(point);
    ASSERT_EQ(spots.count(), 1);
    // The second signal argument carries the y coordinate.
    EXPECT_DOUBLE_EQ(spots.at(0).at(1).toDouble(), 0.25);
    Controller()->m_bLaserAdjustmentShown = false;
    // With the adjustment closed, even a defined spot is not forwarded.
    screen->UpdatePointCoordinates(point);
    EXPECT_EQ(spots.count(), 1);
}

TEST_F(FlatMeasurementModesTest, ACancelledAveragingChangesNothing)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(0, 0));
    ASSERT_NE(Open(), nullptr);
    for (const bool cancel : { true, false }) {
        SCOPED_TRACE(cancel);
        // 3.0 is none of the device's averagings 1, 2, 4 and 8, so any accepted choice shows as a
        // change.
        screen->m_Controller.m_dAveraging = 3.0;
        // The hint is hidden first, so a hint text seen afterwards comes from this choice.
        CJXHintWidget::HideMessage();
        int offered = 0;
        k4test::WhenModalRuns<CJXAveragingListPopup>(screen, [&](CJXAveragingListPopup* popup) {
            offered = popup->GetList()->GetItemCount();
            EXPECT_TRUE(screen->m_bSelectionOpen);
            // The last offered averaging, or none.
            popup->ModalExit(cancel ? -1 : offered - 1);
        });
        screen->OnMenu(CFLMeasurement::MENU_AVERAGING);
        // The selection flag is set only while the popup runs.
        EXPECT_FALSE(screen->m_bSelectionOpen);
        ASSERT_GT(offered, 0);
        if (cancel)
            EXPECT_DOUBLE_EQ(screen->m_Controller.m_dAveraging, 3.0);
        else
            EXPECT_TRUE(QList<double>({ 1.0, 2.0, 4.0, 8.0 }).contains(screen->m_Controller.m_dAveraging));
        // The averaging hint appears only when a choice was accepted.
        EXPECT_EQ(HintText() == Text(1955), !cancel);
    }
}

TEST_F(FlatMeasurementModesTest, ReadingsOfAnotherDeviceAreIgnored)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(0, 0));
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Measure());
    // An id 100 above the sensor's names a different device, so the answer must not be stored and
    // the measurement stays in progress.
    AnswerLastRequest({ -999.666, 0.2, {} }, device->Device().GetId() + 100);
    EXPECT_EQ(Point(0, 0)->GetMeasurementCount(), 0);
    EXPECT_TRUE(Controller()->IsMeasurementInProgress());
}
