#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

class QPaintEvent;
class QPainter;
class QResizeEvent;
class QWidget;

// Paints the prism adjustment view into a widget it is given: the prism
// picture, curved arrows for the rotation and a short instruction. It keeps
// the negated, normalised deviations of the beam and asks its widget to
// repaint only the arrow areas that changed.
class CJXPrismAdjustDelegate {
public:
    enum EValues { VALUE_X = 0, VALUE_Y = 1 };
    enum EDirtyBits { DIRTY_X = 0x01, DIRTY_Y = 0x10 };

    static constexpr double SENSITIVITY = 0.02;
    static constexpr double VALUE_MIN_X_VALUE = 0.2;
    static constexpr double VALUE_MIN_Y_VALUE = 0.2;
    static constexpr double ARROW_START_EFFICIENT = 0.2;
    static constexpr double ARROW_SECOND_POINT_EFFICIENT = 0.75;
    static constexpr double ARROW_THIRD_POINT_EFFICIENT = 1.3;
    static constexpr double ARROW_END_EFFICIENT = 0.25;
    static const QColor GRADIENT_START;
    static const QColor GRADIENT_END;

    explicit CJXPrismAdjustDelegate(QWidget* widget);
    virtual ~CJXPrismAdjustDelegate();

    virtual void SetAdjustmentValues(double x, double y);
    virtual void SetVerticalArrow(double value);
    virtual void SetHorizontalArrow(double value);
    virtual void PaintEvent(QPaintEvent* event, QPainter& painter);
    virtual void PaintXArrow(QPainter& painter);
    virtual void PaintYArrow(QPainter& painter);

    void ShowAdjustmentArrows(bool show) { m_bShowArrows = show; }
    bool AreAdjustmentArrowsShown() const { return m_bShowArrows; }
    QPoint PaintTranslation() const;
    void ResizeEvent(QResizeEvent* event);
    void PaintArrow(QPainter& painter, int x, int y, int rotation, int sweep);
    void PaintArrow(QPainter& painter, const QPoint& at, int rotation, int sweep)
    {
        PaintArrow(painter, at.x(), at.y(), rotation, sweep);
    }
    void PaintVerticalArrow(QPainter& painter, int x, int y, int length, bool flip);
    void PaintHorizontalArrow(QPainter& painter, int x, int y, int length, bool flip);
    void InitDrawingElements();
    void SetPrismPixmap(const QPixmap& pixmap);
    static double GetValue(EValues value);

    double GetXAdjustment() const { return m_dXAdjustment; }
    double GetYAdjustment() const { return m_dYAdjustment; }
    const QPixmap& GetPrismPixmap() const { return m_PrismPixmap; }
    // The sweep in degrees of the curved arrow for an adjustment; 0 when no
    // arrow is drawn for it.
    int CurvedArrowSweep(double adjustment) const;
    // The instruction drawn now; empty when none.
    virtual QString MessageText() const;

    // Fields the owners write directly.
    int m_iDirtyMask = 0;
    QPoint m_FixedOffset;
    bool m_bUseFixedOffset = false;
    int m_iLaserState = 0;

protected:
    // Sign of the curved arrows' sweep for a positive adjustment.
    virtual int SweepSign() const { return 1; }
    virtual QRect XArrowArea() const;
    virtual QRect YArrowArea() const;
    virtual QRect MessageArea() const;
    void PaintPolygonArrow(QPainter& painter, int x, int y, int length, bool flip, bool horizontal);
    void DrawMessage(QPainter& painter, const QRect& rect, const QString& text, const QColor& colour);
    // A partial repaint with nothing marked dirty draws nothing.
    bool PaintSkipped(const QPaintEvent* event) const;

    double m_dXAdjustment = 0.0;
    double m_dYAdjustment = 0.0;
    QPixmap m_PrismPixmap;
    QWidget* m_pWidget;
    QLinearGradient m_ArrowGradient;
    bool m_bShowArrows = true;
    QRect m_MessageRect;

private:
    CJXPrismAdjustDelegate(const CJXPrismAdjustDelegate&) = delete;
    CJXPrismAdjustDelegate& operator=(const CJXPrismAdjustDelegate&) = delete;
};
