#pragma once

#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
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
class CMDGyrentaSweepTelegram;
class CMDGyrentaTelegram;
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

    // Serves the task's values (the subscribed ones for a system take) with
    // as few requests as possible, in the order of m_aValuesCheckOrder.
    int ExecuteTake(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data);
    // The request steps of a take: 0, -3, -5, -10, -12, -16 or -17; the
    // flag is set only with -10.
    int ExecuteTakeShortPoint(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& sensorChanged);
    int ExecuteTakeSinglePoint(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& sensorChanged);
    int ExecuteTakeVersion(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& sensorChanged);
    int ExecuteTakeInternalParameters(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& sensorChanged);
    // Hides the spurious errors of a beam off the detector and holds the
    // angle while the sensor is disturbed.
    void FilterLaserAndDeviceStatuses(CMDStatusSet& laserStatus, CMDStatusSet& deviceStatus,
        const CMDCommon::ELaserPosition& position, double angle);
    // 0 to 180 degrees; 360 when either angle is undefined.
    static double AngleDifference(double first, double second);

    // Writes the settings the task names, in the order of m_aValuesToSet.
    int ExecuteSet(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data);
    int ExecuteSetSleepTime(CMDActiveConnectionManager& connection, bool& sensorChanged, double milliseconds);
    int ExecuteSetAddress(CMDActiveConnectionManager& connection, bool& sensorChanged, int address);

    int ExecuteStartSweep(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data);
    // Stops the sensor's logging and fetches its records packet by packet.
    int ExecuteStopSweep(
        const CMDTask& task, CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data);
    // Stores the records of one packet from index on; the index after them.
    int SetSweepData(const CMDGyrentaSweepTelegram& answer, CMDDeviceMeasurementData* data, int index);

    static const int WAIT_SLICE_MS = 300;
    static const int VALUES_CHECK_COUNT = 15;
    static const int VALUES_TO_SET_COUNT = 4;
    static const JXCommonValues::EMDValue m_aValuesCheckOrder[VALUES_CHECK_COUNT];
    static const JXCommonValues::EMDValue m_aValuesToSet[VALUES_TO_SET_COUNT];

private:
    // The raw values of a point answer.
    struct SGyrentaPoint {
        double x1;
        double y1;
        double x2;
        double y2;
        double inclinometerX;
        double inclinometerY;
        double transmission1;
        double transmission2;
        double temperature;
    };
    // Averaging wait and exchange of a point request: 0 or the step's failure.
    int ExchangePoint(
        CMDGyrentaTelegram& request, CMDActiveConnectionManager& connection, bool& sensorChanged);
    // Linearizes and stores what both point answers carry, the statuses
    // filtered and the angle only while it is not held.
    void StorePoint(
        CMDDeviceMeasurementData* data, const CMDGyrentaTelegram& answer, const SGyrentaPoint& point);
    // Whether the device status of the actual measurement asks for an
    // initialization first.
    bool NeedsInitialization();
    // The device's stored address as the requests carry it: -1 for any.
    int GetRequestAddress();
    // One exchange: 0, -16 for an answer that failed its check, else -5.
    int Exchange(CMDGyrentaTelegram& telegram, CMDActiveConnectionManager& connection);
    // The answer (when given) came from the addressed sensor, and the
    // address it was sent to is the one the latest data was initialized with.
    bool IsSameSensor(const CMDGyrentaTelegram* answer, int requestAddress);
    // An exchange of a request sent to address with the sensor check: 0,
    // the exchange's failure, or the changed sensor (which sets sensorChanged).
    int ExchangeSameSensor(CMDGyrentaTelegram& request, int address, CMDActiveConnectionManager& connection,
        bool& sensorChanged);
    // The answer's device status into data when data holds none yet.
    void StoreMissingDeviceStatus(CMDDeviceMeasurementData* data, const CMDGyrentaTelegram& answer);
    // After a changed sensor: reported, and the sensor initialized again.
    int SensorChanged(const CMDTask& task, CMDActiveConnectionManager& connection);
    void PostValues(const CMDTask& task, const CJXValueSet& values);
    // One sweep exchange with its address check: 0, with bad set for an
    // answer that did not arrive intact (refused by the sensor or failing
    // its check); -10 for another sensor; else -5.
    int ExchangeSweep(CMDGyrentaSweepTelegram& telegram, const bool& intact, bool& bad, int address,
        CMDActiveConnectionManager& connection);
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
