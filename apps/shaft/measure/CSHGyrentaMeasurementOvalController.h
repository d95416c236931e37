#pragma once

#include "apps/shaft/measure/CSHMeasurementOvalController.h"

#include <QObject>

// The oval measurement of the Gyrenta sensors and the base of the two-plane controllers.
// It measures as its base until its own behaviour is added.
class CSHGyrentaMeasurementOvalController : public CSHMeasurementOvalController {
    Q_OBJECT
public:
    explicit CSHGyrentaMeasurementOvalController(QObject* parent);
    ~CSHGyrentaMeasurementOvalController() override;
};
