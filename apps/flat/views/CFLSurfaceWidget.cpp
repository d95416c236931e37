/*
 * Draws the grid of measurement points as a plate: a tiled frame whose edges show whether the grid
 * continues past the view, column and row labels, the points, focus lines in edit mode, and
 * dimension lines from the first column and row to the focused one. PaintWidget reads the shared
 * view and grid singletons and sets the plate rectangle and the millimetre-to-pixel matrix. The
 * helpers then draw within that frame, and MapPoint is meaningful only after a paint. Key handlers
 * move the focus, page and zoom on the shared view, and view signals repaint the widget when
 * another part changes it. Subclasses override LoadPixmaps and DrawPoint to supply their own point
 * pictures.
 */
#include "apps/flat/views/CFLSurfaceWidget.h"

#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewRectangular.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPair>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace {

const int kSurfaceFontSize = 9;
// The viewport's left (top) border: the surface's edge plus half a point.
const int kSurfaceViewportLeft = 42;
const int kSurfaceViewportTop = 34;
// Where the column dimension starts when column 0 is out of view.
const int kSurfaceDimensionOpenLeft = 48;
const int kSurfaceDimensionOpenTop = 32;
// Fixed body width of a row label.
const int kSurfaceRowLabelBody = 14;
// Corners and edges of the frame lie this far inside the surface.
const int kSurfaceFrameInset = 12;
// DrawSurface draws the plate at least this many pixels in each direction.
const int kSurfaceMinimumSize = 24;

// A zero id marks a slot that LoadPixmaps does not fetch. The arrow variants it builds by
// transforming other pictures are set after its loop.
const long kSurfacePictureIds[CFLSurfaceWidget::PIXMAP_COUNT] = {
    0x9013023, 0x901302E, 0x9013025, 0x9013024, 0x9013022, 0x9013021, 0x9013032, 0x901302F, 0x9000030,
    0x900001E, 0, 0x900001F, 0, 0, 0,
    0x901300B, 0x901300A, 0x9013009, 0x9013008, // top left
    0x901300F, 0x901300E, 0x901300D, 0x901300C, // top right
    0x9013003, 0x9013002, 0x9013001, 0x9013000, // bottom left
    0x9013007, 0x9013006, 0x9013005, 0x9013004, // bottom right
    0x9013017, 0x9013016, 0x9013011, 0x9013010, 0x9013013, 0x9013012, 0x9013015, 0x9013014, 0x9013018,
    0x9013020, 0x901301B, 0x901301F, 0x901301E, 0x901301C, 0x901301D, 0x9013019, 0x901301A,
    0x901302D, 0x901302C, 0x901302B, 0x901302A, 0x9013029, 0x9013028,
};

// Truncation toward zero that stays defined far outside the int range.
int SurfaceTruncate(double value)
{
    // NaN has no int value, so it gives 0. Other values are clamped to ±1e9 before the cast,
    // because converting a double outside the int range is undefined. For example, -2.7 gives -2
    // and 5e12 gives 1000000000.
    if (std::isnan(value))
        return 0;
    const double limit = 1.0e9;
    return int(std::max(-limit, std::min(limit, value)));
}

int SurfaceFloor(double value)
{
    // Floors before truncating, so negative values round down: -2.3 gives -3, where
    // SurfaceTruncate would give -2.
    return SurfaceTruncate(std::floor(value));
}

// Index of a frame piece by the states of its two edges (E = ends there).
int SurfaceCornerIndex(int first, bool endsA, bool endsB)
{
    // The four pieces of a corner follow one another: both edges ending gives first, only A ending
    // gives first + 1, only B ending gives first + 2, and neither gives first + 3.
    return first + (endsA ? 0 : 2) + (endsB ? 0 : 1);
}

} // namespace

CFLSurfaceWidget::CFLSurfaceWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
    , m_bNavigationFrozen(false)
    , m_bRenderMode(false)
    , m_bLargePoints(true)
    , m_bEditMode(false)
{
    Init();
}

CFLSurfaceWidget::~CFLSurfaceWidget() = default;

void CFLSurfaceWidget::Init()
{
    // Resets the mode flags and sets the font size. The qualified call loads this class's set even
    // when a subclass overrides LoadPixmaps; the subclass's own Init then adds to it.
    m_bEditMode = false;
    m_bNavigationFrozen = false;
    m_bRenderMode = false;
    CFLSurfaceWidget::LoadPixmaps();
    QFont widgetFont = font();
    widgetFont.setPointSize(kSurfaceFontSize);
    setFont(widgetFont);
    m_bLargePoints = true;
}

void CFLSurfaceWidget::LoadPixmaps()
{
    for (int i = 0; i < PIXMAP_COUNT; ++i) {
        if (kSurfacePictureIds[i] != 0)
            m_aPixmaps[i] = CDSDisplayScheme::GetPixmap(kSurfacePictureIds[i]);
    }
    // The end arrow is the start arrow mirrored left to right. The vertical arrows and the
    // vertical dashed piece are the horizontal pictures turned by 90 degrees, so only the
    // horizontal forms are fetched for these.
    const QPixmap& arrow = m_aPixmaps[PIX_ARROW_START];
    QTransform mirror;
    mirror.translate(-arrow.width(), 0);
    mirror.scale(-1, 1);
    m_aPixmaps[PIX_ARROW_END] = arrow.transformed(mirror);
    m_aPixmaps[PIX_ARROW_TOP] = arrow.transformed(QTransform().rotate(90));
    m_aPixmaps[PIX_ARROW_BOTTOM] = arrow.transformed(QTransform().rotate(-90));
    m_aPixmaps[PIX_ARROW_DASHED_VERTICAL] = m_aPixmaps[PIX_ARROW_DASHED].transformed(QTransform().rotate(-90));
}

CWEViewRectangular* CFLSurfaceWidget::View()
{
    // The shared rectangular view; callers check it for null before use.
    return CWEViewRectangular::GetInstance();
}

CWEGridController* CFLSurfaceWidget::Grid()
{
    // Null unless CheckInstance reports an instance; callers treat null as "no grid".
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

double CFLSurfaceWidget::ColumnPosition(int column)
{
    CWEGridController* grid = Grid();
    if (!grid)
        return UNDEFINED_POSITION;
    const CBValue& position = grid->GetColumnPosition(column);
    return position.IsDefined() ? position.GetValue() : UNDEFINED_POSITION;
}

double CFLSurfaceWidget::RowPosition(int row)
{
    CWEGridController* grid = Grid();
    if (!grid)
        return UNDEFINED_POSITION;
    const CBValue& position = grid->GetRowPosition(row);
    return position.IsDefined() ? position.GetValue() : UNDEFINED_POSITION;
}

QPoint CFLSurfaceWidget::MapPoint(const CBWPoint& point) const
{
    // Maps a point's length and width in millimetres through the matrix set by the last
    // PaintWidget, truncating toward zero.
    const QPointF mapped = m_Matrix.map(QPointF(point.GetLength().GetValue(), point.GetWidth().GetValue()));
    return QPoint(SurfaceTruncate(mapped.x()), SurfaceTruncate(mapped.y()));
}

void CFLSurfaceWidget::UpdateViewportSize(bool recalculate)
{
    // Hands the drawable size, the widget less HORIZONTAL_SPACE and VERTICAL_SPACE, to the shared
    // view; recalculate is passed through.
    if (CWEViewRectangular* view = View())
        view->SetViewportPixelSize(width() - HORIZONTAL_SPACE, height() - VERTICAL_SPACE, recalculate);
}

void CFLSurfaceWidget::EnterEditMode()
{
    // Edit mode changes what PaintWidget draws (focus lines instead of the ring) and which keys
    // are taken, so the widget repaints.
    m_bEditMode = true;
    update();
}

void CFLSurfaceWidget::LeaveEditMode()
{
    m_bEditMode = false;
    update();
}

int CFLSurfaceWidget::GetGlobalSurfaceOrigin() const
{
    // Screen y of the widget's top margin line, from mapToGlobal.
    return mapToGlobal(QPoint(0, TOP_MARGIN)).y();
}

void CFLSurfaceWidget::ConnectToView()
{
    // These are string-based connections, and each Connect needs a matching Disconnect. Qt adds a
    // second connection if this is called twice, and the slots would then run twice.
    if (CWEViewRectangular* view = View()) {
        connect(view, SIGNAL(signalViewChanged()), this, SLOT(slotViewChanged()));
        connect(view, SIGNAL(signalPointChanged()), this, SLOT(slotPointChanged()));
    }
}

void CFLSurfaceWidget::DisconnectFromView()
{
    if (CWEViewRectangular* view = View()) {
        disconnect(view, SIGNAL(signalViewChanged()), this, SLOT(slotViewChanged()));
        disconnect(view, SIGNAL(signalPointChanged()), this, SLOT(slotPointChanged()));
    }
}

void CFLSurfaceWidget::slotViewChanged()
{
    OnViewChanged();
}

void CFLSurfaceWidget::slotPointChanged()
{
    OnPointChanged();
}

void CFLSurfaceWidget::OnViewChanged()
{
    // While the widget has the focus, its key handlers repaint.
    if (!hasFocus())
        update();
}

void CFLSurfaceWidget::OnPointChanged()
{
    if (!hasFocus())
        update();
}

bool CFLSurfaceWidget::OnJoystick(int key)
{
    // Edit mode leaves every joystick key to the caller. When navigation is frozen, every other
    // key is swallowed; otherwise non-arrow keys go back unhandled.
    if (m_bEditMode)
        return false;
    if (key != WIDGET_KEY_LEFT && key != WIDGET_KEY_RIGHT && key != WIDGET_KEY_UP && key != WIDGET_KEY_DOWN)
        return m_bNavigationFrozen;
    if (m_bNavigationFrozen)
        return true;
    // Takes one focus step on the shared view, then repaints, because OnViewChanged skips update
    // while the widget has focus.
    if (CWEViewRectangular* view = View()) {
        if (key == WIDGET_KEY_LEFT)
            view->Left();
        else if (key == WIDGET_KEY_RIGHT)
            view->Right();
        else if (key == WIDGET_KEY_UP)
            view->Up();
        else
            view->Down();
        update();
    }
    return true;
}

bool CFLSurfaceWidget::OnJoystickLong(int key)
{
    // Frozen navigation is checked first, so long presses are swallowed in edit mode too. Unlike
    // OnJoystick, edit mode does not pass them on here.
    if (m_bNavigationFrozen)
        return true;
    if (key != WIDGET_KEY_LONG_LEFT && key != WIDGET_KEY_LONG_RIGHT && key != WIDGET_KEY_LONG_UP
        && key != WIDGET_KEY_LONG_DOWN)
        return false;
    if (CWEViewRectangular* view = View()) {
        // In edit mode the long keys walk one point, as the short ones do
        // outside it.
        switch (key) {
        case WIDGET_KEY_LONG_LEFT:
            m_bEditMode ? view->Left() : view->PageLeft();
            break;
        case WIDGET_KEY_LONG_RIGHT:
            m_bEditMode ? view->Right() : view->PageRight();
            break;
        case WIDGET_KEY_LONG_UP:
            m_bEditMode ? view->Up() : view->PageUp();
            break;
        default:
            m_bEditMode ? view->Down() : view->PageDown();
            break;
        }
        update();
    }
    return true;
}

bool CFLSurfaceWidget::OnHardKey(int key)
{
    if (m_bEditMode || key != WIDGET_KEY_ENTER)
        return false;
    // Enter selects the focused point through the view controller. In edit mode, or without a
    // controller, the key is not taken.
    CWEViewController* view = CWEViewController::GetInstance();
    if (!view)
        return false;
    view->SelectPoint();
    return true;
}

bool CFLSurfaceWidget::OnNumericKey(int key)
{
    // Minus zooms out and the point key zooms in. Other numeric keys, and every key in edit mode,
    // go back unhandled.
    if (m_bEditMode || (key != WIDGET_KEY_NUMERIC_MINUS && key != WIDGET_KEY_NUMERIC_POINT))
        return false;
    if (CWEViewRectangular* view = View()) {
        if (key == WIDGET_KEY_NUMERIC_MINUS)
            view->ZoomOut();
        else
            view->ZoomIn();
        update();
    }
    return true;
}

void CFLSurfaceWidget::PaintWidget(QPainter& painter, const QRect&)
{
    BeginDrawnLayer();
    // m_rSurface is emptied before any early return, so GetSurfaceRect is empty when there is no
    // view, grid or point.
    m_rSurface = QRect();
    painter.setFont(font());
    CWEViewRectangular* view = View();
    CWEGridController* grid = Grid();
    if (!view || !grid || grid->GetPointCount() == 0)
        return;
    const int firstColumn = view->FindFirstColumnInViewport();
    const int lastColumn = view->FindLastColumnInViewport();
    const int firstRow = view->FindFirstRowInViewport();
    const int lastRow = view->FindLastRowInViewport();
    // s is pixels per millimetre and is shared by every view; vx and vy are the viewport's origin
    // in millimetres.
    const double s = CWEViewController::s_fPixelPerMm;
    const double vx = view->GetViewportX();
    const double vy = view->GetViewportY();
    // Large pictures are used only when neighbouring points are at least one large point apart on
    // screen.
    m_bLargePoints = view->GetMinimumPixelDistance() >= m_aPixmaps[PIX_POINT].width();

    // The surface fills the widget unless the grid ends in view.
    const int left = LEFT_MARGIN + SURFACE_BORDER_SIZE;
    const int top = TOP_MARGIN + SURFACE_BORDER_SIZE;
    int right = width() - 1 - (RIGHT_MARGIN + SURFACE_BORDER_SIZE);
    int bottom = height() - 1 - (BOTTOM_MARGIN + SURFACE_BORDER_SIZE);
    // When the last column is in view, the plate ends there. right becomes the column's pixel x
    // plus half a point, the border and one pixel, so the frame wraps the last points instead of
    // reaching the widget's edge.
    const int outer = SURFACE_POINT_SIZE / 2 + SURFACE_BORDER_SIZE + 1;
    if (lastColumn == int(grid->GetGridColumnsCount()) - 1)
        right = SurfaceFloor((ColumnPosition(lastColumn) - vx) * s) + left + outer;
    if (lastRow == int(grid->GetGridRowsCount()) - 1)
        bottom = SurfaceFloor((RowPosition(lastRow) - vy) * s) + top + outer;
    const QRect surface(QPoint(left, top), QPoint(right, bottom));
    m_rSurface = surface;

    // Maps millimetres to widget pixels: x = left - floor(s*vx) + SURFACE_POINT_SIZE/2 + s*length.
    // For example, s 2 and vx 10 put length 15 at left - 20 + 30 plus half a point, ten pixels
    // into the plate.
    m_Matrix.reset();
    m_Matrix.translate(left - SurfaceFloor(s * vx) + SURFACE_POINT_SIZE / 2,
        top - SurfaceFloor(s * vy) + SURFACE_POINT_SIZE / 2);
    m_Matrix.scale(s, s);

    // The plate is drawn first, so focus lines, labels and points all draw over it.
    DrawSurface(painter, surface);

    const QPair<int, int> focusPosition = view->GetFocusedPosition();
    CBWPoint* focusPoint = grid->GetPoint(focusPosition.first, focusPosition.second);
    QPoint focus;
    if (focusPoint)
        focus = MapPoint(*focusPoint);
    // Edit mode marks the focus with lines across the plate instead of a ring; the report picture
    // has neither.
    if (focusPoint && m_bEditMode && !m_bRenderMode) {
        DrawVerticalFocusLine(painter, focus.x(), surface);
        DrawHorizontalFocusLine(painter, focus.y(), surface);
    }
    DrawColumnLabels(painter, firstColumn, lastColumn, focusPosition.first, focusPoint ? &focus : nullptr);
    DrawRowLabels(painter, firstRow, lastRow, focusPosition.second, focusPoint ? &focus : nullptr);

    // The focused point is skipped here and drawn last, so it lies over its neighbours; it gets
    // the ring only outside edit mode.
    for (int column = firstColumn; column <= lastColumn; ++column) {
        for (int row = firstRow; row <= lastRow; ++row) {
            if (column == focusPosition.first && row == focusPosition.second)
                continue;
            if (CBWPoint* point = grid->GetPoint(column, row)) {
                const QPoint at = MapPoint(*point);
                DrawPoint(painter, point, at.x(), at.y(), false);
            }
        }
    }
    if (focusPoint)
        DrawPoint(painter, focusPoint, focus.x(), focus.y(), !m_bEditMode);

    if (!m_bRenderMode) {
        // Dimensions sit four pixels below and to the right of the plate and are sixteen pixels
        // long; the report picture leaves them out.
        DrawColumnDimension(painter, focusPosition.first, surface.bottom() + 4, 16);
        DrawRowDimension(painter, focusPosition.second, surface.right() + 4, 16);
    }
}

void CFLSurfaceWidget::DrawColumnLabels(
    QPainter& painter, int first, int last, int focusColumn, const QPoint* focus)
{
    // grid is not checked because PaintWidget calls this only after finding a grid.
    CWEGridController* grid = Grid();
    const QPixmap& start = m_aPixmaps[PIX_LABEL_START];
    const QRect area(0, 0, width(), height());
    auto drawName = [this, &painter](QRect text, int cx, const QString& name) {
        text.moveCenter(QPoint(cx, text.height() / 2 - 2));
        DrawNotedText(painter, text, Qt::AlignCenter, name);
    };
    int lastRight = -1;
    for (int column = first; column <= last; ++column) {
        const QString name = grid->GetColumnName(unsigned(column));
        const QRect text = painter.boundingRect(area, 0, name);
        const int tw = text.width();
        // Each column's x comes from its point in row 0; a column without one gets no label.
        CBWPoint* point = grid->GetPoint(column, 0);
        if (!point)
            continue;
        const double x = m_Matrix.map(QPointF(point->GetLength().GetValue(), point->GetWidth().GetValue())).x();
        const int cx = SurfaceTruncate(x);
        // A label is drawn only if its left end lies right of the last kept label's right end, so
        // crowded labels thin out. For example, with tw plus two start widths of 30 px and columns
        // 10 px apart, every fourth column is kept.
        if (!(x - tw / 2 - start.width() > lastRight))
            continue;
        lastRight = cx + tw / 2 + start.width();
        // The focused column still counts as drawn, so its neighbours stay clear of its space. It
        // is drawn after the loop, on top.
        if (column == focusColumn && !m_bRenderMode)
            continue;
        const QPixmap& body = m_aPixmaps[PIX_LABEL_MIDDLE];
        // The body is the middle picture cropped to the text width, with the end and start pieces
        // beside it.
        painter.drawPixmap(QPoint(cx - tw / 2, 0), body, QRect(0, 0, tw, body.height()));
        painter.drawPixmap(cx + tw / 2, 0, m_aPixmaps[PIX_LABEL_END]);
        painter.drawPixmap(cx - tw / 2 - start.width(), 0, start);
        drawName(text, cx, name);
    }
    // In render mode the focused label was already drawn in the loop. Without a focused point or a
    // valid column, there is no focused label to draw.
    if (m_bRenderMode || !focus || focusColumn < 0 || focusColumn >= int(grid->GetGridColumnsCount()))
        return;
    // The focused label goes on top, even over a neighbour.
    const QString name = grid->GetColumnName(unsigned(focusColumn));
    const QRect text = painter.boundingRect(area, 0, name);
    const int tw = text.width();
    const int cx = focus->x();
    const QPixmap& body = m_aPixmaps[PIX_LABEL_FOCUSED_MIDDLE];
    painter.drawPixmap(QPoint(cx - tw / 2, 0), body, QRect(0, 0, tw, body.height()));
    painter.drawPixmap(cx + tw / 2, 0, m_aPixmaps[PIX_LABEL_FOCUSED_END]);
    painter.drawPixmap(cx - tw / 2 - start.width(), 0, m_aPixmaps[PIX_LABEL_FOCUSED_START]);
    const QPixmap& pointer = m_aPixmaps[PIX_POINTER_HORIZONTAL];
    // The pointer hangs below the body, centred under the label.
    painter.drawPixmap(cx - pointer.width() / 2, body.height(), pointer);
    drawName(text, cx, name);
}

void CFLSurfaceWidget::DrawRowLabels(QPainter& painter, int first, int last, int focusRow, const QPoint* focus)
{
    CWEGridController* grid = Grid();
    const QPixmap& start = m_aPixmaps[PIX_LABEL_START];
    const QPixmap& end = m_aPixmaps[PIX_LABEL_END];
    const QRect area(0, 0, width(), height());
    // All row labels share one width: the start and end pieces around the fixed body, with names
    // centred on that width.
    const int nameX = (start.width() + end.width() + kSurfaceRowLabelBody) / 2;
    auto drawName = [this, &painter, nameX](QRect text, int cy, const QString& name) {
        text.moveCenter(QPoint(nameX, cy));
        DrawNotedText(painter, text, Qt::AlignCenter, name);
    };
    int lastBottom = -1;
    for (int row = first; row <= last; ++row) {
        const QString name = grid->GetRowName(unsigned(row));
        const QRect text = painter.boundingRect(area, 0, name);
        const int th = text.height();
        CBWPoint* point = grid->GetPoint(0, row);
        if (!point)
            continue;
        const double y = m_Matrix.map(QPointF(point->GetLength().GetValue(), point->GetWidth().GetValue())).y();
        const int cy = SurfaceTruncate(y);
        // The same thinning as the column labels, by text height: a row is skipped unless its
        // label's top lies below the last kept label's bottom.
        if (!(y - th / 2 > lastBottom))
            continue;
        lastBottom = cy + th / 2;
        if (row == focusRow && !m_bRenderMode)
            continue;
        const int ly = cy - th / 2 + 2;
        const QPixmap& body = m_aPixmaps[PIX_LABEL_MIDDLE];
        painter.drawPixmap(QPoint(start.width(), ly), body, QRect(0, 0, kSurfaceRowLabelBody, body.height()));
        painter.drawPixmap(start.width() + kSurfaceRowLabelBody, ly, end);
        painter.drawPixmap(0, ly, start);
        drawName(text, cy, name);
    }
    if (m_bRenderMode || !focus || focusRow < 0 || focusRow >= int(grid->GetGridRowsCount()))
        return;
    const QString name = grid->GetRowName(unsigned(focusRow));
    const QRect text = painter.boundingRect(area, 0, name);
    const int cy = focus->y();
    // The focused label is centred on the focus point's y using the start picture's height, not
    // the text's.
    const int ly = cy - start.height() / 2 + 1;
    const QPixmap& body = m_aPixmaps[PIX_LABEL_FOCUSED_MIDDLE];
    const QPixmap& focusedStart = m_aPixmaps[PIX_LABEL_FOCUSED_START];
    painter.drawPixmap(QPoint(start.width(), ly), body, QRect(0, 0, kSurfaceRowLabelBody, body.height()));
    painter.drawPixmap(start.width() + kSurfaceRowLabelBody, ly, m_aPixmaps[PIX_LABEL_FOCUSED_END]);
    painter.drawPixmap(0, cy - focusedStart.height() / 2 + 1, focusedStart);
    // The pointer sits right of the label, toward the plate.
    painter.drawPixmap(start.width() + end.width() + kSurfaceRowLabelBody, ly, m_aPixmaps[PIX_POINTER_VERTICAL]);
    drawName(text, cy, name);
}

void CFLSurfaceWidget::DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused)
{
    if (!point)
        return;
    // The size follows m_bLargePoints from the current paint. half is taken from the base picture
    // and also aligns the ring and the hidden picture.
    const QPixmap& base = m_aPixmaps[m_bLargePoints ? PIX_POINT : PIX_POINT_SMALL];
    const int half = base.width() / 2;
    if (focused) {
        const QPixmap& ring = m_aPixmaps[point->IsFixed() ? PIX_FOCUS_FIXED : PIX_FOCUS];
        painter.drawPixmap(x - ring.width() / 2, y - half, ring);
    }
    if (!point->IsVisible()) {
        painter.drawPixmap(x - half, y - half, m_aPixmaps[m_bLargePoints ? PIX_POINT_HIDDEN : PIX_POINT_HIDDEN_SMALL]);
    } else {
        // The fixed mark goes under the point picture; hidden points show neither.
        if (point->IsFixed()) {
            const QPixmap& fixed = m_aPixmaps[PIX_POINT_FIXED];
            painter.drawPixmap(x - fixed.width() / 2, y - fixed.width() / 2, fixed);
        }
        painter.drawPixmap(x - half, y - half, base);
    }
    // The name mark is drawn for hidden points too, on top of everything else.
    if (point->IsUserNamed()) {
        const QPixmap& named = m_aPixmaps[m_bLargePoints ? PIX_POINT_NAMED : PIX_POINT_NAMED_SMALL];
        painter.drawPixmap(x - named.width() / 2, y - named.width() / 2, named);
    }
}

void CFLSurfaceWidget::DrawSurface(QPainter& painter, QRect surface)
{
    // A plate that is too small is enlarged to kSurfaceMinimumSize with its top-left kept; for
    // example, width 10 becomes 24, so the inset pieces keep their room.
    if (surface.width() < kSurfaceMinimumSize)
        surface.setRight(surface.left() + kSurfaceMinimumSize - 1);
    if (surface.height() < kSurfaceMinimumSize)
        surface.setBottom(surface.top() + kSurfaceMinimumSize - 1);
    const int l = surface.left();
    const int t = surface.top();
    const int r = surface.right();
    const int b = surface.bottom();
    const int in = kSurfaceFrameInset;
    const int out = SURFACE_BORDER_SIZE;
    // The middle fill is drawn before the view check, so the plate shows even without a view or
    // grid.
    DrawTiledPixmap(painter, QRect(QPoint(l + in, t + in), QPoint(r - in, b - in)), m_aPixmaps[PIX_MIDDLE]);

    CWEViewRectangular* view = View();
    CWEGridController* grid = Grid();
    if (!view || !grid)
        return;
    // Each edge and corner has an ending form and, one index on, a continuing form. Which one is
    // used depends on whether the grid's first or last column or row is in view.
    const bool leftEnds = view->FindFirstColumnInViewport() == 0;
    const bool topEnds = view->FindFirstRowInViewport() == 0;
    const bool rightEnds = view->FindLastColumnInViewport() == int(grid->GetGridColumnsCount()) - 1;
    const bool bottomEnds = view->FindLastRowInViewport() == int(grid->GetGridRowsCount()) - 1;

    // Edges span between the corners' insets and stick out by the border; the corners are drawn
    // last, over the edge ends.
    DrawTiledPixmap(painter, QRect(QPoint(l + in, b - in), QPoint(r - in - 1, b + out - 1)),
        m_aPixmaps[PIX_EDGE_BOTTOM + (bottomEnds ? 0 : 1)]);
    DrawTiledPixmap(painter, QRect(QPoint(l + in, t - out), QPoint(r - in - 1, t + in - 1)),
        m_aPixmaps[PIX_EDGE_TOP + (topEnds ? 0 : 1)]);
    DrawTiledPixmap(painter, QRect(QPoint(l - out, t + in), QPoint(l + in - 1, b - in - 1)),
        m_aPixmaps[PIX_EDGE_LEFT + (leftEnds ? 0 : 1)]);
    DrawTiledPixmap(painter, QRect(QPoint(r - in, t + in), QPoint(r + out - 1, b - in - 1)),
        m_aPixmaps[PIX_EDGE_RIGHT + (rightEnds ? 0 : 1)]);

    painter.drawPixmap(l - out, t - out, m_aPixmaps[SurfaceCornerIndex(PIX_CORNER_TL, leftEnds, topEnds)]);
    painter.drawPixmap(l - out, b - in, m_aPixmaps[SurfaceCornerIndex(PIX_CORNER_BL, leftEnds, bottomEnds)]);
    painter.drawPixmap(r - in, t - out, m_aPixmaps[SurfaceCornerIndex(PIX_CORNER_TR, rightEnds, topEnds)]);
    painter.drawPixmap(r - in, b - in, m_aPixmaps[SurfaceCornerIndex(PIX_CORNER_BR, rightEnds, bottomEnds)]);
}

void CFLSurfaceWidget::DrawTiledPixmap(QPainter& painter, const QRect& rect, const QPixmap& pixmap)
{
    // Tiles from the top-left and crops the last column and row. For example, a 50 px wide rect
    // with a 16 px picture gets tiles at 0, 16 and 32 and a 2 px strip at 48. The size check also
    // keeps a zero step out of the loops.
    const int pw = pixmap.width();
    const int ph = pixmap.height();
    if (pw <= 0 || ph <= 0 || rect.width() <= 0 || rect.height() <= 0)
        return;
    for (int y = rect.top(); y <= rect.bottom(); y += ph) {
        const int h = std::min(ph, rect.bottom() - y + 1);
        for (int x = rect.left(); x <= rect.right(); x += pw)
            painter.drawPixmap(QPoint(x, y), pixmap, QRect(0, 0, std::min(pw, rect.right() - x + 1), h));
    }
}

void CFLSurfaceWidget::DrawVerticalFocusLine(QPainter& painter, int x, const QRect& surface)
{
    const QPixmap& start = m_aPixmaps[PIX_FOCUSLINE_V_START];
    const QPixmap& body = m_aPixmaps[PIX_FOCUSLINE_V_MIDDLE];
    const QPixmap& end = m_aPixmaps[PIX_FOCUSLINE_V_END];
    // Draws the start piece above the plate, then the body cut from the top of its picture to the
    // plate's height, then the end piece from the plate's bottom.
    painter.drawPixmap(x - start.width() / 2, surface.top() - start.height(), start);
    painter.drawPixmap(
        QPoint(x - body.width() / 2, surface.top()), body, QRect(0, 0, body.width(), surface.height()));
    painter.drawPixmap(x - end.width() / 2, surface.bottom(), end);
}

void CFLSurfaceWidget::DrawHorizontalFocusLine(QPainter& painter, int y, const QRect& surface)
{
    const QPixmap& start = m_aPixmaps[PIX_FOCUSLINE_H_START];
    const QPixmap& body = m_aPixmaps[PIX_FOCUSLINE_H_MIDDLE];
    const QPixmap& end = m_aPixmaps[PIX_FOCUSLINE_H_END];
    // Horizontal counterpart: the start piece left of the plate, the body cut to the plate's
    // width, and the end piece from its right edge.
    painter.drawPixmap(surface.left() - start.width(), y - start.height() / 2, start);
    painter.drawPixmap(
        QPoint(surface.left(), y - body.height() / 2), body, QRect(0, 0, surface.width(), body.height()));
    painter.drawPixmap(surface.right(), y - end.height() / 2, end);
}

void CFLSurfaceWidget::DrawColumnDimension(QPainter& painter, int column, int y, int height)
{
    CWEViewRectangular* view = View();
    CWEGridController* grid = Grid();
    if (!view || !grid || column < 0 || column >= int(grid->GetGridColumnsCount()))
        return;
    const double position0 = ColumnPosition(0);
    // No dimension is drawn when the focus is on column 0 and that column is at position 0.
    if (column == 0 && position0 == 0.0)
        return;
    const double s = CWEViewController::s_fPixelPerMm;
    const double vx = view->GetViewportX();
    // Pixel x of column 0 and of the focused column, measured from the viewport's left border at
    // kSurfaceViewportLeft.
    const int p0 = SurfaceTruncate((position0 - vx) * s) + kSurfaceViewportLeft;
    const int pc = SurfaceTruncate((ColumnPosition(column) - vx) * s) + kSurfaceViewportLeft;
    const int line = y + height;

    const QString text = grid->GetColumnPosition(column).GetString(true);
    QRect textRect = painter.boundingRect(QRect(0, 0, width(), this->height()), 0, text).adjusted(-1, -1, 1, 1);
    // The text is centred between that border and the column, sits on the dimension line, and
    // moves right of the column if it would cross it; for example, pc 142 centres it at 92. Its
    // rectangle is kept in m_rDimensionText.
    textRect.moveCenter(QPoint((pc + kSurfaceViewportLeft) / 2, textRect.center().y()));
    textRect.moveBottom(line);
    if (textRect.right() > pc)
        textRect.moveLeft(pc + 2);
    m_rDimensionText = textRect;

    painter.drawLine(pc, line, pc, y);
    // With column 0 scrolled away, the line starts open at a fixed x with a dashed piece.
    // Otherwise it runs from an extension line at column 0, in the short form when the span is
    // under two arrow widths.
    if (view->FindFirstColumnInViewport() != 0) {
        DrawDimensionLine(painter, QPoint(kSurfaceDimensionOpenLeft, line), QPoint(pc, line),
            DIMENSION_ARROW_TO | DIMENSION_DASHED_FROM);
    } else {
        painter.drawLine(p0, line, p0, y);
        int flags = DIMENSION_ARROW_FROM | DIMENSION_ARROW_TO;
        if (pc - p0 < 2 * m_aPixmaps[PIX_ARROW_START].width())
            flags |= DIMENSION_SHORT;
        DrawDimensionLine(painter, QPoint(p0, line), QPoint(pc, line), flags);
    }
    DrawNotedText(painter, textRect, Qt::AlignCenter, text);
}

void CFLSurfaceWidget::DrawRowDimension(QPainter& painter, int row, int x, int width)
{
    CWEViewRectangular* view = View();
    CWEGridController* grid = Grid();
    if (!view || !grid || row < 0 || row >= int(grid->GetGridRowsCount()))
        return;
    const double position0 = RowPosition(0);
    if (row == 0 && position0 == 0.0)
        return;
    const double s = CWEViewController::s_fPixelPerMm;
    const double vy = view->GetViewportY();
    const int q0 = SurfaceTruncate((position0 - vy) * s) + kSurfaceViewportTop;
    const int qr = SurfaceTruncate((RowPosition(row) - vy) * s) + kSurfaceViewportTop;
    const int line = x + width;

    const QString text = grid->GetRowPosition(row).GetString(true);
    // The text rectangle is turned by -90 degrees, so its width and height swap. It is then
    // centred between the top border and the row, placed two pixels left of the line, and moved
    // below the row if it would cross it.
    QRect textRect = QTransform()
                         .rotate(-90)
                         .mapRect(painter.boundingRect(QRect(0, 0, this->width(), height()), 0, text));
    textRect.moveCenter(QPoint(textRect.center().x(), (qr + kSurfaceViewportTop) / 2));
    textRect.moveRight(line - 2);
    if (textRect.bottom() > qr)
        textRect.moveTop(qr + 2);
    m_rDimensionText = textRect;

    painter.drawLine(x, qr, line, qr);
    if (view->FindFirstRowInViewport() != 0) {
        DrawDimensionLine(painter, QPoint(line, kSurfaceDimensionOpenTop), QPoint(line, qr),
            DIMENSION_ARROW_TO | DIMENSION_DASHED_FROM);
    } else {
        painter.drawLine(x, q0, line, q0);
        int flags = DIMENSION_ARROW_FROM | DIMENSION_ARROW_TO;
        // Uses the short form when the span is under two vertical arrow heights.
        if (qr - q0 < 2 * m_aPixmaps[PIX_ARROW_BOTTOM].height())
            flags |= DIMENSION_SHORT;
        DrawDimensionLine(painter, QPoint(line, q0), QPoint(line, qr), flags);
    }
    // The text is drawn as a turned image to match the turned rectangle computed above.
    DrawRotatedText(painter, textRect.center(), text);
}

void CFLSurfaceWidget::DrawDimensionLine(QPainter& painter, QPoint from, QPoint to, int flags)
{
    // Only horizontal or vertical lines are drawn; any other pair of points draws nothing. The
    // orientation picks the horizontal or the turned arrow pictures.
    const bool horizontal = from.y() == to.y();
    if (!horizontal && from.x() != to.x())
        return;
    painter.drawLine(from, to);
    const QPixmap& start = m_aPixmaps[horizontal ? PIX_ARROW_START : PIX_ARROW_TOP];
    const QPixmap& end = m_aPixmaps[horizontal ? PIX_ARROW_END : PIX_ARROW_BOTTOM];
    const QPixmap& dashed = m_aPixmaps[horizontal ? PIX_ARROW_DASHED : PIX_ARROW_DASHED_VERTICAL];
    if (!(flags & DIMENSION_SHORT)) {
        // The arrowheads inside the segment, their tips on the points.
        if (horizontal) {
            if (flags & DIMENSION_ARROW_FROM)
                painter.drawPixmap(from.x(), from.y() - start.height() / 2, start);
            if (flags & DIMENSION_ARROW_TO)
                painter.drawPixmap(to.x() - end.width(), to.y() - end.height() / 2, end);
            // The dashed piece goes outside the from end, beyond the segment.
            if (flags & DIMENSION_DASHED_FROM)
                painter.drawPixmap(from.x() - dashed.width(), from.y() - dashed.height() / 2, dashed);
        } else {
            if (flags & DIMENSION_ARROW_FROM)
                painter.drawPixmap(from.x() - start.width() / 2, from.y(), start);
            if (flags & DIMENSION_ARROW_TO)
                painter.drawPixmap(to.x() - end.width() / 2, to.y() - end.height(), end);
            if (flags & DIMENSION_DASHED_FROM)
                painter.drawPixmap(from.x() - dashed.width() / 2, from.y() - dashed.height(), dashed);
        }
        return;
    }
    // Short form: ticks across the line, the arrowheads outside pointing in.
    const int tick = m_aPixmaps[PIX_ARROW_START].height() / 2;
    if (horizontal) {
        // Stubs extend the line past each end by an arrow plus two pixels, and the arrows sit on
        // them outside, pointing back to the ends.
        const int stub = m_aPixmaps[PIX_ARROW_START].width() + 2;
        painter.drawLine(to.x(), to.y() - tick, to.x(), to.y() + tick);
        if (flags & DIMENSION_ARROW_FROM) {
            painter.drawLine(from.x(), from.y() - tick, from.x(), from.y() + tick);
            painter.drawLine(from.x() - stub, from.y(), from.x(), from.y());
            painter.drawPixmap(from.x() - end.width(), from.y() - end.height() / 2, end);
        }
        if (flags & DIMENSION_ARROW_TO) {
            painter.drawLine(to.x(), to.y(), to.x() + stub, to.y());
            painter.drawPixmap(to.x(), to.y() - start.height() / 2, start);
        }
    } else {
        const int stub = m_aPixmaps[PIX_ARROW_BOTTOM].height() + 2;
        painter.drawLine(to.x() - tick, to.y(), to.x() + tick, to.y());
        if (flags & DIMENSION_ARROW_FROM) {
            painter.drawLine(from.x() - tick, from.y(), from.x() + tick, from.y());
            painter.drawLine(from.x(), from.y() - stub, from.x(), from.y());
            painter.drawPixmap(from.x() - end.width() / 2, from.y() - end.height(), end);
        }
        if (flags & DIMENSION_ARROW_TO) {
            painter.drawLine(to.x(), to.y(), to.x(), to.y() + stub);
            painter.drawPixmap(to.x() - start.width() / 2, to.y(), start);
        }
    }
}

void CFLSurfaceWidget::DrawRotatedText(QPainter& painter, QPoint centre, const QString& text)
{
    const QRect bounds = painter.boundingRect(QRect(0, 0, width(), height()), 0, text);
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return;
    // The text is drawn upright into a transparent image with the painter's font and pen, with its
    // baseline on the image's last row.
    QImage picture(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter textPainter(&picture);
        textPainter.setFont(painter.font());
        textPainter.setPen(painter.pen());
        textPainter.drawText(QPoint(0, bounds.height() - 1), text);
    }
    // The inner scope ends textPainter before the image is transformed, so all its drawing is on
    // the image. Turning by -90 degrees swaps width and height, and the result is centred on
    // centre.
    const QImage turned = picture.transformed(QTransform().rotate(-90));
    painter.drawImage(centre.x() - turned.width() / 2, centre.y() - turned.height() / 2, turned);
}
