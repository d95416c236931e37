#pragma once

#include "levelmodel/CBWBusinessSettingsModel.h"

#include <QString>

// What the straightness and flatness programs' settings models answer alike:
// units and results resolution from the settings file, the user and device
// names, and the program's limits of a line or a surface.
class CLVBusinessSettingsModel : public CBWBusinessSettingsModel {
public:
    CLVBusinessSettingsModel();
    ~CLVBusinessSettingsModel() override;

    CJXUnit::ETemperatureUnit GetCurrentTemperatureUnit() const override;
    CJXUnit::ESystemDistanceUnit GetCurrentDistanceUnit() const override;
    QString GetUserName() const override;
    QString GetDeviceID() const override;
    bool GetSetting(long id, long& value) const override;
    bool GetSetting(long id, double& value) const override;
    bool GetSetting(long id, bool& value) const override;

    // One more result decimal: only when the settings file asks for it.
    virtual bool IsHighResultsResolution() const;

    // Settings ids this model answers.
    enum : long { SETTING_HIGH_RESULTS_RESOLUTION = 12 };

protected:
    // A long setting outside the program's limits.
    virtual bool GetUnlistedSetting(long id, long& value) const;
};
