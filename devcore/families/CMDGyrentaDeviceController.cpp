#include "devcore/families/CMDGyrentaDeviceController.h"

#include "common/CJXBluetoothName.h"
#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/framework/CMDTask.h"
#include "devproto/CMDGyrentaInternalParametersTelegram.h"
#include "devproto/CMDGyrentaModeTelegram.h"
#include "devproto/CMDGyrentaVersionTelegram.h"

#include <QCoreApplication>
#include <QtDebug>

namespace {

const int GYRENTA_INIT_TIME_MS = 3000;
const double GYRENTA_UNDEFINED_ANGLE = -999.666;

} // namespace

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

CMDDeviceMeasurementData* CMDGyrentaDeviceController::AddDeviceMeasurement(const CMDTask& task)
{
    m_Device.Obtain();
    CMDDeviceMeasurementData* data = m_Device.AddMeasurementData(task.m_iTaskId, task.m_eMeasurementType);
    m_Device.Release();
    return data;
}

int CMDGyrentaDeviceController::ExecuteTask(const CMDTask& task, CMDActiveConnectionManager&)
{
    CMDDeviceMeasurementData* data = AddDeviceMeasurement(task);
    if (!data)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;

    switch (task.m_iTaskType) {
    case 0:
        return CMDCommon::MDERROR_OK;
    case 1:
        StartEvents(task, data);
        return CMDCommon::MDERROR_OK;
    case 2:
        StopEvents(task, data);
        return CMDCommon::MDERROR_OK;
    default:
        // Sleep and unknown kinds; takes, sets and sweeps join with their
        // exchanges.
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    }
}

void CMDGyrentaDeviceController::StartEvents(const CMDTask& task, CMDDeviceMeasurementData* data)
{
    m_bSweepRunning = false;
    m_bEventsStarted = true;
    GetAutoMeasureMask() = task.m_ValueSet;

    m_Device.Obtain();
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

    m_Device.Obtain();
    CopyDeviceStatus(m_LatestData, *m_Device.GetActualMeasurement());
    CopyDeviceStatus(m_LatestData, *data);
    m_Device.Release();

    PostEventSensor(new CJXEventSensor(
        task.m_iDeviceId, task.m_iTaskId, CJXValueSet(), CJXEventSensor::TASK_STATUS_DONE));
}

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

void CMDGyrentaDeviceController::CopyDeviceStatus(
    const CMDDeviceMeasurementData& source, CMDDeviceMeasurementData& target)
{
    CMDStatusSet status(44);
    if (source.GetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0) == 0)
        target.SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
}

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

void CMDGyrentaDeviceController::SetPowerOff()
{
    m_Device.Obtain();
    CMDStatusSet status(44);
    status << CMDCommon::DEVICE_STATUS_DEVICE_OFF;
    m_Device.GetActualMeasurement()->SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    static_cast<CMDDeviceMeasurementData&>(m_LatestData) = *m_Device.GetActualMeasurement();
    m_Device.Release();
}

int CMDGyrentaDeviceController::GetDeviceMode()
{
    int mode = 0;
    if (m_LatestData.GetValue(mode, JXCommonValues::MD_VALUE_DEVICE_MODE, 1, 0) == 0)
        return mode;
    return 1;
}

bool CMDGyrentaDeviceController::PostEventSensor(CJXEventSensor* event)
{
    if (!event) {
        qWarning("GYRENTA CONTROLLER: null sensor event!");
        return false;
    }
    if (GetAbort()) {
        delete event;
        return false;
    }
    QObject* receiver = m_Device.GetEventReceiver();
    if (!receiver) {
        delete event;
        qWarning("GYRENTA CONTROLLER: null event receiver list!");
        return false;
    }
    QCoreApplication::postEvent(receiver, event);
    return true;
}

int CMDGyrentaDeviceController::GetAveragingLevel(double averaging) const
{
    return m_Device.GetAveragingLevel(averaging);
}

double CMDGyrentaDeviceController::GetAveragingTime(int level) const
{
    return m_Device.GetAveragingTime(level);
}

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

int CMDGyrentaDeviceController::WaitAveragingTime()
{
    double averaging = 0.0;
    if (m_LatestData.GetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1, 0) != 0)
        averaging = GetAveragingTime(0);
    return Wait(averaging);
}

void CMDGyrentaDeviceController::PublishLatestData()
{
    m_Device.Obtain();
    *m_Device.GetActualMeasurement() = m_LatestData;
    m_Device.Release();
}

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
    bool commError = status.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR);
    const bool radio = CJXPort::IsRadioPort(port);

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

    CMDDeviceMeasurementData& actual = *m_Device.GetActualMeasurement();
    if (radio) {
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
    modeRequest.SetMeasurementMode(mode == 4 ? 2 : 1);
    modeRequest.SetAddress(address);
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

    m_LatestData.SetValue(parameters.m_SerialNumber, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0);
    m_LatestData.SetValue(parameters.m_dPlainDistance, JXCommonValues::MD_VALUE_PLAIN_DISTANCE, 1, 0);
    m_Linearization.FetchInternalParameters(parameters);
    m_Linearization.m_iCoordinateMode = coordinateMode;

    CMDStatusSet ready(44);
    ready << CMDCommon::DEVICE_STATUS_DEVICE_READY;
    m_LatestData.SetValue(ready, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    changed.Set(JXCommonValues::MD_VALUE_DEVICE_STATUS);
    PublishLatestData();
    PostEventSensor(new CJXEventSensor(task.m_iDeviceId, 0, changed, CJXEventSensor::TASK_STATUS_DONE));
    return true;
}
