#include "apps/flat/measure/CFLMeasurementManualController.h"

#include "basemodel/CBBaseValue.h"
#include "basemodel/CBValue.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QWidget>

#include <memory>

constexpr int CFLMeasurementManualController::EDITOR_X;
constexpr int CFLMeasurementManualController::EDITOR_Y;
constexpr int CFLMeasurementManualController::EDITOR_WIDTH;

namespace {

const double kFlatManualUndefined = -999.666;
const int kFlatManualCommandTakePoint = 1;
const int kFlatManualCommandDimensions = 1345;
const int kFlatManualCommandMeasure = 1346;
const int kFlatManualCommandResults = 1347;
const int kFlatManualCommonFirst = 1350;
const int kFlatManualCommonLast = 1358;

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
    if (on == m_bEntryInProgress)
        return;
    emit signalMeasurementProgressChange();
    m_bEntryInProgress = on;
}

bool CFLMeasurementManualController::ControllerStart()
{
    // No sensor is started and no device mode written for manual entry.
    const bool started = CJXMeasurementController::ControllerStart();
    const bool pending = m_bPointPending;
    const bool laser = m_bLaserAdjustmentShown;
    const bool question = m_bQuestionOpen;
    Init();
    // Only the parameters and the pending command are renewed here.
    m_bPointPending = pending;
    m_bLaserAdjustmentShown = laser;
    m_bQuestionOpen = question;
    return started;
}

bool CFLMeasurementManualController::ControllerStop()
{
    // The route's step, which ends an entry, is dropped with the screen.
    SetEntryInProgress(false);
    m_bValueEntered = false;
    return CFLMeasurementController::ControllerStop();
}

bool CFLMeasurementManualController::OnSensorEvent(long, long, CJXValueSet, bool)
{
    return true;
}

QString CFLMeasurementManualController::GetMessage() const
{
    return CITranslator::Str(m_bEntryInProgress && !m_bValueEntered ? 5276 : 5275);
}

void CFLMeasurementManualController::OnTaskNotHandled() { }

void CFLMeasurementManualController::ProcessSensorChanged() { }

void CFLMeasurementManualController::ProcessDeviceStatus(CMDCommon::EDeviceStatus) { }

void CFLMeasurementManualController::ProcessMeasuredPoint(const CMDSensorPointData&) { }

bool CFLMeasurementManualController::MeasurementTakePoint()
{
    if (!CanEnterReading(GetSelectedPoint(), m_bEntryInProgress))
        return false;
    return EnterManualValue();
}

bool CFLMeasurementManualController::EnterManualValue()
{
    SetEntryInProgress(true);
    CBWPoint* point = GetSelectedPoint();
    if (!point) {
        SetEntryInProgress(false);
        return false;
    }
    std::unique_ptr<CBWManualMeasurement> reading(new CBWManualMeasurement);
    CJXBValueEditorPopup popup(m_pScreen);
    CBValue value(nullptr, nullptr);
    value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    CBValue unused(nullptr, nullptr);
    unused = kFlatManualUndefined;
    popup.setFixedWidth(EDITOR_WIDTH);
    popup.SetPosition(EDITOR_X, EDITOR_Y);
    value.SetValidateMethod(&CBWPoint::ValidateManualMeasurement, this);
    if (!popup.EditValue(value, CITranslator::Str(5276), false)) {
        SetEntryInProgress(false);
        return false;
    }
    m_bValueEntered = true;
    // The typed height is the reading's y, as a sensor reading's is: the
    // surface's results and the value field read y only.
    reading->SetValues(unused, value);
    StoreTypedReading(*point, reading.get(), m_pScreen);
    return true;
}

void CFLMeasurementManualController::slotMoveByAutoRouting()
{
    CWEGridController* grid = Grid();
    if (m_bAutoRouting && grid && grid->GetPointCount() > 1)
        CFLMeasurementController::slotMoveByAutoRouting();
    else
        ExecutePendingCommand();
    SetEntryInProgress(false);
    m_bValueEntered = false;
}

bool CFLMeasurementManualController::OnHardKey(long key)
{
    if (key == CJXWidgetInterface::WIDGET_KEY_ENTER || key == CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN) {
        if (GetSelectedPoint())
            return OnSoftKey(kFlatManualCommandTakePoint);
        if (!m_bEntryInProgress)
            return false;
        key = CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN;
    }
    if (key == CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN) {
        if (!m_bEntryInProgress)
            return false;
        ShowInfoHint(5189, 0, true);
        m_iPendingSwitch = PENDING_DIMENSIONS;
        SetEntryInProgress(false);
        return true;
    }
    if (key == CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN && m_bEntryInProgress) {
        ShowInfoHint(5190, 0, true);
        m_iPendingSwitch = PENDING_RESULTS;
        SetEntryInProgress(false);
        return true;
    }
    return CFLMeasurementController::OnHardKey(key);
}

bool CFLMeasurementManualController::OnSoftKey(long command)
{
    switch (command) {
    case kFlatManualCommandTakePoint:
        MeasurementTakePoint();
        return true;
    case kFlatManualCommandDimensions:
        return OnHardKey(CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN);
    case kFlatManualCommandMeasure:
        return OnHardKey(CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN);
    case kFlatManualCommandResults:
        return OnHardKey(CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN);
    default:
        break;
    }
    if (command >= kFlatManualCommonFirst && command <= kFlatManualCommonLast) {
        if (!m_bEntryInProgress)
            return false;
        ShowInfoHint(5191, 0, true);
        return true;
    }
    return CFLMeasurementController::OnSoftKey(command);
}
