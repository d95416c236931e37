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

    // LED masks the screens share.
    enum : int {
        LEDS_USER = 92,
    };
};
