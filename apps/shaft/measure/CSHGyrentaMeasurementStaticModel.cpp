#include "apps/shaft/measure/CSHGyrentaMeasurementStaticModel.h"

#include "basemodel/CBBaseMeasurement.h"

CSHGyrentaMeasurementStaticModel::CSHGyrentaMeasurementStaticModel()
{
    SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
}

CSHGyrentaMeasurementStaticModel::~CSHGyrentaMeasurementStaticModel() = default;
