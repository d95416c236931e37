#include "apps/flat/views/CFLResultWidget.h"

#include <QPoint>
#include <QRect>
#include <QResizeEvent>

// Flatness draws its measurement value on a picture of its own.
CFLResultWidget::CFLResultWidget(QWidget* parent, Qt::WindowFlags flags)
    : CLVResultWidget(parent, flags, 0x9018002)
{
}

CFLResultWidget::~CFLResultWidget() = default;

void CFLResultWidget::resizeEvent(QResizeEvent* event)
{
    // The flatness picture's value line is lower and narrower: 15 rows from
    // row 10, 100 pixels of value and 27 of caption.
    PlaceLabels(QRect(QPoint(-103, 10), QPoint(-4, LABEL_BOTTOM_POSITION)),
        QRect(QPoint(-131, 10), QPoint(-105, LABEL_BOTTOM_POSITION)));
    CLVResultWidget::resizeEvent(event);
}
