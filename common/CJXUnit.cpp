/*
 * Converts measurements between the internal units (millimetres, degrees, degrees Celsius) and
 * display units, gives the decimals shown per unit, and maps unit ids to translated or fixed
 * English names. The distance, temperature and angle conversions hand the exact undefined value
 * back unchanged. The unit-choosing conversions return the undefined value for an id outside their
 * enumeration. Two process-wide statics, written by the coupling setters, choose degrees or
 * milliradians for coupling angles and which name labels the milliradian family. The coupling
 * getters read them on every call, so a label reflects the setting at the moment it is asked for.
 * Name lookups scan two fixed id-to-text tables.
 */
#include "common/CJXUnit.h"

#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <cmath>
#include <cstdlib>

namespace {

const double kPi = 3.141592653589793;

// Exact comparison works only because the conversions return the sentinel untouched; once any
// arithmetic is applied to it, the result no longer matches and is treated as an ordinary number.
inline bool IsUndefined(double value)
{
    return value == CJXUnit::UNDEFINED_VALUE;
}

} // namespace

// The millimetre factors are 1/25.4 and 1000/25.4, so 25.4 mm gives 1 inch and 1000 mils.
// s_dSecond2Degree is 1/3600.
const double CJXUnit::s_dMm2InchFactor = 0.03937007874015748;
const double CJXUnit::s_dInch2MmFactor = 25.4;
const double CJXUnit::s_dMm2MilsFactor = 39.37007874015748;
const double CJXUnit::s_dMils2MmFactor = 0.0254;
const int CJXUnit::s_iInch2MilsFactor = 1000;
const double CJXUnit::s_dMils2InchFactor = 0.001;
const int CJXUnit::s_iAngle2MmPerM = 1000;
const int CJXUnit::s_iDegree2Second = 3600;
const double CJXUnit::s_dSecond2Degree = 0.0002777777777777778;

// By default coupling angles are shown in milliradians and labelled with the plain milliradian
// name, until a setter changes this.
bool CJXUnit::s_bUseDegreesInsteadOfRad = false;
CJXUnit::EAngleUnit CJXUnit::s_eAngleUnitForCouplingFormat = CJXUnit::ANGLE_MRAD;

// Rows are found by their unit field, not by their position. Ids 18 and 19 lie past the
// enumerations, and several ids share one text entry.
const CJXUnit::SUnitText CJXUnit::AUNIT[19] = {
    { 1, K4_TEXT(261) },
    { 2, K4_TEXT(259) },
    { 3, K4_TEXT(259) },
    { 4, K4_TEXT(256) },
    { 5, K4_TEXT(258) },
    { 6, K4_TEXT(257) },
    { 7, K4_TEXT(2479) },
    { 8, K4_TEXT(262) },
    { 9, K4_TEXT(2475) },
    { 10, K4_TEXT(2476) },
    { 11, K4_TEXT(2477) },
    { 12, K4_TEXT(263) },
    { 13, K4_TEXT(261) },
    { 14, K4_TEXT(260) },
    { 15, K4_TEXT(264) },
    { 16, K4_TEXT(259) },
    { 17, K4_TEXT(261) },
    { 18, K4_TEXT(3214) },
    { 19, K4_TEXT(3215) },
};

// Differs from AUNIT only in the texts for ids 2 and 3, and has no rows for ids 18 and 19, which
// therefore get an empty results name.
const CJXUnit::SUnitText CJXUnit::ARESULTSUNIT[17] = {
    { 1, K4_TEXT(261) },
    { 2, K4_TEXT(260) },
    { 3, K4_TEXT(264) },
    { 4, K4_TEXT(256) },
    { 5, K4_TEXT(258) },
    { 6, K4_TEXT(257) },
    { 7, K4_TEXT(2479) },
    { 8, K4_TEXT(262) },
    { 9, K4_TEXT(2475) },
    { 10, K4_TEXT(2476) },
    { 11, K4_TEXT(2477) },
    { 12, K4_TEXT(263) },
    { 13, K4_TEXT(261) },
    { 14, K4_TEXT(260) },
    { 15, K4_TEXT(264) },
    { 16, K4_TEXT(259) },
    { 17, K4_TEXT(261) },
};

CJXUnit::~CJXUnit() = default;

// ---- distances ----

double CJXUnit::Mm2Inch(double value)
{
    return IsUndefined(value) ? value : value * s_dMm2InchFactor;
}

double CJXUnit::Inch2Mm(double value)
{
    return IsUndefined(value) ? value : value * s_dInch2MmFactor;
}

double CJXUnit::Mm2Mils(double value)
{
    return IsUndefined(value) ? value : value * s_dMm2MilsFactor;
}

double CJXUnit::Mils2Mm(double value)
{
    return IsUndefined(value) ? value : value * s_dMils2MmFactor;
}

double CJXUnit::Inch2Mils(double value)
{
    return IsUndefined(value) ? value : value * s_iInch2MilsFactor;
}

double CJXUnit::Mils2Inch(double value)
{
    return IsUndefined(value) ? value : value * s_dMils2InchFactor;
}

// Each case keeps the undefined value, and mils and thou share one factor. For example, 25.4 mm
// gives 1 inch, 1000 mils or 2540 hundredths. An id outside the enumeration falls past the switch
// and yields the undefined value.
double CJXUnit::Mm2Unit(double value, EDistanceUnit unit)
{
    switch (unit) {
    case DISTANCE_MM:
        return value;
    case DISTANCE_MILS:
    case DISTANCE_THOU:
        return Mm2Mils(value);
    case DISTANCE_INCH:
        return Mm2Inch(value);
    case DISTANCE_HUNDREDTH_MM:
        return IsUndefined(value) ? value : value * 100.0;
    }
    return CJXUnit::UNDEFINED_VALUE;
}

// Inverse of the overload above: 150 hundredths of a millimetre give 1.5 mm, and 1000 mils give
// 25.4 mm.
double CJXUnit::Unit2Mm(double value, EDistanceUnit unit)
{
    switch (unit) {
    case DISTANCE_MM:
        return value;
    case DISTANCE_MILS:
    case DISTANCE_THOU:
        return Mils2Mm(value);
    case DISTANCE_INCH:
        return Inch2Mm(value);
    case DISTANCE_HUNDREDTH_MM:
        return IsUndefined(value) ? value : value / 100.0;
    }
    return CJXUnit::UNDEFINED_VALUE;
}

// A system unit converts only to the large unit of its system: both inch systems return inches,
// never mils, so 50.8 mm gives 2.
double CJXUnit::Mm2Unit(double value, ESystemDistanceUnit unit)
{
    switch (unit) {
    case SYSTEM_METRIC:
        return value;
    case SYSTEM_INCH_MILS:
    case SYSTEM_INCH_THOU:
        return Mm2Inch(value);
    }
    return CJXUnit::UNDEFINED_VALUE;
}

double CJXUnit::Unit2Mm(double value, ESystemDistanceUnit unit)
{
    switch (unit) {
    case SYSTEM_METRIC:
        return value;
    case SYSTEM_INCH_MILS:
    case SYSTEM_INCH_THOU:
        return Inch2Mm(value);
    }
    return CJXUnit::UNDEFINED_VALUE;
}

// ---- temperatures ----

double CJXUnit::Celsius2Fahrenheit(double value)
{
    return IsUndefined(value) ? value : value * 1.8 + 32.0;
}

double CJXUnit::Fahrenheit2Celsius(double value)
{
    return IsUndefined(value) ? value : (value - 32.0) * 5.0 / 9.0;
}

// Converts a temperature difference. Subtracting the converted zero cancels the 32 offset, so a
// step of 10 degrees Celsius becomes 18 Fahrenheit.
double CJXUnit::DeltaCelsius2DeltaFahrenheit(double value)
{
    // Without this test the offsets would shift the undefined value.
    if (IsUndefined(value))
        return value;
    return Celsius2Fahrenheit(value) - Celsius2Fahrenheit(0.0);
}

// The offset cancels in the same way, leaving value * 5/9: a step of 18 degrees Fahrenheit gives
// 10 Celsius.
double CJXUnit::DeltaFahrenheit2DeltaCelsius(double value)
{
    if (IsUndefined(value))
        return value;
    return Fahrenheit2Celsius(value) - Fahrenheit2Celsius(0.0);
}

// ---- angles ----

double CJXUnit::Degree2Rad(double value)
{
    return IsUndefined(value) ? value : (value * kPi) / 180.0;
}

double CJXUnit::Rad2Degree(double value)
{
    return IsUndefined(value) ? value : (value * 180.0) / kPi;
}

// Reuses the factor of 1000 and the undefined check of Inch2Mils, so 0.002 rad gives 2 mrad.
double CJXUnit::Rad2Mrad(double value)
{
    return Inch2Mils(value);
}

double CJXUnit::Mrad2Rad(double value)
{
    return Mils2Inch(value);
}

double CJXUnit::Rad2MmPerM(double value)
{
    if (IsUndefined(value))
        return value;
    if (value == 90.0 || value == -90.0)
        return 0.0;
    // Slope in millimetres per metre: tan(0.01 rad) * 1000 is about 10.0003.
    return std::tan(value) * s_iAngle2MmPerM;
}

// Inverse slope: 10 mm per m gives atan(0.01), about 0.0099997 rad.
double CJXUnit::MmPerM2Rad(double value)
{
    return IsUndefined(value) ? value : std::atan(value * 0.001);
}

double CJXUnit::Second2Degree(double value)
{
    return IsUndefined(value) ? value : value * s_dSecond2Degree;
}

double CJXUnit::Degree2Second(double value)
{
    return IsUndefined(value) ? value : value * s_iDegree2Second;
}

// Milliradians go through radians, so 1 degree gives about 17.453 mrad. The three slope units all
// give tan of the angle times 1000, about 17.455 for 1 degree.
double CJXUnit::Degree2Unit(double degrees, EAngleUnit unit)
{
    if (IsUndefined(degrees))
        return degrees;
    switch (unit) {
    case ANGLE_DEGREE:
        return degrees;
    case ANGLE_SECOND:
        return Degree2Second(degrees);
    case ANGLE_MRAD:
        return Rad2Mrad(Degree2Rad(degrees));
    case ANGLE_MM_PER_M:
    case ANGLE_PER_THOUSAND_MILS:
    case ANGLE_PER_THOUSAND_THOU:
        return Rad2MmPerM(Degree2Rad(degrees));
    case ANGLE_RAD:
        return Degree2Rad(degrees);
    }
    return CJXUnit::UNDEFINED_VALUE;
}

// Reads the process-wide coupling flag on every call. With degrees on, 90 gives pi/2. With it off,
// the value is taken as milliradians, so 1500 gives 1.5.
double CJXUnit::MorvaneDegree2Rad(double value)
{
    if (IsUndefined(value))
        return value;
    return s_bUseDegreesInsteadOfRad ? (value * kPi) / 180.0 : value / 1000.0;
}

// Mirror of MorvaneDegree2Rad under the same flag: with the flag off, 1.5 gives 1500.
double CJXUnit::MorvaneRad2Degree(double value)
{
    if (IsUndefined(value))
        return value;
    return s_bUseDegreesInsteadOfRad ? (value * 180.0) / kPi : value * 1000.0;
}

// ---- clock positions and times ----

double CJXUnit::HMS2Degree(int hours, int minutes, int seconds)
{
    // One clock hour is 30 degrees, so 1:30:00 gives (1 + 0.5) * 30 = 45.
    return ((hours + minutes / 60.0) + seconds / 3600.0) * 30.0;
}

void CJXUnit::Degree2HMS(double degrees, int& hours, int& minutes, int& seconds)
{
    // The angle is rounded to whole degrees first, so both 45.4 and 44.6 give 1:30:00.
    const int n = int(std::rint(degrees));
    const int total = n * 120; // one degree is two clock minutes
    const std::div_t h = std::div(total, 3600);
    // A zero hour part is shown as 12, as on a clock face: 29 degrees give 12:58:00. 360 degrees
    // give 12 directly from the quotient.
    hours = h.quot == 0 ? 12 : h.quot;
    const std::div_t m = std::div(h.rem, 60);
    minutes = m.quot;
    seconds = m.rem;
}

int CJXUnit::Hour2Second(int hours)
{
    return hours * 3600;
}

int CJXUnit::Minute2Second(int minutes)
{
    return minutes * 60;
}

// Integer division truncates: 119 seconds give 1 minute.
int CJXUnit::Second2Minute(int seconds)
{
    return seconds / 60;
}

int CJXUnit::Second2Hour(int seconds)
{
    return seconds / 3600;
}

// ---- decimals ----

int CJXUnit::GetPrecision(EDistanceUnit unit)
{
    switch (unit) {
    case DISTANCE_MILS:
    case DISTANCE_THOU:
        return 1;
    case DISTANCE_INCH:
        return 3;
    default:
        return 0;
    }
}

// Result decimals are finer for millimetres (2) and coarser for inch (1) than the entry decimals.
int CJXUnit::GetResultsPrecision(EDistanceUnit unit)
{
    switch (unit) {
    case DISTANCE_MM:
        return 2;
    case DISTANCE_MILS:
    case DISTANCE_THOU:
    case DISTANCE_INCH:
        return 1;
    default:
        return 0;
    }
}

int CJXUnit::GetPrecision(EAngleUnit unit)
{
    // Relies on the shared numbering: ids 6 to 11 (degree through per-thousand thou) give 1
    // decimal, radians give 2, and any other id gives 0.
    if (unit >= ANGLE_DEGREE && unit <= ANGLE_PER_THOUSAND_THOU)
        return 1;
    return unit == ANGLE_RAD ? 2 : 0;
}

int CJXUnit::GetResultsPrecision(EAngleUnit unit)
{
    // Ids 6 to 8 give 1 decimal and ids 9 to 12 give 2.
    if (unit >= ANGLE_DEGREE && unit <= ANGLE_MRAD)
        return 1;
    if (unit >= ANGLE_MM_PER_M && unit <= ANGLE_RAD)
        return 2;
    return 0;
}

int CJXUnit::GetPrecision(ETemperatureUnit unit)
{
    return (unit == TEMPERATURE_CELSIUS || unit == TEMPERATURE_FAHRENHEIT) ? 1 : 0;
}

int CJXUnit::GetResultsPrecision(ETemperatureUnit unit)
{
    return GetPrecision(unit);
}

int CJXUnit::GetPrecision(ESystemDistanceUnit unit)
{
    return (unit == SYSTEM_INCH_MILS || unit == SYSTEM_INCH_THOU) ? 3 : 0;
}

int CJXUnit::GetResultsPrecision(ESystemDistanceUnit unit)
{
    switch (unit) {
    case SYSTEM_METRIC:
        return 2;
    case SYSTEM_INCH_MILS:
    case SYSTEM_INCH_THOU:
        return 1;
    }
    return 0;
}

// ---- names ----

QString CJXUnit::GetUnit(int unit)
{
    // Linear scan in table order. The first row with this id wins, and an id not in the table
    // yields an empty string.
    for (const SUnitText& row : AUNIT) {
        if (row.unit == unit)
            return CITranslator::Str(row.text);
    }
    return QString("");
}

QString CJXUnit::GetEnglishUnit(int unit)
{
    // Distance and system ids get fixed English names that do not depend on the translation. Any
    // other id, including angles and temperatures, falls back to the translated name.
    switch (unit) {
    case SYSTEM_METRIC:
    case DISTANCE_MM:
        return QStringLiteral("mm");
    case SYSTEM_INCH_MILS:
    case SYSTEM_INCH_THOU:
    case DISTANCE_INCH:
        return QStringLiteral("inch");
    case DISTANCE_MILS:
        return QStringLiteral("mil");
    case DISTANCE_THOU:
        return QStringLiteral("thou");
    case DISTANCE_HUNDREDTH_MM:
        return QStringLiteral("1/100 mm");
    default:
        return GetUnit(unit);
    }
}

QString CJXUnit::GetResultsUnit(int unit)
{
    for (const SUnitText& row : ARESULTSUNIT) {
        if (row.unit == unit)
            return CITranslator::Str(row.text);
    }
    return QString("");
}

int CJXUnit::GetUnitId(QString text)
{
    // Compares with the translated text, so it matches only in the current language. Where ids
    // share a text, the first row wins: the text of id 1 is also that of 13 and 17, and it always
    // gives 1.
    for (const SUnitText& row : AUNIT) {
        if (CITranslator::Str(row.text) == text)
            return row.unit;
    }
    // -1 marks text that names no unit.
    return -1;
}

int CJXUnit::GetLargerUnit(int unit)
{
    // Maps mils, thou and both inch systems to inch, mrad to rad, and hundredths to mm. Every
    // other id comes back unchanged.
    switch (unit) {
    case SYSTEM_INCH_MILS:
    case SYSTEM_INCH_THOU:
    case DISTANCE_MILS:
    case DISTANCE_THOU:
        return DISTANCE_INCH;
    case ANGLE_MRAD:
        return ANGLE_RAD;
    case DISTANCE_HUNDREDTH_MM:
        return DISTANCE_MM;
    default:
        return unit;
    }
}

void CJXUnit::GetAllAngleUnits(Q3ValueList<EAngleUnit>& list)
{
    // The list is cleared first, so it ends up holding exactly the seven ids 6 to 12 in numeric
    // order.
    list.clear();
    for (int unit = ANGLE_DEGREE; unit <= ANGLE_RAD; ++unit)
        list.append(EAngleUnit(unit));
}

// ---- coupling display ----

void CJXUnit::SetCouplingDegreesThanMRad(bool degrees)
{
    s_bUseDegreesInsteadOfRad = degrees;
}

bool CJXUnit::GetCouplingDegreesThanMRad()
{
    return s_bUseDegreesInsteadOfRad;
}

void CJXUnit::SetCouplingFormatMRadUnit(EAngleUnit unit)
{
    s_eAngleUnitForCouplingFormat = unit;
}

void CJXUnit::SetCouplingFormatMRadUnit(ESystemDistanceUnit unit)
{
    // The two inch systems choose their per-thousand unit. Metric, and any other number, choose
    // milliradians.
    switch (unit) {
    case SYSTEM_INCH_MILS:
        s_eAngleUnitForCouplingFormat = ANGLE_PER_THOUSAND_MILS;
        break;
    case SYSTEM_INCH_THOU:
        s_eAngleUnitForCouplingFormat = ANGLE_PER_THOUSAND_THOU;
        break;
    default:
        s_eAngleUnitForCouplingFormat = ANGLE_MRAD;
        break;
    }
}

CJXUnit::EAngleUnit CJXUnit::GetCouplingFormatMRadUnit()
{
    return s_eAngleUnitForCouplingFormat;
}

CJXUnit::EAngleUnit CJXUnit::GetCouplingAngleUnit()
{
    // Only two outcomes are possible here, and GetCouplingAnglePrecision pairs them with 3 or 2
    // decimals.
    return s_bUseDegreesInsteadOfRad ? ANGLE_DEGREE : ANGLE_MRAD;
}

int CJXUnit::GetCouplingAnglePrecision()
{
    return s_bUseDegreesInsteadOfRad ? 3 : 2;
}

QString CJXUnit::GetCouplingResultAngleUnit(EAngleUnit unit)
{
    // Per-thousand mils, per-thousand thou and milliradians have their own result texts. Any other
    // unit is labelled with the milliradian name.
    switch (unit) {
    case ANGLE_PER_THOUSAND_MILS:
        return CITranslator::Str(3487);
    case ANGLE_PER_THOUSAND_THOU:
        return CITranslator::Str(3488);
    case ANGLE_MRAD:
        return CITranslator::Str(262);
    default:
        return GetEnglishUnit(ANGLE_MRAD);
    }
}

QString CJXUnit::GetCouplingEnglishUnit(int unit)
{
    // Only ANGLE_DEGREE is remapped according to the coupling setting; every other id gets its
    // ordinary English name.
    if (unit != ANGLE_DEGREE)
        return GetEnglishUnit(unit);
    const EAngleUnit coupling = GetCouplingAngleUnit();
    // When degrees are chosen, the degree name is returned. Otherwise the label comes from the
    // stored format unit, not from the requested id.
    if (coupling != ANGLE_MRAD)
        return GetEnglishUnit(coupling);
    return GetCouplingResultAngleUnit(s_eAngleUnitForCouplingFormat);
}
