#include "apps/straight/measure/CSTMeasurement.h"

bool CSTMeasurement::s_bManualMeasurement = false;

CSTMeasurement::CSTMeasurement(QWidget* parent, Qt::WindowFlags flags)
    : CSTWindow(parent, flags)
{
}

CSTMeasurement::~CSTMeasurement() = default;
