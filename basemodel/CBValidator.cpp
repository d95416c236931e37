/*
 * Checks numbers against fixed limits in the unit the user sees and explains refusals in that
 * unit. Limits stored in mm, Celsius or degrees are converted through the current business
 * settings; metric or non-metric column limits are picked from the edge table. When a check fails,
 * a translated text naming both bounds is appended to the caller's message, with as many decimals
 * as the unit's precision. ValidateDistance and ValidateDistanceDefined fit the validation
 * callback shape (value pointer, context, message) that CBValue::Validate invokes.
 */
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"

#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBTranslator.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QMutexLocker>

namespace {

// Chosen by which bounds are inclusive. Each translated text receives min as the first .arg and
// max as the second.
const int kBothIncludedMessage = 340001;
const int kMinIncludedMessage = 340002;
const int kMaxIncludedMessage = 340003;
const int kNoneIncludedMessage = 340004;
const int kUndefinedText = K4_TEXT(3216);

// These three helpers fall back to metric, degrees and Celsius when no settings instance exists,
// so checks still run before settings are created.
CJXUnit::ESystemDistanceUnit SystemUnit()
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return settings ? settings->GetCurrentDistanceUnit() : CJXUnit::SYSTEM_METRIC;
}

CJXUnit::EAngleUnit AngleUnit()
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return settings ? settings->GetCurrentAngleUnit() : CJXUnit::ANGLE_DEGREE;
}

CJXUnit::ETemperatureUnit TemperatureUnit()
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return settings ? settings->GetCurrentTemperatureUnit() : CJXUnit::TEMPERATURE_CELSIUS;
}

} // namespace

// Column 1 is used for every non-metric system, not just one. Range checks by ERange read this
// table directly.
const double CBValidator::m_aEdgeValues[8][2] = {
    { 1000000.0, 40000.0 },
    { -1000000.0, -40000.0 },
    { 100000.0, 4000.0 },
    { -100000.0, -4000.0 },
    { 1.0, 0.04 },
    { 1000.0, 40000.0 },
    { -1000.0, -40000.0 },
    { 1.0, 40.0 },
};

// Only the metric column is copied here. Changing these statics affects ValidateDistance, which
// passes DIMENSION_MIN/MAX, but not GetMinMaxValues, which keeps reading the table.
double CBValidator::BDOUBLE_MAX = CBValidator::m_aEdgeValues[0][0];
double CBValidator::BDOUBLE_MIN = CBValidator::m_aEdgeValues[1][0];
double CBValidator::DIMENSION_MAX = CBValidator::m_aEdgeValues[2][0];
double CBValidator::DIMENSION_MIN = CBValidator::m_aEdgeValues[3][0];
double CBValidator::DIMENSION_MIN_POSITIVE = CBValidator::m_aEdgeValues[4][0];
double CBValidator::DIMENSION_PRECISE_MAX = CBValidator::m_aEdgeValues[5][0];
double CBValidator::DIMENSION_PRECISE_MIN = CBValidator::m_aEdgeValues[6][0];
double CBValidator::DIMENSION_PRECISE_MIN_POSITIVE = CBValidator::m_aEdgeValues[7][0];

const double CBValidator::ANGLE_0 = 0.0;
const double CBValidator::ANGLE_90 = 90.0;
const double CBValidator::ANGLE_180 = 180.0;
const double CBValidator::ANGLE_270 = 270.0;
const double CBValidator::ANGLE_360 = 360.0;
const char CBValidator::DISPLAY_FORMAT = 'f';

CBValidator::CBValidator() = default;

CBValidator::~CBValidator() = default;

// Each flag picks >= or > for its bound. For value 0 and min 0, an included min passes and an
// excluded one fails. A NaN value fails both comparisons and is refused.
bool CBValidator::IsInRange(double value, double min, double max, bool minIncluded, bool maxIncluded)
{
    const bool aboveMin = minIncluded ? value >= min : value > min;
    const bool belowMax = maxIncluded ? value <= max : value < max;
    return aboveMin && belowMax;
}

bool CBValidator::IsInRange(double value, ERange range, bool minIncluded, bool maxIncluded)
{
    // An unknown range leaves both bounds at 0, so only 0 with both ends included passes.
    double min = 0.0;
    double max = 0.0;
    GetMinMaxValues(range, min, max);
    return IsInRange(value, min, max, minIncluded, maxIncluded);
}

bool CBValidator::IsInRange(double value, ERange range, QString& message, bool minIncluded, bool maxIncluded)
{
    double min = 0.0;
    double max = 0.0;
    GetMinMaxValues(range, min, max);
    if (IsInRange(value, min, max, minIncluded, maxIncluded))
        return true;
    // The decimals shown in the message follow the kind of range: plain or results precision of
    // the distance system, or the angle unit's precision.
    int decimals = 0;
    switch (range) {
    case RANGE_BDOUBLE:
    case RANGE_BDOUBLE_NOT_NEGATIVE:
    case RANGE_DIMENSION_POSITIVE:
        decimals = CJXUnit::GetPrecision(SystemUnit());
        break;
    case RANGE_DIMENSION_PRECISE:
    case RANGE_DIMENSION_PRECISE_NOT_NEGATIVE:
    case RANGE_DIMENSION_PRECISE_POSITIVE:
        decimals = CJXUnit::GetResultsPrecision(SystemUnit());
        break;
    case RANGE_ANGLE_0_360:
    case RANGE_ANGLE_0_180:
    case RANGE_ANGLE_90_270:
    case RANGE_ANGLE_180_360:
        decimals = CJXUnit::GetPrecision(AngleUnit());
        break;
    default:
        // The refusal stands, but the message is left untouched.
        return false; // no such range: nothing to tell the user
    }
    // Appends rather than replaces, so a caller can collect several refusals in one message.
    AppendRangeMessage(message, min, max, minIncluded, maxIncluded, decimals);
    return false;
}

bool CBValidator::IsInRange(double value, double min, double max, QString& message, bool minIncluded,
    bool maxIncluded, CBBaseValue::ERepresentation representation)
{
    // The value must already be in the display unit; only the bounds are converted here. Any other
    // representation compares the bounds as given and shows 0 decimals. Example: distance bounds
    // −100000 and 100000 mm become about ±3937 in the inch system.
    int decimals = 0;
    switch (representation) {
    case CBBaseValue::REPRESENTATION_DISTANCE:
        min = DistanceInCurrentUnit(min);
        max = DistanceInCurrentUnit(max);
        decimals = CJXUnit::GetPrecision(SystemUnit());
        break;
    case CBBaseValue::REPRESENTATION_TEMPERATURE:
        min = TemperatureInCurrentUnit(min);
        max = TemperatureInCurrentUnit(max);
        decimals = CJXUnit::GetPrecision(TemperatureUnit());
        break;
    case CBBaseValue::REPRESENTATION_ANGLE:
        min = AngleInCurrentUnit(min);
        max = AngleInCurrentUnit(max);
        decimals = CJXUnit::GetPrecision(AngleUnit());
        break;
    case CBBaseValue::REPRESENTATION_TEMPERATURE_DIFFERENCE:
        min = TemperatureDifferenceInCurrentUnit(min);
        max = TemperatureDifferenceInCurrentUnit(max);
        decimals = CJXUnit::GetPrecision(TemperatureUnit());
        break;
    case CBBaseValue::REPRESENTATION_MILI_DISTANCE:
    case CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF:
    case CBBaseValue::REPRESENTATION_MILI_DISTANCE_ROUNDED:
        min = DistancePreciseInCurrentUnit(min);
        max = DistancePreciseInCurrentUnit(max);
        decimals = CJXUnit::GetResultsPrecision(SystemUnit());
        break;
    default:
        break;
    }
    if (IsInRange(value, min, max, minIncluded, maxIncluded))
        return true;
    AppendRangeMessage(message, min, max, minIncluded, maxIncluded, decimals);
    return false;
}

void CBValidator::AppendRangeMessage(
    QString& message, double min, double max, bool minIncluded, bool maxIncluded, int decimals)
{
    // Starts from the case where neither bound is included, then narrows by the two flags.
    int id = kNoneIncludedMessage;
    if (minIncluded && maxIncluded)
        id = kBothIncludedMessage;
    else if (minIncluded)
        id = kMinIncludedMessage;
    else if (maxIncluded)
        id = kMaxIncludedMessage;
    // Width 0 means no padding, and 'f' with decimals 2 writes 360 as "360.00".
    const QLatin1Char fill(' ');
    message += g_Translator.GetString(id)
                   .arg(min, 0, DISPLAY_FORMAT, decimals, fill)
                   .arg(max, 0, DISPLAY_FORMAT, decimals, fill);
}

void CBValidator::GetMinMaxValues(ERange range, double& min, double& max)
{
    // Bounds for the plain and precise dimension ranges come from the table column; angle bounds
    // are converted from degrees, so 0..360 becomes 0..2π in radians.
    const int column = SystemUnit() == CJXUnit::SYSTEM_METRIC ? 0 : 1;
    switch (range) {
    case RANGE_BDOUBLE:
        min = m_aEdgeValues[1][column];
        max = m_aEdgeValues[0][column];
        break;
    case RANGE_BDOUBLE_NOT_NEGATIVE:
        min = 0.0;
        max = m_aEdgeValues[0][column];
        break;
    case RANGE_DIMENSION_POSITIVE:
        min = m_aEdgeValues[4][column];
        max = m_aEdgeValues[2][column];
        break;
    case RANGE_DIMENSION_PRECISE:
        min = m_aEdgeValues[6][column];
        max = m_aEdgeValues[5][column];
        break;
    case RANGE_DIMENSION_PRECISE_NOT_NEGATIVE:
        min = 0.0;
        max = m_aEdgeValues[5][column];
        break;
    case RANGE_DIMENSION_PRECISE_POSITIVE:
        min = m_aEdgeValues[7][column];
        max = m_aEdgeValues[5][column];
        break;
    case RANGE_ANGLE_0_360:
        min = AngleInCurrentUnit(ANGLE_0);
        max = AngleInCurrentUnit(ANGLE_360);
        break;
    case RANGE_ANGLE_0_180:
        min = AngleInCurrentUnit(ANGLE_0);
        max = AngleInCurrentUnit(ANGLE_180);
        break;
    case RANGE_ANGLE_90_270:
        min = AngleInCurrentUnit(ANGLE_90);
        max = AngleInCurrentUnit(ANGLE_270);
        break;
    case RANGE_ANGLE_180_360:
        min = AngleInCurrentUnit(ANGLE_180);
        max = AngleInCurrentUnit(ANGLE_360);
        break;
    // Unknown ranges leave the caller's min and max unchanged.
    default:
        break;
    }
}

double CBValidator::DistanceInCurrentUnit(double mm)
{
    // Any non-metric system converts to inches; the precise variant below converts to thousandths
    // of an inch instead.
    return SystemUnit() == CJXUnit::SYSTEM_METRIC ? mm : CJXUnit::Mm2Inch(mm);
}

double CBValidator::DistancePreciseInCurrentUnit(double mm)
{
    return SystemUnit() == CJXUnit::SYSTEM_METRIC ? mm : CJXUnit::Mm2Mils(mm);
}

double CBValidator::TemperatureInCurrentUnit(double celsius)
{
    return TemperatureUnit() == CJXUnit::TEMPERATURE_CELSIUS ? celsius : CJXUnit::Celsius2Fahrenheit(celsius);
}

double CBValidator::TemperatureDifferenceInCurrentUnit(double celsius)
{
    return TemperatureUnit() == CJXUnit::TEMPERATURE_CELSIUS ? celsius
                                                             : CJXUnit::DeltaCelsius2DeltaFahrenheit(celsius);
}

double CBValidator::AngleInCurrentUnit(double degrees)
{
    // The three per-thousand angle units share the mm-per-m conversion from radians.
    switch (AngleUnit()) {
    case CJXUnit::ANGLE_RAD:
        return CJXUnit::Degree2Rad(degrees);
    case CJXUnit::ANGLE_MRAD:
        return CJXUnit::Rad2Mrad(CJXUnit::Degree2Rad(degrees));
    case CJXUnit::ANGLE_MM_PER_M:
    case CJXUnit::ANGLE_PER_THOUSAND_MILS:
    case CJXUnit::ANGLE_PER_THOUSAND_THOU:
        return CJXUnit::Rad2MmPerM(CJXUnit::Degree2Rad(degrees));
    case CJXUnit::ANGLE_SECOND:
        return CJXUnit::Degree2Second(degrees);
    default:
        return degrees;
    }
}

bool CBValidator::ValidateDistance(void* value, void*, QString& message)
{
    // A null pointer replaces the message, unlike a failed range check, which appends. The context
    // argument is ignored.
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return IsInRange(*static_cast<double*>(value), DIMENSION_MIN, DIMENSION_MAX, message, true, true,
        CBBaseValue::REPRESENTATION_DISTANCE);
}

bool CBValidator::ValidateDistanceDefined(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    const double number = *static_cast<double*>(value);
    // The undefined marker is refused with its own text before any range check. A defined number
    // is then checked against the display-unit RANGE_BDOUBLE bounds.
    if (number == CJXUnit::UNDEFINED_VALUE) {
        message = CITranslator::Str(kUndefinedText);
        return false;
    }
    return IsInRange(number, RANGE_BDOUBLE, message, true, true);
}
