#pragma once

#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "basemodel/CBMeasuredPoint.h"

struct SCouplingResult;

// The default family's sweep: the sensor logs points while the shaft turns
// and computes the ellipse itself, so the model keeps no points of its own.
class CSHMeasurementSweepModel : public CSHMeasurementOvalModel {
public:
    CSHMeasurementSweepModel();
    ~CSHMeasurementSweepModel() override;

    bool ModelStop() override;
    bool GetResult(SCouplingResult& first, SCouplingResult& second) override;
    bool AddMeasuredPoint(const CBMeasuredPoint& point, bool live = false) override;
};
