#include "apps/flat/results/CFLTolerancesTableWidget.h"

#include "apps/flat/results/CFLTolerancesTableDelegate.h"

#include <QSize>

CFLTolerancesTableWidget::CFLTolerancesTableWidget(QWidget* parent, Qt::WindowFlags flags)
    : CLVTolerancesTableWidget(parent, flags)
{
    setItemDelegate(new CFLTolerancesTableDelegate(this));
}

CFLTolerancesTableWidget::~CFLTolerancesTableWidget() = default;

int CFLTolerancesTableWidget::ValueColumnWidth(int width) const
{
    // The viewport's width as the current size gives it: a hidden table lays
    // its viewport out only when shown.
    return maximumViewportSize().width() - width - 3;
}
