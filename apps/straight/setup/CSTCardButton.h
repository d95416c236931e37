#pragma once

#include "apps/level/setup/CLVCardButton.h"
#include "apps/straight/setup/CSTCard.h"

// A soft key of the new line wizard.
class CSTCardButton : public CLVCardButton<CSTCard> {
public:
    using CLVCardButton<CSTCard>::CLVCardButton;
};
