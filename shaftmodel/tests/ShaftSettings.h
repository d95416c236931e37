#pragma once

#include "tests/support/UnitSettings.h"

namespace shafttest {

// Answers the shaft model's limits as the shaft program does: machines,
// fixations, coupling measurements, soft-foot measurements, bearing support
// points and flange bolts (settings 6 to 11), and whether coupling angles are
// shown in degrees (setting 14).
class ShaftSettingsModel : public k4test::UnitSettingsModel {
public:
    long limits[6] = { 14, 10, 50, 50, 40, 50 };
    bool anglesInDegrees = false;

    using CBBusinessSettingsModel::GetSetting;
    bool GetSetting(long id, long& value) const override
    {
        if (id < 6 || id > 11)
            return CBBusinessSettingsModel::GetSetting(id, value);
        value = limits[id - 6];
        return true;
    }
    bool GetSetting(long id, bool& value) const override
    {
        if (id != 14)
            return CBBusinessSettingsModel::GetSetting(id, value);
        value = anglesInDegrees;
        return true;
    }
};

// Installs a fresh shaft settings model for the lifetime of the object.
using ShaftSettings = k4test::InstalledSettings<ShaftSettingsModel>;

} // namespace shafttest
