/*
 * Shows the results overview for the current coupling of the drawn train: the four foot values of
 * the machines on either side of it, a symbol for each coupling, target and thermal-growth icons,
 * a selection frame and the tolerance LEDs. WindowOpen sets the view mode, orientation and current
 * coupling, and then UpdateResults refreshes every part in a fixed order. Key, joystick and menu
 * handlers step the foot and coupling selection together, switch orientation or open other
 * windows. The code treats odd element indices of the train as couplings and even ones as
 * machines. m_bCardanBackground and m_SelectionHighlight cache what is already shown, so each
 * refresh reloads a picture only when it changes.
 */
#include "apps/shaft/results/CSHEnhancedResultsOverview.h"

#include "apps/shaft/results/CSHFeetResultsControl.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseMeasurement.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLabelWithBackground.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBPolygonPlane.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"
#include "translate/CITranslator.h"

#include <QIcon>
#include <QLabel>
#include <QRect>
#include <QStackedWidget>
#include <QVariant>

namespace {

// Picture ids passed to CDSDisplayScheme::GetPixmap. The cardan background replaces the normal one
// only while the current coupling is a cardan; UpdateBackground makes that choice.
const long kOverviewBackground = 0x08011000;
const long kOverviewCardanBackground = 0x08011006;
const long kOverviewUpArrow = 0x08011005;
const long kOverviewHighlight = 0x08011003;
// The two machines with their letters and feet, clear of the value row.
const int kOverviewHighlightHeight = 58;
// Icon ids that come in on/off pairs. UpdateTargetAndThermalIcons picks one of each pair, and
// SetCouplingSymbol uses the not-evaluable id.
const long kOverviewNotEvaluable = 0x0800406B;
const long kOverviewTargets = 0x08004022;
const long kOverviewTargetsOff = 0x08004023;
const long kOverviewGrowth = 0x08004020;
const long kOverviewGrowthOff = 0x08004021;
// Menu command id that OnMenu handles the same way as the back and third-screen keys.
const int kOverviewMenuThirdScreen = 1347;

// Returns the controller only when the singleton already exists. Every caller must therefore
// handle null, and this window never depends on the controller being set up.
CSHTrainController* OverviewTrains()
{
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                             : nullptr;
}

// False when there is no controller, so a missing controller is treated as a horizontal train.
bool OverviewIsVertical()
{
    CSHTrainController* trains = OverviewTrains();
    return trains && trains->IsVerticalTrain();
}

// The train in the drawn view, which may be null. Most refresh code reads this view, while
// SelectCurrentCouplingInGraph starts from the document view.
CBTrain* OverviewTrain()
{
    return CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
}

} // namespace

CSHEnhancedResultsOverview::CSHEnhancedResultsOverview(QWidget* parent, Qt::WindowFlags flags)
    : CSHFeetResults(parent, flags)
    , m_bCardanBackground(false)
{
    Init();
}

CSHEnhancedResultsOverview::~CSHEnhancedResultsOverview() = default;

// Starts on the separate-feet page with the normal background, which matches m_bCardanBackground
// being false. The feet graph runs in overview mode without correction arrows. The four labels for
// the other couplings stay hidden until LayoutCouplingMarkers places them, and the arrow label is
// sized to its picture.
void CSHEnhancedResultsOverview::Init()
{
    m_bStaticMachineShown = 0;
    m_bCardanBackground = false;
    m_pSWResults->setCurrentIndex(0);
    SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(kOverviewBackground));
    m_pFeetResults->SetShowCorrectionArrows(false);
    m_pFeetResults->SetOverviewMode(true);
    m_pFeetResults->m_iViewIndex = CSHTrainController::VIEW_DRAWN;
    for (QLabel* label : { m_pLTolerance1, m_pLTolerance2, m_pLTolerance3, m_pLTolerance4 })
        label->hide();
    m_pLTargetIconLarge->move(160, 26);
    m_pLThermalGrowth->move(142, 26);
    const QPixmap arrow = CDSDisplayScheme::GetPixmap(kOverviewUpArrow);
    m_pLArrowUp->setFixedSize(arrow.size());
    m_pLArrowUp->setPixmap(arrow);
    m_pLArrowUp->show();
}

// ---- Window --------------------------------------------------------------

void CSHEnhancedResultsOverview::WindowOpen()
{
    // The graph's view mode is the number of machines in the drawn train, or 3 when there is no
    // train.
    CJXWindow::WindowOpen();
    CBTrain* train = OverviewTrain();
    m_pFeetResults->SetViewMode(
        train ? int(train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE)) : 3);
    // An int parameter of 0 opens in the Y direction and 1 in the X direction. Any other value or
    // type keeps the current orientation.
    const QVariant parameter = GetParameter();
    if (parameter.type() == QVariant::Int) {
        if (parameter.toInt() == 0)
            slotChangeOrientation(DIRECTION_Y);
        else if (parameter.toInt() == 1)
            slotChangeOrientation(DIRECTION_X);
    }
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(1787));
    // Moves the selection to couplings and makes the document's current coupling the current
    // element before the layout and the graph selection below read it.
    if (CSHTrainController* trains = OverviewTrains()) {
        trains->SetSelectionType(CSHTrainController::SELECTION_COUPLINGS);
        trains->SetCurrentElementIndex(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT));
        trains->UpdateResultsResolution();
    }
    m_pFeetResults->SetSelectionVisible(true);
    UpdateStaticMachineLayout();
    SelectCurrentCouplingInGraph();
    setFocus(Qt::OtherFocusReason);
    UpdateResults();
    ShowResultsWarnings(true);
    UpdateFootFocus();
    // The warnings are shown once after the refresh, and shown again only when no measurement
    // after a move is requested.
    if (IsMeasurementAfterMoveRequired())
        RequestMeasurementAfterMove();
    else
        ShowResultsWarnings(true);
}

void CSHEnhancedResultsOverview::OnLanguageChange()
{
    UpdateTitle();
}

// ---- Refresh -------------------------------------------------------------

void CSHEnhancedResultsOverview::UpdateResults()
{
    // Fixed refresh order: background, feet values, graph, coupling values, icons and title, then
    // the marker positions, which the symbols, frame and LEDs follow. The warnings come last with
    // false.
    UpdateBackground();
    UpdateFeetValues();
    m_pFeetResults->UpdateGraph();
    UpdateCouplingValues();
    UpdateResultIcons();
    UpdateTargetAndThermalIcons();
    UpdateTitle();
    LayoutCouplingMarkers();
    UpdateCouplingSymbols();
    UpdateSelectionFrame();
    UpdateToleranceLeds(CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN));
    update();
    ShowResultsWarnings(false);
}

void CSHEnhancedResultsOverview::UpdateBackground()
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    const bool cardan = coupling && coupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN;
    // Reloads the background only when the cardan state differs from the cached flag. For example,
    // moving from a cardan coupling to any other type sets the flag to false and loads the normal
    // background once.
    if (cardan == m_bCardanBackground)
        return;
    m_bCardanBackground = cardan;
    SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(cardan ? kOverviewCardanBackground : kOverviewBackground));
}

void CSHEnhancedResultsOverview::UpdateStaticMachineLayout()
{
    // Always the four separate feet values.
    m_bStaticMachineShown = 0;
    m_pSWResults->setCurrentIndex(0);
    UpdateBackground();
}

void CSHEnhancedResultsOverview::UpdateFeetValues()
{
    CBTrain* train = OverviewTrain();
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    // Returns with no coupling or train and leaves the labels showing their previous values. The
    // same happens further down when either neighbour of the coupling is not a machine or there is
    // no polygon.
    if (!train || !coupling)
        return;
    const long position = train->GetPosition(coupling);
    auto* left = qobject_cast<CBMachine*>(position > 0 ? train->GetElementAt(position - 1) : nullptr);
    auto* right = qobject_cast<CBMachine*>(
        position >= 0 && position + 1 < train->GetNumberOfElements() ? train->GetElementAt(position + 1) : nullptr);
    CBPolygon* polygon = train->GetPolygon();
    if (!left || !right || !polygon)
        return;
    // Builds the polygon for the current result type, then looks up the lines at the element
    // positions of the two neighbouring machines.
    polygon->GeneratePolygon(m_eResultType);
    CBPolygonLine* leftLine = polygon->GetLineAt(position - 1);
    CBPolygonLine* rightLine = polygon->GetLineAt(position + 1);
    if (!leftLine && !rightLine)
        return;
    double values[4] = { 0.0, 0.0, 0.0, 0.0 };
    // Fills two slots per machine: slot and slot+1 for its first and last foot. Planes 0 and
    // planes-1 are skipped. With 4 planes and 2 fixations this reads planes 1 and 2, and with
    // fewer than fixations+2 planes the slots keep 0.0.
    auto readFeet = [this, &values](CBMachine* machine, CBPolygonLine* line, int slot) {
        if (!line) {
            // No line for this machine: nothing known of its feet.
            values[slot] = values[slot + 1] = CJXUnit::UNDEFINED_VALUE;
            return;
        }
        const long planes = line->GetNumberOfPlanes();
        if (planes < machine->GetNumberOfFixations() + 2)
            return;
        CBPolygonPlane* first = line->GetPlaneAt(1);
        CBPolygonPlane* last = line->GetPlaneAt(planes - 2);
        if (first && last) {
            values[slot] = first->GetY(m_eOrientation);
            values[slot + 1] = last->GetY(m_eOrientation);
        }
    };
    readFeet(left, leftLine, 0);
    readFeet(right, rightLine, 2);
    // A machine with one fixation shows only one foot. Placement 0 blanks its second slot (1 or
    // 3), and any other placement blanks its first slot (0 or 2).
    if (left->GetNumberOfFixations() == 1)
        values[left->GetFixationPlacement() == CBMachine::FIXATION_PLACEMENT_0 ? 1 : 0] = CJXUnit::UNDEFINED_VALUE;
    if (right->GetNumberOfFixations() == 1)
        values[right->GetFixationPlacement() == CBMachine::FIXATION_PLACEMENT_0 ? 3 : 2] = CJXUnit::UNDEFINED_VALUE;
    // Only level 2 counts as out of tolerance; every other level colours the values as within
    // tolerance.
    const bool inTolerance = coupling->IsInTolerances(m_eOrientation, m_eResultType) != 2;
    // Without measurements or complete dimensions, all four values are shown as undefined,
    // whatever the polygon gave.
    if (!HasMeasurements() || !AreDimensionsComplete()) {
        for (double& value : values)
            value = CJXUnit::UNDEFINED_VALUE;
    }
    SetValueLabel(m_pLLeft1Value, nullptr, values[0], inTolerance);
    SetValueLabel(m_pLLeft2Value, nullptr, values[1], inTolerance);
    SetValueLabel(m_pLRight1Value, nullptr, values[2], inTolerance);
    SetValueLabel(m_pLRight2Value, nullptr, values[3], inTolerance);
}

CBCoupling* CSHEnhancedResultsOverview::GetCouplingAt(int index)
{
    CBTrain* train = OverviewTrain();
    // Null for trains of four elements or fewer. Otherwise only odd indices 1 to 9 below the
    // element count can give a coupling, so at most five couplings are addressed. The cast gives
    // null for an element that is not a coupling.
    if (!train || train->GetNumberOfElements() <= 4)
        return nullptr;
    if (index < 1 || index > 9 || index % 2 != 1 || index >= train->GetNumberOfElements())
        return nullptr;
    return qobject_cast<CBCoupling*>(train->GetElementAt(index));
}

void CSHEnhancedResultsOverview::UpdateCouplingSymbols()
{
    CBTrain* train = OverviewTrain();
    if (!train)
        return;
    const int current = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DRAWN);
    // The current coupling gets the large symbol.
    SetCouplingSymbol(GetCouplingAt(current), m_pLSmiley);
    QLabel* const others[] = { m_pLTolerance1, m_pLTolerance2, m_pLTolerance3, m_pLTolerance4 };
    const long couplings = train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_COUPLING);
    int next = 0;
    // The remaining couplings fill the four small labels in train order, skipping the current one.
    // With three couplings and current index 3, indices 1 and 5 go to the first two labels.
    for (long k = 0; k < couplings && next < 4; ++k) {
        const int index = int(2 * k + 1);
        if (index == current)
            continue;
        SetCouplingSymbol(GetCouplingAt(index), others[next++]);
    }
}

void CSHEnhancedResultsOverview::SetCouplingSymbol(CBCoupling* coupling, QLabel* label)
{
    if (!coupling || !label)
        return;
    // A coupling counts only if at least one of its measurements is used for the average.
    bool usedToAverage = false;
    for (long i = 0; i < coupling->GetNumberOfMeasurements(); ++i) {
        CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i);
        if (measurement && measurement->GetUsedToAverage())
            usedToAverage = true;
    }
    // Any failing condition (no measurement, undefined speed, tolerance disabled or no averaged
    // measurement) shows the not-evaluable picture instead of a face.
    const bool evaluable = coupling->GetNumberOfMeasurements() > 0 && coupling->GetRPM().IsDefined()
        && coupling->IsToleranceEnabled() && usedToAverage;
    if (!evaluable) {
        label->setPixmap(CDSDisplayScheme::GetPixmap(kOverviewNotEvaluable));
        return;
    }
    // Faces by level 0, 1, 2 and smiley set; the plain and the shared
    // maximum-value sets are the overview's own.
    static const long pictures[3][4] = {
        { 0x080050B4, 0x0800406C, 0x0800405B, 0x0800405C },
        { 0x080050BF, 0x0800406D, 0x08004069, 0x0800406A },
        { 0x080050B5, 0x0800406E, 0x0800405D, 0x0800405E },
    };
    // The level is always checked against measured-to-target results, independent of
    // m_eResultType. Level 0 picks row 0, level 2 picks row 2 and any other value picks row 1. The
    // column comes from SmileySet.
    const int level = coupling->IsInTolerances(m_eOrientation, RESULT_MEASURED_TO_TARGET);
    const int row = level == 0 ? 0 : (level == 2 ? 2 : 1);
    label->setPixmap(CDSDisplayScheme::GetPixmap(pictures[row][SmileySet(coupling, m_eOrientation)]));
}

void CSHEnhancedResultsOverview::LayoutCouplingMarkers()
{
    CBTrain* train = OverviewTrain();
    if (!train || !OverviewTrains())
        return;
    // Turns the current element index into a 1-based coupling number: index 3 gives (3-1)/2+1 = 2.
    const int c = (CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DRAWN) - 1) / 2 + 1;
    const long couplings = train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_COUPLING);
    const long machines = train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE);
    // Horizontal spacing per coupling by machine count: 4 gives 72, 5 gives 57, 6 gives 49, and
    // any other count gives 97. With 4 machines and coupling 2, the arrow goes to x 144 and the
    // smiley to x 148.
    const int step = machines == 4 ? 72 : machines == 5 ? 57 : machines == 6 ? 49 : 97;
    m_pLArrowUp->move(step * c, 48);
    m_pLSmiley->move(step * c + 4, 49);
    m_pLSmiley->raise();
    QLabel* const others[] = { m_pLTolerance1, m_pLTolerance2, m_pLTolerance3, m_pLTolerance4 };
    // With more than two machines, each coupling other than the current one gets the next small
    // label at its own slot.
    if (machines > 2) {
        int next = 0;
        for (long k = 1; k <= couplings && next < 4; ++k) {
            if (k == c)
                continue;
            others[next]->move(int(step * k), 49);
            others[next]->show();
            ++next;
        }
    }
    // Hides the small labels left unused. With 3 couplings, two labels are placed above and labels
    // 3 and 4 are hidden here. With one coupling, all four are hidden.
    if (couplings <= 4) {
        for (long i = qMax(1L, couplings); i <= 4; ++i)
            others[i - 1]->hide();
    }
}

void CSHEnhancedResultsOverview::UpdateSelectionFrame()
{
    CBTrain* train = OverviewTrain();
    if (!train || !OverviewTrains())
        return;
    // 0-based coupling number, so index 3 gives k = 1.
    const int k = (CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DRAWN) - 1) / 2;
    const long machines = train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_MACHINE);
    // Width of one machine slot by machine count: 3 gives 100, 4 gives 74, 5 gives 60, 6 gives 50,
    // and other counts give 0, which leaves an empty frame of width 0.
    const int w = machines == 3 ? 100 : machines == 4 ? 74 : machines == 5 ? 60 : machines == 6 ? 50 : 0;
    // The picture as wide as its label, so that the frame's right edge is
    // not cut off.
    const int frameWidth = qMax(0, 2 * w - 2);
    // The highlight is rescaled only when the frame width changes. With 4 machines the width is
    // 2*74-2 = 146, and the scaled picture stays cached in m_SelectionHighlight.
    if (m_SelectionHighlight.width() != frameWidth) {
        const QPixmap highlight = CDSDisplayScheme::GetPixmap(kOverviewHighlight);
        m_SelectionHighlight = w > 0 && !highlight.isNull()
            ? highlight.scaled(frameWidth, kOverviewHighlightHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            : QPixmap();
        m_pLCouplingSelection->setFixedSize(frameWidth, kOverviewHighlightHeight);
        m_pLCouplingSelection->setPixmap(m_SelectionHighlight);
        m_pLCouplingSelection->show();
    }
    // Round the two machines, which the graph draws on its zero line.
    const QRect graph = m_pFeetResults->geometry();
    // The frame starts 10 pixels in and moves one slot per coupling, for example x 84 for k = 1
    // with 4 machines.
    m_pLCouplingSelection->move(w * k + 10, graph.top() + graph.height() / 2 - kOverviewHighlightHeight / 2);
}

void CSHEnhancedResultsOverview::UpdateTargetAndThermalIcons()
{
    // Without a controller, neither icon can be decided, so both are hidden.
    if (!OverviewTrains()) {
        m_pLTargetIconLarge->hide();
        m_pLThermalGrowth->hide();
        return;
    }
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    const bool targets = coupling && CSHTrainController::HasTargetValue(coupling, m_eOrientation);
    m_pLTargetIconLarge->setPixmap(CDSDisplayScheme::GetPixmap(targets ? kOverviewTargets : kOverviewTargetsOff));
    m_pLTargetIconLarge->show();
    bool growth = false;
    CBTrain* train = OverviewTrain();
    if (train && coupling) {
        const long position = train->GetPosition(coupling);
        // Growth is shown when either element next to the current coupling is a machine with
        // thermal growth in the shown orientation. Positions outside the train are ignored.
        for (long at : { position - 1, position + 1 }) {
            auto* machine = qobject_cast<CBMachine*>(
                at >= 0 && at < train->GetNumberOfElements() ? train->GetElementAt(at) : nullptr);
            if (machine && CSHTrainController::HasThermalGrowth(machine, m_eOrientation)) {
                growth = true;
                break;
            }
        }
    }
    m_pLThermalGrowth->setPixmap(CDSDisplayScheme::GetPixmap(growth ? kOverviewGrowth : kOverviewGrowthOff));
    m_pLThermalGrowth->show();
}

void CSHEnhancedResultsOverview::UpdateTitle()
{
    CSHTrainController* trains = OverviewTrains();
    // Without a controller the title is a fixed text. Otherwise the direction word is inserted
    // into the title text, and vertical trains use their own pair of words.
    if (!trains) {
        SetTitle(CITranslator::Str(2647));
        return;
    }
    int word;
    if (trains->IsVerticalTrain())
        word = m_eOrientation == DIRECTION_X ? 2220 : 2219;
    else
        word = m_eOrientation == DIRECTION_X ? 1807 : 1923;
    SetTitle(CITranslator::Str(2648).arg(CITranslator::Str(word)));
}

// ---- Selection -----------------------------------------------------------

void CSHEnhancedResultsOverview::SelectCurrentCouplingInGraph()
{
    CSHTrainController* trains = OverviewTrains();
    // Starts from the document view, makes that position current, then converts it to the drawn
    // view for the graph.
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    if (!trains || !train || !coupling)
        return;
    const int position = int(train->GetPosition(coupling));
    trains->SetCurrentElementIndex(position);
    const int inView = trains->GetViewElementIndex(position, CSHTrainController::VIEW_DRAWN);
    // Element index / 2 selects the machine after the coupling. Drawn index 3 selects the first
    // foot of machine 1, which is element 2.
    m_pFeetResults->SelectFoot(inView / 2, 0);
}

void CSHEnhancedResultsOverview::SelectNextFootAndCoupling()
{
    CSHTrainController* trains = OverviewTrains();
    CBTrain* train = OverviewTrain();
    if (!trains || !train)
        return;
    const int idx = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DRAWN);
    const int elements = int(train->GetNumberOfElements());
    bool follow = true;
    // Moves from the last foot back to the first foot. Otherwise it steps one foot and checks
    // below whether the coupling should follow.
    if (m_pFeetResults->IsLastFootSelected()) {
        m_pFeetResults->SelectFirstFoot();
    } else {
        m_pFeetResults->SelectNextFoot();
        const int s = m_pFeetResults->GetSelectedMachineIndex();
        // On the first foot of a two-foot machine s, the coupling moves only if idx+1 < 2s. With 3
        // machines and idx 1, stepping onto machine 1 foot 0 gives 2 < 2, which is false, so
        // coupling 1 stays. The next step, onto foot 1, moves it to coupling 3.
        if (m_pFeetResults->GetNumberOfFeet(s) == 2 && m_pFeetResults->GetSelectedFootIndex() == 0)
            follow = idx + 1 < 2 * s;
    }
    const int s = m_pFeetResults->GetSelectedMachineIndex();
    // The coupling follows when it lies left of the selected machine (idx < 2s), or wraps around
    // when it is the last coupling and machine 0 is selected again. In a rotated view the coupling
    // steps the other way.
    if (follow && ((idx < elements - 2 && idx < 2 * s) || (idx >= elements - 2 && s == 0))) {
        if (trains->IsViewRotated())
            trains->SelectPreviousElementCyclic(CSHTrainController::SELECTION_COUPLINGS);
        else
            trains->SelectNextElementCyclic(CSHTrainController::SELECTION_COUPLINGS);
        UpdateResults();
    }
    UpdateFootFocus();
}

void CSHEnhancedResultsOverview::SelectPreviousFootAndCoupling()
{
    CSHTrainController* trains = OverviewTrains();
    CBTrain* train = OverviewTrain();
    if (!trains || !train)
        return;
    const int idx = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DRAWN);
    const int elements = int(train->GetNumberOfElements());
    bool follow = true;
    // Mirror of SelectNextFootAndCoupling: moves from the first foot to the last foot, otherwise
    // steps back one foot.
    if (m_pFeetResults->IsFirstFootSelected()) {
        m_pFeetResults->SelectLastFoot();
    } else {
        m_pFeetResults->SelectPreviousFoot();
        const int s = m_pFeetResults->GetSelectedMachineIndex();
        // After landing on foot 1 with a two-foot machine at s+1, the coupling moves only if idx-1
        // > 2s. For idx 3 and s 1 that gives 2 > 2, which is false, so the coupling stays.
        if (m_pFeetResults->GetNumberOfFeet(s + 1) == 2 && m_pFeetResults->GetSelectedFootIndex() == 1)
            follow = idx - 1 > 2 * s;
    }
    const int s = m_pFeetResults->GetSelectedMachineIndex();
    // The coupling moves back when it lies right of the selected machine and is not the first one.
    // It also wraps when the selection jumped to the last element while the coupling is not the
    // last.
    if (follow && ((idx > 1 && 2 * s < idx) || (2 * s == elements - 1 && idx < elements - 2))) {
        if (trains->IsViewRotated())
            trains->SelectNextElementCyclic(CSHTrainController::SELECTION_COUPLINGS);
        else
            trains->SelectPreviousElementCyclic(CSHTrainController::SELECTION_COUPLINGS);
        UpdateResults();
    }
    UpdateFootFocus();
}

void CSHEnhancedResultsOverview::RotateView()
{
    // Vertical trains are never rotated, so the key and the menu item do nothing there.
    if (OverviewIsVertical())
        return;
    CSHBaseResultsWindow::RotateView();
    UpdateFootFocus();
}

void CSHEnhancedResultsOverview::ArrangeTurnedView()
{
    // Reselects the current coupling before the layout is reset, so the graph can adjust its
    // selection to the turned order.
    SelectCurrentCouplingInGraph();
    UpdateStaticMachineLayout();
    m_pFeetResults->UpdateSelectionForRotation();
}

// ---- Keys and menu -------------------------------------------------------

void CSHEnhancedResultsOverview::ShowOverviewDirection(EDirection direction)
{
    slotChangeOrientation(direction);
    ShowResultsWarnings(true);
}

bool CSHEnhancedResultsOverview::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_ENTER:
        SelectStaticFoot();
        return true;
    case WIDGET_KEY_BACK:
    case WIDGET_KEY_THIRD_SCREEN:
        // From Y, back first shows X. From X it leaves to the coupling results.
        if (m_eOrientation == DIRECTION_Y)
            ShowOverviewDirection(DIRECTION_X);
        else
            SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
        return true;
    default:
        return CSHWindow::OnHardKey(key);
    }
}

bool CSHEnhancedResultsOverview::OnJoystick(int key)
{
    switch (key) {
    case WIDGET_KEY_LEFT:
        SelectPreviousFootAndCoupling();
        return true;
    case WIDGET_KEY_RIGHT:
        SelectNextFootAndCoupling();
        return true;
    // Up moves from X to Y. From Y it opens the flange corrections when there is a flange machine,
    // otherwise the feet results with parameter 1. Down moves from Y to X, then to the coupling
    // results.
    case WIDGET_KEY_UP:
        if (m_eOrientation == DIRECTION_X)
            ShowOverviewDirection(DIRECTION_Y);
        else if (HasFlangeMachine())
            SwitchToFlangeCorrections();
        else
            SwitchTo(WINDOW_FEET_RESULTS, QVariant(1));
        return true;
    case WIDGET_KEY_DOWN:
        if (m_eOrientation == DIRECTION_Y)
            ShowOverviewDirection(DIRECTION_X);
        else
            SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
        return true;
    default:
        return false;
    }
}

// Long presses are consumed without any action.
bool CSHEnhancedResultsOverview::OnJoystickLong(int)
{
    return true;
}

bool CSHEnhancedResultsOverview::OnNumericKey(int key)
{
    CSHTrainController* trains = OverviewTrains();
    CBTrain* train = OverviewTrain();
    // Returns true even without a train, so numeric keys never reach other handlers.
    if (!trains || !train)
        return true;
    const long couplings = train->GetNumberOfElements(CBTrainElement::ELEMENT_TYPE_COUPLING);
    // Digit n picks coupling n at element index 2n-1 and opens its results. Key 3 selects index 5
    // only when there are at least three couplings, while digits 1 and 2 are always accepted.
    if (key >= WIDGET_KEY_NUMERIC_ONE && key <= WIDGET_KEY_NUMERIC_FIVE) {
        const int n = key - WIDGET_KEY_NUMERIC_ONE + 1;
        // Digits 3 to 5 only for as many couplings.
        if (n <= 2 || couplings >= n) {
            trains->SetCurrentElementIndex(2 * n - 1);
            SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
        }
        return true;
    }
    switch (key) {
    case WIDGET_KEY_NUMERIC_SEVEN:
    case WIDGET_KEY_NUMERIC_EIGHT:
        // Toggles between the first foot with coupling 1 and the last foot with the last coupling.
        // With 4 couplings the last is index 7, and counts outside 2 to 5 leave the coupling
        // unchanged.
        if (!m_pFeetResults->IsFirstFootSelected()) {
            m_pFeetResults->SelectFirstFoot();
            trains->SetCurrentElementIndex(1);
        } else {
            m_pFeetResults->SelectLastFoot();
            if (couplings >= 2 && couplings <= 5)
                trains->SetCurrentElementIndex(int(2 * couplings - 1));
        }
        UpdateResults();
        UpdateFootFocus();
        break;
    case WIDGET_KEY_NUMERIC_NINE:
        RotateView();
        break;
    case WIDGET_KEY_NUMERIC_ZERO:
        SwitchTo(WINDOW_RESULTS_TABLE, QVariant());
        break;
    case WIDGET_KEY_NUMERIC_MINUS:
        slotChangeOrientation(m_eOrientation == DIRECTION_X ? DIRECTION_Y : DIRECTION_X);
        break;
    case WIDGET_KEY_NUMERIC_POINT:
        SwitchTo(WINDOW_FEET_RESULTS, QVariant(DirectionParameter()));
        break;
    default:
        break;
    }
    return true;
}

void CSHEnhancedResultsOverview::InitializeMenu(CJXMenu& menu)
{
    CJXWindow::InitializeMenu(menu);
    auto icon = [](long picture) { return QIcon(CDSDisplayScheme::GetPixmap(picture)); };
    auto add = [&menu, &icon](int id, int text, int hint, long picture, int key) {
        menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint), icon(picture), picture, key);
    };
    const bool measured = HasMeasurements();
    const bool multi = HasMultiFeetMachine();
    const bool flange = HasFlangeMachine();
    if (measured)
        add(MENU_OVERVIEW_MOVE, 1793, 1799, 0x08009024, 1);
    // Items 2 to 5 that are offered; item 3 always is.
    const int offered = int(measured) + int(IsLastMeasurementMove()) + 1 + int(multi) + int(flange);
    if (offered < 3)
        add(MENU_OVERVIEW_COUPLING_RESULTS, 1797, 1798, 0x08009022, 2);
    add(MENU_OVERVIEW_RESULTS_TABLE, 1789, 1790, 0x08009026, 3);
    if (multi)
        add(MENU_OVERVIEW_MULTI_FEET, 2255, 2256, 0x0800902B, 4);
    if (flange)
        add(MENU_OVERVIEW_FLANGE_DETAILS, 2400, 2401, 0x080050BE, 5);
    add(MENU_OVERVIEW_DIRECTIONS, 1800, 1801, 0x04000031, 6);
    const bool vertical = OverviewIsVertical();
    // The direction sub-items are checked by the direction the graph shows. Vertical trains use
    // their own texts and pictures.
    const EDirection shown = m_pFeetResults->GetDirection();
    const long horizontalPicture = vertical ? 0x0800401C : 0x08004003;
    const long verticalPicture = vertical ? 0x0800401B : 0x08004002;
    menu.AddCheckableSubItem(MENU_OVERVIEW_HORIZONTAL, MENU_OVERVIEW_DIRECTIONS,
        CITranslator::Str(vertical ? 2220 : 1802), CITranslator::Str(vertical ? 2257 : 1803),
        icon(horizontalPicture), shown == DIRECTION_X ? Qt::Checked : Qt::Unchecked, horizontalPicture, 1);
    menu.AddCheckableSubItem(MENU_OVERVIEW_VERTICAL, MENU_OVERVIEW_DIRECTIONS,
        CITranslator::Str(vertical ? 2219 : 1804), CITranslator::Str(vertical ? 2258 : 1805), icon(verticalPicture),
        shown == DIRECTION_Y ? Qt::Checked : Qt::Unchecked, verticalPicture, 2);
    menu.AddCheckableSubItem(MENU_OVERVIEW_FEET_RESULTS, MENU_OVERVIEW_DIRECTIONS, CITranslator::Str(1791),
        CITranslator::Str(1792), icon(0x08009023), Qt::Unchecked, 0x08009023, 3);
    add(MENU_OVERVIEW_TOLERANCES, 2539, 2540, 0x08012004, 7);
    // Rotation is offered only with a controller and a horizontal train, matching RotateView.
    if (OverviewTrains() && !vertical)
        add(MENU_OVERVIEW_ROTATE_VIEW, 3543, 3544, 0x08009001, 9);
    menu.SetDefaultItem(measured ? MENU_OVERVIEW_MOVE : MENU_OVERVIEW_COUPLING_RESULTS);
}

void CSHEnhancedResultsOverview::OnMenu(int command)
{
    switch (command) {
    case MENU_OVERVIEW_MOVE:
        SwitchTo(WINDOW_MOVE, QVariant(DirectionParameter()));
        break;
    case MENU_OVERVIEW_COUPLING_RESULTS:
        SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
        break;
    case MENU_OVERVIEW_RESULTS_TABLE:
        SwitchTo(WINDOW_RESULTS_TABLE, QVariant());
        break;
    case MENU_OVERVIEW_MULTI_FEET:
        ShowMultiFeetCalculator();
        break;
    case MENU_OVERVIEW_FLANGE_DETAILS:
        ShowFlangeDetails();
        break;
    case MENU_OVERVIEW_TOLERANCES:
        // Passes this window's id as the parameter of the tolerance window.
        SwitchTo(WINDOW_COUPLING_TOLERANCES, QVariant(CSHWindowManager::WINDOW_ENHANCED_RESULTS_OVERVIEW));
        break;
    case MENU_OVERVIEW_ROTATE_VIEW:
        RotateView();
        break;
    case MENU_OVERVIEW_HORIZONTAL:
        slotChangeOrientation(DIRECTION_X);
        break;
    case MENU_OVERVIEW_VERTICAL:
        slotChangeOrientation(DIRECTION_Y);
        break;
    case MENU_OVERVIEW_FEET_RESULTS:
        SwitchTo(WINDOW_FEET_RESULTS, QVariant(DirectionParameter()));
        break;
    // Behaves like the back and third-screen keys: from Y to X first, then to the coupling
    // results.
    case kOverviewMenuThirdScreen:
        if (m_eOrientation == DIRECTION_Y)
            slotChangeOrientation(DIRECTION_X);
        else
            SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
        break;
    default:
        CSHWindow::OnMenu(command);
        break;
    }
}
