#pragma once

#include "frame/app/CJXWindow.h"

#include <QVariant>
#include <Qt>

class QWidget;

// Base of every screen of the straightness program: the set-up, measure and
// results keys and their menu commands, Back guarded by CanClose, the layout
// spacing, silent long joystick presses, and the tolerance LEDs.
class CSTWindow : public CJXWindow {
    Q_OBJECT
public:
    explicit CSTWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTWindow() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool SwitchToPrevious(QVariant parameter) override;
    void LimitWidgetSizes() override;
    void OnMenu(int command) override;

    // The user LEDs (mask 92); false without the hardware unit.
    static bool SetOnlyTheseLedsOn(int mask);
    static bool SetLedsOff(int mask);
    // The user LEDs outside the mask go off, those in it blink; never the
    // Bluetooth LED.
    static bool SetLedsBlinking(int mask);

    // The hint that the 0 key shows the horizontal results, with the
    // two-axis sensor only.
    void ShowHorizontalResultsHint();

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
        LED_BLUETOOTH = 32,
    };
    static constexpr int WINDOW_MEASUREMENT = 30001;
    static constexpr int HORIZONTAL_HINT_SECONDS = 2;
};
