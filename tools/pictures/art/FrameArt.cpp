// The framework's pictures: groups 0 to 7 of the picture dictionary (null
// picture, settings screens, common skins and popups, status bar, signs,
// calculator).

#include "tools/pictures/art/ArtKit.h"

#include <QFontMetrics>
#include <QPolygonF>
#include <QStringList>
#include <QtMath>

namespace {

void FrameBattery(QPainter& p, const QSize& size, const QString& name)
{
    const int h = size.height();
    const QRect body(1, 2, size.width() - 6, h - 4);
    p.fillRect(size.width() - 5, h / 2 - 3, 3, 6, ART_LINE);
    p.fillRect(body, Qt::white);
    p.setPen(ART_LINE);
    p.drawRect(body.adjusted(0, 0, -1, -1));
    const QRect inside = body.adjusted(2, 2, -2, -2);
    if (name.contains("external")) {
        p.fillRect(inside.left() + 3, inside.top() + 2, 6, inside.height() - 4, ART_LINE);
        p.fillRect(inside.left() + 9, inside.top() + 3, 4, 2, ART_LINE);
        p.fillRect(inside.left() + 9, inside.bottom() - 4, 4, 2, ART_LINE);
        p.fillRect(inside.left(), inside.center().y(), 3, 1, ART_LINE);
        return;
    }
    QColor fill = ART_GOOD;
    int width = inside.width();
    if (name.contains("warning")) {
        fill = ART_WARN;
        width = inside.width() / 2;
    } else if (name.contains("critical")) {
        fill = ART_BAD;
        width = inside.width() / 5;
    }
    p.fillRect(QRect(inside.left(), inside.top(), width, inside.height()), fill);
}

void FrameCheck(QPainter& p, const QSize& size, const QString& name, bool round)
{
    ArtSmooth(p);
    p.setPen(QPen(ART_LINE, 1));
    p.setBrush(Qt::white);
    const QRectF box(0.5, 0.5, size.width() - 1, size.height() - 1);
    if (round)
        p.drawEllipse(box);
    else
        p.drawRect(box);
    if (name.contains("mark"))
        ArtTick(p, box.adjusted(2, 2, -2, -2), ART_LINE);
}

void FrameMessageIcon(QPainter& p, const QSize& size, const QString& name)
{
    ArtSmooth(p);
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
        text = ART_LINE;
    } else {
        p.setPen(QColor(20, 60, 130));
        p.setBrush(QColor(50, 110, 200));
        p.drawEllipse(r);
        sign = name.contains("question") ? "?" : "i";
    }
    p.setFont(ArtFont(size.height() * 2 / 3, true));
    p.setPen(text);
    p.drawText(r.toRect().adjusted(0, 2, 0, 0), Qt::AlignCenter, sign);
}

void FrameStatusKey(QPainter& p, const QSize& size, const QString& name)
{
    p.setPen(ART_LINE);
    p.setBrush(QColor(232, 232, 232));
    p.drawRoundedRect(QRect(0, 0, size.width() - 1, size.height() - 1), 2, 2);
    static const char* const labels[][2]
        = { { "enter", "ENT" }, { "clr", "CLR" }, { "menu", "MENU" }, { "back", "BACK" } };
    for (const auto& label : labels) {
        if (name.contains(QLatin1String(label[0]))) {
            const QString text = QString::fromLatin1(label[1]);
            p.setFont(ArtFittingFont(text, 8, size.width() - 2, true));
            p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
            return;
        }
    }
    static const char* const words[4] = { "up", "down", "left", "right" };
    int direction = 3;
    for (int i = 0; i < 4; ++i)
        if (name.endsWith(QLatin1String(words[i])))
            direction = i;
    ArtTriangle(p, QRectF(4, 3, size.width() - 8, size.height() - 6), direction, ART_LINE);
}

// A calculator key: its symbol, on orange while focused.
void FrameCalculatorKey(QPainter& p, const QSize& size, const QString& name)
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
    ArtSmooth(p);
    p.setPen(focused ? ART_FOCUS_DARK : ART_LINE);
    p.setBrush(focused ? ART_FOCUS : QColor(96, 104, 116));
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 2, size.height() - 2), 3, 3);
    p.setFont(ArtFittingFont(symbol, symbol.size() > 1 ? 9 : 13, size.width() - 3, true));
    p.setPen(focused ? Qt::black : Qt::white);
    p.drawText(QRect(0, 0, size.width() - 1, size.height() - 1), Qt::AlignCenter, symbol);
}

} // namespace

bool DrawFrameArt(uint32_t id, const QString& name, const PictureSpec& spec, ArtPicture& out)
{
    Q_UNUSED(id);
    out.image = ArtCanvas(spec.size);
    QPainter p(&out.image);
    switch (spec.kind) {
    case PictureKind::Battery:
        FrameBattery(p, spec.size, name);
        return true;
    case PictureKind::CheckBox:
        FrameCheck(p, spec.size, name, false);
        return true;
    case PictureKind::RadioButton:
        FrameCheck(p, spec.size, name, true);
        return true;
    case PictureKind::MessageIcon:
        FrameMessageIcon(p, spec.size, name);
        return true;
    case PictureKind::StatusKey:
        FrameStatusKey(p, spec.size, name);
        return true;
    case PictureKind::CalculatorKey:
        FrameCalculatorKey(p, spec.size, name);
        return true;
    default:
        return false;
    }
}

bool DrawFrameAnimation(uint32_t id, const QString& name, int frame, int frames, QImage& out)
{
    Q_UNUSED(id);
    if (!name.contains("nextstep") && !name.contains("backstep"))
        return false;
    // a mark moving across a soft key
    out = ArtCanvas(QSize(48, 48));
    QPainter p(&out);
    p.setPen(ART_LINE);
    p.setBrush(QColor(90, 90, 150));
    p.drawRoundedRect(QRect(0, 8, 47, 31), 4, 4);
    const int x = 6 + frame * 28 / qMax(1, frames - 1);
    const bool back = name.contains("back");
    ArtTriangle(p, QRectF(back ? 42 - x - 8 : x, 16, 10, 16), back ? 2 : 3, Qt::white);
    return true;
}
