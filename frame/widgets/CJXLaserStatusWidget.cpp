/*
 * Shows the laser status as a bar with a coloured lamp and a text, animated by a timer sweep. Two
 * copies of the bar are kept: a plain one with the default lamp and a state one with the current
 * status lamp. Each timer tick copies one more strip of the state copy over the plain one, left to
 * right, until the sweep starts again from plain. All drawing goes into an offscreen pixmap that
 * paintEvent copies to the screen. SetStatus picks the lamp and restarts the sweep, while
 * SetInitializing and SetCustomErrorStatus stop it.
 */
#include "frame/widgets/CJXLaserStatusWidget.h"

#include "frame/widgets/CDSDisplayScheme.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPixmap>
#include <QPoint>
#include <QPainter>
#include <QRect>
#include <QResizeEvent>

#include <cmath>

namespace {

// The status text's room keeps this far from either end of the bar.
constexpr int kLaserStatusTextMargin = 6;

} // namespace

CJXLaserStatusWidget::CJXLaserStatusWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    LoadPixmaps();
    setAutoFillBackground(false);
    setMinimumHeight(20);
    connect(&m_Timer, &QTimer::timeout, this, &CJXLaserStatusWidget::slotPaintTimer);
    setMinimumSize(m_PlainBackground.size());
    setMaximumSize(m_PlainBackground.size());
    // Set before the offscreen pixmap exists, so no redraw is requested.
    SetText(CITranslator::Str(268), false);
    m_bSteady = false;
}

CJXLaserStatusWidget::~CJXLaserStatusWidget() = default;

void CJXLaserStatusWidget::LoadPixmaps()
{
    const QPixmap bar = CDSDisplayScheme::GetPixmap(0x800300a);
    m_DefaultLamp = CDSDisplayScheme::GetPixmap(0x8003004);
    m_GreenLamp = CDSDisplayScheme::GetPixmap(0x8003005);
    m_OrangeLamp = CDSDisplayScheme::GetPixmap(0x8003006);
    m_RedLamp = CDSDisplayScheme::GetPixmap(0x8003007);
    m_YellowLamp = CDSDisplayScheme::GetPixmap(0x8003008);
    // Each copy has its own pixels, so painting a lamp on one changes neither the other nor the
    // scheme's bar.
    m_StateBackground = bar.copy();
    m_PlainBackground = bar.copy();
    // The state copy starts with the orange lamp, which SetInitializing also shows.
    PaintLamp(m_OrangeLamp);
    if (!m_PlainBackground.isNull()) {
        QPainter painter(&m_PlainBackground);
        painter.drawPixmap((m_PlainBackground.width() - m_DefaultLamp.width()) / 2,
            (m_PlainBackground.height() - m_DefaultLamp.height()) / 2, m_DefaultLamp);
    }
}

void CJXLaserStatusWidget::PaintLamp(const QPixmap& lamp)
{
    if (m_StateBackground.isNull())
        return;
    QPainter painter(&m_StateBackground);
    // Centred by the plain copy's size; both copies come from the same bar, so their sizes match.
    painter.drawPixmap((m_PlainBackground.width() - lamp.width()) / 2,
        (m_PlainBackground.height() - lamp.height()) / 2, lamp);
}

void CJXLaserStatusWidget::RedrawAll()
{
    PaintWidget(QRect(0, 0, width(), height()));
}

void CJXLaserStatusWidget::SetText(const QString& text, bool redraw)
{
    // The bright-laser text, when it is to be drawn at once, goes through SetLaserBrightError,
    // which calls back here without a redraw and then shows the error state.
    if (redraw && text == CITranslator::Str(1846)) {
        SetLaserBrightError();
        return;
    }
    QFont chosen = CDSDisplayScheme::GetFont(10);
    // Font 10 is kept while the text plus 20 pixels fits the width; otherwise font 9 is used.
    if (QFontMetrics(chosen).horizontalAdvance(text) + 20 > width())
        chosen = CDSDisplayScheme::GetFont(9);
    // Centred text wider than its room is cut at both ends: one size
    // smaller where that shows it whole ("Searching for sensors...").
    const int room = width() - 2 * kLaserStatusTextMargin;
    if (QFontMetrics(chosen).horizontalAdvance(text) > room) {
        const QFont smaller = CDSDisplayScheme::GetFont(8);
        if (QFontMetrics(smaller).horizontalAdvance(text) <= room)
            chosen = smaller;
    }
    bool changed = text != m_sText;
    // The widget's font carries the application's resolved details: compare
    // what the bar chooses by.
    const QFont current = font();
    if (current.family() != chosen.family() || current.pointSize() != chosen.pointSize()
        || current.bold() != chosen.bold() || current.italic() != chosen.italic()) {
        setFont(chosen);
        changed = true;
    }
    if (!changed)
        return;
    m_sText = text;
    // A new text sends the sweep back to its start.
    m_iSweepPosition = 0;
    // Without a redraw, the change shows at the next redraw.
    if (redraw) {
        RedrawAll();
        update();
    }
}

void CJXLaserStatusWidget::SetStatus(CMDCommon::ELaserPosition position, bool error)
{
    // The sweep restarts unless the status stays in the same group as before.
    bool restart = true;
    m_bAveragingIconShown = false;
    m_bInitializing = false;
    if (error) {
        // An error shows the red lamp; steady mode keeps the state copy shown whole on every tick
        // instead of sweeping.
        PaintLamp(m_RedLamp);
        m_bSteady = true;
    } else {
        switch (position) {
        case CMDCommon::LASER_POSITION_OFF:
        // Off and bad angle also show red, but the bar still sweeps.
        case CMDCommon::LASER_POSITION_BAD_ANGLE:
            PaintLamp(m_RedLamp);
            break;
        case CMDCommon::LASER_POSITION_END:
        case CMDCommon::LASER_POSITION_END_LINEAR:
            // Each of these keeps its sweep only when the same value repeats; switching between
            // the two restarts the sweep and redraws the yellow lamp.
            if (m_iLastLaserPosition == position)
                restart = false;
            else
                PaintLamp(m_YellowLamp);
            break;
        case CMDCommon::LASER_POSITION_OK:
        case CMDCommon::LASER_POSITION_CENTERED:
            // OK and centred count as one group, so moving between them keeps the sweep going.
            if (m_iLastLaserPosition == CMDCommon::LASER_POSITION_OK
                || m_iLastLaserPosition == CMDCommon::LASER_POSITION_CENTERED)
                restart = false;
            else
                PaintLamp(m_GreenLamp);
            break;
        // Any other position keeps the lamp already drawn and restarts the sweep.
        default:
            break;
        }
        m_bSteady = false;
    }
    m_iLastLaserPosition = position;
    if (restart) {
        StopAnimation();
        // Other events, sensor events too, are handled inside this call; a
        // status that one of them sets does not do so again, or a fast run
        // of sensor events would nest until the stack runs out.
        if (!m_bHandlingEvents) {
            m_bHandlingEvents = true;
            QCoreApplication::processEvents();
            m_bHandlingEvents = false;
        }
        StartAnimation();
    }
}

void CJXLaserStatusWidget::SetInitializing()
{
    m_iLastLaserPosition = 0;
    m_bInitializing = true;
    m_bAveragingIconShown = false;
    m_bTemperatureWarningShown = false;
    // Stopping draws the bar once before the orange lamp and the start text replace it; while
    // initializing, the state copy is drawn whole.
    StopAnimation();
    PaintLamp(m_OrangeLamp);
    SetText(CITranslator::Str(268), false);
    RedrawAll();
    update();
}

void CJXLaserStatusWidget::SetCustomErrorStatus()
{
    m_bInitializing = false;
    m_iLastLaserPosition = 0;
    m_bAveragingIconShown = false;
    // Steady mode keeps the orange lamp shown instead of sweeping.
    m_bSteady = true;
    StopAnimation();
    PaintLamp(m_OrangeLamp);
    RedrawAll();
    update();
}

void CJXLaserStatusWidget::SetLaserBrightError()
{
    SetText(CITranslator::Str(1846), false);
    SetCustomErrorStatus();
}

void CJXLaserStatusWidget::StartAnimation()
{
    // At -1 the redraw below shows the state copy whole, and the first tick moves the position to
    // 0.
    m_iSweepPosition = -1;
    m_Timer.start(SWEEP_INTERVAL);
    RedrawAll();
    update();
}

void CJXLaserStatusWidget::StopAnimation()
{
    m_Timer.stop();
    m_iSweepPosition = 0;
    RedrawAll();
    update();
}

void CJXLaserStatusWidget::slotPaintTimer()
{
    // At the end of the sweep, or while steady, the bar is redrawn whole: from the plain copy to
    // begin a new sweep, or from the state copy while steady.
    if (m_iSweepPosition >= m_iSweepLength || m_bSteady) {
        m_iSweepPosition = 0;
        RedrawAll();
    } else {
        // While the averaging icon is shown, every tick jumps to the last strip.
        m_iSweepPosition = m_bAveragingIconShown ? m_iSweepLength - 1 : m_iSweepPosition + 1;
        // The strip for position p starts one pixel before step × (p − 1) and is one pixel wider
        // than a step: width 200 and length 10 give a step of 20, so p = 3 covers x 39 to 59.
        const double step = static_cast<double>(width()) / m_iSweepLength;
        const int x1 = static_cast<int>(std::trunc(step * (m_iSweepPosition - 1))) - 1;
        int stripWidth = static_cast<int>(std::trunc(step)) + 1;
        if (static_cast<int>(std::trunc(step)) == 0)
            stripWidth = 1;
        PaintWidget(QRect(x1, 0, stripWidth, height()));
    }
    update();
}

void CJXLaserStatusWidget::SetAveraging(double seconds)
{
    ShowAveragingIcon(true);
    // The number of timer ticks needed to cover the averaging time.
    const double ticks = seconds * 1000.0 / SWEEP_INTERVAL;
    // Not-a-number and absurd averagings fall back to the shortest sweep.
    int length = std::isfinite(ticks) && ticks < 1e6 ? static_cast<int>(ticks) : 10;
    // A sweep has at least 10 ticks.
    if (length <= 9)
        length = 10;
    m_iSweepLength = length;
    m_iSweepPosition = 0;
    RedrawAll();
    update();
}

void CJXLaserStatusWidget::ShowAveragingIcon(bool on)
{
    if (on == m_bAveragingIconShown)
        return;
    m_bAveragingIconShown = on;
    RedrawAll();
    update();
}

void CJXLaserStatusWidget::ShowTemperatureWarning(bool on)
{
    if (on == m_bTemperatureWarningShown)
        return;
    m_bTemperatureWarningShown = on;
    RedrawAll();
    update();
}

void CJXLaserStatusWidget::PaintWidget(const QRect& rect)
{
    // Created on first use at the widget's size, cleared to transparent; a widget with no area
    // paints nothing.
    if (m_Offscreen.isNull()) {
        if (width() <= 0 || height() <= 0)
            return;
        m_Offscreen = QPixmap(size());
        m_Offscreen.fill(Qt::transparent);
    }
    QPainter painter(&m_Offscreen);
    PaintWidget(painter, rect);
}

void CJXLaserStatusWidget::PaintWidget(QPainter& painter, const QRect& rect)
{
    // While initializing, the state copy is drawn whole, and both icons are hidden by clearing
    // their flags.
    if (m_bInitializing) {
        m_bAveragingIconShown = false;
        m_bTemperatureWarningShown = false;
        painter.drawPixmap(0, 0, m_StateBackground);
    } else {
        // The plain copy is used once on first paint or after a resize, and at the start of each
        // sweep unless steady.
        const bool plain = m_bRedrawFromPlain || (m_iSweepPosition == 0 && !m_bSteady);
        m_bRedrawFromPlain = false;
        // Source mode first clears the strip to transparent, so a partly transparent bar is not
        // blended over its earlier drawing.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawPixmap(rect, plain ? m_PlainBackground : m_StateBackground, rect);
    }
    // A strip of the sweep restores its background alone: text and icon
    // drawn beyond it would lie again over their own earlier drawing there.
    painter.save();
    if (!m_bInitializing)
        painter.setClipRect(rect);
    // The text is centred in what the icon leaves of the bar.
    QPixmap icon;
    QPoint iconAt;
    // The temperature icon wins when both icons are on. The text ends 2 pixels before the icon:
    // with width 200 and a 30-pixel averaging icon, the text ends at x 168.
    if (m_bTemperatureWarningShown) {
        icon = CDSDisplayScheme::GetPixmap(0x800301b);
        iconAt = QPoint(width() - icon.width() - 7, 10);
    } else if (m_bAveragingIconShown) {
        icon = CDSDisplayScheme::GetPixmap(0x4005000);
        iconAt = QPoint(width() - icon.width(), 0);
    }
    const int textRight = icon.isNull() ? width() - 7 : qMin(width() - 7, iconAt.x() - 2);
    painter.setFont(font());
    painter.drawText(QRect(QPoint(6, 7), QPoint(textRight, height() - 8)), Qt::AlignCenter, m_sText);
    if (!icon.isNull())
        painter.drawPixmap(iconAt, icon);
    painter.restore();
}

void CJXLaserStatusWidget::paintEvent(QPaintEvent* event)
{
    if (m_Offscreen.isNull()) {
        // Built from the plain copy on first paint or after a resize.
        m_bRedrawFromPlain = true;
        PaintWidget(QRect(QPoint(0, 0), QPoint(width() - 1, height() - 1)));
    }
    QPainter painter(this);
    if (event)
        painter.drawPixmap(event->rect(), m_Offscreen, event->rect());
    else
        painter.drawPixmap(0, 0, m_Offscreen);
}

void CJXLaserStatusWidget::resizeEvent(QResizeEvent* event)
{
    m_bRedrawFromPlain = true;
    // Dropped so the next paint recreates it at the new size.
    m_Offscreen = QPixmap();
    QWidget::resizeEvent(event);
}
