/*
 * Sets up the straightness application on the shared CLVApplication base, supplying its window
 * list, identity, settings model, file controller and window manager. After the base initializes
 * and the devices are ready, SetDefaultDeviceInDataSetAccordingToProfile reads the default sensor
 * from the profile and picks VeskGyr or Brixel. StraightAppSelectSensor then stores that choice
 * and puts a device of that type on the current measurement channel. The tolerance axis for a line
 * depends on whether the channel currently holds a VeskGyr device.
 */
#include "apps/straight/app/CSTApplication.h"

#include "apps/straight/app/CSTBusinessSettingsModel.h"
#include "apps/straight/app/CSTWindowManager.h"
#include "common/CJXPort.h"
#include "common/CJXSingleton.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXFileController.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewSingleLine.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QVariant>

// Profile key for the default sensor value; it is read when the sensor is chosen and written
// whenever one is selected.
const char* const CSTApplication::DEFAULT_SENSOR_KEY = "SYS_DETAILS_DEFAULT_SENSOR_GEO";

namespace {

// The edition without the VeskGyr sensor.
const int kStraightAppFirstEdition = 1;
// Profile values of the default sensor.
const int kStraightAppProfileBrixel = 0;
const int kStraightAppProfileVeskGyr = 2;
// The screens the shared start-up steps open.
const CLVApplication::SWindows kStraightAppWindows = { CSTWindowManager::WINDOW_NEW_LINE_WIZARD,
    CSTWindowManager::WINDOW_DIMENSIONS, CSTWindowManager::WINDOW_FIRMWARE_UPGRADE };

const CLVApplication::SIdentity kStraightAppIdentity
    = { "straightness", 5194, "3.10", 6648, "Mar 13 2015 07:29:49" };

CSAApplicationProfile* StraightAppProfile()
{
    // Null when no profile instance exists, so callers neither read nor write the profile and keep
    // their defaults.
    return CSAApplicationProfile::CheckInstance() ? CSAApplicationProfile::GetInstance() : nullptr;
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
    // The profile is written before the device check, so the choice is stored even when the
    // channel change below is skipped or fails.
    if (CSAApplicationProfile* profile = StraightAppProfile()) {
        profile->SetParam(QString::fromLatin1(CSTApplication::DEFAULT_SENSOR_KEY), profileValue);
        profile->StoreAllChangedParams();
    }
    CMDSensorModel* sensors = CMDSensorModel::GetInstance();
    CMDDeviceInterface* current = StraightAppChannelInterface();
    // If the channel has no interface, or already has the requested type, the call returns false
    // and adds nothing; for example, selecting Brixel while a Brixel is on the channel.
    if (!current || current->GetDeviceType() == deviceType)
        return false;
    // A negative id means the device could not be added.
    const int id = sensors->AddDevice(CMDCommon::EDeviceType(deviceType), CJXPort::PORT_RS232_1);
    if (id < 0)
        return false;
    return sensors->AssignChannelToInterface(CJXSensorApplication::GetCurrentMeasurementChannel(), id);
}

} // namespace

CSTApplication::CSTApplication(int& argc, char** argv)
    : CLVApplication(argc, argv, kStraightAppWindows, kStraightAppIdentity)
{
}

CSTApplication::CSTApplication(int& argc, char** argv, bool gui)
    : CLVApplication(argc, argv, gui, kStraightAppWindows, kStraightAppIdentity)
{
}

CSTApplication::~CSTApplication() = default;

bool CSTApplication::Initialize()
{
    if (!CLVApplication::Initialize())
        return false;
    // The profile's sensor goes onto the channel's device: on the first
    // start that is there only after its wait.
    WhenDevicesReady(this, [this]() { SetDefaultDeviceInDataSetAccordingToProfile(); });
    return true;
}

CBBusinessSettingsModel* CSTApplication::CreateSettingsModel()
{
    return new CSTBusinessSettingsModel;
}

void CSTApplication::CreateFileController()
{
    CWEFileController::CreateInstance();
}

CJXFileController* CSTApplication::GetFileController()
{
    return CJXFileController::GetInstance();
}

bool CSTApplication::IsSensorAllowedForMeasurementMethod(int deviceType)
{
    switch (deviceType) {
    case DEVICE_BRIXEL:
        return true;
    case DEVICE_VESKGYR:
        // First-edition hardware refuses VeskGyr; every type other than these two is refused.
        return CJXHardware::GetDeviceType() != kStraightAppFirstEdition;
    default:
        return false;
    }
}

bool CSTApplication::LoadApplicationInitialState(bool reload)
{
    // The base result is ignored, and this method returns true on every path.
    CJXSensorApplication::LoadApplicationInitialState(reload);
    CJXFileController* files = CJXFileController::GetInstance();
    // A restored autosave ends the load here; otherwise any current grid is removed and the
    // single-line view is reset.
    if (files && files->RestoreAutosaveAccordingToResumePolicy())
        return true;
    if (HasGrid()) {
        CJXSingleton<CWEGridController>::GetInstance()->RemoveCurrentGrid();
        if (CWEViewSingleLine* view = CWEViewSingleLine::GetInstance())
            view->ResetViewport(true);
    }
    return true;
}

CJXWindowManager* CSTApplication::GetWindowManager()
{
    // Created on the first call and kept in the shared static; later calls return that same
    // instance.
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
        // Example: a profile value of 1 or -1 becomes 2, which selects VeskGyr; any value other
        // than 2 selects Brixel.
        if (sensor == -1 || sensor == 1)
            sensor = kStraightAppProfileVeskGyr;
    }
    // On first-edition hardware a VeskGyr choice falls back to Brixel, matching
    // IsSensorAllowedForMeasurementMethod.
    if (CJXHardware::GetDeviceType() == kStraightAppFirstEdition && sensor == kStraightAppProfileVeskGyr)
        sensor = kStraightAppProfileBrixel;
    if (sensor == kStraightAppProfileVeskGyr)
        SelectVeskGyrSensor();
    else
        SelectBrixelSensor();
    // The sensor is selected first, and the base step runs after it.
    return CJXSensorApplication::SetDefaultDeviceInDataSetAccordingToProfile();
}

bool CSTApplication::IsVeskGyrSensor()
{
    CMDDeviceInterface* current = StraightAppChannelInterface();
    // False when the channel has no interface.
    return current && int(current->GetDeviceType()) == DEVICE_VESKGYR;
}

CBWTolerance::EToleranceAxis CSTApplication::LineToleranceAxis()
{
    // VeskGyr lines are toleranced on both axes; other sensors only on the second.
    return IsVeskGyrSensor() ? CBWTolerance::AXIS_BOTH : CBWTolerance::AXIS_SECOND;
}

CBWTolerance::EToleranceAxis CSTApplication::DirectionToleranceAxis(int direction)
{
    // Direction 0 maps to the first axis; any other value maps to the second.
    return direction == 0 ? CBWTolerance::AXIS_FIRST : CBWTolerance::AXIS_SECOND;
}

QString CSTApplication::DirectionName(int direction)
{
    // Direction 0 is named through the Qt translation context; every other direction uses the
    // translator's numbered string.
    return direction == 0 ? QCoreApplication::translate("CSTLineResultWidget", "H") : CITranslator::Str(5256);
}

QString CSTApplication::DirectionResultName(int direction)
{
    return direction == 0 ? QCoreApplication::translate("CSTResultsTable", "Result H")
                          : CITranslator::Str(5252);
}

bool CSTApplication::SelectVeskGyrSensor()
{
    return StraightAppSelectSensor(DEVICE_VESKGYR, kStraightAppProfileVeskGyr);
}

bool CSTApplication::SelectBrixelSensor()
{
    return StraightAppSelectSensor(DEVICE_BRIXEL, kStraightAppProfileBrixel);
}
