/*
 * Implements the measurement screen for a coupling whose distances are not yet known. Shortly
 * after it opens, the screen either hands over to the normal measurement screen or switches into
 * quick-check mode, which changes the title and enables the status line and laser adjustment. Keys
 * and menu entries that lead to results go through ShowQuickCheckResults or the dimensions screen,
 * and several entries of the base screen are withheld. The rest of the behaviour comes from
 * CSHMeasurement.
 */
#include "apps/shaft/measure/CSHQuickCheckMeasurement.h"

#include "apps/shaft/measure/CSHMeasurementOvalController.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXLaserStatusWidget.h"
#include "translate/CITranslator.h"

#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <cmath>

// Out-of-class definition of the static constant, needed when it is bound by reference under
// pre-C++17 rules.
constexpr int CSHQuickCheckMeasurement::QUESTION_DELAY_MS;

namespace {

bool QuickMeasuringInState(const CSHMeasurementOvalController* controller, int state)
{
    // The controller must not be null; every caller passes GetCurrentOvalController() unchecked.
    return controller->GetState() == state;
}

} // namespace

CSHQuickCheckMeasurement::CSHQuickCheckMeasurement(QWidget* parent, Qt::WindowFlags flags)
    : CSHMeasurement(parent, flags)
    , m_bQuickCheckMode(false)
{
}

CSHQuickCheckMeasurement::~CSHQuickCheckMeasurement() = default;

void CSHQuickCheckMeasurement::WindowOpen()
{
    // Cleared before the base opens, so everything the base calls during opening behaves as
    // outside quick-check mode.
    m_bQuickCheckMode = false;
    CSHMeasurement::WindowOpen();
    // Deferred by 50 ms, so the question runs after WindowOpen has returned and a switch to the
    // measurement screen never happens in the middle of opening.
    QTimer::singleShot(QUESTION_DELAY_MS, this, SLOT(slotShowQuickCheckQuestion()));
}

void CSHQuickCheckMeasurement::WindowClose()
{
    CSHMeasurement::WindowClose();
    m_bQuickCheckMode = false;
}

void CSHQuickCheckMeasurement::slotShowQuickCheckQuestion()
{
    // The train controller is checked before use; with distances defined this screen is left at
    // once.
    if (CJXSingleton<CSHTrainController>::CheckInstance() && CSHTrainController::AreCurrentCouplingDistancesDefined()) {
        SwitchTo(WINDOW_MEASUREMENT, QVariant());
        return;
    }
    m_bQuickCheckMode = true;
    // Both are called again because they depend on the mode flag that was just set.
    OnLanguageChange();
    UpdateStatusMessage();
}

void CSHQuickCheckMeasurement::OnLanguageChange()
{
    // Skips CSHMeasurement's version and calls the window base, then sets the title for the
    // current mode.
    CJXWindow::OnLanguageChange();
    SetTitle(CITranslator::Str(m_bQuickCheckMode ? 2711 : 1815));
    ShowPointsCaption();
}

void CSHQuickCheckMeasurement::ShowQuickCheckResults()
{
    // A running measurement goes through the dimensions screen with the results request as
    // parameter.
    if (QuickMeasuringInState(GetCurrentOvalController(), CJXMeasurementController::SMS_MEASURING)) {
        SwitchTo(WINDOW_DIMENSIONS, QVariant(int(RESULTS_REQUEST)));
        return;
    }
    int overview = 0;
    // The profile parameter decides between the all-in-one results and the results request.
    // Without a profile, or when the parameter cannot be read, it stays 0.
    if (CSAApplicationProfile::CheckInstance()
        && !CSAApplicationProfile::GetInstance()->GetParam(QStringLiteral("SH_DETAILS_RESULTS_OVERVIEW"), overview))
        overview = 0;
    SwitchTo(overview ? int(WINDOW_ALL_IN_ONE_RESULTS) : int(RESULTS_REQUEST), QVariant());
}

bool CSHQuickCheckMeasurement::OnHardKey(int key)
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    // While the controller waits inside a running measurement, every key is swallowed and only the
    // wait message is shown.
    if (controller->IsMeasurementInProgress()
        && QuickMeasuringInState(controller, CJXMeasurementController::SMS_MEASURING_WAIT)) {
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(1808));
        return true;
    }
    // The second-screen key is consumed and does nothing here.
    if (key == WIDGET_KEY_SECOND_SCREEN)
        return true;
    if (key == WIDGET_KEY_THIRD_SCREEN) {
        ShowQuickCheckResults();
        return true;
    }
    // Enter during a sweep or pass measurement leaves for the dimensions screen instead of going
    // to the base.
    if (key == WIDGET_KEY_ENTER && IsSweepOrPass()
        && QuickMeasuringInState(controller, CJXMeasurementController::SMS_MEASURING)) {
        SwitchTo(WINDOW_DIMENSIONS, QVariant(int(RESULTS_REQUEST)));
        return true;
    }
    return CSHMeasurement::OnHardKey(key);
}

void CSHQuickCheckMeasurement::OnMenu(int id)
{
    if (id == MENU_SECOND_SCREEN)
        return;
    if (id == MENU_THIRD_SCREEN) {
        ShowQuickCheckResults();
        return;
    }
    if (id == MENU_END_MEASUREMENT
        && QuickMeasuringInState(GetCurrentOvalController(), CJXMeasurementController::SMS_MEASURING)) {
        // The base ends the measurement first, then the screen switches to the dimensions.
        CSHMeasurement::OnMenu(id);
        SwitchTo(WINDOW_DIMENSIONS, QVariant(int(RESULTS_REQUEST)));
        return;
    }
    CSHMeasurement::OnMenu(id);
}

void CSHQuickCheckMeasurement::OnQuitApplication(bool force)
{
    // Calls the window base directly, skipping whatever CSHMeasurement adds on quitting.
    CJXWindow::OnQuitApplication(force);
}

bool CSHQuickCheckMeasurement::OffersMenuEntry(int id) const
{
    switch (id) {
    case MENU_EXTENDED_RANGE:
    case MENU_NEXT_COUPLING:
    case MENU_DETAILS:
    case MENU_PIPE_STRAIN:
    case MENU_MODE_PASS:
        return false;
    case MENU_START_MEASUREMENT: {
        // Start is offered only in the ready or finished state. const_cast is needed because
        // GetCurrentOvalController is not const.
        const int state = const_cast<CSHQuickCheckMeasurement*>(this)->GetCurrentOvalController()->GetState();
        return state == CJXMeasurementController::SMS_READY || state == CJXMeasurementController::SMS_FINISHED;
    }
    default:
        return true;
    }
}

void CSHQuickCheckMeasurement::InitializeMenu(CJXMenu& menu)
{
    CSHMeasurement::InitializeMenu(menu);
}

void CSHQuickCheckMeasurement::SwitchToNextElement() { }

void CSHQuickCheckMeasurement::ShowLaserAdjustmentPopup(bool automatic)
{
    // Outside quick-check mode the laser adjustment popup is never shown.
    if (m_bQuickCheckMode)
        CSHMeasurement::ShowLaserAdjustmentPopup(automatic);
}

void CSHQuickCheckMeasurement::UpdateStatusMessage()
{
    if (m_bQuickCheckMode)
        CSHMeasurement::UpdateStatusMessage();
}

void CSHQuickCheckMeasurement::ApplySensorAveraging()
{
    // Hidden screens ignore averaging changes.
    if (!isVisible())
        return;
    CJXSensorApplication::Averaging(CJXSensorApplication::GetValidAveraging());
    const double averaging = CJXSensorApplication::CheckAveraging();
    // Only a finite and defined averaging reaches the sensor controller, the status widget and the
    // refresh.
    if (std::isfinite(averaging) && averaging != UNDEFINED) {
        CMDSensorController::SetAveragingLevel(averaging);
        m_pLaserStatus->SetAveraging(averaging);
        m_pLaserStatus->StartAnimation();
        GetCurrentOvalController()->ForceSensorStateRefreshing();
    }
}

void CSHQuickCheckMeasurement::ChangeSensor(int id)
{
    const int before = CSHTrainController::GetCurrentDeviceType();
    CSHMeasurement::ChangeSensor(id);
    // Reacts only when the device type really changed and the distances now exist.
    if (CSHTrainController::GetCurrentDeviceType() != before && CSHTrainController::AreCurrentCouplingDistancesDefined()) {
        UpdateSensorChanged(QString());
        SetupMeasurementMode(false);
    }
}
