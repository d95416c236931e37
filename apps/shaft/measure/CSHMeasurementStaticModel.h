#pragma once

#include "apps/shaft/measure/CSHMeasurementOvalModel.h"

// The default family's static measurement: points at chosen shaft positions.
// It measures as its base until its own behaviour is added.
class CSHMeasurementStaticModel : public CSHMeasurementOvalModel {
public:
    CSHMeasurementStaticModel();
    ~CSHMeasurementStaticModel() override;
};
