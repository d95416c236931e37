/*
 * Lays out and paints the balloon's rows and ties the current row to the status bar. Rows added
 * through AddBaloonItem are owned, and Clear and the destructor delete them. Each addition may
 * widen the caption column, which PaintRows uses to place both columns. When focus enters, Tab
 * picks the first row and Backtab the last, and an empty message is posted. Each paint while
 * focused queues ShowCurrentHint, which swaps in the current row's hint, and focus leaving
 * restores the earlier message.
 */
#include "apps/level/views/CLVInfoBaloon.h"

#include "apps/level/views/CLVInfoBaloonItem.h"
#include "frame/app/CJXStatusBarWidget.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QMetaObject>
#include <QPainter>
#include <QRect>
#include <QString>

namespace {

// Centred, or left-aligned when the text does not fit the cell.
void LevelBaloonDrawText(QPainter& painter, const QFontMetrics& metrics, const QRect& cell, const QString& text)
{
    // Example: a text 90 pixels wide in an 80 pixel cell is left-aligned so that its start shows,
    // while a text of exactly 80 pixels is still centred.
    const int alignment = metrics.horizontalAdvance(text) > cell.width() ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                                                        : int(Qt::AlignCenter);
    painter.drawText(cell, alignment, text);
}

} // namespace

CLVInfoBaloon::CLVInfoBaloon(QWidget* parent, Qt::WindowFlags flags, int currentItem)
    : CJXWidget(parent, flags)
    , m_iCurrentItem(currentItem)
{
    m_Frame.LoadTableBackgroundFrame();
    m_RowBar.LoadStraightnessTableRow();
    m_FocusedRowBar.LoadStraightnessTableRowFocused();
}

CLVInfoBaloon::~CLVInfoBaloon()
{
    // The balloon owns its rows, so they are deleted with it.
    qDeleteAll(m_Items);
}

void CLVInfoBaloon::AddBaloonItem(CLVInfoBaloonItem* item)
{
    if (!item)
        return;
    m_Items.append(item);
    const int captionWidth = QFontMetrics(font()).boundingRect(item->GetCaption()).width();
    m_iRowHeight = m_RowBar.GetHeight();
    // The column only grows: a 40 pixel caption asks for 60, which is kept if it is wider than
    // before, and in a balloon 100 wide the column is capped at 50.
    m_iCaptionWidth = qMin(qMax(m_iCaptionWidth, captionWidth * 3 / 2), width() / 2);
}

void CLVInfoBaloon::Clear()
{
    qDeleteAll(m_Items);
    m_Items.clear();
    m_iRowHeight = 0;
    m_iCaptionWidth = 0;
}

const CLVInfoBaloonItem* CLVInfoBaloon::GetBaloonItem(int index) const
{
    return index >= 0 && index < m_Items.count() ? m_Items.at(index) : nullptr;
}

void CLVInfoBaloon::PaintRows(QPainter& painter, int frameBottom)
{
    const QFontMetrics metrics(font());
    const int rowHeight = m_FocusedRowBar.GetHeight();
    // Example: frameBottom 99 and three rows of 20 give top (100 - 60) / 2 = 20, so the rows start
    // at 20, 40 and 60.
    const int top = (frameBottom + 1 - m_Items.count() * rowHeight) / 2;
    const bool focused = hasFocus();
    for (int i = 0; i < m_Items.count(); ++i) {
        const int y = top + i * rowHeight;
        // With width 200 and a 60 pixel caption column, the caption spans x 5 to 69 and the value
        // spans x 71 to 195.
        const QRect caption(5, y, m_iCaptionWidth + 5, rowHeight);
        const QRect value(m_iCaptionWidth + 11, y, width() - m_iCaptionWidth - 15, rowHeight);
        // The focused look goes to the current row only while the balloon has the focus.
        const CJXPixmapBar& bar = focused && i == m_iCurrentItem ? m_FocusedRowBar : m_RowBar;
        bar.Paint(painter, caption);
        bar.Paint(painter, value);
        LevelBaloonDrawText(painter, metrics, caption, m_Items.at(i)->GetCaption());
        LevelBaloonDrawText(painter, metrics, value, m_Items.at(i)->GetValueText());
    }
    // The status bar repaints at once: swapping its message inside this
    // paint would nest one paint in another, so the swap waits for the loop.
    if (focused)
        QMetaObject::invokeMethod(this, &CLVInfoBaloon::ShowCurrentHint, Qt::QueuedConnection);
}

void CLVInfoBaloon::ShowCurrentHint()
{
    // The focus, and the balloon's message with it, may have gone meanwhile.
    if (!hasFocus())
        return;
    const CLVInfoBaloonItem* item = GetBaloonItem(m_iCurrentItem);
    CJXStatusBarWidget::RestoreMessage();
    CJXStatusBarWidget::AddMessage(item ? item->GetHint() : QStringLiteral(""));
}

void CLVInfoBaloon::focusInEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::TabFocusReason)
        m_iCurrentItem = 0;
    else if (event->reason() == Qt::BacktabFocusReason)
        m_iCurrentItem = m_Items.count() - 1;
    CJXStatusBarWidget::AddMessage(QStringLiteral(""));
    CJXWidget::focusInEvent(event);
}

void CLVInfoBaloon::focusOutEvent(QFocusEvent* event)
{
    // Brings back the message that was there before the balloon took the focus.
    CJXStatusBarWidget::RestoreMessage();
    CJXWidget::focusOutEvent(event);
}
