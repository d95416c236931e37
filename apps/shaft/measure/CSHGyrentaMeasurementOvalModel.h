#pragma once

#include "apps/shaft/measure/CSHMeasurementOvalModel.h"

// The oval measurement of the two-plane sensors, evaluated on the instrument.
// It measures as its base until its own behaviour is added.
class CSHGyrentaMeasurementOvalModel : public CSHMeasurementOvalModel {
public:
    CSHGyrentaMeasurementOvalModel();
    ~CSHGyrentaMeasurementOvalModel() override;
};
