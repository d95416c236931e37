// The measurement screen with a scripted sensor: a point request, the
// answer stored as a reading of the focused point, the automatic route,
// the questions and keys during a measurement, bad readings.

#include "apps/straight/tests/StraightMeasurementFixture.h"

#include "apps/level/tests/LevelMeasurementTests.h"
#include "apps/straight/views/CSTInfoBaloon.h"
#include "apps/straight/views/CSTInfoBaloonItem.h"
#include "apps/straight/views/CSTLineMeasurementWidget.h"
#include "apps/straight/views/CSTResultWidget.h"
#include "apps/straight/views/CSTRouteControl.h"
#include "common/JXCommonValues.h"
#include "hardware/CJXHardware.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserStatusWidget.h"

namespace {

// Marks a value as undefined. Answers pass it for the axes a sensor leaves out. The checks expect
// it back, compared exactly, wherever a stored coordinate or a shown result has no value.
const double kNone = -999.666;

} // namespace

// Runs the shared level measurement tests against the straight screen through its traits, so the
// behaviour both screens share is checked here too.
INSTANTIATE_TYPED_TEST_SUITE_P(Straight, LevelMeasurementSharedTest, StraightMeasurementTraits);

TEST_F(StraightMeasurementTest, EnterTakesOnePointAndStoresHalfTheSensorY)
{
    PutPointSensor(1);
    // Four points with the focus on point 1. The request measures this point, and the focus must
    // stay on it.
    Line(4, 1);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Controller(), &screen->m_SensorController);
    EXPECT_FALSE(Grid()->IsLaserWizardAccessed());
    // Taken before the key, so the check counts only the request the key sends, whatever opening
    // the screen already asked of the sensor.
    const int before = PointRequests().size();

    Press(screen->m_pLineControl, 0x3008);
    ASSERT_TRUE(WaitForPointRequests(before + 1));
    EXPECT_EQ(PointRequests().size(), before + 1);
    EXPECT_TRUE(Controller()->IsMeasurementInProgress());
    EXPECT_EQ(HintText(), Text(1934));
    EXPECT_TRUE(Grid()->IsLaserWizardAccessed());
    // Left and right keep the focus on the point being measured.
    EXPECT_TRUE(screen->m_pLineControl->m_bNavigationLocked);
    // While the measurement runs, the line view locks navigation, so this key leaves the focus on
    // point 1.
    Press(screen->m_pLineControl, 0x3001);
    EXPECT_EQ(Focused(), 1);

    // Set just before the answer, so the test can see the controller copy its averaging value into
    // the new reading.
    screen->m_SensorController.m_dAveraging = 2.5;
    // The second value, 0.8, is stored halved as Y 0.4. X stays undefined even though the first
    // value is 0.3, so this sensor's reading keeps only Y.
    AnswerLastRequest({ 0.3, 0.8, kNone, kNone, {} });
    ASSERT_EQ(Point(1)->GetMeasurementCount(), 1);
    CBWSensorMeasurement* reading = Reading(1, 0);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->GetMeasuredPoint().GetXAtFirstPlane(), kNone);
    EXPECT_DOUBLE_EQ(reading->GetMeasuredPoint().GetYAtFirstPlane(), 0.4);
    EXPECT_DOUBLE_EQ(reading->GetAveragingValue(), 2.5);
    EXPECT_EQ(reading->GetSensorSerialNo(), Controller()->GetCurrentSerialNumber());
    // Once the reading is stored, the controller is ready again, the hint changes and the
    // navigation lock set at the start is released.
    EXPECT_EQ(Controller()->GetState(), CJXMeasurementController::SMS_READY);
    EXPECT_EQ(HintText(), Text(5192));
    EXPECT_FALSE(screen->m_pLineControl->m_bNavigationLocked);
    // The autosave file holds the work.
    EXPECT_TRUE(k4test::WaitFor(
        [this] { return !QDir(m_dataDir + "/userfiles/autosave").entryList(QDir::Files).isEmpty(); }));
}

TEST_F(StraightMeasurementTest, TheRouteSkipsHiddenPointsAndTellsWhenAllAreMeasured)
{
    PutPointSensor(1);
    Line(4, 0);
    // Set before Open, so the controller picks up the route when the screen opens; the later test
    // sets them afterwards and has to reload.
    Parameters().SetAutoRoutingEnabled(true);
    Parameters().SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_1);
    // Point 2 is hidden, so the route must step over it, and the point must end with no reading.
    Point(2)->SetVisible(false);
    ASSERT_NE(Open(), nullptr);

    // Mode 1 runs from point 0 backwards to the last point, then on to
    // point 1, passing the hidden point 2.
    const QList<int> expected { 3, 1, 0 };
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Measure());
        // Each answer stores a reading at the focused point and lets the route move the focus. The
        // move is polled, since it may land after the answer returns.
        AnswerLastRequest({ kNone, 0.2, kNone, kNone, {} });
        ASSERT_TRUE(k4test::WaitFor([&] { return Focused() == expected[i]; }));
        EXPECT_TRUE(k4test::WaitFor(
            [this] { return Controller()->GetState() == CJXMeasurementController::SMS_READY; }));
        // After the first two steps some points still need measuring. After the third step (points
        // 0, 3 and 1), every visible point has a reading and the hint changes.
        EXPECT_EQ(HintText(), Text(i < 2 ? 5193 : 5312));
    }
    EXPECT_EQ(Point(2)->GetMeasurementCount(), 0);
}

TEST_F(StraightMeasurementTest, RouteModeFourteenOnAHiddenPointEndsTheStepAtOnce)
{
    PutPointSensor(1);
    Line(3, 1);
    ASSERT_NE(Open(), nullptr);
    Parameters().SetAutoRoutingEnabled(true);
    Parameters().SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_14);
    // Parameters changed after Open reach the controller only through this reload.
    Controller()->LoadParameters();
    Point(1)->SetVisible(false);
    // Called by name through Qt's meta-object system. On the same thread this runs the slot
    // directly, so the checks below see its result at once.
    QMetaObject::invokeMethod(Controller(), "slotMoveByAutoRouting");
    // Mode 14 keeps the focus where it is, just as the navigator test leaves 3 at 3. So on the
    // hidden point 1 the step ends at once and the controller stays ready.
    EXPECT_EQ(Focused(), 1);
    EXPECT_EQ(Controller()->GetState(), CJXMeasurementController::SMS_READY);

    // Every point hidden, a moving route: one pass, and the focus stays.
    Parameters().SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_0);
    Controller()->LoadParameters();
    // With all three points hidden, a moving route has no target. The slot must return after one
    // pass and leave the focus on point 1.
    for (int i = 0; i < 3; ++i)
        Point(i)->SetVisible(false);
    QMetaObject::invokeMethod(Controller(), "slotMoveByAutoRouting");
    EXPECT_EQ(Focused(), 1);
}

TEST_F(StraightMeasurementTest, EnterWhileTheSensorIsNotReadySaysWhyNothingIsTaken)
{
    PutPointSensor(1);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    const int before = PointRequests().size();
    // Collects the texts of the message boxes shown while it lives and answers each one with OK.
    StraightMeasureBoxes boxes(CJXMessageBox::BUTTON_OK);
    // Forced after Open, so the key meets a controller that is not ready.
    Controller()->SetState(CJXMeasurementController::SMS_NOT_READY);
    Press(screen->m_pLineControl, 0x3008);
    EXPECT_TRUE(k4test::WaitFor([&] { return !boxes.texts.isEmpty(); }));
    EXPECT_EQ(boxes.texts, QStringList { Text(9022) });
    // The refusal sends nothing to the sensor and starts no measurement.
    EXPECT_EQ(PointRequests().size(), before);
    EXPECT_FALSE(Controller()->IsMeasurementInProgress());
}

TEST_F(StraightMeasurementTest, BadReadingsStoreNothingButAMissingYStaysUndefined)
{
    // Each case holds an answer, whether that answer must yield a stored reading, and the Y that
    // reading must hold.
    struct Case {
        const char* what;
        Answer answer;
        bool stored;
        double storedY;
    };
    const Case cases[] = {
        { "status bit", { 0.1, 0.2, kNone, kNone, { 12 } }, false, kNone },
        { "no linearisation data", { 0.1, 0.2, kNone, kNone, { 30, 40 } }, false, kNone },
        { "both undefined", { kNone, kNone, kNone, kNone, {} }, false, kNone },
        { "only X", { 0.1, kNone, kNone, kNone, {} }, true, kNone },
        // A ready sensor reports its life-cycle state and warnings with every
        // reading (ready, linearisation active, battery low).
        { "ready sensor", { 0.1, 0.2, kNone, kNone, { 40, 2, 4 } }, true, 0.1 },
    };
    PutPointSensor(1);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts clean: no reading on point 0, no hint and a ready controller. This
        // matters because a rejected answer leaves the controller not ready and the hint shown.
        Point(0)->RemoveAllMeasurements();
        CJXHintWidget::HideMessage();
        Controller()->SetState(CJXMeasurementController::SMS_READY);
        ASSERT_TRUE(Measure());
        ASSERT_TRUE(Controller()->IsMeasurementInProgress());
        AnswerLastRequest(c.answer);
        // Answers carrying status code 12, codes 30 and 40, or two undefined axes store nothing.
        // An answer with only X is kept with Y undefined, and a Y of 0.2 is stored as 0.1.
        ASSERT_EQ(Point(0)->GetMeasurementCount(), c.stored ? 1 : 0);
        if (c.stored) {
            // An exact comparison is enough here. kNone comes back unchanged, and halving the
            // double 0.2 gives exactly the double 0.1.
            EXPECT_EQ(Reading(0, 0)->GetMeasuredPoint().GetYAtFirstPlane(), c.storedY);
        } else {
            // A rejected reading puts up the hint and leaves the controller not ready until the
            // next case resets it.
            EXPECT_EQ(HintText(), Text(5311));
            EXPECT_EQ(Controller()->GetState(), CJXMeasurementController::SMS_NOT_READY);
        }
    }
}

TEST_F(StraightMeasurementTest, TheTwoAxisSensorKeepsItsOwnSignsAndShowsBothResults)
{
    using namespace JXCommonValues;
    // Sensor type 14 switches the screen to its second controller. It also shows the horizontal
    // result row and gives the line view a dimension offset of 30.
    PutPointSensor(14);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Controller(), &screen->m_GyrentaController);
    EXPECT_TRUE(screen->m_pResultH->isVisible());
    EXPECT_EQ(screen->m_pLineControl->m_iDimensionOffset, 30);

    Press(screen->m_pLineControl, 0x3008);
    ASSERT_TRUE(WaitForPointRequests(1));
    const CMDTask request = PointRequests().last();
    EXPECT_DOUBLE_EQ(request.m_Parameters.GetDouble(MD_VALUE_VIRTUAL_PLANE_1_DISTANCE), 18.48);
    EXPECT_EQ(request.m_Parameters.GetInt(MD_VALUE_AVERAGING_MODE), 0);

    // Unlike the type 1 sensor, this sensor's values go in as given: X 0.3 and Y -0.7 keep their
    // signs, and Y is not halved.
    AnswerLastRequest({ 0.3, -0.7, 0.1, 0.2, {} });
    ASSERT_EQ(Point(0)->GetMeasurementCount(), 1);
    EXPECT_DOUBLE_EQ(Reading(0, 0)->GetMeasuredPoint().GetXAtFirstPlane(), 0.3);
    EXPECT_DOUBLE_EQ(Reading(0, 0)->GetMeasuredPoint().GetYAtFirstPlane(), -0.7);
}

// The balloon, the line view with its dimension, the indicators and the
// results share the right column without covering each other, with the
// one-axis and with the two-axis sensor (its horizontal result takes a row).
TEST_F(StraightMeasurementTest, TheBalloonLeavesTheLineViewAndItsDimensionVisible)
{
    // Each sensor type gets a fresh screen, since the column holds an extra row only for type 14.
    for (int type : { 1, 14 }) {
        SCOPED_TRACE(type);
        PutPointSensor(type);
        Line(5, 2);
        ASSERT_NE(Open(), nullptr);
        // Shown and given one pass of the event loop, so the layout has placed the widgets before
        // their geometry is compared.
        screen->show();
        QCoreApplication::processEvents();
        CSTLineMeasurementWidget* line = screen->m_pLineControl;
        // grab() renders the line view into a pixmap, running its paint once before the dimension
        // text rectangle is checked.
        line->grab();
        // Listed from top to bottom. The horizontal result row exists only for type 14 and sits
        // between the route control and the main result.
        QList<QWidget*> column;
        column << screen->m_pPointInfo << line << screen->m_pRouteControl;
        if (type == 14)
            column << screen->m_pResultH;
        column << screen->m_pResult;
        // Qt's bottom() is inclusive, so a strict less-than lets neighbouring widgets touch but
        // not share a pixel row.
        for (int i = 1; i < column.size(); ++i)
            EXPECT_LT(column[i - 1]->geometry().bottom(), column[i]->geometry().top())
                << column[i - 1]->objectName().toStdString() << " covers "
                << column[i]->objectName().toStdString();
        EXPECT_FALSE(line->GetDimensionTextRect().isEmpty());
        EXPECT_TRUE(line->rect().contains(line->GetDimensionTextRect()))
            << line->height() << " " << line->GetDimensionTextRect().top();
        // The balloon's arrow stands over the focused point.
        const QPixmap arrow = CDSDisplayScheme::GetPixmap(CSTInfoBaloon::ARROW_PICTURE);
        // The arrow's left edge is mapped to global coordinates, and half the arrow picture's
        // width is added to find its centre. That centre must lie within one pixel of the focused
        // point.
        EXPECT_NEAR(screen->m_pPointInfo->mapToGlobal(QPoint(screen->m_pPointInfo->GetArrowX(), 0)).x()
                + arrow.width() / 2,
            line->GetFocusedPointGlobalX(), 1);
        screen->hide();
        // Deleted and cleared, so the next round's Open builds a new screen and nothing uses the
        // old one.
        delete screen;
        screen = nullptr;
    }
}

TEST_F(StraightMeasurementTest, TheSetupKeyDuringAMeasurementWaitsForThePoint)
{
    PutPointSensor(1);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Measure());
    // Cleared, so only switches caused by the key count.
    manager->switches.clear();
    // During the measurement the key only shows a hint, and the screen switch is held back.
    Press(screen->m_pLineControl, 0x300A);
    EXPECT_EQ(HintText(), Text(5189));
    EXPECT_TRUE(manager->switches.isEmpty());
    // Common commands only tell that the measurement runs.
    for (int command : { 1348, 1350, 1358 }) {
        screen->OnMenu(command);
        EXPECT_EQ(HintText(), Text(5191)) << command;
    }
    EXPECT_TRUE(manager->switches.isEmpty());
    // Storing the reading releases the held-back switch, exactly once.
    AnswerLastRequest({ kNone, 0.4, kNone, kNone, {} });
    EXPECT_EQ(Point(0)->GetMeasurementCount(), 1);
    EXPECT_EQ(manager->switches, QList<int> { 30000 });
}

TEST_F(StraightMeasurementTest, BackNeverLeavesAndDeviceStatusesCancel)
{
    PutPointSensor(1);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    manager->switches.clear();
    // The key is consumed (it returns true), yet no switch follows, so the screen stays open.
    EXPECT_TRUE(screen->OnHardKey(0x3009));
    EXPECT_TRUE(manager->switches.isEmpty());

    for (int status : { 9, 10, 11, 14, 36 }) {
        SCOPED_TRACE(status);
        // Reset each round, because the previous status left the controller not ready.
        Controller()->SetSensorStateOk(true);
        Controller()->SetState(CJXMeasurementController::SMS_READY);
        ASSERT_TRUE(Measure());
        ASSERT_TRUE(Controller()->IsMeasurementInProgress());
        // Each of these statuses ends the running measurement at once and leaves the controller
        // not ready, with the hint shown.
        screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(status));
        EXPECT_FALSE(Controller()->IsMeasurementInProgress());
        EXPECT_EQ(Controller()->GetState(), CJXMeasurementController::SMS_NOT_READY);
        EXPECT_EQ(HintText(), Text(5311));
    }
    EXPECT_TRUE(manager->switches.isEmpty());
}

TEST_F(StraightMeasurementTest, TheScreenKeepsTheInstrumentAwakeWhileOpen)
{
    PutPointSensor(1);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    // The global sleep flag is cleared while the screen is open and set again by WindowClose.
    EXPECT_FALSE(CJXApplication::s_bAllowSleepMode);
    screen->WindowClose();
    EXPECT_TRUE(CJXApplication::s_bAllowSleepMode);
}

TEST_F(StraightMeasurementTest, ThePointInfoAndResultsFollowTheFocus)
{
    PutPointSensor(1);
    // The focus starts on point 2, so its name is the one shown and its result fills the result
    // widget.
    Line(3, 2);
    Point(2)->SetName("P-end");
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(screen->m_pPointInfo->GetItemCount(), 1);
    EXPECT_EQ(screen->m_pPointInfo->GetItem(0)->GetValueText(), QString("P-end"));
    // Nothing has been measured yet, so the result holds the undefined marker.
    EXPECT_EQ(screen->m_pResult->m_Value.GetValue(), kNone);
    ASSERT_TRUE(Measure());
    AnswerLastRequest({ kNone, 0.6, kNone, kNone, {} });
    // The result may update after the answer returns, so it is polled before it is compared with
    // point 2's own result of type 2.
    EXPECT_TRUE(k4test::WaitFor([this] { return screen->m_pResult->m_Value.GetValue() != kNone; }));
    EXPECT_DOUBLE_EQ(screen->m_pResult->m_Value.GetValue(),
        Point(2)->GetMeasuredResult(CBWResultsParameters::EResultType(2), true).GetY());
}

TEST(StraightAutoRouteNavigatorTest, StepsByRouteModeAndWrapsAtTheEnds)
{
    // Each case is a route mode, a start position on the line and the position the navigator must
    // return; the second coordinate stays 0.
    struct Case {
        int mode;
        int from;
        int next;
    };
    // A line of five points.
    const Case cases[] = {
        { 0, 1, 2 },
        { 0, 4, 0 },
        { 1, 0, 4 },
        { 1, 3, 2 },
        { 2, 4, 0 },
        { 3, 0, 4 },
        { 10, 2, 1 },
        { 11, 2, 3 },
        { 12, 0, 4 },
        { 13, 4, 0 },
        { 14, 3, 3 },
        { 15, 4, 0 },
    };
    // A fresh navigator per case, so nothing carries over. It starts with m_Last at (-1, -1) and
    // afterwards holds the position returned. For example, mode 0 wraps 4 to 0, mode 1 goes 3 to 2
    // and wraps 0 to 4, and mode 14 leaves 3 at 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CSTAutoRouteNavigator navigator;
        EXPECT_EQ(navigator.m_Last, qMakePair(-1, -1));
        navigator.SetRouteMode(c.mode);
        // Five positions along the first coordinate and one along the second, matching the
        // five-point line.
        navigator.SetCoordCounts(5, 1);
        const QPair<int, int> next = navigator.GetNextPosition(qMakePair(c.from, 0));
        EXPECT_EQ(next, qMakePair(c.next, 0));
        EXPECT_EQ(navigator.m_Last, next);
    }
}

TEST_F(StraightMeasurementTest, ARefusedRequestRunsUntilTheUserCancels)
{
    // No sensor on the channel: every request is refused.
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Controller(), &screen->m_SensorController);
    // Even though the request is refused, the key starts a measurement. Its hint differs from the
    // one a present sensor gets.
    Press(screen->m_pLineControl, 0x3008);
    EXPECT_TRUE(Controller()->IsMeasurementInProgress());
    EXPECT_NE(HintText(), Text(1934));
    for (int key : { 0x300B, 0x3009, 0x300E }) {
        SCOPED_TRACE(key);
        // Put back into the waiting state each round, since the previous key's cancel ended the
        // measurement.
        Controller()->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
        // Answers the question with Yes, so each key cancels the measurement.
        StraightMeasureBoxes boxes(CJXMessageBox::BUTTON_YES);
        EXPECT_TRUE(screen->OnHardKey(key));
        EXPECT_EQ(boxes.texts, QStringList { Text(5072) });
        EXPECT_FALSE(Controller()->IsMeasurementInProgress());
    }
}

TEST_F(StraightMeasurementTest, TheResultsKeyDuringAMeasurementOpensTheLastResultsScreenAfterThePoint)
{
    PutPointSensor(1);
    Line(3, 0);
    // Records a results screen as the last one shown, before the screen opens.
    CSTResultsWindow::s_eCurrentScreen = CSTResultsWindow::RESULTS_TABLE;
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Measure());
    manager->switches.clear();
    // As with the setup key, this key only shows a hint during the measurement. The switch follows
    // the stored reading.
    Press(screen->m_pLineControl, 0x300C);
    EXPECT_EQ(HintText(), Text(5190));
    EXPECT_TRUE(manager->switches.isEmpty());
    AnswerLastRequest({ kNone, 0.4, kNone, kNone, {} });
    EXPECT_EQ(Point(0)->GetMeasurementCount(), 1);
    EXPECT_EQ(manager->switches, QList<int> { 3 });
}

TEST_F(StraightMeasurementTest, StartingStatusesRestartTheController)
{
    PutPointSensor(1);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    for (int status : { 37, 38, 39 }) {
        SCOPED_TRACE(status);
        Controller()->SetSensorStateOk(true);
        Controller()->SetState(CJXMeasurementController::SMS_READY);
        ASSERT_TRUE(Measure());
        // Counted right before the status, so any growth comes from the restart.
        const int before = device->TaskCount();
        screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(status));
        EXPECT_FALSE(Controller()->IsMeasurementInProgress());
        EXPECT_EQ(Controller()->GetState(), CJXMeasurementController::SMS_NOT_READY);
        // The laser status widget shows that it is initializing while the controller starts over.
        EXPECT_TRUE(screen->m_pLaserStatus->IsInitializing());
        // The restart asks the sensor again.
        EXPECT_TRUE(device->WaitFor([&] { return device->TaskCount() > before; }));
    }
}

TEST_F(StraightMeasurementTest, AReadingThatLostItsPointDuringTheQuestionLeavesLaterCancelsWorking)
{
    PutPointSensor(1);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Measure());
    {
        // Answers No, so the measurement is not cancelled. The callback delivers the reading and
        // removes the line while the box is still open.
        LevelMeasureBoxes boxes(CJXMessageBox::BUTTON_NO);
        boxes.onOpen = [this] {
            AnswerY(0.4);
            // The line goes while the question is open: the reading has no point to go to.
            EXPECT_TRUE(Grid()->RemoveCurrentGrid());
        };
        EXPECT_TRUE(screen->OnHardKey(0x3009));
        EXPECT_EQ(boxes.texts, QStringList { Text(5072) });
    }
    // The reading that found no point must still clear the pending flag.
    EXPECT_FALSE(Controller()->m_bPointPending);

    // The next measurement is cancelled by the question and by a device error again.
    Line(3, 0);
    for (const bool byQuestion : { true, false }) {
        SCOPED_TRACE(byQuestion);
        Controller()->SetSensorStateOk(true);
        Controller()->SetState(CJXMeasurementController::SMS_READY);
        ASSERT_TRUE(Measure());
        if (byQuestion) {
            LevelMeasureBoxes boxes(CJXMessageBox::BUTTON_YES);
            EXPECT_TRUE(screen->OnHardKey(0x3009));
            EXPECT_EQ(boxes.texts, QStringList { Text(5072) });
        } else {
            // Status 9 is one of the statuses that cancel a measurement in the test above.
            screen->UpdateDeviceStatus(CMDCommon::EDeviceStatus(9));
        }
        EXPECT_FALSE(Controller()->IsMeasurementInProgress());
    }
}
