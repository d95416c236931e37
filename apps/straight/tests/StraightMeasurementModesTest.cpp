// The measurement screen's manual mode, its laser adjustment pop-up, its
// menu and the firmware question of the long digit 1.

#include "apps/straight/tests/StraightMeasurementFixture.h"

#include "apps/straight/measure/CSTMeasurementManualController.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelviews/CWEFileController.h"
#include "tests/support/ShippedTexts.h"

#include <QFile>
#include <QLabel>
#include <QMap>
#include <QRegularExpression>
#include <QSignalSpy>

// Adds to the measurement fixture a scripted responder for the value editors that manual mode
// opens. The queued texts are used in order, one for each editor that runs.
class StraightMeasurementModesTest : public StraightMeasurementTest {
protected:
    // Uses the levelling programs' shared helper on this work's measurement parameters, so a test
    // can start with extension by tubes enabled and then watch manual mode switch it off and
    // restore it.
    void TubesOn() { LevelTubesOn(Parameters()); }
    // Answers every value editor: records where it was centred, types the
    // text and Enter, or closes it when the text is null.
    void AnswerEditors(const QList<const char*>& typed)
    {
        // AnswerEditor takes texts from the front of this copy, so the queue must be in place
        // before the hook can fire.
        m_Typed = typed;
        // Only the first editor is answered from here. The chaining in AnswerEditor installs the
        // hook again for each editor that follows.
        k4test::WhenModalRuns<CJXBValueEditorPopup>(
            screen, [this](CJXBValueEditorPopup* editor) { AnswerEditor(editor); });
    }
    void AnswerEditor(CJXBValueEditorPopup* editor)
    {
        // The centre point lets a test check where each editor was placed, for example (142, 163)
        // for the single value of the vertical sensor.
        editorPlaces << editor->GetCenterPoint();
        // This is the status line as the editor opened, before anything has refreshed it.
        editorTexts << StatusText();
        // A sensor event while the editor runs puts the screen's own message
        // on the status line.
        screen->UpdateStatusMessage();
        // Calling UpdateStatusMessage first imitates a sensor event that arrives during editing.
        // The test can then check that the screen's own message still names the axis.
        refreshedTexts << StatusText();
        // An exhausted queue gives nullptr, the same as a queued null. So an editor beyond the
        // scripted answers is closed and does not wait forever.
        const char* text = m_Typed.isEmpty() ? nullptr : m_Typed.takeFirst();
        if (!text) {
            // Closing instead of confirming is the cancel path. For the two-axis sensor it ends
            // the entry before the second value is asked.
            editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
        } else {
            // The text goes in first and is confirmed by posting Enter (0x3008). The editor then
            // accepts the value through its own key handling, just as it would for the user.
            editor->GetLineEditor()->setText(text);
            k4test::PostKeys(editor, { 0x3008 });
        }
        // A follow-up hook is armed only while answers remain. With one answer nothing is chained,
        // and a later editor is not answered by this script.
        if (!m_Typed.isEmpty()) {
            // The next editor runs after this one has ended.
            QTimer::singleShot(20, screen, [this] {
                k4test::WhenModalRuns<CJXBValueEditorPopup>(screen, [this](CJXBValueEditorPopup* next) {
                    // The "seen" property stops the same editor from being answered twice if the
                    // hook fires for it again. The guard applies only after at least one place has
                    // been recorded.
                    if (!editorPlaces.isEmpty() && next->property("seen").toBool())
                        return;
                    next->setProperty("seen", true);
                    AnswerEditor(next);
                });
            });
        }
    }
    // Holds the editor centres in the order they were answered. Tests clear it between entries.
    QList<QPoint> editorPlaces;
    // The status line while each editor ran: as it opened, and after the
    // screen refreshed it.
    QStringList editorTexts;
    // Lines up index for index with editorTexts. Both lists get one entry for each editor
    // answered.
    QStringList refreshedTexts;

private:
    // Holds the answers not yet used. A null entry means the editor is closed instead of
    // confirmed.
    QList<const char*> m_Typed;
};

// Checks that the tubes are switched off once on entering manual mode and restored once when
// leaving it, whether by choosing sensor mode or by closing the screen.
TEST_F(StraightMeasurementModesTest, ManualModeSwitchesTheTubesOffOnceAndBackOnce)
{
    PutPointSensor(1);
    Line(3, 0);
    TubesOn();
    ASSERT_NE(Open(), nullptr);
    screen->OnMenu(CSTMeasurement::MENU_MODE_MANUAL);
    // s_bManualMeasurement is class-wide, so it outlives the screen instance. The fixture resets
    // it between tests.
    EXPECT_TRUE(CSTMeasurement::s_bManualMeasurement);
    EXPECT_EQ(Controller(), &screen->m_ManualController);
    EXPECT_FALSE(Parameters().IsExtendByTubeEnabled());
    EXPECT_FALSE(screen->m_pLaserPosition->isVisible());
    EXPECT_TRUE(screen->m_pManualPixmap->isVisible());
    EXPECT_EQ(StatusText(), Text(5275));

    // Back to the sensor: the tubes are on again.
    screen->OnMenu(CSTMeasurement::MENU_MODE_SENSOR);
    EXPECT_FALSE(CSTMeasurement::s_bManualMeasurement);
    EXPECT_TRUE(Parameters().IsExtendByTubeEnabled());

    // Manual again, then the user switches the tubes off in the options:
    // closing restores them once, and a later close leaves them off.
    screen->OnMenu(CSTMeasurement::MENU_MODE_MANUAL);
    EXPECT_FALSE(Parameters().IsExtendByTubeEnabled());
    // Closing while in manual mode must restore the tubes, just as a switch back to sensor mode
    // does.
    screen->WindowClose();
    EXPECT_TRUE(Parameters().IsExtendByTubeEnabled());
    // The user's own choice is made after that restore. A second open and close must leave it
    // alone, so the restore belongs to one manual switch and not to every close.
    Parameters().SetExtendByTubeEnabled(false);
    screen->WindowOpen();
    screen->WindowClose();
    EXPECT_FALSE(Parameters().IsExtendByTubeEnabled());
}

// The mode entry and its two choices, with the texts the product ships:
// the hints say how the readings are taken, never the tolerances screen's.
TEST_F(StraightMeasurementModesTest, TheModeEntriesSayHowTheReadingsAreTaken)
{
    PutPointSensor(1);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    // The shipped texts are switched in after opening, so the menu built below carries the
    // product's real hints rather than the fixture's text set.
    k4test::UseEnglishTexts(k4test::ShippedEnglishTexts(K4_SOURCE_DIR));
    CJXMenu menu(screen);
    screen->InitializeMenu(menu);
    QMap<int, QString> hints;
    // Collects hints from the top level and one level of sub-items, keyed by option id. If an id
    // appears twice, the last hint wins.
    for (const CJXOptionListItem& item : menu.GetOptions().m_items) {
        hints.insert(item.m_iId, item.m_strHint);
        if (const CJXOptionList* sub = item.GetSubItems())
            for (const CJXOptionListItem& choice : sub->m_items)
                hints.insert(choice.m_iId, choice.m_strHint);
    }
    // Pairs each entry with a word its hint must contain. The checks are case-insensitive.
    const struct {
        int id;
        const char* says;
    } entries[] = { { CSTMeasurement::MENU_MODE, "readings" }, { CSTMeasurement::MENU_MODE_SENSOR, "sensor" },
        { CSTMeasurement::MENU_MODE_MANUAL, "by hand" } };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.id);
        ASSERT_TRUE(hints.contains(entry.id));
        EXPECT_TRUE(hints.value(entry.id).contains(entry.says, Qt::CaseInsensitive))
            << hints.value(entry.id).toStdString();
        EXPECT_FALSE(hints.value(entry.id).contains("tolerance", Qt::CaseInsensitive));
    }
    // The parent entry covers both choices, so its hint must not describe only the manual one.
    EXPECT_FALSE(hints.value(CSTMeasurement::MENU_MODE).contains("by hand", Qt::CaseInsensitive));
}

TEST_F(StraightMeasurementModesTest, AManualValueIsStoredAsTheVerticalReading)
{
    PutPointSensor(1);
    Line(3, 1);
    ASSERT_NE(Open(), nullptr);
    screen->OnMenu(CSTMeasurement::MENU_MODE_MANUAL);
    const QString backup = CWEFileController::GetInstance()->GetAutosaveFileName();
    // Removing the autosave first means the existence check later proves this entry wrote it.
    QFile::remove(backup);
    // The spy counts the lock and unlock notifications of the manual entry: one as it starts and
    // one after the route step.
    QSignalSpy progress(&screen->m_ManualController, SIGNAL(signalMeasurementProgressChange()));
    // Answers must be queued before the key press, because the editor runs modally inside
    // OnHardKey and would otherwise block the test.
    AnswerEditors({ "0.5" });
    EXPECT_TRUE(screen->m_ManualController.OnHardKey(0x3008));
    // The vertical sensor (type 1) asks one value, in one editor centred at (142, 163).
    EXPECT_EQ(editorPlaces, QList<QPoint> { QPoint(142, 163) });
    ASSERT_EQ(Point(1)->GetMeasurementCount(), 1);
    auto* reading = dynamic_cast<CBWManualMeasurement*>(Point(1)->GetMeasurementAt(0));
    ASSERT_NE(reading, nullptr);
    // The vertical reading is kept as the second value and the first stays undefined. The two-axis
    // case below fills both.
    EXPECT_FALSE(reading->GetFirstValue().IsDefined());
    EXPECT_DOUBLE_EQ(reading->GetSecondValue().GetValue(), 0.5);
    EXPECT_EQ(HintText(), Text(5192));
    // A typed reading reaches the backup.
    EXPECT_TRUE(QFile::exists(backup));
    // The view is locked while the entry runs and free once the route step ran.
    EXPECT_EQ(progress.count(), 1);
    // Right after OnHardKey returns, only the start signal has arrived and navigation is still
    // locked. The route step runs later, so the test waits for m_bEntryInProgress to clear.
    EXPECT_TRUE(screen->m_pLineControl->m_bNavigationLocked);
    EXPECT_TRUE(k4test::WaitFor([this] { return !screen->m_ManualController.m_bEntryInProgress; }));
    EXPECT_EQ(progress.count(), 2);
    EXPECT_FALSE(screen->m_pLineControl->m_bNavigationLocked);
    // "Resume" brings it back.
    Point(1)->DeleteMeasurementAt(0);
    // Deleting the reading and restoring the autosave shows that the file really holds the typed
    // 0.5 and not just some file.
    ASSERT_TRUE(CWEFileController::GetInstance()->RestoreAutosave());
    ASSERT_EQ(Point(1)->GetMeasurementCount(), 1);
    EXPECT_DOUBLE_EQ(
        dynamic_cast<CBWManualMeasurement*>(Point(1)->GetMeasurementAt(0))->GetSecondValue().GetValue(), 0.5);
}

TEST_F(StraightMeasurementModesTest, AnEntryWithNoPointToGoToEndsAtOnce)
{
    PutPointSensor(1);
    Line(3, 1);
    ASSERT_NE(Open(), nullptr);
    screen->OnMenu(CSTMeasurement::MENU_MODE_MANUAL);
    // With the current grid removed there is no focused point to store a value at.
    ASSERT_TRUE(Grid()->RemoveCurrentGrid());
    QSignalSpy progress(&screen->m_ManualController, SIGNAL(signalMeasurementProgressChange()));
    EXPECT_FALSE(screen->m_ManualController.EnterManualValues());
    // Left running, the entry would refuse every later one.
    EXPECT_FALSE(screen->m_ManualController.m_bEntryInProgress);
    // Both progress signals still arrive, so anything listening to the lock is released even
    // though nothing was entered.
    EXPECT_EQ(progress.count(), 2);
}

TEST_F(StraightMeasurementModesTest, TheTwoAxisSensorAsksTheHorizontalValueFirst)
{
    // Type 14 is the two-axis sensor. It asks two values in two editors, the first at (172, 133).
    PutPointSensor(14);
    Line(3, 1);
    ASSERT_NE(Open(), nullptr);
    screen->OnMenu(CSTMeasurement::MENU_MODE_MANUAL);
    // A cancel of the first value asks nothing more.
    AnswerEditors({ nullptr });
    screen->m_ManualController.OnHardKey(0x3008);
    // Cancelling the first editor stores nothing, opens no second editor and ends the entry.
    EXPECT_EQ(editorPlaces, QList<QPoint> { QPoint(172, 133) });
    EXPECT_EQ(Point(1)->GetMeasurementCount(), 0);
    EXPECT_FALSE(screen->m_ManualController.m_bEntryInProgress);

    editorPlaces.clear();
    AnswerEditors({ "0.2", "0.7" });
    screen->m_ManualController.OnHardKey(0x3008);
    // The second editor sits 65 pixels below the first, at (172, 198).
    EXPECT_EQ(editorPlaces, (QList<QPoint> { QPoint(172, 133), QPoint(172, 198) }));
    ASSERT_EQ(Point(1)->GetMeasurementCount(), 1);
    auto* reading = dynamic_cast<CBWManualMeasurement*>(Point(1)->GetMeasurementAt(0));
    ASSERT_NE(reading, nullptr);
    // The first typed value becomes the first value and the second becomes the second: 0.2
    // horizontal, 0.7 vertical.
    EXPECT_DOUBLE_EQ(reading->GetFirstValue().GetValue(), 0.2);
    EXPECT_DOUBLE_EQ(reading->GetSecondValue().GetValue(), 0.7);
}

// With the shipped texts: the two editors of the two-axis sensor each name
// the reading they take, as the measurement screen captions them (X= and
// V=); the one editor of the vertical sensor needs no name.
TEST_F(StraightMeasurementModesTest, EachManualEditorNamesItsAxis)
{
    // Word boundaries make X or V count only as a word of its own, not as a letter inside a longer
    // word.
    const QRegularExpression x("\\bX\\b");
    const QRegularExpression v("\\bV\\b");
    const struct {
        int sensor;
        QList<QRegularExpression> names;
        QList<QRegularExpression> notNames;
    } cases[] = { { 14, { x, v }, { v, x } }, { 1, { QRegularExpression() }, { x } } };
    PutPointSensor(1);
    Line(3, 1);
    ASSERT_NE(Open(), nullptr);
    k4test::UseEnglishTexts(k4test::ShippedEnglishTexts(K4_SOURCE_DIR));
    screen->OnMenu(CSTMeasurement::MENU_MODE_MANUAL);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sensor);
        // The sensor on the channel decides at each entry.
        PutPointSensor(c.sensor);
        CWEViewSingleLine::GetInstance()->SetFocusedPosition(QPair<int, int>(1, 0));
        editorTexts.clear();
        refreshedTexts.clear();
        // Two answers for the two-axis sensor and one otherwise, so no editor is left unanswered.
        AnswerEditors(c.names.size() == 2 ? QList<const char*> { "2.0", "0.4" } : QList<const char*> { "0.4" });
        EXPECT_TRUE(screen->m_ManualController.OnHardKey(0x3008));
        ASSERT_EQ(editorTexts.size(), c.names.size());
        ASSERT_EQ(refreshedTexts.size(), c.names.size());
        for (int i = 0; i < editorTexts.size(); ++i) {
            // Both the text shown as the editor opened and the text after a refresh must name the
            // axis.
            for (const QString& text : { editorTexts[i], refreshedTexts[i] }) {
                EXPECT_FALSE(text.isEmpty());
                EXPECT_TRUE(text.contains(c.names[i])) << text.toStdString();
                EXPECT_FALSE(text.contains(c.notNames[i])) << text.toStdString();
            }
        }
        if (editorTexts.size() == 2) {
            // The two editors must be told apart by their status text, not just by their position.
            EXPECT_NE(editorTexts[0], editorTexts[1]);
        }
        EXPECT_TRUE(k4test::WaitFor([this] { return !screen->m_ManualController.m_bEntryInProgress; }));
        ASSERT_GE(Point(1)->GetMeasurementCount(), 1);
        // Emptying the point lets the next case's count check start from zero.
        while (Point(1)->GetMeasurementCount() > 0)
            Point(1)->DeleteMeasurementAt(0);
    }
}

TEST_F(StraightMeasurementModesTest, TheLaserAdjustmentOpensByItselfOnlyWhenAllowed)
{
    PutPointSensor(1);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    int opened = 0;
    int mode = 0;
    // The hook is installed only for cases that expect the pop-up. Inside it, the test checks the
    // controller flag and status text 1939 while the pop-up is open, then closes it.
    auto watch = [&] {
        k4test::WhenModalRuns<CJXPrismAdjustPopUp>(screen, [&](CJXPrismAdjustPopUp* popup) {
            ++opened;
            mode = popup->GetViewMode();
            EXPECT_TRUE(Controller()->m_bLaserAdjustmentShown);
            EXPECT_EQ(StatusText(), Text(1939));
            popup->ModalExit(0);
        });
    };
    struct Case {
        const char* what;
        std::function<void()> prepare;
        int opened;
    };
    // The first case is the baseline that opens the pop-up once. Each later case adds one
    // condition that must stop it from opening by itself.
    const Case cases[] = {
        { "laser off, not ready", [] {}, 1 },
        { "measuring", [this] { Controller()->SetState(CJXMeasurementController::SMS_MEASURING_WAIT); }, 0 },
        { "selection open", [this] { screen->m_bSelectionOpen = true; }, 0 },
        { "point taken since loading", [] { Grid()->SetLaserWizardAccessed(true); }, 0 },
        { "closing", [this] { screen->m_bClosing = true; }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened = 0;
        // Every condition is reset before each case, so the case's prepare step is the only
        // difference.
        Controller()->SetState(CJXMeasurementController::SMS_NOT_READY);
        Grid()->SetLaserWizardAccessed(false);
        screen->m_bSelectionOpen = false;
        screen->m_bClosing = false;
        c.prepare();
        if (c.opened)
            watch();
        screen->UpdateLaserPosition(CMDCommon::ELaserPosition(1));
        // It waits up to 30 s when an opening is expected, but only 50 ms to catch an opening that
        // should not happen.
        k4test::WaitFor([&] { return opened > 0; }, c.opened ? 30000 : 50);
        EXPECT_EQ(opened, c.opened);
        // After the pop-up ends, or never opens, both the controller flag and the screen's guard
        // must be clear.
        EXPECT_FALSE(Controller()->m_bLaserAdjustmentShown);
        EXPECT_FALSE(screen->m_bPopupGuard);
        if (c.opened) {
            EXPECT_EQ(mode, int(CJXPrismAdjustPopUp::VIEW_MODE_PRISM));
        }
    }
}

TEST_F(StraightMeasurementModesTest, AnOpenPopupGetsUndefinedSpotsFromTheTwoAxisSensor)
{
    PutPointSensor(14);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    // Marking the pop-up as shown makes the screen forward coordinates through signalValueChanged.
    Controller()->m_bLaserAdjustmentShown = true;
    QSignalSpy four(screen, SIGNAL(signalValueChanged(double, double, double, double)));
    CMDSensorPointData point;
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    const auto plane1 = CMDSensorPointData::PLANE_NUMBER_1;
    point.SetX(0.1, plane0);
    point.SetY(0.2, plane0);
    // With -8.192 as plane 1's X, the first emission carries -999.666 in all four values. Once
    // that X is 0.3, the second emission carries 0.3 as its third value.
    point.SetX(-8.192, plane1);
    point.SetY(0.4, plane1);
    screen->UpdatePointCoordinates(point);
    point.SetX(0.3, plane1);
    screen->UpdatePointCoordinates(point);
    ASSERT_EQ(four.count(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(four.at(0).at(i).toDouble(), -999.666) << i;
    EXPECT_EQ(four.at(1).at(2).toDouble(), 0.3);
    // Laser off sends undefined values to the open pop-up.
    screen->UpdateLaserPosition(CMDCommon::ELaserPosition(1));
    ASSERT_EQ(four.count(), 3);
    EXPECT_EQ(four.at(2).at(0).toDouble(), -999.666);
    // The flag is cleared so the screen is not left believing a pop-up is open.
    Controller()->m_bLaserAdjustmentShown = false;
}

TEST_F(StraightMeasurementModesTest, TheMenuFollowsTheModeAndTheSensorState)
{
    PutPointSensor(1);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    struct Case {
        const char* what;
        bool manual;
        bool sensorOk;
        bool measuring;
        QList<int> top;
    };
    // The top-level option ids expected in each case. A sensor that is not ok drops 0 unless in
    // manual mode; manual mode drops 10; measuring leaves only 2.
    const Case cases[] = {
        { "sensor ok", false, true, false, { 0, 3, 7, 6, 10, 14 } },
        { "sensor not ok", false, false, false, { 3, 7, 6, 10, 14 } },
        { "manual, sensor not ok", true, false, false, { 0, 3, 7, 6, 14 } },
        { "measuring", false, true, true, { 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSTMeasurement::s_bManualMeasurement = c.manual;
        Controller()->SetSensorStateOk(c.sensorOk);
        Controller()->SetState(
            c.measuring ? CJXMeasurementController::SMS_MEASURING_WAIT : CJXMeasurementController::SMS_READY);
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        EXPECT_EQ(LevelOptionIds(menu.GetOptions()), c.top);
        // State and mode are restored so the next case and teardown start from a ready sensor
        // mode.
        Controller()->SetState(CJXMeasurementController::SMS_READY);
    }
    CSTMeasurement::s_bManualMeasurement = false;
}

TEST_F(StraightMeasurementModesTest, TheLongDigitOneAsksForTheFirmwareWindow)
{
    PutPointSensor(1);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    for (const bool yes : { false, true }) {
        SCOPED_TRACE(yes);
        manager->switches.clear();
        // The boxes object answers every message box with the given button and records its text.
        StraightMeasureBoxes boxes(yes ? CJXMessageBox::BUTTON_YES : CJXMessageBox::BUTTON_NO);
        EXPECT_TRUE(screen->OnNumericKey(0x301B));
        EXPECT_EQ(boxes.texts, QStringList { Text(3557) });
        // Window 40004 is switched to only when the question is answered Yes.
        EXPECT_EQ(manager->switches.contains(40004), yes);
    }
}

TEST_F(StraightMeasurementModesTest, ANestedPopupRequestOnlyClearsTheGuard)
{
    // No sensor: the pop-up itself never opens, the flag is set and cleared.
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    int opened = 0;
    k4test::WhenModalRuns<CJXPrismAdjustPopUp>(screen, [&](CJXPrismAdjustPopUp* popup) {
        ++opened;
        popup->ModalExit(0);
    });
    // Without a sensor the pop-up never shows, but the call still sets the controller flag and the
    // guard and then clears them.
    screen->ShowLaserAdjustmentPopup(false);
    EXPECT_FALSE(Controller()->m_bLaserAdjustmentShown);
    EXPECT_FALSE(screen->m_bPopupGuard);

    // A request made while the guard is already set counts as nested: it only clears the guard and
    // opens nothing.
    screen->m_bPopupGuard = true;
    screen->ShowLaserAdjustmentPopup(false);
    EXPECT_FALSE(screen->m_bPopupGuard);
    EXPECT_FALSE(Controller()->m_bLaserAdjustmentShown);
    // The short wait gives a stray opening the chance to show up in the count.
    k4test::WaitFor([&] { return opened > 0; }, 50);
    EXPECT_EQ(opened, 0);
}

TEST_F(StraightMeasurementModesTest, TheAdjustmentPopupKnowsTheSensorsAreaSoItCanGuideTheLaser)
{
    PutPointSensor(1);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    CMDDeviceInterface* sensor = Controller()->GetDeviceInterface();
    ASSERT_NE(sensor, nullptr);
    // The sensor's area at laser position 2, halved, is what the pop-up must receive as its X and
    // Y half ranges.
    const double halfWidth = sensor->GetAreaWidth(CMDCommon::ELaserPosition(2)) / 2;
    const double halfHeight = sensor->GetAreaHeight(CMDCommon::ELaserPosition(2)) / 2;
    ASSERT_GT(halfWidth, 0.0);
    ASSERT_GT(halfHeight, 0.0);
    int opened = 0;
    double shownWidth = 0.0, shownHeight = 0.0;
    k4test::WhenModalRuns<CJXPrismAdjustPopUp>(screen, [&](CJXPrismAdjustPopUp* popup) {
        ++opened;
        shownWidth = popup->m_dXHalfRange;
        shownHeight = popup->m_dYHalfRange;
        popup->ModalExit(0);
    });
    screen->ShowLaserAdjustmentPopup(false);
    // Without the area the popup can neither point the way nor close by itself.
    EXPECT_EQ(opened, 1);
    EXPECT_DOUBLE_EQ(shownWidth, halfWidth);
    EXPECT_DOUBLE_EQ(shownHeight, halfHeight);
}

TEST_F(StraightMeasurementModesTest, BackIsSwallowedInManualModeToo)
{
    PutPointSensor(1);
    Line(3, 0);
    ASSERT_NE(Open(), nullptr);
    screen->OnMenu(CSTMeasurement::MENU_MODE_MANUAL);
    manager->switches.clear();
    // Back (0x3009) is consumed by the screen in manual mode: it reports handled, switches to no
    // window and takes no reading.
    EXPECT_TRUE(screen->OnHardKey(0x3009));
    EXPECT_TRUE(manager->switches.isEmpty());
    EXPECT_EQ(Point(0)->GetMeasurementCount(), 0);
}
