// The shaft-alignment program's pictures: group 8 of the picture dictionary.
// Drawn by what the name says: machines in side view (shaft stub at the
// coupling height, feet, ground line), couplings, result symbols, smileys,
// arrows, soft keys and set-up drawings.

#include "tools/pictures/art/ArtKit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QStringList>
#include <QtMath>

namespace {

// Draws the shaft-alignment pictures by name. DrawShaftArt strips the path and extension, filters
// out picture kinds it does not handle, then tries ShaftDraw (whole pictures) or ShaftGlyph (soft
// keys and icons). Each of those is a first-match chain of substring tests on the name and returns
// false when nothing matches. The helpers (ShaftStub, ShaftBody, ShaftMachineSide, ShaftCoupling,
// ShaftSensor, ShaftDimension and the glyphs) set the pen and brush they need and leave them set,
// so a caller sets its own again after calling one. Many pictures are laid over others by their
// controls, so their fixed coordinates (flange geometries, soft-foot canvas, growth layout) must
// stay in step with where the control writes text or draws other layers. DrawShaftAnimation
// renders the frames of the turning train view with the same drawing as the still pictures before
// and after it.
const QColor SHAFT_BODY(150, 160, 172);
const QColor SHAFT_BODY_BLUE(70, 120, 190);
const QColor SHAFT_STEEL(120, 126, 134);
// Red of the laser: beam lines, laser windows and the dot on a sensor head.
const QColor SHAFT_LASER(220, 30, 30);
// Grey fill for machines whose names mark them stationary or grounded (see ShaftFill).
const QColor SHAFT_STATIC(190, 190, 190);

// Body shapes ShaftBody knows; ShaftMachineOf maps names onto them, and Standard is the plain
// rounded box used when nothing matches.
enum class ShaftMachine {
    Standard,
    Motor,
    Pump,
    VacuumPump,
    Fan,
    CentreFan,
    Blower,
    Compressor,
    Gearbox,
    Generator,
    GasTurbine,
    SteamTurbine,
    Diesel,
    Shaft,
};

// Classifies a name by substring, first match winning, so the order of the tests matters:
// "vacuumpump" meets "vacuum" before "pump" and becomes VacuumPump, "centre_fan" becomes CentreFan
// before the plain "fan" test, and a name holding both "motor" and "pump" is a Motor. A name
// matching nothing, the empty one included, gives Standard.
ShaftMachine ShaftMachineOf(const QString& name)
{
    if (name.contains("vacuum"))
        return ShaftMachine::VacuumPump;
    if (name.contains("centerhung") || name.contains("centre_fan"))
        return ShaftMachine::CentreFan;
    if (name.contains("blower"))
        return ShaftMachine::Blower;
    if (name.contains("compressor"))
        return ShaftMachine::Compressor;
    if (name.contains("gearbox"))
        return ShaftMachine::Gearbox;
    if (name.contains("generator"))
        return ShaftMachine::Generator;
    if (name.contains("gasturbine") || name.contains("gas_turbine"))
        return ShaftMachine::GasTurbine;
    if (name.contains("steamturbine") || name.contains("steam_turbine"))
        return ShaftMachine::SteamTurbine;
    if (name.contains("diesel"))
        return ShaftMachine::Diesel;
    if (name.contains("motor"))
        return ShaftMachine::Motor;
    if (name.contains("pump"))
        return ShaftMachine::Pump;
    if (name.contains("fan"))
        return ShaftMachine::Fan;
    if (name.contains("shaft"))
        return ShaftMachine::Shaft;
    return ShaftMachine::Standard;
}

// The outline pen of machine parts: ArtPen in the line colour, 1.5 wide unless a width is given.
QPen ShaftPen(qreal width = 1.5)
{
    return ArtPen(ART_LINE, width);
}

// A strong ground is 3 px wide and gets short slanting hatch strokes below it every 6 px, starting
// 4 px in; each stroke runs 4 px left and 3.5 px down from 1.5 px under the line. A weak ground is
// a single 1.5 px line.
void ShaftGround(QPainter& p, qreal x0, qreal x1, qreal y, bool strong)
{
    p.setPen(ArtPen(ART_LINE, strong ? 3 : 1.5));
    p.drawLine(QPointF(x0, y), QPointF(x1, y));
    if (!strong)
        return;
    p.setPen(ArtPen(ART_LINE_LIGHT, 1));
    for (qreal x = x0 + 4; x < x1; x += 6)
        p.drawLine(QPointF(x, y + 1.5), QPointF(x - 4, y + 5));
}

// A shaft stub from x0 to x1 at height y.
void ShaftStub(QPainter& p, qreal x0, qreal x1, qreal y, qreal thick)
{
    p.setPen(ShaftPen(1));
    p.setBrush(SHAFT_STEEL);
    // qMin and qAbs let the stub be given in either direction, and the rectangle is centred on y:
    // thick 8 at y 108 covers 104 to 112. The pen and brush set here stay on the painter after the
    // call.
    p.drawRect(QRectF(qMin(x0, x1), y - thick / 2, qAbs(x1 - x0), thick));
}

// The body of a machine inside `r` (feet and stubs excluded), by type.
void ShaftBody(QPainter& p, const QRectF& r, ShaftMachine type, const QColor& fill)
{
    // These are the defaults for every case below; cases that switch to a thinner line pen reset
    // it only where they draw more outlined parts afterwards.
    p.setPen(ShaftPen());
    p.setBrush(fill);
    const qreal w = r.width(), h = r.height();
    const QPointF c = r.center();
    switch (type) {
    // Motor: the box below its top 15%, vertical lines in a darker shade from 15% of the width to
    // 10% short of the right edge, and a small box on top, centred and 24% of the width wide.
    case ShaftMachine::Motor: {
        p.drawRoundedRect(r.adjusted(0, h * 0.15, 0, 0), 3, 3);
        p.setPen(ArtPen(fill.darker(140), 1));
        // Line spacing is w / 9 but never below 3 px: for w 72 the step is 8, giving lines at
        // 10.8, 18.8 ... 58.8 px from the left, seven in all.
        for (qreal x = r.left() + w * 0.15; x < r.right() - w * 0.1; x += qMax(3.0, w / 9))
            p.drawLine(QPointF(x, r.top() + h * 0.25), QPointF(x, r.bottom() - h * 0.1));
        p.setPen(ShaftPen());
        p.drawRect(QRectF(c.x() - w * 0.12, r.top(), w * 0.24, h * 0.15));
        break;
    }
    // Pump and vacuum pump: a half-width block on the left centred on the middle height, a circle
    // of diameter d at the right end and a small box on top of the circle; the vacuum pump adds an
    // inner circle half as wide.
    case ShaftMachine::Pump:
    case ShaftMachine::VacuumPump: {
        // d is 70% of the width but never more than the height, so the circle fits the body: 72 x
        // 50 gives d 50, 72 x 80 gives 50.4.
        const qreal d = qMin(w * 0.7, h);
        p.drawRect(QRectF(r.left(), c.y() - h * 0.2, w * 0.5, h * 0.4));
        p.drawEllipse(QRectF(r.right() - d, c.y() - d / 2, d, d));
        p.drawRect(QRectF(r.right() - d * 0.65, r.top(), d * 0.3, h * 0.2));
        if (type == ShaftMachine::VacuumPump)
            p.drawEllipse(QRectF(r.right() - d * 0.75, c.y() - d * 0.25, d * 0.5, d * 0.5));
        break;
    }
    // Fans and blower: a circle of diameter d resting on the body's bottom, a box rising from its
    // right part, and four spokes at 45, 135, 225 and 315 degrees, 0.35 d long; the blower adds a
    // full-width base in the bottom quarter.
    case ShaftMachine::Fan:
    case ShaftMachine::CentreFan:
    case ShaftMachine::Blower: {
        // 90% of the smaller side: a 72 x 50 body gets d 45, centred across, its bottom on the
        // body's bottom.
        const qreal d = qMin(w, h) * 0.9;
        const QRectF housing(c.x() - d / 2, r.bottom() - d, d, d);
        p.drawEllipse(housing);
        // The box is 0.35 d wide at the circle's right edge and runs from the top down to the
        // circle's centre height, h - d / 2 tall.
        p.drawRect(QRectF(housing.right() - d * 0.35, r.top(), d * 0.35, h - d / 2));
        p.setPen(ArtPen(fill.darker(150), 1.2));
        for (int i = 0; i < 4; ++i) {
            const qreal a = qDegreesToRadians(45.0 + 90 * i);
            p.drawLine(housing.center(), housing.center() + QPointF(qCos(a), qSin(a)) * d * 0.35);
        }
        if (type == ShaftMachine::Blower) {
            // The spokes used a thinner darker pen, so the outline pen is set again before the
            // base.
            p.setPen(ShaftPen());
            p.drawRect(QRectF(r.left(), r.bottom() - h * 0.25, w, h * 0.25));
        }
        break;
    }
    // Compressor: a quadrilateral whose left side runs from 30% down to 10% above the bottom while
    // the right side spans the full height, so it widens to the right.
    case ShaftMachine::Compressor: {
        QPolygonF body;
        body << QPointF(r.left(), r.top() + h * 0.3) << QPointF(r.right(), r.top())
             << QPointF(r.right(), r.bottom()) << QPointF(r.left(), r.bottom() - h * 0.1);
        p.drawPolygon(body);
        break;
    }
    // Gearbox: the full box, then two open circles in a darker pen, the larger (55% of h) low at
    // the left and the smaller (35% of h) higher, its left edge 5% of the larger diameter inside
    // the larger one.
    case ShaftMachine::Gearbox: {
        p.drawRect(r);
        // NoBrush keeps the circles open, so the box's fill shows through them.
        p.setBrush(Qt::NoBrush);
        p.setPen(ArtPen(fill.darker(160), 1.2));
        const qreal d1 = h * 0.55, d2 = h * 0.35;
        p.drawEllipse(QRectF(r.left() + w * 0.2, c.y() - d1 / 2 + h * 0.1, d1, d1));
        p.drawEllipse(QRectF(r.left() + w * 0.2 + d1 * 0.95, c.y() - d2 / 2 - h * 0.1, d2, d2));
        break;
    }
    // Generator: a rounded box with one wave period across its middle 60%, made of two cubic
    // halves whose control points lie 2a above, then 2a below, the centre line, a being 15% of h.
    case ShaftMachine::Generator: {
        p.drawRoundedRect(r, 4, 4);
        p.setPen(ArtPen(fill.darker(170), 1.5));
        QPainterPath wave;
        const qreal a = h * 0.15;
        wave.moveTo(c.x() - w * 0.3, c.y());
        wave.cubicTo(c.x() - w * 0.15, c.y() - a * 2, c.x() - w * 0.05, c.y() - a * 2, c.x(), c.y());
        wave.cubicTo(c.x() + w * 0.05, c.y() + a * 2, c.x() + w * 0.15, c.y() + a * 2, c.x() + w * 0.3, c.y());
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
        break;
    }
    // Turbines: a quadrilateral from a short left side (25% above to 35% below the middle) to a
    // nearly full-height right side, three darker lines at the quarter points, and for the steam
    // turbine a box standing just above the top at the middle.
    case ShaftMachine::GasTurbine:
    case ShaftMachine::SteamTurbine: {
        QPolygonF body;
        body << QPointF(r.left(), c.y() - h * 0.25) << QPointF(r.right(), r.top() + h * 0.1)
             << QPointF(r.right(), r.bottom()) << QPointF(r.left(), c.y() + h * 0.35);
        p.drawPolygon(body);
        p.setPen(ArtPen(fill.darker(150), 1));
        for (int i = 1; i < 4; ++i) {
            // The lines stand at the quarter points, at 20, 40 and 60 px for w 80. Their tops
            // follow the rising upper edge, and their bottoms stand 2 px above the bottom plus 15%
            // of h scaled by (4 - i) / 4, so the leftmost line stops highest.
            const qreal x = r.left() + w * i / 4.0;
            const qreal t = c.y() - h * 0.25 - (h * 0.35) * i / 4.0;
            p.drawLine(QPointF(x, t + 2), QPointF(x, r.bottom() - 2 - (h * 0.15) * (4 - i) / 4.0));
        }
        if (type == ShaftMachine::SteamTurbine) {
            // Pen and brush are reset after the thinner line pen so the steam box is outlined and
            // filled like the body.
            p.setPen(ShaftPen());
            p.setBrush(fill);
            p.drawRect(QRectF(c.x() - w * 0.08, r.top() - h * 0.05, w * 0.16, h * 0.25));
        }
        break;
    }
    // Diesel: a block in the lower 70% and four small boxes on top, each 0.8 of a fifth of the
    // width, set 1.05 fifths apart from half a fifth in; for w 100 they start at 10, 31, 52 and 73
    // and the last ends at 89.
    case ShaftMachine::Diesel: {
        p.drawRect(QRectF(r.left(), r.top() + h * 0.3, w, h * 0.7));
        const qreal cw = w / 5;
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(r.left() + cw * 0.5 + i * cw * 1.05, r.top(), cw * 0.8, h * 0.3));
        break;
    }
    // Shaft: no outline of its own, only two darker blocks at 15-30% and 70-85% of the width, from
    // 20% above to 25% below the middle. ShaftMachineSide has already drawn one stub through the
    // whole area for this type.
    case ShaftMachine::Shaft: {
        p.setBrush(fill.darker(115));
        p.drawRect(QRectF(r.left() + w * 0.15, c.y() - h * 0.2, w * 0.15, h * 0.45));
        p.drawRect(QRectF(r.right() - w * 0.3, c.y() - h * 0.2, w * 0.15, h * 0.45));
        break;
    }
    // Standard, which any name matching no type falls to: a plain rounded box.
    case ShaftMachine::Standard:
        p.drawRoundedRect(r, 3, 3);
        break;
    }
}

// A machine in side view inside `area`: body, shaft stubs at the coupling
// height (left, right or both), two or three feet and the ground line.
void ShaftMachineSide(QPainter& p, const QRectF& area, ShaftMachine type, const QColor& fill, bool stubLeft,
    bool stubRight, int feet, bool ground, bool strongGround = false)
{
    // Stubs are 14% of the area's width and the feet 12% of its height, at least 2 px. The body
    // fills the rest: 1 px in on sides without a stub, and another 2 px up from the feet when a
    // ground line is drawn. Example: a 100 x 60 area at the origin with both stubs and ground
    // gives a body from (14, 1) to (86, 50.8).
    const qreal stub = area.width() * 0.14;
    const qreal footH = qMax(2.0, area.height() * 0.12);
    QRectF body(area.left() + (stubLeft ? stub : 1), area.top() + 1, 0, 0);
    body.setRight(area.right() - (stubRight ? stub : 1));
    body.setBottom(area.bottom() - footH - (ground ? 2 : 0));
    // The shaft axis sits 55% down the body, 28.4 px in that example; the pipe-strain step works
    // out a matching height to join its machines.
    const qreal axis = body.top() + body.height() * 0.55;
    // Shaft thickness is 14% of the body's height and at least 2 px: about 7 px in the example.
    const qreal thick = qMax(2.0, body.height() * 0.14);
    // A Shaft type gets one stub across the whole area instead of separate ends.
    if (type == ShaftMachine::Shaft)
        ShaftStub(p, area.left(), area.right(), axis, thick);
    else {
        // Each stub reaches 1 px under the body, which is drawn afterwards and covers the overlap,
        // so no seam shows between them.
        if (stubLeft)
            ShaftStub(p, area.left(), body.left() + 1, axis, thick);
        if (stubRight)
            ShaftStub(p, body.right() - 1, area.right(), axis, thick);
    }
    ShaftBody(p, body, type, fill);
    p.setPen(ShaftPen(1));
    // Feet are a darker shade of the body's fill.
    p.setBrush(fill.darker(120));
    // Foot width is 12% of the body's width, at least 3 px.
    const qreal fw = qMax(3.0, body.width() * 0.12);
    // Two feet are centred at 15% and 85% of the body's width, three at 12%, 50% and 88%, each
    // hanging footH below the body; feet 0 draws none. With the 72 px body above, fw is 8.64 and
    // two feet start at 20.5 and 70.9 px.
    for (int i = 0; i < feet; ++i) {
        const qreal x = body.left() + body.width() * (feet == 3 ? 0.12 + 0.38 * i : 0.15 + 0.7 * i) - fw / 2
            + (feet == 3 ? 0 : fw / 2 - fw / 2);
        p.drawRect(QRectF(x, body.bottom(), fw, footH));
    }
    // The ground runs the full width of the area 1 px above its bottom, just under the feet, which
    // end 2 px above it.
    if (ground)
        ShaftGround(p, area.left(), area.right(), area.bottom() - 1, strongGround);
}

// A machine seen from above: the body and four feet at its corners.
void ShaftMachineTop(QPainter& p, const QRectF& area, const QColor& fill, bool stubRight)
{
    // The body is inset 8% from the left, 20% top and bottom, and on the right by the stub length
    // or 2 px; the stub runs along the body's middle.
    const qreal stub = area.width() * 0.14;
    QRectF body = area.adjusted(area.width() * 0.08, area.height() * 0.2, -(stubRight ? stub : 2), -area.height() * 0.2);
    const qreal thick = qMax(2.0, area.height() * 0.12);
    if (stubRight)
        ShaftStub(p, body.right() - 1, area.right(), body.center().y(), thick);
    p.setPen(ShaftPen(1));
    p.setBrush(fill.darker(120));
    const qreal fw = qMax(3.0, body.width() * 0.12), fh = qMax(3.0, area.height() * 0.16);
    // Four feet 10% in from each end stick out above and below the body by all but 1 px of their
    // height; they are drawn before the body, so the body covers their inner pixel row.
    for (qreal fx : { body.left() + body.width() * 0.1, body.right() - body.width() * 0.1 - fw })
        for (qreal fy : { body.top() - fh + 1, body.bottom() - 1 })
            p.drawRect(QRectF(fx, fy, fw, fh));
    p.setPen(ShaftPen());
    p.setBrush(fill);
    p.drawRoundedRect(body, 2, 2);
}

// A coupling between two shaft ends at x around `cx`.
void ShaftCoupling(QPainter& p, qreal cx, qreal axis, qreal h, const QString& name, const QColor& fill)
{
    p.setPen(ShaftPen(1));
    p.setBrush(fill);
    // Flange width is a quarter of the coupling height, at least 3 px: h 30 gives 7.5.
    const qreal fw = qMax(3.0, h * 0.25);
    // The kind comes from the name: "cardan" and "spacer" put two flanges outside a length of 2.2
    // h, anything else two halves meeting at cx.
    if (name.contains("cardan")) {
        const qreal len = h * 2.2;
        p.drawRect(QRectF(cx - len / 2 - fw, axis - h / 2, fw, h));
        p.drawRect(QRectF(cx + len / 2, axis - h / 2, fw, h));
        // The cardan shaft is a diagonal from lower left to upper right between the flanges' inner
        // faces, with a dark joint dot at each end.
        p.setPen(ArtPen(SHAFT_STEEL.darker(130), qMax(2.0, h * 0.2)));
        p.drawLine(QPointF(cx - len / 2, axis + h * 0.2), QPointF(cx + len / 2, axis - h * 0.2));
        p.setPen(ShaftPen(1));
        p.setBrush(ART_LINE);
        p.drawEllipse(QPointF(cx - len / 2, axis + h * 0.2), h * 0.12, h * 0.12);
        p.drawEllipse(QPointF(cx + len / 2, axis - h * 0.2), h * 0.12, h * 0.12);
    } else if (name.contains("spacer")) {
        // Spacer: flanges as for the cardan, joined by a lighter tube 36% of h tall.
        const qreal len = h * 2.2;
        p.drawRect(QRectF(cx - len / 2 - fw, axis - h / 2, fw, h));
        p.drawRect(QRectF(cx + len / 2, axis - h / 2, fw, h));
        p.setBrush(SHAFT_STEEL.lighter(120));
        p.drawRect(QRectF(cx - len / 2, axis - h * 0.18, len, h * 0.36));
    } else {
        // Standard halves leave a 1 px gap at cx: for h 30 they span cx - 8 to cx - 0.5 and cx +
        // 0.5 to cx + 8.
        p.drawRect(QRectF(cx - fw - 0.5, axis - h / 2, fw, h));
        p.drawRect(QRectF(cx + 0.5, axis - h / 2, fw, h));
    }
}

// A dimension line with arrowheads at both ends and short end marks.
void ShaftDimension(QPainter& p, QPointF a, QPointF b, const QColor& colour)
{
    p.setPen(ArtPen(colour, 1));
    // Mostly horizontal lines get vertical end marks and mostly vertical ones horizontal marks,
    // each 8 px long; a line at exactly 45 degrees counts as vertical, as the test is strict.
    const bool horizontal = qAbs(a.y() - b.y()) < qAbs(a.x() - b.x());
    const QPointF mark = horizontal ? QPointF(0, 4) : QPointF(4, 0);
    p.drawLine(a - mark, a + mark);
    p.drawLine(b - mark, b + mark);
    // Both arrows start at the middle and point outward: for (10, 5) to (50, 5) they run from (30,
    // 5) to each end.
    const QPointF m = (a + b) / 2;
    ArtArrow(p, m, a, colour, 1);
    ArtArrow(p, m, b, colour, 1);
}

// A sensor (laser head) or reflector clamped on a shaft at (x, axis).
void ShaftSensor(QPainter& p, qreal x, qreal axis, qreal size, bool reflector)
{
    // The head is 0.7 size wide and size tall, its bottom 0.6 size above the axis: for size 18 it
    // spans axis - 28.8 to axis - 10.8. A 3 px post joins it to the shaft.
    const QRectF head(x - size * 0.35, axis - size * 1.6, size * 0.7, size);
    p.setPen(ShaftPen(1));
    p.setBrush(ART_LINE_LIGHT);
    p.drawRect(QRectF(x - 1.5, head.bottom(), 3, axis - head.bottom()));
    // A reflector head takes the accent colour; a sensor head is dark and gets a red laser dot 2
    // px in from its right edge at mid height.
    p.setBrush(reflector ? ART_ACCENT : QColor(60, 64, 70));
    p.drawRoundedRect(head, 2, 2);
    if (!reflector) {
        p.setPen(Qt::NoPen);
        p.setBrush(SHAFT_LASER);
        p.drawEllipse(QPointF(head.right() - 2, head.center().y()), 1.5, 1.5);
    }
}

// Draws a round face in r with its ring in a darker shade of the fill. Mood 2 writes a question
// mark in place of eyes and mouth and returns early.
void ShaftFace(QPainter& p, const QRectF& r, int mood, const QColor& fill)
{
    // mood: 1 good, 0 acceptable, -1 bad, 2 undefined
    p.setPen(ArtPen(fill.darker(170), qMax(1.0, r.width() / 14)));
    p.setBrush(fill);
    p.drawEllipse(r);
    const qreal w = r.width();
    p.setBrush(ART_LINE);
    p.setPen(Qt::NoPen);
    if (mood == 2) {
        ArtLabel(p, r, "?", ART_LINE, int(w * 0.7), true);
        return;
    }
    // Eyes at 35% and 65% across and 38% down, radius 7% of the width, at least 1 px.
    const qreal eye = qMax(1.0, w * 0.07);
    p.drawEllipse(QPointF(r.left() + w * 0.35, r.top() + w * 0.38), eye, eye);
    p.drawEllipse(QPointF(r.left() + w * 0.65, r.top() + w * 0.38), eye, eye);
    p.setPen(ArtPen(ART_LINE, qMax(1.0, w / 14)));
    p.setBrush(Qt::NoBrush);
    const QRectF mouth(r.left() + w * 0.28, r.top() + w * 0.45, w * 0.44, w * 0.3);
    // Qt arc angles are in sixteenths of a degree, counted counter-clockwise from three o'clock.
    // 200 to 340 degrees is the lower arc, a smile; 20 to 160 is the upper arc, moved down a fifth
    // of the width, a frown. Mood 0 gets a straight mouth at 68% height.
    if (mood == 1)
        p.drawArc(mouth, 200 * 16, 140 * 16);
    else if (mood == -1)
        p.drawArc(mouth.translated(0, w * 0.2), 20 * 16, 140 * 16);
    else
        p.drawLine(QPointF(mouth.left(), r.top() + w * 0.68), QPointF(mouth.right(), r.top() + w * 0.68));
}

// Offset, angle, gap and ok symbols of the coupling results: two shaft ends
// meeting at the coupling; `sign` +1 / -1.
void ShaftResultSymbol(QPainter& p, const QSize& size, const QString& kind, int sign, int plane)
{
    // The left shaft end is always level, from x 1 to just before the middle, and the kind decides
    // how the right end sits. For h 20, thick is 4.4 and shift 4 px.
    const qreal w = size.width(), h = size.height();
    const qreal axis = h / 2, thick = qMax(2.0, h * 0.22), cx = w / 2;
    const qreal shift = sign * h * 0.2;
    ShaftStub(p, 1, cx - 1, axis, thick);
    // Offset: the right end moves up by shift for sign +1 and down for -1, with an accent arrow
    // from the axis to its new height at 70% of the width.
    if (kind == "offset") {
        ShaftStub(p, cx + 1, w - 1, axis - shift, thick);
        ArtArrow(p, QPointF(cx + w * 0.2, axis), QPointF(cx + w * 0.2, axis - shift), ART_ACCENT, 1.2);
    } else if (kind == "angle") {
        p.save();
        p.translate(cx + 1, axis);
        p.rotate(-sign * 16);
        ShaftStub(p, 0, w / 2 - 1, 0, thick);
        p.restore();
        p.setPen(ArtPen(ART_ACCENT, 1));
        p.setBrush(Qt::NoBrush);
        const qreal rr = w * 0.3;
        // An accent arc of 16 degrees from three o'clock (the span given in sixteenths) marks the
        // angle at a radius of 30% of the width, upward for +1.
        p.drawArc(QRectF(cx - rr, axis - rr, 2 * rr, 2 * rr), 0, sign * 16 * 16);
    } else if (kind == "gap") {
        p.setPen(ShaftPen(1));
        p.setBrush(SHAFT_BODY);
        const qreal fh = h * 0.8, fw = qMax(2.0, w * 0.08);
        p.drawRect(QRectF(cx - fw - 1, axis - fh / 2, fw, fh));
        QPolygonF face;
        // open is 6% of the width, 2.4 px for w 40. qMax(0, ±open) moves only the top corners
        // right when it is positive and only the bottom corners when it is negative.
        const qreal open = sign * w * 0.06;
        face << QPointF(cx + 1 + qMax(0.0, open), axis - fh / 2) << QPointF(cx + 1 + fw + qMax(0.0, open), axis - fh / 2)
             << QPointF(cx + 1 + fw + qMax(0.0, -open), axis + fh / 2) << QPointF(cx + 1 + qMax(0.0, -open), axis + fh / 2);
        p.drawPolygon(face);
        ShaftStub(p, cx + fw + 1, w - 1, axis, thick);
    } else {
        ShaftStub(p, cx + 1, w - 1, axis, thick);
        ArtTick(p, QRectF(cx - h * 0.3, 0, h * 0.6, h * 0.35), ART_GOOD, qMax(1.0, h / 12));
    }
    // Plane 0 adds a small focus-coloured dot in the top left corner, plane 1 in the top right; -1
    // draws none.
    if (plane >= 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(ART_FOCUS);
        p.drawEllipse(QPointF(plane == 0 ? 3 : w - 3, 3), 2, 2);
    }
}

// Spacer results: two shafts and a spacer, each end tilted n/z/p.
void ShaftSpacerResult(QPainter& p, const QSize& size, const QString& signs, bool gap, int only)
{
    // The spacer runs from 30% to 70% of the width, and each shaft end hangs off one of its ends.
    // Each end is tilted 14 degrees by its letter in signs: 'p' +1, 'n' -1, any other letter or a
    // missing one 0.
    const qreal w = size.width(), h = size.height(), axis = h / 2, thick = qMax(2.0, h * 0.2);
    const qreal a = w * 0.3, b = w * 0.7;
    auto tilt = [&](QChar c) { return c == 'p' ? 1 : c == 'n' ? -1 : 0; };
    const int left = tilt(signs.size() > 0 ? signs[0] : 'z');
    const int right = tilt(signs.size() > 1 ? signs[1] : 'z');
    p.setPen(ArtPen(SHAFT_STEEL.darker(120), thick * 0.6));
    p.drawLine(QPointF(a, axis), QPointF(b, axis));
    // only 0 draws just the left end, 1 just the right end, any other value both.
    if (only != 1) {
        p.save();
        // The left end is a stub turned 180 degrees from just left of the spacer, so for w 100 it
        // runs from x 29 out to x 1. With 'p', each end rises away from the spacer, and with 'n'
        // it drops.
        p.translate(a - 1, axis);
        p.rotate(180 + left * 14);
        ShaftStub(p, 0, a - 2, 0, thick);
        p.restore();
    }
    if (only != 0) {
        p.save();
        p.translate(b + 1, axis);
        p.rotate(-right * 14);
        ShaftStub(p, 0, w - b - 2, 0, thick);
        p.restore();
    }
    p.setPen(ShaftPen(1));
    // The two spacer flanges turn accent-coloured when gap is set.
    p.setBrush(gap ? ART_ACCENT : SHAFT_BODY);
    for (qreal x : { a, b })
        p.drawRect(QRectF(x - 1.5, axis - h * 0.3, 3, h * 0.6));
}

// --- soft keys and icons ----------------------------------------------------

void ShaftGlyphMachine(QPainter& p, const QRectF& r, const QColor& fill)
{
    // A one-machine glyph: a standard body with its stub on the right, two feet and a plain ground
    // line.
    ShaftMachineSide(p, r, ShaftMachine::Standard, fill, false, true, 2, true);
}

// Two machines in the halves of r: a blue motor with its stub on the right facing a pump with its
// stub on the left, so the stubs meet at r's middle, on one ground line across both.
void ShaftGlyphTrain(QPainter& p, const QRectF& r)
{
    const qreal w = r.width() / 2;
    ShaftMachineSide(p, QRectF(r.left(), r.top(), w, r.height()), ShaftMachine::Motor, SHAFT_BODY_BLUE, false, true, 2, false);
    ShaftMachineSide(p, QRectF(r.left() + w, r.top(), w, r.height()), ShaftMachine::Pump, SHAFT_BODY, true, false, 2, false);
    ShaftGround(p, r.left(), r.right(), r.bottom() - 0.5, false);
}

// Size of the turning train pictures; DrawShaftAnimation draws every frame at this size.
const QSize SHAFT_ROTATE_VIEW_SIZE(160, 64);

// The train seen from the side, turned by `turn` half turns about its
// upright axis (0 as measured, 1 mirrored), with the turning arrow above.
void ShaftRotatedTrain(QPainter& p, const QSize& size, qreal turn)
{
    const qreal w = size.width(), h = size.height();
    // Opaque, on the message box's white: the movie lays each frame over
    // the one before.
    p.fillRect(QRectF(0, 0, w, h), Qt::white);
    // cos(pi * turn) falls from 1 at turn 0 to -1 at turn 1, so scaling x by it about the centre
    // narrows the train and then mirrors it. At turn 0.25 it is 0.71 of its width; at 0.75 it is
    // mirrored at the same width.
    const qreal scale = qCos(M_PI * turn);
    p.save();
    p.translate(w / 2, 0);
    // Near the half turn the factor is held at 0.05 with its sign, leaving a thin sliver rather
    // than a zero scale, which would make a non-invertible transform; exactly 0 takes +0.05.
    p.scale(qAbs(scale) < 0.05 ? (scale < 0 ? -0.05 : 0.05) : scale, 1);
    p.translate(-w / 2, 0);
    // The train takes the middle 70% of the width and the lower part of the height, below the
    // arrow.
    ShaftGlyphTrain(p, QRectF(w * 0.15, h * 0.3, w * 0.7, h * 0.68));
    p.restore();
    // The turning arrow is drawn after restore, so it is never squeezed or mirrored.
    ArtArcArrow(p, QPointF(w / 2, h * 0.55), h * 0.45, 60, 60, ART_ACCENT, 1.5);
}

// A small table: a white box, a header band in the top quarter, row lines at half and three
// quarters, and one column line down the middle.
void ShaftGlyphTable(QPainter& p, const QRectF& r)
{
    p.setPen(ArtPen(ART_LINE, 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 4), ART_HEADER);
    for (int i = 2; i < 4; ++i)
        p.drawLine(QPointF(r.left(), r.top() + r.height() * i / 4), QPointF(r.right(), r.top() + r.height() * i / 4));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
}

// Two rings in the given colour, the inner at 55% of the radius, and a filled bullseye at 20%; the
// radius is half the smaller side.
void ShaftGlyphTarget(QPainter& p, const QRectF& r, const QColor& colour)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(ArtPen(colour, 1.5));
    const QPointF c = r.center();
    const qreal d = qMin(r.width(), r.height()) / 2;
    p.drawEllipse(c, d, d);
    p.drawEllipse(c, d * 0.55, d * 0.55);
    p.setPen(Qt::NoPen);
    p.setBrush(ART_BAD);
    p.drawEllipse(c, d * 0.2, d * 0.2);
}

// Sizes follow the height only. A white tube 20% of h wide covers the top 75%, a bulb of radius
// 16% sits 15% above the bottom, and a coloured column without outline runs from 30% to 80% down,
// so it joins the bulb.
void ShaftGlyphThermometer(QPainter& p, const QRectF& r, const QColor& colour)
{
    const QPointF c = r.center();
    const qreal h = r.height();
    p.setPen(ArtPen(ART_LINE, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(c.x() - h * 0.1, r.top(), h * 0.2, h * 0.75), h * 0.1, h * 0.1);
    p.setBrush(colour);
    p.drawEllipse(QPointF(c.x(), r.bottom() - h * 0.15), h * 0.16, h * 0.16);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(c.x() - h * 0.05, r.top() + h * 0.3, h * 0.1, h * 0.5));
}

// A square or round flange face with a steel hub of 30% of its radius, and bolt dots: four on the
// diagonals at 85% of the radius when squareBolts is set, otherwise six at 0, 60 ... 300 degrees
// at 68%. The radius is half the smaller side less 0.5 px, so the outline stays inside r.
void ShaftGlyphFlange(QPainter& p, const QRectF& r, bool squareFlange, bool squareBolts)
{
    const QPointF c = r.center();
    const qreal d = qMin(r.width(), r.height()) / 2 - 0.5;
    p.setPen(ArtPen(ART_LINE, 1));
    p.setBrush(SHAFT_BODY);
    if (squareFlange)
        p.drawRect(QRectF(c.x() - d, c.y() - d, 2 * d, 2 * d));
    else
        p.drawEllipse(c, d, d);
    p.setBrush(SHAFT_STEEL);
    p.drawEllipse(c, d * 0.3, d * 0.3);
    p.setBrush(ART_LINE);
    for (int i = 0; i < (squareBolts ? 4 : 6); ++i) {
        const qreal a = qDegreesToRadians((squareBolts ? 45.0 : 0.0) + i * (squareBolts ? 90.0 : 60.0));
        const qreal rr = squareBolts ? d * 0.85 : d * 0.68;
        p.drawEllipse(c + QPointF(qCos(a), qSin(a)) * rr, qMax(1.0, d * 0.1), qMax(1.0, d * 0.1));
    }
}

// Where the flange screens place the bolts: the bolt circle's centre and
// radii in the picture, and the face round it.
struct ShaftFlangeGeometry {
    // Common centre of the hub and of both rectangles; in each constant below, both rectangles are
    // centred on it.
    QPointF centre;
    // Bounds of the bolt circle; width and height differ (100 x 110 in the set-up), so it is drawn
    // as an ellipse and sizes the hub.
    QRectF bolts;
    // Bounds of the flange face, drawn round or as a rounded square.
    QRectF face;
};

// Set-up screen geometry in picture pixels: the face from (70, 57) to (186, 185) around (128,
// 121); the flangesetup_dimensions picture measures from these values.
const ShaftFlangeGeometry SHAFT_FLANGE_SETUP
    = { QPointF(128, 121), QRectF(78, 66, 100, 110), QRectF(70, 57, 116, 128) };
// Details screen geometry: the same layout smaller, centred on (51, 44).
const ShaftFlangeGeometry SHAFT_FLANGE_DETAILS
    = { QPointF(51, 44), QRectF(21, 11, 60, 66), QRectF(12, 1, 78, 86) };

// Draws the face and a hub whose radii are 22% of the bolt circle's width and height (22 x 24.2 px
// for the set-up). Only a round flange gets the dashed bolt circle; a square one returns before
// it.
void ShaftFlangeFace(QPainter& p, const ShaftFlangeGeometry& g, bool square)
{
    p.setPen(ArtPen(ART_LINE, 1.5));
    p.setBrush(SHAFT_BODY);
    if (square)
        p.drawRoundedRect(g.face, 4, 4);
    else
        p.drawEllipse(g.face);
    p.setBrush(SHAFT_STEEL);
    p.drawEllipse(g.centre, g.bolts.width() * 0.22, g.bolts.height() * 0.22);
    if (square)
        return;
    QPen circle = ArtPen(ART_LINE, 1);
    circle.setStyle(Qt::DashLine);
    p.setPen(circle);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(g.bolts);
}

// A white dial with eight ticks every 45 degrees, from 75% of the radius to the rim, a stem from
// the dial's bottom to r's bottom, and a red pointer to the upper right; the radius is half the
// smaller side less 1.
void ShaftGlyphDialGauge(QPainter& p, const QRectF& r)
{
    const QPointF c = r.center();
    const qreal d = qMin(r.width(), r.height()) / 2 - 1;
    p.setPen(ArtPen(ART_LINE, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(c, d, d);
    p.drawRect(QRectF(c.x() - 1, c.y() + d, 2, r.bottom() - c.y() - d));
    for (int i = 0; i < 8; ++i) {
        const qreal a = qDegreesToRadians(45.0 * i);
        p.drawLine(c + QPointF(qCos(a), qSin(a)) * d * 0.75, c + QPointF(qCos(a), qSin(a)) * d);
    }
    p.setPen(ArtPen(ART_BAD, 1.2));
    p.drawLine(c, c + QPointF(d * 0.6, -d * 0.5));
}

// A dial gauge set-up: two shafts at a coupling, the gauge on a bracket of
// one shaft reading the rim of the other (top for positive, bottom for
// negative; reversed: the bracket on the other shaft; double: both).
void ShaftDialGaugeSetup(QPainter& p, const QRectF& r, const QString& kind)
{
    // The shafts meet at r's middle; a spacer kind leaves a gap of 30% of the width, bridged by a
    // spacer coupling. The coupling is 45% of r's height tall, the shafts 22%.
    const qreal axis = r.center().y(), cx = r.center().x();
    const qreal thick = r.height() * 0.22;
    const bool spacer = kind.contains("spacer");
    ShaftStub(p, r.left(), cx - (spacer ? r.width() * 0.15 : 0), axis, thick);
    ShaftStub(p, cx + (spacer ? r.width() * 0.15 : 0), r.right(), axis, thick);
    ShaftCoupling(p, cx, axis, r.height() * 0.45, spacer ? "spacer" : "standard", SHAFT_BODY);
    const bool negative = kind.contains("negative");
    const bool reversed = kind.contains("reversed");
    const bool both = kind.contains("double");
    // Gauge size, 18% of r's height.
    const qreal g = r.height() * 0.18;
    // Draws one bracket and gauge. fromLeft mounts the bracket on the left shaft 30% of the width
    // left of centre and reads the right shaft 22% right of it, mirrored otherwise; for a 70 px
    // wide r those are 21 and 15.4 px. top puts the arm above the shaft (sign -1, since y grows
    // downward) and otherwise below.
    auto gauge = [&](bool fromLeft, bool top) {
        const qreal sign = top ? -1 : 1;
        const qreal mount = fromLeft ? cx - r.width() * 0.3 : cx + r.width() * 0.3;
        const qreal reads = fromLeft ? cx + r.width() * 0.22 : cx - r.width() * 0.22;
        const qreal rim = axis + sign * thick / 2;
        // The arm runs 0.6 g clear of the shaft surface, and the g-square gauge sits on its far
        // side: above the arm on top, below it underneath.
        const qreal level = axis + sign * (thick / 2 + g * 0.6);
        p.setPen(ArtPen(ART_LINE, 1.5));
        p.drawLine(QPointF(mount, rim), QPointF(mount, level));
        p.drawLine(QPointF(mount, level), QPointF(reads, level));
        ShaftGlyphDialGauge(p, QRectF(reads - g / 2, top ? level - g : level, g, g));
        p.setPen(ArtPen(ART_BAD, 1.2));
        // The red line drops from the arm to the rim the gauge reads.
        p.drawLine(QPointF(reads, level), QPointF(reads, rim));
    };
    // double draws two gauges on top, one from each shaft. Otherwise reversed moves the bracket to
    // the right shaft and negative puts the gauge below, so a kind holding both gets one gauge
    // under the shafts, mounted on the right.
    if (both) {
        gauge(true, true);
        gauge(false, true);
    } else
        gauge(!reversed, !negative);
}

// A light circle with accent marks chosen by the name: "multipoint" has five dots over the upper
// half, 35 degrees apart from 200; "static" has four dots at the quarter points; "pass" has an arc
// arrow with a red dot at the top; anything else a longer arc arrow.
void ShaftGlyphMode(QPainter& p, const QRectF& r, const QString& name)
{
    const QPointF c = r.center();
    const qreal d = qMin(r.width(), r.height()) / 2 - 1;
    p.setPen(ArtPen(ART_LINE_LIGHT, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(ART_ACCENT);
    // Dots are 20% of the radius, at least 1.5 px.
    const qreal dot = qMax(1.5, d * 0.2);
    if (name.contains("multipoint")) {
        for (int i = 0; i < 5; ++i) {
            const qreal a = qDegreesToRadians(200.0 + i * 35);
            p.drawEllipse(c + QPointF(qCos(a), qSin(a)) * d, dot, dot);
        }
    } else if (name.contains("static")) {
        for (int i = 0; i < 4; ++i) {
            const qreal a = qDegreesToRadians(90.0 * i);
            p.drawEllipse(c + QPointF(qCos(a), qSin(a)) * d, dot, dot);
        }
    } else if (name.contains("pass")) {
        ArtArcArrow(p, c, d, 200, -220, ART_ACCENT, qMax(1.5, d * 0.2));
        p.setBrush(ART_BAD);
        p.drawEllipse(c + QPointF(0, -d), dot, dot);
    } else {
        ArtArcArrow(p, c, d, 210, -240, ART_ACCENT, qMax(1.5, d * 0.2));
    }
}

// A pencil from the lower left corner of a centred square of the smaller side toward its upper
// right, a five-point polygon in the warning colour.
void ShaftGlyphPencil(QPainter& p, const QRectF& r)
{
    p.setPen(ArtPen(ART_LINE, 1));
    p.setBrush(ART_WARN);
    QPolygonF pen;
    const qreal s = qMin(r.width(), r.height());
    const QPointF o(r.center().x() - s / 2, r.center().y() + s / 2);
    pen << o << o + QPointF(s * 0.15, -s * 0.4) << o + QPointF(s * 0.8, -s) << o + QPointF(s, -s * 0.8)
        << o + QPointF(s * 0.4, -s * 0.15);
    p.drawPolygon(pen);
}

// Draws a soft-key or icon glyph into r by testing n for substrings in order, and returns false
// when none matches so the caller can fall back. An earlier test takes every name it matches:
// "measurestop" and "measurestart" come before the measurement modes, and "deletemeasurement"
// after them.
bool ShaftGlyph(QPainter& p, const QRectF& r, const QString& n)
{
    // half is the left 62% of r, for a machine beside a mark; mark is a square of 55% of the
    // height in the top right corner. For a 40 x 24 r, half is 24.8 wide and mark 13.2 px square
    // at x 26.8.
    const QRectF half(r.left(), r.top(), r.width() * 0.62, r.height());
    const QRectF mark(r.right() - r.height() * 0.55, r.top(), r.height() * 0.55, r.height() * 0.55);
    if (n.contains("measurestop")) {
        // A 10 px stop square and an 11 x 12 start triangle, both of fixed size about the centre.
        p.fillRect(QRectF(r.center().x() - 5, r.center().y() - 5, 10, 10), ART_BAD);
    } else if (n.contains("measurestart")) {
        ArtTriangle(p, QRectF(r.center().x() - 5, r.center().y() - 6, 11, 12), 3, ART_GOOD);
    } else if (n.contains("multipoint") || n.contains("sweep") || n.contains("measurementstatic")
        || n.contains("measurementpass") || n.contains("autosweep") || n.contains("defaultmeasurementmode")) {
        // The default mode is drawn as the sweep picture; other names pass through unchanged, and
        // ShaftGlyphMode picks the marks from them.
        ShaftGlyphMode(p, r, n.contains("defaultmeasurementmode") ? "sweep" : n);
    } else if (n.contains("deletemeasurement")) {
        ShaftGlyphMode(p, r, "static");
        ArtCross(p, mark, ART_BAD, 1.5);
    } else if (n.contains("measurementdetails") || n.contains("iconskmeasurement")) {
        // Details keys show the multipoint dots and a white circle in the mark; the plain
        // measurement key shows the sweep arrow.
        ShaftGlyphMode(p, r, n.contains("details") ? "multipoint" : "sweep");
        if (n.contains("details")) {
            p.setPen(ArtPen(ART_LINE, 1.5));
            p.setBrush(Qt::white);
            p.drawEllipse(mark.center(), mark.width() * 0.4, mark.width() * 0.4);
        }
    } else if (n.contains("sensordimension")) {
        // A sensor standing on a 3 px shaft near the bottom, with a dimension at the top from the
        // left edge to the sensor.
        ShaftSensor(p, r.center().x(), r.bottom() - 3, r.height() * 0.45, false);
        ShaftStub(p, r.left(), r.right(), r.bottom() - 3, 3);
        ShaftDimension(p, QPointF(r.left() + 1, r.top() + 2), QPointF(r.center().x(), r.top() + 2), ART_ACCENT);
    } else if (n.contains("couplingdimension") || n.contains("couplingdefaults")) {
        ShaftStub(p, r.left(), r.right(), r.center().y() + 3, 3);
        ShaftCoupling(p, r.center().x(), r.center().y() + 3, r.height() * 0.5, "standard", SHAFT_BODY);
        // couplingdefaults adds a green tick in the mark; couplingdimension adds a dimension from
        // the left edge to the coupling.
        if (n.contains("defaults"))
            ArtTick(p, mark, ART_GOOD, 1.5);
        else
            ShaftDimension(p, QPointF(r.left() + 1, r.top() + 2), QPointF(r.center().x(), r.top() + 2), ART_ACCENT);
    } else if (n.contains("machinedimension")) {
        ShaftGlyphMachine(p, r.adjusted(2, 5, -2, 0), SHAFT_BODY);
        ShaftDimension(p, QPointF(r.left() + 3, r.top() + 2), QPointF(r.right() - 3, r.top() + 2), ART_ACCENT);
    } else if (n.contains("addmachine") || n.contains("deletemachine") || n.contains("makestationary")) {
        // A stationary machine is grey. "add" gets a green plus 8 px across, "delete" a red cross,
        // and the stationary key a strong hatched ground.
        ShaftGlyphMachine(p, half, n.contains("stationary") ? SHAFT_STATIC : SHAFT_BODY);
        if (n.contains("add")) {
            p.setPen(ArtPen(ART_GOOD, 2));
            p.drawLine(mark.center() - QPointF(4, 0), mark.center() + QPointF(4, 0));
            p.drawLine(mark.center() - QPointF(0, 4), mark.center() + QPointF(0, 4));
        } else if (n.contains("delete"))
            ArtCross(p, mark, ART_BAD, 1.5);
        else
            ShaftGround(p, r.left(), r.right(), r.bottom() - 3, true);
    } else if (n.contains("scrollmachinetrain") || n.contains("selectanothercoupling")) {
        ShaftGlyphTrain(p, r.adjusted(5, 3, -5, -1));
        ArtTriangle(p, QRectF(r.left(), r.center().y() - 4, 4, 8), 2, ART_FOCUS_DARK);
        ArtTriangle(p, QRectF(r.right() - 4, r.center().y() - 4, 4, 8), 3, ART_FOCUS_DARK);
    } else if (n.contains("trainorientation")) {
        // The ending picks the picture: "vertical" gives one upward arrow, "horizontal" one arrow
        // to the right, and any other ending both arrows from a common corner.
        const bool vertical = n.endsWith("vertical");
        const QPointF c = r.center();
        if (!n.endsWith("horizontal") && !vertical) {
            ArtArrow(p, c + QPointF(-6, 4), c + QPointF(6, 4), ART_ACCENT, 1.5);
            ArtArrow(p, c + QPointF(-6, 4), c + QPointF(-6, -7), ART_ACCENT, 1.5);
        } else if (vertical)
            ArtArrow(p, c + QPointF(0, 7), c + QPointF(0, -7), ART_ACCENT, 2);
        else
            ArtArrow(p, c + QPointF(-8, 0), c + QPointF(8, 0), ART_ACCENT, 2);
    } else if (n.contains("changetofeet") || n.contains("footresults") || n.contains("multifeetcalculator")) {
        // Foot keys show a standard machine on two feet; "results" adds a green downward arrow at
        // the top left.
        ShaftMachineSide(p, r.adjusted(2, 1, -2, -1), ShaftMachine::Standard, SHAFT_BODY, false, true, 2, true);
        if (n.contains("results")) {
            ArtArrow(p, QPointF(r.left() + 6, r.top() + 2), QPointF(r.left() + 6, r.top() + 10), ART_GOOD, 1.5);
        }
    } else if (n.contains("changetoflange") || n.contains("flangeedit") || n.contains("flangedetails")
        || n.contains("boltcircleedit") || n.contains("boltsquareedit")) {
        // The flange is square only for names with "squarebolt" and no "boltsquare"; "boltsquare"
        // names keep a round flange with four bolts on a square.
        ShaftGlyphFlange(p, r, n.contains("squarebolt") && !n.contains("boltsquare") ? true : false,
            n.contains("boltsquare"));
    } else if (n.contains("editmachinename")) {
        ShaftGlyphMachine(p, half, SHAFT_BODY);
        // The pencil sits in the mark, moved 2 px down.
        ShaftGlyphPencil(p, mark.adjusted(0, 2, 0, 2));
    } else if (n.contains("selectpicture")) {
        p.setPen(ArtPen(ART_LINE, 1));
        p.setBrush(Qt::white);
        p.drawRect(r.adjusted(2, 1, -2, -1));
        ShaftGlyphMachine(p, r.adjusted(5, 4, -5, -3), SHAFT_BODY_BLUE);
    } else if (n.contains("machinetrainsetup") || n.contains("resumelastfile")) {
        ShaftGlyphTrain(p, r.adjusted(1, 4, -1, -1));
        if (n.contains("resume"))
            ArtArcArrow(p, mark.center(), mark.width() * 0.35, 90, 270, ART_GOOD, 1.5);
    } else if (n.contains("lasersetup") || n.contains("wideroam")) {
        // "wideroam" draws the beam 4 px wide instead of 1.5; a dark sensor block at the left and
        // a target at the right end the beam.
        p.setPen(ArtPen(SHAFT_LASER, n.contains("wideroam") ? 4 : 1.5));
        p.drawLine(QPointF(r.left() + 6, r.center().y()), QPointF(r.right() - 4, r.center().y()));
        p.setPen(ShaftPen(1));
        p.setBrush(QColor(60, 64, 70));
        p.drawRect(QRectF(r.left(), r.center().y() - 5, 6, 10));
        ShaftGlyphTarget(p, QRectF(r.right() - 9, r.center().y() - 5, 9, 10), ART_LINE);
    } else if (n.contains("resulttable") || n.contains("iconsktable") || n.contains("tolerancetable")
        || n.contains("resultoverview")) {
        ShaftGlyphTable(p, r.adjusted(3, 2, -3, -2));
        // Tolerance table keys add a smiling face in the mark.
        if (n.contains("tolerance"))
            ShaftFace(p, mark, 1, ART_GOOD);
    } else if (n.contains("averaging")) {
        p.setPen(Qt::NoPen);
        p.setBrush(ART_ACCENT);
        // Five bars of fixed relative heights; the red line at 0.69 of the height is their mean,
        // (0.5 + 0.8 + 0.65 + 0.9 + 0.6) / 5.
        const qreal heights[5] = { 0.5, 0.8, 0.65, 0.9, 0.6 };
        for (int i = 0; i < 5; ++i)
            p.drawRect(QRectF(r.left() + 3 + i * (r.width() - 6) / 5, r.bottom() - r.height() * heights[i],
                (r.width() - 6) / 5 - 1, r.height() * heights[i]));
        p.setPen(ArtPen(ART_BAD, 1.5));
        p.drawLine(QPointF(r.left(), r.bottom() - r.height() * 0.69), QPointF(r.right(), r.bottom() - r.height() * 0.69));
    } else if (n.contains("coupling_spacer") || n.contains("coupling_cardan") || n.contains("coupling_shortflex")
        || n.contains("spacerformat") || n.contains("shortflexformat")) {
        ShaftStub(p, r.left(), r.right(), r.center().y(), 3);
        // The whole name is passed as the coupling kind, so "cardan" or "spacer" in it selects
        // that drawing, and shortflex names fall to the standard halves.
        ShaftCoupling(p, r.center().x(), r.center().y(), r.height() * 0.4, n, SHAFT_BODY);
    } else if (n.contains("couplingresults")) {
        // The coupling results key reuses the offset result symbol with sign +1 and no plane dot.
        ShaftResultSymbol(p, r.size().toSize(), "offset", 1, -1);
    } else if (n.contains("resultmove")) {
        ShaftGlyphMachine(p, half, SHAFT_BODY_BLUE);
        ArtArrow(p, mark.center() + QPointF(0, 6), mark.center() + QPointF(0, -4), ART_GOOD, 1.5);
    } else if (n.contains("couplingtargets") || n.contains("targets_at") || n.contains("icon_targets")
        || n.contains("result_targets") || n.contains("feetresult_targets")) {
        const bool disabled = n.contains("disabled");
        // The target is a square of r's height less 4 px centred in r: for a 40 x 24 r the inset
        // is 10 px at each side and 2 px above and below.
        ShaftGlyphTarget(p, r.adjusted(r.width() / 2 - r.height() / 2 + 2, 2, -(r.width() / 2 - r.height() / 2) - 2, -2),
            disabled ? ART_LINE_LIGHT : ART_LINE);
        // at_left and at_right each add a triangle at that edge; a name holding both gets both.
        if (n.contains("at_left"))
            ArtTriangle(p, QRectF(r.left(), r.center().y() - 4, 5, 8), 2, ART_FOCUS_DARK);
        if (n.contains("at_right"))
            ArtTriangle(p, QRectF(r.right() - 5, r.center().y() - 4, 5, 8), 3, ART_FOCUS_DARK);
    } else if (n.contains("dialgauge")) {
        ShaftGlyphDialGauge(p, r.adjusted(4, 1, -4, -1));
        if (n.contains("setup"))
            ShaftGlyphPencil(p, mark);
    } else if (n.contains("calculatorthermal") || n.contains("thermalgrowth")) {
        const bool disabled = n.contains("disabled");
        // The thermometer fills the left 45% and the arrow stands at 70% across; "disabled" greys
        // both.
        ShaftGlyphThermometer(p, QRectF(r.left(), r.top() + 2, r.width() * 0.45, r.height() - 4),
            disabled ? ART_LINE_LIGHT : ART_BAD);
        const QPointF c(r.left() + r.width() * 0.7, r.center().y());
        const QColor arrow = disabled ? ART_LINE_LIGHT : ART_ACCENT;
        // The ending decides the arrow: "_h" points sideways, "_06" or "_93" gives a pair pointing
        // opposite ways, and anything else one upward arrow.
        if (n.endsWith("_h"))
            ArtArrow(p, c - QPointF(5, 0), c + QPointF(5, 0), arrow, 1.5);
        else if (n.endsWith("_06") || n.endsWith("_93")) {
            ArtArrow(p, c + QPointF(-4, 5), c + QPointF(-4, -6), arrow, 1.2);
            ArtArrow(p, c + QPointF(4, -5), c + QPointF(4, 6), arrow, 1.2);
        } else
            ArtArrow(p, c + QPointF(0, 6), c + QPointF(0, -6), arrow, 1.5);
    } else if (n.contains("pipestrain")) {
        // A machine in the lower part with a thick accent pipe rising from 30% across and turning
        // right along the top; "check" adds a green tick just below the mark.
        ShaftGlyphMachine(p, QRectF(r.left() + 2, r.center().y() - 2, r.width() * 0.6, r.height() / 2 + 2), SHAFT_BODY);
        p.setPen(ArtPen(ART_ACCENT, 3));
        p.setBrush(Qt::NoBrush);
        QPainterPath pipe;
        pipe.moveTo(r.left() + r.width() * 0.3, r.center().y() - 1);
        pipe.lineTo(r.left() + r.width() * 0.3, r.top() + 4);
        pipe.lineTo(r.right() - 1, r.top() + 4);
        p.drawPath(pipe);
        if (n.contains("check"))
            ArtTick(p, mark.translated(0, mark.height() * 0.7), ART_GOOD, 1.5);
    } else if (n.contains("symmetricaltolerances") || n.contains("toleranceenvelope")) {
        // The tolerance band round the zero line: even on both sides, or
        // shifted to one side (shaded, so that the two keys tell apart).
        const bool shifted = n.contains("nonsym");
        const qreal c = r.center().y();
        const qreal up = r.height() * (shifted ? 0.45 : 0.38), down = shifted ? r.height() * 0.02 : up;
        const QRectF band(r.left() + 2, c - up, r.width() - 4, up + down);
        if (shifted)
            p.fillRect(band, QColor(ART_GOOD.red(), ART_GOOD.green(), ART_GOOD.blue(), 90));
        p.setPen(ArtPen(ART_GOOD, 1.5));
        p.drawLine(band.topLeft(), band.topRight());
        p.drawLine(band.bottomLeft(), band.bottomRight());
        QPen zero = ArtPen(ART_LINE, 1);
        zero.setStyle(shifted ? Qt::DashLine : Qt::SolidLine);
        p.setPen(zero);
        p.drawLine(QPointF(r.left() + 2, shifted ? c + r.height() * 0.2 : c),
            QPointF(r.right() - 2, shifted ? c + r.height() * 0.2 : c));
    } else if (n.contains("boltcorrection")) {
        // The flange is a square of r's height centred in r; "format" adds a table in the mark.
        ShaftGlyphFlange(p, r.adjusted(r.width() / 2 - r.height() / 2, 0, -(r.width() / 2 - r.height() / 2), 0), false, false);
        if (n.contains("format"))
            ShaftGlyphTable(p, mark);
    } else if (n.contains("rpmchange")) {
        // An arc arrow of radius 38% of the height round the centre.
        ArtArcArrow(p, r.center(), r.height() * 0.38, 90, 300, ART_ACCENT, 2);
    } else if (n.contains("angleadjustment")) {
        // Two lines from a point near the bottom left, one level and one rising to 70% of the
        // width and height, with an accent arc arrow between them.
        p.setPen(ArtPen(ART_LINE, 1.5));
        const QPointF o(r.left() + 4, r.bottom() - 3);
        p.drawLine(o, QPointF(r.right() - 3, o.y()));
        p.drawLine(o, o + QPointF(r.width() * 0.7, -r.height() * 0.7));
        ArtArcArrow(p, o, r.width() * 0.45, 0, 40, ART_ACCENT, 1.2);
    } else if (n.contains("xyview")) {
        // A crosshair through the centre with a red dot 4 px right of and 3 px above it.
        p.setPen(ArtPen(ART_LINE, 1));
        p.drawLine(QPointF(r.center().x(), r.top() + 1), QPointF(r.center().x(), r.bottom() - 1));
        p.drawLine(QPointF(r.left() + 1, r.center().y()), QPointF(r.right() - 1, r.center().y()));
        p.setPen(Qt::NoPen);
        p.setBrush(SHAFT_LASER);
        p.drawEllipse(r.center() + QPointF(4, -3), 2.5, 2.5);
    } else if (n.contains("configsetting_sensors")) {
        // Only the sensor, standing 2 px above the bottom, half the height in size.
        ShaftSensor(p, r.center().x(), r.bottom() - 2, r.height() * 0.5, false);
    } else if (n.contains("configsetting_results")) {
        // Reuses the angle result symbol with sign +1 and no plane dot.
        ShaftResultSymbol(p, r.size().toSize(), "angle", 1, -1);
    } else if (n.contains("configsetting_000")) {
        ShaftGlyphTable(p, r.adjusted(3, 2, -3, -2));
    } else {
        // No glyph matches this name: nothing has been drawn, so the caller may try its other
        // pictures.
        return false;
    }
    return true;
}

// --- whole pictures -----------------------------------------------------------

QColor ShaftFill(const QString& name)
{
    // Stationary names are grey, and "blue", "_hor_" or "_ver_" names blue; the stationary test
    // comes first, so a name holding both is grey.
    if (name.contains("static") || name.contains("grounded") || name.contains("stationary"))
        return SHAFT_STATIC;
    if (name.contains("blue") || name.contains("_hor_") || name.contains("_ver_"))
        return SHAFT_BODY_BLUE;
    return SHAFT_BODY;
}

// -1 for names containing "negative", +1 for all others.
int ShaftSign(const QString& name)
{
    return name.contains("negative") ? -1 : 1;
}

// "_a" at the end or "_a_" inside gives 0, the same for "b" gives 1, and neither gives -1; "a" is
// tested first.
int ShaftPlane(const QString& name)
{
    if (name.endsWith("_a") || name.contains("_a_"))
        return 0;
    if (name.endsWith("_b") || name.contains("_b_"))
        return 1;
    return -1;
}

int ShaftMood(const QString& name)
{
    // "smiley_tol" and "smileytol" stand for a coupling that is not
    // evaluated: no face that reads as a judgement.
    if (name.contains("undefined") || name.contains("smiley_tol") || name.contains("smileytol"))
        return 2;
    // After the undefined case, "frowney" is bad, any "ok" acceptable (so "feetresultsok" and
    // "result_ok_max" read 0), and everything else good.
    if (name.contains("frowney"))
        return -1;
    if (name.contains("ok"))
        return 0;
    return 1;
}

QColor ShaftMoodColour(int mood)
{
    // Good, warning and bad colours for 1, 0 and -1; 2 or any other value takes the panel colour.
    return mood == 1 ? ART_GOOD : mood == 0 ? ART_WARN : mood == -1 ? ART_BAD : ART_PANEL;
}

// The set-up picture of the machine train screen: machines, coupling, the
// sensor and reflector and the distances between them.
void ShaftSetup(QPainter& p, const QSize& size, const QString& n)
{
    // n is the name after "mv_setup_". Places are fixed pixels, not scaled with the size, except
    // the middle x and the dimension rows at h - 30 and h - 22; the shaft axis sits at y 108.
    const qreal w = size.width(), h = size.height();
    const qreal axis = 108, cx = w / 2;
    const bool left = n.contains("left");
    const bool right = n.contains("right");
    // Coupling pictures: a 100 px shaft across the middle, the coupling, a head on either side,
    // and the sensor-to-coupling distance on two rows.
    if (n.contains("coupling")) {
        ShaftStub(p, cx - 50, cx + 50, axis, 8);
        ShaftCoupling(p, cx, axis, 30, n, SHAFT_BODY);
        const bool spacer = n.contains("spacer") || n.contains("cardan");
        // Spacer and cardan couplings are longer, so the heads move from 30 to 45 px either side
        // of the coupling.
        const qreal sensorX = cx - (spacer ? 45 : 30), reflectorX = cx + (spacer ? 45 : 30);
        ShaftSensor(p, sensorX, axis - 4, 18, false);
        // For "gyrenta" or "dorv" names the second head is drawn as a sensor, dark with a laser
        // dot, instead of a reflector.
        ShaftSensor(p, reflectorX, axis - 4, 18, n.contains("gyrenta") || n.contains("dorv") ? false : true);
        p.setPen(ArtPen(SHAFT_LASER, 1));
        // The beam runs between the heads, 6 px in from their posts, 33 px above the axis.
        p.drawLine(QPointF(sensorX + 6, axis - 33), QPointF(reflectorX - 6, axis - 33));
        ShaftDimension(p, QPointF(sensorX, 16), QPointF(cx, 16), ART_ACCENT);
        ShaftDimension(p, QPointF(sensorX, 60), QPointF(cx, 60), ART_ACCENT);
        // Spacer kinds add the spacer's own length, 44 px, lower down at y 150.
        if (spacer)
            ShaftDimension(p, QPointF(cx - 22, 150), QPointF(cx + 22, 150), ART_ACCENT);
        return;
    }
    // Machines and fixations sit in one half: a name with "left" uses the left half, anything else
    // the right.
    const QRectF area = left ? QRectF(8, 60, cx - 26, 100) : QRectF(cx + 18, 60, cx - 26, 100);
    if (n.contains("machine")) {
        // stubLeft is given "right" and stubRight "left": a machine in the left half gets its stub
        // on its right, toward the coupling, and the reverse; a name with neither word gets no
        // stub.
        ShaftMachineSide(p, area, ShaftMachine::Standard, ShaftFill(n), right, left, 2, true, n.contains("grounded"));
        return;
    }
    // Fixations and flanges: the feet or flange of the machine with the
    // distances from the coupling to them on the dimension row.
    const qreal cpl = left ? cx - (n.contains("spacer") ? 22 : 0) : cx + (n.contains("spacer") ? 22 : 0);
    // near is 20% in from the area's coupling-side edge and far 20% in from its other edge.
    const qreal near = left ? area.right() - area.width() * 0.2 : area.left() + area.width() * 0.2;
    const qreal far = left ? area.left() + area.width() * 0.2 : area.right() - area.width() * 0.2;
    p.setPen(ShaftPen(1));
    p.setBrush(SHAFT_BODY.darker(120));
    if (n.contains("flange")) {
        // A flange on the begin side stands at the far position, otherwise at the near one; its
        // distance goes to cpl.
        const qreal fx = n.contains("begin") ? far : near;
        p.drawRect(QRectF(fx - 3, axis - 30, 6, 60));
        ShaftDimension(p, QPointF(fx, h - 30), QPointF(cpl, h - 30), ART_ACCENT);
    } else {
        // Feet are two 12 px squares; one row gives the near foot's distance to the coupling, the
        // row below the far foot's distance to the near one.
        for (qreal fx : { near, far })
            p.drawRect(QRectF(fx - 6, area.bottom() - 14, 12, 12));
        ShaftDimension(p, QPointF(near, h - 30), QPointF(cpl, h - 30), ART_ACCENT);
        ShaftDimension(p, QPointF(far, h - 22), QPointF(near, h - 22), ART_ACCENT);
    }
}

// The small overview of a long train at the top of the train screen: one
// box per machine, the focused coupling marked.
void ShaftScrollTrain(QPainter& p, const QSize& size, const QString& n)
{
    // The machine count is the single character before "machines", 4 when "machines" is absent or
    // first; the focused coupling is the next-to-last character, so a name ending "31" focuses
    // coupling 3.
    const int at = n.indexOf("machines");
    const int machines = at > 0 ? n.mid(at - 1, 1).toInt() : 4;
    const int focus = n.right(2).left(1).toInt();
    const qreal w = size.width(), h = size.height();
    // Boxes share the width: with 4 machines and w 162 the step is 40, box i starts at 2 + 40 i
    // and is 35 px wide, and the coupling line after it stands at 39 + 40 i.
    const qreal step = (w - 2) / machines;
    for (int i = 0; i < machines; ++i) {
        p.setPen(ArtPen(ART_LINE, 1));
        // Coupling k joins boxes k - 1 and k, counted from 0, so those two boxes turn blue and the
        // line between them is thick in the focus colour.
        p.setBrush(i + 1 == focus || i == focus ? SHAFT_BODY_BLUE : SHAFT_BODY);
        p.drawRect(QRectF(1 + i * step + 1, 2, step - 5, h - 4));
        if (i + 1 < machines) {
            const qreal x = 1 + (i + 1) * step - 2;
            p.setPen(ArtPen(i + 1 == focus ? ART_FOCUS : ART_LINE, i + 1 == focus ? 2.5 : 1));
            p.drawLine(QPointF(x, 1), QPointF(x, h - 1));
        }
    }
}

// The thermal growth control lays its pictures centred over each other: the
// machine (100 x 70) in the middle, and over the whole control the growth
// arrows of its two feet, the places of their values and the blend. The
// control writes the value of the back (left) foot centred at (63, height -
// 17) and that of the front foot at (width - 63, height - 17), in a field as
// large as their focus picture (100 x 24).
struct ShaftGrowthPlaces {
    // Where the machine picture goes: 100 x 70, centred on whole pixels.
    QRectF machine;
    // y of the ground line, 1 px above the machine's bottom.
    qreal ground;
    // Centre of each foot's growth arrow, back (0) then front (1).
    QPointF arrow[2];
    // Half the arrow's length; arrows are drawn from c - l to c + l.
    qreal arrowLength;
    // Field of each value, 100 x 24, centred 1 px right of where the control writes it.
    QRectF panel[2];
};

ShaftGrowthPlaces ShaftGrowthLayout(const QSize& size)
{
    ShaftGrowthPlaces g;
    const qreal w = size.width(), h = size.height();
    // int() and integer division keep the machine on whole pixels: for 301 x 150 it starts at
    // (100, 40).
    g.machine = QRectF(int(w - 100) / 2, int(h - 70) / 2, 100, 70);
    g.ground = g.machine.bottom() - 1;
    g.arrowLength = 9;
    for (int i = 0; i < 2; ++i) {
        // For 300 x 150 the back value is at (63, 133) with its panel at (14, 121, 100, 24), and
        // the front value is at (237, 133) with its panel at (188, 121, 100, 24).
        const QPointF value(i == 0 ? 63 : w - 63, h - 17);
        g.panel[i] = QRectF(value.x() - 50 + 1, value.y() - 12, 100, 24);
        // Under its foot, between the ground and the values.
        const qreal foot = g.machine.left() + g.machine.width() * (i == 0 ? 0.2 : 0.8);
        // Feet stand at 20% and 80% of the machine. The arrow's centre lies a half-length plus 5
        // px below the ground, so its top end stays 5 px clear: y 123 for the ground at 109, at x
        // 120 and 180.
        g.arrow[i] = QPointF(foot, g.ground + g.arrowLength + 5);
    }
    return g;
}

void ShaftThermalArrow(QPainter& p, const QSize& size, const QString& n)
{
    const bool selected = n.contains("selected");
    // under the back (left) or front (right) foot of the machine
    const ShaftGrowthPlaces g = ShaftGrowthLayout(size);
    const QPointF c = g.arrow[n.contains("back") ? 0 : 1];
    const qreal l = g.arrowLength;
    if (selected) {
        p.setPen(ArtPen(ART_FOCUS_DARK, 1));
        p.setBrush(ART_FOCUS);
        // The focus square is 2 l + 6 wide, 24 px for l 9, round the arrow, which is then drawn
        // white on it.
        p.drawRoundedRect(QRectF(c.x() - l - 3, c.y() - l - 3, 2 * l + 6, 2 * l + 6), 3, 3);
    }
    const QColor colour = selected ? Qt::white : ART_BAD;
    // the growth of that foot: sideways in the horizontal direction, up in the vertical
    if (n.contains("horizontal"))
        ArtArrow(p, c - QPointF(l, 0), c + QPointF(l, 0), colour, 2);
    else
        ArtArrow(p, c + QPointF(0, l), c - QPointF(0, l), colour, 2);
}

// The places of the two growth values, each joined to the growth arrow of
// its foot.
void ShaftThermalLabels(QPainter& p, const QSize& size)
{
    const ShaftGrowthPlaces g = ShaftGrowthLayout(size);
    for (int i = 0; i < 2; ++i) {
        const QPointF arrow = g.arrow[i];
        const QRectF panel = g.panel[i];
        // Each leader ends at its panel's side nearer the machine: the right edge of the back
        // value's panel and the left edge of the front one's.
        const qreal inner = i == 0 ? panel.right() : panel.left();
        p.setPen(ArtPen(ART_LINE_LIGHT.darker(120), 1));
        p.setBrush(Qt::NoBrush);
        QPolygonF leader;
        // From 4 px below the arrow's lower end straight to the panel's middle height, then across
        // to that edge.
        leader << QPointF(arrow.x(), arrow.y() + g.arrowLength + 4) << QPointF(arrow.x(), panel.center().y())
               << QPointF(inner, panel.center().y());
        p.drawPolyline(leader);
        p.setPen(ArtPen(ART_LINE_LIGHT, 1));
        // The panels are mostly opaque white, so the values the control writes read over whatever
        // lies beneath.
        p.setBrush(QColor(255, 255, 255, 210));
        p.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}

void ShaftFocusBox(QPainter& p, const QSize& size)
{
    // A 2 px frame inset 1 px, so the whole line stays inside the picture.
    p.setPen(ArtPen(ART_FOCUS, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 3, 3);
}

void ShaftButton(QPainter& p, const QSize& size, const QString& n)
{
    const bool focus = n.contains("focus");
    const bool disabled = n.contains("disabled");
    // The button draws its on or off picture over the focus picture: those
    // two are a frame and a lamp on a clear ground, or the focus never shows.
    p.setPen(ArtPen(focus ? ART_FOCUS_DARK : ART_SOFTKEY_DARK, 1));
    p.setBrush(focus ? QBrush(ART_FOCUS) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    if (focus)
        return;
    // The lamp is half the button's height, 4 px from the left and centred vertically: a 30 px
    // tall button gets a 15 px lamp at (4, 7.5), green when enabled and grey when disabled.
    const qreal d = size.height() * 0.5;
    const QRectF lamp(4, (size.height() - d) / 2, d, d);
    p.setBrush(disabled ? ART_LINE_LIGHT : ART_GOOD);
    p.drawEllipse(lamp);
}

// The soft foot canvas: the machine seen from above in the middle, a foot
// at each corner (back above, front below) and the values' places above
// and below the feet.
const QRectF SOFTFOOT_BODY(80, 52, 156, 90);
// Only its y is used: 97, the middle of SOFTFOOT_BODY (52 + 90 / 2), where the shaft crosses the
// machine.
const QPointF SOFTFOOT_SHAFT_Y(0, 97);

// Feet straddle the body's corners: x 66 or 222 puts the 28 px foot across the left edge at 80 or
// the right edge at 236, and y 40 or 138 puts the 16 px foot across the top at 52 or the bottom at
// 142. "right" and "front" choose; any other name is left and back.
QRectF SoftFootFootRect(const QString& n)
{
    const bool right = n.contains("right");
    const bool front = n.contains("front");
    return QRectF(right ? 222 : 66, front ? 138 : 40, 28, 16);
}

// Value centres: 46 or 267 across, 11 above the back feet or 180 below the front ones.
QPointF SoftFootValuePlace(const QString& n)
{
    return QPointF(n.contains("right") ? 267 : 46, n.contains("front") ? 180 : 11);
}

void ShaftSoftFoot(QPainter& p, const QString& n)
{
    // A foot being measured takes the focus colours and gets an arrow from its value's place
    // toward it.
    const bool measure = n.contains("measure");
    p.setPen(ArtPen(measure ? ART_FOCUS_DARK : ART_LINE, measure ? 2 : 1));
    p.setBrush(measure ? ART_FOCUS : SHAFT_BODY.darker(115));
    p.drawRect(SoftFootFootRect(n));
    if (measure) {
        const QRectF foot = SoftFootFootRect(n);
        const QPointF value = SoftFootValuePlace(n);
        // The arrow runs from 9 px inside the value place to 2 px short of the foot: for the left
        // back foot from (80, 20) down to (80, 38), and for a front foot up from y 171 to 156.
        ArtArrow(p, QPointF(foot.center().x(), value.y() < foot.top() ? value.y() + 9 : value.y() - 9),
            QPointF(foot.center().x(), value.y() < foot.top() ? foot.top() - 2 : foot.bottom() + 2), ART_FOCUS_DARK, 1.5);
    }
}

void ShaftSoftFootMachine(QPainter& p, const QString& n)
{
    const qreal y = SOFTFOOT_SHAFT_Y.y();
    // Coupling variants draw only a stub from the body's edge out to x 24 or 292 and a 34 px
    // coupling there.
    if (n.contains("leftcoupling")) {
        ShaftStub(p, 24, SOFTFOOT_BODY.left(), y, 10);
        ShaftCoupling(p, 24, y, 34, "standard", SHAFT_BODY);
        return;
    }
    if (n.contains("rightcoupling")) {
        ShaftStub(p, SOFTFOOT_BODY.right(), 292, y, 10);
        ShaftCoupling(p, 292, y, 34, "standard", SHAFT_BODY);
        return;
    }
    // Seen from above: the shaft through the machine, the rails that join
    // the feet at the back and the front, and the housing between the
    // feet, which stay uncovered at the corners.
    const QRectF housing = SOFTFOOT_BODY.adjusted(16, 0, -16, 0);
    // The shaft runs 2 px past the body on each side.
    ShaftStub(p, SOFTFOOT_BODY.left() - 2, SOFTFOOT_BODY.right() + 2, y, 10);
    p.setPen(ShaftPen(1));
    p.setBrush(SHAFT_BODY.darker(115));
    // Rails join the left and right foot at each end: from the left foot's right edge at 94 to
    // 222, 8 px tall through the feet's middle.
    for (const char* side : { "back", "front" }) {
        const QRectF foot = SoftFootFootRect(side);
        p.drawRect(QRectF(foot.right(), foot.center().y() - 4, SoftFootFootRect("right").left() - foot.right(), 8));
    }
    // The type comes from the name past its first 20 characters; any type but Standard is drawn by
    // ShaftBody in the housing and ends the picture here.
    const ShaftMachine type = ShaftMachineOf(n.mid(20));
    if (type != ShaftMachine::Standard) {
        ShaftBody(p, housing, type, SHAFT_BODY_BLUE);
        return;
    }
    p.setPen(ShaftPen());
    p.setBrush(SHAFT_BODY_BLUE);
    // Standard: a blue rounded housing with vertical lines every 8 px from 10 px in, at 106 to 210
    // and so fourteen lines, then the terminal box.
    p.drawRoundedRect(housing, 6, 6);
    p.setPen(ArtPen(SHAFT_BODY_BLUE.darker(140), 1));
    for (qreal x = housing.left() + 10; x < housing.right() - 6; x += 8)
        p.drawLine(QPointF(x, housing.top() + 10), QPointF(x, housing.bottom() - 10));
    // the terminal box on the back of the housing
    p.setPen(ShaftPen(1));
    p.setBrush(SHAFT_BODY_BLUE.lighter(120));
    p.drawRoundedRect(QRectF(housing.center().x() - 14, housing.top(), 28, 20), 2, 2);
}

void ShaftSoftFootLabels(QPainter& p)
{
    // One 84 x 18 panel centred on each of the four value places.
    for (const char* corner : { "leftback", "rightback", "rightfront", "leftfront" }) {
        const QPointF c = SoftFootValuePlace(corner);
        p.setPen(ArtPen(ART_LINE_LIGHT, 1));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawRoundedRect(QRectF(c.x() - 42, c.y() - 9, 84, 18), 3, 3);
    }
}

void ShaftWrench(QPainter& p, const QSize& size, const QString& n)
{
    // Pictures up to 100 px wide are icons: one thick diagonal from lower left to upper right, 40%
    // of the smaller side from the centre each way.
    const bool onCanvas = size.width() > 100;
    if (!onCanvas) {
        const QPointF c(size.width() / 2.0, size.height() / 2.0);
        const qreal l = qMin(size.width(), size.height()) * 0.4;
        p.setPen(ArtPen(ART_LINE, qMax(2.0, l * 0.3)));
        p.drawLine(c + QPointF(-l, l), c + QPointF(l * 0.5, -l * 0.5));
        return;
    }
    // An open-end wrench on the foot's bolt, its handle pointing away from
    // the machine. The control draws this layer 2 px left of the feet.
    const bool right = n.contains("right");
    // Adding 2 px to the foot's centre x makes up for the control drawing this layer 2 px left of
    // the feet.
    const QPointF bolt = SoftFootFootRect(n).center() + QPointF(2, 0);
    const qreal out = right ? 1 : -1;
    p.save();
    p.translate(bolt);
    // The turn is 20 degrees, opposite for each side, so the handle rises as it runs away from the
    // machine on either side.
    p.rotate(right ? -20 : 20);
    QPainterPath wrench;
    // The handle is 48 x 8 and starts 8 px out from the bolt on the outer side.
    wrench.addRoundedRect(QRectF(out > 0 ? 8 : -56, -4, 48, 8), 4, 4);
    QPainterPath jaw;
    jaw.addEllipse(QPointF(0, 0), 10, 10);
    QPainterPath mouth;
    // The mouth, a 10 px slot toward the machine plus a round opening of radius 4.5, is cut from
    // the union of handle and jaw disc, leaving an open-ended jaw round the bolt.
    mouth.addRect(QRectF(out > 0 ? -12 : 2, -4.5, 10, 9));
    mouth.addEllipse(QPointF(0, 0), 4.5, 4.5);
    const QPainterPath shape = wrench.united(jaw).subtracted(mouth);
    p.setPen(ArtPen(ART_LINE, 1));
    p.setBrush(QColor(206, 210, 216));
    p.drawPath(shape);
    p.restore();
}

void ShaftArrowPicture(QPainter& p, const QSize& size, const QString& n)
{
    const qreal w = size.width(), h = size.height();
    // "red" is tested first, then "green", then "focused"; all others take the line colour.
    const QColor colour = n.contains("red") ? ART_BAD : n.contains("green") ? ART_GOOD
        : n.contains("focused")                          ? ART_FOCUS
                                                         : ART_LINE;
    // Neutral: a light level bar over the middle 60% with no arrowhead.
    if (n.contains("neutral")) {
        p.setPen(ArtPen(ART_LINE_LIGHT, 2));
        p.drawLine(QPointF(w * 0.2, h / 2), QPointF(w * 0.8, h / 2));
        return;
    }
    if (n.contains("arrowcw") || n.contains("arrowccw")) {
        // Both turning arrows start at 150 degrees and sweep 240 degrees, in opposite directions
        // for "ccw" and "arrowcw".
        ArtArcArrow(p, QPointF(w / 2, h / 2), qMin(w, h) * 0.35, 150, n.contains("ccw") ? 240 : -240, ART_ACCENT,
            qMax(2.0, qMin(w, h) / 10));
        return;
    }
    // "up" is tested first, then "down" and "left", and anything else points right, so a name
    // containing "up" points up whatever else it holds.
    const int direction = n.contains("up") ? 0 : n.contains("down") ? 1 : n.contains("left") ? 2 : 3;
    const QPointF c(w / 2, h / 2);
    const QPointF d = direction == 0 ? QPointF(0, -1) : direction == 1 ? QPointF(0, 1)
        : direction == 2             ? QPointF(-1, 0)
                                     : QPointF(1, 0);
    // The arrow spans 76% of the side it runs along, centred: a 20 px tall up arrow runs from y
    // 17.6 to 2.4.
    const qreal l = (direction < 2 ? h : w) * 0.38;
    ArtArrow(p, c - d * l, c + d * l, colour, qMax(2.0, qMin(w, h) / 7));
}

// The pipe-strain result's table (155 x 100) under the wizard's labels,
// in the picture's coordinates: one row for each direction, apart at y 50,
// its direction picture at (2, 0) or (2, 51) in a tinted column left of
// x 26; right of that the direction's two values, their pictures at x 27
// and their texts right-aligned up to x 145, at y 3 and 24 (55 and 76),
// apart at y 21 (73). The frame runs along the edges, clear of them all.
void ShaftPipeStrainTable(QPainter& p, const QSize& size)
{
    const int w = size.width(), h = size.height();
    const int column = 26;
    // Row lines at 21 and h / 2 + 23, which is 21 and 73 for the 100 px tall table, inside each
    // direction's half.
    const int rows[] = { 21, h / 2 + 23 };
    // Antialiasing is off so the 1 px integer lines land on whole pixels instead of blurring
    // across two.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 0, w, h), Qt::white);
    p.fillRect(QRect(1, 1, column - 1, h - 2), ART_PANEL);
    p.setPen(QPen(ART_LINE_LIGHT, 1));
    p.drawLine(column, 1, column, h - 2);
    for (int row : rows)
        p.drawLine(column + 1, row, w - 2, row);
    p.setPen(QPen(ART_LINE, 1));
    // The dark line at h / 2, 50 px, parts the two directions.
    p.drawLine(1, h / 2, w - 2, h / 2);
    p.drawRect(0, 0, w - 1, h - 1);
}

// A step of the pipe strain wizard: the machine with its pipe on a plain
// surface, below the title band, showing what the step asks.
void ShaftPipeStrainStep(QPainter& p, const QSize& size, const QString& step)
{
    // step is the name after the wizard prefix; the result table has its own drawing and no
    // surface.
    if (step.startsWith("result_table")) {
        ShaftPipeStrainTable(p, size);
        return;
    }
    ArtSurface(p, size, ART_SURFACE_TOP, ART_SURFACE_BOTTOM, true);
    const qreal w = size.width(), h = size.height();
    // Motor and pump each take 36% of the width, from 8% and 56%, in the lower part, with their
    // stubs facing each other.
    const QRectF motor(w * 0.08, h * 0.45, w * 0.36, h * 0.42);
    const QRectF pump(w * 0.56, h * 0.45, w * 0.36, h * 0.42);
    ShaftMachineSide(p, motor, ShaftMachine::Motor, SHAFT_BODY, false, true, 2, true);
    ShaftMachineSide(p, pump, ShaftMachine::Pump, SHAFT_BODY_BLUE, true, false, 2, true);
    // Works out from the pump's rectangle about where ShaftMachineSide put the shaft axis (55%
    // down the body above the feet), so the joining stub and coupling line up with the machines'
    // stubs.
    const qreal axis = pump.top() + 1 + (pump.height() - 2 - qMax(2.0, pump.height() * 0.12) - 2) * 0.55;
    // The joining stub reaches 2 px into each machine's own stub.
    ShaftStub(p, motor.right() - 2, pump.left() + 2, axis, qMax(2.0, pump.height() * 0.1));
    ShaftCoupling(p, w / 2, axis, h * 0.14, "standard", SHAFT_BODY);
    // the pipe from the pump's outlet up to a flange inside the picture:
    // run to the edge, it seemed to go on into the title band beside it
    p.setPen(ArtPen(ART_ACCENT_DARK, 6));
    p.setBrush(Qt::NoBrush);
    const qreal pipeEnd = w - 16;
    QPainterPath pipe;
    pipe.moveTo(pump.left() + pump.width() * 0.6, pump.top() + 4);
    pipe.lineTo(pump.left() + pump.width() * 0.6, h * 0.3);
    pipe.lineTo(pipeEnd, h * 0.3);
    p.drawPath(pipe);
    p.setPen(ArtPen(ART_ACCENT_DARK, 3));
    // A short upright stroke, 14 px tall and 3 px past the pipe's end, marks the flange.
    p.drawLine(QPointF(pipeEnd + 3, h * 0.3 - 7), QPointF(pipeEnd + 3, h * 0.3 + 7));
    // Each step adds its own mark: a ring round the coupling, the two heads, arrows under the
    // pump, or an arrow above the pump.
    if (step.startsWith("checkcoupling")) {
        p.setPen(ArtPen(ART_FOCUS, 2));
        p.drawEllipse(QPointF(w / 2, axis), h * 0.14, h * 0.14);
    } else if (step.startsWith("preparesensors")) {
        ShaftSensor(p, w / 2 - h * 0.12, axis, h * 0.12, false);
        // For gyrenta and dorv steps the second head is a sensor instead of a reflector, as in the
        // other set-ups.
        ShaftSensor(p, w / 2 + h * 0.12, axis, h * 0.12, !step.contains("gyrenta") && !step.contains("dorv"));
    } else if (step.startsWith("releasebolts")) {
        for (qreal x : { pump.left() + pump.width() * 0.3, pump.left() + pump.width() * 0.7 }) {
            // Arrows rise from near the bottom edge to 78% of the height, at 30% and 70% of the
            // pump's width.
            ArtArrow(p, QPointF(x, h * 0.97), QPointF(x, h * 0.78), ART_BAD, 2);
        }
    } else if (step.startsWith("results")) {
        ArtArrow(p, QPointF(pump.center().x(), pump.top() - 2), QPointF(pump.center().x(), pump.top() - h * 0.18),
            ART_BAD, 2);
    }
}

// Draws a whole picture for n through a chain of tests, each returning true once it has drawn, so
// the first match wins; returns false when nothing matches, leaving the canvas blank.
bool ShaftDraw(uint32_t id, const QString& n, const PictureSpec& spec, QPainter& p)
{
    const QSize size = spec.size;
    const qreal w = size.width(), h = size.height();
    const QRectF all(0, 0, w, h);
    // The small laser indicator before it knows a laser state: the lamp its
    // animations light (a disc), unlit; an empty frame there read as a
    // control that shows nothing.
    if (n.endsWith("laserindicator_inactive")) {
        const QPointF c(w / 2, h / 2);
        // The disc's radius is 38% of the smaller side, shaded from a light point up and left of
        // the centre.
        const qreal r = qMin(w, h) * 0.38;
        QRadialGradient unlit(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
        unlit.setColorAt(0, QColor(236, 238, 240));
        unlit.setColorAt(1, QColor(150, 154, 160));
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(ArtPen(QColor(120, 124, 130), 1));
        p.setBrush(unlit);
        p.drawEllipse(c, r, r);
        return true;
    }
    // The laser status bar draws its text over the lamp: the lamp rings the
    // bar in its colour and leaves the text clear.
    if (n.contains("laserindicator")) {
        // Colour by the name's ending; other endings give a light grey ring.
        const QColor colour = n.endsWith("green") ? ART_GOOD
            : n.endsWith("red")                   ? ART_BAD
            : n.endsWith("yellow")                ? ART_WARN
            : n.endsWith("orange")                ? ART_FOCUS
                                                  : ART_LINE_LIGHT;
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(ArtPen(colour, 3));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(all.adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
        return true;
    }
    // The soft-foot drawing lays its highlights over the whole canvas: this
    // one rings the result face, 24 px at (138, 154) of the canvas.
    if (n.contains("footresult_tol_focus")) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(ArtPen(ART_FOCUS, 3));
        p.setBrush(Qt::NoBrush);
        // The ring lies 5 px outside the 24 px face on each side.
        p.drawEllipse(QRectF(138 - 5, 154 - 5, 24 + 10, 24 + 10));
        return true;
    }
    // machines and couplings of the train screens
    if (id == 0x8000000) {
        // This id draws a shaft at mid height with the coupling the name picks.
        ShaftStub(p, 0, w, h / 2, qMax(2.0, h * 0.15));
        ShaftCoupling(p, w / 2, h / 2, h * 0.6, n, SHAFT_BODY);
        return true;
    }
    if (id == 0x8000003 || id == 0x8000004) {
        // These two ids draw a ground line, the second with the strong hatch.
        ShaftGround(p, 0, w, h - 2, id == 0x8000004);
        return true;
    }
    if (n.contains("scrolltrain")) {
        ShaftScrollTrain(p, size, n);
        return true;
    }
    if (n.startsWith("mv_setup_")) {
        ShaftSetup(p, size, n.mid(9));
        return true;
    }
    if (n.startsWith("mv_machine_machine") || n.startsWith("mv_machinestandard") || n.startsWith("sh_machine_3feet")
        || n.startsWith("mv_thermalgrowth_machine")) {
        if (n.endsWith("dimensions")) {
            // laid over the machine: from the first foot to the second and third
            const qreal left = 2, right = w - 1 - (w - 2) * 0.14;
            const qreal fw = qMax(3.0, (right - left) * 0.12);
            qreal feet[3];
            // Foot centres at 12%, 50% and 88% of that body, the three-foot layout of
            // ShaftMachineSide; extension lines drop from y 101 to 140, and the dimensions sit at
            // y 115 and 134.
            for (int i = 0; i < 3; ++i)
                feet[i] = left + (right - left) * (0.12 + 0.38 * i) - fw / 2 + fw / 2;
            p.setPen(ArtPen(ART_LINE_LIGHT, 1));
            for (qreal x : feet)
                p.drawLine(QPointF(x, 101), QPointF(x, 140));
            ShaftDimension(p, QPointF(feet[0], 115), QPointF(feet[1], 115), ART_ACCENT);
            ShaftDimension(p, QPointF(feet[0], 134), QPointF(feet[2], 134), ART_ACCENT);
            return true;
        }
        // An ending "middle" gives stubs on both sides, "right" only a left stub, and any other
        // ending only a right stub.
        const bool middle = n.endsWith("middle");
        const bool right = n.endsWith("right");
        const int feet = n.contains("3feet") ? 3 : 2;
        // "_ver_" names stay grey here, although ShaftFill would make them blue.
        const QColor fill = n.contains("_ver_") ? SHAFT_BODY : ShaftFill(n);
        // The type is read from the name past its first ten characters.
        ShaftMachineSide(p, all.adjusted(1, 1, -1, -1), ShaftMachineOf(n.mid(10)), fill, middle || right, !right, feet,
            true);
        if (n.startsWith("mv_thermalgrowth_machine")) {
            const QPointF c(w / 2, h * 0.35);
            const qreal l = qMin(w, h) * 0.18;
            // Thermal growth machines add a red arrow at 35% height, sideways for "_h_" names and
            // upward otherwise.
            if (n.contains("_h_"))
                ArtArrow(p, c - QPointF(l, 0), c + QPointF(l, 0), ART_BAD, 1.5);
            else
                ArtArrow(p, c + QPointF(0, l), c - QPointF(0, l), ART_BAD, 1.5);
        }
        return true;
    }
    if (n == "sh_feetresult_tworesult_label_bkgnd" || n == "sh_feetresult_fourresult_label_bkgnd") {
        // One panel behind each value of the row: two of 128 x 29 px at x 5
        // and 137, or four of 76 px, 78 apart from x 4, in the top 26 px.
        p.setPen(ArtPen(ART_LINE_LIGHT, 1));
        p.setBrush(QColor(255, 255, 255, 210));
        if (n.contains("two")) {
            for (qreal x : { 5.0, 137.0 })
                p.drawRoundedRect(QRectF(x + 0.5, 0.5, 127, 28), 4, 4);
        } else {
            for (int i = 0; i < 4; ++i)
                p.drawRoundedRect(QRectF(4.5 + i * 78.5, 2.5, 75, 23), 4, 4);
        }
        return true;
    }
    if (n.startsWith("sh_feetresult_") && (n.contains("_side") || n.contains("_top"))) {
        // The type comes from the part after "sh_feetresult_"; static names are grey, all others
        // blue.
        const ShaftMachine type = ShaftMachineOf(n.mid(14));
        const bool flange = n.contains("flange");
        const QColor fill = n.contains("static") ? SHAFT_STATIC : SHAFT_BODY_BLUE;
        if (n.contains("_top"))
            ShaftMachineTop(p, all.adjusted(1, 1, -1, -1), fill, true);
        else
            ShaftMachineSide(p, all.adjusted(1, 1, -1, -1), type, fill, false, true, flange ? 0 : 2, !flange);
        if (flange) {
            p.setPen(ShaftPen(1));
            p.setBrush(fill.darker(130));
            const qreal fx = n.contains("begin") ? 2 : w * 0.8;
            p.drawRect(QRectF(fx, 1, qMax(2.0, w * 0.06), h - 2));
        }
        return true;
    }
    if (n.contains("softfoot_couplingstandard")) {
        ShaftStub(p, 0, w, h / 2, h * 0.2);
        ShaftCoupling(p, w / 2, h / 2, h * 0.6, "standard", SHAFT_BODY);
        ShaftSensor(p, w / 2 - h * 0.3, h / 2, h * 0.3, false);
        // The second head is a sensor for gyrenta or dorv names and a reflector for all others.
        ShaftSensor(p, w / 2 + h * 0.3, h / 2, h * 0.3, !n.contains("gyrenta") && !n.contains("dorv"));
        return true;
    }
    if (n.contains("softfoot_machines")) {
        ShaftSoftFootMachine(p, n);
        return true;
    }
    if (n.contains("softfoot_foot")) {
        ShaftSoftFoot(p, n);
        return true;
    }
    if (n.contains("softfoot_labels")) {
        ShaftSoftFootLabels(p);
        return true;
    }
    if (n.contains("softfoot_wrench")) {
        ShaftWrench(p, size, n);
        return true;
    }
    // results
    if (n.contains("smiley") || n.contains("frowney") || n.contains("feetresultsok") || n.contains("result_ok_max")) {
        const int mood = ShaftMood(n);
        // Names ending "_h" or "_v" shrink the face by a fifth of the smaller side to free the
        // lower right corner for a direction arrow: in 30 x 30 the face is 22 px, and the arrow is
        // centred at (25.5, 25.5), reaching 3.9 px each way.
        const bool marked = n.endsWith("_h") || n.endsWith("_v");
        const qreal d = qMin(w, h) - 2 - (marked ? qMin(w, h) * 0.2 : 0);
        ShaftFace(p, QRectF(1, 1, d, d), mood, ShaftMoodColour(mood));
        // Names with "tol" get an accent ring just outside the face.
        if (n.contains("tol")) {
            p.setPen(ArtPen(ART_ACCENT, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(0.5, 0.5, d + 1, d + 1));
        }
        if (marked) {
            const QPointF c(w - qMin(w, h) * 0.15, h - qMin(w, h) * 0.15);
            const qreal l = qMin(w, h) * 0.13;
            if (n.endsWith("_h"))
                ArtArrow(p, c - QPointF(l, 0), c + QPointF(l, 0), ART_LINE, 1);
            else
                ArtArrow(p, c + QPointF(0, l), c - QPointF(0, l), ART_LINE, 1);
        }
        return true;
    }
    if (n.startsWith("sh_result_spacer")) {
        // rest is the name after "sh_result_spacer_". It may start with "gap_", "left_" or
        // "right_", and its last '_' section holds the two tilt letters, such as "np" for a name
        // ending "_np".
        const QString rest = n.mid(17);
        const bool gap = rest.startsWith("gap_");
        const int only = rest.startsWith("left_") ? 0 : rest.startsWith("right_") ? 1 : -1;
        ShaftSpacerResult(p, size, rest.section('_', -1), gap, only);
        return true;
    }
    if (n.startsWith("sh_result_cardan")) {
        // Cardan results: both ends level for "zero", "pn" for "positive", and "np" for anything
        // else.
        ShaftSpacerResult(p, size, n.endsWith("zero") ? "zz" : n.endsWith("positive") ? "pn" : "np", false, -1);
        return true;
    }
    if (n.startsWith("sh_result_offset") || n.startsWith("sh_result_angle") || n.startsWith("sh_result_gap")
        || n.startsWith("sh_result_ok")) {
        // The third '_' section names the kind: "offset", "angle", "gap" or "ok".
        const QString kind = n.section('_', 2, 2);
        ShaftResultSymbol(p, size, kind, ShaftSign(n), ShaftPlane(n));
        return true;
    }
    if (n.startsWith("sh_result_shaft")) {
        // a shaft end with its coupling half at the coupling side
        const bool left = n.endsWith("left");
        const int tilt = n.contains("anglepositive") ? 1 : n.contains("anglenegative") ? -1 : 0;
        const qreal fw = qMax(3.0, w * 0.12), thick = qMax(2.0, h * 0.35);
        p.save();
        // The stub starts at the coupling half and runs w - fw toward the far edge, turned 180
        // degrees when left.
        p.translate(left ? w - fw : fw, h / 2);
        p.rotate((left ? 180 : 0) - tilt * 10);
        ShaftStub(p, 0, w - fw, 0, thick);
        p.restore();
        p.setPen(ShaftPen(1));
        p.setBrush(SHAFT_BODY);
        p.drawRect(QRectF(left ? w - fw - 0.5 : 0.5, 0.5, fw, h - 1));
        return true;
    }
    if (n.contains("result_iconvertical") || n.contains("resulticonvertical") || n.contains("result_v_small")
        || n.contains("iconfootresult") || n.contains("result_h_small") || n.contains("result_iconhorizontal")) {
        // Horizontal pictures get a light line and an upward accent arrow at 20% across; vertical
        // ones get a ground line.
        const bool horizontal = n.contains("horizontal") || n.contains("h_small") || n.contains("resulth");
        const qreal axis = h * 0.45;
        // Two shaft ends, the right one 12% of the height higher.
        ShaftStub(p, 1, w / 2 - 1, axis, qMax(2.0, h * 0.2));
        ShaftStub(p, w / 2 + 1, w - 1, axis - h * 0.12, qMax(2.0, h * 0.2));
        if (horizontal) {
            p.setPen(ArtPen(ART_LINE_LIGHT, 1));
            p.drawLine(QPointF(1, h - 2), QPointF(w - 1, h - 2));
            ArtArrow(p, QPointF(w * 0.2, h * 0.95), QPointF(w * 0.2, h * 0.7), ART_ACCENT, 1);
        } else
            ShaftGround(p, 0, w, h - 1.5, false);
        // Names with "06" or "39" add an accent circle in the top right.
        if (n.contains("06") || n.contains("39")) {
            p.setPen(ArtPen(ART_ACCENT, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(w - h * 0.25, h * 0.25), h * 0.2, h * 0.2);
        }
        return true;
    }
    if (n.contains("thermalgrowth_horizontal") || n.contains("thermalgrowth_vertical")) {
        ShaftThermalArrow(p, size, n);
        return true;
    }
    // Placed before the wider arrow test below, which would otherwise take this name and draw a
    // plain centred arrow.
    if (n.contains("resultoverview_uparrow")) {
        // The current coupling's mark: the overview lays the coupling's
        // symbol over the top of this picture (4 pixels in, 1 down), so
        // the arrow points up at it from below.
        ArtArrow(p, QPointF(w / 2.0, h - 1), QPointF(w / 2.0, h - 14), ART_FOCUS_DARK, 3);
        return true;
    }
    if (n.contains("results_arrow") || n.contains("arrowcw") || n.contains("arrowccw")
        || n.contains("resultoverview_downarrow") || n.contains("resultoverview_uparrow") || n.contains("scroller_")
        || n.contains("machinetrain_scroll")) {
        ShaftArrowPicture(p, size, n);
        return true;
    }
    if (n == "mv_bc_bgrow_focused") {
        p.setPen(ArtPen(ART_FOCUS_DARK, 1));
        p.setBrush(ART_FOCUS);
        p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        return true;
    }
    // A generic focus frame for focus names other than buttons and coupling targets, whose own
    // focus pictures come later; a name ending "_focused" always takes it.
    if ((n.contains("_focus") && !n.contains("button") && !n.contains("couplingtargets")) || n.endsWith("_focused")) {
        ShaftFocusBox(p, size);
        return true;
    }
    if (n == "mv_sh_bgtolerancetablecouplingtype") {
        p.setPen(ArtPen(ART_HEADER.darker(120), 1));
        p.setBrush(ART_HEADER);
        // A header band 22 px tall across the picture.
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, 21), 3, 3);
        // a light field for the type's name, written in the ordinary dark:
        // the name's label, between the 100-px caption and the unit
        p.setPen(Qt::NoPen);
        p.setBrush(ART_PANEL);
        p.drawRoundedRect(QRectF(101, 3, 121, 16), 3, 3);
        return true;
    }
    // Coupling target pictures: the focus one is a translucent band below y 14, the plain one only
    // a lamp at (w - 16, 31), green, or grey when disabled.
    if (n.startsWith("sa_couplingtargets")) {
        // Clear above y 14, where the diameter row shows through; the
        // focus band round the on/off text and the lamp at its right.
        if (n.contains("focus")) {
            p.setPen(ArtPen(ART_FOCUS_DARK, 1.5));
            p.setBrush(QColor(ART_FOCUS.red(), ART_FOCUS.green(), ART_FOCUS.blue(), 110));
            p.drawRoundedRect(QRectF(1, 14.5, w - 2, h - 15.5), 5, 5);
            return true;
        }
        p.setPen(ArtPen(ART_LINE, 1));
        p.setBrush(n.contains("disabled") ? ART_LINE_LIGHT : ART_GOOD);
        p.drawEllipse(QPointF(w - 16, 31), 6, 6);
        return true;
    }
    // Buttons other than dial gauge buttons; those have their own drawing further down.
    if (n.contains("button") && !n.contains("dialgauge")) {
        ShaftButton(p, size, n);
        return true;
    }
    if (n.contains("flangedetails_flange") || n.contains("flangedetails_squareflange")) {
        // The face round the bolt circle the screens place the bolts on.
        ShaftFlangeFace(p, SHAFT_FLANGE_DETAILS, n.contains("square"));
        return true;
    }
    if (n.contains("flangesetup_flange") || n.contains("flangesetup_squareflange")) {
        ShaftFlangeFace(p, SHAFT_FLANGE_SETUP, n.contains("square"));
        return true;
    }
    if (n == "mv_bgflangeedit") {
        ArtSurface(p, size, ART_SURFACE_TOP, ART_SURFACE_BOTTOM, false);
        return true;
    }
    if (n.contains("flangesetup_bolt") || n.contains("flangedetails_bolt")) {
        // a hexagon bolt head, large enough for the number drawn on it
        const bool selected = n.contains("selected");
        const QPointF c(w / 2, h / 2);
        // Corners at 0, 60 ... 300 degrees, on a radius of half the smaller side less 0.5 px.
        const qreal r = qMin(w, h) / 2 - 0.5;
        QPolygonF hexagon;
        for (int i = 0; i < 6; ++i)
            hexagon << c + QPointF(qCos(qDegreesToRadians(60.0 * i)), qSin(qDegreesToRadians(60.0 * i))) * r;
        p.setPen(ArtPen(selected ? ART_FOCUS_DARK : ART_LINE, 1));
        p.setBrush(selected ? ART_FOCUS : SHAFT_STEEL.darker(115));
        p.drawPolygon(hexagon);
        return true;
    }
    if (n == "xyview_labels") {
        ArtSurface(p, size, ART_SURFACE_TOP, ART_SURFACE_BOTTOM, true);
        // The two detectors one behind the other along the beam: the near
        // one's target at (16, 56), the far one's at (166, 30), each
        // 118 x 96, their corners joined as the edges of one box.
        p.save();
        ArtSmooth(p);
        p.setPen(QPen(ART_LINE_LIGHT.darker(115), 1, Qt::DashLine));
        const QRectF nearTarget(16, 56, 118, 96);
        const QRectF farTarget(166, 30, 118, 96);
        p.drawLine(nearTarget.topLeft(), farTarget.topLeft());
        p.drawLine(nearTarget.topRight(), farTarget.topRight());
        p.drawLine(nearTarget.bottomLeft(), farTarget.bottomLeft());
        p.drawLine(nearTarget.bottomRight(), farTarget.bottomRight());
        p.restore();
        p.setPen(ArtPen(ART_LINE_LIGHT, 1));
        p.setBrush(ART_PANEL);
        // One value panel under each target.
        p.drawRoundedRect(QRectF(22, 181, 122, 36), 4, 4);
        p.drawRoundedRect(QRectF(171, 155, 122, 36), 4, 4);
        return true;
    }
    if (n.contains("thermalgrowth_labels")) {
        ShaftThermalLabels(p, size);
        return true;
    }
    if (n.contains("thermalgrowth_blend")) {
        p.setPen(Qt::NoPen);
        // A 160 / 255 white wash over the whole picture, fading what lies below it.
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawRect(all);
        return true;
    }
    if (n.contains("selectionhighlight")) {
        // A frame round the two machines of the current coupling: lying
        // over the graph, it leaves them to be seen.
        p.setPen(ArtPen(ART_FOCUS, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(all.adjusted(1, 1, -1, -1), 4, 4);
        return true;
    }
    if (n.contains("flangesetup_dimensions")) {
        // Over the flange: its width above it, the bolt circle's height at
        // its right, each with extension lines, where the control writes
        // the two sizes.
        const ShaftFlangeGeometry& g = SHAFT_FLANGE_SETUP;
        // left and right are the face's edges, 70 and 186 for the set-up geometry; top and bottom
        // are the bolt circle's, 66 and 176.
        const qreal left = g.centre.x() - g.face.width() / 2, right = g.centre.x() + g.face.width() / 2;
        const qreal top = g.centre.y() - g.bolts.height() / 2, bottom = g.centre.y() + g.bolts.height() / 2;
        p.setPen(ArtPen(ART_LINE_LIGHT, 1));
        // The extension lines run up to y 41 and right to x 220, and the dimensions sit 4 px
        // inside their ends, at y 45 and x 216.
        p.drawLine(QPointF(left, g.centre.y()), QPointF(left, 41));
        p.drawLine(QPointF(right, g.centre.y()), QPointF(right, 41));
        p.drawLine(QPointF(g.centre.x(), top), QPointF(220, top));
        p.drawLine(QPointF(g.centre.x(), bottom), QPointF(220, bottom));
        ShaftDimension(p, QPointF(left, 45), QPointF(right, 45), ART_ACCENT);
        ShaftDimension(p, QPointF(216, top), QPointF(216, bottom), ART_ACCENT);
        return true;
    }
    if (n.contains("feetresult_thermalgrowth")) {
        ShaftGlyphThermometer(p, QRectF(1, 1, w * 0.5, h - 2), ART_BAD);
        // The arrow rises in the right quarter from 80% to 20% of the height.
        ArtArrow(p, QPointF(w * 0.75, h * 0.8), QPointF(w * 0.75, h * 0.2), ART_BAD, 1.5);
        return true;
    }
    if (n.contains("temperature_warning")) {
        ShaftGlyphThermometer(p, all.adjusted(2, 1, -2, -1), ART_BAD);
        return true;
    }
    if (n.contains("grid_laserbeam")) {
        p.setPen(ArtPen(ART_LINE_LIGHT, 1));
        for (int i = 1; i < 4; ++i) {
            // Three grid lines each way at the quarter points, with a red dot of 18% of the
            // smaller side in the middle.
            p.drawLine(QPointF(w * i / 4, 0), QPointF(w * i / 4, h));
            p.drawLine(QPointF(0, h * i / 4), QPointF(w, h * i / 4));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(SHAFT_LASER);
        p.drawEllipse(QPointF(w / 2, h / 2), qMin(w, h) * 0.18, qMin(w, h) * 0.18);
        return true;
    }
    if (n.contains("anglerange_sensor")) {
        // the sensor head riding on the dial, its laser window lit
        p.setPen(ArtPen(ART_LINE, 1));
        // Gyrenta and dorv heads are dark accent, all others dark grey.
        p.setBrush(n.contains("gyrenta") || n.contains("dorv") ? ART_ACCENT_DARK : QColor(60, 64, 70));
        p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(SHAFT_LASER);
        p.drawEllipse(QPointF(w / 2, h / 2), qMin(w, h) * 0.22, qMin(w, h) * 0.22);
        return true;
    }
    if (n == "mv_laseradjustment_gyrenta" || n == "mv_laseradjustment_dorv") {
        // The rotating-shaft sensor from the front, its laser window in the
        // middle, the two adjusting knobs where the popup draws the turning
        // arrows round them (upper left and lower right).
        p.setPen(ArtPen(ART_LINE, 1.5));
        p.setBrush(n.contains("gyrenta") ? ART_ACCENT_DARK : QColor(60, 64, 70));
        // Fixed places: the 84 x 68 body at (38, 26), the window round (80, 60) and knobs at (55,
        // 36) and (110, 84), where the popup draws its arrows.
        const QRectF body(38, 26, 84, 68);
        p.drawRoundedRect(body, 8, 8);
        p.setBrush(QColor(30, 30, 34));
        p.drawRoundedRect(QRectF(62, 44, 36, 32), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(SHAFT_LASER);
        p.drawEllipse(QPointF(80, 60), 5, 5);
        p.setPen(ArtPen(ART_LINE, 1));
        p.setBrush(SHAFT_STEEL.lighter(130));
        p.drawEllipse(QPointF(55, 36), 6, 6);
        p.drawEllipse(QPointF(110, 84), 6, 6);
        return true;
    }
    if (n.contains("laseradjustment") || n.contains("wroam_laser_begin_point")) {
        const QPointF c(w / 2, h / 2);
        p.setPen(ArtPen(ART_LINE, 1));
        p.setBrush(n.contains("prism") ? ART_ACCENT : QColor(60, 64, 70));
        QPolygonF shape;
        const qreal s = qMin(w, h) * 0.4;
        // A prism is an accent triangle, anything else a dark box 1.4 s tall; both get a red dot.
        if (n.contains("prism"))
            shape << c + QPointF(-s, s) << c + QPointF(s, s) << c + QPointF(0, -s);
        else
            shape << c + QPointF(-s, -s * 0.7) << c + QPointF(s, -s * 0.7) << c + QPointF(s, s * 0.7)
                  << c + QPointF(-s, s * 0.7);
        p.drawPolygon(shape);
        p.setPen(Qt::NoPen);
        p.setBrush(SHAFT_LASER);
        p.drawEllipse(c, qMax(1.5, s * 0.2), qMax(1.5, s * 0.2));
        return true;
    }
    if (n.startsWith("mv_bg_rotateview")) {
        // the train view before and after it turns
        const bool rotatedStart = n.contains("back");
        const bool end = n.endsWith("_end");
        // The turn is 1 (mirrored) when exactly one of "back" and "_end" is in the name: a plain
        // start or a "back" end shows the train as measured, and a "back" start or a plain end
        // shows it mirrored.
        ShaftRotatedTrain(p, size, rotatedStart != end ? 1 : 0);
        return true;
    }
    if (n.contains("measure_machinemodel")) {
        ShaftGlyphTrain(p, all.adjusted(2, 2, -2, -2));
        return true;
    }
    if (n.contains("measurecontrol_") || n.contains("tablemeasurement") || n.contains("pipestream_measurecontrol_")
        || n.contains("measurementdetails_")) {
        // Names with "move" show the pass picture; the others pick their mode from the name.
        ShaftGlyphMode(p, all.adjusted(2, 2, -2, -2), n.contains("move") ? "pass" : n);
        return true;
    }
    if (n.contains("resultsmeasurementselected")) {
        // around the whole cell, in blue: the orange of the focus would
        // vanish on the selected row
        ArtSmooth(p);
        p.setPen(ArtPen(ART_ACCENT, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 4, 4);
        return true;
    }
    if (n.contains("footresult_units")) {
        // On pictures wider than 100 px the unit goes in a 60 x 18 field at the top middle; on
        // smaller ones it fills the picture. The ending picks the text: "mm", "mils" or another.
        const QRectF place = w > 100 ? QRectF(w / 2 - 30, 2, 60, 18) : all;
        ArtLabel(p, place, ArtText(n.endsWith("mm") ? 261 : n.endsWith("mils") ? 260 : 264), ART_LINE,
            int(place.height() * 0.7));
        return true;
    }
    if (n == "mv_bg_pipestream_measurementcontrol_wizard") {
        // The pipe-strain measurement screen writes its title in white into
        // (143, 22, 170, 45): a dark band there, as the wizard's title band.
        ArtSurface(p, size, ART_SURFACE_TOP, ART_SURFACE_BOTTOM, true);
        ArtTitleBand(p, QRectF(143.5, 22.5, 169, 44));
        return true;
    }
    if (n.startsWith("mv_bg_pipestrainmeasurementwizard")) {
        // The step's name follows "mv_bg_pipestrainmeasurementwizard_".
        ShaftPipeStrainStep(p, size, n.mid(34));
        return true;
    }
    if (n.startsWith("sh_dialgaugebutton")) {
        // a button with room for the type's name right of the set-up icon
        if (n.contains("focus")) {
            p.setPen(ArtPen(ART_FOCUS, 3));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(all.adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
            return true;
        }
        p.setPen(ArtPen(ART_SOFTKEY_DARK, 1));
        p.setBrush(ART_SOFTKEY);
        p.drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        // The set-up goes in the left 70 px, leaving the rest for the type's name; its kind is the
        // name after "sh_dialgaugebutton".
        ShaftDialGaugeSetup(p, QRectF(4, 3, 70, h - 6), n.mid(18));
        return true;
    }
    if (n.startsWith("sh_targetasdialgauge")) {
        // The readings at 12, 3, 6 and 9 o'clock around the shaft end. The
        // control draws the picture at its top left and writes each pair
        // of readings beside its gauge: the top and bottom pairs left and
        // right of their gauge (text points at x 97 and 225), the side
        // pairs above and below the middle (x 49 and 260, y 109 and 135),
        // so the gauges stand between them and the shaft end inside.
        const QPointF c(158, 119);
        // The shaft end has radius 30 at (158, 119); the 28 px gauges stand 50 px to either side
        // and at y 60 and 177 above and below it.
        const qreal r = 30;
        p.setPen(ShaftPen(1.5));
        p.setBrush(SHAFT_BODY);
        p.drawEllipse(c, r, r);
        p.setBrush(SHAFT_STEEL);
        p.drawEllipse(c, r * 0.35, r * 0.35);
        const QPointF gauges[] = { { c.x(), 60 }, { c.x() + 50, c.y() }, { c.x(), 177 }, { c.x() - 50, c.y() } };
        for (const QPointF& at : gauges)
            ShaftGlyphDialGauge(p, QRectF(at.x() - 14, at.y() - 14, 28, 28));
        return true;
    }
    if (n.startsWith("sh_dialgauge")) {
        // The set-up screen writes its values beside both shaft ends (at the
        // picture's edges): the shafts end a value's width inside them.
        ShaftDialGaugeSetup(p, all.adjusted(w * 0.14, 4, -w * 0.14, -4), n.mid(12));
        return true;
    }
    if (n.startsWith("sh_icon_dialgauge") || n.contains("targetasdialgauge")) {
        ShaftStub(p, 1, w - 1, h * 0.7, qMax(3.0, h * 0.14));
        const qreal d = qMin(w * 0.3, h * 0.5);
        // The gauge stands over the left part, or the right part for "reversed"; "double" adds one
        // at the left.
        ShaftGlyphDialGauge(p, QRectF(n.contains("reversed") ? w * 0.55 : w * 0.15, h * 0.7 - d * 1.6, d, d * 1.6));
        if (n.contains("double"))
            ShaftGlyphDialGauge(p, QRectF(w * 0.15, h * 0.7 - d * 1.6, d, d * 1.6));
        return true;
    }
    // No whole picture matches this name.
    return false;
}

} // namespace

bool DrawShaftArt(uint32_t id, const QString& name, const PictureSpec& spec, ArtPicture& out)
{
    // Only the base name counts: everything up to the last '/' and a ".png" ending are dropped, so
    // "a/b/sh_result_ok_a.png" is matched as "sh_result_ok_a".
    QString n = name;
    const int slash = n.lastIndexOf('/');
    if (slash >= 0)
        n = n.mid(slash + 1);
    if (n.endsWith(".png"))
        n.chop(4);
    // These kinds are not drawn here, and false leaves out untouched, except the backgrounds
    // listed and laser indicator lamps.
    if (spec.kind == PictureKind::FramePiece || spec.kind == PictureKind::BarPiece
        || spec.kind == PictureKind::Background || spec.kind == PictureKind::Lamp
        || spec.kind == PictureKind::LaserDot || spec.kind == PictureKind::Direction
        || spec.kind == PictureKind::Mode) {
        if (!(spec.kind == PictureKind::Background
                && (n.startsWith("mv_setup_") || n.startsWith("sh_result_") || n.startsWith("sh_dialgauge")
                    || n.startsWith("sh_targetasdialgauge") || n.startsWith("mv_bg_pipestrainmeasurementwizard")
                    || n == "mv_bg_pipestream_measurementcontrol_wizard"
                    || n.startsWith("sh_couplingtarget_button") || n.endsWith("_focus") || n.endsWith("_focused")
                    || n == "xyview_labels"))
            && !(spec.kind == PictureKind::Lamp && n.contains("laserindicator")))
            return false;
    }
    // The image comes from ArtCanvas at the spec size, and all drawing goes through this one
    // painter with smoothing on.
    QImage image = ArtCanvas(spec.size);
    QPainter p(&image);
    ArtSmooth(p);
    bool drawn = false;
    if (spec.kind == PictureKind::SoftKey || n.contains("iconsk") || n.contains("_icon") || n.contains("iconconfig")
        || n.contains("iconscalculator")) {
        // Soft keys get their face from ArtSoftKeyFace, lit when selected or focused, and a glyph
        // in the area it returns; icons try a whole picture first, then a glyph inset 1 px.
        if (spec.kind == PictureKind::SoftKey) {
            const QRectF area = ArtSoftKeyFace(p, spec.size, n.contains("selected") || n.contains("focus"));
            drawn = ShaftGlyph(p, area, n);
        } else {
            drawn = ShaftDraw(id, n, spec, p) || ShaftGlyph(p, QRectF(1, 1, spec.size.width() - 2, spec.size.height() - 2), n);
        }
    } else {
        drawn = ShaftDraw(id, n, spec, p);
    }
    // The painter is ended before the image is copied out, so all painting on it is finished.
    p.end();
    if (!drawn)
        return false;
    out.image = image;
    // Only a picture that was drawn reaches out, with placeholder cleared.
    out.placeholder = false;
    return true;
}

bool DrawShaftAnimation(uint32_t id, const QString& name, int frame, int frames, QImage& out)
{
    Q_UNUSED(name);
    // The train view turning about its upright axis, from the view as
    // measured to the mirrored one (backwards from the mirrored one), as
    // large as the still pictures before and after it.
    const qreal t = frames > 1 ? qreal(frame) / (frames - 1) : 1;
    // Id 0x3001 runs the turn backward, from the mirrored view to the one as measured.
    const qreal turn = id == 0x3001 ? 1 - t : t;
    // Each frame is a fresh canvas at the turning view's size, matching the still pictures.
    out = ArtCanvas(SHAFT_ROTATE_VIEW_SIZE);
    QPainter p(&out);
    ArtSmooth(p);
    ShaftRotatedTrain(p, SHAFT_ROTATE_VIEW_SIZE, turn);
    return true;
}
