/*
 * Keeps user-entered maximum tolerance values for a coupling: either one angle/offset pair for
 * every direction or, with separate vertical/horizontal tolerances on, one pair per direction.
 * Addressed maps every request to the DIRECTION_X pair unless separate mode is on, so in combined
 * mode Y reads and writes reach the X pair. Switching modes swaps the X pair with a parked pair,
 * so each mode keeps its own entries. Flip and ChangeTolerancesToPositiveValues read the four
 * shown values, rework them and write them back through SetValues.
 */
#include "shaftmodel/measurements/CBToleranceMaxValue.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXUnit.h"

#include <cmath>

namespace {

const double kMaxValueU = CJXUnit::UNDEFINED_VALUE;

// Keeps the not-set marker as it is, so flipping an empty field leaves it empty instead of turning
// it into a real number.
double MaxValueNegated(double value)
{
    return value == kMaxValueU ? kMaxValueU : -value;
}

bool MaxValueIsMetric()
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    return !settings || settings->GetCurrentDistanceUnit() == CJXUnit::SYSTEM_METRIC;
}

void MaxValueExchange(CBValue& a, CBValue& b)
{
    const CBValue parked(a);
    a = b;
    b = parked;
}

} // namespace

CBToleranceMaxValue::CBToleranceMaxValue(CBObject* parent, const char* name)
    : CBTolerance(parent, name)
{
    Init();
}

CBToleranceMaxValue::CBToleranceMaxValue(CBCoupling* coupling, CBObject* parent, const char* name)
    : CBTolerance(coupling, parent, name)
{
    Init();
}

// Init runs first, so a null source leaves the defaults; otherwise the mode flag and parked pair
// come from the source.
CBToleranceMaxValue::CBToleranceMaxValue(const CBToleranceMaxValue* source, CBObject* parent, const char* name)
    : CBTolerance(source, parent, name)
{
    Init();
    if (!source)
        return;
    m_bSeparateVH = source->m_bSeparateVH;
    m_ParkedAngle = source->m_ParkedAngle;
    m_ParkedOffset = source->m_ParkedOffset;
}

CBToleranceMaxValue::~CBToleranceMaxValue() = default;

void CBToleranceMaxValue::Init()
{
    m_bSeparateVH = false;
    m_ParkedAngle.SetValueAndString(0.0, QStringLiteral(""));
    m_ParkedOffset.SetValueAndString(0.0, QStringLiteral(""));
}

CBToleranceMaxValue& CBToleranceMaxValue::operator=(const CBToleranceMaxValue& other)
{
    if (this == &other)
        return *this;
    m_bSeparateVH = other.m_bSeparateVH;
    m_ParkedAngle = other.m_ParkedAngle;
    m_ParkedOffset = other.m_ParkedOffset;
    CBTolerance::operator=(other);
    return *this;
}

// In combined mode every direction resolves to DIRECTION_X, so asking for Y returns the shared
// pair.
bool CBToleranceMaxValue::GetFirstValue(double& value, EDirection direction, int level)
{
    return CBBaseCoupling::GetFirstValue(value, Addressed(direction), level);
}

bool CBToleranceMaxValue::GetSecondValue(double& value, EDirection direction, int level)
{
    return CBBaseCoupling::GetSecondValue(value, Addressed(direction), level);
}

bool CBToleranceMaxValue::SetValues(double first, double second, EDirection direction)
{
    return CBBaseCoupling::SetValues(first, second, Addressed(direction));
}

bool CBToleranceMaxValue::GetAngle(double& value, EDirection direction, int)
{
    value = GetAngleValue(Addressed(direction)).GetValue();
    return true;
}

// Single plain and cardan couplings report the not-set marker and false; other types read the
// addressed pair's offset.
bool CBToleranceMaxValue::GetOffset(double& value, EDirection direction, int)
{
    const ECouplingType type = GetCouplingType();
    if (type == CT_SINGLE_PLAIN || type == CT_CARDAN) {
        // These couplings have no offset limit.
        value = kMaxValueU;
        return false;
    }
    value = GetOffsetValue(Addressed(direction)).GetValue();
    return true;
}

// Both outputs start as not set and the read results are not checked, so a failed read leaves its
// value not set while the call still returns true.
bool CBToleranceMaxValue::GetYToleranceInCurrentUnitsValues(double& first, double& second, int level)
{
    first = kMaxValueU;
    second = kMaxValueU;
    double firstValue = kMaxValueU;
    double secondValue = kMaxValueU;
    GetFirstValue(firstValue, DIRECTION_Y, level);
    GetSecondValue(secondValue, DIRECTION_Y, level);
    FormatResultUnitValues(firstValue, secondValue, first, second);
    return true;
}

bool CBToleranceMaxValue::GetYToleranceInCurrentUnits(QString& first, QString& second, int level)
{
    first = CBBaseValue::EMPTY_STRING;
    second = CBBaseValue::EMPTY_STRING;
    double firstValue = kMaxValueU;
    double secondValue = kMaxValueU;
    if (!GetYToleranceInCurrentUnitsValues(firstValue, secondValue, level))
        return false;
    FormatResultUnitPrecision(firstValue, secondValue, first, second);
    return true;
}

void CBToleranceMaxValue::ResetValues()
{
    CBBaseCoupling::ResetValues();
    m_ParkedAngle.SetValueAndString(0.0, QStringLiteral(""));
    m_ParkedOffset.SetValueAndString(0.0, QStringLiteral(""));
}

// Only a real change swaps anything. Example: combined X angle 0.05 with parked 0; switching on
// shows 0 in X and parks 0.05; switching off brings 0.05 back.
void CBToleranceMaxValue::SetSeparateVHTolerances(bool on)
{
    if (on == m_bSeparateVH)
        return;
    m_bSeparateVH = on;
    MaxValueExchange(m_ParkedAngle, GetAngleValue(DIRECTION_X));
    MaxValueExchange(m_ParkedOffset, GetOffsetValue(DIRECTION_X));
    emit signalModified();
}

// Entries 0 and 1 are the first and second Y values, 2 and 3 the X ones. A failed read gives the
// marker, and positive takes absolute values of set ones only. Outside metric units all four are
// converted to mils.
void CBToleranceMaxValue::ReadShownValues(double& a1, double& b1, double& a0, double& b0, bool positive)
{
    double* values[4] = { &a1, &b1, &a0, &b0 };
    for (int i = 0; i < 4; ++i) {
        const EDirection direction = i < 2 ? DIRECTION_Y : DIRECTION_X;
        double value = kMaxValueU;
        const bool read = i % 2 == 0 ? GetFirstValue(value, direction, 0) : GetSecondValue(value, direction, 0);
        if (!read)
            value = kMaxValueU;
        if (positive && value != kMaxValueU)
            value = std::fabs(value);
        *values[i] = value;
    }
    if (!MaxValueIsMetric())
        for (double* value : values)
            *value = CJXUnit::Mm2Mils(*value);
}

// After the base flip, values change only for couplings other than short flex; the changed signal
// is emitted in every case.
void CBToleranceMaxValue::Flip()
{
    CBTolerance::Flip();
    const ECouplingType type = GetCouplingType();
    if (type != CT_SHORT_FLEX) {
        // Saved so the format can be restored once the values are rewritten.
        const ECouplingFormat format = GetCouplingFormat();
        // Both values as lengths, so that no angle unit is involved.
        SetCouplingFormat(type == CT_SPACER ? CF_OFFSET_LEFT_OFFSET_RIGHT : CF_GAP);
        double a1 = kMaxValueU;
        double b1 = kMaxValueU;
        double a0 = kMaxValueU;
        double b0 = kMaxValueU;
        ReadShownValues(a1, b1, a0, b0, false);
        // Spacer: the Y pair is swapped and negated, the X pair swapped, e.g. Y (0.1, 0.2) becomes
        // (-0.2, -0.1). Other types keep first values only: Y as read, X negated, second values
        // cleared.
        if (type == CT_SPACER) {
            SetValues(MaxValueNegated(b1), MaxValueNegated(a1), DIRECTION_Y);
            SetValues(b0, a0, DIRECTION_X);
        } else {
            SetValues(a1, kMaxValueU, DIRECTION_Y);
            SetValues(MaxValueNegated(a0), kMaxValueU, DIRECTION_X);
        }
        SetCouplingFormat(format);
    }
    EmitChangedSignal();
}

void CBToleranceMaxValue::ChangeTolerancesToPositiveValues()
{
    double a1 = kMaxValueU;
    double b1 = kMaxValueU;
    double a0 = kMaxValueU;
    double b0 = kMaxValueU;
    ReadShownValues(a1, b1, a0, b0, true);
    SetValues(a1, b1, DIRECTION_Y);
    SetValues(a0, b0, DIRECTION_X);
}

// Own fields follow the base part in the same order for storing and loading; success is taken from
// the archive's error state.
bool CBToleranceMaxValue::Serialize(CBArchive& archive)
{
    if (Begin(archive, CLASS_ID)) {
        if (CBTolerance::Serialize(archive)) {
            if (archive.IsStoring())
                archive << m_bSeparateVH << m_ParkedAngle << m_ParkedOffset;
            else
                archive >> m_bSeparateVH >> m_ParkedAngle >> m_ParkedOffset;
        }
        End(archive, CLASS_ID);
    }
    return archive.GetLastError(false) == 0;
}
