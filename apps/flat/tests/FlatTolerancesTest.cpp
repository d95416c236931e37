// The flatness caption/value table and its row painter, the tolerances and
// statistics screens and the choice of the automatic route.

#include "apps/flat/tests/FlatSurfaceFixture.h"

#include "apps/level/tests/LevelLayoutExpect.h"
#include "apps/level/tests/LevelTolerancesTableTests.h"

#include "apps/flat/measure/CFLAutoRoutingOptions.h"
#include "apps/flat/results/CFLResultsStatistics.h"
#include "apps/flat/results/CFLTolerances.h"
#include "apps/flat/results/CFLTolerancesTableDelegate.h"
#include "apps/flat/results/CFLTolerancesTableWidget.h"
#include "apps/flat/setup/CFLCard.h"
#include "apps/flat/setup/CFLCardWidget.h"
#include "apps/flat/views/CFLRouteControl.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXPainter.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "tests/support/PaintSpy.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPair>
#include <QRegion>
#include <QStringList>
#include <QTableWidgetItem>

#include <string>

#include <cstdlib>

namespace {

// Colour of the three unfocused row-bar pieces. It differs from kTolerancesRowFocused, so a
// painted row shows which set of pieces was used.
const QColor kTolerancesRow(10, 20, 30);
const QColor kTolerancesRowFocused(40, 50, 60);
// Id of the tolerances screen's band picture. SetUp writes it as a plain white 320 x 160 image, so
// any dark pixel that Render finds over it comes from what the screen draws on top, such as the
// limit numbers.
const long kTolerancesBandPicture = 0x900C000;

// Fixture for the tolerances, statistics and routing screens. Each test gets the row-bar and band
// pictures, English texts for the ids the screens read, and a test window manager with ids 1, 2
// and 5 taken out of its screens list.
class FlatTolerancesTest : public FlatSurfaceTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first; the pictures, texts and manager below are added on top of
        // what it prepares.
        FlatSurfaceTest::SetUp();
        // Row bar pieces: start and end 4 wide, all 30 high.
        for (long id : { 0x900D00B, 0x900D00A, 0x900D009 })
            WritePicture(id, QSize(4, 30), kTolerancesRow);
        for (long id : { 0x900D00E, 0x900D00D, 0x900D00C })
            WritePicture(id, QSize(4, 30), kTolerancesRowFocused);
        WritePicture(kTolerancesBandPicture, QSize(320, 160), Qt::white);
        // Starts from the base texts and adds the captions, hints and status messages the screens
        // look up. Without these ids the checks against Text(n) would compare with whatever the
        // base map holds.
        QMap<int, QString> texts = Texts();
        for (int n : { 3053, 5000, 5001, 5003, 5006 })
            texts.insert(n, Text(n));
        for (int n = 5093; n <= 5129; ++n)
            texts.insert(n, Text(n));
        for (int n = 5380; n <= 5391; ++n)
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        // Kept in the member so tests can read manager->requested, the windows a screen asked to
        // switch to, after Back, Accept or Cancel.
        manager = UseTestManager();
        for (int id : { 1, 2, 5 })
            manager->screens.removeAll(id);
        // Creates the status bar singleton before any screen opens; several tests read its current
        // message after a key or menu option.
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
    }

    // Opens window id over the (test) graphical results and keeps it cached.
    template <class T> T* OpenOverResults(int id, int previous = 30002)
    {
        StartOn(manager, previous);
        // The qualified call runs CJXWindowManager's own SwitchToMethod, not any override in the
        // test manager.
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(id, QVariant(), -1));
        CJXWindow* window = manager->Cached(id);
        manager->GetWindowCache().Insert(id, window);
        return qobject_cast<T*>(window);
    }
    // Turns the automatic tolerance off before setting the value. The ASSERT sits in a void
    // helper, so on failure it returns only from the helper and the calling test goes on.
    static void SetManualTolerance(double value)
    {
        Grid()->SetCurrentToleranceAuto(false);
        CBValue tolerance;
        tolerance = value;
        ASSERT_TRUE(Grid()->SetCurrentToleranceValue(tolerance));
    }
    // Entry 0 of the current grid's tolerance table; the tests read its STORED_SECOND manual value
    // to see what the screen wrote back.
    static CBWTolerance* FirstTolerance()
    {
        return Grid()->GetWork()->GetCurrentGrid()->GetToleranceTable().GetToleranceAt(0);
    }
    static QString Cell(CFLTolerancesTableWidget* table, int row, int column)
    {
        QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QString("<none>");
    }
    // Eight limits in screen order: the lower limits of bands 0 to 3, then the upper limits of
    // bands 3 to 0. With a tolerance of 0.2 mm this gives -0.20, -0.10, -0.05, -0.02, 0.02, 0.05,
    // 0.10, 0.20. The first entry is minus the whole tolerance and the last is plus it.
    static QStringList Limits(CFLTolerances* screen)
    {
        // Left to right under the band picture.
        QStringList limits;
        for (int band : { 0, 1, 2, 3 })
            limits << screen->GetToleranceLimitText(band, true);
        for (int band : { 3, 2, 1, 0 })
            limits << screen->GetToleranceLimitText(band, false);
        return limits;
    }
    // Fills a throwaway menu through the screen's InitializeMenu and flattens it one level deep.
    // Each top-level id is followed by the ids of its sub-items, so the order of options can be
    // compared as one list.
    static QList<int> MenuItemIds(QWidget* screen)
    {
        CJXMenu menu(nullptr);
        static_cast<CJXWindow*>(screen)->InitializeMenu(menu);
        QList<int> ids;
        for (const CJXOptionListItem& item : menu.GetOptions().m_items) {
            ids << item.m_iId;
            if (const CJXOptionList* sub = item.GetSubItems())
                for (const CJXOptionListItem& subItem : sub->m_items)
                    ids << subItem.m_iId;
        }
        return ids;
    }
    // Paints the window through its PaintWidget into a white 320 x 240 image, so pixels can be
    // probed without showing the window.
    static QImage Render(QWidget* screen)
    {
        QImage image(320, 240, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        static_cast<CJXWindow*>(screen)->PaintWidget(painter, QRect(0, 0, 320, 240));
        return image;
    }
    // The columns in [x0, x1] with a dark pixel in rows [y0, y1]: first and
    // last, (-1, -1) without one.
    static QPair<int, int> DarkColumns(const QImage& image, int x0, int x1, int y0, int y1)
    {
        QPair<int, int> found(-1, -1);
        x0 = qMax(x0, 0);
        x1 = qMin(x1, image.width() - 1);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (qGray(image.pixel(x, y)) < 128) {
                    if (found.first < 0)
                        found.first = x;
                    found.second = x;
                    break;
                }
        return found;
    }

    // Set by SetUp; tests that reset the program singletons build a new one and store it here
    // again.
    FlatTestWindowManager* manager = nullptr;
};

// Checks the column split and the alignment of the caption/value table outside any screen.
TEST_F(FlatTolerancesTest, TableSplitsTheViewportAndAlignsEveryCell)
{
    CFLTolerancesTableWidget table;
    table.setColumnCount(2);
    table.AddRow("mode", QPixmap(), "auto");
    table.AddRow("value", QPixmap(), "0.20 mm");
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setFrameShape(QFrame::NoFrame);
    // Set while hidden, as the screens do before their first showing.
    table.setFixedSize(295, 225);
    // With a 295-wide table and a first column of 160, the second column gets 295 - 160 - 3 = 132.
    table.SetFirstColumnWidth(160);
    EXPECT_EQ(table.columnWidth(0), 160);
    EXPECT_EQ(table.columnWidth(1), 295 - 160 - 3);
    table.show();
    // No frame and no scroll bars, so the viewport takes the whole fixed width.
    EXPECT_EQ(table.viewport()->width(), 295);

    // SetAlignment is checked on every item of both rows, captions and values alike.
    const int alignment = int(Qt::AlignLeft | Qt::AlignVCenter);
    table.SetAlignment(alignment);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(table.item(r, c)->data(Qt::TextAlignmentRole).toInt(), alignment) << r << c;
    }
}

// One case of the unit and resolution test. An empty row means the expected value text is built
// from the value itself, as in the inch case. The limits are eight strings in the order of Limits.
struct FlatToleranceCase {
    double tolerance;
    int lengthUnit;
    bool highResolution;
    QString row;
    QStringList limits;
};

TEST_F(FlatTolerancesTest, ValueRowAndBandLimitsFollowToleranceUnitAndResolution)
{
    // A tolerance of 0 shows every limit as an unsigned 0.00. At 0.02 the tenth is 0.002, which
    // would read 0.00 with two decimals, so the limits get three while the row keeps "0.02 mm".
    // The inch case of 50.8 mm gives limits of 2, 1, 0.5 and 0.2.
    const QList<FlatToleranceCase> cases = {
        { 0.2, CJXUnit::SYSTEM_METRIC, false, "0.20 mm",
            { "-0.20", "-0.10", "-0.05", "-0.02", "0.02", "0.05", "0.10", "0.20" } },
        { 0.2, CJXUnit::SYSTEM_METRIC, true, "0.200 mm",
            { "-0.200", "-0.100", "-0.050", "-0.020", "0.020", "0.050", "0.100", "0.200" } },
        { 0.0, CJXUnit::SYSTEM_METRIC, false, "0.00 mm",
            { "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00" } },
        // 0.015 and 0.006 would both read 0.01: one more decimal for all.
        { 0.06, CJXUnit::SYSTEM_METRIC, false, "0.06 mm",
            { "-0.060", "-0.030", "-0.015", "-0.006", "0.006", "0.015", "0.030", "0.060" } },
        { 0.02, CJXUnit::SYSTEM_METRIC, false, "0.02 mm",
            { "-0.020", "-0.010", "-0.005", "-0.002", "0.002", "0.005", "0.010", "0.020" } },
        // 50.8 mm are 2 inches.
        { 50.8, CJXUnit::SYSTEM_INCH_MILS, false, QString(),
            { "-2.0", "-1.0", "-0.5", "-0.2", "0.2", "0.5", "1.0", "2.0" } },
    };
    // Each case rebuilds the singletons, the settings model, the manager, the screens list and the
    // surface, so no unit, resolution or cached screen carries over from the case before.
    for (const FlatToleranceCase& c : cases) {
        SCOPED_TRACE(c.row.isEmpty() ? std::string("inch") : c.row.toStdString());
        ResetProgramSingletons();
        CBBusinessSettings::GetInstance()->SetModel(new CFLBusinessSettingsModel);
        manager = UseTestManager();
        for (int id : { 1, 2, 5 })
            manager->screens.removeAll(id);
        CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance();
        // Both profile values are set before the surface and the screen exist, so the screen sees
        // them when it first opens.
        profile->SetParam("JX_CURRENT_LENGTH_UNIT", c.lengthUnit);
        profile->SetParam("JX_CURRENT_RESULTS_RESOLUTION", c.highResolution ? 1 : 0);
        MakeSurface(3, 2, 200.0, 100.0);
        SetManualTolerance(c.tolerance);
        CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
        ASSERT_NE(screen, nullptr);
        CFLTolerancesTableWidget* table = screen->m_pTableWidget;
        // Row 0 holds the mode caption and the manual mode text; row 1 holds the value caption.
        EXPECT_EQ(Cell(table, 0, 0), Text(5114));
        EXPECT_EQ(Cell(table, 0, 1), Text(5115));
        EXPECT_EQ(Cell(table, 1, 0), Text(5116));
        // Without a fixed expected text, the cell must equal the value's own string, a blank and
        // the English name of the unit it selects. The unit must not be millimetres in this case.
        if (c.row.isEmpty()) {
            // Other units: the value's own text, a blank and the unit.
            const CBValue& value = Grid()->GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND);
            const QString unit = CJXUnit::GetEnglishUnit(value.SelectUnit());
            EXPECT_NE(unit, "mm");
            EXPECT_EQ(Cell(table, 1, 1), value.GetString(true) + " " + unit);
        } else {
            EXPECT_EQ(Cell(table, 1, 1), c.row);
        }
        EXPECT_EQ(Limits(screen), c.limits);
        // Destroying the profile makes the next case's GetInstance start from a fresh profile.
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    }
}

// A typed manual value keeps the text the user typed, in both unit systems. For example, "1.25"
// shows as "1.25" and its unit, with no re-rounding to the screen's decimals.
TEST_F(FlatTolerancesTest, AManualToleranceShowsAsTyped)
{
    for (int lengthUnit : { int(CJXUnit::SYSTEM_METRIC), int(CJXUnit::SYSTEM_INCH_MILS) }) {
        for (const char* typed : { "0.5", "0.05", "1.25", "12.5" }) {
            SCOPED_TRACE(std::string(typed) + " in unit " + std::to_string(lengthUnit));
            ResetProgramSingletons();
            CBBusinessSettings::GetInstance()->SetModel(new CFLBusinessSettingsModel);
            manager = UseTestManager();
            for (int id : { 1, 2, 5 })
                manager->screens.removeAll(id);
            CJXSingleton<CSAApplicationProfile>::GetInstance()->SetParam("JX_CURRENT_LENGTH_UNIT", lengthUnit);
            MakeSurface(3, 2, 200.0, 100.0);
            Grid()->SetCurrentToleranceAuto(false);
            // As the value editor hands it over.
            CBValue value;
            // Starts from the stored manual value, so the copy keeps its unit settings; only the
            // number and its typed string are replaced.
            value = FirstTolerance()->GetToleranceManualValue(CBWTolerance::STORED_SECOND);
            value.SetValueAndString(QString(typed).toDouble(), typed);
            FirstTolerance()->SetToleranceManualValue(value, CBWTolerance::STORED_SECOND);
            CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
            ASSERT_NE(screen, nullptr);
            const QString unit = CJXUnit::GetEnglishUnit(value.SelectUnit());
            EXPECT_EQ(Cell(screen->m_pTableWidget, 1, 1), QString(typed) + " " + unit);
            CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        }
    }
}

TEST_F(FlatTolerancesTest, LimitsAreDrawnCentredOnTheirPlacesUnderTheBandPicture)
{
    // Checks where the eight limits are painted under the band picture with a 0.2 mm tolerance.
    MakeSurface(3, 2, 200.0, 100.0);
    SetManualTolerance(0.2);
    CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
    ASSERT_NE(screen, nullptr);
    const QImage image = Render(screen);
    const struct {
        int x, y;
        QString text;
    } places[] = { { 32, 150, "-0.20" }, { 86, 150, "-0.10" }, { 115, 127, "-0.05" }, { 129, 104, "-0.02" },
        { 189, 104, "0.02" }, { 204, 127, "0.05" }, { 232, 150, "0.10" }, { 285, 150, "0.20" } };
    // All limits share one digit height. Each place's y is the top of its digits, and the ink is
    // searched within that height.
    const int h = CJXPainter::GetTinyNumberHeight();
    for (const auto& place : places) {
        // Each label's ink must fall within the span from x - w/2 to x - w/2 + w. Its centre must
        // lie within 2 pixels of the place, and nothing may be dark in the three rows above.
        const int w = CJXPainter::GetTinyNumberSize(place.text).width();
        const QPair<int, int> ink = DarkColumns(image, place.x - 25, place.x + 25, place.y, place.y + h - 1);
        // Drawn from x - w / 2; the glyphs' ink lies inside that span.
        EXPECT_GE(ink.first, place.x - w / 2) << place.x;
        EXPECT_LE(ink.second, place.x - w / 2 + w) << place.x;
        EXPECT_LE(std::abs((ink.first + ink.second) / 2 - place.x), 2) << place.x;
        // Nothing just above the digits' top.
        EXPECT_EQ(DarkColumns(image, place.x - 10, place.x + 10, place.y - 3, place.y - 1).first, -1)
            << place.x;
    }
}

// In automatic mode, row 1 loses its selectable, editable and enabled flags, role 35 is set on its
// value item, and the table turns read-only. The menu then offers option 4 and not option 3.
TEST_F(FlatTolerancesTest, AutomaticModeGreysTheValueRowAndTakesNoValue)
{
    MakeSurface(3, 2, 200.0, 100.0);
    SetManualTolerance(0.2);
    Grid()->SetCurrentToleranceAuto(true);
    CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
    ASSERT_NE(screen, nullptr);
    CFLTolerancesTableWidget* table = screen->m_pTableWidget;
    EXPECT_EQ(Cell(table, 0, 1), Text(5124));
    for (int column : { 0, 1 }) {
        const Qt::ItemFlags flags = table->item(1, column)->flags();
        EXPECT_FALSE(flags & (Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled)) << column;
    }
    EXPECT_TRUE(table->item(1, 1)->data(35).toBool());
    EXPECT_TRUE(table->m_bReadOnly);
    EXPECT_EQ(MenuItemIds(screen).mid(0, 3), QList<int>({ 1, 2, 4 }));
    EXPECT_FALSE(MenuItemIds(screen).contains(3));

    // Enter and digits on the value row open nothing and change nothing.
    bool opened = false;
    // If the value editor ever opened, the hook records it and closes it, so the test checks the
    // flag instead of waiting on a modal.
    k4test::WhenModalRuns<CJXBValueEditorPopup>(screen, [&opened](CJXBValueEditorPopup* editor) {
        opened = true;
        editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
    });
    table->setCurrentCell(1, 1);
    screen->slotUserChoose(1);
    // A false return means the numeric key was not taken while the tolerance is automatic.
    EXPECT_FALSE(screen->OnNumericKey(0x3010));
    // Lets any editor start that might have been posted before the flag is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(Grid()->IsCurrentToleranceAuto());
    screen->slotUpdateToolbar(1);
    // The toolbar update for row 1 in automatic mode shows the status message 5128.
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), Text(5128));

    // Menu 4 makes it manual: row 1 normal again.
    screen->OnMenuOption(CFLTolerances::MENU_MANUAL);
    EXPECT_FALSE(Grid()->IsCurrentToleranceAuto());
    EXPECT_EQ(Cell(table, 0, 1), Text(5115));
    EXPECT_TRUE(table->item(1, 1)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(table->item(1, 1)->data(35).toBool());
    EXPECT_FALSE(table->m_bReadOnly);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(MenuItemIds(screen).mid(0, 3), QList<int>({ 1, 2, 3 }));
}

// Walks both editing paths: the mode list on row 0 and the value editor on row 1.
TEST_F(FlatTolerancesTest, ModeListAndValueEditorChangeTheTolerance)
{
    MakeSurface(3, 2, 200.0, 100.0);
    SetManualTolerance(0.2);
    CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
    ASSERT_NE(screen, nullptr);
    CFLTolerancesTableWidget* table = screen->m_pTableWidget;
    // Opening in manual mode on row 0 shows the status message 5126.
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), Text(5126));

    // Enter on row 0: the list marks manual; choosing automatic greys row 1.
    QList<int> checked;
    QStringList options;
    // The list popup's hook records the checked ids and "text/hint" pairs, then selects the
    // automatic entry and posts key 0x3008 to confirm it. The option list holds manual (5115 with
    // hint 5123) first and automatic (5120 with hint 5121) second.
    k4test::WhenModalRuns<CJXListPopup>(screen, [&checked, &options](CJXListPopup* popup) {
        const CJXOptionList& list = popup->GetList()->GetContent();
        for (const CJXOptionListItem& item : list.m_items) {
            if (item.m_eCheckState == Qt::Checked)
                checked << item.m_iId;
            options << item.m_strText + "/" + item.m_strHint;
        }
        popup->GetList()->SetSelectedItem(list.IndexById(CFLTolerances::MODE_AUTOMATIC));
        k4test::PostKeys(popup->GetList(), { 0x3008 });
    });
    Press(table, 0x3008);
    EXPECT_EQ(checked, QList<int> { CFLTolerances::MODE_MANUAL });
    EXPECT_EQ(options, QStringList({ "text 5115/text 5123", "text 5120/text 5121" }));
    EXPECT_TRUE(Grid()->IsCurrentToleranceAuto());
    EXPECT_EQ(Cell(table, 0, 1), Text(5124));
    EXPECT_TRUE(table->m_bReadOnly);

    // Back to manual, then a digit on row 1 starts the editor with it.
    screen->OnMenuOption(CFLTolerances::MENU_MANUAL);
    // Key 0x3003 moves to row 1 and shows status 5127 before the editor starts.
    Press(table, 0x3003);
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), Text(5127));
    k4test::WhenModalRuns<CJXBValueEditorPopup>(screen, [](CJXBValueEditorPopup* editor) {
        k4test::PostEditorKeys(editor, k4test::KeypadKeys(".5") << 0x3008);
    });
    // The numeric key on row 1 starts the editor, and the hook types ".5" and confirms. The stored
    // value becomes 2.5.
    EXPECT_TRUE(screen->OnNumericKey(0x3010));
    EXPECT_NEAR(FirstTolerance()->GetToleranceManualValue(CBWTolerance::STORED_SECOND).GetValue(), 2.5, 1e-9);
    // As typed; the band limits keep the screen's decimals.
    EXPECT_EQ(Cell(table, 1, 1), "2.5 mm");
    EXPECT_EQ(Limits(screen).last(), "2.50");
    EXPECT_EQ(Limits(screen).first(), "-2.50");
}

// The band limits are painted by the window under the table: a new mode or
// value repaints them at once, not with the next key.
TEST_F(FlatTolerancesTest, BandLimitsAreRepaintedWhenTheToleranceChanges)
{
    MakeSurface(3, 2, 200.0, 100.0);
    SetManualTolerance(0.2);
    CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
    ASSERT_NE(screen, nullptr);
    // The screen is shown and its first paint is flushed, so the spy records only paints caused by
    // the changes below.
    screen->show();
    QCoreApplication::processEvents();
    k4test::PaintSpy spy(screen);
    // The outer limits, away from the popups.
    const auto repainted = [&spy] {
        QCoreApplication::processEvents();
        const bool both = spy.painted.contains(QPoint(32, 152)) && spy.painted.contains(QPoint(285, 152));
        spy.painted = QRegion();
        return both;
    };
    screen->OnMenuOption(CFLTolerances::MENU_AUTOMATIC);
    ASSERT_TRUE(Grid()->IsCurrentToleranceAuto());
    EXPECT_TRUE(repainted()) << "automatic";
    screen->OnMenuOption(CFLTolerances::MENU_MANUAL);
    ASSERT_FALSE(Grid()->IsCurrentToleranceAuto());
    EXPECT_TRUE(repainted()) << "manual";
    k4test::WhenModalRuns<CJXBValueEditorPopup>(screen, [](CJXBValueEditorPopup* editor) {
        k4test::PostEditorKeys(editor, k4test::KeypadKeys(".5") << 0x3008);
    });
    screen->m_pTableWidget->setCurrentCell(1, 1);
    EXPECT_TRUE(screen->OnNumericKey(0x3010));
    ASSERT_EQ(Limits(screen).last(), "2.50");
    EXPECT_TRUE(repainted()) << "typed";
}

// Clear has two meanings: on the value row it leaves the mode manual and undefines the value, and
// on the mode row it switches to automatic.
TEST_F(FlatTolerancesTest, ClearUndefinesTheValueOrSwitchesToAutomatic)
{
    MakeSurface(3, 2, 200.0, 100.0);
    SetManualTolerance(0.2);
    CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
    ASSERT_NE(screen, nullptr);
    CFLTolerancesTableWidget* table = screen->m_pTableWidget;
    Press(table, 0x3003);
    ASSERT_EQ(table->currentRow(), 1);
    // The tolerance stays manual, but row 1 and all eight limits show "---".
    Press(table, 0x300E);
    EXPECT_FALSE(Grid()->IsCurrentToleranceAuto());
    EXPECT_EQ(Cell(table, 1, 1), "---");
    EXPECT_EQ(Limits(screen), QStringList({ "---", "---", "---", "---", "---", "---", "---", "---" }));

    // On row 0 C makes a manual tolerance automatic.
    Press(table, 0x3002);
    ASSERT_EQ(table->currentRow(), 0);
    Press(table, 0x300E);
    EXPECT_TRUE(Grid()->IsCurrentToleranceAuto());
    EXPECT_EQ(Cell(table, 0, 1), Text(5124));
    EXPECT_TRUE(table->m_bReadOnly);
}

// Cancel asks once with text 5006. No keeps the current state and stays on the screen. Yes
// restores the manual mode and the 0.2 value of the opening and goes back to window 30002.
TEST_F(FlatTolerancesTest, CancelAskedWithYesRestoresValueAndModeOfTheOpening)
{
    MakeSurface(3, 2, 200.0, 100.0);
    SetManualTolerance(0.2);
    CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
    ASSERT_NE(screen, nullptr);
    CFLTolerancesTableWidget* table = screen->m_pTableWidget;
    // The cleared value and the switch to automatic are both changes that Cancel with Yes must
    // undo.
    Press(table, 0x3003);
    Press(table, 0x300E);
    screen->OnMenuOption(CFLTolerances::MENU_AUTOMATIC);
    ASSERT_TRUE(Grid()->IsCurrentToleranceAuto());
    {
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_NO });
        screen->OnMenuOption(CFLTolerances::MENU_CANCEL);
        EXPECT_EQ(answers.texts, QStringList { Text(5006) });
        // One question is asked, with -1 as its unattended value.
        EXPECT_EQ(answers.unattended, QList<int>({ -1 }));
    }
    EXPECT_TRUE(Grid()->IsCurrentToleranceAuto());
    EXPECT_TRUE(manager->requested.isEmpty());
    {
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_YES });
        screen->OnMenuOption(CFLTolerances::MENU_CANCEL);
    }
    EXPECT_FALSE(Grid()->IsCurrentToleranceAuto());
    EXPECT_DOUBLE_EQ(FirstTolerance()->GetToleranceManualValue(CBWTolerance::STORED_SECOND).GetValue(), 0.2);
    EXPECT_EQ(manager->requested, QList<int> { 30002 });
}

// Back leaves as the accept option does and keeps what was changed, as on
// the straightness program's tolerances screen.
TEST_F(FlatTolerancesTest, BackLeavesLikeAcceptKeepingTheChange)
{
    enum { BACK_ON_TABLE, BACK_ON_SCREEN, ACCEPT };
    enum { TYPED_VALUE, WENT_AUTOMATIC };
    MakeSurface(3, 2, 200.0, 100.0);
    for (int leave : { BACK_ON_TABLE, BACK_ON_SCREEN, ACCEPT }) {
        for (int change : { TYPED_VALUE, WENT_AUTOMATIC }) {
            SCOPED_TRACE(testing::Message() << "leave " << leave << ", change " << change);
            // The tolerance is reset to 0.2 in manual mode on each pass, so each check of the kept
            // value starts from the same state.
            SetManualTolerance(0.2);
            CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
            ASSERT_NE(screen, nullptr);
            // The switch made while opening is cleared, so only the request made by leaving is
            // counted.
            manager->requested.clear();
            CFLTolerancesTableWidget* table = screen->m_pTableWidget;
            if (change == TYPED_VALUE) {
                Press(table, 0x3003);
                k4test::WhenModalRuns<CJXBValueEditorPopup>(screen, [](CJXBValueEditorPopup* editor) {
                    k4test::PostEditorKeys(editor, k4test::KeypadKeys(".5") << 0x3008);
                });
                ASSERT_TRUE(screen->OnNumericKey(0x3010));
            } else {
                screen->OnMenuOption(CFLTolerances::MENU_AUTOMATIC);
            }
            if (leave == BACK_ON_TABLE)
                Press(table, 0x3009);
            else if (leave == BACK_ON_SCREEN)
                EXPECT_TRUE(screen->OnHardKey(0x3009));
            else
                screen->OnMenuOption(CFLTolerances::MENU_ACCEPT);
            // Each way of leaving returns to 30002 and keeps the change: either 2.5 typed in
            // manual mode, or automatic with the manual value still 0.2.
            EXPECT_EQ(manager->requested, QList<int> { 30002 });
            EXPECT_EQ(Grid()->IsCurrentToleranceAuto(), change == WENT_AUTOMATIC);
            EXPECT_NEAR(FirstTolerance()->GetToleranceManualValue(CBWTolerance::STORED_SECOND).GetValue(),
                change == TYPED_VALUE ? 2.5 : 0.2, 1e-9);
        }
    }
}

// Whatever tolerance axis the results parameters held, opening the screen leaves it at
// AXIS_SECOND.
TEST_F(FlatTolerancesTest, OpeningMakesTheResultsEvaluateToleranceAxisOne)
{
    MakeSurface(3, 2, 200.0, 100.0);
    SetManualTolerance(0.2);
    CBWResultsParameters& parameters = Grid()->GetWork()->GetParameters().m_ResultsParameters;
    for (auto axis : { CBWTolerance::AXIS_FIRST, CBWTolerance::AXIS_BOTH, CBWTolerance::AXIS_SECOND }) {
        parameters.SetToleranceAxis(axis);
        CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(parameters.GetToleranceAxis(), CBWTolerance::AXIS_SECOND) << axis;
    }
}

// With the grid controller destroyed, UpdateTable keeps the rows as they were and writes every
// limit as an empty string. Clear, the automatic option, band 4 and painting then produce no limit
// text and no dark pixels in rows 100 to 170.
TEST_F(FlatTolerancesTest, WithoutGridControllerOrWorkTheRowsStayAndNoLimitIsWritten)
{
    MakeSurface(3, 2, 200.0, 100.0);
    SetManualTolerance(0.2);
    CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
    ASSERT_NE(screen, nullptr);
    CFLTolerancesTableWidget* table = screen->m_pTableWidget;
    ASSERT_EQ(Cell(table, 1, 1), "0.20 mm");
    CJXSingleton<CWEGridController>::DestroyInstance();
    screen->UpdateTable();
    EXPECT_EQ(Cell(table, 0, 1), Text(5115));
    EXPECT_EQ(Cell(table, 1, 1), "0.20 mm");
    EXPECT_EQ(Limits(screen), QStringList({ "", "", "", "", "", "", "", "" }));
    Press(table, 0x300E);
    screen->OnMenuOption(CFLTolerances::MENU_AUTOMATIC);
    EXPECT_EQ(screen->GetToleranceLimitText(4, false), QString());
    const QImage image = Render(screen);
    EXPECT_EQ(DarkColumns(image, 0, 319, 100, 170).first, -1);

    // A screen made before any surface has no rows at all.
    auto* bare = new CFLTolerances(nullptr);
    bare->WindowCreated();
    bare->UpdateTable();
    EXPECT_EQ(bare->m_pTableWidget->item(0, 1), nullptr);
    delete bare;
}

} // namespace

namespace {

// Adds a white 312 x 40 legend picture for the statistics screen on top of the tolerances fixture.
class FlatStatisticsTest : public FlatTolerancesTest {
protected:
    void SetUp() override
    {
        FlatTolerancesTest::SetUp();
        WritePicture(0x9009000, QSize(312, 40), Qt::white);
    }
    // A surface of columns x rows whose point (c, r) reads (x, value(c, r)).
    template <class F> static void ReadSurface(unsigned columns, unsigned rows, double x, F value)
    {
        // Points are 100 apart in each direction, so 11 columns by 10 rows make a surface of 1000
        // by 900.
        MakeSurface(columns, rows, 100.0 * (columns - 1), 100.0 * (rows - 1));
        for (unsigned c = 0; c < columns; ++c)
            for (unsigned r = 0; r < rows; ++r) {
                CBWManualMeasurement reading;
                CBValue vx;
                CBValue vy;
                vx = x;
                vy = value(int(c), int(r));
                reading.SetValues(vx, vy);
                // Each point gets one manual reading of (x, value(c, r)). The ASSERT returns from
                // this helper only, so a failed reading leaves the rest of that surface unread.
                ASSERT_NE(Grid()->GetPoint(int(c), int(r))->AddMeasurement(&reading, true, true), nullptr);
            }
    }
    // Formats a figure as the results calculator does, followed by " mm ". An undefined figure
    // therefore reads " mm " on its own.
    static QString Figure(double value) { return CBWResultsCalculator::GetResultString(value) + " mm "; }
    // Maximum, minimum, peak-to-peak and average of one direction, in the order of the statistics
    // rows 0 to 3.
    static QStringList Figures(EDirection direction)
    {
        CBWResultsCalculator* calculator = Grid()->GetResultsCalculator();
        return { Figure(calculator->GetMaximumValue(direction, true)),
            Figure(calculator->GetMinumumValue(direction, true)),
            Figure(calculator->GetPeakToPeakValue(direction, true)),
            Figure(calculator->GetAverageValue(direction, true)) };
    }
    static QStringList Shown(CFLResultsStatistics* screen)
    {
        QStringList shown;
        for (int row = 0; row < 4; ++row)
            shown << Cell(screen->m_pTableWidget, row, 1);
        return shown;
    }
};

// Checks the four figures, the per-range counts and where the counts are drawn.
TEST_F(FlatStatisticsTest, FiguresOfDirectionOneAndCountsPerRangeUnderTheLegend)
{
    // All flat but one point a third of the tolerance up; x readings tilt.
    ReadSurface(11, 10, 0.5, [](int c, int r) { return c == 5 && r == 5 ? 0.3 : 0.0; });
    SetManualTolerance(1.0);
    CFLResultsStatistics* screen = OpenOverResults<CFLResultsStatistics>(2);
    ASSERT_NE(screen, nullptr);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(Cell(screen->m_pTableWidget, row, 0), Text(5093 + row) + " ");
        // Column 0 shows each caption followed by a blank, and every value item carries alignment
        // 0x82.
        EXPECT_EQ(screen->m_pTableWidget->item(row, 1)->data(Qt::TextAlignmentRole).toInt(), 0x82);
    }
    EXPECT_FALSE(screen->m_pTableWidget->item(0, 0)->flags() & Qt::ItemIsSelectable);
    const QStringList shown = Shown(screen);
    // The figures come from DIRECTION_Y. The tilted x readings make the DIRECTION_X figures
    // differ, so this check can tell the two apart.
    EXPECT_EQ(shown, Figures(DIRECTION_Y));
    EXPECT_NE(shown, Figures(DIRECTION_X));

    // The nine places run from below the tolerance, through perfect, to above it: ranges 4, 3, 2,
    // 1, 0 fill places 4 to 8. Of the 110 points, 109 lie within a tenth of the tolerance (range
    // 4). The point 0.3 up lies between a quarter and a half (range 2) and counts on the upper
    // side, at place 6.
    const int ranges[] = { 0x100, 0x101, 0x102, 0x103, 4, 3, 2, 1, 0 };
    const int expected[] = { 0, 0, 0, 0, 109, 0, 1, 0, 0 };
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(screen->CountPointsInRange(ranges[k]), expected[k]) << k;

    // Every count sits at x = 16 + 35 k; three digits 9 pixels further left.
    const QImage image = Render(screen);
    auto inkStart = [&image](int x) { return DarkColumns(image, x - 12, x + 25, 190, 209).first; };
    // The count "1" at place 6 (x = 226) starts 0 to 3 pixels right of its place. The count "109"
    // at place 4 (x = 156) starts 9 pixels further left than that offset.
    const int one = inkStart(16 + 35 * 6) - (16 + 35 * 6);
    EXPECT_GE(one, 0);
    EXPECT_LE(one, 3);
    EXPECT_EQ(inkStart(16 + 35 * 4) - (16 + 35 * 4), one - 9);
    // Every other place still draws its count, here a zero.
    for (int k : { 0, 1, 2, 3, 5, 7, 8 })
        EXPECT_NE(inkStart(16 + 35 * k), -1) << k;
}

// The tolerances and statistics tables stand on the frames their screens
// paint round them and end above the status line.
TEST_F(FlatStatisticsTest, TheTablesStandOnTheirFramesAboveTheStatusLine)
{
    // Each entry of the shared framed-table list opens its screen over a small read surface and
    // must pass the frame check.
    ReadSurface(3, 2, 0.0, [](int c, int r) { return 0.01 * (c + r); });
    for (const LevelFramedTable& framed : kLevelFramedTables)
        EXPECT_TRUE(
            LevelTableStandsOnItsFrame<CFLTolerancesTableWidget>(OpenOverResults<CJXWindow>(framed.id), framed));
}

TEST_F(FlatStatisticsTest, WithoutPointsTheValuesAreEmptyAndEveryCountIsZeroWithoutReadingsOnlyUnits)
{
    // Grid() is called, but no surface is made and no point is read.
    Grid();
    CFLResultsStatistics* screen = OpenOverResults<CFLResultsStatistics>(2);
    ASSERT_NE(screen, nullptr);
    // The figures are empty, but the captions stay, and all nine counts are 0 and still drawn.
    EXPECT_EQ(Shown(screen), QStringList({ "", "", "", "" }));
    EXPECT_EQ(Cell(screen->m_pTableWidget, 3, 0), Text(5096) + " ");
    for (int range : { 0x100, 0x101, 0x102, 0x103, 4, 3, 2, 1, 0 })
        EXPECT_EQ(screen->CountPointsInRange(range), 0) << range;
    screen->UpdateStatistics();
    const QImage image = Render(screen);
    for (int k = 0; k < 9; ++k)
        EXPECT_NE(DarkColumns(image, 16 + 35 * k - 2, 16 + 35 * k + 12, 190, 209).first, -1) << k;

    // Without grid controller nothing changes and nothing breaks.
    CJXSingleton<CWEGridController>::DestroyInstance();
    screen->UpdateResults();
    EXPECT_EQ(screen->CountPointsInRange(4), 0);
    EXPECT_EQ(Shown(screen), QStringList({ "", "", "", "" }));

    // Points without readings: undefined figures show their unit alone.
    MakeSurface(3, 2, 200.0, 100.0);
    SetManualTolerance(1.0);
    screen->UpdateResults();
    EXPECT_EQ(Shown(screen), QStringList({ " mm ", " mm ", " mm ", " mm " }));
}

// With point reference, the menu offers option 5 and not 4. Option 5 switches to the plane
// reference and refreshes the figures, and option 4 switches back and brings the first figures
// again.
TEST_F(FlatStatisticsTest, ReferenceItemOffersTheOtherReferenceAndRefreshesTheFigures)
{
    // The figures change with the reference because the points rise 0.1 per column, with an extra
    // 0.05 at the centre point.
    ReadSurface(3, 3, 0.0, [](int c, int r) { return 0.1 * c + (r == 1 && c == 1 ? 0.05 : 0.0); });
    SetManualTolerance(1.0);
    CFLResultsStatistics* screen = OpenOverResults<CFLResultsStatistics>(2);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(Grid()->GetResultReference(), CBWResultsParameters::REFERENCE_POINTS);
    QList<int> ids = MenuItemIds(screen);
    EXPECT_EQ(ids.mid(0, 3), QList<int>({ 1, 2, 5 }));
    EXPECT_FALSE(ids.contains(4));
    const QStringList before = Shown(screen);
    screen->OnMenuOption(5);
    EXPECT_EQ(Grid()->GetResultReference(), CBWResultsParameters::REFERENCE_PLANE);
    EXPECT_EQ(Shown(screen), Figures(DIRECTION_Y));
    EXPECT_NE(Shown(screen), before);
    ids = MenuItemIds(screen);
    EXPECT_EQ(ids.mid(0, 3), QList<int>({ 1, 2, 4 }));
    screen->OnMenuOption(4);
    EXPECT_EQ(Grid()->GetResultReference(), CBWResultsParameters::REFERENCE_POINTS);
    EXPECT_EQ(Shown(screen), before);

    // Item 1 leaves for the screen before.
    screen->OnMenuOption(1);
    EXPECT_EQ(manager->requested, QList<int> { 30002 });
}

} // namespace

namespace {

// Fixture for the routing options screen, window 5, opened over window 30001.
class FlatRoutingOptionsTest : public FlatTolerancesTest {
protected:
    // Writes the routing into the measurement parameters before the screen opens, so the opening
    // shows it.
    CFLAutoRoutingOptions* OpenWith(bool automatic, int primary, int secondary)
    {
        SetRouting(automatic, primary, secondary);
        return OpenOverResults<CFLAutoRoutingOptions>(5, 30001);
    }
    static CBWMeasurementParameters& Parameters()
    {
        return Grid()->GetWork()->GetParameters().m_MeasurementParameters;
    }
    // Plain ints are cast to ERouteMode, so the tests can also pass 14, the value that both moves
    // hold once routing is cleared.
    static void SetRouting(bool automatic, int primary, int secondary)
    {
        Parameters().SetAutoRoutingEnabled(automatic);
        Parameters().SetPrimaryMove(CBWMeasurementParameters::ERouteMode(primary));
        Parameters().SetSecondaryMove(CBWMeasurementParameters::ERouteMode(secondary));
    }
    // The routing as a list of three: enabled as 1 or 0, the primary move, then the secondary
    // move. For example, {0, 14, 14} after Clear.
    static QList<int> Routing()
    {
        return { Parameters().IsAutoRoutingEnabled() ? 1 : 0, int(Parameters().GetPrimaryMove()),
            int(Parameters().GetSecondaryMove()) };
    }
    // Gives -1 when the selector has no card at its current index.
    static int CurrentCard(CFLAutoRoutingOptions* screen)
    {
        CFLCard* card = screen->m_pRoutingSelector->GetCard(screen->m_pRoutingSelector->GetCurrentIndex());
        return card ? card->GetID() : -1;
    }
    static QString Status() { return CJXStatusBarWidget::GetInstance()->GetCurrentMessage(); }
};

TEST_F(FlatRoutingOptionsTest, OpeningMakesTheCardOfTheRoutingCurrent)
{
    MakeSurface(3, 2, 200.0, 100.0);
    struct Case {
        bool automatic;
        int primary, secondary;
        int card;
    };
    // An unmatched pair keeps the card of the opening before.
    const Case cases[] = { { true, 1, 3, 4 }, { true, 2, 1, 7 }, { false, 1, 3, 0 }, { true, 3, 1, 8 },
        { true, 4, 0, 8 }, { true, 0, 14, 0 }, { true, 0, 2, 1 }, { true, 3, 0, 6 } };
    for (const Case& c : cases) {
        CFLAutoRoutingOptions* screen = OpenWith(c.automatic, c.primary, c.secondary);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(CurrentCard(screen), c.card) << c.primary << " " << c.secondary;
        // Every opening leaves the card popup hidden and shows status 5389.
        EXPECT_TRUE(screen->m_pRoutingSelector->isHidden());
        EXPECT_EQ(Status(), Text(5389));
    }
}

TEST_F(FlatRoutingOptionsTest, EnterOpensThePopupAndAChosenCardIsWrittenAtOnce)
{
    MakeSurface(3, 2, 200.0, 100.0);
    CFLAutoRoutingOptions* screen = OpenWith(true, 1, 3);
    ASSERT_NE(screen, nullptr);
    CFLCardWidget* selector = screen->m_pRoutingSelector;
    // Key 0x3008 on the screen shows the popup and status 5384.
    Press(screen, 0x3008);
    EXPECT_FALSE(selector->isHidden());
    EXPECT_EQ(Status(), Text(5384));
    // Right: position 5, card 5, primary 2 and secondary 0.
    Press(selector, 0x3001);
    EXPECT_EQ(CurrentCard(screen), 5);
    EXPECT_EQ(Status(), Text(5385));
    // Confirming in the popup writes the card's routing at once, hides the popup, restores status
    // 5389 and changes the route picture, all without leaving the screen.
    Press(selector, 0x3008);
    EXPECT_EQ(Routing(), QList<int>({ 1, 2, 0 }));
    EXPECT_TRUE(selector->isHidden());
    EXPECT_EQ(Status(), Text(5389));
    EXPECT_EQ(CFLRouteControl::CurrentPictureId(), 0x09015007);
    EXPECT_TRUE(manager->requested.isEmpty());

    // C on the card grid switches routing off.
    Press(screen, 0x3008);
    // Clear inside the popup also writes routing off and makes card 0 current.
    Press(selector, 0x300E);
    EXPECT_EQ(Routing(), QList<int>({ 0, 14, 14 }));
    EXPECT_EQ(CurrentCard(screen), 0);
    EXPECT_TRUE(selector->isHidden());
    EXPECT_EQ(CFLRouteControl::CurrentPictureId(), 0x09015010);
}

TEST_F(FlatRoutingOptionsTest, ClearWritesRoutingOffWithoutThePopup)
{
    MakeSurface(3, 2, 200.0, 100.0);
    CFLAutoRoutingOptions* screen = OpenWith(true, 2, 1);
    ASSERT_NE(screen, nullptr);
    // Clear on the screen writes the same routing-off triple and card 0 while the popup stays
    // hidden.
    Press(screen, 0x300E);
    EXPECT_EQ(Routing(), QList<int>({ 0, 14, 14 }));
    EXPECT_EQ(CurrentCard(screen), 0);
    EXPECT_TRUE(screen->m_pRoutingSelector->isHidden());
}

TEST_F(FlatRoutingOptionsTest, BackAppliesTheOpenPopupAndOtherwiseLeaves)
{
    MakeSurface(3, 2, 200.0, 100.0);
    // Opens with routing off, so card 0 is current before key 0x3003 moves to card 2.
    CFLAutoRoutingOptions* screen = OpenWith(false, 14, 14);
    ASSERT_NE(screen, nullptr);
    CFLCardWidget* selector = screen->m_pRoutingSelector;
    Press(screen, 0x3008);
    Press(selector, 0x3003);
    ASSERT_EQ(CurrentCard(screen), 2);
    // Back posts Enter to the popup.
    Press(selector, 0x3009);
    EXPECT_TRUE(k4test::WaitFor([selector] { return selector->isHidden(); }));
    EXPECT_EQ(Routing(), QList<int>({ 1, 1, 2 }));
    EXPECT_TRUE(manager->requested.isEmpty());
    Press(screen, 0x3009);
    EXPECT_EQ(manager->requested, QList<int> { 30001 });
}

TEST_F(FlatRoutingOptionsTest, CancelWithYesRestoresTheRoutingOfTheOpening)
{
    MakeSurface(3, 2, 200.0, 100.0);
    CFLAutoRoutingOptions* screen = OpenWith(true, 3, 0);
    ASSERT_NE(screen, nullptr);
    // Card 4, then Clear, then card 1 leaves the routing at {1, 0, 2}, which differs from the {1,
    // 3, 0} of the opening.
    screen->slotEditRequest(4, 0);
    Press(screen, 0x300E);
    screen->slotEditRequest(1, 0);
    ASSERT_EQ(Routing(), QList<int>({ 1, 0, 2 }));
    {
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_NO });
        screen->OnMenuOption(CFLAutoRoutingOptions::MENU_CANCEL);
        EXPECT_EQ(answers.texts, QStringList { Text(5006) });
        EXPECT_EQ(answers.unattended, QList<int>({ -1 }));
    }
    EXPECT_EQ(Routing(), QList<int>({ 1, 0, 2 }));
    EXPECT_TRUE(manager->requested.isEmpty());
    {
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_YES });
        screen->OnMenuOption(CFLAutoRoutingOptions::MENU_CANCEL);
    }
    // Yes brings back the routing of the opening and leaves for 30001.
    EXPECT_EQ(Routing(), QList<int>({ 1, 3, 0 }));
    EXPECT_EQ(manager->requested, QList<int> { 30001 });

    // The screen's menu holds options 1 and 2 only, with 1 as the default item.
    CJXMenu menu(nullptr);
    screen->InitializeMenu(menu);
    EXPECT_EQ(MenuItemIds(screen), QList<int>({ 1, 2 }));
    EXPECT_EQ(menu.GetDefaultItem(), 1);
}

TEST_F(FlatRoutingOptionsTest, WithoutGridControllerCardsClearAndCancelOnlyCloseThePopup)
{
    MakeSurface(3, 2, 200.0, 100.0);
    CFLAutoRoutingOptions* screen = OpenWith(true, 1, 3);
    ASSERT_NE(screen, nullptr);
    Press(screen, 0x3008);
    // The grid controller is destroyed while the popup is open.
    CJXSingleton<CWEGridController>::DestroyInstance();
    // Choosing a card then only closes the popup: status 5389 returns and the route picture
    // becomes the one shown for routing off, while nothing is written.
    screen->slotEditRequest(5, 0);
    EXPECT_TRUE(screen->m_pRoutingSelector->isHidden());
    EXPECT_EQ(Status(), Text(5389));
    EXPECT_EQ(CFLRouteControl::CurrentPictureId(), 0x09015010);
    // Clear leaves card 4 current, but an edit request for card 4 with key 0x300E makes card 0
    // current.
    Press(screen, 0x300E);
    EXPECT_EQ(CurrentCard(screen), 4);
    screen->slotEditRequest(4, 0x300E);
    EXPECT_EQ(CurrentCard(screen), 0);
    {
        // Cancel with Yes still leaves for 30001.
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_YES });
        screen->OnMenuOption(CFLAutoRoutingOptions::MENU_CANCEL);
    }
    EXPECT_EQ(manager->requested, QList<int> { 30001 });
}

} // namespace

namespace {

// The three screens over the generated pictures, as the user sees them.
// The instrument's own pictures: the statistics legend and the tolerances'
// band picture name the ranges by the colours the points have on the
// results screens.
class FlatRangeColoursTest : public FlatTest {
protected:
    // Points of the ranges 0 (outside the tolerance) to 4 (perfect).
    static QRgb PointColour(int range)
    {
        // Picture ids of the points for ranges 0 to 4, in range order. The colour is sampled at
        // the centre of the point's picture.
        const long points[] = { 0x900000E, 0x900000D, 0x900000F, 0x9000010, 0x900000C };
        const QImage point = CDSDisplayScheme::GetPixmap(points[range]).toImage();
        return point.pixelColor(point.width() / 2, point.height() / 2).rgb();
    }
};

TEST_F(FlatRangeColoursTest, LegendAndBandPictureShowTheRangesInTheColoursOfThePoints)
{
    // Nine places under the counts: below the tolerance, perfect, above it.
    const QImage legend = CDSDisplayScheme::GetPixmap(0x9009000).toImage();
    ASSERT_FALSE(legend.isNull());
    // The legend's nine places mirror the ranges around perfect. Each is sampled at the middle of
    // its ninth of the width, at half height.
    const int ranges[] = { 0, 1, 2, 3, 4, 3, 2, 1, 0 };
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(legend.pixelColor(int((k + 0.5) * legend.width() / 9), legend.height() / 2).rgb(),
            PointColour(ranges[k]))
            << "place " << k;
    // The bands between the limits written under them: a half to the whole
    // tolerance (x 32 to 86), a quarter to a half, a tenth to a quarter, and
    // within a tenth.
    const QImage bands = CDSDisplayScheme::GetPixmap(0x900C000).toImage();
    ASSERT_FALSE(bands.isNull());
    // One x per band at row 80, inside the spans between the limits written under the picture. For
    // example, 50 lies between 32 and 86, the half-to-whole band.
    const int places[] = { 50, 100, 120, 150 };
    for (int band = 1; band <= 4; ++band)
        EXPECT_EQ(bands.pixelColor(places[band - 1], 80).rgb(), PointColour(band)) << "band " << band;
}

// Fixture that grabs the three screens as shown, with the real pictures and readable English
// captions.
class FlatTolerancesShotTest : public FlatTest {
protected:
    void SetUp() override
    {
        FlatTest::SetUp();
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
        QMap<int, QString> texts = Texts();
        // Captions and value texts are replaced by short English words, and the four statistics
        // captions by "Figure 1" to "Figure 4".
        texts.insert(5113, "Statistics");
        texts.insert(5125, "Tolerance");
        texts.insert(5114, "Mode");
        texts.insert(5115, "Manual");
        texts.insert(5116, "Tolerance");
        texts.insert(5390, "Auto routing");
        texts.insert(5391, "Routing in use:");
        for (int n = 5093; n <= 5096; ++n)
            texts.insert(n, QString("Figure %1").arg(n - 5092));
        k4test::UseEnglishTexts(texts);
    }
    // The status bar singleton is destroyed before the base TearDown, so the next test creates its
    // own.
    void TearDown() override
    {
        CJXSingleton<CJXStatusBarWidget>::DestroyInstance();
        FlatTest::TearDown();
    }
    // The window of the id, left in the cache.
    static CJXWindow* Cached(FlatTestWindowManager* manager, int id)
    {
        CJXWindow* window = manager->Cached(id);
        manager->GetWindowCache().Insert(id, window);
        return window;
    }
    // Pending events run before the grab, so layout and painting are current. When
    // K4_KEEP_SHOT_DIR is set, the image is also saved there as name.png.
    static QImage Shot(QWidget* screen, const char* name)
    {
        QCoreApplication::processEvents();
        const QImage shown = screen->grab().toImage();
        if (qEnvironmentVariableIsSet("K4_KEEP_SHOT_DIR"))
            shown.save(QString::fromLocal8Bit(qgetenv("K4_KEEP_SHOT_DIR")) + "/" + name + ".png");
        return shown;
    }
};

TEST_F(FlatTolerancesShotTest, TheTablesLieOnTheirFramesAndThePopupInsideTheScreen)
{
    // A 5 by 4 surface of 2000 by 1500, read as a saddle plus a tilt. Corner (4, 3) reads 0.04 * 2
    // * 2 + 0.04 = 0.2.
    MakeSurface(5, 4, 2000.0, 1500.0);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 4; ++r) {
            CBWManualMeasurement reading;
            CBValue x;
            CBValue y;
            x = 0.0;
            y = 0.04 * (c - 2) * (r - 1) + 0.01 * c;
            reading.SetValues(x, y);
            ASSERT_NE(Grid()->GetPoint(c, r)->AddMeasurement(&reading, true, true), nullptr);
        }
    Grid()->SetCurrentToleranceAuto(false);
    CBValue tolerance;
    tolerance = 0.2;
    ASSERT_TRUE(Grid()->SetCurrentToleranceValue(tolerance));
    FlatTestWindowManager* manager = UseTestManager();
    for (int id : { 1, 2, 5 })
        manager->screens.removeAll(id);
    // Starts on the measurement window, so each screen below opens over it.
    StartOn(manager, CFLWindowManager::WINDOW_MEASUREMENT);

    ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(1, QVariant(), -1));
    auto* tolerances = qobject_cast<CFLTolerances*>(Cached(manager, 1));
    ASSERT_NE(tolerances, nullptr);
    Shot(tolerances, "tolerances");
    // Both rows lie on the frame behind them, above the band picture.
    const QRect rows(tolerances->m_pTableWidget->mapTo(tolerances, QPoint(0, 0)), QSize(295, 60));
    EXPECT_TRUE(QRect(QPoint(7, 20), QPoint(312, 87)).contains(rows)) << rows.x() << "," << rows.y();

    ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(2, QVariant(), -1));
    auto* statistics = qobject_cast<CFLResultsStatistics*>(Cached(manager, 2));
    ASSERT_NE(statistics, nullptr);
    Shot(statistics, "statistics");
    // The four statistics rows, taken as 300 by 100, must lie inside the frame from (7, 20) to
    // (312, 151).
    const QRect figures(statistics->m_pTableWidget->mapTo(statistics, QPoint(0, 0)), QSize(300, 100));
    EXPECT_TRUE(QRect(QPoint(7, 20), QPoint(312, 151)).contains(figures))
        << figures.x() << "," << figures.y();

    ASSERT_TRUE(manager->CJXWindowManager::SwitchToMethod(5, QVariant(), -1));
    auto* routing = qobject_cast<CFLAutoRoutingOptions*>(Cached(manager, 5));
    ASSERT_NE(routing, nullptr);
    // The popup is opened before the shot, so its geometry is laid out when it is checked against
    // the screen's rect.
    Press(routing, 0x3008);
    Shot(routing, "routing");
    EXPECT_TRUE(routing->rect().contains(routing->m_pRoutingSelector->geometry()));
    EXPECT_EQ(routing->m_pRoutingIndicator->geometry(), CFLAutoRoutingOptions::ROUTING_RECT);
}

// The caption/value table cases both programs share, with the flatness
// program's table, painter and read-only flag.
struct FlatTolerancesTableTraits {
    using Fixture = FlatSurfaceTest;
    using Widget = CFLTolerancesTableWidget;
    using Delegate = CFLTolerancesTableDelegate;
    // Sets the flag directly, because the shared cases only need the table to be read-only.
    static void Freeze(Widget& table) { table.m_bReadOnly = true; }
};

} // namespace

// Runs the caption/value table cases shared with the levelling tests on the flatness widget and
// delegate, with the prefix Flat.
INSTANTIATE_TYPED_TEST_SUITE_P(Flat, LevelTolerancesTableTest, FlatTolerancesTableTraits);
