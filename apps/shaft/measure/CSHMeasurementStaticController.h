#pragma once

#include "apps/shaft/measure/CSHMeasurementOvalController.h"

#include <QObject>

// The default family's static measurement.
// It measures as its base until its own behaviour is added.
class CSHMeasurementStaticController : public CSHMeasurementOvalController {
    Q_OBJECT
public:
    explicit CSHMeasurementStaticController(QObject* parent);
    ~CSHMeasurementStaticController() override;
};
