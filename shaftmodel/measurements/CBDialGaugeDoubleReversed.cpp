/*
 * Turns two four-reading sets, plus sags, the plane distance D, the distance D2 and a coupling
 * length, into angles and offsets at the coupling centre, and back again. Each scalar input and
 * result sits behind one bit of EDoubleReversedParameters and is reached through ScalarParameter,
 * so SetParameters and CheckParameters handle whole groups with one mask; the readings take the
 * low eight bits. Calculate and Recalculate both need D2, D and a defined length; Calculate also
 * needs every reading and Recalculate all four results. The overloads with arguments store their
 * inputs first, so those inputs stay set for later calls.
 */
#include "shaftmodel/measurements/CBDialGaugeDoubleReversed.h"

#include "common/CJXUnit.h"

namespace {

const double kReversedU = CJXUnit::UNDEFINED_VALUE;

// Sag is optional: an undefined sag counts as no sag.
double ReversedSagOrZero(double sag)
{
    return sag == kReversedU ? 0.0 : sag;
}

} // namespace

CBDialGaugeDoubleReversed::CBDialGaugeDoubleReversed(QObject* parent, const char* name)
    : CBObject(parent, name)
    , m_dSagFirst(kReversedU)
    , m_dSagSecond(kReversedU)
    , m_dD2(kReversedU)
    , m_dD(kReversedU)
    , m_dVerticalAngle(kReversedU)
    , m_dVerticalOffset(kReversedU)
    , m_dHorizontalAngle(kReversedU)
    , m_dHorizontalOffset(kReversedU)
    , m_dLength(0.0)
{
    for (int i = 0; i < NUMBER_OF_READINGS; ++i) {
        m_aMR[i].SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
        m_aSR[i].SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    }
    // Marks all readings and every scalar parameter undefined; the length has no parameter bit and
    // keeps its 0.0.
    SetParameters(PARAMETERS_ALL, kReversedU);
}

CBDialGaugeDoubleReversed::~CBDialGaugeDoubleReversed() = default;

void CBDialGaugeDoubleReversed::SetMeasurementParameters(
    double sagFirst, double sagSecond, double d2, double d, double length)
{
    m_dSagFirst = sagFirst;
    m_dSagSecond = sagSecond;
    m_dD2 = d2;
    m_dD = d;
    m_dLength = length;
}

bool CBDialGaugeDoubleReversed::Calculate()
{
    // Sags are not in the mask; an undefined sag is handled by ReversedSagOrZero.
    if (!CheckParameters(PARAMETERS_READINGS | PARAMETER_D2 | PARAMETER_D) || m_dLength == kReversedU)
        return false;
    const double sagFirst = ReversedSagOrZero(m_dSagFirst);
    const double sagSecond = ReversedSagOrZero(m_dSagSecond);
    // Normalises the stored sets in place, so anyone reading them back afterwards sees the
    // normalised values.
    if (!IsReadingsNormalized(m_aMR))
        NormalizeReadings(m_aMR);
    if (!IsReadingsNormalized(m_aSR))
        NormalizeReadings(m_aSR);
    // Each term is half a rim difference; the vertical terms take reading 0 minus reading 2 plus
    // that gauge's sag.
    const double sV = (m_aSR[0].GetValue() - m_aSR[2].GetValue() + sagSecond) / 2.0;
    const double mV = (m_aMR[0].GetValue() - m_aMR[2].GetValue() + sagFirst) / 2.0;
    const double sH = (m_aSR[1].GetValue() - m_aSR[3].GetValue()) / 2.0;
    const double mH = (m_aMR[1].GetValue() - m_aMR[3].GetValue()) / 2.0;
    // Results are cleared before the D test, so with D zero the call succeeds but leaves all four
    // results undefined instead of dividing by zero.
    SetParameters(PARAMETERS_RESULTS, kReversedU);
    if (m_dD == 0.0)
        return true;
    // b reduces to D2 plus half the length. Example: D 200, D2 50 and length 100 give b 100; with
    // sV 0.1 and mV 0.3 the vertical angle is -0.4/200 = -0.002 and the vertical offset is 0.1 -
    // 0.4*100/200 = -0.1.
    const double b = m_dD - (m_dD - m_dD2 - m_dLength / 2.0);
    m_dHorizontalAngle = -(sH + mH) / m_dD;
    m_dVerticalAngle = -(sV + mV) / m_dD;
    m_dHorizontalOffset = sH - (sH + mH) * b / m_dD;
    m_dVerticalOffset = sV - (sV + mV) * b / m_dD;
    return true;
}

bool CBDialGaugeDoubleReversed::Recalculate()
{
    if (!CheckParameters(PARAMETER_D2 | PARAMETER_D | PARAMETERS_RESULTS) || m_dLength == kReversedU)
        return false;
    const double sagFirst = ReversedSagOrZero(m_dSagFirst);
    const double sagSecond = ReversedSagOrZero(m_dSagSecond);
    // a is D minus D2 minus half the length, and b is D minus a, the same b that Calculate uses.
    const double a = m_dD - m_dD2 - m_dLength / 2.0;
    const double b = m_dD - a;
    const double mV2 = 2.0 * (m_dVerticalOffset + a * m_dVerticalAngle) + sagFirst;
    const double mH2 = 2.0 * (m_dHorizontalOffset + a * m_dHorizontalAngle);
    const double sV2 = -2.0 * (m_dVerticalOffset - b * m_dVerticalAngle) + sagSecond;
    const double sH2 = -2.0 * (m_dHorizontalOffset - b * m_dHorizontalAngle);
    // Each set is rebuilt in a scratch array and copied over only when some reading differs by
    // more than COMPARE_TOLERANCE, so readings that already match the results are left as they
    // are.
    CBValue scratch[4];
    SetRecalculatedValues(scratch, mV2, mH2);
    if (!CompareReadings(scratch[0].GetValue(), scratch[1].GetValue(), scratch[2].GetValue(),
            scratch[3].GetValue(), m_aMR))
        SetMR(scratch);
    SetRecalculatedValues(scratch, sV2, sH2);
    if (!CompareReadings(scratch[0].GetValue(), scratch[1].GetValue(), scratch[2].GetValue(),
            scratch[3].GetValue(), m_aSR))
        SetSR(scratch);
    return true;
}

bool CBDialGaugeDoubleReversed::Calculate(double sagFirst, double sagSecond, double d2, double d, double length)
{
    SetMeasurementParameters(sagFirst, sagSecond, d2, d, length);
    return Calculate();
}

bool CBDialGaugeDoubleReversed::Recalculate(
    double sagFirst, double sagSecond, double d2, double d, double length)
{
    SetMeasurementParameters(sagFirst, sagSecond, d2, d, length);
    return Recalculate();
}

double* CBDialGaugeDoubleReversed::ScalarParameter(int bit)
{
    // Shares the switch of the const overload rather than repeating it.
    return const_cast<double*>(static_cast<const CBDialGaugeDoubleReversed*>(this)->ScalarParameter(bit));
}

const double* CBDialGaugeDoubleReversed::ScalarParameter(int bit) const
{
    switch (bit) {
    case PARAMETER_SAG_FIRST:
        return &m_dSagFirst;
    case PARAMETER_SAG_SECOND:
        return &m_dSagSecond;
    case PARAMETER_D2:
        return &m_dD2;
    case PARAMETER_D:
        return &m_dD;
    case PARAMETER_VERTICAL_OFFSET:
        return &m_dVerticalOffset;
    case PARAMETER_HORIZONTAL_OFFSET:
        return &m_dHorizontalOffset;
    case PARAMETER_VERTICAL_ANGLE:
        return &m_dVerticalAngle;
    case PARAMETER_HORIZONTAL_ANGLE:
        return &m_dHorizontalAngle;
    default:
        return nullptr;
    }
}

double CBDialGaugeDoubleReversed::GetParameter(EDoubleReversedParameters parameter) const
{
    for (int i = 0; i < NUMBER_OF_READINGS; ++i) {
        // PARAMETER_M0 << i walks 0x1 to 0x8 and PARAMETER_S0 << i walks 0x10 to 0x80, mapping a
        // reading bit to its slot.
        if (parameter == (PARAMETER_M0 << i))
            return m_aMR[i].GetValue();
        if (parameter == (PARAMETER_S0 << i))
            return m_aSR[i].GetValue();
    }
    const double* value = ScalarParameter(parameter);
    return value ? *value : kReversedU;
}

void CBDialGaugeDoubleReversed::SetParameters(int mask, double value)
{
    for (int i = 0; i < NUMBER_OF_READINGS; ++i) {
        if (mask & (PARAMETER_M0 << i))
            m_aMR[i] = value;
        if (mask & (PARAMETER_S0 << i))
            m_aSR[i] = value;
    }
    // Every bit from PARAMETER_SAG_FIRST to PARAMETER_HORIZONTAL_ANGLE has a case in
    // ScalarParameter, so this dereference never meets null.
    for (int bit = PARAMETER_SAG_FIRST; bit <= PARAMETER_HORIZONTAL_ANGLE; bit <<= 1)
        if (mask & bit)
            *ScalarParameter(bit) = value;
}

bool CBDialGaugeDoubleReversed::CheckParameters(int mask) const
{
    // Walks all sixteen bits and fails on the first masked parameter that is undefined.
    for (int bit = PARAMETER_M0; bit <= PARAMETER_HORIZONTAL_ANGLE; bit <<= 1)
        if ((mask & bit) && GetParameter(EDoubleReversedParameters(bit)) == kReversedU)
            return false;
    return true;
}

void CBDialGaugeDoubleReversed::SetMR(const CBValue (&readings)[4])
{
    for (int i = 0; i < NUMBER_OF_READINGS; ++i)
        m_aMR[i] = readings[i];
}

void CBDialGaugeDoubleReversed::SetSR(const CBValue (&readings)[4])
{
    for (int i = 0; i < NUMBER_OF_READINGS; ++i)
        m_aSR[i] = readings[i];
}

void CBDialGaugeDoubleReversed::GetMR(CBValue (&readings)[4]) const
{
    for (int i = 0; i < NUMBER_OF_READINGS; ++i)
        readings[i] = m_aMR[i];
}

void CBDialGaugeDoubleReversed::GetSR(CBValue (&readings)[4]) const
{
    for (int i = 0; i < NUMBER_OF_READINGS; ++i)
        readings[i] = m_aSR[i];
}
