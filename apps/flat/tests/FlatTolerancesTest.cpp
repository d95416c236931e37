// The flatness caption/value table and its row painter, the tolerances and
// statistics screens and the choice of the automatic route.

#include "apps/flat/tests/FlatSurfaceFixture.h"

#include "apps/flat/results/CFLTolerancesTableDelegate.h"
#include "apps/flat/results/CFLTolerancesTableWidget.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidgetItem>

namespace {

const QColor kTolerancesRow(10, 20, 30);
const QColor kTolerancesRowFocused(40, 50, 60);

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
    }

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

} // namespace
