/*
 * Holds a measurement taken with a laser sensor that reports its own ellipse as the coefficient
 * pairs A and B plus an ellipse constant, and turns them into angle and offset per direction. When
 * those coefficients are incomplete, or when the owned CBEllipse has points, results come instead
 * from that ellipse, which is calculated on first use. A list of rotation angles, kept in the
 * order the points were taken, gives the swept arc and the quality grade. Every setter and list
 * change emits signalModified, and the ellipse's own signal is forwarded. Serialize writes and
 * reads the fields in one fixed order, so both branches must change together.
 */
#include "shaftmodel/measurements/CBBrixelMeasurement.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBErrorHandler.h"
#include "basemodel/CBTranslator.h"
#include "common/CJXMath.h"
#include "common/CJXUnit.h"
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"

#include <QFile>

#include <cmath>

namespace {

// Message number passed to SetError when the owned ellipse still cannot be calculated.
const long kBrixelMessageNotCalculated = 342000;
// Byte size of one stored angle, used to check a loaded angle count against the bytes left in the
// record.
const int kBrixelDoubleSize = 8;

bool BrixelUndefined(double value)
{
    return value == CJXUnit::UNDEFINED_VALUE;
}

// The record cannot hold what it claims: damage, not data.
void BrixelRefuseLength(CBArchive& archive)
{
    // An archive without a file gives an empty name in the message.
    const QString file = archive.GetFile() ? archive.GetFile()->fileName() : QString();
    archive.SetError(CBErrorHandler::KIND_FILE, CBArchive::ERROR_BAD_LENGTH,
        QStringLiteral("CBBrixelMeasurement::Serialize()"),
        g_Translator.GetString(int(CBArchive::ERROR_BAD_LENGTH)).arg(file));
}

} // namespace

// The ellipse has no parent, and its modification signal is forwarded as this measurement's own.
// ClearState(false) resets only this object's state, not the ellipse's.
CBBrixelMeasurement::CBBrixelMeasurement(CBObject* parent, const char* name)
    : CBSensorBaseMeasurement(parent, name)
    , m_Ellipse(nullptr, nullptr)
{
    InitFields();
    m_Ellipse.Restart();
    connect(&m_Ellipse, &CBObject::signalModified, this, &CBObject::signalModified);
    ClearState(false);
}

// The base copies its own part first; Copy then takes every field of this class and the ellipse. A
// null other leaves a fresh measurement.
CBBrixelMeasurement::CBBrixelMeasurement(const CBBrixelMeasurement* other, CBObject* parent, const char* name)
    : CBSensorBaseMeasurement(other, parent, name)
    , m_Ellipse(nullptr, nullptr)
{
    InitFields();
    m_Ellipse.Restart();
    connect(&m_Ellipse, &CBObject::signalModified, this, &CBObject::signalModified);
    ClearState(false);
    if (other)
        Copy(*other);
}

CBBrixelMeasurement::~CBBrixelMeasurement()
{
    // The ellipse outlives this body and reports its points' removal.
    disconnect(&m_Ellipse, nullptr, this, nullptr);
}

// Resets the coefficients to zero and the constants to their defaults, and empties the angle list
// and extended-range sums. The spacer length and the first-plane distance are not touched here, so
// ClearMeasurementData restores only what it saves around this call.
void CBBrixelMeasurement::InitFields()
{
    m_dARe = 0.0;
    m_dAIm = 0.0;
    m_dBRe = 0.0;
    m_dBIm = 0.0;
    m_dKRe = 0.0;
    m_dKIm = 0.0;
    m_dEllipseConstant = DEFAULT_ELLIPSE_CONSTANT;
    m_dAuxiliaryConstant = DEFAULT_AUXILIARY_CONSTANT;
    m_dDetectorOffset = DEFAULT_DETECTOR_OFFSET;
    m_iNumberOfEllipsePoints = 0;
    m_dStandardDeviation = CJXUnit::UNDEFINED_VALUE;
    m_dSensorDistanceOffset = CBGyrentaMeasurement::SENSOR_DISTANCE_OFFSET;
    m_iNumberOfExtendPoints = 0;
    for (double& sum : m_aExtendSums)
        sum = 0.0;
    m_iNumberOfMeasuredPoints = 0;
    m_RotationAngles.clear();
}

void CBBrixelMeasurement::Copy(const CBBrixelMeasurement& other)
{
    // Guards against copying into itself.
    if (&other == this)
        return;
    m_dARe = other.m_dARe;
    m_dAIm = other.m_dAIm;
    m_dBRe = other.m_dBRe;
    m_dBIm = other.m_dBIm;
    m_dKRe = other.m_dKRe;
    m_dKIm = other.m_dKIm;
    m_dEllipseConstant = other.m_dEllipseConstant;
    m_dAuxiliaryConstant = other.m_dAuxiliaryConstant;
    m_dDetectorOffset = other.m_dDetectorOffset;
    m_iNumberOfEllipsePoints = other.m_iNumberOfEllipsePoints;
    m_dStandardDeviation = other.m_dStandardDeviation;
    m_dSensorDistanceOffset = other.m_dSensorDistanceOffset;
    m_iNumberOfExtendPoints = other.m_iNumberOfExtendPoints;
    for (int i = 0; i < 4; ++i)
        m_aExtendSums[i] = other.m_aExtendSums[i];
    m_iNumberOfMeasuredPoints = other.m_iNumberOfMeasuredPoints;
    m_RotationAngles = other.m_RotationAngles;
    m_dSpacerLength = other.m_dSpacerLength;
    m_dDistanceBetweenFirstPlaneAndPosts = other.m_dDistanceBetweenFirstPlaneAndPosts;
    m_Ellipse = other.m_Ellipse;
}

CBBrixelMeasurement& CBBrixelMeasurement::operator=(const CBBrixelMeasurement& other)
{
    // The base part is assigned before this class's fields so that Copy overwrites anything the
    // base assignment touched.
    CBSensorBaseMeasurement::operator=(other);
    Copy(other);
    return *this;
}

void CBBrixelMeasurement::SetState(int bits, bool recursive)
{
    CBSensorBaseMeasurement::SetState(bits, recursive);
    // Only a recursive call reaches the ellipse.
    if (recursive)
        m_Ellipse.SetState(bits, recursive);
}

void CBBrixelMeasurement::ClearState(bool recursive)
{
    CBSensorBaseMeasurement::ClearState(recursive);
    if (recursive)
        m_Ellipse.ClearState(recursive);
}

void CBBrixelMeasurement::ClearError(bool recursive)
{
    CBSensorBaseMeasurement::ClearError(recursive);
    if (recursive)
        m_Ellipse.ClearError(recursive);
}

long CBBrixelMeasurement::GetRecursiveError(bool clear)
{
    // This object's own error wins; the ellipse is asked, and with clear=true cleared, only when
    // the own error is 0.
    const long own = GetLastError(clear);
    return own != 0 ? own : m_Ellipse.GetRecursiveError(clear);
}

template <typename T> void CBBrixelMeasurement::Store(T& field, T value)
{
    // Exact comparison, so setting an equal value emits no signal.
    if (field == value)
        return;
    field = value;
    emit signalModified();
}

void CBBrixelMeasurement::SetARealPart(double value)
{
    Store(m_dARe, value);
}

void CBBrixelMeasurement::SetAImaginaryPart(double value)
{
    Store(m_dAIm, value);
}

void CBBrixelMeasurement::SetBRealPart(double value)
{
    Store(m_dBRe, value);
}

void CBBrixelMeasurement::SetBImaginaryPart(double value)
{
    Store(m_dBIm, value);
}

void CBBrixelMeasurement::SetKRealPart(double value)
{
    Store(m_dKRe, value);
}

void CBBrixelMeasurement::SetKImaginaryPart(double value)
{
    Store(m_dKIm, value);
}

void CBBrixelMeasurement::SetEllipseConstant(double value)
{
    Store(m_dEllipseConstant, value);
}

void CBBrixelMeasurement::SetAuxiliaryConstant(double value)
{
    Store(m_dAuxiliaryConstant, value);
}

void CBBrixelMeasurement::SetDetectorOffset(double value)
{
    Store(m_dDetectorOffset, value);
}

void CBBrixelMeasurement::SetNumberOfEllipsePoints(int value)
{
    Store(m_iNumberOfEllipsePoints, value);
}

void CBBrixelMeasurement::SetStandardDeviation(double value)
{
    Store(m_dStandardDeviation, value);
}

void CBBrixelMeasurement::SetSpacerLength(double value)
{
    Store(m_dSpacerLength, value);
}

void CBBrixelMeasurement::SetDistanceBetweenFirstPlaneAndPosts(double distance)
{
    Store(m_dDistanceBetweenFirstPlaneAndPosts, distance);
}

// Rotation angles and extended range

void CBBrixelMeasurement::AddMeasuredPoint(double angle)
{
    // The counter grows together with the list, but RemoveMeasuredPoints does not reset it.
    m_RotationAngles.append(angle);
    ++m_iNumberOfMeasuredPoints;
    emit signalModified();
}

void CBBrixelMeasurement::RemoveMeasuredPoints()
{
    m_RotationAngles.clear();
    emit signalModified();
}

void CBBrixelMeasurement::SetNumberOfMeasuredPoints(int count)
{
    // Sets the counter without emitting signalModified.
    m_iNumberOfMeasuredPoints = count;
}

long CBBrixelMeasurement::GetNumberOfMeasuredPoints(bool) const
{
    // A positive counter wins; at 0 the sensor's ellipse point count is returned instead. The flag
    // is ignored.
    return m_iNumberOfMeasuredPoints > 0 ? m_iNumberOfMeasuredPoints : m_iNumberOfEllipsePoints;
}

void CBBrixelMeasurement::AddExtendPoint(double value1, double value2)
{
    // A shift with any undefined value is dropped entirely, with no count and no signal.
    if (BrixelUndefined(value1) || BrixelUndefined(value2))
        return;
    // The two-value form feeds only the first two sums; sums 2 and 3 stay as they are.
    m_aExtendSums[0] += value1;
    m_aExtendSums[1] += value2;
    ++m_iNumberOfExtendPoints;
    emit signalModified();
}

void CBBrixelMeasurement::AddExtendPoint(double value1, double value2, double value3, double value4)
{
    const double values[4] = { value1, value2, value3, value4 };
    // All four values are checked before any sum changes, so a rejected shift leaves the sums
    // consistent.
    for (double value : values)
        if (BrixelUndefined(value))
            return;
    for (int i = 0; i < 4; ++i)
        m_aExtendSums[i] += values[i];
    ++m_iNumberOfExtendPoints;
    emit signalModified();
}

void CBBrixelMeasurement::RemoveExtendPoint()
{
    for (double& sum : m_aExtendSums)
        sum = 0.0;
    m_iNumberOfExtendPoints = 0;
    emit signalModified();
}

void CBBrixelMeasurement::GetExtendPoint(double& sum1, double& sum2, double& sum3, double& sum4) const
{
    sum1 = m_aExtendSums[0];
    sum2 = m_aExtendSums[1];
    sum3 = m_aExtendSums[2];
    sum4 = m_aExtendSums[3];
}

void CBBrixelMeasurement::GetExtendPoint(double& sum1, double& sum2) const
{
    sum1 = m_aExtendSums[0];
    sum2 = m_aExtendSums[1];
}

// Swept arc and quality

void CBBrixelMeasurement::CalculateStartEndAngle(double& start, double& end, int skip) const
{
    start = CJXUnit::UNDEFINED_VALUE;
    end = CJXUnit::UNDEFINED_VALUE;
    // The skip most recent angles are left out; with skip equal to or above the count, both bounds
    // stay undefined.
    const int used = m_RotationAngles.count() - skip;
    if (used < 1)
        return;
    // The range starts as the first angle and widens step by step; angles already inside the range
    // are skipped.
    start = end = m_RotationAngles[0];
    for (int i = 1; i < used; ++i) {
        const double angle = m_RotationAngles[i];
        if (CJXMath::IsAngleBetweenRange(start, end, angle))
            continue;
        Q3ValueList<double> step;
        step.append(m_RotationAngles[i - 1]);
        step.append(angle);
        // The turning direction is taken from only the step between the previous and current
        // angle; it tells IsAngleCloserToStart which bound the new angle extends.
        const EMeasurementDirection direction = CBSensorBaseMeasurement::CalculateMeasurementDirection(step);
        if (CJXMath::IsAngleCloserToStart(start, end, angle, direction != MEASUREMENT_DIRECTION_DECREASING))
            start = angle;
        else
            end = angle;
    }
}

double CBBrixelMeasurement::GetRotateAngle(int skip) const
{
    if (m_RotationAngles.isEmpty())
        return 0.0;
    double start = 0.0;
    double end = 0.0;
    CalculateStartEndAngle(start, end, skip);
    // A negative bound gives 0.
    if (start < 0.0 || end < 0.0)
        return 0.0;
    const double arc = end - start;
    // An arc across zero wraps, e.g. start 350 and end 20 give -330 plus 360, so 30 degrees.
    return arc < 0.0 ? arc + 360.0 : arc;
}

double CBBrixelMeasurement::GetRotateStartAngle(int skip) const
{
    // A single angle is returned as both start and end without walking the list.
    if (m_RotationAngles.count() == 1)
        return m_RotationAngles[0];
    if (m_RotationAngles.isEmpty())
        return 0.0;
    double start = 0.0;
    double end = 0.0;
    CalculateStartEndAngle(start, end, skip);
    return start < 0.0 ? 0.0 : start;
}

double CBBrixelMeasurement::GetRotateEndAngle(int skip) const
{
    if (m_RotationAngles.count() == 1)
        return m_RotationAngles[0];
    if (m_RotationAngles.isEmpty())
        return 0.0;
    double start = 0.0;
    double end = 0.0;
    CalculateStartEndAngle(start, end, skip);
    return end < 0.0 ? 0.0 : end;
}

CBBaseMeasurement::EMeasurementDirection CBBrixelMeasurement::CalculateMeasurementDirection() const
{
    // Without angles the stored direction is returned unchanged.
    if (m_RotationAngles.isEmpty())
        return GetMeasurementDirection();
    return CBSensorBaseMeasurement::CalculateMeasurementDirection(m_RotationAngles);
}

CBQuality::EQuality CBBrixelMeasurement::GetQuality(long) const
{
    // Fewer than two angles always grade insufficient.
    const int count = m_RotationAngles.count();
    if (count <= 1)
        return CBQuality::QUALITY_INSUFFICIENT;
    const double rotation = std::fabs(GetRotateAngle(0));
    int goodCount = 5;
    int sufficientCount = 3;
    // Modes 2 and 6 need only four points for good, and modes 1 and 4 need four instead of three
    // for sufficient. For example, 65 degrees with three points grades sufficient in mode 0 but
    // insufficient in mode 1.
    switch (int(GetMeasurementMode())) {
    case 2:
    case 6:
        goodCount = 4;
        break;
    case 1:
    case 4:
        sufficientCount = 4;
        break;
    default:
        break;
    }
    // Good needs at least 70 degrees of arc, sufficient at least 60.
    if (rotation >= 70.0 && count >= goodCount)
        return CBQuality::QUALITY_GOOD;
    if (rotation >= 60.0 && count >= sufficientCount)
        return CBQuality::QUALITY_SUFFICIENT;
    return CBQuality::QUALITY_INSUFFICIENT;
}

// Results from the sensor's coefficients

bool CBBrixelMeasurement::GetAngle(double& angle, EDirection direction)
{
    // The ellipse constant is part of the check here, as it is the divisor's second term; the K
    // coefficients are not used.
    const bool complete = !BrixelUndefined(m_dARe) && !BrixelUndefined(m_dAIm) && !BrixelUndefined(m_dBRe)
        && !BrixelUndefined(m_dBIm) && !BrixelUndefined(m_dEllipseConstant);
    if (!complete) {
        // The owned ellipse is used only when it has points; otherwise the result is undefined.
        if (m_Ellipse.GetNumberOfMeasuredPoints(true) > 0)
            return GetAngleFromCalculatedEllipse(angle, direction);
        angle = CJXUnit::UNDEFINED_VALUE;
        return false;
    }
    angle = CJXUnit::UNDEFINED_VALUE;
    // An unknown sensor-to-laser distance is no number to divide by.
    const CBValue& laser = GetDistanceFromSensorToLaser();
    if (!laser.IsDefined())
        return false;
    // For example, A real 0.3, B real 0.1, laser distance 180 and constant 20 give an X angle of
    // 0.4 / 200 = 0.002.
    const double divisor = laser.GetValue() + m_dEllipseConstant;
    if (divisor == 0.0)
        return false;
    switch (direction) {
    case DIRECTION_X:
        angle = (m_dARe + m_dBRe) / divisor;
        return true;
    case DIRECTION_Y:
        angle = (m_dAIm - m_dBIm) / divisor;
        return true;
    }
    return false;
}

bool CBBrixelMeasurement::GetOffset(double& offset, EDirection direction)
{
    // Unlike GetAngle, this check leaves out the ellipse constant, so GetAngle may still take the
    // ellipse route below.
    if (BrixelUndefined(m_dARe) || BrixelUndefined(m_dAIm) || BrixelUndefined(m_dBRe)
        || BrixelUndefined(m_dBIm)) {
        if (m_Ellipse.GetNumberOfMeasuredPoints(true) > 0)
            return GetOffsetFromCalculatedEllipse(offset, direction);
        offset = CJXUnit::UNDEFINED_VALUE;
        return false;
    }
    double lever = DEFAULT_LEVER;
    const CBValue& laser = GetDistanceFromSensorToLaser();
    const CBValue& coupling = GetDistanceFromSensorToCoupling();
    // With both distances known, e.g. laser 180, coupling 100, detector offset 6.4 and spacer 10,
    // the lever is 180 - 100 - 6.4 + 5 = 78.6.
    if (laser.IsDefined() && coupling.IsDefined())
        lever = laser.GetValue() - coupling.GetValue() - m_dDetectorOffset + 0.5 * m_dSpacerLength;
    double angle = CJXUnit::UNDEFINED_VALUE;
    if (!GetAngle(angle, direction)) {
        offset = CJXUnit::UNDEFINED_VALUE;
        return false;
    }
    switch (direction) {
    case DIRECTION_X:
        // The lever times the angle, minus the A-minus-B difference; Y uses the sum of the
        // imaginary parts instead.
        offset = angle * lever - (m_dARe - m_dBRe);
        return true;
    case DIRECTION_Y:
        offset = angle * lever - (m_dAIm + m_dBIm);
        return true;
    }
    offset = CJXUnit::UNDEFINED_VALUE;
    return false;
}

bool CBBrixelMeasurement::GetResult(SCouplingResult& horizontal, SCouplingResult& vertical)
{
    // Here ellipse points take precedence over complete coefficients, the reverse of GetAngle and
    // GetOffset.
    if (m_Ellipse.GetNumberOfMeasuredPoints(true) > 0)
        return GetResultFromCalculatedEllipse(horizontal, vertical);
    // The chain stops at the first failure, leaving the remaining outputs as they were.
    return GetAngle(horizontal.angle, DIRECTION_X) && GetOffset(horizontal.offset, DIRECTION_X)
        && GetAngle(vertical.angle, DIRECTION_Y) && GetOffset(vertical.offset, DIRECTION_Y);
}

// Results from the measurement's own ellipse

bool CBBrixelMeasurement::GetAngleFromCalculatedEllipse(double& angle, EDirection direction)
{
    angle = CJXUnit::UNDEFINED_VALUE;
    // The ellipse is calculated only on first need; a second check tells whether the calculation
    // succeeded.
    if (!m_Ellipse.IsCalculated())
        m_Ellipse.CalculateEllipse();
    if (!m_Ellipse.IsCalculated()) {
        SetError(CBErrorHandler::KIND_CHECK, kBrixelMessageNotCalculated, QStringLiteral("Check"), QString());
        return false;
    }
    // A failed base Check ends the call with the angle left undefined.
    if (!Check())
        return false;
    angle = m_Ellipse.GetAngle(direction);
    if (BrixelUndefined(angle))
        return false;
    // A reversed laser flips the angle's sign.
    if (GetLaserPosition() == LASER_POSITION_REVERSED)
        angle = -angle;
    return true;
}

bool CBBrixelMeasurement::GetOffsetFromCalculatedEllipse(double& offset, EDirection direction)
{
    offset = CJXUnit::UNDEFINED_VALUE;
    if (!m_Ellipse.IsCalculated())
        m_Ellipse.CalculateEllipse();
    if (!m_Ellipse.IsCalculated()) {
        SetError(CBErrorHandler::KIND_CHECK, kBrixelMessageNotCalculated, QStringLiteral("Check"), QString());
        return false;
    }
    if (!Check())
        return false;
    const double measured = m_Ellipse.GetOffset(direction);
    const double angle = m_Ellipse.GetAngle(direction);
    // The distance is read before its definedness is checked below.
    const double distance = GetDistanceFromSensorToCoupling().GetValue();
    for (double value : { measured, angle, m_dSensorDistanceOffset, distance })
        if (BrixelUndefined(value))
            return false;
    const CBCoupling* coupling = GetCoupling();
    // Without a coupling no offset can be projected.
    if (!coupling)
        return false;
    offset = CBBaseCoupling::CalculateMeasuredOffsetToCoupling(measured, angle,
        distance + m_dSensorDistanceOffset, coupling->GetCouplingLength().GetValue(),
        coupling->GetCouplingType());
    return true;
}

bool CBBrixelMeasurement::GetResultFromCalculatedEllipse(
    SCouplingResult& horizontal, SCouplingResult& vertical)
{
    // Both results are zeroed first, so a failure leaves zeros rather than stale values.
    horizontal = { 0.0, 0.0 };
    vertical = { 0.0, 0.0 };
    if (!m_Ellipse.IsCalculated())
        m_Ellipse.CalculateEllipse();
    if (!Check())
        return false;
    const double offsetX = m_Ellipse.GetOffset(DIRECTION_X);
    const double angleX = m_Ellipse.GetAngle(DIRECTION_X);
    const double offsetY = m_Ellipse.GetOffset(DIRECTION_Y);
    const double angleY = m_Ellipse.GetAngle(DIRECTION_Y);
    const double distance = GetDistanceFromSensorToCoupling().GetValue();
    for (double value : { offsetX, angleX, offsetY, angleY, m_dSensorDistanceOffset, distance })
        if (BrixelUndefined(value))
            return false;
    // The offset is projected along the angle, e.g. offset 0.05, angle 0.001, distance offset 10
    // and distance 100 give 0.05 + 0.001 * 110 = 0.16.
    const double lever = m_dSensorDistanceOffset + distance;
    horizontal = { offsetX + angleX * lever, angleX };
    vertical = { offsetY + angleY * lever, angleY };
    return true;
}

void CBBrixelMeasurement::ClearMeasurementData()
{
    // The spacer length and the ellipse's sensor constant survive the reset; everything InitFields
    // touches starts again.
    const double spacer = m_dSpacerLength;
    InitFields();
    m_dSpacerLength = spacer;
    const double constant = m_Ellipse.GetSensorConstant();
    m_Ellipse.Restart();
    m_Ellipse.SetSensorConstant(constant);
    CBSensorBaseMeasurement::ClearMeasurementData();
    emit signalModified();
}

bool CBBrixelMeasurement::Serialize(CBArchive& archive)
{
    if (!Begin(archive, CLASS_ID))
        return false;
    // A failed base record skips this class's fields but still reaches End.
    if (CBBaseMeasurement::Serialize(archive)) {
        if (archive.IsStoring()) {
            archive << m_dARe << m_dAIm << m_dBRe << m_dBIm << m_dKRe << m_dKIm << m_dEllipseConstant
                    << m_iNumberOfEllipsePoints << m_dStandardDeviation << m_iNumberOfExtendPoints
                    << m_aExtendSums[0] << m_aExtendSums[1];
            // The angle count precedes the angles so that loading knows how many to read.
            archive << int(m_RotationAngles.count());
            for (double angle : m_RotationAngles)
                archive << angle;
            CBSensorBaseMeasurement::Serialize(archive);
            archive << m_iNumberOfMeasuredPoints << m_dSpacerLength << m_dAuxiliaryConstant;
            m_Ellipse.Serialize(archive);
            // These four fields come last, after the ellipse record; loading reads them in the
            // same place.
            archive << m_aExtendSums[2] << m_aExtendSums[3] << m_dDetectorOffset << m_dSensorDistanceOffset;
        } else {
            archive >> m_dARe >> m_dAIm >> m_dBRe >> m_dBIm >> m_dKRe >> m_dKIm >> m_dEllipseConstant
                >> m_iNumberOfEllipsePoints >> m_dStandardDeviation >> m_iNumberOfExtendPoints
                >> m_aExtendSums[0] >> m_aExtendSums[1];
            m_RotationAngles.clear();
            int count = 0;
            archive >> count;
            // Never more angles than the record holds.
            if (archive.GetLastError(false) == 0
                && (count < 0 || count > archive.GetLastObjectUnreadBytes() / kBrixelDoubleSize))
                BrixelRefuseLength(archive);
            if (archive.GetLastError(false) == 0) {
                for (int i = 0; i < count; ++i) {
                    double angle = 0.0;
                    archive >> angle;
                    m_RotationAngles.append(angle);
                }
                CBSensorBaseMeasurement::Serialize(archive);
                archive >> m_iNumberOfMeasuredPoints >> m_dSpacerLength >> m_dAuxiliaryConstant;
                // Non-positive loaded constants fall back to their defaults.
                if (m_dAuxiliaryConstant <= 0.0)
                    m_dAuxiliaryConstant = DEFAULT_AUXILIARY_CONSTANT;
                if (m_dEllipseConstant <= 0.0)
                    m_dEllipseConstant = DEFAULT_ELLIPSE_CONSTANT;
                m_Ellipse.Serialize(archive);
                archive >> m_aExtendSums[2] >> m_aExtendSums[3] >> m_dDetectorOffset
                    >> m_dSensorDistanceOffset;
                if (m_dSensorDistanceOffset <= 0.0)
                    m_dSensorDistanceOffset = CBGyrentaMeasurement::SENSOR_DISTANCE_OFFSET;
            }
        }
    }
    // Closed also after an error, so that the enclosing record stays in step.
    End(archive, CLASS_ID);
    // The result reflects any error, including one from the base or the ellipse.
    return archive.GetLastError(false) == 0;
}
