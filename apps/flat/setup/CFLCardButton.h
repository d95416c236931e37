#pragma once

#include "apps/flat/setup/CFLCard.h"
#include "apps/level/setup/CLVCardButton.h"

// A soft key of the new surface wizard.
class CFLCardButton : public CLVCardButton<CFLCard> {
    Q_OBJECT
public:
    using CLVCardButton<CFLCard>::CLVCardButton;
};
