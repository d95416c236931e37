#include "apps/flat/views/CFLResultNameWidget.h"

#include <QResizeEvent>

CFLResultNameWidget::CFLResultNameWidget(QWidget* parent, Qt::WindowFlags flags)
    : CLVResultNameWidget(parent, flags)
{
}

CFLResultNameWidget::~CFLResultNameWidget() = default;

void CFLResultNameWidget::resizeEvent(QResizeEvent* event)
{
    CLVResultNameWidget::resizeEvent(event);
    // Flatness sets its name one row above value and caption, ending at
    // LABEL_BOTTOM_POSITION - 1.
    m_rectName.translate(0, -1);
}
