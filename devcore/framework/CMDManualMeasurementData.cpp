/*
 * Stores the values of one manual measurement in four maps, one per value type, with two slots per
 * id. Each map's ids come from a fixed list, and Init gives every listed id the empty value of its
 * type. Reads and writes first check the base class's type mask, which fails with a data-format
 * error. They then check whether the map has an entry for the id, which fails with not-set. Axes 0
 * to 2 share slot 1 and any other axis uses slot 0. Reset refills the maps and so drops every
 * value.
 */
#include "devcore/framework/CMDManualMeasurementData.h"

#include "devproto/CMDCommon.h"

#include <initializer_list>

namespace {

using JXCommonValues::EMDValue;

// Fill checks ids only below this count, so a listed id at or above it would get no entry.
const int MANUAL_DATA_VALUE_COUNT = 198;

CJXValueSet ManualDataSetOf(std::initializer_list<int> ids)
{
    CJXValueSet set;
    for (int id : ids)
        set.Set(static_cast<EMDValue>(id));
    return set;
}

// For example axes 0, 1 and 2 give slot 1, while -1 or 3 give slot 0.
int ManualDataSlot(int axis)
{
    return axis >= 0 && axis <= 2 ? 1 : 0;
}

} // namespace

const CJXValueSet& CMDManualMeasurementData::GetStoredDoubles()
{
    static const CJXValueSet s_Set = ManualDataSetOf({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
        16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 31, 32, 33, 34, 42, 43, 44, 47, 48, 49, 50,
        51, 52, 53, 60, 65, 66, 67, 68, 139, 140, 170, 171, 172, 174, 175 });
    return s_Set;
}

const CJXValueSet& CMDManualMeasurementData::GetStoredInts()
{
    static const CJXValueSet s_Set = ManualDataSetOf({ 25, 35, 59, 63, 64, 69, 70 });
    return s_Set;
}

const CJXValueSet& CMDManualMeasurementData::GetStoredStrings()
{
    static const CJXValueSet s_Set = ManualDataSetOf({ 55, 62 });
    return s_Set;
}

const CJXValueSet& CMDManualMeasurementData::GetStoredStatusSets()
{
    static const CJXValueSet s_Set = ManualDataSetOf({ 38, 40, 178, 179 });
    return s_Set;
}

CMDManualMeasurementData::CMDManualMeasurementData()
    : CMDManualMeasurementData(0)
{
}

CMDManualMeasurementData::CMDManualMeasurementData(int measurementId)
    : CMDDeviceMeasurementData(measurementId)
{
    Init();
}

CMDManualMeasurementData::~CMDManualMeasurementData() = default;

template <typename T>
void CMDManualMeasurementData::Fill(QMap<int, Slots<T>>& store, const CJXValueSet& ids, const T& empty)
{
    // Cleared first, so Reset drops values as well as restoring missing entries.
    store.clear();
    for (int id = 0; id < MANUAL_DATA_VALUE_COUNT; ++id) {
        if (ids.IsSet(static_cast<EMDValue>(id))) {
            // operator[] inserts the entry, and both slots then get the empty value.
            Slots<T>& entry = store[id];
            entry.values[0] = empty;
            entry.values[1] = empty;
        }
    }
}

void CMDManualMeasurementData::Init()
{
    Fill(m_Doubles, GetStoredDoubles(), 0.0);
    Fill(m_Ints, GetStoredInts(), 0);
    Fill(m_Strings, GetStoredStrings(), QString());
    Fill(m_StatusSets, GetStoredStatusSets(), CMDStatusSet(0));
}

template <typename T>
int CMDManualMeasurementData::ReadSlot(
    const QMap<int, Slots<T>>& store, const CJXValueSet& typeSet, T& value, EMDValue id, int axis)
{
    // The mask comes from the base class and is separate from the stored lists, so an id it allows
    // but that has no entry gives not-set.
    if (!typeSet.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    const auto it = store.constFind(id);
    if (it == store.constEnd())
        return CMDCommon::MDERROR_NOT_SET;
    // A read never fails for an axis outside 0 to 2; such an axis just reads slot 0.
    value = it->values[ManualDataSlot(axis)];
    return 0;
}

template <typename T>
int CMDManualMeasurementData::WriteSlot(
    QMap<int, Slots<T>>& store, const CJXValueSet& typeSet, const T& value, EMDValue id, int axis)
{
    if (!typeSet.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    const auto it = store.find(id);
    if (it == store.end())
        return CMDCommon::MDERROR_NOT_SET;
    it->values[ManualDataSlot(axis)] = value;
    return 0;
}

int CMDManualMeasurementData::GetValue(double& value, EMDValue id, int axis, int) const
{
    return ReadSlot(m_Doubles, GetDoubleValueSetMask(), value, id, axis);
}

int CMDManualMeasurementData::GetValue(int& value, EMDValue id, int axis, int) const
{
    return ReadSlot(m_Ints, GetIntValueSetMask(), value, id, axis);
}

int CMDManualMeasurementData::GetValue(QString& value, EMDValue id, int axis, int) const
{
    return ReadSlot(m_Strings, GetStringValueSetMask(), value, id, axis);
}

int CMDManualMeasurementData::GetValue(CMDStatusSet& value, EMDValue id, int axis, int) const
{
    return ReadSlot(m_StatusSets, GetStatusValueSetMask(), value, id, axis);
}

int CMDManualMeasurementData::SetValue(double value, EMDValue id, int axis, int)
{
    return WriteSlot(m_Doubles, GetDoubleValueSetMask(), value, id, axis);
}

int CMDManualMeasurementData::SetValue(int value, EMDValue id, int axis, int)
{
    return WriteSlot(m_Ints, GetIntValueSetMask(), value, id, axis);
}

int CMDManualMeasurementData::SetValue(const QString& value, EMDValue id, int axis, int)
{
    return WriteSlot(m_Strings, GetStringValueSetMask(), value, id, axis);
}

int CMDManualMeasurementData::SetValue(const CMDStatusSet& value, EMDValue id, int axis, int)
{
    return WriteSlot(m_StatusSets, GetStatusValueSetMask(), value, id, axis);
}

int CMDManualMeasurementData::SetValue(Q3ValueList<double> values, EMDValue id, int axis, int index)
{
    // Only the first element is kept; an empty list is a data-format error.
    if (values.isEmpty())
        return CMDCommon::MDERROR_DATA_FORMAT;
    return SetValue(values.first(), id, axis, index);
}

int CMDManualMeasurementData::GetValueCount(EMDValue, int) const
{
    // Every id reports one value, for any axis.
    return 1;
}

void CMDManualMeasurementData::Reset()
{
    Init();
}

int CMDManualMeasurementData::GetAxisCount() const
{
    // The two axes match the two slots of each entry.
    return 2;
}
