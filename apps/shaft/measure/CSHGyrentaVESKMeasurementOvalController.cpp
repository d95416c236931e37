#include "apps/shaft/measure/CSHGyrentaVESKMeasurementOvalController.h"

CSHGyrentaVESKMeasurementOvalController::CSHGyrentaVESKMeasurementOvalController(QObject* parent)
    : CSHGyrentaMeasurementOvalController(parent)
{
}

CSHGyrentaVESKMeasurementOvalController::~CSHGyrentaVESKMeasurementOvalController() = default;
