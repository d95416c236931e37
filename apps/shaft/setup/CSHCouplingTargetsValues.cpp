// The four target values of the coupling targets screen: kinds, precision,
// fields and hints, the limit check and the write-back into the target.

#include "apps/shaft/setup/CSHCouplingTargets.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBDimensionsControl.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTarget.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QChar>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>

namespace {

// The shaft program's setting for coupling angles in degrees.
const long kTargetValuesDegreesSetting = 14;
// The model messages of the limit check.
const int kTargetValuesAngleMessage = 301035;
const int kTargetValuesDistanceMessage = 301036;
const int kTargetValuesOffsetMessage = 301037;
// The same flag set is passed to every field that AddTargetFields creates.
const int kTargetValuesFieldFlags = 0x40030;
const long kTargetValuesFocusPicture = 0x08008002;

// Per format: the texts of the first and second value, each as the pair
// (vertical field, horizontal field); 0 where the format has no field.
struct STargetHintRow {
    // In each pair, index 0 holds the vertical field's text and index 1 the horizontal field's
    // text, as TargetValuesHint selects with horizontal ? 1 : 0.
    int first[2];
    int second[2];
};

// Rows are indexed directly by coupling format, 0 to 10, and TargetValuesHint rejects anything
// outside that range. Rows 0 and 1 have no second text, so a hint for a second field there is
// empty.
const STargetHintRow kTargetHints[11] = {
    { K4_TEXTS(2010, 2009), { 0, 0 } },
    { K4_TEXTS(2002, 2001), { 0, 0 } },
    { K4_TEXTS(2010, 2009), K4_TEXTS(2004, 2003) },
    { K4_TEXTS(2002, 2001), K4_TEXTS(2004, 2003) },
    { K4_TEXTS(2006, 2005), K4_TEXTS(2008, 2007) },
    { K4_TEXTS(2012, 2011), K4_TEXTS(2014, 2013) },
    { K4_TEXTS(3504, 3503), K4_TEXTS(3506, 3505) },
    { K4_TEXTS(3407, 3406), K4_TEXTS(3409, 3408) },
    { K4_TEXTS(3411, 3410), K4_TEXTS(3413, 3412) },
    { K4_TEXTS(3508, 3507), K4_TEXTS(3510, 3509) },
    { K4_TEXTS(3512, 3511), K4_TEXTS(3514, 3513) },
};
// Used in place of kTargetHints whenever the train controller reports a vertical train.
const STargetHintRow kTargetHintsVerticalTrain[11] = {
    { K4_TEXTS(2281, 2280), { 0, 0 } },
    { K4_TEXTS(2272, 2271), { 0, 0 } },
    { K4_TEXTS(2281, 2280), K4_TEXTS(2275, 2274) },
    { K4_TEXTS(2272, 2271), K4_TEXTS(2275, 2274) },
    { K4_TEXTS(2277, 2276), K4_TEXTS(2279, 2278) },
    { K4_TEXTS(2283, 2282), K4_TEXTS(2285, 2284) },
    { K4_TEXTS(3492, 3491), K4_TEXTS(3494, 3493) },
    { K4_TEXTS(3399, 3398), K4_TEXTS(3401, 3400) },
    { K4_TEXTS(3403, 3402), K4_TEXTS(3405, 3404) },
    { K4_TEXTS(3500, 3499), K4_TEXTS(3502, 3501) },
    { K4_TEXTS(3496, 3495), K4_TEXTS(3498, 3497) },
};
// Rows 6, 9 and 10 reuse texts from earlier rows. Row 6 uses the same pair for both values.
const STargetHintRow kTargetEditorHints[11] = {
    { K4_TEXTS(2024, 2023), { 0, 0 } },
    { K4_TEXTS(2016, 2015), { 0, 0 } },
    { K4_TEXTS(2024, 2023), K4_TEXTS(2018, 2017) },
    { K4_TEXTS(2016, 2015), K4_TEXTS(2018, 2017) },
    { K4_TEXTS(2020, 2019), K4_TEXTS(2022, 2021) },
    { K4_TEXTS(2026, 2025), K4_TEXTS(2028, 2027) },
    { K4_TEXTS(2024, 2023), K4_TEXTS(2024, 2023) },
    { K4_TEXTS(3423, 3422), K4_TEXTS(3425, 3424) },
    { K4_TEXTS(3427, 3426), K4_TEXTS(3429, 3428) },
    { K4_TEXTS(2024, 2023), K4_TEXTS(2018, 2017) },
    { K4_TEXTS(2024, 2023), K4_TEXTS(2018, 2017) },
};
const STargetHintRow kTargetEditorHintsVerticalTrain[11] = {
    { K4_TEXTS(2297, 2296), { 0, 0 } },
    { K4_TEXTS(2289, 2288), { 0, 0 } },
    { K4_TEXTS(2297, 2296), K4_TEXTS(2291, 2290) },
    { K4_TEXTS(2289, 2288), K4_TEXTS(2291, 2290) },
    { K4_TEXTS(2293, 2292), K4_TEXTS(2295, 2294) },
    { K4_TEXTS(2299, 2298), K4_TEXTS(2301, 2300) },
    { K4_TEXTS(2297, 2296), K4_TEXTS(2297, 2296) },
    { K4_TEXTS(3415, 3414), K4_TEXTS(3417, 3416) },
    { K4_TEXTS(3419, 3418), K4_TEXTS(3421, 3420) },
    { K4_TEXTS(2297, 2296), K4_TEXTS(2291, 2290) },
    { K4_TEXTS(2297, 2296), K4_TEXTS(2291, 2290) },
};

CBBusinessSettings* TargetValuesSettings()
{
    // This can be null, and every caller in this file checks for that.
    return CBBusinessSettings::GetInstance();
}

bool TargetValuesDegrees()
{
    CBBusinessSettings* settings = TargetValuesSettings();
    // Without settings, angles are treated as milliradians.
    return settings && settings->GetSettingBool(kTargetValuesDegreesSetting);
}

int TargetValuesDistanceUnit()
{
    CBBusinessSettings* settings = TargetValuesSettings();
    // Without settings, the unit system is taken as metric.
    return settings ? int(settings->GetCurrentDistanceUnit()) : int(CJXUnit::SYSTEM_METRIC);
}

bool TargetValuesVerticalTrain()
{
    CSHTrainController* trains = CJXSingleton<CSHTrainController>::GetInstance();
    // Without a train controller, the horizontal-train tables are used.
    return trains && trains->IsVerticalTrain();
}

QString TargetValuesHint(const STargetHintRow* table, CBTarget* target, bool horizontal, bool first)
{
    if (!target)
        return QString();
    const int format = int(target->GetCouplingFormat());
    // This guards the table index. A format such as 11 or -1 yields an empty hint instead of
    // reading past the 11 rows.
    if (format < 0 || format > 10)
        return QString();
    const STargetHintRow& row = table[format];
    // Example: format 4, horizontal field, second value gives kTargetHints[4].second[1]. Here that
    // is the second text of K4_TEXTS(2008, 2007).
    const int number = (first ? row.first : row.second)[horizontal ? 1 : 0];
    // A 0 entry means the format has no such field, and it yields an empty string.
    return number ? CITranslator::Str(number) : QString();
}

// The model message with the limits in place of its markers.
QString TargetValuesLimitMessage(int messageID, double lower, double upper)
{
    // This matches the %1 to %9 markers and is built once because it is static.
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    QString text = g_Translator.GetString(messageID);
    const QChar fill(' ');
    // Each fills the lowest marker left; a text without markers stays whole.
    for (double limit : { lower, upper }) {
        // QString::arg replaces the lowest-numbered marker, with width 0 and up to 6 significant
        // digits. Example: "%1 … %2" with -45 and 45 becomes "-45 … 45". The check skips arg once
        // no marker is left, since Qt warns about an arg call with nothing to replace.
        if (text.contains(marker))
            text = text.arg(limit, 0, 'g', 6, fill);
    }
    return text;
}

} // namespace

void CSHCouplingTargets::LoadTargetValues(CBCoupling* coupling)
{
    // Every value is given its unit, its precision and an undefined value before anything is read.
    // A direction that cannot be read then shows empty fields instead of stale ones.
    const bool degrees = TargetValuesDegrees();
    for (CBValue& value : m_aTargetValues) {
        value.UseAngleUnit(degrees ? CJXUnit::ANGLE_DEGREE : CJXUnit::ANGLE_MRAD);
        value.SetPrecision(GetTargetValuePrecision(&value));
        value = CJXUnit::UNDEFINED_VALUE;
    }
    if (!coupling)
        return;
    CBTarget& target = coupling->GetTarget();
    // The diameter is kept in the static s_dTargetsCouplingDiameter because the static
    // ValidateTargetValue has no object to read it from. When the stored diameter is undefined,
    // the target's default in current units is used.
    CBValue diameter;
    diameter.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    diameter = target.GetCouplingDiameter();
    s_dTargetsCouplingDiameter
        = diameter.IsDefined() ? diameter.GetUnitValue() : target.GetDefaultDiameterInCurrentUnits();

    const int side = int(target.GetSide());
    double first = CJXUnit::UNDEFINED_VALUE;
    double second = CJXUnit::UNDEFINED_VALUE;
    // The horizontal pair fills the third and fourth fields and the vertical pair the first and
    // second, following ETargetValue.
    if (target.GetTargetInCurrentUnitsValues(DIRECTION_X, first, second, side)) {
        m_aTargetValues[HORIZONTAL_FIRST].SetValueAndString(first, QString());
        m_aTargetValues[HORIZONTAL_SECOND].SetValueAndString(second, QString());
    }
    if (target.GetTargetInCurrentUnitsValues(DIRECTION_Y, first, second, side)) {
        m_aTargetValues[VERTICAL_FIRST].SetValueAndString(first, QString());
        m_aTargetValues[VERTICAL_SECOND].SetValueAndString(second, QString());
    }
}

short CSHCouplingTargets::GetTargetValuePrecision(CBValue* value) const
{
    // Precision follows the resolution of the document's current coupling. Without a controller or
    // coupling it is treated as standard.
    CBCoupling* coupling = CJXSingleton<CSHTrainController>::GetInstance()
        ? CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT)
        : nullptr;
    const bool high = coupling && coupling->GetResolution() != CBBaseCoupling::RES_STANDARD;
    // Resulting places (high/standard): degrees 3/2, milliradians 2/1, metric distance 3/2, any
    // other distance 2. Example: a high-resolution coupling in milliradians gets 2.
    if (value && value->GetRepresenting() == CBBaseValue::REPRESENTATION_ANGLE) {
        if (TargetValuesDegrees())
            return high ? 3 : 2;
        return high ? 2 : 1;
    }
    if (TargetValuesDistanceUnit() == CJXUnit::SYSTEM_METRIC)
        return high ? 3 : 2;
    return 2;
}

QString CSHCouplingTargets::GetDimensionHintText(CBTarget* target, bool horizontal, bool first) const
{
    return TargetValuesHint(
        TargetValuesVerticalTrain() ? kTargetHintsVerticalTrain : kTargetHints, target, horizontal, first);
}

QString CSHCouplingTargets::GetDimensionEditorHintText(CBTarget* target, bool horizontal, bool first) const
{
    return TargetValuesHint(
        TargetValuesVerticalTrain() ? kTargetEditorHintsVerticalTrain : kTargetEditorHints, target,
        horizontal, first);
}

void CSHCouplingTargets::AddTargetFields(CBTarget* target)
{
    const CBBaseCoupling::ECouplingFormat format = target->GetCouplingFormat();
    // Angle and gap formats have only a first value per direction, so only two fields are added
    // for them.
    const bool twoFields = format != CBBaseCoupling::CF_ANGLE && format != CBBaseCoupling::CF_GAP;
    struct SField {
        ETargetValue value;
        QPoint centre;
        bool horizontal;
        bool first;
    };
    // Each vertical field sits 36 pixels above its second field, and the horizontal pair sits
    // below the vertical pair.
    const SField fields[] = {
        { VERTICAL_FIRST, QPoint(237, 62), false, true },
        { VERTICAL_SECOND, QPoint(237, 98), false, false },
        { HORIZONTAL_FIRST, QPoint(237, 160), true, true },
        { HORIZONTAL_SECOND, QPoint(237, 196), true, false },
    };
    for (const SField& field : fields) {
        // Second fields are skipped when the format has only one value per direction.
        if (!field.first && !twoFields)
            continue;
        // Each field is given a pointer to its member CBValue, so edits land directly in
        // m_aTargetValues.
        m_pTargetsDimensions->AddDimension(QRect(), field.centre, &m_aTargetValues[field.value],
            GetDimensionHintText(target, field.horizontal, field.first),
            GetDimensionEditorHintText(target, field.horizontal, field.first), QString(),
            kTargetValuesFieldFlags, CDSDisplayScheme::GetPixmap(kTargetValuesFocusPicture), 0.0,
            QPoint(0, 0));
    }
}

// This overload serves callers that need only the verdict and message; the limits are discarded.
bool CSHCouplingTargets::ValidateTargetValue(void* candidate, void* value, QString& message)
{
    double lower = 0.0;
    double upper = 0.0;
    return ValidateTargetValue(candidate, value, message, lower, upper);
}

bool CSHCouplingTargets::ValidateTargetValue(
    void* candidate, void* value, QString& message, double& lower, double& upper)
{
    CBBusinessSettings* settings = TargetValuesSettings();
    // With no settings or no candidate, the check fails with the no-value message and zeroed
    // limits.
    if (!settings || !candidate) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        lower = 0.0;
        upper = 0.0;
        return false;
    }
    // The candidate must point to a double. The value must point to a CBValue or be null, and null
    // is checked with the ±1000 default.
    const double number = *static_cast<double*>(candidate);
    const CBValue* target = static_cast<const CBValue*>(value);
    // These defaults apply to any value that is neither an angle nor a mili distance.
    double low = -1000.0;
    double high = 1000.0;

    if (target && target->GetRepresenting() == CBBaseValue::REPRESENTATION_ANGLE) {
        // A quarter of a right angle either way, in milliradians; an angle
        // shown in degrees is checked after its conversion.
        const double limit = CJXUnit::Degree2Rad(CBValidator::ANGLE_90) * 1000.0 * 0.5;
        const bool degrees = settings->GetSettingBool(kTargetValuesDegreesSetting);
        const double mrad = degrees ? CJXUnit::Rad2Mrad(CJXUnit::Degree2Rad(number)) : number;
        if (CBValidator::IsInRange(mrad, -limit, limit, false, false))
            return true;
        // The limits in the message are in the unit the user sees: ±ANGLE_90/2 in degrees,
        // otherwise the milliradian limit.
        low = degrees ? -CBValidator::ANGLE_90 * 0.5 : -limit;
        high = degrees ? CBValidator::ANGLE_90 * 0.5 : limit;
        message = TargetValuesLimitMessage(kTargetValuesAngleMessage, low, high);
        lower = low;
        upper = high;
        return false;
    }
    if (target && target->GetRepresenting() == CBBaseValue::REPRESENTATION_MILI_DISTANCE) {
        const double diameter = s_dTargetsCouplingDiameter;
        // Half the coupling diameter either way. Example: a 4 inch diameter gives ±2 inches, which
        // Inch2Mils turns into ±2000 mils.
        low = -diameter * 0.5;
        high = diameter * 0.5;
        if (settings->GetCurrentDistanceUnit() != CJXUnit::SYSTEM_METRIC) {
            low = CJXUnit::Inch2Mils(low);
            high = CJXUnit::Inch2Mils(high);
        }
    }
    // Both bounds are exclusive, so a distance of exactly 1000 fails.
    if (low < number && number < high)
        return true;
    // A value whose object name is "o" gets the offset message; all others get the distance
    // message.
    const bool offset = target && target->objectName() == QLatin1String("o");
    message = TargetValuesLimitMessage(
        offset ? kTargetValuesOffsetMessage : kTargetValuesDistanceMessage, low, high);
    lower = low;
    upper = high;
    return false;
}

void CSHCouplingTargets::slotDimensionModified(int)
{
    // The earlier state is read first, so that after the write-back any edit switches the targets
    // on if they were off. This happens even when there is no current coupling.
    const bool wasOn = IsTargetsEnabled();
    CBCoupling* coupling = CJXSingleton<CSHTrainController>::GetInstance()
        ? CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT)
        : nullptr;
    if (coupling) {
        CBTarget& target = coupling->GetTarget();
        const bool degrees = TargetValuesDegrees();
        double numbers[NUMBER_OF_TARGET_VALUES];
        for (int k = 0; k < NUMBER_OF_TARGET_VALUES; ++k) {
            // Angles shown in degrees are converted to milliradians before they are stored.
            // Undefined values are passed through unchanged.
            numbers[k] = m_aTargetValues[k].GetUnitValue();
            const bool angle = m_aTargetValues[k].GetRepresenting() == CBBaseValue::REPRESENTATION_ANGLE;
            if (degrees && angle && numbers[k] != CJXUnit::UNDEFINED_VALUE)
                numbers[k] = CJXUnit::Rad2Mrad(CJXUnit::Degree2Rad(numbers[k]));
        }
        const CBTarget::ECouplingSide side = target.GetSide();
        // Both directions are written to the target's current side: the vertical pair as
        // DIRECTION_Y and the horizontal pair as DIRECTION_X.
        target.SetValues(numbers[VERTICAL_FIRST], numbers[VERTICAL_SECOND], DIRECTION_Y, side);
        target.SetValues(numbers[HORIZONTAL_FIRST], numbers[HORIZONTAL_SECOND], DIRECTION_X, side);
        // The screen is rebuilt from the target, so the fields and pictures show the values as the
        // target stored them.
        UpdateControl();
    }
    if (!wasOn)
        SetTargetsEnabledState(true);
}
