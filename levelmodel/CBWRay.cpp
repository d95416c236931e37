/*
 * Keeps one ray of a circular grid at an angle within 0 to 360 degrees and pushes that angle onto
 * every point on it. Points are kept in descending order of diameter, and AddPoint either moves
 * the ray to a new point's angle or the point to the ray's. A name set on the ray is handed to
 * every point so it can rebuild its automatic name. Every listed point is cast to
 * CBWCircularPoint.
 */
#include "levelmodel/CBWRay.h"

#include "levelmodel/CBWCircularPoint.h"

#include <cmath>

CBWRay::CBWRay(QObject* parent, const char* name)
    : CBWPointAggregator(parent, name)
{
    Init();
}

// Passes a null source, so the base copies nothing either.
CBWRay::CBWRay(const CBWRay*, QObject* parent, const char* name)
    : CBWPointAggregator(nullptr, parent, name)
{
    Init();
}

CBWRay::~CBWRay() = default;

void CBWRay::Init()
{
    m_Angle.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
}

CBWRay& CBWRay::operator=(const CBWRay& other)
{
    if (&other != this) {
        CBWPointAggregator::operator=(other);
        m_Angle = other.m_Angle;
    }
    return *this;
}

void CBWRay::SetAngle(const CBValue& angle)
{
    // The raw value is compared first, then again after it is brought into range.
    const double number = angle.GetValue();
    // Infinite and NaN angles cannot be brought into range.
    if (number == m_Angle.GetValue() || !angle.IsDefined() || !std::isfinite(number))
        return;
    CBValue copy(angle);
    if (number > 360.0 || number < 0.0) {
        // One step with the remainder, as many steps of 360 would give.
        double inRange = std::fmod(number, 360.0);
        // Examples: 725 gives 5, -30 gives fmod -30 and then 330, 720 gives 0 and then 360; 360
        // itself is not out of range and stays 360. -360 gives -0.0, which is not below zero, so
        // it reaches the last branch.
        if (number > 360.0 && inRange == 0.0)
            inRange = 360.0;
        else if (inRange < 0.0)
            inRange += 360.0;
        else
            inRange += 0.0; // no negative zero
        copy.SetValue(inRange);
    }
    // E.g. with the ray at 10, a request for 370 becomes 10 and changes nothing.
    if (copy.GetValue() == m_Angle.GetValue())
        return;
    m_Angle = copy;
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        static_cast<CBWCircularPoint*>(m_Points[i])->SetAngle(copy);
    emit signalMoved(this);
}

bool CBWRay::AddPoint(CBWPoint* point, bool a_bTakePosition)
{
    if (!point)
        return false;
    auto* kindPoint = static_cast<CBWCircularPoint*>(point);
    // The index of the first point whose diameter is not greater than the new one; with diameters
    // 30, 20, 10 a new 20 goes in at 1, before the existing 20.
    const int index = FindPointByPosition(point->GetDiameter().GetValue());
    m_Points.insert(unsigned(index), point);
    if (a_bTakePosition)
        SetAngle(point->GetAngle());
    else
        kindPoint->SetAngle(m_Angle);
    kindPoint->SetRay(this);
    // AddPoint bypasses SetPoints, so it watches the new point itself.
    return bool(connect(point, &QObject::destroyed, this, &CBWPointAggregator::slotPointDestroyed));
}

int CBWRay::FindPointByPosition(double value) const
{
    unsigned int index = 0;
    while (index < m_Points.count() && m_Points[index]->GetDiameter().GetValue() > value)
        ++index;
    return int(index);
}

void CBWRay::LinkToPoint(CBWPoint* point)
{
    if (point)
        static_cast<CBWCircularPoint*>(point)->SetRay(this);
}

void CBWRay::SetName(const QString& name)
{
    CBWPointAggregator::SetName(name);
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        static_cast<CBWCircularPoint*>(m_Points[i])
            ->SetPartialAutoName(name, static_cast<CBWPointAggregator*>(this));
}
