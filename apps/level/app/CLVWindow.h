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
        KEY_LEFT = WIDGET_KEY_LEFT,
        KEY_RIGHT = WIDGET_KEY_RIGHT,
        KEY_UP = WIDGET_KEY_UP,
        KEY_DOWN = WIDGET_KEY_DOWN,
        KEY_ENTER = WIDGET_KEY_ENTER,
        KEY_BACK = WIDGET_KEY_BACK,
        KEY_SETUP = WIDGET_KEY_FIRST_SCREEN,
        KEY_MEASURE = WIDGET_KEY_SECOND_SCREEN,
        KEY_RESULTS = WIDGET_KEY_THIRD_SCREEN,
        KEY_MENU = WIDGET_KEY_MENU,
        KEY_CLEAR = WIDGET_KEY_CLEAR,
        LEDS_USER = 92,
    };
    static constexpr int WINDOW_MEASUREMENT = 30001;
};
