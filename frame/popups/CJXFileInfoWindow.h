#pragma once

#include "frame/app/CJXWindow.h"

// The screen that describes the current document.
class CJXFileInfoWindow : public CJXWindow {
    Q_OBJECT
public:
    CJXFileInfoWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXFileInfoWindow() override;
};
