/*
 * Gives every custom widget a frameless default: each key hook declines its key, key releases
 * reach the routing only while the widget is visible, and each paint event hands PaintWidget a
 * painter and the area to repaint.
 */
#include "frame/widgets/CJXWidget.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>

CJXWidget::CJXWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::FramelessWindowHint)
{
    Init();
}

CJXWidget::~CJXWidget() = default;

void CJXWidget::Init() { }

bool CJXWidget::OnJoystick(int)
{
    return false;
}

bool CJXWidget::OnJoystickLong(int)
{
    return false;
}

bool CJXWidget::OnHardKey(int)
{
    return false;
}

bool CJXWidget::OnNumericKey(int)
{
    return false;
}


void CJXWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (testAttribute(Qt::WA_WState_Visible))
        KeyReleaseEventHandler(event);
}

void CJXWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // With a null event the whole widget is repainted.
    PaintWidget(painter, event ? event->rect() : QRect(0, 0, width(), height()));
}
