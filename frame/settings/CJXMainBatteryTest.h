#pragma once

#include "frame/app/CJXWindow.h"

// The battery test screen.
class CJXMainBatteryTest : public CJXWindow {
    Q_OBJECT
public:
    explicit CJXMainBatteryTest(QWidget* parent = nullptr);
    ~CJXMainBatteryTest() override;
};
