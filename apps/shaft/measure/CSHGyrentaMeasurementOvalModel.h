#pragma once

#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "basemodel/CBMeasuredPoint.h"

// The oval measurement of the two-plane sensors, evaluated on the instrument:
// the points enter the measurement's ellipse, corrected by the extend point of
// the extended measuring range, and the ellipse is fitted here.
class CSHGyrentaMeasurementOvalModel : public CSHMeasurementOvalModel {
public:
    CSHGyrentaMeasurementOvalModel();
    ~CSHGyrentaMeasurementOvalModel() override;

    void ResetModelState() override;
    bool AddMeasuredPoint(const CBMeasuredPoint& point, bool live = false) override;
    bool CalculateEllipse() override;

    // Forgets the result values a sensor may have sent, so that the local fit counts.
    void ClearResults();
};
