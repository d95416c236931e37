/*
 * A raw sample kept in pooled storage: objects of exactly this class's size come from and go back
 * to a CBBlockCache, and others use the global heap. Every constructor runs Init first, so all
 * fields are set before any copy. Copies, the constructor and subtraction write the angle through
 * SetAnagle, which normalizes it. Differences and sums keep CJXUnit::UNDEFINED_VALUE sticky, and
 * undefined values format as the empty string. The text getters use the distance or angle unit
 * from the business settings, falling back to metric and degrees without an instance. Serialize
 * moves the fields in one fixed order, framed by the class ID.
 */
#include "basemodel/CBMeasuredPoint.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBlockCache.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXDouble.h"
#include "common/CJXUnit.h"

#include <QMutexLocker>

#include <cmath>

namespace {

using MeasuredPointBlocks = CBBlockCache<sizeof(CBMeasuredPoint)>;

} // namespace

void* CBMeasuredPoint::operator new(std::size_t size)
{
    // A derived class of another size arrives here too and must get a block of its own size from
    // the global allocator.
    return size == sizeof(CBMeasuredPoint) ? MeasuredPointBlocks::Take() : ::operator new(size);
}

void* CBMeasuredPoint::operator new(std::size_t size, const std::nothrow_t& tag) noexcept
{
    return size == sizeof(CBMeasuredPoint) ? MeasuredPointBlocks::Take(tag) : ::operator new(size, tag);
}

void CBMeasuredPoint::operator delete(void* block, std::size_t size) noexcept
{
    // The same size test as in operator new, so each block returns to the allocator it came from.
    if (size == sizeof(CBMeasuredPoint))
        MeasuredPointBlocks::Give(block);
    else
        ::operator delete(block);
}

namespace {

// The C format's text, its rounding of exact halves included.
QString Format(double value, int precision)
{
    return CJXDouble::ToString(value, precision);
}

double Difference(double a, double b)
{
    // Either operand undefined makes the result undefined instead of a number near the marker.
    if (a == CJXUnit::UNDEFINED_VALUE || b == CJXUnit::UNDEFINED_VALUE)
        return CJXUnit::UNDEFINED_VALUE;
    return a - b;
}

} // namespace

CBMeasuredPoint::CBMeasuredPoint()
{
    Init();
}

CBMeasuredPoint::CBMeasuredPoint(const CBMeasuredPoint* source)
{
    Init();
    // A null source leaves the Init defaults.
    if (source)
        operator=(*source);
}

CBMeasuredPoint::CBMeasuredPoint(double x1, double y1, double x2, double y2, double angle)
{
    Init();
    m_dXFirst = x1;
    m_dYFirst = y1;
    m_dXSecond = x2;
    m_dYSecond = y2;
    // The angle is normalized on the way in; 370 becomes 10.
    SetAnagle(angle);
}

CBMeasuredPoint::CBMeasuredPoint(const CBMeasuredPoint& other)
{
    Init();
    operator=(other);
}

CBMeasuredPoint::~CBMeasuredPoint() = default;

void CBMeasuredPoint::Init()
{
    m_dXFirst = 0.0;
    m_dYFirst = 0.0;
    m_dXSecond = 0.0;
    m_dYSecond = 0.0;
    m_dAngle = 0.0;
    m_bEnabled = true;
}

CBMeasuredPoint& CBMeasuredPoint::operator=(const CBMeasuredPoint& other)
{
    m_dXFirst = other.m_dXFirst;
    m_dYFirst = other.m_dYFirst;
    m_dXSecond = other.m_dXSecond;
    m_dYSecond = other.m_dYSecond;
    // The source angle is already normalized unless it was loaded, so this keeps stored values in
    // range.
    SetAnagle(other.m_dAngle);
    m_bEnabled = other.m_bEnabled;
    return *this;
}

void CBMeasuredPoint::Reset()
{
    Init();
}

void CBMeasuredPoint::ClearMeasurementData()
{
    Init();
}

double CBMeasuredPoint::NormalizeAngle(double angle)
{
    if (angle == CJXUnit::UNDEFINED_VALUE)
        return angle;
    // Stepping by 360 would never end for these.
    if (!std::isfinite(angle))
        return CJXUnit::UNDEFINED_VALUE;
    // Beyond ten turns fmod reduces the angle in one step. For −7300, fmod gives −100 and adding
    // 360 gives 260. Below that the loops run at most ten times; for 725 they go 365, then 5.
    if (angle < -3600.0 || angle >= 3600.0) {
        angle = std::fmod(angle, 360.0);
        if (angle < 0.0)
            angle += 360.0;
    }
    while (angle < 0.0)
        angle += 360.0;
    while (angle >= 360.0)
        angle -= 360.0;
    return angle;
}

void CBMeasuredPoint::SetAnagle(double angle)
{
    m_dAngle = NormalizeAngle(angle);
}

double CBMeasuredPoint::GetPlanesDifference(EPlaneDifference difference) const
{
    switch (difference) {
    case PLANES_X1_MINUS_X2:
        return Difference(m_dXFirst, m_dXSecond);
    case PLANES_X2_MINUS_X1:
        return Difference(m_dXSecond, m_dXFirst);
    case PLANES_Y1_MINUS_Y2:
        return Difference(m_dYFirst, m_dYSecond);
    case PLANES_Y2_MINUS_Y1:
        return Difference(m_dYSecond, m_dYFirst);
    }
    // A number outside the four enumerators lands here.
    return CJXUnit::UNDEFINED_VALUE;
}

QString CBMeasuredPoint::FormatPlaneCoodinates(double millimetres)
{
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    // Without a settings instance the metric system is used.
    const CJXUnit::ESystemDistanceUnit unit
        = settings ? settings->GetCurrentDistanceUnit() : CJXUnit::SYSTEM_METRIC;
    const int precision = CJXUnit::GetResultsPrecision(unit);
    // The undefined marker becomes empty text instead of a huge printed number.
    if (millimetres == CJXUnit::UNDEFINED_VALUE)
        return CBBaseValue::EMPTY_STRING;
    // Every non-metric system is shown in mils.
    const double value = unit == CJXUnit::SYSTEM_METRIC ? millimetres : CJXUnit::Mm2Mils(millimetres);
    return Format(value, precision);
}

namespace {

QString Negated(double value, bool negate)
{
    // Only defined values are negated, so the undefined marker still formats as empty text.
    if (negate && value != CJXUnit::UNDEFINED_VALUE)
        value = -value;
    return CBMeasuredPoint::FormatPlaneCoodinates(value);
}

} // namespace

QString CBMeasuredPoint::GetXAtFirstPlaneInCurrentUnits() const
{
    return FormatPlaneCoodinates(m_dXFirst);
}

QString CBMeasuredPoint::GetYAtFirstPlaneInCurrentUnits(bool negate) const
{
    return Negated(m_dYFirst, negate);
}

QString CBMeasuredPoint::GetXAtSecondPlaneInCurrentUnits() const
{
    return FormatPlaneCoodinates(m_dXSecond);
}

QString CBMeasuredPoint::GetYAtSecondPlaneInCurrentUnits(bool negate) const
{
    return Negated(m_dYSecond, negate);
}

QString CBMeasuredPoint::GetPlanesDifferenceInCurrentUnits(EPlaneDifference difference, bool negate) const
{
    return Negated(GetPlanesDifference(difference), negate);
}

QString CBMeasuredPoint::GetAngleInCurrentUnits() const
{
    if (m_dAngle == CJXUnit::UNDEFINED_VALUE)
        return CBBaseValue::EMPTY_STRING;
    // Degrees' precision whatever unit is shown.
    const int precision = CJXUnit::GetPrecision(CJXUnit::ANGLE_DEGREE);
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    const CJXUnit::EAngleUnit unit = settings ? settings->GetCurrentAngleUnit() : CJXUnit::ANGLE_DEGREE;
    // With radians selected the value is converted but printed at the degree precision chosen
    // above.
    const double value = unit == CJXUnit::ANGLE_DEGREE ? m_dAngle : CJXUnit::Degree2Rad(m_dAngle);
    return Format(value, precision);
}

bool CBMeasuredPoint::IsDefined(bool withAngle) const
{
    if (m_dXFirst == CJXUnit::UNDEFINED_VALUE || m_dYFirst == CJXUnit::UNDEFINED_VALUE
        || m_dXSecond == CJXUnit::UNDEFINED_VALUE || m_dYSecond == CJXUnit::UNDEFINED_VALUE)
        return false;
    // The angle matters only when withAngle is set.
    return !(withAngle && m_dAngle == CJXUnit::UNDEFINED_VALUE);
}

void CBMeasuredPoint::SetUndefined()
{
    // m_bEnabled is left as it was.
    m_dXFirst = CJXUnit::UNDEFINED_VALUE;
    m_dYFirst = CJXUnit::UNDEFINED_VALUE;
    m_dXSecond = CJXUnit::UNDEFINED_VALUE;
    m_dYSecond = CJXUnit::UNDEFINED_VALUE;
    m_dAngle = CJXUnit::UNDEFINED_VALUE;
}

namespace {

double Sum(double a, double b)
{
    if (a == CJXUnit::UNDEFINED_VALUE || b == CJXUnit::UNDEFINED_VALUE)
        return CJXUnit::UNDEFINED_VALUE;
    return a + b;
}

} // namespace

// An undefined coordinate on either side must not turn into a number.
void CBMeasuredPoint::AddPlaneCoordinates(const CBMeasuredPoint& other)
{
    // The angle and the enabled flag are not touched.
    m_dXFirst = Sum(m_dXFirst, other.m_dXFirst);
    m_dYFirst = Sum(m_dYFirst, other.m_dYFirst);
    m_dXSecond = Sum(m_dXSecond, other.m_dXSecond);
    m_dYSecond = Sum(m_dYSecond, other.m_dYSecond);
}

CBMeasuredPoint& CBMeasuredPoint::operator-=(const CBMeasuredPoint& other)
{
    m_dXFirst = Difference(m_dXFirst, other.m_dXFirst);
    m_dYFirst = Difference(m_dYFirst, other.m_dYFirst);
    m_dXSecond = Difference(m_dXSecond, other.m_dXSecond);
    m_dYSecond = Difference(m_dYSecond, other.m_dYSecond);
    // The angle difference is normalized. For 10 − 350 = −340 the result is 20; an undefined side
    // stays undefined.
    SetAnagle(Difference(m_dAngle, other.m_dAngle));
    return *this;
}

bool CBMeasuredPoint::Serialize(CBArchive& archive)
{
    // An error already recorded in the archive stops the object before it reads or writes
    // anything.
    if (archive.GetLastError(false) != 0)
        return false;
    if (archive.IsStoring()) {
        if (!archive.WriteObjectID(CLASS_ID))
            return false;
        // The load branch must read the same six fields in this order, or every later object in
        // the archive is misread.
        archive << m_dXFirst << m_dYFirst << m_dXSecond << m_dYSecond << m_dAngle << m_bEnabled;
    } else {
        if (!archive.ReadObjectID(CLASS_ID))
            return false;
        // Stored angles are taken as they are.
        archive >> m_dXFirst >> m_dYFirst >> m_dXSecond >> m_dYSecond >> m_dAngle >> m_bEnabled;
    }
    // Closes the object's frame in both directions.
    archive.EndOfObject(CLASS_ID);
    return archive.GetLastError(false) == 0;
}
