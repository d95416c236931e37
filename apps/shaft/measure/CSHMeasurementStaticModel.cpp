#include "apps/shaft/measure/CSHMeasurementStaticModel.h"

#include "basemodel/CBBaseMeasurement.h"

CSHMeasurementStaticModel::CSHMeasurementStaticModel()
{
    SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
}

CSHMeasurementStaticModel::~CSHMeasurementStaticModel() = default;
