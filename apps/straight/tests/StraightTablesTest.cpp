// The straightness program's table widgets and their cell painters, the
// tolerances screen, the results table and the statistics.

#include "apps/straight/tests/StraightViewFixture.h"

#include "apps/straight/results/CSTResultsStatistics.h"
#include "apps/straight/results/CSTResultsTable.h"
#include "apps/straight/results/CSTResultsTableDelegate.h"
#include "apps/straight/results/CSTResultsTableWidget.h"
#include "apps/straight/results/CSTTolerances.h"
#include "apps/straight/results/CSTTolerancesTableDelegate.h"
#include "apps/straight/results/CSTTolerancesTableWidget.h"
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

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <memory>

namespace {

using namespace straightview;

const QColor kTablesNormal(10, 20, 30);
const QColor kTablesFocused(40, 50, 60);
const QColor kTablesText(70, 80, 90);
const QColor kTablesHeader(100, 110, 120);
const QColor kTablesState(130, 140, 150);
const QColor kTablesMoved(160, 170, 180);
const QColor kTablesMovedNegativeBlue(190, 0, 200);
const QColor kTablesFixed(0, 0, 140);

// The real screens 1, 2 and 3; the others are the test screens.
class TablesTestManager : public StraightTestWindowManager {
public:
    CJXWindow* CreateWindow(int id) override
    {
        if (id == 1 || id == 2 || id == 3) {
            ++created[id];
            return CSTWindowManager::CreateWindow(id);
        }
        return StraightTestWindowManager::CreateWindow(id);
    }
};

class StraightTablesTest : public StraightViewTest {
protected:
    void SetUp() override
    {
        StraightViewTest::SetUp();
        // Results table pieces: rows 30 high, start/end pieces 4 wide.
        for (long id : { 0x900801A, 0x9008019, 0x9008018 })
            WritePicture(id, QSize(4, 30), kTablesNormal);
        for (long id : { 0x9008014, 0x9008013, 0x9008012 })
            WritePicture(id, QSize(4, 30), kTablesFocused);
        for (long id : { 0x9008011, 0x9008010, 0x900800F })
            WritePicture(id, QSize(3, 30), kTablesText);
        for (long id : { 0x9008017, 0x9008016, 0x9008015 })
            WritePicture(id, QSize(4, 30), kTablesHeader);
        for (long id = 0x9000009; id <= 0x9000011; ++id)
            WritePicture(id, QSize(6, 6), kTablesState);
        for (long id = 0x9000013; id <= 0x900001B; ++id)
            WritePicture(id, QSize(6, 6), id == 0x9000016 ? kTablesMovedNegativeBlue : kTablesMoved);
        WritePicture(0x9000000, QSize(6, 6), kTablesFixed);
        WritePicture(0x9000001, QSize(6, 6), kPointHidden);
        WritePicture(0x9000002, QSize(6, 6), kPoint);
        WritePicture(0x9000030, QSize(6, 6), kCustomName);
        for (long id = 0x9008007; id <= 0x900800E; ++id)
            WritePicture(id, QSize(20, 20), QColor(0, 80, 0));
        WritePicture(0x900C000, QSize(320, 160), QColor(240, 240, 240));
        WritePicture(0x9009000, QSize(312, 40), QColor(240, 240, 200));
        WritePicture(0x900D00F, QSize(100, 20), QColor(200, 240, 240));
        QMap<int, QString> texts = Texts();
        for (int n : { 3053, 5000, 5001, 5003, 5006, 5087, 10005, 5226, 5246, 5247, 5249, 5250, 5251, 5252, 5253,
                 5234, 5235 })
            texts.insert(n, Text(n));
        for (int n = 5093; n <= 5130; ++n)
            texts.insert(n, Text(n));
        for (int n = 5150; n <= 5173; ++n)
            texts.insert(n, Text(n));
        k4test::UseEnglishTexts(texts);
        CJXSingleton<CJXStatusBarWidget>::GetInstance();
        manager = new TablesTestManager;
        CJXWindowManager::s_pWindowManagerInstance = manager;
    }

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
    static QString StatusText()
    {
        return CJXStatusBarWidget::CheckInstance() ? CJXStatusBarWidget::GetInstance()->GetCurrentMessage()
                                                   : QString();
    }
    static void ReadAll(double value)
    {
        CBValue reading;
        reading = value;
        CBWManualMeasurement measurement;
        measurement.SetValues(reading, reading);
        for (unsigned i = 0; i < Grid()->GetPointCount(); ++i)
            ASSERT_NE(Grid()->GetPoint(int(i), 0)->AddMeasurement(&measurement, true, true), nullptr);
    }
    static void SetTolerance(double value)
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
    // A cell painted by the delegate over white, 120 x 30 at (10, 10).
    static QImage PaintCell(QItemDelegate& delegate, const QModelIndex& index, bool selected)
    {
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

    TablesTestManager* manager = nullptr;
};

TEST_F(StraightTablesTest, ToleranceTableMovesRowByRowUnlessLocked)
{
    CSTTolerancesTableWidget table;
    table.setColumnCount(2);
    for (int i = 0; i < 3; ++i)
        table.AddRow(QString("name %1").arg(i), QPixmap(), QString("value %1").arg(i));
    table.setCurrentCell(0, 1);

    // Up on the first row and down on the last are consumed without moving.
    EXPECT_TRUE(table.OnJoystick(0x3002));
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_TRUE(table.OnJoystick(0x3003));
    EXPECT_TRUE(table.OnJoystick(0x3003));
    EXPECT_EQ(table.currentRow(), 2);
    EXPECT_TRUE(table.OnJoystick(0x3003));
    EXPECT_EQ(table.currentRow(), 2);
    EXPECT_EQ(table.currentColumn(), 1);
    // Left and right go to the window.
    EXPECT_FALSE(table.OnJoystick(0x3000));
    EXPECT_FALSE(table.OnJoystick(0x3001));

    table.m_bLocked = true;
    for (int key : { 0x3000, 0x3001, 0x3002, 0x3003 }) {
        EXPECT_TRUE(table.OnJoystick(key)) << key;
        EXPECT_EQ(table.currentRow(), 2) << key;
    }
}

TEST_F(StraightTablesTest, ToleranceRowPainterShiftsTheBarAndHidesTheHighlight)
{
    CSTTolerancesTableDelegate delegate(nullptr);
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QString());
    const QImage normal = PaintCell(delegate, model.index(0, 0), false);
    const QImage focused = PaintCell(delegate, model.index(0, 0), true);
    // The cell spans x 10 to 129; its bar x 12 to 130.
    EXPECT_EQ(normal.pixelColor(11, 20), QColor(Qt::white));
    EXPECT_EQ(normal.pixelColor(12, 20), kRow);
    EXPECT_EQ(normal.pixelColor(130, 20), kRow);
    EXPECT_EQ(normal.pixelColor(131, 20), QColor(Qt::white));
    EXPECT_EQ(focused.pixelColor(12, 20), kRowFocused);
    EXPECT_EQ(focused.pixelColor(70, 20), kRowFocused);
    EXPECT_EQ(focused.pixelColor(130, 20), kRowFocused);
    EXPECT_FALSE(Contains(focused, QColor(255, 0, 0)));
}

TEST_F(StraightTablesTest, ResultsTableJoystickKeepsToResultRowsAndScrolls)
{
    MakeLineAt({ 0, 100, 200, 300, 400, 500 });
    CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
    view->SetFocusedPosition(QPair<int, int>(0, 0));
    CSTResultsTableWidget table;
    table.setColumnCount(3);
    for (int i = 0; i < 5; ++i) {
        table.AddResultRow(QString::number(i + 1), "p", "r");
        ++table.m_iResultRowCount;
    }
    table.AddResultRow(QString(), QString(), QString()); // filler
    EXPECT_EQ(table.rowCount(), 6);
    EXPECT_EQ(table.item(4, 2)->text(), "r");
    EXPECT_EQ(table.item(4, 2)->data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    table.setCurrentCell(0, 0);

    EXPECT_TRUE(table.OnJoystick(0x3002));
    EXPECT_EQ(table.currentRow(), 0);
    EXPECT_EQ(view->GetFocusedPosition().first, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(table.OnJoystick(0x3003));
    EXPECT_EQ(table.currentRow(), 3);
    EXPECT_EQ(table.m_iFirstVisibleRow, 0);
    EXPECT_EQ(view->GetFocusedPosition().first, 3);
    EXPECT_TRUE(table.OnJoystick(0x3003));
    EXPECT_EQ(table.m_iFirstVisibleRow, 1);
    // The filler row is never entered.
    EXPECT_TRUE(table.OnJoystick(0x3003));
    EXPECT_EQ(table.currentRow(), 4);
    EXPECT_EQ(view->GetFocusedPosition().first, 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(table.OnJoystick(0x3002));
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(table.m_iFirstVisibleRow, 1);
    EXPECT_TRUE(table.OnJoystick(0x3002));
    EXPECT_EQ(table.m_iFirstVisibleRow, 0);
    EXPECT_EQ(view->GetFocusedPosition().first, 0);
    EXPECT_FALSE(table.OnJoystick(0x3000));
    EXPECT_FALSE(table.OnJoystick(0x3001));

    table.UpdateResultRow(0, "p1", "r1", QString());
    EXPECT_EQ(table.item(0, 0)->text(), "1");
    EXPECT_EQ(table.item(0, 1)->text(), "p1");
    table.UpdateResultRow(0, "p1", "r1", "one");
    EXPECT_EQ(table.item(0, 0)->text(), "one");
    table.RemoveAll();
    EXPECT_EQ(table.m_iResultRowCount, 0);
    EXPECT_EQ(table.GetFilledRowCount(), 0);
}

TEST_F(StraightTablesTest, ResultsCellPainterDrawsStateMarksAndBackgrounds)
{
    CSTResultsTableDelegate delegate(nullptr);
    struct Case {
        int value;
        bool moved;
        QColor at; // at (x1 + 4, y1 + 5) = (14, 15); else the text background
    };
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
    QStandardItemModel model(1, 3);
    for (const Case& c : cases) {
        const QModelIndex index = model.index(0, 0);
        model.setData(index, c.value, CSTResultsTableDelegate::ROLE_TOLERANCE_STATE);
        model.setData(index, c.moved, CSTResultsTableDelegate::ROLE_MOVED);
        const QImage image = PaintCell(delegate, index, false);
        EXPECT_EQ(image.pixelColor(14, 15), c.at) << c.value << " " << c.moved;
        EXPECT_EQ(image.pixelColor(13, 15), kTablesText) << c.value;
        EXPECT_EQ(delegate.GetStatePixmap(c.value, c.moved).isNull(), c.at == kTablesText) << c.value;
    }

    // The text background of the result column starts 25 pixels in.
    const QImage second = PaintCell(delegate, model.index(0, 1), false);
    const QImage third = PaintCell(delegate, model.index(0, 2), false);
    EXPECT_EQ(second.pixelColor(10, 20), kTablesText);
    EXPECT_EQ(third.pixelColor(10, 20), kTablesNormal);
    EXPECT_EQ(third.pixelColor(34, 20), kTablesNormal);
    EXPECT_EQ(third.pixelColor(35, 20), kTablesText);
    // Its end piece lies one pixel left of the row's end piece.
    EXPECT_EQ(third.pixelColor(128, 20), kTablesText);
    EXPECT_EQ(third.pixelColor(129, 20), kTablesNormal);

    // Focused rows without Qt's highlight; a filler of an empty line never.
    const QImage focused = PaintCell(delegate, model.index(0, 2), true);
    EXPECT_EQ(focused.pixelColor(12, 20), kTablesFocused);
    EXPECT_FALSE(Contains(focused, QColor(255, 0, 0)));
    model.setData(model.index(0, 2), true, CSTResultsTableDelegate::ROLE_EMPTY_ROW);
    EXPECT_EQ(PaintCell(delegate, model.index(0, 2), true).pixelColor(12, 20), kTablesNormal);

    // Header cells: the header pieces 2 pixels down, nothing else.
    model.setData(model.index(0, 1), true, CSTResultsTableDelegate::ROLE_HEADER);
    const QImage header = PaintCell(delegate, model.index(0, 1), false);
    EXPECT_EQ(header.pixelColor(20, 11), QColor(Qt::white));
    EXPECT_EQ(header.pixelColor(20, 12), kTablesHeader);
    EXPECT_FALSE(Contains(header, kTablesText));

    // The fixed mark over the state.
    model.setData(model.index(0, 0), 1, CSTResultsTableDelegate::ROLE_TOLERANCE_STATE);
    model.setData(model.index(0, 0), true, CSTResultsTableDelegate::ROLE_FIXED);
    EXPECT_EQ(PaintCell(delegate, model.index(0, 0), false).pixelColor(14, 15), kTablesFixed);
}

} // namespace
