#pragma once

#include "apps/level/app/CLVWindowManager.h"

class CJXMenu;
class CJXWindow;

// The straightness program's window manager: its screen factory and menu,
// and the move screen's need of the devices.
class CSTWindowManager : public CLVWindowManager {
public:
    // The program's own window ids besides the shared ones.
    enum : int {
        WINDOW_NEW_LINE_WIZARD = WINDOW_WIZARD,
        WINDOW_MEASUREMENT_OPTIONS = 5,
        WINDOW_SETUP_TABLE = 6,
        WINDOW_MOVE = 7,
        WINDOW_XY_VIEW = 8,
        WINDOW_XY_VIEW_GYRENTA = 9,
        WINDOW_FRAMEWORK_FIRST = WINDOW_FILE_OPEN,
        WINDOW_FRAMEWORK_LAST = WINDOW_FILE_INFO,
        WINDOW_DEVICE_FIRST = CMSWindowManager::WINDOW_XY_VIEW,
        WINDOW_DEVICE_LAST = WINDOW_SENSOR_CHECK,
    };

    CSTWindowManager();
    ~CSTWindowManager() override;

    CJXWindow* CreateWindow(int id) override;
    CJXMenu* CreateMenuMethod(CJXWindow* window) override;
    bool WindowNeedsDevices(int id) override;
};
