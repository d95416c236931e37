/*
 * Provides the common behaviour of the coupling result screens. Joystick and numeric keys step
 * couplings or jump to the feet results and enhanced overview. Those jumps pass through
 * ShowOtherResults, which sends the user to the dimensions screen while CheckTrainBeforeResults
 * fails. The flange helpers find a single-flange machine beside the current coupling of the drawn
 * view, ask which to use when both qualify, and select it before opening flange corrections. The
 * remaining helpers set the tolerance LEDs and colour the four value labels by tolerance level.
 */
#include "apps/shaft/results/CSHCouplingResultsWindow.h"

#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QVariant>

namespace {

// Passed as the timeout of the information box shown when the train check fails.
const int kCouplingResultsInfoTimeout = 10;

CSHTrainController* CouplingResultsTrains()
{
    // Returns null until the controller singleton exists, so callers here never create it.
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                             : nullptr;
}

CBTrainElement* CouplingResultsElementAt(CBTrain* train, long position)
{
    // Positions out of range, including -1 for a coupling at index 0, give null rather than
    // reaching GetElementAt.
    return train && position >= 0 && position < train->GetNumberOfElements() ? train->GetElementAt(position)
                                                                             : nullptr;
}

} // namespace

CSHCouplingResultsWindow::CSHCouplingResultsWindow(QWidget* parent, Qt::WindowFlags flags)
    : CSHBaseResultsWindow(parent, flags)
{
}

CSHCouplingResultsWindow::~CSHCouplingResultsWindow() = default;

bool CSHCouplingResultsWindow::OnJoystick(int key)
{
    switch (key) {
    case WIDGET_KEY_FIRST:
    case WIDGET_KEY_FIRST + 1:
        // The first key steps backward and the next one forward.
        StepCouplingAsDrawn(key == WIDGET_KEY_FIRST + 1);
        return true;
    case WIDGET_KEY_FIRST + 2: {
        CSHTrainController* trains = CouplingResultsTrains();
        // The third key opens the enhanced overview when selection types exist, else flange
        // corrections when a flange machine is beside the coupling, else the feet results with
        // parameter 1.
        if (trains && trains->IsSelectionTypeAvailable())
            ShowEnhancedResultsOverview(1);
        else if (IsFlangeDetailsAvailable())
            SwitchToFlangeCorrections();
        else
            ShowFeetResults(1);
        return true;
    }
    case WIDGET_KEY_FIRST + 3:
        ShowFeetResults(0);
        return true;
    default:
        // False lets the caller treat other keys as not handled.
        return false;
    }
}

bool CSHCouplingResultsWindow::OnNumericKey(int key)
{
    CSHTrainController* trains = CouplingResultsTrains();
    // Without a controller, numeric keys are swallowed.
    if (!trains)
        return true;
    // Coupling number keys are handled first; only keys it does not take reach the two jumps
    // below.
    if (CouplingNumericKey(key))
        return true;
    // Key offset 10 opens the feet results, while the last numeric key opens the overview only
    // when selection types exist. Other keys are still reported as handled.
    if (key - WIDGET_KEY_NUMERIC_FIRST == 10) {
        ShowFeetResults(0);
    } else if (key == WIDGET_KEY_NUMERIC_LAST) {
        if (trains->IsSelectionTypeAvailable())
            ShowEnhancedResultsOverview(0);
    }
    return true;
}

void CSHCouplingResultsWindow::SwitchToNextElement()
{
    StepCouplingCyclic(true);
}

int CSHCouplingResultsWindow::DimensionsParameter(int /*window*/) const
{
    return WINDOW_FEET_RESULTS;
}

void CSHCouplingResultsWindow::ShowOtherResults(int window, int parameter)
{
    // If the train is not ready, an information box appears and the dimensions screen opens
    // instead. The window parameter goes through DimensionsParameter, so subclasses decide which
    // screen follows the dimensions.
    if (!CSHTrainController::CheckTrainBeforeResults()) {
        CJXMessageBox::Info(
            QApplication::activeWindow(), CITranslator::Str(2769), kCouplingResultsInfoTimeout, false);
        SwitchTo(WINDOW_DIMENSIONS, QVariant(DimensionsParameter(window)));
        return;
    }
    SwitchTo(window, QVariant(parameter));
}

void CSHCouplingResultsWindow::ShowFeetResults(int parameter)
{
    ShowOtherResults(WINDOW_FEET_RESULTS, parameter);
}

void CSHCouplingResultsWindow::ShowEnhancedResultsOverview(int parameter)
{
    ShowOtherResults(WINDOW_ENHANCED_OVERVIEW, parameter);
}

bool CSHCouplingResultsWindow::StandsOnFlange(CBMachine* machine)
{
    // A machine qualifies only if it is not static and has exactly one fixation, and that fixation
    // is a flange.
    if (!machine || machine->IsStatic() || machine->GetNumberOfFixations() != 1)
        return false;
    CBFixation* fixation = machine->GetFixationAt(0);
    return fixation && fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE;
}

bool CSHCouplingResultsWindow::IsFlangeDetailsAvailable()
{
    return GetFlangeMachine(false) != nullptr;
}

CBMachine* CSHCouplingResultsWindow::GetFlangeMachine(bool ask)
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    if (!coupling || !train)
        return nullptr;
    const int index = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DRAWN);
    // The machines sit one position before and one after the coupling in the drawn train.
    // qobject_cast gives null when the neighbour is not a CBMachine.
    auto* left = qobject_cast<CBMachine*>(CouplingResultsElementAt(train, index - 1));
    auto* right = qobject_cast<CBMachine*>(CouplingResultsElementAt(train, index + 1));
    const bool leftOnFlange = StandsOnFlange(left);
    const bool rightOnFlange = StandsOnFlange(right);
    // With one flange machine it is returned directly. With two, the user is asked when ask is
    // set; otherwise the right one is taken, which is what IsFlangeDetailsAvailable relies on.
    if (!leftOnFlange)
        return rightOnFlange ? right : nullptr;
    if (!rightOnFlange)
        return left;
    return ask ? AskForFlangeMachine(CITranslator::Str(2405)) : right;
}

CBMachine* CSHCouplingResultsWindow::AskForFlangeMachine(const QString& question)
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    if (!coupling || !train)
        return nullptr;
    const int index = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DRAWN);
    CBTrainElement* left = CouplingResultsElementAt(train, index - 1);
    CBTrainElement* right = CouplingResultsElementAt(train, index + 1);
    // Both neighbours must exist before the question is shown.
    if (!left || !right)
        return nullptr;
    CJXMessageBox box(this);
    box.SetIcon(CJXMessageBox::IconByType(CJXMessageBox::ICON_QUESTION));
    box.SetText(question);
    box.AddOption(1, QPixmap(), CITranslator::Str(1948).arg(left->GetName()), QString());
    box.AddOption(2, QPixmap(), CITranslator::Str(1949).arg(right->GetName()), QString());
    box.SetDefaultOption(1);
    // Any result other than option 2 picks the left element, the default. The cast gives null if
    // the chosen element is not a machine.
    return qobject_cast<CBMachine*>(box.Execute() == 2 ? right : left);
}

void CSHCouplingResultsWindow::SwitchToFlangeCorrections()
{
    CBMachine* machine = GetFlangeMachine(true);
    CSHTrainController* trains = CouplingResultsTrains();
    if (trains && machine) {
        if (trains->IsViewRotated()) {
            trains->SelectMachine(machine, CSHTrainController::VIEW_DRAWN);
        } else {
            // One round through the machines at most.
            CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
            const long count = train ? train->GetNumberOfElements() : 0;
            // The loop is capped at the element count, so a machine that never becomes current
            // cannot make it cycle forever.
            for (long step = 0; step < count
                 && CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DRAWN) != machine;
                 ++step)
                trains->SelectNextElementCyclic(CSHTrainController::SELECTION_MACHINES);
        }
    }
    // The flange corrections screen opens even when no machine was found or selected.
    SwitchTo(WINDOW_FLANGE_CORRECTIONS, QVariant());
}

void CSHCouplingResultsWindow::UpdateToleranceLeds(CBCoupling* coupling)
{
    CJXHardwareUnit* unit
        = CJXSingleton<CJXHardware>::CheckInstance() ? CJXHardware::GetHardwareUnit() : nullptr;
    if (!unit)
        return;
    // LEDs go off when tolerance evaluation is off or the coupling has no tolerance. Otherwise
    // CouplingToleranceLed decides which LEDs are the only ones lit.
    if (!IsToleranceEvaluationOn(coupling) || !coupling->GetTolerance()) {
        unit->SetLedsOff(LED_TOLERANCES);
        return;
    }
    unit->SetOnlyTheseLedsOn(CouplingToleranceLed(coupling));
}

int CSHCouplingResultsWindow::GetFirstValueToleranceLevel(CBCoupling* coupling, EDirection direction)
{
    // With no coupling the level is 2, which ShowCouplingValues shows in the out-of-tolerance
    // colour.
    return coupling ? coupling->IsFirstValueInTolerances(direction, RESULT_MEASURED_TO_TARGET) : 2;
}

int CSHCouplingResultsWindow::GetSecondValueToleranceLevel(CBCoupling* coupling, EDirection direction)
{
    return coupling ? coupling->IsSecondValueInTolerances(direction, RESULT_MEASURED_TO_TARGET) : 2;
}

void CSHCouplingResultsWindow::ShowCouplingValues(CBCoupling* coupling, bool usable, QLabel* horizontalFirst,
    QLabel* horizontalSecond, QLabel* verticalFirst, QLabel* verticalSecond, const ValueLabelText& labelText)
{
    QPalette base = palette();
    base.setColor(QPalette::WindowText, Qt::black);
    // Three level palettes stay black while tolerance evaluation is off; when it is on they become
    // blue, dark green and red.
    QPalette levels[3] = { base, base, base };
    if (IsToleranceEvaluationOn(coupling)) {
        levels[0].setColor(QPalette::WindowText, Qt::blue);
        levels[1].setColor(QPalette::WindowText, Qt::darkGreen);
        levels[2].setColor(QPalette::WindowText, Qt::red);
    }
    // Level 0 maps to the first palette, 1 to the second, and any other value to the third.
    auto levelPalette = [&levels](int level) { return levels[level == 0 ? 0 : (level == 1 ? 1 : 2)]; };
    for (QLabel* label : { horizontalFirst, horizontalSecond, verticalFirst, verticalSecond })
        label->setPalette(base);
    const bool cardan = coupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN;
    struct Row {
        EDirection direction;
        QLabel* first;
        QLabel* second;
    };
    const Row rows[2] = { { DIRECTION_X, horizontalFirst, horizontalSecond },
        { DIRECTION_Y, verticalFirst, verticalSecond } };
    for (const Row& row : rows) {
        QString firstText;
        QString secondText;
        double first = CJXUnit::UNDEFINED_VALUE;
        double second = CJXUnit::UNDEFINED_VALUE;
        if (!coupling->GetResultInCurrentUnits(
                row.direction, firstText, secondText, first, second, RESULT_MEASURED_TO_TARGET)) {
            row.first->setText(CBBaseValue::EMPTY_STRING);
            // For a cardan coupling the second label is cleared to an empty string, since that
            // coupling has no second value.
            row.second->setText(cardan ? QString() : CBBaseValue::EMPTY_STRING);
            continue;
        }
        // Unusable results still come through labelText, but as the empty value. Both numbers
        // become undefined, so the labels below keep the black palette.
        if (!usable) {
            firstText = secondText = CBBaseValue::EMPTY_STRING;
            first = second = CJXUnit::UNDEFINED_VALUE;
        }
        row.first->setText(labelText(firstText, coupling->GetFirstValueUnitName()));
        row.second->setText(
            cardan ? QStringLiteral(" ") : labelText(secondText, coupling->GetSecondValueUnitName()));
        // A label is coloured only when its value is defined.
        if (second != CJXUnit::UNDEFINED_VALUE)
            row.second->setPalette(levelPalette(GetSecondValueToleranceLevel(coupling, row.direction)));
        if (first != CJXUnit::UNDEFINED_VALUE)
            row.first->setPalette(levelPalette(GetFirstValueToleranceLevel(coupling, row.direction)));
    }
}
