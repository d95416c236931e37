#pragma once

#include "apps/shaft/measure/CSHMeasurementOvalModel.h"

// The default family's sweep: the sensor logs points while the shaft turns.
// It measures as its base until its own behaviour is added.
class CSHMeasurementSweepModel : public CSHMeasurementOvalModel {
public:
    CSHMeasurementSweepModel();
    ~CSHMeasurementSweepModel() override;
};
