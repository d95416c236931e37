#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"

// The sweep of the two-plane sensors: the logged samples enter in the order of their angles.
class CSHGyrentaMeasurementSweepModel : public CSHGyrentaMeasurementOvalModel {
public:
    CSHGyrentaMeasurementSweepModel();
    ~CSHGyrentaMeasurementSweepModel() override;

    // Fewer than three angles cannot carry an ellipse.
    bool ModelStop() override;
};
