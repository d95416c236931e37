#include "apps/flat/measure/CFLMeasurementController.h"

#include "apps/flat/app/CFLResultsWindow.h"
#include "common/CJXSingleton.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devproto/CMDCommon.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXMessageBox.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewRectangular.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QPair>
#include <QTimer>
#include <QVariant>

#include <memory>

constexpr double CFLMeasurementController::s_dInvalidCoordinate;
int CFLMeasurementController::s_iRouteDelayMs = 2000;

namespace {

const double kFlatControllerUndefined = -999.666;
const int kFlatKeyEnter = 0x3008;
const int kFlatKeyBack = 0x3009;
const int kFlatKeyDimensions = 0x300A;
const int kFlatKeyMeasure = 0x300B;
const int kFlatKeyResults = 0x300C;
const int kFlatKeyClear = 0x300E;
const int kFlatCommandTakePoint = 1;
const int kFlatCommandCancel = 2;
const int kFlatCommandDimensions = 1345;
const int kFlatCommandMeasure = 1346;
const int kFlatCommandResults = 1347;
const int kFlatCommandRefusedFirst = 1348;
const int kFlatCommandCommonFirst = 1350;
const int kFlatCommandCommonLast = 1358;
const int kFlatWindowDimensions = 30000;
const int kFlatDeviceModeMeasurement = 16;
const int kFlatPointRefreshMs = 10;
const int kFlatWarningSeconds = 10;

CWEGridController* FlatControllerGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

// Device statuses after which a running measurement is given up.
bool FlatCancellingStatus(int status)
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

CFLMeasurementController::CFLMeasurementController(QObject* parent)
    : CMSMeasurementController(parent)
    , m_ePendingCommand(PENDING_NONE)
    , m_bLaserAdjustmentActive(false)
    , m_bAutoOffsetEnabled(false)
    , m_bExtendByTubeEnabled(false)
    , m_bAutoRoutingEnabled(false)
    , m_bCancelQuestionOpen(false)
    , m_bPointPending(false)
    , m_dAveraging(kFlatControllerUndefined)
{
    Init();
}

CFLMeasurementController::~CFLMeasurementController() = default;

CBWMeasurementParameters* CFLMeasurementController::GetMeasurementParameters()
{
    CWEGridController* grid = FlatControllerGrid();
    CBWFlamiroWork* work = grid ? grid->GetWork() : nullptr;
    return work ? &work->GetParameters().m_MeasurementParameters : nullptr;
}

CBWPoint* CFLMeasurementController::GetSelectedPoint()
{
    CWEGridController* grid = FlatControllerGrid();
    CWEViewRectangular* view = CWEViewRectangular::GetInstance();
    return grid && view ? grid->GetPoint(view->GetFocusedPosition()) : nullptr;
}

void CFLMeasurementController::Init()
{
    m_bPointPending = false;
    m_bLaserAdjustmentActive = false;
    m_ePendingCommand = PENDING_NONE;
    m_bCancelQuestionOpen = false;
    m_AutoOffset.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    if (CBWMeasurementParameters* parameters = GetMeasurementParameters()) {
        m_bAutoOffsetEnabled = parameters->IsAutoOffsetEnabled();
        m_bExtendByTubeEnabled = parameters->IsExtendByTubeEnabled();
        m_AutoOffset = parameters->GetAutoOffset();
        m_Extend = parameters->GetExtendByTubeList();
        m_bAutoRoutingEnabled = parameters->IsAutoRoutingEnabled();
        m_Navigator.SetPrimaryMove(parameters->GetPrimaryMove());
        m_Navigator.SetSecondaryMove(parameters->GetSecondaryMove());
    } else {
        m_bAutoOffsetEnabled = false;
        m_bExtendByTubeEnabled = false;
        m_bAutoRoutingEnabled = false;
        m_AutoOffset = kFlatControllerUndefined;
        m_Extend = CBWExtend();
        m_Navigator.SetPrimaryMove(CBWMeasurementParameters::ROUTE_MODE_0);
        m_Navigator.SetSecondaryMove(CBWMeasurementParameters::ROUTE_MODE_2);
    }
    if (CWEGridController* grid = FlatControllerGrid())
        m_Navigator.SetGridSize(int(grid->GetFirstCoordCount()), int(grid->GetSecondCoordCount()));
}

bool CFLMeasurementController::ControllerStart()
{
    Init();
    if (CMDSensorModel* model = CMDSensorModel::GetInstance()) {
        if (CMDDeviceInterface* device
            = model->GetInterfaceFromChannel(CJXSensorApplication::GetCurrentMeasurementChannel()))
            device->SetValue(kFlatDeviceModeMeasurement, JXCommonValues::MD_VALUE_DEVICE_MODE, 0);
    }
    return CMSMeasurementController::ControllerStart();
}

bool CFLMeasurementController::OnSensorEvent(long deviceId, long measurementId, CJXValueSet values, bool completed)
{
    return CMSMeasurementController::OnSensorEvent(deviceId, measurementId, values, completed);
}

QString CFLMeasurementController::GetMessage() const
{
    if (!IsSensorStateOk())
        return CMDSensorController::GetMessage();
    if (m_bLaserAdjustmentActive)
        return CITranslator::Str(1939);
    if (IsMeasurementInProgress())
        return CITranslator::Str(5310);
    return CITranslator::Str(1938);
}

void CFLMeasurementController::OnTaskNotHandled()
{
    if (!IsMeasurementState(SMS_MEASURING_WAIT))
        return;
    CJXHintWidget::ShowError(QApplication::activeWindow(), CITranslator::Str(1940), false, kFlatWarningSeconds, false);
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(1810));
}

void CFLMeasurementController::ProcessSensorChanged()
{
    // No warning or cancel about a sensor change during a measurement here.
    CMDSensorController::ProcessSensorChanged();
}

CJXValueSet CFLMeasurementController::GetValueSetAutomatic() const
{
    CJXValueSet values;
    values << JXCommonValues::MD_VALUE_AVERAGED_POINT_X << JXCommonValues::MD_VALUE_AVERAGED_POINT_Y
           << JXCommonValues::MD_VALUE_ANGLE << JXCommonValues::MD_VALUE_LASER_POSITION_STATUS
           << JXCommonValues::MD_VALUE_LASER_STATUS << JXCommonValues::MD_VALUE_DEVICE_STATUS;
    return values;
}

void CFLMeasurementController::ProcessDeviceStatus(CMDCommon::EDeviceStatus status)
{
    CMSMeasurementController::ProcessDeviceStatus(status);
    if (FlatCancellingStatus(int(status)) && IsMeasurementInProgress() && !m_bPointPending) {
        MeasurementCancel();
        CJXHintWidget::HideMessage();
        ShowWarningHint(5311, kFlatWarningSeconds);
    }
}

void CFLMeasurementController::ShowInfoHint(int text, int seconds, bool kept)
{
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(text), false, seconds, kept);
}

void CFLMeasurementController::ShowWarningHint(int text, int seconds)
{
    CJXHintWidget::ShowWarning(QApplication::activeWindow(), CITranslator::Str(text), false, seconds, false);
}

bool CFLMeasurementController::MeasurementTakePoint()
{
    if (IsMeasurementState(SMS_NOT_READY)) {
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1861), -1, false);
        return false;
    }
    CBWPoint* point = GetSelectedPoint();
    if (!point || !point->IsVisible()) {
        CJXMessageBox::Show(QApplication::activeWindow(), CJXMessageBox::ICON_WARNING,
            CITranslator::Str(point ? 5254 : 5255), CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE,
            CJXMessageBox::BUTTON_NONE, -1, false, false);
        return false;
    }
    if (IsMeasurementInProgress())
        return true;
    if (!IsSensorStateOk()) {
        CJXMessageBox::Show(QApplication::activeWindow(), CJXMessageBox::ICON_WARNING, CITranslator::Str(1950),
            CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false, false);
        return false;
    }
    if (!MeasurementStart())
        return true;
    if (!RequestSinglePointMeasurement())
        return true;
    ShowInfoHint(1934, 0, true);
    if (CWEGridController* grid = FlatControllerGrid())
        grid->SetLaserWizardAccessed(true);
    return true;
}

void CFLMeasurementController::ProcessMeasuredPoint(const CMDSensorPointData& point)
{
    const auto plane = CMDSensorPointData::PLANE_NUMBER_0;
    const double x = point.GetX(plane);
    const double y = point.GetY(plane);
    const bool noPosition = x == s_dInvalidCoordinate && y == s_dInvalidCoordinate;
    const bool undefined = x == kFlatControllerUndefined && y == kFlatControllerUndefined;
    if (!CMDCommon::IsReadingStatusUsable(point.m_aDeviceStatus[plane]) || noPosition || undefined) {
        SetState(SMS_NOT_READY);
        ShowWarningHint(5311, kFlatWarningSeconds);
        return;
    }
    m_Measurement.SetMeasuredPointAvg(kFlatControllerUndefined, y * 0.5, point.GetAngle(plane),
        kFlatControllerUndefined, point.GetTemperature(plane), m_dAveraging, kFlatControllerUndefined,
        kFlatControllerUndefined, kFlatControllerUndefined);
    m_Measurement.SetSensorSerialNo(GetCurrentSerialNumber());
    if (m_bCancelQuestionOpen) {
        // Stored or dropped by the answer to the cancel question.
        m_bPointPending = true;
        SetState(SMS_READY);
        return;
    }
    StoreMeasurement();
}

void CFLMeasurementController::PostPointRefresh()
{
    if (parent())
        QTimer::singleShot(kFlatPointRefreshMs, parent(), SLOT(slotPointSelectionChanged()));
}

void CFLMeasurementController::StoreMeasurement()
{
    if (CBWPoint* point = GetSelectedPoint()) {
        std::unique_ptr<CBWSensorMeasurement> reading(new CBWSensorMeasurement);
        *reading = m_Measurement;
        // A loaded document may ask for more readings than the model allows:
        // CanAddMeasurement keeps to the model's limit.
        while (!point->CanAddMeasurement() && point->GetMeasurementCount() > 0)
            point->DeleteMeasurementAt(0);
        if (m_bAutoOffsetEnabled)
            point->SetOffset(m_AutoOffset);
        if (m_bExtendByTubeEnabled)
            reading->SetExtend(m_Extend);
        point->AddMeasurement(reading.get(), true, true);
    }
    if (CWEFileController* files = CWEFileController::GetInstance())
        files->Autosave();
    if (ExecutePendingCommand()) {
        m_bPointPending = false;
        return;
    }
    PostPointRefresh();
    if (m_bAutoRoutingEnabled) {
        ShowInfoHint(5192, 2, true);
        // By name, so that a subclass's slot runs.
        QTimer::singleShot(s_iRouteDelayMs, this, SLOT(slotMoveByAutoRouting()));
    } else {
        ShowInfoHint(5192, 2, false);
        SetState(SMS_READY);
    }
    m_bPointPending = false;
}

void CFLMeasurementController::SetAutoRouting(bool on)
{
    m_bAutoRoutingEnabled = on;
    if (CBWMeasurementParameters* parameters = GetMeasurementParameters())
        parameters->SetAutoRoutingEnabled(on);
}

bool CFLMeasurementController::ExecutePendingCommand()
{
    if (m_ePendingCommand == PENDING_DIMENSIONS) {
        m_ePendingCommand = PENDING_NONE;
        CJXWindowManager::SwitchTo(kFlatWindowDimensions, QVariant());
        return true;
    }
    if (m_ePendingCommand == PENDING_RESULTS) {
        m_ePendingCommand = PENDING_NONE;
        CFLResultsWindow::SwitchToResultsScreen(CFLResultsWindow::s_eCurrentScreen);
        return true;
    }
    return false;
}

void CFLMeasurementController::MoveFocusAlongRoute(bool useRoute)
{
    CWEGridController* grid = FlatControllerGrid();
    CWEViewRectangular* view = CWEViewRectangular::GetInstance();
    if (!grid || !view)
        return;
    if (useRoute)
        view->SetFocusedPosition(m_Navigator.Next(view->GetFocusedPosition()));
    // Hidden points are skipped, but one pass over the grid at most: with
    // every point hidden, or a route that never meets a visible one, the
    // focus stays where the search ended.
    const int count = int(grid->GetFirstCoordCount() * grid->GetSecondCoordCount());
    for (int steps = 0; steps < count; ++steps) {
        CBWPoint* point = GetSelectedPoint();
        if (!point || point->IsVisible())
            break;
        view->SetFocusedPosition(m_Navigator.Next(view->GetFocusedPosition()));
    }
}

void CFLMeasurementController::ShowRouteProgress()
{
    CWEGridController* grid = FlatControllerGrid();
    if (!grid)
        return;
    int visible = 0;
    int measured = 0;
    bool move = false;
    const int firstCount = int(grid->GetFirstCoordCount());
    const int secondCount = int(grid->GetSecondCoordCount());
    for (int second = 0; second < secondCount; ++second) {
        for (int first = 0; first < firstCount; ++first) {
            CBWPoint* point = grid->GetPoint(qMakePair(first, second));
            if (!point || !point->IsVisible())
                continue;
            ++visible;
            if (point->IsMeasured())
                ++measured;
            if (point->IsMeasurementCurrentMove())
                move = true;
        }
    }
    if (measured < visible || move)
        ShowInfoHint(5193, 2, false);
    else
        ShowInfoHint(5312, 5, false);
}

void CFLMeasurementController::slotMoveByAutoRouting()
{
    if (ExecutePendingCommand()) {
        PostPointRefresh();
        return;
    }
    if (!FlatControllerGrid() || !CWEViewRectangular::GetInstance()) {
        SetState(SMS_READY);
        PostPointRefresh();
        return;
    }
    MoveFocusAlongRoute(m_bAutoRoutingEnabled);
    ShowRouteProgress();
    SetState(SMS_READY);
    PostPointRefresh();
}

bool CFLMeasurementController::AskCancelMeasurement()
{
    if (m_bPointPending)
        return true;
    m_bCancelQuestionOpen = true;
    const int answer
        = CJXMessageBox::YesNo(QApplication::activeWindow(), CITranslator::Str(5072), CJXMessageBox::BUTTON_NO, -1);
    if (answer == CJXMessageBox::BUTTON_YES) {
        MeasurementCancel();
        m_bPointPending = false;
        CJXHintWidget::HideMessage();
    } else if (m_bPointPending) {
        StoreMeasurement();
    }
    m_bCancelQuestionOpen = false;
    return true;
}

bool CFLMeasurementController::OnHardKey(long key)
{
    const bool measuring = IsMeasurementInProgress();
    switch (key) {
    case kFlatKeyEnter:
        return OnSoftKey(kFlatCommandTakePoint);
    case kFlatKeyMeasure:
        return measuring ? AskCancelMeasurement() : OnSoftKey(kFlatCommandTakePoint);
    case kFlatKeyBack:
    case kFlatKeyClear:
        return measuring ? AskCancelMeasurement() : true;
    case kFlatKeyDimensions:
        if (!measuring)
            return false;
        ShowInfoHint(5189, 0, true);
        m_ePendingCommand = PENDING_DIMENSIONS;
        return true;
    case kFlatKeyResults:
        if (!measuring)
            return false;
        ShowInfoHint(5190, 0, true);
        m_ePendingCommand = PENDING_RESULTS;
        return true;
    default:
        return measuring;
    }
}

bool CFLMeasurementController::OnSoftKey(long command)
{
    if (command == kFlatCommandTakePoint) {
        MeasurementTakePoint();
        return true;
    }
    if (command == kFlatCommandCancel) {
        if (IsMeasurementInProgress())
            MeasurementCancel();
        return true;
    }
    if (!IsMeasurementInProgress())
        return false;
    if (command == kFlatCommandDimensions)
        return OnHardKey(kFlatKeyDimensions);
    if (command == kFlatCommandMeasure)
        return OnHardKey(kFlatKeyMeasure);
    if (command == kFlatCommandResults)
        return OnHardKey(kFlatKeyResults);
    if (command == kFlatCommandRefusedFirst || (command >= kFlatCommandCommonFirst && command <= kFlatCommandCommonLast))
        ShowInfoHint(5191, 0, true);
    return true;
}
