#include "tools/pictures/PictureArtist.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>
#include <QtMath>

namespace {

const QColor ARTIST_LINE(48, 48, 48);
const QColor ARTIST_MAGENTA(255, 0, 255);

QImage ArtistCanvas(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QFont ArtistFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The name without the common prefixes: "mv_iconskclosewindow" -> "closewindow".
QString ArtistShortName(const QString& name)
{
    QString rest = name;
    static const char* const prefixes[]
        = { "mv_", "sh_", "sa_", "csd_", "fl_", "st_", "lm_", "am_", "rt_", "iconsk", "icon", "bg_", "bg" };
    for (const char* prefix : prefixes)
        if (rest.startsWith(QLatin1String(prefix)) && rest.size() > int(qstrlen(prefix)))
            rest.remove(0, int(qstrlen(prefix)));
    return rest;
}

QString ArtistLetters(const QString& name)
{
    QString letters;
    for (const QChar c : ArtistShortName(name)) {
        if (c.isLetter())
            letters += c.toUpper();
        if (letters.size() == 3)
            break;
    }
    return letters;
}

QColor ArtistGroupColour(uint32_t id, bool softKey)
{
    static const QColor colours[] = { QColor(120, 120, 120), QColor(120, 120, 120), QColor(120, 120, 120),
        QColor(70, 130, 180), QColor(60, 140, 90), QColor(90, 90, 150), QColor(150, 110, 60),
        QColor(160, 80, 120), QColor(40, 120, 140), QColor(110, 90, 170) };
    const uint32_t group = id >> 24;
    QColor colour = colours[group < 10 ? group : 0];
    return softKey ? colour.darker(125) : colour;
}

QColor ArtistNamedColour(const QString& name, const QColor& otherwise)
{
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

void DrawPiece(QPainter& p, const QSize& size, const PictureSpec& spec)
{
    const QColor line = spec.outlineOnly ? spec.colour : ARTIST_LINE;
    if (!spec.outlineOnly)
        p.fillRect(QRect(QPoint(0, 0), size), spec.colour);
    const int w = size.width();
    const int h = size.height();
    if (spec.edges & EDGE_TOP)
        p.fillRect(0, 0, w, 1, line);
    if (spec.edges & EDGE_BOTTOM)
        p.fillRect(0, h - 1, w, 1, line);
    if (spec.edges & EDGE_LEFT)
        p.fillRect(0, 0, 1, h, line);
    if (spec.edges & EDGE_RIGHT)
        p.fillRect(w - 1, 0, 1, h, line);
}

void DrawBackground(QPainter& p, const QSize& size, const QString& name, bool withName)
{
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(246, 248, 250));
    gradient.setColorAt(1, QColor(214, 222, 230));
    p.fillRect(QRect(QPoint(0, 0), size), gradient);
    p.setPen(QColor(128, 136, 144));
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    if (withName) {
        p.setFont(ArtistFont(8, false));
        p.setPen(QColor(96, 104, 112));
        p.drawText(QRect(2, 2, size.width() - 5, size.height() - 4), Qt::AlignRight | Qt::AlignBottom,
            ArtistShortName(name));
    }
}

void DrawBox(QPainter& p, const QSize& size, const QString& name, const QColor& colour)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QString letters = ArtistLetters(name);
    int pixels = qMax(6, size.height() / 2);
    while (pixels > 6 && QFontMetrics(ArtistFont(pixels, true)).horizontalAdvance(letters) > size.width() - 2)
        --pixels;
    p.setFont(ArtistFont(pixels, true));
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, letters);
}

// A filled triangle pointing in the direction (0 up, 1 down, 2 left, 3 right).
void DrawArrowHead(QPainter& p, const QRectF& r, int direction, const QColor& colour)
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
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
    p.setRenderHint(QPainter::Antialiasing, false);
}

int ArtistDirection(const QString& name)
{
    // The last direction word in the name wins ("arrowleft", "scroll_up").
    int best = -1;
    int at = -1;
    static const char* const words[4] = { "up", "down", "left", "right" };
    for (int i = 0; i < 4; ++i) {
        const int found = name.lastIndexOf(QLatin1String(words[i]));
        if (found > at) {
            at = found;
            best = i;
        }
    }
    return best < 0 ? 3 : best;
}

void DrawArrow(QPainter& p, const QSize& size, const QString& name, int direction, int edges)
{
    const QColor colour
        = name.contains("selected") || name.contains("focus") ? QColor(255, 140, 20) : ARTIST_LINE;
    QRectF r(1, 1, size.width() - 2, size.height() - 2);
    // A small arrow at one edge of a clear picture: indicators drawn on
    // top of each other.
    const qreal cx = size.width() / 2.0;
    const qreal cy = size.height() / 2.0;
    if (edges & EDGE_TOP)
        r = QRectF(cx - 5, 1, 10, 6);
    else if (edges & EDGE_BOTTOM)
        r = QRectF(cx - 5, size.height() - 7, 10, 6);
    else if (edges & EDGE_LEFT)
        r = QRectF(1, cy - 5, 6, 10);
    else if (edges & EDGE_RIGHT)
        r = QRectF(size.width() - 7, cy - 5, 6, 10);
    DrawArrowHead(p, r, direction >= 0 ? direction : ArtistDirection(name), colour);
}

void DrawBattery(QPainter& p, const QSize& size, const QString& name)
{
    const int h = size.height();
    const QRect body(1, 2, size.width() - 6, h - 4);
    p.fillRect(size.width() - 5, h / 2 - 3, 3, 6, ARTIST_LINE);
    p.fillRect(body, Qt::white);
    p.setPen(ARTIST_LINE);
    p.drawRect(body.adjusted(0, 0, -1, -1));
    const QRect inside = body.adjusted(2, 2, -2, -2);
    if (name.contains("external")) {
        // a plug: two prongs and a body
        p.fillRect(inside.left() + 3, inside.top() + 2, 6, inside.height() - 4, ARTIST_LINE);
        p.fillRect(inside.left() + 9, inside.top() + 3, 4, 2, ARTIST_LINE);
        p.fillRect(inside.left() + 9, inside.bottom() - 4, 4, 2, ARTIST_LINE);
        p.fillRect(inside.left(), inside.center().y(), 3, 1, ARTIST_LINE);
        return;
    }
    QColor fill(40, 180, 60);
    int width = inside.width();
    if (name.contains("warning")) {
        fill = QColor(240, 210, 40);
        width = inside.width() / 2;
    } else if (name.contains("critical")) {
        fill = QColor(220, 40, 40);
        width = inside.width() / 5;
    }
    p.fillRect(QRect(inside.left(), inside.top(), width, inside.height()), fill);
}

void DrawCheck(QPainter& p, const QSize& size, const QString& name, bool round)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(ARTIST_LINE, 1));
    p.setBrush(Qt::white);
    const QRectF box(0.5, 0.5, size.width() - 1, size.height() - 1);
    if (round)
        p.drawEllipse(box);
    else
        p.drawRect(box);
    if (name.contains("mark")) {
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.2, box.top() + box.height() * 0.5);
        tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.75);
        tick.lineTo(box.left() + box.width() * 0.8, box.top() + box.height() * 0.25);
        p.setPen(QPen(ARTIST_LINE, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

void DrawDisc(QPainter& p, const QSize& size, const QColor& colour)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(colour.darker(150));
    p.setBrush(colour);
    p.drawEllipse(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
}

void DrawMessageIcon(QPainter& p, const QSize& size, const QString& name)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r(1, 1, size.width() - 2, size.height() - 2);
    QString sign;
    QColor text = Qt::white;
    if (name.contains("stop")) {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            const double a = (22.5 + 45.0 * i) * M_PI / 180.0;
            octagon << QPointF(
                r.center().x() + r.width() / 2 * qCos(a), r.center().y() + r.height() / 2 * qSin(a));
        }
        p.setPen(QColor(120, 0, 0));
        p.setBrush(QColor(210, 30, 30));
        p.drawPolygon(octagon);
        p.fillRect(QRectF(r.left() + 6, r.center().y() - 2, r.width() - 12, 4), Qt::white);
        return;
    }
    if (name.contains("exclamation")) {
        QPolygonF triangle;
        triangle << QPointF(r.center().x(), r.top()) << r.bottomRight() << r.bottomLeft();
        p.setPen(QColor(120, 100, 0));
        p.setBrush(QColor(250, 210, 40));
        p.drawPolygon(triangle);
        sign = "!";
        text = ARTIST_LINE;
    } else {
        p.setPen(QColor(20, 60, 130));
        p.setBrush(QColor(50, 110, 200));
        p.drawEllipse(r);
        sign = name.contains("question") ? "?" : "i";
    }
    p.setFont(ArtistFont(size.height() * 2 / 3, true));
    p.setPen(text);
    p.drawText(r.toRect().adjusted(0, 2, 0, 0), Qt::AlignCenter, sign);
}

void DrawStatusKey(QPainter& p, const QSize& size, const QString& name)
{
    p.setPen(ARTIST_LINE);
    p.setBrush(QColor(232, 232, 232));
    p.drawRoundedRect(QRect(0, 0, size.width() - 1, size.height() - 1), 2, 2);
    static const char* const labels[][2]
        = { { "enter", "ENT" }, { "clr", "CLR" }, { "menu", "MENU" }, { "back", "BACK" } };
    for (const auto& label : labels) {
        if (name.contains(QLatin1String(label[0]))) {
            const QString text = QString::fromLatin1(label[1]);
            int pixels = 8;
            while (pixels > 4
                && QFontMetrics(ArtistFont(pixels, true)).horizontalAdvance(text) > size.width() - 2)
                --pixels;
            p.setFont(ArtistFont(pixels, true));
            p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
            return;
        }
    }
    DrawArrowHead(p, QRectF(4, 3, size.width() - 8, size.height() - 6), ArtistDirection(name), ARTIST_LINE);
}

// A calculator key: its symbol, on orange while focused.
void DrawCalculatorKey(QPainter& p, const QSize& size, const QString& name)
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
    QString symbol = word;
    for (const auto& entry : symbols)
        if (word == QLatin1String(entry.word))
            symbol = QString::fromUtf16(entry.symbol);
    const bool focused = name.endsWith(QLatin1String("focused"));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(focused ? QColor(160, 80, 0) : ARTIST_LINE);
    p.setBrush(focused ? QColor(255, 154, 30) : QColor(96, 104, 116));
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 2, size.height() - 2), 3, 3);
    p.setRenderHint(QPainter::Antialiasing, false);
    int pixels = symbol.size() > 1 ? 9 : 13;
    while (pixels > 6 && QFontMetrics(ArtistFont(pixels, true)).horizontalAdvance(symbol) > size.width() - 3)
        --pixels;
    p.setFont(ArtistFont(pixels, true));
    p.setPen(focused ? Qt::black : Qt::white);
    p.drawText(QRect(0, 0, size.width() - 1, size.height() - 1), Qt::AlignCenter, symbol);
}

void DrawWaiting(QPainter& p, const QSize& size, int phase)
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

void DrawCurvedArrow(QPainter& p, const QSize& size, bool clockwise)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor colour(40, 90, 170);
    const double radius = 40;
    const QRectF circle(size.width() / 2.0 - radius, size.height() / 2.0 - radius, 2 * radius, 2 * radius);
    p.setPen(QPen(colour, 6, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Qt's angles turn counter-clockwise from three o'clock.
    p.drawArc(circle, 150 * 16, clockwise ? -240 * 16 : 240 * 16);
    const double end = (clockwise ? 150.0 - 240.0 : 150.0 + 240.0) * M_PI / 180.0;
    const QPointF tip(circle.center().x() + radius * qCos(end), circle.center().y() - radius * qSin(end));
    // The head points along the turning direction at the arc's end.
    const double along = clockwise ? end - M_PI / 2 : end + M_PI / 2;
    const QPointF forward(qCos(along), -qSin(along));
    const QPointF side(-forward.y(), forward.x());
    QPolygonF head;
    head << tip + forward * 12 << tip + side * 10 << tip - side * 10;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void DrawMode(QPainter& p, const QSize& size, const QString& name)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const QColor colour(40, 90, 170);
    p.setPen(QPen(colour, 4));
    p.setBrush(Qt::NoBrush);
    if (name.contains("multipoint")) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (int i = -1; i <= 1; ++i)
            p.drawEllipse(c + QPointF(i * 18, 0), 6, 6);
    } else if (name.contains("pass")) {
        p.drawLine(c + QPointF(-24, 0), c + QPointF(16, 0));
        DrawArrowHead(p, QRectF(c.x() + 14, c.y() - 9, 14, 18), 3, colour);
    } else if (name.contains("static")) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(QRectF(c.x() - 12, c.y() - 12, 24, 24));
    } else {
        p.drawArc(QRectF(c.x() - 24, c.y() - 24, 48, 48), 30 * 16, 120 * 16);
    }
}

} // namespace

QImage DrawPicture(uint32_t id, const QString& name, const PictureSpec& spec)
{
    QImage image = ArtistCanvas(spec.size);
    QPainter p(&image);
    switch (spec.kind) {
    case PictureKind::Null:
        for (int y = 0; y < spec.size.height(); ++y)
            for (int x = 0; x < spec.size.width(); ++x)
                if ((x / 2 + y / 2) % 2 == 0)
                    image.setPixelColor(x, y, ARTIST_MAGENTA);
        break;
    case PictureKind::FramePiece:
    case PictureKind::BarPiece:
        DrawPiece(p, spec.size, spec);
        break;
    case PictureKind::Background:
        DrawBackground(p, spec.size, name, true);
        break;
    case PictureKind::StatusBar:
        DrawBackground(p, spec.size, name, false);
        break;
    case PictureKind::SoftKey:
        DrawBox(p, spec.size, name, spec.colour.isValid() ? spec.colour : ArtistGroupColour(id, true));
        break;
    case PictureKind::Icon:
        DrawBox(p, spec.size, name, spec.colour.isValid() ? spec.colour : ArtistGroupColour(id, false));
        break;
    case PictureKind::Arrow:
        DrawArrow(p, spec.size, name, spec.direction, spec.edges);
        break;
    case PictureKind::Battery:
        DrawBattery(p, spec.size, name);
        break;
    case PictureKind::CheckBox:
        DrawCheck(p, spec.size, name, false);
        break;
    case PictureKind::RadioButton:
        DrawCheck(p, spec.size, name, true);
        break;
    case PictureKind::LaserDot:
        DrawDisc(p, spec.size, QColor(230, 20, 20));
        break;
    case PictureKind::Lamp:
        DrawDisc(p, spec.size, spec.colour.isValid() ? spec.colour : ArtistNamedColour(name, QColor(150, 150, 150)));
        break;
    case PictureKind::Sensor:
        p.setPen(Qt::black);
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(QRect(0, 0, spec.size.width() - 1, spec.size.height() - 1), 2, 2);
        break;
    case PictureKind::MessageIcon:
        DrawMessageIcon(p, spec.size, name);
        break;
    case PictureKind::StatusKey:
        DrawStatusKey(p, spec.size, name);
        break;
    case PictureKind::Waiting:
        DrawWaiting(p, spec.size, 0);
        break;
    case PictureKind::Direction:
        DrawCurvedArrow(p, spec.size, !name.endsWith("ccw"));
        break;
    case PictureKind::Mode:
        DrawMode(p, spec.size, name);
        break;
    case PictureKind::CalculatorKey:
        DrawCalculatorKey(p, spec.size, name);
        break;
    }
    return image;
}

QImage DrawAnimationFrame(uint32_t id, const QString& name, int frame, int frames)
{
    // The laser indicators are the small 25 x 25 indicator, pulsing.
    if (id <= 3) {
        QImage image = ArtistCanvas(QSize(25, 25));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor colour = ArtistNamedColour(name, QColor(150, 150, 150));
        const double phase = 0.5 - 0.5 * qCos(2 * M_PI * frame / frames);
        const double radius = 7 + 5 * phase;
        p.setPen(colour.darker(150));
        p.setBrush(colour);
        p.drawEllipse(QPointF(12.5, 12.5), radius, radius);
        return image;
    }
    QImage image = ArtistCanvas(QSize(48, 48));
    QPainter p(&image);
    if (name.contains("nextstep") || name.contains("backstep")) {
        // a mark moving across a soft key
        p.setPen(ARTIST_LINE);
        p.setBrush(QColor(90, 90, 150));
        p.drawRoundedRect(QRect(0, 8, 47, 31), 4, 4);
        const int x = 6 + frame * 28 / qMax(1, frames - 1);
        const bool back = name.contains("back");
        DrawArrowHead(p, QRectF(back ? 42 - x - 8 : x, 16, 10, 16), back ? 2 : 3, Qt::white);
        return image;
    }
    // a turning mark
    const bool backwards = name.contains("back");
    DrawWaiting(p, image.size(), backwards ? (frames - frame) % frames : frame);
    return image;
}
