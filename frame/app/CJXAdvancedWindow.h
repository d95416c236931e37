#pragma once

#include "frame/app/CJXWindow.h"

// A window that also follows memory sticks and USB keyboards.
class CJXAdvancedWindow : public CJXWindow {
    Q_OBJECT
public:
    CJXAdvancedWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXAdvancedWindow() override;

    void WindowOpen() override;
    void WindowClose() override;
    // 1 added, 0 removed.
    virtual void OnPendriveChanged(int status) = 0;
    virtual void OnUSBKeyboardChanged(int status) = 0;

public slots:
    void slotPendriveChanged(int a_iPendriveStatus);
    void slotUSBKeyboardChanged(int a_iKeyboardStatus);
};
