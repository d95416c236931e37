#pragma once

#include "frame/app/CJXWindow.h"

// The printer settings screen.
class CJXMainPrinterSettings : public CJXWindow {
    Q_OBJECT
public:
    explicit CJXMainPrinterSettings(QWidget* parent = nullptr);
    ~CJXMainPrinterSettings() override;
};
