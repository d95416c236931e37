/*
 * Draws one line's results as a chart, with a cached background layer and a dynamic layer on top.
 * The background layer holds the axes, the scale ends, the extreme and tolerance lines, a polyline
 * through the point results and the point markers; the dynamic layer holds the focused point's
 * cursor, its name box and a dimension line from the first point. The ranges come from the
 * calculator's extreme result and the current tolerance, and SelectScale rounds each side up to a
 * scale step. BuildTransform turns the two scales into m_ValueTransform, which MapValue uses for
 * every position and result, so it must run before anything is mapped. Labels are queued with
 * AddLabel during the background pass, kept sorted by top, then spread by ArrangeLabels and drawn
 * by DrawLabels. RenderToPixmap repaints both layers in printing form, zoomed out and with values
 * and names below the graph, while the key handlers map joystick and numeric keys to zoom and
 * Enter to fixing the focused point.
 */
#include "apps/straight/views/CSTLineResultWidget.h"

#include "apps/straight/app/CSTApplication.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBMath.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValue.h"
#include "common/CJXDouble.h"
#include "common/CJXUnit.h"
#include "frame/popups/CJXMessageBox.h"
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
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QTransform>

#include <cmath>
#include <algorithm>
#include <vector>

namespace {

// Sentinel for an undefined result: ResultOfPoint starts from it, and ResultDefined treats
// anything within 1e-9 of it as undefined.
const double kResultUndefined = -999.666;
// Left of the graph: scale labels; right: 8 pixels of border.
const int kGraphLeft = 53;
// Top pixel row of the graph area, where BuildTransform places the upper scale end.
const int kGraphTop = 16;
// X of the vertical axis; also the left limit the polyline is clipped to.
const int kAxisX = 44;
// Pixels between the right edge and the end of the zero, extreme and tolerance lines; also the
// polyline's right clip limit.
const int kGraphRightGap = 8;
// Width lost to the label column and the border: width() - 72 is the graph's pixel width, which
// the viewport is stretched to.
const int kGraphWidthLoss = 72;
// The graph height is the chart height minus one minus this, leaving room below the lower scale
// end for the dimension line.
const int kGraphHeightLoss = 23;
// Pixel margin passed to SelectScale for each side, so the chosen scale leaves some room beyond
// the largest value.
const double kScaleMargin = 10.0;
// Free pixel rows between two scale labels.
const int kLabelSpacing = 1;
// A scale above this is never needed; it ends the search on tiny graphs.
const double kLargestScale = 1.0e7;

// NaN and infinities count as undefined, as does the sentinel itself.
bool ResultDefined(double value)
{
    return std::isfinite(value) && std::fabs(value - kResultUndefined) > 1.0e-9;
}

// Truncation toward zero that stays defined far outside the int range.
int ResultTruncate(double value)
{
    // NaN gives 0, and values beyond ±1e9 are clamped before the int cast, because casting a
    // double outside the int range is undefined. Example: 3e12 gives 1000000000, and -2.7 gives
    // -2.
    if (std::isnan(value))
        return 0;
    const double limit = 1.0e9;
    if (value > limit)
        return int(limit);
    if (value < -limit)
        return -int(limit);
    return int(value);
}

// Null when the grid controller singleton has no instance; every caller here checks for null and
// then draws or does nothing.
CWEGridController* ResultGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

// A point's position along the line is its length: 0 for a null point or an undefined length.
double ResultPointPosition(CBWPoint* point)
{
    if (!point)
        return 0.0;
    const CBValue& length = point->GetLength();
    return length.IsDefined() ? length.GetValue() : 0.0;
}

// Stays the sentinel when the calculator or the point is null, or when the calculator does not
// write the value.
double ResultOfPoint(CBWResultsCalculator* calculator, CBWPoint* point, int direction)
{
    double value = kResultUndefined;
    if (calculator && point)
        calculator->GetPointResult(*point, value, EDirection(direction), true);
    return value;
}

// One-pixel dashed pen used for the extreme lines (blue) and the tolerance lines (red).
QPen ResultDashedPen(const QColor& color)
{
    QPen pen(color, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

// The label of a tolerance line at +tolerance or -tolerance: a manual
// tolerance with the decimals typed (0.5 mm is no 0.50), else as a result.
QString ResultToleranceLabel(const CBValue& tolerance, double value)
{
    // A negative count means no typed decimals, so the label falls back to the common result
    // format.
    const int decimals = tolerance.GetEnteredDecimals();
    if (decimals < 0)
        return CBWResultsCalculator::GetResultString(value);
    // The number comes from the unit value rounded toward zero, and only its sign is taken from
    // value. Example: 0.5 typed with one decimal gives "0.5" above and "-0.5" below.
    const double magnitude = std::fabs(CBMath::RoundToZero(tolerance.GetUnitValue()));
    // Zero is formatted on its own, so no minus sign shows on the lower line.
    if (magnitude == 0.0)
        return CJXDouble::FormatC("%.*f", decimals, 0.0);
    return CJXDouble::FormatC("%.*f", decimals, value < 0.0 ? -magnitude : magnitude);
}

} // namespace

// Metric scale steps. SelectScale repeats them per decade: 0.1, 0.2, 0.5, 1, 2, 5, 10 and so on.
const double CSTLineResultWidget::s_dScaleThresholdsMM[3] = { 0.1, 0.2, 0.5 };
// The steps for inch units, 5, 10 and 20 mils converted to millimetres, so they compare with
// ranges given in millimetres.
const double CSTLineResultWidget::s_dScaleThresholdsMils[3]
    = { CJXUnit::Mils2Mm(5.0), CJXUnit::Mils2Mm(10.0), CJXUnit::Mils2Mm(20.0) };

CSTLineResultWidget::CSTLineResultWidget(QWidget* pParent, Qt::WindowFlags flags)
    : CSTLineWidget(pParent, flags)
{
    Init();
}

CSTLineResultWidget::~CSTLineResultWidget() = default;

// Direction 1 is the starting direction; the selection frame gets a 5-pixel margin on every side.
void CSTLineResultWidget::Init()
{
    m_bTwoAxisResults = false;
    m_eDirection = 1;
    // Qualified call, so this class's loader runs; it loads the base class pictures first.
    CSTLineResultWidget::LoadPixmaps();
    m_PointSelectionFrame.LoadSelectionFrame();
    for (int& margin : m_PointSelectionFrame.m_aiMargins)
        margin = 5;
    // Does nothing while the widget has no view.
    LimitZoom();
}

void CSTLineResultWidget::LoadPixmaps()
{
    // Base pictures load first, because the lines below add to them.
    CSTLineWidget::LoadPixmaps();
    static const int kRangeIds[RANGE_PIXMAP_COUNT]
        = { 0x0900000E, 0x0900000D, 0x0900000F, 0x09000010, 0x0900000C, 0x0900000A, 0x09000009, 0x0900000B, 0x09000011 };
    static const int kMovedIds[RANGE_PIXMAP_COUNT]
        = { 0x09000019, 0x09000018, 0x0900001A, 0x0900001B, 0x09000017, 0x09000014, 0x09000013, 0x09000015, 0x09000016 };
    // The two tables run in parallel: entry i of each is the plain and the moved picture of the
    // same tolerance class, indexed as in DrawPoint.
    for (int i = 0; i < RANGE_PIXMAP_COUNT; ++i) {
        m_aRangePixmaps[i] = CDSDisplayScheme::GetPixmap(kRangeIds[i]);
        m_aMovedRangePixmaps[i] = CDSDisplayScheme::GetPixmap(kMovedIds[i]);
    }
    m_pixCursorTop = CDSDisplayScheme::GetPixmap(0x09000025);
    m_pixCursorBottom = CDSDisplayScheme::GetPixmap(0x09000026);
    m_pixCursorMiddle = CDSDisplayScheme::GetPixmap(0x09000027);
    m_pixBackground = CDSDisplayScheme::GetPixmap(0x09006000);
    m_pixPointNotMeasured = CDSDisplayScheme::GetPixmap(0x09000002);
    m_pixPointHidden = CDSDisplayScheme::GetPixmap(0x09000001);
    m_pixPointNotMeasuredFixed = CDSDisplayScheme::GetPixmap(0x09000000);
}

// The preferred size is exactly the screen background picture.
QSize CSTLineResultWidget::sizeHint() const
{
    return m_pixBackground.size();
}

// Both layers are as large as the widget.
QSize CSTLineResultWidget::GetLayerSize()
{
    return size();
}

// Marks the view's zoom-out as limited and raises the class-wide pixels per millimetre to at least
// the minimum times the zoom step squared. Example: with a minimum of 1 and a step of 2, the floor
// is 4.
void CSTLineResultWidget::LimitZoom()
{
    CWEViewSingleLine* view = View();
    if (!view)
        return;
    view->m_bZoomOutLimited = true;
    const float limit = CWEViewController::s_fMinimumPixelPerMm * CWEViewController::s_fZoomStep
        * CWEViewController::s_fZoomStep;
    if (CWEViewController::s_fPixelPerMm < limit)
        CWEViewController::s_fPixelPerMm = limit;
}

// Leaves LINE_MARGIN pixels free on each side of the viewport and uses the full height.
void CSTLineResultWidget::UpdateViewport()
{
    if (CWEViewSingleLine* view = View())
        view->SetViewportPixelSize(width() - 2 * LINE_MARGIN, height(), false);
}

// Direction 1 reads tolerance axis 1; any other direction reads axis 0.
int CSTLineResultWidget::ToleranceAxis() const
{
    return m_eDirection == 1 ? 1 : 0;
}

// When printing, five tiny-number rows at the bottom are kept free for the printed values and
// their caption.
int CSTLineResultWidget::ChartHeight() const
{
    return m_bPrinting ? height() - 5 * CJXPainter::GetTinyNumberHeight() : height();
}

// Returns the first step whose value, less its share of the margin, still exceeds range. Example:
// range 0.45 mm, 200 pixels and margin 10 give factor 0.1; step 0.2 (0.18) and step 0.5 (0.45, not
// strictly above) fail, and step 1.0 (0.9) is chosen. With no settings the metric steps are used.
double CSTLineResultWidget::SelectScale(double range, double pixels, double margin)
{
    const double factor = pixels > 0.0 ? 2.0 * margin / pixels : 1.0;
    CBBusinessSettings* settings = CBBusinessSettings::GetInstance();
    const bool metric = !settings || settings->GetCurrentDistanceUnit() == CJXUnit::SYSTEM_METRIC;
    const double* thresholds = metric ? s_dScaleThresholdsMM : s_dScaleThresholdsMils;
    const double first = metric ? 0.1 : thresholds[0];
    // A range below the smallest step returns that step at once, so an all-zero line still gets a
    // scale.
    if (range < first)
        return first;
    // Once range reaches the first step, the search starts at the second step.
    int index = 1;
    double multiplier = 1.0;
    for (;;) {
        const double candidate = thresholds[index] * multiplier;
        // A graph too low for its margins accepts no candidate: the search
        // ends at the largest scale instead of running on.
        if (range < candidate - candidate * factor || candidate >= kLargestScale || !std::isfinite(range))
            return candidate;
        // After the third step, the search wraps to the first step of the next decade.
        if (++index == 3) {
            index = 0;
            multiplier *= 10.0;
        }
    }
}

// Builds the mapping x = kGraphLeft + s·(graph width / viewport width)·(position − viewport x) and
// y = kGraphTop + g·(upper − result)/(upper + lower). So upper maps to kGraphTop and −lower to
// kGraphTop + g. Example: g 100 with both scales 0.5 puts zero at y 66. It reads m_iGraphHeight,
// so that value must be set first.
void CSTLineResultWidget::BuildTransform(double upper, double lower)
{
    CWEViewSingleLine* view = View();
    const float s = CWEViewController::s_fPixelPerMm;
    const float v = view ? view->GetViewportX() : 0.0f;
    int vw = view ? view->GetViewportPixelWidth() : 0;
    // A zero viewport width becomes 1 to avoid dividing by zero.
    if (vw <= 0)
        vw = 1;
    const float g = float(m_iGraphHeight);
    // A non-positive total range becomes 1 for the same reason.
    const float sum = float(upper + lower) > 0.0f ? float(upper + lower) : 1.0f;
    // QTransform applies the later calls first: the viewport shift, then the width stretch, then
    // the zoom and flip, then the offset.
    m_ValueTransform.reset();
    m_ValueTransform.translate(kGraphLeft, kGraphTop);
    m_ValueTransform.translate(0, g * float(upper) / sum);
    m_ValueTransform.scale(s, -g / sum);
    m_ValueTransform.scale(float(width() - kGraphWidthLoss) / float(vw), 1.0f);
    m_ValueTransform.translate(-v, 0);
}

// Truncates through ResultTruncate, so results far beyond the scale still give defined ints.
QPoint CSTLineResultWidget::MapValue(double position, double result) const
{
    const QPointF mapped = m_ValueTransform.map(QPointF(position, result));
    return QPoint(ResultTruncate(mapped.x()), ResultTruncate(mapped.y()));
}

void CSTLineResultWidget::DrawValueLine(double value, QPainter& painter, const QPen& linePen, const QPen& labelPen,
    int alignment, const QString& label)
{
    // Undefined values draw nothing, not even a label.
    if (!ResultDefined(value))
        return;
    CWEViewSingleLine* view = View();
    // Only y is needed, so any x works; the viewport's left edge is used.
    const int y = MapValue(view ? view->GetViewportX() : 0.0, value).y();
    const QPen previous = painter.pen();
    painter.setPen(linePen);
    painter.drawLine(43, y, width() - kGraphRightGap, y);
    NoteLine(painter, QLineF(43, y, width() - kGraphRightGap, y));
    painter.setPen(labelPen);
    // The label is only queued here; DrawLabels paints it after ArrangeLabels has spread all
    // labels. An empty label shows the value in the result format.
    AddLabel(label.isEmpty() ? CBWResultsCalculator::GetResultString(value) : label,
        QRect(QPoint(2, y - 1), QPoint(41, y)), alignment);
    // Restores the caller's pen, because later drawing in the layer relies on it.
    painter.setPen(previous);
}

void CSTLineResultWidget::AddLabel(const QString& text, const QRect& rect, int flags)
{
    // Keeps only the vertical alignment bits of flags and right-aligns the text against the axis.
    const QRect label = CJXPainter::GetTinyNumberRect(rect, (flags & 0xE0) | Qt::AlignRight, text);
    auto rectIt = m_lstLabelRects.begin();
    auto textIt = m_lstLabelTexts.begin();
    // Inserts after every label with the same or a smaller top, so the list stays sorted by top
    // and equal tops keep their call order.
    while (rectIt != m_lstLabelRects.end() && rectIt->top() <= label.top()) {
        ++rectIt;
        ++textIt;
    }
    m_lstLabelRects.insert(rectIt, label);
    // The text list is kept parallel to the rect list, index for index.
    m_lstLabelTexts.insert(textIt, text);
}

void CSTLineResultWidget::ArrangeLabels()
{
    const int n = int(m_lstLabelRects.size());
    // With fewer than three labels nothing moves, since only the inner labels are ever moved.
    if (n < 3)
        return;
    std::vector<QRect*> labels;
    for (QRect& r : m_lstLabelRects)
        labels.push_back(&r);
    // Neighbours keep a free row between them: touching tiny digits read as
    // one number.
    auto gap = [&labels](int i) { return labels[i + 1]->top() - labels[i]->bottom() - 1 - kLabelSpacing; };
    // Adds up the missing rows (overlaps) and the spare rows (space) over all neighbouring pairs.
    // Example: a bottom at 10 and the next top at 11 give gap −1, which is one overlap.
    auto count = [&](int& overlaps, int& space) {
        overlaps = 0;
        space = 0;
        for (int i = 0; i + 1 < n; ++i) {
            const int g = gap(i);
            if (g < 0)
                overlaps += -g;
            else
                space += g;
        }
    };
    int overlaps = 0;
    int space = 0;
    count(overlaps, space);
    // Repeats both passes while rows are missing and spare rows still exist.
    while (overlaps > 0 && space > 0) {
        bool changed = false;
        int aboveIndex = -1;
        int aboveSize = 0;
        int belowIndex = -1;
        int belowSize = 0;
        // Downward pass over the inner labels. Neither the first nor the last label ever moves, so
        // the two outer labels stay in place.
        for (int i = 1; i <= n - 2 && overlaps > 0; ++i) {
            const int g1 = gap(i - 1);
            const int g2 = gap(i);
            // Remembers the nearest spare gap above, for shifting a run upward.
            if (g1 > 0) {
                aboveIndex = i;
                aboveSize = g1;
            }
            if (g1 < 0) {
                // Pushes an overlapping inner label down into the spare rows below it, by at most
                // as many rows as are missing.
                if (g2 >= 1) {
                    const int move = std::min(-g1, g2);
                    labels[i]->translate(0, move);
                    overlaps -= move;
                    changed = true;
                } else if (aboveSize >= 1) {
                    for (int j = aboveIndex; j <= i - 1; ++j)
                        labels[j]->translate(0, -1);
                    --aboveSize;
                    --overlaps;
                    changed = true;
                }
            }
        }
        // Upward pass, the mirror of the first: it pushes labels up, or shifts a run below them
        // down one row.
        for (int i = n - 2; i >= 1 && overlaps > 0; --i) {
            const int g1 = gap(i - 1);
            const int g2 = gap(i);
            if (g2 > 0) {
                belowIndex = i;
                belowSize = g2;
            }
            if (g2 < 0) {
                if (g1 >= 1) {
                    const int move = std::min(-g2, g1);
                    labels[i]->translate(0, -move);
                    overlaps -= move;
                    changed = true;
                } else if (belowSize >= 1) {
                    for (int j = i + 1; j <= belowIndex; ++j)
                        labels[j]->translate(0, 1);
                    --belowSize;
                    --overlaps;
                    changed = true;
                }
            }
        }
        // Stops when a full round moves nothing, so spare rows that cannot be reached do not loop
        // forever.
        if (!changed)
            break;
        count(overlaps, space);
    }
}

void CSTLineResultWidget::DrawLabels(QPainter& painter)
{
    // What the arrangement could not part (two labels only, or no room) is
    // drawn once: the first label stands, those over it are left out.
    m_DrawnLabels.Clear();
    // Walks the labels top to bottom and draws one only when m_DrawnLabels.Take accepts its rect.
    auto textIt = m_lstLabelTexts.begin();
    for (auto rectIt = m_lstLabelRects.begin(); rectIt != m_lstLabelRects.end(); ++rectIt, ++textIt) {
        if (m_DrawnLabels.Take(*rectIt)) {
            CJXPainter::DrawTinyNumber(painter, rectIt->topLeft(), *textIt);
            NoteText(painter, *rectIt, *textIt);
        }
    }
}

void CSTLineResultWidget::DrawBackgroundLayer(QPainter& painter)
{
    const int W = width();
    const int Hc = ChartHeight();
    BeginDrawnLayer();
    // Printed, the ground is white with a frame that starts one pixel left of and above the
    // viewport.
    if (m_bPrinting) {
        const QRect area = painter.viewport();
        const QRect ground(QPoint(area.left() - 1, area.top() - 1), QPoint(area.right(), area.bottom()));
        painter.fillRect(ground, Qt::white);
        painter.drawRect(ground);
    } else {
        painter.drawPixmap(0, 0, m_pixBackground);
        NotePicture(painter, QRect(QPoint(0, 0), m_pixBackground.size()), m_pixBackground);
    }
    // Labels and tolerance flags are reset on every pass, so nothing from the last paint builds
    // up.
    m_lstLabelRects.clear();
    m_lstLabelTexts.clear();
    m_bUpperToleranceLine = false;
    m_bLowerToleranceLine = false;

    CWEViewSingleLine* view = View();
    CWEGridController* grid = ResultGrid();
    // With no view, no grid or no points, only the ground is drawn.
    if (!view || !grid || grid->GetPointCount() == 0)
        return;
    CBWResultsCalculator* calculator = grid->GetResultsCalculator();
    if (!calculator)
        return;
    const EDirection direction = EDirection(m_eDirection);
    // The graph height must be set here, before BuildTransform reads it.
    m_iGraphHeight = (Hc - 1) - kGraphHeightLoss;
    const int G = m_iGraphHeight;

    // Ranges: the larger of the extreme result and the tolerance, each side.
    const double E = calculator->GetExtremeResultValue(direction, true);
    const CBValue& toleranceValue = grid->GetCurrentToleranceValue(CBWTolerance::EToleranceAxis(ToleranceAxis()));
    const bool tDefined = toleranceValue.IsDefined();
    const double T = tDefined ? toleranceValue.GetValue() : kResultUndefined;
    const bool eDefined = ResultDefined(E);
    // The lower extreme is the mirror of the extreme result, so the two sides start out symmetric.
    const double L = eDefined ? -E : kResultUndefined;
    double upper = 0.0;
    double lower = 0.0;
    // With both values, each side takes the larger of extreme and tolerance, and a non-positive
    // extreme gives 0. Example: E 0.3 and T 0.2 give 0.3 and −0.3; E 0.1 and T 0.2 give 0.2 and
    // −0.2.
    if (eDefined && tDefined) {
        upper = E <= 0.0 ? 0.0 : (E >= T ? E : T);
        lower = L >= 0.0 ? 0.0 : (L >= -T ? -T : L);
    } else if (eDefined) {
        upper = E;
        lower = L;
    } else if (tDefined) {
        upper = T;
        lower = -T;
    }
    // The lower side is passed as a positive range.
    m_dUpperScale = SelectScale(upper, G, kScaleMargin);
    m_dLowerScale = SelectScale(-lower, G, kScaleMargin);
    const double Sp = m_dUpperScale;
    const double Sn = m_dLowerScale;
    // Every MapValue below depends on this transform.
    BuildTransform(Sp, Sn);
    const double v = view->GetViewportX();

    // Axes.
    const int y0 = MapValue(v, 0.0).y();
    // The vertical axis runs from y 14 to 6 pixels above the chart bottom, and the zero line runs
    // from x 43 to the right gap.
    painter.drawLine(kAxisX, 14, kAxisX, Hc - 6);
    painter.drawLine(43, y0, W - kGraphRightGap, y0);
    NoteLine(painter, QLineF(kAxisX, 14, kAxisX, Hc - 6));
    NoteLine(painter, QLineF(43, y0, W - kGraphRightGap, y0));

    // Extreme lines.
    const QPen labelPen(Qt::black);
    const double maximum = calculator->GetMaximumValue(direction, true);
    const double minimum = calculator->GetMinumumValue(direction, true);
    // Extreme lines are drawn only when the minimum is defined. Each is skipped when it equals ±T
    // exactly, and the maximum also when it equals the minimum, so one line is never drawn twice.
    if (ResultDefined(minimum)) {
        const QPen blue = ResultDashedPen(Qt::blue);
        const bool atTolerance = tDefined && (minimum == T || minimum == -T);
        if (!atTolerance)
            DrawValueLine(minimum, painter, blue, labelPen, Qt::AlignTop);
        if (maximum != minimum && !(tDefined && (maximum == T || maximum == -T)))
            DrawValueLine(maximum, painter, blue, labelPen, Qt::AlignBottom);
    }
    // Tolerance lines.
    if (tDefined) {
        const QPen red = ResultDashedPen(Qt::red);
        // A tolerance line is drawn only when T lies inside the scale on its side. Example: a
        // scale of 0.5 with a tolerance of 0.5 draws no line, and the flag stays false.
        if (T < Sp) {
            DrawValueLine(T, painter, red, labelPen, Qt::AlignBottom, ResultToleranceLabel(toleranceValue, T));
            m_bUpperToleranceLine = true;
        }
        if (T < Sn) {
            DrawValueLine(-T, painter, red, labelPen, Qt::AlignTop, ResultToleranceLabel(toleranceValue, -T));
            m_bLowerToleranceLine = true;
        }
    }

    // Axis caption.
    const QFont previousFont = painter.font();
    QFont captionFont = previousFont;
    captionFont.setWeight(75);
    captionFont.setPointSize(12);
    painter.setFont(captionFont);
    const QString caption = CSTApplication::DirectionName(m_eDirection);
    // The direction's caption is centred vertically in the left label column.
    DrawNotedText(painter, QRect(QPoint(2, 0), QPoint(41, Hc - 1)), Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter.setFont(previousFont);

    // Scale ends.
    const int yt = MapValue(v, Sp).y();
    const int yb = MapValue(v, -Sn).y();
    const QPen previousPen = painter.pen();
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // Three-pixel ticks at both scale ends, left of the axis; their labels are queued like the
    // other lines.
    painter.drawLine(43, yt, 45, yt);
    painter.drawLine(43, yb, 45, yb);
    NoteLine(painter, QLineF(43, yt, 45, yt));
    NoteLine(painter, QLineF(43, yb, 45, yb));
    painter.setPen(previousPen);
    AddLabel(CBWResultsCalculator::GetResultString(Sp), QRect(QPoint(2, yt - 1), QPoint(41, yt)), Qt::AlignVCenter);
    AddLabel(CBWResultsCalculator::GetResultString(-Sn), QRect(QPoint(2, yb - 1), QPoint(41, yb)), Qt::AlignVCenter);

    // Polyline.
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int count = int(grid->GetPointCount());
    // First and last point indices inside the viewport; a negative value skips the polyline and
    // the markers.
    const int first = view->FindFirstPointInViewport();
    const int last = view->FindLastPointInViewport();
    CBWResultsParameters* parameters = calculator->GetResultsParameters();
    // Without results parameters the points are connected.
    const bool connected
        = !parameters || parameters->GetPointsConnectingLine() != CBWResultsParameters::POINTS_NOT_CONNECTED;
    if (connected && first >= 0 && last >= 0) {
        const QPen linePen = painter.pen();
        QPen solid = linePen;
        solid.setStyle(Qt::SolidLine);
        painter.setPen(solid);
        const double xMin = kAxisX;
        const double xMax = W - kGraphRightGap;
        // Starts one point before the viewport, so the segment coming in from the left edge is
        // drawn too.
        int i = first > 0 ? first - 1 : 0;
        while (i < last && i + 1 < count) {
            int a = i;
            int b = i + 1;
            double ra = ResultOfPoint(calculator, grid->GetPoint(a, 0), m_eDirection);
            double rb = ResultOfPoint(calculator, grid->GetPoint(b, 0), m_eDirection);
            // Bridges undefined results: a searches left and b searches right to the nearest
            // defined result. Example: with points 3 and 4 undefined and i at 2, the segment runs
            // from 2 to 5.
            while (!ResultDefined(ra) && a > 0) {
                --a;
                ra = ResultOfPoint(calculator, grid->GetPoint(a, 0), m_eDirection);
            }
            while (!ResultDefined(rb) && b < count - 1) {
                ++b;
                rb = ResultOfPoint(calculator, grid->GetPoint(b, 0), m_eDirection);
            }
            if (ResultDefined(ra) && ResultDefined(rb)) {
                QPointF pa = MapValue(ResultPointPosition(grid->GetPoint(a, 0)), ra);
                QPointF pb = MapValue(ResultPointPosition(grid->GetPoint(b, 0)), rb);
                // Clip to the graph by sliding an outer end along the segment.
                auto clip = [&](QPointF& end, const QPointF& other) {
                    if (end.x() == other.x())
                        return;
                    double limit = end.x() < xMin ? xMin : (end.x() > xMax ? xMax : end.x());
                    if (limit == end.x())
                        return;
                    const double t = (limit - other.x()) / (end.x() - other.x());
                    end = QPointF(limit, other.y() + (end.y() - other.y()) * t);
                };
                clip(pa, pb);
                clip(pb, pa);
                painter.drawLine(pa, pb);
            }
            // Continues at b, so bridged points are not visited again, and always moves on by at
            // least one.
            i = std::max(b, i + 1);
        }
        painter.setPen(linePen);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Points: unmeasured and hidden first, measured visible ones over them.
    bool separatorDrawn = false;
    // Two passes: unmeasured or hidden points first, measured visible ones over them. An undefined
    // result puts its marker on the zero line.
    for (int pass = 0; pass < 2 && first >= 0; ++pass) {
        for (int i = first; i <= last && i < count; ++i) {
            CBWPoint* point = grid->GetPoint(i, 0);
            if (!point)
                continue;
            const bool measuredVisible = point->IsMeasured() && point->IsVisible();
            if (measuredVisible != (pass == 1))
                continue;
            const double result = ResultOfPoint(calculator, point, m_eDirection);
            const QPoint at = MapValue(ResultPointPosition(point), ResultDefined(result) ? result : 0.0);
            DrawPoint(painter, point, at.x(), at.y(), false);
            // Everything below in this loop is for printing only.
            if (!m_bPrinting)
                continue;
            // The separator line and the values' caption are drawn once, before the first printed
            // value.
            if (!separatorDrawn) {
                separatorDrawn = true;
                painter.drawLine(0, Hc - 2, W, Hc - 2);
                const QFont pointFont = painter.font();
                QFont small;
                small.setWeight(50);
                small.setPointSize(9);
                painter.setFont(small);
                painter.drawText(0, Hc + 11, CITranslator::Str(9007) + QStringLiteral(":"));
                painter.setFont(pointFont);
            }
            const QString text = ResultDefined(result) ? CBWResultsCalculator::GetResultString(result) : QString();
            const QSize size = CJXPainter::GetTinyNumberSize(text);
            // k cycles 3, 2, 1 by point index, so neighbouring values stagger over three rows.
            // Example: points 0, 1, 2, 3 get k 3, 2, 1, 3.
            const int k = 3 - (i % 3);
            QRect box(0, 0, size.width() + 2, size.height() + 2);
            box.moveCenter(QPoint(at.x(), box.center().y()));
            box.moveBottom((height() - 1) - (size.height() + 2) * k + 13);
            // A box that would reach the top edge goes 8 pixels below the point instead.
            if (box.top() <= 0)
                box.moveTop(at.y() + 8);
            // A long line has more values than room: those over a value
            // printed before are left out.
            if (!m_PrintedBoxes.Take(box))
                continue;
            painter.fillRect(box, Qt::white);
            CJXPainter::DrawTinyNumber(painter, box, Qt::AlignCenter, text);
        }
    }

    // Runs last, after every AddLabel of this pass.
    ArrangeLabels();
    DrawLabels(painter);
}

// Left empty: everything is drawn in the background layer or as dynamic content.
void CSTLineResultWidget::DrawForegroundLayer(QPainter&)
{
}

void CSTLineResultWidget::DrawNameBox(QPainter& painter, const QString& name, int x, int y)
{
    const QSize size = CJXPainter::GetTinyNumberSize(name);
    // The box is centred on x and ends 10 pixels above the point; if it would reach the top edge,
    // it starts 8 pixels below the point instead.
    const int x1 = x - (size.width() + 2) / 2;
    int top = y - 11 - size.height();
    int bottom = y - 10;
    if (top <= 0) {
        top = y + 8;
        bottom = top + size.height() + 1;
    }
    const QRect box(QPoint(x1, top), QPoint(x1 + size.width() + 1, bottom));
    // Printed, a name over a box printed before is left out.
    if (m_bPrinting && !m_PrintedBoxes.Take(box))
        return;
    painter.fillRect(box, Qt::white);
    painter.drawRect(box);
    CJXPainter::DrawTinyNumber(painter, box, Qt::AlignCenter, name);
}

void CSTLineResultWidget::DrawDynamicContent(QPainter& painter)
{
    CWEViewSingleLine* view = View();
    CWEGridController* grid = ResultGrid();
    if (!view || !grid || grid->GetPointCount() == 0)
        return;
    CBWResultsCalculator* calculator = grid->GetResultsCalculator();
    if (!calculator)
        return;
    const int count = int(grid->GetPointCount());
    // Printed, every point gets its marker and name box over the background, whether or not it is
    // in the viewport, and the cursor is left out.
    if (m_bPrinting) {
        for (int i = 0; i < count; ++i) {
            CBWPoint* point = grid->GetPoint(i, 0);
            if (!point)
                continue;
            const double result = ResultOfPoint(calculator, point, m_eDirection);
            const QPoint at = MapValue(ResultPointPosition(point), ResultDefined(result) ? result : 0.0);
            DrawPoint(painter, point, at.x(), at.y(), false);
            DrawNameBox(painter, grid->GetColumnName(unsigned(i)), at.x(), at.y());
        }
        return;
    }
    // The focused position's first member is used as the point index.
    const int focused = view->GetFocusedPosition().first;
    CBWPoint* point = grid->GetPoint(focused, 0);
    if (!point)
        return;
    const double result = ResultOfPoint(calculator, point, m_eDirection);
    const QPoint at = MapValue(ResultPointPosition(point), ResultDefined(result) ? result : 0.0);
    const int H = height();

    // Cursor: top piece under the point, the middle stretched down to the
    // bottom edge, the bottom piece on the last rows.
    const int left = at.x() - m_pixCursorTop.width() / 2;
    // The cursor starts a quarter of a range picture's width below the point, then stretches down
    // to the bottom edge.
    const int top = at.y() + m_aRangePixmaps[0].width() / 4;
    painter.drawPixmap(left, top, m_pixCursorTop);
    const int middleTop = top + m_pixCursorTop.height();
    // The middle piece is drawn only when there is room between the top piece and the bottom edge.
    if (H - middleTop > 0)
        painter.drawPixmap(QRect(left, middleTop, m_pixCursorTop.width(), H - middleTop), m_pixCursorMiddle);
    painter.drawPixmap(left, H - m_pixCursorBottom.height(), m_pixCursorBottom);

    DrawPoint(painter, point, at.x(), at.y(), false);
    DrawNameBox(painter, point->GetName(), at.x(), at.y());
    DrawFocusedDimension(painter, focused, at.x());
}

// Draws a dimension along y height − 8, from the first point (or the graph's left edge once the
// first point has scrolled out) to the focused point, and labels it with the focused point's
// length. The text rect is kept in m_rcDimensionText.
void CSTLineResultWidget::DrawFocusedDimension(QPainter& painter, int focused, int xF)
{
    CWEViewSingleLine* view = View();
    CWEGridController* grid = ResultGrid();
    CBWPoint* point0 = grid ? grid->GetPoint(0, 0) : nullptr;
    CBWPoint* point = grid ? grid->GetPoint(focused, 0) : nullptr;
    if (!view || !point0 || !point)
        return;
    const double p0 = ResultPointPosition(point0);
    // The first point focused at position 0 has zero length, so nothing is drawn.
    if (focused == 0 && p0 == 0.0)
        return;
    int x0;
    int flags = DIMENSION_ARROW_END;
    if (view->FindFirstPointInViewport() != 0) {
        x0 = kGraphLeft;
    } else {
        x0 = MapValue(p0, 0.0).x();
        // Arrow at the start when the first point is at 0; an open start otherwise.
        flags |= p0 == 0.0 ? DIMENSION_ARROW_START : DIMENSION_OPEN_START;
    }
    const int y = height() - 8;
    const int d = xF - x0;
    // Spans shorter than two arrowheads draw their arrows outside.
    if (d < 2 * m_pixArrowhead.width())
        flags |= DIMENSION_ARROWS_OUTSIDE;
    DrawDimensionLine(painter, QPoint(x0, y), QPoint(xF, y), flags);
    const QString text = point->GetLength().GetString(true);
    QRect textRect = CJXPainter::GetTinyNumberRect(rect(), 0x86, text);
    // Text that does not fit between the ends goes 5 pixels right of the focused point; otherwise
    // it is centred on the span.
    if (d - m_pixArrowhead.width() < textRect.width())
        textRect.moveLeft(xF + 5);
    else
        textRect.moveCenter(QPoint((x0 + xF) / 2, y));
    textRect.moveBottom(y);
    m_rcDimensionText = textRect;
    CJXPainter::DrawTinyNumber(painter, textRect, Qt::AlignCenter, text);
}

// Draws the hidden picture alone for a hidden point. Otherwise it draws the tolerance-class
// picture from the plain or the moved set, then the offset, custom-name and fixed overlays on top.
// The selection frame shows only when focused and not printing.
void CSTLineResultWidget::DrawPoint(QPainter& painter, CBWPoint* point, int x, int y, bool focused)
{
    if (!point)
        return;
    if (focused && !m_bPrinting) {
        const int w = m_pixPointNotMeasured.width();
        m_PointSelectionFrame.Paint(
            painter, QRect(QPoint(x - w / 2 - 5, y - w / 2 - 5), QPoint(x + w / 2 + 5, y + w / 2 + 5)));
    }
    if (!point->IsVisible()) {
        const int w = m_pixPointHidden.width();
        painter.drawPixmap(x - w / 2, y - w / 2, m_pixPointHidden);
        return;
    }
    const bool moved = point->IsMeasurementCurrentMove();
    // Fallback pictures, used when there is no calculator or the range has no table entry.
    const QPixmap* picture = moved ? &m_pixPointMovedNegative : &m_pixPointNotMeasured;
    const int h = picture->width() / 2;
    CWEGridController* grid = ResultGrid();
    CBWResultsCalculator* calculator = grid ? grid->GetResultsCalculator() : nullptr;
    if (calculator) {
        const int range = int(
            calculator->GetPointToleranceRange(*point, CBWTolerance::EToleranceAxis(ToleranceAxis())));
        int index = -1;
        // Ranges 0 to 4 map to indices 0 to 4, and 0x100 to 0x103 map to 5 to 8. Example: 0x102
        // gives index 7.
        if (range >= 0 && range <= 4)
            index = range;
        else if (range >= 0x100 && range <= 0x103)
            index = 5 + (range - 0x100);
        if (index >= 0)
            picture = moved ? &m_aMovedRangePixmaps[index] : &m_aRangePixmaps[index];
    }
    painter.drawPixmap(x - h, y - h, *picture);
    if (point->GetOffset().GetValue() != 0.0) {
        const int w = m_pixPointOffset.width();
        painter.drawPixmap(x - w / 2, y - w / 2, m_pixPointOffset);
    }
    if (point->IsUserNamed())
        painter.drawPixmap(x - h, y - h, m_pixPointCustomName);
    if (point->IsFixed()) {
        const int w = m_pixPointNotMeasuredFixed.width();
        painter.drawPixmap(x - w / 2, y - w / 2, m_pixPointNotMeasuredFixed);
    }
}

void CSTLineResultWidget::PaintWidget(QPainter& painter, const QRect&)
{
    painter.setFont(font());
    DrawFast(painter);
    // The result-type indicator is painted over the layers.
    m_ResultTypeIndicator.Paint(painter, QRect(QPoint(0, 3), QPoint(width() - 4, height() - 1)));
}

void CSTLineResultWidget::OnViewChanged()
{
    // Flags the layers for a redraw before the base class handles the view change.
    m_bRedrawLayers = true;
    CSTLineWidget::OnViewChanged();
}

QPixmap CSTLineResultWidget::RenderToPixmap()
{
    // Without a view the result is a plain white picture.
    QPixmap picture(size());
    picture.fill(Qt::white);
    m_bPrinting = true;
    m_PrintedBoxes.Clear();
    if (CWEViewSingleLine* view = View()) {
        view->Save();
        // The viewport becomes the graph's printed width and the chart height, then it zooms out
        // as far as the view allows.
        view->SetViewportPixelSize(width() - kGraphWidthLoss, ChartHeight(), true);
        LimitZoom();
        while (view->ZoomOut()) {
        }
        // The cached layers hold the screen form: paint the printing form
        // afresh, and again the screen form at the next paint.
        m_bRedrawLayers = true;
        {
            QPainter painter(&picture);
            painter.setFont(font());
            DrawFast(painter);
        }
        // The layers now hold the printing form, so they are flagged again and the next screen
        // paint redraws them; the view is then restored.
        m_bRedrawLayers = true;
        view->Restore();
    }
    m_bPrinting = false;
    return picture;
}

// Reports the key as used even when there is no view.
bool CSTLineResultWidget::Zoom(bool in)
{
    if (CWEViewSingleLine* view = View()) {
        if (in)
            view->ZoomIn();
        else
            view->ZoomOut();
        m_bRedrawLayers = true;
        update();
    }
    return true;
}

bool CSTLineResultWidget::OnJoystick(int key)
{
    if (key == WIDGET_KEY_UP)
        return Zoom(true);
    if (key == WIDGET_KEY_DOWN)
        return Zoom(false);
    return CSTLineWidget::OnJoystick(key);
}

bool CSTLineResultWidget::OnJoystickLong(int key)
{
    // With two-axis results a long up or down does nothing and returns false.
    if (key == WIDGET_KEY_LONG_UP || key == WIDGET_KEY_LONG_DOWN) {
        if (m_bTwoAxisResults)
            return false;
        return Zoom(key == WIDGET_KEY_LONG_UP);
    }
    // Any other long key goes to the base class, and the layers are redrawn after it.
    const bool used = CSTLineWidget::OnJoystickLong(key);
    m_bRedrawLayers = true;
    update();
    return used;
}

bool CSTLineResultWidget::OnHardKey(int key)
{
    // Enter toggles the fixed state of the focused point, then returns false.
    if (key == WIDGET_KEY_ENTER) {
        FixFocusedPoint();
        return false;
    }
    return CSTLineWidget::OnHardKey(key);
}

bool CSTLineResultWidget::OnNumericKey(int key)
{
    // Numeric minus zooms out and the decimal point zooms in.
    if (key == WIDGET_KEY_NUMERIC_MINUS)
        return Zoom(false);
    if (key == WIDGET_KEY_NUMERIC_POINT)
        return Zoom(true);
    return CSTLineWidget::OnNumericKey(key);
}

void CSTLineResultWidget::FixFocusedPoint()
{
    CWEViewSingleLine* view = View();
    CWEGridController* grid = ResultGrid();
    if (!view || !grid)
        return;
    CBWPoint* point = grid->GetPoint(view->GetFocusedPosition().first, 0);
    if (!point)
        return;
    // Fixing a visible unfixed point while the result reference is 1 and at most one point is
    // fixed first asks a yes/no question. On yes the reference switches to 2; on any other answer
    // nothing changes.
    if (!point->IsFixed() && point->IsVisible()
        && grid->GetResultReference() == CBWResultsParameters::EResultReference(1) && grid->GetFixedCount() <= 1) {
        const int answer = CJXMessageBox::YesNo(
            QApplication::activeWindow(), CITranslator::Str(5253), CJXMessageBox::BUTTON_YES, 0);
        if (answer != CJXMessageBox::BUTTON_YES)
            return;
        grid->SetResultReference(CBWResultsParameters::EResultReference(2));
    }
    // On success the layers are redrawn; on failure the translator's last error is shown and the
    // point stays as it was.
    if (point->SetFixed(!point->IsFixed())) {
        m_bRedrawLayers = true;
        update();
    } else {
        CJXMessageBox::Info(QApplication::activeWindow(), g_Translator.GetLastError(true), 0, false);
    }
}
