// The setup table's widget and its cell painter.

#include "apps/straight/tests/StraightViewFixture.h"

#include "apps/straight/setup/CSTSetupTableDelegate.h"
#include "apps/straight/setup/CSTSetupTableWidget.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

namespace {

using namespace straightview;

// Each bar kind and the text background get one colour, so any pixel a painter draws names the
// piece it came from.
const QColor kSetupHeaderBar(20, 40, 60);
const QColor kSetupNormalBar(60, 80, 100);
const QColor kSetupFocusedBar(100, 120, 140);
const QColor kSetupTextBack(140, 160, 180);

class StraightSetupTableTest : public StraightViewTest {
protected:
    void SetUp() override
    {
        StraightViewTest::SetUp();
        // Pieces 4 wide and 25 high: end, middle, start of each bar.
        for (long id : { 0x900F006, 0x900F007, 0x900F008 })
            WritePicture(id, QSize(4, 25), kSetupHeaderBar);
        // Each bar kind has three 4-by-25 pieces of one colour, and the text background pieces are
        // 3 wide.
        for (long id : { 0x900F009, 0x900F00A, 0x900F00B })
            WritePicture(id, QSize(4, 25), kSetupNormalBar);
        for (long id : { 0x900F003, 0x900F004, 0x900F005 })
            WritePicture(id, QSize(4, 25), kSetupFocusedBar);
        for (long id : { 0x900F000, 0x900F001, 0x900F002 })
            WritePicture(id, QSize(3, 25), kSetupTextBack);
    }

    // A table of `points` point rows and filler rows up to `rows`.
    static void FillSetupTable(CSTSetupTableWidget& table, int points, int rows)
    {
        // Every row goes in through AddTextRow, but m_iRowCount counts only the first points rows.
        // For example, 6 points and 8 rows give six point rows and two fillers.
        table.setColumnCount(4);
        for (int row = 0; row < rows; ++row) {
            table.AddTextRow(QString::number(row + 1), "p", "s", "n");
            if (row < points)
                ++table.m_iRowCount;
        }
    }

    // The cell painted over white, 120 x 25 at (10, 10).
    static QImage PaintSetupCell(CSTSetupTableDelegate& delegate, const QModelIndex& index, bool selected)
    {
        // The image is 140 by 50 with the cell at (10, 10), leaving a white border so the cell's
        // edges can be checked.
        QImage image(140, 50, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(10, 10, 120, 25);
        option.state = QStyle::State_Enabled;
        if (selected)
            option.state |= QStyle::State_Selected;
        option.palette.setColor(QPalette::Highlight, QColor(255, 0, 0));
        delegate.paint(&painter, option, index);
        return image;
    }
};

TEST_F(StraightSetupTableTest, JoystickKeepsToPointCellsAndMovesTheFocusAlong)
{
    MakeLineAt({ 0, 100, 200, 300, 400, 500 });
    CWEViewSingleLine* view = SetView(0.5f, 0.0f, 0);
    CSTSetupTableWidget table;
    FillSetupTable(table, 6, 8);
    table.setCurrentCell(0, 1);

    struct Step {
        int key;
        int row, column, first, focused;
    };
    // The steps show a window of four rows. Row 4 moves the first visible row to 1, and on the way
    // back up it stays at 2 until row 1. The view focus follows every row change.
    const Step steps[] = {
        { 0x3000, 0, 1, 0, 0 }, // column 0 is never entered
        { 0x3002, 0, 1, 0, 0 }, // nothing above row 0
        { 0x3001, 0, 2, 0, 0 },
        { 0x3001, 0, 3, 0, 0 },
        { 0x3001, 0, 3, 0, 0 }, // no wrapping
        { 0x3003, 1, 3, 0, 1 },
        { 0x3003, 2, 3, 0, 2 },
        { 0x3003, 3, 3, 0, 3 },
        { 0x3003, 4, 3, 1, 4 }, // scrolls
        { 0x3003, 5, 3, 2, 5 },
        { 0x3003, 5, 3, 2, 5 }, // filler rows are never entered
        { 0x3002, 4, 3, 2, 4 },
        { 0x3002, 3, 3, 2, 3 },
        { 0x3002, 2, 3, 2, 2 },
        { 0x3002, 1, 3, 1, 1 },
        { 0x3000, 1, 2, 1, 1 },
    };
    int index = 0;
    for (const Step& step : steps) {
        EXPECT_TRUE(table.OnJoystick(step.key)) << index;
        EXPECT_EQ(table.currentRow(), step.row) << index;
        EXPECT_EQ(table.currentColumn(), step.column) << index;
        EXPECT_EQ(table.m_iFirstVisibleRow, step.first) << index;
        EXPECT_EQ(view->m_FocusedPosition.first, step.focused) << index;
        ++index;
    }
    // Enter is declined by OnJoystick.
    EXPECT_FALSE(table.OnJoystick(0x3008));

    // Enter reports the column and nothing else is taken.
    QSignalSpy columns(&table, SIGNAL(signalReturnColumn(int)));
    EXPECT_TRUE(table.OnHardKey(0x3008));
    EXPECT_FALSE(table.OnHardKey(0x300E));
    ASSERT_EQ(columns.count(), 1);
    EXPECT_EQ(columns.at(0).at(0).toInt(), 2);

    // An empty line: up and down change nothing.
    table.RemoveAllRows();
    EXPECT_EQ(table.m_iRowCount, 0);
    EXPECT_EQ(table.m_iFirstVisibleRow, 0);
    // Four fillers and no points: up and down are taken, but the row stays 0.
    FillSetupTable(table, 0, 4);
    table.setCurrentCell(0, 1);
    EXPECT_TRUE(table.OnJoystick(0x3003));
    EXPECT_TRUE(table.OnJoystick(0x3002));
    EXPECT_EQ(table.currentRow(), 0);
}

TEST_F(StraightSetupTableTest, RowsCarryFourCentredCellsAndKeepEmptyUpdates)
{
    CSTSetupTableWidget table;
    table.setFixedSize(302, 100);
    table.AddTextRow("1", "0.0", "s", "P1");
    ASSERT_EQ(table.columnCount(), 4);
    const int row = table.rowCount() - 1;
    for (int column = 0; column < 4; ++column) {
        ASSERT_NE(table.item(row, column), nullptr);
        // Every cell of a new row gets the same alignment and the display scheme's font 9.
        EXPECT_EQ(table.item(row, column)->data(Qt::TextAlignmentRole).toInt(), 0x84);
        EXPECT_EQ(table.item(row, column)->font(), CDSDisplayScheme::GetFont(CDSDisplayScheme::EFont(9)));
    }
    // Empty strings leave their cells as they were. The second argument "P2" lands in column 3 and
    // the fourth, "5.0", in column 1.
    table.UpdateTextRow(row, "", "P2", "", "5.0");
    EXPECT_EQ(table.item(row, 0)->text(), "1");
    EXPECT_EQ(table.item(row, 1)->text(), "5.0");
    EXPECT_EQ(table.item(row, 2)->text(), "s");
    EXPECT_EQ(table.item(row, 3)->text(), "P2");
    table.SetAlignment(int(Qt::AlignLeft | Qt::AlignVCenter));
    // SetAlignment changes the cells already in the table.
    EXPECT_EQ(table.item(row, 3)->data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
}

TEST_F(StraightSetupTableTest, CellPainterDrawsTheBarsOfHeaderCurrentCellAndRow)
{
    CSTSetupTableWidget table;
    FillSetupTable(table, 2, 2);
    table.setCurrentCell(0, 1);
    // The delegate keeps the table pointer, through which it sees the current row and m_iRowCount.
    CSTSetupTableDelegate delegate(&table);
    ASSERT_EQ(delegate.m_pTable, &table);
    QAbstractItemModel* model = table.model();

    // The cell spans x 10 to 129, y 10 to 34; the text background ends one
    // pixel before the bar.
    const QImage current = PaintSetupCell(delegate, model->index(0, 1), true);
    EXPECT_EQ(current.pixelColor(10, 20), kSetupFocusedBar);
    EXPECT_EQ(current.pixelColor(20, 20), kSetupFocusedBar);
    EXPECT_EQ(current.pixelColor(129, 20), kSetupFocusedBar);
    EXPECT_EQ(current.pixelColor(130, 20), QColor(Qt::white));

    // Another cell of the current row shows the text background from x 20 to 126 and the focused
    // bar's colour at its right end, x 129.
    const QImage rowMate = PaintSetupCell(delegate, model->index(0, 2), false);
    EXPECT_EQ(rowMate.pixelColor(20, 20), kSetupTextBack);
    EXPECT_EQ(rowMate.pixelColor(126, 20), kSetupTextBack);
    EXPECT_EQ(rowMate.pixelColor(129, 20), kSetupFocusedBar);

    // A cell of another point row ends in the normal bar.
    const QImage other = PaintSetupCell(delegate, model->index(1, 2), false);
    EXPECT_EQ(other.pixelColor(20, 20), kSetupTextBack);
    EXPECT_EQ(other.pixelColor(129, 20), kSetupNormalBar);

    // Without point rows no row shows focused.
    table.m_iRowCount = 0;
    const QImage noPoints = PaintSetupCell(delegate, model->index(0, 2), false);
    EXPECT_EQ(noPoints.pixelColor(129, 20), kSetupNormalBar);

    // A header cell comes from a separate one-cell model that carries ROLE_HEADER.
    QStandardItemModel header(1, 1);
    header.setData(header.index(0, 0), QString());
    header.setData(header.index(0, 0), true, CSTSetupTableDelegate::ROLE_HEADER);
    const QImage headerCell = PaintSetupCell(delegate, header.index(0, 0), false);
    // The header bar is painted over 25 rows from y 12 to 36, two pixels lower than the cell's 10
    // to 34, with white just above and below it.
    EXPECT_EQ(headerCell.pixelColor(70, 11), QColor(Qt::white));
    EXPECT_EQ(headerCell.pixelColor(70, 12), kSetupHeaderBar);
    EXPECT_EQ(headerCell.pixelColor(70, 36), kSetupHeaderBar);
    EXPECT_EQ(headerCell.pixelColor(70, 37), QColor(Qt::white));
}

} // namespace
