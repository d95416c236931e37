/*
 * Records, per layer, the texts, lines and pictures a widget paints, mapped through the painter's
 * transformation, but only while the static noting switch is on. BeginDrawnLayer is called before
 * a layer is painted again: it drops that layer's earlier notes and marks in a bitmask whether the
 * layer was begun with noting off. The DrawNotedText overloads paint and note in one step; the
 * Note methods only note what was painted by other means.
 */
#include "frame/widgets/CJXDrawnLayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QTransform>

#include <algorithm>

bool CJXDrawnLayout::s_bNoting = false;

CJXDrawnLayout::~CJXDrawnLayout() = default;

void CJXDrawnLayout::BeginDrawnLayer(int layer)
{
    m_iDrawnLayer = layer;
    // Layers share bits modulo 32, so layers 1 and 33 set and clear the same bit.
    const quint32 bit = 1u << (unsigned(layer) % 32u);
    m_uUnnotedLayers = s_bNoting ? (m_uUnnotedLayers & ~bit) : (m_uUnnotedLayers | bit);
    auto inLayer = [layer](const auto& note) { return note.layer == layer; };
    m_DrawnTexts.erase(std::remove_if(m_DrawnTexts.begin(), m_DrawnTexts.end(), inLayer), m_DrawnTexts.end());
    m_DrawnLines.erase(std::remove_if(m_DrawnLines.begin(), m_DrawnLines.end(), inLayer), m_DrawnLines.end());
    m_DrawnPictures.erase(
        std::remove_if(m_DrawnPictures.begin(), m_DrawnPictures.end(), inLayer), m_DrawnPictures.end());
}

void CJXDrawnLayout::DrawNotedText(QPainter& painter, const QRect& box, int flags, const QString& text)
{
    painter.drawText(box, flags, text);
    NoteTextIn(painter, box, flags, text);
}

void CJXDrawnLayout::NoteTextIn(const QPainter& painter, const QRect& box, int flags, const QString& text)
{
    // Whitespace-only text leaves no ink, so it is not noted.
    if (!s_bNoting || text.trimmed().isEmpty())
        return;
    const QFontMetrics metrics(painter.font());
    QRect placed = metrics.boundingRect(box, flags, text);
    // One line: its ink, not the line's full height, so that a line just
    // above or below the letters is no finding.
    if (!text.contains(QLatin1Char('\n')) && !(flags & Qt::TextWordWrap)) {
        // tightBoundingRect is relative to the baseline, so its top is added to the line's top
        // plus the ascent: with top 10, ascent 12 and ink top -9, the ink starts at 13.
        const QRect ink = metrics.tightBoundingRect(text);
        placed
            = QRect(placed.left() + ink.left(), placed.top() + metrics.ascent() + ink.top(), ink.width(), ink.height());
    }
    NoteText(painter, placed, text);
}

void CJXDrawnLayout::DrawNotedText(QPainter& painter, const QPoint& baseline, const QString& text)
{
    painter.drawText(baseline, text);
    if (s_bNoting && !text.trimmed().isEmpty())
        NoteText(painter, QFontMetrics(painter.font()).tightBoundingRect(text).translated(baseline), text);
}

void CJXDrawnLayout::NoteText(const QPainter& painter, const QRect& ink, const QString& text)
{
    if (!s_bNoting)
        return;
    m_DrawnTexts << Text { painter.transform().mapRect(ink), text, m_iDrawnLayer };
}

void CJXDrawnLayout::NoteLine(const QPainter& painter, const QLineF& line)
{
    if (!s_bNoting)
        return;
    m_DrawnLines << Line { painter.transform().map(line), m_iDrawnLayer };
}

void CJXDrawnLayout::NotePicture(const QPainter& painter, const QRect& at, const QPixmap& picture)
{
    if (s_bNoting && !picture.isNull())
        m_DrawnPictures << Picture { painter.transform().mapRect(at), picture, m_iDrawnLayer };
}
