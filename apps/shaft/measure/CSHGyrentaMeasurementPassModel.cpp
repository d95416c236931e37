#include "apps/shaft/measure/CSHGyrentaMeasurementPassModel.h"

#include "basemodel/CBBaseMeasurement.h"

CSHGyrentaMeasurementPassModel::CSHGyrentaMeasurementPassModel()
{
    SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(4));
}

CSHGyrentaMeasurementPassModel::~CSHGyrentaMeasurementPassModel() = default;
