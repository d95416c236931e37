#include "apps/flat/tests/FlatSurfaceFixture.h"

#include "apps/flat/views/CFLSurfaceWidget.h"

#include <QSignalSpy>

using W = CFLSurfaceWidget;

namespace {

// A 3 x 2 surface: columns at 0, 1000, 2000 mm, rows at 0, 600 mm.
void FlatSurfaceThreeByTwo()
{
    CBValue l;
    l = 2000.0;
    CBValue w;
    w = 600.0;
    ASSERT_TRUE(CJXSingleton<CWEGridController>::GetInstance()->CreateRectangularGrid(3, 2, l, w));
}

} // namespace

TEST_F(FlatSurfaceTest, SurfaceEndsBeyondTheOuterPointsOrFillsTheWidget)
{
    FlatSurfaceThreeByTwo();
    W widget;
    widget.resize(300, 200);
    // 0.1 px/mm: the whole grid in view.
    SetView(0.1f, 0.0f, 0.0f, qMakePair(1, 1), 220, 133);
    QImage image = Paint(widget);
    // Matrix: translate (32 + 10, 24 + 10), scale 0.1.
    EXPECT_EQ(Pixel(widget, 0, 0), QPoint(42, 34));
    EXPECT_EQ(Pixel(widget, 2, 1), QPoint(242, 94));
    // R's right is floor(2000 · 0.1) + 51 = 251, its bottom 60 + 43 = 103:
    // the bottom-right E corner starts 12 inside.
    EXPECT_EQ(At(image, 251 - 12, 103 + 7), Pic(W::PIX_CORNER_BR));
    EXPECT_EQ(At(image, 251 + 7, 103 - 12), Pic(W::PIX_CORNER_BR));
    EXPECT_EQ(At(image, 251 + 8, 60), flatsurface::kBackground);
    EXPECT_EQ(At(image, 24, 24), Pic(W::PIX_CORNER_TL));
    EXPECT_EQ(At(image, 100, 103 + 3), Pic(W::PIX_EDGE_BOTTOM));
    EXPECT_EQ(At(image, 100, 60), Pic(W::PIX_MIDDLE));

    // With the viewport moved right the grid continues on the left and the
    // surface fills the widget to the right margin: right w - 29.
    widget.resize(300, 200);
    SetView(0.2f, 900.0f, 0.0f, qMakePair(1, 1), 100, 133);
    image = Paint(widget);
    const int right = 300 - 29;
    EXPECT_EQ(View()->FindFirstColumnInViewport(), 1);
    EXPECT_EQ(View()->FindLastColumnInViewport(), 1);
    EXPECT_EQ(Pixel(widget, 1, 0), QPoint(42 + 20, 34));
    EXPECT_EQ(At(image, right - 12, 24), Pic(W::PIX_CORNER_TR + 2)); // CE: right continues, top ends
    EXPECT_EQ(At(image, right + 7, 24), Pic(W::PIX_CORNER_TR + 2));
    EXPECT_EQ(At(image, 24, 24), Pic(W::PIX_CORNER_TL + 2)); // CE
    EXPECT_EQ(At(image, 24, 60), Pic(W::PIX_EDGE_LEFT + 1)); // C
    EXPECT_EQ(At(image, right + 3, 60), Pic(W::PIX_EDGE_RIGHT + 1)); // C
}

TEST_F(FlatSurfaceTest, ViewportSizeIsTheWidgetLessItsMargins)
{
    FlatSurfaceThreeByTwo();
    W widget;
    SetView(0.1f, 0.0f, 0.0f, qMakePair(0, 0), 100, 100);
    struct Case {
        int w, h;
    };
    for (const Case& c : { Case { 300, 200 }, Case { 185, 440 }, Case { 60, 50 } }) {
        widget.resize(c.w, c.h);
        widget.UpdateViewportSize(false);
        EXPECT_EQ(View()->GetViewportPixelWidth(), c.w - 80) << c.w;
        EXPECT_EQ(View()->GetViewportPixelHeight(), c.h - 67) << c.h;
    }
    // A widget too small still draws a surface of 24 x 24.
    SetView(0.1f, 0.0f, 0.0f, qMakePair(0, 0), 100, 100);
    widget.resize(70, 200);
    const QImage image = Paint(widget);
    EXPECT_EQ(At(image, 32 + 23 + 7, 24 - 8), Pic(W::PIX_CORNER_TR + 2));
    EXPECT_NE(At(image, 32 + 23 + 8, 24 - 8), Pic(W::PIX_CORNER_TR + 2));
}

TEST_F(FlatSurfaceTest, PointsTurnSmallBelowTheLargePictureWidth)
{
    // Columns 150 mm apart: 15 px at 0.1 px/mm, 14 px just below.
    MakeSurfaceAt({ 0, 150, 300 }, { 0, 150, 300 });
    W widget;
    widget.resize(300, 200);
    SetView(0.1f, 0.0f, 0.0f, qMakePair(2, 1), 220, 133);
    QImage image = Paint(widget);
    ASSERT_EQ(View()->GetMinimumPixelDistance(), 15);
    EXPECT_TRUE(widget.IsLargePoints());
    QPoint p = Pixel(widget, 1, 0);
    EXPECT_EQ(At(image, p.x() - 7, p.y() - 7), Pic(W::PIX_POINT));

    SetView(0.0934f, 0.0f, 0.0f, qMakePair(2, 1), 220, 133);
    image = Paint(widget);
    ASSERT_EQ(View()->GetMinimumPixelDistance(), 14);
    EXPECT_FALSE(widget.IsLargePoints());
    p = Pixel(widget, 1, 1);
    EXPECT_EQ(At(image, p.x() - 4, p.y() - 4), Pic(W::PIX_POINT_SMALL));
    EXPECT_EQ(At(image, p.x() - 6, p.y() - 6), Pic(W::PIX_MIDDLE));
}

TEST_F(FlatSurfaceTest, Screenshot)
{
    FlatSurfaceThreeByTwo();
    Grid()->GetPoint(0, 1)->SetFixed(true);
    Grid()->GetPoint(2, 0)->SetVisible(false);
    W widget;
    widget.resize(300, 200);
    SetView(0.1f, 0.0f, 0.0f, qMakePair(1, 1), 220, 133);
    Paint(widget).scaled(600, 400).save("/tmp/i129-surface.png");
}
