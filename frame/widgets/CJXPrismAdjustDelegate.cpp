/*
 * Paints the prism adjustment view into the widget it is given, with the prism picture at an
 * offset, a coloured instruction and curved arrows. SetAdjustmentValues stores the negated
 * deviation of each axis, sets that axis's dirty bit when the value moves far enough, and asks the
 * widget to repaint that arrow area and the message area. PaintEvent skips partial repaints that
 * have nothing dirty. Otherwise it draws the picture, the text and the arrow of each dirty axis,
 * then clears the mask. ResizeEvent marks both axes dirty.
 */
#include "frame/widgets/CJXPrismAdjustDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "translate/CITranslator.h"

#include <QBrush>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QRectF>
#include <QResizeEvent>
#include <QWidget>

#include <cmath>

const QColor CJXPrismAdjustDelegate::GRADIENT_START(50, 0, 0);
const QColor CJXPrismAdjustDelegate::GRADIENT_END(255, 0, 0);

CJXPrismAdjustDelegate::CJXPrismAdjustDelegate(QWidget* widget)
    : m_pWidget(widget)
    , m_ArrowGradient(QPointF(0, -26), QPointF(0, 26))
    , m_MessageRect(QPoint(5, 63), QPoint(154, 92))
{
    // Sets the gradient stops and loads the default prism picture; SetPrismPixmap can replace the
    // picture afterwards.
    InitDrawingElements();
}

CJXPrismAdjustDelegate::~CJXPrismAdjustDelegate() = default;

void CJXPrismAdjustDelegate::InitDrawingElements()
{
    // The gradient runs from y -26 to 26 in the arrow's local frame, so each arrow is bright red
    // at its top and fades to dark red at its bottom.
    m_ArrowGradient.setColorAt(0, GRADIENT_END);
    m_ArrowGradient.setColorAt(1, GRADIENT_START);
    m_PrismPixmap = CDSDisplayScheme::GetPixmap(0x800300c);
}

void CJXPrismAdjustDelegate::SetPrismPixmap(const QPixmap& pixmap)
{
    m_PrismPixmap = pixmap;
}

// Returns the fixed per-axis constant (0.2 for both axes); any other value gives 0.0.
double CJXPrismAdjustDelegate::GetValue(EValues value)
{
    switch (value) {
    case VALUE_X:
        return VALUE_MIN_X_VALUE;
    case VALUE_Y:
        return VALUE_MIN_Y_VALUE;
    }
    return 0.0;
}

// A fixed offset wins, and with no widget the picture sits at the origin. Otherwise it is centred:
// a 320x240 widget with a 160x100 picture gives (80, 70). Division truncates, and a picture larger
// than the widget gives a negative offset.
QPoint CJXPrismAdjustDelegate::PaintTranslation() const
{
    if (m_bUseFixedOffset)
        return m_FixedOffset;
    if (!m_pWidget)
        return QPoint(0, 0);
    return QPoint(
        (m_pWidget->width() - m_PrismPixmap.width()) / 2, (m_pWidget->height() - m_PrismPixmap.height()) / 2);
}

void CJXPrismAdjustDelegate::ResizeEvent(QResizeEvent* /*event*/)
{
    // After a resize even a partial repaint must redraw, so both axes are marked dirty.
    m_iDirtyMask = DIRTY_X | DIRTY_Y;
}

// The areas are in picture coordinates; callers shift them by PaintTranslation before asking for a
// repaint.
QRect CJXPrismAdjustDelegate::XArrowArea() const
{
    return QRect(QPoint(75, 15), QPoint(154, 94));
}

QRect CJXPrismAdjustDelegate::YArrowArea() const
{
    return QRect(QPoint(-21, 13), QPoint(75, 92));
}

QRect CJXPrismAdjustDelegate::MessageArea() const
{
    return m_MessageRect;
}

void CJXPrismAdjustDelegate::SetAdjustmentValues(double x, double y)
{
    // The change is measured against the shown (negated) value: comparing the
    // raw value with it let a beam that crossed the centre keep its old arrow.
    const double newX = std::fabs(x) >= 1.0 || !std::isfinite(x) ? 0.0 : -x;
    const double newY = std::fabs(y) >= 1.0 || !std::isfinite(y) ? 0.0 : -y;
    // Computed once, so both update regions use the same offset.
    const QPoint offset = PaintTranslation();
    // Worked case: x = 0.5 gives newX = -0.5; against a stored 0.0 the difference of 0.5 exceeds
    // 0.02, so the value is stored and marked. A change of 0.02 or less is dropped without
    // storing, so slow drift builds up against the last stored value until it passes the step.
    if (std::fabs(newX - m_dXAdjustment) > SENSITIVITY) {
        m_dXAdjustment = newX;
        m_iDirtyMask |= DIRTY_X;
        // The message area joins the repaint because the instruction depends on whether either
        // adjustment exceeds 0.2.
        if (m_pWidget)
            m_pWidget->update(XArrowArea().translated(offset).united(MessageArea().translated(offset)));
    }
    if (std::fabs(newY - m_dYAdjustment) > SENSITIVITY) {
        m_dYAdjustment = newY;
        m_iDirtyMask |= DIRTY_Y;
        if (m_pWidget)
            m_pWidget->update(YArrowArea().translated(offset).united(MessageArea().translated(offset)));
    }
}

// Both leave all state unchanged; only SetAdjustmentValues moves the arrows.
void CJXPrismAdjustDelegate::SetVerticalArrow(double /*value*/) { }

void CJXPrismAdjustDelegate::SetHorizontalArrow(double /*value*/) { }

// Magnitudes up to 0.2, and NaN through the negated comparison, give no arrow. Otherwise the sweep
// is sign × 180 × adjustment, truncated: 0.5 gives 90 and -0.3 gives -54. Stored values lie in
// (-1, 1), so the sweep stays below 180 in size.
int CJXPrismAdjustDelegate::CurvedArrowSweep(double adjustment) const
{
    if (!(std::fabs(adjustment) > 0.2))
        return 0;
    return static_cast<int>(SweepSign() * 180.0 * adjustment);
}

// Laser state 1 comes first, then state 5. After those comes the arrow instruction, shown only
// while arrows are on and an axis passes the same 0.2 threshold as CurvedArrowSweep.
QString CJXPrismAdjustDelegate::MessageText() const
{
    if (m_iLaserState == 1)
        return CITranslator::Str(183);
    if (m_iLaserState == 5)
        return CITranslator::Str(269);
    if (m_bShowArrows && (std::fabs(m_dXAdjustment) > 0.2 || std::fabs(m_dYAdjustment) > 0.2))
        return CITranslator::Str(2797);
    return QString();
}

void CJXPrismAdjustDelegate::DrawMessage(
    QPainter& painter, const QRect& rect, const QString& text, const QColor& colour)
{
    painter.setFont(CDSDisplayScheme::GetFont(0x100));
    CJXPainter::DrawOutlineText(painter, rect, Qt::AlignCenter, text, Qt::black, colour);
}

// A paint counts as whole when there is no event or no widget, or when the event covers the
// widget. Only partial paints with an empty mask are skipped.
bool CJXPrismAdjustDelegate::PaintSkipped(const QPaintEvent* event) const
{
    const bool whole = !event || !m_pWidget
        || event->rect().contains(QRect(0, 0, m_pWidget->width(), m_pWidget->height()));
    return !whole && m_iDirtyMask == 0;
}

void CJXPrismAdjustDelegate::PaintEvent(QPaintEvent* event, QPainter& painter)
{
    if (PaintSkipped(event))
        return;
    // Save and restore keep the translation, font and brush from leaking into the caller's
    // painter.
    painter.save();
    painter.translate(PaintTranslation());
    painter.drawPixmap(0, 0, m_PrismPixmap);
    const QString text = MessageText();
    if (!text.isEmpty()) {
        // The colour follows the same precedence as MessageText: red for state 1, green for state
        // 5, and yellow for the arrow instruction.
        const QColor colour = m_iLaserState == 1 ? QColor(Qt::red)
            : m_iLaserState == 5                 ? QColor(Qt::green)
                                                 : QColor(Qt::yellow);
        DrawMessage(painter, m_MessageRect, text, colour);
    }
    if (m_bShowArrows) {
        if (m_iDirtyMask & DIRTY_X)
            PaintXArrow(painter);
        if (m_iDirtyMask & DIRTY_Y)
            PaintYArrow(painter);
    }
    painter.restore();
    // The mask is cleared after every paint that gets this far, so a later partial repaint with no
    // new change draws nothing.
    m_iDirtyMask = 0;
}

void CJXPrismAdjustDelegate::PaintXArrow(QPainter& painter)
{
    const int sweep = CurvedArrowSweep(m_dXAdjustment);
    if (sweep == 0)
        return;
    // Centres the arc on its axis: a sweep of 90 gives start -45, so the X arrow turns by 45
    // degrees. Division truncates toward zero, so -54 gives -117.
    const int start = (sweep - 180) / 2;
    PaintArrow(painter, 115, 55, start + 90, sweep);
}

void CJXPrismAdjustDelegate::PaintYArrow(QPainter& painter)
{
    const int sweep = CurvedArrowSweep(m_dYAdjustment);
    if (sweep == 0)
        return;
    const int start = (sweep - 180) / 2;
    PaintArrow(painter, 19, 53, start, sweep);
}

// Builds the head from points on the vertical axis at the radius times each coefficient. Its tip
// sits 15 pixels right for a positive sweep and left for a negative one. The path then runs along
// the outer arc of radius 25 by the sweep and back along the inner arc by the opposite sweep,
// closing a curved band.
void CJXPrismAdjustDelegate::PaintArrow(QPainter& painter, int x, int y, int rotation, int sweep)
{
    const double radius = 25.0;
    painter.save();
    painter.translate(x, y);
    painter.rotate(rotation);
    QPainterPath path;
    path.moveTo(0, -radius * ARROW_START_EFFICIENT);
    path.lineTo(sweep > 0 ? 15 : -15, -radius * ARROW_SECOND_POINT_EFFICIENT);
    path.lineTo(0, -radius * ARROW_THIRD_POINT_EFFICIENT);
    path.lineTo(0, -radius * ARROW_END_EFFICIENT);
    path.arcTo(QRectF(-25, -25, 50, 50), 90, sweep);
    path.arcTo(QRectF(-13, -13, 25, 25), 90 + sweep, -sweep);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(QBrush(m_ArrowGradient));
    painter.setPen(QPen(Qt::red));
    painter.drawPath(path);
    painter.restore();
}

void CJXPrismAdjustDelegate::PaintPolygonArrow(
    QPainter& painter, int x, int y, int length, bool flip, bool horizontal)
{
    // Lengths under 14 would turn the head inside out, so nothing is drawn.
    if (length < 14)
        return;
    const int l = length;
    QPolygon polygon;
    // For length 30 the tip is at (0, 30), the head is 28 wide at y 16, and a 14-wide shaft runs
    // back to y -30. Horizontal swaps x and y, and flip turns the tip to the other end.
    const int points[][2]
        = { { 0, l }, { -14, l - 14 }, { -7, l - 14 }, { -7, -l }, { 7, -l }, { 7, l - 14 }, { 14, l - 14 } };
    for (const auto& point : points)
        polygon << (horizontal ? QPoint(point[1], point[0]) : QPoint(point[0], point[1]));
    painter.save();
    painter.translate(x, y);
    if (flip)
        painter.rotate(180);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(QBrush(m_ArrowGradient));
    painter.setPen(QPen(Qt::red));
    painter.drawPolygon(polygon);
    painter.restore();
}

void CJXPrismAdjustDelegate::PaintVerticalArrow(QPainter& painter, int x, int y, int length, bool flip)
{
    PaintPolygonArrow(painter, x, y, length, flip, false);
}

void CJXPrismAdjustDelegate::PaintHorizontalArrow(QPainter& painter, int x, int y, int length, bool flip)
{
    PaintPolygonArrow(painter, x, y, length, flip, true);
}
