/*
 * Holds a hand-entered reading as two millimetre values and hands them out as the x and y of the
 * result. New readings set both values to milli-distance display in Init, while copies take the
 * base fields through the base constructor and then both values.
 */
#include "levelmodel/CBWManualMeasurement.h"

#include "basemodel/CBArchive.h"

CBWManualMeasurement::CBWManualMeasurement(CBObject* parent, const char* name)
    : CBWMeasurement(parent, name)
{
    Init();
}

CBWManualMeasurement::CBWManualMeasurement(
    const CBWManualMeasurement* source, CBObject* parent, const char* name)
    : CBWMeasurement(source, parent, name)
{
    if (source) {
        m_FirstValue = source->m_FirstValue;
        m_SecondValue = source->m_SecondValue;
    }
}

CBWManualMeasurement::~CBWManualMeasurement() = default;

void CBWManualMeasurement::Init()
{
    m_FirstValue.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    m_SecondValue.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    ClearState(false);
}

int CBWManualMeasurement::GetClassID() const
{
    return CLASS_ID;
}

CBWMeasurement::EMeasurementType CBWManualMeasurement::GetMeasurementType() const
{
    return MEASUREMENT_TYPE_MANUAL;
}

CBWManualMeasurement& CBWManualMeasurement::operator=(const CBWManualMeasurement& other)
{
    if (&other == this)
        return *this;
    m_FirstValue = other.m_FirstValue;
    m_SecondValue = other.m_SecondValue;
    // The values go in first; the base assignment then copies number, time and flag and emits the
    // modification signal, so listeners already see the new values.
    CBWMeasurement::operator=(other);
    return *this;
}

void CBWManualMeasurement::SetValues(const CBValue& first, const CBValue& second)
{
    m_FirstValue = first;
    m_SecondValue = second;
    emit signalModified();
}

CBWResultXy CBWManualMeasurement::GetResult() const
{
    return CBWResultXy(m_FirstValue.GetValue(), m_SecondValue.GetValue());
}

bool CBWManualMeasurement::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    // The base reading is written or read inside this record before the two values, so a loader
    // meets them in the same order.
    if (CBWMeasurement::Serialize(archive)) {
        if (archive.IsStoring())
            archive << m_FirstValue << m_SecondValue;
        else
            archive >> m_FirstValue >> m_SecondValue;
        End(archive, CLASS_ID);
    }
    return archive.GetLastError(false) == 0;
}
