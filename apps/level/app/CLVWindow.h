#pragma once

#include "frame/app/CJXWindow.h"

#include <QVariant>
#include <Qt>

class QWidget;

// Base of every screen of the straightness and flatness programs: Back and
// the measure key, the screen commands of the menu as the set-up, measure
// and results keys, the layout's margins and spacing, silent long joystick
// presses, and the user LEDs. Each program adds its results (and set-up)
// screens' memory.
class CLVWindow : public CJXWindow {
    Q_OBJECT
public:
    explicit CLVWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CLVWindow() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void LimitWidgetSizes() override;
    void OnMenu(int command) override;

    // The user LEDs (mask 92); false without the hardware unit.
    static bool SetOnlyTheseLedsOn(int mask);
    static bool SetLedsOff(int mask);

    // Device keys and LED masks the screens share.
    enum : int {
        KEY_LEFT = 0x3000,
        KEY_RIGHT = 0x3001,
        KEY_UP = 0x3002,
        KEY_DOWN = 0x3003,
        KEY_ENTER = 0x3008,
        KEY_BACK = 0x3009,
        KEY_SETUP = 0x300A,
        KEY_MEASURE = 0x300B,
        KEY_RESULTS = 0x300C,
        KEY_MENU = 0x300D,
        KEY_CLEAR = 0x300E,
        LEDS_USER = 92,
    };
    static constexpr int WINDOW_MEASUREMENT = 30001;
};
