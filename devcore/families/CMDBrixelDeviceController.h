#pragma once

#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/families/CMDBrixelDevice.h"
#include "devcore/families/CMDBrixelLinearization.h"
#include "devcore/families/CMDBrixelMeasurementData.h"
#include "devcore/framework/CMDDeviceController.h"
#include "devproto/CMDStatusSet.h"

#include <initializer_list>

class CJXEventSensor;
class CMDActiveConnectionManager;
class CMDBrixelTelegram;
class CMDDeviceMeasurementData;
class CMDTask;
class CMDTelegram;

// The controller of one Brixel sensor, owning its device and the latest
// values the sensor reported. It speaks the Brixel text protocol, and the
// Gyrenta framing for the sensor-type check, the flatness mode and its
// short data; on a radio port an adapter box sits in between. Every
// operation runs on the port worker; the device's actual measurement and
// the tasks' data are shared with the GUI thread and touched only under the
// device lock.
class CMDBrixelDeviceController : public CMDDeviceController {
public:
    CMDBrixelDeviceController();
    ~CMDBrixelDeviceController() override;

    void Init();
    int ExecuteTask(const CMDTask& task, CMDActiveConnectionManager& connection) override;
    // Reads one answer in two phases: the telegram's own pauses, then after
    // a software-type request, pauses of 250 ms. -7 when nothing completes.
    int ReadTelegram(CMDTelegram& telegram, CMDActiveConnectionManager& connection, int timeout) override;
    // On a radio port a silent read of a ready sensor shows as a delay.
    void CommunicationDelay() override;
    CMDDevice* GetDevice() override;
    // The sensor's supply is off: the device and the latest data say so.
    void SetPowerOff() override;
    // The sensor's start-up time after power-up, in milliseconds.
    int GetDeviceInitTime() const override;
    CMDDeviceMeasurementData* GetLatestData() override;

    // The device mode of the actual measurement; 8 (normal) when none.
    int GetDeviceMode();
    // Hands the event to the device's event receiver; false (and the event
    // deleted) when aborting or without a receiver.
    bool PostEventSensor(CJXEventSensor* event);
    // True when the answer came from another address than the last one.
    bool CheckTelegramAddressChange(const CMDBrixelTelegram& telegram);
    // The sensor did not communicate: the latest data keeps its settings
    // and shows the communication error.
    void PostNoComunicationEvent(const CMDTask& task);
    // Copies averaging, device mode, address and the device status bits in
    // mask: what survives a reset of the latest data.
    void CopyDeviceInitializationSettings(
        const CMDDeviceMeasurementData& source, CMDDeviceMeasurementData& target, CMDStatusSet& mask);
    // The answer time-out of an averaging level, in milliseconds; 0 outside.
    int GetTimeout(int level);
    int GetAveragingLevel(double averaging) const;
    double GetAveragingTime(int level) const;

    // Initialization: powers, sets the adapter box, identifies the sensor,
    // sends the instrument's parameters and ends ready. True on success.
    bool InitializeDevice(const CMDTask& task, CMDActiveConnectionManager& connection);
    bool InitializeDevicePower(const CMDTask& task, CMDActiveConnectionManager& connection);
    // Radio ports only: true selects the OEM sensor mode, false the Gyrenta mode.
    bool InitializeKobbelModule(CMDActiveConnectionManager& connection, bool oemSensorMode);
    bool InitializeDeviceSoftwareType(
        CJXValueSet& changed, const CMDTask& task, CMDActiveConnectionManager& connection);
    bool InitializeDeviceVersion(
        CJXValueSet& changed, const CMDTask& task, CMDActiveConnectionManager& connection);
    bool InitializeExtendVectorParameter(
        CJXValueSet& changed, const CMDTask& task, CMDActiveConnectionManager& connection);
    bool InitializeCalculationsParameter(
        CJXValueSet& changed, const CMDTask& task, CMDActiveConnectionManager& connection);
    bool InitializeModeParameter(CJXValueSet& changed);
    bool InitializeDeviceAveraging(
        CJXValueSet& changed, const CMDTask& task, CMDActiveConnectionManager& connection);
    bool InitializeFlatnessMode(CMDActiveConnectionManager& connection);

    // Tasks.
    int ExecuteBrixelTake(const CMDTask& task, CMDActiveConnectionManager& connection);
    int ExecuteFlatnessTake(const CMDTask& task, CMDActiveConnectionManager& connection);
    int ExecuteBrixelSet(const CMDTask& task, CMDActiveConnectionManager& connection);
    int ExecuteFlatnessSet(const CMDTask& task, CMDActiveConnectionManager& connection);
    int ExecuteStartSweep(const CMDTask& task, CMDActiveConnectionManager& connection);
    int ExecuteReset(const CMDTask& task, CMDActiveConnectionManager& connection);

    // Request steps of the take: 0, -5 (exchange failed) or -10 (another
    // sensor answered; the flag is then set and nothing stored).
    int ExecuteTakePoint(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    int ExecuteTakeAveragedPoint(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    int ExecuteTakeMultiPoint(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    int ExecuteTakeStaticPoint(CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data,
        bool& addressChanged, double angle);
    int ExecuteTakeAveragingTime(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    int ExecuteTakeAngleDistribution(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    int ExecuteTakeEllipseResult(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    int ExecuteTakeCalculations(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    int ExecuteTakeSoftwareType(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    int ExecuteTakeExtend(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    int ExecuteTakeVersion(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    // In the Gyrenta framing, without an address check.
    int ExecuteTakeBrixelLineaizationParameters(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    int ExecuteTakeGyrentaShortPoint(
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    // Request steps of the set: 0, -5 or -10; they store nothing.
    int ExecuteSetExtend(CMDActiveConnectionManager& connection, bool& addressChanged, double x, double y);
    int ExecuteSetAverage(CMDActiveConnectionManager& connection, bool& addressChanged, double averaging);

    int GetPointMode() const { return m_iPointMode; }
    double GetLaserPrismDistance() const { return m_dLaserPrismDistance; }
    double GetCouplingPrismDistance() const { return m_dCouplingPrismDistance; }
    double GetCouplingDiameter() const { return m_dCouplingDiameter; }

    static const JXCommonValues::EMDValue m_aValuesCheckOrder[30];
    static const JXCommonValues::EMDValue m_aValuesToSet[8];
    // Pause before each read of the reader's second phase.
    static const int SECOND_PHASE_PAUSE_MS = 250;
    // Pause after a clear request.
    static const int CLEAR_WAIT_MS = 1000;
    // Added to the internal-parameters request's own answer time-out.
    static const int LINEARIZATION_EXTRA_TIMEOUT_MS = 2000;

private:
    enum class TakeKind { NORMAL, FLATNESS };

    int ExecuteTake(const CMDTask& task, CMDActiveConnectionManager& connection, TakeKind kind);
    int RunNormalTakeStep(JXCommonValues::EMDValue value, CJXValueSet& requested, const CMDTask& task,
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    int RunFlatnessTakeStep(JXCommonValues::EMDValue value, CJXValueSet& requested,
        CMDActiveConnectionManager& connection, CMDDeviceMeasurementData* data, bool& addressChanged);
    // A Brixel exchange with the device's line parameters: 0 or the error.
    int Exchange(CMDTelegram& telegram, CMDActiveConnectionManager& connection, int timeout);
    // An exchange of a take or set step: 0, the communication error, or the
    // serial-number change (which sets addressChanged).
    int ExchangeChecked(CMDBrixelTelegram& telegram, CMDActiveConnectionManager& connection, int timeout,
        bool& addressChanged);
    // Stores the coordinates and statuses of a point answer.
    void StorePoint(CMDDeviceMeasurementData* data, const CMDBrixelTelegram& answer, double rawX, double rawY,
        double angle, JXCommonValues::EMDValue xId, JXCommonValues::EMDValue yId);
    void StoreStatuses(CMDDeviceMeasurementData* data, const CMDBrixelTelegram& answer);
    // Stores the ellipse values as one group into the task's data and the
    // latest data.
    void StoreEllipse(CMDDeviceMeasurementData* data, const double (&values)[8]);
    void StartEvents(const CMDTask& task);
    void StopEvents(const CMDTask& task);
    void PostEvent(int deviceId, int taskId, const CJXValueSet& values);
    void PublishLatestData();
    // Replaces the device status of the latest data, publishes it and
    // reports it with task id 0.
    void PublishDeviceStatus(const CMDTask& task, std::initializer_list<unsigned int> bits);
    void PublishStatusSet(const CMDTask& task, const CMDStatusSet& status);
    void PostStatusEvent(const CMDTask& task);
    // The device status bits that are no errors cleared, the communication
    // error added, published and reported.
    void ReportCommunicationError(const CMDTask& task);
    CMDStatusSet LatestDeviceStatus() const;
    CMDStatusSet ActualDeviceStatus();
    // Writes an int or double into the latest and the actual data under the lock.
    void WriteSetting(JXCommonValues::EMDValue id, int value);
    void WriteSetting(JXCommonValues::EMDValue id, double value);
    bool IsRadio() const;
    // Re-initializes when the actual device status holds a bit of the mask:
    // 0, or -5 when that fails; initialized tells whether it ran.
    int InitializeWhenNeeded(const CMDTask& task, CMDActiveConnectionManager& connection,
        const CMDStatusSet& mask, bool& initialized);

    static CMDStatusSet ReinitializationMask(bool withPowerError);

    CMDBrixelDevice m_Device;
    int m_iPointMode;
    CMDBrixelLinearization m_Linearization;
    CMDBrixelMeasurementData m_LatestData;
    int m_iLastAnswerAddress;
    bool m_bEventsStarted;
    double m_dLaserPrismDistance;
    double m_dCouplingPrismDistance;
    double m_dCouplingDiameter;
};
