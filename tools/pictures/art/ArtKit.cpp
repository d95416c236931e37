/*
 * Provides the drawing kit shared by the group renderers: the scheme's colours, canvas, pen and
 * font helpers, small shape primitives, the rounded frame-piece renderer, and the generic drawing
 * used when no group draws a picture. Most public helpers take an already-open QPainter and
 * bracket their work in save()/restore(), so the caller's pen, brush and hints come back
 * unchanged. ArtSmooth, ArtSurface and the Generic* helpers in the anonymous namespace are the
 * exceptions: they set pen, brush or render hints directly. ArtGeneric makes its own canvas and
 * painter, dispatches on PictureSpec::kind and flags the kinds it draws as lettered boxes or bare
 * outlines as placeholders. ArtText reads its table from disk once, on its first call.
 */
#include "tools/pictures/art/ArtKit.h"

#include <QFile>
#include <QFontMetrics>
#include <QHash>
#include <QLinearGradient>
#include <QPolygonF>
#include <QStringList>
#include <QTextStream>
#include <QtMath>

const QColor ART_LINE(48, 52, 58);
const QColor ART_LINE_LIGHT(150, 156, 164);
const QColor ART_FOCUS(255, 154, 30);
const QColor ART_FOCUS_DARK(176, 92, 0);
const QColor ART_ACCENT(40, 96, 170);
const QColor ART_ACCENT_DARK(22, 58, 110);
const QColor ART_SURFACE_TOP(246, 248, 250);
const QColor ART_SURFACE_BOTTOM(214, 222, 230);
const QColor ART_PANEL(228, 228, 228);
const QColor ART_HEADER(90, 100, 115);
const QColor ART_GOOD(40, 170, 60);
const QColor ART_WARN(240, 200, 30);
const QColor ART_BAD(210, 40, 40);
const QColor ART_SOFTKEY(232, 236, 242);
const QColor ART_SOFTKEY_DARK(112, 124, 140);

// ARGB32 filled with Qt::transparent, so only what is painted shows in the written picture; the
// QImage constructor alone leaves the pixel data uninitialised.
QImage ArtCanvas(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Round caps and joins soften the ends and corners of every stroke the kit draws; ArtArrow
// shortens its shaft so that this round cap does not poke out past the arrow tip.
QPen ArtPen(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QFont ArtFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // QFont::setPixelSize ignores sizes below 1, so a zero or negative request is clamped to 1
    // pixel instead of silently keeping the default size.
    font.setPixelSize(qMax(1, pixels));
    font.setBold(bold);
    return font;
}

// Shrinks one pixel at a time from the requested size until the text's advance fits `width`, and
// never goes below 6 pixels: for example, with pixels 13 and text that first fits at 10, it
// measures at 13, 12 and 11 and returns the 10-pixel font. A start of 6 or less is returned
// unchanged even when the text is too wide.
QFont ArtFittingFont(const QString& text, int pixels, int width, bool bold)
{
    while (pixels > 6 && QFontMetrics(ArtFont(pixels, bold)).horizontalAdvance(text) > width)
        --pixels;
    return ArtFont(pixels, bold);
}

// Changes the painter directly; helpers that call it after save() get the hints undone by their
// restore(), while callers without save() keep them on.
void ArtSmooth(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

QString ArtText(int number)
{
    // The table is built by a lambda in a function-local static, so the file is read once per
    // process and C++ guarantees that initialisation runs only once even with concurrent callers.
    // If the file cannot be opened, the table stays empty and every lookup returns an empty
    // string.
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> all;
        QFile file(QString::fromLocal8Bit(K4_PICTURES_TEXTS));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return all;
        QTextStream in(&file);
        in.setCodec("UTF-8");
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // Lines starting with '#' are comments in the text file and are skipped.
            if (line.startsWith('#'))
                continue;
            // Columns are tab separated: the number, a second column that is ignored, then the
            // text.
            const QStringList columns = line.split('\t');
            bool ok = false;
            const int key = columns.value(0).toInt(&ok);
            // Lines whose first column is not a number or that have fewer than three columns are
            // dropped. The text is every column from the third on, joined back with tabs so a text
            // may itself contain tabs, and the two characters backslash-n become a real line
            // break. A repeated number replaces the earlier entry, since QHash::insert overwrites.
            if (ok && columns.size() >= 3)
                all.insert(key, columns.mid(2).join('\t').replace(QLatin1String("\\n"), QLatin1String("\n")));
        }
        return all;
    }();
    return texts.value(number);
}

// The side is the shorter dimension minus a margin on both sides, centred on both axes: for a 40 x
// 24 picture with margin 2 the side is 20, giving the square (10, 2, 20, 20).
QRectF ArtIconArea(const QSize& size, qreal margin)
{
    const qreal side = qMin(size.width(), size.height()) - 2 * margin;
    return QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side);
}

// The triangle fills `r` with its apex on the middle of the side it points to. The default branch
// handles 3 and any other value, so an unknown direction points right.
void ArtTriangle(QPainter& p, const QRectF& r, int direction, const QColor& colour)
{
    QPolygonF head;
    switch (direction) {
    case 0:
        head << QPointF(r.center().x(), r.top()) << r.bottomRight() << r.bottomLeft();
        break;
    case 1:
        head << r.topLeft() << r.topRight() << QPointF(r.center().x(), r.bottom());
        break;
    case 2:
        head << QPointF(r.left(), r.center().y()) << r.topRight() << r.bottomRight();
        break;
    default:
        head << r.topLeft() << QPointF(r.right(), r.center().y()) << r.bottomLeft();
        break;
    }
    p.save();
    ArtSmooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
    p.restore();
}

// Works with the unit vector u from `from` to `to` and its normal n. The head is 2.2 times the pen
// width but at least 3.5; with width 2 the head is 4.4, the shaft stops 3.52 before `to`, and the
// tip's base lies 6.16 back and 8.8 wide.
void ArtArrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, qreal width)
{
    p.save();
    ArtSmooth(p);
    const QPointF d = to - from;
    const qreal length = qSqrt(d.x() * d.x() + d.y() * d.y());
    // Shorter than one pixel there is no usable direction to divide by, so nothing is drawn;
    // restore() is needed here because save() already ran.
    if (length < 1) {
        p.restore();
        return;
    }
    // Normalising d lets the head lengths below be measured in pixels along and across the arrow.
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    const qreal head = qMax<qreal>(3.5, width * 2.2);
    p.setPen(ArtPen(colour, width));
    // The shaft ends 0.8 of a head before the tip so its round cap is hidden under the filled
    // head.
    p.drawLine(from, to - u * head * 0.8);
    QPolygonF tip;
    tip << to << to - u * head * 1.4 + n * head << to - u * head * 1.4 - n * head;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(tip);
    p.restore();
}

// Qt angles are counter-clockwise from three o'clock in sixteenths of a degree, and screen y grows
// downwards, which is why the sine is subtracted for the tip. A negative span runs clockwise.
void ArtArcArrow(
    QPainter& p, QPointF centre, qreal radius, qreal startDeg, qreal spanDeg, const QColor& colour, qreal width)
{
    p.save();
    ArtSmooth(p);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.setPen(ArtPen(colour, width));
    p.setBrush(Qt::NoBrush);
    const qreal head = qMax<qreal>(3.5, width * 2.2);
    // leave room for the head at the arc's end
    const qreal trim = qRadiansToDegrees(head / radius) * (spanDeg < 0 ? -1 : 1);
    // The arc is shortened by the head's length turned into degrees of arc, with the span's sign:
    // with radius 20 and width 2 the head is 4.4 and the trim is 4.4 / 20 radians, about 12.6
    // degrees. The int casts truncate to whole sixteenths.
    p.drawArc(circle, int(startDeg * 16), int((spanDeg - trim) * 16));
    const qreal end = qDegreesToRadians(startDeg + spanDeg);
    const QPointF tip(centre.x() + radius * qCos(end), centre.y() - radius * qSin(end));
    // The tangent at the arc's end in the direction of travel: 90 degrees ahead of the end angle
    // for a counter-clockwise span, 90 degrees behind for a clockwise one.
    const qreal along = spanDeg < 0 ? end - M_PI / 2 : end + M_PI / 2;
    const QPointF forward(qCos(along), -qSin(along));
    const QPointF side(-forward.y(), forward.x());
    QPolygonF tipShape;
    // The tip pokes 0.6 of a head past the true arc end and its base sits 1.2 heads back, so it
    // covers the trimmed stroke's end.
    tipShape << tip + forward * head * 0.6 << tip - forward * head * 1.2 + side * head
             << tip - forward * head * 1.2 - side * head;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(tipShape);
    p.restore();
}

// A three-point check mark placed by fractions of `r`, so it scales with the rectangle.
void ArtTick(QPainter& p, const QRectF& r, const QColor& colour, qreal width)
{
    p.save();
    ArtSmooth(p);
    QPainterPath tick;
    tick.moveTo(r.left() + r.width() * 0.12, r.top() + r.height() * 0.55);
    tick.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.82);
    tick.lineTo(r.left() + r.width() * 0.9, r.top() + r.height() * 0.18);
    p.setPen(ArtPen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    p.restore();
}

void ArtCross(QPainter& p, const QRectF& r, const QColor& colour, qreal width)
{
    p.save();
    ArtSmooth(p);
    p.setPen(ArtPen(colour, width));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    p.restore();
}

void ArtLabel(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, int pixels, bool bold, int flags)
{
    p.save();
    ArtSmooth(p);
    // The font is fitted to the rectangle's width only; `pixels` is the upper bound and 6 pixels
    // the floor, so very long text can still overflow.
    p.setFont(ArtFittingFont(text, pixels, int(r.width()), bold));
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

// The band's gradient colours are fixed; only the outline uses ART_ACCENT_DARK.
void ArtTitleBand(QPainter& p, const QRectF& band)
{
    p.save();
    ArtSmooth(p);
    QLinearGradient fill(band.topLeft(), band.bottomLeft());
    fill.setColorAt(0, QColor(56, 100, 170));
    fill.setColorAt(1, QColor(30, 64, 120));
    p.setPen(QPen(ART_ACCENT_DARK, 1));
    p.setBrush(fill);
    p.drawRoundedRect(band, 6, 6);
    p.restore();
}

// Does not save the painter; with `framed` it leaves the pen ART_LINE_LIGHT and no brush. The
// frame rectangle is one pixel smaller than the picture because the unantialiased 1-pixel pen also
// covers the right and bottom pixel.
void ArtSurface(QPainter& p, const QSize& size, const QColor& top, const QColor& bottom, bool framed)
{
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(QRect(QPoint(0, 0), size), gradient);
    if (framed) {
        p.setPen(ART_LINE_LIGHT);
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    }
}

QRectF ArtSoftKeyFace(QPainter& p, const QSize& size, bool selected)
{
    p.save();
    ArtSmooth(p);
    // The half-pixel offset puts the 1-pixel antialiased outline on pixel centres so it stays
    // sharp.
    const QRectF key(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient face(0, 0, 0, size.height());
    face.setColorAt(0, selected ? ART_FOCUS.lighter(115) : ART_SOFTKEY);
    face.setColorAt(1, selected ? ART_FOCUS : ART_SOFTKEY.darker(112));
    p.setPen(selected ? ART_FOCUS_DARK : ART_SOFTKEY_DARK);
    p.setBrush(face);
    p.drawRoundedRect(key, 3, 3);
    p.restore();
    // The symbol area is the key inset by 2 pixels: for a 32 x 24 picture the key is (0.5, 0.5,
    // 31, 23) and the area returned is (2.5, 2.5, 27, 19).
    return key.adjusted(2, 2, -2, -2);
}

void ArtFramePiece(QPainter& p, const QSize& size, int edges, const ArtFrameStyle& style)
{
    // The piece is a window on one large rounded frame: its outer sides lie
    // on the frame's sides, its inner sides run on past the piece.
    const qreal far = 4000;
    // Sides not listed in `edges` are pushed 4000 pixels out, so only corners whose two sides are
    // both outer edges appear as curves. For a 10 x 10 piece with EDGE_TOP | EDGE_LEFT, the frame
    // runs from (0.5, 0.5) to about (4009.5, 4009.5), so the piece shows just the top-left curve
    // and two straight lines.
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal left = (edges & EDGE_LEFT) ? 0 : -far;
    const qreal top = (edges & EDGE_TOP) ? 0 : -far;
    const qreal right = (edges & EDGE_RIGHT) ? w : w + far;
    const qreal bottom = (edges & EDGE_BOTTOM) ? h : h + far;
    const QRectF frame(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
    // The radius may not exceed the piece's smaller side, so a 3-pixel-high bar piece gets at most
    // a 3-pixel radius.
    const qreal radius = qMin<qreal>(style.radius, qMin(w, h));
    p.save();
    ArtSmooth(p);
    // The shadow is the same shape offset 1.5 pixels right and down in translucent black; the body
    // is then shrunk 1.5 pixels on its right and bottom so the shadow shows beyond it.
    if (style.shadow) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawRoundedRect(frame.adjusted(1.5, 1.5, 0, 0), radius, radius);
    }
    QRectF body = style.shadow ? frame.adjusted(0, 0, -1.5, -1.5) : frame;
    QPainterPath outline;
    outline.addRoundedRect(body, radius, radius);
    if (!style.outlineOnly) {
        p.setPen(Qt::NoPen);
        p.setBrush(style.fill);
        p.drawPath(outline);
        // The band is clipped to the rounded outline so its corners follow the frame; it starts at
        // y 0, which is the frame's top only because the branch requires EDGE_TOP. An outline-only
        // style gets neither fill nor band.
        if (style.band > 0 && (edges & EDGE_TOP)) {
            p.save();
            p.setClipPath(outline);
            p.fillRect(QRectF(left, 0, right - left, style.band), style.bandColour);
            p.restore();
        }
    }
    // The outline is drawn last so it sits over the fill and the band.
    p.setPen(QPen(style.line, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.restore();
}

void ArtWizardKey(QPainter& p, const QSize& size, bool selected)
{
    // All four edges make one whole rounded key in a single piece.
    ArtFrameStyle style;
    style.fill = selected ? ART_FOCUS : QColor(214, 222, 234);
    style.line = selected ? ART_FOCUS_DARK : ART_SOFTKEY_DARK;
    style.radius = 4;
    ArtFramePiece(p, size, EDGE_TOP | EDGE_LEFT | EDGE_BOTTOM | EDGE_RIGHT, style);
}

// --- the generic stand-in -----------------------------------------------------

namespace {

// Colour of the checkerboard drawn for the Null kind.
const QColor GENERIC_MAGENTA(255, 0, 255);

// The name without the common prefixes: "mv_iconskclosewindow" -> "closewindow".
QString GenericShortName(const QString& name)
{
    // Prefixes are tried in order, each at most once, and a prefix is removed only if something is
    // left after it; this is how "mv_" and then "iconsk" both come off. "iconsk" must precede
    // "icon" and "bg_" precede "bg", otherwise the shorter prefix would strip first and leave "sk"
    // or "_" at the front.
    QString rest = name;
    static const char* const prefixes[]
        = { "mv_", "sh_", "sa_", "csd_", "fl_", "st_", "lm_", "am_", "rt_", "iconsk", "icon", "bg_", "bg" };
    for (const char* prefix : prefixes)
        if (rest.startsWith(QLatin1String(prefix)) && rest.size() > int(qstrlen(prefix)))
            rest.remove(0, int(qstrlen(prefix)));
    return rest;
}

// Collects the first three letters of the short name, upper-cased, skipping digits and
// punctuation: "closewindow" gives "CLO". A name with no letters gives an empty string.
QString GenericLetters(const QString& name)
{
    QString letters;
    for (const QChar c : GenericShortName(name)) {
        if (c.isLetter())
            letters += c.toUpper();
        if (letters.size() == 3)
            break;
    }
    return letters;
}

// The group is the id's top 8 bits; groups 0 to 2 share grey, 3 to 9 have their own colours, and
// any group of 10 or more falls back to entry 0. For id 0x4008001 the group is 4, giving (60, 140,
// 90); soft keys get that colour darkened by darker(125).
QColor GenericGroupColour(uint32_t id, bool softKey)
{
    static const QColor colours[] = { QColor(120, 120, 120), QColor(120, 120, 120), QColor(120, 120, 120),
        QColor(70, 130, 180), QColor(60, 140, 90), QColor(90, 90, 150), QColor(150, 110, 60),
        QColor(160, 80, 120), QColor(40, 120, 140), QColor(110, 90, 170) };
    const uint32_t group = id >> 24;
    QColor colour = colours[group < 10 ? group : 0];
    return softKey ? colour.darker(125) : colour;
}

QColor GenericNamedColour(const QString& name, const QColor& otherwise)
{
    // The first word found wins in this order, so a name containing both "green" and "red" is
    // green.
    if (name.contains("green"))
        return QColor(40, 180, 60);
    if (name.contains("yellow"))
        return QColor(240, 210, 40);
    if (name.contains("orange"))
        return QColor(255, 140, 20);
    if (name.contains("red"))
        return QColor(220, 40, 40);
    return otherwise;
}

void GenericPiece(QPainter& p, const QSize& size, const PictureSpec& spec)
{
    // An outline-only piece gets no fill and draws its edge lines in the spec's colour; otherwise
    // the whole piece is filled and the lines are ART_LINE.
    const QColor line = spec.outlineOnly ? spec.colour : ART_LINE;
    if (!spec.outlineOnly)
        p.fillRect(QRect(QPoint(0, 0), size), spec.colour);
    const int w = size.width();
    const int h = size.height();
    // Edge lines are 1-pixel unantialiased rectangles laid on the picture's own border pixels.
    if (spec.edges & EDGE_TOP)
        p.fillRect(0, 0, w, 1, line);
    if (spec.edges & EDGE_BOTTOM)
        p.fillRect(0, h - 1, w, 1, line);
    if (spec.edges & EDGE_LEFT)
        p.fillRect(0, 0, 1, h, line);
    if (spec.edges & EDGE_RIGHT)
        p.fillRect(w - 1, 0, 1, h, line);
}

void GenericBox(QPainter& p, const QSize& size, const QString& name, const QColor& colour)
{
    // Antialiasing is on for the rounded box and switched off before the text, and the font's
    // NoAntialias strategy keeps the letters on whole pixels. The painter is left with
    // antialiasing off.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QString letters = GenericLetters(name);
    // The letters start at half the picture's height, at least 6 pixels, and shrink to fit the
    // width less 2 pixels.
    QFont font = ArtFittingFont(letters, qMax(6, size.height() / 2), size.width() - 2, true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, letters);
}

int GenericDirection(const QString& name)
{
    // The last direction word in the name wins ("arrowleft", "scroll_up").
    int best = -1;
    int at = -1;
    static const char* const words[4] = { "up", "down", "left", "right" };
    // A word absent from the name gives -1 and never beats `at`; of the words present, the one
    // found furthest right wins. In "scrollup_left", "up" is at index 6 and "left" at 9, so the
    // result is 2; with none present the arrow points right (3).
    for (int i = 0; i < 4; ++i) {
        const int found = name.lastIndexOf(QLatin1String(words[i]));
        if (found > at) {
            at = found;
            best = i;
        }
    }
    return best < 0 ? 3 : best;
}

void GenericArrow(QPainter& p, const QSize& size, const QString& name, int direction, int edges)
{
    // Names with "selected" or "focus" draw the orange focus colour, all others ART_LINE.
    const QColor colour = name.contains("selected") || name.contains("focus") ? ART_FOCUS : ART_LINE;
    QRectF r(1, 1, size.width() - 2, size.height() - 2);
    // A small arrow at one edge of a clear picture: indicators drawn on
    // top of each other.
    const qreal cx = size.width() / 2.0;
    // Without an edge bit the triangle fills the picture less a 1-pixel border. The first edge bit
    // found, in the order top, bottom, left, right, shrinks it to 10 x 6 or 6 x 10 against that
    // edge, centred along it.
    const qreal cy = size.height() / 2.0;
    if (edges & EDGE_TOP)
        r = QRectF(cx - 5, 1, 10, 6);
    else if (edges & EDGE_BOTTOM)
        r = QRectF(cx - 5, size.height() - 7, 10, 6);
    else if (edges & EDGE_LEFT)
        r = QRectF(1, cy - 5, 6, 10);
    else if (edges & EDGE_RIGHT)
        r = QRectF(size.width() - 7, cy - 5, 6, 10);
    // A direction from the spec takes precedence; -1 falls back to the name's last direction word.
    ArtTriangle(p, r, direction >= 0 ? direction : GenericDirection(name), colour);
}

void GenericDisc(QPainter& p, const QSize& size, const QColor& colour)
{
    // The disc's outline is its colour darkened by darker(150).
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawEllipse(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
}

// Eight dots are drawn every 45 degrees starting at the top (-90 degrees). Dot `phase` is darkest
// (shade 40) and each following dot is 25 lighter, so with phase 0 dot 0 is 40 and dot 7 is 215.
// The + 8 keeps the modulo operand non-negative for phases up to 8.
void GenericWaiting(QPainter& p, const QSize& size, int phase)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const double radius = qMin(size.width(), size.height()) / 2.0 - 4;
    for (int i = 0; i < 8; ++i) {
        const double a = (45.0 * i - 90.0) * M_PI / 180.0;
        const int shade = 40 + ((i + 8 - phase) % 8) * 25;
        p.setBrush(QColor(shade, shade, shade));
        p.drawEllipse(QPointF(centre.x() + radius * qCos(a), centre.y() + radius * qSin(a)), 3, 3);
    }
}

void GenericCurvedArrow(QPainter& p, const QSize& size, bool clockwise)
{
    // The radius is half the shorter side less 8 pixels, capped at 40. The arc starts at 150
    // degrees and runs 240 degrees; a clockwise arrow gets the negative span.
    const qreal radius = qMin(40.0, qMin(size.width(), size.height()) / 2.0 - 8);
    ArtArcArrow(p, QPointF(size.width() / 2.0, size.height() / 2.0), radius, 150, clockwise ? -240 : 240,
        QColor(40, 90, 170), 6);
}

void GenericMode(QPainter& p, const QSize& size, const QString& name)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const QColor colour(40, 90, 170);
    p.setPen(QPen(colour, 4));
    p.setBrush(Qt::NoBrush);
    // The first of "multipoint", "pass" and "static" found in the name picks the drawing; any
    // other name gets a plain 120-degree arc over the centre.
    if (name.contains("multipoint")) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (int i = -1; i <= 1; ++i)
            p.drawEllipse(c + QPointF(i * 18, 0), 6, 6);
    } else if (name.contains("pass")) {
        p.drawLine(c + QPointF(-24, 0), c + QPointF(16, 0));
        ArtTriangle(p, QRectF(c.x() + 14, c.y() - 9, 14, 18), 3, colour);
    } else if (name.contains("static")) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(QRectF(c.x() - 12, c.y() - 12, 24, 24));
    } else {
        p.drawArc(QRectF(c.x() - 24, c.y() - 24, 48, 48), 30 * 16, 120 * 16);
    }
}

} // namespace

QColor ArtToleranceRangeColour(int range)
{
    // Ranges 0 to 2 take the same green, yellow and red the generic lamps use, through
    // GenericNamedColour; the QColor() fallback is never reached because each word matches itself.
    // Range 3 has its own colour, and 4 or any other value falls to the default.
    switch (range) {
    case 0:
        return GenericNamedColour("red", QColor());
    case 1:
        return GenericNamedColour("yellow", QColor());
    case 2:
        return GenericNamedColour("green", QColor());
    case 3:
        return QColor(50, 110, 230);
    default:
        return QColor(40, 200, 200);
    }
}

// Every PictureKind has a branch, so each kind gets some drawing. Where the spec carries a valid
// colour it replaces the group or name colour. The kinds drawn as lettered boxes, bare check boxes
// or sensor blocks are flagged as placeholders.
ArtPicture ArtGeneric(uint32_t id, const QString& name, const PictureSpec& spec)
{
    ArtPicture out;
    out.image = ArtCanvas(spec.size);
    QPainter p(&out.image);
    switch (spec.kind) {
    case PictureKind::Null:
        // A checkerboard of 2 x 2 cells: (x / 2 + y / 2) is even for pixels (0,0), (1,1) and
        // (2,2), which turn magenta, while pixel (2,0) stays clear.
        for (int y = 0; y < spec.size.height(); ++y)
            for (int x = 0; x < spec.size.width(); ++x)
                if ((x / 2 + y / 2) % 2 == 0)
                    out.image.setPixelColor(x, y, GENERIC_MAGENTA);
        break;
    case PictureKind::FramePiece:
    case PictureKind::BarPiece:
        GenericPiece(p, spec.size, spec);
        break;
    case PictureKind::Background:
    case PictureKind::StatusBar:
        ArtSurface(p, spec.size, ART_SURFACE_TOP, ART_SURFACE_BOTTOM, true);
        break;
    case PictureKind::SoftKey:
        GenericBox(p, spec.size, name, spec.colour.isValid() ? spec.colour : GenericGroupColour(id, true));
        out.placeholder = true;
        break;
    case PictureKind::Icon:
    case PictureKind::MessageIcon:
    case PictureKind::StatusKey:
    case PictureKind::CalculatorKey:
    case PictureKind::Battery:
        GenericBox(p, spec.size, name, spec.colour.isValid() ? spec.colour : GenericGroupColour(id, false));
        out.placeholder = true;
        break;
    case PictureKind::Arrow:
        GenericArrow(p, spec.size, name, spec.direction, spec.edges);
        break;
    case PictureKind::CheckBox:
    case PictureKind::RadioButton:
        p.setPen(ART_LINE);
        p.setBrush(Qt::white);
        p.drawRect(0, 0, spec.size.width() - 1, spec.size.height() - 1);
        out.placeholder = true;
        break;
    case PictureKind::LaserDot:
        GenericDisc(p, spec.size, QColor(230, 20, 20));
        break;
    case PictureKind::Lamp:
        GenericDisc(
            p, spec.size, spec.colour.isValid() ? spec.colour : GenericNamedColour(name, QColor(150, 150, 150)));
        break;
    case PictureKind::Sensor:
        p.setPen(Qt::black);
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(QRect(0, 0, spec.size.width() - 1, spec.size.height() - 1), 2, 2);
        out.placeholder = true;
        break;
    case PictureKind::Waiting:
        GenericWaiting(p, spec.size, 0);
        break;
    case PictureKind::Direction:
        // Clockwise unless the name ends with "ccw".
        GenericCurvedArrow(p, spec.size, !name.endsWith("ccw"));
        break;
    case PictureKind::Mode:
        GenericMode(p, spec.size, name);
        break;
    }
    return out;
}

// Ids 0 to 3 get a 25 x 25 pulsing disc in the name's colour; every other id gets a 48 x 48
// turning ring of dots.
QImage ArtGenericAnimationFrame(uint32_t id, const QString& name, int frame, int frames)
{
    if (id <= 3) {
        QImage image = ArtCanvas(QSize(25, 25));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor colour = GenericNamedColour(name, QColor(150, 150, 150));
        // The phase goes 0, then 1 halfway through the cycle, then back to 0: with 8 frames, frame
        // 0 has radius 7 and frame 4 radius 12.
        const double phase = 0.5 - 0.5 * qCos(2 * M_PI * frame / frames);
        const double radius = 7 + 5 * phase;
        p.setPen(colour.darker(150));
        p.setBrush(colour);
        p.drawEllipse(QPointF(12.5, 12.5), radius, radius);
        return image;
    }
    QImage image = ArtCanvas(QSize(48, 48));
    QPainter p(&image);
    const bool backwards = name.contains("back");
    // Names containing "back" run the dots in reverse: with 8 frames, frame 1 uses phase 7.
    GenericWaiting(p, image.size(), backwards ? (frames - frame) % frames : frame);
    return image;
}
