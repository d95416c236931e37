/*
 * Supplies the answers a derived model does not override: degrees, no tolerance directory or file
 * name, a comma as decimal point, and no known numbered settings.
 */
#include "basemodel/CBBusinessSettingsModel.h"

CBBusinessSettingsModel::CBBusinessSettingsModel()
{
    Init();
}

CBBusinessSettingsModel::~CBBusinessSettingsModel() = default;

void CBBusinessSettingsModel::Init() { }

long CBBusinessSettingsModel::GetClassID() const
{
    return 356000;
}

CJXUnit::EAngleUnit CBBusinessSettingsModel::GetCurrentAngleUnit() const
{
    return CJXUnit::ANGLE_DEGREE;
}

QString CBBusinessSettingsModel::GetTolerancesDirectory() const
{
    return QString();
}

QString CBBusinessSettingsModel::GetDefaultToleranceFileName(int, int)
{
    return QString();
}

char CBBusinessSettingsModel::GetFloatingPoint() const
{
    return ',';
}

// Each GetSetting sets the same preset as CBBusinessSettings and returns false, so callers get the
// same result for "no model" and "unknown id".
bool CBBusinessSettingsModel::GetSetting(long, long& value) const
{
    value = -1;
    return false;
}

bool CBBusinessSettingsModel::GetSetting(long, double& value) const
{
    value = CJXUnit::UNDEFINED_VALUE;
    return false;
}

bool CBBusinessSettingsModel::GetSetting(long, bool& value) const
{
    value = false;
    return false;
}
