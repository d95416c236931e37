#pragma once

#include "apps/shaft/measure/CSHGyrentaVESKMeasurementOvalController.h"

#include <QObject>

// The static measurement of the Vesk rotating-shaft sensor.
// It measures as its base until its own behaviour is added.
class CSHGyrentaVESKMeasurementStaticController : public CSHGyrentaVESKMeasurementOvalController {
    Q_OBJECT
public:
    explicit CSHGyrentaVESKMeasurementStaticController(QObject* parent);
    ~CSHGyrentaVESKMeasurementStaticController() override;
};
