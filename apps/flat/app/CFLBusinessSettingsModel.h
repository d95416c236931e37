#pragma once

#include "levelmodel/CBWBusinessSettingsModel.h"

#include <QString>

// The flatness program's settings model: units and results resolution from
// the settings file, and the program's limits of a surface. The
// straightness program keeps a twin of its own.
class CFLBusinessSettingsModel : public CBWBusinessSettingsModel {
public:
    CFLBusinessSettingsModel();
    ~CFLBusinessSettingsModel() override;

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
};
