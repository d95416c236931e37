#pragma once

#include "apps/level/tables/CLVMeasurementTableDelegate.h"

class QObject;

// Paints a cell of the flatness program's measurement table: the caption,
// normal or focused bar, the average and manual marks, then the text.
class CFLMeasurementTableDelegate : public CLVMeasurementTableDelegate {
public:
    // The flatness program's own numbering: the caption row is 38 here, 40
    // in the straightness program, which also marks extended and move
    // readings.
    enum ERole : int {
        ROLE_USED_TO_AVERAGE = 36,
        ROLE_MANUAL_MEASUREMENT = 37,
        ROLE_COLUMN_NAME = 38,
    };

    explicit CFLMeasurementTableDelegate(QObject* parent);
    ~CFLMeasurementTableDelegate() override;
};
