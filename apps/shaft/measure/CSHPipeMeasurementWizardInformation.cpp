/*
 * Shows the pages of the pipe-strain wizard and moves the user through its steps, whose state
 * lives in CSHPipeStrainWizardController. UpdateStep fills the labels for the current step, and
 * the joystick toggles between the left and right buttons. Enter, the menu or the back key then
 * proceed, exit or print. Steps that need a measurement advance the controller and switch to the
 * sweep window. The results step shows per-direction values with unit names and with icons chosen
 * by the coupling's format, and the last step can print a report to a printer or a PDF.
 */
#include "apps/shaft/measure/CSHPipeMeasurementWizardInformation.h"

#include "apps/shaft/measure/CSHPipeStrainWizardController.h"
#include "apps/shaft/reports/CSHReport.h"
#include "apps/shaft/reports/CSHReportFileInfo.h"
#include "apps/shaft/reports/CSHReportPipeStrainMeasurements.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXBusyWait.h"
#include "frame/app/CJXHardwarePrinter.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "reports/CPSPainter.h"
#include "reports/CRReport.h"
#include "shaftmodel/train/CBCoupling.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
#include <QVariant>

// These are the delay before the finished message is scheduled and the pause inside the slot
// before it appears: 2000 + 3000 puts the message about five seconds after the report.
int CSHPipeMeasurementWizardInformation::s_iFinishedDelayMs = 2000;
int CSHPipeMeasurementWizardInformation::s_iFinishedWaitMs = 3000;

namespace {

// Font ids for CDSDisplayScheme::GetFont. The report font's size is set to kWizardReportFontPoints
// before printing.
const int kWizardTitleFont = 265;
const int kWizardTextFont = 9;
const int kWizardReportFont = 14;
const int kWizardReportFontPoints = 18;
// Hint durations in seconds and the stick question's time-out, passed to the hint and message-box
// calls.
const int kWizardHintSeconds = 10;
const int kWizardLongHintSeconds = 15;
const int kWizardStickQuestionSeconds = 5;
// More queued printer jobs than this refuses printing: 3 jobs still print, 4 do not.
const int kWizardMaxPendingJobs = 3;

// Picture ids looked up in the display scheme.
const long kWizardBackground = 0x3001000;
const long kWizardTitleBackground = 0x3001002;
const long kWizardCancel = 0x3001003;
const long kWizardCancelSelected = 0x3001004;
const long kWizardBack = 0x9001007;
const long kWizardBackSelected = 0x9001008;
const long kWizardProceed = 0x3001005;
const long kWizardProceedSelected = 0x3001006;
const long kWizardMenuNext = 0x3001010;
const long kWizardMenuExit = 0x3000026;
const long kWizardMenuPrint = 0x4002002;
const long kWizardStepWelcome = 0x8013001;
const long kWizardStepSensors = 0x8013003;
const long kWizardStepSensorsGyrenta = 0x8013004;
const long kWizardStepSensorsVesk = 0x8013005;
const long kWizardStepBolts = 0x8013006;
const long kWizardStepResults = 0x8013007;
const long kWizardResultTable = 0x8013008;
const long kWizardResultTableCardan = 0x8013011;
const long kWizardVertical = 0x80050b6;
const long kWizardHorizontal = 0x80050b7;
const long kWizardVerticalTrainV = 0x80050b8;
const long kWizardVerticalTrainH = 0x80050b9;
const long kWizardValueIconSize = 0x8004060;

CBCoupling* WizardInformationCoupling()
{
    // The document view's coupling. It may be null: ShowResults and PrintReport check for that,
    // and the results step treats it as not cardan.
    return CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
}

QPixmap WizardPixmap(long id)
{
    QPixmap picture;
    // Id 0 is never looked up. Both it and a failed lookup give a null pixmap, which setPixmap
    // shows as an empty label; GetResultIcon uses 0 for no icon.
    if (id == 0 || !CDSDisplayScheme::GetPixmap(id, picture))
        return QPixmap();
    return picture;
}

QIcon WizardIcon(long id)
{
    return QIcon(WizardPixmap(id));
}

// A fixed size equal to that of a picture of the scheme.
void WizardPictureSize(QLabel* label, long id)
{
    const QPixmap picture = WizardPixmap(id);
    // A missing picture leaves the label's size as it was.
    if (!picture.isNull())
        label->setFixedSize(picture.size());
}

bool WizardCouplingHasPipeStrain()
{
    return CSHPipeStrainWizardController::HasPipeStrainMeasurement();
}

} // namespace

CSHPipeMeasurementWizardInformation::CSHPipeMeasurementWizardInformation(QWidget* parent, Qt::WindowFlags flags)
    : CSHWindow(parent, flags)
{
    setupUi(this);
    // The right (proceed) button starts out selected.
    m_iSelectedButton = BUTTON_RIGHT;
}

CSHPipeMeasurementWizardInformation::~CSHPipeMeasurementWizardInformation() = default;

void CSHPipeMeasurementWizardInformation::WindowCreated()
{
    // The base creation runs first. The labels made by setupUi are then placed at fixed pixel
    // positions and sized to their scheme pictures.
    CJXWindow::WindowCreated();
    const QFont titleFont = CDSDisplayScheme::GetFont(kWizardTitleFont);
    const QFont textFont = CDSDisplayScheme::GetFont(kWizardTextFont);

    m_pLTitleBackground->move(4, 23);
    WizardPictureSize(m_pLTitleBackground, kWizardTitleBackground);
    m_pLTitleBackground->setPixmap(WizardPixmap(kWizardTitleBackground));
    m_pLTitleBackground->raise();

    m_pLTitleText->move(155, 29);
    m_pLTitleText->setFixedSize(155, 50);
    m_pLTitleText->setFont(titleFont);
    QPalette palette = m_pLTitleText->palette();
    // White in every colour group keeps the title white when the window is inactive or disabled.
    for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setColor(group, QPalette::WindowText, Qt::white);
    m_pLTitleText->setPalette(palette);
    m_pLTitleText->raise();

    m_pLInformation->move(155, 86);
    m_pLInformation->setFixedSize(155, 100);
    m_pLInformation->setFont(textFont);

    m_pLExitBackground->move(5, 194);
    WizardPictureSize(m_pLExitBackground, kWizardCancel);
    m_pLExitBackground->setPixmap(WizardPixmap(kWizardCancel));
    // On the key's own line: 4 pixels higher, the caption sat on the key's
    // top edge.
    m_pLExit->move(14, 194);
    WizardPictureSize(m_pLExit, kWizardCancel);
    m_pLExit->setText(CITranslator::Str(2593));
    m_pLExit->raise();

    m_pLNextBackground->move(203, 194);
    // The proceed key starts with its selected picture, matching m_iSelectedButton.
    WizardPictureSize(m_pLNextBackground, kWizardProceedSelected);
    m_pLNextBackground->setPixmap(WizardPixmap(kWizardProceedSelected));
    m_pLNext->move(195, 194);
    WizardPictureSize(m_pLNext, kWizardProceedSelected);
    m_pLNext->setText(CITranslator::Str(2589));
    m_pLNext->raise();

    // The four value labels are right-aligned in 90 pixels and stay hidden until the results step
    // shows them.
    for (QLabel* value : { m_pLVResult, m_pLHResult, m_pLVAngle, m_pLHAngle }) {
        value->setFixedWidth(90);
        value->setAlignment(Qt::AlignRight);
        value->hide();
    }
    m_pLVResult->move(211, 110);
    m_pLHResult->move(211, 162);
    m_pLVAngle->move(211, 89);
    m_pLHAngle->move(211, 141);

    m_pLVIcon->move(157, 86);
    m_pLHIcon->move(157, 137);
    for (QLabel* icon : { m_pLVIcon, m_pLHIcon }) {
        WizardPictureSize(icon, kWizardVertical);
        icon->hide();
    }
    m_pLVAngleIcon->move(182, 89);
    m_pLVOffsetIcon->move(182, 109);
    m_pLHAngleIcon->move(182, 141);
    m_pLHOffsetIcon->move(182, 161);
    for (QLabel* icon : { m_pLVAngleIcon, m_pLVOffsetIcon, m_pLHAngleIcon, m_pLHOffsetIcon })
        WizardPictureSize(icon, kWizardValueIconSize);

    m_pLStepImage->move(5, 20);
    // The step image's box takes its size from the welcome picture, and later step pictures are
    // shown in that same box.
    WizardPictureSize(m_pLStepImage, kWizardStepWelcome);

    SetBackgroundPixmap(WizardPixmap(kWizardBackground));
}

void CSHPipeMeasurementWizardInformation::WindowOpen()
{
    CJXWindow::WindowOpen();
    bool number = false;
    const QVariant parameter = GetParameter();
    // A missing, non-numeric or 0 parameter starts the wizard afresh: the controller is reset and
    // the window to return to is remembered. A non-zero number keeps the wizard's progress.
    const int value = parameter.isValid() ? parameter.toInt(&number) : 0;
    if (!number || value == 0) {
        CSHPipeStrainWizardController::Reset();
        CSHPipeStrainWizardController::SetPreviousWindow(CJXWindowManager::GetPreviousWindowId());
    }
    // Cleared so that CanClose asks again until the next switch to the sweep window.
    m_bSwitchingToSweep = false;
    // All result labels are hidden here; ShowResults shows them again on the results step.
    for (QLabel* label : { m_pLHResult, m_pLVResult, m_pLVIcon, m_pLHIcon, m_pLVAngle, m_pLHAngle, m_pLVOffsetIcon,
             m_pLVAngleIcon, m_pLHOffsetIcon, m_pLHAngleIcon })
        label->hide();
    UpdateStep();
    UpdateButtons();
}

void CSHPipeMeasurementWizardInformation::WindowClose()
{
    CJXWindow::WindowClose();
}

bool CSHPipeMeasurementWizardInformation::CanClose()
{
    // Closing asks for confirmation, with Yes as the default, except at the last step or while
    // switching to the sweep window.
    if (CSHPipeStrainWizardController::IsLastStep() || m_bSwitchingToSweep)
        return true;
    return CJXMessageBox::YesNo(this, CITranslator::Str(3107), CJXMessageBox::BUTTON_YES, -1)
        == CJXMessageBox::BUTTON_YES;
}

void CSHPipeMeasurementWizardInformation::OnLanguageChange()
{
    // Rebuilding the step re-reads every translated text.
    UpdateStep();
}

void CSHPipeMeasurementWizardInformation::UpdateStep()
{
    m_pLExit->show();
    m_pLExitBackground->show();
    // Each step starts with the exit key visible and the right button selected.
    m_iSelectedButton = BUTTON_RIGHT;

    switch (CSHPipeStrainWizardController::GetCurrentStep()) {
    case CSHPipeStrainWizardController::STEP_PREPARE_SENSORS: {
        m_pLTitleText->setText(CITranslator::Str(3101));
        m_pLInformation->setText(CITranslator::Str(3102));
        m_pLNext->setText(CITranslator::Str(2589));
        m_pLExit->setText(CITranslator::Str(2593));
        const int device = CSHTrainController::GetCurrentCouplingDeviceType();
        // Device types 2 and 14 each have their own sensor picture; every other type gets the
        // general one.
        m_pLStepImage->setPixmap(WizardPixmap(device == 2 ? kWizardStepSensorsGyrenta
                : device == 14                            ? kWizardStepSensorsVesk
                                                          : kWizardStepSensors));
        break;
    }
    // The measurement steps only reset the proceed caption. The rest of the page stays as the
    // previous step left it.
    case CSHPipeStrainWizardController::STEP_FIRST_MEASUREMENT:
    case CSHPipeStrainWizardController::STEP_SECOND_MEASUREMENT:
        m_pLNext->setText(CITranslator::Str(2589));
        break;
    case CSHPipeStrainWizardController::STEP_RELEASE_BOLTS:
        m_pLTitleText->setText(CITranslator::Str(3103));
        m_pLInformation->setText(CITranslator::Str(3456));
        m_pLNext->setText(CITranslator::Str(2589));
        m_pLExit->setText(CITranslator::Str(2593));
        m_pLStepImage->setPixmap(WizardPixmap(kWizardStepBolts));
        break;
    case CSHPipeStrainWizardController::STEP_RESULTS: {
        m_pLTitleText->setText(CITranslator::Str(3189));
        CBCoupling* coupling = WizardInformationCoupling();
        const bool cardan = coupling && coupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN;
        m_pLInformation->setPixmap(WizardPixmap(cardan ? kWizardResultTableCardan : kWizardResultTable));
        m_pLNext->setText(CITranslator::Str(3095));
        m_pLExit->setText(CITranslator::Str(1552));
        m_pLStepImage->setPixmap(WizardPixmap(kWizardStepResults));
        // The values first: raised after the hint, they stood on it.
        ShowResults();
        ShowHintMessage(CITranslator::Str(3190), kWizardHintSeconds);
        break;
    }
    // The welcome step and any other value land here. The extra text is added when the coupling
    // already has a pipe-strain measurement, which is the case in which the third-screen key skips
    // to the results.
    default: {
        m_pLTitleText->setText(CITranslator::Str(3097));
        QString information = CITranslator::Str(3098);
        if (WizardCouplingHasPipeStrain())
            information += CITranslator::Str(3186);
        m_pLInformation->setText(information);
        m_pLNext->setText(CITranslator::Str(2589));
        m_pLExit->setText(CITranslator::Str(2593));
        m_pLStepImage->setPixmap(WizardPixmap(kWizardStepWelcome));
        setFocus(Qt::OtherFocusReason);
        break;
    }
    }

    ShowSelectionMessage();
    // The right button is selected again: its pictures follow.
    UpdateButtons();
    SetTitle(CITranslator::Str(3105));
    update();
}

void CSHPipeMeasurementWizardInformation::UpdateButtons()
{
    // At the last step the left key shows the back pictures instead of cancel. Each picture has a
    // selected and an unselected form, and the proceed key shows its selected form when the right
    // button is chosen.
    const bool last = CSHPipeStrainWizardController::IsLastStep();
    const bool left = m_iSelectedButton == BUTTON_LEFT;
    long exitPicture = left ? kWizardCancelSelected : kWizardCancel;
    if (last)
        exitPicture = left ? kWizardBackSelected : kWizardBack;
    m_pLExitBackground->setPixmap(WizardPixmap(exitPicture));
    m_pLNextBackground->setPixmap(WizardPixmap(left ? kWizardProceed : kWizardProceedSelected));
}

void CSHPipeMeasurementWizardInformation::ShowSelectionMessage()
{
    // Nothing is shown while the menu is open.
    if (IsMenuShown())
        return;
    const bool left = m_iSelectedButton == BUTTON_LEFT;
    int text = left ? 3108 : 2616;
    // Print sits left of Finish: the keys named are those that move the choice.
    if (CSHPipeStrainWizardController::IsLastStep())
        text = left ? 9250 : 3109;
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(text));
}

bool CSHPipeMeasurementWizardInformation::OnJoystick(int key)
{
    // Any key from WIDGET_KEY_LEFT to WIDGET_KEY_DOWN toggles between the two buttons, and every
    // joystick input is consumed.
    if (key >= WIDGET_KEY_LEFT && key <= WIDGET_KEY_DOWN) {
        m_iSelectedButton = m_iSelectedButton == BUTTON_RIGHT ? BUTTON_LEFT : BUTTON_RIGHT;
        ShowSelectionMessage();
        UpdateButtons();
    }
    return true;
}

bool CSHPipeMeasurementWizardInformation::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
        // Enter acts on the selected button: right proceeds; left prints at the last step and
        // exits the wizard elsewhere.
        if (m_iSelectedButton == BUTTON_RIGHT)
            ProceedToNextStep();
        else if (CSHPipeStrainWizardController::IsLastStep())
            PrintReport();
        else
            ExitWizard();
        return true;
    case WIDGET_KEY_BACK:
        ExitWizard();
        return true;
    case WIDGET_KEY_THIRD_SCREEN:
        // The skip to the results applies only from the welcome step when a pipe-strain
        // measurement exists; otherwise the base window handles the key.
        if (CSHPipeStrainWizardController::GetCurrentStep() == CSHPipeStrainWizardController::STEP_WELCOME
            && WizardCouplingHasPipeStrain()) {
            CSHPipeStrainWizardController::SkipToResults();
            UpdateStep();
            return true;
        }
        return CSHWindow::OnHardKey(key);
    case WIDGET_KEY_CLEAR:
        return true;
    default:
        return CSHWindow::OnHardKey(key);
    }
}

void CSHPipeMeasurementWizardInformation::InitializeMenu(CJXMenu& menu)
{
    // The last step offers proceed and print, and earlier steps offer proceed and exit. Proceed is
    // the default either way.
    if (CSHPipeStrainWizardController::IsLastStep()) {
        menu.AddItem(MENU_NEXT, CITranslator::Str(3095), CITranslator::Str(3096), WizardIcon(kWizardMenuNext),
            kWizardMenuNext, 1);
        menu.AddItem(MENU_PRINT, CITranslator::Str(3184), CITranslator::Str(3185), WizardIcon(kWizardMenuPrint),
            kWizardMenuPrint, 3);
    } else {
        menu.AddItem(MENU_NEXT, CITranslator::Str(2589), CITranslator::Str(2590), WizardIcon(kWizardMenuNext),
            kWizardMenuNext, 1);
        menu.AddItem(MENU_EXIT, CITranslator::Str(2593), CITranslator::Str(3094), WizardIcon(kWizardMenuExit),
            kWizardMenuExit, 2);
    }
    menu.SetDefaultItem(MENU_NEXT);
}

void CSHPipeMeasurementWizardInformation::OnMenuOption(int option)
{
    switch (option) {
    case MENU_NEXT:
        ProceedToNextStep();
        return;
    case MENU_EXIT:
        ExitWizard();
        return;
    case MENU_PRINT:
        PrintReport();
        return;
    default:
        CJXWindow::OnMenuOption(option);
        return;
    }
}

void CSHPipeMeasurementWizardInformation::OnMenu(int command)
{
    // This is the same skip as the third-screen key, but the command is consumed even when the
    // skip does not apply.
    if (command == MENU_THIRD_SCREEN) {
        if (CSHPipeStrainWizardController::GetCurrentStep() == CSHPipeStrainWizardController::STEP_WELCOME
            && WizardCouplingHasPipeStrain()) {
            CSHPipeStrainWizardController::SkipToResults();
            UpdateStep();
        }
        return;
    }
    CJXWindow::OnMenu(command);
}

void CSHPipeMeasurementWizardInformation::ProceedToNextStep()
{
    // Welcome and the two measurement steps advance in place. Preparing sensors and releasing
    // bolts advance the controller and switch to the sweep window, with m_bSwitchingToSweep set
    // first so that CanClose lets the window go without asking. The results step returns to the
    // window remembered at the start.
    switch (CSHPipeStrainWizardController::GetCurrentStep()) {
    case CSHPipeStrainWizardController::STEP_WELCOME:
    case CSHPipeStrainWizardController::STEP_FIRST_MEASUREMENT:
    case CSHPipeStrainWizardController::STEP_SECOND_MEASUREMENT:
        CSHPipeStrainWizardController::NextStep();
        UpdateStep();
        return;
    case CSHPipeStrainWizardController::STEP_PREPARE_SENSORS:
    case CSHPipeStrainWizardController::STEP_RELEASE_BOLTS:
        m_bSwitchingToSweep = true;
        CSHPipeStrainWizardController::NextStep();
        SwitchTo(WINDOW_SWEEP, QVariant());
        return;
    case CSHPipeStrainWizardController::STEP_RESULTS:
        SwitchTo(CSHPipeStrainWizardController::GetPreviousWindow(), QVariant());
        return;
    default:
        return;
    }
}

void CSHPipeMeasurementWizardInformation::ExitWizard()
{
    // CanClose then asks for confirmation unless the last step has been reached.
    SwitchTo(CSHPipeStrainWizardController::GetPreviousWindow(), QVariant());
}

// ---- result ------------------------------------------------------------------------

void CSHPipeMeasurementWizardInformation::ShowResults()
{
    // Without a coupling nothing is shown. Values come from the wizard controller per direction, Y
    // for the vertical row and X for the horizontal one, each followed by its unit. The row icons
    // switch to their vertical-train pictures when the train controller exists and reports a
    // vertical train.
    CBCoupling* coupling = WizardInformationCoupling();
    if (!coupling)
        return;
    CSHTrainController* trains = CJXSingleton<CSHTrainController>::CheckInstance()
        ? CJXSingleton<CSHTrainController>::GetInstance()
        : nullptr;
    const bool vertical = trains && trains->IsVerticalTrain();

    m_pLHResult->show();
    m_pLHResult->raise();
    m_pLVResult->show();
    m_pLVResult->raise();

    const CBBaseCoupling::ECouplingType type = coupling->GetCouplingType();
    const CBBaseCoupling::ECouplingFormat format = coupling->GetCouplingFormat();
    m_pLVAngle->setText(GetFirstValueText(DIRECTION_Y, type, format));
    m_pLHAngle->setText(GetFirstValueText(DIRECTION_X, type, format));
    m_pLVResult->setText(GetSecondValueText(DIRECTION_Y, type, format));
    m_pLHResult->setText(GetSecondValueText(DIRECTION_X, type, format));

    // Both directions share the same pair of value icons, chosen by the coupling's format; an id
    // of 0 leaves the icon empty.
    const QPixmap second = WizardPixmap(GetResultIcon(false, int(format)));
    const QPixmap first = WizardPixmap(GetResultIcon(true, int(format)));
    m_pLVOffsetIcon->setPixmap(second);
    m_pLHOffsetIcon->setPixmap(second);
    m_pLVAngleIcon->setPixmap(first);
    m_pLHAngleIcon->setPixmap(first);

    m_pLVIcon->setPixmap(WizardPixmap(vertical ? kWizardVerticalTrainV : kWizardVertical));
    m_pLHIcon->setPixmap(WizardPixmap(vertical ? kWizardVerticalTrainH : kWizardHorizontal));

    for (QLabel* label : { m_pLVIcon, m_pLHIcon, m_pLVAngle, m_pLHAngle }) {
        label->show();
        label->raise();
    }
    for (QLabel* icon : { m_pLVOffsetIcon, m_pLHOffsetIcon, m_pLVAngleIcon, m_pLHAngleIcon })
        icon->show();
    for (QLabel* icon : { m_pLVOffsetIcon, m_pLHOffsetIcon, m_pLVAngleIcon, m_pLHAngleIcon })
        icon->raise();
}

long CSHPipeMeasurementWizardInformation::GetResultIcon(bool firstValue, int format)
{
    // 0 means no icon. Example: CF_GAP gives a first-value icon but 0 for the second, so the
    // offset icons stay empty.
    switch (format) {
    case CBBaseCoupling::CF_ANGLE:
    case CBBaseCoupling::CF_GAP:
        return firstValue ? 0x8004016 : 0;
    case CBBaseCoupling::CF_ANGLE_OFFSET:
    case CBBaseCoupling::CF_GAP_OFFSET:
    case CBBaseCoupling::CF_GAP_OFFSET_LEFT:
    case CBBaseCoupling::CF_GAP_OFFSET_RIGHT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_LEFT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT:
        return firstValue ? 0x8004016 : 0x8004014;
    case CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT:
        return firstValue ? 0x8004060 : 0x800405f;
    case CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT:
        return firstValue ? 0x8004063 : 0x8004064;
    case CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT:
        return firstValue ? 0x8004084 : 0x8004085;
    default:
        return 0;
    }
}

namespace {

QString WizardValueWithUnit(const QString& value, const QString& unit)
{
    // An empty unit gives the bare value; otherwise the result is the value, a space and the unit.
    return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}

} // namespace

QString CSHPipeMeasurementWizardInformation::GetFirstValueText(
    EDirection direction, CBBaseCoupling::ECouplingType type, CBBaseCoupling::ECouplingFormat format)
{
    // A throw-away coupling set to the same type and format serves only to ask for the unit name;
    // the value text comes from the wizard controller.
    CBBaseCoupling units;
    units.SetCouplingType(type);
    units.SetCouplingFormat(format);
    return WizardValueWithUnit(
        CSHPipeStrainWizardController::GetPipeStrainFirstValueText(direction), units.GetFirstValueUnitName());
}

QString CSHPipeMeasurementWizardInformation::GetSecondValueText(
    EDirection direction, CBBaseCoupling::ECouplingType type, CBBaseCoupling::ECouplingFormat format)
{
    CBBaseCoupling units;
    units.SetCouplingType(type);
    units.SetCouplingFormat(format);
    return WizardValueWithUnit(
        CSHPipeStrainWizardController::GetPipeStrainSecondValueText(direction), units.GetSecondValueUnitName());
}

// ---- printing ----------------------------------------------------------------------

void CSHPipeMeasurementWizardInformation::PrintReport()
{
    // The checks run in order: application and coupling, printer service, job-count failure, more
    // than kWizardMaxPendingJobs jobs, then a default printer. Each failure shows its message or
    // offers the printer settings, and then returns through `finish`.
    CSHTrainController::SaveModifiedState();
    // A QPointer becomes null if the focused widget is destroyed during printing, so `finish` does
    // not touch a deleted widget.
    QPointer<QWidget> focused = QApplication::focusWidget();
    // Every way out gives the focus back and leaves the document's modified
    // state as it was before printing.
    const auto finish = [&focused] {
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
        CSHTrainController::RestoreModifiedState();
    };

    if (!CJXApplication::GetApp() || !WizardInformationCoupling()) {
        finish();
        return;
    }
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    if (!service) {
        finish();
        return;
    }
    const QString defaultPrinter = service->GetDefaultPrinterIfAny();
    const int jobs = service->GetPrinterJobs();
    // The printing time is stamped before any check can end the run.
    service->SetPrintingTime(QDateTime::fromMSecsSinceEpoch(CJXSystemClock::Instance()->NowMs()));

    if (service->IsJobCountFailed(jobs)) {
        CJXMessageBox::Info(this, CITranslator::Str(2254), -1, false);
        finish();
        return;
    }
    if (jobs > kWizardMaxPendingJobs) {
        CJXMessageBox::Info(this, CITranslator::Str(2394), -1, false);
        finish();
        return;
    }
    if (defaultPrinter.isEmpty()) {
        OfferPrinterSettings();
        finish();
        return;
    }
    // The stick search takes seconds: a key pressed meanwhile keeps this hint.
    if (service->m_bPdfOutput) {
        // processEvents lets the hint paint before the blocking search starts.
        CJXHintWidget::ShowMessage(this, CITranslator::Str(3209), false, kWizardHintSeconds, true);
        QCoreApplication::processEvents();
    }

    bool userDirectory = false;
    // The result picks the path: 1 has a printer to draw on, 2 leads to a question with No as the
    // default and a kWizardStickQuestionSeconds time-out, and 3 and 4 show their messages. No
    // searches again, and Yes prepares a PDF in the user directory instead; cancel or a time-out
    // leaves the result at 2.
    int result = service->InitializePrinter(QString());
    if (result == 2) {
        HideHint();
        const int answer = CJXMessageBox::QuestionYesNoCancel(
            this, CITranslator::Str(3333), CJXMessageBox::BUTTON_NO, kWizardStickQuestionSeconds);
        if (answer == CJXMessageBox::BUTTON_NO) {
            CJXHintWidget::ShowMessage(this, CITranslator::Str(3209), false, kWizardHintSeconds, true);
            QCoreApplication::processEvents();
            result = service->InitializePrinter(QString());
        } else if (answer == CJXMessageBox::BUTTON_YES) {
            userDirectory = true;
            result = CSHReport::PrepareUserDirectoryPdf();
        }
    }
    if (result == 3)
        CJXMessageBox::Info(this, CITranslator::Str(userDirectory ? 3334 : 2509), -1, false);
    else if (result == 4)
        CJXMessageBox::Info(this, CITranslator::Str(2549), -1, false);
    else if (result == 2)
        // The stick question ended without a stick: say that nothing came of it.
        CJXMessageBox::Info(this, CITranslator::Str(9200), -1, false);

    bool printed = false;
    // Only result 1 yields a printer; every other result skips drawing.
    QPrinter* printer = result == 1 ? service->GetCurrentPrinter() : nullptr;
    if (printer) {
        // A user-directory PDF counts as PDF output as well.
        const bool pdf = service->m_bPdfOutput || userDirectory;
        QFont font = CDSDisplayScheme::GetFont(kWizardReportFont);
        font.setPointSize(kWizardReportFontPoints);
        // The two report sections are created with the report and the colour passed in, and are
        // not kept here.
        auto* report = new CRReport(nullptr, 15, 15);
        const QColor colour(127, 255, 255, 255);
        report->SetColor(colour);
        new CSHReportFileInfo(font, report, colour);
        new CSHReportPipeStrainMeasurements(font, report, colour);
        ShowPrintingHint();
        QCoreApplication::processEvents();

        report->GetData();
        // The PDF engine would turn every colour grey on a printer set to grey
        // scale; the report colour is meant for PDF files.
        const QPrinter::ColorMode keptColourMode = printer->colorMode();
        if (pdf)
            printer->setColorMode(QPrinter::Color);
        auto* painter = new CPSPainter(printer, false);
        // A file that cannot be opened leaves the painter inactive: nothing
        // is written, and the user is told so.
        if (CJXPainter* device = painter->GetDevicePainter(); device && device->isActive()) {
            painter->SetFont(font);
            painter->SetColorPrinting(printer->colorMode() == QPrinter::Color || pdf);
            report->CalculateHeight(*painter);
            report->Draw(*painter);
            painter->EndPrinting();
            printed = true;
        }
        delete painter;
        delete report;
        // The printer's colour mode is put back whether or not anything was drawn.
        printer->setColorMode(keptColourMode);
    }
    // Also after a refusal: the service ends what InitializePrinter began.
    service->DeInitializePrinter();
    // Success schedules a finished message after s_iFinishedDelayMs: the saving message for a
    // user-directory PDF, and the print message otherwise.
    if (printed) {
        if (userDirectory)
            QTimer::singleShot(s_iFinishedDelayMs, this, SLOT(slotShowFinishedSavingMessage()));
        else
            QTimer::singleShot(s_iFinishedDelayMs, this, SLOT(slotShowFinishedPrintMessage()));
    } else if (printer) {
        // The writing hint is still up: without a word the user takes the
        // report for written.
        CJXMessageBox::Info(this, CITranslator::Str(9200), -1, false);
    }
    finish();
}

void CSHPipeMeasurementWizardInformation::ShowPrintingHint()
{
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    // PDF output gets its hint for kWizardHintSeconds, and a printer gets the other hint for
    // kWizardLongHintSeconds.
    if (service && service->m_bPdfOutput)
        ShowHintMessage(CITranslator::Str(2510), kWizardHintSeconds);
    else
        ShowHintMessage(CITranslator::Str(1567), kWizardLongHintSeconds);
}

void CSHPipeMeasurementWizardInformation::slotShowFinishedPrintMessage()
{
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    // Only PDF output gets a finished message; printing to a printer ends without one.
    if (!service || !service->m_bPdfOutput)
        return;
    CJXBusyWait::Pause(s_iFinishedWaitMs);
    ShowHintMessage(CITranslator::Str(2511), kWizardLongHintSeconds);
}

void CSHPipeMeasurementWizardInformation::slotShowFinishedSavingMessage()
{
    // Always shown, because this slot is scheduled only after a user-directory PDF was written.
    CJXBusyWait::Pause(s_iFinishedWaitMs);
    ShowHintMessage(CITranslator::Str(3335), kWizardLongHintSeconds);
}
