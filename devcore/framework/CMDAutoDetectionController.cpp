/*
 * Finds sensors on one port for a detection task and records them in the device registry.
 * ExecuteTask marks the singleton running, then takes one of two paths. For a cable port it powers
 * the port and probes each requested type with a telegram. For a radio port it scans Bluetooth,
 * reuses known devices that are still connected, and probes the rest through the box controller.
 * Found ids go into m_DetectedDevices under m_Lock, which also guards the status, event receiver
 * and scan date. Probes and waits check the abort request, and EndRun posts the final event before
 * clearing the running flag that AbortAutoDetection waits on.
 */
#include "devcore/framework/CMDAutoDetectionController.h"

#include "common/CJXEventSensor.h"
#include "common/CJXPort.h"
#include "common/CJXSingleton.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/vesk/CMDVeskGyrDevice.h"
#include "devproto/CMDBrixelCommandSoftwareTypeTelegram.h"
#include "devproto/CMDGyrentaVersionTelegram.h"
#include "devproto/CMDValueSetPool.h"
#include "devproto/CMDVeskGyrTelegramDevInfo.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareBluetooth.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLinkedList>
#include <QMutexLocker>
#include <QThread>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <new>

namespace {

// Short enough that an abort request ends a probe's wait at once.
const int DETECTION_SLEEP_STEP_MS = 10;

// Sleeps in 10 ms steps and stops before the first step that would start after an abort request.
// For example, 25 ms runs as 10, 10 and 5.
void DetectionSleepUntilAbort(int ms, const std::atomic<bool>& abortRequested)
{
    while (ms > 0 && !abortRequested) {
        const int step = std::min(ms, DETECTION_SLEEP_STEP_MS);
        timespec wait { 0, step * 1000000L };
        while (nanosleep(&wait, &wait) != 0 && errno == EINTR) { }
        ms -= step;
    }
}

// A case-sensitive substring test, so the prefix may appear anywhere in the name.
bool DetectionNameHas(const QString& name, const char* prefix)
{
    return name.contains(QLatin1String(prefix), Qt::CaseSensitive);
}

// The adapter boxes and the module that carry a sensor's traffic.
bool DetectionBoxName(const QString& name)
{
    return DetectionNameHas(name, CJXBluetoothName::GetKobbelPrefixName())
        || DetectionNameHas(name, CJXBluetoothName::GetEXKobbelPrefixName())
        || DetectionNameHas(name, CJXBluetoothName::GetTarvixWirelessPrefixName());
}

// Type n is requested when bit n of the mask is set, so mask 6 requests types 1 and 2. Types
// outside 0..30 are never requested, which keeps the shift within an int.
bool DetectionTypeRequested(int mask, int type)
{
    return type >= 0 && type < 31 && (mask & (1 << type)) != 0;
}

// Both cable and radio runs try the types from lowest to highest within this range.
const int DETECTION_FIRST_TYPE = 1;
const int DETECTION_LAST_TYPE = 16;

} // namespace

CMDAutoDetectionController* CMDAutoDetectionController::s_pInstancePrivate = nullptr;
QMutex CMDAutoDetectionController::s_LockPrivate;
// Default times in milliseconds, shared by all runs and changeable while running.
std::atomic<int> CMDAutoDetectionController::s_iAbortPollMs { 100 };
std::atomic<int> CMDAutoDetectionController::s_iBrixelPowerOnWaitMs { 1500 };
std::atomic<int> CMDAutoDetectionController::s_iGyrentaPowerOnWaitMs { 3000 };
std::atomic<int> CMDAutoDetectionController::s_iVeskGyrPowerOnWaitMs { 2500 };
std::atomic<int> CMDAutoDetectionController::s_iBluetoothProbePauseMs { 1000 };
// MSleep goes through this pointer, so the abortable wait can be replaced.
void (*CMDAutoDetectionController::s_pfnSleepUntilAbortMs)(int, const std::atomic<bool>&)
    = DetectionSleepUntilAbort;
const int CMDAutoDetectionController::DETECTION_DEVICE_ID;
const int CMDAutoDetectionController::CABLE_ANSWER_TIMEOUT_MS;

CMDAutoDetectionController::CMDAutoDetectionController()
    : m_iStatus(STATUS_IDLE)
    , m_pEventReceiver(nullptr)
    , m_bAbortRequested(false)
    , m_bRunning(false)
{
}

CMDAutoDetectionController::~CMDAutoDetectionController() = default;

CMDAutoDetectionController* CMDAutoDetectionController::GetInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    // Created once under the lock with nothrow new, so callers get null if allocation fails.
    if (!s_pInstancePrivate)
        s_pInstancePrivate = new (std::nothrow) CMDAutoDetectionController;
    return s_pInstancePrivate;
}

void CMDAutoDetectionController::DeleteInstance()
{
    // A later GetInstance call creates a fresh controller.
    QMutexLocker locker(&s_LockPrivate);
    delete s_pInstancePrivate;
    s_pInstancePrivate = nullptr;
}

int CMDAutoDetectionController::GetAutodetectionStatus() const
{
    QMutexLocker locker(&m_Lock);
    return m_iStatus;
}

void CMDAutoDetectionController::SetAutodectionStatusTaskInQueue()
{
    QMutexLocker locker(&m_Lock);
    // A running scan keeps its status; any other status becomes queued.
    if (m_iStatus != STATUS_RUNNING)
        m_iStatus = STATUS_QUEUED;
}

void CMDAutoDetectionController::RestoreAutodetectionStatus(int previous)
{
    QMutexLocker locker(&m_Lock);
    // Only the queued state is undone, so a run that has started or ended since keeps its status.
    if (m_iStatus == STATUS_QUEUED)
        m_iStatus = previous;
}

QObject* CMDAutoDetectionController::GetAutodetectEventReceiver() const
{
    QMutexLocker locker(&m_Lock);
    return m_pEventReceiver;
}

void CMDAutoDetectionController::SetAutodetectEventReceiver(QObject* receiver)
{
    QMutexLocker locker(&m_Lock);
    m_pEventReceiver = receiver;
}

int CMDAutoDetectionController::GetNumberOfAutodetectedDevices() const
{
    QMutexLocker locker(&m_Lock);
    return m_DetectedDevices.size();
}

QLinkedList<int> CMDAutoDetectionController::GetAutodetectedDevices() const
{
    QMutexLocker locker(&m_Lock);
    return m_DetectedDevices;
}

QDateTime CMDAutoDetectionController::GetScanDate() const
{
    QMutexLocker locker(&m_Lock);
    return m_ScanDate;
}

void CMDAutoDetectionController::AbortAutoDetection()
{
    // Without a running scan, only the request is cleared. Otherwise the caller polls every
    // s_iAbortPollMs, 100 ms by default, until the run stops.
    if (m_bRunning) {
        m_bAbortRequested = true;
        // The run clears the request when it stops.
        while (m_bRunning && m_bAbortRequested)
            QThread::msleep(ulong(s_iAbortPollMs.load()));
    }
    m_bAbortRequested = false;
}

int CMDAutoDetectionController::AddAutodetectedDeviceDescription(const CMDDeviceDescription& description)
{
    // The result is the registry's id for the description, or -1 when there is no registry.
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    if (!registry)
        return -1;
    return registry->AddDeviceDescription(description, false);
}

bool CMDAutoDetectionController::PostEventSensor(CJXEventSensor* event)
{
    if (!event) {
        qWarning("CMDAutoDetectionController::PostEventSensor() null sensor event!");
        return false;
    }
    QObject* receiver = GetAutodetectEventReceiver();
    // Qt takes ownership of a posted event. When the event cannot be posted it is deleted here, so
    // the caller never keeps it either way.
    if (QCoreApplication::instance() && receiver) {
        QCoreApplication::postEvent(receiver, event);
        return true;
    }
    qWarning("CMDAutoDetectionController::PostEventSensor() -  null event receiver!");
    delete event;
    return false;
}

void CMDAutoDetectionController::MSleep(int ms)
{
    // Once an abort is requested, every abortable wait returns at once. MSleepForced below waits
    // regardless.
    if (m_bAbortRequested)
        return;
    s_pfnSleepUntilAbortMs(ms, m_bAbortRequested);
}

void CMDAutoDetectionController::MSleepForced(int ms)
{
    CMDBaseDeviceController::MSleep(ms);
}

int CMDAutoDetectionController::GetDeviceInitTime(int type) const
{
    // The settle time given to TransmitTelegram after a Bluetooth connect. It is short for these
    // types, zero for the next group, and long for every other type, such as Gyrenta.
    switch (type) {
    case CMDCommon::DEVICE_TYPE_BRIXEL:
    case CMDCommon::DEVICE_TYPE_VESKGYR:
    case CMDCommon::DEVICE_TYPE_TN8:
        return CMDKobbelDeviceController::s_iShortInitTimeMs;
    case CMDCommon::DEVICE_TYPE_MITUTOYO:
    case CMDCommon::DEVICE_TYPE_GEO:
    case CMDCommon::DEVICE_TYPE_VESK:
    case CMDCommon::DEVICE_TYPE_VESP:
    case CMDCommon::DEVICE_TYPE_RFID_SCANNER:
        return 0;
    default:
        return CMDKobbelDeviceController::s_iLongInitTimeMs;
    }
}

bool CMDAutoDetectionController::CheckBrixelCommandSoftwareTypeTelegram(
    const CMDBrixelCommandSoftwareTypeTelegram& telegram) const
{
    // Only these three software types count as a Brixel answer.
    const int type = telegram.m_iSoftwareType;
    return type == -1024 || type == -9136 || type == -9216;
}

bool CMDAutoDetectionController::CheckGyrentaVersionTelegram(const CMDGyrentaVersionTelegram& telegram) const
{
    // The version string may appear anywhere across the five text fields, so they are joined
    // before the search.
    const QString text
        = telegram.m_TextA + telegram.m_TextB + telegram.m_TextC + telegram.m_TextD + telegram.m_TextE;
    return text.contains(CMDGyrentaVersionTelegram::GetVersionString(), Qt::CaseSensitive);
}

int CMDAutoDetectionController::RegisterFound(
    CMDActiveConnectionManager& connection, CMDCommon::EDeviceType type, const CJXBluetoothItem* device)
{
    // Cable finds carry no Bluetooth data. Every find is stamped with the current time.
    CMDDeviceDescription description(type);
    description.StorePort(connection.GetCommunicationPort());
    if (device) {
        description.StoreBluetoothAddress(device->GetAddress());
        description.StoreBluetoothName(device->GetDeviceName());
    }
    description.StoreScanTime(QDateTime::currentDateTime());
    return AddAutodetectedDeviceDescription(description);
}

void CMDAutoDetectionController::WaitForPowerOn(int thresholdMs, int msSincePowerOn)
{
    // Measured from power-on: a threshold of 1500 with 400 ms elapsed sleeps 1100 ms, and past the
    // threshold nothing waits.
    if (msSincePowerOn < thresholdMs)
        MSleep(thresholdMs - msSincePowerOn);
}

int CMDAutoDetectionController::DetectCableBrixel(CMDActiveConnectionManager& connection, int msSincePowerOn)
{
    WaitForPowerOn(s_iBrixelPowerOnWaitMs, msSincePowerOn);
    if (IsAbortRequested())
        return -1;
    CMDBrixelCommandSoftwareTypeTelegram telegram;
    // Cable probes pass address 0, no name, no settle time and default parameters. A find needs
    // result 0 and an accepted software type.
    const int result = TransmitTelegram(
        telegram, connection, 0, QString(), 0, CMDCommunicationParameters(), CABLE_ANSWER_TIMEOUT_MS, true);
    if (result != 0 || !CheckBrixelCommandSoftwareTypeTelegram(telegram))
        return -1;
    return RegisterFound(connection, CMDCommon::DEVICE_TYPE_BRIXEL, nullptr);
}

int CMDAutoDetectionController::DetectCableGyrenta(CMDActiveConnectionManager& connection, int msSincePowerOn)
{
    WaitForPowerOn(s_iGyrentaPowerOnWaitMs, msSincePowerOn);
    if (IsAbortRequested())
        return -1;
    CMDGyrentaVersionTelegram telegram;
    const int result = TransmitTelegram(
        telegram, connection, 0, QString(), 0, CMDCommunicationParameters(), CABLE_ANSWER_TIMEOUT_MS, true);
    if (result != 0 || !CheckGyrentaVersionTelegram(telegram))
        return -1;
    return RegisterFound(connection, CMDCommon::DEVICE_TYPE_GYRENTA, nullptr);
}

int CMDAutoDetectionController::DetectCableVeskGyr(CMDActiveConnectionManager& connection, int msSincePowerOn)
{
    const CMDCommunicationParameters parameters
        = CMDVeskGyrDevice().GetParams(connection.GetCommunicationPort());
    // There are two tries, and both use the same msSincePowerOn, so the second repeats the first
    // wait before sending again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        WaitForPowerOn(s_iVeskGyrPowerOnWaitMs, msSincePowerOn);
        if (IsAbortRequested())
            return -1;
        // The wire buffer is free once the request is sent: the answer comes
        // into it and is unstuffed into the other one.
        CMDVeskGyrTelegramDevInfo telegram(0, m_AnswerBuffer, m_SecondBuffer);
        if (TransmitTelegram(telegram, connection, 0, QString(), 0, parameters, CABLE_ANSWER_TIMEOUT_MS, true)
            == 0)
            return RegisterFound(connection, CMDCommon::DEVICE_TYPE_VESKGYR, nullptr);
    }
    return -1;
}

int CMDAutoDetectionController::DetectBluetoothVeskGyrDevice(
    CMDActiveConnectionManager& connection, const CJXBluetoothItem& device)
{
    // Only box names are probed. The link is dropped while Bluetooth stays started, whether the
    // mode switch fails or the probe runs.
    if (!DetectionBoxName(device.GetDeviceName()))
        return -1;
    if (IsAbortRequested())
        return -1;
    // For a radio port, SetPortPower only checks that a hardware unit exists.
    connection.SetPortPower(true);
    if (SetBluetoothDeviceMode(connection, device, CMDCommon::DEVICE_TYPE_VESKGYR) != 0) {
        connection.PureDisconnectBTPort();
        return -1;
    }
    int id = -1;
    CMDVeskGyrTelegramDevInfo telegram(0, m_AnswerBuffer, m_SecondBuffer);
    // Sent with the box's sensor line parameters and the telegram's own answer timeout instead of
    // the cable timeout.
    const int result = TransmitTelegram(telegram, connection, device.GetAddress(), device.GetDeviceName(),
        GetDeviceInitTime(CMDCommon::DEVICE_TYPE_VESKGYR), m_KobbelController.GetSensorCommunicationParams(),
        telegram.GetAnswerTimeout(), true);
    if (result == 0) {
        // Whatever type was asked for: behind a box only VeskGyr sensors answer this.
        id = RegisterFound(connection, CMDCommon::DEVICE_TYPE_VESKGYR, &device);
        qDebug("CMDAutoDetectionController::DetectBluetoothVeskGyrDevice() Vesk GYR detected :)");
    }
    connection.PureDisconnectBTPort();
    return id;
}

int CMDAutoDetectionController::DetectCableDevice(
    CMDActiveConnectionManager& connection, int type, int msSincePowerOn)
{
    int id = -1;
    switch (type) {
    case CMDCommon::DEVICE_TYPE_BRIXEL:
        id = DetectCableBrixel(connection, msSincePowerOn);
        break;
    case CMDCommon::DEVICE_TYPE_GYRENTA:
        id = DetectCableGyrenta(connection, msSincePowerOn);
        break;
    case CMDCommon::DEVICE_TYPE_VESKGYR:
        id = DetectCableVeskGyr(connection, msSincePowerOn);
        break;
    default:
        break;
    }
    // The port is closed after every probe, found or not, so the next type starts on a freshly
    // opened link. Types without a cable probe give -1.
    connection.ClosePort();
    return id;
}

int CMDAutoDetectionController::DetectBluetoothDevice(
    CMDActiveConnectionManager& connection, const CJXBluetoothItem& device, int type)
{
    // Every type here except Brixel and Gyrenta uses the VeskGyr probe, so in a radio run the
    // lowest requested of them decides the result.
    switch (type) {
    case CMDCommon::DEVICE_TYPE_BRIXEL:
        return DetectBluetoothBrixel(connection, device);
    case CMDCommon::DEVICE_TYPE_GYRENTA:
        return DetectBluetoothGyrenta(connection, device);
    case CMDCommon::DEVICE_TYPE_MITUTOYO:
    case CMDCommon::DEVICE_TYPE_PX62:
    case CMDCommon::DEVICE_TYPE_SLOPIRA:
    case CMDCommon::DEVICE_TYPE_BD_MODULE:
    case CMDCommon::DEVICE_TYPE_TREMBIT:
    case CMDCommon::DEVICE_TYPE_GEO:
    case CMDCommon::DEVICE_TYPE_VESK:
    case CMDCommon::DEVICE_TYPE_VESKGYR:
        return DetectBluetoothVeskGyrDevice(connection, device);
    default:
        return -1;
    }
}

int CMDAutoDetectionController::SetBluetoothDeviceMode(
    CMDActiveConnectionManager& connection, const CJXBluetoothItem& device, int type)
{
    // Non-box names fail here. A name carrying only the Slopira prefix passes the Brixel and
    // Gyrenta name filters but still ends with -1 after disconnecting.
    if (!DetectionBoxName(device.GetDeviceName()))
        return -1;
    // The box controller keeps this address and name for the InitializeKobbel call that follows.
    // Callers treat 0 from it as success.
    m_KobbelController.SetBluetoothAddress(device.GetAddress());
    m_KobbelController.SetBluetoothName(device.GetDeviceName());
    return m_KobbelController.InitializeKobbel(connection, CMDCommon::EDeviceType(type));
}

int CMDAutoDetectionController::DetectBluetoothBrixel(
    CMDActiveConnectionManager& connection, const CJXBluetoothItem& device)
{
    const QString& name = device.GetDeviceName();
    if (!DetectionBoxName(name) && !DetectionNameHas(name, CJXBluetoothName::GetSlopiraPrefixName()))
        return -1;
    if (IsAbortRequested())
        return -1;
    connection.SetPortPower(true);
    int id = -1;
    if (SetBluetoothDeviceMode(connection, device, CMDCommon::DEVICE_TYPE_BRIXEL) == 0) {
        CMDBrixelCommandSoftwareTypeTelegram telegram;
        const CMDCommunicationParameters parameters;
        const int settle = GetDeviceInitTime(CMDCommon::DEVICE_TYPE_BRIXEL);
        int result = TransmitTelegram(telegram, connection, device.GetAddress(), name, settle, parameters,
            CABLE_ANSWER_TIMEOUT_MS, true);
        // One retry when the first exchange fails and no abort is pending.
        if (result != 0 && !IsAbortRequested())
            result = TransmitTelegram(telegram, connection, device.GetAddress(), name, settle, parameters,
                CABLE_ANSWER_TIMEOUT_MS, true);
        if (result == 0 && !IsAbortRequested() && CheckBrixelCommandSoftwareTypeTelegram(telegram)) {
            id = RegisterFound(connection, CMDCommon::DEVICE_TYPE_BRIXEL, &device);
            qDebug("CMDAutoDetectionController::DetectBluetoothBrixel() brixel detected :) ");
        }
    }
    connection.PureDisconnectBTPort();
    // A pause after each Brixel or Gyrenta box probe. MSleep skips it once an abort is requested.
    MSleep(s_iBluetoothProbePauseMs);
    return id;
}

int CMDAutoDetectionController::DetectBluetoothGyrenta(
    CMDActiveConnectionManager& connection, const CJXBluetoothItem& device)
{
    const QString& name = device.GetDeviceName();
    if (!DetectionBoxName(name) && !DetectionNameHas(name, CJXBluetoothName::GetSlopiraPrefixName()))
        return -1;
    if (IsAbortRequested())
        return -1;
    connection.SetPortPower(true);
    int id = -1;
    if (SetBluetoothDeviceMode(connection, device, CMDCommon::DEVICE_TYPE_GYRENTA) == 0) {
        CMDGyrentaVersionTelegram telegram;
        const int result = TransmitTelegram(telegram, connection, device.GetAddress(), name,
            GetDeviceInitTime(CMDCommon::DEVICE_TYPE_GYRENTA), CMDCommunicationParameters(),
            CABLE_ANSWER_TIMEOUT_MS, true);
        if (result == 0 && !IsAbortRequested() && CheckGyrentaVersionTelegram(telegram)) {
            id = RegisterFound(connection, CMDCommon::DEVICE_TYPE_GYRENTA, &device);
            qDebug("CMDAutoDetectionController::DetectBluetoothGyrenta() GYRENTA detected :) ");
        }
    }
    connection.PureDisconnectBTPort();
    MSleep(s_iBluetoothProbePauseMs);
    return id;
}

int CMDAutoDetectionController::AbortRun()
{
    // The non-OK result makes ExecuteTask end the run as idle instead of finished.
    return CMDCommon::MDERROR_ABORT;
}

void CMDAutoDetectionController::AppendDetected(int id)
{
    QMutexLocker locker(&m_Lock);
    m_DetectedDevices.append(id);
}

void CMDAutoDetectionController::PostDetectionEvent(int taskId)
{
    // Each event carries the detection device id, the task id, an empty value set and a done
    // status.
    PostEventSensor(new CJXEventSensor(
        DETECTION_DEVICE_ID, taskId, CMDValueSetPool::Empty(), CJXEventSensor::TASK_STATUS_DONE));
}

int CMDAutoDetectionController::RunCableDetection(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    connection.SetPortPower(true);
    // Started right after power-on, so each probe waits only what its own delay still needs. After
    // a 1500 ms Brixel wait, a Gyrenta probe waits about 1500 ms more to reach 3000.
    QElapsedTimer sincePowerOn;
    sincePowerOn.start();
    for (int type = DETECTION_FIRST_TYPE; type <= DETECTION_LAST_TYPE; ++type) {
        if (IsAbortRequested())
            return AbortRun();
        if (!DetectionTypeRequested(task.m_iArgument, type))
            continue;
        const int id = DetectCableDevice(connection, type, int(sincePowerOn.elapsed()));
        if (id >= 0)
            AppendDetected(id);
    }
    return CMDCommon::MDERROR_OK;
}

int CMDAutoDetectionController::RunRadioDetection(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    const int mask = task.m_iArgument;
    // ExecuteTask switches the LED off again, also after an abort.
    CJXHardwareBluetooth::SetBluetoothLedScanInProgress(true);
    const QLinkedList<CJXBluetoothItem> scanned = connection.ScanBluetoothDevices();
    const QLatin1String exPrefix(CJXBluetoothName::GetEXKobbelPrefixName());
    const CMDSensorModel::EExMode exMode = CMDSensorModel::GetExMode();
    QLinkedList<CJXBluetoothItem> devices;
    for (const CJXBluetoothItem& item : scanned) {
        if (IsAbortRequested())
            return AbortRun();
        // The ex-only mode keeps names with the ex box prefix, non-ex-only drops them, and any
        // other mode keeps every scanned device.
        const bool ex = item.GetDeviceName().contains(exPrefix, Qt::CaseSensitive);
        if ((exMode == CMDSensorModel::EX_MODE_EX_ONLY && !ex)
            || (exMode == CMDSensorModel::EX_MODE_NON_EX_ONLY && ex))
            continue;
        devices.append(item);
    }

    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    Q3ValueList<int> known;
    if (registry)
        registry->GetAvailableBTDevices(known);
    // seen[k] records whether known[k] turned up in this run. Entries still false at the end are
    // marked unavailable.
    QVector<bool> seen(int(known.count()), false);
    CJXHardwareBluetooth* bluetooth = CJXHardware::GetHardwareBluetooth();

    for (const CJXBluetoothItem& device : qAsConst(devices)) {
        if (IsAbortRequested())
            return AbortRun();
        // The first known device of a requested type with this address and name.
        int match = -1;
        CMDCommon::EDeviceType matchType = CMDCommon::DEVICE_TYPE_NONE;
        CJXPort::EPort matchPort = CJXPort::PORT_NONE;
        for (int k = 0; registry && k < int(known.count()); ++k) {
            const CMDDeviceDescription* description = registry->GetDeviceDescription(known[uint(k)]);
            if (!description)
                continue;
            if (description->GetBluetoothAddress() == device.GetAddress()
                && description->GetBluetoothName() == device.GetDeviceName()
                && DetectionTypeRequested(mask, description->m_eDeviceType)) {
                match = k;
                matchType = description->m_eDeviceType;
                matchPort = description->GetCommunicationPort();
                break;
            }
        }
        // A known device still connected on its port is not probed. Its entry is refreshed and its
        // id counted, with no detection event.
        if (match >= 0 && bluetooth && bluetooth->IsDeviceConnected(matchPort, device.GetAddress())) {
            if (CMDDeviceDescription* description = registry->GetDeviceDescription(known[uint(match)])) {
                description->StoreScanTime(QDateTime::currentDateTime());
                description->StoreAvailable(true);
            }
            seen[match] = true;
            AppendDetected(known[uint(match)]);
            continue;
        }
        // The first probe that finds something ends the type loop for this device.
        for (int type = DETECTION_FIRST_TYPE; type <= DETECTION_LAST_TYPE; ++type) {
            if (IsAbortRequested())
                return AbortRun();
            if (!DetectionTypeRequested(mask, type))
                continue;
            const int id = DetectBluetoothDevice(connection, device, type);
            if (IsAbortRequested())
                return AbortRun();
            if (id < 0)
                continue;
            AppendDetected(id);
            // The registry merges a device of a known type and address into
            // its entry: seen in this run, under the name it has now.
            for (int k = 0; registry && k < int(known.count()); ++k) {
                if (known[uint(k)] != id)
                    continue;
                seen[k] = true;
                if (CMDDeviceDescription* description = registry->GetDeviceDescription(id))
                    description->StoreBluetoothName(device.GetDeviceName());
            }
            // An event is posted for a device with no known entry, or when the probe confirms the
            // known entry's type. A known device found as another type does not mark its matched
            // entry available here.
            if (match < 0) {
                PostDetectionEvent(task.m_iTaskId);
            } else if (type == matchType) {
                seen[match] = true;
                if (CMDDeviceDescription* description = registry->GetDeviceDescription(known[uint(match)]))
                    description->StoreAvailable(true);
                PostDetectionEvent(task.m_iTaskId);
            }
            break;
        }
    }
    // Reached only when scanning ran to its end; an abort returns earlier and leaves availability
    // unchanged.
    for (int k = 0; registry && k < int(known.count()); ++k) {
        if (seen[k])
            continue;
        if (CMDDeviceDescription* description = registry->GetDeviceDescription(known[uint(k)]))
            description->StoreAvailable(false);
    }
    return CMDCommon::MDERROR_OK;
}

int CMDAutoDetectionController::ExecuteTask(const CMDTask& task, CMDActiveConnectionManager& connection)
{
    CJXSingleton<CJXHardware>::GetInstance();
    // Bluetooth hardware is required even for cable runs.
    if (!CJXHardware::GetHardwareBluetooth()) {
        // The model marked the run queued: without the end event and the
        // idle status it would count as busy for good.
        EndRun(task.m_iTaskId, STATUS_IDLE);
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    }
    // Link resets stay disabled for the whole run and are enabled again afterwards, also after an
    // abort.
    connection.SetResetEnableFlag(false);
    {
        // Reset under the lock before any work: a stale abort request is dropped, the found ids
        // are emptied, and the scan date is set to the start time.
        QMutexLocker locker(&m_Lock);
        m_bAbortRequested = false;
        m_bRunning = true;
        m_iStatus = STATUS_RUNNING;
        m_DetectedDevices.clear();
        m_ScanDate = QDateTime::currentDateTime();
    }
    const bool radio = CJXPort::IsRadioPort(task.m_ePort);
    const int result = radio ? RunRadioDetection(task, connection) : RunCableDetection(task, connection);
    if (radio)
        CJXHardwareBluetooth::SetBluetoothLedScanInProgress(false);
    connection.SetResetEnableFlag(true);
    // Finished only for a complete run; an abort ends as idle.
    EndRun(task.m_iTaskId, result == CMDCommon::MDERROR_OK ? STATUS_FINISHED : STATUS_IDLE);
    return result;
}

void CMDAutoDetectionController::EndRun(int taskId, int status)
{
    {
        QMutexLocker locker(&m_Lock);
        m_iStatus = status;
    }
    PostDetectionEvent(taskId);
    // Last: AbortAutoDetection returns once this is false, and the model
    // deletes this controller right after.
    m_bRunning = false;
}
