#include "levelmodel/CBWBusinessSettingsModel.h"

#include "common/CJXUnit.h"

namespace {

struct SLevelLimit {
    long id;
    long value;
};

// Point, line and fixed-point limits of the grids and the readings per point.
const SLevelLimit kLevelLimits[] = {
    { 6, 144 }, // rectangular grid points
    { 7, 140 }, // circular grid points
    { 8, 3 }, { 9, 100 }, { 10, 101 }, // fixed points of a single line
    { 11, 20 }, // readings per point
    { 14, 99 }, // rows and columns of a rectangular grid
    { 15, 5 }, // rings of a circular grid
};

} // namespace

CBWBusinessSettingsModel::CBWBusinessSettingsModel()
{
    Init();
}

CBWBusinessSettingsModel::~CBWBusinessSettingsModel() = default;

void CBWBusinessSettingsModel::Init() { }

long CBWBusinessSettingsModel::GetClassID() const
{
    return CLASS_ID;
}

bool CBWBusinessSettingsModel::GetSetting(long id, long& value) const
{
    value = -1;
    for (const SLevelLimit& limit : kLevelLimits) {
        if (limit.id == id) {
            value = limit.value;
            return true;
        }
    }
    return CBBusinessSettingsModel::GetSetting(id, value);
}

bool CBWBusinessSettingsModel::GetSetting(long id, double& value) const
{
    value = CJXUnit::UNDEFINED_VALUE;
    return CBBusinessSettingsModel::GetSetting(id, value);
}

bool CBWBusinessSettingsModel::GetSetting(long id, bool& value) const
{
    value = false;
    return CBBusinessSettingsModel::GetSetting(id, value);
}
