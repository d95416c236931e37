#include "apps/flat/app/CFLBusinessSettingsModel.h"

#include "frame/app/CSAApplicationProfile.h"

namespace {

struct SFlatSettingLimit {
    long id;
    long value;
};

// Points of a rectangular and of a circular grid, (unused), the count that
// replaces a refused one, fixed points, readings per point. Lines of a
// surface (14) and rings (15) are the levelling model's.
const SFlatSettingLimit FL_SETTINGS_LIMITS[]
    = { { 6, 144 }, { 7, 140 }, { 8, 3 }, { 9, 100 }, { 10, 2 }, { 11, 3 } };

// The number of the key, or `fallback` without profile or key.
int FlatSettingsProfileInt(const char* key, int fallback)
{
    int value = fallback;
    if (CSAApplicationProfile::CheckInstance())
        CSAApplicationProfile::GetInstance()->GetParam(QString::fromLatin1(key), value);
    return value;
}

} // namespace

CFLBusinessSettingsModel::CFLBusinessSettingsModel() = default;

CFLBusinessSettingsModel::~CFLBusinessSettingsModel() = default;

CJXUnit::ETemperatureUnit CFLBusinessSettingsModel::GetCurrentTemperatureUnit() const
{
    const int unit = FlatSettingsProfileInt("JX_CURRENT_TEMPERATURE_UNIT", CJXUnit::TEMPERATURE_CELSIUS);
    return unit == CJXUnit::TEMPERATURE_FAHRENHEIT ? CJXUnit::TEMPERATURE_FAHRENHEIT : CJXUnit::TEMPERATURE_CELSIUS;
}

CJXUnit::ESystemDistanceUnit CFLBusinessSettingsModel::GetCurrentDistanceUnit() const
{
    const int unit = FlatSettingsProfileInt("JX_CURRENT_LENGTH_UNIT", CJXUnit::SYSTEM_METRIC);
    if (unit == CJXUnit::SYSTEM_INCH_MILS || unit == CJXUnit::SYSTEM_INCH_THOU)
        return CJXUnit::ESystemDistanceUnit(unit);
    return CJXUnit::SYSTEM_METRIC;
}

QString CFLBusinessSettingsModel::GetUserName() const
{
    return QStringLiteral("LUMOVEX");
}

QString CFLBusinessSettingsModel::GetDeviceID() const
{
    return CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetInstance()->GetDeviceID() : QString();
}

bool CFLBusinessSettingsModel::GetSetting(long id, long& value) const
{
    for (const SFlatSettingLimit& limit : FL_SETTINGS_LIMITS) {
        if (limit.id == id) {
            value = limit.value;
            return true;
        }
    }
    return CBWBusinessSettingsModel::GetSetting(id, value);
}

bool CFLBusinessSettingsModel::GetSetting(long id, double& value) const
{
    return CBWBusinessSettingsModel::GetSetting(id, value);
}

bool CFLBusinessSettingsModel::GetSetting(long id, bool& value) const
{
    if (id == SETTING_HIGH_RESULTS_RESOLUTION) {
        value = IsHighResultsResolution();
        return true;
    }
    return CBWBusinessSettingsModel::GetSetting(id, value);
}

bool CFLBusinessSettingsModel::IsHighResultsResolution() const
{
    // A missing key is low resolution, whatever a default would say.
    int resolution = 0;
    if (!CSAApplicationProfile::CheckInstance()
        || !CSAApplicationProfile::GetInstance()->GetParam(
            QStringLiteral("JX_CURRENT_RESULTS_RESOLUTION"), resolution))
        return false;
    return resolution != 0;
}
