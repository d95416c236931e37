#include "apps/straight/app/CSTBusinessSettingsModel.h"

#include "frame/app/CSAApplicationProfile.h"

namespace {

struct SStraightSettingLimit {
    long id;
    long value;
};

// Points of a rectangular and of a circular grid, (unused), points of a
// line, fixed points of a line, readings per point.
const SStraightSettingLimit ST_SETTINGS_LIMITS[]
    = { { 6, 144 }, { 7, 140 }, { 8, 3 }, { 9, 100 }, { 10, 2 }, { 11, 3 } };

// The number of the key, or `fallback` without profile or key.
int StraightSettingsProfileInt(const char* key, int fallback)
{
    int value = fallback;
    if (CSAApplicationProfile::CheckInstance())
        CSAApplicationProfile::GetInstance()->GetParam(QString::fromLatin1(key), value);
    return value;
}

} // namespace

CSTBusinessSettingsModel::CSTBusinessSettingsModel() = default;

CSTBusinessSettingsModel::~CSTBusinessSettingsModel() = default;

CJXUnit::ETemperatureUnit CSTBusinessSettingsModel::GetCurrentTemperatureUnit() const
{
    const int unit = StraightSettingsProfileInt("JX_CURRENT_TEMPERATURE_UNIT", CJXUnit::TEMPERATURE_CELSIUS);
    return unit == CJXUnit::TEMPERATURE_FAHRENHEIT ? CJXUnit::TEMPERATURE_FAHRENHEIT : CJXUnit::TEMPERATURE_CELSIUS;
}

CJXUnit::ESystemDistanceUnit CSTBusinessSettingsModel::GetCurrentDistanceUnit() const
{
    const int unit = StraightSettingsProfileInt("JX_CURRENT_LENGTH_UNIT", CJXUnit::SYSTEM_METRIC);
    if (unit == CJXUnit::SYSTEM_INCH_MILS || unit == CJXUnit::SYSTEM_INCH_THOU)
        return CJXUnit::ESystemDistanceUnit(unit);
    return CJXUnit::SYSTEM_METRIC;
}

QString CSTBusinessSettingsModel::GetUserName() const
{
    return QStringLiteral("LUMOVEX");
}

QString CSTBusinessSettingsModel::GetDeviceID() const
{
    return CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetInstance()->GetDeviceID() : QString();
}

bool CSTBusinessSettingsModel::GetSetting(long id, long& value) const
{
    value = -1;
    for (const SStraightSettingLimit& limit : ST_SETTINGS_LIMITS) {
        if (limit.id == id) {
            value = limit.value;
            return true;
        }
    }
    // Not the levelling defaults: what this program does not answer is unknown.
    return CBBusinessSettingsModel::GetSetting(id, value);
}

bool CSTBusinessSettingsModel::GetSetting(long id, double& value) const
{
    return CBWBusinessSettingsModel::GetSetting(id, value);
}

bool CSTBusinessSettingsModel::GetSetting(long id, bool& value) const
{
    value = false;
    if (id == SETTING_HIGH_RESULTS_RESOLUTION) {
        value = IsHighResultsResolution();
        return true;
    }
    return CBWBusinessSettingsModel::GetSetting(id, value);
}

bool CSTBusinessSettingsModel::IsHighResultsResolution() const
{
    // A missing key is low resolution, whatever a default would say.
    int resolution = 0;
    if (!CSAApplicationProfile::CheckInstance()
        || !CSAApplicationProfile::GetInstance()->GetParam(
            QStringLiteral("JX_CURRENT_RESULTS_RESOLUTION"), resolution))
        return false;
    return resolution != 0;
}
