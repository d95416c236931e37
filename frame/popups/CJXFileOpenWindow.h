#pragma once

#include "frame/app/CJXWindow.h"

// The screen on which a stored document is chosen and opened.
class CJXFileOpenWindow : public CJXWindow {
    Q_OBJECT
public:
    CJXFileOpenWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXFileOpenWindow() override;
};
