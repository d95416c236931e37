#pragma once

#include "frame/app/CJXControlsApplication.h"

#include <QString>

class CJXWindowManager;

// The flatness program's application object: its start-up order, first
// screen, identity, and the questions after a clock correction and a
// firmware update.
class CFLApplication : public CJXControlsApplication {
    Q_OBJECT
public:
    CFLApplication(int& argc, char** argv);
    CFLApplication(int& argc, char** argv, bool gui);
    ~CFLApplication() override;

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
    bool LoadApplicationInitialState(bool reload) override;
    bool PowerDown() override;
    void DisplayDateTimeWarning() override;
    void OfferSensorFirmwareUpdate() override;
    void RestartAfterFlashing() override;
    CJXWindowManager* GetWindowManager() override;

    // Opens the first screen, resumes the last surface and runs the loop.
    int Run();

    // Marks a release build: without it the program calls itself a beta.
    static const char* const RELEASE_STAMP_FILE;
};
