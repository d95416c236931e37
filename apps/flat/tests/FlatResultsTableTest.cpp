// The results table screen with its table widgets and their delegate.

#include "apps/flat/tests/FlatFixture.h"

#include "apps/flat/results/CFLResultsTable.h"
#include "apps/flat/results/CFLResultsTableDelegate.h"
#include "apps/flat/results/CFLResultsTableWidget.h"
#include "apps/level/tests/LevelLayoutExpect.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelviews/CWEViewRectangular.h"
#include "tests/support/TestSupport.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidgetItem>

#include <algorithm>
#include <cstdlib>

namespace {

using TD = CFLResultsTableDelegate;

// The real results table for window 3; every other screen as the fixture
// makes it.
class FlatTableManager : public FlatTestWindowManager {
public:
    // Only id 3 gets a real CFLResultsTable. Each creation adds one to created[3], so a test can
    // prove that later openings reuse the first screen instead of building another; the test below
    // that opens three times expects a count of 1.
    CJXWindow* CreateWindow(int id) override
    {
        if (id != 3)
            return FlatTestWindowManager::CreateWindow(id);
        // The count goes up before the screen is built, so it also records an attempt whose
        // construction does not finish.
        ++created[3];
        table = new CFLResultsTable(nullptr);
        // The pointer is kept as well as returned, because Open reads the screen back through
        // manager->table after the switch.
        return table;
    }
    // Stays null until window 3 is first created, and afterwards points at the most recent
    // CFLResultsTable made.
    CFLResultsTable* table = nullptr;
};

// Each test runs against a FlatTableManager installed as the global window manager, with a status
// bar whose current message the tests read.
class FlatResultsTableTest : public FlatTest {
protected:
    void SetUp() override
    {
        FlatTest::SetUp();
        QMap<int, QString> texts = Texts();
        // Each listed id maps to Text(n) itself, so the assertions can compare shown strings with
        // Text(n) and need not spell them out.
        for (int n : { 5099, 5100, 5101, 5102, 5103, 5104, 5150, 5230, 5231, 5234, 5235, 5236, 5239, 5246, 5247,
                 5249, 5250, 5251, 5257, 5318, 5396, 10005 })
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        // The manager must be set as the global instance before Open, since SwitchToMethod and
        // GetTopWindowId go through it; a test that resets the program singletons has to install a
        // new one.
        manager = new FlatTableManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
        // Created here so StatusText always has an instance to read. TearDown destroys it before
        // the base teardown runs.
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
    }
    void TearDown() override
    {
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        FlatTest::TearDown();
    }

    // A surface of columns x rows whose point (c, r) reads 0.01 (c - r).
    static void MeasuredSurface(unsigned columns, unsigned rows)
    {
        // Neighbouring points lie 100 apart, so 2 x 3 points span 100 by 200. Readings run from
        // negative to positive: point (0, 2) reads -0.02 and point (2, 0) reads 0.02, which gives
        // the tolerance test results of both signs.
        MakeSurface(columns, rows, 100.0 * (columns - 1), 100.0 * (rows - 1));
        for (unsigned c = 0; c < columns; ++c)
            for (unsigned r = 0; r < rows; ++r) {
                CBWManualMeasurement reading;
                CBValue x;
                CBValue y;
                x = 0.0;
                y = 0.01 * (double(c) - double(r));
                reading.SetValues(x, y);
                // In a void helper a failed ASSERT returns from the helper only, and the calling
                // test goes on with a partly measured surface.
                ASSERT_NE(Grid()->GetPoint(int(c), int(r))->AddMeasurement(&reading, true, true), nullptr);
            }
    }
    static CWEViewRectangular* View() { return CWEViewRectangular::GetInstance(); }
    // Opens the table from the dimensions with the view's focus at (column, row).
    CFLResultsTable* Open(int column = 0, int row = 0)
    {
        // The focus is set before the switch so the table opens with its current cell at (column,
        // row), and its window is scrolled to match.
        View()->m_FocusedPosition = qMakePair(column, row);
        // StartOn runs only when the top window is not 30000, so a later Open after Close switches
        // without starting again.
        if (CJXWindowManager::GetTopWindowId() != 30000)
            StartOn(manager, CFLWindowManager::WINDOW_DIMENSIONS);
        // A failed switch is only an EXPECT here: the stale or null manager->table is still
        // returned, which is why the callers assert on it where they need it.
        EXPECT_TRUE(manager->SwitchToMethod(3, QVariant(), CFLWindowManager::WINDOW_DIMENSIONS));
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 3);
        return manager->table;
    }
    void Close() { ASSERT_TRUE(manager->SwitchToMethod(CFLWindowManager::WINDOW_DIMENSIONS, QVariant(), 3)); }
    static QString Cell(CFLResultsTableWidget* table, int row, int column)
    {
        QTableWidgetItem* cell = table->item(row, column);
        return cell ? cell->text() : QString("<none>");
    }
    static QVariant Role(CFLResultsTableWidget* table, int row, int column, int role)
    {
        QTableWidgetItem* cell = table->item(row, column);
        return cell ? cell->data(role) : QVariant();
    }
    // Rows 1 to 5 of the vertical header are read because row 0 holds the corner cell; the
    // indicator test reads its arrows from item(0, 0).
    static QStringList RowLabels(CFLResultsTable* screen)
    {
        QStringList labels;
        for (int row = 1; row <= 5; ++row)
            labels << Cell(screen->m_pVHeaderWidget, row, 0);
        return labels;
    }
    // Three columns of the horizontal header, the width of the window onto the grid.
    static QStringList ColumnLabels(CFLResultsTable* screen)
    {
        QStringList labels;
        for (int column = 0; column < 3; ++column)
            labels << Cell(screen->m_pHHeaderWidget, 0, column);
        return labels;
    }
    static QString StatusText() { return CJXStatusBarWidget::GetInstance()->GetCurrentMessage(); }
    // The key to the table as the device sends it.
    static void Key(CFLResultsTable* screen, int key) { Press(screen->m_pTableWidget, key); }
    // The pair is (column, row), the order Open uses to set it.
    static QPair<int, int> Focus() { return View()->GetFocusedPosition(); }

    FlatTableManager* manager = nullptr;
};

// The widget always shows at least 5 rows and 3 columns, while m_iRowCount and m_iColumnCount keep
// the grid's own size. In this test the grid is 2 x 3 and the widget 3 x 5.
TEST_F(FlatResultsTableTest, ASmallGridGetsFillerRowsAndColumnsThatMovesNeverEnter)
{
    MeasuredSurface(2, 3);
    CFLResultsTable* screen = Open(1, 2);
    ASSERT_NE(screen, nullptr);
    CFLResultsTableWidget* table = screen->m_pTableWidget;
    EXPECT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->m_iRowCount, 3);
    EXPECT_EQ(table->m_iColumnCount, 2);
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(5251));
    // Grid cells: the result in direction 1 and a blank; filler cells empty
    // and never focused.
    QString result;
    ASSERT_TRUE(Grid()->GetResultsCalculator()->GetPointResultString(*Grid()->GetPoint(1, 2), result, DIRECTION_Y));
    // A grid cell shows the calculator's direction-Y result followed by one space, the same
    // trailing blank that the column labels carry.
    EXPECT_EQ(Cell(table, 2, 1), result + " ");
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Cell(table, row, 2), QString());
        // Filler cells carry ROLE_NO_FOCUS and are not selectable, so selection can never land on
        // them.
        EXPECT_TRUE(Role(table, row, 2, TD::ROLE_NO_FOCUS).toBool()) << row;
        EXPECT_FALSE(table->item(row, 2)->flags() & Qt::ItemIsSelectable);
    }
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(Cell(table, 3, column), QString());
        EXPECT_EQ(Cell(table, 4, column), QString());
    }
    EXPECT_EQ(ColumnLabels(screen), QStringList({ "A [mm] ", "B [mm] ", "" }));
    EXPECT_EQ(RowLabels(screen), QStringList({ " 1", " 2", " 3", "", "" }));

    // Opened on the view's focus; right and down stop at the grid's edge.
    EXPECT_EQ(table->currentRow(), 2);
    // From (1, 2), the last column and the last row of the grid, keys 0x3001 and 0x3003 leave both
    // the cell and the view's focus where they are.
    EXPECT_EQ(table->currentColumn(), 1);
    for (int key : { 0x3001, 0x3003 }) {
        Key(screen, key);
        EXPECT_EQ(table->currentRow(), 2);
        EXPECT_EQ(table->currentColumn(), 1);
        EXPECT_EQ(Focus(), qMakePair(1, 2));
    }
    // OnJoystick reports the key as handled even when the cell cannot move.
    EXPECT_TRUE(table->OnJoystick(0x3001));
    // Key 0x3000 takes the cell from column 1 to column 0, and the view's focus follows to (0, 2).
    Key(screen, 0x3000);
    EXPECT_EQ(table->currentColumn(), 0);
    EXPECT_EQ(Focus(), qMakePair(0, 2));

    // Every opening of so small a grid builds the table again.
    QTableWidgetItem* before = table->item(0, 0);
    // After Close and Open, item (0, 0) is a different object, which shows that the table was
    // built again rather than reused.
    Close();
    screen = Open(0, 0);
    EXPECT_NE(screen->m_pTableWidget->item(0, 0), before);
    EXPECT_EQ(screen->m_pTableWidget->rowCount(), 5);
}

TEST_F(FlatResultsTableTest, ColumnLettersAndRowNumbers)
{
    // Letters count in bijective base 26: 0 to 25 give A to Z, 26 gives AA, and 52 = 2 x 26 gives
    // BA. 701 is the last two-letter index, since 26 + 26 x 26 = 702 names in all.
    const QPair<int, const char*> columns[] = { { 0, "A" }, { 25, "Z" }, { 26, "AA" }, { 27, "AB" }, { 52, "BA" },
        { 701, "ZZ" } };
    for (const auto& c : columns)
        EXPECT_EQ(CFLResultsTable::ColumnLetters(c.first), c.second) << c.first;
    // RowLabel shows index + 1 right-aligned in two characters: index 8 gives " 9" and index 9
    // gives "10".
    EXPECT_EQ(CFLResultsTable::RowLabel(0), " 1");
    EXPECT_EQ(CFLResultsTable::RowLabel(8), " 9");
    EXPECT_EQ(CFLResultsTable::RowLabel(9), "10");

    // The headers of a wide grid follow the window to its last columns.
    MeasuredSurface(28, 2);
    CFLResultsTable* screen = Open(0, 0);
    // Moving to column 27 of 28 leaves first column 25, so columns 25 to 27 are shown and the
    // focus stands in the window's last column.
    while (screen->m_pTableWidget->currentColumn() < 27)
        Key(screen, 0x3005);
    EXPECT_EQ(screen->m_pTableWidget->m_iFirstVisibleColumn, 25);
    EXPECT_EQ(ColumnLabels(screen), QStringList({ "Z [mm] ", "AA [mm] ", "AB [mm] " }));
}

// Each step below gives the key, the expected cell and the expected first visible row and column.
// Going forward, the window ends at the focus: row 5 shows rows 2 to 6. It is clamped at the
// grid's end, where 12 rows allow first row 7 at most and 10 columns allow first column 7 at most.
TEST_F(FlatResultsTableTest, LongPressesMoveByFiveRowsOrThreeColumnsAndKeepTheWindowInStep)
{
    MeasuredSurface(10, 12);
    CFLResultsTable* screen = Open(0, 0);
    CFLResultsTableWidget* table = screen->m_pTableWidget;
    // Shown so that rowAt(0) and columnAt(0) are read from a visible widget.
    table->show();
    struct {
        int key;
        int row;
        int column;
        int firstRow;
        int firstColumn;
    } steps[] = {
        { 0x3007, 5, 0, 2, 0 },
        { 0x3007, 10, 0, 7, 0 },
        { 0x3007, 11, 0, 7, 0 },
        // At the last row: handled, nothing moves.
        { 0x3007, 11, 0, 7, 0 },
        { 0x3006, 6, 0, 5, 0 },
        { 0x3006, 1, 0, 0, 0 },
        { 0x3006, 0, 0, 0, 0 },
        { 0x3005, 0, 3, 0, 2 },
        { 0x3005, 0, 6, 0, 5 },
        { 0x3005, 0, 9, 0, 7 },
        { 0x3004, 0, 6, 0, 5 },
        { 0x3004, 0, 3, 0, 2 },
        { 0x3004, 0, 0, 0, 0 },
    };
    // Going back, the window starts one before the focus: row 6 shows from row 5, and column 3
    // shows from column 2, down to 0 at the top.
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(n++);
        Key(screen, s.key);
        EXPECT_EQ(table->currentRow(), s.row);
        EXPECT_EQ(table->currentColumn(), s.column);
        // After every long press the view's focus matches the table's cell, given as (column,
        // row).
        EXPECT_EQ(Focus(), qMakePair(s.column, s.row));
        EXPECT_EQ(table->m_iFirstVisibleRow, s.firstRow);
        EXPECT_EQ(table->m_iFirstVisibleColumn, s.firstColumn);
        // The table shows what the counters say.
        EXPECT_EQ(table->rowAt(0), s.firstRow);
        EXPECT_EQ(table->columnAt(0), s.firstColumn);
        // The header labels must agree with the counters, because the headers are separate widgets
        // filled from m_iFirstVisibleRow and m_iFirstVisibleColumn.
        EXPECT_EQ(RowLabels(screen).first(), CFLResultsTable::RowLabel(s.firstRow));
        EXPECT_EQ(ColumnLabels(screen).first(), CFLResultsTable::ColumnLetters(s.firstColumn) + " [mm] ");
    }
    // The widget leaves every long press to the screen.
    for (int key = 0x3004; key <= 0x3007; ++key)
        EXPECT_FALSE(table->OnJoystickLong(key));

    // Onto the last column of a grid of two columns.
    Close();
    // Resetting the singletons drops the window manager and the business settings model, so both
    // are installed again before the second surface is made.
    ResetProgramSingletons();
    manager = new FlatTableManager;
    CJXWindowManager::s_pWindowManagerInstance = manager;
    CBBusinessSettings::GetInstance()->SetModel(new CFLBusinessSettingsModel);
    MeasuredSurface(2, 6);
    screen = Open(0, 0);
    // From column 0 of a two-column grid, a long press moves to column 1 and stops there instead
    // of jumping three. Both columns fit in the window of three, so first column stays 0.
    Key(screen, 0x3005);
    EXPECT_EQ(screen->m_pTableWidget->currentColumn(), 1);
    EXPECT_EQ(screen->m_pTableWidget->m_iFirstVisibleColumn, 0);
}

// The first visible row and column are chosen so the focus lands last in the window. Focus (5, 8)
// gives 5 - 3 + 1 = 3 and 8 - 5 + 1 = 4; (9, 11) gives 7 and 7; (1, 2) needs no scrolling and
// gives 0 and 0.
TEST_F(FlatResultsTableTest, OpeningPutsTheFocusCellInTheLastVisibleRowAndColumn)
{
    MeasuredSurface(10, 12);
    struct {
        int column;
        int row;
        int firstColumn;
        int firstRow;
    } cases[] = { { 1, 2, 0, 0 }, { 5, 8, 3, 4 }, { 9, 11, 7, 7 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        CFLResultsTable* screen = Open(c.column, c.row);
        CFLResultsTableWidget* table = screen->m_pTableWidget;
        EXPECT_EQ(table->currentRow(), c.row);
        EXPECT_EQ(table->currentColumn(), c.column);
        EXPECT_EQ(table->m_iFirstVisibleRow, c.firstRow);
        EXPECT_EQ(table->m_iFirstVisibleColumn, c.firstColumn);
        EXPECT_EQ(RowLabels(screen).first(), CFLResultsTable::RowLabel(c.firstRow));
        EXPECT_EQ(ColumnLabels(screen).first(), CFLResultsTable::ColumnLetters(c.firstColumn) + " [mm] ");
        Close();
    }
    // Three openings, each followed by Close, create the screen once; the CFLResultsTable is
    // reused between them.
    EXPECT_EQ(manager->created[3], 1);
}

// The column names stand over the three columns shown, on a surface wider
// than the table, and end with the table inside the panel.
TEST_F(FlatResultsTableTest, TheColumnNamesEndWithTheTableInsideThePanel)
{
    MeasuredSurface(10, 12);
    CFLResultsTable* screen = Open(5, 8);
    ASSERT_NE(screen, nullptr);
    CFLResultsTableWidget* header = screen->m_pHHeaderWidget;
    CFLResultsTableWidget* table = screen->m_pTableWidget;
    EXPECT_TRUE(LevelFitsBetweenTitleAndStatusLine(screen, header));
    EXPECT_TRUE(LevelFitsBetweenTitleAndStatusLine(screen, table));
    // Header and table share the same left and right edges, so the names end where the table ends.
    EXPECT_EQ(header->x(), table->x());
    EXPECT_EQ(header->geometry().right(), table->geometry().right());
    // The header's three cells name the columns shown.
    for (int shown = 0; shown < 3; ++shown) {
        const QRect name = header->visualRect(header->model()->index(0, shown));
        // Header cell n names table column m_iFirstVisibleColumn + n, so the two rectangles must
        // match in left edge and width.
        const QRect cell = table->visualRect(table->model()->index(0, table->m_iFirstVisibleColumn + shown));
        EXPECT_EQ(name.left(), cell.left()) << shown;
        EXPECT_EQ(name.width(), cell.width()) << shown;
    }
    Close();
}

// The table is first built for a 3 x 3 grid. Reopened on a 10 x 12 surface, it must be rebuilt and
// labelled for the new focus window.
TEST_F(FlatResultsTableTest, ATableBuiltAgainForANewSurfaceIsLabelledForTheFocusWindow)
{
    MeasuredSurface(3, 3);
    Open(0, 0);
    Close();
    MeasuredSurface(10, 12);
    ASSERT_EQ(Grid()->GetGridRowsCount(), 12u);
    CFLResultsTable* screen = Open(5, 8);
    ASSERT_EQ(screen->m_pTableWidget->m_iRowCount, 12);
    // Focus (5, 8) gives first row 4 and first column 3, so the labels read " 5" to " 9" and D to
    // F.
    EXPECT_EQ(screen->m_pTableWidget->m_iFirstVisibleRow, 4);
    EXPECT_EQ(screen->m_pTableWidget->m_iFirstVisibleColumn, 3);
    EXPECT_EQ(RowLabels(screen), QStringList({ " 5", " 6", " 7", " 8", " 9" }));
    EXPECT_EQ(ColumnLabels(screen), QStringList({ "D [mm] ", "E [mm] ", "F [mm] " }));
    EXPECT_EQ(screen->m_pTableWidget->rowAt(0), 4);
}

// The table opens at (0, 4) with first row 0, so rows 0 to 4 are shown. Moving down to row 5
// scrolls by one to first row 1, and the window signal is emitted before the cell signal.
TEST_F(FlatResultsTableTest, ShortMovesScrollByOneAndSignalTheWindowBeforeTheCell)
{
    MeasuredSurface(5, 7);
    CFLResultsTable* screen = Open(0, 4);
    CFLResultsTableWidget* table = screen->m_pTableWidget;
    QStringList signalsSeen;
    QObject::connect(table, &CFLResultsTableWidget::signalVisibleCellChanged,
        [&](bool rows) { signalsSeen << QString("window %1").arg(rows ? "rows" : "columns"); });
    QObject::connect(table, &CFLResultsTableWidget::signalCellChanged,
        [&](int row, int column) { signalsSeen << QString("cell %1 %2").arg(row).arg(column); });

    Key(screen, 0x3003);
    EXPECT_EQ(signalsSeen, QStringList({ "window rows", "cell 5 0" }));
    EXPECT_EQ(table->m_iFirstVisibleRow, 1);
    EXPECT_EQ(RowLabels(screen), QStringList({ " 2", " 3", " 4", " 5", " 6" }));
    EXPECT_EQ(Focus(), qMakePair(0, 5));
    signalsSeen.clear();
    // Inside the window: no scrolling.
    Key(screen, 0x3002);
    Key(screen, 0x3001);
    Key(screen, 0x3001);
    EXPECT_EQ(signalsSeen, QStringList({ "cell 4 0", "cell 4 1", "cell 4 2" }));
    signalsSeen.clear();
    // Column 3 lies outside columns 0 to 2, so the window scrolls by one column to first column 1.
    Key(screen, 0x3001);
    EXPECT_EQ(signalsSeen, QStringList({ "window columns", "cell 4 3" }));
    EXPECT_EQ(table->m_iFirstVisibleColumn, 1);
    EXPECT_EQ(Focus(), qMakePair(3, 4));
    EXPECT_EQ(table->columnAt(0), 1);
    // The corner cell's indicators: more above, below, left and right.
    QTableWidgetItem* corner = screen->m_pVHeaderWidget->item(0, 0);
    // With first row 1 of 7 and first column 1 of 5, rows and columns remain on every side. One
    // more move to column 4 gives first column 2, and nothing is left to the right.
    EXPECT_TRUE(corner->data(TD::ROLE_TABLE_SIGN).toBool());
    EXPECT_TRUE(corner->data(TD::ROLE_ARROW_UP).toBool());
    EXPECT_TRUE(corner->data(TD::ROLE_ARROW_DOWN).toBool());
    EXPECT_TRUE(corner->data(TD::ROLE_ARROW_LEFT).toBool());
    EXPECT_TRUE(corner->data(TD::ROLE_ARROW_RIGHT).toBool());
    Key(screen, 0x3001);
    EXPECT_FALSE(corner->data(TD::ROLE_ARROW_RIGHT).toBool());
    if (qEnvironmentVariableIsSet("K4_KEEP_SHOT"))
        screen->grab().save(QString::fromLocal8Bit(qgetenv("K4_KEEP_SHOT")) + "table.png");
    // The status line follows the cell.
    ASSERT_TRUE(Grid()->GetPoint(4, 4)->SetFixed(true));
    // Moving left and back right enters column 4 again, so the status line is refreshed for the
    // point just fixed.
    Key(screen, 0x3000);
    Key(screen, 0x3001);
    EXPECT_EQ(StatusText(), Text(5246));
}

// Key 0x3008 toggles the fixed state of the cell's point.
TEST_F(FlatResultsTableTest, EnterFixesThePointOfTheCell)
{
    MeasuredSurface(4, 3);
    Grid()->SetResultReference(CBWResultsParameters::REFERENCE_POINTS);
    CFLResultsTable* screen = Open(2, 1);
    CFLResultsTableWidget* table = screen->m_pTableWidget;
    {
        // Reference 1 and no fixed point: asked; No changes nothing.
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_NO });
        // With REFERENCE_POINTS and no fixed point, the question Text(5318) is asked. No leaves
        // both the point and the reference unchanged.
        Key(screen, 0x3008);
        EXPECT_EQ(answers.texts, QStringList({ Text(5318) }));
        EXPECT_FALSE(Grid()->GetPoint(2, 1)->IsFixed());
        EXPECT_EQ(Grid()->GetResultReference(), CBWResultsParameters::REFERENCE_POINTS);
    }
    {
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_YES });
        Key(screen, 0x3008);
        EXPECT_EQ(answers.texts, QStringList({ Text(5318) }));
        // Yes fixes the point, switches the reference to REFERENCE_PLANE and marks the cell
        // ROLE_FIXED.
        EXPECT_TRUE(Grid()->GetPoint(2, 1)->IsFixed());
        EXPECT_EQ(Grid()->GetResultReference(), CBWResultsParameters::REFERENCE_PLANE);
        EXPECT_TRUE(Role(table, 1, 2, TD::ROLE_FIXED).toBool());
        EXPECT_EQ(StatusText(), Text(5246));
    }
    {
        // Released without asking.
        Grid()->SetResultReference(CBWResultsParameters::REFERENCE_POINTS);
        FlatBoxAnswers answers;
        // A point that is already fixed is released with no question, and the status line changes
        // to Text(5247).
        Key(screen, 0x3008);
        EXPECT_TRUE(answers.texts.isEmpty());
        EXPECT_FALSE(Grid()->GetPoint(2, 1)->IsFixed());
        EXPECT_EQ(StatusText(), Text(5247));
    }
    {
        // The model refuses one fixed point too many: its text is shown.
        Grid()->SetResultReference(CBWResultsParameters::REFERENCE_PLANE);
        int fixed = 0;
        // The loop stops at the first point the model refuses, so fixed holds the number the model
        // accepted. ASSERT_LT confirms that a refusal came before all four points were fixed.
        for (int c = 0; c < 4 && Grid()->GetPoint(c, 0)->SetFixed(true); ++c)
            ++fixed;
        ASSERT_LT(fixed, 4);
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_OK });
        Key(screen, 0x3008);
        // The refusal message carries the number of points already fixed, taken from fixed.
        EXPECT_EQ(answers.texts, QStringList({ QString("text 10016 %1").arg(fixed) }));
        EXPECT_FALSE(Grid()->GetPoint(2, 1)->IsFixed());
    }
    {
        // A hidden point: its cell, its marks and its message.
        Grid()->GetPoint(1, 2)->SetVisible(false);
        screen->UpdateResults();
        // A hidden point shows "--- " and only the ROLE_HIDDEN mark.
        EXPECT_EQ(Cell(table, 2, 1), "--- ");
        EXPECT_TRUE(Role(table, 2, 1, TD::ROLE_HIDDEN).toBool());
        EXPECT_FALSE(Role(table, 2, 1, TD::ROLE_NOT_MEASURED).toBool());
        EXPECT_FALSE(Role(table, 2, 1, TD::ROLE_CUSTOM_NAME).toBool());
        // These moves take the cell from (2, 1) to (1, 2), the hidden point, whose status text is
        // Text(5396).
        Key(screen, 0x3000);
        Key(screen, 0x3003);
        EXPECT_EQ(StatusText(), Text(5396));
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_OK });
        Key(screen, 0x3008);
        // Enter on a hidden point shows Text(10005) and does not fix the point.
        EXPECT_EQ(answers.texts, QStringList({ Text(10005) }));
        EXPECT_FALSE(Grid()->GetPoint(1, 2)->IsFixed());
    }
}

TEST_F(FlatResultsTableTest, CellMarksFollowThePointAndTheTolerance)
{
    MeasuredSurface(3, 3);
    Grid()->SetCurrentToleranceAuto(false);
    CBValue tolerance;
    tolerance = 0.05;
    ASSERT_TRUE(Grid()->SetCurrentToleranceValue(tolerance));
    CBWPoint* named = Grid()->GetPoint(0, 1);
    named->SetName("Corner");
    ASSERT_TRUE(named->IsUserNamed());
    CFLResultsTable* screen = Open(0, 0);
    CFLResultsTableWidget* table = screen->m_pTableWidget;
    CBWResultsCalculator* calculator = Grid()->GetResultsCalculator();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(QString("%1 %2").arg(c).arg(r).toStdString());
            // ROLE_TOLERANCE_STATE is the calculator's range on the second axis plus one. For
            // example, a range of 0 is stored as 1.
            const int state
                = int(calculator->GetPointToleranceRange(*Grid()->GetPoint(c, r), CBWTolerance::AXIS_SECOND)) + 1;
            EXPECT_EQ(Role(table, r, c, TD::ROLE_TOLERANCE_STATE).toInt(), state);
            EXPECT_FALSE(Role(table, r, c, TD::ROLE_NOT_MEASURED).toBool());
            // Only point (0, 1), named "Corner", carries ROLE_CUSTOM_NAME.
            EXPECT_EQ(Role(table, r, c, TD::ROLE_CUSTOM_NAME).toBool(), c == 0 && r == 1);
        }
    // Results of both signs, so both kinds of state pictures are in use.
    EXPECT_GT(Role(table, 0, 2, TD::ROLE_TOLERANCE_STATE).toInt(), 0);
    // An unmeasured point, and no tolerance at all.
    Grid()->GetPoint(2, 2)->RemoveAllMeasurements();
    screen->UpdateResults();
    // Once its measurements are removed, point (2, 2) is marked not measured and (1, 1) is not.
    EXPECT_TRUE(Role(table, 2, 2, TD::ROLE_NOT_MEASURED).toBool());
    EXPECT_FALSE(Role(table, 1, 1, TD::ROLE_NOT_MEASURED).toBool());
    CBValue none;
    Grid()->SetCurrentToleranceValue(none);
    screen->UpdateResults();
    // With an empty tolerance value, point (1, 1) is also marked not measured, although it still
    // has its reading.
    EXPECT_TRUE(Role(table, 1, 1, TD::ROLE_NOT_MEASURED).toBool());
}

TEST_F(FlatResultsTableTest, MenuOffersTheOtherScreensAndTheResultsKeyCycles)
{
    MeasuredSurface(3, 3);
    Grid()->SetResultReference(CBWResultsParameters::REFERENCE_PLANE);
    CFLResultsTable* screen = Open(0, 0);
    CJXMenu menu(nullptr);
    screen->InitializeMenu(menu);
    QList<int> ids;
    // The ids are listed in menu order, each followed by its sub-items, so ids.mid(0, 6) checks
    // both the order and the nesting.
    for (const CJXOptionListItem& item : menu.GetOptions().m_items) {
        ids << item.m_iId;
        if (const CJXOptionList* sub = item.GetSubItems())
            for (const CJXOptionListItem& subItem : sub->m_items)
                ids << subItem.m_iId;
    }
    // Reference, the view with graphics, statistics and tolerances; no zoom.
    EXPECT_EQ(ids.mid(0, 6), QList<int>({ 1, 4, 2, 6, 8, 9 }));
    EXPECT_FALSE(ids.contains(10));
    EXPECT_FALSE(ids.contains(12));
    const CJXOptionListItem* view = menu.GetOptions().ItemById(2);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_strText, Text(5230));

    CFLResultsWindow::s_eCurrentScreen = CFLResultsWindow::RESULTS_TABLE;
    // From RESULTS_TABLE, key 0x300C moves to window 30002 and sets the current screen to
    // RESULTS_GRAPHICAL. The next screen after that is window 3 again.
    Key(screen, 0x300C);
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30002);
    EXPECT_EQ(CFLResultsWindow::s_eCurrentScreen, CFLResultsWindow::RESULTS_GRAPHICAL);
    ASSERT_TRUE(CFLResultsWindow::SwitchToResultsScreen(CFLResultsWindow::GetNextResultsScreen()));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 3);
    // Back is swallowed.
    Key(screen, 0x3009);
    // Key 0x3009 leaves the table as the top window.
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 3);
}

TEST_F(FlatResultsTableTest, WithoutSurfaceOrGridControllerNothingIsFilled)
{
    // A grid controller without a surface: no calculator, the filler rows
    // of an empty grid.
    Grid();
    // The screen is driven by hand, without the manager, through the calls it would receive:
    // WindowCreated, WindowOpen and WindowClose.
    CFLResultsTable screen;
    screen.WindowCreated();
    EXPECT_EQ(screen.m_pTableWidget->m_iRowCount, 0);
    // With no rows in the grid the widget still has its 5 filler rows, and every cell in them is
    // ROLE_NO_FOCUS.
    EXPECT_EQ(screen.m_pTableWidget->rowCount(), 5);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_TRUE(Role(screen.m_pTableWidget, row, column, TD::ROLE_NO_FOCUS).toBool());
    screen.WindowOpen();
    screen.UpdateResults();
    for (int key : { 0x3000, 0x3001, 0x3002, 0x3003, 0x3008 })
        screen.m_pTableWidget->OnJoystick(key);
    for (int key = 0x3004; key <= 0x3007; ++key)
        EXPECT_TRUE(screen.OnJoystickLong(key));
    screen.grab();
    screen.WindowClose();

    // No grid controller at all.
    CJXSingleton<CWEGridController>::DestroyInstance();
    CFLResultsTable bare;
    bare.WindowCreated();
    bare.WindowOpen();
    // With no controller at all, these calls still run: the filled row count is 0, the cell text
    // is empty and the state is NO_STATE.
    EXPECT_EQ(bare.m_pTableWidget->GetFilledRowCount(), 0);
    EXPECT_EQ(bare.GetCellText(0, 0), QString());
    EXPECT_EQ(bare.GetPointToleranceState(nullptr), TD::NO_STATE);
    bare.ToggleFixedPoint(0, 0);
    bare.grab();
    bare.WindowClose();
}

// Cells painted over one-colour pictures: each pixel tells the picture.
TEST_F(FlatResultsTableTest, DelegateDrawsTheLookAndPicturesTheRolesAsk)
{
    // The scheme is rebuilt from a fresh DBDIR in which each picture id is written as one plain
    // colour, so the colour of a single probed pixel tells which picture the delegate drew there.
    CDSDisplayScheme::RemoveScheme();
    const QString data = k4test::Sysroot() + "/resultstablecells";
    ASSERT_TRUE(QDir().mkpath(data + "/images"));
    qputenv("DBDIR", data.toLocal8Bit());
    ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    const auto write = [](long id, int w, int h, const QColor& colour) {
        const QString path
            = CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(id).toLatin1().constData());
        ASSERT_TRUE(k4test::WriteImage(path, QSize(w, h), colour)) << std::hex << id;
    };
    const QColor normal(200, 10, 10), focused(10, 200, 10), name(10, 10, 200), field(200, 200, 10);
    // The normal, focused and name-row backgrounds are 4 pixels wide and the field picture 3, all
    // 27 high like the cell.
    for (long id = 0x9017000; id <= 0x9017002; ++id)
        write(id, 4, 27, normal);
    for (long id = 0x9017003; id <= 0x9017005; ++id)
        write(id, 4, 27, focused);
    for (long id = 0x9017006; id <= 0x9017008; ++id)
        write(id, 4, 27, name);
    for (long id = 0x9017009; id <= 0x901700B; ++id)
        write(id, 3, 27, field);
    // State picture i has colour (20 + 20 i, 100, 150): states 1 to 5 use pictures 0 to 4 and
    // states 257 to 260 use pictures 5 to 8. For example, state 257 reads 120 in red.
    const long states[9]
        = { 0x900000E, 0x900000D, 0x900000F, 0x9000010, 0x900000C, 0x900000A, 0x9000009, 0x900000B, 0x9000011 };
    for (int i = 0; i < 9; ++i)
        write(states[i], 12, 12, QColor(20 + 20 * i, 100, 150));
    const QColor fixed(250, 0, 250), hidden(0, 250, 250), open(120, 120, 120), named(250, 250, 250);
    write(0x9000000, 12, 12, fixed);
    write(0x9000001, 12, 12, hidden);
    write(0x9000002, 12, 12, open);
    write(0x9013021, 12, 12, named);
    const QColor up(1, 2, 3), sign(4, 5, 6);
    write(0x901700D, 6, 6, up);
    write(0x9017010, 8, 8, sign);

    QStandardItemModel model(1, 1);
    CFLResultsTableDelegate delegate(nullptr);
    const QColor white(255, 255, 255);
    struct {
        const char* what;
        QMap<int, QVariant> roles;
        bool selected;
        QPoint probe;
        QColor expected;
    } cases[] = {
        { "normal row", {}, false, { 10, 13 }, normal },
        { "normal text field", {}, false, { 50, 13 }, field },
        { "text field end", {}, false, { 87, 13 }, field },
        { "cell end outside the field", {}, false, { 92, 13 }, normal },
        { "focused row", {}, true, { 10, 13 }, focused },
        { "selected filler keeps its look", { { TD::ROLE_NO_FOCUS, true } }, true, { 10, 13 }, normal },
        // A text makes the standard painting fill a selected cell behind it.
        { "selected filler with a text", { { TD::ROLE_NO_FOCUS, true }, { Qt::DisplayRole, "7" } }, true,
            { 1, 13 }, normal },
        { "name row below its top", { { TD::ROLE_NAME_ROW, true } }, false, { 10, 2 }, name },
        { "name row leaves its first lines", { { TD::ROLE_NAME_ROW, true } }, false, { 10, 1 }, white },
        { "name row has no text field", { { TD::ROLE_NAME_ROW, true } }, false, { 50, 13 }, name },
        { "selected header keeps its look",
            { { TD::ROLE_NAME_ROW, true }, { TD::ROLE_NO_FOCUS, true }, { Qt::DisplayRole, "7" } }, true,
            { 1, 13 }, name },
        { "state 1", { { TD::ROLE_TOLERANCE_STATE, 1 } }, false, { 2, 5 }, QColor(20, 100, 150) },
        { "state 5", { { TD::ROLE_TOLERANCE_STATE, 5 } }, false, { 2, 5 }, QColor(100, 100, 150) },
        { "state 257", { { TD::ROLE_TOLERANCE_STATE, 257 } }, false, { 2, 5 }, QColor(120, 100, 150) },
        { "state 260", { { TD::ROLE_TOLERANCE_STATE, 260 } }, false, { 2, 5 }, QColor(180, 100, 150) },
        { "state 0", { { TD::ROLE_TOLERANCE_STATE, 0 } }, false, { 2, 5 }, normal },
        { "state 6", { { TD::ROLE_TOLERANCE_STATE, 6 } }, false, { 2, 5 }, normal },
        { "no state", { { TD::ROLE_TOLERANCE_STATE, -2 } }, false, { 2, 5 }, normal },
        { "fixed over the state", { { TD::ROLE_TOLERANCE_STATE, 1 }, { TD::ROLE_FIXED, true } }, false, { 2, 5 },
            fixed },
        { "hidden over fixed", { { TD::ROLE_FIXED, true }, { TD::ROLE_HIDDEN, true } }, false, { 2, 5 }, hidden },
        { "not measured", { { TD::ROLE_NOT_MEASURED, true } }, false, { 2, 5 }, open },
        { "custom name last", { { TD::ROLE_HIDDEN, true }, { TD::ROLE_CUSTOM_NAME, true } }, false, { 2, 5 },
            named },
        { "table sign", { { TD::ROLE_NAME_ROW, true }, { TD::ROLE_TABLE_SIGN, true } }, false, { 7, 10 }, sign },
        { "arrow over the sign",
            { { TD::ROLE_NAME_ROW, true }, { TD::ROLE_TABLE_SIGN, true }, { TD::ROLE_ARROW_UP, true } }, false,
            { 2, 5 }, up },
        { "no arrow outside the header", { { TD::ROLE_ARROW_UP, true } }, false, { 2, 5 }, normal },
    };
    // Each case builds a new item, paints it into a white 95 x 27 image and reads one pixel.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStandardItem* item = new QStandardItem(QString());
        for (auto it = c.roles.begin(); it != c.roles.end(); ++it)
            item->setData(it.value(), it.key());
        // setItem replaces the previous case's item, and the model takes ownership of the new one.
        model.setItem(0, 0, item);
        QImage image(95, 27, QImage::Format_ARGB32);
        image.fill(white);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 95, 27);
        // State_Selected is what gives the focused look; only State_Enabled is always set.
        option.state = QStyle::State_Enabled | (c.selected ? QStyle::State_Selected : QStyle::State_None);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        painter.end();
        EXPECT_EQ(image.pixelColor(c.probe), c.expected)
            << image.pixelColor(c.probe).name().toStdString() << " at " << c.probe.x() << "," << c.probe.y();
    }
    // States outside 1 to 5 and 257 to 260, such as 0, 256 and 261, have no state picture.
    EXPECT_TRUE(delegate.GetStatePixmap(0).isNull());
    EXPECT_TRUE(delegate.GetStatePixmap(256).isNull());
    EXPECT_TRUE(delegate.GetStatePixmap(261).isNull());
}

// With the shipped pictures the focus shows under the value, and the
// point-position strip says which of its two values is which.
TEST_F(FlatResultsTableTest, TheShippedPicturesShowTheFocusUnderTheValueAndMarkTheCoordinates)
{
    // The pictures come from generated data here, not from written plain colours, so only colour
    // tendencies are checked.
    k4test::UseGeneratedData();
    CDSDisplayScheme::RemoveScheme();
    ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QString()));
    CFLResultsTableDelegate delegate(nullptr);
    const auto look = [&](bool selected) {
        QImage image(95, 27, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 95, 27);
        option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        // Pixel (55, 13) lies in the middle of the text field, behind the value.
        return image.pixelColor(55, 13);
    };
    const QColor focused = look(true);
    const QColor normal = look(false);
    // Orange: much more red than blue; the normal look stays grey.
    EXPECT_GT(focused.red() - focused.blue(), 100) << focused.name().toStdString();
    EXPECT_LT(std::abs(normal.red() - normal.blue()), 20) << normal.name().toStdString();

    // The strip lies at (3, 23); the values are written from x 32 and 151
    // of the screen, right-aligned: left of each something marks it.
    const QImage strip = CDSDisplayScheme::GetPixmap(0x9017011).toImage();
    // dark counts the dark, mostly opaque pixels in the strip between screen x left and right. The
    // strip starts at screen x 3, so each x is shifted by 3, and 4 rows are left out at the top
    // and at the bottom.
    const auto dark = [&](int left, int right) {
        int count = 0;
        for (int y = 4; y < strip.height() - 4; ++y)
            for (int x = left - 3; x < right - 3; ++x)
                count += qGray(strip.pixel(x, y)) < 100 && qAlpha(strip.pixel(x, y)) > 128;
        return count;
    };
    // The two ranges end at x 32 and x 151, where the values start, so each range is the space
    // just before its value.
    EXPECT_GT(dark(8, 32), 10);
    EXPECT_GT(dark(124, 151), 10);
}

} // namespace

namespace {

// The gap, in columns, between a value's last ink and the right border of
// its text field, in the grabbed table (-1: no border or no ink found).
int FlatValueClearance(const QImage& shown, const QRect& cell)
{
    // The field's border runs along the whole cell; above the text only the
    // border is dark.
    int border = -1;
    // The first dark pixel on row top + 4, searched from 30 pixels into the cell, is taken as the
    // border.
    for (int x = cell.left() + 30; x <= cell.right() && border < 0; ++x)
        if (qGray(shown.pixel(x, cell.top() + 4)) < 100)
            border = x;
    int ink = -1;
    // The rightmost ink left of the border is searched only in the rows between top + 6 and bottom
    // - 6, the band where the text stands.
    for (int y = cell.top() + 6; y <= cell.bottom() - 6; ++y)
        for (int x = cell.left() + 30; x < border; ++x)
            if (qGray(shown.pixel(x, y)) < 100)
                ink = std::max(ink, x);
    // For example, a border at x 80 and ink at x 77 give a clearance of 2, the least the test
    // accepts. A result of -1 also fails that test.
    return border < 0 || ink < 0 ? -1 : border - ink - 1;
}

} // namespace

// With the shipped pictures every value stands inside its text field with
// clear room before the field's border: its last digit never reads as cut.
TEST_F(FlatResultsTableTest, EveryValueEndsClearOfItsTextFieldsBorder)
{
    k4test::UseGeneratedData();
    CDSDisplayScheme::RemoveScheme();
    ASSERT_TRUE(CDSDisplayScheme::InitScheme());
    MeasuredSurface(3, 3);
    CFLResultsTable* screen = Open(0, 0);
    ASSERT_NE(screen, nullptr);
    CFLResultsTableWidget* table = screen->m_pTableWidget;
    // The table is grabbed once, and each cell's visualRect is then measured within the same
    // image.
    const QImage shown = table->grab().toImage();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(Cell(table, row, column).toStdString());
            // Every cell must show a value, otherwise a missing value would pass as ink that was
            // never found.
            ASSERT_FALSE(Cell(table, row, column).trimmed().isEmpty());
            const QRect cell = table->visualRect(table->model()->index(row, column));
            EXPECT_GE(FlatValueClearance(shown, cell), 2) << row << "," << column;
        }
    Close();
}
