#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"
#include "basemodel/CBMeasuredPoint.h"

// The static measurement of the two-plane sensors: one point in each of eight
// positions 45 degrees apart, stored at the position the user selected.
class CSHGyrentaMeasurementStaticModel : public CSHGyrentaMeasurementOvalModel {
public:
    static constexpr double POSITION_STEP = 45.0;

    CSHGyrentaMeasurementStaticModel();
    ~CSHGyrentaMeasurementStaticModel() override;

    bool AddMeasuredPoint(const CBMeasuredPoint& point, bool live = false) override;

    void NextPosition();
    void PreviousPosition();
};
