#include "apps/flat/app/CFLApplication.h"

#include "apps/flat/app/CFLBusinessSettingsModel.h"
#include "apps/flat/app/CFLFileController.h"
#include "apps/flat/app/CFLWindowManager.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXPlatform.h"
#include "common/CJXSingleton.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXDORVCalibrationGuardian.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/editors/CJXEditDate.h"
#include "frame/editors/CJXEditTime.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMessageBox.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewRectangular.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>
#include <QVariant>
#include <QWidget>

const char* const CFLApplication::RELEASE_STAMP_FILE = "/ReleaseStampFile.txt";

namespace {

// Averaging limits of the measurement screens, in seconds.
const double kFlatAppMinimumAveraging = 0.39;
const double kFlatAppMaximumAveraging = 1.7;
// The framework's default time-out of a question.
const int kFlatAppDefaultTimeout = -1;
// Where the date editor opens.
const int kFlatAppDateEditorX = 70;
const int kFlatAppDateEditorY = 25;

CBBusinessSettings* FlatAppSettings()
{
    QMutexLocker lock(&CBBusinessSettings::s_LockPrivate);
    if (!CBBusinessSettings::s_pInstancePrivate)
        CBBusinessSettings::s_pInstancePrivate = new CBBusinessSettings;
    return CBBusinessSettings::s_pInstancePrivate;
}

bool FlatAppHasSurface()
{
    return CJXSingleton<CWEGridController>::CheckInstance()
        && CJXSingleton<CWEGridController>::GetInstance()->GetGridCount() > 0;
}

} // namespace

CFLApplication::CFLApplication(int& argc, char** argv)
    : CJXControlsApplication(argc, argv)
{
}

CFLApplication::CFLApplication(int& argc, char** argv, bool gui)
    : CJXControlsApplication(argc, argv, gui)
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

const char* CFLApplication::GetReleaseState()
{
    return QFile::exists(CJXPlatform::Path(QString::fromLatin1(RELEASE_STAMP_FILE))) ? "" : "BETA VERSION";
}

bool CFLApplication::Initialize()
{
    if (CBBusinessSettings* settings = FlatAppSettings()) {
        // SetModel refuses while a model is installed.
        CFLBusinessSettingsModel* model = new CFLBusinessSettingsModel;
        if (!settings->SetModel(model))
            delete model;
    }
    GetWindowManager();
    CFLFileController::CreateInstance();
    // The owner of the document and its work: the screens only look it up
    // and do nothing without it.
    CJXSingleton<CWEGridController>::GetInstance();
    CMSMeasurementView::SetMinimumAveragingLevel(kFlatAppMinimumAveraging);
    CMSMeasurementView::SetMaximumAveragingLevel(kFlatAppMaximumAveraging);

    if (!CJXSensorApplication::Initialize())
        return false;
    CheckDateTimeSettings();
    return LoadApplicationInitialState(true);
}

int CFLApplication::Run()
{
    CJXWindowManager::SwitchTo(CFLWindowManager::WINDOW_NEW_SURFACE_WIZARD, QVariant());
    if (CJXControlsApplication::CheckAndLoadLastFile() && FlatAppHasSurface()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        CJXWindowManager::SwitchTo(CFLWindowManager::WINDOW_DIMENSIONS, QVariant());
    }
    return Execute();
}

bool CFLApplication::SaveAllFiles()
{
    const bool saved = CJXApplication::SaveAllFiles();
    CJXFileController* files = CFLFileController::GetInstance();
    if (files && files->IsModified())
        files->Autosave();
    return saved;
}

void CFLApplication::SwitchToTheFirstScreen()
{
    const int top = CJXWindowManager::GetTopWindowId();
    if (FlatAppHasSurface() && top != CFLWindowManager::WINDOW_DIMENSIONS)
        CJXWindowManager::SwitchTo(CFLWindowManager::WINDOW_DIMENSIONS, QVariant());
    else
        CJXWindowManager::SwitchTo(CFLWindowManager::WINDOW_NEW_SURFACE_WIZARD, QVariant());
}

void CFLApplication::ClearWindowStackCache()
{
    CJXWindowManager::ClearWindowStackCache();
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

bool CFLApplication::PowerDown()
{
    if (CJXWindowManager* manager = GetWindowManager())
        manager->CloseAllWindows();
    return CJXApplication::PowerDown();
}

void CFLApplication::DisplayDateTimeWarning()
{
    QWidget* parent = activeWindow();
    CJXWindowManager::EnableWindowSwitching(false);
    const int answer
        = CJXMessageBox::YesNo(parent, CITranslator::Str(2441), CJXMessageBox::BUTTON_YES, kFlatAppDefaultTimeout);
    if (answer == CJXMessageBox::BUTTON_YES) {
        {
            CJXEditDate date(parent);
            date.move(kFlatAppDateEditorX, kFlatAppDateEditorY);
            date.Show();
        }
        {
            CJXEditTime time(parent);
            time.Show();
        }
        if (CJXSingleton<CJXDORVCalibrationGuardian>::CheckInstance())
            CJXSingleton<CJXDORVCalibrationGuardian>::GetInstance()->ClearAllData();
    }
    CJXWindowManager::EnableWindowSwitching(true);
}

void CFLApplication::OfferSensorFirmwareUpdate()
{
    const int answer = CJXMessageBox::YesNo(
        activeWindow(), CITranslator::Str(2754), CJXMessageBox::BUTTON_YES, kFlatAppDefaultTimeout);
    if (answer == CJXMessageBox::BUTTON_YES)
        CJXWindowManager::SwitchTo(CFLWindowManager::WINDOW_SENSOR_FIRMWARE, QVariant());
}

void CFLApplication::RestartAfterFlashing()
{
    CJXApplication::s_bAllowSleepMode = false;
    if (CJXHardware::CheckInstance())
        CJXHardware::DisableSleepMode();
    CJXApplication::DisableExitApplicationQuestion(true);
    CJXWindow::DisableExitApplicationQuestion(true);
    CJXWindowManager::EnableWindowSwitching(false);
    CJXMessageBox::Info(activeWindow(), CITranslator::Str(3539), 0, true);
}

CJXWindowManager* CFLApplication::GetWindowManager()
{
    CFLWindowManager::GetInstance();
    return CJXWindowManager::s_pWindowManagerInstance;
}
