#pragma once

#include "apps/level/app/CLVWindow.h"

#include <Qt>

class CJXMenu;
class QWidget;

// Base of every screen of the flatness program: the shared levelling screen
// with the results key and the zoom entries of the menu.
class CFLWindow : public CLVWindow {
    Q_OBJECT
public:
    explicit CFLWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLWindow() override;

    bool OnHardKey(int key) override;
    void OnMenu(int command) override;
    void InitializeMenu(CJXMenu& menu) override;

    // Whether the menu offers the zoom of the surface.
    virtual bool IsZoomAllowed();

    // Menu items the screens share.
    enum : int {
        MENU_ZOOM = 9,
        MENU_ZOOM_IN = 10,
        MENU_ZOOM_OUT = 11,
        MENU_ZOOM_ALL = 12,
    };
};
