#pragma once

#include "common/CJXPort.h"
#include "compat/Q3PtrList.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devproto/CMDCommon.h"

#include <QLinkedList>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>

#include <functional>

class CMDDevice;
class CMDDeviceController;

// The registry of the device layer: every device the system can talk to,
// either created (a family controller owning its device) or only described.
// It hands out device ids, admits devices, creates a family's controller on
// the first request for a described device, merges descriptions of known
// devices and answers the lists the screens offer.
//
// Used from the GUI thread and every worker. Lock order: a worker's lock,
// then the registry lock, then a device lock; taking the registry lock while
// holding a device lock stops the process.
class CMDDeviceManager {
public:
    // One row of the device-type table: what CreateDevice makes for the type
    // and which device GetAvailableDevicePorts asks. The family classes fill
    // their rows; an empty entry means none.
    struct SDeviceFamily {
        std::function<CMDDeviceController*()> m_fnCreateController;
        std::function<CMDDevice*()> m_fnCreateDevice;
    };

    CMDDeviceManager();
    // Deletes every controller, and with it its device, and every description.
    virtual ~CMDDeviceManager();

    // The instance, created on first use under s_LockPrivate.
    static CMDDeviceManager* GetInstance();
    // Deletes the instance under s_LockPrivate and clears the pointer.
    static void DeleteInstance();

    // The row of a device type (an empty one outside the table).
    static SDeviceFamily GetDeviceFamily(CMDCommon::EDeviceType type);
    // Replaces the row of a device type and gives the previous one back;
    // false outside the table.
    static bool SetDeviceFamily(
        CMDCommon::EDeviceType type, const SDeviceFamily& family, SDeviceFamily* previous = nullptr);

    void Init();
    // 0 first; never the same id twice while the registry exists.
    int GetNewDeviceId();
    // A new, unregistered controller of the type's family; null without one.
    CMDDeviceController* CreateDevice(CMDCommon::EDeviceType type);
    bool IsDeviceAllowed(const CMDDeviceDescription& description);
    // Equal types and, by the port of a, equal Bluetooth addresses (radio)
    // or equal ports.
    bool MatchDeviceDescriptions(const CMDDeviceDescription& a, const CMDDeviceDescription& b);
    CMDDeviceController* FindOnDeviceList(const CMDDeviceDescription& description);
    CMDDeviceDescription* FindOnDescriptionList(const CMDDeviceDescription& description);
    // Creates and registers the device of a description; null when refused.
    CMDDeviceController* AddDevice(const CMDDeviceDescription& description);
    // The id of a device of the type on the port, created when needed; -1.
    int AddDevice(CMDCommon::EDeviceType type, CJXPort::EPort port);
    // Registers a description, or merges it into a known device: its id, -1.
    int AddDeviceDescription(const CMDDeviceDescription& description, bool keepId);
    // The controller of an id, created from its description when needed;
    // null for a device marked for deletion.
    CMDDeviceController* GetDevice(int id);
    // Points into the registry; valid until that device or description is
    // removed or created.
    CMDDeviceDescription* GetDeviceDescription(int id);
    // Runs `work` under the registry lock, so that the devices and
    // descriptions it looks up are not removed, and so not deleted, before it
    // returns. `work` may use the registry and device locks; it must not wait
    // for another thread.
    void WithRegistryLocked(const std::function<void()>& work);
    // Marks the device for deletion: GetDevice no longer hands it out.
    bool PrepareDeviceToRemove(int id);
    // Deletes the device and the descriptions of the id.
    bool RemoveDevice(int id);
    // Ascending ids of all devices and descriptions; 0.
    int GetAvailableDevices(Q3ValueList<int>& ids);
    // The same on radio ports; 0.
    int GetAvailableBTDevices(Q3ValueList<int>& ids);
    // Ids of the created devices on the port, in creation order; 0.
    int GetCreatedDevicesAtPort(Q3ValueList<int>& ids, CJXPort::EPort port);
    int GetAvailableDeviceTypes(Q3ValueList<CMDCommon::EDeviceType>& types);
    // 0, or -2 with an empty list for a type without a device family.
    int GetAvailableDevicePorts(CMDCommon::EDeviceType type, Q3ValueList<CJXPort::EPort>& ports);
    // Before the first greater element; equal values keep insertion order.
    void AddElementToSortedList(Q3ValueList<int>& list, int value);
    CJXPort::EPort FindCommunicationPort(const QString& name, bool shortName);
    // The first radio port no created device uses; 270 when all are used.
    CJXPort::EPort GetFreeBluetoothPort();
    CJXPort::EPort FindBluetoothPort(long long address);
    // Every created device on the port records that its sensor is off.
    void SetPowerOff(CJXPort::EPort port);

    static CMDDeviceManager* s_pInstancePrivate;
    static QMutex s_LockPrivate;

private:
    class RegistryLocker;

    CMDDeviceManager(const CMDDeviceManager&) = delete;
    CMDDeviceManager& operator=(const CMDDeviceManager&) = delete;

    CMDDeviceController* FindController(int id);

    Q3PtrList<CMDDeviceController> m_Devices;
    QLinkedList<CMDDeviceDescription> m_Descriptions;
    mutable QRecursiveMutex m_Lock;
    int m_iLastDeviceId;
};
