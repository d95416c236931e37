/*
 * Sets the model's measurement mode at construction and refuses to stop, returning false, while it
 * holds fewer than three angles; otherwise the oval model's stop decides.
 */
#include "apps/shaft/measure/CSHGyrentaMeasurementSweepModel.h"

#include "basemodel/CBBaseMeasurement.h"

CSHGyrentaMeasurementSweepModel::CSHGyrentaMeasurementSweepModel()
{
    SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
}

CSHGyrentaMeasurementSweepModel::~CSHGyrentaMeasurementSweepModel() = default;

bool CSHGyrentaMeasurementSweepModel::ModelStop()
{
    if (GetAngles().size() < 3)
        return false;
    return CSHGyrentaMeasurementOvalModel::ModelStop();
}
