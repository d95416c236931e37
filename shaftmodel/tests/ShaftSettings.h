#pragma once

#include "basemodel/tests/UnitSettings.h"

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

// Installs a fresh model for the lifetime of the object.
class ShaftSettings {
public:
    ShaftSettings()
    {
        CBBusinessSettings::GetInstance()->DeleteModel();
        m_pModel = new ShaftSettingsModel;
        CBBusinessSettings::s_pInstancePrivate->SetModel(m_pModel);
    }
    ~ShaftSettings() { CBBusinessSettings::s_pInstancePrivate->DeleteModel(); }
    ShaftSettings(const ShaftSettings&) = delete;
    ShaftSettings& operator=(const ShaftSettings&) = delete;

    ShaftSettingsModel* operator->() { return m_pModel; }

private:
    ShaftSettingsModel* m_pModel;
};

} // namespace shafttest
