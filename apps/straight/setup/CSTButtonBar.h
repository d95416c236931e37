#pragma once

#include "apps/level/setup/CLVButtonBar.h"
#include "apps/straight/setup/CSTCardWidget.h"

// The new line wizard's soft keys: the joystick leaves the bar at either end
// as it leaves the card row.
class CSTButtonBar : public CLVButtonBar<CSTCardWidget> {
public:
    using CLVButtonBar<CSTCardWidget>::CLVButtonBar;

    // The row's own names for restacking and placing.
    void UpdateCards() override { RestackButtons(); }
    void ArrangeCards() override { PlaceButtons(); }
};
