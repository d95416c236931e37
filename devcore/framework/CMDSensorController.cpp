/*
 * Drives the sensor on channel 0 of the sensor model. It starts, freezes and stops the device's
 * event stream, sends measurement requests and remembers the ids they return. It then turns each
 * device event into an OK flag, a message and calls on the connected views. OnSensorEvent is the
 * hub: it reads the measurement's values between device->Obtain() and Release(), decides which
 * parts (device status, laser status and position, angle, automatic point, requested answers) to
 * evaluate, and passes them to the Process hooks. Those hooks update state and forward to views
 * through the Propagate methods. m_bForceStateRefresh makes a later event re-read the full state
 * even when it does not report it.
 */
#include "devcore/framework/CMDSensorController.h"

#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/framework/CMDSensorView.h"

using namespace JXCommonValues;

namespace {

const int SENSOR_GYRENTA = CMDCommon::DEVICE_TYPE_GYRENTA;
// Coordinates a Gyrenta sensor reports when it has no reading.
const double SENSOR_GYRENTA_NO_COORDINATE = -8.192;
// Used only for the Gyrenta light check: a transmission below this counts as a light error. For
// example, -4000 is below it and is an error; -3000 is not.
const double SENSOR_LIGHT_THRESHOLD_MV = -3500.0;

// The newer family takes even an empty serial number as identity, reads calibration dates, and
// gets the special laser-status and mask cases in OnSensorEvent.
bool SensorIsNewerFamily(int type)
{
    return type == CMDCommon::DEVICE_TYPE_VESKGYR || type == CMDCommon::DEVICE_TYPE_TN8;
}

// Equal when each set includes the other; used to match a measurement mask exactly rather than by
// overlap.
bool SensorSetsEqual(const CJXValueSet& a, const CJXValueSet& b)
{
    return a.IsIncluded(b) && b.IsIncluded(a);
}

CJXValueSet SensorSetOf(std::initializer_list<EMDValue> values)
{
    CJXValueSet set;
    for (EMDValue value : values)
        set.Set(value);
    return set;
}

// True when the sets share at least one identifier, with * used as intersection as in
// RequestSensorId.
bool SensorMeets(const CJXValueSet& a, const CJXValueSet& b)
{
    return !(a * b).IsClear();
}

} // namespace

// Shared by every controller. It stays NO_VALUE until SetAveragingLevel is called, and
// StartMeasurementMode sends it as it stands.
double CMDSensorController::s_dAveragingLevel = CMDSensorController::NO_VALUE;
// Out-of-class definition of the constexpr member, needed where it is odr-used before C++17.
constexpr double CMDSensorController::NO_VALUE;

CMDSensorController::CMDSensorController(QObject* parent)
    : QObject(parent)
    , m_bSensorStateOk(false)
    , m_bForceStateRefresh(false)
    , m_bStopTaskProcessing(false)
{
    Init();
}

CMDSensorController::~CMDSensorController()
{
    // Not virtual here: the derived parts are gone.
    CMDSensorController::ControllerStop();
    m_Views.clear();
}

void CMDSensorController::Init()
{
    m_bSensorStateOk = false;
    m_sSensorSerialNumber.clear();
    m_bForceStateRefresh = false;
    m_bStopTaskProcessing = false;
}

// ---- lifecycle -------------------------------------------------------------

bool CMDSensorController::ControllerStart()
{
    // Forgetting the serial first means the first serial read after start is taken as the initial
    // sensor rather than reported as a sensor change. Clearing the requested ids keeps answers to
    // old requests from being translated.
    SetSensorChanged();
    m_bSensorStateOk = false;
    RemoveAllRequestedIds();
    // Makes the first event after start re-read the device status, laser status and laser position
    // even if the event does not report them.
    ForceSensorStateRefreshing();
    SetMessage(MESSAGE_NONE);
    if (CMDDeviceInterface* device = GetDeviceInterface()) {
        SensorStartEventsMethod(device, GetValueSetAutomatic());
        const int type = device->GetDeviceType();
        // Only TN8 and Brixel devices get MD_VALUE_MODE set to 0 on start.
        if (type == CMDCommon::DEVICE_TYPE_TN8 || type == CMDCommon::DEVICE_TYPE_BRIXEL)
            device->SetValue(0, MD_VALUE_MODE, 0);
    }
    // The answer to this request fills m_sSensorSerialNumber through the serial branch of
    // OnSensorEvent.
    RequestSensorId();
    return true;
}

bool CMDSensorController::ControllerStop()
{
    if (CMDDeviceInterface* device = GetDeviceInterface())
        device->SensorStopEvents();
    // Stop clears the message field directly and drops every pending request id, so later answers
    // to them are not treated as requested data.
    m_sMessage.clear();
    m_bSensorStateOk = false;
    RemoveAllRequestedIds();
    return true;
}

bool CMDSensorController::ControllerFreeze()
{
    // Freezing twice is a no-op. Requested ids are kept, but events arriving while frozen only
    // forward autodetection status.
    if (IsFrozen())
        return true;
    if (CMDDeviceInterface* device = GetDeviceInterface())
        device->SensorStopEvents();
    SetFrozen(true);
    return true;
}

bool CMDSensorController::ControllerDefreeze()
{
    if (!IsFrozen())
        return true;
    // Events are restarted with the device's default mask. Refresh is forced because the state may
    // have changed while frozen.
    if (CMDDeviceInterface* device = GetDeviceInterface())
        SensorStartEventsMethod(device, GetValueSetAutomatic());
    SetFrozen(false);
    ForceSensorStateRefreshing();
    return true;
}

bool CMDSensorController::ControllerCanStop()
{
    return true;
}

// ---- device access -----------------------------------------------------------

CMDDeviceInterface* CMDSensorController::GetDeviceInterface()
{
    // Always channel 0. Null when the model or its interface is missing, and every caller checks
    // for null.
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    return model ? model->GetInterfaceFromChannel(0) : nullptr;
}

CMDDeviceInterface* CMDSensorController::GetDeviceInterface() const
{
    CMDSensorModel* model = CMDSensorModel::GetInstance();
    return model ? model->GetInterfaceFromChannel(0) : nullptr;
}

CJXValueSet CMDSensorController::GetValueSetAutomatic() const
{
    const CMDDeviceInterface* device = GetDeviceInterface();
    return device ? device->GetDefaultEventMask() : CJXValueSet();
}

CJXValueSet CMDSensorController::GetValueSetTakePoint() const
{
    const CMDDeviceInterface* device = GetDeviceInterface();
    return device ? device->GetValuesSetMaskTake(0) : CJXValueSet();
}

double CMDSensorController::GetAutomaticEventsTiming(const CMDDeviceInterface* device) const
{
    // The interval passed to SensorStartEvents: 0.5 for the VESK types and TN8, 1.0 for GEO, 0.3
    // for any other type.
    if (!device)
        return 0.3;
    switch (device->GetDeviceType()) {
    case CMDCommon::DEVICE_TYPE_VESK:
    case CMDCommon::DEVICE_TYPE_VESKGYR:
    case CMDCommon::DEVICE_TYPE_TN8:
        return 0.5;
    case CMDCommon::DEVICE_TYPE_GEO:
        return 1.0;
    default:
        return 0.3;
    }
}

bool CMDSensorController::IsSensorAllowed(const QString&, int, CJXPort::EPort, const QString&)
{
    return true;
}

// ---- method hooks ----------------------------------------------------------------

int CMDSensorController::SensorStartEventsMethod(CMDDeviceInterface* device, const CJXValueSet& values)
{
    // Gives -1 without a device, otherwise the device's result. Callers treat any negative value
    // as failure.
    return device ? device->SensorStartEvents(values, GetAutomaticEventsTiming(device)) : -1;
}

int CMDSensorController::SensorStartEventsMethod(
    CMDDeviceInterface* device, const CJXValueSet& values, CMDParameters& parameters)
{
    return device ? device->SensorStartEvents(values, parameters, GetAutomaticEventsTiming(device)) : -1;
}

int CMDSensorController::TakePointMethod(CMDDeviceInterface* device, const CJXValueSet& values)
{
    return device ? device->TakeValue(values, 0) : -1;
}

int CMDSensorController::TakePointMethod(CMDDeviceInterface* device, const CJXValueSet& values, CMDParameters& parameters)
{
    return device ? device->TakeValue(values, parameters, 0) : -1;
}

int CMDSensorController::SensorStartDataLogging(CMDDeviceInterface* device, EDataLoggingMeasurementMode mode)
{
    // Only the device pointer matters: the overload below passes none of the other arguments on
    // and calls the device's SensorStartDataLogging.
    return SensorStartDataLogging(device, 0.025, 0.5, mode, 0.05);
}

int CMDSensorController::SensorStartDataLogging(
    CMDDeviceInterface* device, double, double, EDataLoggingMeasurementMode, double)
{
    return device ? device->SensorStartDataLogging() : -1;
}

// ---- requests ------------------------------------------------------------------

bool CMDSensorController::RequestSinglePointMeasurement()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    const int id = TakePointMethod(device, device->GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_COORDINATES));
    if (id < 0)
        return false;
    // Registering the returned id makes OnSensorEvent translate the completed answer as a
    // requested point rather than as an automatic one.
    AddRequestedId(id);
    return true;
}

bool CMDSensorController::RequestSinglePointMeasurement(double angle)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    CMDParameters parameters;
    // The angle travels as a double parameter with the same coordinate take.
    parameters.SetDouble(MD_VALUE_ANGLE, angle);
    const int id = TakePointMethod(
        device, device->GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_COORDINATES), parameters);
    if (id < 0)
        return false;
    AddRequestedId(id);
    return true;
}

bool CMDSensorController::StartMeasurementMode(int mode)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    // With no device there is nothing to start, which counts as success.
    if (!device)
        return true;
    CMDParameters parameters;
    // Averaging and mode go to the device in one SetValue call. The sensor buffer is cleared only
    // if that succeeds, and the result is true only when both calls return non-negative values.
    parameters.SetDouble(MD_VALUE_AVERAGING, s_dAveragingLevel);
    parameters.SetInt(MD_VALUE_MODE, mode);
    if (device->SetValue(parameters, 0) < 0)
        return false;
    return device->ClearSensorBuffer(CMDCommon::EMeasurementMode(0), 0) >= 0;
}

bool CMDSensorController::RequestStaticStart()
{
    // Mode 2 for static measurement and mode 1 for multipoint measurement, both through
    // StartMeasurementMode.
    return StartMeasurementMode(2);
}

bool CMDSensorController::RequestMultipointStart()
{
    return StartMeasurementMode(1);
}

bool CMDSensorController::EndMeasurement(CMDDeviceInterface* device)
{
    // The caller must pass a non-null device. If the sweep take fails, the mode is left unchanged.
    // Otherwise the id is registered so the answer arrives as an ellipse and angle list, and only
    // then is the mode set back to 0.
    const int id = device->TakeValue(device->GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_SWEEP), 0);
    if (id < 0)
        return false;
    AddRequestedId(id);
    return device->SetValue(0, MD_VALUE_MODE, 0) >= 0;
}

bool CMDSensorController::RequestStaticEnd()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    return device ? EndMeasurement(device) : true;
}

bool CMDSensorController::RequestMultipointEnd()
{
    return RequestStaticEnd();
}

bool CMDSensorController::RequestSweepStart()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    return SensorStartDataLogging(device, DATA_LOGGING_MODE_0) >= 0;
}

bool CMDSensorController::RequestSweepStop()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return true;
    // Logging is stopped first. If that fails, no sweep result is taken and the mode stays
    // unchanged.
    if (device->SensorStopDataLogging() < 0)
        return false;
    return EndMeasurement(device);
}

bool CMDSensorController::RequestSweepCancel()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    // Unlike RequestSweepStop, this takes no sweep result and leaves the mode as it is.
    return device->SensorStopDataLogging() >= 0;
}

bool CMDSensorController::RequestSensorId()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return true;
    // Only the identity values the device can take with mask 1 are requested.
    const CJXValueSet set = SensorSetOf({ MD_VALUE_VERSION, MD_VALUE_SERIAL_NUMBER }) * device->GetValuesSetMaskTake(1);
    const int id = device->TakeValue(set, 0);
    if (id < 0)
        return false;
    AddRequestedId(id);
    return true;
}

// ---- requested ids, values, state ------------------------------------------------

bool CMDSensorController::IsRequestedId(long id) const
{
    return m_RequestedIds.contains(id);
}

void CMDSensorController::AddRequestedId(long id)
{
    // Ids are kept unique, so RemoveRequestedId's removeAll removes at most one entry.
    if (!m_RequestedIds.contains(id))
        m_RequestedIds.append(id);
}

void CMDSensorController::RemoveRequestedId(long id)
{
    m_RequestedIds.removeAll(id);
}

void CMDSensorController::RemoveAllRequestedIds()
{
    m_RequestedIds.clear();
}

double CMDSensorController::GetCurrentAveraging()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    double value = NO_VALUE;
    // Read from measurement 0, axis 1, index 0. Any non-zero result, or no device, gives NO_VALUE.
    if (!device || device->GetValue(value, 0, MD_VALUE_AVERAGING, 1, 0) != 0)
        return NO_VALUE;
    return value;
}

QString CMDSensorController::GetCurrentSerialNumber()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    QString value;
    // "---" stands in for the text when there is no device or the read fails; GetCurrentVersion
    // does the same.
    if (!device || device->GetValue(value, 0, MD_VALUE_SERIAL_NUMBER, 1, 0) != 0)
        return "---";
    return value;
}

QString CMDSensorController::GetCurrentVersion()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    QString value;
    if (!device || device->GetValue(value, 0, MD_VALUE_VERSION, 1, 0) != 0)
        return "---";
    return value;
}

void CMDSensorController::SetAveragingLevel(double level)
{
    s_dAveragingLevel = level;
}

double CMDSensorController::GetAveragingLevel()
{
    return s_dAveragingLevel;
}

QString CMDSensorController::GetMessage() const
{
    return m_sMessage;
}

void CMDSensorController::SetMessage(const QString& message)
{
    m_sMessage = message;
}

void CMDSensorController::SetSensorChanged()
{
    // With the stored serial empty, the next serial read is stored without being reported as a
    // sensor change.
    m_sSensorSerialNumber.clear();
}

// ---- views -------------------------------------------------------------------

bool CMDSensorController::ViewConnect(CMDSensorView* view)
{
    if (!view)
        return false;
    // The view is told about this controller even when it is already connected. The backwards
    // search then keeps it from being added twice, and any non-null view gives true.
    view->StoreControllerToNotify(this);
    for (int i = int(m_Views.count()) - 1; i >= 0; --i) {
        if (m_Views.at(uint(i)) == view)
            return true;
    }
    m_Views.append(view);
    return true;
}

bool CMDSensorController::ViewDisconnect(CMDSensorView* view)
{
    // False for a null view; otherwise the list's removeRef result for this view.
    return view && m_Views.removeRef(view);
}

int CMDSensorController::GetViewCount() const
{
    return int(m_Views.count());
}

template <typename Call> void CMDSensorController::ForEachView(Call call)
{
    // A hook may disconnect views; positions past the end are skipped.
    const uint count = m_Views.count();
    for (uint i = 0; i < count; ++i) {
        if (CMDSensorView* view = m_Views.at(i))
            call(view);
    }
}

void CMDSensorController::PropagateUpdate()
{
    ForEachView([](CMDSensorView* view) { view->Update(); });
}

void CMDSensorController::PropagateUpdatePointCoordinates(const CMDSensorPointData& point)
{
    ForEachView([&point](CMDSensorView* view) { view->UpdatePointCoordinates(point); });
}

void CMDSensorController::PropagateUpdateLaserPosition(CMDCommon::ELaserPosition position)
{
    ForEachView([position](CMDSensorView* view) { view->UpdateLaserPosition(position); });
}

void CMDSensorController::PropagateUpdateLaserStatus(CMDCommon::ELaserStatus status)
{
    ForEachView([status](CMDSensorView* view) { view->UpdateLaserStatus(status); });
}

void CMDSensorController::PropagateUpdateDeviceStatus(CMDCommon::EDeviceStatus status)
{
    ForEachView([status](CMDSensorView* view) { view->UpdateDeviceStatus(status); });
}

void CMDSensorController::PropagateUpdateSensorAngle(double angle)
{
    ForEachView([angle](CMDSensorView* view) { view->UpdateSensorAngle(angle); });
}

void CMDSensorController::PropagateUpdateSensorChanged()
{
    ForEachView([this](CMDSensorView* view) { view->UpdateSensorChanged(QString(m_sSensorSerialNumber)); });
}

void CMDSensorController::PropagateUpdateAutodetectionStatusChanged(long value)
{
    ForEachView([value](CMDSensorView* view) { view->UpdateAutodetectionStatusChanged(value); });
}

void CMDSensorController::PropagateUpdateSensorSerialNumber(const QString& serialNumber)
{
    ForEachView([&serialNumber](CMDSensorView* view) { view->UpdateSensorSerialNumber(serialNumber); });
}

void CMDSensorController::PropagateUpdateCalibrationDate(const QString& serialNumber,
    const QString& calibrationDate, const QString& laserSerialNumber, const QString& laserCalibrationDate)
{
    ForEachView([&](CMDSensorView* view) {
        view->UpdateCalibrationDate(serialNumber, calibrationDate, laserSerialNumber, laserCalibrationDate);
    });
}

void CMDSensorController::PropagateReceivedAveragedPoint(const CMDSensorPointData& point)
{
    ForEachView([&point](CMDSensorView* view) { view->OnMeasurementPoint(point); });
}

void CMDSensorController::PropagateReceivedEllipse(const CMDSensorEllipseData& ellipse)
{
    ForEachView([&ellipse](CMDSensorView* view) { view->OnEllipseMeasurement(ellipse); });
}

void CMDSensorController::PropagateAngleDistrubution(const Q3ValueList<double>& angles)
{
    ForEachView([&angles](CMDSensorView* view) { view->OnAngleDistribution(angles); });
}

// ---- processing hooks ------------------------------------------------------------

void CMDSensorController::ProcessRequestedData(CMDSensorPointData point)
{
    // Views get the point as coordinates first, then as a measurement point.
    ProcessPointsCoordinates(point);
    PropagateReceivedAveragedPoint(point);
}

void CMDSensorController::ProcessRequestedData(CMDSensorEllipseData ellipse)
{
    PropagateReceivedEllipse(ellipse);
}

void CMDSensorController::ProcessRequestedData(const Q3ValueList<double>& angles)
{
    PropagateAngleDistrubution(angles);
}

void CMDSensorController::ProcessPointsCoordinates(const CMDSensorPointData& point)
{
    PropagateUpdatePointCoordinates(point);
}

void CMDSensorController::ProcessLaserPosition(CMDCommon::ELaserPosition position)
{
    switch (position) {
    // NONE changes neither flag nor message, but is still propagated.
    case CMDCommon::LASER_POSITION_NONE:
        break;
    case CMDCommon::LASER_POSITION_OFF:
        SetSensorStateOk(false);
        SetMessage(MESSAGE_LASER_OFF);
        break;
    case CMDCommon::LASER_POSITION_END:
    case CMDCommon::LASER_POSITION_END_LINEAR:
        SetSensorStateOk(false);
        SetMessage(MESSAGE_LASER_END);
        break;
    case CMDCommon::LASER_POSITION_OK:
        SetSensorStateOk(true);
        SetMessage(MESSAGE_LASER_OK);
        break;
    case CMDCommon::LASER_POSITION_CENTERED:
        SetSensorStateOk(true);
        SetMessage(MESSAGE_LASER_CENTERED);
        break;
    case CMDCommon::LASER_POSITION_BAD_ANGLE:
        SetSensorStateOk(false);
        SetMessage(MESSAGE_BAD_ANGLE);
        break;
    default:
        // An unlisted position shows the laser-off message but keeps the OK flag as it was.
        SetMessage(MESSAGE_LASER_OFF);
        break;
    }
    PropagateUpdateLaserPosition(position);
}

void CMDSensorController::ProcessLaserStatus(CMDCommon::ELaserStatus status)
{
    // Indexed by laser status; the entries follow the status order named in their comments.
    static const EMessageId messages[CMDCommon::LASER_STATUS_COUNT] = {
        MESSAGE_LIGHT, // light
        MESSAGE_AMBIENT_LIGHT, // ambient light
        MESSAGE_LIGHT, // flash
        MESSAGE_TRANSMISSION, // transmission
        MESSAGE_LASER_OFF, // laser off
        MESSAGE_BEAM_DEFORMATION, // beam deformation
        MESSAGE_LASER_END, // end 1
        MESSAGE_LASER_END, // end 2
        MESSAGE_LASER_OFF, // warning
        MESSAGE_LASER_OFF, // off warning
        MESSAGE_LASER_OFF, // interrupted
        MESSAGE_LASER_OFF, // too strong
        MESSAGE_TRANSMISSION, // too weak
        MESSAGE_LASER_OFF, // searching
        MESSAGE_LASER_OFF, // visible without position
        MESSAGE_LASER_OFF, // on the border
    };
    // Any laser status, even one outside the table, marks the sensor not OK.
    SetSensorStateOk(false);
    // Nothing outside the table is read; such a status gives no message.
    if (status >= 0 && status < CMDCommon::LASER_STATUS_COUNT)
        SetMessage(messages[status]);
    PropagateUpdateLaserStatus(status);
}

void CMDSensorController::ProcessDeviceStatusSet(const CMDStatusSet& status)
{
    struct Row {
        int bit;
        bool notOk;
        int message; // -1: none
        int told;
    };
    // Rows are tried in order and the first set bit decides everything. For example, battery low
    // together with a temperature warning matches the battery row: the sensor is not OK, the
    // message is MESSAGE_BATTERY_LOW, views are told 4, and the warning is ignored. Coordinate
    // error and inclinometer warning keep the OK flag; temperature warning also keeps the message.
    static const Row rows[] = {
        { CMDCommon::DEVICE_STATUS_BAD_APPLICATION, true, MESSAGE_DEVICE_ERROR, 32 },
        { CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY, true, MESSAGE_COMMUNICATION_DELAY, 3 },
        { CMDCommon::DEVICE_STATUS_POWER_ERROR, true, MESSAGE_LASER_OFF, 14 },
        { CMDCommon::DEVICE_STATUS_DEVICE_OFF, true, MESSAGE_LASER_OFF, 36 },
        { CMDCommon::DEVICE_STATUS_BATTERY_LOW, true, MESSAGE_BATTERY_LOW, 4 },
        { CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR, true, MESSAGE_INCLINOMETER_ERROR, 11 },
        { CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR, true, MESSAGE_DEVICE_ERROR, 9 },
        { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR, true, MESSAGE_DEVICE_ERROR, 8 },
        { CMDCommon::DEVICE_STATUS_SENSOR_ERROR, true, MESSAGE_SENSOR_ERROR, 10 },
        { CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR, true, MESSAGE_SENSOR_ERROR, 31 },
        { CMDCommon::DEVICE_STATUS_RANGE_END_ERROR, true, MESSAGE_LASER_END, 13 },
        { CMDCommon::DEVICE_STATUS_COORDINATE_ERROR, false, MESSAGE_LASER_END, 12 },
        { CMDCommon::DEVICE_STATUS_INCLINOMETER_WARNING, false, MESSAGE_INCLINOMETER_WARNING, 6 },
        { CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING, false, -1, 5 },
    };
    const bool wasForced = m_bForceStateRefresh;
    // The refresh stays forced after any error or start-up state. Only a status with nothing but
    // ready restores the earlier flag, at the end.
    ForceSensorStateRefreshing();
    for (const Row& row : rows) {
        if (!status.IsSet(unsigned(row.bit)))
            continue;
        // A communication error goes with the sensor's own errors below.
        if (row.bit == CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR
            && (status.IsSet(CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR)
                || status.IsSet(CMDCommon::DEVICE_STATUS_SENSOR_ERROR)))
            continue;
        if (row.notOk)
            SetSensorStateOk(false);
        if (row.message >= 0)
            SetMessage(EMessageId(row.message));
        PropagateUpdateDeviceStatus(CMDCommon::EDeviceStatus(row.told));
        return;
    }
    // Checked only when no error row matched.
    if (status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_BOOTING)
        || status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION)
        || status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_SETUP)) {
        SetSensorStateOk(false);
        SetMessage(MESSAGE_NONE);
        PropagateUpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION);
        return;
    }
    if (status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY)) {
        PropagateUpdateDeviceStatus(CMDCommon::DEVICE_STATUS_DEVICE_READY);
        m_bForceStateRefresh = wasForced;
    }
}

void CMDSensorController::ProcessAngle(double angle)
{
    PropagateUpdateSensorAngle(angle);
}

void CMDSensorController::ProcessSensorChanged()
{
    SetSensorStateOk(false);
    SetMessage(MESSAGE_SENSOR_CHANGED);
    PropagateUpdateSensorChanged();
}

void CMDSensorController::ProcessAutodetectionStatusChanged(long value)
{
    PropagateUpdateAutodetectionStatusChanged(value);
    // The forced refresh comes after the views are told, so the next device event re-reads the
    // full state.
    ForceSensorStateRefreshing();
}

void CMDSensorController::ProcessSensorSerialNumber(const QString& serialNumber)
{
    PropagateUpdateSensorSerialNumber(serialNumber);
}

void CMDSensorController::ProcessCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
    const QString& laserSerialNumber, const QString& laserCalibrationDate)
{
    PropagateUpdateCalibrationDate(serialNumber, calibrationDate, laserSerialNumber, laserCalibrationDate);
}

// ---- translations ---------------------------------------------------------------

bool CMDSensorController::TranslateSinglePoint(CMDDeviceInterface& device, long id, CMDSensorPointData& point)
{
    const int m = int(id);
    // Axis 1 fills plane 0 and axis 2 fills plane 1. The status sets and laser position come from
    // axis 1 only and go to element 0. A value that cannot be read keeps what Clear left, and the
    // result is always true.
    point.Clear();
    double value = 0;
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    const auto plane1 = CMDSensorPointData::PLANE_NUMBER_1;
    if (device.GetValue(value, m, MD_VALUE_AVERAGED_POINT_Y, 1, 0) == 0)
        point.SetY(value, plane0);
    if (device.GetValue(value, m, MD_VALUE_AVERAGED_POINT_X, 1, 0) == 0)
        point.SetX(value, plane0);
    if (device.GetValue(value, m, MD_VALUE_AVERAGED_POINT_Y, 2, 0) == 0)
        point.SetY(value, plane1);
    if (device.GetValue(value, m, MD_VALUE_AVERAGED_POINT_X, 2, 0) == 0)
        point.SetX(value, plane1);
    if (device.GetValue(value, m, MD_VALUE_ANGLE, 1, 0) == 0)
        point.SetAngle(value, plane0);
    if (device.GetValue(value, m, MD_VALUE_ANGLE, 2, 0) == 0)
        point.SetAngle(value, plane1);
    CMDStatusSet deviceStatus(CMDCommon::DEVICE_STATUS_COUNT);
    if (device.GetValue(deviceStatus, m, MD_VALUE_DEVICE_STATUS, 1, 0) == 0)
        point.m_aDeviceStatus[0] = deviceStatus;
    CMDStatusSet laserStatus(CMDCommon::LASER_STATUS_COUNT);
    if (device.GetValue(laserStatus, m, MD_VALUE_LASER_STATUS, 1, 0) == 0)
        point.m_aLaserStatus[0] = laserStatus;
    int position = 0;
    if (device.GetValue(position, m, MD_VALUE_LASER_POSITION_STATUS, 1, 0) == 0)
        point.m_aeLaserPosition[0] = CMDCommon::ELaserPosition(position);
    if (device.GetValue(value, m, MD_VALUE_TEMPERATURE, 1, 0) == 0)
        point.SetTemperature(value, plane0);
    return true;
}

bool CMDSensorController::TranslateAutomaticPoint(CMDDeviceInterface& device, long id, CMDSensorPointData& point)
{
    const int m = int(id);
    point.Clear();
    const CJXValueSet xy = device.GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_XY_VIEW);
    // Plain X and Y are used only when the XY-view mask holds both. For example, a mask with
    // POINT_X but not POINT_Y reads the averaged values for both and also the temperature.
    const bool plain = xy.IsSet(MD_VALUE_POINT_X) && xy.IsSet(MD_VALUE_POINT_Y);
    const EMDValue x = plain ? MD_VALUE_POINT_X : MD_VALUE_AVERAGED_POINT_X;
    const EMDValue y = plain ? MD_VALUE_POINT_Y : MD_VALUE_AVERAGED_POINT_Y;
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    const auto plane1 = CMDSensorPointData::PLANE_NUMBER_1;
    double value = 0;
    if (device.GetValue(value, m, x, 1, 0) == 0)
        point.SetX(value, plane0);
    if (device.GetValue(value, m, y, 1, 0) == 0)
        point.SetY(value, plane0);
    if (device.GetValue(value, m, x, 2, 0) == 0)
        point.SetX(value, plane1);
    if (device.GetValue(value, m, y, 2, 0) == 0)
        point.SetY(value, plane1);
    if (!plain && device.GetValue(value, m, MD_VALUE_TEMPERATURE, 1, 0) == 0)
        point.SetTemperature(value, plane0);
    if (device.GetValue(value, m, MD_VALUE_ANGLE, 1, 0) == 0)
        point.SetAngle(value, plane0);
    if (device.GetValue(value, m, MD_VALUE_ANGLE, 2, 0) == 0)
        point.SetAngle(value, plane1);
    return true;
}

bool CMDSensorController::TranslateSweep(CMDDeviceInterface& device, long id, CMDSensorEllipseData& ellipse)
{
    const int m = int(id);
    // Each field is set only when its read succeeds, so missing values keep what Clear left; the
    // result is always true.
    ellipse.Clear();
    double value = 0;
    const auto re = CMDSensorEllipseData::NUMBER_PART_REAL;
    const auto im = CMDSensorEllipseData::NUMBER_PART_IMAGINARY;
    if (device.GetValue(value, m, MD_VALUE_ELLIPSE_A_IM, 1, 0) == 0)
        ellipse.SetA(im, value);
    if (device.GetValue(value, m, MD_VALUE_ELLIPSE_A_RE, 1, 0) == 0)
        ellipse.SetA(re, value);
    if (device.GetValue(value, m, MD_VALUE_ELLIPSE_B_IM, 1, 0) == 0)
        ellipse.SetB(im, value);
    if (device.GetValue(value, m, MD_VALUE_ELLIPSE_B_RE, 1, 0) == 0)
        ellipse.SetB(re, value);
    if (device.GetValue(value, m, MD_VALUE_ELLIPSE_K_IM, 1, 0) == 0)
        ellipse.SetK(im, value);
    if (device.GetValue(value, m, MD_VALUE_ELLIPSE_K_RE, 1, 0) == 0)
        ellipse.SetK(re, value);
    if (device.GetValue(value, m, MD_VALUE_ELLIPSE_CONST, 1, 0) == 0)
        ellipse.SetEllipseConst(value);
    int count = 0;
    if (device.GetValue(count, m, MD_VALUE_ELLIPSE_POINTS, 1, 0) == 0)
        ellipse.SetPointsCount(count);
    if (device.GetValue(value, m, MD_VALUE_ELLIPSE_STD_DEVIATION, 1, 0) == 0)
        ellipse.SetStandardDeviation(value);
    if (device.GetValue(value, m, MD_VALUE_GAP_VERTICAL, 1, 0) == 0)
        ellipse.SetGapV(value);
    if (device.GetValue(value, m, MD_VALUE_GAP_HORIZONTAL, 1, 0) == 0)
        ellipse.SetGapH(value);
    if (device.GetValue(value, m, MD_VALUE_OFFSET_VERTICAL, 1, 0) == 0)
        ellipse.SetOffsetV(value);
    if (device.GetValue(value, m, MD_VALUE_OFFSET_HORIZONTAL, 1, 0) == 0)
        ellipse.SetOffsetH(value);
    return true;
}

bool CMDSensorController::TranslateAngleDistribution(CMDDeviceInterface& device, long id, Q3ValueList<double>& angles)
{
    const int m = int(id);
    angles.clear();
    // A count of 0 gives an empty list and true. Any failed read, or a value equal to NO_VALUE,
    // gives false, with the values read before it left in the list.
    const int count = device.GetValueCount(m, MD_VALUE_ANGLE_DISTRIBUTION, 1);
    for (int i = 0; i < count; ++i) {
        double value = NO_VALUE;
        if (device.GetValue(value, m, MD_VALUE_ANGLE_DISTRIBUTION, 1, i) != 0 || value == NO_VALUE)
            return false;
        angles.append(value);
    }
    return true;
}

// ---- event translation ------------------------------------------------------------

bool CMDSensorController::OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed)
{
    // Autodetection events use this device id, with measurementId carrying the status value.
    const long DETECTION_EVENT = -100;
    if (IsFrozen()) {
        if (deviceId == DETECTION_EVENT)
            ProcessAutodetectionStatusChanged(measurementId);
        // The only path that returns false: a frozen controller handles nothing but autodetection.
        return false;
    }
    CMDDeviceInterface* device = GetDeviceInterface();
    // Events for another device id are ignored, apart from autodetection.
    if (!device || device->GetId() != deviceId) {
        if (deviceId == DETECTION_EVENT)
            ProcessAutodetectionStatusChanged(measurementId);
        return true;
    }
    const int m = int(measurementId);
    const int type = device->GetDeviceType();
    const bool newer = SensorIsNewerFamily(type);
    // A local copy of the pending refresh. The member is cleared further down and set again
    // wherever the refresh must stay pending.
    bool force = m_bForceStateRefresh;
    // The measurement's mask decides which identity values and which kind of requested answer are
    // read. The reported values decide which status parts are read.
    const CJXValueSet mask = device->GetMeasurementMask(m, 0);

    CMDStatusSet deviceStatus(CMDCommon::DEVICE_STATUS_COUNT);
    CMDStatusSet laserStatus(CMDCommon::LASER_STATUS_COUNT);
    int laserPosition = -1;
    double angle = NO_VALUE;
    CMDSensorPointData automaticPoint;
    CMDSensorPointData requestedPoint;
    CMDSensorEllipseData ellipse;
    Q3ValueList<double> angleList;
    QString serialNumber, calibrationDate, laserSerialNumber, laserCalibrationDate;
    bool deviceStatusRead = false, laserStatusRead = false, laserPositionRead = false;
    bool stateIncomplete = false, angleRead = false, pointReady = false, sensorChanged = false;
    bool serialRead = false, calibrationRead = false;
    bool requestedPointRead = false, requestedEllipseRead = false, requestedListRead = false, notHandled = false;

    // Device reads between here and the Release below happen under Obtain. The early return for a
    // refused sensor releases before returning.
    device->Obtain();
    // Identity of the sensor.
    if (mask.IsSet(MD_VALUE_SERIAL_NUMBER) && device->GetValue(serialNumber, m, MD_VALUE_SERIAL_NUMBER, 1, 0) == 0) {
        serialRead = true;
        // Older sensors with a non-empty serial must pass IsSensorAllowed. A refusal forgets the
        // serial, reports an unknown sensor and forces a refresh.
        if (!newer && !serialNumber.isEmpty()
            && !IsSensorAllowed(serialNumber, type, device->GetCommunicationPort(), device->GetBluetoothName())) {
            device->Release();
            m_sSensorSerialNumber.clear();
            SetSensorStateOk(false);
            SetMessage(MESSAGE_SENSOR_ERROR);
            PropagateUpdateDeviceStatus(CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR);
            ForceSensorStateRefreshing();
            return true;
        }
        // A change is reported only if a serial was already known. For example, a stored "" and a
        // read "A" just stores "A", while a stored "A" and a read "B" sets sensorChanged. Newer
        // sensors also store an empty serial.
        if ((newer || !serialNumber.isEmpty()) && serialNumber != m_sSensorSerialNumber) {
            if (!m_sSensorSerialNumber.isEmpty())
                sensorChanged = true;
            m_sSensorSerialNumber = serialNumber;
        }
    }
    if (newer) {
        if (mask.IsSet(MD_VALUE_CALIBRATION_DATE)
            && device->GetValue(calibrationDate, m, MD_VALUE_CALIBRATION_DATE, 1, 0) == 0)
            calibrationRead = true;
        if (type == CMDCommon::DEVICE_TYPE_VESKGYR) {
            // Only VESKGYR reads the laser identity, and a failed read leaves the string empty.
            if (mask.IsSet(MD_VALUE_LASER_SERIAL_NUMBER)
                && device->GetValue(laserSerialNumber, m, MD_VALUE_LASER_SERIAL_NUMBER, 1, 0) != 0)
                laserSerialNumber.clear();
            if (mask.IsSet(MD_VALUE_LASER_CALIBRATION_DATE)
                && device->GetValue(laserCalibrationDate, m, MD_VALUE_LASER_CALIBRATION_DATE, 1, 0) != 0)
                laserCalibrationDate.clear();
        }
    }
    // Cleared here and set again below by the cases that must keep the refresh pending.
    m_bForceStateRefresh = false;

    // Device status.
    if (force || values.IsSet(MD_VALUE_DEVICE_STATUS)) {
        // If measurement m does not hold a device status, the status of measurement 0 is used
        // instead. A ready status found there also keeps the refresh pending for the next event.
        const int read = device->GetValue(deviceStatus, m, MD_VALUE_DEVICE_STATUS, 1, 0);
        if (read == 0) {
            deviceStatusRead = true;
            if (deviceStatus.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY))
                force = true;
        } else if (read == CMDCommon::MDERROR_NOT_SET
            && device->GetValue(deviceStatus, 0, MD_VALUE_DEVICE_STATUS, 1, 0) == 0) {
            deviceStatusRead = true;
            if (deviceStatus.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY)) {
                force = true;
                m_bForceStateRefresh = true;
            }
        }
    }
    // The actual measurement never consumes the forced refresh.
    if (m == 0) {
        // Events of measurement 0 evaluate no forced parts and always leave the refresh pending.
        force = false;
        m_bForceStateRefresh = true;
    }
    // A newer device reporting device status and averaging without either laser value is not
    // treated as forced; the refresh stays pending.
    if (newer && force && values.IsSet(MD_VALUE_DEVICE_STATUS) && values.IsSet(MD_VALUE_AVERAGING)
        && !values.IsSet(MD_VALUE_LASER_STATUS) && !values.IsSet(MD_VALUE_LASER_POSITION_STATUS)) {
        force = false;
        m_bForceStateRefresh = true;
    }
    // Laser status and position.
    if ((force || values.IsSet(MD_VALUE_LASER_STATUS))
        && device->GetValue(laserStatus, m, MD_VALUE_LASER_STATUS, 1, 0) == 0)
        laserStatusRead = true;
    if ((force || values.IsSet(MD_VALUE_LASER_POSITION_STATUS))
        && device->GetValue(laserPosition, m, MD_VALUE_LASER_POSITION_STATUS, 1, 0) == 0)
        laserPositionRead = true;
    // A forced event whose device status is non-empty and in none of the start-up or ready states
    // counts as incomplete. It then also reads the angle and the automatic point, and keeps the
    // refresh pending.
    if (force && !deviceStatus.IsClear() && !deviceStatus.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY)
        && !deviceStatus.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_BOOTING)
        && !deviceStatus.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION)
        && !deviceStatus.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_SETUP)) {
        stateIncomplete = true;
        m_bForceStateRefresh = true;
    }
    // Angle and automatic point.
    if (stateIncomplete || values.IsSet(MD_VALUE_ANGLE)) {
        angleRead = true;
        if (device->GetValue(angle, m, MD_VALUE_ANGLE, 1, 0) != 0)
            angle = NO_VALUE;
    }
    const CJXValueSet xy = values * device->GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_XY_VIEW);
    // TranslateAutomaticPoint always returns true, so a point is ready whenever the event is
    // completed or the device is newer, and the state is incomplete or the reported values include
    // an XY-view value.
    if ((completed || newer) && (stateIncomplete || !xy.IsClear())
        && TranslateAutomaticPoint(*device, measurementId, automaticPoint))
        pointReady = true;
    // The point stays ready, so with the laser off the views get an empty point.
    if (laserPositionRead && laserPosition == CMDCommon::LASER_POSITION_OFF)
        automaticPoint.Clear();
    // A requested answer.
    if (IsRequestedId(measurementId) && completed) {
        if (SensorMeets(mask, device->GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_COORDINATES))) {
            if (TranslateSinglePoint(*device, measurementId, requestedPoint)) {
                if (type == SENSOR_GYRENTA) {
                    for (auto plane : { CMDSensorPointData::PLANE_NUMBER_0, CMDSensorPointData::PLANE_NUMBER_1 }) {
                        // Gyrenta's no-coordinate value is replaced by NO_VALUE on each plane
                        // where it appears.
                        if (requestedPoint.GetX(plane) == SENSOR_GYRENTA_NO_COORDINATE)
                            requestedPoint.SetX(NO_VALUE, plane);
                        if (requestedPoint.GetY(plane) == SENSOR_GYRENTA_NO_COORDINATE)
                            requestedPoint.SetY(NO_VALUE, plane);
                    }
                }
                requestedPointRead = true;
            }
        } else if (SensorMeets(mask, device->GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_SWEEP))) {
            requestedEllipseRead = TranslateSweep(*device, measurementId, ellipse);
            requestedListRead = TranslateAngleDistribution(*device, measurementId, angleList);
        } else {
            const bool identity = SensorSetsEqual(mask, SensorSetOf({ MD_VALUE_VERSION, MD_VALUE_SERIAL_NUMBER }))
                || SensorSetsEqual(
                    mask, SensorSetOf({ MD_VALUE_DEVICE_STATUS, MD_VALUE_VERSION, MD_VALUE_SERIAL_NUMBER }))
                || SensorSetsEqual(mask,
                    SensorSetOf(
                        { MD_VALUE_DEVICE_STATUS, MD_VALUE_VERSION, MD_VALUE_PLAIN_DISTANCE, MD_VALUE_SERIAL_NUMBER }));
            notHandled = !identity;
        }
        RemoveRequestedId(measurementId);
    }
    device->Release();
    // Cleared before any hook runs. A hook that sets it ends the evaluation at the next check, so
    // later parts, identity and requested data are not handed on.
    m_bStopTaskProcessing = false;

    // Device status evaluation.
    if (deviceStatusRead) {
        if (deviceStatus.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_OFF)) {
            // DEVICE_OFF alone leads to no status evaluation, only a forced refresh.
            deviceStatus.Clear(CMDCommon::DEVICE_STATUS_DEVICE_OFF);
            if (deviceStatus.IsClear())
                deviceStatusRead = false;
            ForceSensorStateRefreshing();
        }
        if (newer
            && (deviceStatus.IsSet(CMDCommon::DEVICE_STATUS_AUTO_START)
                || deviceStatus.IsSet(CMDCommon::DEVICE_STATUS_AUTO_STOP))) {
            // Newer devices reporting auto start or auto stop end the event here, so nothing read
            // above is handed on, including requested answers already removed from the list.
            ForceSensorStateRefreshing();
            return true;
        }
        if (deviceStatusRead) {
            ProcessDeviceStatusSet(deviceStatus);
            // A communication error or delay suppresses laser status, laser position, point and
            // angle for this event.
            if (deviceStatus.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR)
                || deviceStatus.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY)) {
                laserPositionRead = false;
                pointReady = false;
                laserStatusRead = false;
                angleRead = false;
            }
            if (m_bStopTaskProcessing)
                return true;
        }
    }
    // The Gyrenta sensor's light check.
    if (type == SENSOR_GYRENTA) {
        double transmission = 0;
        // The transmission is read from measurement 0. Below the threshold, a light error is
        // shown, the event's laser status and position are dropped, and an empty point carrying
        // the light error on both planes is delivered.
        if (device->GetValue(transmission, 0, MD_VALUE_LASER_TRANSMISSION_MV, 1, 0) == 0
            && transmission < SENSOR_LIGHT_THRESHOLD_MV) {
            ProcessLaserStatus(CMDCommon::LASER_STATUS_LIGHT_ERROR);
            laserPositionRead = false;
            laserStatusRead = false;
            pointReady = true;
            ForceSensorStateRefreshing();
            automaticPoint.Clear();
            CMDStatusSet light(CMDCommon::LASER_STATUS_COUNT);
            light.Set(CMDCommon::LASER_STATUS_LIGHT_ERROR);
            automaticPoint.m_aLaserStatus[0] = light;
            automaticPoint.m_aLaserStatus[1] = light;
            if (m_bStopTaskProcessing)
                return true;
        }
    }
    // Laser status evaluation.
    if (laserStatusRead) {
        if (laserStatus.IsSet(CMDCommon::LASER_STATUS_LASER_OFF_ERROR)) {
            ProcessLaserStatus(CMDCommon::LASER_STATUS_LASER_OFF_ERROR);
            if (m_bStopTaskProcessing)
                return true;
        } else {
            // The lowest set bit picks the status. For example, bits 3 and 5 give 3, which the
            // table shows as MESSAGE_TRANSMISSION in the final branch.
            int lowest = -1;
            for (int bit = 0; bit < CMDCommon::LASER_STATUS_COUNT && lowest < 0; ++bit) {
                if (laserStatus.IsSet(unsigned(bit)))
                    lowest = bit;
            }
            auto positionInstead = [&]() {
                int position = 0;
                if (device->GetValue(position, m, MD_VALUE_LASER_POSITION_STATUS, 1, 0) == 0) {
                    ProcessLaserPosition(CMDCommon::ELaserPosition(position));
                    laserPositionRead = false;
                }
            };
            // With no bit set, the position is read and processed instead, which also stops it
            // being processed again below.
            if (lowest < 0) {
                positionInstead();
            } else if (newer
                && (lowest == CMDCommon::LASER_STATUS_LASER_TOO_STRONG
                    || lowest == CMDCommon::LASER_STATUS_LASER_TOO_WEAK)) {
                ProcessLaserPosition(CMDCommon::LASER_POSITION_OFF);
                laserPositionRead = false;
                pointReady = true;
                ForceSensorStateRefreshing();
                automaticPoint.Clear();
            } else if (newer
                && (lowest == CMDCommon::LASER_STATUS_ABMIENT_ERROR
                    || lowest == CMDCommon::LASER_STATUS_BEAM_DEFORMATION_ERROR)
                && (laserPosition == CMDCommon::LASER_POSITION_OFF
                    || laserPosition == CMDCommon::LASER_POSITION_BAD_ANGLE)) {
                // When the position read inside positionInstead fails, the flag set here lets the
                // earlier off position be processed below.
                if (laserPosition == CMDCommon::LASER_POSITION_OFF)
                    laserPositionRead = true;
                positionInstead();
            } else {
                ProcessLaserStatus(CMDCommon::ELaserStatus(lowest));
                // For newer devices with ambient or beam-deformation errors and a usable position,
                // the position is skipped so the status message stays.
                if (newer
                    && (lowest == CMDCommon::LASER_STATUS_ABMIENT_ERROR
                        || lowest == CMDCommon::LASER_STATUS_BEAM_DEFORMATION_ERROR)
                    && (laserPosition == CMDCommon::LASER_POSITION_END || laserPosition == CMDCommon::LASER_POSITION_OK
                        || laserPosition == CMDCommon::LASER_POSITION_CENTERED))
                    laserPositionRead = false;
            }
            if (m_bStopTaskProcessing)
                return true;
        }
    }
    // The position is processed only if no branch above consumed it.
    if (laserPositionRead) {
        ProcessLaserPosition(CMDCommon::ELaserPosition(laserPosition));
        if (m_bStopTaskProcessing)
            return true;
    }
    // For newer devices, a mask of exactly device status, or of status, averaging and mode,
    // delivers neither angle nor point and forces a refresh.
    if (newer && (angleRead || pointReady)
        && (SensorSetsEqual(mask, SensorSetOf({ MD_VALUE_DEVICE_STATUS }))
            || SensorSetsEqual(mask, SensorSetOf({ MD_VALUE_DEVICE_STATUS, MD_VALUE_AVERAGING, MD_VALUE_MODE })))) {
        angleRead = false;
        pointReady = false;
        ForceSensorStateRefreshing();
    }
    // Hand the results on.
    if (angleRead) {
        ProcessAngle(angle);
        if (m_bStopTaskProcessing)
            return true;
    }
    if (pointReady) {
        ProcessPointsCoordinates(automaticPoint);
        if (m_bStopTaskProcessing)
            return true;
    }
    // A sensor change reaches the views before the new serial number and calibration data, which
    // come before the requested data.
    if (sensorChanged)
        ProcessSensorChanged();
    if (serialRead) {
        ProcessSensorSerialNumber(serialNumber);
        if (calibrationRead)
            ProcessCalibrationDate(serialNumber, calibrationDate, laserSerialNumber, laserCalibrationDate);
    }
    if (requestedPointRead)
        ProcessRequestedData(requestedPoint);
    if (requestedEllipseRead)
        ProcessRequestedData(ellipse);
    if (requestedListRead)
        ProcessRequestedData(angleList);
    if (notHandled)
        OnTaskNotHandled();
    return true;
}
