/*
 * Forwards the application's requests to the device registry, the task dispatcher, the
 * autodetection controller and its own channel table. Each of the first three is fetched through
 * its GetInstance on every call, and a missing one turns into -1, null, false, 0 or an empty list.
 * The model is itself a lazily created singleton guarded by s_LockPrivate. Three class-wide
 * settings are atomics that can be read at any time but set only while no instance exists.
 * Removing a device takes two steps: the registry marks it, then a task on the dispatcher performs
 * the removal on a worker.
 */
#include "devcore/framework/CMDSensorModel.h"

#include "devcore/framework/CMDAutoDetectionController.h"
#include "devcore/framework/CMDCpuTaskThread.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceController.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDDeviceManager.h"
#include "devcore/framework/CMDResourceFighter.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/framework/CMDTaskThread.h"
#include "devcore/vesk/CMDUpdateStatus.h"

#include <QMutexLocker>
#include <QThread>
#include <QtGlobal>

#include <new>

// Null until GetInstance creates the instance; DeleteInstance resets it to null, which also lets
// the three setters succeed again.
CMDSensorModel* CMDSensorModel::s_pInstancePrivate = nullptr;
QMutex CMDSensorModel::s_LockPrivate;
// Read without the lock; the setters take the lock only so that their instance check and their
// store cannot interleave with GetInstance.
std::atomic<int> CMDSensorModel::s_eExMode { EX_MODE_ALL };
std::atomic<int> CMDSensorModel::s_eBtMode { CMDCommon::BLUETOOTH_MODE_DEFAULT };
std::atomic<int> CMDSensorModel::s_iKobbelMinVersion { 0 };

CMDSensorModel::CMDSensorModel() = default;

CMDSensorModel::~CMDSensorModel()
{
    // Detection is aborted before its controller goes; the dispatcher is deleted, joining its
    // workers, before the registry, so no worker is still running when the registry is deleted.
    if (CMDAutoDetectionController* detector = CMDAutoDetectionController::GetInstance())
        detector->AbortAutoDetection();
    CMDAutoDetectionController::DeleteInstance();
    // Stops every worker and waits until each has ended.
    CMDTaskThread::DeleteInstance();
    CMDDeviceManager::DeleteInstance();
    CMDResourceFighter::DeleteInstance();
    CMDUpdateStatus::DeleteInstance();
}

CMDSensorModel* CMDSensorModel::GetInstance()
{
    // Without the lock, two threads calling this for the first time could each create an instance.
    QMutexLocker locker(&s_LockPrivate);
    // On allocation failure the pointer stays null, this call returns null, and the next call
    // tries again.
    if (!s_pInstancePrivate)
        s_pInstancePrivate = new (std::nothrow) CMDSensorModel;
    return s_pInstancePrivate;
}

void CMDSensorModel::DeleteInstance()
{
    // The destructor waits for every worker, this one included.
    if (dynamic_cast<CMDCpuTaskThread*>(QThread::currentThread())) {
        // The destructor joins every port worker, so running it on one of them would wait for its
        // own thread to end.
        qWarning("CMDSensorModel::DeleteInstance() Error: the sensor model can not be deleted on a port "
                 "worker thread.");
        return;
    }
    // The lock is held across the delete and the reset, so no caller can fetch the pointer while
    // it refers to a deleted instance.
    QMutexLocker locker(&s_LockPrivate);
    delete s_pInstancePrivate;
    s_pInstancePrivate = nullptr;
}

CMDSensorModel::EExMode CMDSensorModel::GetExMode()
{
    // The value is kept as an int in the atomic and cast back to the enum on each read.
    return static_cast<EExMode>(s_eExMode.load());
}

bool CMDSensorModel::SetExMode(EExMode mode)
{
    // Taking the lock keeps an instance from being created between this check and the store below.
    QMutexLocker locker(&s_LockPrivate);
    if (s_pInstancePrivate) {
        qWarning("CMDSensorModel::SetExMode() Error: Ex Mode can not be set when instance of CMDSensorModel "
                 "exists in memory.");
        return false;
    }
    s_eExMode = mode;
    return true;
}

CMDCommon::EBluetoothMode CMDSensorModel::GetBluetoothMode()
{
    return static_cast<CMDCommon::EBluetoothMode>(s_eBtMode.load());
}

bool CMDSensorModel::SetBluetoothMode(CMDCommon::EBluetoothMode mode)
{
    QMutexLocker locker(&s_LockPrivate);
    if (s_pInstancePrivate) {
        qWarning("CMDSensorModel::SetBluetoothMode() Error: Bluetooth Mode can not be set when instance of "
                 "CMDSensorModel exists in memory.");
        return false;
    }
    s_eBtMode = mode;
    return true;
}

int CMDSensorModel::GetKobbelMinVersionLimit()
{
    // Implicit atomic load; no lock is needed for reading.
    return s_iKobbelMinVersion;
}

bool CMDSensorModel::SetKobbelMinVersionLimit(int version)
{
    QMutexLocker locker(&s_LockPrivate);
    if (s_pInstancePrivate) {
        qWarning(
            "CMDSensorModel::SetKobbelMinVersionLimit() Error: Kobbel minimum version limit can not be set "
            "when instance of CMDSensorModel exists in memory.");
        return false;
    }
    s_iKobbelMinVersion = version;
    return true;
}

int CMDSensorModel::AddDevice(CMDCommon::EDeviceType type, CJXPort::EPort port)
{
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    // The returned id comes from the registry; -1 is returned only here when there is no registry.
    return registry ? registry->AddDevice(type, port) : -1;
}

int CMDSensorModel::AddDeviceDescription(const CMDDeviceDescription* description)
{
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    if (!description || !registry)
        return -1;
    return registry->AddDeviceDescription(*description, false);
}

bool CMDSensorModel::RemoveDevice(int id)
{
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    if (!registry)
        return false;
    // A device without a controller is refused before anything is marked.
    CMDDeviceController* controller = registry->GetDevice(id);
    if (!controller)
        return false;
    // The port is read while the controller is still registered, before the device is marked; the
    // task needs it to address the right worker.
    const CJXPort::EPort port = controller->GetCommunicationPort();
    // If the registry refuses to prepare the removal, nothing is queued and the device stays as it
    // was.
    if (!registry->PrepareDeviceToRemove(id))
        return false;
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    if (!dispatcher)
        return false;
    CMDTask task;
    task.m_iTaskType = CMDTask::TASK_REMOVE_DEVICE;
    task.m_iDeviceId = id;
    task.m_ePort = port;
    // Only a positive AddTask result counts as queued; 0 or a negative value yields false.
    return dispatcher->AddTask(task) > 0;
}

bool CMDSensorModel::RemoveRadioPortDevices()
{
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    if (!registry)
        return false;
    // The channel ids are read once, before any removal, so every candidate is judged against the
    // same assignment.
    const Q3ValueList<int> ids = GetAvailableDevices();
    const int channel0 = GetChannelInterfaceId(0);
    const int channel1 = GetChannelInterfaceId(1);
    Q3ValueList<int> radio;
    // Candidates are collected first and removed afterwards. Example: ids {3, 5, 7}, channel 0
    // holds 5, and 3 and 7 are on radio ports; 3 and 7 are removed and the result is true.
    for (int id : ids) {
        const CMDDeviceDescription* description = registry->GetDeviceDescription(id);
        // Ids without a description are skipped rather than removed.
        if (description && id != channel0 && id != channel1
            && CJXPort::IsRadioPort(description->GetCommunicationPort()))
            radio.append(id);
    }
    for (int id : radio)
        RemoveDevice(id);
    // The result says whether any candidate was found, not whether each RemoveDevice call
    // succeeded.
    return !radio.isEmpty();
}

CMDDeviceDescription* CMDSensorModel::GetDeviceDescription(int id)
{
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    return registry ? registry->GetDeviceDescription(id) : nullptr;
}

CMDDeviceInterface* CMDSensorModel::GetInterfaceFromId(int id)
{
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    if (!registry)
        return nullptr;
    CMDDeviceController* controller = registry->GetDevice(id);
    if (!controller)
        return nullptr;
    CMDDevice* device = controller->GetDevice();
    // A device marked for deletion stays in the registry until its worker removes it; returning
    // null here keeps callers from using it in that interval.
    if (!device || device->GetDeleteDeviceFlag())
        return nullptr;
    return device;
}

Q3ValueList<int> CMDSensorModel::GetAvailableDevices()
{
    Q3ValueList<int> ids;
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    // A nonzero registry status discards whatever the registry may already have put into the list.
    if (!registry || registry->GetAvailableDevices(ids) != 0)
        return Q3ValueList<int>();
    return ids;
}

Q3ValueList<CMDCommon::EDeviceType> CMDSensorModel::GetAvailableDeviceTypes()
{
    Q3ValueList<CMDCommon::EDeviceType> types;
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    if (!registry || registry->GetAvailableDeviceTypes(types) != 0)
        return Q3ValueList<CMDCommon::EDeviceType>();
    return types;
}

Q3ValueList<CJXPort::EPort> CMDSensorModel::GetAvailableDevicePorts(CMDCommon::EDeviceType type)
{
    Q3ValueList<CJXPort::EPort> ports;
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    if (!registry || registry->GetAvailableDevicePorts(type, ports) != 0)
        return Q3ValueList<CJXPort::EPort>();
    return ports;
}

CJXPort::EPort CMDSensorModel::FindCommunicationPort(const QString& name, bool shortName)
{
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    return registry ? registry->FindCommunicationPort(name, shortName) : CJXPort::PORT_NONE;
}

bool CMDSensorModel::SetIdleInterfaces()
{
    bool result = true;
    // Every device is visited even after a failure. The result is false when any id has no usable
    // interface or SetIdle returns a negative value, and true when there are no devices at all.
    for (int id : GetAvailableDevices()) {
        CMDDeviceInterface* device = GetInterfaceFromId(id);
        if (!device || device->SetIdle() < 0)
            result = false;
    }
    return result;
}

bool CMDSensorModel::LoadConfiguration(const QString&)
{
    // The path is ignored and nothing is read.
    return false;
}

bool CMDSensorModel::SaveConfiguration(const QString&)
{
    return false;
}

bool CMDSensorModel::AssignChannelToInterface(int channel, int id)
{
    // The channel table checks the channel range; see the header for the id.
    return m_Channels.SetChannelInterfaceId(channel, id);
}

int CMDSensorModel::GetChannelInterfaceId(int channel) const
{
    return m_Channels.GetChannelInterfaceId(channel);
}

int CMDSensorModel::GetChannelFromInterfaceId(int id) const
{
    return m_Channels.GetChannelFromInterfaceId(id);
}

CMDDeviceInterface* CMDSensorModel::GetInterfaceFromChannel(int channel)
{
    const int id = GetChannelInterfaceId(channel);
    // -1 is the table's mark for an unassigned channel.
    return id == -1 ? nullptr : GetInterfaceFromId(id);
}

int CMDSensorModel::AutoDetectDevices(CJXPort::EPort port, const Q3ValueList<CMDCommon::EDeviceType>& types)
{
    CMDAutoDetectionController* detector = CMDAutoDetectionController::GetInstance();
    CMDTaskThread* dispatcher = CMDTaskThread::GetInstance();
    if (!detector || !dispatcher)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    // A queued or running detection makes the call return busy without touching the dispatcher.
    const int status = detector->GetAutodetectionStatus();
    if (status == CMDAutoDetectionController::STATUS_QUEUED || status == CMDAutoDetectionController::STATUS_RUNNING)
        return CMDCommon::MDERROR_BUSY;
    // Marked before the worker gets the task: a run that ends at once must
    // not be marked queued again after it finished.
    detector->SetAutodectionStatusTaskInQueue();
    // The dispatcher's value is returned unchanged.
    const int result = dispatcher->AutoDetectDevices(port, types);
    // A result of 0 or less means nothing was queued, so the previous status is put back. Example:
    // the status was idle, it is marked queued, and the dispatcher returns 0; the status returns
    // to idle, so later calls are not refused as busy.
    if (result <= 0)
        detector->RestoreAutodetectionStatus(status);
    return result;
}

int CMDSensorModel::GetAutodetectionStatus() const
{
    CMDAutoDetectionController* detector = CMDAutoDetectionController::GetInstance();
    // 0 is returned when there is no detector.
    return detector ? detector->GetAutodetectionStatus() : 0;
}

int CMDSensorModel::GetNumberOfDetectedDevices() const
{
    CMDAutoDetectionController* detector = CMDAutoDetectionController::GetInstance();
    return detector ? detector->GetNumberOfAutodetectedDevices() : 0;
}

Q3ValueList<CMDDeviceDescription> CMDSensorModel::GetAutodetectedDevices() const
{
    Q3ValueList<CMDDeviceDescription> found;
    CMDAutoDetectionController* detector = CMDAutoDetectionController::GetInstance();
    CMDDeviceManager* registry = CMDDeviceManager::GetInstance();
    if (!detector || !registry)
        return found;
    // Each description is copied, so the caller holds no pointers into the registry; detected ids
    // whose description is already gone are skipped.
    for (int id : detector->GetAutodetectedDevices()) {
        if (const CMDDeviceDescription* description = registry->GetDeviceDescription(id))
            found.append(CMDDeviceDescription(*description));
    }
    return found;
}

void CMDSensorModel::SetAutodetectEventReceiver(QObject* receiver)
{
    // Without a detector the receiver is dropped and nothing is stored.
    if (CMDAutoDetectionController* detector = CMDAutoDetectionController::GetInstance())
        detector->SetAutodetectEventReceiver(receiver);
}

QObject* CMDSensorModel::GetAutodetectEventReceiver()
{
    CMDAutoDetectionController* detector = CMDAutoDetectionController::GetInstance();
    return detector ? detector->GetAutodetectEventReceiver() : nullptr;
}
