/*
 * Paints the button from three pictures once all three are set, and falls back to the plain push
 * button otherwise; its hint goes to the status bar when it gains the focus or when the hint
 * changes while it has it. The focused picture is drawn first and the enabled or disabled one over
 * it, so the latter's transparent parts let the focus show through. The caption is outlined while
 * focused and drawn plainly only when it is set to show always.
 */
#include "frame/widgets/CJXEnableDisableButton.h"

#include "frame/app/CJXStatusBarWidget.h"
#include "frame/widgets/CJXPainter.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QFocusEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtGlobal>

namespace {

constexpr int kEnableDisableDefaultHint = 3200;
constexpr int kEnableDisableTextFlags = Qt::AlignCenter | Qt::TextWordWrap;

} // namespace

CJXEnableDisableButton::CJXEnableDisableButton(QWidget* parent, const char* name)
    : CJXButton(parent, name)
{
    Init();
}

CJXEnableDisableButton::~CJXEnableDisableButton() = default;

void CJXEnableDisableButton::Init()
{
    m_strHintText = CITranslator::Str(kEnableDisableDefaultHint);
    m_bEnabled = true;
    m_TextRect = QRect();
    m_bShowTextAlways = false;
}

void CJXEnableDisableButton::SetEnableDisablePixmaps(
    const QPixmap& enabled, const QPixmap& disabled, const QPixmap& focused)
{
    m_EnabledPixmap = enabled;
    m_DisabledPixmap = disabled;
    m_FocusedPixmap = focused;
    // The size follows the larger of the focused and enabled pictures; the disabled one is not
    // measured.
    setFixedSize(qMax(focused.width(), enabled.width()), qMax(focused.height(), enabled.height()));
    update();
}

void CJXEnableDisableButton::SetHintText(const QString& text)
{
    m_strHintText = text;
    ShowHintText();
}

void CJXEnableDisableButton::ShowHintText()
{
    if (!m_strHintText.isEmpty() && hasFocus())
        CJXStatusBarWidget::ShowMessage(m_strHintText);
}

void CJXEnableDisableButton::focusInEvent(QFocusEvent* event)
{
    CJXButton::focusInEvent(event);
    ShowHintText();
}

void CJXEnableDisableButton::paintEvent(QPaintEvent* event)
{
    if (m_EnabledPixmap.isNull() || m_DisabledPixmap.isNull() || m_FocusedPixmap.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Only the exposed area is repainted, each picture copied from the same rectangle of itself.
    const QRect area = event ? event->rect() : rect();
    const bool focused = hasFocus();
    if (focused)
        painter.drawPixmap(area, m_FocusedPixmap, area);
    painter.drawPixmap(area, m_bEnabled ? m_EnabledPixmap : m_DisabledPixmap, area);

    const QString caption = text();
    if (caption.isEmpty())
        return;
    const QRect box = m_TextRect.isValid() ? m_TextRect : rect();
    if (focused)
        CJXPainter::DrawOutlineText(painter, box, kEnableDisableTextFlags, caption, Qt::black, Qt::white);
    else if (m_bShowTextAlways)
        painter.drawText(box, kEnableDisableTextFlags, caption);
}
