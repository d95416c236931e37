/*
 * Arithmetic on a coordinate pair in which the undefined value spreads. An undefined coordinate
 * stays undefined after scaling, and a sum or difference is undefined when either side is. Scaling
 * changes the point itself and returns it, so p * 2 modifies p.
 */
#include "basemodel/CBBasePoint.h"

#include "basemodel/BUndefinedValue.h"

CBBasePoint::CBBasePoint()
    : m_dX(B_UNDEFINED_VALUE)
    , m_dY(B_UNDEFINED_VALUE)
{
}

// A null source gives an undefined point.
CBBasePoint::CBBasePoint(const CBBasePoint* source)
    : m_dX(source ? source->m_dX : B_UNDEFINED_VALUE)
    , m_dY(source ? source->m_dY : B_UNDEFINED_VALUE)
{
}

CBBasePoint::CBBasePoint(const CBBasePoint& other) = default;

CBBasePoint::CBBasePoint(double x, double y)
    : m_dX(x)
    , m_dY(y)
{
}

CBBasePoint::~CBBasePoint() = default;

CBBasePoint& CBBasePoint::operator=(const CBBasePoint& other) = default;

void CBBasePoint::operator()(double x, double y)
{
    m_dX = x;
    m_dY = y;
}

// Exact comparison, so two undefined points compare equal.
bool CBBasePoint::operator==(const CBBasePoint& other) const
{
    return m_dX == other.m_dX && m_dY == other.m_dY;
}

bool CBBasePoint::operator!=(const CBBasePoint& other) const
{
    return !operator==(other);
}

namespace {

double Scaled(double value, double factor, bool divide)
{
    if (value == B_UNDEFINED_VALUE)
        return value;
    return divide ? value / factor : value * factor;
}

double Combined(double value, double operand, bool subtract)
{
    if (value == B_UNDEFINED_VALUE || operand == B_UNDEFINED_VALUE)
        return B_UNDEFINED_VALUE;
    return subtract ? value - operand : value + operand;
}

} // namespace

// Dividing by zero or by the undefined value makes both coordinates undefined. Example: (4,
// undefined) / 2 gives (2, undefined).
CBBasePoint& CBBasePoint::operator/(double divisor)
{
    if (divisor == 0.0 || divisor == B_UNDEFINED_VALUE) {
        m_dX = m_dY = B_UNDEFINED_VALUE;
        return *this;
    }
    m_dX = Scaled(m_dX, divisor, true);
    m_dY = Scaled(m_dY, divisor, true);
    return *this;
}

// No zero check is needed; only an undefined factor makes both coordinates undefined.
CBBasePoint& CBBasePoint::operator*(double factor)
{
    if (factor == B_UNDEFINED_VALUE) {
        m_dX = m_dY = B_UNDEFINED_VALUE;
        return *this;
    }
    m_dX = Scaled(m_dX, factor, false);
    m_dY = Scaled(m_dY, factor, false);
    return *this;
}

// Example: (1, 2) += (3, undefined) gives (4, undefined).
CBBasePoint& CBBasePoint::operator+=(const CBBasePoint& other)
{
    m_dX = Combined(m_dX, other.m_dX, false);
    m_dY = Combined(m_dY, other.m_dY, false);
    return *this;
}

CBBasePoint& CBBasePoint::operator-=(const CBBasePoint& other)
{
    m_dX = Combined(m_dX, other.m_dX, true);
    m_dY = Combined(m_dY, other.m_dY, true);
    return *this;
}
