#pragma once

#include "apps/level/tables/CLVMeasurementTableForm.h"
#include "apps/straight/measure/CSTMeasurementTableWidget.h"
#include "apps/straight/views/CSTInfoBaloon.h"

#include <QSize>
#include <QWidget>

// The measurement table screen's form, as the form compiler writes it: the
// point's balloon above the table of its readings.
class Ui_CSTMeasurementTable : public CLVMeasurementTableForm<CSTMeasurementTableWidget, CSTInfoBaloon> {
public:
    void setupUi(QWidget* CSTMeasurementTable)
    {
        SetupTableForm(CSTMeasurementTable, "CSTMeasurementTable", QSize(481, 417));
    }
};

namespace Ui {
class CSTMeasurementTable : public Ui_CSTMeasurementTable { };
} // namespace Ui
