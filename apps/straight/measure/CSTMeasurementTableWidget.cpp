/*
 * Is the straightness measurement table widget. It installs this program's cell delegate and fills
 * a row's four cells from texts given in a fixed, reordered sequence.
 */
#include "apps/straight/measure/CSTMeasurementTableWidget.h"

#include "apps/straight/measure/CSTMeasurementTableDelegate.h"

#include <QTableWidgetItem>

CSTMeasurementTableWidget::CSTMeasurementTableWidget(QWidget* parent, Qt::WindowFlags flags)
    : CLVMeasurementTableWidget(parent, flags)
{
    // The delegate has the table as its parent, so it is deleted along with the table.
    setItemDelegate(new CSTMeasurementTableDelegate(this));
}

CSTMeasurementTableWidget::~CSTMeasurementTableWidget() = default;

void CSTMeasurementTableWidget::UpdateTextRow(
    int row, const QString& t2, const QString& t3, const QString& t0, const QString& t1)
{
    // Puts the texts back into column order: the first text is for column 2, then column 3, then
    // column 0, then column 1.
    const QString texts[4] = { t0, t1, t2, t3 };
    for (int column = 0; column < 4; ++column) {
        QTableWidgetItem* cell = item(row, column);
        // Cells that do not exist are skipped. An empty text leaves the cell's current text
        // unchanged.
        if (cell && !texts[column].isEmpty())
            cell->setData(Qt::DisplayRole, texts[column]);
    }
}
