#pragma once

#include "apps/level/app/CLVBusinessSettingsModel.h"

// The straightness program's settings model: the shared levelling model's
// answers, without the levelling defaults of a surface.
class CSTBusinessSettingsModel : public CLVBusinessSettingsModel {
public:
    CSTBusinessSettingsModel();
    ~CSTBusinessSettingsModel() override;

protected:
    bool GetUnlistedSetting(long id, long& value) const override;
};
