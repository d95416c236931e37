/*
 * Keeps a ring's points sorted by angle and gives them one diameter. AddPoint inserts each point
 * at its angle and either adopts the point's diameter or imposes the ring's. SetDiameter pushes a
 * changed diameter to every point and emits signalMoved, and SetName passes the name on to each
 * point's partial auto name. Each stored point is treated as a CBWCircularPoint.
 */
#include "levelmodel/CBWRing.h"

#include "levelmodel/CBWCircularPoint.h"
#include "levelmodel/CBWPointAggregator.h"

CBWRing::CBWRing(QObject* parent, const char* name)
    : CBWPointAggregator(parent, name)
{
    Init();
}

CBWRing::CBWRing(const CBWRing*, QObject* parent, const char* name)
    : CBWPointAggregator(nullptr, parent, name)
{
    Init();
}

CBWRing::~CBWRing() = default;

void CBWRing::Init()
{
    m_Diameter.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
}

CBWRing& CBWRing::operator=(const CBWRing& other)
{
    if (&other != this) {
        CBWPointAggregator::operator=(other);
        m_Diameter = other.m_Diameter;
    }
    return *this;
}

void CBWRing::SetDiameter(const CBValue& diameter)
{
    // Diameters within IsSameCoordinate's tolerance count as unchanged, so no point is touched and
    // no signalMoved is emitted.
    if (CBWPoint::IsSameCoordinate(m_Diameter.GetValue(), diameter.GetValue()))
        return;
    m_Diameter = diameter;
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        static_cast<CBWCircularPoint*>(m_Points[i])->SetDiameter(diameter);
    emit signalMoved(this);
}

bool CBWRing::AddPoint(CBWPoint* point, bool a_bTakePosition)
{
    if (!point)
        return false;
    auto* kindPoint = static_cast<CBWCircularPoint*>(point);
    // The point goes before any point whose angle is equal or greater: with angles 0, 90 and 180,
    // an angle of 90 is inserted at index 1.
    const int index = FindPointByPosition(point->GetAngle().GetValue());
    m_Points.insert(unsigned(index), point);
    // Runs after the insert, so a diameter taken from the point is also pushed back to that point
    // by SetDiameter.
    if (a_bTakePosition)
        SetDiameter(point->GetDiameter());
    else
        kindPoint->SetDiameter(m_Diameter);
    kindPoint->SetRing(this);
    // Returns whether the destroyed connection was made; the point has been inserted either way.
    return bool(connect(point, &QObject::destroyed, this, &CBWPointAggregator::slotPointDestroyed));
}

int CBWRing::FindPointByPosition(double value) const
{
    unsigned int index = 0;
    while (index < m_Points.count() && m_Points[index]->GetAngle().GetValue() < value)
        ++index;
    return int(index);
}

void CBWRing::LinkToPoint(CBWPoint* point)
{
    if (point)
        static_cast<CBWCircularPoint*>(point)->SetRing(this);
}

void CBWRing::SetName(const QString& name)
{
    CBWPointAggregator::SetName(name);
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        static_cast<CBWCircularPoint*>(m_Points[i])
            ->SetPartialAutoName(name, static_cast<CBWPointAggregator*>(this));
}
