#pragma once

#include "apps/straight/app/CSTWindow.h"

// The measurement screen (window 30001).
class CSTMeasurement : public CSTWindow {
    Q_OBJECT
public:
    explicit CSTMeasurement(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTMeasurement() override;

    // Whether points are entered by hand; a new document starts with the
    // sensor again.
    static bool s_bManualMeasurement;
};
