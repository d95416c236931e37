#pragma once

#include "apps/level/views/CLVLabelSpace.h"
#include "apps/straight/views/CSTLineWidget.h"
#include "apps/straight/views/CSTResultTypeIndicator.h"
#include "frame/widgets/CJXLayeredWidgetInterface.h"
#include "frame/widgets/CJXPixmapFrame.h"

#include <list>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QPen>
#include <QPoint>

class CBWPoint;
class QPainter;

// The measured line as a graph of results over position: scales, extreme
// and tolerance lines, a polyline and the points in their tolerance
// colours, kept in a cached layer; the cursor, the focused point's name
// and its dimension are painted over it on every repaint. The report takes
// a printing form of the whole line through RenderToPixmap.
class CSTLineResultWidget : public CSTLineWidget, public CJXLayeredWidgetInterface {
    Q_OBJECT
public:
    static const int RANGE_PIXMAP_COUNT = 9;
    // Candidate scales in millimetres; the mils table is filled at start.
    static const double s_dScaleThresholdsMM[3];
    static const double s_dScaleThresholdsMils[3];

    explicit CSTLineResultWidget(QWidget* pParent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTLineResultWidget() override;

    QSize sizeHint() const override;
    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void LoadPixmaps() override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused) override;
    void OnViewChanged() override;
    void RedrawCachedDrawing() override { m_bRedrawLayers = true; }

    void DrawBackgroundLayer(QPainter& painter) override;
    void DrawForegroundLayer(QPainter& painter) override;
    void DrawDynamicContent(QPainter& painter) override;
    QSize GetLayerSize() override;

    void SetDirection(int direction) { m_eDirection = direction; }
    int GetDirection() const { return m_eDirection; }
    void SetTwoAxisResults(bool twoAxis) { m_bTwoAxisResults = twoAxis; }
    void UpdateViewport();
    QPixmap RenderToPixmap();
    // Marks the cached graph for repainting.
    void SetLayersDirty() { m_bRedrawLayers = true; }

    // The smallest candidate scale (mm) above `range`, `margin` pixels of
    // `pixels` kept free.
    static double SelectScale(double range, double pixels, double margin);
    // Limits the single-line view's zoom-out as the graph needs it.
    static void LimitZoom();

    // The scales and the graph height of the last background paint.
    double GetUpperScale() const { return m_dUpperScale; }
    double GetLowerScale() const { return m_dLowerScale; }
    int GetGraphHeight() const { return m_iGraphHeight; }
    // Whether the last background paint drew the +T and -T lines.
    bool HasUpperToleranceLine() const { return m_bUpperToleranceLine; }
    bool HasLowerToleranceLine() const { return m_bLowerToleranceLine; }
    // Pixel of a position and a result under the current transform.
    QPoint MapValue(double position, double result) const;

    // Label layout (public for the tests of its rules).
    void AddLabel(const QString& text, const QRect& rect, int flags);
    void ArrangeLabels();
    void DrawLabels(QPainter& painter);
    // Where the last paint drew the scale labels, and the last printing
    // form its value and name boxes.
    const QList<QRect>& GetDrawnLabels() const { return m_DrawnLabels.GetTaken(); }
    const QList<QRect>& GetPrintedBoxes() const { return m_PrintedBoxes.GetTaken(); }

    QPixmap m_aRangePixmaps[RANGE_PIXMAP_COUNT];
    QPixmap m_aMovedRangePixmaps[RANGE_PIXMAP_COUNT];
    QPixmap m_pixCursorTop;
    QPixmap m_pixCursorBottom;
    QPixmap m_pixCursorMiddle;
    CJXPixmapFrame m_PointSelectionFrame;
    QPixmap m_pixBackground;
    std::list<QRect> m_lstLabelRects;
    std::list<QString> m_lstLabelTexts;
    CSTResultTypeIndicator m_ResultTypeIndicator;
    int m_eDirection;
    bool m_bTwoAxisResults;

private:
    void Init();
    bool Zoom(bool in);
    void FixFocusedPoint();
    int ChartHeight() const;
    void BuildTransform(double upper, double lower);
    // The label is the value as a result unless given.
    void DrawValueLine(double value, QPainter& painter, const QPen& linePen, const QPen& labelPen, int alignment,
        const QString& label = QString());
    void DrawFocusedDimension(QPainter& painter, int focused, int xF);
    void DrawNameBox(QPainter& painter, const QString& name, int x, int y);
    int ToleranceAxis() const;

    double m_dUpperScale = 0.0;
    double m_dLowerScale = 0.0;
    int m_iGraphHeight = 0;
    bool m_bUpperToleranceLine = false;
    bool m_bLowerToleranceLine = false;
    // A label or box that would lie over one drawn before is left out.
    CLVLabelSpace m_DrawnLabels;
    CLVLabelSpace m_PrintedBoxes;
};
