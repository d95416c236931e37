/*
 * Wraps the angle control in a fixed 200 x 160 popup that follows the live angle and tells the
 * status bar whether it is in range. Each slotSetAngle ends in UpdateStatus. During an auto-hiding
 * Execute, UpdateStatus starts a timer once the angle settles in a range, and its timeout ends the
 * modal run with 0. Manual mode ignores live angles, lets the joystick step the control between
 * ranges, and makes GetCurrentAngle report the chosen angle.
 */
#include "frame/widgets/CJXRequiredAnglePopup.h"

#include "frame/app/CJXStatusBarWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QResizeEvent>

#include <cmath>

namespace {

// Returned by GetCurrentAngle outside manual mode, and used as the timer's start angle before the
// first start.
constexpr double kRequiredPopupUndefined = -999.666;
constexpr int kRequiredPopupInRange = 2196;
constexpr int kRequiredPopupOutOfRange = 2197;
constexpr int kRequiredPopupManual = 2246;

} // namespace

CJXRequiredAnglePopup::CJXRequiredAnglePopup(QWidget* parent)
    : CJXPopUp(parent)
    , m_Control(this)
{
    Init();
}

CJXRequiredAnglePopup::~CJXRequiredAnglePopup() = default;

void CJXRequiredAnglePopup::Init()
{
    m_Control.ShowAngleHints(true);
    m_bAutoHide = false;
    m_bWasInRange = false;
    m_bManualMode = false;
    m_AutoHideTimer.setInterval(AUTO_HIDE_INTERVAL);
    connect(&m_AutoHideTimer, &QTimer::timeout, this, &CJXRequiredAnglePopup::slotAutoHide);
    m_dTimerStartAngle = kRequiredPopupUndefined;
    setFixedSize(200, 160);
    setFocusProxy(&m_Control);
    // The control sits inside the skin's margins from the start.
    m_bSkinLoaded = SetupSkin();
}

QSize CJXRequiredAnglePopup::sizeHint() const
{
    return QSize(200, 160);
}

bool CJXRequiredAnglePopup::SetupSkin()
{
    m_frame.LoadLaserSetupFrame();
    // Margins taken from the skin frame keep the control off the frame's border.
    setContentsMargins(
        m_frame.GetLeftMargin(), m_frame.GetTopMargin(), m_frame.GetRightMargin(), m_frame.GetBottomMargin());
    // The margins come with the skin, after the last resize.
    m_Control.setGeometry(contentsRect());
    return true;
}

void CJXRequiredAnglePopup::resizeEvent(QResizeEvent* event)
{
    CJXPopUp::resizeEvent(event);
    // Keeps the control filling the area inside the skin margins.
    m_Control.setGeometry(contentsRect());
}

void CJXRequiredAnglePopup::AddRequiredRange(double start, double end)
{
    m_Control.AddRequiredRange(start, end);
}

void CJXRequiredAnglePopup::ClearRequiredRanges()
{
    m_Control.ClearRequiredRanges();
}

void CJXRequiredAnglePopup::SelectFirstValidAngle()
{
    m_Control.SelectFirstValidAngle();
}

void CJXRequiredAnglePopup::SetGyrentaMode(CJXRequiredAngleControl::EViewModes mode)
{
    m_Control.SetGyrentaMode(mode);
}

void CJXRequiredAnglePopup::slotSetText(const QString& a_strText)
{
    m_Control.slotSetText(a_strText);
}

void CJXRequiredAnglePopup::Show()
{
    m_bAutoHide = false;
    show();
    UpdateStatus();
}

int CJXRequiredAnglePopup::Execute(bool autoHide)
{
    // autoHide holds only for this run; Show always clears it.
    if (!parentWidget() || !parentWidget()->isVisible())
        return -1;
    m_bAutoHide = autoHide;
    const int result = ModalExec();
    m_bAutoHide = false;
    return result;
}

void CJXRequiredAnglePopup::slotSetAngle(double a_dAngle)
{
    // In manual mode the live angle is dropped, but the status still refreshes.
    if (!m_bManualMode)
        m_Control.slotSetAngle(a_dAngle);
    UpdateStatus();
}

void CJXRequiredAnglePopup::SetManualMode(bool manual)
{
    m_bManualMode = manual;
    // Turning the hints off makes the control paint its manual note.
    m_Control.ShowAngleHints(!manual);
}

double CJXRequiredAnglePopup::GetCurrentAngle() const
{
    return m_bManualMode ? m_Control.GetCurrentAngle() : kRequiredPopupUndefined;
}

void CJXRequiredAnglePopup::slotAutoHide()
{
    // Ends the run with the same 0 that Enter gives.
    m_AutoHideTimer.stop();
    ModalExit(0);
}

void CJXRequiredAnglePopup::UpdateStatus()
{
    // Manual mode only shows its message; the timer is left as it is.
    if (m_bManualMode) {
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(kRequiredPopupManual));
        return;
    }
    if (m_Control.IsInRange()) {
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(kRequiredPopupInRange));
        const double angle = m_Control.GetCurrentAngle();
        // The 5 s countdown restarts on entering a range or after a move of more than 1 degree
        // from where it last started, so the popup closes only once the angle rests. The first
        // start always passes, because the start angle begins at -999.666.
        if (!m_bWasInRange || std::fabs(angle - m_dTimerStartAngle) > 1.0) {
            if (m_bAutoHide) {
                m_dTimerStartAngle = angle;
                m_AutoHideTimer.start();
            }
        }
        m_bWasInRange = true;
    } else {
        // Leaving the range cancels any running countdown.
        m_AutoHideTimer.stop();
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(kRequiredPopupOutOfRange));
        m_bWasInRange = false;
    }
}

bool CJXRequiredAnglePopup::OnJoystick(int key)
{
    // Outside manual mode the key goes on to the window. In manual mode every joystick key is
    // swallowed, including those that do not step.
    if (!m_bManualMode)
        return false;
    if (key == WIDGET_KEY_LEFT || key == WIDGET_KEY_DOWN)
        m_Control.SelectPreviousValidAngle();
    else if (key == WIDGET_KEY_RIGHT || key == WIDGET_KEY_UP)
        m_Control.SelectNextValidAngle();
    return true;
}

bool CJXRequiredAnglePopup::OnHardKey(int key)
{
    // Every key is consumed except the screen keys. Enter, Back and Clear end the run with 0, the
    // screen keys with -2, and the menu keys with -1.
    switch (key) {
    case WIDGET_KEY_ENTER:
    case WIDGET_KEY_BACK:
    case WIDGET_KEY_CLEAR:
        ModalExit(0);
        return true;
    case WIDGET_KEY_FIRST_SCREEN:
    case WIDGET_KEY_SECOND_SCREEN:
    case WIDGET_KEY_THIRD_SCREEN:
        // The window switches the screen with it.
        ModalExit(-2);
        return false;
    case WIDGET_KEY_MENU:
    case WIDGET_KEY_HARD_LONG_MENU:
        ModalExit(-1);
        // After closing, the menu key is passed on to the parent.
        CJXWidgetInterface::SendKeyEvent(parentWidget(), key, 1);
        return true;
    default:
        return true;
    }
}
