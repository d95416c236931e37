/*
 * Table-driven sine and cosine plus angle helpers in degrees. Two quarter-wave tables, filled at
 * compile time from Taylor series, are read through TableStep, which scales radians to table steps
 * and folds the full wave onto the quarter by symmetry. The degree helpers normalise angles to [0,
 * 360) and work with the shorter arc between two angles.
 */
#include "common/CJXMath.h"
#include "common/CJXUnit.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The tables are built by the compiler. The series are evaluated in long
// double so that rounding to six decimals matches the C library's values.
constexpr int c_nSeriesTerms = 16;

constexpr long double SinSeries(long double x)
{
    long double term = x;
    long double sum = x;
    for (int n = 1; n < c_nSeriesTerms; ++n) {
        // Each term is the previous one times -x²/((2n)(2n+1)), giving x³/3!, x⁵/5! and so on, for
        // x up to π/2.
        term *= -x * x / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

constexpr long double CosSeries(long double x)
{
    long double term = 1.0L;
    long double sum = 1.0L;
    for (int n = 1; n < c_nSeriesTerms; ++n) {
        term *= -x * x / ((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

// Nearest multiple of 0.000001, as the decimal text would read back.
constexpr double RoundToSixDecimals(long double value)
{
    const long double scaled = value * 1000000.0L;
    // Adds or subtracts 0.5 before truncating, so halves round away from zero.
    const long long units = static_cast<long long>(scaled < 0 ? scaled - 0.5L : scaled + 0.5L);
    return static_cast<double>(units) / 1000000.0;
}

constexpr std::array<double, CJXMath::TABLE_SIZE> MakeTable(bool sine)
{
    std::array<double, CJXMath::TABLE_SIZE> table {};
    for (int i = 0; i < CJXMath::TABLE_SIZE; ++i) {
        const double x = static_cast<double>(i) / CJXMath::ITEMS_PER_RADIAN;
        table[i] = RoundToSixDecimals(sine ? SinSeries(x) : CosSeries(x));
    }
    return table;
}

// constexpr forces evaluation at compile time; the members below are then
// constant-initialised, so they are valid even during static initialisation.
constexpr std::array<double, CJXMath::TABLE_SIZE> c_aSinTable = MakeTable(true);
constexpr std::array<double, CJXMath::TABLE_SIZE> c_aCosTable = MakeTable(false);

constexpr int c_nQuarter = 8191;
constexpr int c_nHalf = 16382;
constexpr int c_nThreeQuarters = 24573;
constexpr int c_nFull = 32764;

// Step of the angle, masked to the full wave in steps of four entries.
inline int TableStep(double x)
{
    const double k = x * CJXMath::ITEMS_PER_RADIAN;
    // Out-of-range values and NaN have no integer; they land on step 0.
    const long long step = (std::fabs(k) < 9.0e18) ? static_cast<long long>(k) : 0;
    // The mask keeps the low 15 bits with the two lowest cleared, so steps are multiples of 4 in
    // 0..32764; a negative step wraps through two's complement, so -1 becomes 32764 and maps to
    // entry 0.
    return static_cast<int>(step & 0x7FFC);
}

} // namespace

const std::array<double, CJXMath::TABLE_SIZE> CJXMath::s_aSin = c_aSinTable;
const std::array<double, CJXMath::TABLE_SIZE> CJXMath::s_aCos = c_aCosTable;

double CJXMath::Sin(double x)
{
    // x = π/2 scales to 8191 and masks to 8188, the largest step of the first quadrant, so
    // s_aSin[8188] is returned.
    const int q = TableStep(x);
    if (q <= c_nQuarter)
        return s_aSin[q];
    // The second quadrant mirrors the first: step 8192 reads entry 8190.
    if (q <= c_nHalf)
        return s_aSin[c_nHalf - q];
    if (q <= c_nThreeQuarters)
        return -s_aSin[q - c_nHalf];
    return -s_aSin[c_nFull - q];
}

double CJXMath::Cos(double x)
{
    const int q = TableStep(x);
    if (q <= c_nQuarter)
        return s_aCos[q];
    if (q <= c_nHalf)
        return -s_aCos[c_nHalf - q];
    if (q <= c_nThreeQuarters)
        return -s_aCos[q - c_nHalf];
    return s_aCos[c_nFull - q];
}

double CJXMath::Tan(double x)
{
    return std::tan(x);
}

double CJXMath::AngleDifference(double a, double b)
{
    // fmod keeps the sign of a, so negative results are shifted into [0, 360).
    double na = std::fmod(a, 360.0);
    if (na < 0)
        na += 360.0;
    double nb = std::fmod(b, 360.0);
    if (nb < 0)
        nb += 360.0;
    double d = std::fmod(std::fabs(na - nb), 360.0);
    // Takes the shorter way round: 350 and 10 differ by 340, returned as 20.
    if (d > 180.0)
        d = 360.0 - d;
    return d;
}

bool CJXMath::IsAngleBetweenRange(double start, double end, double angle)
{
    if (start <= end)
        return start <= angle && angle <= end;
    // A start above the end means the range wraps through 0.
    return angle >= start || angle <= end;
}

bool CJXMath::IsAngleBetween(double a, double b, double angle)
{
    const double d = AngleDifference(a, b);
    double up = a + d;
    if (up > 360.0)
        up -= 360.0;
    double down = a - d;
    if (down < 0.0)
        down += 360.0;
    // Picks the direction in which b lies d degrees from a: for a 350 and b 10, up is 10, so the
    // range 350..10 is checked; for a 10 and b 350, down is 350 and the range runs from b to a. If
    // neither matches, a..b is used.
    if (up == b || down != b)
        return IsAngleBetweenRange(a, b, angle);
    return IsAngleBetweenRange(b, a, angle);
}

bool CJXMath::IsAngleCloserToStart(double start, double end, double angle, bool preferEnd)
{
    const double ds = AngleDifference(angle, start);
    const double de = AngleDifference(angle, end);
    if (ds == de)
        return !preferEnd;
    return ds < de;
}

int CJXMath::Min(int a, int b)
{
    return a < b ? a : b;
}

double CJXMath::GetNaN()
{
    const std::uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double value;
    // memcpy copies the bit pattern without breaking aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool CJXMath::IsNaN(double value)
{
    return std::isnan(value);
}

double CJXMath::GetInfinity(bool positive)
{
    const double inf = std::numeric_limits<double>::infinity();
    return positive ? inf : -inf;
}

bool CJXMath::IsInfinity(double value)
{
    return std::isinf(value);
}

double CJXMath::fabs_undefined_double(double value)
{
    // The undefined marker is returned unchanged so it stays recognisable.
    if (value == CJXUnit::UNDEFINED_VALUE)
        return value;
    return std::fabs(value);
}
