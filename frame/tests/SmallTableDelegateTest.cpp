/*
 * Paints single cells of the small-table and flange-details delegates into an 80x30 transparent
 * image over a skin of one-colour pictures, then checks pixel colours and the dark ink found by
 * SmallTableInkIn. SetUp writes green pictures for selected cells and blue ones for other cells,
 * and sizes the model to 12 rows by 2 columns so that row index 9 exists. Cells hold no data
 * unless a test sets it.
 */
#include "frame/tests/SkinFixture.h"
#include "frame/widgets/CJXFlangeDetailsTableDelegate.h"
#include "frame/widgets/CJXSmallTableDelegate.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {

// The dark pixels of a picture: their count and the columns they span.
struct SmallTableInk {
    int count = 0;
    int left = -1;
    int right = -1;
};

SmallTableInk SmallTableInkIn(const QImage& image, const QRect& area)
{
    SmallTableInk ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only opaque pixels with lightness under 80 count. The green, blue, yellow and red
            // used here all have lightness 127, so only the black text colour yields ink, and the
            // transparent canvas never does.
            if (c.alpha() == 255 && c.lightness() < 80) {
                ++ink.count;
                // left and right stay -1 when no pixel counts.
                if (ink.left < 0 || x < ink.left)
                    ink.left = x;
                ink.right = qMax(ink.right, x);
            }
        }
    return ink;
}

class SmallTableDelegateTest : public SkinFixture {
protected:
    void SetUp() override
    {
        SkinFixture::SetUp();
        // Small-table bars: selected green, others blue; flange rows the same.
        for (long id : { 0x400106aL, 0x4001069L, 0x4001068L })
            WritePicture(id, QSize(4, 30), QColor(0, 255, 0));
        for (long id : { 0x4001067L, 0x4001066L, 0x4001065L })
            WritePicture(id, QSize(4, 30), QColor(0, 0, 255));
        WritePicture(0x8014005, QSize(6, 6), QColor(0, 255, 0));
        WritePicture(0x8014006, QSize(6, 6), QColor(0, 0, 255));
        model.setRowCount(12);
        model.setColumnCount(2);
    }
    QImage PaintCell(QAbstractItemDelegate& delegate, int row, int column, QStyle::State state)
    {
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 80, 30);
        // Text is black so that plain text shows as ink, while HighlightedText red and Highlight
        // yellow make any use of the highlight colours visible.
        option.state = state | QStyle::State_Enabled;
        option.palette.setColor(QPalette::Text, Qt::black);
        option.palette.setColor(QPalette::HighlightedText, Qt::red);
        option.palette.setColor(QPalette::Highlight, Qt::yellow);
        QImage image = Canvas(80, 30);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(row, column));
        return image;
    }
    QStandardItemModel model;
};

TEST_F(SmallTableDelegateTest, SmallTableUsesItsOwnBars)
{
    CJXSmallTableDelegate delegate(nullptr, false);
    // The cell centre shows the bar picture: green when selected, blue otherwise.
    EXPECT_EQ(PaintCell(delegate, 0, 0, QStyle::State_Selected).pixelColor(40, 15), QColor(0, 255, 0));
    EXPECT_EQ(PaintCell(delegate, 0, 0, QStyle::State_None).pixelColor(40, 15), QColor(0, 0, 255));
}

TEST_F(SmallTableDelegateTest, NumbersStandAtTheTopLeftOfEveryCell)
{
    CJXSmallTableDelegate numbered(nullptr, true);
    CJXSmallTableDelegate plain(nullptr, false);
    const QRect topLeft(0, 0, 30, 15);
    for (int column : { 0, 1 }) {
        const SmallTableInk ink
            = SmallTableInkIn(PaintCell(numbered, 0, column, QStyle::State_None), topLeft);
        EXPECT_GT(ink.count, 0) << column;
        // The number starts within 3 px of the left, nothing dark lies in the right half, and the
        // plain delegate draws no ink on an empty cell.
        EXPECT_LE(ink.left, 3) << column;
        EXPECT_EQ(
            SmallTableInkIn(PaintCell(numbered, 0, column, QStyle::State_None), QRect(40, 0, 40, 30)).count,
            0);
        EXPECT_EQ(
            SmallTableInkIn(PaintCell(plain, 0, column, QStyle::State_None), QRect(0, 0, 80, 30)).count, 0);
    }
    // Row index 9 counts two digits.
    const SmallTableInk one = SmallTableInkIn(PaintCell(numbered, 0, 0, QStyle::State_None), topLeft);
    const SmallTableInk ten = SmallTableInkIn(PaintCell(numbered, 9, 0, QStyle::State_None), topLeft);
    // A wider span of ink means more digits were drawn.
    EXPECT_GT(ten.right - ten.left, one.right - one.left);
}

TEST_F(SmallTableDelegateTest, FlangeNumbersStartWithABlank)
{
    CJXFlangeDetailsTableDelegate flange(nullptr, true);
    CJXSmallTableDelegate small(nullptr, true);
    const QRect topLeft(0, 0, 40, 15);
    const SmallTableInk flangeTen = SmallTableInkIn(PaintCell(flange, 9, 0, QStyle::State_None), topLeft);
    const SmallTableInk smallTen = SmallTableInkIn(PaintCell(small, 9, 0, QStyle::State_None), topLeft);
    ASSERT_GT(flangeTen.count, 0);
    // The same ink width starting more than 1 px further right means the same digits drawn after a
    // leading blank.
    EXPECT_GT(flangeTen.left, smallTen.left + 1);
    EXPECT_EQ(flangeTen.right - flangeTen.left, smallTen.right - smallTen.left);
    CJXFlangeDetailsTableDelegate plain(nullptr, false);
    EXPECT_EQ(SmallTableInkIn(PaintCell(plain, 9, 0, QStyle::State_None), QRect(0, 0, 80, 30)).count, 0);
}

TEST_F(SmallTableDelegateTest, SelectedFlangeCellShowsItsPictureAndPlainText)
{
    model.setData(model.index(0, 1), "WWWW");
    CJXFlangeDetailsTableDelegate delegate(nullptr, false);
    const QImage selected = PaintCell(delegate, 0, 1, QStyle::State_Selected);
    // Opposite corners are green, so the selected picture covers the whole cell.
    EXPECT_EQ(selected.pixelColor(1, 1), QColor(0, 255, 0));
    EXPECT_EQ(selected.pixelColor(78, 28), QColor(0, 255, 0));
    int red = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            const QColor c = selected.pixelColor(x, y);
            // A pixel counts as red when red is above 200 and green below 100, which the red
            // HighlightedText meets and yellow does not.
            if (c.red() > 200 && c.green() < 100)
                ++red;
        }
    EXPECT_EQ(red, 0); // never the highlight colours
    // The text is still drawn in the dark Text colour.
    EXPECT_GT(SmallTableInkIn(selected, QRect(0, 0, 80, 30)).count, 0);
    EXPECT_EQ(PaintCell(delegate, 0, 1, QStyle::State_None).pixelColor(1, 1), QColor(0, 0, 255));
}

} // namespace
