#pragma once

#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "basemodel/CBMeasuredPoint.h"

struct SCouplingResult;

// The default family's static measurement: one averaged point in each of
// eight positions 45 degrees apart, taken at the position the user selected.
class CSHMeasurementStaticModel : public CSHMeasurementOvalModel {
public:
    static constexpr double POSITION_STEP = 45.0;

    CSHMeasurementStaticModel();
    ~CSHMeasurementStaticModel() override;

    // A static run shows no live coupling result.
    bool GetResult(SCouplingResult& first, SCouplingResult& second) override;
    // The point is stored at the selected position, not at the angle it carries.
    bool AddMeasuredPoint(const CBMeasuredPoint& point, bool live = false) override;

    void NextPosition();
    void PreviousPosition();
};
