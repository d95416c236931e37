#pragma once

#include "apps/level/results/CLVTolerancesTableDelegate.h"

// The flatness program's tolerance-table delegate.
class CFLTolerancesTableDelegate : public CLVTolerancesTableDelegate {
public:
    using CLVTolerancesTableDelegate::CLVTolerancesTableDelegate;
};
