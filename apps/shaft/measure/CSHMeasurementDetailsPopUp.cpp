#include "apps/shaft/measure/CSHMeasurementDetailsPopUp.h"

#include "basemodel/CBBaseMeasurement.h"
#include "common/CJXMeasurementModel.h"

#include <QPainter>
#include <QRect>
#include <QWidget>

CSHMeasurementDetailsPopUp::CSHMeasurementDetailsPopUp(QWidget* parent)
    : CJXModalWindow(parent)
{
}

CSHMeasurementDetailsPopUp::~CSHMeasurementDetailsPopUp() = default;

void CSHMeasurementDetailsPopUp::PaintWidget(QPainter&, const QRect&) { }

int CSHMeasurementDetailsPopUp::Exec(CBBaseMeasurement*)
{
    return RESULT_CANCELLED;
}
