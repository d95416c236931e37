/*
 * Wraps one CBValue and passes on each of its signalModified notifications twice: first as the raw
 * number in the internal unit, then as display text. Every constructor except the copy constructor
 * calls Init. Init resets the value to undefined and wires the value's signal to slotValueChanged,
 * and the destructor cuts that wire again. GetFormatedString converts the value to the display
 * unit and appends the unit of the current settings, but only for temperatures and angles.
 */
#include "basemodel/CJXVeskValue.h"

#include "basemodel/CBBusinessSettings.h"
#include "common/CJXUnit.h"

CJXVeskValue::CJXVeskValue(QObject*, const char*)
    : QObject()
    , m_Value()
{
    m_Value.SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
    Init();
}

CJXVeskValue::CJXVeskValue(CBBaseValue::ERepresentation representation)
    : QObject()
    , m_Value()
{
    m_Value.SetRepresenting(representation);
    Init();
}

CJXVeskValue::CJXVeskValue(const CBValue& source)
    : QObject()
    , m_Value()
{
    Init();
    m_Value = source.GetValue();
    const CBBaseValue::ERepresentation representation = source.GetRepresenting();
    // Only temperatures and angles carry a unit on the Vesk displays.
    if (representation == CBBaseValue::REPRESENTATION_TEMPERATURE
        || representation == CBBaseValue::REPRESENTATION_ANGLE)
        m_Value.SetRepresenting(representation);
    else
        m_Value.SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
}

CJXVeskValue::CJXVeskValue(const CJXVeskValue& other)
    : QObject()
    , m_Value()
{
    const CBValue copy(other.m_Value);
    m_Value = copy;
}

CJXVeskValue::~CJXVeskValue()
{
    DisconnectSignals();
}

CJXVeskValue& CJXVeskValue::operator=(const CJXVeskValue& other)
{
    m_Value = other.m_Value;
    return *this;
}

bool CJXVeskValue::Init()
{
    // An undefined number with an empty text, so GetFormatedString returns the empty string until
    // a real value is set.
    m_Value.SetValueAndString(CJXUnit::UNDEFINED_VALUE, CBBaseValue::EMPTY_STRING);
    return ConnectSignals();
}

bool CJXVeskValue::ConnectSignals()
{
    // Dropping any earlier connection first keeps repeated calls from connecting the slot twice,
    // which would send every change twice.
    DisconnectSignals();
    return bool(connect(&m_Value, &CBBaseValue::signalModified, this, &CJXVeskValue::slotValueChanged));
}

void CJXVeskValue::DisconnectSignals()
{
    disconnect(&m_Value, &CBBaseValue::signalModified, this, &CJXVeskValue::slotValueChanged);
}

QString CJXVeskValue::GetFormatedString() const
{
    if (m_Value.GetValue() == CJXUnit::UNDEFINED_VALUE)
        return CBBaseValue::EMPTY_STRING;

    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();

    // Six significant digits of the display-unit number, e.g. 12.345678 shows as 12.3457; without
    // settings no unit is appended.
    const QString number = QString::number(m_Value.GetUnitValue(), 'g', 6);
    if (settings && m_Value.GetRepresenting() == CBBaseValue::REPRESENTATION_TEMPERATURE)
        return number + " " + CJXUnit::GetUnit(settings->GetCurrentTemperatureUnit());
    if (settings && m_Value.GetRepresenting() == CBBaseValue::REPRESENTATION_ANGLE)
        return number + " " + CJXUnit::GetUnit(settings->GetCurrentAngleUnit());
    return number;
}

void CJXVeskValue::slotValueChanged()
{
    // The number goes out unconverted; the text overload follows and carries the converted number
    // with its unit.
    emit signalValueChanged(DOUBLE(m_Value.GetValue()));
    emit signalValueChanged(GetFormatedString());
}
