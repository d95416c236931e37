/*
 * Shows one short-lived text bubble at a time over a parent widget. The Show overloads generated
 * by the macro below all pass to ShowHint. ShowHint builds a new widget, closes whatever hint
 * s_pCurrentHintWidget points to, skins the new one, then sizes and places it. It then starts the
 * optional timer and stacks the hint under any active modal box. The widget deletes itself when
 * closed. Its timer, a hard key or HideMessage closes it, and the destructor clears the shared
 * pointer only if it still names this widget.
 */
#include "frame/app/CJXHintWidget.h"

#include "frame/app/CJXApplication.h"
#include "frame/popups/CJXModalWindow.h"
#include "frame/widgets/CDSDisplayScheme.h"

#include <QPainter>
#include <QTimer>
#include <QTimerEvent>

namespace {
// ShowInfoMessage measures with these flags and PaintWidget draws with them, so the measured size
// matches the drawn text.
const int HINT_TEXT_FLAGS = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
// Height of the box the text is measured in; boundingRect returns the text's own height, and only
// the width acts as the wrap limit.
const int HINT_MEASURE_HEIGHT = 1000;
} // namespace

// Set by ShowHint, and cleared by HideMessage and by the destructor.
CJXHintWidget* CJXHintWidget::s_pCurrentHintWidget = nullptr;

CJXHintWidget::CJXHintWidget(QWidget* parent, Qt::WindowFlags flags)
    : CJXWidget(parent, flags | Qt::SubWindow)
{
    // Closing deletes the widget, so every close() in this file also ends the hint's life.
    setAttribute(Qt::WA_DeleteOnClose);
    // The hint does not take focus by click or tab, so the screen under it keeps its focus.
    setFocusPolicy(Qt::NoFocus);
    // Provisional size only; ShowInfoMessage sets the real one once the text and skin margins are
    // known.
    setFixedSize(STRIP_WIDTH, STATUS_BAR_HEIGHT);
    setFont(CDSDisplayScheme::GetFont(HINT_FONT));
}

CJXHintWidget::~CJXHintWidget()
{
    // Covers a hint destroyed without passing through HideMessage or its timer, for example when
    // its parent is deleted.
    DisconnectHardKeys();
    StopTimer();
    // HideMessage clears the pointer before it closes the hint, so this only matters when the hint
    // is destroyed some other way.
    if (s_pCurrentHintWidget == this)
        s_pCurrentHintWidget = nullptr;
}

// Generates three overloads for each name. The corner form places the hint at a corner of the
// parent. The rect form tries spots next to a rectangle and falls back to the bottom-left. The
// bool form is a bar: centred true passes TopLeftCorner, which ShowInfoMessage reads as "centre
// it".
#define K4_HINT_FORMS(NAME, TYPE)                                                                            \
    void CJXHintWidget::NAME(                                                                                \
        QWidget* parent, const QString& text, Qt::Corner corner, int timeout, bool noKeyClose)               \
    {                                                                                                        \
        ShowHint(TYPE, parent, text, corner, QRect(), false, timeout, noKeyClose);                           \
    }                                                                                                        \
    void CJXHintWidget::NAME(QWidget* parent, const QString& text, QRect rect, int timeout, bool noKeyClose) \
    {                                                                                                        \
        ShowHint(TYPE, parent, text, Qt::BottomLeftCorner, rect, false, timeout, noKeyClose);                \
    }                                                                                                        \
    void CJXHintWidget::NAME(                                                                                \
        QWidget* parent, const QString& text, bool centred, int timeout, bool noKeyClose)                    \
    {                                                                                                        \
        ShowHint(TYPE, parent, text, centred ? Qt::TopLeftCorner : Qt::BottomLeftCorner, QRect(), true,      \
            timeout, noKeyClose);                                                                            \
    }

// The four names differ only in the skin they ask for.
K4_HINT_FORMS(ShowMessage, HINT_INFO)
K4_HINT_FORMS(ShowMessage2, HINT_INFO2)
K4_HINT_FORMS(ShowWarning, HINT_WARNING)
K4_HINT_FORMS(ShowError, HINT_ERROR)

#undef K4_HINT_FORMS

void CJXHintWidget::ShowHint(EHintType type, QWidget* parent, const QString& text, Qt::Corner corner,
    QRect rect, bool barForm, int timeout, bool noKeyClose)
{
    // Empty text shows nothing and leaves the current hint up.
    if (text.isEmpty())
        return;
    CJXHintWidget* hint = new CJXHintWidget(parent);
    // Any previous hint is closed even if it belongs to another parent, which keeps at most one
    // hint alive.
    HideMessage();
    s_pCurrentHintWidget = hint;
    // SetupSkin sets the contents margins that ShowInfoMessage reads when sizing, so it must run
    // first.
    hint->SetupSkin(type);
    hint->ShowInfoMessage(text, corner, rect, barForm);
    hint->StopTimer();
    // A zero or negative timeout is stored as 0, which GetTimeout reports as a hint that stays.
    hint->m_iTimeout = timeout > 0 ? timeout : 0;
    // The timeout is in seconds and startTimer takes milliseconds: 5 becomes 5000.
    if (timeout > 0)
        hint->m_iTimerId = hint->startTimer(timeout * 1000);
    hint->show();
    // A hint that comes while a box runs stays below it: the box waits for
    // an answer and must stay readable.
    if (parent) {
        // Only the parent's direct children are searched, and the hint goes under the first
        // active, visible modal box found.
        for (QObject* child : parent->children()) {
            auto* box = qobject_cast<CJXModalWindow*>(child);
            if (box && box->IsModalWindowActive() && box->isVisible()) {
                hint->stackUnder(box);
                break;
            }
        }
    }
    // The key connection waits until the event loop runs again, so no hard key closes the hint
    // during this call. With noKeyClose and no timeout, the hint stays until HideMessage runs or
    // another hint replaces it.
    if (!noKeyClose)
        QTimer::singleShot(0, hint, SLOT(slotConnectHardKeys()));
}

void CJXHintWidget::HideMessage()
{
    CJXHintWidget* hint = s_pCurrentHintWidget;
    if (!hint)
        return;
    // The pointer is cleared before close() so that nothing reaches the hint through it once it is
    // deleted.
    s_pCurrentHintWidget = nullptr;
    hint->DisconnectHardKeys();
    hint->StopTimer();
    hint->close();
}

void CJXHintWidget::RepaintMessage()
{
    // repaint() paints at once rather than queuing an update.
    if (s_pCurrentHintWidget)
        s_pCurrentHintWidget->repaint();
}

void CJXHintWidget::SetupSkin(EHintType type)
{
    // The default branch covers HINT_INFO and any value outside the enum.
    switch (type) {
    case HINT_WARNING:
        m_Frame.LoadHintWarningFrame();
        break;
    case HINT_ERROR:
        m_Frame.LoadHintErrorFrame();
        break;
    case HINT_INFO2:
        m_Frame.LoadHintInfo2Frame();
        break;
    default:
        m_Frame.LoadHintInfoFrame();
        break;
    }
    // Margins come from the loaded frame and mark the area the text is measured for and painted
    // in.
    setContentsMargins(
        m_Frame.GetLeftMargin(), m_Frame.GetTopMargin(), m_Frame.GetRightMargin(), m_Frame.GetBottomMargin());
}

void CJXHintWidget::ShowInfoMessage(const QString& text, Qt::Corner corner, QRect rect, bool barForm)
{
    // Only a non-centred bar uses STRIP_WIDTH (320). Corner, rect and centred hints wrap at
    // MAX_WIDTH (210).
    const int maxWidth = barForm && corner != Qt::TopLeftCorner ? STRIP_WIDTH : MAX_WIDTH;
    const QRect measured
        = fontMetrics().boundingRect(QRect(0, 0, maxWidth, HINT_MEASURE_HEIGHT), HINT_TEXT_FLAGS, text);
    const QMargins margins = contentsMargins();
    int w = maxWidth;
    // A strip always spans the full 320. Other hints shrink to text plus margins when the text is
    // narrower than the cap, so text 150 wide with margins 6 and 6 gives 162. Text that reaches
    // the cap keeps w at the cap, and no margins are added.
    if (barForm && corner != Qt::TopLeftCorner)
        w = STRIP_WIDTH;
    else if (measured.width() < maxWidth)
        w = measured.width() + margins.left() + margins.right();
    // The height always fits the wrapped text plus the top and bottom margins.
    const int h = measured.height() + margins.top() + margins.bottom();
    setFixedSize(w, h);

    if (QWidget* parent = parentWidget()) {
        const int pw = parent->width();
        const int ph = parent->height();
        // Default spot: the parent's left edge, just above the status bar. A 240-high parent and a
        // 40-high hint give y = 181.
        QPoint at(0, ph - h - STATUS_BAR_HEIGHT);
        if (barForm) {
            // Centred bar: with pw 320, w 210, ph 240 and h 40, the hint lands at (55, 100). A
            // non-centred strip keeps the default spot.
            if (corner == Qt::TopLeftCorner)
                at = QPoint((pw - w) / 2, (ph - h) / 2);
        } else if (rect.isNull()) {
            // The top corners sit just below the title. BottomLeftCorner and any other value keep
            // the default spot.
            switch (corner) {
            case Qt::TopLeftCorner:
                at = QPoint(0, TITLE_HEIGHT);
                break;
            case Qt::TopRightCorner:
                at = QPoint(pw - w, TITLE_HEIGHT);
                break;
            case Qt::BottomRightCorner:
                at = QPoint(pw - w, ph - h - STATUS_BAR_HEIGHT);
                break;
            default:
                break;
            }
        } else {
            // Tried in order: below the rect aligned to its right edge, below aligned left, above
            // aligned right, above aligned left. For rect (100,50 40x20) and a hint 100x30, the
            // first candidate is (40,70).
            const QPoint candidates[] = {
                QPoint(rect.right() + 1 - w, rect.bottom() + 1),
                QPoint(rect.left(), rect.bottom() + 1),
                QPoint(rect.right() + 1 - w, rect.top() - h),
                QPoint(rect.left(), rect.top() - h),
            };
            const QRect area(0, 0, pw, ph);
            // The first candidate lying wholly inside the parent wins. If none does, the hint
            // stays at the default bottom-left spot.
            for (const QPoint& candidate : candidates)
                if (area.contains(QRect(candidate, QSize(w, h)))) {
                    at = candidate;
                    break;
                }
        }
        // The hint is a child of the parent, so these are parent coordinates. Without a parent,
        // the hint is sized but not moved.
        move(at);
    }
    m_strText = text;
    repaint();
}

void CJXHintWidget::PaintWidget(QPainter& painter, const QRect&)
{
    // The skin frame fills the whole widget. The text goes in the contents rect, which is inside
    // the frame's margins.
    m_Frame.Paint(painter, QRect(0, 0, width(), height()));
    const QRect inner = contentsRect();
    painter.setFont(font());
    painter.setPen(Qt::white);
    // The four white copies, each shifted one pixel, form an outline, and the black text drawn on
    // top stays readable on any skin.
    const QPoint shifts[] = { QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1) };
    for (const QPoint& shift : shifts)
        painter.drawText(inner.translated(shift), HINT_TEXT_FLAGS, m_strText);
    painter.setPen(Qt::black);
    painter.drawText(inner, HINT_TEXT_FLAGS, m_strText);
}

void CJXHintWidget::slotConnectHardKeys()
{
    // Without an application object, nothing is connected and hard keys do not close the hint.
    if (CJXApplication* app = CJXApplication::GetApp())
        app->Connect(this, CJXApplication::MASK_HARD_KEY);
}

// Any hard key closes the hint; the key and the repeat count are ignored.
void CJXHintWidget::slotHardKeyPressed(int, int)
{
    DisconnectHardKeys();
    close();
}

void CJXHintWidget::timerEvent(QTimerEvent* event)
{
    // Only this hint's own timeout closes it. Every other timer goes on to the base class.
    if (m_iTimerId != 0 && event->timerId() == m_iTimerId) {
        StopTimer();
        DisconnectHardKeys();
        close();
        return;
    }
    CJXWidget::timerEvent(event);
}

void CJXHintWidget::DisconnectHardKeys()
{
    if (CJXApplication* app = CJXApplication::GetApp())
        app->Disconnect(this, CJXApplication::MASK_HARD_KEY);
}

void CJXHintWidget::StopTimer()
{
    // An id of 0 means no timer runs, so calling this twice or before any timer does nothing.
    if (m_iTimerId != 0) {
        killTimer(m_iTimerId);
        m_iTimerId = 0;
    }
}
