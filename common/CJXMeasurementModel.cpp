/*
 * Default model behaviour: every check and step reports success and restart does nothing, so a
 * derived model overrides only the steps it needs.
 */
#include "common/CJXMeasurementModel.h"

CJXMeasurementModel::~CJXMeasurementModel() = default;

bool CJXMeasurementModel::CanStartModel()
{
    return true;
}

bool CJXMeasurementModel::CanStopModel()
{
    return true;
}

void CJXMeasurementModel::ModelRestart() { }

bool CJXMeasurementModel::ModelStart()
{
    return true;
}

bool CJXMeasurementModel::ModelStop()
{
    return true;
}

bool CJXMeasurementModel::SetModelParameters()
{
    return true;
}
