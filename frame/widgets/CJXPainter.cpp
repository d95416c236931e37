/*
 * Adds to QPainter a LIFO stack of world transforms and a rotation built from CJXMath's sine and
 * cosine, and gathers static drawing helpers that work on any QPainter. The tiny numbers come from
 * a table of 'X' rows that LoadPixmaps turns into 1-bit images in s_aBitmap on first use.
 * PainterGlyphIndex maps each character to a glyph, and the size, rectangle and draw functions all
 * advance by the glyph width minus one, so neighbouring glyphs share a blank column. Outlined text
 * and numbers are four one-pixel-shifted copies in the outline colour under one copy in the text
 * colour.
 */
#include "frame/widgets/CJXPainter.h"

#include "common/CJXMath.h"
#include "common/CJXUnit.h"

#include <QBitmap>
#include <QColor>
#include <QPaintDevice>
#include <QPen>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <cstring>

std::vector<QImage> CJXPainter::s_aBitmap;

namespace {

// Indices into kPainterGlyphRows and s_aBitmap that follow the ten digit glyphs.
const int kPainterPointGlyph = 10;
const int kPainterMinusGlyph = 11;

// Rows top to bottom; 'X' is a set pixel.
const char* const kPainterGlyphRows[12][9] = {
    { "------", "--XX--", "-X--X-", "-X--X-", "-X--X-", "-X--X-", "-X--X-", "--XX--", "------" },
    { "-----", "--X--", "-XX--", "--X--", "--X--", "--X--", "--X--", "-XXX-", "-----" },
    { "------", "--XX--", "-X--X-", "----X-", "---X--", "--X---", "-X----", "-XXXX-", "------" },
    { "------", "--XX--", "-X--X-", "----X-", "--XX--", "----X-", "-X--X-", "--XX--", "------" },
    { "------", "---X--", "-X-X--", "-X-X--", "-X-X--", "-XXXX-", "---X--", "---X--", "------" },
    { "------", "-XXXX-", "-X----", "-XXX--", "----X-", "----X-", "-X--X-", "--XX--", "------" },
    { "------", "--XX--", "-X----", "-X----", "-XXX--", "-X--X-", "-X--X-", "--XX--", "------" },
    { "------", "-XXXX-", "----X-", "---X--", "---X--", "--X---", "--X---", "--X---", "------" },
    { "------", "--XX--", "-X--X-", "-X--X-", "--XX--", "-X--X-", "-X--X-", "--XX--", "------" },
    { "------", "--XX--", "-X--X-", "-X--X-", "--XXX-", "----X-", "----X-", "--XX--", "------" },
    { "---", "---", "---", "---", "---", "---", "---", "-X-", "---" },
    { "-----", "-----", "-----", "-----", "-XXX-", "-----", "-----", "-----", "-----" },
};

// The glyph of a character of a tiny number; -1 ends the number.
int PainterGlyphIndex(QChar c)
{
    const ushort code = c.unicode();
    if (code >= '0' && code <= '9')
        return code - '0';
    if (code == '-')
        return kPainterMinusGlyph;
    // '.' and '/' share the point glyph.
    if (code == '.' || code == '/')
        return kPainterPointGlyph;
    return -1;
}

} // namespace

CJXPainter::CJXPainter() = default;

CJXPainter::CJXPainter(QPaintDevice* device, bool)
    : QPainter(device)
{
}

CJXPainter::CJXPainter(QPaintDevice* device, const QWidget*, bool)
    : QPainter(device)
{
}

CJXPainter::~CJXPainter() = default;

// Hides the non-virtual QPainter::rotate, so a call made through a QPainter reference runs Qt's
// version instead. The matrix is combined with the current world transform, as QPainter::rotate
// does.
void CJXPainter::rotate(double degrees)
{
    const double a = CJXUnit::Degree2Rad(degrees);
    const double s = CJXMath::Sin(a);
    const double c = CJXMath::Cos(a);
    setWorldTransform(QTransform(c, s, -s, c, 0, 0), true);
}

void CJXPainter::SaveWorldMatrix()
{
    m_aMatrixStack.push_back(worldTransform());
}

// This stack is separate from QPainter::save and restore, and the saved transform replaces the
// current one rather than being combined with it.
void CJXPainter::RestoreWorldMatrix()
{
    if (m_aMatrixStack.empty())
        return;
    setWorldTransform(m_aMatrixStack.back(), false);
    m_aMatrixStack.pop_back();
}

void CJXPainter::DrawBoldText(QPainter& painter, int x, int y, const QString& text)
{
    painter.drawText(x - 1, y, text);
    painter.drawText(x + 1, y, text);
    painter.drawText(x, y - 1, text);
    painter.drawText(x, y + 1, text);
}

void CJXPainter::DrawOutlineText(QPainter& painter, const QRect& rect, int flags, const QString& text,
    const QColor& outlineColor, const QColor& textColor)
{
    if (text.isEmpty())
        return;
    const QPen saved = painter.pen();
    // The text is drawn 5 pixels inside rect on every side, and the caller's pen is put back
    // afterwards.
    const QRect area = rect.adjusted(5, 5, -5, -5);
    painter.setPen(outlineColor);
    painter.drawText(area.translated(1, 0), flags, text);
    painter.drawText(area.translated(-1, 0), flags, text);
    painter.drawText(area.translated(0, 1), flags, text);
    painter.drawText(area.translated(0, -1), flags, text);
    painter.setPen(textColor);
    painter.drawText(area, flags, text);
    painter.setPen(saved);
}

bool CJXPainter::LoadPixmaps()
{
    // The glyphs are built in a local vector and moved in, so s_aBitmap is replaced whole. Each
    // glyph is as wide as its first row and 9 rows high, with pixel value 1 (color1) wherever a
    // row has 'X'. The result is always true.
    std::vector<QImage> glyphs;
    for (const auto& rows : kPainterGlyphRows) {
        const int width = static_cast<int>(std::strlen(rows[0]));
        QImage glyph(width, 9, QImage::Format_Mono);
        glyph.setColorCount(2);
        glyph.setColor(0, QColor(Qt::color0).rgba());
        glyph.setColor(1, QColor(Qt::color1).rgba());
        glyph.fill(0);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < width; ++x)
                if (rows[y][x] == 'X')
                    glyph.setPixel(x, y, 1);
        glyphs.push_back(glyph);
    }
    s_aBitmap = std::move(glyphs);
    return true;
}

QSize CJXPainter::GetTinyNumberSize(const QString& text)
{
    if (text.isEmpty())
        return QSize(-1, -1);
    if (s_aBitmap.empty())
        LoadPixmaps();
    // One column plus width - 1 per glyph: "1.5" gives 1 + 4 + 2 + 5 = 12, the same 12 columns
    // that DrawTinyNumber covers. Empty text yields (-1, -1).
    int width = 1;
    for (QChar c : text) {
        const int glyph = PainterGlyphIndex(c);
        if (glyph < 0)
            break;
        width += s_aBitmap[glyph].width() - 1;
    }
    return QSize(width, GetTinyNumberHeight());
}

int CJXPainter::GetTinyNumberHeight()
{
    if (s_aBitmap.empty())
        LoadPixmaps();
    return s_aBitmap[0].height();
}

QRect CJXPainter::GetTinyNumberRect(const QRect& rect, int flags, const QString& text)
{
    const QSize size = GetTinyNumberSize(text);
    int left = rect.left();
    // AlignHCenter wins over AlignRight, and AlignBottom over AlignVCenter. Example: rect left 0,
    // right 99 and number width 12 give left (99 - 11) / 2 = 44 when centred, or 99 - 11 = 88 when
    // right-aligned.
    if (flags & Qt::AlignHCenter)
        left = rect.left() + (rect.right() - rect.left() - (size.width() - 1)) / 2;
    else if (flags & Qt::AlignRight)
        left = rect.right() - (size.width() - 1);
    int top = rect.top();
    if (flags & Qt::AlignBottom)
        top = rect.bottom() - (size.height() - 1);
    else if (flags & Qt::AlignVCenter)
        top = rect.top() + (rect.bottom() - rect.top() - (size.height() - 1)) / 2;
    return QRect(QPoint(left, top), size);
}

bool CJXPainter::DrawTinyNumber(QPainter& painter, int x, int y, const QString& text)
{
    if (text.isEmpty())
        return false;
    if (s_aBitmap.empty())
        LoadPixmaps();
    const QColor colour = painter.pen().color();
    int advance = 0;
    for (QChar c : text) {
        const int index = PainterGlyphIndex(c);
        if (index < 0)
            break;
        const QImage& glyph = s_aBitmap[index];
        // Each glyph becomes a pixmap filled with the pen colour and masked by its bitmap, so only
        // set pixels reach the painter.
        QPixmap piece(glyph.size());
        piece.fill(colour);
        piece.setMask(QBitmap::fromImage(glyph));
        painter.drawPixmap(x + advance, y, piece);
        advance += glyph.width() - 1;
    }
    return true;
}

bool CJXPainter::DrawTinyNumber(QPainter& painter, const QPoint& pos, const QString& text)
{
    return DrawTinyNumber(painter, pos.x(), pos.y(), text);
}

bool CJXPainter::DrawTinyNumber(QPainter& painter, const QRect& rect, int flags, const QString& text)
{
    const QRect placed = GetTinyNumberRect(rect, flags, text);
    return DrawTinyNumber(painter, placed.left(), placed.top(), text);
}

bool CJXPainter::DrawTinyOutlineNumber(
    QPainter& painter, int x, int y, const QString& text, const QColor& textColor, const QColor& outlineColor)
{
    // Unlike DrawOutlineText, this leaves the pen at textColor on return, and the result is true
    // even for empty text.
    painter.setPen(outlineColor);
    DrawTinyNumber(painter, x + 1, y, text);
    DrawTinyNumber(painter, x - 1, y, text);
    DrawTinyNumber(painter, x, y + 1, text);
    DrawTinyNumber(painter, x, y - 1, text);
    painter.setPen(textColor);
    DrawTinyNumber(painter, x, y, text);
    return true;
}

void CJXPainter::ApplyOpacityToPixmap(QPixmap& pixmap, int opacity)
{
    if (pixmap.isNull())
        return;
    // Straight alpha, so that the scaled value is exact.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(qRed(p), qGreen(p), qBlue(p), qAlpha(p) * opacity / 255);
        }
    }
    pixmap = QPixmap::fromImage(image);
}
