#include "apps/flat/setup/CFLCardWidget.h"

#include <QFocusEvent>
#include <QSize>
#include <QWidget>

CFLCardWidget::CFLCardWidget(QWidget* parent, Qt::WindowFlags flags)
    : CLVCardWidgetOf<CFLCard>(parent, flags)
{
    // A new current card set from outside is told only while shown.
    m_bQuietWhileHidden = true;
}

CFLCardWidget::~CFLCardWidget() = default;

void CFLCardWidget::AddCard(CFLCard* card)
{
    AdoptCard(card);
}

bool CFLCardWidget::SetColumns(int columns)
{
    if (!m_lstCards.isEmpty())
        return false;
    m_iColumns = columns;
    return true;
}

bool CFLCardWidget::SetRows(int rows)
{
    if (!m_lstCards.isEmpty())
        return false;
    m_iRows = rows;
    return true;
}

void CFLCardWidget::UpdateCardStates()
{
    // A grid: the cards go down in their order, the last one lowest.
    SetCardStates(LOWER_LEFT_TO_RIGHT);
    LayoutCards();
}

void CFLCardWidget::LayoutCards()
{
    const int n = m_lstCards.size();
    if (n == 0)
        return;
    const int w = width();
    const int h = height();
    const QSize first = CardAt(0)->GetNormalSize();
    const QSize last = CardAt(n - 1)->GetNormalSize();
    // One column or one row has no step between cards.
    const int columnStep = n > 1 && m_iColumns > 1 ? (w - last.width() / 2 - first.width() / 2) / (m_iColumns - 1) : 0;
    const int rowStep = n > 1 && m_iRows > 1 ? (h - last.height() / 2 - first.height() / 2) / (m_iRows - 1) : 0;
    const int columns = qMax(1, m_iColumns);
    for (int i = 0; i < n; ++i) {
        CFLCard* card = CardAt(i);
        const QSize size = card->size();
        const int x = columnStep * (i % columns) + last.width() / 2 - size.width() / 2;
        const int y = rowStep * (i / columns) + last.height() / 2 - size.height() / 2;
        int placedX = qMax(0, x);
        if (x + size.width() > w)
            placedX -= x + size.width() - w;
        int placedY = qMax(0, y);
        if (y + size.height() > h)
            placedY -= y + size.height() - h;
        card->move(placedX, placedY);
    }
}

void CFLCardWidget::OnCardsChanged() { }

bool CFLCardWidget::OnJoystick(int key)
{
    // Up and down move by a row within the grid (never with two cards).
    switch (key) {
    case WIDGET_KEY_LEFT:
    case WIDGET_KEY_RIGHT:
        // The grid keeps a current card at either end.
        return StepAlongRow(key == WIDGET_KEY_RIGHT, ON_END);
    case WIDGET_KEY_UP:
        if (m_iCurrentCard < m_iColumns)
            return false;
        m_iCurrentCard -= m_iColumns;
        break;
    case WIDGET_KEY_DOWN:
        if (m_iCurrentCard >= (m_iRows - 1) * m_iColumns || m_lstCards.size() == 2)
            return false;
        m_iCurrentCard += m_iColumns;
        break;
    default:
        return false;
    }
    CurrentCardMoved();
    return true;
}

bool CFLCardWidget::OnNumericKey(int key)
{
    if (ClampCurrentCard()) {
        m_bEditRequested = true;
        // The identifier, never the position: owners add cards in any order.
        emit signalEditRequest(m_lstCards[m_iCurrentCard]->GetID(), key);
    }
    return true;
}

int CFLCardWidget::StateAfterFocusOut(QFocusEvent* event) const
{
    // Still the current card; still active while the owner edits it.
    return event && event->reason() == Qt::OtherFocusReason && m_bEditRequested ? 2 : 1;
}
