#include "apps/flat/measure/CFLMeasurement.h"

bool CFLMeasurement::s_bManualMeasurement = false;

CFLMeasurement::CFLMeasurement(QWidget* parent, Qt::WindowFlags flags)
    : CFLWindow(parent, flags)
{
}

CFLMeasurement::~CFLMeasurement() = default;
