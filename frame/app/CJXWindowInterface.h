#pragma once

class QWidget;

// The life-cycle hooks through which the window manager drives a window.
class CJXWindowInterface {
public:
    virtual ~CJXWindowInterface();

    virtual void WindowCreated() = 0;
    virtual void WindowDestroyed() = 0;
    virtual void WindowOpen() = 0;
    virtual void WindowClose() = 0;
    virtual bool CanOpen() = 0;
    virtual bool CanClose() = 0;
    virtual void OnLanguageChange() = 0;
    virtual void OnUnitsChange() = 0;
    virtual void OnFocusChange(QWidget* widget) = 0;
};
