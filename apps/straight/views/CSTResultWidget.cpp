#include "apps/straight/views/CSTResultWidget.h"

#include <QPoint>
#include <QResizeEvent>

// The value picture of the straightness measurement and move screens.
CSTResultWidget::CSTResultWidget(QWidget* parent, Qt::WindowFlags flags)
    : CLVResultWidget(parent, flags, 0x0900A000)
{
}

CSTResultWidget::~CSTResultWidget() = default;

void CSTResultWidget::resizeEvent(QResizeEvent* event)
{
    // The full height of the line: 120 pixels of value, 30 of caption.
    PlaceLabels(QRect(QPoint(-124, LABEL_TOP_POSITION), QPoint(-5, LABEL_BOTTOM_POSITION)),
        QRect(QPoint(-169, LABEL_TOP_POSITION), QPoint(-140, LABEL_BOTTOM_POSITION)));
    CLVResultWidget::resizeEvent(event);
}
