#pragma once

#include "frame/popups/CJXPopUp.h"

#include <QPoint>
#include <QRect>

class QResizeEvent;

// A popup that places itself at every resize, beside a neighbour rectangle
// or centred on a point, and is always kept inside its parent.
class CJXAdjustedPopUp : public CJXPopUp {
    Q_OBJECT
public:
    explicit CJXAdjustedPopUp(QWidget* parent);
    ~CJXAdjustedPopUp() override;

    // (0, 0) means not set.
    void SetCenterPoint(const QPoint& point) { m_centerPoint = point; }
    // In the parent's coordinates; a null rectangle means not set.
    void SetNeighbourRect(const QRect& rect) { m_neighbourRect = rect; }
    const QPoint& GetCenterPoint() const { return m_centerPoint; }
    const QRect& GetNeighbourRect() const { return m_neighbourRect; }

    // Moves to (x, y) kept inside the parent (hides QWidget::move for calls
    // through the popup's type).
    virtual void move(int x, int y);
    void move(const QPoint& point) { move(point.x(), point.y()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

    QPoint m_centerPoint;
    QRect m_neighbourRect;

private:
    void Init();
};
