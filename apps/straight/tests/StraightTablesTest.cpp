// The straightness program's table widgets and their cell painters, the
// tolerances screen, the results table and the statistics.

#include "apps/straight/tests/StraightViewFixture.h"

#include "apps/level/tests/LevelLayoutExpect.h"
#include "apps/level/tests/LevelTolerancesTableTests.h"

#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/results/CSTResultsStatistics.h"
#include "apps/straight/results/CSTResultsTable.h"
#include "apps/straight/results/CSTResultsTableDelegate.h"
#include "apps/straight/results/CSTResultsTableWidget.h"
#include "apps/straight/results/CSTTolerances.h"
#include "apps/straight/results/CSTTolerancesTableDelegate.h"
#include "apps/straight/results/CSTTolerancesTableWidget.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "frame/editors/CJXEditorPopup.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXPainter.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWGrid.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWTolerance.h"
#include "levelmodel/CBWToleranceTable.h"
#include "tests/support/PaintSpy.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <memory>
#include <string>

namespace {

using namespace straightview;

// Fill colours for the pictures written in SetUp. Each colour differs from the others, so a pixel
// sampled from a painted cell shows which picture covers it. kTablesNormal fills the row pictures
// of an unfocused row.
const QColor kTablesNormal(10, 20, 30);
// Fills the row pictures drawn for a selected (focused) row, which the delegate uses instead of
// Qt's highlight.
const QColor kTablesFocused(40, 50, 60);
// Fills the text-background pieces drawn behind a cell's text.
const QColor kTablesText(70, 80, 90);
// Fills the header pieces that header cells get instead of the row and text pictures.
const QColor kTablesHeader(100, 110, 120);
// Fills every tolerance-state mark. The painter test expects it wherever a state value has a mark.
const QColor kTablesState(130, 140, 150);
const QColor kTablesMoved(160, 170, 180);
// One of the moved marks gets its own colour, so the case of state 260 moved can prove that
// exactly this picture was chosen, and not merely some moved mark.
const QColor kTablesMovedNegativeBlue(190, 0, 200);
// Fills the fixed mark, which the results painter draws over a state mark.
const QColor kTablesFixed(0, 0, 140);

// The real screens 1, 2 and 3; the others are the test screens.
class TablesTestManager : public StraightTestWindowManager {
public:
    // Ids 1, 2 and 3 are built by CSTWindowManager's own factory, skipping
    // StraightTestWindowManager's override, and each build bumps that id's created count. Every
    // other id goes to the test manager.
    CJXWindow* CreateWindow(int id) override
    {
        if (id == 1 || id == 2 || id == 3) {
            ++created[id];
            return CSTWindowManager::CreateWindow(id);
        }
        return StraightTestWindowManager::CreateWindow(id);
    }
};

// Fixture for the straightness program's table screens, widgets and painters. Each test builds a
// line with MakeLineAt, may add readings and a tolerance, then opens a screen through the
// installed TablesTestManager.
class StraightTablesTest : public StraightViewTest {
protected:
    // The base SetUp runs first. The pictures and texts follow, so the screens find them when they
    // are created. The manager is installed last as the global instance, so every later
    // SwitchToMethod goes through TablesTestManager.
    void SetUp() override
    {
        StraightViewTest::SetUp();
        // Results table pictures: rows 30 high, start/end pictures 4 wide.
        for (long id : { 0x900801A, 0x9008019, 0x9008018 })
            WritePicture(id, QSize(4, 30), kTablesNormal);
        for (long id : { 0x9008014, 0x9008013, 0x9008012 })
            WritePicture(id, QSize(4, 30), kTablesFocused);
        for (long id : { 0x9008011, 0x9008010, 0x900800F })
            WritePicture(id, QSize(3, 30), kTablesText);
        for (long id : { 0x9008017, 0x9008016, 0x9008015 })
            WritePicture(id, QSize(4, 30), kTablesHeader);
        // Nine 6 x 6 state marks, ids inclusive, all in the state colour.
        for (long id = 0x9000009; id <= 0x9000011; ++id)
            WritePicture(id, QSize(6, 6), kTablesState);
        // Nine moved marks. One of them gets its own colour, so the painter test can tell it
        // apart.
        for (long id = 0x9000013; id <= 0x900001B; ++id)
            WritePicture(id, QSize(6, 6), id == 0x9000016 ? kTablesMovedNegativeBlue : kTablesMoved);
        WritePicture(0x9000000, QSize(6, 6), kTablesFixed);
        WritePicture(0x9000001, QSize(6, 6), kPointHidden);
        WritePicture(0x9000002, QSize(6, 6), kPoint);
        WritePicture(0x9000030, QSize(6, 6), kCustomName);
        // Eight 20 x 20 pictures of one green.
        for (long id = 0x9008007; id <= 0x900800E; ++id)
            WritePicture(id, QSize(20, 20), QColor(0, 80, 0));
        WritePicture(0x900C000, QSize(320, 160), QColor(240, 240, 240));
        WritePicture(0x9009000, QSize(312, 40), QColor(240, 240, 200));
        WritePicture(0x900D00F, QSize(100, 20), QColor(200, 240, 240));
        // Starts from the fixture's texts and adds every id the table screens look up. The Text(n)
        // in an expectation then equals what the screen shows.
        QMap<int, QString> texts = Texts();
        for (int n : { 3053, 5000, 5001, 5003, 5006, 5087, 10005, 5226, 5246, 5247, 5249, 5250, 5251, 5252,
                 5253, 5234, 5235, 5256 })
            texts.insert(n, Text(n));
        for (int n = 5093; n <= 5130; ++n)
            texts.insert(n, Text(n));
        for (int n = 5150; n <= 5173; ++n)
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        // Creates the status bar singleton up front, so the screens' status messages land
        // somewhere StatusText can read them.
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
        manager = new TablesTestManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
    }

    // Switches to the window through the base class's SwitchToMethod; the qualified call skips any
    // override in the manager classes. It then takes the cached window, registers it in the window
    // cache and makes it active so pressed keys reach it. The result is null if the window is not
    // a T, so callers assert it.
    template <class T> T* Open(int id)
    {
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(id, QVariant(), -1));
        CJXWindow* window = manager->Cached(id);
        manager->GetWindowCache().Insert(id, window);
        auto* screen = qobject_cast<T*>(window);
        if (screen)
            QApplication::setActiveWindow(screen);
        return screen;
    }
    // Reads the status bar only if it already exists; otherwise it returns an empty string and
    // does not create one.
    static QString StatusText()
    {
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }
    // Gives every point of the line's first row the same manual measurement, with both values
    // equal. This gives the calculator results and tolerance ranges to work on. An ASSERT failing
    // here only returns from this helper, so the calling test continues.
    static void ReadAll(double value)
    {
        CBValue reading;
        reading = value;
        CBWManualMeasurement measurement;
        measurement.SetValues(reading, reading);
        for (unsigned i = 0; i < Grid()->GetPointCount(); ++i)
            ASSERT_NE(Grid()->GetPoint(int(i), 0)->AddMeasurement(&measurement, true, true), nullptr);
    }
    // Automatic mode is switched off before the value is set, and the set must succeed. Tests that
    // need a manual tolerance call this before opening a screen.
    static void SetTolerance(double value)
    {
        Grid()->SetCurrentToleranceAuto(false);
        CBValue tolerance;
        tolerance = value;
        ASSERT_TRUE(Grid()->SetCurrentToleranceValue(tolerance));
    }
    // The first tolerance of the current grid's table. The tests read its stored manual values to
    // see what an entry or a restore left behind.
    static CBWTolerance* FirstTolerance()
    {
        return Grid()->GetWork()->GetCurrentGrid()->GetToleranceTable().GetToleranceAt(0);
    }
    // A cell painted by the delegate over white, 120 x 30 at (10, 10).
    static QImage PaintCell(QItemDelegate& delegate, const QModelIndex& index, bool selected)
    {
        // 140 x 50 leaves a white margin of 10 pixels round the 120 x 30 cell rectangle: 10 + 120
        // + 10 across and 10 + 30 + 10 down.
        QImage image(140, 50, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(10, 10, 120, 30);
        option.state = QStyle::State_Enabled;
        if (selected)
            option.state |= QStyle::State_Selected;
        // The highlight is pure red, so a test can prove that a selected cell is painted without
        // Qt's highlight.
        option.palette.setColor(QPalette::Highlight, QColor(255, 0, 0));
        delegate.paint(&painter, option, index);
        return image;
    }

    TablesTestManager* manager = nullptr;
};

// Drives a bare CSTResultsTableWidget with five result rows and one filler. The up and down
// joystick codes move the current row, scroll a window of four visible rows, and move the line
// view's focused point with the row.
TEST_F(StraightTablesTest, ResultsTableJoystickKeepsToResultRowsAndScrolls)
{
    MakeLineAt({ 0, 100, 200, 300, 400, 500 });
    CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
    // The view's focus starts at point 0, so each move of the table can be checked against the
    // view's focused position.
    view->SetFocusedPosition(QPair<int, int>(0, 0));
    CSTResultsTableWidget table;
    table.setColumnCount(3);
    // m_iResultRowCount is raised by hand after each AddResultRow, because this count, not
    // rowCount, is what bounds the navigation. The filler below is added without raising it.
    for (int i = 0; i < 5; ++i) {
        table.AddResultRow(QString::number(i + 1), "p", "r");
        ++table.m_iResultRowCount;
    }
    table.AddResultRow(QString(), QString(), QString()); // filler
    EXPECT_EQ(table.rowCount(), 6);
    EXPECT_EQ(table.item(4, 2)->text(), "r");
    EXPECT_EQ(
        table.item(4, 2)->data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    table.setCurrentCell(0, 0);

    // Up on the first row is consumed (returns true) but stays on row 0.
    EXPECT_TRUE(table.OnJoystick(0x3002));
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_EQ(view->GetFocusedPosition().first, 0);
    // Three downs reach row 3 while the first visible row stays 0, so rows 0 to 3 fit on the
    // screen.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(table.OnJoystick(0x3003));
    EXPECT_EQ(table.currentRow(), 3);
    EXPECT_EQ(table.m_iFirstVisibleRow, 0);
    EXPECT_EQ(view->GetFocusedPosition().first, 3);
    // Down to row 4 scrolls the window by one: rows 1 to 4 are shown.
    EXPECT_TRUE(table.OnJoystick(0x3003));
    EXPECT_EQ(table.m_iFirstVisibleRow, 1);
    // The filler row is never entered.
    EXPECT_TRUE(table.OnJoystick(0x3003));
    EXPECT_EQ(table.currentRow(), 4);
    EXPECT_EQ(view->GetFocusedPosition().first, 4);
    // Three ups from row 4 land on row 1. Row 1 is still visible, so the window does not move.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(table.OnJoystick(0x3002));
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(table.m_iFirstVisibleRow, 1);
    // Up to row 0 scrolls the window back to its top.
    EXPECT_TRUE(table.OnJoystick(0x3002));
    EXPECT_EQ(table.m_iFirstVisibleRow, 0);
    EXPECT_EQ(view->GetFocusedPosition().first, 0);
    // The table does not handle the other two joystick codes and returns false, leaving them to
    // its owner.
    EXPECT_FALSE(table.OnJoystick(0x3000));
    EXPECT_FALSE(table.OnJoystick(0x3001));

    // With an empty name the number column keeps its number. With a name, the name replaces it.
    table.UpdateResultRow(0, "p1", "r1", QString());
    EXPECT_EQ(table.item(0, 0)->text(), "1");
    EXPECT_EQ(table.item(0, 1)->text(), "p1");
    table.UpdateResultRow(0, "p1", "r1", "one");
    EXPECT_EQ(table.item(0, 0)->text(), "one");
    // RemoveAll resets both the result row count and the filled row count to zero.
    table.RemoveAll();
    EXPECT_EQ(table.m_iResultRowCount, 0);
    EXPECT_EQ(table.GetFilledRowCount(), 0);
}

// Paints single cells of a QStandardItemModel through CSTResultsTableDelegate. The colour at fixed
// pixels shows which picture the delegate chose for each combination of state, moved, empty row,
// header and fixed roles.
TEST_F(StraightTablesTest, ResultsCellPainterDrawsStateMarksAndBackgrounds)
{
    CSTResultsTableDelegate delegate(nullptr);
    struct Case {
        int value;
        bool moved;
        QColor at; // at (x1 + 4, y1 + 5) = (14, 15); else the text background
    };
    // In these cases states 1 to 5 and 257 to 260 (0x100 + 1 to 0x100 + 4) have a mark. States 0,
    // 6, 256 and -2 have none, so the text background shows through at the sample point.
    const Case cases[] = {
        { 1, false, kTablesState },
        { 5, false, kTablesState },
        { 257, false, kTablesState },
        { 260, false, kTablesState },
        { 260, true, kTablesMovedNegativeBlue },
        { 3, true, kTablesMoved },
        { 0, false, kTablesText },
        { 6, false, kTablesText },
        { 256, false, kTablesText },
        { -2, false, kTablesText },
    };
    // One row of three columns. Column 0 carries the state cases; columns 1 and 2 check the
    // backgrounds.
    QStandardItemModel model(1, 3);
    for (const Case& c : cases) {
        const QModelIndex index = model.index(0, 0);
        model.setData(index, c.value, CSTResultsTableDelegate::ROLE_TOLERANCE_STATE);
        model.setData(index, c.moved, CSTResultsTableDelegate::ROLE_MOVED);
        const QImage image = PaintCell(delegate, index, false);
        EXPECT_EQ(image.pixelColor(14, 15), c.at) << c.value << " " << c.moved;
        // The pixel just left of the sample point is text background in every case, so no mark
        // reaches x 13.
        EXPECT_EQ(image.pixelColor(13, 15), kTablesText) << c.value;
        // GetStatePixmap is null exactly for the states drawn with no mark; this ties the
        // painter's choice to the pixmap lookup.
        EXPECT_EQ(delegate.GetStatePixmap(c.value, c.moved).isNull(), c.at == kTablesText) << c.value;
    }

    // The text background of the result column starts 25 pixels in.
    const QImage second = PaintCell(delegate, model.index(0, 1), false);
    const QImage third = PaintCell(delegate, model.index(0, 2), false);
    // The second column's text background starts at the cell's left edge. The third column's
    // starts at 10 + 25 = 35, and x 34 still shows the row picture.
    EXPECT_EQ(second.pixelColor(10, 20), kTablesText);
    EXPECT_EQ(third.pixelColor(10, 20), kTablesNormal);
    EXPECT_EQ(third.pixelColor(34, 20), kTablesNormal);
    EXPECT_EQ(third.pixelColor(35, 20), kTablesText);
    // Its end picture lies one pixel left of the row's end picture.
    EXPECT_EQ(third.pixelColor(128, 20), kTablesText);
    EXPECT_EQ(third.pixelColor(129, 20), kTablesNormal);

    // Focused rows without Qt's highlight; a filler of an empty line never.
    const QImage focused = PaintCell(delegate, model.index(0, 2), true);
    // x 12 lies inside the 4-pixel row start picture (x 10 to 13), so a selected row shows the
    // focused picture there.
    EXPECT_EQ(focused.pixelColor(12, 20), kTablesFocused);
    EXPECT_FALSE(Contains(focused, QColor(255, 0, 0)));
    // A filler marked as an empty line paints the normal row picture even when it is selected.
    model.setData(model.index(0, 2), true, CSTResultsTableDelegate::ROLE_EMPTY_ROW);
    EXPECT_EQ(PaintCell(delegate, model.index(0, 2), true).pixelColor(12, 20), kTablesNormal);

    // Header cells: the header pieces 2 pixels down, nothing else.
    model.setData(model.index(0, 1), true, CSTResultsTableDelegate::ROLE_HEADER);
    const QImage header = PaintCell(delegate, model.index(0, 1), false);
    // y 11 stays white and y 12 shows the header piece: header pieces start at y1 + 2 = 12.
    EXPECT_EQ(header.pixelColor(20, 11), QColor(Qt::white));
    EXPECT_EQ(header.pixelColor(20, 12), kTablesHeader);
    EXPECT_FALSE(Contains(header, kTablesText));

    // The fixed mark over the state.
    model.setData(model.index(0, 0), 1, CSTResultsTableDelegate::ROLE_TOLERANCE_STATE);
    model.setData(model.index(0, 0), true, CSTResultsTableDelegate::ROLE_FIXED);
    EXPECT_EQ(PaintCell(delegate, model.index(0, 0), false).pixelColor(14, 15), kTablesFixed);
}

// Records the keys that reach a line editor while it is shown.
class TablesKeySpy : public QObject {
public:
    // Filters the whole application, so it sees key events sent to any widget, including the line
    // editor inside a modal popup.
    TablesKeySpy() { qApp->installEventFilter(this); }
    ~TablesKeySpy() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* line = qobject_cast<CJXLineEdit*>(watched);
        // Only key releases on visible CJXLineEdit widgets are recorded. The filter always returns
        // false, so every event still reaches its target.
        if (line && line->isVisible() && event->type() == QEvent::KeyRelease)
            lineKeys << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
    QList<int> lineKeys;
};

// Runs `act` with the mode list: picks the id, or cancels with -1.
void TablesChooseMode(QObject* context, int id, QList<int>* checked)
{
    // Arms a handler for the next modal CJXListPopup; callers arm it before the call that opens
    // the popup. The ids of checked items are appended to *checked each time, so a list reused
    // across calls keeps earlier entries. A negative id posts 0x3009 to the popup. Any other id
    // selects that item and posts 0x3008 to the list.
    k4test::WhenModalRuns<CJXListPopup>(context, [id, checked](CJXListPopup* popup) {
        const CJXOptionList& list = popup->GetList()->GetContent();
        for (const CJXOptionListItem& item : list.m_items) {
            if (item.m_eCheckState == Qt::Checked)
                *checked << item.m_iId;
        }
        if (id < 0) {
            k4test::PostKeys(popup, { 0x3009 });
            return;
        }
        // IndexById turns the option id into the list row that SetSelectedItem takes.
        popup->GetList()->SetSelectedItem(list.IndexById(id));
        k4test::PostKeys(popup->GetList(), { 0x3008 });
    });
}

// Types into the value editor (keeping what it started with), or closes it
// with a null text.
void TablesTypeValue(QObject* context, const char* typed, QString* started)
{
    // Arms a handler for the next modal CJXEditorPopup. It records the editor's starting text if
    // asked. A null text ends the editor with RESULT_CLOSED, so nothing is entered.
    k4test::WhenModalRuns<CJXEditorPopup>(context, [typed, started](CJXEditorPopup* editor) {
        if (started)
            *started = editor->GetLineEditor()->text();
        if (!typed) {
            editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
            return;
        }
        // After the keys already on their way to it.
        QTimer::singleShot(20, editor, [editor, typed] {
            editor->GetLineEditor()->setText(typed);
            k4test::PostKeys(editor, { 0x3008 });
        });
    });
}

// Walks the tolerances screen from automatic to manual mode and back. It covers the locking of the
// value row, digit entry through the editor, refused and accepted values, the band limits and the
// clear key.
TEST_F(StraightTablesTest, ToleranceModeGovernsTheValueRow)
{
    UseSettings({ { "JX_CURRENT_RESULTS_RESOLUTION", "1" } });
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);
    ASSERT_TRUE(Grid()->IsCurrentToleranceAuto());
    CSTTolerances* screen = Open<CSTTolerances>(1);
    ASSERT_NE(screen, nullptr);
    CSTTolerancesTableWidget* table = screen->m_pTableWidget;
    // Row 0 holds the mode, row 1 the value. In automatic mode the value cell is disabled and the
    // table is locked.
    EXPECT_EQ(table->item(0, 1)->text(), Text(5124));
    EXPECT_EQ(table->item(1, 0)->text(), Text(5116));
    EXPECT_FALSE(table->item(1, 1)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(table->m_bLocked);
    EXPECT_EQ(StatusText(), Text(5126));
    // While the table is locked, down keeps the current row on the mode row, and a digit is
    // refused.
    Press(table, 0x3003);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_FALSE(screen->OnNumericKey(0x3011));

    // The mode list: cancelled nothing, manual unlocks the value row.
    QList<int> checked;
    // The handler is armed before slotUserChoose(0), because the mode list runs modally inside
    // that call. Cancelling leaves the mode automatic, and the list showed option 1 checked.
    TablesChooseMode(screen, -1, &checked);
    screen->slotUserChoose(0);
    EXPECT_TRUE(Grid()->IsCurrentToleranceAuto());
    EXPECT_EQ(checked, QList<int>({ 1 }));
    // Choosing option 0 makes the tolerance manual, enables the value cell and unlocks the table.
    TablesChooseMode(screen, 0, &checked);
    screen->slotUserChoose(0);
    EXPECT_FALSE(Grid()->IsCurrentToleranceAuto());
    EXPECT_EQ(table->item(0, 1)->text(), Text(5115));
    EXPECT_TRUE(table->item(1, 1)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(table->m_bLocked);

    // A digit on the value row starts the editor with it.
    Press(table, 0x3003);
    ASSERT_EQ(table->currentRow(), 1);
    EXPECT_EQ(StatusText(), Text(5127));
    // The digit reaches the running editor's line (what it types there is
    // the keypad map's, which this data folder lacks).
    TablesKeySpy spy;
    // The editor handler is armed first, since OnNumericKey opens the editor modally. The spy then
    // shows that the digit itself reached the editor's line.
    TablesTypeValue(screen, "0.1", nullptr);
    EXPECT_TRUE(screen->OnNumericKey(0x3011));
    EXPECT_EQ(spy.lineKeys, QList<int>({ 0x3011 }));
    // Both stored values take the entered 0.1.
    EXPECT_DOUBLE_EQ(FirstTolerance()->GetToleranceManualValue(CBWTolerance::STORED_FIRST).GetValue(), 0.1);
    EXPECT_DOUBLE_EQ(FirstTolerance()->GetToleranceManualValue(CBWTolerance::STORED_SECOND).GetValue(), 0.1);
    // As typed; the band limits keep the screen's decimals.
    EXPECT_EQ(table->item(1, 1)->text(), "0.1 mm");
    // Levels 0 to 3 are the tolerance, its half, quarter and tenth. For 0.1: 0.100, 0.050, 0.025
    // and 0.010, shown with three decimals under this resolution setting. A negative limit adds a
    // minus, and level 4 has no text.
    const QStringList positive { "0.100", "0.050", "0.025", "0.010" };
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(screen->GetThresholdText(level, false), positive[level]);
        EXPECT_EQ(screen->GetThresholdText(level, true), "-" + positive[level]);
    }
    EXPECT_EQ(screen->GetThresholdText(4, false), QString());

    // The limits are centred on their places in tiny digits.
    screen->resize(320, 240);
    QImage shown(screen->size(), QImage::Format_ARGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        screen->PaintWidget(painter, screen->rect());
    }
    struct Place {
        QString text;
        int x, y;
    };
    for (const Place& place :
        { Place { "0.100", 285, 150 }, Place { "-0.010", 129, 104 }, Place { "0.025", 204, 127 } }) {
        // The number is centred on its place. For example, a text 20 wide placed at x 285 starts
        // at 285 - 10 = 275.
        const QSize size = CJXPainter::GetTinyNumberSize(place.text);
        QImage expected(shown.size(), QImage::Format_ARGB32);
        expected.fill(QColor(240, 240, 240));
        QPainter painter(&expected);
        CJXPainter::DrawTinyNumber(painter, place.x - size.width() / 2, place.y, place.text);
        // A margin of 2 pixels on each side also proves that nothing else is drawn right next to
        // the number.
        const QRect around(place.x - size.width() / 2 - 2, place.y - 2, size.width() + 4, size.height() + 4);
        EXPECT_EQ(shown.copy(around), expected.copy(around)) << place.text.toStdString();
    }
    // The saved images are only for looking at; no expectation reads them.
    shown.save(k4test::Sysroot() + "/tolerances-screen.png");
    screen->grab().save(k4test::Sysroot() + "/tolerances-screen-grab.png");

    // Refused entries and a closed editor leave the value.
    for (const char* typed : { "1001", static_cast<const char*>(nullptr) }) {
        StraightBoxAnswerer boxes(CJXMessageBox::BUTTON_OK);
        TablesTypeValue(screen, typed, nullptr);
        screen->slotUserChoose(1);
        EXPECT_DOUBLE_EQ(
            FirstTolerance()->GetToleranceManualValue(CBWTolerance::STORED_SECOND).GetValue(), 0.1);
        EXPECT_EQ(boxes.texts.size(), typed ? 1 : 0);
    }
    // "1000" is accepted where "1001" was refused.
    TablesTypeValue(screen, "1000", nullptr);
    screen->slotUserChoose(1);
    EXPECT_DOUBLE_EQ(
        FirstTolerance()->GetToleranceManualValue(CBWTolerance::STORED_SECOND).GetValue(), 1000.0);

    // C on the value row clears the value, on the mode row goes automatic.
    EXPECT_TRUE(screen->OnHardKey(0x300E));
    EXPECT_EQ(table->item(1, 1)->text(), "---");
    EXPECT_EQ(screen->GetThresholdText(0, true), "---");
    EXPECT_FALSE(Grid()->IsCurrentToleranceAuto());
    // Up to the mode row, where the same key returns to automatic mode and locks the table again.
    Press(table, 0x3002);
    EXPECT_TRUE(screen->OnHardKey(0x300E));
    EXPECT_TRUE(Grid()->IsCurrentToleranceAuto());
    EXPECT_TRUE(table->m_bLocked);
}

// The band limits are painted by the window under the table: a new mode or
// value repaints them at once, not with the next key.
TEST_F(StraightTablesTest, BandLimitsAreRepaintedWhenTheToleranceChanges)
{
    // PaintSpy collects the regions painted on the screen. repainted() processes pending events,
    // checks that both outer limit points were painted, then resets the region. Each check
    // therefore sees only the repaint after the latest change.
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);
    SetTolerance(0.05);
    CSTTolerances* screen = Open<CSTTolerances>(1);
    ASSERT_NE(screen, nullptr);
    screen->show();
    QCoreApplication::processEvents();
    // The outer limits, away from the popups.
    const QPoint limits[] = { QPoint(32, 152), QPoint(285, 152) };
    k4test::PaintSpy spy(screen);
    const auto repainted = [&] {
        QCoreApplication::processEvents();
        bool all = true;
        for (const QPoint& limit : limits)
            all = all && spy.painted.contains(limit);
        spy.painted = QRegion();
        return all;
    };
    QList<int> checked;
    // Automatic mode is set through the mode list, manual mode through the menu, and a new value
    // through the editor. Each path must repaint the limits without a further key.
    TablesChooseMode(screen, CSTTolerances::MODE_AUTOMATIC, &checked);
    screen->slotUserChoose(0);
    ASSERT_TRUE(Grid()->IsCurrentToleranceAuto());
    EXPECT_TRUE(repainted()) << "automatic";
    screen->OnMenuOption(CSTTolerances::MENU_MANUAL);
    ASSERT_FALSE(Grid()->IsCurrentToleranceAuto());
    EXPECT_TRUE(repainted()) << "manual";
    TablesTypeValue(screen, "0.2", nullptr);
    screen->slotUserChoose(1);
    // Typed 0.2 shows its limit with two decimals, as the screen's precision asks.
    ASSERT_EQ(screen->GetThresholdText(0, false), "0.20");
    EXPECT_TRUE(repainted()) << "typed";
}

TEST_F(StraightTablesTest, AManualToleranceShowsAsTyped)
{
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);
    SetTolerance(0.2);
    CSTTolerances* screen = Open<CSTTolerances>(1);
    ASSERT_NE(screen, nullptr);
    // Millimetres, then mils.
    for (const char* unit : { "1", "2" }) {
        UseSettings({ { "JX_CURRENT_LENGTH_UNIT", unit } });
        for (const char* typed : { "0.5", "0.05", "1.25", "12.5" }) {
            SCOPED_TRACE(std::string(typed) + " in unit " + unit);
            TablesTypeValue(screen, typed, nullptr);
            screen->slotUserChoose(1);
            const CBValue& value = Grid()->GetCurrentToleranceValue(CBWTolerance::AXIS_BOTH);
            EXPECT_NEAR(value.GetUnitValue(), QString(typed).toDouble(), 1e-9);
            EXPECT_EQ(screen->m_pTableWidget->item(1, 1)->text(),
                QString(typed) + " " + CJXUnit::GetEnglishUnit(value.SelectUnit()));
        }
    }
}

// The tolerance is written as the statistics, the flatness program and both
// reports write every value: the number, a blank, the unit.
TEST_F(StraightTablesTest, TheToleranceIsWrittenWithABlankBeforeItsUnit)
{
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);
    SetTolerance(0.4);
    CSTTolerances* tolerances = Open<CSTTolerances>(1);
    ASSERT_NE(tolerances, nullptr);
    // The tolerance set in code shows with the screen's two decimals ("0.40"). A typed one shows
    // as typed ("1").
    EXPECT_EQ(tolerances->m_pTableWidget->item(1, 1)->text(), "0.40 mm");
    TablesTypeValue(tolerances, "1", nullptr);
    tolerances->slotUserChoose(1);
    EXPECT_EQ(tolerances->m_pTableWidget->item(1, 1)->text(), "1 mm");
    CSTResultsStatistics* statistics = Open<CSTResultsStatistics>(2);
    ASSERT_NE(statistics, nullptr);
    // The statistics' maximum also ends in blank, unit, blank, as the statistics pad their values.
    EXPECT_TRUE(statistics->m_pTableWidget->item(0, 1)->text().endsWith(" mm "))
        << statistics->m_pTableWidget->item(0, 1)->text().toStdString();
}

TEST_F(StraightTablesTest, ToleranceLimitsFollowTheUnitAndCancelRestores)
{
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);
    // A tolerance of exactly 0 checks the sign rule: its negative limit has no minus.
    SetTolerance(0.0);
    CSTTolerances* screen = Open<CSTTolerances>(1);
    ASSERT_NE(screen, nullptr);
    // Low resolution: two decimals; a tolerance of 0 has no sign.
    EXPECT_EQ(screen->m_iPrecision, 2);
    EXPECT_EQ(screen->GetThresholdText(0, true), "0.00");
    EXPECT_EQ(screen->m_pTableWidget->item(1, 1)->text(), "0.00 mm");

    // The stored manual values are changed behind the screen's back. The restore below must still
    // bring back the state the screen opened with, not these values.
    FirstTolerance()->SetToleranceManualValue(0.5, CBWTolerance::STORED_FIRST);
    FirstTolerance()->SetToleranceManualValue(0.5, CBWTolerance::STORED_SECOND);
    {
        // In manual mode the menu holds option 3 and not option 4; option 3 makes the tolerance
        // automatic.
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        EXPECT_NE(menu.GetOptions().ItemById(3), nullptr);
        EXPECT_EQ(menu.GetOptions().ItemById(4), nullptr);
    }
    screen->OnMenuOption(3);
    EXPECT_TRUE(Grid()->IsCurrentToleranceAuto());

    // No keeps the changes and the screen; Yes restores the opening's state.
    {
        // Answering No to the question Text(5006) keeps the automatic mode. The box is opened with
        // -1 as its unattended value.
        StraightBoxAnswerer no(CJXMessageBox::BUTTON_NO);
        screen->OnMenuOption(2);
        EXPECT_EQ(no.texts, QStringList({ Text(5006) }));
        EXPECT_EQ(no.unattended, QList<int>({ -1 }));
    }
    EXPECT_TRUE(Grid()->IsCurrentToleranceAuto());
    {
        // Yes brings back the opening state: manual mode, the stored value 0.0 (not the 0.5
        // written behind the screen's back) and an unlocked table.
        StraightBoxAnswerer yes(CJXMessageBox::BUTTON_YES);
        screen->OnMenuOption(2);
    }
    EXPECT_FALSE(FirstTolerance()->IsAuto());
    EXPECT_DOUBLE_EQ(FirstTolerance()->GetToleranceManualValue(CBWTolerance::STORED_FIRST).GetValue(), 0.0);
    EXPECT_FALSE(screen->m_pTableWidget->m_bLocked);

    // Inch units: the band limits have one decimal.
    UseSettings({ { "JX_CURRENT_LENGTH_UNIT", "2" } });
    // Under unit setting 2, a typed 10 gives limits with one decimal: 10.0 for the tolerance and
    // -5.0 for its negative half.
    TablesTypeValue(screen, "10", nullptr);
    screen->slotUserChoose(1);
    ASSERT_NE(CJXUnit::GetEnglishUnit(Grid()->GetCurrentToleranceValue(CBWTolerance::AXIS_BOTH).SelectUnit()), "mm");
    EXPECT_EQ(screen->GetThresholdText(0, false), "10.0");
    EXPECT_EQ(screen->GetThresholdText(1, true), "-5.0");
}

// Back leaves as the accept option does and keeps what was changed, as on
// the flatness program's tolerances screen.
TEST_F(StraightTablesTest, ToleranceBackLeavesLikeAcceptKeepingTheChange)
{
    enum { BACK, ACCEPT };
    enum { TYPED_VALUE, WENT_AUTOMATIC };
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);
    // Each of the four passes resets the tolerance to a manual 0.2 and opens the tolerances screen
    // over window 30002. Leaving by either path must return to 30002 with the change kept.
    for (int leave : { BACK, ACCEPT }) {
        for (int change : { TYPED_VALUE, WENT_AUTOMATIC }) {
            SCOPED_TRACE(testing::Message() << "leave " << leave << ", change " << change);
            SetTolerance(0.2);
            ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(30002, QVariant(), -1));
            CSTTolerances* screen = Open<CSTTolerances>(1);
            ASSERT_NE(screen, nullptr);
            ASSERT_EQ(CJXWindowManager::GetTopWindowId(), 1);
            if (change == TYPED_VALUE) {
                // The value row is selected before the digit, because a digit on the mode row does
                // not start the editor.
                screen->m_pTableWidget->selectRow(1);
                TablesTypeValue(screen, "0.5", nullptr);
                ASSERT_TRUE(screen->OnNumericKey(0x3011));
            } else {
                screen->OnMenuOption(CSTTolerances::MENU_AUTOMATIC);
            }
            if (leave == BACK)
                EXPECT_TRUE(screen->OnHardKey(0x3009));
            else
                screen->OnMenuOption(CSTTolerances::MENU_ACCEPT);
            EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30002);
            EXPECT_EQ(Grid()->IsCurrentToleranceAuto(), change == WENT_AUTOMATIC);
            EXPECT_DOUBLE_EQ(FirstTolerance()->GetToleranceManualValue(CBWTolerance::STORED_SECOND).GetValue(),
                change == TYPED_VALUE ? 0.5 : 0.2);
        }
    }
}

// With no line, every call must return without effect. Only the empty limit, the refused digit and
// the consumed clear key are checked.
TEST_F(StraightTablesTest, TolerancesWithoutALineShowNothingAndEditNothing)
{
    CSTTolerances* screen = Open<CSTTolerances>(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetThresholdText(0, false), QString());
    EXPECT_FALSE(screen->OnNumericKey(0x3011));
    EXPECT_TRUE(screen->OnHardKey(0x300E));
    screen->slotUserChoose(0);
    screen->slotUserChoose(1);
    screen->RestoreToleranceState();
    screen->grab();
}

TEST_F(StraightTablesTest, ResultsTableRowsFollowThePoints)
{
    QList<double> positions;
    for (int i = 0; i < 10; ++i)
        positions << 100.0 * i;
    MakeLineAt(positions);
    ReadAll(0.01);
    SetTolerance(0.05);
    // Point 6 is focused before the screen opens, so the table opens on row 6 with rows 3 to 6
    // visible: the focused row is the last of four.
    CWEViewSingleLine::GetInstance()->SetFocusedPosition(QPair<int, int>(6, 0));
    // Point 4 is hidden before the table fills, to check how a hidden row is shown.
    Grid()->GetPoint(4, 0)->SetVisible(false);
    CSTResultsTable* screen = Open<CSTResultsTable>(3);
    ASSERT_NE(screen, nullptr);
    CSTResultsTableWidget* table = screen->m_pTableWidget;
    // With this sensor the tolerance axis is 1.
    EXPECT_EQ(int(Grid()->GetWork()->GetParameters().m_ResultsParameters.GetToleranceAxis()), 1);
    EXPECT_EQ(table->rowCount(), 10);
    EXPECT_EQ(table->m_iResultRowCount, 10);
    EXPECT_EQ(table->currentRow(), 6);
    EXPECT_EQ(table->m_iFirstVisibleRow, 3);
    // Each cell text ends with two blanks, for example "1  ".
    EXPECT_EQ(table->item(0, 0)->text(), "1  ");
    EXPECT_EQ(table->item(2, 1)->text(), Grid()->GetPointPosition(2).GetString(true) + "  ");
    QString result;
    ASSERT_TRUE(Grid()->GetResultsCalculator()->GetPointResultStringAt(2, 0, result, EDirection(1)));
    EXPECT_EQ(table->item(2, 2)->text(), result + "  ");
    // The result cell's state is the point's tolerance range on the second axis plus one, the
    // numbering the painter's marks use.
    EXPECT_EQ(table->item(2, 2)->data(CSTResultsTableDelegate::ROLE_TOLERANCE_STATE).toInt(),
        int(Grid()->GetResultsCalculator()->GetPointToleranceRangeAt(2, 0, CBWTolerance::AXIS_SECOND)) + 1);
    // The position column carries state -2, which in the painter test draws no mark.
    EXPECT_EQ(table->item(2, 1)->data(CSTResultsTableDelegate::ROLE_TOLERANCE_STATE).toInt(), -2);
    // A hidden point: its result blank and only the hidden mark.
    EXPECT_EQ(table->item(4, 2)->text(), "---  ");
    EXPECT_TRUE(table->item(4, 2)->data(CSTResultsTableDelegate::ROLE_HIDDEN).toBool());
    EXPECT_FALSE(table->item(4, 2)->data(CSTResultsTableDelegate::ROLE_NOT_EVALUATED).toBool());
    EXPECT_EQ(screen->m_pHeaderTableWidget->item(0, 2)->text(), Text(5252) + " [mm] ");
    EXPECT_EQ(screen->m_pHeaderTableWidget->item(0, 0)->text(), Text(5226) + " ");
    screen->grab().save(k4test::Sysroot() + "/results-table.png");

    // Up and down move the view's focused point with the row.
    Press(table, 0x3003);
    EXPECT_EQ(table->currentRow(), 7);
    EXPECT_EQ(CWEViewSingleLine::GetInstance()->GetFocusedPosition().first, 7);
    // Row 7 scrolls the window to rows 4 to 7.
    EXPECT_EQ(table->m_iFirstVisibleRow, 4);
    Press(table, 0x3002);
    EXPECT_EQ(CWEViewSingleLine::GetInstance()->GetFocusedPosition().first, 6);
    // Long down, pressed on the table, focuses the last point and shows
    // the last four rows: the scroll arrows follow the first visible row.
    Press(table, 0x3007);
    EXPECT_EQ(table->currentRow(), 9);
    EXPECT_EQ(CWEViewSingleLine::GetInstance()->GetFocusedPosition().first, 9);
    EXPECT_EQ(table->m_iFirstVisibleRow, 6);
    Press(table, 0x3006);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(CWEViewSingleLine::GetInstance()->GetFocusedPosition().first, 0);
    EXPECT_EQ(table->m_iFirstVisibleRow, 0);
    // A single-axis sensor: no direction keys.
    EXPECT_FALSE(screen->OnJoystickLong(0x3004));
    EXPECT_FALSE(screen->OnNumericKey(0x3018));
    EXPECT_EQ(screen->m_eDirection, 1);

    // Enter on a hidden point explains and changes nothing.
    table->setCurrentCell(4, 0);
    {
        StraightBoxAnswerer ok(CJXMessageBox::BUTTON_OK);
        Press(table, 0x3008);
        // The box shows Text(10005), and the hidden point stays free.
        EXPECT_EQ(ok.texts, QStringList({ Text(10005) }));
    }
    EXPECT_FALSE(Grid()->GetPoint(4, 0)->IsFixed());
    // On a free point with reference 1 it asks first.
    Grid()->SetResultReference(CBWResultsParameters::REFERENCE_POINTS);
    table->setCurrentCell(2, 0);
    {
        StraightBoxAnswerer no(CJXMessageBox::BUTTON_NO);
        Press(table, 0x3008);
        EXPECT_EQ(no.texts, QStringList({ Text(5253) }));
    }
    EXPECT_FALSE(Grid()->GetPoint(2, 0)->IsFixed());
    EXPECT_EQ(int(Grid()->GetResultReference()), 1);
    {
        StraightBoxAnswerer yes(CJXMessageBox::BUTTON_YES);
        Press(table, 0x3008);
    }
    // Yes fixes the point and moves the reference to 2. The result cell's ROLE_FIXED makes the
    // painter draw the fixed mark, and the status line shows Text(5246).
    EXPECT_TRUE(Grid()->GetPoint(2, 0)->IsFixed());
    EXPECT_EQ(int(Grid()->GetResultReference()), 2);
    EXPECT_TRUE(table->item(2, 2)->data(CSTResultsTableDelegate::ROLE_FIXED).toBool());
    EXPECT_EQ(StatusText(), Text(5246));
}

TEST_F(StraightTablesTest, ResultsTableHeaderNamesTheUnitOfEachColumn)
{
    // Positions are lengths, results small distances: in inch units they
    // are shown in different units.
    const struct {
        const char* system;
        const char* position;
        const char* result;
    } cases[] = { { "1", "mm", "mm" }, { "2", "inch", "mil" }, { "3", "inch", "thou" } };
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        UseSettings({ { "JX_CURRENT_LENGTH_UNIT", c.system } });
        // A screen built directly for each unit setting. WindowCreated, then UpdateHeader, then
        // RemoveAll and FillTable rebuild the header and rows under that setting.
        CSTResultsTable screen;
        screen.WindowCreated();
        screen.UpdateHeader();
        screen.m_pTableWidget->RemoveAll();
        screen.FillTable();
        EXPECT_EQ(screen.m_pHeaderTableWidget->item(0, 1)->text(), Text(5087) + " [" + c.position + "] ");
        EXPECT_EQ(screen.m_pHeaderTableWidget->item(0, 2)->text(), Text(5252) + " [" + c.result + "] ");
        // The rows are in the unit their column names.
        EXPECT_EQ(screen.m_pTableWidget->item(1, 1)->text(),
            Grid()->GetPointPosition(1).GetString(true) + "  ");
        // The position cell uses the unit that the header names for its column.
        EXPECT_EQ(CJXUnit::GetEnglishUnit(Grid()->GetPointPosition(1).SelectUnit()), c.position);
    }
}

TEST_F(StraightTablesTest, ResultsTableFillsShortAndEmptyLines)
{
    struct Case {
        QList<double> line;
        int selectable; // filler rows that can be selected
    };
    // Three points leave one filler that can be selected; an empty line leaves none. Either way
    // the table holds four rows.
    const Case cases[] = { { { 0, 100, 200 }, 1 }, { {}, 0 } };
    for (const Case& c : cases) {
        // The empty case calls Grid() alone, without making a line.
        if (!c.line.isEmpty())
            MakeLineAt(c.line);
        else
            Grid();
        CSTResultsTable screen;
        screen.WindowCreated();
        screen.m_pTableWidget->RemoveAll();
        screen.FillTable();
        CSTResultsTableWidget* table = screen.m_pTableWidget;
        EXPECT_EQ(table->rowCount(), 4) << c.line.size();
        EXPECT_EQ(table->m_iResultRowCount, c.line.size());
        int selectable = 0;
        // Fillers have an empty position, and ROLE_EMPTY_ROW is set on them only when the line is
        // empty.
        for (int row = c.line.size(); row < 4; ++row) {
            EXPECT_EQ(table->item(row, 1)->text(), QString());
            const bool empty = table->item(row, 0)->data(CSTResultsTableDelegate::ROLE_EMPTY_ROW).toBool();
            EXPECT_EQ(empty, c.line.isEmpty());
            if (table->item(row, 0)->flags() & Qt::ItemIsSelectable)
                ++selectable;
        }
        EXPECT_EQ(selectable, c.selectable) << c.line.size();
        // Down never leaves the result rows.
        table->setCurrentCell(0, 0);
        // Five downs stop on the last result row: row 2 for three points, row 0 with none.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(table->OnJoystick(0x3003));
        EXPECT_EQ(table->currentRow(), c.line.isEmpty() ? 0 : c.line.size() - 1);
        screen.grab();
        // The grid is removed so the next case builds its own line.
        if (!c.line.isEmpty())
            Grid()->RemoveCurrentGrid();
    }
}

TEST_F(StraightTablesTest, ResultsTableNumbersPointsFromOneWithTheirWidth)
{
    QList<double> positions;
    for (int i = 0; i < 100; ++i)
        positions << 10.0 * i;
    MakeLineAt(positions);
    CSTResultsTable screen;
    screen.WindowCreated();
    // Point numbers start at 1 and are padded to four characters: "99" takes two blanks, "100"
    // one.
    EXPECT_EQ(screen.m_pTableWidget->item(98, 0)->text(), "99  ");
    EXPECT_EQ(screen.m_pTableWidget->item(99, 0)->text(), "100 ");
}

TEST_F(StraightTablesTest, ResultsTableWithoutCalculatorHoldsOnlyFillers)
{
    // Without a line the results calculator is never built. Filling, updating and toggling must
    // still run; the table holds only fillers, state -2 and an empty result.
    CSTResultsTable screen;
    screen.WindowCreated();
    screen.FillTable();
    screen.UpdateTable();
    EXPECT_EQ(screen.m_pTableWidget->m_iResultRowCount, 0);
    EXPECT_EQ(screen.GetToleranceState(0), -2);
    EXPECT_EQ(screen.GetResultText(0), QString());
    screen.ToggleFixedPoint();
    screen.grab();
}

TEST_F(StraightTablesTest, StatisticsShowTheValuesAndTheRangeCounts)
{
    QList<double> positions;
    for (int i = 0; i < 12; ++i)
        positions << 100.0 * i;
    MakeLineAt(positions);
    ReadAll(0.01);
    // Within a tenth of the tolerance: perfect.
    SetTolerance(1.0);
    CSTResultsStatistics* screen = Open<CSTResultsStatistics>(2);
    ASSERT_NE(screen, nullptr);
    CSTTolerancesTableWidget* table = screen->m_pTableWidget;
    EXPECT_TRUE(table->m_bLocked);
    // Row 0 is the maximum and row 3 the average. Each is GetResultString's text followed by " mm
    // ".
    EXPECT_EQ(table->item(0, 0)->text(), Text(5093) + " ");
    CBWResultsCalculator* calculator = Grid()->GetResultsCalculator();
    const double maximum = calculator->GetMaximumValue(EDirection(1), true);
    EXPECT_EQ(table->item(0, 1)->text(), CBWResultsCalculator::GetResultString(maximum) + " mm ");
    EXPECT_EQ(table->item(3, 1)->text(),
        CBWResultsCalculator::GetResultString(calculator->GetAverageValue(EDirection(1), true)) + " mm ");
    // GetResultString rounds to two decimals: 0.123 becomes "0.12".
    EXPECT_EQ(CBWResultsCalculator::GetResultString(0.123), "0.12");

    // Every point is perfect: 12 under the perfect range, 0 elsewhere.
    EXPECT_EQ(screen->CountPointsInRange(4), 12);
    EXPECT_EQ(screen->CountPointsInRange(0x100), 0);
    screen->resize(320, 240);
    QImage shown(screen->size(), QImage::Format_ARGB32);
    shown.fill(Qt::white);
    // The expected image uses the same font as the screen's painter, so drawText there must match
    // DrawRangeCounts pixel for pixel.
    QFont font = CDSDisplayScheme::GetFont(9);
    font.setPointSize(8);
    {
        QPainter painter(&shown);
        painter.setFont(font);
        screen->DrawRangeCounts(painter);
    }
    struct Count {
        QString text;
        int x;
    };
    QImage expected(shown.size(), QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(font);
        // The single-digit counts stand about 35 apart from x 16. The two-digit "12" starts at 152
        // instead of 156, moved left for its extra digit.
        for (const Count& count : { Count { "0", 16 }, Count { "0", 51 }, Count { "0", 86 },
                 Count { "0", 121 }, Count { "12", 152 }, Count { "0", 191 }, Count { "0", 226 },
                 Count { "0", 260 }, Count { "0", 294 } })
            painter.drawText(count.x, 207, count.text);
    }
    // The whole image is compared, so DrawRangeCounts draws nothing but the nine counts.
    EXPECT_EQ(shown, expected);
    screen->grab().save(k4test::Sysroot() + "/statistics.png");

    // The reference item offers only the other reference; the 0 key needs
    // the two-axis sensor.
    Grid()->SetResultReference(CBWResultsParameters::REFERENCE_POINTS);
    {
        CJXMenu menu(screen);
        screen->InitializeMenu(menu);
        const CJXOptionListItem* reference = menu.GetOptions().ItemById(2);
        ASSERT_NE(reference, nullptr);
        ASSERT_NE(reference->GetSubItems(), nullptr);
        // The reference item holds exactly one sub-item, id 6.
        EXPECT_EQ(reference->GetSubItems()->m_items.size(), 1);
        EXPECT_EQ(reference->GetSubItems()->m_items.first().m_iId, 6);
    }
    EXPECT_FALSE(screen->OnNumericKey(0x3018));
    EXPECT_EQ(screen->m_eDirection, 1);
    // The statistics table is locked, so down keeps the current row on row 0.
    Press(table, 0x3003);
    EXPECT_EQ(table->currentRow(), 0);

    // Choosing reference 2 refreshes the values.
    screen->OnMenuOption(6);
    EXPECT_EQ(int(Grid()->GetResultReference()), 2);
    EXPECT_EQ(table->item(0, 1)->text(),
        CBWResultsCalculator::GetResultString(calculator->GetMaximumValue(EDirection(1), true)) + " mm ");
    screen->OnMenuOption(8);
    EXPECT_EQ(int(Grid()->GetWork()->GetParameters().m_ResultsParameters.GetResultType()), 1);
}

TEST_F(StraightTablesTest, StatisticsCountsMoveLeftWithTheirDigits)
{
    struct Case {
        int points;
        int x;
    };
    // With 7 points the perfect count starts at x 156; with 100 points it starts at 147, 9 further
    // left for its two extra digits.
    for (const Case& c : { Case { 7, 156 }, Case { 100, 147 } }) {
        QList<double> positions;
        for (int i = 0; i < c.points; ++i)
            positions << 10.0 * i;
        MakeLineAt(positions);
        ReadAll(0.01);
        SetTolerance(1.0);
        // The screen is built but not opened; CountPointsInRange and DrawRangeCounts work from the
        // grid alone.
        CSTResultsStatistics screen;
        ASSERT_EQ(screen.CountPointsInRange(4), c.points);
        QImage shown(320, 240, QImage::Format_ARGB32);
        shown.fill(Qt::white);
        QImage expected = shown;
        QPainter painter(&shown);
        screen.DrawRangeCounts(painter);
        painter.end();
        QPainter reference(&expected);
        reference.drawText(c.x, 207, QString::number(c.points));
        reference.end();
        // Only a 40 x 40 area round the perfect count is compared; the other counts are drawn
        // there too.
        const QRect perfect(140, 180, 40, 40);
        EXPECT_EQ(shown.copy(perfect), expected.copy(perfect)) << c.points;
        Grid()->RemoveCurrentGrid();
    }
}

TEST_F(StraightTablesTest, StatisticsWithoutCalculatorKeepTheirValues)
{
    // Without a line, opening leaves the value cells empty, and every range counts 0, negative
    // ranges included. Options 5 and 7 must return without effect.
    CSTResultsStatistics screen;
    screen.WindowCreated();
    screen.WindowOpen();
    EXPECT_EQ(screen.m_pTableWidget->item(0, 1)->text(), QString());
    for (int range : { 0, 1, 2, 3, 4, 0x100, 0x103 })
        EXPECT_EQ(screen.CountPointsInRange(range), 0);
    screen.OnMenuOption(5);
    screen.OnMenuOption(7);
    screen.grab();
}

// With the two-axis sensor both directions are judged, each against its own
// automatic tolerance: the value row names both, the band picture shows one
// of them by name and the 0 key switches it, as on the results screens.
TEST_F(StraightTablesTest, TwoAxisTolerancesShowEachDirectionsTolerance)
{
    MakeLineAt({ 0, 100, 200 });
    // The middle point 0.40 above and 2.00 beside the line through the ends.
    const double readings[][2] = { { 0.0, 0.0 }, { 2.0, 0.4 }, { 0.0, 0.0 } };
    for (int i = 0; i < 3; ++i) {
        CBValue horizontal;
        horizontal = readings[i][0];
        CBValue vertical;
        vertical = readings[i][1];
        CBWManualMeasurement measurement;
        measurement.SetValues(horizontal, vertical);
        ASSERT_NE(Grid()->GetPoint(i, 0)->AddMeasurement(&measurement, true, true), nullptr);
    }
    ASSERT_TRUE(Grid()->IsCurrentToleranceAuto());
    // As the graphs name them.
    const QString V = Text(5256);
    const QString H = "H";

    // One direction judged: one value and its limits; 0 is no key here.
    PutSensorOnChannel(1);
    CSTTolerances* screen = Open<CSTTolerances>(1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->m_pTableWidget->item(1, 1)->text(), "0.40 mm");
    EXPECT_EQ(screen->GetThresholdText(0, false), "0.40");
    EXPECT_FALSE(screen->OnNumericKey(0x3018));
    EXPECT_EQ(screen->GetThresholdText(0, false), "0.40");
    // The screen is left for window 30000 before the sensor changes.
    ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(30000, QVariant(), -1));

    PutSensorOnChannel(14);
    ASSERT_TRUE(CSTApplication::IsVeskGyrSensor());
    screen = Open<CSTTolerances>(1);
    ASSERT_NE(screen, nullptr);
    CSTTolerancesTableWidget* table = screen->m_pTableWidget;
    // The two automatic tolerances follow the middle point's offsets: 0.40 vertical and 2.00
    // horizontal.
    EXPECT_EQ(table->item(1, 1)->text(), V + " 0.40 mm, " + H + " 2.00 mm");
    screen->resize(320, 240);
    // Turns on the layout's noting, paints the screen with grab, turns it off and returns the
    // texts the layout recorded. If the screen is not a CJXDrawnLayout, the list stays empty.
    const auto bandCaption = [screen] {
        CJXDrawnLayout::SetNoting(true);
        screen->grab();
        CJXDrawnLayout::SetNoting(false);
        QStringList captions;
        if (const auto* drawn = dynamic_cast<const CJXDrawnLayout*>(screen))
            for (const CJXDrawnLayout::Text& text : drawn->DrawnTexts())
                captions << text.text;
        return captions;
    };
    EXPECT_EQ(bandCaption(), QStringList({ V }));
    EXPECT_EQ(screen->GetThresholdText(0, false), "0.40");
    // The tenth of 0.40 is 0.04, so level 3 reads "-0.04". After the switch the tenth of 2.00
    // reads "-0.20".
    EXPECT_EQ(screen->GetThresholdText(3, true), "-0.04");
    EXPECT_TRUE(screen->OnNumericKey(0x3018));
    EXPECT_EQ(bandCaption(), QStringList({ H }));
    EXPECT_EQ(screen->GetThresholdText(0, false), "2.00");
    EXPECT_EQ(screen->GetThresholdText(3, true), "-0.20");
    EXPECT_TRUE(LevelFitsBetweenTitleAndStatusLine(screen, table));
    // A second 0 switches back to V's limits.
    EXPECT_TRUE(screen->OnNumericKey(0x3018));
    EXPECT_EQ(screen->GetThresholdText(0, false), "0.40");

    // A manual tolerance is the same in both directions; 0 on the value row
    // starts the entry.
    screen->OnMenuOption(CSTTolerances::MENU_MANUAL);
    TablesTypeValue(screen, "0.5", nullptr);
    screen->slotUserChoose(1);
    EXPECT_EQ(table->item(1, 1)->text(), V + " 0.5 mm, " + H + " 0.5 mm");
    Press(table, 0x3003);
    ASSERT_EQ(table->currentRow(), 1);
    TablesTypeValue(screen, "0.6", nullptr);
    // On the value row the 0 key starts the entry instead of switching direction, so the caption
    // stays V.
    EXPECT_TRUE(screen->OnNumericKey(0x3018));
    EXPECT_EQ(table->item(1, 1)->text(), V + " 0.6 mm, " + H + " 0.6 mm");
    EXPECT_EQ(bandCaption(), QStringList({ V }));
}

// The tolerances and statistics tables stand on the frames their screens
// paint round them and end above the status line.
TEST_F(StraightTablesTest, TheTablesStandOnTheirFramesAboveTheStatusLine)
{
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);
    // Every screen listed in kLevelFramedTables is opened by its id, and its tolerances table must
    // stand on its frame.
    for (const LevelFramedTable& framed : kLevelFramedTables)
        EXPECT_TRUE(LevelTableStandsOnItsFrame<CSTTolerancesTableWidget>(Open<CJXWindow>(framed.id), framed));
}

TEST_F(StraightTablesTest, FactoryMakesTheTableScreens)
{
    // A plain CSTWindowManager must create each of the three ids as its own screen class.
    // unique_ptr deletes the windows at the end.
    CSTWindowManager factory;
    std::unique_ptr<CJXWindow> tolerances(factory.CreateWindow(1));
    std::unique_ptr<CJXWindow> statistics(factory.CreateWindow(2));
    std::unique_ptr<CJXWindow> results(factory.CreateWindow(3));
    EXPECT_NE(qobject_cast<CSTTolerances*>(tolerances.get()), nullptr);
    EXPECT_NE(qobject_cast<CSTResultsStatistics*>(statistics.get()), nullptr);
    EXPECT_NE(qobject_cast<CSTResultsTable*>(results.get()), nullptr);
}

TEST_F(StraightTablesTest, TwoAxisSensorTogglesTheShownDirection)
{
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);
    SetTolerance(0.05);
    PutSensorOnChannel(14);
    ASSERT_TRUE(CSTApplication::IsVeskGyrSensor());
    CSTResultsTable* table = Open<CSTResultsTable>(3);
    ASSERT_NE(table, nullptr);
    // With the two-axis sensor the tolerance axis is 2.
    EXPECT_EQ(int(Grid()->GetWork()->GetParameters().m_ResultsParameters.GetToleranceAxis()), 2);
    QTableWidgetItem* header = table->m_pHeaderTableWidget->item(0, 2);
    EXPECT_EQ(header->text(), Text(5252) + " [mm] ");
    // The 0 key switches to direction 0 and renames the result column "Result H". Long 0x3005 goes
    // back to direction 1.
    EXPECT_TRUE(table->OnNumericKey(0x3018));
    EXPECT_EQ(table->m_eDirection, 0);
    EXPECT_EQ(header->text(), "Result H [mm] ");
    EXPECT_TRUE(table->OnJoystickLong(0x3005));
    EXPECT_EQ(table->m_eDirection, 1);
    // The results key shows the horizontal results first.
    EXPECT_TRUE(table->OnHardKey(0x300C));
    EXPECT_EQ(table->m_eDirection, 0);

    // The statistics keep their own m_eDirection and open with direction 1, whatever the results
    // table showed.
    CSTResultsStatistics* statistics = Open<CSTResultsStatistics>(2);
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->m_eDirection, 1);
    EXPECT_TRUE(statistics->OnNumericKey(0x3018));
    EXPECT_EQ(statistics->m_eDirection, 0);
    // After the 0 key the maximum comes from direction 0's results.
    const double maximum = Grid()->GetResultsCalculator()->GetMaximumValue(EDirection(0), true);
    EXPECT_EQ(statistics->m_pTableWidget->item(0, 1)->text(),
        CBWResultsCalculator::GetResultString(maximum) + " mm ");
}

// The statistics say which direction their figures belong to, as the
// results table's heading does, and the name follows the 0 key.
TEST_F(StraightTablesTest, StatisticsNameTheDirectionOfTheirFigures)
{
    MakeLineAt({ 0, 100, 200 });
    ReadAll(0.01);
    SetTolerance(0.05);
    PutSensorOnChannel(14);
    CSTResultsStatistics* screen = Open<CSTResultsStatistics>(2);
    ASSERT_NE(screen, nullptr);
    screen->resize(320, 240);
    // Paints with noting on and collects the direction names among the drawn texts. The rectangle
    // of the last match goes to *where.
    const auto named = [screen](QRect* where) {
        CJXDrawnLayout::SetNoting(true);
        screen->grab();
        CJXDrawnLayout::SetNoting(false);
        QStringList names;
        for (const CJXDrawnLayout::Text& text : screen->DrawnTexts()) {
            if (text.text == Text(5252) || text.text == "Result H") {
                names << text.text;
                *where = text.rect;
            }
        }
        return names;
    };
    QRect place;
    EXPECT_EQ(named(&place), QStringList({ Text(5252) }));
    // Inside the table's frame, clear of the icons and of the rows.
    EXPECT_TRUE(QRect(QPoint(7, 20), QPoint(312, 151)).contains(place));
    EXPECT_FALSE(place.intersects(QRect(QPoint(203, 20), QSize(106, 24))));
    EXPECT_FALSE(place.intersects(screen->m_pTableWidget->geometry()));
    EXPECT_TRUE(screen->OnNumericKey(0x3018));
    EXPECT_EQ(named(&place), QStringList({ QString("Result H") }));
}

// The caption/value table cases both programs share, with the
// straightness program's table, painter and lock.
struct StraightTolerancesTableTraits {
    using Fixture = StraightViewTest;
    using Widget = CSTTolerancesTableWidget;
    using Delegate = CSTTolerancesTableDelegate;
    // Locks the table directly, as the straightness screens do in automatic mode.
    static void Freeze(Widget& table) { table.m_bLocked = true; }
};

// The generated pictures, as every screen gets them: the bar under the
// statistics' counts and the band picture under the tolerances screen's
// limits show each range in the colour of its result lamp.
class StraightRangePicturesTest : public StraightTest {
protected:
    // Samples the middle pixel; for a 6 x 6 picture that is (3, 3).
    static QRgb Centre(const QPixmap& picture)
    {
        const QImage image = picture.toImage();
        return image.pixel(image.width() / 2, image.height() / 2);
    }
};

TEST_F(StraightRangePicturesTest, TheBandsShowEachRangeInTheColourOfItsLamp)
{
    CSTResultsTableDelegate delegate(nullptr);
    // Lamps by tolerance range + 1, 0x100 for a negative result.
    const auto lamp = [&delegate](int range, bool negative) {
        // The state value is range + 1, plus 0x100 for a negative range other than 4. For example,
        // negative range 2 gives 0x100 + 3 = 259, and the perfect range 4 always gives 5.
        return Centre(delegate.GetStatePixmap((negative && range != 4 ? 0x100 : 0) + range + 1, false));
    };
    // The bar's nine ranges stand under the counts that the statistics write
    // from x 16 in steps of 35 (the bar drawn at x 4): negative ranges from
    // outside the tolerance inwards, perfect, positive ones outwards.
    const QImage bar = CDSDisplayScheme::GetPixmap(0x09009000).toImage();
    ASSERT_FALSE(bar.isNull());
    // The first four counts are negative ranges, so i < 4 picks the negative lamp. The fifth, at
    // 16 + 35 * 4 = 156, is the perfect range.
    const int barRanges[] = { 0, 1, 2, 3, 4, 3, 2, 1, 0 };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(bar.pixel(16 + 35 * i, bar.height() / 2), lamp(barRanges[i], i < 4)) << "count " << i;
    // The band picture: between the limits the screen writes at x 32, 86,
    // 115, 129 and 189, 204, 232, 285 (the tolerance, its half, quarter and
    // tenth), outside the tolerance beyond them; 4 pixels above its bottom.
    const QImage band = CDSDisplayScheme::GetPixmap(0x0900C000).toImage();
    ASSERT_FALSE(band.isNull());
    const struct {
        int x, range;
        bool negative;
    } between[] = { { 26, 0, true }, { 59, 1, true }, { 100, 2, true }, { 122, 3, true }, { 145, 4, false },
        { 174, 4, false }, { 196, 3, false }, { 218, 2, false }, { 258, 1, false }, { 292, 0, false } };
    for (const auto& at : between)
        EXPECT_EQ(band.pixel(at.x, 80), lamp(at.range, at.negative)) << "x " << at.x;
}

TEST_F(StraightRangePicturesTest, AMovedPointKeepsTheColourOfItsRange)
{
    // The results table's lamps, by tolerance range + 1 (0x100 negative).
    CSTResultsTableDelegate delegate(nullptr);
    // For every state value with a lamp, the moved mark's centre has the same colour as the plain
    // one's.
    for (int value : { 1, 2, 3, 4, 5, 257, 258, 259, 260 })
        EXPECT_EQ(Centre(delegate.GetStatePixmap(value, true)), Centre(delegate.GetStatePixmap(value, false)))
            << "state " << value;
    // The small points of the line views: plain and moved of one range.
    const struct {
        long plain, moved;
    } small[] = { { 0x9000034, 0x900003D }, { 0x9000035, 0x900003E }, { 0x9000036, 0x900003F },
        { 0x900003C, 0x9000040 }, { 0x9000037, 0x9000041 }, { 0x9000038, 0x9000042 }, { 0x9000039, 0x9000043 },
        { 0x900003A, 0x9000044 }, { 0x900003B, 0x9000045 } };
    // Each pair is a plain small point and its moved form; their centres must match.
    for (const auto& pair : small)
        EXPECT_EQ(Centre(CDSDisplayScheme::GetPixmap(pair.moved)), Centre(CDSDisplayScheme::GetPixmap(pair.plain)))
            << std::hex << pair.moved;
}

} // namespace

// Runs the caption/value table cases that both programs share against the straightness program's
// widget, delegate and lock.
INSTANTIATE_TYPED_TEST_SUITE_P(Straight, LevelTolerancesTableTest, StraightTolerancesTableTraits);
