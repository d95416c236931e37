/*
 * Provides the base behaviour of a family's measurement data. Every typed getter, setter and count
 * answers MDERROR_NOT_SUPPORTED, Reset does nothing and the axis count is 0, so derived classes
 * supply the real storage. Four static sets sort identifiers into int, double, string and status
 * kinds, and the buffer set stays empty. Assignment walks every identifier, picks a scratch type
 * from those sets and copies through the virtual getters and setters. It therefore copies only as
 * much as the overrides of both objects allow.
 */
#include "devcore/framework/CMDDeviceMeasurementData.h"

#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

#include <initializer_list>

namespace {

// Assignment visits identifiers 0 to 197; 197 is the highest id any type set lists.
const int MEASUREMENTDATA_VALUE_COUNT = 198;

// Streams each integer into a fresh set as an identifier; an empty list gives an empty set.
CJXValueSet MeasurementDataSetOf(std::initializer_list<int> ids)
{
    CJXValueSet set;
    for (int id : ids)
        set << static_cast<JXCommonValues::EMDValue>(id);
    return set;
}

// Copies one identifier of one kind, index by index, on every axis of the
// target. Counts and the axis count are asked again on every step, as a
// setter may change them.
template <typename T>
void MeasurementDataCopyValues(CMDDeviceMeasurementData& target, const CMDDeviceMeasurementData& source,
    JXCommonValues::EMDValue id, T& scratch)
{
    // Only the target's axes are walked, starting at 1; with the base axis count of 0 nothing is
    // copied.
    for (int axis = 1; axis <= target.GetAxisCount(); ++axis) {
        for (int index = 0; index < source.GetValueCount(id, axis); ++index) {
            // A value is written only when the source getter returns 0, so any error code skips
            // that index. For example, a source count of 3 on axis 1 writes indices 0, 1 and 2
            // there.
            if (source.GetValue(scratch, id, axis, index) == 0)
                target.SetValue(scratch, id, axis, index);
        }
    }
}

} // namespace

CMDDeviceMeasurementData::CMDDeviceMeasurementData()
    : m_iMeasurementId(0)
{
}

CMDDeviceMeasurementData::CMDDeviceMeasurementData(int measurementId)
    : m_iMeasurementId(measurementId)
{
}

CMDDeviceMeasurementData::~CMDDeviceMeasurementData() = default;

// Empties all four presence sets; the measurement id and any derived storage are left as they are.
void CMDDeviceMeasurementData::Init()
{
    for (CJXValueSet& set : m_aValueSetMask)
        set = CJXValueSet();
}

// The type sets are built on first use, so they exist before any worker
// thread needs them and no load order matters.
const CJXValueSet& CMDDeviceMeasurementData::GetIntValueSetMask()
{
    static const CJXValueSet s_TypeSetInt = MeasurementDataSetOf({ 25, 35, 36, 37, 54, 59, 63, 64, 69, 70, 73,
        76, 85, 86, 87, 88, 89, 90, 94, 95, 96, 97, 98, 106, 112, 115, 116, 117, 133, 136, 137, 138, 143, 144,
        145, 149, 152, 159, 160, 163, 164, 165, 176, 177, 181, 183, 190, 191, 194, 195, 196 });
    return s_TypeSetInt;
}

const CJXValueSet& CMDDeviceMeasurementData::GetDoubleValueSetMask()
{
    static const CJXValueSet s_TypeSetDouble = MeasurementDataSetOf({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
        12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 31, 32, 33, 34, 42, 43, 44,
        45, 46, 47, 48, 49, 50, 51, 52, 53, 60, 61, 65, 66, 67, 68, 75, 77, 78, 79, 80, 81, 82, 83, 84, 91,
        92, 99, 100, 107, 108, 109, 110, 111, 113, 114, 119, 120, 123, 124, 125, 126, 127, 128, 129, 130, 131,
        132, 139, 140, 141, 142, 148, 150, 151, 153, 154, 155, 156, 157, 158, 161, 162, 167, 168, 170, 171,
        172, 173, 174, 175, 180, 182, 184, 185, 186, 187, 188, 189, 192, 193 });
    return s_TypeSetDouble;
}

const CJXValueSet& CMDDeviceMeasurementData::GetStringValueSetMask()
{
    static const CJXValueSet s_TypeSetString = MeasurementDataSetOf(
        { 55, 56, 57, 58, 62, 71, 72, 74, 93, 101, 102, 103, 104, 105, 121, 122, 135 });
    return s_TypeSetString;
}

const CJXValueSet& CMDDeviceMeasurementData::GetStatusValueSetMask()
{
    static const CJXValueSet s_TypeSetStatus
        = MeasurementDataSetOf({ 38, 39, 40, 41, 118, 134, 146, 147, 166, 169, 178, 179, 197 });
    return s_TypeSetStatus;
}

const CJXValueSet& CMDDeviceMeasurementData::GetBufferValueSetMask()
{
    // No identifier is listed as a buffer, so this set holds nothing.
    static const CJXValueSet s_TypeSetBuffer;
    return s_TypeSetBuffer;
}

CMDDeviceMeasurementData& CMDDeviceMeasurementData::operator=(const CMDDeviceMeasurementData& other)
{
    // Self-assignment returns at once; otherwise Reset would clear the values before they were
    // read.
    if (this == &other)
        return *this;
    // One scratch value per kind is reused for every copy; the status set starts from 0.
    double doubleValue = 0.0;
    int intValue = 0;
    QString stringValue;
    CMDStatusSet statusValue(0);
    // A family's Reset() may clear the id; the target stays the entry it is.
    const int measurementId = m_iMeasurementId;
    Reset();
    m_iMeasurementId = measurementId;
    // Kinds are tried in the order double, int, string, status, and the first set that holds the
    // id decides the copy type; an id in none of them is skipped.
    for (int value = 0; value < MEASUREMENTDATA_VALUE_COUNT; ++value) {
        const EMDValue id = static_cast<EMDValue>(value);
        if (GetDoubleValueSetMask().IsSet(id))
            MeasurementDataCopyValues(*this, other, id, doubleValue);
        else if (GetIntValueSetMask().IsSet(id))
            MeasurementDataCopyValues(*this, other, id, intValue);
        else if (GetStringValueSetMask().IsSet(id))
            MeasurementDataCopyValues(*this, other, id, stringValue);
        else if (GetStatusValueSetMask().IsSet(id))
            MeasurementDataCopyValues(*this, other, id, statusValue);
    }
    return *this;
}

// The base getters report MDERROR_NOT_SUPPORTED and leave the output untouched; a family overrides
// the ones its data holds.
int CMDDeviceMeasurementData::GetValue(double&, EMDValue, int, int) const
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDDeviceMeasurementData::GetValue(int&, EMDValue, int, int) const
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDDeviceMeasurementData::GetValue(QString&, EMDValue, int, int) const
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDDeviceMeasurementData::GetValue(CMDStatusSet&, EMDValue, int, int) const
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

// The setters likewise refuse every value, the list form included, and do not touch the presence
// sets.
int CMDDeviceMeasurementData::SetValue(double, EMDValue, int, int)
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDDeviceMeasurementData::SetValue(int, EMDValue, int, int)
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDDeviceMeasurementData::SetValue(const QString&, EMDValue, int, int)
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDDeviceMeasurementData::SetValue(const CMDStatusSet&, EMDValue, int, int)
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

int CMDDeviceMeasurementData::SetValue(Q3ValueList<double>, EMDValue, int, int)
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

// Any count of 0 or less keeps the copy loop in operator= from running for this id.
int CMDDeviceMeasurementData::GetValueCount(EMDValue, int) const
{
    return CMDCommon::MDERROR_NOT_SUPPORTED;
}

// Both resets do nothing here, so assigning into a base object clears nothing before the copy.
void CMDDeviceMeasurementData::Reset() { }

void CMDDeviceMeasurementData::Reset(EMDValue, int) { }

int CMDDeviceMeasurementData::GetAxisCount() const
{
    return 0;
}
