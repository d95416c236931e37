#pragma once

#include "common/CJXPort.h"
#include "devcore/framework/CMDBaseDeviceController.h"
#include "devproto/CMDCommon.h"

#include <QString>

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
    // The last known value of everything the sensor reported.
    virtual CMDDeviceMeasurementData* GetLatestData() = 0;

    void Init();
    // After a set task: one outstanding set less on the device.
    void DecreaseOrderedSetTask();
    // The device's turn-off time-out; 60000 ms without a device.
    int GetTurnOffTimeout();

    static const int DEFAULT_TURN_OFF_TIMEOUT = 60000;
};
