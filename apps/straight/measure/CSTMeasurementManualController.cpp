#include "apps/straight/measure/CSTMeasurementManualController.h"

#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/measure/CSTMeasurement.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QPoint>

#include <memory>

namespace {

const double kManualUndefined = -999.666;
const int kManualCommandSetup = 1345;
const int kManualCommandMeasure = 1346;
const int kManualCommandResults = 1347;
const int kManualCommonFirst = 1350;
const int kManualCommonLast = 1358;

} // namespace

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
    m_bValueAccepted = false;
    return CSTMeasurementController::ControllerStop();
}

bool CSTMeasurementManualController::OnSensorEvent(long, long, CJXValueSet, bool)
{
    return true;
}

QString CSTMeasurementManualController::GetMessage() const
{
    return CITranslator::Str(m_bEntryInProgress && !m_bValueAccepted ? 5276 : 5275);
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
    if (!CanEnterReading(GetCurrentPoint(), m_bEntryInProgress))
        return false;
    return EnterManualValues();
}

bool CSTMeasurementManualController::EnterManualValues()
{
    if (!m_bEntryInProgress) {
        emit signalMeasurementProgressChange();
        m_bEntryInProgress = true;
    }
    CBWPoint* point = GetCurrentPoint();
    if (!point || !CJXSingleton<CWEGridController>::CheckInstance())
        return false;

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
    if (CSTApplication::IsVeskGyrSensor()) {
        popup.SetCenterPoint(QPoint(HORIZONTAL_EDITOR_X, HORIZONTAL_EDITOR_Y));
        if (!popup.EditValue(horizontal, CITranslator::Str(5276), false)) {
            EndEntry();
            return false;
        }
        popup.SetCenterPoint(QPoint(HORIZONTAL_EDITOR_X, VERTICAL_AFTER_HORIZONTAL_Y));
    } else {
        popup.SetCenterPoint(QPoint(SINGLE_EDITOR_X, SINGLE_EDITOR_Y));
    }
    if (!popup.EditValue(vertical, CITranslator::Str(5276), false)) {
        EndEntry();
        return false;
    }

    m_bValueAccepted = true;
    reading->SetValues(horizontal, vertical);
    StoreTypedReading(*point, reading.get(), m_pParentWindow);
    if (m_pParentWindow)
        m_pParentWindow->UpdatePointInfo();
    return true;
}

void CSTMeasurementManualController::slotMoveByAutoRouting()
{
    CWEGridController* grid = Grid();
    if (m_bAutoRouting && grid && grid->GetPointCount() > 1)
        CSTMeasurementController::slotMoveByAutoRouting();
    else
        ExecutePendingSwitch();
    if (m_bEntryInProgress)
        EndEntry();
    m_bValueAccepted = false;
}

bool CSTMeasurementManualController::OnHardKey(long key)
{
    const bool point = GetCurrentPoint() != nullptr;
    if ((key == CJXWidgetInterface::WIDGET_KEY_ENTER || key == CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN)
        && point)
        return OnSoftKey(0);
    if (key == CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN || key == CJXWidgetInterface::WIDGET_KEY_ENTER
        || key == CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN) {
        if (!m_bEntryInProgress)
            return false;
        ShowInfoHint(5189, 0, true);
        m_iPendingSwitch = PENDING_SETUP;
        EndEntry();
        return true;
    }
    if (key == CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN) {
        if (!m_bEntryInProgress)
            return CSTMeasurementController::OnHardKey(key);
        ShowInfoHint(5190, 0, true);
        m_iPendingSwitch = PENDING_RESULTS;
        EndEntry();
        return true;
    }
    return CSTMeasurementController::OnHardKey(key);
}

bool CSTMeasurementManualController::OnSoftKey(long key)
{
    if (key == 0) {
        MeasurementTakePoint();
        return true;
    }
    if (key == kManualCommandSetup)
        return OnHardKey(CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN);
    if (key == kManualCommandMeasure)
        return OnHardKey(CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN);
    if (key == kManualCommandResults)
        return OnHardKey(CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN);
    if (key >= kManualCommonFirst && key <= kManualCommonLast) {
        if (!m_bEntryInProgress)
            return false;
        ShowInfoHint(5191, 2, false);
        return true;
    }
    return CSTMeasurementController::OnSoftKey(key);
}
