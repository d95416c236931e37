#pragma once

#include "apps/level/app/CLVApplication.h"

#include <QString>

class CBBusinessSettingsModel;
class CJXFileController;
class CJXWindowManager;

// The flatness program's application object: its identity, settings model,
// file controller and initial state.
class CFLApplication : public CLVApplication {
    Q_OBJECT
public:
    CFLApplication(int& argc, char** argv);
    CFLApplication(int& argc, char** argv, bool gui);
    ~CFLApplication() override;

    bool LoadApplicationInitialState(bool reload) override;
    CJXWindowManager* GetWindowManager() override;

protected:
    CBBusinessSettingsModel* CreateSettingsModel() override;
    void CreateFileController() override;
    CJXFileController* GetFileController() override;
};
