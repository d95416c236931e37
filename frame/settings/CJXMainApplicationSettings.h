#pragma once

#include "frame/app/CJXWindow.h"

// The application settings screen.
class CJXMainApplicationSettings : public CJXWindow {
    Q_OBJECT
public:
    explicit CJXMainApplicationSettings(QWidget* parent = nullptr);
    ~CJXMainApplicationSettings() override;
};
