/*
 * Static numeric helpers with no shared state. The trigonometric wrappers call the C library, but
 * when asked to approximate they return an argument or ratio up to the approximation limit
 * unchanged. The inverse and ratio functions answer CJXUnit::UNDEFINED_VALUE outside their domain
 * or on a zero divisor. The line functions fit lists that hold x and y alternately. Every output
 * parameter of the line functions is written on every path, so a refused input leaves zeros or the
 * undefined value, never stale contents.
 */
#include "basemodel/CBMath.h"
#include "common/CJXUnit.h"

#include "common/CJXMath.h"

#include <cmath>

namespace {
const long c_lClassId = 313000;
} // namespace

// pi/180, one degree in radians. For example, Sin(0.01, true) gives 0.01, while Sin(0.02, true)
// goes to std::sin.
const double CBMath::c_dApproximationLimit = 0.017453292519943295;

long CBMath::GetClassID() const
{
    return c_lClassId;
}

double CBMath::Sin(double x, bool approximate)
{
    // Near zero sin x is close to x, so the library call is skipped.
    if (approximate && x <= c_dApproximationLimit)
        return x;
    return std::sin(x);
}

double CBMath::ASin(double x, bool approximate)
{
    // Arcsine has no real value outside [-1, 1]; the undefined marker is returned in place of the
    // NaN std::asin would give.
    if (x < -1.0 || x > 1.0)
        return CJXUnit::UNDEFINED_VALUE;
    if (approximate && x <= c_dApproximationLimit)
        return x;
    return std::asin(x);
}

double CBMath::Cos(double x)
{
    return std::cos(x);
}

double CBMath::ACos(double x)
{
    // Same domain guard as ASin, with no approximation branch.
    if (x < -1.0 || x > 1.0)
        return CJXUnit::UNDEFINED_VALUE;
    return std::acos(x);
}

double CBMath::Tan(double x, bool approximate)
{
    if (approximate && x <= c_dApproximationLimit)
        return x;
    return std::tan(x);
}

double CBMath::ATan(double x, bool approximate)
{
    if (approximate && x <= c_dApproximationLimit)
        return x;
    return std::atan(x);
}

double CBMath::ATan(double a, double b, bool approximate)
{
    // The guard comes before b / a is taken. For a = 2 and b = 0.02 the ratio is 0.01, which
    // approximates atan2(0.02, 2) ≈ 0.01.
    if (a == 0.0)
        return CJXUnit::UNDEFINED_VALUE;
    const double ratio = b / a;
    if (approximate && ratio <= c_dApproximationLimit)
        return ratio;
    return std::atan2(b, a);
}

double CBMath::Ctg(double x, bool approximate)
{
    // Going through Tan makes the approximation apply here too. A zero tangent (x = 0) gives
    // undefined instead of a division by zero, and an undefined tangent is passed on rather than
    // inverted.
    const double t = Tan(x, approximate);
    if (t == 0.0 || t == CJXUnit::UNDEFINED_VALUE)
        return CJXUnit::UNDEFINED_VALUE;
    return 1.0 / t;
}

double CBMath::ACtg(double x, bool approximate)
{
    // Arccotangent is taken as atan(1/x), so x = 0 has no result.
    if (x == 0.0)
        return CJXUnit::UNDEFINED_VALUE;
    const double r = 1.0 / x;
    if (approximate && r <= c_dApproximationLimit)
        return r;
    return std::atan(r);
}

double CBMath::ACtg(double a, double b, bool approximate)
{
    // The zero test is on b, the divisor of this ratio.
    if (b == 0.0)
        return CJXUnit::UNDEFINED_VALUE;
    const double ratio = a / b;
    if (approximate && ratio <= c_dApproximationLimit)
        return ratio;
    return std::atan2(a, b);
}

void CBMath::GetLeastSquares(
    const Q3ValueVector<double>& list, double& slope, double& intercept, ELeastSquareMethod)
{
    slope = 0.0;
    intercept = 0.0;
    // Pairs are (list[0], list[1]), (list[2], list[3]) and so on. At least two points (four
    // numbers) are needed, and an even count.
    const int n = list.size();
    // A lone trailing element would still count half a pair in N: refuse it.
    if (n <= 3 || n % 2 != 0)
        return;

    // N, the number of points.
    const double count = n * 0.5;
    double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
    for (int i = 0; i + 1 < n; i += 2) {
        const double x = list[i];
        const double y = list[i + 1];
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    // d = N·Σx² − (Σx)² is zero when all x are equal; slope and intercept then stay 0.
    const double d = count * sxx - sx * sx;
    if (d == 0.0)
        return;
    // Normal equations of the fit. For points (0,1) and (1,3): N=2, Σx=1, Σy=4, Σx²=1, Σxy=3, d=1,
    // slope=(6−4)/1=2, intercept=(4−3)/1=1, which gives y = 2x + 1.
    slope = (count * sxy - sx * sy) / d;
    intercept = (sxx * sy - sx * sxy) / d;
}

void CBMath::GetLeastSquaresForPoint(
    const Q3ValueVector<double>& list, long index, double& slope, double& intercept, ELeastSquareMethod)
{
    slope = 0.0;
    intercept = 0.0;
    const long n = list.size();
    // The point's x sits at 2·index and its y at 2·index+1; an index whose y would lie past the
    // end is refused.
    if (index < 0 || 2 * index >= n - 1)
        return;
    // A single point gives a flat line through its y.
    if (n == 2) {
        intercept = list[1];
        return;
    }
    if (n % 2 != 0)
        return;

    // The fitted line is forced through point k, so its slope is Σ(x−xk)(y−yk)/Σ(x−xk)². The
    // numerator is expanded into sums taken in one pass.
    const double xk = list[2 * index];
    const double yk = list[2 * index + 1];
    const double count = n * 0.5;
    double q = 0.0, sx = 0.0, sy = 0.0, sxy = 0.0;
    for (long i = 0; i + 1 < n; i += 2) {
        const double x = list[i];
        const double y = list[i + 1];
        q += (x - xk) * (x - xk);
        sx += x;
        sy += y;
        sxy += x * y;
    }
    if (q == 0.0)
        return;
    // For (0,1), (1,3), (2,5) with k = 0: q=5, Σx=3, Σy=9, Σxy=13, slope=(13−0−3+0)/5=2,
    // intercept=1.
    slope = (sxy - xk * sy - yk * sx + count * xk * yk) / q;
    intercept = yk - slope * xk;
}

void CBMath::GetLinePassingTwoPoints(
    double x1, double y1, double x2, double y2, double& slope, double& intercept)
{
    // A vertical line has no slope form, so both results are 0.
    if (x2 == x1) {
        slope = 0.0;
        intercept = 0.0;
        return;
    }
    slope = (y2 - y1) / (x2 - x1);
    intercept = y1 - slope * x1;
}

void CBMath::GetPointClosestToZeroZero(double a, double b, double& x, double& y)
{
    // Foot of the perpendicular from the origin to y = ax + b. For a=1, b=2 this gives (−1, 1),
    // which lies on the line.
    const double d = a * a + 1.0;
    x = -a * b / d;
    y = b / d;
}

void CBMath::GetLineToLineTransformation(
    double a1, double b1, double a2, double b2, double& factor, double& offset)
{
    // Stays undefined if any input is undefined.
    factor = CJXUnit::UNDEFINED_VALUE;
    offset = CJXUnit::UNDEFINED_VALUE;
    if (a1 == CJXUnit::UNDEFINED_VALUE || b1 == CJXUnit::UNDEFINED_VALUE || a2 == CJXUnit::UNDEFINED_VALUE
        || b2 == CJXUnit::UNDEFINED_VALUE)
        return;
    // A flat second line cannot be scaled into the first, so only the difference of intercepts is
    // returned.
    if (a2 == 0.0) {
        factor = 1.0;
        offset = b1 - b2;
        return;
    }
    // factor·(a2·x + b2) + offset equals a1·x + b1, where offset = b1 − factor·b2.
    factor = a1 / a2;
    offset = (b1 * a2 - a1 * b2) / a2;
}

bool CBMath::HasValue(double value)
{
    // The undefined marker, NaN and +infinity count as no value; −infinity and finite numbers
    // pass.
    if (value == CJXUnit::UNDEFINED_VALUE || CJXMath::IsNaN(value))
        return false;
    return !(CJXMath::IsInfinity(value) && value > 0);
}

double CBMath::RoundToZero(double value)
{
    // Values strictly between −1e-6 and 1e-6 become exactly 0.
    if (value > -1e-6 && value < 1e-6)
        return 0.0;
    return value;
}
