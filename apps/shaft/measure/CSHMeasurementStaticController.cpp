#include "apps/shaft/measure/CSHMeasurementStaticController.h"

CSHMeasurementStaticController::CSHMeasurementStaticController(QObject* parent)
    : CSHMeasurementOvalController(parent)
{
}

CSHMeasurementStaticController::~CSHMeasurementStaticController() = default;
