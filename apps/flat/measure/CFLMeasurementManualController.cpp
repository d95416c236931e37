/*
 * Lets the user type a point's height in place of a sensor measurement. MeasurementTakePoint
 * checks CanEnterReading and then calls EnterManualValue, which opens a value editor and stores
 * the typed value as the y of a new manual reading through StoreTypedReading. Hard keys and menu
 * commands first go to ManualEntryKey and ManualEntryCommand with the take-point command number,
 * and reach the base controller only when those return no value. m_bEntryInProgress and
 * m_bValueEntered together choose the status message; both are cleared when the route steps on or
 * the controller stops. The sensor and device callbacks are left empty.
 */
#include "apps/flat/measure/CFLMeasurementManualController.h"

#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QWidget>

#include <memory>
#include <optional>

// These namespace-scope definitions give the static constexpr members storage, which is needed
// before C++17 whenever they are odr-used, for example when bound to a reference.
constexpr int CFLMeasurementManualController::EDITOR_X;
constexpr int CFLMeasurementManualController::EDITOR_Y;
constexpr int CFLMeasurementManualController::EDITOR_WIDTH;

namespace {

// Fills the x value of each manual reading; the surface's results read only y.
const double kFlatManualUndefined = -999.666;
const int kFlatManualCommandTakePoint = 1;

} // namespace

CFLMeasurementManualController::CFLMeasurementManualController(QWidget* screen)
    : CFLMeasurementController(screen)
    , m_bEntryInProgress(false)
    , m_bValueEntered(false)
    , m_pScreen(screen)
{
}

CFLMeasurementManualController::~CFLMeasurementManualController() = default;

void CFLMeasurementManualController::SetEntryInProgress(bool on)
{
    // A call that does not change the flag emits nothing, so receivers only hear of real
    // transitions.
    if (on == m_bEntryInProgress)
        return;
    emit signalMeasurementProgressChange();
    m_bEntryInProgress = on;
}

bool CFLMeasurementManualController::ControllerStart()
{
    // No sensor is started and no device mode written for manual entry.
    const bool started = CJXMeasurementController::ControllerStart();
    // Init resets the controller's state, so these three flags are saved first and put back after
    // it, keeping a pending point, an active laser adjustment and an open cancel question across a
    // restart.
    const bool pending = m_bPointPending;
    const bool laser = m_bLaserAdjustmentActive;
    const bool question = m_bCancelQuestionOpen;
    Init();
    // Only the parameters and the pending command are renewed here.
    m_bPointPending = pending;
    m_bLaserAdjustmentActive = laser;
    m_bCancelQuestionOpen = question;
    return started;
}

bool CFLMeasurementManualController::ControllerStop()
{
    // The route's step, which ends an entry, is dropped with the screen.
    SetEntryInProgress(false);
    // Clearing the typed flag as well means the next start shows the idle message, not the one of
    // a finished entry.
    m_bValueEntered = false;
    return CFLMeasurementController::ControllerStop();
}

bool CFLMeasurementManualController::OnSensorEvent(long, long, CJXValueSet, bool)
{
    return true;
}

QString CFLMeasurementManualController::GetMessage() const
{
    // Text 5276 is also the editor's prompt; it shows only while an entry is open and nothing has
    // been typed yet, and 5275 shows in every other case.
    return CITranslator::Str(m_bEntryInProgress && !m_bValueEntered ? 5276 : 5275);
}

void CFLMeasurementManualController::OnTaskNotHandled() { }

void CFLMeasurementManualController::ProcessSensorChanged() { }

void CFLMeasurementManualController::ProcessDeviceStatus(CMDCommon::EDeviceStatus) { }

void CFLMeasurementManualController::ProcessMeasuredPoint(const CMDSensorPointData&) { }

bool CFLMeasurementManualController::MeasurementTakePoint()
{
    // A refusal from CanEnterReading returns false before the entry flag is touched, so no
    // progress signal is sent.
    if (!CanEnterReading(GetSelectedPoint(), m_bEntryInProgress))
        return false;
    return EnterManualValue();
}

bool CFLMeasurementManualController::EnterManualValue()
{
    // The flag is set before the editor opens so GetMessage shows the prompt meanwhile; each early
    // return below sets it back to false.
    SetEntryInProgress(true);
    CBWPoint* point = GetSelectedPoint();
    if (!point) {
        SetEntryInProgress(false);
        return false;
    }
    std::unique_ptr<CBWManualMeasurement> reading(new CBWManualMeasurement);
    CJXBValueEditorPopup popup(m_pScreen);
    CBValue value(nullptr, nullptr);
    // The editor shows and takes the value as a millimetre distance.
    value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    CBValue unused(nullptr, nullptr);
    unused = kFlatManualUndefined;
    popup.setFixedWidth(EDITOR_WIDTH);
    popup.SetPosition(EDITOR_X, EDITOR_Y);
    // Each typed value is checked by CBWPoint::ValidateManualMeasurement, with this controller as
    // its context.
    value.SetValidateMethod(&CBWPoint::ValidateManualMeasurement, this);
    // A false return from EditValue ends the entry with nothing stored and m_bValueEntered
    // unchanged.
    if (!popup.EditValue(value, CITranslator::Str(5276), false)) {
        SetEntryInProgress(false);
        return false;
    }
    // The entry flag stays set after this until the route steps on, so only the message changes
    // back to 5275.
    m_bValueEntered = true;
    // The typed height is the reading's y, as a sensor reading's is: the
    // surface's results and the value field read y only.
    reading->SetValues(unused, value);
    StoreTypedReading(*point, reading.get(), m_pScreen);
    return true;
}

void CFLMeasurementManualController::slotMoveByAutoRouting()
{
    // The base routing runs only when RouteStepAfterEntry allows it, but both flags are cleared
    // either way.
    if (RouteStepAfterEntry())
        CFLMeasurementController::slotMoveByAutoRouting();
    SetEntryInProgress(false);
    m_bValueEntered = false;
}

void CFLMeasurementManualController::EndManualEntry()
{
    // Only the in-progress flag is cleared here; m_bValueEntered stays until the route steps on or
    // the controller stops.
    SetEntryInProgress(false);
}

bool CFLMeasurementManualController::OnControllerHardKey(int key)
{
    // A value in the optional means ManualEntryKey decided the key and its bool is the answer; an
    // empty optional hands the key to the base controller.
    if (const std::optional<bool> used = ManualEntryKey(key, kFlatManualCommandTakePoint, m_bEntryInProgress))
        return *used;
    return CFLMeasurementController::OnControllerHardKey(key);
}

bool CFLMeasurementManualController::OnControllerMenuOption(int command)
{
    // The same split as for hard keys, with the refused-hint duration and keep flag passed on for
    // a command that cannot run now.
    if (const std::optional<bool> used = ManualEntryCommand(
            command, kFlatManualCommandTakePoint, m_bEntryInProgress, REFUSED_HINT_SECONDS, REFUSED_HINT_KEPT))
        return *used;
    return CFLMeasurementController::OnControllerMenuOption(command);
}
