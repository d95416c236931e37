/*
 * Holds the shared state of a model number: the typed text, the kind of quantity, the unit the
 * text was typed in and an optional validation callback. Each setter that changes what is shown
 * calls the subclass's EmitChangedSignal. Units are worked out on demand from the process-wide
 * CBBusinessSettings. SelectUnit gives the unit the value is shown in now. GetEnteredString
 * returns the typed text only while that unit still equals the one stored at entry; otherwise it
 * returns the subclass's formatted string.
 */
#include "basemodel/CBBaseValue.h"

#include "basemodel/CBBusinessSettings.h"

#include <QMutexLocker>

// Returned by GetUndefinedString, and so by the base GetString, for a value without a number.
const QString CBBaseValue::EMPTY_STRING = QStringLiteral("---");
const QString CBBaseValue::EMPTY_CHAR = QStringLiteral("-");

CBBaseValue::CBBaseValue(QObject* parent, const char* name)
    : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    Init();
}

// Takes over the text, validation callback, representation, angle unit and unit from source; a
// null source leaves the defaults from Init. Parent and name belong to the new object.
CBBaseValue::CBBaseValue(const CBBaseValue* source, QObject* parent, const char* name)
    : CBBaseValue(parent, name)
{
    if (!source)
        return;
    m_sEnteredString = source->m_sEnteredString;
    m_pValidateMethod = source->m_pValidateMethod;
    m_pValidateContext = source->m_pValidateContext;
    m_eRepresentation = source->m_eRepresentation;
    m_eAngleUnit = source->m_eAngleUnit;
    m_sUnit = source->m_sUnit;
}

// QObject cannot be copied, so the copy starts without a parent or name and takes over only the
// value's fields.
CBBaseValue::CBBaseValue(const CBBaseValue& other)
    : QObject()
{
    Init();
    m_sEnteredString = other.m_sEnteredString;
    m_pValidateMethod = other.m_pValidateMethod;
    m_pValidateContext = other.m_pValidateContext;
    m_eRepresentation = other.m_eRepresentation;
    m_eAngleUnit = other.m_eAngleUnit;
    m_sUnit = other.m_sUnit;
}

CBBaseValue::~CBBaseValue() = default;

void CBBaseValue::Init()
{
    m_eRepresentation = REPRESENTATION_DISTANCE;
    m_eAngleUnit = CJXUnit::EAngleUnit(0);
    m_sUnit = CJXUnit::DISTANCE_MM;
    m_pValidateMethod = nullptr;
    m_pValidateContext = nullptr;
}

CBBusinessSettings* CBBaseValue::Settings()
{
    return CBBusinessSettings::GetInstance();
}

// Kinds not listed here, among them REPRESENTATION_NONE and REPRESENTATION_HUNDREDTH_MM, give 0.
int CBBaseValue::SettingsUnit(CBBusinessSettings& settings) const
{
    switch (m_eRepresentation) {
    case REPRESENTATION_DISTANCE:
    case REPRESENTATION_MILI_DISTANCE:
    case REPRESENTATION_MILI_DISTANCE_HALF:
    case REPRESENTATION_MILI_DISTANCE_ROUNDED:
        return SelectDistanceUnit();
    case REPRESENTATION_TEMPERATURE:
    case REPRESENTATION_TEMPERATURE_DIFFERENCE:
        return settings.GetCurrentTemperatureUnit();
    case REPRESENTATION_ANGLE:
        return settings.GetCurrentAngleUnit();
    default:
        return 0;
    }
}

int CBBaseValue::GetClassID() const
{
    return CLASS_ID;
}

bool CBBaseValue::IsDefined() const
{
    return false;
}

void CBBaseValue::SetValidateMethod(ValidateMethod method, void* context)
{
    m_pValidateMethod = method;
    m_pValidateContext = context;
}

void CBBaseValue::SetRepresenting(ERepresentation representation)
{
    m_eRepresentation = representation;
    EmitChangedSignal();
}

bool CBBaseValue::GetMiliUnitMode() const
{
    return m_eRepresentation == REPRESENTATION_MILI_DISTANCE
        || m_eRepresentation == REPRESENTATION_MILI_DISTANCE_HALF
        || m_eRepresentation == REPRESENTATION_MILI_DISTANCE_ROUNDED;
}

// Only distance kinds switch, so a temperature or angle value ignores the call. Switching off any
// of the three milli kinds gives plain REPRESENTATION_DISTANCE, and switching on again gives
// REPRESENTATION_MILI_DISTANCE, not HALF or ROUNDED.
void CBBaseValue::SetMiliUnitMode(bool on)
{
    if (m_eRepresentation == REPRESENTATION_DISTANCE || GetMiliUnitMode())
        SetRepresenting(on ? REPRESENTATION_MILI_DISTANCE : REPRESENTATION_DISTANCE);
}

void CBBaseValue::SetUnit(int unit)
{
    // An unchanged unit keeps the typed text and sends no signal.
    if (unit == m_sUnit)
        return;
    m_sUnit = short(unit);
    // The typed text belonged to the old unit, so GetEnteredString now falls back to the formatted
    // value.
    m_sEnteredString = QStringLiteral("");
    EmitChangedSignal();
}

void CBBaseValue::SetUnit()
{
    CBBusinessSettings* settings = Settings();
    if (!settings)
        return;
    SetUnit(SettingsUnit(*settings));
}

void CBBaseValue::SetString(const QString& text)
{
    m_sEnteredString = text;
    EmitChangedSignal();
}

void CBBaseValue::SetString(const QString* text)
{
    m_sEnteredString = text ? *text : QStringLiteral("");
    EmitChangedSignal();
}

// Example: under SYSTEM_INCH_MILS a milli kind or HUNDREDTH_MM gives DISTANCE_MILS and a plain
// distance gives DISTANCE_INCH. Without settings, or in any other system, HUNDREDTH_MM gives
// DISTANCE_HUNDREDTH_MM and every other kind gives millimetres.
int CBBaseValue::SelectDistanceUnit() const
{
    CBBusinessSettings* settings = Settings();
    if (!settings)
        return CJXUnit::DISTANCE_MM;
    const bool small = GetMiliUnitMode() || m_eRepresentation == REPRESENTATION_HUNDREDTH_MM;
    switch (settings->GetCurrentDistanceUnit()) {
    case CJXUnit::SYSTEM_INCH_MILS:
        if (small)
            return CJXUnit::DISTANCE_MILS;
        // Any kind that is neither small nor a plain distance lands here and gets millimetres.
        return m_eRepresentation == REPRESENTATION_DISTANCE ? CJXUnit::DISTANCE_INCH : CJXUnit::DISTANCE_MM;
    case CJXUnit::SYSTEM_INCH_THOU:
        if (small)
            return CJXUnit::DISTANCE_THOU;
        return m_eRepresentation == REPRESENTATION_DISTANCE ? CJXUnit::DISTANCE_INCH : CJXUnit::DISTANCE_MM;
    default:
        return m_eRepresentation == REPRESENTATION_HUNDREDTH_MM ? CJXUnit::DISTANCE_HUNDREDTH_MM
                                                                : CJXUnit::DISTANCE_MM;
    }
}

int CBBaseValue::SelectUnit() const
{
    CBBusinessSettings* settings = Settings();
    if (!settings)
        return 0;
    switch (m_eRepresentation) {
    case REPRESENTATION_DISTANCE:
    case REPRESENTATION_MILI_DISTANCE:
    case REPRESENTATION_MILI_DISTANCE_HALF:
    case REPRESENTATION_MILI_DISTANCE_ROUNDED:
    case REPRESENTATION_HUNDREDTH_MM:
        return SelectDistanceUnit();
    case REPRESENTATION_TEMPERATURE:
    case REPRESENTATION_TEMPERATURE_DIFFERENCE:
        return settings->GetCurrentTemperatureUnit();
    case REPRESENTATION_ANGLE:
        // An angle unit set with UseAngleUnit wins over the settings; 0 follows them.
        return m_eAngleUnit != 0 ? int(m_eAngleUnit) : int(settings->GetCurrentAngleUnit());
    default:
        return 0;
    }
}

void CBBaseValue::UseAngleUnit(CJXUnit::EAngleUnit unit)
{
    m_eAngleUnit = unit;
    EmitChangedSignal();
}

void CBBaseValue::UseSystemAngleUnit()
{
    m_eAngleUnit = CJXUnit::EAngleUnit(0);
    EmitChangedSignal();
}

// Example: "12.5" is typed while the settings give millimetres, then the user switches to inches.
// Now m_sUnit no longer equals SelectUnit, so the formatted value is shown. REPRESENTATION_NONE
// skips the unit check and keeps its text.
QString CBBaseValue::GetEnteredString() const
{
    if (!IsDefined())
        return QStringLiteral("");
    if (m_sEnteredString.isEmpty())
        return GetString(false);
    if (m_eRepresentation == REPRESENTATION_NONE || m_sUnit == SelectUnit())
        return m_sEnteredString;
    // The units changed since the entry: the typed text no longer fits.
    return GetString(false);
}

QString CBBaseValue::GetUndefinedString() const
{
    return EMPTY_STRING;
}

QString CBBaseValue::GetString(bool) const
{
    return GetUndefinedString();
}

// Without settings, or with the same text as before, nothing changes and no signal goes out. The
// unit stored here is what GetEnteredString later compares with SelectUnit.
CBBaseValue& CBBaseValue::operator=(const QString& text)
{
    CBBusinessSettings* settings = Settings();
    if (!settings || text == m_sEnteredString)
        return *this;
    // SetString signals before the unit is stored; the later EmitChangedSignal reports the
    // finished state.
    SetString(text);
    m_sUnit = short(SettingsUnit(*settings));
    EmitChangedSignal();
    return *this;
}

CBBaseValue& CBBaseValue::operator=(const CBBaseValue& other)
{
    // An equal value is left as it is, but the change signal goes out in either case.
    if (!operator==(other)) {
        SetString(other.m_sEnteredString);
        m_eRepresentation = other.m_eRepresentation;
        m_sUnit = other.m_sUnit;
        m_eAngleUnit = other.m_eAngleUnit;
    }
    EmitChangedSignal();
    return *this;
}

// The angle unit and the validation callback take no part in equality.
bool CBBaseValue::operator==(const CBBaseValue& other) const
{
    return m_eRepresentation == other.m_eRepresentation && m_sUnit == other.m_sUnit
        && m_sEnteredString == other.m_sEnteredString;
}

bool CBBaseValue::operator!=(const CBBaseValue& other) const
{
    return !operator==(other);
}
