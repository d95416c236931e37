#pragma once

#include "frame/app/CJXWindow.h"

// The screen from which another measuring program is started.
class CJXMainApplicationManager : public CJXWindow {
    Q_OBJECT
public:
    explicit CJXMainApplicationManager(QWidget* parent = nullptr);
    ~CJXMainApplicationManager() override;
};
