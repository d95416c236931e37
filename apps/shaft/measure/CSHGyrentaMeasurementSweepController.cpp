#include "apps/shaft/measure/CSHGyrentaMeasurementSweepController.h"

CSHGyrentaMeasurementSweepController::CSHGyrentaMeasurementSweepController(QObject* parent)
    : CSHGyrentaMeasurementOvalController(parent)
{
}

CSHGyrentaMeasurementSweepController::~CSHGyrentaMeasurementSweepController() = default;
