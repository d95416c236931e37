#pragma once

#include "common/CJXDeviceKeys.h"

#include <QtPlugin>

class QKeyEvent;
class QPainter;
class QRect;
class QWidget;

// Routes the device key codes of key releases to the key hooks.
class CJXWidgetInterface : public CJXDeviceKeys {
public:
    virtual ~CJXWidgetInterface();

    // Calls the hook of the event's key, accepts the event when the hook
    // took it and ignores it otherwise; false for a null event.
    virtual bool KeyReleaseEventHandler(QKeyEvent* event);
    virtual void PaintWidget(QPainter& painter, const QRect& rect) = 0;
    virtual bool OnJoystick(int key) = 0;
    virtual bool OnJoystickLong(int key) = 0;
    virtual bool OnHardKey(int key) = 0;
    virtual bool OnNumericKey(int key) = 0;
    // A held direction repeats; by default like its first long press.
    virtual bool OnJoystickLongRepeat(int key);

    // PC keyboard F2, F3, F4 and F10 as the device's function and menu keys.
    static int MapKeyCodes(int key);
    // Whether the routing claims the key of the event.
    static bool IsOurInputEvent(QKeyEvent* event);
    // Posts a key release to target, else to the focus widget, else to the
    // application object.
    static void SendKeyEvent(QWidget* target, int key, int count);
};

Q_DECLARE_INTERFACE(CJXWidgetInterface, "CJXWidgetInterface")
