/*
 * Stores each static point at the model's current sensor angle rather than the angle the point
 * carries, and moves that angle by POSITION_STEP: forward wraps to 0 once it reaches 360, backward
 * wraps to 315 below 0. GetResult always reports no result.
 */
#include "apps/shaft/measure/CSHMeasurementStaticModel.h"

#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBMeasuredPoint.h"

// Out-of-class definition of the static constexpr member.
constexpr double CSHMeasurementStaticModel::POSITION_STEP;

CSHMeasurementStaticModel::CSHMeasurementStaticModel()
{
    SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
}

CSHMeasurementStaticModel::~CSHMeasurementStaticModel() = default;

bool CSHMeasurementStaticModel::GetResult(SCouplingResult&, SCouplingResult&)
{
    return false;
}

bool CSHMeasurementStaticModel::AddMeasuredPoint(const CBMeasuredPoint& point, bool live)
{
    const CBMeasuredPoint positioned(point.GetXAtFirstPlane(), point.GetYAtFirstPlane(), point.GetXAtSecondPlane(),
        point.GetYAtSecondPlane(), GetSensorAngle());
    return CSHMeasurementOvalModel::AddMeasuredPoint(positioned, live);
}

void CSHMeasurementStaticModel::NextPosition()
{
    double angle = GetSensorAngle() + POSITION_STEP;
    // Example: 315 + 45 = 360 wraps to 0, the first position again.
    if (angle >= 360.0)
        angle = 0.0;
    SetSensorAngle(angle);
}

void CSHMeasurementStaticModel::PreviousPosition()
{
    double angle = GetSensorAngle() - POSITION_STEP;
    if (angle < 0.0)
        angle = 315.0;
    SetSensorAngle(angle);
}
