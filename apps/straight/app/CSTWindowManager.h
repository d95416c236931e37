#pragma once

#include "devscreens/CMSWindowManager.h"

#include <QVariant>

class CJXMenu;
class CJXWindow;

// The straightness program's window manager: its screen factory, the rule
// that keeps the user on the new line wizard while there is no line, and the
// program's menu.
class CSTWindowManager : public CMSWindowManager {
public:
    // The program's window ids.
    enum : int {
        WINDOW_NEW_LINE_WIZARD = 0,
        WINDOW_TOLERANCES = 1,
        WINDOW_RESULTS_STATISTICS = 2,
        WINDOW_RESULTS_TABLE = 3,
        WINDOW_MEASUREMENT_TABLE = 4,
        WINDOW_MEASUREMENT_OPTIONS = 5,
        WINDOW_SETUP_TABLE = 6,
        WINDOW_MOVE = 7,
        WINDOW_XY_VIEW = 8,
        WINDOW_XY_VIEW_GYRENTA = 9,
        WINDOW_DIMENSIONS = 30000,
        WINDOW_MEASUREMENT = 30001,
        WINDOW_RESULTS = 30002,
        WINDOW_REPORT = 30005,
        WINDOW_FILE_SAVE = 30007,
        WINDOW_FRAMEWORK_FIRST = 30006,
        WINDOW_FRAMEWORK_LAST = 30018,
        WINDOW_DEVICE_FIRST = 40000,
        WINDOW_DEVICE_LAST = 40005,
    };

    CSTWindowManager();
    ~CSTWindowManager() override;

    CJXWindow* CreateWindow(int id) override;
    bool SwitchToMethod(int id, QVariant parameter, int leaving) override;
    CJXMenu* CreateMenuMethod(CJXWindow* window) override;
    bool WindowNeedsDevices(int id) override;
};
