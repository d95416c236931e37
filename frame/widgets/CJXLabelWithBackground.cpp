/*
 * Implements a label that paints a picture centred under its normal QLabel drawing. Every
 * widget-interface key hook returns false, so the label takes no keys, and the interface's
 * PaintWidget draws nothing.
 */
#include "frame/widgets/CJXLabelWithBackground.h"

#include <QPaintEvent>
#include <QPainter>

CJXLabelWithBackground::CJXLabelWithBackground(QWidget* parent)
    : QLabel(parent)
{
}

CJXLabelWithBackground::~CJXLabelWithBackground() = default;

void CJXLabelWithBackground::SetBackground(const QPixmap& pixmap)
{
    m_Background = pixmap;
    // Schedules a repaint so the new picture shows.
    update();
}

void CJXLabelWithBackground::PaintWidget(QPainter&, const QRect&) { }

bool CJXLabelWithBackground::OnJoystick(int)
{
    return false;
}

bool CJXLabelWithBackground::OnJoystickLong(int)
{
    return false;
}

bool CJXLabelWithBackground::OnHardKey(int)
{
    return false;
}

bool CJXLabelWithBackground::OnNumericKey(int)
{
    return false;
}

void CJXLabelWithBackground::paintEvent(QPaintEvent* event)
{
    PaintWithBackground(m_Background, event);
}

void CJXLabelWithBackground::PaintWithBackground(const QPixmap& background, QPaintEvent* event)
{
    if (!background.isNull()) {
        // The painter must be gone before the label opens its own.
        QPainter painter(this);
        // A 120-pixel picture in a 100-pixel label starts at x = -10, so equal parts are cut off
        // at each side.
        painter.drawPixmap(
            (width() - background.width()) / 2, (height() - background.height()) / 2, background);
    }
    QLabel::paintEvent(event);
}
