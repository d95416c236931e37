#include "apps/shaft/measure/CSHGyrentaMeasurementStaticController.h"

CSHGyrentaMeasurementStaticController::CSHGyrentaMeasurementStaticController(QObject* parent)
    : CSHGyrentaMeasurementOvalController(parent)
{
}

CSHGyrentaMeasurementStaticController::~CSHGyrentaMeasurementStaticController() = default;
