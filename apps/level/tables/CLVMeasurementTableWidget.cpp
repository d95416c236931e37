/*
 * Implements row bookkeeping and cursor keys for the reading table. Rows are appended through the
 * text table's row builder. Emptying the table also resets the reading-row count. The joystick
 * handler keeps the current cell between row 1 and m_iMeasurementRowCount, and returns left and
 * right unhandled.
 */
#include "apps/level/tables/CLVMeasurementTableWidget.h"

CLVMeasurementTableWidget::CLVMeasurementTableWidget(QWidget* parent, Qt::WindowFlags flags)
    : CLVTextTable(parent, flags)
{
}

CLVMeasurementTableWidget::~CLVMeasurementTableWidget() = default;

void CLVMeasurementTableWidget::AddTextRow(
    const QString& t0, const QString& t1, const QString& t2, const QString& t3)
{
    AppendTextRow({ t0, t1, t2, t3 });
}

void CLVMeasurementTableWidget::RemoveAllRows()
{
    RemoveAll();
    // Resetting the count keeps OnJoystick's bound on down moves in step with the emptied table.
    m_iMeasurementRowCount = 0;
}

bool CLVMeasurementTableWidget::OnJoystick(int key)
{
    const int row = currentRow();
    const int column = currentColumn();
    switch (key) {
    case WIDGET_KEY_LEFT:
    case WIDGET_KEY_RIGHT:
        return false;
    case WIDGET_KEY_UP:
        // Row 0 holds the column names.
        if (row - 1 >= 1) {
            setCurrentCell(row - 1, column);
            update();
        }
        return true;
    case WIDGET_KEY_DOWN:
        // Rows without a reading are never entered.
        if (row + 1 < m_iMeasurementRowCount + 1) {
            setCurrentCell(row + 1, column);
            update();
        }
        return true;
    default:
        return CLVTextTable::OnJoystick(key);
    }
}
