#pragma once

#include "apps/level/app/CLVWindowManager.h"

class CJXMenu;
class CJXWindow;

// The flatness program's window manager: its screen factory and menu, and
// the framework screens it offers.
class CFLWindowManager : public CLVWindowManager {
public:
    // The program's own window ids besides the shared ones.
    enum : int {
        WINDOW_NEW_SURFACE_WIZARD = WINDOW_WIZARD,
        WINDOW_AUTO_ROUTING_OPTIONS = 5,
        WINDOW_XY_VIEW = 6,
    };

    CFLWindowManager();
    ~CFLWindowManager() override;

    // The program's manager, made on first use; null when another kind of
    // manager was installed.
    static CFLWindowManager* GetInstance();

    CJXWindow* CreateWindow(int id) override;
    CJXMenu* CreateMenuMethod(CJXWindow* window) override;

    // Ids the framework's factory makes.
    static bool IsFrameworkWindow(int id);
};
