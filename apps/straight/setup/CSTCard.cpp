#include "apps/straight/setup/CSTCard.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

CSTCard::CSTCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint,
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
}

CSTCard::~CSTCard() = default;

bool CSTCard::OnJoystick(int key)
{
    return CJXWidget::OnJoystick(key);
}

bool CSTCard::OnJoystickLong(int key)
{
    return CJXWidget::OnJoystickLong(key);
}

bool CSTCard::OnHardKey(int key)
{
    return CJXWidget::OnHardKey(key);
}

bool CSTCard::OnNumericKey(int)
{
    return true;
}

QSize CSTCard::GetCardSize()
{
    return m_pCurrentPixmap->size();
}

QSize CSTCard::GetBaseSize() const
{
    return m_aStatePixmaps[0].size();
}

void CSTCard::SetText(const QString& text)
{
    m_strText = text;
    update();
}

void CSTCard::SetState(int state)
{
    m_iState = state;
    if (state >= 0 && state <= 2)
        m_pCurrentPixmap = &m_aStatePixmaps[state];
}

QFont CSTCard::FitLabelFont(int largest, int width)
{
    QFont labelFont = font();
    int size = largest;
    labelFont.setPixelSize(size);
    m_rectText = QFontMetrics(labelFont).boundingRect(m_strText);
    while (m_rectText.width() > width && size > LABEL_SMALLEST_PIXEL_SIZE) {
        labelFont.setPixelSize(--size);
        m_rectText = QFontMetrics(labelFont).boundingRect(m_strText);
    }
    return labelFont;
}

void CSTCard::PaintWidget(QPainter& painter, const QRect&)
{
    const int w = width();
    const int h = height();
    const QFont labelFont = FitLabelFont(LABEL_PIXEL_SIZE, w);
    const QRect labelArea(QPoint(0, LABEL_TOP), QPoint(w - 1, h - 1));
    m_rectText.moveCenter(QPoint((w - 1) / 2, (LABEL_TOP + h - 1) / 2));
    painter.drawPixmap((w - m_pCurrentPixmap->width()) / 2, 0, *m_pCurrentPixmap);
    painter.setFont(labelFont);
    painter.drawText(labelArea, Qt::AlignCenter, m_strText);
}
