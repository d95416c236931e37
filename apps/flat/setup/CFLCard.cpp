#include "apps/flat/setup/CFLCard.h"

#include <QFont>
#include <QPainter>
#include <QPoint>

CFLCard::CFLCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint,
    QWidget* parent, Qt::WindowFlags flags)
    : CLVCard(id, pixmap0, pixmap1, pixmap2, text, hint, parent, flags)
{
    // The grid places its cards by their size from the start.
    resize(GetCardSize());
}

CFLCard::~CFLCard() = default;

void CFLCard::PaintWidget(QPainter& painter, const QRect&)
{
    const int w = width();
    const int h = height();
    const QFont captionFont = FitFont(CAPTION_PIXEL_SIZE, w);
    // A picture too low for the caption's place keeps the caption on the
    // card, in its lowest band.
    const int top = qMin(m_iState == 2 ? CAPTION_TOP_ACTIVE : CAPTION_TOP, qMax(0, h - CAPTION_HEIGHT));
    const QRect captionArea(QPoint(0, top), QPoint(w - 1, qMax(top, h - 1)));
    m_rectText.moveCenter(captionArea.center());
    painter.drawPixmap((w - m_pCurrentPixmap->width()) / 2, 0, *m_pCurrentPixmap);
    painter.setFont(captionFont);
    painter.drawText(captionArea, Qt::AlignHCenter | Qt::AlignVCenter, m_strText);
}
