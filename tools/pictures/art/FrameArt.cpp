// The framework's pictures: groups 0 to 7 of the picture dictionary (null
// picture, settings screens, common skins and popups, status bar, signs,
// calculator).

#include "tools/pictures/art/ArtKit.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPolygonF>
#include <QRadialGradient>
#include <QStringList>
#include <QtMath>

namespace {

// --- symbols: small vector drawings in a square ---------------------------

using FrameSymbolFn = void (*)(QPainter&, const QRectF&, const QColor&);

// Maps fractional coordinates in 0..1 into `r`: for r = (10, 20, 40, 40), (0.5, 0.25) gives (30,
// 30). All symbols are written in these fractions so they scale to any square.
QPointF FrameAt(const QRectF& r, qreal x, qreal y)
{
    return QPointF(r.left() + r.width() * x, r.top() + r.height() * y);
}

// A fractional sub-rectangle of `r`; composed symbols use it to draw another symbol into part of
// their square, for example the globe into the top-left 80 percent for the time zone.
QRectF FrameSub(const QRectF& r, qreal x, qreal y, qreal w, qreal h)
{
    return QRectF(r.left() + r.width() * x, r.top() + r.height() * y, r.width() * w, r.height() * h);
}

// Sets antialiasing, a stroke pen and no brush without saving the painter, so the settings carry
// into whatever is drawn next. Symbols that call another symbol first set their own pen and brush
// after it returns.
void FrameStroke(QPainter& p, const QColor& c, qreal width = 2)
{
    ArtSmooth(p);
    p.setPen(ArtPen(c, width));
    p.setBrush(Qt::NoBrush);
}

void FrameSymCalendar(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c);
    // The page fills most of the square; its top 26 percent is filled solid as the header, two
    // short strokes over it stand for rings, and a 3 x 2 grid of small blocks stands for days.
    const QRectF page = FrameSub(r, 0.08, 0.16, 0.84, 0.76);
    p.drawRoundedRect(page, 1.5, 1.5);
    p.fillRect(QRectF(page.left(), page.top(), page.width(), page.height() * 0.26), c);
    p.drawLine(FrameAt(r, 0.3, 0.06), FrameAt(r, 0.3, 0.24));
    p.drawLine(FrameAt(r, 0.7, 0.06), FrameAt(r, 0.7, 0.24));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(FrameAt(r, 0.22 + col * 0.22, 0.5 + row * 0.2), QSizeF(r.width() * 0.12, r.height() * 0.1)));
}

void FrameSymClock(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c);
    // A circle with two hands drawn from the centre, one straight up and one towards the lower
    // right.
    p.drawEllipse(FrameSub(r, 0.08, 0.08, 0.84, 0.84));
    p.drawLine(r.center(), FrameAt(r, 0.5, 0.24));
    p.drawLine(r.center(), FrameAt(r, 0.7, 0.6));
}

void FrameSymPrinter(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c);
    // A paper tray on top, a filled body, and a white output sheet drawn last so it covers the
    // lower part of the body.
    p.drawRect(FrameSub(r, 0.26, 0.06, 0.48, 0.3));
    p.setBrush(c);
    p.drawRoundedRect(FrameSub(r, 0.06, 0.36, 0.88, 0.36), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(FrameSub(r, 0.26, 0.6, 0.48, 0.34));
    p.drawLine(FrameAt(r, 0.36, 0.76), FrameAt(r, 0.64, 0.76));
}

void FrameSymPaper(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c);
    QPainterPath sheet;
    // The sheet's outline cuts off its top-right corner; the two lines after it draw the fold, and
    // three 1-pixel lines stand for text.
    sheet.moveTo(FrameAt(r, 0.2, 0.06));
    sheet.lineTo(FrameAt(r, 0.62, 0.06));
    sheet.lineTo(FrameAt(r, 0.82, 0.26));
    sheet.lineTo(FrameAt(r, 0.82, 0.94));
    sheet.lineTo(FrameAt(r, 0.2, 0.94));
    sheet.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawLine(FrameAt(r, 0.62, 0.06), FrameAt(r, 0.62, 0.26));
    p.drawLine(FrameAt(r, 0.62, 0.26), FrameAt(r, 0.82, 0.26));
    p.setPen(ArtPen(c, 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(FrameAt(r, 0.32, 0.46 + i * 0.14), FrameAt(r, 0.7, 0.46 + i * 0.14));
}

void FrameSymOrientation(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c);
    p.setBrush(Qt::white);
    // A tall and a wide sheet with a clockwise arc arrow from 100 degrees through 70 degrees
    // between them.
    p.drawRect(FrameSub(r, 0.06, 0.2, 0.44, 0.62));
    p.drawRect(FrameSub(r, 0.5, 0.5, 0.44, 0.32));
    ArtArcArrow(p, FrameAt(r, 0.5, 0.5), r.width() * 0.36, 100, -70, c, 1.5);
}

void FrameSymPages(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c);
    p.setBrush(Qt::white);
    p.drawRect(FrameSub(r, 0.3, 0.06, 0.6, 0.7));
    p.drawRect(FrameSub(r, 0.1, 0.24, 0.6, 0.7));
    p.setPen(ArtPen(c, 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(FrameAt(r, 0.2, 0.44 + i * 0.14), FrameAt(r, 0.6, 0.44 + i * 0.14));
}

void FrameSymGlobe(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c);
    // A light blue disc; an inner ellipse, a vertical and a horizontal line and two latitude lines
    // draw the meridians and parallels.
    const QRectF g = FrameSub(r, 0.08, 0.08, 0.84, 0.84);
    p.setBrush(QColor(190, 220, 250));
    p.drawEllipse(g);
    p.setBrush(Qt::NoBrush);
    p.setPen(ArtPen(c, 1.2));
    p.drawEllipse(FrameSub(r, 0.3, 0.08, 0.4, 0.84));
    p.drawLine(FrameAt(r, 0.5, 0.08), FrameAt(r, 0.5, 0.92));
    p.drawLine(FrameAt(r, 0.08, 0.5), FrameAt(r, 0.92, 0.5));
    p.drawLine(FrameAt(r, 0.16, 0.3), FrameAt(r, 0.84, 0.3));
    p.drawLine(FrameAt(r, 0.16, 0.7), FrameAt(r, 0.84, 0.7));
}

void FrameSymRuler(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c);
    p.setBrush(QColor(250, 220, 120));
    // A yellow bar with seven ticks at eighths of its width; odd ticks reach 35 percent of the
    // height, even ones 60 percent.
    const QRectF body = FrameSub(r, 0.04, 0.32, 0.92, 0.36);
    p.drawRect(body);
    p.setPen(ArtPen(c, 1));
    for (int i = 1; i < 8; ++i) {
        const qreal x = body.left() + body.width() * i / 8.0;
        p.drawLine(QPointF(x, body.top()), QPointF(x, body.top() + body.height() * (i % 2 ? 0.35 : 0.6)));
    }
}

void FrameSymSun(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c);
    p.setBrush(QColor(250, 200, 40));
    // A yellow disc and eight rays every 45 degrees, each from 0.32 to 0.46 of the width from the
    // centre.
    p.drawEllipse(r.center(), r.width() * 0.2, r.height() * 0.2);
    for (int i = 0; i < 8; ++i) {
        const qreal a = M_PI / 4 * i;
        const QPointF d(qCos(a), qSin(a));
        p.drawLine(r.center() + d * r.width() * 0.32, r.center() + d * r.width() * 0.46);
    }
}

void FrameSymContrast(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c);
    const QRectF g = FrameSub(r, 0.1, 0.1, 0.8, 0.8);
    p.setBrush(Qt::white);
    p.drawEllipse(g);
    p.setBrush(c);
    // drawPie from 90 degrees through 180 counter-clockwise fills the left half of the white disc.
    p.drawPie(g, 90 * 16, 180 * 16);
}

void FrameSymSpeaker(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c);
    QPolygonF body;
    // A six-point cone filled solid, with two arcs spanning -50 to +50 degrees around three
    // o'clock as sound waves.
    body << FrameAt(r, 0.08, 0.36) << FrameAt(r, 0.28, 0.36) << FrameAt(r, 0.5, 0.14) << FrameAt(r, 0.5, 0.86)
         << FrameAt(r, 0.28, 0.64) << FrameAt(r, 0.08, 0.64);
    p.setBrush(c);
    p.drawPolygon(body);
    p.setBrush(Qt::NoBrush);
    p.drawArc(FrameSub(r, 0.4, 0.3, 0.3, 0.4), -50 * 16, 100 * 16);
    p.drawArc(FrameSub(r, 0.3, 0.14, 0.6, 0.72), -50 * 16, 100 * 16);
}

void FrameSymPower(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c, 2.2);
    // The arc starts at 120 degrees and runs 300, ending at 60 degrees; the 60-degree gap is
    // centred on the top, where the vertical stroke goes.
    p.drawArc(FrameSub(r, 0.14, 0.16, 0.72, 0.72), 120 * 16, 300 * 16);
    p.drawLine(FrameAt(r, 0.5, 0.08), FrameAt(r, 0.5, 0.48));
}

void FrameSymBatteryLevel(QPainter& p, const QRectF& r, const QColor& c, qreal level, const QColor& fill)
{
    FrameStroke(p, c);
    const QRectF body = FrameSub(r, 0.06, 0.28, 0.78, 0.44);
    p.drawRoundedRect(body, 1.5, 1.5);
    p.fillRect(FrameSub(r, 0.86, 0.4, 0.08, 0.2), c);
    const QRectF inside = body.adjusted(2.5, 2.5, -2.5, -2.5);
    p.fillRect(QRectF(inside.topLeft(), QSizeF(inside.width() * level, inside.height())), fill);
}

void FrameSymBattery(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameSymBatteryLevel(p, r, c, 0.7, ART_GOOD);
}

void FrameSymBatteryCycles(QPainter& p, const QRectF& r, const QColor& c)
{
    // The battery is squeezed into the middle 70 percent of the height so the circling arrow fits
    // around it.
    FrameSymBatteryLevel(p, FrameSub(r, 0, 0.15, 1, 0.7), c, 0.5, ART_GOOD);
    ArtArcArrow(p, r.center(), r.width() * 0.46, 200, -220, c, 1.5);
}

void FrameSymBluetooth(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c);
    // The rune is one open path: from the lower-left stroke's start up through the right points
    // and back, so its ends cross on the left.
    QPainterPath rune;
    rune.moveTo(FrameAt(r, 0.26, 0.3));
    rune.lineTo(FrameAt(r, 0.72, 0.7));
    rune.lineTo(FrameAt(r, 0.5, 0.9));
    rune.lineTo(FrameAt(r, 0.5, 0.1));
    rune.lineTo(FrameAt(r, 0.72, 0.3));
    rune.lineTo(FrameAt(r, 0.26, 0.7));
    p.drawPath(rune);
}

void FrameSymBluetoothOff(QPainter& p, const QRectF& r, const QColor& c)
{
    // The rune is always grey, whatever colour is passed, and a red cross sits at the lower right.
    FrameSymBluetooth(p, r, ART_LINE_LIGHT);
    Q_UNUSED(c);
    ArtCross(p, FrameSub(r, 0.58, 0.58, 0.36, 0.36), ART_BAD, 2);
}

void FrameSymTimeZone(QPainter& p, const QRectF& r, const QColor& c)
{
    // The globe takes the top-left 80 percent; the clock, with a white face, overlaps its lower
    // right.
    FrameSymGlobe(p, FrameSub(r, 0, 0, 0.8, 0.8), c);
    p.setBrush(Qt::white);
    p.setPen(ArtPen(c, 1.5));
    const QRectF clock = FrameSub(r, 0.46, 0.46, 0.54, 0.54);
    p.drawEllipse(clock);
    p.drawLine(clock.center(), clock.center() + QPointF(0, -clock.height() * 0.3));
    p.drawLine(clock.center(), clock.center() + QPointF(clock.width() * 0.25, 0));
}

void FrameSymInfo(QPainter& p, const QRectF& r, const QColor& c)
{
    // Always blue with a white "i", whatever colour is passed.
    ArtSmooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(ART_ACCENT);
    p.drawEllipse(FrameSub(r, 0.06, 0.06, 0.88, 0.88));
    p.setBrush(Qt::white);
    p.drawEllipse(FrameAt(r, 0.5, 0.28), r.width() * 0.07, r.width() * 0.07);
    p.drawRoundedRect(FrameSub(r, 0.43, 0.42, 0.14, 0.36), 1, 1);
    Q_UNUSED(c);
}

void FrameSymPencil(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c, 1.5);
    QPolygonF body;
    // The body is a slanted quadrilateral; the tip triangle shares its lower-left edge.
    body << FrameAt(r, 0.7, 0.08) << FrameAt(r, 0.92, 0.3) << FrameAt(r, 0.34, 0.88) << FrameAt(r, 0.12, 0.66);
    p.setBrush(QColor(250, 200, 60));
    p.drawPolygon(body);
    QPolygonF tip;
    tip << FrameAt(r, 0.12, 0.66) << FrameAt(r, 0.34, 0.88) << FrameAt(r, 0.06, 0.94);
    p.setBrush(c);
    p.drawPolygon(tip);
}

void FrameSymArrowRight(QPainter& p, const QRectF& r, const QColor& c)
{
    ArtArrow(p, FrameAt(r, 0.1, 0.5), FrameAt(r, 0.92, 0.5), c, 2.5);
}

void FrameSymArrowLeft(QPainter& p, const QRectF& r, const QColor& c)
{
    ArtArrow(p, FrameAt(r, 0.9, 0.5), FrameAt(r, 0.08, 0.5), c, 2.5);
}

void FrameSymRetry(QPainter& p, const QRectF& r, const QColor& c)
{
    // An arc from 120 degrees running 300 clockwise.
    ArtArcArrow(p, r.center(), r.width() * 0.38, 120, -300, c, 2);
}

void FrameSymCross(QPainter& p, const QRectF& r, const QColor& c)
{
    ArtCross(p, FrameSub(r, 0.2, 0.2, 0.6, 0.6), c, 2.5);
}

void FrameSymTickMark(QPainter& p, const QRectF& r, const QColor& c)
{
    ArtTick(p, FrameSub(r, 0.1, 0.1, 0.8, 0.8), c, 2.5);
}

void FrameSymCancel(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameStroke(p, c, 2);
    // A circle with one diagonal slash.
    p.drawEllipse(FrameSub(r, 0.12, 0.12, 0.76, 0.76));
    p.drawLine(FrameAt(r, 0.25, 0.25), FrameAt(r, 0.75, 0.75));
}

void FrameSymReboot(QPainter& p, const QRectF& r, const QColor& c)
{
    // The power symbol shrunk into the inner 80 percent, with a short clockwise arc arrow around
    // it at nearly the full radius.
    FrameSymPower(p, FrameSub(r, 0.1, 0.1, 0.8, 0.8), c);
    ArtArcArrow(p, r.center(), r.width() * 0.48, 60, -80, c, 1.5);
}

// Two machines' shafts joined by a coupling.
void FrameSymShafts(QPainter& p, const QRectF& r, const QColor& c)
{
    // Two machine blocks in different colours with a shaft between them, and a coupling drawn last
    // on top of the shaft.
    ArtSmooth(p);
    p.setPen(ArtPen(c, 1.2));
    p.setBrush(QColor(80, 130, 200));
    p.drawRect(FrameSub(r, 0.02, 0.24, 0.3, 0.52));
    p.setBrush(QColor(120, 160, 90));
    p.drawRect(FrameSub(r, 0.68, 0.24, 0.3, 0.52));
    p.setBrush(QColor(170, 176, 184));
    p.drawRect(FrameSub(r, 0.32, 0.42, 0.36, 0.16));
    p.setBrush(ART_FOCUS);
    p.drawRect(FrameSub(r, 0.44, 0.32, 0.12, 0.36));
}

// A straight edge with a laser beam along it.
void FrameSymStraightEdge(QPainter& p, const QRectF& r, const QColor& c)
{
    // The beam starts at the right side of the dark block on the left and runs along the bar; the
    // three short lines join it to the bar.
    ArtSmooth(p);
    p.setPen(ArtPen(c, 1.2));
    p.setBrush(QColor(170, 176, 184));
    p.drawRect(FrameSub(r, 0.04, 0.62, 0.92, 0.16));
    p.setBrush(c);
    p.drawRect(FrameSub(r, 0.04, 0.24, 0.14, 0.38));
    p.setPen(ArtPen(QColor(230, 30, 30), 1.6));
    p.drawLine(FrameAt(r, 0.18, 0.36), FrameAt(r, 0.96, 0.36));
    p.setPen(ArtPen(c, 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(FrameAt(r, 0.4 + i * 0.2, 0.42), FrameAt(r, 0.4 + i * 0.2, 0.62));
}

// A grid on a plane seen at a slant.
void FrameSymGridPlane(QPainter& p, const QRectF& r, const QColor& c)
{
    // The plane is a parallelogram; each grid line joins points a third or two thirds of the way
    // along opposite edges, found by linear interpolation between the polygon's corners.
    ArtSmooth(p);
    QPolygonF plane;
    plane << FrameAt(r, 0.22, 0.2) << FrameAt(r, 0.96, 0.2) << FrameAt(r, 0.78, 0.84) << FrameAt(r, 0.04, 0.84);
    p.setPen(ArtPen(c, 1.4));
    p.setBrush(QColor(200, 220, 240));
    p.drawPolygon(plane);
    p.setPen(ArtPen(c, 1));
    for (int i = 1; i < 3; ++i) {
        const qreal t = i / 3.0;
        p.drawLine(plane[0] + (plane[1] - plane[0]) * t, plane[3] + (plane[2] - plane[3]) * t);
        p.drawLine(plane[0] + (plane[3] - plane[0]) * t, plane[1] + (plane[2] - plane[1]) * t);
    }
}

// A crankshaft: throws off the main axis.
void FrameSymCrank(QPainter& p, const QRectF& r, const QColor& c)
{
    // One open path stepping up for the first throw and down for the second around the main axis
    // at half height.
    FrameStroke(p, c, 2);
    QPainterPath crank;
    crank.moveTo(FrameAt(r, 0.02, 0.5));
    crank.lineTo(FrameAt(r, 0.22, 0.5));
    crank.lineTo(FrameAt(r, 0.22, 0.18));
    crank.lineTo(FrameAt(r, 0.42, 0.18));
    crank.lineTo(FrameAt(r, 0.42, 0.5));
    crank.lineTo(FrameAt(r, 0.58, 0.5));
    crank.lineTo(FrameAt(r, 0.58, 0.82));
    crank.lineTo(FrameAt(r, 0.78, 0.82));
    crank.lineTo(FrameAt(r, 0.78, 0.5));
    crank.lineTo(FrameAt(r, 0.98, 0.5));
    p.drawPath(crank);
}

// 16 segments alternate between the outer and inner radius, giving 8 teeth; each segment is a
// straight chord between its two angles, and the first point starts the path.
void FrameSymGear(QPainter& p, const QRectF& r, const QColor& c)
{
    ArtSmooth(p);
    QPainterPath gear;
    const QPointF m = r.center();
    const qreal outer = r.width() * 0.46;
    const qreal inner = r.width() * 0.34;
    for (int i = 0; i < 16; ++i) {
        const qreal a0 = 2 * M_PI * i / 16.0;
        const qreal a1 = 2 * M_PI * (i + 1) / 16.0;
        const qreal radius = i % 2 ? inner : outer;
        const QPointF pa = m + QPointF(qCos(a0), qSin(a0)) * radius;
        const QPointF pb = m + QPointF(qCos(a1), qSin(a1)) * radius;
        if (i == 0)
            gear.moveTo(pa);
        else
            gear.lineTo(pa);
        gear.lineTo(pb);
    }
    gear.closeSubpath();
    gear.addEllipse(m, r.width() * 0.14, r.width() * 0.14);
    // The hole is a second subpath; the odd-even rule leaves the area inside both subpaths
    // unfilled, so the hole shows through.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(ArtPen(c, 1));
    p.setBrush(QColor(150, 160, 175));
    p.drawPath(gear);
}

void FrameSymCable(QPainter& p, const QRectF& r, const QColor& c)
{
    // A curved cable ending in a filled plug body with two pins.
    FrameStroke(p, c, 2);
    QPainterPath cable;
    cable.moveTo(FrameAt(r, 0.06, 0.8));
    cable.cubicTo(FrameAt(r, 0.4, 0.95), FrameAt(r, 0.3, 0.4), FrameAt(r, 0.6, 0.42));
    p.drawPath(cable);
    p.setBrush(c);
    p.drawRect(FrameSub(r, 0.6, 0.3, 0.22, 0.24));
    p.drawLine(FrameAt(r, 0.82, 0.36), FrameAt(r, 0.96, 0.36));
    p.drawLine(FrameAt(r, 0.82, 0.48), FrameAt(r, 0.96, 0.48));
}

void FrameSymChip(QPainter& p, const QRectF& r, const QColor& c)
{
    // A dark square with three pins on each side at 0.34, 0.50 and 0.66 of the square.
    FrameStroke(p, c, 1.5);
    p.setBrush(QColor(60, 66, 76));
    p.drawRect(FrameSub(r, 0.24, 0.24, 0.52, 0.52));
    for (int i = 0; i < 3; ++i) {
        const qreal t = 0.34 + i * 0.16;
        p.drawLine(FrameAt(r, t, 0.08), FrameAt(r, t, 0.24));
        p.drawLine(FrameAt(r, t, 0.76), FrameAt(r, t, 0.92));
        p.drawLine(FrameAt(r, 0.08, t), FrameAt(r, 0.24, t));
        p.drawLine(FrameAt(r, 0.76, t), FrameAt(r, 0.92, t));
    }
}

void FrameSymPlug(QPainter& p, const QRectF& r, const QColor& c)
{
    // A filled plug body with two prongs above and a cable stub below.
    FrameStroke(p, c, 2);
    p.setBrush(c);
    p.drawRoundedRect(FrameSub(r, 0.28, 0.34, 0.44, 0.36), 2, 2);
    p.drawLine(FrameAt(r, 0.4, 0.1), FrameAt(r, 0.4, 0.34));
    p.drawLine(FrameAt(r, 0.6, 0.1), FrameAt(r, 0.6, 0.34));
    p.drawLine(FrameAt(r, 0.5, 0.7), FrameAt(r, 0.5, 0.94));
}

void FrameSymFolder(QPainter& p, const QRectF& r, const QColor& c)
{
    // The folder's back is drawn first; the lighter front flap is drawn over it, leaning right.
    FrameStroke(p, c, 1.5);
    QPainterPath folder;
    folder.moveTo(FrameAt(r, 0.06, 0.84));
    folder.lineTo(FrameAt(r, 0.06, 0.2));
    folder.lineTo(FrameAt(r, 0.36, 0.2));
    folder.lineTo(FrameAt(r, 0.44, 0.3));
    folder.lineTo(FrameAt(r, 0.86, 0.3));
    folder.lineTo(FrameAt(r, 0.86, 0.84));
    folder.closeSubpath();
    p.setBrush(QColor(250, 210, 100));
    p.drawPath(folder);
    QPolygonF open;
    open << FrameAt(r, 0.06, 0.84) << FrameAt(r, 0.2, 0.44) << FrameAt(r, 0.98, 0.44) << FrameAt(r, 0.86, 0.84);
    p.setBrush(QColor(250, 228, 150));
    p.drawPolygon(open);
}

void FrameSymFloppy(QPainter& p, const QRectF& r, const QColor& c)
{
    // A blue square with a white shutter at the top and a white label at the bottom.
    FrameStroke(p, c, 1.5);
    p.setBrush(ART_ACCENT);
    p.drawRoundedRect(FrameSub(r, 0.1, 0.1, 0.8, 0.8), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(FrameSub(r, 0.26, 0.1, 0.48, 0.28));
    p.drawRect(FrameSub(r, 0.22, 0.56, 0.56, 0.34));
}

void FrameSymBin(QPainter& p, const QRectF& r, const QColor& c)
{
    // A lid line and a handle, then a tapered can with two grooves.
    FrameStroke(p, c, 1.5);
    p.drawLine(FrameAt(r, 0.14, 0.22), FrameAt(r, 0.86, 0.22));
    p.drawLine(FrameAt(r, 0.4, 0.1), FrameAt(r, 0.6, 0.1));
    QPolygonF can;
    can << FrameAt(r, 0.22, 0.26) << FrameAt(r, 0.78, 0.26) << FrameAt(r, 0.7, 0.92) << FrameAt(r, 0.3, 0.92);
    p.setBrush(QColor(200, 206, 214));
    p.drawPolygon(can);
    p.drawLine(FrameAt(r, 0.42, 0.38), FrameAt(r, 0.42, 0.8));
    p.drawLine(FrameAt(r, 0.58, 0.38), FrameAt(r, 0.58, 0.8));
}

void FrameSymNewFile(QPainter& p, const QRectF& r, const QColor& c)
{
    // The sheet takes the left 90 percent; a green plus overlaps its lower right.
    FrameSymPaper(p, FrameSub(r, 0, 0, 0.9, 1), c);
    p.setPen(ArtPen(ART_GOOD, 2.5));
    p.drawLine(FrameAt(r, 0.72, 0.6), FrameAt(r, 0.72, 0.96));
    p.drawLine(FrameAt(r, 0.54, 0.78), FrameAt(r, 0.9, 0.78));
}

void FrameSymRename(QPainter& p, const QRectF& r, const QColor& c)
{
    // A text field with a cursor line, and a pencil drawn into the upper right.
    FrameStroke(p, c, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(FrameSub(r, 0.04, 0.5, 0.7, 0.3));
    p.setPen(ArtPen(c, 1));
    p.drawLine(FrameAt(r, 0.14, 0.58), FrameAt(r, 0.14, 0.72));
    FrameSymPencil(p, FrameSub(r, 0.4, 0, 0.6, 0.6), c);
}

void FrameSymRestore(QPainter& p, const QRectF& r, const QColor& c)
{
    // A smaller sheet and a green arc arrow from 180 degrees running 230 counter-clockwise around
    // its lower right.
    FrameSymPaper(p, FrameSub(r, 0.1, 0.1, 0.7, 0.8), c);
    ArtArcArrow(p, FrameAt(r, 0.62, 0.62), r.width() * 0.28, 180, 230, ART_GOOD, 2);
}

void FrameSymSensor(QPainter& p, const QRectF& r, const QColor& c)
{
    // A dark body with a red window near the top and a light blue display below it.
    ArtSmooth(p);
    p.setPen(ArtPen(c, 1.2));
    p.setBrush(QColor(60, 66, 76));
    p.drawRoundedRect(FrameSub(r, 0.18, 0.12, 0.64, 0.76), 2, 2);
    p.setBrush(QColor(230, 40, 40));
    p.drawEllipse(FrameAt(r, 0.5, 0.36), r.width() * 0.1, r.width() * 0.1);
    p.setBrush(QColor(130, 200, 250));
    p.drawRect(FrameSub(r, 0.3, 0.58, 0.4, 0.16));
}

void FrameSymSensorCable(QPainter& p, const QRectF& r, const QColor& c)
{
    // The sensor takes the upper-left part of the square; a cable curves from its foot to the
    // right.
    FrameSymSensor(p, FrameSub(r, 0, 0, 0.66, 0.8), c);
    FrameStroke(p, c, 1.5);
    QPainterPath cable;
    cable.moveTo(FrameAt(r, 0.33, 0.7));
    cable.cubicTo(FrameAt(r, 0.36, 0.98), FrameAt(r, 0.8, 0.98), FrameAt(r, 0.9, 0.6));
    p.drawPath(cable);
}

void FrameSymSensorBluetooth(QPainter& p, const QRectF& r, const QColor& c)
{
    // The sensor on the left, the blue rune on the upper right.
    FrameSymSensor(p, FrameSub(r, 0, 0.05, 0.66, 0.9), c);
    FrameSymBluetooth(p, FrameSub(r, 0.56, 0.1, 0.44, 0.6), ART_ACCENT);
}

void FrameSymScan(QPainter& p, const QRectF& r, const QColor& c)
{
    // The blue rune on the left, then three arcs spanning -45 to +45 degrees, each 10 percent of
    // the width larger than the last.
    FrameSymBluetooth(p, FrameSub(r, 0, 0.15, 0.5, 0.7), ART_ACCENT);
    FrameStroke(p, c, 1.5);
    for (int i = 0; i < 3; ++i)
        p.drawArc(FrameSub(r, 0.2 - i * 0.1, 0.3 - i * 0.1, 0.6 + i * 0.2, 0.4 + i * 0.2), -45 * 16, 90 * 16);
}

void FrameSymNewSensor(QPainter& p, const QRectF& r, const QColor& c)
{
    // The sensor with the rune, shrunk to 85 percent, and a green plus at the lower right.
    FrameSymSensorBluetooth(p, FrameSub(r, 0, 0, 0.85, 0.85), c);
    p.setPen(ArtPen(ART_GOOD, 2.5));
    p.drawLine(FrameAt(r, 0.8, 0.6), FrameAt(r, 0.8, 0.98));
    p.drawLine(FrameAt(r, 0.61, 0.79), FrameAt(r, 0.99, 0.79));
}

void FrameSymCrosshair(QPainter& p, const QRectF& r, const QColor& c, bool relative)
{
    // Cross lines and a ring; the relative view adds a red arrow from the centre, the absolute
    // view a red dot in the upper right.
    FrameStroke(p, c, 1.5);
    p.drawLine(FrameAt(r, 0.06, 0.5), FrameAt(r, 0.94, 0.5));
    p.drawLine(FrameAt(r, 0.5, 0.06), FrameAt(r, 0.5, 0.94));
    p.drawEllipse(FrameSub(r, 0.24, 0.24, 0.52, 0.52));
    if (relative) {
        ArtArrow(p, r.center(), FrameAt(r, 0.84, 0.16), ART_BAD, 1.8);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(ART_BAD);
        p.drawEllipse(FrameAt(r, 0.66, 0.34), r.width() * 0.09, r.width() * 0.09);
    }
}

void FrameSymXYAbsolute(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameSymCrosshair(p, r, c, false);
}

void FrameSymXYRelative(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameSymCrosshair(p, r, c, true);
}

void FrameSymCalculator(QPainter& p, const QRectF& r, const QColor& c)
{
    // A dark body, a light display, and a 3 x 3 grid of white keys 0.16 apart.
    FrameStroke(p, c, 1.5);
    p.setBrush(QColor(90, 98, 110));
    p.drawRoundedRect(FrameSub(r, 0.18, 0.06, 0.64, 0.88), 2, 2);
    p.setBrush(QColor(200, 230, 200));
    p.drawRect(FrameSub(r, 0.28, 0.14, 0.44, 0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(FrameAt(r, 0.28 + col * 0.16, 0.44 + row * 0.16), QSizeF(r.width() * 0.1, r.height() * 0.1)));
}

void FrameSymGraph(QPainter& p, const QRectF& r, const QColor& c)
{
    // Two axes and a green falling curve.
    FrameStroke(p, c, 1.5);
    p.drawLine(FrameAt(r, 0.1, 0.06), FrameAt(r, 0.1, 0.9));
    p.drawLine(FrameAt(r, 0.1, 0.9), FrameAt(r, 0.96, 0.9));
    p.setPen(ArtPen(ART_GOOD, 1.8));
    QPainterPath curve;
    curve.moveTo(FrameAt(r, 0.14, 0.2));
    curve.cubicTo(FrameAt(r, 0.5, 0.24), FrameAt(r, 0.7, 0.4), FrameAt(r, 0.92, 0.8));
    p.drawPath(curve);
}

void FrameSymScreen(QPainter& p, const QRectF& r, const QColor& c)
{
    // A monitor face with a stand and a foot.
    FrameStroke(p, c, 1.5);
    p.setBrush(QColor(200, 220, 240));
    p.drawRoundedRect(FrameSub(r, 0.06, 0.12, 0.88, 0.6), 1.5, 1.5);
    p.drawLine(FrameAt(r, 0.5, 0.72), FrameAt(r, 0.5, 0.86));
    p.drawLine(FrameAt(r, 0.3, 0.88), FrameAt(r, 0.7, 0.88));
}

void FrameSymWorkflow(QPainter& p, const QRectF& r, const QColor& c)
{
    // Three boxes down a diagonal, joined by two thin arrows.
    FrameStroke(p, c, 1.5);
    p.setBrush(QColor(200, 220, 240));
    p.drawRect(FrameSub(r, 0.04, 0.08, 0.28, 0.24));
    p.drawRect(FrameSub(r, 0.36, 0.4, 0.28, 0.24));
    p.drawRect(FrameSub(r, 0.68, 0.72, 0.28, 0.24));
    ArtArrow(p, FrameAt(r, 0.18, 0.32), FrameAt(r, 0.36, 0.52), c, 1.2);
    ArtArrow(p, FrameAt(r, 0.5, 0.64), FrameAt(r, 0.68, 0.84), c, 1.2);
}

void FrameSymResume(QPainter& p, const QRectF& r, const QColor& c)
{
    // A sheet with a green triangle pointing right over its right side.
    FrameSymPaper(p, FrameSub(r, 0, 0, 0.75, 1), c);
    ArtTriangle(p, FrameSub(r, 0.6, 0.4, 0.36, 0.44), 3, ART_GOOD);
}

void FrameSymDiameter(QPainter& p, const QRectF& r, const QColor& c)
{
    // A circle with two blue arrows from the centre out to its left and right sides.
    FrameStroke(p, c, 1.5);
    p.drawEllipse(FrameSub(r, 0.12, 0.12, 0.76, 0.76));
    ArtArrow(p, r.center(), FrameAt(r, 0.12, 0.5), ART_ACCENT, 1.2);
    ArtArrow(p, r.center(), FrameAt(r, 0.88, 0.5), ART_ACCENT, 1.2);
}

void FrameSymRpm(QPainter& p, const QRectF& r, const QColor& c)
{
    // The upper half of a gauge; d = (-cos a, -sin a) puts tick 0 at the left end and tick 4 at
    // the right, passing over the top in 45-degree steps. The red needle points up to the right.
    FrameStroke(p, c, 1.5);
    p.drawArc(FrameSub(r, 0.06, 0.14, 0.88, 0.88), 0, 180 * 16);
    for (int i = 0; i <= 4; ++i) {
        const qreal a = M_PI * i / 4;
        const QPointF d(-qCos(a), -qSin(a));
        p.drawLine(FrameAt(r, 0.5, 0.58) + d * r.width() * 0.36, FrameAt(r, 0.5, 0.58) + d * r.width() * 0.44);
    }
    p.setPen(ArtPen(ART_BAD, 2));
    p.drawLine(FrameAt(r, 0.5, 0.58), FrameAt(r, 0.76, 0.3));
}

// A tolerance band: two limits around a centre line.
void FrameSymTolerance(QPainter& p, const QRectF& r, const QColor& c, bool symmetric)
{
    // The green band lies between the two red limits around the centre line at 0.5. The symmetric
    // band spans 0.26 to 0.74, 0.24 on each side; the other spans 0.18 to 0.78, 0.32 above the
    // line and 0.28 below it.
    FrameStroke(p, c, 1);
    p.fillRect(FrameSub(r, 0.06, symmetric ? 0.26 : 0.18, 0.88, symmetric ? 0.48 : 0.6), QColor(150, 210, 150));
    p.drawLine(FrameAt(r, 0.06, 0.5), FrameAt(r, 0.94, 0.5));
    p.setPen(ArtPen(ART_BAD, 1.5));
    p.drawLine(FrameAt(r, 0.06, symmetric ? 0.26 : 0.18), FrameAt(r, 0.94, symmetric ? 0.26 : 0.18));
    p.drawLine(FrameAt(r, 0.06, symmetric ? 0.74 : 0.78), FrameAt(r, 0.94, symmetric ? 0.74 : 0.78));
}

void FrameSymToleranceSym(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameSymTolerance(p, r, c, true);
}

void FrameSymToleranceNonSym(QPainter& p, const QRectF& r, const QColor& c)
{
    FrameSymTolerance(p, r, c, false);
}

void FrameSymTable(QPainter& p, const QRectF& r, const QColor& c)
{
    // A white table whose top quarter is filled as the header; lines at two and three quarters
    // split the rows, and one line at 40 percent splits the columns.
    FrameStroke(p, c, 1.2);
    p.setBrush(Qt::white);
    const QRectF t = FrameSub(r, 0.08, 0.14, 0.84, 0.72);
    p.drawRect(t);
    p.fillRect(QRectF(t.topLeft(), QSizeF(t.width(), t.height() / 4)), c);
    for (int i = 2; i < 4; ++i)
        p.drawLine(QPointF(t.left(), t.top() + t.height() * i / 4), QPointF(t.right(), t.top() + t.height() * i / 4));
    p.drawLine(QPointF(t.left() + t.width() * 0.4, t.top()), QPointF(t.left() + t.width() * 0.4, t.bottom()));
}

void FrameSymSign(QPainter& p, const QRectF& r, const QColor& c)
{
    // +/- : the sign convention
    FrameStroke(p, c, 2);
    // A plus at the upper left, a minus at the lower right, and a diagonal stroke between them.
    p.drawLine(FrameAt(r, 0.1, 0.3), FrameAt(r, 0.5, 0.3));
    p.drawLine(FrameAt(r, 0.3, 0.1), FrameAt(r, 0.3, 0.5));
    p.drawLine(FrameAt(r, 0.5, 0.72), FrameAt(r, 0.9, 0.72));
    p.drawLine(FrameAt(r, 0.86, 0.08), FrameAt(r, 0.14, 0.92));
}

void FrameSymApplications(QPainter& p, const QRectF& r, const QColor& c)
{
    // Four coloured tiles in a 2 x 2 grid: i % 2 gives the column and i / 2 the row.
    ArtSmooth(p);
    p.setPen(ArtPen(c, 1));
    const QColor colours[4] = { QColor(80, 130, 200), ART_FOCUS, ART_GOOD, QColor(150, 160, 175) };
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        p.drawRoundedRect(FrameSub(r, 0.08 + (i % 2) * 0.46, 0.08 + (i / 2) * 0.46, 0.38, 0.38), 1.5, 1.5);
    }
}

void FrameSymAngleUnits(QPainter& p, const QRectF& r, const QColor& c)
{
    // Two legs meeting at (0.1, 0.86). The arc's rectangle reaches past the square's left edge so
    // that its centre is that vertex, and its 50-degree span roughly matches the slanted leg in a
    // square area.
    FrameStroke(p, c, 1.6);
    p.drawLine(FrameAt(r, 0.1, 0.86), FrameAt(r, 0.92, 0.86));
    p.drawLine(FrameAt(r, 0.1, 0.86), FrameAt(r, 0.7, 0.16));
    p.drawArc(FrameSub(r, -0.3, 0.46, 0.8, 0.8), 0, 50 * 16);
}

void FrameSymResolution(QPainter& p, const QRectF& r, const QColor& c)
{
    // Nine ticks 0.11 apart along a line; ticks 0, 4 and 8 are longer, and a red triangle below
    // points up at the middle of the scale.
    FrameStroke(p, c, 1.2);
    p.drawLine(FrameAt(r, 0.06, 0.7), FrameAt(r, 0.94, 0.7));
    for (int i = 0; i <= 8; ++i)
        p.drawLine(FrameAt(r, 0.06 + i * 0.11, 0.7), FrameAt(r, 0.06 + i * 0.11, i % 4 ? 0.56 : 0.36));
    ArtTriangle(p, FrameSub(r, 0.5, 0.76, 0.16, 0.18), 0, ART_BAD);
}

void FrameSymDateTimeFormat(QPainter& p, const QRectF& r, const QColor& c)
{
    // The calendar in the top-left 72 percent, the clock over its lower right.
    FrameSymCalendar(p, FrameSub(r, 0, 0, 0.72, 0.72), c);
    p.setBrush(Qt::white);
    FrameSymClock(p, FrameSub(r, 0.42, 0.42, 0.58, 0.58), c);
}

void FrameSymMachineSetup(QPainter& p, const QRectF& r, const QColor& c)
{
    // The shafts in most of the square and a gear over the lower right.
    FrameSymShafts(p, FrameSub(r, 0, 0.12, 0.76, 0.76), c);
    FrameSymGear(p, FrameSub(r, 0.52, 0.46, 0.48, 0.48), c);
}

void FrameSymMeasure(QPainter& p, const QRectF& r, const QColor& c)
{
    // a target with the laser's spot
    FrameStroke(p, c, 1.5);
    // A white target with an inner ring and a red laser dot just off centre.
    p.setBrush(Qt::white);
    p.drawEllipse(FrameSub(r, 0.08, 0.08, 0.84, 0.84));
    p.drawEllipse(FrameSub(r, 0.3, 0.3, 0.4, 0.4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 30, 30));
    p.drawEllipse(FrameAt(r, 0.58, 0.44), r.width() * 0.09, r.width() * 0.09);
}

void FrameSymFoot(QPainter& p, const QRectF& r, const QColor& c)
{
    // A machine on two feet over the ground line, with a red arrow pushing up under the left foot.
    ArtSmooth(p);
    p.setPen(ArtPen(c, 1.2));
    p.setBrush(QColor(80, 130, 200));
    p.drawRect(FrameSub(r, 0.1, 0.14, 0.8, 0.46));
    p.setBrush(QColor(150, 160, 175));
    p.drawRect(FrameSub(r, 0.12, 0.6, 0.18, 0.16));
    p.drawRect(FrameSub(r, 0.7, 0.6, 0.18, 0.16));
    p.drawLine(FrameAt(r, 0.02, 0.9), FrameAt(r, 0.98, 0.9));
    ArtArrow(p, FrameAt(r, 0.21, 0.96), FrameAt(r, 0.21, 0.78), ART_BAD, 1.2);
}

void FrameSymResults(QPainter& p, const QRectF& r, const QColor& c)
{
    // Two axes and three bars; each bar is drawn from 0.9 of the height up by its own height, the
    // middle one yellow.
    FrameStroke(p, c, 1.5);
    p.drawLine(FrameAt(r, 0.08, 0.08), FrameAt(r, 0.08, 0.92));
    p.drawLine(FrameAt(r, 0.08, 0.92), FrameAt(r, 0.94, 0.92));
    const qreal heights[3] = { 0.4, 0.7, 0.25 };
    const QColor colours[3] = { ART_GOOD, ART_WARN, ART_GOOD };
    for (int i = 0; i < 3; ++i)
        p.fillRect(FrameSub(r, 0.2 + i * 0.26, 0.9 - heights[i], 0.18, heights[i]), colours[i]);
}

void FrameSymReportText(QPainter& p, const QRectF& r, const QColor& c)
{
    // The report with text is the plain sheet with its lines.
    FrameSymPaper(p, r, c);
}

void FrameSymReportGraph(QPainter& p, const QRectF& r, const QColor& c)
{
    // The sheet with a blue zigzag line over it.
    FrameSymPaper(p, r, c);
    p.setPen(ArtPen(ART_ACCENT, 1.5));
    p.drawLine(FrameAt(r, 0.3, 0.82), FrameAt(r, 0.46, 0.62));
    p.drawLine(FrameAt(r, 0.46, 0.62), FrameAt(r, 0.58, 0.72));
    p.drawLine(FrameAt(r, 0.58, 0.72), FrameAt(r, 0.74, 0.48));
}

void FrameSymPipe(QPainter& p, const QRectF& r, const QColor& c)
{
    // The sheet with a pipe and its stem drawn over it.
    FrameSymPaper(p, r, c);
    ArtSmooth(p);
    p.setPen(ArtPen(c, 1.2));
    p.setBrush(QColor(150, 160, 175));
    p.drawRect(FrameSub(r, 0.3, 0.56, 0.42, 0.16));
    p.drawRect(FrameSub(r, 0.46, 0.72, 0.1, 0.18));
}

void FrameSymFileInfo(QPainter& p, const QRectF& r, const QColor& c)
{
    // A sheet on the left with the blue info disc over its lower right.
    FrameSymPaper(p, FrameSub(r, 0, 0, 0.8, 1), c);
    FrameSymInfo(p, FrameSub(r, 0.5, 0.5, 0.5, 0.5), c);
}

void FrameSymSettings(QPainter& p, const QRectF& r, const QColor& c)
{
    // The gear filling the whole square.
    FrameSymGear(p, r, c);
}

// Symbols by the words of a name; the first match wins.
struct FrameSymbolRule {
    // A piece of a picture name, matched anywhere in the name.
    const char* word;
    // Draws the symbol into a square in the given stroke colour.
    FrameSymbolFn draw;
};

// Matching is by substring and the first rule that matches wins, so any word that contains another
// must come first: "timezone" before "time", "sensorbluetoothnew" before "sensorbluetooth",
// "batterycycles" before "battery", "aboutapplication" before "about" and "datetimeformat" before
// both "date" and "time". A new rule added below a shorter word it contains is never reached.
const FrameSymbolRule FRAME_SYMBOLS[] = {
    { "bluetooth_off", FrameSymBluetoothOff },
    { "bluetooth_on", FrameSymBluetooth },
    { "sensorbluetoothnew", FrameSymNewSensor },
    { "scanbluetooth", FrameSymScan },
    { "sensorbluetooth", FrameSymSensorBluetooth },
    { "sensorcable", FrameSymSensorCable },
    { "sensorselection", FrameSymSensor },
    { "sensorfirmwareupdate", FrameSymChip },
    { "sensorcheck", FrameSymSensor },
    { "xyview_absolute", FrameSymXYAbsolute },
    { "xyview_relative", FrameSymXYRelative },
    { "calculator", FrameSymCalculator },
    { "timezone", FrameSymTimeZone },
    { "datetimeformat", FrameSymDateTimeFormat },
    { "date", FrameSymCalendar },
    { "callendar", FrameSymCalendar },
    { "time", FrameSymClock },
    { "clock", FrameSymClock },
    { "languages", FrameSymGlobe },
    { "regional", FrameSymGlobe },
    { "localsettings", FrameSymGlobe },
    { "units", FrameSymRuler },
    { "printertype", FrameSymPrinter },
    { "printersettings", FrameSymPrinter },
    { "configprinters", FrameSymPrinter },
    { "papertype", FrameSymPaper },
    { "pageorientation", FrameSymOrientation },
    { "pages", FrameSymPages },
    { "brightness", FrameSymSun },
    { "contrast", FrameSymContrast },
    { "keyboardbeep", FrameSymSpeaker },
    { "turnoff", FrameSymPower },
    { "power", FrameSymPower },
    { "batterycycles", FrameSymBatteryCycles },
    { "batterytestgraph", FrameSymGraph },
    { "batteryteststart", FrameSymArrowRight },
    { "batterytestend", FrameSymCancel },
    { "batterytestreset", FrameSymRetry },
    { "battery", FrameSymBattery },
    { "aboutapplication", FrameSymInfo },
    { "about", FrameSymInfo },
    { "skedit", FrameSymPencil },
    { "renamefile", FrameSymRename },
    { "wizardnext", FrameSymArrowRight },
    { "wizardprev", FrameSymArrowLeft },
    { "wizardretry", FrameSymRetry },
    { "wizardcancel", FrameSymCross },
    { "wizardreboot", FrameSymReboot },
    { "closewindow", FrameSymCross },
    { "nextstep", FrameSymArrowRight },
    { "shaftalignment", FrameSymShafts },
    { "shaftconfiguration", FrameSymMachineSetup },
    { "shaftsettings", FrameSymMachineSetup },
    { "straightness", FrameSymStraightEdge },
    { "flatness", FrameSymGridPlane },
    { "drovak", FrameSymCrank },
    { "applicationmanager_config", FrameSymGear },
    { "applicationmanager", FrameSymApplications },
    { "applicationconfiguration", FrameSymApplications },
    { "applicationsettings", FrameSymApplications },
    { "applicationmode", FrameSymApplications },
    { "configurationdevicesettings", FrameSymScreen },
    { "configdevice", FrameSymScreen },
    { "bootupscreen", FrameSymScreen },
    { "workflow", FrameSymWorkflow },
    { "resume", FrameSymResume },
    { "couplingresolution", FrameSymResolution },
    { "defaultcouplingdiameter", FrameSymDiameter },
    { "defaultrpmvalue", FrameSymRpm },
    { "defaulttolerancetable", FrameSymTable },
    { "defaulttolerance_nonsym", FrameSymToleranceNonSym },
    { "defaulttolerance_sym", FrameSymToleranceSym },
    { "cardanangleunits", FrameSymAngleUnits },
    { "signconvention", FrameSymSign },
    { "printdocument_measurement", FrameSymReportText },
    { "printdocument_report", FrameSymReportGraph },
    { "printdocument_pipestream", FrameSymPipe },
    { "skopen", FrameSymFolder },
    { "sksave", FrameSymFloppy },
    { "skprint", FrameSymPrinter },
    { "fileinfoscreen", FrameSymFileInfo },
    { "sksettings", FrameSymSettings },
    { "deletefile", FrameSymBin },
    { "restorefile", FrameSymRestore },
    { "newfile", FrameSymNewFile },
    { "menusetup", FrameSymMachineSetup },
    { "menumeasurement", FrameSymMeasure },
    { "menuresults", FrameSymResults },
    { "menusoftfoot", FrameSymFoot },
    { "messboxyesok", FrameSymTickMark },
    { "messboxno", FrameSymCross },
    { "messboxcancel", FrameSymCancel },
};

// A linear scan of FRAME_SYMBOLS; nullptr when no word matches, which lets the icon path return
// false and leave the picture to ArtGeneric.
FrameSymbolFn FrameSymbolFor(const QString& name)
{
    for (const FrameSymbolRule& rule : FRAME_SYMBOLS)
        if (name.contains(QLatin1String(rule.word)))
            return rule.draw;
    return nullptr;
}

bool FrameSelected(const QString& name)
{
    // A name containing any one of these three words counts as selected.
    return name.contains("selected") || name.contains("seleced") || name.contains("focus");
}

// --- pieces, bars, frames ---------------------------------------------------

struct FrameFamily {
    // Matched against the start of the picture name.
    const char* prefix;
    QColor fill;
    QColor line;
    // Height in pixels of the title band along the top pieces; 0 draws none.
    int band;
    QColor bandColour;
    // True for a focus ring: no fill, and the ring is drawn twice, one pixel apart.
    bool outlineOnly;
    // Corner radius handed on to ArtFrameStyle.
    qreal radius;
};

// Nine-part frames by name prefix: the fill, and a band under the title
// where the skin's top margin holds one.
const FrameFamily FRAME_FAMILIES[] = {
    { "mv_popupyellow", QColor(255, 246, 192), QColor(150, 130, 40), 0, QColor(), false, 4 },
    { "mv_popupwhite", QColor(255, 255, 255), QColor(110, 118, 130), 0, QColor(), false, 4 },
    { "mv_submenu", QColor(232, 238, 246), QColor(70, 90, 120), 0, QColor(), false, 4 },
    { "mv_editfield", QColor(255, 255, 255), QColor(110, 118, 130), 18, QColor(214, 224, 238), false, 3 },
    { "mv_selectiontransparent", QColor(0, 0, 0, 0), ART_FOCUS, 0, QColor(), true, 3 },
    { "mv_selection", ART_FOCUS, ART_FOCUS_DARK, 0, QColor(), false, 3 },
    { "mv_hint_info2_", QColor(236, 244, 255), QColor(40, 80, 150), 34, QColor(214, 230, 252), false, 5 },
    { "mv_hint_info_", QColor(236, 244, 255), QColor(40, 80, 150), 34, QColor(214, 230, 252), false, 5 },
    { "mv_hint_warning_", QColor(255, 248, 214), QColor(150, 120, 0), 34, QColor(255, 236, 170), false, 5 },
    { "mv_hint_error_", QColor(255, 236, 236), QColor(150, 30, 30), 34, QColor(252, 214, 214), false, 5 },
    { "mv_bglasersetup_", QColor(240, 242, 246), QColor(110, 118, 130), 0, QColor(), false, 5 },
    { "mv_averagingframe", QColor(236, 242, 250), QColor(70, 90, 120), 26, QColor(176, 196, 222), false, 5 },
    { "mv_laserselectionframe", QColor(236, 242, 250), QColor(70, 90, 120), 26, QColor(176, 196, 222), false, 5 },
    { "mv_dialgaugeselectionframe", QColor(236, 242, 250), QColor(70, 90, 120), 26, QColor(176, 196, 222), false, 5 },
    { "mv_mitutoyoselectionframe", QColor(236, 242, 250), QColor(70, 90, 120), 26, QColor(176, 196, 222), false, 5 },
    { "mv_bgtitledpopup_", QColor(255, 255, 255), QColor(70, 90, 120), 24, QColor(176, 196, 222), false, 5 },
    { "mv_bg_keyboard-", QColor(70, 78, 90), QColor(40, 44, 52), 0, QColor(), false, 4 },
    { "mv_bg_calculator_", QColor(250, 250, 236), QColor(110, 118, 130), 0, QColor(), false, 4 },
    { "mv_menubackground", QColor(143, 163, 191), QColor(50, 66, 92), 21, QColor(60, 90, 140), false, 5 },
    { "mv_menuinside", QColor(236, 240, 246), QColor(90, 106, 130), 0, QColor(), false, 1 },
    { "mv_menuframe", QColor(143, 163, 191), QColor(50, 66, 92), 21, QColor(60, 90, 140), false, 5 },
};

// Matching is by prefix and the first family wins, so "mv_selectiontransparent" must stay above
// "mv_selection", which is also a prefix of it. nullptr means the frame piece is not drawn here.
const FrameFamily* FrameFamilyFor(const QString& name)
{
    for (const FrameFamily& family : FRAME_FAMILIES)
        if (name.startsWith(QLatin1String(family.prefix)))
            return &family;
    return nullptr;
}

void FrameNinePiece(QPainter& p, const QSize& size, const PictureSpec& spec, const FrameFamily& family, const QString& name)
{
    // Copies the family's look into the style that ArtFramePiece takes.
    ArtFrameStyle style;
    style.fill = family.fill;
    style.line = family.line;
    style.outlineOnly = family.outlineOnly;
    style.radius = family.radius;
    style.band = family.band;
    style.bandColour = family.bandColour;
    // The focus ring is the outer ring plus a second ring one pixel inside. The painter moves in
    // by one pixel, and the size shrinks by one per axis, only for each outer edge the piece
    // carries, and the radius drops by one (at least 1) so the two rings stay concentric. For a 6
    // x 6 top-left corner with radius 3, the inner ring is 5 x 5 at (1, 1) with radius 2.
    if (family.outlineOnly) {
        // a focus ring: two pixels of the orange
        ArtFramePiece(p, size, spec.edges, style);
        QSize inner = size;
        ArtFrameStyle second = style;
        p.save();
        p.translate((spec.edges & EDGE_LEFT) ? 1 : 0, (spec.edges & EDGE_TOP) ? 1 : 0);
        inner.rwidth() -= ((spec.edges & EDGE_LEFT) ? 1 : 0) + ((spec.edges & EDGE_RIGHT) ? 1 : 0);
        inner.rheight() -= ((spec.edges & EDGE_TOP) ? 1 : 0) + ((spec.edges & EDGE_BOTTOM) ? 1 : 0);
        second.radius = qMax<qreal>(1, style.radius - 1);
        // A piece only one pixel wide or high on an outer side has no room for the inner ring.
        if (inner.width() > 0 && inner.height() > 0)
            ArtFramePiece(p, inner, spec.edges, second);
        p.restore();
        return;
    }
    ArtFramePiece(p, size, spec.edges, style);
    // The hints' sign stands in the title band of the top-left corner.
    if (name.contains("hint_") && name.endsWith("lefttopcorner") && size.width() >= 5 && family.band > 0) {
        // Drawn only on a top-left corner piece of a hint family with a band and at least 5 pixels
        // wide. The sign's y positions (8 to 26) fit the 34-pixel band those families use.
        // Warnings and errors get an exclamation mark (bar above dot), other hints an "i" (dot
        // above bar), in the frame's line colour.
        const QRectF cell(0, 0, size.width(), family.band);
        ArtSmooth(p);
        p.setPen(Qt::NoPen);
        p.setBrush(family.line);
        const qreal x = cell.center().x() + 0.5;
        if (name.contains("warning") || name.contains("error")) {
            p.drawRoundedRect(QRectF(x - 1.5, 8, 3, 14), 1, 1);
            p.drawEllipse(QPointF(x, 26), 1.8, 1.8);
        } else {
            p.drawEllipse(QPointF(x, 10), 1.8, 1.8);
            p.drawRoundedRect(QRectF(x - 1.5, 14, 3, 13), 1, 1);
        }
    }
}

// A three-part bar; the picture's size entry says which outer sides it closes.
void FrameBarPiece(QPainter& p, const QSize& size, const PictureSpec& spec, const QString& name)
{
    ArtFrameStyle style;
    // Without a colour in the spec the bar is ART_PANEL. A translucent fill gets a fully clear
    // line so no dark edge shows, and an opaque fill gets its own colour darkened by darker(135).
    style.fill = spec.colour.isValid() ? spec.colour : ART_PANEL;
    style.line = style.fill.alpha() < 255 ? QColor(0, 0, 0, 0) : style.fill.darker(135);
    // Integer division keeps the corners inside short bars: height 10 gives radius 3, height 24 is
    // capped at 4.
    style.radius = qMin(4, size.height() / 3);
    // Names containing "transparent" ignore the spec's colour and become translucent white with a
    // lighter white line.
    if (name.contains("transparent")) {
        style.fill = QColor(255, 255, 255, 90);
        style.line = QColor(255, 255, 255, 150);
    }
    ArtFramePiece(p, size, spec.edges, style);
    // a soft highlight along the top
    if (style.fill.alpha() == 255 && size.height() > 8) {
        // Only opaque bars taller than 8 pixels get the shine. SourceAtop paints only over pixels
        // already drawn, so the highlight stays inside the rounded outline and the clear corners
        // stay clear; the gradient fades to nothing halfway down.
        QLinearGradient shine(0, 0, 0, size.height());
        shine.setColorAt(0, QColor(255, 255, 255, 90));
        shine.setColorAt(0.5, QColor(255, 255, 255, 0));
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(QRect(QPoint(0, 0), size), shine);
        p.restore();
    }
}

// --- single pictures ----------------------------------------------------------

void FrameBattery(QPainter& p, const QSize& size, const QString& name)
{
    // The body leaves about 5 pixels on the right for the terminal nub: for a 30 x 16 picture the
    // body is (1.5, 2.5, 23, 11), the nub starts at x 24.5 and the inside is (4, 5, 18, 6).
    ArtSmooth(p);
    const QRectF body(1.5, 2.5, size.width() - 7, size.height() - 5);
    p.setPen(Qt::NoPen);
    p.setBrush(ART_LINE);
    p.drawRoundedRect(QRectF(size.width() - 5.5, size.height() / 2.0 - 3.5, 4, 7), 1, 1);
    p.setPen(ArtPen(ART_LINE, 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(body, 2, 2);
    const QRectF inside = body.adjusted(2.5, 2.5, -2.5, -2.5);
    if (name.contains("external")) {
        // a mains plug in place of the charge
        const QRectF plug(inside.center().x() - 4, inside.top() + 1, 7, inside.height() - 2);
        // The external-power picture draws a plug with two prongs and a cord from the left, then
        // returns before any charge level is drawn.
        p.setPen(Qt::NoPen);
        p.setBrush(ART_ACCENT);
        p.drawRoundedRect(plug, 1.5, 1.5);
        p.fillRect(QRectF(plug.right(), plug.top() + 2, 4, 1.6), ART_ACCENT);
        p.fillRect(QRectF(plug.right(), plug.bottom() - 3.6, 4, 1.6), ART_ACCENT);
        p.setPen(ArtPen(ART_ACCENT, 1.5));
        p.drawLine(QPointF(inside.left(), plug.center().y()), QPointF(plug.left(), plug.center().y()));
        return;
    }
    // A full green charge unless the name says "warning" (yellow, 45 percent) or "critical" (red,
    // 15 percent); "warning" is tested first, so a name with both is yellow.
    QColor fill = ART_GOOD;
    qreal level = 1.0;
    if (name.contains("warning")) {
        fill = ART_WARN;
        level = 0.45;
    } else if (name.contains("critical")) {
        fill = ART_BAD;
        level = 0.15;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRect(QRectF(inside.topLeft(), QSizeF(inside.width() * level, inside.height())));
}

// The empty box or circle is always drawn; a name containing "mark" adds the blue dot for a radio
// button or the blue tick for a check box.
void FrameCheck(QPainter& p, const QSize& size, const QString& name, bool round)
{
    ArtSmooth(p);
    const QRectF box(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient face(0, 0, 0, size.height());
    face.setColorAt(0, QColor(236, 240, 245));
    face.setColorAt(1, Qt::white);
    p.setPen(QPen(ART_LINE, 1));
    p.setBrush(face);
    if (round)
        p.drawEllipse(box);
    else
        p.drawRoundedRect(box, 2, 2);
    if (!name.contains("mark"))
        return;
    if (round) {
        p.setPen(Qt::NoPen);
        p.setBrush(ART_ACCENT);
        p.drawEllipse(box.center(), size.width() * 0.25, size.height() * 0.25);
    } else {
        ArtTick(p, box.adjusted(2, 2, -2, -2), ART_ACCENT, 2);
    }
}

void FrameMessageIcon(QPainter& p, const QSize& size, const QString& name)
{
    ArtSmooth(p);
    const QRectF r(1, 1, size.width() - 2, size.height() - 2);
    // The first of "stop", "exclamation" and "question" found picks the sign; any other name gets
    // the blue "i".
    if (name.contains("stop")) {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Vertices at 22.5 + 45 i degrees put flat edges at the top, bottom and sides; a white
            // bar, 9 pixels in from each side, crosses the middle.
            const double a = (22.5 + 45.0 * i) * M_PI / 180.0;
            octagon << QPointF(r.center().x() + r.width() / 2 * qCos(a), r.center().y() + r.height() / 2 * qSin(a));
        }
        p.setPen(QPen(QColor(120, 0, 0), 1));
        p.setBrush(QColor(210, 30, 30));
        p.drawPolygon(octagon);
        p.setPen(ArtPen(Qt::white, 3));
        p.drawLine(QPointF(r.left() + 9, r.center().y()), QPointF(r.right() - 9, r.center().y()));
        return;
    }
    if (name.contains("exclamation")) {
        QPolygonF triangle;
        // A yellow triangle with its apex at the top centre, an exclamation bar below the apex and
        // a dot near the base.
        triangle << QPointF(r.center().x(), r.top() + 1) << QPointF(r.right(), r.bottom() - 1)
                 << QPointF(r.left(), r.bottom() - 1);
        p.setPen(QPen(QColor(120, 100, 0), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(250, 210, 40));
        p.drawPolygon(triangle);
        p.setPen(Qt::NoPen);
        p.setBrush(ART_LINE);
        p.drawRoundedRect(QRectF(r.center().x() - 1.6, r.top() + 9, 3.2, 11), 1.2, 1.2);
        p.drawEllipse(QPointF(r.center().x(), r.bottom() - 5), 1.9, 1.9);
        return;
    }
    p.setPen(QPen(QColor(20, 60, 130), 1));
    p.setBrush(QColor(50, 110, 200));
    p.drawEllipse(r);
    // Both remaining signs share the blue disc; "question" draws a hook of two cubic curves and a
    // dot, any other name a dot above a bar.
    if (name.contains("question")) {
        p.setPen(ArtPen(Qt::white, 3));
        p.setBrush(Qt::NoBrush);
        QPainterPath hook;
        hook.moveTo(r.center() + QPointF(-5, -5));
        hook.cubicTo(r.center() + QPointF(-5, -12), r.center() + QPointF(6, -12), r.center() + QPointF(5, -5));
        hook.cubicTo(r.center() + QPointF(4, -1), r.center() + QPointF(0, 0), r.center() + QPointF(0, 4));
        p.drawPath(hook);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(r.center() + QPointF(0, 9), 2, 2);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(r.center() + QPointF(0, -8), 2.2, 2.2);
        p.drawRoundedRect(QRectF(r.center().x() - 1.8, r.center().y() - 3, 3.6, 12), 1.2, 1.2);
    }
}

// A hardware key of the status bar: its legend as the keypad prints it.
void FrameStatusKey(QPainter& p, const QSize& size, const QString& name)
{
    // The key face is drawn for every key; the legend is chosen by the name's ending, in the order
    // enter, back, menu, clr, then a direction.
    ArtSmooth(p);
    QLinearGradient face(0, 0, 0, size.height());
    face.setColorAt(0, QColor(250, 250, 250));
    face.setColorAt(1, QColor(206, 210, 216));
    p.setPen(QPen(ART_LINE, 1));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
    const QRectF r(2, 2, size.width() - 4, size.height() - 4);
    if (name.endsWith("enter")) {
        // the return arrow
        p.setPen(ArtPen(ART_LINE, 1.5));
        // A stroke down the right side, then an arrow left along the middle, forming the return
        // arrow's bend.
        p.drawLine(QPointF(r.right() - 1, r.top() + 1), QPointF(r.right() - 1, r.center().y() + 1));
        ArtArrow(p, QPointF(r.right() - 1, r.center().y() + 1), QPointF(r.left(), r.center().y() + 1), ART_LINE, 1.5);
        return;
    }
    if (name.endsWith("back")) {
        // A small arc of radius 4 from 10 degrees running 200 counter-clockwise.
        ArtArcArrow(p, QPointF(r.center().x(), r.center().y() + 1), 4, 10, 200, ART_LINE, 1.5);
        return;
    }
    if (name.endsWith("menu")) {
        p.setPen(ArtPen(ART_LINE, 1.5));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(r.left() + 2, r.top() + 2 + i * 3.5), QPointF(r.right() - 2, r.top() + 2 + i * 3.5));
        return;
    }
    if (name.endsWith("clr")) {
        // The rectangle widens by one pixel each side so the C is fitted to a slightly wider area.
        ArtLabel(p, r.adjusted(-1, 0, 1, 0), QStringLiteral("C"), ART_LINE, 10, true);
        return;
    }
    // The direction is taken from the word the name ends with; with none of the four the triangle
    // points right.
    static const char* const words[4] = { "up", "down", "left", "right" };
    int direction = 3;
    for (int i = 0; i < 4; ++i)
        if (name.endsWith(QLatin1String(words[i])))
            direction = i;
    ArtTriangle(p, QRectF(4.5, 3.5, size.width() - 9, size.height() - 7), direction, ART_LINE);
}

// Takes the third underscore-separated field of the name and looks for an exact match:
// "mv_calckey_plus_focused" splits into "mv", "calckey", "plus", "focused" and gives "+". A name
// with fewer than three fields or an unknown word gives an empty string, which leaves the key
// blank.
QString FrameCalculatorSymbol(const QString& name)
{
    static const struct {
        const char* word;
        const char16_t* symbol;
    } symbols[] = { { "ac", u"AC" }, { "cos", u"cos" }, { "equal", u"=" }, { "ln", u"ln" }, { "log", u"log" },
        { "divide", u"\u00F7" }, { "mc", u"MC" }, { "minus", u"\u2212" }, { "mplus", u"M+" }, { "mr", u"MR" },
        { "multiply", u"\u00D7" }, { "pi", u"\u03C0" }, { "plus", u"+" }, { "precent", u"%" },
        { "root", u"\u221A" }, { "sin", u"sin" }, { "tan", u"tan" }, { "x2", u"x\u00B2" } };
    const QStringList words = name.split('_');
    const QString word = words.size() > 2 ? words.at(2) : QString();
    for (const auto& entry : symbols)
        if (word == QLatin1String(entry.word))
            return QString::fromUtf16(entry.symbol);
    return QString();
}

// A key: a calculator key with its symbol, or a plain key cell of the
// on-screen keyboard (the keyboard writes the letter itself); orange while
// focused, faded while disabled.
void FrameKey(QPainter& p, const QSize& size, const QString& name)
{
    // Focus and disabled come from the name's ending and the calculator look from its prefix.
    // Focus wins over the dark calculator face; disabled only fades the plain key's face, while
    // any disabled key gets the grey outline.
    const bool focused = name.endsWith(QLatin1String("focused"));
    const bool disabled = name.endsWith(QLatin1String("disabled"));
    const bool calculator = name.startsWith(QLatin1String("mv_calckey"));
    ArtSmooth(p);
    QLinearGradient face(0, 0, 0, size.height());
    if (focused) {
        face.setColorAt(0, ART_FOCUS.lighter(120));
        face.setColorAt(1, ART_FOCUS);
    } else if (calculator) {
        face.setColorAt(0, QColor(120, 128, 140));
        face.setColorAt(1, QColor(86, 94, 106));
    } else {
        face.setColorAt(0, disabled ? QColor(226, 228, 232) : QColor(252, 252, 252));
        face.setColorAt(1, disabled ? QColor(210, 212, 216) : QColor(218, 222, 228));
    }
    p.setPen(QPen(focused ? ART_FOCUS_DARK : disabled ? QColor(170, 174, 180) : ART_LINE, 1));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 2, size.height() - 2), 3, 3);
    // Plain keys of the on-screen keyboard get no text; only calculator keys draw their symbol.
    if (!calculator)
        return;
    const QString symbol = FrameCalculatorSymbol(name);
    // Symbols of two or more characters start at 9 pixels, single characters at 13, both fitted to
    // the width less 3. The text is black on the orange focus face and white on the dark face.
    p.setFont(ArtFittingFont(symbol, symbol.size() > 1 ? 9 : 13, size.width() - 3, true));
    p.setPen(focused ? Qt::black : Qt::white);
    p.drawText(QRect(0, 0, size.width() - 1, size.height() - 1), Qt::AlignCenter, symbol);
}

// Arrows: scroll arrows, popup arrows, the submenu's arrow, the syllable
// line's arrows.
void FrameArrow(QPainter& p, const QSize& size, const QString& name, int direction)
{
    static const char* const words[4] = { "up", "down", "left", "right" };
    // Only when the spec gives no direction: the direction word found furthest right in the name
    // wins, and with none the arrow points right.
    if (direction < 0) {
        int at = -1;
        direction = 3;
        for (int i = 0; i < 4; ++i) {
            const int found = name.lastIndexOf(QLatin1String(words[i]));
            if (found > at) {
                at = found;
                direction = i;
            }
        }
    }
    // Colour precedence is selected, then disabled, then active, then the plain line colour.
    QColor colour = ART_LINE;
    if (FrameSelected(name))
        colour = ART_FOCUS;
    else if (name.contains("disabled"))
        colour = QColor(190, 194, 200);
    else if (name.contains("active"))
        colour = ART_ACCENT;
    if (name.contains("listscroll")) {
        // a round button with the triangle
        ArtSmooth(p);
        // List scroll arrows are a round button: a disc inset 3 pixels, with the triangle inset 28
        // percent across and 30 percent down; selected buttons are orange with a white triangle.
        const QRectF disc = ArtIconArea(size, 3);
        p.setPen(QPen(FrameSelected(name) ? ART_FOCUS_DARK : ART_LINE_LIGHT, 1));
        p.setBrush(FrameSelected(name) ? ART_FOCUS : QColor(236, 240, 246));
        p.drawEllipse(disc);
        ArtTriangle(p, disc.adjusted(disc.width() * 0.28, disc.height() * 0.3, -disc.width() * 0.28, -disc.height() * 0.3),
            direction, FrameSelected(name) ? Qt::white : ART_LINE);
        return;
    }
    // Up and down triangles fill the picture less a 1-pixel border. Left and right triangles use
    // an area twice as tall as the picture is wide, centred vertically: for an 8 x 30 picture that
    // is (1, 8, 6, 14), centred on y 15.
    const QRectF r = direction < 2 ? QRectF(1, 1, size.width() - 2, size.height() - 2)
                                   : QRectF(1, size.height() / 2.0 - size.width() + 1, size.width() - 2, 2 * size.width() - 2);
    ArtTriangle(p, r, direction, colour);
}

// The dial of the required angle: a ring with a tick every 30 degrees.
void FrameDial(QPainter& p, const QSize& size)
{
    // 36 ticks every 10 degrees; every third one (each 30 degrees) is darker, thicker and starts
    // further in, at 80 percent of the radius instead of 88. The inner ring sits at 62 percent.
    ArtSmooth(p);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const qreal radius = qMin(size.width(), size.height()) / 2.0 - 2;
    QRadialGradient face(c, radius);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor(214, 222, 232));
    p.setPen(QPen(ART_LINE, 2));
    p.setBrush(face);
    p.drawEllipse(c, radius, radius);
    p.setPen(ArtPen(ART_LINE_LIGHT, 1));
    p.drawEllipse(c, radius * 0.62, radius * 0.62);
    for (int i = 0; i < 36; ++i) {
        const qreal a = M_PI * 2 * i / 36;
        const QPointF d(qCos(a), qSin(a));
        const bool major = i % 3 == 0;
        p.setPen(ArtPen(major ? ART_LINE : ART_LINE_LIGHT, major ? 2 : 1));
        p.drawLine(c + d * radius * (major ? 0.8 : 0.88), c + d * radius * 0.96);
    }
}

// The time editor's clock face: its centre lies where the editor draws the
// hands, (66, 54) of the picture, and the face ends above the focus frame
// of the time fields (34 pixels below the centre).
void FrameClockFace(QPainter& p, const QSize& size)
{
    // The radius is at most 33 so the face ends 33 pixels below the fixed centre, just above the
    // focus frame the comment above places 34 pixels down. Narrower pictures shrink it to half the
    // width less 2.
    ArtSmooth(p);
    const QPointF c(66, 54);
    const qreal radius = qMin(33.0, size.width() / 2.0 - 2);
    QRadialGradient face(c, radius);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor(222, 228, 238));
    p.setPen(QPen(ART_LINE, 2));
    p.setBrush(face);
    p.drawEllipse(c, radius, radius);
    // 60 minute ticks; every fifth one is an hour tick, darker and starting at 82 percent of the
    // radius.
    for (int i = 0; i < 60; ++i) {
        const qreal a = M_PI * 2 * i / 60;
        const QPointF d(qCos(a), qSin(a));
        const bool hour = i % 5 == 0;
        p.setPen(ArtPen(hour ? ART_LINE : ART_LINE_LIGHT, hour ? 2 : 1));
        p.drawLine(c + d * radius * (hour ? 0.82 : 0.9), c + d * radius * 0.95);
    }
    // 12, 3, 6 and 9 inside the hour ticks, beyond the longest hand
    const QString numbers[4] = { QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("9"),
        QStringLiteral("12") };
    // Angle i times 90 degrees goes right, down, left, up, because screen y grows downwards, which
    // is why the numbers are listed 3, 6, 9, 12. They sit at 70 percent of the radius, inside the
    // hour ticks.
    for (int i = 0; i < 4; ++i) {
        const qreal a = M_PI / 2 * i;
        const QPointF at = c + QPointF(qCos(a), qSin(a)) * radius * 0.7;
        ArtLabel(p, QRectF(at.x() - 8, at.y() - 6, 16, 12), numbers[i], ART_LINE, 9, true);
    }
}

// The battery test's empty graph: the axes alone, where the graph widget
// plots (from x 45, from 100 % at y 15 down to 0 % at 30 pixels above the
// bottom, its labels left of and below them). The curve comes from the
// readings only, so an empty test shows none.
void FrameBatteryGraphAxes(QPainter& p, const QSize& size)
{
    const int left = 40;
    const int top = 8;
    const int bottom = size.height() - 28;
    const int right = size.width() - 8;
    p.fillRect(QRect(left, top, 2, bottom - top + 2), ART_LINE);
    p.fillRect(QRect(left, bottom, right - left, 2), ART_LINE);
    ArtTriangle(p, QRectF(left - 3, top - 6, 8, 6), 0, ART_LINE);
    ArtTriangle(p, QRectF(right, bottom - 3, 6, 8), 3, ART_LINE);
}

// The date editor's calendar behind the month's name and the table of
// days (at (9, 25) of the picture, rows of 15 and a name column of 52):
// Sunday's row is red, for its white name and the black days over it.
void FrameCalendar(QPainter& p, const QSize& size)
{
    // A white rounded card with a 20-pixel light header band for the month's name.
    ArtSmooth(p);
    const QRectF card(0.5, 0.5, size.width() - 1, size.height() - 1);
    p.setPen(QPen(ART_LINE_LIGHT, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 226, 240));
    p.drawRoundedRect(QRectF(1, 1, size.width() - 2, 20), 4, 4);
    // The table starts at (9, 25): the grey name column is 52 wide and six rows of 15 tall,
    // reaching y 115. The seventh row, y 115 to 130, is the Sunday row: pale red across, with a
    // strong red name cell. The right end is capped at 215 pixels after the left or 4 pixels
    // inside the picture.
    const qreal left = 9;
    const qreal top = 25;
    const qreal names = 52;
    const qreal row = 15;
    const qreal right = qMin<qreal>(size.width() - 4, left + 215);
    p.setBrush(ART_PANEL);
    p.drawRect(QRectF(left, top, names, row * 6));
    p.setBrush(QColor(250, 214, 208));
    p.drawRect(QRectF(left, top + row * 6, right - left, row));
    p.setBrush(QColor(196, 52, 40));
    p.drawRect(QRectF(left, top + row * 6, names, row));
    p.setPen(QPen(ART_LINE_LIGHT, 1));
    // Five separators 26 pixels apart after the name column, at x 87.5, 113.5 and so on, stopping
    // 2 pixels short of the table's top and bottom.
    for (int week = 1; week < 6; ++week) {
        const qreal x = left + names + 26 * week + 0.5;
        p.drawLine(QPointF(x, top + 2), QPointF(x, top + row * 6 - 2));
    }
}

// A sensor of the sensor check: the sensor head on its bracket, with the
// state of the check.
void FrameSensorCheck(QPainter& p, const QSize& size, const QString& name)
{
    // The head is 52 percent of the picture, centred horizontally and near the top; the stem and
    // the base bracket are drawn before it so the head covers their joins.
    ArtSmooth(p);
    const QRectF head(size.width() * 0.24, size.height() * 0.16, size.width() * 0.52, size.height() * 0.52);
    p.setPen(QPen(ART_LINE, 1.5));
    p.setBrush(QColor(150, 160, 175));
    p.drawRect(QRectF(head.center().x() - 6, head.bottom(), 12, size.height() * 0.22));
    p.drawRoundedRect(QRectF(head.left() - 12, size.height() * 0.86, head.width() + 24, 8), 2, 2);
    QLinearGradient body(head.topLeft(), head.bottomLeft());
    body.setColorAt(0, QColor(84, 92, 104));
    body.setColorAt(1, QColor(40, 44, 52));
    p.setBrush(body);
    p.drawRoundedRect(head, 6, 6);
    p.setBrush(QColor(130, 200, 250));
    p.drawRoundedRect(QRectF(head.left() + 10, head.top() + 12, head.width() - 20, head.height() * 0.34), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 30, 30));
    p.drawEllipse(QPointF(head.center().x(), head.bottom() - 16), 5, 5);
    // The cable is drawn for names containing "connected" (which includes "otherconnected"),
    // ending in "ok" or containing "nocalibration".
    const bool connected = name.contains("connected") || name.endsWith("ok") || name.contains("nocalibration");
    if (connected) {
        // the cable into the head's side
        p.setPen(ArtPen(ART_LINE, 3));
        p.setBrush(Qt::NoBrush);
        QPainterPath cable;
        cable.moveTo(head.right(), head.center().y());
        cable.cubicTo(QPointF(size.width() - 4, head.center().y()), QPointF(size.width() - 30, size.height() - 8),
            QPointF(size.width() - 4, size.height() - 4));
        p.drawPath(cable);
    }
    // A 40 x 40 badge at the top right; the name picks one, in the order ok, oldsoft,
    // nocalibration, otherconnected. A name matching none shows the sensor without a badge.
    const QRectF badge(size.width() - 44, 4, 40, 40);
    if (name.endsWith("ok")) {
        p.setPen(Qt::NoPen);
        p.setBrush(ART_GOOD);
        p.drawEllipse(badge);
        ArtTick(p, badge.adjusted(9, 9, -9, -9), Qt::white, 4);
    } else if (name.contains("oldsoft")) {
        p.setPen(Qt::NoPen);
        p.setBrush(ART_ACCENT);
        p.drawEllipse(badge);
        ArtArrow(p, QPointF(badge.center().x(), badge.bottom() - 8), QPointF(badge.center().x(), badge.top() + 7),
            Qt::white, 4);
    } else if (name.contains("nocalibration")) {
        QPolygonF triangle;
        triangle << QPointF(badge.center().x(), badge.top()) << badge.bottomRight() << badge.bottomLeft();
        p.setPen(QPen(QColor(120, 100, 0), 1));
        p.setBrush(ART_WARN);
        p.drawPolygon(triangle);
        p.setPen(Qt::NoPen);
        p.setBrush(ART_LINE);
        p.drawRoundedRect(QRectF(badge.center().x() - 2, badge.top() + 12, 4, 15), 1.5, 1.5);
        p.drawEllipse(QPointF(badge.center().x(), badge.bottom() - 6), 2.5, 2.5);
    } else if (name.contains("otherconnected")) {
        p.setPen(Qt::NoPen);
        p.setBrush(ART_BAD);
        p.drawEllipse(badge);
        ArtCross(p, badge.adjusted(11, 11, -11, -11), Qt::white, 4);
    }
}

// The sensor firmware wizard's step pictures (150 x 170, drawn over each
// other from the same corner): the cable check, the writing, the outcome.
void FrameWizardStep(QPainter& p, const QSize& size, const QString& name)
{
    ArtSmooth(p);
    const QRectF area(4, 4, size.width() - 8, size.height() - 8);
    const QRectF symbol(area.center().x() - 44, area.top() + 20, 88, 88);
    // These two results are overlays for the cable picture and return before the card is drawn.
    // The error case must be tested first, because "nosensorconnected" also contains
    // "sensorconnected".
    if (name.contains("nosensorconnected") || name.contains("sensorconnectionerror")) {
        // over the cable picture: a red cross on the plug
        const QRectF badge(area.right() - 46, area.bottom() - 56, 44, 44);
        // A red badge with a white cross near the bottom right, where the plug sits in the cable
        // picture.
        p.setPen(Qt::NoPen);
        p.setBrush(ART_BAD);
        p.drawEllipse(badge);
        ArtCross(p, badge.adjusted(12, 12, -12, -12), Qt::white, 4);
        return;
    }
    // The same place as the error badge, in green with a tick.
    if (name.contains("sensorconnected")) {
        const QRectF badge(area.right() - 46, area.bottom() - 56, 44, 44);
        p.setPen(Qt::NoPen);
        p.setBrush(ART_GOOD);
        p.drawEllipse(badge);
        ArtTick(p, badge.adjusted(10, 10, -10, -10), Qt::white, 4);
        return;
    }
    // a light card under each whole step picture
    p.setPen(QPen(ART_LINE_LIGHT, 1));
    // A translucent white card under the whole step picture; the step is then chosen by the first
    // of welcome, cablecheck, flash, complete and failure found in the name.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(area, 6, 6);
    if (name.contains("welcome")) {
        FrameSymSensor(p, symbol.adjusted(4, 0, -4, 0), ART_LINE);
        FrameSymChip(p, QRectF(area.left() + 10, area.bottom() - 54, 44, 44), ART_LINE);
        ArtArrow(p, QPointF(area.left() + 60, area.bottom() - 32), QPointF(area.right() - 30, area.bottom() - 32),
            ART_ACCENT, 3);
    } else if (name.contains("cablecheck")) {
        FrameSymSensor(p, symbol, ART_LINE);
        FrameSymCable(p, QRectF(area.left() + 10, area.bottom() - 54, 44, 44), ART_LINE);
        FrameSymPlug(p, QRectF(area.left() + 58, area.bottom() - 54, 44, 44), ART_LINE);
    } else if (name.contains("flash")) {
        FrameSymChip(p, symbol, ART_LINE);
        ArtArrow(p, QPointF(area.left() + 20, area.bottom() - 26), QPointF(area.right() - 20, area.bottom() - 26),
            ART_FOCUS, 4);
    } else if (name.contains("complete")) {
        FrameSymChip(p, symbol.adjusted(10, 10, -10, -10), ART_LINE);
        const QRectF badge(area.center().x() - 24, area.bottom() - 56, 48, 48);
        p.setPen(Qt::NoPen);
        p.setBrush(ART_GOOD);
        p.drawEllipse(badge);
        ArtTick(p, badge.adjusted(11, 11, -11, -11), Qt::white, 4);
    } else if (name.contains("failure")) {
        FrameSymChip(p, symbol.adjusted(10, 10, -10, -10), ART_LINE);
        const QRectF badge(area.center().x() - 24, area.bottom() - 56, 48, 48);
        p.setPen(Qt::NoPen);
        p.setBrush(ART_BAD);
        p.drawEllipse(badge);
        ArtCross(p, badge.adjusted(14, 14, -14, -14), Qt::white, 4);
    }
}

// The wizard's title band behind the white title at the right, and a thin
// frame around the step column.
void FrameWizardTitle(QPainter& p, const QSize& size)
{
    // The band starts at x 146 and ends one pixel before the right edge, 3 pixels short of the
    // picture's height.
    ArtSmooth(p);
    ArtTitleBand(p, QRectF(146, 0.5, size.width() - 147, size.height() - 3));
}

// Two pictures share this: the empty trough with an outline, and the green fill drawn 1 pixel
// inside it without an outline, so it can be laid into the trough.
void FrameProgress(QPainter& p, const QSize& size, bool fill)
{
    ArtSmooth(p);
    const QRectF bar(0.5, 0.5, size.width() - 1, size.height() - 1);
    if (fill) {
        QLinearGradient face(0, 0, 0, size.height());
        face.setColorAt(0, ART_GOOD.lighter(130));
        face.setColorAt(1, ART_GOOD);
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        p.drawRoundedRect(bar.adjusted(1, 1, -1, -1), 3, 3);
        return;
    }
    p.setPen(QPen(ART_LINE, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(bar, 4, 4);
}

// The big picture of a program on the application manager's background.
void FrameApplicationBackground(QPainter& p, const QSize& size, const QString& name)
{
    // The symbol is looked up in the part of the name after "applicationmanager" (18 characters
    // long), so the table's words match the program's own part of the name. The checks after it
    // override that lookup for names containing "drovak", "config" or "shaft", in that order.
    ArtSurface(p, size, ART_SURFACE_TOP, ART_SURFACE_BOTTOM, false);
    FrameSymbolFn symbol = FrameSymbolFor(name.mid(name.indexOf("applicationmanager") + 18));
    if (name.contains("drovak"))
        symbol = FrameSymCrank;
    else if (name.contains("config"))
        symbol = FrameSymGear;
    else if (name.contains("shaft"))
        symbol = FrameSymShafts;
    // Without a symbol the picture is just the plain surface.
    if (!symbol)
        return;
    // the area left of the list (the list starts at x 100)
    const QRectF card(8, 64, 86, 86);
    // The 86 x 86 card sits at (8, 64), left of the list, and the symbol is drawn 10 pixels inside
    // it, in 66 x 66.
    ArtSmooth(p);
    p.setPen(QPen(ART_LINE_LIGHT, 1));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(card, 8, 8);
    symbol(p, card.adjusted(10, 10, -10, -10), ART_LINE);
}

// The sensor check's background: the title band behind the white sensor
// type at (160, 30).
void FrameSensorCheckBackground(QPainter& p, const QSize& size)
{
    // The title band is drawn through FrameWizardTitle, moved by (5, 22) and given a 58-pixel-high
    // size, so it starts at x 151 and spans y 22.5 to 77.5, covering the sensor type's position at
    // (160, 30).
    ArtSurface(p, size, ART_SURFACE_TOP, ART_SURFACE_BOTTOM, false);
    p.save();
    p.translate(5, 22);
    FrameWizardTitle(p, QSize(size.width() - 7, 58));
    p.restore();
}

void FrameSoftKey(QPainter& p, const QSize& size, const QString& name, const PictureSpec& spec)
{
    // Selected either by the name or by a spec colour equal to the focus orange.
    const bool selected = FrameSelected(name) || spec.colour == ART_FOCUS;
    // Keys 60 pixels wide or more are the wizards' wide keys, drawn without a legend because the
    // screens write the caption themselves.
    if (size.width() >= 60) {
        ArtWizardKey(p, size, selected);
        return;
    }
    const QRectF face = ArtSoftKeyFace(p, size, selected);
    QString legend;
    // A few keys carry a text legend chosen by the name's ending; the rest get a symbol from
    // FRAME_SYMBOLS in the largest square centred in the face, or a bare face when no word
    // matches.
    if (name.endsWith("calculatordeg"))
        legend = QStringLiteral("DEG");
    else if (name.endsWith("calculatorrad"))
        legend = QStringLiteral("RAD");
    else if (name.endsWith("memoryplus"))
        legend = QStringLiteral("M+");
    else if (name.endsWith("memoryrclear"))
        legend = QStringLiteral("MC");
    else if (name.endsWith("memoryrecal"))
        legend = QStringLiteral("MR");
    if (!legend.isEmpty()) {
        ArtLabel(p, face, legend, ART_LINE, 10, true);
        return;
    }
    const qreal side = qMin(face.width(), face.height());
    const QRectF square(face.center().x() - side / 2, face.center().y() - side / 2, side, side);
    if (FrameSymbolFn symbol = FrameSymbolFor(name))
        symbol(p, square, ART_LINE);
}

} // namespace

// Pictures are chosen first by exact id, by id ranges and by a few name patterns, then by the
// spec's kind. Returning false hands the picture to ArtGeneric, as the header states; by then
// out.image may already hold a fresh canvas.
bool DrawFrameArt(uint32_t id, const QString& name, const PictureSpec& spec, ArtPicture& out)
{
    // The Null kind is left to ArtGeneric before any canvas is made.
    if (spec.kind == PictureKind::Null)
        return false;
    out.image = ArtCanvas(spec.size);
    QPainter p(&out.image);
    const QSize size = spec.size;

    if (id == 0x3001002) {
        FrameWizardTitle(p, size);
        return true;
    }
    // The two progress pictures differ only by id: 0x300100c is the fill, 0x3001001 the empty
    // trough.
    if (id == 0x3001001 || id == 0x300100c) {
        FrameProgress(p, size, id == 0x300100c);
        return true;
    }
    // Ids whose bits above the lowest 12 equal 0x3001, such as 0x3001005, are wizard steps only at
    // 150 x 170; other sizes in that range go on to the tests below.
    if ((id >> 12) == 0x3001 && size == QSize(150, 170)) {
        FrameWizardStep(p, size, name);
        return true;
    }
    // The sensor check range excludes 0x4008000, which is its background and is handled right
    // after.
    if ((id >> 12) == 0x4008 && id != 0x4008000) {
        FrameSensorCheck(p, size, name);
        return true;
    }
    if (id == 0x4008000) {
        FrameSensorCheckBackground(p, size);
        return true;
    }
    if (id == 0x4006000) {
        FrameDial(p, size);
        return true;
    }
    if (id == 0x3000011 || id == 0x300006d) {
        FrameClockFace(p, size);
        return true;
    }
    if (id == 0x3000013) {
        FrameCalendar(p, size);
        return true;
    }
    if (id == 0x300004A) {
        FrameBatteryGraphAxes(p, size);
        return true;
    }
    if (id == 0x7003000) {
        // the frame of a list row's colour tag: the row's colour fills it
        // from below, so that its inside stays clear
        p.setPen(QPen(ART_LINE_LIGHT, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
        return true;
    }
    // This id always gets the exclamation sign, whatever its name.
    if (id == 0x6000000) {
        FrameMessageIcon(p, size, QStringLiteral("exclamation"));
        return true;
    }
    if (id == 0x3000010) {
        // the focus box around a configuration icon
        ArtFrameStyle style;
        // Two rings: an outer one in the dark focus colour with a faint translucent orange fill,
        // and an inner one, one pixel in and 2 pixels smaller, in plain orange with no fill. Both
        // keep the 8-pixel radius.
        style.fill = QColor(255, 154, 30, 60);
        style.line = ART_FOCUS_DARK;
        style.radius = 8;
        ArtFramePiece(p, size, EDGE_TOP | EDGE_LEFT | EDGE_BOTTOM | EDGE_RIGHT, style);
        p.save();
        p.translate(1, 1);
        ArtFrameStyle inner = style;
        inner.fill = QColor(0, 0, 0, 0);
        inner.line = ART_FOCUS;
        inner.outlineOnly = true;
        ArtFramePiece(p, size - QSize(2, 2), EDGE_TOP | EDGE_LEFT | EDGE_BOTTOM | EDGE_RIGHT, inner);
        p.restore();
        return true;
    }
    if (name.startsWith("mv_configcallendar_")) {
        // the calendar's focused day (Sundays in red) and the year field
        ArtSmooth(p);
        // A rounded cell inset 1 pixel: orange for a focused day, pale red with a red outline on
        // Sundays. The year field adds white up and down triangles at the cell's top and bottom.
        const QRectF cell(1, 1, size.width() - 2, size.height() - 2);
        p.setPen(QPen(name.contains("sunday") ? ART_BAD : ART_FOCUS_DARK, 1.5));
        p.setBrush(name.contains("sunday") ? QColor(250, 120, 100) : ART_FOCUS);
        p.drawRoundedRect(cell, 4, 4);
        if (name.contains("selectyear")) {
            ArtTriangle(p, QRectF(cell.center().x() - 4, cell.top() + 2, 8, 5), 0, Qt::white);
            ArtTriangle(p, QRectF(cell.center().x() - 4, cell.bottom() - 7, 8, 5), 1, Qt::white);
        }
        return true;
    }
    if (name == "mv_configclock_center") {
        // An 8-pixel dark disc with a 4-pixel orange centre, centred in the picture.
        ArtSmooth(p);
        p.setPen(Qt::NoPen);
        p.setBrush(ART_LINE);
        p.drawEllipse(QRectF(size.width() / 2.0 - 4, size.height() / 2.0 - 4, 8, 8));
        p.setBrush(ART_FOCUS);
        p.drawEllipse(QRectF(size.width() / 2.0 - 2, size.height() / 2.0 - 2, 4, 4));
        return true;
    }
    if (name.contains("bgapplicationmanager")) {
        FrameApplicationBackground(p, size, name);
        return true;
    }

    switch (spec.kind) {
    case PictureKind::FramePiece:
        // Frame pieces are drawn only for the families in FRAME_FAMILIES; any other prefix is left
        // to ArtGeneric.
        if (const FrameFamily* family = FrameFamilyFor(name)) {
            FrameNinePiece(p, size, spec, *family, name);
            return true;
        }
        return false;
    case PictureKind::BarPiece:
        // The title tab closes its top, left and bottom sides and leaves the right open, so it
        // runs on into the frame.
        if (name.endsWith("frametitle")) {
            // the menu's title tab on the frame's top edge
            ArtFrameStyle style;
            style.fill = QColor(60, 90, 140);
            style.line = QColor(50, 66, 92);
            style.radius = 5;
            ArtFramePiece(p, size, EDGE_TOP | EDGE_LEFT | EDGE_BOTTOM, style);
            return true;
        }
        FrameBarPiece(p, size, spec, name);
        return true;
    case PictureKind::Background:
        // The dictionary's line is one whole rounded box, light fill and thin light outline.
        if (name.contains("dictionary_line")) {
            ArtFrameStyle style;
            style.fill = QColor(246, 248, 250);
            style.line = ART_LINE_LIGHT;
            style.radius = 3;
            ArtFramePiece(p, size, EDGE_TOP | EDGE_LEFT | EDGE_BOTTOM | EDGE_RIGHT, style);
            return true;
        }
        ArtSurface(p, size, ART_SURFACE_TOP, ART_SURFACE_BOTTOM, false);
        return true;
    case PictureKind::StatusBar: {
        // A vertical gradient with a 1-pixel light line along the top edge.
        QLinearGradient bar(0, 0, 0, size.height());
        bar.setColorAt(0, QColor(236, 240, 246));
        bar.setColorAt(1, QColor(200, 208, 220));
        p.fillRect(QRect(QPoint(0, 0), size), bar);
        p.fillRect(0, 0, size.width(), 1, ART_LINE_LIGHT);
        return true;
    }
    case PictureKind::SoftKey:
        FrameSoftKey(p, size, name, spec);
        return true;
    case PictureKind::Icon: {
        // The editor's mode icons show a text legend: "abc" when the name contains "small", "ABC"
        // for "capital", and "123" otherwise.
        if (name.startsWith("mv_iconeditor_")) {
            const QString legend = name.contains("small") ? QStringLiteral("abc")
                : name.contains("capital")                ? QStringLiteral("ABC")
                                                          : QStringLiteral("123");
            ArtSmooth(p);
            p.setPen(QPen(ART_LINE_LIGHT, 1));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(0.5, 3.5, size.width() - 1, size.height() - 7), 3, 3);
            ArtLabel(p, QRectF(1, 3, size.width() - 2, size.height() - 6), legend, ART_LINE, 10, true);
            return true;
        }
        // Any other icon needs a word in FRAME_SYMBOLS; without one it is left to ArtGeneric. The
        // symbol fills the centred square 1.5 pixels in from the shorter side.
        FrameSymbolFn symbol = FrameSymbolFor(name);
        if (!symbol)
            return false;
        symbol(p, ArtIconArea(size, 1.5), ART_LINE);
        return true;
    }
    case PictureKind::Arrow:
        FrameArrow(p, size, name, spec.direction);
        return true;
    case PictureKind::Battery:
        FrameBattery(p, size, name);
        return true;
    case PictureKind::CheckBox:
        FrameCheck(p, size, name, false);
        return true;
    case PictureKind::RadioButton:
        FrameCheck(p, size, name, true);
        return true;
    case PictureKind::MessageIcon:
        FrameMessageIcon(p, size, name);
        return true;
    case PictureKind::StatusKey:
        FrameStatusKey(p, size, name);
        return true;
    case PictureKind::CalculatorKey:
        FrameKey(p, size, name);
        return true;
    // The remaining kinds (laser dot, lamp, sensor, waiting, direction, mode) are always left to
    // ArtGeneric.
    default:
        return false;
    }
}

bool DrawFrameAnimation(uint32_t id, const QString& name, int frame, int frames, QImage& out)
{
    if (id == 0x1000) {
        // the firmware being written: the chip with a moving bar beneath,
        // drawn over the step column of the wizard
        out = ArtCanvas(QSize(150, 170));
        // The chip sits at a fixed place in the 150 x 170 step column. The bar's centre moves from
        // x 20 on the first frame to x 130 on the last; qMax keeps a single-frame animation from
        // dividing by zero. With 12 frames, frame 11 is at x 130.
        QPainter p(&out);
        ArtSmooth(p);
        FrameSymChip(p, QRectF(31, 40, 88, 88), ART_LINE);
        const qreal x = 20 + (110.0 * frame) / qMax(1, frames - 1);
        p.setPen(Qt::NoPen);
        p.setBrush(ART_FOCUS);
        p.drawRoundedRect(QRectF(x - 10, 140, 20, 8), 3, 3);
        return true;
    }
    if (!name.contains("nextstep") && !name.contains("backstep"))
        return false;
    // a mark moving across a soft key
    out = ArtCanvas(QSize(32, 24));
    // A 32 x 24 soft key whose face is (2.5, 2.5, 27, 19), with a 10-pixel-wide triangle
    // travelling 17 pixels across it. Names containing "back" mirror the position and point left:
    // on frame 0 the forward triangle spans x 2.5 to 12.5 and the backward one 19.5 to 29.5.
    QPainter p(&out);
    const QRectF face = ArtSoftKeyFace(p, out.size(), false);
    const bool back = name.contains("back");
    const qreal travel = face.width() - 10;
    const qreal x = face.left() + travel * frame / qMax(1, frames - 1);
    ArtTriangle(p, QRectF(back ? face.right() - (x - face.left()) - 10 : x, face.top() + 4, 10, face.height() - 8),
        back ? 2 : 3, ART_LINE);
    return true;
}
