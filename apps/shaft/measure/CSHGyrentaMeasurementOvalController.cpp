#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"

CSHGyrentaMeasurementOvalController::CSHGyrentaMeasurementOvalController(QObject* parent)
    : CSHMeasurementOvalController(parent)
{
}

CSHGyrentaMeasurementOvalController::~CSHGyrentaMeasurementOvalController() = default;
