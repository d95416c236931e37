#pragma once

#include "devcore/framework/CMDDeviceController.h"
#include "devcore/framework/CMDManualDevice.h"
#include "devcore/framework/CMDManualMeasurementData.h"

class CJXEventSensor;

// The controller of a manual device: it answers an initialisation and a
// take from stored data, without a telegram. The power-off hook is left to
// a subclass, so the registry never creates one.
class CMDManualDeviceController : public CMDDeviceController {
public:
    CMDManualDeviceController();
    ~CMDManualDeviceController() override;

    CMDDevice* GetDevice() override;
    int GetDeviceInitTime() const override;
    CMDDeviceMeasurementData* GetLatestData() override;

    void Init();
    // Posts to the device's event receiver, which owns the event then;
    // without a receiver the event is deleted and false returned.
    bool PostEventSensor(CJXEventSensor* event);
    // The device becomes ready; always 1.
    int InitializeDevice(const CMDTask& task, CMDActiveConnectionManager& connection);
    // Files new data for the task in the device's list; 0, or -3.
    int ExecuteTake(const CMDTask& task, CMDActiveConnectionManager& connection);
    int ExecuteSet(const CMDTask& task, CMDActiveConnectionManager& connection);

private:
    CMDManualDevice m_Device;
    CMDManualMeasurementData m_LatestData;
};
