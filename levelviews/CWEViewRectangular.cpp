/*
 * Carries out the viewport moves for rectangular grids, where columns run along the length (X) and
 * rows along the width (Y). Each move is written once for an axis: Axis bundles pointers to that
 * axis's focus index and viewport origin with its span, total size and line count, and
 * LinePosition reads a line's position from the grid controller. Cursor moves wrap around at the
 * ends, and page moves go back or forward by at most six lines. Every move ends by emitting the
 * view and point signals and leaving numeric page mode. The scale bounds come from fitting the
 * whole grid into the viewport.
 */
#include "levelviews/CWEViewRectangular.h"

#include "levelviews/CWEGridController.h"

#include <QtGlobal>

#include <cfloat>
#include <cmath>

CWEViewRectangular::CWEViewRectangular(QObject* parent, const char* name)
    : CWEViewController(parent, name)
{
}

CWEViewRectangular::~CWEViewRectangular() = default;

CWEViewRectangular* CWEViewRectangular::GetInstance()
{
    // An existing controller of another class gives null from qobject_cast, and no second
    // controller is made.
    if (s_pInstance)
        return qobject_cast<CWEViewRectangular*>(s_pInstance);
    auto* view = new CWEViewRectangular();
    s_pInstance = view;
    return view;
}

// Reads the grid without a null check, so callers first make sure Grid() is not null.
CWEViewRectangular::SAxis CWEViewRectangular::Axis(bool rows)
{
    CWEGridController* grid = Grid();
    SAxis axis;
    axis.rows = rows;
    // These are pointers into the members, so writing through them moves this view's focus and
    // origin.
    axis.focus = rows ? &m_FocusedPosition.second : &m_FocusedPosition.first;
    axis.position = rows ? &m_fViewportY : &m_fViewportX;
    axis.span = rows ? SpanY() : SpanX();
    axis.total = float((rows ? grid->GetTotalWidth() : grid->GetTotalLength()).GetValue());
    axis.count = int(rows ? grid->GetGridRowsCount() : grid->GetGridColumnsCount());
    return axis;
}

float CWEViewRectangular::LinePosition(bool rows, int index)
{
    CWEGridController* grid = Grid();
    return float((rows ? grid->GetRowPosition(index) : grid->GetColumnPosition(index)).GetValue());
}

int CWEViewRectangular::FirstInView(bool rows) const
{
    return rows ? FindFirstRowInViewport() : FindFirstColumnInViewport();
}

int CWEViewRectangular::LastInView(bool rows) const
{
    return rows ? FindLastRowInViewport() : FindLastColumnInViewport();
}

void CWEViewRectangular::FinishMove()
{
    m_iNumericPageMode = 0;
    emit signalViewChanged();
    emit signalPointChanged();
}

bool CWEViewRectangular::Center(bool force)
{
    CWEGridController* grid = Grid();
    if (!grid)
        return false;
    bool placed = false;
    for (bool rows : { false, true }) {
        const SAxis axis = Axis(rows);
        const float line = LinePosition(rows, *axis.focus);
        float& x = *axis.position;
        // An axis is recentred when forced, or when its focused line lies outside [x, x + span].
        if (force || line < x || line > x + axis.span) {
            x = line - axis.span / 2.0f;
            // Clamps to the grid: near the start the view begins at 0, and past the end it is
            // right-aligned, or set to 0 when the grid is shorter than the span. Example: span 60,
            // total 100 and a focused line at 90 give 60, then 100 - 60 = 40.
            if (x < s_fError * axis.span) {
                x = 0.0f;
            } else if (x + axis.span > axis.total) {
                x = axis.total - axis.span;
                if (x < s_fError * axis.span)
                    x = 0.0f;
            }
            placed = true;
        }
    }
    // True when either axis moved. With force and a grid it is always true.
    return placed;
}

void CWEViewRectangular::Previous(bool rows)
{
    if (!Grid())
        return;
    const SAxis axis = Axis(rows);
    float& x = *axis.position;
    const auto limitRight = [&] {
        if (x + axis.span > axis.total) {
            x = axis.total - axis.span;
            if (x < s_fError * axis.span)
                x = 0.0f;
        }
    };
    // From the first line the focus wraps to the last, and the view is right-aligned on the grid.
    // A single line stays put.
    if (*axis.focus <= 0) {
        if (axis.count <= 1)
            return;
        *axis.focus = axis.count - 1;
        x = LinePosition(rows, axis.count - 1);
        limitRight();
    } else {
        const int f = *axis.focus - 1;
        *axis.focus = f;
        // No scroll while the new focus still lies after the first line in view.
        if (FirstInView(rows) < f) {
            // Still in view.
        } else if (f == 0) {
            x = LinePosition(rows, 0);
        } else {
            const int o = f + 1;
            if (LinePosition(rows, o) > LinePosition(rows, f) + axis.span) {
                x = LinePosition(rows, f);
            } else {
                // The view starts at the earliest line from which the previous focus still fits in
                // the span, which keeps both lines visible. When they are more than a span apart,
                // the view starts at the new focus.
                int k = 0;
                while (k < f && LinePosition(rows, o) > LinePosition(rows, k) + axis.span)
                    ++k;
                x = LinePosition(rows, k);
                limitRight();
            }
        }
    }
    FinishMove();
}

void CWEViewRectangular::Next(bool rows)
{
    if (!Grid())
        return;
    const SAxis axis = Axis(rows);
    if (axis.count == 0)
        return;
    const int last = axis.count - 1;
    float& x = *axis.position;
    // From the last line the focus wraps to the first, and the view goes back to the start.
    if (*axis.focus >= last) {
        *axis.focus = 0;
        x = LinePosition(rows, 0);
    } else {
        const int f = *axis.focus + 1;
        *axis.focus = f;
        const int lastInView = LastInView(rows);
        // Scrolls only when the new focus reaches the last line in view and that line is not the
        // final one. The view then starts at the previous line, or at the new one when the gap
        // between them exceeds the span.
        if (lastInView != last && f >= lastInView) {
            x = LinePosition(rows, f - 1);
            if (LinePosition(rows, f - 1) + axis.span < LinePosition(rows, f))
                x = LinePosition(rows, f);
            if (x + axis.span > axis.total) {
                x = axis.total - axis.span;
                if (x < 0.0f)
                    x = 0.0f;
            }
        }
    }
    FinishMove();
}

void CWEViewRectangular::PagePrevious(bool rows)
{
    if (!Grid())
        return;
    const SAxis axis = Axis(rows);
    if (axis.count <= 1)
        return;
    const int f = *axis.focus;
    // From the first line a page move wraps like Previous.
    if (f <= 0) {
        Previous(rows);
        m_iNumericPageMode = 0;
        return;
    }
    float& x = *axis.position;
    int i = f - 1;
    *axis.focus = i;
    // When the neighbouring line is a whole span away, the page move goes back only that one line.
    if (LinePosition(rows, f) - LinePosition(rows, i) >= axis.span) {
        Center(false);
    } else {
        while (i >= 0 && i >= f - 5 && LinePosition(rows, f) - LinePosition(rows, i) < axis.span)
            --i;
        const int n = qMax(i, 0);
        *axis.focus = n;
        // The view moves back a span and is pulled so that the new focus line lies inside it, then
        // starts on the first line in view.
        x -= axis.span;
        if (x < 0.0f)
            x = 0.0f;
        if (x + axis.span < LinePosition(rows, n))
            x = LinePosition(rows, f) - axis.span;
        else if (x > LinePosition(rows, n))
            x = LinePosition(rows, n);
        const int first = FirstInView(rows);
        if (first < axis.count && LinePosition(rows, first) > x)
            x = LinePosition(rows, first);
    }
    emit signalPointChanged();
    emit signalViewChanged();
    m_iNumericPageMode = 0;
}

void CWEViewRectangular::PageNext(bool rows)
{
    if (!Grid())
        return;
    const SAxis axis = Axis(rows);
    if (axis.count <= 1)
        return;
    const int last = axis.count - 1;
    const int f = *axis.focus;
    if (f >= last) {
        Next(rows);
        m_iNumericPageMode = 0;
        return;
    }
    float& x = *axis.position;
    int i = f + 1;
    *axis.focus = i;
    if (LinePosition(rows, i) - LinePosition(rows, f) >= axis.span) {
        Center(false);
    } else {
        while (i <= last && i <= f + 5 && LinePosition(rows, i) - LinePosition(rows, f) < axis.span)
            ++i;
        const int n = qMin(i, last);
        *axis.focus = n;
        // Mirrors PagePrevious, but the view moves forward no further than the final line's
        // position and is kept from passing the grid's end.
        x = qMin(x + axis.span, LinePosition(rows, last));
        if (x + axis.span < LinePosition(rows, n))
            x = LinePosition(rows, f) + axis.span;
        else if (x > LinePosition(rows, n))
            x = LinePosition(rows, n);
        if (x + axis.span > axis.total) {
            x = qMax(axis.total - axis.span, 0.0f);
        } else {
            const int first = FirstInView(rows);
            if (first < axis.count && LinePosition(rows, first) > x)
                x = LinePosition(rows, first);
        }
    }
    emit signalPointChanged();
    emit signalViewChanged();
    m_iNumericPageMode = 0;
}

void CWEViewRectangular::Left()
{
    Previous(false);
}

void CWEViewRectangular::Right()
{
    Next(false);
}

void CWEViewRectangular::Up()
{
    Previous(true);
}

void CWEViewRectangular::Down()
{
    Next(true);
}

void CWEViewRectangular::PageLeft()
{
    PagePrevious(false);
}

void CWEViewRectangular::PageRight()
{
    PageNext(false);
}

void CWEViewRectangular::PageUp()
{
    PagePrevious(true);
}

void CWEViewRectangular::PageDown()
{
    PageNext(true);
}

int CWEViewRectangular::GetMinimumPixelDistance() const
{
    CWEGridController* grid = Grid();
    if (!grid)
        return DEFAULT_PIXEL_HEIGHT;
    // Total length plus width bounds the result from above, so an axis with a single line puts no
    // limit on it.
    float distance = float(grid->GetTotalLength().GetValue() + grid->GetTotalWidth().GetValue());
    for (bool rows : { false, true }) {
        const int count = int(rows ? grid->GetGridRowsCount() : grid->GetGridColumnsCount());
        for (int i = 1; i < count; ++i)
            distance = qMin(distance, LinePosition(rows, i) - LinePosition(rows, i - 1));
    }
    // The smallest gap between neighbouring lines in millimetres, floored to pixels at the current
    // scale.
    return ToPixels(std::floor(double(distance * s_fPixelPerMm)));
}

void CWEViewRectangular::CalculateBaseZoomDistance()
{
    CWEGridController* grid = Grid();
    if (!grid)
        return;
    // Keeps the current zoom ratio across the recalculation. Before any scale exists, the view
    // starts at BASE_ZOOM, which lands exactly on the base scale.
    float zoom = BASE_ZOOM;
    if (s_fPixelPerMm != 0.0f)
        zoom = s_fMinimumPixelPerMm != 0.0f ? s_fPixelPerMm / s_fMinimumPixelPerMm : s_fPixelPerMm;
    const unsigned int columns = grid->GetGridColumnsCount();
    const unsigned int rows = grid->GetGridRowsCount();
    // A single point gets a fixed scale with BASE_ZOOM of room below it.
    if (columns == 1 && rows == 1) {
        s_fPixelPerMm = 1.0f;
        s_fMinimumPixelPerMm = 1.0f / BASE_ZOOM;
        s_fMaximumPixelPerMm = 1.0f;
        return;
    }
    const float length = float(grid->GetTotalLength().GetValue());
    const float width = float(grid->GetTotalWidth().GetValue());
    float base = FLT_MAX;
    // The base scale fits the whole grid: it is the smaller of pixel width over length and pixel
    // height over width, counting only axes with two or more lines and a positive size.
    if (columns >= 2 && length > 0.0f)
        base = float(m_iViewportPixelWidth) / length;
    if (rows >= 2 && width > 0.0f)
        base = qMin(base, float(m_iViewportPixelHeight) / width);
    // Example: 260 × 182 pixels and a 130 × 91 mm grid give a base of 2, a minimum of 0.78125 and
    // a maximum of 2 × 1.6^7 ≈ 53.7. On the first calculation the scale becomes 2.
    s_fMinimumPixelPerMm = base / BASE_ZOOM;
    s_fMaximumPixelPerMm = base * powf(s_fZoomStep, float(s_iZoomStepsCount));
    s_fPixelPerMm = zoom * s_fMinimumPixelPerMm;
}
