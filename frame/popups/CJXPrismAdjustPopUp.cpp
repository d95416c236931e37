/*
 * Turns beam readings into arrows for adjusting the prism or sensor. The position slots scale
 * readings by the half ranges and hand the fractions to a painter object chosen by the view mode.
 * They also time how long the beam stays within tolerance, ending the modal run once that lasts
 * long enough. Show or ShowNonModal create the painter lazily, SetGyrentaMode replaces it and the
 * laser slot feeds it; readings that come before it exists are not drawn.
 */
#include "frame/popups/CJXPrismAdjustPopUp.h"

#include "devcore/framework/CMDDeviceInterface.h"
#include "frame/app/CJXHintWidget.h"
#include "hardware/CJXSystemClock.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXDORVAdjustDelegate.h"
#include "frame/widgets/CJXGyrentaAdjustDelegate.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXPrismAdjustDelegate.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QResizeEvent>

#include <cmath>

namespace {

// The system's undefined value, and the one the sensors' own views send.
constexpr double kPrismAdjustUndefined = -999.666;
constexpr double kPrismAdjustSensorUndefined = -8.192;

// Maps NaN and infinities onto the undefined value, so one comparison catches every unusable
// reading.
double PrismAdjustFinite(double value)
{
    return std::isfinite(value) ? value : kPrismAdjustUndefined;
}

} // namespace

CJXPrismAdjustPopUp::CJXPrismAdjustPopUp(QWidget* parent)
    : CJXPrismAdjustPopUp(parent, VIEW_MODE_PRISM)
{
}

CJXPrismAdjustPopUp::CJXPrismAdjustPopUp(QWidget* parent, EViewModes mode)
    : CJXPopUp(parent)
    , m_eViewMode(mode)
{
}

CJXPrismAdjustPopUp::~CJXPrismAdjustPopUp()
{
    delete m_pDelegate;
}

// Time comes from the device clock, not from Qt's system time.
QDateTime CJXPrismAdjustPopUp::Now()
{
    return QDateTime::fromMSecsSinceEpoch(CJXSystemClock::Instance()->NowMs());
}

CJXPrismAdjustDelegate* CJXPrismAdjustPopUp::CreateDelegate()
{
    switch (m_eViewMode) {
    case VIEW_MODE_GYRENTA:
        return new CJXGyrentaAdjustDelegate(this);
    case VIEW_MODE_DORV:
        return new CJXDORVAdjustDelegate(this);
    default:
        return new CJXPrismAdjustDelegate(this);
    }
}

void CJXPrismAdjustPopUp::SetGyrentaMode(EViewModes mode)
{
    // Switching mode replaces the painter; it has no values until the next reading arrives.
    if (mode == m_eViewMode)
        return;
    m_eViewMode = mode;
    delete m_pDelegate;
    m_pDelegate = CreateDelegate();
    // The new painter follows the popup's arrows.
    m_pDelegate->ShowAdjustmentArrows(m_bShowArrows);
}

void CJXPrismAdjustPopUp::ShowAdjustmentArrows(bool on)
{
    // Without a painter the request is dropped and the stored flag keeps its old value.
    if (on == m_bShowArrows || !m_pDelegate)
        return;
    // Showing the arrows again during an auto-close run restarts the time-inside count.
    if (m_bAutoClose && !m_bShowArrows && on)
        m_InsideSince = QDateTime();
    m_bShowArrows = on;
    m_pDelegate->ShowAdjustmentArrows(on);
}

void CJXPrismAdjustPopUp::ShowNonModal()
{
    if (!m_pDelegate)
        m_pDelegate = CreateDelegate();
    QWidget* parent = parentWidget();
    // Nothing is shown while the parent is hidden; each showing resets the inside timer.
    if (parent && parent->isVisible()) {
        m_InsideSince = QDateTime();
        setVisible(true);
    }
}

int CJXPrismAdjustPopUp::Show(bool autoClose)
{
    if (!m_pDelegate)
        m_pDelegate = CreateDelegate();
    QWidget* parent = parentWidget();
    // Returns -1 without running when there is no visible parent; otherwise it returns what
    // ModalExec returns, which is 0 when the popup closes itself or on a closing key.
    if (!parent || !parent->isVisible())
        return -1;
    m_bAutoClose = autoClose;
    m_InsideSince = QDateTime();
    m_pDelegate->ShowAdjustmentArrows(m_bShowArrows);
    // The hint text depends on the type of the current sensor; with no current sensor the general
    // text is used.
    if (m_bShowArrows) {
        int text = 1931;
        if (CMDDeviceInterface* sensor = CJXLaserPositionWidget::GetCurrentSensor()) {
            const int type = sensor->GetDeviceType();
            if (type == CMDCommon::DEVICE_TYPE_GYRENTA || type == CMDCommon::DEVICE_TYPE_VESKGYR)
                text = 3296;
        }
        CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(text), false, 0, false);
    }
    return ModalExec();
}

void CJXPrismAdjustPopUp::slotLaserState(CMDCommon::ELaserPosition a_eState)
{
    if (m_pDelegate)
        m_pDelegate->m_iLaserState = a_eState;
    update();
}

void CJXPrismAdjustPopUp::CheckAutoClose(double dx, double dy)
{
    if (!m_bAutoClose)
        return;
    // Both fractions must stay under the painter's tolerances; leaving on either axis resets the
    // timer.
    if (std::fabs(dx) < CJXPrismAdjustDelegate::GetValue(CJXPrismAdjustDelegate::VALUE_X)
        && std::fabs(dy) < CJXPrismAdjustDelegate::GetValue(CJXPrismAdjustDelegate::VALUE_Y)) {
        // Elapsed milliseconds are cut to whole seconds before the test. So 3999 ms counts as 3
        // and keeps the popup open, while 4000 ms counts as 4 and closes it.
        const QDateTime now = Now();
        if (m_InsideSince.isNull()) {
            m_InsideSince = now;
        } else if (std::llabs((now.toMSecsSinceEpoch() - m_InsideSince.toMSecsSinceEpoch()) / 1000)
            > AUTO_CLOSE_SECONDS) {
            CJXHintWidget::HideMessage();
            ModalExit(0);
        }
    } else {
        m_InsideSince = QDateTime();
    }
}

void CJXPrismAdjustPopUp::slotPositionChanged(double a_dXPosition, double a_dYPosition)
{
    const double x = PrismAdjustFinite(a_dXPosition);
    const double y = PrismAdjustFinite(a_dYPosition);
    // In the sensor modes the sensors' own undefined value also counts as invalid.
    bool invalid = x == kPrismAdjustUndefined || y == kPrismAdjustUndefined;
    if (m_eViewMode != VIEW_MODE_PRISM)
        invalid = invalid || x == kPrismAdjustSensorUndefined || y == kPrismAdjustSensorUndefined;
    if (invalid) {
        ShowAdjustmentArrows(false);
        update();
        // Only the sensor modes stop on an invalid reading; prism mode goes on to the scaling
        // below.
        if (m_eViewMode != VIEW_MODE_PRISM) {
            if (m_bAutoClose)
                m_InsideSince = QDateTime();
            return;
        }
    } else if (m_eViewMode == VIEW_MODE_PRISM) {
        ShowAdjustmentArrows(true);
    }
    // A zero half range would divide by zero, so readings are ignored until the owner sets both
    // ranges.
    if (m_dXHalfRange == 0.0 || m_dYHalfRange == 0.0 || !m_pDelegate)
        return;
    // Example: x = 0.5 with a half range of 2.0 gives dx = 0.25, a quarter of the way to the edge.
    const double dx = x / m_dXHalfRange;
    const double dy = y / m_dYHalfRange;
    if (m_eViewMode != VIEW_MODE_PRISM)
        ShowAdjustmentArrows(true);
    m_pDelegate->SetAdjustmentValues(dx, dy);
    CheckAutoClose(dx, dy);
}

void CJXPrismAdjustPopUp::slotPositionChanged(
    double a_dXPosition1, double a_dYPosition1, double a_dXPosition2, double a_dYPosition2)
{
    const double x1 = PrismAdjustFinite(a_dXPosition1);
    const double y1 = PrismAdjustFinite(a_dYPosition1);
    const double x2 = PrismAdjustFinite(a_dXPosition2);
    const double y2 = PrismAdjustFinite(a_dYPosition2);
    if (x1 == kPrismAdjustUndefined || y1 == kPrismAdjustUndefined || x2 == kPrismAdjustUndefined
        || y2 == kPrismAdjustUndefined) {
        // The undefined pair hides the arrows, and the two centring arrows are set to zero.
        slotPositionChanged(kPrismAdjustUndefined, kPrismAdjustUndefined);
        if (m_pDelegate) {
            m_pDelegate->SetVerticalArrow(0.0);
            m_pDelegate->SetHorizontalArrow(0.0);
        }
        return;
    }
    // The difference between the planes is the rotation to correct.
    slotPositionChanged(0.25 * (x2 - x1) * m_dXHalfRange, 0.25 * (y2 - y1) * m_dYHalfRange);
    // The call above divides by the half ranges again, so the rotation fraction is 0.25 times the
    // plane difference: x1 = 0.2 and x2 = 1.0 give 0.2.
    if (m_dXHalfRange == 0.0 || m_dYHalfRange == 0.0 || !m_pDelegate)
        return;
    // The mean of the planes drives the centring arrows and is checked after the rotation. Both
    // checks share one timer, so the rotation and the mean must both stay inside for the timer to
    // run.
    const double meanX = ((x1 + x2) / 2) / m_dXHalfRange;
    const double meanY = ((y1 + y2) / 2) / m_dYHalfRange;
    m_pDelegate->SetVerticalArrow(meanY);
    m_pDelegate->SetHorizontalArrow(meanX);
    CheckAutoClose(meanX, meanY);
}

void CJXPrismAdjustPopUp::paintEvent(QPaintEvent* event)
{
    CJXWidget::paintEvent(event);
    if (!m_pDelegate)
        return;
    // Both axes are marked dirty on each paint so the painter redraws its whole area.
    m_pDelegate->m_iDirtyMask = CJXPrismAdjustDelegate::DIRTY_X | CJXPrismAdjustDelegate::DIRTY_Y;
    QPainter painter(this);
    m_pDelegate->PaintEvent(event, painter);
}

void CJXPrismAdjustPopUp::resizeEvent(QResizeEvent* event)
{
    // The painter lays itself out from the new size; without a painter the event is ignored.
    if (m_pDelegate)
        m_pDelegate->ResizeEvent(event);
}

// No frame is loaded, so the contents margins keep their values.
bool CJXPrismAdjustPopUp::SetupSkin()
{
    return true;
}

void CJXPrismAdjustPopUp::PaintSkin(QPainter& painter, const QRect& rect)
{
    // A missing picture leaves the background transparent.
    const QPixmap& background = CDSDisplayScheme::GetPixmap(0x8003011);
    if (!background.isNull())
        painter.drawPixmap(rect, background, rect);
}

QSize CJXPrismAdjustPopUp::sizeHint() const
{
    return QSize(PREFFERED_WIDTH, PREFFERED_HEIGHT);
}

bool CJXPrismAdjustPopUp::OnJoystick(int /*key*/)
{
    return true;
}

// Every key is consumed. Enter, Back and the second screen key only close the popup. The other
// screen keys and the menu keys close it and are then sent to the parent, so one press also acts
// there.
bool CJXPrismAdjustPopUp::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
    case WIDGET_KEY_BACK:
    case WIDGET_KEY_SECOND_SCREEN:
        ModalExit(0);
        break;
    case WIDGET_KEY_FIRST_SCREEN:
    case WIDGET_KEY_THIRD_SCREEN:
    case WIDGET_KEY_MENU:
    case WIDGET_KEY_HARD_LONG_MENU:
        ModalExit(0);
        if (QWidget* parent = parentWidget())
            SendKeyEvent(parent, key, 1);
        break;
    default:
        break;
    }
    return true;
}
