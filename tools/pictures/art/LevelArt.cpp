// The straightness, flatness and crankshaft-deflection pictures: group 9 of the picture dictionary.

#include "tools/pictures/art/ArtKit.h"

#include <algorithm>

#include <QLinearGradient>
#include <QPolygonF>
#include <QRect>
#include <QVector>

namespace {

// Colours shared by the pictures below: LEVEL_POINT for measured or active points, LEVEL_GREY for
// inactive or disabled ones, and LEVEL_LASER for laser beams, the sensor dot and the manual
// gauge's height dimension.
const QColor LEVEL_POINT(40, 80, 160);
const QColor LEVEL_GREY(150, 150, 150);
const QColor LEVEL_LASER(220, 30, 30);

// True when the name contains any one of these three substrings. LevelCard and LevelSoftKey both
// use it to pick the selected look, so a name that matches more than one still counts once.
bool LevelSelected(const QString& name)
{
    return name.contains("selected") || name.contains("slected") || name.contains("seleced");
}

// Draws a filled circle of radius r around c, outlined in a shade 40 % darker than the fill
// (darker(140)) so that light dots stay visible on light panels. The painter keeps this pen and
// brush after the call.
void LevelDot(QPainter& p, QPointF c, qreal r, const QColor& colour)
{
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
}

// A dimension line with arrow heads at both ends and end marks.
void LevelDimension(QPainter& p, QPointF a, QPointF b, const QColor& colour)
{
    // Both arrows start at the midpoint and point outwards, so the pair reads as one line from a
    // to b with a head at each end. For a = (10, 5) and b = (30, 5), the arrows run from (20, 5)
    // to each end.
    const QPointF mid = (a + b) / 2;
    ArtArrow(p, mid, a, colour, 1.5);
    ArtArrow(p, mid, b, colour, 1.5);
}

// The flatness results table's point-position strip, drawn at (3, 23): the
// focused point's length and width are written right-aligned into
// (32, 27, 85 x 25) and (151, 27, 85 x 25) of the screen. Each stands in a
// field of its own that starts with its dimension, as the new surface
// wizard draws it: the length across, the width upwards.
void LevelPointPositionStrip(QPainter& p, const QSize& size)
{
    // The strip's frame is inset by half a pixel so the 1-pixel pen falls on whole pixels.
    ArtSmooth(p);
    p.setPen(QPen(ART_LINE_LIGHT.darker(120), 1));
    p.setBrush(ART_PANEL);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
    const qreal top = 2.5;
    const qreal bottom = size.height() - 2.5;
    const qreal middle = size.height() / 2.0;
    // Two fields stand side by side, 117 and 116 wide, with a gap from x 120.5 to 124.5 between
    // them. Both reach from 2.5 below the top to 2.5 above the bottom.
    const QRectF fields[] = { QRectF(3.5, top, 117, bottom - top), QRectF(124.5, top, 116, bottom - top) };
    p.setBrush(QColor(250, 250, 250));
    for (const QRectF& field : fields)
        p.drawRoundedRect(field, 2, 2);
    // length: from end mark to end mark across
    const qreal l1 = fields[0].left() + 4, l2 = fields[0].left() + 22;
    // The length mark is two upright end marks, 12 pixels tall and 18 apart, near the first
    // field's left edge (x 7.5 and 25.5). The dimension line stops one pixel inside each mark.
    p.setPen(ArtPen(ART_LINE, 1));
    p.drawLine(QPointF(l1, middle - 6), QPointF(l1, middle + 6));
    p.drawLine(QPointF(l2, middle - 6), QPointF(l2, middle + 6));
    LevelDimension(p, QPointF(l1 + 1, middle), QPointF(l2 - 1, middle), ART_LINE);
    // width: the same upwards
    const qreal wx = fields[1].left() + 13, w1 = top + 3, w2 = bottom - 3;
    // The pen is set again here so that the end marks do not depend on what the dimension call
    // above left on the painter. The width mark stands 13 pixels into the second field and reaches
    // from 3 below the top to 3 above the bottom, so it scales with the strip's height.
    p.setPen(ArtPen(ART_LINE, 1));
    p.drawLine(QPointF(wx - 6, w1), QPointF(wx + 6, w1));
    p.drawLine(QPointF(wx - 6, w2), QPointF(wx + 6, w2));
    LevelDimension(p, QPointF(wx, w1 + 1), QPointF(wx, w2 - 1), ART_LINE);
}

// A wizard card: plain, focused (orange outline) or selected (orange fill).
QRectF LevelCard(QPainter& p, const QSize& size, const QString& name)
{
    ArtSmooth(p);
    // r leaves a 1-pixel margin, and the outline is drawn one pixel further in, so even the
    // 3-pixel focus pen stays inside the picture.
    const QRectF r(1, 1, size.width() - 2, size.height() - 2);
    const bool selected = LevelSelected(name);
    const bool focused = name.contains("focused");
    // Focused and selected names both get the dark focus colour for the outline. Only focused gets
    // the 3-pixel width, and only selected gets the focus fill, so a name with both words gets the
    // thick outline and the fill.
    p.setPen(QPen(selected || focused ? ART_FOCUS_DARK : ART_LINE_LIGHT, focused ? 3 : 1));
    p.setBrush(selected ? ART_FOCUS : ART_PANEL);
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
    // Returns the content area 8 pixels inside r so callers draw clear of the rounded frame. For
    // example, a 100 x 60 picture gives (9, 9, 82, 42).
    return r.adjusted(8, 8, -8, -8);
}

// The new line wizard's cards: a line of points with the named dimension.
void LevelLineCard(QPainter& p, const QSize& size, const QString& name)
{
    const QRectF r = LevelCard(p, size, name);
    const qreal y = r.center().y();
    const int n = 5;
    // The five points are spread evenly over the content area, so the first and last sit on its
    // left and right edges. An 82-wide area gives step 20.5.
    const qreal step = r.width() / (n - 1);
    p.setPen(ArtPen(ART_LINE, 1.5));
    p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    // Names containing "points" draw larger, coloured dots; all other names draw smaller grey
    // ones.
    const bool points = name.contains("points");
    for (int i = 0; i < n; ++i)
        LevelDot(p, QPointF(r.left() + i * step, y), points ? 5 : 4, points ? LEVEL_POINT : LEVEL_GREY);
    // Dimensions stand 22 pixels below the line of points.
    const qreal dy = y + 22;
    // "offset" is tested first. Its dimension spans only the second to the third point, and those
    // two points are redrawn large and coloured to show which pair it measures. Otherwise a
    // "lenght" or "length" name gets a dimension over the whole line.
    if (name.contains("offset")) {
        LevelDimension(p, QPointF(r.left() + step, dy), QPointF(r.left() + 2 * step, dy), ART_LINE);
        LevelDot(p, QPointF(r.left() + step, y), 5, LEVEL_POINT);
        LevelDot(p, QPointF(r.left() + 2 * step, y), 5, LEVEL_POINT);
    } else if (name.contains("lenght") || name.contains("length")) {
        LevelDimension(p, QPointF(r.left(), dy), QPointF(r.right(), dy), ART_LINE);
    }
}

// The new surface wizard's cards: a rectangular grid with the named dimension.
void LevelSurfaceCard(QPainter& p, const QSize& size, const QString& name)
{
    // The card's value is written below the card, from y 60 down.
    const QRectF r = LevelCard(p, QSize(size.width(), qMin(size.height(), 58)), name);
    // The grid is 8 pixels narrower than the content area on each side and at most 40 high, or 10
    // less than the area's height when that is smaller. For a 120 x 80 picture the card is drawn
    // 120 x 58, the area is (9, 9, 102, 40) and the grid is (17, 9, 86, 30).
    const QRectF g(r.left() + 8, r.top(), r.width() - 16, qMin<qreal>(r.height() - 10, 40));
    const int cols = 4, rows = 3;
    // These are the spacings between dot centres: 4 columns and 3 rows leave 3 and 2 gaps, so the
    // 86 x 30 grid above gets sx ≈ 28.7 and sy = 15.
    const qreal sx = g.width() / (cols - 1), sy = g.height() / (rows - 1);
    p.setPen(ArtPen(ART_LINE_LIGHT.darker(130), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(g);
    const bool colsMarked = name.contains("columns");
    const bool rowsMarked = name.contains("rows");
    for (int c = 0; c < cols; ++c)
        for (int w = 0; w < rows; ++w) {
            // "columns" highlights the top row of dots, one per column; "rows" highlights the left
            // column, one per row. A name with both words highlights both.
            const bool marked = (colsMarked && w == 0) || (rowsMarked && c == 0);
            LevelDot(p, QPointF(g.left() + c * sx, g.top() + w * sy), marked ? 4 : 3, marked ? LEVEL_POINT : LEVEL_GREY);
        }
    // Horizontal dimensions stand 9 pixels below the grid and vertical ones 6 pixels to its left.
    const qreal below = g.bottom() + 9, beside = g.left() - 6;
    // The first matching word wins, so a name containing both "length" and "horizontal_interval"
    // gets the full-length dimension. Each interval spans one gap between neighbouring dots.
    if (name.contains("length"))
        LevelDimension(p, QPointF(g.left(), below), QPointF(g.right(), below), ART_LINE);
    else if (name.contains("horizontal_interval"))
        LevelDimension(p, QPointF(g.left() + sx, below), QPointF(g.left() + 2 * sx, below), ART_LINE);
    else if (name.contains("width"))
        LevelDimension(p, QPointF(beside, g.top()), QPointF(beside, g.bottom()), ART_LINE);
    else if (name.contains("vertical_interval"))
        LevelDimension(p, QPointF(beside, g.top()), QPointF(beside, g.top() + sy), ART_LINE);
}

// The automatic route over a grid of 3 x 3 points, or over a line of points.
void LevelGridRoute(QPainter& p, const QSize& size, const QString& name)
{
    ArtSmooth(p);
    const bool focused = name.contains("focused");
    // Only focused pictures get a background panel; the others draw their dots and route straight
    // onto the canvas.
    if (focused) {
        p.setPen(QPen(ART_FOCUS_DARK, 1));
        p.setBrush(ART_FOCUS);
        p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
    }
    const int cols = 3, rows = 3;
    // The grid keeps 8 pixels free at the sides and 3 at the top and bottom.
    const QRectF g(8, 3, size.width() - 16, size.height() - 6);
    // The dots keep apart also on a low picture.
    const qreal dot = qMin<qreal>(2.5, g.height() / (rows - 1) * 0.3);
    // Maps column c and row r of the 3 x 3 grid to picture coordinates: (0, 0) is the top left and
    // (2, 2) the bottom right.
    auto at = [&](int c, int r) { return QPointF(g.left() + c * g.width() / (cols - 1), g.top() + r * g.height() / (rows - 1)); };
    QString route = name;
    // Strips the prefix, the focus suffix and the extension, so only the route word is left to
    // match, e.g. "horizontallefttop".
    route.remove("mv_fl_autoroute_").remove("_focused").remove(".png");
    QVector<QPointF> order;
    // "off" leaves the order empty, which below selects grey dots and a cross instead of a route.
    // Every other route word fills all nine points.
    if (route != "off") {
        // A snake (meander) reverses its direction on every other line; the other routes run each
        // line the same way.
        const bool snake = route.startsWith("horizontal") || route.startsWith("vertical");
        // Names not starting with one of these three words are walked column by column.
        const bool byRows = route.startsWith("horizontal") || route.startsWith("leftright") || route.startsWith("rightleft");
        bool forward; // along a row: left to right; along a column: top to bottom
        bool ahead;   // rows downwards or columns to the right
        // A meander is named by its start corner ("horizontallefttop" starts
        // at the top left), a plain route by the way its lines follow one
        // another ("topbottomright": down each column, the next one to the
        // right).
        if (byRows) {
            forward = route.startsWith("leftright") || route.startsWith("horizontalleft");
            // For a meander the final word names its start side; for a plain route it names the
            // side where the next line lies.
            ahead = snake ? route.endsWith("top") : route.endsWith("down");
        } else {
            forward = route.startsWith("topbottom") || route.startsWith("verticaltop");
            ahead = snake ? route.endsWith("left") : route.endsWith("right");
        }
        // lines counts the rows or columns to walk; along counts the points on each.
        const int lines = byRows ? rows : cols, along = byRows ? cols : rows;
        for (int l = 0; l < lines; ++l) {
            const int line = ahead ? l : lines - 1 - l;
            // This parses as (snake && l is odd) ? !forward : forward, so only meanders flip on
            // odd lines. For "horizontallefttop", forward and ahead are true, giving (0,0) (1,0)
            // (2,0), then (2,1) (1,1) (0,1), then (0,2) (1,2) (2,2). For "topbottomright", column
            // 0 is walked top to bottom, then column 1, then column 2.
            const bool fwd = snake && l % 2 ? !forward : forward;
            for (int a = 0; a < along; ++a) {
                const int k = fwd ? a : along - 1 - a;
                order.append(byRows ? at(k, line) : at(line, k));
            }
        }
    }
    // All nine dots are drawn before the route so the route's lines lie on top of them.
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            LevelDot(p, at(c, r), dot, order.isEmpty() ? LEVEL_GREY : LEVEL_POINT);
    if (order.isEmpty()) {
        ArtCross(p, QRectF(size.width() / 2.0 - 6, size.height() / 2.0 - 6, 12, 12), ART_BAD);
        return;
    }
    p.setPen(ArtPen(ART_LINE, 1.2));
    p.setBrush(Qt::NoBrush);
    // The polyline stops at the second-to-last point because the last segment is drawn as an
    // arrow, giving the route's end a head. The first point gets a larger green dot to mark the
    // start.
    QPolygonF line;
    for (int i = 0; i < order.size() - 1; ++i)
        line << order[i];
    p.drawPolyline(line);
    ArtArrow(p, order[order.size() - 2], order.last(), ART_LINE, 1.2);
    LevelDot(p, order.first(), dot + 1, ART_GOOD);
}

// The line's automatic route, extend and automatic offset states.
void LevelLineState(QPainter& p, const QSize& size, const QString& name)
{
    ArtSmooth(p);
    // "disabled" greys the points and the sign above them, hides the autoroute arrow and adds a
    // red cross at the top centre.
    const bool off = name.contains("disabled");
    const QColor dot = off ? LEVEL_GREY : LEVEL_POINT;
    // The line sits 4 pixels below the middle for autoroute pictures and 5 for the others.
    const qreal y = size.height() / 2.0 + (name.contains("autoroute") ? 4 : 5);
    const qreal left = 6, right = size.width() - 6;
    p.setPen(ArtPen(LEVEL_GREY, 1));
    p.drawLine(QPointF(left, y), QPointF(right, y));
    const int n = 4;
    for (int i = 0; i < n; ++i) {
        // Four points are spaced evenly over the line; a 60-wide picture puts them at x = 6, 22,
        // 38 and 54.
        const QPointF c(left + i * (right - left) / (n - 1), y);
        // For extend, the last point is a dashed hollow ring, standing for the point yet to be
        // added.
        if (name.contains("extend") && i == n - 1) {
            p.setPen(QPen(dot, 1.5, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, 3.5, 3.5);
        } else {
            LevelDot(p, c, 3, dot);
        }
    }
    // The sign above the line follows the first matching word. For autoroute, the direction arrow
    // at y 6 appears only when enabled and runs right to left when the name contains
    // "righttoleft".
    if (name.contains("autoroute")) {
        const bool rtl = name.contains("righttoleft");
        if (!off)
            ArtArrow(p, QPointF(rtl ? right : left, 6), QPointF(rtl ? left : right, 6), ART_LINE, 1.5);
    } else if (name.contains("extend")) {
        // extend draws a plus near the top right, green when enabled.
        p.setPen(ArtPen(off ? LEVEL_GREY : ART_GOOD, 2));
        const QPointF c(right, 7);
        p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
        p.drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
    } else if (name.contains("autooffset")) {
        // autooffset draws an arrow from just above the line up to y 3, in the middle of the
        // picture.
        ArtArrow(p, QPointF(size.width() / 2.0, y - 2), QPointF(size.width() / 2.0, 3), off ? LEVEL_GREY : ART_LINE, 1.5);
    }
    if (off)
        ArtCross(p, QRectF(size.width() / 2.0 - 5, 2, 10, 10), ART_BAD, 1.5);
}

void LevelMagnifier(QPainter& p, const QRectF& r, int sign)
{
    // The lens centre lies 42 % across and down the area, with a radius of 30 % of its width. The
    // handle runs from the rim at the lower right (45 degrees) to 1 pixel inside the area's
    // corner.
    const QPointF c(r.left() + r.width() * 0.42, r.top() + r.height() * 0.42);
    const qreal rad = r.width() * 0.3;
    p.setPen(ArtPen(ART_LINE));
    p.setBrush(Qt::white);
    p.drawEllipse(c, rad, rad);
    p.drawLine(c + QPointF(rad * 0.7, rad * 0.7), r.bottomRight() - QPointF(1, 1));
    // A sign of 0 leaves the lens empty, a negative sign draws a minus and a positive one a plus.
    // Each stroke is as long as the lens radius.
    if (sign != 0) {
        p.setPen(ArtPen(ART_LINE, 1.5));
        p.drawLine(c - QPointF(rad * 0.5, 0), c + QPointF(rad * 0.5, 0));
        if (sign > 0)
            p.drawLine(c - QPointF(0, rad * 0.5), c + QPointF(0, rad * 0.5));
    }
}

void LevelTable(QPainter& p, const QRectF& r, const QColor& header)
{
    // Draws a white table of four equal rows, the top one filled with the header colour, split
    // into two columns at the centre.
    p.setPen(ArtPen(ART_LINE, 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 4), header);
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(r.left(), r.top() + i * r.height() / 4), QPointF(r.right(), r.top() + i * r.height() / 4));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
}

void LevelChart(QPainter& p, const QRectF& r, bool line)
{
    p.setPen(ArtPen(ART_LINE, 1.5));
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    QPolygonF curve;
    // The heights are fixed fractions of r from the top, so every chart shows the same zig-zag. x
    // starts 3 pixels inside the left edge and moves in four steps of (width - 4) / 4; a 20-wide r
    // gives left + 3, 7, 11, 15 and 19.
    const qreal ys[] = { 0.6, 0.3, 0.5, 0.2, 0.4 };
    for (int i = 0; i < 5; ++i)
        curve << QPointF(r.left() + 3 + i * (r.width() - 4) / 4, r.top() + ys[i] * r.height());
    p.setPen(ArtPen(LEVEL_POINT, 1.5));
    // Without the line only the dots are drawn, as a point cloud.
    if (line)
        p.drawPolyline(curve);
    for (const QPointF& c : curve)
        LevelDot(p, c, 1.8, LEVEL_POINT);
}

// A point with a sign beside it: pinned, hidden, added, removed and so on.
void LevelPointIcon(QPainter& p, const QRectF& r, const QString& what)
{
    // The point sits 40 % across and 2 pixels below the middle; the action's sign goes at s, near
    // the top right corner.
    const QPointF c(r.left() + r.width() * 0.4, r.center().y() + 2);
    // "hidepoint" also matches "unhidepoint", and "fixpoint" matches "unfixpoint", so those names
    // get the same drawing as their counterparts. The red cross at the end then marks them as
    // undoing it.
    if (what.contains("hidepoint")) {
        p.setPen(QPen(LEVEL_POINT, 1.5, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 5, 5);
    } else {
        LevelDot(p, c, 5, LEVEL_POINT);
    }
    const QPointF s(r.right() - 5, r.top() + 5);
    p.setPen(ArtPen(ART_LINE, 2));
    if (what.contains("addpoint")) {
        p.drawLine(s - QPointF(4, 0), s + QPointF(4, 0));
        p.drawLine(s - QPointF(0, 4), s + QPointF(0, 4));
    } else if (what.contains("removepoint")) {
        p.drawLine(s - QPointF(4, 0), s + QPointF(4, 0));
    } else if (what.contains("fixpoint")) {
        // a pin through the point
        p.drawLine(c + QPointF(0, -11), c + QPointF(0, -5));
        // This is the pin's head: a red disc at the top of the stem above the point.
        p.setBrush(ART_BAD);
        p.drawEllipse(c + QPointF(0, -12), 2.5, 2.5);
    } else if (what.contains("editpoint") || what.contains("renamepoint") || what.contains("changepoint")) {
        p.setPen(ArtPen(ART_ACCENT_DARK, 2.5));
        p.drawLine(s + QPointF(-7, 7), s + QPointF(3, -3));
        p.setPen(ArtPen(ART_LINE, 1));
        // rename also draws a line along the bottom edge, under the point.
        if (what.contains("rename"))
            p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
    } else if (what.contains("pointoffset")) {
        // pointoffset draws an upward arrow to the right of the point; reposition draws two arrows
        // from below the point out to the left and the right.
        ArtArrow(p, c + QPointF(8, 6), c + QPointF(8, -9), ART_LINE, 1.5);
    } else if (what.contains("reposition")) {
        ArtArrow(p, c + QPointF(0, 8), c + QPointF(-9, 8), ART_LINE, 1.5);
        ArtArrow(p, c + QPointF(0, 8), c + QPointF(9, 8), ART_LINE, 1.5);
    }
    if (what.contains("unfix") || what.contains("unhide"))
        ArtCross(p, QRectF(r.right() - 8, r.bottom() - 8, 8, 8), ART_BAD, 1.5);
}

// The small icons of the straightness and flatness screens.
bool LevelIcon(QPainter& p, const QSize& size, const QString& name)
{
    ArtSmooth(p);
    // All branches draw inside the icon area that ArtIconArea returns for margin 2.
    const QRectF r = ArtIconArea(size, 2);
    QString what = name;
    what.remove(".png");
    // The order of the tests decides the picture. "zoomin" and "zoomout" come before the plain
    // "zoom". Any name with "point" (except measurementstart ones) becomes a point icon before the
    // table words are tried, so "addpoint" shows a point with a plus, not a table.
    if (what.contains("zoomin"))
        LevelMagnifier(p, r, 1);
    else if (what.contains("zoomout"))
        LevelMagnifier(p, r, -1);
    else if (what.contains("zoom") || what.endsWith("_view") || what.contains("viewdetails"))
        LevelMagnifier(p, r, 0);
    else if (what.contains("point") && !what.contains("measurementstart"))
        LevelPointIcon(p, r, what);
    else if (what.contains("autorouting")) {
        // The autorouting icon is a snake of three runs (along the top, back along the middle,
        // down at the left), with a dot at each corner and an arrow from its end to the bottom
        // right.
        QPolygonF snake;
        snake << QPointF(r.left() + 2, r.top() + 4) << QPointF(r.right() - 2, r.top() + 4)
              << QPointF(r.right() - 2, r.center().y()) << QPointF(r.left() + 2, r.center().y())
              << QPointF(r.left() + 2, r.bottom() - 4);
        // "off" greys the snake and adds a cross; otherwise a name containing "on" gets a tick.
        p.setPen(ArtPen(what.contains("off") ? LEVEL_GREY : ART_LINE, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(snake);
        ArtArrow(p, snake.last() - QPointF(0, 2), QPointF(r.right() - 4, r.bottom() - 4), ART_LINE, 1.5);
        for (const QPointF& c : snake)
            LevelDot(p, c, 2, LEVEL_POINT);
        if (what.contains("off"))
            ArtCross(p, QRectF(r.right() - 9, r.bottom() - 9, 9, 9), ART_BAD, 1.5);
        else if (what.contains("on"))
            ArtTick(p, QRectF(r.right() - 9, r.bottom() - 9, 9, 9), ART_GOOD, 1.5);
    } else if (what.contains("clearvalues") || what.contains("tabledelete") || what.contains("remove")) {
        // Remove and clear words get a table with a cross. "add", tested only after them, gets a
        // table with a green plus.
        LevelTable(p, r.adjusted(0, 2, -4, -2), ART_ACCENT);
        ArtCross(p, QRectF(r.right() - 10, r.bottom() - 10, 10, 10), ART_BAD, 2);
    } else if (what.contains("add")) {
        LevelTable(p, r.adjusted(0, 2, -4, -2), ART_ACCENT);
        p.setPen(ArtPen(ART_GOOD, 2.5));
        const QPointF s(r.right() - 4, r.bottom() - 4);
        p.drawLine(s - QPointF(4, 0), s + QPointF(4, 0));
        p.drawLine(s - QPointF(0, 4), s + QPointF(0, 4));
    } else if (what.contains("reposition")) {
        // For reposition, the table is shortened by 6 pixels at the bottom to make room for the
        // two outward arrows along the bottom edge.
        LevelTable(p, r.adjusted(0, 2, 0, -6), ART_ACCENT);
        ArtArrow(p, QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.bottom()), ART_LINE, 1.5);
        ArtArrow(p, QPointF(r.center().x(), r.bottom()), QPointF(r.right(), r.bottom()), ART_LINE, 1.5);
    } else if (what.contains("table") || what.contains("viewfull")) {
        // Table names with "toggle" get a focus-coloured header.
        LevelTable(p, r.adjusted(1, 2, -1, -2), what.contains("toggle") ? ART_FOCUS : ART_ACCENT);
    } else if (what.contains("statistic")) {
        // Four bars, 4 wide at 5-pixel steps, standing on the bottom with heights as fractions of
        // the area.
        const qreal hs[] = { 0.5, 0.8, 0.35, 0.65 };
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(r.left() + 2 + i * 5, r.bottom() - hs[i] * r.height(), 4, hs[i] * r.height()), LEVEL_POINT);
    } else if (what.contains("tol")) {
        p.setPen(QPen(ART_GOOD, 1.5, what.contains("manual") ? Qt::DashLine : Qt::SolidLine));
        p.drawLine(QPointF(r.left(), r.top() + 6), QPointF(r.right(), r.top() + 6));
        p.drawLine(QPointF(r.left(), r.bottom() - 6), QPointF(r.right(), r.bottom() - 6));
        LevelChart(p, r.adjusted(2, 8, -2, -8), true);
        if (what.contains("autorange"))
            LevelDimension(p, QPointF(r.right() - 2, r.top()), QPointF(r.right() - 2, r.bottom()), ART_LINE);
    } else if (what.contains("resultgraphics") || what.contains("viewall") || what.contains("resulttype")) {
        LevelChart(p, r.adjusted(1, 2, -1, -2), true);
    } else if (what.contains("referencelaser")) {
        // "referencelaser" is tested before the plain "reference", which would also match it.
        p.setPen(ArtPen(LEVEL_LASER, 2));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        LevelDot(p, QPointF(r.left() + 2, r.center().y()), 3, LEVEL_POINT);
        LevelDot(p, QPointF(r.right() - 2, r.center().y()), 3, LEVEL_POINT);
    } else if (what.contains("reference")) {
        LevelChart(p, r.adjusted(1, 2, -1, -2), false);
        p.setPen(ArtPen(ART_GOOD, 1.5));
        p.drawLine(QPointF(r.left() + 2, r.bottom() - 6), QPointF(r.right(), r.top() + 6));
    } else if (what.contains("restoredefaults")) {
        ArtArcArrow(p, r.center(), r.width() * 0.35, 90, 270, ART_LINE);
    } else if (what.contains("measurementoptions")) {
        // Three lines, each with one dot that moves 5 pixels further right per line.
        for (int i = 0; i < 3; ++i) {
            const qreal y = r.top() + 4 + i * (r.height() - 8) / 2;
            p.setPen(ArtPen(ART_LINE, 1.5));
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
            LevelDot(p, QPointF(r.left() + 5 + i * 5, y), 3, ART_FOCUS);
        }
    } else if (what.contains("measurementstart")) {
        ArtTriangle(p, r.adjusted(4, 2, -2, -2), 3, ART_GOOD);
    } else if (what.contains("sensorselection")) {
        p.setPen(ArtPen(ART_LINE, 1));
        p.setBrush(QColor(60, 60, 60));
        // A dark sensor face with a laser-coloured dot in the middle.
        p.drawRoundedRect(QRectF(r.left() + 3, r.top() + 4, r.width() - 6, r.height() - 8), 2, 2);
        LevelDot(p, r.center(), 3, LEVEL_LASER);
    } else if (what.contains("actual") || what.contains("spec")) {
        // actual shows the joined curve, spec shows only the dots plus a dashed line across the
        // middle; a name with both gets both.
        LevelChart(p, r.adjusted(1, 2, -1, -2), what.contains("actual"));
        if (what.contains("spec")) {
            p.setPen(QPen(ART_GOOD, 1.5, Qt::DashLine));
            p.drawLine(QPointF(r.left() + 2, r.center().y()), QPointF(r.right(), r.center().y()));
        }
    } else if (what.endsWith("mv_st_back") || what.endsWith("mv_st_next")) {
        // back and next are matched only at the end of the name; the arrow runs right to left for
        // back.
        const bool back = what.endsWith("back");
        ArtArrow(p, QPointF(back ? r.right() - 2 : r.left() + 2, r.center().y()),
            QPointF(back ? r.left() + 2 : r.right() - 2, r.center().y()), ART_LINE, 2.5);
    } else {
        // Unknown names return false, with ArtSmooth already applied but nothing drawn.
        return false;
    }
    return true;
}

// Declared here because LevelSoftKey uses it; the definition follows LevelSmallIcon.
void LevelCrank(QPainter& p, const QRectF& r, bool pinUp, const QColor& colour);

// The soft keys' symbols of the straightness and flatness programs.
bool LevelSoftKey(QPainter& p, const QSize& size, const QString& name)
{
    QRectF r;
    // the wizards' wide keys (the pipe-strain wizard's back key in the place
    // of its cancel key): plain as those, the screens write the caption
    if (size.width() >= 80 && name.startsWith("mv_st_iconsk_")) {
        // Wide mv_st_iconsk_ keys get only the plain wizard key face. No symbol is drawn, and true
        // is returned.
        ArtWizardKey(p, size, LevelSelected(name));
        return true;
    }
    // Other keys at least 80 wide draw the soft key face and draw their symbol inside the area it
    // returns. Narrower keys get no face and use the picture less 2 pixels on each side.
    if (size.width() >= 80) {
        r = ArtSoftKeyFace(p, size, LevelSelected(name));
    } else {
        ArtSmooth(p);
        r = QRectF(2, 2, size.width() - 4, size.height() - 4);
    }
    ArtSmooth(p);
    const QPointF c = r.center();
    // h is half the area's height less one and serves as the common half size of the symbols; a
    // 26-high area gives h = 12.
    const qreal h = r.height() / 2 - 1;
    // The first matching word wins, so a name with both "cancel" and "back" shows the cross.
    if (name.contains("cancel")) {
        ArtCross(p, QRectF(c.x() - h, c.y() - h, 2 * h, 2 * h), ART_BAD, 2);
    } else if (name.contains("proceed")) {
        ArtArrow(p, c - QPointF(h * 1.6, 0), c + QPointF(h * 1.6, 0), ART_LINE, 2.5);
    } else if (name.contains("back")) {
        ArtArrow(p, c + QPointF(h * 1.2, 0), c - QPointF(h * 1.2, 0), ART_LINE, 2.5);
    } else if (name.contains("averaging")) {
        const qreal ys[] = { 0.3, -0.5, 0.6, -0.2, 0.1 };
        for (int i = 0; i < 5; ++i)
            LevelDot(p, c + QPointF((i - 2) * 5, ys[i] * h), 1.8, LEVEL_POINT);
        p.setPen(ArtPen(ART_FOCUS_DARK, 2));
        p.drawLine(c - QPointF(12, 0), c + QPointF(12, 0));
    } else if (name.contains("newfile")) {
        const QRectF page(c.x() - 7, c.y() - h, 14, 2 * h);
        p.setPen(ArtPen(ART_LINE, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(page);
        p.setPen(ArtPen(ART_GOOD, 2.5));
        const QPointF s = page.bottomRight();
        p.drawLine(s - QPointF(5, 0), s + QPointF(5, 0));
        p.drawLine(s - QPointF(0, 5), s + QPointF(0, 5));
    } else if (name.contains("takepoint") || name.contains("mode")) {
        // The laser beam is drawn unless the name contains "manual" without "laser". manual adds a
        // ruler at the left with five ticks, alternately 5 and 3 long. takepoint adds a green
        // arrow down onto the point.
        const bool laser = name.contains("laser") || !name.contains("manual");
        LevelDot(p, c + QPointF(5, 3), 4, LEVEL_POINT);
        if (laser) {
            p.setPen(ArtPen(LEVEL_LASER, 2));
            p.drawLine(c + QPointF(-12, -6), c + QPointF(5, 3));
        }
        if (name.contains("manual")) {
            p.setPen(ArtPen(ART_LINE, 1.5));
            p.drawLine(c + QPointF(-12, 8), c + QPointF(-12, -8));
            for (int i = 0; i < 5; ++i)
                p.drawLine(c + QPointF(-12, -8 + i * 4), c + QPointF(i % 2 ? -9 : -7, -8 + i * 4));
        }
        if (name.contains("takepoint"))
            ArtArrow(p, c + QPointF(5, -h), c + QPointF(5, -2), ART_GOOD, 1.5);
    } else if (name.contains("dialgauge")) {
        // a dial gauge: the round dial with its needle and stem
        p.setPen(ArtPen(ART_LINE, 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(c, h, h);
        // A short stem below the dial, then the red needle pointing up to the right.
        p.drawLine(c + QPointF(0, h), c + QPointF(0, h + 2));
        p.setPen(ArtPen(ART_BAD, 1.5));
        p.drawLine(c, c + QPointF(h * 0.6, -h * 0.6));
        // "cable" is tested first and draws a short lead to the right. Otherwise a bluetooth sign,
        // built from five strokes, stands beside the dial.
        if (name.contains("bluetooth") || name.contains("cable")) {
            p.setPen(ArtPen(ART_ACCENT_DARK, 1.5));
            if (name.contains("cable")) {
                p.drawLine(c + QPointF(h, 0), c + QPointF(h + 6, 0));
            } else {
                const QPointF b = c + QPointF(h + 5, 0);
                p.drawLine(b + QPointF(0, -5), b + QPointF(0, 5));
                p.drawLine(b + QPointF(0, -5), b + QPointF(3, -2));
                p.drawLine(b + QPointF(3, -2), b + QPointF(-3, 2));
                p.drawLine(b + QPointF(0, 5), b + QPointF(3, 2));
                p.drawLine(b + QPointF(3, 2), b + QPointF(-3, -2));
            }
        }
    } else if (name.contains("result_table")) {
        LevelTable(p, QRectF(c.x() - 9, c.y() - h, 18, 2 * h), ART_ACCENT);
    } else if (name.contains("result_graph")) {
        LevelChart(p, QRectF(c.x() - 10, c.y() - h, 20, 2 * h), true);
    } else if (name.contains("result_overview")) {
        // Three bars, 6 wide at 8-pixel steps; the middle one is green and set 4 pixels lower.
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRectF(c.x() - 11 + i * 8, c.y() - h + (i % 2) * 4, 6, 2 * h - 4), i == 1 ? ART_GOOD : LEVEL_POINT);
    } else if (name.contains("result_crank")) {
        LevelCrank(p, QRectF(c.x() - 11, c.y() - h, 22, 2 * h), true, ART_PANEL);
    } else {
        return false;
    }
    return true;
}

// Small icons of the results chart and the measurement table's toolbar.
bool LevelSmallIcon(QPainter& p, const QSize& size, const QString& name)
{
    ArtSmooth(p);
    // The drawing area is inset by 1.5 pixels, and c is its centre.
    const QRectF r(1.5, 1.5, size.width() - 3, size.height() - 3);
    const QPointF c = r.center();
    // The tests run in order: "tbicon_extend" first, and "manualmeasurement" before
    // "measurementmove".
    if (name.contains("tbicon_extend")) {
        LevelDot(p, QPointF(r.left() + 3, c.y()), 2.5, LEVEL_POINT);
        p.setPen(ArtPen(ART_GOOD, 2));
        p.drawLine(QPointF(c.x() + 4, c.y() - 5), QPointF(c.x() + 4, c.y() + 5));
        // A green plus, 8 wide, to the right of a single point.
        p.drawLine(QPointF(c.x(), c.y()), QPointF(c.x() + 8, c.y()));
    } else if (name.contains("manualmeasurement")) {
        // A ruler at the left with four ticks, alternately 5 and 3 long, and a point at the right.
        p.setPen(ArtPen(ART_LINE, 1.5));
        p.drawLine(QPointF(r.left() + 3, r.top()), QPointF(r.left() + 3, r.bottom()));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(r.left() + 3, r.top() + 1 + i * 4), QPointF(r.left() + (i % 2 ? 6 : 8), r.top() + 1 + i * 4));
        LevelDot(p, QPointF(r.right() - 3, c.y()), 3, LEVEL_POINT);
    } else if (name.contains("measurementmove")) {
        ArtArrow(p, c, QPointF(c.x(), r.top()), ART_LINE, 1.5);
        ArtArrow(p, c, QPointF(c.x(), r.bottom()), ART_LINE, 1.5);
    } else if (name.contains("average")) {
        // Four dots scattered about the centre line, with the average line drawn over them.
        const qreal ys[] = { -3, 3, -1, 4 };
        for (int i = 0; i < 4; ++i)
            LevelDot(p, QPointF(r.left() + 2 + i * 4, c.y() + ys[i]), 1.5, LEVEL_POINT);
        p.setPen(ArtPen(ART_FOCUS_DARK, 1.5));
        p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
    } else if (name.contains("icon_laser")) {
        p.setPen(ArtPen(LEVEL_LASER, 2));
        p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
    } else if (name.contains("icon_referencelaser")) {
        p.setPen(ArtPen(LEVEL_LASER, 2));
        p.drawLine(QPointF(r.left() + 3, r.bottom() - 3), QPointF(r.right() - 3, r.top() + 3));
        LevelDot(p, QPointF(r.left() + 3, r.bottom() - 3), 2.5, LEVEL_POINT);
        LevelDot(p, QPointF(r.right() - 3, r.top() + 3), 2.5, LEVEL_POINT);
    } else if (name.contains("bestfit")) {
        const qreal ys[] = { 4, -2, 1, -4, 2 };
        for (int i = 0; i < 5; ++i)
            LevelDot(p, QPointF(r.left() + 2 + i * (r.width() - 4) / 4, c.y() + ys[i]), 1.5, LEVEL_POINT);
        p.setPen(ArtPen(ART_GOOD, 1.5));
        // The best-fit line slopes by 2 pixels across the scattered dots.
        p.drawLine(QPointF(r.left(), c.y() + 1), QPointF(r.right(), c.y() - 1));
    } else if (name.contains("targets")) {
        p.setPen(ArtPen(ART_LINE, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 6, 6);
        p.drawLine(c - QPointF(9, 0), c + QPointF(9, 0));
        p.drawLine(c - QPointF(0, 9), c + QPointF(0, 9));
    } else if (name.contains("tolerances")) {
        p.setPen(QPen(ART_GOOD, 1.5, name.contains("manual") ? Qt::DashLine : Qt::SolidLine));
        // The tolerance lines stop 5 pixels short of the right edge, leaving room for the
        // autorange dimension at right - 1.
        p.drawLine(QPointF(r.left(), r.top() + 3), QPointF(r.right() - 5, r.top() + 3));
        p.drawLine(QPointF(r.left(), r.bottom() - 3), QPointF(r.right() - 5, r.bottom() - 3));
        if (name.contains("autorange"))
            LevelDimension(p, QPointF(r.right() - 1, r.top()), QPointF(r.right() - 1, r.bottom()), ART_LINE);
    } else if (name.contains("reportgraph")) {
        p.setPen(ArtPen(ART_LINE, 1));
        p.setBrush(Qt::white);
        // Both report pages are narrowed by 4 pixels on each side.
        p.drawRect(r.adjusted(4, 0, -4, 0));
        LevelChart(p, r.adjusted(7, 5, -7, -5), true);
    } else if (name.contains("reporttext")) {
        p.setPen(ArtPen(ART_LINE, 1));
        p.setBrush(Qt::white);
        p.drawRect(r.adjusted(4, 0, -4, 0));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(r.left() + 7, r.top() + 5 + i * 4), QPointF(r.right() - (i % 2 ? 10 : 7), r.top() + 5 + i * 4));
    } else {
        return false;
    }
    return true;
}

// A crank throw seen from the side: two webs and the pin between the journals.
void LevelCrank(QPainter& p, const QRectF& r, bool pinUp, const QColor& colour)
{
    // Worked example for r = (0, 0, 22, 20) with the pin up: cy = 10 and pinY = 3. The journals
    // are (0, 8, 5.5, 4) and (16.5, 8, 5.5, 4), the webs stand at x 5.5 and 13.5 from y 1 to 12,
    // and the pin is (8.5, 1, 5, 4).
    const qreal cy = r.center().y();
    const qreal pinY = pinUp ? r.top() + 3 : r.bottom() - 3;
    p.setPen(ArtPen(ART_LINE, 1));
    p.setBrush(colour);
    p.drawRect(QRectF(r.left(), cy - 2, r.width() * 0.25, 4));
    p.drawRect(QRectF(r.right() - r.width() * 0.25, cy - 2, r.width() * 0.25, 4));
    // w1 and w2 are the two webs' left edges. Each web is 3 wide and reaches 2 pixels beyond the
    // shaft axis and the pin line, whichever of the two is higher.
    const qreal w1 = r.left() + r.width() * 0.25, w2 = r.right() - r.width() * 0.25 - 3;
    p.drawRect(QRectF(w1, qMin(cy, pinY) - 2, 3, qAbs(cy - pinY) + 4));
    p.drawRect(QRectF(w2, qMin(cy, pinY) - 2, 3, qAbs(cy - pinY) + 4));
    // The pin joins the inner sides of the two webs.
    p.drawRect(QRectF(w1 + 3, pinY - 2, w2 - w1 - 3, 4));
}

// The crankshaft-deflection pictures: table rows, crank signs, result marks.
bool LevelCrankshaft(QPainter& p, const QSize& size, const QString& name)
{
    ArtSmooth(p);
    // all, the whole picture, is used for backgrounds and outlines; r, the icon area, is used for
    // symbols.
    const QRectF all(0, 0, size.width(), size.height());
    const QRectF r = ArtIconArea(size, 2);
    const QPointF c = r.center();
    // Table pieces fill the whole picture and end with a darker 1-pixel line at the bottom.
    // "focus" takes precedence over dark and header, which in turn take precedence over separator.
    if (name.contains("row") || name.contains("column_focus") || name.contains("results_column")) {
        QColor fill = ART_PANEL;
        if (name.contains("focus"))
            fill = ART_FOCUS;
        else if (name.contains("dark") || name.contains("header"))
            fill = ART_HEADER;
        else if (name.contains("separator"))
            fill = ART_LINE_LIGHT;
        p.fillRect(all, fill);
        p.fillRect(QRectF(0, size.height() - 1, size.width(), 1), ART_LINE_LIGHT.darker(120));
        return true;
    }
    // Focus frames and tolerance marks are outlines round the whole picture: green for excellent,
    // the warning colour for "ok_", otherwise the focus colour. Only names the row branch above
    // did not take reach this test.
    if (name.contains("focus") || name.contains("tolerances_")) {
        const QColor colour = name.contains("excellent") ? ART_GOOD : name.contains("ok_") ? ART_WARN : ART_FOCUS;
        p.setPen(ArtPen(colour, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(all.adjusted(1, 1, -1, -1), 3, 3);
        return true;
    }
    if (name.contains("graph_icon")) {
        const bool enabled = name.contains("enabled");
        // iconv names point up and the others point right; the arrow is grey unless the name says
        // enabled.
        const bool vertical = name.contains("iconv");
        const QColor colour = enabled ? ART_LINE : LEVEL_GREY;
        if (vertical)
            ArtArrow(p, QPointF(c.x(), r.bottom()), QPointF(c.x(), r.top()), colour, 2);
        else
            ArtArrow(p, QPointF(r.left(), c.y()), QPointF(r.right(), c.y()), colour, 2);
        return true;
    }
    if (name.contains("hpoint") || name.contains("vpoint")) {
        LevelDot(p, c, 4, name.contains("hpoint") ? LEVEL_POINT : ART_GOOD);
        return true;
    }
    if (name.contains("greenmark")) {
        ArtTick(p, r, ART_GOOD, 2.5);
        return true;
    }
    if (name.contains("resultoverview_measured") || name.contains("iconresultoverview_measured")) {
        LevelDot(p, c, 6, LEVEL_POINT);
        return true;
    }
    if (name.contains("notmeasured")) {
        p.setPen(QPen(LEVEL_GREY, 1.5, Qt::DashLine));
        p.drawEllipse(c, 6, 6);
        return true;
    }
    if (name.contains("plus") || name.contains("minus") || name.contains("zero") || name.contains("positive")
        || name.contains("negative") || name.contains("neutral")) {
        // plus and positive give a green crank with the pin up and a plus sign. minus and negative
        // give a red crank with the pin down and a minus. The rest (zero, neutral) give a grey
        // crank with the pin up and a stroke in a ring. The crank is moved 4 pixels down to leave
        // the top free for the sign.
        const bool plus = name.contains("plus") || name.contains("positive");
        const bool minus = name.contains("minus") || name.contains("negative");
        LevelCrank(p, r.adjusted(0, 4, 0, 0), !minus, plus ? ART_GOOD : minus ? ART_BAD : LEVEL_GREY);
        p.setPen(ArtPen(ART_LINE, 2));
        const QPointF s(r.right() - 4, r.top() + 3);
        p.drawLine(s - QPointF(3, 0), s + QPointF(3, 0));
        if (plus)
            p.drawLine(s - QPointF(0, 3), s + QPointF(0, 3));
        else if (!minus)
            p.drawEllipse(s, 2.5, 2.5);
        return true;
    }
    if (name.contains("signconvention")) {
        ArtArrow(p, QPointF(r.left(), r.bottom() - 2), QPointF(r.right(), r.bottom() - 2), ART_LINE, 1.5);
        ArtArrow(p, QPointF(r.left() + 2, r.bottom()), QPointF(r.left() + 2, r.top()), ART_LINE, 1.5);
        return true;
    }
    if (name.contains("rotation") || name.contains("flywheel")) {
        const bool toward = name.contains("toward");
        // toward selects the other start angle and sweep for the arc arrow.
        ArtArcArrow(p, c, r.height() * 0.38, toward ? 90 : 270, toward ? 270 : -270, ART_LINE);
        return true;
    }
    if (name.contains("nextcrank") || name.contains("prevcrank")) {
        // The arrow runs along the bottom, to the right for next and to the left for prev. This
        // test must come before the broad "crank" test below, which also matches these names.
        LevelCrank(p, r.adjusted(4, 2, -4, -4), true, ART_PANEL);
        const bool next = name.contains("next");
        ArtArrow(p, QPointF(next ? r.left() : r.right(), r.bottom()), QPointF(next ? r.right() : r.left(), r.bottom()),
            ART_LINE, 1.5);
        return true;
    }
    if (name.contains("tavle_h") || name.contains("tavle_v")) {
        LevelTable(p, r.adjusted(2, 2, -2, -2), ART_ACCENT);
        return true;
    }
    if (name.contains("opendata") || name.contains("savedata")) {
        const QRectF page(c.x() - 6, r.top() + 1, 12, r.height() - 2);
        p.setPen(ArtPen(ART_LINE, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(page);
        const bool save = name.contains("save");
        // The arrow stands 5 pixels right of the page and points down for save and up for open.
        ArtArrow(p, QPointF(page.right() + 5, save ? page.top() : page.bottom()),
            QPointF(page.right() + 5, save ? page.bottom() : page.top()), ART_ACCENT_DARK, 1.5);
        return true;
    }
    if (name.contains("prism") || name.contains("laseradjust")) {
        QPolygonF prism;
        // A pale triangle, with a laser line entering from the left edge to the centre just below
        // its middle.
        prism << QPointF(c.x(), r.top() + 2) << QPointF(r.right() - 2, r.bottom() - 2) << QPointF(r.left() + 2, r.bottom() - 2);
        p.setPen(ArtPen(ART_LINE, 1.5));
        p.setBrush(QColor(200, 220, 240));
        p.drawPolygon(prism);
        p.setPen(ArtPen(LEVEL_LASER, 1.5));
        p.drawLine(QPointF(r.left(), c.y() + 2), QPointF(c.x(), c.y() + 2));
        return true;
    }
    // This broad group catches every remaining name with "crank" and the setup words. Its crank
    // has the pin up unless the name contains "pindown".
    if (name.contains("crank") || name.contains("setup") || name.contains("fivepoints") || name.contains("5points")
        || name.contains("tolerancescreen") || name.contains("additionalinfo")) {
        LevelCrank(p, r.adjusted(1, 3, -1, -3), !name.contains("pindown"), ART_PANEL);
        if (name.contains("fivepoints") || name.contains("5points"))
            for (int i = 0; i < 5; ++i)
                LevelDot(p, QPointF(r.left() + 3 + i * (r.width() - 6) / 4, r.bottom() - 1), 1.5, LEVEL_POINT);
        else if (name.contains("tolerance"))
            ArtTick(p, QRectF(r.right() - 8, r.top(), 8, 8), ART_GOOD, 1.5);
        else if (name.contains("additionalinfo"))
        {
            // an information sign: a dot over a stroke
            p.setPen(ArtPen(ART_ACCENT_DARK, 2));
            p.drawPoint(QPointF(r.right() - 3, r.top()));
            p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.right() - 3, r.top() + 8));
        }
        return true;
    }
    if (name.contains("shafttop") || name.contains("shaftbottom")) {
        // Fills the top half for shafttop and the bottom half otherwise, slightly darker than the
        // panel.
        p.fillRect(QRectF(0, name.contains("top") ? 0 : size.height() / 2.0, size.width(), size.height() / 2.0), ART_PANEL.darker(110));
        return true;
    }
    // Names matching none of the words are left undrawn and reported with false.
    return false;
}

} // namespace

// The manual-entry picture beside the measurement screen: a gauge reads a
// point's height above the line or surface, and the value is typed in.
void LevelManualMeasurement(QPainter& p, const QSize& size, bool surface)
{
    // The background surface comes first, then the measured object above base and the keypad below
    // it.
    ArtSurface(p, size, ART_SURFACE_TOP, ART_SURFACE_BOTTOM, true);
    ArtSmooth(p);
    const qreal w = size.width();
    const qreal h = size.height();
    // base, at 45 % of the height, divides the picture into the gauge scene above and the keypad
    // below.
    const qreal base = h * 0.45;
    // The measured object: a line of points, or a surface seen at a slant.
    p.setPen(ArtPen(ART_LINE, 1.5));
    if (surface) {
        p.setBrush(ART_PANEL);
        // The surface is a parallelogram 14 pixels high, drawn as if seen at a slant.
        p.drawPolygon(QPolygonF({ QPointF(8, base), QPointF(w * 0.35, base - 14), QPointF(w - 8, base - 14),
            QPointF(w * 0.65, base) }));
    } else {
        p.drawLine(QPointF(6, base), QPointF(w - 6, base));
    }
    // Three points at 25, 50 and 75 % of the width. On a surface they are raised 7 pixels to sit
    // on its face.
    for (int i = 0; i < 3; ++i)
        LevelDot(p, QPointF(w * (0.25 + 0.25 * i), base - (surface ? 7 : 0)), 2.5, LEVEL_POINT);
    // The gauge over the middle point, its height shown by a dimension line.
    const QPointF tip(w * 0.5, base - (surface ? 7 : 0));
    // The 22-pixel dial stands at y 6, centred over the middle point; a stem runs from its bottom
    // to the point.
    const QRectF dial(tip.x() - 11, 6, 22, 22);
    p.setPen(ArtPen(ART_LINE, 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(dial);
    p.drawLine(dial.center(), dial.center() + QPointF(6, -5));
    p.drawLine(QPointF(tip.x(), dial.bottom()), tip);
    // The gauge's reach is shown by a laser-coloured dimension at 20 % of the width, from just
    // below the dial to just above the point.
    LevelDimension(p, QPointF(w * 0.2, dial.bottom() + 2), QPointF(w * 0.2, tip.y() - 2), LEVEL_LASER);
    // The keypad the reading is typed on.
    const qreal key = std::min((w - 24) / 3, (h - base - 18) / 4);
    // The key size from the line above fits three columns with 12 pixels to spare on each side,
    // and four rows below base + 12 with 6 pixels left at the bottom. For 160 x 200: base = 90,
    // key = min(45.3, 23) = 23, and the pad starts at (45.5, 102).
    const QPointF pad((w - 3 * key) / 2, base + 12);
    p.setPen(ArtPen(ART_LINE, 1));
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF face(pad.x() + col * key + 1, pad.y() + row * key + 1, key - 2, key - 2);
            // The bottom-right key gets the focus colour; all others use the soft key colour.
            p.setBrush(row == 3 && col == 2 ? ART_FOCUS : ART_SOFTKEY);
            p.drawRoundedRect(face, 2, 2);
        }
    }
}

// Draws into out.image, made at the spec's size; only the name decides the picture. The painter
// stays open until the function returns.
bool DrawLevelArt(uint32_t id, const QString& name, const PictureSpec& spec, ArtPicture& out)
{
    Q_UNUSED(id);
    out.image = ArtCanvas(spec.size);
    QPainter p(&out.image);
    // The tests run in order and the first match returns true, so the exact strip name and the
    // more specific words come first. For the manual measurement, "_fl_" in the name selects the
    // surface variant.
    if (name == "mv_fl_rt_bg_pointposition") {
        LevelPointPositionStrip(p, spec.size);
        return true;
    }
    if (name.contains("manualmeasurementgraph")) {
        LevelManualMeasurement(p, spec.size, name.contains("_fl_"));
        return true;
    }
    // "_nlw" (line wizard) is tested before "_nsw_" (surface wizard).
    if (name.contains("_nlw")) {
        LevelLineCard(p, spec.size, name);
        return true;
    }
    if (name.contains("_nsw_")) {
        LevelSurfaceCard(p, spec.size, name);
        return true;
    }
    if (name.contains("mv_fl_autoroute_")) {
        LevelGridRoute(p, spec.size, name);
        return true;
    }
    if (name.contains("measurement_autoroute") || name.contains("measurement_extend")
        || name.contains("measurement_autooffset")) {
        LevelLineState(p, spec.size, name);
        return true;
    }
    if (name.contains("wqiconnewgridline")) {
        ArtSmooth(p);
        const QRectF r = ArtIconArea(spec.size, 3);
        const qreal y = r.center().y() + 2;
        p.setPen(ArtPen(ART_LINE, 1));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        for (int i = 0; i < 3; ++i)
            LevelDot(p, QPointF(r.left() + i * r.width() / 2, y), 2.5, LEVEL_POINT);
        if (name.contains("interval"))
            LevelDimension(p, QPointF(r.left(), r.top() + 3), QPointF(r.center().x(), r.top() + 3), ART_LINE);
        else if (name.contains("totallength"))
            LevelDimension(p, QPointF(r.left(), r.top() + 3), QPointF(r.right(), r.top() + 3), ART_LINE);
        return true;
    }
    // Every "csd_" name goes to LevelCrankshaft and its result is returned as is, so an unmatched
    // csd name is not tried further.
    if (name.contains("csd_"))
        return LevelCrankshaft(p, spec.size, name);
    // If LevelSoftKey draws nothing and returns false, the later tests still run.
    if (name.contains("iconsk") && !name.contains("csd") && LevelSoftKey(p, spec.size, name))
        return true;
    if (name.contains("statistics_tolerance_bar")) {
        // the nine ranges under which the statistics write their counts: the
        // negative ones from outside the tolerance inwards, perfect in the
        // middle, the positive ones outwards
        const int ranges[] = { 0, 1, 2, 3, 4, 3, 2, 1, 0 };
        // Nine equal columns, each with a 1-pixel gap on either side, starting 4 pixels from the
        // top and ending 10 above the bottom. A 180-wide picture gives w = 20 and bars 18 wide.
        // Range 0 is the outermost and 4 the middle.
        const qreal w = spec.size.width() / 9.0;
        for (int i = 0; i < 9; ++i)
            p.fillRect(
                QRectF(i * w + 1, 4, w - 2, spec.size.height() - 14), ArtToleranceRangeColour(ranges[i]));
        return true;
    }
    if (name.contains("mv_st_tolerance_line")) {
        // nested tolerance bands, the finest at the top, around the nominal
        // line, between the limits the tolerances screen writes over them
        // (the tolerance, its half, quarter and tenth); outside the tolerance
        // red to the axis' ends
        ArtSmooth(p);
        const struct {
            int left, right, top, range;
        } bands[] = { { 20, 300, 62, 0 }, { 32, 285, 62, 1 }, { 86, 232, 62, 2 }, { 115, 204, 40, 3 },
            { 129, 189, 18, 4 } };
        // The widest band is painted first and narrower ones over it. Every band reaches down to
        // the axis at y 84, and the narrower ones rise higher: 22, 22, 22, 44 and 66 pixels.
        for (const auto& band : bands)
            p.fillRect(QRect(band.left, band.top, band.right - band.left, 84 - band.top),
                ArtToleranceRangeColour(band.range));
        p.setPen(ArtPen(ART_LINE, 1));
        // A fixed nominal line at x 159 and an axis at y 84 from x 20 to 300, matching the bands'
        // extent.
        p.drawLine(QPointF(159, 10), QPointF(159, 90));
        p.drawLine(QPointF(20, 84), QPointF(300, 84));
        return true;
    }
    // Must come before the general "bg_chart" test below, which would also match these names.
    if (name.startsWith("mv_st_") && name.contains("bg_chart")) {
        // The straightness graphs' charts: a plain framed panel as large as
        // the line view. The view draws its own axes, ticks and scale labels
        // (left of x 44 in the results graph, of x 36 in the move view),
        // which no line of the picture may cross.
        QLinearGradient fill(0, 0, 0, spec.size.height());
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(1, QColor(244, 246, 250));
        p.setPen(ART_LINE_LIGHT);
        p.setBrush(fill);
        p.drawRect(QRectF(0, 0, spec.size.width() - 1, spec.size.height() - 1));
        return true;
    }
    if (name.contains("bg_chart")) {
        // The flatness graph's chart at the graph's place (11, 23, 301 x 143)
        // of the screen: a plain panel, no grid of its own under the
        // surface's points. The column names take the top 16 pixels, the row
        // names the left 24: the arrows of the length and the width axis
        // stand beyond them, in the right and the bottom margin of the
        // surface (20 and 15 pixels), where no name reaches. The result-type
        // indicator at (5, 166) lies right under it.
        const QRect chart(11, 23, 301, 143);
        // After the translate, every coordinate below is relative to the chart's corner at (11,
        // 23).
        p.translate(chart.topLeft());
        QLinearGradient fill(0, 0, 0, chart.height());
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(1, QColor(244, 246, 250));
        p.setPen(ART_LINE_LIGHT);
        p.setBrush(fill);
        p.drawRect(QRectF(0, 0, chart.width() - 1, chart.height() - 1));
        ArtSmooth(p);
        const qreal top = 7.5, left = 11.5;
        const qreal bottom = chart.height() - 4;
        // The length arrow is 18 long at y 7.5, from x 277 to 295 in chart coordinates. The width
        // arrow is 14 long at x 11.5, from y 125 to 139.
        ArtArrow(p, QPointF(chart.width() - 24, top), QPointF(chart.width() - 6, top), ART_LINE, 1);
        ArtArrow(p, QPointF(left, bottom - 14), QPointF(left, bottom), ART_LINE, 1);
        return true;
    }
    if (name.contains("statistictable_icons")) {
        // the strip behind the statistics table's icons
        ArtSurface(p, spec.size, ART_PANEL, ART_PANEL.darker(108), true);
        return true;
    }
    // Only small pictures, at most 30 x 30 and not csd or arrow names, reach the icon drawers.
    // LevelSmallIcon is tried first, and LevelIcon only at exactly 24 x 24.
    if (spec.size.width() <= 30 && spec.size.height() <= 30 && !name.contains("csd") && !name.contains("arrow")
        && (LevelSmallIcon(p, spec.size, name) || (spec.size == QSize(24, 24) && LevelIcon(p, spec.size, name))))
        return true;
    // Returns false when no test matched, with only the blank canvas made.
    return false;
}

// Returns false for every input; all arguments are ignored and out is left untouched.
bool DrawLevelAnimation(uint32_t id, const QString& name, int frame, int frames, QImage& out)
{
    Q_UNUSED(id);
    Q_UNUSED(name);
    Q_UNUSED(frame);
    Q_UNUSED(frames);
    Q_UNUSED(out);
    return false;
}
