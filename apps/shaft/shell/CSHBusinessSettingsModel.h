#pragma once

#include "shaftmodel/measurements/CBSBusinessSettingsModel.h"

#include <QString>

// The shaft program's settings model: units from the settings file, the
// program's document limits, and two flags the program sets at start and
// after a settings change (60-Hz tolerance tables, cardan angles in degrees).
class CSHBusinessSettingsModel : public CBSBusinessSettingsModel {
public:
    CSHBusinessSettingsModel();
    ~CSHBusinessSettingsModel() override;

    CJXUnit::ETemperatureUnit GetCurrentTemperatureUnit() const override;
    CJXUnit::ESystemDistanceUnit GetCurrentDistanceUnit() const override;
    QString GetUserName() const override;
    QString GetDeviceID() const override;
    QString GetTolerancesDirectory() const override;
    bool GetSetting(long id, long& value) const override;
    bool GetSetting(long id, double& value) const override;
    bool GetSetting(long id, bool& value) const override;

    static void SetIs60HzToleranceTableInUse(bool inUse) { s_bIs60HzToleranceTableInUse = inUse; }
    static bool Is60HzToleranceTableInUse() { return s_bIs60HzToleranceTableInUse; }
    static void SetDegreesUnitsForAngleFormatInUse(bool inUse) { s_bDegreesUnitsForAngleFormatInUse = inUse; }
    static bool IsDegreesUnitsForAngleFormatInUse() { return s_bDegreesUnitsForAngleFormatInUse; }

    static bool s_bIs60HzToleranceTableInUse;
    static bool s_bDegreesUnitsForAngleFormatInUse;
};
