/*
 * Keeps a manual and an automatic tolerance per axis, with a pair of pointers choosing the set in
 * force. Thresholds are precalculated from the value in force, so classifying a result is a short
 * scan. Automatic values are pulled lazily from the grid's results calculator when it reports them
 * stale, so they stay untouched until a grid is set. Setters announce only real changes and
 * recalculate the thresholds when the changed value is in force.
 */
#include "levelmodel/CBWTolerance.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "basemodel/SCouplingResult.h"
#include "common/CJXUnit.h"
#include "levelmodel/CBWGrid.h"
#include "levelmodel/CBWResultsCalculator.h"

#include <cmath>

namespace {

// Results this close to a threshold belong to the better range; tolerances
// smaller than it count as zero.
const double kToleranceSlack = 1.1920928955078125e-07; // 2^-23
// Thresholds are the tolerance times these, in this order. Example: a tolerance of 0.1 gives 0.1,
// 0.05, 0.025 and 0.01. A result of 0.03 stays within the first two, so its range is 2, good;
// 0.005 stays within all four, perfect; 0.2 stays within none, bad.
const double kThresholdFactors[4] = { 1.0, 0.5, 0.25, 0.1 };
const double kThresholdEnd = -1.0;

bool ToleranceDefined(double value)
{
    return value != CJXUnit::UNDEFINED_VALUE;
}

// Drops RANGE_NEGATIVE and any other high bits, leaving only the range level for comparison.
int ToleranceRangeLevel(int range)
{
    return range & 0xFF;
}

} // namespace

const QColor CBWTolerance::s_ColorPerfect(QRgb(0xFF0066FF));
const QColor CBWTolerance::s_ColorVGood(QRgb(0xFF00FFFF));
const QColor CBWTolerance::s_ColorGood(QRgb(0xFF00FF00));
const QColor CBWTolerance::s_ColorAverage(QRgb(0xFFFFFF00));
const QColor CBWTolerance::s_ColorBad(QRgb(0xFFFF0000));
const QColor CBWTolerance::s_ColorUndefined(QRgb(0xFFB4C2CC));

CBWTolerance::CBWTolerance(CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBWTolerance::CBWTolerance(const CBWTolerance* source, CBObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
    if (source) {
        m_strName = source->m_strName;
        CopyValues(*source);
        SetAuto(source->m_bAuto);
        // Needed because SetAuto skips the recalculation when the source is automatic, the mode
        // Init already set.
        PrecalculateThresholds();
    }
}

CBWTolerance::~CBWTolerance() = default;

void CBWTolerance::Init()
{
    m_pGrid = nullptr;
    m_strName.clear();
    // Starts in automatic mode, so the in-force pointers point at the automatic values.
    m_bAuto = true;
    for (int axis = 0; axis < 2; ++axis) {
        m_apValuesInForce[axis] = &m_aAutoValues[axis];
        m_aManualValues[axis].SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
        m_aAutoValues[axis].SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
        // Undefined until the first calculation; the last one ends every
        // range search.
        for (int i = 0; i < THRESHOLD_COUNT - 1; ++i)
            m_adThresholds[axis][i] = CJXUnit::UNDEFINED_VALUE;
        m_adThresholds[axis][THRESHOLD_COUNT - 1] = kThresholdEnd;
    }
    ClearState(false);
}

void CBWTolerance::RefreshSource(const CBWTolerance& source)
{
    // The cast lets a const source refresh its stale automatic values, so a copy receives current
    // ones.
    const_cast<CBWTolerance&>(source).RetrieveAutoToleranceValue();
}

void CBWTolerance::CopyValues(const CBWTolerance& source)
{
    RefreshSource(source);
    for (int axis = 0; axis < 2; ++axis) {
        m_aManualValues[axis] = source.m_aManualValues[axis];
        m_aAutoValues[axis] = source.m_aAutoValues[axis];
    }
}

int CBWTolerance::GetClassID() const
{
    return CLASS_ID;
}

void CBWTolerance::SetState(int bits, bool recursive)
{
    CBObject::SetState(bits, recursive);
}

void CBWTolerance::ClearState(bool recursive)
{
    CBObject::ClearState(recursive);
}

void CBWTolerance::ClearError(bool recursive)
{
    CBErrorHandler::ClearError(recursive);
}

long CBWTolerance::GetRecursiveError(bool clear)
{
    return CBErrorHandler::GetRecursiveError(clear);
}

CBWTolerance& CBWTolerance::operator=(const CBWTolerance& other)
{
    if (&other == this)
        return *this;
    m_strName = other.m_strName;
    CopyValues(other);
    // Signals are blocked around SetAuto so that the assignment announces itself only once, at the
    // end.
    const bool wasBlocked = blockSignals(true);
    SetAuto(other.m_bAuto);
    blockSignals(wasBlocked);
    PrecalculateThresholds();
    emit signalModified();
    return *this;
}

void CBWTolerance::SetName(const QString& name)
{
    if (name == m_strName)
        return;
    m_strName = name;
    emit signalModified();
}

void CBWTolerance::SetAuto(bool automatic)
{
    // The pointers are reset even when the mode is unchanged; Serialize relies on this after
    // loading m_bAuto directly.
    for (int axis = 0; axis < 2; ++axis)
        m_apValuesInForce[axis] = automatic ? &m_aAutoValues[axis] : &m_aManualValues[axis];
    if (automatic == m_bAuto)
        return;
    // This runs before m_bAuto changes, but the pointers already follow the new mode, so the
    // thresholds come from the new values.
    PrecalculateThresholds();
    m_bAuto = automatic;
    emit signalModified();
}

CBValue& CBWTolerance::GetToleranceValue(EToleranceAxis axis)
{
    RetrieveAutoToleranceValue();
    if (axis == AXIS_FIRST || axis == AXIS_SECOND)
        return *m_apValuesInForce[axis];

    if (m_pGrid) {
        if (CBWResultsCalculator* calculator = m_pGrid->GetResultsCalculator()) {
            const EToleranceAxis evaluated = calculator->GetToleranceAxis();
            if (evaluated == AXIS_FIRST || evaluated == AXIS_SECOND)
                return *m_apValuesInForce[evaluated];
        }
    }
    // With no answer from a calculator, the larger defined magnitude wins, the second on a tie;
    // with neither defined, the undefined second comes back. Example: first -0.3 and second 0.2
    // return first.
    CBValue& first = *m_apValuesInForce[AXIS_FIRST];
    CBValue& second = *m_apValuesInForce[AXIS_SECOND];
    const bool firstDefined = ToleranceDefined(first.GetValue());
    const bool secondDefined = ToleranceDefined(second.GetValue());
    if (firstDefined && secondDefined)
        return std::fabs(first.GetValue()) > std::fabs(second.GetValue()) ? first : second;
    return firstDefined ? first : second;
}

void CBWTolerance::SetToleranceValue(const CBValue& value, EStoredTolerance which)
{
    // Writes into whichever set is in force, so in automatic mode this changes an automatic value.
    CBValue& inForce = *m_apValuesInForce[which];
    if (!(inForce != value))
        return;
    inForce = value;
    PrecalculateThresholds();
    emit signalModified();
}

void CBWTolerance::SetToleranceValue(double value, EStoredTolerance which)
{
    // The comparison reads through GetToleranceValue, which first refreshes the automatic values.
    // STORED_FIRST and STORED_SECOND match AXIS_FIRST and AXIS_SECOND by number.
    if (GetToleranceValue(EToleranceAxis(which)).GetValue() == value)
        return;
    *m_apValuesInForce[which] = value;
    PrecalculateThresholds();
    emit signalModified();
}

const CBValue& CBWTolerance::GetToleranceManualValue(EStoredTolerance which) const
{
    return m_aManualValues[which];
}

void CBWTolerance::SetToleranceManualValue(const CBValue& value, EStoredTolerance which)
{
    if (!(m_aManualValues[which] != value))
        return;
    m_aManualValues[which] = value;
    // Manual values move the thresholds only while they are in force; the change is announced
    // either way.
    if (!m_bAuto)
        PrecalculateThresholds();
    emit signalModified();
}

void CBWTolerance::SetToleranceManualValue(double value, EStoredTolerance which)
{
    if (m_aManualValues[which].GetValue() == value)
        return;
    m_aManualValues[which] = value;
    if (!m_bAuto)
        PrecalculateThresholds();
    emit signalModified();
}

const CBValue& CBWTolerance::GetToleranceAutoValue(EToleranceAxis axis) const
{
    // Any axis other than AXIS_FIRST, AXIS_BOTH included, reads the second value.
    return m_aAutoValues[axis == AXIS_FIRST ? AXIS_FIRST : AXIS_SECOND];
}

void CBWTolerance::SetToleranceAutoValue(double value, EToleranceAxis axis)
{
    CBValue& automatic = m_aAutoValues[axis == AXIS_FIRST ? AXIS_FIRST : AXIS_SECOND];
    if (automatic.GetValue() == value)
        return;
    automatic = value;
    if (m_bAuto)
        PrecalculateThresholds();
    emit signalModified();
}

void CBWTolerance::RetrieveAutoToleranceValue()
{
    if (!m_pGrid)
        return;
    CBWResultsCalculator* calculator = m_pGrid->GetResultsCalculator();
    if (!calculator
        || (!calculator->IsAutoToleranceStale(DIRECTION_X) && !calculator->IsAutoToleranceStale(DIRECTION_Y)))
        return;

    // Cleared first, so that nothing asked meanwhile finds them stale.
    calculator->SetAutoToleranceStale(DIRECTION_Y, false);
    const double second = calculator->GetExtremeResultValue(DIRECTION_Y, false);
    calculator->SetAutoToleranceStale(DIRECTION_X, false);
    const double first = calculator->GetExtremeResultValue(DIRECTION_X, false);

    // A refresh is no change of the document.
    const bool wasBlocked = blockSignals(true);
    // Automatic values are the magnitudes of the extreme y and x results. The first axis keeps one
    // only on a single-line grid and is undefined on any other grid.
    m_aAutoValues[AXIS_SECOND] = ToleranceDefined(second) ? std::fabs(second) : CJXUnit::UNDEFINED_VALUE;
    m_aAutoValues[AXIS_FIRST]
        = ToleranceDefined(first) && m_pGrid->GetGridType() == CBWGrid::GRID_TYPE_SINGLE_LINE
        ? std::fabs(first)
        : CJXUnit::UNDEFINED_VALUE;
    blockSignals(wasBlocked);
    if (m_bAuto)
        PrecalculateThresholds();
}

void CBWTolerance::PrecalculateThresholds()
{
    for (int axis = 0; axis < 2; ++axis) {
        double tolerance = GetToleranceValue(EToleranceAxis(axis)).GetValue();
        // An undefined tolerance leaves the thresholds undefined; CheckToleranceRange returns
        // RANGE_UNDEFINED before it reads them.
        if (!ToleranceDefined(tolerance)) {
            for (int i = 0; i < THRESHOLD_COUNT - 1; ++i)
                m_adThresholds[axis][i] = CJXUnit::UNDEFINED_VALUE;
        } else {
            tolerance = std::fabs(tolerance);
            // Example: a tolerance of 1e-8 becomes 0. The thresholds 0, 0, 0, 0 then make a result
            // within the slack perfect and any larger one bad.
            if (tolerance < kToleranceSlack)
                tolerance = 0.0;
            for (int i = 0; i < THRESHOLD_COUNT - 1; ++i)
                m_adThresholds[axis][i] = tolerance * kThresholdFactors[i];
        }
        m_adThresholds[axis][THRESHOLD_COUNT - 1] = kThresholdEnd;
    }
}

CBWTolerance::EToleranceRanges CBWTolerance::CheckToleranceRange(double result, EToleranceAxis axis)
{
    if (axis == AXIS_BOTH)
        return CheckToleranceRange(result, result, AXIS_BOTH);
    if (axis != AXIS_FIRST)
        axis = AXIS_SECOND;
    if (!ToleranceDefined(GetToleranceValue(axis).GetValue()) || !ToleranceDefined(result))
        return RANGE_UNDEFINED;

    const double magnitude = std::fabs(result);
    int range = 0;
    while (range < THRESHOLD_COUNT && magnitude <= m_adThresholds[axis][range] + kToleranceSlack)
        ++range;
    // Example: with a tolerance of 0.1, a result of -0.03 gives 2 | RANGE_NEGATIVE, that is 0x102,
    // while -0.005 stays plain perfect.
    if (range != RANGE_PERFECT && result < 0.0)
        range |= RANGE_NEGATIVE;
    return EToleranceRanges(range);
}

CBWTolerance::EToleranceRanges CBWTolerance::CheckToleranceRange(
    double first, double second, EToleranceAxis axis)
{
    // A single axis takes only its own result: x (second) for AXIS_FIRST, and y (first) for any
    // axis other than AXIS_BOTH.
    if (axis == AXIS_FIRST)
        return CheckToleranceRange(second, AXIS_FIRST);
    if (axis != AXIS_BOTH)
        return CheckToleranceRange(first, AXIS_SECOND);

    // Example: x good (2) and y average below zero (0x101) compare levels 2 and 1, so 0x101 comes
    // back.
    const EToleranceRanges onFirstAxis = CheckToleranceRange(second, AXIS_FIRST);
    const EToleranceRanges onSecondAxis = CheckToleranceRange(first, AXIS_SECOND);
    // A side without a defined tolerance or result leaves the decision to the other side; with
    // both undefined, RANGE_UNDEFINED comes back.
    if (onFirstAxis == RANGE_UNDEFINED)
        return onSecondAxis;
    if (onSecondAxis == RANGE_UNDEFINED)
        return onFirstAxis;
    // The worse range wins, the y one on a tie.
    return ToleranceRangeLevel(onFirstAxis) < ToleranceRangeLevel(onSecondAxis) ? onFirstAxis : onSecondAxis;
}

const QColor& CBWTolerance::GetToleranceRangeColor(EToleranceRanges range)
{
    if (range < 0)
        return s_ColorUndefined;
    // The sign flag is removed so that negative and positive results in one range share a colour.
    switch (range & ~RANGE_NEGATIVE) {
    case RANGE_BAD:
        return s_ColorBad;
    case RANGE_AVERAGE:
        return s_ColorAverage;
    case RANGE_GOOD:
        return s_ColorGood;
    case RANGE_VERY_GOOD:
        return s_ColorVGood;
    case RANGE_PERFECT:
        return s_ColorPerfect;
    default:
        return s_ColorUndefined;
    }
}

bool CBWTolerance::Validate(void* value, void*, QString& message)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(
        *static_cast<double*>(value), CBValidator::RANGE_DIMENSION_PRECISE, message, true, true);
}

bool CBWTolerance::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID) || !CBObject::Serialize(archive))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring()) {
        // Refreshed first so that the saved automatic values match the current results.
        RetrieveAutoToleranceValue();
        // This field order, y before x with the mode between, must match the loading branch below.
        archive << m_strName << m_aManualValues[AXIS_SECOND] << m_aAutoValues[AXIS_SECOND] << m_bAuto
                << m_aManualValues[AXIS_FIRST] << m_aAutoValues[AXIS_FIRST];
    } else {
        archive >> m_strName >> m_aManualValues[AXIS_SECOND] >> m_aAutoValues[AXIS_SECOND] >> m_bAuto
            >> m_aManualValues[AXIS_FIRST] >> m_aAutoValues[AXIS_FIRST];
        // m_bAuto already holds the loaded mode, so SetAuto only repoints the in-force values, and
        // the thresholds need the explicit call.
        SetAuto(m_bAuto);
        PrecalculateThresholds();
    }
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
