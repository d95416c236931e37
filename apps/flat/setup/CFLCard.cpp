#include "apps/flat/setup/CFLCard.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QFontMetrics>
#include <QPainter>

CFLCard::CFLCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint,
    QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags)
    , m_pCurrentPixmap(&m_aStatePixmaps[0])
    , m_strText(text)
    , m_strHint(hint)
    , m_iID(id)
{
    m_aStatePixmaps[0] = CDSDisplayScheme::GetPixmap(pixmap0);
    m_aStatePixmaps[1] = CDSDisplayScheme::GetPixmap(pixmap1);
    m_aStatePixmaps[2] = CDSDisplayScheme::GetPixmap(pixmap2);
    resize(GetCardSize());
}

CFLCard::~CFLCard() = default;

bool CFLCard::OnJoystick(int key)
{
    return CJXWidget::OnJoystick(key);
}

bool CFLCard::OnJoystickLong(int key)
{
    return CJXWidget::OnJoystickLong(key);
}

bool CFLCard::OnHardKey(int key)
{
    return CJXWidget::OnHardKey(key);
}

bool CFLCard::OnNumericKey(int)
{
    return true;
}

QSize CFLCard::GetCardSize()
{
    return m_pCurrentPixmap->size();
}

QSize CFLCard::GetNormalSize() const
{
    return m_aStatePixmaps[0].size();
}

void CFLCard::SetText(const QString& text)
{
    m_strText = text;
    update();
}

void CFLCard::SetState(int state)
{
    m_iState = state;
    if (state >= 0 && state <= 2)
        m_pCurrentPixmap = &m_aStatePixmaps[state];
}

QFont CFLCard::FitCaptionFont()
{
    QFont captionFont = font();
    int size = CAPTION_PIXEL_SIZE;
    captionFont.setPixelSize(size);
    m_rectText = QFontMetrics(captionFont).boundingRect(m_strText);
    while (m_rectText.width() > width() && size > CAPTION_SMALLEST_PIXEL_SIZE) {
        captionFont.setPixelSize(--size);
        m_rectText = QFontMetrics(captionFont).boundingRect(m_strText);
    }
    return captionFont;
}

void CFLCard::PaintWidget(QPainter& painter, const QRect&)
{
    const int w = width();
    const int h = height();
    const QFont captionFont = FitCaptionFont();
    const int top = m_iState == 2 ? CAPTION_TOP_ACTIVE : CAPTION_TOP;
    const QRect captionArea(QPoint(0, top), QPoint(w - 1, qMax(top, h - 1)));
    m_rectText.moveCenter(captionArea.center());
    painter.drawPixmap((w - m_pCurrentPixmap->width()) / 2, 0, *m_pCurrentPixmap);
    painter.setFont(captionFont);
    painter.drawText(captionArea, Qt::AlignHCenter | Qt::AlignVCenter, m_strText);
}
