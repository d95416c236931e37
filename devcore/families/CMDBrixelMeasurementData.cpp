/*
 * Keeps each Brixel value identifier in a member of matching kind, found through the Slot lookups:
 * single doubles, ints, texts or status sets; index-keyed point and angle maps; one ellipse map;
 * and the angle distribution vector. Every getter and setter first checks the identifier against
 * the base class's type mask and against axis 1, then routes by slot. Setters mark the identifier
 * in both inherited value-set masks. Single values and the distribution read as stored only
 * through the second mask, while list entries and ellipse coefficients read as stored through
 * their map keys. Reset clears the masks and restores the construction defaults.
 */
#include "devcore/families/CMDBrixelMeasurementData.h"

#include "devproto/CMDCommon.h"

#include <new>

namespace {

using namespace JXCommonValues;

// The three status widths are used here and in both SetEmpty overloads. A status set is always
// rebuilt with the same width it was constructed with.
const unsigned int BRIXEL_DATA_LASER_STATUS_BITS = 16;
const unsigned int BRIXEL_DATA_DEVICE_STATUS_BITS = 44;
const unsigned int BRIXEL_DATA_MEASUREMENT_STATUS_BITS = 8;
// The device mode that a fresh or emptied record reports.
const int BRIXEL_DATA_NORMAL_DEVICE_MODE = 8;
// The sensor reports one entry per degree; a longer sequence is refused
// before anything is allocated for it.
const int BRIXEL_DATA_MAX_DISTRIBUTION = 65536;

// The ellipse coefficients kept under their own identifier.
bool BrixelDataIsEllipseKey(EMDValue id)
{
    // This relies on the ellipse identifiers being contiguous in the enum from A_RE to CONST. Any
    // identifier placed inside that range becomes an ellipse key.
    return (id >= MD_VALUE_ELLIPSE_A_RE && id <= MD_VALUE_ELLIPSE_CONST)
        || id == MD_VALUE_ELLIPSE_STD_DEVIATION;
}

} // namespace

CMDBrixelMeasurementData::CMDBrixelMeasurementData()
    : CMDBrixelMeasurementData(0)
{
}

// The status sets get their widths here. SetEmpty then assigns every other member its default, so
// no member is left uninitialized.
CMDBrixelMeasurementData::CMDBrixelMeasurementData(int measurementId)
    : CMDDeviceMeasurementData(measurementId)
    , m_LaserStatus(BRIXEL_DATA_LASER_STATUS_BITS)
    , m_DeviceStatus(BRIXEL_DATA_DEVICE_STATUS_BITS)
    , m_MeasurementStatus(BRIXEL_DATA_MEASUREMENT_STATUS_BITS)
{
    SetEmpty();
    Init();
}

CMDBrixelMeasurementData::~CMDBrixelMeasurementData() = default;

void CMDBrixelMeasurementData::Init() { }

void CMDBrixelMeasurementData::SetEmpty()
{
    // Only the values are reset here, not the stored flags in the masks; Reset clears those.
    m_PointX.clear();
    m_PointY.clear();
    m_AveragedPointX.clear();
    m_AveragedPointY.clear();
    m_Angle.clear();
    m_dVectorExtendX = 0.0;
    m_dVectorExtendY = 0.0;
    m_AngleDistribution.clear();
    m_Ellipse.clear();
    m_iEllipsePoints = 0;
    m_dGapHorizontal = 0.0;
    m_dGapVertical = 0.0;
    m_dOffsetHorizontal = 0.0;
    m_dOffsetVertical = 0.0;
    m_dAveraging = 0.0;
    m_dLaserPrismDistance = 0.0;
    m_dCouplingPrismDistance = 0.0;
    m_dCouplingDiameter = 0.0;
    m_strVersion.clear();
    m_strSerialNumber.clear();
    m_strLinearizationDate.clear();
    m_iSoftwareType = 0;
    // An address of -1 marks that no address is known.
    m_iAddress = -1;
    m_iDeviceMode = BRIXEL_DATA_NORMAL_DEVICE_MODE;
    m_iMode = 0;
    m_iLaserPositionStatus = CMDCommon::LASER_POSITION_OFF;
    m_LaserStatus = CMDStatusSet(BRIXEL_DATA_LASER_STATUS_BITS);
    m_DeviceStatus = CMDStatusSet(BRIXEL_DATA_DEVICE_STATUS_BITS);
    m_MeasurementStatus = CMDStatusSet(BRIXEL_DATA_MEASUREMENT_STATUS_BITS);
}

void CMDBrixelMeasurementData::SetEmpty(EMDValue id)
{
    // The coefficients form one group, so any ellipse identifier empties the whole map.
    if (BrixelDataIsEllipseKey(id)) {
        m_Ellipse.clear();
        return;
    }
    if (id == MD_VALUE_ANGLE_DISTRIBUTION) {
        m_AngleDistribution.clear();
        return;
    }
    // A list is emptied at every index at once.
    if (DoubleList* list = DoubleListSlot(id)) {
        list->clear();
        return;
    }
    switch (id) {
    case MD_VALUE_ELLIPSE_POINTS:
        m_iEllipsePoints = 0;
        break;
    case MD_VALUE_SOFTWARE_TYPE:
        m_iSoftwareType = 0;
        break;
    case MD_VALUE_ADDRESS:
        m_iAddress = -1;
        break;
    case MD_VALUE_DEVICE_MODE:
        m_iDeviceMode = BRIXEL_DATA_NORMAL_DEVICE_MODE;
        break;
    case MD_VALUE_MODE:
        m_iMode = 0;
        break;
    case MD_VALUE_LASER_POSITION_STATUS:
        m_iLaserPositionStatus = CMDCommon::LASER_POSITION_OFF;
        break;
    case MD_VALUE_LASER_STATUS:
        m_LaserStatus = CMDStatusSet(BRIXEL_DATA_LASER_STATUS_BITS);
        break;
    case MD_VALUE_DEVICE_STATUS:
        m_DeviceStatus = CMDStatusSet(BRIXEL_DATA_DEVICE_STATUS_BITS);
        break;
    case MD_VALUE_MEASUREMENT_STATUS:
        m_MeasurementStatus = CMDStatusSet(BRIXEL_DATA_MEASUREMENT_STATUS_BITS);
        break;
    default:
        // The remaining single values start at 0.0 or as empty texts.
        if (double* single = DoubleSlot(id))
            *single = 0.0;
        else if (QString* text = StringSlot(id))
            text->clear();
        break;
    }
}

// Returns the member of a single double value, or nullptr for any other identifier. The getters,
// setters and counters use these lookups to decide how an identifier is stored.
double* CMDBrixelMeasurementData::DoubleSlot(EMDValue id)
{
    switch (id) {
    case MD_VALUE_GAP_VERTICAL:
        return &m_dGapVertical;
    case MD_VALUE_GAP_HORIZONTAL:
        return &m_dGapHorizontal;
    case MD_VALUE_OFFSET_VERTICAL:
        return &m_dOffsetVertical;
    case MD_VALUE_OFFSET_HORIZONTAL:
        return &m_dOffsetHorizontal;
    case MD_VALUE_VECTOR_EXTEND_X:
        return &m_dVectorExtendX;
    case MD_VALUE_VECTOR_EXTEND_Y:
        return &m_dVectorExtendY;
    case MD_VALUE_AVERAGING:
        return &m_dAveraging;
    case MD_VALUE_LASER_PRISM_DISTANCE:
        return &m_dLaserPrismDistance;
    case MD_VALUE_COUPLING_PRISM_DISTANCE:
        return &m_dCouplingPrismDistance;
    case MD_VALUE_COUPLING_DIAMETER:
        return &m_dCouplingDiameter;
    default:
        return nullptr;
    }
}

// The lists are maps keyed by index, so they may be sparse. Storing only index 5 leaves a list of
// one entry.
CMDBrixelMeasurementData::DoubleList* CMDBrixelMeasurementData::DoubleListSlot(EMDValue id)
{
    switch (id) {
    case MD_VALUE_POINT_X:
        return &m_PointX;
    case MD_VALUE_POINT_Y:
        return &m_PointY;
    case MD_VALUE_AVERAGED_POINT_X:
        return &m_AveragedPointX;
    case MD_VALUE_AVERAGED_POINT_Y:
        return &m_AveragedPointY;
    case MD_VALUE_ANGLE:
        return &m_Angle;
    default:
        return nullptr;
    }
}

int* CMDBrixelMeasurementData::IntSlot(EMDValue id)
{
    switch (id) {
    case MD_VALUE_ELLIPSE_POINTS:
        return &m_iEllipsePoints;
    case MD_VALUE_LASER_POSITION_STATUS:
        return &m_iLaserPositionStatus;
    case MD_VALUE_SOFTWARE_TYPE:
        return &m_iSoftwareType;
    case MD_VALUE_ADDRESS:
        return &m_iAddress;
    case MD_VALUE_MODE:
        return &m_iMode;
    case MD_VALUE_DEVICE_MODE:
        return &m_iDeviceMode;
    default:
        return nullptr;
    }
}

QString* CMDBrixelMeasurementData::StringSlot(EMDValue id)
{
    switch (id) {
    case MD_VALUE_VERSION:
        return &m_strVersion;
    case MD_VALUE_SERIAL_NUMBER:
        return &m_strSerialNumber;
    case MD_VALUE_LINEARIZATION_DATE:
        return &m_strLinearizationDate;
    default:
        return nullptr;
    }
}

CMDStatusSet* CMDBrixelMeasurementData::StatusSlot(EMDValue id)
{
    switch (id) {
    case MD_VALUE_LASER_STATUS:
        return &m_LaserStatus;
    case MD_VALUE_DEVICE_STATUS:
        return &m_DeviceStatus;
    case MD_VALUE_MEASUREMENT_STATUS:
        return &m_MeasurementStatus;
    default:
        return nullptr;
    }
}

// Returns MDERROR_OK to go on, or the code the calling getter or setter passes back unchanged.
int CMDBrixelMeasurementData::CheckAccess(const CJXValueSet& typeSet, EMDValue id, int axis) const
{
    // The type test comes first and also refuses identifiers outside the table.
    if (!typeSet.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    // The record has one axis, matching GetAxisCount.
    if (axis != 1)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    return CMDCommon::MDERROR_OK;
}

void CMDBrixelMeasurementData::MarkStored(EMDValue id)
{
    // Both inherited masks get the identifier. The getters here consult only the second one.
    m_aValueSetMask[0].Set(id);
    m_aValueSetMask[1].Set(id);
}

int CMDBrixelMeasurementData::GetValue(double& value, EMDValue id, int axis, int index) const
{
    const int check = CheckAccess(GetDoubleValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    // The slot lookups are non-const, and the getters only read through the addresses they return.
    auto* self = const_cast<CMDBrixelMeasurementData*>(this);
    if (const double* single = self->DoubleSlot(id)) {
        // A fresh record holds 0.0 for the gap, but reading it gives MDERROR_NOT_SET until a
        // SetValue stores it.
        if (!m_aValueSetMask[1].IsSet(id))
            return CMDCommon::MDERROR_NOT_SET;
        value = *single;
        return CMDCommon::MDERROR_OK;
    }
    if (const DoubleList* list = self->DoubleListSlot(id)) {
        // For list entries, the presence of the index key is the stored test. Index 2 reads as not
        // set even when index 3 is stored.
        const auto it = list->constFind(index);
        if (it == list->constEnd())
            return CMDCommon::MDERROR_NOT_SET;
        value = it.value();
        return CMDCommon::MDERROR_OK;
    }
    if (BrixelDataIsEllipseKey(id)) {
        const auto it = m_Ellipse.constFind(id);
        if (it == m_Ellipse.constEnd())
            return CMDCommon::MDERROR_NOT_SET;
        value = it.value();
        return CMDCommon::MDERROR_OK;
    }
    if (id == MD_VALUE_ANGLE_DISTRIBUTION) {
        // Entries padded by growth count as stored. After storing index 4 into an empty
        // distribution, indices 0 to 3 read 0.0.
        if (!m_aValueSetMask[1].IsSet(id) || index < 0 || index >= m_AngleDistribution.size())
            return CMDCommon::MDERROR_NOT_SET;
        value = m_AngleDistribution.at(index);
        return CMDCommon::MDERROR_OK;
    }
    // This is reached when the type mask accepts a double identifier that no member of this record
    // holds.
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDBrixelMeasurementData::GetValue(int& value, EMDValue id, int axis, int) const
{
    const int check = CheckAccess(GetIntValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    // The int, text and status getters share this pattern: a type-mask hit without a slot gives
    // MDERROR_NOT_SUPPORTED, and a slot without the stored flag gives MDERROR_NOT_SET.
    const int* single = const_cast<CMDBrixelMeasurementData*>(this)->IntSlot(id);
    if (!single)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    if (!m_aValueSetMask[1].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = *single;
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelMeasurementData::GetValue(QString& value, EMDValue id, int axis, int) const
{
    const int check = CheckAccess(GetStringValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    const QString* single = const_cast<CMDBrixelMeasurementData*>(this)->StringSlot(id);
    if (!single)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    if (!m_aValueSetMask[1].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = *single;
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelMeasurementData::GetValue(CMDStatusSet& value, EMDValue id, int axis, int) const
{
    const int check = CheckAccess(GetStatusValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    const CMDStatusSet* single = const_cast<CMDBrixelMeasurementData*>(this)->StatusSlot(id);
    if (!single)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    if (!m_aValueSetMask[1].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    value = *single;
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelMeasurementData::SetValue(double value, EMDValue id, int axis, int index)
{
    const int check = CheckAccess(GetDoubleValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    if (double* single = DoubleSlot(id)) {
        MarkStored(id);
        *single = value;
        return CMDCommon::MDERROR_OK;
    }
    if (DoubleList* list = DoubleListSlot(id)) {
        MarkStored(id);
        // Storing again at the same index replaces the earlier entry.
        list->insert(index, value);
        return CMDCommon::MDERROR_OK;
    }
    if (BrixelDataIsEllipseKey(id)) {
        MarkStored(id);
        m_Ellipse.insert(id, value);
        return CMDCommon::MDERROR_OK;
    }
    // A negative index is refused here, before anything is marked.
    if (id != MD_VALUE_ANGLE_DISTRIBUTION || index < 0)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    MarkStored(id);
    // Growth pads with 0.0: a distribution of size 2 written at index 5 becomes size 6, with
    // entries 2 to 4 at 0.0.
    if (m_AngleDistribution.size() <= index) {
        // The largest index accepted is 65535, giving a distribution of at most 65536 entries, the
        // same limit the list setter uses.
        if (index >= BRIXEL_DATA_MAX_DISTRIBUTION)
            return CMDCommon::MDERROR_OUT_OF_MEMORY;
        try {
            m_AngleDistribution.resize(index + 1);
        } catch (const std::bad_alloc&) {
            return CMDCommon::MDERROR_OUT_OF_MEMORY;
        }
    }
    m_AngleDistribution[index] = value;
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelMeasurementData::SetValue(int value, EMDValue id, int axis, int)
{
    const int check = CheckAccess(GetIntValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    int* single = IntSlot(id);
    if (!single)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    MarkStored(id);
    *single = value;
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelMeasurementData::SetValue(const QString& value, EMDValue id, int axis, int)
{
    const int check = CheckAccess(GetStringValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    QString* single = StringSlot(id);
    if (!single)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    MarkStored(id);
    *single = value;
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelMeasurementData::SetValue(const CMDStatusSet& value, EMDValue id, int axis, int)
{
    const int check = CheckAccess(GetStatusValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    CMDStatusSet* single = StatusSlot(id);
    if (!single)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    MarkStored(id);
    *single = value;
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelMeasurementData::SetValue(Q3ValueList<double> values, EMDValue id, int axis, int)
{
    const int check = CheckAccess(GetDoubleValueSetMask(), id, axis);
    if (check != CMDCommon::MDERROR_OK)
        return check;
    if (id != MD_VALUE_ANGLE_DISTRIBUTION)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    const int length = values.size();
    // A list of exactly 65536 entries is accepted. One more is refused before any allocation.
    if (length > BRIXEL_DATA_MAX_DISTRIBUTION)
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    try {
        // Resizing truncates or grows to the new length, then every position is overwritten in
        // order, so no old entry survives.
        m_AngleDistribution.resize(length);
    } catch (const std::bad_alloc&) {
        return CMDCommon::MDERROR_OUT_OF_MEMORY;
    }
    int position = 0;
    for (double value : values)
        m_AngleDistribution[position++] = value;
    MarkStored(id);
    return CMDCommon::MDERROR_OK;
}

int CMDBrixelMeasurementData::GetValueCount(EMDValue id, int axis) const
{
    if (axis != 1)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    auto* self = const_cast<CMDBrixelMeasurementData*>(this);
    // A list counts its stored indices, not its highest index plus one: entries at 0 and 5 give 2.
    if (const DoubleList* list = self->DoubleListSlot(id))
        return list->size();
    if (id == MD_VALUE_ANGLE_DISTRIBUTION)
        return m_AngleDistribution.size();
    // The measurement status belongs to one task's measurement, not to the
    // live sensor, so copies leave it out.
    if (id == MD_VALUE_MEASUREMENT_STATUS)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    // The stored flags are not consulted here, so a value never set still counts 1.
    if (BrixelDataIsEllipseKey(id) || self->DoubleSlot(id) || self->IntSlot(id) || self->StringSlot(id)
        || self->StatusSlot(id))
        return 1;
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

void CMDBrixelMeasurementData::Reset()
{
    // Default-constructed masks mark nothing as stored. SetEmpty then restores every value, so the
    // record matches a newly built one with measurement id 0.
    for (CJXValueSet& set : m_aValueSetMask)
        set = CJXValueSet();
    m_iMeasurementId = 0;
    SetEmpty();
}

void CMDBrixelMeasurementData::Reset(EMDValue id, int)
{
    // Only this identifier's flag is cleared. After an ellipse reset, the other coefficients keep
    // their flags, yet they read as not set because the ellipse getter tests the emptied map.
    for (CJXValueSet& set : m_aValueSetMask)
        set.Clear(id);
    SetEmpty(id);
}

int CMDBrixelMeasurementData::GetAxisCount() const
{
    // A single axis, matching the axis-1 check in CheckAccess and GetValueCount.
    return 1;
}
