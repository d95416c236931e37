#include "apps/shaft/measure/CSHGyrentaVESKMeasurementPassController.h"

CSHGyrentaVESKMeasurementPassController::CSHGyrentaVESKMeasurementPassController(QObject* parent)
    : CSHGyrentaVESKMeasurementOvalController(parent)
{
}

CSHGyrentaVESKMeasurementPassController::~CSHGyrentaVESKMeasurementPassController() = default;
