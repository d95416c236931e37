/*
 * Implements the soft-foot screen. The user selects a foot of the current machine in the drawing
 * and turns the sensor to a required angle, and the controller's point events are collected by the
 * model until the foot is complete, after which the next foot is selected. Sensor, laser and
 * device events from the view base arrive in the Update methods, which update the laser status
 * widget and schedule slotUpdateHint to refresh the status line and ask about a machine that
 * cannot be measured. Flags set around the modal popups (angle, laser adjustment, menu popups)
 * keep a second popup or hint from opening over a running one. WindowOpen resets the per-visit
 * state and starts the cycle, and WindowClose stops the controller and stores the averaging on the
 * train.
 */
#include "apps/shaft/measure/CSHSoftFoot.h"

#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/results/CSHSoftFootControl.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBMeasuredPoint.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/CMSXYViewController.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXModalWindow.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "frame/widgets/CJXRequiredAngleControl.h"
#include "frame/widgets/CJXRequiredAnglePopup.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QLayout>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace {

// SoftFootDefined compares exactly against this marker, so a NaN counts as defined;
// UpdateSensorAngle tests isnan separately.
const double kSoftFootU = CJXUnit::UNDEFINED_VALUE;
// Marker that EmitSpot checks on each of the four two-plane coordinates; any match sends the
// undefined spot instead.
const double kSoftFootNoLaser = -8.192;
const int kSoftFootHintSeconds = 10;
// The drawing leaves no corner free: the averaging hints lie below the
// machine's body, between its two lower feet and above the status bar,
// clear of the feet and their values (their right edge at the right foot's
// left).
const QRect kSoftFootHintAbove(91, 0, 132, 169);

void SoftFootAveragingHint(QWidget* screen, const QString& text)
{
    CJXHintWidget::ShowMessage(screen, text, kSoftFootHintAbove, kSoftFootHintSeconds, false);
}
// CanClose waits at most this long for the controller to leave its waiting state, polling once per
// step.
const qint64 kSoftFootCloseWaitMs = 6000;
const int kSoftFootCloseStepMs = 1000;

bool SoftFootDefined(double value)
{
    return value != kSoftFootU;
}

QIcon SoftFootIcon(long id)
{
    return QIcon(CDSDisplayScheme::GetPixmap(id));
}

bool SoftFootAsk(int text, int timeout)
{
    // True only for an explicit Yes, so a box that closes any other way counts as No.
    return CJXMessageBox::YesNo(QApplication::activeWindow(), CITranslator::Str(text), CJXMessageBox::BUTTON_YES,
               timeout)
        == CJXMessageBox::BUTTON_YES;
}

// Stopping keeps the foot's readings; cancelling throws them away and is
// never answered by the time-out.
bool SoftFootAskStop()
{
    return SoftFootAsk(1862, -1);
}

bool SoftFootAskCancel()
{
    return SoftFootAsk(1863, 0);
}

qint64 SoftFootNowSeconds()
{
    // Whole seconds: 12999 ms gives 12. The angle popup interval is counted in these units.
    return CJXSystemClock::Instance()->MonotonicMs() / 1000;
}

// Whole degrees, as the sensor's angle display shows them.
int SoftFootWholeDegrees(double angle)
{
    // Truncates toward zero: 104.9 gives 104 and -0.5 gives 0.
    return int(std::trunc(angle));
}

CSHTrainController* SoftFootTrains()
{
    // Null when no train controller singleton exists; every caller checks before use.
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                             : nullptr;
}

// The family's name in the sensor messages.
int SoftFootSensorNameText(int deviceType)
{
    // Types 1 and 2 have their own name texts; any other type shares the third.
    return deviceType == 1 ? 3252 : deviceType == 2 ? 3251 : 3558;
}

} // namespace

CSHSoftFoot::CSHSoftFoot(QWidget* parent)
    : CSHWindow(parent)
    , CMSMeasurementView()
    , m_Controller(this)
    , m_Model()
    , m_bLaserAdjustmentRunning(false)
    , m_bAnglePopupRunning(false)
    , m_bAllFeetDoneShown(false)
    , m_dSensorAngle(kSoftFootU)
    , m_dFirstReadingAngle(kSoftFootU)
    , m_bNotReady(true)
    , m_bPopupFromMenu(false)
    , m_bMachineCheckPending(true)
    , m_pSoftFootControl(nullptr)
    , m_pLaserStatus(nullptr)
    , m_pRequiredAnglePopup(nullptr)
    , m_bClosing(false)
    , m_bSelectionHintPending(true)
    , m_bAngleChosen(false)
    , m_bSensorChangedHintShown(false)
    , m_bStartWithFirstPoint(true)
    , m_bSensorReady(false)
    , m_eLaserPosition(0)
    , m_tLastAnglePopup(0)
{
    setObjectName("CSHSoftFoot");
    m_LastPoint.Clear();
    // The children take this window as parent. The popup stays hidden until Execute, and its
    // default ranges are replaced on every ShowRequiredAnglePopup.
    m_pLaserStatus = new CJXLaserStatusWidget(this);
    m_pSoftFootControl = new CSHSoftFootControl(this);
    m_pRequiredAnglePopup = new CJXRequiredAnglePopup(this);
    m_pRequiredAnglePopup->hide();
    m_pRequiredAnglePopup->AddRequiredRange(255.0, 285.0);
    m_pRequiredAnglePopup->AddRequiredRange(75.0, 105.0);
    LimitWidgetSizes();
}

CSHSoftFoot::~CSHSoftFoot()
{
    // Only children that have lost their parent are deleted here; the ones still parented are
    // deleted by Qt with the window, so none is deleted twice.
    if (m_pLaserStatus && !m_pLaserStatus->parent())
        delete m_pLaserStatus;
    if (m_pSoftFootControl && !m_pSoftFootControl->parent())
        delete m_pSoftFootControl;
    if (m_pRequiredAnglePopup && !m_pRequiredAnglePopup->parent())
        delete m_pRequiredAnglePopup;
}

int CSHSoftFoot::RequiredAnglePopupInterval()
{
    // Minimum number of seconds between two automatic angle popups in UpdateSensorAngle.
    return CJXHardware::GetDeviceType() == 1 ? 12 : 3;
}

CMSMeasurementController* CSHSoftFoot::GetCurrentController()
{
    return &m_Controller;
}

bool CSHSoftFoot::IsRotatingShaftSensor() const
{
    const int type = CSHTrainController::GetCurrentDeviceType();
    // These two device types take two-plane readings, get their own popup ranges, and skip the
    // angle check outside static mode.
    return type == 2 || type == 14;
}

bool CSHSoftFoot::IsStaticMode() const
{
    CSHTrainController* trains = SoftFootTrains();
    return trains && trains->IsStaticMeasurementMode();
}

bool CSHSoftFoot::IsControlBusy() const
{
    // An editor open on one of the drawing's values has the focus.
    QWidget* focus = QApplication::focusWidget();
    // Busy means the focus sits on a child of the control, not on the control itself. Popups and
    // status messages then hold back so the editor keeps its input.
    return m_pSoftFootControl && focus && focus != m_pSoftFootControl && m_pSoftFootControl->isAncestorOf(focus);
}

bool CSHSoftFoot::SoftFootConditions()
{
    // Measuring needs met preconditions and no open angle popup.
    return m_Controller.CheckPreconditions(false) && !m_bAnglePopupRunning;
}

// ---- window ------------------------------------------------------------------

void CSHSoftFoot::LimitWidgetSizes()
{
    if (QLayout* layout = this->layout()) {
        layout->setContentsMargins(5, 5, 5, 5);
        layout->setSpacing(5);
    }
    CJXWindow::LimitWidgetSizes();
    // The control fills the window except for 20 pixels at the bottom, clamped at 0 for small
    // windows.
    if (m_pSoftFootControl)
        m_pSoftFootControl->setGeometry(0, 0, width(), qMax(0, height() - 20));
    if (m_pLaserStatus) {
        // Over the drawing, which covers the whole screen.
        m_pLaserStatus->move(94, 25);
        m_pLaserStatus->raise();
    }
    if (m_pRequiredAnglePopup) {
        const QSize size = m_pRequiredAnglePopup->sizeHint();
        // Centres the popup: a 320-pixel window with a 200-pixel hint puts it at x = 60.
        m_pRequiredAnglePopup->setGeometry(
            (width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    }
}

void CSHSoftFoot::WindowCreated()
{
    CSHWindow::WindowCreated();
}

void CSHSoftFoot::WindowOpen()
{
    // Resets the averaging event id that OnSensor compares task ids with, before anything can
    // reach it.
    CJXSensorApplication::AveragingEventId(CJXSensorApplication::AVERAGING_REFUSED);
    CJXWindow::WindowOpen();
    InitializeMeasurementView();
    m_pSoftFootControl->SetMeasuringMode(false);

    // Sleep stays off while the screen is open; WindowClose turns it back on.
    CJXApplication::s_bAllowSleepMode = false;
    if (CJXHardware::CheckInstance())
        CJXHardware::GetInstance()->DisableSleepMode();

    // Per-visit state starts over; m_bAllFeetDoneShown and m_bPopupFromMenu are not reset here.
    m_bStartWithFirstPoint = true;
    m_bSelectionHintPending = true;
    m_bNotReady = true;
    m_bMachineCheckPending = true;
    m_bClosing = false;
    m_bAnglePopupRunning = false;
    m_bAngleChosen = false;
    m_bLaserAdjustmentRunning = false;
    m_bSensorChangedHintShown = false;
    m_bSensorReady = false;
    m_dSensorAngle = kSoftFootU;
    m_dFirstReadingAngle = kSoftFootU;
    m_tLastAnglePopup = 0;

    SelectMachineNavigation();
    CSHTrainController::SelectDeviceForCurrentCoupling();

    if (CSHTrainController* trains = SoftFootTrains()) {
        trains->SetSelectionType(2);
        CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
        // The averaging is the train's stored value, else the time for the measuring unit's
        // averaging level. It is then snapped to the closest allowed value, with the application's
        // valid averaging and finally 0.8 as fallbacks when it is still undefined.
        double averaging = train ? train->GetSoftFootAveraging() : kSoftFootU;
        if (!SoftFootDefined(averaging) && CJXSensorApplication::GetCurrentInterface() && train)
            averaging = CJXSensorApplication::GetAveragingTime(train->GetMeasuringUnit().GetAveragingLevel());
        averaging = CJXSensorApplication::GetAllowedAveraging(CJXSensorApplication::GetClosestAveraging(averaging));
        if (!SoftFootDefined(averaging)) {
            // Applying the undefined value first lets GetValidAveraging answer for the current
            // sensor.
            CJXSensorApplication::Averaging(averaging);
            averaging = CJXSensorApplication::GetValidAveraging();
        }
        if (!SoftFootDefined(averaging))
            averaging = 0.8;
        CJXSensorApplication::Averaging(averaging);
        CJXSensorApplication::CheckAveraging();
        m_Controller.SetAveragingLevel(CJXSensorApplication::Averaging());
        SoftFootAveragingHint(this, CITranslator::Str(3394).arg(GetFormattedAveraging(CJXSensorApplication::Averaging())));
    }

    // The view is connected before the cycle starts, so the controller's first events reach this
    // screen.
    m_Controller.ViewConnect(this);
    RestartMeasuringCycle(true);
    m_LastPoint.Clear();
}

bool CSHSoftFoot::CanClose()
{
    // Set before waiting, so a foot completed during the wait skips its hints and the next-foot
    // selection in OnMeasurementPoint.
    m_bClosing = true;
    if (m_Controller.IsMeasurementInProgress()) {
        ShowHintMessage(CITranslator::Str(1808), kSoftFootHintSeconds);
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(1808));
        const qint64 since = CJXSystemClock::Instance()->MonotonicMs();
        // Processing events lets the controller leave the waiting state. The loop stops on a state
        // change or after 6000 ms, sleeping 1000 ms between checks, and the window always closes
        // afterwards.
        while (m_Controller.GetState() == CJXMeasurementController::SMS_MEASURING_WAIT) {
            QCoreApplication::processEvents();
            if (m_Controller.GetState() != CJXMeasurementController::SMS_MEASURING_WAIT
                || CJXSystemClock::Instance()->MonotonicMs() - since >= kSoftFootCloseWaitMs)
                break;
            CSHMeasurement::s_pfnSleepMs(kSoftFootCloseStepMs);
        }
    }
    return true;
}

void CSHSoftFoot::WindowClose()
{
    // Undoes what WindowOpen set, in the opposite order: sleep, dimensions, angles, controller,
    // view, animation.
    CJXApplication::s_bAllowSleepMode = true;
    if (CJXHardware::CheckInstance())
        CJXHardware::GetInstance()->EnableSleepMode();
    m_pSoftFootControl->RemoveDimensions();
    m_dSensorAngle = kSoftFootU;
    m_dFirstReadingAngle = kSoftFootU;
    m_Controller.ControllerStop();
    m_Controller.ViewDisconnect(this);
    m_pLaserStatus->StopAnimation();
    CJXWindow::WindowClose();
    SetLedsOff();
    // Stored last, so the next WindowOpen reads the averaging the user ended with.
    StoreSoftFootAveraging(CJXSensorApplication::Averaging());
}

void CSHSoftFoot::OnLanguageChange()
{
    CSHTrainController* trains = SoftFootTrains();
    if (!trains) {
        SetTitle(CITranslator::Str(1866));
        return;
    }
    const int index = trains->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT);
    // Integer division by 2: element index 5 gives machine letter 2.
    SetTitle(CITranslator::Str(1865).arg(CSHTrainController::GetMachineNameLetter(index / 2)));
}

void CSHSoftFoot::StoreSoftFootAveraging(double averaging)
{
    if (!SoftFootTrains())
        return;
    if (CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT))
        train->SetSoftFootAveraging(averaging);
}

// ---- measuring cycle -----------------------------------------------------------

void CSHSoftFoot::RestartMeasuringCycle(bool showAveraging)
{
    // Set before PrepareMachine, which clears it only for a machine that can be measured.
    m_bNotReady = true;
    PrepareMachine();
    OnLanguageChange();
    m_Controller.ControllerStart();
    if (showAveraging && SoftFootDefined(CJXSensorApplication::Averaging())) {
        m_pLaserStatus->SetInitializing();
        m_pLaserStatus->SetAveraging(CJXSensorApplication::Averaging());
    }
    m_pSoftFootControl->UpdateControl();
    m_Model.Restart();
    m_Controller.SetSelectedFoot(m_pSoftFootControl->GetSelectedFoot());
    // The popup is hidden and the control takes focus when the preconditions fail or the popup is
    // already hidden; a visible popup keeps its place only while the preconditions hold.
    if (!m_Controller.CheckPreconditions(false) || m_pRequiredAnglePopup->isHidden()) {
        m_pRequiredAnglePopup->hide();
        m_pSoftFootControl->setFocus(Qt::OtherFocusReason);
    }
    // Without a known sensor angle the status line asks for it.
    if (!SoftFootDefined(m_dSensorAngle))
        ShowStatusMessage(CITranslator::Str(215));
}

void CSHSoftFoot::PrepareMachine()
{
    SelectMachineNavigation();
    CBMachine* machine = CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT);
    CSHTrainController* trains = SoftFootTrains();
    if (!machine || !trains) {
        ShowStatusMessage(CITranslator::Str(1958));
        return;
    }
    if (trains->IsSelectionTypeAvailable(3)) {
        const int index = trains->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT);
        // Moves to a neighbour and back, so the same element is set again as a real change: index
        // 0 goes 1 then 0, index 3 goes 2 then 3.
        trains->SetCurrentElementIndex(index == 0 ? 1 : index - 1);
        trains->SetCurrentElementIndex(index);
    }
    const int foot = m_pSoftFootControl->GetSelectedFoot();
    m_Model.SetFoot(foot);
    m_Controller.SetSelectedFoot(foot);
    CSHTrainController::SelectDeviceForCurrentCoupling();

    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    // Without a coupling the distance stays undefined, which only a rotating sensor tolerates
    // below.
    const double sensorToLaser = coupling ? coupling->GetDistFromSensorToLaser().GetValue() : kSoftFootU;
    const double feetDistance = machine->GetFixationDistance(1, true);
    m_Model.SetMachine(machine, sensorToLaser);
    const bool rotating = IsRotatingShaftSensor();
    // A rotating sensor needs only the feet distance; any other sensor also needs the
    // sensor-to-laser distance.
    if (SoftFootDefined(feetDistance) && (rotating || SoftFootDefined(sensorToLaser)))
        m_bNotReady = false;
    else
        ShowStatusMessage(m_Controller.PreconditionMessage());
    if (rotating) {
        const double constant = CMSMeasurementController::GetSensorConstant(m_Controller.GetDeviceInterface());
        // An undefined constant is replaced by 0.
        m_Model.SetSensorConstant(SoftFootDefined(constant) ? constant : 0.0);
    }
}

void CSHSoftFoot::ShowStatusMessage(const QString& text)
{
    // While the manual angle popup is open, the status line always shows its prompt, whatever text
    // was asked for.
    if (m_bAnglePopupRunning && m_pRequiredAnglePopup->isVisible() && m_pRequiredAnglePopup->IsManualModeOn()) {
        ShowMessage(CITranslator::Str(2246));
        return;
    }
    // Held back while an editor, a menu popup or the menu is open; an empty text changes nothing.
    if (IsControlBusy() || m_bPopupFromMenu || text.isEmpty() || IsMenuShown())
        return;
    ShowMessage(text);
}

// ---- required angle ------------------------------------------------------------

bool CSHSoftFoot::IsSensorAtRequiredAngle()
{
    const bool rotating = IsRotatingShaftSensor();
    const bool staticMode = IsStaticMode();
    // A rotating sensor outside static mode needs no angle.
    if (rotating && !staticMode)
        return true;
    // In static mode with the check pending, the angle counts only once the user has chosen it on
    // the dial, and the popup opens if nothing else runs.
    if (staticMode && m_bMachineCheckPending) {
        if (!m_bAngleChosen && !m_bAnglePopupRunning && !m_bLaserAdjustmentRunning && !m_bPopupFromMenu)
            ShowRequiredAnglePopup();
        return m_bAngleChosen;
    }
    if (m_Model.IsStarted())
        return SoftFootDefined(m_dFirstReadingAngle) && SoftFootDefined(m_dSensorAngle)
            && std::abs(SoftFootWholeDegrees(m_dFirstReadingAngle) - SoftFootWholeDegrees(m_dSensorAngle)) <= 4;
    // Reached by a rotating sensor only in static mode, outside a started foot and after the
    // check.
    if (rotating)
        return true;
    if (!SoftFootDefined(m_dSensorAngle))
        return false;
    const int degrees = SoftFootWholeDegrees(m_dSensorAngle);
    // Whole degrees 76 to 104 or 256 to 284: 75.9 gives 75 and fails, 104.7 gives 104 and passes.
    return (degrees >= 76 && degrees <= 104) || (degrees >= 256 && degrees <= 284);
}

void CSHSoftFoot::ShowRequiredAnglePopup()
{
    const bool rotating = IsRotatingShaftSensor();
    const bool staticMode = IsStaticMode();
    // Any of these keeps the popup closed, so at most one modal popup runs at a time.
    if (IsControlBusy() || CMSSensorUpgradeController::CheckingFirmwareVersionInProgress()
        || !SoftFootTrains() || IsMenuShown() || m_bAnglePopupRunning || m_bLaserAdjustmentRunning
        || m_bPopupFromMenu || m_bNotReady)
        return;
    if (rotating && !staticMode)
        return;
    CJXHintWidget::HideMessage();
    m_pRequiredAnglePopup->ClearRequiredRanges();
    const bool halfMeasured = m_Model.IsStarted() && SoftFootDefined(m_dFirstReadingAngle);
    if (halfMeasured) {
        // Mid-foot the only valid range is 5 degrees around the reference reading.
        m_pRequiredAnglePopup->AddRequiredRange(m_dFirstReadingAngle - 5.0, m_dFirstReadingAngle + 5.0);
    } else if (rotating) {
        for (int k = 1; k <= 8; ++k)
            m_pRequiredAnglePopup->AddRequiredRange(45.0 * k - 5.0, 45.0 * k + 5.0);
    } else {
        m_pRequiredAnglePopup->AddRequiredRange(255.0, 285.0);
        m_pRequiredAnglePopup->AddRequiredRange(75.0, 105.0);
    }
    const int type = CSHTrainController::GetCurrentDeviceType();
    m_pRequiredAnglePopup->SetGyrentaMode(type == 2 ? CJXRequiredAngleControl::VIEW_GYRENTA
            : type == 14                            ? CJXRequiredAngleControl::VIEW_DORV
                                                    : CJXRequiredAngleControl::VIEW_PLAIN);
    m_pRequiredAnglePopup->SetManualMode(staticMode);
    if (staticMode) {
        double angle = m_pRequiredAnglePopup->GetCurrentAngle();
        // Outside a foot, a dial angle that is not a multiple of 45 starts at 90: 130 becomes 90,
        // while 135 stays.
        if (!halfMeasured && std::fmod(angle, 45.0) != 0.0)
            angle = 90.0;
        // The popup ignores the sensor in manual mode: the angle is set on its dial.
        m_pRequiredAnglePopup->GetControl().slotSetAngle(angle);
        m_pRequiredAnglePopup->SelectFirstValidAngle();
        ShowMessage(CITranslator::Str(2246));
    }
    // Execute blocks until the popup closes; the flag keeps other handlers from opening popups or
    // hiding hints meanwhile.
    m_bAnglePopupRunning = true;
    m_pRequiredAnglePopup->Execute(true);
    m_bAnglePopupRunning = false;
    if (staticMode) {
        // In static mode the dial's angle replaces the sensor angle and counts as chosen.
        m_dSensorAngle = m_pRequiredAnglePopup->GetCurrentAngle();
        m_bAngleChosen = true;
    }
    if (IsSensorAtRequiredAngle())
        ShowStatusMessage(m_Controller.GetMessage());
}

void CSHSoftFoot::UpdateSensorAngle(double angle)
{
    // Static mode takes the angle from the dial, so sensor angles are ignored, as are undefined
    // and NaN ones.
    if (IsStaticMode() || !SoftFootDefined(angle) || std::isnan(angle))
        return;
    bool jump = false;
    if (SoftFootDefined(m_dSensorAngle) && !IsRotatingShaftSensor())
        jump = std::abs(int(std::trunc(angle - m_dSensorAngle))) > 1;
    m_dSensorAngle = angle;
    if (!m_Controller.CheckPreconditions(false) || !m_pRequiredAnglePopup)
        return;
    // An open popup only follows the angle; the checks below wait until it closes.
    if (m_pRequiredAnglePopup->isVisible()) {
        m_pRequiredAnglePopup->slotSetAngle(angle);
        return;
    }
    if (IsSensorAtRequiredAngle()) {
        if (m_bAnglePopupRunning) {
            // Reaching the angle clears a stale popup flag and brings back the controller's
            // message.
            m_bAnglePopupRunning = false;
            ShowStatusMessage(m_Controller.GetMessage());
        }
        UpdateFootSelectionHint();
        return;
    }
    if (IsMenuShown() || m_bLaserAdjustmentRunning)
        return;
    const qint64 now = SoftFootNowSeconds();
    // Rate limit: with the last popup at 100 s, now 102 s and an interval of 3, no popup opens.
    // Zero means no popup yet.
    if (m_tLastAnglePopup != 0 && now - m_tLastAnglePopup < RequiredAnglePopupInterval()) {
        UpdateFootSelectionHint();
        return;
    }
    // A jump while too few feet are measured opens the popup at once; otherwise a status text
    // comes first and the popup opens unless one is marked running.
    if (jump && !m_pSoftFootControl->AreEnoughFeetMeasured()) {
        m_tLastAnglePopup = time_t(now);
        ShowRequiredAnglePopup();
    } else {
        ShowStatusMessage(CITranslator::Str(1974));
        if (!m_bAnglePopupRunning) {
            m_tLastAnglePopup = time_t(now);
            ShowRequiredAnglePopup();
        }
    }
    UpdateFootSelectionHint();
}

void CSHSoftFoot::UpdateFootSelectionHint()
{
    const CJXMeasurementController::ESampleMeasurementState state = m_Controller.GetState();
    const bool measuring = m_Controller.IsMeasurementInProgress();
    // The hint shows only when measuring is possible, nothing runs, the controller is ready or
    // finished, and the angle is right.
    const bool on = SoftFootConditions() && !measuring
        && (state == CJXMeasurementController::SMS_READY || state == CJXMeasurementController::SMS_FINISHED)
        && IsSensorAtRequiredAngle();
    m_pSoftFootControl->SetSelectionHintVisible(on);
    if (on) {
        // Shown once per pending period and only when no popup or sensor-change box is open.
        if (m_bSelectionHintPending && !m_pSoftFootControl->IsMeasuringMode() && !m_bAnglePopupRunning
            && !m_bLaserAdjustmentRunning && !m_bSensorChangedHintShown) {
            ShowHintMessage(CITranslator::Str(2427), kSoftFootHintSeconds);
            m_bSelectionHintPending = false;
        }
    } else if (!measuring) {
        // Re-armed whenever the conditions fail outside a measurement, so the hint returns the
        // next time they hold.
        m_bSelectionHintPending = true;
        if (!IsPossiblyUnknownSensorOnBluetooth() && !m_bAnglePopupRunning && !m_bPopupFromMenu)
            CJXHintWidget::HideMessage();
    }
}

// ---- readings ------------------------------------------------------------------

CBMeasuredPoint CSHSoftFoot::ReadingOf(const CMDSensorPointData& point)
{
    const bool rotating = IsRotatingShaftSensor();
    // Only rotating sensors fill the second plane; static mode takes the angle from the dial
    // instead of the reading.
    const double x2 = rotating ? point.GetX(CMDSensorPointData::PLANE_NUMBER_1) : 0.0;
    const double y2 = rotating ? point.GetY(CMDSensorPointData::PLANE_NUMBER_1) : 0.0;
    const double angle = IsStaticMode() ? m_pRequiredAnglePopup->GetCurrentAngle()
                                        : point.GetAngle(CMDSensorPointData::PLANE_NUMBER_0);
    return CBMeasuredPoint(point.GetX(CMDSensorPointData::PLANE_NUMBER_0),
        point.GetY(CMDSensorPointData::PLANE_NUMBER_0), x2, y2, angle);
}

void CSHSoftFoot::CancelFoot()
{
    // Qualified call: runs CJXMeasurementController's cancel directly, not an override further
    // down.
    m_Controller.CJXMeasurementController::MeasurementCancel();
    m_pSoftFootControl->SetMeasuringMode(false);
    m_pSoftFootControl->ClearSelectedFoot();
    m_Model.Reset();
    m_dFirstReadingAngle = kSoftFootU;
    m_bStartWithFirstPoint = true;
    ShowStatusMessage(m_Controller.GetMessage());
}

void CSHSoftFoot::OnMeasurementPoint(const CMDSensorPointData& point)
{
    const CMDSensorPointData::EPlaneNumber first = CMDSensorPointData::PLANE_NUMBER_0;
    const int kind = int(point.m_aeLaserPosition[0]);
    // A reading counts only with a clear laser status, a position kind other than 1, 2, 3 and 6,
    // and X or Y defined.
    const bool valid = point.m_aLaserStatus[0].IsClear() && kind != 1 && kind != 2 && kind != 3 && kind != 6
        && (SoftFootDefined(point.GetX(first)) || SoftFootDefined(point.GetY(first)));
    if (!valid) {
        m_Controller.SetState(CJXMeasurementController::SMS_MEASURING_NOT_READY);
        QString message = m_Controller.GetMessage();
        // One controller message is dropped, so the warning shows alone; any other message is
        // appended after its key pixmaps are turned into text.
        if (message == CITranslator::Str(1938))
            message.clear();
        else
            CJXStatusBarWidget::TranlateKeyPixampsToText(message);
        ShowHintWarning(CITranslator::Str(1932) + message, kSoftFootHintSeconds);
        return;
    }
    const CJXMeasurementController::ESampleMeasurementState state = m_Controller.GetState();
    // A machine that cannot be measured takes no reading, whatever started it.
    if (state == CJXMeasurementController::SMS_MEASURING_NOT_READY
        || state == CJXMeasurementController::SMS_NOT_READY || m_bNotReady || !m_Controller.CheckPreconditions(false))
        return;
    m_Controller.SetState(CJXMeasurementController::SMS_MEASURING);
    // The first point after a start is not stored: it runs the Enter key's handling, and only
    // later points are taken as readings.
    if (m_bStartWithFirstPoint) {
        m_bStartWithFirstPoint = false;
        OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER);
        return;
    }

    const CBMeasuredPoint reading = ReadingOf(point);
    // Losing the angle mid-foot throws the foot away, as CancelFoot does but with a repaint and no
    // status message. Static mode then asks for the angle again; otherwise a hint explains why.
    if (!IsSensorAtRequiredAngle()) {
        m_Controller.CJXMeasurementController::MeasurementCancel();
        m_pSoftFootControl->SetMeasuringMode(false);
        m_Model.Reset();
        m_pSoftFootControl->ClearSelectedFoot();
        m_pSoftFootControl->RepaintControl();
        m_dFirstReadingAngle = kSoftFootU;
        m_bStartWithFirstPoint = true;
        if (IsStaticMode())
            ShowRequiredAnglePopup();
        else
            ShowHintMessage(CITranslator::Str(2426), kSoftFootHintSeconds);
        return;
    }

    // This reading's angle becomes the reference that IsSensorAtRequiredAngle and the popup's
    // 5-degree range check later readings against.
    m_dFirstReadingAngle = reading.GetAngle();
    const int foot = m_pSoftFootControl->GetSelectedFoot();
    m_Model.SetFoot(foot);
    m_Controller.SetSelectedFoot(foot);
    m_Model.AddMeasuredPoint(reading, false);
    if (!m_Model.IsComplete()) {
        const int focused = m_pSoftFootControl->GetFocusedElement();
        ShowHintMessage(CITranslator::Str(1870),
            focused == 0 || focused == 2 ? Qt::BottomLeftCorner : Qt::BottomRightCorner, kSoftFootHintSeconds);
        ShowStatusMessage(CITranslator::Str(1871));
        return;
    }

    // A complete foot is finished and the model cleared, so the next Enter starts a new foot.
    m_bStartWithFirstPoint = true;
    m_Controller.MeasurementFinish();
    m_Model.Reset();
    m_dFirstReadingAngle = kSoftFootU;
    m_Controller.SetState(CJXMeasurementController::SMS_FINISHED);
    if (!m_bClosing) {
        // The all-feet text shows once; the flag is updated after each foot, so after a foot is
        // cleared it can show again.
        const bool allDone = !m_bAllFeetDoneShown && m_pSoftFootControl->IsEveryFootMeasured();
        ShowHintMessage(CITranslator::Str(allDone ? 1867 : 1868), kSoftFootHintSeconds);
        ShowStatusMessage(CITranslator::Str(1869));
        m_pSoftFootControl->SetMeasuringMode(false);
        // The next foot is not selected while the menu is open.
        if (!IsMenuShown())
            m_pSoftFootControl->SelectNextFoot();
        const int next = m_pSoftFootControl->GetSelectedFoot();
        m_Model.SetFoot(next);
        m_Controller.SetSelectedFoot(next);
        m_pSoftFootControl->RepaintControl();
    }
    m_bAllFeetDoneShown = m_pSoftFootControl->IsEveryFootMeasured();
}

void CSHSoftFoot::OnEllipseMeasurement(const CMDSensorEllipseData&) {}

bool CSHSoftFoot::StoreLastPoint(const CMDSensorPointData& point)
{
    QList<CMDSensorPointData::EPlaneNumber> planes { CMDSensorPointData::PLANE_NUMBER_0 };
    if (IsRotatingShaftSensor())
        planes << CMDSensorPointData::PLANE_NUMBER_1;
    bool moved = false;
    for (CMDSensorPointData::EPlaneNumber plane : planes) {
        const double values[4]
            = { point.GetX(plane), m_LastPoint.GetX(plane), point.GetY(plane), m_LastPoint.GetY(plane) };
        // Moved when the previous value is undefined or the whole difference is non-zero: 1.4 to
        // 2.3 truncates to 0, while 1.4 to 2.5 truncates to 1 and counts.
        for (int i = 0; i < 4; i += 2) {
            if (!SoftFootDefined(values[i + 1]) || std::trunc(values[i] - values[i + 1]) != 0.0)
                moved = true;
        }
    }
    // Stored on every call, so the next comparison is always against the latest point.
    m_LastPoint = point;
    return moved;
}

void CSHSoftFoot::EmitSpot(const CMDSensorPointData& point)
{
    const double x1 = point.GetX(CMDSensorPointData::PLANE_NUMBER_0);
    const double y1 = point.GetY(CMDSensorPointData::PLANE_NUMBER_0);
    if (!IsRotatingShaftSensor()) {
        emit signalValueChanged(x1, y1);
        return;
    }
    const double x2 = point.GetX(CMDSensorPointData::PLANE_NUMBER_1);
    const double y2 = point.GetY(CMDSensorPointData::PLANE_NUMBER_1);
    if (x1 == kSoftFootNoLaser || y1 == kSoftFootNoLaser || x2 == kSoftFootNoLaser || y2 == kSoftFootNoLaser) {
        EmitUndefinedSpot();
        return;
    }
    // The popup draws Y upwards; undefined values keep their mark.
    auto flipped = [](double y) { return SoftFootDefined(y) ? -y : y; };
    emit signalValueChanged(x1, flipped(y1), x2, flipped(y2));
}

void CSHSoftFoot::EmitUndefinedSpot()
{
    // The signal's arity matches the sensor, as in EmitSpot.
    if (IsRotatingShaftSensor())
        emit signalValueChanged(kSoftFootU, kSoftFootU, kSoftFootU, kSoftFootU);
    else
        emit signalValueChanged(kSoftFootU, kSoftFootU);
}

void CSHSoftFoot::UpdatePointCoordinates(CMDSensorPointData point)
{
    // The live spot goes to the open laser adjustment popup only.
    if (m_bLaserAdjustmentRunning)
        EmitSpot(point);
    if (StoreLastPoint(point))
        AutoOpenLaserAdjustment();
    const CJXMeasurementController::ESampleMeasurementState state = m_Controller.GetState();
    // A live reading reaches the model only during a started foot with a defined second plane, a
    // measuring state, the right angle and a clear laser.
    if (!SoftFootDefined(point.GetX(CMDSensorPointData::PLANE_NUMBER_1))
        || !SoftFootDefined(point.GetY(CMDSensorPointData::PLANE_NUMBER_1))
        || state == CJXMeasurementController::SMS_NOT_READY
        || state == CJXMeasurementController::SMS_MEASURING_NOT_READY
        || state == CJXMeasurementController::SMS_MEASURING_WAIT || !m_Model.IsStarted() || m_bLaserAdjustmentRunning
        || !IsSensorAtRequiredAngle() || !point.m_aLaserStatus[0].IsClear())
        return;
    if (IsRotatingShaftSensor()) {
        // Rotating sensors refresh the constant before each live reading, with 0 when it is
        // undefined.
        const double constant = CMSMeasurementController::GetSensorConstant(m_Controller.GetDeviceInterface());
        m_Model.SetSensorConstant(SoftFootDefined(constant) ? constant : 0.0);
    }
    m_Model.AddMeasuredPoint(ReadingOf(point), true);
    m_pSoftFootControl->RepaintControl();
}

// ---- status messages -----------------------------------------------------------

void CSHSoftFoot::UpdateMeasurement(long)
{
    // While the laser adjustment runs, controller messages stay off the status line.
    if (!m_bLaserAdjustmentRunning)
        ShowStatusMessage(m_Controller.GetMessage());
}

void CSHSoftFoot::UpdateMeasurementStateControls(long, long)
{
    if (!m_bLaserAdjustmentRunning)
        ShowStatusMessage(m_Controller.GetMessage());
}

void CSHSoftFoot::UpdateMeasurementData()
{
    if (!m_bLaserAdjustmentRunning)
        ShowStatusMessage(m_Controller.GetMessage());
}

void CSHSoftFoot::slotUpdateHint()
{
    if (m_pRequiredAnglePopup->isVisible() && m_pRequiredAnglePopup->IsManualModeOn()) {
        ShowMessage(CITranslator::Str(2246));
        return;
    }
    const int foot = m_pSoftFootControl->GetSelectedFoot();
    m_Controller.SetSelectedFoot(foot);
    // The minimum foot gets its own status text instead of the selection hint.
    if (foot == CSHSoftFootController::FOOT_MINIMUM) {
        ShowStatusMessage(CITranslator::Str(2670));
    } else if (!m_bLaserAdjustmentRunning) {
        UpdateFootSelectionHint();
        ShowStatusMessage(m_Controller.GetMessage());
    }
    // What the machine lacks, once the user has declined to complete it.
    if (m_bNotReady && !m_bMachineCheckPending)
        ShowStatusMessage(m_Controller.PreconditionMessage());
    // Every sensor refresh comes here, also while the question is open: it
    // is asked only when no modal window runs (itself included), and a later
    // refresh asks once another one has gone.
    if (m_bMachineCheckPending && m_bNotReady && !m_bLaserAdjustmentRunning
        && !CJXModalWindow::IsModalWindowInUse()) {
        CBMachine* machine = CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT);
        QString question;
        // A static machine, or one without exactly two fixations, gets a question of its own; any
        // other gets the sensor-specific one.
        const bool wrongFeet = machine && (machine->IsStatic() || machine->GetNumberOfFixations() != 2);
        if (wrongFeet)
            question = CITranslator::Str(2671) + "\n\n" + CITranslator::Str(2672);
        else
            question = CITranslator::Str(IsRotatingShaftSensor() ? 3324 : 1694) + "\n\n" + CITranslator::Str(2546);
        // The question stands in for the laser adjustment: nothing else may open meanwhile.
        m_bLaserAdjustmentRunning = wrongFeet;
        const bool yes = CJXMessageBox::YesNo(QApplication::activeWindow(), question, CJXMessageBox::BUTTON_YES, -1)
            == CJXMessageBox::BUTTON_YES;
        if (wrongFeet)
            m_bLaserAdjustmentRunning = false;
        // Yes opens the dimensions with this screen's id as parameter. No sets the pending flag to
        // false, so the question returns only after AfterMachineChange or WindowOpen.
        if (yes)
            SwitchTo(WINDOW_DIMENSIONS, QVariant(WINDOW_SOFT_FOOT));
        else
            m_bMachineCheckPending = false;
    }
}

void CSHSoftFoot::slotDisplaySensorChangedHint()
{
    // Set while the box is open, so UpdateFootSelectionHint keeps the selection hint off it.
    m_bSensorChangedHintShown = true;
    update();
    CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1661), 30, false);
    m_bSensorChangedHintShown = false;
}

void CSHSoftFoot::UpdateLaserPosition(CMDCommon::ELaserPosition position)
{
    CMSMeasurementView::UpdateLaserPosition(position);
    m_pLaserStatus->SetStatus(position, false);
    switch (position) {
    case CMDCommon::LASER_POSITION_OFF:
    case CMDCommon::LASER_POSITION_BAD_ANGLE:
        m_pLaserStatus->SetText(CITranslator::Str(183), true);
        break;
    case CMDCommon::LASER_POSITION_END:
    case CMDCommon::LASER_POSITION_END_LINEAR:
        m_pLaserStatus->SetText(CITranslator::Str(270), true);
        break;
    case CMDCommon::LASER_POSITION_OK:
        m_pLaserStatus->SetText(CITranslator::Str(271), true);
        break;
    case CMDCommon::LASER_POSITION_CENTERED:
        m_pLaserStatus->SetText(CITranslator::Str(269), true);
        break;
    default:
        m_pLaserStatus->SetInitializing();
        break;
    }
    // Kept, so the laser adjustment popup starts with the latest position.
    m_eLaserPosition = int(position);
    emit signalLaserStateChanged(position);
    switch (position) {
    // A bad position may open the laser adjustment; the rest refresh the hint through a zero timer
    // that runs after this event returns.
    case CMDCommon::LASER_POSITION_OFF:
    case CMDCommon::LASER_POSITION_END:
    case CMDCommon::LASER_POSITION_END_LINEAR:
    case CMDCommon::LASER_POSITION_BAD_ANGLE:
        AutoOpenLaserAdjustment();
        break;
    default:
        QTimer::singleShot(0, this, SLOT(slotUpdateHint()));
        break;
    }
}

void CSHSoftFoot::UpdateLaserStatus(CMDCommon::ELaserStatus status)
{
    CMSMeasurementView::UpdateLaserStatus(status);
    // Stays -1 when the status leaves the widget's text unchanged.
    int text = -1;
    const bool measuring = m_Controller.IsMeasurementInProgress();
    switch (int(status)) {
    case 0:
        m_pLaserStatus->SetLaserBrightError();
        break;
    case 1:
    case 11:
        text = 1847;
        break;
    case 2:
    case 4:
    case 8:
    case 9:
    case 10:
        text = 183;
        break;
    case 3:
    case 12:
        // These statuses change the widget only outside a measurement.
        if (!measuring) {
            m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_OFF, false);
            text = 2801;
        }
        break;
    case 5:
        if (!measuring) {
            m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_OFF, false);
            text = 183;
        }
        break;
    case 6:
    case 7:
        if (IsRotatingShaftSensor()) {
            m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_END, false);
            text = 270;
        } else {
            text = 183;
        }
        break;
    default:
        break;
    }
    if (text >= 0)
        m_pLaserStatus->SetText(CITranslator::Str(text), true);
    QTimer::singleShot(0, this, SLOT(slotUpdateHint()));
}

void CSHSoftFoot::UpdateDeviceStatus(CMDCommon::EDeviceStatus status)
{
    const int code = int(status);
    auto probeCable = [this]() {
        // Probes only when no detection, measurement, message box or modal window is running.
        if (!IsAutodetectionInProgress() && !CJXSensorApplication::CableAutodetectionInProgress()
            && !m_Controller.IsMeasurementInProgress() && !CJXMessageBox::IsVisible()
            && !CJXModalWindow::IsModalWindowInUse())
            ProbeCableDevice();
    };
    // A sensor in error or not understood may be one of another family on
    // the cable: the probe starts before the view base would call it
    // unsupported.
    if (code == 10 || code == 31)
        probeCable();
    CMSMeasurementView::UpdateDeviceStatus(status);
    m_Controller.ProcessDeviceStatus(status);
    // Cleared on every device status; it survives only when the sensor is ready.
    m_eLaserPosition = 0;
    switch (code) {
    case 3:
        if (!m_Controller.IsMeasurementInProgress() && IsBluetoothCommunication()) {
            m_pLaserStatus->SetCustomErrorStatus();
            m_pLaserStatus->SetText(CITranslator::Str(1850), true);
        }
        break;
    case 4:
        m_pLaserStatus->SetText(CITranslator::Str(1851), true);
        break;
    case 5:
        m_pLaserStatus->ShowTemperatureWarning(true);
        // Returns before the ready flag and the hint refresh below.
        return;
    case 8: {
        const bool popupOpen = m_pRequiredAnglePopup->isVisible();
        // Ends its run too: a popup only hidden would keep its loop and take
        // the next keys unseen.
        if (popupOpen)
            m_pRequiredAnglePopup->ModalExit(0);
        m_pLaserStatus->SetText(CITranslator::Str(SensorErrorText(1853)), true);
        // A foot in progress is cancelled and the user told by a box without time-out.
        if (m_Controller.IsMeasurementInProgress() || m_pSoftFootControl->IsMeasuringMode()) {
            m_Controller.CJXMeasurementController::MeasurementCancel();
            m_pSoftFootControl->SetMeasuringMode(false);
            m_pSoftFootControl->ClearSelectedFoot();
            m_Model.Reset();
            m_dFirstReadingAngle = kSoftFootU;
            m_bStartWithFirstPoint = true;
            CJXHintWidget::HideMessage();
            CJXMessageBox::Info(
                QApplication::activeWindow(), CITranslator::Str(1932) + CITranslator::Str(2222), -1, false);
        }
        m_Controller.ForceSensorStateRefreshing();
        // With the popup open the probe is skipped for this status.
        if (!popupOpen) {
            CheckPossibleUnknownSensorOnBluetooth();
            probeCable();
            // The probe just started looks for the sensor.
            m_pLaserStatus->SetText(CITranslator::Str(SensorErrorText(1853)), true);
        }
        break;
    }
    case 9:
        m_pLaserStatus->SetText(CITranslator::Str(1853), true);
        m_Controller.SetState(CJXMeasurementController::SMS_NOT_READY);
        break;
    case 10:
        m_Controller.SetState(CJXMeasurementController::SMS_NOT_READY);
        probeCable();
        m_pLaserStatus->SetText(CITranslator::Str(SensorErrorText(272)), true);
        break;
    case 11:
    case 36:
        m_pLaserStatus->SetText(CITranslator::Str(code == 11 ? 1854 : 1855), true);
        m_Controller.RequestSensorId();
        // A foot in progress is cancelled before the controller goes not ready.
        if (m_Controller.IsMeasurementInProgress())
            CancelFoot();
        m_Controller.SetState(CJXMeasurementController::SMS_NOT_READY);
        break;
    case 13:
        m_eLaserPosition = CMDCommon::LASER_POSITION_END;
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_END, false);
        m_pLaserStatus->SetText(CITranslator::Str(270), true);
        break;
    case 14:
        m_pLaserStatus->SetText(CITranslator::Str(272), true);
        m_Controller.SetState(CJXMeasurementController::SMS_NOT_READY);
        break;
    case 31:
        m_Controller.SetState(CJXMeasurementController::SMS_NOT_READY);
        probeCable();
        m_pLaserStatus->SetText(CITranslator::Str(SensorErrorText(1853)), true);
        MarkPossibleUnknownSensorWhenBluetoothUsed();
        // The warning waits while a probe runs; for a possibly unknown Bluetooth sensor it stays
        // 100 s instead of 5.
        if (!IsCableProbeRunning())
            ShowHintWarning(CITranslator::Str(2649), IsPossiblyUnknownSensorOnBluetooth() ? 100 : 5);
        break;
    case 37:
    case 38:
    case 39:
        m_pLaserStatus->SetInitializing();
        m_Controller.RequestSensorId();
        m_Controller.SetState(CJXMeasurementController::SMS_NOT_READY);
        break;
    default:
        break;
    }
    // Only status 40 counts as ready; AutoOpenLaserAdjustment requires it.
    m_bSensorReady = code == 40;
    if (!m_bSensorReady)
        m_eLaserPosition = 0;
    if (m_bLaserAdjustmentRunning) {
        // The open adjustment popup is told the spot is unknown, and gets the position when it
        // still means something.
        EmitUndefinedSpot();
        if (!m_bSensorReady || m_eLaserPosition != 0)
            emit signalLaserStateChanged(CMDCommon::ELaserPosition(m_eLaserPosition));
    }
    QTimer::singleShot(0, this, SLOT(slotUpdateHint()));
}

void CSHSoftFoot::UpdateSensorChanged(QString serialNumber)
{
    Q_UNUSED(serialNumber);
    if (m_pSoftFootControl->IsMeasuringMode()) {
        // The foot is cancelled at once; the box opens from a zero timer after this returns. The
        // controller then restarts for the new sensor.
        CancelFoot();
        update();
        QTimer::singleShot(0, this, SLOT(slotDisplaySensorChangedHint()));
    }
    m_Controller.ControllerStop();
    m_Controller.ControllerStart();
    m_Controller.ForceSensorStateRefreshing();
}

void CSHSoftFoot::OnSensor(long interfaceId, long taskId, CJXValueSet values, bool done)
{
    if (taskId == CJXSensorApplication::AutodetectionEventId()) {
        const int result = CJXSensorApplication::ParseCableAutodetection();
        // A probe that took no sensor gives the searching text back to the
        // error it stood for.
        const bool taken = result != CJXSensorApplication::NO_DETECTED_TYPE && result != 0;
        if (TakeCableProbeResult() || (!taken && IsSearchingText(m_pLaserStatus->GetText())))
            m_pLaserStatus->SetText(CITranslator::Str(SensorErrorText(1853)), true);
        // The probe has ended: the status line no longer says that the
        // sensor is being looked for.
        QTimer::singleShot(0, this, SLOT(slotUpdateHint()));
        // Nothing detected: only the autodetection status is updated.
        if (result == CJXSensorApplication::NO_DETECTED_TYPE) {
            UpdateAutodetectionStatusChanged(taskId);
            return;
        }
        if (result == 0) {
            CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(3377), 5, false);
            UpdateAutodetectionStatusChanged(taskId);
            return;
        }
        // The detected type sets the couplings' sensor type, and the dimensions open with the
        // sensor-changed marker.
        CSHTrainController::SetCouplingsSensorType(result == 2 ? 1 : result == 14 ? 6 : 3);
        CJXMessageBox::Info(QApplication::activeWindow(),
            CITranslator::Str(3376).arg(CITranslator::Str(SoftFootSensorNameText(result))), 10, false);
        SwitchTo(WINDOW_DIMENSIONS, QVariantList { WINDOW_SOFT_FOOT, QString::fromLatin1("sensorchanged") });
        return;
    }
    if (taskId == CJXSensorApplication::AveragingEventId()) {
        // Reset on receipt, so each averaging answer is handled once.
        CJXSensorApplication::AveragingEventId(CJXSensorApplication::AVERAGING_REFUSED);
        const double averaging = CJXSensorApplication::CheckAveraging();
        // An undefined averaging leaves the status, controller and train unchanged.
        if (SoftFootDefined(averaging)) {
            SoftFootAveragingHint(this, CITranslator::Str(3394).arg(GetFormattedAveraging(averaging)));
            m_pLaserStatus->StopAnimation();
            m_pLaserStatus->SetAveraging(averaging);
            m_pLaserStatus->StartAnimation();
            m_Controller.SetAveragingLevel(averaging);
            m_Controller.ForceSensorStateRefreshing();
            StoreSoftFootAveraging(averaging);
        }
        return;
    }
    // While the cable is searched no sensor averages: the bar keeps its room for the search.
    m_pLaserStatus->ShowAveragingIcon(
        !IsCableProbeRunning() && IsSensorEventEmpty(interfaceId, taskId, values));
    // Every other task goes to the controller.
    m_Controller.OnSensorEvent(interfaceId, taskId, values, done);
}

void CSHSoftFoot::ChangeSensor(int id)
{
    const int before = CSHTrainController::GetCurrentDeviceType();
    CMSMeasurementView::ChangeSensor(id);
    const int after = CSHTrainController::GetCurrentDeviceType();
    // An unchanged type needs nothing; a new one sends the user to the dimensions.
    if (after == before)
        return;
    CSHTrainController::SetSensorTypeFromDeviceType(after);
    if (!CSHTrainController::AreCurrentCouplingDistancesDefined())
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1957), 10, false);
    else
        CJXMessageBox::Info(QApplication::activeWindow(),
            CITranslator::Str(3396).arg(CITranslator::Str(SoftFootSensorNameText(after))), 10, false);
    SwitchTo(WINDOW_DIMENSIONS, QVariantList { WINDOW_SOFT_FOOT, QString::fromLatin1("sensorchanged") });
}

void CSHSoftFoot::UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
    const QString& laserSerialNumber, const QString& laserCalibrationDate)
{
    CheckCalibrationDate(objectName(), serialNumber, calibrationDate, laserSerialNumber, laserCalibrationDate);
}

// ---- laser adjustment ------------------------------------------------------------

bool CSHSoftFoot::AutoOpenLaserAdjustment()
{
    const CJXMeasurementController::ESampleMeasurementState state = m_Controller.GetState();
    // Opens only for a ready sensor outside a foot, with no popup, editor or not-ready machine,
    // while the controller is not ready.
    if (!m_bSensorReady || m_Model.IsStarted() || m_bAnglePopupRunning || m_bLaserAdjustmentRunning
        || m_bPopupFromMenu || IsControlBusy() || m_bNotReady
        || (state != CJXMeasurementController::SMS_MEASURING_NOT_READY
            && state != CJXMeasurementController::SMS_NOT_READY))
        return false;
    ShowLaserAdjustmentPopup();
    return true;
}

void CSHSoftFoot::ShowLaserAdjustmentPopup()
{
    if (IsControlBusy() || CMSSensorUpgradeController::CheckingFirmwareVersionInProgress() || IsMenuShown()
        || !m_Controller.GetDeviceInterface())
        return;
    // Set before the popup exists, so the status and angle handlers hold back while it runs.
    m_bLaserAdjustmentRunning = true;
    const int type = CSHTrainController::GetCurrentDeviceType();
    // The popup is a local object: it and its connections end when this method returns.
    CJXPrismAdjustPopUp popup(this,
        type == 2 ? CJXPrismAdjustPopUp::VIEW_MODE_GYRENTA
            : type == 14 ? CJXPrismAdjustPopUp::VIEW_MODE_DORV
                         : CJXPrismAdjustPopUp::VIEW_MODE_PRISM);
    connect(this, SIGNAL(signalValueChanged(double, double)), &popup, SLOT(slotPositionChanged(double, double)));
    connect(this, SIGNAL(signalValueChanged(double, double, double, double)), &popup,
        SLOT(slotPositionChanged(double, double, double, double)));
    connect(this, SIGNAL(signalLaserStateChanged(CMDCommon::ELaserPosition)), &popup,
        SLOT(slotLaserState(CMDCommon::ELaserPosition)));
    popup.move(qMax(0, (width() - popup.width()) / 2), qMax(0, (height() - popup.height()) / 2));
    ShowMessage(CITranslator::Str(1873));
    // The current position is pushed at once, as no laser event may follow soon.
    popup.slotLaserState(CMDCommon::ELaserPosition(m_eLaserPosition));
    popup.Show(false);
    disconnect(this, nullptr, &popup, nullptr);
    m_bLaserAdjustmentRunning = false;
    ShowStatusMessage(m_Controller.GetMessage());
}

// ---- keys and menu ---------------------------------------------------------------

bool CSHSoftFoot::OnHardKey(int key)
{
    m_Controller.SetSelectedFoot(m_pSoftFootControl->GetSelectedFoot());
    const CJXMeasurementController::ESampleMeasurementState state = m_Controller.GetState();
    const bool leavingKey = key == CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN
        || key == CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN
        || key == CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN || key == CJXWidgetInterface::WIDGET_KEY_BACK;
    // Clear outside the waiting state, or a leaving key while the angle popup runs or the
    // measurement is not ready, asks before cancelling. No swallows the key.
    const bool askCancel = (key == CJXWidgetInterface::WIDGET_KEY_CLEAR
                               && state != CJXMeasurementController::SMS_MEASURING_WAIT)
        || (leavingKey
            && (m_bAnglePopupRunning || state == CJXMeasurementController::SMS_MEASURING_NOT_READY));
    if (askCancel && m_Controller.IsMeasurementInProgress()) {
        if (!SoftFootAskCancel())
            return true;
        CancelFoot();
    }
    // Enter while the angle popup is marked running reopens it.
    if (key == CJXWidgetInterface::WIDGET_KEY_ENTER && m_bAnglePopupRunning) {
        ShowRequiredAnglePopup();
        return true;
    }
    if (key == CJXWidgetInterface::WIDGET_KEY_ENTER && !m_Controller.IsMeasurementInProgress()) {
        // Without a ready sensor or a machine that can be measured there is
        // no use in turning the sensor to a required angle: the controller
        // says why nothing can be measured, or offers the dimensions.
        const bool measurable = m_Controller.GetState() != CJXMeasurementController::SMS_NOT_READY
            && m_Controller.CheckPreconditions(false);
        // Enter on a selected foot with an unknown or wrong angle opens the angle popup instead of
        // starting.
        if (measurable && m_pSoftFootControl->GetSelectedFoot() != CSHSoftFootController::FOOT_MINIMUM
            && (!SoftFootDefined(m_dSensorAngle) || !IsSensorAtRequiredAngle())) {
            ShowRequiredAnglePopup();
            return true;
        }
        // A not-ready, possibly unknown Bluetooth sensor offers the sensor change on the
        // dimensions screen; the key is consumed either way.
        if (m_Controller.GetState() == CJXMeasurementController::SMS_NOT_READY
            && IsPossiblyUnknownSensorOnBluetooth()) {
            const QString question = CITranslator::Str(1861) + "\n\n" + CITranslator::Str(3442);
            if (CJXMessageBox::YesNo(QApplication::activeWindow(), question, CJXMessageBox::BUTTON_YES, -1)
                == CJXMessageBox::BUTTON_YES)
                SwitchTo(WINDOW_DIMENSIONS,
                    QVariantList { WINDOW_SOFT_FOOT, QString::fromLatin1("changesensor") });
            return true;
        }
    }
    if (!m_Controller.OnHardKey(key)) {
        // The controller declined the key: leaving keys end measuring mode, Back returns to the
        // previous window, and anything else goes to the window base.
        if (leavingKey) {
            m_pSoftFootControl->SetMeasuringMode(false);
            m_bStartWithFirstPoint = true;
        }
        if (key == CJXWidgetInterface::WIDGET_KEY_BACK) {
            SwitchToPrevious(QVariant());
            return true;
        }
        return CSHWindow::OnHardKey(key);
    }
    // The controller took a leaving key while waiting: only a confirmed cancel lets it leave.
    if (m_Controller.GetState() == CJXMeasurementController::SMS_MEASURING_WAIT && leavingKey) {
        if (SoftFootAskCancel()) {
            CancelFoot();
            return CSHWindow::OnHardKey(key);
        }
        return true;
    }
    // The drawing's measuring mode mirrors the controller after each handled key.
    m_pSoftFootControl->SetMeasuringMode(m_Controller.IsMeasurementInProgress());
    return true;
}

void CSHSoftFoot::AfterMachineChange()
{
    m_dSensorAngle = kSoftFootU;
    m_dFirstReadingAngle = kSoftFootU;
    m_bAngleChosen = false;
    m_bMachineCheckPending = true;
    CJXHintWidget::HideMessage();
}

bool CSHSoftFoot::OnJoystickLong(int key)
{
    if (m_Controller.IsMeasurementInProgress()) {
        ShowHintWarning(CITranslator::Str(2545), kSoftFootHintSeconds);
        return true;
    }
    CSHTrainController* trains = SoftFootTrains();
    // Only the long left and right keys switch machines, and only with a train controller.
    if ((key != WIDGET_KEY_LONG_LEFT && key != WIDGET_KEY_LONG_RIGHT) || !trains)
        return false;
    if (key == WIDGET_KEY_LONG_LEFT)
        trains->SelectPreviousElementCyclic();
    else
        trains->SelectNextElementCyclic();
    // The angles and the check are reset before preparing, so the new machine starts without the
    // old angle.
    AfterMachineChange();
    PrepareMachine();
    RestartMeasuringCycle(false);
    m_pSoftFootControl->RepaintControl();
    return true;
}

void CSHSoftFoot::SwitchToNextElement()
{
    if (m_Controller.IsMeasurementInProgress()) {
        ShowHintWarning(CITranslator::Str(2545), kSoftFootHintSeconds);
        return;
    }
    if (CSHTrainController* trains = SoftFootTrains())
        trains->SelectNextElementCyclic(2);
    AfterMachineChange();
}

void CSHSoftFoot::InitializeMenu(CJXMenu& menu)
{
    const bool conditions = SoftFootConditions();
    const bool measuring = m_Controller.IsMeasurementInProgress();
    const CJXMeasurementController::ESampleMeasurementState state = m_Controller.GetState();
    const bool minimum = m_pSoftFootControl->GetSelectedFoot() == CSHSoftFootController::FOOT_MINIMUM;
    const bool rotating = IsRotatingShaftSensor();
    auto add = [&menu](int command, int caption, int hint, long picture, int shortcut) {
        // The picture id serves both as the icon's pixmap and as the item's own argument.
        menu.AddItem(command, CITranslator::Str(caption), CITranslator::Str(hint), SoftFootIcon(picture), picture,
            shortcut);
    };
    // Start is offered when measuring is possible, a real foot is selected, and the controller is
    // ready or finished; End only while measuring in a state that can take the point.
    if (conditions && !minimum && !measuring
        && (state == CJXMeasurementController::SMS_READY || state == CJXMeasurementController::SMS_FINISHED))
        add(MENU_START, 1872, 1831, 0x08009017, 1);
    if (conditions && !minimum && measuring && state != CJXMeasurementController::SMS_MEASURING_NOT_READY
        && state != CJXMeasurementController::SMS_MEASURING_WAIT)
        add(MENU_END, 1822, 1823, 0x08009018, 2);
    // While measuring, the menu offers only Start or End.
    if (measuring)
        return;
    add(MENU_LASER_ADJUSTMENT, rotating ? 3275 : 1826, rotating ? 3276 : 1827, 0x08009016, 3);
    add(MENU_AVERAGING, 1832, 1833, 0x0800901B, 4);
    add(MENU_SENSOR_SELECTION, 1834, 1835, GetSensorSelectionPixmapId(), 5);
    if (rotating)
        add(MENU_XY_VIEW, 2344, 2345, 0x08009021, 6);
    if (m_pSoftFootControl->AreEnoughFeetMeasured())
        add(MENU_CLEAR_ALL_FEET, 2186, 2187, 0x04003006, 7);
    // Shown only when at most 4 items are in so far: Start, laser, averaging and sensor give 4,
    // while a fifth such as the XY view or clear-all hides it.
    if (menu.GetItemCount() <= 4 && CSHTrainController::IsLastMeasurementNotMove())
        add(MENU_PIPE_STRAIN, 3139, 3140, 0x08013009, 8);
    if (SoftFootTrains())
        add(MENU_NEXT_MACHINE, 1795, 1796, 0x08009007, 9);
}

void CSHSoftFoot::OnMenu(int command)
{
    // Waiting blocks every menu command.
    if (m_Controller.GetState() == CJXMeasurementController::SMS_MEASURING_WAIT) {
        ShowStatusMessage(CITranslator::Str(1808));
        return;
    }
    const bool measuring = m_Controller.IsMeasurementInProgress();
    const bool cancelQuestion
        = m_bAnglePopupRunning || m_Controller.GetState() == CJXMeasurementController::SMS_MEASURING_NOT_READY;
    switch (command) {
    case MENU_LASER_ADJUSTMENT:
        ShowLaserAdjustmentPopup();
        return;
    case MENU_DIMENSIONS:
        if (measuring) {
            // A running foot is stopped and kept, or cancelled, then the dimensions open whatever
            // the answer.
            if (!cancelQuestion) {
                if (SoftFootAskStop()) {
                    m_bStartWithFirstPoint = true;
                    m_Controller.MeasurementFinish();
                    m_pSoftFootControl->SetMeasuringMode(false);
                }
            } else if (SoftFootAskCancel()) {
                CancelFoot();
            }
        }
        SwitchTo(WINDOW_DIMENSIONS, QVariant());
        return;
    case MENU_START:
        if (SoftFootDefined(m_dSensorAngle) && IsSensorAtRequiredAngle()) {
            // A finished controller goes back to ready before the next start.
            if (m_Controller.GetState() == CJXMeasurementController::SMS_FINISHED)
                m_Controller.SetState(CJXMeasurementController::SMS_READY);
            m_Controller.MeasurementStart();
            m_pSoftFootControl->SetMeasuringMode(m_Controller.IsMeasurementInProgress());
        } else {
            ShowRequiredAnglePopup();
        }
        return;
    case MENU_END:
        // Ending is the controller's Enter handling.
        m_Controller.OnHardKey(CJXWidgetInterface::WIDGET_KEY_ENTER);
        return;
    case MENU_AVERAGING:
        ChooseAveraging();
        return;
    case MENU_SENSOR_SELECTION:
        ShowSensorSelection();
        return;
    case MENU_XY_VIEW:
        CMSXYViewController::AllowAveragingChange(true);
        SwitchTo(CSHWindowManager::WINDOW_XY_VIEW_GYRENTA, QVariant());
        return;
    case MENU_CLEAR_ALL_FEET:
        m_pSoftFootControl->ClearAllFeetValues();
        m_pSoftFootControl->RepaintControl();
        return;
    case MENU_PIPE_STRAIN:
        StartPipeStrain();
        return;
    case MENU_NEXT_MACHINE:
        SwitchToNextElement();
        return;
    case 1348:
        // The soft-foot screen itself: stay.
        if (measuring
            && (m_bAnglePopupRunning || m_Controller.GetState() == CJXMeasurementController::SMS_MEASURING
                || m_Controller.GetState() == CJXMeasurementController::SMS_MEASURING_NOT_READY)
            && SoftFootAskCancel())
            CancelFoot();
        return;
    default:
        break;
    }
    if (measuring) {
        // Other commands during a foot ask first: stop takes the point through a qualified base
        // call, cancel throws the foot away, and No leaves the command undone.
        if (!cancelQuestion) {
            if (!SoftFootAskStop())
                return;
            m_Controller.CMSMeasurementController::MeasurementTakePoint();
            m_pSoftFootControl->SetMeasuringMode(false);
        } else {
            if (!SoftFootAskCancel())
                return;
            CancelFoot();
        }
    }
    CSHWindow::OnMenu(command);
}

void CSHSoftFoot::ChooseAveraging()
{
    // Set around the popup, so status messages, hints and other popups hold back; the hint refresh
    // runs before it is cleared.
    m_bPopupFromMenu = true;
    const double averaging = AveragingSelection(false);
    if (SoftFootDefined(averaging)) {
        CJXSensorApplication::Averaging(averaging);
        CJXSensorApplication::CheckAveraging();
        SoftFootAveragingHint(this, CITranslator::Str(3393).arg(GetFormattedAveraging(averaging)));
        m_pLaserStatus->SetAveraging(averaging);
        m_pLaserStatus->StartAnimation();
        m_Controller.SetAveragingLevel(averaging);
        StoreSoftFootAveraging(averaging);
    }
    slotUpdateHint();
    m_bPopupFromMenu = false;
}

void CSHSoftFoot::ShowSensorSelection()
{
    m_bPopupFromMenu = true;
    CMSMeasurementView::ShowSensorSelection();
    slotUpdateHint();
    m_bPopupFromMenu = false;
}

void CSHSoftFoot::StartPipeStrain()
{
    if (!CSHTrainController::IsLastMeasurementNotMove())
        return;
    // Without coupling distances the dimensions open with the pipe-strain information as the
    // following window.
    if (!CSHTrainController::AreCurrentCouplingDistancesDefined()) {
        CJXMessageBox::Warn(QApplication::activeWindow(), CITranslator::Str(2623), -1, false);
        SwitchTo(WINDOW_DIMENSIONS, QVariant(CSHWindowManager::WINDOW_PIPE_STRAIN_INFORMATION));
        return;
    }
    SwitchTo(CSHWindowManager::WINDOW_PIPE_STRAIN_INFORMATION, QVariant());
}
