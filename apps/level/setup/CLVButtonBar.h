#pragma once

#include "apps/level/setup/CLVCard.h"
#include "apps/level/setup/CLVCardWidget.h"

// A row of card buttons side by side, each of the same width, like soft keys,
// on the program's card widget `CardWidget`, whose joystick, Enter and focus
// it keeps. The program's bar runs RestackButtons and PlaceButtons under its
// card widget's names for restacking and placing.
template <class CardWidget> class CLVButtonBar : public CardWidget {
public:
    using CardWidget::CardWidget;

    // Digits do nothing on the bar.
    bool OnNumericKey(int) override { return true; }

protected:
    // States and stacking order, nearer the current button higher; the
    // buttons keep their size and places.
    void RestackButtons()
    {
        this->SetCardStates(CLVCardWidget::LOWER_TOWARDS_CURRENT, CLVCardWidget::BUTTONS);
    }
    // Each button W / n wide; the last one ends at the right edge.
    void PlaceButtons()
    {
        const int n = this->m_lstCards.size();
        if (n == 0)
            return;
        const int w = this->width();
        for (CLVCard* button : this->m_lstCards)
            button->setFixedWidth(w / n);
        const int spacing = n >= 2 ? (w - this->m_lstCards.last()->width()) / (n - 1) : 0;
        for (int i = 0; i < n; ++i)
            this->m_lstCards[i]->move(i * spacing, 0);
    }
};
