/*
 * Runs the framework's tasks against one Gyrenta sensor: takes, sets, starting and stopping
 * events, and starting and stopping a sweep that the sensor records. Tasks work on m_LatestData as
 * a scratch copy and copy it into the device's actual measurement between Obtain and Release, then
 * post sensor events. Before a take, set or sweep, NeedsInitialization inspects the stored device
 * status. InitializeDevice then powers the port, waits for boot, identifies the sensor, sends mode
 * and averaging, and reads internal parameters. Each answer is checked against the requested
 * address, and an answer from another sensor ends the task with a reinitialization.
 */
#include "devcore/families/CMDGyrentaDeviceController.h"

#include "common/CJXBluetoothName.h"
#include "common/CJXEventSensor.h"
#include "common/CJXMath.h"
#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDTask.h"
#include "devproto/CMDGyrentaInternalParametersTelegram.h"
#include "devproto/CMDGyrentaModeTelegram.h"
#include "devproto/CMDGyrentaSetAddressTelegram.h"
#include "devproto/CMDGyrentaShortDataTelegram.h"
#include "devproto/CMDGyrentaSingleDataTelegram.h"
#include "devproto/CMDGyrentaSleepTelegram.h"
#include "devproto/CMDGyrentaSweepPacketTelegram.h"
#include "devproto/CMDGyrentaSweepResendTelegram.h"
#include "devproto/CMDGyrentaSweepStartTelegram.h"
#include "devproto/CMDGyrentaSweepStopTelegram.h"
#include "devproto/CMDGyrentaTelegram.h"
#include "devproto/CMDGyrentaVersionTelegram.h"

#include <QLinkedList>
#include <QtDebug>


namespace {

// Milliseconds slept after powering a cable port so the sensor can boot; this wait cannot be
// aborted.
const int GYRENTA_INIT_TIME_MS = 3000;
// Marks m_dLastAngle as unknown until a first angle has been filtered; AngleDifference turns it
// into a 360 degree difference, so it always counts as a jump.
const double GYRENTA_UNDEFINED_ANGLE = -999.666;

// Entry k of a sweep list; 0.0 past its end.
double GyrCtlEntry(const QLinkedList<double>& list, int k)
{
    // Walks the list from its head on each call, so SetSweepData spends about n²/2 steps on a
    // packet of n records.
    int i = 0;
    for (double value : list) {
        if (i++ == k)
            return value;
    }
    return 0.0;
}

} // namespace

// Order in which ExecuteTake looks for requested values. The first one found picks its telegram,
// whose supported values are then removed from the rest. A request for both deviations and points
// is therefore served first by the single-data telegram, which stores the point values as well.
const JXCommonValues::EMDValue
    CMDGyrentaDeviceController::m_aValuesCheckOrder[CMDGyrentaDeviceController::VALUES_CHECK_COUNT]
    = { JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_X, JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_Y,
          JXCommonValues::MD_VALUE_VERSION, JXCommonValues::MD_VALUE_PLAIN_DISTANCE,
          JXCommonValues::MD_VALUE_SERIAL_NUMBER, JXCommonValues::MD_VALUE_AVERAGED_POINT_X,
          JXCommonValues::MD_VALUE_AVERAGED_POINT_Y, JXCommonValues::MD_VALUE_INCLINOMETER_X,
          JXCommonValues::MD_VALUE_INCLINOMETER_Y, JXCommonValues::MD_VALUE_LASER_TRANSMISSION_MV,
          JXCommonValues::MD_VALUE_LASER_POSITION_STATUS, JXCommonValues::MD_VALUE_LASER_STATUS,
          JXCommonValues::MD_VALUE_DEVICE_STATUS, JXCommonValues::MD_VALUE_TEMPERATURE,
          JXCommonValues::MD_VALUE_ANGLE };

// Order of ExecuteSet's loop. Whichever of device mode and averaging comes first sends both in one
// mode request and clears them, so the later entry is skipped.
const JXCommonValues::EMDValue
    CMDGyrentaDeviceController::m_aValuesToSet[CMDGyrentaDeviceController::VALUES_TO_SET_COUNT]
    = { JXCommonValues::MD_VALUE_SLEEP_TIME, JXCommonValues::MD_VALUE_ADDRESS,
          JXCommonValues::MD_VALUE_DEVICE_MODE, JXCommonValues::MD_VALUE_AVERAGING };

// Events, sweep and all hold timers start off, and the last angle starts as unknown.
CMDGyrentaDeviceController::CMDGyrentaDeviceController()
    : CMDDeviceController()
    , m_bEventsStarted(false)
    , m_iFlashTime(0)
    , m_iSteadyTime(0)
    , m_iJumpTime(0)
    , m_bAngleHold(false)
    , m_dLastAngle(GYRENTA_UNDEFINED_ANGLE)
    , m_bSweepRunning(false)
    , m_iAutomaticErrorCount(0)
    , m_Device()
    , m_StatusDecoder()
    , m_Linearization()
    , m_LatestData()
{
}

CMDGyrentaDeviceController::~CMDGyrentaDeviceController() = default;

CMDDevice* CMDGyrentaDeviceController::GetDevice()
{
    return &m_Device;
}

int CMDGyrentaDeviceController::GetDeviceInitTime() const
{
    return GYRENTA_INIT_TIME_MS;
}

CMDDeviceMeasurementData* CMDGyrentaDeviceController::GetLatestData()
{
    return &m_LatestData;
}

// Creates the task's record inside the device under its lock; ExecuteTask reports a null result as
// out of memory.
CMDDeviceMeasurementData* CMDGyrentaDeviceController::AddDeviceMeasurement(const CMDTask& task)
{
    m_Device.Obtain();
    CMDDeviceMeasurementData* data = m_Device.AddMeasurementData(task.m_iTaskId, task.m_eMeasurementType);
    m_Device.Release();
    return data;
}

// Dispatches one task. Every task, TASK_NONE included, first adds a measurement record. Take, set
// and sweep results other than OK clear the sweep flag and go through PostErrorComunicationEvent.
// The event tasks and TASK_NONE always return OK.
int CMDGyrentaDeviceController::ExecuteTask(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    CMDDeviceMeasurementData* data = AddDeviceMeasurement(task);
    if (!data)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;

    int result = CMDCommon::MDERROR_OK;
    switch (task.m_iTaskType) {
    case CMDTask::TASK_NONE:
        return CMDCommon::MDERROR_OK;
    case CMDTask::TASK_START_EVENTS:
        StartEvents(task, data);
        return CMDCommon::MDERROR_OK;
    case CMDTask::TASK_STOP_EVENTS:
        StopEvents(task, data);
        return CMDCommon::MDERROR_OK;
    case CMDTask::TASK_TAKE_VALUE:
        result = ExecuteTake(task, connection, data);
        break;
    case CMDTask::TASK_SET_VALUE:
        result = ExecuteSet(task, connection, data);
        // Runs whatever the set returned, failures included.
        DecreaseOrderedSetTask();
        break;
    case CMDTask::TASK_START_DATA_LOGGING:
        // Stays set after a successful start, which keeps FilterLaserAndDeviceStatuses from
        // holding angles during later takes; a failure clears it again below.
        m_bSweepRunning = true;
        result = ExecuteStartSweep(task, connection, data);
        break;
    case CMDTask::TASK_STOP_DATA_LOGGING:
        m_bSweepRunning = false;
        result = ExecuteStopSweep(task, connection, data);
        break;
    default:
        // Sleep and the kinds this family does not know.
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    }
    if (result != CMDCommon::MDERROR_OK) {
        m_bSweepRunning = false;
        PostErrorComunicationEvent(task, static_cast<CMDCommon::EError>(result), data);
    }
    return result;
}

// Makes the task's value set the automatic take mask and sets m_bEventsStarted, so the next system
// take posts the whole mask once instead of only the changed values.
void CMDGyrentaDeviceController::StartEvents(const CMDTask& task, CMDDeviceMeasurementData* data)
{
    m_bSweepRunning = false;
    m_bEventsStarted = true;
    GetAutoMeasureMask() = task.m_ValueSet;

    m_Device.Obtain();
    // Starts from the device's stored record, so the status check below sees the last published
    // state.
    static_cast<CMDDeviceMeasurementData&>(m_LatestData) = *m_Device.GetActualMeasurement();
    m_Device.Release();

    CMDStatusSet status(44);
    m_LatestData.GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    if (status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_OFF)) {
        // A switched-off sensor is shown as starting; the next take powers it.
        CMDStatusSet initializing(44);
        initializing << CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION;
        m_LatestData.SetValue(initializing, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    }

    // The possibly rewritten status goes to both the device's record and this task's record.
    m_Device.Obtain();
    CopyDeviceStatus(m_LatestData, *m_Device.GetActualMeasurement());
    CopyDeviceStatus(m_LatestData, *data);
    m_Device.Release();

    // Posted with an empty value set, so only completion is reported.
    PostEventSensor(new CJXEventSensor(
        task.m_iDeviceId, task.m_iTaskId, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE));
}

// Clearing the mask leaves later system takes with nothing to serve; they still post an empty
// event.
void CMDGyrentaDeviceController::StopEvents(const CMDTask& task, CMDDeviceMeasurementData* data)
{
    GetAutoMeasureMask() = CJXValueSet();

    m_Device.Obtain();
    CopyDeviceStatus(m_LatestData, *m_Device.GetActualMeasurement());
    CopyDeviceStatus(m_LatestData, *data);
    m_Device.Release();

    PostEventSensor(new CJXEventSensor(
        task.m_iDeviceId, task.m_iTaskId, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE));
}

// Keeps only what the next initialization needs from m_LatestData: address, device mode,
// averaging, measurement status and, of the device status, just the unknown-sensor bit. It does
// this by copying those values out, resetting, and copying them back. An abort then ends without
// an event, the four communication errors add and publish the communication-error bit, and any
// other code only logs a warning.
void CMDGyrentaDeviceController::PostErrorComunicationEvent(
    const CMDTask& task, CMDCommon::EError error, CMDDeviceMeasurementData* data)
{
    CMDGyrentaMeasurementData kept;
    CMDStatusSet mask(44);
    mask << CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR;
    CopyDeviceInitializationSettings(m_LatestData, kept, mask);
    m_LatestData.Reset();
    CopyDeviceInitializationSettings(kept, m_LatestData, mask);

    CMDStatusSet status(44);
    m_LatestData.GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    switch (error) {
    case CMDCommon::MDERROR_ABORT:
        return;
    case CMDCommon::MDERROR_TIMEOUT:
    case CMDCommon::MDERROR_ACCESS_PORT:
    case CMDCommon::MDERROR_COMMUNICATION:
    case CMDCommon::MDERROR_CHECKSUM: {
        // Answers refused by their check after every try are a damaged
        // line: reported like the other communication errors, so a
        // requested take is always answered.
        status << CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR;
        // Written to the latest data, the device record and the task record alike, so
        // NeedsInitialization sees the bit and the next take reinitializes.
        m_LatestData.SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
        m_Device.Obtain();
        *m_Device.GetActualMeasurement() = m_LatestData;
        if (data)
            data->SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
        m_Device.Release();
        CJXValueSet values;
        values.Set(JXCommonValues::MD_VALUE_DEVICE_STATUS);
        PostEventSensor(
            new CJXEventSensor(task.m_iDeviceId, task.m_iTaskId, values, CJXEventSensor::TASK_STATUS_DONE));
        return;
    }
    default:
        qWarning("No valid GYRENTA error code");
        return;
    }
}

// InitializeDevice calls this on each failed step. It adds the communication-error bit to the
// status left by ClearNonErrorStatuses, then copies all of m_LatestData into data, which
// InitializeDevice passes as the device's actual measurement. The event carries task id 0 instead
// of the task's.
void CMDGyrentaDeviceController::ProcessCommunicationError(
    const CMDTask& task, CMDDeviceMeasurementData& data)
{
    CMDStatusSet status(44);
    m_LatestData.GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    m_bSweepRunning = false;
    ClearNonErrorStatuses(status);
    status << CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR;
    m_LatestData.SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);

    m_Device.Obtain();
    data = m_LatestData;
    m_Device.Release();

    CJXValueSet values;
    values.Set(JXCommonValues::MD_VALUE_DEVICE_STATUS);
    PostEventSensor(new CJXEventSensor(task.m_iDeviceId, 0, values, CJXEventSensor::TASK_STATUS_DONE));
}

// Flags a delayed answer only on a ready sensor; in any other state the status is left unchanged
// and no event is posted.
void CMDGyrentaDeviceController::CommunicationDelay()
{
    CMDStatusSet status(44);
    m_LatestData.GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    if (!status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY))
        return;
    status << CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY;
    m_LatestData.SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);

    m_Device.Obtain();
    *m_Device.GetActualMeasurement() = m_LatestData;
    const int deviceId = m_Device.GetId();
    m_Device.Release();

    CJXValueSet values;
    values.Set(JXCommonValues::MD_VALUE_DEVICE_STATUS);
    PostEventSensor(new CJXEventSensor(deviceId, 0, values, CJXEventSensor::TASK_STATUS_DONE));
}

// GetValue returning 0 means the value was present; a source without a device status leaves the
// target untouched.
void CMDGyrentaDeviceController::CopyDeviceStatus(
    const CMDDeviceMeasurementData& source, CMDDeviceMeasurementData& target)
{
    CMDStatusSet status(44);
    if (source.GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0) == 0)
        target.SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
}

// Copies address, device mode, averaging and measurement status where present. The device status
// is first cut down to the bits in mask by the intersection operator, then copied.
void CMDGyrentaDeviceController::CopyDeviceInitializationSettings(
    const CMDDeviceMeasurementData& source, CMDDeviceMeasurementData& target, CMDStatusSet& mask)
{
    int address = 0;
    if (source.GetValue(address, JXCommonValues::MD_VALUE_ADDRESS, 1, 0) == 0)
        target.SetValue(address, JXCommonValues::MD_VALUE_ADDRESS, 1, 0);
    int mode = 0;
    if (source.GetValue(mode, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0) == 0)
        target.SetValue(mode, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0);
    double averaging = 0.0;
    if (source.GetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0) == 0)
        target.SetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
    CMDStatusSet measurementStatus(8);
    if (source.GetValue(measurementStatus, JXCommonValues::MD_VALUE_MEASUREMENT_STATUS, 1, 0) == 0)
        target.SetValue(measurementStatus, JXCommonValues::MD_VALUE_MEASUREMENT_STATUS, 1, 0);
    CMDStatusSet status(44);
    if (source.GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0) == 0) {
        status *= mask;
        target.SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    }
}

// Marks both records as off, so NeedsInitialization makes the next take, set or sweep run
// InitializeDevice.
void CMDGyrentaDeviceController::SetPowerOff()
{
    m_Device.Obtain();
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    m_Device.GetActualMeasurement()->SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    static_cast<CMDDeviceMeasurementData&>(m_LatestData) = *m_Device.GetActualMeasurement();
    m_Device.Release();
}

// Falls back to mode 1, the same default that InitializeDevice stores when no mode is known.
int CMDGyrentaDeviceController::GetDeviceMode()
{
    int mode = 0;
    if (m_LatestData.GetValue(mode, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0) == 0)
        return mode;
    return 1;
}

bool CMDGyrentaDeviceController::PostEventSensor(CJXEventSensor* event)
{
    return PostSensorEvent(event, "GYRENTA CONTROLLER");
}

// Both methods delegate to the device's level table, so controller and device round averaging the
// same way.
int CMDGyrentaDeviceController::GetAveragingLevel(double averaging) const
{
    return m_Device.GetAveragingLevel(averaging);
}

double CMDGyrentaDeviceController::GetAveragingTime(int level) const
{
    return m_Device.GetAveragingTime(level);
}

// Waits in WAIT_SLICE_MS pieces, checking for an abort before each one, then sleeps the remainder.
// The conversion truncates toward zero: 0.05 s becomes 50 ms. Zero or negative seconds return
// without sleeping.
int CMDGyrentaDeviceController::Wait(double seconds)
{
    int ms = static_cast<int>(seconds * 1000.0);
    for (;;) {
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        if (ms <= WAIT_SLICE_MS)
            break;
        MSleep(WAIT_SLICE_MS);
        ms -= WAIT_SLICE_MS;
    }
    if (ms > 0)
        MSleep(ms);
    return CMDCommon::MDERROR_OK;
}

// Without a stored averaging it waits the level-0 time, 0.05 s.
int CMDGyrentaDeviceController::WaitAveragingTime()
{
    double averaging = 0.0;
    if (m_LatestData.GetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0) != 0)
        averaging = GetAveragingTime(0);
    return Wait(averaging);
}

// Copies all of m_LatestData into the device's record under its lock, replacing what was there.
void CMDGyrentaDeviceController::PublishLatestData()
{
    m_Device.Obtain();
    *m_Device.GetActualMeasurement() = m_LatestData;
    m_Device.Release();
}

// Replaces the whole device status with exactly the given bits, publishes it and posts it with
// task id 0; earlier bits are not kept.
void CMDGyrentaDeviceController::PublishDeviceStatus(
    const CMDTask& task, std::initializer_list<unsigned int> bits)
{
    CMDStatusSet status(44);
    for (unsigned int bit : bits)
        status << bit;
    m_LatestData.SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    PublishLatestData();
    CJXValueSet values;
    values.Set(JXCommonValues::MD_VALUE_DEVICE_STATUS);
    PostEventSensor(new CJXEventSensor(task.m_iDeviceId, 0, values, CJXEventSensor::TASK_STATUS_DONE));
}

// Matching is case sensitive and may hit anywhere in the name, not only at its start.
bool CMDGyrentaDeviceController::HasAdapterBoxName() const
{
    // A Gyrenta sensor has no radio of its own: only these modules carry it.
    const QString name = m_Device.GetBluetoothName();
    const char* prefixes[] = { CJXBluetoothName::GetKobbelPrefixName(),
        CJXBluetoothName::GetEXKobbelPrefixName(), CJXBluetoothName::GetTarvixWirelessPrefixName() };
    for (const char* prefix : prefixes) {
        if (name.contains(QString::fromLatin1(prefix), Qt::CaseSensitive))
            return true;
    }
    return false;
}

// Brings the sensor to the ready state in this order: port power, boot wait on cable ports, radio
// adapter setup, identification by version telegram, mode and averaging by mode telegram, then
// internal parameters for serial number, plain distance and linearization. Abort checks between
// the steps return false without further status changes; every failure returns false and marks a
// communication error. On success the device status becomes ready alone, and the event names the
// values that were filled with defaults.
bool CMDGyrentaDeviceController::InitializeDevice(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    if (GetAbort())
        return false;
    m_bSweepRunning = false;
    m_Device.Obtain();
    static_cast<CMDDeviceMeasurementData&>(m_LatestData) = *m_Device.GetActualMeasurement();
    CJXPort::EPort port = m_Device.GetCommunicationPort();
    m_Device.Release();

    CMDStatusSet status(44);
    m_LatestData.GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    // Remembered from before this run. With an earlier communication error, the initialization
    // status is shown only after the mode exchange succeeds, so the error stays visible until the
    // sensor answers.
    bool commError = status.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR);
    const bool radio = CJXPort::IsRadioPort(port);

    // A failed power-up ends with power error and device off. A cable port that was just powered
    // boots afresh, so an earlier communication error no longer counts and booting is shown.
    if (!connection.IsPortPowered()) {
        if (!connection.SetPortPower(true)) {
            PublishDeviceStatus(
                task, { CMDCommon::DEVICE_STATUS_POWER_ERROR, CMDCommon::DEVICE_STATUS_DEVICE_OFF });
            return false;
        }
        if (!radio) {
            commError = false;
            PublishDeviceStatus(task,
                { CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION, CMDCommon::DEVICE_STATUS_DEVICE_BOOTING });
        }
    }
    if (GetAbort())
        return false;

    // The sensor boots after every power-up it may have had: not abortable.
    if (!radio)
        MSleep(GetDeviceInitTime());
    if (!commError)
        PublishDeviceStatus(task, { CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION });
    if (GetAbort())
        return false;

    // On each failure below, ProcessCommunicationError copies m_LatestData into this record.
    CMDDeviceMeasurementData& actual = *m_Device.GetActualMeasurement();
    if (radio) {
        // Radio ports reach the sensor through an adapter box. Without a recognised box name or
        // its controller, or when the box fails to start, the result is a communication error.
        CMDKobbelDeviceController* box = HasAdapterBoxName() ? m_Device.GetKobbelController() : nullptr;
        if (!box) {
            ProcessCommunicationError(task, actual);
            return false;
        }
        if (box->InitializeKobbel(connection, CMDCommon::DEVICE_TYPE_GYRENTA) != 0) {
            connection.InactivatePort();
            ProcessCommunicationError(task, actual);
            return false;
        }
    }

    // Any sensor on the line answers the identification; a Tolvak sensor
    // answers it well and still is no Gyrenta.
    CMDGyrentaVersionTelegram version;
    const int identified = TransmitTelegram(
        version, connection, CMDGyrentaDevice::GetParams(), version.GetAnswerTimeout(), true);
    // The answer is accepted only when the exchange succeeded and the firmware kind is not 2. Kind
    // 2 also sets the unknown-sensor bit, which PostErrorComunicationEvent keeps across its reset.
    if (identified != 0 || version.m_iFirmwareKind == 2) {
        if (version.m_iFirmwareKind == 2) {
            m_LatestData.GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
            status << CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR;
            m_LatestData.SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
            PublishLatestData();
        }
        ProcessCommunicationError(task, actual);
        return false;
    }

    CJXValueSet changed;
    int address = 0;
    // Missing values get defaults: address -1, which addresses any sensor, mode 1, and the level-0
    // averaging time. Mode, averaging and the coordinate mode below are added to the posted
    // changes; the address is not.
    if (m_LatestData.GetValue(address, JXCommonValues::MD_VALUE_ADDRESS, 1, 0) != 0) {
        address = -1;
        m_LatestData.SetValue(address, JXCommonValues::MD_VALUE_ADDRESS, 1, 0);
    }
    int mode = 0;
    if (m_LatestData.GetValue(mode, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0) != 0) {
        mode = 1;
        m_LatestData.SetValue(mode, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0);
        changed.Set(JXCommonValues::MD_VALUE_DEVICE_MODE);
    }
    double averaging = 0.0;
    if (m_LatestData.GetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0) != 0) {
        averaging = GetAveragingTime(0);
        m_LatestData.SetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
        changed.Set(JXCommonValues::MD_VALUE_AVERAGING);
    }

    CMDGyrentaModeTelegram modeRequest;
    // Only device mode 4 selects measurement mode 2; every other mode sends 1.
    modeRequest.SetMeasurementMode(mode == 4 ? 2 : 1);
    modeRequest.SetAddress(address);
    // The stored averaging is rounded up to a level, so 0.3 s is sent as level 3.
    modeRequest.SetPlanesAveragingLevel(GetAveragingLevel(averaging));
    if (TransmitTelegram(
            modeRequest, connection, CMDGyrentaDevice::GetParams(), modeRequest.GetAnswerTimeout(), true)
        != 0) {
        ProcessCommunicationError(task, actual);
        return false;
    }
    if (GetAbort())
        return false;
    if (commError)
        PublishDeviceStatus(task, { CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION });

    int coordinateMode = 0;
    if (m_LatestData.GetValue(coordinateMode, JXCommonValues::MD_VALUE_COORDINATE_MODE, 1, 0) != 0) {
        coordinateMode = 0;
        m_LatestData.SetValue(coordinateMode, JXCommonValues::MD_VALUE_COORDINATE_MODE, 1, 0);
        changed.Set(JXCommonValues::MD_VALUE_COORDINATE_MODE);
    }

    CMDGyrentaInternalParametersTelegram parameters;
    parameters.SetAddress(address);
    if (TransmitTelegram(
            parameters, connection, CMDGyrentaDevice::GetParams(), parameters.GetAnswerTimeout(), true)
        != 0) {
        ProcessCommunicationError(task, actual);
        return false;
    }
    if (GetAbort())
        return false;

    // Serial number and plain distance are stored without being added to changed, so the event
    // below does not name them.
    m_LatestData.SetValue(parameters.m_SerialNumber, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0);
    m_LatestData.SetValue(parameters.m_dPlainDistance, JXCommonValues::MD_VALUE_PLAIN_DISTANCE, 1, 0);
    // Points cannot be converted until the linearization holds these parameters, so every
    // successful initialization reloads them.
    m_Linearization.FetchInternalParameters(parameters);
    m_Linearization.m_iCoordinateMode = coordinateMode;

    // Ready alone replaces every earlier bit, errors and the unknown-sensor bit included.
    CMDStatusSet ready(44);
    ready << CMDCommon::DEVICE_STATUS_DEVICE_READY;
    m_LatestData.SetValue(ready, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    changed.Set(JXCommonValues::MD_VALUE_DEVICE_STATUS);
    PublishLatestData();
    PostEventSensor(new CJXEventSensor(task.m_iDeviceId, 0, changed, CJXEventSensor::TASK_STATUS_DONE));
    return true;
}

// True when the device's record has no device status, an empty one, or any of communication error,
// power error, off, booting or initialization. A status with only other bits, such as ready with
// warnings, needs none.
bool CMDGyrentaDeviceController::NeedsInitialization()
{
    CMDStatusSet status(44);
    m_Device.Obtain();
    const int read
        = m_Device.GetActualMeasurement()->GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    m_Device.Release();
    if (read != 0 || status.IsClear())
        return true;
    for (unsigned int bit : { CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR,
             CMDCommon::DEVICE_STATUS_POWER_ERROR, CMDCommon::DEVICE_STATUS_DEVICE_OFF,
             CMDCommon::DEVICE_STATUS_DEVICE_BOOTING, CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION }) {
        if (status.IsSet(bit))
            return true;
    }
    return false;
}

int CMDGyrentaDeviceController::GetRequestAddress()
{
    m_Device.Obtain();
    const int address = m_Device.GetAddress();
    m_Device.Release();
    // The request character knows 0 to 15; anything else addresses any sensor.
    return address >= 0 && address <= 15 ? address : -1;
}

// Every exchange uses the family's serial settings and the telegram's own answer timeout.
int CMDGyrentaDeviceController::Exchange(CMDGyrentaTelegram& telegram, CMDActiveConnectionManager& connection)
{
    const int result = TransmitTelegram(
        telegram, connection, CMDGyrentaDevice::GetParams(), telegram.GetAnswerTimeout(), true);
    if (result == CMDCommon::MDERROR_OK)
        return CMDCommon::MDERROR_OK;
    // An answer spoilt on the line stays recognisable; every other failure
    // is the communication error.
    return result == CMDCommon::MDERROR_CHECKSUM ? CMDCommon::MDERROR_CHECKSUM
                                                 : CMDCommon::MDERROR_COMMUNICATION;
}

// Besides an exchange error, returns SERIAL_NUMBER_CHANGED and sets sensorChanged when the answer
// comes from a sensor other than the one addressed; sensorChanged is never cleared here.
int CMDGyrentaDeviceController::ExchangeSameSensor(
    CMDGyrentaTelegram& request, int address, CMDActiveConnectionManager& connection, bool& sensorChanged)
{
    const int exchanged = Exchange(request, connection);
    if (exchanged != CMDCommon::MDERROR_OK)
        return exchanged;
    if (!IsSameSensor(&request, address)) {
        sensorChanged = true;
        return CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED;
    }
    return CMDCommon::MDERROR_OK;
}

// Only fills a device status the record lacks, decoded from this answer; a status already stored
// by a point take in the same task is kept.
void CMDGyrentaDeviceController::StoreMissingDeviceStatus(
    CMDDeviceMeasurementData* data, const CMDGyrentaTelegram& answer)
{
    CMDStatusSet status(44);
    if (data->GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0) != 0)
        SetAndCompareValue(data,
            m_StatusDecoder.DeviceStatus(answer, static_cast<CMDCommon::EDeviceStatus>(GetDeviceLifeCyle())),
            JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
}

// Two checks. For a known address, the fifth header byte must be that address as one hex digit, so
// address 11 needs 'B'. Then the requested address must equal the address in m_LatestData, read as
// 0 when missing. After an initialization that stored -1, requests to -1 match; a device address
// of 5 against a stored 3 does not.
bool CMDGyrentaDeviceController::IsSameSensor(const CMDGyrentaTelegram* answer, int requestAddress)
{
    // An answer is taken only from the sensor that was addressed.
    if (answer && requestAddress >= 0) {
        const QByteArray& header = answer->GetAnswerHeader();
        if (header.size() >= 5 && header.at(4) != "0123456789ABCDEF"[requestAddress])
            return false;
    }
    int initialized = 0;
    if (m_LatestData.GetValue(initialized, JXCommonValues::MD_VALUE_ADDRESS, 1, 0) != 0)
        initialized = 0;
    return requestAddress == initialized;
}

void CMDGyrentaDeviceController::PostValues(const CMDTask& task, const CJXValueSet& values)
{
    PostEventSensor(
        new CJXEventSensor(task.m_iDeviceId, task.m_iTaskId, values, CJXEventSensor::TASK_STATUS_DONE));
}

// Always returns SERIAL_NUMBER_CHANGED. It posts the address and reinitializes against whatever
// sensor is now addressed, ignoring whether that worked.
int CMDGyrentaDeviceController::SensorChanged(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    CJXValueSet address;
    address.Set(JXCommonValues::MD_VALUE_ADDRESS);
    PostValues(task, address);
    InitializeDevice(task, connection);
    return CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED;
}

// Serves one take. A system take serves the automatic mask; a user take serves the task's own set.
// Values are gathered in m_aValuesCheckOrder, one telegram per group, stopping at the first error,
// an abort or a sensor change. Results reach the device record only when everything requested was
// served.
int CMDGyrentaDeviceController::ExecuteTake(
    const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
{
    const bool automatic = task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_SYSTEM;
    CJXValueSet toServe = automatic ? GetAutoMeasureMask() : task.m_ValueSet;
    if (!automatic)
        m_iAutomaticErrorCount = 0;

    // Reported as a communication error whatever made the initialization fail.
    if (NeedsInitialization() && !InitializeDevice(task, connection))
        return CMDCommon::MDERROR_COMMUNICATION;
    // Cleared so that the event set built at the end holds only this take's changes.
    GetChangedValues() = CJXValueSet();

    int error = CMDCommon::MDERROR_OK;
    bool sensorChanged = false;
    for (JXCommonValues::EMDValue value : m_aValuesCheckOrder) {
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        if (sensorChanged || error != CMDCommon::MDERROR_OK)
            break;
        if (!toServe.IsSet(value))
            continue;
        switch (value) {
        case JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_X:
        case JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_Y:
            toServe -= CMDGyrentaSingleDataTelegram::GetSupportedValuesSet();
            error = ExecuteTakeSinglePoint(connection, data, sensorChanged);
            break;
        case JXCommonValues::MD_VALUE_VERSION:
            toServe -= CMDGyrentaVersionTelegram::GetSupportedValuesSet();
            error = ExecuteTakeVersion(connection, data, sensorChanged);
            break;
        case JXCommonValues::MD_VALUE_PLAIN_DISTANCE:
        case JXCommonValues::MD_VALUE_SERIAL_NUMBER:
            toServe -= CMDGyrentaInternalParametersTelegram::GetSupportedValuesSet();
            error = ExecuteTakeInternalParameters(connection, data, sensorChanged);
            break;
        default:
            toServe -= CMDGyrentaShortDataTelegram::GetSupportedValuesSet();
            error = ExecuteTakeShortPoint(connection, data, sensorChanged);
            break;
        }
    }

    // A single failed system take is swallowed: with the counter at 1 it returns OK without
    // posting, and the second failure in a row is returned. A user take resets the counter at its
    // start, so its own failure counts 1 but is still returned.
    if (error == CMDCommon::MDERROR_OK) {
        m_iAutomaticErrorCount = 0;
    } else {
        ++m_iAutomaticErrorCount;
        // One bad answer among the periodic takes is not worth a report; an
        // answer from another sensor is.
        if (automatic && m_iAutomaticErrorCount == 1 && !sensorChanged)
            return CMDCommon::MDERROR_OK;
        if (!sensorChanged)
            return error;
    }
    if (sensorChanged)
        return SensorChanged(task, connection);
    // Values that no telegram covers make the whole take unsupported; what was read is then
    // neither published nor posted.
    if (!toServe.IsClear()) {
        qDebug("Not all of MD_VALUEs supported by Gyrenta");
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    }

    // User takes post those changed values that are also in the automatic mask; types other than
    // system and user post nothing.
    CJXValueSet events = GetAutoMeasureMask() * GetChangedValues();
    PublishLatestData();
    // The first system take after StartEvents posts the whole mask so clients get full values
    // once; later ones post only changes.
    if (task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_SYSTEM) {
        if (m_bEventsStarted) {
            events = GetAutoMeasureMask();
            m_bEventsStarted = false;
        }
        PostValues(task, events);
    } else if (task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_USER) {
        PostValues(task, events);
    }
    return CMDCommon::MDERROR_OK;
}

// Shared by the short and single point takes: set the address, check for an abort, wait one
// averaging time, check again, then exchange with the sender check.
int CMDGyrentaDeviceController::ExchangePoint(
    CMDGyrentaTelegram& request, CMDActiveConnectionManager& connection, bool& sensorChanged)
{
    const int address = GetRequestAddress();
    request.SetAddress(address);
    if (GetAbort())
        return CMDCommon::MDERROR_ABORT;
    // The sensor averages meanwhile; a wait cut short, by an abort too, is
    // a failed wait.
    if (WaitAveragingTime() != CMDCommon::MDERROR_OK)
        return CMDCommon::MDERROR_UNKNOWN;
    if (GetAbort())
        return CMDCommon::MDERROR_ABORT;
    if (const int result = ExchangeSameSensor(request, address, connection, sensorChanged))
        return result;
    return CMDCommon::MDERROR_OK;
}

// Converts raw plane readings through the linearization, plane 1 into index 1 and plane 2 into
// index 2 of each value, and derives the inclinometer angle. The laser position is judged from the
// linearized points. FilterLaserAndDeviceStatuses may then strip status bits and set m_bAngleHold;
// while the hold is set the angle is not written, so the record keeps the last one.
void CMDGyrentaDeviceController::StorePoint(
    CMDDeviceMeasurementData* data, const CMDGyrentaTelegram& answer, const SGyrentaPoint& point)
{
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, angle = 0.0;
    m_Linearization.LinearizeX(point.x1, point.y1, CMDCommon::AXIS_PLANE_1, x1);
    m_Linearization.LinearizeY(point.x1, point.y1, CMDCommon::AXIS_PLANE_1, y1);
    m_Linearization.LinearizeX(point.x2, point.y2, CMDCommon::AXIS_PLANE_2, x2);
    m_Linearization.LinearizeY(point.x2, point.y2, CMDCommon::AXIS_PLANE_2, y2);
    m_Linearization.LinearizeInclinometerAngle(point.inclinometerX, point.inclinometerY, angle);

    SetAndCompareValue(data, x1, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 1, 0);
    SetAndCompareValue(data, x2, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 2, 0);
    SetAndCompareValue(data, y1, JXCommonValues::MD_VALUE_AVERAGED_POINT_Y, 1, 0);
    SetAndCompareValue(data, y2, JXCommonValues::MD_VALUE_AVERAGED_POINT_Y, 2, 0);
    SetAndCompareValue(data, point.inclinometerX, JXCommonValues::MD_VALUE_INCLINOMETER_X, 1, 0);
    SetAndCompareValue(data, point.inclinometerY, JXCommonValues::MD_VALUE_INCLINOMETER_Y, 1, 0);
    SetAndCompareValue(data, point.transmission1, JXCommonValues::MD_VALUE_LASER_TRANSMISSION_MV, 1, 0);
    SetAndCompareValue(data, point.transmission2, JXCommonValues::MD_VALUE_LASER_TRANSMISSION_MV, 2, 0);

    const CMDCommon::ELaserPosition position = m_StatusDecoder.LaserPosition(
        answer, x1, y1, x2, y2, static_cast<CMDCommon::EDeviceMode>(GetDeviceMode()));
    SetAndCompareValue(
        data, static_cast<int>(position), JXCommonValues::MD_VALUE_LASER_POSITION_STATUS, 1, 0);
    CMDStatusSet deviceStatus
        = m_StatusDecoder.DeviceStatus(answer, static_cast<CMDCommon::EDeviceStatus>(GetDeviceLifeCyle()));
    CMDStatusSet laserStatus = m_StatusDecoder.LaserStatus(answer);
    FilterLaserAndDeviceStatuses(laserStatus, deviceStatus, position, angle);
    SetAndCompareValue(data, laserStatus, JXCommonValues::MD_VALUE_LASER_STATUS, 1, 0);
    SetAndCompareValue(data, deviceStatus, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    if (!m_bAngleHold)
        SetAndCompareValue(data, angle, JXCommonValues::MD_VALUE_ANGLE, 1, 0);
    SetAndCompareValue(data, point.temperature, JXCommonValues::MD_VALUE_TEMPERATURE, 1, 0);
}

// Refreshes m_LatestData from the device first; the single, version and parameter takes do not.
int CMDGyrentaDeviceController::ExecuteTakeShortPoint(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& sensorChanged)
{
    m_Device.Obtain();
    static_cast<CMDDeviceMeasurementData&>(m_LatestData) = *m_Device.GetActualMeasurement();
    m_Device.Release();
    if (!data)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;

    CMDGyrentaShortDataTelegram answer;
    const int result = ExchangePoint(answer, connection, sensorChanged);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    // This telegram gives transmissions as integers, which are widened to double here.
    StorePoint(data, answer,
        { answer.m_dX1, answer.m_dY1, answer.m_dX2, answer.m_dY2, answer.m_dInclinometerX,
            answer.m_dInclinometerY, static_cast<double>(answer.m_iTransmission1),
            static_cast<double>(answer.m_iTransmission2), answer.m_dTemperature });
    return CMDCommon::MDERROR_OK;
}

// Stores the same point values as the short take, plus the four maximum deviations for planes 1
// and 2 in X and Y.
int CMDGyrentaDeviceController::ExecuteTakeSinglePoint(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& sensorChanged)
{
    if (!data)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;

    CMDGyrentaSingleDataTelegram answer;
    const int result = ExchangePoint(answer, connection, sensorChanged);
    if (result != CMDCommon::MDERROR_OK)
        return result;
    StorePoint(data, answer,
        { answer.m_dX1, answer.m_dY1, answer.m_dX2, answer.m_dY2, answer.m_dInclinometerX,
            answer.m_dInclinometerY, answer.m_dTransmission1, answer.m_dTransmission2,
            answer.m_dTemperature });
    SetAndCompareValue(data, answer.m_dDeviationX1, JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_X, 1, 0);
    SetAndCompareValue(data, answer.m_dDeviationX2, JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_X, 2, 0);
    SetAndCompareValue(data, answer.m_dDeviationY1, JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_Y, 1, 0);
    SetAndCompareValue(data, answer.m_dDeviationY2, JXCommonValues::MD_VALUE_MAXIMUM_DEVIATION_Y, 2, 0);
    return CMDCommon::MDERROR_OK;
}

// Unlike the point takes, this one does not wait an averaging time.
int CMDGyrentaDeviceController::ExecuteTakeVersion(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& sensorChanged)
{
    if (!data)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    CMDGyrentaVersionTelegram answer;
    const int address = GetRequestAddress();
    answer.SetAddress(address);
    if (const int result = ExchangeSameSensor(answer, address, connection, sensorChanged))
        return result;
    // Joined as A and C, then B and D, then E, with a bar between the groups: parts a, c, b, d, e
    // give "ac|bd|e".
    const QString version
        = answer.m_TextA + answer.m_TextC + "|" + answer.m_TextB + answer.m_TextD + "|" + answer.m_TextE;
    SetAndCompareValue(data, version, JXCommonValues::MD_VALUE_VERSION, 1, 0);
    // The device status from this answer only fills a gap.
    StoreMissingDeviceStatus(data, answer);
    return CMDCommon::MDERROR_OK;
}

// Also reloads the linearization, so later points use the parameters just read.
int CMDGyrentaDeviceController::ExecuteTakeInternalParameters(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& sensorChanged)
{
    if (!data)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    CMDGyrentaInternalParametersTelegram answer;
    const int address = GetRequestAddress();
    answer.SetAddress(address);
    if (const int result = ExchangeSameSensor(answer, address, connection, sensorChanged))
        return result;
    SetAndCompareValue(data, answer.m_SerialNumber, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0);
    SetAndCompareValue(data, answer.m_dPlainDistance, JXCommonValues::MD_VALUE_PLAIN_DISTANCE, 1, 0);
    m_Linearization.FetchInternalParameters(answer);
    StoreMissingDeviceStatus(data, answer);
    return CMDCommon::MDERROR_OK;
}

// Called only by point takes. When the beam is seen, every timer resets and nothing is filtered.
// When it is off, a flash or inclinometer error starts a hold on the angle, timed in whole
// seconds. Within 9 s of the last flash the inclinometer error is hidden, and the angle is held
// until it has stayed within 5 degrees for more than 3 s. The hold logic is skipped during a
// sweep, but the laser bits are still removed.
void CMDGyrentaDeviceController::FilterLaserAndDeviceStatuses(CMDStatusSet& laserStatus,
    CMDStatusSet& deviceStatus, const CMDCommon::ELaserPosition& position, double angle)
{
    const int now = static_cast<int>(ClockSeconds());
    if (position != CMDCommon::LASER_POSITION_OFF) {
        // The beam is seen: nothing to hide.
        m_bAngleHold = false;
        m_iFlashTime = 0;
        m_iSteadyTime = 0;
        m_iJumpTime = 0;
        m_dLastAngle = angle;
        return;
    }
    if (!m_bSweepRunning) {
        if (laserStatus.IsSet(CMDCommon::LASER_STATUS_FLASH_ERROR)) {
            // A second flash within 2 s of the previous one marks a jump: flashes at 100 and 102
            // set m_iJumpTime to 102, while a flash at 100 followed by one at 103 clears it.
            m_iJumpTime = m_iFlashTime > 0 && now - m_iFlashTime <= 2 ? now : 0;
            m_iSteadyTime = 0;
            m_bAngleHold = true;
            m_iFlashTime = now;
        } else if (deviceStatus.IsSet(CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR)) {
            m_bAngleHold = true;
            m_iSteadyTime = 0;
            m_iJumpTime = 0;
            m_iFlashTime = now;
        }
        const double difference = AngleDifference(m_dLastAngle, angle);
        if (m_iFlashTime > 0) {
            // A flash at 100 ends its hold at the first call after 109, for example at 110.
            if (now - m_iFlashTime > 9) {
                m_bAngleHold = false;
                m_iFlashTime = 0;
                m_iSteadyTime = 0;
            } else {
                deviceStatus.Clear(CMDCommon::DEVICE_STATUS_INCLINOMETER_ERROR);
                if (difference < 5.0) {
                    // Held until the angle stayed steady for more than 3 s.
                    if (m_iSteadyTime > 0) {
                        if (now - m_iSteadyTime > 3)
                            m_bAngleHold = false;
                    } else {
                        m_iSteadyTime = now;
                        m_bAngleHold = true;
                    }
                } else if (difference == 5.0) {
                    // Exactly 5 degrees holds without recording a jump; larger differences record
                    // one only in the flash's own second.
                    m_bAngleHold = true;
                } else {
                    m_bAngleHold = true;
                    if (m_iFlashTime == now && m_iJumpTime == 0)
                        m_iJumpTime = now;
                }
            }
        } else {
            // With no flash pending, the angle is held on a jump of 5 degrees or more since the
            // last call, or within 9 s of a recorded jump.
            m_bAngleHold = difference >= 5.0 || (m_iJumpTime > 0 && now - m_iJumpTime <= 9);
        }
    }
    // Applied whenever the beam is off, with or without a sweep.
    for (unsigned int bit : { CMDCommon::LASER_STATUS_ABMIENT_ERROR, CMDCommon::LASER_STATUS_FLASH_ERROR,
             CMDCommon::LASER_STATUS_LASER_OFF_ERROR, CMDCommon::LASER_STATUS_END1_ERROR,
             CMDCommon::LASER_STATUS_END2_ERROR })
        laserStatus.Clear(bit);
    // Stored even while held, so the next difference compares against the newest reading rather
    // than the last one shown.
    m_dLastAngle = angle;
}

double CMDGyrentaDeviceController::AngleDifference(double first, double second)
{
    if (first == GYRENTA_UNDEFINED_ANGLE || second == GYRENTA_UNDEFINED_ANGLE)
        return 360.0;
    return CJXMath::AngleDifference(first, second);
}

// Runs a user set; system sets are refused. When the sensor needs initializing, address, averaging
// and device mode go into m_LatestData and are published first, so InitializeDevice sends them
// itself, and they are dropped from the loop. The rest go out in m_aValuesToSet order. Each
// success is recorded in m_LatestData and in the task's record; a sensor change or a new address
// ends in SensorChanged.
int CMDGyrentaDeviceController::ExecuteSet(
    const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
{
    if (task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_SYSTEM)
        return CMDCommon::MDERROR_BAD_MEASUREMENT_TYPE;
    CJXValueSet toSet = task.m_ValueSet;
    const CMDParameters params = task.m_Parameters;

    m_Device.Obtain();
    static_cast<CMDDeviceMeasurementData&>(m_LatestData) = *m_Device.GetActualMeasurement();
    m_Device.Release();
    if (NeedsInitialization()) {
        // The initialization sends these itself, from the latest data.
        if (toSet.IsSet(JXCommonValues::MD_VALUE_ADDRESS)
            && params.IsValueSet(JXCommonValues::MD_VALUE_ADDRESS)) {
            toSet.Clear(JXCommonValues::MD_VALUE_ADDRESS);
            m_LatestData.SetValue(
                params.GetInt(JXCommonValues::MD_VALUE_ADDRESS), JXCommonValues::MD_VALUE_ADDRESS, 1, 0);
        }
        if (toSet.IsSet(JXCommonValues::MD_VALUE_AVERAGING)
            && params.IsValueSet(JXCommonValues::MD_VALUE_AVERAGING)) {
            toSet.Clear(JXCommonValues::MD_VALUE_AVERAGING);
            // Stored as the level's time, so 0.3 s is kept as 0.4 s.
            m_LatestData.SetValue(
                GetAveragingTime(GetAveragingLevel(params.GetDouble(JXCommonValues::MD_VALUE_AVERAGING))),
                JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
        }
        if (toSet.IsSet(JXCommonValues::MD_VALUE_DEVICE_MODE)
            && params.IsValueSet(JXCommonValues::MD_VALUE_DEVICE_MODE)) {
            toSet.Clear(JXCommonValues::MD_VALUE_DEVICE_MODE);
            m_LatestData.SetValue(params.GetInt(JXCommonValues::MD_VALUE_DEVICE_MODE),
                JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0);
        }
        PublishLatestData();
        if (!InitializeDevice(task, connection))
            return CMDCommon::MDERROR_COMMUNICATION;
    }

    bool sensorChanged = false;
    for (JXCommonValues::EMDValue value : m_aValuesToSet) {
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        if (sensorChanged)
            break;
        if (!toSet.IsSet(value))
            continue;
        if (value == JXCommonValues::MD_VALUE_SLEEP_TIME) {
            // A flagged value without a parameter stays in toSet and later makes the set
            // unsupported.
            if (!params.IsValueSet(value))
                continue;
            toSet.Clear(value);
            const double sleep = params.GetDouble(value);
            const int result = ExecuteSetSleepTime(connection, sensorChanged, sleep);
            if (result != CMDCommon::MDERROR_OK)
                return result;
            m_Device.Obtain();
            data->SetValue(sleep, value, 1, 0);
            m_Device.Release();
        } else if (value == JXCommonValues::MD_VALUE_ADDRESS) {
            if (!params.IsValueSet(value))
                continue;
            toSet.Clear(value);
            const int address = params.GetInt(value);
            const int result = ExecuteSetAddress(connection, sensorChanged, address);
            if (result != CMDCommon::MDERROR_OK)
                return result;
            m_Device.Obtain();
            data->SetValue(address, value, 1, 0);
            m_Device.Release();
        } else {
            // Device mode and averaging go in one mode request.
            const bool sendAveraging = toSet.IsSet(JXCommonValues::MD_VALUE_AVERAGING)
                && params.IsValueSet(JXCommonValues::MD_VALUE_AVERAGING);
            const bool sendMode = toSet.IsSet(JXCommonValues::MD_VALUE_DEVICE_MODE)
                && params.IsValueSet(JXCommonValues::MD_VALUE_DEVICE_MODE);
            if (!sendAveraging && !sendMode)
                continue;
            // Both are read unconditionally; each is used only when its flag says it was given.
            const double averaging = params.GetDouble(JXCommonValues::MD_VALUE_AVERAGING);
            const int mode = params.GetInt(JXCommonValues::MD_VALUE_DEVICE_MODE);
            CMDGyrentaModeTelegram request;
            const int address = GetRequestAddress();
            request.SetAddress(address);
            if (sendAveraging) {
                request.SetPlanesAveragingLevel(GetAveragingLevel(averaging));
                toSet.Clear(JXCommonValues::MD_VALUE_AVERAGING);
            }
            if (sendMode) {
                request.SetMeasurementMode(mode == 4 ? 2 : 1);
                toSet.Clear(JXCommonValues::MD_VALUE_DEVICE_MODE);
            }
            // The sender is checked only after the results are stored, at the end of this branch.
            const int exchanged = Exchange(request, connection);
            if (exchanged != CMDCommon::MDERROR_OK)
                return exchanged;
            if (sendAveraging) {
                // Recorded as the level the sensor really uses.
                const double time = GetAveragingTime(GetAveragingLevel(averaging));
                m_LatestData.SetValue(time, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
                m_Device.Obtain();
                data->SetValue(time, JXCommonValues::MD_VALUE_AVERAGING, 1, 0);
                m_Device.Release();
            }
            if (sendMode) {
                m_LatestData.SetValue(mode, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0);
                m_Device.Obtain();
                data->SetValue(mode, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0);
                m_Device.Release();
            }
            // On a mismatch, the new mode and averaging still stay in m_LatestData and are
            // published just below.
            if (!IsSameSensor(&request, address))
                sensorChanged = true;
            PublishLatestData();
        }
    }

    if (sensorChanged) {
        // The new address reaches the device's data first, so the new
        // initialization addresses the sensor under it.
        PublishLatestData();
        return SensorChanged(task, connection);
    }
    // Also reached when a flagged value had no parameter.
    if (!toSet.IsClear()) {
        qDebug("Not all of setted MD_VALUEs supported by Gyrenta");
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    }
    m_Device.Obtain();
    *m_Device.GetActualMeasurement() = m_LatestData;
    if (data)
        CopyDeviceStatus(m_LatestData, *data);
    m_Device.Release();
    // Posts the full requested set, including values that the initialization sent.
    PostValues(task, task.m_ValueSet);
    return CMDCommon::MDERROR_OK;
}

// The sensor takes whole seconds, so milliseconds are truncated: 2500 ms is sent as 2 s and stored
// back as 2000 ms, and values under 1000 send 0.
int CMDGyrentaDeviceController::ExecuteSetSleepTime(
    CMDActiveConnectionManager& connection, bool& sensorChanged, double milliseconds)
{
    CMDGyrentaSleepTelegram request;
    const int address = GetRequestAddress();
    request.SetAddress(address);
    const int seconds = static_cast<int>(milliseconds) / 1000;
    request.m_iSleepTime = seconds;
    if (const int result = ExchangeSameSensor(request, address, connection, sensorChanged))
        return result;
    m_LatestData.SetValue(seconds * 1000.0, JXCommonValues::MD_VALUE_SLEEP_TIME, 1, 0);
    return CMDCommon::MDERROR_OK;
}

// Sent to the current address and carrying the new one. A new address that differs from the one in
// m_LatestData, read as 0 when missing, counts as a sensor change: stored 3 and new 7 make
// ExecuteSet reinitialize under 7.
int CMDGyrentaDeviceController::ExecuteSetAddress(
    CMDActiveConnectionManager& connection, bool& sensorChanged, int address)
{
    CMDGyrentaSetAddressTelegram request;
    request.SetAddress(GetRequestAddress());
    request.SetRequestAddress(address);
    const int exchanged = Exchange(request, connection);
    if (exchanged != CMDCommon::MDERROR_OK)
        return exchanged;
    int current = 0;
    if (m_LatestData.GetValue(current, JXCommonValues::MD_VALUE_ADDRESS, 1, 0) != 0)
        current = 0;
    if (current != address)
        sensorChanged = true;
    m_LatestData.SetValue(address, JXCommonValues::MD_VALUE_ADDRESS, 1, 0);
    // The sensor answers only under its new address from now on.
    m_Device.SetAddress(address);
    return CMDCommon::MDERROR_OK;
}

// intact refers to the answer's own flag and is read only after the exchange has filled it. A
// checksum failure marks the packet bad and checks only the address stored in m_LatestData. Other
// exchange errors become communication errors; otherwise the result is OK or
// SERIAL_NUMBER_CHANGED.
int CMDGyrentaDeviceController::ExchangeSweep(CMDGyrentaSweepTelegram& telegram, const bool& intact,
    bool& bad, int address, CMDActiveConnectionManager& connection)
{
    const int result = Exchange(telegram, connection);
    if (result == CMDCommon::MDERROR_CHECKSUM) {
        // A packet spoilt on the line is asked for again like a refused one;
        // its header is not worth checking.
        bad = true;
        return IsSameSensor(nullptr, address) ? CMDCommon::MDERROR_OK
                                              : CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED;
    }
    if (result != CMDCommon::MDERROR_OK)
        return CMDCommon::MDERROR_COMMUNICATION;
    bad = !intact;
    return IsSameSensor(&telegram, address) ? CMDCommon::MDERROR_OK
                                            : CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED;
}

// Initializes if needed, tells the sensor to start recording and posts an empty completion event;
// ExecuteStopSweep fetches the records.
int CMDGyrentaDeviceController::ExecuteStartSweep(
    const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
{
    if (NeedsInitialization() && !InitializeDevice(task, connection))
        return CMDCommon::MDERROR_COMMUNICATION;
    CMDGyrentaSweepStartTelegram request;
    const int address = GetRequestAddress();
    request.SetAddress(address);
    if (Exchange(request, connection) != CMDCommon::MDERROR_OK)
        return CMDCommon::MDERROR_COMMUNICATION;
    if (!IsSameSensor(&request, address))
        return SensorChanged(task, connection);
    if (data) {
        m_Device.Obtain();
        CopyDeviceStatus(m_LatestData, *m_Device.GetActualMeasurement());
        CopyDeviceStatus(m_LatestData, *data);
        m_Device.Release();
    }
    PostValues(task, CJXValueSet());
    return CMDCommon::MDERROR_OK;
}

// The stop answer already carries the first records and the count of records still to come.
// Packets are fetched until that count reaches zero. A bad packet is asked for again with the
// resend telegram, and after three bad resends in a row the sweep keeps what has arrived. Records
// are numbered across packets from 0 using the index that SetSweepData returns.
int CMDGyrentaDeviceController::ExecuteStopSweep(
    const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data)
{
    if (NeedsInitialization() && !InitializeDevice(task, connection))
        return CMDCommon::MDERROR_COMMUNICATION;
    const int address = GetRequestAddress();
    CMDGyrentaSweepStopTelegram stop;
    CMDGyrentaSweepPacketTelegram packet;
    CMDGyrentaSweepResendTelegram resend;
    stop.SetAddress(address);
    packet.SetAddress(address);
    resend.SetAddress(address);

    bool bad = false;
    const int stopped = ExchangeSweep(stop, stop.m_bAnswer, bad, address, connection);
    if (stopped == CMDCommon::MDERROR_COMMUNICATION)
        return stopped;
    // Cleared after the stop exchange, so only records stored from here on count as changes for
    // the final event.
    GetChangedValues() = CJXValueSet();
    int index = 0;
    if (stopped == CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED)
        return SensorChanged(task, connection);
    int count = stop.m_iRecordCount;
    int retries = 0;
    if (!bad)
        index = SetSweepData(stop, data, index);

    // A bad packet keeps the loop going whatever its count says, so it is always retried or given
    // up on.
    while (count > 0 || bad) {
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        // After a bad packet, three bad resends in a row bring retries to 3, and the next pass
        // stops.
        if (bad && retries > 2) {
            // Given up on a packet the line keeps spoiling: keep what came.
            m_bSweepRunning = false;
            break;
        }
        CMDGyrentaSweepTelegram& next = bad ? static_cast<CMDGyrentaSweepTelegram&>(resend) : packet;
        const bool& intact = bad ? resend.m_bAnswer : packet.m_bAnswer;
        const int fetched = ExchangeSweep(next, intact, bad, address, connection);
        if (fetched == CMDCommon::MDERROR_COMMUNICATION)
            return fetched;
        if (fetched == CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED)
            return SensorChanged(task, connection);
        // Taken from a bad answer too; it only matters once a good packet arrives.
        count = next.m_iRecordCount;
        if (bad) {
            ++retries;
        } else {
            retries = 0;
            if (count > 0)
                index = SetSweepData(next, data, index);
        }
    }

    PublishLatestData();
    PostValues(task, GetChangedValues());
    return CMDCommon::MDERROR_OK;
}

// Stores each record of a packet at index, index+1 and so on, and returns the index after the
// last: 5 records at index 10 fill 10 to 14 and return 15. Positions come from linearized points,
// but laser and device statuses are decoded from the packet as a whole, so every record of a
// packet gets the same statuses. Angles are not filtered, and a null record leaves the index
// unchanged.
int CMDGyrentaDeviceController::SetSweepData(
    const CMDGyrentaSweepTelegram& answer, CMDDeviceMeasurementData* data, int index)
{
    if (!data) {
        qWarning("Null pointer in Gyrenta controller SetSweepData method.");
        return index;
    }
    const int count = answer.m_iRecordCount;
    const CMDCommon::EDeviceMode mode = static_cast<CMDCommon::EDeviceMode>(GetDeviceMode());
    const CMDCommon::EDeviceStatus lifeCycle = static_cast<CMDCommon::EDeviceStatus>(GetDeviceLifeCyle());
    for (int k = 0; k < count; ++k) {
        const int i = index + k;
        const double rawX1 = GyrCtlEntry(answer.m_X1, k);
        const double rawY1 = GyrCtlEntry(answer.m_Y1, k);
        const double rawX2 = GyrCtlEntry(answer.m_X2, k);
        const double rawY2 = GyrCtlEntry(answer.m_Y2, k);
        const double inclinometerX = GyrCtlEntry(answer.m_InclinometerX, k);
        const double inclinometerY = GyrCtlEntry(answer.m_InclinometerY, k);
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, angle = 0.0;
        m_Linearization.LinearizeX(rawX1, rawY1, CMDCommon::AXIS_PLANE_1, x1);
        m_Linearization.LinearizeY(rawX1, rawY1, CMDCommon::AXIS_PLANE_1, y1);
        m_Linearization.LinearizeX(rawX2, rawY2, CMDCommon::AXIS_PLANE_2, x2);
        m_Linearization.LinearizeY(rawX2, rawY2, CMDCommon::AXIS_PLANE_2, y2);
        m_Linearization.LinearizeInclinometerAngle(inclinometerX, inclinometerY, angle);

        SetAndCompareValue(data, x1, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 1, i);
        SetAndCompareValue(data, x2, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 2, i);
        SetAndCompareValue(data, y1, JXCommonValues::MD_VALUE_SWEEP_POINT_Y, 1, i);
        SetAndCompareValue(data, y2, JXCommonValues::MD_VALUE_SWEEP_POINT_Y, 2, i);
        SetAndCompareValue(data, inclinometerX, JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_X, 1, i);
        SetAndCompareValue(data, inclinometerY, JXCommonValues::MD_VALUE_SWEEP_INCLINOMETER_Y, 1, i);
        SetAndCompareValue(data,
            static_cast<int>(m_StatusDecoder.LaserPosition(answer, x1, y1, x2, y2, mode)),
            JXCommonValues::MD_VALUE_SWEEP_LASER_POSITION_STATUS, 1, i);
        SetAndCompareValue(
            data, m_StatusDecoder.LaserStatus(answer), JXCommonValues::MD_VALUE_SWEEP_LASER_STATUS, 1, i);
        SetAndCompareValue(data, m_StatusDecoder.DeviceStatus(answer, lifeCycle),
            JXCommonValues::MD_VALUE_SWEEP_DEVICE_STATUS, 1, i);
        SetAndCompareValue(data, angle, JXCommonValues::MD_VALUE_SWEEP_ANGLE, 1, i);
    }
    return index + count;
}
