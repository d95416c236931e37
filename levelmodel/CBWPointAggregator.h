#pragma once

#include "compat/Q3PtrList.h"

#include <QObject>
#include <QString>

class CBWPoint;

// One line of a grid: a row, column, ring or ray. It lists the points on
// it in order along the line but owns neither them nor itself; the grid
// kind owns both. Moving the line moves its points and tells the grid
// through signalMoved so that it can re-sort.
class CBWPointAggregator : public QObject {
    Q_OBJECT
public:
    explicit CBWPointAggregator(QObject* parent = nullptr, const char* name = nullptr);
    // Takes nothing from the source.
    CBWPointAggregator(
        const CBWPointAggregator* source, QObject* parent = nullptr, const char* name = nullptr);
    ~CBWPointAggregator() override;

    // Copies nothing.
    CBWPointAggregator& operator=(const CBWPointAggregator& other);

    // Replaces the list; false when a point cannot be watched.
    virtual bool SetPoints(Q3PtrList<CBWPoint>& points);
    virtual QString GetName() const;
    // Stores the name; the kinds hand it on to their points.
    virtual void SetName(const QString& name);
    virtual void LinkToPoint(CBWPoint* point) = 0;

    const Q3PtrList<CBWPoint>& GetPoints() const { return m_Points; }
    unsigned int GetPointCount() const { return m_Points.count(); }
    // Null out of range.
    CBWPoint* GetPointAt(unsigned int index) const { return m_Points[index]; }
    void MovePointInList(unsigned int from, unsigned int to);

signals:
    void signalMoved(CBWPointAggregator* aggregator);

public slots:
    virtual void slotPointDestroyed(QObject* point);

protected:
    Q3PtrList<CBWPoint> m_Points; // not owned
    QString m_strName;

private:
    void Init();
};
