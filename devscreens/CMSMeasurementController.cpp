/*
 * Measurement controller that joins the sensor framework controller (CMDSensorController) with the
 * application's measurement state machine (CJXMeasurementController). Each life-cycle call goes to
 * both bases, the sensor side first, and laser, device and sensor-change events move the
 * measurement state between ready, not-ready and measuring. VeskGyr sensors get their own setup
 * before events and data logging start, and extra identity values are requested with their
 * readings. It also decides which sensors the current hardware edition accepts, and it maps
 * message ids to texts.
 */
#include "devscreens/CMSMeasurementController.h"

#include "common/CJXBluetoothName.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devproto/CMDStatusSet.h"
#include "frame/app/CJXSensorApplication.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXMessageBox.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QMutexLocker>

#include <cmath>

using namespace JXCommonValues;

namespace {

// Returned whenever a value cannot be read, and used as the starting value before a read.
const double MSC_UNDEFINED = -999.666;
// The value CJXHardware::GetDeviceType() reports on the Ex edition; it changes which sensors are
// accepted and the VeskGyr event interval.
const int MSC_EX_EDITION = 1;

// Text numbers of the message ids; 0 keeps the previous message.
const int MSC_MESSAGE_TEXTS[] = {
    215, // 0 none, booting
    1662, // 1 centred
    1663, // 2 ok
    1664, // 3 end
    1665, // 4 off
    1666, // 5 ambient light
    1667, // 6 light
    0, // 7 beam deformation
    2801, // 8 transmission
    0, // 9
    0, // 10
    1669, // 11 sensor error
    1670, // 12
    2222, // 13 device error
    1672, // 14
    1673, // 15 inclinometer error
    1674, // 16 battery low
    1675, // 17
    1676, // 18 inclinometer warning
    1677, // 19
    1678, // 20 bad angle
    1679, // 21 sensor changed
    1680, // 22
    1681, // 23 communication delay
};

// An Ex Gyrenta sensor's serial number: four characters, the first the digit 8.
bool MscIsExGyrentaSerial(const QString& serialNumber)
{
    // Example: "8123" passes the check; "81234" fails on its length and "7123" fails on its first
    // character.
    return serialNumber.length() == 4 && serialNumber.at(0) == QLatin1Char('8');
}

CJXValueSet MscWithIdentity(CJXValueSet set, CMDDeviceInterface* device)
{
    // The battery level is requested only for a sensor on a radio port; every sensor passed here
    // also gets its calibration date and serial number added.
    if (CJXPort::IsRadioPort(device->GetCommunicationPort()))
        set << MD_VALUE_KOBBEL_BATTERY_LEVEL;
    set << MD_VALUE_CALIBRATION_DATE << MD_VALUE_SERIAL_NUMBER;
    return set;
}

} // namespace

// These namespace-scope definitions give the static constexpr members storage, which they need
// before C++17 whenever they are odr-used, for example when bound to a const reference.
constexpr double CMSMeasurementController::GEOMETRICAL_APPLICATIONS_VESK_VIRTUAL_PLANE_POSITION;
constexpr double CMSMeasurementController::FLATNESS_CENTERED_AREA_HEIGHT_FOR_VESK;
constexpr double CMSMeasurementController::SHAFTALIGNMENT_CENTERED_AREA_HEIGHT_FOR_VESK;
constexpr double CMSMeasurementController::DEFAULT_VESKGYR_FIRST_PLANE_DISTANCE;
constexpr double CMSMeasurementController::DEFAULT_VESKGYR_SECOND_PLANE_DISTANCE;

CMSMeasurementController::CMSMeasurementController(QObject* parent)
    : CMDSensorController(parent)
    , CJXMeasurementController()
    , m_bGeometricalApplication(false)
{
    SetMessage(MESSAGE_NONE);
}

CMSMeasurementController::~CMSMeasurementController() = default;

// ---- controller life ----------------------------------------------------------

bool CMSMeasurementController::ControllerFreeze()
{
    // Both bases are told, but only the measurement side's result is returned; the sensor side's
    // result is dropped. The same pattern is used by Defreeze, Stop and Start.
    CMDSensorController::ControllerFreeze();
    return CJXMeasurementController::ControllerFreeze();
}

bool CMSMeasurementController::ControllerDefreeze()
{
    CMDSensorController::ControllerDefreeze();
    return CJXMeasurementController::ControllerDefreeze();
}

bool CMSMeasurementController::ControllerStop()
{
    CMDSensorController::ControllerStop();
    return CJXMeasurementController::ControllerStop();
}

bool CMSMeasurementController::ControllerCanStop()
{
    // Stopping is allowed only when both bases agree.
    return CMDSensorController::ControllerCanStop() && CJXMeasurementController::ControllerCanStop();
}

bool CMSMeasurementController::ControllerStart()
{
    // A Brixel sensor starts from the averaging of its first level.
    CMDDeviceInterface* device = GetDeviceInterface();
    // This runs before either base starts, so the sensor already has its averaging set when events
    // begin.
    if (device && device->GetDeviceType() == CMDCommon::DEVICE_TYPE_BRIXEL)
        device->SetValue(device->GetAveragingTime(0), MD_VALUE_AVERAGING, 1);
    CMDSensorController::ControllerStart();
    return CJXMeasurementController::ControllerStart();
}

CMDDeviceInterface* CMSMeasurementController::GetDeviceInterface()
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    // Both overloads look up the interface of the current measurement channel on each call; the
    // result is null when no sensor model exists or the channel has no interface.
    return model ? model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel()) : nullptr;
}

CMDDeviceInterface* CMSMeasurementController::GetDeviceInterface() const
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    return model ? model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel()) : nullptr;
}

// ---- forwarding ---------------------------------------------------------------

bool CMSMeasurementController::RequestStaticEnd()
{
    return CMDSensorController::RequestStaticEnd();
}

bool CMSMeasurementController::RequestMultipointEnd()
{
    return CMDSensorController::RequestMultipointEnd();
}

int CMSMeasurementController::TakePointMethod(CMDDeviceInterface* device, const CJXValueSet& values)
{
    return CMDSensorController::TakePointMethod(device, values);
}

int CMSMeasurementController::TakePointMethod(
    CMDDeviceInterface* device, const CJXValueSet& values, CMDParameters& parameters)
{
    return CMDSensorController::TakePointMethod(device, values, parameters);
}

// ---- measurement --------------------------------------------------------------

bool CMSMeasurementController::MeasurementCanTakePoint()
{
    return IsSensorStateOk() && !IsMeasurementState(SMS_MEASURING_WAIT);
}

bool CMSMeasurementController::MeasurementTakePoint()
{
    // A measurement is started if none is running; if that fails, false is returned without any
    // message.
    if (!IsMeasurementInProgress() && !CJXMeasurementController::MeasurementStart())
        return false;
    if (MeasurementCanTakePoint() && RequestSinglePointMeasurement()) {
        // SMS_MEASURING_WAIT makes MeasurementCanTakePoint false, so a second point cannot be
        // requested until the state changes.
        SetState(SMS_MEASURING_WAIT);
        return true;
    }
    SetState(SMS_MEASURING);
    CJXMessageBox::Show(QApplication::activeWindow(), CJXMessageBox::ICON_WARNING, CITranslator::Str(1682),
        CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false, false);
    return false;
}

void CMSMeasurementController::StateTransitionOnOk()
{
    // States not listed, such as SMS_MEASURING and SMS_MEASURING_WAIT, are left as they are.
    switch (GetState()) {
    case SMS_NONE:
    case SMS_NOT_READY:
    case SMS_FINISHED:
        SetState(SMS_READY);
        break;
    case SMS_MEASURING_NOT_READY:
        SetState(SMS_MEASURING);
        break;
    default:
        break;
    }
}

void CMSMeasurementController::StateTransitionOnError()
{
    // Mirror of StateTransitionOnOk: ready or finished states become not ready, and measuring
    // becomes measuring-not-ready; the waiting state is left unchanged.
    switch (GetState()) {
    case SMS_NONE:
    case SMS_READY:
    case SMS_FINISHED:
        SetState(SMS_NOT_READY);
        break;
    case SMS_MEASURING:
        SetState(SMS_MEASURING_NOT_READY);
        break;
    default:
        break;
    }
}

void CMSMeasurementController::ProcessLaserPosition(CMDCommon::ELaserPosition position)
{
    CMDSensorController::ProcessLaserPosition(position);
    if (IsSensorStateOk())
        StateTransitionOnOk();
    else
        StateTransitionOnError();
}

void CMSMeasurementController::ProcessLaserStatus(CMDCommon::ELaserStatus status)
{
    CMDSensorController::ProcessLaserStatus(status);
    if (IsSensorStateOk())
        StateTransitionOnOk();
    else
        StateTransitionOnError();
}

// The status argument is ignored; the transition depends only on IsSensorStateOk.
void CMSMeasurementController::ProcessDeviceStatus(CMDCommon::EDeviceStatus)
{
    if (IsSensorStateOk())
        StateTransitionOnOk();
    else
        StateTransitionOnError();
}

void CMSMeasurementController::ProcessSensorChanged()
{
    // A running measurement is cancelled after the warning, and the state then falls to not ready
    // until the next Ok transition.
    if (IsMeasurementInProgress()) {
        CJXMessageBox::Show(QApplication::activeWindow(), CJXMessageBox::ICON_WARNING, CITranslator::Str(1661),
            CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false, false);
        CJXMeasurementController::MeasurementCancel();
    }
    CMDSensorController::ProcessSensorChanged();
    StateTransitionOnError();
}

void CMSMeasurementController::ProcessPointsCoordinates(const CMDSensorPointData& point)
{
    // The marker point of a sensor that lost its identity: ask it again.
    CMDDeviceInterface* device = GetDeviceInterface();
    if (device
        && (device->GetDeviceType() == CMDCommon::DEVICE_TYPE_GYRENTA
            || device->GetDeviceType() == CMDCommon::DEVICE_TYPE_VESKGYR)
        && point.GetX(CMDSensorPointData::PLANE_NUMBER_1) == 0.002
        && point.GetY(CMDSensorPointData::PLANE_NUMBER_1) == 0.0)
        CheckSensorSerialNumber();
    CMDSensorController::ProcessPointsCoordinates(point);
}

void CMSMeasurementController::CheckSensorSerialNumber()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return;
    CJXValueSet values;
    values << MD_VALUE_VERSION << MD_VALUE_SERIAL_NUMBER;
    // A negative request id is dropped; only ids of 0 or more are registered, so that their
    // answers can be matched later.
    const int id = device->TakeValue(values, 0);
    if (id >= 0)
        AddRequestedId(id);
}

void CMSMeasurementController::ReinitializeAveraging()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return;
    double averaging = MSC_UNDEFINED;
    // A return of 0 is taken as success; the value is written back only after a successful read,
    // so MSC_UNDEFINED is never sent to the sensor.
    if (device->GetValue(averaging, 0, MD_VALUE_AVERAGING, 1, 0) == 0)
        device->SetValue(averaging, MD_VALUE_AVERAGING, 1);
}

// ---- events -------------------------------------------------------------------

bool CMSMeasurementController::OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed)
{
    if (IsMeasurementInProgress()) {
        // While a measurement is running but the controller is frozen, events are not passed on
        // and false is returned.
        if (CMDSensorController::IsFrozen())
            return false;
        CMDDeviceInterface* device = GetDeviceInterface();
        if (device && device->GetId() == deviceId) {
            // A delayed answer of this measurement is dropped, not shown.
            CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
            // Only events from the device of the current channel are checked; any other event, or
            // one whose status cannot be read, goes on to the base.
            if (device->GetValue(status, int(measurementId), MD_VALUE_DEVICE_STATUS, 1, 0) == 0
                && status.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY))
                return true;
        }
    }
    return CMDSensorController::OnSensorEvent(deviceId, measurementId, values, completed);
}

int CMSMeasurementController::SensorStartEventsMethod(CMDDeviceInterface* device, const CJXValueSet& values)
{
    if (!device)
        return -1;
    CMDParameters parameters;
    const int type = device->GetDeviceType();
    // A VeskGyr in a geometrical application is handed to the overload that takes parameters, with
    // an empty parameter set; that overload uses area setting 2 and the flatness height.
    if (type == CMDCommon::DEVICE_TYPE_VESKGYR && m_bGeometricalApplication)
        return CMSMeasurementController::SensorStartEventsMethod(device, values, parameters);
    // A setting is written only when the sensor reports it as settable; the interval is 0.5 on the
    // Ex edition and 0.3 otherwise.
    if (type == CMDCommon::DEVICE_TYPE_VESKGYR) {
        const CJXValueSet settable = device->GetValuesSetMaskSet(0);
        if (settable.IsSet(MD_VALUE_AREA_SETTING))
            device->SetValue(1, MD_VALUE_AREA_SETTING, 0);
        if (settable.IsSet(MD_VALUE_CENTERED_AREA_HEIGHT))
            device->SetValue(SHAFTALIGNMENT_CENTERED_AREA_HEIGHT_FOR_VESK, MD_VALUE_CENTERED_AREA_HEIGHT, 0);
        return device->SensorStartEvents(values, CJXHardware::GetDeviceType() == MSC_EX_EDITION ? 0.5 : 0.3);
    }
    // Other sensors use 1.0 for the Geo type and 0.3 for every other type.
    return device->SensorStartEvents(values, type == CMDCommon::DEVICE_TYPE_GEO ? 1.0 : 0.3);
}

int CMSMeasurementController::SensorStartEventsMethod(
    CMDDeviceInterface* device, const CJXValueSet& values, CMDParameters& parameters)
{
    if (!device)
        return -1;
    const int type = device->GetDeviceType();
    if (type != CMDCommon::DEVICE_TYPE_VESKGYR)
        return device->SensorStartEvents(values, parameters, type == CMDCommon::DEVICE_TYPE_GEO ? 1.0 : 0.3);
    const double interval = CJXHardware::GetDeviceType() == MSC_EX_EDITION ? 0.5 : 0.3;
    const CJXValueSet settable = device->GetValuesSetMaskSet(0);
    if (m_bGeometricalApplication) {
        if (settable.IsSet(MD_VALUE_AREA_SETTING))
            device->SetValue(2, MD_VALUE_AREA_SETTING, 0);
        if (settable.IsSet(MD_VALUE_CENTERED_AREA_HEIGHT))
            device->SetValue(FLATNESS_CENTERED_AREA_HEIGHT_FOR_VESK, MD_VALUE_CENTERED_AREA_HEIGHT, 0);
        // In a geometrical application the virtual plane distance and an averaging mode of 0 are
        // added to the caller's parameters before events start.
        parameters.SetDouble(MD_VALUE_VIRTUAL_PLANE_1_DISTANCE, GEOMETRICAL_APPLICATIONS_VESK_VIRTUAL_PLANE_POSITION);
        parameters.SetInt(MD_VALUE_AVERAGING_MODE, 0);
    } else {
        if (settable.IsSet(MD_VALUE_AREA_SETTING))
            device->SetValue(1, MD_VALUE_AREA_SETTING, 0);
        if (settable.IsSet(MD_VALUE_CENTERED_AREA_HEIGHT))
            device->SetValue(SHAFTALIGNMENT_CENTERED_AREA_HEIGHT_FOR_VESK, MD_VALUE_CENTERED_AREA_HEIGHT, 0);
    }
    return device->SensorStartEvents(values, parameters, interval);
}

int CMSMeasurementController::SensorStartDataLogging(CMDDeviceInterface* device, EDataLoggingMeasurementMode mode)
{
    // Defaults are averaging 0.1, sweep angle 0.5 and point X 0.05.
    return SensorStartDataLogging(device, 0.1, 0.5, mode, 0.05);
}

int CMSMeasurementController::SensorStartDataLogging(
    CMDDeviceInterface* device, double averaging, double angle, EDataLoggingMeasurementMode mode, double pointX)
{
    if (!device)
        return -1;
    // A sensor that is not a VeskGyr starts logging without values or parameters, so the
    // averaging, angle, mode and point X are ignored.
    if (device->GetDeviceType() != CMDCommon::DEVICE_TYPE_VESKGYR)
        return device->SensorStartDataLogging();
    CJXValueSet values;
    values << MD_VALUE_SWEEP_ANGLE << MD_VALUE_SWEEP_ANGLE_V << MD_VALUE_SWEEP_POINT_X << MD_VALUE_SWEEP_POINT_Y
           << MD_VALUE_SWEEP_LASER_ANGLE << MD_VALUE_SWEEP_TIMESTAMP << MD_VALUE_SWEEP_LASER_POSITION_STATUS;
    CMDParameters parameters;
    parameters.SetInt(MD_VALUE_SWEEP_LASER_POSITION_STATUS, 0);
    parameters.SetDouble(MD_VALUE_AVERAGING, averaging);
    parameters.SetDouble(MD_VALUE_SWEEP_ANGLE, angle);
    // Point X is sent only when it is positive and the mode is DATA_LOGGING_MODE_1 or
    // DATA_LOGGING_MODE_2; otherwise it is left out of the parameters.
    if (pointX > 0 && (mode == DATA_LOGGING_MODE_1 || mode == DATA_LOGGING_MODE_2))
        parameters.SetDouble(MD_VALUE_SWEEP_POINT_X, pointX);
    return device->SensorStartDataLogging(values, parameters);
}

// ---- value sets, admission, messages ------------------------------------------

CJXValueSet CMSMeasurementController::GetValueSetAutomatic() const
{
    CJXValueSet values = CMDSensorController::GetValueSetAutomatic();
    CMDDeviceInterface* device = GetDeviceInterface();
    if (device && device->GetDeviceType() == CMDCommon::DEVICE_TYPE_VESKGYR)
        values = MscWithIdentity(values, device);
    return values;
}

CJXValueSet CMSMeasurementController::GetValueSetTakePoint() const
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device || device->GetDeviceType() != CMDCommon::DEVICE_TYPE_VESKGYR)
        return CMDSensorController::GetValueSetTakePoint();
    // Starts from the automatic set, which for a VeskGyr already carries the identity values, adds
    // the averaged readings, then passes the result through MscWithIdentity once more.
    CJXValueSet values = GetValueSetAutomatic();
    values << MD_VALUE_AVERAGED_POINT_X << MD_VALUE_AVERAGED_POINT_Y << MD_VALUE_AVERAGED_ANGLE
           << MD_VALUE_AVERAGED_ANGLE_STATUS << MD_VALUE_AVERAGED_TEMPERATURE << MD_VALUE_AVERAGED_LASER_POSITION_STATUS
           << MD_VALUE_AVERAGED_LASER_POSITION_STATUS_PLANE << MD_VALUE_AVERAGED_LASER_STATUS;
    return MscWithIdentity(values, device);
}

bool CMSMeasurementController::IsSensorAllowed(
    const QString& serialNumber, int deviceType, CJXPort::EPort port, const QString& bluetoothName)
{
    const bool radio = CJXPort::IsRadioPort(port);
    // Standard edition: an Ex-serial Gyrenta is refused; a cable sensor is otherwise accepted; a
    // radio sensor is refused when its Bluetooth name starts with the Ex prefix.
    if (CJXHardware::GetDeviceType() != MSC_EX_EDITION) {
        if (deviceType == CMDCommon::DEVICE_TYPE_GYRENTA && MscIsExGyrentaSerial(serialNumber))
            return false;
        if (!radio)
            return true;
        return !bluetoothName.startsWith(
            QString::fromLatin1(CJXBluetoothName::GetEXKobbelPrefixName()), Qt::CaseSensitive);
    }
    // Ex edition: a radio sensor is refused when its name starts with the standard prefix; on
    // cable, any type other than Gyrenta is accepted, and a Gyrenta only with an Ex serial.
    if (radio)
        return !bluetoothName.startsWith(
            QString::fromLatin1(CJXBluetoothName::GetKobbelPrefixName()), Qt::CaseSensitive);
    if (deviceType != CMDCommon::DEVICE_TYPE_GYRENTA)
        return true;
    return MscIsExGyrentaSerial(serialNumber);
}

void CMSMeasurementController::SetMessage(EMessageId id)
{
    const int count = int(sizeof(MSC_MESSAGE_TEXTS) / sizeof(MSC_MESSAGE_TEXTS[0]));
    // Example: id 7 maps to 0 and id 24 equals the table size of 24, so both return early and the
    // previous message stays.
    if (id < 0 || id >= count || MSC_MESSAGE_TEXTS[id] == 0)
        return;
    CMDSensorController::SetMessage(CITranslator::Str(MSC_MESSAGE_TEXTS[id]));
}

// ---- sensor constants ---------------------------------------------------------

double CMSMeasurementController::GetSensorConstant(CMDDeviceInterface* device)
{
    if (!device)
        return MSC_UNDEFINED;
    double value = MSC_UNDEFINED;
    // A sensor other than VeskGyr returns its first plane distance, or MSC_UNDEFINED when that
    // read fails.
    if (device->GetDeviceType() != CMDCommon::DEVICE_TYPE_VESKGYR)
        return device->GetValue(value, 0, MD_VALUE_PLAIN_DISTANCE, 1, 0) == 0 ? value : MSC_UNDEFINED;
    double first = DEFAULT_VESKGYR_FIRST_PLANE_DISTANCE;
    double second = DEFAULT_VESKGYR_SECOND_PLANE_DISTANCE;
    if (device->GetValue(value, 0, MD_VALUE_PLAIN_DISTANCE, 1, 0) == 0)
        first = std::fabs(value);
    if (device->GetValue(value, 0, MD_VALUE_PLAIN_DISTANCE, 2, 0) == 0)
        second = std::fabs(value);
    // Each plane falls back to its default when its read fails. Example: readings of -120 and 250
    // give 250 - 120 = 130.
    return second - first;
}

double CMSMeasurementController::GetDistanceBetweenFirstPlaneAndPosts(CMDDeviceInterface* device)
{
    if (!device || device->GetDeviceType() != CMDCommon::DEVICE_TYPE_VESKGYR)
        return MSC_UNDEFINED;
    double value = MSC_UNDEFINED;
    if (device->GetValue(value, 0, MD_VALUE_PLAIN_DISTANCE, 1, 0) == 0)
        return std::fabs(value);
    // A VeskGyr whose first plane distance cannot be read gets the default first plane distance;
    // any other device gets MSC_UNDEFINED.
    return DEFAULT_VESKGYR_FIRST_PLANE_DISTANCE;
}
