#pragma once

#include "frame/app/CJXWindow.h"

// The device settings screen.
class CJXMainDeviceSettings : public CJXWindow {
    Q_OBJECT
public:
    explicit CJXMainDeviceSettings(QWidget* parent = nullptr);
    ~CJXMainDeviceSettings() override;
};
