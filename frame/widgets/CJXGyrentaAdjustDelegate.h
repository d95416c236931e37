#pragma once

#include "frame/widgets/CJXPrismAdjustDelegate.h"

#include <QPoint>
#include <QRect>
#include <QString>

class QPaintEvent;
class QPainter;
class QWidget;

// The adjustment view of the Gyrenta sensor: curved arrows for the rotation
// and straight arrows for the parallel offset.
class CJXGyrentaAdjustDelegate : public CJXPrismAdjustDelegate {
public:
    static const QRect MESSAGE_POSSITION;
    static const QPoint X_ARROW_POSITION;
    static const QPoint Y_ARROW_POSITION;
    static const QPoint UP_ARROW_POSITION;
    static const QPoint DOWN_ARROW_POSITION;
    static const QPoint LEFT_ARROW_POSITION;
    static const QPoint RIGHT_ARROW_POSITION;

    explicit CJXGyrentaAdjustDelegate(QWidget* widget);
    ~CJXGyrentaAdjustDelegate() override;

    void SetVerticalArrow(double value) override;
    void SetHorizontalArrow(double value) override;
    void PaintEvent(QPaintEvent* event, QPainter& painter) override;
    void PaintXArrow(QPainter& painter) override;
    void PaintYArrow(QPainter& painter) override;
    virtual void ClearAdjustmentValues();

    QString MessageText() const override;
    double GetVerticalArrow() const { return m_dVerticalArrow; }
    double GetHorizontalArrow() const { return m_dHorizontalArrow; }
    // Length of the straight arrow for a value; 0 when none is drawn.
    static int StraightArrowLength(double value);

protected:
    int SweepSign() const override { return -1; }
    QRect XArrowArea() const override;
    QRect YArrowArea() const override;
    QRect MessageArea() const override;

    double m_dVerticalArrow = 0.0;
    double m_dHorizontalArrow = 0.0;
};
