/*
 * Turns the device's status, laser position, angle and point readings into move states, and during
 * a move feeds averaged readings into one of two calculators: the master move measurement for the
 * two-plane devices (Gyrenta, Veskgyr) and the Lumovex calculator for the rest. Almost every
 * processing step ends in UpdateMoveState, which picks the state from shared flags (device ready
 * or in error, diagonal position, laser position, direction, angle in window), and SetMoveState
 * emits signalStateChanged only on a change unless forced. SetMoveElements and SetMoveDirection
 * must come before MeasurementStart, which works only from STATE_READY. The first usable reading
 * of a move fixes the initial angle, and later readings are checked against a window around it;
 * StopMove clears it and forces STATE_DEVICE_NOT_READY.
 */
#include "apps/shaft/results/CSHMoveController.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXKorvathenSensor.h"
#include "common/CJXSingleton.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devproto/CMDStatusSet.h"
#include "devproto/CMDValueSetPool.h"
#include "frame/app/CJXSensorApplication.h"
#include "hardware/CJXHardware.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QtGlobal>

#include <cmath>

using namespace JXCommonValues;

namespace {

// Marks a value as absent: MoveCtrlDefined rejects it, and the angles and averaging level start at
// it.
const double kMoveCtrlUndefined = -999.666;
// A two-plane sensor's reading of a detector that sees no laser.
const double kMoveCtrlOutOfRange = -8.192;
// Passed to the sliding average with each reading it adds, on both the default and the two-plane
// path.
const double kMoveCtrlJumpThreshold = 0.5;
// The live move calculator's geometry factors.
const double kMoveCtrlFirstGeometry = 20.0;
const double kMoveCtrlSecondGeometry = 1.98;
// Compared with CJXHardware::GetDeviceType() to choose 0.7 instead of 0.5 for a Veskgyr device in
// SensorStartEventsMethod.
const int kMoveCtrlExEdition = 1;

// NaN and the infinities count as undefined too, so one check covers the sentinel and broken
// arithmetic.
bool MoveCtrlDefined(double value)
{
    return std::isfinite(value) && value != kMoveCtrlUndefined;
}

// Returns null instead of creating the singleton when none exists, so every caller tests the
// pointer.
CSHTrainController* MoveCtrlTrains()
{
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                             : nullptr;
}

// Degrees in [0, 360).
double MoveCtrlNormalized(double angle)
{
    // fmod keeps the sign of its first argument, so a negative remainder is shifted up: -30 gives
    // 330 and 725 gives 5.
    double a = std::fmod(angle, 360.0);
    if (a < 0.0)
        a += 360.0;
    return a;
}

} // namespace

// Full width of the band around each diagonal, so an angle passes within 15 degrees of 45, 135,
// 225 or 315.
const double CSHMoveController::ALLOWED_ANGLE_SPAN = 30.0;
const double CSHMoveController::ALLOWED_MEASUREMENT_ANGLE_SPAN = 7.0;
const int CSHMoveController::UNDEFINED_ORIENTATION;

// Init() then sets the same members again and also clears the machine and coupling and reads the
// averaging level from the sensor controller, so the initial values here are replaced.
CSHMoveController::CSHMoveController(QObject* parent)
    : CMSMeasurementController(parent)
    , m_eMoveState(STATE_DEVICE_NOT_READY)
    , m_iOrientation(UNDEFINED_ORIENTATION)
    , m_eDirection(-1)
    , m_eLaserPosition(0)
    , m_bDeviceReady(false)
    , m_bDeviceError(false)
    , m_bDiagonalPositionOk(false)
    , m_bAngleInWindow(true)
    , m_dInitialAngle(kMoveCtrlUndefined)
    , m_dManualAngle(kMoveCtrlUndefined)
    , m_bManualAngle(false)
    , m_iLiveReadingCount(0)
    , m_bPaused(false)
    , m_bAdjustmentActive(false)
    , m_dAveragingLevel(kMoveCtrlUndefined)
{
    Init();
}

CSHMoveController::~CSHMoveController() = default;

// Puts every move flag back to its starting value: no device, no direction, no laser position,
// undefined angles, an empty averaging history, and the sensor controller's averaging level.
void CSHMoveController::Init()
{
    m_pMachine = nullptr;
    m_pCoupling = nullptr;
    m_eMoveState = STATE_DEVICE_NOT_READY;
    m_iOrientation = UNDEFINED_ORIENTATION;
    m_eDirection = -1;
    m_eLaserPosition = 0;
    m_bDeviceReady = false;
    m_bDeviceError = false;
    m_bDiagonalPositionOk = false;
    m_bAngleInWindow = true;
    m_dInitialAngle = kMoveCtrlUndefined;
    m_dManualAngle = kMoveCtrlUndefined;
    m_bManualAngle = false;
    m_iLiveReadingCount = 0;
    m_bPaused = false;
    m_bAdjustmentActive = false;
    m_dAveragingLevel = CMDSensorController::GetAveragingLevel();
    m_SlidingAverage.ClearHistory();
}

// The device family chooses the calculator, the pause flag in use, some messages, and whether the
// diagonal check applies.
bool CSHMoveController::IsTwoPlaneDevice()
{
    const int type = CSHTrainController::GetCurrentDeviceType();
    return type == CMDCommon::DEVICE_TYPE_GYRENTA || type == CMDCommon::DEVICE_TYPE_VESKGYR;
}

// ---- lifecycle -------------------------------------------------------------------

bool CSHMoveController::ControllerStart()
{
    const bool started = CMSMeasurementController::ControllerStart();
    // Forced, so listeners hear STATE_DEVICE_NOT_READY even when the controller already holds it.
    SetMoveState(STATE_DEVICE_NOT_READY, true);
    return started;
}

bool CSHMoveController::ControllerStop()
{
    // Everything starts afresh but the direction and the averaging chosen.
    const int orientation = m_iOrientation;
    const double averaging = m_dAveragingLevel;
    Init();
    m_iOrientation = orientation;
    m_dAveragingLevel = averaging;
    return CMSMeasurementController::ControllerStop();
}

// The machine and coupling are stored even when the train or either pointer is missing; only the
// sensor type and orientation depend on them.
void CSHMoveController::SetMoveElements(CBMachine* machine, CBCoupling* coupling)
{
    m_pMachine = machine;
    m_pCoupling = coupling;
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (!train || !machine || !coupling)
        return;
    const int type = CSHTrainController::GetCurrentDeviceType();
    coupling->SetSensorType(CJXKorvathenSensor::ESensorType(
        type == CMDCommon::DEVICE_TYPE_VESKGYR ? 6 : (type == CMDCommon::DEVICE_TYPE_GYRENTA ? 1 : 3)));
    const long position = train->GetPosition(coupling);
    if (position < 0)
        return;
    // The machine right before the coupling in the train gives orientation 2, right after it gives
    // 1; any other place leaves the orientation as it was. The position > 0 test keeps -1 from
    // reaching GetElementAt.
    if (position > 0 && train->GetElementAt(position - 1) == machine)
        m_iOrientation = 2;
    else if (train->GetElementAt(position + 1) == machine)
        m_iOrientation = 1;
}

void CSHMoveController::SetMoveDirection(int direction)
{
    // Any value other than -1 lets a device that is otherwise ready reach STATE_READY.
    m_eDirection = direction;
    UpdateMoveState();
}

// ---- states ------------------------------------------------------------------------

void CSHMoveController::SetMoveState(int state, bool force)
{
    // Without force an unchanged state emits nothing; the not-ready and not-diagonal states are
    // forced so the view hears them on every update.
    if (state == m_eMoveState && !force)
        return;
    const int previous = m_eMoveState;
    m_eMoveState = state;
    emit signalStateChanged(state, previous);
}

bool CSHMoveController::IsMoveInProgress() const
{
    // Relies on the moving states lying together in the enum from STATE_MOVING to
    // STATE_MOVING_LASER_OFF.
    return m_eMoveState >= STATE_MOVING && m_eMoveState <= STATE_MOVING_LASER_OFF;
}

bool CSHMoveController::IsSensorStateOk()
{
    qWarning("CSHMoveController::IsSensorStateOk(): Deprecated method used!!!!!");
    return false;
}

bool CSHMoveController::IsLaserPositionOk() const
{
    // Only OK and CENTERED count; END and every other position leave the laser not ok.
    return m_eLaserPosition == CMDCommon::LASER_POSITION_OK
        || m_eLaserPosition == CMDCommon::LASER_POSITION_CENTERED;
}

bool CSHMoveController::IsPaused() const
{
    // Two-plane devices keep their own pause flag because PauseMove leaves their measurement
    // running; the Lumovex calculator tracks its own pause.
    return IsTwoPlaneDevice() ? m_bPaused : m_LumovexCalculator.IsPaused();
}

void CSHMoveController::UpdateMoveState()
{
    // During a move the checks go in this order: error, not ready, angle turned, laser off or at a
    // bad angle, laser ok, and otherwise laser at the edge. An error stops the move unless it is
    // paused, and not ready always stops it; StopMove then forces STATE_DEVICE_NOT_READY.
    if (IsMoveInProgress()) {
        if (m_bDeviceError) {
            SetMoveState(STATE_DEVICE_ERROR, false);
            if (!IsPaused())
                StopMove();
            return;
        }
        if (!m_bDeviceReady) {
            SetMoveState(STATE_DEVICE_NOT_READY, true);
            StopMove();
            return;
        }
        if (!m_bAngleInWindow)
            SetMoveState(STATE_MOVING_TURNED, false);
        else if (m_eLaserPosition == CMDCommon::LASER_POSITION_OFF
            || m_eLaserPosition == CMDCommon::LASER_POSITION_BAD_ANGLE)
            SetMoveState(STATE_MOVING_LASER_OFF, false);
        else if (IsLaserPositionOk())
            SetMoveState(STATE_MOVING, false);
        else
            SetMoveState(STATE_MOVING_LASER_EDGE, false);
        return;
    }
    // Outside a move the order is error, not ready, not diagonal, laser, direction, ready. For
    // example, with a ready device, a diagonal angle, laser CENTERED and direction -1, the result
    // is STATE_NO_DIRECTION.
    if (m_bDeviceError)
        SetMoveState(STATE_DEVICE_ERROR, false);
    else if (!m_bDeviceReady)
        SetMoveState(STATE_DEVICE_NOT_READY, true);
    else if (!m_bDiagonalPositionOk)
        SetMoveState(STATE_NOT_DIAGONAL, true);
    else if (!IsLaserPositionOk())
        SetMoveState(STATE_LASER_NOT_OK, false);
    else if (m_eDirection == -1)
        SetMoveState(STATE_NO_DIRECTION, false);
    else
        SetMoveState(STATE_READY, false);
}

QString CSHMoveController::GetMessage() const
{
    const bool twoPlane = IsTwoPlaneDevice();
    // States without a case give an empty string; a two-plane device shows the not-ready text for
    // STATE_NOT_DIAGONAL too.
    switch (m_eMoveState) {
    case STATE_DEVICE_NOT_READY:
        return CITranslator::Str(215);
    case STATE_NOT_DIAGONAL:
        if (twoPlane)
            return CITranslator::Str(215);
        return IsAngleCheckSkipped() ? CITranslator::Str(2246) : CITranslator::Str(2762);
    case STATE_LASER_NOT_OK:
        return twoPlane ? CITranslator::Str(3275) : CITranslator::Str(1826);
    case STATE_NO_DIRECTION:
        return CITranslator::Str(2763);
    case STATE_READY:
        return CITranslator::Str(2764);
    case STATE_DEVICE_ERROR:
        return CITranslator::Str(1671);
    case STATE_MOVING:
        return CITranslator::Str(2765);
    case STATE_MOVING_TURNED:
        return CITranslator::Str(2766);
    case STATE_MOVING_LASER_EDGE:
        return CITranslator::Str(2767);
    case STATE_MOVING_LASER_OFF:
        return CITranslator::Str(2115);
    default:
        return QString();
    }
}

// ---- angles --------------------------------------------------------------------------

bool CSHMoveController::IsAngleCheckSkipped() const
{
    // A manual angle or a vertical train turns off both angle checks; with no train controller the
    // checks stay on.
    if (m_bManualAngle)
        return true;
    CSHTrainController* trains = MoveCtrlTrains();
    return trains && trains->IsVerticalTrain();
}

bool CSHMoveController::IsAngleAtDiagonal(double angle) const
{
    // Two-plane devices always pass. The normalized angle needs no wrap because no diagonal is
    // near 0: 60 is 15 from 45 and passes, 95 is 40 from 135 and fails, and 359 is 44 from 315 and
    // fails.
    if (IsTwoPlaneDevice() || IsAngleCheckSkipped())
        return true;
    if (!MoveCtrlDefined(angle))
        return false;
    const double a = MoveCtrlNormalized(angle);
    for (double diagonal : { 45.0, 135.0, 225.0, 315.0 }) {
        if (std::fabs(a - diagonal) <= ALLOWED_ANGLE_SPAN / 2.0)
            return true;
    }
    return false;
}

bool CSHMoveController::IsAngleInWindow(double angle) const
{
    // Until a move captures its initial angle, every angle counts as inside the window.
    if (IsAngleCheckSkipped() || !MoveCtrlDefined(m_dInitialAngle))
        return true;
    if (!MoveCtrlDefined(angle))
        return false;
    double low = m_dInitialAngle - ALLOWED_MEASUREMENT_ANGLE_SPAN / 2.0;
    double high = m_dInitialAngle + ALLOWED_MEASUREMENT_ANGLE_SPAN / 2.0;
    // The window is moved past 360 when it crosses 0 or 360, and small angles are moved with it.
    // For an initial 2 the window becomes 358.5 to 365.5, so a reading of 1 becomes 361 and
    // passes; for an initial 358 the window is 354.5 to 361.5 and a reading of 1 becomes 361.
    if (low < 0.0) {
        low += 360.0;
        high += 360.0;
        if (angle < 180.0)
            angle += 360.0;
    } else if (high > 360.0) {
        if (angle < 180.0)
            angle += 360.0;
    }
    return low <= angle && angle <= high;
}

void CSHMoveController::ProcessAngle(double angle)
{
    // The base class always sees the angle; only an undefined angle or a skipped check leaves the
    // move flags untouched.
    CMSMeasurementController::ProcessAngle(angle);
    if (!MoveCtrlDefined(angle) || IsAngleCheckSkipped())
        return;
    // Inside a move the angle must stay in its window; before a move it must sit at a diagonal.
    if (IsMoveInProgress())
        m_bAngleInWindow = IsAngleInWindow(angle);
    else
        m_bDiagonalPositionOk = IsAngleAtDiagonal(angle);
    UpdateMoveState();
}

void CSHMoveController::SetManualAngle(double angle)
{
    // From now on ProcessPointsCoordinates uses this stored angle in place of the sensor's.
    m_dManualAngle = angle;
    m_bManualAngle = true;
    // Both checks answer true from now on.
    if (IsMoveInProgress())
        m_bAngleInWindow = IsAngleInWindow(angle);
    else
        m_bDiagonalPositionOk = IsAngleAtDiagonal(angle);
    UpdateMoveState();
}

// ---- device --------------------------------------------------------------------------

void CSHMoveController::ProcessLaserPosition(CMDCommon::ELaserPosition position)
{
    CMSMeasurementController::ProcessLaserPosition(position);
    // Stored as received; UpdateMoveState decides whether it counts as ok, off or at the edge.
    m_eLaserPosition = position;
    UpdateMoveState();
}

void CSHMoveController::ProcessSensorChanged()
{
    // The views hear of it; the measurement states are the move's own.
    CMDSensorController::ProcessSensorChanged();
    emit signalSensorChanged();
    // A changed sensor counts as ready again only after a status or a reading says so.
    m_bDeviceReady = false;
    UpdateMoveState();
}

void CSHMoveController::ProcessDeviceStatus(CMDCommon::EDeviceStatus status)
{
    CMSMeasurementController::ProcessDeviceStatus(status);
    const int s = int(status);
    // These numeric ranges mark a device error; any status that matches none of the branches
    // counts as ready with no error.
    if ((s >= 8 && s <= 11) || (s >= 14 && s <= 28)) {
        m_bDeviceError = true;
        m_bDeviceReady = false;
    } else if (s == CMDCommon::DEVICE_STATUS_RANGE_END_ERROR) {
        m_bDeviceReady = true;
        m_bDeviceError = false;
        m_eLaserPosition = CMDCommon::LASER_POSITION_END;
    } else if (s == CMDCommon::DEVICE_STATUS_DEVICE_OFF || s == CMDCommon::DEVICE_STATUS_DEVICE_BOOTING) {
        m_bDeviceReady = false;
        m_bDeviceError = false;
    } else if (s == CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION) {
        // The sensor id is asked for again while the device initializes, and the device is not
        // ready until a later status says so.
        RequestSensorId();
        m_bDeviceReady = false;
        m_bDeviceError = false;
    } else {
        m_bDeviceReady = true;
        m_bDeviceError = false;
    }
    UpdateMoveState();
}

// ---- the move ------------------------------------------------------------------------

bool CSHMoveController::MeasurementStart()
{
    // Does nothing and returns false outside STATE_READY, so the state guards the start.
    if (m_eMoveState != STATE_READY)
        return false;
    m_iLiveReadingCount = 0;
    if (IsTwoPlaneDevice()) {
        // The constant and distance are cleared so that ReadMasterMoveConstants reads them from
        // the device at the first reading of this move.
        m_MasterMove.SetSensorConstant(kMoveCtrlUndefined);
        m_MasterMove.SetDistanceBetweenFirstPlaneAndPosts(kMoveCtrlUndefined);
        m_MasterMove.SetTrain(CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT));
        m_MasterMove.SetMoveOrientation(CBMasterMoveMeasurement::MOVE_ORIENTATION_BOTH);
        m_MasterMove.SetInitCouplingPos(
            CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT));
        m_MasterMove.RestartMeasurement();
        m_MasterMove.StoreTrainFixationData();
        // The orientation found by SetMoveElements chooses the static mode; an undefined one
        // leaves the mode as it was.
        if (m_iOrientation != UNDEFINED_ORIENTATION)
            m_MasterMove.SetMoveStaticMode(CBMoveMeasurement::EMoveDirections(m_iOrientation));
        m_MasterMove.SetResultType(RESULT_MEASURED_TO_TARGET);
        // A failed initialization returns before the history, the measurement and the state
        // change.
        if (!m_MasterMove.Initialize(false, false))
            return false;
        m_MasterMove.SetSensorType(CJXKorvathenSensor::ESensorType(
            CSHTrainController::GetCurrentDeviceType() == CMDCommon::DEVICE_TYPE_GYRENTA ? 1 : 6));
        m_MasterMove.UpdateTrainFixationData();
        m_MasterMove.InitializeRemainingTrain(CBMasterMoveMeasurement::RESTRICTION_NONE);
        m_MasterMove.RestoreTrainFixationData();
    } else {
        // Needs the machine and coupling from SetMoveElements; STATE_READY ensures the direction
        // is not -1.
        if (!m_LumovexCalculator.Initialize(
                m_pMachine, m_pCoupling, kMoveCtrlFirstGeometry, kMoveCtrlSecondGeometry))
            return false;
        m_LumovexCalculator.StartMove(EDirection(m_eDirection));
    }
    // The old history is dropped before readings start, and the state is set last, so listeners
    // see STATE_MOVING only once the calculator is ready.
    m_SlidingAverage.ClearHistory();
    ForceSensorStateRefreshing();
    CJXMeasurementController::MeasurementStart();
    SetMoveState(STATE_MOVING, true);
    return true;
}

void CSHMoveController::StopMove()
{
    m_bAdjustmentActive = false;
    // Clearing the initial angle makes the next move capture a new one from its first usable
    // reading.
    m_dInitialAngle = kMoveCtrlUndefined;
    m_iLiveReadingCount = 0;
    if (IsTwoPlaneDevice()) {
        m_MasterMove.RestoreTrainFixationData();
        m_MasterMove.RemoveAllMoveMeasurements();
        m_MasterMove.RestartMeasurement();
        m_bPaused = false;
        m_bAngleInWindow = true;
        // The diagonal flag is cleared so the next move waits for a new check.
        m_bDiagonalPositionOk = false;
    } else {
        m_LumovexCalculator.StopMove();
    }
    m_SlidingAverage.ClearHistory();
    ForceSensorStateRefreshing();
    CJXMeasurementController::MeasurementStop(false);
    // Forced; the next status or reading rebuilds the state through UpdateMoveState.
    SetMoveState(STATE_DEVICE_NOT_READY, true);
}

void CSHMoveController::PauseMove()
{
    // A two-plane pause keeps the measurement running and only raises the flag, which makes
    // ProcessPointsCoordinates skip the calculator; the Lumovex path stops the measurement.
    if (IsTwoPlaneDevice()) {
        m_MasterMove.RestoreTrainFixationData();
        m_SlidingAverage.ClearHistory();
        ForceSensorStateRefreshing();
        m_bPaused = true;
        return;
    }
    m_LumovexCalculator.PauseMove();
    m_SlidingAverage.ClearHistory();
    ForceSensorStateRefreshing();
    CJXMeasurementController::MeasurementStop(false);
}

void CSHMoveController::ResumeMove()
{
    if (IsTwoPlaneDevice()) {
        // The extend delta is stored before the restart; the Lumovex path restarts its move and
        // starts the measurement again.
        m_MasterMove.StoreExtendDelta();
        m_MasterMove.RestartMeasurement();
        m_SlidingAverage.ClearHistory();
        ForceSensorStateRefreshing();
        m_bPaused = false;
        return;
    }
    m_LumovexCalculator.RestartMove();
    m_SlidingAverage.ClearHistory();
    ForceSensorStateRefreshing();
    CJXMeasurementController::MeasurementStart();
}

// ---- readings ------------------------------------------------------------------------

void CSHMoveController::ProcessPointsCoordinates(const CMDSensorPointData& point)
{
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    // With the angle check skipped the stored manual angle replaces the sensor's angle, even when
    // it is undefined.
    const double angle = IsAngleCheckSkipped() ? m_dManualAngle : point.GetAngle(plane0);
    ProcessAngle(angle);
    UpdateMoveState();
    const bool twoPlane = IsTwoPlaneDevice();

    // Outside STATE_MOVING, or while a two-plane move is paused, a reading only updates the
    // readiness and angle flags and goes to the views unaveraged.
    if (m_eMoveState != STATE_MOVING || (twoPlane && m_bPaused)) {
        const CMDStatusSet& status = point.m_aDeviceStatus[0];
        // Any reading whose status is not booting, initializing or off marks the device ready,
        // without waiting for a status event.
        if (!status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_BOOTING)
            && !status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_INITIALIZATION)
            && !status.IsSet(CMDCommon::DEVICE_STATUS_DEVICE_OFF)) {
            m_bDeviceReady = true;
            m_bDeviceError = false;
        }
        if (MoveCtrlDefined(angle)) {
            // Once live readings exist the turn check applies; before that the diagonal check
            // does.
            if (m_iLiveReadingCount > 0) {
                m_bAngleInWindow = IsAngleInWindow(angle);
                if (!m_bAngleInWindow)
                    SetMoveState(STATE_MOVING_TURNED, false);
            } else {
                m_bDiagonalPositionOk = IsAngleAtDiagonal(angle);
                if (!m_bDiagonalPositionOk)
                    SetMoveState(STATE_NOT_DIAGONAL, false);
            }
        }
        PropagateUpdatePointCoordinates(point);
        return;
    }

    // The initial angle is taken once per move, from the first reading with laser position ok, a
    // clear laser status and no adjustment active. A reading that is not usable still goes on to
    // the calculator below.
    if (!MoveCtrlDefined(m_dInitialAngle)) {
        const bool laserClear = point.m_aLaserStatus[0].IsClear();
        if (m_bAdjustmentActive || !IsLaserPositionOk() || !laserClear) {
            PropagateUpdatePointCoordinates(point);
            return;
        }
        // The conditional operator binds more loosely than &&, so for the default family X, Y and
        // a diagonal angle are all required.
        const bool usable = twoPlane ? MoveCtrlDefined(angle)
                                     : MoveCtrlDefined(point.GetX(plane0))
                && MoveCtrlDefined(point.GetY(plane0)) && IsAngleAtDiagonal(angle);
        if (usable) {
            m_dInitialAngle = angle;
            if (twoPlane)
                m_bDiagonalPositionOk = true;
            emit signalInitialAngleChanged();
        }
    }
    if (twoPlane)
        ProcessTwoPlanePoint(point, angle);
    else
        ProcessDefaultFamilyPoint(point, angle);
}

void CSHMoveController::ProcessDefaultFamilyPoint(const CMDSensorPointData& point, double angle)
{
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    // A reading missing X, Y or the angle is shown unaveraged and not counted.
    if (!MoveCtrlDefined(point.GetX(plane0)) || !MoveCtrlDefined(point.GetY(plane0))
        || !MoveCtrlDefined(angle)) {
        PropagateUpdatePointCoordinates(point);
        return;
    }
    // After the first live reading an angle outside the window stops feeding the calculator and
    // marks the move turned.
    if (m_iLiveReadingCount > 0 && !IsAngleInWindow(angle)) {
        SetMoveState(STATE_MOVING_TURNED, false);
        PropagateUpdatePointCoordinates(point);
        return;
    }
    // The average is taken before outdated points are removed, so it still holds the points that
    // drop out afterwards; the two-plane path removes them first.
    m_SlidingAverage.AddPoint(point, plane0, kMoveCtrlJumpThreshold);
    const double window = GetCurrentAveraging();
    const CMDSensorPointData average = m_SlidingAverage.GetAveragePoint();
    const CBMeasuredPoint measured(
        average.GetX(plane0), average.GetY(plane0), kMoveCtrlUndefined, kMoveCtrlUndefined, angle);
    ++m_iLiveReadingCount;
    m_LumovexCalculator.AddMeasuredPoint(measured);
    if (CBMoveMeasurement* move = m_LumovexCalculator.GetMoveMeasurement()) {
        const auto first = CBSensorBaseMeasurement::ESensorPositionType(1);
        // The serial number is read from the device only while the stored one still starts with
        // "undef"; a non-zero result from GetValue leaves it unchanged.
        if (move->GetSensorSerialNumber(first).startsWith(QLatin1String("undef"))) {
            if (CMDDeviceInterface* device = GetDeviceInterface()) {
                QString serial;
                device->Obtain();
                const int read = device->GetValue(serial, 0, MD_VALUE_SERIAL_NUMBER, 1, 0);
                device->Release();
                if (read == 0)
                    move->SetSensorSerialNumber(first, serial);
            }
        }
        // Stores the averaging index closest to the current level.
        move->SetSensorAveragingIndex(CJXSensorApplication::GetClosestAveragingIndex(m_dAveragingLevel));
        move->SetSensorType(CJXKorvathenSensor::ESensorType(3));
    }
    if (MoveCtrlDefined(window))
        m_SlidingAverage.RemoveOutdated(window);
    PropagateUpdatePointCoordinates(average);
    RefreshRotatedTrain();
}

void CSHMoveController::ReadMasterMoveConstants()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device || MoveCtrlDefined(m_MasterMove.GetSensorConstant()))
        return;
    device->Obtain();
    const double constant = CMSMeasurementController::GetSensorConstant(device);
    m_MasterMove.SetSensorConstant(MoveCtrlDefined(constant) ? constant : 0.0);
    if (device->GetDeviceType() == CMDCommon::DEVICE_TYPE_VESKGYR) {
        const double distance = CMSMeasurementController::GetDistanceBetweenFirstPlaneAndPosts(device);
        if (MoveCtrlDefined(distance))
            m_MasterMove.SetDistanceBetweenFirstPlaneAndPosts(distance);
    }
    QString serial;
    if (device->GetValue(serial, 0, MD_VALUE_SERIAL_NUMBER, 1, 0) == 0)
        m_MasterMove.SetSensorSerialNumber(serial);
    double averaging = kMoveCtrlUndefined;
    // A defined averaging value from the device replaces the level that GetCurrentAveraging
    // returns.
    if (device->GetValue(averaging, 0, MD_VALUE_AVERAGING, 1, 0) == 0 && MoveCtrlDefined(averaging)) {
        m_dAveragingLevel = averaging;
        m_MasterMove.SetSensorAveragingIndex(CJXSensorApplication::GetClosestAveragingIndex(averaging));
    }
    device->Release();
}

void CSHMoveController::ProcessTwoPlanePoint(const CMDSensorPointData& point, double angle)
{
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    const auto plane1 = CMDSensorPointData::PLANE_NUMBER_1;
    ReadMasterMoveConstants();
    // X and Y of plane 0, then X and Y of plane 1; a point is usable only if all four and the
    // angle are defined and none equals the out-of-range reading.
    const double values[4]
        = { point.GetX(plane0), point.GetY(plane0), point.GetX(plane1), point.GetY(plane1) };
    bool usable = MoveCtrlDefined(angle);
    for (double value : values) {
        // A detector out of range gives no reading at all.
        if (!MoveCtrlDefined(value) || value == kMoveCtrlOutOfRange)
            usable = false;
    }
    if (!usable) {
        PropagateUpdatePointCoordinates(point);
        return;
    }
    m_SlidingAverage.AddPoint(point, kMoveCtrlJumpThreshold);
    const double window = GetCurrentAveraging();
    if (MoveCtrlDefined(window))
        m_SlidingAverage.RemoveOutdated(window);
    const CMDSensorPointData average = m_SlidingAverage.GetAveragePoint();
    // The angle goes to the measurement before the averaged data point that carries it.
    m_MasterMove.UpdateMeasurementAngle(angle);
    const CBMasterMoveMeasurement::SMoveDataPoint data { average.GetX(plane0), average.GetY(plane0),
        average.GetX(plane1), average.GetY(plane1), angle };
    m_MasterMove.UpdateMeasurement(data, false);
    RefreshRotatedTrain();
    ++m_iLiveReadingCount;
    PropagateUpdatePointCoordinates(average);
}

void CSHMoveController::RefreshRotatedTrain()
{
    CSHTrainController* trains = MoveCtrlTrains();
    if (trains && trains->IsViewRotated())
        trains->UpdateRotatedTrain();
}

// ---- events and requests ------------------------------------------------------------

int CSHMoveController::SensorStartEventsMethod(CMDDeviceInterface* device, const CJXValueSet& values)
{
    // With no device the start fails with -1.
    if (!device)
        return -1;
    const int type = device->GetDeviceType();
    if (type == CMDCommon::DEVICE_TYPE_VESKGYR) {
        // Area settings are written only when the device reports them as settable.
        const CJXValueSet settable = device->GetValuesSetMaskSet(0);
        if (settable.IsSet(MD_VALUE_AREA_SETTING))
            device->SetValue(1, MD_VALUE_AREA_SETTING, 0);
        if (settable.IsSet(MD_VALUE_CENTERED_AREA_HEIGHT))
            device->SetValue(SHAFTALIGNMENT_CENTERED_AREA_HEIGHT_FOR_VESK, MD_VALUE_CENTERED_AREA_HEIGHT, 0);
        return device->SensorStartEvents(
            values, CJXHardware::GetDeviceType() == kMoveCtrlExEdition ? 0.7 : 0.5);
    }
    // Devices other than Veskgyr get 1.0 for GEO and 0.4 for every other type.
    return device->SensorStartEvents(values, type == CMDCommon::DEVICE_TYPE_GEO ? 1.0 : 0.4);
}

int CSHMoveController::SensorStartEventsMethod(
    CMDDeviceInterface* device, const CJXValueSet& values, CMDParameters& parameters)
{
    if (!device)
        return -1;
    const int type = device->GetDeviceType();
    if (type == CMDCommon::DEVICE_TYPE_VESKGYR) {
        const CJXValueSet settable = device->GetValuesSetMaskSet(0);
        if (settable.IsSet(MD_VALUE_AREA_SETTING))
            device->SetValue(1, MD_VALUE_AREA_SETTING, 0);
        if (settable.IsSet(MD_VALUE_CENTERED_AREA_HEIGHT))
            device->SetValue(SHAFTALIGNMENT_CENTERED_AREA_HEIGHT_FOR_VESK, MD_VALUE_CENTERED_AREA_HEIGHT, 0);
        return device->SensorStartEvents(
            values, parameters, CJXHardware::GetDeviceType() == kMoveCtrlExEdition ? 0.7 : 0.5);
    }
    return device->SensorStartEvents(values, parameters, type == CMDCommon::DEVICE_TYPE_GEO ? 1.0 : 0.4);
}

// Neither data logging overload starts anything; both return -1.
int CSHMoveController::SensorStartDataLogging(CMDDeviceInterface*, EDataLoggingMeasurementMode)
{
    return -1;
}

int CSHMoveController::SensorStartDataLogging(
    CMDDeviceInterface*, double, double, EDataLoggingMeasurementMode, double)
{
    return -1;
}

// Tasks that are not handled are ignored.
void CSHMoveController::OnTaskNotHandled() { }

CJXValueSet CSHMoveController::GetValueSetAutomatic() const
{
    CJXValueSet values = CMSMeasurementController::GetValueSetAutomatic();
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return values;
    // Gyrenta adds the device's own take mask, Veskgyr adds the averaged XY set, and other types
    // keep the base set.
    if (device->GetDeviceType() == CMDCommon::DEVICE_TYPE_GYRENTA)
        values << device->GetValuesSetMaskTake(0);
    else if (device->GetDeviceType() == CMDCommon::DEVICE_TYPE_VESKGYR)
        values << CMDValueSetPool::XYAveraged();
    return values;
}

double CSHMoveController::GetCurrentAveraging()
{
    // The level comes from the sensor controller in Init and may later be replaced by the device's
    // value in ReadMasterMoveConstants.
    return m_dAveragingLevel;
}

// Returns false for every key, leaving all keys to the window.
bool CSHMoveController::OnHardKey(long)
{
    return false;
}

bool CSHMoveController::OnSoftKey(long)
{
    return false;
}
