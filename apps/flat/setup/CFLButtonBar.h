#pragma once

#include "apps/flat/setup/CFLCardWidget.h"
#include "apps/level/setup/CLVButtonBar.h"

#include <Qt>

class QWidget;

// The new surface wizard's soft keys: the joystick stops at the first and
// the last button as on the card grid.
class CFLButtonBar : public CLVButtonBar<CFLCardWidget> {
    Q_OBJECT
public:
    explicit CFLButtonBar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLButtonBar() override;

    // The grid's own names for restacking and placing.
    void UpdateCardStates() override { RestackButtons(); }
    void LayoutCards() override { PlaceButtons(); }
};
