#pragma once

class CJXLaserPositionWidget;
class CJXLaserStatusWidget;

// How the levelling programs' measurement and move screens show the
// sensor's laser position, laser status and device status in their laser
// status and spot widgets. What a screen does beyond showing (popups,
// cancelling, restarting the controller) stays with the screen.
class CLVSensorStatusView {
public:
    CLVSensorStatusView(CJXLaserStatusWidget& status, CJXLaserPositionWidget& position);

    void ShowLaserPosition(int position);
    // False for the statuses the screens pass over (5 and above 12).
    bool ShowLaserStatus(int status, bool laserOff);
    // Shows device statuses 3 to 36; answers true for those after which the
    // screen cancels the running measurement. The move screen leaves the
    // spot's temperature mark alone.
    bool ShowDeviceStatus(int status, bool bluetooth, bool markSpotWarning);

private:
    CJXLaserStatusWidget& m_Status;
    CJXLaserPositionWidget& m_Position;
};
