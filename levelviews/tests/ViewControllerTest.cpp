/*
 * Exercises the view controllers over the grid, CWEViewSingleLine for a line and
 * CWEViewRectangular for a rectangular grid, which share their scale through the statics
 * s_fPixelPerMm, s_fMinimumPixelPerMm and s_fMaximumPixelPerMm. The tests trace the scale a grid
 * sets at its base zoom, the limits of zooming in 1.6 steps, moving, paging and wrapping the focus
 * with the viewport following, the numeric keys, saving and restoring a view, and that only one
 * kind of view exists at a time. ViewSignals counts the signals each move emits, and ViewKey feeds
 * a key to one of the numeric handlers.
 */
#include "LevelViewsTesting.h"
#include "common/CJXEvent.h"
#include "levelviews/CWEViewRectangular.h"
#include "levelviews/CWEViewSingleLine.h"

#include <gtest/gtest.h>

#include <QObject>

#include <climits>
#include <cmath>

using viewtest::ViewMm;

namespace {

// Counts the view's signals.
struct ViewSignals {
    // Each signal only increments its own counter.
    explicit ViewSignals(CWEViewController& view)
    {
        QObject::connect(&view, &CWEViewController::signalViewChanged, [this] { ++viewChanged; });
        QObject::connect(&view, &CWEViewController::signalPointChanged, [this] { ++pointChanged; });
        QObject::connect(&view, &CWEViewController::signalPointSelected, [this] { ++pointSelected; });
    }
    // Lets a test count only what follows a setup step.
    void Reset() { viewChanged = pointChanged = pointSelected = 0; }
    int viewChanged = 0;
    int pointChanged = 0;
    int pointSelected = 0;
};

// cursors picks OnNumericalCursors instead of OnNumericalKeyReleased; the result tells whether the
// handler took the key.
bool ViewKey(CWEViewController& view, unsigned int key, bool cursors = false)
{
    CJXEvent event(0, key, 0, 0.0);
    return cursors ? view.OnNumericalCursors(&event) : view.OnNumericalKeyReleased(&event);
}

} // namespace

class ViewControllerTest : public viewtest::ControllerTest {
protected:
    // A line of the length with a point every 100 mm, in a view at its base
    // scale.
    CWEViewSingleLine& Line(unsigned int points = 11, double length = 1000)
    {
        // EXPECT rather than ASSERT, as gtest's ASSERT cannot be used in a function that returns a
        // reference.
        EXPECT_TRUE(Controller().CreateSingleLineGrid(points, ViewMm(length), ViewMm(0)));
        CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
        view->ResetViewport(true);
        return *view;
    }
};

TEST_F(ViewControllerTest, ScalesOfALine)
{
    CWEViewSingleLine& view = Line();
    // The default viewport is 260 pixels wide, so a 1000 mm line fits at 260 / 1000 = 0.26 pixels
    // per mm.
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, 0.26f);
    // Two 1.6 steps below the base: 0.26 / 2.56 = 0.1015625.
    EXPECT_FLOAT_EQ(CWEViewController::s_fMinimumPixelPerMm, 0.1015625f);
    // Seven 1.6 steps above the base: 0.26 × 1.6^7 ≈ 6.97932.
    EXPECT_NEAR(CWEViewController::s_fMaximumPixelPerMm, 0.26 * std::pow(1.6, 7), 1e-5);
    EXPECT_NEAR(CWEViewController::s_fMaximumPixelPerMm, 6.97932, 1e-5);
    // 2.56 is 1.6 squared, the two steps down to the minimum.
    EXPECT_FLOAT_EQ(view.GetZoom(), 2.56f);
    // Matches 0.26 / 6.97932, the base scale over the maximum.
    EXPECT_NEAR(view.GetZoomFactor(), 0.037253, 1e-6);

    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(view.ZoomIn()) << i;
    EXPECT_TRUE(view.IsZoomedIn());
    // At the maximum a further ZoomIn fails and the scale stays put.
    EXPECT_FALSE(view.ZoomIn());
    EXPECT_EQ(CWEViewController::s_fPixelPerMm, CWEViewController::s_fMaximumPixelPerMm);

    // BASE_ZOOM brings the scale back to 0.26 before zooming out.
    view.SetZoom(CWEViewController::BASE_ZOOM);
    EXPECT_TRUE(view.ZoomOut());
    EXPECT_TRUE(view.ZoomOut());
    EXPECT_TRUE(view.IsZoomedOut());
    EXPECT_FALSE(view.ZoomOut());
    EXPECT_EQ(CWEViewController::s_fPixelPerMm, CWEViewController::s_fMinimumPixelPerMm);

    view.SetZoom(CWEViewController::BASE_ZOOM);
    // With the zoom-out limit set, ZoomOut fails even above the minimum and leaves the zoom
    // unchanged.
    view.m_bZoomOutLimited = true;
    EXPECT_FALSE(view.ZoomOut());
    EXPECT_FLOAT_EQ(view.GetZoom(), 2.56f);
}

TEST_F(ViewControllerTest, FirstPixelSizeBeforeAnyScaleIsTheDefault)
{
    ASSERT_TRUE(Controller().CreateSingleLineGrid(11, ViewMm(1000), ViewMm(0)));
    CWEViewSingleLine& view = *CWEViewSingleLine::GetInstance();
    // With no scale yet, the first call reports 260 by 182 pixels and sets the scale from that,
    // not from 320 by 200.
    view.SetViewportPixelSize(320, 200, false);
    EXPECT_EQ(view.GetViewportPixelWidth(), 260);
    EXPECT_EQ(view.GetViewportPixelHeight(), 182);
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, 0.26f);
    // Once a scale exists the size is taken as given, and the scale is not worked out again for
    // the wider viewport.
    view.SetViewportPixelSize(320, 200, false);
    EXPECT_EQ(view.GetViewportPixelWidth(), 320);
    EXPECT_EQ(view.GetViewportPixelHeight(), 200);
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, 0.26f);
}

TEST_F(ViewControllerTest, SinglePointIsZoomedBothWays)
{
    // One point and a length of 0: the scale is 1 pixel per mm and the view counts as zoomed fully
    // in and out.
    CWEViewSingleLine& view = Line(1, 0);
    EXPECT_TRUE(view.IsZoomedIn());
    EXPECT_TRUE(view.IsZoomedOut());
    EXPECT_EQ(CWEViewController::s_fPixelPerMm, 1.0f);
    EXPECT_FLOAT_EQ(CWEViewController::s_fMinimumPixelPerMm, 1.0f / 2.56f);

    // Without a grid controller the view still answers the zoom queries, but cannot focus or
    // centre a point.
    CJXSingleton<CWEGridController>::DestroyInstance();
    EXPECT_TRUE(view.IsZoomedIn());
    EXPECT_TRUE(view.IsZoomedOut());
    EXPECT_FALSE(view.SetFocusedPosition(qMakePair(0, 0)));
    EXPECT_FALSE(view.Center(true));
}

TEST_F(ViewControllerTest, MinimumPixelDistance)
{
    ASSERT_TRUE(Controller().CreateSingleLineGrid(3, ViewMm(300), ViewMm(0)));
    // The expected 50 pixels is a 100 mm gap at 0.5 pixels per mm.
    ASSERT_EQ(Controller().SetPointPosition(1, ViewMm(100)), 1);
    CWEViewSingleLine& view = *CWEViewSingleLine::GetInstance();
    CWEViewController::s_fPixelPerMm = 0.5f;
    EXPECT_EQ(view.GetMinimumPixelDistance(), 50);

    // A line without points: the largest base scale and an undefined length.
    ASSERT_TRUE(Controller().RemovePoint(2));
    ASSERT_TRUE(Controller().RemovePoint(1));
    ASSERT_TRUE(Controller().RemovePoint(0));
    CWEViewController::s_fPixelPerMm = 0.0f;
    view.ResetViewport(true);
    // With no points there is no gap to measure, and INT_MIN comes back.
    EXPECT_EQ(view.GetMinimumPixelDistance(), INT_MIN);

    CJXSingleton<CWEGridController>::DestroyInstance();
    // Without a grid controller the result is 182 instead.
    EXPECT_EQ(view.GetMinimumPixelDistance(), 182);
}

TEST_F(ViewControllerTest, LineWrapsAtBothEnds)
{
    CWEViewSingleLine& view = Line();
    // Three steps in: 0.26 × 1.6³ ≈ 1.065 pixels per mm, about 244.1 mm of line in the 260-pixel
    // viewport.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(view.ZoomIn());
    ViewSignals seen(view);
    ASSERT_TRUE(view.SetFocusedPosition(qMakePair(0, 0)));
    // Left of the first point wraps to the last, and the viewport moves to end at 1000 mm, near x
    // = 755.9, with one point and one view signal.
    view.Left();
    EXPECT_EQ(view.GetFocusedPosition(), qMakePair(10, 0));
    const float span = 260.0f / CWEViewController::s_fPixelPerMm;
    EXPECT_NEAR(view.GetViewportX() + span, 1000.0f, 1e-3);
    EXPECT_EQ(seen.pointChanged, 1);
    EXPECT_EQ(seen.viewChanged, 1);

    // Right of the last point wraps back to the first and the viewport returns to 0.
    view.Right();
    EXPECT_EQ(view.GetFocusedPosition(), qMakePair(0, 0));
    EXPECT_EQ(view.GetViewportX(), 0.0f);

    // Zoomed out, the whole line is in view: the wrap starts it at 0.
    view.SetZoom(1.0f);
    view.Left();
    EXPECT_EQ(view.GetFocusedPosition(), qMakePair(10, 0));
    EXPECT_EQ(view.GetViewportX(), 0.0f);
}

TEST_F(ViewControllerTest, MoveInsideTheViewSignalsByKind)
{
    CWEViewSingleLine& line = Line();
    ViewSignals lineSeen(line);
    // The next point is already in view, so a move along the line emits only the point signal.
    line.Right();
    EXPECT_EQ(line.GetFocusedPosition(), qMakePair(1, 0));
    EXPECT_EQ(lineSeen.pointChanged, 1);
    EXPECT_EQ(lineSeen.viewChanged, 0);
    line.SelectPoint();
    EXPECT_EQ(lineSeen.pointSelected, 1);

    CWEViewController::DeleteInstance();
    ASSERT_TRUE(Controller().CreateRectangularGrid(5, 3, ViewMm(1000), ViewMm(500)));
    CWEViewRectangular& rectangle = *CWEViewRectangular::GetInstance();
    rectangle.ResetViewport(true);
    ViewSignals seen(rectangle);
    const float x = rectangle.GetViewportX();
    // The rectangle emits a view signal too, though its viewport does not move.
    rectangle.Right();
    EXPECT_EQ(rectangle.GetFocusedPosition(), qMakePair(1, 0));
    EXPECT_EQ(rectangle.GetViewportX(), x);
    EXPECT_EQ(seen.viewChanged, 1);
    EXPECT_EQ(seen.pointChanged, 1);
    // Down moves to the next row in the same column.
    rectangle.Down();
    EXPECT_EQ(rectangle.GetFocusedPosition(), qMakePair(1, 1));
}

TEST_F(ViewControllerTest, NumericKeyZeroReturnsToThePositionBeforePaging)
{
    // 20 rows over 1900 mm puts them 100 mm apart, as 11 rows over 1000 mm are in
    // RectanglePagesOverColumnsAndRows.
    ASSERT_TRUE(Controller().CreateRectangularGrid(5, 20, ViewMm(1000), ViewMm(1900)));
    CWEViewRectangular& view = *CWEViewRectangular::GetInstance();
    view.ResetViewport(true);
    ASSERT_TRUE(view.ZoomIn());
    ASSERT_TRUE(view.ZoomIn());
    ASSERT_TRUE(view.SetFocusedPosition(qMakePair(2, 15)));
    const QPair<int, int> focus = view.GetFocusedPosition();
    const float x = view.GetViewportX();
    const float y = view.GetViewportY();

    ViewSignals seen(view);
    // Key 2 pages up; two presses leave both the focus and the viewport above where they started.
    EXPECT_TRUE(ViewKey(view, 2));
    EXPECT_TRUE(ViewKey(view, 2));
    EXPECT_LT(view.GetFocusedPosition().second, 15);
    EXPECT_LT(view.GetViewportY(), y);
    seen.Reset();
    // Key 0 restores focus and viewport exactly as they were before the paging, with one view and
    // one point signal.
    EXPECT_TRUE(ViewKey(view, 0));
    EXPECT_EQ(view.GetFocusedPosition(), focus);
    EXPECT_EQ(view.GetViewportX(), x);
    EXPECT_EQ(view.GetViewportY(), y);
    EXPECT_EQ(seen.viewChanged, 1);
    EXPECT_EQ(seen.pointChanged, 1);
    // Again while the mode holds.
    ASSERT_TRUE(ViewKey(view, 0));
    EXPECT_EQ(view.GetFocusedPosition(), focus);
    // A key neither handler knows is refused by both.
    EXPECT_FALSE(ViewKey(view, 42));
    EXPECT_FALSE(ViewKey(view, 42, true));
}

TEST_F(ViewControllerTest, FocusOutsideTheGridFallsBackToTheFirstPoint)
{
    CWEViewSingleLine& view = Line();
    ASSERT_TRUE(view.SetFocusedPosition(qMakePair(4, 0)));
    // Index 11 is one past the last of the 11 points; the failed call moves the focus to point 0,
    // not back to point 4.
    EXPECT_FALSE(view.SetFocusedPosition(qMakePair(11, 0)));
    EXPECT_EQ(view.GetFocusedPosition(), qMakePair(0, 0));
    // Negative indices are refused as well.
    EXPECT_FALSE(view.SetFocusedPosition(qMakePair(-1, 0)));
}

TEST_F(ViewControllerTest, RestoreBringsBackTheSavedView)
{
    CWEViewSingleLine& view = Line();
    ASSERT_TRUE(view.SetFocusedPosition(qMakePair(6, 0)));
    view.SetViewportPixelSize(300, 150, false);
    // Save takes the scale statics, the focus, the viewport and its pixel size.
    view.Save();
    const float scale = CWEViewController::s_fPixelPerMm;
    const float minimum = CWEViewController::s_fMinimumPixelPerMm;
    const float maximum = CWEViewController::s_fMaximumPixelPerMm;
    const float x = view.GetViewportX();

    ASSERT_TRUE(view.ZoomIn());
    view.Right();
    // Changes of every kind after the Save, each of which Restore must undo.
    view.m_bZoomOutLimited = true;
    view.SetViewportPixelSize(200, 100, true);
    view.Restore();
    EXPECT_EQ(CWEViewController::s_fPixelPerMm, scale);
    EXPECT_EQ(CWEViewController::s_fMinimumPixelPerMm, minimum);
    EXPECT_EQ(CWEViewController::s_fMaximumPixelPerMm, maximum);
    EXPECT_EQ(view.GetFocusedPosition(), qMakePair(6, 0));
    EXPECT_EQ(view.GetViewportX(), x);
    EXPECT_EQ(view.GetViewportPixelWidth(), 300);
    EXPECT_EQ(view.GetViewportPixelHeight(), 150);
    // Restore also clears the zoom-out limit.
    EXPECT_FALSE(view.m_bZoomOutLimited);
}

TEST_F(ViewControllerTest, InstanceKeepsItsKind)
{
    // The base GetInstance does not make a view; the subclasses' GetInstance does.
    EXPECT_EQ(CWEViewController::GetInstance(), nullptr);
    CWEViewRectangular* rectangle = CWEViewRectangular::GetInstance();
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(CWEViewController::GetInstance(), rectangle);
    EXPECT_EQ(CWEViewRectangular::GetInstance(), rectangle);
    // While a rectangular view exists the single-line GetInstance answers nullptr rather than
    // making a second view.
    EXPECT_EQ(CWEViewSingleLine::GetInstance(), nullptr);
    CWEViewController::s_fPixelPerMm = 0.5f;
    // DeleteInstance also sets s_fPixelPerMm back to 0, so the next view starts with no scale.
    CWEViewController::DeleteInstance();
    EXPECT_EQ(CWEViewController::GetInstance(), nullptr);
    EXPECT_EQ(CWEViewController::s_fPixelPerMm, 0.0f);
    CWEViewSingleLine* line = CWEViewSingleLine::GetInstance();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(CWEViewRectangular::GetInstance(), nullptr);
}

TEST_F(ViewControllerTest, LinePagesAlongTheLineAndZoomsUpAndDown)
{
    CWEViewSingleLine& view = Line(21, 2000);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(view.ZoomIn());
    // 0.13 × 1.6³ ≈ 0.5325 pixels per mm at three steps in, so the view spans about 488.3 mm of
    // the 2000 mm line.
    const float span = 260.0f / CWEViewController::s_fPixelPerMm;
    // Paging right moves the focus at most six points on and keeps the viewport inside the line.
    view.PageRight();
    EXPECT_GT(view.GetFocusedPosition().first, 0);
    EXPECT_LE(view.GetFocusedPosition().first, 6);
    EXPECT_GE(view.GetViewportX(), 0.0f);
    EXPECT_LE(view.GetViewportX() + span, 2000.0f + 1e-3f);
    const float zoom = view.GetZoom();
    EXPECT_TRUE(ViewKey(view, 2)); // page up zooms out
    EXPECT_LT(view.GetZoom(), zoom);
    // Key 8 zooms back in to the zoom before key 2.
    EXPECT_TRUE(ViewKey(view, 8));
    EXPECT_FLOAT_EQ(view.GetZoom(), zoom);
    // Key 0 here puts the focus on the first point.
    EXPECT_TRUE(ViewKey(view, 0));
    EXPECT_EQ(view.GetFocusedPosition(), qMakePair(0, 0));
    // Through the cursor handler, key 6 moves one point right.
    EXPECT_TRUE(ViewKey(view, 6, true));
    EXPECT_EQ(view.GetFocusedPosition(), qMakePair(1, 0));
    EXPECT_TRUE(view.ZoomViewAll());
}

TEST_F(ViewControllerTest, RectanglePagesOverColumnsAndRows)
{
    ASSERT_TRUE(Controller().CreateRectangularGrid(11, 11, ViewMm(1000), ViewMm(1000)));
    CWEViewRectangular& view = *CWEViewRectangular::GetInstance();
    view.ResetViewport(true);
    // The height limits the base scale: 182 pixels for 1000 mm.
    EXPECT_FLOAT_EQ(CWEViewController::s_fPixelPerMm, 0.182f);
    ASSERT_TRUE(view.ZoomIn());
    ASSERT_TRUE(view.ZoomIn());
    // Two steps in: 0.182 × 2.56 = 0.46592 pixels per mm, so 260 pixels span 558.03 mm.
    const float spanX = 260.0f / CWEViewController::s_fPixelPerMm;
    ASSERT_NEAR(spanX, 558.03, 0.01);
    EXPECT_EQ(view.FindFirstColumnInViewport(), 0);
    // Columns are 100 mm apart, so 0 to 5 fit in 558.03 mm; the 182-pixel height spans about 390.6
    // mm, rows 0 to 3.
    EXPECT_EQ(view.FindLastColumnInViewport(), 5);
    EXPECT_EQ(view.FindLastRowInViewport(), 3);

    ViewSignals seen(view);
    // At most six columns on, then the view stops at the end of the grid.
    view.PageRight();
    // Six columns on is column 6, and the viewport stops at 1000 − 558.03 ≈ 441.97 mm.
    EXPECT_EQ(view.GetFocusedPosition(), qMakePair(6, 0));
    EXPECT_NEAR(view.GetViewportX(), 1000.0f - spanX, 1e-3);
    EXPECT_EQ(seen.pointChanged, 1);
    EXPECT_EQ(seen.viewChanged, 1);
    view.PageLeft();
    EXPECT_EQ(view.GetFocusedPosition(), qMakePair(0, 0));
    EXPECT_EQ(view.GetViewportX(), 0.0f);

    // Rows: as far as the span reaches, the view moving to the first row in it.
    view.PageDown();
    // Rows 0 to 3 fit in the span, so the page lands on row 4 and the viewport starts at its 400
    // mm.
    EXPECT_EQ(view.GetFocusedPosition(), qMakePair(0, 4));
    EXPECT_EQ(view.GetViewportY(), 400.0f);
    view.Up();
    EXPECT_EQ(view.GetFocusedPosition(), qMakePair(0, 3));

    // Left of the first column wraps to the last, the view ending with the grid.
    view.Left();
    EXPECT_EQ(view.GetFocusedPosition(), qMakePair(10, 3));
    EXPECT_NEAR(view.GetViewportX(), 1000.0f - spanX, 1e-3);
    view.Right();
    EXPECT_EQ(view.GetFocusedPosition(), qMakePair(0, 3));
    EXPECT_EQ(view.GetViewportX(), 0.0f);

    // From the top left corner the whole grid fits one step above the
    // smallest scale; from a view lower down it does not.
    ASSERT_TRUE(view.SetFocusedPosition(qMakePair(0, 0)));
    EXPECT_TRUE(view.ZoomViewAll());
    // 1.6 is one step above the smallest zoom of 1.0.
    EXPECT_FLOAT_EQ(view.GetZoom(), 1.6f);
    // Set on the field directly, without the viewport following, so the viewport's own position
    // decides the next ZoomViewAll.
    view.m_FocusedPosition = qMakePair(0, 3);
    view.SetViewportPosition(0.0f, 100.0f);
    EXPECT_TRUE(view.ZoomViewAll());
    EXPECT_FLOAT_EQ(view.GetZoom(), 1.0f);
    // Even at the smallest zoom, neighbouring points stay a positive number of pixels apart.
    EXPECT_GT(view.GetMinimumPixelDistance(), 0);
}

// Screens of different widths share the view and its scale. Centring a
// middle point in a viewport that holds the whole line but for a rounding
// error must not lose the first point: it would vanish from the graphs.
TEST_F(ViewControllerTest, AViewOverTheWholeLineButARoundingErrorHoldsItsFirstPoint)
{
    CWEViewSingleLine& view = Line(5, 1000);
    // The base scale and the next two floats above it: at each, 260 pixels span 1000 mm or a hair
    // less.
    for (float scale : { 0.26f, std::nextafter(0.26f, 1.0f), std::nextafter(std::nextafter(0.26f, 1.0f), 1.0f) }) {
        SCOPED_TRACE(scale);
        for (int focused : { 1, 2, 3 }) {
            SCOPED_TRACE(focused);
            CWEViewController::s_fPixelPerMm = scale;
            view.SetViewportPixelSize(260, 182, false);
            // Centring points 1 to 3 must keep the viewport at 0 and all five points, 0 to 4, in
            // view.
            view.SetFocusedPosition(qMakePair(focused, 0));
            EXPECT_EQ(view.GetViewportX(), 0.0f);
            EXPECT_EQ(view.FindFirstPointInViewport(), 0);
            EXPECT_EQ(view.FindLastPointInViewport(), 4);
        }
    }
}
