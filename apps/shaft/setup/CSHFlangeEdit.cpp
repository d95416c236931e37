/*
 * Shows and edits the flange of the current machine when that machine stands on one flange. The
 * menu sets the flange outline and bolt shapes and, for bolts on a circle, one of eight standard
 * bolt patterns. A pattern's bolt count reaches the flange through the flange control, which is
 * also refreshed after each move to another machine. Moving on skips machines not mounted on a
 * single flange, and closing copies the X sizes to Y and sets the flange's manual-input flag.
 */
#include "apps/shaft/setup/CSHFlangeEdit.h"

#include "apps/shaft/results/CSHFlangeControl.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXWindow.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QMetaObject>
#include <QVariant>

#include <cmath>

namespace {

// Seconds the hint stays up when moving to the next flange machine finds none.
const int kFlangeHintSeconds = 10;

// One standard bolt pattern: the text of its menu entry, the number of bolts and the starting
// angle in degrees.
struct SFlangePattern {
    int text;
    int bolts;
    double angle;
};

// Entry k answers menu command MENU_PATTERN_FIRST + k, so the eight entries fill commands 4 to 11.
// Command 7, for instance, picks entry 3: three bolts starting at 60 degrees.
const SFlangePattern kFlangePatterns[8] = {
    { 2724, 2, 0.0 },
    { 2726, 2, 90.0 },
    { 2727, 3, 0.0 },
    { 2728, 3, 60.0 },
    { 2729, 4, 0.0 },
    { 2730, 4, 45.0 },
    { 2731, 6, 0.0 },
    { 2732, 6, 30.0 },
};

CSHTrainController* FlangeScreenTrains()
{
    return CJXSingleton<CSHTrainController>::GetInstance();
}

// The document view's current machine, or null when there is no train controller.
CBMachine* FlangeScreenMachine()
{
    return FlangeScreenTrains() ? CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT)
                                : nullptr;
}

// True only for a machine that is not static and has exactly one fixation, and that fixation is a
// flange.
bool FlangeScreenMounted(CBMachine* machine)
{
    if (!machine || machine->IsStatic() || machine->GetNumberOfFixations() != 1)
        return false;
    CBFixation* fixation = machine->GetFixationAt(0);
    return fixation && fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE;
}

QIcon FlangeScreenIcon(long id)
{
    return QIcon(CDSDisplayScheme::GetPixmap(id));
}

} // namespace

void Ui_CSHFlangeEdit::setupUi(CJXWindow* CSHFlangeEdit)
{
    if (CSHFlangeEdit->objectName().isEmpty())
        CSHFlangeEdit->setObjectName(QStringLiteral("CSHFlangeEdit"));
    gridLayout = new QGridLayout(CSHFlangeEdit);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // The flange control fills the single grid cell, and the layout has no margins.
    m_pFlangeControl = new CSHFlangeControl(CSHFlangeEdit, {});
    m_pFlangeControl->setObjectName(QStringLiteral("m_pFlangeControl"));
    m_pFlangeControl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    gridLayout->addWidget(m_pFlangeControl, 0, 0, 1, 1);
    retranslateUi(CSHFlangeEdit);
    QMetaObject::connectSlotsByName(CSHFlangeEdit);
}

void Ui_CSHFlangeEdit::retranslateUi(CJXWindow* CSHFlangeEdit)
{
    CSHFlangeEdit->setWindowTitle(QApplication::translate("CSHFlangeEdit", "MyWindow"));
}

CSHFlangeEdit::CSHFlangeEdit(QWidget* parent, Qt::WindowFlags flags)
    : CSHWindow(parent, flags)
{
    setupUi(this);
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
}

CSHFlangeEdit::~CSHFlangeEdit() = default;

// Null unless the control exists and the current machine's first fixation is a flange. Unlike
// FlangeScreenMounted, it does not ask whether the machine is static. The null for a missing
// control is what lets SetBoltPattern use the control unchecked.
CBFlange* CSHFlangeEdit::Flange() const
{
    if (!m_pFlangeControl)
        return nullptr;
    CBMachine* machine = FlangeScreenMachine();
    if (!machine)
        return nullptr;
    CBFixation* fixation = machine->GetFixationAt(0);
    if (!fixation || fixation->GetFixationType() != CBFixation::FIXATION_TYPE_FLANGE)
        return nullptr;
    return static_cast<CBFlange*>(fixation);
}

bool CSHFlangeEdit::OnHardKey(int key)
{
    // The second hard key leads back to the dimensions screen; every other key goes to the base
    // window.
    if (key == WIDGET_KEY_HARD_FIRST + 1) {
        SwitchTo(WINDOW_DIMENSIONS, QVariant());
        return true;
    }
    return CSHWindow::OnHardKey(key);
}

void CSHFlangeEdit::WindowCreated()
{
    CJXWindow::WindowCreated();
    if (m_pFlangeControl)
        m_pFlangeControl->show();
}

void CSHFlangeEdit::WindowOpen()
{
    CJXWindow::WindowOpen();
    // The title reads the current element index, so navigation is set to machines before the title
    // is built.
    SelectMachineNavigation();
    OnLanguageChange();
    if (m_pFlangeControl) {
        m_pFlangeControl->UpdateControl();
        m_pFlangeControl->setFocus(Qt::OtherFocusReason);
    }
}

bool CSHFlangeEdit::CanClose()
{
    // The base decides whether closing is allowed; the flange copy below runs in either case.
    const bool result = CJXWindow::CanClose();
    CBMachine* machine = FlangeScreenMachine();
    if (machine && machine->GetNumberOfFixations() == 1) {
        CBFixation* fixation = machine->GetFixationAt(0);
        if (fixation && fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE) {
            // This is how flange data count as entered.
            CBFlange* flange = static_cast<CBFlange*>(fixation);
            flange->GetFlangeSize(DIRECTION_Y) = flange->GetFlangeSize(DIRECTION_X);
            flange->GetBoltsSize(DIRECTION_Y) = flange->GetBoltsSize(DIRECTION_X);
            flange->SetManualInputFlag(CBFlange::EManualInputMode(1));
        }
    }
    return result;
}

void CSHFlangeEdit::OnLanguageChange()
{
    CJXWindow::OnLanguageChange();
    CSHTrainController* trains = FlangeScreenTrains();
    if (trains && trains->IsSelectionTypeAvailable()) {
        const int index = trains->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT);
        // index / 2 turns the element index into the number passed for the machine letter:
        // elements 4 and 5 both give 2.
        SetTitle(CITranslator::Str(1859).arg(CSHTrainController::GetMachineNameLetter(index / 2)));
    } else {
        SetTitle(CITranslator::Str(1860));
    }
}

void CSHFlangeEdit::InitializeMenu(CJXMenu& menu)
{
    menu.AddItem(MENU_DIMENSIONS, CITranslator::Str(1777), CITranslator::Str(1778), FlangeScreenIcon(0x8009003),
        0x8009003, 1);
    menu.AddItem(
        MENU_SHAPES, CITranslator::Str(2714), CITranslator::Str(2715), FlangeScreenIcon(0x8001007), 0x8001007, 2);
    menu.AddSubItem(MENU_SHAPE_ROUND, MENU_SHAPES, CITranslator::Str(2716), CITranslator::Str(2717),
        FlangeScreenIcon(0x8001005), -1, 1);
    menu.AddSubItem(MENU_SHAPE_SQUARE, MENU_SHAPES, CITranslator::Str(2718), CITranslator::Str(2719),
        FlangeScreenIcon(0x8001007), -1, 2);
    menu.AddSubItem(MENU_SHAPE_SQUARE_BOLTS, MENU_SHAPES, CITranslator::Str(2720), CITranslator::Str(2721),
        FlangeScreenIcon(0x8001006), -1, 3);
    CBFlange* flange = Flange();
    // Bolt patterns are offered only while the bolts lie on a circle. Each of the eight
    // sub-entries takes its text from the pattern table and its order from k + 1.
    if (flange && flange->GetBoltsShape() == CBFlange::SHAPE_CIRCLE) {
        menu.AddItem(MENU_BOLT_PATTERNS, CITranslator::Str(2722), CITranslator::Str(2723),
            FlangeScreenIcon(0x800901f), 0x800901f, 4);
        for (int k = 0; k < 8; ++k)
            menu.AddSubItem(MENU_PATTERN_FIRST + k, MENU_BOLT_PATTERNS, CITranslator::Str(kFlangePatterns[k].text),
                CITranslator::Str(2725), QIcon(), -1, k + 1);
    }
    CSHTrainController* trains = FlangeScreenTrains();
    // Moving to the next machine is offered only when the train has several flange machines.
    if (trains && trains->HasSeveralFlangeMachines())
        menu.AddItem(MENU_NEXT_MACHINE, CITranslator::Str(1795), CITranslator::Str(1796),
            FlangeScreenIcon(0x8009007), 0x8009007, 5);
}

void CSHFlangeEdit::OnMenu(int command)
{
    // Pattern commands come as a range and are checked before the switch; command -
    // MENU_PATTERN_FIRST indexes the table.
    if (command >= MENU_PATTERN_FIRST && command <= MENU_PATTERN_LAST) {
        const SFlangePattern& pattern = kFlangePatterns[command - MENU_PATTERN_FIRST];
        SetBoltPattern(pattern.bolts, pattern.angle);
        return;
    }
    switch (command) {
    case MENU_DIMENSIONS:
    case MENU_COMMON_DIMENSIONS:
        SwitchTo(WINDOW_DIMENSIONS, QVariant());
        return;
    case MENU_SHAPE_ROUND:
        SetShapes(CBFlange::SHAPE_CIRCLE, CBFlange::SHAPE_CIRCLE);
        return;
    case MENU_SHAPE_SQUARE:
        SetShapes(CBFlange::SHAPE_RECTANGLE, CBFlange::SHAPE_CIRCLE);
        return;
    case MENU_SHAPE_SQUARE_BOLTS:
        SetShapes(CBFlange::SHAPE_RECTANGLE, CBFlange::SHAPE_RECTANGLE);
        return;
    case MENU_NEXT_MACHINE:
        SwitchToNextElement();
        return;
    // These two only open their sub-menus and need no action.
    case MENU_SHAPES:
    case MENU_BOLT_PATTERNS:
        return;
    default:
        CSHWindow::OnMenu(command);
    }
}

void CSHFlangeEdit::SetBoltPattern(int bolts, double angle)
{
    CBFlange* flange = Flange();
    if (!flange)
        return;
    // An undefined angle leaves the starting angle alone. A defined one is turned from degrees to
    // radians, so 45 becomes about 0.785.
    if (angle != CJXUnit::UNDEFINED_VALUE)
        flange->SetStartingAngle(angle * M_PI / 180.0);
    // The bolt count goes through the control rather than straight to the flange. The control is
    // not null here, because Flange() returns null without it.
    m_pFlangeControl->SetNumberOfBolts(bolts);
}

void CSHFlangeEdit::SetShapes(int outline, int bolts)
{
    CBFlange* flange = Flange();
    if (!flange)
        return;
    bool changed = false;
    // Only a real change counts; choosing the shapes already set does nothing more.
    if (flange->GetFlangeShape() != outline) {
        flange->SetFlangeShape(CBFlange::EShape(outline));
        changed = true;
    }
    if (flange->GetBoltsShape() != bolts) {
        flange->SetBoltsShape(CBFlange::EShape(bolts));
        changed = true;
    }
    // After a shape change, the current bolt count is passed through the control again with the
    // starting angle kept.
    if (changed)
        SetBoltPattern(int(flange->GetNumberOfBolts()), CJXUnit::UNDEFINED_VALUE);
}

void CSHFlangeEdit::SwitchToNextElement()
{
    CSHTrainController* trains = FlangeScreenTrains();
    CBTrain* train = trains ? CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT) : nullptr;
    // Needs a document train and several flange machines; otherwise nothing moves.
    if (!train || !trains->HasSeveralFlangeMachines())
        return;
    CBMachine* start = FlangeScreenMachine();
    // Bounded: a train whose machines are all skipped ends at the start.
    for (long round = 0; round <= train->GetNumberOfElements(); ++round) {
        CSHWindow::SwitchToNextElement();
        CBMachine* machine = FlangeScreenMachine();
        if (!machine || machine == start) {
            ShowHintMessage(CITranslator::Str(2233), kFlangeHintSeconds);
            return;
        }
        // Machines not mounted on a single flange are passed over. The first one that is gets the
        // control refreshed and the title rebuilt.
        if (!FlangeScreenMounted(machine))
            continue;
        if (m_pFlangeControl)
            m_pFlangeControl->UpdateControl();
        OnLanguageChange();
        return;
    }
}
