#pragma once

#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBBusinessSettingsModel.h"

#include <QString>

namespace k4test {

// A settings model whose units a test changes at will; it answers through
// the shared instance while installed.
class UnitSettingsModel : public CBBusinessSettingsModel {
public:
    CJXUnit::ESystemDistanceUnit distance = CJXUnit::SYSTEM_METRIC;
    CJXUnit::ETemperatureUnit temperature = CJXUnit::TEMPERATURE_CELSIUS;
    CJXUnit::EAngleUnit angle = CJXUnit::ANGLE_DEGREE;

    CJXUnit::EAngleUnit GetCurrentAngleUnit() const override { return angle; }
    CJXUnit::ETemperatureUnit GetCurrentTemperatureUnit() const override { return temperature; }
    CJXUnit::ESystemDistanceUnit GetCurrentDistanceUnit() const override { return distance; }
    QString GetUserName() const override { return QString(); }
    QString GetDeviceID() const override { return QString(); }
};

// Installs a fresh model of the given kind for the lifetime of the object.
template <class Model> class InstalledSettings {
public:
    InstalledSettings()
    {
        CBBusinessSettings::GetInstance()->DeleteModel();
        m_pModel = new Model;
        CBBusinessSettings::s_pInstancePrivate->SetModel(m_pModel);
    }
    ~InstalledSettings() { CBBusinessSettings::s_pInstancePrivate->DeleteModel(); }
    InstalledSettings(const InstalledSettings&) = delete;
    InstalledSettings& operator=(const InstalledSettings&) = delete;

    Model* operator->() { return m_pModel; }

private:
    Model* m_pModel;
};

using UnitSettings = InstalledSettings<UnitSettingsModel>;

} // namespace k4test
