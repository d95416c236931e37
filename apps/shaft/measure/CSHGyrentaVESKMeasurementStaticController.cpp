#include "apps/shaft/measure/CSHGyrentaVESKMeasurementStaticController.h"

CSHGyrentaVESKMeasurementStaticController::CSHGyrentaVESKMeasurementStaticController(QObject* parent)
    : CSHGyrentaVESKMeasurementOvalController(parent)
{
}

CSHGyrentaVESKMeasurementStaticController::~CSHGyrentaVESKMeasurementStaticController() = default;
