#include "apps/shaft/measure/CSHMeasurementSweepModel.h"

#include "basemodel/CBBaseMeasurement.h"

CSHMeasurementSweepModel::CSHMeasurementSweepModel()
{
    SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
}

CSHMeasurementSweepModel::~CSHMeasurementSweepModel() = default;
