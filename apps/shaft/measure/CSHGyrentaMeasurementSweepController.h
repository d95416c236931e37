#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"

#include <QObject>

// The sweep measurement of the Gyrenta sensors.
// It measures as its base until its own behaviour is added.
class CSHGyrentaMeasurementSweepController : public CSHGyrentaMeasurementOvalController {
    Q_OBJECT
public:
    explicit CSHGyrentaMeasurementSweepController(QObject* parent);
    ~CSHGyrentaMeasurementSweepController() override;
};
