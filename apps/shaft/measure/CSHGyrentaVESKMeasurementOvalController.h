#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"

#include <QObject>

// The oval measurement of the Vesk rotating-shaft sensor and the base of its other methods.
// It measures as its base until its own behaviour is added.
class CSHGyrentaVESKMeasurementOvalController : public CSHGyrentaMeasurementOvalController {
    Q_OBJECT
public:
    explicit CSHGyrentaVESKMeasurementOvalController(QObject* parent);
    ~CSHGyrentaVESKMeasurementOvalController() override;
};
