#pragma once

#include "common/CJXValueSet.h"
#include "devcore/framework/CMDDeviceMeasurementData.h"
#include "devcore/vesk/CMDVeskSlotLayout.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"

#include <QString>
#include <QVector>

#include <type_traits>
#include <vector>

// The value store the Vesk families share. Axis 1 is detector plane 1 and
// every value that is not per plane, axis 2 plane 2, axis 3 the virtual plane.
// A value is readable only while it is marked present. Sweep points are kept
// strictly in order: only the newest point can still change, and the next one
// can be appended.
//
// Traits supplies what differs between the families:
//   Sweep          one sweep point, with the presence sets m_ValueSetPlane1/2;
//   AXIS_COUNT     the axes the framework copies and takes;
//   Layout()       the slots of the single values;
//   SweepMember()  the member of a sweep point that keeps a double, int or
//                  status value on an axis, or null.
template <class Traits> class CMDVeskMeasurementStore : public CMDDeviceMeasurementData {
public:
    // One point of a sweep; the list index is the point number.
    using sSweepData = typename Traits::Sweep;

    // 0 read, -1 absent (or no such sweep point), -2 axis or value not kept
    // there, -8 another value type or an identifier outside the table.
    int GetValue(double& value, EMDValue id, int axis, int index) const override;
    int GetValue(int& value, EMDValue id, int axis, int index) const override;
    int GetValue(QString& value, EMDValue id, int axis, int index) const override;
    int GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const override;
    // As the getters; -1 also for a sweep index that may not be written.
    int SetValue(double value, EMDValue id, int axis, int index) override;
    int SetValue(int value, EMDValue id, int axis, int index) override;
    int SetValue(const QString& value, EMDValue id, int axis, int index) override;
    int SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index) override;
    // Lists of doubles are not stored: -8.
    int SetValue(Q3ValueList<double> values, EMDValue id, int axis, int index) override;
    // 1 for a single value kept on the axis, the number of sweep points for
    // a sweep value kept there, else 0; presence plays no part.
    int GetValueCount(EMDValue id, int axis) const override;
    // Nothing present, no sweep point; stored contents stay unseen.
    void Reset() override;
    // Axis 0 removes the value everywhere, 1 and 2 from that plane (sweep
    // points included), 3 from the virtual plane.
    void Reset(EMDValue id, int axis) override;
    int GetAxisCount() const override;

protected:
    explicit CMDVeskMeasurementStore(int measurementId);

private:
    // Planes 1 and 2 and the virtual plane are kept by every family.
    static constexpr int DATA_AXES = 3;

    template <typename T> int GetValuePriv(EMDValue id, CMDCommon::EAxis axis, T& out, T stored) const;
    template <typename T> int SetValuePriv(EMDValue id, CMDCommon::EAxis axis, T value, T& slot);
    // Admits the newest point or the next one; appends the next one.
    bool AdjustSweepData(int index);

    template <typename T>
    int ReadValue(const CJXValueSet& typeSet, int lastAxis, T& value, EMDValue id, int axis, int index) const;
    template <typename T>
    int WriteValue(
        const CJXValueSet& typeSet, int lastAxis, const T& value, EMDValue id, int axis, int index);
    // The slot of a single value, or null when the value is not kept there.
    template <typename T> T* SingleSlot(EMDValue id, int axis);
    // The member of a sweep point keeping the value on the axis, or null;
    // texts are never swept.
    template <typename T> static T sSweepData::*SweepMember(EMDValue id, int axis);
    static bool HasSweepMember(EMDValue id, int axis);

    std::vector<double> m_adDoubles;
    std::vector<int> m_aiInts;
    std::vector<QString> m_astrTexts;
    std::vector<CMDStatusSet> m_aStatusSets;
    QVector<sSweepData> m_SweepData;
};

template <class Traits>
CMDVeskMeasurementStore<Traits>::CMDVeskMeasurementStore(int measurementId)
    : CMDDeviceMeasurementData(measurementId)
    , m_adDoubles(Traits::Layout().Count(CMDVeskSlotLayout::SLOT_DOUBLE), 0.0)
    , m_aiInts(Traits::Layout().Count(CMDVeskSlotLayout::SLOT_INT), 0)
    , m_astrTexts(Traits::Layout().Count(CMDVeskSlotLayout::SLOT_TEXT))
{
    const std::vector<unsigned>& statusBits = Traits::Layout().StatusBits();
    m_aStatusSets.reserve(statusBits.size());
    for (unsigned bits : statusBits)
        m_aStatusSets.emplace_back(bits);
}

template <class Traits>
template <typename T>
int CMDVeskMeasurementStore<Traits>::GetValuePriv(EMDValue id, CMDCommon::EAxis axis, T& out, T stored) const
{
    if (!m_aValueSetMask[axis].IsSet(id))
        return CMDCommon::MDERROR_NOT_SET;
    out = stored;
    return CMDCommon::MDERROR_OK;
}

template <class Traits>
template <typename T>
int CMDVeskMeasurementStore<Traits>::SetValuePriv(EMDValue id, CMDCommon::EAxis axis, T value, T& slot)
{
    slot = value;
    m_aValueSetMask[axis].Set(id);
    m_aValueSetMask[0].Set(id);
    return CMDCommon::MDERROR_OK;
}

template <class Traits>
template <typename T>
T* CMDVeskMeasurementStore<Traits>::SingleSlot(EMDValue id, int axis)
{
    CMDVeskSlotLayout::EKind kind = CMDVeskSlotLayout::SLOT_STATUS;
    if constexpr (std::is_same_v<T, double>)
        kind = CMDVeskSlotLayout::SLOT_DOUBLE;
    else if constexpr (std::is_same_v<T, int>)
        kind = CMDVeskSlotLayout::SLOT_INT;
    else if constexpr (std::is_same_v<T, QString>)
        kind = CMDVeskSlotLayout::SLOT_TEXT;
    const int slot = Traits::Layout().SlotIndex(kind, id, axis);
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

template <class Traits>
template <typename T>
T CMDVeskMeasurementStore<Traits>::sSweepData::*CMDVeskMeasurementStore<Traits>::SweepMember(
    EMDValue id, int axis)
{
    if constexpr (std::is_same_v<T, QString>)
        return nullptr;
    else
        return Traits::SweepMember(id, axis, static_cast<T*>(nullptr));
}

template <class Traits> bool CMDVeskMeasurementStore<Traits>::HasSweepMember(EMDValue id, int axis)
{
    return SweepMember<double>(id, axis) || SweepMember<int>(id, axis) || SweepMember<CMDStatusSet>(id, axis);
}

template <class Traits>
template <typename T>
int CMDVeskMeasurementStore<Traits>::ReadValue(
    const CJXValueSet& typeSet, int lastAxis, T& value, EMDValue id, int axis, int index) const
{
    if (!typeSet.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    if (axis < 1 || axis > lastAxis)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    const CMDCommon::EAxis plane = static_cast<CMDCommon::EAxis>(axis);
    if (const T* slot = const_cast<CMDVeskMeasurementStore*>(this)->SingleSlot<T>(id, axis))
        return GetValuePriv(id, plane, value, *slot);
    T sSweepData::*member = SweepMember<T>(id, axis);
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

template <class Traits>
template <typename T>
int CMDVeskMeasurementStore<Traits>::WriteValue(
    const CJXValueSet& typeSet, int lastAxis, const T& value, EMDValue id, int axis, int index)
{
    if (!typeSet.IsSet(id))
        return CMDCommon::MDERROR_DATA_FORMAT;
    if (axis < 1 || axis > lastAxis)
        return CMDCommon::MDERROR_NOT_SUPPORTED;
    const CMDCommon::EAxis plane = static_cast<CMDCommon::EAxis>(axis);
    if (T* slot = SingleSlot<T>(id, axis))
        return SetValuePriv<T>(id, plane, value, *slot);
    T sSweepData::*member = SweepMember<T>(id, axis);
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

template <class Traits> bool CMDVeskMeasurementStore<Traits>::AdjustSweepData(int index)
{
    const int count = m_SweepData.size();
    if (index < 0 || index < count - 1 || index > count)
        return false;
    if (index == count)
        m_SweepData.append(sSweepData());
    return true;
}

template <class Traits>
int CMDVeskMeasurementStore<Traits>::GetValue(double& value, EMDValue id, int axis, int index) const
{
    return ReadValue(GetDoubleValueSetMask(), DATA_AXES, value, id, axis, index);
}

template <class Traits>
int CMDVeskMeasurementStore<Traits>::GetValue(int& value, EMDValue id, int axis, int index) const
{
    return ReadValue(GetIntValueSetMask(), DATA_AXES, value, id, axis, index);
}

template <class Traits>
int CMDVeskMeasurementStore<Traits>::GetValue(QString& value, EMDValue id, int axis, int index) const
{
    return ReadValue(GetStringValueSetMask(), 1, value, id, axis, index);
}

template <class Traits>
int CMDVeskMeasurementStore<Traits>::GetValue(CMDStatusSet& value, EMDValue id, int axis, int index) const
{
    return ReadValue(GetStatusValueSetMask(), 1, value, id, axis, index);
}

template <class Traits>
int CMDVeskMeasurementStore<Traits>::SetValue(double value, EMDValue id, int axis, int index)
{
    return WriteValue(GetDoubleValueSetMask(), DATA_AXES, value, id, axis, index);
}

template <class Traits>
int CMDVeskMeasurementStore<Traits>::SetValue(int value, EMDValue id, int axis, int index)
{
    return WriteValue(GetIntValueSetMask(), DATA_AXES, value, id, axis, index);
}

template <class Traits>
int CMDVeskMeasurementStore<Traits>::SetValue(const QString& value, EMDValue id, int axis, int index)
{
    return WriteValue(GetStringValueSetMask(), 1, value, id, axis, index);
}

template <class Traits>
int CMDVeskMeasurementStore<Traits>::SetValue(const CMDStatusSet& value, EMDValue id, int axis, int index)
{
    return WriteValue(GetStatusValueSetMask(), 1, value, id, axis, index);
}

template <class Traits> int CMDVeskMeasurementStore<Traits>::SetValue(Q3ValueList<double>, EMDValue, int, int)
{
    return CMDCommon::MDERROR_DATA_FORMAT;
}

template <class Traits> int CMDVeskMeasurementStore<Traits>::GetValueCount(EMDValue id, int axis) const
{
    if (!CMDVeskSlotLayout::InTable(id) || axis < 1 || axis > DATA_AXES)
        return 0;
    if (HasSweepMember(id, axis))
        return m_SweepData.size();
    return Traits::Layout().Keeps(id, axis) ? 1 : 0;
}

template <class Traits> void CMDVeskMeasurementStore<Traits>::Reset()
{
    for (CJXValueSet& set : m_aValueSetMask)
        set = CJXValueSet();
    m_SweepData.clear();
}

template <class Traits> void CMDVeskMeasurementStore<Traits>::Reset(EMDValue id, int axis)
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

template <class Traits> int CMDVeskMeasurementStore<Traits>::GetAxisCount() const
{
    return Traits::AXIS_COUNT;
}
