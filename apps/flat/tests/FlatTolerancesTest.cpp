// The flatness caption/value table and its row painter, the tolerances and
// statistics screens and the choice of the automatic route.

#include "apps/flat/tests/FlatSurfaceFixture.h"

#include "apps/flat/measure/CFLAutoRoutingOptions.h"
#include "apps/flat/results/CFLResultsStatistics.h"
#include "apps/flat/results/CFLTolerances.h"
#include "apps/flat/results/CFLTolerancesTableDelegate.h"
#include "apps/flat/results/CFLTolerancesTableWidget.h"
#include "apps/flat/setup/CFLCardWidget.h"
#include "apps/flat/views/CFLRouteControl.h"
#include "basemodel/CBBaseValue.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXPainter.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"

#include <QImage>
#include <QPair>
#include <QStringList>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidgetItem>

namespace {

const QColor kTolerancesRow(10, 20, 30);
const QColor kTolerancesRowFocused(40, 50, 60);
const long kTolerancesBandPicture = 0x900C000;

class FlatTolerancesTest : public FlatSurfaceTest {
protected:
    void SetUp() override
    {
        FlatSurfaceTest::SetUp();
        // Row bar pieces: start and end 4 wide, all 30 high.
        for (long id : { 0x900D00B, 0x900D00A, 0x900D009 })
            WritePicture(id, QSize(4, 30), kTolerancesRow);
        for (long id : { 0x900D00E, 0x900D00D, 0x900D00C })
            WritePicture(id, QSize(4, 30), kTolerancesRowFocused);
        WritePicture(kTolerancesBandPicture, QSize(320, 160), Qt::white);
        QMap<int, QString> texts = Texts();
        for (int n : { 3053, 5000, 5001, 5003, 5006 })
            texts.insert(n, Text(n));
        for (int n = 5093; n <= 5129; ++n)
            texts.insert(n, Text(n));
        for (int n = 5380; n <= 5391; ++n)
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        manager = UseTestManager();
        for (int id : { 1, 2, 5 })
            manager->screens.removeAll(id);
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
    }

    // Opens window id over the (test) graphical results and keeps it cached.
    template <class T> T* OpenOverResults(int id)
    {
        StartOn(manager, 30002);
        EXPECT_TRUE(manager->CJXWindowManager::SwitchToMethod(id, QVariant(), -1));
        CJXWindow* window = manager->Cached(id);
        manager->GetWindowCache().Insert(id, window);
        return qobject_cast<T*>(window);
    }
    static void SetManualTolerance(double value)
    {
        Grid()->SetCurrentToleranceAuto(false);
        CBValue tolerance;
        tolerance = value;
        ASSERT_TRUE(Grid()->SetCurrentToleranceValue(tolerance));
    }
    static CBWTolerance* FirstTolerance()
    {
        return Grid()->GetWork()->GetCurrentGrid()->GetToleranceTable().GetToleranceAt(0);
    }
    static QString Cell(CFLTolerancesTableWidget* table, int row, int column)
    {
        QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QString("<none>");
    }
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

    FlatTestWindowManager* manager = nullptr;

    // A cell painted over white, 120 x 30 at (10, 10).
    static QImage PaintToleranceCell(const QModelIndex& index, bool selected)
    {
        CFLTolerancesTableDelegate delegate(nullptr);
        QImage image(140, 50, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(10, 10, 120, 30);
        option.state = QStyle::State_Enabled;
        if (selected)
            option.state |= QStyle::State_Selected;
        option.palette.setColor(QPalette::Highlight, QColor(255, 0, 0));
        delegate.paint(&painter, option, index);
        return image;
    }
    static bool HasColour(const QImage& image, const QColor& colour)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == colour)
                    return true;
            }
        }
        return false;
    }
};

TEST_F(FlatTolerancesTest, TableMovesRowByRowWithoutWrappingAndNotWhileReadOnly)
{
    CFLTolerancesTableWidget table;
    table.setColumnCount(2);
    for (int i = 0; i < 3; ++i)
        table.AddRow(QString("name %1").arg(i), QPixmap(), QString("value %1").arg(i));
    table.setCurrentCell(0, 1);

    struct Step {
        int key;
        bool handled;
        int row;
    };
    // Up on the first row and down on the last are consumed in place; left
    // and right are the window's.
    const Step steps[] = { { 0x3002, true, 0 }, { 0x3003, true, 1 }, { 0x3003, true, 2 }, { 0x3003, true, 2 },
        { 0x3000, false, 2 }, { 0x3001, false, 2 }, { 0x3002, true, 1 } };
    for (const Step& step : steps) {
        EXPECT_EQ(table.OnJoystick(step.key), step.handled) << std::hex << step.key;
        EXPECT_EQ(table.currentRow(), step.row) << std::hex << step.key;
        EXPECT_EQ(table.currentColumn(), 1);
    }

    table.m_bReadOnly = true;
    for (int key : { 0x3000, 0x3001, 0x3002, 0x3003 }) {
        EXPECT_TRUE(table.OnJoystick(key)) << key;
        EXPECT_EQ(table.currentRow(), 1) << key;
    }
    // Enter still reports the row.
    int returned = -1;
    QObject::connect(&table, &CJXPropertiesTable::signalReturnRow, [&returned](int row) { returned = row; });
    EXPECT_TRUE(table.OnHardKey(0x3008));
    EXPECT_EQ(returned, 1);
}

TEST_F(FlatTolerancesTest, TableSplitsTheViewportAndAlignsEveryCell)
{
    CFLTolerancesTableWidget table;
    table.setColumnCount(2);
    table.AddRow("mode", QPixmap(), "auto");
    table.AddRow("value", QPixmap(), "0.20 mm");
    table.resize(295, 225);
    table.SetFirstColumnWidth(160);
    EXPECT_EQ(table.columnWidth(0), 160);
    EXPECT_EQ(table.columnWidth(1), table.viewport()->width() - 160 - 3);
    EXPECT_GT(table.columnWidth(1), 100);

    const int alignment = int(Qt::AlignLeft | Qt::AlignVCenter);
    table.SetAlignment(alignment);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(table.item(r, c)->data(Qt::TextAlignmentRole).toInt(), alignment) << r << c;
    }
}

TEST_F(FlatTolerancesTest, RowPainterShiftsTheBarAndDrawsNoHighlight)
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QString());
    const QImage normal = PaintToleranceCell(model.index(0, 0), false);
    const QImage focused = PaintToleranceCell(model.index(0, 0), true);
    // The cell spans x 10 to 129, its bar x 12 to 130.
    for (int x : { 12, 15, 70, 130 }) {
        EXPECT_EQ(normal.pixelColor(x, 20), kTolerancesRow) << x;
        EXPECT_EQ(focused.pixelColor(x, 20), kTolerancesRowFocused) << x;
    }
    EXPECT_EQ(normal.pixelColor(11, 20), QColor(Qt::white));
    EXPECT_EQ(normal.pixelColor(131, 20), QColor(Qt::white));
    EXPECT_EQ(normal.pixelColor(70, 9), QColor(Qt::white));
    EXPECT_EQ(normal.pixelColor(70, 40), QColor(Qt::white));
    EXPECT_FALSE(HasColour(focused, QColor(255, 0, 0)));
}

struct FlatToleranceCase {
    double tolerance;
    int lengthUnit;
    bool highResolution;
    QString row;
    QStringList limits;
};

TEST_F(FlatTolerancesTest, ValueRowAndBandLimitsFollowToleranceUnitAndResolution)
{
    const QList<FlatToleranceCase> cases = {
        { 0.2, CJXUnit::SYSTEM_METRIC, false, "0.20 mm",
            { "-0.20", "-0.10", "-0.05", "-0.02", "0.02", "0.05", "0.10", "0.20" } },
        { 0.2, CJXUnit::SYSTEM_METRIC, true, "0.200 mm",
            { "-0.200", "-0.100", "-0.050", "-0.020", "0.020", "0.050", "0.100", "0.200" } },
        { 0.0, CJXUnit::SYSTEM_METRIC, false, "0.00 mm",
            { "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00" } },
        // 50.8 mm are 2 inches.
        { 50.8, CJXUnit::SYSTEM_INCH_MILS, false, QString(),
            { "-2.0", "-1.0", "-0.5", "-0.2", "0.2", "0.5", "1.0", "2.0" } },
    };
    for (const FlatToleranceCase& c : cases) {
        SCOPED_TRACE(c.row.isEmpty() ? std::string("inch") : c.row.toStdString());
        ResetProgramSingletons();
        CBBusinessSettings::GetInstance()->SetModel(new CFLBusinessSettingsModel);
        manager = UseTestManager();
        for (int id : { 1, 2, 5 })
            manager->screens.removeAll(id);
        CSAApplicationProfile* profile = CJXSingleton<CSAApplicationProfile>::GetInstance();
        profile->SetParam("JX_CURRENT_LENGTH_UNIT", c.lengthUnit);
        profile->SetParam("JX_CURRENT_RESULTS_RESOLUTION", c.highResolution ? 1 : 0);
        MakeSurface(3, 2, 200.0, 100.0);
        SetManualTolerance(c.tolerance);
        CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
        ASSERT_NE(screen, nullptr);
        CFLTolerancesTableWidget* table = screen->m_pTableWidget;
        EXPECT_EQ(Cell(table, 0, 0), Text(5114));
        EXPECT_EQ(Cell(table, 0, 1), Text(5115));
        EXPECT_EQ(Cell(table, 1, 0), Text(5116));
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
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
    }
}

TEST_F(FlatTolerancesTest, LimitsAreDrawnCentredOnTheirPlacesUnderTheBandPicture)
{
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
    const int h = CJXPainter::GetTinyNumberHeight();
    for (const auto& place : places) {
        const int w = CJXPainter::GetTinyNumberSize(place.text).width();
        const QPair<int, int> ink = DarkColumns(image, place.x - 25, place.x + 25, place.y, place.y + h - 1);
        // Drawn from x - w / 2; the glyphs' ink lies inside that span.
        EXPECT_GE(ink.first, place.x - w / 2) << place.x;
        EXPECT_LE(ink.second, place.x - w / 2 + w) << place.x;
        EXPECT_LE(std::abs((ink.first + ink.second) / 2 - place.x), 2) << place.x;
        // Nothing just above the digits' top.
        EXPECT_EQ(DarkColumns(image, place.x - 10, place.x + 10, place.y - 3, place.y - 1).first, -1) << place.x;
    }
}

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
    k4test::WhenModalRuns<CJXBValueEditorPopup>(screen, [&opened](CJXBValueEditorPopup* editor) {
        opened = true;
        editor->ModalExit(CJXEditorPopup::RESULT_CLOSED);
    });
    table->setCurrentCell(1, 1);
    screen->slotUserChoose(1);
    EXPECT_FALSE(screen->OnNumericKey(0x3010));
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(Grid()->IsCurrentToleranceAuto());
    screen->slotUpdateToolbar(1);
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

TEST_F(FlatTolerancesTest, ModeListAndValueEditorChangeTheTolerance)
{
    MakeSurface(3, 2, 200.0, 100.0);
    SetManualTolerance(0.2);
    CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
    ASSERT_NE(screen, nullptr);
    CFLTolerancesTableWidget* table = screen->m_pTableWidget;
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), Text(5126));

    // Enter on row 0: the list marks manual; choosing automatic greys row 1.
    QList<int> checked;
    QStringList options;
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
    Press(table, 0x3003);
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_EQ(CJXStatusBarWidget::GetInstance()->GetCurrentMessage(), Text(5127));
    k4test::WhenModalRuns<CJXBValueEditorPopup>(screen, [](CJXBValueEditorPopup* editor) {
        k4test::PostEditorKeys(editor, k4test::KeypadKeys(".3") << 0x3008);
    });
    EXPECT_TRUE(screen->OnNumericKey(0x3018));
    EXPECT_NEAR(FirstTolerance()->GetToleranceManualValue(CBWTolerance::STORED_SECOND).GetValue(), 0.3, 1e-9);
    EXPECT_EQ(Cell(table, 1, 1), "0.30 mm");
    EXPECT_EQ(Limits(screen).last(), "0.30");
}

TEST_F(FlatTolerancesTest, ClearUndefinesTheValueOrSwitchesToAutomatic)
{
    MakeSurface(3, 2, 200.0, 100.0);
    SetManualTolerance(0.2);
    CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
    ASSERT_NE(screen, nullptr);
    CFLTolerancesTableWidget* table = screen->m_pTableWidget;
    Press(table, 0x3003);
    ASSERT_EQ(table->currentRow(), 1);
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

TEST_F(FlatTolerancesTest, CancelAskedWithYesRestoresValueAndModeOfTheOpening)
{
    MakeSurface(3, 2, 200.0, 100.0);
    SetManualTolerance(0.2);
    CFLTolerances* screen = OpenOverResults<CFLTolerances>(1);
    ASSERT_NE(screen, nullptr);
    CFLTolerancesTableWidget* table = screen->m_pTableWidget;
    Press(table, 0x3003);
    Press(table, 0x300E);
    screen->OnMenuOption(CFLTolerances::MENU_AUTOMATIC);
    ASSERT_TRUE(Grid()->IsCurrentToleranceAuto());
    {
        FlatBoxAnswers answers({ CJXMessageBox::BUTTON_NO });
        screen->OnMenuOption(CFLTolerances::MENU_CANCEL);
        EXPECT_EQ(answers.texts, QStringList { Text(5006) });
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
