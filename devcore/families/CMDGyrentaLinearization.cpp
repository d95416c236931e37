/*
 * Linearizes raw sensor readings with calibration tables copied in by FetchInternalParameters,
 * which also sets m_bValid; every linearizing call refuses until then. LinearizeX and LinearizeY
 * turn millimetres into integer micrometres, evaluate a fixed-point polynomial whose 64-bit steps
 * track overflow, and return millimetres again. LinearizeInclinometerAngle evaluates a
 * floating-point polynomial of the unit direction instead. Each result then passes the translation
 * chosen by the public m_iCoordinateMode at the time of the call.
 */
#include "devcore/families/CMDGyrentaLinearization.h"

#include "common/CJXUnit.h"
#include "devproto/CMDGyrentaInternalParametersTelegram.h"

#include <cmath>

namespace {

const double GYRENTA_LIN_NO_COORDINATE = -8.192;
// The same marker in micrometres, so a raw -8.192 mm still matches it after conversion.
const std::int64_t GYRENTA_LIN_NO_COORDINATE_UM = -8192;
const std::int64_t GYRENTA_LIN_SCALE = 2048;
const std::int64_t GYRENTA_LIN_SCALE_SQUARED = GYRENTA_LIN_SCALE * GYRENTA_LIN_SCALE;
const double GYRENTA_LIN_MIN_HYPOT = 0.000001;
const double GYRENTA_LIN_TWO_PI = 6.283185307179586476925286766559;

// Millimetres to whole micrometres, truncated toward zero; false for a value
// that no 32-bit integer holds (NaN included).
bool GyrentaLinMicrometres(double millimetres, std::int64_t& micrometres)
{
    // Example: 1.2345 mm gives 1234.5, which is kept as 1234. The bounds lie one past the int32
    // range on each side, so the cast below is always defined.
    const double scaled = millimetres * 1000.0;
    if (!(scaled > -2147483649.0 && scaled < 2147483648.0))
        return false;
    micrometres = static_cast<std::int32_t>(scaled);
    return true;
}

// 64-bit steps that remember an overflow instead of running into one.
class GyrentaLinArithmetic {
public:
    std::int64_t Mul(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        // On overflow r holds the wrapped result, and the flag stays set for the object's life, so
        // one check covers a whole chain of steps.
        if (__builtin_mul_overflow(a, b, &r))
            m_bOverflow = true;
        return r;
    }
    std::int64_t Add(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            m_bOverflow = true;
        return r;
    }
    bool Overflow() const { return m_bOverflow; }

private:
    bool m_bOverflow = false;
};

} // namespace

CMDGyrentaLinearization::CMDGyrentaLinearization()
    : m_iCoordinateMode(0)
    , m_bValid(false)
{
    // m_bValid stays false here, so the zeroed tables are never used until a fetch succeeds.
    Init();
}

CMDGyrentaLinearization::~CMDGyrentaLinearization() = default;

void CMDGyrentaLinearization::Init()
{
    for (int i = 0; i < DETECTOR_COEFFICIENTS; ++i) {
        m_aDetector1[i] = 0;
        m_aDetector2[i] = 0;
    }
    for (double& d : m_aInclinometer)
        d = 0.0;
}

bool CMDGyrentaLinearization::FetchInternalParameters(CMDGyrentaInternalParametersTelegram& telegram)
{
    // All three sizes are checked before anything is copied, so a failing telegram never leaves
    // half-updated tables.
    if (telegram.m_Table1.size() < DETECTOR_COEFFICIENTS || telegram.m_Table2.size() < DETECTOR_COEFFICIENTS
        || telegram.m_InclinometerTable.size() < INCLINOMETER_COEFFICIENTS) {
        m_bValid = false;
        return false;
    }
    for (int i = 0; i < DETECTOR_COEFFICIENTS; ++i) {
        m_aDetector1[i] = telegram.m_Table1.at(i);
        m_aDetector2[i] = telegram.m_Table2.at(i);
    }
    for (int i = 0; i < INCLINOMETER_COEFFICIENTS; ++i)
        m_aInclinometer[i] = static_cast<double>(telegram.m_InclinometerTable.at(i));
    m_bValid = true;
    return true;
}

// With D = 2048, n is about [u*(c0 + u*c2/D + u*u*c4/D²) + v*(c10 + u*c6/D + v*c12/D +
// u*v*c8/D²)]/D, with c counted from first. Each division by D keeps its remainder, and the
// remainders, times u or v, are divided by D² at the end rather than dropped. Example: c[first] =
// 2048, all else 0, u = 1000, v = 0 gives whole = 2048000, fractions = 0 and n = 1000, the input
// unchanged.
std::int64_t CMDGyrentaLinearization::Polynomial(
    const std::int32_t* c, int first, std::int64_t u, std::int64_t v, bool& overflow)
{
    const std::int64_t D = GYRENTA_LIN_SCALE;
    GyrentaLinArithmetic a;
    // C++ division truncates toward zero and gives the remainder of ldiv.
    const std::int64_t p1 = a.Mul(u, c[first + 2]);
    const std::int64_t q1 = p1 / D, r1 = p1 % D;
    const std::int64_t p2 = a.Mul(u, c[first + 6]);
    const std::int64_t q2 = p2 / D, r2 = p2 % D;
    const std::int64_t p3 = a.Mul(v, c[first + 12]);
    const std::int64_t q3 = p3 / D, r3 = p3 % D;
    const std::int64_t p4 = a.Mul(u, c[first + 4]);
    const std::int64_t q4 = p4 / D, r4 = p4 % D;
    const std::int64_t p5 = a.Mul(u, q4);
    const std::int64_t q5 = p5 / D, r5 = p5 % D;
    const std::int64_t q6 = a.Mul(u, r4) / D;
    const std::int64_t p7 = a.Mul(u, c[first + 8]);
    const std::int64_t q7 = p7 / D, r7 = p7 % D;
    const std::int64_t p8 = a.Mul(v, q7);
    const std::int64_t q8 = p8 / D, r8 = p8 % D;
    const std::int64_t q9 = a.Mul(v, r7) / D;

    const std::int64_t whole = a.Add(
        a.Mul(u, a.Add(a.Add(c[first], q1), q5)), a.Mul(v, a.Add(a.Add(a.Add(c[first + 10], q2), q3), q8)));
    const std::int64_t fractions = a.Add(a.Mul(u, r1 + r5 + q6), a.Mul(v, r2 + r3 + r8 + q9));
    overflow = a.Overflow();
    return fractions / GYRENTA_LIN_SCALE_SQUARED + whole / D;
}

bool CMDGyrentaLinearization::Linearize(
    double x, double y, CMDCommon::EAxis axis, bool forY, double& out) const
{
    std::int64_t xi = 0;
    std::int64_t yi = 0;
    // This is computed before the validity test, but an invalid object still returns false with
    // out untouched.
    const bool convertible = GyrentaLinMicrometres(x, xi) && GyrentaLinMicrometres(y, yi);
    if (!m_bValid)
        return false;
    if (axis != CMDCommon::AXIS_PLANE_1 && axis != CMDCommon::AXIS_PLANE_2) {
        out = GYRENTA_LIN_NO_COORDINATE;
        return false;
    }
    // A coordinate no integer holds is no coordinate either.
    if (!convertible || xi == GYRENTA_LIN_NO_COORDINATE_UM || yi == GYRENTA_LIN_NO_COORDINATE_UM) {
        out = GYRENTA_LIN_NO_COORDINATE;
        return false;
    }
    const std::int32_t* c = axis == CMDCommon::AXIS_PLANE_1 ? m_aDetector1 : m_aDetector2;
    bool overflow = false;
    const std::int64_t n = forY ? Polynomial(c, 1, yi, xi, overflow) : Polynomial(c, 0, xi, yi, overflow);
    // Only tables far beyond any sensor's get here.
    if (overflow) {
        out = GYRENTA_LIN_NO_COORDINATE;
        return false;
    }
    // n is in micrometres, so 1500 becomes 1.5 mm before any mirroring.
    out = forY ? GetTranslatedY(n / 1000.0) : GetTranslatedX(n / 1000.0);
    return true;
}

bool CMDGyrentaLinearization::LinearizeX(double x, double y, CMDCommon::EAxis axis, double& out)
{
    return Linearize(x, y, axis, false, out);
}

bool CMDGyrentaLinearization::LinearizeY(double x, double y, CMDCommon::EAxis axis, double& out)
{
    return Linearize(x, y, axis, true, out);
}

bool CMDGyrentaLinearization::LinearizeInclinometerAngle(double a, double b, double& out)
{
    if (!m_bValid)
        return false;
    double h = std::hypot(a, b);
    // A near-zero vector is used unscaled rather than divided by almost nothing.
    if (std::fabs(h) < GYRENTA_LIN_MIN_HYPOT)
        h = 1.0;
    const double cA = a / h;
    const double sB = b / h;
    const double* d = m_aInclinometer;
    double p = 0.0;
    double q = 0.0;
    double cPower = 1.0;
    double sPower = 1.0;
    // The table holds four rows of 8 coefficients. p weights cA^j by a cubic in sB built from the
    // even coefficients, and q weights sB^j by a cubic in cA built from the odd ones.
    for (int j = 0; j < 4; ++j) {
        const double pj = d[8 * j] + d[8 * j + 2] * sB + d[8 * j + 4] * sB * sB + d[8 * j + 6] * sB * sB * sB;
        const double qj
            = d[8 * j + 1] + d[8 * j + 3] * cA + d[8 * j + 5] * cA * cA + d[8 * j + 7] * cA * cA * cA;
        p += pj * cPower;
        q += qj * sPower;
        cPower *= cA;
        sPower *= sB;
    }
    // Theta is moved into [0, 2π) and then reversed, so theta 0 gives 360 degrees and π/2 gives
    // 270.
    double theta = std::atan2(p, q);
    if (theta < 0.0)
        theta += GYRENTA_LIN_TWO_PI;
    out = GetTranslatedAngle(CJXUnit::Rad2Degree(GYRENTA_LIN_TWO_PI - theta));
    return true;
}

double CMDGyrentaLinearization::GetTranslatedX(double value) const
{
    if (m_iCoordinateMode == 1 && value != GYRENTA_LIN_NO_COORDINATE)
        return -value;
    return value;
}

double CMDGyrentaLinearization::GetTranslatedY(double value) const
{
    return GetTranslatedX(value);
}

double CMDGyrentaLinearization::GetTranslatedAngle(double angle) const
{
    if (m_iCoordinateMode != 1)
        return angle;
    // Turns the angle by half a circle and keeps it inside (0, 360]: 90 gives 270, 180 gives 360
    // and 360 gives 180.
    return angle > 180.0 ? angle - 180.0 : angle + 180.0;
}
