/*
 * Pass model: it sets its measurement mode, and ModelStop returns false without stopping while
 * fewer than three angles are stored.
 */
#include "apps/shaft/measure/CSHGyrentaMeasurementPassModel.h"

#include "basemodel/CBBaseMeasurement.h"

CSHGyrentaMeasurementPassModel::CSHGyrentaMeasurementPassModel()
{
    SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(4));
}

CSHGyrentaMeasurementPassModel::~CSHGyrentaMeasurementPassModel() = default;

bool CSHGyrentaMeasurementPassModel::ModelStop()
{
    if (GetAngles().size() < 3)
        return false;
    return CSHGyrentaMeasurementOvalModel::ModelStop();
}
