#include "apps/level/tables/CLVMeasurementTableWidget.h"

CLVMeasurementTableWidget::CLVMeasurementTableWidget(QWidget* parent, Qt::WindowFlags flags)
    : CLVTextTable(parent, flags)
{
}

CLVMeasurementTableWidget::~CLVMeasurementTableWidget() = default;

bool CLVMeasurementTableWidget::OnJoystick(int key)
{
    const int row = currentRow();
    const int column = currentColumn();
    switch (key) {
    case 0x3000:
    case 0x3001:
        return false;
    case 0x3002:
        // Row 0 holds the column names.
        if (row - 1 >= 1) {
            setCurrentCell(row - 1, column);
            update();
        }
        return true;
    case 0x3003:
        // Rows without a reading are never entered.
        if (row + 1 < ReadingRowCount() + 1) {
            setCurrentCell(row + 1, column);
            update();
        }
        return true;
    default:
        return CLVTextTable::OnJoystick(key);
    }
}
