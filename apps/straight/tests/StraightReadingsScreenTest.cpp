// The measurement table screen (window 4) with the readings of the focused
// point, and the details popup of one reading.

#include "apps/straight/tests/StraightViewFixture.h"

#include "apps/level/tests/LevelLayoutExpect.h"
#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/app/CSTWindowManager.h"
#include "apps/straight/measure/CSTMeasurementDetails.h"
#include "apps/straight/measure/CSTMeasurementTable.h"
#include "apps/straight/measure/CSTMeasurementTableDelegate.h"
#include "apps/straight/measure/CSTMeasurementTableWidget.h"
#include "apps/straight/results/CSTTolerancesTableWidget.h"
#include "apps/straight/views/CSTInfoBaloon.h"
#include "apps/straight/views/CSTInfoBaloonItem.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMenu.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWMoveMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWSensorMeasurement.h"

#include <QDateTime>
#include <QTableWidgetItem>

#include <memory>

namespace {

using namespace straightview;

// The real screen 4; the others are the test screens.
class ReadingsTestManager : public StraightTestWindowManager {
public:
    // Each creation of the table window is counted in created, so a test can tell a new window
    // from a cached one.
    CJXWindow* CreateWindow(int id) override
    {
        if (id == CSTWindowManager::WINDOW_MEASUREMENT_TABLE) {
            ++created[id];
            return CSTWindowManager::CreateWindow(id);
        }
        return StraightTestWindowManager::CreateWindow(id);
    }
};

// Every stored sensor and manual reading gets this fixed time, so the date and time rows of the
// details popup are predictable.
const QDateTime kReadingsTime(QDate(2026, 3, 3), QTime(10, 20, 30));

class StraightReadingsScreenTest : public StraightViewTest {
protected:
    void SetUp() override
    {
        StraightViewTest::SetUp();
        // The texts used by the table and the details popup are added before UseEnglishTexts, so
        // Text(n) matches what is shown.
        QMap<int, QString> texts = Texts();
        for (int n : { 5162, 5226, 5227 })
            texts.insert(n, Text(n));
        for (int n = 5183; n <= 5188; ++n)
            texts.insert(n, Text(n));
        for (int n = 5216; n <= 5229; ++n)
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
        manager = new ReadingsTestManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
    }

    // The screen opened as the window manager opens it.
    CSTMeasurementTable* Open()
    {
        // As in the options test, the base SwitchToMethod is used, and the window is read from the
        // cache and inserted again under id 4.
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(4, QVariant(), -1));
        CJXWindow* window = manager->Cached(4);
        manager->GetWindowCache().Insert(4, window);
        auto* screen = qobject_cast<CSTMeasurementTable*>(window);
        if (screen)
            QApplication::setActiveWindow(screen);
        return screen;
    }
    // Leaves the screen for another and comes back.
    CSTMeasurementTable* Reopen()
    {
        // Switching to window 5 leaves the table, so the following Open runs the opening path
        // again.
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(5, QVariant(), -1));
        return Open();
    }

    // Points are addressed in grid column 0. The focused position of the single-line view decides
    // which point the screen shows.
    static CBWPoint* Point(int i) { return Grid()->GetPoint(i, 0); }
    static void Focus(int i) { CWEViewSingleLine::GetInstance()->SetFocusedPosition(QPair<int, int>(i, 0)); }

    // A stored sensor reading (as loaded, past the point's limit).
    static CBWMeasurement* AddSensor(int point, double x, double y, double averaging = 2.5, bool used = false,
        const QString& serial = QStringLiteral("S1234"))
    {
        CBWSensorMeasurement reading;
        // The averaging argument is the time shown in column 3 of the table and in seconds in the
        // details popup.
        reading.SetMeasuredPointAvg(x, y, 0.0, 0.0, 20.0, averaging, x, y, 0.0);
        reading.SetSensorSerialNo(serial);
        reading.SetTime(kReadingsTime);
        reading.SetUsedToAverage(used);
        return Point(point)->AddMeasurement(&reading, false, false);
    }
    static CBWMeasurement* AddManual(int point, double x, double y, bool used = false)
    {
        CBValue first;
        first = x;
        CBValue second;
        // -999.666 is the tests' marker for leaving the second value unset, which both screens
        // show as ---.
        if (y != -999.666)
            second = y;
        CBWManualMeasurement reading;
        reading.SetValues(first, second);
        reading.SetTime(kReadingsTime);
        reading.SetUsedToAverage(used);
        return Point(point)->AddMeasurement(&reading, false, false);
    }
    static CBWMeasurement* AddMove(int point, double y)
    {
        CBWMoveMeasurement reading;
        reading.SetMeasuredPointAvg(0.0, y, 0.0, 0.0, 20.0, 1.0, 0.0, y, 0.0);
        return Point(point)->AddMeasurement(&reading, false, false);
    }
    static CBWMeasurement* AddTubed(int point, double y)
    {
        CBWSensorMeasurement reading;
        reading.SetMeasuredPointAvg(0.0, y, 0.0, 0.0, 20.0, 1.0, 0.0, y, 0.0);
        // One tube of 100 on the reading is what ROLE_EXTENDED_MEASUREMENT reports.
        CBWExtend tubes;
        CBValue tube;
        tube = 100.0;
        tubes.AddOffsetTube(tube);
        reading.SetExtend(tubes);
        return Point(point)->AddMeasurement(&reading, false, false);
    }
    // The flags are listed in the point's measurement order.
    static QList<bool> Used(int point)
    {
        QList<bool> used;
        for (int i = 0; i < Point(point)->GetMeasurementCount(); ++i)
            used << Point(point)->GetMeasurementAt(i)->IsUsedToAverage();
        return used;
    }
    static QString Cell(CSTMeasurementTable* screen, int row, int column)
    {
        QTableWidgetItem* cell = screen->m_pTableWidget->item(row, column);
        return cell ? cell->text() : QStringLiteral("<none>");
    }
    static bool Role(CSTMeasurementTable* screen, int row, int role)
    {
        QTableWidgetItem* cell = screen->m_pTableWidget->item(row, 1);
        // Roles are read from column 1 only, and a missing cell counts as false.
        return cell && cell->data(role).toBool();
    }
    static QString StatusText()
    {
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }
    static QString BalloonName(CSTMeasurementTable* screen)
    {
        // Item 0 of the balloon is compared with the point's name in the tests.
        const CSTInfoBaloonItem* item = screen->m_pInfoBaloon->GetItem(0);
        return item ? item->GetValueText() : QString();
    }

    ReadingsTestManager* manager = nullptr;
};

TEST_F(StraightReadingsScreenTest, OpeningKeepsTheNewestThreeReadings)
{
    MakeLineAt({ 0, 100, 200 });
    Focus(1);
    // Five readings with y from 0.1 to 0.5 and averaging from 0.5 to 2.5.
    for (int i = 1; i <= 5; ++i)
        AddSensor(1, 0.0, 0.1 * i, 0.5 * i);
    // ClearState resets the modified flag, so the check after opening shows that dropping readings
    // marks the work modified.
    Grid()->GetWork()->ClearState(true);
    ASSERT_FALSE(Grid()->GetWork()->IsModified());

    CSTMeasurementTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Only the three newest survive: y 0.3, 0.4 and 0.5 with averaging 1.5, 2 and 2.5, in rows 1
    // to 3 below header row 0.
    ASSERT_EQ(Point(1)->GetMeasurementCount(), 3);
    EXPECT_TRUE(Grid()->GetWork()->IsModified());
    EXPECT_EQ(screen->m_pTableWidget->m_iMeasurementRowCount, 3);
    // Oldest first, numbered from 1.
    const QStringList numbers { "1 ", "2 ", "3 " };
    const QStringList values { "0.30 ", "0.40 ", "0.50 " };
    const QStringList averaging { "1.5 ", "2 ", "2.5 " };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Cell(screen, i + 1, 0), numbers[i]) << i;
        EXPECT_EQ(Cell(screen, i + 1, 2), values[i]) << i;
        EXPECT_EQ(Cell(screen, i + 1, 3), averaging[i]) << i;
        EXPECT_EQ(screen->m_pTableWidget->rowHeight(i + 1), 35) << i;
        EXPECT_EQ(screen->m_pTableWidget->item(i + 1, 2)->font().pointSize(), 14) << i;
    }
    // Header cells end in two spaces. The value header also carries the unit in brackets.
    EXPECT_EQ(Cell(screen, 0, 0), Text(5226) + "  ");
    EXPECT_EQ(Cell(screen, 0, 1), Text(5227) + "  ");
    EXPECT_EQ(Cell(screen, 0, 2), Text(5183) + " [mm]  ");
    EXPECT_EQ(Cell(screen, 0, 3), Text(5228) + "  ");
    EXPECT_TRUE(
        screen->m_pTableWidget->item(0, 2)->data(CSTMeasurementTableDelegate::ROLE_HEADER_ROW).toBool());
    // The four columns fill the table, the last one to its edge.
    const int widths[4] = { 35, 65, 125, 75 };
    // The widths add up to 35 + 65 + 125 + 75 = 300, the viewport width.
    EXPECT_EQ(widths[0] + widths[1] + widths[2] + widths[3], screen->m_pTableWidget->viewport()->width());
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(screen->m_pTableWidget->columnWidth(column), widths[column]) << column;
    // The column names and the three readings show whole, above the status
    // line.
    EXPECT_EQ(screen->m_pTableWidget->width(), 300);
    EXPECT_TRUE(LevelFitsBetweenTitleAndStatusLine(screen, screen->m_pTableWidget));
    for (int row = 0; row <= 3; ++row)
        EXPECT_TRUE(screen->m_pTableWidget->viewport()->rect().contains(
            screen->m_pTableWidget->visualRect(screen->m_pTableWidget->model()->index(row, 0))))
            << row;
    // The first reading row, not the header, is current on opening.
    EXPECT_EQ(screen->m_pTableWidget->currentRow(), 1);
    EXPECT_EQ(BalloonName(screen), Point(1)->GetName());
    EXPECT_EQ(StatusText(), Text(5224));
    screen->grab().save(k4test::Sysroot() + "/readings.png");
}

TEST_F(StraightReadingsScreenTest, EnterMakesTheReadingTheOnlyUsedOneOrNone)
{
    MakeLineAt({ 0, 100, 200 });
    Focus(0);
    // Of the three readings, the first two start as used.
    AddSensor(0, 0.0, 0.1, 1.0, true);
    AddSensor(0, 0.0, 0.2, 1.0, true);
    AddSensor(0, 0.0, 0.3);
    CSTMeasurementTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    CSTMeasurementTableWidget* table = screen->m_pTableWidget;

    struct Step {
        const char* what;
        int row;
        QList<bool> used;
    };
    // The steps share one point, so each used list follows from the one before. Enter on an unused
    // reading makes it the only used one. Enter on the only used reading clears it. Enter on the
    // header row changes nothing.
    const Step steps[] = {
        { "an unused reading becomes the only used one", 3, { false, false, true } },
        { "the used one stops being used", 3, { false, false, false } },
        { "another one", 1, { true, false, false } },
        // Mended: the header (long up) and the rows without a reading keep
        // the used reading.
        { "the header row", 0, { true, false, false } },
    };
    for (const Step& step : steps) {
        table->setCurrentCell(step.row, 0);
        Press(table, 0x3008);
        EXPECT_EQ(Used(0), step.used) << step.what;
        // After every step, each row's ROLE_USED_TO_AVERAGE mirrors its reading's flag.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Role(screen, i + 1, CSTMeasurementTableDelegate::ROLE_USED_TO_AVERAGE), step.used[i])
                << step.what << " " << i;
    }
    // Long up reaches the header row; Enter there changes nothing either.
    Press(table, 0x3006);
    EXPECT_EQ(table->currentRow(), 0);
    Press(table, 0x3008);
    EXPECT_EQ(Used(0), QList<bool>({ true, false, false }));
    // The menu's first item does the same as Enter.
    table->setCurrentCell(2, 0);
    // MENU_USE acts on current row 2, the second reading, which becomes the only used one.
    screen->OnMenuOption(CSTMeasurementTable::MENU_USE);
    EXPECT_EQ(Used(0), QList<bool>({ false, true, false }));

    // A point with one reading: the filler rows take nothing.
    Focus(1);
    AddSensor(1, 0.0, 0.5, 1.0, true);
    // 0x3001 moves the focus to the next point and 0x3000 back again, so the screen reloads point
    // 1 with its single reading.
    Press(table, 0x3001);
    Press(table, 0x3000);
    ASSERT_EQ(CWEViewSingleLine::GetInstance()->GetFocusedPosition().first, 1);
    // Row 3 holds no reading for this point, so Enter there keeps the one used flag.
    table->setCurrentCell(3, 0);
    Press(table, 0x3008);
    EXPECT_EQ(Used(1), QList<bool>({ true }));
}

TEST_F(StraightReadingsScreenTest, ClearingTheOthersLeavesOnlyTheChosenReadingUsed)
{
    MakeLineAt({ 0, 100, 200 });
    Focus(0);
    AddSensor(0, 0.0, 0.1, 1.0, true);
    AddSensor(0, 0.0, 0.2, 1.0, true);
    AddSensor(0, 0.0, 0.3);
    AddSensor(1, 0.0, 0.4, 1.0, true);
    CSTMeasurementTable* screen = Open();
    ASSERT_NE(screen, nullptr);

    // The chosen reading keeps its state; the other point is not touched.
    screen->ClearOtherUsedToAverage(1);
    // Starting from true, true, false, index 1 gives false, true, false. Index 2 then clears index
    // 1 and keeps its own false.
    EXPECT_EQ(Used(0), QList<bool>({ false, true, false }));
    EXPECT_EQ(Used(1), QList<bool>({ true }));
    screen->ClearOtherUsedToAverage(2);
    EXPECT_EQ(Used(0), QList<bool>({ false, false, false }));
    EXPECT_EQ(Used(1), QList<bool>({ true }));
}

TEST_F(StraightReadingsScreenTest, DeletingAskedForRenumbersAndSelects)
{
    MakeLineAt({ 0, 100, 200 });
    Focus(2);
    AddSensor(2, 0.0, 0.1);
    AddSensor(2, 0.0, 0.2);
    AddSensor(2, 0.0, 0.3);
    CSTMeasurementTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    CSTMeasurementTableWidget* table = screen->m_pTableWidget;
    // Row 2 is the second reading, y 0.2.
    table->setCurrentCell(2, 0);
    {
        StraightBoxAnswerer no(CJXMessageBox::BUTTON_NO);
        // The delete question is text 5229. With No, the count stays at 3.
        Press(table, 0x300E);
        EXPECT_EQ(no.texts, QStringList({ Text(5229) }));
        // Left alone, the question waits: it never deletes by itself.
        EXPECT_EQ(no.unattended, QList<int>({ -1 }));
    }
    EXPECT_EQ(Point(2)->GetMeasurementCount(), 3);
    {
        StraightBoxAnswerer yes(CJXMessageBox::BUTTON_YES);
        Press(table, 0x300E);
        EXPECT_EQ(yes.texts, QStringList({ Text(5229) }));
    }
    // After Yes the 0.2 reading is gone. The rest are numbered 1 and 2, row 3 holds a single
    // space, and row 2 stays current on the 0.3 reading that moved up.
    ASSERT_EQ(Point(2)->GetMeasurementCount(), 2);
    EXPECT_EQ(Cell(screen, 1, 0), "1 ");
    EXPECT_EQ(Cell(screen, 1, 2), "0.10 ");
    EXPECT_EQ(Cell(screen, 2, 0), "2 ");
    EXPECT_EQ(Cell(screen, 2, 2), "0.30 ");
    EXPECT_EQ(Cell(screen, 3, 2), " ");
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_EQ(table->m_iMeasurementRowCount, 2);

    // The menu deletes as well; the last reading leaves row 0 current and
    // nothing selectable.
    {
        StraightBoxAnswerer yes(CJXMessageBox::BUTTON_YES);
        // The first delete removes the reading in current row 2. Row 1 is then made current, so
        // the second delete removes the last reading.
        screen->OnMenuOption(CSTMeasurementTable::MENU_DELETE);
        table->setCurrentCell(1, 0);
        screen->OnMenuOption(CSTMeasurementTable::MENU_DELETE);
        EXPECT_EQ(yes.texts.size(), 2);
    }
    EXPECT_EQ(Point(2)->GetMeasurementCount(), 0);
    EXPECT_EQ(table->currentRow(), 0);
    // With no readings left, none of the reading rows can be selected.
    for (int row = 1; row <= 3; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_FALSE(table->item(row, column)->flags() & Qt::ItemIsSelectable) << row << " " << column;
    }
    EXPECT_EQ(StatusText(), Text(5225));
    // Nothing left to ask about, and no menu of the screen.
    {
        StraightBoxAnswerer yes(CJXMessageBox::BUTTON_YES);
        // With nothing to delete, the key raises no question.
        Press(table, 0x300E);
        EXPECT_TRUE(yes.texts.isEmpty());
    }
    CJXMenu menu(screen);
    // Without readings, InitializeMenu adds no items.
    screen->InitializeMenu(menu);
    EXPECT_TRUE(menu.GetOptions().m_items.isEmpty());
}

TEST_F(StraightReadingsScreenTest, ValuesFollowUnitResolutionAndKind)
{
    MakeLineAt({ 0, 100, 200 });
    Focus(0);
    AddSensor(0, 0.0, 0.1234, 2.5, true);
    CSTMeasurementTable* screen = Open();
    ASSERT_NE(screen, nullptr);

    struct Case {
        const char* unit;
        const char* resolution;
        const char* shown;
        const char* formatted;
    };
    // Unit 1 shows two decimals at resolution 0 and three at resolution 1. Unit 2 shows the
    // converted value with one decimal at either resolution, while FormatValue returns 0.1 for
    // both.
    const Case cases[] = {
        { "1", "0", "0.12 ", "0.12" },
        { "1", "1", "0.123 ", "0.123" },
        // 0.1234 mm are 4.858 mils.
        { "2", "0", "4.9 ", "0.1" },
        { "2", "1", "4.9 ", "0.1" },
    };
    for (const Case& c : cases) {
        // The cell is read only after RefreshTable has rebuilt it with the new unit and
        // resolution.
        UseSettings(
            { { "JX_CURRENT_LENGTH_UNIT", c.unit }, { "JX_CURRENT_RESULTS_RESOLUTION", c.resolution } });
        screen->RefreshTable();
        EXPECT_EQ(Cell(screen, 1, 2), c.shown) << c.unit << c.resolution;
        EXPECT_EQ(screen->FormatValue(0.1234f), c.formatted) << c.unit << c.resolution;
    }
    // Unit 1 and resolution 0 are set again, so the later texts use two decimals.
    UseSettings({ { "JX_CURRENT_LENGTH_UNIT", "1" }, { "JX_CURRENT_RESULTS_RESOLUTION", "0" } });

    // Mended: an undefined result is no 0.00.
    AddManual(0, 0.05, -999.666);
    // A manual reading, a move reading and one with extension tubes.
    Focus(1);
    AddManual(1, 0.0, 0.2);
    AddMove(1, 0.3);
    AddTubed(1, 0.4);
    Focus(0);
    screen->RefreshTable();
    // The manual reading with no second value shows --- in both the value and averaging columns,
    // in the same 14 point font as numbers.
    EXPECT_EQ(Cell(screen, 2, 2), "--- ");
    EXPECT_EQ(Cell(screen, 2, 3), "--- ");
    EXPECT_EQ(screen->m_pTableWidget->item(2, 2)->font().pointSize(), 14);
    // 0x3001 moves to point 1, whose manual, move and tubed readings fill rows 1 to 3 in the order
    // they were added.
    Press(screen->m_pTableWidget, 0x3001);
    using D = CSTMeasurementTableDelegate;
    struct Marks {
        int row;
        bool manual, move, extended;
        const char* averaging;
    };
    // Each kind sets only its own role. The manual reading has no averaging time, so it shows ---;
    // the move and tubed readings show the averaging of 1 they were stored with.
    const Marks marks[] = {
        { 1, true, false, false, "--- " },
        { 2, false, true, false, "1 " },
        { 3, false, false, true, "1 " },
    };
    for (const Marks& m : marks) {
        EXPECT_EQ(Role(screen, m.row, D::ROLE_MANUAL_MEASUREMENT), m.manual) << m.row;
        EXPECT_EQ(Role(screen, m.row, D::ROLE_MOVE_MEASUREMENT), m.move) << m.row;
        EXPECT_EQ(Role(screen, m.row, D::ROLE_EXTENDED_MEASUREMENT), m.extended) << m.row;
        EXPECT_EQ(Cell(screen, m.row, 3), m.averaging) << m.row;
    }
    EXPECT_EQ(Cell(screen, 1, 2), "0.20 ");
}

TEST_F(StraightReadingsScreenTest, KeyZeroSwitchesDirectionOnlyWithTheTwoAxisSensor)
{
    MakeLineAt({ 0, 100, 200 });
    Focus(0);
    AddSensor(0, 0.5, 0.25);
    CSTMeasurementTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Without the two-axis sensor the key is not consumed and the vertical value 0.25 stays.
    EXPECT_FALSE(screen->OnNumericKey(0x3018));
    EXPECT_EQ(Cell(screen, 1, 2), "0.25 ");

    // A sensor on channel 14 makes IsVeskGyrSensor true.
    PutSensorOnChannel(14);
    ASSERT_TRUE(CSTApplication::IsVeskGyrSensor());
    // The key switches to the horizontal value x = 0.5 under a Value H header, and pressing it
    // again brings back y = 0.25.
    Press(screen->m_pTableWidget, 0x3018);
    EXPECT_FALSE(screen->IsVertical());
    EXPECT_EQ(Cell(screen, 0, 2), "Value H [mm]  ");
    EXPECT_EQ(Cell(screen, 1, 2), "0.50 ");
    EXPECT_TRUE(screen->OnNumericKey(0x3018));
    EXPECT_EQ(Cell(screen, 0, 2), Text(5183) + " [mm]  ");
    EXPECT_EQ(Cell(screen, 1, 2), "0.25 ");
    // Every opening shows the vertical results again.
    EXPECT_TRUE(screen->OnNumericKey(0x3018));
    // The key was pressed once more, so the screen was left horizontal; reopening shows it
    // vertical anyway.
    screen = Reopen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsVertical());
    EXPECT_EQ(Cell(screen, 1, 2), "0.25 ");
}

TEST_F(StraightReadingsScreenTest, LeftAndRightMoveThroughTheLineWrapping)
{
    MakeLineAt({ 0, 100, 200, 300 });
    Focus(0);
    AddSensor(0, 0.0, 0.1);
    AddSensor(3, 0.0, 0.3);
    AddSensor(3, 0.0, 0.4);
    CSTMeasurementTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    CSTMeasurementTableWidget* table = screen->m_pTableWidget;

    // From point 0, 0x3000 wraps to the last point, 3. Its two readings fill rows 1 and 2, and row
    // 1 is current.
    Press(table, 0x3000);
    EXPECT_EQ(CWEViewSingleLine::GetInstance()->GetFocusedPosition().first, 3);
    EXPECT_EQ(BalloonName(screen), Point(3)->GetName());
    EXPECT_EQ(Cell(screen, 2, 2), "0.40 ");
    EXPECT_EQ(table->m_iMeasurementRowCount, 2);
    EXPECT_EQ(table->currentRow(), 1);
    // 0x3001 wraps from point 3 to point 0, and the next press moves on to point 1.
    Press(table, 0x3001);
    EXPECT_EQ(CWEViewSingleLine::GetInstance()->GetFocusedPosition().first, 0);
    Press(table, 0x3001);
    // A point without readings: blank rows and the other status text.
    EXPECT_EQ(CWEViewSingleLine::GetInstance()->GetFocusedPosition().first, 1);
    EXPECT_EQ(table->m_iMeasurementRowCount, 0);
    EXPECT_EQ(Cell(screen, 1, 2), " ");
    EXPECT_EQ(StatusText(), Text(5225));
    // Up and down never leave the reading rows.
    Press(table, 0x3003);
    // Point 1 has no reading, so row 1 stays current even after the down press.
    EXPECT_EQ(table->currentRow(), 1);
}

TEST_F(StraightReadingsScreenTest, MenuItemsFollowTheSelectedReading)
{
    MakeLineAt({ 0, 100 });
    Focus(0);
    AddSensor(0, 0.0, 0.1, 1.0, true);
    AddSensor(0, 0.0, 0.2);
    CSTMeasurementTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    struct Case {
        int row;
        int hint;
    };
    // Row 1 holds the used reading and row 2 the unused one. Only the hint of the use item
    // differs, 5217 against 5218; the ids and default item stay the same.
    for (const Case& c : { Case { 1, 5217 }, Case { 2, 5218 } }) {
        screen->m_pTableWidget->setCurrentCell(c.row, 0);
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items)
            ids << item.m_iId;
        EXPECT_EQ(ids, QList<int>({ 1, 2, 3 })) << c.row;
        EXPECT_EQ(menu.GetDefaultItem(), 1);
        const CJXOptionListItem* use = menu.GetOptions().ItemById(1);
        ASSERT_NE(use, nullptr);
        EXPECT_EQ(use->m_strText, Text(5216));
        EXPECT_EQ(use->m_strHint, Text(c.hint)) << c.row;
    }
}

// The details popup of the reading in the selected row.
class StraightReadingDetailsTest : public StraightReadingsScreenTest {
protected:
    // Runs the popup from the menu; `act` acts while it runs and closes it.
    void RunDetails(CSTMeasurementTable* screen, const std::function<void(CSTMeasurementDetails*)>& act)
    {
        // The handler is armed before the menu option, because it must act on the popup that
        // option runs.
        k4test::WhenModalRuns<CSTMeasurementDetails>(screen, act);
        screen->OnMenuOption(CSTMeasurementTable::MENU_DETAILS);
    }
    static QStringList Values(CSTMeasurementDetails* details)
    {
        QStringList values;
        // The popup has six rows, with the values in column 1.
        for (int row = 0; row < 6; ++row) {
            QTableWidgetItem* cell = details->m_pTableWidget->item(row, 1);
            values << (cell ? cell->text() : QStringLiteral("<none>"));
        }
        return values;
    }
};

TEST_F(StraightReadingDetailsTest, RowsOfSensorAndManualReadings)
{
    // A long date format with a comma of its own.
    UseSettings({ { "JX_CURRENT_LENGTH_UNIT", "1" }, { "SYS_LONGDATEFORMAT", "dddd, d MMMM yyyy" },
        { "SYS_TIMEFORMAT", "hh:mm:ss" } });
    // The date format is set before any reading is added or the screen is opened.
    MakeLineAt({ 0, 100 });
    Focus(0);
    // A used sensor reading with x -0.05, y 0.126, averaging 2.5 and serial S-77.
    AddSensor(0, -0.05, 0.126, 2.5, true, "S-77");
    AddManual(0, 0.5, -999.666);
    CSTMeasurementTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    const QString date = "Tuesday, 3 March 2026 ";

    QStringList captions;
    QStringList sensor;
    QString status;
    QSize size;
    QPoint position;
    RunDetails(screen, [&](CSTMeasurementDetails* details) {
        for (int row = 0; row < 6; ++row)
            captions << details->m_pTableWidget->item(row, 0)->text();
        sensor = Values(details);
        status = StatusText();
        size = details->size();
        position = details->pos();
        EXPECT_FALSE(details->m_pTableWidget->item(0, 1)->flags() & Qt::ItemIsSelectable);
        EXPECT_EQ(details->m_pTableWidget->item(0, 1)->data(Qt::TextAlignmentRole).toInt(), 0x82);
        details->grab().save(k4test::Sysroot() + "/details.png");
        k4test::PostKeys(details, { 0x3009 });
    });
    EXPECT_EQ(captions,
        QStringList({ Text(5183) + " ", "Value H ", Text(5184) + " ", Text(5185) + " ", Text(5186) + " ",
            Text(5187) + " " }));
    // y 0.126 rounds to 0.13 in the first row and x shows on the Value H row. The time row keeps
    // the space left over from the split.
    EXPECT_EQ(sensor, QStringList({ "0.13 mm ", "-0.05 mm ", "2.5 s ", date, " 10:20:30 ", "S-77 " }));
    EXPECT_EQ(status, Text(5188));
    // The popup has a fixed size of 260 by 190 and sits at 30, 30.
    EXPECT_EQ(size, QSize(260, 190));
    EXPECT_EQ(position, QPoint(30, 30));

    // Row 2 is the manual reading with no second value.
    screen->m_pTableWidget->setCurrentCell(2, 0);
    QStringList manual;
    RunDetails(screen, [&](CSTMeasurementDetails* details) {
        manual = Values(details);
        // 0x3008 closes the popup as well as 0x3009.
        k4test::PostKeys(details, { 0x3008 });
    });
    // An undefined result shows no number.
    EXPECT_EQ(manual, QStringList({ " mm ", "0.50 mm ", "--- ", date, " 10:20:30 ", "--- " }));
}

TEST_F(StraightReadingDetailsTest, DateAndTimeAreSplitAtTheLastJoiner)
{
    struct Case {
        const char* text;
        const char* date;
        const char* time;
    };
    // The split happens at the last ", ", so a comma inside the date stays with the date and the
    // time keeps its leading space. Text with no comma is returned whole by both parts, and empty
    // text stays empty.
    const Case cases[] = {
        { "03.03.2026, 10:20:30", "03.03.2026", " 10:20:30" },
        { "Tuesday, 3 March 2026, 10:20:30", "Tuesday, 3 March 2026", " 10:20:30" },
        { "2026-03-03 10:20", "2026-03-03 10:20", "2026-03-03 10:20" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSTMeasurementDetails::GetDatePart(c.text), c.date) << c.text;
        EXPECT_EQ(CSTMeasurementDetails::GetTimePart(c.text), c.time) << c.text;
    }
}

// Without the regional formats the date and time text has no joiner: the
// date row still shows only the date and the time row only the time.
TEST_F(StraightReadingDetailsTest, WithoutRegionalFormatsTheDateAndTimeRowsStayApart)
{
    // GetRowValue is static and takes the reading itself, so no screen or focus is needed.
    MakeLineAt({ 0, 100 });
    const CBWMeasurement* reading = AddSensor(0, -0.05, 0.126);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(CSTMeasurementDetails::GetRowValue(CSTMeasurementDetails::ROW_DATE, *reading),
        "Tue Mar 3 2026 ");
    EXPECT_EQ(CSTMeasurementDetails::GetRowValue(CSTMeasurementDetails::ROW_TIME, *reading), " 10:20:30 ");
}

TEST_F(StraightReadingDetailsTest, LeftAndRightSkipPointsWithoutReadings)
{
    MakeLineAt({ 0, 100, 200, 300, 400 });
    // Only points 1 and 3 have readings, so points 0, 2 and 4 must be skipped.
    AddSensor(1, 0.0, 0.11);
    AddSensor(1, 0.0, 0.12);
    AddSensor(3, 0.0, 0.31);
    AddSensor(3, 0.0, 0.32);
    Focus(3);
    CSTMeasurementTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Row 2, the newer reading of point 3, is current when the popup opens, yet after each move
    // the popup shows the point's oldest reading.
    screen->m_pTableWidget->setCurrentCell(2, 0);

    struct Step {
        int key;
        int point;
        const char* value;
    };
    const Step steps[] = {
        { 0x3001, 1, "0.11 mm " }, // wraps past 4 and 0
        { 0x3001, 3, "0.31 mm " }, // the oldest reading
        { 0x3000, 1, "0.11 mm " }, { 0x3000, 3, "0.31 mm " }, // wraps past 0 and 4
        { 0x3002, 3, "0.31 mm " }, // up and down do nothing
    };
    QStringList shown;
    QList<int> points;
    QStringList behind;
    bool consumed = true;
    RunDetails(screen, [&](CSTMeasurementDetails* details) {
        for (const Step& step : steps) {
            // consumed stays true only if every step returns true, including the up key that
            // changes nothing.
            consumed = consumed && details->OnJoystick(step.key);
            points << CWEViewSingleLine::GetInstance()->GetFocusedPosition().first;
            shown << details->m_pTableWidget->item(0, 1)->text();
            // The table behind the popup follows the focused point. Its value equals the popup's
            // first four characters plus a space.
            behind << Cell(screen, 1, 2);
        }
        EXPECT_EQ(StatusText(), Text(5188));
        k4test::PostKeys(details, { 0x3008 });
    });
    EXPECT_TRUE(consumed);
    for (int i = 0; i < int(sizeof(steps) / sizeof(steps[0])); ++i) {
        EXPECT_EQ(points.value(i), steps[i].point) << i;
        EXPECT_EQ(shown.value(i), steps[i].value) << i;
        EXPECT_EQ(behind.value(i), QString(steps[i].value).left(4) + " ") << i;
    }
    // After the popup closes, row 1 is current, the oldest reading shown last.
    EXPECT_EQ(screen->m_pTableWidget->currentRow(), 1);
}

TEST_F(StraightReadingDetailsTest, HardKeysCloseAndTheApplicationKeysGoOn)
{
    MakeLineAt({ 0, 100 });
    Focus(0);
    AddSensor(0, 0.0, 0.1);
    CSTMeasurementTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    // The popup is built directly and never run, so each OnHardKey result can be checked on its
    // own.
    CSTMeasurementDetails details(screen, Point(0)->GetMeasurementAt(0));
    struct Case {
        int key;
        bool consumed;
    };
    // 0x3008, 0x3009 and 0x300E are consumed by the popup; the other keys return false and go on
    // to the application.
    const Case cases[] = { { 0x3008, true }, { 0x3009, true }, { 0x300E, true }, { 0x300A, false },
        { 0x300C, false }, { 0x300D, false }, { 0x302A, false } };
    for (const Case& c : cases)
        EXPECT_EQ(details.OnHardKey(c.key), c.consumed) << std::hex << c.key;

    // In a run, F1 closes the popup and the screen switches to set-up.
    manager->openings.clear();
    // openings was cleared just before, so only the switch caused by this run counts.
    RunDetails(screen, [](CSTMeasurementDetails* running) { k4test::PostKeys(running, { 0x300A }); });
    EXPECT_EQ(k4test::RunningModal<CSTMeasurementDetails>(), nullptr);
    // The switch arrives after the popup returns, so WaitFor polls until id 30000 appears in
    // openings.
    EXPECT_TRUE(k4test::WaitFor([this] { return manager->openings.contains(30000); }));
}

TEST_F(StraightReadingsScreenTest, FactoryMakesTheScreen)
{
    CSTWindowManager factory;
    std::unique_ptr<CJXWindow> readings(factory.CreateWindow(CSTWindowManager::WINDOW_MEASUREMENT_TABLE));
    auto* screen = qobject_cast<CSTMeasurementTable*>(readings.get());
    ASSERT_NE(screen, nullptr);
    // Without grid controller no rows, no menu, and the keys change nothing.
    CJXSingleton<CWEGridController>::DestroyInstance();
    screen->WindowCreated();
    screen->RefreshTable();
    EXPECT_EQ(screen->m_pTableWidget->GetFilledRowCount(), 0);
    CJXMenu menu(screen);
    screen->InitializeMenu(menu);
    EXPECT_TRUE(menu.GetOptions().m_items.isEmpty());
    // The clear key is still consumed without a controller.
    EXPECT_TRUE(screen->OnHardKey(0x300E));
    // These calls must return without opening a popup or changing anything.
    screen->slotUserChoose(1);
    screen->ShowMeasurementDetails();
    EXPECT_EQ(screen->GetCurrentPoint(), nullptr);
}

} // namespace
