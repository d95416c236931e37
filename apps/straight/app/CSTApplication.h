#pragma once

#include "frame/app/CJXControlsApplication.h"

#include <QString>

class CJXWindowManager;

// The straightness program's application object: its start-up order, first
// screen, identity, default sensor, the sensor types it measures with, and
// the questions after a clock correction and a firmware update. The class-wide
// sensor operations act on the current measurement channel.
class CSTApplication : public CJXControlsApplication {
    Q_OBJECT
public:
    CSTApplication(int& argc, char** argv);
    CSTApplication(int& argc, char** argv, bool gui);
    ~CSTApplication() override;

    bool Initialize() override;
    bool SaveAllFiles() override;
    const char* GetInternalName() override;
    QString GetDisplayName() override;
    const char* GetVersion() override;
    int GetVersionNumber() override;
    const char* GetBuildDate() override;
    const char* GetReleaseState() override;
    void SwitchToTheFirstScreen() override;
    void ClearWindowStackCache() override;
    bool IsSensorAllowedForMeasurementMethod(int deviceType) override;
    bool LoadApplicationInitialState(bool reload) override;
    bool PowerDown() override;
    void DisplayDateTimeWarning() override;
    void OfferSensorFirmwareUpdate() override;
    void RestartAfterFlashing() override;
    CJXWindowManager* GetWindowManager() override;
    bool SetDefaultDeviceInDataSetAccordingToProfile() override;

    // Opens the first screen, resumes the last line and runs the loop.
    int Run();

    // The sensor of the current measurement channel: the two-axis VeskGyr
    // sensor (device type 14) or the Brixel sensor (device type 1). The
    // selections write the default sensor to the profile and are true when
    // the channel got a new device.
    static bool IsVeskGyrSensor();
    static bool SelectVeskGyrSensor();
    static bool SelectBrixelSensor();

    // Device types and screens the program names.
    enum : int {
        DEVICE_BRIXEL = 1,
        DEVICE_VESKGYR = 14,
        WINDOW_NEW_LINE_WIZARD = 0,
        WINDOW_DIMENSIONS = 30000,
        WINDOW_SENSOR_FIRMWARE = 40004,
    };

    // Marks a release build: without it the program calls itself a beta.
    static const char* const RELEASE_STAMP_FILE;
    // The default sensor: 0 Brixel, 2 VeskGyr.
    static const char* const DEFAULT_SENSOR_KEY;
};
