#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"

#include <QObject>

// The pass measurement of the Gyrenta sensors.
// It measures as its base until its own behaviour is added.
class CSHGyrentaMeasurementPassController : public CSHGyrentaMeasurementOvalController {
    Q_OBJECT
public:
    explicit CSHGyrentaMeasurementPassController(QObject* parent);
    ~CSHGyrentaMeasurementPassController() override;
};
