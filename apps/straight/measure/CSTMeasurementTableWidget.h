#pragma once

#include "apps/level/tables/CLVMeasurementTableWidget.h"

#include <QString>
#include <Qt>

class QWidget;

// The straightness program's measurement table: four columns, the header in
// row 0 and one row per reading of the focused point below it.
class CSTMeasurementTableWidget : public CLVMeasurementTableWidget {
    Q_OBJECT
public:
    explicit CSTMeasurementTableWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTMeasurementTableWidget() override;

    // Texts of columns 2, 3, 0 and 1; an empty text keeps the cell (the
    // flatness table replaces every text that differs instead).
    void UpdateTextRow(int row, const QString& t2, const QString& t3, const QString& t0, const QString& t1);
};
