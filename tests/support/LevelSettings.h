#pragma once

#include "levelmodel/CBWBusinessSettingsModel.h"
#include "tests/support/UnitSettings.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace k4test {

// The levelling settings model as the programs derive it: units, user and
// device of the test's choosing, the bool setting 12 (one more result
// decimal) when a test sets it, and long settings a test leaves unanswered
// or answers with its own value.
class LevelSettingsModel : public CBWBusinessSettingsModel {
public:
    CJXUnit::ESystemDistanceUnit distance = CJXUnit::SYSTEM_METRIC;
    CJXUnit::ETemperatureUnit temperature = CJXUnit::TEMPERATURE_CELSIUS;
    CJXUnit::EAngleUnit angle = CJXUnit::ANGLE_DEGREE;
    QString user = QStringLiteral("tester");
    QString device = QStringLiteral("K4-TEST");
    bool answersOneMoreDecimal = false; // whether setting 12 is answered
    bool oneMoreDecimal = false; // the answer
    QSet<long> unansweredLongs;
    QMap<long, long> longAnswers; // long settings answered otherwise

    CJXUnit::EAngleUnit GetCurrentAngleUnit() const override { return angle; }
    CJXUnit::ETemperatureUnit GetCurrentTemperatureUnit() const override { return temperature; }
    CJXUnit::ESystemDistanceUnit GetCurrentDistanceUnit() const override { return distance; }
    QString GetUserName() const override { return user; }
    QString GetDeviceID() const override { return device; }

    bool GetSetting(long id, long& value) const override
    {
        if (unansweredLongs.contains(id)) {
            value = -1;
            return false;
        }
        if (longAnswers.contains(id)) {
            value = longAnswers.value(id);
            return true;
        }
        return CBWBusinessSettingsModel::GetSetting(id, value);
    }
    bool GetSetting(long id, double& value) const override
    {
        return CBWBusinessSettingsModel::GetSetting(id, value);
    }
    bool GetSetting(long id, bool& value) const override
    {
        if (id == 12 && answersOneMoreDecimal) {
            value = oneMoreDecimal;
            return true;
        }
        return CBWBusinessSettingsModel::GetSetting(id, value);
    }
};

using LevelSettings = InstalledSettings<LevelSettingsModel>;

} // namespace k4test
