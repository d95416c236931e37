/*
 * Runs the live move screen: while a machine is shifted it shows sensor-driven results either as
 * the feet graph of one direction or as the two-plane all-in-one view, and drives the tolerance
 * LEDs. m_Controller reports move states through a queued signal; HandleState turns each state
 * into popups, laser status and messages, but while a modal popup or question runs a nesting defer
 * counter holds states back and EndDefer replays the state reached if it differs from the one at
 * deferral. Opening runs a chain of timed steps (late initialization, manual angle question,
 * controller start, start check), each dropped if the window was closed or reopened since it was
 * queued. Keys and menu commands branch on whether a move is in progress.
 */
#include "apps/shaft/results/CSHMove.h"

#include "apps/shaft/measure/CSHWideroamGyrentaPopUp.h"
#include "apps/shaft/measure/CSHWideroamPopUp.h"
#include "apps/shaft/results/CSHAllInOneControl.h"
#include "apps/shaft/results/CSHFeetResultsControl.h"
#include "apps/shaft/shell/CSHProfileValues.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBaseValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devscreens/CMSSensorUpgradeController.h"
#include "devscreens/CMSXYViewController.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXModalWindow.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLabelWithBackground.h"
#include "frame/widgets/CJXMiniLaserStatusWidget.h"
#include "frame/widgets/CJXRequiredAngleControl.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QChar>
#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QStackedWidget>
#include <QTimer>
#include <QVariant>
#include <QVariantList>

#include <cmath>
#include <initializer_list>

// Delays of the opening chain in milliseconds; the Edition1 retry delay is used when the hardware
// device type equals kMoveExEdition, the other retry otherwise.
int CSHMove::s_iLateInitializationMs = 100;
int CSHMove::s_iStartCallbackMs = 200;
int CSHMove::s_iStartRetryMs = 1000;
int CSHMove::s_iStartRetryEdition1Ms = 3000;
int CSHMove::s_iRefreshStateDelayMs = 3000;

// Out-of-class definitions of the static const members, needed by the language wherever they are
// odr-used, for example bound to a reference.
const int CSHMove::MIN_UPDATE_INTERVAL;
const int CSHMove::MIN_UPDATE_INTERVAL_KW7;
const int CSHMove::PARAMETER_MOVE_AGAIN;

namespace {

// Sentinel for no value: MoveDefined rejects it, and undefined coordinates and angles are sent as
// this number.
const double kMoveUndefined = -999.666;
// UpdatePointCoordinates treats this exact reading as undefined for device type 2 only.
const double kMoveOutOfRange = -8.192;
const int kMoveHintSeconds = 10;
const int kMoveShortHint = 5;
const int kMoveDimensionsParameter = 5;
const int kMoveExEdition = 1;
const int kMoveAllInOneFont = 265;
const int kMoveAllInOneLargeFont = 266;
const long kMoveTemperaturePicture = 0x0800301B;
const QPoint kMoveTemperatureCorner(278, 126);
// Common menu commands that leave the screen.
const int kMoveMenuFirstScreen = 1345;
const int kMoveMenuFourthScreen = 1348;
// Measurement type and mode of a static sensor measurement.
const int kMoveSensorMeasurement = 6;
const int kMoveStaticMode = 2;

// Exact comparison with the sentinel; NaN and infinities are rejected as well.
bool MoveDefined(double value)
{
    return std::isfinite(value) && value != kMoveUndefined;
}

CSHTrainController* MoveTrains()
{
    // Returns null unless CheckInstance reports a controller, so callers must handle a missing
    // one.
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                             : nullptr;
}

bool MoveVerticalTrain()
{
    CSHTrainController* trains = MoveTrains();
    return trains && trains->IsVerticalTrain();
}

CJXHardwareUnit* MoveHardwareUnit()
{
    return CJXSingleton<CJXHardware>::CheckInstance() ? CJXHardware::GetHardwareUnit() : nullptr;
}

QPixmap MovePicture(long id)
{
    // Id 0 gives an empty pixmap; the sign table uses 0 for formats without a second value, which
    // clears that icon.
    return id ? CDSDisplayScheme::GetPixmap(id) : QPixmap();
}

QIcon MoveIcon(long id)
{
    return QIcon(CDSDisplayScheme::GetPixmap(id));
}

int MoveDeviceType()
{
    return CSHTrainController::GetCurrentDeviceType();
}

// The sensor family's name in the sensor messages.
int MoveSensorNameText(int deviceType)
{
    // Types 1 and 2 have their own texts; every other type shares one.
    return deviceType == 1 ? 3252 : deviceType == 2 ? 3251 : 3558;
}

CJXRequiredAngleControl::EViewModes MoveAngleViewMode()
{
    // Type 2 maps to the Gyrenta view, 14 to the DORV view, anything else to the plain view;
    // MovePrismViewMode uses the same mapping.
    const int type = MoveDeviceType();
    return type == 2 ? CJXRequiredAngleControl::VIEW_GYRENTA
        : type == 14 ? CJXRequiredAngleControl::VIEW_DORV
                     : CJXRequiredAngleControl::VIEW_PLAIN;
}

CJXPrismAdjustPopUp::EViewModes MovePrismViewMode()
{
    const int type = MoveDeviceType();
    return type == 2 ? CJXPrismAdjustPopUp::VIEW_MODE_GYRENTA
        : type == 14 ? CJXPrismAdjustPopUp::VIEW_MODE_DORV
                     : CJXPrismAdjustPopUp::VIEW_MODE_PRISM;
}

bool MoveMachineFixed(CBMachine* machine)
{
    // A machine counts as fixed when it is static or any of its fixations is fixed; null fixations
    // are skipped. SelectMovedMachine uses this to tell which neighbour moves.
    if (machine->IsStatic())
        return true;
    for (long i = 0; i < machine->GetNumberOfFixations(); ++i) {
        CBFixation* fixation = machine->GetFixationAt(i);
        if (fixation && fixation->GetFixed())
            return true;
    }
    return false;
}

// The LED of a laser position; 0 changes nothing.
int MoveLaserLed(int position)
{
    // Off and bad angle share LED_1, both end kinds share LED_2; NONE and any unlisted position
    // give 0.
    switch (position) {
    case CMDCommon::LASER_POSITION_OFF:
    case CMDCommon::LASER_POSITION_BAD_ANGLE:
        return CMSMeasurementView::LED_1;
    case CMDCommon::LASER_POSITION_END:
    case CMDCommon::LASER_POSITION_END_LINEAR:
        return CMSMeasurementView::LED_2;
    case CMDCommon::LASER_POSITION_OK:
        return CMSMeasurementView::LED_3;
    case CMDCommon::LASER_POSITION_CENTERED:
        return CMSMeasurementView::LED_4;
    default:
        return 0;
    }
}

// Sign pictures by coupling format: first value positive and negative,
// second value positive and negative.
struct MoveSignPictures {
    long firstPositive;
    long firstNegative;
    long secondPositive;
    long secondNegative;
};

bool MoveSignPicturesOf(int format, MoveSignPictures& signs)
{
    // False for any unlisted format; UpdateAllInOneSignIcons then leaves the icons as they are.
    switch (format) {
    case CBBaseCoupling::CF_ANGLE:
    case CBBaseCoupling::CF_GAP:
        signs = { 0x0800400D, 0x0800400E, 0, 0 };
        return true;
    case CBBaseCoupling::CF_ANGLE_OFFSET:
    case CBBaseCoupling::CF_GAP_OFFSET:
    case CBBaseCoupling::CF_GAP_OFFSET_LEFT:
    case CBBaseCoupling::CF_GAP_OFFSET_RIGHT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_LEFT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT:
        signs = { 0x0800400D, 0x0800400E, 0x0800400B, 0x0800400C };
        return true;
    case CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT:
        // As on the coupling results: the "b" pictures for the first value.
        signs = { 0x08004029, 0x0800402A, 0x08004027, 0x08004028 };
        return true;
    case CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT:
        signs = { 0x0800402B, 0x0800402C, 0x0800402D, 0x0800402E };
        return true;
    case CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT:
        signs = { 0x08004088, 0x08004089, 0x0800408A, 0x0800408B };
        return true;
    default:
        return false;
    }
}

} // namespace

CSHMove::CSHMove(QWidget* parent, Qt::WindowFlags flags)
    : CSHFeetResults(parent, flags)
    , CMSMeasurementView()
    , Ui::CSHAllInOneResults()
    , m_Controller(this)
    , m_RequiredAnglePopup(this)
    , m_PrismAdjustPopup(this)
    , m_bBusy(false)
    , m_lLastUpdateMs(NO_TIME)
    , m_bStopQuestionOpen(false)
    , m_iDeferCount(0)
    , m_iLastState(0)
    , m_iStateAtDefer(0)
    , m_eLaserPosition(CMDCommon::LASER_POSITION_NONE)
    , m_bMoveStopped(false)
    , m_bAllInOne(false)
    , m_bTemperatureWarning(false)
    , m_bManualAngle(false)
    , m_bAskingStart(false)
    , m_bOpen(false)
{
    // The controller is bound to this view before the layout exists; ResetState must follow
    // InitLayout because it uses m_pFeetResults and m_pModeWidgets created by setupUi.
    m_Controller.SetMeasurementView(this);
    InitLayout();
    setObjectName(QStringLiteral("CSHMove"));
    ResetState();
}

CSHMove::~CSHMove()
{
    // The controller outlives no view: it is disconnected before the members are destroyed.
    m_Controller.ViewDisconnect(this);
}

CMSMeasurementController* CSHMove::GetCurrentController()
{
    return &m_Controller;
}

QList<CBMachine*> CSHMove::GetMovedMachines() const
{
    QList<CBMachine*> machines;
    // QPointer turns a deleted machine into null, so deleted machines are skipped rather than
    // returned.
    for (const QPointer<CBMachine>& machine : m_MovedMachines) {
        if (machine)
            machines << machine.data();
    }
    return machines;
}

bool CSHMove::IsAllInOneAvailable() const
{
    const int type = MoveDeviceType();
    // Only device types 2 and 14 offer the two-plane view; every other type stays single-plane.
    return type == 2 || type == 14;
}

void CSHMove::EnableAllInOne()
{
    // Asking for all-in-one on a single-plane device falls back to the one-direction layout.
    m_bAllInOne = IsAllInOneAvailable();
    UpdateLayout();
}

void CSHMove::DisableAllInOne()
{
    m_bAllInOne = false;
    UpdateLayout();
}

void CSHMove::SetDisplayDirection(EDirection direction)
{
    CSHFeetResults::SetDirection(direction);
}

void CSHMove::ResetState()
{
    // Brings every flag to its closed-window value, so each opening starts with no deferral, no
    // manual angle and no move marked as stopped.
    m_bBusy = false;
    m_lLastUpdateMs = NO_TIME;
    m_bStopQuestionOpen = false;
    m_iDeferCount = 0;
    m_iLastState = 0;
    m_iStateAtDefer = 0;
    m_eLaserPosition = CMDCommon::LASER_POSITION_NONE;
    m_bMoveStopped = false;
    m_bTemperatureWarning = false;
    m_bManualAngle = false;
    m_bAskingStart = false;
    m_bOpen = false;
    m_pFeetResults->m_bShowTemperatureWarning = false;
    m_pFeetResults->SetShowCorrectionArrows(true);
    SetDisplayDirection(m_eOrientation);
    m_pModeWidgets->setCurrentIndex(0);
    m_pModeWidgets->show();
    const QSize angleSize = m_RequiredAnglePopup.sizeHint();
    const QRect graph = m_pFeetResults->geometry();
    // Centres the required-angle popup over the feet graph. Example: graph at (10, 20) sized
    // 300x150 has centre (159, 94); a 100x60 popup moves to (109, 64). The prism popup below is
    // centred over the contents rect the same way.
    m_RequiredAnglePopup.move(
        graph.center().x() - angleSize.width() / 2, graph.center().y() - angleSize.height() / 2);
    m_RequiredAnglePopup.hide();
    const QSize prismSize = m_PrismAdjustPopup.sizeHint();
    m_PrismAdjustPopup.setFixedSize(prismSize);
    const QRect contents = contentsRect();
    m_PrismAdjustPopup.move(
        contents.center().x() - prismSize.width() / 2, contents.center().y() - prismSize.height() / 2);
    m_PrismAdjustPopup.hide();
}

// ---- window ------------------------------------------------------------------------

void CSHMove::WindowOpen()
{
    CDSDisplayScheme::RemovePixmapCache();
    // Every display widget is hidden; UpdateLayout, reached through Enable or DisableAllInOne
    // below, shows those of the chosen mode.
    for (QWidget* widget : std::initializer_list<QWidget*> { m_pFeetResults, m_pLTargetsIcon, m_pLAngleIcon,
             m_pLOrientation, m_pLSmiley, m_pLOffsetIcon, m_pLAngleValue, m_pLTargetIconLarge, m_pSWResults,
             m_pLOffsetValue, m_pFV1, m_pFV2, m_pFH1, m_pFH2, m_pLVerticalResult, m_pLVerticalIcon,
             m_pLHorizontalResult, m_pLHorizontalIcon, m_pAllInOneHorizontal, m_pAllInOneVertical,
             m_pLIconTargets, m_pLIconThermal })
        widget->hide();
    // OnSensor compares task ids against this id, so the reset value keeps an earlier averaging id
    // from matching.
    CJXSensorApplication::AveragingEventId(CJXSensorApplication::AVERAGING_REFUSED);

    // ResetState zeroes the defer counter, so BeginDefer opens exactly one level; it is closed by
    // a STATE_READY that arrives while deferred.
    ResetState();
    BeginDefer();
    m_Controller.Init();
    m_bStopQuestionOpen = false;
    m_bMoveStopped = false;
    m_bAskingStart = false;

    CSHFeetResults::WindowOpen();
    InitializeMeasurementView();
    SelectCouplingNavigation();
    CSHTrainController::SelectDeviceForCurrentCoupling();
    m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_NONE, false);
    m_pLaserStatus->StopAnimation();
    ClosePrismAdjustPopups();

    // The state signal is queued: a state is never handled inside a controller call.
    connect(&m_Controller, "2signalStateChanged( int, int )", this, "1slotControllerStateChanged( int, int )",
        Qt::QueuedConnection);
    connect(&m_Controller, SIGNAL(signalSensorChanged()), this, SLOT(slotSensorChanged()));
    connect(&m_Controller, SIGNAL(signalInitialAngleChanged()), this, SLOT(slotInitialAngleChanged()));

    const QVariant parameter = GetParameter();
    // A non-integer parameter keeps the previous mode. An integer chooses: 0 vertical single view,
    // 1 horizontal single view, PARAMETER_MOVE_AGAIN horizontal with all-in-one where available,
    // any other integer all-in-one.
    if (parameter.type() != QVariant::Int) {
        if (m_bAllInOne) {
            EnableAllInOne();
        } else {
            SetDisplayDirection(m_eOrientation);
            m_Controller.SetMoveDirection(m_eOrientation);
            DisableAllInOne();
        }
    } else {
        switch (parameter.toInt()) {
        case 0:
            SetDisplayDirection(DIRECTION_Y);
            m_Controller.SetMoveDirection(DIRECTION_Y);
            DisableAllInOne();
            break;
        case 1:
            SetDisplayDirection(DIRECTION_X);
            m_Controller.SetMoveDirection(DIRECTION_X);
            DisableAllInOne();
            break;
        case PARAMETER_MOVE_AGAIN:
            SetDisplayDirection(DIRECTION_X);
            m_Controller.SetMoveDirection(DIRECTION_X);
            EnableAllInOne();
            break;
        default:
            EnableAllInOne();
            break;
        }
    }

    // The moved machine is chosen again by slotLateInitialization, once the latest measurements
    // are selected.
    m_MovedMachines.clear();
    m_pFeetResults->ClearMarkedMachines();
    ShowRotatedViewHint();

    // While this flag is false slotStartController may start the sensor; WindowClose setting it
    // true also stops a start step that is still pending.
    CJXApplication::s_bAllowSleepMode = false;
    if (CJXSingleton<CJXHardware>::CheckInstance())
        CJXHardware::DisableSleepMode();

    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    // Averaging source in order: the train's stored move averaging, else the measuring unit's
    // level when a sensor interface exists, then the closest allowed value; if that is undefined,
    // the raw value is set and the valid one read back, and 0.8 is the last fallback.
    double averaging = train ? train->GetMoveAveraging() : kMoveUndefined;
    if (!MoveDefined(averaging) && train && CJXSensorApplication::GetCurrentInterface())
        averaging = CJXSensorApplication::GetAveragingTime(train->GetMeasuringUnit().GetAveragingLevel());
    double allowed
        = CJXSensorApplication::GetAllowedAveraging(CJXSensorApplication::GetClosestAveraging(averaging));
    if (!MoveDefined(allowed)) {
        CJXSensorApplication::Averaging(averaging);
        allowed = CJXSensorApplication::GetValidAveraging();
    }
    if (!MoveDefined(allowed))
        allowed = 0.8;
    // The chosen averaging is applied to the sensor application, the sensor controller and
    // m_Controller so all three agree.
    CJXSensorApplication::Averaging(allowed);
    CJXSensorApplication::CheckAveraging();
    CMDSensorController::SetAveragingLevel(CJXSensorApplication::Averaging());
    m_Controller.SetCurrentAveraging(CJXSensorApplication::Averaging());

    m_bOpen = true;
    // Raising the counter voids every step queued before this opening; see StartStep.
    ++m_iOpening;
    StartStep(&CSHMove::slotLateInitialization, s_iLateInitializationMs);
}

void CSHMove::StartStep(void (CSHMove::*step)(), int ms)
{
    // The lambda captures the counter at queue time and runs the step only if no close or reopen
    // raised it since.
    const int opening = m_iOpening;
    QTimer::singleShot(ms, this, [this, step, opening] {
        // The window is kept between openings: a step left over from an
        // earlier one would start the sensor again, in the middle of a move.
        if (opening == m_iOpening)
            (this->*step)();
    });
}

void CSHMove::slotLateInitialization()
{
    CSHTrainController::SelectLatestMeasurements(false);
    // true: when both neighbours of the coupling are free to move, the user is asked which one
    // moves.
    SelectMovedMachine(true);
    const QVariant parameter = GetParameter();
    if (parameter.type() == QVariant::Int && parameter.toInt() == PARAMETER_MOVE_AGAIN) {
        // On a repeated move a two-plane device keeps or hides only the feet widgets; a
        // single-plane device has its direction cleared, so the controller comes to
        // STATE_NO_DIRECTION and the direction is asked.
        if (IsAllInOneAvailable() || m_bAllInOne) {
            if (m_bAllInOne) {
                for (QWidget* widget : std::initializer_list<QWidget*> { m_pFeetResults, m_pSWResults })
                    widget->hide();
            }
        } else {
            // The direction question comes again.
            m_Controller.SetMoveDirection(CSHMoveController::UNDEFINED_ORIENTATION);
        }
    }
    // The start waits twice as long when the manual angle question is due, e.g. 200 ms instead of
    // 100.
    StartStep(&CSHMove::slotStartControllerInteractive,
        IsManualAngleQuestionDue() ? 2 * s_iLateInitializationMs : s_iLateInitializationMs);
    setFocus(Qt::OtherFocusReason);
}

void CSHMove::slotStartControllerInteractive()
{
    // The window may have been left while the question was open.
    if ((!IsManualAngleQuestionDue() || AskManualAngle()) && m_bOpen)
        StartStep(&CSHMove::slotStartController, s_iStartCallbackMs);
    m_bAskingStart = false;
}

void CSHMove::slotStartController()
{
    // The check step is queued even when the start was skipped; it returns early under the same
    // conditions.
    if (m_bOpen && !CJXApplication::s_bAllowSleepMode) {
        m_Controller.ViewConnect(this);
        // A fresh start drops any deferral left over, so the first state is handled at once.
        m_iDeferCount = 0;
        m_iStateAtDefer = 0;
        m_Controller.ControllerStart();
        UpdateMessage();
    }
    StartStep(&CSHMove::slotStartControllerCheck,
        CJXHardware::GetDeviceType() == kMoveExEdition ? s_iStartRetryEdition1Ms : s_iStartRetryMs);
}

void CSHMove::slotStartControllerCheck()
{
    if (!isVisible() || !m_bOpen || CJXApplication::s_bAllowSleepMode)
        return;
    CMDDeviceInterface* device = m_Controller.GetDeviceInterface();
    // A clear event mask on an existing device starts the controller again; start and check then
    // alternate each retry period until the mask is set or the window closes.
    if (device && device->GetActualEventMask().IsClear())
        StartStep(&CSHMove::slotStartController, s_iStartCallbackMs);
}

void CSHMove::WindowClose()
{
    // Done first, so no queued step of this opening can still start the sensor.
    m_bOpen = false;
    ++m_iOpening;
    CJXApplication::s_bAllowSleepMode = true;
    if (CJXSingleton<CJXHardware>::CheckInstance())
        CJXHardware::GetInstance()->EnableSleepMode();
    // A level opened here is not closed before the next opening, whose ResetState zeroes the
    // counter; states arriving after close are therefore not handled.
    BeginDefer();
    disconnect(
        &m_Controller, "2signalStateChanged( int, int )", this, "1slotControllerStateChanged( int, int )");
    disconnect(&m_Controller, SIGNAL(signalSensorChanged()), this, SLOT(slotSensorChanged()));
    disconnect(&m_Controller, SIGNAL(signalInitialAngleChanged()), this, SLOT(slotInitialAngleChanged()));
    // A running move is stopped before the controller itself stops.
    if (m_Controller.IsMoveInProgress())
        StopMove();
    m_Controller.ControllerStop();
    m_Controller.ViewDisconnect(this);
    m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_NONE, false);
    m_pLaserStatus->StopAnimation();
    CSHFeetResults::WindowClose();
    SetLedsOff();
    // Stored so the next WindowOpen starts from the averaging used last.
    if (CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT))
        train->SetMoveAveraging(CJXSensorApplication::Averaging());
}

bool CSHMove::CanOpen()
{
    // Without a train controller the screen opens; otherwise undefined coupling distances send the
    // user to the dimensions screen with parameter 5.
    if (!MoveTrains() || CSHTrainController::AreCurrentCouplingDistancesDefined())
        return true;
    CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1957), kMoveHintSeconds, false);
    SwitchTo(WINDOW_DIMENSIONS, QVariant(kMoveDimensionsParameter));
    return false;
}

bool CSHMove::CanClose()
{
    if (!m_Controller.IsMoveInProgress())
        return CJXWindow::CanClose();
    // Any answer other than Yes, including a timeout, keeps the screen open and the move running.
    if (CJXMessageBox::YesNo(this, CITranslator::Str(3592), CJXMessageBox::BUTTON_YES, 0)
        != CJXMessageBox::BUTTON_YES)
        return false;
    StopMove();
    return CJXWindow::CanClose();
}

// ---- states ------------------------------------------------------------------------

void CSHMove::slotControllerStateChanged(int a_iState, int a_iPrevious)
{
    // The last state is always kept for slotRefreshState. While deferred and not busy, only a
    // device error closes the angle popups and a ready state starts the move and closes one defer
    // level; every other state waits for EndDefer.
    m_iLastState = a_iState;
    if (m_iDeferCount == 0) {
        HandleState(a_iState, a_iPrevious);
        return;
    }
    if (m_bBusy)
        return;
    if (a_iState == CSHMoveController::STATE_DEVICE_ERROR) {
        CloseAnglePopups();
    } else if (a_iState == CSHMoveController::STATE_READY) {
        StartMove();
        EndDefer();
    }
}

void CSHMove::BeginDefer()
{
    // Only the outermost level records the state, so nested popups compare against the state from
    // before the first one.
    if (++m_iDeferCount == 1)
        m_iStateAtDefer = m_iLastState;
}

void CSHMove::EndDefer()
{
    // An EndDefer without a matching BeginDefer is ignored.
    if (m_iDeferCount <= 0)
        return;
    // Example: deferred at STATE_NOT_DIAGONAL, the popup closes with the controller now at
    // STATE_READY; HandleState(READY, NOT_DIAGONAL) starts the move. If the state is unchanged
    // nothing is replayed.
    if (--m_iDeferCount == 0 && m_iStateAtDefer != m_Controller.GetMoveState())
        HandleState(m_Controller.GetMoveState(), m_iStateAtDefer);
}

void CSHMove::slotRefreshState()
{
    if (isVisible() && m_iDeferCount == 0)
        HandleState(m_iLastState, -1);
}

void CSHMove::HandleState(int state, int previous)
{
    if (!isVisible())
        return;
    // First closes the popup that belonged to the state being left; both moving laser states share
    // the prism popup.
    switch (previous) {
    case CSHMoveController::STATE_DEVICE_NOT_READY:
        HideNoSensorPopup();
        break;
    case CSHMoveController::STATE_DEVICE_ERROR:
        HideSensorErrorPopup();
        break;
    case CSHMoveController::STATE_MOVING_LASER_EDGE:
    case CSHMoveController::STATE_MOVING_LASER_OFF:
        HidePrismAdjustPopup();
        break;
    default:
        break;
    }
    switch (state) {
    case CSHMoveController::STATE_DEVICE_NOT_READY:
        ShowNoSensorPopup();
        m_pLaserStatus->StopAnimation();
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_NONE, true);
        break;
    case CSHMoveController::STATE_NOT_DIAGONAL:
        m_pLaserStatus->StopAnimation();
        ShowRequiredAnglePopup();
        break;
    case CSHMoveController::STATE_LASER_NOT_OK:
        m_pLaserStatus->StopAnimation();
        ShowPrismAdjustPopup();
        break;
    case CSHMoveController::STATE_NO_DIRECTION:
        // A two-plane device needs no direction choice: it is set to X without asking.
        if (IsAllInOneAvailable()) {
            SetDisplayDirection(DIRECTION_X);
            m_Controller.SetMoveDirection(DIRECTION_X);
        } else {
            m_pLaserStatus->StopAnimation();
            AskMoveDirection();
        }
        break;
    case CSHMoveController::STATE_READY:
        m_pLaserStatus->StopAnimation();
        StartMove();
        break;
    case CSHMoveController::STATE_DEVICE_ERROR:
        m_pLaserStatus->StopAnimation();
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
        ShowSensorErrorPopup();
        break;
    case CSHMoveController::STATE_MOVING:
        m_pLaserStatus->SetStatus(m_eLaserPosition, false);
        m_pLaserStatus->StartAnimation();
        break;
    case CSHMoveController::STATE_MOVING_TURNED:
        m_pLaserStatus->StartAnimation();
        // No angle popup is stacked over an open stop question.
        if (!m_bStopQuestionOpen)
            ShowMoveAnglePopup();
        break;
    case CSHMoveController::STATE_MOVING_LASER_EDGE:
        m_pLaserStatus->StopAnimation();
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_END, false);
        ShowPrismAdjustNonModal();
        break;
    case CSHMoveController::STATE_MOVING_LASER_OFF:
        m_pLaserStatus->StopAnimation();
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_OFF, false);
        ShowPrismAdjustNonModal();
        break;
    default:
        break;
    }
    UpdateMessage();
    // Runs after every handled state, so message and LEDs always match the newest one.
    UpdateToleranceLeds(CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN));
}

void CSHMove::UpdateMessage()
{
    // The controller only knows that the sensor does not answer.
    if (!IsMenuShown())
        ShowMessage(SensorStatusMessage(m_Controller.GetMessage()));
}

bool CSHMove::StartMove()
{
    // False when the controller refuses the start; the update time is left as it was.
    if (!m_Controller.MeasurementStart())
        return false;
    // The first live reading of a move refreshes at once.
    m_lLastUpdateMs = NO_TIME;
    return true;
}

void CSHMove::StopMove()
{
    // The flag keeps AreDimensionsComplete true after the stop, so the results stay shown.
    m_bMoveStopped = true;
    m_Controller.StopMove();
    RefreshResults();
}

void CSHMove::RequestMeasurementAfterMove() { }

void CSHMove::LeaveToResults()
{
    // All-in-one results only with the profile switch set and all-in-one active; otherwise the
    // feet results get 1 for X and 0 for Y, the same convention as WindowOpen's parameter.
    if (CSHProfileInt("SH_DETAILS_RESULTS_OVERVIEW", 0) != 0 && m_bAllInOne) {
        SwitchTo(WINDOW_ALL_IN_ONE_RESULTS, QVariant());
        return;
    }
    SwitchTo(WINDOW_FEET_RESULTS, QVariant(m_eOrientation == DIRECTION_X ? 1 : 0));
}

// ---- keys ----------------------------------------------------------------------------

bool CSHMove::IsPopupOpen() const
{
    return m_RequiredAnglePopup.isVisible() || m_PrismAdjustPopup.isVisible();
}

bool CSHMove::OnHardKey(int key)
{
    // Taken before any branch, so one key press closes an open popup and does nothing else.
    const bool popupOpen = IsPopupOpen();
    if (m_Controller.IsMoveInProgress()) {
        switch (key) {
        case WIDGET_KEY_ENTER:
            // During the start question or the extended range popup Enter does nothing.
            if (m_bAskingStart || m_bBusy)
                return true;
            if (popupOpen) {
                CloseAnglePopups();
                return true;
            }
            if (m_bStopQuestionOpen)
                return true;
            switch (m_Controller.GetMoveState()) {
            case CSHMoveController::STATE_MOVING_TURNED:
                ShowMoveAnglePopup();
                break;
            case CSHMoveController::STATE_MOVING_LASER_EDGE:
                ShowExtendedRangePopup();
                break;
            case CSHMoveController::STATE_MOVING_LASER_OFF:
                // With live readings the prism popup opens non-modal; without, the modal one
                // opens, which stops the move.
                if (m_Controller.GetLiveReadingCount() > 0)
                    ShowPrismAdjustNonModal();
                else
                    ShowPrismAdjustPopup();
                break;
            default:
                AskStopMove();
                break;
            }
            return true;
        case WIDGET_KEY_BACK:
        case WIDGET_KEY_FIRST_SCREEN:
        case WIDGET_KEY_SECOND_SCREEN:
        // While moving, Back and the screen keys never leave directly; they close a popup or ask
        // whether to stop.
        case WIDGET_KEY_THIRD_SCREEN:
            if (m_bBusy)
                return true;
            if (popupOpen)
                CloseAnglePopups();
            else
                AskStopMove();
            return true;
        case WIDGET_KEY_MENU:
            if (popupOpen)
                CloseAnglePopups();
            return CSHWindow::OnHardKey(key);
        default:
            return CSHWindow::OnHardKey(key);
        }
    }
    switch (key) {
    case WIDGET_KEY_ENTER:
        if (m_bBusy)
            return true;
        if (popupOpen) {
            CloseAnglePopups();
            return true;
        }
        if (m_bStopQuestionOpen)
            return true;
        // With a possibly unknown Bluetooth sensor that is not ready, Enter offers a sensor
        // change; Yes opens the dimensions screen with "changesensor", and either answer ends
        // here.
        if (IsPossiblyUnknownSensorOnBluetooth()
            && m_Controller.GetState() == CJXMeasurementController::SMS_NOT_READY) {
            if (CJXMessageBox::YesNo(this,
                    CITranslator::Str(1861) + QStringLiteral("\n\n") + CITranslator::Str(3442),
                    CJXMessageBox::BUTTON_YES, 0)
                == CJXMessageBox::BUTTON_YES)
                SwitchTo(WINDOW_DIMENSIONS,
                    QVariantList { kMoveDimensionsParameter, QString::fromLatin1("changesensor") });
            return true;
        }
        switch (m_Controller.GetMoveState()) {
        case CSHMoveController::STATE_NOT_DIAGONAL:
            ShowRequiredAnglePopup();
            break;
        case CSHMoveController::STATE_LASER_NOT_OK:
            ShowPrismAdjustPopup();
            break;
        case CSHMoveController::STATE_NO_DIRECTION:
            if (IsAllInOneAvailable()) {
                SetDisplayDirection(DIRECTION_X);
                m_Controller.SetMoveDirection(DIRECTION_X);
            } else {
                AskMoveDirection();
            }
            break;
        case CSHMoveController::STATE_READY:
            StartMove();
            break;
        case CSHMoveController::STATE_DEVICE_ERROR:
            ShowSensorErrorPopup();
            break;
        default:
            break;
        }
        return true;
    case WIDGET_KEY_BACK:
        if (m_bBusy)
            return true;
        if (popupOpen)
            CloseAnglePopups();
        else
            LeaveToResults();
        return true;
    case WIDGET_KEY_FIRST_SCREEN:
        // Screen switches are refused while the stop question is open.
        if (!m_bStopQuestionOpen)
            SwitchTo(WINDOW_DIMENSIONS, QVariant());
        return true;
    case WIDGET_KEY_SECOND_SCREEN:
        if (!m_bStopQuestionOpen)
            SwitchTo(WINDOW_MEASUREMENT, QVariant());
        return true;
    case WIDGET_KEY_THIRD_SCREEN:
        if (!m_bStopQuestionOpen)
            LeaveToResults();
        return true;
    case WIDGET_KEY_MENU:
        if (popupOpen)
            CloseAnglePopups();
        return CSHWindow::OnHardKey(key);
    default:
        return CSHWindow::OnHardKey(key);
    }
}

bool CSHMove::OnJoystick(int key)
{
    switch (key) {
    case WIDGET_KEY_LEFT:
    case WIDGET_KEY_RIGHT:
        if (m_bStopQuestionOpen)
            return true;
        // The coupling cannot change during a move; a warning appears instead.
        if (m_Controller.IsMoveInProgress()) {
            ShowHintWarning(CITranslator::Str(2346), kMoveHintSeconds);
            return true;
        }
        StepCouplingAsDrawn(key == WIDGET_KEY_RIGHT);
        return true;
    case WIDGET_KEY_UP:
    case WIDGET_KEY_DOWN:
        // Up and down cycle the display only on two-plane devices; every other joystick key is
        // consumed without effect.
        if (IsAllInOneAvailable())
            ChangeDisplayMode(key == WIDGET_KEY_UP);
        return true;
    default:
        return true;
    }
}

bool CSHMove::OnJoystickLong(int key)
{
    // Long left and right step like short ones; any other long key is consumed.
    if (key == WIDGET_KEY_LONG_LEFT)
        return OnJoystick(WIDGET_KEY_LEFT);
    if (key == WIDGET_KEY_LONG_RIGHT)
        return OnJoystick(WIDGET_KEY_RIGHT);
    return true;
}

bool CSHMove::OnNumericKey(int key)
{
    if (key == WIDGET_KEY_NUMERIC_NINE)
        RotateView();
    return true;
}

void CSHMove::ChangeDisplayMode(bool up)
{
    // Cycle with Up: all-in-one to X, X to Y, Y to all-in-one. With Down: all-in-one to Y, Y to X,
    // X to all-in-one. The move direction follows the displayed one.
    if (m_bAllInOne) {
        const EDirection next = up ? DIRECTION_X : DIRECTION_Y;
        m_bAllInOne = false;
        SetDisplayDirection(next);
        m_Controller.SetMoveDirection(next);
        UpdateLayout();
    } else if (m_eOrientation == (up ? DIRECTION_X : DIRECTION_Y)) {
        const EDirection next = up ? DIRECTION_Y : DIRECTION_X;
        SetDisplayDirection(next);
        m_Controller.SetMoveDirection(next);
    } else {
        m_bAllInOne = true;
        UpdateLayout();
    }
    Update();
    UpdateToleranceLeds(CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN));
}

void CSHMove::ShowMenu(bool secondForm)
{
    // Angle and prism popups are closed so the menu is not drawn under them.
    if (IsPopupOpen())
        CloseAnglePopups();
    CJXWindow::ShowMenu(secondForm);
}

// ---- menu ----------------------------------------------------------------------------

void CSHMove::InitializeMenu(CJXMenu& menu)
{
    CJXWindow::InitializeMenu(menu);
    const bool moving = m_Controller.IsMoveInProgress();
    const bool twoPlane = IsAllInOneAvailable();
    const bool vertical = MoveVerticalTrain();
    // The picture id serves both as the icon and as the item's picture; the last argument is the
    // shortcut number.
    auto add = [&menu](int id, int text, int hint, long picture, int shortcut) {
        menu.AddItem(
            id, CITranslator::Str(text), CITranslator::Str(hint), MoveIcon(picture), picture, shortcut);
    };
    int defaultItem = -1;
    // Stop and extended range exist only during a move, laser setup only idle on single-plane
    // devices; each becomes the default item of its case.
    if (moving) {
        add(MENU_STOP_MOVE, 1822, 1823, 0x08009018, 1);
        defaultItem = MENU_STOP_MOVE;
        add(MENU_EXTENDED_RANGE, 2175, 2176, 0x08009028, 2);
    }
    if (!moving && !twoPlane) {
        add(MENU_LASER_SETUP, 1826, 1827, 0x08009016, 2);
        defaultItem = MENU_LASER_SETUP;
    }
    add(MENU_SENSOR_ANGLE, 1944, 1945, 0x08007000, 3);
    add(MENU_AVERAGING, 1832, 1833, 0x0800901B, 4);
    if (!moving || twoPlane) {
        // The view submenu is offered while idle, or always on two-plane devices, matching the
        // refusal in OnMenu.
        menu.AddItem(
            MENU_VIEW, CITranslator::Str(1800), CITranslator::Str(1801), MoveIcon(0x04000031), -1, 5);
        int current = m_eOrientation == DIRECTION_Y ? int(MENU_VERTICAL) : int(MENU_HORIZONTAL);
        // All-in-one overrides the direction as the checked item.
        if (m_bAllInOne)
            current = MENU_VIEW_ALL_IN_ONE;
        auto state = [current](int id) { return id == current ? Qt::Checked : Qt::Unchecked; };
        const long horizontalPicture = vertical ? 0x0800401C : 0x08004003;
        const long verticalPicture = vertical ? 0x0800401B : 0x08004002;
        menu.AddCheckableSubItem(MENU_HORIZONTAL, MENU_VIEW, CITranslator::Str(vertical ? 2220 : 1802),
            CITranslator::Str(vertical ? 2257 : 1803), MoveIcon(horizontalPicture), state(MENU_HORIZONTAL),
            horizontalPicture, 1);
        menu.AddCheckableSubItem(MENU_VERTICAL, MENU_VIEW, CITranslator::Str(vertical ? 2219 : 1804),
            CITranslator::Str(vertical ? 2258 : 1805), MoveIcon(verticalPicture), state(MENU_VERTICAL),
            verticalPicture, 2);
        if (twoPlane)
            menu.AddCheckableSubItem(MENU_VIEW_ALL_IN_ONE, MENU_VIEW, CITranslator::Str(3468),
                CITranslator::Str(3469), MoveIcon(0x08009022), state(MENU_VIEW_ALL_IN_ONE), 0x08009022, 3);
    }
    // Sensor selection is offered only idle and without a device error.
    if (!moving && m_Controller.GetMoveState() != CSHMoveController::STATE_DEVICE_ERROR) {
        const long picture = GetSensorSelectionPixmapId();
        add(MENU_SENSOR, 1834, 1835, picture, 6);
        if (twoPlane)
            add(MENU_XY_VIEW, 2344, 2345, 0x08009021, 7);
    }
    // Rotation is offered only on horizontal trains, and then on two-plane devices or during a
    // move with no adjustment popup active.
    if (!vertical && (twoPlane || (moving && !m_Controller.IsAdjustmentActive())))
        add(MENU_ROTATE_TRAIN_VIEW, 3543, 3544, 0x08009001, 9);
    // No default is set when neither default item was added, e.g. idle on a two-plane device.
    if (defaultItem >= 0)
        menu.SetDefaultItem(defaultItem);
}

void CSHMove::OnMenu(int command)
{
    const bool moving = m_Controller.IsMoveInProgress();
    const bool twoPlane = IsAllInOneAvailable();
    switch (command) {
    case MENU_HORIZONTAL:
    case MENU_VERTICAL: {
        // A single-plane move keeps its direction; the item is not offered then.
        if (moving && !twoPlane)
            return;
        const EDirection direction = command == MENU_HORIZONTAL ? DIRECTION_X : DIRECTION_Y;
        SetDisplayDirection(direction);
        m_Controller.SetMoveDirection(direction);
        if (m_bAllInOne) {
            m_bAllInOne = false;
            UpdateLayout();
        } else {
            Update();
        }
        return;
    }
    case MENU_VIEW_ALL_IN_ONE:
        // Ignored unless the device is two-plane and all-in-one is not already shown.
        if (!twoPlane || (moving && !twoPlane) || m_bAllInOne)
            return;
        m_bAllInOne = true;
        UpdateLayout();
        return;
    case MENU_STOP_MOVE:
        // Whenever AskStopMove returns false (no move running, its question already open, or the
        // question dismissed) the screen leaves to results.
        if (!AskStopMove())
            LeaveToResults();
        return;
    case MENU_LASER_SETUP:
        ShowPrismAdjustPopup();
        return;
    case MENU_EXTENDED_RANGE:
        ShowExtendedRangePopup();
        return;
    case MENU_SENSOR_ANGLE:
        if (moving)
            ShowMoveAnglePopup();
        else
            ShowRequiredAnglePopup();
        return;
    case MENU_AVERAGING:
        if (IsPopupOpen())
            CloseAnglePopups();
        ShowAveragingSelection();
        return;
    case MENU_SENSOR:
        if (!moving)
            ShowSensorSelection();
        return;
    case MENU_XY_VIEW:
        CMSXYViewController::AllowAveragingChange(true);
        SwitchTo(WINDOW_XY_VIEW_GYRENTA, QVariant());
        return;
    case MENU_ROTATE_TRAIN_VIEW:
        RotateView();
        return;
    default:
        break;
    }
    // Common commands that leave the screen ask to stop a running move instead.
    if (command >= kMoveMenuFirstScreen && command <= kMoveMenuFourthScreen && moving) {
        AskStopMove();
        return;
    }
    CSHWindow::OnMenu(command);
}

// ---- couplings and machines ------------------------------------------------------------

void CSHMove::SwitchToNextElement()
{
    StepCoupling(true);
}

void CSHMove::SwitchToPreviousElement()
{
    StepCoupling(false);
}

void CSHMove::StepCoupling(bool forward)
{
    // The coupling never changes during a move.
    if (m_Controller.IsMoveInProgress())
        return;
    CSHTrainController* trains = MoveTrains();
    if (!trains || !trains->IsSelectionTypeAvailable(CSHTrainController::SELECTION_COUPLINGS))
        return;
    if (forward)
        trains->SelectNextElementCyclic(CSHTrainController::SELECTION_COUPLINGS);
    else
        trains->SelectPreviousElementCyclic(CSHTrainController::SELECTION_COUPLINGS);
    CSHTrainController::SelectDeviceForCurrentCoupling();
    // A train that fails the check sends the user to the dimensions screen with parameter 5
    // instead of showing results.
    if (!CSHTrainController::CheckTrainBeforeResults()) {
        CJXMessageBox::Warn(this, CITranslator::Str(2259), 0, false);
        SwitchTo(WINDOW_DIMENSIONS, QVariant(kMoveDimensionsParameter));
        return;
    }
    // The moved machine follows the new coupling without asking.
    SelectMovedMachine(false);
    Update();
}

void CSHMove::MarkMovedMachine(CBMachine* machine, CBCoupling* coupling)
{
    // Appends; callers clear the list and the graph markings first.
    m_MovedMachines << machine;
    m_pFeetResults->AddMarkedMachine(machine);
    m_Controller.SetMoveElements(machine, coupling);
    m_pFeetResults->UpdateGraph();
}

void CSHMove::SelectMovedMachine(bool ask)
{
    // Looks at the train elements right before and after the coupling. Example: elements [M0, C1,
    // M2] with the coupling at 1 compare M0 and M2; when only one is fixed the other is marked as
    // moved, when both are free the user is asked if ask is set, and when both are fixed nothing
    // is marked.
    m_MovedMachines.clear();
    m_pFeetResults->ClearMarkedMachines();
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    const long position = train && coupling ? train->GetPosition(coupling) : -1;
    // qobject_cast yields null for a neighbour that is not a machine, as does a coupling at either
    // end.
    CBMachine* before = position > 0 ? qobject_cast<CBMachine*>(train->GetElementAt(position - 1)) : nullptr;
    CBMachine* after = position >= 0 && position + 1 < train->GetNumberOfElements()
        ? qobject_cast<CBMachine*>(train->GetElementAt(position + 1))
        : nullptr;
    if (!before || !after) {
        // Without two machine neighbours only the direction is applied again.
        SetDisplayDirection(m_eOrientation);
        return;
    }
    const bool beforeFixed = MoveMachineFixed(before);
    const bool afterFixed = MoveMachineFixed(after);
    if (!beforeFixed && afterFixed)
        MarkMovedMachine(before, coupling);
    else if (beforeFixed && !afterFixed)
        MarkMovedMachine(after, coupling);
    else if (!beforeFixed && !afterFixed && ask)
        slotAskForMovedMachine();
}

void CSHMove::slotAskForMovedMachine()
{
    CBMachine* shown = AskForMachine(CITranslator::Str(1947));
    // The picked machine is mapped to the train's machine; a null from either step leaves the
    // marking unchanged.
    CBMachine* machine = shown ? CSHTrainController::GetTrainMachine(shown) : nullptr;
    if (!machine)
        return;
    m_MovedMachines.clear();
    m_pFeetResults->ClearMarkedMachines();
    MarkMovedMachine(machine, CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT));
}

void CSHMove::RotateView()
{
    CSHTrainController* trains = MoveTrains();
    // Only horizontal trains rotate.
    if (!trains || trains->IsVerticalTrain())
        return;
    // The controller is frozen, and a running move paused, while the base rotates the view, then
    // resumed in reverse order.
    m_Controller.ControllerFreeze();
    const bool moving = m_Controller.IsMoveInProgress();
    if (moving)
        m_Controller.PauseMove();
    CSHFeetResults::RotateView();
    if (moving)
        m_Controller.ResumeMove();
    m_Controller.ControllerDefreeze();
    // The graph's markings are rebuilt from m_MovedMachines after rotating.
    m_pFeetResults->ClearMarkedMachines();
    for (const QPointer<CBMachine>& machine : m_MovedMachines) {
        if (machine)
            m_pFeetResults->AddMarkedMachine(machine);
    }
    Update();
}

bool CSHMove::IsFootSelectionEnabled()
{
    return false;
}

// ---- sensor view ---------------------------------------------------------------------

void CSHMove::UpdateMeasurement(long) { }

// These sensor view hooks do nothing here; live data arrives through UpdatePointCoordinates and
// the laser and device status methods.
void CSHMove::UpdateMeasurementStateControls(long, long) { }

void CSHMove::UpdateMeasurementData() { }

void CSHMove::OnMeasurementPoint(const CMDSensorPointData&) { }

void CSHMove::UpdateSensorAngle(double angle)
{
    // A defined angle goes to the required-angle popup only while it is visible; otherwise the
    // message is refreshed.
    if (m_RequiredAnglePopup.isVisible() && MoveDefined(angle))
        emit signalAngleChanged(angle);
    else
        UpdateMessage();
}

void CSHMove::UpdateSensorChanged(QString)
{
    // A sensor change is reported only while a move runs.
    if (m_Controller.IsMoveInProgress())
        CJXHintWidget::ShowMessage(this, CITranslator::Str(2655), true, kMoveHintSeconds, false);
}

void CSHMove::UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
    const QString& laserSerialNumber, const QString& laserCalibrationDate)
{
    CheckCalibrationDate(
        objectName(), serialNumber, calibrationDate, laserSerialNumber, laserCalibrationDate);
}

void CSHMove::slotSensorChanged()
{
    CJXHintWidget::ShowWarning(this, CITranslator::Str(1679), false, kMoveHintSeconds, false);
}

void CSHMove::slotInitialAngleChanged()
{
    UpdateTitle();
}

void CSHMove::OnSensor(long interfaceId, long taskId, CJXValueSet values, bool done)
{
    if (taskId == CJXSensorApplication::AutodetectionEventId()) {
        const int result = CJXSensorApplication::ParseCableAutodetection();
        // A pending cable probe result is handled first: in a device error state the visible angle
        // popup takes the error text, else the error popup is shown.
        if (TakeCableProbeResult()) {
            // A sensor error on show takes the text; the popup stays.
            if (m_Controller.GetMoveState() == CSHMoveController::STATE_DEVICE_ERROR) {
                if (m_RequiredAnglePopup.isVisible())
                    m_RequiredAnglePopup.slotSetText(CITranslator::Str(SensorErrorText(1853)));
                else
                    ShowSensorErrorPopup();
            }
            UpdateMessage();
        }
        if (result == CJXSensorApplication::NO_DETECTED_TYPE)
            return;
        if (result == 0) {
            CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(3377), kMoveShortHint, false);
            return;
        }
        // Detected type 2 sets couplings sensor type 1, type 14 sets 6, any other detected type
        // sets 3; the user is then sent to the dimensions screen with "sensorchanged".
        CSHTrainController::SetCouplingsSensorType(result == 2 ? 1 : result == 14 ? 6 : 3);
        CJXMessageBox::Info(QApplication::activeWindow(),
            CITranslator::Str(3376).arg(CITranslator::Str(MoveSensorNameText(result))), kMoveHintSeconds,
            false);
        SwitchTo(WINDOW_DIMENSIONS,
            QVariantList { kMoveDimensionsParameter, QString::fromLatin1("sensorchanged") });
        return;
    }
    if (taskId == CJXSensorApplication::AveragingEventId()) {
        // The averaging answer is taken once: the id is reset before the check, then an accepted
        // value is shown and applied.
        CJXSensorApplication::AveragingEventId(CJXSensorApplication::AVERAGING_REFUSED);
        const double averaging = CJXSensorApplication::CheckAveraging();
        if (MoveDefined(averaging)) {
            ShowHintMessage(
                CITranslator::Str(3394).arg(GetFormattedAveraging(averaging)), Qt::BottomRightCorner, 1);
            ApplyAveraging(averaging);
        }
        return;
    }
    // Every other sensor event goes to the controller.
    m_Controller.OnSensorEvent(interfaceId, taskId, values, done);
}

void CSHMove::ChangeSensor(int id)
{
    const int before = MoveDeviceType();
    CMSMeasurementView::ChangeSensor(id);
    const int after = MoveDeviceType();
    // Nothing happens when the selection keeps the device type.
    if (after == before)
        return;
    CSHTrainController::SetSensorTypeFromDeviceType(after);
    if (CSHTrainController::AreCurrentCouplingDistancesDefined())
        CJXMessageBox::Info(QApplication::activeWindow(),
            CITranslator::Str(3396).arg(CITranslator::Str(MoveSensorNameText(after))), kMoveHintSeconds,
            false);
    else
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1957), kMoveHintSeconds, false);
    // A changed device type always ends on the dimensions screen; the message says whether
    // coupling distances are still defined.
    SwitchTo(
        WINDOW_DIMENSIONS, QVariantList { kMoveDimensionsParameter, QString::fromLatin1("sensorchanged") });
}

// ---- questions -----------------------------------------------------------------------

int CSHMove::AskMoveDirection()
{
    const bool vertical = MoveVerticalTrain();
    CJXMessageBox box(this);
    box.SetIcon(CJXMessageBox::IconByType(CJXMessageBox::ICON_QUESTION));
    box.SetText(CITranslator::Str(2653));
    box.AddOption(DIRECTION_Y, CDSDisplayScheme::GetPixmap(0x08004002),
        CITranslator::Str(vertical ? 2219 : 1804), QString());
    box.AddOption(DIRECTION_X, CDSDisplayScheme::GetPixmap(0x08004003),
        CITranslator::Str(vertical ? 2220 : 1802), QString());
    box.SetDefaultOption(m_eOrientation);
    // -1: the question waits for an answer; the deferral keeps states from being handled behind
    // it.
    box.SetTimeout(-1);
    BeginDefer();
    const int answer = box.Execute();
    // A direction answer is applied to both display and controller; a dismissal during a move
    // keeps the current direction, and one without a move leaves the screen, since no move runs
    // without a direction.
    if (answer == DIRECTION_X || answer == DIRECTION_Y) {
        SetDisplayDirection(EDirection(answer));
        m_Controller.SetMoveDirection(answer);
    } else if (m_Controller.IsMoveInProgress()) {
        SetDisplayDirection(m_eOrientation);
        m_Controller.SetMoveDirection(m_eOrientation);
    } else {
        // No move runs without a direction.
        LeaveToResults();
    }
    EndDefer();
    return answer;
}

bool CSHMove::AskStopMove()
{
    if (!m_Controller.IsMoveInProgress() || m_bStopQuestionOpen)
        return false;
    // The flag makes calls made while the question is open, e.g. from keys, return false at once.
    m_bStopQuestionOpen = true;
    CJXMessageBox box(this);
    box.SetIcon(CJXMessageBox::IconByType(CJXMessageBox::ICON_QUESTION));
    box.SetText(CITranslator::Str(2780));
    box.AddOption(
        1, CJXMessageBox::IconByButton(CJXMessageBox::BUTTON_YES), CITranslator::Str(2781), QString());
    box.AddOption(
        0, CJXMessageBox::IconByButton(CJXMessageBox::BUTTON_NO), CITranslator::Str(2779), QString());
    box.SetDefaultOption(1);
    BeginDefer();
    const int answer = box.Execute();
    EndDefer();
    // Option 1 stops and goes to the measurement screen; option 0 stops and stays; a dismissal
    // keeps the move running and returns false.
    if (answer == 1) {
        StopMove();
        SwitchTo(WINDOW_MEASUREMENT, QVariant());
    } else if (answer == 0) {
        StopMove();
        // The next move asks for the direction again.
        if (!IsAllInOneAvailable())
            m_Controller.SetMoveDirection(CSHMoveController::UNDEFINED_ORIENTATION);
    } else {
        m_bStopQuestionOpen = false;
        return false;
    }
    m_bStopQuestionOpen = false;
    return true;
}

bool CSHMove::IsManualAngleQuestionDue() const
{
    // Asked at most once per opening; ResetState clears m_bManualAngle.
    if (m_bManualAngle)
        return false;
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    if (!coupling)
        return false;
    // Searched from the newest measurement; the first one of the sensor measurement type decides,
    // and the question is due only when its mode is the static one.
    for (long i = coupling->GetNumberOfMeasurements() - 1; i >= 0; --i) {
        CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i);
        if (measurement && int(measurement->GetMeasurementType()) == kMoveSensorMeasurement)
            return int(measurement->GetMeasurementMode()) == kMoveStaticMode;
    }
    return false;
}

bool CSHMove::AskManualAngle()
{
    // Enter is ignored until slotStartControllerInteractive clears this flag.
    m_bAskingStart = true;
    CloseAnglePopups();
    // A vertical train switches to manual angles without asking.
    if (MoveVerticalTrain()) {
        m_bManualAngle = true;
        return true;
    }
    const int answer = CJXMessageBox::YesNo(this, CITranslator::Str(3594), CJXMessageBox::BUTTON_YES, 0);
    if (answer == CJXMessageBox::BUTTON_YES) {
        m_bManualAngle = true;
        return true;
    }
    // No still allows the start, without manual angles; a dismissal returns false and the
    // controller is not started.
    return answer == CJXMessageBox::BUTTON_NO;
}

// ---- popups --------------------------------------------------------------------------

bool CSHMove::IsPopupGuardClosed() const
{
    // True while anything else holds the screen: a firmware check, the menu, either popup, the
    // extended range popup, or the averaging or sensor selection popup.
    return CMSSensorUpgradeController::CheckingFirmwareVersionInProgress() || IsMenuShown()
        || m_RequiredAnglePopup.isVisible() || m_PrismAdjustPopup.isVisible() || m_bBusy
        || IsAveragingPopupActive() || IsSensorSelectionPopupActive();
}

void CSHMove::FocusScreenUnlessSensorPopup()
{
    // Focus stays with an averaging or sensor selection popup that is still open.
    if (!IsAveragingPopupActive() && !IsSensorSelectionPopupActive())
        setFocus(Qt::OtherFocusReason);
}

void CSHMove::AddDiagonalRanges()
{
    // Four ranges centred on the diagonals. Example with a span of 10: 130-140, 220-230, 310-320
    // and 400-410, the last one 45 degrees past a full turn.
    const double half = CSHMoveController::ALLOWED_ANGLE_SPAN / 2.0;
    for (double centre : { 135.0, 225.0, 315.0, 405.0 })
        m_RequiredAnglePopup.AddRequiredRange(centre - half, centre + half);
}

void CSHMove::ShowRequiredAnglePopup()
{
    const bool manual = m_Controller.IsAngleCheckSkipped() || m_bManualAngle;
    const bool twoPlane = IsAllInOneAvailable();
    // A two-plane device without manual angles never shows this popup.
    if ((twoPlane && !manual) || IsPopupGuardClosed())
        return;
    m_RequiredAnglePopup.SetGyrentaMode(MoveAngleViewMode());
    m_RequiredAnglePopup.SetManualMode(manual);
    m_RequiredAnglePopup.ClearRequiredRanges();
    if (twoPlane) {
        // Ranges every 45 degrees, plus or minus 5: 40-50, 85-95, up to 355-365.
        for (int k = 1; k <= 8; ++k)
            m_RequiredAnglePopup.AddRequiredRange(45.0 * k - 5.0, 45.0 * k + 5.0);
    } else {
        AddDiagonalRanges();
    }
    BeginDefer();
    HideHint();
    if (manual)
        m_RequiredAnglePopup.SelectFirstValidAngle();
    else
        m_RequiredAnglePopup.slotSetAngle(kMoveUndefined);
    connect(this, SIGNAL(signalAngleChanged(double)), &m_RequiredAnglePopup, SLOT(slotSetAngle(double)));
    m_Controller.SetAdjustmentActive(true);
    // The adjustment flag is set only while the modal popup runs.
    const int result = m_RequiredAnglePopup.Execute(true);
    m_Controller.SetAdjustmentActive(false);
    // A negative result takes no manual angle and queues no refresh.
    if (result < 0) {
        disconnect(
            this, SIGNAL(signalAngleChanged(double)), &m_RequiredAnglePopup, SLOT(slotSetAngle(double)));
        EndDefer();
        return;
    }
    if (manual)
        m_Controller.SetManualAngle(m_RequiredAnglePopup.GetCurrentAngle());
    m_Controller.StopCurrentTaskProcessing();
    disconnect(this, SIGNAL(signalAngleChanged(double)), &m_RequiredAnglePopup, SLOT(slotSetAngle(double)));
    // A popup hidden while the sensor is still not diagonal leaves a warning.
    if (m_Controller.GetMoveState() == CSHMoveController::STATE_NOT_DIAGONAL
        && m_RequiredAnglePopup.isHidden())
        ShowHintWarning(CITranslator::Str(2775), kMoveHintSeconds);
    EndDefer();
    // The refresh re-handles the last state after the delay, so a popup can reappear if the sensor
    // is still off the diagonal.
    QTimer::singleShot(s_iRefreshStateDelayMs, this, SLOT(slotRefreshState()));
}

void CSHMove::ShowMoveAnglePopup()
{
    if (IsPopupGuardClosed())
        return;
    const double initial = m_Controller.GetInitialAngle();
    // A negative initial angle means no angle to hold yet, so the required-angle popup is shown
    // instead.
    if (initial < 0) {
        ShowRequiredAnglePopup();
        return;
    }
    m_RequiredAnglePopup.SetGyrentaMode(MoveAngleViewMode());
    const bool manual = m_Controller.IsAngleCheckSkipped() || m_bManualAngle;
    m_RequiredAnglePopup.SetManualMode(manual);
    if (manual)
        m_RequiredAnglePopup.SelectFirstValidAngle();
    m_RequiredAnglePopup.ClearRequiredRanges();
    const double half = CSHMoveController::ALLOWED_MEASUREMENT_ANGLE_SPAN / 2.0;
    // One range around the initial angle. Example: initial 90 with a span of 20 accepts 80 to 100.
    m_RequiredAnglePopup.AddRequiredRange(initial - half, initial + half);
    BeginDefer();
    connect(this, SIGNAL(signalAngleChanged(double)), &m_RequiredAnglePopup, SLOT(slotSetAngle(double)));
    HideHint();
    m_RequiredAnglePopup.slotSetAngle(kMoveUndefined);
    m_Controller.SetAdjustmentActive(true);
    m_RequiredAnglePopup.Execute(true);
    m_Controller.StopCurrentTaskProcessing();
    m_Controller.SetAdjustmentActive(false);
    disconnect(this, SIGNAL(signalAngleChanged(double)), &m_RequiredAnglePopup, SLOT(slotSetAngle(double)));
    if (m_Controller.GetMoveState() == CSHMoveController::STATE_MOVING_TURNED
        && m_RequiredAnglePopup.isHidden())
        ShowHintWarning(CITranslator::Str(2776), kMoveHintSeconds);
    EndDefer();
}

void CSHMove::ShowNoSensorPopup()
{
    // Unlike the error popup this one ignores the other popups: it closes the prism popups itself.
    if (CMSSensorUpgradeController::CheckingFirmwareVersionInProgress() || IsMenuShown())
        return;
    ClosePrismAdjustPopups();
    HideSensorErrorPopup();
    HidePrismAdjustPopup();
    // On two-plane devices only a warning hint appears; the popup is just set to the device's view
    // mode.
    if (IsAllInOneAvailable()) {
        CJXHintWidget::ShowWarning(this, CITranslator::Str(268), false, kMoveHintSeconds, false);
        m_RequiredAnglePopup.SetGyrentaMode(MoveAngleViewMode());
        return;
    }
    ShowSensorAnglePopup(268);
}

void CSHMove::ShowSensorErrorPopup()
{
    if (IsPopupGuardClosed())
        return;
    if (IsAllInOneAvailable()) {
        CJXHintWidget::ShowWarning(this, CITranslator::Str(SensorErrorText(2222)), false, kMoveHintSeconds, false);
        m_RequiredAnglePopup.SetGyrentaMode(MoveAngleViewMode());
        return;
    }
    ShowSensorAnglePopup(SensorErrorText(1853));
}

// Shows the required-angle popup non-modally in plain view with a text; the adjustment flag stays
// set until HideNoSensorPopup or CloseAnglePopups.
void CSHMove::ShowSensorAnglePopup(int text)
{
    m_RequiredAnglePopup.SetGyrentaMode(CJXRequiredAngleControl::VIEW_PLAIN);
    m_RequiredAnglePopup.SetManualMode(false);
    m_RequiredAnglePopup.ClearRequiredRanges();
    AddDiagonalRanges();
    m_RequiredAnglePopup.slotSetText(CITranslator::Str(text));
    m_RequiredAnglePopup.slotSetAngle(kMoveUndefined);
    m_RequiredAnglePopup.Show();
    m_Controller.SetAdjustmentActive(true);
}

void CSHMove::HideNoSensorPopup()
{
    // The text is cleared even when the popup is already hidden.
    m_RequiredAnglePopup.slotSetText(QString());
    if (!m_RequiredAnglePopup.isVisible())
        return;
    if (m_RequiredAnglePopup.IsModalWindowActive())
        m_RequiredAnglePopup.ModalExit(0);
    m_RequiredAnglePopup.hide();
    m_Controller.SetAdjustmentActive(false);
    FocusScreenUnlessSensorPopup();
}

void CSHMove::HideSensorErrorPopup()
{
    HideNoSensorPopup();
}

void CSHMove::CloseAnglePopups()
{
    if (m_RequiredAnglePopup.isVisible()) {
        // A popup shown non-modally is just hidden; a modal or auto-hiding one is also ended with
        // 0.
        if (m_RequiredAnglePopup.GetAutoHideFlag() || m_RequiredAnglePopup.IsModalWindowActive())
            m_RequiredAnglePopup.ModalExit(0);
        m_RequiredAnglePopup.hide();
        m_Controller.SetAdjustmentActive(false);
    }
    if (m_PrismAdjustPopup.isVisible()) {
        if (m_PrismAdjustPopup.IsModalWindowActive())
            m_PrismAdjustPopup.ModalExit(0);
        m_PrismAdjustPopup.hide();
        m_Controller.SetAdjustmentActive(false);
    }
    FocusScreenUnlessSensorPopup();
}

void CSHMove::ClosePrismAdjustPopups()
{
    // Covers every prism popup child, the member and any other; each is hidden before its modal
    // loop is ended with -1.
    for (CJXPrismAdjustPopUp* popup : findChildren<CJXPrismAdjustPopUp*>()) {
        if (!popup->isVisible())
            continue;
        popup->hide();
        if (popup->IsModalWindowActive())
            popup->ModalExit(-1);
    }
    setFocus(Qt::OtherFocusReason);
}

void CSHMove::ShowPrismAdjustPopup()
{
    // Refused while a state is deferred, so it never opens behind another modal popup.
    if (IsPopupGuardClosed() || m_iDeferCount > 0)
        return;
    // A running move is stopped before the laser is set up.
    if (m_Controller.IsMoveInProgress())
        m_Controller.StopMove();
    CMDDeviceInterface* device = m_Controller.GetDeviceInterface();
    if (!device)
        return;
    // Half of the END area in each axis. Example: an area 20 wide gives m_dXHalfRange 10.
    m_PrismAdjustPopup.m_dXHalfRange = device->GetAreaWidth(CMDCommon::LASER_POSITION_END) / 2.0;
    m_PrismAdjustPopup.m_dYHalfRange = device->GetAreaHeight(CMDCommon::LASER_POSITION_END) / 2.0;
    ShowMessage(CITranslator::Str(1939));
    BeginDefer();
    // Coordinates and laser state reach the popup only while its modal Show runs; the same
    // connections are removed afterwards.
    connect(this, SIGNAL(signalPointCoordionatesChanged(double, double)), &m_PrismAdjustPopup,
        SLOT(slotPositionChanged(double, double)));
    connect(this, SIGNAL(signalPointCoordionatesChanged(double, double, double, double)), &m_PrismAdjustPopup,
        SLOT(slotPositionChanged(double, double, double, double)));
    connect(this, SIGNAL(signalLaserStateChanged(CMDCommon::ELaserPosition)), &m_PrismAdjustPopup,
        SLOT(slotLaserState(CMDCommon::ELaserPosition)));
    m_PrismAdjustPopup.slotLaserState(m_eLaserPosition);
    m_PrismAdjustPopup.ShowAdjustmentArrows(true);
    m_PrismAdjustPopup.SetGyrentaMode(MovePrismViewMode());
    m_Controller.SetAdjustmentActive(true);
    m_PrismAdjustPopup.Show(true);
    m_Controller.SetAdjustmentActive(false);
    disconnect(this, SIGNAL(signalPointCoordionatesChanged(double, double)), &m_PrismAdjustPopup,
        SLOT(slotPositionChanged(double, double)));
    disconnect(this, SIGNAL(signalPointCoordionatesChanged(double, double, double, double)),
        &m_PrismAdjustPopup, SLOT(slotPositionChanged(double, double, double, double)));
    disconnect(this, SIGNAL(signalLaserStateChanged(CMDCommon::ELaserPosition)), &m_PrismAdjustPopup,
        SLOT(slotLaserState(CMDCommon::ELaserPosition)));
    m_Controller.StopCurrentTaskProcessing();
    EndDefer();
}

void CSHMove::ShowPrismAdjustNonModal()
{
    if (IsPopupGuardClosed())
        return;
    // Both end kinds show as END, every other position as OFF. No deferral: the popup stays until
    // HidePrismAdjustPopup or CloseAnglePopups.
    const bool edge = m_eLaserPosition == CMDCommon::LASER_POSITION_END
        || m_eLaserPosition == CMDCommon::LASER_POSITION_END_LINEAR;
    m_PrismAdjustPopup.slotLaserState(edge ? CMDCommon::LASER_POSITION_END : CMDCommon::LASER_POSITION_OFF);
    m_PrismAdjustPopup.ShowAdjustmentArrows(false);
    m_PrismAdjustPopup.SetGyrentaMode(MovePrismViewMode());
    m_Controller.SetAdjustmentActive(true);
    m_PrismAdjustPopup.ShowNonModal();
    ShowHintWarning(CITranslator::Str(3397), kMoveHintSeconds);
}

void CSHMove::HidePrismAdjustPopup()
{
    if (!m_PrismAdjustPopup.isVisible())
        return;
    if (m_PrismAdjustPopup.IsModalWindowActive())
        m_PrismAdjustPopup.ModalExit(0);
    m_PrismAdjustPopup.hide();
    m_Controller.SetAdjustmentActive(false);
    HideHint();
    FocusScreenUnlessSensorPopup();
}

void CSHMove::ShowExtendedRangePopup()
{
    if (IsPopupGuardClosed())
        return;
    // m_bBusy blocks keys and popups and makes UpdateLaserPosition drive the LEDs by laser
    // position while the extended range is set up.
    m_bBusy = true;
    BeginDefer();
    // Only a running move is paused, and only a paused one resumed.
    const bool paused = m_Controller.IsMoveInProgress();
    if (paused)
        m_Controller.PauseMove();
    const int type = MoveDeviceType();
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    // Types 2 and 14 use the Gyrenta popup, with true for type 14; every other type uses the plain
    // one.
    if (type == 2 || type == 14) {
        CSHWideroamGyrentaPopUp popup(this, nullptr, type == 14, true);
        popup.setGeometry(rect());
        UpdateToleranceLeds(coupling);
        popup.Exec();
        m_Controller.StopCurrentTaskProcessing();
        popup.hide();
    } else {
        CSHWideroamPopUp popup(this, nullptr, true);
        popup.setGeometry(rect());
        UpdateToleranceLeds(coupling);
        popup.Exec();
        m_Controller.StopCurrentTaskProcessing();
        popup.hide();
    }
    if (paused)
        m_Controller.ResumeMove();
    m_bBusy = false;
    UpdateToleranceLeds(coupling);
    EndDefer();
}

void CSHMove::ApplyAveraging(double averaging)
{
    // The animation restarts only during a move.
    m_pLaserStatus->StopAnimation();
    m_pLaserStatus->SetAveraging(averaging);
    if (m_Controller.IsMoveInProgress())
        m_pLaserStatus->StartAnimation();
    CMDSensorController::SetAveragingLevel(averaging);
    m_Controller.ForceSensorStateRefreshing();
    m_Controller.SetCurrentAveraging(averaging);
    // Stored in the train so the next opening starts with it.
    if (CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT))
        train->SetMoveAveraging(averaging);
}

void CSHMove::ShowAveragingSelection()
{
    const double chosen = AveragingSelection(false);
    // An undefined choice only refreshes the message.
    if (!MoveDefined(chosen)) {
        UpdateMessage();
        return;
    }
    CJXSensorApplication::Averaging(chosen);
    CJXSensorApplication::CheckAveraging();
    const double applied = CJXSensorApplication::Averaging();
    // CheckAveraging may change the chosen value; the hint then names the value actually applied,
    // and that one is used.
    if (applied == chosen)
        ShowHintMessage(CITranslator::Str(3394).arg(GetFormattedAveraging(chosen)), Qt::BottomRightCorner, 1);
    else
        ShowHintMessage(
            CITranslator::Str(3393).arg(GetFormattedAveraging(applied)), Qt::BottomRightCorner, 1);
    ApplyAveraging(applied);
}

// ---- display -------------------------------------------------------------------------

void CSHMove::InitLayout()
{
    Ui_CSHAllInOneResults::setupUi(this);
    const QFont captionFont = CDSDisplayScheme::GetFont(kMoveAllInOneFont);
    Ui_CSHAllInOneResults::PlaceAllInOneWidgets(this, captionFont);
    // Raised so both popups stay above the widgets setupUi created.
    m_RequiredAnglePopup.raise();
    m_PrismAdjustPopup.raise();
    SetValueFonts(true);
}

void CSHMove::SetValueFonts(bool small)
{
    const QFont font = CDSDisplayScheme::GetFont(small ? kMoveAllInOneFont : kMoveAllInOneLargeFont);
    for (QLabel* label : { m_pLVAngle, m_pLVOffset, m_pLHAngle, m_pLHOffset })
        label->setFont(font);
}

void CSHMove::ShowDisplayModeWidgets()
{
    const std::initializer_list<QWidget*> feet = { m_pFeetResults, m_pLTargetsIcon, m_pLAngleIcon,
        m_pLOrientation, m_pLSmiley, m_pLOffsetIcon, m_pLAngleValue, m_pLTargetIconLarge, m_pSWResults,
        m_pLLeftArrow, m_pLRightArrow, m_pLArrowUp, m_pLOffsetValue, m_pLTolerance1, m_pLTolerance2,
        m_pLTolerance3, m_pLTolerance4, m_pLThermalGrowth, m_pLCouplingSelection };
    const std::initializer_list<QWidget*> allInOne
        = { m_pFV1, m_pFV2, m_pFH1, m_pFH2, m_pLVerticalResult, m_pLVerticalIcon, m_pLHorizontalResult,
              m_pLHorizontalIcon, m_pAllInOneHorizontal, m_pAllInOneVertical };
    // Single view hides all all-in-one widgets and shows the listed feet widgets; the static
    // machine layout then decides the rest.
    if (!m_bAllInOne) {
        for (QWidget* widget : allInOne)
            widget->hide();
        m_pLIconTargets->hide();
        m_pLIconThermal->hide();
        for (QWidget* widget :
            std::initializer_list<QWidget*> { m_pSWResults, m_pFeetResults, m_pLTargetsIcon, m_pLAngleIcon,
                m_pLOrientation, m_pLSmiley, m_pLOffsetIcon, m_pLAngleValue })
            widget->show();
        UpdateStaticMachineLayout();
        m_pLOffsetValue->show();
        return;
    }
    for (QWidget* widget : feet)
        widget->hide();
    for (QWidget* widget : allInOne)
        widget->show();
    UpdateTargetIcons();
}

void CSHMove::UpdateLayout()
{
    ShowDisplayModeWidgets();
    if (m_bAllInOne) {
        const bool vertical = MoveVerticalTrain();
        m_pLVerticalIcon->setPixmap(CDSDisplayScheme::GetPixmap(vertical ? 0x080050B8 : 0x080050B6));
        m_pLHorizontalIcon->setPixmap(CDSDisplayScheme::GetPixmap(vertical ? 0x080050B9 : 0x080050B7));
        m_pLVerticalResult->setText(CITranslator::Str(vertical ? 2219 : 1804));
        m_pLHorizontalResult->setText(CITranslator::Str(vertical ? 2220 : 1807));
        // Mode widgets sit at x 290, in the lower part for all-in-one and in the second row
        // otherwise.
        m_pModeWidgets->move(290, POSITION_ROW_LOWER_PART);
    } else {
        m_pModeWidgets->move(290, POSITION_SECOND_ROW);
    }
    UpdateBackground();
    UpdateTitle();
}

void CSHMove::UpdateBackground()
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    const bool cardan = coupling && coupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN;
    // Cardan couplings get their own background in both modes.
    if (m_bAllInOne)
        CJXWindow::SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(cardan ? 0x0800407F : 0x08004001));
    else
        CSHFeetResults::SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(cardan ? 0x080050C9 : 0x080050BC));
}

void CSHMove::UpdateTitle()
{
    CSHTrainController* trains = MoveTrains();
    if (!trains)
        return;
    const bool vertical = trains->IsVerticalTrain();
    QString direction;
    if (vertical)
        direction = CITranslator::Str(m_eOrientation == DIRECTION_Y ? 2219 : 2220);
    else
        direction = CITranslator::Str(m_eOrientation == DIRECTION_Y ? 1923 : 1807);
    QString part;
    // Two-plane titles name the initial angle, with the direction appended outside all-in-one; an
    // undefined angle shows the empty string.
    if (IsAllInOneAvailable()) {
        double angle = m_Controller.GetInitialAngle();
        QString value = CBBaseValue::EMPTY_STRING;
        if (MoveDefined(angle)) {
            // Values just below 360 would print as 360 with no decimals; they are shown as 0
            // instead, e.g. 359.7 gives "0".
            if (angle > 359.4999999)
                angle = 0.0;
            value = QString::number(angle, 'f', 0);
        }
        part = QStringLiteral("at %1%2").arg(value, CITranslator::Str(257));
        if (!m_bAllInOne)
            part += QLatin1Char(' ') + direction;
    } else {
        part = direction;
    }
    const int index = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT);
    // Example of the digit: index 1 gives '1', 3 gives '2', 5 gives '3'. Index 0 or no coupling
    // selection uses the other title.
    if (trains->IsSelectionTypeAvailable(CSHTrainController::SELECTION_COUPLINGS) && index > 0)
        SetTitle(CITranslator::Str(2347).arg(QString(QChar(ushort('1' + index / 2)))).arg(part));
    else
        SetTitle(CITranslator::Str(1943).arg(part));
}

bool CSHMove::AreDimensionsComplete()
{
    // True during a move and after a stop, so results never show before the move began.
    return m_Controller.IsMoveInProgress() || m_bMoveStopped;
}

void CSHMove::Update()
{
    UpdateResults();
}

void CSHMove::UpdateResults()
{
    // Only this path stamps the time used to pace live updates; RefreshResults alone, as after a
    // stop, does not.
    m_lLastUpdateMs = CJXSystemClock::Instance()->MonotonicMs();
    RefreshResults();
}

void CSHMove::RefreshResults()
{
    // Before a move both views are updated; afterwards only the active one.
    if (!AreDimensionsComplete()) {
        UpdateAllInOne();
        CSHFeetResults::UpdateResults();
    } else if (m_bAllInOne) {
        UpdateAllInOne();
        update();
    } else {
        CSHFeetResults::UpdateResults();
    }
}

int CSHMove::GetUpdateInterval() const
{
    // Example: with a base of 200, an Edition1 device gives 400 in all-in-one or 450 in single
    // view (200*9/4, integer), and an open menu doubles that to 900.
    int interval = MoveDeviceType() == 14 ? MIN_UPDATE_INTERVAL_KW7 : MIN_UPDATE_INTERVAL;
    if (CJXHardware::GetDeviceType() == kMoveExEdition)
        interval = m_bAllInOne ? interval * 2 : interval * 9 / 4;
    if (IsMenuShown())
        interval *= 2;
    return interval;
}

void CSHMove::SendUndefinedCoordinates()
{
    // Two or four undefined coordinates, matching the signal overload the prism popup listens to
    // for the device.
    if (IsAllInOneAvailable())
        emit signalPointCoordionatesChanged(kMoveUndefined, kMoveUndefined, kMoveUndefined, kMoveUndefined);
    else
        emit signalPointCoordionatesChanged(kMoveUndefined, kMoveUndefined);
}

void CSHMove::UpdatePointCoordinates(CMDSensorPointData point)
{
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    const auto plane1 = CMDSensorPointData::PLANE_NUMBER_1;
    const int type = MoveDeviceType();
    if (type == 2 || type == 14) {
        double values[4] = { point.GetX(plane0), point.GetY(plane0), point.GetX(plane1), point.GetY(plane1) };
        bool defined = true;
        // One bad value of the four withholds the whole set and asks the controller for a fresh
        // sensor state instead.
        for (double& value : values) {
            if (type == 2 && value == kMoveOutOfRange)
                defined = false;
            if (!MoveDefined(value))
                defined = false;
        }
        if (defined)
            emit signalPointCoordionatesChanged(values[0], values[1], values[2], values[3]);
        else
            m_Controller.ForceSensorStateRefreshing();
    } else {
        emit signalPointCoordionatesChanged(point.GetX(plane0), point.GetY(plane0));
    }
    if (!m_Controller.IsMoveInProgress())
        return;
    // Live results are refreshed at most once per interval. Example: interval 200, last update at
    // 1000 ms: at 1150 nothing happens, at 1200 the results update. NO_TIME forces the first
    // update of a move.
    if (m_lLastUpdateMs == NO_TIME
        || CJXSystemClock::Instance()->MonotonicMs() - m_lLastUpdateMs >= GetUpdateInterval())
        Update();
}

void CSHMove::UpdateLaserPosition(CMDCommon::ELaserPosition position)
{
    // A sensor answered (the base's laser LEDs are not used here).
    NoteSensorAnswered();
    m_pLaserStatus->SetStatus(position, false);
    // Emitted before the member changes, so slots read the new position only from the argument.
    emit signalLaserStateChanged(position);
    m_eLaserPosition = position;
    UpdateMessage();
    // The LEDs follow the laser while the extended range is set up.
    if (m_bBusy)
        UpdateToleranceLeds(CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN));
}

void CSHMove::UpdateLaserStatus(CMDCommon::ELaserStatus status)
{
    CMSMeasurementView::UpdateLaserStatus(status);
    const int state = m_Controller.GetMoveState();
    const double averaging = CJXSensorApplication::Averaging();
    // With no usable laser or an undefined averaging the status shows where the laser is, blinking
    // at the detector's ends; otherwise it shows the averaging.
    if (state == CSHMoveController::STATE_LASER_NOT_OK || state == CSHMoveController::STATE_MOVING_LASER_EDGE
        || !MoveDefined(averaging)) {
        // The ends of the detector show as its edge, everything else as no laser.
        const bool end
            = status == CMDCommon::LASER_STATUS_END1_ERROR || status == CMDCommon::LASER_STATUS_END2_ERROR;
        m_pLaserStatus->StopAnimation();
        if (IsAllInOneAvailable())
            m_pLaserStatus->SetStatus(m_Controller.GetLaserPosition(), !end);
        else
            m_pLaserStatus->SetStatus(
                end ? CMDCommon::LASER_POSITION_END : CMDCommon::LASER_POSITION_OFF, !end);
        if (end)
            m_pLaserStatus->StartAnimation();
        return;
    }
    m_pLaserStatus->SetAveraging(averaging);
}

void CSHMove::UpdateDeviceStatus(CMDCommon::EDeviceStatus status)
{
    CMSMeasurementView::UpdateDeviceStatus(status);
    m_Controller.ProcessDeviceStatus(status);
    // Every device status clears the remembered laser position.
    m_eLaserPosition = CMDCommon::LASER_POSITION_NONE;
    switch (int(status)) {
    // Status 6 sets the temperature warning that PaintWidget and the feet graph draw; it stays
    // until ResetState.
    case 6:
        m_bTemperatureWarning = true;
        m_pFeetResults->m_bShowTemperatureWarning = true;
        update();
        break;
    case 10:
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_OFF, true);
        ShowHintWarning(CITranslator::Str(2656), kMoveHintSeconds);
        break;
    case 14:
        m_pLaserStatus->SetStatus(CMDCommon::LASER_POSITION_END, false);
        break;
    case 9:
    case 11:
        CheckPossibleUnknownSensorOnBluetooth();
        // The cable probe runs only when no autodetection, message box or modal window is in
        // progress.
        if (!CJXSensorApplication::CableAutodetectionInProgress() && !CJXMessageBox::IsVisible()
            && !CJXModalWindow::IsModalWindowInUse())
            ProbeCableDevice();
        break;
    case 32:
        if (!CJXSensorApplication::CableAutodetectionInProgress()) {
            MarkPossibleUnknownSensorWhenBluetoothUsed();
            ShowHintWarning(CITranslator::Str(2649), kMoveHintSeconds);
        }
        break;
    default:
        break;
    }
    // Any status other than ready sends undefined coordinates, so the prism popup shows no stale
    // point.
    if (status != CMDCommon::DEVICE_STATUS_DEVICE_READY)
        SendUndefinedCoordinates();
    emit signalLaserStateChanged(CMDCommon::LASER_POSITION_NONE);
}

void CSHMove::PaintWidget(QPainter& painter, const QRect& rect)
{
    CJXWindow::PaintWidget(painter, rect);
    // Drawn after the base so the picture lies on top.
    if (m_bTemperatureWarning)
        painter.drawPixmap(kMoveTemperatureCorner, CDSDisplayScheme::GetPixmap(kMoveTemperaturePicture));
}

void CSHMove::UpdateToleranceLeds(CBCoupling* coupling)
{
    // Order of precedence: no hardware unit changes nothing; not ready turns the tolerance LEDs
    // off; the extended range follows the laser; bad sensor states light LED_BAD; then the
    // coupling tolerance; otherwise the laser.
    CJXHardwareUnit* unit = MoveHardwareUnit();
    if (!unit)
        return;
    const int state = m_Controller.GetMoveState();
    if (state == CSHMoveController::STATE_DEVICE_NOT_READY) {
        unit->SetLedsOff(LED_TOLERANCES);
        return;
    }
    auto byLaser = [this, unit] {
        // A laser position without an LED leaves the LEDs as they are.
        if (const int led = MoveLaserLed(m_eLaserPosition))
            unit->SetOnlyTheseLedsOn(led);
    };
    if (m_bBusy) {
        byLaser();
        return;
    }
    if (state == CSHMoveController::STATE_NOT_DIAGONAL || state == CSHMoveController::STATE_LASER_NOT_OK
        || state == CSHMoveController::STATE_MOVING_LASER_EDGE
        || state == CSHMoveController::STATE_MOVING_LASER_OFF) {
        unit->SetOnlyTheseLedsOn(LED_BAD);
        return;
    }
    if (coupling && coupling->IsToleranceEnabled() && coupling->GetTolerance()) {
        if (m_bAllInOne) {
            unit->SetOnlyTheseLedsOn(CouplingToleranceLed(coupling));
            return;
        }
        // Level 0 lights good, 1 acceptable; any other level lights poor when within the poor
        // tolerances, else bad.
        const int level = coupling->IsInTolerances(m_eOrientation, m_eResultType);
        int led = LED_BAD;
        if (level == 0)
            led = LED_GOOD;
        else if (level == 1)
            led = LED_ACCEPTABLE;
        else if (coupling->IsInPoorTolerances(m_eOrientation, m_eResultType))
            led = LED_POOR;
        unit->SetOnlyTheseLedsOn(led);
        return;
    }
    byLaser();
}

void CSHMove::UpdateAllInOne()
{
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    // Works on the drawn view; without a train or coupling nothing changes.
    if (!train || !coupling)
        return;
    UpdateAllInOneValues(coupling);
    UpdateAllInOneSignIcons(coupling);
    UpdateTargetIcons();
    UpdateToleranceLeds(coupling);
    const bool complete = AreDimensionsComplete();
    for (CSHAllInOneControl* control : { m_pAllInOneVertical, m_pAllInOneHorizontal }) {
        // Values are shown only once the move has started or stopped.
        control->SetShowValues(complete);
        control->Invalidate();
    }
}

void CSHMove::UpdateAllInOneValues(CBCoupling* coupling)
{
    QPalette base = palette();
    base.setColor(QPalette::WindowText, Qt::black);
    QPalette levels[3] = { base, base, base };
    // Tolerance colours only with tolerance enabled, RPM defined and a tolerance set: level 0
    // blue, 1 dark green, anything else red. Otherwise every label stays black.
    const bool evaluated
        = coupling->IsToleranceEnabled() && coupling->GetRPM().IsDefined() && coupling->GetTolerance();
    if (evaluated) {
        levels[0].setColor(QPalette::WindowText, QColor(0, 0, 255));
        levels[1].setColor(QPalette::WindowText, Qt::darkGreen);
        levels[2].setColor(QPalette::WindowText, Qt::red);
    }
    auto levelPalette = [&levels](int level) { return levels[level == 0 ? 0 : (level == 1 ? 1 : 2)]; };
    QPalette warning = base;
    warning.setColor(QPalette::WindowText, Qt::red);
    const bool missing = CSHTrainController::AreMeasurementDimensionsMissing(
        CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT));
    const bool usable = HasMeasurements() && AreDimensionsComplete();
    struct Row {
        EDirection direction;
        QLabel* first;
        QLabel* second;
    };
    // X results go to the horizontal labels, Y to the vertical ones.
    const Row rows[2]
        = { { DIRECTION_X, m_pLHAngle, m_pLHOffset }, { DIRECTION_Y, m_pLVAngle, m_pLVOffset } };
    for (const Row& row : rows) {
        QString firstText;
        QString secondText;
        double first = kMoveUndefined;
        double second = kMoveUndefined;
        const bool read = coupling->GetResultInCurrentUnits(
            row.direction, firstText, secondText, first, second, m_eResultType);
        // An unreadable result, or one without measurements or before the move, is shown as the
        // empty string in black.
        if (!read || !usable) {
            firstText = secondText = CBBaseValue::EMPTY_STRING;
            first = second = kMoveUndefined;
        }
        // Missing measurement dimensions blank both labels in red.
        if (missing) {
            for (QLabel* label : { row.first, row.second }) {
                label->setPalette(warning);
                label->setText(QString());
            }
            continue;
        }
        row.first->setText(QStringLiteral("%1 %2").arg(
            firstText, CSHTrainController::GetShortLabel(coupling->GetFirstValueUnitName())));
        row.second->setText(QStringLiteral("%1 %2").arg(
            secondText, CSHTrainController::GetShortLabel(coupling->GetSecondValueUnitName())));
        row.first->setPalette(MoveDefined(first)
                ? levelPalette(coupling->IsFirstValueInTolerances(row.direction, m_eResultType))
                : base);
        row.second->setPalette(MoveDefined(second)
                ? levelPalette(coupling->IsSecondValueInTolerances(row.direction, m_eResultType))
                : base);
        row.first->repaint();
        row.second->repaint();
    }
}

void CSHMove::UpdateAllInOneSignIcons(CBCoupling* coupling)
{
    MoveSignPictures signs;
    if (!MoveSignPicturesOf(coupling->GetCouplingFormat(), signs))
        return;
    const bool measured = HasMeasurements();
    struct Row {
        EDirection direction;
        QLabel* first;
        QLabel* second;
    };
    const Row rows[2] = { { DIRECTION_X, m_pLHIcon1, m_pLHIcon2 }, { DIRECTION_Y, m_pLVIcon1, m_pLVIcon2 } };
    for (const Row& row : rows) {
        QString firstText;
        QString secondText;
        double first = 0.0;
        double second = 0.0;
        // With measurements a result that cannot be read leaves that row's icons untouched;
        // without measurements the positive pictures are shown.
        if (measured
            && !coupling->GetResultInCurrentUnits(
                row.direction, firstText, secondText, first, second, m_eResultType))
            continue;
        // Zero counts as positive.
        row.first->setPixmap(
            MovePicture(first >= 0 || !measured ? signs.firstPositive : signs.firstNegative));
        row.second->setPixmap(
            MovePicture(second >= 0 || !measured ? signs.secondPositive : signs.secondNegative));
    }
}

void CSHMove::UpdateTargetIcons()
{
    CSHTrainController* trains = MoveTrains();
    // The thermal and target icons exist only in all-in-one.
    if (!m_bAllInOne || !trains) {
        m_pLIconThermal->hide();
        m_pLIconTargets->hide();
        return;
    }
    m_pLIconThermal->setPixmap(
        CDSDisplayScheme::GetPixmap(trains->HasThermalGrowthAtCurrentElement() ? 0x08004020 : 0x08004021));
    m_pLIconTargets->setPixmap(
        CDSDisplayScheme::GetPixmap(trains->HasTargetsAtCurrentElement() ? 0x08004022 : 0x08004023));
    m_pLIconThermal->show();
    m_pLIconTargets->show();
}

void CSHMove::ShowResultsWarnings(bool)
{
    // Only the first matching warning is shown: no measurements, none used to average, then
    // missing dimensions, the last one for longer.
    if (!HasMeasurements())
        ShowHintWarning(CITranslator::Str(2783), kMoveShortHint);
    else if (!HasMeasurementUsedToAverage())
        ShowHintWarning(CITranslator::Str(3433), kMoveShortHint);
    else if (CSHTrainController::AreMeasurementDimensionsMissing(
                 CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT)))
        ShowHintWarning(CITranslator::Str(3074), kMoveHintSeconds);
}
