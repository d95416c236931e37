/*
 * Hands the parent and flags to the level name widget over straightness results.
 */
#include "apps/straight/views/CSTResultNameWidget.h"

CSTResultNameWidget::CSTResultNameWidget(QWidget* parent, Qt::WindowFlags flags)
    : CLVResultNameWidget(parent, flags)
{
}

CSTResultNameWidget::~CSTResultNameWidget() = default;
