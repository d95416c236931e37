#pragma once

#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "devproto/CMDVeskTelegramGetAreas.h"
#include "devproto/CMDVeskTelegramGetDetectorAreasEx.h"

#include <initializer_list>
#include <utility>

class CMDDevice;
class CMDParameters;
class CMDTask;
class CMDVeskTelegramDevInfo;
class CMDVeskTelegramLaserInfo;
class CMDVeskPlaneCalculator;
class CMDVeskTelegramResult0;
class CMDVeskTelegramStatus;
class CMDVeskTelegramSweepResult;

// What the Vesk and VeskGyr controllers do alike, apart from the telegram
// classes they build: status sets, the initialisation check, the result-block
// masks and the transfer of decoded results into measurement data.
namespace VeskControllerShared {

// A 44-bit device status of these bits.
CMDStatusSet StatusOf(std::initializer_list<unsigned int> bits);
// The device status of the data; false when it holds none.
bool ReadStatus(const CMDDeviceMeasurementData* data, CMDStatusSet& status);
// Under the device lock: the actual status shows a communication or power
// error, a switched-off or an initialising sensor.
bool NeedsInitialization(CMDDevice& device);

// One row of a result-block mask table: the mask bit and the ids that need it.
struct SMaskRow {
    unsigned int mask;
    std::initializer_list<int> ids;
};
// The OR of the rows that share an id with the set; 1 when none does.
unsigned int MaskOf(const CJXValueSet& values, std::initializer_list<SMaskRow> rows);

// The sub-take that serves an identifier of a take.
enum ETakeGroup {
    TAKE_GROUP_NONE,
    TAKE_GROUP_AVERAGED_POINT,
    TAKE_GROUP_POINT,
    TAKE_GROUP_VIBRATION,
    TAKE_GROUP_VERSION,
    TAKE_GROUP_LASER_INFO,
    TAKE_GROUP_AREAS,
    TAKE_GROUP_KOBBEL_POWER
};
ETakeGroup TakeGroupOf(int id);

// The status a sub-take starts from: the data's own, without the delay bit.
CMDStatusSet SubTakeStatus(const CMDDeviceMeasurementData* data);
// The task's MD_VALUE_TIME_EVENTS in milliseconds (at least 1), else the default.
int PollIntervalMs(const CMDTask& task, int defaultMs);
// Removes the (identifier, axis) pairs from the data.
void RemovePairs(CMDDeviceMeasurementData& data, std::initializer_list<std::pair<int, int>> pairs);
// The case of a vibration answer: the first of the measurement-status bits
// none, pending, running, ready, overflow and unstable that is set; none
// when no such bit is.
int VibrationCaseOf(const CMDStatusSet& measurement);

// The timing of the averaged take, on the workers' clock: a result request
// every poll ms, one more 10 ms after the averaging time has passed, and
// none after twice that time (at least 500 ms).
class SAveragedSchedule {
public:
    SAveragedSchedule(int pollMs, double averagingSeconds, CMDCommon::EAveragingMode mode);
    // After a cycle: sets the next pause; false once the limit has passed.
    bool Next();

    int poll;
    int avg;
    int limit;
    int pause;

private:
    long long m_llStart;
};

// What a version answer tells, with the status S, into one data.
void StoreVersion(
    const CMDVeskTelegramDevInfo& telegram, const CMDStatusSet& status, CMDDeviceMeasurementData& data);
void StoreLaserInfo(
    const CMDVeskTelegramLaserInfo& telegram, const CMDStatusSet& status, CMDDeviceMeasurementData& data);

// The sensor's area answers into the device's geometry and the data: the
// answers give half sizes, stored doubled; a NaN changes nothing. The
// telegram's end area is the device's ok area.
template <class TDevice> class VeskAreaWriter {
public:
    VeskAreaWriter(TDevice& device, CMDDeviceMeasurementData& data)
        : m_Device(device)
        , m_Data(data)
    {
    }

    void Area(double half, void (TDevice::*setter)(double, CMDCommon::EAxis), JXCommonValues::EMDValue id,
        CMDCommon::EAxis axis)
    {
        if (CMDCommon::IsNan(half))
            return;
        (m_Device.*setter)(2.0 * half, axis);
        m_Data.SetValue(2.0 * half, id, axis, 0);
    }
    void Range(double value, std::initializer_list<void (TDevice::*)(double)> setters,
        std::initializer_list<JXCommonValues::EMDValue> ids)
    {
        if (CMDCommon::IsNan(value))
            return;
        for (auto setter : setters)
            (m_Device.*setter)(value);
        for (JXCommonValues::EMDValue id : ids)
            m_Data.SetValue(value, id, 1, 0);
    }

    void Extended(const CMDVeskTelegramGetDetectorAreasEx& t)
    {
        using namespace JXCommonValues;
        CenteredAreas(t);
        Range(t.GetXDirCenterLaserAngleRange(),
            { &TDevice::SetCenteredLaserAngleRange, &TDevice::SetCenteredXDirLaserAngleRange },
            { MD_VALUE_CENTERED_LASER_ANGLE_RANGE, MD_VALUE_CENTERED_XDIR_LASER_ANGLE_RANGE });
        Range(t.GetYDirCenterLaserAngleRange(), { &TDevice::SetCenteredYDirLaserAngleRange },
            { MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE });
        OkAreas(t);
        Range(t.GetXDirEndLaserAngleRange(),
            { &TDevice::SetOkLaserAngleRange, &TDevice::SetOkXDirLaserAngleRange },
            { MD_VALUE_OK_LASER_ANGLE_RANGE, MD_VALUE_OK_XDIR_LASER_ANGLE_RANGE });
        Range(t.GetYDirEndLaserAngleRange(), { &TDevice::SetOkYDirLaserAngleRange },
            { MD_VALUE_OK_YDIR_LASER_ANGLE_RANGE });
    }

    // The basic answer has one angle range per area for all directions.
    void Basic(const CMDVeskTelegramGetAreas& t)
    {
        using namespace JXCommonValues;
        CenteredAreas(t);
        Range(t.GetCenterLaserAngleRange(),
            { &TDevice::SetCenteredLaserAngleRange, &TDevice::SetCenteredXDirLaserAngleRange,
                &TDevice::SetCenteredYDirLaserAngleRange },
            { MD_VALUE_CENTERED_LASER_ANGLE_RANGE, MD_VALUE_CENTERED_XDIR_LASER_ANGLE_RANGE,
                MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE });
        OkAreas(t);
        Range(t.GetEndLaserAngleRange(),
            { &TDevice::SetOkLaserAngleRange, &TDevice::SetOkXDirLaserAngleRange,
                &TDevice::SetOkYDirLaserAngleRange },
            { MD_VALUE_OK_LASER_ANGLE_RANGE, MD_VALUE_OK_XDIR_LASER_ANGLE_RANGE,
                MD_VALUE_OK_YDIR_LASER_ANGLE_RANGE });
    }

private:
    // The centered and end (ok) area sizes of both planes, of either answer.
    template <class Telegram> void CenteredAreas(const Telegram& t)
    {
        using namespace JXCommonValues;
        const CMDCommon::EAxis p1 = CMDCommon::AXIS_PLANE_1;
        const CMDCommon::EAxis p2 = CMDCommon::AXIS_PLANE_2;
        Area(t.GetXCenterArea(p1), &TDevice::SetCenteredWidth, MD_VALUE_CENTERED_AREA_WIDTH, p1);
        Area(t.GetXCenterArea(p2), &TDevice::SetCenteredWidth, MD_VALUE_CENTERED_AREA_WIDTH, p2);
        Area(t.GetYCenterArea(p1), &TDevice::SetCenteredHeight, MD_VALUE_CENTERED_AREA_HEIGHT, p1);
        Area(t.GetYCenterArea(p2), &TDevice::SetCenteredHeight, MD_VALUE_CENTERED_AREA_HEIGHT, p2);
    }
    template <class Telegram> void OkAreas(const Telegram& t)
    {
        using namespace JXCommonValues;
        const CMDCommon::EAxis p1 = CMDCommon::AXIS_PLANE_1;
        const CMDCommon::EAxis p2 = CMDCommon::AXIS_PLANE_2;
        Area(t.GetXEndArea(p1), &TDevice::SetOkWidth, MD_VALUE_OK_AREA_WIDTH, p1);
        Area(t.GetXEndArea(p2), &TDevice::SetOkWidth, MD_VALUE_OK_AREA_WIDTH, p2);
        Area(t.GetYEndArea(p1), &TDevice::SetOkHeight, MD_VALUE_OK_AREA_HEIGHT, p1);
        Area(t.GetYEndArea(p2), &TDevice::SetOkHeight, MD_VALUE_OK_AREA_HEIGHT, p2);
    }

    TDevice& m_Device;
    CMDDeviceMeasurementData& m_Data;
};

} // namespace VeskControllerShared

// The copy of a decoded result into measurement data, one member per block
// and flavour. Current values (actual, sweep actual) are removed when the
// answer lacks them; averaged and sweep point values are only written. The
// family flag leaves out what a VeskGyr sensor does not deliver.
class CMDVeskResultTransfer {
public:
    enum EFamily { FAMILY_VESK, FAMILY_VESKGYR };

    // The calculator and parameters are only used for the virtual plane
    // (Vesk, not for sweep points); either may be null.
    static void ActualCoord(EFamily family, const CMDVeskTelegramResult0& telegram,
        const CMDVeskTelegramStatus& status, const CMDParameters* parameters,
        CMDVeskPlaneCalculator* calculator, CMDDeviceMeasurementData* data);
    static void AverageCoord(EFamily family, const CMDVeskTelegramResult0& telegram,
        const CMDVeskTelegramStatus& status, const CMDParameters* parameters,
        CMDVeskPlaneCalculator* calculator, CMDDeviceMeasurementData* data);
    static void ActualAcc(
        EFamily family, const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    static void AverageAcc(
        EFamily family, const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    static void ActualLaser(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    static void AverageLaser(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    static void ActualAdapt(EFamily family, const CMDVeskTelegramResult0& telegram,
        const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data);
    static void AverageAdapt(EFamily family, const CMDVeskTelegramResult0& telegram,
        const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data);
    static void ActualVib(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    static void AverageVib(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    static void ActualLed(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);
    static void AverageLed(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data);

    static void SweepActualCoord(EFamily family, const CMDVeskTelegramSweepResult& telegram,
        const CMDVeskTelegramStatus& status, const CMDParameters* parameters,
        CMDVeskPlaneCalculator* calculator, CMDDeviceMeasurementData* data);
    static void SweepActualAcc(
        EFamily family, const CMDVeskTelegramSweepResult& telegram, CMDDeviceMeasurementData* data);
    static void SweepActualLaser(const CMDVeskTelegramSweepResult& telegram, CMDDeviceMeasurementData* data);
    static void SweepActualAdapt(
        EFamily family, const CMDVeskTelegramSweepResult& telegram, CMDDeviceMeasurementData* data);
    // Point i of the answer lands at index base + i.
    static void SweepCoord(EFamily family, const CMDVeskTelegramSweepResult& telegram,
        const CMDVeskTelegramStatus& status, int i, int base, CMDDeviceMeasurementData* data);
    static void SweepAcc(EFamily family, const CMDVeskTelegramSweepResult& telegram, int i, int base,
        CMDDeviceMeasurementData* data);
    static void SweepLaser(
        const CMDVeskTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data);
    static void SweepAdapt(EFamily family, const CMDVeskTelegramSweepResult& telegram, int i, int base,
        CMDDeviceMeasurementData* data);
};
