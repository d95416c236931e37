/*
 * Moves the focus along the points of a single-line grid and keeps the horizontal viewport, which
 * starts at m_fViewportX and is SpanX() wide, over the focused point. Each move reads point
 * positions from the grid controller and changes m_FocusedPosition, whose second member stays 0.
 * It then picks a new viewport start clamped to the line and ends in FinishMove, which emits the
 * view signal only when the start moved. Page up and down zoom, using the static
 * pixel-per-millimetre fields that CalculateBaseZoomDistance recomputes from the viewport width
 * and the line length. Numeric keys map onto the same moves.
 */
#include "levelviews/CWEViewSingleLine.h"

#include "common/CJXEvent.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"

#include <QtGlobal>

#include <cfloat>
#include <cmath>

namespace {

// A viewport start a rounding error after the line's start is its start: a
// viewport that holds the whole line but for float arithmetic would lose the
// first point.
float SingleLineSnappedToStart(float x, float start, float span)
{
    // Any x below start plus the margin yields start, including an x before the start, so the
    // helper also lifts a start beyond the line's left end back onto it.
    return x - start < CWEViewController::s_fError * span ? start : x;
}

} // namespace

CWEViewSingleLine::CWEViewSingleLine(QObject* parent, const char* name)
    : CWEViewController(parent, name)
{
}

CWEViewSingleLine::~CWEViewSingleLine() = default;

// The existing instance lives in the shared s_pInstance; a new one is made without a parent and
// stored there.
CWEViewSingleLine* CWEViewSingleLine::GetInstance()
{
    if (s_pInstance)
        return qobject_cast<CWEViewSingleLine*>(s_pInstance);
    auto* view = new CWEViewSingleLine();
    s_pInstance = view;
    return view;
}

float CWEViewSingleLine::Position(int index)
{
    CWEGridController* grid = Grid();
    // Without a grid every point sits at 0.
    return grid ? float(grid->GetPointPosition(index).GetValue()) : 0.0f;
}

int CWEViewSingleLine::PointCount()
{
    const CWEGridController* grid = Grid();
    return grid ? int(grid->GetPointCount()) : 0;
}

void CWEViewSingleLine::FinishMove(float oldX)
{
    // Any cursor or page move leaves numeric page mode.
    m_iNumericPageMode = 0;
    // Listeners redraw only when the start moved; the point signal always fires, since the focus
    // may have changed.
    if (m_fViewportX != oldX)
        emit signalViewChanged();
    emit signalPointChanged();
}

float CWEViewSingleLine::Limited(float x) const
{
    const float start = Position(0);
    // The line runs from point 0 for its total length. A start too far right is pulled back to end
    // minus span, then the snap helper lifts anything left of the start onto it, so a line shorter
    // than the span ends up at its start.
    const float end = start + float(Grid()->GetTotalLength().GetValue());
    if (x > end - SpanX())
        x = end - SpanX();
    return SingleLineSnappedToStart(x, start, SpanX());
}

bool CWEViewSingleLine::Center(bool force)
{
    CWEGridController* grid = Grid();
    if (!grid)
        return false;
    const float span = SpanX();
    const float p = Position(m_FocusedPosition.first);
    // Unless forced, a point already inside the view, edges included, changes nothing and returns
    // false.
    if (!force && m_fViewportX <= p && p <= m_fViewportX + span)
        return false;
    const float start = Position(0);
    const float end = start + float(grid->GetTotalLength().GetValue());
    // Example: start 0, end 1000, span 200, point at 950. Then x = 850, and 850 + 200 passes the
    // end, so x = 800 and the view ends with the line.
    float x = p - span / 2.0f;
    if (x < start) {
        x = start;
    } else if (x + span > end) {
        x = end - span;
        // A line shorter than the span, or a zoomed-out view, starts at the line's start.
        if (x < start || IsZoomedOut())
            x = start;
    }
    m_fViewportX = SingleLineSnappedToStart(x, start, span);
    return true;
}

void CWEViewSingleLine::Left()
{
    CWEGridController* grid = Grid();
    if (!grid)
        return;
    const int count = PointCount();
    const float oldX = m_fViewportX;
    const float span = SpanX();
    const float start = Position(0);
    // On the first point the focus wraps to the last, and the view shows the line's end, or its
    // start when the line fits or the view is zoomed out; a line of 0 or 1 points does nothing.
    if (m_FocusedPosition.first <= 0) {
        if (count <= 1)
            return;
        m_FocusedPosition = qMakePair(count - 1, 0);
        float x = start + float(grid->GetTotalLength().GetValue()) - span;
        if (x < start || IsZoomedOut())
            x = start;
        m_fViewportX = x;
    } else {
        const int f = m_FocusedPosition.first - 1;
        m_FocusedPosition = qMakePair(f, 0);
        // f is still visible when an earlier point is the first in view.
        if (FindFirstPointInViewport() < f) {
            // Still in view.
        } else if (f == 0) {
            m_fViewportX = start;
        } else {
            const int o = f + 1;
            // When f and the previous focus o are more than one span apart, the view centres on f,
            // but not before the start.
            if (Position(f) + span < Position(o)) {
                m_fViewportX = qMax(Position(f) - span / 2.0f, start);
            } else {
                // Otherwise k becomes the earliest point that fits in one span with o, and the
                // view centres between k and o. Example: points at 0, 100, ..., 400, span 250, o =
                // 4: k = 2 and x = (200 + 400 - 250) / 2 = 175, showing points 2 to 4.
                int k = 0;
                while (k < o && Position(k) + span < Position(o))
                    ++k;
                m_fViewportX = Limited((Position(k) + Position(o) - span) / 2.0f);
            }
        }
    }
    FinishMove(oldX);
}

void CWEViewSingleLine::Right()
{
    if (!Grid())
        return;
    const int count = PointCount();
    if (count == 0)
        return;
    const int last = count - 1;
    const float oldX = m_fViewportX;
    const float span = SpanX();
    // From the last point, or from any focus past it, the focus wraps to point 0 and the view
    // starts there.
    if (m_FocusedPosition.first >= last) {
        m_FocusedPosition = qMakePair(0, 0);
        m_fViewportX = Position(0);
    } else {
        const int f = m_FocusedPosition.first + 1;
        m_FocusedPosition = qMakePair(f, 0);
        const int lastInView = FindLastPointInViewport();
        // The view scrolls only when it ends before the last point and f has reached its right
        // edge.
        if (lastInView != last && f >= lastInView) {
            float x = Position(f - 1);
            // The new view starts at the previous point, or at f itself when that point is more
            // than a span away.
            if (Position(f - 1) + span < Position(f))
                x = Position(f);
            m_fViewportX = x;
            // The viewport is written first because FindLastPointInViewport reads it; the view
            // then centres between x and the last point it shows.
            const int lv = FindLastPointInViewport();
            m_fViewportX = Limited((x + Position(lv) - span) / 2.0f);
        }
    }
    FinishMove(oldX);
}

void CWEViewSingleLine::Up() { }

void CWEViewSingleLine::Down() { }

void CWEViewSingleLine::PageLeft()
{
    const int count = PointCount();
    // Page moves need at least two points.
    if (!Grid() || count <= 1)
        return;
    const int f = m_FocusedPosition.first;
    // From the first point a page left is a plain Left, wrapping to the end.
    if (f <= 0) {
        Left();
        m_iNumericPageMode = 0;
        return;
    }
    const float oldX = m_fViewportX;
    const float span = SpanX();
    int i = f - 1;
    m_FocusedPosition = qMakePair(i, 0);
    // A previous point more than one span away is simply centred.
    if (Position(f) - Position(i) >= span) {
        Center(false);
    } else {
        // Otherwise the focus walks back to the first point at least one span before f. It goes at
        // most six points back and never past point 0. Example: points every 100, f = 8, span 250:
        // i stops at 5.
        while (i >= 0 && i >= f - 5 && Position(f) - Position(i) < span)
            --i;
        const int n = qMax(i, 0);
        m_FocusedPosition = qMakePair(n, 0);
        // The view moves one span left, but not before the line's start. If that leaves n to the
        // right of the view, the view is set to end at f; if it starts past n, it starts at n.
        float x = m_fViewportX - span;
        if (x < Position(0))
            x = Position(0);
        if (x + span < Position(n))
            x = Position(f) - span;
        else if (x > Position(n))
            x = Position(n);
        m_fViewportX = x;
        // The view is then snapped so that it starts on the first point it shows.
        const int first = FindFirstPointInViewport();
        if (first < count && Position(first) > x)
            m_fViewportX = Position(first);
    }
    FinishMove(oldX);
}

void CWEViewSingleLine::PageRight()
{
    const int count = PointCount();
    if (!Grid() || count <= 1)
        return;
    const int last = count - 1;
    const int f = m_FocusedPosition.first;
    // From the last point a page right is a plain Right, wrapping to the start.
    if (f >= last) {
        Right();
        m_iNumericPageMode = 0;
        return;
    }
    const float oldX = m_fViewportX;
    const float span = SpanX();
    int i = f + 1;
    m_FocusedPosition = qMakePair(i, 0);
    if (Position(i) - Position(f) >= span) {
        Center(false);
    } else {
        // This mirrors PageLeft: the focus walks to the first point at least one span after f. It
        // goes at most six points on and never past the last point.
        while (i <= last && i <= f + 5 && Position(i) - Position(f) < span)
            ++i;
        const int n = qMin(i, last);
        m_FocusedPosition = qMakePair(n, 0);
        // The view moves one span right, but its start goes no further than the last point.
        float x = qMin(m_fViewportX + span, Position(last));
        if (x + span < Position(n))
            x = Position(f) + span;
        else if (x > Position(n))
            x = Position(n);
        const float start = Position(0);
        const float end = start + float(Grid()->GetTotalLength().GetValue());
        m_fViewportX = x;
        // A view past the line's end is right-aligned to it, or placed at the start when the line
        // is shorter than the span; otherwise it is snapped to its first point.
        if (x + span > end) {
            m_fViewportX = qMax(end - span, start);
        } else {
            const int first = FindFirstPointInViewport();
            if (first < count && Position(first) > x)
                m_fViewportX = Position(first);
        }
    }
    FinishMove(oldX);
}

void CWEViewSingleLine::PageUp()
{
    ZoomOut();
}

void CWEViewSingleLine::PageDown()
{
    ZoomIn();
}

// Scans the points in order. Returns count when every point lies left of the view, and 0 when
// there are fewer than two points.
int CWEViewSingleLine::FindFirstPointInViewport() const
{
    const int count = PointCount();
    if (!Grid() || count <= 1)
        return 0;
    int i = 0;
    while (i < count && Position(i) < m_fViewportX)
        ++i;
    return i;
}

int CWEViewSingleLine::FindLastPointInViewport() const
{
    const int count = PointCount();
    if (!Grid() || count <= 1)
        return 0;
    // The right edge is widened by a relative margin, so a point a rounding error past it still
    // counts. Returns -1 when the first point lies past the edge.
    const float limit = (m_fViewportX + SpanX()) * (1.0f + s_fError);
    int i = 0;
    while (i < count && Position(i) <= limit)
        ++i;
    return i - 1;
}

int CWEViewSingleLine::FindFirstColumnInViewport() const
{
    return FindFirstPointInViewport();
}

int CWEViewSingleLine::FindLastColumnInViewport() const
{
    return FindLastPointInViewport();
}

// A single line has only row 0.
int CWEViewSingleLine::FindFirstRowInViewport() const
{
    return 0;
}

int CWEViewSingleLine::FindLastRowInViewport() const
{
    return 0;
}

int CWEViewSingleLine::GetMinimumPixelDistance() const
{
    CWEGridController* grid = Grid();
    if (!grid)
        return DEFAULT_PIXEL_HEIGHT;
    // Finds the smallest gap between neighbouring points, starting from the total length, so a
    // single point yields the length. Example: points at 0, 100 and 300 over 300 mm give 100 mm,
    // floored at the current scale before ToPixels.
    float distance = float(grid->GetTotalLength().GetValue());
    const int count = PointCount();
    for (int i = 1; i < count; ++i)
        distance = qMin(distance, Position(i) - Position(i - 1));
    return ToPixels(std::floor(double(distance * s_fPixelPerMm)));
}

void CWEViewSingleLine::CalculateBaseZoomDistance()
{
    CWEGridController* grid = Grid();
    if (!grid)
        return;
    float zoom = BASE_ZOOM;
    // The current zoom is kept as a ratio to the old minimum scale, so it survives the rescale
    // below.
    if (s_fPixelPerMm != 0.0f)
        zoom = s_fMinimumPixelPerMm != 0.0f ? s_fPixelPerMm / s_fMinimumPixelPerMm : s_fPixelPerMm;
    const int count = PointCount();
    // With one point the scales are fixed and the maximum is not updated.
    if (count == 1) {
        s_fPixelPerMm = 1.0f;
        s_fMinimumPixelPerMm = 1.0f / BASE_ZOOM;
        return;
    }
    const float length = float(grid->GetTotalLength().GetValue());
    float base = FLT_MAX;
    if (count >= 2)
        base = length > 0.0f ? float(m_iViewportPixelWidth) / length : 1.0f;
    s_fMinimumPixelPerMm = base / BASE_ZOOM;
    // The maximum is the base times the zoom step raised to the step count. The current scale is
    // the old ratio applied to the new minimum.
    s_fMaximumPixelPerMm = base * powf(s_fZoomStep, float(s_iZoomStepsCount));
    s_fPixelPerMm = zoom * s_fMinimumPixelPerMm;
}

bool CWEViewSingleLine::OnNumericalKeyReleased(CJXEvent* event)
{
    // A null event takes a key that no case matches, so it goes to the base class.
    const unsigned int key = event ? event->GetWParam() : 0xFFFFFFFFu;
    // Keys 1, 3, 7 and 9 are swallowed. Key 0 focuses point 0, signals only when that focus was
    // set, and returns whether it was.
    switch (key) {
    case 1:
    case 3:
    case 7:
    case 9:
        return true;
    case 0: {
        const float oldX = m_fViewportX;
        const bool focused = SetFocusedPosition(qMakePair(0, 0));
        if (focused) {
            if (m_fViewportX != oldX)
                emit signalViewChanged();
            emit signalPointChanged();
        }
        return focused;
    }
    default:
        return CWEViewController::OnNumericalKeyReleased(event);
    }
}

bool CWEViewSingleLine::OnNumericalCursors(CJXEvent* event)
{
    const unsigned int key = event ? event->GetWParam() : 0xFFFFFFFFu;
    switch (key) {
    // Key 0 focuses point 0 and is consumed whether or not that succeeded.
    case 0: {
        const float oldX = m_fViewportX;
        if (SetFocusedPosition(qMakePair(0, 0))) {
            if (m_fViewportX != oldX)
                emit signalViewChanged();
            emit signalPointChanged();
        }
        return true;
    }
    // These keys are consumed with no action on a line.
    case 1:
    case 2:
    case 3:
    case 7:
    case 8:
    case 9:
        return true;
    // Keys 4 and 6 move left and right; key 5 centres without forcing.
    case 4:
        Left();
        return true;
    case 6:
        Right();
        return true;
    case 5: {
        const float oldX = m_fViewportX;
        Center(false);
        // A moved view implies a redraw, so only one signal is sent here.
        if (m_fViewportX == oldX)
            emit signalPointChanged();
        else
            emit signalViewChanged();
        return true;
    }
    case 1001:
        return ZoomIn();
    case 1002:
        return ZoomOut();
    // Any other key is left unhandled and returns false.
    default:
        return false;
    }
}
