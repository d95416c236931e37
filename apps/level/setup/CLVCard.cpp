/*
 * Holds a card's three state pictures, fetched from the display scheme once at construction, with
 * its caption, hint and id. SetState moves m_pCurrentPixmap between the pictures, and GetCardSize
 * reports the chosen picture's size so the owning card widget can resize the card. FitFont shrinks
 * the caption font to a width and records the caption's rectangle, which the card widget later
 * reads to find the caption on screen.
 */
#include "apps/level/setup/CLVCard.h"

#include "frame/widgets/CDSDisplayScheme.h"

#include <QFontMetrics>

CLVCard::CLVCard(int id, long pixmap0, long pixmap1, long pixmap2, const QString& text, const QString& hint,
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

CLVCard::~CLVCard() = default;

bool CLVCard::OnJoystick(int key)
{
    return CJXWidget::OnJoystick(key);
}

bool CLVCard::OnJoystickLong(int key)
{
    return CJXWidget::OnJoystickLong(key);
}

bool CLVCard::OnHardKey(int key)
{
    return CJXWidget::OnHardKey(key);
}

// Digits are consumed here and never reach the base widget.
bool CLVCard::OnNumericKey(int)
{
    return true;
}

QSize CLVCard::GetCardSize()
{
    return m_pCurrentPixmap->size();
}

void CLVCard::SetText(const QString& text)
{
    m_strText = text;
    // SetText repaints itself, while SetState does not; after SetState the owner resizes and
    // restacks the card.
    update();
}

void CLVCard::SetState(int state)
{
    m_iState = state;
    // An out-of-range state is still stored, so GetState can report it while the picture stays the
    // previous one.
    if (state >= 0 && state <= 2)
        m_pCurrentPixmap = &m_aStatePixmaps[state];
}

QFont CLVCard::FitFont(int largest, int width)
{
    QFont captionFont = font();
    int size = largest;
    captionFont.setPixelSize(size);
    m_rectText = QFontMetrics(captionFont).boundingRect(m_strText);
    // Example: largest 10 and width 40 with a caption 52 pixels wide tries 9, then 8, and stops at
    // 8 even if the caption is still wider, leaving m_rectText wider than the width.
    while (m_rectText.width() > width && size > SMALLEST_PIXEL_SIZE) {
        captionFont.setPixelSize(--size);
        m_rectText = QFontMetrics(captionFont).boundingRect(m_strText);
    }
    return captionFont;
}
