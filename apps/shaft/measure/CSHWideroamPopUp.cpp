#include "apps/shaft/measure/CSHWideroamPopUp.h"

#include "basemodel/CBBaseMeasurement.h"
#include "common/CJXMeasurementModel.h"

#include <QPainter>
#include <QRect>
#include <QWidget>

CSHWideroamPopUp::CSHWideroamPopUp(QWidget* parent, CJXMeasurementModel*, bool)
    : CJXModalWindow(parent)
{
}

CSHWideroamPopUp::~CSHWideroamPopUp() = default;

void CSHWideroamPopUp::PaintWidget(QPainter&, const QRect&) { }

int CSHWideroamPopUp::Exec()
{
    return RESULT_CANCELLED;
}
