/*
 * Passes the flatness program's three role numbers to the shared level table delegate's
 * constructor.
 */
#include "apps/flat/measure/CFLMeasurementTableDelegate.h"

CFLMeasurementTableDelegate::CFLMeasurementTableDelegate(QObject* parent)
    : CLVMeasurementTableDelegate(parent, ROLE_USED_TO_AVERAGE, ROLE_MANUAL_MEASUREMENT, ROLE_COLUMN_NAME)
{
}

CFLMeasurementTableDelegate::~CFLMeasurementTableDelegate() = default;
