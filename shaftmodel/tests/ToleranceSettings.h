/*
 * Supplies the tolerance tests with a settings model that has a fixed Celsius temperature unit, a
 * chosen distance unit, user "tester", device "K4-7", a tolerances directory and a switch for
 * setting 12 that tests flip. Every other boolean setting id is passed on to the base model.
 */
#pragma once

#include "basemodel/CBBusinessSettings.h"
#include "shaftmodel/measurements/CBSBusinessSettingsModel.h"
#include "tests/support/UnitSettings.h"

#include <QString>

namespace shafttest {

// The shaft program's model as far as the tolerances need it: units, user,
// device, tolerances directory and the mains-frequency choice (setting 12).
class ToleranceSettingsModel : public CBSBusinessSettingsModel {
public:
    CJXUnit::ESystemDistanceUnit distance = CJXUnit::SYSTEM_METRIC;
    QString userName = QStringLiteral("tester");
    QString deviceID = QStringLiteral("K4-7");
    QString directory;
    bool tables60Hz = false;

    CJXUnit::ETemperatureUnit GetCurrentTemperatureUnit() const override
    {
        return CJXUnit::TEMPERATURE_CELSIUS;
    }
    CJXUnit::ESystemDistanceUnit GetCurrentDistanceUnit() const override { return distance; }
    QString GetUserName() const override { return userName; }
    QString GetDeviceID() const override { return deviceID; }
    QString GetTolerancesDirectory() const override { return directory; }

    using CBSBusinessSettingsModel::GetSetting;
    // The using declaration above keeps the base class's other GetSetting overloads visible, which
    // this override would otherwise hide. Only id 12 is answered here, and it always reports
    // success.
    bool GetSetting(long id, bool& value) const override
    {
        if (id != 12)
            return CBSBusinessSettingsModel::GetSetting(id, value);
        value = tables60Hz;
        return true;
    }
};

using ToleranceSettings = k4test::InstalledSettings<ToleranceSettingsModel>;

} // namespace shafttest
