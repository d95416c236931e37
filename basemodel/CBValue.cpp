/*
 * Holds one number in an internal unit (mm, Celsius or degrees), together with the text the user
 * typed, the display unit of that text and a precision. SetValueAndString converts a display-unit
 * entry into the internal unit, while ToDisplayUnit and the GetString family convert back,
 * applying half- or decimal-rounding for thousandths of an inch. Every change goes through
 * EmitChangedSignal, which emits signalValueChanged and then signalModified. LoadValue fills the
 * members without emitting. The precision is either an automatic marker following the unit, or a
 * stored count corrected by GetPrecision for inch-based units.
 */
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBMath.h"
#include "common/CJXDouble.h"

#include <cmath>
#include <cstdio>

namespace {

// A precision equal to this marker makes GetPrecision derive decimals from the current unit
// instead.
const short kAutomaticPrecision = 90;
const int kDefaultDecimals = 6; // what "%.*f" shows without a precision

// Thousandths of an inch rounded to halves, away from the whole number only
// from a quarter on.
double RoundToHalf(double mils, bool negative)
{
    // Rounds the magnitude, then restores the sign from the argument. Examples: 3.2 becomes 3.0,
    // 3.3 becomes 3.5, and 3.8 becomes 4.0. A rest of exactly 0.75 gives 3.5.
    const double magnitude = std::fabs(mils);
    const double whole = std::floor(magnitude);
    const double rest = magnitude - whole;
    double rounded = whole;
    if (rest > 0.75)
        rounded = whole + 1.0;
    else if (rest >= 0.25)
        rounded = whole + 0.5;
    return negative ? -rounded : rounded;
}

bool HasError(const CBArchive& archive)
{
    // The archive tests false once it is in an error state.
    return !archive;
}

} // namespace

// A new value starts undefined, with automatic precision.
CBValue::CBValue(QObject* parent, const char* name)
    : CBBaseValue(parent, name)
    , m_dValue(CJXUnit::UNDEFINED_VALUE)
    , m_sPrecision(kAutomaticPrecision)
{
}

CBValue::CBValue(const CBValue& other)
    : CBBaseValue(other)
    , m_dValue(other.m_dValue)
    , m_sPrecision(other.m_sPrecision)
{
}

CBValue::~CBValue()
{
    // Listeners receive signalModified once more as the object is destroyed.
    emit signalModified();
}

int CBValue::GetClassID() const
{
    return CLASS_ID;
}

bool CBValue::IsDefined() const
{
    return m_dValue != CJXUnit::UNDEFINED_VALUE;
}

void CBValue::SetUndefined()
{
    m_dValue = CJXUnit::UNDEFINED_VALUE;
    m_sEnteredString = EMPTY_STRING;
    EmitChangedSignal();
}

QString CBValue::GetUndefinedString() const
{
    return EMPTY_STRING;
}

void CBValue::EmitChangedSignal()
{
    emit CBBaseValue::signalValueChanged(QString());
    emit signalModified();
}

double CBValue::ToDisplayUnit(bool rounded) const
{
    if (m_dValue == CJXUnit::UNDEFINED_VALUE)
        return m_dValue;
    // Returns the undefined marker unchanged. SelectUnit decides the target, and any unit other
    // than mm counts as inches for plain distances.
    const int unit = SelectUnit();
    switch (m_eRepresentation) {
    case REPRESENTATION_DISTANCE:
        return unit == CJXUnit::DISTANCE_MM ? m_dValue : CJXUnit::Mm2Inch(m_dValue);
    case REPRESENTATION_TEMPERATURE:
        return unit == CJXUnit::TEMPERATURE_FAHRENHEIT ? CJXUnit::Celsius2Fahrenheit(m_dValue) : m_dValue;
    case REPRESENTATION_ANGLE:
        switch (unit) {
        case CJXUnit::ANGLE_RAD:
            return CJXUnit::Degree2Rad(m_dValue);
        case CJXUnit::ANGLE_MRAD:
            return CJXUnit::Rad2Mrad(CJXUnit::Degree2Rad(m_dValue));
        case CJXUnit::ANGLE_MM_PER_M:
        case CJXUnit::ANGLE_PER_THOUSAND_MILS:
        case CJXUnit::ANGLE_PER_THOUSAND_THOU:
            return CJXUnit::Rad2MmPerM(CJXUnit::Degree2Rad(m_dValue));
        case CJXUnit::ANGLE_SECOND:
            return CJXUnit::Degree2Second(m_dValue);
        default:
            return m_dValue;
        }
    case REPRESENTATION_TEMPERATURE_DIFFERENCE:
        return unit == CJXUnit::TEMPERATURE_FAHRENHEIT ? CJXUnit::DeltaCelsius2DeltaFahrenheit(m_dValue)
                                                       : m_dValue;
    case REPRESENTATION_MILI_DISTANCE:
    case REPRESENTATION_HUNDREDTH_MM:
        if (unit == CJXUnit::DISTANCE_MM)
            return m_dValue;
        // Example: 0.25 mm shows as 25 in hundredths of a millimetre.
        if (unit == CJXUnit::DISTANCE_HUNDREDTH_MM)
            return m_dValue * 100.0;
        return CJXUnit::Mm2Mils(m_dValue);
    case REPRESENTATION_MILI_DISTANCE_HALF:
        if (unit == CJXUnit::DISTANCE_MM)
            return m_dValue;
        if (!rounded)
            return CJXUnit::Mm2Mils(m_dValue);
        // The sign is taken from the stored mm value, since RoundToHalf rounds the magnitude.
        return RoundToHalf(CJXUnit::Mm2Mils(m_dValue), m_dValue < 0.0);
    case REPRESENTATION_MILI_DISTANCE_ROUNDED: {
        if (unit == CJXUnit::DISTANCE_MM)
            return m_dValue;
        const double mils = CJXUnit::Mm2Mils(m_dValue);
        const int decimals = GetPrecision();
        if (!rounded || decimals <= 0)
            return mils;
        // Example: 12.3456 thousandths of an inch with 2 decimals gives scale 100, so 1234.56
        // rounds to 1235, which becomes 12.35. Zero or negative precision skips rounding.
        double scale = 1.0;
        for (int i = 0; i < decimals; ++i)
            scale *= 10.0;
        return std::round(mils * scale) / scale;
    }
    default:
        return m_dValue;
    }
}

double CBValue::GetUnitValue() const
{
    return ToDisplayUnit(true);
}

QString CBValue::GetString(bool fixed) const
{
    // RoundToZero runs before the undefined test, so the marker must survive it to reach
    // GetUndefinedString. A negative precision falls back to 6 decimals.
    const double number = CBMath::RoundToZero(GetUnitValue());
    if (number == CJXUnit::UNDEFINED_VALUE)
        return GetUndefinedString();
    if (!fixed)
        return CJXDouble::FormatC("%g", -1, number);
    const int decimals = GetPrecision();
    return CJXDouble::DropMinusOfZero(
        CJXDouble::FormatC("%.*f", decimals < 0 ? kDefaultDecimals : decimals, number));
}

int CBValue::GetEnteredDecimals() const
{
    // Returns −1 when the value is undefined, nothing was typed, the display unit changed since
    // entry, or the text does not parse with either separator. Otherwise, it counts the digits
    // after the later of '.' and ','. For example, "12.340" gives 3.
    const QString entered = m_sEnteredString.trimmed();
    if (!IsDefined() || entered.isEmpty() || m_sUnit != SelectUnit())
        return -1;
    bool isNumber = false;
    QString(entered).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&isNumber);
    if (!isNumber)
        return -1;
    const int point = qMax(entered.indexOf(QLatin1Char('.')), entered.indexOf(QLatin1Char(',')));
    int decimals = 0;
    if (point >= 0) {
        while (point + 1 + decimals < entered.size() && entered.at(point + 1 + decimals).isDigit())
            ++decimals;
    }
    return decimals;
}

QString CBValue::GetStringAsEntered() const
{
    const int decimals = GetEnteredDecimals();
    if (decimals < 0)
        return GetString(true);
    return CJXDouble::DropMinusOfZero(CJXDouble::FormatC("%.*f", decimals, CBMath::RoundToZero(GetUnitValue())));
}

void CBValue::SetValueAndString(double value, const QString& text)
{
    if (value == CJXUnit::UNDEFINED_VALUE) {
        // An undefined value also clears the entered text.
        SetValueAndStringIfNeeded(CJXUnit::UNDEFINED_VALUE, QStringLiteral(""));
        return;
    }
    const int unit = SelectUnit();
    // Records the display unit of this entry, so GetEnteredDecimals can later tell whether the
    // text still matches the current unit.
    if (m_sUnit != unit) {
        m_sUnit = short(unit);
        EmitChangedSignal();
    }
    double internal = value;
    switch (m_eRepresentation) {
    case REPRESENTATION_DISTANCE:
        if (unit != CJXUnit::DISTANCE_MM)
            internal = CJXUnit::Inch2Mm(value);
        break;
    case REPRESENTATION_TEMPERATURE:
        if (unit == CJXUnit::TEMPERATURE_FAHRENHEIT)
            internal = CJXUnit::Fahrenheit2Celsius(value);
        break;
    case REPRESENTATION_ANGLE:
        switch (unit) {
        case CJXUnit::ANGLE_RAD:
            internal = CJXUnit::Rad2Degree(value);
            break;
        case CJXUnit::ANGLE_MRAD:
            internal = CJXUnit::Rad2Degree(CJXUnit::Mrad2Rad(value));
            break;
        case CJXUnit::ANGLE_MM_PER_M:
        case CJXUnit::ANGLE_PER_THOUSAND_MILS:
        case CJXUnit::ANGLE_PER_THOUSAND_THOU:
            internal = CJXUnit::Rad2Degree(CJXUnit::MmPerM2Rad(value));
            break;
        case CJXUnit::ANGLE_SECOND:
            internal = CJXUnit::Second2Degree(value);
            break;
        default:
            break;
        }
        break;
    case REPRESENTATION_TEMPERATURE_DIFFERENCE:
        if (unit == CJXUnit::TEMPERATURE_FAHRENHEIT)
            internal = CJXUnit::DeltaFahrenheit2DeltaCelsius(value);
        break;
    case REPRESENTATION_MILI_DISTANCE:
    case REPRESENTATION_MILI_DISTANCE_HALF:
    case REPRESENTATION_MILI_DISTANCE_ROUNDED:
    case REPRESENTATION_HUNDREDTH_MM:
        // Example: 250 hundredths of a millimetre is stored as 2.5 mm.
        if (unit == CJXUnit::DISTANCE_HUNDREDTH_MM)
            internal = value / 100.0;
        else if (unit != CJXUnit::DISTANCE_MM)
            internal = CJXUnit::Mils2Mm(value);
        break;
    default:
        break;
    }
    SetValueAndStringIfNeeded(internal, text);
}

void CBValue::SetValueAndStringIfNeeded(double value, const QString& text)
{
    // A NaN never equals the stored number and is always taken.
    if (m_dValue == value && m_sEnteredString == text)
        return;
    m_dValue = value;
    m_sEnteredString = text;
    EmitChangedSignal();
}

CBValue& CBValue::operator=(double value)
{
    // The number is taken as already in the internal unit, so the unit recorded is the internal
    // one (0 for other representations). The entered text is cleared.
    short unit = 0;
    switch (m_eRepresentation) {
    case REPRESENTATION_DISTANCE:
    case REPRESENTATION_MILI_DISTANCE:
    case REPRESENTATION_MILI_DISTANCE_HALF:
    case REPRESENTATION_MILI_DISTANCE_ROUNDED:
        unit = CJXUnit::DISTANCE_MM;
        break;
    case REPRESENTATION_TEMPERATURE:
    case REPRESENTATION_TEMPERATURE_DIFFERENCE:
        unit = CJXUnit::TEMPERATURE_CELSIUS;
        break;
    case REPRESENTATION_ANGLE:
        unit = CJXUnit::ANGLE_DEGREE;
        break;
    default:
        break;
    }
    if (m_dValue == value && m_sUnit == unit)
        return *this;
    m_dValue = value;
    SetString(QStringLiteral(""));
    m_sUnit = unit;
    EmitChangedSignal();
    return *this;
}

void CBValue::SetValue(const double& value)
{
    // Unlike the setters above, this always emits, even when the number is unchanged.
    m_dValue = value;
    m_sEnteredString = QStringLiteral("");
    EmitChangedSignal();
}

bool CBValue::IsEqual(double value, const QString& text) const
{
    // Without settings, nothing is equal. For unit-bearing representations, the value must also
    // have been entered in the unit the settings currently select.
    CBBusinessSettings* settings = Settings();
    if (!settings)
        return false;
    switch (m_eRepresentation) {
    case REPRESENTATION_DISTANCE:
    case REPRESENTATION_MILI_DISTANCE:
    case REPRESENTATION_MILI_DISTANCE_HALF:
    case REPRESENTATION_MILI_DISTANCE_ROUNDED:
    case REPRESENTATION_TEMPERATURE:
    case REPRESENTATION_TEMPERATURE_DIFFERENCE:
    case REPRESENTATION_ANGLE:
        if (m_sUnit != SettingsUnit(*settings))
            return false;
        break;
    default:
        break;
    }
    return m_sEnteredString == text && m_dValue == value;
}

short CBValue::GetPrecision() const
{
    const bool metric = SelectDistanceUnit() == CJXUnit::DISTANCE_MM;
    if (m_sPrecision == kAutomaticPrecision) {
        switch (m_eRepresentation) {
        case REPRESENTATION_DISTANCE:
            return short(CJXUnit::GetPrecision(CJXUnit::EDistanceUnit(SelectUnit())));
        case REPRESENTATION_TEMPERATURE:
        case REPRESENTATION_TEMPERATURE_DIFFERENCE:
            return short(CJXUnit::GetPrecision(CJXUnit::ETemperatureUnit(SelectUnit())));
        case REPRESENTATION_ANGLE:
            return short(CJXUnit::GetPrecision(CJXUnit::EAngleUnit(SelectUnit())));
        case REPRESENTATION_MILI_DISTANCE:
        case REPRESENTATION_MILI_DISTANCE_HALF:
        case REPRESENTATION_MILI_DISTANCE_ROUNDED:
            if (metric)
                return short(CJXUnit::GetResultsPrecision(CJXUnit::DISTANCE_MM));
            return short(CJXUnit::GetPrecision(CJXUnit::EDistanceUnit(SelectUnit())));
        default:
            return 0;
        }
    }
    // A fixed precision counts decimals of the metric display; inches need
    // one more, thousandths of an inch one fewer.
    switch (m_eRepresentation) {
    case REPRESENTATION_DISTANCE:
        // Example: a fixed precision of 2 shows 3 decimals in inches and 1 in thousandths of an
        // inch.
        return metric ? m_sPrecision : short(m_sPrecision + 1);
    case REPRESENTATION_TEMPERATURE:
    case REPRESENTATION_ANGLE:
    case REPRESENTATION_TEMPERATURE_DIFFERENCE:
        return m_sPrecision;
    case REPRESENTATION_MILI_DISTANCE:
    case REPRESENTATION_MILI_DISTANCE_HALF:
    case REPRESENTATION_MILI_DISTANCE_ROUNDED:
        return metric ? m_sPrecision : short(m_sPrecision - 1);
    default:
        return 0;
    }
}

void CBValue::UsePrecisionAsEntered()
{
    // Nothing changes when GetEnteredDecimals gives −1. Example: 3 decimals typed in inches store
    // 2; 1 typed in thousandths stores 2.
    const int typed = GetEnteredDecimals();
    if (typed < 0)
        return;
    // The inverse of GetPrecision's unit correction.
    const bool metric = SelectDistanceUnit() == CJXUnit::DISTANCE_MM;
    short precision = short(typed);
    switch (m_eRepresentation) {
    case REPRESENTATION_DISTANCE:
        if (!metric)
            precision = short(typed - 1);
        break;
    case REPRESENTATION_MILI_DISTANCE:
    case REPRESENTATION_MILI_DISTANCE_HALF:
    case REPRESENTATION_MILI_DISTANCE_ROUNDED:
        if (!metric)
            precision = short(typed + 1);
        break;
    default:
        break;
    }
    SetPrecision(precision);
}

void CBValue::SetPrecision(short decimals)
{
    // Stored as given, so the marker value also switches back to automatic.
    m_sPrecision = decimals;
    EmitChangedSignal();
}

double CBValue::GetBoundForCurrentPrecision() const
{
    const int decimals = GetPrecision();
    // Half of the last shown decimal: 2 decimals give 0.005, and zero or negative precision gives
    // 0.
    if (decimals <= 0)
        return 0.0;
    return 0.5 * std::pow(10.0, -decimals);
}

bool CBValue::Validate(QString& message, double value)
{
    // No callback means every value is accepted.
    if (!m_pValidateMethod)
        return true;
    double candidate = value;
    // The callback gets the address of a local copy, so whatever it writes there reaches neither
    // the caller nor m_dValue.
    return m_pValidateMethod(&candidate, m_pValidateContext, message);
}

void CBValue::CopyValidator(const CBValue& other)
{
    // Both objects then share the same callback and context pointer.
    m_pValidateMethod = other.m_pValidateMethod;
    m_pValidateContext = other.m_pValidateContext;
}

CBValue& CBValue::operator=(const CBValue& other)
{
    // Equal values return early, so no signals are emitted. Otherwise, value, precision and the
    // base parts are copied, followed by one change notification.
    if (operator==(other))
        return *this;
    m_dValue = other.m_dValue;
    m_sPrecision = other.m_sPrecision;
    CBBaseValue::operator=(other);
    EmitChangedSignal();
    return *this;
}

// The precision counts in both comparisons, so that assignment copies a
// value that differs in its precision alone.
bool CBValue::operator==(const CBValue& other) const
{
    return m_dValue == other.m_dValue && m_sPrecision == other.m_sPrecision && CBBaseValue::operator==(other);
}

bool CBValue::operator!=(const CBValue& other) const
{
    return !operator==(other);
}

void CBValue::AddInDisplayUnit(double operand, bool subtract)
{
    // Without settings, the value stays as it is. An undefined operand or value makes the result
    // undefined.
    if (!Settings())
        return;
    if (m_dValue == CJXUnit::UNDEFINED_VALUE || operand == CJXUnit::UNDEFINED_VALUE) {
        SetValueAndString(CJXUnit::UNDEFINED_VALUE, QStringLiteral(""));
        return;
    }
    // Uses the unrounded display value so half-rounding of thousandths does not distort the sum.
    // Example: 10 mm in inches is about 0.3937; adding 0.1 gives 0.4937 inch, which
    // SetValueAndString stores as about 12.54 mm, clearing the text.
    const double number = ToDisplayUnit(false);
    SetValueAndString(subtract ? number - operand : number + operand, QStringLiteral(""));
}

CBValue& CBValue::operator+=(double operand)
{
    AddInDisplayUnit(operand, false);
    return *this;
}

CBValue& CBValue::operator-=(double operand)
{
    AddInDisplayUnit(operand, true);
    return *this;
}

bool CBValue::SaveValue(CBArchive& archive) const
{
    // Writes the entered text, unit and number in the order LoadValue reads them, framed by the
    // class ID and an end marker.
    if (!HasError(archive) && archive.IsStoring()) {
        archive.WriteObjectID(CLASS_ID);
        archive << m_sEnteredString << m_sUnit << m_dValue;
        archive.EndOfObject(CLASS_ID);
    }
    return !HasError(archive);
}

bool CBValue::LoadValue(CBArchive& archive)
{
    if (!HasError(archive) && archive.IsLoading()) {
        // A wrong object ID stops loading and leaves the members untouched.
        if (!archive.ReadObjectID(CLASS_ID))
            return false;
        // Straight into the members: loading is no change of the document.
        archive >> m_sEnteredString >> m_sUnit >> m_dValue;
        archive.EndOfObject(CLASS_ID);
    }
    return !HasError(archive);
}

bool CBValue::Serialize(CBArchive& archive)
{
    // Dispatches on the archive's direction. An archive already in error is refused before either
    // path runs.
    if (HasError(archive))
        return false;
    return archive.IsStoring() ? SaveValue(archive) : LoadValue(archive);
}
