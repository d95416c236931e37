/*
 * Shared helpers for measurement screens, with all their state held in class-wide statics. They
 * follow the current measurement channel's device through the sensor model, drive the unit's user
 * LEDs and Bluetooth LED from laser and device statuses, and raise hints and message boxes. Sensor
 * choice runs through SensorSelection: it builds a popup of available devices, one per port, and
 * returns an id that ChangeSensor assigns to the channel while the current controller is stopped
 * and then restarted. Cable probes and Bluetooth scans are tied together: a scan refused during a
 * cable probe is remembered and started when the probe's event reaches
 * UpdateAutodetectionStatusChanged. Because the state is static, every screen shares the same
 * popup guards, hint-shown flags, communication error counter and timers.
 */
#include "devscreens/CMSMeasurementView.h"

#include "common/CJXPort.h"
#include "common/CJXSingleton.h"
#include "common/JXCommonValues.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorController.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devscreens/CMSMeasurementController.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/CMSWindowManager.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXDORVCalibrationGuardian.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareBluetooth.h"
#include "hardware/CJXHardwareEventsReceiver.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXAveragingListPopup.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/popups/CJXSensorListPopup.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QtDebug>

using namespace JXCommonValues;

namespace {

// Marker for "no value". AveragingSelection returns it when nothing is chosen, and
// GetCurrentAveraging treats it as out of range.
const double MSV_UNDEFINED = -999.666;
// Hint time-outs in seconds.
const int MSV_SHORT_HINT = 5;
const int MSV_HINT = 10;
const int MSV_SEARCH_HINT = 300;
const int MSV_BUSY_HINT = 60;
// "No sensor connected."
const int MSV_NO_SENSOR_TEXT = 2633;
// "Searching for sensors..."
const int MSV_SEARCHING_TEXT = 1953;

QWidget* MsvActiveWindow()
{
    return QApplication::activeWindow();
}

CJXHardwareUnit* MsvUnit()
{
    return CJXHardware::GetHardwareUnit();
}

// Null when the running application is not a sensor application; MsvSaveDeviceList then does
// nothing.
CJXSensorApplication* MsvSensorApp()
{
    return dynamic_cast<CJXSensorApplication*>(CJXApplication::GetApp());
}

void MsvSaveDeviceList()
{
    if (CJXSensorApplication* app = MsvSensorApp())
        app->SaveDeviceList();
}

// A null description counts as not radio.
bool MsvIsRadio(const CMDDeviceDescription* description)
{
    return description && CJXPort::IsRadioPort(description->GetCommunicationPort());
}

// Milliseconds from a clock that only moves forward; every gap between communication times is
// measured with it.
qint64 MsvMonotonicNow()
{
    return CJXSystemClock::Instance()->MonotonicMs();
}

// The types a Bluetooth search looks for.
Q3ValueList<CMDCommon::EDeviceType> MsvScanTypes()
{
    // Brixel is always searched for; the two other families are added only when measurement with
    // them is allowed.
    Q3ValueList<CMDCommon::EDeviceType> types;
    types.append(CMDCommon::DEVICE_TYPE_BRIXEL);
    if (CJXSensorApplication::IsSensorAllowedForMeasurement(CMDCommon::DEVICE_TYPE_GYRENTA))
        types.append(CMDCommon::DEVICE_TYPE_GYRENTA);
    if (CJXSensorApplication::IsSensorAllowedForMeasurement(CMDCommon::DEVICE_TYPE_VESKGYR))
        types.append(CMDCommon::DEVICE_TYPE_VESKGYR);
    return types;
}

// The pie of an averaging entry: 40 degrees per position under the clock.
QIcon MsvAveragingIcon(int position)
{
    QPixmap icon(18, 18);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    const QColor green(0, 255, 0, 128);
    painter.setPen(green);
    painter.setBrush(QBrush(green, Qt::SolidPattern));
    // drawPie takes sixteenths of a degree, counter-clockwise from three o'clock, so 640 per
    // position is 40 degrees. Position 0 draws nothing, position 3 draws 1920 sixteenths (a third
    // of the circle), and position 9 draws the full disc.
    painter.drawPie(QRect(2, 2, 14, 14), 0, 640 * position);
    // The pixmap is drawn after the pie so that it lies on top.
    painter.drawPixmap(0, 0, CDSDisplayScheme::GetPixmap(0x800901B));
    painter.end();
    return QIcon(icon);
}

} // namespace

// Range of averagings accepted and offered. GetCurrentAveraging falls back to the minimum outside
// it, and AveragingSelection filters the device's list by it.
double CMSMeasurementView::s_dMinimumAveragingLevel = 0.39;
double CMSMeasurementView::s_dMaximumAveragingLevel = 13.0;
// Set once the firmware check has been queued. Software-type and sensor errors clear it, so the
// next sensor that answers is checked again.
bool CMSMeasurementView::s_bSensorFirmwareRetrived = false;
bool CMSMeasurementView::s_bBTModuleBatteryHint25Shown = false;
bool CMSMeasurementView::s_bBTModuleBatteryHint50Shown = false;
// Guards against a second warning or question while one is already shown.
bool CMSMeasurementView::s_bActiveMessageBox = false;
bool CMSMeasurementView::s_bActiveAveragingPopup = false;
bool CMSMeasurementView::s_bActiveSensorSelectionPopup = false;
// Counts spaced Bluetooth communication errors; see CheckPossibleUnknownSensorOnBluetooth.
int CMSMeasurementView::s_iCommunicationErrorCounter = 0;
qint64 CMSMeasurementView::s_lLastCommunicationErrorTime = CMSMeasurementView::NO_TIME;
qint64 CMSMeasurementView::s_lLastBluetoothCommunicationTime = CMSMeasurementView::NO_TIME;
// Starts false: cable probing is refused until InitializeMeasurementView allows it.
bool CMSMeasurementView::s_bAllowCableProbe = false;
// A Bluetooth scan that could not start during a cable probe; it is run when the probe's event
// arrives.
bool CMSMeasurementView::s_bBTScanAfterCableProbe = false;
// Outcome of the last cable probe as taken by TakeCableProbeResult; while true it overrides the
// usual status text.
bool CMSMeasurementView::s_bNoSensorFound = false;

CMSMeasurementView::CMSMeasurementView() = default;

CMSMeasurementView::~CMSMeasurementView() = default;

void CMSMeasurementView::InitializeMeasurementView()
{
    // Only the 25 hint is rearmed here. The 50 hint and the firmware flag are rearmed by sensor
    // and software-type errors.
    s_bBTModuleBatteryHint25Shown = false;
    AllowCableProbing(true);
}

// ---- current device -----------------------------------------------------------

CMDDeviceInterface* CMSMeasurementView::GetCurrentDevice() const
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    // Null when there is no model; otherwise whatever the model holds for the current channel.
    return model ? model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel())
                 : nullptr;
}

CMDDeviceInterface* CMSMeasurementView::GetDeviceWithId(int id) const
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    return model ? model->GetInterfaceFromId(id) : nullptr;
}

int CMSMeasurementView::GetCurrentDeviceType() const
{
    CMDDeviceInterface* device = GetCurrentDevice();
    // Type 0 and id -1 stand for no device on the current channel.
    return device ? int(device->GetDeviceType()) : 0;
}

int CMSMeasurementView::GetCurrentDeviceId() const
{
    CMDDeviceInterface* device = GetCurrentDevice();
    return device ? device->GetId() : -1;
}

int CMSMeasurementView::GetDeviceTypeWithId(int id) const
{
    CMDDeviceInterface* device = GetDeviceWithId(id);
    return device ? int(device->GetDeviceType()) : 0;
}

// ---- LEDs -----------------------------------------------------------------------

void CMSMeasurementView::SetLedsOn(int mask)
{
    if (CJXHardwareUnit* unit = MsvUnit())
        unit->SetOnlyTheseLedsOn(mask);
}

void CMSMeasurementView::SetLedsOff()
{
    if (CJXHardwareUnit* unit = MsvUnit())
        unit->SetLedsOff(LED_ALL_USER);
}

void CMSMeasurementView::SetLedsBlinking(int mask)
{
    CJXHardwareUnit* unit = MsvUnit();
    if (!unit)
        return;
    unit->SetLedsOff(LED_ALL_USER & ~mask);
    // The Bluetooth bit is removed from the mask, so this call never sets that LED blinking.
    unit->SetLedsBlinking(mask & ~LED_BLUETOOTH);
}

bool CMSMeasurementView::SetBluetoothLed(bool on)
{
    CJXHardwareUnit* unit = MsvUnit();
    if (!unit)
        return false;
    if (on)
        unit->SetLedsOn(LED_BLUETOOTH);
    else
        unit->SetLedsOff(LED_BLUETOOTH);
    return true;
}

void CMSMeasurementView::FollowBluetoothLed(const CMDDeviceDescription* description)
{
    if (!description || !CJXHardware::GetHardwareBluetooth())
        return;
    // The LED handling and the LED itself follow the port: on for a radio port, off otherwise.
    const bool radio = MsvIsRadio(description);
    CJXHardwareBluetooth::SetBluetoothLedHandling(radio);
    SetBluetoothLed(radio);
}

void CMSMeasurementView::UpdateLaserPosition(CMDCommon::ELaserPosition position)
{
    // A laser update counts as an answer from the sensor. Each known position then lights one LED:
    // off 1, end 2, ok 3, centered 4; any other value leaves the LEDs unchanged.
    NoteSensorAnswered();
    switch (position) {
    case CMDCommon::LASER_POSITION_OFF:
        SetLedsOn(LED_1);
        break;
    case CMDCommon::LASER_POSITION_END:
        SetLedsOn(LED_2);
        break;
    case CMDCommon::LASER_POSITION_OK:
        SetLedsOn(LED_3);
        break;
    case CMDCommon::LASER_POSITION_CENTERED:
        SetLedsOn(LED_4);
        break;
    default:
        break;
    }
}

void CMSMeasurementView::UpdateLaserStatus(CMDCommon::ELaserStatus status)
{
    NoteSensorAnswered();
    // Light, transmission, beam and too-weak errors give a steady LED 1. Ambient, flash,
    // interruption and too-strong give a blinking LED 1. End errors light LED 2 only for the
    // Gyrenta and VeskGyr families.
    switch (status) {
    case CMDCommon::LASER_STATUS_LIGHT_ERROR:
    case CMDCommon::LASER_STATUS_TRANSMISSION_ERROR:
    case CMDCommon::LASER_STATUS_BEAM_DEFORMATION_ERROR:
    case CMDCommon::LASER_STATUS_LASER_TOO_WEAK:
        SetLedsOn(LED_1);
        break;
    case CMDCommon::LASER_STATUS_ABMIENT_ERROR:
    case CMDCommon::LASER_STATUS_FLASH_ERROR:
    case CMDCommon::LASER_STATUS_INTERUPTED:
    case CMDCommon::LASER_STATUS_LASER_TOO_STRONG:
        SetLedsBlinking(LED_1);
        break;
    case CMDCommon::LASER_STATUS_END1_ERROR:
    case CMDCommon::LASER_STATUS_END2_ERROR: {
        const int type = GetCurrentDeviceType();
        if (type == CMDCommon::DEVICE_TYPE_GYRENTA || type == CMDCommon::DEVICE_TYPE_VESKGYR)
            SetLedsOn(LED_2);
        break;
    }
    default:
        break;
    }
}

// ---- device statuses ----------------------------------------------------------

void CMSMeasurementView::UpdateDeviceStatus(CMDCommon::EDeviceStatus status)
{
    // Every status except a communication error counts as an answer from the sensor.
    NoteSensorStatus(status);
    switch (status) {
    case CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY:
        // A delay, a booting or set-up phase, and readiness each restart the unknown-sensor count
        // of CheckPossibleUnknownSensorOnBluetooth.
        s_iCommunicationErrorCounter = 0;
        SetLedsBlinking(LED_1);
        break;
    case CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR:
        // Rearms both battery hints and the firmware check for the next sensor that becomes ready.
        s_bBTModuleBatteryHint25Shown = false;
        s_bSensorFirmwareRetrived = false;
        s_bBTModuleBatteryHint50Shown = false;
        SetLedsBlinking(LED_1);
        break;
    case CMDCommon::DEVICE_STATUS_SENSOR_ERROR:
        s_bBTModuleBatteryHint25Shown = false;
        s_bSensorFirmwareRetrived = false;
        s_bBTModuleBatteryHint50Shown = false;
        SetLedsBlinking(LED_1);
        // While the cable is searched the sensor that answers may not be the
        // one the program will take: no verdict on it yet.
        if (!s_bActiveMessageBox && !IsCableProbeRunning()) {
            // The flag is held around the hint so that a status arriving while it shows raises no
            // second one.
            s_bActiveMessageBox = true;
            CJXHintWidget::ShowWarning(
                MsvActiveWindow(), CITranslator::Str(2649), false, MSV_SHORT_HINT, false);
            s_bActiveMessageBox = false;
        }
        break;
    case CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR:
        SetLedsBlinking(LED_1);
        break;
    case CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR:
        SetLedsBlinking(LED_1);
        // Same text as the sensor error, but here the busy flag is only read, not set.
        if (!s_bActiveMessageBox && !IsCableProbeRunning())
            CJXHintWidget::ShowWarning(
                MsvActiveWindow(), CITranslator::Str(2649), false, MSV_SHORT_HINT, false);
        break;
    case CMDCommon::DEVICE_STATUS_BAD_APPLICATION:
        // Only Brixel devices are offered the firmware upgrade; for other types this status
        // changes nothing.
        if (GetCurrentDeviceType() != CMDCommon::DEVICE_TYPE_BRIXEL)
            break;
        SetLedsBlinking(LED_1);
        if (!s_bActiveMessageBox) {
            s_bActiveMessageBox = true;
            // Yes switches to the sensor firmware upgrade window; any other answer only closes the
            // question.
            const int answer = CJXMessageBox::YesNo(
                MsvActiveWindow(), CITranslator::Str(2638), CJXMessageBox::BUTTON_YES, -1);
            s_bActiveMessageBox = false;
            if (answer == CJXMessageBox::BUTTON_YES)
                CJXWindowManager::SwitchTo(CMSWindowManager::WINDOW_SENSOR_FIRMWARE_UPGRADE, QVariant());
        }
        break;
    case CMDCommon::DEVICE_STATUS_DEVICE_BOOTING:
    case CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION:
    case CMDCommon::DEVICE_STATUS_DEVICE_SETUP:
        s_iCommunicationErrorCounter = 0;
        // All user LEDs stay lit while the device boots or is set up.
        SetLedsOn(LED_ALL_USER);
        break;
    case CMDCommon::DEVICE_STATUS_DEVICE_READY:
        s_iCommunicationErrorCounter = 0;
        DeviceReady();
        break;
    default:
        break;
    }
}

void CMSMeasurementView::DeviceReady()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    // Reads the device on channel 0, not the current measurement channel.
    CMDDeviceInterface* device = model ? model->GetInterfaceFromChannel(0) : nullptr;
    if (!device)
        return;
    // The firmware check is queued once per connection and never for Gyrenta. A failed version
    // read leaves the flag clear, so the next ready status tries again. singleShot with 0 runs the
    // check from the event loop after this status has been handled.
    if (!s_bSensorFirmwareRetrived && device->GetDeviceType() != CMDCommon::DEVICE_TYPE_GYRENTA) {
        QString version;
        if (device->GetValue(version, 0, MD_VALUE_VERSION, 1, 0) == 0) {
            s_bSensorFirmwareRetrived = true;
            QTimer::singleShot(0, CMSSensorUpgradeController::GetInstance(), SLOT(slotCheckSensorFirmware()));
        }
    }
    // Battery hints apply only to a device on a radio port, and only when the level can be read.
    if (!CJXPort::IsRadioPort(device->GetCommunicationPort()))
        return;
    int level = 0;
    if (device->GetValue(level, 0, MD_VALUE_KOBBEL_BATTERY_LEVEL, 1, 0) != 0)
        return;
    QWidget* active = MsvActiveWindow();
    if (!qApp || !active)
        return;
    // Levels 0 and -2 warn with 25 in the text; level 25 informs with 50. Each hint shows once
    // until its flag is rearmed, and any other level shows nothing.
    if (level == 0 || level == -2) {
        if (!s_bBTModuleBatteryHint25Shown)
            CJXHintWidget::ShowWarning(active, CITranslator::Str(3549).arg(25), false, MSV_SHORT_HINT, false);
        s_bBTModuleBatteryHint25Shown = true;
    } else if (level == 25) {
        if (!s_bBTModuleBatteryHint50Shown)
            CJXHintWidget::ShowMessage(active, CITranslator::Str(3549).arg(50), false, MSV_SHORT_HINT, false);
        s_bBTModuleBatteryHint50Shown = true;
    }
}

// ---- no sensor found -----------------------------------------------------------

bool CMSMeasurementView::TakeCableProbeResult()
{
    const CMDSensorModel* model = CMDSensorModel::GetInstance();
    // True only when auto-detection has finished and detected no device. A queued or running
    // probe, or a missing model, gives false.
    s_bNoSensorFound = model && model->GetAutodetectionStatus() == CMDAutoDetectionController::STATUS_FINISHED
        && model->GetNumberOfDetectedDevices() == 0;
    return s_bNoSensorFound;
}

void CMSMeasurementView::NoteSensorStatus(CMDCommon::EDeviceStatus status)
{
    if (status != CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR)
        NoteSensorAnswered();
}

int CMSMeasurementView::SensorErrorText(int usual)
{
    // Returns a text id. No sensor wins over searching, which wins over the caller's usual id.
    if (s_bNoSensorFound)
        return MSV_NO_SENSOR_TEXT;
    return IsCableProbeRunning() ? MSV_SEARCHING_TEXT : usual;
}

bool CMSMeasurementView::IsSearchingText(const QString& text)
{
    // Compares against the translated text, so it matches in whatever language is active.
    return text == CITranslator::Str(MSV_SEARCHING_TEXT);
}

bool CMSMeasurementView::IsCableProbeRunning()
{
    if (!CJXSensorApplication::CableAutodetectionInProgress())
        return false;
    // The program's mark stays until a screen takes the probe's event; the
    // detector knows when the probe itself has ended.
    const CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return false;
    const int status = model->GetAutodetectionStatus();
    return status == CMDAutoDetectionController::STATUS_QUEUED
        || status == CMDAutoDetectionController::STATUS_RUNNING;
}

QString CMSMeasurementView::SensorStatusMessage(const QString& usual)
{
    // A probe after one that found nothing looks again without a change
    // the user could see: no sensor stays connected until one answers.
    if (s_bNoSensorFound)
        return CITranslator::Str(MSV_NO_SENSOR_TEXT);
    return IsCableProbeRunning() ? CITranslator::Str(MSV_SEARCHING_TEXT) : usual;
}

// ---- queries ------------------------------------------------------------------

bool CMSMeasurementView::IsSensorEventEmpty(long deviceId, long measurementId, const CJXValueSet& values)
{
    CMDDeviceInterface* device = GetCurrentDevice();
    // Empty only when the event comes from the current device, carries no values, and the device's
    // own mask for that measurement is clear as well. Events from any other device count as not
    // empty.
    if (!device || device->GetId() != deviceId || !values.IsClear())
        return false;
    return device->GetMeasurementMask(int(measurementId), 0).IsClear();
}

bool CMSMeasurementView::IsBluetoothCommunication()
{
    // A device on a radio port refreshes the last-seen time and gives true. Otherwise the answer
    // stays true for the memory time after the last radio contact, and after that the time is
    // cleared.
    CMDDeviceInterface* device = GetCurrentDevice();
    const qint64 now = MsvMonotonicNow();
    if (device) {
        const int port = device->GetCommunicationPort();
        if (port >= CJXPort::PORT_RADIO_FIRST && port <= CJXPort::PORT_RADIO_LAST) {
            s_lLastBluetoothCommunicationTime = now;
            return true;
        }
    }
    if (s_lLastBluetoothCommunicationTime == NO_TIME)
        return false;
    // Whole seconds, as the sensor's link memory counts them.
    if ((now - s_lLastBluetoothCommunicationTime) / 1000 <= BLUETOOTH_MEMORY_MS / 1000)
        return true;
    s_lLastBluetoothCommunicationTime = NO_TIME;
    return false;
}

bool CMSMeasurementView::CheckBTScanningAndWarnIfInProgress()
{
    // Warns only when an auto-detection event id is registered and the detector reports status 1
    // or 2. The hint stays ten seconds and is repainted at once.
    if (CJXSensorApplication::AutodetectionEventId() == CJXSensorApplication::NO_AUTODETECTION)
        return false;
    const int status = CMDAutoDetectionController::GetInstance()->GetAutodetectionStatus();
    if (status != 1 && status != 2)
        return false;
    CJXHintWidget::ShowWarning(MsvActiveWindow(), CITranslator::Str(1953), false, MSV_HINT, false);
    CJXHintWidget::RepaintMessage();
    return true;
}

bool CMSMeasurementView::IsLaserOffState()
{
    CMDDeviceInterface* device = GetCurrentDevice();
    if (!device)
        return false;
    int position = 0;
    // False when the position cannot be read, so an unreadable position never counts as laser off.
    return device->GetValue(position, 0, MD_VALUE_LASER_POSITION_STATUS, 1, 0) == 0
        && position == CMDCommon::LASER_POSITION_OFF;
}

void CMSMeasurementView::CheckPossibleUnknownSensorOnBluetooth()
{
    CMDDeviceInterface* device = GetCurrentDevice();
    // Losing the device or leaving the radio port clears the count.
    if (!device || !CJXPort::IsRadioPort(device->GetCommunicationPort())) {
        s_iCommunicationErrorCounter = 0;
        return;
    }
    // A monotonic gap: a wall-clock time of day runs backwards at midnight.
    const qint64 now = MsvMonotonicNow();
    // The first error only stores its time. A later error at least COMMUNICATION_ERROR_GAP_MS
    // after the previous one restarts the count, one 2 ms or more after it adds one, and errors
    // closer than 2 ms are not counted. The status is raised only when the count equals
    // UNKNOWN_SENSOR_ERROR_COUNT, so a run of errors warns once.
    if (s_lLastCommunicationErrorTime != NO_TIME) {
        const qint64 gap = now - s_lLastCommunicationErrorTime;
        if (gap >= COMMUNICATION_ERROR_GAP_MS) {
            s_iCommunicationErrorCounter = 0;
        } else if (gap >= 2) {
            ++s_iCommunicationErrorCounter;
            if (s_iCommunicationErrorCounter == UNKNOWN_SENSOR_ERROR_COUNT)
                UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR);
        }
    }
    s_lLastCommunicationErrorTime = now;
}

void CMSMeasurementView::MarkPossibleUnknownSensorWhenBluetoothUsed()
{
    CMDDeviceInterface* device = GetCurrentDevice();
    if (device && CJXPort::IsRadioPort(device->GetCommunicationPort()))
        s_iCommunicationErrorCounter = UNKNOWN_SENSOR_ERROR_COUNT;
}

void CMSMeasurementView::CheckCalibrationDate(const QString& objectName, const QString& serialNumber,
    const QString& calibrationDate, const QString&, const QString&)
{
    // No calibration warning while a message box is up. The last two arguments are not used.
    if (CJXMessageBox::IsVisible())
        return;
    CJXDORVCalibrationGuardian* guardian = CJXSingleton<CJXDORVCalibrationGuardian>::GetInstance();
    if (!guardian || !guardian->IsWarningMessageNeeded(objectName, serialNumber, calibrationDate))
        return;
    const QString text
        = guardian->GetWarningMessageText(objectName, serialNumber, CJXCalibrationGuardianBase::SENSOR);
    if (!text.isEmpty())
        CJXMessageBox::Info(MsvActiveWindow(), text, -1, false);
}

long CMSMeasurementView::GetSensorSelectionPixmapId()
{
    // Picture for the selection button per sensor family; any other type gets the general one.
    switch (GetCurrentDeviceType()) {
    case CMDCommon::DEVICE_TYPE_GYRENTA:
        return 0x4005009;
    case CMDCommon::DEVICE_TYPE_VESKGYR:
        return 0x400500A;
    default:
        return 0x4005000;
    }
}

// ---- sensor choice --------------------------------------------------------------

bool CMSMeasurementView::IsAutodetectionInProgress()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return false;
    const int status = model->GetAutodetectionStatus();
    // Status 1 or 2 counts only when it is not the cable probe, so this reports an auto-detection
    // other than the probe.
    return (status == 1 || status == 2) && !CJXSensorApplication::CableAutodetectionInProgress();
}

void CMSMeasurementView::ProbeCableDevice()
{
    // No probe before InitializeMeasurementView allows it, while one already runs, while a message
    // box is shown, or during a measurement.
    if (!s_bAllowCableProbe || CJXSensorApplication::CableAutodetectionInProgress()
        || CJXMessageBox::IsVisible())
        return;
    CMSMeasurementController* controller = GetCurrentController();
    if (controller && controller->IsMeasurementInProgress())
        return;
    CJXSensorApplication::ProbeCableDevice();
}

void CMSMeasurementView::StartBluetoothScan(bool saveDeviceList)
{
    // The Bluetooth LED blinks fast for the search; FollowBluetoothLed sets it back when detection
    // finishes.
    if (CJXHardwareUnit* unit = MsvUnit()) {
        if (CJXHardware::GetHardwareBluetooth()) {
            CJXHardwareBluetooth::SetBluetoothLedHandling(true);
            unit->SetLedsBlinkingFast(LED_BLUETOOTH);
        }
    }
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    const int result
        = model ? model->AutoDetectDevices(CJXPort::EPort(BLUETOOTH_SCAN_PORT), MsvScanTypes()) : -1;
    QWidget* active = MsvActiveWindow();
    // A negative result normally ends here. Only a caller that saves the list turns -4, or a
    // running cable probe, into a scan queued for after the probe, which is shown to the user as
    // already searching.
    if (result >= 0) {
        if (active)
            CJXHintWidget::ShowMessage(active, CITranslator::Str(1953), false, MSV_SEARCH_HINT, false);
    } else if (saveDeviceList && (result == -4 || CJXSensorApplication::CableAutodetectionInProgress())) {
        s_bBTScanAfterCableProbe = true;
        if (active)
            CJXHintWidget::ShowMessage(active, CITranslator::Str(1953), false, MSV_SEARCH_HINT, false);
    }
    // The list is saved even when no scan started.
    if (saveDeviceList)
        MsvSaveDeviceList();
}

int CMSMeasurementView::SensorSelection(bool withSearchEntry)
{
    if (!CJXSensorApplication::IsBluetoothAllowed()) {
        CJXMessageBox::Show(MsvActiveWindow(), CJXMessageBox::ICON_WARNING, CITranslator::Str(3457),
            CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false,
            false);
        return -1;
    }
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return -1;
    // From here every return passes through AllowCableProbing(true), so cable probing is held off
    // only while the popup is open.
    s_bActiveSensorSelectionPopup = true;
    AllowCableProbing(false);
    const int channel = CJXSensorApplication::GetCurrentMeasurementChannel();
    const int currentId = model->GetChannelInterfaceId(channel);

    QString currentPort;
    int currentType = 0;
    // Without a current description the port stays empty and the type 0, so nothing is preselected
    // and general pictures are used.
    if (const CMDDeviceDescription* current = model->GetDeviceDescription(currentId)) {
        FollowBluetoothLed(current);
        currentPort = GetCommunicationPortName(current, true);
        currentType = current->m_eDeviceType;
    }

    CJXOptionList options;
    QList<int> ids;
    QStringList ports;
    int preselected = -1;
    // The search entry takes position 0 with id -1, keeping ids.at(position) equal to the device
    // behind each option.
    if (withSearchEntry) {
        CJXOptionListItem& search
            = options.AddItem(0, CITranslator::Str(1842), QIcon(CDSDisplayScheme::GetPixmap(0x4005003)));
        search.m_strHint = CITranslator::Str(1843);
        ids << -1;
    }
    // One entry per port name: the first allowed device on a port wins, and later ones on the same
    // port are skipped.
    for (int id : model->GetAvailableDevices()) {
        const CMDDeviceDescription* description = model->GetDeviceDescription(id);
        if (!description || !CJXSensorApplication::IsSensorAllowedForMeasurement(description->m_eDeviceType))
            continue;
        const QString port = GetCommunicationPortName(description, true);
        if (ports.contains(port))
            continue;
        const QString text = QString("%1 %2").arg(CITranslator::Str(2000), port);
        long picture;
        const bool serial = CJXPort::IsSerialPort(description->GetCommunicationPort());
        // The picture depends on the current device's family and on whether this device's port is
        // serial.
        if (currentType == CMDCommon::DEVICE_TYPE_GYRENTA)
            picture = serial ? 0x4005005 : 0x4005007;
        else if (currentType == CMDCommon::DEVICE_TYPE_VESKGYR)
            picture = serial ? 0x4005006 : 0x4005008;
        else
            picture = serial ? 0x4005001 : 0x4005002;
        // The option's position is its index in ids; the entry on the current port is preselected.
        const int position = ids.size();
        if (port == currentPort)
            preselected = position;
        CJXOptionListItem& item
            = options.AddItem(position, text, QIcon(CDSDisplayScheme::GetPixmap(picture)), nullptr, -1, -1);
        item.m_strHint = CITranslator::Str(1844).arg(text);
        ports << port;
        ids << id;
    }

    CJXSensorListPopup::ESensorType kind = CJXSensorListPopup::SENSOR_TYPE_GENERAL;
    if (currentType == CMDCommon::DEVICE_TYPE_GYRENTA)
        kind = CJXSensorListPopup::SENSOR_TYPE_GYRENTA;
    else if (currentType == CMDCommon::DEVICE_TYPE_VESKGYR)
        kind = CJXSensorListPopup::SENSOR_TYPE_NEW_GYRENTA;
    QWidget* parent = MsvActiveWindow();
    int result;
    {
        CJXSensorListPopup popup(parent, kind);
        // Short lists sit lower. The count is of all available devices, not only the listed ones.
        popup.move(25, model->GetAvailableDevices().count() <= 4 ? 70 : 0);
        // The popup lives in its own block so it is closed before any message box or sensor change
        // that follows.
        result = popup.SelectOption(options, preselected >= 0 ? preselected : 0);
    }
    s_bActiveSensorSelectionPopup = false;

    // Choosing the preselected entry changes nothing and falls through to the final return.
    if (result >= 0 && result < ids.size() && result != preselected) {
        if (result == 0 && withSearchEntry) {
            // A new search cancels any scan queued behind a cable probe. If a search already runs,
            // only the LED and the busy hint show.
            s_bBTScanAfterCableProbe = false;
            if (IsAutodetectionInProgress()) {
                if (CJXHardwareUnit* unit = MsvUnit())
                    unit->SetLedsBlinkingFast(LED_BLUETOOTH);
                CJXHintWidget::ShowMessage(parent, CITranslator::Str(3519), false, MSV_BUSY_HINT, false);
            } else {
                StartBluetoothScan(true);
            }
            AllowCableProbing(true);
            return -1;
        }
        // Marks the sensor as initializing, which lights all user LEDs and resets the error count,
        // before the caller switches to it.
        UpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION);
        const int chosen = ids.at(result);
        const CMDDeviceDescription* description = model->GetDeviceDescription(chosen);
        AllowCableProbing(true);
        if (!description)
            return currentId;
        // A device of another family is cloned with the current family's type, so the returned id
        // has that type. A failed clone keeps the current id.
        if (int(description->m_eDeviceType) == currentType)
            return chosen;
        const int copy = CJXSensorApplication::CloneDeviceWithNewType(chosen, currentType);
        return copy >= 0 ? copy : currentId;
    }

    // Removal requests arrive as REMOVE_BASE minus the entry position; for example, entry 3 comes
    // back as REMOVE_BASE - 3.
    if (result <= CJXSensorListPopup::REMOVE_BASE) {
        const int entry = CJXSensorListPopup::REMOVE_BASE - result;
        const CJXOptionListItem* item = options.ItemById(entry);
        const QString text = item ? item->m_strText : CITranslator::Str(5181);
        // The current device cannot be removed. Entries at positions 0 and 1, and positions past
        // the list, are never removed.
        if (entry == preselected && entry > 0) {
            CJXMessageBox::Info(MsvActiveWindow(), CITranslator::Str(2587), -1, false);
        } else if (ids.size() > 1 && entry > 1 && entry < ids.size()) {
            const int answer = CJXMessageBox::YesNo(
                MsvActiveWindow(), CITranslator::Str(2585).arg(text), CJXMessageBox::BUTTON_NO, -1);
            const CMDDeviceDescription* victim = model->GetDeviceDescription(ids.at(entry));
            if (answer == CJXMessageBox::BUTTON_YES && victim) {
                const QString name = victim->GetBluetoothName();
                const long long address = victim->GetBluetoothAddress();
                int removed = 0;
                // Every description with the same Bluetooth name and address goes, not only the
                // chosen one. The list is saved only when at least one was removed.
                for (int id : model->GetAvailableDevices()) {
                    const CMDDeviceDescription* other = model->GetDeviceDescription(id);
                    if (other && other->GetBluetoothName() == name && other->GetBluetoothAddress() == address
                        && model->RemoveDevice(id))
                        ++removed;
                }
                if (removed > 0) {
                    MsvSaveDeviceList();
                    CJXMessageBox::Info(MsvActiveWindow(), CITranslator::Str(2586), -1, false);
                }
            }
        }
        AllowCableProbing(true);
        return -1;
    }

    // On cancel the Bluetooth LED keeps blinking fast while a search still runs.
    if (IsAutodetectionInProgress()) {
        if (CJXHardwareUnit* unit = MsvUnit())
            unit->SetLedsBlinkingFast(LED_BLUETOOTH);
    }
    AllowCableProbing(true);
    return -1;
}

void CMSMeasurementView::ShowSensorSelection()
{
    const int id = SensorSelection(true);
    // -1 means nothing to change, so the current sensor stays.
    if (id != -1)
        ChangeSensor(id);
}

void CMSMeasurementView::ChangeSensor(int id)
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return;
    // The controller stops before the old device is aborted and the channel reassigned, and starts
    // again only after the new device is wired up.
    CMSMeasurementController* controller = GetCurrentController();
    if (controller)
        controller->ControllerStop();
    const int channel = CJXSensorApplication::GetCurrentMeasurementChannel();
    CMDDeviceInterface* old = model->GetInterfaceFromChannel(channel);
    CMDDeviceInterface* chosen = model->GetInterfaceFromId(id);
    // Switching to another family aborts the old device after a warning hint.
    if (old && chosen && old->GetDeviceType() != chosen->GetDeviceType()) {
        CJXHintWidget::ShowWarning(MsvActiveWindow(), CITranslator::Str(2507), false, MSV_HINT, false);
        CJXHintWidget::RepaintMessage();
        old->Abort();
    }
    model->AssignChannelToInterface(channel, id);
    // Looked up again after the assignment rather than reusing the earlier pointer.
    chosen = model->GetInterfaceFromId(id);
    CJXApplication* app = CJXApplication::GetApp();
    if (chosen && app) {
        // The new device's events go to the application's hardware events receiver.
        chosen->SetEventReceiver(app->GetHardwareEventsReceiver());
        MsvSaveDeviceList();
        if (CJXHardware::GetHardwareBluetooth()) {
            const bool radio = CJXPort::IsRadioPort(chosen->GetCommunicationPort());
            CJXHardwareBluetooth::SetBluetoothLedHandling(radio);
            SetBluetoothLed(radio);
        }
    }
    if (controller)
        controller->ControllerStart();
}

// ---- averaging ----------------------------------------------------------------

double CMSMeasurementView::GetMinimumAveragingLevel()
{
    return s_dMinimumAveragingLevel;
}

double CMSMeasurementView::GetMaximumAveragingLevel()
{
    return s_dMaximumAveragingLevel;
}

QString CMSMeasurementView::GetFormattedAveraging(double value)
{
    // Values below 0.1 show as 0.1; others get one decimal, so 0.39 gives "0.4" and 13 gives
    // "13.0".
    if (value < 0.1)
        return QStringLiteral("0.1");
    return QString::number(value, 'f', 1);
}

double CMSMeasurementView::GetCurrentAveraging()
{
    const double averaging = CJXSensorApplication::Averaging();
    const double minimum = GetMinimumAveragingLevel();
    // An undefined or out-of-range value is replaced by the minimum and stored; for example, 0.2
    // becomes 0.39.
    if (averaging == MSV_UNDEFINED || averaging < minimum || averaging > GetMaximumAveragingLevel()) {
        CMDSensorController::SetAveragingLevel(minimum);
        return minimum;
    }
    return averaging;
}

double CMSMeasurementView::AveragingSelection(bool returnOnly)
{
    CMDDeviceInterface* device = CJXSensorApplication::GetCurrentInterface();
    if (!device)
        return MSV_UNDEFINED;
    s_bActiveAveragingPopup = true;
    const double maximum = GetMaximumAveragingLevel();
    const double minimum = GetMinimumAveragingLevel();
    QList<double> offered;
    // The loop stops at the first value above the maximum, so the device's list is expected in
    // rising order. Values below the minimum are skipped.
    for (double value : device->GetAvailableAveragings()) {
        if (value > maximum)
            break;
        if (value < minimum)
            continue;
        offered << value;
    }
    // The stored averaging is first mapped through GetClosestAveraging. Only an exact match with
    // an offered value is checked and preselected.
    const double current = CJXSensorApplication::GetClosestAveraging(CJXSensorApplication::Averaging());
    CJXOptionList options;
    int preselected = -1;
    for (int i = 0; i < offered.size(); ++i) {
        const QString formatted = GetFormattedAveraging(offered.at(i));
        CJXOptionListItem& item = options.AddItem(
            i, QString("%1%2").arg(formatted, CITranslator::Str(1954)), MsvAveragingIcon(i), nullptr, -1, -1);
        item.m_strHint = CITranslator::Str(1845).arg(formatted);
        item.m_bCheckable = true;
        if (offered.at(i) == current) {
            item.m_eCheckState = Qt::Checked;
            preselected = i;
        }
    }
    QWidget* active = MsvActiveWindow();
    // Without offered values or an active window no popup opens; the guard flag is cleared first.
    if (offered.isEmpty() || !active) {
        s_bActiveAveragingPopup = false;
        return MSV_UNDEFINED;
    }
    int result;
    {
        CJXAveragingListPopup popup(active);
        popup.move(120, 40);
        result = popup.SelectOption(options, preselected);
    }
    s_bActiveAveragingPopup = false;
    // Cancel, an out-of-range result, or the already-set value returns the marker and changes
    // nothing.
    if (result < 0 || result >= offered.size() || result == preselected)
        return MSV_UNDEFINED;
    const double value = offered.at(result);
    // With returnOnly the caller gets the value without it being applied.
    if (!returnOnly)
        CMDSensorController::SetAveragingLevel(value);
    return value;
}

// ---- auto-detection -----------------------------------------------------------

void CMSMeasurementView::UpdateAutodetectionStatusChanged(long eventId)
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    if (!model)
        return;
    // The cable probe's own event only starts a scan that was queued behind it, and without saving
    // the list again.
    if (eventId == CJXSensorApplication::AutodetectionEventId()) {
        if (s_bBTScanAfterCableProbe) {
            s_bBTScanAfterCableProbe = false;
            StartBluetoothScan(false);
        }
        return;
    }
    QWidget* active = MsvActiveWindow();
    // Status 3 is handled by count. None warns when Bluetooth is allowed. A single radio device is
    // taken over unless a measurement runs or the current device is already radio. Several open
    // the selection popup.
    if (model->GetAutodetectionStatus() == 3) {
        const int found = model->GetNumberOfDetectedDevices();
        const QString result = CITranslator::Str(1956).arg(found);
        const int currentId
            = model->GetChannelInterfaceId(CJXSensorApplication::GetCurrentMeasurementChannel());
        const CMDDeviceDescription* current = model->GetDeviceDescription(currentId);
        FollowBluetoothLed(current);
        if (found == 0) {
            if (CJXSensorApplication::IsBluetoothAllowed())
                CJXHintWidget::ShowWarning(active, result, false, MSV_HINT, false);
        } else if (found == 1) {
            CMSMeasurementController* controller = GetCurrentController();
            if (controller && controller->IsMeasurementInProgress())
                return;
            const Q3ValueList<CMDDeviceDescription> detected = model->GetAutodetectedDevices();
            // The count and the detected list must agree before the one device is taken.
            if (detected.count() != 1) {
                qWarning("Detected one device, but list contains %d instead!", int(detected.count()));
                return;
            }
            const int id = detected.first().GetId();
            const CMDDeviceDescription* description = model->GetDeviceDescription(id);
            if (!MsvIsRadio(description))
                return;
            if (MsvIsRadio(current)) {
                CJXHintWidget::ShowMessage(active, result, false, MSV_HINT, false);
            } else {
                CJXHintWidget::ShowMessage(active,
                    CITranslator::Str(2588).arg(GetCommunicationPortName(description, true)), false, MSV_HINT,
                    false);
                ChangeSensor(id);
            }
        } else {
            CJXHintWidget::ShowMessage(active, result, false, MSV_HINT, false);
            ShowSensorSelection();
        }
        return;
    }
    // While a search runs, the hint shows the count so far with no time-out.
    if (IsAutodetectionInProgress()) {
        const int found = model->GetNumberOfDetectedDevices();
        QString text = CITranslator::Str(1953);
        if (found > 0)
            text += QLatin1Char('\n') + CITranslator::Str(1956).arg(found);
        CJXHintWidget::ShowMessage(active, text, false, 0, false);
    }
}

bool CMSMeasurementView::GetBackTarget(const CJXWindow& window, int& id)
{
    // A valid, non-null parameter that converts to int is a back target; anything else makes
    // SwitchBack return to the previous window.
    const QVariant parameter = window.GetParameter();
    if (!parameter.isValid() || parameter.isNull())
        return false;
    bool ok = false;
    id = parameter.toInt(&ok);
    return ok;
}

void CMSMeasurementView::SwitchBack(CJXWindow& window)
{
    int target = 0;
    if (GetBackTarget(window, target))
        window.SwitchTo(target, QVariant());
    else
        window.SwitchToPrevious(QVariant());
}

void CMSMeasurementView::ShowSensorFirmwareVersion(CJXWindow& window, int seconds)
{
    int major = -1;
    int minor = -1;
    // Shown only when the sensor reports its version; major 3 and minor 7 append " 3.7" to the
    // text.
    if (CMSSensorUpgradeController::GetSensorFirmwareFromSensor(major, minor))
        window.ShowHintMessage(
            CITranslator::Str(2245) + QString(" %1.%2").arg(major).arg(minor), Qt::TopLeftCorner, seconds);
}
