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

TEST_F(FlatSurfaceTest, LeftCornersTurnFromEndToContinuedWhenScrolledOneColumn)
{
    FlatSurfaceThreeByTwo();
    W widget;
    widget.resize(300, 200);
    // 50 px of viewport: one column in view.
    SetView(0.1f, 0.0f, 0.0f, qMakePair(0, 0), 50, 133);
    ASSERT_EQ(View()->FindLastColumnInViewport(), 0);
    QImage image = Paint(widget);
    EXPECT_EQ(At(image, 24, 24), Pic(W::PIX_CORNER_TL)); // EE
    EXPECT_EQ(At(image, 24, 103 + 7), Pic(W::PIX_CORNER_BL)); // EE
    EXPECT_EQ(At(image, 24, 60), Pic(W::PIX_EDGE_LEFT)); // E

    widget.OnJoystick(0x3001);
    ASSERT_EQ(View()->GetFocusedPosition().first, 1);
    ASSERT_EQ(View()->FindFirstColumnInViewport(), 1);
    image = Paint(widget);
    EXPECT_EQ(At(image, 24, 24), Pic(W::PIX_CORNER_TL + 2)); // CE
    EXPECT_EQ(At(image, 24, 103 + 7), Pic(W::PIX_CORNER_BL + 2)); // CE
    EXPECT_EQ(At(image, 24, 60), Pic(W::PIX_EDGE_LEFT + 1)); // C
}

TEST_F(FlatSurfaceTest, ColumnLabelsSkipNeighboursThatWouldTouchAndTheFocusedOneIsAlwaysDrawn)
{
    // At 0.1 px/mm the columns lie at x 42, 52, 62 and 82.
    MakeSurfaceAt({ 0, 100, 200, 400 }, { 0, 600 });
    W widget;
    widget.resize(300, 200);
    SetView(0.1f, 0.0f, 0.0f, qMakePair(3, 1), 220, 133);
    QImage image = Paint(widget);
    auto labelPixels = [&](int from, int to, int y) {
        int n = 0;
        for (int x = from; x <= to; ++x) {
            const QColor c = At(image, x, y);
            n += c == Pic(W::PIX_LABEL_START) || c == Pic(W::PIX_LABEL_MIDDLE) || c == Pic(W::PIX_LABEL_END);
        }
        return n;
    };
    // A's label ends before 52; B (centre 52) would touch it and is left
    // out; C is tested against A and drawn, its left cap right of A's end.
    EXPECT_GT(labelPixels(36, 48, 12), 0);
    EXPECT_EQ(labelPixels(50, 53, 12), 0);
    EXPECT_EQ(At(image, 62, 12), Pic(W::PIX_LABEL_MIDDLE));
    EXPECT_EQ(At(image, 82, 12), Pic(W::PIX_LABEL_FOCUSED_MIDDLE));
    EXPECT_EQ(At(image, 82, 15), Pic(W::PIX_POINTER_HORIZONTAL));

    // Focused on B: drawn with the focused pieces over its neighbours.
    View()->m_FocusedPosition = qMakePair(1, 1);
    image = Paint(widget);
    EXPECT_EQ(At(image, 52, 12), Pic(W::PIX_LABEL_FOCUSED_MIDDLE));
    EXPECT_EQ(At(image, 52, 15), Pic(W::PIX_POINTER_HORIZONTAL));
    EXPECT_EQ(At(image, 82, 12), Pic(W::PIX_LABEL_MIDDLE));
}

TEST_F(FlatSurfaceTest, RowLabelsHaveAFourteenPixelBody)
{
    FlatSurfaceThreeByTwo();
    W widget;
    widget.resize(300, 200);
    SetView(0.1f, 0.0f, 0.0f, qMakePair(1, 1), 220, 133);
    const QImage image = Paint(widget);
    // Row 1 at y 34 is plain: caps of 4 around a body from x 4 to 17.
    const int y = 34 + 7;
    EXPECT_EQ(At(image, 3, y), Pic(W::PIX_LABEL_START));
    EXPECT_EQ(At(image, 4, y), Pic(W::PIX_LABEL_MIDDLE));
    EXPECT_EQ(At(image, 17, y), Pic(W::PIX_LABEL_MIDDLE));
    EXPECT_EQ(At(image, 18, y), Pic(W::PIX_LABEL_END));
    EXPECT_EQ(At(image, 22, y), flatsurface::kBackground);
    // Row 2 at y 94 is focused: the pointer right of its label.
    const int fy = 94 - 7 + 1;
    EXPECT_EQ(At(image, 4, fy + 12), Pic(W::PIX_LABEL_FOCUSED_MIDDLE));
    EXPECT_EQ(At(image, 18, fy + 12), Pic(W::PIX_LABEL_FOCUSED_END));
    EXPECT_EQ(At(image, 22, fy + 1), Pic(W::PIX_POINTER_VERTICAL));
}

// The derived arrowheads (mirrored, turned) keep the colour of picture 9:
// their places tell them apart.
TEST_F(FlatSurfaceTest, ColumnDimensionFromColumnZeroOrFromTheViewportsEdge)
{
    // The arrowhead's tip column in a colour of its own shows the mirroring.
    const QColor tip(1, 2, 3);
    QImage arrow(7, 7, QImage::Format_ARGB32);
    arrow.fill(Pic(W::PIX_ARROW_START));
    for (int y = 0; y < 7; ++y)
        arrow.setPixelColor(0, y, tip);
    ASSERT_TRUE(arrow.save(CDSDisplayScheme::ConvertPath(CDSDisplayScheme::GetPixmapPath(0x900001E).toLatin1().constData())));
    W widget;
    widget.resize(300, 200);
    const int line = 103 + 4 + 16;
    {
        SCOPED_TRACE("column 0 at position 0 has no dimension");
        FlatSurfaceThreeByTwo();
        SetView(0.1f, 0.0f, 0.0f, qMakePair(0, 0), 220, 133);
        const QImage image = Paint(widget);
        EXPECT_TRUE(widget.GetDimensionTextRect().isNull());
        EXPECT_FALSE(Contains(image, Pic(W::PIX_ARROW_START)));
        }
    {
        SCOPED_TRACE("normal form: arrowheads inside from 42 to 142");
        SetView(0.1f, 0.0f, 0.0f, qMakePair(1, 0), 220, 133);
        const QImage image = Paint(widget);
        EXPECT_EQ(At(image, 42, line), tip);
        EXPECT_EQ(At(image, 43, line), Pic(W::PIX_ARROW_START));
        EXPECT_EQ(At(image, 141, line), tip);
        EXPECT_EQ(At(image, 140, line), Pic(W::PIX_ARROW_START));
        EXPECT_EQ(At(image, 143, line), flatsurface::kBackground);
        const QRect text = widget.GetDimensionTextRect();
        EXPECT_EQ(text.bottom(), line);
        EXPECT_EQ(text.center().x(), (142 + 42) / 2);
    }
    {
        SCOPED_TRACE("column 0 out of view: from x 48 with a dashed arrowhead");
        SetView(0.1f, 900.0f, 0.0f, qMakePair(1, 0), 150, 133);
        ASSERT_EQ(View()->FindFirstColumnInViewport(), 1);
        const QImage image = Paint(widget);
        EXPECT_EQ(At(image, 42, line), Pic(W::PIX_ARROW_DASHED));
        EXPECT_EQ(At(image, 51, line), tip);
        EXPECT_EQ(At(image, 50, line), Pic(W::PIX_ARROW_START));
    }
    CJXSingleton<CWEGridController>::DestroyInstance();
    {
        SCOPED_TRACE("shorter than two arrowheads: the short form");
        MakeSurfaceAt({ 0, 100, 2000 }, { 0, 600 });
        SetView(0.1f, 0.0f, 0.0f, qMakePair(1, 0), 220, 133);
        const QImage image = Paint(widget);
        // The end arrowhead left of 42 pointing at it, the start one right of 52.
        EXPECT_EQ(At(image, 41, line), tip);
        EXPECT_EQ(At(image, 36, line), Pic(W::PIX_ARROW_START));
        EXPECT_EQ(At(image, 52, line), tip);
        EXPECT_EQ(At(image, 53, line), Pic(W::PIX_ARROW_START));
        EXPECT_NE(At(image, 45, line), Pic(W::PIX_ARROW_START));
    }
}

TEST_F(FlatSurfaceTest, RowDimensionIsTurnedAndFromRowZero)
{
    FlatSurfaceThreeByTwo();
    W widget;
    widget.resize(300, 200);
    SetView(0.1f, 0.0f, 0.0f, qMakePair(0, 1), 220, 133);
    const QImage image = Paint(widget);
    // R's right is 251: the line at x 251 + 4 + 16, from y 34 to 94.
    const int x = 271;
    EXPECT_EQ(At(image, x, 34), Pic(W::PIX_ARROW_START));
    EXPECT_EQ(At(image, x, 93), Pic(W::PIX_ARROW_START));
    const QRect text = widget.GetDimensionTextRect();
    EXPECT_EQ(text.right(), x - 2);
    EXPECT_GT(text.height(), text.width());
}

TEST_F(FlatSurfaceTest, KeysFollowTheModes)
{
    FlatSurfaceThreeByTwo();
    W widget;
    widget.resize(300, 200);
    SetView(0.1f, 0.0f, 0.0f, qMakePair(0, 0), 220, 133);
    QSignalSpy selected(View(), SIGNAL(signalPointSelected()));
    auto focus = [] { return View()->GetFocusedPosition(); };

    // Frozen: the joystick is swallowed, Enter and the zoom keys still act.
    widget.m_bNavigationFrozen = true;
    EXPECT_TRUE(widget.OnJoystick(0x3001));
    EXPECT_TRUE(widget.OnJoystick(0x3003));
    EXPECT_TRUE(widget.OnJoystickLong(0x3005));
    EXPECT_EQ(focus(), qMakePair(0, 0));
    EXPECT_TRUE(widget.OnHardKey(0x3008));
    EXPECT_EQ(selected.count(), 1);
    const float before = CWEViewController::s_fPixelPerMm;
    EXPECT_TRUE(widget.OnNumericKey(0x301A));
    EXPECT_GT(CWEViewController::s_fPixelPerMm, before);
    EXPECT_TRUE(widget.OnNumericKey(0x3019));
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, before);
    widget.m_bNavigationFrozen = false;

    // Walking: one point per short key.
    EXPECT_TRUE(widget.OnJoystick(0x3001));
    EXPECT_TRUE(widget.OnJoystick(0x3003));
    EXPECT_EQ(focus(), qMakePair(1, 1));
    EXPECT_FALSE(widget.OnJoystick(0x3008));
    EXPECT_FALSE(widget.OnNumericKey(0x300F));

    // Edit mode: only the long keys move, by one point; the rest go on.
    widget.EnterEditMode();
    EXPECT_TRUE(widget.IsEditMode());
    EXPECT_FALSE(widget.OnJoystick(0x3001));
    EXPECT_EQ(focus(), qMakePair(1, 1));
    EXPECT_TRUE(widget.OnJoystickLong(0x3005));
    EXPECT_EQ(focus(), qMakePair(2, 1));
    EXPECT_TRUE(widget.OnJoystickLong(0x3006));
    EXPECT_EQ(focus(), qMakePair(2, 0));
    EXPECT_FALSE(widget.OnHardKey(0x3008));
    EXPECT_FALSE(widget.OnNumericKey(0x3019));
    EXPECT_EQ(selected.count(), 1);
    widget.LeaveEditMode();
    EXPECT_FALSE(widget.IsEditMode());
}

TEST_F(FlatSurfaceTest, EditModeDrawsFocusLinesAndNoFocusRing)
{
    FlatSurfaceThreeByTwo();
    W widget;
    widget.resize(300, 200);
    SetView(0.1f, 0.0f, 0.0f, qMakePair(1, 1), 220, 133);
    QImage image = Paint(widget);
    // (1, 1) at (142, 94): the ring shows around the point.
    EXPECT_EQ(At(image, 142 - 9, 94 - 7), Pic(W::PIX_FOCUS));
    EXPECT_FALSE(Contains(image, Pic(W::PIX_FOCUSLINE_V_MIDDLE)));
    widget.EnterEditMode();
    image = Paint(widget);
    EXPECT_NE(At(image, 142 - 9, 94 - 7), Pic(W::PIX_FOCUS));
    EXPECT_EQ(At(image, 142, 60), Pic(W::PIX_FOCUSLINE_V_MIDDLE));
    EXPECT_EQ(At(image, 100, 94), Pic(W::PIX_FOCUSLINE_H_MIDDLE));
}

TEST_F(FlatSurfaceTest, NothingIsDrawnWithoutControllersOrPoints)
{
    W widget;
    widget.resize(300, 200);
    // No grid controller.
    CJXSingleton<CWEGridController>::DestroyInstance();
    QImage image = Paint(widget);
    EXPECT_FALSE(Contains(image, Pic(W::PIX_MIDDLE)));
    // A grid controller without a surface.
    Grid();
    SetView(0.1f, 0.0f, 0.0f, qMakePair(0, 0), 220, 133);
    image = Paint(widget);
    EXPECT_FALSE(Contains(image, Pic(W::PIX_MIDDLE)));
    // No view controller: keys move nothing and Enter goes on.
    CWEViewController::DeleteInstance();
    EXPECT_FALSE(widget.OnHardKey(0x3008));
    widget.UpdateViewportSize(true);
}
