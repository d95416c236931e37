#pragma once

#include "apps/shaft/measure/CSHGyrentaStaticControllerOf.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementOvalController.h"

#include <QObject>

// The static measurement of the Vesk rotating-shaft sensor: single averaged
// points at eight positions.
class CSHGyrentaVESKMeasurementStaticController
    : public CSHGyrentaStaticControllerOf<CSHGyrentaVESKMeasurementOvalController> {
public:
    explicit CSHGyrentaVESKMeasurementStaticController(QObject* parent);
    ~CSHGyrentaVESKMeasurementStaticController() override;
};
