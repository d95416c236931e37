#include "apps/shaft/measure/CSHMeasurementSweepController.h"

CSHMeasurementSweepController::CSHMeasurementSweepController(QObject* parent)
    : CSHMeasurementOvalController(parent)
{
}

CSHMeasurementSweepController::~CSHMeasurementSweepController() = default;
