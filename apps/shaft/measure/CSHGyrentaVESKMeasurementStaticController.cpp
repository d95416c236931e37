/*
 * Only constructs and destroys; every static behaviour comes from the template over the Vesk oval
 * controller.
 */
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementStaticController.h"

CSHGyrentaVESKMeasurementStaticController::CSHGyrentaVESKMeasurementStaticController(QObject* parent)
    : CSHGyrentaStaticControllerOf<CSHGyrentaVESKMeasurementOvalController>(parent)
{
}

CSHGyrentaVESKMeasurementStaticController::~CSHGyrentaVESKMeasurementStaticController() = default;
