/*
 * Draws the measured line as a bar with end caps, the points inside the viewport with the focused
 * one on top, and a dimension from the line's start to the focused point. Positions come from the
 * grid controller singleton and become pixels through the view's viewport x, the global
 * pixels-per-millimetre scale and LINE_MARGIN. Joystick keys drive the single-line view's focus
 * and zoom. Once ConnectToView has run, view and point signals repaint only while the widget lacks
 * the focus. DrawDimension stores its text rectangle in m_rcDimensionText, which the setup editor
 * uses as its anchor.
 */
#include "apps/straight/views/CSTLineWidget.h"

#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewSingleLine.h"

#include <QPainter>
#include <QPair>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// Opacity of the selection frame round the dimension text, and the margin applied on each of its
// sides.
const int kLineWidgetFrameOpacity = 200;
const int kLineWidgetFrameMargin = 5;
// Pixels between the focused point and a dimension text placed right of it.
const int kLineWidgetTextGap = 12;

// Truncation toward zero that stays defined far outside the int range.
int LineWidgetTruncate(float value)
{
    // NaN maps to 0 and values are clamped to plus or minus 1e9 before conversion, e.g. 3e10
    // becomes 1000000000.
    if (std::isnan(value))
        return 0;
    const float limit = 1.0e9f;
    if (value > limit)
        return int(limit);
    if (value < -limit)
        return -int(limit);
    return int(value);
}

} // namespace

CSTLineWidget::CSTLineWidget(QWidget* pParent, Qt::WindowFlags flags)
    : CJXWidget(pParent, flags)
{
    Init();
}

CSTLineWidget::~CSTLineWidget() = default;

void CSTLineWidget::Init()
{
    m_bPrinting = false;
    m_bNavigationLocked = false;
    m_iDimensionOffset = 0;
    // The qualified call loads this class's pixmaps whatever a subclass overrides.
    CSTLineWidget::LoadPixmaps();
    m_SelectionFrame.LoadSelectionFrame();
    m_SelectionFrame.SetOpacity(kLineWidgetFrameOpacity);
    for (int& margin : m_SelectionFrame.m_aiMargins)
        margin = kLineWidgetFrameMargin;
}

void CSTLineWidget::LoadPixmaps()
{
    m_pixPointFocused = CDSDisplayScheme::GetPixmap(0x0900001C);
    m_pixPointFocusedFixed = CDSDisplayScheme::GetPixmap(0x0900001D);
    m_pixPointNotMeasured = CDSDisplayScheme::GetPixmap(0x0900002C);
    m_pixPointHidden = CDSDisplayScheme::GetPixmap(0x09000028);
    m_pixPointNotMeasuredFixed = CDSDisplayScheme::GetPixmap(0x0900002A);
    m_pixPointOffset = CDSDisplayScheme::GetPixmap(0x09000004);
    m_pixPointCustomName = CDSDisplayScheme::GetPixmap(0x09000003);
    m_pixPointMovedNegative = CDSDisplayScheme::GetPixmap(0x09000012);
    m_pixArrowhead = CDSDisplayScheme::GetPixmap(0x0900001E);
    m_pixArrowheadDashed = CDSDisplayScheme::GetPixmap(0x0900001F);
    m_pixLineLeftClosed = CDSDisplayScheme::GetPixmap(0x09000021);
    m_pixLineLeftOpen = CDSDisplayScheme::GetPixmap(0x09000020);
    m_pixLineCenter = CDSDisplayScheme::GetPixmap(0x09000024);
    m_pixLineRightClosed = CDSDisplayScheme::GetPixmap(0x09000023);
    m_pixLineRightOpen = CDSDisplayScheme::GetPixmap(0x09000022);
    // The arrowhead flipped horizontally serves the arrow at a dimension's right end.
    QTransform mirror;
    mirror.translate(-m_pixArrowhead.width(), 0);
    mirror.scale(-1, 1);
    m_pixArrowheadMirrored = m_pixArrowhead.transformed(mirror, Qt::FastTransformation);
}

CWEViewSingleLine* CSTLineWidget::View()
{
    return CWEViewSingleLine::GetInstance();
}

CWEGridController* CSTLineWidget::Grid()
{
    // Null until the grid controller singleton exists, so callers test it before use.
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

float CSTLineWidget::PointPosition(int index)
{
    CWEGridController* grid = Grid();
    if (!grid)
        return UNDEFINED_POSITION;
    const CBValue& position = grid->GetPointPosition(index);
    // An undefined position, or no grid, yields UNDEFINED_POSITION.
    return position.IsDefined() ? float(position.GetValue()) : UNDEFINED_POSITION;
}

int CSTLineWidget::PointX(float position)
{
    const float s = CWEViewController::s_fPixelPerMm;
    CWEViewSingleLine* view = View();
    const float v = view ? view->GetViewportX() : 0.0f;
    // x is margin plus (position minus viewport x) times scale, e.g. scale 2, viewport 100 and
    // position 130 give LINE_MARGIN + 60.
    return LINE_MARGIN + LineWidgetTruncate(position * s - v * s);
}

void CSTLineWidget::ConnectToView()
{
    CWEViewSingleLine* view = View();
    if (!view)
        return;
    connect(view, SIGNAL(signalViewChanged()), this, SLOT(slotViewChanged()));
    connect(view, SIGNAL(signalPointChanged()), this, SLOT(slotPointChanged()));
}

void CSTLineWidget::DisconnectFromView()
{
    CWEViewSingleLine* view = View();
    if (!view)
        return;
    disconnect(view, SIGNAL(signalViewChanged()), this, SLOT(slotViewChanged()));
    disconnect(view, SIGNAL(signalPointChanged()), this, SLOT(slotPointChanged()));
}

int CSTLineWidget::GetFocusedPointGlobalX()
{
    CWEViewSingleLine* view = View();
    if (!view || !Grid())
        return 0;
    // 0 when there is no view or grid.
    const int x = PointX(PointPosition(view->GetFocusedPosition().first));
    return mapToGlobal(QPoint(x, 0)).x();
}

bool CSTLineWidget::OnJoystick(int key)
{
    // Only left and right are consumed; while navigation is locked they are swallowed without
    // moving.
    if (key != WIDGET_KEY_LEFT && key != WIDGET_KEY_RIGHT)
        return false;
    if (!m_bNavigationLocked) {
        if (CWEViewSingleLine* view = View()) {
            if (key == WIDGET_KEY_LEFT)
                view->Left();
            else
                view->Right();
            update();
        }
    }
    return true;
}

bool CSTLineWidget::OnJoystickLong(int key)
{
    switch (key) {
    case WIDGET_KEY_LONG_LEFT:
    case WIDGET_KEY_LONG_RIGHT: {
        CWEViewSingleLine* view = View();
        CWEGridController* grid = Grid();
        if (!m_bNavigationLocked && view && grid) {
            // One past the end, then one step back: the view lands on the
            // end point with its viewport moved as for a walk.
            if (key == WIDGET_KEY_LONG_LEFT) {
                view->SetFocusedPosition(QPair<int, int>(1, 0));
                view->Left();
            } else {
                // With 5 points the focus is set to 3, and the step right lands on 4.
                view->SetFocusedPosition(QPair<int, int>(int(grid->GetPointCount()) - 2, 0));
                view->Right();
            }
            update();
        }
        return true;
    }
    case WIDGET_KEY_LONG_UP:
        if (CWEViewSingleLine* view = View())
            view->ZoomIn();
        return true;
    case WIDGET_KEY_LONG_DOWN:
        if (CWEViewSingleLine* view = View())
            view->ZoomOut();
        return true;
    default:
        return false;
    }
}

bool CSTLineWidget::OnHardKey(int)
{
    return false;
}

bool CSTLineWidget::OnNumericKey(int)
{
    return false;
}

void CSTLineWidget::OnViewChanged()
{
    // While the widget has the focus, its key handlers repaint.
    if (!hasFocus())
        update();
}

void CSTLineWidget::OnPointChanged()
{
    if (!hasFocus())
        update();
}

void CSTLineWidget::slotViewChanged()
{
    OnViewChanged();
}

void CSTLineWidget::slotPointChanged()
{
    OnPointChanged();
}

void CSTLineWidget::PaintWidget(QPainter& painter, const QRect&)
{
    CWEViewSingleLine* view = View();
    CWEGridController* grid = Grid();
    if (!view || !grid)
        return;
    const int count = int(grid->GetPointCount());
    // An empty grid leaves the widget blank.
    if (count == 0)
        return;
    const int first = view->FindFirstPointInViewport();
    const int last = view->FindLastPointInViewport();
    const int focused = view->GetFocusedPosition().first;
    const int half = m_pixPointNotMeasured.width() / 2;
    // The bar's top sits half a point pixmap below POINT_CENTRE_Y.
    const int yLine = half + POINT_CENTRE_Y;

    int length;
    // Zoomed out, the bar ends at the last visible point; otherwise it spans the widget less both
    // margins.
    if (view->IsZoomedOut()) {
        const float s = CWEViewController::s_fPixelPerMm;
        length = LineWidgetTruncate(PointPosition(last) * s - view->GetViewportX() * s);
    } else {
        length = width() - 2 * LINE_MARGIN;
    }
    // The bar needs two points, but both end caps are always drawn.
    if (count > 1)
        painter.drawPixmap(
            QPoint(LINE_MARGIN, yLine), m_pixLineCenter, QRect(0, 0, length, m_pixLineCenter.height()));
    // A closed cap marks a line end in view, an open cap one beyond the viewport.
    const QPixmap& leftEnd = first == 0 ? m_pixLineLeftClosed : m_pixLineLeftOpen;
    painter.drawPixmap(LINE_MARGIN - leftEnd.width(), yLine, leftEnd);
    const QPixmap& rightEnd
        = last == int(grid->GetFirstCoordCount()) - 1 ? m_pixLineRightClosed : m_pixLineRightOpen;
    painter.drawPixmap(LINE_MARGIN + length, yLine, rightEnd);

    // The focused point is skipped here and drawn last, over the dimension; its marker shows only
    // while the widget has the focus.
    for (int i = first; i <= last; ++i) {
        if (i == focused)
            continue;
        DrawPoint(painter, grid->GetPoint(i, 0), PointX(PointPosition(i)), POINT_CENTRE_Y, false);
    }
    DrawDimension(painter, focused, yLine + m_pixLineLeftOpen.height() / 2, DIMENSION_TICK);
    DrawPoint(
        painter, grid->GetPoint(focused, 0), PointX(PointPosition(focused)), POINT_CENTRE_Y, hasFocus());
}

void CSTLineWidget::DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused)
{
    if (!point)
        return;
    const int half = m_pixPointNotMeasured.width() / 2;
    const QPoint at(x - half, y - half);
    // Layer order: focus marker, then the hidden mark or the offset mark and the point, then the
    // custom-name mark on top.
    if (focused)
        painter.drawPixmap(at, point->IsFixed() ? m_pixPointFocusedFixed : m_pixPointFocused);
    if (!point->IsVisible()) {
        painter.drawPixmap(at, m_pixPointHidden);
    } else {
        if (point->GetOffset().GetValue() != 0.0)
            painter.drawPixmap(at, m_pixPointOffset);
        painter.drawPixmap(at, point->IsFixed() ? m_pixPointNotMeasuredFixed : m_pixPointNotMeasured);
    }
    if (point->IsUserNamed())
        painter.drawPixmap(at, m_pixPointCustomName);
}

void CSTLineWidget::DrawDimension(QPainter& painter, int focused, int centreY, int tick)
{
    CWEViewSingleLine* view = View();
    CWEGridController* grid = Grid();
    if (!view || !grid)
        return;
    const float p0 = PointPosition(0);
    // A focused first point at 0 has no dimension to show.
    if (focused == 0 && p0 == 0.0f)
        return;
    const float s = CWEViewController::s_fPixelPerMm;
    const float v = view->GetViewportX();
    const int x0 = LINE_MARGIN + LineWidgetTruncate((p0 - v) * s);
    const int xF = LINE_MARGIN + LineWidgetTruncate((PointPosition(focused) - v) * s);
    const QString text = grid->GetPointPosition(focused).GetString(true);
    QRect textRect = painter.boundingRect(rect(), 0, text).adjusted(-1, -1, 1, 1);
    // Raised, the dimension still keeps its text inside the view.
    const int yDim = std::max(centreY + tick - m_iDimensionOffset, textRect.height() - 1);
    // The text is centred between the margin and the point; e.g. xF 40, margin 10 and width 50 put
    // its right edge at 50, past xF, so it moves to start at 52.
    textRect.moveCenter(QPoint((xF + LINE_MARGIN) / 2, textRect.center().y()));
    textRect.moveBottom(yDim);
    if (textRect.right() > xF)
        textRect.moveLeft(xF + kLineWidgetTextGap);
    m_rcDimensionText = textRect;
    if (hasFocus())
        m_SelectionFrame.Paint(painter, m_rcDimensionText);

    painter.drawLine(xF, yDim, xF, yDim - tick);
    // With the first point out of view, the dimension starts at the margin with an open dashed
    // start.
    if (view->FindFirstPointInViewport() > 0) {
        DrawDimensionLine(
            painter, QPoint(LINE_MARGIN, yDim), QPoint(xF, yDim), DIMENSION_ARROW_END | DIMENSION_OPEN_START);
    } else {
        // The start tick is at the first point when it lies at 0, else one closed-cap width to its
        // left.
        const int xs = p0 == 0.0f ? x0 : x0 - m_pixLineLeftClosed.width();
        painter.drawLine(xs, yDim, xs, yDim - tick);
        int flags = DIMENSION_ARROW_START | DIMENSION_ARROW_END;
        // E.g. arrowheads 6 wide and a span of 10, below 12, put the arrows outside.
        if (xF - xs < 2 * m_pixArrowhead.width())
            flags |= DIMENSION_ARROWS_OUTSIDE;
        DrawDimensionLine(painter, QPoint(xs, yDim), QPoint(xF, yDim), flags);
    }
    painter.drawText(m_rcDimensionText, Qt::AlignCenter, text);
}

void CSTLineWidget::DrawDimensionLine(QPainter& painter, QPoint p1, QPoint p2, int flags)
{
    // A sloped line draws nothing.
    if (p1.y() != p2.y()) {
        // Only a vertical one is drawn, and plainly.
        if (p1.x() == p2.x())
            painter.drawLine(p1, p2);
        return;
    }
    const int y = p1.y();
    const int x1 = p1.x();
    const int x2 = p2.x();
    const int wA = m_pixArrowhead.width();
    const int hA2 = m_pixArrowhead.height() / 2;
    const int wD = m_pixArrowheadDashed.width();
    const int hD2 = m_pixArrowheadDashed.height() / 2;
    painter.drawLine(p1, p2);
    // Inside: the arrows sit within the span at end ticks, and dashed marks lie beyond the open
    // ends.
    if (!(flags & DIMENSION_ARROWS_OUTSIDE)) {
        if (flags & DIMENSION_ARROW_START) {
            painter.drawLine(x1, y - hA2, x1, y + hA2);
            painter.drawPixmap(x1, y - hA2, m_pixArrowhead);
        }
        if (flags & DIMENSION_ARROW_END) {
            painter.drawLine(x2, y - hA2, x2, y + hA2);
            painter.drawPixmap(x2 - wA, y - hA2, m_pixArrowheadMirrored);
        }
        if (flags & DIMENSION_OPEN_START)
            painter.drawPixmap(x1 - wD, y - hD2, m_pixArrowheadDashed);
        if (flags & DIMENSION_OPEN_END)
            painter.drawPixmap(x2 + wD, y - hD2, m_pixArrowheadDashed);
        return;
    }
    // Outside: the end tick is always drawn, and each arrow sits beyond its end with a leader line
    // of its width plus 2.
    painter.drawLine(x2, y - hA2, x2, y + hA2);
    if (flags & DIMENSION_ARROW_START) {
        painter.drawLine(x1 - wA - 2, y, x1, y);
        painter.drawLine(x1, y - hA2, x1, y + hA2);
        painter.drawPixmap(x1 - wA, y - hA2, m_pixArrowheadMirrored);
    } else if (flags & DIMENSION_OPEN_START) {
        painter.drawPixmap(x1 - wA, y - hA2, m_pixArrowheadDashed);
    }
    if (flags & DIMENSION_ARROW_END) {
        painter.drawLine(x2 + wA + 2, y, x2, y);
        painter.drawPixmap(x2, y - hA2, m_pixArrowhead);
    } else if (flags & DIMENSION_OPEN_END) {
        painter.drawPixmap(x2, y - hA2, m_pixArrowhead);
    }
}
