/*
 * Static model: each added point is stored at the currently selected sensor angle, and the
 * position steps 45 degrees forward or back, wrapping at both ends.
 */
#include "apps/shaft/measure/CSHGyrentaMeasurementStaticModel.h"

#include "basemodel/CBBaseMeasurement.h"

constexpr double CSHGyrentaMeasurementStaticModel::POSITION_STEP;

CSHGyrentaMeasurementStaticModel::CSHGyrentaMeasurementStaticModel()
{
    SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
}

CSHGyrentaMeasurementStaticModel::~CSHGyrentaMeasurementStaticModel() = default;

bool CSHGyrentaMeasurementStaticModel::AddMeasuredPoint(const CBMeasuredPoint& point, bool live)
{
    // The incoming point's angle is dropped and only its four plane coordinates are kept.
    const CBMeasuredPoint positioned(point.GetXAtFirstPlane(), point.GetYAtFirstPlane(), point.GetXAtSecondPlane(),
        point.GetYAtSecondPlane(), GetSensorAngle());
    return CSHGyrentaMeasurementOvalModel::AddMeasuredPoint(positioned, live);
}

void CSHGyrentaMeasurementStaticModel::NextPosition()
{
    double angle = GetSensorAngle() + POSITION_STEP;
    // Stepping on from 315 gives 360, which wraps to 0.
    if (angle >= 360.0)
        angle = 0.0;
    SetSensorAngle(angle);
}

void CSHGyrentaMeasurementStaticModel::PreviousPosition()
{
    double angle = GetSensorAngle() - POSITION_STEP;
    // Going below zero lands on 315 rather than adding 360, so from 20 the previous position is
    // 315.
    if (angle < 0.0)
        angle = 315.0;
    SetSensorAngle(angle);
}
