#pragma once

#include "frame/app/CJXWindow.h"

// The regional settings screen.
class CJXMainLocalSettings : public CJXWindow {
    Q_OBJECT
public:
    explicit CJXMainLocalSettings(QWidget* parent = nullptr);
    ~CJXMainLocalSettings() override;
};
