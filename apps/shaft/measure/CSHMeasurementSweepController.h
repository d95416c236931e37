#pragma once

#include "apps/shaft/measure/CSHMeasurementOvalController.h"

#include <QObject>

// The default family's sweep measurement.
// It measures as its base until its own behaviour is added.
class CSHMeasurementSweepController : public CSHMeasurementOvalController {
    Q_OBJECT
public:
    explicit CSHMeasurementSweepController(QObject* parent);
    ~CSHMeasurementSweepController() override;
};
