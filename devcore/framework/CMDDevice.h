#pragma once

#include "compat/Q3PtrList.h"
#include "devcore/framework/CMDDeviceDescription.h"
#include "devcore/framework/CMDDeviceInterface.h"

#include <QRecursiveMutex>

#include <atomic>

class CMDDeviceMeasurementData;
class CMDKobbelDeviceController;
class CMDTask;

// The base of every device object: the device's interface and, as second
// base, its stored description. It turns each request into a task for the
// dispatcher and never talks to the sensor itself. Its controller fills the
// measurement data on the port worker; the GUI thread reads it. Both go
// through the device lock.
//
// Lock order: a worker's lock, then the registry lock, then a device lock.
// The device counts, per thread, the device locks it holds, so that the
// registry can refuse to be locked under one.
class CMDDevice : public CMDDeviceInterface, public CMDDeviceDescription {
public:
    explicit CMDDevice(CMDCommon::EDeviceType type);
    ~CMDDevice() override;

    bool Abort() override;
    Q3ValueList<CJXPort::EPort> GetAvailablePorts() override;
    // The nearest offered averaging; a tie gives the larger.
    double FindNearestAvailableAveraging(double averaging) override;
    CJXPort::EPort GetCommunicationPort() const override;
    bool SetCommunicationPort(CJXPort::EPort port) override;
    QString GetCommunicationPortName(bool shortName) const override;
    int GetAddress() const override;
    void SetAddress(int address) override;
    CMDCommon::EDeviceType GetDeviceType() const override;
    int GetValue(double& value, int measurementId, EMDValue id, int axis, int index) override;
    int GetValue(int& value, int measurementId, EMDValue id, int axis, int index) override;
    int GetValue(QString& value, int measurementId, EMDValue id, int axis, int index) override;
    int GetValue(CMDStatusSet& value, int measurementId, EMDValue id, int axis, int index) override;
    int GetValueCount(int measurementId, EMDValue id, int axis) override;
    int TakeValue(const CJXValueSet& values, int axis) override;
    int TakeValue(const CJXValueSet& values, CMDParameters& parameters, int axis) override;
    int SetValue(CMDParameters& parameters, int axis) override;
    int SetValue(double value, EMDValue id, int axis) override;
    int SetValue(int value, EMDValue id, int axis) override;
    int SetValue(const QString& value, EMDValue id, int axis) override;
    int ClearSensorBuffer(CMDCommon::EMeasurementMode mode, int axis) override;
    int SensorStartDataLogging() override;
    int SensorStartDataLogging(const CMDParameters& parameters) override;
    int SensorStartDataLogging(const CJXValueSet& values) override;
    int SensorStartDataLogging(const CJXValueSet& values, const CMDParameters& parameters) override;
    int SensorStopDataLogging() override;
    int SensorSleep() override;
    int SensorStartEvents(const CJXValueSet& values, double interval) override;
    int SensorStartEvents(
        const CJXValueSet& values, const CMDParameters& parameters, double interval) override;
    int SensorStopEvents() override;
    bool IsSensorEventsStarted() override;
    QString GetBluetoothName() const override;
    long long GetBluetoothAddress() const override;
    QDateTime GetScanTime() const override;
    Q3ValueList<int> GetListOfDevices() const override;
    bool IsYourMeasurement(int measurementId) override;
    int GetSystemMeasurementId(int position) override;
    int GetUserMeasurementId(int position) override;
    void Obtain() override;
    void Release() override;
    int GetId() const override;
    CJXValueSet GetMeasurementMask(int measurementId, int kind) override;
    double GetLaserAngleRange(CMDCommon::ELaserPosition position) const override;
    int GetAveragingLevel(double averaging) const override;
    double GetAveragingTime(int level) const override;
    void SetEventReceiver(QObject* receiver) override;
    QObject* GetEventReceiver() const override;
    CJXValueSet GetActualEventMask() const override;
    bool IsSettingInProgressState() override;
    bool SetMeasurementCanceling(int measurementId) override;
    int GetTurnOffTimeout() override;
    void SetTurnOffTimeout(int milliseconds) override;
    int UpdateFirmware(QString& path, bool option1, bool option2) override;
    int ResetDevice() override;
    // Neutral answers, so that a family starts with what the framework
    // uses: empty lists and sets, zero areas.
    Q3ValueList<QPair<int, int>> GetAvailableAddresses() override;
    Q3ValueList<double> GetAvailableAveragings() override;
    CJXValueSet GetValuesSetMaskGet(int axis) const override;
    CJXValueSet GetValuesSetMaskSet(int axis) const override;
    CJXValueSet GetValuesSetMaskTake(int axis) const override;
    CMDStatusSet GetLaserStatusMask() const override;
    CMDStatusSet GetDeviceStatusMask() const override;
    CMDStatusSet GetMeasurementModeMask() const override;
    CJXValueSet GetDefaultEventMask() const override;
    CJXValueSet GetSpecificParametersMask(CMDCommon::ESpecificMask kind) const override;
    double GetAreaWidth(CMDCommon::ELaserPosition position) const override;
    double GetAreaHeight(CMDCommon::ELaserPosition position) const override;
    CMDCommon::EAreaShape GetAreaShape(CMDCommon::ELaserPosition position) const override;

    // MD_VALUE_SERIAL_NUMBER of the actual data at axis 1; empty when unset.
    virtual QString GetSerialNumber();
    // The data of the id, created and filed in the list of the type when
    // there is none. The caller holds the device lock.
    virtual CMDDeviceMeasurementData* AddMeasurementData(int measurementId, CMDCommon::EMeaurementType type);
    // Files data built by the caller, which the device then owns. A list
    // keeps the 15 newest; the oldest is deleted.
    virtual void AddMeasurementData(CMDDeviceMeasurementData* data, CMDCommon::EMeaurementType type);
    // Newest first; the caller holds the device lock.
    virtual CMDDeviceMeasurementData* GetMeasurementData(int measurementId, CMDCommon::EMeaurementType type);
    virtual CMDDeviceMeasurementData* GetActualMeasurement() = 0;
    virtual const CMDDeviceMeasurementData* GetActualMeasurement() const = 0;
    // Keeps the parameters in the description and writes them into the
    // actual data at axis 1.
    virtual void SetParameters(CMDParameters& parameters);
    virtual bool GetDeleteDeviceFlag();
    virtual void SetDeleteDeviceFlag(bool flag);
    // True for every list here; the families check their parameters.
    virtual bool ValidateParameters(CMDParameters& parameters);
    virtual CMDDeviceMeasurementData* CreateMeasurementData(int measurementId) = 0;

    void Init();
    // Id 0 is the actual data; otherwise the user list, then the system list.
    CMDDeviceMeasurementData* FindMeasurement(int measurementId);
    int GetAxisCount() const;
    long long GetCntOrderedSetTask();
    void DecreaseOrderedSetTask();
    bool CheckCancelledMeasurementId(int measurementId);
    bool RemoveCancelledMeasurementId(int measurementId);
    // A newer measurement has begun: the pending cancel is dropped.
    void RemoveCancelHistoricalMeasurementId(int measurementId);
    // With the description's current Bluetooth identity.
    CMDKobbelDeviceController* GetKobbelController();

    // The device locks the calling thread holds now (nesting counted).
    static int GetDeviceLocksHeld();

    static const int MAX_MEASUREMENTS_IN_LIST = 15;

protected:
    // The ids of the system or user measurements in the device's lists, for
    // the families' GetMeasurementDataIds.
    Q3ValueList<int> ListedMeasurementIds(CMDCommon::EMeaurementType type);

private:
    class DeviceLocker;

    template <typename T>
    int GetTypedValue(
        T& value, int measurementId, EMDValue id, int axis, int index, const CJXValueSet& typeSet);
    // Gives the task to the dispatcher: its id, or a negative code.
    int QueueTask(CMDTask& task);
    CMDTask MakeTask(int kind, int axis) const;
    Q3PtrList<CMDDeviceMeasurementData>& ListOf(CMDCommon::EMeaurementType type);
    void LockDevice() const;
    void UnlockDevice() const;

    Q3PtrList<CMDDeviceMeasurementData> m_SystemMeasurements;
    Q3PtrList<CMDDeviceMeasurementData> m_UserMeasurements;
    std::atomic<int> m_iTurnOffTimeout;
    CMDKobbelDeviceController* m_pKobbelController;
    long long m_llOrderedSetTasks;
    // Set on the GUI thread, checked by the controllers on the worker.
    std::atomic<int> m_iCancelledMeasurementId;
    CJXValueSet m_ActualEventMask;
    std::atomic<bool> m_bDeleteDevice;
    mutable QRecursiveMutex m_DeviceLock;

    static Q3ValueList<CJXPort::EPort> s_aPorts;
};
