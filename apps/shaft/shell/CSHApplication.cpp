/*
 * Application object of the shaft-alignment program. Initialize installs the business-settings
 * model, creates the window manager and the file controller, and copies profile values into units,
 * tolerance tables and averaging limits before the base initialisation runs. It then registers
 * screen-gallery views that walk the pipe-strain wizard to given steps, and ends by loading the
 * initial state. Run opens the dimensions screen, loads the last file, asks about the sensor
 * firmware and enters the event loop. The anonymous helpers give access to the profile and to a
 * settings singleton created on demand under its lock, and pose a Yes/No question whose time-out
 * starts nothing.
 */
#include "apps/shaft/shell/CSHApplication.h"

#include "apps/shaft/measure/CSHPipeMeasurementWizardInformation.h"
#include "apps/shaft/measure/CSHPipeStrainWizardController.h"
#include "apps/shaft/shell/CSHBusinessSettingsModel.h"
#include "apps/shaft/shell/CSHFileController.h"
#include "apps/shaft/shell/CSHProfileValues.h"
#include "apps/shaft/shell/CSHWindowManager.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXDeviceKeys.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "platform/CJXPlatform.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXDORVCalibrationGuardian.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXScreenGallery.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/editors/CJXEditDate.h"
#include "frame/editors/CJXEditTime.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXMessageBox.h"
#include "translate/CITranslator.h"

#include <QFile>
#include <QMutexLocker>
#include <QString>
#include <QVariant>
#include <QWidget>

// Resolved through CJXPlatform::Path; only the file's existence is checked, never its content.
const char* const CSHApplication::RELEASE_STAMP_FILE = "/ReleaseStampFile.txt";

namespace {

// The first screen and the sensor firmware update screen.
// Device types the program measures with, and the edition that lacks one.
const int kShaftAppBrixel = 1;
// Device types 1, 2 and 14 are accepted for measuring, and type 14 is refused on edition 1.
const int kShaftAppGyrenta = 2;
const int kShaftAppVeskGyr = 14;
const int kShaftAppFirstEdition = 1;
// Averaging limits of the measurement screens, in seconds.
const double kShaftAppMinimumAveraging = 0.39;
// Passed to CMSMeasurementView in Initialize, before the base initialisation.
const double kShaftAppMaximumAveraging = 13.0;
// The framework's default time-out of a question.
const int kShaftAppDefaultTimeout = -1;

CSAApplicationProfile* ShaftAppProfile()
{
    // Null when no profile instance exists, so callers skip their profile reads.
    return CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetInstance() : nullptr;
}

CBBusinessSettings* ShaftAppSettings()
{
    // Creation happens under s_LockPrivate, so two threads asking at the same moment get the same
    // instance.
    QMutexLocker lock(&CBBusinessSettings::s_LockPrivate);
    if (!CBBusinessSettings::s_pInstancePrivate)
        CBBusinessSettings::s_pInstancePrivate = new CBBusinessSettings;
    return CBBusinessSettings::s_pInstancePrivate;
}

CJXUnit::ESystemDistanceUnit ShaftAppDistanceUnit()
{
    CBBusinessSettings* settings = ShaftAppSettings();
    // The current distance unit; metric is only a fallback for a null settings pointer.
    return settings ? settings->GetCurrentDistanceUnit() : CJXUnit::SYSTEM_METRIC;
}

// Yes/No with Yes offered first; a question left to time out answers
// neither, so nothing starts unattended.
int ShaftAppAskYesNo(QWidget* parent, const QString& text)
{
    CJXMessageBox box(parent);
    box.SetIcon(CJXMessageBox::IconByType(CJXMessageBox::ICON_QUESTION));
    box.SetText(text);
    for (CJXMessageBox::EButton button : { CJXMessageBox::BUTTON_YES, CJXMessageBox::BUTTON_NO })
        box.AddOption(
            button, CJXMessageBox::IconByButton(button), CJXMessageBox::TextByButton(button), QString());
    // BUTTON_NONE is the default, so the time-out returns neither Yes nor No, and callers act only
    // on BUTTON_YES.
    box.SetDefaultOption(CJXMessageBox::BUTTON_NONE);
    box.SetTimeout(CJXMessageBox::DEFAULT_TIMEOUT);
    return box.Execute();
}

// The pipe-strain wizard at a step, as the user reaches it from its start.
void ShaftAppWizardToStep(CSHPipeStrainWizardController::EWizardStep step)
{
    // Reset first and then stepped one step at a time. Asking for STEP_RESULTS, for example,
    // passes through every earlier step just as the user would.
    CSHPipeStrainWizardController::Reset();
    while (CSHPipeStrainWizardController::GetCurrentStep() < step)
        CSHPipeStrainWizardController::NextStep();
}

} // namespace

CSHApplication::CSHApplication(int& argc, char** argv)
    : CJXControlsApplication(argc, argv)
{
}

CSHApplication::CSHApplication(int& argc, char** argv, bool gui)
    : CJXControlsApplication(argc, argv, gui)
{
}

CSHApplication::~CSHApplication() = default;

const char* CSHApplication::GetInternalName()
{
    return "shaftalignment";
}

QString CSHApplication::GetDisplayName()
{
    return CITranslator::Str(1);
}

const char* CSHApplication::GetVersion()
{
    return "3.10";
}

int CSHApplication::GetVersionNumber()
{
    return 6648;
}

const char* CSHApplication::GetBuildDate()
{
    return "Mar 13 2015 07:29:50";
}

const char* CSHApplication::GetReleaseState()
{
    // An empty state when the stamp file exists, otherwise "BETA VERSION".
    return QFile::exists(CJXPlatform::Path(QString::fromLatin1(RELEASE_STAMP_FILE))) ? "" : "BETA VERSION";
}

bool CSHApplication::Initialize()
{
    if (CBBusinessSettings* settings = ShaftAppSettings()) {
        // SetModel refuses while a model is installed.
        CSHBusinessSettingsModel* model = new CSHBusinessSettingsModel;
        // When SetModel refuses, the new model is deleted here, so no second model is left
        // unowned.
        if (!settings->SetModel(model))
            delete model;
    }
    // Called for its side effect of creating the manager; the returned pointer is not used.
    GetWindowManager();
    CSHFileController::CreateInstance();

    // 50 is the default. Any other stored value, such as 60, switches the 60 Hz tolerance table
    // on.
    CSHBusinessSettingsModel::SetIs60HzToleranceTableInUse(
        CSHProfileInt("SH_DEFAULT_TOLERANCE_TABLE", 50) != 50);
    // 1 selects degrees for the cardan angle format; the default 0 leaves it off.
    CSHBusinessSettingsModel::SetDegreesUnitsForAngleFormatInUse(
        CSHProfileInt("SYS_CARDAN_ANGLE_UNIT", 0) == 1);
    CJXUnit::SetCouplingFormatMRadUnit(ShaftAppDistanceUnit());
    CMSMeasurementView::SetMinimumAveragingLevel(kShaftAppMinimumAveraging);
    CMSMeasurementView::SetMaximumAveragingLevel(kShaftAppMaximumAveraging);

    // The settings above are applied before the base initialisation. If it fails, false is
    // returned before the date-time check and before the gallery views are registered.
    if (!CJXSensorApplication::Initialize())
        return false;
    CheckDateTimeSettings();
    CSHTrainController::ResetTargetsSide();
    // The screen gallery meets the sweep screen where the wizard opens it:
    // at its first measurement (elsewhere it leaves at once, its banner empty).
    CJXScreenGallery::SetWindowPreparation(CSHWindowManager::WINDOW_PIPE_STRAIN_SWEEP,
        [] { ShaftAppWizardToStep(CSHPipeStrainWizardController::STEP_FIRST_MEASUREMENT); });
    // The wizard's later steps, each on the window that shows it; the result
    // with each of its two keys chosen.
    using Wizard = CSHPipeStrainWizardController;
    // One gallery view for each entry; two entries share the information window and differ in
    // their view name.
    const struct {
        int window;
        const char* view;
        Wizard::EWizardStep step;
    } wizardViews[] = {
        { CSHWindowManager::WINDOW_PIPE_STRAIN_INFORMATION, "prepare", Wizard::STEP_PREPARE_SENSORS },
        { CSHWindowManager::WINDOW_PIPE_STRAIN_INFORMATION, "release", Wizard::STEP_RELEASE_BOLTS },
        { CSHWindowManager::WINDOW_PIPE_STRAIN_INFORMATION, "result", Wizard::STEP_RESULTS },
        { CSHWindowManager::WINDOW_PIPE_STRAIN_SWEEP, "second", Wizard::STEP_SECOND_MEASUREMENT },
    };
    for (const auto& view : wizardViews) {
        // The step is copied into the lambda by value, so each view keeps its own step after the
        // loop ends.
        const Wizard::EWizardStep step = view.step;
        CJXScreenGallery::AddWindowView(view.window, QString::fromLatin1(view.view), [step](CJXWindow* window) {
            ShaftAppWizardToStep(step);
            // Only the information window has UpdateStep; the sweep window is just repainted.
            if (auto* information = qobject_cast<CSHPipeMeasurementWizardInformation*>(window))
                information->UpdateStep();
            window->update();
        });
    }
    // The key left, as the user presses it: the hint goes, Print is chosen.
    CJXScreenGallery::AddWindowView(
        CSHWindowManager::WINDOW_PIPE_STRAIN_INFORMATION, QStringLiteral("print"), [](CJXWindow* window) {
            CJXHintWidget::HideMessage();
            // Sends the left key as a key press would, after the hint is hidden.
            window->OnJoystick(CJXDeviceKeys::WIDGET_KEY_LEFT);
        });
    // true reloads the state.
    return LoadApplicationInitialState(true);
}

bool CSHApplication::SaveAllFiles()
{
    // The base result alone is returned; whether the autosave succeeds does not change it.
    const bool saved = CJXSensorApplication::SaveAllFiles();
    CJXFileController* files = CJXFileController::GetInstance();
    if (files && files->IsModified())
        files->Autosave();
    return saved;
}

void CSHApplication::SwitchToTheFirstScreen()
{
    // Nothing happens when the dimensions screen is already on top, so the window stack is not
    // disturbed.
    if (CJXWindowManager::GetTopWindowId() != CSHWindowManager::WINDOW_DIMENSIONS)
        CJXWindowManager::SwitchTo(CSHWindowManager::WINDOW_DIMENSIONS, QVariant());
}

void CSHApplication::ClearWindowStackCache()
{
    CJXWindowManager::ClearWindowStackCache();
}

bool CSHApplication::IsSensorAllowedForMeasurementMethod(int deviceType)
{
    // Types 1 and 2 are always allowed, type 14 is allowed everywhere but edition 1, and every
    // other type is refused.
    switch (deviceType) {
    case kShaftAppBrixel:
    case kShaftAppGyrenta:
        return true;
    case kShaftAppVeskGyr:
        return CJXHardware::GetDeviceType() != kShaftAppFirstEdition;
    default:
        return false;
    }
}

void CSHApplication::ChangeBusinessSettings()
{
    // The profile is read only when it exists; the tolerance symmetry and the results resolution
    // below are applied either way.
    if (ShaftAppProfile()) {
        int cardanAngleUnit = 0;
        // The angle unit changes only when the key can be read from the profile.
        if (CSHReadProfileInt("SYS_CARDAN_ANGLE_UNIT", cardanAngleUnit))
            CSHBusinessSettingsModel::SetDegreesUnitsForAngleFormatInUse(cardanAngleUnit == 1);
        CJXUnit::SetCouplingFormatMRadUnit(ShaftAppDistanceUnit());
    }
    CSHTrainController::ApplyToleranceSymmetryToAllCouplings();
    if (CSHTrainController* trains = CJXSingleton<CSHTrainController>::GetInstance())
        trains->UpdateResultsResolution();
}

bool CSHApplication::LoadApplicationInitialState(bool reload)
{
    // The base state is loaded first. A restored autosave ends here; otherwise a document train
    // gets the defaults of a new file.
    CJXSensorApplication::LoadApplicationInitialState(reload);
    CSHFileController* files = CSHFileController::GetInstance();
    if (files && files->RestoreAutosaveAccordingToResumePolicy())
        return true;
    CSHTrainController* trains = CJXSingleton<CSHTrainController>::GetInstance();
    if (trains && CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT) && files)
        files->SetNewFileDefaults();
    return true;
}

bool CSHApplication::PowerDown()
{
    // Windows are closed before the base power-down runs.
    if (CJXWindowManager* manager = CJXWindowManager::s_pWindowManagerInstance)
        manager->CloseAllWindows();
    return CJXApplication::PowerDown();
}

void CSHApplication::DisplayDateTimeWarning()
{
    // Window switching stays off during the question and both editors, and is turned back on after
    // either answer.
    CJXWindowManager::EnableWindowSwitching(false);
    const int answer = CJXMessageBox::YesNo(
        activeWindow(), CITranslator::Str(2441), CJXMessageBox::BUTTON_YES, kShaftAppDefaultTimeout);
    if (answer == CJXMessageBox::BUTTON_YES) {
        QWidget* parent = activeWindow();
        {
            CJXEditDate date(parent);
            date.move(70, 25);
            date.Show();
        }
        {
            CJXEditTime time(parent);
            time.Show();
        }
        // Calibration data is cleared only after the user answered Yes and changed the clock.
        if (CJXDORVCalibrationGuardian* guardian = CJXSingleton<CJXDORVCalibrationGuardian>::GetInstance())
            guardian->ClearAllData();
    }
    CJXWindowManager::EnableWindowSwitching(true);
}

void CSHApplication::OfferSensorFirmwareUpdate()
{
    if (ShaftAppAskYesNo(activeWindow(), CITranslator::Str(2754)) == CJXMessageBox::BUTTON_YES)
        CJXWindowManager::SwitchTo(CSHWindowManager::WINDOW_FIRMWARE_UPGRADE, QVariant());
}

void CSHApplication::RestartAfterFlashing()
{
    // Sleep, the exit question and window switching are all turned off, so nothing leaves the
    // panel before the user restarts.
    CJXApplication::s_bAllowSleepMode = false;
    if (CJXHardware::CheckInstance())
        CJXHardware::DisableSleepMode();
    CJXApplication::DisableExitApplicationQuestion(true);
    CJXWindow::DisableExitApplicationQuestion(true);
    CJXWindowManager::EnableWindowSwitching(false);
    // The user restarts the instrument: the panel stays.
    CJXMessageBox::Panel(activeWindow(), CITranslator::Str(3539), 0, true);
}

CJXWindowManager* CSHApplication::GetWindowManager()
{
    // Created lazily, so every caller, Initialize included, shares one manager.
    if (!CJXWindowManager::s_pWindowManagerInstance)
        CJXWindowManager::s_pWindowManagerInstance = new CSHWindowManager;
    return CJXWindowManager::s_pWindowManagerInstance;
}

bool CSHApplication::SetDefaultDeviceInDataSetAccordingToProfile()
{
    if (ShaftAppProfile()) {
        // 0, the default, gives type 1; 1 gives type 2; 2 or -1 give type 14. On edition 1 a
        // stored 2 becomes 1, so it gives type 2, while -1 still gives type 14.
        int sensor = CSHProfileInt("SYS_DETAILS_DEFAULT_SENSOR", 0);
        if (CJXHardware::GetDeviceType() == kShaftAppFirstEdition && sensor == 2)
            sensor = 1;
        int deviceType = kShaftAppBrixel;
        if (sensor == 1)
            deviceType = kShaftAppGyrenta;
        else if (sensor == 2 || sensor == -1)
            deviceType = kShaftAppVeskGyr;
        CSHTrainController::SetSensorTypeFromDeviceType(deviceType);
    }
    return CJXSensorApplication::SetDefaultDeviceInDataSetAccordingToProfile();
}

int CSHApplication::Run()
{
    // The first screen is opened before the last file is loaded and the firmware question is
    // asked; Execute then runs the loop.
    SwitchToTheFirstScreen();
    CJXControlsApplication::CheckAndLoadLastFile();
    AskAboutSensorFirmware();
    return Execute();
}
