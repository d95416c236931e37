#pragma once

#include "devcore/families/CMDGyrentaDevice.h"
#include "devcore/families/CMDGyrentaMeasurementData.h"
#include "devcore/framework/CMDDeviceController.h"

// The controller of one Gyrenta sensor, owning its device and the latest
// values the sensor reported.
class CMDGyrentaDeviceController : public CMDDeviceController {
public:
    CMDGyrentaDeviceController();
    ~CMDGyrentaDeviceController() override;

    CMDDevice* GetDevice() override;
    // The sensor's supply is off: the device and the latest data say so.
    void SetPowerOff() override;
    // The sensor's start-up time after power-up, in milliseconds.
    int GetDeviceInitTime() const override;
    CMDDeviceMeasurementData* GetLatestData() override;

private:
    CMDGyrentaDevice m_Device;
    CMDGyrentaMeasurementData m_LatestData;
};
