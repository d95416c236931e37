#pragma once

#include "frame/widgets/CJXDrawnLayout.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "frame/widgets/CJXWidget.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QTransform>

class CBWPoint;
class CWEGridController;
class CWEViewSingleLine;
class QPainter;

// The straightness line as a horizontal strip: the points of the current
// viewport, the two line ends, the focused point and the dimension from the
// line's origin to the focused point. Viewport and focus belong to the
// single-line view controller, the points to the grid controller; the
// widget only draws them and turns the joystick into view-controller calls.
class CSTLineWidget : public CJXWidget, public CJXDrawnLayout {
    Q_OBJECT
public:
    // Pixels between the widget's left edge and the line's origin; the
    // viewport is twice that narrower than the widget.
    static constexpr int LINE_MARGIN = 25;
    static constexpr int POINT_CENTRE_Y = 10;
    static constexpr int DIMENSION_TICK = 20;
    // Where a point without a defined position is drawn, in millimetres.
    static constexpr float UNDEFINED_POSITION = -999.666f;

    // Dimension line flags.
    enum : int {
        DIMENSION_ARROW_START = 0x01,
        DIMENSION_ARROW_END = 0x02,
        DIMENSION_OPEN_START = 0x04,
        DIMENSION_OPEN_END = 0x08,
        DIMENSION_ARROWS_OUTSIDE = 0x10,
    };

    explicit CSTLineWidget(QWidget* pParent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTLineWidget() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    virtual void LoadPixmaps();
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    virtual void DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused);
    virtual void OnViewChanged();
    virtual void OnPointChanged();

    void ConnectToView();
    void DisconnectFromView();
    // Global x of the focused point; 0 without view or grid controller.
    int GetFocusedPointGlobalX();
    void DrawDimensionLine(QPainter& painter, QPoint p1, QPoint p2, int flags);

    const QRect& GetDimensionTextRect() const { return m_rcDimensionText; }

    QPixmap m_pixPointFocused;
    QPixmap m_pixPointFocusedFixed;
    QPixmap m_pixPointNotMeasured;
    QPixmap m_pixPointHidden;
    QPixmap m_pixPointNotMeasuredFixed;
    QPixmap m_pixPointOffset;
    QPixmap m_pixPointCustomName;
    QPixmap m_pixPointMovedNegative;
    QPixmap m_pixArrowhead;
    QPixmap m_pixArrowheadMirrored;
    QPixmap m_pixArrowheadDashed;
    QPixmap m_pixLineLeftClosed;
    QPixmap m_pixLineLeftOpen;
    QPixmap m_pixLineCenter;
    QPixmap m_pixLineRightClosed;
    QPixmap m_pixLineRightOpen;
    // Set only by the result view while it renders itself into a picture.
    bool m_bPrinting;
    // Used only by the result view.
    QTransform m_ValueTransform;
    CJXPixmapFrame m_SelectionFrame;
    // The focused point's dimension text, as placed by the last paint.
    QRect m_rcDimensionText;
    // While set, left and right do not move the focused point.
    bool m_bNavigationLocked;
    // Pixels by which the dimension line is raised.
    int m_iDimensionOffset;

public slots:
    void slotViewChanged();
    void slotPointChanged();

protected:
    // The single-line view controller (made on first use; null while a
    // controller of another kind exists) and the grid controller (never
    // made here).
    static CWEViewSingleLine* View();
    static CWEGridController* Grid();
    // The position of point i in millimetres; undefined ones far left.
    static float PointPosition(int index);
    // 25 + trunc(p·s − v·s) in single precision.
    static int PointX(float position);
    void DrawDimension(QPainter& painter, int focused, int centreY, int tick);

private:
    void Init();
};
