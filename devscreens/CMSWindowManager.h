#pragma once

#include "frame/app/CJXWindowManager.h"

#include <QVariant>

class CJXWindow;

// The window manager of the device screens. The programs derive their own
// managers from it and hand it the device-screen ids; the generic firmware
// upgrade id becomes the wizard that fits the sensor on the current channel
// when it is switched to.
class CMSWindowManager : public CJXWindowManager {
public:
    enum : int {
        WINDOW_XY_VIEW = 40000,
        WINDOW_XY_VIEW_GYRENTA = 40001,
        WINDOW_SENSOR_FIRMWARE_UPGRADE = 40002,
        WINDOW_DORV_SENSOR_FIRMWARE_UPGRADE = 40003,
        WINDOW_FIRMWARE_UPGRADE = 40004,
        WINDOW_SENSOR_CHECK = 40005
    };

    CMSWindowManager();
    ~CMSWindowManager() override;

    // The program's manager when there is one, else a plain one made now.
    static CJXWindowManager* GetInstance();

    // The device screens only: every other id gives null.
    CJXWindow* CreateWindow(int id) override;
    bool SwitchToMethod(int id, QVariant parameter, int fromId) override;
    bool WindowNeedsDevices(int id) override;
};
