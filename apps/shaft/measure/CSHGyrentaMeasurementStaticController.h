#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"

#include <QObject>

// The static measurement of the Gyrenta sensors.
// It measures as its base until its own behaviour is added.
class CSHGyrentaMeasurementStaticController : public CSHGyrentaMeasurementOvalController {
public:
    explicit CSHGyrentaMeasurementStaticController(QObject* parent);
    ~CSHGyrentaMeasurementStaticController() override;
};
