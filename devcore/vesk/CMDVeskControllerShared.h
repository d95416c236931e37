#pragma once

#include "common/CJXValueSet.h"
#include "common/JXCommonValues.h"
#include "devproto/CMDStatusSet.h"

#include <initializer_list>

class CMDDevice;
class CMDDeviceMeasurementData;
class CMDParameters;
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
