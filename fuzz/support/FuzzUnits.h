#pragma once

// Business settings for the model's targets: the units come from one byte of
// the input, so values are shown and converted in every unit system. A
// layer's targets put the units on that layer's own settings model
// (UnitsOn<CBSBusinessSettingsModel>, ...), so its limits are the program's.

#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBBusinessSettingsModel.h"

#include <cstdint>

namespace k4fuzz {

template <class Base> class UnitsModelOn : public Base {
public:
    explicit UnitsModelOn(uint8_t choice)
        : m_distance(CJXUnit::ESystemDistanceUnit(CJXUnit::SYSTEM_METRIC + choice % 3))
        , m_temperature(CJXUnit::ETemperatureUnit(CJXUnit::TEMPERATURE_CELSIUS + (choice / 3) % 2))
        , m_angle(CJXUnit::EAngleUnit(CJXUnit::ANGLE_DEGREE + (choice / 6) % 7))
    {
    }
    CJXUnit::EAngleUnit GetCurrentAngleUnit() const override { return m_angle; }
    CJXUnit::ETemperatureUnit GetCurrentTemperatureUnit() const override { return m_temperature; }
    CJXUnit::ESystemDistanceUnit GetCurrentDistanceUnit() const override { return m_distance; }
    QString GetUserName() const override { return QStringLiteral("fuzz"); }
    QString GetDeviceID() const override { return QStringLiteral("K4-FUZZ"); }

private:
    CJXUnit::ESystemDistanceUnit m_distance;
    CJXUnit::ETemperatureUnit m_temperature;
    CJXUnit::EAngleUnit m_angle;
};

using UnitsModel = UnitsModelOn<CBBusinessSettingsModel>;

// Installs the units of the choice byte for the life of the object.
template <class Base> class UnitsOn {
public:
    explicit UnitsOn(uint8_t choice)
    {
        CBBusinessSettings::GetInstance()->DeleteModel();
        CBBusinessSettings::s_pInstancePrivate->SetModel(new UnitsModelOn<Base>(choice));
    }
    ~UnitsOn() { CBBusinessSettings::s_pInstancePrivate->DeleteModel(); }
    UnitsOn(const UnitsOn&) = delete;
    UnitsOn& operator=(const UnitsOn&) = delete;
};

using Units = UnitsOn<CBBusinessSettingsModel>;

} // namespace k4fuzz
