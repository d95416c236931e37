/*
 * Copies result blocks of sensor telegrams into a CMDDeviceMeasurementData and holds small helpers
 * the controllers share. Each CMDVeskResultTransfer method checks that its block bit is set in the
 * telegram's request mask, reads the block into a plain struct, and hands it to a
 * VeskSharedWriter. The writer's flavour picks the actual, averaged or sweep id of each quantity,
 * and its index picks the sweep slot. Only the actual flavour removes values that are missing, NaN
 * or belong to an invalid plane; averaged and sweep values keep what they held. The
 * VeskControllerShared functions build and read device status sets, map value ids to take groups,
 * time averaged measurements and store device and laser info.
 */
#include "devcore/vesk/CMDVeskControllerShared.h"

#include "devcore/framework/CMDCpuTaskThread.h"
#include "devcore/framework/CMDDevice.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDTask.h"
#include "devcore/vesk/CMDVeskPlaneCalculator.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDVeskTelegramDevInfo.h"
#include "devproto/CMDVeskTelegramLaserInfo.h"
#include "devproto/CMDVeskTelegramLedStatus.h"
#include "devproto/CMDVeskTelegramResult0.h"
#include "devproto/CMDVeskTelegramStatus.h"
#include "devproto/CMDVeskTelegramSweepResult.h"

namespace {

using namespace JXCommonValues;

// Bits of the telegram's result request mask; each transfer method writes its block only when its
// bit is set.
const unsigned int VESKSHARED_BLOCK_COORD = 0x01;
const unsigned int VESKSHARED_BLOCK_ACC = 0x02;
const unsigned int VESKSHARED_BLOCK_LASER = 0x04;
const unsigned int VESKSHARED_BLOCK_ADAPT = 0x08;
const unsigned int VESKSHARED_BLOCK_VIB = 0x10;
const unsigned int VESKSHARED_BLOCK_LED = 0x40;
// A laser distrust value equal to this is treated as absent rather than written.
const unsigned short VESKSHARED_NO_DISTRUST = 0xFFFF;
// Bit of a vibration status that allows velocity and zero peak to be written.
const unsigned int VESKSHARED_MEASUREMENT_READY = 4;

// Which ids a transfer writes and how it treats a missing value.
enum EVeskFlavour { VESKSHARED_ACTUAL = 0, VESKSHARED_AVERAGE = 1, VESKSHARED_SWEEP = 2 };

// The ids of one quantity: actual, averaged, sweep point.
struct SVeskIds {
    // Indexed directly by EVeskFlavour, so the enum values must stay 0, 1, 2 in the order actual,
    // averaged, sweep.
    EMDValue id[3];
};

// One id triple per quantity written through VeskSharedWriter; quantities without a triple, such
// as laser temperature or duration, are written with explicit ids by their helper.
const SVeskIds VESKSHARED_X { { MD_VALUE_POINT_X, MD_VALUE_AVERAGED_POINT_X, MD_VALUE_SWEEP_POINT_X } };
const SVeskIds VESKSHARED_Y { { MD_VALUE_POINT_Y, MD_VALUE_AVERAGED_POINT_Y, MD_VALUE_SWEEP_POINT_Y } };
const SVeskIds VESKSHARED_ANGLE { { MD_VALUE_ANGLE, MD_VALUE_AVERAGED_ANGLE, MD_VALUE_SWEEP_ANGLE } };
const SVeskIds VESKSHARED_ANGLE_V { { MD_VALUE_ANGLE_V, MD_VALUE_AVERAGED_ANGLE_V, MD_VALUE_SWEEP_ANGLE_V } };
const SVeskIds VESKSHARED_LASER_ANGLE { { MD_VALUE_LASER_ANGLE, MD_VALUE_AVERAGED_LASER_ANGLE,
    MD_VALUE_SWEEP_LASER_ANGLE } };
const SVeskIds VESKSHARED_TEMPERATURE { { MD_VALUE_TEMPERATURE, MD_VALUE_AVERAGED_TEMPERATURE,
    MD_VALUE_SWEEP_TEMPERATURE } };
const SVeskIds VESKSHARED_LASER_POWER { { MD_VALUE_LASER_POWER, MD_VALUE_AVERAGED_LASER_POWER,
    MD_VALUE_SWEEP_LASER_POWER } };
const SVeskIds VESKSHARED_POSITION { { MD_VALUE_LASER_POSITION_STATUS,
    MD_VALUE_AVERAGED_LASER_POSITION_STATUS, MD_VALUE_SWEEP_LASER_POSITION_STATUS } };
const SVeskIds VESKSHARED_LASER_TYPE { { MD_VALUE_LASER_TYPE, MD_VALUE_AVERAGED_LASER_TYPE,
    MD_VALUE_SWEEP_LASER_TYPE } };
const SVeskIds VESKSHARED_LASER_STATUS { { MD_VALUE_LASER_STATUS, MD_VALUE_AVERAGED_LASER_STATUS,
    MD_VALUE_SWEEP_LASER_STATUS } };
const SVeskIds VESKSHARED_ANGLE_STATUS { { MD_VALUE_ANGLE_STATUS, MD_VALUE_AVERAGED_ANGLE_STATUS,
    MD_VALUE_SWEEP_ANGLE_STATUS } };
const SVeskIds VESKSHARED_ACC_X { { MD_VALUE_ACCELERATION_X, MD_VALUE_AVERAGED_ACCELERATION_X,
    MD_VALUE_SWEEP_ACCELERATION_X } };
const SVeskIds VESKSHARED_ACC_Y { { MD_VALUE_ACCELERATION_Y, MD_VALUE_AVERAGED_ACCELERATION_Y,
    MD_VALUE_SWEEP_ACCELERATION_Y } };
const SVeskIds VESKSHARED_ACC_Z { { MD_VALUE_ACCELERATION_Z, MD_VALUE_AVERAGED_ACCELERATION_Z,
    MD_VALUE_SWEEP_ACCELERATION_Z } };
const SVeskIds VESKSHARED_LASER_ACC_X { { MD_VALUE_LASER_ACCELERATION_X,
    MD_VALUE_AVERAGED_LASER_ACCELERATION_X, MD_VALUE_SWEEP_LASER_ACCELERATION_X } };
const SVeskIds VESKSHARED_LASER_ACC_Y { { MD_VALUE_LASER_ACCELERATION_Y,
    MD_VALUE_AVERAGED_LASER_ACCELERATION_Y, MD_VALUE_SWEEP_LASER_ACCELERATION_Y } };
const SVeskIds VESKSHARED_VARIANCE_X { { MD_VALUE_VARIANCE_X, MD_VALUE_AVERAGED_VARIANCE_X,
    MD_VALUE_SWEEP_VARIANCE_X } };
const SVeskIds VESKSHARED_VARIANCE_Y { { MD_VALUE_VARIANCE_Y, MD_VALUE_AVERAGED_VARIANCE_Y,
    MD_VALUE_SWEEP_VARIANCE_Y } };
const SVeskIds VESKSHARED_DISTRUST { { MD_VALUE_DISTRUST_ANGLE, MD_VALUE_AVERAGED_DISTRUST_ANGLE,
    MD_VALUE_SWEEP_DISTRUST_ANGLE } };
const SVeskIds VESKSHARED_DISTRUST_V { { MD_VALUE_DISTRUST_ANGLE_V, MD_VALUE_AVERAGED_DISTRUST_ANGLE_V,
    MD_VALUE_SWEEP_DISTRUST_ANGLE_V } };
const SVeskIds VESKSHARED_DISTRUST_LASER { { MD_VALUE_DISTRUST_LASER_ANGLE,
    MD_VALUE_AVERAGED_DISTRUST_LASER_ANGLE, MD_VALUE_SWEEP_DISTRUST_LASER_ANGLE } };

// The coordinate block as read from a telegram, before anything is written.
struct SVeskCoordBlock {
    double x1, y1, x2, y2;
    double angleW, angleV, angleLaser, temperature;
    // Laser power per plane is an int, so it gets no NaN check; only plane validity decides
    // whether it is written.
    int power1, power2;
};

struct SVeskAccBlock {
    double x, y, z;
};

struct SVeskLaserBlock {
    double temperature, x, y;
};

struct SVeskAdaptBlock {
    // NaN when the caller has no duration to offer.
    double duration;
    double varianceX1, varianceY1, varianceX2, varianceY2;
    // distrustLaser uses VESKSHARED_NO_DISTRUST to mean absent.
    unsigned short distrust, distrustV, distrustLaser;
};

// Writes the values of one flavour at one index: current values are removed
// when missing, averaged and sweep values are left as they were.
class VeskSharedWriter {
public:
    VeskSharedWriter(CMDDeviceMeasurementData& data, EVeskFlavour flavour, int index)
        : m_Data(data)
        , m_eFlavour(flavour)
        , m_iIndex(index)
    {
    }

    // Picks the id of the writer's flavour from the triple, e.g. VESKSHARED_X with the averaged
    // flavour gives MD_VALUE_AVERAGED_POINT_X.
    EMDValue Id(const SVeskIds& ids) const { return ids.id[m_eFlavour]; }

    // Calls Reset with id and axis only, no index; the averaged and sweep flavours do nothing
    // here.
    void Remove(const SVeskIds& ids, int axis)
    {
        if (m_eFlavour == VESKSHARED_ACTUAL)
            m_Data.Reset(Id(ids), axis);
    }
    // Writes at the writer's index only when present and not NaN; otherwise falls back to Remove,
    // so in the actual flavour a NaN clears a stale value.
    void Double(const SVeskIds& ids, int axis, double value, bool present = true)
    {
        if (present && !CMDCommon::IsNan(value))
            m_Data.SetValue(value, Id(ids), axis, m_iIndex);
        else
            Remove(ids, axis);
    }
    // Like Double but without a NaN check, since an int has none; only the present flag decides.
    void Int(const SVeskIds& ids, int axis, int value, bool present = true)
    {
        if (present)
            m_Data.SetValue(value, Id(ids), axis, m_iIndex);
        else
            Remove(ids, axis);
    }
    // Always writes at axis 1, whatever the flavour; there is no missing case.
    void Status(const SVeskIds& ids, const CMDStatusSet& value)
    {
        m_Data.SetValue(value, Id(ids), 1, m_iIndex);
    }

    CMDDeviceMeasurementData& Data() { return m_Data; }
    EVeskFlavour Flavour() const { return m_eFlavour; }
    int Index() const { return m_iIndex; }

private:
    CMDDeviceMeasurementData& m_Data;
    EVeskFlavour m_eFlavour;
    // Sweep slot to write; 0 for the actual and averaged flavours.
    int m_iIndex;
};

// The laser point on the virtual plane from the coordinates exactly as the
// sensor sent them, valid planes or not.
void VeskSharedVirtualPlane(VeskSharedWriter& writer, const SVeskCoordBlock& block,
    const CMDParameters* parameters, CMDVeskPlaneCalculator* calculator)
{
    // Needs parameters, a calculator and a configured plane distance; without any of them nothing
    // is written and no earlier value is removed.
    if (!parameters || !calculator || !parameters->IsValueSet(MD_VALUE_VIRTUAL_PLANE_1_DISTANCE))
        return;
    const double distance = parameters->GetDouble(MD_VALUE_VIRTUAL_PLANE_1_DISTANCE);
    double x = CMDCommon::GetNan();
    double y = CMDCommon::GetNan();
    CMDCommon::ELaserPosition position = CMDCommon::LASER_POSITION_NONE;
    // The distance is set on the calculator before each calculation, so a calculator reused
    // between calls always works with the current parameter.
    calculator->SetVirtualPlaneDistance(distance);
    // A failed calculation leaves all virtual plane values untouched.
    if (!calculator->CalculateCoordinates(block.x1, block.y1, block.x2, block.y2, x, y, position))
        return;
    CMDDeviceMeasurementData& data = writer.Data();
    // Virtual plane values always go to index 0; this helper is reached only for the actual and
    // averaged flavours.
    const int index = 0;
    // A NaN coordinate is skipped here, not removed as Double would do.
    if (!CMDCommon::IsNan(x))
        data.SetValue(x, writer.Id(VESKSHARED_X), CMDCommon::AXIS_VIRTUAL_PLANE, index);
    if (!CMDCommon::IsNan(y))
        data.SetValue(y, writer.Id(VESKSHARED_Y), CMDCommon::AXIS_VIRTUAL_PLANE, index);
    // Any flavour other than averaged maps to the actual id.
    const EMDValue planePosition = writer.Flavour() == VESKSHARED_AVERAGE
        ? MD_VALUE_AVERAGED_LASER_POSITION_STATUS_PLANE
        : MD_VALUE_LASER_POSITION_STATUS_PLANE;
    // The plane position is written even when x or y came out NaN.
    data.SetValue(int(position), planePosition, CMDCommon::AXIS_VIRTUAL_PLANE, index);
    if (!CMDCommon::IsNan(distance))
        data.SetValue(distance, MD_VALUE_VIRTUAL_PLANE_1_DISTANCE, 1, index);
}

// Writes the coordinate block and the status fields tied to it. Plane validity gates the
// coordinates and laser power of each plane on axes 1 and 2; angle, temperature, position, laser
// type and both status sets are written regardless. Only FAMILY_VESK writes the vertical and laser
// angles and the virtual plane.
void VeskSharedWriteCoord(CMDVeskResultTransfer::EFamily family, VeskSharedWriter& writer,
    const SVeskCoordBlock& block, const CMDVeskTelegramStatus& status, const CMDParameters* parameters,
    CMDVeskPlaneCalculator* calculator)
{
    const bool vesk = family == CMDVeskResultTransfer::FAMILY_VESK;
    const bool plane1 = status.IsPlane1DataValid();
    const bool plane2 = status.IsPlane2DataValid();
    // An invalid plane loses both coordinates (and later its laser power).
    writer.Double(VESKSHARED_X, 1, block.x1, plane1);
    writer.Double(VESKSHARED_Y, 1, block.y1, plane1);
    writer.Double(VESKSHARED_X, 2, block.x2, plane2);
    writer.Double(VESKSHARED_Y, 2, block.y2, plane2);
    // The horizontal angle ignores plane validity; in the actual flavour a NaN angle is removed.
    writer.Double(VESKSHARED_ANGLE, 1, block.angleW);
    if (vesk) {
        writer.Double(VESKSHARED_ANGLE_V, 1, block.angleV);
        writer.Double(VESKSHARED_LASER_ANGLE, 1, block.angleLaser);
    }
    writer.Double(VESKSHARED_TEMPERATURE, 1, block.temperature);
    writer.Int(VESKSHARED_LASER_POWER, 1, block.power1, plane1);
    writer.Int(VESKSHARED_LASER_POWER, 2, block.power2, plane2);
    // Laser position status is an int, so it is written for every flavour and never removed.
    writer.Int(VESKSHARED_POSITION, 1, int(status.GetLaserPosition()));
    // Per-plane position status has no sweep id, so sweep slots skip it; the values go to axes 1
    // and 2 at index 0.
    if (writer.Flavour() != VESKSHARED_SWEEP) {
        const EMDValue planePosition = writer.Flavour() == VESKSHARED_AVERAGE
            ? MD_VALUE_AVERAGED_LASER_POSITION_STATUS_PLANE
            : MD_VALUE_LASER_POSITION_STATUS_PLANE;
        CMDDeviceMeasurementData& data = writer.Data();
        data.SetValue(int(status.GetLaserPositionPlane(CMDCommon::AXIS_PLANE_1)), planePosition, 1, 0);
        data.SetValue(int(status.GetLaserPositionPlane(CMDCommon::AXIS_PLANE_2)), planePosition, 2, 0);
        // Also needs parameters and a calculator; sweep callers pass null, but the flavour check
        // already keeps them out.
        if (vesk)
            VeskSharedVirtualPlane(writer, block, parameters, calculator);
    }
    writer.Int(VESKSHARED_LASER_TYPE, 1, status.GetLaserType());
    writer.Status(VESKSHARED_LASER_STATUS, status.GetLaserStatus());
    writer.Status(VESKSHARED_ANGLE_STATUS, status.GetAngleStatus());
}

// Writes acceleration x and y at axis 1; z is written only for FAMILY_VESK, so in other families
// an earlier z value stays as it was.
void VeskSharedWriteAcc(
    CMDVeskResultTransfer::EFamily family, VeskSharedWriter& writer, const SVeskAccBlock& block)
{
    writer.Double(VESKSHARED_ACC_X, 1, block.x);
    writer.Double(VESKSHARED_ACC_Y, 1, block.y);
    if (family == CMDVeskResultTransfer::FAMILY_VESK)
        writer.Double(VESKSHARED_ACC_Z, 1, block.z);
}

// Laser temperature has no sweep id, so sweep callers pass withTemperature false. When written it
// always goes to index 0; a NaN removes it only in the actual flavour.
void VeskSharedWriteLaser(VeskSharedWriter& writer, const SVeskLaserBlock& block, bool withTemperature)
{
    if (withTemperature) {
        if (!CMDCommon::IsNan(block.temperature))
            writer.Data().SetValue(block.temperature,
                writer.Flavour() == VESKSHARED_AVERAGE ? MD_VALUE_AVERAGED_LASER_TEMPEREATURE
                                                       : MD_VALUE_LASER_TEMPEREATURE,
                1, 0);
        else if (writer.Flavour() == VESKSHARED_ACTUAL)
            writer.Data().Reset(MD_VALUE_LASER_TEMPEREATURE, 1);
    }
    writer.Double(VESKSHARED_LASER_ACC_X, 1, block.x);
    writer.Double(VESKSHARED_LASER_ACC_Y, 1, block.y);
}

// plane1/plane2: whether the planes' variances count (the sweep flavours
// have no plane validity here and pass true).
void VeskSharedWriteAdapt(CMDVeskResultTransfer::EFamily family, VeskSharedWriter& writer,
    const SVeskAdaptBlock& block, bool plane1, bool plane2, bool withDuration, bool withDistrustLaser)
{
    const bool vesk = family == CMDVeskResultTransfer::FAMILY_VESK;
    // Duration goes to the averaged id for the averaged flavour and to the sweep id otherwise;
    // actual callers pass withDuration false. A NaN duration is skipped, never removed.
    if (withDuration && !CMDCommon::IsNan(block.duration))
        writer.Data().SetValue(block.duration,
            writer.Flavour() == VESKSHARED_AVERAGE ? MD_VALUE_AVERAGED_MEAS_DURATION
                                                   : MD_VALUE_SWEEP_MEAS_DURATION,
            1, writer.Index());
    // Variances per plane are gated by the plane flags, as coordinates are in
    // VeskSharedWriteCoord.
    writer.Double(VESKSHARED_VARIANCE_X, 1, block.varianceX1, plane1);
    writer.Double(VESKSHARED_VARIANCE_Y, 1, block.varianceY1, plane1);
    writer.Double(VESKSHARED_VARIANCE_X, 2, block.varianceX2, plane2);
    writer.Double(VESKSHARED_VARIANCE_Y, 2, block.varianceY2, plane2);
    // The distrust angle is always written; it has no absent value.
    writer.Int(VESKSHARED_DISTRUST, 1, block.distrust);
    if (vesk)
        writer.Int(VESKSHARED_DISTRUST_V, 1, block.distrustV);
    // A distrust laser value equal to VESKSHARED_NO_DISTRUST counts as missing: removed in the
    // actual flavour, left alone otherwise.
    if (withDistrustLaser)
        writer.Int(
            VESKSHARED_DISTRUST_LASER, 1, block.distrustLaser, block.distrustLaser != VESKSHARED_NO_DISTRUST);
}

// Writes the vibration status at index 0 every time, then RMS velocity and zero peak only when the
// ready bit is set. Without that bit the actual values are removed and averaged ones kept. There
// are no sweep ids here; any flavour other than averaged writes the actual ids.
void VeskSharedWriteVib(VeskSharedWriter& writer, const CMDStatusSet& status, double rms, double zeroPeak)
{
    const bool average = writer.Flavour() == VESKSHARED_AVERAGE;
    CMDDeviceMeasurementData& data = writer.Data();
    data.SetValue(status,
        average ? MD_VALUE_AVERAGED_POINT_MEASUREMENT_STATUS : MD_VALUE_POINT_MEASUREMENT_STATUS, 1, 0);
    const EMDValue velocity = average ? MD_VALUE_AVERAGED_POINT_VELOCITY : MD_VALUE_POINT_VELOCITY;
    const EMDValue zeroPeakId
        = average ? MD_VALUE_AVERAGED_POINT_VELOCITY_ZERO_PEAK : MD_VALUE_POINT_VELOCITY_ZERO_PEAK;
    if (status.IsSet(VESKSHARED_MEASUREMENT_READY)) {
        data.SetValue(rms, velocity, 1, 0);
        data.SetValue(zeroPeak, zeroPeakId, 1, 0);
    } else if (!average) {
        data.Reset(velocity, 1);
        data.Reset(zeroPeakId, 1);
    }
}

// A zero LED byte counts as no LED data: the actual status is removed and the averaged one kept;
// any other byte is decoded through CMDVeskTelegramLedStatus.
void VeskSharedWriteLed(VeskSharedWriter& writer, unsigned char led)
{
    const bool average = writer.Flavour() == VESKSHARED_AVERAGE;
    if (led != 0)
        writer.Data().SetValue(CMDVeskTelegramLedStatus(led).GetLedStatus(),
            average ? MD_VALUE_AVERAGED_LED_STATUS : MD_VALUE_LED_STATUS, 1, 0);
    else if (!average)
        writer.Data().Reset(MD_VALUE_LED_STATUS, 1);
}

// A null target means nothing is written, even when the block bit is set.
bool VeskSharedHasBlock(unsigned int mask, unsigned int block, const CMDDeviceMeasurementData* data)
{
    return data && (mask & block) != 0;
}

} // namespace

namespace VeskControllerShared {

// Builds a set sized for all device status bits with exactly the given bits set; an empty list
// gives an empty set.
CMDStatusSet StatusOf(std::initializer_list<unsigned int> bits)
{
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    for (unsigned int bit : bits)
        status << bit;
    return status;
}

// False for a null pointer or any read error; callers that need a defined set after a failure
// reset it themselves, as SubTakeStatus does.
bool ReadStatus(const CMDDeviceMeasurementData* data, CMDStatusSet& status)
{
    return data && data->GetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0) == CMDCommon::MDERROR_OK;
}

// The device is held between Obtain and Release only for the read; the bit checks run afterwards
// on the local copy. A failed read returns false, so an unreadable status never asks for
// initialization.
bool NeedsInitialization(CMDDevice& device)
{
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    device.Obtain();
    const bool read = ReadStatus(device.GetActualMeasurement(), status);
    device.Release();
    return read
        && (status.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_ERROR)
            || status.IsSet(CMDCommon::DEVICE_STATUS_POWER_ERROR)
            || status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_OFF)
            || status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION));
}

// ORs the mask of every row that has at least one of its ids set; the inner loop stops at the
// first hit since more would add nothing. Example: rows {0x02: A, B} and {0x10: C} with B and C
// set give 0x12. When no row matches the result is 1, never 0.
unsigned int MaskOf(const CJXValueSet& values, std::initializer_list<SMaskRow> rows)
{
    unsigned int mask = 0;
    for (const SMaskRow& row : rows) {
        for (int id : row.ids) {
            if (values.IsSet(static_cast<EMDValue>(id))) {
                mask |= row.mask;
                break;
            }
        }
    }
    return mask == 0 ? 1u : mask;
}

// The averaged range is checked first, then the explicit ids, then the remaining ranges, so an id
// listed in the switch keeps its group even if a later range would include it. Ids matched by
// nothing give TAKE_GROUP_NONE.
ETakeGroup TakeGroupOf(int id)
{
    if (id >= MD_VALUE_AVERAGED_POINT_X && id <= MD_VALUE_AVERAGED_ANGLE_STATUS)
        return TAKE_GROUP_AVERAGED_POINT;
    switch (id) {
    case MD_VALUE_POINT_X:
    case MD_VALUE_POINT_Y:
    case MD_VALUE_LASER_POSITION_STATUS:
    case MD_VALUE_LASER_POSITION_STATUS_PLANE:
    case MD_VALUE_LASER_TYPE:
    case MD_VALUE_LASER_STATUS:
    case MD_VALUE_LED_STATUS:
    case MD_VALUE_ANGLE:
    case MD_VALUE_ANGLE_V:
    case MD_VALUE_TEMPERATURE:
    case MD_VALUE_BATTERY_LEVEL:
    case MD_VALUE_LASER_ANGLE:
    case MD_VALUE_LASER_TEMPEREATURE:
    case MD_VALUE_ANGLE_STATUS:
        return TAKE_GROUP_POINT;
    case MD_VALUE_MEASUREMENT_STATUS:
    case MD_VALUE_VELOCITY:
    case MD_VALUE_VELOCITY_ZERO_PEAK:
        return TAKE_GROUP_VIBRATION;
    case MD_VALUE_DEVICE_STATUS:
    case MD_VALUE_VERSION:
    case MD_VALUE_VERSION_HW:
    case MD_VALUE_VERSION_FW_APP:
    case MD_VALUE_VERSION_FW_BOOT:
    case MD_VALUE_PLAIN_DISTANCE:
    case MD_VALUE_SERIAL_NUMBER:
    case MD_VALUE_CALIBRATION_DATE:
        return TAKE_GROUP_VERSION;
    case MD_VALUE_LASER_CALIBRATION_DATE:
        return TAKE_GROUP_LASER_INFO;
    case MD_VALUE_KOBBEL_BATTERY_LEVEL:
        return TAKE_GROUP_KOBBEL_POWER;
    default:
        break;
    }
    if (id >= MD_VALUE_LASER_BATTERY_LEVEL && id <= MD_VALUE_POINT_VELOCITY_ZERO_PEAK)
        return TAKE_GROUP_POINT;
    if (id >= MD_VALUE_LASER_SERIAL_NUMBER && id <= MD_VALUE_LASER_VERSION_FW_BOOT)
        return TAKE_GROUP_LASER_INFO;
    if (id >= MD_VALUE_CENTERED_AREA_WIDTH && id <= MD_VALUE_OK_YDIR_LASER_ANGLE_RANGE)
        return TAKE_GROUP_AREAS;
    return TAKE_GROUP_NONE;
}

// A missing or failed read yields an empty set rather than whatever the read left behind. The
// communication delay bit is always cleared.
CMDStatusSet SubTakeStatus(const CMDDeviceMeasurementData* data)
{
    CMDStatusSet status(CMDCommon::DEVICE_STATUS_COUNT);
    if (!ReadStatus(data, status))
        status = CMDStatusSet(CMDCommon::DEVICE_STATUS_COUNT);
    status.Clear(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY);
    return status;
}

// The parameter is in seconds; it is truncated to whole milliseconds and clamped to at least 1.
// Example: 0.25 gives 250, 0.0004 gives 0 and then 1, a negative value also gives 1. The default
// is returned only when the parameter is unset.
int PollIntervalMs(const CMDTask& task, int defaultMs)
{
    if (!task.m_Parameters.IsValueSet(MD_VALUE_TIME_EVENTS))
        return defaultMs;
    const int ms = static_cast<int>(task.m_Parameters.GetDouble(MD_VALUE_TIME_EVENTS) * 1000.0);
    return ms < 1 ? 1 : ms;
}

// Each pair is an id and an axis; Reset is called without an index.
void RemovePairs(CMDDeviceMeasurementData& data, std::initializer_list<std::pair<int, int>> pairs)
{
    for (const std::pair<int, int>& pair : pairs)
        data.Reset(static_cast<EMDValue>(pair.first), pair.second);
}

// Returns the first set bit in this fixed order, so when several are set the earlier one wins,
// e.g. RUNNING and READY together give RUNNING. With none set it returns MEASUREMENT_STATUS_NONE.
int VibrationCaseOf(const CMDStatusSet& measurement)
{
    for (int bit : { CMDCommon::MEASUREMENT_STATUS_NONE, CMDCommon::MEASUREMENT_STATUS_PENDING,
             CMDCommon::MEASUREMENT_STATUS_RUNNING, CMDCommon::MEASUREMENT_STATUS_READY,
             CMDCommon::MEASUREMENT_STATUS_OVERFLOW, CMDCommon::MEASUREMENT_STATUS_UNSTABLE }) {
        if (measurement.IsSet(static_cast<unsigned int>(bit)))
            return bit;
    }
    return CMDCommon::MEASUREMENT_STATUS_NONE;
}

// Automatic mode always averages 5000 ms; otherwise the seconds are truncated to ms. The poll is
// capped at the averaging time, and limit is twice that time but at least 500 ms. Example: poll
// 200 with 1.0 s gives avg 1000, poll 200, limit 2000; with 0.1 s it gives avg 100, poll 100,
// limit 500. The start time is taken at construction.
SAveragedSchedule::SAveragedSchedule(int pollMs, double averagingSeconds, CMDCommon::EAveragingMode mode)
    : poll(pollMs)
    , avg(mode == CMDCommon::AVERAGING_MODE_AUTOMATIC ? 5000 : static_cast<int>(averagingSeconds * 1000.0))
    , limit(0)
    , pause(0)
    , m_llStart(CMDCpuTaskThread::s_pfnClockMs())
{
    poll = poll < avg ? poll : avg;
    limit = 2 * avg > 500 ? 2 * avg : 500;
    pause = poll;
}

// Shortens pause when the next regular poll would pass the averaging time, so one cycle lands just
// after it; otherwise pause keeps its last value. Example with avg 1000 and poll 200: elapsed 900
// gives rest 100 and pause 110; elapsed 1050 gives rest -50 and pause back to 200. Returns false
// once elapsed reaches limit.
bool SAveragedSchedule::Next()
{
    const long long elapsed = CMDCpuTaskThread::s_pfnClockMs() - m_llStart;
    const long long rest = avg - elapsed;
    // The cycle after the averaging time comes 10 ms after it.
    if (poll > rest)
        pause = rest > 0 ? static_cast<int>(rest) + 10 : poll;
    return elapsed < limit;
}

// Optional version fields are written only when the telegram marks them available; serial number,
// calibration date and the given status are always written. Each plane distance goes to
// MD_VALUE_PLAIN_DISTANCE with the axis value as its axis, and a NaN distance is skipped.
void StoreVersion(const CMDVeskTelegramDevInfo& t, const CMDStatusSet& status, CMDDeviceMeasurementData& data)
{
    if (t.IsSensorVersionAvailable())
        data.SetValue(t.GetSensorVersion(), MD_VALUE_VERSION, 1, 0);
    if (t.IsHardwareVersionAvailable())
        data.SetValue(t.GetHardwareVersion(), MD_VALUE_VERSION_HW, 1, 0);
    if (t.IsAppSoftwareVersionAvailable())
        data.SetValue(t.GetAppSoftwareVersion(), MD_VALUE_VERSION_FW_APP, 1, 0);
    if (t.IsBootSoftwareVersionAvailable())
        data.SetValue(t.GetBootSoftwareVersion(), MD_VALUE_VERSION_FW_BOOT, 1, 0);
    data.SetValue(t.GetSerialNumber(), MD_VALUE_SERIAL_NUMBER, 1, 0);
    data.SetValue(t.GetCalibarationDate(), MD_VALUE_CALIBRATION_DATE, 1, 0);
    data.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
    for (CMDCommon::EAxis axis : { CMDCommon::AXIS_PLANE_1, CMDCommon::AXIS_PLANE_2 }) {
        const double distance = t.GetPlaneDistance(axis);
        if (!CMDCommon::IsNan(distance))
            data.SetValue(distance, MD_VALUE_PLAIN_DISTANCE, axis, 0);
    }
}

// Like StoreVersion for the laser: each field only when available, the status always.
void StoreLaserInfo(
    const CMDVeskTelegramLaserInfo& t, const CMDStatusSet& status, CMDDeviceMeasurementData& data)
{
    if (t.IsSerialAvailable())
        data.SetValue(t.GetSerialNumber(), MD_VALUE_LASER_SERIAL_NUMBER, 1, 0);
    if (t.IsCalibrationAvailable())
        data.SetValue(t.GetCalibarationDate(), MD_VALUE_LASER_CALIBRATION_DATE, 1, 0);
    if (t.IsVersionAvailable())
        data.SetValue(t.GetLaserVersion(), MD_VALUE_LASER_VERSION, 1, 0);
    if (t.IsHardwareVersionAvailable())
        data.SetValue(t.GetHardwareVersion(), MD_VALUE_LASER_VERSION_HW, 1, 0);
    if (t.IsAppSoftwareVersionAvailable())
        data.SetValue(t.GetAppSoftwareVersion(), MD_VALUE_LASER_VERSION_FW_APP, 1, 0);
    if (t.IsBootSoftwareVersionAvailable())
        data.SetValue(t.GetBootSoftwareVersion(), MD_VALUE_LASER_VERSION_FW_BOOT, 1, 0);
    data.SetValue(status, MD_VALUE_DEVICE_STATUS, 1, 0);
}

} // namespace VeskControllerShared

namespace {

// Field order must match SVeskCoordBlock: x1, y1, x2, y2, angles W, V and laser, temperature, then
// power 1 and 2.
SVeskCoordBlock VeskSharedActualCoord(const CMDVeskTelegramResult0& t)
{
    return { t.GetCoordinateX1(), t.GetCoordinateY1(), t.GetCoordinateX2(), t.GetCoordinateY2(),
        t.GetAngleW(), t.GetAngleV(), t.GetAngleLaser(), t.GetTemperature(), t.GetLaserPower1(),
        t.GetLaserPower2() };
}

// Same layout, filled from the averaged getters.
SVeskCoordBlock VeskSharedAverageCoord(const CMDVeskTelegramResult0& t)
{
    return { t.GetAvgCoordinateX1(), t.GetAvgCoordinateY1(), t.GetAvgCoordinateX2(), t.GetAvgCoordinateY2(),
        t.GetAvgAngleW(), t.GetAvgAngleV(), t.GetAvgAngleLaser(), t.GetAvgTemperature(),
        t.GetAvgLaserPower1(), t.GetAvgLaserPower2() };
}

SVeskCoordBlock VeskSharedSweepActualCoord(const CMDVeskTelegramSweepResult& t)
{
    return { t.GetActualCoordinateX1(), t.GetActualCoordinateY1(), t.GetActualCoordinateX2(),
        t.GetActualCoordinateY2(), t.GetActualAngleW(), t.GetActualAngleV(), t.GetActualAngleLaser(),
        t.GetActualTemperature(), t.GetActualLaserPower1(), t.GetActualLaserPower2() };
}

// Same layout, filled from sweep point i.
SVeskCoordBlock VeskSharedSweepCoord(const CMDVeskTelegramSweepResult& t, int i)
{
    return { t.GetSweepCoordinateX1(i), t.GetSweepCoordinateY1(i), t.GetSweepCoordinateX2(i),
        t.GetSweepCoordinateY2(i), t.GetSweepAngleW(i), t.GetSweepAngleV(i), t.GetSweepAngleLaser(i),
        t.GetSweepTemperature(i), t.GetSweepLaserPower1(i), t.GetSweepLaserPower2(i) };
}

} // namespace

// Actual flavour at index 0, so missing values clear stale ones; the virtual plane may also be
// computed.
void CMDVeskResultTransfer::ActualCoord(EFamily family, const CMDVeskTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, const CMDParameters* parameters, CMDVeskPlaneCalculator* calculator,
    CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_COORD, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_ACTUAL, 0);
    VeskSharedWriteCoord(family, writer, VeskSharedActualCoord(telegram), status, parameters, calculator);
}

// Averaged flavour: missing values leave earlier averaged values in place.
void CMDVeskResultTransfer::AverageCoord(EFamily family, const CMDVeskTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, const CMDParameters* parameters, CMDVeskPlaneCalculator* calculator,
    CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_COORD, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_AVERAGE, 0);
    VeskSharedWriteCoord(family, writer, VeskSharedAverageCoord(telegram), status, parameters, calculator);
}

void CMDVeskResultTransfer::ActualAcc(
    EFamily family, const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_ACC, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_ACTUAL, 0);
    VeskSharedWriteAcc(family, writer,
        { telegram.GetXDirAcceleration(), telegram.GetYDirAcceleration(), telegram.GetZDirAcceleration() });
}

void CMDVeskResultTransfer::AverageAcc(
    EFamily family, const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_ACC, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_AVERAGE, 0);
    VeskSharedWriteAcc(family, writer,
        { telegram.GetAvgXDirAcceleration(), telegram.GetAvgYDirAcceleration(),
            telegram.GetAvgZDirAcceleration() });
}

void CMDVeskResultTransfer::ActualLaser(
    const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_LASER, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_ACTUAL, 0);
    VeskSharedWriteLaser(writer,
        { telegram.GetLaserTemperature(), telegram.GetXDirLaserAcc(), telegram.GetYDirLaserAcc() }, true);
}

void CMDVeskResultTransfer::AverageLaser(
    const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_LASER, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_AVERAGE, 0);
    VeskSharedWriteLaser(writer,
        { telegram.GetAvgLaserTemperature(), telegram.GetAvgXDirLaserAcc(), telegram.GetAvgYDirLaserAcc() },
        true);
}

// Actual results have no duration, so NaN is passed with withDuration false; the distrust laser
// value is considered for every family here.
void CMDVeskResultTransfer::ActualAdapt(EFamily family, const CMDVeskTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_ADAPT, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_ACTUAL, 0);
    const SVeskAdaptBlock block { CMDCommon::GetNan(), telegram.GetVarianceX1(), telegram.GetVarianceY1(),
        telegram.GetVarianceX2(), telegram.GetVarianceY2(), telegram.GetDistrustAngle(),
        telegram.GetDistrustAngleV(), telegram.GetDistrustLaserAngle() };
    VeskSharedWriteAdapt(
        family, writer, block, status.IsPlane1DataValid(), status.IsPlane2DataValid(), false, true);
}

// Only this averaged path passes a duration; the distrust laser value is considered only for
// FAMILY_VESK.
void CMDVeskResultTransfer::AverageAdapt(EFamily family, const CMDVeskTelegramResult0& telegram,
    const CMDVeskTelegramStatus& status, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_ADAPT, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_AVERAGE, 0);
    const SVeskAdaptBlock block { telegram.GetAvgMeasDuration(), telegram.GetAvgVarianceX1(),
        telegram.GetAvgVarianceY1(), telegram.GetAvgVarianceX2(), telegram.GetAvgVarianceY2(),
        telegram.GetAvgDistrustAngle(), telegram.GetAvgDistrustAngleV(),
        telegram.GetAvgDistrustLaserAngle() };
    VeskSharedWriteAdapt(family, writer, block, status.IsPlane1DataValid(), status.IsPlane2DataValid(), true,
        family == FAMILY_VESK);
}

// Velocity values are cleared when the status lacks the ready bit.
void CMDVeskResultTransfer::ActualVib(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_VIB, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_ACTUAL, 0);
    VeskSharedWriteVib(
        writer, telegram.GetVibStatus(), telegram.GetVibRMSVelocity(), telegram.GetVibZeroPeak());
}

void CMDVeskResultTransfer::AverageVib(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_VIB, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_AVERAGE, 0);
    VeskSharedWriteVib(
        writer, telegram.GetAvgVibStatus(), telegram.GetAvgVibRMSVelocity(), telegram.GetAvgVibZeroPeak());
}

void CMDVeskResultTransfer::ActualLed(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_LED, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_ACTUAL, 0);
    VeskSharedWriteLed(writer, telegram.GetLedPositionStatus());
}

void CMDVeskResultTransfer::AverageLed(const CMDVeskTelegramResult0& telegram, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_LED, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_AVERAGE, 0);
    VeskSharedWriteLed(writer, telegram.GetAvgLedPositionStatus());
}

// The actual part of a sweep telegram is written with the actual flavour at index 0, so it
// replaces the regular actual values and removes missing ones.
void CMDVeskResultTransfer::SweepActualCoord(EFamily family, const CMDVeskTelegramSweepResult& telegram,
    const CMDVeskTelegramStatus& status, const CMDParameters* parameters, CMDVeskPlaneCalculator* calculator,
    CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_COORD, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_ACTUAL, 0);
    VeskSharedWriteCoord(
        family, writer, VeskSharedSweepActualCoord(telegram), status, parameters, calculator);
}

void CMDVeskResultTransfer::SweepActualAcc(
    EFamily family, const CMDVeskTelegramSweepResult& telegram, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_ACC, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_ACTUAL, 0);
    VeskSharedWriteAcc(family, writer,
        { telegram.GetActualXDirAcceleration(), telegram.GetActualYDirAcceleration(),
            telegram.GetActualZDirAcceleration() });
}

// Sweep telegrams carry no laser temperature here, so it is neither written nor removed.
void CMDVeskResultTransfer::SweepActualLaser(
    const CMDVeskTelegramSweepResult& telegram, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_LASER, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_ACTUAL, 0);
    VeskSharedWriteLaser(writer,
        { CMDCommon::GetNan(), telegram.GetActualXDirLaserAcc(), telegram.GetActualYDirLaserAcc() }, false);
}

// No plane validity is passed, so both planes' variances are written when not NaN; no duration is
// written.
void CMDVeskResultTransfer::SweepActualAdapt(
    EFamily family, const CMDVeskTelegramSweepResult& telegram, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_ADAPT, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_ACTUAL, 0);
    const SVeskAdaptBlock block { CMDCommon::GetNan(), telegram.GetActualVarianceX1(),
        telegram.GetActualVarianceY1(), telegram.GetActualVarianceX2(), telegram.GetActualVarianceY2(),
        telegram.GetActualDistrustAngle(), telegram.GetActualDistrustAngleV(),
        telegram.GetActualDistrustLaserAngle() };
    VeskSharedWriteAdapt(family, writer, block, true, true, false, true);
}

// Writes sweep point i at slot base + i, e.g. base 10 and i 3 write slot 13. Parameters and
// calculator are null since the sweep flavour never computes the virtual plane.
void CMDVeskResultTransfer::SweepCoord(EFamily family, const CMDVeskTelegramSweepResult& telegram,
    const CMDVeskTelegramStatus& status, int i, int base, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_COORD, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_SWEEP, base + i);
    VeskSharedWriteCoord(family, writer, VeskSharedSweepCoord(telegram, i), status, nullptr, nullptr);
}

// Same slot rule as SweepCoord; z again only for FAMILY_VESK.
void CMDVeskResultTransfer::SweepAcc(EFamily family, const CMDVeskTelegramSweepResult& telegram, int i,
    int base, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_ACC, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_SWEEP, base + i);
    VeskSharedWriteAcc(family, writer,
        { telegram.GetSweepXDirAcceleration(i), telegram.GetSweepYDirAcceleration(i),
            telegram.GetSweepZDirAcceleration(i) });
}

void CMDVeskResultTransfer::SweepLaser(
    const CMDVeskTelegramSweepResult& telegram, int i, int base, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_LASER, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_SWEEP, base + i);
    VeskSharedWriteLaser(writer,
        { CMDCommon::GetNan(), telegram.GetSweepXDirLaserAcc(i), telegram.GetSweepYDirLaserAcc(i) }, false);
}

// Sweep points carry a duration, written to the sweep id at slot base + i; both plane flags are
// true.
void CMDVeskResultTransfer::SweepAdapt(EFamily family, const CMDVeskTelegramSweepResult& telegram, int i,
    int base, CMDDeviceMeasurementData* data)
{
    if (!VeskSharedHasBlock(telegram.GetResultRequestMask(), VESKSHARED_BLOCK_ADAPT, data))
        return;
    VeskSharedWriter writer(*data, VESKSHARED_SWEEP, base + i);
    const SVeskAdaptBlock block { telegram.GetSweepMeasurementDuration(i), telegram.GetSweepVarianceX1(i),
        telegram.GetSweepVarianceY1(i), telegram.GetSweepVarianceX2(i), telegram.GetSweepVarianceY2(i),
        telegram.GetSweepDistrustAngle(i), telegram.GetSweepDistrustAngleV(i),
        telegram.GetSweepDistrustLaserAngle(i) };
    VeskSharedWriteAdapt(family, writer, block, true, true, true, family == FAMILY_VESK);
}
