/*
 * Supplies the Vesk family's part of the shared measurement store: the table of single values, the
 * sweep point, and the mapping from a sweep value and axis to a member of that point. Layout()
 * turns the table into the slot layout; the store's constructor sizes its double, int, text and
 * status vectors from that layout's counts and status bits. Sweep identifiers are not in the
 * table. Reads and writes first ask SingleSlot, and when it finds nothing, they ask the three
 * SweepMember overloads here. The store template is instantiated here once, and
 * CMDVeskMeasurementData only passes its measurement id on to it.
 */
#include "devcore/vesk/CMDVeskMeasurementData.h"

#include "devproto/CMDCommon.h"

namespace {

using namespace JXCommonValues;

// Each row gives a value identifier, its slot kind and two numbers that CMDVeskSlotLayout reads.
// The kind decides which of the store's vectors holds the value. The last number is nonzero only
// on some SLOT_STATUS rows. No MD_VALUE_SWEEP_* identifier appears here, so sweep values are
// reached only through SweepMember.
const CMDVeskSlotLayout::sRow VESK_SLOT_ROWS[] = {
    { MD_VALUE_POINT_X, CMDVeskSlotLayout::SLOT_DOUBLE, 3, 0 },
    { MD_VALUE_POINT_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 3, 0 },
    { MD_VALUE_ANGLE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_LASER_ANGLE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_ANGLE_V, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_PLAIN_DISTANCE, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_VIRTUAL_PLANE_1_DISTANCE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_TEMPERATURE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_LASER_TEMPEREATURE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGING, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_ACCELERATION_X, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_ACCELERATION_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_ACCELERATION_Z, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_LASER_ACCELERATION_X, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_LASER_ACCELERATION_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_VARIANCE_X, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_VARIANCE_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_VELOCITY, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_VELOCITY_ZERO_PEAK, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_POINT_VELOCITY, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_POINT_VELOCITY_ZERO_PEAK, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_CENTERED_AREA_WIDTH, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_CENTERED_AREA_HEIGHT, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_CENTERED_LASER_ANGLE_RANGE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_CENTERED_XDIR_LASER_ANGLE_RANGE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_OK_AREA_WIDTH, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_OK_AREA_HEIGHT, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_OK_LASER_ANGLE_RANGE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_OK_XDIR_LASER_ANGLE_RANGE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_OK_YDIR_LASER_ANGLE_RANGE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_POINT_X, CMDVeskSlotLayout::SLOT_DOUBLE, 3, 0 },
    { MD_VALUE_AVERAGED_POINT_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 3, 0 },
    { MD_VALUE_AVERAGED_ANGLE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_ANGLE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_ANGLE_V, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_TEMPERATURE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_TEMPEREATURE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_MEAS_DURATION, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_ACCELERATION_X, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_ACCELERATION_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_ACCELERATION_Z, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_ACCELERATION_X, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_ACCELERATION_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_VARIANCE_X, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_AVERAGED_VARIANCE_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_AVERAGED_POINT_VELOCITY, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_POINT_VELOCITY_ZERO_PEAK, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_MEASUREMENT_STATUS, CMDVeskSlotLayout::SLOT_STATUS, 1, 0 },
    { MD_VALUE_POINT_MEASUREMENT_STATUS, CMDVeskSlotLayout::SLOT_STATUS, 1, 0 },
    { MD_VALUE_AVERAGED_POINT_MEASUREMENT_STATUS, CMDVeskSlotLayout::SLOT_STATUS, 1, 0 },
    { MD_VALUE_LASER_POWER, CMDVeskSlotLayout::SLOT_INT, 2, 0 },
    { MD_VALUE_DISTRUST_ANGLE, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_DISTRUST_ANGLE_V, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_DISTRUST_LASER_ANGLE, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_TIMESTAMP, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_POWER, CMDVeskSlotLayout::SLOT_INT, 2, 0 },
    { MD_VALUE_AVERAGED_DISTRUST_ANGLE, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_DISTRUST_ANGLE_V, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_DISTRUST_LASER_ANGLE, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_LASER_POSITION_STATUS, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_LASER_POSITION_STATUS_PLANE, CMDVeskSlotLayout::SLOT_INT, 3, 0 },
    { MD_VALUE_LASER_TYPE, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AREA_SETTING, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_LASER_STATUS, CMDVeskSlotLayout::SLOT_STATUS, 1, 16 },
    { MD_VALUE_LED_STATUS, CMDVeskSlotLayout::SLOT_STATUS, 1, 6 },
    { MD_VALUE_DEVICE_STATUS, CMDVeskSlotLayout::SLOT_STATUS, 1, CMDCommon::DEVICE_STATUS_COUNT },
    { MD_VALUE_ANGLE_STATUS, CMDVeskSlotLayout::SLOT_STATUS, 1, 5 },
    { MD_VALUE_VERSION, CMDVeskSlotLayout::SLOT_TEXT, 1, 0 },
    { MD_VALUE_VERSION_HW, CMDVeskSlotLayout::SLOT_TEXT, 1, 0 },
    { MD_VALUE_VERSION_FW_APP, CMDVeskSlotLayout::SLOT_TEXT, 1, 0 },
    { MD_VALUE_VERSION_FW_BOOT, CMDVeskSlotLayout::SLOT_TEXT, 1, 0 },
    { MD_VALUE_SERIAL_NUMBER, CMDVeskSlotLayout::SLOT_TEXT, 1, 0 },
    { MD_VALUE_CALIBRATION_DATE, CMDVeskSlotLayout::SLOT_TEXT, 1, 0 },
    { MD_VALUE_LASER_SERIAL_NUMBER, CMDVeskSlotLayout::SLOT_TEXT, 1, 0 },
    { MD_VALUE_LASER_CALIBRATION_DATE, CMDVeskSlotLayout::SLOT_TEXT, 1, 0 },
    { MD_VALUE_LASER_VERSION, CMDVeskSlotLayout::SLOT_TEXT, 1, 0 },
    { MD_VALUE_LASER_VERSION_HW, CMDVeskSlotLayout::SLOT_TEXT, 1, 0 },
    { MD_VALUE_LASER_VERSION_FW_APP, CMDVeskSlotLayout::SLOT_TEXT, 1, 0 },
    { MD_VALUE_LASER_VERSION_FW_BOOT, CMDVeskSlotLayout::SLOT_TEXT, 1, 0 },
    { MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, CMDVeskSlotLayout::SLOT_TEXT, 1, 0 },
    { MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_FIRMWARE_UPDATE_FORCE_APP, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_BATTERY_LEVEL, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_LASER_BATTERY_LEVEL, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_POSITION_STATUS, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_POSITION_STATUS_PLANE, CMDVeskSlotLayout::SLOT_INT, 3, 0 },
    { MD_VALUE_AVERAGED_LASER_TYPE, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_STATUS, CMDVeskSlotLayout::SLOT_STATUS, 1, 16 },
    { MD_VALUE_AVERAGED_LED_STATUS, CMDVeskSlotLayout::SLOT_STATUS, 1, 6 },
    { MD_VALUE_AVERAGED_ANGLE_STATUS, CMDVeskSlotLayout::SLOT_STATUS, 1, 5 },
    { MD_VALUE_AVERAGED_BATTERY_LEVEL, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_BATTERY_LEVEL, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
};

} // namespace

// Pairs with the extern template declaration in the header, which stops other files from
// instantiating the store's members themselves. Those files link against the definitions produced
// here, so this line must stay in this file.
template class CMDVeskMeasurementStore<CMDVeskMeasurementTraits>;

const CMDVeskSlotLayout& CMDVeskMeasurementTraits::Layout()
{
    // Built from the table on the first call and shared by every store afterwards. Because the
    // store constructor calls Layout() before sizing its vectors, the layout always exists before
    // any slot does. C++11 makes this one-time initialization thread-safe.
    static const CMDVeskSlotLayout s_Layout(VESK_SLOT_ROWS);
    return s_Layout;
}

// The member of a sweep point that keeps the value on the axis, or null.
double CMDVeskMeasurementTraits::Sweep::*CMDVeskMeasurementTraits::SweepMember(EMDValue id, int axis, double*)
{
    // The pointer argument is always null and only picks the overload by type; the store passes
    // static_cast<T*>(nullptr). On axis 2, only point and variance have plane-2 copies. For
    // example, MD_VALUE_SWEEP_POINT_X gives m_dPointX2 here and m_dPointX1 on axis 1, while
    // MD_VALUE_SWEEP_ANGLE gives null on axis 2.
    if (axis == 2) {
        switch (id) {
        case MD_VALUE_SWEEP_POINT_X:
            return &CMDVeskSweepData::m_dPointX2;
        case MD_VALUE_SWEEP_POINT_Y:
            return &CMDVeskSweepData::m_dPointY2;
        case MD_VALUE_SWEEP_VARIANCE_X:
            return &CMDVeskSweepData::m_dVarianceX2;
        case MD_VALUE_SWEEP_VARIANCE_Y:
            return &CMDVeskSweepData::m_dVarianceY2;
        default:
            return nullptr;
        }
    }
    // Axis 3, axis 0 and any other number give null, so no sweep double is kept on the virtual
    // plane. For such an axis, GetValueCount falls back to Layout().Keeps, and reads or writes
    // return -2 unless the value has a single slot there.
    if (axis != 1)
        return nullptr;
    switch (id) {
    case MD_VALUE_SWEEP_POINT_X:
        return &CMDVeskSweepData::m_dPointX1;
    case MD_VALUE_SWEEP_POINT_Y:
        return &CMDVeskSweepData::m_dPointY1;
    case MD_VALUE_SWEEP_ANGLE:
        return &CMDVeskSweepData::m_dAngle;
    case MD_VALUE_SWEEP_LASER_ANGLE:
        return &CMDVeskSweepData::m_dLaserAngle;
    case MD_VALUE_SWEEP_ANGLE_V:
        return &CMDVeskSweepData::m_dAngleV;
    case MD_VALUE_SWEEP_TEMPERATURE:
        return &CMDVeskSweepData::m_dTemperature;
    case MD_VALUE_SWEEP_MEAS_DURATION:
        return &CMDVeskSweepData::m_dMeasDuration;
    case MD_VALUE_SWEEP_ACCELERATION_X:
        return &CMDVeskSweepData::m_dAccelerationX;
    case MD_VALUE_SWEEP_ACCELERATION_Y:
        return &CMDVeskSweepData::m_dAccelerationY;
    case MD_VALUE_SWEEP_ACCELERATION_Z:
        return &CMDVeskSweepData::m_dAccelerationZ;
    case MD_VALUE_SWEEP_LASER_ACCELERATION_X:
        return &CMDVeskSweepData::m_dLaserAccelerationX;
    case MD_VALUE_SWEEP_LASER_ACCELERATION_Y:
        return &CMDVeskSweepData::m_dLaserAccelerationY;
    case MD_VALUE_SWEEP_VARIANCE_X:
        return &CMDVeskSweepData::m_dVarianceX1;
    case MD_VALUE_SWEEP_VARIANCE_Y:
        return &CMDVeskSweepData::m_dVarianceY1;
    default:
        return nullptr;
    }
}

int CMDVeskMeasurementTraits::Sweep::*CMDVeskMeasurementTraits::SweepMember(EMDValue id, int axis, int*)
{
    // Laser power is the only sweep int with a plane-2 copy. MD_VALUE_SWEEP_TIMESTAMP on axis 2
    // yields null, so writing it there returns -2, and a point's timestamp lives on axis 1 only.
    if (axis == 2)
        return id == MD_VALUE_SWEEP_LASER_POWER ? &CMDVeskSweepData::m_iLaserPower2 : nullptr;
    if (axis != 1)
        return nullptr;
    switch (id) {
    case MD_VALUE_SWEEP_TIMESTAMP:
        return &CMDVeskSweepData::m_iTimestamp;
    case MD_VALUE_SWEEP_LASER_POWER:
        return &CMDVeskSweepData::m_iLaserPower1;
    case MD_VALUE_SWEEP_DISTRUST_ANGLE:
        return &CMDVeskSweepData::m_iDistrustAngle;
    case MD_VALUE_SWEEP_DISTRUST_ANGLE_V:
        return &CMDVeskSweepData::m_iDistrustAngleV;
    case MD_VALUE_SWEEP_DISTRUST_LASER_ANGLE:
        return &CMDVeskSweepData::m_iDistrustLaserAngle;
    case MD_VALUE_SWEEP_LASER_POSITION_STATUS:
        return &CMDVeskSweepData::m_iLaserPositionStatus;
    case MD_VALUE_SWEEP_LASER_TYPE:
        return &CMDVeskSweepData::m_iLaserType;
    case MD_VALUE_SWEEP_BATTERY_LEVEL:
        return &CMDVeskSweepData::m_iBatteryLevel;
    case MD_VALUE_SWEEP_LASER_BATTERY_LEVEL:
        return &CMDVeskSweepData::m_iLaserBatteryLevel;
    default:
        return nullptr;
    }
}

CMDStatusSet CMDVeskMeasurementTraits::Sweep::*CMDVeskMeasurementTraits::SweepMember(
    EMDValue id, int axis, CMDStatusSet*)
{
    // Sweep status values exist on axis 1 alone. This matches the store, which already rejects
    // status reads and writes on any axis above 1 before asking here.
    if (axis != 1)
        return nullptr;
    switch (id) {
    case MD_VALUE_SWEEP_LASER_STATUS:
        return &CMDVeskSweepData::m_LaserStatus;
    case MD_VALUE_SWEEP_DEVICE_STATUS:
        return &CMDVeskSweepData::m_DeviceStatus;
    case MD_VALUE_SWEEP_ANGLE_STATUS:
        return &CMDVeskSweepData::m_AngleStatus;
    default:
        return nullptr;
    }
}

// Every number starts at zero and both presence sets start empty. A point appended by
// AdjustSweepData therefore reads as absent (-1) on both planes until a value is written on that
// plane.
CMDVeskSweepData::CMDVeskSweepData()
    : m_dPointX1(0.0)
    , m_dPointY1(0.0)
    , m_dPointX2(0.0)
    , m_dPointY2(0.0)
    , m_dAngle(0.0)
    , m_dLaserAngle(0.0)
    , m_dAngleV(0.0)
    , m_dTemperature(0.0)
    , m_dMeasDuration(0.0)
    , m_dAccelerationX(0.0)
    , m_dAccelerationY(0.0)
    , m_dAccelerationZ(0.0)
    , m_dLaserAccelerationX(0.0)
    , m_dLaserAccelerationY(0.0)
    , m_dVarianceX1(0.0)
    , m_dVarianceY1(0.0)
    , m_dVarianceX2(0.0)
    , m_dVarianceY2(0.0)
    , m_iTimestamp(0)
    , m_iLaserPower1(0)
    , m_iLaserPower2(0)
    , m_iDistrustAngle(0)
    , m_iDistrustAngleV(0)
    , m_iDistrustLaserAngle(0)
    , m_iLaserPositionStatus(0)
    , m_iLaserType(0)
    , m_LaserStatus(0)
    , m_DeviceStatus(0)
    , m_AngleStatus(0)
    , m_iBatteryLevel(0)
    , m_iLaserBatteryLevel(0)
{
}

// Copies every member, the presence sets included, so a copied point reports the same values as
// present as its source does.
CMDVeskSweepData::CMDVeskSweepData(const CMDVeskSweepData& other) = default;

// Assignment likewise carries the presence sets across. After assignment the target reads exactly
// as the source, with no value left present from before.
CMDVeskSweepData& CMDVeskSweepData::operator=(const CMDVeskSweepData& other) = default;

// Delegates with measurement id 0 when no id is given.
CMDVeskMeasurementData::CMDVeskMeasurementData()
    : CMDVeskMeasurementData(0)
{
}

// Only passes the id on; the store sizes its slot vectors from Layout() and starts with no sweep
// point.
CMDVeskMeasurementData::CMDVeskMeasurementData(int measurementId)
    : CMDVeskMeasurementStore(measurementId)
{
}

// The slot vectors and the sweep points are members of the store and are destroyed with it.
CMDVeskMeasurementData::~CMDVeskMeasurementData() = default;
