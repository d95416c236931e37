#include "devcore/families/CMDBrixelMeasurementData.h"

#include "devproto/CMDCommon.h"

namespace {

using JXCommonValues::EMDValue;

// The values kept so far.
bool BrixelDataKeeps(EMDValue id)
{
    switch (id) {
    case JXCommonValues::MD_VALUE_AVERAGING:
    case JXCommonValues::MD_VALUE_DEVICE_MODE:
    case JXCommonValues::MD_VALUE_MODE:
    case JXCommonValues::MD_VALUE_DEVICE_STATUS:
    case JXCommonValues::MD_VALUE_VERSION:
    case JXCommonValues::MD_VALUE_SERIAL_NUMBER:
        return true;
    default:
        return false;
    }
}

const int BRIXEL_DATA_NORMAL_DEVICE_MODE = 8;

} // namespace

CMDBrixelMeasurementData::CMDBrixelMeasurementData()
    : CMDBrixelMeasurementData(0)
{
}

CMDBrixelMeasurementData::CMDBrixelMeasurementData(int measurementId)
    : CMDDeviceMeasurementData(measurementId)
    , m_dAveraging(0.0)
    , m_iDeviceMode(BRIXEL_DATA_NORMAL_DEVICE_MODE)
    , m_iMode(0)
    , m_DeviceStatus(44)
{
    Init();
}

CMDBrixelMeasurementData::~CMDBrixelMeasurementData() = default;

void CMDBrixelMeasurementData::Init() { }

void CMDBrixelMeasurementData::SetEmpty(EMDValue id)
{
    switch (id) {
    case JXCommonValues::MD_VALUE_AVERAGING:
        m_dAveraging = 0.0;
        break;
    case JXCommonValues::MD_VALUE_DEVICE_MODE:
        m_iDeviceMode = BRIXEL_DATA_NORMAL_DEVICE_MODE;
        break;
    case JXCommonValues::MD_VALUE_MODE:
        m_iMode = 0;
        break;
    case JXCommonValues::MD_VALUE_DEVICE_STATUS:
        m_DeviceStatus = CMDStatusSet(44);
        break;
    case JXCommonValues::MD_VALUE_VERSION:
        m_strVersion.clear();
        break;
    case JXCommonValues::MD_VALUE_SERIAL_NUMBER:
        m_strSerialNumber.clear();
        break;
    default:
        break;
    }
}

int CMDBrixelMeasurementData::Check(const CJXValueSet& typeSet, EMDValue id, int axis) const
{
    if (!typeSet.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    if (axis != 1 || !BrixelDataKeeps(id))
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    return 0;
}

void CMDBrixelMeasurementData::MarkStored(EMDValue id)
{
    m_aValueSetMask[0].Set(id);
    m_aValueSetMask[1].Set(id);
}

int CMDBrixelMeasurementData::GetValue(double& value, EMDValue id, int axis, int) const
{
    const int result = Check(GetDoubleValueSetMask(), id, axis);
    if (result != 0)
        return result;
    if (!m_aValueSetMask[1].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = m_dAveraging;
    return 0;
}

int CMDBrixelMeasurementData::GetValue(int& value, EMDValue id, int axis, int) const
{
    const int result = Check(GetIntValueSetMask(), id, axis);
    if (result != 0)
        return result;
    if (!m_aValueSetMask[1].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = id == JXCommonValues::MD_VALUE_MODE ? m_iMode : m_iDeviceMode;
    return 0;
}

int CMDBrixelMeasurementData::GetValue(QString& value, EMDValue id, int axis, int) const
{
    const int result = Check(GetStringValueSetMask(), id, axis);
    if (result != 0)
        return result;
    if (!m_aValueSetMask[1].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = id == JXCommonValues::MD_VALUE_VERSION ? m_strVersion : m_strSerialNumber;
    return 0;
}

int CMDBrixelMeasurementData::GetValue(CMDStatusSet& value, EMDValue id, int axis, int) const
{
    const int result = Check(GetStatusValueSetMask(), id, axis);
    if (result != 0)
        return result;
    if (!m_aValueSetMask[1].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = m_DeviceStatus;
    return 0;
}

int CMDBrixelMeasurementData::SetValue(double value, EMDValue id, int axis, int)
{
    const int result = Check(GetDoubleValueSetMask(), id, axis);
    if (result != 0)
        return result;
    MarkStored(id);
    m_dAveraging = value;
    return 0;
}

int CMDBrixelMeasurementData::SetValue(int value, EMDValue id, int axis, int)
{
    const int result = Check(GetIntValueSetMask(), id, axis);
    if (result != 0)
        return result;
    MarkStored(id);
    (id == JXCommonValues::MD_VALUE_MODE ? m_iMode : m_iDeviceMode) = value;
    return 0;
}

int CMDBrixelMeasurementData::SetValue(const QString& value, EMDValue id, int axis, int)
{
    const int result = Check(GetStringValueSetMask(), id, axis);
    if (result != 0)
        return result;
    MarkStored(id);
    (id == JXCommonValues::MD_VALUE_VERSION ? m_strVersion : m_strSerialNumber) = value;
    return 0;
}

int CMDBrixelMeasurementData::SetValue(const CMDStatusSet& value, EMDValue id, int axis, int)
{
    const int result = Check(GetStatusValueSetMask(), id, axis);
    if (result != 0)
        return result;
    MarkStored(id);
    m_DeviceStatus = value;
    return 0;
}

int CMDBrixelMeasurementData::SetValue(Q3ValueList<double>, EMDValue id, int axis, int)
{
    if (!GetDoubleValueSetMask().IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    // Only the angle distribution takes a list; it is not kept yet.
    (void)axis;
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDBrixelMeasurementData::GetValueCount(EMDValue id, int axis) const
{
    return axis == 1 && BrixelDataKeeps(id) ? 1 : CMDCommon::MDERROR_NOT_SUPPORTED;
}

void CMDBrixelMeasurementData::Reset()
{
    for (CJXValueSet& set : m_aValueSetMask)
        set = CJXValueSet();
    m_iMeasurementId = 0;
    for (EMDValue id : { JXCommonValues::MD_VALUE_AVERAGING, JXCommonValues::MD_VALUE_DEVICE_MODE,
             JXCommonValues::MD_VALUE_MODE, JXCommonValues::MD_VALUE_DEVICE_STATUS,
             JXCommonValues::MD_VALUE_VERSION, JXCommonValues::MD_VALUE_SERIAL_NUMBER })
        SetEmpty(id);
}

void CMDBrixelMeasurementData::Reset(EMDValue id, int)
{
    for (CJXValueSet& set : m_aValueSetMask)
        set.Clear(id);
    SetEmpty(id);
}

int CMDBrixelMeasurementData::GetAxisCount() const
{
    return 1;
}
