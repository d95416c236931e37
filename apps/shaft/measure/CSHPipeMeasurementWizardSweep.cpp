/*
 * The pipe-strain wizard's measurement screen. It reuses the inherited measurement view with its
 * own background, dial pictures, action key and step title, and cuts the keys and menu down to
 * what the wizard allows. A finished measurement is checked, given to
 * CSHPipeStrainWizardController, and the controller's step is advanced before switching back to
 * the information window. m_bLeavingWizard links the exits to CanClose: it is set before each
 * switch made by the wizard, cleared on every WindowOpen, and while it is clear, closing asks the
 * user first. The controller's current step picks the title, whether sensor selection is offered,
 * and whether the screen stays open at all.
 */
#include "apps/shaft/measure/CSHPipeMeasurementWizardSweep.h"

#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHPipeStrainWizardController.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantList>

namespace {

// Picture ids for CDSDisplayScheme. WindowCreated passes them to the background and to
// m_pMeasurementStatus.
const long kSweepBackground = 0x801300a;
const long kSweepDialStatic = 0x801300b;
const long kSweepDialMultipoint = 0x801300c;
const long kSweepDialSweep = 0x801300d;
const long kSweepDialPass = 0x801300e;
const long kSweepArrowCw = 0x801300f;
const long kSweepArrowCcw = 0x8013010;
// The action key picture that PaintWidget draws at the bottom right, with a caption that follows
// the measurement state.
const long kSweepActionButton = 0x3001006;
// The action key keeps this far from the window's right edge, inside the
// frame line of the background, as the laser position view does on the left.
const int kSweepActionButtonMargin = 5;
// Font index for the step title drawn by PaintWidget.
const int kSweepTitleFont = 9;
// Passed to both information boxes that ChangeSensor shows.
const int kSweepBoxSeconds = 10;

// Gives an empty icon when the scheme has no picture for the id, so the menu entry is still added,
// just without a picture.
QIcon SweepIcon(long id)
{
    QPixmap picture;
    return CDSDisplayScheme::GetPixmap(id, picture) ? QIcon(picture) : QIcon();
}

// Maps a device type to the translation id of the sensor name in the sensor-change message. Any
// type other than 1 or 2 gets the last id.
int SweepSensorNameText(int deviceType)
{
    if (deviceType == 1)
        return 3252;
    if (deviceType == 2)
        return 3251;
    return 3558;
}

} // namespace

CSHPipeMeasurementWizardSweep::CSHPipeMeasurementWizardSweep(QWidget* parent, Qt::WindowFlags flags)
    : CSHMeasurement(parent, flags)
{
}

CSHPipeMeasurementWizardSweep::~CSHPipeMeasurementWizardSweep() = default;

void CSHPipeMeasurementWizardSweep::WindowCreated()
{
    // Runs the base setup before the pictures below replace its own. If the scheme lacks the
    // background picture, the background is left unchanged.
    CSHMeasurement::WindowCreated();
    QPixmap background;
    if (CDSDisplayScheme::GetPixmap(kSweepBackground, background))
        SetBackgroundPixmap(background);
    m_pMeasurementStatus->SetStaticPixmap(int(kSweepDialStatic));
    m_pMeasurementStatus->SetMultiPointPixmap(int(kSweepDialMultipoint));
    m_pMeasurementStatus->SetSweepPixmap(int(kSweepDialSweep));
    m_pMeasurementStatus->SetPassModePixmap(int(kSweepDialPass));
    m_pMeasurementStatus->SetCWPixmap(int(kSweepArrowCw));
    m_pMeasurementStatus->SetCCWPixamp(int(kSweepArrowCcw));
    m_pMeasurementStatus->SetControlPosition(106, 104, 44);
    m_pMeasurementStatus->move(155, 85);
}

// Clearing the flag here means every new visit asks for confirmation again before closing.
void CSHPipeMeasurementWizardSweep::WindowOpen()
{
    CSHMeasurement::WindowOpen();
    m_bLeavingWizard = false;
    m_pLaserPosition->SetAutoSensorName();
    // Outside a measurement step the wizard starts anew on its information screen.
    if (!CSHPipeStrainWizardController::IsMeasurementStep())
        QTimer::singleShot(0, this, SLOT(slotExitPipeStrainWizard()));
}

// Unless the wizard itself is leaving, closing asks a yes/no question. Only Yes closes the window,
// and it also resets the controller so the wizard starts over. A No, or any other answer, keeps
// the window open.
bool CSHPipeMeasurementWizardSweep::CanClose()
{
    if (m_bLeavingWizard)
        return true;
    if (CJXMessageBox::YesNo(this, CITranslator::Str(3107), CJXMessageBox::BUTTON_YES, -1)
        != CJXMessageBox::BUTTON_YES)
        return false;
    CSHPipeStrainWizardController::Reset();
    return true;
}

// The flag is set first so that CanClose returns true without asking. NextStep runs before the
// switch, so the information window opens on the step after this measurement. It gets true, where
// slotExitPipeStrainWizard passes an empty QVariant.
void CSHPipeMeasurementWizardSweep::ProceedToInformation()
{
    m_bLeavingWizard = true;
    CSHPipeStrainWizardController::NextStep();
    SwitchTo(WINDOW_INFORMATION, QVariant(true));
}

// WindowOpen queues this slot with a zero-delay single shot, so the switch runs only after
// WindowOpen has returned.
void CSHPipeMeasurementWizardSweep::slotExitPipeStrainWizard()
{
    m_bLeavingWizard = true;
    SwitchTo(WINDOW_INFORMATION, QVariant());
}

void CSHPipeMeasurementWizardSweep::PaintWidget(QPainter& a_rPainter, const QRect& a_rect)
{
    CJXWindow::PaintWidget(a_rPainter, a_rect);
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    // The caption reuses menu texts. When idle it shows the start entry's text (1830). A sweep or
    // pass in progress shows the end entry's text (1822), and any other mode in progress shows
    // 3141.
    int action = 1830;
    if (controller->IsMeasurementInProgress())
        action = IsSweepOrPass() ? 1822 : 3141;

    QPixmap button;
    if (CDSDisplayScheme::GetPixmap(kSweepActionButton, button)) {
        // Right-aligned with the margin and placed 14 pixels above the bottom edge.
        const int x = width() - button.width() - kSweepActionButtonMargin;
        const int y = height() - button.height() - 14;
        a_rPainter.drawPixmap(x, y, button);
        // Centred on the key's whole height: a box 5 pixels short put the
        // caption on the key's top edge.
        a_rPainter.drawText(QRect(x, y, button.width() - 10, button.height()), 0x82, CITranslator::Str(action));
    }

    // Only the two measurement steps have a title; in any other step nothing is drawn here.
    int title = 0;
    if (CSHPipeStrainWizardController::GetCurrentStep() == CSHPipeStrainWizardController::STEP_FIRST_MEASUREMENT)
        title = 3187;
    else if (CSHPipeStrainWizardController::GetCurrentStep()
        == CSHPipeStrainWizardController::STEP_SECOND_MEASUREMENT)
        title = 3188;
    a_rPainter.setPen(Qt::white);
    a_rPainter.setFont(CDSDisplayScheme::GetFont(kSweepTitleFont));
    if (title != 0)
        a_rPainter.drawText(QRect(143, 22, 170, 45), 0x1084, CITranslator::Str(title));
}

void CSHPipeMeasurementWizardSweep::OnLanguageChange()
{
    CJXWindow::OnLanguageChange();
    SetTitle(CITranslator::Str(3105));
    // The laser position caption is rebuilt from the controller, so it also follows the new
    // language.
    m_pLaserPosition->m_sCaption = GetCurrentOvalController()->GetPointsText();
    m_pLaserPosition->Repaint();
}

// Long joystick presses are swallowed and do nothing.
bool CSHPipeMeasurementWizardSweep::OnJoystickLong(int)
{
    return true;
}

// Left empty, so the screen never moves the focus to another element.
void CSHPipeMeasurementWizardSweep::SwitchToNextElement() { }

bool CSHPipeMeasurementWizardSweep::OnHardKey(int key)
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    const bool measuring = controller->IsMeasurementInProgress();
    const CJXMeasurementController::ESampleMeasurementState state = controller->GetState();
    // While the controller waits in SMS_MEASURING_WAIT, every key is swallowed and only the status
    // message appears.
    if (measuring && state == CJXMeasurementController::SMS_MEASURING_WAIT) {
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(1808));
        return true;
    }
    switch (key) {
    case WIDGET_KEY_BACK:
        // Back goes to the window the controller names as previous. It does not ask anything
        // first.
        SwitchTo(CSHPipeStrainWizardController::GetPreviousWindow(), QVariant());
        return true;
    case WIDGET_KEY_THIRD_SCREEN:
        // During a measurement, the third screen key ends it instead of changing screens.
        if (measuring) {
            CSHMeasurement::OnMenu(MENU_END_MEASUREMENT);
            return true;
        }
        return CSHMeasurement::OnHardKey(key);
    case WIDGET_KEY_FIRST_SCREEN:
        CSHWindow::OnHardKey(key);
        return true;
    case WIDGET_KEY_SECOND_SCREEN:
        if (measuring) {
            // A measurement already in SMS_FINISHED ignores the key.
            if (state == CJXMeasurementController::SMS_FINISHED)
                return true;
            // No time-out: cancelling throws the readings away.
            if (CJXMessageBox::YesNo(QApplication::activeWindow(), CITranslator::Str(1863),
                    CJXMessageBox::BUTTON_YES, 0)
                == CJXMessageBox::BUTTON_YES)
                controller->MeasurementCancel();
            return true;
        }
        // SMS_NOT_READY shows why the start is refused and does not start.
        if (state == CJXMeasurementController::SMS_NOT_READY) {
            controller->ShowCannotStartReason();
            return true;
        }
        // Progress is reset and the state forced to SMS_READY first, so a start from SMS_FINISHED
        // after an earlier measurement begins from the ready state.
        controller->ResetScreenProgress(true);
        controller->SetState(CJXMeasurementController::SMS_READY);
        controller->MeasurementStart();
        return true;
    default:
        return CSHMeasurement::OnHardKey(key);
    }
}

void CSHPipeMeasurementWizardSweep::OnMenu(int id)
{
    switch (id) {
    case MENU_EXIT_WIZARD:
        // Leaving through the menu takes the same path as the back key.
        SwitchTo(CSHPipeStrainWizardController::GetPreviousWindow(), QVariant());
        return;
    case MENU_THIRD_SCREEN:
        if (GetCurrentOvalController()->IsMeasurementInProgress())
            CSHMeasurement::OnMenu(id);
        else
            CSHWindow::OnMenu(id);
        return;
    case MENU_SECOND_SCREEN:
        // Calls the base key handler directly. This skips this class's wait check, cancel question
        // and start sequence.
        CSHMeasurement::OnHardKey(WIDGET_KEY_SECOND_SCREEN);
        return;
    case MENU_TAKE_POINT:
    case MENU_EXTENDED_RANGE:
    case MENU_END_MEASUREMENT:
    case MENU_LASER_ADJUSTMENT:
    case MENU_START_MEASUREMENT:
    case MENU_AVERAGING:
    case MENU_SENSOR_SELECTION:
    case MENU_MODE_STATIC:
    case MENU_MODE_OVAL:
    case MENU_MODE_SWEEP:
    case MENU_MODE_PASS:
        // Measurement actions are left to the measurement view. Everything else goes to the plain
        // window.
        CSHMeasurement::OnMenu(id);
        return;
    default:
        CSHWindow::OnMenu(id);
        return;
    }
}

void CSHPipeMeasurementWizardSweep::InitializeMenu(CJXMenu& menu)
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    const CJXMeasurementController::ESampleMeasurementState state = controller->GetState();
    const bool waiting = state == CJXMeasurementController::SMS_MEASURING_WAIT;

    // The menu during a measurement. Take point and extended range appear only in static or oval
    // mode. End appears only when not waiting, and only then is it the default. Exit is always
    // listed.
    if (controller->IsMeasurementInProgress()) {
        bool endAdded = false;
        if (IsStaticOrOval() && !waiting) {
            menu.AddItem(MENU_TAKE_POINT, CITranslator::Str(1820), CITranslator::Str(1821), SweepIcon(0x8009014),
                0x8009014, 1);
            menu.AddItem(MENU_EXTENDED_RANGE, CITranslator::Str(2175), CITranslator::Str(2176),
                SweepIcon(0x8009028), 0x8009028, 2);
        }
        if (!waiting) {
            menu.AddItem(MENU_END_MEASUREMENT, CITranslator::Str(1822), CITranslator::Str(1823),
                SweepIcon(0x8009018), 0x8009018, 3);
            endAdded = true;
        }
        menu.AddItem(MENU_EXIT_WIZARD, CITranslator::Str(2593), CITranslator::Str(3094), SweepIcon(0x3000026),
            0x3000026, 7);
        if (endAdded)
            menu.SetDefaultItem(MENU_END_MEASUREMENT);
        return;
    }

    const bool twoPlane = IsTwoPlaneSensor();
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    // With no train, horizontal is false. This leaves out the modes entry together with its sweep,
    // oval and pass sub-entries.
    const bool horizontal = train && int(train->GetTrainType()) != 1;
    // Start, averaging and the default entry need SMS_READY or SMS_FINISHED. In SMS_NOT_READY, for
    // example, the menu lists none of them.
    const bool startable
        = state == CJXMeasurementController::SMS_READY || state == CJXMeasurementController::SMS_FINISHED;
    const auto ticked = [this](int mode) { return m_eMeasurementMode == mode ? Qt::Checked : Qt::Unchecked; };

    menu.AddItem(MENU_LASER_ADJUSTMENT, CITranslator::Str(twoPlane ? 3275 : 1826),
        CITranslator::Str(twoPlane ? 3276 : 1827), SweepIcon(0x8009016), 0x8009016, 2);
    if (startable)
        menu.AddItem(MENU_START_MEASUREMENT, CITranslator::Str(1830), CITranslator::Str(1831),
            SweepIcon(0x8009017), 0x8009017, 3);
    if (startable && !IsSweepOrPass())
        menu.AddItem(MENU_AVERAGING, CITranslator::Str(1832), CITranslator::Str(1833), SweepIcon(0x800901b),
            0x800901b, 4);
    // The sensor can be chosen only in the first measurement step.
    if (CSHPipeStrainWizardController::GetCurrentStep() == CSHPipeStrainWizardController::STEP_FIRST_MEASUREMENT) {
        const long selection = GetSensorSelectionPixmapId();
        menu.AddItem(MENU_SENSOR_SELECTION, CITranslator::Str(1834), CITranslator::Str(1835), SweepIcon(selection),
            selection, 5);
    }
    if (horizontal) {
        menu.AddItem(MENU_MODES, CITranslator::Str(1828), CITranslator::Str(1829), SweepIcon(0x4000031),
            0x4000031, 6);
        menu.AddCheckableSubItem(MENU_MODE_SWEEP, MENU_MODES, CITranslator::Str(1840), CITranslator::Str(1841),
            SweepIcon(0x8009013), ticked(MODE_SWEEP), 0x8009013, 1);
        menu.AddCheckableSubItem(MENU_MODE_OVAL, MENU_MODES, CITranslator::Str(1838), CITranslator::Str(1839),
            SweepIcon(0x8009011), ticked(MODE_OVAL), 0x8009011, 2);
    }
    // Without entry 6 (a vertical train) the menu refuses the sub-entry.
    if (train)
        menu.AddCheckableSubItem(MENU_MODE_STATIC, MENU_MODES, CITranslator::Str(1836), CITranslator::Str(1837),
            SweepIcon(0x8009012), ticked(MODE_STATIC), 0x8009012, 3);
    // Pass mode needs both a horizontal train and a two-plane sensor.
    if (horizontal && IsTwoPlaneSensor())
        menu.AddCheckableSubItem(MENU_MODE_PASS, MENU_MODES, CITranslator::Str(3322), CITranslator::Str(3323),
            SweepIcon(0x8009015), ticked(MODE_PASS), 0x8009015, 4);
    menu.AddItem(MENU_EXIT_WIZARD, CITranslator::Str(2593), CITranslator::Str(3094), SweepIcon(0x3000026),
        0x3000026, 7);
    if (startable)
        menu.SetDefaultItem(MENU_START_MEASUREMENT);
}

// ---- end of a measurement ---------------------------------------------------------

void CSHPipeMeasurementWizardSweep::HandOverMeasurement()
{
    // A quality value of 0 at index 15 keeps the user on this screen with a status message, and
    // nothing is handed over. Otherwise the measurement goes to the controller and the wizard
    // moves on.
    CSHMeasurementOvalModel* model = GetCurrentOvalController()->GetModel();
    if (int(model->GetMeasurement().GetQuality(15)) == 0) {
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(1927));
        return;
    }
    CSHPipeStrainWizardController::SetMeasurementData(model->GetMeasurement());
    ProceedToInformation();
}

void CSHPipeMeasurementWizardSweep::OnMeasurementFinished()
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    CSHMeasurementOvalModel* model = controller->GetModel();
    // The state is set before any return, so the action key and menu show the finished state even
    // when the quality check below stops the hand-over.
    controller->SetState(CJXMeasurementController::SMS_FINISHED);
    // With no model, the wizard moves on without storing any data.
    if (!model) {
        ProceedToInformation();
        return;
    }
    // The wizard keeps the measurement: the model must not add it to the coupling.
    model->ClearFinishedByLeaving();
    model->SetStored();
    // This check comes before the base handler, so a measurement of quality 0 never reaches it.
    // HandOverMeasurement repeats the check because ShowMeasurementResult also reaches it.
    if (int(model->GetMeasurement().GetQuality(15)) == 0) {
        CJXStatusBarWidget::ShowMessage(CITranslator::Str(1927));
        return;
    }
    CSHMeasurement::OnMeasurementFinished();
    HandOverMeasurement();
}

// Unlike OnMeasurementFinished, this path skips ClearFinishedByLeaving, SetStored and the base
// handler. It shows a status message and then hands over the measurement.
void CSHPipeMeasurementWizardSweep::ShowMeasurementResult()
{
    CSHMeasurementOvalController* controller = GetCurrentOvalController();
    CSHMeasurementOvalModel* model = controller->GetModel();
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(1856));
    controller->SetState(CJXMeasurementController::SMS_FINISHED);
    if (!model) {
        ProceedToInformation();
        return;
    }
    HandOverMeasurement();
}

// ---- sensor change -------------------------------------------------------------------

void CSHPipeMeasurementWizardSweep::ChangeSensor(int id)
{
    // The device type is read before and after the base change. If they are equal, only the sensor
    // name is refreshed and the window stays.
    const int before = CSHTrainController::GetCurrentDeviceType();
    CMSMeasurementView::ChangeSensor(id);
    const int after = CSHTrainController::GetCurrentDeviceType();
    if (after == before) {
        m_pLaserPosition->SetAutoSensorName();
        return;
    }
    // After a real change, the sensor type follows the new device. If a CSHTrainController
    // instance exists and the coupling distances are undefined, the box shows the distances
    // message. Otherwise it names the sensor (field width 0, space fill).
    CSHTrainController::SetSensorTypeFromDeviceType(after);
    if (CJXSingleton<CSHTrainController>::CheckInstance() && !CSHTrainController::AreCurrentCouplingDistancesDefined())
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1957), kSweepBoxSeconds, false);
    else
        CJXMessageBox::Info(QApplication::activeWindow(),
            CITranslator::Str(3396).arg(CITranslator::Str(SweepSensorNameText(after)), 0, QLatin1Char(' ')),
            kSweepBoxSeconds, false);
    // Switching to the dimensions window passes the information window id and a "sensorchanged"
    // marker in a list.
    SwitchTo(WINDOW_DIMENSIONS, QVariantList { int(WINDOW_INFORMATION), QString::fromLatin1("sensorchanged") });
}
