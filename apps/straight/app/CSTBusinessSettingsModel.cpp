#include "apps/straight/app/CSTBusinessSettingsModel.h"

#include "basemodel/CBBusinessSettingsModel.h"

CSTBusinessSettingsModel::CSTBusinessSettingsModel() = default;

CSTBusinessSettingsModel::~CSTBusinessSettingsModel() = default;

bool CSTBusinessSettingsModel::GetUnlistedSetting(long id, long& value) const
{
    // A line has no surface lines or rings: what this program does not list
    // is unknown, not the levelling defaults.
    return CBBusinessSettingsModel::GetSetting(id, value);
}
