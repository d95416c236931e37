// The measurement table screen (window 4): the readings of the focused
// point, the reading used to average, deleting, the moves between points and
// the details and surface popups.

#include "apps/flat/tests/FlatMeasurementTableFixture.h"

#include "apps/flat/measure/CFLMeasurementDetails.h"
#include "apps/flat/measure/CFLMeasurementSurface.h"
#include "apps/flat/measure/CFLMeasurementTableDelegate.h"
#include "apps/flat/results/CFLTolerancesTableWidget.h"
#include "apps/flat/views/CFLInfoBaloon.h"
#include "apps/flat/views/CFLInfoBaloonItem.h"
#include "apps/flat/views/CFLSurfaceMeasurementWidget.h"
#include "apps/level/tests/LevelLayoutExpect.h"
#include "frame/app/CSAApplicationProfile.h"
#include "levelviews/CWEViewSingleLine.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLocale>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace {

using D = CFLMeasurementTableDelegate;

// The rectangular view that can tell how often its focus signal is
// connected.
class FlatTableViewPeek : public CWEViewRectangular {
public:
    // Replaces the view singleton with this subclass. The controller's instance is deleted first,
    // then the static pointer is set to the new view, so later lookups of the rectangular view
    // return an object whose connections can be counted. The surface popup test calls this before
    // building its surface.
    static FlatTableViewPeek* Install()
    {
        CWEViewController::DeleteInstance();
        auto* view = new FlatTableViewPeek;
        s_pInstance = view;
        return view;
    }
    // receivers() is QObject's count of connections to a signal. The surface popup test compares
    // it before, during and after the popup, to see that the popup adds one connection and takes
    // it away again.
    int FocusReceivers() const { return receivers(SIGNAL(signalPointChanged())); }
};

// Adds profile settings, cell font and details-popup helpers to the shared fixture. It also keeps
// the static pixels-per-mm scale, which the surface popup changes, so no test leaves its zoom
// behind for the next one.
class FlatTableScreenTest : public FlatMeasurementTableTest {
protected:
    void SetUp() override
    {
        FlatMeasurementTableTest::SetUp();
        // Saved after the base setup, before any test body can change the static.
        m_savedPixelPerMm = CWEViewController::s_fPixelPerMm;
    }
    void TearDown() override
    {
        FlatMeasurementTableTest::TearDown();
        // Restored after the base teardown, so the value is back for whatever runs next.
        CWEViewController::s_fPixelPerMm = m_savedPixelPerMm;
    }
    // Writes straight into the application profile singleton. The screen reads these keys when it
    // formats values and dates, so a test must set them before it refreshes or opens the thing it
    // checks.
    static void Setting(const char* key, const QString& value)
    {
        CJXSingleton<CSAApplicationProfile>::GetInstance()->SetParam(key, value);
    }
    // The point size of the font the cell carries in Qt::FontRole. The tests expect 9 for the
    // column names, 14 for readings and 10 for an over-long value.
    int FontSize(int row, int column) const { return Role(row, column, Qt::FontRole).value<QFont>().pointSize(); }
    // The value cell of `row` of the details popup.
    static QString DetailsValue(CFLMeasurementDetails* popup, int row)
    {
        QTableWidgetItem* cell = popup->m_pTableWidget->item(row, 1);
        return cell ? cell->text() : QString("<none>");
    }
    static QStringList DetailsValues(CFLMeasurementDetails* popup)
    {
        QStringList values;
        // Five rows, read in order: the result with its unit, a value in seconds, the date, the
        // time and the serial text, as the expectations below show.
        for (int row = 0; row < 5; ++row)
            values << DetailsValue(popup, row);
        return values;
    }

    // Holds the scale for the length of one test.
    float m_savedPixelPerMm = 0.0f;
};

TEST_F(FlatTableScreenTest, ShowingAPointKeepsItsThreeNewestReadingsAndListsThem)
{
    Surface(3, 2, qMakePair(1, 0));
    CBWPoint* point = Point(1, 0);
    // Readings 0.1 to 0.5, with i as the last column's value. Only the fifth is marked used.
    for (int i = 1; i <= 5; ++i)
        AddSensor(point, 0.1 * i, i == 5, i);
    // With the flag cleared, the assertion below shows it is opening the screen that marks the
    // grid modified again, by trimming the readings.
    Grid()->ClearModified();
    ASSERT_FALSE(Grid()->IsModified(false));

    ASSERT_NE(Open(), nullptr);
    // Readings 3, 4 and 5 survive and become table rows 1 to 3, numbered 1 to 3 and showing 0.30,
    // 0.40 and 0.50.
    ASSERT_EQ(point->GetMeasurementCount(), 3);
    EXPECT_TRUE(Grid()->IsModified(false));
    EXPECT_EQ(screen->GetTitleLabel()->text(), Text(5223));
    EXPECT_EQ(Row(0), QStringList({ Text(5226) + "  ", Text(5227) + "  ", Text(9192) + " [mm]  ", Text(5228) + "  " }));
    EXPECT_EQ(Row(1), QStringList({ "1 ", "", "0.30 ", "3 " }));
    EXPECT_EQ(Row(2), QStringList({ "2 ", "", "0.40 ", "4 " }));
    EXPECT_EQ(Row(3), QStringList({ "3 ", "", "0.50 ", "5 " }));
    EXPECT_EQ(Table()->rowCount(), 4);
    EXPECT_EQ(Table()->m_iMeasurementRowCount, 3);
    // The selection starts on the first reading row, not on the column names in row 0.
    EXPECT_EQ(Table()->currentRow(), 1);
    EXPECT_EQ(Status(), Text(5224));
    // The column names and the three readings show whole, above the status
    // line.
    EXPECT_EQ(Table()->width(), 300);
    EXPECT_TRUE(LevelFitsBetweenTitleAndStatusLine(screen, Table()));
    for (int row = 0; row <= 3; ++row)
        EXPECT_TRUE(
            Table()->viewport()->rect().contains(Table()->visualRect(Table()->model()->index(row, 0))))
            << row;
    // The four columns fill the table, the last one to its edge.
    const int widths[4] = { 35, 65, 125, 75 };
    // 35 + 65 + 125 + 75 = 300, the whole viewport, which equals the table's width checked above.
    EXPECT_EQ(widths[0] + widths[1] + widths[2] + widths[3], Table()->viewport()->width());
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(Table()->columnWidth(column), widths[column]);
        EXPECT_TRUE(Role(0, column, D::ROLE_COLUMN_NAME).toBool());
        EXPECT_EQ(Role(0, column, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
        EXPECT_EQ(FontSize(0, column), 9);
        EXPECT_TRUE(Role(0, column, Qt::FontRole).value<QFont>().bold());
        EXPECT_EQ(FontSize(2, column), 14);
        // 0x82 is Qt::AlignRight | Qt::AlignVCenter.
        EXPECT_EQ(Role(2, column, Qt::TextAlignmentRole).toInt(), 0x82);
        EXPECT_FALSE(Role(2, column, D::ROLE_COLUMN_NAME).toBool());
    }
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(Table()->rowHeight(row), 35);
    // Only the newest reading is used; none is manual.
    EXPECT_EQ(Role(1, 1, D::ROLE_USED_TO_AVERAGE).toBool(), false);
    // The fifth reading, the only one marked used, sits in row 3 after trimming.
    EXPECT_EQ(Role(3, 1, D::ROLE_USED_TO_AVERAGE).toBool(), true);
    EXPECT_FALSE(Role(3, 1, D::ROLE_MANUAL_MEASUREMENT).toBool());
    // The balloon names the point.
    ASSERT_EQ(screen->m_pInfoBaloon->GetItemCount(), 1);
    // The balloon holds exactly one row: a caption and the focused point's name.
    EXPECT_EQ(screen->m_pInfoBaloon->GetItem(0)->GetCaption(), Text(5162));
    EXPECT_EQ(screen->m_pInfoBaloon->GetItem(0)->GetValueText(), point->GetName());
}

TEST_F(FlatTableScreenTest, ChoosingAReadingMakesItTheOnlyOneUsedAndRowsWithoutOneChangeNothing)
{
    Surface(2, 1, qMakePair(0, 0));
    CBWPoint* point = Point(0, 0);
    AddSensor(point, 0.1, true);
    AddSensor(point, 0.2, false);
    ASSERT_NE(Open(), nullptr);

    Table()->setCurrentCell(2, 1);
    Press(Table(), 0x3008);
    // Used() lists the used flag of each reading in stored order. Row 2 is the second reading, so
    // it alone is now used and the first has lost its flag.
    EXPECT_EQ(Used(point), QList<bool>({ false, true }));
    EXPECT_FALSE(Role(1, 1, D::ROLE_USED_TO_AVERAGE).toBool());
    EXPECT_TRUE(Role(2, 1, D::ROLE_USED_TO_AVERAGE).toBool());
    // Again: none is used.
    Press(Table(), 0x3008);
    // Pressing on the reading that is already used clears its flag rather than keeping it.
    EXPECT_EQ(Used(point), QList<bool>({ false, false }));
    EXPECT_FALSE(Role(2, 1, D::ROLE_USED_TO_AVERAGE).toBool());
    // The menu's first item does the same for the current row.
    screen->OnMenuOption(CFLMeasurementTable::MENU_USE);
    // The current row is still 2, so the menu marks the second reading again.
    EXPECT_EQ(Used(point), QList<bool>({ false, true }));

    // The column names (long up) and a filler row keep the used reading.
    Press(Table(), 0x3006);
    // This key has moved the selection to the column names row.
    ASSERT_EQ(Table()->currentRow(), 0);
    Press(Table(), 0x3008);
    EXPECT_EQ(Used(point), QList<bool>({ false, true }));
    Table()->setCurrentCell(3, 1);
    Press(Table(), 0x3008);
    // Row 3 is a filler row, since the point has only two readings, so the press leaves the flags
    // as they were.
    EXPECT_EQ(Used(point), QList<bool>({ false, true }));
    // The point still counts as measured because one reading is used.
    EXPECT_TRUE(point->IsMeasured());
    EXPECT_TRUE(Role(2, 1, D::ROLE_USED_TO_AVERAGE).toBool());
}

TEST_F(FlatTableScreenTest, DeletingAsksFirstAndRebuildsTheRows)
{
    Surface(2, 1, qMakePair(0, 0));
    CBWPoint* point = Point(0, 0);
    AddSensor(point, 0.1, false);
    AddSensor(point, 0.2, true);
    AddSensor(point, 0.3, false);
    ASSERT_NE(Open(), nullptr);
    // Row 2 is the second reading, 0.2, which is also the used one.
    Table()->setCurrentCell(2, 1);

    {
        // No: nothing changes. The question waits for an answer.
        int timeout = -1;
        FlatBoxAnswers boxes({ CJXMessageBox::BUTTON_NO });
        QObject context;
        // Runs while the box is modal and records its timeout. 0 means the question stays until it
        // is answered.
        k4test::WhenModalRuns<CJXMessageBox>(&context, [&](CJXMessageBox* box) { timeout = box->GetTimeout(); });
        Press(Table(), 0x300E);
        EXPECT_EQ(boxes.texts, QStringList({ Text(5229) }));
        EXPECT_EQ(timeout, 0);
        EXPECT_EQ(point->GetMeasurementCount(), 3);
    }
    {
        FlatBoxAnswers boxes({ CJXMessageBox::BUTTON_YES });
        Press(Table(), 0x300E);
        EXPECT_EQ(boxes.texts, QStringList({ Text(5229) }));
    }
    ASSERT_EQ(point->GetMeasurementCount(), 2);
    // 0.10 and 0.30 remain and are renumbered 1 and 2. Row 3 falls back to a filler of single
    // spaces.
    EXPECT_EQ(Row(1), QStringList({ "1 ", "", "0.10 ", "2 " }));
    EXPECT_EQ(Row(2), QStringList({ "2 ", "", "0.30 ", "2 " }));
    EXPECT_EQ(Row(3), QStringList({ " ", " ", " ", " " }));
    EXPECT_EQ(Table()->m_iMeasurementRowCount, 2);
    // The selection stays on row 2, which now holds 0.30.
    EXPECT_EQ(Table()->currentRow(), 2);
    EXPECT_EQ(Status(), Text(5224));

    // The menu deletes too; the last one leaves the column names and three
    // inert filler rows, the selection on row 0.
    for (int left : { 1, 0 }) {
        FlatBoxAnswers boxes;
        screen->OnMenuOption(CFLMeasurementTable::MENU_DELETE);
        EXPECT_EQ(point->GetMeasurementCount(), left);
    }
    EXPECT_EQ(Table()->rowCount(), 4);
    EXPECT_EQ(Row(0)[0], Text(5226) + "  ");
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(Row(row), QStringList({ " ", " ", " ", " " })) << row;
        EXPECT_TRUE(Inert(row)) << row;
    }
    EXPECT_EQ(Table()->currentRow(), 0);
    // Zero reading rows are counted, yet the table keeps its four rows: the column names and three
    // fillers.
    EXPECT_EQ(Table()->m_iMeasurementRowCount, 0);
}

TEST_F(FlatTableScreenTest, ADeletionOnTheColumnNamesIsRefusedAndStillRebuildsTheRows)
{
    Surface(2, 1, qMakePair(0, 0));
    CBWPoint* point = Point(0, 0);
    AddSensor(point, 0.1, true);
    ASSERT_NE(Open(), nullptr);
    Press(Table(), 0x3006);
    ASSERT_EQ(Table()->currentRow(), 0);
    // Text the rebuild rewrites.
    Table()->item(1, 2)->setText("stale");
    FlatBoxAnswers boxes;
    Press(Table(), 0x300E);
    // A box is still shown on row 0. The count is unchanged, so nothing was deleted.
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(point->GetMeasurementCount(), 1);
    EXPECT_EQ(Cell(1, 2), "0.10 ");
    // The rebuild moves the selection back from the column names to the first reading row.
    EXPECT_EQ(Table()->currentRow(), 1);
}

TEST_F(FlatTableScreenTest, APointWithoutReadingsShowsInertRowsAndOffersOnlyTheSurface)
{
    Surface(3, 1, qMakePair(0, 0));
    // The reading goes to point (1, 0). The focused point (0, 0) stays empty.
    AddSensor(Point(1, 0), 0.1, true);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Table()->rowCount(), 4);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(Row(row), QStringList({ " ", " ", " ", " " })) << row;
        EXPECT_TRUE(Inert(row)) << row;
    }
    EXPECT_EQ(Status(), Text(5225));
    {
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        // Use, details and delete need a reading, so only the surface entry is offered.
        EXPECT_EQ(MenuIds(menu), QList<int>({ CFLMeasurementTable::MENU_SURFACE }));
    }
    // Clear asks nothing and changes nothing.
    FlatBoxAnswers boxes;
    Press(Table(), 0x300E);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(Point(1, 0)->GetMeasurementCount(), 1);
    // Down and up stay put: no reading rows.
    const int row = Table()->currentRow();
    // Neither key can leave the current row when there are no reading rows to move to.
    Press(Table(), 0x3003);
    Press(Table(), 0x3002);
    EXPECT_EQ(Table()->currentRow(), row);
}

TEST_F(FlatTableScreenTest, TheMenuOffersUseSurfaceDetailsAndDelete)
{
    Surface(2, 1, qMakePair(0, 0));
    AddSensor(Point(0, 0), 0.1, true);
    AddSensor(Point(0, 0), 0.2, false);
    ASSERT_NE(Open(), nullptr);
    struct Case {
        int row;
        int useHint;
    };
    // Row 1 holds the used reading and row 2 the unused one. Only the hint of entry 1 changes with
    // that state; its text stays the same.
    for (const Case& c : { Case { 1, 5217 }, Case { 2, 5218 } }) {
        Table()->setCurrentCell(c.row, 1);
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        EXPECT_EQ(MenuIds(menu), QList<int>({ 1, 2, 3, 4 }));
        // Entry 1 is the default item on both rows.
        EXPECT_EQ(menu.GetDefaultItem(), 1);
        const CJXOptionListItem* use = menu.GetOptions().ItemById(1);
        ASSERT_NE(use, nullptr);
        EXPECT_EQ(use->m_strText, Text(5216));
        EXPECT_EQ(use->m_strHint, Text(c.useHint)) << c.row;
        EXPECT_EQ(use->m_lValue, 0x900e015);
        EXPECT_EQ(menu.GetOptions().ItemById(2)->m_strText, Text(5378));
        EXPECT_EQ(menu.GetOptions().ItemById(2)->m_lValue, 0x9019008);
        EXPECT_EQ(menu.GetOptions().ItemById(3)->m_strHint, Text(5220));
        EXPECT_EQ(menu.GetOptions().ItemById(4)->m_strText, Text(5221));
    }
    // A single point: no surface entry, and no zoom of the screen base.
    CJXSingleton<CWEGridController>::DestroyInstance();
    // A 1 × 1 surface replaces the grid, so the menu below is built for a single point.
    MakeSurface(1, 1, 0.0, 0.0);
    CWEViewRectangular::GetInstance()->SetFocusedPosition(qMakePair(0, 0));
    AddSensor(Point(0, 0), 0.1, true);
    CJXMenu menu(screen);
    screen->InitializeMenu(menu);
    // Entry 2, the surface, is dropped for the single point.
    EXPECT_EQ(MenuIds(menu), QList<int>({ 1, 3, 4 }));
}

TEST_F(FlatTableScreenTest, ValuesFollowTheUnitsAndResolution)
{
    struct Case {
        const char* unit;
        const char* resolution;
        double y;
        QString shown;
    };
    // Traced: unit 1 with resolution 0 gives two decimals (0.1234 → "0.12 "). Resolution 1 gives
    // three ("0.123 "). Units 2 and 3 both turn 0.1234 into "4.9 ".
    const Case cases[] = {
        { "1", "0", 0.1234, "0.12 " },
        { "1", "1", 0.1234, "0.123 " },
        { "1", "0", -1.5, "-1.50 " },
        { "2", "0", 0.1234, "4.9 " },
        { "3", "0", 0.1234, "4.9 " },
    };
    Surface(2, 1, qMakePair(0, 0));
    AddSensor(Point(0, 0), 0.0, true);
    ASSERT_NE(Open(), nullptr);
    for (const Case& c : cases) {
        Setting("JX_CURRENT_LENGTH_UNIT", c.unit);
        Setting("JX_CURRENT_RESULTS_RESOLUTION", c.resolution);
        // Each case starts from a single fresh reading, and RefreshTable reformats it under the
        // settings just written.
        Point(0, 0)->RemoveAllMeasurements();
        AddSensor(Point(0, 0), c.y, true);
        screen->RefreshTable();
        EXPECT_EQ(Cell(1, 2), c.shown) << c.unit << " " << c.resolution << " " << c.y;
    }
    // This call runs under the settings the loop left, unit 3 with resolution 0, and gives one
    // decimal. Unit 1 with resolution 1 gives three, as in "2.500".
    EXPECT_EQ(CFLMeasurementTable::FormatResultValue(0.125f), "0.1");
    Setting("JX_CURRENT_LENGTH_UNIT", "1");
    Setting("JX_CURRENT_RESULTS_RESOLUTION", "1");
    EXPECT_EQ(CFLMeasurementTable::FormatResultValue(2.5f), "2.500");
}

TEST_F(FlatTableScreenTest, LongValuesAreSmallerManualAndUndefinedReadingsShowDashes)
{
    Surface(2, 1, qMakePair(0, 0));
    CBWPoint* point = Point(0, 0);
    AddSensor(point, 12345678.9, false, 1.5);
    AddManual(point, true, 0.25);
    AddManual(point, false);
    ASSERT_NE(Open(), nullptr);
    // The value rounds to 12345679 and takes two decimals. Its text is long, so its cell gets a
    // 10-point font; the cell beside it keeps 14.
    EXPECT_EQ(Cell(1, 2), "12345679.00 ");
    EXPECT_EQ(FontSize(1, 2), 10);
    EXPECT_EQ(FontSize(1, 3), 14);
    EXPECT_EQ(Cell(1, 3), "1.5 ");
    // Hand-entered: no averaging, the manual mark.
    EXPECT_EQ(Row(2), QStringList({ "2 ", "", "0.25 ", "--- " }));
    EXPECT_TRUE(Role(2, 1, D::ROLE_MANUAL_MEASUREMENT).toBool());
    // The manual reading was added as used, and it carries both the used mark and the manual mark.
    EXPECT_TRUE(Role(2, 1, D::ROLE_USED_TO_AVERAGE).toBool());
    EXPECT_FALSE(Role(1, 1, D::ROLE_MANUAL_MEASUREMENT).toBool());
    // An undefined result is no 0.00.
    EXPECT_EQ(Row(3), QStringList({ "3 ", "", "--- ", "--- " }));
    EXPECT_EQ(FontSize(3, 2), 14);
}

TEST_F(FlatTableScreenTest, LongLeftAndRightMoveToOtherPoints)
{
    Surface(3, 1, qMakePair(0, 0));
    AddSensor(Point(1, 0), 0.7, true);
    for (int i = 0; i < 4; ++i)
        AddSensor(Point(2, 0), 0.1 * i, i == 3);
    ASSERT_NE(Open(), nullptr);
    // The focused point (0, 0) has no readings, so the status shows the no-readings text.
    EXPECT_EQ(Status(), Text(5225));

    // From (0, 0) to (1, 0). That point has one reading, so row 2 becomes a filler, the balloon
    // takes the new name and the selection goes to row 1.
    Press(Table(), 0x3005);
    EXPECT_EQ(Focused(), qMakePair(1, 0));
    EXPECT_EQ(Row(1), QStringList({ "1 ", "", "0.70 ", "2 " }));
    EXPECT_EQ(Row(2), QStringList({ " ", " ", " ", " " }));
    EXPECT_EQ(screen->m_pInfoBaloon->GetItem(0)->GetValueText(), Point(1, 0)->GetName());
    EXPECT_EQ(Status(), Text(5224));
    EXPECT_EQ(Table()->currentRow(), 1);

    // The next point is trimmed to three.
    Press(Table(), 0x3005);
    EXPECT_EQ(Focused(), qMakePair(2, 0));
    EXPECT_EQ(Point(2, 0)->GetMeasurementCount(), 3);
    EXPECT_EQ(Cell(1, 2), "0.10 ");

    // Two presses the other way go back through (1, 0) to the empty (0, 0).
    Press(Table(), 0x3004);
    Press(Table(), 0x3004);
    EXPECT_EQ(Focused(), qMakePair(0, 0));
    EXPECT_TRUE(Inert(1));
    EXPECT_EQ(Status(), Text(5225));
}

TEST_F(FlatTableScreenTest, WithoutAFocusedPointNothingActsAndNothingBreaks)
{
    Surface(2, 2, qMakePair(0, 0));
    AddSensor(Point(0, 0), 0.1, true);
    ASSERT_NE(Open(), nullptr);
    const QStringList shown = Row(1);
    // The focus where no point is.
    CWEViewRectangular::GetInstance()->m_FocusedPosition = qMakePair(7, 7);
    ASSERT_EQ(screen->GetCurrentPoint(), nullptr);
    screen->RefreshTable();
    // The refresh leaves the rows and the balloon as they were shown for (0, 0), rather than
    // clearing them.
    EXPECT_EQ(Row(1), shown);
    EXPECT_EQ(screen->m_pInfoBaloon->GetItem(0)->GetValueText(), Point(0, 0)->GetName());
    {
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        EXPECT_EQ(MenuIds(menu), QList<int>({ CFLMeasurementTable::MENU_SURFACE }));
    }
    FlatBoxAnswers boxes;
    Table()->setCurrentCell(1, 1);
    Press(Table(), 0x3008);
    screen->OnMenuOption(CFLMeasurementTable::MENU_DETAILS);
    screen->OnMenuOption(CFLMeasurementTable::MENU_DELETE);
    Press(Table(), 0x300E);
    // Use, details, delete and clear all do nothing. No box is asked, and the only reading stays
    // used.
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(Used(Point(0, 0)), QList<bool>({ true }));
    EXPECT_EQ(Status(), Text(5225));

    // Created without a point: the column names only.
    delete screen;
    screen = nullptr;
    // The program singletons are reset and the business settings get a flatness model again. The
    // screen is then built with no surface and no focused point.
    FlatTest::ResetProgramSingletons();
    CBBusinessSettings::GetInstance()->SetModel(new CFLBusinessSettingsModel);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Table()->rowCount(), 1);
    // Only the header row exists, and it has no item in it.
    EXPECT_EQ(Table()->item(0, 0), nullptr);
}

TEST_F(FlatTableScreenTest, TheFactoryMakesTheScreenForWindowFour)
{
    // CreateWindow returns a new window for the id, and the test deletes it.
    CFLWindowManager factory;
    CJXWindow* window = factory.CreateWindow(CFLWindowManager::WINDOW_MEASUREMENT_TABLE);
    EXPECT_NE(dynamic_cast<CFLMeasurementTable*>(window), nullptr);
    delete window;
}

TEST_F(FlatTableScreenTest, DetailsShowTheReadingAndFollowTheJoystickToPointsWithReadings)
{
    Setting("SYS_LONGDATEFORMAT", "dddd, d MMMM yyyy");
    Setting("SYS_TIMEFORMAT", "hh:mm:ss");
    const QDateTime time(QDate(2026, 3, 4), QTime(5, 6, 7));
    // Readings at (0, 0): a used sensor reading, then an unused manual one. The other readings sit
    // at (3, 0) and at (1, 1), which is on the second row of the grid.
    Surface(4, 2, qMakePair(0, 0));
    AddSensor(Point(0, 0), 0.1234, true, 1.5, "SN42", time);
    AddManual(Point(0, 0), false, 0.5);
    AddSensor(Point(3, 0), 0.75, true, 4, "SN7", time);
    AddSensor(Point(1, 1), 0.9, true);
    ASSERT_NE(Open(), nullptr);
    // Row 1 is the first reading of (0, 0), the one the popup opens on.
    Table()->setCurrentCell(1, 1);

    QList<QStringList> seen;
    QList<QPair<int, int>> focus;
    QList<QString> status;
    WhileRunning<CFLMeasurementDetails>([&] { screen->OnMenuOption(CFLMeasurementTable::MENU_DETAILS); },
        [&](CFLMeasurementDetails* popup) {
            EXPECT_EQ(popup->size(), QSize(260, 190));
            EXPECT_EQ(popup->pos(), QPoint(30, 30));
            EXPECT_EQ(popup->m_pTableWidget->geometry(), QRect(5, 5, 250, 150));
            // The value column fills the shown viewport beside the names.
            EXPECT_EQ(popup->m_pTableWidget->columnWidth(0), 90);
            // The value column is the viewport width less 93: the 90 of the name column and 3
            // more.
            EXPECT_EQ(popup->m_pTableWidget->columnWidth(1), popup->m_pTableWidget->viewport()->width() - 93);
            EXPECT_GT(popup->m_pTableWidget->columnWidth(1), 140);
            // The value is named z, as in the table's header.
            EXPECT_EQ(popup->m_pTableWidget->item(0, 0)->text(), Text(9192) + " ");
            EXPECT_EQ(popup->m_pTableWidget->item(2, 0)->text(), Text(5185) + " ");
            EXPECT_EQ(popup->m_pTableWidget->item(0, 1)->data(Qt::TextAlignmentRole).toInt(), 0x82);
            EXPECT_FALSE(popup->m_pTableWidget->item(0, 0)->flags() & Qt::ItemIsSelectable);
            seen << DetailsValues(popup);
            status << Status();
            // Right skips the two points without readings of the row.
            EXPECT_TRUE(popup->OnJoystick(0x3001));
            seen << DetailsValues(popup);
            focus << Focused();
            status << Status();
            // And round the row's end back to the first point.
            EXPECT_TRUE(popup->OnJoystick(0x3001));
            seen << DetailsValues(popup);
            focus << Focused();
            // OnHardKey returns false for this key, passing it on.
            EXPECT_FALSE(popup->OnHardKey(0x300C));
        });
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0],
        QStringList({ "0.12 mm ", "1.5 s ", QLocale::c().toString(time, "dddd, d MMMM yyyy") + " ", " 05:06:07 ", "SN42 " }));
    EXPECT_EQ(status[0], Text(5188));
    EXPECT_EQ(focus[0], qMakePair(3, 0));
    EXPECT_EQ(seen[1][0], "0.75 mm ");
    EXPECT_EQ(seen[1][1], "4 s ");
    EXPECT_EQ(seen[1][4], "SN7 ");
    EXPECT_EQ(status[1], Text(5188));
    EXPECT_EQ(focus[1], qMakePair(0, 0));
    EXPECT_EQ(seen[2][0], "0.12 mm ");
    // The table behind followed; the popup's message went with it.
    EXPECT_EQ(Cell(1, 2), "0.12 ");
    // After the popup closes, the table shows (0, 0) and the popup's status message has been
    // replaced.
    EXPECT_EQ(Status(), Text(5224));
}

TEST_F(FlatTableScreenTest, DetailsOfTheSecondReadingShowTheFirstAfterComingBackAndManualHasDashes)
{
    Setting("SYS_LONGDATEFORMAT", "yyyy-MM-dd");
    Setting("SYS_TIMEFORMAT", "hh:mm:ss");
    Surface(3, 1, qMakePair(0, 0));
    AddSensor(Point(0, 0), 0.2, false, 8, "SN1");
    AddManual(Point(0, 0), true, 0.5);
    ASSERT_NE(Open(), nullptr);
    // Row 2 is the manual reading, marked used and with the value 0.5.
    Table()->setCurrentCell(2, 1);
    QList<QStringList> seen;
    WhileRunning<CFLMeasurementDetails>([&] { screen->OnMenuOption(CFLMeasurementTable::MENU_DETAILS); },
        [&](CFLMeasurementDetails* popup) {
            seen << DetailsValues(popup);
            // No other point of the row has readings: back to this one.
            EXPECT_TRUE(popup->OnJoystick(0x3000));
            EXPECT_EQ(Focused(), qMakePair(0, 0));
            seen << DetailsValues(popup);
            // This key is consumed, and the popup closes.
            EXPECT_TRUE(popup->OnHardKey(0x3008));
        });
    ASSERT_EQ(seen.size(), 2);
    // A manual reading has no seconds and no serial, so both show dashes.
    EXPECT_EQ(seen[0], QStringList({ "0.50 mm ", "--- ", "2026-03-04 ", " 05:06:07 ", "--- " }));
    EXPECT_EQ(seen[1][0], "0.20 mm ");
    EXPECT_EQ(seen[1][1], "8 s ");
    EXPECT_EQ(seen[1][4], "SN1 ");
}

TEST_F(FlatTableScreenTest, DetailsSplitTheTimeAtTheLastJoinerAndShowAnUndefinedResultAsItsUnit)
{
    Surface(2, 1, qMakePair(0, 0));
    ASSERT_NE(Open(), nullptr);
    CBWMeasurement* manual = AddManual(Point(0, 0), true);
    const QDateTime time = manual->GetTime();
    // No format: Qt's text has no joiner; the date row shows the date, the
    // time row the time, each in Qt's text form, in English.
    EXPECT_EQ(CFLMeasurementDetails::DateText(*manual), QLocale::c().toString(time.date(), "ddd MMM d yyyy") + " ");
    EXPECT_EQ(CFLMeasurementDetails::TimeText(*manual), " " + QLocale::c().toString(time.time(), "HH:mm:ss") + " ");
    Setting("SYS_LONGDATEFORMAT", "dddd, d MMMM yyyy");
    Setting("SYS_TIMEFORMAT", "hh:mm:ss");
    EXPECT_EQ(CFLMeasurementDetails::DateText(*manual), QLocale::c().toString(time, "dddd, d MMMM yyyy") + " ");
    EXPECT_EQ(CFLMeasurementDetails::TimeText(*manual), " 05:06:07 ");
    // The manual reading's result is undefined, so only the unit is shown, between spaces.
    EXPECT_EQ(CFLMeasurementDetails::ResultText(*manual), " mm ");
}

TEST_F(FlatTableScreenTest, DetailsCloseOnEveryHardKeyAndPassTheScreenKeysOn)
{
    Surface(2, 1, qMakePair(0, 0));
    CBWMeasurement* reading = AddSensor(Point(0, 0), 0.1, true);
    ASSERT_NE(Open(), nullptr);
    CFLMeasurementDetails details(screen, reading);
    CFLMeasurementSurface surface(screen);
    for (int key : { 0x3008, 0x3009, 0x300A, 0x300B, 0x300C, 0x300D, 0x300E, 0x302A }) {
        // 0x300A to 0x300D and 0x302A return false and go on to the screen. Every other key here
        // returns true.
        const bool passed = (key >= 0x300A && key <= 0x300D) || key == 0x302A;
        EXPECT_EQ(details.OnHardKey(key), !passed) << key;
        EXPECT_EQ(surface.OnHardKey(key), !passed) << key;
    }
    // The table background frame's margins.
    EXPECT_TRUE(details.SetupSkin());
    // The details popup sets up its skin, and it should match the surface popup's margins.
    EXPECT_EQ(details.contentsMargins(), surface.SetupSkin() ? surface.contentsMargins() : QMargins());
    // Without the rectangular view the joystick is consumed and does nothing.
    CWEViewController::DeleteInstance();
    ASSERT_NE(CWEViewSingleLine::GetInstance(), nullptr);
    ASSERT_EQ(CWEViewRectangular::GetInstance(), nullptr);
    EXPECT_TRUE(details.OnJoystick(0x3001));
    // The joystick is consumed, but the popup keeps its reading.
    EXPECT_EQ(details.GetMeasurement(), reading);
    EXPECT_TRUE(details.OnJoystick(0x3100));
}

TEST_F(FlatTableScreenTest, TheSurfacePopupMovesTheTablesPoint)
{
    FlatTableViewPeek* view = FlatTableViewPeek::Install();
    Surface(3, 2, qMakePair(0, 0));
    AddSensor(Point(0, 0), 0.1, true);
    AddSensor(Point(1, 0), 0.6, true);
    ASSERT_NE(Open(), nullptr);
    // The zoom starts at its minimum.
    CWEViewController::s_fPixelPerMm = CWEViewController::s_fMinimumPixelPerMm;
    const int receivers = view->FocusReceivers();

    QList<QString> seen;
    bool enterConsumed = false;
    WhileRunning<CFLMeasurementSurface>([&] { screen->OnMenuOption(CFLMeasurementTable::MENU_SURFACE); },
        [&](CFLMeasurementSurface* popup) {
            EXPECT_EQ(popup->size(), QSize(260, 190));
            EXPECT_EQ(popup->m_pSurfaceControl->geometry(), QRect(5, 5, 250, 150));
            EXPECT_TRUE(popup->m_pSurfaceControl->hasFocus());
            // The popup has set the view's zoom-out limit.
            EXPECT_TRUE(view->m_bZoomOutLimited);
            // While the popup is open, one more receiver is connected to the point-changed signal.
            EXPECT_EQ(view->FocusReceivers(), receivers + 1);
            EXPECT_EQ(Status(), Text(9142));
            seen << Cell(1, 2);
            // The popup moves the focus to (1, 0), and the table follows to 0.60.
            Press(popup->m_pSurfaceControl, 0x3001);
            EXPECT_EQ(Focused(), qMakePair(1, 0));
            seen << Cell(1, 2) << Status();
            // The popup moves the focus to (1, 1), which has no readings, so the first row turns
            // into a filler.
            Press(popup->m_pSurfaceControl, 0x3003);
            seen << Cell(1, 2) << Status();
            enterConsumed = popup->OnHardKey(0x3008);
        });
    EXPECT_EQ(seen, QStringList({ "0.10 ", "0.60 ", Text(9142), " ", Text(9142) }));
    EXPECT_TRUE(enterConsumed);
    // The popup's last position, (1, 1), remains focused after it closes.
    EXPECT_EQ(Focused(), qMakePair(1, 1));
    EXPECT_EQ(Status(), Text(5225));
    const float least
        = CWEViewController::s_fMinimumPixelPerMm * CWEViewController::s_fZoomStep * CWEViewController::s_fZoomStep;
    // The expected scale is two zoom steps above the minimum set before opening.
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, least);
    // The popup's connection went with it; the zoom limit stays.
    EXPECT_EQ(view->FocusReceivers(), receivers);
    EXPECT_TRUE(view->m_bZoomOutLimited);
}

} // namespace
