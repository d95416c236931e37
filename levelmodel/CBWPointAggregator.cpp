/*
 * Keeps a grid line's ordered list of points without owning them, and watches each point's
 * destroyed signal so that a deleted point drops out of the list. SetPoints unlinks the current
 * points, replaces the list, then watches each new point and hands it to the kind's LinkToPoint.
 * MovePointInList lets a grid reorder the list after it re-sorts its lines of the other kind.
 */
#include "levelmodel/CBWPointAggregator.h"

#include "levelmodel/CBWPoint.h"

CBWPointAggregator::CBWPointAggregator(QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QString::fromLatin1(name));
    Init();
}

CBWPointAggregator::CBWPointAggregator(const CBWPointAggregator*, QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QString::fromLatin1(name));
    Init();
}

CBWPointAggregator::~CBWPointAggregator()
{
    // Stops watching every listed point, so later point deletions no longer call
    // slotPointDestroyed on this line.
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        disconnect(m_Points[i], &QObject::destroyed, this, &CBWPointAggregator::slotPointDestroyed);
}

void CBWPointAggregator::Init()
{
    // The list never deletes its points on clear, take or remove; the grid kind owns them.
    m_Points.setAutoDelete(false);
}

CBWPointAggregator& CBWPointAggregator::operator=(const CBWPointAggregator&)
{
    return *this;
}

bool CBWPointAggregator::SetPoints(Q3PtrList<CBWPoint>& points)
{
    // Each old point is released from this line before the list is cleared, while the pointers are
    // still held.
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        m_Points[i]->ClearAggregatorLink(this);
    for (unsigned int i = 0; i < m_Points.count(); ++i)
        disconnect(m_Points[i], &QObject::destroyed, this, &CBWPointAggregator::slotPointDestroyed);
    m_Points.clear();
    for (unsigned int i = 0; i < points.count(); ++i)
        m_Points.append(points[i]);
    for (unsigned int i = 0; i < m_Points.count(); ++i) {
        CBWPoint* point = m_Points[i];
        // Stops at the first point that cannot be watched and returns false; the points after it
        // stay listed but are not linked.
        if (!connect(point, &QObject::destroyed, this, &CBWPointAggregator::slotPointDestroyed))
            return false;
        LinkToPoint(point);
    }
    return true;
}

QString CBWPointAggregator::GetName() const
{
    return m_strName;
}

void CBWPointAggregator::SetName(const QString& name)
{
    m_strName = name;
}

void CBWPointAggregator::slotPointDestroyed(QObject* point)
{
    if (!point)
        return;
    // Compared as QObjects: the point is past its own destructor here.
    for (unsigned int i = 0; i < m_Points.count(); ++i) {
        if (static_cast<QObject*>(m_Points[i]) == point) {
            // take removes the entry without deleting it; the point is already being destroyed.
            m_Points.take(i);
            return;
        }
    }
}

void CBWPointAggregator::MovePointInList(unsigned int from, unsigned int to)
{
    // An index past the end reads as null, so an out-of-range from does nothing.
    if (from == to || !m_Points[from])
        return;
    CBWPoint* point = m_Points.take(from);
    // The target is clamped after removal: with three points, moving 0 to 5 leaves two, and the
    // point goes to index 2, the end.
    m_Points.insert(qMin(to, m_Points.count()), point);
}
