/*
 * Tests for the move screen CSTMove and its controller: the checks before a move starts, how live
 * sensor readings move the shown value, storing and cancelling, the menu and keys during a move,
 * device faults, laser position hints, plane switching and the laser adjustment pop-up. The
 * fixture swaps in StraightMoveManager so that window 7 is the real move screen. Most tests follow
 * the same order: PutLiveSensor, ReadLine, OpenMove, StartMove, then Live calls, where the first
 * good reading is the zero and later ones shift the point. Looping tests delete the screen at the
 * end of each round so the next round opens a fresh one.
 */
#include "apps/straight/tests/StraightMeasurementFixture.h"

#include "apps/straight/measure/CSTMove.h"
#include "apps/straight/measure/CSTMoveController.h"
#include "apps/straight/views/CSTLineMoveWidget.h"
#include "apps/straight/views/CSTMoveInfoWidget.h"
#include "apps/straight/views/CSTResultWidget.h"
#include "common/JXCommonValues.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWMoveMeasurement.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"

#include <QImage>
#include <QList>
#include <QPixmap>

#include <functional>

namespace {

// Marks an absent coordinate in Live and an unset result in PointX and PointY. Live skips any
// value equal to it, so no test reading can use this number.
const double kMoveTestUndefined = -999.666;

// Collects only the top-level ids, in menu order. Sub-items are left out.
QList<int> MoveMenuIds(const CJXOptionList& list)
{
    QList<int> ids;
    for (const CJXOptionListItem& item : list.m_items)
        ids << item.m_iId;
    return ids;
}

} // namespace

class StraightMoveManager : public StraightMeasurementManager {
public:
    CJXWindow* CreateWindow(int id) override
    {
        // Window 7 skips StraightMeasurementManager's creation and goes to CSTWindowManager
        // directly, which gives the real move screen. created[7] counts each creation.
        if (id == 7) {
            ++created[id];
            return CSTWindowManager::CreateWindow(id);
        }
        return StraightMeasurementManager::CreateWindow(id);
    }
};

class StraightMoveTest : public StraightMeasurementTest {
protected:
    // Adds English texts for every id these tests compare. 5316 and 5317 get a trailing %1, so
    // status messages come out as the text plus a point number, for example Text(5317) + " 2".
    void SetUp() override
    {
        StraightMeasurementTest::SetUp();
        QMap<int, QString> texts = Texts();
        for (int n : { 183, 269, 270, 271, 272, 1810, 1834, 1835, 1847, 1850, 1851, 1853, 1854, 1855, 9022, 9035, 1939,
                 1940, 1950, 1955, 2344, 2801, 5068, 5070, 5177, 5178, 5181, 5238, 5254, 5255, 5284, 5285, 5313,
                 5314, 5315, 5405, 5406 })
            texts.insert(n, Text(n));
        for (int n = 5058; n <= 5085; ++n)
            texts.insert(n, Text(n));
        texts.insert(5316, Text(5316) + " %1");
        texts.insert(5317, Text(5317) + " %1");
        k4test::UseEnglishTexts(texts);
        // The base fixture's manager is replaced and the global instance pointer is set again, so
        // switches to window 7 go through StraightMoveManager.
        delete manager;
        manager = new StraightMoveManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
    }
    void TearDown() override
    {
        // Clears any hint and closes a still-open move screen before the base teardown runs.
        CJXHintWidget::HideMessage();
        if (move)
            CloseMove();
        StraightMeasurementTest::TearDown();
    }

    // A test device of the type on channel 0 that reports live coordinates.
    void PutLiveSensor(int type)
    {
        using namespace JXCommonValues;
        // The script reports the given type. All three axes take averaged X and Y plus version and
        // serial number, and both the coordinates mask and the XY view mask hold X and Y only.
        devtest::TestDeviceScript script;
        script.reportedType = CMDCommon::EDeviceType(type);
        CJXValueSet coordinates;
        coordinates << MD_VALUE_AVERAGED_POINT_X << MD_VALUE_AVERAGED_POINT_Y;
        for (int axis : { 0, 1, 2 })
            script.takeMask[axis] << coordinates << MD_VALUE_VERSION << MD_VALUE_SERIAL_NUMBER;
        script.specificMask[CMDCommon::SPECIFIC_MASK_COORDINATES] = coordinates;
        script.specificMask[CMDCommon::SPECIFIC_MASK_XY_VIEW] = coordinates;
        families.Install(CMDCommon::EDeviceType(type), script);
        const int id
            = CMDSensorModel::GetInstance()->AddDevice(CMDCommon::EDeviceType(type), CJXPort::PORT_RS232_1);
        // An ASSERT here returns only from this helper. Live checks that device is set before it
        // uses it.
        ASSERT_GE(id, 0);
        ASSERT_TRUE(CMDSensorModel::GetInstance()->AssignChannelToInterface(0, id));
        device = devtest::TestControllerOf(id);
    }

    // A line of `points` points each read with `value`, focused on `focused`.
    static void ReadLine(unsigned points, int focused, double value)
    {
        // Each point gets the same manual measurement with both values equal to value. A null
        // return from AddMeasurement fails the test.
        Line(points, focused);
        CBValue reading;
        reading = value;
        CBWManualMeasurement measurement;
        measurement.SetValues(reading, reading);
        for (unsigned i = 0; i < points; ++i)
            ASSERT_NE(Point(int(i))->AddMeasurement(&measurement, true, true), nullptr);
    }

    CSTMove* OpenMove(bool ready = true)
    {
        // Goes through the base CJXWindowManager's SwitchToMethod. It then waits for the line
        // control to take focus, because the tests press keys on that control.
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(7, QVariant(), -1));
        move = dynamic_cast<CSTMove*>(manager->Cached(7));
        if (!move)
            return nullptr;
        QApplication::setActiveWindow(move);
        k4test::WaitFor([this] { return move->m_pLineControl->hasFocus(); });
        // Marks the sensor OK and sets the controller to SMS_READY. The NOT_READY row shows that
        // MeasurementTakePoint refuses otherwise.
        if (ready) {
            Mover().SetSensorStateOk(true);
            Mover().SetState(CJXMeasurementController::SMS_READY);
        }
        return move;
    }
    CSTMoveController& Mover() { return move->m_Controller; }

    // A live reading of the sensor, delivered to the screen as the
    // application delivers the sensor's automatic events.
    void Live(double x0, double y0, double x1 = kMoveTestUndefined, double y1 = kMoveTestUndefined)
    {
        using namespace JXCommonValues;
        // Each call uses a fresh measurement id. Values are written between Obtain and Release.
        // Index i sets X when it is even and Y when it is odd, on plane 1 + i / 2. For example, i
        // = 3 writes y1 as Y on plane 2.
        ASSERT_NE(device, nullptr);
        CMDDevice& d = device->Device();
        const int measurementId = m_iNextLiveId++;
        CJXValueSet coordinates;
        coordinates << MD_VALUE_AVERAGED_POINT_X << MD_VALUE_AVERAGED_POINT_Y;
        d.Obtain();
        CMDDeviceMeasurementData* data = d.AddMeasurementData(measurementId, CMDCommon::MEASUREMENT_TYPE_USER);
        ASSERT_NE(data, nullptr);
        data->m_aValueSetMask[0] = coordinates;
        const double values[4] = { x0, y0, x1, y1 };
        const EMDValue ids[2] = { MD_VALUE_AVERAGED_POINT_X, MD_VALUE_AVERAGED_POINT_Y };
        for (int i = 0; i < 4; ++i)
            if (values[i] != kMoveTestUndefined)
                data->SetValue(values[i], ids[i % 2], 1 + i / 2, 0);
        data->SetValue(21.5, MD_VALUE_TEMPERATURE, 1, 0);
        d.Release();
        // Delivers the data straight to the screen, the way an automatic sensor event would.
        move->OnSensor(d.GetId(), measurementId, coordinates, true);
    }
    // Starts a move of the focused point with Enter.
    void StartMove()
    {
        // 0x3008 is Enter. After it, both the progress flag and m_bMoveActive must be set.
        Press(move->m_pLineControl, 0x3008);
        ASSERT_TRUE(Mover().IsMeasurementInProgress());
        ASSERT_TRUE(Mover().m_bMoveActive);
    }
    // A line of three points read with 0.2, the move screen on point 1 and
    // a move running that has taken it 0.1 down.
    void MovePointOneDown()
    {
        ReadLine(3, 1, 0.2);
        ASSERT_NE(OpenMove(), nullptr);
        StartMove();
        // The zero is y 1.0. Then 0.8 is a change of -0.2, which a type 1 sensor shows as half of
        // that: 0.2 becomes 0.1.
        Live(0.0, 1.0);
        Live(0.0, 0.8);
    }
    void CloseMove()
    {
        // Hidden before it is deleted. The pointer is cleared so TearDown does not close it a
        // second time.
        move->hide();
        delete move;
        move = nullptr;
    }
    double ShownValue() const { return move->m_pLineControl->m_dCurrentValue; }
    double PointY(int i) const
    {
        double y = kMoveTestUndefined;
        // Direction 1 asks for Y. If the calculator writes nothing, the sentinel comes back.
        Grid()->GetResultsCalculator()->GetPointResult(*Point(i), y, EDirection(1), true);
        return y;
    }
    double PointX(int i) const
    {
        double x = kMoveTestUndefined;
        Grid()->GetResultsCalculator()->GetPointResult(*Point(i), x, EDirection(0), true);
        return x;
    }
    CBWMoveMeasurement* CurrentMove(int i)
    {
        CBWPoint* point = Point(i);
        // The newest reading is at the last index. The result is null when the point has no
        // readings or when its newest reading is not a move measurement.
        return point->GetMeasurementCount() > 0
            ? dynamic_cast<CBWMoveMeasurement*>(point->GetMeasurementAt(point->GetMeasurementCount() - 1))
            : nullptr;
    }

    CSTMove* move = nullptr;
    // Live ids start here and go up by one with each call, so no two readings share an id.
    int m_iNextLiveId = 500;
};

TEST_F(StraightMoveTest, StartChecksRunInOrderWithTheirMessages)
{
    enum Setup { NOT_READY, NO_POINT, HIDDEN, FIXED_REFERENCE_2, UNMEASURED, UNMEASURED_TYPE_3, RUNNING, SENSOR_FAULT };
    struct Case {
        Setup setup;
        int text; // 0: no box
        bool result;
        bool moving;
    };
    // For example, FIXED_REFERENCE_2 returns true but still shows box 5081 and starts no move.
    // RUNNING starts a move first, so the second take returns true with no box.
    const Case cases[] = {
        { NOT_READY, 9022, false, false },
        { NO_POINT, 5255, false, false },
        { HIDDEN, 5254, false, false },
        { FIXED_REFERENCE_2, 5081, true, false },
        { UNMEASURED, 5077, false, false },
        { UNMEASURED_TYPE_3, 5077, false, false },
        { RUNNING, 0, true, true },
        { SENSOR_FAULT, 1950, false, false },
    };
    PutLiveSensor(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.setup));
        // Every round rebuilds the line with readings and opens a fresh screen.
        ReadLine(3, 1, 0.2);
        ASSERT_NE(OpenMove(), nullptr);
        auto& results = Grid()->GetWork()->GetParameters().m_ResultsParameters;
        switch (c.setup) {
        case NOT_READY:
            Mover().SetState(CJXMeasurementController::SMS_NOT_READY);
            break;
        case NO_POINT:
            // Column 7 lies past the three points of the line.
            CWEViewSingleLine::GetInstance()->m_FocusedPosition = QPair<int, int>(7, 0);
            break;
        case HIDDEN:
            Point(1)->SetVisible(false);
            break;
        case FIXED_REFERENCE_2:
            Point(1)->SetFixed(true);
            results.SetReferenceType(CBWResultsParameters::REFERENCE_PLANE);
            break;
        case UNMEASURED:
        case UNMEASURED_TYPE_3:
            // Calls Line again, which leaves point 1 without readings.
            Line(3, 1);
            if (c.setup == UNMEASURED_TYPE_3)
                results.SetResultType(CBWResultsParameters::EResultType(3));
            break;
        case RUNNING:
            ASSERT_TRUE(Mover().MeasurementTakePoint());
            break;
        case SENSOR_FAULT:
            Mover().SetSensorStateOk(false);
            break;
        }
        // The status bar offers the unmeasured point under result type 3.
        if (c.setup == UNMEASURED_TYPE_3) {
            // The shown number is the index plus one: point 1 appears as 2, and the column 7 of
            // NO_POINT appears as 8.
            EXPECT_EQ(Mover().GetMessage(), Text(5317) + " 2");
        }
        // Without a point at the focus the status bar still has its text.
        if (c.setup == NO_POINT) {
            EXPECT_EQ(Mover().GetMessage(), Text(5316) + " 8");
        }
        // Boxes opened during the take are answered OK, and their texts are recorded.
        StraightMeasureBoxes boxes(CJXMessageBox::BUTTON_OK);
        EXPECT_EQ(Mover().MeasurementTakePoint(), c.result);
        EXPECT_EQ(boxes.texts, c.text ? QStringList { Text(c.text) } : QStringList());
        EXPECT_EQ(Mover().IsMeasurementInProgress(), c.moving);
        EXPECT_EQ(Mover().m_bMoveActive, c.moving);
        // A move never asks the sensor for a point.
        EXPECT_TRUE(PointRequests().isEmpty());
        // Restores the reference type and result type that the other rows expect before the next
        // round.
        results.SetReferenceType(CBWResultsParameters::REFERENCE_POINTS);
        results.SetResultType(CBWResultsParameters::EResultType(1));
        move->hide();
        delete move;
        move = nullptr;
    }
}

TEST_F(StraightMoveTest, LiveReadingsOfATypeOneSensorShiftTheShownValueByHalfTheChange)
{
    PutLiveSensor(1);
    ReadLine(3, 1, 0.2);
    ASSERT_NE(OpenMove(), nullptr);
    // The point's Y before any move. The live shifts are measured from it.
    const double start = PointY(1);
    ASSERT_NE(start, kMoveTestUndefined);
    StartMove();
    // The first good reading is the zero.
    Live(0.5, 1.0);
    EXPECT_NEAR(ShownValue(), start, 1e-9);
    // 1.0 to 1.2 is +0.2. Half of it, +0.1, is added to start.
    Live(0.5, 1.2);
    EXPECT_NEAR(ShownValue(), start + 0.1, 1e-9);
    EXPECT_NEAR(Mover().GetCurrentResult().GetY(), start + 0.1, 1e-9);
    EXPECT_EQ(move->m_pMoveInfo->m_iState, 3);
    EXPECT_TRUE(Mover().IsMeasurementState(CJXMeasurementController::SMS_MEASURING));
    EXPECT_TRUE(PointRequests().isEmpty());

    // A reading while the sensor is not OK changes nothing.
    Mover().SetSensorStateOk(false);
    Live(0.5, 2.0);
    EXPECT_NEAR(Mover().GetCurrentResult().GetY(), start + 0.1, 1e-9);
    Mover().SetSensorStateOk(true);

    // Flagged readings set state 4 and keep the last good move reading.
    for (unsigned bit : { 36u, 37u, 38u }) {
        SCOPED_TRACE(bit);
        CMDSensorPointData flagged;
        flagged.SetX(0.5, CMDSensorPointData::PLANE_NUMBER_0);
        flagged.SetY(3.0, CMDSensorPointData::PLANE_NUMBER_0);
        flagged.m_aDeviceStatus[0] = CMDStatusSet(CMDCommon::DEVICE_STATUS_COUNT);
        flagged.m_aDeviceStatus[0].Set(bit);
        Mover().ProcessPointsCoordinates(flagged);
        EXPECT_TRUE(Mover().IsMeasurementState(CJXMeasurementController::SMS_MEASURING_NOT_READY));
        EXPECT_NEAR(Mover().m_MoveMeasurement.GetResult().GetY(), Point(1)->GetMeasuredResult().GetY() + 0.1, 1e-9);
        Live(0.5, 1.2);
    }
}

TEST_F(StraightMoveTest, ATypeFourteenSensorTakesXFullyAndYAgainstItsTranslation)
{
    PutLiveSensor(14);
    ReadLine(3, 1, 0.2);
    ASSERT_NE(OpenMove(), nullptr);
    const double startX = PointX(1);
    const double startY = PointY(1);
    StartMove();
    Live(0.5, 1.0, 0.0, 0.0);
    // Plane 2 stays at 0 / 0. X goes from 0.5 to 0.7, which is +0.2, and counts fully, not halved
    // as with type 1.
    Live(0.7, 1.3, 0.0, 0.0);
    // The translation negates Y (1.0 -> -1.0, 1.3 -> -1.3); the change
    // enters against it.
    const CBWResultXy shown = Mover().GetCurrentResult();
    EXPECT_NEAR(shown.GetX(), startX + 0.2, 1e-9);
    EXPECT_NEAR(shown.GetY(), startY + 0.3, 1e-9);
    // The stored move reading: X only for this sensor.
    Press(move->m_pLineControl, 0x3008);
    CBWMoveMeasurement* stored = CurrentMove(1);
    ASSERT_NE(stored, nullptr);
    // Both stored coordinates are the point's reading of 0.2 plus the shifts: 0.5 and 0.4.
    EXPECT_NEAR(stored->GetMeasuredPoint().GetYAtFirstPlane(), 0.2 + 0.3, 1e-9);
    EXPECT_NEAR(stored->GetMeasuredPoint().GetXAtFirstPlane(), 0.2 + 0.2, 1e-9);
}

TEST_F(StraightMoveTest, EnterStoresTheMoveAsTheNewestReadingOfThePoint)
{
    PutLiveSensor(1);
    ReadLine(3, 1, 0.2);
    ASSERT_NE(OpenMove(), nullptr);
    // A full point: its oldest readings go.
    while (Point(1)->CanAddMeasurement()) {
        CBValue reading;
        reading = 0.2;
        CBWManualMeasurement measurement;
        measurement.SetValues(reading, reading);
        ASSERT_NE(Point(1)->AddMeasurement(&measurement, true, true), nullptr);
    }
    const int count = Point(1)->GetMeasurementCount();
    StartMove();
    Live(0.0, 1.0);
    Live(0.0, 0.8);
    Press(move->m_pLineControl, 0x3008);
    EXPECT_FALSE(Mover().IsMeasurementInProgress());
    EXPECT_TRUE(Mover().IsMeasurementState(CJXMeasurementController::SMS_READY));
    EXPECT_EQ(Point(1)->GetMeasurementCount(), count);
    ASSERT_NE(CurrentMove(1), nullptr);
    EXPECT_TRUE(Point(1)->IsMeasurementCurrentMove());
    // 0.2 + (0.8 - 1.0) / 2 = 0.1.
    EXPECT_NEAR(CurrentMove(1)->GetMeasuredPoint().GetYAtFirstPlane(), 0.2 - 0.1, 1e-9);
    EXPECT_EQ(HintText(), Text(5083));
    // After storing, the status bar names point index 1 as 2.
    EXPECT_EQ(StatusText(), Text(5317) + " 2");
    EXPECT_EQ(move->m_pMoveInfo->m_iState, 1);
    // The autosave file was written.
    EXPECT_FALSE(QDir(m_dataDir + "/userfiles/autosave").entryList(QDir::Files).isEmpty());
}

TEST_F(StraightMoveTest, AStoredMoveShowsThePointsNewResult)
{
    PutLiveSensor(1);
    // Stored with Enter and with the menu's store command.
    const QList<std::function<void(CSTMove&)>> stores = {
        [this](CSTMove& screen) { Press(screen.m_pLineControl, 0x3008); },
        [](CSTMove& screen) { screen.OnMenu(CSTMove::MENU_STORE); },
    };
    for (int i = 0; i < stores.size(); ++i) {
        SCOPED_TRACE(i);
        // MovePointOneDown uses ASSERTs that return only from the helper. This stops the round
        // when one of them fails.
        ASSERT_NO_FATAL_FAILURE(MovePointOneDown());
        stores[i](*move);
        ASSERT_FALSE(Mover().IsMeasurementInProgress());
        // The point now stands where it was moved to, and so do the value
        // and the line view's point; not where it stood before the move.
        EXPECT_NEAR(PointY(1), 0.2 - 0.1, 1e-9);
        EXPECT_NEAR(ShownValue(), 0.2 - 0.1, 1e-9);
        // The result widget's value must follow the stored point as well.
        EXPECT_NEAR(move->m_pResult->m_Value.GetValue(), 0.2 - 0.1, 1e-9);
        CloseMove();
    }
}

TEST_F(StraightMoveTest, ACancelledMoveShowsThePointsOwnResultAgain)
{
    PutLiveSensor(1);
    // Two keys that cancel a move. Each asks box 9035, answered Yes here.
    for (const int key : { 0x3009, 0x300E }) {
        SCOPED_TRACE(key);
        ASSERT_NO_FATAL_FAILURE(MovePointOneDown());
        EXPECT_NEAR(ShownValue(), 0.2 - 0.1, 1e-9);
        StraightMeasureBoxes boxes(CJXMessageBox::BUTTON_YES);
        EXPECT_TRUE(move->OnHardKey(key));
        EXPECT_EQ(boxes.texts, QStringList { Text(9035) });
        ASSERT_FALSE(Mover().IsMeasurementInProgress());
        // Nothing was stored: the value and the line view's point are the
        // point's result, no longer the discarded live one.
        EXPECT_NEAR(PointY(1), 0.2, 1e-9);
        EXPECT_NEAR(ShownValue(), 0.2, 1e-9);
        EXPECT_NEAR(move->m_pResult->m_Value.GetValue(), 0.2, 1e-9);
        CloseMove();
    }
}

TEST_F(StraightMoveTest, ApplicationKeysDuringAMoveAskToStoreOrDiscard)
{
    struct Case {
        int key;
        bool sensorOk;
        int answer;
        int text;
        bool stored;
        int switchedTo; // -1: stays
    };
    // With the sensor OK, Yes stores and switches: 0x300A to 30000, 0x300B to 30001, 0x300C to
    // 30002. With the sensor not OK nothing is stored, yet Yes still switches. No keeps the move
    // and the window. 0x3009 and 0x300E never store or switch.
    const Case cases[] = {
        { 0x300A, true, CJXMessageBox::BUTTON_YES, 5284, true, 30000 },
        { 0x300A, true, CJXMessageBox::BUTTON_NO, 5284, false, -1 },
        { 0x300B, true, CJXMessageBox::BUTTON_YES, 5406, true, 30001 },
        { 0x300C, true, CJXMessageBox::BUTTON_YES, 5285, true, 30002 },
        { 0x300A, false, CJXMessageBox::BUTTON_YES, 5074, false, 30000 },
        { 0x300B, false, CJXMessageBox::BUTTON_NO, 5405, false, -1 },
        { 0x300C, false, CJXMessageBox::BUTTON_YES, 5075, false, 30002 },
        { 0x3009, true, CJXMessageBox::BUTTON_YES, 9035, false, -1 },
        { 0x300E, true, CJXMessageBox::BUTTON_NO, 9035, false, -1 },
    };
    PutLiveSensor(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.key << " " << c.sensorOk << " " << c.answer);
        ReadLine(3, 1, 0.2);
        ASSERT_NE(OpenMove(), nullptr);
        const int count = Point(1)->GetMeasurementCount();
        StartMove();
        Live(0.0, 1.0);
        Mover().SetSensorStateOk(c.sensorOk);
        manager->switches.clear();
        StraightMeasureBoxes boxes(c.answer);
        // A reading while the question is open: Yes stores the latest.
        boxes.onOpen = [this] { Live(0.0, 1.4); };
        move->OnHardKey(c.key);
        EXPECT_EQ(boxes.texts, QStringList { Text(c.text) });
        EXPECT_EQ(Point(1)->GetMeasurementCount(), count + (c.stored ? 1 : 0));
        if (c.stored) {
            EXPECT_NEAR(CurrentMove(1)->GetMeasuredPoint().GetYAtFirstPlane(), 0.2 + 0.2, 1e-9);
        }
        // In every row, Yes ends the move and No leaves it running.
        const bool cancelled = c.answer == CJXMessageBox::BUTTON_YES;
        EXPECT_EQ(Mover().IsMeasurementInProgress(), !cancelled);
        EXPECT_EQ(Mover().m_bMoveActive, !cancelled);
        // Any switch recorded must be to the expected window. For -1, there must be no switch at
        // all.
        EXPECT_EQ(manager->switches.contains(c.switchedTo), c.switchedTo != -1);
        if (c.switchedTo == -1) {
            EXPECT_TRUE(manager->switches.isEmpty());
        }
        move->hide();
        delete move;
        move = nullptr;
    }
}

TEST_F(StraightMoveTest, DuringAMoveTheMenuOnlyStoresAndCommonCommandsAreHeld)
{
    PutLiveSensor(1);
    ReadLine(3, 1, 0.2);
    ASSERT_NE(OpenMove(), nullptr);
    {
        CJXMenu menu(move);
        move->InitializeMenu(menu);
        // Before a move the menu has 1, 3 and 4. During a move it has only 2.
        EXPECT_EQ(MoveMenuIds(menu.GetOptions()), QList<int>({ 1, 3, 4 }));
    }
    StartMove();
    CJXMenu menu(move);
    move->InitializeMenu(menu);
    EXPECT_EQ(MoveMenuIds(menu.GetOptions()), QList<int>({ 2 }));
    EXPECT_TRUE(move->m_pLineControl->m_bNavigationLocked);

    // These soft keys are taken but held, with hint 5076. 1349 is taken with no hint.
    for (int command : { 1348, 1350, 1358 }) {
        SCOPED_TRACE(command);
        CJXHintWidget::HideMessage();
        EXPECT_TRUE(Mover().OnSoftKey(command));
        EXPECT_EQ(HintText(), Text(5076));
    }
    CJXHintWidget::HideMessage();
    EXPECT_TRUE(Mover().OnSoftKey(1349));
    EXPECT_EQ(HintText(), QString());
    // Joystick keys are swallowed: the focus stays on the moved point.
    Press(move->m_pLineControl, 0x3001);
    EXPECT_EQ(Focused(), 1);
    EXPECT_TRUE(Mover().IsMeasurementInProgress());
}

TEST_F(StraightMoveTest, DeviceFaultsCancelTheMoveAndKeepThePointsReadings)
{
    PutLiveSensor(1);
    // Each of these statuses ends the move, sets SMS_NOT_READY and leaves the point's reading
    // count unchanged.
    for (int status : { 9, 10, 11, 14, 36 }) {
        SCOPED_TRACE(status);
        ReadLine(3, 1, 0.2);
        ASSERT_NE(OpenMove(), nullptr);
        const int count = Point(1)->GetMeasurementCount();
        StartMove();
        Live(0.0, 1.0);
        move->UpdateDeviceStatus(CMDCommon::EDeviceStatus(status));
        EXPECT_FALSE(Mover().IsMeasurementInProgress());
        EXPECT_FALSE(Mover().m_bMoveActive);
        EXPECT_TRUE(Mover().IsMeasurementState(CJXMeasurementController::SMS_NOT_READY));
        EXPECT_EQ(Point(1)->GetMeasurementCount(), count);
        // A later reading does not bring the move back.
        Mover().SetSensorStateOk(true);
        Live(0.0, 1.2);
        EXPECT_FALSE(Mover().IsMeasurementInProgress());
        move->hide();
        delete move;
        move = nullptr;
    }
}

TEST_F(StraightMoveTest, LaserLeavingTheDetectorDuringAMoveIsHinted)
{
    PutLiveSensor(1);
    ReadLine(3, 1, 0.2);
    ASSERT_NE(OpenMove(), nullptr);
    StartMove();
    struct Step {
        int position;
        bool hint;
    };
    // Position 1 hints only after position 2.
    const Step steps[] = { { 2, true }, { 1, true }, { 4, false }, { 1, false }, { 3, true }, { 5, false } };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.position);
        CJXHintWidget::HideMessage();
        if (s.position == 1 && s.hint) {
            Mover().ProcessLaserPosition(CMDCommon::ELaserPosition(2));
        }
        CJXHintWidget::HideMessage();
        Mover().ProcessLaserPosition(CMDCommon::ELaserPosition(s.position));
        EXPECT_EQ(HintText(), s.hint ? Text(5085) : QString());
    }
    // Positions 2 and 3 during a move open no adjustment pop-up.
    move->UpdateLaserPosition(CMDCommon::ELaserPosition(2));
    EXPECT_FALSE(Mover().m_bLaserAdjustmentShown);
    EXPECT_TRUE(Mover().IsMeasurementInProgress());
}

TEST_F(StraightMoveTest, TheZeroKeyTogglesThePlaneOnlyWithATypeFourteenSensor)
{
    // Type 14 runs first, then type 1. Each round adds a sensor of that type on channel 0.
    for (int type : { 14, 1 }) {
        SCOPED_TRACE(type);
        PutLiveSensor(type);
        ReadLine(3, 1, 0.2);
        ASSERT_NE(OpenMove(), nullptr);
        EXPECT_EQ(move->m_iPlane, 1);
        // The strip stays empty until the first state update.
        EXPECT_EQ(move->m_pMoveInfo->m_iState, 0);
        // 0x3018 moves to plane 0 only with type 14. The line control follows the screen's plane.
        move->OnNumericKey(0x3018);
        EXPECT_EQ(move->m_iPlane, type == 14 ? 0 : 1);
        EXPECT_EQ(move->m_pLineControl->m_iPlane, move->m_iPlane);
        // A long 0x3006 press brings the plane back to 1 for both types.
        move->OnJoystickLong(0x3006);
        EXPECT_EQ(move->m_iPlane, 1);
        if (type == 14) {
            move->OnNumericKey(0x3018);
            // Opening again shows plane 1.
            move->WindowClose();
            move->WindowOpen();
            EXPECT_EQ(move->m_iPlane, 1);
        }
        move->hide();
        delete move;
        move = nullptr;
    }
}

TEST_F(StraightMoveTest, TheScreenAsTheUserSeesIt)
{
    PutLiveSensor(1);
    ReadLine(3, 1, 0.2);
    ASSERT_NE(OpenMove(), nullptr);
    // Shown at 320 x 240 so grab paints the screen for real. The grabbed image must not be null.
    move->resize(320, 240);
    move->show();
    StartMove();
    Live(0.0, 1.0);
    Live(0.0, 1.2);
    const QImage image = move->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The two readings put the strip in the state whose text is 5315.
    EXPECT_EQ(move->m_pMoveInfo->m_strText, Text(5315));
    EXPECT_EQ(StatusText(), Text(5082));
}

TEST_F(StraightMoveTest, LaserOffBeforeAMoveOpensTheAdjustmentOnceAfterTheEvent)
{
    PutLiveSensor(1);
    ReadLine(3, 1, 0.2);
    ASSERT_NE(OpenMove(), nullptr);
    // Not ready before any move, so a laser event may open the adjustment pop-up.
    Mover().SetState(CJXMeasurementController::SMS_NOT_READY);
    int opened = 0;
    // The callback runs when the pop-up's modal loop starts. It feeds a second event and then
    // closes the pop-up with ModalExit(0).
    k4test::WhenModalRuns<CJXPrismAdjustPopUp>(move, [&](CJXPrismAdjustPopUp* popup) {
        ++opened;
        EXPECT_TRUE(Mover().m_bLaserAdjustmentShown);
        EXPECT_EQ(StatusText(), Text(1939));
        // A second event while it is open opens no second one.
        move->UpdateLaserPosition(CMDCommon::ELaserPosition(1));
        QCoreApplication::processEvents();
        popup->ModalExit(0);
    });
    // The pop-up does not open inside this call. It opens later from the event loop, so opened is
    // still 0 here.
    move->UpdateLaserPosition(CMDCommon::ELaserPosition(1));
    EXPECT_EQ(opened, 0);
    k4test::WaitFor([&] { return opened > 0; });
    // Nothing more is queued behind it.
    k4test::WaitFor([&] { return opened > 1; }, 50);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(Mover().m_bLaserAdjustmentShown);
}
