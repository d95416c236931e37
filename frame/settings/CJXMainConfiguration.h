#pragma once

#include "frame/app/CJXWindow.h"

// The main menu.
class CJXMainConfiguration : public CJXWindow {
    Q_OBJECT
public:
    explicit CJXMainConfiguration(QWidget* parent = nullptr);
    ~CJXMainConfiguration() override;
};
