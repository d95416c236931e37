/*
 * Keeps no points of its own: AddMeasuredPoint and GetResult always return false. Stopping fails
 * unless the sensor's distribution holds more than two angles, and only then does the oval model's
 * stop run.
 */
#include "apps/shaft/measure/CSHMeasurementSweepModel.h"

#include "basemodel/CBBaseMeasurement.h"

CSHMeasurementSweepModel::CSHMeasurementSweepModel()
{
    SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
}

CSHMeasurementSweepModel::~CSHMeasurementSweepModel() = default;

bool CSHMeasurementSweepModel::ModelStop()
{
    // The sweep's points are the angles of the sensor's distribution.
    if (GetAngles().size() <= 2)
        return false;
    return CSHMeasurementOvalModel::ModelStop();
}

bool CSHMeasurementSweepModel::GetResult(SCouplingResult&, SCouplingResult&)
{
    return false;
}

bool CSHMeasurementSweepModel::AddMeasuredPoint(const CBMeasuredPoint&, bool)
{
    return false;
}
