/*
 * Gives the flatness table its delegate and rewrites a row's four texts in place, leaving each
 * cell's roles, fonts and flags as they are.
 */
#include "apps/flat/measure/CFLMeasurementTableWidget.h"

#include "apps/flat/measure/CFLMeasurementTableDelegate.h"

#include <QTableWidgetItem>

CFLMeasurementTableWidget::CFLMeasurementTableWidget(QWidget* parent, Qt::WindowFlags flags)
    : CLVMeasurementTableWidget(parent, flags)
{
    // The delegate's parent is the table, so Qt deletes it together with the widget.
    setItemDelegate(new CFLMeasurementTableDelegate(this));
}

CFLMeasurementTableWidget::~CFLMeasurementTableWidget() = default;

void CFLMeasurementTableWidget::UpdateRow(
    int row, const QString& c0, const QString& c1, const QString& c2, const QString& c3)
{
    const QString texts[4] = { c0, c1, c2, c3 };
    for (int column = 0; column < 4; ++column) {
        QTableWidgetItem* cell = item(row, column);
        if (cell && cell->text() != texts[column])
            cell->setText(texts[column]);
    }
}
