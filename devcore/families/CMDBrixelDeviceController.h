#pragma once

#include "devcore/families/CMDBrixelDevice.h"
#include "devcore/families/CMDBrixelMeasurementData.h"
#include "devcore/framework/CMDDeviceController.h"

// The controller of one Brixel sensor, owning its device and the latest
// values the sensor reported.
class CMDBrixelDeviceController : public CMDDeviceController {
public:
    CMDBrixelDeviceController();
    ~CMDBrixelDeviceController() override;

    CMDDevice* GetDevice() override;
    // The sensor's supply is off: the device and the latest data say so.
    void SetPowerOff() override;
    // The sensor's start-up time after power-up, in milliseconds.
    int GetDeviceInitTime() const override;
    CMDDeviceMeasurementData* GetLatestData() override;

private:
    CMDBrixelDevice m_Device;
    CMDBrixelMeasurementData m_LatestData;
};
