#include "apps/level/results/CLVTolerancesTableWidget.h"

#include <QTableWidgetItem>

CLVTolerancesTableWidget::CLVTolerancesTableWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXPropertiesTable(parent, flags)
{
}

CLVTolerancesTableWidget::~CLVTolerancesTableWidget() = default;

bool CLVTolerancesTableWidget::OnJoystick(int key)
{
    if (IsFrozen())
        return true;
    int row = currentRow();
    const int column = currentColumn() < 0 ? 0 : currentColumn();
    switch (key) {
    case 0x3002:
        if (row <= 0)
            return true;
        --row;
        break;
    case 0x3003:
        if (row + 1 >= rowCount())
            return true;
        ++row;
        break;
    default:
        return false;
    }
    setCurrentCell(row, column);
    update();
    return true;
}

void CLVTolerancesTableWidget::SetAlignment(int alignment)
{
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem* cell = item(r, c))
                cell->setData(Qt::TextAlignmentRole, alignment);
        }
    }
}

void CLVTolerancesTableWidget::SetFirstColumnWidth(int width)
{
    setColumnWidth(0, width);
    setColumnWidth(1, ValueColumnWidth(width));
}
