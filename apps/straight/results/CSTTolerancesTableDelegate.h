#pragma once

#include "apps/level/results/CLVTolerancesTableDelegate.h"

// The straightness program's tolerance-table delegate.
class CSTTolerancesTableDelegate : public CLVTolerancesTableDelegate {
public:
    using CLVTolerancesTableDelegate::CLVTolerancesTableDelegate;
};
