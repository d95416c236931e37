#include "apps/straight/app/CSTApplication.h"

#include "apps/straight/app/CSTBusinessSettingsModel.h"
#include "apps/straight/app/CSTWindowManager.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXPlatform.h"
#include "common/CJXPort.h"
#include "common/CJXSingleton.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXDORVCalibrationGuardian.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/editors/CJXEditDate.h"
#include "frame/editors/CJXEditTime.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMessageBox.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewSingleLine.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>
#include <QVariant>
#include <QWidget>

const char* const CSTApplication::RELEASE_STAMP_FILE = "/ReleaseStampFile.txt";
const char* const CSTApplication::DEFAULT_SENSOR_KEY = "SYS_DETAILS_DEFAULT_SENSOR_GEO";

namespace {

// The edition without the VeskGyr sensor.
const int kStraightAppFirstEdition = 1;
// Profile values of the default sensor.
const int kStraightAppProfileBrixel = 0;
const int kStraightAppProfileVeskGyr = 2;
// Averaging limits of the measurement screens, in seconds.
const double kStraightAppMinimumAveraging = 0.39;
const double kStraightAppMaximumAveraging = 1.7;
// The framework's default time-out of a question.
const int kStraightAppDefaultTimeout = -1;
// Where the date editor opens.
const int kStraightAppDateEditorX = 70;
const int kStraightAppDateEditorY = 25;

CSAApplicationProfile* StraightAppProfile()
{
    return CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetInstance() : nullptr;
}

CBBusinessSettings* StraightAppSettings()
{
    QMutexLocker lock(&CBBusinessSettings::s_LockPrivate);
    if (!CBBusinessSettings::s_pInstancePrivate)
        CBBusinessSettings::s_pInstancePrivate = new CBBusinessSettings;
    return CBBusinessSettings::s_pInstancePrivate;
}

bool StraightAppHasLine()
{
    return CJXSingleton<CWEGridController>::CheckInstance()
        && CJXSingleton<CWEGridController>::GetInstance()->GetGridCount() > 0;
}

CMDDeviceInterface* StraightAppChannelInterface()
{
    return CMDSensorModel::GetInstance()->GetInterfaceFromChannel(
        CJXSensorApplication::GetCurrentMeasurementChannel());
}

// Writes the default sensor and puts a device of the type on the channel,
// on the cable port; true when the channel got it.
bool StraightAppSelectSensor(int deviceType, int profileValue)
{
    if (CSAApplicationProfile* profile = StraightAppProfile()) {
        profile->SetParam(QString::fromLatin1(CSTApplication::DEFAULT_SENSOR_KEY), profileValue);
        profile->StoreAllChangedParams();
    }
    CMDSensorModel* sensors = CMDSensorModel::GetInstance();
    CMDDeviceInterface* current = StraightAppChannelInterface();
    if (!current || current->GetDeviceType() == deviceType)
        return false;
    const int id = sensors->AddDevice(CMDCommon::EDeviceType(deviceType), CJXPort::PORT_RS232_1);
    if (id < 0)
        return false;
    return sensors->AssignChannelToInterface(CJXSensorApplication::GetCurrentMeasurementChannel(), id);
}

} // namespace

CSTApplication::CSTApplication(int& argc, char** argv)
    : CJXControlsApplication(argc, argv)
{
}

CSTApplication::CSTApplication(int& argc, char** argv, bool gui)
    : CJXControlsApplication(argc, argv, gui)
{
}

CSTApplication::~CSTApplication() = default;

const char* CSTApplication::GetInternalName()
{
    return "straightness";
}

QString CSTApplication::GetDisplayName()
{
    return CITranslator::Str(5194);
}

const char* CSTApplication::GetVersion()
{
    return "3.10";
}

int CSTApplication::GetVersionNumber()
{
    return 6648;
}

const char* CSTApplication::GetBuildDate()
{
    return "Mar 13 2015 07:29:49";
}

const char* CSTApplication::GetReleaseState()
{
    return QFile::exists(CJXPlatform::Path(QString::fromLatin1(RELEASE_STAMP_FILE))) ? "" : "BETA VERSION";
}

bool CSTApplication::Initialize()
{
    if (CBBusinessSettings* settings = StraightAppSettings()) {
        // SetModel refuses while a model is installed.
        CSTBusinessSettingsModel* model = new CSTBusinessSettingsModel;
        if (!settings->SetModel(model))
            delete model;
    }
    GetWindowManager();
    CWEFileController::CreateInstance();
    // The owner of the document and its work: the screens only look it up
    // and do nothing without it.
    CJXSingleton<CWEGridController>::GetInstance();
    CMSMeasurementView::SetMinimumAveragingLevel(kStraightAppMinimumAveraging);
    CMSMeasurementView::SetMaximumAveragingLevel(kStraightAppMaximumAveraging);

    if (!CJXSensorApplication::Initialize())
        return false;
    CheckDateTimeSettings();
    if (!LoadApplicationInitialState(true))
        return false;
    // The profile's sensor goes onto the channel's device: on the first
    // start that is there only after its wait.
    WhenDevicesReady(this, [this]() { SetDefaultDeviceInDataSetAccordingToProfile(); });
    return true;
}

int CSTApplication::Run()
{
    CJXWindowManager::SwitchTo(WINDOW_NEW_LINE_WIZARD, QVariant());
    if (CJXControlsApplication::CheckAndLoadLastFile() && StraightAppHasLine()) {
        QCoreApplication::processEvents();
        CJXWindowManager::SwitchTo(WINDOW_DIMENSIONS, QVariant());
    }
    return Execute();
}

bool CSTApplication::SaveAllFiles()
{
    const bool saved = CJXApplication::SaveAllFiles();
    CJXFileController* files = CJXFileController::GetInstance();
    if (files && files->IsModified())
        files->Autosave();
    return saved;
}

void CSTApplication::SwitchToTheFirstScreen()
{
    const int top = CJXWindowManager::GetTopWindowId();
    if (StraightAppHasLine() && top != WINDOW_DIMENSIONS)
        CJXWindowManager::SwitchTo(WINDOW_DIMENSIONS, QVariant());
    else
        CJXWindowManager::SwitchTo(WINDOW_NEW_LINE_WIZARD, QVariant());
}

void CSTApplication::ClearWindowStackCache()
{
    CJXWindowManager::ClearWindowStackCache();
}

bool CSTApplication::IsSensorAllowedForMeasurementMethod(int deviceType)
{
    switch (deviceType) {
    case DEVICE_BRIXEL:
        return true;
    case DEVICE_VESKGYR:
        return CJXHardware::GetDeviceType() != kStraightAppFirstEdition;
    default:
        return false;
    }
}

bool CSTApplication::LoadApplicationInitialState(bool reload)
{
    CJXSensorApplication::LoadApplicationInitialState(reload);
    CJXFileController* files = CJXFileController::GetInstance();
    if (files && files->RestoreAutosaveAccordingToResumePolicy())
        return true;
    if (StraightAppHasLine()) {
        CJXSingleton<CWEGridController>::GetInstance()->RemoveCurrentGrid();
        if (CWEViewSingleLine* view = CWEViewSingleLine::GetInstance())
            view->ResetViewport(true);
    }
    return true;
}

bool CSTApplication::PowerDown()
{
    if (CJXWindowManager* manager = GetWindowManager())
        manager->CloseAllWindows();
    return CJXApplication::PowerDown();
}

void CSTApplication::DisplayDateTimeWarning()
{
    QWidget* parent = activeWindow();
    CJXWindowManager::EnableWindowSwitching(false);
    const int answer
        = CJXMessageBox::YesNo(parent, CITranslator::Str(2441), CJXMessageBox::BUTTON_YES, kStraightAppDefaultTimeout);
    if (answer == CJXMessageBox::BUTTON_YES) {
        {
            CJXEditDate date(parent);
            date.move(kStraightAppDateEditorX, kStraightAppDateEditorY);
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

void CSTApplication::OfferSensorFirmwareUpdate()
{
    const int answer = CJXMessageBox::YesNo(
        activeWindow(), CITranslator::Str(2754), CJXMessageBox::BUTTON_YES, kStraightAppDefaultTimeout);
    if (answer == CJXMessageBox::BUTTON_YES)
        CJXWindowManager::SwitchTo(WINDOW_SENSOR_FIRMWARE, QVariant());
}

void CSTApplication::RestartAfterFlashing()
{
    CJXApplication::s_bAllowSleepMode = false;
    if (CJXHardware::CheckInstance())
        CJXHardware::DisableSleepMode();
    CJXApplication::DisableExitApplicationQuestion(true);
    CJXWindow::DisableExitApplicationQuestion(true);
    CJXWindowManager::EnableWindowSwitching(false);
    CJXMessageBox::Info(activeWindow(), CITranslator::Str(3539), 0, true);
}

CJXWindowManager* CSTApplication::GetWindowManager()
{
    if (!CJXWindowManager::s_pWindowManagerInstance)
        CJXWindowManager::s_pWindowManagerInstance = new CSTWindowManager;
    return CJXWindowManager::s_pWindowManagerInstance;
}

bool CSTApplication::SetDefaultDeviceInDataSetAccordingToProfile()
{
    // Without a profile the default stands.
    int sensor = kStraightAppProfileVeskGyr;
    if (CSAApplicationProfile* profile = StraightAppProfile()) {
        profile->GetParam(QString::fromLatin1(DEFAULT_SENSOR_KEY), sensor);
        if (sensor == -1 || sensor == 1)
            sensor = kStraightAppProfileVeskGyr;
    }
    if (CJXHardware::GetDeviceType() == kStraightAppFirstEdition && sensor == kStraightAppProfileVeskGyr)
        sensor = kStraightAppProfileBrixel;
    if (sensor == kStraightAppProfileVeskGyr)
        SelectVeskGyrSensor();
    else
        SelectBrixelSensor();
    return CJXSensorApplication::SetDefaultDeviceInDataSetAccordingToProfile();
}

bool CSTApplication::IsVeskGyrSensor()
{
    CMDDeviceInterface* current = StraightAppChannelInterface();
    return current && int(current->GetDeviceType()) == DEVICE_VESKGYR;
}

bool CSTApplication::SelectVeskGyrSensor()
{
    return StraightAppSelectSensor(DEVICE_VESKGYR, kStraightAppProfileVeskGyr);
}

bool CSTApplication::SelectBrixelSensor()
{
    return StraightAppSelectSensor(DEVICE_BRIXEL, kStraightAppProfileBrixel);
}
