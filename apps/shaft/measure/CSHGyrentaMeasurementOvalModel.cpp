#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"

#include "basemodel/CBBaseMeasurement.h"

CSHGyrentaMeasurementOvalModel::CSHGyrentaMeasurementOvalModel()
{
    SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(3));
}

CSHGyrentaMeasurementOvalModel::~CSHGyrentaMeasurementOvalModel() = default;
