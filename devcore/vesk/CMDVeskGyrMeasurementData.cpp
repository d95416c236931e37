/*
 * Describes the VeskGyr measurement to the shared Vesk store. It has a fixed table of value ids,
 * each with a slot kind and two numbers, which is built once into a layout. It also has three
 * SweepMember overloads that map a sweep value id and an axis to a member of one sweep point. The
 * overloads are told apart by an unused pointer tag of the member type, so a caller asks for the
 * double, int or status member of an id, and a null answer means the id has no such member on that
 * axis. The store template is instantiated here once, to match the extern declaration in the
 * header.
 */
#include "devcore/vesk/CMDVeskGyrMeasurementData.h"

#include "devproto/CMDCommon.h"

namespace {

using namespace JXCommonValues;

// Each row is an id, a slot kind, then two numbers. The third number is 1, 2 or 3. Only the
// SLOT_STATUS rows carry a nonzero fourth number: 16 for both laser statuses, 5 for both angle
// statuses, and the device status count for the device status. No MD_VALUE_SWEEP_* id is listed
// here; those ids are mapped to sweep point members by the SweepMember overloads below.
const CMDVeskSlotLayout::sRow VESK_GYR_SLOT_ROWS[] = {
    { MD_VALUE_POINT_X, CMDVeskSlotLayout::SLOT_DOUBLE, 3, 0 },
    { MD_VALUE_POINT_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 3, 0 },
    { MD_VALUE_ANGLE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_LASER_ANGLE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_PLAIN_DISTANCE, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_VIRTUAL_PLANE_1_DISTANCE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_TEMPERATURE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_LASER_TEMPEREATURE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGING, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_ACCELERATION_X, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_ACCELERATION_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_LASER_ACCELERATION_X, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_LASER_ACCELERATION_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_VARIANCE_X, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_VARIANCE_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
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
    { MD_VALUE_AVERAGED_TEMPERATURE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_TEMPEREATURE, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_MEAS_DURATION, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_ACCELERATION_X, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_ACCELERATION_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_ACCELERATION_X, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_ACCELERATION_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_VARIANCE_X, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_AVERAGED_VARIANCE_Y, CMDVeskSlotLayout::SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_LASER_POWER, CMDVeskSlotLayout::SLOT_INT, 2, 0 },
    { MD_VALUE_DISTRUST_ANGLE, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_DISTRUST_LASER_ANGLE, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_TIMESTAMP, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_POWER, CMDVeskSlotLayout::SLOT_INT, 2, 0 },
    { MD_VALUE_AVERAGED_DISTRUST_ANGLE, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_DISTRUST_LASER_ANGLE, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_LASER_POSITION_STATUS, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_LASER_POSITION_STATUS_PLANE, CMDVeskSlotLayout::SLOT_INT, 3, 0 },
    { MD_VALUE_LASER_TYPE, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AREA_SETTING, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_LASER_STATUS, CMDVeskSlotLayout::SLOT_STATUS, 1, 16 },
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
    { MD_VALUE_KOBBEL_BATTERY_LEVEL, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_POSITION_STATUS, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_POSITION_STATUS_PLANE, CMDVeskSlotLayout::SLOT_INT, 3, 0 },
    { MD_VALUE_AVERAGED_LASER_TYPE, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_STATUS, CMDVeskSlotLayout::SLOT_STATUS, 1, 16 },
    { MD_VALUE_AVERAGED_ANGLE_STATUS, CMDVeskSlotLayout::SLOT_STATUS, 1, 5 },
    { MD_VALUE_AVERAGED_BATTERY_LEVEL, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_BATTERY_LEVEL, CMDVeskSlotLayout::SLOT_INT, 1, 0 },
};

} // namespace

// Explicit instantiation paired with the extern template in the header: the store's members for
// these traits are compiled in this file, so files that include the header do not instantiate them
// again.
template class CMDVeskMeasurementStore<CMDVeskGyrMeasurementTraits>;

const CMDVeskSlotLayout& CMDVeskGyrMeasurementTraits::Layout()
{
    // A function-local static, built from the table on the first call. C++11 makes that
    // construction happen once even when first calls race, and every later call returns the same
    // object, so a caller may keep the reference.
    static const CMDVeskSlotLayout s_Layout(VESK_GYR_SLOT_ROWS);
    return s_Layout;
}

// The member of a sweep point that keeps the value on the axis, or null.
double CMDVeskGyrMeasurementTraits::Sweep::*CMDVeskGyrMeasurementTraits::SweepMember(
    EMDValue id, int axis, double*)
{
    // Axis 2 maps only the second-plane point and variance ids, to the members ending in 2. Any
    // other id gives null there; for example, MD_VALUE_SWEEP_ANGLE on axis 2 is null but on axis 1
    // maps to m_dAngle. The double* argument is only a tag that selects this overload and is never
    // read.
    if (axis == 2) {
        switch (id) {
        case MD_VALUE_SWEEP_POINT_X:
            return &CMDVeskGyrSweepData::m_dPointX2;
        case MD_VALUE_SWEEP_POINT_Y:
            return &CMDVeskGyrSweepData::m_dPointY2;
        case MD_VALUE_SWEEP_VARIANCE_X:
            return &CMDVeskGyrSweepData::m_dVarianceX2;
        case MD_VALUE_SWEEP_VARIANCE_Y:
            return &CMDVeskGyrSweepData::m_dVarianceY2;
        default:
            return nullptr;
        }
    }
    // Any axis other than 1 or 2, such as 0 or 3, has no member for any id.
    if (axis != 1)
        return nullptr;
    switch (id) {
    case MD_VALUE_SWEEP_POINT_X:
        return &CMDVeskGyrSweepData::m_dPointX1;
    case MD_VALUE_SWEEP_POINT_Y:
        return &CMDVeskGyrSweepData::m_dPointY1;
    case MD_VALUE_SWEEP_ANGLE:
        return &CMDVeskGyrSweepData::m_dAngle;
    case MD_VALUE_SWEEP_LASER_ANGLE:
        return &CMDVeskGyrSweepData::m_dLaserAngle;
    case MD_VALUE_SWEEP_TEMPERATURE:
        return &CMDVeskGyrSweepData::m_dTemperature;
    case MD_VALUE_SWEEP_MEAS_DURATION:
        return &CMDVeskGyrSweepData::m_dMeasDuration;
    case MD_VALUE_SWEEP_ACCELERATION_X:
        return &CMDVeskGyrSweepData::m_dAccelerationX;
    case MD_VALUE_SWEEP_ACCELERATION_Y:
        return &CMDVeskGyrSweepData::m_dAccelerationY;
    case MD_VALUE_SWEEP_LASER_ACCELERATION_X:
        return &CMDVeskGyrSweepData::m_dLaserAccelerationX;
    case MD_VALUE_SWEEP_LASER_ACCELERATION_Y:
        return &CMDVeskGyrSweepData::m_dLaserAccelerationY;
    case MD_VALUE_SWEEP_VARIANCE_X:
        return &CMDVeskGyrSweepData::m_dVarianceX1;
    case MD_VALUE_SWEEP_VARIANCE_Y:
        return &CMDVeskGyrSweepData::m_dVarianceY1;
    default:
        return nullptr;
    }
}

// For int members, axis 2 has only the laser power (m_iLaserPower2). Axis 1 maps the timestamp,
// the first laser power, both distrust values, position status, laser type and both battery
// levels.
int CMDVeskGyrMeasurementTraits::Sweep::*CMDVeskGyrMeasurementTraits::SweepMember(EMDValue id, int axis, int*)
{
    if (axis == 2)
        return id == MD_VALUE_SWEEP_LASER_POWER ? &CMDVeskGyrSweepData::m_iLaserPower2 : nullptr;
    if (axis != 1)
        return nullptr;
    switch (id) {
    case MD_VALUE_SWEEP_TIMESTAMP:
        return &CMDVeskGyrSweepData::m_iTimestamp;
    case MD_VALUE_SWEEP_LASER_POWER:
        return &CMDVeskGyrSweepData::m_iLaserPower1;
    case MD_VALUE_SWEEP_DISTRUST_ANGLE:
        return &CMDVeskGyrSweepData::m_iDistrustAngle;
    case MD_VALUE_SWEEP_DISTRUST_LASER_ANGLE:
        return &CMDVeskGyrSweepData::m_iDistrustLaserAngle;
    case MD_VALUE_SWEEP_LASER_POSITION_STATUS:
        return &CMDVeskGyrSweepData::m_iLaserPositionStatus;
    case MD_VALUE_SWEEP_LASER_TYPE:
        return &CMDVeskGyrSweepData::m_iLaserType;
    case MD_VALUE_SWEEP_BATTERY_LEVEL:
        return &CMDVeskGyrSweepData::m_iBatteryLevel;
    case MD_VALUE_SWEEP_LASER_BATTERY_LEVEL:
        return &CMDVeskGyrSweepData::m_iLaserBatteryLevel;
    default:
        return nullptr;
    }
}

// Status sets exist on axis 1 only, so even MD_VALUE_SWEEP_LASER_STATUS with axis 2 gives null.
CMDStatusSet CMDVeskGyrMeasurementTraits::Sweep::*CMDVeskGyrMeasurementTraits::SweepMember(
    EMDValue id, int axis, CMDStatusSet*)
{
    if (axis != 1)
        return nullptr;
    switch (id) {
    case MD_VALUE_SWEEP_LASER_STATUS:
        return &CMDVeskGyrSweepData::m_LaserStatus;
    case MD_VALUE_SWEEP_DEVICE_STATUS:
        return &CMDVeskGyrSweepData::m_DeviceStatus;
    case MD_VALUE_SWEEP_ANGLE_STATUS:
        return &CMDVeskGyrSweepData::m_AngleStatus;
    default:
        return nullptr;
    }
}

// Every number and status set starts at zero. The two value sets are not in the list and are
// default-constructed.
CMDVeskGyrSweepData::CMDVeskGyrSweepData()
    : m_dPointX1(0.0)
    , m_dPointY1(0.0)
    , m_dPointX2(0.0)
    , m_dPointY2(0.0)
    , m_dAngle(0.0)
    , m_dLaserAngle(0.0)
    , m_dTemperature(0.0)
    , m_dMeasDuration(0.0)
    , m_dAccelerationX(0.0)
    , m_dAccelerationY(0.0)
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

// Defaulted out of line: the copy is member by member and includes both value sets.
CMDVeskGyrSweepData::CMDVeskGyrSweepData(const CMDVeskGyrSweepData& other) = default;

CMDVeskGyrSweepData& CMDVeskGyrSweepData::operator=(const CMDVeskGyrSweepData& other) = default;

// Delegates with measurement id 0.
CMDVeskGyrMeasurementData::CMDVeskGyrMeasurementData()
    : CMDVeskGyrMeasurementData(0)
{
}

// The id goes to the store base; this class sets nothing else.
CMDVeskGyrMeasurementData::CMDVeskGyrMeasurementData(int measurementId)
    : CMDVeskMeasurementStore(measurementId)
{
}

// Defaulted; it overrides the virtual destructor of the store base.
CMDVeskGyrMeasurementData::~CMDVeskGyrMeasurementData() = default;
