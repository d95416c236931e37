#pragma once

#include "frame/app/CJXWindow.h"

#include <QVariant>
#include <Qt>

class CJXMenu;
class QWidget;

// Base of every screen of the flatness program: the measurement and results
// keys and their menu commands, Back, the zoom entries of the menu, the
// layout spacing, silent long joystick presses, and the user LEDs.
class CFLWindow : public CJXWindow {
    Q_OBJECT
public:
    explicit CFLWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLWindow() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    void LimitWidgetSizes() override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;

    // Whether the menu offers the zoom of the surface.
    virtual bool IsZoomAllowed();

    // The user LEDs (mask 92); false without the hardware unit.
    static bool SetOnlyTheseLedsOn(int mask);
    static bool SetLedsOff(int mask);

    // Device keys, menu items and LED masks the screens share.
    enum : int {
        KEY_LEFT = 0x3000,
        KEY_RIGHT = 0x3001,
        KEY_UP = 0x3002,
        KEY_DOWN = 0x3003,
        KEY_ENTER = 0x3008,
        KEY_BACK = 0x3009,
        KEY_DIMENSIONS = 0x300A,
        KEY_MEASURE = 0x300B,
        KEY_RESULTS = 0x300C,
        KEY_MENU = 0x300D,
        KEY_CLEAR = 0x300E,
        MENU_ZOOM = 9,
        MENU_ZOOM_IN = 10,
        MENU_ZOOM_OUT = 11,
        MENU_ZOOM_ALL = 12,
        LEDS_USER = 92,
    };
};
