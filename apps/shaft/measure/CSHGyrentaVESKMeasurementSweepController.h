#pragma once

#include "apps/shaft/measure/CSHGyrentaVESKMeasurementOvalController.h"

#include <QObject>

// The sweep measurement of the Vesk rotating-shaft sensor.
// It measures as its base until its own behaviour is added.
class CSHGyrentaVESKMeasurementSweepController : public CSHGyrentaVESKMeasurementOvalController {
    Q_OBJECT
public:
    explicit CSHGyrentaVESKMeasurementSweepController(QObject* parent);
    ~CSHGyrentaVESKMeasurementSweepController() override;
};
