#pragma once

#include <QList>
#include <QRect>

// The places taken on a picture by what must stay readable: labels drawn so
// far, and points that a label must not hide. A label whose place is taken is
// left out, so that a crowded picture shows as many labels as fit, each of
// them whole.
class CLVLabelSpace {
public:
    void Clear() { m_lstTaken.clear(); }
    bool IsFree(const QRect& place, const QRect& except = QRect()) const
    {
        for (const QRect& taken : m_lstTaken) {
            if (taken != except && taken.intersects(place))
                return false;
        }
        return true;
    }
    // Takes the place when it is free; false when it is not.
    bool Take(const QRect& place, const QRect& except = QRect())
    {
        if (!IsFree(place, except))
            return false;
        m_lstTaken.append(place);
        return true;
    }
    // Takes the place whether it is free or not (a point's picture).
    void Block(const QRect& place) { m_lstTaken.append(place); }
    const QList<QRect>& GetTaken() const { return m_lstTaken; }

private:
    QList<QRect> m_lstTaken;
};
