#pragma once

#include "devcore/families/CMDGyrentaDevice.h"
#include "devcore/families/CMDGyrentaLinearization.h"
#include "devcore/families/CMDGyrentaMeasurementData.h"
#include "devcore/framework/CMDDeviceController.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDGyrentaTelegramStatus.h"
#include "devproto/CMDStatusSet.h"

#include <initializer_list>

class CJXEventSensor;
class CMDActiveConnectionManager;
class CMDDeviceMeasurementData;
class CMDTask;

// The controller of one Gyrenta sensor, owning its device and the latest
// values the sensor reported. Every operation runs on the port worker; the
// device's actual measurement and the tasks' data are shared with the GUI
// thread and touched only under the device lock.
class CMDGyrentaDeviceController : public CMDDeviceController {
public:
    CMDGyrentaDeviceController();
    ~CMDGyrentaDeviceController() override;

    int ExecuteTask(const CMDTask& task, CMDActiveConnectionManager& connection) override;
    // On a radio port a silent read pass on a ready sensor shows as a delay.
    void CommunicationDelay() override;
    CMDDevice* GetDevice() override;
    // The sensor's supply is off: the device and the latest data say so.
    void SetPowerOff() override;
    // The sensor's start-up time after power-up, in milliseconds.
    int GetDeviceInitTime() const override;
    CMDDeviceMeasurementData* GetLatestData() override;
    // The measurement data this task fills, or null.
    virtual CMDDeviceMeasurementData* AddDeviceMeasurement(const CMDTask& task);

    // The stored device mode; 1 when none is stored.
    int GetDeviceMode();
    // Hands the event to the device's event receiver; false (and the event
    // deleted) when aborting or without a receiver.
    bool PostEventSensor(CJXEventSensor* event);
    // The target takes the source's device status when it has one.
    void CopyDeviceStatus(const CMDDeviceMeasurementData& source, CMDDeviceMeasurementData& target);
    // Copies address, device mode, averaging, measurement status and the
    // device status bits in mask: what survives a reset of the latest data.
    void CopyDeviceInitializationSettings(
        const CMDDeviceMeasurementData& source, CMDDeviceMeasurementData& target, CMDStatusSet& mask);
    // The latest data loses its measured values; communication errors are
    // also published and reported.
    void PostErrorComunicationEvent(
        const CMDTask& task, CMDCommon::EError error, CMDDeviceMeasurementData* data);
    // A failed initialization: communication error published and reported.
    void ProcessCommunicationError(const CMDTask& task, CMDDeviceMeasurementData& data);
    int GetAveragingLevel(double averaging) const;
    double GetAveragingTime(int level) const;
    // Sleeps in slices that watch the abort flag: 0, or -17 when aborted.
    int Wait(double seconds);
    // Waits the averaging time of the latest data.
    int WaitAveragingTime();

    // Powers, boots, identifies and configures the sensor and loads its
    // linearization: true when it is ready.
    bool InitializeDevice(const CMDTask& task, CMDActiveConnectionManager& connection);

    static const int WAIT_SLICE_MS = 300;

private:
    // Replaces the device status of the latest data, publishes it and
    // reports it with task id 0.
    void PublishDeviceStatus(const CMDTask& task, std::initializer_list<unsigned int> bits);
    void PublishLatestData();
    bool HasAdapterBoxName() const;
    void StartEvents(const CMDTask& task, CMDDeviceMeasurementData* data);
    void StopEvents(const CMDTask& task, CMDDeviceMeasurementData* data);

    bool m_bEventsStarted;
    int m_iFlashTime;
    int m_iSteadyTime;
    int m_iJumpTime;
    bool m_bAngleHold;
    double m_dLastAngle;
    bool m_bSweepRunning;
    int m_iAutomaticErrorCount;
    CMDGyrentaDevice m_Device;
    CMDGyrentaTelegramStatus m_StatusDecoder;
    CMDGyrentaLinearization m_Linearization;
    CMDGyrentaMeasurementData m_LatestData;
};
