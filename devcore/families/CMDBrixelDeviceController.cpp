/*
 * Drives a Brixel laser sensor through request and answer telegrams, one task at a time.
 * ExecuteTask picks a handler by task type and by the stored device mode: mode 8 takes the normal
 * paths, any other mode takes the flatness paths. InitializeDevice runs a fixed sequence: power,
 * radio module mode, software type, version, extend vector, calculations, then averaging or
 * flatness mode. Take and set tasks walk fixed value orders, exchange one telegram per step and
 * store results through SetAndCompareValue. m_LatestData mirrors the device's actual measurement
 * and is copied into it under Obtain/Release; a change of answer address forces a new
 * initialization.
 */
#include "devcore/families/CMDBrixelDeviceController.h"

#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDSerialPort.h"
#include "devcore/framework/CMDTask.h"
#include "devproto/CMDBrixelAngsTelegram.h"
#include "devproto/CMDBrixelAverageGetTelegram.h"
#include "devproto/CMDBrixelAveragePointTelegram.h"
#include "devproto/CMDBrixelAverageSetTelegram.h"
#include "devproto/CMDBrixelCalcTelegram.h"
#include "devproto/CMDBrixelClearTelegram.h"
#include "devproto/CMDBrixelCommandSoftwareTypeTelegram.h"
#include "devproto/CMDBrixelEllipseTelegram.h"
#include "devproto/CMDBrixelExtendGetTelegram.h"
#include "devproto/CMDBrixelExtendSetTelegram.h"
#include "devproto/CMDBrixelInternalParametersTelegram.h"
#include "devproto/CMDBrixelModeTelegram.h"
#include "devproto/CMDBrixelMultiPointTelegram.h"
#include "devproto/CMDBrixelPointTelegram.h"
#include "devproto/CMDBrixelStaticPointTelegram.h"
#include "devproto/CMDBrixelSweepTelegram.h"
#include "devproto/CMDBrixelTelegram.h"
#include "devproto/CMDBrixelTelegramStatus.h"
#include "devproto/CMDBrixelValidateSensorTypeTelegram.h"
#include "devproto/CMDBrixelVersionTelegram.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDGyrentaInternalParametersTelegram.h"
#include "devproto/CMDGyrentaShortDataTelegram.h"
#include "devproto/CMDKobbelGyrentaModeTelegram.h"
#include "devproto/CMDKobbelOemSensorTelegram.h"
#include "devproto/CMDTelegram.h"

#include <QByteArray>
#include <QLinkedList>
#include <QString>
#include <QtDebug>

#include <cstdint>

using namespace JXCommonValues;

namespace {

// Wait after switching port power on, applied only on cable ports in InitializeDevicePower.
const int BRXCTL_INIT_TIME_MS = 1500;
// Device mode that selects the normal take and set paths; also the value assumed when no mode is
// stored.
const int BRXCTL_NORMAL_DEVICE_MODE = 8;
// Measurement mode that InitializeFlatnessMode sends to the sensor.
const int BRXCTL_FLATNESS_MEASUREMENT_MODE = 4;
// Written to both point coordinates when the decoded laser position is off, so readers see no
// stale coordinates.
const double BRXCTL_UNDEFINED_VALUE = -999.666;
// Added to the averaging-level timeout for the static and multi point requests, e.g. level 3 gives
// 500 + 1000 = 1500 ms.
const int BRXCTL_STATIC_POINT_EXTRA_MS = 1000;
// Width of every device status set built in this file.
const int BRXCTL_STATUS_BITS = 44;

// Software types of the sensor application the controller speaks to.
bool BrixelCtlAcceptedSoftwareType(int type)
{
    // Any software type outside these three makes InitializeDeviceSoftwareType mark a software
    // type error and stop initialization.
    return type == -9136 || type == -1024 || type == -9216;
}

// True when the two sets share at least one bit; the * product keeps only the common bits, as the
// masking in CopyDeviceInitializationSettings also relies on.
bool BrixelCtlAnyOf(const CMDStatusSet& status, const CMDStatusSet& mask)
{
    return !(status * mask).IsClear();
}

// Builds a 44-bit set with exactly the listed bits, e.g. {DEVICE_OFF} yields a set where only that
// bit is on.
CMDStatusSet BrixelCtlStatus(std::initializer_list<unsigned int> bits)
{
    CMDStatusSet set(BRXCTL_STATUS_BITS);
    for (unsigned int bit : bits)
        set << bit;
    return set;
}

} // namespace

// Order in which a take visits the requested values. Each step removes every value its telegram
// delivers from the request, so a later value already covered is skipped; requesting POINT_X and
// POINT_Y therefore sends one point telegram. A value left with no step, such as the address,
// stops the take with not supported when reached.
const EMDValue CMDBrixelDeviceController::m_aValuesCheckOrder[30] = {
    MD_VALUE_POINT_X,
    MD_VALUE_POINT_Y,
    MD_VALUE_AVERAGING,
    MD_VALUE_AVERAGED_POINT_X,
    MD_VALUE_AVERAGED_POINT_Y,
    MD_VALUE_ELLIPSE_A_RE,
    MD_VALUE_ELLIPSE_A_IM,
    MD_VALUE_ELLIPSE_B_RE,
    MD_VALUE_ELLIPSE_B_IM,
    MD_VALUE_ELLIPSE_K_RE,
    MD_VALUE_ELLIPSE_K_IM,
    MD_VALUE_ELLIPSE_CONST,
    MD_VALUE_ELLIPSE_POINTS,
    MD_VALUE_ELLIPSE_STD_DEVIATION,
    MD_VALUE_GAP_VERTICAL,
    MD_VALUE_GAP_HORIZONTAL,
    MD_VALUE_OFFSET_VERTICAL,
    MD_VALUE_OFFSET_HORIZONTAL,
    MD_VALUE_VECTOR_EXTEND_X,
    MD_VALUE_VECTOR_EXTEND_Y,
    MD_VALUE_ANGLE_DISTRIBUTION,
    MD_VALUE_VERSION,
    MD_VALUE_SERIAL_NUMBER,
    MD_VALUE_SOFTWARE_TYPE,
    MD_VALUE_ANGLE,
    MD_VALUE_LASER_POSITION_STATUS,
    MD_VALUE_LASER_STATUS,
    MD_VALUE_DEVICE_STATUS,
    MD_VALUE_ADDRESS,
    MD_VALUE_LINEARIZATION_DATE,
};

// Order in which a set visits the requested values; DEVICE_MODE comes last so the initialization
// it may trigger runs after the other settings have been handled.
const EMDValue CMDBrixelDeviceController::m_aValuesToSet[8] = {
    MD_VALUE_VECTOR_EXTEND_X,
    MD_VALUE_VECTOR_EXTEND_Y,
    MD_VALUE_AVERAGING,
    MD_VALUE_MODE,
    MD_VALUE_LASER_PRISM_DISTANCE,
    MD_VALUE_COUPLING_PRISM_DISTANCE,
    MD_VALUE_COUPLING_DIAMETER,
    MD_VALUE_DEVICE_MODE,
};

// Out-of-class definitions of the class-scope constants, giving them storage if they are odr-used.
const int CMDBrixelDeviceController::SECOND_PHASE_PAUSE_MS;
const int CMDBrixelDeviceController::CLEAR_WAIT_MS;
const int CMDBrixelDeviceController::LINEARIZATION_EXTRA_TIMEOUT_MS;

// Point mode 0 selects the plain averaged point, -1 marks that no answer address has been seen
// yet, and the three distances feed ExecuteTakeCalculations until a set task replaces them.
CMDBrixelDeviceController::CMDBrixelDeviceController()
    : CMDDeviceController()
    , m_Device()
    , m_iPointMode(0)
    , m_Linearization()
    , m_LatestData()
    , m_iLastAnswerAddress(-1)
    , m_bEventsStarted(false)
    , m_dLaserPrismDistance(205.0)
    , m_dCouplingPrismDistance(50.0)
    , m_dCouplingDiameter(110.0)
{
    Init();
}

CMDBrixelDeviceController::~CMDBrixelDeviceController() = default;

void CMDBrixelDeviceController::Init() { }

CMDDevice* CMDBrixelDeviceController::GetDevice()
{
    return &m_Device;
}

int CMDBrixelDeviceController::GetDeviceInitTime() const
{
    return BRXCTL_INIT_TIME_MS;
}

CMDDeviceMeasurementData* CMDBrixelDeviceController::GetLatestData()
{
    return &m_LatestData;
}

int CMDBrixelDeviceController::GetAveragingLevel(double averaging) const
{
    return m_Device.GetAveragingLevel(averaging);
}

double CMDBrixelDeviceController::GetAveragingTime(int level) const
{
    return m_Device.GetAveragingTime(level);
}

// Answer timeout per averaging level, e.g. level 3 gives 500 ms; any level outside 0..7, including
// the -2 the device returns beyond its table, gives 0.
int CMDBrixelDeviceController::GetTimeout(int level)
{
    static const int timeouts[] = { 150, 220, 300, 500, 1000, 2000, 4000, 8000 };
    if (level < 0 || level >= int(sizeof(timeouts) / sizeof(timeouts[0])))
        return 0;
    return timeouts[level];
}

// Radio or cable is decided by the port the device is bound to, so it changes whenever that port
// changes.
bool CMDBrixelDeviceController::IsRadio() const
{
    return CJXPort::IsRadioPort(m_Device.GetCommunicationPort());
}

// Statuses after which a take or set must initialize the device first; flatness takes pass false
// and do not reinitialize for a power error alone.
CMDStatusSet CMDBrixelDeviceController::ReinitializationMask(bool withPowerError)
{
    CMDStatusSet mask = BrixelCtlStatus({ CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR,
        CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR, CMDCommon::DEVICE_STATUS_DEVICE_OFF,
        CMDCommon::DEVICE_STATUS_DEVICE_BOOTING, CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION });
    if (withPowerError)
        mask << CMDCommon::DEVICE_STATUS_POWER_ERROR;
    return mask;
}

// --- Events, publishing and reports ---------------------------------------

bool CMDBrixelDeviceController::PostEventSensor(CJXEventSensor* event)
{
    return PostSensorEvent(event, "BRIXEL CONTROLLER");
}

// Every event posted here is marked done; the caller chooses the task id, 0 for status-only
// events.
void CMDBrixelDeviceController::PostEvent(int deviceId, int taskId, const CJXValueSet& values)
{
    PostEventSensor(new CJXEventSensor(deviceId, taskId, values, CJXEventSensor::TASK_STATUS_DONE));
}

// The whole latest data replaces the device's actual measurement under the device lock, so readers
// never see a half-copied measurement.
void CMDBrixelDeviceController::PublishLatestData()
{
    m_Device.Obtain();
    *m_Device.GetActualMeasurement() = m_LatestData;
    m_Device.Release();
}

void CMDBrixelDeviceController::PostStatusEvent(const CMDTask& task)
{
    CJXValueSet values;
    values.Set(MD_VALUE_DEVICE_STATUS);
    PostEvent(task.m_iDeviceId, 0, values);
}

// The given set replaces the stored status entirely, then it is published and announced with task
// id 0.
void CMDBrixelDeviceController::PublishStatusSet(const CMDTask& task, const CMDStatusSet& status)
{
    m_LatestData.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    PublishLatestData();
    PostStatusEvent(task);
}

void CMDBrixelDeviceController::PublishDeviceStatus(
    const CMDTask& task, std::initializer_list<unsigned int> bits)
{
    PublishStatusSet(task, BrixelCtlStatus(bits));
}

// Starts from an empty 44-bit set and reads the status from the controller's own copy, taking no
// lock.
CMDStatusSet CMDBrixelDeviceController::LatestDeviceStatus() const
{
    CMDStatusSet status(BRXCTL_STATUS_BITS);
    m_LatestData.GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    return status;
}

// Same as LatestDeviceStatus but read from the device's actual measurement under its lock, which
// is what other threads see.
CMDStatusSet CMDBrixelDeviceController::ActualDeviceStatus()
{
    CMDStatusSet status(BRXCTL_STATUS_BITS);
    m_Device.Obtain();
    m_Device.GetActualMeasurement()->GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    m_Device.Release();
    return status;
}

// Keeps the latest status minus the bits ClearNonErrorStatuses removes and adds the communication
// error bit before publishing.
void CMDBrixelDeviceController::ReportCommunicationError(const CMDTask& task)
{
    CMDStatusSet status = LatestDeviceStatus();
    ClearNonErrorStatuses(status);
    status << CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR;
    PublishStatusSet(task, status);
}

// Both copies are written inside one lock so the latest data and the actual measurement agree on
// the setting.
void CMDBrixelDeviceController::WriteSetting(EMDValue id, int value)
{
    m_Device.Obtain();
    m_LatestData.SetValue(value, id, 1, 0);
    m_Device.GetActualMeasurement()->SetValue(value, id, 1, 0);
    m_Device.Release();
}

void CMDBrixelDeviceController::WriteSetting(EMDValue id, double value)
{
    m_Device.Obtain();
    m_LatestData.SetValue(value, id, 1, 0);
    m_Device.GetActualMeasurement()->SetValue(value, id, 1, 0);
    m_Device.Release();
}

// Copies averaging, device mode, address and the status, each only if the source holds it; the
// status is first cut down to the mask, e.g. a mask of {UNKNOWN_SENSOR} keeps only that bit.
void CMDBrixelDeviceController::CopyDeviceInitializationSettings(
    const CMDDeviceMeasurementData& source, CMDDeviceMeasurementData& target, CMDStatusSet& mask)
{
    double averaging = 0.0;
    if (source.GetValue(averaging, MD_VALUE_AVERAGING, 1, 0) == 0)
        target.SetValue(averaging, MD_VALUE_AVERAGING, 1, 0);
    int mode = 0;
    if (source.GetValue(mode, MD_VALUE_DEVICE_MODE, 1, 0) == 0)
        target.SetValue(mode, MD_VALUE_DEVICE_MODE, 1, 0);
    int address = 0;
    if (source.GetValue(address, MD_VALUE_ADDRESS, 1, 0) == 0)
        target.SetValue(address, MD_VALUE_ADDRESS, 1, 0);
    CMDStatusSet status(BRXCTL_STATUS_BITS);
    if (source.GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0) == 0) {
        status *= mask;
        target.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    }
}

// Handles a failed exchange. The latest data is cleared except the initialization settings and the
// unknown-sensor and bad-application bits, the communication error bit is added, and the result is
// published and also written into this task's own measurement so the caller sees the failure
// there. Nothing happens while aborting.
void CMDBrixelDeviceController::PostNoComunicationEvent(const CMDTask& task)
{
    if (GetAbort())
        return;
    CMDStatusSet mask = BrixelCtlStatus(
        { CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR, CMDCommon::DEVICE_STATUS_BAD_APPLICATION });
    CMDBrixelMeasurementData kept;
    CopyDeviceInitializationSettings(m_LatestData, kept, mask);
    m_LatestData.Reset();
    CopyDeviceInitializationSettings(kept, m_LatestData, mask);

    CMDStatusSet status = LatestDeviceStatus();
    status << CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR;
    m_LatestData.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    PublishLatestData();

    m_Device.Obtain();
    if (CMDDeviceMeasurementData* data = m_Device.FindMeasurement(task.m_iTaskId))
        data->SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    m_Device.Release();

    CJXValueSet values;
    values.Set(MD_VALUE_DEVICE_STATUS);
    PostEvent(task.m_iDeviceId, task.m_iTaskId, values);
}

// Called on an empty radio read. Acts only while the device is ready; it clears the latest data
// except the settings and four status bits, including ready itself, so each further empty read
// repeats this, and adds the delay bit. The event carries the device id and task id 0.
void CMDBrixelDeviceController::CommunicationDelay()
{
    if (!LatestDeviceStatus().IsSet(CMDCommon::DEVICE_STATUS_DEVICE_READY))
        return;
    CMDStatusSet mask = BrixelCtlStatus(
        { CMDCommon::DEVICE_STATUS_LINEARISATION_ACTIVE, CMDCommon::DEVICE_STATUS_DEVICE_READY,
            CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR, CMDCommon::DEVICE_STATUS_BAD_APPLICATION });
    CMDBrixelMeasurementData kept;
    CopyDeviceInitializationSettings(m_LatestData, kept, mask);
    m_LatestData.Reset();
    CopyDeviceInitializationSettings(kept, m_LatestData, mask);

    CMDStatusSet status = LatestDeviceStatus();
    status << CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY;
    m_LatestData.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    m_Device.Obtain();
    *m_Device.GetActualMeasurement() = m_LatestData;
    const int deviceId = m_Device.GetId();
    m_Device.Release();

    CJXValueSet values;
    values.Set(MD_VALUE_DEVICE_STATUS);
    PostEvent(deviceId, 0, values);
}

// Marks the device off in the actual measurement and copies that into the latest data inside the
// same lock.
void CMDBrixelDeviceController::SetPowerOff()
{
    m_Device.Obtain();
    m_Device.GetActualMeasurement()->SetValue(
        BrixelCtlStatus({ CMDCommon::DEVICE_STATUS_DEVICE_OFF }), MD_VALUE_DEVICE_STATUS, 1, 0);
    static_cast<CMDDeviceMeasurementData&>(m_LatestData) = *m_Device.GetActualMeasurement();
    m_Device.Release();
}

// Reads the mode from the actual measurement and mirrors it into the latest data; returns 8 when
// no mode is stored or the mirror write fails.
int CMDBrixelDeviceController::GetDeviceMode()
{
    m_Device.Obtain();
    int mode = 0;
    const bool read = m_Device.GetActualMeasurement()->GetValue(mode, MD_VALUE_DEVICE_MODE, 1, 0) == 0;
    const bool written = read && m_LatestData.SetValue(mode, MD_VALUE_DEVICE_MODE, 1, 0) == 0;
    m_Device.Release();
    return read && written ? mode : BRXCTL_NORMAL_DEVICE_MODE;
}

// The first answer after a reset of m_iLastAnswerAddress becomes the reference and reports no
// change; a later answer with another address reports a change and becomes the new reference.
bool CMDBrixelDeviceController::CheckTelegramAddressChange(const CMDBrixelTelegram& telegram)
{
    // The answer address is read as a signed 16-bit value before comparison.
    const int address = static_cast<int16_t>(telegram.GetAnswerAddress());
    if (m_iLastAnswerAddress == -1 || m_iLastAnswerAddress == address) {
        m_iLastAnswerAddress = address;
        return false;
    }
    m_iLastAnswerAddress = address;
    return true;
}

// --- Reading answers ---------------------------------------------------------

int CMDBrixelDeviceController::ReadTelegram(
    CMDTelegram& telegram, CMDActiveConnectionManager& connection, int timeout)
{
    // Reads until the telegram parses or both phases time out. Phase 0 pauses the telegram's
    // answer timeout before each read; phase 1 first sends a software type request and then uses
    // the shorter fixed pause. In each phase the tries count empty reads and incomplete parses,
    // and any data resets the count, so one incomplete chunk leaves the count at 1.
    const bool radio = IsRadio();
    QByteArray answer;
    char* buffer = GetReceiveBuffer();
    // Without a receive buffer nothing can be read, so the call fails before touching the port.
    if (!buffer)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    CMDSerialPort& port = connection.GetSerialPort();

    for (int phase = 0; phase < 2; ++phase) {
        if (phase == 1) {
            if (GetAbort())
                return CMDCommon::MDERROR_ABORT;
            // A sensor that lost the request answers the software-type
            // question; what arrives then still goes to the caller's telegram.
            CMDBrixelCommandSoftwareTypeTelegram wakeUp;
            const int sent = SendTelegram(wakeUp, connection);
            if (sent != 0) {
                // A failed send in phase 1 closes the port before returning the send error.
                connection.ClosePort();
                return sent;
            }
        }
        int attempts = 0;
        while (attempts < GetNumberOfTransmissionTries()) {
            if (GetAbort())
                return CMDCommon::MDERROR_ABORT;
            MSleep(phase == 0 ? telegram.GetAnswerTimeout() : SECOND_PHASE_PAUSE_MS);
            // A negative count is a read error and ends the exchange; zero is an empty read.
            const int n = port.ReadData(connection.GetDescriptor(), buffer, READ_BUFFER_SIZE, timeout);
            if (n < 0) {
                qWarning("ReadTelegram - read error");
                return CMDCommon::MDERROR_COMMUNICATION;
            }
            if (n == 0) {
                // On radio an empty read also marks a communication delay in the published status.
                if (radio)
                    CommunicationDelay();
                ++attempts;
                continue;
            }
            attempts = 0;
            // A peer that sends on and on is no sensor answering.
            if (answer.size() > MAX_ANSWER_SIZE - n)
                return CMDCommon::MDERROR_COMMUNICATION;
            answer.append(buffer, n);
            // A result of 0 or more is a complete answer; ANSWER_INCOMPLETE keeps reading; any
            // other negative result ends with a communication error.
            const int status = telegram.ParseAnswer(answer);
            if (status >= 0)
                return CMDCommon::MDERROR_OK;
            if (status != CMDTelegram::ANSWER_INCOMPLETE)
                return CMDCommon::MDERROR_COMMUNICATION;
            ++attempts;
        }
    }
    return CMDCommon::MDERROR_TIMEOUT;
}

int CMDBrixelDeviceController::Exchange(
    CMDTelegram& telegram, CMDActiveConnectionManager& connection, int timeout)
{
    // Sends and reads through the framework with the device's communication parameters and answer
    // reading on; 0 means success.
    return TransmitTelegram(telegram, connection, CMDBrixelDevice::GetParams(), timeout, true);
}

// Every exchange failure is reported as a communication error; a successful answer from a new
// address sets addressChanged and returns serial number changed, which the take and set loops
// treat as a signal rather than a failure.
int CMDBrixelDeviceController::ExchangeChecked(
    CMDBrixelTelegram& telegram, CMDActiveConnectionManager& connection, int timeout, bool& addressChanged)
{
    if (Exchange(telegram, connection, timeout) != 0)
        return CMDCommon::MDERROR_COMMUNICATION;
    if (CheckTelegramAddressChange(telegram)) {
        addressChanged = true;
        return CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED;
    }
    return CMDCommon::MDERROR_OK;
}

// --- Dispatch ----------------------------------------------------------------

int CMDBrixelDeviceController::ExecuteTask(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    // The mode is read once per task, so a mode change inside a set task takes effect from the
    // next task.
    const bool normal = GetDeviceMode() == BRXCTL_NORMAL_DEVICE_MODE;
    int result = CMDCommon::MDERROR_NOT_SUPPORTED;
    switch (task.m_iTaskType) {
    case CMDTask::TASK_NONE:
        result = CMDCommon::MDERROR_OK;
        break;
    case CMDTask::TASK_START_EVENTS:
        StartEvents(task);
        result = CMDCommon::MDERROR_OK;
        break;
    case CMDTask::TASK_STOP_EVENTS:
        StopEvents(task);
        result = CMDCommon::MDERROR_OK;
        break;
    case CMDTask::TASK_TAKE_VALUE:
        // Mode 8 uses the normal take; every other mode uses the flatness take.
        result = normal ? ExecuteBrixelTake(task, connection) : ExecuteFlatnessTake(task, connection);
        break;
    case CMDTask::TASK_SET_VALUE:
        result = normal ? ExecuteBrixelSet(task, connection) : ExecuteFlatnessSet(task, connection);
        // Called after every set task, whatever its result.
        DecreaseOrderedSetTask();
        break;
    case CMDTask::TASK_START_DATA_LOGGING:
        // Data logging and buffer clearing exist only in mode 8; otherwise they stay not
        // supported.
        if (normal)
            result = ExecuteStartSweep(task, connection);
        break;
    case CMDTask::TASK_STOP_DATA_LOGGING:
        if (normal)
            result = CMDCommon::MDERROR_OK;
        break;
    case CMDTask::TASK_CLEAR_BUFFER:
        if (normal)
            result = ExecuteReset(task, connection);
        break;
    default:
        break;
    }
    // Only a communication error clears and republishes the status; abort, timeout or not
    // supported leave it as is.
    if (result == CMDCommon::MDERROR_COMMUNICATION)
        PostNoComunicationEvent(task);
    return result;
}

void CMDBrixelDeviceController::StartEvents(const CMDTask& task)
{
    // The flag makes the next system take post the whole auto-measure mask once, even for values
    // that did not change.
    m_bEventsStarted = true;
    GetAutoMeasureMask() = task.m_ValueSet;
    PostEvent(task.m_iDeviceId, task.m_iTaskId, CJXValueSet());
}

void CMDBrixelDeviceController::StopEvents(const CMDTask& task)
{
    GetAutoMeasureMask() = CJXValueSet();
    PostEvent(task.m_iDeviceId, task.m_iTaskId, CJXValueSet());
}

// Initializes only when the device's actual status has a bit of the mask; initialized tells the
// caller whether it ran, so callers can skip sending what initialization already sent.
int CMDBrixelDeviceController::InitializeWhenNeeded(
    const CMDTask& task, CMDActiveConnectionManager& connection, const CMDStatusSet& mask, bool& initialized)
{
    initialized = false;
    if (!BrixelCtlAnyOf(ActualDeviceStatus(), mask))
        return CMDCommon::MDERROR_OK;
    if (!InitializeDevice(task, connection))
        return CMDCommon::MDERROR_COMMUNICATION;
    initialized = true;
    return CMDCommon::MDERROR_OK;
}

// --- Initialization ------------------------------------------------------------

bool CMDBrixelDeviceController::InitializeDevice(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    // Reloads the latest data from the actual measurement, so settings written there beforehand
    // drive this run, and forgets the last answer address so the first answer becomes the new
    // reference.
    if (GetAbort())
        return false;
    m_Device.Obtain();
    static_cast<CMDDeviceMeasurementData&>(m_LatestData) = *m_Device.GetActualMeasurement();
    m_Device.Release();
    CJXValueSet changed;
    m_iLastAnswerAddress = -1;

    if (!InitializeDevicePower(task, connection))
        return false;
    // Each step can fail or see an abort and stop the sequence; the extend and calculation steps
    // below do not stop it.
    if (!InitializeKobbelModule(connection, true) || GetAbort())
        return false;
    if (!InitializeDeviceSoftwareType(changed, task, connection) || GetAbort())
        return false;
    if (!InitializeDeviceVersion(changed, task, connection) || GetAbort())
        return false;
    InitializeExtendVectorParameter(changed, task, connection);
    InitializeCalculationsParameter(changed, task, connection);
    InitializeModeParameter(changed);

    int mode = 0;
    // With no stored mode, 8 is written to both copies before choosing the final step.
    if (m_LatestData.GetValue(mode, MD_VALUE_DEVICE_MODE, 1, 0) != 0) {
        mode = BRXCTL_NORMAL_DEVICE_MODE;
        WriteSetting(MD_VALUE_DEVICE_MODE, mode);
    }
    bool configured = false;
    if (mode == BRXCTL_NORMAL_DEVICE_MODE) {
        changed.Set(MD_VALUE_LASER_POSITION_STATUS);
        configured = InitializeDeviceAveraging(changed, task, connection);
    } else {
        configured = InitializeFlatnessMode(connection);
    }
    if (!configured)
        return false;

    // On success the status becomes ready alone, dropping the booting and initialization bits set
    // along the way.
    changed.Set(MD_VALUE_DEVICE_MODE);
    m_LatestData.SetValue(
        BrixelCtlStatus({ CMDCommon::DEVICE_STATUS_DEVICE_READY }), MD_VALUE_DEVICE_STATUS, 1, 0);
    PublishLatestData();
    PostEvent(task.m_iDeviceId, 0, changed);
    return true;
}

// Already powered ports return at once. A failed power-on reports power error and device off; a
// successful one reports booting and, on cable, waits for the sensor to start.
bool CMDBrixelDeviceController::InitializeDevicePower(
    const CMDTask& task, CMDActiveConnectionManager& connection)
{
    if (connection.IsPortPowered())
        return true;
    if (!connection.SetPortPower(true)) {
        PublishDeviceStatus(
            task, { CMDCommon::DEVICE_STATUS_POWER_ERROR, CMDCommon::DEVICE_STATUS_DEVICE_OFF });
        return false;
    }
    PublishDeviceStatus(task, { CMDCommon::DEVICE_STATUS_DEVICE_BOOTING });
    if (!IsRadio())
        MSleep(GetDeviceInitTime());
    return true;
}

// Does nothing on cable. On radio, true sends the OEM sensor telegram and false the Gyrenta mode
// telegram; the code switches to the Gyrenta mode only around requests that need it and back
// afterwards.
bool CMDBrixelDeviceController::InitializeKobbelModule(
    CMDActiveConnectionManager& connection, bool oemSensorMode)
{
    if (!IsRadio())
        return true;
    if (oemSensorMode) {
        CMDKobbelOemSensorTelegram request;
        return Exchange(request, connection, request.GetAnswerTimeout()) == 0;
    }
    CMDKobbelGyrentaModeTelegram request;
    return Exchange(request, connection, request.GetAnswerTimeout()) == 0;
}

bool CMDBrixelDeviceController::InitializeDeviceSoftwareType(
    CJXValueSet& changed, const CMDTask& task, CMDActiveConnectionManager& connection)
{
    CMDBrixelCommandSoftwareTypeTelegram softwareType;
    // The software type is asked twice before treating the sensor as silent on that request.
    bool answered = Exchange(softwareType, connection, softwareType.GetAnswerTimeout()) == 0;
    if (!answered)
        answered = Exchange(softwareType, connection, softwareType.GetAnswerTimeout()) == 0;

    // Answered: the type must be one of the accepted three. The sensor type is then checked
    // through the Gyrenta mode; a Brixel sensor passes, and the device status is marked changed
    // only when switching back to OEM mode works. Another sensor gets unknown-sensor or
    // bad-application plus a communication error.
    if (answered) {
        PublishDeviceStatus(task, { CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION });
        if (!BrixelCtlAcceptedSoftwareType(softwareType.m_iSoftwareType)) {
            CMDStatusSet status = LatestDeviceStatus();
            status << CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR;
            m_LatestData.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
            PublishLatestData();
            return false;
        }
        CMDStatusSet status = LatestDeviceStatus();
        ClearNonErrorStatuses(status);
        // Without the box's Gyrenta mode the check cannot be asked.
        if (!InitializeKobbelModule(connection, false))
            return true;
        CMDBrixelValidateSensorTypeTelegram sensorType;
        if (Exchange(sensorType, connection, sensorType.GetAnswerTimeout()) != 0)
            return false;
        if (sensorType.IsBrixelDevice()) {
            if (InitializeKobbelModule(connection, true))
                changed.Set(MD_VALUE_DEVICE_STATUS);
            return true;
        }
        status << (sensorType.IsBrixelUpgradeErrorDevice() ? CMDCommon::DEVICE_STATUS_BAD_APPLICATION
                                                           : CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR);
        status << CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR;
        PublishStatusSet(task, status);
        return false;
    }

    // Unanswered: the sensor type is still checked. A Brixel sensor that stayed silent gets a
    // software type error; any other sensor gets unknown-sensor or bad-application plus a
    // communication error. Both outcomes stop initialization.
    CMDStatusSet status = LatestDeviceStatus();
    ClearNonErrorStatuses(status);
    if (!InitializeKobbelModule(connection, false))
        return true;
    CMDBrixelValidateSensorTypeTelegram sensorType;
    if (Exchange(sensorType, connection, sensorType.GetAnswerTimeout()) != 0)
        return false;
    const bool brixel = sensorType.IsBrixelDevice();
    if (!brixel) {
        status << (sensorType.IsBrixelUpgradeErrorDevice() ? CMDCommon::DEVICE_STATUS_BAD_APPLICATION
                                                           : CMDCommon::DEVICE_STATUS_UNKNOWN_SENSOR);
    }
    // If the switch back to OEM mode fails, the result is success and none of the marks computed
    // above are published.
    if (!InitializeKobbelModule(connection, true))
        return true;
    if (brixel) {
        // A Brixel sensor silent on "command #" runs another software.
        PublishDeviceStatus(task, { CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION });
        CMDStatusSet error = LatestDeviceStatus();
        error << CMDCommon::DEVICE_STATUS_SOFTWARE_TYPE_ERROR;
        m_LatestData.SetValue(error, MD_VALUE_DEVICE_STATUS, 1, 0);
        PublishLatestData();
        return false;
    }
    status << CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR;
    PublishStatusSet(task, status);
    return false;
}

// Stores the serial number and a version made of major and minor joined by a dot, then marks both
// changed.
bool CMDBrixelDeviceController::InitializeDeviceVersion(
    CJXValueSet& changed, const CMDTask& task, CMDActiveConnectionManager& connection)
{
    CMDBrixelVersionTelegram version;
    if (Exchange(version, connection, version.GetAnswerTimeout()) != 0) {
        ReportCommunicationError(task);
        return false;
    }
    m_LatestData.SetValue(version.m_SerialNumber, MD_VALUE_SERIAL_NUMBER, 1, 0);
    m_LatestData.SetValue(version.m_MajorVersion + "." + version.m_MinorVersion, MD_VALUE_VERSION, 1, 0);
    PublishLatestData();
    changed.Set(MD_VALUE_SERIAL_NUMBER);
    changed.Set(MD_VALUE_VERSION);
    return true;
}

// Sends the stored extend vector. With neither axis stored nothing is sent; with one missing that
// axis is stored as 0 and published first.
bool CMDBrixelDeviceController::InitializeExtendVectorParameter(
    CJXValueSet& changed, const CMDTask& task, CMDActiveConnectionManager& connection)
{
    double x = 0.0;
    double y = 0.0;
    const bool hasX = m_LatestData.GetValue(x, MD_VALUE_VECTOR_EXTEND_X, 1, 0) == 0;
    const bool hasY = m_LatestData.GetValue(y, MD_VALUE_VECTOR_EXTEND_Y, 1, 0) == 0;
    if (!hasX && !hasY)
        return true;
    if (!hasX || !hasY) {
        if (!hasX) {
            x = 0.0;
            m_LatestData.SetValue(x, MD_VALUE_VECTOR_EXTEND_X, 1, 0);
        } else {
            y = 0.0;
            m_LatestData.SetValue(y, MD_VALUE_VECTOR_EXTEND_Y, 1, 0);
        }
        PublishLatestData();
    }
    double ux = 0.0;
    double uy = 0.0;
    m_Linearization.UnlinearizeX(x, ux);
    m_Linearization.UnlinearizeY(y, uy);
    CMDBrixelExtendSetTelegram extend;
    // The unlinearized value is sent in thousandths, truncated toward zero, e.g. 1.2345 becomes
    // 1234 and -0.0019 becomes -1.
    extend.m_iExtendX = static_cast<int>(ux * 1000.0);
    extend.m_iExtendY = static_cast<int>(uy * 1000.0);
    if (Exchange(extend, connection, extend.GetAnswerTimeout()) != 0) {
        ReportCommunicationError(task);
        return false;
    }
    changed.Set(MD_VALUE_VECTOR_EXTEND_X);
    changed.Set(MD_VALUE_VECTOR_EXTEND_Y);
    return true;
}

// Sends the three stored distances and stores the gaps and offsets that come back. Each missing
// distance is stored as 0 and published; with none stored nothing is sent. These stored values,
// not the member distances used by ExecuteTakeCalculations, are what initialization sends.
bool CMDBrixelDeviceController::InitializeCalculationsParameter(
    CJXValueSet& changed, const CMDTask& task, CMDActiveConnectionManager& connection)
{
    const EMDValue ids[3]
        = { MD_VALUE_LASER_PRISM_DISTANCE, MD_VALUE_COUPLING_PRISM_DISTANCE, MD_VALUE_COUPLING_DIAMETER };
    double distances[3] = { 0.0, 0.0, 0.0 };
    bool anyStored = false;
    for (int i = 0; i < 3; ++i) {
        if (m_LatestData.GetValue(distances[i], ids[i], 1, 0) == 0) {
            anyStored = true;
        } else {
            distances[i] = 0.0;
            m_LatestData.SetValue(distances[i], ids[i], 1, 0);
            PublishLatestData();
        }
    }
    if (!anyStored)
        return true;

    CMDBrixelCalcTelegram calc;
    calc.m_dLaserPrismDistance = distances[0];
    calc.m_dCouplingPrismDistance = distances[1];
    calc.m_dCouplingDiameter = distances[2];
    if (Exchange(calc, connection, calc.GetAnswerTimeout()) != 0) {
        ReportCommunicationError(task);
        return false;
    }
    m_LatestData.SetValue(calc.m_dVerticalGap, MD_VALUE_GAP_VERTICAL, 1, 0);
    m_LatestData.SetValue(calc.m_dVerticalOffset, MD_VALUE_OFFSET_VERTICAL, 1, 0);
    m_LatestData.SetValue(calc.m_dHorizontalGap, MD_VALUE_GAP_HORIZONTAL, 1, 0);
    m_LatestData.SetValue(calc.m_dHorizontalOffset, MD_VALUE_OFFSET_HORIZONTAL, 1, 0);
    PublishLatestData();
    for (EMDValue id : ids)
        changed.Set(id);
    for (EMDValue id : { MD_VALUE_GAP_VERTICAL, MD_VALUE_OFFSET_VERTICAL, MD_VALUE_GAP_HORIZONTAL,
             MD_VALUE_OFFSET_HORIZONTAL })
        changed.Set(id);
    return true;
}

// Sends nothing; the point mode is only reported as changed when one is stored.
bool CMDBrixelDeviceController::InitializeModeParameter(CJXValueSet& changed)
{
    int mode = 0;
    if (m_LatestData.GetValue(mode, MD_VALUE_MODE, 1, 0) == 0)
        changed.Set(MD_VALUE_MODE);
    return true;
}

// Sends the stored averaging as a level, reading level 0's time when none is stored, then reads
// the level back and stores the time of the level the sensor reports, e.g. a time between two
// table entries is stored as the next larger entry's time.
bool CMDBrixelDeviceController::InitializeDeviceAveraging(
    CJXValueSet& changed, const CMDTask& task, CMDActiveConnectionManager& connection)
{
    double averaging = 0.0;
    if (m_LatestData.GetValue(averaging, MD_VALUE_AVERAGING, 1, 0) != 0) {
        averaging = GetAveragingTime(0);
        m_LatestData.SetValue(averaging, MD_VALUE_AVERAGING, 1, 0);
        PublishLatestData();
    }
    const int level = GetAveragingLevel(averaging);
    // Both requests wait as long as the chosen level needs.
    const int timeout = GetTimeout(level);
    CMDBrixelAverageSetTelegram set;
    set.SetAverageLevel(static_cast<unsigned int>(level));
    if (Exchange(set, connection, timeout) != 0) {
        ReportCommunicationError(task);
        return false;
    }
    CMDBrixelAverageGetTelegram get;
    if (Exchange(get, connection, timeout) != 0) {
        ReportCommunicationError(task);
        return false;
    }
    m_LatestData.SetValue(GetAveragingTime(get.m_iAverageLevel), MD_VALUE_AVERAGING, 1, 0);
    // Every Brixel request carries address 0.
    m_LatestData.SetValue(0, MD_VALUE_ADDRESS, 1, 0);
    PublishLatestData();
    changed.Set(MD_VALUE_AVERAGING);
    return true;
}

// Sets flatness measurement mode, then leaves a radio module in Gyrenta mode, which flatness
// requests use.
bool CMDBrixelDeviceController::InitializeFlatnessMode(CMDActiveConnectionManager& connection)
{
    CMDBrixelModeTelegram mode;
    mode.SetMeasurementMode(BRXCTL_FLATNESS_MEASUREMENT_MODE);
    if (Exchange(mode, connection, mode.GetAnswerTimeout()) != 0)
        return false;
    return InitializeKobbelModule(connection, false);
}

// --- Taking values -------------------------------------------------------------

int CMDBrixelDeviceController::ExecuteBrixelTake(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    return ExecuteTake(task, connection, TakeKind::NORMAL);
}

int CMDBrixelDeviceController::ExecuteFlatnessTake(
    const CMDTask& task, CMDActiveConnectionManager& connection)
{
    return ExecuteTake(task, connection, TakeKind::FLATNESS);
}

int CMDBrixelDeviceController::ExecuteTake(
    const CMDTask& task, CMDActiveConnectionManager& connection, TakeKind kind)
{
    // System takes use the auto-measure mask started by StartEvents; user and other takes use the
    // task's own values.
    CJXValueSet requested = task.m_eMeasurementType != CMDCommon::MEASUREMENT_TYPE_SYSTEM
        ? task.m_ValueSet
        : GetAutoMeasureMask();

    CMDStatusSet status(BRXCTL_STATUS_BITS);
    // The status snapshot and the new measurement slot are taken inside one lock so they belong to
    // the same state.
    m_Device.Obtain();
    m_Device.GetActualMeasurement()->GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    CMDDeviceMeasurementData* data = m_Device.AddMeasurementData(task.m_iTaskId, task.m_eMeasurementType);
    m_Device.Release();
    if (!data)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;

    // Any reinitialization status forces initialization before reading; if it fails the take ends
    // with a communication error.
    if (BrixelCtlAnyOf(status, ReinitializationMask(kind == TakeKind::NORMAL))
        && !InitializeDevice(task, connection))
        return CMDCommon::MDERROR_COMMUNICATION;

    // Cleared so the events at the end list only what this take changed.
    GetChangedValues() = CJXValueSet();
    bool addressChanged = false;
    CMDStatusSet measurement(CMDCommon::MEASUREMENT_STATUS_COUNT);
    measurement << CMDCommon::MEASUREMENT_STATUS_RUNNING;
    // The measurement is marked running and published before the first exchange, then marked ready
    // after the loop.
    SetAndCompareValue(data, measurement, MD_VALUE_MEASUREMENT_STATUS, 1, 0);
    PublishLatestData();

    // Stops at an abort, stops after an address change, skips values already removed from the
    // request and returns the first real error of a step.
    for (EMDValue value : m_aValuesCheckOrder) {
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        if (addressChanged)
            break;
        if (!requested.IsSet(value))
            continue;
        const int result = kind == TakeKind::NORMAL
            ? RunNormalTakeStep(value, requested, task, connection, data, addressChanged)
            : RunFlatnessTakeStep(value, requested, connection, data, addressChanged);
        if (result != CMDCommon::MDERROR_OK && !addressChanged)
            return result;
    }

    CMDStatusSet ready(CMDCommon::MEASUREMENT_STATUS_COUNT);
    ready << CMDCommon::MEASUREMENT_STATUS_READY;
    SetAndCompareValue(data, ready, MD_VALUE_MEASUREMENT_STATUS, 1, 0);
    PublishLatestData();

    // After an address change the rest of the request is dropped, address and serial number are
    // announced and the device is initialized again; success still returns serial number changed
    // so the caller knows the sensor differs.
    if (addressChanged) {
        CJXValueSet values;
        values.Set(MD_VALUE_ADDRESS);
        values.Set(MD_VALUE_SERIAL_NUMBER);
        PostEvent(task.m_iDeviceId, task.m_iTaskId, values);
        return InitializeDevice(task, connection) ? CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED
                                                  : CMDCommon::MDERROR_COMMUNICATION;
    }
    // Values outside the check order are never removed from the request and end here as not
    // supported.
    if (!requested.IsClear()) {
        qWarning("Not all of MD_VALUEs supported by Brixel");
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    }

    // Events list the auto-measure values that changed. A system take right after StartEvents
    // posts the whole mask once; other system takes post only when something changed, while user
    // takes always post, even an empty set.
    CJXValueSet events = GetAutoMeasureMask() * GetChangedValues();
    if (task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_SYSTEM) {
        if (m_bEventsStarted) {
            events = GetAutoMeasureMask();
            m_bEventsStarted = false;
        }
        if (!events.IsClear())
            PostEvent(task.m_iDeviceId, task.m_iTaskId, events);
    } else if (task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_USER) {
        PostEvent(task.m_iDeviceId, task.m_iTaskId, events);
    }
    return CMDCommon::MDERROR_OK;
}

// Removes the values the chosen telegram delivers before exchanging it. Averaged points depend on
// m_iPointMode: 1 sends the multi point request, 2 the static point request with the task's angle,
// anything else the averaged point request.
int CMDBrixelDeviceController::RunNormalTakeStep(EMDValue value, CJXValueSet& requested, const CMDTask& task,
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged)
{
    switch (value) {
    case MD_VALUE_POINT_X:
    case MD_VALUE_POINT_Y:
    case MD_VALUE_LASER_POSITION_STATUS:
    case MD_VALUE_LASER_STATUS:
    case MD_VALUE_DEVICE_STATUS:
    case MD_VALUE_ANGLE:
        requested -= CMDBrixelPointTelegram::GetSupportedValuesSet();
        return ExecuteTakePoint(connection, data, addressChanged);
    case MD_VALUE_AVERAGED_POINT_X:
    case MD_VALUE_AVERAGED_POINT_Y:
        requested -= CMDBrixelAveragePointTelegram::GetSupportedValuesSet();
        if (m_iPointMode == 1)
            return ExecuteTakeMultiPoint(connection, data, addressChanged);
        if (m_iPointMode == 2)
            return ExecuteTakeStaticPoint(
                connection, data, addressChanged, task.m_Parameters.GetDouble(MD_VALUE_ANGLE));
        return ExecuteTakeAveragedPoint(connection, data, addressChanged);
    case MD_VALUE_ELLIPSE_A_RE:
    case MD_VALUE_ELLIPSE_A_IM:
    case MD_VALUE_ELLIPSE_B_RE:
    case MD_VALUE_ELLIPSE_B_IM:
    case MD_VALUE_ELLIPSE_K_RE:
    case MD_VALUE_ELLIPSE_K_IM:
    case MD_VALUE_ELLIPSE_CONST:
    case MD_VALUE_ELLIPSE_POINTS:
    case MD_VALUE_ELLIPSE_STD_DEVIATION:
        requested -= CMDBrixelEllipseTelegram::GetSupportedValuesSet();
        return ExecuteTakeEllipseResult(connection, data, addressChanged);
    case MD_VALUE_GAP_VERTICAL:
    case MD_VALUE_GAP_HORIZONTAL:
    case MD_VALUE_OFFSET_VERTICAL:
    case MD_VALUE_OFFSET_HORIZONTAL:
        requested -= CMDBrixelCalcTelegram::GetSupportedValuesSet();
        return ExecuteTakeCalculations(connection, data, addressChanged);
    case MD_VALUE_VECTOR_EXTEND_X:
    case MD_VALUE_VECTOR_EXTEND_Y:
        requested -= CMDBrixelExtendGetTelegram::GetSupportedValuesSet();
        return ExecuteTakeExtend(connection, data, addressChanged);
    case MD_VALUE_ANGLE_DISTRIBUTION:
        requested -= CMDBrixelAngsTelegram::GetSupportedValuesSet();
        return ExecuteTakeAngleDistribution(connection, data, addressChanged);
    case MD_VALUE_AVERAGING:
        requested -= CMDBrixelAverageGetTelegram::GetSupportedValuesSet();
        return ExecuteTakeAveragingTime(connection, data, addressChanged);
    case MD_VALUE_SOFTWARE_TYPE:
        requested -= CMDBrixelCommandSoftwareTypeTelegram::GetSupportedValuesSet();
        return ExecuteTakeSoftwareType(connection, data, addressChanged);
    case MD_VALUE_VERSION:
    case MD_VALUE_SERIAL_NUMBER:
        requested -= CMDBrixelVersionTelegram::GetSupportedValuesSet();
        return ExecuteTakeVersion(connection, data, addressChanged);
    case MD_VALUE_LINEARIZATION_DATE:
        requested -= CMDBrixelInternalParametersTelegram::GetSupportedValuesSet();
        return ExecuteTakeBrixelLineaizationParameters(connection, data, addressChanged);
    default:
        // The address alone: no request delivers only that.
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    }
}

// Flatness takes serve only the short Gyrenta point and the linearization date; every other value
// is not supported.
int CMDBrixelDeviceController::RunFlatnessTakeStep(EMDValue value, CJXValueSet& requested,
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged)
{
    switch (value) {
    case MD_VALUE_LASER_POSITION_STATUS:
    case MD_VALUE_LASER_STATUS:
    case MD_VALUE_DEVICE_STATUS:
    case MD_VALUE_ANGLE:
    case MD_VALUE_AVERAGED_POINT_X:
    case MD_VALUE_AVERAGED_POINT_Y: {
        const int result = ExecuteTakeGyrentaShortPoint(connection, data, addressChanged);
        requested -= CMDGyrentaShortDataTelegram::GetSupportedValuesSet();
        return result;
    }
    case MD_VALUE_LINEARIZATION_DATE:
        requested -= CMDGyrentaInternalParametersTelegram::GetSupportedValuesSet();
        return ExecuteTakeBrixelLineaizationParameters(connection, data, addressChanged);
    default:
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    }
}

// Both statuses are decoded from the answer's two status words; the device status also depends on
// the device life cycle.
void CMDBrixelDeviceController::StoreStatuses(CMDDeviceMeasurementData* data, const CMDBrixelTelegram& answer)
{
    CMDBrixelTelegramStatus decoder;
    SetAndCompareValue(data,
        decoder.DeviceStatus(answer.m_usFirstStatusWord, answer.m_usSecondStatusWord,
            static_cast<CMDCommon::EDeviceStatus>(GetDeviceLifeCyle())),
        MD_VALUE_DEVICE_STATUS, 1, 0);
    SetAndCompareValue(data, decoder.LaserStatus(answer.m_usFirstStatusWord, answer.m_usSecondStatusWord),
        MD_VALUE_LASER_STATUS, 1, 0);
}

// Coordinates are linearized from the raw values, but the laser position is decided from the raw
// values and status words. When it is off, both coordinates become -999.666 while the angle is
// still stored unchanged.
void CMDBrixelDeviceController::StorePoint(CMDDeviceMeasurementData* data, const CMDBrixelTelegram& answer,
    double rawX, double rawY, double angle, EMDValue xId, EMDValue yId)
{
    double x = 0.0;
    double y = 0.0;
    m_Linearization.LinearizeX(rawX, x);
    m_Linearization.LinearizeY(rawY, y);
    CMDBrixelTelegramStatus decoder;
    const CMDCommon::ELaserPosition position
        = decoder.LaserPosition(rawX, rawY, answer.m_usFirstStatusWord, answer.m_usSecondStatusWord);
    if (position == CMDCommon::LASER_POSITION_OFF) {
        x = BRXCTL_UNDEFINED_VALUE;
        y = BRXCTL_UNDEFINED_VALUE;
    }
    SetAndCompareValue(data, x, xId, 1, 0);
    SetAndCompareValue(data, y, yId, 1, 0);
    SetAndCompareValue(data, angle, MD_VALUE_ANGLE, 1, 0);
    StoreStatuses(data, answer);
    SetAndCompareValue(data, static_cast<int>(position), MD_VALUE_LASER_POSITION_STATUS, 1, 0);
}

int CMDBrixelDeviceController::ExecuteTakePoint(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged)
{
    CMDBrixelPointTelegram point;
    // A nonzero result is returned as is, including serial number changed with addressChanged set.
    if (const int result = ExchangeChecked(point, connection, point.GetAnswerTimeout(), addressChanged))
        return result;
    StorePoint(data, point, point.m_dX, point.m_dY, point.m_dAngle, MD_VALUE_POINT_X, MD_VALUE_POINT_Y);
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelDeviceController::ExecuteTakeAveragedPoint(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged)
{
    // The averaging comes from the device's actual measurement, with 0 when none is stored; the
    // timeout follows the level derived from it.
    double averaging = 0.0;
    m_Device.Obtain();
    if (m_Device.GetActualMeasurement()->GetValue(averaging, MD_VALUE_AVERAGING, 1, 0) != 0)
        averaging = 0.0;
    m_Device.Release();
    const int level = GetAveragingLevel(averaging);
    CMDBrixelAveragePointTelegram point;
    point.SetAverageLevel(static_cast<unsigned int>(level));
    if (const int result = ExchangeChecked(point, connection, GetTimeout(level), addressChanged))
        return result;
    StorePoint(data, point, point.m_dX, point.m_dY, point.m_dAngle, MD_VALUE_AVERAGED_POINT_X,
        MD_VALUE_AVERAGED_POINT_Y);
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelDeviceController::ExecuteTakeStaticPoint(CMDActiveConnectionManager& connection,
    CMDDeviceMeasurementData* data, bool& addressChanged, double angle)
{
    // Unlike the averaged point, this reads averaging from the latest data and falls back to level
    // 0's time when none is stored; the static angle comes from the task parameters.
    double averaging = 0.0;
    if (m_LatestData.GetValue(averaging, MD_VALUE_AVERAGING, 1, 0) != 0)
        averaging = GetAveragingTime(0);
    const int level = GetAveragingLevel(averaging);
    CMDBrixelStaticPointTelegram point;
    point.m_dStaticAngle = angle;
    if (const int result = ExchangeChecked(
            point, connection, GetTimeout(level) + BRXCTL_STATIC_POINT_EXTRA_MS, addressChanged))
        return result;
    StorePoint(data, point, point.m_dX, point.m_dY, point.m_dAngle, MD_VALUE_AVERAGED_POINT_X,
        MD_VALUE_AVERAGED_POINT_Y);
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelDeviceController::ExecuteTakeMultiPoint(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged)
{
    // Same averaging lookup and extended timeout as the static point, but no angle is sent.
    double averaging = 0.0;
    if (m_LatestData.GetValue(averaging, MD_VALUE_AVERAGING, 1, 0) != 0)
        averaging = GetAveragingTime(0);
    const int level = GetAveragingLevel(averaging);
    CMDBrixelMultiPointTelegram point;
    if (const int result = ExchangeChecked(
            point, connection, GetTimeout(level) + BRXCTL_STATIC_POINT_EXTRA_MS, addressChanged))
        return result;
    StorePoint(data, point, point.m_dX, point.m_dY, point.m_dAngle, MD_VALUE_AVERAGED_POINT_X,
        MD_VALUE_AVERAGED_POINT_Y);
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelDeviceController::ExecuteTakeAveragingTime(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged)
{
    CMDBrixelAverageGetTelegram mean;
    if (const int result = ExchangeChecked(mean, connection, mean.GetAnswerTimeout(), addressChanged))
        return result;
    // The sensor reports a level; the stored value is that level's time.
    SetAndCompareValue(data, GetAveragingTime(mean.m_iAverageLevel), MD_VALUE_AVERAGING, 1, 0);
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelDeviceController::ExecuteTakeAngleDistribution(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged)
{
    CMDBrixelAngsTelegram angs;
    if (const int result = ExchangeChecked(angs, connection, angs.GetAnswerTimeout(), addressChanged))
        return result;
    // The angle list is copied into a Q3ValueList and stored as one list value.
    Q3ValueList<double> degrees;
    for (double degree : angs.CreateAnglesList())
        degrees.append(degree);
    SetAndCompareValue(data, degrees, MD_VALUE_ANGLE_DISTRIBUTION, 1);
    StoreStatuses(data, angs);
    return CMDCommon::MDERROR_OK;
}

// Writes the eight fit values into the task measurement, ending the process through qFatal if one
// cannot be stored. The point count is not one of the eight and is stored separately by the
// caller.
void CMDBrixelDeviceController::StoreEllipse(CMDDeviceMeasurementData* data, const double (&values)[8])
{
    static const EMDValue ids[8] = { MD_VALUE_ELLIPSE_A_RE, MD_VALUE_ELLIPSE_A_IM, MD_VALUE_ELLIPSE_B_RE,
        MD_VALUE_ELLIPSE_B_IM, MD_VALUE_ELLIPSE_K_RE, MD_VALUE_ELLIPSE_K_IM, MD_VALUE_ELLIPSE_CONST,
        MD_VALUE_ELLIPSE_STD_DEVIATION };
    m_Device.Obtain();
    for (int i = 0; i < 8; ++i) {
        if (data->SetValue(values[i], ids[i], 1, 0) != CMDCommon::MDERROR_OK)
            qFatal("Set value not suported.");
    }
    m_Device.Release();

    // The ellipse is one fit: resetting any of its values empties it, so
    // the eight are compared together and stored together.
    bool changed[8];
    bool any = false;
    for (int i = 0; i < 8; ++i) {
        double old = 0.0;
        // A value missing from the latest data counts as changed, so the first fit always rewrites
        // the group.
        changed[i] = !(m_LatestData.GetValue(old, ids[i], 1, 0) == 0 && old == values[i]);
        any = any || changed[i];
    }
    if (!any)
        return;
    m_LatestData.Reset(ids[0], 1);
    for (int i = 0; i < 8; ++i) {
        // All eight are written back after the reset, but only those that differed are reported as
        // changed.
        m_LatestData.SetValue(values[i], ids[i], 1, 0);
        if (changed[i])
            GetChangedValues().Set(ids[i]);
    }
}

int CMDBrixelDeviceController::ExecuteTakeEllipseResult(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged)
{
    CMDBrixelEllipseTelegram ellipse;
    if (const int result = ExchangeChecked(ellipse, connection, ellipse.GetAnswerTimeout(), addressChanged))
        return result;
    // Without a fit result nothing is stored and the previous ellipse values stay as they were.
    if (!ellipse.m_bResult)
        return CMDCommon::MDERROR_OK;
    const double values[8] = { ellipse.m_dARe, ellipse.m_dAIm, ellipse.m_dBRe, ellipse.m_dBIm, ellipse.m_dKRe,
        ellipse.m_dKIm, ellipse.m_dConstant, ellipse.m_dStdDeviation };
    StoreEllipse(data, values);
    SetAndCompareValue(data, ellipse.m_iPointCount, MD_VALUE_ELLIPSE_POINTS, 1, 0);
    StoreStatuses(data, ellipse);
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelDeviceController::ExecuteTakeCalculations(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged)
{
    // Sends the member distances, which start at 205, 50 and 110 and change only through a set
    // task.
    CMDBrixelCalcTelegram calc;
    calc.m_dLaserPrismDistance = m_dLaserPrismDistance;
    calc.m_dCouplingPrismDistance = m_dCouplingPrismDistance;
    calc.m_dCouplingDiameter = m_dCouplingDiameter;
    if (const int result = ExchangeChecked(calc, connection, calc.GetAnswerTimeout(), addressChanged))
        return result;
    SetAndCompareValue(data, calc.m_dVerticalGap, MD_VALUE_GAP_VERTICAL, 1, 0);
    SetAndCompareValue(data, calc.m_dHorizontalGap, MD_VALUE_GAP_HORIZONTAL, 1, 0);
    SetAndCompareValue(data, calc.m_dVerticalOffset, MD_VALUE_OFFSET_VERTICAL, 1, 0);
    SetAndCompareValue(data, calc.m_dHorizontalOffset, MD_VALUE_OFFSET_HORIZONTAL, 1, 0);
    StoreStatuses(data, calc);
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelDeviceController::ExecuteTakeSoftwareType(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged)
{
    CMDBrixelCommandSoftwareTypeTelegram softwareType;
    if (const int result
        = ExchangeChecked(softwareType, connection, softwareType.GetAnswerTimeout(), addressChanged))
        return result;
    SetAndCompareValue(data, softwareType.m_iSoftwareType, MD_VALUE_SOFTWARE_TYPE, 1, 0);
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelDeviceController::ExecuteTakeExtend(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged)
{
    CMDBrixelExtendGetTelegram extend;
    if (const int result = ExchangeChecked(extend, connection, extend.GetAnswerTimeout(), addressChanged))
        return result;
    double x = 0.0;
    double y = 0.0;
    // The sensor reports thousandths, e.g. 1234 becomes 1.234 before linearization, the inverse of
    // the scaling used when sending.
    m_Linearization.LinearizeX(extend.m_iExtendX / 1000.0, x);
    m_Linearization.LinearizeY(extend.m_iExtendY / 1000.0, y);
    SetAndCompareValue(data, x, MD_VALUE_VECTOR_EXTEND_X, 1, 0);
    SetAndCompareValue(data, y, MD_VALUE_VECTOR_EXTEND_Y, 1, 0);
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelDeviceController::ExecuteTakeVersion(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged)
{
    CMDBrixelVersionTelegram version;
    if (const int result = ExchangeChecked(version, connection, version.GetAnswerTimeout(), addressChanged))
        return result;
    SetAndCompareValue(data, version.m_SerialNumber, MD_VALUE_SERIAL_NUMBER, 1, 0);
    SetAndCompareValue(data, version.m_MajorVersion + "." + version.m_MinorVersion, MD_VALUE_VERSION, 1, 0);
    return CMDCommon::MDERROR_OK;
}

// In mode 8 a radio module is switched to Gyrenta mode for this request and back to OEM mode
// afterwards, whether or not the request worked. Failures are reported only as communication
// errors, never as address changes.
int CMDBrixelDeviceController::ExecuteTakeBrixelLineaizationParameters(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool&)
{
    const bool normal = GetDeviceMode() == BRXCTL_NORMAL_DEVICE_MODE;
    if (normal)
        InitializeKobbelModule(connection, false);
    CMDBrixelInternalParametersTelegram parameters;
    int result = CMDCommon::MDERROR_COMMUNICATION;
    if (Exchange(parameters, connection, parameters.GetAnswerTimeout() + LINEARIZATION_EXTRA_TIMEOUT_MS)
        == 0) {
        SetAndCompareValue(data, parameters.m_LinearizationDate, MD_VALUE_LINEARIZATION_DATE, 1, 0);
        result = CMDCommon::MDERROR_OK;
    }
    if (normal)
        InitializeKobbelModule(connection, true);
    return result;
}

int CMDBrixelDeviceController::ExecuteTakeGyrentaShortPoint(
    CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool&)
{
    CMDGyrentaShortDataTelegram shortData;
    if (Exchange(shortData, connection, shortData.GetAnswerTimeout()) != 0)
        return CMDCommon::MDERROR_COMMUNICATION;
    // The short data coordinates are doubled and not linearized, e.g. 1.5 becomes 3.0, while the
    // laser position is decided from the undoubled values.
    double x = 2.0 * shortData.m_dX1;
    double y = 2.0 * shortData.m_dY1;
    CMDBrixelTelegramStatus decoder;
    const unsigned short first = shortData.m_usFirstStatusWord;
    const unsigned short second = shortData.m_usSecondStatusWord;
    const CMDCommon::ELaserPosition position
        = decoder.LaserPosition(shortData.m_dX1, shortData.m_dY1, first, second);
    if (position == CMDCommon::LASER_POSITION_OFF) {
        x = BRXCTL_UNDEFINED_VALUE;
        y = BRXCTL_UNDEFINED_VALUE;
    }
    SetAndCompareValue(data, x, MD_VALUE_AVERAGED_POINT_X, 1, 0);
    SetAndCompareValue(data, y, MD_VALUE_AVERAGED_POINT_Y, 1, 0);
    // The field value of the short data is stored as the angle.
    SetAndCompareValue(data, shortData.m_dFieldG, MD_VALUE_ANGLE, 1, 0);
    SetAndCompareValue(data, static_cast<int>(position), MD_VALUE_LASER_POSITION_STATUS, 1, 0);
    SetAndCompareValue(data, decoder.LaserStatus(first, second), MD_VALUE_LASER_STATUS, 1, 0);
    SetAndCompareValue(data,
        decoder.DeviceStatus(first, second, static_cast<CMDCommon::EDeviceStatus>(GetDeviceLifeCyle())),
        MD_VALUE_DEVICE_STATUS, 1, 0);
    return CMDCommon::MDERROR_OK;
}

// --- Setting values, sweep start and clearing ----------------------------------

int CMDBrixelDeviceController::ExecuteSetExtend(
    CMDActiveConnectionManager& connection, bool& addressChanged, double x, double y)
{
    // Same conversion as in initialization: unlinearize, then send thousandths truncated toward
    // zero.
    double ux = 0.0;
    double uy = 0.0;
    m_Linearization.UnlinearizeX(x, ux);
    m_Linearization.UnlinearizeY(y, uy);
    CMDBrixelExtendSetTelegram extend;
    extend.m_iExtendX = static_cast<int>(ux * 1000.0);
    extend.m_iExtendY = static_cast<int>(uy * 1000.0);
    if (const int result = ExchangeChecked(extend, connection, extend.GetAnswerTimeout(), addressChanged))
        return result;
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelDeviceController::ExecuteSetAverage(
    CMDActiveConnectionManager& connection, bool& addressChanged, double averaging)
{
    // The averaging time is rounded up to a level, and the timeout follows that level.
    const int level = GetAveragingLevel(averaging);
    CMDBrixelAverageSetTelegram mean;
    mean.SetAverageLevel(static_cast<unsigned int>(level));
    if (const int result = ExchangeChecked(mean, connection, GetTimeout(level), addressChanged))
        return result;
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelDeviceController::ExecuteBrixelSet(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    // System measurements cannot set values.
    if (task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_SYSTEM)
        return CMDCommon::MDERROR_BAD_MEASUREMENT_TYPE;
    CJXValueSet requested = task.m_ValueSet;
    const CMDParameters parameters = task.m_Parameters;

    // Device mode and averaging are written before any initialization, because InitializeDevice
    // reloads its settings from the actual measurement.
    if (requested.IsSet(MD_VALUE_DEVICE_MODE))
        WriteSetting(MD_VALUE_DEVICE_MODE, parameters.GetInt(MD_VALUE_DEVICE_MODE));
    if (requested.IsSet(MD_VALUE_AVERAGING))
        WriteSetting(MD_VALUE_AVERAGING, parameters.GetDouble(MD_VALUE_AVERAGING));

    bool initialized = false;
    if (InitializeWhenNeeded(task, connection, ReinitializationMask(true), initialized) != 0)
        return CMDCommon::MDERROR_COMMUNICATION;

    bool addressChanged = false;
    for (EMDValue value : m_aValuesToSet) {
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        if (addressChanged)
            break;
        if (!requested.IsSet(value))
            continue;
        int result = CMDCommon::MDERROR_OK;
        switch (value) {
        case MD_VALUE_VECTOR_EXTEND_X:
        case MD_VALUE_VECTOR_EXTEND_Y:
            requested -= CMDBrixelExtendSetTelegram::GetSupportedValuesSet();
            result
                = ExecuteSetExtend(connection, addressChanged, parameters.GetDouble(MD_VALUE_VECTOR_EXTEND_X),
                    parameters.GetDouble(MD_VALUE_VECTOR_EXTEND_Y));
            break;
        case MD_VALUE_AVERAGING: {
            requested -= CMDBrixelAverageSetTelegram::GetSupportedValuesSet();
            // If initialization just ran in mode 8, it already sent the averaging written above,
            // so no second request is sent.
            if (initialized)
                break;
            const double averaging = parameters.GetDouble(MD_VALUE_AVERAGING);
            result = ExecuteSetAverage(connection, addressChanged, averaging);
            // Both copies are updated only after the sensor accepted the level.
            if (result == CMDCommon::MDERROR_OK) {
                m_Device.Obtain();
                m_Device.GetActualMeasurement()->SetValue(averaging, MD_VALUE_AVERAGING, 1, 0);
                m_Device.Release();
                m_LatestData.SetValue(averaging, MD_VALUE_AVERAGING, 1, 0);
            }
            break;
        }
        // The point mode stays in the controller and is never sent; it selects the telegram for
        // averaged points.
        case MD_VALUE_MODE:
            requested.Clear(MD_VALUE_MODE);
            m_iPointMode = parameters.GetInt(MD_VALUE_MODE);
            m_LatestData.SetValue(m_iPointMode, MD_VALUE_MODE, 1, 0);
            m_Device.Obtain();
            m_Device.GetActualMeasurement()->SetValue(m_iPointMode, MD_VALUE_MODE, 1, 0);
            m_Device.Release();
            break;
        // One request sets all three distances from the parameters, whichever of them was named;
        // they are used by the next calculation take.
        case MD_VALUE_LASER_PRISM_DISTANCE:
        case MD_VALUE_COUPLING_PRISM_DISTANCE:
        case MD_VALUE_COUPLING_DIAMETER:
            requested.Clear(MD_VALUE_LASER_PRISM_DISTANCE);
            requested.Clear(MD_VALUE_COUPLING_PRISM_DISTANCE);
            requested.Clear(MD_VALUE_COUPLING_DIAMETER);
            m_dLaserPrismDistance = parameters.GetDouble(MD_VALUE_LASER_PRISM_DISTANCE);
            m_dCouplingPrismDistance = parameters.GetDouble(MD_VALUE_COUPLING_PRISM_DISTANCE);
            m_dCouplingDiameter = parameters.GetDouble(MD_VALUE_COUPLING_DIAMETER);
            break;
        // The mode is written again and the device initialized to enter it, unless initialization
        // already ran for this task.
        case MD_VALUE_DEVICE_MODE:
            requested.Clear(MD_VALUE_DEVICE_MODE);
            WriteSetting(MD_VALUE_DEVICE_MODE, parameters.GetInt(MD_VALUE_DEVICE_MODE));
            if (!initialized && !InitializeDevice(task, connection))
                result = CMDCommon::MDERROR_COMMUNICATION;
            break;
        default:
            break;
        }
        if (result != CMDCommon::MDERROR_OK && !addressChanged)
            return result;
    }

    // After an address change only the address is announced here, then the device is initialized
    // again.
    if (addressChanged) {
        CJXValueSet values;
        values.Set(MD_VALUE_ADDRESS);
        PostEvent(task.m_iDeviceId, task.m_iTaskId, values);
        return InitializeDevice(task, connection) ? CMDCommon::MDERROR_SERIAL_NUMBER_CHANGED
                                                  : CMDCommon::MDERROR_COMMUNICATION;
    }
    if (!requested.IsClear()) {
        qWarning("Not all of setted MD_VALUEs supported by Brixel");
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    }
    // On success the event carries every value the task asked to set.
    PostEvent(task.m_iDeviceId, task.m_iTaskId, task.m_ValueSet);
    return CMDCommon::MDERROR_OK;
}

// In flatness mode only the device mode can be set; the first other value in the set order returns
// not supported, and values outside that order are caught after the loop.
int CMDBrixelDeviceController::ExecuteFlatnessSet(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    if (task.m_eMeasurementType == CMDCommon::MEASUREMENT_TYPE_SYSTEM)
        return CMDCommon::MDERROR_BAD_MEASUREMENT_TYPE;
    CJXValueSet requested = task.m_ValueSet;
    const CMDParameters parameters = task.m_Parameters;
    if (requested.IsSet(MD_VALUE_DEVICE_MODE))
        WriteSetting(MD_VALUE_DEVICE_MODE, parameters.GetInt(MD_VALUE_DEVICE_MODE));

    bool initialized = false;
    if (InitializeWhenNeeded(task, connection, ReinitializationMask(true), initialized) != 0)
        return CMDCommon::MDERROR_COMMUNICATION;

    for (EMDValue value : m_aValuesToSet) {
        if (GetAbort())
            return CMDCommon::MDERROR_ABORT;
        if (!requested.IsSet(value))
            continue;
        if (value != MD_VALUE_DEVICE_MODE)
            return CMDCommon::MDERROR_NOT_SUPPORTED;
        requested.Clear(MD_VALUE_DEVICE_MODE);
        WriteSetting(MD_VALUE_DEVICE_MODE, parameters.GetInt(MD_VALUE_DEVICE_MODE));
        // Entering the new mode needs a fresh initialization unless one already ran for this task.
        if (!initialized && !InitializeDevice(task, connection))
            return CMDCommon::MDERROR_COMMUNICATION;
    }
    if (!requested.IsClear()) {
        qWarning("Not all of setted MD_VALUEs supported by Brixel");
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    }
    PostEvent(task.m_iDeviceId, task.m_iTaskId, task.m_ValueSet);
    return CMDCommon::MDERROR_OK;
}

// Starts a sweep: initializes if needed, resets the point mode to 0 in the controller and the
// device's actual measurement, clears the sensor in measurement mode 0, waits, then sends the
// sweep request.
int CMDBrixelDeviceController::ExecuteStartSweep(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    bool initialized = false;
    if (InitializeWhenNeeded(task, connection, ReinitializationMask(true), initialized) != 0)
        return CMDCommon::MDERROR_COMMUNICATION;
    m_iPointMode = 0;
    m_Device.Obtain();
    m_Device.GetActualMeasurement()->SetValue(0, MD_VALUE_MODE, 1, 0);
    m_Device.Release();

    CMDBrixelClearTelegram clear;
    clear.SetRequestSensorMode(CMDCommon::MEASUREMENT_MODE_0);
    if (Exchange(clear, connection, clear.GetAnswerTimeout()) != 0)
        return CMDCommon::MDERROR_COMMUNICATION;
    MSleep(CLEAR_WAIT_MS);
    CMDBrixelSweepTelegram sweep;
    if (Exchange(sweep, connection, sweep.GetAnswerTimeout()) != 0)
        return CMDCommon::MDERROR_COMMUNICATION;
    return CMDCommon::MDERROR_OK;
}

// Clears the sensor in the measurement mode given by the task parameters, after initializing if
// needed, and waits before returning so the next request does not reach the sensor too early.
int CMDBrixelDeviceController::ExecuteReset(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    bool initialized = false;
    if (InitializeWhenNeeded(task, connection, ReinitializationMask(true), initialized) != 0)
        return CMDCommon::MDERROR_COMMUNICATION;
    CMDBrixelClearTelegram clear;
    clear.SetRequestSensorMode(
        static_cast<CMDCommon::EMeasurementMode>(task.m_Parameters.GetInt(MD_VALUE_MODE)));
    if (GetAbort())
        return CMDCommon::MDERROR_ABORT;
    if (Exchange(clear, connection, clear.GetAnswerTimeout()) != 0)
        return CMDCommon::MDERROR_COMMUNICATION;
    MSleep(CLEAR_WAIT_MS);
    return CMDCommon::MDERROR_OK;
}
