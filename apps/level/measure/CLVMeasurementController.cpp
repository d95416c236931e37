/*
 * Carries out the steps that the straightness and flatness sensor and manual controllers share. It
 * starts a single-point reading, and it accepts or refuses what comes back. It stores the reading
 * at the grid's focused point and autosaves. After that it either opens a screen that a key
 * deferred or posts a delayed route step. The flags m_iPendingSwitch, m_bQuestionOpen and
 * m_bPointPending tie the key handlers, the cancel question and the storing path together.
 * CopyParameters has to run before readings are stored, so that the offset, tube and routing flags
 * reflect the work.
 */
#include "apps/level/measure/CLVMeasurementController.h"

#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWExtend.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWManualMeasurement.h"
#include "levelmodel/CBWMeasurementParameters.h"
#include "levelmodel/CBWPoint.h"
#include "levelmodel/CBWSensorMeasurement.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QMetaObject>
#include <QTimer>
#include <QVariant>

#include <memory>

// Read each time PostRouteStep runs, so a change affects only the steps posted after it.
int CLVMeasurementController::s_iRouteDelayMs = 2000;

namespace {

// Same value as CLVSensorScreen::UNDEFINED; m_dAveraging and, without parameters, the auto offset
// hold it until a real value is known.
const double kLevelControllerUndefined = -999.666;
// Menu commands of the application keys and the common commands.
const int kLevelCommandDimensions = 1345;
const int kLevelCommandMeasure = 1346;
const int kLevelCommandResults = 1347;
// Used only by HandleMeasuringCommand, where it gets the refusal hint like the common commands.
const int kLevelCommandRefusedFirst = 1348;
// Inclusive range with the next constant: commands 1350 to 1358, nine in all.
const int kLevelCommandCommonFirst = 1350;
const int kLevelCommandCommonLast = 1358;
const int kLevelPointRefreshMs = 10;
const int kLevelWarningSeconds = 10;

// Device statuses after which a running measurement is given up.
bool LevelCancellingStatus(int status)
{
    // Every status not listed gives false; ProcessDeviceStatus also needs a running measurement
    // and no held reading before it cancels.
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

void LevelWarningBox(int text)
{
    // Modal box with only an OK button; `text` is a translator id, not a string.
    CJXMessageBox::Show(QApplication::activeWindow(), CJXMessageBox::ICON_WARNING, CITranslator::Str(text),
        CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false, false);
}

} // namespace

// m_dAveraging stays at the sentinel until the screen's StartController or ShowSensorOf stores the
// current averaging.
CLVMeasurementController::CLVMeasurementController(QObject* parent)
    : CMSMeasurementController(parent)
    , m_dAveraging(kLevelControllerUndefined)
{
}

CLVMeasurementController::~CLVMeasurementController() = default;

bool CLVMeasurementController::OnSensorEvent(
    long deviceId, long measurementId, CJXValueSet values, bool completed)
{
    return CMSMeasurementController::OnSensorEvent(deviceId, measurementId, values, completed);
}

void CLVMeasurementController::OnTaskNotHandled()
{
    // Only in the waiting state; in any other state a task nobody handled shows nothing.
    if (!IsMeasurementState(SMS_MEASURING_WAIT))
        return;
    CJXHintWidget::ShowError(
        QApplication::activeWindow(), CITranslator::Str(1940), false, kLevelWarningSeconds, false);
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(1810));
}

void CLVMeasurementController::ProcessSensorChanged()
{
    // No warning or cancel about a sensor change during a measurement here.
    CMDSensorController::ProcessSensorChanged();
}

CWEGridController* CLVMeasurementController::Grid()
{
    // GetInstance is reached only when CheckInstance confirms a grid controller, so this never
    // creates one.
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                            : nullptr;
}

CBWMeasurementParameters* CLVMeasurementController::GetMeasurementParameters()
{
    CWEGridController* grid = Grid();
    CBWFlamiroWork* work = grid ? grid->GetWork() : nullptr;
    return work ? &work->GetParameters().m_MeasurementParameters : nullptr;
}

CBWPoint* CLVMeasurementController::PointInFocus(const CWEViewController* view)
{
    CWEGridController* grid = Grid();
    return grid && view ? grid->GetPoint(view->GetFocusedPosition()) : nullptr;
}

bool CLVMeasurementController::ControllerStop()
{
    // Run after the user went on to another screen, a route step would move
    // the focus there (the point a move is about to correct) and a screen a
    // key deferred would be opened over it, taking the keys typed for it.
    ++m_iOpening;
    m_iPendingSwitch = PENDING_SWITCH_NONE;
    return CMSMeasurementController::ControllerStop();
}

void CLVMeasurementController::PostRouteStep()
{
    const int opening = m_iOpening;
    // With `this` as context, Qt drops the timer if the controller is destroyed before it fires.
    QTimer::singleShot(s_iRouteDelayMs, this, [this, opening] {
        // By name, so that a subclass's slot runs.
        if (opening == m_iOpening)
            QMetaObject::invokeMethod(this, "slotMoveByAutoRouting");
    });
}

void CLVMeasurementController::ClearPending()
{
    m_bQuestionOpen = false;
    m_iPendingSwitch = PENDING_SWITCH_NONE;
    m_bPointPending = false;
}

CBWMeasurementParameters* CLVMeasurementController::CopyParameters()
{
    // Set before either branch assigns, so it applies to whichever value m_AutoOffset then gets.
    m_AutoOffset.SetRepresenting(CBBaseValue::REPRESENTATION_DISTANCE);
    CBWMeasurementParameters* parameters = GetMeasurementParameters();
    if (parameters) {
        m_bAutoOffset = parameters->IsAutoOffsetEnabled();
        m_bExtendByTube = parameters->IsExtendByTubeEnabled();
        m_AutoOffset = parameters->GetAutoOffset();
        m_Extend = parameters->GetExtendByTubeList();
        m_bAutoRouting = parameters->IsAutoRoutingEnabled();
    } else {
        m_bAutoOffset = false;
        m_bExtendByTube = false;
        m_bAutoRouting = false;
        m_AutoOffset = kLevelControllerUndefined;
        m_Extend = CBWExtend();
    }
    // Null tells the caller that the defaults above were used.
    return parameters;
}

void CLVMeasurementController::SetAutoRouting(bool on)
{
    // The member changes even without a work; the work's parameters follow only when they exist.
    m_bAutoRouting = on;
    if (CBWMeasurementParameters* parameters = GetMeasurementParameters())
        parameters->SetAutoRoutingEnabled(on);
}

QString CLVMeasurementController::StatusMessage() const
{
    // Priority order: a bad sensor state hides the laser-adjustment text, which in turn hides the
    // progress text.
    if (!IsSensorStateOk())
        return CMDSensorController::GetMessage();
    if (m_bLaserAdjustmentShown)
        return CITranslator::Str(1939);
    if (IsMeasurementInProgress())
        return CITranslator::Str(5310);
    // Ready: nothing is measured until Enter.
    return CITranslator::Str(9143);
}

bool CLVMeasurementController::TakePoint(CBWPoint* point)
{
    // Checked before the point, so a not-ready sensor gets the info box even when no point is
    // focused.
    if (IsMeasurementState(SMS_NOT_READY)) {
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(9022), -1, false);
        return false;
    }
    if (!point || !point->IsVisible()) {
        // A missing point and a hidden point get different warnings.
        LevelWarningBox(point ? 5254 : 5255);
        return false;
    }
    // A second Enter while measuring changes nothing and still counts as handled.
    if (IsMeasurementInProgress())
        return true;
    if (!IsSensorStateOk()) {
        LevelWarningBox(1950);
        return false;
    }
    // True whenever the checks pass, even if starting or requesting fails; false comes only from
    // the three refusals above.
    if (!MeasurementStart())
        return true;
    // A refused request leaves the measurement running: the user cancels it.
    if (!RequestSinglePointMeasurement())
        return true;
    ShowInfoHint(1934, 0, true);
    if (CWEGridController* grid = Grid())
        grid->SetLaserWizardAccessed(true);
    return true;
}

bool CLVMeasurementController::MeasurementTakePoint()
{
    return TakePoint(FocusedPoint());
}

void CLVMeasurementController::ProcessDeviceStatus(CMDCommon::EDeviceStatus status)
{
    CMSMeasurementController::ProcessDeviceStatus(status);
    // The base status handling runs first; a reading held for the cancel question is not thrown
    // away by a later status.
    if (LevelCancellingStatus(int(status)) && IsMeasurementInProgress() && !m_bPointPending) {
        MeasurementCancel();
        CJXHintWidget::HideMessage();
        ShowWarningHint(5311, kLevelWarningSeconds);
    }
}

void CLVMeasurementController::RefuseReading()
{
    SetState(SMS_NOT_READY);
    ShowWarningHint(5311, kLevelWarningSeconds);
}

void CLVMeasurementController::AcceptReading()
{
    // Set before the branch, so a held reading carries the serial number as well.
    m_Measurement.SetSensorSerialNo(GetCurrentSerialNumber());
    if (m_bQuestionOpen) {
        // Stored or dropped by the answer to the cancel question.
        m_bPointPending = true;
        // Ready while the question is still open; AskCancelMeasurement then either cancels or
        // stores the held reading.
        SetState(SMS_READY);
        return;
    }
    StoreReading();
}

void CLVMeasurementController::AddReading(CBWPoint* point)
{
    if (point) {
        // The copy leaves m_Measurement as the template for the next reading.
        std::unique_ptr<CBWSensorMeasurement> copy(new CBWSensorMeasurement);
        *copy = m_Measurement;
        // A loaded document may ask for more readings than the model allows:
        // CanAddMeasurement keeps to the model's limit.
        while (!point->CanAddMeasurement() && point->GetMeasurementCount() > 0)
            point->DeleteMeasurementAt(0);
        // The offset goes on the point, and the tube list only on the sensor reading.
        if (m_bAutoOffset)
            point->SetOffset(m_AutoOffset);
        if (m_bExtendByTube)
            copy->SetExtend(m_Extend);
        point->AddMeasurement(copy.get(), true, true);
    }
    // Autosaves even when `point` is null.
    if (CWEFileController* files = CWEFileController::GetInstance())
        files->Autosave();
}

bool CLVMeasurementController::CanEnterReading(const CBWPoint* point, bool entryInProgress)
{
    // Same texts as TakePoint: missing point first, then hidden point, then an entry already
    // running.
    if (!point) {
        LevelWarningBox(5255);
        return false;
    }
    if (!point->IsVisible()) {
        LevelWarningBox(5254);
        return false;
    }
    if (entryInProgress) {
        LevelWarningBox(1950);
        return false;
    }
    return true;
}

void CLVMeasurementController::StoreTypedReading(CBWPoint& point, CBWManualMeasurement* reading, QObject* screen)
{
    // Typed readings take the offset but never the tube list.
    if (m_bAutoOffset)
        point.SetOffset(m_AutoOffset);
    while (!point.CanAddMeasurement() && point.GetMeasurementCount() > 0)
        point.DeleteMeasurementAt(0);
    point.AddMeasurement(reading, true, true);
    // A typed reading reaches the backup as a measured one does.
    if (CWEFileController* files = CWEFileController::GetInstance())
        files->Autosave();
    // The screen's refresh comes 10 ms later, after the reading is in the point.
    if (screen)
        QTimer::singleShot(kLevelPointRefreshMs, screen, SLOT(slotPointSelectionChanged()));
    ShowInfoHint(5192, 2, true);
    // Unlike FinishStoring, posts the route step without checking m_bAutoRouting.
    PostRouteStep();
}

void CLVMeasurementController::FinishStoring()
{
    // A deferred screen wins: no refresh, no route step, and the state is not set to ready here.
    if (RunPendingSwitch()) {
        m_bPointPending = false;
        return;
    }
    PostPointRefresh();
    // With routing on, the hint stays shown and the state is left as it is; without routing the
    // hint times out and the controller becomes ready.
    if (m_bAutoRouting) {
        ShowInfoHint(5192, 2, true);
        PostRouteStep();
    } else {
        ShowInfoHint(5192, 2, false);
        SetState(SMS_READY);
    }
    // Cleared on both paths, so the next reading is not held by mistake.
    m_bPointPending = false;
}

bool CLVMeasurementController::RunPendingSwitch()
{
    // Reset before switching, so a second call cannot open the same screen again.
    if (m_iPendingSwitch == PENDING_SWITCH_DIMENSIONS) {
        m_iPendingSwitch = PENDING_SWITCH_NONE;
        CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_DIMENSIONS, QVariant());
        return true;
    }
    if (m_iPendingSwitch == PENDING_SWITCH_RESULTS) {
        m_iPendingSwitch = PENDING_SWITCH_NONE;
        OpenLastResultsScreen();
        return true;
    }
    return false;
}

void CLVMeasurementController::StoreAtFocusedPoint()
{
    AddReading(FocusedPoint());
    FinishStoring();
}

void CLVMeasurementController::TakeRouteStep()
{
    // A deferred screen only gets the refresh; the focus does not move and the state is not set
    // here.
    if (RunPendingSwitch()) {
        PostPointRefresh();
        return;
    }
    // Without a grid nothing moves, but the controller still becomes ready.
    if (CWEGridController* grid = Grid())
        MoveAlongRoute(*grid);
    SetState(SMS_READY);
    PostPointRefresh();
}

std::optional<bool> CLVMeasurementController::ManualEntryKey(long key, long takePointCommand, bool entryInProgress)
{
    const bool enterOrMeasure
        = key == CJXWidgetInterface::WIDGET_KEY_ENTER || key == CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN;
    // With a focused point, both keys run the take-point command through OnSoftKey.
    if (enterOrMeasure && FocusedPoint())
        return OnSoftKey(takePointCommand);
    // Without a point, Enter and the measure key act as the set-up key.
    if (enterOrMeasure || key == CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN) {
        // False means this handler did not use the key.
        if (!entryInProgress)
            return false;
        ShowInfoHint(5189, 0, true);
        // The switch is only recorded; RunPendingSwitch opens it later, for example from
        // RouteStepAfterEntry.
        m_iPendingSwitch = PENDING_SWITCH_DIMENSIONS;
        EndManualEntry();
        return true;
    }
    // The results key is used only during an entry; otherwise it falls through to nullopt.
    if (key == CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN && entryInProgress) {
        ShowInfoHint(5190, 0, true);
        m_iPendingSwitch = PENDING_SWITCH_RESULTS;
        EndManualEntry();
        return true;
    }
    return std::nullopt;
}

std::optional<bool> CLVMeasurementController::ManualEntryCommand(
    long command, long takePointCommand, bool entryInProgress, int refusedHintSeconds, bool refusedHintKept)
{
    if (command == takePointCommand) {
        MeasurementTakePoint();
        return true;
    }
    // Commands 1345 to 1347 become the matching screen keys before the common range is checked.
    if (const std::optional<bool> used = ApplicationKeyCommand(command))
        return *used;
    // Outside an entry, common commands are reported as unused.
    if (command >= kLevelCommandCommonFirst && command <= kLevelCommandCommonLast) {
        if (!entryInProgress)
            return false;
        ShowInfoHint(5191, refusedHintSeconds, refusedHintKept);
        return true;
    }
    return std::nullopt;
}

std::optional<bool> CLVMeasurementController::ApplicationKeyCommand(long command)
{
    // The result is OnHardKey's own bool.
    switch (command) {
    case kLevelCommandDimensions:
        return OnHardKey(CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN);
    case kLevelCommandMeasure:
        return OnHardKey(CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN);
    case kLevelCommandResults:
        return OnHardKey(CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN);
    default:
        return std::nullopt;
    }
}

bool CLVMeasurementController::RouteStepAfterEntry()
{
    CWEGridController* grid = Grid();
    // Routing needs more than one point: with a single point this returns false and any deferred
    // screen opens.
    if (m_bAutoRouting && grid && grid->GetPointCount() > 1)
        return true;
    // The result is ignored; with nothing deferred, this does nothing.
    RunPendingSwitch();
    return false;
}

bool CLVMeasurementController::AskCancelMeasurement()
{
    // A held reading is settled already; nothing is asked again.
    if (m_bPointPending)
        return true;
    // Set before the modal box, so a reading that arrives while it is open is held by
    // AcceptReading.
    m_bQuestionOpen = true;
    // No is the default button.
    const int answer = CJXMessageBox::YesNo(
        QApplication::activeWindow(), CITranslator::Str(5072), CJXMessageBox::BUTTON_NO, -1);
    if (answer == CJXMessageBox::BUTTON_YES) {
        MeasurementCancel();
        // Yes throws away any held reading.
        m_bPointPending = false;
        CJXHintWidget::HideMessage();
    } else if (m_bPointPending) {
        // No, and a reading came meanwhile: it is stored now.
        StoreReading();
    }
    m_bQuestionOpen = false;
    return true;
}

bool CLVMeasurementController::HandleHardKey(long key, long takePointCommand)
{
    // Read once, so every branch judges by the state from before the key.
    const bool measuring = IsMeasurementInProgress();
    switch (key) {
    case CJXWidgetInterface::WIDGET_KEY_ENTER:
        return OnSoftKey(takePointCommand);
    case CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN:
        return measuring ? AskCancelMeasurement() : OnSoftKey(takePointCommand);
    case CJXWidgetInterface::WIDGET_KEY_BACK:
    case CJXWidgetInterface::WIDGET_KEY_CLEAR:
        // Back and Clear are consumed even when idle.
        return measuring ? AskCancelMeasurement() : true;
    case CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN:
        // Idle, the set-up key goes on to the screen.
        if (!measuring)
            return false;
        ShowInfoHint(5189, 0, true);
        m_iPendingSwitch = PENDING_SWITCH_DIMENSIONS;
        return true;
    case CJXWidgetInterface::WIDGET_KEY_THIRD_SCREEN:
        if (!measuring)
            return false;
        ShowInfoHint(5190, 0, true);
        m_iPendingSwitch = PENDING_SWITCH_RESULTS;
        return true;
    default:
        // Every other key is swallowed only while measuring.
        return measuring;
    }
}

bool CLVMeasurementController::HandleMeasuringCommand(
    long command, int refusedHintSeconds, bool refusedHintKept)
{
    // Idle, no command is used here.
    if (!IsMeasurementInProgress())
        return false;
    if (const std::optional<bool> used = ApplicationKeyCommand(command))
        return *used;
    // Only 1348 and 1350 to 1358 get the refusal hint; every other command is still consumed.
    if (command == kLevelCommandRefusedFirst
        || (command >= kLevelCommandCommonFirst && command <= kLevelCommandCommonLast))
        ShowInfoHint(5191, refusedHintSeconds, refusedHintKept);
    return true;
}

void CLVMeasurementController::ShowRouteProgress(CWEGridController& grid, int firstCount, int secondCount)
{
    int visible = 0;
    int measured = 0;
    bool move = false;
    for (int second = 0; second < secondCount; ++second) {
        for (int first = 0; first < firstCount; ++first) {
            CBWPoint* point = grid.GetPoint(first, second);
            // Null and hidden points count neither as visible nor as measured.
            if (!point || !point->IsVisible())
                continue;
            ++visible;
            if (point->IsMeasured())
                ++measured;
            if (point->IsMeasurementCurrentMove())
                move = true;
        }
    }
    // Example: 4 visible, 4 measured and no current move give 5312 for 5 seconds; 3 of 4 measured,
    // or any move, gives 5193.
    if (measured < visible || move)
        ShowInfoHint(5193, 2, false);
    else
        ShowInfoHint(5312, 5, false);
}

void CLVMeasurementController::PostPointRefresh()
{
    // Without a parent, no refresh is posted.
    if (parent())
        QTimer::singleShot(kLevelPointRefreshMs, parent(), SLOT(slotPointSelectionChanged()));
}

void CLVMeasurementController::ShowInfoHint(int text, int seconds, bool kept)
{
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(text), false, seconds, kept);
}

void CLVMeasurementController::ShowWarningHint(int text, int seconds)
{
    // Warnings are never kept, unlike info hints, whose `kept` comes from the caller.
    CJXHintWidget::ShowWarning(QApplication::activeWindow(), CITranslator::Str(text), false, seconds, false);
}
