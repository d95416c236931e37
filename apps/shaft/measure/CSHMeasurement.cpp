/*
 * Drives the shaft measurement screen: it owns eleven measurement controllers, each with its own
 * model, and routes every sensor event, key, menu choice and window hook to the one picked from
 * the current device family and measurement mode. SetupMeasurementMode keeps the coupling's stored
 * mode, m_eMeasurementMode and the connected controller in step, so it must run again whenever the
 * coupling, sensor family or mode changes. Sensor callbacks update the laser status, laser
 * position and dial widgets, and they open the laser adjustment popup through a zero-delay timer.
 * CanClose, ShowMeasurementResult and OnAngleDistribution turn the model's evaluation into the
 * finished state and the outcome texts. Several flags (popup running, details shown, sensor
 * selection shown) block status-bar updates and automatic popups while a modal dialog is open.
 */
#include "apps/shaft/measure/CSHMeasurement.h"

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementPassModel.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementStaticModel.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementSweepModel.h"
#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHMeasurementStaticModel.h"
#include "apps/shaft/measure/CSHMeasurementSweepModel.h"
#include "apps/shaft/measure/CSHMeasurementDetailsPopUp.h"
#include "apps/shaft/measure/CSHWideroamGyrentaPopUp.h"
#include "apps/shaft/measure/CSHWideroamPopUp.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseEllipse.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBMeasuringUnit.h"
#include "common/CJXSingleton.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/CMSXYViewController.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXModalWindow.h"
#include "frame/popups/CJXPrismAdjustPopUp.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QChar>
#include <QColor>
#include <QIcon>
#include <QCoreApplication>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QVariant>
#include <QVariantList>

#include <cmath>
#include <ctime>

namespace {

// Picture ids looked up in CDSDisplayScheme: the screen background and one dial picture per sensor
// family, picked in UpdateSensorChanged.
constexpr long kMeasurementBackground = 0x0800300B;
constexpr long kDialPictureDefault = 0x08003001;
constexpr long kDialPictureGyrenta = 0x08003002;
constexpr long kDialPictureVeskGyr = 0x08003003;
// Seconds of the hints and boxes of this screen.
constexpr int kMeasurementHintSeconds = 10;
// Seconds that the per-point hint in OnMeasurementPoint and the averaging hints stay on screen.
constexpr int kPointHintSeconds = 3;
// Seconds that the sensor-change information boxes stay open before they close by themselves.
constexpr int kSensorBoxSeconds = 10;

// True for NaN, infinities and the UNDEFINED sentinel, so callers need just one test whether a
// reading, angle or averaging value can be used.
bool MeasurementUndefined(double value)
{
    return !std::isfinite(value) || value == CSHMeasurement::UNDEFINED;
}

// Default sleep behind s_pfnSleepMs; zero or negative durations return at once without calling
// nanosleep.
void MeasurementDefaultSleep(int ms)
{
    if (ms <= 0)
        return;
    // Splits milliseconds into the timespec fields: 1500 ms gives tv_sec 1 and tv_nsec 500 *
    // 1000000 = 500000000.
    timespec pause;
    pause.tv_sec = ms / 1000;
    pause.tv_nsec = long(ms % 1000) * 1000000L;
    // Blocks the calling thread, so WaitWhileWaitingForData runs processEvents between pauses to
    // keep the UI and sensor events moving.
    nanosleep(&pause, nullptr);
}

// Monotonic milliseconds from the system clock, so wall-clock changes cannot stretch or cut short
// the wait limits in CanClose.
qint64 MeasurementNowMs()
{
    return CJXSystemClock::Instance()->MonotonicMs();
}

// Maps a sensor type code to the translator id of its name; every code other than 1 and 2 gets the
// same third name.
int SensorNameText(int deviceType)
{
    if (deviceType == 1)
        return 3252;
    if (deviceType == 2)
        return 3251;
    return 3558;
}

} // namespace

// Shared by every instance and the battery timer: zero stops the checks, one or more means checks
// are still running.
int CSHMeasurement::m_iBatteryCheckingCounter = 0;
// Function pointer behind SleepMilliseconds; it starts as the nanosleep helper and can be swapped
// for another sleep routine.
void (*CSHMeasurement::s_pfnSleepMs)(int) = MeasurementDefaultSleep;
// Out-of-class definitions of the constexpr static members, which pre-C++17 builds need wherever
// the constants are odr-used, for example when they are bound to a reference.
constexpr double CSHMeasurement::UNDEFINED;
constexpr double CSHMeasurement::OUT_OF_RANGE;
constexpr int CSHMeasurement::BATTERY_THRESHOLD;

// Each controller gets `this` as its QObject parent; mode and flags start cleared until WindowOpen
// and SetupMeasurementMode set them.
CSHMeasurement::CSHMeasurement(QWidget* parent, Qt::WindowFlags flags)
    : CSHWindow(parent, flags)
    , CMSMeasurementView()
    , m_OvalController(this)
    , m_StaticController(this)
    , m_SweepController(this)
    , m_GyrentaOvalController(this)
    , m_GyrentaSweepController(this)
    , m_GyrentaStaticController(this)
    , m_GyrentaPassController(this)
    , m_VeskOvalController(this)
    , m_VeskSweepController(this)
    , m_VeskStaticController(this)
    , m_VeskPassController(this)
    , m_eMeasurementMode(0)
    , m_bSkipNextLaserPosition(false)
    , m_bPopupRunning(false)
    , m_bDetailsShown(false)
    , m_bLaserAdjustmentAllowed(false)
    , m_bSensorSelectionShown(false)
    , m_bSensorAngleValid(false)
{
    // The designer UI must exist before any controller or model wiring, because later code calls
    // the widgets it creates (m_pMeasurementStatus, m_pLaserStatus, m_pLaserPosition).
    setupUi(this);

    // One model per controller; the Vesk controllers use the Gyrenta model classes but get their
    // own instances, so the two families never share measured data.
    m_pStaticModel = new CSHMeasurementStaticModel;
    m_StaticController.SetMeasurementModel(m_pStaticModel);
    m_pOvalModel = new CSHMeasurementOvalModel;
    m_OvalController.SetMeasurementModel(m_pOvalModel);
    m_pSweepModel = new CSHMeasurementSweepModel;
    m_SweepController.SetMeasurementModel(m_pSweepModel);
    m_pGyrentaOvalModel = new CSHGyrentaMeasurementOvalModel;
    m_GyrentaOvalController.SetMeasurementModel(m_pGyrentaOvalModel);
    m_pGyrentaSweepModel = new CSHGyrentaMeasurementSweepModel;
    m_GyrentaSweepController.SetMeasurementModel(m_pGyrentaSweepModel);
    m_pGyrentaStaticModel = new CSHGyrentaMeasurementStaticModel;
    m_GyrentaStaticController.SetMeasurementModel(m_pGyrentaStaticModel);
    m_pGyrentaPassModel = new CSHGyrentaMeasurementPassModel;
    m_GyrentaPassController.SetMeasurementModel(m_pGyrentaPassModel);
    m_pVeskOvalModel = new CSHGyrentaMeasurementOvalModel;
    m_VeskOvalController.SetMeasurementModel(m_pVeskOvalModel);
    m_pVeskSweepModel = new CSHGyrentaMeasurementSweepModel;
    m_VeskSweepController.SetMeasurementModel(m_pVeskSweepModel);
    m_pVeskStaticModel = new CSHGyrentaMeasurementStaticModel;
    m_VeskStaticController.SetMeasurementModel(m_pVeskStaticModel);
    m_pVeskPassModel = new CSHGyrentaMeasurementPassModel;
    m_VeskPassController.SetMeasurementModel(m_pVeskPassModel);

    // Every state and data change of a controller reaches the status message.
    for (CSHMeasurementOvalController* controller : { static_cast<CSHMeasurementOvalController*>(&m_OvalController),
             static_cast<CSHMeasurementOvalController*>(&m_StaticController),
             static_cast<CSHMeasurementOvalController*>(&m_SweepController),
             static_cast<CSHMeasurementOvalController*>(&m_GyrentaOvalController),
             static_cast<CSHMeasurementOvalController*>(&m_GyrentaSweepController),
             static_cast<CSHMeasurementOvalController*>(&m_GyrentaStaticController),
             static_cast<CSHMeasurementOvalController*>(&m_GyrentaPassController),
             static_cast<CSHMeasurementOvalController*>(&m_VeskOvalController),
             static_cast<CSHMeasurementOvalController*>(&m_VeskSweepController),
             static_cast<CSHMeasurementOvalController*>(&m_VeskStaticController),
             static_cast<CSHMeasurementOvalController*>(&m_VeskPassController) })
        controller->SetMeasurementView(this);

    // No battery checks run until WindowOpen sets the counter to one and starts the first timer.
    m_iBatteryCheckingCounter = 0;
}

// Drops every controller's view connection so that no controller calls back into a view that is
// being destroyed.
CSHMeasurement::~CSHMeasurement()
{
    DisconnectAllControllers();
}

// Disconnects all eleven controllers, including ones that were never connected, so that exactly
// one can be connected afterwards, whichever was connected before.
void CSHMeasurement::DisconnectAllControllers()
{
    m_OvalController.ViewDisconnect(this);
    m_StaticController.ViewDisconnect(this);
    m_SweepController.ViewDisconnect(this);
    m_GyrentaOvalController.ViewDisconnect(this);
    m_GyrentaSweepController.ViewDisconnect(this);
    m_GyrentaStaticController.ViewDisconnect(this);
    m_GyrentaPassController.ViewDisconnect(this);
    m_VeskOvalController.ViewDisconnect(this);
    m_VeskSweepController.ViewDisconnect(this);
    m_VeskStaticController.ViewDisconnect(this);
    m_VeskPassController.ViewDisconnect(this);
}

// ---- controller choice --------------------------------------------------------

CMSMeasurementController* CSHMeasurement::GetCurrentController()
{
    // The generic base-class hook gets the same controller as the oval-specific lookup.
    return GetCurrentOvalController();
}

// Reads the device type and mode on every call, so the answer changes at once when the coupling's
// sensor or m_eMeasurementMode changes; callers that keep the pointer across a wait must fetch it
// again.
CSHMeasurementOvalController* CSHMeasurement::GetCurrentOvalController()
{
    const int type = CSHTrainController::GetCurrentDeviceType();
    const int mode = m_eMeasurementMode;
    // The Gyrenta and Vesk families each have four controllers; any mode other than oval, sweep or
    // pass selects their static one.
    if (type == DEVICE_GYRENTA) {
        switch (mode) {
        case MODE_OVAL:
            return &m_GyrentaOvalController;
        case MODE_SWEEP:
            return &m_GyrentaSweepController;
        case MODE_PASS:
            return &m_GyrentaPassController;
        default:
            return &m_GyrentaStaticController;
        }
    }
    if (type == DEVICE_VESK_GYR) {
        switch (mode) {
        case MODE_OVAL:
            return &m_VeskOvalController;
        case MODE_SWEEP:
            return &m_VeskSweepController;
        case MODE_PASS:
            return &m_VeskPassController;
        default:
            return &m_VeskStaticController;
        }
    }
    // The default family has no pass controller: pass mode, like any other unlisted mode, lands on
    // the static controller, which SetupMeasurementMode then mirrors into m_eMeasurementMode.
    if (mode == MODE_OVAL)
        return &m_OvalController;
    if (mode == MODE_SWEEP)
        return &m_SweepController;
    return &m_StaticController;
}

// May return null when the selected controller has no model, so every caller tests the result.
CSHMeasurementOvalModel* CSHMeasurement::GetCurrentModel()
{
    return GetCurrentOvalController()->GetModel();
}

// The two families that give readings for two planes; the default family gives only the first
// plane.
bool CSHMeasurement::IsTwoPlaneSensor() const
{
    const int type = CSHTrainController::GetCurrentDeviceType();
    return type == DEVICE_GYRENTA || type == DEVICE_VESK_GYR;
}

// With `opening` set, also takes the averaging from the XY view when the user came from it; mode
// changes and coupling steps pass false.
void CSHMeasurement::SetupMeasurementMode(bool opening)
{
    // Without a coupling the mode defaults to sweep, and values outside MODE_SWEEP..MODE_PASS are
    // also replaced by sweep.
    int mode = MODE_SWEEP;
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    if (coupling)
        mode = CSHTrainController::GetMeasurementMode(coupling);
    if (mode < MODE_SWEEP || mode > MODE_PASS)
        mode = MODE_SWEEP;
    // Vertical trains are measured statically.
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (train && int(train->GetTrainType()) == 1)
        mode = MODE_STATIC;
    // Writes the corrected mode back before m_eMeasurementMode is set, so the coupling and the
    // screen agree on the mode used.
    if (coupling)
        coupling->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(mode));
    m_eMeasurementMode = mode;

    // The XY view's last averaging counts only in static and oval modes; the previous window is
    // tried first, then the starting window, and an undefined value is not stored.
    if (opening && IsStaticOrOval()) {
        int from = CJXWindowManager::GetPreviousWindowId();
        if (from != CSHWindowManager::WINDOW_XY_VIEW && from != CSHWindowManager::WINDOW_XY_VIEW_GYRENTA)
            from = CJXWindowManager::GetStartingWindowId();
        if (from == CSHWindowManager::WINDOW_XY_VIEW || from == CSHWindowManager::WINDOW_XY_VIEW_GYRENTA) {
            const double last = CMSXYViewController::GetLastAveraging();
            if (!MeasurementUndefined(last))
                StoreAveragingLevel(last);
        }
    }
    // Applies the averaging stored above or the train's level; this returns early while the window
    // is not yet visible.
    slotSetStartingAveraging();

    // Disconnects all controllers first because the selected controller may differ from the one
    // connected before this call.
    DisconnectAllControllers();
    m_pMeasurementStatus->SetMeasurementDirection(CBBaseMeasurement::MEASUREMENT_DIRECTION_UNDEFINED);
    m_pMeasurementStatus->SetMeasurementType(CBBaseMeasurement::EMeasurementMode(mode));
    m_pMeasurementStatus->ShowMeasuredPointsNumbers(mode == MODE_OVAL);
    m_pMeasurementStatus->ShowSensorAngle(mode == MODE_OVAL);

    // Looked up after m_eMeasurementMode was set, because the lookup depends on it.
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    const bool staticController = controller == &m_StaticController || controller == &m_GyrentaStaticController
        || controller == &m_VeskStaticController;
    if (staticController && m_eMeasurementMode != MODE_STATIC) {
        // A default-family sensor has no pass mode: the coupling keeps its mode.
        m_eMeasurementMode = MODE_STATIC;
        m_pMeasurementStatus->SetMeasurementType(CBBaseMeasurement::EMeasurementMode(MODE_STATIC));
    }
    // Only the selected controller is connected to the view; sweep and pass start from an empty
    // angle range.
    controller->ViewConnect(this);
    if (IsSweepOrPass())
        controller->ResetAngleRange();
}

// The old controller is ended, stopped and, in sweep or pass, has its data logging stopped while
// m_eMeasurementMode still selects it; changing the mode first would stop the wrong controller.
void CSHMeasurement::ChangeMeasurementMode(int mode)
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    if (controller->IsMeasurementInProgress())
        controller->EndMeasurement();
    controller->ControllerStop();
    if (IsSweepOrPass())
        controller->StopDataLogging();
    // SetupMeasurementMode reads the mode back from the coupling, so without a coupling the
    // requested mode is not kept and sweep is used.
    if (CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT))
        coupling->SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(mode));
    SetupMeasurementMode(false);
    m_pMeasurementStatus->SetMeasurementDirection(CBBaseMeasurement::MEASUREMENT_DIRECTION_UNDEFINED);
    m_pMeasurementStatus->SetMeasurementType(CBBaseMeasurement::EMeasurementMode(m_eMeasurementMode));
    m_pMeasurementStatus->ShowMeasuredPointsNumbers(m_eMeasurementMode == MODE_OVAL);
    OnLanguageChange();
    // Fetched again because SetupMeasurementMode may have replaced the controller or turned the
    // mode into static.
    CSHMeasurementOvalController* current = GetCurrentOvalController();
    current->ControllerStart();
    UpdateStatusMessage();
    // A fresh start for the new controller's model, so data from an earlier run in that mode is
    // not shown as current.
    if (CSHMeasurementOvalModel* model = current->GetModel())
        model->ResetModelState();
}

// ---- window hooks -------------------------------------------------------------

void CSHMeasurement::WindowCreated()
{
    // The base window hook runs first; the background is set only when the display scheme knows
    // the picture.
    CSHWindow::WindowCreated();
    QPixmap background;
    if (CDSDisplayScheme::GetPixmap(kMeasurementBackground, background))
        SetBackgroundPixmap(background);
    m_pMeasurementStatus->SetControlPosition(92, 100, 65);
}

// Sets the averaging event id to AVERAGING_REFUSED, the same value OnSensor sets after it has
// handled an averaging reply.
void CSHMeasurement::WindowOpen()
{
    CJXSensorApplication::AveragingEventId(CJXSensorApplication::AVERAGING_REFUSED);
    CSHWindow::WindowOpen();
    SelectCouplingNavigation();
    // The device must be chosen for the coupling before the mode setup, because the controller
    // lookup depends on the device type.
    CSHTrainController::SelectDeviceForCurrentCoupling();

    InitializeMeasurementView();
    SetupMeasurementMode(true);

    // The laser widgets show the initializing state until the first sensor answer, and any
    // leftover adjustment popup is closed.
    m_pLaserStatus->SetInitializing();
    m_pLaserPosition->SetInitializing();
    m_pLaserPosition->SetAutoSensorName();
    ResetProgressDisplay(true);
    CloseLaserAdjustmentPopups();

    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    // The controller is started only after SetupMeasurementMode has connected it to the view.
    controller->ControllerStart();
    UpdateStatusMessage();
    UpdateSensorChanged(QString());
    OnLanguageChange();
    setFocus(Qt::OtherFocusReason);

    if (CSHMeasurementOvalModel* model = controller->GetModel())
        model->ResetModelState();

    // Starts the battery checks: the counter reaches four after three good checks and no further
    // timer is started.
    m_iBatteryCheckingCounter = 1;
    QTimer::singleShot(m_iFirstBatteryCheckMs, this, SLOT(slotCheckBatteryPower()));

    // One automatic laser adjustment popup is allowed again per opening;
    // slotShowLaserAdjustmentPopup clears this after showing it.
    m_bLaserAdjustmentAllowed = true;
    m_bSensorSelectionShown = false;
    m_bDetailsShown = false;
    m_bPopupRunning = false;

    // Sleep mode stays off while the screen is open and is enabled again in WindowClose.
    CJXApplication::s_bAllowSleepMode = false;
    if (CJXHardware::CheckInstance())
        CJXHardware::DisableSleepMode();
}

// Undoes WindowOpen: sleep mode back on, and a zero counter makes any pending battery timer return
// at once.
void CSHMeasurement::WindowClose()
{
    CJXApplication::s_bAllowSleepMode = true;
    if (CJXHardware::CheckInstance())
        CJXHardware::GetInstance()->EnableSleepMode();
    m_iBatteryCheckingCounter = 0;

    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    // Data logging is stopped before the controller itself is stopped, the same order as in
    // ChangeMeasurementMode.
    controller->StopDataLogging();
    controller->ControllerStop();

    m_pMeasurementStatus->SetSensorConnected(false);
    m_pLaserStatus->StopAnimation();
    CSHWindow::WindowClose();
    SetLedsOff();
}

// All sleeps go through the function pointer so that they can be replaced, for example by a
// routine that does not block.
void CSHMeasurement::SleepMilliseconds(int ms)
{
    s_pfnSleepMs(ms);
}

// Polls until the controller leaves SMS_MEASURING_WAIT or more than limitMs have passed since
// `since`; with a 2000 ms limit the last pause can end just after the limit, because the limit is
// tested before each pause.
void CSHMeasurement::WaitWhileWaitingForData(qint64 since, int limitMs)
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    while (controller->GetState() == CJXMeasurementController::SMS_MEASURING_WAIT) {
        // Lets queued sensor events run; they are the only way the state can leave
        // SMS_MEASURING_WAIT during this loop.
        QCoreApplication::processEvents();
        if (MeasurementNowMs() - since > limitMs)
            break;
        SleepMilliseconds(m_iWaitPauseMs);
        // The sensor may have changed the current controller meanwhile.
        controller = GetCurrentOvalController();
    }
}

// LEDs go off before the state change, since the state change may trigger more view updates.
void CSHMeasurement::LeaveFinished()
{
    SetLedsOff();
    GetCurrentOvalController()->SetState(CJXMeasurementController::SMS_FINISHED);
}

// Always returns false, so callers can refuse to close with a single return.
bool CSHMeasurement::RefuseFailedEvaluation()
{
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(2783));
    ShowHintWarning(CITranslator::Str(1936), kMeasurementHintSeconds);
    return false;
}

// Returns true when the screen may close; an unfinished measurement is ended first, which may mean
// waiting for the sensor's last data.
bool CSHMeasurement::CanClose()
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    CSHMeasurementOvalModel* model = controller->GetModel();
    // Captured before any waiting, because the wait below changes the state that the later tests
    // need.
    const bool wasWaiting = controller->GetState() == CJXMeasurementController::SMS_MEASURING_WAIT;

    // With nothing in progress there is nothing to end.
    if (!controller->IsMeasurementInProgress()) {
        LeaveFinished();
        return true;
    }

    const qint64 started = MeasurementNowMs();
    ShowHintMessage(CITranslator::Str(1808), kMeasurementHintSeconds);
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(1808));

    // Waits when the model has not stored its result yet, or in static or oval modes while the
    // sensor is still delivering.
    if ((model && !model->IsStored()) || (IsStaticOrOval() && wasWaiting))
        WaitWhileWaitingForData(started, m_iFinalDataWaitMs);
    // The controller and model are fetched again because sensor events handled during the wait can
    // change the current controller.
    controller = GetCurrentOvalController();
    model = controller->GetModel();

    bool skipToEnd = false;
    // A sweep or pass that was waiting: still waiting after the limit counts as a failed
    // evaluation and blocks closing; data that arrived means EndMeasurement is skipped.
    if (wasWaiting && IsSweepOrPass()) {
        if (controller->GetState() == CJXMeasurementController::SMS_MEASURING_WAIT) {
            if (model)
                model->SetEvaluationFailed();
            LeaveFinished();
            return false;
        }
        skipToEnd = true;
    }

    if (!skipToEnd) {
        // A refusal by the controller keeps the screen open.
        if (!controller->EndMeasurement())
            return false;
        // A user cancel closes at once unless it ended in an error, which marks the evaluation
        // failed, cancels and keeps the screen open, or unless the evaluation already failed.
        if (controller->IsCancelledByUser()) {
            if (controller->IsEndedByError()) {
                if (model)
                    model->SetEvaluationFailed();
                controller->MeasurementCancel();
                return false;
            }
            if (model && model->IsEvaluationFailed())
                return RefuseFailedEvaluation();
            return true;
        }

        // Two-plane sweeps and passes get the longer wait; two-plane static and oval runs finish
        // here without waiting for storage.
        int limit = m_iCloseWaitMs;
        if (IsTwoPlaneSensor()) {
            if (IsSweepOrPass()) {
                limit = m_iLongCloseWaitMs;
            } else {
                if (model && model->IsEvaluationFailed())
                    return RefuseFailedEvaluation();
                LeaveFinished();
                return true;
            }
        }

        if (model && !model->IsStored()) {
            // The waiting state is set by hand so the loop below waits until the sensor moves the
            // controller on.
            controller->SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
            WaitWhileWaitingForData(MeasurementNowMs(), limit);
            controller = GetCurrentOvalController();
            model = controller->GetModel();
            const int state = controller->GetState();
            // Any state other than finished, ready or not ready after the wait means the result
            // never arrived: the run is cancelled, the user warned and the evaluation marked
            // failed.
            if (state != CJXMeasurementController::SMS_FINISHED && state != CJXMeasurementController::SMS_READY
                && state != CJXMeasurementController::SMS_NOT_READY) {
                controller->MeasurementCancel();
                SetLedsOff();
                CJXMessageBox::Warn(QApplication::activeWindow(), CITranslator::Str(1809), -1, false);
                SetLedsOff();
                if (model)
                    model->SetEvaluationFailed();
                controller->SetState(CJXMeasurementController::SMS_FINISHED);
                CJXStatusBarWidget::ShowMessage(CITranslator::Str(1810));
                return false;
            }
        }
    }

    // Even a run that ended normally is refused when its evaluation failed.
    if (model && model->IsEvaluationFailed())
        return RefuseFailedEvaluation();
    LeaveFinished();
    // Closing is refused when the controller reports that the run ended by an error.
    return !controller->IsEndedByError();
}

// ---- battery and averaging -------------------------------------------------------

void CSHMeasurement::slotCheckBatteryPower()
{
    // Stops when the screen is hidden, the counter was cleared by WindowClose or a failed check,
    // or there is no hardware unit.
    if (!isVisible() || m_iBatteryCheckingCounter <= 0 || !CJXHardware::GetHardwareUnit())
        return;
    // A good check counts up and reschedules until three checks have passed (counter 1 to 2, 2 to
    // 3, 3 to 4 with no new timer).
    if (CJXHardwareUnit::CheckBatteryPower(BATTERY_THRESHOLD)) {
        ++m_iBatteryCheckingCounter;
        if (m_iBatteryCheckingCounter <= 3)
            QTimer::singleShot(m_iBatteryCheckIntervalMs, this, SLOT(slotCheckBatteryPower()));
        return;
    }
    // A weak battery ends all further checks and warns once with three error beeps.
    m_iBatteryCheckingCounter = 0;
    CJXMessageBox::Warn(this, CITranslator::Str(2556), -1, false);
    if (CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit())
        unit->ErrorBeeps(3);
}

// Runs only while the window is visible, so the call from SetupMeasurementMode during WindowOpen
// does nothing until the window is shown.
void CSHMeasurement::slotSetStartingAveraging()
{
    if (!isVisible())
        return;
    // Sweep and pass always use the averaging of index 0, or 0.0 without a sensor interface; the
    // train's stored level is ignored.
    if (IsSweepOrPass()) {
        const double averaging =
            CJXSensorApplication::GetCurrentInterface() ? CJXSensorApplication::GetAveragingTime(0) : 0.0;
        ApplyAveraging(averaging);
        return;
    }
    // Static and oval use the train's stored level, snapped to the closest averaging the sensor
    // has and then to an allowed one.
    double averaging = UNDEFINED;
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (train && CJXSensorApplication::GetCurrentInterface())
        averaging = CJXSensorApplication::GetAveragingTime(int(train->GetMeasuringUnit().GetAveragingLevel()));
    averaging = CJXSensorApplication::GetClosestAveraging(averaging);
    averaging = CJXSensorApplication::GetAllowedAveraging(averaging);
    // An undefined result, for example with no train or interface, is handed to the sensor
    // application anyway and replaced by its valid averaging, or by 0.8 as the last fallback.
    if (MeasurementUndefined(averaging)) {
        CJXSensorApplication::Averaging(averaging);
        averaging = CJXSensorApplication::GetValidAveraging();
        if (MeasurementUndefined(averaging))
            averaging = 0.8;
    }
    ApplyAveraging(averaging);
}

// The controller keeps the requested value while the laser status shows the value the sensor
// reports back; when that report is undefined nothing else changes.
void CSHMeasurement::ApplyAveraging(double averaging)
{
    CJXSensorApplication::Averaging(averaging);
    const double effective = CJXSensorApplication::CheckAveraging();
    if (MeasurementUndefined(effective))
        return;
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    controller->SetAveragingLevel(averaging);
    m_pLaserStatus->StopAnimation();
    m_pLaserStatus->SetAveraging(effective);
    m_pLaserStatus->StartAnimation();
    UpdateStatusMessage();
    controller->ForceSensorStateRefreshing();
}

// The train stores the index of the closest averaging, not the time itself; nothing is stored
// without the train controller singleton or a document train.
void CSHMeasurement::StoreAveragingLevel(double averaging)
{
    if (!CJXSingleton<CSHTrainController>::CheckInstance())
        return;
    if (CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT))
        train->GetMeasuringUnit().SetAveragingLevel(CJXSensorApplication::GetClosestAveragingIndex(averaging));
}

// ---- display -----------------------------------------------------------------------

void CSHMeasurement::ResetProgressDisplay(bool repaint)
{
    // Clears the dial and its direction marker; the mode type and angle stay as they are.
    m_pMeasurementStatus->RepaintEmptyWidget(repaint);
    m_pMeasurementStatus->SetMeasurementDirection(CBBaseMeasurement::MEASUREMENT_DIRECTION_UNDEFINED);
}

// Replays the model's angles through OnAngleDistribution so the dial, range colour and result
// texts are redrawn; without a model only the finished state and result texts follow.
void CSHMeasurement::RefreshAngleDistribution()
{
    if (CSHMeasurementOvalModel* model = GetCurrentModel()) {
        Q3ValueList<double> angles;
        for (double angle : model->GetAngles())
            angles.append(angle);
        OnAngleDistribution(angles);
        return;
    }
    ShowMeasurementResult();
}

void CSHMeasurement::UpdateStatusMessage()
{
    // The status bar is left alone while a popup, menu, details view or sensor selection is open,
    // so their texts are not overwritten.
    if (m_bPopupRunning || IsMenuShown() || m_bDetailsShown || m_bSensorSelectionShown)
        return;
    // The controller only knows that the sensor does not answer.
    CJXStatusBarWidget::ShowMessage(SensorStatusMessage(GetCurrentOvalController()->GetMessage()));
}

// The controller's view callbacks only refresh the status bar; the points caption is redrawn only
// on a state change.
void CSHMeasurement::UpdateMeasurement(long)
{
    UpdateStatusMessage();
}

void CSHMeasurement::UpdateMeasurementStateControls(long, long)
{
    UpdateStatusMessage();
    // A new, ended or refused run changes what the caption counts.
    ShowPointsCaption();
}

void CSHMeasurement::UpdateMeasurementData()
{
    UpdateStatusMessage();
}

// Only an open laser adjustment popup listens; the signal's argument count matches its one-plane
// or two-plane slot.
void CSHMeasurement::EmitUndefinedSpot()
{
    if (!CSHMeasurementOvalController::IsLaserAdjustment())
        return;
    if (IsTwoPlaneSensor())
        emit signalValueChanged(UNDEFINED, UNDEFINED, UNDEFINED, UNDEFINED);
    else
        emit signalValueChanged(UNDEFINED, UNDEFINED);
}

// A zero-delay timer runs the popup from the event loop after the current sensor callback has
// returned, instead of inside it.
void CSHMeasurement::PostLaserAdjustmentPopup()
{
    QTimer::singleShot(0, this, SLOT(slotShowLaserAdjustmentPopup()));
}

// Draws the live laser spot and feeds an open adjustment popup; an unusable reading may instead
// post the automatic adjustment popup.
void CSHMeasurement::UpdatePointCoordinates(CMDSensorPointData point)
{
    const CMDSensorPointData::EPlaneNumber first = CMDSensorPointData::PLANE_NUMBER_0;
    const int state = GetCurrentOvalController()->GetState();
    // Two-plane readings are unusable if any of the four values is undefined or equals
    // OUT_OF_RANGE.
    if (IsTwoPlaneSensor()) {
        const double x1 = point.GetX(first);
        const double y1 = point.GetY(first);
        const double x2 = point.GetX(CMDSensorPointData::PLANE_NUMBER_1);
        const double y2 = point.GetY(CMDSensorPointData::PLANE_NUMBER_1);
        bool invalid = false;
        for (double value : { x1, y1, x2, y2 })
            invalid = invalid || MeasurementUndefined(value) || value == OUT_OF_RANGE;
        if (invalid) {
            m_pLaserPosition->SetLaserPositionOutOfRange();
            if (CSHMeasurementOvalController::IsLaserAdjustment())
                emit signalValueChanged(UNDEFINED, UNDEFINED, UNDEFINED, UNDEFINED);
            else if (m_bSensorAngleValid && state == CJXMeasurementController::SMS_NOT_READY)
                PostLaserAdjustmentPopup();
            return;
        }
        m_pMeasurementStatus->SetSensorConnected(true);
        // Marks that the sensor has delivered a usable reading; AbandonMeasurement and some device
        // statuses clear it again.
        m_bSensorAngleValid = true;
        // Compared exactly against this one second-plane pair, on which a hint is shown and any
        // adjustment popup is closed.
        if (x2 == 0.002 && y2 == 0.0) {
            CJXHintWidget::ShowMessage(this, CITranslator::Str(3395), false, kMeasurementHintSeconds, false);
            CloseLaserAdjustmentPopups();
        }
        // After an automatic popup the first position is dropped once, so a reading from before
        // the popup closed is not drawn.
        if (m_bSkipNextLaserPosition)
            m_bSkipNextLaserPosition = false;
        else
            m_pLaserPosition->SetLaserPosition((x1 + x2) / 2.0, -(y1 + y2) / 2.0, CJXLaserPositionWidget::TRACINGCOLOR);
        if (CSHMeasurementOvalController::IsLaserAdjustment())
            emit signalValueChanged(x1, -y1, x2, -y2);
        return;
    }

    const double x = point.GetX(first);
    const double y = point.GetY(first);
    // One-plane readings are unusable only when a value is undefined; unlike the two-plane path,
    // OUT_OF_RANGE is not tested here.
    if (MeasurementUndefined(x) || MeasurementUndefined(y)) {
        m_pLaserPosition->SetLaserPositionOutOfRange();
        if (CSHMeasurementOvalController::IsLaserAdjustment())
            emit signalValueChanged(UNDEFINED, UNDEFINED);
        else if (m_bSensorAngleValid && state == CJXMeasurementController::SMS_NOT_READY)
            PostLaserAdjustmentPopup();
        return;
    }
    m_pMeasurementStatus->SetSensorConnected(true);
    m_bSensorAngleValid = true;
    if (m_bSkipNextLaserPosition)
        m_bSkipNextLaserPosition = false;
    else
        m_pLaserPosition->SetLaserPosition(x, y, CJXLaserPositionWidget::TRACINGCOLOR);
    if (CSHMeasurementOvalController::IsLaserAdjustment())
        emit signalValueChanged(x, y);
}

void CSHMeasurement::UpdateSensorAngle(double angle)
{
    // An undefined angle shows the sensor as disconnected and blocks automatic popups until a
    // usable reading comes again.
    if (MeasurementUndefined(angle)) {
        m_pMeasurementStatus->SetSensorConnected(false);
        m_bSensorAngleValid = false;
        m_pMeasurementStatus->update();
        return;
    }
    m_pMeasurementStatus->SetSensorConnected(true);
    m_pMeasurementStatus->MoveSensorToAngle(angle);
    // The caption is refreshed because the controller's points text may depend on the sensor's
    // angle.
    ShowPointsCaption();
}

// The base view sees the position first; the lamp is then set unblinking and changed again by some
// cases below.
void CSHMeasurement::UpdateLaserPosition(CMDCommon::ELaserPosition position)
{
    CMSMeasurementView::UpdateLaserPosition(position);
    m_pLaserStatus->SetStatus(position, false);
    const int state = GetCurrentOvalController()->GetState();
    switch (int(position)) {
    // Position 1 clears the spot, tells an open popup that there is no spot, and posts the
    // automatic popup only while not ready.
    case 1:
        m_pLaserStatus->SetText(CITranslator::Str(183), true);
        m_pLaserStatus->SetStatus(position, true);
        m_pLaserPosition->ResetLaser();
        if (state == CJXMeasurementController::SMS_NOT_READY)
            PostLaserAdjustmentPopup();
        EmitUndefinedSpot();
        break;
    // Positions 2 and 3 post the automatic popup while ready as well as while not ready.
    case 2:
    case 3:
        m_pLaserStatus->SetText(CITranslator::Str(270), true);
        if (state == CJXMeasurementController::SMS_NOT_READY || state == CJXMeasurementController::SMS_READY)
            PostLaserAdjustmentPopup();
        UpdateStatusMessage();
        break;
    // Positions 4 and 5 allow the next automatic popup again, so a later bad position can open it
    // once more.
    case 4:
        m_pLaserStatus->SetText(CITranslator::Str(271), true);
        m_bLaserAdjustmentAllowed = true;
        break;
    case 5:
        m_pLaserStatus->SetText(CITranslator::Str(269), true);
        m_bLaserAdjustmentAllowed = true;
        break;
    case 6:
        m_pLaserStatus->SetText(CITranslator::Str(3201), true);
        m_pLaserStatus->SetStatus(position, true);
        if (state == CJXMeasurementController::SMS_NOT_READY)
            PostLaserAdjustmentPopup();
        break;
    // Any other position shows the initializing state.
    default:
        m_pLaserStatus->SetInitializing();
        break;
    }
    // An open adjustment popup receives every position, whichever case ran.
    emit signalLaserStateChanged(position);
    UpdateStatusMessage();
}

// Cases that set `text` share the tail below: text, lamp as for position 1, cleared spot and
// status refresh; -1 skips the tail.
void CSHMeasurement::UpdateLaserStatus(CMDCommon::ELaserStatus status)
{
    CMSMeasurementView::UpdateLaserStatus(status);
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    const bool measuring = controller->IsMeasurementInProgress();
    int text = -1;
    switch (int(status)) {
    case 0:
        // Status 0 is a plain off text in the laser-off state, and otherwise a brightness error
        // that skips the shared tail.
        if (IsLaserOffState()) {
            text = 183;
        } else {
            m_pLaserStatus->SetLaserBrightError();
            m_pLaserPosition->ResetLaser();
        }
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
        // Outside a measurement, statuses 3 and 12 run the full position-1 handling, popup posting
        // included, and the tail then replaces its text.
        if (!measuring) {
            UpdateLaserPosition(CMDCommon::ELaserPosition(1));
            text = 2801;
        }
        break;
    case 5:
        // Outside a measurement, status 5 is passed on to the controller as status 9.
        if (!measuring) {
            text = 183;
            controller->ProcessLaserStatus(CMDCommon::ELaserStatus(9));
        }
        break;
    case 6:
    case 7:
        // For two-plane sensors statuses 6 and 7 are shown like laser position 2, popup posting
        // included; other sensors get the off text.
        if (IsTwoPlaneSensor()) {
            m_pLaserStatus->SetText(CITranslator::Str(270), true);
            m_pLaserStatus->SetStatus(CMDCommon::ELaserPosition(2), false);
            UpdateStatusMessage();
            const int state = controller->GetState();
            if (state == CJXMeasurementController::SMS_NOT_READY || state == CJXMeasurementController::SMS_READY)
                PostLaserAdjustmentPopup();
        } else {
            text = 183;
        }
        break;
    default:
        break;
    }
    if (text < 0)
        return;
    m_pLaserStatus->SetText(CITranslator::Str(text), true);
    m_pLaserStatus->SetStatus(CMDCommon::ELaserPosition(1), true);
    m_pLaserPosition->ResetLaser();
    UpdateStatusMessage();
}

// Shows the text without blinking and clears the spot; the lamp depends on whether the text is the
// searching text.
void CSHMeasurement::SensorLost(int text)
{
    const QString shown = CITranslator::Str(text);
    m_pLaserStatus->SetText(shown, false);
    // Looking for the sensor is no error (yet): the steady orange lamp, not the red one.
    if (IsSearchingText(shown))
        m_pLaserStatus->SetCustomErrorStatus();
    else
        m_pLaserStatus->SetStatus(CMDCommon::ELaserPosition(1), true);
    m_pLaserPosition->ResetLaser();
}

// The state is set to not ready after the cancel, so the controller is neither left measuring nor
// finished, and automatic popups wait for a new good reading.
void CSHMeasurement::AbandonMeasurement()
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    controller->MeasurementCancel();
    controller->SetState(CJXMeasurementController::SMS_NOT_READY);
    m_pMeasurementStatus->SetSensorConnected(false);
    m_bSensorAngleValid = false;
}

// The controller pointer is taken once; statuses handled here do not switch the sensor family.
void CSHMeasurement::UpdateDeviceStatus(CMDCommon::EDeviceStatus status)
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    const int code = int(status);
    // The base hears some of them as communication errors.
    NoteSensorStatus(status);
    // Code 5 is handled only here and never reaches the base view or the controller; the warning
    // is repainted once, when it first appears.
    if (code == 5) {
        // The temperature warning needs neither the view base nor the controller.
        m_pLaserStatus->ShowTemperatureWarning(true);
        if (!m_pLaserPosition->m_bWarningShown) {
            m_pLaserPosition->m_bWarningShown = true;
            m_pLaserPosition->Repaint();
        }
    } else {
        // An unknown sensor and a sensor error count as a communication error.
        const CMDCommon::EDeviceStatus passed = (code == 10 || code == 31) ? CMDCommon::EDeviceStatus(8) : status;
        CMSMeasurementView::UpdateDeviceStatus(passed);
        controller->ProcessDeviceStatus(passed);
    }
    // Read after the controller has handled the status, which may itself have ended the run.
    const bool measuring = controller->IsMeasurementInProgress();

    // The cable is probed only when no detection, measurement, message box or modal window is in
    // progress.
    auto probeCable = [this, measuring]() {
        if (!IsAutodetectionInProgress() && !CJXSensorApplication::CableAutodetectionInProgress() && !measuring
            && !CJXMessageBox::IsVisible() && !CJXModalWindow::IsModalWindowInUse())
            ProbeCableDevice();
    };

    switch (code) {
    case 3:
        // Code 3 during a measurement returns before the spot and status-bar updates at the end.
        if (measuring)
            return;
        if (IsBluetoothCommunication()) {
            m_pLaserStatus->SetCustomErrorStatus();
            m_pLaserStatus->SetText(CITranslator::Str(1850), false);
        }
        break;
    case 4:
        m_pLaserStatus->SetText(CITranslator::Str(1851), false);
        break;
    // Only code 8 checks for an unknown Bluetooth sensor; codes 8 and 10 both disconnect, probe
    // and show the sensor error.
    case 8:
    case 10:
        if (code == 8)
            CheckPossibleUnknownSensorOnBluetooth();
        m_pMeasurementStatus->SetSensorConnected(false);
        m_bSensorAngleValid = false;
        // The probe first: while it runs the bar says the sensor is looked for.
        probeCable();
        SensorLost(SensorErrorText(1853));
        break;
    case 9:
        // Codes 9, 11, 14 and 36 each show their own text and abandon the run.
        SensorLost(1853);
        AbandonMeasurement();
        break;
    case 11:
        SensorLost(1854);
        AbandonMeasurement();
        break;
    case 13:
        m_pLaserStatus->SetText(CITranslator::Str(270), false);
        m_pLaserStatus->SetStatus(CMDCommon::ELaserPosition(2), false);
        break;
    case 14:
        SensorLost(272);
        AbandonMeasurement();
        break;
    // Code 31 also marks a possibly unknown Bluetooth sensor, which stretches the hint to 100
    // seconds instead of 5.
    case 31:
        m_pMeasurementStatus->SetSensorConnected(false);
        m_bSensorAngleValid = false;
        probeCable();
        SensorLost(SensorErrorText(1853));
        MarkPossibleUnknownSensorWhenBluetoothUsed();
        // The probe may find the cable's sensor to be of another family,
        // which the program then takes: not unsupported.
        if (!IsCableProbeRunning())
            ShowHintWarning(CITranslator::Str(2649), IsPossiblyUnknownSensorOnBluetooth() ? 100 : 5);
        break;
    case 36:
        SensorLost(1855);
        AbandonMeasurement();
        break;
    // Codes 37 to 39 put both laser widgets back to initializing and abandon the run.
    case 37:
    case 38:
    case 39:
        m_pLaserStatus->SetInitializing();
        m_pLaserPosition->SetInitializing();
        AbandonMeasurement();
        break;
    default:
        break;
    }
    // Every code except 40 tells an open adjustment popup that there is no spot.
    if (code != 40)
        EmitUndefinedSpot();
    UpdateStatusMessage();
}

void CSHMeasurement::UpdateSensorChanged(QString)
{
    // The laser view's maximum is half the sensor's area at LASER_POSITION_END, so the widget's
    // scale runs from -half to +half; without a device interface the old maximum stays.
    if (CMDDeviceInterface* device = GetCurrentOvalController()->GetDeviceInterface())
        m_pLaserPosition->SetDisplayMaxValues(device->GetAreaWidth(CMDCommon::LASER_POSITION_END) / 2.0,
            device->GetAreaHeight(CMDCommon::LASER_POSITION_END) / 2.0);
    m_pLaserPosition->SetAutoSensorName();
    const int type = CSHTrainController::GetCurrentDeviceType();
    m_pMeasurementStatus->SetLaserPixmap(int(type == DEVICE_GYRENTA   ? kDialPictureGyrenta
            : type == DEVICE_VESK_GYR                                ? kDialPictureVeskGyr
                                                                     : kDialPictureDefault));
}

// Goes to the current controller's model only, and does nothing without one.
void CSHMeasurement::UpdateSensorSerialNumber(const QString& serialNumber)
{
    if (CSHMeasurementOvalModel* model = GetCurrentModel())
        model->SetSensorSerialNumber(serialNumber);
}

// The window's object name is passed along with the sensor and laser serial numbers and dates.
void CSHMeasurement::UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
    const QString& laserSerialNumber, const QString& laserCalibrationDate)
{
    CheckCalibrationDate(objectName(), serialNumber, calibrationDate, laserSerialNumber, laserCalibrationDate);
}

// ---- points and results --------------------------------------------------------

void CSHMeasurement::OnMeasurementPoint(const CMDSensorPointData& point)
{
    // Takes a point into the current model during a measurement; unusable or angle-less points
    // only change the state and texts.
    const CMDSensorPointData::EPlaneNumber first = CMDSensorPointData::PLANE_NUMBER_0;
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    const int position = int(point.m_aeLaserPosition[0]);
    // Unusable when the first laser status is not clear, the position is 1, 2, 3 or 6, or both x
    // and y are undefined; one undefined coordinate alone still passes here.
    const bool unusable = !point.m_aLaserStatus[0].IsClear() || position == 1 || position == 2 || position == 3
        || position == 6 || (MeasurementUndefined(point.GetX(first)) && MeasurementUndefined(point.GetY(first)));
    if (unusable) {
        // In static and oval modes the controller's message is added to the hint, except text
        // 1938, which is dropped; sweep and pass ignore such points silently.
        if (IsStaticOrOval()) {
            QString message = controller->GetMessage();
            if (message == CITranslator::Str(1938))
                message.clear();
            else
                CJXStatusBarWidget::TranlateKeyPixampsToText(message);
            controller->SetState(CJXMeasurementController::SMS_MEASURING);
            ShowHintWarning(CITranslator::Str(1932) + message, kMeasurementHintSeconds);
        }
        return;
    }

    CSHMeasurementOvalModel* model = controller->GetModel();
    // Points arriving with no model or outside a measurement only refresh the status bar.
    if (!model || !controller->IsMeasurementInProgress()) {
        UpdateStatusMessage();
        return;
    }
    const double angle = point.GetAngle(first);
    if (MeasurementUndefined(angle)) {
        // A point without its rotation angle cannot extend the measurement.
        controller->SetState(CJXMeasurementController::SMS_MEASURING);
        UpdateStatusMessage();
        return;
    }

    const bool twoPlanes = IsTwoPlaneSensor();
    // One-plane sensors store zeros for the second plane.
    const CBMeasuredPoint measured(point.GetX(first), point.GetY(first),
        twoPlanes ? point.GetX(CMDSensorPointData::PLANE_NUMBER_1) : 0.0,
        twoPlanes ? point.GetY(CMDSensorPointData::PLANE_NUMBER_1) : 0.0, angle);
    model->AddMeasuredPoint(measured, true);
    // The dial marks the angle the model recorded last, which may differ from the raw angle of
    // this point.
    m_pMeasurementStatus->SetMeasuredPoint(model->GetLastPointAngle(), Qt::black);

    // The range is redrawn when this point widened it, or whenever a range already exists.
    const bool grown = controller->UpdateAngleRange(angle);
    if (grown || controller->GetAngleRange() > 0.0) {
        model->SetAngles(model->GetAngles());
        if (IsStaticOrOval())
            m_pMeasurementStatus->SetMeasurementDirection(model->GetMeasurement().GetMeasurementDirection());
        // A static range of exactly 315 degrees is drawn as the full 0 to 360 circle; any other
        // value uses the controller's start and end angles.
        if (m_eMeasurementMode == MODE_STATIC && controller->GetAngleRange() == 315.0)
            m_pMeasurementStatus->SetMeasuredRange(0.0, 360.0, controller->GetQualityColor());
        else
            m_pMeasurementStatus->SetMeasuredRange(
                controller->GetStartAngle(), controller->GetEndAngle(), controller->GetQualityColor());
    }
    // The model always gets the controller's range, even when no redraw happened above.
    model->SetRotationAngle(controller->GetAngleRange());
    ShowPointsCaption();

    controller->SetState(CJXMeasurementController::SMS_MEASURING);
    // The model's own hint is preferred; text 1875 is shown when it has none.
    QString hint = model->GetHintText();
    if (hint.isEmpty())
        hint = CITranslator::Str(1875);
    ShowHintMessage(hint, kPointHintSeconds);
}

// The ellipse result and the closest averaging index are stored together, so the model records the
// averaging in use when the ellipse arrived.
void CSHMeasurement::OnEllipseMeasurement(const CMDSensorEllipseData& ellipse)
{
    CSHMeasurementOvalModel* model = GetCurrentModel();
    if (!model)
        return;
    model->SetEllipseData(ellipse);
    model->SetSensorAveragingIndex(
        CJXSensorApplication::GetClosestAveragingIndex(CJXSensorApplication::Averaging()));
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(1856));
}

// Replaces the model's angles with the sensor's list, redraws the dial, colours the range by
// quality and then shows the result.
void CSHMeasurement::OnAngleDistribution(const Q3ValueList<double>& angles)
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    CSHMeasurementOvalModel* model = controller->GetModel();
    // Without a model the run is only marked finished.
    if (!model) {
        ShowMeasurementResult();
        return;
    }
    // The model takes a QLinkedList, so the Q3ValueList is copied element by element.
    QLinkedList<double> list;
    for (double angle : angles)
        list.append(angle);
    model->SetAngles(list);
    m_pMeasurementStatus->RepaintEmptyWidget(true);
    CBBrixelMeasurement& measurement = model->GetMeasurement();
    if (IsStaticOrOval())
        m_pMeasurementStatus->SetMeasurementDirection(measurement.GetMeasurementDirection());
    if (IsSweepOrPass()) {
        // A sweep's angles are the whole degrees it covered: one tick each
        // would blacken the dial.
        QList<double> covered;
        for (double angle : model->GetAngles())
            covered.append(angle);
        m_pMeasurementStatus->SetMeasuredSectors(covered, Qt::black);
    } else {
        for (double angle : model->GetAngles())
            m_pMeasurementStatus->SetMeasuredPoint(angle, Qt::black);
    }

    // The range stays white when the measurement has no rotation angles, and also for quality
    // values other than 0, 1 and 2.
    const int quality = int(measurement.GetQuality(15));
    const int count = measurement.GetRotationAngles().count();
    const double start = measurement.GetRotateStartAngle(0);
    const double end = measurement.GetRotateEndAngle(0);
    QColor colour(Qt::white);
    if (count > 0) {
        switch (quality) {
        case 0:
            colour = QColor(Qt::red);
            // Quality 0 marks the evaluation failed before ShowMeasurementResult, so it reports a
            // failure.
            model->SetEvaluationFailed();
            break;
        case 1:
            colour = QColor(Qt::yellow);
            break;
        case 2:
            colour = QColor(Qt::green);
            break;
        default:
            break;
        }
    }
    m_pMeasurementStatus->SetMeasuredRange(start, end, colour);
    // The controller's range follows the measurement's own start and end, replacing what the live
    // points built.
    controller->SetAngleRange(start, end);
    ShowPointsCaption();
    ShowMeasurementResult();
}

// Intentionally empty: the finished state and outcome are set in ShowMeasurementResult.
void CSHMeasurement::OnMeasurementFinished() { }

// Sets the finished state on every path, then shows the outcome in the status bar and as a hint.
void CSHMeasurement::ShowMeasurementResult()
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    CSHMeasurementOvalModel* model = controller->GetModel();
    if (!model) {
        // Without a model there is no outcome to show.
        controller->SetState(CJXMeasurementController::SMS_FINISHED);
        return;
    }
    // The finished state comes before the outcome's texts: its change
    // refreshes the status bar, which would otherwise hide the outcome.
    if (!model->ModelStop() && IsSweepOrPass()) {
        // In sweep or pass a model that refuses to stop gets its own texts instead of the
        // evaluation outcome; in static and oval ModelStop's answer is ignored, though it is still
        // called.
        controller->SetState(CJXMeasurementController::SMS_FINISHED);
        ShowHintWarning(CITranslator::Str(1926), kMeasurementHintSeconds);
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(1927));
        return;
    }
    controller->SetState(CJXMeasurementController::SMS_FINISHED);
    if (model->IsEvaluationFailed()) {
        const CBBrixelMeasurement& m = model->GetMeasurement();
        const bool undefinedEllipse = MeasurementUndefined(m.GetARealPart())
            || MeasurementUndefined(m.GetAImaginaryPart()) || MeasurementUndefined(m.GetBRealPart())
            || MeasurementUndefined(m.GetBImaginaryPart()) || MeasurementUndefined(m.GetKRealPart())
            || MeasurementUndefined(m.GetKImaginaryPart());
        // The range is redrawn red only when the ellipse has no measured points and at least one
        // of the A, B or K parts is undefined.
        if (m.GetEllipse().GetNumberOfMeasuredPoints(true) == 0 && undefinedEllipse)
            m_pMeasurementStatus->SetMeasuredRange(controller->GetStartAngle(), controller->GetEndAngle(), Qt::red);
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(2783));
        ShowHintWarning(CITranslator::Str(1936), kMeasurementHintSeconds);
    } else {
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(1856));
    }
}

// ---- laser adjustment -------------------------------------------------------------

void CSHMeasurement::slotShowLaserAdjustmentPopup()
{
    // No automatic popup once the result is stored or the evaluation has failed.
    CSHMeasurementOvalModel* model = GetCurrentModel();
    if (model && (model->IsStored() || model->IsEvaluationFailed()))
        return;
    if (CJXModalWindow::IsModalWindowInUse() || !m_bLaserAdjustmentAllowed || m_bSensorSelectionShown)
        return;
    // Cleared before showing, so later bad readings post no second popup until laser positions 4
    // or 5 or WindowOpen allow it again.
    m_bLaserAdjustmentAllowed = false;
    ShowLaserAdjustmentPopup(true);
}

// `automatic` means a sensor event opened it; the menu entry passes false and skips the menu,
// popup, details and visibility checks.
void CSHMeasurement::ShowLaserAdjustmentPopup(bool automatic)
{
    // The static laser adjustment flag keeps a second popup from opening while one is shown, and
    // during firmware checks none opens.
    if (CMSSensorUpgradeController::CheckingFirmwareVersionInProgress()
        || CSHMeasurementOvalController::IsLaserAdjustment())
        return;
    if (automatic && (IsMenuShown() || m_bPopupRunning || m_bDetailsShown || !isVisible()))
        return;

    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    CSHMeasurementOvalController::SetLaserAdjustment(true);
    // Only an automatic popup interrupts the controller's current task; both kinds force a fresh
    // sensor state so the popup gets live values.
    if (automatic)
        controller->StopCurrentTaskProcessing();
    controller->ForceSensorStateRefreshing();

    const int type = CSHTrainController::GetCurrentDeviceType();
    CJXPrismAdjustPopUp* popup = new CJXPrismAdjustPopUp(this,
        type == DEVICE_GYRENTA         ? CJXPrismAdjustPopUp::VIEW_MODE_GYRENTA
            : type == DEVICE_VESK_GYR ? CJXPrismAdjustPopUp::VIEW_MODE_DORV
                                      : CJXPrismAdjustPopUp::VIEW_MODE_PRISM);
    // Without a device interface the popup keeps its own default half ranges.
    if (CMDDeviceInterface* device = controller->GetDeviceInterface()) {
        popup->m_dXHalfRange = device->GetAreaWidth(CMDCommon::LASER_POSITION_END) / 2.0;
        popup->m_dYHalfRange = device->GetAreaHeight(CMDCommon::LASER_POSITION_END) / 2.0;
    }
    // Both signal arities are connected, so the popup works for one-plane and two-plane sensors
    // alike.
    connect(this, SIGNAL(signalValueChanged(double, double)), popup, SLOT(slotPositionChanged(double, double)));
    connect(this, SIGNAL(signalValueChanged(double, double, double, double)), popup,
        SLOT(slotPositionChanged(double, double, double, double)));
    connect(this, SIGNAL(signalLaserStateChanged(CMDCommon::ELaserPosition)), popup,
        SLOT(slotLaserState(CMDCommon::ELaserPosition)));
    // The popup covers the window except a 135-pixel left strip, a 22-pixel top band and a
    // 23-pixel bottom band.
    popup->setGeometry(QRect(QPoint(135, 22), QPoint(width() - 1, height() - 23)));
    UpdateStatusMessage();
    // The popup is used only within this call: after Show returns, its signals are disconnected
    // and it is deleted.
    popup->Show(automatic);

    disconnect(this, SIGNAL(signalValueChanged(double, double)), popup, SLOT(slotPositionChanged(double, double)));
    disconnect(this, SIGNAL(signalValueChanged(double, double, double, double)), popup,
        SLOT(slotPositionChanged(double, double, double, double)));
    disconnect(this, SIGNAL(signalLaserStateChanged(CMDCommon::ELaserPosition)), popup,
        SLOT(slotLaserState(CMDCommon::ELaserPosition)));
    if (automatic)
        m_bSkipNextLaserPosition = true;
    delete popup;

    // Fetched again because the sensor may have changed while the popup was open.
    GetCurrentOvalController()->ForceSensorStateRefreshing();
    CSHMeasurementOvalController::SetLaserAdjustment(false);
    UpdateStatusMessage();
}

// Ends every adjustment popup that is a child of this window, hiding it and leaving its modal loop
// with -1.
void CSHMeasurement::CloseLaserAdjustmentPopups()
{
    for (CJXPrismAdjustPopUp* popup : findChildren<CJXPrismAdjustPopUp*>()) {
        if (popup->isVisible())
            popup->hide();
        if (popup->IsModalWindowActive())
            popup->ModalExit(-1);
    }
}

// ---- sensor events and sensor change ---------------------------------------------

void CSHMeasurement::OnSensor(long interfaceId, long taskId, CJXValueSet values, bool done)
{
    // A cable autodetection reply is handled here and not passed to the controller.
    if (taskId == CJXSensorApplication::AutodetectionEventId()) {
        const int result = CJXSensorApplication::ParseCableAutodetection();
        // A probe that took no sensor gives the searching text back to the
        // error it stood for.
        const bool taken = result != CJXSensorApplication::NO_DETECTED_TYPE && result != 0;
        // A probe result taken back, or a probe that found no sensor while the searching text is
        // shown, restores the sensor error text.
        if (TakeCableProbeResult() || (!taken && IsSearchingText(m_pLaserStatus->GetText())))
            SensorLost(SensorErrorText(1853));
        // The probe has ended: the status line no longer says that the
        // sensor is being looked for.
        UpdateStatusMessage();
        // Nothing found, or result 0 (with an information box), keeps the current sensor and only
        // updates the detection state.
        if (result == CJXSensorApplication::NO_DETECTED_TYPE) {
            UpdateAutodetectionStatusChanged(taskId);
            return;
        }
        if (result == 0) {
            CJXMessageBox::Info(this, CITranslator::Str(3377), 5, false);
            UpdateAutodetectionStatusChanged(taskId);
            return;
        }
        // Result 2 becomes coupling sensor type 1, 14 becomes 6, and any other detected result
        // becomes 3; then the dimensions screen opens with the sensor-changed marker.
        CSHTrainController::SetCouplingsSensorType(result == 2 ? 1 : result == 14 ? 6 : 3);
        CJXMessageBox::Info(
            this, CITranslator::Str(3376).arg(CITranslator::Str(SensorNameText(result))), kSensorBoxSeconds, false);
        SwitchTo(WINDOW_DIMENSIONS, QVariantList { WINDOW_MEASUREMENT, QString::fromLatin1("sensorchanged") });
        return;
    }
    // An averaging reply is handled once: the event id goes back to AVERAGING_REFUSED at once, so
    // a repeated reply with the old id falls through to the controller branch.
    if (taskId == CJXSensorApplication::AveragingEventId()) {
        CJXSensorApplication::AveragingEventId(CJXSensorApplication::AVERAGING_REFUSED);
        const double averaging = CJXSensorApplication::CheckAveraging();
        if (MeasurementUndefined(averaging))
            return;
        ShowHintMessage(CITranslator::Str(3394).arg(GetFormattedAveraging(averaging)), Qt::BottomRightCorner,
            kPointHintSeconds);
        m_pLaserStatus->StopAnimation();
        m_pLaserStatus->SetAveraging(averaging);
        m_pLaserStatus->StartAnimation();
        UpdateStatusMessage();
        CSHMeasurementOvalController* controller = GetCurrentOvalController();
        controller->SetAveragingLevel(averaging);
        controller->ForceSensorStateRefreshing();
        // Only static and oval store the averaging in the train; sweep and pass take theirs from
        // index 0 in slotSetStartingAveraging.
        if (IsStaticOrOval())
            StoreAveragingLevel(averaging);
        return;
    }
    // While the cable is searched no sensor averages: the bar keeps its room for the search.
    m_pLaserStatus->ShowAveragingIcon(
        !IsCableProbeRunning() && IsSensorEventEmpty(interfaceId, taskId, values));
    // Every other event goes to the current controller.
    GetCurrentOvalController()->OnSensorEvent(interfaceId, taskId, values, done);
}

void CSHMeasurement::ChangeSensor(int id)
{
    // The family is compared before and after the base change; the same family only refreshes the
    // name.
    const int before = CSHTrainController::GetCurrentDeviceType();
    CMSMeasurementView::ChangeSensor(id);
    ApplySensorAveraging();
    const int after = CSHTrainController::GetCurrentDeviceType();
    if (after == before) {
        m_pLaserPosition->SetAutoSensorName();
        return;
    }
    // A new family changes the couplings' sensor type and sends the user to the dimensions screen,
    // with a different box when the coupling's distances are missing.
    CSHTrainController::SetSensorTypeFromDeviceType(after);
    if (!CSHTrainController::AreCurrentCouplingDistancesDefined())
        CJXMessageBox::Info(this, CITranslator::Str(1957), kSensorBoxSeconds, false);
    else
        CJXMessageBox::Info(
            this, CITranslator::Str(3396).arg(CITranslator::Str(SensorNameText(after))), kSensorBoxSeconds, false);
    SwitchTo(WINDOW_DIMENSIONS, QVariantList { WINDOW_MEASUREMENT, QString::fromLatin1("sensorchanged") });
}

// Re-runs the starting averaging choice for the newly chosen sensor.
void CSHMeasurement::ApplySensorAveraging()
{
    slotSetStartingAveraging();
}

// ---- keys, menu and navigation ------------------------------------------------------

namespace {

// Pictures for the yes and no buttons of the failed-evaluation question in OnHardKey.
constexpr long kPictureYes = 0x04003004;
constexpr long kPictureNo = 0x04003005;

// Null when the train controller singleton has not been created, so helpers can skip work without
// creating it.
CSHTrainController* MeasurementTrains()
{
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                             : nullptr;
}

CBCoupling* MeasurementCoupling()
{
    return CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
}

// Train type 1 is the vertical one; a null train counts as not vertical.
bool MeasurementVerticalTrain(CBTrain* train)
{
    return train && int(train->GetTrainType()) == 1;
}

QIcon MeasurementIcon(long id)
{
    return QIcon(CDSDisplayScheme::GetPixmap(id));
}

// The coupling's number as the user counts them: couplings sit at the odd element indexes.
QString MeasurementCouplingNumber()
{
    // Index 1 shows "1", index 3 shows "2"; with no train controller the number is "1".
    CSHTrainController* trains = MeasurementTrains();
    const int index = trains ? trains->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT) : 1;
    return QString(QChar(char('1' + index / 2)));
}

} // namespace

// Menu key and keys while details are shown go to the window, or are held while a popup runs and
// replayed once it closes.
bool CSHMeasurement::OnHardKey(int key)
{
    if (key == WIDGET_KEY_MENU || m_bDetailsShown) {
        if (m_bPopupRunning) {
            // Handled once when the popup has closed.
            m_iHeldKey = key;
            return true;
        }
        return CSHWindow::OnHardKey(key);
    }
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    bool leaving = false;
    if (controller->IsMeasurementInProgress()) {
        // During a measurement, the third-screen key, or Enter in sweep mode, marks the key as
        // leaving the screen and stops automatic popups.
        if (key == WIDGET_KEY_THIRD_SCREEN || (key == WIDGET_KEY_ENTER && m_eMeasurementMode == MODE_SWEEP)) {
            m_bLaserAdjustmentAllowed = false;
            leaving = true;
        }
    } else if (key == WIDGET_KEY_ENTER && controller->GetState() == CJXMeasurementController::SMS_NOT_READY
        && IsPossiblyUnknownSensorOnBluetooth()) {
        const QString question = CITranslator::Str(1861) + QStringLiteral("\n\n") + CITranslator::Str(3442);
        if (CJXMessageBox::YesNo(this, question, CJXMessageBox::BUTTON_YES, -1) == CJXMessageBox::BUTTON_YES)
            SwitchTo(WINDOW_DIMENSIONS, QVariantList { WINDOW_MEASUREMENT, QString::fromLatin1("changesensor") });
        return true;
    }

    // The controller gets the key first; a third-screen key it handled still leaves the screen
    // while a run or the wait for data continues.
    if (controller->OnHardKey(key)) {
        if (key == WIDGET_KEY_THIRD_SCREEN) {
            m_bLaserAdjustmentAllowed = false;
            if (controller->IsMeasurementInProgress()
                || controller->GetState() == CJXMeasurementController::SMS_MEASURING_WAIT)
                return CSHWindow::OnHardKey(WIDGET_KEY_THIRD_SCREEN);
        }
        return true;
    }
    if (leaving) {
        // Leaving with sensor distances or dimensions missing opens the dimensions screen, with
        // coupling results as the next window.
        if (!CSHTrainController::AreSensorDistancesDefined()
            || CSHTrainController::AreMeasurementDimensionsMissing(MeasurementCoupling())) {
            SwitchTo(WINDOW_DIMENSIONS, QVariant(int(WINDOW_COUPLING_RESULTS)));
            return true;
        }
        return CSHWindow::OnHardKey(key);
    }
    // Leaving for the third screen after a failed evaluation asks first: yes clears the ranges and
    // stays, no leaves, and any other answer stays.
    if (key == WIDGET_KEY_THIRD_SCREEN) {
        CSHMeasurementOvalModel* model = controller->GetModel();
        if (model && model->IsEvaluationFailed()) {
            const int answer = CJXMessageBox::QuestionYesNo(this, CITranslator::Str(3389), int(kPictureYes),
                CITranslator::Str(3390), int(kPictureNo), CITranslator::Str(3391), CJXMessageBox::BUTTON_YES, 30);
            if (answer == CJXMessageBox::BUTTON_YES) {
                m_pMeasurementStatus->ClearMeasuredRanges();
                m_pMeasurementStatus->RepaintEmptyWidget(true);
                ShowHintMessage(CITranslator::Str(3392), kMeasurementHintSeconds);
                return true;
            }
            if (answer == CJXMessageBox::BUTTON_NO)
                return CSHWindow::OnHardKey(WIDGET_KEY_THIRD_SCREEN);
            return true;
        }
    }
    return CSHWindow::OnHardKey(key);
}

// Long key 1 in oval mode offers the firmware update; other keys go to the controller and then to
// the window's hard-key handler.
bool CSHMeasurement::OnNumericKey(int key)
{
    if (m_eMeasurementMode == MODE_OVAL && key == WIDGET_KEY_NUMERIC_LONG_ONE) {
        if (CJXMessageBox::YesNo(QApplication::activeWindow(), CITranslator::Str(3557), CJXMessageBox::BUTTON_YES,
                -1)
            == CJXMessageBox::BUTTON_YES)
            SwitchTo(WINDOW_FIRMWARE_UPDATE, QVariant());
        return true;
    }
    if (GetCurrentOvalController()->OnHardKey(key))
        return true;
    return CSHWindow::OnHardKey(key);
}

// The controller may handle joystick keys first; unhandled ones go to the CJXWindow handler.
bool CSHMeasurement::OnJoystick(int key)
{
    if (GetCurrentOvalController()->OnHardKey(key))
        return true;
    return CJXWindow::OnJoystick(key);
}

// Long joystick presses are always consumed; during a measurement they only warn, and without
// train selection they do nothing.
bool CSHMeasurement::OnJoystickLong(int key)
{
    if (GetCurrentOvalController()->IsMeasurementInProgress()) {
        ShowHintWarning(CITranslator::Str(2346), kMeasurementHintSeconds);
        return true;
    }
    CSHTrainController* trains = MeasurementTrains();
    if (!trains || !trains->IsSelectionTypeAvailable())
        return true;
    StepToCoupling(key);
    return true;
}

// Repeats are consumed so one long press moves just one coupling.
bool CSHMeasurement::OnJoystickLongRepeat(int)
{
    return true;
}

// Same checks as a long press, but the train test comes first and the step goes to the next
// element without cycling.
void CSHMeasurement::SwitchToNextElement()
{
    CSHTrainController* trains = MeasurementTrains();
    if (!trains || !trains->IsSelectionTypeAvailable())
        return;
    if (GetCurrentOvalController()->IsMeasurementInProgress()) {
        ShowHintWarning(CITranslator::Str(2346), kMeasurementHintSeconds);
        return;
    }
    StepToCoupling(0);
}

// Only long left, long right and key 0 move; key 0 ends early when GoToNextElement stays on the
// same coupling.
void CSHMeasurement::StepToCoupling(int key)
{
    CSHTrainController* trains = MeasurementTrains();
    if (!trains)
        return;
    // Taken before the move so that a change of sensor family stops the controller that was
    // running.
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    CBCoupling* before = MeasurementCoupling();
    const int typeBefore = CSHTrainController::GetCouplingDeviceType(before);
    if (key == WIDGET_KEY_LONG_LEFT) {
        trains->SelectPreviousElementCyclic();
    } else if (key == WIDGET_KEY_LONG_RIGHT) {
        trains->SelectNextElementCyclic();
    } else if (key == 0) {
        trains->GoToNextElement();
        if (MeasurementCoupling() == before)
            return;
    } else {
        return;
    }

    const bool typeChanged = CSHTrainController::GetCouplingDeviceType(MeasurementCoupling()) != typeBefore;
    // A new family stops the old controller and aborts its device, warning the user unless a
    // Bluetooth scan is already reported.
    if (typeChanged) {
        controller->ControllerStop();
        if (CMDDeviceInterface* device = controller->GetDeviceInterface()) {
            if (!CheckBTScanningAndWarnIfInProgress())
                CJXHintWidget::ShowWarning(QApplication::activeWindow(), CITranslator::Str(2507), false,
                    kMeasurementHintSeconds, false);
            device->Abort();
        }
        m_pLaserStatus->SetInitializing();
        m_pLaserPosition->SetInitializing();
    }
    CSHTrainController::SelectDeviceForCurrentCoupling();
    // With distances missing the dimensions screen opens and the mode setup below is skipped; it
    // runs again when the screen returns.
    if (!CSHTrainController::AreCurrentCouplingDistancesDefined()) {
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1957), kMeasurementHintSeconds, false);
        SwitchTo(WINDOW_DIMENSIONS, QVariant(int(WINDOW_MEASUREMENT)));
        return;
    }
    ShowHintMessage(CITranslator::Str(1814).arg(MeasurementCouplingNumber()), kMeasurementHintSeconds);
    // Only a family change starts a controller here; otherwise the running one stays.
    if (typeChanged) {
        GetCurrentOvalController()->ControllerStart();
        UpdateSensorChanged(QString());
    }
    SetupMeasurementMode(false);
    OnLanguageChange();
}

// Every menu entry is offered, so the entry conditions in InitializeMenu rest on the other tests
// alone.
bool CSHMeasurement::OffersMenuEntry(int) const
{
    return true;
}

// Builds the menu from the current state: measuring shows point, range, averaging and end entries;
// otherwise navigation, adjustment, modes, start, view, averaging and sensor entries.
void CSHMeasurement::InitializeMenu(CJXMenu& menu)
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    const CJXMeasurementController::ESampleMeasurementState state = controller->GetState();
    const bool measuring = controller->IsMeasurementInProgress();
    const bool waiting = state == CJXMeasurementController::SMS_MEASURING_WAIT;
    const bool twoPlane = IsTwoPlaneSensor();
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    CBCoupling* coupling = MeasurementCoupling();
    bool startAdded = false;
    bool endAdded = false;

    if (measuring) {
        // Taking points and the extended range need static or oval mode and no wait for data.
        if (IsStaticOrOval() && !waiting) {
            menu.AddItem(MENU_TAKE_POINT, CITranslator::Str(1820), CITranslator::Str(1821),
                MeasurementIcon(0x08009014), 0x08009014, 1);
            if (OffersMenuEntry(MENU_EXTENDED_RANGE))
                menu.AddItem(MENU_EXTENDED_RANGE, CITranslator::Str(2175), CITranslator::Str(2176),
                    MeasurementIcon(0x08009028), 0x08009028, 2);
        }
        if (IsStaticOrOval() && twoPlane)
            menu.AddItem(MENU_AVERAGING, CITranslator::Str(1832), CITranslator::Str(1833),
                MeasurementIcon(0x0800901B), 0x0800901B, 6);
        // While waiting for data the end entry is missing, so no default entry is set.
        if (!waiting) {
            menu.AddItem(MENU_END_MEASUREMENT, CITranslator::Str(1822), CITranslator::Str(1823),
                MeasurementIcon(0x08009018), 0x08009018, 3);
            endAdded = true;
        }
    } else {
        // Next coupling needs more than one coupling in the train.
        if (train && train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_COUPLING) > 1
            && OffersMenuEntry(MENU_NEXT_COUPLING))
            menu.AddItem(MENU_NEXT_COUPLING, CITranslator::Str(1824), CITranslator::Str(1825),
                MeasurementIcon(0x0800901A), 0x0800901A, 1);
        if (twoPlane)
            menu.AddItem(MENU_LASER_ADJUSTMENT, CITranslator::Str(3275), CITranslator::Str(3276),
                MeasurementIcon(0x08009016), 0x08009016, 2);
        else
            menu.AddItem(MENU_LASER_ADJUSTMENT, CITranslator::Str(1826), CITranslator::Str(1827),
                MeasurementIcon(0x08009016), 0x08009016, 2);
        if (train && !MeasurementVerticalTrain(train))
            menu.AddItem(MENU_MODES, CITranslator::Str(1828), CITranslator::Str(1829), MeasurementIcon(0x04000031),
                0x04000031, 3);
        // Start is offered when ready or finished, or in pass mode when not ready but after a
        // usable reading.
        if (state == CJXMeasurementController::SMS_READY || state == CJXMeasurementController::SMS_FINISHED
            || (m_eMeasurementMode == MODE_PASS && state == CJXMeasurementController::SMS_NOT_READY
                && m_bSensorAngleValid)) {
            startAdded = OffersMenuEntry(MENU_START_MEASUREMENT);
        }
        if (startAdded) {
            menu.AddItem(MENU_START_MEASUREMENT, CITranslator::Str(1830), CITranslator::Str(1831),
                MeasurementIcon(0x08009017), 0x08009017, 4);
            startAdded = true;
        }
        menu.AddItem(MENU_LASER_VIEW, CITranslator::Str(2344), CITranslator::Str(2345), MeasurementIcon(0x08009021),
            0x08009021, 5);
        if (IsStaticOrOval())
            menu.AddItem(MENU_AVERAGING, CITranslator::Str(1832), CITranslator::Str(1833),
                MeasurementIcon(0x0800901B), 0x0800901B, 6);
        const long selection = GetSensorSelectionPixmapId();
        menu.AddItem(MENU_SENSOR_SELECTION, CITranslator::Str(1834), CITranslator::Str(1835),
            MeasurementIcon(selection), selection, 7);
        if (train && coupling) {
            const bool horizontal = !MeasurementVerticalTrain(train);
            const auto ticked = [this](int mode) { return m_eMeasurementMode == mode ? Qt::Checked : Qt::Unchecked; };
            // Without entry 6 (a vertical train) the sub-entries are not added.
            if (horizontal) {
                menu.AddCheckableSubItem(MENU_MODE_SWEEP, MENU_MODES, CITranslator::Str(1840),
                    CITranslator::Str(1841), MeasurementIcon(0x08009013), ticked(MODE_SWEEP), 0x08009013, 1);
                menu.AddCheckableSubItem(MENU_MODE_OVAL, MENU_MODES, CITranslator::Str(1838),
                    CITranslator::Str(1839), MeasurementIcon(0x08009011), ticked(MODE_OVAL), 0x08009011, 2);
            }
            menu.AddCheckableSubItem(MENU_MODE_STATIC, MENU_MODES, CITranslator::Str(1836), CITranslator::Str(1837),
                MeasurementIcon(0x08009012), ticked(MODE_STATIC), 0x08009012, 3);
            if (horizontal && twoPlane && OffersMenuEntry(MENU_MODE_PASS))
                menu.AddCheckableSubItem(MENU_MODE_PASS, MENU_MODES, CITranslator::Str(3322),
                    CITranslator::Str(3323), MeasurementIcon(0x08009015), ticked(MODE_PASS), 0x08009015, 4);
        }
    }
    CSHMeasurementOvalModel* model = controller->GetModel();
    // Details need a stored result and room, seven entries at most; pipe strain needs no run, a
    // last measurement that is not a move, and six entries at most.
    if (model && model->IsStored() && menu.GetItemCount() <= 7 && OffersMenuEntry(MENU_DETAILS))
        menu.AddItem(MENU_DETAILS, CITranslator::Str(1886), CITranslator::Str(1887), MeasurementIcon(0x0800902C),
            0x0800902C, 8);
    if (!measuring && CSHTrainController::IsLastMeasurementNotMove() && menu.GetItemCount() <= 6
        && OffersMenuEntry(MENU_PIPE_STRAIN))
        menu.AddItem(MENU_PIPE_STRAIN, CITranslator::Str(3139), CITranslator::Str(3140),
            MeasurementIcon(0x08013009), 0x08013009, 9);
    // Start wins over end as the default entry when both flags were set.
    if (startAdded)
        menu.SetDefaultItem(MENU_START_MEASUREMENT);
    else if (endAdded)
        menu.SetDefaultItem(MENU_END_MEASUREMENT);
}

// The controller gets each menu choice first; the switch handles only what it leaves.
void CSHMeasurement::OnMenu(int id)
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    if (controller->OnSoftKey(id))
        return;
    const bool waiting = controller->GetState() == CJXMeasurementController::SMS_MEASURING_WAIT;
    const bool twoPlane = IsTwoPlaneSensor();
    switch (id) {
    case MENU_EXTENDED_RANGE:
        if (!waiting)
            ShowWideroamPopup();
        return;
    case MENU_NEXT_COUPLING:
        SwitchToNextElement();
        return;
    case MENU_LASER_ADJUSTMENT:
        ShowLaserAdjustmentPopup(false);
        return;
    case MENU_LASER_VIEW:
        // The XY view may change the averaging only in static and oval modes; two-plane sensors
        // get their own XY view.
        CMSXYViewController::AllowAveragingChange(IsStaticOrOval());
        SwitchTo(twoPlane ? CSHWindowManager::WINDOW_XY_VIEW_GYRENTA : CSHWindowManager::WINDOW_XY_VIEW,
            QVariant());
        return;
    case MENU_AVERAGING:
        if (IsStaticOrOval()) {
            // An undefined choice leaves averaging unchanged and only refreshes the status bar.
            const double averaging = AveragingSelection(false);
            if (!MeasurementUndefined(averaging)) {
                ApplyAveraging(averaging);
                ShowHintMessage(CITranslator::Str(3393).arg(GetFormattedAveraging(averaging)), Qt::BottomRightCorner, 1);
                StoreAveragingLevel(averaging);
            }
            UpdateStatusMessage();
        }
        return;
    case MENU_SENSOR_SELECTION:
        // The flag suppresses status-bar updates and automatic popups while the selection is open.
        m_bSensorSelectionShown = true;
        ShowSensorSelection();
        m_bSensorSelectionShown = false;
        return;
    case MENU_DETAILS:
        ShowMeasurementDetails();
        return;
    case MENU_PIPE_STRAIN:
        StartPipeStrainMeasurement();
        return;
    case MENU_MODE_STATIC:
        ShowHintMessage(CITranslator::Str(1811), kMeasurementHintSeconds);
        ChangeMeasurementMode(MODE_STATIC);
        return;
    case MENU_MODE_OVAL:
        ShowHintMessage(CITranslator::Str(1812), kMeasurementHintSeconds);
        ChangeMeasurementMode(MODE_OVAL);
        return;
    case MENU_MODE_SWEEP:
        ShowHintMessage(CITranslator::Str(1813), kMeasurementHintSeconds);
        ChangeMeasurementMode(MODE_SWEEP);
        return;
    case MENU_MODE_PASS:
        // Pass is accepted only with a two-plane sensor, as in the menu.
        if (twoPlane) {
            ShowHintMessage(CITranslator::Str(3315), kMeasurementHintSeconds);
            ChangeMeasurementMode(MODE_PASS);
        }
        return;
    default:
        CSHWindow::OnMenu(id);
        return;
    }
}

void CSHMeasurement::ShowSensorSelection()
{
    CMSMeasurementView::ShowSensorSelection();
    UpdateStatusMessage();
}

// Sends the key held by OnHardKey once and clears it; zero means no key is held.
void CSHMeasurement::ReplayHeldKey()
{
    if (!m_iHeldKey)
        return;
    const int key = m_iHeldKey;
    m_iHeldKey = 0;
    CJXWidgetInterface::SendKeyEvent(this, key, 1);
}

void CSHMeasurement::ShowWideroamPopup()
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    CSHMeasurementOvalModel* model = controller->GetModel();
    // Only one popup at a time, and none during firmware checks, without a model or while waiting
    // for data.
    if (CMSSensorUpgradeController::CheckingFirmwareVersionInProgress() || !model || m_bPopupRunning
        || controller->GetState() == CJXMeasurementController::SMS_MEASURING_WAIT)
        return;
    // Held keys wait while this flag is set and are replayed after the popup and the status
    // refresh.
    m_bPopupRunning = true;
    const QRect area(QPoint(0, 0), QPoint(width() - 1, height() - 1));
    const int type = CSHTrainController::GetCurrentDeviceType();
    if (type == DEVICE_GYRENTA || type == DEVICE_VESK_GYR) {
        CSHWideroamGyrentaPopUp popup(this, model, type == DEVICE_VESK_GYR, false);
        popup.setGeometry(area);
        popup.Exec();
    } else {
        CSHWideroamPopUp popup(this, model, false);
        popup.setGeometry(area);
        popup.Exec();
    }
    m_bPopupRunning = false;
    UpdateStatusMessage();
    ReplayHeldKey();
}

void CSHMeasurement::ShowMeasurementDetails()
{
    CSHMeasurementOvalModel* model = GetCurrentModel();
    // Details need a stored result and no open adjustment popup, and show the coupling's newest
    // measurement unless its type is 3.
    if (!model || CSHMeasurementOvalController::IsLaserAdjustment() || !model->IsStored())
        return;
    CBCoupling* coupling = MeasurementCoupling();
    if (!coupling || coupling->GetNumberOfMeasurements() <= 0)
        return;
    CBBaseMeasurement* newest = coupling->GetMeasurementAt(coupling->GetNumberOfMeasurements() - 1);
    if (!newest || int(newest->GetMeasurementType()) == 3)
        return;
    m_bDetailsShown = true;
    CSHMeasurementDetailsPopUp popup(this);
    popup.Exec(newest);
    m_bDetailsShown = false;
}

void CSHMeasurement::StartPipeStrainMeasurement()
{
    // Opens only after a last measurement that is not a move; missing distances go to the
    // dimensions screen first, with pipe strain next.
    if (!CSHTrainController::IsLastMeasurementNotMove())
        return;
    if (CSHTrainController::AreCurrentCouplingDistancesDefined()) {
        SwitchTo(WINDOW_PIPE_STRAIN, QVariant());
        return;
    }
    CJXMessageBox::Warn(this, CITranslator::Str(2623), -1, false);
    SwitchTo(WINDOW_DIMENSIONS, QVariant(int(WINDOW_PIPE_STRAIN)));
}

void CSHMeasurement::OnQuitApplication(bool force)
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    // A forced quit skips the question; a confirmed cancel quits without force.
    if (!force && controller->IsMeasurementInProgress()) {
        // No time-out: cancelling throws the readings away.
        if (CJXMessageBox::YesNo(this, CITranslator::Str(1863), CJXMessageBox::BUTTON_YES, 0)
            == CJXMessageBox::BUTTON_YES) {
            controller->MeasurementCancel();
            CJXWindow::OnQuitApplication(false);
        } else {
            UpdateStatusMessage();
        }
        return;
    }
    CJXWindow::OnQuitApplication(force);
}

void CSHMeasurement::ShowPointsCaption()
{
    // Guards calls that come before the UI exists, such as from OnLanguageChange.
    if (!m_pLaserPosition)
        return;
    m_pLaserPosition->m_sCaption = GetCurrentOvalController()->GetPointsText();
    // The caption is drawn over the background at paint time, so the
    // widget itself must be repainted, not only its background.
    m_pLaserPosition->Repaint();
    m_pLaserPosition->update();
}

void CSHMeasurement::OnLanguageChange()
{
    // The plain title is set first and the window's language hook runs before the
    // coupling-specific title replaces it.
    SetTitle(CITranslator::Str(1815));
    CJXWindow::OnLanguageChange();
    CSHTrainController* trains = MeasurementTrains();
    if (trains && MeasurementCoupling()) {
        // The missing-distances titles are used only for two-plane sensors.
        const bool missing = IsTwoPlaneSensor() && !CSHTrainController::AreCurrentCouplingDistancesDefined();
        const QString number = MeasurementCouplingNumber();
        // With train selection the title shows the coupling number; otherwise it names the mode,
        // and an unknown mode keeps the plain title.
        if (trains->IsSelectionTypeAvailable()) {
            SetTitle(missing ? CITranslator::Str(3316).arg(number) : CITranslator::Str(1816).arg(number));
        } else {
            switch (m_eMeasurementMode) {
            case MODE_SWEEP:
                SetTitle(missing ? CITranslator::Str(3319) : CITranslator::Str(1819));
                break;
            case MODE_STATIC:
                SetTitle(missing ? CITranslator::Str(3318) : CITranslator::Str(1818));
                break;
            case MODE_OVAL:
                SetTitle(missing ? CITranslator::Str(3317) : CITranslator::Str(1817));
                break;
            case MODE_PASS:
                SetTitle(missing ? CITranslator::Str(3320) : CITranslator::Str(3321));
                break;
            default:
                break;
            }
        }
    }
    ShowPointsCaption();
}
