#include "frame/popups/CJXListWidget.h"

bool CJXListWidget::s_bShowNumericalShortcuts = true;

CJXListWidget::CJXListWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
{
}

CJXListWidget::~CJXListWidget() = default;
