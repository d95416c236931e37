#pragma once

#include "devscreens/CMSWindowManager.h"

#include <QVariant>

// Base of the two levelling programs' window managers: the window ids they
// share, the rule that keeps the user on the program's new line or surface
// wizard (window 0) while there is no grid, and the measurement screen's
// need of the devices. Each program adds its screen factory and menu.
class CLVWindowManager : public CMSWindowManager {
public:
    enum : int {
        WINDOW_WIZARD = 0,
        WINDOW_TOLERANCES = 1,
        WINDOW_RESULTS_STATISTICS = 2,
        WINDOW_RESULTS_TABLE = 3,
        WINDOW_MEASUREMENT_TABLE = 4,
    };

    CLVWindowManager();
    ~CLVWindowManager() override;

    bool SwitchToMethod(int id, QVariant parameter, int leaving) override;
    bool WindowNeedsDevices(int id) override;
};
