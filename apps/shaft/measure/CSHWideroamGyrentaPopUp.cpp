#include "apps/shaft/measure/CSHWideroamGyrentaPopUp.h"

#include "basemodel/CBBaseMeasurement.h"
#include "common/CJXMeasurementModel.h"

#include <QPainter>
#include <QRect>
#include <QWidget>

CSHWideroamGyrentaPopUp::CSHWideroamGyrentaPopUp(QWidget* parent, CJXMeasurementModel*, bool, bool)
    : CJXModalWindow(parent)
{
}

CSHWideroamGyrentaPopUp::~CSHWideroamGyrentaPopUp() = default;

void CSHWideroamGyrentaPopUp::PaintWidget(QPainter&, const QRect&) { }

int CSHWideroamGyrentaPopUp::Exec()
{
    return RESULT_CANCELLED;
}
