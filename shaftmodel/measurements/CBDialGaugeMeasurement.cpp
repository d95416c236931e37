/*
 * Holds one dial-gauge measurement, made of four axial and four radial readings plus a set-up
 * object with dimensions and sags, and derives the coupling's angle and offset per direction from
 * them. Check tests the set-up and readings before any result is given. The reverse-indicator
 * set-up hands the axial readings as the first set and the radial readings as the second to
 * CBDialGaugeDoubleReversed, while the rim-and-face set-ups use closed arcsine and sine formulas.
 * CalculateValuesFromCouplingResults runs the other way and writes the readings a given result
 * would produce. Reading changes are forwarded as signalModified, and Serialize handles the base
 * data, both reading tables and the set-up in one fixed order.
 */
#include "shaftmodel/measurements/CBDialGaugeMeasurement.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBErrorHandler.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"
#include "shaftmodel/train/CBCoupling.h"

#include <QSignalBlocker>

#include <cmath>

namespace {

const double kGaugeU = CJXUnit::UNDEFINED_VALUE;
const long kGaugeMsgNoOffsetDistance = 330000;
const long kGaugeMsgNoCouplingDistance = 330001;
const long kGaugeMsgZeroDistance = 330002;
const long kGaugeMsgNoFaceRadius = 330003;
const long kGaugeMsgZeroFaceRadius = 330004;
const long kGaugeMsgNoReading = 330005;
const long kGaugeMsgOutOfRange = 340001;

const CBBaseMeasurement::EMeasurementMode kGaugeMode = CBBaseMeasurement::EMeasurementMode(5);
const CBBaseMeasurement::EReferenceType kGaugeReference = CBBaseMeasurement::EReferenceType(1);
const CBBaseMeasurement::EReliability kGaugeReliable = CBBaseMeasurement::EReliability(3);
const CBBaseMeasurement::EReliability kGaugeUnreliable = CBBaseMeasurement::EReliability(2);

// An undefined value stands for zero; this is used for sags and for offsets that were not given.
double GaugeOrZero(double value)
{
    return value == kGaugeU ? 0.0 : value;
}

} // namespace

CBDialGaugeMeasurement::CBDialGaugeMeasurement(CBObject* parent, const char* name)
    : CBBaseMeasurement(parent, name)
    , m_GaugeSetup(this)
    , m_DoubleReversedCalculator(nullptr, "m_DoubleReversedCalculator")
    , m_bUseTargetDimensions(false)
{
    Init();
}

CBDialGaugeMeasurement::CBDialGaugeMeasurement(
    const CBDialGaugeMeasurement* source, CBObject* parent, const char* name)
    : CBBaseMeasurement(source, parent, name)
    , m_GaugeSetup(this)
    , m_DoubleReversedCalculator(nullptr, "m_DoubleReversedCalculator")
    , m_bUseTargetDimensions(false)
{
    // Init first gives the readings their representation, validator and connections; with no
    // source the object stays a fresh one.
    Init();
    if (!source)
        return;
    CopyGaugeSetup(*source);
    m_bUseTargetDimensions = source->m_bUseTargetDimensions;
    CopyReadings(*source);
}

CBDialGaugeMeasurement::~CBDialGaugeMeasurement()
{
    // Removes every connection from the readings to this object before the members are destroyed.
    for (CBValue* set : { m_aAxial, m_aRadial })
        for (int i = 0; i < NUMBER_OF_READINGS; ++i)
            disconnect(&set[i], nullptr, this, nullptr);
}

void CBDialGaugeMeasurement::Init()
{
    m_bUseTargetDimensions = false;
    {
        // The blocker keeps the mode and reference changes from emitting signalModified during
        // set-up.
        const QSignalBlocker blocker(this);
        SetMeasurementMode(kGaugeMode);
        SetReferenceType(kGaugeReference);
    }
    for (CBValue* set : { m_aAxial, m_aRadial }) {
        for (int i = 0; i < NUMBER_OF_READINGS; ++i) {
            set[i].SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
            set[i].SetValidateMethod(&CBDialGaugeMeasurement::ValidateReading, this);
            // UniqueConnection keeps a repeated Init from connecting the same reading twice.
            connect(&set[i], &CBBaseValue::signalModified, this, &CBObject::signalModified,
                Qt::UniqueConnection);
        }
    }
}

void CBDialGaugeMeasurement::CopyReadings(const CBDialGaugeMeasurement& source)
{
    for (int i = 0; i < NUMBER_OF_READINGS; ++i) {
        m_aAxial[i] = source.m_aAxial[i];
        m_aRadial[i] = source.m_aRadial[i];
    }
}

CBDialGaugeMeasurement& CBDialGaugeMeasurement::operator=(const CBDialGaugeMeasurement& other)
{
    // Self-assignment returns at once and sends no signal.
    if (this == &other)
        return *this;
    CopyGaugeSetup(other);
    CopyReadings(other);
    CBBaseMeasurement::operator=(other);
    m_bUseTargetDimensions = other.m_bUseTargetDimensions;
    // One signal is sent after every part has been copied.
    emit signalModified();
    return *this;
}

// Set-up and readings

void CBDialGaugeMeasurement::SetDimension(
    CBDialGaugeSetup::EDimensionMeaning meaning, double value, const QString& text)
{
    m_GaugeSetup.SetDimension(meaning, value, text);
}

void CBDialGaugeMeasurement::SetSag(CBDialGaugeSetup::ESagType sag, double value, const QString& text)
{
    m_GaugeSetup.SetSag(sag, value, text);
}

void CBDialGaugeMeasurement::ClearSetup()
{
    m_GaugeSetup.ClearSetup();
    // Resets the reference type to the value Init uses, without sending a signal.
    const QSignalBlocker blocker(this);
    SetReferenceType(kGaugeReference);
}

void CBDialGaugeMeasurement::SetReadingAxial(EReadingPosition position, double value, const QString& text)
{
    // When value and text are already equal, nothing is changed and no signal is sent.
    if (m_aAxial[position].IsEqual(value, text))
        return;
    m_aAxial[position].SetValueAndString(value, text);
    emit signalModified();
}

void CBDialGaugeMeasurement::SetReadingRadial(EReadingPosition position, double value, const QString& text)
{
    if (m_aRadial[position].IsEqual(value, text))
        return;
    m_aRadial[position].SetValueAndString(value, text);
    emit signalModified();
}

bool CBDialGaugeMeasurement::IsReadingAnythingDefined() const
{
    for (int i = 0; i < NUMBER_OF_READINGS; ++i)
        if (m_aAxial[i].IsDefined() || m_aRadial[i].IsDefined())
            return true;
    return false;
}

bool CBDialGaugeMeasurement::Normalize()
{
    // Only the eight readings must be defined here; the set-up dimensions are not tested.
    if (!Check(true))
        return false;
    bool changed = false;
    // Each set is normalised on its own and one signal is sent if either changed; the result is
    // true even when both were already normalised.
    for (CBValue(*set)[4] : { &m_aAxial, &m_aRadial }) {
        if (!IsReadingsNormalized(*set)) {
            NormalizeReadings(*set);
            changed = true;
        }
    }
    if (changed)
        emit signalModified();
    return true;
}

bool CBDialGaugeMeasurement::IsNormalized() const
{
    return IsReadingsNormalized(m_aAxial) && IsReadingsNormalized(m_aRadial);
}

void CBDialGaugeMeasurement::StopMeasurement()
{
    // Fills each undefined reading with zero and empty text, keeps the defined ones, and signals
    // even when nothing was filled.
    for (CBValue* set : { m_aAxial, m_aRadial })
        for (int i = 0; i < NUMBER_OF_READINGS; ++i)
            if (!set[i].IsDefined())
                set[i].SetValueAndString(0.0, QStringLiteral(""));
    emit signalModified();
}

void CBDialGaugeMeasurement::ClearMeasurementData()
{
    for (CBValue* set : { m_aAxial, m_aRadial })
        for (int i = 0; i < NUMBER_OF_READINGS; ++i)
            set[i].SetUndefined();
    emit signalModified();
}

bool CBDialGaugeMeasurement::ValidateReading(void* value, void*, QString& message)
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    // A null value or missing settings fails with the no-value message assigned to message, not
    // appended.
    if (!value || !settings) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    const CJXUnit::ESystemDistanceUnit unit = settings->GetCurrentDistanceUnit();
    double low = 0.0;
    double high = 0.0;
    // Metric readings must lie in -100..100, and inch-mils or inch-thou readings in -4000..4000;
    // any other unit leaves both bounds at 0, so only 0 passes. Both bounds are inclusive.
    if (unit == CJXUnit::SYSTEM_METRIC) {
        low = -100.0;
        high = 100.0;
    } else if (unit == CJXUnit::SYSTEM_INCH_MILS || unit == CJXUnit::SYSTEM_INCH_THOU) {
        low = -4000.0;
        high = 4000.0;
    }
    if (CBValidator::IsInRange(*static_cast<double*>(value), low, high, true, true))
        return true;
    const int precision = CJXUnit::GetPrecision(unit);
    // The out-of-range text is appended to message, with both bounds shown at the unit's
    // precision.
    message += g_Translator.GetString(int(kGaugeMsgOutOfRange))
                   .arg(low, 0, CBValidator::DISPLAY_FORMAT, precision, QLatin1Char(' '))
                   .arg(high, 0, CBValidator::DISPLAY_FORMAT, precision, QLatin1Char(' '));
    return false;
}

// Results

bool CBDialGaugeMeasurement::Check()
{
    return Check(false);
}

bool CBDialGaugeMeasurement::Check(bool readingsOnly)
{
    QString text;
    long failed = 0;
    // Every failure appends its translated text, but only the last id stays in failed and is
    // reported as the error.
    const auto fail = [&text, &failed](long id) {
        text += g_Translator.GetString(int(id));
        failed = id;
    };
    // readingsOnly skips the set-up tests, which is what Normalize needs.
    if (!readingsOnly) {
        const CBValue& offsetDistance = m_GaugeSetup.GetDimension(CBDialGaugeSetup::DIMENSION_OFFSET_DISTANCE);
        if (!offsetDistance.IsDefined())
            fail(kGaugeMsgNoOffsetDistance);
        // Reverse indicator needs the coupling distance and a non-zero offset distance, which the
        // calculator divides by as D; the rim-and-face set-ups need a defined, non-zero face
        // radius, the divisor in CalculateRimFaceAngle.
        if (GetGaugeSetupType() == CBDialGaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR) {
            if (!m_GaugeSetup.GetDimension(CBDialGaugeSetup::DIMENSION_COUPLING_DISTANCE).IsDefined())
                fail(kGaugeMsgNoCouplingDistance);
            else if (offsetDistance.GetValue() == 0.0)
                fail(kGaugeMsgZeroDistance);
        } else {
            const CBValue& radius = m_GaugeSetup.GetDimension(CBDialGaugeSetup::DIMENSION_FACE_RADIUS);
            if (!radius.IsDefined())
                fail(kGaugeMsgNoFaceRadius);
            else if (radius.GetValue() == 0.0)
                fail(kGaugeMsgZeroFaceRadius);
        }
    }
    // A missing reading in either set gives one message, not eight.
    for (int i = 0; i < NUMBER_OF_READINGS; ++i) {
        if (!m_aAxial[i].IsDefined() || !m_aRadial[i].IsDefined()) {
            fail(kGaugeMsgNoReading);
            break;
        }
    }
    if (!failed)
        return true;
    // The error is set only on failure; success leaves any earlier error in place.
    SetError(CBErrorHandler::KIND_CHECK, failed, QStringLiteral("Check"), text);
    return false;
}

CBBaseMeasurement::EReliability CBDialGaugeMeasurement::GetReliability()
{
    if (Check())
        return kGaugeReliable;
    // The check's error is no error of the caller's.
    const long error = GetLastError(true);
    // Clears the translator's record of that error as well.
    g_Translator.GetLastError(error, true);
    return kGaugeUnreliable;
}

long CBDialGaugeMeasurement::GetNumberOfMeasuredPoints(bool) const
{
    // Either all four points count or none do. The const_cast is needed because GetReliability
    // runs Check, which can record an error.
    return const_cast<CBDialGaugeMeasurement*>(this)->GetReliability() == kGaugeReliable ? 4 : 0;
}

EDirection CBDialGaugeMeasurement::GetOppositeDirection(EDirection direction)
{
    // Any direction other than X maps to X.
    return direction == DIRECTION_X ? DIRECTION_Y : DIRECTION_X;
}

double CBDialGaugeMeasurement::CalculateAngle(EDirection direction)
{
    // Check runs on every call, and the reverse-indicator path reruns the whole calculation, so
    // asking for both directions computes everything twice.
    if (!Check())
        return kGaugeU;
    if (GetGaugeSetupType() == CBDialGaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR) {
        if (!CalculateReversed())
            return kGaugeU;
        // X takes the horizontal result, and every other direction takes the vertical one.
        return m_DoubleReversedCalculator.GetParameter(direction == DIRECTION_X
                ? CBDialGaugeDoubleReversed::PARAMETER_HORIZONTAL_ANGLE
                : CBDialGaugeDoubleReversed::PARAMETER_VERTICAL_ANGLE);
    }
    return CalculateRimFaceAngle(direction);
}

double CBDialGaugeMeasurement::CalculateOffset(EDirection direction)
{
    double angle = kGaugeU;
    // GetAngle demands angles in both directions, so an offset is given only when both angles
    // exist; the angle value itself feeds only the rim-and-face formula.
    if (!Check() || !GetAngle(angle, direction))
        return kGaugeU;
    if (GetGaugeSetupType() == CBDialGaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR) {
        if (!CalculateReversed())
            return kGaugeU;
        return m_DoubleReversedCalculator.GetParameter(direction == DIRECTION_X
                ? CBDialGaugeDoubleReversed::PARAMETER_HORIZONTAL_OFFSET
                : CBDialGaugeDoubleReversed::PARAMETER_VERTICAL_OFFSET);
    }
    const CBDialGaugeSetup::EDialGaugeSetupType type = GetGaugeSetupType();
    // The offset sign is +1 for rim-and-face set-ups 1 and 2 and -1 for every other type.
    const double sign = (type == CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_1
                            || type == CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_2)
        ? 1.0
        : -1.0;
    const double sag = GaugeOrZero(m_GaugeSetup.GetSag(CBDialGaugeSetup::SAG_RADIAL).GetValue());
    const double d0 = m_GaugeSetup.GetDimension(CBDialGaugeSetup::DIMENSION_OFFSET_DISTANCE).GetValue();
    // Example: set-up 1, direction X, radial readings 1 and 3 of 0.3 and 0.1, offset distance 100
    // and angle 0.001 give 0.2/2 + 100*sin(0.001), about 0.2.
    const double rim = direction == DIRECTION_X ? m_aRadial[1].GetValue() - m_aRadial[3].GetValue()
                                                : m_aRadial[0].GetValue() - m_aRadial[2].GetValue() + sag;
    return sign * rim / 2.0 + sign * d0 * std::sin(angle);
}

double CBDialGaugeMeasurement::CalculateRimFaceAngle(EDirection direction)
{
    const CBDialGaugeSetup::EDialGaugeSetupType type = GetGaugeSetupType();
    // The angle sign is -1 for rim-and-face set-ups 2 and 4 and +1 otherwise.
    const double sign = (type == CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_2
                            || type == CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_4)
        ? -1.0
        : 1.0;
    const double sag = GaugeOrZero(m_GaugeSetup.GetSag(CBDialGaugeSetup::SAG_AXIAL).GetValue());
    const double d1 = m_GaugeSetup.GetDimension(CBDialGaugeSetup::DIMENSION_FACE_RADIUS).GetValue();
    const double face = direction == DIRECTION_X ? m_aAxial[3].GetValue() - m_aAxial[1].GetValue()
                                                 : m_aAxial[2].GetValue() - m_aAxial[0].GetValue() - sag;
    // Half the face difference over the face radius is the sine of the angle; Check has already
    // ruled out a zero radius. Example: a face difference of 0.2 with radius 100 gives x 0.001 and
    // an angle of about 0.001 rad; a value beyond ±1 has no arcsine and yields undefined.
    const double x = face / (2.0 * d1);
    if (x < -1.0 || x > 1.0)
        return kGaugeU;
    return sign * std::asin(x);
}

double CBDialGaugeMeasurement::CouplingLengthForReversed() const
{
    // Only cardan and spacer couplings supply a length here; no coupling, or any other type, gives
    // 0.0.
    const CBCoupling* coupling = GetCoupling();
    if (!coupling)
        return 0.0;
    const CBBaseCoupling& values = *coupling;
    const CBBaseCoupling::ECouplingType type = values.GetCouplingType();
    if (type != CBBaseCoupling::CT_CARDAN && type != CBBaseCoupling::CT_SPACER)
        return 0.0;
    // The flag chooses the target coupling length over the current total length.
    if (m_bUseTargetDimensions) {
        const CBBaseCoupling& target = coupling->GetTarget();
        return target.GetCouplingLength().GetValue();
    }
    return const_cast<CBCoupling*>(coupling)->GetTotalLength();
}

bool CBDialGaugeMeasurement::CalculateReversed()
{
    // Axial readings become the first set and radial readings the second; the calculator
    // normalises its own copies, not these members. Axial sag is passed as the first sag, coupling
    // distance as D2 and offset distance as D.
    m_DoubleReversedCalculator.SetMR(m_aAxial);
    m_DoubleReversedCalculator.SetSR(m_aRadial);
    return m_DoubleReversedCalculator.Calculate(m_GaugeSetup.GetSag(CBDialGaugeSetup::SAG_AXIAL).GetValue(),
        m_GaugeSetup.GetSag(CBDialGaugeSetup::SAG_RADIAL).GetValue(),
        m_GaugeSetup.GetDimension(CBDialGaugeSetup::DIMENSION_COUPLING_DISTANCE).GetValue(),
        m_GaugeSetup.GetDimension(CBDialGaugeSetup::DIMENSION_OFFSET_DISTANCE).GetValue(),
        CouplingLengthForReversed());
}

bool CBDialGaugeMeasurement::GetAngle(double& angle, EDirection direction)
{
    // The opposite direction is tried first, so one missing angle makes both directions fail.
    if (CalculateAngle(GetOppositeDirection(direction)) == kGaugeU) {
        angle = kGaugeU;
        return false;
    }
    angle = CalculateAngle(direction);
    return angle != kGaugeU;
}

bool CBDialGaugeMeasurement::GetOffset(double& offset, EDirection direction)
{
    // As in GetAngle, both offsets must exist before either is returned.
    if (CalculateOffset(GetOppositeDirection(direction)) == kGaugeU) {
        offset = kGaugeU;
        return false;
    }
    offset = CalculateOffset(direction);
    return offset != kGaugeU;
}

bool CBDialGaugeMeasurement::CalculateValuesFromCouplingResults(
    double angleHorizontal, double angleVertical, double offsetHorizontal, double offsetVertical)
{
    const CBDialGaugeSetup::EDialGaugeSetupType type = GetGaugeSetupType();
    const double sagAxial = m_GaugeSetup.GetSag(CBDialGaugeSetup::SAG_AXIAL).GetValue();
    const double sagRadial = m_GaugeSetup.GetSag(CBDialGaugeSetup::SAG_RADIAL).GetValue();
    const double d0 = m_GaugeSetup.GetDimension(CBDialGaugeSetup::DIMENSION_OFFSET_DISTANCE).GetValue();
    bool done = false;
    // Loads the four results into the calculator, inverts them, and copies both reading sets back
    // only on success; Recalculate fails if any result, D2, D or the length is undefined.
    if (type == CBDialGaugeSetup::DIAL_GAUGE_SETUP_REVERSE_INDICATOR) {
        if (IsDialGaugeSetupDefined()) {
            CBDialGaugeDoubleReversed& calculator = m_DoubleReversedCalculator;
            calculator.SetParameters(CBDialGaugeDoubleReversed::PARAMETER_HORIZONTAL_ANGLE, angleHorizontal);
            calculator.SetParameters(CBDialGaugeDoubleReversed::PARAMETER_VERTICAL_ANGLE, angleVertical);
            calculator.SetParameters(CBDialGaugeDoubleReversed::PARAMETER_HORIZONTAL_OFFSET, offsetHorizontal);
            calculator.SetParameters(CBDialGaugeDoubleReversed::PARAMETER_VERTICAL_OFFSET, offsetVertical);
            done = calculator.Recalculate(sagAxial, sagRadial,
                m_GaugeSetup.GetDimension(CBDialGaugeSetup::DIMENSION_COUPLING_DISTANCE).GetValue(), d0,
                CouplingLengthForReversed());
            if (done) {
                calculator.GetMR(m_aAxial);
                calculator.GetSR(m_aRadial);
            }
        }
    } else if (IsDialGaugeSetupDefined() && angleHorizontal != kGaugeU && angleVertical != kGaugeU) {
        const double oH = GaugeOrZero(offsetHorizontal);
        const double oV = GaugeOrZero(offsetVertical);
        const double sa = (type == CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_2
                              || type == CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_4)
            ? -1.0
            : 1.0;
        const double d1 = m_GaugeSetup.GetDimension(CBDialGaugeSetup::DIMENSION_FACE_RADIUS).GetValue();
        // This is the inverse of CalculateRimFaceAngle: the face difference is 2*d1*sin(angle),
        // plus the axial sag for vertical. Example: d1 100 and vertical angle 0.001 give about
        // 0.2, written as readings 0, (0.2-h)/2, 0.2, (0.2+h)/2.
        const double axialV = 2.0 * d1 * std::sin(sa * angleVertical) + GaugeOrZero(sagAxial);
        const double axialH = 2.0 * d1 * std::sin(sa * angleHorizontal);
        // Rim-and-face set-ups 3 and 4 read the offset the other way round.
        const double so = (type == CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_3
                              || type == CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_4)
            ? 1.0
            : -1.0;
        // Each radial difference combines the angle term over the offset distance with twice the
        // signed offset; the vertical one adds the radial sag.
        const double radialV = 2.0 * (d0 * std::sin(angleVertical) + so * oV) + GaugeOrZero(sagRadial);
        const double radialH = 2.0 * (d0 * std::sin(angleHorizontal) + so * oH);
        SetRecalculatedValues(m_aAxial, axialV, axialH);
        SetRecalculatedValues(m_aRadial, radialV, radialH);
        done = true;
    }
    // Any failure leaves both sets undefined rather than keeping readings that no longer match.
    if (!done) {
        ResetReadings(m_aAxial);
        ResetReadings(m_aRadial);
    }
    return done;
}

// State, errors, archive

void CBDialGaugeMeasurement::SetState(int bits, bool recursive)
{
    // The set-up takes part only when the call is recursive; the same holds for ClearState and
    // ClearError.
    CBBaseMeasurement::SetState(bits, recursive);
    if (recursive)
        m_GaugeSetup.SetState(bits, true);
}

void CBDialGaugeMeasurement::ClearState(bool recursive)
{
    CBBaseMeasurement::ClearState(recursive);
    if (recursive)
        m_GaugeSetup.ClearState(true);
}

void CBDialGaugeMeasurement::ClearError(bool recursive)
{
    CBBaseMeasurement::ClearError(recursive);
    if (recursive)
        m_GaugeSetup.ClearError(true);
}

long CBDialGaugeMeasurement::GetRecursiveError(bool clear)
{
    // This object's own error comes first; the set-up is asked only when there is none.
    if (const long own = GetLastError(clear))
        return own;
    return m_GaugeSetup.GetRecursiveError(clear);
}

bool CBDialGaugeMeasurement::Serialize(CBArchive& archive)
{
    // Storing and loading share one order: base data, axial table, radial table, then set-up;
    // changing the order on one side breaks the match between stored and loaded data.
    if (Begin(archive, CLASS_ID) && CBBaseMeasurement::Serialize(archive)) {
        if (archive.IsStoring()) {
            archive.WriteBValueTable(m_aAxial, NUMBER_OF_READINGS);
            archive.WriteBValueTable(m_aRadial, NUMBER_OF_READINGS);
        } else {
            archive.ReadBValueTable(m_aAxial, NUMBER_OF_READINGS);
            archive.ReadBValueTable(m_aRadial, NUMBER_OF_READINGS);
        }
        m_GaugeSetup.Serialize(archive);
    }
    // End runs whether or not Begin succeeded, and success is judged only by the archive's error
    // state.
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
