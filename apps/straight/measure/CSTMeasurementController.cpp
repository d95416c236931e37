#include "apps/straight/measure/CSTMeasurementController.h"

#include "apps/straight/app/CSTResultsWindow.h"
#include "apps/straight/app/CSTWindowManager.h"
#include "common/CJXSingleton.h"
#include "devproto/CMDCommon.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXMessageBox.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewSingleLine.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QPair>
#include <QTimer>
#include <QVariant>

#include <memory>

int CSTMeasurementController::s_iRouteDelayMs = 2000;

namespace {

const double kControllerUndefined = -999.666;
const int kControllerKeyEnter = 0x3008;
const int kControllerKeyBack = 0x3009;
const int kControllerKeySetup = 0x300A;
const int kControllerKeyMeasure = 0x300B;
const int kControllerKeyResults = 0x300C;
const int kControllerKeyClear = 0x300E;
// Menu commands of the application keys and the common commands.
const int kControllerCommandSetup = 1345;
const int kControllerCommandMeasure = 1346;
const int kControllerCommandResults = 1347;
const int kControllerCommandOther = 1348;
const int kControllerCommonFirst = 1350;
const int kControllerCommonLast = 1358;
const int kControllerPointRefreshMs = 10;
const int kControllerWarningSeconds = 10;

CWEGridController* ControllerGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

bool ControllerDefined(double value)
{
    return value != kControllerUndefined;
}

// Device statuses after which a running measurement is given up.
bool ControllerCancellingStatus(int status)
{
    switch (status) {
    case 3:
    case 4:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
    case 36:
    case 37:
    case 38:
    case 39:
        return true;
    default:
        return false;
    }
}

} // namespace

CSTMeasurementController::CSTMeasurementController(QObject* parent)
    : CMSMeasurementController(parent)
    , m_iPendingSwitch(PENDING_NONE)
    , m_bLaserAdjustmentShown(false)
    , m_bAutoOffset(false)
    , m_bExtendByTube(false)
    , m_bAutoRouting(false)
    , m_bQuestionOpen(false)
    , m_bPointPending(false)
    , m_dAveraging(kControllerUndefined)
{
    LoadParameters();
}

CSTMeasurementController::~CSTMeasurementController() = default;

CBWMeasurementParameters* CSTMeasurementController::GetMeasurementParameters()
{
    CWEGridController* grid = ControllerGrid();
    CBWFlamiroWork* work = grid ? grid->GetWork() : nullptr;
    return work ? &work->GetParameters().m_MeasurementParameters : nullptr;
}

CBWPoint* CSTMeasurementController::GetCurrentPoint()
{
    CWEGridController* grid = ControllerGrid();
    CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
    return grid && view ? grid->GetPoint(view->GetFocusedPosition()) : nullptr;
}

void CSTMeasurementController::LoadParameters()
{
    m_bQuestionOpen = false;
    m_iPendingSwitch = PENDING_NONE;
    m_bPointPending = false;
    m_AutoOffset.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    if (CBWMeasurementParameters* parameters = GetMeasurementParameters()) {
        m_bAutoOffset = parameters->IsAutoOffsetEnabled();
        m_bExtendByTube = parameters->IsExtendByTubeEnabled();
        m_AutoOffset = parameters->GetAutoOffset();
        m_Extend = parameters->GetExtendByTubeList();
        m_bAutoRouting = parameters->IsAutoRoutingEnabled();
        m_Navigator.SetRouteMode(int(parameters->GetPrimaryMove()));
    } else {
        m_bAutoOffset = false;
        m_bExtendByTube = false;
        m_bAutoRouting = false;
        m_AutoOffset = kControllerUndefined;
        m_Extend = CBWExtend();
        m_Navigator.SetRouteMode(0);
    }
    if (CWEGridController* grid = ControllerGrid())
        m_Navigator.SetCoordCounts(int(grid->GetFirstCoordCount()), int(grid->GetSecondCoordCount()));
}

bool CSTMeasurementController::ControllerStart()
{
    LoadParameters();
    const bool started = CMSMeasurementController::ControllerStart();
    RequestSensorId();
    return started;
}

bool CSTMeasurementController::OnSensorEvent(
    long deviceId, long measurementId, CJXValueSet values, bool completed)
{
    return CMSMeasurementController::OnSensorEvent(deviceId, measurementId, values, completed);
}

QString CSTMeasurementController::GetMessage() const
{
    if (!IsSensorStateOk())
        return CMSMeasurementController::GetMessage();
    if (m_bLaserAdjustmentShown)
        return CITranslator::Str(1939);
    if (IsMeasurementInProgress())
        return CITranslator::Str(5310);
    return CITranslator::Str(1938);
}

void CSTMeasurementController::OnTaskNotHandled()
{
    if (!IsMeasurementState(SMS_MEASURING_WAIT))
        return;
    CJXHintWidget::ShowError(
        QApplication::activeWindow(), CITranslator::Str(1940), false, kControllerWarningSeconds, false);
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(1810));
}

void CSTMeasurementController::ProcessSensorChanged()
{
    // No warning about a sensor change during a measurement here.
    CMDSensorController::ProcessSensorChanged();
}

void CSTMeasurementController::ProcessDeviceStatus(CMDCommon::EDeviceStatus status)
{
    CMSMeasurementController::ProcessDeviceStatus(status);
    if (ControllerCancellingStatus(int(status)) && IsMeasurementInProgress() && !m_bPointPending) {
        MeasurementCancel();
        CJXHintWidget::HideMessage();
        ShowWarningHint(5311, kControllerWarningSeconds);
    }
}

void CSTMeasurementController::ShowInfoHint(int text, int seconds, bool keepOnKeys)
{
    CJXHintWidget::ShowMessage(
        QApplication::activeWindow(), CITranslator::Str(text), false, seconds, keepOnKeys);
}

void CSTMeasurementController::ShowWarningHint(int text, int seconds)
{
    CJXHintWidget::ShowWarning(QApplication::activeWindow(), CITranslator::Str(text), false, seconds, false);
}

bool CSTMeasurementController::MeasurementTakePoint()
{
    if (IsMeasurementState(SMS_NOT_READY)) {
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1861), -1, false);
        return false;
    }
    CBWPoint* point = GetCurrentPoint();
    if (!point || !point->IsVisible()) {
        CJXMessageBox::Show(QApplication::activeWindow(), CJXMessageBox::ICON_WARNING,
            CITranslator::Str(point ? 5254 : 5255), CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE,
            CJXMessageBox::BUTTON_NONE, -1, false, false);
        return false;
    }
    if (IsMeasurementInProgress())
        return true;
    if (!IsSensorStateOk()) {
        CJXMessageBox::Show(QApplication::activeWindow(), CJXMessageBox::ICON_WARNING,
            CITranslator::Str(1950), CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE,
            CJXMessageBox::BUTTON_NONE, -1, false, false);
        return false;
    }
    if (!MeasurementStart())
        return true;
    // A refused request leaves the measurement running: the user cancels it.
    if (!RequestSinglePointMeasurement())
        return true;
    ShowInfoHint(1934, 0, true);
    if (CWEGridController* grid = ControllerGrid())
        grid->SetLaserWizardAccessed(true);
    return true;
}

void CSTMeasurementController::FillTemplate(const CMDSensorPointData& point)
{
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    const double y = point.GetY(plane0);
    m_Measurement.SetMeasuredPointAvg(kControllerUndefined,
        ControllerDefined(y) ? 0.5 * y : kControllerUndefined, point.GetAngle(plane0), kControllerUndefined,
        point.GetTemperature(plane0), m_dAveraging, kControllerUndefined, kControllerUndefined,
        kControllerUndefined);
}

void CSTMeasurementController::ProcessMeasuredPoint(const CMDSensorPointData& point)
{
    const auto plane0 = CMDSensorPointData::PLANE_NUMBER_0;
    const bool anyDefined = ControllerDefined(point.GetX(plane0)) || ControllerDefined(point.GetY(plane0));
    if (!CMDCommon::IsReadingStatusUsable(point.m_aDeviceStatus[0]) || !anyDefined) {
        SetState(SMS_NOT_READY);
        ShowWarningHint(5311, kControllerWarningSeconds);
        return;
    }
    FillTemplate(point);
    m_Measurement.SetSensorSerialNo(GetCurrentSerialNumber());
    if (m_bQuestionOpen) {
        // Stored or dropped by the answer to the cancel question.
        m_bPointPending = true;
        SetState(SMS_READY);
        return;
    }
    StorePoint();
}

void CSTMeasurementController::PostPointRefresh()
{
    if (parent())
        QTimer::singleShot(kControllerPointRefreshMs, parent(), SLOT(slotPointSelectionChanged()));
}

void CSTMeasurementController::StorePoint()
{
    CBWPoint* point = GetCurrentPoint();
    if (!point)
        return;
    std::unique_ptr<CBWSensorMeasurement> reading(new CBWSensorMeasurement);
    *reading = m_Measurement;
    // A loaded document may ask for more readings than the model allows.
    while (!point->CanAddMeasurement() && point->GetMeasurementCount() > 0)
        point->DeleteMeasurementAt(0);
    if (m_bAutoOffset)
        point->SetOffset(m_AutoOffset);
    if (m_bExtendByTube)
        reading->SetExtend(m_Extend);
    point->AddMeasurement(reading.get(), true, true);
    reading.reset();
    if (CWEFileController* files = CWEFileController::GetInstance())
        files->Autosave();
    if (ExecutePendingSwitch()) {
        m_bPointPending = false;
        return;
    }
    PostPointRefresh();
    if (m_bAutoRouting) {
        ShowInfoHint(5192, 2, true);
        QTimer::singleShot(s_iRouteDelayMs, this, SLOT(slotMoveByAutoRouting()));
    } else {
        ShowInfoHint(5192, 2, false);
        SetState(SMS_READY);
    }
    m_bPointPending = false;
}

void CSTMeasurementController::SetAutoRouting(bool on)
{
    m_bAutoRouting = on;
    if (CBWMeasurementParameters* parameters = GetMeasurementParameters())
        parameters->SetAutoRoutingEnabled(on);
}

bool CSTMeasurementController::ExecutePendingSwitch()
{
    if (m_iPendingSwitch == PENDING_SETUP) {
        m_iPendingSwitch = PENDING_NONE;
        CJXWindowManager::SwitchTo(CSTWindowManager::WINDOW_DIMENSIONS, QVariant());
        return true;
    }
    if (m_iPendingSwitch == PENDING_RESULTS) {
        m_iPendingSwitch = PENDING_NONE;
        CSTResultsWindow::SwitchToScreen(CSTResultsWindow::s_eCurrentScreen);
        return true;
    }
    return false;
}

void CSTMeasurementController::slotMoveByAutoRouting()
{
    if (ExecutePendingSwitch()) {
        PostPointRefresh();
        return;
    }
    CWEGridController* grid = ControllerGrid();
    CWEViewSingleLine* view = CWEViewSingleLine::GetInstance();
    if (!grid || !view) {
        SetState(SMS_READY);
        PostPointRefresh();
        return;
    }
    // One pass over the line at most: with every point hidden, or a route
    // that does not move, the focus stays where it is.
    const int count = int(grid->GetPointCount());
    for (int steps = 0; steps < count; ++steps) {
        view->SetFocusedPosition(m_Navigator.GetNextPosition(view->GetFocusedPosition()));
        CBWPoint* point = GetCurrentPoint();
        if (point && point->IsVisible())
            break;
    }
    int visible = 0;
    int measured = 0;
    bool move = false;
    for (int i = 0; i < count; ++i) {
        CBWPoint* point = grid->GetPoint(i, 0);
        if (!point || !point->IsVisible())
            continue;
        ++visible;
        if (point->IsMeasured())
            ++measured;
        if (point->IsMeasurementCurrentMove())
            move = true;
    }
    if (measured < visible || move)
        ShowInfoHint(5193, 2, false);
    else
        ShowInfoHint(5312, 5, false);
    SetState(SMS_READY);
    PostPointRefresh();
}

bool CSTMeasurementController::AskCancelMeasurement()
{
    if (m_bPointPending)
        return true;
    m_bQuestionOpen = true;
    const int answer = CJXMessageBox::YesNo(
        QApplication::activeWindow(), CITranslator::Str(5072), CJXMessageBox::BUTTON_NO, -1);
    if (answer == CJXMessageBox::BUTTON_YES) {
        MeasurementCancel();
        m_bPointPending = false;
        CJXHintWidget::HideMessage();
    } else if (m_bPointPending) {
        StorePoint();
    }
    m_bQuestionOpen = false;
    return true;
}

bool CSTMeasurementController::OnHardKey(long key)
{
    const bool measuring = IsMeasurementInProgress();
    switch (key) {
    case kControllerKeyEnter:
        return OnSoftKey(0);
    case kControllerKeySetup:
        if (!measuring)
            return false;
        ShowInfoHint(5189, 0, true);
        m_iPendingSwitch = PENDING_SETUP;
        return true;
    case kControllerKeyMeasure:
        return measuring ? AskCancelMeasurement() : OnSoftKey(0);
    case kControllerKeyResults:
        if (!measuring)
            return false;
        ShowInfoHint(5190, 0, true);
        m_iPendingSwitch = PENDING_RESULTS;
        return true;
    case kControllerKeyBack:
    case kControllerKeyClear:
        return measuring ? AskCancelMeasurement() : true;
    default:
        return measuring;
    }
}

bool CSTMeasurementController::OnSoftKey(long key)
{
    switch (key) {
    case 0:
        MeasurementTakePoint();
        return true;
    case 2:
        if (IsMeasurementInProgress())
            MeasurementCancel();
        return true;
    case 4:
        SetAutoRouting(true);
        return true;
    case 5:
        SetAutoRouting(false);
        return true;
    default:
        break;
    }
    if (!IsMeasurementInProgress())
        return false;
    if (key == kControllerCommandSetup)
        return OnHardKey(kControllerKeySetup);
    if (key == kControllerCommandMeasure)
        return OnHardKey(kControllerKeyMeasure);
    if (key == kControllerCommandResults)
        return OnHardKey(kControllerKeyResults);
    if (key == kControllerCommandOther || (key >= kControllerCommonFirst && key <= kControllerCommonLast)) {
        ShowInfoHint(5191, 2, false);
        return true;
    }
    return true;
}
