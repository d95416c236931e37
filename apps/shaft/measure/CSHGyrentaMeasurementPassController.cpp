#include "apps/shaft/measure/CSHGyrentaMeasurementPassController.h"

CSHGyrentaMeasurementPassController::CSHGyrentaMeasurementPassController(QObject* parent)
    : CSHGyrentaMeasurementOvalController(parent)
{
}

CSHGyrentaMeasurementPassController::~CSHGyrentaMeasurementPassController() = default;
