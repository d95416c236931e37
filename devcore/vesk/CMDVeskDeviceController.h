#pragma once

#include "devcore/framework/CMDDeviceController.h"
#include "devcore/vesk/CMDVeskDevice.h"
#include "devcore/vesk/CMDVeskMeasurementData.h"

// The controller of one Vesk sensor, owning its device and the latest
// values the sensor reported.
class CMDVeskDeviceController : public CMDDeviceController {
public:
    CMDVeskDeviceController();
    ~CMDVeskDeviceController() override;

    CMDDevice* GetDevice() override;
    // The sensor's supply is off: the device and the latest data say so.
    void SetPowerOff() override;
    // Milliseconds to wait after a radio port has connected.
    int GetDeviceInitTime() const override;
    CMDDeviceMeasurementData* GetLatestData() override;

private:
    CMDVeskDevice m_Device;
    CMDVeskMeasurementData m_LatestData;
};
