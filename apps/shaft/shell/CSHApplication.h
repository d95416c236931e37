#pragma once

#include "frame/app/CJXControlsApplication.h"

#include <QString>

class CJXWindowManager;

// The shaft-alignment program's application object: its start-up order,
// first screen, identity, settings read from the profile, power-down and
// save behaviour, the questions after a clock correction and a firmware
// update, and the sensor types it measures with.
class CSHApplication : public CJXControlsApplication {
    Q_OBJECT
public:
    CSHApplication(int& argc, char** argv);
    CSHApplication(int& argc, char** argv, bool gui);
    ~CSHApplication() override;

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
    void ChangeBusinessSettings() override;
    bool LoadApplicationInitialState(bool reload) override;
    bool PowerDown() override;
    void DisplayDateTimeWarning() override;
    void OfferSensorFirmwareUpdate() override;
    void RestartAfterFlashing() override;
    CJXWindowManager* GetWindowManager() override;
    bool SetDefaultDeviceInDataSetAccordingToProfile() override;

    // Opens the first screen, resumes the last document and runs the loop.
    int Run();

    // Marks a release build: without it the program calls itself a beta.
    static const char* const RELEASE_STAMP_FILE;
};
