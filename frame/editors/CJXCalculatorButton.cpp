/*
 * Paints one of two pixmaps according to focus and declines every device key by returning false.
 */
#include "frame/editors/CJXCalculatorButton.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRect>

CJXCalculatorButton::CJXCalculatorButton(QWidget* parent)
    : QPushButton(parent)
{
}

CJXCalculatorButton::~CJXCalculatorButton() = default;

void CJXCalculatorButton::PaintWidget(QPainter& painter, const QRect& rect)
{
    const QPixmap& picture = hasFocus() ? m_pxFocused : m_pxNormal;
    // Source and target rectangles match, so only the exposed part is repainted, with the
    // picture's pixels at the same place.
    if (!picture.isNull())
        painter.drawPixmap(rect, picture, rect);
}

void CJXCalculatorButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    PaintWidget(painter, event ? event->rect() : rect());
}

bool CJXCalculatorButton::OnJoystick(int)
{
    return false;
}

bool CJXCalculatorButton::OnJoystickLong(int)
{
    return false;
}

bool CJXCalculatorButton::OnHardKey(int)
{
    return false;
}

bool CJXCalculatorButton::OnNumericKey(int)
{
    return false;
}
