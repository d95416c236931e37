/*
 * Runs the state machine of a measurement screen: a current and a previous state, a per-state
 * "used" flag, and an owned model that is restarted, started and stopped. State changes go through
 * SetState, which skips unused or unchanged states and tells the view; data changes are reported
 * to the view as well. The view pointer is only borrowed and is cleared on stop, while the model
 * is deleted with the controller.
 */
#include "common/CJXMeasurementController.h"

#include "common/CJXMeasurementModel.h"
#include "common/CJXMeasurementView.h"

CJXMeasurementController::CJXMeasurementController()
{
    Init();
}

CJXMeasurementController::~CJXMeasurementController()
{
    delete m_pModel;
    m_pModel = nullptr;
}

void CJXMeasurementController::Init()
{
    m_eState = SMS_NONE;
    m_eStatePrevious = SMS_NONE;
    m_pView = nullptr;
    m_pModel = nullptr;
    // Every state starts as used; SetStateUsed switches states off.
    for (bool& used : m_abStateUsed)
        used = true;
}

// The screen opens: the first state is set silently, the view draws itself.
bool CJXMeasurementController::ControllerStart()
{
    // Assigned directly instead of through SetState, so no state-change notification is sent.
    if (IsStateUsed(SMS_NOT_READY))
        m_eState = SMS_NOT_READY;
    else if (IsStateUsed(SMS_READY))
        m_eState = SMS_READY;
    else
        m_eState = SMS_NONE;
    m_eStatePrevious = SMS_NONE;
    return true;
}

// The screen closes; the view belongs to it.
bool CJXMeasurementController::ControllerStop()
{
    m_pView = nullptr;
    return true;
}

bool CJXMeasurementController::ControllerCanStop()
{
    return m_pModel ? m_pModel->CanStopModel() : true;
}

bool CJXMeasurementController::ControllerFreeze()
{
    if (!IsFrozen())
        SetFrozen(true);
    return true;
}

bool CJXMeasurementController::ControllerDefreeze()
{
    if (IsFrozen())
        SetFrozen(false);
    return true;
}

bool CJXMeasurementController::IsMeasurementState(long state) const
{
    return m_eState == state;
}

bool CJXMeasurementController::MeasurementStart()
{
    // Data is reset and the view notified before the start checks, even when the start is then
    // refused.
    MeasurementDataReset();
    if (m_pModel && !m_pModel->CanStartModel())
        return false;
    if (!IsStartMeasurementConditionIsSatisfy())
        return false;
    // Without a model nothing is started and started is false.
    const bool started = m_pModel && m_pModel->ModelStart();

    // Once a measuring state is used, true is returned even if the model failed to start.
    if (IsStateUsed(SMS_MEASURING)) {
        SetState(SMS_MEASURING);
        return true;
    }
    if (IsStateUsed(SMS_MEASURING_WAIT)) {
        SetState(SMS_MEASURING_WAIT);
        return true;
    }
    // No measuring state to show it in; still the model may be running, and
    // the caller must know that to stop it.
    SetState(SMS_NONE);
    return started;
}

void CJXMeasurementController::MeasurementDataReset()
{
    if (m_pModel)
        m_pModel->ModelRestart();
    ProcessMeasurementDataChanged();
}

bool CJXMeasurementController::MeasurementStop(bool ask)
{
    if (ask && !MeasurementCanStop())
        return false;
    // Outside the measuring states nothing is stopped and false is returned.
    if (!IsMeasurementInProgress())
        return false;
    if (m_pModel)
        m_pModel->ModelStop();
    const bool finished = SetFinishedState();
    ProcessMeasurementDataChanged();
    return finished;
}

bool CJXMeasurementController::MeasurementCanStop()
{
    return m_pModel ? m_pModel->CanStopModel() : true;
}

bool CJXMeasurementController::MeasurementCancel()
{
    // Unlike MeasurementStop, no progress check is made, and without a model the view gets no data
    // update.
    if (m_pModel) {
        m_pModel->ModelRestart();
        ProcessMeasurementDataChanged();
    }
    return SetFinishedState();
}

bool CJXMeasurementController::IsReadyToStartRequired() const
{
    return true;
}

void CJXMeasurementController::Reposition() { }

bool CJXMeasurementController::IsStartMeasurementConditionIsSatisfy()
{
    if (IsMeasurementState(SMS_READY))
        return true;
    // A finished measurement can restart directly only when the not-ready state is unused.
    if (IsMeasurementState(SMS_FINISHED) && !IsStateUsed(SMS_NOT_READY))
        return true;
    if (!IsMeasurementState(SMS_NOT_READY))
        return false;
    // IsReadyToStartRequired returns true here, so a start from not-ready is refused.
    return !IsReadyToStartRequired();
}

void CJXMeasurementController::SetState(ESampleMeasurementState state)
{
    // Unchanged or unused states are ignored, so the view hears only of real changes.
    if (state == m_eState || !IsStateUsed(state))
        return;
    m_eStatePrevious = m_eState;
    m_eState = state;
    ProcessMeasurementStateChanged();
}

void CJXMeasurementController::SetState(long state)
{
    // Values outside NOT_READY..FINISHED fall back to SMS_NONE.
    if (state >= SMS_NOT_READY && state <= SMS_FINISHED)
        SetState(ESampleMeasurementState(state));
    else
        SetState(SMS_NONE);
}

bool CJXMeasurementController::IsStateUsed(ESampleMeasurementState state) const
{
    return state >= 0 && state < STATE_COUNT && m_abStateUsed[state];
}

void CJXMeasurementController::SetStateUsed(bool used, ESampleMeasurementState state)
{
    if (state >= 0 && state < STATE_COUNT)
        m_abStateUsed[state] = used;
}

bool CJXMeasurementController::IsMeasurementInProgress() const
{
    return m_eState == SMS_MEASURING || m_eState == SMS_MEASURING_NOT_READY || m_eState == SMS_MEASURING_WAIT;
}

bool CJXMeasurementController::SetFinishedState()
{
    // Falls back in order through finished, not ready and ready; returns false only when none of
    // them is used.
    if (IsStateUsed(SMS_FINISHED)) {
        SetState(SMS_FINISHED);
        return true;
    }
    if (IsStateUsed(SMS_NOT_READY)) {
        SetState(SMS_NOT_READY);
        return true;
    }
    if (IsStateUsed(SMS_READY)) {
        SetState(SMS_READY);
        return true;
    }
    SetState(SMS_NONE);
    return false;
}

void CJXMeasurementController::ProcessMeasurementDataChanged()
{
    if (m_pView)
        m_pView->UpdateMeasurementData();
}

void CJXMeasurementController::ProcessMeasurementStateChanged()
{
    if (m_pView)
        m_pView->UpdateMeasurementStateControls(m_eStatePrevious, m_eState);
}
