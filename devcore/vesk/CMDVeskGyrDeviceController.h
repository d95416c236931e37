#pragma once

#include "devcore/framework/CMDDeviceController.h"
#include "devcore/vesk/CMDVeskGyrDevice.h"
#include "devcore/vesk/CMDVeskGyrMeasurementData.h"

// The controller of one VeskGyr sensor, owning its device and the latest
// values the sensor reported.
class CMDVeskGyrDeviceController : public CMDDeviceController {
public:
    CMDVeskGyrDeviceController();
    ~CMDVeskGyrDeviceController() override;

    CMDDevice* GetDevice() override;
    // The sensor's supply is off: the device and the latest data say so.
    void SetPowerOff() override;
    // Milliseconds to wait after a radio port has connected.
    int GetDeviceInitTime() const override;
    CMDDeviceMeasurementData* GetLatestData() override;

private:
    CMDVeskGyrDevice m_Device;
    CMDVeskGyrMeasurementData m_LatestData;
};
