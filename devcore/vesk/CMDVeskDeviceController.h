#pragma once

#include "common/CJXEventSensor.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/vesk/CMDVeskBaseDeviceController.h"
#include "devcore/vesk/CMDVeskDevice.h"
#include "devcore/vesk/CMDVeskMeasurementData.h"
#include "devcore/vesk/CMDVeskPlaneCalculator.h"
#include "devproto/CMDCommon.h"

class CMDActiveConnectionManager;
class CMDVeskTelegramSetMeasMode0;
class CMDVeskTelegramStartSweep;
class CMDDeviceMeasurementData;
class CMDParameters;
class CMDTask;
class CMDVeskTelegram;
class CMDVeskTelegramResult0;
class CMDVeskTelegramStatus;
class CMDVeskTelegramSweepResult;
class CMDVeskUpdateController;

// The controller of one Vesk sensor (type 12): it owns the device and the
// latest values, brings the sensor into a known state before a task is
// served, runs the family's tasks on the port worker and copies the
// sensor's results into measurement data.
class CMDVeskDeviceController : public CMDVeskBaseDeviceController {
public:
    CMDVeskDeviceController();
    ~CMDVeskDeviceController() override;

    // Milliseconds added to every answer time-out on a radio port.
    int GetBTCommunicationReadExtendTime() const override;
    CMDDevice* GetDevice() override;
    CMDDeviceMeasurementData* GetLatestData() override;

    CMDCommon::EError ExecuteTake(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data) override;
    CMDCommon::EError ExecuteSet(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data) override;
    CMDCommon::EError ExecuteStartSweep(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data) override;
    CMDCommon::EError ExecuteFwUpdate(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data) override;
    CMDCommon::EError ExecuteReset(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data) override;
    // Not supported by the family: a programming-error stop.
    CMDCommon::EError ExecuteClear(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data) override;
    CMDCommon::EError PrepareStartEvents(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data) override;

    // The initialisation sequence: supply, device information, Bluetooth
    // mode, power bit, plane areas, averaging. False after reporting the
    // failure (nothing is reported on abort or cancel).
    bool InitializeDevice(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);
    bool InitializeDeviceInfo(const CMDTask& task, CMDActiveConnectionManager& conn,
        CMDDeviceMeasurementData* data, unsigned short& systemStatus);
    bool InitializeBtMode(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data, bool& changed);
    bool InitializePowerBit(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);
    bool InitializePlaneAreas(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);
    bool InitializeAveraging(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);

    // The task's MD_VALUE_AVERAGING_MODE, else 0.
    int GetAveragingMode0(const CMDTask& task) const;
    // The result blocks a measurement-mode-0 request must ask for so that
    // the answers deliver the values; 1 when none is needed.
    unsigned int GetMode0Mask(const CJXValueSet& values) const;
    unsigned int GetSweepMode0Mask(const CJXValueSet& values) const;

    // Result transfer, one member per block and flavour; each does nothing
    // without data or when the answer lacks its block.
    void SetActualCoordData(const CMDVeskTelegramResult0& telegram, const CMDVeskTelegramStatus& status,
        const CMDParameters& parameters, CMDDeviceMeasurementData* data);
    void SetAverageCoordData(const CMDVeskTelegramResult0& telegram, const CMDVeskTelegramStatus& status,
        const CMDParameters& parameters, CMDDeviceMeasurementData* data);
    void SetActualAccData(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    void SetAverageAccData(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    void SetActualLaserData(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    void SetAverageLaserData(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    void SetActualAdaptData(const CMDVeskTelegramResult0& telegram, const CMDVeskTelegramStatus& status,
        CMDDeviceMeasurementData* data);
    void SetAverageAdaptData(const CMDVeskTelegramResult0& telegram, const CMDVeskTelegramStatus& status,
        CMDDeviceMeasurementData* data);
    void SetActualVibData(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    void SetAverageVibData(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    void SetActualLedData(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    void SetAverageLedData(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    void SetSweepActualCoordData(const CMDVeskTelegramSweepResult& telegram,
        const CMDVeskTelegramStatus& status, const CMDParameters& parameters, CMDDeviceMeasurementData* data);
    // Point i of the answer is stored at index base + i.
    void SetSweepCoordData(const CMDVeskTelegramSweepResult& telegram, const CMDVeskTelegramStatus& status,
        const CMDParameters& parameters, int i, int base, CMDDeviceMeasurementData* data);
    void SetSweepActualAccData(const CMDVeskTelegramSweepResult& telegram, CMDDeviceMeasurementData* data);
    void SetSweepActualLaserData(const CMDVeskTelegramSweepResult& telegram, CMDDeviceMeasurementData* data);
    void SetSweepActualAdaptData(const CMDVeskTelegramSweepResult& telegram, CMDDeviceMeasurementData* data);
    void SetSweepAccData(
        const CMDVeskTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data);
    void SetSweepLaserData(
        const CMDVeskTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data);
    void SetSweepAdaptData(
        const CMDVeskTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data);

    // The sweep task's steps: mode, start, polls and stop; one poll with
    // its back-to-back repeats while the sensor has more points; the
    // requests filled from the task's parameters.
    int RunSweepMeasurement(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);
    int TransmitSweepAndCollectData(CMDActiveConnectionManager& conn, const CMDParameters& parameters,
        CMDDeviceMeasurementData* data, bool& finished);
    void ParseSweepParameters(
        const CMDTask& task, CMDVeskTelegramSetMeasMode0& mode, CMDVeskTelegramStartSweep& start);
    // The settings task's steps: the averaging time kept for later
    // requests, the detector areas sent to the sensor.
    CMDCommon::EError ExecuteSetAveraging(const CMDTask& task, CMDDeviceMeasurementData* data);
    CMDCommon::EError ExecuteSetAreas(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);

    // The take's sub-takes, one per group of values.
    int ExecuteTakePoint(const CMDTask& task, CMDActiveConnectionManager& conn,
        CMDDeviceMeasurementData* data, CJXValueSet sub);
    int ExecuteTakeAveragedPoint(const CMDTask& task, CMDActiveConnectionManager& conn,
        CMDDeviceMeasurementData* data, CJXValueSet sub);
    int ExecuteTakeVersion(CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);
    int ExecuteTakeLaserInfo(CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);
    int ExecuteTakeAreas(CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);
    int ExecuteTakeVibration(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);
    // Sends the cancel of a running vibration measurement.
    int CancelVibration(CMDActiveConnectionManager& conn);

    // The take's walk: every identifier a take may ask for, in the order
    // in which their sub-takes run.
    static const int m_aValuesCheckOrder[87];

protected:
    // The sweep, settings and common task bodies, written once for both
    // families.
    template <class> friend class CMDVeskSweepTask;
    template <class> friend class CMDVeskSetTask;
    template <class> friend class CMDVeskCommonTask;
    template <class> friend struct CMDVeskFamilyTraits;

    // The number of the next new request; the counter wraps from 255 to 0.
    unsigned char NextTcn() { return m_ucTcn++; }
    // The measurement-mode-0 request with the members' mode, mask and time.
    int SendMode0(CMDActiveConnectionManager& conn);
    // The actual or average members of every block, in the take's order.
    void SetActualBlocks(const CMDVeskTelegramResult0& telegram, const CMDVeskTelegramStatus& status,
        const CMDParameters& parameters, CMDDeviceMeasurementData* data);
    void SetAverageBlocks(const CMDVeskTelegramResult0& telegram, const CMDVeskTelegramStatus& status,
        const CMDParameters& parameters, CMDDeviceMeasurementData* data);
    // The current values an averaged take removes while none are valid.
    void RemoveActualValues(CMDDeviceMeasurementData& data);
    // The needs-initialisation check every task body runs first: 0 when the
    // sensor is ready (again), else the code to return.
    int EnsureInitialized(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);
    // A device status into the actual data and, when given, into data,
    // under the device lock.
    void StoreStatus(const CMDStatusSet& status, CMDDeviceMeasurementData* data);
    // An event of the task with only the device status.
    void PostStatusEvent(const CMDTask& task, CJXEventSensor::ETaskStatus status);

    CMDVeskDevice m_Device;
    CMDVeskPlaneCalculator m_PlaneCalculator;
    // The update controller of a running firmware update; null between updates.
    CMDVeskUpdateController* m_pUpdateController;
    CMDVeskMeasurementData m_LatestData;
    unsigned char m_ucTcn;
    int m_iAppVersion;
    CMDCommon::EAveragingMode m_eAveragingMode;
    unsigned int m_uiMode0Mask;
    double m_dAveragingTime;
};
