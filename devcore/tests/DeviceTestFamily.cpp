/*
 * Test doubles for the device layer, with helpers a test uses to drive them. TestMeasurementData
 * keeps values in four maps keyed by identifier, axis and index. TestDevice answers from a copied
 * TestDeviceScript. TestDeviceController records each task under a recursive mutex and wakes
 * waiters through one condition variable; it can hold tasks of one kind until abort or release,
 * writes a counter for take tasks and posts a done event. TestFamilies swaps rows of the
 * registry's family table and puts the first saved row back. MessageLog and the fixture keep
 * process-wide state (messages, clock, waits) local to one test.
 */
#include "devcore/tests/DeviceTestFamily.h"

#include "devcore/framework/CMDActiveConnectionManager.h"
#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDCpuTaskThread.h"
#include "devcore/framework/CMDResourceFighter.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devcore/framework/CMDTaskThread.h"
#include "devcore/vesk/CMDUpdateStatus.h"
#include "hardware/CJXHardware.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>

#include <atomic>
#include <chrono>

namespace devtest {

namespace {

// Bit count of the status set that SetPowerOff builds; unlike the device's own status mask, it
// does not use DEVICE_STATUS_COUNT.
const int FAMILY_STATUS_BITS = 44;

// The message log's store, shared by every thread that writes messages.
struct FamilyMessageStore {
    // Guards messages; the Qt handler locks it from whichever thread logs.
    std::mutex mutex;
    // Notified after each append so that WaitForCount scans the list again.
    std::condition_variable changed;
    QStringList messages;
};

// A function-local static is created on first call, under C++11 rules for thread-safe
// initialisation, and is shared by the handler and every MessageLog.
FamilyMessageStore& FamilyMessages()
{
    static FamilyMessageStore store;
    return store;
}

// Time the manual clock returns; atomic because workers read it while the test thread moves it.
std::atomic<qint64> g_FamilyManualNow { 0 };
// Shared by all controllers; the pre-increment in ExecuteTask makes the first recorded task
// sequence 1.
std::atomic<int> g_FamilyTaskSequence { 0 };

// Installed by UseManualClock; it only reads the atomic, so time moves only through UseManualClock
// or SetManualClock.
qint64 FamilyManualClock()
{
    return g_FamilyManualNow;
}

// Filled in SetUp and written back in TearDown, so that one test's lowered waits or manual clock
// do not reach the next test.
qint64 (*g_FamilySavedClock)() = nullptr;
int g_FamilySavedInitialIdle = 0;
int g_FamilySavedDetectionIdle = 0;
int g_FamilySavedAbortPoll = 0;

} // namespace

// ---- TestMeasurementData --------------------------------------------------

TestMeasurementData::TestMeasurementData(int measurementId, int axisCount)
    : CMDDeviceMeasurementData(measurementId)
    , m_iAxisCount(axisCount)
{
}

// Checks in order: the id is in this kind's value set, the axis is within 0 to the axis count,
// then the key exists. With axisCount 2, axis 3 gives MDERROR_NOT_SUPPORTED, and axis 2 never
// written gives MDERROR_NOT_SET. On any error value is left untouched.
template <typename T>
int TestMeasurementData::Read(
    const std::map<Key, T>& store, const CJXValueSet& kind, T& value, EMDValue id, int axis, int index) const
{
    if (!kind.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    if (axis < 0 || axis > m_iAxisCount)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    const auto it = store.find(Key(id, axis, index));
    if (it == store.end())
        return CMDCommon::MDERROR_NOT_SET;
    value = it->second;
    return 0;
}

// Runs the same checks as Read and also refuses a negative index, so no key with an index below 0
// is ever stored.
template <typename T>
int TestMeasurementData::Write(
    std::map<Key, T>& store, const CJXValueSet& kind, const T& value, EMDValue id, int axis, int index)
{
    if (!kind.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    if (axis < 0 || axis > m_iAxisCount || index < 0)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    store[Key(id, axis, index)] = value;
    // Mask 0 collects every written id; only axes 1 to 3 also mark their own mask, so writes on
    // axis 0 reach mask 0 alone.
    m_aValueSetMask[0] << id;
    if (axis >= 1 && axis <= 3)
        m_aValueSetMask[axis] << id;
    return 0;
}

int TestMeasurementData::GetValue(double& value, EMDValue id, int axis, int index) const
{
    return Read(m_Doubles, GetDoubleValueSetMask(), value, id, axis, index);
}

int TestMeasurementData::GetValue(int& value, EMDValue id, int axis, int index) const
{
    return Read(m_Ints, GetIntValueSetMask(), value, id, axis, index);
}

int TestMeasurementData::GetValue(QString& value, EMDValue id, int axis, int index) const
{
    return Read(m_Strings, GetStringValueSetMask(), value, id, axis, index);
}

int TestMeasurementData::GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const
{
    return Read(m_StatusSets, GetStatusValueSetMask(), value, id, axis, index);
}

int TestMeasurementData::SetValue(double value, EMDValue id, int axis, int index)
{
    return Write(m_Doubles, GetDoubleValueSetMask(), value, id, axis, index);
}

int TestMeasurementData::SetValue(int value, EMDValue id, int axis, int index)
{
    return Write(m_Ints, GetIntValueSetMask(), value, id, axis, index);
}

int TestMeasurementData::SetValue(const QString& value, EMDValue id, int axis, int index)
{
    return Write(m_Strings, GetStringValueSetMask(), value, id, axis, index);
}

int TestMeasurementData::SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index)
{
    return Write(m_StatusSets, GetStatusValueSetMask(), value, id, axis, index);
}

// Element i goes to index + i, so three values at index 2 fill indexes 2, 3 and 4. Writing stops
// at the first failure and keeps the elements already stored. An empty list returns 0.
int TestMeasurementData::SetValue(Q3ValueList<double> values, EMDValue id, int axis, int index)
{
    for (int i = 0; i < values.size(); ++i) {
        const int result = SetValue(values.at(i), id, axis, index + i);
        if (result != 0)
            return result;
    }
    return 0;
}

// Gives the highest stored index plus one, looked up across all four kinds, not the number of
// entries. Values at indexes 0 and 4 give 5. Returns 0 when nothing is stored for that id and
// axis.
int TestMeasurementData::GetValueCount(EMDValue id, int axis) const
{
    int count = 0;
    auto countIn = [&](const auto& store) {
        for (const auto& entry : store) {
            if (std::get<0>(entry.first) == id && std::get<1>(entry.first) == axis)
                count = qMax(count, std::get<2>(entry.first) + 1);
        }
    };
    countIn(m_Doubles);
    countIn(m_Ints);
    countIn(m_Strings);
    countIn(m_StatusSets);
    return count;
}

// Empties all four stores before Init(), so no stored value outlives the reset.
void TestMeasurementData::Reset()
{
    m_Doubles.clear();
    m_Ints.clear();
    m_Strings.clear();
    m_StatusSets.clear();
    Init();
}

// Erases the entries of that id on that axis in every kind; the value-set masks that Write marked
// are not changed here.
void TestMeasurementData::Reset(EMDValue id, int axis)
{
    auto resetIn = [&](auto& store) {
        for (auto it = store.begin(); it != store.end();) {
            if (std::get<0>(it->first) == id && std::get<1>(it->first) == axis)
                it = store.erase(it);
            else
                ++it;
        }
    };
    resetIn(m_Doubles);
    resetIn(m_Ints);
    resetIn(m_Strings);
    resetIn(m_StatusSets);
}

int TestMeasurementData::GetAxisCount() const
{
    return m_iAxisCount;
}

// ---- TestDevice ------------------------------------------------------------

TestDeviceScript::TestDeviceScript()
    : reportedType(CMDCommon::DEVICE_TYPE_BRIXEL)
    , axisCount(2)
    , validateParameters(true)
{
    // Each of the four axes can take point X and Y.
    for (CJXValueSet& set : takeMask)
        set << JXCommonValues::MD_VALUE_POINT_X << JXCommonValues::MD_VALUE_POINT_Y;
    // Every axis accepts averaging, address, mode and device mode as settable values.
    for (CJXValueSet& set : setMask) {
        set << JXCommonValues::MD_VALUE_AVERAGING << JXCommonValues::MD_VALUE_ADDRESS
            << JXCommonValues::MD_VALUE_MODE << JXCommonValues::MD_VALUE_DEVICE_MODE;
    }
    getMask << JXCommonValues::MD_VALUE_POINT_X << JXCommonValues::MD_VALUE_POINT_Y;
    defaultEventMask << JXCommonValues::MD_VALUE_POINT_X;
    ports << CJXPort::PORT_RS232_1;
    // Default geometry for the seven positions: widths 10 to 16, and a circle only at
    // LASER_POSITION_CENTERED.
    for (int position = 0; position < 7; ++position) {
        areaWidths[position] = 10.0 + position;
        areaShapes[position] = position == CMDCommon::LASER_POSITION_CENTERED
            ? CMDCommon::AREA_SHAPE_CIRCLE
            : CMDCommon::AREA_SHAPE_RECTANGLE;
    }
}

// Copies the script, so later edits to the caller's script do not reach this device. m_Actual gets
// measurement id 0 and the script's axis count.
TestDevice::TestDevice(const TestDeviceScript& script)
    : CMDDevice(script.reportedType)
    , m_Script(script)
    , m_Actual(0, script.axisCount)
{
}

Q3ValueList<CJXPort::EPort> TestDevice::GetAvailablePorts()
{
    return m_Script.ports;
}

// Whatever the script holds, every device offers the one address range 0 to 255.
Q3ValueList<QPair<int, int>> TestDevice::GetAvailableAddresses()
{
    Q3ValueList<QPair<int, int>> ranges;
    ranges << qMakePair(0, 255);
    return ranges;
}

Q3ValueList<double> TestDevice::GetAvailableAveragings()
{
    return m_Script.averagings;
}

CJXValueSet TestDevice::GetValuesSetMaskGet(int) const
{
    return m_Script.getMask;
}

// An axis outside 0 to 3 yields an empty set instead of reading past the array.
CJXValueSet TestDevice::GetValuesSetMaskSet(int axis) const
{
    return (axis >= 0 && axis <= 3) ? m_Script.setMask[axis] : CJXValueSet();
}

CJXValueSet TestDevice::GetValuesSetMaskTake(int axis) const
{
    return (axis >= 0 && axis <= 3) ? m_Script.takeMask[axis] : CJXValueSet();
}

CMDStatusSet TestDevice::GetLaserStatusMask() const
{
    return CMDStatusSet(CMDCommon::LASER_STATUS_COUNT);
}

CMDStatusSet TestDevice::GetDeviceStatusMask() const
{
    return CMDStatusSet(CMDCommon::DEVICE_STATUS_COUNT);
}

CMDStatusSet TestDevice::GetMeasurementModeMask() const
{
    return CMDStatusSet(CMDCommon::MEASUREMENT_MODE_COUNT);
}

CJXValueSet TestDevice::GetDefaultEventMask() const
{
    return m_Script.defaultEventMask;
}

CJXValueSet TestDevice::GetSpecificParametersMask(CMDCommon::ESpecificMask kind) const
{
    // Kinds outside 0 to 3 yield an empty set instead of reading past specificMask.
    return kind >= 0 && kind < 4 ? m_Script.specificMask[kind] : CJXValueSet();
}

// Positions outside 0 to 6 fall back to the default formula; position 8, for example, gives 18.0.
double TestDevice::GetAreaWidth(CMDCommon::ELaserPosition position) const
{
    if (position >= 0 && position < 7)
        return m_Script.areaWidths[position];
    return 10.0 + position;
}

// Height is not scripted: it is always 20 + position, so position 2 gives 22.0.
double TestDevice::GetAreaHeight(CMDCommon::ELaserPosition position) const
{
    return 20.0 + position;
}

CMDCommon::EAreaShape TestDevice::GetAreaShape(CMDCommon::ELaserPosition position) const
{
    if (position >= 0 && position < 7)
        return m_Script.areaShapes[position];
    return position == CMDCommon::LASER_POSITION_CENTERED ? CMDCommon::AREA_SHAPE_CIRCLE
                                                          : CMDCommon::AREA_SHAPE_RECTANGLE;
}

// Hands out the device's own m_Actual, which lives as long as the device.
CMDDeviceMeasurementData* TestDevice::GetActualMeasurement()
{
    return &m_Actual;
}

const CMDDeviceMeasurementData* TestDevice::GetActualMeasurement() const
{
    return &m_Actual;
}

bool TestDevice::ValidateParameters(CMDParameters&)
{
    return m_Script.validateParameters;
}

// Each call builds a new heap object sized with the script's axis count.
CMDDeviceMeasurementData* TestDevice::CreateMeasurementData(int measurementId)
{
    return new TestMeasurementData(measurementId, m_Script.axisCount);
}

// ---- TestDeviceController --------------------------------------------------

TestDeviceController::TestDeviceController(const TestDeviceScript& script)
    : m_Device(script)
    , m_Latest(0, script.axisCount)
    , m_iBlockKind(-1)
    , m_bReleased(false)
    , m_bBlocked(false)
    , m_iBlockedEnded(0)
    , m_iPowerOffs(0)
    , m_iTakeCounter(0)
{
}

TestDeviceController::~TestDeviceController() = default;

// Records the task, then, for the blocked kind, waits until abort or release. The hook is copied
// inside the lock and called outside it, so it can call back into the layer without m_Mutex held.
// Take-value tasks then write a counter value, set-value tasks call DecreaseOrderedSetTask, and a
// done event is posted. Always returns 0.
int TestDeviceController::ExecuteTask(const CMDTask& task, CMDActiveConnectionManager&)
{
    std::function<void()> afterBlocked;
    {
        std::unique_lock<std::recursive_mutex> lock(m_Mutex);
        // The sequence comes from the shared atomic, so sequences order tasks across all
        // controllers, not only this one.
        m_Tasks << RecordedTask { task, QPointer<QThread>(QThread::currentThread()), ++g_FamilyTaskSequence };
        m_Changed.notify_all();
        if (task.m_iTaskType == m_iBlockKind) {
            m_bBlocked = true;
            // Notifying before the wait lets WaitUntilBlocked see m_bBlocked true.
            m_Changed.notify_all();
            // The wait gives up m_Mutex, so Release, SetAbort and the accessors can run meanwhile.
            // GetAbort is checked again only when m_Changed is notified.
            m_Changed.wait(lock, [this] { return GetAbort() || m_bReleased; });
            m_bBlocked = false;
            // Counted before the hook runs, so BlockedTasksEnded can rise while the hook is still
            // running.
            ++m_iBlockedEnded;
            m_Changed.notify_all();
            afterBlocked = m_AfterBlocked;
        }
    }
    if (afterBlocked)
        afterBlocked();
    if (task.m_iTaskType == CMDTask::TASK_TAKE_VALUE) {
        m_Device.Obtain();
        CMDDeviceMeasurementData* data = m_Device.AddMeasurementData(task.m_iTaskId, task.m_eMeasurementType);
        // The counter is per controller and starts at 0, so the first take writes 1.0 and the
        // second 2.0.
        const double value = ++m_iTakeCounter;
        // When AddMeasurementData yields null, only the actual data gets the value.
        if (data)
            data->SetValue(value, JXCommonValues::MD_VALUE_POINT_X, 1, 0);
        m_Device.GetActualMeasurement()->SetValue(value, JXCommonValues::MD_VALUE_POINT_X, 1, 0);
        m_Device.Release();
    } else if (task.m_iTaskType == CMDTask::TASK_SET_VALUE) {
        DecreaseOrderedSetTask();
    }
    {
        // Waiters may look at what the task just wrote.
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        m_Changed.notify_all();
    }
    // With no receiver no event is sent. The event is posted, not sent, so it arrives only when
    // the receiver's thread runs its event loop, as WaitForEvents does.
    if (QObject* receiver = m_Device.GetEventReceiver()) {
        QCoreApplication::postEvent(receiver,
            new CJXEventSensor(
                m_Device.GetId(), task.m_iTaskId, task.m_ValueSet, CJXEventSensor::TASK_STATUS_DONE));
    }
    return 0;
}

void TestDeviceController::SetAbort(bool abort)
{
    // The base flag is set before the notify under m_Mutex. A blocked ExecuteTask checks GetAbort
    // only when woken, so the reverse order could leave it asleep.
    CMDDeviceController::SetAbort(abort);
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_AbortCalls << abort;
    m_Changed.notify_all();
}

CMDDevice* TestDeviceController::GetDevice()
{
    return &m_Device;
}

// Marks DEVICE_STATUS_DEVICE_OFF in the actual data's device status on axis 1, index 0, outside
// m_Mutex, and then counts the call under it.
void TestDeviceController::SetPowerOff()
{
    m_Device.Obtain();
    CMDStatusSet status(FAMILY_STATUS_BITS);
    status.Set(CMDCommon::DEVICE_STATUS_DEVICE_OFF);
    m_Device.GetActualMeasurement()->SetValue(status, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    m_Device.Release();
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    ++m_iPowerOffs;
    m_Changed.notify_all();
}

int TestDeviceController::GetDeviceInitTime() const
{
    return 0;
}

CMDDeviceMeasurementData* TestDeviceController::GetLatestData()
{
    return &m_Latest;
}

// Clears m_bReleased, so an earlier Release does not let the new kind through. There is no notify,
// so a task that is already waiting keeps waiting.
void TestDeviceController::BlockTasksOfKind(int kind)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_iBlockKind = kind;
    m_bReleased = false;
}

// The flag stays set, so each later task of the blocked kind also passes until BlockTasksOfKind is
// called again.
void TestDeviceController::Release()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_bReleased = true;
    m_Changed.notify_all();
}

// ExecuteTask copies the hook only when the wait ends, so setting it while a task is blocked still
// affects that task.
void TestDeviceController::SetAfterBlocked(const std::function<void()>& hook)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_AfterBlocked = hook;
}

// m_bBlocked turns false again when the task resumes. A wait that starts after that returns only
// at the next blocked task or at the timeout.
bool TestDeviceController::WaitUntilBlocked(int timeoutMs)
{
    return WaitFor([this] { return m_bBlocked; }, timeoutMs);
}

// The predicate runs with m_Mutex held. It may use the accessors, because the mutex is recursive,
// but it must not block. Returns false if the time runs out first.
bool TestDeviceController::WaitFor(const std::function<bool()>& predicate, int timeoutMs)
{
    std::unique_lock<std::recursive_mutex> lock(m_Mutex);
    return m_Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), predicate);
}

// Returns a copy, so callers can read it without the lock.
QList<RecordedTask> TestDeviceController::Tasks()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_Tasks;
}

int TestDeviceController::TaskCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_Tasks.size();
}

int TestDeviceController::PowerOffCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_iPowerOffs;
}

QList<bool> TestDeviceController::AbortCalls()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_AbortCalls;
}

int TestDeviceController::BlockedTasksEnded()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_iBlockedEnded;
}

// ---- TestFamilies ----------------------------------------------------------

TestFamilies::~TestFamilies()
{
    // Writes back the row saved for each type, as it was before this object installed anything.
    for (auto it = m_Previous.begin(); it != m_Previous.end(); ++it)
        CMDDeviceManager::SetDeviceFamily(static_cast<CMDCommon::EDeviceType>(it.key()), it.value());
}

void TestFamilies::Install(CMDCommon::EDeviceType type, const TestDeviceScript& script, bool withController)
{
    CMDDeviceManager::SDeviceFamily family;
    // Without a controller, the row's controller factory stays default-constructed.
    if (withController)
        family.m_fnCreateController
            = [script]() -> CMDDeviceController* { return new TestDeviceController(script); };
    family.m_fnCreateDevice = [script]() -> CMDDevice* { return new TestDevice(script); };
    CMDDeviceManager::SDeviceFamily previous;
    // ASSERT_TRUE returns from Install on failure, so a refused row is neither recorded nor
    // restored.
    ASSERT_TRUE(CMDDeviceManager::SetDeviceFamily(type, family, &previous));
    // Only the first saved row is kept, so installing the same type twice still restores the row
    // from before the first Install.
    if (!m_Previous.contains(type))
        m_Previous.insert(type, previous);
}

TestDeviceController* TestControllerOf(int deviceId)
{
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    // Yields nullptr when there is no registry, no device, or a device of another family.
    return registry ? dynamic_cast<TestDeviceController*>(registry->GetDevice(deviceId)) : nullptr;
}

TestDeviceController* AddCableDevice(CMDCommon::EDeviceType type, CJXPort::EPort port)
{
    const int id = CMDDeviceManager::GetInstance()->AddDevice(type, port);
    // A negative id returns nullptr without a lookup.
    return id < 0 ? nullptr : TestControllerOf(id);
}

TestDeviceController* AddRadioDevice(CMDCommon::EDeviceType type, long long address, const QString& name)
{
    CMDDeviceDescription description(type);
    description.StorePort(CJXPort::PORT_RADIO_FIRST);
    description.StoreBluetoothAddress(address);
    description.StoreBluetoothName(name);
    const int id = CMDDeviceManager::GetInstance()->AddDeviceDescription(description, false);
    return id < 0 ? nullptr : TestControllerOf(id);
}

// ---- MessageLog ------------------------------------------------------------

MessageLog::MessageLog()
{
    // The store is cleared so that counts cover only this log's lifetime.
    FamilyMessageStore& store = FamilyMessages();
    {
        std::lock_guard<std::mutex> lock(store.mutex);
        store.messages.clear();
    }
    // The handler serves every thread; the handler it replaces is kept for the destructor.
    m_Previous = qInstallMessageHandler(&Handler);
}

MessageLog::~MessageLog()
{
    // Messages stay in the store until the next MessageLog clears them.
    qInstallMessageHandler(m_Previous);
}

// Keeps only the text: the type and the context are dropped, and the earlier handler is not
// called.
void MessageLog::Handler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    FamilyMessageStore& store = FamilyMessages();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.messages << message;
    store.changed.notify_all();
}

QStringList MessageLog::Messages()
{
    FamilyMessageStore& store = FamilyMessages();
    std::lock_guard<std::mutex> lock(store.mutex);
    return store.messages;
}

// A message counts once however often it contains the fragment.
int MessageLog::Count(const QString& fragment)
{
    FamilyMessageStore& store = FamilyMessages();
    std::lock_guard<std::mutex> lock(store.mutex);
    int count = 0;
    for (const QString& message : qAsConst(store.messages))
        count += message.contains(fragment) ? 1 : 0;
    return count;
}

bool MessageLog::WaitFor(const QString& fragment, int timeoutMs)
{
    return WaitForCount(fragment, 1, timeoutMs);
}

// Scans the whole list again on each wake. Returns true at once if the count is already met, and
// false if the limit passes first.
bool MessageLog::WaitForCount(const QString& fragment, int count, int timeoutMs)
{
    FamilyMessageStore& store = FamilyMessages();
    std::unique_lock<std::mutex> lock(store.mutex);
    return store.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        int found = 0;
        for (const QString& message : qAsConst(store.messages))
            found += message.contains(fragment) ? 1 : 0;
        return found >= count;
    });
}

// ---- SensorEventReceiver ---------------------------------------------------

bool SensorEventReceiver::event(QEvent* event)
{
    // Other events go to QObject::event; sensor events are copied into events and accepted.
    if (event->type() != QEvent::Type(CJXEventSensor::EVENT_TYPE))
        return QObject::event(event);
    const CJXEventSensor* sensor = static_cast<const CJXEventSensor*>(event);
    events << Received { sensor->m_iInterfaceId, sensor->m_iTaskId, sensor->m_ValueSet,
        sensor->m_eTaskStatus };
    return true;
}

// Runs a local event loop on the calling thread so that posted sensor events reach this object. A
// 5 ms poll ends the loop once enough have arrived, and the single-shot timer ends it at the
// limit.
bool SensorEventReceiver::WaitForEvents(int count, int timeoutMs)
{
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (events.size() >= count)
            loop.quit();
    });
    timeout.start(timeoutMs);
    poll.start(5);
    // When enough events have already arrived, the loop is not entered at all.
    if (events.size() < count)
        loop.exec();
    return events.size() >= count;
}

// ---- DeviceLayerTest -------------------------------------------------------

void DeviceLayerTest::SetUp()
{
    // As on the instrument, the hardware object exists on the GUI thread
    // before any worker asks it for its unit.
    CJXSingleton<CJXHardware>::GetInstance();
    // Saved before the test lowers them; TearDown writes them back.
    g_FamilySavedClock = CMDCpuTaskThread::s_pfnClockMs;
    g_FamilySavedInitialIdle = CMDCpuTaskThread::s_iInitialIdleTimeout;
    g_FamilySavedDetectionIdle = CMDCpuTaskThread::s_iDetectionIdleTimeout;
    g_FamilySavedAbortPoll = CMDAutoDetectionController::s_iAbortPollMs;
}

void DeviceLayerTest::TearDown()
{
    DeleteDeviceLayer();
    // The workers have ended: a sensor event one posted that this test never
    // delivered must not reach the next test's screen, whose sensor may have
    // the same id.
    QCoreApplication::removePostedEvents(nullptr, CJXEventSensor::EVENT_TYPE);
    // Destroyed only after DeleteDeviceLayer, once no worker can still ask it for its unit.
    CJXSingleton<CJXHardware>::DestroyInstance();
    CMDCpuTaskThread::s_pfnClockMs = g_FamilySavedClock;
    CMDCpuTaskThread::s_iInitialIdleTimeout = g_FamilySavedInitialIdle;
    CMDCpuTaskThread::s_iDetectionIdleTimeout = g_FamilySavedDetectionIdle;
    CMDAutoDetectionController::s_iAbortPollMs = g_FamilySavedAbortPoll;
    // Process-wide settings a test may have changed are set back to their defaults for the next
    // test.
    CMDSensorModel::SetExMode(CMDSensorModel::EX_MODE_ALL);
    CMDActiveConnectionManager::SetInactivateBlock(false);
}

void DeleteDeviceLayer()
{
    // A cable probe the test left running would first sit out the waits of
    // every sensor type it has still to try.
    CMDAutoDetectionController::GetInstance()->AbortAutoDetection();
    CMDTaskThread::DeleteInstance();
    CMDAutoDetectionController::DeleteInstance();
    CMDDeviceManager::DeleteInstance();
    CMDResourceFighter::DeleteInstance();
    CMDUpdateStatus::DeleteInstance();
    CMDSensorModel::DeleteInstance();
}

// The manual clock stays installed until TearDown restores the saved pointer.
void UseManualClock(qint64 start)
{
    g_FamilyManualNow = start;
    CMDCpuTaskThread::s_pfnClockMs = &FamilyManualClock;
}

// Moves the time only; it matters only after UseManualClock has installed the clock.
void SetManualClock(qint64 now)
{
    g_FamilyManualNow = now;
}

} // namespace devtest
