#pragma once

#include "apps/level/app/CLVApplication.h"
#include "levelmodel/CBWTolerance.h"

#include <QString>

class CBBusinessSettingsModel;
class CJXFileController;
class CJXWindowManager;

// The straightness program's application object: its identity, settings
// model, file controller, initial state, default sensor and the sensor types
// it measures with. The class-wide sensor operations act on the current
// measurement channel.
class CSTApplication : public CLVApplication {
    Q_OBJECT
public:
    CSTApplication(int& argc, char** argv);
    CSTApplication(int& argc, char** argv, bool gui);
    ~CSTApplication() override;

    bool Initialize() override;
    bool IsSensorAllowedForMeasurementMethod(int deviceType) override;
    bool LoadApplicationInitialState(bool reload) override;
    CJXWindowManager* GetWindowManager() override;
    bool SetDefaultDeviceInDataSetAccordingToProfile() override;

    // The sensor of the current measurement channel: the two-axis VeskGyr
    // sensor (device type 14) or the Brixel sensor (device type 1). The
    // selections write the default sensor to the profile and are true when
    // the channel got a new device.
    static bool IsVeskGyrSensor();
    static bool SelectVeskGyrSensor();
    static bool SelectBrixelSensor();
    // The direction a line's tolerance judges: both axes with the two-axis
    // sensor, else the vertical one. The results screens, the tolerances
    // screen and the report give it to the work before they judge.
    static CBWTolerance::EToleranceAxis LineToleranceAxis();
    // A direction of results, 1 vertical or 0 horizontal: the tolerance axis
    // that judges it, and its name as the graphs ("V", "H") and the results
    // table ("Result V", "Result H") write it.
    static CBWTolerance::EToleranceAxis DirectionToleranceAxis(int direction);
    static QString DirectionName(int direction);
    static QString DirectionResultName(int direction);

    // Device types the program names.
    enum : int {
        DEVICE_BRIXEL = 1,
        DEVICE_VESKGYR = 14,
    };

    // The default sensor: 0 Brixel, 2 VeskGyr.
    static const char* const DEFAULT_SENSOR_KEY;

protected:
    CBBusinessSettingsModel* CreateSettingsModel() override;
    void CreateFileController() override;
    CJXFileController* GetFileController() override;
};
