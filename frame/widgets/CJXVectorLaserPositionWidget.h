#pragma once

#include "frame/widgets/CJXLaserPositionWidget.h"

#include <QColor>
#include <QPixmap>

class QPainter;
class QRect;
class QResizeEvent;

// The laser position view with a begin point: a line runs from the begin
// marker to the dot and shows how far the beam has wandered since then.
class CJXVectorLaserPositionWidget : public CJXLaserPositionWidget {
    Q_OBJECT
public:
    explicit CJXVectorLaserPositionWidget(
        QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXVectorLaserPositionWidget() override;

    void SetDisplayMaxValues(double x, double y);
    void SetLaserPosition(double x, double y, const QColor& colour);
    void ResetLaser();
    void SetBeginPosition(double x, double y);
    void GetLaserDotPosition(int& x, int& y) const;

    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void PaintAxisAndCircle(QPainter& painter) override;
    void PaintSensorName(QPainter& painter) override;
    QPixmap GetBackgroundPixmap() override;
    void Repaint() override;

    void PaintLaserIndicator(QPainter& painter);
    void PaintBeginIndicator(QPainter& painter);

    bool IsBeginValid() const { return m_iBeginValid != 0; }

    // Set by the owner: no begin marker, no line, begin positions ignored.
    int m_iBeginHidden = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ReadCenteredAreaWidth();
    QRect BoxWithBegin(int dotX, int dotY) const;

    int m_iBeginValid = 0;
    int m_iBeginX = 0;
    int m_iBeginY = 0;
    double m_dCenteredAreaWidth = 0.2;
    QPixmap m_BeginPixmap;
};
