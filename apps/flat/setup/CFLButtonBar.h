#pragma once

#include "apps/flat/setup/CFLCardWidget.h"

// A row of card buttons side by side, each of the same width, like soft
// keys; the joystick moves between them as in a row of cards. The
// straightness program keeps a twin of its own.
class CFLButtonBar : public CFLCardWidget {
    Q_OBJECT
public:
    explicit CFLButtonBar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLButtonBar() override;

    // Digits do nothing on the bar.
    bool OnNumericKey(int key) override;
    void UpdateCardStates() override;
    void LayoutCards() override;
};
