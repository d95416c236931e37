#include "devcore/vesk/CMDVeskGyrMeasurementData.h"

#include "devproto/CMDCommon.h"

namespace {

using JXCommonValues::EMDValue;

const int VESK_GYR_DATA_AXES = 2;

// The values kept so far, all on axis 1.
bool VeskGyrDataKeeps(EMDValue id, int axis)
{
    if (axis != 1)
        return false;
    switch (id) {
    case JXCommonValues::MD_VALUE_AVERAGING:
    case JXCommonValues::MD_VALUE_DEVICE_STATUS:
    case JXCommonValues::MD_VALUE_VERSION:
    case JXCommonValues::MD_VALUE_SERIAL_NUMBER:
        return true;
    default:
        return false;
    }
}

} // namespace

CMDVeskGyrMeasurementData::CMDVeskGyrMeasurementData()
    : CMDVeskGyrMeasurementData(0)
{
}

CMDVeskGyrMeasurementData::CMDVeskGyrMeasurementData(int measurementId)
    : CMDDeviceMeasurementData(measurementId)
    , m_dAveraging(0.0)
    , m_DeviceStatus(44)
{
}

CMDVeskGyrMeasurementData::~CMDVeskGyrMeasurementData() = default;

int CMDVeskGyrMeasurementData::Check(const CJXValueSet& typeSet, EMDValue id, int axis, int lastAxis) const
{
    if (!typeSet.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    if (axis < 1 || axis > lastAxis || !VeskGyrDataKeeps(id, axis))
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    return 0;
}

void CMDVeskGyrMeasurementData::MarkPresent(EMDValue id, int axis)
{
    m_aValueSetMask[0].Set(id);
    m_aValueSetMask[axis].Set(id);
}

int CMDVeskGyrMeasurementData::GetValue(double& value, EMDValue id, int axis, int) const
{
    const int result = Check(GetDoubleValueSetMask(), id, axis, 3);
    if (result != 0)
        return result;
    if (!m_aValueSetMask[axis].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = m_dAveraging;
    return 0;
}

int CMDVeskGyrMeasurementData::GetValue(int&, EMDValue id, int axis, int) const
{
    // No integer value is kept yet.
    return Check(GetIntValueSetMask(), id, axis, 3);
}

int CMDVeskGyrMeasurementData::GetValue(QString& value, EMDValue id, int axis, int) const
{
    const int result = Check(GetStringValueSetMask(), id, axis, 1);
    if (result != 0)
        return result;
    if (!m_aValueSetMask[axis].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = id == JXCommonValues::MD_VALUE_VERSION ? m_strVersion : m_strSerialNumber;
    return 0;
}

int CMDVeskGyrMeasurementData::GetValue(CMDStatusSet& value, EMDValue id, int axis, int) const
{
    const int result = Check(GetStatusValueSetMask(), id, axis, 1);
    if (result != 0)
        return result;
    if (!m_aValueSetMask[axis].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = m_DeviceStatus;
    return 0;
}

int CMDVeskGyrMeasurementData::SetValue(double value, EMDValue id, int axis, int)
{
    const int result = Check(GetDoubleValueSetMask(), id, axis, 3);
    if (result != 0)
        return result;
    m_dAveraging = value;
    MarkPresent(id, axis);
    return 0;
}

int CMDVeskGyrMeasurementData::SetValue(int, EMDValue id, int axis, int)
{
    return Check(GetIntValueSetMask(), id, axis, 3);
}

int CMDVeskGyrMeasurementData::SetValue(const QString& value, EMDValue id, int axis, int)
{
    const int result = Check(GetStringValueSetMask(), id, axis, 1);
    if (result != 0)
        return result;
    (id == JXCommonValues::MD_VALUE_VERSION ? m_strVersion : m_strSerialNumber) = value;
    MarkPresent(id, axis);
    return 0;
}

int CMDVeskGyrMeasurementData::SetValue(const CMDStatusSet& value, EMDValue id, int axis, int)
{
    const int result = Check(GetStatusValueSetMask(), id, axis, 1);
    if (result != 0)
        return result;
    m_DeviceStatus = value;
    MarkPresent(id, axis);
    return 0;
}

int CMDVeskGyrMeasurementData::SetValue(Q3ValueList<double>, EMDValue, int, int)
{
    return CMDCommon::MDERROR_DATA_FORMAT;
}

int CMDVeskGyrMeasurementData::GetValueCount(EMDValue id, int axis) const
{
    return VeskGyrDataKeeps(id, axis) ? 1 : 0;
}

void CMDVeskGyrMeasurementData::Reset()
{
    for (CJXValueSet& set : m_aValueSetMask)
        set = CJXValueSet();
}

void CMDVeskGyrMeasurementData::Reset(EMDValue id, int axis)
{
    if (axis == 0) {
        for (CJXValueSet& set : m_aValueSetMask)
            set.Clear(id);
        return;
    }
    if (axis < 1 || axis > 3)
        return;
    m_aValueSetMask[axis].Clear(id);
    bool elsewhere = false;
    for (int other = 1; other <= 3; ++other)
        elsewhere = elsewhere || (other != axis && m_aValueSetMask[other].IsSet(id));
    if (!elsewhere)
        m_aValueSetMask[0].Clear(id);
}

int CMDVeskGyrMeasurementData::GetAxisCount() const
{
    return VESK_GYR_DATA_AXES;
}
