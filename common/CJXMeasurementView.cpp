/*
 * Holds only the out-of-line virtual destructor of the abstract measurement view.
 */
#include "common/CJXMeasurementView.h"

CJXMeasurementView::~CJXMeasurementView() = default;
