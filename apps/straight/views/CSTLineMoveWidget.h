#pragma once

#include "apps/straight/views/CSTLineWidget.h"
#include "frame/widgets/CJXLayeredWidgetInterface.h"

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

class CBWPoint;
class QPainter;
class QRect;

// The move screen's chart: the focused point and up to two neighbours as
// markers above or below a zero line, scaled to the largest value shown.
// While a move runs the focused marker follows the live value, a column
// runs from it to the bottom and an arrow points towards zero. The axes
// are kept in the cached background layer; the markers are repainted on
// every live reading.
class CSTLineMoveWidget : public CSTLineWidget, public CJXLayeredWidgetInterface {
    Q_OBJECT
public:
    static constexpr int ZERO_LINE_Y = 68;
    static constexpr int PIXELS_PER_SCALE = 53;

    explicit CSTLineMoveWidget(QWidget* pParent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTLineMoveWidget() override;

    bool OnHardKey(int key) override;
    void LoadPixmaps() override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused) override;
    void OnViewChanged() override;
    void RedrawCachedDrawing() override { m_bRedrawLayers = true; }
    void DrawBackgroundLayer(QPainter& painter) override;
    void DrawForegroundLayer(QPainter& painter) override;
    void DrawDynamicContent(QPainter& painter) override;
    QSize GetLayerSize() override;

    void SetPlane(int plane) { m_iPlane = plane; }
    void AdjustViewport();
    int GetWindowStartOffset();
    double GetLargestResult();
    void DrawMoveArrow(QPainter& painter, QPoint anchor, bool down);
    void DrawNoEntrySign(QPainter& painter, int x);
    // The scale's label: its result text re-formatted with two decimals in
    // metric units, one otherwise.
    static QString ScaleLabel(float scale, bool metric);
    // The marker columns for n shown points.
    static int ColumnX(int count, int index);

    QPixmap m_pixPositiveRed;
    QPixmap m_pixPositiveYellow;
    QPixmap m_pixPositiveGreen;
    QPixmap m_pixPositiveBlue;
    QPixmap m_pixPerfect;
    QPixmap m_pixNegativeRed;
    QPixmap m_pixNegativeYellow;
    QPixmap m_pixNegativeGreen;
    QPixmap m_pixNegativeBlue;
    QPixmap m_pixSmallPositiveRed;
    QPixmap m_pixSmallPositiveYellow;
    QPixmap m_pixSmallPositiveGreen;
    QPixmap m_pixSmallPositiveBlue;
    QPixmap m_pixSmallPerfect;
    QPixmap m_pixSmallNegativeRed;
    QPixmap m_pixSmallNegativeYellow;
    QPixmap m_pixSmallNegativeGreen;
    QPixmap m_pixSmallNegativeBlue;
    QPixmap m_pixMovedPositiveRed;
    QPixmap m_pixMovedPositiveYellow;
    QPixmap m_pixMovedPositiveGreen;
    QPixmap m_pixMovedPositiveBlue;
    QPixmap m_pixMovedPerfect;
    QPixmap m_pixMovedNegativeRed;
    QPixmap m_pixMovedNegativeYellow;
    QPixmap m_pixMovedNegativeGreen;
    QPixmap m_pixMovedNegativeBlue;
    QPixmap m_pixSmallMovedPositiveRed;
    QPixmap m_pixSmallMovedPositiveYellow;
    QPixmap m_pixSmallMovedPositiveGreen;
    QPixmap m_pixSmallMovedPositiveBlue;
    QPixmap m_pixSmallMovedPerfect;
    QPixmap m_pixSmallMovedNegativeRed;
    QPixmap m_pixSmallMovedNegativeYellow;
    QPixmap m_pixSmallMovedNegativeGreen;
    QPixmap m_pixSmallMovedNegativeBlue;
    QPixmap m_pixSmallNotMeasured;
    QPixmap m_pixSmallHidden;
    QPixmap m_pixSmallFixed;
    QPixmap m_pixSmallOffset;
    QPixmap m_pixSmallCustomName;
    QPixmap m_pixMoveArrowTop;
    QPixmap m_pixMoveArrowBottom;
    QPixmap m_pixMoveArrowMiddle;
    QPixmap m_pixChartBackground;
    double m_dCurrentValue;
    int m_iPlane;

private:
    void Init();
    // The picture of a tolerance class in the set for focus and move state;
    // null for a class without a picture.
    const QPixmap* ClassPicture(int range, bool focused, bool moved) const;
    int ToleranceClass(CBWPoint* point, bool focused);
};
