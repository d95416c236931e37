#pragma once

#include "devscreens/CMSWindowManager.h"

#include <QVariant>

class CJXMenu;
class CJXWindow;

// The shaft program's window manager: its screen factory, the navigation
// rules that refuse or redirect a switch before the framework performs it,
// the rule that ends the rotated train view, and the program's menu.
class CSHWindowManager : public CMSWindowManager {
public:
    // The program's own window ids; the framework's and the device screens'
    // come with the bases.
    enum : int {
        WINDOW_FEET_RESULTS = 1,
        WINDOW_RESULTS_TABLE = 2,
        WINDOW_FLANGE_EDIT = 3,
        WINDOW_THERMAL_GROWTH = 4,
        WINDOW_MOVE = 5,
        WINDOW_COUPLING_TARGETS = 6,
        WINDOW_DIAL_GAUGE_SETUP = 7,
        WINDOW_DIAL_GAUGE_TARGETS = 8,
        WINDOW_ENHANCED_RESULTS_OVERVIEW = 9,
        WINDOW_QUICK_CHECK = 13,
        WINDOW_FLANGE_CORRECTIONS = 14,
        WINDOW_TOLERANCE_TABLE = 10,
        WINDOW_COUPLING_TOLERANCES = 11,
        WINDOW_OLDER_SENSOR_FIRMWARE_UPGRADE = 12,
        WINDOW_PIPE_STRAIN_INFORMATION = 15,
        WINDOW_PIPE_STRAIN_SWEEP = 16,
        WINDOW_ALL_IN_ONE_RESULTS = 17,
        WINDOW_ENHANCED_RESULTS_TABLE = 18,
        WINDOW_RESULTS_REQUEST = 19,
        WINDOW_COUPLING_RESULTS = WINDOW_RESULTS,
        WINDOW_FILE_INFORMATION = WINDOW_FILE_INFO,
        // The framework's windows but the file information, which the
        // program makes itself, and the device screens.
        WINDOW_FRAMEWORK_FIRST = WINDOW_FILE_OPEN,
        WINDOW_FRAMEWORK_LAST = WINDOW_DETAILED_SETTINGS,
        WINDOW_DEVICE_FIRST = WINDOW_XY_VIEW,
        WINDOW_DEVICE_LAST = WINDOW_SENSOR_CHECK,
    };

    CSHWindowManager();
    ~CSHWindowManager() override;

    CJXWindow* CreateWindow(int id) override;
    bool SwitchToMethod(int id, QVariant parameter, int leaving) override;
    CJXMenu* CreateMenuMethod(CJXWindow* window) override;
    void WindowHasBeenClosed(int id) override;
    bool IsResultsWindow(int id) override;
    bool WindowNeedsDevices(int id) override;

    // Re-creates the default sensors, with a warning, when the current
    // measurement channel has no interface.
    void CheckSensorConfiguration();

    // The warning of an unreadable sensor list.
    static const char* const SENSOR_CONFIGURATION_WARNING;

private:
    bool SwitchToResults(const QVariant& parameter, int leaving, int from);
    bool SwitchToMeasurement(const QVariant& parameter, int leaving, int from);
    bool SwitchToSoftFoot(const QVariant& parameter, int leaving, int from);
    // The switch of every screen without a rule of its own.
    bool DefaultSwitch(int id, const QVariant& parameter, int leaving);
};
