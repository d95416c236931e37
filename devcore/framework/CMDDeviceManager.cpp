/*
 * Keeps the device registry: a process-wide table maps each device type to creator functions for
 * its controller and device, and a singleton holds created controllers (owned and auto-deleted)
 * and plain descriptions, both under one recursive registry lock. A description becomes a
 * controller lazily, when GetDevice or AddDevice asks for it; the description entry is then erased
 * and the device object carries the same id. Ids come from a counter that only rises. Radio
 * devices get their port at creation, from a shared Bluetooth address or the first free radio
 * port. A per-thread counter lets RegistryLocker stop the process when the registry lock is first
 * taken while a device lock is held.
 */
#include "devcore/framework/CMDDeviceManager.h"

#include "devcore/families/CMDBrixelDeviceController.h"
#include "devcore/families/CMDGyrentaDeviceController.h"
#include "devcore/framework/CMDManualDevice.h"
#include "devcore/vesk/CMDVeskDeviceController.h"
#include "devcore/vesk/CMDVeskGyrDeviceController.h"
#include "common/CJXBluetoothName.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceController.h"
#include "devcore/framework/CMDSensorModel.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QtGlobal>

#include <memory>
#include <new>

namespace {

// The table has one row per enum value below DEVICE_TYPE_END, so RegistryInTable keeps every row
// index inside it.
const int REGISTRY_FAMILY_ROWS = CMDCommon::DEVICE_TYPE_END;
// Handed back by GetFreeBluetoothPort when every radio port is in use; AddDevice then stores it as
// the port of the new radio device.
const CJXPort::EPort REGISTRY_PORT_WHEN_ALL_USED = static_cast<CJXPort::EPort>(270);

// The device-type table, one row per type:
//   1        Brixel controller, Brixel device
//   2        Gyrenta controller, Gyrenta device
//   3 to 6   Vesk controller, manual device
//   7        no controller, manual device
//   8 to 12  Vesk controller, Vesk device
//   13, 14   VeskGyr controller, VeskGyr device
//   0, 15, 16 nothing
struct RegistryFamilyTable {
    RegistryFamilyTable();

    // Guards the rows only and is separate from the registry lock, so the static GetDeviceFamily
    // and SetDeviceFamily work without an instance.
    QMutex lock;
    CMDDeviceManager::SDeviceFamily rows[REGISTRY_FAMILY_ROWS];
};

template <typename Controller, typename Device>
CMDDeviceManager::SDeviceFamily RegistryRow()
{
    CMDDeviceManager::SDeviceFamily row;
    // The nothrow form yields null on allocation failure instead of throwing, which CreateDevice
    // and AddDevice pass on as a refused device.
    row.m_fnCreateController = []() -> CMDDeviceController* { return new (std::nothrow) Controller; };
    row.m_fnCreateDevice = []() -> CMDDevice* { return new (std::nothrow) Device; };
    return row;
}

RegistryFamilyTable::RegistryFamilyTable()
{
    rows[CMDCommon::DEVICE_TYPE_BRIXEL] = RegistryRow<CMDBrixelDeviceController, CMDBrixelDevice>();
    rows[CMDCommon::DEVICE_TYPE_GYRENTA] = RegistryRow<CMDGyrentaDeviceController, CMDGyrentaDevice>();
    // Fills every enum value from MITUTOYO through ZEROTRONIC inclusive, so the loop relies on
    // those values being contiguous.
    for (int type = CMDCommon::DEVICE_TYPE_MITUTOYO; type <= CMDCommon::DEVICE_TYPE_ZEROTRONIC; ++type)
        rows[type] = RegistryRow<CMDVeskDeviceController, CMDManualDevice>();
    // Only the device creator is set for the manual type, so CreateDevice returns null for it and
    // AddDevice refuses it, while GetAvailableDevicePorts can still build a manual device to ask
    // its ports.
    rows[CMDCommon::DEVICE_TYPE_MANUAL].m_fnCreateDevice = []() -> CMDDevice* {
        return new (std::nothrow) CMDManualDevice;
    };
    for (int type = CMDCommon::DEVICE_TYPE_SLOPIRA; type <= CMDCommon::DEVICE_TYPE_VESK; ++type)
        rows[type] = RegistryRow<CMDVeskDeviceController, CMDVeskDevice>();
    rows[CMDCommon::DEVICE_TYPE_VESP] = RegistryRow<CMDVeskGyrDeviceController, CMDVeskGyrDevice>();
    rows[CMDCommon::DEVICE_TYPE_VESKGYR] = RegistryRow<CMDVeskGyrDeviceController, CMDVeskGyrDevice>();
}

RegistryFamilyTable& RegistryFamilies()
{
    // Built on the first call; the language makes this initialisation thread-safe, and the rows
    // live until the process exits.
    static RegistryFamilyTable table;
    return table;
}

bool RegistryInTable(CMDCommon::EDeviceType type)
{
    // The lower bound matters because an enum value can arrive converted from any int.
    return type >= 0 && type < REGISTRY_FAMILY_ROWS;
}

// How often the calling thread holds the registry lock now.
thread_local int t_iRegistryLocksHeld = 0;

} // namespace

// Takes the registry lock, after checking the lock order: a thread that holds
// a device lock and waits here can deadlock against one that holds this lock
// and waits for that device.
class CMDDeviceManager::RegistryLocker {
public:
    explicit RegistryLocker(const CMDDeviceManager& registry)
        : m_Registry(registry)
    {
        // Checked only on the outermost acquisition: a thread that already holds the registry lock
        // may re-enter it with a device lock held, since the recursive mutex grants that without
        // waiting.
        if (t_iRegistryLocksHeld == 0 && CMDDevice::GetDeviceLocksHeld() > 0) {
            qFatal("CMDDeviceManager: the registry lock is taken while a device lock is held "
                   "(the registry lock must come first)");
        }
        // m_Lock is a mutable recursive mutex, so it locks through the const reference and lets
        // registry methods call each other, as AddDevice does through FindBluetoothPort and
        // GetFreeBluetoothPort.
        m_Registry.m_Lock.lock();
        ++t_iRegistryLocksHeld;
    }
    ~RegistryLocker()
    {
        // The counter is per thread, so it returns to 0 only when this thread's outermost locker
        // ends.
        --t_iRegistryLocksHeld;
        m_Registry.m_Lock.unlock();
    }

private:
    const CMDDeviceManager& m_Registry;
};

CMDDeviceManager* CMDDeviceManager::s_pInstancePrivate = nullptr;
QMutex CMDDeviceManager::s_LockPrivate;

// Starting at -1 makes the first GetNewDeviceId return 0.
CMDDeviceManager::CMDDeviceManager()
    : m_iLastDeviceId(-1)
{
    Init();
}

// The members go in reverse order: the descriptions first, then the device
// list, which deletes every controller and with it its device.
CMDDeviceManager::~CMDDeviceManager() = default;

// If the allocation fails the pointer stays null, null is returned and the next call tries again.
CMDDeviceManager* CMDDeviceManager::GetInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    if (!s_pInstancePrivate)
        s_pInstancePrivate = new (std::nothrow) CMDDeviceManager;
    return s_pInstancePrivate;
}

// A later GetInstance builds a fresh, empty registry whose ids start again at 0; the family table
// is a separate static and keeps any rows replaced through SetDeviceFamily.
void CMDDeviceManager::DeleteInstance()
{
    QMutexLocker locker(&s_LockPrivate);
    delete s_pInstancePrivate;
    s_pInstancePrivate = nullptr;
}

CMDDeviceManager::SDeviceFamily CMDDeviceManager::GetDeviceFamily(CMDCommon::EDeviceType type)
{
    // Returns a copy taken under the table lock, so callers run the creators after that lock is
    // released.
    if (!RegistryInTable(type))
        return SDeviceFamily();
    RegistryFamilyTable& table = RegistryFamilies();
    QMutexLocker locker(&table.lock);
    return table.rows[type];
}

bool CMDDeviceManager::SetDeviceFamily(
    CMDCommon::EDeviceType type, const SDeviceFamily& family, SDeviceFamily* previous)
{
    if (!RegistryInTable(type))
        return false;
    RegistryFamilyTable& table = RegistryFamilies();
    QMutexLocker locker(&table.lock);
    // The old row is copied out before the overwrite under the same lock, so no GetDeviceFamily
    // call sees a state between the two.
    if (previous)
        *previous = table.rows[type];
    table.rows[type] = family;
    return true;
}

void CMDDeviceManager::Init()
{
    // With auto-delete on, removing a controller from m_Devices deletes it; RemoveDevice and the
    // destructor rely on this.
    m_Devices.setAutoDelete(true);
}

int CMDDeviceManager::GetNewDeviceId()
{
    RegistryLocker locker(*this);
    // The increment runs under the registry lock, so concurrent callers never get the same value.
    return ++m_iLastDeviceId;
}

CMDDeviceController* CMDDeviceManager::CreateDevice(CMDCommon::EDeviceType type)
{
    const SDeviceFamily family = GetDeviceFamily(type);
    // The controller is only made, not appended to m_Devices; the caller owns it.
    return family.m_fnCreateController ? family.m_fnCreateController() : nullptr;
}

bool CMDDeviceManager::IsDeviceAllowed(const CMDDeviceDescription& description)
{
    // Only radio devices are filtered; a device on any other port is admitted whatever the Ex
    // mode.
    if (!CJXPort::IsRadioPort(description.GetCommunicationPort()))
        return true;
    // The name counts as behind an Ex box when the prefix occurs anywhere in it, matched
    // case-sensitively.
    const bool behindExBox = description.GetBluetoothName().contains(
        QString::fromLatin1(CJXBluetoothName::GetEXKobbelPrefixName()), Qt::CaseSensitive);
    // Modes other than the two named ones admit both kinds.
    switch (CMDSensorModel::GetExMode()) {
    case CMDSensorModel::EX_MODE_EX_ONLY:
        return behindExBox;
    case CMDSensorModel::EX_MODE_NON_EX_ONLY:
        return !behindExBox;
    default:
        return true;
    }
}

bool CMDDeviceManager::MatchDeviceDescriptions(const CMDDeviceDescription& a, const CMDDeviceDescription& b)
{
    if (a.m_eDeviceType != b.m_eDeviceType)
        return false;
    const CJXPort::EPort portA = a.GetCommunicationPort();
    // Only the port of a chooses the test, so the match is not symmetric: with a on a radio port
    // and b on a wired one, equal Bluetooth addresses match, while swapping them compares the
    // ports.
    if (CJXPort::IsRadioPort(portA))
        return a.GetBluetoothAddress() == b.GetBluetoothAddress();
    return portA == b.GetCommunicationPort();
}

CMDDeviceController* CMDDeviceManager::FindOnDeviceList(const CMDDeviceDescription& description)
{
    RegistryLocker locker(*this);
    // Controllers without a device object are skipped; the first match in list order wins.
    for (uint i = 0; i < m_Devices.count(); ++i) {
        CMDDevice* device = m_Devices[i]->GetDevice();
        if (device && MatchDeviceDescriptions(*device, description))
            return m_Devices[i];
    }
    return nullptr;
}

CMDDeviceDescription* CMDDeviceManager::FindOnDescriptionList(const CMDDeviceDescription& description)
{
    RegistryLocker locker(*this);
    // The returned pointer stays valid while other descriptions are added or erased, since
    // linked-list nodes never move; erasing this entry invalidates it.
    for (CMDDeviceDescription& registered : m_Descriptions) {
        if (MatchDeviceDescriptions(registered, description))
            return &registered;
    }
    return nullptr;
}

CMDDeviceController* CMDDeviceManager::AddDevice(const CMDDeviceDescription& description)
{
    // The admission check and the family creator run before this call takes the registry lock;
    // callers such as GetDevice already hold it, and then creation happens inside it.
    if (!IsDeviceAllowed(description))
        return nullptr;
    // The unique_ptr deletes the new controller on each early return below, including a controller
    // that came without a device.
    std::unique_ptr<CMDDeviceController> controller(CreateDevice(description.m_eDeviceType));
    RegistryLocker locker(*this);
    if (!controller || !controller->GetDevice())
        return nullptr;
    CMDDevice* device = controller->GetDevice();

    // Devices that share a Bluetooth address share a radio port; every other
    // radio device gets one of its own while one is free.
    CJXPort::EPort port = description.GetCommunicationPort();
    // Non-radio devices keep the description's port unchanged.
    if (CJXPort::IsRadioPort(port)) {
        port = FindBluetoothPort(description.GetBluetoothAddress());
        if (port == CJXPort::PORT_NONE)
            port = GetFreeBluetoothPort();
    }
    // The device takes the description's id rather than a new one, so callers that erase the
    // description afterwards still find the device under the same id.
    device->SetId(description.GetId());
    device->StorePort(port);
    device->StoreBluetoothName(description.GetBluetoothName());
    device->StoreBluetoothAddress(description.GetBluetoothAddress());
    device->StoreScanTime(description.GetScanTime());
    device->StoreListOfDevices(description.GetListOfDevices());
    device->StoreLinearizationDate(description.GetLinearizationDate());
    device->StoreSensorConstant(description.GetSensorConstant());
    device->StoreSensorAddress(description.GetSensorAddress());
    device->StoreAvailable(description.IsAvialable());
    CMDParameters parameters = description.GetParameters();
    device->SetParameters(parameters);
    device->SetEventReceiver(description.GetEventReceiver());
    // Appended before release, so the list's auto-delete takes over ownership of exactly the
    // pointer returned.
    m_Devices.append(controller.get());
    return controller.release();
}

// Looks in three places in order: a description with this type and exact port is turned into a
// device and erased; a created device returns its id, or -1 when marked for deletion; otherwise a
// new description is built for allowed wired types.
int CMDDeviceManager::AddDevice(CMDCommon::EDeviceType type, CJXPort::EPort port)
{
    RegistryLocker locker(*this);
    for (auto it = m_Descriptions.begin(); it != m_Descriptions.end(); ++it) {
        if (it->m_eDeviceType == type && it->GetCommunicationPort() == port) {
            // This re-enters the registry lock, which the recursive mutex allows.
            CMDDeviceController* controller = AddDevice(*it);
            // Without a controller the description stays registered.
            if (!controller)
                return -1;
            // The function returns right after the erase, so the invalidated iterator is never
            // advanced.
            m_Descriptions.erase(it);
            return controller->GetDeviceId();
        }
    }
    for (uint i = 0; i < m_Devices.count(); ++i) {
        CMDDeviceController* controller = m_Devices[i];
        if (controller->GetDeviceType() == type && controller->GetCommunicationPort() == port)
            return controller->GetDeleteDeviceFlag() ? -1 : controller->GetDeviceId();
    }
    // Radio devices, and these types, are created only from descriptions.
    if (CJXPort::IsRadioPort(port))
        return -1;
    // These four types are never made from a bare type and port, even on a wired port.
    if (type == CMDCommon::DEVICE_TYPE_BD_MODULE || type == CMDCommon::DEVICE_TYPE_TREMBIT
        || type == CMDCommon::DEVICE_TYPE_GEO || type == CMDCommon::DEVICE_TYPE_RFID_SCANNER)
        return -1;
    CMDDeviceDescription description(type);
    // A fresh id, and a scan time of now, are copied into the device by AddDevice; the description
    // itself is not registered.
    description.SetId(GetNewDeviceId());
    description.StorePort(port);
    description.StoreScanTime(QDateTime::currentDateTime());
    CMDDeviceController* controller = AddDevice(description);
    return controller ? controller->GetDeviceId() : -1;
}

// Known entries are merged first, device list then description list: their scan time is refreshed,
// they are marked available and their existing id is returned, so keepId and the given id play no
// part for them.
int CMDDeviceManager::AddDeviceDescription(const CMDDeviceDescription& description, bool keepId)
{
    if (!IsDeviceAllowed(description))
        return -1;
    RegistryLocker locker(*this);
    if (CMDDeviceController* controller = FindOnDeviceList(description)) {
        CMDDevice* device = controller->GetDevice();
        if (!device)
            return -1;
        device->StoreScanTime(description.GetScanTime());
        device->StoreAvailable(true);
        return device->GetId();
    }
    if (CMDDeviceDescription* registered = FindOnDescriptionList(description)) {
        registered->StoreScanTime(description.GetScanTime());
        registered->StoreAvailable(true);
        return registered->GetId();
    }
    CMDDeviceDescription copy(description);
    if (keepId) {
        // Raising the counter keeps later ids above the kept one: with the counter at 3, keeping
        // id 7 makes the next new id 8, while keeping id 2 leaves it at 3 and the next id is 4.
        m_iLastDeviceId = qMax(m_iLastDeviceId, copy.GetId());
    } else {
        copy.SetId(GetNewDeviceId());
    }
    m_Descriptions.append(copy);
    return copy.GetId();
}

CMDDeviceController* CMDDeviceManager::FindController(int id)
{
    // Takes no lock itself; every caller already holds the registry lock. The first controller
    // with the id wins.
    for (uint i = 0; i < m_Devices.count(); ++i) {
        if (m_Devices[i]->GetDeviceId() == id)
            return m_Devices[i];
    }
    return nullptr;
}

CMDDeviceController* CMDDeviceManager::GetDevice(int id)
{
    RegistryLocker locker(*this);
    // Negative ids return null; -1 is also the id the list methods below leave out.
    if (id < 0)
        return nullptr;
    // A controller marked for deletion returns null without falling through to the descriptions.
    if (CMDDeviceController* controller = FindController(id))
        return controller->GetDeleteDeviceFlag() ? nullptr : controller;
    for (auto it = m_Descriptions.begin(); it != m_Descriptions.end(); ++it) {
        if (it->GetId() == id) {
            // Creation is lazy: the first request for a described id builds its controller here.
            CMDDeviceController* controller = AddDevice(*it);
            // A description no controller can be made for (not allowed now,
            // family missing) is kept for the registry and the saved list.
            if (controller)
                m_Descriptions.erase(it);
            return controller;
        }
    }
    return nullptr;
}

CMDDeviceDescription* CMDDeviceManager::GetDeviceDescription(int id)
{
    RegistryLocker locker(*this);
    if (id < 0)
        return nullptr;
    if (CMDDeviceController* controller = FindController(id)) {
        CMDDevice* device = controller->GetDevice();
        // A created device serves as its own description, so changes through the returned pointer
        // reach the live device.
        return device ? static_cast<CMDDeviceDescription*>(device) : nullptr;
    }
    for (CMDDeviceDescription& registered : m_Descriptions) {
        if (registered.GetId() == id)
            return &registered;
    }
    return nullptr;
}

void CMDDeviceManager::WithRegistryLocked(const std::function<void()>& work)
{
    RegistryLocker locker(*this);
    work();
}

bool CMDDeviceManager::PrepareDeviceToRemove(int id)
{
    RegistryLocker locker(*this);
    // GetDevice may first build the controller from a description just so it can be marked; an id
    // already marked gives null and so false. The device stays registered until RemoveDevice.
    CMDDeviceController* controller = GetDevice(id);
    if (!controller)
        return false;
    CMDDevice* device = controller->GetDevice();
    // The flag is set while the device lock is held, taken after the registry lock as the lock
    // order requires, so it does not change in the middle of work another thread does under that
    // device lock.
    if (device)
        device->Obtain();
    controller->SetDeleteDeviceFlag();
    if (device)
        device->Release();
    return true;
}

bool CMDDeviceManager::RemoveDevice(int id)
{
    RegistryLocker locker(*this);
    bool removed = false;
    // Walking backwards keeps unvisited indexes stable when remove shifts later entries down;
    // every controller with the id goes, and auto-delete deletes each one.
    for (int i = int(m_Devices.count()) - 1; i >= 0; --i) {
        if (m_Devices[uint(i)]->GetDeviceId() == id) {
            m_Devices.remove(uint(i));
            removed = true;
        }
    }
    for (auto it = m_Descriptions.begin(); it != m_Descriptions.end();) {
        if (it->GetId() == id) {
            // erase returns the next iterator, so no entry is skipped.
            it = m_Descriptions.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

int CMDDeviceManager::GetAvailableDevices(Q3ValueList<int>& ids)
{
    RegistryLocker locker(*this);
    ids.clear();
    for (uint i = 0; i < m_Devices.count(); ++i) {
        const int id = m_Devices[i]->GetDeviceId();
        // Entries with id -1 are left out, and an id found in both lists is listed twice. Example:
        // devices 4 and 1 plus description 3 give [1, 3, 4].
        if (id != -1)
            AddElementToSortedList(ids, id);
    }
    for (const CMDDeviceDescription& registered : qAsConst(m_Descriptions)) {
        const int id = registered.GetId();
        if (id != -1)
            AddElementToSortedList(ids, id);
    }
    return 0;
}

int CMDDeviceManager::GetAvailableBTDevices(Q3ValueList<int>& ids)
{
    RegistryLocker locker(*this);
    ids.clear();
    for (uint i = 0; i < m_Devices.count(); ++i) {
        const int id = m_Devices[i]->GetDeviceId();
        // Selects entries from both lists whose port value is above 255, sorted the same way.
        if (id != -1 && m_Devices[i]->GetCommunicationPort() > 255)
            AddElementToSortedList(ids, id);
    }
    for (const CMDDeviceDescription& registered : qAsConst(m_Descriptions)) {
        const int id = registered.GetId();
        if (id != -1 && registered.GetCommunicationPort() > 255)
            AddElementToSortedList(ids, id);
    }
    return 0;
}

int CMDDeviceManager::GetCreatedDevicesAtPort(Q3ValueList<int>& ids, CJXPort::EPort port)
{
    RegistryLocker locker(*this);
    ids.clear();
    // Only created controllers count, not descriptions, and the ids stay in list order, unsorted.
    for (uint i = 0; i < m_Devices.count(); ++i) {
        const int id = m_Devices[i]->GetDeviceId();
        if (id != -1 && m_Devices[i]->GetCommunicationPort() == port)
            ids.append(id);
    }
    return 0;
}

int CMDDeviceManager::GetAvailableDeviceTypes(Q3ValueList<CMDCommon::EDeviceType>& types)
{
    types.clear();
    // A fixed list, independent of the family table and taking no lock.
    types << CMDCommon::DEVICE_TYPE_VESK << CMDCommon::DEVICE_TYPE_VESP << CMDCommon::DEVICE_TYPE_VESKGYR
          << CMDCommon::DEVICE_TYPE_TN8 << CMDCommon::DEVICE_TYPE_BRIXEL << CMDCommon::DEVICE_TYPE_GYRENTA
          << CMDCommon::DEVICE_TYPE_MANUAL;
    return 0;
}

int CMDDeviceManager::GetAvailableDevicePorts(CMDCommon::EDeviceType type, Q3ValueList<CJXPort::EPort>& ports)
{
    ports.clear();
    const SDeviceFamily family = GetDeviceFamily(type);
    // A throwaway device is built only to ask its ports; the unique_ptr deletes it on return.
    std::unique_ptr<CMDDevice> device(family.m_fnCreateDevice ? family.m_fnCreateDevice() : nullptr);
    if (!device)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    ports = device->GetAvailablePorts();
    return 0;
}

void CMDDeviceManager::AddElementToSortedList(Q3ValueList<int>& list, int value)
{
    // A linear scan: inserting 3 into [1, 3, 5] places it before 5, giving [1, 3, 3, 5].
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it > value) {
            list.insert(it, value);
            return;
        }
    }
    list.append(value);
}

CJXPort::EPort CMDDeviceManager::FindCommunicationPort(const QString& name, bool shortName)
{
    // An empty name returns PORT_NONE without taking the lock; otherwise created devices are
    // searched before descriptions and the first equal name wins.
    if (name.isEmpty())
        return CJXPort::PORT_NONE;
    RegistryLocker locker(*this);
    for (uint i = 0; i < m_Devices.count(); ++i) {
        if (m_Devices[i]->GetCommunicationPortName(shortName) == name)
            return m_Devices[i]->GetCommunicationPort();
    }
    for (const CMDDeviceDescription& registered : qAsConst(m_Descriptions)) {
        if (registered.GetCommunicationPortName(shortName) == name)
            return registered.GetCommunicationPort();
    }
    return CJXPort::PORT_NONE;
}

CJXPort::EPort CMDDeviceManager::GetFreeBluetoothPort()
{
    RegistryLocker locker(*this);
    // Only created devices count as users; ports recorded only in descriptions are not reserved.
    QList<CJXPort::EPort> used;
    for (uint i = 0; i < m_Devices.count(); ++i) {
        const CJXPort::EPort port = m_Devices[i]->GetCommunicationPort();
        if (CJXPort::IsRadioPort(port))
            used << port;
    }
    // Ascending scan: with the first two radio ports in use, the third is returned.
    for (int port = CJXPort::PORT_RADIO_FIRST; port <= CJXPort::PORT_RADIO_LAST; ++port) {
        if (!used.contains(static_cast<CJXPort::EPort>(port)))
            return static_cast<CJXPort::EPort>(port);
    }
    return REGISTRY_PORT_WHEN_ALL_USED;
}

CJXPort::EPort CMDDeviceManager::FindBluetoothPort(long long address)
{
    RegistryLocker locker(*this);
    for (uint i = 0; i < m_Devices.count(); ++i) {
        CMDDevice* device = m_Devices[i]->GetDevice();
        const CJXPort::EPort port = m_Devices[i]->GetCommunicationPort();
        // The address is compared only for devices on radio ports; the first match's port is
        // returned.
        if (device && CJXPort::IsRadioPort(port) && device->GetBluetoothAddress() == address)
            return port;
    }
    return CJXPort::PORT_NONE;
}

void CMDDeviceManager::SetPowerOff(CJXPort::EPort port)
{
    RegistryLocker locker(*this);
    for (uint i = 0; i < m_Devices.count(); ++i) {
        // Every controller on the port is told, including ones marked for deletion.
        if (m_Devices[i]->GetCommunicationPort() == port)
            m_Devices[i]->SetPowerOff();
    }
}
