#include "devcore/vesk/CMDVeskMeasurementData.h"

#include <array>
#include <type_traits>

namespace {

using namespace JXCommonValues;

const int VESK_DATA_AXES = 3;
// Identifiers 0 to 197.
const int VESK_DATA_VALUE_COUNT = 198;

bool VeskInTable(int id)
{
    return id >= 0 && id < VESK_DATA_VALUE_COUNT;
}

enum EVeskSlotKind { VESK_SLOT_NONE, VESK_SLOT_DOUBLE, VESK_SLOT_INT, VESK_SLOT_TEXT, VESK_SLOT_STATUS };

// A single value kept on axes 1 to axes; status sets start with statusBits.
struct VeskSlotRow {
    EMDValue id;
    EVeskSlotKind kind;
    int axes;
    int statusBits;
};

const VeskSlotRow VESK_SLOT_ROWS[] = {
    { MD_VALUE_POINT_X, VESK_SLOT_DOUBLE, 3, 0 },
    { MD_VALUE_POINT_Y, VESK_SLOT_DOUBLE, 3, 0 },
    { MD_VALUE_ANGLE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_LASER_ANGLE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_ANGLE_V, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_PLAIN_DISTANCE, VESK_SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_VIRTUAL_PLANE_1_DISTANCE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_TEMPERATURE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_LASER_TEMPEREATURE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGING, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_ACCELERATION_X, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_ACCELERATION_Y, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_ACCELERATION_Z, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_LASER_ACCELERATION_X, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_LASER_ACCELERATION_Y, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_VARIANCE_X, VESK_SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_VARIANCE_Y, VESK_SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_VELOCITY, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_VELOCITY_ZERO_PEAK, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_POINT_VELOCITY, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_POINT_VELOCITY_ZERO_PEAK, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_CENTERED_AREA_WIDTH, VESK_SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_CENTERED_AREA_HEIGHT, VESK_SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_CENTERED_LASER_ANGLE_RANGE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_CENTERED_XDIR_LASER_ANGLE_RANGE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_CENTERED_YDIR_LASER_ANGLE_RANGE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_OK_AREA_WIDTH, VESK_SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_OK_AREA_HEIGHT, VESK_SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_OK_LASER_ANGLE_RANGE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_OK_XDIR_LASER_ANGLE_RANGE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_OK_YDIR_LASER_ANGLE_RANGE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_POINT_X, VESK_SLOT_DOUBLE, 3, 0 },
    { MD_VALUE_AVERAGED_POINT_Y, VESK_SLOT_DOUBLE, 3, 0 },
    { MD_VALUE_AVERAGED_ANGLE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_ANGLE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_ANGLE_V, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_TEMPERATURE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_TEMPEREATURE, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_MEAS_DURATION, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_ACCELERATION_X, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_ACCELERATION_Y, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_ACCELERATION_Z, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_ACCELERATION_X, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_ACCELERATION_Y, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_VARIANCE_X, VESK_SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_AVERAGED_VARIANCE_Y, VESK_SLOT_DOUBLE, 2, 0 },
    { MD_VALUE_AVERAGED_POINT_VELOCITY, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_AVERAGED_POINT_VELOCITY_ZERO_PEAK, VESK_SLOT_DOUBLE, 1, 0 },
    { MD_VALUE_MEASUREMENT_STATUS, VESK_SLOT_STATUS, 1, 0 },
    { MD_VALUE_POINT_MEASUREMENT_STATUS, VESK_SLOT_STATUS, 1, 0 },
    { MD_VALUE_AVERAGED_POINT_MEASUREMENT_STATUS, VESK_SLOT_STATUS, 1, 0 },
    { MD_VALUE_LASER_POWER, VESK_SLOT_INT, 2, 0 },
    { MD_VALUE_DISTRUST_ANGLE, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_DISTRUST_ANGLE_V, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_DISTRUST_LASER_ANGLE, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_TIMESTAMP, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_POWER, VESK_SLOT_INT, 2, 0 },
    { MD_VALUE_AVERAGED_DISTRUST_ANGLE, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_DISTRUST_ANGLE_V, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_DISTRUST_LASER_ANGLE, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_LASER_POSITION_STATUS, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_LASER_POSITION_STATUS_PLANE, VESK_SLOT_INT, 3, 0 },
    { MD_VALUE_LASER_TYPE, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_AREA_SETTING, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_LASER_STATUS, VESK_SLOT_STATUS, 1, 16 },
    { MD_VALUE_LED_STATUS, VESK_SLOT_STATUS, 1, 6 },
    { MD_VALUE_DEVICE_STATUS, VESK_SLOT_STATUS, 1, CMDCommon::DEVICE_STATUS_COUNT },
    { MD_VALUE_ANGLE_STATUS, VESK_SLOT_STATUS, 1, 5 },
    { MD_VALUE_VERSION, VESK_SLOT_TEXT, 1, 0 },
    { MD_VALUE_VERSION_HW, VESK_SLOT_TEXT, 1, 0 },
    { MD_VALUE_VERSION_FW_APP, VESK_SLOT_TEXT, 1, 0 },
    { MD_VALUE_VERSION_FW_BOOT, VESK_SLOT_TEXT, 1, 0 },
    { MD_VALUE_SERIAL_NUMBER, VESK_SLOT_TEXT, 1, 0 },
    { MD_VALUE_CALIBRATION_DATE, VESK_SLOT_TEXT, 1, 0 },
    { MD_VALUE_LASER_SERIAL_NUMBER, VESK_SLOT_TEXT, 1, 0 },
    { MD_VALUE_LASER_CALIBRATION_DATE, VESK_SLOT_TEXT, 1, 0 },
    { MD_VALUE_LASER_VERSION, VESK_SLOT_TEXT, 1, 0 },
    { MD_VALUE_LASER_VERSION_HW, VESK_SLOT_TEXT, 1, 0 },
    { MD_VALUE_LASER_VERSION_FW_APP, VESK_SLOT_TEXT, 1, 0 },
    { MD_VALUE_LASER_VERSION_FW_BOOT, VESK_SLOT_TEXT, 1, 0 },
    { MD_VALUE_FIRMWARE_UPDATE_FILE_PATH, VESK_SLOT_TEXT, 1, 0 },
    { MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_FIRMWARE_UPDATE_FORCE_APP, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_BATTERY_LEVEL, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_LASER_BATTERY_LEVEL, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_POSITION_STATUS, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_POSITION_STATUS_PLANE, VESK_SLOT_INT, 3, 0 },
    { MD_VALUE_AVERAGED_LASER_TYPE, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_STATUS, VESK_SLOT_STATUS, 1, 16 },
    { MD_VALUE_AVERAGED_LED_STATUS, VESK_SLOT_STATUS, 1, 6 },
    { MD_VALUE_AVERAGED_ANGLE_STATUS, VESK_SLOT_STATUS, 1, 5 },
    { MD_VALUE_AVERAGED_BATTERY_LEVEL, VESK_SLOT_INT, 1, 0 },
    { MD_VALUE_AVERAGED_LASER_BATTERY_LEVEL, VESK_SLOT_INT, 1, 0 },
};

// Where each single value lives: the first of its slots in the store of its
// kind, one slot per axis from axis 1 on.
struct VeskSlotLayout {
    std::array<EVeskSlotKind, VESK_DATA_VALUE_COUNT> kind {};
    std::array<int, VESK_DATA_VALUE_COUNT> axes {};
    std::array<int, VESK_DATA_VALUE_COUNT> first {};
    std::array<int, VESK_SLOT_STATUS + 1> count {};
};

const VeskSlotLayout& VeskLayout()
{
    static const VeskSlotLayout s_Layout = [] {
        VeskSlotLayout layout;
        for (const VeskSlotRow& row : VESK_SLOT_ROWS) {
            layout.kind[row.id] = row.kind;
            layout.axes[row.id] = row.axes;
            layout.first[row.id] = layout.count[row.kind];
            layout.count[row.kind] += row.axes;
        }
        return layout;
    }();
    return s_Layout;
}

// The slot index of a single value of the kind on the axis, or -1.
int VeskSlotIndex(EVeskSlotKind kind, EMDValue id, int axis)
{
    if (!VeskInTable(id) || axis < 1)
        return -1;
    const VeskSlotLayout& layout = VeskLayout();
    if (layout.kind[id] != kind || axis > layout.axes[id])
        return -1;
    return layout.first[id] + axis - 1;
}

using VeskSweep = CMDVeskMeasurementData::sSweepData;

// The member of a sweep point that keeps the value on the axis, or null.
double VeskSweep::*VeskSweepMember(EMDValue id, int axis, double*)
{
    if (axis == 2) {
        switch (id) {
        case MD_VALUE_SWEEP_POINT_X:
            return &VeskSweep::m_dPointX2;
        case MD_VALUE_SWEEP_POINT_Y:
            return &VeskSweep::m_dPointY2;
        case MD_VALUE_SWEEP_VARIANCE_X:
            return &VeskSweep::m_dVarianceX2;
        case MD_VALUE_SWEEP_VARIANCE_Y:
            return &VeskSweep::m_dVarianceY2;
        default:
            return nullptr;
        }
    }
    if (axis != 1)
        return nullptr;
    switch (id) {
    case MD_VALUE_SWEEP_POINT_X:
        return &VeskSweep::m_dPointX1;
    case MD_VALUE_SWEEP_POINT_Y:
        return &VeskSweep::m_dPointY1;
    case MD_VALUE_SWEEP_ANGLE:
        return &VeskSweep::m_dAngle;
    case MD_VALUE_SWEEP_LASER_ANGLE:
        return &VeskSweep::m_dLaserAngle;
    case MD_VALUE_SWEEP_ANGLE_V:
        return &VeskSweep::m_dAngleV;
    case MD_VALUE_SWEEP_TEMPERATURE:
        return &VeskSweep::m_dTemperature;
    case MD_VALUE_SWEEP_MEAS_DURATION:
        return &VeskSweep::m_dMeasDuration;
    case MD_VALUE_SWEEP_ACCELERATION_X:
        return &VeskSweep::m_dAccelerationX;
    case MD_VALUE_SWEEP_ACCELERATION_Y:
        return &VeskSweep::m_dAccelerationY;
    case MD_VALUE_SWEEP_ACCELERATION_Z:
        return &VeskSweep::m_dAccelerationZ;
    case MD_VALUE_SWEEP_LASER_ACCELERATION_X:
        return &VeskSweep::m_dLaserAccelerationX;
    case MD_VALUE_SWEEP_LASER_ACCELERATION_Y:
        return &VeskSweep::m_dLaserAccelerationY;
    case MD_VALUE_SWEEP_VARIANCE_X:
        return &VeskSweep::m_dVarianceX1;
    case MD_VALUE_SWEEP_VARIANCE_Y:
        return &VeskSweep::m_dVarianceY1;
    default:
        return nullptr;
    }
}

int VeskSweep::*VeskSweepMember(EMDValue id, int axis, int*)
{
    if (axis == 2)
        return id == MD_VALUE_SWEEP_LASER_POWER ? &VeskSweep::m_iLaserPower2 : nullptr;
    if (axis != 1)
        return nullptr;
    switch (id) {
    case MD_VALUE_SWEEP_TIMESTAMP:
        return &VeskSweep::m_iTimestamp;
    case MD_VALUE_SWEEP_LASER_POWER:
        return &VeskSweep::m_iLaserPower1;
    case MD_VALUE_SWEEP_DISTRUST_ANGLE:
        return &VeskSweep::m_iDistrustAngle;
    case MD_VALUE_SWEEP_DISTRUST_ANGLE_V:
        return &VeskSweep::m_iDistrustAngleV;
    case MD_VALUE_SWEEP_DISTRUST_LASER_ANGLE:
        return &VeskSweep::m_iDistrustLaserAngle;
    case MD_VALUE_SWEEP_LASER_POSITION_STATUS:
        return &VeskSweep::m_iLaserPositionStatus;
    case MD_VALUE_SWEEP_LASER_TYPE:
        return &VeskSweep::m_iLaserType;
    case MD_VALUE_SWEEP_BATTERY_LEVEL:
        return &VeskSweep::m_iBatteryLevel;
    case MD_VALUE_SWEEP_LASER_BATTERY_LEVEL:
        return &VeskSweep::m_iLaserBatteryLevel;
    default:
        return nullptr;
    }
}

CMDStatusSet VeskSweep::*VeskSweepMember(EMDValue id, int axis, CMDStatusSet*)
{
    if (axis != 1)
        return nullptr;
    switch (id) {
    case MD_VALUE_SWEEP_LASER_STATUS:
        return &VeskSweep::m_LaserStatus;
    case MD_VALUE_SWEEP_DEVICE_STATUS:
        return &VeskSweep::m_DeviceStatus;
    case MD_VALUE_SWEEP_ANGLE_STATUS:
        return &VeskSweep::m_AngleStatus;
    default:
        return nullptr;
    }
}

QString VeskSweep::*VeskSweepMember(EMDValue, int, QString*)
{
    return nullptr;
}

bool VeskHasSweepMember(EMDValue id, int axis)
{
    return VeskSweepMember(id, axis, static_cast<double*>(nullptr))
        || VeskSweepMember(id, axis, static_cast<int*>(nullptr))
        || VeskSweepMember(id, axis, static_cast<CMDStatusSet*>(nullptr));
}

EVeskSlotKind VeskKindOf(double*)
{
    return VESK_SLOT_DOUBLE;
}
EVeskSlotKind VeskKindOf(int*)
{
    return VESK_SLOT_INT;
}
EVeskSlotKind VeskKindOf(QString*)
{
    return VESK_SLOT_TEXT;
}
EVeskSlotKind VeskKindOf(CMDStatusSet*)
{
    return VESK_SLOT_STATUS;
}

} // namespace

CMDVeskMeasurementData::sSweepData::sSweepData()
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

CMDVeskMeasurementData::sSweepData::sSweepData(const sSweepData& other) = default;

CMDVeskMeasurementData::sSweepData& CMDVeskMeasurementData::sSweepData::operator=(const sSweepData& other)
    = default;

CMDVeskMeasurementData::CMDVeskMeasurementData()
    : CMDVeskMeasurementData(0)
{
}

CMDVeskMeasurementData::CMDVeskMeasurementData(int measurementId)
    : CMDDeviceMeasurementData(measurementId)
    , m_adDoubles(VeskLayout().count[VESK_SLOT_DOUBLE], 0.0)
    , m_aiInts(VeskLayout().count[VESK_SLOT_INT], 0)
    , m_astrTexts(VeskLayout().count[VESK_SLOT_TEXT])
{
    m_aStatusSets.reserve(VeskLayout().count[VESK_SLOT_STATUS]);
    for (const VeskSlotRow& row : VESK_SLOT_ROWS) {
        if (row.kind != VESK_SLOT_STATUS)
            continue;
        for (int axis = 1; axis <= row.axes; ++axis)
            m_aStatusSets.emplace_back(unsigned(row.statusBits));
    }
}

CMDVeskMeasurementData::~CMDVeskMeasurementData() = default;

template <typename T>
int CMDVeskMeasurementData::GetValuePriv(EMDValue id, CMDCommon::EAxis axis, T& out, T stored) const
{
    if (!m_aValueSetMask[axis].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    out = stored;
    return CMDCommon::MDERROR_OK;
}

template <typename T>
int CMDVeskMeasurementData::SetValuePriv(EMDValue id, CMDCommon::EAxis axis, T value, T& slot)
{
    slot = value;
    m_aValueSetMask[axis].Set(id);
    m_aValueSetMask[0].Set(id);
    return CMDCommon::MDERROR_OK;
}

template <typename T> T* CMDVeskMeasurementData::SingleSlot(EMDValue id, int axis)
{
    const int slot = VeskSlotIndex(VeskKindOf(static_cast<T*>(nullptr)), id, axis);
    if (slot < 0)
        return nullptr;
    if constexpr (std::is_same_v<T, double>)
        return &m_adDoubles[slot];
    else if constexpr (std::is_same_v<T, int>)
        return &m_aiInts[slot];
    else if constexpr (std::is_same_v<T, QString>)
        return &m_astrTexts[slot];
    else
        return &m_aStatusSets[slot];
}

template <typename T>
int CMDVeskMeasurementData::ReadValue(
    const CJXValueSet& typeSet, int lastAxis, T& value, EMDValue id, int axis, int index) const
{
    if (!typeSet.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    if (axis < 1 || axis > lastAxis)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    const CMDCommon::EAxis plane = static_cast<CMDCommon::EAxis>(axis);
    if (const T* slot = const_cast<CMDVeskMeasurementData*>(this)->SingleSlot<T>(id, axis))
        return GetValuePriv(id, plane, value, *slot);
    T VeskSweep::*member = VeskSweepMember(id, axis, static_cast<T*>(nullptr));
    if (!member)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    if (index < 0 || index >= m_SweepData.size())
        return CMDCommon::MDERROR_NOT_SET;
    const sSweepData& point = m_SweepData.at(index);
    const CJXValueSet& present = axis == 2 ? point.m_ValueSetPlane2 : point.m_ValueSetPlane1;
    if (!present.IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = point.*member;
    return CMDCommon::MDERROR_OK;
}

template <typename T>
int CMDVeskMeasurementData::WriteValue(
    const CJXValueSet& typeSet, int lastAxis, const T& value, EMDValue id, int axis, int index)
{
    if (!typeSet.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    if (axis < 1 || axis > lastAxis)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    const CMDCommon::EAxis plane = static_cast<CMDCommon::EAxis>(axis);
    if (T* slot = SingleSlot<T>(id, axis))
        return SetValuePriv<T>(id, plane, value, *slot);
    T VeskSweep::*member = VeskSweepMember(id, axis, static_cast<T*>(nullptr));
    if (!member)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    if (!AdjustSweepData(index))
        return CMDCommon::MDERROR_NOT_SET;
    sSweepData& point = m_SweepData[index];
    point.*member = value;
    (axis == 2 ? point.m_ValueSetPlane2 : point.m_ValueSetPlane1).Set(id);
    m_aValueSetMask[0].Set(id);
    m_aValueSetMask[axis].Set(id);
    return CMDCommon::MDERROR_OK;
}

bool CMDVeskMeasurementData::AdjustSweepData(int index)
{
    const int count = m_SweepData.size();
    if (index < 0 || index < count - 1 || index > count)
        return false;
    if (index == count)
        m_SweepData.append(sSweepData());
    return true;
}

int CMDVeskMeasurementData::GetValue(double& value, EMDValue id, int axis, int index) const
{
    return ReadValue(GetDoubleValueSetMask(), VESK_DATA_AXES, value, id, axis, index);
}

int CMDVeskMeasurementData::GetValue(int& value, EMDValue id, int axis, int index) const
{
    return ReadValue(GetIntValueSetMask(), VESK_DATA_AXES, value, id, axis, index);
}

int CMDVeskMeasurementData::GetValue(QString& value, EMDValue id, int axis, int index) const
{
    return ReadValue(GetStringValueSetMask(), 1, value, id, axis, index);
}

int CMDVeskMeasurementData::GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const
{
    return ReadValue(GetStatusValueSetMask(), 1, value, id, axis, index);
}

int CMDVeskMeasurementData::SetValue(double value, EMDValue id, int axis, int index)
{
    return WriteValue(GetDoubleValueSetMask(), VESK_DATA_AXES, value, id, axis, index);
}

int CMDVeskMeasurementData::SetValue(int value, EMDValue id, int axis, int index)
{
    return WriteValue(GetIntValueSetMask(), VESK_DATA_AXES, value, id, axis, index);
}

int CMDVeskMeasurementData::SetValue(const QString& value, EMDValue id, int axis, int index)
{
    return WriteValue(GetStringValueSetMask(), 1, value, id, axis, index);
}

int CMDVeskMeasurementData::SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index)
{
    return WriteValue(GetStatusValueSetMask(), 1, value, id, axis, index);
}

int CMDVeskMeasurementData::SetValue(Q3ValueList<double>, EMDValue, int, int)
{
    return CMDCommon::MDERROR_DATA_FORMAT;
}

int CMDVeskMeasurementData::GetValueCount(EMDValue id, int axis) const
{
    if (!VeskInTable(id) || axis < 1 || axis > VESK_DATA_AXES)
        return 0;
    if (VeskHasSweepMember(id, axis))
        return m_SweepData.size();
    const VeskSlotLayout& layout = VeskLayout();
    return layout.kind[id] != VESK_SLOT_NONE && axis <= layout.axes[id] ? 1 : 0;
}

void CMDVeskMeasurementData::Reset()
{
    for (CJXValueSet& set : m_aValueSetMask)
        set = CJXValueSet();
    m_SweepData.clear();
}

void CMDVeskMeasurementData::Reset(EMDValue id, int axis)
{
    switch (axis) {
    case 0:
        for (CJXValueSet& set : m_aValueSetMask)
            set.Clear(id);
        for (sSweepData& point : m_SweepData) {
            point.m_ValueSetPlane1.Clear(id);
            point.m_ValueSetPlane2.Clear(id);
        }
        return;
    case 1:
    case 2:
    case 3: {
        m_aValueSetMask[axis].Clear(id);
        const int other1 = axis == 1 ? 2 : 1;
        const int other2 = axis == 3 ? 2 : 3;
        if (!m_aValueSetMask[other1].IsSet(id) && !m_aValueSetMask[other2].IsSet(id))
            m_aValueSetMask[0].Clear(id);
        if (axis == 3)
            return;
        for (sSweepData& point : m_SweepData)
            (axis == 1 ? point.m_ValueSetPlane1 : point.m_ValueSetPlane2).Clear(id);
        return;
    }
    default:
        return;
    }
}

int CMDVeskMeasurementData::GetAxisCount() const
{
    return VESK_DATA_AXES;
}
