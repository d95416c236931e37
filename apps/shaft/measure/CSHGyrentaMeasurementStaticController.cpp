/*
 * Passes the parent to the static template built on the oval controller and keeps no state of its
 * own.
 */
#include "apps/shaft/measure/CSHGyrentaMeasurementStaticController.h"

CSHGyrentaMeasurementStaticController::CSHGyrentaMeasurementStaticController(QObject* parent)
    : CSHGyrentaStaticControllerOf<CSHGyrentaMeasurementOvalController>(parent)
{
}

CSHGyrentaMeasurementStaticController::~CSHGyrentaMeasurementStaticController() = default;
