/*
 * Lets the user type the focused point's reading in place of a sensor measurement, so the sensor
 * hooks do nothing. Taking a point opens one millimetre editor, or two with the two-axis sensor
 * (horizontal first), and stores a manual reading at the focused point. m_bEntryInProgress runs
 * from the first take until the route step slot, a cancelled editor or stop, and the progress
 * signal is always emitted before the flag changes. m_iEntryText and m_bValueAccepted choose the
 * screen message while the entry runs.
 */
#include "apps/straight/measure/CSTMeasurementManualController.h"

#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/measure/CSTMeasurement.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QPoint>

#include <memory>
#include <optional>

namespace {

// The value both editors start with, and the horizontal value stored when only one value is
// entered.
const double kManualUndefined = -999.666;

} // namespace

// Out-of-class definitions of the static constexpr editor positions.
constexpr int CSTMeasurementManualController::HORIZONTAL_EDITOR_X;
constexpr int CSTMeasurementManualController::HORIZONTAL_EDITOR_Y;
constexpr int CSTMeasurementManualController::VERTICAL_AFTER_HORIZONTAL_Y;
constexpr int CSTMeasurementManualController::SINGLE_EDITOR_X;
constexpr int CSTMeasurementManualController::SINGLE_EDITOR_Y;

CSTMeasurementManualController::CSTMeasurementManualController(CSTMeasurement* parent)
    : CSTMeasurementController(parent)
    , m_bEntryInProgress(false)
    , m_bValueAccepted(false)
    , m_pParentWindow(parent)
    , m_iEntryText(K4_TEXT(5276))
{
}

CSTMeasurementManualController::~CSTMeasurementManualController() = default;

bool CSTMeasurementManualController::ControllerStart()
{
    // No sensor is started for manual entry.
    const bool started = CJXMeasurementController::ControllerStart();
    LoadParameters();
    return started;
}

bool CSTMeasurementManualController::ControllerStop()
{
    // The route's step, which ends an entry, is dropped with the screen.
    if (m_bEntryInProgress)
        EndEntry();
    // Cleared so the next entry shows its prompt again.
    m_bValueAccepted = false;
    return CSTMeasurementController::ControllerStop();
}

bool CSTMeasurementManualController::OnSensorEvent(long, long, CJXValueSet, bool)
{
    // Sensor events are consumed and ignored.
    return true;
}

QString CSTMeasurementManualController::GetMessage() const
{
    // The prompt shows only while an entry runs and no value has been accepted; otherwise the idle
    // text 5275 shows.
    return CITranslator::Str(m_bEntryInProgress && !m_bValueAccepted ? m_iEntryText : K4_TEXT(5275));
}

void CSTMeasurementManualController::OnTaskNotHandled() { }

void CSTMeasurementManualController::ProcessSensorChanged() { }

void CSTMeasurementManualController::ProcessDeviceStatus(CMDCommon::EDeviceStatus) { }

void CSTMeasurementManualController::ProcessMeasuredPoint(const CMDSensorPointData&) { }

void CSTMeasurementManualController::EndEntry()
{
    // The screen's lock follows the flag as it was before the signal.
    emit signalMeasurementProgressChange();
    m_bEntryInProgress = false;
}

bool CSTMeasurementManualController::MeasurementTakePoint()
{
    // CanEnterReading decides from the point and the running entry; a refusal opens no editor.
    if (!CanEnterReading(GetCurrentPoint(), m_bEntryInProgress))
        return false;
    return EnterManualValues();
}

bool CSTMeasurementManualController::EnterManualValues()
{
    const bool twoAxis = CSTApplication::IsVeskGyrSensor();
    // Set before the signal: the screen shows the message at once.
    m_iEntryText = twoAxis ? K4_TEXT(9232) : K4_TEXT(5276);
    // The signal is emitted only when an entry begins, before the flag is set.
    if (!m_bEntryInProgress) {
        emit signalMeasurementProgressChange();
        m_bEntryInProgress = true;
    }
    CBWPoint* point = GetCurrentPoint();
    if (!point || !CJXSingleton<CWEGridController>::CheckInstance()) {
        // Nothing to enter: the entry ends, or it would refuse every later one.
        EndEntry();
        return false;
    }

    // The unique_ptr deletes the reading when the method returns; StoreTypedReading receives only
    // the raw pointer.
    std::unique_ptr<CBWManualMeasurement> reading(new CBWManualMeasurement);
    CJXBValueEditorPopup popup(m_pParentWindow);
    // The editor sizes itself to its contents when it runs.
    popup.setFixedWidth(30);
    CBValue vertical(nullptr, nullptr);
    CBValue horizontal(nullptr, nullptr);
    for (CBValue* value : { &vertical, &horizontal }) {
        *value = kManualUndefined;
        value->SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
        value->SetValidateMethod(&CBWPoint::ValidateManualMeasurement, point);
    }
    if (twoAxis) {
        // The horizontal editor sits at (172, 133) and the vertical one follows below at (172,
        // 198). A single editor sits at (142, 163).
        popup.SetCenterPoint(QPoint(HORIZONTAL_EDITOR_X, HORIZONTAL_EDITOR_Y));
        // Cancelling either editor ends the entry and stores nothing.
        if (!popup.EditValue(horizontal, CITranslator::Str(m_iEntryText), false)) {
            EndEntry();
            return false;
        }
        popup.SetCenterPoint(QPoint(HORIZONTAL_EDITOR_X, VERTICAL_AFTER_HORIZONTAL_Y));
    } else {
        popup.SetCenterPoint(QPoint(SINGLE_EDITOR_X, SINGLE_EDITOR_Y));
    }
    if (twoAxis) {
        m_iEntryText = K4_TEXT(9233);
        // The screen's message is updated before the second editor opens, so it names the vertical
        // reading.
        if (m_pParentWindow)
            m_pParentWindow->UpdateStatusMessage();
    }
    if (!popup.EditValue(vertical, CITranslator::Str(m_iEntryText), false)) {
        EndEntry();
        return false;
    }

    // The message returns to the idle text while the entry stays in progress until the route step.
    m_bValueAccepted = true;
    // In single-value mode the horizontal value is still the undefined sentinel.
    reading->SetValues(horizontal, vertical);
    StoreTypedReading(*point, reading.get(), m_pParentWindow);
    if (m_pParentWindow)
        m_pParentWindow->UpdatePointInfo();
    return true;
}

void CSTMeasurementManualController::slotMoveByAutoRouting()
{
    // The route step runs only when RouteStepAfterEntry allows it, but the entry ends in both
    // cases.
    if (RouteStepAfterEntry())
        CSTMeasurementController::slotMoveByAutoRouting();
    if (m_bEntryInProgress)
        EndEntry();
    m_bValueAccepted = false;
}

void CSTMeasurementManualController::EndManualEntry()
{
    EndEntry();
}

bool CSTMeasurementManualController::OnHardKey(long key)
{
    // A result means the manual-entry handling took the key; otherwise the sensor controller's
    // keys apply.
    if (const std::optional<bool> used = ManualEntryKey(key, 0, m_bEntryInProgress))
        return *used;
    return CSTMeasurementController::OnHardKey(key);
}

bool CSTMeasurementManualController::OnSoftKey(long key)
{
    if (const std::optional<bool> used
        = ManualEntryCommand(key, 0, m_bEntryInProgress, REFUSED_HINT_SECONDS, REFUSED_HINT_KEPT))
        return *used;
    return CSTMeasurementController::OnSoftKey(key);
}
