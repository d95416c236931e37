/*
 * Fits k + a·e^(i·t) + b·e^(−i·t) to the enabled points by least squares, and turns the fit into
 * angle, offset, residuals and a standard deviation. SumUpMeasuredValues collects the sums,
 * CalculateEllipse solves the 3×3 complex normal equations by Cramer's rule and then runs
 * CalculateDeviation, and the getters use k, a and b only while m_bCalculated is set. Every angle
 * is divided by the sensor constant, so SetSensorConstant and Serialize both replace zero with
 * 1.0.
 */
#include "shaftmodel/measurements/CBEllipse.h"

#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"

#include <cmath>

CBEllipse::CBEllipse(CBObject* parent, const char* name)
    : CBBaseEllipse(parent, name)
{
    Init();
}

CBEllipse::~CBEllipse() = default;

void CBEllipse::Init()
{
    // Restart calls Init, so restarting the ellipse also resets the sensor constant to 1.0.
    m_dSensorConstant = 1.0;
}

CBEllipse& CBEllipse::operator=(const CBEllipse& other)
{
    if (this != &other) {
        CBBaseEllipse::operator=(other);
        m_dSensorConstant = other.m_dSensorConstant;
    }
    emit signalModified();
    return *this;
}

void CBEllipse::Restart()
{
    CBBaseEllipse::Restart();
    Init();
}

bool CBEllipse::SetSensorConstant(double constant)
{
    const bool accepted = constant != 0.0;
    // A refused zero becomes 1.0 and the call returns false, but the signal is emitted in both
    // cases.
    m_dSensorConstant = accepted ? constant : 1.0;
    emit signalModified();
    return accepted;
}

double CBEllipse::GetPointAbscissaValue(const CBMeasuredPoint& point) const
{
    return point.GetYAtSecondPlane() - point.GetYAtFirstPlane();
}

double CBEllipse::GetPointOrdinateValue(const CBMeasuredPoint& point) const
{
    return point.GetYAtFirstPlane();
}

bool CBEllipse::SumUpMeasuredValues(tagCalcElli& sums) const
{
    // Three unknowns need at least three points. This first test only looks at the list size;
    // disabled points are counted out after the loop.
    if (m_MeasuredPoints.count() <= 2) {
        sums.count = 0.0;
        return false;
    }
    // The sums use +=, so they start from the zeros of the freshly built tagCalcElli.
    const std::complex<double> i(0.0, 1.0);
    int enabled = 0;
    for (uint index = 0; index < m_MeasuredPoints.count(); ++index) {
        const CBMeasuredPoint* point = m_MeasuredPoints[index];
        if (!point || !point->IsEnabled())
            continue;
        const double t = CJXUnit::Degree2Rad(point->GetAngle());
        const std::complex<double> plus = std::exp(i * t);
        const std::complex<double> minus = std::exp(-i * t);
        const std::complex<double> z(GetPointAbscissaValue(*point), GetPointOrdinateValue(*point));
        sums.expPlus += plus;
        sums.expMinus += minus;
        sums.exp2Plus += plus * plus;
        sums.exp2Minus += minus * minus;
        sums.z += z;
        sums.zExpPlus += z * plus;
        sums.zExpMinus += z * minus;
        ++enabled;
    }
    // Example: five points with three disabled leave two, so count is set to 0 and the fit is
    // refused.
    if (enabled < 3) {
        sums.count = 0.0;
        return false;
    }
    sums.count = double(enabled);
    return true;
}

namespace {

std::complex<double> EllipseDeterminant(const std::complex<double> m[3][3])
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

} // namespace

bool CBEllipse::CalculateEllipse()
{
    tagCalcElli sums;
    if (!SumUpMeasuredValues(sums)) {
        // With too few points the shape is zeroed, marked as not calculated, and the deviation
        // left undefined.
        InitABK(0.0, 0.0, 0.0);
        m_bCalculated = false;
        m_dStandardDeviation = CJXUnit::UNDEFINED_VALUE;
        return false;
    }

    // Normal equations of min Σ |z − (k + a·e^(i·t) + b·e^(−i·t))|², in
    // the unknowns k, a and b.
    const std::complex<double> system[3][3] = {
        { sums.count, sums.expPlus, sums.expMinus },
        { sums.expMinus, sums.count, sums.exp2Minus },
        { sums.expPlus, sums.exp2Plus, sums.count },
    };
    // Example: points at 0°, 90°, 180° and 270° make every exponential sum zero, so the system is
    // 4 times the identity and k = Σz/4, a = Σz·e^(−i·t)/4, b = Σz·e^(i·t)/4.
    const std::complex<double> right[3] = { sums.z, sums.zExpMinus, sums.zExpPlus };
    const std::complex<double> determinant = EllipseDeterminant(system);
    // If every point has the same angle, every matrix entry equals n times the same factor, so the
    // rows are dependent and the determinant is zero.
    if (std::norm(determinant) < ELLI_MINRESOLUTION) {
        // Points that do not span the ellipse: no shape, but a result.
        InitABK(0.0, 0.0, 0.0);
    } else {
        std::complex<double> solution[3];
        // Cramer's rule: column 0, 1 or 2 is replaced by the right-hand side and the result
        // divided by the system determinant, which gives k, a and b.
        for (int column = 0; column < 3; ++column) {
            std::complex<double> replaced[3][3];
            for (int row = 0; row < 3; ++row)
                for (int c = 0; c < 3; ++c)
                    replaced[row][c] = c == column ? right[row] : system[row][c];
            solution[column] = EllipseDeterminant(replaced) / determinant;
        }
        m_k = solution[0];
        m_a = solution[1];
        m_b = solution[2];
    }
    m_bCalculated = true;
    // The deviation is reset first, so if CalculateDeviation fails it stays undefined instead of
    // keeping a value from an older fit.
    m_dStandardDeviation = CJXUnit::UNDEFINED_VALUE;
    CalculateDeviation();
    emit signalModified();
    return true;
}

bool CBEllipse::CalculateDeviation()
{
    m_dStandardDeviation = CJXUnit::UNDEFINED_VALUE;
    if (!m_bCalculated)
        return false;
    const long count = GetNumberOfMeasuredPoints(true);
    double sum = 0.0;
    long enabled = 0;
    for (long index = 0; index < count; ++index) {
        const CBMeasuredPoint* point = GetMeasuredPointAt(index);
        // A missing point stops the whole calculation and leaves the deviation undefined.
        if (!point)
            return false;
        if (!point->IsEnabled())
            continue;
        const std::complex<double> z(GetPointAbscissaValue(*point), GetPointOrdinateValue(*point));
        const double residual = std::abs(m_k + GetEllipsePoint(CJXUnit::Degree2Rad(point->GetAngle())) - z);
        sum += residual * residual;
        ++enabled;
    }
    // With a single enabled point the divisor n − 1 would be zero.
    if (enabled <= 1)
        return false;
    // Example: residuals 0.02, 0.01 and 0.02 give a sum of 0.0009; dividing by 2 gives 0.00045,
    // whose square root is about 0.0212.
    SetStandardDeviation(std::sqrt(sum / double(enabled - 1)));
    return true;
}

double CBEllipse::GetAngle(EDirection direction) const
{
    if (!m_bCalculated || m_dSensorConstant == CJXUnit::UNDEFINED_VALUE)
        return CJXUnit::UNDEFINED_VALUE;
    // DIRECTION_X reads the fit at 3 o'clock and every other direction at 0 o'clock. The negated
    // real part there is divided by the sensor constant.
    const double clock = direction == DIRECTION_X ? ANGLE_3_O_CLOCK : ANGLE_0_O_CLOCK;
    return -GetEllipsePoint(clock).real() / m_dSensorConstant;
}

double CBEllipse::GetOffset(EDirection direction) const
{
    if (!m_bCalculated)
        return CJXUnit::UNDEFINED_VALUE;
    // Half the difference of the imaginary parts at opposite positions, so k cancels out. Example:
    // 0.10 at 3 o'clock and −0.06 at 9 o'clock give 0.08.
    if (direction == DIRECTION_X)
        return (GetEllipsePoint(ANGLE_3_O_CLOCK).imag() - GetEllipsePoint(ANGLE_9_O_CLOCK).imag()) / 2.0;
    return (GetEllipsePoint(ANGLE_0_O_CLOCK).imag() - GetEllipsePoint(ANGLE_6_O_CLOCK).imag()) / 2.0;
}

double CBEllipse::GetPointDistanceFromEllipse(const CBMeasuredPoint& point) const
{
    if (!m_bCalculated)
        return CJXUnit::UNDEFINED_VALUE;
    const std::complex<double> fitted = m_k + GetEllipsePoint(CJXUnit::Degree2Rad(point.GetAngle()));
    const std::complex<double> measured(GetPointAbscissaValue(point), GetPointOrdinateValue(point));
    const double distance = std::abs(fitted - measured);
    // Negative when the point lies nearer to the origin than the fit.
    return std::abs(fitted) > std::abs(measured) ? -distance : distance;
}

double CBEllipse::GetPointDeltaFromEllipse(long index) const
{
    const CBMeasuredPoint* point = GetMeasuredPointAt(index);
    // An index with no point gives an undefined value instead of a dereference.
    if (!m_bCalculated || !point)
        return CJXUnit::UNDEFINED_VALUE;
    return GetPointDistanceFromEllipse(*point);
}

bool CBEllipse::Serialize(CBArchive& archive)
{
    // The base data comes first and the sensor constant after it. If the base part fails, the
    // constant is skipped but End still closes the block.
    if (!Begin(archive, CBBaseEllipse::CLASS_ID))
        return archive.GetLastError(false) == 0;
    if (CBBaseEllipse::Serialize(archive)) {
        if (archive.IsStoring()) {
            archive << m_dSensorConstant;
        } else {
            double constant = 0.0;
            archive >> constant;
            // A zero divisor would turn every angle infinite.
            m_dSensorConstant = constant != 0.0 ? constant : 1.0;
        }
    }
    End(archive, CBBaseEllipse::CLASS_ID);
    return archive.GetLastError(false) == 0;
}
