#pragma once

#include "frame/app/CJXWindow.h"

// The screen on which the document is saved under a name.
class CJXFileSaveWindow : public CJXWindow {
    Q_OBJECT
public:
    CJXFileSaveWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXFileSaveWindow() override;
};
