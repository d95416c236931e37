#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"

// The pass measurement of the two-plane sensors: the samples of several passes of the laser.
class CSHGyrentaMeasurementPassModel : public CSHGyrentaMeasurementOvalModel {
public:
    CSHGyrentaMeasurementPassModel();
    ~CSHGyrentaMeasurementPassModel() override;

    // Fewer than three angles cannot carry an ellipse.
    bool ModelStop() override;
};
