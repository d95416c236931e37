/*
 * Keeps the values of a Vesp laser unit in fixed members and serves them through the typed
 * GetValue and SetValue overloads. Each access first checks the identifier against the mask of its
 * value type, and otherwise fails with a data-format error. It then maps the identifier to a
 * member through TextOf or IntOf, or to the single device status, and only axis 1 has members. A
 * set stores the member and marks presence on axes 0 and 1. Reads of absent values report not-set.
 */
#include "devcore/vesk/CMDVespMeasurementData.h"

#include "devproto/CMDCommon.h"

namespace {

using namespace JXCommonValues;

// The laser battery level held in m_iLaserBatteryLevel before any SetValue replaces it.
const int VESP_INITIAL_LASER_BATTERY_LEVEL = 15;

} // namespace

CMDVespMeasurementData::CMDVespMeasurementData()
    : CMDVespMeasurementData(0)
{
}

CMDVespMeasurementData::CMDVespMeasurementData(int measurementId)
    : CMDDeviceMeasurementData(measurementId)
    , m_iFirmwareUpdateForceBoot(0)
    , m_iFirmwareUpdateForceApp(0)
    , m_iLaserBatteryLevel(VESP_INITIAL_LASER_BATTERY_LEVEL)
    , m_DeviceStatus(CMDCommon::DEVICE_STATUS_COUNT)
{
}

CMDVespMeasurementData::~CMDVespMeasurementData() = default;

QString* CMDVespMeasurementData::TextOf(EMDValue id)
{
    switch (id) {
    case MD_VALUE_LASER_VERSION:
        return &m_strLaserVersion;
    case MD_VALUE_LASER_VERSION_HW:
        return &m_strLaserVersionHw;
    case MD_VALUE_LASER_VERSION_FW_APP:
        return &m_strLaserVersionFwApp;
    case MD_VALUE_LASER_VERSION_FW_BOOT:
        return &m_strLaserVersionFwBoot;
    case MD_VALUE_LASER_SERIAL_NUMBER:
        return &m_strLaserSerialNumber;
    case MD_VALUE_LASER_CALIBRATION_DATE:
        return &m_strLaserCalibrationDate;
    case MD_VALUE_FIRMWARE_UPDATE_FILE_PATH:
        return &m_strFirmwareUpdateFilePath;
    default:
        return nullptr;
    }
}

int* CMDVespMeasurementData::IntOf(EMDValue id)
{
    switch (id) {
    case MD_VALUE_FIRMWARE_UPDATE_FORCE_BOOT:
        return &m_iFirmwareUpdateForceBoot;
    case MD_VALUE_FIRMWARE_UPDATE_FORCE_APP:
        return &m_iFirmwareUpdateForceApp;
    case MD_VALUE_LASER_BATTERY_LEVEL:
        return &m_iLaserBatteryLevel;
    default:
        return nullptr;
    }
}

// Every read checks the axis 1 mask. Axis 0 is marked as well, so presence there matches axis 1.
void CMDVespMeasurementData::MarkPresent(EMDValue id)
{
    m_aValueSetMask[0].Set(id);
    m_aValueSetMask[1].Set(id);
}

// Writes value to out only when id is present on that axis. Otherwise out keeps its old content.
int CMDVespMeasurementData::GetValuePriv(EMDValue id, int axis, int& out, int value) const
{
    // IsSet reports an identifier outside the table and answers false.
    if (axis < 0 || axis > 3 || !m_aValueSetMask[axis].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    out = value;
    return CMDCommon::MDERROR_OK;
}

// Example: MD_VALUE_LASER_BATTERY_LEVEL on axis 0 gives not-supported, because the member lookup
// is skipped for any axis other than 1. On axis 1 it gives not-set until the value has been marked
// present.
int CMDVespMeasurementData::GetValue(int& value, EMDValue id, int axis, int) const
{
    if (!GetIntValueSetMask().IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    // IntOf only yields an address, and that address is only read here.
    const int* member = axis == 1 ? const_cast<CMDVespMeasurementData*>(this)->IntOf(id) : nullptr;
    if (!member)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    return GetValuePriv(id, axis, value, *member);
}

int CMDVespMeasurementData::GetValue(QString& value, EMDValue id, int axis, int) const
{
    if (!GetStringValueSetMask().IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    const QString* member = axis == 1 ? const_cast<CMDVespMeasurementData*>(this)->TextOf(id) : nullptr;
    if (!member)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    if (!m_aValueSetMask[1].IsSet(id)) {
        // An update without a file cannot run: the path counts as unsupported.
        return id == MD_VALUE_FIRMWARE_UPDATE_FILE_PATH ? CMDCommon::MDERROR_NOT_SUPPORTED
                                                        : CMDCommon::MDERROR_NOT_SET;
    }
    value = *member;
    return CMDCommon::MDERROR_OK;
}

int CMDVespMeasurementData::GetValue(CMDStatusSet& value, EMDValue id, int axis, int) const
{
    if (!GetStatusValueSetMask().IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    // The device status is the only status value kept, and only on axis 1.
    if (axis != 1 || id != MD_VALUE_DEVICE_STATUS)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    if (!m_aValueSetMask[1].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = m_DeviceStatus;
    return CMDCommon::MDERROR_OK;
}

int CMDVespMeasurementData::SetValue(int value, EMDValue id, int axis, int)
{
    if (!GetIntValueSetMask().IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    int* member = axis == 1 ? IntOf(id) : nullptr;
    if (!member)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    *member = value;
    MarkPresent(id);
    return CMDCommon::MDERROR_OK;
}

int CMDVespMeasurementData::SetValue(const QString& value, EMDValue id, int axis, int)
{
    if (!GetStringValueSetMask().IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    QString* member = axis == 1 ? TextOf(id) : nullptr;
    if (!member)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    *member = value;
    MarkPresent(id);
    return CMDCommon::MDERROR_OK;
}

int CMDVespMeasurementData::SetValue(const CMDStatusSet& value, EMDValue id, int axis, int)
{
    if (!GetStatusValueSetMask().IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    if (axis != 1 || id != MD_VALUE_DEVICE_STATUS)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    m_DeviceStatus = value;
    MarkPresent(id);
    return CMDCommon::MDERROR_OK;
}

// The count ignores presence. A kept value on axis 1 counts 1 even if it was never set or has
// since been reset.
int CMDVespMeasurementData::GetValueCount(EMDValue id, int axis) const
{
    if (axis != 1)
        return 0;
    CMDVespMeasurementData* self = const_cast<CMDVespMeasurementData*>(this);
    return self->TextOf(id) || self->IntOf(id) || id == MD_VALUE_DEVICE_STATUS ? 1 : 0;
}

// Only presence is cleared and the members keep their contents. Later reads therefore report
// not-set until a new SetValue.
void CMDVespMeasurementData::Reset()
{
    for (CJXValueSet& set : m_aValueSetMask)
        set = CJXValueSet();
}

void CMDVespMeasurementData::Reset(EMDValue id, int)
{
    for (CJXValueSet& set : m_aValueSetMask)
        set.Clear(id);
}

int CMDVespMeasurementData::GetAxisCount() const
{
    return 1;
}
