#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"

// The sweep of the two-plane sensors.
// It measures as its base until its own behaviour is added.
class CSHGyrentaMeasurementSweepModel : public CSHGyrentaMeasurementOvalModel {
public:
    CSHGyrentaMeasurementSweepModel();
    ~CSHGyrentaMeasurementSweepModel() override;
};
