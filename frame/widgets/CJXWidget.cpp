#include "frame/widgets/CJXWidget.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>

CJXWidget::CJXWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::FramelessWindowHint)
{
}

CJXWidget::~CJXWidget() = default;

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

void CJXWidget::PaintWidget(QPainter&, const QRect&) { }

void CJXWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (KeyReleaseEventHandler(event))
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

void CJXWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    PaintWidget(painter, event->rect());
}
