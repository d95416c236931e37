/*
 * Provides the base device: it owns the system and user measurement lists, guards them with a
 * device lock, and turns requests such as take, set, clear, logging, sleep and events into CMDTask
 * objects that go to the CMDTaskThread dispatcher. The device lock counts acquisitions per thread
 * in t_iDeviceLocksHeld, and DeviceLocker ties one acquisition to one scope. Lookups resolve
 * measurement id 0 to the actual measurement and search the user list before the system list. The
 * counter of ordered set tasks rises in SetValue before a task is queued and falls through
 * DecreaseOrderedSetTask. An atomic holds at most one cancelled measurement id, with -1 meaning
 * none. Many capability queries return empty or not-supported defaults.
 */
#include "devcore/framework/CMDDevice.h"

#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDKobbelDeviceController.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/framework/CMDTaskThread.h"
#include "devproto/CMDValueSetPool.h"

#include <QtDebug>

namespace {

// Counts, for the calling thread, the device locks it holds across all devices. Nested locking by
// the same thread, as in AddMeasurementData, counts once per acquisition.
thread_local int t_iDeviceLocksHeld = 0;

const double DEVICE_UNDEFINED_VALUE = -999.666;

const char* DeviceListName(CMDCommon::EMeaurementType type)
{
    return type == CMDCommon::MEASUREMENT_TYPE_USER ? "user" : "system";
}

void DeviceWarnAdded(int measurementId, CMDCommon::EMeaurementType type)
{
    qWarning("### CMDDevice::AddMeasurementData() measurement ID = %d type = \"%s\" was added to the list",
        measurementId, DeviceListName(type));
}

} // namespace

// Holds the device lock for one scope.
class CMDDevice::DeviceLocker {
public:
    // Locks in the constructor and unlocks in the destructor, so every return path in a locked
    // method releases the lock.
    explicit DeviceLocker(const CMDDevice& device)
        : m_Device(device)
    {
        m_Device.LockDevice();
    }
    ~DeviceLocker() { m_Device.UnlockDevice(); }

private:
    const CMDDevice& m_Device;
};

Q3ValueList<CJXPort::EPort> CMDDevice::s_aPorts;

// The turn-off timeout starts at 60000 ms. A cancelled id of -1 means no cancellation is pending.
CMDDevice::CMDDevice(CMDCommon::EDeviceType type)
    : CMDDeviceInterface()
    , CMDDeviceDescription(type)
    , m_iTurnOffTimeout(60000)
    , m_pKobbelController(nullptr)
    , m_llOrderedSetTasks(0)
    , m_iCancelledMeasurementId(-1)
    , m_bDeleteDevice(false)
{
    Init();
}

// Both lists own their entries, and the device owns the box controller, so all of them are deleted
// with the device.
CMDDevice::~CMDDevice()
{
    for (uint i = 0; i < m_SystemMeasurements.count(); ++i)
        delete m_SystemMeasurements[i];
    for (uint i = 0; i < m_UserMeasurements.count(); ++i)
        delete m_UserMeasurements[i];
    m_SystemMeasurements.clear();
    m_UserMeasurements.clear();
    delete m_pKobbelController;
}

// Resets the count of ordered set tasks every time it is called.
void CMDDevice::Init()
{
    m_llOrderedSetTasks = 0;
    // Called again, the box controller stays: others may hold it already.
    if (m_pKobbelController) {
        m_pKobbelController->SetBluetoothAddress(CMDDeviceDescription::GetBluetoothAddress());
        m_pKobbelController->SetBluetoothName(CMDDeviceDescription::GetBluetoothName());
        return;
    }
    m_pKobbelController = new CMDKobbelDeviceController(
        CMDDeviceDescription::GetBluetoothAddress(), CMDDeviceDescription::GetBluetoothName());
}

void CMDDevice::LockDevice() const
{
    m_DeviceLock.lock();
    // The counter changes only while the mutex is held: it is incremented after locking and
    // decremented before unlocking.
    ++t_iDeviceLocksHeld;
}

void CMDDevice::UnlockDevice() const
{
    --t_iDeviceLocksHeld;
    m_DeviceLock.unlock();
}

int CMDDevice::GetDeviceLocksHeld()
{
    return t_iDeviceLocksHeld;
}

// Exposes the device lock for holding it across several calls. Each Obtain needs a matching
// Release on the same thread.
void CMDDevice::Obtain()
{
    LockDevice();
}

void CMDDevice::Release()
{
    UnlockDevice();
}

bool CMDDevice::Abort()
{
    return false;
}

Q3ValueList<CJXPort::EPort> CMDDevice::GetAvailablePorts()
{
    return s_aPorts;
}

// Relies on the available averagings being in ascending order. With {1,4,16}, an input of 3 gives
// 4 (distance 2 against 1), and 2.5 also gives 4 because ties go to the upper value. An empty list
// returns the input unchanged, and a single entry is always returned.
double CMDDevice::FindNearestAvailableAveraging(double averaging)
{
    const Q3ValueList<double> averagings = GetAvailableAveragings();
    if (averagings.isEmpty())
        return averaging;
    if (averagings.size() == 1 || averaging < averagings.first())
        return averagings.first();
    if (averaging > averagings.last())
        return averagings.last();
    for (int i = 1; i < averagings.size(); ++i) {
        const double lower = averagings.at(i - 1);
        const double upper = averagings.at(i);
        if (averaging <= upper)
            return (averaging - lower < upper - averaging) ? lower : upper;
    }
    return averagings.last();
}

CJXPort::EPort CMDDevice::GetCommunicationPort() const
{
    return CMDDeviceDescription::GetCommunicationPort();
}

bool CMDDevice::SetCommunicationPort(CJXPort::EPort port)
{
    StorePort(port);
    return true;
}

QString CMDDevice::GetCommunicationPortName(bool shortName) const
{
    return CMDDeviceDescription::GetCommunicationPortName(shortName);
}

int CMDDevice::GetAddress() const
{
    return GetSensorAddress();
}

void CMDDevice::SetAddress(int address)
{
    StoreSensorAddress(address);
}

CMDCommon::EDeviceType CMDDevice::GetDeviceType() const
{
    return m_eDeviceType;
}

// The actual data lives as long as the device and its axis count never
// changes, so no lock is needed.
int CMDDevice::GetAxisCount() const
{
    const CMDDeviceMeasurementData* actual = GetActualMeasurement();
    return actual ? actual->GetAxisCount() : 0;
}

// Checks that the id belongs to the table for T, then checks the axis range from 0 to GetAxisCount
// inclusive (a device with 2 axes accepts 0, 1 and 2), then resolves the measurement. Only then
// does it read the value under the device lock.
template <typename T>
int CMDDevice::GetTypedValue(
    T& value, int measurementId, EMDValue id, int axis, int index, const CJXValueSet& typeSet)
{
    DeviceLocker locker(*this);
    // Warns about identifiers outside the table.
    if (!typeSet.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    if (axis < 0 || axis > GetAxisCount())
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    const CMDDeviceMeasurementData* data = FindMeasurement(measurementId);
    if (!data)
        return CMDCommon::MDERROR_NO_MEASUREMENT;
    return data->GetValue(value, id, axis, index);
}

// Each overload passes the mask that matches its value type, so an id of another type is rejected
// with a data format error.
int CMDDevice::GetValue(double& value, int measurementId, EMDValue id, int axis, int index)
{
    return GetTypedValue(
        value, measurementId, id, axis, index, CMDDeviceMeasurementData::GetDoubleValueSetMask());
}

int CMDDevice::GetValue(int& value, int measurementId, EMDValue id, int axis, int index)
{
    return GetTypedValue(
        value, measurementId, id, axis, index, CMDDeviceMeasurementData::GetIntValueSetMask());
}

int CMDDevice::GetValue(QString& value, int measurementId, EMDValue id, int axis, int index)
{
    return GetTypedValue(
        value, measurementId, id, axis, index, CMDDeviceMeasurementData::GetStringValueSetMask());
}

int CMDDevice::GetValue(CMDStatusSet& value, int measurementId, EMDValue id, int axis, int index)
{
    return GetTypedValue(
        value, measurementId, id, axis, index, CMDDeviceMeasurementData::GetStatusValueSetMask());
}

// Unlike GetValue, this does not check the id against a type mask; the measurement data answers
// for any id.
int CMDDevice::GetValueCount(int measurementId, EMDValue id, int axis)
{
    DeviceLocker locker(*this);
    if (axis < 0 || axis > GetAxisCount())
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    const CMDDeviceMeasurementData* data = FindMeasurement(measurementId);
    if (!data)
        return CMDCommon::MDERROR_NO_MEASUREMENT;
    return data->GetValueCount(id, axis);
}

// Kinds 0 to 3 index the data's value set masks. Any other kind, or an unknown measurement, gives
// the empty set.
CJXValueSet CMDDevice::GetMeasurementMask(int measurementId, int kind)
{
    DeviceLocker locker(*this);
    const CMDDeviceMeasurementData* data = FindMeasurement(measurementId);
    if (data && kind >= 0 && kind <= 3)
        return data->m_aValueSetMask[kind];
    return CMDValueSetPool::Empty();
}

// Reads axis 1, index 0 of the actual measurement. A missing measurement or any non-zero result
// gives an empty string.
QString CMDDevice::GetSerialNumber()
{
    DeviceLocker locker(*this);
    QString serial;
    const CMDDeviceMeasurementData* actual = GetActualMeasurement();
    if (!actual || actual->GetValue(serial, JXCommonValues::MD_VALUE_SERIAL_NUMBER, 1, 0) != 0)
        return QString();
    return serial;
}

// Only the listed data is searched, so id 0 does not match the actual measurement here.
bool CMDDevice::IsYourMeasurement(int measurementId)
{
    DeviceLocker locker(*this);
    return GetMeasurementData(measurementId, CMDCommon::MEASUREMENT_TYPE_SYSTEM)
        || GetMeasurementData(measurementId, CMDCommon::MEASUREMENT_TYPE_USER);
}

// Position 0 is the oldest entry, because AddMeasurementData appends new data and drops entries
// from the front. An out-of-range position gives 0.
int CMDDevice::GetSystemMeasurementId(int position)
{
    DeviceLocker locker(*this);
    if (position < 0 || position >= int(m_SystemMeasurements.count()))
        return 0;
    return m_SystemMeasurements[uint(position)]->m_iMeasurementId;
}

int CMDDevice::GetUserMeasurementId(int position)
{
    DeviceLocker locker(*this);
    if (position < 0 || position >= int(m_UserMeasurements.count()))
        return 0;
    return m_UserMeasurements[uint(position)]->m_iMeasurementId;
}

// Any type other than user selects the system list, so callers check the type first.
Q3PtrList<CMDDeviceMeasurementData>& CMDDevice::ListOf(CMDCommon::EMeaurementType type)
{
    return type == CMDCommon::MEASUREMENT_TYPE_USER ? m_UserMeasurements : m_SystemMeasurements;
}

// Searches from the newest entry back, so when an id appears twice the most recently added data
// wins.
CMDDeviceMeasurementData* CMDDevice::GetMeasurementData(int measurementId, CMDCommon::EMeaurementType type)
{
    if (type != CMDCommon::MEASUREMENT_TYPE_SYSTEM && type != CMDCommon::MEASUREMENT_TYPE_USER)
        return nullptr;
    const Q3PtrList<CMDDeviceMeasurementData>& list = ListOf(type);
    for (int i = int(list.count()) - 1; i >= 0; --i) {
        if (list[uint(i)]->m_iMeasurementId == measurementId)
            return list[uint(i)];
    }
    return nullptr;
}

// Id 0 means the actual measurement. Other ids are looked up in the user list first, then in the
// system list. The caller must hold the device lock.
CMDDeviceMeasurementData* CMDDevice::FindMeasurement(int measurementId)
{
    if (measurementId == 0)
        return GetActualMeasurement();
    if (CMDDeviceMeasurementData* data = GetMeasurementData(measurementId, CMDCommon::MEASUREMENT_TYPE_USER))
        return data;
    return GetMeasurementData(measurementId, CMDCommon::MEASUREMENT_TYPE_SYSTEM);
}

CMDDeviceMeasurementData* CMDDevice::AddMeasurementData(int measurementId, CMDCommon::EMeaurementType type)
{
    DeviceLocker locker(*this);
    // An id that exists in either list is returned as it is, with a warning, even when it was
    // asked for with the other type.
    if (CMDDeviceMeasurementData* existing = FindMeasurement(measurementId)) {
        DeviceWarnAdded(measurementId, type);
        return existing;
    }
    // Checked before creating, so a refused type leaves nothing behind.
    if (type != CMDCommon::MEASUREMENT_TYPE_SYSTEM && type != CMDCommon::MEASUREMENT_TYPE_USER)
        return nullptr;
    CMDDeviceMeasurementData* data = CreateMeasurementData(measurementId);
    if (!data)
        return nullptr;
    // The nested call locks the device a second time on this thread.
    AddMeasurementData(data, type);
    return data;
}

// Duplicates are detected by pointer identity. When the type is refused, the data is not stored
// and stays with the caller.
void CMDDevice::AddMeasurementData(CMDDeviceMeasurementData* data, CMDCommon::EMeaurementType type)
{
    if (!data)
        return;
    DeviceLocker locker(*this);
    if (m_UserMeasurements.containsRef(data) || m_SystemMeasurements.containsRef(data)) {
        DeviceWarnAdded(data->m_iMeasurementId, type);
        return;
    }
    if (type != CMDCommon::MEASUREMENT_TYPE_SYSTEM && type != CMDCommon::MEASUREMENT_TYPE_USER)
        return;
    Q3PtrList<CMDDeviceMeasurementData>& list = ListOf(type);
    // A full list deletes its oldest entry, so pointers to that entry held elsewhere must not be
    // used afterwards.
    if (list.count() >= uint(MAX_MEASUREMENTS_IN_LIST))
        delete list.take(0u);
    list.append(data);
}

// An empty parameter set is neither stored nor written. Otherwise each parameter is written to
// axis 1, index 0 of the actual measurement. Int takes priority over double, and double over
// string; an id in none of the tables is stored but not written.
void CMDDevice::SetParameters(CMDParameters& parameters)
{
    if (parameters.GetCount() == 0)
        return;
    StoreParameters(parameters);
    DeviceLocker locker(*this);
    CMDDeviceMeasurementData* actual = GetActualMeasurement();
    if (!actual)
        return;
    for (int i = 0; i < parameters.GetCount(); ++i) {
        const CMDParameterItem item = parameters.GetAt(i);
        const EMDValue id = item.GetValueType();
        // Each test warns about identifiers outside the table.
        if (CMDDeviceMeasurementData::GetIntValueSetMask().IsSet(id))
            actual->SetValue(item.GetInt(), id, 1, 0);
        else if (CMDDeviceMeasurementData::GetDoubleValueSetMask().IsSet(id))
            actual->SetValue(item.GetDouble(), id, 1, 0);
        else if (CMDDeviceMeasurementData::GetStringValueSetMask().IsSet(id))
            actual->SetValue(item.GetString(), id, 1, 0);
    }
}

bool CMDDevice::GetDeleteDeviceFlag()
{
    return m_bDeleteDevice;
}

void CMDDevice::SetDeleteDeviceFlag(bool flag)
{
    m_bDeleteDevice = flag;
}

// The base accepts every parameter set; SetValue refuses the request when this returns false.
bool CMDDevice::ValidateParameters(CMDParameters&)
{
    return true;
}

// Takes the device id and port from the description, and marks the task as a user measurement.
CMDTask CMDDevice::MakeTask(int kind, int axis) const
{
    CMDTask task;
    task.m_iTaskType = kind;
    task.m_iDeviceId = CMDDeviceDescription::GetId();
    task.m_ePort = CMDDeviceDescription::GetCommunicationPort();
    task.m_eMeasurementType = CMDCommon::MEASUREMENT_TYPE_USER;
    task.m_iAxis = axis;
    return task;
}

// No dispatcher is reported as an out-of-memory error. Otherwise the dispatcher's own result is
// returned.
int CMDDevice::QueueTask(CMDTask& task)
{
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    if (!dispatcher)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    return dispatcher->AddTask(task);
}

int CMDDevice::TakeValue(const CJXValueSet& values, int axis)
{
    CMDParameters parameters;
    return TakeValue(values, parameters, axis);
}

int CMDDevice::TakeValue(const CJXValueSet& values, CMDParameters& parameters, int axis)
{
    // The unsupported ids are logged before any check, so the warning appears even when the
    // request is then refused.
    const CJXValueSet takeable = GetValuesSetMaskTake(axis);
    CJXValueSet unsupported = values;
    unsupported -= takeable;
    if (!unsupported.IsClear()) {
        qDebug("WARNING: CMDDevice::TakeValue() unsupported values in a_iAxis %d a_rTypeSet\n%s ", axis,
            qPrintable(unsupported.DebugGetNames()));
    }
    if (axis < 0 || axis > GetAxisCount())
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    if (!takeable.IsIncluded(values))
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    CMDTask task = MakeTask(CMDTask::TASK_TAKE_VALUE, axis);
    task.m_ValueSet = values;
    task.m_Parameters = parameters;
    return QueueTask(task);
}

// Every parameter must be settable on the axis. A single unsupported id refuses the whole set.
int CMDDevice::SetValue(CMDParameters& parameters, int axis)
{
    if (axis < 0 || axis > GetAxisCount())
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    const CJXValueSet settable = GetValuesSetMaskSet(axis);
    for (int i = 0; i < parameters.GetCount(); ++i) {
        // Warns about identifiers outside the table.
        if (!settable.IsSet(parameters.GetAt(i).GetValueType()))
            return CMDCommon::MDERROR_NOT_SUPPORTED;
    }
    if (!ValidateParameters(parameters))
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    if (!dispatcher)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    CMDTask task = MakeTask(CMDTask::TASK_SET_VALUE, axis);
    task.m_ValueSet = parameters.GetValueSet();
    task.m_Parameters = parameters;
    {
        // The count rises before the task is queued, so a controller that finishes it at once
        // never decrements before the increment.
        DeviceLocker locker(*this);
        ++m_llOrderedSetTasks;
    }
    const int result = dispatcher->AddTask(task);
    // A refused task is never executed, so no controller would count it down.
    if (result < 0)
        DecreaseOrderedSetTask();
    return result;
}

// A non-zero result from building the parameter is returned without queuing anything.
int CMDDevice::SetValue(double value, EMDValue id, int axis)
{
    CMDParameters parameters;
    const int result = parameters.SetDouble(id, value);
    return result != 0 ? result : SetValue(parameters, axis);
}

int CMDDevice::SetValue(int value, EMDValue id, int axis)
{
    CMDParameters parameters;
    const int result = parameters.SetInt(id, value);
    return result != 0 ? result : SetValue(parameters, axis);
}

int CMDDevice::SetValue(const QString& value, EMDValue id, int axis)
{
    CMDParameters parameters;
    const int result = parameters.SetString(id, value);
    return result != 0 ? result : SetValue(parameters, axis);
}

int CMDDevice::ClearSensorBuffer(CMDCommon::EMeasurementMode mode, int axis)
{
    if (axis < 0 || axis > GetAxisCount())
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    // Clearing requires the mode to be settable on that axis. The task carries the mode both as a
    // parameter and in its value set.
    if (!GetValuesSetMaskSet(axis).IsSet(JXCommonValues::MD_VALUE_MODE))
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    CMDTask task = MakeTask(CMDTask::TASK_CLEAR_BUFFER, axis);
    task.m_Parameters.SetInt(JXCommonValues::MD_VALUE_MODE, mode);
    task.m_ValueSet = task.m_Parameters.GetValueSet();
    return QueueTask(task);
}

// The overloads fill in an empty value set or empty parameters.
int CMDDevice::SensorStartDataLogging()
{
    return SensorStartDataLogging(CJXValueSet(), CMDParameters());
}

int CMDDevice::SensorStartDataLogging(const CMDParameters& parameters)
{
    return SensorStartDataLogging(CJXValueSet(), parameters);
}

int CMDDevice::SensorStartDataLogging(const CJXValueSet& values)
{
    return SensorStartDataLogging(values, CMDParameters());
}

int CMDDevice::SensorStartDataLogging(const CJXValueSet& values, const CMDParameters& parameters)
{
    CMDTask task = MakeTask(CMDTask::TASK_START_DATA_LOGGING, 0);
    task.m_ValueSet = values;
    task.m_Parameters = parameters;
    return QueueTask(task);
}

int CMDDevice::SensorStopDataLogging()
{
    CMDTask task = MakeTask(CMDTask::TASK_STOP_DATA_LOGGING, 0);
    return QueueTask(task);
}

int CMDDevice::SensorSleep()
{
    CMDTask task = MakeTask(CMDTask::TASK_SLEEP, 0);
    return QueueTask(task);
}

int CMDDevice::SensorStartEvents(const CJXValueSet& values, double interval)
{
    return SensorStartEvents(values, CMDParameters(), interval);
}

int CMDDevice::SensorStartEvents(const CJXValueSet& values, const CMDParameters& parameters, double interval)
{
    const CJXValueSet takeable = GetValuesSetMaskTake(0);
    CJXValueSet unsupported = values;
    unsupported -= takeable;
    if (!unsupported.IsClear()) {
        qDebug("WARNING: CMDDevice::SensorStartEvents() unsupported values in a_rSet\n %s",
            qPrintable(unsupported.DebugGetNames()));
    }
    // Unsupported ids are dropped here rather than refused, so only the intersection is requested.
    const CJXValueSet taken = values * takeable;
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    if (!dispatcher)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    CMDTask task = MakeTask(CMDTask::TASK_START_EVENTS, 0);
    task.m_Parameters = parameters;
    // In CMDCpuTaskThread this parameter is read as seconds: 0.5 gives a 500 ms period, and 0 or
    // less falls back to 300 ms.
    task.m_Parameters.SetDouble(JXCommonValues::MD_VALUE_SLEEP_TIME, interval);
    task.m_ValueSet = taken;
    // The mask is recorded before the task is queued, and it stays set even when AddTask fails.
    m_ActualEventMask = taken;
    return dispatcher->AddTask(task);
}

int CMDDevice::SensorStopEvents()
{
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    if (!dispatcher)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    CMDTask task = MakeTask(CMDTask::TASK_STOP_EVENTS, 0);
    // The mask is cleared before queuing, so GetActualEventMask returns the empty set from now on.
    m_ActualEventMask = CMDValueSetPool::Empty();
    return dispatcher->AddTask(task);
}

bool CMDDevice::IsSensorEventsStarted()
{
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    // The dispatcher answers by port and device id. Without a dispatcher the answer is false.
    return dispatcher && dispatcher->IsSensorEventsStarted(GetCommunicationPort(), GetId());
}

QString CMDDevice::GetBluetoothName() const
{
    return CMDDeviceDescription::GetBluetoothName();
}

long long CMDDevice::GetBluetoothAddress() const
{
    return CMDDeviceDescription::GetBluetoothAddress();
}

QDateTime CMDDevice::GetScanTime() const
{
    return CMDDeviceDescription::GetScanTime();
}

Q3ValueList<int> CMDDevice::GetListOfDevices() const
{
    return CMDDeviceDescription::GetListOfDevices();
}

int CMDDevice::GetId() const
{
    return CMDDeviceDescription::GetId();
}

double CMDDevice::GetLaserAngleRange(CMDCommon::ELaserPosition) const
{
    // The base has no laser angle range and reports NaN.
    return CMDCommon::GetNan();
}

int CMDDevice::GetAveragingLevel(double) const
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

double CMDDevice::GetAveragingTime(int) const
{
    return DEVICE_UNDEFINED_VALUE;
}

void CMDDevice::SetEventReceiver(QObject* receiver)
{
    CMDDeviceDescription::SetEventReceiver(receiver);
}

QObject* CMDDevice::GetEventReceiver() const
{
    return CMDDeviceDescription::GetEventReceiver();
}

CJXValueSet CMDDevice::GetActualEventMask() const
{
    return m_ActualEventMask;
}

// True while at least one set task queued by SetValue has not yet been counted down.
bool CMDDevice::IsSettingInProgressState()
{
    DeviceLocker locker(*this);
    return m_llOrderedSetTasks > 0;
}

long long CMDDevice::GetCntOrderedSetTask()
{
    DeviceLocker locker(*this);
    return m_llOrderedSetTasks;
}

void CMDDevice::DecreaseOrderedSetTask()
{
    DeviceLocker locker(*this);
    if (m_llOrderedSetTasks > 0)
        --m_llOrderedSetTasks;
}

// Only one id can be pending at a time. With none pending, setting 7 succeeds; setting 9 then
// fails until 7 is removed. A concurrent caller that wins the exchange also makes this call fail.
bool CMDDevice::SetMeasurementCanceling(int measurementId)
{
    int none = m_iCancelledMeasurementId.load();
    if (none >= 0)
        return false;
    return m_iCancelledMeasurementId.compare_exchange_strong(none, measurementId);
}

bool CMDDevice::CheckCancelledMeasurementId(int measurementId)
{
    return measurementId == m_iCancelledMeasurementId;
}

// Clears only when the pending id is still this one, so an id set by another request is kept.
bool CMDDevice::RemoveCancelledMeasurementId(int measurementId)
{
    int expected = measurementId;
    return m_iCancelledMeasurementId.compare_exchange_strong(expected, -1);
}

// Clears a pending id that is lower than the given one. With 5 pending, a call with 8 clears it
// and a call with 3 keeps it. A failed exchange reloads pending, and the condition is checked
// again.
void CMDDevice::RemoveCancelHistoricalMeasurementId(int measurementId)
{
    int pending = m_iCancelledMeasurementId.load();
    while (measurementId > pending && !m_iCancelledMeasurementId.compare_exchange_weak(pending, -1)) { }
}

int CMDDevice::GetTurnOffTimeout()
{
    return m_iTurnOffTimeout;
}

void CMDDevice::SetTurnOffTimeout(int milliseconds)
{
    m_iTurnOffTimeout = milliseconds;
}

// The base supports neither firmware updates nor resets.
int CMDDevice::UpdateFirmware(QString&, bool, bool)
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDDevice::ResetDevice()
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

CMDKobbelDeviceController* CMDDevice::GetKobbelController()
{
    if (!m_pKobbelController)
        return nullptr;
    // Copies the current Bluetooth address and name into the controller on every call, so changes
    // to the description reach it.
    m_pKobbelController->SetBluetoothAddress(CMDDeviceDescription::GetBluetoothAddress());
    m_pKobbelController->SetBluetoothName(CMDDeviceDescription::GetBluetoothName());
    return m_pKobbelController;
}

Q3ValueList<QPair<int, int>> CMDDevice::GetAvailableAddresses()
{
    return Q3ValueList<QPair<int, int>>();
}

Q3ValueList<double> CMDDevice::GetAvailableAveragings()
{
    return Q3ValueList<double>();
}

CJXValueSet CMDDevice::GetValuesSetMaskGet(int) const
{
    return CJXValueSet();
}

CJXValueSet CMDDevice::GetValuesSetMaskSet(int) const
{
    return CJXValueSet();
}

CJXValueSet CMDDevice::GetValuesSetMaskTake(int) const
{
    return CJXValueSet();
}

CMDStatusSet CMDDevice::GetLaserStatusMask() const
{
    return CMDStatusSet(16);
}

CMDStatusSet CMDDevice::GetDeviceStatusMask() const
{
    return CMDStatusSet(44);
}

CMDStatusSet CMDDevice::GetMeasurementModeMask() const
{
    return CMDStatusSet(8);
}

CJXValueSet CMDDevice::GetDefaultEventMask() const
{
    return CJXValueSet();
}

CJXValueSet CMDDevice::GetSpecificParametersMask(CMDCommon::ESpecificMask) const
{
    return CJXValueSet();
}

double CMDDevice::GetAreaWidth(CMDCommon::ELaserPosition) const
{
    return 0.0;
}

double CMDDevice::GetAreaHeight(CMDCommon::ELaserPosition) const
{
    return 0.0;
}

CMDCommon::EAreaShape CMDDevice::GetAreaShape(CMDCommon::ELaserPosition) const
{
    return CMDCommon::AREA_SHAPE_NONE;
}

Q3ValueList<int> CMDDevice::ListedMeasurementIds(CMDCommon::EMeaurementType type)
{
    Q3ValueList<int> ids;
    if (type != CMDCommon::MEASUREMENT_TYPE_SYSTEM && type != CMDCommon::MEASUREMENT_TYPE_USER)
        return ids;
    // The lock is held over the whole loop, so the list cannot change between position reads. Each
    // inner call locks once more on this thread.
    Obtain();
    // Id 0 names the actual measurement and never listed data, so it marks
    // the end of the list.
    for (int position = 0; position < MAX_MEASUREMENTS_IN_LIST; ++position) {
        const int id = type == CMDCommon::MEASUREMENT_TYPE_USER ? GetUserMeasurementId(position)
                                                                : GetSystemMeasurementId(position);
        // Reading past the end of the list also returns 0, which ends the loop.
        if (id == 0)
            break;
        if (GetMeasurementData(id, type))
            ids.append(id);
    }
    Release();
    return ids;
}
