/*
 * Exercises CJXIconTable, a grid that lays added pixmaps out row by row over a set number of
 * columns, together with the CJXIconTableDelegate that paints each cell. Each test builds the
 * table on a KeyRecordingScreen that records joystick and hard keys. A key the table passes on
 * therefore shows up in screen.keys, and a key it consumes leaves that list empty. Painting is
 * checked one cell at a time through PaintCell, either against a blank Canvas or at chosen pixels.
 */
#include "frame/tests/KeyRecordingScreen.h"
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXIconTable.h"
#include "frame/widgets/CJXIconTableDelegate.h"
#include "frame/widgets/CJXWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QSize>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {

// A solid 10x10 square, so the painted icon's edges can be found by colour at known pixels.
QPixmap IconTestPixmap(const QColor& colour)
{
    QPixmap pixmap(10, 10);
    pixmap.fill(colour);
    return pixmap;
}

class IconTableTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        // Gives the skin picture a known colour, (0, 255, 0), which CellsBeyondTheIconsPaintEmpty
        // then finds across the top of a selected cell.
        WritePicture(0x3000010, QSize(20, 6), QColor(0, 255, 0));
        screen.show();
        // The table is 300x200, so the expected column widths and row heights below are these
        // sizes divided by the counts.
        table = new CJXIconTable(&screen, "icons");
        table->setGeometry(0, 0, 300, 200);
        table->show();
    }
    void Add(int count)
    {
        for (int i = 0; i < count; ++i)
            table->AddPixmapWithName(IconTestPixmap(Qt::blue), QString("icon %1").arg(i));
    }
    void Key(int key)
    {
        // Clearing first means each check sees only the keys this one press passed on; posted
        // events are flushed so anything the table forwards reaches the screen before the caller
        // looks.
        screen.keys.clear();
        CJXWidgetInterface::SendKeyEvent(table, key, 0);
        QCoreApplication::sendPostedEvents();
    }
    // One cell as the painter draws it.
    QImage PaintCell(CJXIconTableDelegate& delegate, int row, int column, QStyle::State state)
    {
        // The 4x4 model only supplies indexes; the icons drawn come from the delegate's own list,
        // found by row and column.
        QStandardItemModel model(4, 4);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 100, 80);
        option.state = state;
        // Drawing onto a fresh Canvas of the same size lets a test compare with Canvas(100, 80) to
        // show that nothing was painted.
        QImage image = Canvas(100, 80);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(row, column));
        return image;
    }
    KeyRecordingScreen screen { KeyRecordingScreen::Joystick | KeyRecordingScreen::HardKey };
    CJXIconTable* table = nullptr;
};

TEST_F(IconTableTest, RowsFollowIconsAndColumns)
{
    struct Case {
        unsigned columns;
        int icons;
        int rows;
    } cases[] = { { 3, 4, 2 }, { 3, 6, 2 }, { 3, 7, 3 }, { 2, 3, 2 }, { 1, 3, 3 } };
    for (const Case& c : cases) {
        table->RemoveAllPixmaps();
        Add(c.icons);
        table->SetNumberOfColumns(c.columns);
        EXPECT_EQ(table->rowCount(), c.rows) << c.columns << " " << c.icons;
        EXPECT_EQ(table->columnCount(), static_cast<int>(c.columns));
        EXPECT_EQ(table->GetDelegate()->GetNumberOfColumns(), c.columns);
        // The 300x200 area is shared out with integer division: 3 columns and 3 rows give cells
        // 100 wide and 66 high.
        EXPECT_EQ(table->columnWidth(0), 300 / static_cast<int>(c.columns));
        EXPECT_EQ(table->rowHeight(0), 200 / c.rows);
        // Adding after the columns are set counts the same way.
        table->RemoveAllPixmaps();
        Add(c.icons);
        EXPECT_EQ(table->rowCount(), c.rows);
    }
}

TEST_F(IconTableTest, PainterKnowsTheInitialThreeColumns)
{
    // A new table starts at three columns without SetNumberOfColumns being called.
    EXPECT_EQ(table->GetDelegate()->GetNumberOfColumns(), 3u);
    Add(4);
    // Icon 3 lives in row 1, column 0.
    EXPECT_NE(PaintCell(*table->GetDelegate(), 1, 0, QStyle::State_None), Canvas(100, 80));
    // Cell (1, 1) would be index 1 * 3 + 1 = 4, but only four icons (0 to 3) exist, so it paints
    // nothing.
    EXPECT_EQ(PaintCell(*table->GetDelegate(), 1, 1, QStyle::State_None), Canvas(100, 80));
}

TEST_F(IconTableTest, CellsBeyondTheIconsPaintEmpty)
{
    CJXIconTableDelegate delegate;
    // With three columns and two icons, cell (0, 2) is index 2 and cell (1, 0) is index 3; both
    // lie past the end, so neither paints, even when selected.
    delegate.SetNumberOfColumns(3);
    delegate.AddPixmapWithName(IconTestPixmap(Qt::blue), "one");
    delegate.AddPixmapWithName(IconTestPixmap(Qt::blue), "two");
    EXPECT_EQ(PaintCell(delegate, 0, 2, QStyle::State_Selected), Canvas(100, 80));
    EXPECT_EQ(PaintCell(delegate, 1, 0, QStyle::State_None), Canvas(100, 80));

    // An icon: centred 4 pixels below the top, the selection bar across the top.
    const QImage selected = PaintCell(delegate, 0, 1, QStyle::State_Selected);
    // The 10x10 icon, centred on x 49 in the 100-wide cell, covers x 44 to 53 and y 4 to 13; these
    // are its top-left and bottom-right pixels.
    EXPECT_EQ(selected.pixelColor(49 - 5, 4), QColor(Qt::blue));
    EXPECT_EQ(selected.pixelColor(49 + 4, 13), QColor(Qt::blue));
    // Row 14 matching row 30 shows that the icon ends at row 13.
    EXPECT_EQ(selected.pixelColor(49, 14), selected.pixelColor(49, 30)); // not the icon below
    // Green at both ends of the cell shows that the selection bar spans its whole width.
    EXPECT_EQ(selected.pixelColor(1, 2), QColor(0, 255, 0));
    EXPECT_EQ(selected.pixelColor(99, 5), QColor(0, 255, 0));
    // Without State_Selected no bar is drawn, and the pixel stays transparent.
    EXPECT_EQ(PaintCell(delegate, 0, 1, QStyle::State_None).pixelColor(1, 2).alpha(), 0);
}

TEST_F(IconTableTest, CaptionsAreBlackWithAWhiteOutline)
{
    CJXIconTableDelegate delegate;
    delegate.SetNumberOfColumns(1);
    // A null pixmap leaves only the caption to paint, so any opaque pixel in the scan belongs to
    // the text or its outline.
    delegate.AddPixmapWithName(QPixmap(), "HHH");
    const QImage image = PaintCell(delegate, 0, 0, QStyle::State_None);
    // Dark text pixels with light ones around them, whatever the smoothing.
    auto dark = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.alpha() == 255 && c.lightness() < 60;
    };
    auto light = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.alpha() == 255 && c.lightness() > 200;
    };
    int black = 0;
    int white = 0;
    int blackBesideWhite = 0;
    // The scan covers rows 40 to 75 and keeps two pixels clear of each side.
    for (int y = 40; y < 76; ++y)
        for (int x = 2; x < 98; ++x) {
            if (dark(x, y)) {
                ++black;
                // A dark pixel counts once if a light one lies one or two pixels away along either
                // axis, which is what a white outline around black text produces.
                for (int d = 1; d <= 2; ++d)
                    if (light(x - d, y) || light(x + d, y) || light(x, y - d) || light(x, y + d)) {
                        ++blackBesideWhite;
                        break;
                    }
            } else if (light(x, y)) {
                ++white;
            }
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
    EXPECT_GT(blackBesideWhite, 0);
    // Nothing in the upper half of the cell.
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(image.pixelColor(x, 20).alpha(), 0) << x;
}

TEST_F(IconTableTest, JoystickStaysInsideTheGrid)
{
    // Six icons in the initial three columns fill a 2x3 grid with no empty cells, so every edge
    // tested is a true grid edge.
    Add(6);
    // Each case starts at row, column, sends the key and expects toRow, toColumn: from (0, 0),
    // 0x3000 and 0x3002 stay put, while from (1, 2) they move to (1, 1) and (0, 2).
    struct Case {
        int row, column, key, toRow, toColumn;
    } cases[] = {
        { 0, 2, 0x3001, 0, 2 }, // right in the last column
        { 1, 1, 0x3003, 1, 1 }, // down in the last row
        { 0, 0, 0x3000, 0, 0 },
        { 0, 0, 0x3002, 0, 0 },
        { 0, 0, 0x3001, 0, 1 },
        { 0, 1, 0x3003, 1, 1 },
        { 1, 2, 0x3002, 0, 2 },
        { 1, 2, 0x3000, 1, 1 },
    };
    for (const Case& c : cases) {
        table->setCurrentCell(c.row, c.column);
        Key(c.key);
        EXPECT_EQ(table->currentRow(), c.toRow) << c.row << "," << c.column << " " << std::hex << c.key;
        EXPECT_EQ(table->currentColumn(), c.toColumn);
        // The table consumes every move, including moves refused at an edge, so none of them
        // reaches the screen.
        EXPECT_TRUE(screen.keys.isEmpty());
    }
}

TEST_F(IconTableTest, AddingAlwaysMakesTheFirstCellCurrent)
{
    Add(5);
    table->setCurrentCell(1, 1);
    // The new icon goes at the end, yet the current cell returns from (1, 1) to (0, 0).
    Add(1);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->currentColumn(), 0);
    table->RemoveAllPixmaps();
    EXPECT_EQ(table->GetNumberOfIcons(), 0);
    EXPECT_EQ(table->GetDelegate()->GetNumberOfPixmaps(), 0);
    // A current cell set on an empty table does not keep the next addition from resetting it to
    // (0, 0).
    table->setCurrentCell(1, 2);
    Add(1);
    EXPECT_EQ(table->GetNumberOfIcons(), 1);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->currentColumn(), 0);
    // The delegate's list was emptied above, so a painted first cell shows that the new icon
    // reached the delegate.
    EXPECT_NE(PaintCell(*table->GetDelegate(), 0, 0, QStyle::State_None), Canvas(100, 80));
}

TEST_F(IconTableTest, EnterReportsTheCellAndWindowKeysPassOn)
{
    Add(6);
    table->setCurrentCell(1, 2);
    // signalReturnCell carries the current row, then the column.
    QSignalSpy returned(table, &CJXIconTable::signalReturnCell);
    Key(0x3008);
    ASSERT_EQ(returned.count(), 1);
    EXPECT_EQ(returned.at(0).at(0).toInt(), 1);
    EXPECT_EQ(returned.at(0).at(1).toInt(), 2);
    EXPECT_TRUE(screen.keys.isEmpty());
    // Each of these keys is passed on and reaches the screen once, on its own.
    for (int key : { 0x3009, 0x300E, 0x300A, 0x300B, 0x300C }) {
        Key(key);
        EXPECT_EQ(screen.keys, QList<int> { key }) << std::hex << key;
    }
    // Hidden, the table still routes its keys.
    table->hide();
    Key(0x3008);
    EXPECT_EQ(returned.count(), 2);
}

TEST_F(IconTableTest, ZeroColumnsResizeNothing)
{
    // With zero columns there is no width to share out: the resize must leave row heights alone,
    // while the icons are still stored.
    table->setColumnCount(0);
    const int before = table->rowHeight(0);
    Add(2);
    table->ResizeColumnsAndRows();
    EXPECT_EQ(table->columnCount(), 0);
    EXPECT_EQ(table->rowHeight(0), before);
    EXPECT_EQ(table->GetNumberOfIcons(), 2);
}

} // namespace
