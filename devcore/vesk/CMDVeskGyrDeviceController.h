#pragma once

#include "common/CJXEventSensor.h"
#include "common/CJXValueSet.h"
#include "devcore/framework/CMDCommunicationParameters.h"
#include "devcore/vesk/CMDVeskBaseDeviceController.h"
#include "devcore/vesk/CMDVeskGyrDevice.h"
#include "devcore/vesk/CMDVeskGyrMeasurementData.h"
#include "devcore/vesk/CMDVeskPlaneCalculator.h"
#include "devproto/CMDCommon.h"

#include <QTime>

class CMDActiveConnectionManager;
class CMDVeskGyrTelegramSetMeasMode0;
class CMDVeskGyrTelegramStartSweep;
class CMDDeviceMeasurementData;
class CMDTask;
class CMDVeskTelegram;
class CMDVeskGyrTelegramResult0;
class CMDVeskTelegramStatus;
class CMDVeskGyrTelegramSweepResult;
class CMDVeskGyrUpdateController;

// The controller of one VeskGyr sensor (type 14), on the cable or behind an
// adapter box: it owns the device and the latest values, brings the sensor
// into a known state before a task is served, runs the family's tasks on the
// port worker and copies the sensor's results into measurement data.
class CMDVeskGyrDeviceController : public CMDVeskBaseDeviceController {
public:
    CMDVeskGyrDeviceController();
    ~CMDVeskGyrDeviceController() override;

    // Milliseconds added to every answer time-out on a radio port.
    int GetBTCommunicationReadExtendTime() const override;
    CMDDevice* GetDevice() override;
    // Milliseconds to wait after a radio port has connected.
    int GetDeviceInitTime() const override;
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

    // The initialisation sequence: supply, adapter box, device information,
    // power bit, plane areas, averaging. False after reporting the failure
    // (nothing is reported on abort or cancel).
    bool InitializeDevice(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);
    bool InitializeDeviceInfo(const CMDTask& task, CMDActiveConnectionManager& conn,
        CMDDeviceMeasurementData* data, unsigned short& systemStatus);
    // On a radio port: the adapter box in front of the sensor is set up.
    bool InitializeKobbelModule(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);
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
    void SetActualCoordData(const CMDVeskGyrTelegramResult0& telegram, const CMDVeskTelegramStatus& status,
        CMDDeviceMeasurementData* data);
    void SetAverageCoordData(const CMDVeskGyrTelegramResult0& telegram, const CMDVeskTelegramStatus& status,
        CMDDeviceMeasurementData* data);
    void SetActualAccData(const CMDVeskGyrTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    void SetAverageAccData(const CMDVeskGyrTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    void SetActualLaserData(const CMDVeskGyrTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    void SetAverageLaserData(const CMDVeskGyrTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    void SetActualAdaptData(const CMDVeskGyrTelegramResult0& telegram, const CMDVeskTelegramStatus& status,
        CMDDeviceMeasurementData* data);
    void SetAverageAdaptData(const CMDVeskGyrTelegramResult0& telegram, const CMDVeskTelegramStatus& status,
        CMDDeviceMeasurementData* data);
    void SetSweepActualCoordData(const CMDVeskGyrTelegramSweepResult& telegram,
        const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data);
    // Point i of the answer is stored at index base + i.
    void SetSweepCoordData(const CMDVeskGyrTelegramSweepResult& telegram, const CMDVeskTelegramStatus& status,
        int i, int base, CMDDeviceMeasurementData* data);
    void SetSweepActualAccData(const CMDVeskGyrTelegramSweepResult& telegram, CMDDeviceMeasurementData* data);
    void SetSweepActualLaserData(
        const CMDVeskGyrTelegramSweepResult& telegram, CMDDeviceMeasurementData* data);
    void SetSweepActualAdaptData(
        const CMDVeskGyrTelegramSweepResult& telegram, CMDDeviceMeasurementData* data);
    void SetSweepAccData(
        const CMDVeskGyrTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data);
    void SetSweepLaserData(
        const CMDVeskGyrTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data);
    void SetSweepAdaptData(
        const CMDVeskGyrTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data);

    // The sweep task's steps: mode, start, polls and stop; one poll with
    // its back-to-back repeats while the sensor has more points; the
    // requests filled from the task's parameters.
    int RunSweepMeasurement(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);
    int TransmitSweepAndCollectData(
        CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data, bool& finished);
    void ParseSweepParameters(
        const CMDTask& task, CMDVeskGyrTelegramSetMeasMode0& mode, CMDVeskGyrTelegramStartSweep& start);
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
    int ExecuteTakeKobbelPower(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);

    // The take's walk: every identifier a take may ask for, in the order
    // in which their sub-takes run.
    static const int m_aValuesCheckOrder[71];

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
    void SetActualBlocks(const CMDVeskGyrTelegramResult0& telegram, const CMDVeskTelegramStatus& status,
        CMDDeviceMeasurementData* data);
    void SetAverageBlocks(const CMDVeskGyrTelegramResult0& telegram, const CMDVeskTelegramStatus& status,
        CMDDeviceMeasurementData* data);
    // The current values an averaged take removes while none are valid.
    void RemoveActualValues(CMDDeviceMeasurementData& data);
    // The charge timer keeps the time of day of the workers' clock, so that
    // tests can move it.
    void RestartChargeStateTimer();
    long long ChargeStateElapsedMs() const;
    // The needs-initialisation check every task body runs first: 0 when the
    // sensor is ready (again), else the code to return.
    int EnsureInitialized(
        const CMDTask& task, CMDActiveConnectionManager& conn, CMDDeviceMeasurementData* data);
    // A device status into the actual data and, when given, into data,
    // under the device lock.
    void StoreStatus(const CMDStatusSet& status, CMDDeviceMeasurementData* data);
    // An event of the task with only the device status.
    void PostStatusEvent(const CMDTask& task, CJXEventSensor::ETaskStatus status);

    CMDVeskGyrDevice m_Device;
    CMDVeskPlaneCalculator m_PlaneCalculator;
    // The update controller of a running firmware update; null between updates.
    CMDVeskGyrUpdateController* m_pUpdateController;
    CMDVeskGyrMeasurementData m_LatestData;
    unsigned char m_ucTcn;
    int m_iAppVersion;
    CMDCommon::EAveragingMode m_eAveragingMode;
    unsigned int m_uiMode0Mask;
    double m_dAveragingTime;
    // When the adapter box's charge was last read.
    QTime m_ChargeStateTimer;
};
