#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"

// The static measurement of the two-plane sensors.
// It measures as its base until its own behaviour is added.
class CSHGyrentaMeasurementStaticModel : public CSHGyrentaMeasurementOvalModel {
public:
    CSHGyrentaMeasurementStaticModel();
    ~CSHGyrentaMeasurementStaticModel() override;
};
