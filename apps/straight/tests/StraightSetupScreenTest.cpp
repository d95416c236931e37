// The setup table screen (window 6): one row per point, its editors and the
// scroll marks.

#include "apps/straight/tests/StraightViewFixture.h"

#include "apps/straight/app/CSTWindowManager.h"
#include "apps/straight/setup/CSTSetupTable.h"
#include "apps/straight/setup/CSTSetupTableDelegate.h"
#include "apps/straight/setup/CSTSetupTableWidget.h"
#include "apps/straight/views/CSTInfoBaloon.h"
#include "apps/straight/views/CSTInfoBaloonItem.h"
#include "basemodel/CBValidator.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "levelmodel/CBWPoint.h"

#include <QImage>
#include <QPainter>
#include <QTableWidgetItem>

#include <functional>
#include <memory>

namespace {

using namespace straightview;

// These plain-coloured pictures are written in SetUp so that painted pixels can be matched to the
// strip and to the up and down marks in their on and off forms.
const QColor kSetupScreenStrip(10, 200, 10);
const QColor kSetupScreenUpOff(200, 10, 10);
const QColor kSetupScreenUpOn(200, 100, 10);
const QColor kSetupScreenDownOff(10, 10, 200);
const QColor kSetupScreenDownOn(10, 100, 200);

// The real screen 6; the others are the test screens.
class SetupScreenTestManager : public StraightTestWindowManager {
public:
    // The real setup table is built for WINDOW_SETUP_TABLE and counted in created. Every other id
    // falls through to the test manager's screens.
    CJXWindow* CreateWindow(int id) override
    {
        if (id == CSTWindowManager::WINDOW_SETUP_TABLE) {
            ++created[id];
            return CSTWindowManager::CreateWindow(id);
        }
        return StraightTestWindowManager::CreateWindow(id);
    }
};

// This fixture writes the pictures and texts the setup screen loads, and installs
// SetupScreenTestManager as the program's window manager.
class StraightSetupScreenTest : public StraightViewTest {
protected:
    void SetUp() override
    {
        StraightViewTest::SetUp();
        WritePicture(0x900800D, QSize(20, 20), kSetupScreenStrip);
        WritePicture(0x900800A, QSize(10, 8), kSetupScreenUpOff);
        WritePicture(0x900800B, QSize(10, 8), kSetupScreenUpOn);
        WritePicture(0x9008007, QSize(10, 8), kSetupScreenDownOff);
        WritePicture(0x9008008, QSize(10, 8), kSetupScreenDownOn);
        // Every text id the screen shows is given its test text.
        QMap<int, QString> texts = Texts();
        for (int n : { 1573, 5086, 5087, 5091, 5092, 5162, 5214, 5215, 5226, 5227, 5230, 5231, 5236, 5240,
                 5249, 5250, 5262, 5263, 5264, 5265, 5266, 5271, 5277, 5278, 5279 })
            texts.insert(n, Text(n));
        for (int n = 5150; n <= 5173; ++n)
            texts.insert(n, n == 5160 ? Text(n) + " %1" : Text(n));
        k4test::UseEnglishTexts(texts);
        // The status bar instance is created up front so that StatusText can read the messages the
        // screen sets.
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
        manager = new SetupScreenTestManager;
        // The global manager pointer is replaced, so window switches made by the screen go through
        // the test manager.
        CJXWindowManager::s_pWindowManagerInstance = manager;
    }

    CSTSetupTable* Open()
    {
        // The base SwitchToMethod is called by its qualified name, which bypasses any override in
        // the test manager. The window is then put into the cache so that later lookups for id 6
        // find it.
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(6, QVariant(), -1));
        CJXWindow* window = manager->Cached(6);
        manager->GetWindowCache().Insert(6, window);
        // qobject_cast yields null when window 6 is not a CSTSetupTable, and every test checks
        // this with ASSERT_NE before going on.
        auto* screen = qobject_cast<CSTSetupTable*>(window);
        if (screen)
            QApplication::setActiveWindow(screen);
        return screen;
    }

    // Focus and Focused work through the view singleton, and the second coordinate is always 0.
    static void Focus(int i) { CWEViewSingleLine::GetInstance()->SetFocusedPosition(QPair<int, int>(i, 0)); }
    static int Focused() { return CWEViewSingleLine::GetInstance()->GetFocusedPosition().first; }
    static CBWPoint* Point(int i) { return Grid()->GetPoint(i, 0); }
    static QList<double> Positions()
    {
        QList<double> positions;
        for (unsigned i = 0; i < Grid()->GetPointCount(); ++i)
            positions << Grid()->GetPointPosition(int(i)).GetValue();
        return positions;
    }
    static QString Cell(CSTSetupTableWidget* table, int row, int column)
    {
        QTableWidgetItem* cell = table->item(row, column);
        return cell ? cell->text() : QStringLiteral("<none>");
    }
    static QString StatusText()
    {
        // Without a status bar this returns an empty string.
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }

    // Runs `edit`; a value editor gets `typed` and Enter (or is closed when
    // null) and notes where it stood and what it started with; boxes are
    // answered with the option `choose`.
    struct EditResult {
        QStringList boxes;
        QPoint editorAt;
        QString started;
        bool editorRan = false;
    };
    EditResult EditValue(const std::function<void()>& edit, const char* typed,
        int choose = CJXMessageBox::BUTTON_OK, bool keyed = false)
    {
        EditResult result;
        StraightBoxAnswerer boxes(choose);
        // Forgets the answer when no editor ran.
        QObject run;
        // The hook captures result by reference. run is declared after result, so run is destroyed
        // first and the hook never outlives what it writes to.
        k4test::WhenModalRuns<CJXBValueEditorPopup>(
            &run, [&result, typed, keyed](CJXBValueEditorPopup* editor) {
                // A key that started the editor reaches its line a little later.
                CJXLineEdit* line = editor->GetLineEditor();
                // With keyed set, the hook waits until the line differs from its starting text, so
                // started records the typed digit (for example "5") rather than an empty line.
                const QString initial = line->text();
                if (keyed)
                    k4test::WaitFor([line, initial] { return line->text() != initial; });
                result.editorRan = true;
                // pos() is the editor's position, which tests compare to where the cell's editor
                // should appear.
                result.editorAt = editor->pos();
                result.started = editor->GetLineEditor()->text();
                if (!typed) {
                    editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
                    return;
                }
                editor->GetLineEditor()->setText(typed);
                k4test::PostKeys(editor, { 0x3008 });
            });
        edit();
        // The box texts are read only after edit() has returned.
        result.boxes = boxes.texts;
        return result;
    }
    // Runs the state editor and picks the id (-1: cancels); boxes are
    // answered with OK.
    QStringList EditState(CSTSetupTable* screen, int id, QList<int>* ticked = nullptr)
    {
        // Boxes are answered with OK, so any refusal the model gives is only collected.
        StraightBoxAnswerer boxes(CJXMessageBox::BUTTON_OK);
        QObject run;
        k4test::WhenModalRuns<CJXListPopup>(&run, [id, ticked](CJXListPopup* popup) {
            // The checked ids are read before any choice is made, so they show the states that
            // were ticked when the popup opened.
            const CJXOptionList& list = popup->GetList()->GetContent();
            for (const CJXOptionListItem& item : list.m_items) {
                if (ticked && item.m_eCheckState == Qt::Checked)
                    *ticked << item.m_iId;
            }
            if (id < 0) {
                // A negative id posts 0x3009 to the popup, which closes it without a choice.
                k4test::PostKeys(popup, { 0x3009 });
                return;
            }
            // The item is found by id rather than by row, and Enter is then posted to the list
            // itself.
            popup->GetList()->SetSelectedItem(list.IndexById(id));
            k4test::PostKeys(popup->GetList(), { 0x3008 });
        });
        screen->EditPointState(0);
        // UpdateSetupView refreshes the table so that the state cells show the result.
        screen->UpdateSetupView();
        return boxes.texts;
    }

    SetupScreenTestManager* manager = nullptr;
};

TEST_F(StraightSetupScreenTest, ShortLineShowsItsPointsOverFillerRows)
{
    MakeLineAt({ 0, 250 });
    Point(1)->SetFixed(true);
    Focus(0);
    CSTSetupTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    CSTSetupTableWidget* table = screen->m_pTableWidget;
    // m_iRowCount counts point rows only. Here it is 2, while the table has 4 rows, 2 of them
    // fillers.
    ASSERT_EQ(table->m_iRowCount, 2);
    EXPECT_EQ(table->rowCount(), 4);
    // The column widths 30 + 58 + 114 + 100 add up to the 302-pixel width of both the table and
    // the header. Four rows of 25 make the height of 100.
    const int widths[4] = { 30, 58, 114, 100 };
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(table->columnWidth(column), widths[column]) << column;
        EXPECT_EQ(screen->m_pHeaderWidget->columnWidth(column), widths[column]) << column;
    }
    EXPECT_EQ(table->size(), QSize(302, 100));
    EXPECT_EQ(screen->m_pHeaderWidget->size(), QSize(302, 100));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(table->rowHeight(row), 25) << row;
    // Point cells end in a blank. Row 0 shows state text 5167, and row 1, which is fixed, shows
    // 5091.
    EXPECT_EQ(Cell(table, 0, 0), "1 ");
    EXPECT_EQ(Cell(table, 0, 1), Text(5167) + " ");
    EXPECT_EQ(Cell(table, 1, 1), Text(5091) + " ");
    EXPECT_EQ(Cell(table, 1, 2), Point(1)->GetLength().GetString(true) + " ");
    EXPECT_EQ(Cell(table, 1, 3), Point(1)->GetOffset().GetString(true) + " ");
    EXPECT_EQ(table->item(1, 2)->data(Qt::TextAlignmentRole).toInt(), 0x82);
    EXPECT_EQ(table->item(1, 2)->font().pointSize(), 9);
    EXPECT_EQ(Cell(table, 2, 0), "");
    // Filler rows below the point rows stay selectable here, unlike the fillers of an empty line.
    EXPECT_TRUE(table->item(2, 0)->flags() & Qt::ItemIsSelectable);
    // The header: titles with the unit, bold and white, not selectable.
    CSTSetupTableWidget* header = screen->m_pHeaderWidget;
    EXPECT_EQ(Cell(header, 0, 0), Text(5226) + " ");
    EXPECT_EQ(Cell(header, 0, 1), Text(5227) + " ");
    EXPECT_EQ(Cell(header, 0, 2), Text(5087) + " [mm] ");
    EXPECT_EQ(Cell(header, 0, 3), Text(5266) + " [mm] ");
    EXPECT_TRUE(header->item(0, 2)->data(CSTSetupTableDelegate::ROLE_HEADER).toBool());
    EXPECT_FALSE(header->item(0, 2)->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(header->item(0, 2)->font().weight(), 75);
    // The state cell of the focused point is current; the joystick stays on
    // the point rows.
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->currentColumn(), 1);
    EXPECT_EQ(StatusText(), Text(5263));
    // The second press of 0x3003 stops at row 1, the last point row, and the view focus follows to
    // point 1. Each press of 0x3001 moves one column on and changes the status text, to 5264 and
    // then 5265.
    Press(table, 0x3003);
    Press(table, 0x3003);
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_EQ(Focused(), 1);
    Press(table, 0x3001);
    EXPECT_EQ(StatusText(), Text(5264));
    Press(table, 0x3001);
    EXPECT_EQ(StatusText(), Text(5265));
    // The info balloon's first item shows the focused point's name under caption 5162.
    const CSTInfoBaloonItem* name = screen->m_pInfoBaloon->GetItem(0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetCaption(), Text(5162));
    EXPECT_EQ(name->GetValueText(), Point(1)->GetName());
    // The painted screen is written to setup-table.png under the test sysroot.
    screen->grab().save(k4test::Sysroot() + "/setup-table.png");

    // The hundredth point drops the number's blank.
    EXPECT_EQ(screen->GetPointNumberText(98), "99 ");
    // Index 98 gives "99 " with a blank and index 99 gives "100", so the number text stays three
    // characters wide.
    EXPECT_EQ(screen->GetPointNumberText(99), "100");
}

TEST_F(StraightSetupScreenTest, EmptyLineShowsUnselectableFillersAndTheToleranceUnit)
{
    MakeLineAt({ 0, 100 });
    // The higher index is removed first, so index 0 still names a point for the second call.
    ASSERT_TRUE(Grid()->RemovePoint(1));
    ASSERT_TRUE(Grid()->RemovePoint(0));
    ASSERT_EQ(Grid()->GetPointCount(), 0u);
    CSTSetupTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    CSTSetupTableWidget* table = screen->m_pTableWidget;
    EXPECT_EQ(table->m_iRowCount, 0);
    EXPECT_EQ(table->rowCount(), 4);
    // All 16 cells are fillers. Their flags stay within the mask 50, none is selectable, and each
    // carries ROLE_EMPTY_ROW.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            QTableWidgetItem* cell = table->item(row, column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(int(cell->flags()), int(cell->flags()) & 50) << row << column;
            EXPECT_FALSE(cell->flags() & Qt::ItemIsSelectable);
            EXPECT_TRUE(cell->data(CSTSetupTableDelegate::ROLE_EMPTY_ROW).toBool());
        }
    }
    // With no points, the status bar shows text 1573.
    EXPECT_EQ(StatusText(), Text(1573));
    EXPECT_EQ(Cell(screen->m_pHeaderWidget, 0, 2), Text(5087) + " [mm] ");
    const int focused = Focused();
    Press(table, 0x3003);
    Press(table, 0x3002);
    // Down and up on an empty line leave the view focus where it was.
    EXPECT_EQ(Focused(), focused);
    // Thou on an empty line reads as inch.
    UseSettings({ { "JX_CURRENT_LENGTH_UNIT", "3" } });
    EXPECT_EQ(screen->GetUnitText(), " [inch] ");
    // The unit setting is set back, so later tests see the unit they expect.
    UseSettings({ { "JX_CURRENT_LENGTH_UNIT", "1" } });
}

TEST_F(StraightSetupScreenTest, WithoutGridControllerNothingIsShownOrEdited)
{
    // The grid controller is destroyed before the screen is built, so the screen starts without
    // one.
    CJXSingleton<CWEGridController>::DestroyInstance();
    CSTSetupTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_pTableWidget->m_iRowCount, 0);
    EXPECT_EQ(screen->m_pTableWidget->GetFilledRowCount(), 0);
    // Without a grid controller the header shows no unit after text 5087.
    EXPECT_EQ(Cell(screen->m_pHeaderWidget, 0, 2), Text(5087) + " ");
    EXPECT_EQ(StatusText(), Text(1573));
    bool ran = false;
    // Any modal window that opens is closed and noted in ran, so each edit entry point below must
    // open nothing.
    k4test::WhenModalRuns<CJXModalWindow>(screen, [&ran](CJXModalWindow* popup) {
        ran = true;
        popup->ModalExit(-1);
    });
    screen->EditPointName(0);
    screen->EditPointOffset(0x3013);
    screen->EditPointState(0);
    screen->EditPointPosition(0x3013);
    // The numeric key and the long key are still reported as taken.
    EXPECT_TRUE(screen->OnNumericKey(0x3013));
    EXPECT_TRUE(screen->OnJoystickLong(0x3007));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_EQ(StatusText(), Text(1573));
}

TEST_F(StraightSetupScreenTest, LongLineFollowsTheFocusAndScrolls)
{
    QList<double> positions;
    for (int i = 0; i < 10; ++i)
        positions << 100.0 * i;
    MakeLineAt(positions);
    Focus(6);
    CSTSetupTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    CSTSetupTableWidget* table = screen->m_pTableWidget;
    EXPECT_EQ(table->currentRow(), 6);
    EXPECT_EQ(table->currentColumn(), 1);
    // With four visible rows, focusing point 6 of 10 puts the first visible row at 3. Rows 3 to 6
    // then show, with the focused row last.
    EXPECT_EQ(table->m_iFirstVisibleRow, 3);
    EXPECT_EQ(table->rowAt(0), 3);

    // paint renders the screen through PaintWidget into a white image so that single pixels can be
    // read.
    auto paint = [screen] {
        QImage image(screen->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        screen->PaintWidget(painter, screen->rect());
        return image;
    };
    QImage image = paint();
    // With hidden rows both above and below, both marks show their on pictures, and the strip
    // shows beside each.
    EXPECT_EQ(image.pixelColor(9, 76), kSetupScreenUpOn);
    EXPECT_EQ(image.pixelColor(9, 198), kSetupScreenDownOn);
    EXPECT_EQ(image.pixelColor(25, 80), kSetupScreenStrip);
    EXPECT_EQ(image.pixelColor(25, 202), kSetupScreenStrip);

    // The long keys reach the screen through the table.
    struct Step {
        int key;
        int focused, row, column, first;
    };
    // 0x3007 jumps to the last point, with focus 9 and first row 9 − 3 = 6. 0x3005 goes to the
    // last column. 0x3006 goes back to point 0 with first row 0. 0x3004 goes to the first column.
    const Step steps[] = {
        { 0x3007, 9, 9, 1, 6 },
        { 0x3005, 9, 9, 3, 6 },
        { 0x3006, 0, 0, 3, 0 },
        { 0x3004, 0, 0, 1, 0 },
    };
    for (const Step& step : steps) {
        Press(table, step.key);
        EXPECT_EQ(Focused(), step.focused) << step.key;
        EXPECT_EQ(table->currentRow(), step.row) << step.key;
        EXPECT_EQ(table->currentColumn(), step.column) << step.key;
        EXPECT_EQ(table->m_iFirstVisibleRow, step.first) << step.key;
    }
    image = paint();
    // At the top, the up mark is off while the down mark stays on; jumping to the end then turns
    // the down mark off.
    EXPECT_EQ(image.pixelColor(9, 76), kSetupScreenUpOff);
    EXPECT_EQ(image.pixelColor(9, 198), kSetupScreenDownOn);
    Press(table, 0x3007);
    image = paint();
    EXPECT_EQ(image.pixelColor(9, 198), kSetupScreenDownOff);

    // On a short line the first visible row stays 0.
    MakeLineAt({ 0, 100, 200 });
    screen->UpdateSetupView();
    Press(table, 0x3007);
    EXPECT_EQ(Focused(), 2);
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_EQ(table->m_iFirstVisibleRow, 0);
}

TEST_F(StraightSetupScreenTest, TypedDigitStartsTheEditorOfItsCell)
{
    MakeLineAt({ 0, 100, 200, 300 });
    Focus(1);
    CSTSetupTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    CSTSetupTableWidget* table = screen->m_pTableWidget;

    // On the number and state cells a digit is taken and does nothing.
    for (int column : { 0, 1 }) {
        table->setCurrentCell(1, column);
        const EditResult none = EditValue([table] { Press(table, 0x3013); }, nullptr);
        EXPECT_FALSE(none.editorRan) << column;
    }
    table->setCurrentCell(1, 2);
    // keyed waits for the digit to reach the editor, which starts with "5". Closing the editor
    // without Enter leaves the positions unchanged.
    const EditResult position
        = EditValue([table] { Press(table, 0x3013); }, nullptr, CJXMessageBox::BUTTON_OK, true);
    ASSERT_TRUE(position.editorRan);
    EXPECT_EQ(position.editorAt, QPoint(85, 64 + 25));
    EXPECT_EQ(position.started, "5");
    EXPECT_EQ(Positions(), QList<double>({ 0, 100, 200, 300 }));

    table->setCurrentCell(1, 3);
    // In the offset column the digit starts an editor that accepts "0.5", and the cell is
    // refreshed with the new offset's text.
    const EditResult offset
        = EditValue([table] { Press(table, 0x3013); }, "0.5", CJXMessageBox::BUTTON_OK, true);
    ASSERT_TRUE(offset.editorRan);
    EXPECT_EQ(offset.editorAt.x(), 152);
    EXPECT_EQ(offset.started, "5");
    EXPECT_DOUBLE_EQ(Point(1)->GetOffset().GetValue(), 0.5);
    EXPECT_EQ(Cell(table, 1, 3), Point(1)->GetOffset().GetString(true) + " ");
    // Cancelled, the offset stays.
    EditValue([screen] { screen->slotUserChoose(3); }, nullptr);
    EXPECT_DOUBLE_EQ(Point(1)->GetOffset().GetValue(), 0.5);
}

TEST_F(StraightSetupScreenTest, PositionEditorMovesThePointOrTheWholeLine)
{
    MakeLineAt({ 0, 100, 200, 300 });
    Focus(0);
    CSTSetupTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    CSTSetupTableWidget* table = screen->m_pTableWidget;
    table->setCurrentCell(0, 2);
    // enter opens the position editor as the choice of column 2, for the current cell.
    auto enter = [screen] { screen->slotUserChoose(2); };

    // A shift larger than the spacing: each point moves before the one it
    // moves towards, so none passes another.
    EditResult shift = EditValue(enter, "150", CSTSetupTable::SHIFT_LINE);
    EXPECT_EQ(shift.boxes, QStringList({ Text(5086) }));
    EXPECT_EQ(Positions(), QList<double>({ 150, 250, 350, 450 }));
    shift = EditValue(enter, "10", CSTSetupTable::SHIFT_LINE);
    EXPECT_EQ(Positions(), QList<double>({ 10, 110, 210, 310 }));
    // The preselected answer moves the first point alone.
    EditResult single = EditValue(enter, "50", CSTSetupTable::MOVE_POINT);
    EXPECT_EQ(single.boxes, QStringList({ Text(5086) }));
    EXPECT_EQ(Positions(), QList<double>({ 50, 110, 210, 310 }));
    // Its own position, or that of another point, is refused.
    for (const char* taken : { "50.0", "210" }) {
        const EditResult duplicate = EditValue(enter, taken);
        EXPECT_EQ(duplicate.boxes, QStringList({ Text(5215) })) << taken;
        EXPECT_EQ(Positions(), QList<double>({ 50, 110, 210, 310 })) << taken;
    }

    // A middle point moved past its neighbour: the current cell follows it.
    Focus(1);
    screen->UpdateSetupView();
    table->setCurrentCell(1, 2);
    const EditResult past = EditValue(enter, "250");
    EXPECT_TRUE(past.boxes.isEmpty());
    EXPECT_EQ(Positions(), QList<double>({ 50, 210, 250, 310 }));
    EXPECT_EQ(Focused(), 2);
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_EQ(table->currentColumn(), 2);
    EXPECT_FALSE(screen->m_bFocusedRowMoved);
}

TEST_F(StraightSetupScreenTest, ShiftPastTheLargestPositionMovesNothing)
{
    double minimum = 0.0;
    double maximum = 0.0;
    // maximum is the validator's upper bound for non-negative values. The last point sits 20 below
    // it, so a shift of 40 would put it 20 past.
    CBValidator::GetMinMaxValues(CBValidator::RANGE_BDOUBLE_NOT_NEGATIVE, minimum, maximum);
    MakeLineAt({ 0, 100, maximum - 20 });
    Focus(0);
    CSTSetupTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->m_pTableWidget->setCurrentCell(0, 2);
    const QList<double> before = Positions();
    const EditResult refused
        = EditValue([screen] { screen->slotUserChoose(2); }, "40", CSTSetupTable::SHIFT_LINE);
    // Two boxes are expected: the question about the line, then a different refusal text.
    ASSERT_EQ(refused.boxes.size(), 2) << refused.boxes.join("|").toStdString();
    EXPECT_EQ(refused.boxes[0], Text(5086));
    EXPECT_NE(refused.boxes[1], Text(5086));
    EXPECT_EQ(Positions(), before);
}

TEST_F(StraightSetupScreenTest, StateEditorFixesShowsAndHides)
{
    MakeLineAt({ 0, 100, 200, 300 });
    Point(0)->SetFixed(true);
    Point(1)->SetFixed(true);
    CSTSetupTable* screen = Open();
    ASSERT_NE(screen, nullptr);

    // Fixed to hidden releases the point; hidden to fixed shows it again.
    Focus(1);
    QList<int> ticked;
    // Point 1 starts fixed, so the popup showed STATE_FIXED ticked. Choosing hidden raises no box,
    // hides the point, clears its fixed state, and its cell then reads text 5092.
    EXPECT_TRUE(EditState(screen, CSTSetupTable::STATE_HIDDEN, &ticked).isEmpty());
    EXPECT_EQ(ticked, QList<int>({ CSTSetupTable::STATE_FIXED }));
    EXPECT_FALSE(Point(1)->IsVisible());
    EXPECT_FALSE(Point(1)->IsFixed());
    EXPECT_EQ(Cell(screen->m_pTableWidget, 1, 1), Text(5092) + " ");
    ticked.clear();
    // Choosing fixed on the hidden point ticks hidden in the popup and leaves the point visible
    // and fixed again.
    EditState(screen, CSTSetupTable::STATE_FIXED, &ticked);
    EXPECT_EQ(ticked, QList<int>({ CSTSetupTable::STATE_HIDDEN }));
    EXPECT_TRUE(Point(1)->IsVisible());
    EXPECT_TRUE(Point(1)->IsFixed());
    // A third fixed point is refused with the model's reason.
    Focus(2);
    // Points 0 and 1 are fixed, so fixing point 2 would make a third. One box starting with text
    // 10016 appears, and point 2 is left as it was.
    const QStringList refused = EditState(screen, CSTSetupTable::STATE_FIXED);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused[0].startsWith(Text(10016))) << refused[0].toStdString();
    EXPECT_FALSE(Point(2)->IsFixed());
    EXPECT_TRUE(Point(2)->IsVisible());
    // Cancelling changes nothing.
    Focus(1);
    EditState(screen, -1);
    EXPECT_TRUE(Point(1)->IsFixed());
    // Choosing visible on the fixed point 1 clears the fixed state, and its cell reads 5167 again.
    EditState(screen, CSTSetupTable::STATE_VISIBLE);
    EXPECT_FALSE(Point(1)->IsFixed());
    EXPECT_TRUE(Point(1)->IsVisible());
    EXPECT_EQ(Cell(screen->m_pTableWidget, 1, 1), Text(5167) + " ");
}

TEST_F(StraightSetupScreenTest, ViewMenuAndNameEditor)
{
    MakeLineAt({ 0, 100 });
    CSTSetupTable* screen = Open();
    ASSERT_NE(screen, nullptr);
    CJXMenu menu(screen);
    // The screen fills the menu, and the view entry must carry a submenu.
    screen->InitializeSetupMenu(menu);
    const CJXOptionListItem* view = menu.GetOptions().ItemById(CSTSetupTable::MENU_VIEW);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetSubItems(), nullptr);
    QList<int> ids;
    for (const CJXOptionListItem& item : view->GetSubItems()->m_items)
        ids << item.m_iId;
    // The view submenu holds exactly the dimensions and tolerances entries, in that order.
    EXPECT_EQ(ids, QList<int>({ CSTSetupWindow::MENU_DIMENSIONS, CSTSetupWindow::MENU_TOLERANCES }));

    // The name editor from the menu.
    Focus(1);
    // Any CJXEditorPopup gets the name and Enter. The new name must reach both the point and the
    // info balloon.
    k4test::WhenModalRuns<CJXEditorPopup>(screen, [](CJXEditorPopup* editor) {
        editor->GetLineEditor()->setText("Bed end");
        k4test::PostKeys(editor, { 0x3008 });
    });
    screen->OnMenuOption(CSTSetupWindow::MENU_POINT_NAME);
    EXPECT_EQ(Point(1)->GetName(), "Bed end");
    EXPECT_EQ(screen->m_pInfoBaloon->GetItem(0)->GetValueText(), "Bed end");
}

TEST_F(StraightSetupScreenTest, SetupKeyCyclesBetweenDimensionsAndTheTable)
{
    MakeLineAt({ 0, 100, 200 });
    // The test starts on the dimensions screen, which is cached so its key handler can be called
    // directly.
    StartOn(manager, CSTWindowManager::WINDOW_DIMENSIONS);
    auto* dimensions = dynamic_cast<CSTSetupWindow*>(manager->Cached(CSTWindowManager::WINDOW_DIMENSIONS));
    ASSERT_NE(dimensions, nullptr);
    manager->GetWindowCache().Insert(CSTWindowManager::WINDOW_DIMENSIONS, dimensions);
    // The set-up key 0x300A on the dimensions screen brings the table to the top, and the table is
    // cached for the keys that follow.
    EXPECT_TRUE(dimensions->OnHardKey(0x300A));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), CSTWindowManager::WINDOW_SETUP_TABLE);
    auto* table = qobject_cast<CSTSetupTable*>(manager->Cached(CSTWindowManager::WINDOW_SETUP_TABLE));
    ASSERT_NE(table, nullptr);
    manager->GetWindowCache().Insert(CSTWindowManager::WINDOW_SETUP_TABLE, table);
    EXPECT_EQ(table->m_pTableWidget->m_iRowCount, 3);
    // Back stays; the set-up key returns to the dimensions.
    EXPECT_TRUE(table->OnHardKey(0x3009));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), CSTWindowManager::WINDOW_SETUP_TABLE);
    EXPECT_TRUE(table->OnHardKey(0x300A));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), CSTWindowManager::WINDOW_DIMENSIONS);
}

// A window manager of its own takes the program's place: no screen is open.
TEST_F(StraightSetupScreenTest, FactoryMakesTheScreen)
{
    CSTWindowManager factory;
    // The unique_ptr deletes the created window when the test ends.
    std::unique_ptr<CJXWindow> table(factory.CreateWindow(CSTWindowManager::WINDOW_SETUP_TABLE));
    EXPECT_NE(qobject_cast<CSTSetupTable*>(table.get()), nullptr);
}

} // namespace
