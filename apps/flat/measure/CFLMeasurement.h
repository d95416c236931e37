#pragma once

#include "apps/flat/app/CFLWindow.h"

#include <Qt>

class QWidget;

// Window 30001, the measurement screen, with the class-wide choice between
// sensor readings and values entered by hand.
class CFLMeasurement : public CFLWindow {
    Q_OBJECT
public:
    explicit CFLMeasurement(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLMeasurement() override;

    // Whether points are entered by hand; a new or loaded surface starts
    // with sensor readings.
    static bool s_bManualMeasurement;
};
