/*
 * Declares the static Gyrenta controller as the static-controller template over the oval
 * controller, adding only a constructor and a destructor.
 */
#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"
#include "apps/shaft/measure/CSHGyrentaStaticControllerOf.h"

#include <QObject>

// The static measurement of the Gyrenta sensors.
class CSHGyrentaMeasurementStaticController
    : public CSHGyrentaStaticControllerOf<CSHGyrentaMeasurementOvalController> {
public:
    explicit CSHGyrentaMeasurementStaticController(QObject* parent);
    ~CSHGyrentaMeasurementStaticController() override;
};
