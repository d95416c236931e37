/*
 * Plugs the flatness program into the shared levelling application. Its start-up windows and
 * identity go to both base constructors. The factory overrides hand back its settings model, its
 * file controller singleton and its window manager. Loading the initial state also restores an
 * autosave according to the resume policy and resets the rectangular view.
 */
#include "apps/flat/app/CFLApplication.h"

#include "apps/flat/app/CFLBusinessSettingsModel.h"
#include "apps/flat/app/CFLFileController.h"
#include "apps/flat/app/CFLWindowManager.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXFileController.h"
#include "levelviews/CWEViewRectangular.h"

namespace {

// The screens the shared start-up steps open.
const CLVApplication::SWindows kFlatAppWindows = { CFLWindowManager::WINDOW_NEW_SURFACE_WIZARD,
    CFLWindowManager::WINDOW_DIMENSIONS, CFLWindowManager::WINDOW_FIRMWARE_UPGRADE };

const CLVApplication::SIdentity kFlatAppIdentity
    = { "flatness", 10039, "0.95", 6648, "Mar 13 2015 07:30:00" };

} // namespace

CFLApplication::CFLApplication(int& argc, char** argv)
    : CLVApplication(argc, argv, kFlatAppWindows, kFlatAppIdentity)
{
}

CFLApplication::CFLApplication(int& argc, char** argv, bool gui)
    : CLVApplication(argc, argv, gui, kFlatAppWindows, kFlatAppIdentity)
{
}

CFLApplication::~CFLApplication() = default;

CBBusinessSettingsModel* CFLApplication::CreateSettingsModel()
{
    return new CFLBusinessSettingsModel;
}

void CFLApplication::CreateFileController()
{
    CFLFileController::CreateInstance();
}

CJXFileController* CFLApplication::GetFileController()
{
    return CFLFileController::GetInstance();
}

bool CFLApplication::LoadApplicationInitialState(bool reload)
{
    // The base state is loaded first and its result is ignored, so this override always reports
    // success.
    CJXSensorApplication::LoadApplicationInitialState(reload);
    // GetInstance makes the file controller when it is missing, so this test only guards against a
    // null return.
    if (CJXFileController* files = CFLFileController::GetInstance())
        files->RestoreAutosaveAccordingToResumePolicy();
    if (CWEViewRectangular* view = CWEViewRectangular::GetInstance())
        view->ResetViewport(true);
    return true;
}

CJXWindowManager* CFLApplication::GetWindowManager()
{
    // Called only for its side effect of installing a CFLWindowManager when no manager exists. The
    // shared pointer is returned as is, so a manager of another class installed earlier is still
    // returned.
    CFLWindowManager::GetInstance();
    return CJXWindowManager::s_pWindowManagerInstance;
}
