/*
 * Paints single cells of a small item model through the results table's cell delegate into white
 * images, then checks where the sign pictures, the two value texts and the selection bar land.
 * ValueCell fills the six data roles the delegate reads, and PaintCell renders one index at a
 * given rectangle and state. CountColour then counts exact colours, and Ink finds the bounds of
 * one pen's pixels. Each case checks either fixed offsets inside the 135 by 52 cell or
 * pixel-for-pixel equality with the plain base delegate's painting.
 */
#include "apps/shaft/results/CSHResultsTableItemDelegate.h"
#include "apps/shaft/tests/results/ResultsTableFixture.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

// The results table's cell painter on cells of the table's own size (135 x
// 52) over a white picture; the selection bar and the sign pictures in
// colours of their own.
class ResultsTablePaintingTest : public ResultsTableScreenTest {
protected:
    // The screen fixture's SetUp must run first so its texts and pictures exist; the three bar
    // pieces are then added in colours that no sign picture uses.
    void SetUp() override
    {
        ResultsTableScreenTest::SetUp();
        // Each bar piece is 6 wide and the full 52 high, so a sample at any height inside the row
        // hits it.
        WritePicture(0x0800407B, QSize(6, 52), m_barStart);
        WritePicture(0x0800407C, QSize(6, 52), m_barMiddle);
        WritePicture(0x0800407D, QSize(6, 52), m_barEnd);
    }

    // An opaque one-colour picture, so every pixel the delegate copies from it can be counted
    // exactly.
    static QPixmap Solid(int w, int h, const QColor& colour)
    {
        QPixmap pixmap(w, h);
        pixmap.fill(colour);
        return pixmap;
    }
    // Paints `index` into a white picture with the cell at `cell`.
    static QImage PaintCell(const CJXPropertiesTableDelegate& delegate, const QModelIndex& index,
        const QRect& cell = QRect(0, 0, 135, 52), QStyle::State state = QStyle::State_Enabled)
    {
        // right() is left + width - 1, so the image reaches 10 pixels past the cell's far corner;
        // a cell moved to 40,30 still fits, and painting outside the cell lands on white where it
        // shows.
        QImage image(cell.right() + 11, cell.bottom() + 11, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The option carries only the rect and state, so font and palette stay at their defaults.
        QStyleOptionViewItem option;
        option.rect = cell;
        option.state = state;
        delegate.paint(&painter, option, index);
        painter.end();
        return image;
    }
    // Both edges of `area` are inclusive, as QRect's right() and bottom() are.
    static int CountColour(const QImage& image, const QColor& colour, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += QColor(image.pixel(x, y)) == colour;
        return count;
    }
    // The bounds of the pixels of a pen whose channels are 0 or 255 drawn
    // on white: anti-aliased edges count when they are at least half as
    // strong, and other colours never.
    static QRect Ink(const QImage& image, const QColor& pen)
    {
        // A default QRect is null, and uniting a 1 by 1 rect into it gives just that pixel, so the
        // bounds start at the first matching pixel.
        QRect bounds;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel(image.pixel(x, y));
                // Example for pen 0,0,255 over white: a pixel near 128,128,255 passes, since blue
                // stays at 255 while red and green both lost 127, which is at least half strength.
                const int channels[3][2] = { { pixel.red(), pen.red() }, { pixel.green(), pen.green() },
                    { pixel.blue(), pen.blue() } };
                int strength = -1;
                bool blend = true;
                for (const auto& channel : channels) {
                    // A channel the pen holds at 255 stays near white in any blend with white, so
                    // it must read at least 250.
                    if (channel[1] == 255) {
                        blend = blend && channel[0] >= 250;
                    } else if (strength < 0) {
                        strength = 255 - channel[0];
                    } else {
                        // Every further zero channel must have moved by the same amount within 8,
                        // which keeps out pixels of other colours.
                        blend = blend && qAbs(255 - channel[0] - strength) <= 8;
                    }
                }
                // A pen with no zero channel leaves strength at -1 and never matches.
                if (blend && strength >= 128)
                    bounds |= QRect(x, y, 1, 1);
            }
        }
        return bounds;
    }
    // A value cell with both lines set.
    static QStandardItem* ValueCell(const QPixmap& first, const QPixmap& second, const QString& firstText,
        const QString& secondText, const QColor& firstPen, const QColor& secondPen)
    {
        // The model takes ownership of the item once it is passed to setItem.
        auto* cell = new QStandardItem;
        // Roles 40 and 41 hold the sign pictures, 42 and 43 the texts, 44 and 45 their pens; the
        // screen tests read the same roles from the table's items.
        cell->setData(first, 40);
        cell->setData(second, 41);
        cell->setData(firstText, 42);
        cell->setData(secondText, 43);
        cell->setData(firstPen, 44);
        cell->setData(secondPen, 45);
        return cell;
    }

    // Close but unequal bar colours, so each sampled pixel names exactly one piece.
    const QColor m_barStart { 250, 120, 0 };
    const QColor m_barMiddle { 240, 130, 10 };
    const QColor m_barEnd { 230, 140, 20 };
    // The pens keep every channel at 0 or 255, as Ink requires, and no colour here is shared with
    // another part or with white.
    const QColor m_firstSign { 200, 0, 0 };
    const QColor m_secondSign { 0, 160, 0 };
    const QColor m_firstPen { 0, 0, 255 };
    const QColor m_secondPen { 255, 0, 255 };
};

// The cell is painted at the origin and again shifted by 40,30, which proves the delegate measures
// from the option's rect and not from 0,0.
TEST_F(ResultsTablePaintingTest, ValueLinesSitAtTheirOffsetsRightAligned)
{
    QStandardItemModel model(2, 2);
    model.setItem(1, 1,
        ValueCell(Solid(12, 16, m_firstSign), Solid(12, 16, m_secondSign), "0.12 mm", "-3.45 mm", m_firstPen,
            m_secondPen));
    CSHResultsTableItemDelegate delegate;

    for (const QRect& cell : { QRect(0, 0, 135, 52), QRect(40, 30, 135, 52) }) {
        SCOPED_TRACE(cell.y());
        const QImage image = PaintCell(delegate, model.index(1, 1), cell);
        const QPoint origin = cell.topLeft();
        // Half 26, offset (26 - 16) / 2 = 5: the pictures at y 7 and 30.
        EXPECT_EQ(CountColour(image, m_firstSign, image.rect()), 12 * 16);
        // Pixel 6,7 is the picture's corner; the neighbours to its left and above rule out a shift
        // of one pixel.
        EXPECT_EQ(QColor(image.pixel(origin + QPoint(6, 7))), m_firstSign);
        EXPECT_NE(QColor(image.pixel(origin + QPoint(5, 7))), m_firstSign);
        EXPECT_NE(QColor(image.pixel(origin + QPoint(6, 6))), m_firstSign);
        EXPECT_EQ(CountColour(image, m_secondSign, image.rect()), 12 * 16);
        EXPECT_EQ(QColor(image.pixel(origin + QPoint(6, 30))), m_secondSign);
        EXPECT_NE(QColor(image.pixel(origin + QPoint(6, 29))), m_secondSign);

        // Texts inside x 23 to 126 (right - 8), y 1 to 26 and 24 to 49,
        // ending at the right edge and centred in their lines.
        const QRect first = Ink(image, m_firstPen).translated(-origin);
        const QRect second = Ink(image, m_secondPen).translated(-origin);
        ASSERT_FALSE(first.isNull());
        ASSERT_FALSE(second.isNull());
        // The area is checked without fixing a font; on failure the actual bounds are printed.
        EXPECT_TRUE(QRect(23, 1, 104, 26).contains(first))
            << first.x() << "," << first.y() << " " << first.width() << "x" << first.height();
        EXPECT_TRUE(QRect(23, 24, 104, 26).contains(second)) << second.x() << "," << second.y();
        // Reaching x 123 leaves at most 3 pixels of the area empty at the right, which is the
        // right alignment under test.
        EXPECT_GE(first.right(), 123);
        EXPECT_GE(second.right(), 123);
        // 13.5 and 36.5 are the middles of y 1 to 26 and 24 to 49; 3 pixels of leeway absorb font
        // metrics.
        EXPECT_NEAR((first.top() + first.bottom()) / 2.0, 13.5, 3.0);
        EXPECT_NEAR((second.top() + second.bottom()) / 2.0, 36.5, 3.0);
    }
}

// Header, label and empty value cells must paint exactly as the base delegate, pixel for pixel.
TEST_F(ResultsTablePaintingTest, HeaderLabelAndEmptyCellsGetOnlyTheRowPainting)
{
    QStandardItemModel model(2, 2);
    // Value data in the header and label cells is not painted there.
    for (const QPoint& at : { QPoint(1, 0), QPoint(0, 1) }) {
        QStandardItem* cell = ValueCell(Solid(12, 16, m_firstSign), Solid(12, 16, m_secondSign), "0.12 mm",
            "0.34 mm", m_firstPen, m_secondPen);
        cell->setText("Head");
        model.setItem(at.y(), at.x(), cell);
    }
    // Null pictures and no texts: the delegate must treat this as a cell without values.
    auto* empty = new QStandardItem;
    empty->setData(QPixmap(), 40);
    empty->setData(QPixmap(), 41);
    model.setItem(1, 1, empty);
    CSHResultsTableItemDelegate delegate;
    CJXPropertiesTableDelegate base(nullptr, false);

    for (const QPoint& at : { QPoint(1, 0), QPoint(0, 1), QPoint(1, 1) }) {
        SCOPED_TRACE(QString("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        const QModelIndex index = model.index(at.y(), at.x());
        const QImage image = PaintCell(delegate, index);
        // Whole-image equality, so even one stray pixel from the value painting fails.
        EXPECT_EQ(image, PaintCell(base, index));
        EXPECT_EQ(CountColour(image, m_firstSign, image.rect()), 0);
        EXPECT_TRUE(Ink(image, m_firstPen).isNull());
    }
    // The item's own text is the base's painting.
    EXPECT_GT(CountColour(PaintCell(delegate, model.index(0, 1)), Qt::black, QRect(0, 0, 135, 52)), 0);
}

// Four copies of a 15-character value are far wider than the 104-pixel area, yet the text must
// stay inside it on one line.
TEST_F(ResultsTablePaintingTest, ALongTextIsClippedToOneLineOfItsRectangle)
{
    QStandardItemModel model(2, 2);
    const QString longText = QString("-123456.789 mm ").repeated(4);
    model.setItem(1, 1, ValueCell(QPixmap(), QPixmap(), longText, QString(), m_firstPen, m_secondPen));
    CSHResultsTableItemDelegate delegate;
    const QImage image = PaintCell(delegate, model.index(1, 1));
    const QRect first = Ink(image, m_firstPen);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(QRect(23, 1, 104, 26).contains(first))
        << first.x() << "," << first.y() << " " << first.width() << "x" << first.height();
    // Cut at the left edge of the rectangle.
    EXPECT_LE(first.left(), 26);
    // An empty second text leaves no ink of the second pen.
    EXPECT_TRUE(Ink(image, m_secondPen).isNull());
}

// Only the selected state draws the bar; the same cell unselected holds none of the middle colour.
TEST_F(ResultsTablePaintingTest, TheSelectedRowTakesTheResultsTableBar)
{
    QStandardItemModel model(2, 2);
    model.setItem(1, 1, new QStandardItem);
    CSHResultsTableItemDelegate delegate;
    const QImage selected = PaintCell(
        delegate, model.index(1, 1), QRect(0, 0, 135, 52), QStyle::State_Enabled | QStyle::State_Selected);
    // The bar is drawn two pixels down: start, middle and end across it.
    EXPECT_EQ(QColor(selected.pixel(2, 20)), m_barStart);
    EXPECT_EQ(QColor(selected.pixel(60, 20)), m_barMiddle);
    EXPECT_EQ(QColor(selected.pixel(131, 20)), m_barEnd);
    const QImage plain = PaintCell(delegate, model.index(1, 1));
    EXPECT_EQ(CountColour(plain, m_barMiddle, plain.rect()), 0);
}
