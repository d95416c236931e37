#pragma once

#include "common/CJXPort.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDChannelManager.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devproto/CMDCommon.h"

#include <QMutex>
#include <QString>

#include <atomic>

class CMDDeviceInterface;
class QObject;

// The application's way into the device layer: device interfaces by id or
// by measurement channel, the channel table, registering and removing
// devices, and automatic detection. Created on first use; deleting it tears
// the device layer down (detector, dispatcher with every worker, registry,
// resource lock, update record). Three class-wide settings must be fixed
// before it exists: the extended mode, the Bluetooth mode and the lowest
// accepted adapter-box version.
class CMDSensorModel {
public:
    // Which radio devices the registry admits.
    enum EExMode : int {
        EX_MODE_ALL = 0,
        // Only devices behind the explosion-proof adapter box.
        EX_MODE_EX_ONLY = 1,
        // Only devices not behind it.
        EX_MODE_NON_EX_ONLY = 2
    };

    CMDSensorModel();
    // Waits for every worker thread to end: never on a worker thread, and
    // never holding a registry or device lock.
    virtual ~CMDSensorModel();

    // The instance, created on first use under s_LockPrivate.
    static CMDSensorModel* GetInstance();
    // Deletes the instance under s_LockPrivate and clears the pointer.
    // Refused, with a warning, on a port worker: it would wait for itself.
    static void DeleteInstance();

    // The setters refuse, with a warning, while an instance exists.
    static EExMode GetExMode();
    static bool SetExMode(EExMode mode);
    static CMDCommon::EBluetoothMode GetBluetoothMode();
    static bool SetBluetoothMode(CMDCommon::EBluetoothMode mode);
    static int GetKobbelMinVersionLimit();
    static bool SetKobbelMinVersionLimit(int version);

    // Devices and descriptions; ids are the registry's.
    int AddDevice(CMDCommon::EDeviceType type, CJXPort::EPort port);
    // Registered under a new id; -1 for null or when refused.
    int AddDeviceDescription(const CMDDeviceDescription* description);
    // Marks the device and queues its removal on its port's worker.
    bool RemoveDevice(int id);
    // Every radio device that is not on channel 0 or 1; true when any.
    bool RemoveRadioPortDevices();
    // Points into the registry: valid until that device is created or removed.
    CMDDeviceDescription* GetDeviceDescription(int id);
    // Creates the device from its description when needed; null when there
    // is none or it is marked for deletion.
    CMDDeviceInterface* GetInterfaceFromId(int id);
    Q3ValueList<int> GetAvailableDevices();
    Q3ValueList<CMDCommon::EDeviceType> GetAvailableDeviceTypes();
    Q3ValueList<CJXPort::EPort> GetAvailableDevicePorts(CMDCommon::EDeviceType type);
    CJXPort::EPort FindCommunicationPort(const QString& name, bool shortName);
    bool SetIdleInterfaces();
    // The device list is read and written elsewhere: false.
    bool LoadConfiguration(const QString& path);
    bool SaveConfiguration(const QString& path);

    // Channels 0 to 15; the id is not checked (-1 clears).
    bool AssignChannelToInterface(int channel, int id);
    int GetChannelInterfaceId(int channel) const;
    int GetChannelFromInterfaceId(int id) const;
    CMDDeviceInterface* GetInterfaceFromChannel(int channel);

    // -4 while a detection is queued or running, -3 without detector or
    // dispatcher, else the dispatcher's result.
    int AutoDetectDevices(CJXPort::EPort port, const Q3ValueList<CMDCommon::EDeviceType>& types);
    int GetAutodetectionStatus() const;
    int GetNumberOfDetectedDevices() const;
    Q3ValueList<CMDDeviceDescription> GetAutodetectedDevices() const;
    void SetAutodetectEventReceiver(QObject* receiver);
    QObject* GetAutodetectEventReceiver();

    static CMDSensorModel* s_pInstancePrivate;
    static QMutex s_LockPrivate;

private:
    CMDSensorModel(const CMDSensorModel&) = delete;
    CMDSensorModel& operator=(const CMDSensorModel&) = delete;

    CMDChannelManager m_Channels;

    // Port workers read them while the GUI thread may set them.
    static std::atomic<int> s_eExMode;
    static std::atomic<int> s_eBtMode;
    static std::atomic<int> s_iKobbelMinVersion;
};
