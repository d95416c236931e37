#include "apps/straight/setup/CSTCardWidget.h"

#include <QFocusEvent>
#include <QWidget>

void CSTCardWidget::AddCardWidget(CSTCard* card)
{
    AdoptCard(card);
}

void CSTCardWidget::UpdateCards()
{
    // A row: nearer the current card lies higher, the leftmost card lowest.
    SetCardStates(LOWER_TOWARDS_CURRENT);
    ArrangeCards();
}

void CSTCardWidget::ArrangeCards()
{
    const int n = m_lstCards.size();
    if (n == 0)
        return;
    const int w = width();
    const int firstWidth = CardAt(0)->GetBaseSize().width();
    const int lastWidth = CardAt(n - 1)->GetBaseSize().width();
    const int spacing = n >= 2 ? (w - lastWidth / 2 - firstWidth / 2) / (n - 1) : 0;
    int centre = lastWidth / 2;
    for (int i = 0; i < n; ++i) {
        CSTCard* card = CardAt(i);
        const int cardWidth = card->GetBaseSize().width();
        int x = centre - cardWidth / 2;
        const int overhang = x + cardWidth - w;
        if (x < 0)
            x = 0;
        if (overhang > 0)
            x -= overhang;
        card->move(x, 0);
        centre += spacing;
    }
}

bool CSTCardWidget::OnJoystick(int key)
{
    switch (key) {
    case WIDGET_KEY_LEFT:
    case WIDGET_KEY_RIGHT:
        // A row is left at either end, so the index steps off it.
        return StepAlongRow(key == WIDGET_KEY_RIGHT, PAST_END);
    case WIDGET_KEY_UP:
    case WIDGET_KEY_DOWN:
        return false;
    default:
        return CJXWidget::OnJoystick(key);
    }
}

bool CSTCardWidget::OnNumericKey(int key)
{
    m_bEditRequested = true;
    // The position, not the identifier: the owner's cards carry both alike.
    emit signalEditRequest(m_iCurrentCard, key);
    return true;
}

int CSTCardWidget::StateAfterFocusOut(QFocusEvent* event) const
{
    if (!event || event->reason() != Qt::OtherFocusReason)
        return 0;
    return m_bEditRequested ? 2 : 1;
}
