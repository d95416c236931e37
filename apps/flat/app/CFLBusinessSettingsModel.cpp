/*
 * Empty constructor and destructor; all behaviour comes from the levelling settings model.
 */
#include "apps/flat/app/CFLBusinessSettingsModel.h"

CFLBusinessSettingsModel::CFLBusinessSettingsModel() = default;

CFLBusinessSettingsModel::~CFLBusinessSettingsModel() = default;
