#pragma once

#include "common/CJXUnit.h"

#include <QString>

// The application's answers to the model's questions on units, user, device,
// tolerance files and numbered settings. Each measuring program derives its
// own model and installs it in CBBusinessSettings.
class CBBusinessSettingsModel {
public:
    CBBusinessSettingsModel();
    virtual ~CBBusinessSettingsModel();

    virtual long GetClassID() const;
    virtual CJXUnit::EAngleUnit GetCurrentAngleUnit() const;
    virtual CJXUnit::ETemperatureUnit GetCurrentTemperatureUnit() const = 0;
    virtual CJXUnit::ESystemDistanceUnit GetCurrentDistanceUnit() const = 0;
    virtual QString GetUserName() const = 0;
    virtual QString GetDeviceID() const = 0;
    virtual QString GetTolerancesDirectory() const;
    virtual QString GetDefaultToleranceFileName(int couplingType, int frequency);
    virtual char GetFloatingPoint() const;
    // A model sets the value and returns true for the ids it knows.
    virtual bool GetSetting(long id, long& value) const;
    virtual bool GetSetting(long id, double& value) const;
    virtual bool GetSetting(long id, bool& value) const;

protected:
    void Init();
};
