/*
 * Specialises the prism adjustment view with curved arrows for the x and y adjustments, straight
 * vertical and horizontal arrows whose lengths grow with their values, and a message while any of
 * them is large enough. The straight-arrow setters repaint the widget only when the value changes.
 * PaintEvent draws the prism picture, the curved arrows whose dirty bits are set, the straight
 * arrows on the side their sign picks and the message, then clears the dirty mask.
 */
#include "frame/widgets/CJXGyrentaAdjustDelegate.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <climits>
#include <cmath>

const QRect CJXGyrentaAdjustDelegate::MESSAGE_POSSITION(QPoint(5, 23), QPoint(154, 82));
const QPoint CJXGyrentaAdjustDelegate::X_ARROW_POSITION(122, 89);
const QPoint CJXGyrentaAdjustDelegate::Y_ARROW_POSITION(55, 24);
const QPoint CJXGyrentaAdjustDelegate::UP_ARROW_POSITION(76, 14);
const QPoint CJXGyrentaAdjustDelegate::DOWN_ARROW_POSITION(76, 101);
const QPoint CJXGyrentaAdjustDelegate::LEFT_ARROW_POSITION(20, 60);
const QPoint CJXGyrentaAdjustDelegate::RIGHT_ARROW_POSITION(133, 60);

CJXGyrentaAdjustDelegate::CJXGyrentaAdjustDelegate(QWidget* widget)
    : CJXPrismAdjustDelegate(widget)
{
    SetPrismPixmap(CDSDisplayScheme::GetPixmap(0x8003019));
}

CJXGyrentaAdjustDelegate::~CJXGyrentaAdjustDelegate() = default;

QRect CJXGyrentaAdjustDelegate::XArrowArea() const
{
    return QRect(QPoint(35, -25), QPoint(194, 134));
}

QRect CJXGyrentaAdjustDelegate::YArrowArea() const
{
    return QRect(QPoint(-61, -27), QPoint(98, 132));
}

QRect CJXGyrentaAdjustDelegate::MessageArea() const
{
    return MESSAGE_POSSITION;
}

void CJXGyrentaAdjustDelegate::SetVerticalArrow(double value)
{
    if (value == m_dVerticalArrow)
        return;
    m_dVerticalArrow = value;
    if (m_pWidget)
        m_pWidget->update();
}

void CJXGyrentaAdjustDelegate::SetHorizontalArrow(double value)
{
    if (value == m_dHorizontalArrow)
        return;
    m_dHorizontalArrow = value;
    if (m_pWidget)
        m_pWidget->update();
}

void CJXGyrentaAdjustDelegate::ClearAdjustmentValues()
{
    m_dVerticalArrow = 0.0;
    m_dHorizontalArrow = 0.0;
    // The straight-arrow values are zeroed without a repaint of their own; x and y go through
    // SetAdjustmentValues.
    SetAdjustmentValues(2.0, 2.0);
}

int CJXGyrentaAdjustDelegate::StraightArrowLength(double value)
{
    // Length is 15 plus ten per unit, truncated: 1.25 gives 15 + 12 = 27; from 1e8 up it is capped
    // at INT_MAX / 4.
    const double magnitude = std::fabs(value);
    // Magnitudes of 0.2 or less, and NaN, which fails every comparison, give no arrow.
    if (!(magnitude > 0.2))
        return 0;
    // Values far beyond the range would only overflow the length.
    return magnitude < 1e8 ? 15 + static_cast<int>(10.0 * magnitude) : INT_MAX / 4;
}

QString CJXGyrentaAdjustDelegate::MessageText() const
{
    if (!m_bShowArrows)
        return QString();
    // The message shows when either curved adjustment passes its minimum or either straight arrow
    // has a length.
    const bool showText = std::fabs(m_dXAdjustment) > VALUE_MIN_X_VALUE
        || std::fabs(m_dYAdjustment) > VALUE_MIN_Y_VALUE || StraightArrowLength(m_dVerticalArrow) > 0
        || StraightArrowLength(m_dHorizontalArrow) > 0;
    return showText ? CITranslator::Str(3520) : QString();
}

void CJXGyrentaAdjustDelegate::PaintEvent(QPaintEvent* event, QPainter& painter)
{
    if (PaintSkipped(event))
        return;
    painter.save();
    painter.translate(PaintTranslation());
    painter.drawPixmap(0, 0, m_PrismPixmap);
    if (m_bShowArrows) {
        if (m_iDirtyMask & DIRTY_X)
            PaintXArrow(painter);
        if (m_iDirtyMask & DIRTY_Y)
            PaintYArrow(painter);
        const int vertical = StraightArrowLength(m_dVerticalArrow);
        if (vertical > 0) {
            // A positive value draws at the down position with the last argument false, a negative
            // one at the up position with true.
            if (m_dVerticalArrow > 0)
                PaintVerticalArrow(
                    painter, DOWN_ARROW_POSITION.x(), DOWN_ARROW_POSITION.y(), vertical, false);
            else
                PaintVerticalArrow(painter, UP_ARROW_POSITION.x(), UP_ARROW_POSITION.y(), vertical, true);
        }
        const int horizontal = StraightArrowLength(m_dHorizontalArrow);
        if (horizontal > 0) {
            if (m_dHorizontalArrow > 0)
                PaintHorizontalArrow(
                    painter, RIGHT_ARROW_POSITION.x(), RIGHT_ARROW_POSITION.y(), horizontal, false);
            else
                PaintHorizontalArrow(
                    painter, LEFT_ARROW_POSITION.x(), LEFT_ARROW_POSITION.y(), horizontal, true);
        }
        const QString text = MessageText();
        if (!text.isEmpty())
            DrawMessage(painter, MESSAGE_POSSITION, text, Qt::yellow);
    }
    painter.restore();
    // Until something sets the dirty bits again, later paints skip the curved arrows.
    m_iDirtyMask = 0;
}

void CJXGyrentaAdjustDelegate::PaintXArrow(QPainter& painter)
{
    const int sweep = CurvedArrowSweep(m_dXAdjustment);
    if (sweep == 0)
        return;
    // The arc is centred on its sweep: a sweep of 60 gives (60 - 180) / 2 = -60, so the x arrow
    // starts at -180.
    const int start = (sweep - 180) / 2;
    PaintArrow(painter, X_ARROW_POSITION, start - 120, sweep);
}

void CJXGyrentaAdjustDelegate::PaintYArrow(QPainter& painter)
{
    const int sweep = CurvedArrowSweep(m_dYAdjustment);
    if (sweep == 0)
        return;
    const int start = (sweep - 180) / 2;
    // With a sweep of 60 the y arrow starts at -60 - 60 + 70 = -50 and sweeps -60, the opposite
    // way to x.
    PaintArrow(painter, Y_ARROW_POSITION, start - sweep + 70, -sweep);
}
