#pragma once

#include "common/CJXPort.h"
#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "compat/Q3ValueList.h"
#include "devcore/framework/CMDBaseDeviceController.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

#include <QString>

class CJXEventSensor;
class CMDCommunicationParameters;
class CMDDevice;
class CMDDeviceMeasurementData;

// The base of the family controllers. One controller owns one device (the
// family embeds it) and runs that device's tasks on the port worker.
class CMDDeviceController : public CMDBaseDeviceController {
public:
    CMDDeviceController();
    ~CMDDeviceController() override;

    // Also aborts the adapter-box controller of the device, so an exchange
    // with the box ends too.
    void SetAbort(bool abort) override;

    virtual CMDDevice* GetDevice() = 0;
    // -1 without a device.
    virtual int GetDeviceId();
    // The device's type and port under the device lock; 0 without a device.
    virtual CMDCommon::EDeviceType GetDeviceType();
    virtual CJXPort::EPort GetCommunicationPort();
    // Empty without a device.
    virtual QString GetCommunicationPortName(bool shortName);
    // The sensor on the port has lost power; called by the registry.
    virtual void SetPowerOff() = 0;
    virtual bool GetDeleteDeviceFlag();
    virtual void SetDeleteDeviceFlag();
    // Milliseconds to settle after a Bluetooth connect before the first request.
    virtual int GetDeviceInitTime() const = 0;
    // The device's life-cycle state as the device-status bit number: 40
    // ready (also without a status), 36 off, 37 booting, 38 initialising,
    // 39 setting up.
    virtual int GetDeviceLifeCyle();
    // Store the value into the data and compare it with the latest data: 0
    // when unchanged; otherwise the latest data takes it (an index 0 value
    // resets that value and axis first), the value type is marked changed
    // and the result of reading the old value is returned. A store the data
    // refuses stops the process: the families store only what it accepts.
    virtual int SetAndCompareValue(
        CMDDeviceMeasurementData* data, double value, JXCommonValues::EMDValue id, int axis, int index);
    virtual int SetAndCompareValue(
        CMDDeviceMeasurementData* data, int value, JXCommonValues::EMDValue id, int axis, int index);
    virtual int SetAndCompareValue(
        CMDDeviceMeasurementData* data, const QString& value, JXCommonValues::EMDValue id, int axis, int index);
    virtual int SetAndCompareValue(CMDDeviceMeasurementData* data, const CMDStatusSet& value,
        JXCommonValues::EMDValue id, int axis, int index);
    virtual int SetAndCompareValue(
        CMDDeviceMeasurementData* data, const Q3ValueList<double>& values, JXCommonValues::EMDValue id, int axis);
    // The last known value of everything the sensor reported.
    virtual CMDDeviceMeasurementData* GetLatestData() = 0;
    // Clears the device-status bits that are no errors: 0 to 3, 36 to 40.
    virtual void ClearNonErrorStatuses(CMDStatusSet& status);

    // The exchange for this controller's device: -3 without a device, -6
    // when the connection serves another port.
    int TransmitTelegram(CMDTelegram& telegram, CMDActiveConnectionManager& connection,
        const CMDCommunicationParameters& parameters, int readTimeout, bool readAnswer);
    using CMDBaseDeviceController::TransmitTelegram;

    // Value types whose latest value changed through SetAndCompareValue.
    CJXValueSet& GetChangedValues() { return m_ChangedValues; }
    CJXValueSet& GetAutoMeasureMask() { return m_AutoMeasureMask; }

    void Init();
    // After a set task: one outstanding set less on the device.
    void DecreaseOrderedSetTask();
    // The device's turn-off time-out; 60000 ms without a device.
    int GetTurnOffTimeout();
    // Posts the event to the device's receiver; after an abort or without a
    // receiver it is deleted and false returned. owner starts the warnings.
    bool PostSensorEvent(CJXEventSensor* event, const char* owner);

    static const int DEFAULT_TURN_OFF_TIMEOUT = 60000;

private:
    template <typename T>
    int StoreAndCompare(CMDDeviceMeasurementData* data, const T& value, const T& empty,
        JXCommonValues::EMDValue id, int axis, int index);

    CJXValueSet m_ChangedValues;
    CJXValueSet m_AutoMeasureMask;
};
