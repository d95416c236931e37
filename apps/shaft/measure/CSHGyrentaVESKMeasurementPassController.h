#pragma once

#include "apps/shaft/measure/CSHGyrentaVESKMeasurementOvalController.h"

#include <QObject>

// The pass measurement of the Vesk rotating-shaft sensor.
// It measures as its base until its own behaviour is added.
class CSHGyrentaVESKMeasurementPassController : public CSHGyrentaVESKMeasurementOvalController {
    Q_OBJECT
public:
    explicit CSHGyrentaVESKMeasurementPassController(QObject* parent);
    ~CSHGyrentaVESKMeasurementPassController() override;
};
