#pragma once

#include "frame/app/CJXWindow.h"

// The detailed settings screen.
class CJXMainDetailedSettings : public CJXWindow {
    Q_OBJECT
public:
    explicit CJXMainDetailedSettings(QWidget* parent = nullptr);
    ~CJXMainDetailedSettings() override;
};
