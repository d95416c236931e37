/*
 * Drives the CFLDimensions screen through its key, joystick, numeric and menu handlers, then
 * checks the grid's column and row positions, the view controller's focus, the selected field, the
 * view mode and the status bar text. The fixture opens the screen through the window manager and
 * picks it out of the top-level widgets. Editors, list popups and message boxes run modally inside
 * the handler call, so Edit and FlatBoxAnswers are set up before the call that opens them.
 * Table-driven tests rebuild the program singletons and the manager for each case, so no case sees
 * the grid or screen of the one before.
 */
#include "apps/flat/tests/FlatSurfaceFixture.h"

#include "apps/flat/measure/CFLMeasurement.h"
#include "apps/flat/setup/CFLDimensions.h"
#include "apps/flat/views/CFLSurfaceWidget.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <functional>

class FlatDimensionsTest : public FlatSurfaceTest {
protected:
    void SetUp() override
    {
        // The base fixture must set up first; the manager installed next replaces whatever window
        // manager that setup left as the program's.
        FlatSurfaceTest::SetUp();
        manager = UseTestManager();
        // Without 30000 in its screens list, the test manager's CreateWindow falls through to
        // CFLWindowManager::CreateWindow for that id instead of returning a recording test screen.
        manager->screens.removeAll(30000);
        // The status bar moves into the screen that opens.
        CJXStatusBarWidget::GetInstance();
        // The flag is static and one test sets it to true, so it is cleared both here and in
        // TearDown to keep it from carrying into the next test.
        CFLMeasurement::s_bManualMeasurement = false;
    }
    void TearDown() override
    {
        CFLMeasurement::s_bManualMeasurement = false;
        FlatSurfaceTest::TearDown();
    }
    // Opens window 30000 on a surface of columns x rows, focused on (c, r).
    CFLDimensions* Open(unsigned columns, unsigned rows, QPair<int, int> focus = qMakePair(0, 0))
    {
        // Spacing follows the counts: 3 x 2 gives a 2000 by 600 surface, so columns sit at 0, 1000
        // and 2000 and rows at 0 and 600, the values the position tests compare against. A single
        // column or row gives a length of 0.
        MakeSurface(columns, rows, 1000.0 * (columns - 1), 600.0 * (rows - 1));
        // The focus is set before opening, so the screen opens on that point.
        View()->SetFocusedPosition(focus);
        return OpenScreen();
    }
    CFLDimensions* OpenScreen()
    {
        // This calls the base class's SwitchToMethod directly, so FlatTestWindowManager's override
        // does not run and the request is not added to `requested`.
        EXPECT_TRUE(
            manager->CJXWindowManager::SwitchToMethod(CFLWindowManager::WINDOW_DIMENSIONS, QVariant(), -1));
        CFLDimensions* screen = nullptr;
        // If no top-level widget is a CFLDimensions, this returns null; if several are, the last
        // one found wins.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<CFLDimensions*>(widget))
                screen = found;
        if (screen) {
            // The screen is made active, and the call waits until its surface widget has focus, so
            // that keys pressed later reach that widget.
            QApplication::setActiveWindow(screen);
            k4test::WaitFor([screen] { return screen->m_pSurfaceWidget->hasFocus(); });
        }
        return screen;
    }
    static QString Status()
    {
        // Reads the bar only when CheckInstance reports one; otherwise it returns an empty string.
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }
    static QList<int> Ids(const CJXOptionList& list)
    {
        QList<int> ids;
        for (const CJXOptionListItem& item : list.m_items)
            ids << item.m_iId;
        return ids;
    }
    static QList<int> SubIds(CJXMenu& menu, int id)
    {
        // Returns an empty list when the menu has no item with that id or the item has no submenu,
        // so a comparison fails with a readable difference.
        const CJXOptionListItem* item = menu.GetOptions().ItemById(id);
        return item && item->GetSubItems() ? Ids(*item->GetSubItems()) : QList<int>();
    }
    static QString SubText(CJXMenu& menu, int id, int sub)
    {
        const CJXOptionListItem* item = menu.GetOptions().ItemById(id);
        const CJXOptionListItem* subItem
            = item && item->GetSubItems() ? item->GetSubItems()->ItemById(sub) : nullptr;
        return subItem ? subItem->m_strText : QString();
    }
    // Runs `act` while the editor that opens gets `typed` and Enter (closed
    // unchanged when null); message boxes get the answers. Keeps the boxes'
    // texts.
    QStringList Edit(
        CFLDimensions* screen, const std::function<void()>& act, const char* typed, QList<int> answers = QList<int>())
    {
        // The box answerer is created before the action runs. Its timer then keeps answering boxes
        // while act() blocks in modal loops. Once the list runs out, every further box gets Yes.
        FlatBoxAnswers boxes(answers);
        k4test::WhenModalRuns<CJXEditorPopup>(screen, [typed](CJXEditorPopup* editor) {
            // With no text given, the editor is closed with RESULT_CLOSED, so the edited value
            // stays unchanged.
            if (!typed) {
                editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
                return;
            }
            editor->GetLineEditor()->setText(typed);
            // Enter is posted rather than sent at once, so the editor gets it from its own modal
            // event loop.
            k4test::PostKeys(editor, { 0x3008 });
        });
        act();
        return boxes.texts;
    }
    static double ColumnAt(int i) { return Grid()->GetColumnPosition(i).GetValue(); }
    static double RowAt(int i) { return Grid()->GetRowPosition(i).GetValue(); }
    static void Select(CFLDimensions* screen, int field)
    {
        // Each 0x3003 press moves to the next field. Up to four presses are made, stopping at the
        // wanted field. A field the screen skips is never reached, and the assertion then fails.
        // That failure returns only from Select, not from the calling test.
        for (int i = 0; i < 4 && screen->GetSelectedField() != field; ++i)
            screen->OnJoystick(0x3003);
        ASSERT_EQ(screen->GetSelectedField(), field);
    }

    FlatTestWindowManager* manager = nullptr;
};

TEST_F(FlatDimensionsTest, OpensOnTheSurfaceAndSelectingAPointStartsEditing)
{
    // A 3 x 2 surface focused on its middle column, bottom row.
    CFLDimensions* screen = Open(3, 2, qMakePair(1, 1));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->objectName(), "CFLDimensions");
    EXPECT_EQ(screen->m_pSurfaceWidget->objectName(), "m_pSurfaceWidget");
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(5161));
    // The screen opens in panel mode, with the surface at the panel width.
    EXPECT_EQ(screen->m_pSurfaceWidget->width(), CFLDimensions::PANEL_SURFACE_WIDTH);
    EXPECT_EQ(Status(), Text(5377));
    EXPECT_FALSE(screen->m_pSurfaceWidget->IsEditMode());

    // Enter on the surface selects the point through the view controller.
    Press(screen->m_pSurfaceWidget, 0x3008);
    EXPECT_TRUE(screen->m_pSurfaceWidget->IsEditMode());
    EXPECT_EQ(screen->GetSelectedField(), CFLDimensions::FIELD_NAME);
    EXPECT_EQ(Status(), Text(5373));
    // A down press moves from the name field to the column field, and the status changes to that
    // field's text.
    screen->OnJoystick(0x3003);
    EXPECT_EQ(Status(), Text(5374));

    // The grabbed image must contain both the panel pixmap and the field frame pixmap.
    const QImage shot = screen->grab().toImage();
    EXPECT_TRUE(Contains(shot, flatsurface::kPanel));
    EXPECT_TRUE(Contains(shot, flatsurface::kField));
}

// Following the menu test's table, fields 0 to 3 are the name, column, row and state fields, and
// selection starts on 0. Example "one column down" on 1 x 3: the column field is skipped, so
// presses give 2, then 3, then wrap to 0. "one point" skips both the column and row fields, giving
// 3 and then 0.
TEST_F(FlatDimensionsTest, UpAndDownCycleTheFieldsSkippingASingleColumnOrRow)
{
    struct Case {
        const char* name;
        unsigned columns, rows;
        int key;
        QList<int> fields;
    };
    const Case cases[] = {
        { "3 x 2 down", 3, 2, 0x3003, { 1, 2, 3, 0 } },
        { "3 x 2 up", 3, 2, 0x3002, { 3, 2, 1, 0 } },
        { "one column down", 1, 3, 0x3003, { 2, 3, 0 } },
        { "one column up", 1, 3, 0x3002, { 3, 2, 0 } },
        { "one row down", 3, 1, 0x3003, { 1, 3, 0 } },
        { "one point", 1, 1, 0x3003, { 3, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts like SetUp does: fresh singletons, a new test manager without 30000 and
        // a new settings model.
        ResetProgramSingletons();
        manager = UseTestManager();
        manager->screens.removeAll(30000);
        CBBusinessSettings::GetInstance()->SetModel(new CFLBusinessSettingsModel);
        CFLDimensions* screen = Open(c.columns, c.rows);
        ASSERT_NE(screen, nullptr);
        QList<int> fields;
        for (int i = 0; i < c.fields.size(); ++i) {
            // Every press must report itself handled, including the wrap-around press.
            EXPECT_TRUE(screen->OnJoystick(c.key));
            fields << screen->GetSelectedField();
        }
        EXPECT_EQ(fields, c.fields);
    }
}

TEST_F(FlatDimensionsTest, ADigitOnTheColumnFieldOpensTheEditorWithIt)
{
    CFLDimensions* screen = Open(3, 2, qMakePair(2, 0));
    ASSERT_NE(screen, nullptr);
    // Outside edit mode digits are not the screen's.
    EXPECT_FALSE(screen->OnNumericKey(0x3010));
    // Starts editing directly, as Enter on the surface does.
    screen->slotPointSelected();
    Select(screen, CFLDimensions::FIELD_COLUMN);
    QString shown;
    k4test::WhenModalRuns<CJXBValueEditorPopup>(screen, [&shown](CJXBValueEditorPopup* editor) {
        // The text is read 50 ms after the editor starts, once the digit has been put into it. The
        // editor is then closed unchanged, so column 2 stays at 2000. `shown` is captured by
        // reference; this is valid because the modal loop runs inside OnNumericKey.
        QTimer::singleShot(50, editor, [editor, &shown] {
            shown = editor->GetLineEditor()->text();
            editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
        });
    });
    EXPECT_TRUE(screen->OnNumericKey(0x3010));
    EXPECT_EQ(shown, "2");
    EXPECT_DOUBLE_EQ(ColumnAt(2), 2000.0);
    // The state field takes no digits.
    Select(screen, CFLDimensions::FIELD_STATE);
    EXPECT_FALSE(screen->OnNumericKey(0x3010));
}

TEST_F(FlatDimensionsTest, AColumnOrRowMovesToANewPositionButNotOntoAnother)
{
    struct Case {
        const char* name;
        int field;
        const char* typed;
        QList<int> answers;
        QStringList boxes;
        QList<double> columns, rows;
        QPair<int, int> focus;
    };
    // The focus is column 2 (at 2000), row 1 (at 600). Typing 1000 lands on column 1's position
    // and is refused. Typing 500 with Yes re-sorts the columns to 0, 500, 1000, and the moved
    // column becomes the second, so the focus follows it to (1, 1). Typing 0 for the row hits row
    // 0. Typing 300 moves row 1 without reordering, so the focus stays.
    const Case cases[] = {
        { "another column's position", 1, "1000", {}, { Text(5365) }, { 0, 1000, 2000 }, { 0, 600 },
            { 2, 1 } },
        { "a new position, Yes: sorted, the focus follows", 1, "500", { CJXMessageBox::BUTTON_YES },
            { Text(5366) }, { 0, 500, 1000 }, { 0, 600 }, { 1, 1 } },
        { "a new position, No", 1, "500", { CJXMessageBox::BUTTON_NO }, { Text(5366) }, { 0, 1000, 2000 },
            { 0, 600 }, { 2, 1 } },
        { "another row's position", 2, "0", {}, { Text(5368) }, { 0, 1000, 2000 }, { 0, 600 }, { 2, 1 } },
        { "a row to a new position", 2, "300", { CJXMessageBox::BUTTON_YES }, { Text(5369) },
            { 0, 1000, 2000 }, { 0, 300 }, { 2, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramSingletons();
        manager = UseTestManager();
        manager->screens.removeAll(30000);
        CBBusinessSettings::GetInstance()->SetModel(new CFLBusinessSettingsModel);
        CFLDimensions* screen = Open(3, 2, qMakePair(2, 1));
        ASSERT_NE(screen, nullptr);
        screen->slotPointSelected();
        Select(screen, c.field);
        // Enter opens the editor on the selected field; Edit types the value and confirms it.
        const QStringList boxes = Edit(screen, [screen] { screen->OnHardKey(0x3008); }, c.typed, c.answers);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ((QList<double> { ColumnAt(0), ColumnAt(1), ColumnAt(2) }), c.columns);
        EXPECT_EQ((QList<double> { RowAt(0), RowAt(1) }), c.rows);
        EXPECT_EQ(View()->GetFocusedPosition(), c.focus);
    }
}

TEST_F(FlatDimensionsTest, DeletingAsksWithTheNameAndLeavesAFieldThatStillApplies)
{
    CFLDimensions* screen = Open(2, 2, qMakePair(1, 0));
    ASSERT_NE(screen, nullptr);
    screen->slotPointSelected();
    Select(screen, CFLDimensions::FIELD_COLUMN);
    // No: nothing changes.
    QStringList boxes = Edit(screen, [screen] { screen->OnHardKey(0x300E); }, nullptr, { CJXMessageBox::BUTTON_NO });
    EXPECT_EQ(boxes, QStringList { "text 5370 B" });
    EXPECT_EQ(Grid()->GetGridColumnsCount(), 2u);
    // Yes: the last column goes, the focus moves to the one left and the
    // column field, now pointless, gives way to the row field.
    boxes = Edit(screen, [screen] { screen->OnHardKey(0x300E); }, nullptr, { CJXMessageBox::BUTTON_YES });
    EXPECT_EQ(boxes, QStringList { "text 5370 B" });
    EXPECT_EQ(Grid()->GetGridColumnsCount(), 1u);
    EXPECT_EQ(View()->GetFocusedPosition(), qMakePair(0, 0));
    EXPECT_EQ(screen->GetSelectedField(), CFLDimensions::FIELD_ROW);
    // The same for the rows through the menu.
    boxes = Edit(screen, [screen] { screen->OnMenuOption(CFLDimensions::MENU_DELETE_ROW); }, nullptr,
        { CJXMessageBox::BUTTON_YES });
    EXPECT_EQ(boxes, QStringList { "text 5371 1" });
    EXPECT_EQ(Grid()->GetGridRowsCount(), 1u);
    EXPECT_EQ(screen->GetSelectedField(), CFLDimensions::FIELD_STATE);
}

TEST_F(FlatDimensionsTest, TheStateListMarksTheCurrentStateAndSetsTheChosenOne)
{
    CFLDimensions* screen = Open(3, 2, qMakePair(1, 1));
    ASSERT_NE(screen, nullptr);
    screen->slotPointSelected();
    Select(screen, CFLDimensions::FIELD_STATE);
    // The pointer is taken once; the checks below rely on the state changes leaving the same point
    // object at (1, 1).
    CBWPoint* point = Grid()->GetPoint(1, 1);
    QList<int> checked;
    QStringList texts;
    // Called before the Enter that opens the list. Choosing entry 1 from a plain point makes it
    // fixed. The checked entry, 0 here, marks the current state.
    ChooseInNextList(screen, 1, &checked, &texts);
    screen->OnHardKey(0x3008);
    EXPECT_EQ(checked, QList<int> { 0 });
    EXPECT_EQ(texts, QStringList({ "text 5167/text 5277", "text 5166/text 5278", "text 5165/text 5279" }));
    EXPECT_TRUE(point->IsFixed());
    checked.clear();
    ChooseInNextList(screen, 2, &checked, &texts);
    screen->OnHardKey(0x3008);
    // Now entry 1 is marked for the fixed point, and choosing entry 2 hides it, which also clears
    // fixed.
    EXPECT_EQ(checked, QList<int> { 1 });
    EXPECT_FALSE(point->IsVisible());
    EXPECT_FALSE(point->IsFixed());
    // Clear makes the point plain again.
    screen->OnHardKey(0x300E);
    EXPECT_TRUE(point->IsVisible());

    // A fourth fixed point is refused with the model's text; it stays visible
    // and free.
    for (int column : { 0, 1, 2 })
        ASSERT_TRUE(Grid()->GetPoint(column, 0)->SetFixed(true));
    FlatBoxAnswers boxes;
    ChooseInNextList(screen, 1, &checked, &texts);
    screen->OnHardKey(0x3008);
    EXPECT_EQ(boxes.texts, QStringList { "text 10016 3" });
    EXPECT_TRUE(point->IsVisible());
    EXPECT_FALSE(point->IsFixed());
}

TEST_F(FlatDimensionsTest, TheMenuFollowsTheFocusedPointAndTheGrid)
{
    // One column and two rows, focused on the lower point.
    CFLDimensions* screen = Open(1, 2, qMakePair(0, 1));
    ASSERT_NE(screen, nullptr);
    {
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        // Only the first five top-level ids are compared, so the test does not depend on entries
        // the menu adds after them.
        EXPECT_EQ(Ids(menu.GetOptions()).mid(0, 5), QList<int>({ 1, 2, 3, 4, 5 }));
        EXPECT_EQ(SubIds(menu, 1), QList<int>({ 13, 14 }));
        // One column: no column position entry.
        EXPECT_EQ(SubIds(menu, 3), QList<int> { 18 });
        EXPECT_EQ(SubIds(menu, 4), QList<int>({ 19, 20, 21 }));
        EXPECT_EQ(SubText(menu, 4, 20), Text(5142));
        EXPECT_EQ(SubText(menu, 4, 21), Text(5146));
        EXPECT_EQ(SubIds(menu, 5), QList<int>({ 22, 24 }));
    }
    // The point is hidden behind the screen's back. The wide-view option is then used before the
    // menu is built again, and the rebuilt menu must reflect the hidden state.
    Grid()->GetPoint(0, 1)->SetVisible(false);
    screen->OnMenuOption(CFLDimensions::MENU_VIEW_WIDE);
    {
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        // A hidden point can only be shown again.
        EXPECT_EQ(SubIds(menu, 4), QList<int>({ 19, 21 }));
        EXPECT_EQ(SubText(menu, 4, 21), Text(5144));
        EXPECT_EQ(SubIds(menu, 5), QList<int>({ 23, 24 }));
    }
    // Fixing a hidden point is refused with 10005.
    FlatBoxAnswers boxes;
    screen->OnMenuOption(CFLDimensions::MENU_TOGGLE_FIXED);
    EXPECT_EQ(boxes.texts, QStringList { Text(10005) });
    EXPECT_FALSE(Grid()->GetPoint(0, 1)->IsFixed());
    // Once the point is shown again, the same toggle that was refused now fixes it, and menu
    // actions leave edit mode on.
    screen->OnMenuOption(CFLDimensions::MENU_TOGGLE_HIDDEN);
    EXPECT_TRUE(Grid()->GetPoint(0, 1)->IsVisible());
    screen->OnMenuOption(CFLDimensions::MENU_TOGGLE_FIXED);
    EXPECT_TRUE(Grid()->GetPoint(0, 1)->IsFixed());
    EXPECT_TRUE(screen->m_pSurfaceWidget->IsEditMode());
}

TEST_F(FlatDimensionsTest, TheDimensionsKeyTogglesPanelAndWideMode)
{
    CFLDimensions* screen = Open(3, 2);
    ASSERT_NE(screen, nullptr);
    // Starting at the minimum zoom makes the effect of switching to wide mode measurable.
    // Afterwards the scale must be at least two zoom steps above the minimum. The factor 0.999
    // allows for float rounding.
    CWEViewController::s_fPixelPerMm = CWEViewController::s_fMinimumPixelPerMm;
    screen->OnHardKey(0x300A);
    EXPECT_EQ(screen->GetViewMode(), CFLDimensions::VIEW_WIDE);
    EXPECT_EQ(screen->m_pSurfaceWidget->width(), CFLDimensions::WIDE_SURFACE_WIDTH);
    EXPECT_TRUE(View()->m_bZoomOutLimited);
    const float step = CWEViewController::s_fZoomStep;
    EXPECT_GE(CWEViewController::s_fPixelPerMm, CWEViewController::s_fMinimumPixelPerMm * step * step * 0.999f);
    // In wide mode, the viewport is 80 pixels narrower than the widget.
    EXPECT_EQ(View()->GetViewportPixelWidth(), CFLDimensions::WIDE_SURFACE_WIDTH - 80);
    screen->OnHardKey(0x300A);
    EXPECT_EQ(screen->GetViewMode(), CFLDimensions::VIEW_PANEL);
    EXPECT_EQ(screen->m_pSurfaceWidget->width(), CFLDimensions::PANEL_SURFACE_WIDTH);
    EXPECT_FALSE(View()->m_bZoomOutLimited);

    // Editing from wide mode shows the panel; Back ends editing and returns
    // to wide mode; Back outside editing does nothing.
    screen->OnHardKey(0x300A);
    // Editing started from wide mode switches to the panel. The wide mode is kept as the mode to
    // go back to.
    screen->slotPointSelected();
    EXPECT_EQ(screen->GetViewMode(), CFLDimensions::VIEW_PANEL);
    EXPECT_TRUE(screen->OnHardKey(0x3009));
    EXPECT_FALSE(screen->m_pSurfaceWidget->IsEditMode());
    EXPECT_EQ(screen->GetViewMode(), CFLDimensions::VIEW_WIDE);
    // Clearing `requested` lets the check show that Back outside editing asks for no window, even
    // though it reports the key as handled.
    manager->requested.clear();
    EXPECT_TRUE(screen->OnHardKey(0x3009));
    EXPECT_TRUE(manager->requested.isEmpty());
    EXPECT_EQ(screen->GetViewMode(), CFLDimensions::VIEW_WIDE);
    // The dimensions key while editing: the opposite of the saved mode.
    screen->slotPointSelected();
    screen->OnHardKey(0x300A);
    EXPECT_FALSE(screen->m_pSurfaceWidget->IsEditMode());
    EXPECT_EQ(screen->GetViewMode(), CFLDimensions::VIEW_PANEL);
}

TEST_F(FlatDimensionsTest, TheFirstOpeningOfANewSurfaceResetsTheOtherScreensState)
{
    // Each static is set away from the value a first opening gives it. SetJustInitialised(true)
    // marks the surface as newly loaded.
    CFLResultsWindow::s_eCurrentScreen = CFLResultsWindow::RESULTS_TABLE;
    CFLResultsWindow::s_eForcedNextScreen = CFLResultsWindow::RESULTS_TABLE;
    CFLMeasurement::s_bManualMeasurement = true;
    CJXFileController::SetJustInitialised(true);
    CFLDimensions* screen = Open(3, 2);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(CFLResultsWindow::s_eCurrentScreen, CFLResultsWindow::RESULTS_GRAPHICAL);
    EXPECT_EQ(CFLResultsWindow::s_eForcedNextScreen, -1);
    EXPECT_FALSE(CFLMeasurement::s_bManualMeasurement);
    EXPECT_FALSE(CJXFileController::GetJustInitialised());
    EXPECT_EQ(screen->GetViewMode(), CFLDimensions::VIEW_PANEL);

    // Later openings keep them.
    CFLResultsWindow::s_eCurrentScreen = CFLResultsWindow::RESULTS_TABLE;
    CFLMeasurement::s_bManualMeasurement = true;
    // Leaves for window 1, a recording test screen, and comes back. The same CFLDimensions object
    // is returned. Because the first opening cleared the just-initialised flag, nothing is reset
    // again.
    ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(1, QVariant(), -1));
    ASSERT_EQ(OpenScreen(), screen);
    EXPECT_EQ(CFLResultsWindow::s_eCurrentScreen, CFLResultsWindow::RESULTS_TABLE);
    EXPECT_TRUE(CFLMeasurement::s_bManualMeasurement);
}

TEST_F(FlatDimensionsTest, InsertingBeyondTheLimitIsRefusedWithTheModelsText)
{
    // 12 x 12 is taken to be at the limit: both inserts are refused, each with one box.
    CFLDimensions* screen = Open(12, 12, qMakePair(5, 5));
    ASSERT_NE(screen, nullptr);
    FlatBoxAnswers boxes;
    screen->OnMenuOption(CFLDimensions::MENU_INSERT_COLUMN);
    screen->OnMenuOption(CFLDimensions::MENU_INSERT_ROW);
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts[0].startsWith("text 100")) << boxes.texts[0].toStdString();
    EXPECT_EQ(Grid()->GetGridColumnsCount(), 12u);
    EXPECT_EQ(Grid()->GetGridRowsCount(), 12u);
    // Below the limit a column goes in at the focus.
    ASSERT_TRUE(Grid()->RemoveColumn(11));
    screen->OnMenuOption(CFLDimensions::MENU_INSERT_COLUMN);
    EXPECT_EQ(Grid()->GetGridColumnsCount(), 12u);
    EXPECT_EQ(boxes.texts.size(), 2);
}

TEST_F(FlatDimensionsTest, WithoutPointsTheScreenShowsOnlyItsStatus)
{
    // A grid controller without a surface: the screen still opens when asked
    // directly, shows 1573 and adds no menu entries of its own.
    Grid();
    View();
    auto* screen = new CFLDimensions(nullptr);
    CJXStatusBarWidget* bar = CJXStatusBarWidget::GetInstance();
    screen->WindowOpen();
    EXPECT_EQ(bar->GetCurrentMessage(), Text(1573));
    {
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        EXPECT_FALSE(menu.GetOptions().ItemById(1));
    }
    screen->slotPointSelected();
    EXPECT_FALSE(screen->m_pSurfaceWidget->IsEditMode());
    // Enter, Clear and the dimensions key, and then a delete, are pressed with no points; the test
    // only requires that they return.
    for (int key : { 0x3008, 0x300E, 0x300A })
        screen->OnHardKey(key);
    screen->OnMenuOption(CFLDimensions::MENU_DELETE_COLUMN);
    screen->WindowClose();
    screen->grab();
    delete screen;

    // No grid controller at all.
    CJXSingleton<CWEGridController>::DestroyInstance();
    CFLDimensions bare(nullptr);
    bare.WindowOpen();
    CJXMenu empty(&bare);
    bare.InitializeMenu(empty);
    EXPECT_FALSE(empty.GetOptions().ItemById(1));
    EXPECT_EQ(bare.GetLengthUnitSuffix(), " ");
    bare.WindowClose();
}

TEST_F(FlatDimensionsTest, TheNameFieldNamesThePointAndClearGivesTheDefaultBack)
{
    CFLDimensions* screen = Open(3, 2, qMakePair(1, 0));
    ASSERT_NE(screen, nullptr);
    CBWPoint* point = Grid()->GetPoint(1, 0);
    const QString defaultName = point->GetName();
    screen->slotPointSelected();
    // Selection starts on the name field, so Enter opens the name editor.
    Edit(screen, [screen] { screen->OnHardKey(0x3008); }, "P7");
    EXPECT_EQ(point->GetName(), "P7");
    EXPECT_TRUE(point->IsUserNamed());
    // Clear asks 5372; No keeps the name, Yes clears it.
    QStringList boxes = Edit(screen, [screen] { screen->OnHardKey(0x300E); }, nullptr, { CJXMessageBox::BUTTON_NO });
    EXPECT_EQ(boxes, QStringList { Text(5372) });
    EXPECT_EQ(point->GetName(), "P7");
    boxes = Edit(screen, [screen] { screen->OnHardKey(0x300E); }, nullptr, { CJXMessageBox::BUTTON_YES });
    EXPECT_EQ(point->GetName(), defaultName);
    EXPECT_FALSE(point->IsUserNamed());
    // Clear on a default name asks nothing.
    boxes = Edit(screen, [screen] { screen->OnHardKey(0x300E); }, nullptr);
    EXPECT_TRUE(boxes.isEmpty());
    // Lengths show with their unit.
    EXPECT_EQ(screen->GetLengthUnitSuffix(), " mm");
}

// The shipped frame of the selected field rings that field's value alone:
// it stays inside the panel and off the next field's label.
TEST_F(FlatDimensionsTest, TheShippedFieldFrameRingsItsValueInsideThePanel)
{
    // Generated data is loaded and the scheme rebuilt, so the pixmap sizes come from that data.
    k4test::UseGeneratedData();
    CDSDisplayScheme::RemoveScheme();
    ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    const QRect panel(QPoint(0, 0), CDSDisplayScheme::GetPixmap(0x9016000).size());
    const QSize frameSize = CDSDisplayScheme::GetPixmap(0x9016001).size();
    for (int field = 0; field < 4; ++field) {
        SCOPED_TRACE(field);
        // Fields sit 41.4 pixels apart, truncated to whole pixels: tops 0, 41, 82 and 124. The
        // frame starts 18 pixels lower.
        const int top = int(field * 41.4);
        const QRect frame(QPoint(0, top + 18), frameSize);
        EXPECT_TRUE(frame.contains(QRect(0, top + 19, 125, 19)));
        EXPECT_TRUE(panel.contains(frame));
        // For field 0, the next label spans y 40 to 57. The frame starts at 18, so it must end by
        // y 39, meaning its height is at most 22.
        EXPECT_FALSE(frame.intersects(QRect(0, int((field + 1) * 41.4) - 1, 125, 18)));
    }
}

// An edit started from the menu leaves the status naming what Enter does on
// the field it framed, also where the edit changed nothing.
TEST_F(FlatDimensionsTest, AnEditFromTheMenuLeavesTheStatusOfItsField)
{
    CFLDimensions* screen = Open(3, 2, qMakePair(1, 0));
    ASSERT_NE(screen, nullptr);
    struct Case {
        int option;
        int field;
        int status;
    } cases[] = {
        { CFLDimensions::MENU_EDIT_NAME, 0, 5373 },
        { CFLDimensions::MENU_EDIT_COLUMN, 1, 5374 },
        { CFLDimensions::MENU_EDIT_ROW, 2, 5375 },
        { CFLDimensions::MENU_TOGGLE_FIXED, 3, 5376 },
        { CFLDimensions::MENU_TOGGLE_HIDDEN, 3, 5376 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Outside editing first, as the menu key leaves it.
        screen->OnHardKey(0x3009);
        ASSERT_EQ(Status(), Text(5377));
        // The edit options open an editor, which is closed unchanged. The toggle options open
        // none, and the hook stays idle.
        Edit(screen, [screen, c] { screen->OnMenuOption(c.option); }, nullptr);
        EXPECT_TRUE(screen->m_pSurfaceWidget->IsEditMode());
        EXPECT_EQ(screen->GetSelectedField(), c.field);
        EXPECT_EQ(Status(), Text(c.status));
    }
}
