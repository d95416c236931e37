#include "apps/flat/app/CFLApplication.h"

#include "apps/flat/app/CFLBusinessSettingsModel.h"
#include "apps/flat/app/CFLFileController.h"
#include "apps/flat/app/CFLWindowManager.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXFileController.h"
#include "levelviews/CWEViewRectangular.h"
#include "translate/CITranslator.h"

namespace {

// The screens the shared start-up steps open.
const CLVApplication::SWindows kFlatAppWindows = { CFLWindowManager::WINDOW_NEW_SURFACE_WIZARD,
    CFLWindowManager::WINDOW_DIMENSIONS, CFLWindowManager::WINDOW_SENSOR_FIRMWARE };

} // namespace

CFLApplication::CFLApplication(int& argc, char** argv)
    : CLVApplication(argc, argv, kFlatAppWindows)
{
}

CFLApplication::CFLApplication(int& argc, char** argv, bool gui)
    : CLVApplication(argc, argv, gui, kFlatAppWindows)
{
}

CFLApplication::~CFLApplication() = default;

const char* CFLApplication::GetInternalName()
{
    return "flatness";
}

QString CFLApplication::GetDisplayName()
{
    return CITranslator::Str(10039);
}

const char* CFLApplication::GetVersion()
{
    return "0.95";
}

int CFLApplication::GetVersionNumber()
{
    return 6648;
}

const char* CFLApplication::GetBuildDate()
{
    return "Mar 13 2015 07:30:00";
}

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
    CJXSensorApplication::LoadApplicationInitialState(reload);
    if (CJXFileController* files = CFLFileController::GetInstance())
        files->RestoreAutosaveAccordingToResumePolicy();
    if (CWEViewRectangular* view = CWEViewRectangular::GetInstance())
        view->ResetViewport(true);
    return true;
}

CJXWindowManager* CFLApplication::GetWindowManager()
{
    CFLWindowManager::GetInstance();
    return CJXWindowManager::s_pWindowManagerInstance;
}
