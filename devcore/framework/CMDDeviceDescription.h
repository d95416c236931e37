#pragma once

#include "common/CJXPort.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDParameters.h"
#include "devproto/CMDCommon.h"

#include <QDateTime>
#include <QRecursiveMutex>
#include <QString>

class QObject;

// The stored attributes of one device: what the device list keeps, what the
// detection finds and what the registry matches devices by. A value class and
// the second base of every device object. The GUI thread edits descriptions
// while a port worker reads them, so every attribute access takes the
// description's recursive lock, and strings leave and enter as deep copies.
class CMDDeviceDescription {
public:
    explicit CMDDeviceDescription(CMDCommon::EDeviceType type);
    // Copies every attribute, and the parameters also when they are empty.
    CMDDeviceDescription(const CMDDeviceDescription& other);
    virtual ~CMDDeviceDescription();

    // Copies every attribute through the getters and setters, so only one
    // of the two locks is held at a time; empty parameters of other leave
    // this description's parameters as they are.
    virtual CMDDeviceDescription& operator=(const CMDDeviceDescription& other);

    virtual int GetId() const;
    virtual void SetId(int id);
    virtual CJXPort::EPort GetCommunicationPort() const;
    virtual void StorePort(CJXPort::EPort port);
    virtual int GetSensorAddress() const;
    virtual void StoreSensorAddress(int address);
    virtual QString GetBluetoothName() const;
    virtual void StoreBluetoothName(const QString& name);
    virtual long long GetBluetoothAddress() const;
    virtual void StoreBluetoothAddress(long long address);
    virtual QDateTime GetScanTime() const;
    virtual void StoreScanTime(QDateTime time);
    virtual Q3ValueList<int> GetListOfDevices() const;
    virtual void StoreListOfDevices(Q3ValueList<int> devices);
    virtual QDateTime GetLinearizationDate() const;
    virtual void StoreLinearizationDate(QDateTime date);
    virtual double GetSensorConstant() const;
    virtual void StoreSensorConstant(double constant);
    virtual bool IsAvialable() const;
    virtual void StoreAvailable(bool available);
    // Keeps the parameters only when there is at least one.
    virtual void StoreParameters(CMDParameters parameters);
    virtual int GetDefaultSensorAddress(CMDCommon::EDeviceType type) const;
    virtual QString GetDeviceTypeName() const;
    // The name shown for the port: the Bluetooth name (a Trembit tool's
    // label) on a radio port, the hardware's port name otherwise; with
    // shortName the family prefix in its short form.
    virtual QString GetCommunicationPortName(bool shortName) const;
    virtual QString GetTrembitLabelName() const;
    // False when the id is already in the list of devices.
    virtual bool AddComboDevice(int id);
    virtual QObject* GetEventReceiver() const;
    virtual void SetEventReceiver(QObject* receiver);

    // A copy of the stored parameters, taken under the lock.
    CMDParameters GetParameters() const;

    void Init();
    // The name of a device type; empty outside 0..16.
    static QString GetDeviceName(CMDCommon::EDeviceType type);

    // Fixed at construction, changed only by assignment; read without the lock.
    CMDCommon::EDeviceType m_eDeviceType;

private:
    Q3ValueList<int> m_ListOfDevices;
    mutable QRecursiveMutex m_Lock;
    int m_iId;
    CJXPort::EPort m_ePort;
    QString m_strBluetoothName;
    long long m_llBluetoothAddress;
    QDateTime m_ScanTime;
    QDateTime m_LinearizationDate;
    double m_dSensorConstant;
    int m_iSensorAddress;
    bool m_bAvailable;
    CMDParameters m_Parameters;
    QObject* m_pEventReceiver;
};
