/*
 * Answers the base settings model's queries for the shaft program. Units come from the settings
 * file with fallbacks, and the device id and tolerances directory come from the application
 * profile when one exists. A few setting ids are answered here before the query falls through to
 * the base model. Two static flags hold program-wide state that the header's setters change;
 * constructing a model resets both to false, so a model made after they were set clears them.
 */
#include "apps/shaft/shell/CSHBusinessSettingsModel.h"

#include "apps/shaft/shell/CSHProfileValues.h"
#include "frame/app/CSAApplicationProfile.h"

bool CSHBusinessSettingsModel::s_bIs60HzToleranceTableInUse = false;
bool CSHBusinessSettingsModel::s_bDegreesUnitsForAngleFormatInUse = false;

namespace {

// Settings ids the shaft program answers itself.
const long SH_SETTINGS_60HZ_TABLES = 12;
const long SH_SETTINGS_13 = 13;
const long SH_SETTINGS_DEGREES = 14;

struct SShellSettingLimit {
    long id;
    long value;
};

// Machines and couplings per train, fixations per machine, measurements per
// coupling and per machine, (unused), bolts per flange.
const SShellSettingLimit SH_SETTINGS_LIMITS[] = { { 6, 11 }, { 7, 10 }, { 8, 50 }, { 9, 50 }, { 10, 40 }, { 11, 36 } };

} // namespace

CSHBusinessSettingsModel::CSHBusinessSettingsModel()
{
    s_bIs60HzToleranceTableInUse = false;
    s_bDegreesUnitsForAngleFormatInUse = false;
}

CSHBusinessSettingsModel::~CSHBusinessSettingsModel() = default;

CJXUnit::ETemperatureUnit CSHBusinessSettingsModel::GetCurrentTemperatureUnit() const
{
    // Any stored value other than the Fahrenheit one, including unknown numbers, reads as Celsius.
    const int unit = CSHProfileInt("JX_CURRENT_TEMPERATURE_UNIT", CJXUnit::TEMPERATURE_CELSIUS);
    return unit == CJXUnit::TEMPERATURE_FAHRENHEIT ? CJXUnit::TEMPERATURE_FAHRENHEIT : CJXUnit::TEMPERATURE_CELSIUS;
}

CJXUnit::ESystemDistanceUnit CSHBusinessSettingsModel::GetCurrentDistanceUnit() const
{
    const int unit = CSHProfileInt("JX_CURRENT_LENGTH_UNIT", CJXUnit::SYSTEM_METRIC);
    // Only the two inch systems pass through as stored; any other number, such as an unknown one,
    // reads as metric.
    if (unit == CJXUnit::SYSTEM_INCH_MILS || unit == CJXUnit::SYSTEM_INCH_THOU)
        return CJXUnit::ESystemDistanceUnit(unit);
    return CJXUnit::SYSTEM_METRIC;
}

QString CSHBusinessSettingsModel::GetUserName() const
{
    return QStringLiteral("LUMOVEX");
}

QString CSHBusinessSettingsModel::GetDeviceID() const
{
    // Without an application profile the id is an empty string, and the profile instance is not
    // called.
    return CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetInstance()->GetDeviceID() : QString();
}

QString CSHBusinessSettingsModel::GetTolerancesDirectory() const
{
    return CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetTolerancesDirectory() : QString();
}

bool CSHBusinessSettingsModel::GetSetting(long id, long& value) const
{
    // The value is -1 before the base model is asked. The local table is searched first, so for
    // its six ids it overrides whatever the base model would give.
    value = -1;
    for (const SShellSettingLimit& limit : SH_SETTINGS_LIMITS) {
        if (limit.id == id) {
            value = limit.value;
            return true;
        }
    }
    return CBSBusinessSettingsModel::GetSetting(id, value);
}

bool CSHBusinessSettingsModel::GetSetting(long id, double& value) const
{
    return CBSBusinessSettingsModel::GetSetting(id, value);
}

bool CSHBusinessSettingsModel::GetSetting(long id, bool& value) const
{
    value = false;
    switch (id) {
    case SH_SETTINGS_60HZ_TABLES:
        value = s_bIs60HzToleranceTableInUse;
        return true;
    case SH_SETTINGS_13:
        // Id 13 is answered true here whatever the stored settings say.
        value = true;
        return true;
    case SH_SETTINGS_DEGREES:
        value = s_bDegreesUnitsForAngleFormatInUse;
        return true;
    default:
        return CBSBusinessSettingsModel::GetSetting(id, value);
    }
}
