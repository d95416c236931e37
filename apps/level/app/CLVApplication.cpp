/*
 * Holds the steps the level programs share: start-up, choosing the first screen, saving,
 * power-down and the questions asked after a clock correction or a firmware update. The screen ids
 * and identity texts come from the two structs given to the constructor. Initialize must run
 * before Run. It installs the settings model, asks for the window manager and file controller,
 * makes the grid controller and sets the averaging limits, all before the sensor-application
 * initialisation. Run then opens the wizard, and the grid test picks between the wizard and the
 * dimensions screen.
 */
#include "apps/level/app/CLVApplication.h"

#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBBusinessSettingsModel.h"
#include "common/CJXSingleton.h"
#include "platform/CJXPlatform.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXDORVCalibrationGuardian.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/editors/CJXEditDate.h"
#include "frame/editors/CJXEditTime.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMessageBox.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>
#include <QString>
#include <QVariant>
#include <QWidget>

// GetReleaseState passes this through CJXPlatform::Path before checking that the file exists.
const char* const CLVApplication::RELEASE_STAMP_FILE = "/ReleaseStampFile.txt";

namespace {

// Averaging limits of the measurement screens, in seconds.
const double kLevelAppMinimumAveraging = 0.39;
const double kLevelAppMaximumAveraging = 1.7;
// The framework's default time-out of a question.
const int kLevelAppDefaultTimeout = -1;
// Where the date editor opens.
const int kLevelAppDateEditorX = 70;
const int kLevelAppDateEditorY = 25;

// Makes the shared settings instance on the first call and returns it after that; the lock stops
// two callers from both seeing null and each making an instance.
CBBusinessSettings* LevelAppSettings()
{
    QMutexLocker lock(&CBBusinessSettings::s_LockPrivate);
    if (!CBBusinessSettings::s_pInstancePrivate)
        CBBusinessSettings::s_pInstancePrivate = new CBBusinessSettings;
    return CBBusinessSettings::s_pInstancePrivate;
}

} // namespace

CLVApplication::CLVApplication(int& argc, char** argv, const SWindows& windows, const SIdentity& identity)
    : CJXControlsApplication(argc, argv)
    , m_Windows(windows)
    , m_Identity(identity)
{
}

CLVApplication::CLVApplication(
    int& argc, char** argv, bool gui, const SWindows& windows, const SIdentity& identity)
    : CJXControlsApplication(argc, argv, gui)
    , m_Windows(windows)
    , m_Identity(identity)
{
}

CLVApplication::~CLVApplication() = default;

const char* CLVApplication::GetInternalName()
{
    return m_Identity.internalName;
}

QString CLVApplication::GetDisplayName()
{
    return CITranslator::Str(m_Identity.displayNameText);
}

const char* CLVApplication::GetVersion()
{
    return m_Identity.version;
}

int CLVApplication::GetVersionNumber()
{
    return m_Identity.versionNumber;
}

const char* CLVApplication::GetBuildDate()
{
    return m_Identity.buildDate;
}

bool CLVApplication::HasGrid()
{
    // CheckInstance is tested first, so the grid count is read only from a controller that already
    // exists.
    return CJXSingleton<CWEGridController>::CheckInstance()
        && CJXSingleton<CWEGridController>::GetInstance()->GetGridCount() > 0;
}

const char* CLVApplication::GetReleaseState()
{
    // An empty state marks a release; without the stamp file the program reports itself as BETA
    // VERSION.
    return QFile::exists(CJXPlatform::Path(QString::fromLatin1(RELEASE_STAMP_FILE))) ? "" : "BETA VERSION";
}

bool CLVApplication::Initialize()
{
    if (CBBusinessSettings* settings = LevelAppSettings()) {
        // SetModel refuses while a model is installed.
        CBBusinessSettingsModel* model = CreateSettingsModel();
        // A refused model is deleted here; an accepted one stays with the settings object.
        if (!settings->SetModel(model))
            delete model;
    }
    GetWindowManager();
    CreateFileController();
    // The owner of the document and its work: the screens only look it up
    // and do nothing without it.
    CJXSingleton<CWEGridController>::GetInstance();
    CMSMeasurementView::SetMinimumAveragingLevel(kLevelAppMinimumAveraging);
    CMSMeasurementView::SetMaximumAveragingLevel(kLevelAppMaximumAveraging);

    // The date check and the loading of the initial state run only when the base initialisation
    // succeeds; on failure false is returned before them.
    if (!CJXSensorApplication::Initialize())
        return false;
    CheckDateTimeSettings();
    return LoadApplicationInitialState(true);
}

int CLVApplication::Run()
{
    CJXWindowManager::SwitchTo(m_Windows.wizard, QVariant());
    // The dimensions screen replaces the wizard only when the last file loads and leaves at least
    // one grid. Pending events are processed first, and only when an application instance exists.
    if (CJXControlsApplication::CheckAndLoadLastFile() && HasGrid()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        CJXWindowManager::SwitchTo(m_Windows.dimensions, QVariant());
    }
    AskAboutSensorFirmware();
    return Execute();
}

bool CLVApplication::SaveAllFiles()
{
    // The base result is returned unchanged; an autosave of a modified document runs afterwards
    // and does not affect it.
    const bool saved = CJXApplication::SaveAllFiles();
    CJXFileController* files = GetFileController();
    if (files && files->IsModified())
        files->Autosave();
    return saved;
}

void CLVApplication::SwitchToTheFirstScreen()
{
    const int top = CJXWindowManager::GetTopWindowId();
    // With a grid, the dimensions screen opens unless it is already on top. In that case, or with
    // no grid, the wizard opens, so a second call with dimensions on top goes to the wizard.
    if (HasGrid() && top != m_Windows.dimensions)
        CJXWindowManager::SwitchTo(m_Windows.dimensions, QVariant());
    else
        CJXWindowManager::SwitchTo(m_Windows.wizard, QVariant());
}

void CLVApplication::ClearWindowStackCache()
{
    CJXWindowManager::ClearWindowStackCache();
}

bool CLVApplication::PowerDown()
{
    if (CJXWindowManager* manager = GetWindowManager())
        manager->CloseAllWindows();
    return CJXApplication::PowerDown();
}

void CLVApplication::DisplayDateTimeWarning()
{
    QWidget* parent = activeWindow();
    // Switching stays off while the question and both editors are open, and is turned back on
    // after either answer.
    CJXWindowManager::EnableWindowSwitching(false);
    const int answer = CJXMessageBox::YesNo(
        parent, CITranslator::Str(2441), CJXMessageBox::BUTTON_YES, kLevelAppDefaultTimeout);
    if (answer == CJXMessageBox::BUTTON_YES) {
        {
            // Each editor lives in its own block, so the date editor is destroyed before the time
            // editor is made.
            CJXEditDate date(parent);
            date.move(kLevelAppDateEditorX, kLevelAppDateEditorY);
            date.Show();
        }
        {
            CJXEditTime time(parent);
            time.Show();
        }
        // After the clock is set, the guardian's data is cleared, but only if the guardian exists.
        if (CJXSingleton<CJXDORVCalibrationGuardian>::CheckInstance())
            CJXSingleton<CJXDORVCalibrationGuardian>::GetInstance()->ClearAllData();
    }
    CJXWindowManager::EnableWindowSwitching(true);
}

void CLVApplication::OfferSensorFirmwareUpdate()
{
    const int answer = CJXMessageBox::YesNo(
        activeWindow(), CITranslator::Str(2754), CJXMessageBox::BUTTON_YES, kLevelAppDefaultTimeout);
    if (answer == CJXMessageBox::BUTTON_YES)
        CJXWindowManager::SwitchTo(m_Windows.sensorFirmware, QVariant());
}

void CLVApplication::RestartAfterFlashing()
{
    // Sleep, both exit questions and window switching are all turned off before the message is
    // shown.
    CJXApplication::s_bAllowSleepMode = false;
    if (CJXHardware::CheckInstance())
        CJXHardware::DisableSleepMode();
    CJXApplication::DisableExitApplicationQuestion(true);
    CJXWindow::DisableExitApplicationQuestion(true);
    CJXWindowManager::EnableWindowSwitching(false);
    CJXMessageBox::Info(activeWindow(), CITranslator::Str(3539), 0, true);
}
