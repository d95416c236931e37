/*
 * Stores one measurement's values by identifier and plane. Each typed getter and setter first
 * passes CheckAccess, then asks the slot functions for the member that holds the identifier on
 * that axis, trying the single-value slot before the list slot. Per-axis bitsets in
 * m_aValueSetMask record which single values were stored, with index 0 kept as the union of planes
 * 1 and 2. List elements count as present by their index in the QMap. SetEmpty resets member
 * contents while the masks are handled separately, so Reset() does both, and Reset(id, axis) only
 * clears marks and lists.
 */
#include "devcore/families/CMDGyrentaMeasurementData.h"

namespace {

using namespace JXCommonValues;

const int GYRENTA_DATA_AXES = 2;
// The same counts are used at construction and in SetEmpty, so a cleared status set is built
// exactly like a new one.
const unsigned int GYRENTA_LASER_STATUS_BITS = 16;
const unsigned int GYRENTA_DEVICE_STATUS_BITS = 44;

// Axes 1 and 2 are the only ones any accessor accepts. Axis 0 appears only in Reset(id, axis),
// where it means both planes.
bool GyrentaDataIsPlane(int axis)
{
    return axis == 1 || axis == 2;
}

// A list value whose list an identifier reset empties whatever the axis.
bool GyrentaDataIsAxisFreeList(EMDValue id)
{
    // Every identifier listed here has its list slot on axis 1 only, which Reset(id, axis) relies
    // on when it looks the list up with axis 1.
    switch (id) {
    case MD_VALUE_SWEEP_ANGLE:
    case MD_VALUE_SWEEP_INCLINOMETER_X:
    case MD_VALUE_SWEEP_INCLINOMETER_Y:
    case MD_VALUE_SWEEP_LASER_POSITION_STATUS:
    case MD_VALUE_SWEEP_LASER_STATUS:
    case MD_VALUE_SWEEP_DEVICE_STATUS:
        return true;
    default:
        return false;
    }
}

} // namespace

// Delegates with measurement id 0.
CMDGyrentaMeasurementData::CMDGyrentaMeasurementData()
    : CMDGyrentaMeasurementData(0)
{
}

CMDGyrentaMeasurementData::CMDGyrentaMeasurementData(int measurementId)
    : CMDDeviceMeasurementData(measurementId)
    , m_LaserStatus(GYRENTA_LASER_STATUS_BITS)
    , m_DeviceStatus(GYRENTA_DEVICE_STATUS_BITS)
{
    // SetEmpty also reassigns the status sets already built in the initializer list; Init adds
    // nothing.
    SetEmpty();
    Init();
}

CMDGyrentaMeasurementData::~CMDGyrentaMeasurementData() = default;

void CMDGyrentaMeasurementData::Init() { }

// Leaves m_aValueSetMask alone, so a single value marked earlier would still read as set, now with
// its default. Reset() clears the masks itself for that reason.
void CMDGyrentaMeasurementData::SetEmpty()
{
    m_dAveragedPointX1 = 0.0;
    m_dAveragedPointY1 = 0.0;
    m_dAveragedPointX2 = 0.0;
    m_dAveragedPointY2 = 0.0;
    m_dMaximumDeviationX1 = 0.0;
    m_dMaximumDeviationY1 = 0.0;
    m_dMaximumDeviationX2 = 0.0;
    m_dMaximumDeviationY2 = 0.0;
    m_dInclinometerX = 0.0;
    m_dInclinometerY = 0.0;
    m_dPlainDistance = 0.0;
    m_dLaserTransmission1 = 0.0;
    m_dLaserTransmission2 = 0.0;
    m_dTemperature = 0.0;
    m_dSleepTime = 0.0;
    m_dAngle = 0.0;
    m_dAveraging = 0.0;
    m_SweepPointX1.clear();
    m_SweepPointY1.clear();
    m_SweepPointX2.clear();
    m_SweepPointY2.clear();
    m_SweepAngle.clear();
    m_SweepInclinometerX.clear();
    m_SweepInclinometerY.clear();
    m_SweepLaserPosition.clear();
    m_SweepLaserStatus.clear();
    m_SweepDeviceStatus.clear();
    m_iLaserPositionStatus = CMDCommon::LASER_POSITION_OFF;
    m_iDeviceMode = 1;
    m_iCoordinateMode = 0;
    m_LaserStatus = CMDStatusSet(GYRENTA_LASER_STATUS_BITS);
    m_DeviceStatus = CMDStatusSet(GYRENTA_DEVICE_STATUS_BITS);
    m_strVersion.clear();
    m_strSerialNumber.clear();
    m_iAddress = -1;
}

double* CMDGyrentaMeasurementData::DoubleSlot(EMDValue id, int axis)
{
    // A per-plane value picks its second member on axis 2. Values kept once answer only on axis 1,
    // so axis 2 gets null. Example: temperature on axis 2 passes CheckAccess, finds no slot and
    // ends in MDERROR_NOT_SUPPORTED.
    const bool first = axis == 1;
    const bool second = axis == 2;
    switch (id) {
    case MD_VALUE_AVERAGED_POINT_X:
        return first ? &m_dAveragedPointX1 : second ? &m_dAveragedPointX2 : nullptr;
    case MD_VALUE_AVERAGED_POINT_Y:
        return first ? &m_dAveragedPointY1 : second ? &m_dAveragedPointY2 : nullptr;
    case MD_VALUE_MAXIMUM_DEVIATION_X:
        return first ? &m_dMaximumDeviationX1 : second ? &m_dMaximumDeviationX2 : nullptr;
    case MD_VALUE_MAXIMUM_DEVIATION_Y:
        return first ? &m_dMaximumDeviationY1 : second ? &m_dMaximumDeviationY2 : nullptr;
    case MD_VALUE_LASER_TRANSMISSION_MV:
        return first ? &m_dLaserTransmission1 : second ? &m_dLaserTransmission2 : nullptr;
    case MD_VALUE_INCLINOMETER_X:
        return first ? &m_dInclinometerX : nullptr;
    case MD_VALUE_INCLINOMETER_Y:
        return first ? &m_dInclinometerY : nullptr;
    case MD_VALUE_PLAIN_DISTANCE:
        return first ? &m_dPlainDistance : nullptr;
    case MD_VALUE_TEMPERATURE:
        return first ? &m_dTemperature : nullptr;
    case MD_VALUE_SLEEP_TIME:
        return first ? &m_dSleepTime : nullptr;
    case MD_VALUE_ANGLE:
        return first ? &m_dAngle : nullptr;
    case MD_VALUE_AVERAGING:
        return first ? &m_dAveraging : nullptr;
    default:
        return nullptr;
    }
}

CMDGyrentaMeasurementData::DoubleList* CMDGyrentaMeasurementData::DoubleListSlot(EMDValue id, int axis)
{
    // Only the sweep point lists exist per plane; the other sweep lists answer on axis 1 only.
    const bool first = axis == 1;
    const bool second = axis == 2;
    switch (id) {
    case MD_VALUE_SWEEP_POINT_X:
        return first ? &m_SweepPointX1 : second ? &m_SweepPointX2 : nullptr;
    case MD_VALUE_SWEEP_POINT_Y:
        return first ? &m_SweepPointY1 : second ? &m_SweepPointY2 : nullptr;
    case MD_VALUE_SWEEP_ANGLE:
        return first ? &m_SweepAngle : nullptr;
    case MD_VALUE_SWEEP_INCLINOMETER_X:
        return first ? &m_SweepInclinometerX : nullptr;
    case MD_VALUE_SWEEP_INCLINOMETER_Y:
        return first ? &m_SweepInclinometerY : nullptr;
    default:
        return nullptr;
    }
}

int* CMDGyrentaMeasurementData::IntSlot(EMDValue id, int axis)
{
    if (axis != 1)
        return nullptr;
    switch (id) {
    case MD_VALUE_LASER_POSITION_STATUS:
        return &m_iLaserPositionStatus;
    case MD_VALUE_DEVICE_MODE:
        return &m_iDeviceMode;
    case MD_VALUE_COORDINATE_MODE:
        return &m_iCoordinateMode;
    case MD_VALUE_ADDRESS:
        return &m_iAddress;
    default:
        return nullptr;
    }
}

CMDGyrentaMeasurementData::LaserPositionList* CMDGyrentaMeasurementData::LaserPositionListSlot(
    EMDValue id, int axis)
{
    return axis == 1 && id == MD_VALUE_SWEEP_LASER_POSITION_STATUS ? &m_SweepLaserPosition : nullptr;
}

QString* CMDGyrentaMeasurementData::StringSlot(EMDValue id, int axis)
{
    if (axis != 1)
        return nullptr;
    switch (id) {
    case MD_VALUE_VERSION:
        return &m_strVersion;
    case MD_VALUE_SERIAL_NUMBER:
        return &m_strSerialNumber;
    default:
        return nullptr;
    }
}

CMDStatusSet* CMDGyrentaMeasurementData::StatusSlot(EMDValue id, int axis)
{
    if (axis != 1)
        return nullptr;
    switch (id) {
    case MD_VALUE_LASER_STATUS:
        return &m_LaserStatus;
    case MD_VALUE_DEVICE_STATUS:
        return &m_DeviceStatus;
    default:
        return nullptr;
    }
}

CMDGyrentaMeasurementData::StatusList* CMDGyrentaMeasurementData::StatusListSlot(EMDValue id, int axis)
{
    if (axis != 1)
        return nullptr;
    switch (id) {
    case MD_VALUE_SWEEP_LASER_STATUS:
        return &m_SweepLaserStatus;
    case MD_VALUE_SWEEP_DEVICE_STATUS:
        return &m_SweepDeviceStatus;
    default:
        return nullptr;
    }
}

int CMDGyrentaMeasurementData::CheckAccess(const CJXValueSet& typeSet, EMDValue id, int axis) const
{
    // The type test comes first and also refuses identifiers outside the table.
    if (!typeSet.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    // Only axes 1 and 2 pass, so every later IsStored call and slot lookup sees a plane number.
    if (!GyrentaDataIsPlane(axis))
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    return CMDCommon::MDERROR_OK;
}

bool CMDGyrentaMeasurementData::IsStored(EMDValue id, int axis) const
{
    // axis must already be 1 or 2; every caller reaches this only after CheckAccess.
    return m_aValueSetMask[axis].IsSet(id);
}

void CMDGyrentaMeasurementData::MarkStored(EMDValue id, int axis)
{
    // Index 0 is kept as the union of both planes, and Reset(id, axis) maintains that when it
    // clears one plane.
    m_aValueSetMask[0].Set(id);
    m_aValueSetMask[axis].Set(id);
}

int CMDGyrentaMeasurementData::GetValue(double& value, EMDValue id, int axis, int index) const
{
    const int check = CheckAccess(GetDoubleValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    // The slot lookups are non-const; here they are only used to read through the pointer they
    // return.
    auto* self = const_cast<CMDGyrentaMeasurementData*>(this);
    // A single value answers by its mark in the mask. A list element answers by whether its index
    // is present, without consulting the mask.
    if (const double* single = self->DoubleSlot(id, axis)) {
        if (!IsStored(id, axis))
            return CMDCommon::MDERROR_NOT_SET;
        value = *single;
        return CMDCommon::MDERROR_OK;
    }
    if (const DoubleList* list = self->DoubleListSlot(id, axis)) {
        // Example: after SetValue at indexes 0 and 5, index 3 gives MDERROR_NOT_SET.
        const auto it = list->constFind(index);
        if (it == list->constEnd())
            return CMDCommon::MDERROR_NOT_SET;
        value = it.value();
        return CMDCommon::MDERROR_OK;
    }
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDGyrentaMeasurementData::GetValue(int& value, EMDValue id, int axis, int index) const
{
    const int check = CheckAccess(GetIntValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    auto* self = const_cast<CMDGyrentaMeasurementData*>(this);
    if (const int* single = self->IntSlot(id, axis)) {
        if (!IsStored(id, axis))
            return CMDCommon::MDERROR_NOT_SET;
        value = *single;
        return CMDCommon::MDERROR_OK;
    }
    if (const LaserPositionList* list = self->LaserPositionListSlot(id, axis)) {
        const auto it = list->constFind(index);
        if (it == list->constEnd())
            return CMDCommon::MDERROR_NOT_SET;
        value = it.value();
        return CMDCommon::MDERROR_OK;
    }
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDGyrentaMeasurementData::GetValue(QString& value, EMDValue id, int axis, int) const
{
    const int check = CheckAccess(GetStringValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    // No list slot exists for strings, so the index is ignored.
    const QString* single = const_cast<CMDGyrentaMeasurementData*>(this)->StringSlot(id, axis);
    if (!single)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    if (!IsStored(id, axis))
        return CMDCommon::MDERROR_NOT_SET;
    value = *single;
    return CMDCommon::MDERROR_OK;
}

int CMDGyrentaMeasurementData::GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const
{
    const int check = CheckAccess(GetStatusValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    auto* self = const_cast<CMDGyrentaMeasurementData*>(this);
    if (const CMDStatusSet* single = self->StatusSlot(id, axis)) {
        if (!IsStored(id, axis))
            return CMDCommon::MDERROR_NOT_SET;
        value = *single;
        return CMDCommon::MDERROR_OK;
    }
    if (const StatusList* list = self->StatusListSlot(id, axis)) {
        const auto it = list->constFind(index);
        if (it == list->constEnd())
            return CMDCommon::MDERROR_NOT_SET;
        value = it.value();
        return CMDCommon::MDERROR_OK;
    }
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDGyrentaMeasurementData::SetValue(double value, EMDValue id, int axis, int index)
{
    const int check = CheckAccess(GetDoubleValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    if (double* single = DoubleSlot(id, axis)) {
        // The mark and the store happen only after a slot is found, so a failing call changes
        // nothing.
        MarkStored(id, axis);
        *single = value;
        return CMDCommon::MDERROR_OK;
    }
    if (DoubleList* list = DoubleListSlot(id, axis)) {
        MarkStored(id, axis);
        // QMap::insert replaces an element already at that index, so setting index 2 twice leaves
        // one element holding the later value.
        list->insert(index, value);
        return CMDCommon::MDERROR_OK;
    }
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDGyrentaMeasurementData::SetValue(int value, EMDValue id, int axis, int index)
{
    const int check = CheckAccess(GetIntValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    if (int* single = IntSlot(id, axis)) {
        MarkStored(id, axis);
        *single = value;
        return CMDCommon::MDERROR_OK;
    }
    if (LaserPositionList* list = LaserPositionListSlot(id, axis)) {
        MarkStored(id, axis);
        // The int is cast to ELaserPosition as it stands.
        list->insert(index, static_cast<CMDCommon::ELaserPosition>(value));
        return CMDCommon::MDERROR_OK;
    }
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDGyrentaMeasurementData::SetValue(const QString& value, EMDValue id, int axis, int)
{
    const int check = CheckAccess(GetStringValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    QString* single = StringSlot(id, axis);
    if (!single)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    MarkStored(id, axis);
    *single = value;
    return CMDCommon::MDERROR_OK;
}

int CMDGyrentaMeasurementData::SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index)
{
    const int check = CheckAccess(GetStatusValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    if (CMDStatusSet* single = StatusSlot(id, axis)) {
        MarkStored(id, axis);
        *single = value;
        return CMDCommon::MDERROR_OK;
    }
    if (StatusList* list = StatusListSlot(id, axis)) {
        MarkStored(id, axis);
        list->insert(index, value);
        return CMDCommon::MDERROR_OK;
    }
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDGyrentaMeasurementData::SetValue(Q3ValueList<double>, EMDValue, int, int)
{
    // Rejected before any check, whatever the identifier or axis.
    return CMDCommon::MDERROR_DATA_FORMAT;
}

int CMDGyrentaMeasurementData::GetValueCount(EMDValue id, int axis) const
{
    // No type check here: any identifier with a slot on the axis counts.
    if (!GyrentaDataIsPlane(axis))
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    auto* self = const_cast<CMDGyrentaMeasurementData*>(this);
    // Single slots are asked first and count 1 whether stored or not. A list counts its elements,
    // e.g. 3 for a sweep stored at indexes 0, 1 and 5.
    if (self->DoubleSlot(id, axis) || self->IntSlot(id, axis) || self->StringSlot(id, axis)
        || self->StatusSlot(id, axis))
        return 1;
    if (const DoubleList* list = self->DoubleListSlot(id, axis))
        return list->size();
    if (const LaserPositionList* list = self->LaserPositionListSlot(id, axis))
        return list->size();
    if (const StatusList* list = self->StatusListSlot(id, axis))
        return list->size();
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

void CMDGyrentaMeasurementData::Reset()
{
    // Masks are cleared first and members then reset, so every identifier returns to not set.
    for (CJXValueSet& set : m_aValueSetMask)
        set = CJXValueSet();
    SetEmpty();
}

void CMDGyrentaMeasurementData::Reset(EMDValue id, int axis)
{
    // Example: a value stored on planes 1 and 2 and reset on axis 1 stays marked in mask 0,
    // because plane 2 still holds it; resetting axis 2 afterwards clears mask 0 too. Any axis
    // other than 0 and 1 is treated as plane 2 in this branch.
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

    // Single members keep their contents and only lose their mark, so they read as not set. Of the
    // lists, the sweep points are emptied per plane named.
    if (id == MD_VALUE_SWEEP_POINT_X || id == MD_VALUE_SWEEP_POINT_Y) {
        // An axis that names no plane empties neither list.
        if (axis == 0 || axis == 1)
            DoubleListSlot(id, 1)->clear();
        if (axis == 0 || axis == 2)
            DoubleListSlot(id, 2)->clear();
    } else if (GyrentaDataIsAxisFreeList(id)) {
        // The lookup uses axis 1 because these lists live only there. The three slot kinds are
        // tried in turn, since each of these identifiers has a slot in just one of them.
        if (DoubleList* list = DoubleListSlot(id, 1))
            list->clear();
        else if (LaserPositionList* positions = LaserPositionListSlot(id, 1))
            positions->clear();
        else if (StatusList* statuses = StatusListSlot(id, 1))
            statuses->clear();
    }
}

int CMDGyrentaMeasurementData::GetAxisCount() const
{
    // Two planes; axis 0 is not counted.
    return GYRENTA_DATA_AXES;
}
