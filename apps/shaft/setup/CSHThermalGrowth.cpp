/*
 * Turns thermal growth on or off for the document's current machine and edits the growth values of
 * its two fixations, stepping only through machines that can grow. Eligibility means a non-static
 * machine with exactly two fixations, the first a foot. WindowOpen switches growth on for the
 * current machine and wires the button and control signals, all between SaveModifiedState and
 * RestoreModifiedState; WindowClose removes the same connections. SetThermalGrowth keeps the
 * button text, the machine flag and the control's dimming in step. After edits and on opening, the
 * machine's fixation result is checked and a warning is shown when it is unusable.
 */
#include "apps/shaft/setup/CSHThermalGrowth.h"

#include "apps/shaft/results/CSHMachineThermalGrowthControl.h"
#include "apps/shaft/setup/CSHThermalGrowthCalculator.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXWindow.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXButton.h"
#include "frame/widgets/CJXEnableDisableButton.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVariant>

namespace {

const int kGrowthHintSeconds = 10;

// May return null; every caller here checks it before use.
CSHTrainController* GrowthScreenTrains()
{
    return CJXSingleton<CSHTrainController>::GetInstance();
}

CBMachine* GrowthScreenMachine()
{
    // Null when the train controller singleton does not exist yet, or when there is no current
    // machine.
    return GrowthScreenTrains() ? CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT)
                                : nullptr;
}

bool GrowthScreenEligible(CBMachine* machine)
{
    // Only a non-static machine with exactly two fixations whose first is a foot can be shown
    // here. StepMachine uses this rule to skip machines.
    if (!machine || machine->IsStatic() || machine->GetNumberOfFixations() != 2)
        return false;
    CBFixation* first = machine->GetFixationAt(0);
    return first && first->GetFixationType() == CBFixation::FIXATION_TYPE_FOOT;
}

bool GrowthScreenSeveralMachines()
{
    CSHTrainController* trains = GrowthScreenTrains();
    return trains && trains->HasSeveralTwoFixationMachines();
}

QIcon GrowthScreenIcon(long id)
{
    return QIcon(CDSDisplayScheme::GetPixmap(id));
}

} // namespace

void Ui_CSHThermalGrowth::setupUi(CJXWindow* CSHThermalGrowth)
{
    if (CSHThermalGrowth->objectName().isEmpty())
        CSHThermalGrowth->setObjectName(QStringLiteral("CSHThermalGrowth"));
    gridLayout = new QGridLayout(CSHThermalGrowth);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pThermalGrowthControl = new CSHMachineThermalGrowthControl(CSHThermalGrowth, {});
    m_pThermalGrowthControl->setObjectName(QStringLiteral("m_pThermalGrowthControl"));
    m_pThermalGrowthControl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    gridLayout->addWidget(m_pThermalGrowthControl, 0, 0, 1, 1);
    m_pPBEnableButton = new CJXEnableDisableButton(CSHThermalGrowth, "m_pPBEnableButton");
    m_pPBEnableButton->setObjectName(QStringLiteral("m_pPBEnableButton"));
    retranslateUi(CSHThermalGrowth);
    QMetaObject::connectSlotsByName(CSHThermalGrowth);
}

void Ui_CSHThermalGrowth::retranslateUi(CJXWindow* CSHThermalGrowth)
{
    CSHThermalGrowth->setWindowTitle(QApplication::translate("CSHThermalGrowth", "MyWindow"));
}

CSHThermalGrowth::CSHThermalGrowth(QWidget* parent, Qt::WindowFlags flags)
    : CSHWindow(parent, flags)
{
    setupUi(this);
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
}

CSHThermalGrowth::~CSHThermalGrowth() = default;

bool CSHThermalGrowth::OnJoystickLong(int key)
{
    // The first long key steps backwards and the next one steps forwards.
    if (key == WIDGET_KEY_JOYSTICK_LONG_FIRST || key == WIDGET_KEY_JOYSTICK_LONG_FIRST + 1) {
        StepMachine(key == WIDGET_KEY_JOYSTICK_LONG_FIRST + 1);
        return true;
    }
    return CSHWindow::OnJoystickLong(key);
}

bool CSHThermalGrowth::OnHardKey(int key)
{
    if (key == WIDGET_KEY_HARD_FIRST + 1) {
        SwitchTo(WINDOW_DIMENSIONS, QVariant());
        return true;
    }
    return CSHWindow::OnHardKey(key);
}

void CSHThermalGrowth::WindowCreated()
{
    CJXWindow::WindowCreated();
    if (m_pThermalGrowthControl)
        m_pThermalGrowthControl->show();
}

void CSHThermalGrowth::WindowOpen()
{
    CSHTrainController::SaveModifiedState();
    CJXWindow::WindowOpen();
    SelectMachineNavigation();
    OnLanguageChange();
    // Opening always switches growth on for the current machine, whatever its stored flag was.
    SetThermalGrowth(true);
    if (m_pPBEnableButton) {
        m_pPBEnableButton->SetEnableDisablePixmaps(CDSDisplayScheme::GetPixmap(0x800200d),
            CDSDisplayScheme::GetPixmap(0x800200c), CDSDisplayScheme::GetPixmap(0x800200e));
        m_pPBEnableButton->move(55, 112);
        m_pPBEnableButton->SetTextRect(QRect(QPoint(0, 0), QPoint(199, 44)));
        m_pPBEnableButton->show();
        connect(m_pPBEnableButton, &CJXButton::signalFocusedNextPrevChild, this,
            &CSHThermalGrowth::slotFocusedNextPrevChild);
        connect(m_pPBEnableButton, &QAbstractButton::clicked, this, &CSHThermalGrowth::slotEnableButtonClicked);
    }
    if (m_pThermalGrowthControl) {
        connect(m_pThermalGrowthControl, &CJXBDimensionsControl::signalDimensionModified, this,
            &CSHThermalGrowth::slotDimensionModified);
        // A direct connection, so the slot runs inside the emit and writes its reference argument
        // before the control goes on using the value.
        connect(m_pThermalGrowthControl, &CSHMachineThermalGrowthControl::signalEditThermalGrowthInCalculator,
            this, &CSHThermalGrowth::slotEditThermalGrowthInCalculator, Qt::DirectConnection);
        m_pThermalGrowthControl->SetVerticalDirection(true);
        m_pThermalGrowthControl->UpdateControl();
        m_pThermalGrowthControl->SetFocusInLoop(false);
        m_pThermalGrowthControl->setFocus(Qt::OtherFocusReason);
    }
    CheckFixationResult();
    CSHTrainController::RestoreModifiedState();
}

void CSHThermalGrowth::WindowClose()
{
    if (m_pPBEnableButton) {
        disconnect(m_pPBEnableButton, &CJXButton::signalFocusedNextPrevChild, this,
            &CSHThermalGrowth::slotFocusedNextPrevChild);
        disconnect(m_pPBEnableButton, &QAbstractButton::clicked, this, &CSHThermalGrowth::slotEnableButtonClicked);
    }
    if (m_pThermalGrowthControl) {
        disconnect(m_pThermalGrowthControl, &CJXBDimensionsControl::signalDimensionModified, this,
            &CSHThermalGrowth::slotDimensionModified);
        disconnect(m_pThermalGrowthControl, &CSHMachineThermalGrowthControl::signalEditThermalGrowthInCalculator,
            this, &CSHThermalGrowth::slotEditThermalGrowthInCalculator);
    }
    CJXWindow::WindowClose();
}

void CSHThermalGrowth::OnLanguageChange()
{
    CJXWindow::OnLanguageChange();
    // The growths shown are those of one machine, also where it is the
    // only one that can grow: the title names it by the letter of every
    // other screen (not 'A' + index / 2).
    CBMachine* machine = GrowthScreenMachine();
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    // Position is -1 when the machine or the train is missing, which gives the generic title.
    // Otherwise the position is halved, so position 4 names the letter for index 2.
    const long position = machine && train ? train->GetPosition(machine) : -1;
    if (position >= 0)
        SetTitle(CITranslator::Str(1779).arg(CSHTrainController::GetMachineNameLetter(int(position / 2))));
    else
        SetTitle(CITranslator::Str(1780));
}

void CSHThermalGrowth::InitializeMenu(CJXMenu& menu)
{
    // The on and off entries are checked as a pair from the machine's flag; with no machine, "off"
    // is checked.
    const bool on = IsThermalGrowthOn();
    menu.AddItem(MENU_GROWTH, CITranslator::Str(1719), CITranslator::Str(1980), GrowthScreenIcon(0x8009020), 0, -1);
    menu.AddCheckableSubItem(MENU_GROWTH_ON, MENU_GROWTH, CITranslator::Str(1981), CITranslator::Str(1982),
        GrowthScreenIcon(0x4003004), on ? Qt::Checked : Qt::Unchecked, 0x4003004, 1);
    menu.AddCheckableSubItem(MENU_GROWTH_OFF, MENU_GROWTH, CITranslator::Str(1983), CITranslator::Str(1984),
        GrowthScreenIcon(0x4003005), on ? Qt::Unchecked : Qt::Checked, 0x4003005, 2);
    if (m_pThermalGrowthControl) {
        CSHTrainController* trains = GrowthScreenTrains();
        const bool verticalTrain = trains && trains->IsVerticalTrain();
        const bool vertical = m_pThermalGrowthControl->m_bVerticalDirection;
        int text = 0;
        long picture = 0;
        // Text and picture are chosen from the train's orientation and the current direction, and
        // the next text id serves as the hint: a horizontal train in vertical direction gives text
        // 5290 and hint 5291.
        if (verticalTrain) {
            text = vertical ? 5286 : 5288;
            picture = vertical ? 0x800902e : 0x800902d;
        } else {
            text = vertical ? 5290 : 5292;
            picture = vertical ? 0x800902f : 0x8009030;
        }
        menu.AddItem(MENU_DIRECTION, CITranslator::Str(text), CITranslator::Str(text + 1), GrowthScreenIcon(picture),
            0, -1);
    }
    menu.AddItem(MENU_DIMENSIONS, CITranslator::Str(1777), CITranslator::Str(1778), GrowthScreenIcon(0x8009003),
        0x8009003, -1);
    // Next-machine is offered only when StepMachine has somewhere to go.
    if (GrowthScreenSeveralMachines())
        menu.AddItem(MENU_NEXT_MACHINE, CITranslator::Str(1795), CITranslator::Str(1796),
            GrowthScreenIcon(0x8009007), 0x8009007, -1);
    // The calculator entry appears only while a field is focused, because the calculator edits the
    // focused fixation.
    if (m_pThermalGrowthControl && m_pThermalGrowthControl->GetFocusedElement() > -1)
        menu.AddItem(MENU_CALCULATOR, CITranslator::Str(3336), CITranslator::Str(3379),
            GrowthScreenIcon(0x8009035), 0x8009035, -1);
    menu.SetDefaultItem(MENU_DIRECTION);
}

void CSHThermalGrowth::OnMenu(int command)
{
    switch (command) {
    case MENU_GROWTH_ON:
        SetThermalGrowth(true);
        if (m_pThermalGrowthControl)
            m_pThermalGrowthControl->setFocus(Qt::OtherFocusReason);
        return;
    case MENU_GROWTH_OFF:
        SetThermalGrowth(false);
        if (m_pPBEnableButton)
            m_pPBEnableButton->setFocus(Qt::OtherFocusReason);
        return;
    case MENU_DIRECTION:
        if (m_pThermalGrowthControl)
            m_pThermalGrowthControl->SetVerticalDirection(!m_pThermalGrowthControl->m_bVerticalDirection);
        return;
    case MENU_DIMENSIONS:
    case MENU_COMMON_DIMENSIONS:
        SwitchTo(WINDOW_DIMENSIONS, QVariant());
        return;
    case MENU_NEXT_MACHINE:
        StepMachine(true);
        return;
    case MENU_CALCULATOR:
        EditInCalculatorFromMenu();
        return;
    // The parent of the on and off entries, which has no action of its own.
    case MENU_GROWTH:
        return;
    default:
        CSHWindow::OnMenu(command);
    }
}

void CSHThermalGrowth::SwitchToNextElement() { StepMachine(true); }

bool CSHThermalGrowth::IsThermalGrowthOn()
{
    CBMachine* machine = GrowthScreenMachine();
    return machine && machine->GetThermalGrowth();
}

// Off dims the control and on undims it. The button's flag, text and hint follow the same value,
// even when there is no current machine to store it in.
void CSHThermalGrowth::SetThermalGrowth(bool on)
{
    if (m_pPBEnableButton) {
        m_pPBEnableButton->SetEnabledFlag(on);
        m_pPBEnableButton->setText(CITranslator::Str(on ? 1985 : 1987));
        m_pPBEnableButton->SetHintText(CITranslator::Str(on ? 1986 : 1988));
        m_pPBEnableButton->update();
    }
    if (CBMachine* machine = GrowthScreenMachine())
        machine->SetThermalGrowth(on);
    if (m_pThermalGrowthControl)
        m_pThermalGrowthControl->SetDimMode(!on);
}

void CSHThermalGrowth::StepMachine(bool forward)
{
    CSHTrainController* trains = GrowthScreenTrains();
    CBTrain* train = trains ? CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT) : nullptr;
    // Stepping needs several machines with two fixations; otherwise the selection stays unchanged.
    if (!train || !trains->HasSeveralTwoFixationMachines())
        return;
    CBMachine* start = GrowthScreenMachine();
    CBMachine* lastStatic = nullptr;
    // Bounds the search to one round per train element, so a train of only static or ineligible
    // machines ends here without a hint and with the selection wherever it stopped.
    const long rounds = train->GetNumberOfElements();
    for (long round = 0; round < rounds; ++round) {
        CBMachine* before = GrowthScreenMachine();
        if (forward)
            trains->SelectNextElement();
        else
            trains->SelectPreviousElement();
        CBMachine* machine = GrowthScreenMachine();
        // An unmoved selection means the end of the list was reached, and landing on the static
        // machine skipped last means the same. Either way the selection wraps to the first element
        // going forward or to the last going back.
        if (machine == before || (lastStatic && machine == lastStatic)) {
            trains->SetCurrentElementIndex(forward ? 0 : int(train->GetNumberOfElements() - 1));
            machine = GrowthScreenMachine();
        }
        // Coming back to the starting machine, or finding none, means no other eligible machine
        // exists; the hint is shown and the starting machine stays selected.
        if (!machine || machine == start) {
            ShowHintMessage(CITranslator::Str(2226), kGrowthHintSeconds);
            return;
        }
        if (machine->IsStatic()) {
            lastStatic = machine;
            continue;
        }
        if (!GrowthScreenEligible(machine))
            continue;
        if (m_pThermalGrowthControl)
            m_pThermalGrowthControl->UpdateControl();
        // The button and the dimming follow the new machine's own flag rather than the previous
        // machine's state.
        SetThermalGrowth(machine->GetThermalGrowth());
        OnLanguageChange();
        return;
    }
}

void CSHThermalGrowth::CheckFixationResult()
{
    CBMachine* machine = GrowthScreenMachine();
    if (!machine)
        return;
    bool distanceKnown = false;
    bool firstUsable = false;
    bool secondUsable = false;
    machine->CheckFixationsToCouplingResult(distanceKnown, firstUsable, secondUsable, EResultType(1));
    // Warns only when the distance is known and at least one of the two fixations is unusable.
    if (distanceKnown && (!firstUsable || !secondUsable))
        ShowHintWarning(CITranslator::Str(2406), kGrowthHintSeconds);
}

void CSHThermalGrowth::slotDimensionModified(int)
{
    // Editing a dimension while growth is off switches growth on and redraws, without checking
    // fixations on that edit.
    if (!IsThermalGrowthOn()) {
        SetThermalGrowth(true);
        if (m_pThermalGrowthControl)
            m_pThermalGrowthControl->InvalidateContents();
        return;
    }
    CheckFixationResult();
}

void CSHThermalGrowth::slotFocusedNextPrevChild(bool a_bNext)
{
    // The control has two fields: forward focus lands on the first and backward focus on the
    // second.
    if (m_pThermalGrowthControl)
        m_pThermalGrowthControl->SetFocusedElement(a_bNext ? 0 : 1);
}

void CSHThermalGrowth::slotEnableButtonClicked()
{
    if (IsThermalGrowthOn()) {
        SetThermalGrowth(false);
        if (m_pThermalGrowthControl)
            m_pThermalGrowthControl->InvalidateContents();
        return;
    }
    SetThermalGrowth(true);
    if (m_pThermalGrowthControl) {
        m_pThermalGrowthControl->SetFocusedElement(0);
        m_pThermalGrowthControl->setFocus(Qt::OtherFocusReason);
    }
}

void CSHThermalGrowth::slotEditThermalGrowthInCalculator(double& a_rValue)
{
    CSHThermalGrowthCalculator* popup = new CSHThermalGrowthCalculator(this);
    const int element = m_pThermalGrowthControl ? m_pThermalGrowthControl->GetLastFocusedElement() : 0;
    // The popup is centred vertically and placed on the side away from the edited field. Field 0
    // puts it at the right edge, and any later field puts it at x 0.
    const int y = (height() - popup->height()) / 2;
    popup->move(element > 0 ? 0 : width() - popup->width(), y);
    const bool vertical = m_pThermalGrowthControl && m_pThermalGrowthControl->m_bVerticalDirection;
    popup->EditGrowthValue(a_rValue, element, vertical ? 1 : 0);
    // The popup lives only for this call, so EditGrowthValue must finish writing a_rValue before
    // it returns.
    delete popup;
}

void CSHThermalGrowth::EditInCalculatorFromMenu()
{
    CSHThermalGrowthCalculator* popup = new CSHThermalGrowthCalculator(this);
    const int element = m_pThermalGrowthControl ? m_pThermalGrowthControl->GetFocusedElement() : 0;
    const int y = (height() - popup->height()) / 2;
    // From the menu the side is the opposite of the slot's: field 0 puts the popup at x 0, and any
    // later field puts it at the right edge.
    popup->move(element > 0 ? width() - popup->width() : 0, y);
    const bool vertical = m_pThermalGrowthControl && m_pThermalGrowthControl->m_bVerticalDirection;
    popup->EditFixationGrowth(element, vertical ? 1 : 0);
    if (m_pThermalGrowthControl)
        m_pThermalGrowthControl->setFocus(Qt::OtherFocusReason);
    delete popup;
    // The edit may have changed the fixation growths, so the usability warning is checked again.
    CheckFixationResult();
}
