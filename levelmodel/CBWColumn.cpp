/*
 * Groups the points of one grid column. It keeps them ordered by ascending width, gives all of
 * them the column's single length, and passes the column's name to each so it can build its
 * default name. Every point handed to it is treated as a CBWRectangularPoint.
 */
#include "levelmodel/CBWColumn.h"

#include "levelmodel/CBWRectangularPoint.h"

CBWColumn::CBWColumn(QObject* parent, const char* name)
    : CBWPointAggregator(parent, name)
{
    Init();
}

CBWColumn::CBWColumn(const CBWColumn*, QObject* parent, const char* name)
    : CBWPointAggregator(nullptr, parent, name)
{
    Init();
}

CBWColumn::~CBWColumn() = default;

void CBWColumn::Init()
{
    m_Length.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
}

CBWColumn& CBWColumn::operator=(const CBWColumn& other)
{
    if (&other != this) {
        CBWPointAggregator::operator=(other);
        m_Length = other.m_Length;
    }
    return *this;
}

void CBWColumn::SetLength(const CBValue& length)
{
    if (CBWPoint::IsSameCoordinate(m_Length.GetValue(), length.GetValue()))
        return;
    m_Length = length;
    // m_Length is set before the points move, so a point that passes the length back to its column
    // ends at the equality check above.
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        static_cast<CBWRectangularPoint*>(m_Points[i])->SetLength(length);
    emit signalMoved(this);
}

bool CBWColumn::AddPoint(CBWPoint* point, bool a_bTakePosition)
{
    if (!point)
        return false;
    auto* kindPoint = static_cast<CBWRectangularPoint*>(point);
    // The point goes in before the first point whose width is not smaller, which keeps the order
    // by width.
    const int index = FindPointByPosition(point->GetWidth().GetValue());
    m_Points.insert(unsigned(index), point);
    if (a_bTakePosition)
        SetLength(point->GetLength());
    else
        kindPoint->SetLength(m_Length);
    kindPoint->SetColumn(this);
    // The point stays inserted and linked even if the connection fails; only the return value
    // reports it.
    return bool(connect(point, &QObject::destroyed, this, &CBWPointAggregator::slotPointDestroyed));
}

int CBWColumn::FindPointByPosition(double value) const
{
    unsigned int index = 0;
    // Example: widths 0, 5, 10 and value 5 give index 1; an empty column gives 0.
    while (index < m_Points.count() && m_Points[index]->GetWidth().GetValue() < value)
        ++index;
    return int(index);
}

void CBWColumn::LinkToPoint(CBWPoint* point)
{
    if (point)
        static_cast<CBWRectangularPoint*>(point)->SetColumn(this);
}

void CBWColumn::SetName(const QString& name)
{
    CBWPointAggregator::SetName(name);
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        static_cast<CBWRectangularPoint*>(m_Points[i])
            ->SetPartialAutoName(name, static_cast<CBWPointAggregator*>(this));
}
