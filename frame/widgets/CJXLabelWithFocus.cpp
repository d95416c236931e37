/*
 * Extends the background label with three things: a second picture used while it has the focus, a
 * status-bar message shown when it gains the focus, and an edit signal sent on Enter.
 */
#include "frame/widgets/CJXLabelWithFocus.h"

#include "frame/app/CJXStatusBarWidget.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPaintEvent>

CJXLabelWithFocus::CJXLabelWithFocus(QWidget* parent)
    : CJXLabelWithBackground(parent)
{
}

CJXLabelWithFocus::~CJXLabelWithFocus() = default;

void CJXLabelWithFocus::SetFocusedBackground(const QPixmap& pixmap)
{
    m_FocusedBackground = pixmap;
    update();
}

bool CJXLabelWithFocus::OnHardKey(int key)
{
    if (key != WIDGET_KEY_ENTER)
        return false;
    emit signalEdit();
    return true;
}

void CJXLabelWithFocus::keyReleaseEvent(QKeyEvent* event)
{
    // Keys the interface handler does not take go on to QWidget's default handling.
    if (!KeyReleaseEventHandler(event))
        QWidget::keyReleaseEvent(event);
}

void CJXLabelWithFocus::focusInEvent(QFocusEvent* event)
{
    CJXStatusBarWidget::ShowMessage(m_strStatusBarMessage);
    QLabel::focusInEvent(event);
    // Repaints so the focused picture replaces the normal one.
    update();
}

void CJXLabelWithFocus::paintEvent(QPaintEvent* event)
{
    // If no focused picture has been set, the label shows no background while it has the focus.
    PaintWithBackground(hasFocus() ? m_FocusedBackground : m_Background, event);
}
