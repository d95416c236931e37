#pragma once

class QKeyEvent;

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
        WIDGET_KEY_HARD_LONG_CLEAR = 0x3027,
        WIDGET_KEY_HARD_LONG_MENU = 0x302A,
        WIDGET_KEY_LAST = 0x302A
    };

    virtual ~CJXWidgetInterface();

    virtual bool OnJoystick(int key) = 0;
    virtual bool OnJoystickLong(int key) = 0;
    virtual bool OnHardKey(int key) = 0;
    virtual bool OnNumericKey(int key) = 0;

    // The hook's answer; false for keys that are no device keys.
    bool KeyReleaseEventHandler(QKeyEvent* event);
};
