#pragma once

#include "devscreens/CMSWindowManager.h"

#include <QVariant>

class CJXMenu;
class CJXWindow;

// The flatness program's window manager: its screen factory, the rule that
// keeps the user on the new surface wizard while there is no surface, and the
// program's menu.
class CFLWindowManager : public CMSWindowManager {
public:
    // The program's window ids.
    enum : int {
        WINDOW_NEW_SURFACE_WIZARD = 0,
        WINDOW_TOLERANCES = 1,
        WINDOW_RESULTS_STATISTICS = 2,
        WINDOW_RESULTS_TABLE = 3,
        WINDOW_MEASUREMENT_TABLE = 4,
        WINDOW_AUTO_ROUTING_OPTIONS = 5,
        WINDOW_XY_VIEW = 6,
        WINDOW_DIMENSIONS = 30000,
        WINDOW_MEASUREMENT = 30001,
        WINDOW_RESULTS = 30002,
        WINDOW_REPORT = 30005,
        WINDOW_FILE_SAVE = 30007,
        WINDOW_SENSOR_FIRMWARE = 40004,
    };

    CFLWindowManager();
    ~CFLWindowManager() override;

    // The program's manager, made on first use; null when another kind of
    // manager was installed.
    static CFLWindowManager* GetInstance();

    CJXWindow* CreateWindow(int id) override;
    bool SwitchToMethod(int id, QVariant parameter, int leaving) override;
    CJXMenu* CreateMenuMethod(CJXWindow* window) override;
    bool WindowNeedsDevices(int id) override;

    // Ids the framework's factory makes.
    static bool IsFrameworkWindow(int id);
};
