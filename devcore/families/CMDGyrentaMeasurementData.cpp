#include "devcore/families/CMDGyrentaMeasurementData.h"

#include "devproto/CMDCommon.h"

namespace {

using JXCommonValues::EMDValue;

// The values kept so far, all on axis 1.
bool GyrentaDataKeeps(EMDValue id, int axis)
{
    if (axis != 1)
        return false;
    switch (id) {
    case JXCommonValues::MD_VALUE_AVERAGING:
    case JXCommonValues::MD_VALUE_DEVICE_MODE:
    case JXCommonValues::MD_VALUE_DEVICE_STATUS:
    case JXCommonValues::MD_VALUE_VERSION:
    case JXCommonValues::MD_VALUE_SERIAL_NUMBER:
        return true;
    default:
        return false;
    }
}

} // namespace

CMDGyrentaMeasurementData::CMDGyrentaMeasurementData()
    : CMDGyrentaMeasurementData(0)
{
}

CMDGyrentaMeasurementData::CMDGyrentaMeasurementData(int measurementId)
    : CMDDeviceMeasurementData(measurementId)
    , m_DeviceStatus(44)
{
    SetEmpty();
    Init();
}

CMDGyrentaMeasurementData::~CMDGyrentaMeasurementData() = default;

void CMDGyrentaMeasurementData::Init() { }

void CMDGyrentaMeasurementData::SetEmpty()
{
    m_dAveraging = 0.0;
    m_iDeviceMode = 1;
    m_DeviceStatus = CMDStatusSet(44);
    m_strVersion.clear();
    m_strSerialNumber.clear();
}

int CMDGyrentaMeasurementData::Check(const CJXValueSet& typeSet, EMDValue id, int axis) const
{
    if (!typeSet.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    if (axis != 1 && axis != 2)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    if (!GyrentaDataKeeps(id, axis))
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    return 0;
}

void CMDGyrentaMeasurementData::MarkStored(EMDValue id, int axis)
{
    m_aValueSetMask[0].Set(id);
    m_aValueSetMask[axis].Set(id);
}

int CMDGyrentaMeasurementData::GetValue(double& value, EMDValue id, int axis, int) const
{
    const int result = Check(GetDoubleValueSetMask(), id, axis);
    if (result != 0)
        return result;
    if (!m_aValueSetMask[axis].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = m_dAveraging;
    return 0;
}

int CMDGyrentaMeasurementData::GetValue(int& value, EMDValue id, int axis, int) const
{
    const int result = Check(GetIntValueSetMask(), id, axis);
    if (result != 0)
        return result;
    if (!m_aValueSetMask[axis].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = m_iDeviceMode;
    return 0;
}

int CMDGyrentaMeasurementData::GetValue(QString& value, EMDValue id, int axis, int) const
{
    const int result = Check(GetStringValueSetMask(), id, axis);
    if (result != 0)
        return result;
    if (!m_aValueSetMask[axis].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = id == JXCommonValues::MD_VALUE_VERSION ? m_strVersion : m_strSerialNumber;
    return 0;
}

int CMDGyrentaMeasurementData::GetValue(CMDStatusSet& value, EMDValue id, int axis, int) const
{
    const int result = Check(GetStatusValueSetMask(), id, axis);
    if (result != 0)
        return result;
    if (!m_aValueSetMask[axis].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = m_DeviceStatus;
    return 0;
}

int CMDGyrentaMeasurementData::SetValue(double value, EMDValue id, int axis, int)
{
    const int result = Check(GetDoubleValueSetMask(), id, axis);
    if (result != 0)
        return result;
    MarkStored(id, axis);
    m_dAveraging = value;
    return 0;
}

int CMDGyrentaMeasurementData::SetValue(int value, EMDValue id, int axis, int)
{
    const int result = Check(GetIntValueSetMask(), id, axis);
    if (result != 0)
        return result;
    MarkStored(id, axis);
    m_iDeviceMode = value;
    return 0;
}

int CMDGyrentaMeasurementData::SetValue(const QString& value, EMDValue id, int axis, int)
{
    const int result = Check(GetStringValueSetMask(), id, axis);
    if (result != 0)
        return result;
    MarkStored(id, axis);
    (id == JXCommonValues::MD_VALUE_VERSION ? m_strVersion : m_strSerialNumber) = value;
    return 0;
}

int CMDGyrentaMeasurementData::SetValue(const CMDStatusSet& value, EMDValue id, int axis, int)
{
    const int result = Check(GetStatusValueSetMask(), id, axis);
    if (result != 0)
        return result;
    MarkStored(id, axis);
    m_DeviceStatus = value;
    return 0;
}

int CMDGyrentaMeasurementData::SetValue(Q3ValueList<double>, EMDValue, int, int)
{
    return CMDCommon::MDERROR_DATA_FORMAT;
}

int CMDGyrentaMeasurementData::GetValueCount(EMDValue id, int axis) const
{
    return GyrentaDataKeeps(id, axis) ? 1 : CMDCommon::MDERROR_NOT_SUPPORTED;
}

void CMDGyrentaMeasurementData::Reset()
{
    for (CJXValueSet& set : m_aValueSetMask)
        set = CJXValueSet();
    SetEmpty();
}

void CMDGyrentaMeasurementData::Reset(EMDValue id, int axis)
{
    if (axis == 0) {
        for (CJXValueSet& set : m_aValueSetMask)
            set.Clear(id);
    } else if (axis == 1) {
        m_aValueSetMask[1].Clear(id);
        if (!m_aValueSetMask[2].IsSet(id))
            m_aValueSetMask[0].Clear(id);
    } else {
        m_aValueSetMask[2].Clear(id);
        if (!m_aValueSetMask[1].IsSet(id))
            m_aValueSetMask[0].Clear(id);
    }
}

int CMDGyrentaMeasurementData::GetAxisCount() const
{
    return 2;
}
