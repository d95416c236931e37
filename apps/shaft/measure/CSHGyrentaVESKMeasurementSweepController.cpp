#include "apps/shaft/measure/CSHGyrentaVESKMeasurementSweepController.h"

CSHGyrentaVESKMeasurementSweepController::CSHGyrentaVESKMeasurementSweepController(QObject* parent)
    : CSHGyrentaVESKMeasurementOvalController(parent)
{
}

CSHGyrentaVESKMeasurementSweepController::~CSHGyrentaVESKMeasurementSweepController() = default;
