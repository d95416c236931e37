/*
 * Keeps a row's points sorted by length and gives them one width. AddPoint places each point by
 * its length and then either takes the point's width for the row or gives the row's width to the
 * point. SetWidth sends a changed width to every point and emits signalMoved. SetName renames the
 * row and passes the name to each point's partial auto name. Each point is treated as a
 * CBWRectangularPoint.
 */
#include "levelmodel/CBWRow.h"

#include "levelmodel/CBWRectangularPoint.h"

CBWRow::CBWRow(QObject* parent, const char* name)
    : CBWPointAggregator(parent, name)
{
    Init();
}

CBWRow::CBWRow(const CBWRow*, QObject* parent, const char* name)
    : CBWPointAggregator(nullptr, parent, name)
{
    Init();
}

CBWRow::~CBWRow() = default;

void CBWRow::Init()
{
    m_Width.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
}

CBWRow& CBWRow::operator=(const CBWRow& other)
{
    if (&other != this) {
        CBWPointAggregator::operator=(other);
        m_Width = other.m_Width;
    }
    return *this;
}

void CBWRow::SetWidth(const CBValue& width)
{
    // A width within the coordinate tolerance is ignored, so points keep theirs and no move is
    // announced.
    if (CBWPoint::IsSameCoordinate(m_Width.GetValue(), width.GetValue()))
        return;
    m_Width = width;
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        static_cast<CBWRectangularPoint*>(m_Points[i])->SetWidth(width);
    emit signalMoved(this);
}

bool CBWRow::AddPoint(CBWPoint* point, bool a_bTakePosition)
{
    if (!point)
        return false;
    auto* kindPoint = static_cast<CBWRectangularPoint*>(point);
    // Insertion goes before the first point at an equal or greater length: lengths 0, 2.5 and 4
    // put a new 2.5 at index 1 and a new 7 at index 3.
    const int index = FindPointByPosition(point->GetLength().GetValue());
    m_Points.insert(unsigned(index), point);
    if (a_bTakePosition)
        SetWidth(point->GetWidth());
    else
        kindPoint->SetWidth(m_Width);
    kindPoint->SetRow(this);
    // The result reports only whether the destroyed signal could be connected; the insert has
    // already happened.
    return bool(connect(point, &QObject::destroyed, this, &CBWPointAggregator::slotPointDestroyed));
}

int CBWRow::FindPointByPosition(double value) const
{
    unsigned int index = 0;
    while (index < m_Points.count() && m_Points[index]->GetLength().GetValue() < value)
        ++index;
    return int(index);
}

void CBWRow::LinkToPoint(CBWPoint* point)
{
    if (point)
        static_cast<CBWRectangularPoint*>(point)->SetRow(this);
}

void CBWRow::SetName(const QString& name)
{
    CBWPointAggregator::SetName(name);
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        static_cast<CBWRectangularPoint*>(m_Points[i])
            ->SetPartialAutoName(name, static_cast<CBWPointAggregator*>(this));
}
