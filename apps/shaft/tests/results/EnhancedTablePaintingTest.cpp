/*
 * Paints the results table's delegate and header into images and checks, by counting pixels of
 * known colours, where pictures, marks and texts land. The tests put pixmaps, strings and colours
 * on model items under numeric roles, paint one cell with PaintCell or grab the header, and then
 * read the image. Solid makes one-colour pixmaps so each drawn picture can be found by its colour.
 * CountColour and CountDark walk an inclusive rectangle, so the area passed must lie inside the
 * image.
 */
#include "apps/shaft/results/CSHEnhancedResultsTableDelegate.h"
#include "apps/shaft/results/CSHEnhancedTableHeader.h"
#include "apps/shaft/tests/results/EnhancedTableFixture.h"

#include <QImage>
#include <QPainter>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

class EnhancedTablePaintingTest : public EnhancedTableTest {
protected:
    static QPixmap Solid(int w, int h, const QColor& colour)
    {
        QPixmap pixmap(w, h);
        pixmap.fill(colour);
        return pixmap;
    }
    // Paints `index` into a white 60 x 41 (or `size`) picture at the origin.
    static QImage PaintCell(const CSHEnhancedResultsTableDelegate& delegate, const QModelIndex& index,
        const QSize& size = QSize(60, 41))
    {
        // The white fill is the background every check compares against: a pixel the delegate
        // leaves alone reads exactly white.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), size);
        option.state = QStyle::State_Enabled;
        delegate.paint(&painter, option, index);
        painter.end();
        return image;
    }
    // Bottom and right are inclusive, so QRect(2, 0, 28, 41) covers columns 2 to 29.
    static int CountColour(const QImage& image, const QColor& colour, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += QColor(image.pixel(x, y)) == colour;
        return count;
    }
    // Only pixels with a grey level under 100 count as dark, so pale antialiased text edges are
    // not counted.
    static int CountDark(const QImage& image, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += qGray(image.pixel(x, y)) < 100;
        return count;
    }
};

TEST_F(EnhancedTablePaintingTest, FirstColumnDrawsModeMarkAndNumberOnlyWhereSet)
{
    QStandardItemModel model(2, 3);
    const QColor mode(0, 200, 0);
    const QColor mark(0, 0, 250);
    auto* row = new QStandardItem;
    row->setData(Solid(10, 8, mode), 46);
    row->setData(Solid(6, 6, mark), 47);
    row->setData(QString("12"), 48);
    model.setItem(0, 0, row);
    auto* beyond = new QStandardItem;
    // A row with a null mark and an empty number; the test expects nothing painted, so all 60 x 41
    // = 2460 pixels stay white.
    beyond->setData(QPixmap(), 47);
    beyond->setData(QString(), 48);
    model.setItem(1, 0, beyond);
    CSHEnhancedResultsTableDelegate delegate;

    const QImage image = PaintCell(delegate, model.index(0, 0));
    // Mode picture at (w / 2 - 4, (h - 8) / 2), partly under the centred mark.
    EXPECT_EQ(QColor(image.pixel(60 / 2 - 4, (41 - 8) / 2)), mode);
    // The 10 x 8 mode picture starts at (26, 16), so its far corner is (26 + 9, 16 + 7); seeing
    // the mode colour there shows the whole picture is drawn.
    EXPECT_EQ(QColor(image.pixel(60 / 2 - 4 + 9, (41 - 8) / 2 + 7)), mode);
    // Column 25 is one left of the picture, so it must still be white.
    EXPECT_EQ(QColor(image.pixel(60 / 2 - 5, 20)), QColor(Qt::white));
    // The mark centred on top of it.
    EXPECT_EQ(CountColour(image, mark, image.rect()), 36);
    EXPECT_EQ(QColor(image.pixel(27, 17)), mark);
    // The number in the left half, in black.
    EXPECT_GT(CountDark(image, QRect(2, 0, 28, 41)), 0);
    // Nothing dark from column 40 on keeps the number out of the right half.
    EXPECT_EQ(CountDark(image, QRect(40, 0, 20, 41)), 0);

    const QImage empty = PaintCell(delegate, model.index(1, 0));
    EXPECT_EQ(CountColour(empty, Qt::white, empty.rect()), 60 * 41);
}

TEST_F(EnhancedTablePaintingTest, TheShippedUsedMarkLeavesTheRowNumberUncovered)
{
    QStandardItemModel model(1, 3);
    auto* row = new QStandardItem;
    row->setData(QString("1"), 48);
    model.setItem(0, 0, row);
    CSHEnhancedResultsTableDelegate delegate;
    const QSize cell(50, 41);
    const QImage number = PaintCell(delegate, model.index(0, 0), cell);
    // The pictures from the data folder are the ones the program uses, not one-colour test
    // pictures.
    row->setData(QPixmap(m_dataDir + "/images/mv_tablemeasurementsweep.png"), 46);
    row->setData(QPixmap(m_dataDir + "/images/sh_resultsmeasurementselected.png"), 47);
    const QImage marked = PaintCell(delegate, model.index(0, 0), cell);
    ASSERT_GT(CountDark(number, number.rect()), 0);
    int covered = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            covered += qGray(number.pixel(x, y)) < 100 && marked.pixel(x, y) != number.pixel(x, y);
    EXPECT_EQ(covered, 0);
    // The mark is there, around the cell.
    EXPECT_GT(CountColour(marked, QColor(marked.pixel(1, 20)), QRect(0, 0, 3, 41)), 20);
    EXPECT_NE(QColor(marked.pixel(1, 20)), QColor(number.pixel(1, 20)));
}

TEST_F(EnhancedTablePaintingTest, ValueCellsDrawPicturesAndTextsInEveryRowCardanWithOnePicture)
{
    QStandardItemModel model(1, 3);
    const QColor first(200, 0, 0);
    const QColor second(0, 0, 200);
    auto* cell = new QStandardItem;
    cell->setData(Solid(12, 10, first), 40);
    cell->setData(Solid(12, 10, second), 41);
    cell->setData(QString("0.12 mm"), 42);
    cell->setData(QString("0.34 mm"), 43);
    cell->setData(QColor(Qt::black), 44);
    cell->setData(QColor(Qt::black), 45);
    model.setItem(0, 1, cell);
    CSHEnhancedResultsTableDelegate delegate;
    const QSize size(130, 41);

    // Row 0 too: half height 20, offset (20 - 10) / 2 = 5.
    QImage image = PaintCell(delegate, model.index(0, 1), size);
    // In the top half (rows 0 to 19) the 10-pixel picture starts at y 5.
    EXPECT_EQ(QColor(image.pixel(6, 7)), first);
    EXPECT_EQ(QColor(image.pixel(6, 20 + 5)), second);
    // 12 x 10 = 120 pixels: the first picture is drawn once and whole.
    EXPECT_EQ(CountColour(image, first, image.rect()), 120);
    // Each text is looked for right of column 23, one in each half of the row.
    EXPECT_GT(CountDark(image, QRect(23, 1, 100, 19)), 0);
    EXPECT_GT(CountDark(image, QRect(23, 22, 100, 19)), 0);

    // Cardan: no second picture, the second text stays.
    cell->setData(QPixmap(), 41);
    image = PaintCell(delegate, model.index(0, 1), size);
    EXPECT_EQ(CountColour(image, second, image.rect()), 0);
    EXPECT_GT(CountDark(image, QRect(23, 22, 100, 19)), 0);
    // Without a first picture the second takes the offset of height 0.
    cell->setData(QPixmap(), 40);
    cell->setData(Solid(12, 10, second), 41);
    image = PaintCell(delegate, model.index(0, 1), size);
    // With offset (20 - 0) / 2 = 10 the second picture starts at y 30; the next check shows row 29
    // above it stays clear.
    EXPECT_EQ(QColor(image.pixel(6, 20 + 10)), second);
    EXPECT_NE(QColor(image.pixel(6, 20 + 9)), second);
}

TEST_F(EnhancedTablePaintingTest, HeaderCentresTheFirstCaptionWithoutItsIcon)
{
    QTableWidget table(1, 3);
    auto* header = new CSHEnhancedTableHeader(&table, Qt::Horizontal);
    table.setHorizontalHeader(header);
    const QColor icon(0, 180, 0);
    for (int section = 0; section < 3; ++section) {
        auto* item = new QTableWidgetItem(section == 0 ? "No" : "Value");
        item->setIcon(QIcon(Solid(16, 16, icon)));
        table.setHorizontalHeaderItem(section, item);
    }
    // Column widths 50 and 130 put section 0 at x 0 to 49 and section 1 at x 50 to 179.
    table.resize(320, 100);
    table.setColumnWidth(0, 50);
    table.setColumnWidth(1, 130);
    const int height = header->sizeHint().height();
    header->resize(310, height);
    // grab() renders the header off screen, so the test needs no visible window.
    const QImage image = header->grab().toImage();

    const QRect first(0, 0, 50, height);
    // No icon pixel in section 0.
    EXPECT_EQ(CountColour(image, icon, first), 0);
    // The caption sits in the middle: nothing dark at either edge.
    EXPECT_GT(CountDark(image, QRect(10, 0, 30, height)), 0);
    EXPECT_EQ(CountDark(image, QRect(0, 0, 8, height)), 0);
    EXPECT_EQ(CountDark(image, QRect(42, 0, 8, height)), 0);
    // Other sections: the 16 x 16 icon at their left edge + 4, text from + 24.
    EXPECT_EQ(CountColour(image, icon, QRect(50, 0, 130, height)), 256);
    // Checks the icon's top row, at (height - 1 - 15) / 2, which is where a 16-pixel icon centred
    // in the header's height starts.
    EXPECT_EQ(QColor(image.pixel(50 + 4, (height - 1 - 15) / 2)), icon);
    EXPECT_GT(CountDark(image, QRect(50 + 24, 0, 60, height)), 0);
}
