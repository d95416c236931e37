/*
 * Plots up to three points around the focused one as heights above or below a zero line, scaled so
 * the largest result shown spans PIXELS_PER_SCALE pixels. The focused point gets a move column, an
 * arrow toward zero and, in some cases, a no-entry sign. Painting goes through the layered
 * interface: a background layer holds the chart and axes, the foreground layer is empty, and the
 * dynamic content is drawn on each paint, while OnViewChanged flags the layers for a redraw. When
 * m_dCurrentValue is not the undefined marker, it is a live reading that replaces the result of
 * the focused point in the plot, the scale and the tolerance class. m_iPlane picks the result
 * direction passed to the calculator.
 */
#include "apps/straight/views/CSTLineMoveWidget.h"

#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWResultsCalculator.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewSingleLine.h"

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QLineF>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// Marks a value as undefined. It is only compared with ==, both as the idle state of
// m_dCurrentValue and as the start value of result outputs.
const double kMoveViewUndefined = -999.666;
// The layers whose texts and lines the move view notes for the layout check.
const int MOVE_DRAWN_BACKGROUND = 0;
const int MOVE_DRAWN_DYNAMIC = 1;
// Results smaller than this in magnitude are set to exactly 0, and a focused point with such a
// value gets no arrow.
const double kMoveViewZero = 1e-5;

// Offset in pixels from the zero line, truncated toward zero in single precision.
int MoveViewOffset(double value, float scale)
{
    // A value equal to the scale gives PIXELS_PER_SCALE pixels and half the scale half as many.
    // Positive values lie above the zero line, since callers subtract the offset from ZERO_LINE_Y.
    return int(float(value) / scale * float(CSTLineMoveWidget::PIXELS_PER_SCALE));
}

bool MoveViewFixedUnderReference2(CWEGridController* grid, const CBWPoint& point)
{
    // Fixed points count only when the result reference of the grid is 2; DrawDynamicContent then
    // shows the no-entry sign.
    return point.IsFixed() && grid && int(grid->GetResultReference()) == 2;
}

CBWResultsParameters* MoveViewParameters(CBWResultsCalculator* calculator)
{
    return calculator ? calculator->GetResultsParameters() : nullptr;
}

bool MoveViewResultType3(CBWResultsCalculator* calculator)
{
    CBWResultsParameters* parameters = MoveViewParameters(calculator);
    // Result type 3 lets points be joined, classed and shown without a measurement.
    return parameters && int(parameters->GetResultType()) == 3;
}

} // namespace

CSTLineMoveWidget::CSTLineMoveWidget(QWidget* pParent, Qt::WindowFlags flags)
    : CSTLineWidget(pParent, flags)
    , CJXLayeredWidgetInterface()
    , m_dCurrentValue(kMoveViewUndefined)
    , m_iPlane(1)
{
    Init();
}

CSTLineMoveWidget::~CSTLineMoveWidget() = default;

void CSTLineMoveWidget::Init()
{
    m_dCurrentValue = kMoveViewUndefined;
    m_iPlane = 1;
    LoadPixmaps();
    if (CWEViewSingleLine* view = View()) {
        // Zoom-out is limited here, and the shared static pixel density is raised to at least the
        // minimum times two zoom steps: a minimum of 1 and a step of 2 give at least 4. The value
        // is a static of CWEViewController, so the change is not local to this widget.
        view->m_bZoomOutLimited = true;
        const float least = CWEViewController::s_fMinimumPixelPerMm * CWEViewController::s_fZoomStep
            * CWEViewController::s_fZoomStep;
        if (CWEViewController::s_fPixelPerMm < least)
            CWEViewController::s_fPixelPerMm = least;
    }
}

bool CSTLineMoveWidget::OnHardKey(int)
{
    // Every hard key is left unhandled.
    return false;
}

void CSTLineMoveWidget::LoadPixmaps()
{
    // The base pictures load first; DrawPoint also uses m_pixPointOffset and m_pixPointCustomName
    // from there.
    CSTLineWidget::LoadPixmaps();
    struct Entry {
        QPixmap* pixmap;
        long id;
    };
    const Entry entries[] = {
        { &m_pixPositiveRed, 0x0900000E },
        { &m_pixPositiveYellow, 0x0900000D },
        { &m_pixPositiveGreen, 0x0900000F },
        { &m_pixPositiveBlue, 0x09000010 },
        { &m_pixPerfect, 0x0900000C },
        { &m_pixNegativeRed, 0x0900000A },
        { &m_pixNegativeYellow, 0x09000009 },
        { &m_pixNegativeGreen, 0x0900000B },
        { &m_pixNegativeBlue, 0x09000011 },
        { &m_pixSmallPositiveRed, 0x09000039 },
        { &m_pixSmallPositiveYellow, 0x09000038 },
        { &m_pixSmallPositiveGreen, 0x0900003A },
        { &m_pixSmallPositiveBlue, 0x0900003B },
        { &m_pixSmallPerfect, 0x09000037 },
        { &m_pixSmallNegativeRed, 0x09000035 },
        { &m_pixSmallNegativeYellow, 0x09000034 },
        { &m_pixSmallNegativeGreen, 0x09000036 },
        { &m_pixSmallNegativeBlue, 0x0900003C },
        { &m_pixMovedPositiveRed, 0x09000019 },
        { &m_pixMovedPositiveYellow, 0x09000018 },
        { &m_pixMovedPositiveGreen, 0x0900001A },
        { &m_pixMovedPositiveBlue, 0x0900001B },
        { &m_pixMovedPerfect, 0x09000017 },
        { &m_pixMovedNegativeRed, 0x09000014 },
        { &m_pixMovedNegativeYellow, 0x09000013 },
        { &m_pixMovedNegativeGreen, 0x09000015 },
        { &m_pixMovedNegativeBlue, 0x09000016 },
        { &m_pixSmallMovedPositiveRed, 0x09000043 },
        { &m_pixSmallMovedPositiveYellow, 0x09000042 },
        { &m_pixSmallMovedPositiveGreen, 0x09000044 },
        { &m_pixSmallMovedPositiveBlue, 0x09000045 },
        { &m_pixSmallMovedPerfect, 0x09000041 },
        { &m_pixSmallMovedNegativeRed, 0x0900003E },
        { &m_pixSmallMovedNegativeYellow, 0x0900003D },
        { &m_pixSmallMovedNegativeGreen, 0x0900003F },
        { &m_pixSmallMovedNegativeBlue, 0x09000040 },
        { &m_pixSmallNotMeasured, 0x0900002F },
        { &m_pixSmallHidden, 0x0900002E },
        { &m_pixSmallFixed, 0x0900002D },
        { &m_pixSmallOffset, 0x09000031 },
        { &m_pixSmallCustomName, 0x09000030 },
        { &m_pixMoveArrowTop, 0x09000025 },
        { &m_pixMoveArrowBottom, 0x09000026 },
        { &m_pixMoveArrowMiddle, 0x09000027 },
        { &m_pixChartBackground, 0x09011000 },
        { &m_pixPointNotMeasured, 0x09000002 },
        { &m_pixPointHidden, 0x09000001 },
        { &m_pixPointNotMeasuredFixed, 0x09000000 },
    };
    // Each listed member is replaced by the scheme picture for its id.
    for (const Entry& entry : entries)
        *entry.pixmap = CDSDisplayScheme::GetPixmap(entry.id);
}

QSize CSTLineMoveWidget::GetLayerSize()
{
    // Layers cover the whole widget.
    return size();
}

void CSTLineMoveWidget::AdjustViewport()
{
    // 50 pixels of width are kept back from the viewport of the view.
    if (CWEViewSingleLine* view = View())
        view->SetViewportPixelSize(width() - 50, height(), false);
}

// Gives the start of the window of shown points, relative to the focus. It starts at the focus for
// the first point, two before it for the last of three or more, and one before otherwise. With
// five points, focus 4 gives -2 so indices 2 to 4 show, and focus 2 gives -1 so 1 to 3 show. With
// two points and focus 1 it is -1, so both show.
int CSTLineMoveWidget::GetWindowStartOffset()
{
    CWEViewSingleLine* view = View();
    CWEGridController* grid = Grid();
    if (!view || !grid)
        return 0;
    const int focused = view->GetFocusedPosition().first;
    const int count = int(grid->GetPointCount());
    if (focused == 0)
        return 0;
    if (focused == count - 1 && count >= 3)
        return -2;
    return -1;
}

QString CSTLineMoveWidget::ScaleLabel(float scale, bool metric)
{
    // The text is parsed back to a number and printed with two decimals in metric units and one
    // otherwise; a text of 0.1 prints as 0.10 in metric.
    const QString text = CBWResultsCalculator::GetResultString(std::fabs(double(scale)));
    return QString("%1").arg(double(text.toFloat()), 0, 'f', metric ? 2 : 1);
}

// Fixed x columns for one, two or three points; an index outside 0 to count-1 gives 0. Callers cap
// count at 3, since the three-column table has three entries.
int CSTLineMoveWidget::ColumnX(int count, int index)
{
    static const int one[] = { 101 };
    static const int two[] = { 68, 134 };
    static const int three[] = { 43, 103, 158 };
    if (index < 0 || index >= count)
        return 0;
    if (count == 1)
        return one[0];
    if (count == 2)
        return two[index];
    return three[index];
}

void CSTLineMoveWidget::OnViewChanged()
{
    // Flags the layers before the base handles the change, so the next paint rebuilds them.
    m_bRedrawLayers = true;
    CSTLineWidget::OnViewChanged();
}

void CSTLineMoveWidget::PaintWidget(QPainter& painter, const QRect&)
{
    painter.setFont(font());
    DrawFast(painter);
}

void CSTLineMoveWidget::DrawBackgroundLayer(QPainter& painter)
{
    // Drawn items are noted under the background layer id for the layout check. The chart picture
    // is drawn and noted even when there are no points.
    BeginDrawnLayer(MOVE_DRAWN_BACKGROUND);
    painter.drawPixmap(0, 0, m_pixChartBackground);
    NotePicture(painter, QRect(QPoint(0, 0), m_pixChartBackground.size()), m_pixChartBackground);
    CWEGridController* grid = Grid();
    if (!View() || !grid || grid->GetPointCount() == 0)
        return;
    // The axes and the two tick marks at y 16 and 119 only show when the grid has points. The tick
    // pen is swapped in and the previous pen restored.
    painter.drawLine(36, 12, 36, 123);
    painter.drawLine(35, ZERO_LINE_Y, width() - 8, ZERO_LINE_Y);
    NoteLine(painter, QLineF(36, 12, 36, 123));
    NoteLine(painter, QLineF(35, ZERO_LINE_Y, width() - 8, ZERO_LINE_Y));
    const QPen previous = painter.pen();
    QPen ticks(QColor(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(ticks);
    painter.drawLine(35, 16, 37, 16);
    painter.drawLine(35, 119, 37, 119);
    painter.setPen(previous);
}

// Nothing is drawn in front of the content.
void CSTLineMoveWidget::DrawForegroundLayer(QPainter&)
{
}

void CSTLineMoveWidget::DrawDynamicContent(QPainter& painter)
{
    // Notes from here on belong to the dynamic layer.
    BeginDrawnLayer(MOVE_DRAWN_DYNAMIC);
    CWEViewSingleLine* view = View();
    CWEGridController* grid = Grid();
    if (!view || !grid || grid->GetPointCount() == 0)
        return;
    CBWResultsCalculator* calculator = grid->GetResultsCalculator();
    if (!calculator)
        return;
    // At most three points are shown, and first and focusIndex place the window: focus 4 of five
    // points gives first 2 and focusIndex 2.
    const int count = std::min(int(grid->GetPointCount()), 3);
    const int focused = view->GetFocusedPosition().first;
    const int first = focused + GetWindowStartOffset();
    const int focusIndex = focused - first;
    // A live value replaces the result of the focused point everywhere below.
    const bool live = m_dCurrentValue != kMoveViewUndefined;
    CBWPoint* points[3] = { nullptr, nullptr, nullptr };
    double values[3] = { kMoveViewUndefined, kMoveViewUndefined, kMoveViewUndefined };
    bool measured[3] = { false, false, false };
    bool visible[3] = { false, false, false };
    for (int i = 0; i < count; ++i) {
        // A missing point leaves its slot null with an undefined value, and later steps skip it.
        points[i] = grid->GetPoint(first + i, 1);
        if (!points[i])
            continue;
        calculator->GetPointResult(*points[i], values[i], EDirection(m_iPlane), true);
        if (std::fabs(values[i]) < kMoveViewZero)
            values[i] = 0.0;
        measured[i] = points[i]->IsMeasured();
        visible[i] = points[i]->IsVisible();
    }

    // Scale: the largest magnitude shown, at least one unit step.
    float scale = 0.0f;
    for (int i = 0; i < count; ++i) {
        // An undefined result would stretch the scale to its marker value.
        if (!points[i] || (live && i == focusIndex) || values[i] == kMoveViewUndefined)
            continue;
        scale = std::max(scale, std::fabs(float(values[i])));
    }
    // The live value counts in place of the result of the focused point, which the loop above
    // leaves out.
    if (live)
        scale = std::max(scale, std::fabs(float(m_dCurrentValue)));
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    const bool metric = !settings || settings->GetCurrentDistanceUnit() == CJXUnit::SYSTEM_METRIC;
    // The scale never drops below 0.1 in metric units or 0.127 otherwise, so a line of zeros still
    // gets a non-zero scale.
    scale = std::max(scale, metric ? 0.1f : 0.127f);

    int x[3] = { 0, 0, 0 };
    int y[3] = { ZERO_LINE_Y, ZERO_LINE_Y, ZERO_LINE_Y };
    int offsets[3] = { 0, 0, 0 };
    // With scale 0.2, a value of 0.1 sits PIXELS_PER_SCALE / 2 pixels above the zero line,
    // truncated, and -0.2 sits a full PIXELS_PER_SCALE below it.
    for (int i = 0; i < count; ++i) {
        x[i] = ColumnX(count, i);
        const double v = (live && i == focusIndex) ? m_dCurrentValue : values[i];
        offsets[i] = MoveViewOffset(v, scale);
        y[i] = ZERO_LINE_Y - offsets[i];
    }

    // The move column of the focused point.
    if (focusIndex >= 0 && focusIndex < count && points[focusIndex]) {
        // The column starts 6 pixels above a point below the zero line and 4 below a point on or
        // above it, with 11 more when that start is past y 72. The middle picture is stretched
        // from under the top picture to the widget bottom, and the bottom picture sits on the last
        // row.
        int columnY = offsets[focusIndex] < 0 ? y[focusIndex] - 6 : y[focusIndex] + 4;
        if (columnY > 72)
            columnY += 11;
        const int columnX = x[focusIndex] - 5;
        const int topHeight = m_pixMoveArrowTop.height();
        painter.drawPixmap(columnX, columnY, m_pixMoveArrowTop);
        painter.drawPixmap(QRect(columnX, columnY + topHeight, m_pixMoveArrowTop.width(),
                               height() - columnY - topHeight),
            m_pixMoveArrowMiddle);
        painter.drawPixmap(columnX, height() - 1, m_pixMoveArrowBottom);
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    CBWResultsParameters* parameters = MoveViewParameters(calculator);
    const bool type3 = MoveViewResultType3(calculator);
    // No lines are drawn when there are no parameters or their connecting-line setting is 1.
    if (parameters && int(parameters->GetPointsConnectingLine()) != 1) {
        const QPen previous = painter.pen();
        QPen solid = previous;
        solid.setStyle(Qt::SolidLine);
        painter.setPen(solid);
        auto line = [&](int i, int j) { painter.drawLine(x[i], y[i], x[j], y[j]); };
        // Neighbours join when both exist and are visible, and they are either both measured or
        // the result type is 3.
        auto joined = [&](int i, int j) {
            return points[i] && points[j] && visible[i] && visible[j] && ((measured[i] && measured[j]) || type3);
        };
        // Two points follow their own rule: both measured joins them whatever their visibility,
        // while type 3 needs both visible.
        if (count == 2) {
            if (points[0] && points[1]
                && ((measured[0] && measured[1]) || (visible[0] && visible[1] && type3)))
                line(0, 1);
        } else if (count == 3) {
            if (joined(0, 1))
                line(0, 1);
            if (joined(1, 2))
                line(1, 2);
            // The outer points are bridged over the middle one in two cases. Without type 3, the
            // ends must be measured and the middle not both measured and visible. With type 3, the
            // ends must be visible and the middle hidden.
            if (points[0] && points[1] && points[2]) {
                const bool bridgeMeasured
                    = measured[0] && measured[2] && !(measured[1] && visible[1]) && !type3;
                const bool bridgeVisible = visible[0] && visible[2] && !visible[1] && type3;
                if (bridgeMeasured || bridgeVisible)
                    line(0, 2);
            }
        }
        painter.setPen(previous);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Points go after the lines so they cover the line ends.
    for (int i = 0; i < count; ++i) {
        if (points[i])
            DrawPoint(painter, points[i], x[i], y[i], i == focusIndex);
    }

    // Scale labels.
    const QString text = CBWResultsCalculator::GetResultString(std::fabs(double(scale)));
    // Both labels are placed by the width of the GetResultString text, while the drawn text comes
    // from ScaleLabel. The top label sits at y 12 and the negative one at y 115.
    const int w = CJXPainter::GetTinyNumberSize(text).width();
    const QString label = ScaleLabel(scale, metric);
    CJXPainter::DrawTinyNumber(painter, 19 - w / 2, 12, label);
    CJXPainter::DrawTinyNumber(painter, 17 - w / 2, 115, QStringLiteral("-") + label);
    NoteText(painter, QRect(QPoint(19 - w / 2, 12), CJXPainter::GetTinyNumberSize(label)), label);
    NoteText(painter, QRect(QPoint(17 - w / 2, 115), CJXPainter::GetTinyNumberSize(QStringLiteral("-") + label)),
        QStringLiteral("-") + label);

    // Arrow towards zero and the no-entry sign of the focused point.
    if (focusIndex < 0 || focusIndex >= count || !points[focusIndex])
        return;
    const double v = live ? m_dCurrentValue : values[focusIndex];
    const int o = MoveViewOffset(v, scale);
    const int y0 = ZERO_LINE_Y - o;
    int anchorY = y0;
    // The arrow anchor depends on the offset. From 0 to 31 it sits 36 above the point, at 32 or
    // more 4 below, from -32 to -1 34 below, and under -32 6 above. An offset of 10 puts the
    // anchor at y0 - 36.
    if (o >= 0 && o < 32)
        anchorY = y0 - 36;
    else if (o >= 32)
        anchorY = y0 + 4;
    else if (o >= -32)
        anchorY = y0 + 34;
    else
        anchorY = y0 - 6;
    const QPoint anchor(x[focusIndex], anchorY);
    // A positive value lies above zero, so the arrow points down toward it; a value of zero gets
    // no arrow.
    if (std::fabs(v) > kMoveViewZero)
        DrawMoveArrow(painter, anchor, v > 0);
    CBWPoint* point = points[focusIndex];
    // The sign shows for an unmeasured point unless type 3 is on, for a hidden point, and for a
    // fixed point under result reference 2.
    if ((!point->IsMeasured() && !type3) || !point->IsVisible() || MoveViewFixedUnderReference2(grid, *point))
        DrawNoEntrySign(painter, anchor.x());
}

void CSTLineMoveWidget::DrawMoveArrow(QPainter& painter, QPoint anchor, bool down)
{
    // d flips the shape vertically. The head tip lies 28 pixels from the anchor, the shaft is 13
    // wide and the head 26 wide.
    const double d = down ? 1.0 : -1.0;
    const QPointF origin(anchor);
    QPolygonF polygon;
    const QPointF relative[] = { { 0, 6.5 * d }, { -6.5, 0 }, { -6.5, 15 * d }, { -13, 15 * d }, { 0, 28 * d },
        { 13, 15 * d }, { 6.5, 15 * d }, { 6.5, 0 }, { 0, 6.5 * d } };
    for (const QPointF& p : relative)
        polygon << origin + p;
    // The fill fades over the first 15 pixels from partly transparent to opaque in one colour. The
    // odd-even rule fills the polygon, and the brush is restored afterwards.
    QLinearGradient gradient(origin, origin + QPointF(0, 15 * d));
    gradient.setColorAt(0, QColor::fromRgba(0x40FFFF00));
    gradient.setColorAt(1, QColor::fromRgba(0xFFFFFF00));
    const QBrush previous = painter.brush();
    painter.setBrush(QBrush(gradient));
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    painter.setBrush(previous);
}

void CSTLineMoveWidget::DrawNoEntrySign(QPainter& painter, int x)
{
    // The sign is a red disc 20 wide, from y 35 to 55, with a white bar across its middle, at
    // fixed heights whatever the position of the point. Pen and brush are restored, and
    // antialiasing is turned off afterwards.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPen previous = painter.pen();
    const QBrush previousBrush = painter.brush();
    painter.setPen(QPen(QColor(Qt::red)));
    painter.setBrush(QBrush(QColor(Qt::red), Qt::SolidPattern));
    painter.drawEllipse(QRect(QPoint(x - 10, 35), QPoint(x + 10, 55)));
    painter.setPen(QPen(QColor(Qt::white)));
    painter.setBrush(QBrush(QColor(Qt::white), Qt::SolidPattern));
    painter.drawRect(QRect(QPoint(x - 8, 43), QPoint(x + 8, 47)));
    painter.setPen(previous);
    painter.setBrush(previousBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

const QPixmap* CSTLineMoveWidget::ClassPicture(int range, bool focused, bool moved) const
{
    const QPixmap* big[] = { &m_pixPositiveRed, &m_pixPositiveYellow, &m_pixPositiveGreen, &m_pixPositiveBlue,
        &m_pixPerfect, &m_pixNegativeRed, &m_pixNegativeYellow, &m_pixNegativeGreen, &m_pixNegativeBlue };
    const QPixmap* small[] = { &m_pixSmallPositiveRed, &m_pixSmallPositiveYellow, &m_pixSmallPositiveGreen,
        &m_pixSmallPositiveBlue, &m_pixSmallPerfect, &m_pixSmallNegativeRed, &m_pixSmallNegativeYellow,
        &m_pixSmallNegativeGreen, &m_pixSmallNegativeBlue };
    const QPixmap* bigMoved[] = { &m_pixMovedPositiveRed, &m_pixMovedPositiveYellow, &m_pixMovedPositiveGreen,
        &m_pixMovedPositiveBlue, &m_pixMovedPerfect, &m_pixMovedNegativeRed, &m_pixMovedNegativeYellow,
        &m_pixMovedNegativeGreen, &m_pixMovedNegativeBlue };
    const QPixmap* smallMoved[] = { &m_pixSmallMovedPositiveRed, &m_pixSmallMovedPositiveYellow,
        &m_pixSmallMovedPositiveGreen, &m_pixSmallMovedPositiveBlue, &m_pixSmallMovedPerfect,
        &m_pixSmallMovedNegativeRed, &m_pixSmallMovedNegativeYellow, &m_pixSmallMovedNegativeGreen,
        &m_pixSmallMovedNegativeBlue };
    // Ranges 0 to 4 take the first five pictures and 256 to 259 the last four, so 257 gives index
    // 6, the negative yellow one. Any other value, such as the -1 from ToleranceClass, returns
    // null, and the caller keeps its default picture.
    int index = -1;
    if (range >= 0 && range <= 4)
        index = range;
    else if (range >= 256 && range <= 259)
        index = range - 256 + 5;
    if (index < 0)
        return nullptr;
    // Focused points take the big set and others the small one; moved points take the moved sets.
    if (moved)
        return focused ? bigMoved[index] : smallMoved[index];
    return focused ? big[index] : small[index];
}

// Without a live value, the stored range from the calculator is used. With one, a tolerance is
// built: auto from the larger of the biggest other result and the live magnitude, or manual from
// the value of the grid. The focused point is classed by the live value and any other point by its
// own computed result.
int CSTLineMoveWidget::ToleranceClass(CBWPoint* point, bool focused)
{
    CWEGridController* grid = Grid();
    CBWResultsCalculator* calculator = grid ? grid->GetResultsCalculator() : nullptr;
    if (!calculator)
        return -1;
    const double value = grid->GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND).GetValue();
    CBWTolerance tolerance;
    tolerance.SetAuto(true);
    tolerance.SetToleranceAutoValue(value, CBWTolerance::AXIS_SECOND);
    if (m_dCurrentValue == kMoveViewUndefined)
        return int(calculator->GetPointToleranceRange(*point, CBWTolerance::AXIS_SECOND));
    if (grid->IsCurrentToleranceAuto()) {
        tolerance.SetToleranceAutoValue(
            std::max(GetLargestResult(), std::fabs(m_dCurrentValue)), CBWTolerance::AXIS_SECOND);
    } else {
        tolerance.SetAuto(false);
        tolerance.SetToleranceManualValue(value, CBWTolerance::STORED_SECOND);
    }
    if (focused)
        return int(tolerance.CheckToleranceRange(m_dCurrentValue, m_dCurrentValue, CBWTolerance::AXIS_SECOND));
    double result = kMoveViewUndefined;
    calculator->GetPointResult(*point, result, EDirection(m_iPlane), true);
    return int(tolerance.CheckToleranceRange(result, result, CBWTolerance::AXIS_SECOND));
}

void CSTLineMoveWidget::DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused)
{
    if (!point)
        return;
    // Hidden points sit on the zero line, and x is centred by the width of the big hidden picture
    // even when the small one is drawn.
    if (!point->IsVisible()) {
        const QPixmap& hidden = focused ? m_pixPointHidden : m_pixSmallHidden;
        painter.drawPixmap(
            x - m_pixPointHidden.width() / 2, ZERO_LINE_Y - hidden.width() / 2, hidden);
        return;
    }
    const bool moved = point->IsMeasurementCurrentMove();
    const QPixmap* picture = focused ? &m_pixPointNotMeasured : &m_pixSmallNotMeasured;
    // A point measured in the current move starts with the moved pictures.
    if (moved)
        picture = focused ? &m_pixPointMovedNegative : &m_pixSmallMovedPerfect;
    const int k = picture->width() / 2;
    CWEGridController* grid = Grid();
    // With a defined tolerance, measured points, or any point with type 3, take a class picture,
    // and the rest are pinned to the zero line. An undefined tolerance keeps the passed y and the
    // default picture.
    if (grid && grid->GetCurrentToleranceValue(CBWTolerance::AXIS_SECOND).IsDefined()) {
        CBWResultsCalculator* calculator = grid->GetResultsCalculator();
        if (calculator && MoveViewParameters(calculator)
            && (point->IsMeasured() || MoveViewResultType3(calculator))) {
            if (const QPixmap* chosen = ClassPicture(ToleranceClass(point, focused), focused, moved))
                picture = chosen;
        } else {
            y = ZERO_LINE_Y;
        }
    }
    painter.drawPixmap(x - k, y - k, *picture);
    // Offset, custom-name and fixed marks are laid over the point in that order, each centred by
    // the width of a big picture.
    if (point->GetOffset().GetValue() != 0.0) {
        const int j = m_pixPointOffset.width() / 2;
        painter.drawPixmap(x - j, y - j, focused ? m_pixPointOffset : m_pixSmallOffset);
    }
    if (point->IsUserNamed())
        painter.drawPixmap(x - k, y - k, focused ? m_pixPointCustomName : m_pixSmallCustomName);
    if (point->IsFixed()) {
        const int m = m_pixPointNotMeasuredFixed.width() / 2;
        painter.drawPixmap(x - m, y - m, focused ? m_pixPointNotMeasuredFixed : m_pixSmallFixed);
    }
}

// Gives the largest magnitude over visible points that are measured, or any point when type 3 is
// on. It leaves out the focused point and any point with the same length. It gives 0 when none
// qualify or when no view or calculator exists.
double CSTLineMoveWidget::GetLargestResult()
{
    CWEViewSingleLine* view = View();
    CWEGridController* grid = Grid();
    CBWResultsCalculator* calculator = grid ? grid->GetResultsCalculator() : nullptr;
    if (!view || !calculator)
        return 0.0;
    CBWPoint* focused = grid->GetPoint(view->GetFocusedPosition());
    const bool type3 = MoveViewResultType3(calculator);
    double largest = 0.0;
    for (int i = 0; i < int(grid->GetPointCount()); ++i) {
        CBWPoint* point = grid->GetPoint(i, 0);
        if (!point || !point->IsVisible() || !(point->IsMeasured() || type3))
            continue;
        if (focused && point->GetLength().GetValue() == focused->GetLength().GetValue())
            continue;
        double result = kMoveViewUndefined;
        calculator->GetPointResult(*point, result, EDirection(m_iPlane), true);
        largest = std::max(largest, std::fabs(result));
    }
    return largest;
}
