/*
 * Keeps a popup inside its parent and places it again after each resize. move clamps the position
 * to the parent's area. resizeEvent puts the popup beside the neighbour rectangle when one is set,
 * or otherwise centres it on the centre point when that is not (0, 0).
 */
#include "frame/popups/CJXAdjustedPopUp.h"

#include <QResizeEvent>
#include <QWidget>
#include <QtGlobal>

CJXAdjustedPopUp::CJXAdjustedPopUp(QWidget* parent)
    : CJXPopUp(parent)
{
    Init();
}

CJXAdjustedPopUp::~CJXAdjustedPopUp() = default;

void CJXAdjustedPopUp::Init()
{
    m_centerPoint = QPoint(0, 0);
    m_neighbourRect = QRect();
}

void CJXAdjustedPopUp::move(int x, int y)
{
    x = qMax(x, 0);
    y = qMax(y, 0);
    if (const QWidget* parent = parentWidget()) {
        // The left and top edges are clamped first, so a popup larger than its parent ends up at a
        // negative position.
        if (x + width() > parent->width())
            x = parent->width() - width();
        if (y + height() > parent->height())
            y = parent->height() - height();
    }
    QWidget::move(x, y);
}

void CJXAdjustedPopUp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const QPoint centre(x() + w / 2, y() + h / 2);
    if (!m_neighbourRect.isNull()) {
        if (centre == m_centerPoint)
            return;
        const QRect& r = m_neighbourRect;
        const QWidget* parent = parentWidget();
        // Right of the rectangle when it fits, e.g. r.right() 99, w 100, parent 320: 200 < 320, so
        // x is 100; otherwise it is placed left, its right edge at r.left() - 1.
        if (!parent || r.right() + 1 + w < parent->width())
            move(r.right() + 1, r.top());
        else
            move(r.left() - w, r.top());
    } else if (m_centerPoint != QPoint(0, 0)) {
        if (centre == m_centerPoint)
            return;
        // E.g. centre (160, 120) with size 100×60 moves to (110, 90), then clamped.
        move(m_centerPoint.x() - w / 2, m_centerPoint.y() - h / 2);
    }
}
