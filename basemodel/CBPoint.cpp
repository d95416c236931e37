/*
 * Holds a point as two CBValue members that mean x and y while m_bCartesian is true, and angle in
 * degrees and radius while it is false. The getters and setters for one pair first convert the
 * point into that pair's form, so reading GetX of a polar point turns the stored point Cartesian.
 * Scaling, combining and comparison work on the stored form. LoadPoint and SavePoint read and
 * write the flag and both values in one record. Every change ends with EmitChangedSignal, which
 * does nothing in this class.
 */
#include "basemodel/CBPoint.h"

#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "common/CJXUnit.h"

#include <cmath>

namespace {

// Shared by the three validators. A null value fails with the no-value message. Otherwise the
// double it points to is checked against range, and maxIncluded decides whether the upper bound
// itself passes.
bool Validate(void* value, QString& message, CBValidator::ERange range, bool maxIncluded)
{
    if (!value) {
        message = g_Translator.GetString(CBValidator::MSG_NO_VALUE);
        return false;
    }
    return CBValidator::IsInRange(*static_cast<double*>(value), range, message, true, maxIncluded);
}

} // namespace

CBPoint::CBPoint()
{
    Init();
}

// A null source keeps the Cartesian defaults from Init.
CBPoint::CBPoint(const CBPoint* source)
{
    Init();
    if (source) {
        m_First = source->m_First;
        m_Second = source->m_Second;
        m_bCartesian = source->m_bCartesian;
    }
}

CBPoint::CBPoint(const CBPoint& other)
{
    // Init binds the validators to this point before the values are copied.
    Init();
    operator=(other);
}

CBPoint::~CBPoint() = default;

// Both values start as distances checked by ValidateCoordinate. ChangeRepresentation switches the
// first one to an angle.
void CBPoint::Init()
{
    m_bCartesian = true;
    m_First.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_Second.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    m_First.SetValidateMethod(&CBPoint::ValidateCoordinate, this);
    m_Second.SetValidateMethod(&CBPoint::ValidateCoordinate, this);
}

void CBPoint::EmitChangedSignal() { }

CBPoint& CBPoint::operator=(const CBPoint& other)
{
    if (this != &other) {
        m_First = other.m_First;
        m_Second = other.m_Second;
        m_bCartesian = other.m_bCartesian;
    }
    EmitChangedSignal();
    return *this;
}

void CBPoint::XY2RadAngle()
{
    if (m_bCartesian) {
        // One undefined coordinate makes both polar values undefined.
        if (!m_First.IsDefined() || !m_Second.IsDefined()) {
            m_First.SetUndefined();
            m_Second.SetUndefined();
        } else {
            const double x = m_First.GetValue();
            const double y = m_Second.GetValue();
            // atan2 answers over the full circle, converted here from radians to degrees between
            // -180 and 180. For example, x 3 and y 4 give radius 5 and angle about 53.13, while
            // (0, -1) gives -90.
            const double angle = std::atan2(y, x) * 180.0 / M_PI;
            m_Second = std::sqrt(x * x + y * y);
            m_First = angle;
        }
    }
    // The flag is set even for an already polar point, where nothing was converted.
    m_bCartesian = false;
    EmitChangedSignal();
}

void CBPoint::RadAngle2XY()
{
    if (m_bCartesian)
        return;
    if (!m_First.IsDefined() || !m_Second.IsDefined()) {
        m_First.SetUndefined();
        m_Second.SetUndefined();
    } else {
        // The stored angle is in degrees. Angle 53.13 and radius 5 give back about x 3 and y 4.
        const double a = CJXUnit::Degree2Rad(m_First.GetValue());
        const double radius = m_Second.GetValue();
        m_First = std::cos(a) * radius;
        m_Second = std::sin(a) * radius;
    }
    m_bCartesian = true;
    EmitChangedSignal();
}

void CBPoint::SetXYMode(bool cartesian)
{
    // The conversion itself already sets the flag. The assignment below matters only when no
    // conversion ran.
    if (m_bCartesian != cartesian) {
        if (m_bCartesian)
            XY2RadAngle();
        else
            RadAngle2XY();
    }
    m_bCartesian = cartesian;
    EmitChangedSignal();
}

void CBPoint::SetX(double x, const QString& text)
{
    // A polar point is converted first, so the coordinate not being set keeps its Cartesian
    // meaning. The angle and radius setters do the same the other way round.
    RadAngle2XY();
    m_First.SetValueAndString(x, text);
    EmitChangedSignal();
}

void CBPoint::SetY(double y, const QString& text)
{
    RadAngle2XY();
    m_Second.SetValueAndString(y, text);
    EmitChangedSignal();
}

void CBPoint::SetAngle(double angle, const QString& text)
{
    if (m_bCartesian)
        XY2RadAngle();
    m_First.SetValueAndString(angle, text);
    EmitChangedSignal();
}

void CBPoint::SetRadious(double radius, const QString& text)
{
    if (m_bCartesian)
        XY2RadAngle();
    m_Second.SetValueAndString(radius, text);
    EmitChangedSignal();
}

// Writes both values as given, in whatever form the point has now, without converting.
void CBPoint::operator()(double first, double second, const QString& firstText, const QString& secondText)
{
    m_First.SetValueAndString(first, firstText);
    m_Second.SetValueAndString(second, secondText);
    EmitChangedSignal();
}

// Returns a reference to the stored value, which callers can change. The point stays Cartesian
// afterwards.
CBValue& CBPoint::GetX()
{
    RadAngle2XY();
    return m_First;
}

CBValue& CBPoint::GetY()
{
    RadAngle2XY();
    return m_Second;
}

CBValue& CBPoint::GetAngle()
{
    if (m_bCartesian)
        XY2RadAngle();
    return m_First;
}

CBValue& CBPoint::GetRadious()
{
    if (m_bCartesian)
        XY2RadAngle();
    return m_Second;
}

bool CBPoint::operator==(const CBPoint& other) const
{
    // A Cartesian point and a polar point at the same place compare unequal, because the form is
    // compared and not converted.
    return m_bCartesian == other.m_bCartesian && m_First == other.m_First && m_Second == other.m_Second;
}

bool CBPoint::operator!=(const CBPoint& other) const
{
    return !operator==(other);
}

// A factor of 2 turns (3, 4) into (6, 8), or a polar radius of 5 into 10 with the angle kept.
// Undefined values stay undefined.
void CBPoint::Scale(double factor, bool divide)
{
    // A polar point scales its radius only.
    if (m_bCartesian && m_First.IsDefined())
        m_First = divide ? m_First.GetValue() / factor : m_First.GetValue() * factor;
    if (m_Second.IsDefined())
        m_Second = divide ? m_Second.GetValue() / factor : m_Second.GetValue() * factor;
}

CBPoint& CBPoint::operator/(double divisor)
{
    // Dividing by 0 or by the undefined marker makes both values undefined instead of producing
    // infinity.
    if (divisor == 0.0 || divisor == CJXUnit::UNDEFINED_VALUE) {
        m_First.SetUndefined();
        m_Second.SetUndefined();
    } else {
        Scale(divisor, true);
    }
    EmitChangedSignal();
    return *this;
}

CBPoint& CBPoint::operator*(double factor)
{
    if (factor == CJXUnit::UNDEFINED_VALUE) {
        m_First.SetUndefined();
        m_Second.SetUndefined();
    } else {
        Scale(factor, false);
    }
    EmitChangedSignal();
    return *this;
}

namespace {

void CombineValue(CBValue& value, const CBValue& operand, bool subtract)
{
    // An undefined value stays undefined, and an undefined operand makes the value undefined. For
    // example, (1, 2) plus (3, undefined) gives (4, undefined).
    if (!value.IsDefined())
        return;
    if (!operand.IsDefined()) {
        value.SetUndefined();
        return;
    }
    value = subtract ? value.GetValue() - operand.GetValue() : value.GetValue() + operand.GetValue();
}

} // namespace

void CBPoint::Combine(const CBPoint& other, bool subtract)
{
    // Only two Cartesian points are added or subtracted. If either point is polar, nothing
    // changes, but the changed signal is still called.
    if (m_bCartesian && other.m_bCartesian) {
        CombineValue(m_First, other.m_First, subtract);
        CombineValue(m_Second, other.m_Second, subtract);
    }
    EmitChangedSignal();
}

CBPoint& CBPoint::operator+=(const CBPoint& other)
{
    Combine(other, false);
    return *this;
}

CBPoint& CBPoint::operator-=(const CBPoint& other)
{
    Combine(other, true);
    return *this;
}

void CBPoint::ChangeRepresentation(bool cartesian, bool force)
{
    // With force, the settings are applied even when the form already matches. The values
    // themselves are not converted.
    if (m_bCartesian == cartesian && !force)
        return;
    if (cartesian) {
        m_First.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
        m_First.SetValidateMethod(&CBPoint::ValidateCoordinate, this);
    } else {
        m_First.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
        m_First.SetValidateMethod(&CBPoint::ValidateAngle, this);
    }
    EmitChangedSignal();
}

void CBPoint::SetXYInMilimeters(double x, double y)
{
    // Stores x and y directly and marks the point Cartesian, with no conversion of the old values.
    m_First = x;
    m_Second = y;
    m_bCartesian = true;
    EmitChangedSignal();
}

bool CBPoint::LoadPoint(CBArchive& archive)
{
    // When the archive is storing, nothing is read and the result is true. When the archive
    // already holds an error, the result is false.
    if (archive.GetLastError(false) != 0 || !archive.IsLoading())
        return archive.GetLastError(false) == 0;
    if (!archive.ReadObjectID(CLASS_ID))
        return false;
    // The order of flag, first value and second value must stay the same as in SavePoint.
    archive >> m_bCartesian >> m_First >> m_Second;
    archive.EndOfObject(CLASS_ID);
    return archive.GetLastError(false) == 0;
}

bool CBPoint::SavePoint(CBArchive& archive) const
{
    if (archive.GetLastError(false) != 0 || !archive.IsStoring())
        return archive.GetLastError(false) == 0;
    if (!archive.WriteObjectID(CLASS_ID))
        return false;
    archive << m_bCartesian << m_First << m_Second;
    archive.EndOfObject(CLASS_ID);
    return archive.GetLastError(false) == 0;
}

bool CBPoint::ValidateCoordinate(void* value, void*, QString& message)
{
    // Coordinates accept their range's upper bound, while angles and radii do not.
    return Validate(value, message, CBValidator::RANGE_BDOUBLE, true);
}

bool CBPoint::ValidateAngle(void* value, void*, QString& message)
{
    return Validate(value, message, CBValidator::RANGE_ANGLE_0_360, false);
}

bool CBPoint::ValidateRadius(void* value, void*, QString& message)
{
    return Validate(value, message, CBValidator::RANGE_BDOUBLE_NOT_NEGATIVE, false);
}
