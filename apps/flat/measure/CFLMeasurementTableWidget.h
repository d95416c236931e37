#pragma once

#include "apps/level/tables/CLVMeasurementTableWidget.h"

#include <QString>
#include <Qt>

class QWidget;

// The flatness program's measurement table: four columns, the column names
// in row 0 and the readings of the focused point below.
class CFLMeasurementTableWidget : public CLVMeasurementTableWidget {
    Q_OBJECT
public:
    explicit CFLMeasurementTableWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLMeasurementTableWidget() override;

    // Replaces the texts of the row's cells that differ; missing cells are
    // skipped, everything else of a cell stays. (The straightness table
    // keeps a cell on an empty text instead.)
    void UpdateRow(int row, const QString& c0, const QString& c1, const QString& c2, const QString& c3);
};
