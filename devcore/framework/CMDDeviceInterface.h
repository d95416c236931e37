#pragma once

#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDParameters.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

#include <QDateTime>
#include <QPair>
#include <QString>

class QObject;

// The interface through which the application drives one device. Operations
// that talk to the sensor never block: they queue a task and return its id
// (or a negative code); the result arrives later as a posted sensor event
// carrying that id.
class CMDDeviceInterface {
public:
    using EMDValue = JXCommonValues::EMDValue;

    CMDDeviceInterface();
    virtual ~CMDDeviceInterface();

    virtual bool Abort() = 0;
    virtual Q3ValueList<CJXPort::EPort> GetAvailablePorts() = 0;
    // Ranges (first, last) of the sensor addresses the device type supports.
    virtual Q3ValueList<QPair<int, int>> GetAvailableAddresses() = 0;
    // Averaging times in seconds, ascending.
    virtual Q3ValueList<double> GetAvailableAveragings() = 0;
    virtual double FindNearestAvailableAveraging(double averaging) = 0;
    virtual CJXPort::EPort GetCommunicationPort() const = 0;
    virtual bool SetCommunicationPort(CJXPort::EPort port) = 0;
    virtual QString GetCommunicationPortName(bool shortName) const = 0;
    virtual int GetAddress() const = 0;
    virtual void SetAddress(int address) = 0;
    virtual CMDCommon::EDeviceType GetDeviceType() const = 0;
    // Always empty.
    virtual Q3ValueList<int> GetAvailableFilterValues();
    // Queues an idle task for the device's port.
    virtual int SetIdle();
    // Value reads: 0, or -8 (identifier of another type), -2 (axis out of
    // range), -9 (no such measurement) or the measurement data's code.
    virtual int GetValue(double& value, int measurementId, EMDValue id, int axis, int index) = 0;
    virtual int GetValue(int& value, int measurementId, EMDValue id, int axis, int index) = 0;
    virtual int GetValue(QString& value, int measurementId, EMDValue id, int axis, int index) = 0;
    virtual int GetValue(CMDStatusSet& value, int measurementId, EMDValue id, int axis, int index) = 0;
    virtual int GetValueCount(int measurementId, EMDValue id, int axis) = 0;
    virtual int TakeValue(const CJXValueSet& values, int axis) = 0;
    virtual int TakeValue(const CJXValueSet& values, CMDParameters& parameters, int axis) = 0;
    virtual int SetValue(CMDParameters& parameters, int axis) = 0;
    virtual int SetValue(double value, EMDValue id, int axis) = 0;
    virtual int SetValue(int value, EMDValue id, int axis) = 0;
    virtual int SetValue(const QString& value, EMDValue id, int axis) = 0;
    virtual int ClearSensorBuffer(CMDCommon::EMeasurementMode mode, int axis) = 0;
    virtual int SensorStartDataLogging() = 0;
    virtual int SensorStartDataLogging(const CMDParameters& parameters) = 0;
    virtual int SensorStartDataLogging(const CJXValueSet& values) = 0;
    virtual int SensorStartDataLogging(const CJXValueSet& values, const CMDParameters& parameters) = 0;
    virtual int SensorStopDataLogging() = 0;
    virtual int SensorSleep() = 0;
    // The interval is in seconds.
    virtual int SensorStartEvents(const CJXValueSet& values, double interval) = 0;
    virtual int SensorStartEvents(const CJXValueSet& values, const CMDParameters& parameters, double interval)
        = 0;
    virtual int SensorStopEvents() = 0;
    virtual bool IsSensorEventsStarted() = 0;
    virtual QString GetBluetoothName() const = 0;
    virtual long long GetBluetoothAddress() const = 0;
    virtual QDateTime GetScanTime() const = 0;
    virtual Q3ValueList<int> GetListOfDevices() const = 0;
    virtual bool IsYourMeasurement(int measurementId) = 0;
    virtual int GetSystemMeasurementId(int position) = 0;
    virtual int GetUserMeasurementId(int position) = 0;
    // The device's recursive lock; may be nested on one thread.
    virtual void Obtain() = 0;
    virtual void Release() = 0;
    virtual int GetId() const = 0;
    virtual CJXValueSet GetValuesSetMaskGet(int axis) const = 0;
    virtual CJXValueSet GetValuesSetMaskSet(int axis) const = 0;
    virtual CJXValueSet GetValuesSetMaskTake(int axis) const = 0;
    virtual CMDStatusSet GetLaserStatusMask() const = 0;
    virtual CMDStatusSet GetDeviceStatusMask() const = 0;
    virtual CMDStatusSet GetMeasurementModeMask() const = 0;
    virtual CJXValueSet GetDefaultEventMask() const = 0;
    // Which values a measurement holds: kind 0 on any axis, 1 to 3 on that axis.
    virtual CJXValueSet GetMeasurementMask(int measurementId, int kind) = 0;
    virtual CJXValueSet GetSpecificParametersMask(CMDCommon::ESpecificMask kind) const = 0;
    virtual double GetAreaWidth(CMDCommon::ELaserPosition position) const = 0;
    virtual double GetAreaHeight(CMDCommon::ELaserPosition position) const = 0;
    virtual CMDCommon::EAreaShape GetAreaShape(CMDCommon::ELaserPosition position) const = 0;
    // Width, height and shape together, through the three operations above.
    virtual void GetAreaGeometry(CMDCommon::ELaserPosition position, double& width, double& height,
        CMDCommon::EAreaShape& shape) const;
    virtual double GetLaserAngleRange(CMDCommon::ELaserPosition position) const = 0;
    virtual int GetAveragingLevel(double averaging) const = 0;
    virtual double GetAveragingTime(int level) const = 0;
    virtual void SetEventReceiver(QObject* receiver) = 0;
    virtual QObject* GetEventReceiver() const = 0;
    virtual CJXValueSet GetActualEventMask() const = 0;
    virtual bool IsSettingInProgressState() = 0;
    virtual bool SetMeasurementCanceling(int measurementId) = 0;
    virtual int GetTurnOffTimeout() = 0;
    virtual void SetTurnOffTimeout(int milliseconds) = 0;
    virtual int UpdateFirmware(QString& path, bool option1, bool option2) = 0;
    virtual int ResetDevice() = 0;

    void Init();
    // Events run when the actual event mask is not empty.
    bool AreEventsActive() const;
    // The device's events are posted nowhere from now on.
    void ResetEventReceiver();
};
