#pragma once

#include "frame/widgets/CJXDrawnLayout.h"
#include "frame/widgets/CJXWidget.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTransform>
#include <Qt>

class CBWPoint;
class CWEGridController;
class CWEViewRectangular;
class QPainter;

// The rectangular surface as a plan view: a framed surface, the points of
// the viewport at their positions, the column and row names along the top
// and left edges, the focused point with its labels and the dimensions of
// the focused column and row. Grid, focus, viewport and scale belong to the
// grid and view controllers and are read anew at every repaint; the widget
// only draws them and turns the device keys into view-controller calls.
class CFLSurfaceWidget : public CJXWidget, public CJXDrawnLayout {
    Q_OBJECT
public:
    static constexpr int LEFT_MARGIN = 24;
    static constexpr int TOP_MARGIN = 16;
    static constexpr int RIGHT_MARGIN = 20;
    static constexpr int BOTTOM_MARGIN = 15;
    static constexpr int SURFACE_BORDER_SIZE = 8;
    static constexpr int SURFACE_POINT_SIZE = 20;
    // What the margins, the frame and half a point at each end take of the
    // widget's size; the rest is the viewport.
    static constexpr int HORIZONTAL_SPACE
        = LEFT_MARGIN + RIGHT_MARGIN + SURFACE_POINT_SIZE + 2 * SURFACE_BORDER_SIZE;
    static constexpr int VERTICAL_SPACE
        = TOP_MARGIN + BOTTOM_MARGIN + SURFACE_POINT_SIZE + 2 * SURFACE_BORDER_SIZE;

    // Indexes of the picture set.
    enum : int {
        PIX_FOCUS = 0,
        PIX_FOCUS_FIXED = 1,
        PIX_POINT = 2,
        PIX_POINT_HIDDEN = 3,
        PIX_POINT_FIXED = 4,
        PIX_POINT_NAMED = 5,
        PIX_POINT_SMALL = 6,
        PIX_POINT_HIDDEN_SMALL = 7,
        PIX_POINT_NAMED_SMALL = 8,
        PIX_ARROW_START = 9,
        PIX_ARROW_END = 10,
        PIX_ARROW_DASHED = 11,
        PIX_ARROW_TOP = 12,
        PIX_ARROW_BOTTOM = 13,
        PIX_ARROW_DASHED_VERTICAL = 14,
        PIX_CORNER_TL = 15, // EE, EC, CE, CC
        PIX_CORNER_TR = 19,
        PIX_CORNER_BL = 23,
        PIX_CORNER_BR = 27,
        PIX_EDGE_TOP = 31, // E, C
        PIX_EDGE_BOTTOM = 33,
        PIX_EDGE_LEFT = 35,
        PIX_EDGE_RIGHT = 37,
        PIX_MIDDLE = 39,
        PIX_LABEL_START = 40,
        PIX_LABEL_END = 41,
        PIX_LABEL_MIDDLE = 42,
        PIX_LABEL_FOCUSED_START = 43,
        PIX_LABEL_FOCUSED_END = 44,
        PIX_LABEL_FOCUSED_MIDDLE = 45,
        PIX_POINTER_HORIZONTAL = 46,
        PIX_POINTER_VERTICAL = 47,
        PIX_FOCUSLINE_V_START = 48,
        PIX_FOCUSLINE_V_MIDDLE = 49,
        PIX_FOCUSLINE_V_END = 50,
        PIX_FOCUSLINE_H_START = 51,
        PIX_FOCUSLINE_H_MIDDLE = 52,
        PIX_FOCUSLINE_H_END = 53,
        PIXMAP_COUNT = 54,
    };

    // Dimension line flags.
    enum : int {
        DIMENSION_ARROW_FROM = 0x01,
        DIMENSION_ARROW_TO = 0x02,
        DIMENSION_DASHED_FROM = 0x04,
        DIMENSION_SHORT = 0x10,
    };

    // Where an undefined column or row position lies, in millimetres.
    static constexpr double UNDEFINED_POSITION = -999.666;

    explicit CFLSurfaceWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLSurfaceWidget() override;

    bool OnJoystick(int key) override;
    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;

    virtual void LoadPixmaps();
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    virtual void DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused);
    virtual void OnViewChanged();
    virtual void OnPointChanged();

    // Hands the drawable size to the view controller.
    void UpdateViewportSize(bool recalculate);
    void EnterEditMode();
    void LeaveEditMode();
    bool IsEditMode() const { return m_bEditMode; }
    // Global y of the widget's row 16, the top of the surface's frame.
    int GetGlobalSurfaceOrigin() const;
    void ConnectToView();
    void DisconnectFromView();

    const QPixmap& GetPixmap(int index) const { return m_aPixmaps[index]; }
    const QTransform& GetMatrix() const { return m_Matrix; }
    const QRect& GetDimensionTextRect() const { return m_rDimensionText; }
    // The plate inside its frame, as the last paint drew it.
    const QRect& GetSurfaceRect() const { return m_rSurface; }
    bool IsLargePoints() const { return m_bLargePoints; }

    // Written by the measurement screen while a reading is in progress.
    bool m_bNavigationFrozen;

public slots:
    void slotViewChanged();
    void slotPointChanged();

protected:
    // The rectangular view controller (made on first use; null while a
    // controller of another kind exists) and the grid controller (never made
    // here).
    static CWEViewRectangular* View();
    static CWEGridController* Grid();
    static double ColumnPosition(int column);
    static double RowPosition(int row);
    // A point's pixel through the matrix, truncated.
    QPoint MapPoint(const CBWPoint& point) const;

    void DrawSurface(QPainter& painter, QRect surface);
    void DrawTiledPixmap(QPainter& painter, const QRect& rect, const QPixmap& pixmap);
    void DrawVerticalFocusLine(QPainter& painter, int x, const QRect& surface);
    void DrawHorizontalFocusLine(QPainter& painter, int y, const QRect& surface);
    void DrawColumnDimension(QPainter& painter, int column, int y, int height);
    void DrawRowDimension(QPainter& painter, int row, int x, int width);
    void DrawDimensionLine(QPainter& painter, QPoint from, QPoint to, int flags);
    void DrawRotatedText(QPainter& painter, QPoint centre, const QString& text);

    QPixmap m_aPixmaps[PIXMAP_COUNT];
    // Set while the result widget paints itself into a picture: no focus,
    // no dimensions, every label plain.
    bool m_bRenderMode;
    // Grid millimetres to widget pixels; rebuilt at every repaint.
    QTransform m_Matrix;
    QRect m_rDimensionText;
    QRect m_rSurface;
    bool m_bLargePoints;
    bool m_bEditMode;

private:
    void Init();
    void DrawColumnLabels(QPainter& painter, int first, int last, int focusColumn, const QPoint* focus);
    void DrawRowLabels(QPainter& painter, int first, int last, int focusRow, const QPoint* focus);
};
