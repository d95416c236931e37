/*
 * Tests CJXPainter on transparent ARGB32 canvases by reading pixels back: the tiny bitmap digit
 * font (sizes, placement in a rectangle, plain and outlined drawing), alpha scaling of pixmaps,
 * rotation through the CJXMath tables together with the save and restore stack of world
 * transforms, and outlined text.
 */
#include "common/CJXMath.h"
#include "common/CJXUnit.h"
#include "frame/widgets/CJXPainter.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The columns of an image that hold a pixel of the colour.
QList<int> PainterTestColumns(const QImage& image, const QColor& colour)
{
    // Each column is scanned top down and left at its first hit, so every x appears once, in
    // ascending order.
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == colour) {
                columns << x;
                break;
            }
    return columns;
}

QImage PainterTestCanvas()
{
    // A transparent fill means any painted pixel has non-zero alpha.
    QImage image(30, 12, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

TEST(PainterTest, TinyNumberSizes)
{
    // Any non-empty text measures 9 high; empty text gives the invalid size -1 by -1.
    struct Case {
        const char* text;
        QSize size;
    } cases[] = {
        { "1.5", QSize(12, 9) },
        { "-10", QSize(14, 9) },
        { "abc", QSize(1, 9) },
        { "", QSize(-1, -1) },
        { "12x3", QSize(10, 9) },
        { "3/4", QSize(13, 9) },
        { "8", QSize(6, 9) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJXPainter::GetTinyNumberSize(QString::fromLatin1(c.text)), c.size) << c.text;
    EXPECT_EQ(CJXPainter::GetTinyNumberHeight(), 9);
    ASSERT_EQ(CJXPainter::s_aBitmap.size(), 12u);
    EXPECT_EQ(CJXPainter::s_aBitmap[10].width(), 3);
}

TEST(PainterTest, TinyNumberPlacement)
{
    // For "1.5", sized 12x9: AlignRight gives x = 40 - 11 = 29 because right() is inclusive,
    // AlignHCenter gives 10 + 19 / 2 = 19, and AlignBottom gives y = 40 - 8 = 32.
    const QRect rect(10, 20, 31, 21); // right 40, bottom 40
    struct Case {
        int flags;
        QPoint topLeft;
    } cases[] = {
        { 0, QPoint(10, 20) },
        { Qt::AlignRight, QPoint(40 - 11, 20) },
        { Qt::AlignHCenter, QPoint(10 + (30 - 11) / 2, 20) },
        { Qt::AlignBottom, QPoint(10, 40 - 8) },
        { Qt::AlignVCenter, QPoint(10, 20 + (20 - 8) / 2) },
        { Qt::AlignHCenter | Qt::AlignRight | Qt::AlignBottom | Qt::AlignVCenter, QPoint(19, 32) },
    };
    for (const Case& c : cases) {
        // With every flag set, the last case lands at 19, 32: HCenter wins over Right and Bottom
        // wins over VCenter, while the size stays 12x9.
        const QRect placed = CJXPainter::GetTinyNumberRect(rect, c.flags, "1.5");
        EXPECT_EQ(placed.topLeft(), c.topLeft) << c.flags;
        EXPECT_EQ(placed.size(), QSize(12, 9)) << c.flags;
    }
}

TEST(PainterTest, DrawTinyNumberStopsAtTheFirstOtherCharacter)
{
    QImage image = PainterTestCanvas();
    {
        QPainter painter(&image);
        painter.setPen(QColor(0, 0, 255));
        // True when something was drawn, false for empty text.
        EXPECT_TRUE(CJXPainter::DrawTinyNumber(painter, 2, 1, "12x3"));
        EXPECT_FALSE(CJXPainter::DrawTinyNumber(painter, 2, 1, ""));
    }
    // "1" at 2: columns 3 to 5; "2" at 2 + 4: columns 7 to 10; nothing further.
    EXPECT_EQ(PainterTestColumns(image, QColor(0, 0, 255)), QList<int>({ 3, 4, 5, 7, 8, 9, 10 }));
    // The foot of the "1" (row 7 of the glyph) and nothing in the glyphs' clear rows.
    EXPECT_EQ(image.pixelColor(3, 8), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(4, 1), QColor(Qt::transparent));
    EXPECT_EQ(image.pixelColor(2, 4), QColor(Qt::transparent));
    // Counts every non-transparent pixel, not only blue ones, so anything drawn for the "x" or the
    // "3" would show.
    int set = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            set += image.pixelColor(x, y).alpha() != 0;
    EXPECT_EQ(set, 10 + 12); // the set pixels of the two glyphs
}

TEST(PainterTest, TinyOutlineNumberDrawsTheOutlineAroundTheText)
{
    QImage image = PainterTestCanvas();
    {
        QPainter painter(&image);
        // Unlike DrawOutlineText, this leaves the pen at the text colour.
        EXPECT_TRUE(CJXPainter::DrawTinyOutlineNumber(painter, 4, 1, "-", Qt::white, Qt::black));
        EXPECT_EQ(painter.pen().color(), QColor(Qt::white));
    }
    // The minus is row 4, columns 1 to 3 of its glyph.
    for (int x = 5; x <= 7; ++x)
        EXPECT_EQ(image.pixelColor(x, 5), QColor(Qt::white)) << x;
    // Drawn at 4, 1, the minus covers x 5 to 7 at y 5; the outline is black at x 4 and x 8 beside
    // it and at y 4 and y 6 above and below.
    EXPECT_EQ(image.pixelColor(4, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(8, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(6, 4), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(6, 6), QColor(Qt::black));
}

TEST(PainterTest, OpacityScalesTheAlphaChannel)
{
    struct Case {
        int alpha;
        int opacity;
        int expected;
    } cases[] = { { 255, 128, 128 }, { 255, 255, 255 }, { 255, 0, 0 }, { 100, 128, 50 }, { 0, 200, 0 } };
    for (const Case& c : cases) {
        QPixmap pixmap(4, 3);
        pixmap.fill(QColor(10, 200, 30, c.alpha));
        CJXPainter::ApplyOpacityToPixmap(pixmap, c.opacity);
        // Converted to ARGB32 so that qAlpha reads the alpha directly, whatever format the pixmap
        // uses internally.
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(qAlpha(image.pixel(x, y)), c.expected) << c.alpha << " " << c.opacity;
    }
    QPixmap null;
    CJXPainter::ApplyOpacityToPixmap(null, 128);
    // A null pixmap passes through and stays null.
    EXPECT_TRUE(null.isNull());
}

TEST(PainterTest, RotationUsesTheTablesAndTheStackRestores)
{
    QImage image(50, 50, QImage::Format_ARGB32);
    CJXPainter painter(&image, false);
    painter.translate(5, 7);
    const QTransform start = painter.worldTransform();

    // Nothing saved: nothing changes.
    painter.RestoreWorldMatrix();
    EXPECT_EQ(painter.worldTransform(), start);

    painter.SaveWorldMatrix();
    painter.rotate(90);
    // The table value of cos 90° is about 0.000575 and differs from std::cos, so an m11 equal to
    // it exactly shows that rotate went through CJXMath.
    const double c = CJXMath::Cos(CJXUnit::Degree2Rad(90));
    EXPECT_EQ(painter.worldTransform().m11(), c);
    EXPECT_NEAR(c, 0.000575, 5e-7);
    EXPECT_NE(c, std::cos(CJXUnit::Degree2Rad(90)));
    EXPECT_EQ(painter.worldTransform().m12(), CJXMath::Sin(CJXUnit::Degree2Rad(90)));
    // The earlier translation still holds after the rotation.
    EXPECT_EQ(painter.worldTransform().dx(), 5);

    // Restores pop in reverse order, and a restore on an empty stack leaves the transform as it
    // is.
    painter.SaveWorldMatrix();
    painter.scale(2, 2);
    painter.RestoreWorldMatrix();
    EXPECT_EQ(painter.worldTransform().m11(), c);
    painter.RestoreWorldMatrix();
    EXPECT_EQ(painter.worldTransform(), start);
    painter.RestoreWorldMatrix();
    EXPECT_EQ(painter.worldTransform(), start);
}

TEST(PainterTest, OutlineAndBoldText)
{
    QImage image(60, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(1, 2, 3));
    // Empty text draws nothing and leaves the caller's pen in place.
    CJXPainter::DrawOutlineText(painter, image.rect(), Qt::AlignCenter, QString(), Qt::black, Qt::white);
    EXPECT_EQ(painter.pen().color(), QColor(1, 2, 3));
    EXPECT_TRUE(PainterTestColumns(image, QColor(Qt::black)).isEmpty());
    EXPECT_TRUE(PainterTestColumns(image, QColor(Qt::white)).isEmpty());

    CJXPainter::DrawOutlineText(painter, image.rect(), Qt::AlignCenter, "H", Qt::black, Qt::white);
    EXPECT_EQ(painter.pen().color(), QColor(1, 2, 3));
    painter.end();
    // The outline lies one pixel on both sides of the text.
    QImage plain(60, 30, QImage::Format_ARGB32);
    plain.fill(Qt::transparent);
    {
        QPainter p(&plain);
        p.setPen(Qt::white);
        // The reference rectangle is shrunk by 5 on every side, which keeps its centre, so the
        // centred H lands at the same place as in the outlined image.
        p.drawText(image.rect().adjusted(5, 5, -5, -5), Qt::AlignCenter, "H");
    }
    int textLeft = 60, textRight = -1, outlineLeft = 60, outlineRight = -1;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 30; ++y) {
            if (plain.pixelColor(x, y).alpha()) {
                textLeft = std::min(textLeft, x);
                textRight = std::max(textRight, x);
            }
            if (image.pixelColor(x, y).alpha()) {
                outlineLeft = std::min(outlineLeft, x);
                outlineRight = std::max(outlineRight, x);
            }
        }
    ASSERT_LE(textLeft, textRight);
    // The outline reaches exactly one pixel beyond the plain glyph on the left and on the right.
    EXPECT_EQ(outlineLeft, textLeft - 1);
    EXPECT_EQ(outlineRight, textRight + 1);
}
