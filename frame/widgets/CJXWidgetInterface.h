#pragma once

#include <QtPlugin>

class QKeyEvent;
class QPainter;
class QRect;
class QWidget;

// Routes the device key codes of key releases to the key hooks.
class CJXWidgetInterface {
public:
    // Device key codes that the routing distinguishes.
    enum : int {
        WIDGET_KEY_FIRST = 0x3000,
        WIDGET_KEY_JOYSTICK_LAST = 0x3003,
        WIDGET_KEY_JOYSTICK_LONG_FIRST = 0x3004,
        WIDGET_KEY_JOYSTICK_LONG_LAST = 0x3007,
        WIDGET_KEY_HARD_FIRST = 0x3008,
        WIDGET_KEY_HARD_LAST = 0x300E,
        WIDGET_KEY_NUMERIC_FIRST = 0x300F,
        WIDGET_KEY_NUMERIC_LAST = 0x301A,
        WIDGET_KEY_NUMERIC_LONG_ONE = 0x301B,
        WIDGET_KEY_NUMERIC_LONG_MINUS = 0x3025,
        WIDGET_KEY_NUMERIC_LONG_POINT = 0x3026,
        WIDGET_KEY_HARD_LONG_CLEAR = 0x3027,
        WIDGET_KEY_HARD_LONG_MENU = 0x302A,
        WIDGET_KEY_LAST = 0x302A,

        WIDGET_KEY_FIRST_SCREEN = 0x300A,
        WIDGET_KEY_SECOND_SCREEN = 0x300B,
        WIDGET_KEY_THIRD_SCREEN = 0x300C,
        WIDGET_KEY_MENU = 0x300D
    };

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
