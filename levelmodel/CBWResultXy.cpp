/*
 * Implements a pair of x, y results in which CJXUnit::UNDEFINED_VALUE marks either coordinate as
 * missing. Arithmetic keeps that marker per coordinate: a sum or difference is undefined wherever
 * either operand is, negation and division leave undefined coordinates as they are, and division
 * by zero makes both undefined. Every mutator emits signalModified, and the setters emit it only
 * on a real change. RotateByAngle turns the vector by degrees or scales y alone, and Serialize
 * stores both coordinates inside the class record.
 */
#include "levelmodel/CBWResultXy.h"

#include "basemodel/CBArchive.h"
#include "common/CJXUnit.h"

#include <cmath>

namespace {

const double kResultPi = 3.141592653589793;

bool ResultXyDefined(double coordinate)
{
    return coordinate != CJXUnit::UNDEFINED_VALUE;
}

} // namespace

// A shared constant with both coordinates undefined and no parent.
const CBWResultXy CBWResultXy::UNDEFINED(nullptr, "CBWResultXy::UNDEFINED");

CBWResultXy::CBWResultXy(QObject* parent, const char* name)
    : CBObject(parent, name)
{
    Init();
}

CBWResultXy::CBWResultXy(const CBWResultXy* other)
    : CBObject(nullptr, nullptr)
{
    Init();
    if (other)
        operator=(*other);
}

CBWResultXy::CBWResultXy(const CBWResultXy& other)
    : CBObject(nullptr, nullptr)
{
    Init();
    operator=(other);
}

// Init is skipped, so both coordinates come straight from the arguments, which may themselves be
// undefined markers.
CBWResultXy::CBWResultXy(double x, double y)
    : CBObject(nullptr, nullptr)
    , m_dX(x)
    , m_dY(y)
{
}

CBWResultXy::~CBWResultXy() = default;

void CBWResultXy::Init()
{
    m_dX = CJXUnit::UNDEFINED_VALUE;
    m_dY = CJXUnit::UNDEFINED_VALUE;
}

int CBWResultXy::GetClassID() const
{
    return CLASS_ID;
}

CBWResultXy* CBWResultXy::Clone() const
{
    return new CBWResultXy(*this);
}

void CBWResultXy::SetX(double x)
{
    // An equal value returns without signalling, so listeners see only real changes.
    if (x == m_dX)
        return;
    m_dX = x;
    emit signalModified();
}

void CBWResultXy::SetY(double y)
{
    if (y == m_dY)
        return;
    m_dY = y;
    emit signalModified();
}

CBWResultXy& CBWResultXy::operator=(const CBWResultXy& other)
{
    if (&other == this)
        return *this;
    m_dX = other.m_dX;
    m_dY = other.m_dY;
    // This emits even when the values already matched, unlike SetX and SetY.
    emit signalModified();
    return *this;
}

bool CBWResultXy::operator==(const CBWResultXy& other) const
{
    return m_dX == other.m_dX && m_dY == other.m_dY;
}

bool CBWResultXy::IsDefined() const
{
    return ResultXyDefined(m_dX) && ResultXyDefined(m_dY);
}

void CBWResultXy::SetUndefined()
{
    Init();
    emit signalModified();
}

double CBWResultXy::GetVectorLength() const
{
    // An undefined coordinate gives the marker instead of a length; for example, (3, 4) gives 5.
    if (!IsDefined())
        return CJXUnit::UNDEFINED_VALUE;
    return std::sqrt(m_dX * m_dX + m_dY * m_dY);
}

CBWResultXy& CBWResultXy::operator+=(const CBWResultXy& other)
{
    // Each coordinate is handled alone, so (1, undefined) + (2, 3) gives (3, undefined).
    m_dX
        = ResultXyDefined(m_dX) && ResultXyDefined(other.m_dX) ? m_dX + other.m_dX : CJXUnit::UNDEFINED_VALUE;
    m_dY
        = ResultXyDefined(m_dY) && ResultXyDefined(other.m_dY) ? m_dY + other.m_dY : CJXUnit::UNDEFINED_VALUE;
    emit signalModified();
    return *this;
}

CBWResultXy& CBWResultXy::operator-=(const CBWResultXy& other)
{
    m_dX
        = ResultXyDefined(m_dX) && ResultXyDefined(other.m_dX) ? m_dX - other.m_dX : CJXUnit::UNDEFINED_VALUE;
    m_dY
        = ResultXyDefined(m_dY) && ResultXyDefined(other.m_dY) ? m_dY - other.m_dY : CJXUnit::UNDEFINED_VALUE;
    emit signalModified();
    return *this;
}

CBWResultXy CBWResultXy::operator+(const CBWResultXy& other) const
{
    CBWResultXy sum(*this);
    sum += other;
    return sum;
}

CBWResultXy CBWResultXy::operator-(const CBWResultXy& other) const
{
    CBWResultXy difference(*this);
    difference -= other;
    return difference;
}

const CBWResultXy& CBWResultXy::operator+() const
{
    return *this;
}

CBWResultXy CBWResultXy::operator-() const
{
    // Undefined coordinates keep the marker, which negating would turn into an ordinary number.
    return CBWResultXy(ResultXyDefined(m_dX) ? -m_dX : m_dX, ResultXyDefined(m_dY) ? -m_dY : m_dY);
}

CBWResultXy& CBWResultXy::operator/=(double divisor)
{
    // A zero divisor resets both coordinates to undefined instead of producing infinities.
    if (divisor == 0.0) {
        Init();
    } else {
        if (ResultXyDefined(m_dX))
            m_dX /= divisor;
        if (ResultXyDefined(m_dY))
            m_dY /= divisor;
    }
    emit signalModified();
    return *this;
}

CBWResultXy CBWResultXy::operator/(double divisor) const
{
    CBWResultXy quotient(*this);
    quotient /= divisor;
    return quotient;
}

void CBWResultXy::RotateByAngle(double angle, bool yOnly)
{
    if (angle == CJXUnit::UNDEFINED_VALUE)
        return;
    // The angle is in degrees; for example, 90 becomes pi/2 radians.
    const double radians = angle * kResultPi / 180.0;
    if (yOnly) {
        if (!ResultXyDefined(m_dY))
            return;
        // Only y is scaled by the cosine and x stays untouched; for example, 60 degrees halves y.
        m_dY *= std::cos(radians);
        emit signalModified();
        return;
    }
    if (!IsDefined())
        return;
    const double x = m_dX;
    const double y = m_dY;
    // Positive angles turn the vector clockwise in an x-right, y-up frame: with 90 degrees, (1, 0)
    // becomes (0, -1).
    m_dX = x * std::cos(radians) + y * std::sin(radians);
    m_dY = y * std::cos(radians) - x * std::sin(radians);
    emit signalModified();
}

bool CBWResultXy::Serialize(CBArchive& archive)
{
    // When Begin fails, the coordinates are neither written nor read.
    if (!Begin(archive, CLASS_ID))
        return archive.GetLastError(false) == 0;
    if (archive.IsStoring())
        archive << m_dX << m_dY;
    else
        archive >> m_dX >> m_dY;
    End(archive, CLASS_ID);
    return archive.GetLastError(false) == 0;
}
