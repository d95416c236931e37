// The flatness measurement screen with a scripted sensor: a point request,
// the answer stored as a reading of the focused point, the automatic route,
// the questions and keys during a measurement, device statuses and bad
// readings.

#include "apps/flat/tests/FlatMeasurementFixture.h"

#include "apps/flat/views/CFLResultWidget.h"
#include "apps/level/tests/LevelMeasurementTests.h"
#include "hardware/CJXHardware.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "levelmodel/CBWExtend.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

const double kFlatNone = -999.666;

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Flat, LevelMeasurementSharedTest, FlatMeasurementTraits);

TEST_F(FlatMeasurementTest, EnterTakesOnePointAndStoresHalfTheSensorY)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(1, 0));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Files()->GetAutosaveFileName()).path()));
    QFile::remove(Files()->GetAutosaveFileName());
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Controller(), &screen->m_Controller);
    // The device mode for single points went to the sensor at start.
    ASSERT_TRUE(device->WaitFor([this] {
        for (const devtest::RecordedTask& t : device->Tasks())
            if (t.task.m_iTaskType == CMDTask::TASK_SET_VALUE
                && t.task.m_Parameters.IsValueSet(JXCommonValues::MD_VALUE_DEVICE_MODE))
                return t.task.m_Parameters.GetInt(JXCommonValues::MD_VALUE_DEVICE_MODE) == 16;
        return false;
    }));
    // Sleep is forbidden while the screen is open.
    EXPECT_FALSE(CJXApplication::s_bAllowSleepMode);

    ASSERT_TRUE(Measure());
    EXPECT_TRUE(Controller()->IsMeasurementInProgress());
    EXPECT_EQ(HintText(), Text(1934));
    EXPECT_TRUE(Grid()->IsLaserWizardAccessed());
    EXPECT_TRUE(screen->m_pSurfaceControl->m_bNavigationFrozen);
    Press(screen->m_pSurfaceControl, 0x3001);
    EXPECT_EQ(Focused(), qMakePair(1, 0));

    screen->m_Controller.m_dAveraging = 2.5;
    AnswerLastRequest({ 0.3, 0.8, {} });
    ASSERT_EQ(Point(1, 0)->GetMeasurementCount(), 1);
    CBWSensorMeasurement* reading = Reading(1, 0, 0);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->GetMeasuredPoint().GetXAtFirstPlane(), kFlatNone);
    EXPECT_DOUBLE_EQ(reading->GetMeasuredPoint().GetYAtFirstPlane(), 0.4);
    EXPECT_DOUBLE_EQ(reading->GetAveragingValue(), 2.5);
    EXPECT_EQ(reading->GetSensorSerialNo(), Controller()->GetCurrentSerialNumber());
    EXPECT_EQ(Controller()->GetState(), CJXMeasurementController::SMS_READY);
    EXPECT_EQ(HintText(), Text(5192));
    EXPECT_FALSE(screen->m_pSurfaceControl->m_bNavigationFrozen);
    // The value field shows the point's result.
    EXPECT_DOUBLE_EQ(screen->m_pResult->m_Value.GetValue(),
        Point(1, 0)->GetMeasuredResult(CBWResultsParameters::EResultType(2), true).GetY());
    EXPECT_TRUE(k4test::WaitFor([] { return QFile::exists(Files()->GetAutosaveFileName()); }));

    screen->WindowClose();
    EXPECT_TRUE(CJXApplication::s_bAllowSleepMode);
}

// The shared cases check the stored readings; here flatness's own hold on
// the tubes while the screen is open.
TEST_F(FlatMeasurementTest, TheTubesAreHeldOffWhileTheScreenIsOpenButTheReadingsGetThem)
{
    PutPointSensor();
    Surface(2, 2, qMakePair(0, 0));
    CBWExtend tubes;
    CBValue tube;
    tube = 50.0;
    tubes.AddOffsetTube(tube);
    Parameters().SetExtendByTubeList(tubes);
    Parameters().SetExtendByTubeEnabled(true);
    ASSERT_NE(Open(), nullptr);
    // Held off while the screen is open; the controller kept its copy.
    EXPECT_FALSE(Parameters().IsExtendByTubeEnabled());
    ASSERT_TRUE(Measure());
    AnswerLastRequest({ kFlatNone, 0.1, {} });
    ASSERT_EQ(Point(0, 0)->GetMeasurementCount(), 1);
    EXPECT_EQ(Reading(0, 0, 0)->GetExtend().GetTubeCount(), 1);
    screen->WindowClose();
    EXPECT_TRUE(Parameters().IsExtendByTubeEnabled());
}

TEST_F(FlatMeasurementTest, BadReadingsAreNeverStored)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(0, 0));
    ASSERT_NE(Open(), nullptr);
    struct Case {
        const char* what;
        Answer answer;
    };
    const Case cases[] = {
        { "status bit", { 0.1, 0.2, { 12 } } },
        { "device off", { 0.1, 0.2, { 36, 40 } } },
        { "no position", { -16.384, -16.384, {} } },
        { "undefined", { kFlatNone, kFlatNone, {} } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CJXHintWidget::HideMessage();
        Controller()->SetSensorStateOk(true);
        Controller()->SetState(CJXMeasurementController::SMS_READY);
        ASSERT_TRUE(Measure());
        AnswerLastRequest(c.answer);
        EXPECT_EQ(Point(0, 0)->GetMeasurementCount(), 0);
        EXPECT_EQ(Controller()->GetState(), CJXMeasurementController::SMS_NOT_READY);
        EXPECT_EQ(HintText(), Text(5311));
    }
    // One coordinate at -16.384 alone is a position.
    Controller()->SetState(CJXMeasurementController::SMS_READY);
    ASSERT_TRUE(Measure());
    AnswerLastRequest({ -16.384, 0.2, {} });
    EXPECT_EQ(Point(0, 0)->GetMeasurementCount(), 1);
    // A ready sensor reports its life-cycle state and warnings with every
    // reading (ready, linearisation active, battery low): the reading counts.
    Controller()->SetState(CJXMeasurementController::SMS_READY);
    ASSERT_TRUE(Measure());
    AnswerLastRequest({ 0.1, 0.2, { 40, 2, 4 } });
    EXPECT_EQ(Point(0, 0)->GetMeasurementCount(), 2);
}

TEST_F(FlatMeasurementTest, EnterIsRefusedWithoutAUsablePoint)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(0, 0));
    ASSERT_NE(Open(), nullptr);
    FlatMeasureBoxes boxes(CJXMessageBox::BUTTON_OK);
    // Sensor not ready.
    Controller()->SetState(CJXMeasurementController::SMS_NOT_READY);
    Press(screen->m_pSurfaceControl, 0x3008);
    Controller()->SetState(CJXMeasurementController::SMS_READY);
    // A hidden point.
    Point(0, 0)->SetVisible(false);
    Press(screen->m_pSurfaceControl, 0x3008);
    // No point at the focus.
    CWEViewRectangular::GetInstance()->m_FocusedPosition = qMakePair(7, 7);
    Press(screen->m_pSurfaceControl, 0x3008);
    EXPECT_TRUE(k4test::WaitFor([&] { return boxes.texts.size() == 3; }));
    EXPECT_EQ(boxes.texts, (QStringList { Text(9022), Text(5254), Text(5255) }));
    EXPECT_TRUE(PointRequests().isEmpty());
    EXPECT_FALSE(Controller()->IsMeasurementInProgress());
}

TEST_F(FlatMeasurementTest, TheRouteSkipsHiddenPointsAndTellsWhenAllAreMeasured)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(0, 0));
    Route(CBWMeasurementParameters::ROUTE_MODE_0, CBWMeasurementParameters::ROUTE_MODE_2);
    Point(1, 0)->SetVisible(false);
    Point(2, 1)->SetVisible(false);
    ASSERT_NE(Open(), nullptr);
    const QList<QPair<int, int>> route = { { 2, 0 }, { 0, 1 }, { 1, 1 }, { 0, 0 } };
    for (int i = 0; i < route.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Measure());
        AnswerLastRequest({ kFlatNone, 0.2, {} });
        ASSERT_TRUE(k4test::WaitFor([&] { return Focused() == route[i]; }));
        ASSERT_TRUE(k4test::WaitFor([&] { return Controller()->GetState() == CJXMeasurementController::SMS_READY; }));
        // Every visible point measured after the last one.
        EXPECT_EQ(HintText(), Text(i == route.size() - 1 ? 5312 : 5193));
    }
}

// A sensor held still reports no new readings: after the route's step only
// the controller's state tells the screen that the measurement is over.
TEST_F(FlatMeasurementTest, AfterARouteStepTheSelectionMovesAgainAndTheStatusSaysSo)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(0, 0));
    Route(CBWMeasurementParameters::ROUTE_MODE_0, CBWMeasurementParameters::ROUTE_MODE_2);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Measure());
    EXPECT_EQ(StatusText(), Text(5310));
    AnswerLastRequest({ kFlatNone, 0.2, {} });
    ASSERT_TRUE(k4test::WaitFor([&] { return Focused() == qMakePair(1, 0); }));
    ASSERT_TRUE(k4test::WaitFor([&] { return Controller()->GetState() == CJXMeasurementController::SMS_READY; }));
    EXPECT_FALSE(screen->m_pSurfaceControl->m_bNavigationFrozen);
    EXPECT_EQ(StatusText(), Text(9143));
    Press(screen->m_pSurfaceControl, 0x3001);
    EXPECT_EQ(Focused(), qMakePair(2, 0));
}

TEST_F(FlatMeasurementTest, ARouteOfHiddenPointsEndsAfterOnePass)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(0, 0));
    Route(CBWMeasurementParameters::ROUTE_MODE_6, CBWMeasurementParameters::ROUTE_MODE_2);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Measure());
    // Every other point hides before the step runs.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            if (column != 0 || row != 0)
                Point(column, row)->SetVisible(false);
    Point(0, 0)->SetVisible(true);
    CFLMeasurementController::s_iRouteDelayMs = 20;
    AnswerLastRequest({ kFlatNone, 0.2, {} });
    Point(0, 0)->SetVisible(false);
    ASSERT_TRUE(k4test::WaitFor([&] { return Controller()->GetState() == CJXMeasurementController::SMS_READY; }));
    EXPECT_EQ(Point(0, 0)->GetMeasurementCount(), 1);
}

TEST_F(FlatMeasurementTest, KeysDuringAMeasurementAreDeferredRefusedOrSwallowed)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(0, 0));
    Parameters().SetAutoRoutingEnabled(true);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Measure());
    EXPECT_TRUE(screen->OnHardKey(0x300A));
    EXPECT_EQ(HintText(), Text(5189));
    EXPECT_TRUE(screen->OnHardKey(0x300C));
    EXPECT_EQ(HintText(), Text(5190));
    screen->OnMenu(1352);
    EXPECT_EQ(HintText(), Text(5191));
    // Menu and joystick are swallowed, nothing switches.
    EXPECT_TRUE(screen->OnHardKey(0x300D));
    EXPECT_TRUE(screen->OnJoystick(0x3001));
    EXPECT_EQ(Focused(), qMakePair(0, 0));
    manager->switches.clear();
    AnswerLastRequest({ kFlatNone, 0.2, {} });
    // The results screen shown last opens and the route does not advance.
    EXPECT_EQ(manager->switches, QList<int> { CFLResultsWindow::s_aScreenID[CFLResultsWindow::s_eCurrentScreen] });
    k4test::WaitFor([] { return false; }, 30);
    EXPECT_EQ(Focused(), qMakePair(0, 0));
}

TEST_F(FlatMeasurementTest, DeviceStatusesCancelOrOnlyShow)
{
    PutPointSensor();
    Surface(3, 2, qMakePair(0, 0));
    ASSERT_NE(Open(), nullptr);
    struct Case {
        int status;
        bool cancels;
        int state;
    };
    const Case cases[] = {
        { 9, true, CJXMeasurementController::SMS_NOT_READY },
        { 10, true, CJXMeasurementController::SMS_NOT_READY },
        { 11, true, CJXMeasurementController::SMS_NOT_READY },
        { 14, true, CJXMeasurementController::SMS_NOT_READY },
        { 36, true, CJXMeasurementController::SMS_NOT_READY },
        { 37, false, CJXMeasurementController::SMS_NOT_READY },
        { 39, false, CJXMeasurementController::SMS_NOT_READY },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        CJXHintWidget::HideMessage();
        Controller()->SetSensorStateOk(true);
        Controller()->SetState(CJXMeasurementController::SMS_MEASURING);
        // The screen's own part without the controller's.
        screen->m_Controller.m_bPointPending = true;
        screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(c.status));
        screen->m_Controller.m_bPointPending = false;
        EXPECT_EQ(Controller()->GetState(), c.state);
        EXPECT_NE(HintText(), Text(5311));
    }
    // Status 8 shows its text and the measurement runs on.
    Controller()->SetState(CJXMeasurementController::SMS_MEASURING);
    screen->m_Controller.m_bPointPending = true;
    screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(8));
    screen->m_Controller.m_bPointPending = false;
    EXPECT_EQ(screen->m_pLaserStatus->GetText(), Text(1853));
    EXPECT_TRUE(Controller()->IsMeasurementInProgress());

    // The controller itself gives up a running measurement with 5311.
    Controller()->SetState(CJXMeasurementController::SMS_MEASURING);
    screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(9));
    EXPECT_FALSE(Controller()->IsMeasurementInProgress());
    EXPECT_EQ(HintText(), Text(5311));
}

// The graph takes its scale from its own size when the screen opens: at the
// zoom of a larger graph elsewhere (the dimensions screen's) the last row
// and column lay outside it.
TEST_F(FlatMeasurementTest, TheGraphShowsTheWholeSurfaceAtTheZoomOfAnotherScreen)
{
    PutPointSensor();
    Surface(4, 3, qMakePair(0, 0));
    CWEViewRectangular* view = CWEViewRectangular::GetInstance();
    view->SetViewportPixelSize(260, 182, true);
    ASSERT_NE(Open(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->FindFirstColumnInViewport(), 0);
    EXPECT_EQ(view->FindFirstRowInViewport(), 0);
    EXPECT_EQ(view->FindLastColumnInViewport(), 3);
    EXPECT_EQ(view->FindLastRowInViewport(), 2);
    screen->WindowClose();
}
