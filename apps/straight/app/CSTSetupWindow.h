#pragma once

#include "apps/straight/app/CSTWindow.h"

class CJXMenu;

// Base of the two setup screens (dimensions and setup table): the set-up key
// cycles between them, and both share the point commands of the menu and the
// choice of the sensor.
class CSTSetupWindow : public CSTWindow {
    Q_OBJECT
public:
    enum ESetupScreen : int { SETUP_DIMENSIONS = 0, SETUP_TABLE = 1 };

    explicit CSTSetupWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTSetupWindow() override;

    bool OnHardKey(int key) override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    virtual void UpdateSetupView() = 0;
    virtual void InitializeSetupMenu(CJXMenu& menu) = 0;
    // The key that started the editor (a typed digit), 0 from the menu.
    virtual void EditPointName(int initialKey) = 0;
    virtual void EditPointOffset(int initialKey) = 0;
    virtual void EditPointState(int initialKey) = 0;
    virtual void EditPointPosition(int initialKey) = 0;

    // Switches to setup screen 0 or 1 and remembers it; false (and the
    // remembered screen kept) when nothing switched.
    static bool SwitchToScreen(int screen);
    // The screen the set-up key moves to from a setup screen.
    static int GetNextScreen();

    void ToggleFocusedPointFixed();
    void ChangeToVeskGyrSensor();
    void ChangeToBrixelSensor();

    // Menu commands.
    enum : int {
        MENU_INSERT_POINT = 1,
        MENU_REMOVE_POINT = 2,
        MENU_POINT = 3,
        MENU_NEW_LINE = 4,
        MENU_BRIXEL_SENSOR = 7,
        MENU_VESKGYR_SENSOR = 8,
        MENU_POINT_NAME = 9,
        MENU_POINT_POSITION = 10,
        MENU_POINT_FIXED = 11,
        MENU_POINT_VISIBLE = 12,
        MENU_POINT_OFFSET = 13,
        MENU_DIMENSIONS = 14,
        MENU_SETUP_TABLE = 15,
        MENU_TOLERANCES = 16,
    };
    static constexpr int SENSOR_HINT_SECONDS = 10;

    static const int s_aScreenID[2];
    static int s_eCurrentScreen;
    static int s_eForcedNextScreen;
};
