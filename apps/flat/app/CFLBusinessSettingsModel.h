#pragma once

#include "apps/level/app/CLVBusinessSettingsModel.h"

// The flatness program's settings model: the shared levelling model's
// answers; lines of a surface (14) and rings (15) are the levelling model's.
class CFLBusinessSettingsModel : public CLVBusinessSettingsModel {
public:
    CFLBusinessSettingsModel();
    ~CFLBusinessSettingsModel() override;
};
