/*
 * Draws the graphical results surface: each visible point's picture comes from the tolerance band
 * of its second-axis result, read from the grid's results calculator. For the report, GrabPixmap
 * saves the shared view, zooms it to the whole grid and paints in render mode. In render mode
 * DrawPoint queues a value box per point instead of drawing focus marks, and DrawValueBoxes then
 * places those boxes beside the points before the view is restored. PictureSize gives a picture
 * size that keeps the grid's aspect. Enter fixes or releases the focused point, switching the
 * result reference to the plane after confirmation where needed.
 */
#include "apps/flat/views/CFLSurfaceResultWidget.h"

#include "apps/level/views/CLVLabelSpace.h"
#include "basemodel/CBValue.h"
#include "basemodel/SCouplingResult.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewRectangular.h"
#include "basemodel/CBTranslator.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

const int kResultWidgetStandardTimeout = -1;
const double kResultWidgetUndefined = -999.666;
// The second reference needs three fixed points.
const unsigned kResultWidgetPlaneFixedPoints = 3;

// Nine large band pictures (indexes 54 to 62), nine small ones (63 to 71), then the four small
// extras (72 to 75), matching the header's enum.
const long kResultWidgetPictureIds[CFLSurfaceResultWidget::RESULT_PIXMAP_COUNT] = {
    0x900000E, 0x900000D, 0x900000F, 0x9000010, 0x900000C, // large: positive bands, perfect
    0x900000A, 0x9000009, 0x900000B, 0x9000011, // large: negative bands
    0x9000039, 0x9000038, 0x900003A, 0x900003B, 0x9000037, // small: positive bands, perfect
    0x9000035, 0x9000034, 0x9000036, 0x900003C, // small: negative bands
    0x900002F, 0x900002E, 0x900002D, 0x9000030, // small: resultless, hidden, fixed, named
};

} // namespace

CFLSurfaceResultWidget::CFLSurfaceResultWidget(QWidget* parent, Qt::WindowFlags flags)
    : CFLSurfaceWidget(parent, flags)
{
    Init();
}

CFLSurfaceResultWidget::~CFLSurfaceResultWidget() = default;

void CFLSurfaceResultWidget::Init()
{
    CFLSurfaceResultWidget::LoadPixmaps();
    if (CWEViewRectangular* view = View())
        view->m_bZoomOutLimited = false;
}

void CFLSurfaceResultWidget::LoadPixmaps()
{
    // Runs after the base constructor's Init has loaded the base set. It replaces the plain,
    // hidden and fixed point pictures with this screen's and adds the 22 result pictures.
    m_aPixmaps[PIX_POINT] = CDSDisplayScheme::GetPixmap(0x9000002);
    m_aPixmaps[PIX_POINT_HIDDEN] = CDSDisplayScheme::GetPixmap(0x9000001);
    m_aPixmaps[PIX_POINT_FIXED] = CDSDisplayScheme::GetPixmap(0x9000000);
    for (int i = 0; i < RESULT_PIXMAP_COUNT; ++i)
        m_aResultPixmaps[i] = CDSDisplayScheme::GetPixmap(kResultWidgetPictureIds[i]);
}

void CFLSurfaceResultWidget::InitializeViewport()
{
    UpdateViewportSize(false);
    if (CWEViewRectangular* view = View())
        view->SetViewportPixelSize(width() - HORIZONTAL_SPACE, height() - VERTICAL_SPACE, true);
}

QSize CFLSurfaceResultWidget::PictureSize(int width, int maxHeight)
{
    CWEGridController* grid = Grid();
    const int room = width - HORIZONTAL_SPACE;
    // The inputs come back unchanged when there is no grid or no room left beside the margins.
    if (!grid || room <= 0 || maxHeight <= VERTICAL_SPACE)
        return QSize(width, maxHeight);
    // The plate's extent along the columns and across the rows; a single
    // column or row has none.
    const auto extent = [](const CBValue& value, unsigned count) {
        return count > 1 && value.IsDefined() ? std::fabs(value.GetValue()) : 0.0;
    };
    const double length = extent(grid->GetTotalLength(), grid->GetFirstCoordCount());
    const double across = extent(grid->GetTotalWidth(), grid->GetSecondCoordCount());
    // Case where the plate fits the width. For example, room 400 px with length 2000 and across
    // 1000 gives height VERTICAL_SPACE + 200, which is used if it is within maxHeight.
    if (length > 0.0) {
        const double height = VERTICAL_SPACE + std::ceil(room * across / length);
        if (height <= maxHeight)
            return QSize(width, int(height));
    }
    // A plate with neither length nor width gets only the margins' height. Otherwise the height is
    // capped at maxHeight and the width shrinks to keep the aspect: 100 px of plate height for
    // 2000 by 1000 gives HORIZONTAL_SPACE + 200, never more than width. With no length, the width
    // is HORIZONTAL_SPACE alone.
    if (across <= 0.0)
        return QSize(width, VERTICAL_SPACE);
    const double fitting = HORIZONTAL_SPACE + std::floor((maxHeight - VERTICAL_SPACE) * length / across);
    return QSize(std::min(width, int(fitting)), maxHeight);
}

int CFLSurfaceResultWidget::BandPictureIndex(int range, bool large)
{
    // Positive ranges index the first five pictures directly. Negative ones, which carry
    // RANGE_NEGATIVE, use their low byte after those five. Taking the header's values, 0x102 gives
    // offset 7, so picture 61 large or 70 small. Ranges outside both spans give -1, and the caller
    // keeps the neutral picture.
    int offset = -1;
    if (range >= CBWTolerance::RANGE_BAD && range <= CBWTolerance::RANGE_PERFECT)
        offset = range;
    else if (range >= (CBWTolerance::RANGE_NEGATIVE | CBWTolerance::RANGE_BAD)
        && range <= (CBWTolerance::RANGE_NEGATIVE | CBWTolerance::RANGE_VERY_GOOD))
        offset = 5 + (range & 0xFF);
    if (offset < 0)
        return -1;
    return (large ? PIX_BAND_FIRST : PIX_BAND_SMALL_FIRST) + offset;
}

void CFLSurfaceResultWidget::DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused)
{
    if (!point)
        return;
    // The report picture leaves out focus rings.
    if (focused && !m_bRenderMode) {
        const QPixmap& ring = m_aPixmaps[point->IsFixed() ? PIX_FOCUS_FIXED : PIX_FOCUS];
        painter.drawPixmap(x - ring.width() / 2, y - ring.width() / 2, ring);
    }
    // A hidden point shows only the hidden picture: no band, name mark, fixed mark or value box.
    if (!point->IsVisible()) {
        const QPixmap& hidden = m_bLargePoints ? m_aPixmaps[PIX_POINT_HIDDEN] : GetResultPixmap(PIX_POINT_HIDDEN_RESULT_SMALL);
        painter.drawPixmap(x - hidden.width() / 2, y - hidden.width() / 2, hidden);
        return;
    }
    const QPixmap& neutral = m_bLargePoints ? m_aPixmaps[PIX_POINT] : GetResultPixmap(PIX_POINT_RESULTLESS_SMALL);
    const int half = neutral.width() / 2;
    const QPixmap* picture = &neutral;
    CWEGridController* grid = Grid();
    CBWResultsCalculator* calculator = grid ? grid->GetResultsCalculator() : nullptr;
    // Without a results calculator, or for a range that has no band picture, the neutral picture
    // stays.
    if (calculator) {
        const int band = BandPictureIndex(calculator->GetPointToleranceRange(*point, CBWTolerance::AXIS_SECOND), m_bLargePoints);
        if (band >= 0)
            picture = &GetResultPixmap(band);
    }
    painter.drawPixmap(x - half, y - half, *picture);
    // The name overlay is aligned with the point picture's half size.
    if (point->IsUserNamed())
        painter.drawPixmap(x - half, y - half,
            m_bLargePoints ? m_aPixmaps[PIX_POINT_NAMED] : GetResultPixmap(PIX_POINT_NAMED_RESULT_SMALL));
    if (point->IsFixed()) {
        const QPixmap& fixed = m_aPixmaps[PIX_POINT_FIXED];
        painter.drawPixmap(x - fixed.width() / 2, y - fixed.width() / 2, fixed);
    }
    // In render mode the value is only queued; DrawValueBoxes places it after every point has been
    // drawn.
    if (m_bRenderMode)
        DrawValueBox(painter, point, x, y, half);
}

void CFLSurfaceResultWidget::DrawValueBox(QPainter& painter, CBWPoint* point, int x, int y, int half)
{
    CWEGridController* grid = Grid();
    CBWResultsCalculator* calculator = grid ? grid->GetResultsCalculator() : nullptr;
    if (!calculator)
        return;
    // Starts at the undefined constant, so GetResultString receives that constant if
    // GetPointResult writes nothing into value.
    double value = kResultWidgetUndefined;
    calculator->GetPointResult(*point, value, DIRECTION_Y, true);
    const QString text = CBWResultsCalculator::GetResultString(value);
    const QSize size = CJXPainter::GetTinyNumberSize(text);
    // Diagonally off the point, the box's corner just outside its disc
    // (beyond half / sqrt(2) on each axis, and its rim): the colour stays
    // whole beside the value.
    const int q = half - half / 4 + 1;
    // For example, half 8 gives q = 8 - 2 + 1 = 7, which is beyond 8 / sqrt(2) ≈ 5.7. The box is
    // two pixels larger than the text to leave room for its frame.
    const QRect box(x + q, y + q, size.width() + 2, size.height() + 2);
    Q_UNUSED(painter);
    // Nothing is drawn here. The box, the point's disc, its centre, the gap and the text wait in
    // m_ValueBoxes.
    m_ValueBoxes.append({ box, QRect(x - half, y - half, 2 * half, 2 * half), QPoint(x, y), q, text });
}

void CFLSurfaceResultWidget::DrawValueBoxes(QPainter& painter)
{
    CLVLabelSpace space;
    // Every point's disc is blocked first, so no box placed later can cover any point, including
    // points queued after that box.
    for (const SValueBox& value : m_ValueBoxes)
        space.Block(value.point);
    const QRect plate = GetSurfaceRect();
    for (const SValueBox& value : m_ValueBoxes) {
        // Below right of the point; at the plate's right or lower edge on
        // the other side, so that the box stays on the plate. A plate too
        // narrow for any of them keeps the box inside the picture.
        const QSize size = value.box.size();
        const int left = value.at.x() - value.gap - size.width();
        const int above = value.at.y() - value.gap - size.height();
        // Candidate corners, tried in order: below right, below left, above right, above left,
        // each keeping the gap to the point's centre.
        const QPoint corners[] = { value.box.topLeft(), QPoint(left, value.box.top()),
            QPoint(value.box.left(), above), QPoint(left, above) };
        QRect placed;
        for (const QRect& room : { plate, rect() }) {
            for (const QPoint& corner : corners) {
                const QRect box(corner, size);
                // The first candidate that fits is kept. placed.isNull() is tested before Take, so
                // Take stops being called once a box is placed. The room falls back from the plate
                // to the whole widget. A box with no free place is left out of both the picture
                // and m_PrintedBoxes.
                if (placed.isNull() && room.contains(box) && space.Take(box, value.point))
                    placed = box;
            }
        }
        if (placed.isNull())
            continue;
        m_PrintedBoxes.append(placed);
        painter.fillRect(placed, Qt::white);
        painter.drawRects(&placed, 1);
        CJXPainter::DrawTinyNumber(painter, placed, Qt::AlignCenter, value.text);
    }
    // Cleared so the next paint starts with no queued boxes.
    m_ValueBoxes.clear();
}

QPixmap CFLSurfaceResultWidget::GrabPixmap()
{
    QPixmap pixmap(width(), height());
    QPainter painter(&pixmap);
    // Render mode and the cleared lists must be set before PaintWidget, because it queues the
    // boxes through DrawPoint.
    m_bRenderMode = true;
    m_ValueBoxes.clear();
    m_PrintedBoxes.clear();
    if (CWEViewRectangular* view = View()) {
        view->Save();
        // The margins the drawing takes, as on the screen: the plate fills
        // the rest.
        view->SetViewportPixelSize(width() - HORIZONTAL_SPACE, height() - VERTICAL_SPACE, true);
        view->m_bZoomOutLimited = true;
        // The shared global scale is raised to at least two zoom steps above the minimum before
        // ZoomViewAll. Save and Restore bracket the view changes.
        const float floor = CWEViewController::s_fMinimumPixelPerMm * CWEViewController::s_fZoomStep
            * CWEViewController::s_fZoomStep;
        if (CWEViewController::s_fPixelPerMm < floor)
            CWEViewController::s_fPixelPerMm = floor;
        view->ZoomViewAll();
        const QRect all(0, 0, width(), height());
        painter.fillRect(all, Qt::white);
        PaintWidget(painter, all);
        DrawValueBoxes(painter);
        view->Restore();
    }
    m_bRenderMode = false;
    // The painter is ended before the pixmap is returned, so all drawing has reached it.
    painter.end();
    return pixmap;
}

bool CFLSurfaceResultWidget::OnJoystick(int key)
{
    return CFLSurfaceWidget::OnJoystick(key);
}

bool CFLSurfaceResultWidget::OnJoystickLong(int key)
{
    CWEViewRectangular* view = View();
    // Outside a zoomed-out view, the base handler pages or steps.
    if (!view || !view->IsZoomedOut())
        return CFLSurfaceWidget::OnJoystickLong(key);
    CWEGridController* grid = Grid();
    const int lastColumn = grid ? int(grid->GetGridColumnsCount()) - 1 : -1;
    const int lastRow = grid ? int(grid->GetGridRowsCount()) - 1 : -1;
    // Moves one point per step and stops at the grid's edge, still reporting the key as handled.
    // From column 2, a long left moves to column 0 in two steps. With no grid the last index is
    // -1, so right and down never move.
    for (int step = 0; step < LONG_MOVE_STEPS; ++step) {
        const QPair<int, int>& focus = view->GetFocusedPosition();
        switch (key) {
        case WIDGET_KEY_LONG_LEFT:
            if (focus.first <= 0)
                return true;
            view->Left();
            break;
        case WIDGET_KEY_LONG_RIGHT:
            if (focus.first >= lastColumn)
                return true;
            view->Right();
            break;
        case WIDGET_KEY_LONG_UP:
            if (focus.second <= 0)
                return true;
            view->Up();
            break;
        case WIDGET_KEY_LONG_DOWN:
            if (focus.second >= lastRow)
                return true;
            view->Down();
            break;
        default:
            // Any other key is refused on the first step, so nothing moves.
            return false;
        }
    }
    return true;
}

bool CFLSurfaceResultWidget::OnHardKey(int key)
{
    if (key == WIDGET_KEY_ENTER)
        return FixOrReleaseFocusedPoint();
    return CFLSurfaceWidget::OnHardKey(key);
}

bool CFLSurfaceResultWidget::OnNumericKey(int key)
{
    return CFLSurfaceWidget::OnNumericKey(key);
}

bool CFLSurfaceResultWidget::FixOrReleaseFocusedPoint()
{
    CWEViewRectangular* view = View();
    CWEGridController* grid = Grid();
    if (!view || !grid)
        return true;
    CBWPoint* point = grid->GetPoint(view->GetFocusedPosition());
    if (!point)
        return true;
    // Only fixing a new visible point is guarded. Under the points reference with fewer than three
    // fixed points, the user must agree to switch to the plane reference; declining returns with
    // nothing changed.
    if (!point->IsFixed() && point->IsVisible()
        && grid->GetResultReference() == CBWResultsParameters::REFERENCE_POINTS
        && grid->GetFixedCount() < kResultWidgetPlaneFixedPoints) {
        const int answer = CJXMessageBox::YesNo(QApplication::activeWindow(), CITranslator::Str(5253),
            CJXMessageBox::BUTTON_YES, kResultWidgetStandardTimeout);
        if (answer != CJXMessageBox::BUTTON_YES)
            return false;
        grid->SetResultReference(CBWResultsParameters::REFERENCE_PLANE);
    }
    // On success the surface repaints; on failure the translator's last error is shown in a
    // message box.
    if (point->SetFixed(!point->IsFixed())) {
        update();
        return false;
    }
    CJXMessageBox::Info(QApplication::activeWindow(), g_Translator.GetLastError(true), kResultWidgetStandardTimeout, false);
    return true;
}
