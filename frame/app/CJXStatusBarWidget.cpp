/*
 * Draws the single status line: the current message, with each "$NAME" placeholder replaced by a
 * picture, and a battery warning picture at the right end. Static helpers reach the one instance
 * through CJXSingleton and do nothing while hints are hidden. AddMessage and RestoreMessage keep a
 * stack of earlier messages, so a temporary hint can give way to the one before it. Battery states
 * arrive through OnBattery, which picks the warning picture that PaintWidget then draws.
 */
#include "frame/app/CJXStatusBarWidget.h"

#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace {

const int STATUS_BAR_FONT = 10;
const int STATUS_BAR_SMALL_FONT = 9;
const int STATUS_BAR_TEXT_MARGIN = 5;
const int STATUS_BAR_TEXT_LIMIT = 289;
// Width set aside for each placeholder picture when the width of a message is estimated.
const int STATUS_BAR_PICTURE_WIDTH = 16;
const int STATUS_BAR_BATTERY_RIGHT = 3;
const int STATUS_BAR_ALIGN = Qt::AlignLeft | Qt::AlignVCenter;

struct StatusBarKeyPicture {
    const char* name;
    long id;
};
// Names a message may use after "$", each with the picture it loads; any other name must be a
// decimal picture id.
const StatusBarKeyPicture STATUS_BAR_KEY_PICTURES[] = {
    { "KEY_DIM", 0x4000020 },
    { "KEY_MEAS", 0x4000021 },
    { "KEY_RES", 0x4000022 },
    { "SOFT_FOOT", 0x4000023 },
    { "KEY_BACK", 0x5000001 },
    { "KEY_ENTER", 0x5000002 },
    { "KEY_CLR", 0x5000003 },
    { "KEY_MENU", 0x5000004 },
    { "KEY_UP", 0x5000005 },
    { "KEY_DOWN", 0x5000006 },
    { "KEY_LEFT", 0x5000007 },
    { "KEY_RIGHT", 0x5000008 },
};

QFont StatusBarSmallFont()
{
    QFont font = CDSDisplayScheme::GetFont(STATUS_BAR_SMALL_FONT);
    font.setPointSize(STATUS_BAR_SMALL_FONT);
    return font;
}

} // namespace

bool CJXStatusBarWidget::s_bIsHintVisible = true;

CJXStatusBarWidget::CJXStatusBarWidget()
    : CJXBatteryWidget(nullptr, Qt::WindowFlags())
    , m_Placeholder(QStringLiteral("\\$[A-Z0-9_]+"), Qt::CaseSensitive)
{
    // The hardware singleton is fetched before its unit is asked for the battery state below.
    CJXSingleton<CJXHardware>::GetInstance();
    setFixedSize(BAR_WIDTH, BAR_HEIGHT);
    setContentsMargins(0, 3, 0, 0);
    setFont(CDSDisplayScheme::GetFont(STATUS_BAR_FONT));
    if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit())
        UpdateBatteryStatusAndPixmap(unit->GetBatteryStatus());
}

CJXStatusBarWidget::~CJXStatusBarWidget() = default;

void CJXStatusBarWidget::ShowMessage(const QString& text)
{
    if (s_bIsHintVisible)
        GetInstance()->ShowInfoMessage(text);
}

void CJXStatusBarWidget::AddMessage(const QString& text)
{
    if (!s_bIsHintVisible)
        return;
    CJXStatusBarWidget* bar = GetInstance();
    // The message being replaced is pushed so that RestoreMessage can bring it back. While hints
    // are hidden, nothing is pushed or popped.
    bar->m_MessageStack.append(bar->m_strCurrentMessage);
    bar->ShowInfoMessage(text);
}

void CJXStatusBarWidget::RestoreMessage()
{
    if (!s_bIsHintVisible)
        return;
    CJXStatusBarWidget* bar = GetInstance();
    if (!bar->m_MessageStack.isEmpty())
        bar->ShowInfoMessage(bar->m_MessageStack.takeLast());
}

void CJXStatusBarWidget::RemoveRestoredMessage()
{
    if (!s_bIsHintVisible)
        return;
    CJXStatusBarWidget* bar = GetInstance();
    // Drops the saved message without showing it, so the temporary one stays on the bar.
    if (!bar->m_MessageStack.isEmpty())
        bar->m_MessageStack.removeLast();
}

void CJXStatusBarWidget::ShowInfoMessage(const QString& text)
{
    m_strCurrentMessage = text;
    // repaint, unlike update, draws the bar at once, before the caller goes on.
    repaint();
}

void CJXStatusBarWidget::SetBatteryStatusDisplay(bool display)
{
    GetInstance()->m_bBatteryDisplay = display;
}

void CJXStatusBarWidget::OnBattery(int state)
{
    UpdateBatteryStatusAndPixmap(state);
    repaint();
}

void CJXStatusBarWidget::UpdateBatteryStatusAndPixmap(int state)
{
    // The warning is cleared first, so a state with neither bit 0x01 nor 0x02 removes it. The last
    // pixmap stays loaded, but PaintWidget draws it only while the warning is on.
    m_bWarningShown = false;
    // If either of these bits is set, no warning is shown, whatever the lower bits say.
    if (state & (0x08 | 0x10))
        return;
    // Bit 0x01 is tested first, so the empty picture wins when both bits are set.
    if (state & 0x01) {
        CDSDisplayScheme::GetPixmap(PICTURE_BATTERY_EMPTY, m_InfoPixmap);
        m_bWarningShown = true;
    } else if (state & 0x02) {
        CDSDisplayScheme::GetPixmap(PICTURE_BATTERY_LOW, m_InfoPixmap);
        m_bWarningShown = true;
    }
}

void CJXStatusBarWidget::TranlateKeyPixampsToText(QString& text)
{
    // Turns placeholders into words for places that cannot show pictures; names not listed, such
    // as $KEY_UP, stay in the text.
    static const char* const replacements[][2] = {
        { "$KEY_ENTER", "Enter" },
        { "$KEY_CLR", "CLR" },
        { "$KEY_DIM", "DIM" },
        { "$KEY_MEAS", "MEAS" },
        { "$KEY_RES", "RESULT" },
        { "$KEY_MENU", "Menu" },
        { "$KEY_BACK", "Back" },
    };
    for (const auto& replacement : replacements)
        text.replace(QLatin1String(replacement[0]), QLatin1String(replacement[1]), Qt::CaseSensitive);
}

bool CJXStatusBarWidget::GetInfoPixmap(QPixmap& pixmap, QString name)
{
    for (const StatusBarKeyPicture& picture : STATUS_BAR_KEY_PICTURES)
        if (name == QLatin1String(picture.name)) {
            CDSDisplayScheme::GetPixmap(picture.id, pixmap);
            return true;
        }
    bool number = false;
    // A name outside the table is read as a decimal picture id, e.g. "$123" loads picture 123; a
    // non-number or -1 gives false.
    const long id = name.toLong(&number);
    if (!number || id == -1)
        return false;
    CDSDisplayScheme::GetPixmap(id, pixmap);
    return true;
}

void CJXStatusBarWidget::DrawTextWithGraphics(QPainter& painter, QRect& rect, const QString& text)
{
    QString rest = text;
    for (;;) {
        const int at = m_Placeholder.indexIn(rest);
        if (at < 0) {
            painter.drawText(rect, STATUS_BAR_ALIGN, rest);
            return;
        }
        const QString before = rest.left(at);
        const QString name = rest.mid(at + 1, m_Placeholder.matchedLength() - 1);
        rest = rest.mid(at + m_Placeholder.matchedLength());

        QPixmap picture;
        // An unknown name leaves a null picture of width 0, so the following text closes over the
        // gap.
        if (!GetInfoPixmap(picture, name))
            picture = QPixmap();
        // Pictures taller than the bar are scaled down to its height.
        if (!picture.isNull() && picture.height() > height())
            picture = picture.scaledToHeight(height(), Qt::SmoothTransformation);
        QRect used;
        painter.drawText(rect, STATUS_BAR_ALIGN, before, &used);
        // Empty text before a placeholder adds no width, even if the font reports one.
        const int textWidth = before.isEmpty() ? 0 : used.width();
        if (!picture.isNull())
            painter.drawPixmap(rect.left() + textWidth, used.top(), picture);
        // rect belongs to the caller: its left edge moves past each piece of text and each
        // picture, so the next piece starts right after them.
        rect.setLeft(rect.left() + textWidth + picture.width());
    }
}

void CJXStatusBarWidget::PaintWidget(QPainter& painter, const QRect&)
{
    QRect textRect(STATUS_BAR_TEXT_MARGIN, 0, width() - 2 * STATUS_BAR_TEXT_MARGIN, height());
    painter.setFont(CDSDisplayScheme::GetFont(STATUS_BAR_FONT));
    const QString& message = m_strCurrentMessage;
    // With placeholders, the width is estimated as the plain text plus 16 px per picture. Example:
    // 250 px of text plus 1, and three pictures, gives 299, which is above 290, so the small font
    // is used.
    if (message.contains(QLatin1Char('$'))) {
        QString plain = message;
        plain.remove(m_Placeholder);
        const int count = message.count(m_Placeholder);
        const int plainWidth = painter.boundingRect(textRect, STATUS_BAR_ALIGN, plain).width() + 1;
        if (plainWidth + STATUS_BAR_PICTURE_WIDTH * count > STATUS_BAR_TEXT_LIMIT + 1)
            painter.setFont(StatusBarSmallFont());
        DrawTextWithGraphics(painter, textRect, message);
    } else {
        // Without placeholders, the measured width plus 1 must not exceed 289 for the normal font
        // to stay.
        if (painter.fontMetrics().horizontalAdvance(message) + 1 > STATUS_BAR_TEXT_LIMIT)
            painter.setFont(StatusBarSmallFont());
        painter.drawText(textRect, STATUS_BAR_ALIGN, message);
    }
    // The battery picture sits 3 px from the right edge and shows only while a warning is on and
    // the display is allowed.
    if (m_bWarningShown && m_bBatteryDisplay && !m_InfoPixmap.isNull())
        painter.drawPixmap(width() - m_InfoPixmap.width() - STATUS_BAR_BATTERY_RIGHT, 0, m_InfoPixmap);
}
