#pragma once

#include "frame/app/CJXControlsApplication.h"

#include <QString>

class CBBusinessSettingsModel;
class CJXFileController;

// What the straightness and flatness programs' application objects do alike:
// the start-up order, the first screen, saving, power-down, and the questions
// after a clock correction and a firmware update. Each program gives its
// settings model, its file controller and the ids of its first screens.
class CLVApplication : public CJXControlsApplication {
    Q_OBJECT
public:
    // The screens the shared steps open.
    struct SWindows {
        int wizard;
        int dimensions;
        int sensorFirmware;
    };
    // The program's name, display text number, version and build.
    struct SIdentity {
        const char* internalName;
        int displayNameText;
        const char* version;
        int versionNumber;
        const char* buildDate;
    };

    CLVApplication(int& argc, char** argv, const SWindows& windows, const SIdentity& identity);
    CLVApplication(int& argc, char** argv, bool gui, const SWindows& windows, const SIdentity& identity);
    ~CLVApplication() override;

    const char* GetInternalName() override;
    QString GetDisplayName() override;
    const char* GetVersion() override;
    int GetVersionNumber() override;
    const char* GetBuildDate() override;

    bool Initialize() override;
    bool SaveAllFiles() override;
    const char* GetReleaseState() override;
    void SwitchToTheFirstScreen() override;
    void ClearWindowStackCache() override;
    bool PowerDown() override;
    void DisplayDateTimeWarning() override;
    void OfferSensorFirmwareUpdate() override;
    void RestartAfterFlashing() override;

    // Opens the wizard, resumes the last document on the dimensions screen
    // and runs the loop.
    int Run();

    // Marks a release build: without it the program calls itself a beta.
    static const char* const RELEASE_STAMP_FILE;

protected:
    // The program's settings model, installed unless one is there.
    virtual CBBusinessSettingsModel* CreateSettingsModel() = 0;
    // Makes the program's file controller unless there is one.
    virtual void CreateFileController() = 0;
    // The file controller the program saves through.
    virtual CJXFileController* GetFileController() = 0;

    // True when the grid controller holds a line or a surface.
    static bool HasGrid();

private:
    SWindows m_Windows;
    SIdentity m_Identity;
};
