#pragma once

#include "apps/level/views/CLVInfoBaloonItem.h"

// One row of this program's info balloon, as in the other levelling program.
class CSTInfoBaloonItem : public CLVInfoBaloonItem {
public:
    using CLVInfoBaloonItem::CLVInfoBaloonItem;
};
