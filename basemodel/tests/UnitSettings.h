#pragma once

#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBBusinessSettingsModel.h"

#include <QMutexLocker>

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

// Installs a fresh model for the lifetime of the object.
class UnitSettings {
public:
    UnitSettings()
    {
        CBBusinessSettings::GetInstance()->DeleteModel();
        m_pModel = new UnitSettingsModel;
        CBBusinessSettings::s_pInstancePrivate->SetModel(m_pModel);
    }
    ~UnitSettings() { CBBusinessSettings::s_pInstancePrivate->DeleteModel(); }

    UnitSettingsModel* operator->() { return m_pModel; }

private:
    UnitSettingsModel* m_pModel;
};

} // namespace k4test
