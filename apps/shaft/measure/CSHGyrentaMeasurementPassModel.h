#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"

// The pass measurement of the two-plane sensors.
// It measures as its base until its own behaviour is added.
class CSHGyrentaMeasurementPassModel : public CSHGyrentaMeasurementOvalModel {
public:
    CSHGyrentaMeasurementPassModel();
    ~CSHGyrentaMeasurementPassModel() override;
};
