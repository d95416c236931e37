#pragma once

#include "apps/flat/measure/CFLMeasurementTableWidget.h"
#include "apps/flat/views/CFLInfoBaloon.h"
#include "apps/level/tables/CLVMeasurementTableForm.h"

#include <QSize>
#include <QWidget>

// The measurement table screen's form, as the form compiler writes it: the
// point's balloon above the table of its readings.
class Ui_CFLMeasurementTable : public CLVMeasurementTableForm<CFLMeasurementTableWidget, CFLInfoBaloon> {
public:
    void setupUi(QWidget* CFLMeasurementTable)
    {
        SetupTableForm(CFLMeasurementTable, "CFLMeasurementTable", QSize(417, 481));
    }
};

namespace Ui {
class CFLMeasurementTable : public Ui_CFLMeasurementTable { };
} // namespace Ui
