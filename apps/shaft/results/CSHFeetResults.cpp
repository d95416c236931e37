/*
 * Shows the results for the current coupling: the foot values of the machines beside it, the
 * coupling's two values with their sign icons, a smiley, the tolerance LEDs and the direction.
 * UpdateResults is the central refresh. It regenerates the train polygon for m_eResultType, fills
 * the value labels, redraws the graph and sets the icons, smiley, LEDs, title and hints. Values
 * come from the drawn (possibly rotated) train, while the title, dimension checks and selection
 * use the document view. m_eOrientation picks the direction. m_bStaticMachineShown and
 * m_bLeftMachineStatic pick the four-value row or the two-value row, and they must be set by
 * UpdateStaticMachineLayout before the values are filled. Keys and menu items change the
 * direction, step between couplings or switch to other screens.
 */
#include "apps/shaft/results/CSHFeetResults.h"

#include "apps/shaft/results/CSHFeetResultsControl.h"
#include "apps/shaft/results/CSHFlangeDetailsPopup.h"
#include "apps/shaft/results/CSHMultiFeetCalculator.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "basemodel/CBValue.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLabelWithBackground.h"
#include "frame/widgets/CJXMiniLaserStatusWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBFlange.h"
#include "shaftmodel/train/CBMachine.h"
#include "shaftmodel/train/CBPolygon.h"
#include "shaftmodel/train/CBPolygonLine.h"
#include "shaftmodel/train/CBPolygonPlane.h"
#include "shaftmodel/train/CBTrain.h"
#include "shaftmodel/train/CBTrainElement.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QStackedWidget>
#include <QVariant>

#include <cmath>

// The multi-feet calculator opens at the left position when the chosen machine lies before the
// coupling in the drawn train, and at the right position otherwise.
const QPoint CSHFeetResults::CALCULATOR_POPUP_POS_LEFT(8, 8);
const QPoint CSHFeetResults::CALCULATOR_POPUP_POS_RIGHT(155, 8);

namespace {

// Display-scheme picture ids for the backgrounds, the bottom-row skins, the focus frames, the
// target and smiley pictures, and the five correction arrows chosen in SetValueLabel.
const long kFeetBackground = 0x08005000;
const long kFeetCardanBackground = 0x080050C8;
const long kFeetTwoValueRow = 0x080050C3;
const long kFeetFourValueRow = 0x080050C4;
const long kFeetFocusLarge = 0x080050C6;
const long kFeetFocusSmall = 0x080050C7;
const long kFeetTargetIconLarge = 0x080050BD;
const long kFeetTargetsOn = 0x080050BA;
const long kFeetTargetsOff = 0x080050BB;
const long kFeetSmileyOff = 0x08004058;
const long kFeetArrowNeutral = 0x080050AD;
const long kFeetArrowGreenUp = 0x080050AB;
const long kFeetArrowGreenDown = 0x080050AC;
const long kFeetArrowRedUp = 0x080050A9;
const long kFeetArrowRedDown = 0x080050AA;
// Display-scheme font ids. The large font is the default for the small value labels; the compact
// one replaces it when a text is long.
const int kFeetFontLarge = 0x10A;
const int kFeetFontCompact = 0x109;
// A foot text longer than this many characters switches the four small value labels to the compact
// font.
const int kFeetLongText = 7;
// Durations passed to the hint warnings; long hints are used for the dimension and fixation
// warnings.
const int kFeetShortHint = 5;
const int kFeetLongHint = 10;
// Menu command ids that OnMenu handles alongside the named commands: one for the third-screen path
// and one for the soft-foot path.
const int kFeetMenuThirdScreen = 1347;
const int kFeetMenuFourthScreen = 1348;
// The two large values fill their 30-px row but its last line: the
// numerical font's line is 29 px high.
const int kFeetLargeValueTop = 0;
const int kFeetLargeValueWidth = 128;
const int kFeetLargeValueHeight = 29;

// CheckInstance is asked first, so GetInstance runs only once an instance exists. Otherwise the
// result is null, and every caller tests it.
CSHTrainController* FeetTrains()
{
    return CJXSingleton<CSHTrainController>::CheckInstance() ? CJXSingleton<CSHTrainController>::GetInstance()
                                                             : nullptr;
}

// Null when the hardware singleton has not been created yet. The LED calls are then skipped.
CJXHardwareUnit* FeetHardwareUnit()
{
    return CJXSingleton<CJXHardware>::CheckInstance() ? CJXHardware::GetHardwareUnit() : nullptr;
}

// Id 0 gives a null pixmap, which clears a label. UpdateAngleOnlyIcons relies on this to blank the
// offset icon.
QPixmap FeetPicture(long id)
{
    return id ? CDSDisplayScheme::GetPixmap(id) : QPixmap();
}

// A machine counts as on a flange only if it has exactly one fixation and that fixation is a
// flange. A null machine, or one with zero or two fixations, gives false.
bool FeetIsOnFlange(CBMachine* machine)
{
    if (!machine || machine->GetNumberOfFixations() != 1)
        return false;
    CBFixation* fixation = machine->GetFixationAt(0);
    return fixation && fixation->GetFixationType() == CBFixation::FIXATION_TYPE_FLANGE;
}

} // namespace

// Both static flags start as plain ints. Until UpdateStaticMachineLayout runs at opening, the
// two-value row is assumed, with the left machine not static.
CSHFeetResults::CSHFeetResults(QWidget* parent, Qt::WindowFlags flags)
    : CSHBaseResultsWindow(parent, flags)
    , m_eOrientation(DIRECTION_Y)
    , m_bStaticMachineShown(1)
    , m_bLeftMachineStatic(0)
    , m_StaticFeetSelector(CSHTrainController::VIEW_DOCUMENT)
    , m_eResultType(RESULT_MEASURED_TO_TARGET)
    , m_bCompactValueFont(false)
{
    // setupUi must come first: every widget used below is created here.
    setupUi(this);
    UpdateBackground();
    // The four small per-foot labels share one 23-px-high row and are placed 78 or 79 px apart
    // further down.
    for (QLabel* label : { static_cast<QLabel*>(m_pLLeft1Value), static_cast<QLabel*>(m_pLLeft2Value),
             static_cast<QLabel*>(m_pLRight1Value), static_cast<QLabel*>(m_pLRight2Value) })
        label->setFixedSize(76, 23);
    m_pLLeftValue->setFixedSize(kFeetLargeValueWidth, kFeetLargeValueHeight);
    m_pLRightValue->setFixedSize(kFeetLargeValueWidth, kFeetLargeValueHeight);
    // Vertical first; the refresh waits for the opening, so that a screen
    // being built shows no hints.
    m_eOrientation = DIRECTION_Y;
    m_pFeetResults->SetDirection(DIRECTION_Y);
    m_pModeWidgets->setCurrentIndex(1);
    m_pFeetResults->SetOverviewMode(true);
    // The graph draws the train as shown: turned with the view, as the
    // values and the foot selection are.
    m_pFeetResults->m_iViewIndex = CSHTrainController::VIEW_DRAWN;
    m_pLAngleIcon->move(4, 22);
    m_pLOrientation->move(4, POSITION_SECOND_ROW);
    m_pLAngleValue->move(32, 25);
    m_pLAngleValue->setFixedWidth(106);
    m_pLSmiley->move(142, 22);
    m_pLOffsetIcon->move(180, 22);
    m_pLOffsetValue->move(209, 25);
    m_pLOffsetValue->setFixedWidth(106);
    m_pModeWidgets->move(290, POSITION_SECOND_ROW);
    // As large as the laser-status lamp it shows, inside the screen's edge.
    m_pModeWidgets->setFixedSize(CJXMiniLaserStatusWidget::PREFERRED_WIDTH, CJXMiniLaserStatusWidget::PREFERRED_HEIGHT);
    m_pModeWidgets->hide();
    m_pLTargetIconLarge->move(147, 60);
    m_pLTargetIconLarge->hide();
    m_pLTargetIconLarge->setPixmap(CDSDisplayScheme::GetPixmap(kFeetTargetIconLarge));
    m_pLTargetsIcon->hide();
    m_pFeetResults->move(4, POSITION_SECOND_ROW);
    m_pFeetResults->setFixedSize(309, 139);
    m_pSWResults->move(0, 190);
    m_pSWResults->setFixedSize(width(), 30);
    m_pLLeft1Value->move(4, 3);
    m_pLLeft2Value->move(82, 3);
    m_pLRight1Value->move(161, 3);
    m_pLRight2Value->move(239, 3);
    m_pLLeftArrow->move(4, 2);
    m_pLLeftArrow->hide();
    // With m_bLeftMachineStatic still 0, the large labels start at x 60 and 195.
    // UpdateStaticMachineLayout moves them to their final places.
    m_pLLeftValue->move(m_bLeftMachineStatic ? 110 : 60, kFeetLargeValueTop);
    m_pLRightArrow->move(159, 2);
    m_pLRightArrow->hide();
    m_pLRightValue->move(m_bLeftMachineStatic ? 245 : 195, kFeetLargeValueTop);
    // The small labels and the angle and offset labels start in the large font.
    // SetCompactValueFont later swaps the font of the four small ones only.
    const QFont valueFont = CDSDisplayScheme::GetFont(kFeetFontLarge);
    for (QLabel* label : { static_cast<QLabel*>(m_pLLeft1Value), static_cast<QLabel*>(m_pLLeft2Value),
             static_cast<QLabel*>(m_pLRight1Value), static_cast<QLabel*>(m_pLRight2Value), m_pLAngleValue,
             m_pLOffsetValue })
        label->setFont(valueFont);
    m_pLLeftValue->setFont(CDSDisplayScheme::GetNumericalFont());
    m_pLRightValue->setFont(CDSDisplayScheme::GetNumericalFont());
    // These form widgets are not used by this screen and stay hidden.
    for (QLabel* label : { m_pLTolerance1, m_pLTolerance2, m_pLTolerance3, m_pLTolerance4, m_pLArrowUp,
             m_pLThermalGrowth, m_pLCouplingSelection })
        label->hide();
}

CSHFeetResults::~CSHFeetResults() = default;

// ---- Window --------------------------------------------------------------

bool CSHFeetResults::CanOpen()
{
    return CSHTrainController::CheckTrainBeforeResults();
}

// An int parameter of 0 opens in the vertical direction and 1 in the horizontal one. Any other
// value, or a parameter of another type, keeps the current direction.
void CSHFeetResults::WindowOpen()
{
    CJXWindow::WindowOpen();
    const QVariant parameter = GetParameter();
    if (parameter.type() == QVariant::Int) {
        if (parameter.toInt() == 0)
            SetDirection(DIRECTION_Y);
        else if (parameter.toInt() == 1)
            SetDirection(DIRECTION_X);
    }
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(1787));
    // The controller is put into coupling selection with the document view's current coupling
    // before anything reads the current coupling.
    if (CSHTrainController* trains = FeetTrains()) {
        trains->SetSelectionType(CSHTrainController::SELECTION_COUPLINGS);
        trains->SetCurrentElementIndex(CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT));
        trains->UpdateResultsResolution();
    }
    m_pFeetResults->SetSelectionVisible(IsFootSelectionEnabled());
    setFocus(Qt::OtherFocusReason);
    // The static-machine layout must be settled before the values are filled, since it decides
    // which labels receive them.
    UpdateStaticMachineLayout();
    // When a measurement after a move is required, that request replaces the result warnings and
    // the arrow update.
    if (IsMeasurementAfterMoveRequired()) {
        RequestMeasurementAfterMove();
    } else {
        ShowResultsWarnings(true);
        UpdateResultsShown();
    }
    m_pFeetResults->UpdateSelectionForRotation();
    UpdateResults();
    // Focus is set last because it reads the foot selection that UpdateSelectionForRotation has
    // just adjusted.
    UpdateFootFocus();
}

// The tolerance LEDs lit by UpdateToleranceLeds are switched off when the screen closes.
void CSHFeetResults::WindowClose()
{
    CJXWindow::WindowClose();
    if (CJXHardwareUnit* unit = FeetHardwareUnit())
        unit->SetLedsOff(LED_TOLERANCES);
}

void CSHFeetResults::OnLanguageChange()
{
    UpdateTitle();
}

void CSHFeetResults::OnUnitsChange()
{
    UpdateResults();
}

// An empty override, so the fixed sizes set in the constructor are not changed.
void CSHFeetResults::LimitWidgetSizes()
{
    // The constructor's fixed positions stay.
}

// Each direction change gives a full refresh, because every value, icon and title depends on
// m_eOrientation.
void CSHFeetResults::SetDirection(EDirection direction)
{
    m_eOrientation = direction;
    m_pFeetResults->SetDirection(direction);
    UpdateResults();
}

void CSHFeetResults::slotChangeOrientation(EDirection a_eOrientation)
{
    SetDirection(a_eOrientation);
}

void CSHFeetResults::UpdateResultsShown()
{
    // The graph shows correction arrows only once the coupling has measurements.
    if (m_pFeetResults)
        m_pFeetResults->SetShowCorrectionArrows(HasMeasurements());
}

// Always returns exactly two entries: the element before and the element after the current
// coupling in the drawn train. For example, a coupling at position 1 gives elements 0 and 2. An
// entry stays null at either end of the train, when the coupling is not found, or when the
// neighbour is not a CBMachine. Callers index [0] and [1] directly and rely on this.
QList<CBMachine*> CSHFeetResults::GetCouplingMachines()
{
    QList<CBMachine*> machines { nullptr, nullptr };
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    if (!train || !coupling)
        return machines;
    const long position = train->GetPosition(coupling);
    if (position < 0)
        return machines;
    if (position - 1 >= 0)
        machines[0] = qobject_cast<CBMachine*>(train->GetElementAt(position - 1));
    if (position + 1 < train->GetNumberOfElements())
        machines[1] = qobject_cast<CBMachine*>(train->GetElementAt(position + 1));
    return machines;
}

// Every machine element of the document-view train, in train order. Other element types are
// skipped.
QList<CBMachine*> CSHFeetResults::GetMachines()
{
    QList<CBMachine*> machines;
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (!train)
        return machines;
    for (long i = 0; i < train->GetNumberOfElements(); ++i) {
        CBTrainElement* element = train->GetElementAt(i);
        if (element && element->GetElementType() == CBTrainElement::ELEMENT_TYPE_MACHINE)
            machines << qobject_cast<CBMachine*>(element);
    }
    return machines;
}

// ---- Refresh -------------------------------------------------------------

void CSHFeetResults::UpdateResults()
{
    // UpdateFeetValues runs first and regenerates the polygon for m_eResultType. The graph is
    // redrawn after that. The final ShowResultsWarnings(false) shows warnings without the
    // rotated-view hint on a routine refresh.
    UpdateFeetValues();
    m_pFeetResults->UpdateGraph();
    UpdateCouplingValues();
    UpdateResultIcons();
    UpdateSmiley();
    UpdateToleranceLeds(CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN));
    UpdateTitle();
    CheckFixationsHint();
    update();
    ShowResultsWarnings(false);
}

// Checks the document-view coupling, whatever view the values are read from.
bool CSHFeetResults::AreDimensionsComplete()
{
    return !CSHTrainController::AreMeasurementDimensionsMissing(
        CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT));
}

void CSHFeetResults::UpdateFeetValues()
{
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    if (!train || !coupling)
        return;
    const QList<CBMachine*> machines = GetCouplingMachines();
    CBMachine* left = machines[0];
    CBMachine* right = machines[1];
    CBPolygon* polygon = train->GetPolygon();
    if (!left || !right || !polygon)
        return;
    // The polygon is regenerated for the current result type before any of its lines are read.
    polygon->GeneratePolygon(m_eResultType);
    // A machine's polygon line is found by the machine's position in the train.
    CBPolygonLine* leftLine = polygon->GetLineAt(train->GetPosition(left));
    CBPolygonLine* rightLine = polygon->GetLineAt(train->GetPosition(right));
    if (!leftLine || !rightLine)
        return;
    double values[4] = { 0.0, 0.0, 0.0, 0.0 };
    // A line holds the machine's fixation planes plus two extra planes, one at each end. The first
    // fixation is plane 1 and the last is planes − 2. Two feet give 4 planes, so planes 1 and 2
    // are read. A line with fewer planes than fixations + 2 leaves its slots at 0.0.
    auto readFeet = [this, &values](CBMachine* machine, CBPolygonLine* line, int slot) {
        const long planes = line->GetNumberOfPlanes();
        if (planes < machine->GetNumberOfFixations() + 2)
            return;
        CBPolygonPlane* first = line->GetPlaneAt(1);
        CBPolygonPlane* last = line->GetPlaneAt(planes - 2);
        if (first)
            values[slot] = first->GetY(m_eOrientation);
        if (last)
            values[slot + 1] = last->GetY(m_eOrientation);
    };
    readFeet(left, leftLine, 0);
    readFeet(right, rightLine, 2);
    // A flange has one value only.
    if (left->GetNumberOfFixations() == 1)
        values[left->GetFixationPlacement() == CBMachine::FIXATION_PLACEMENT_0 ? 1 : 0] = CJXUnit::UNDEFINED_VALUE;
    if (right->GetNumberOfFixations() == 1)
        values[right->GetFixationPlacement() == CBMachine::FIXATION_PLACEMENT_0 ? 3 : 2] = CJXUnit::UNDEFINED_VALUE;
    // A level of 2 counts as out of tolerance. Levels 0 and 1 both give the green arrows.
    const bool inTolerance = coupling->IsInTolerances(m_eOrientation, m_eResultType) != 2;
    // Without measurements or complete dimensions, every value is shown as undefined, whatever the
    // polygon gave.
    if (!HasMeasurements() || !AreDimensionsComplete()) {
        for (double& value : values)
            value = CJXUnit::UNDEFINED_VALUE;
    }
    // With no static neighbour, all four feet go to the small labels, without arrows. A static
    // left machine leaves the right machine's slots 2 and 3 for the large labels; otherwise the
    // left machine's slots 0 and 1 are shown.
    if (!m_bStaticMachineShown) {
        SetValueLabel(m_pLLeft1Value, nullptr, values[0], inTolerance);
        SetValueLabel(m_pLLeft2Value, nullptr, values[1], inTolerance);
        SetValueLabel(m_pLRight1Value, nullptr, values[2], inTolerance);
        SetValueLabel(m_pLRight2Value, nullptr, values[3], inTolerance);
    } else if (m_bLeftMachineStatic) {
        SetValueLabel(m_pLLeftValue, m_pLLeftArrow, values[2], inTolerance);
        SetValueLabel(m_pLRightValue, m_pLRightArrow, values[3], inTolerance);
    } else {
        SetValueLabel(m_pLLeftValue, m_pLLeftArrow, values[0], inTolerance);
        SetValueLabel(m_pLRightValue, m_pLRightArrow, values[1], inTolerance);
    }
}

void CSHFeetResults::SetValueLabel(QLabel* label, QLabel* arrowLabel, double value, bool inTolerance)
{
    if (!label)
        return;
    // The text comes from FootValueText for defined and undefined values alike.
    const bool defined = value != CJXUnit::UNDEFINED_VALUE;
    const QString text = CSHFeetResultsControl::FootValueText(value);
    if (arrowLabel != m_pLLeftValue && arrowLabel != m_pLRightArrow)
        SetCompactValueFont(text.length() > kFeetLongText);
    label->setText(text);
    if (!arrowLabel)
        return;
    // The arrow stays neutral for undefined values and for values shown as zero. Otherwise the
    // sign picks up or down, and the tolerance picks green or red. For example, 0.12 out of
    // tolerance gives the red up arrow.
    long arrow = kFeetArrowNeutral;
    if (defined && !CSHFeetResultsControl::IsShownAsZero(value)) {
        if (inTolerance)
            arrow = value > 0 ? kFeetArrowGreenUp : kFeetArrowGreenDown;
        else
            arrow = value > 0 ? kFeetArrowRedUp : kFeetArrowRedDown;
    }
    arrowLabel->setPixmap(CDSDisplayScheme::GetPixmap(arrow));
}

void CSHFeetResults::SetCompactValueFont(bool compact)
{
    // The font is reloaded only when the compact state changes. It applies to all four small
    // labels at once, so one long text compacts the whole row.
    if (compact == m_bCompactValueFont)
        return;
    m_bCompactValueFont = compact;
    const QFont font = CDSDisplayScheme::GetFont(compact ? kFeetFontCompact : kFeetFontLarge);
    for (QLabel* label : { static_cast<QLabel*>(m_pLLeft1Value), static_cast<QLabel*>(m_pLLeft2Value),
             static_cast<QLabel*>(m_pLRight1Value), static_cast<QLabel*>(m_pLRight2Value) })
        label->setFont(font);
}

void CSHFeetResults::UpdateCouplingValues()
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    if (!coupling)
        return;
    // All three level palettes start as black text. They turn blue, dark green and red only when
    // tolerance evaluation is on, so with evaluation off the levels show no colour.
    QPalette base = palette();
    base.setColor(QPalette::WindowText, Qt::black);
    QPalette levels[3] = { base, base, base };
    if (IsToleranceEvaluationOn(coupling)) {
        levels[0].setColor(QPalette::WindowText, Qt::blue);
        levels[1].setColor(QPalette::WindowText, Qt::darkGreen);
        levels[2].setColor(QPalette::WindowText, Qt::red);
    }
    // Level 0 maps to the first palette and 1 to the second. Every other level, 2 included, maps
    // to the red one.
    auto levelPalette = [&levels](int level) { return levels[level == 0 ? 0 : (level == 1 ? 1 : 2)]; };
    // Both labels are reset to black first, so a colour from an earlier coupling does not stay
    // when a value turns undefined.
    m_pLOffsetValue->setPalette(base);
    m_pLAngleValue->setPalette(base);
    const bool cardan = coupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN;
    QString firstText;
    QString secondText;
    double first = CJXUnit::UNDEFINED_VALUE;
    double second = CJXUnit::UNDEFINED_VALUE;
    // With no result in current units, no measurements or missing dimensions, both labels show the
    // empty-value string. For a cardan coupling the offset label shows nothing at all.
    if (!coupling->GetResultInCurrentUnits(m_eOrientation, firstText, secondText, first, second, m_eResultType)
        || !HasMeasurements() || !AreDimensionsComplete()) {
        m_pLAngleValue->setText(CBBaseValue::EMPTY_STRING);
        m_pLOffsetValue->setText(cardan ? QString() : CBBaseValue::EMPTY_STRING);
        return;
    }
    m_pLAngleValue->setText(QStringLiteral("%1 %2").arg(
        firstText, CSHTrainController::GetShortLabel(coupling->GetFirstValueUnitName())));
    if (cardan)
        m_pLOffsetValue->setText(QStringLiteral("%1 %2").arg(QString(), QString()));
    else
        m_pLOffsetValue->setText(QStringLiteral("%1 %2").arg(
            secondText, CSHTrainController::GetShortLabel(coupling->GetSecondValueUnitName())));
    // A label is coloured only when its value is defined.
    if (first != CJXUnit::UNDEFINED_VALUE)
        m_pLAngleValue->setPalette(levelPalette(coupling->IsFirstValueInTolerances(m_eOrientation, m_eResultType)));
    if (second != CJXUnit::UNDEFINED_VALUE)
        m_pLOffsetValue->setPalette(
            levelPalette(coupling->IsSecondValueInTolerances(m_eOrientation, m_eResultType)));
}

void CSHFeetResults::UpdateSmiley()
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    // A level judges the values beside it: while they read "---" (missing
    // dimensions; the live move before it runs) the smiley judges nothing.
    if (!coupling || !IsToleranceEvaluationOn(coupling) || !AreDimensionsComplete()) {
        m_pLSmiley->setPixmap(CDSDisplayScheme::GetPixmap(kFeetSmileyOff));
        return;
    }
    // The smiley's level comes from the document-view coupling for the current direction and
    // result type. SmileySet chooses which set of pictures SmileyPicture draws from.
    const int level = coupling->IsInTolerances(m_eOrientation, m_eResultType);
    m_pLSmiley->setPixmap(
        CDSDisplayScheme::GetPixmap(SmileyPicture(level, SmileySet(coupling, m_eOrientation))));
}

void CSHFeetResults::UpdateToleranceLeds(CBCoupling* coupling)
{
    CJXHardwareUnit* unit = FeetHardwareUnit();
    if (!unit)
        return;
    // LEDs are lit only when tolerance evaluation is on and the coupling has a tolerance;
    // otherwise the whole tolerance group is switched off.
    if (!IsToleranceEvaluationOn(coupling) || !coupling->GetTolerance()) {
        unit->SetLedsOff(LED_TOLERANCES);
        return;
    }
    // Level 0 gives the good LED and 1 the acceptable one. Any other level is poor when
    // IsInPoorTolerances holds, and bad otherwise.
    const int level = coupling->IsInTolerances(m_eOrientation, m_eResultType);
    int led = LED_BAD;
    if (level == 0)
        led = LED_GOOD;
    else if (level == 1)
        led = LED_ACCEPTABLE;
    else if (coupling->IsInPoorTolerances(m_eOrientation, m_eResultType))
        led = LED_POOR;
    unit->SetOnlyTheseLedsOn(led);
}

void CSHFeetResults::UpdateResultIcons()
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    if (!coupling)
        return;
    // The coupling format chooses the sign pictures as on the coupling results screen.
    switch (coupling->GetCouplingFormat()) {
    case CBBaseCoupling::CF_ANGLE:
    case CBBaseCoupling::CF_GAP:
        UpdateAngleOnlyIcons(coupling);
        break;
    case CBBaseCoupling::CF_ANGLE_OFFSET:
    case CBBaseCoupling::CF_GAP_OFFSET:
    case CBBaseCoupling::CF_GAP_OFFSET_LEFT:
    case CBBaseCoupling::CF_GAP_OFFSET_RIGHT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_LEFT:
    case CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT:
        UpdateAngleOffsetIcons(coupling);
        break;
    case CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT:
        UpdateOffsetPairIcons(coupling);
        break;
    case CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT:
        UpdateGapPairIcons(coupling);
        break;
    case CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT:
        UpdateAnglePairIcons(coupling);
        break;
    default:
        break;
    }
    // The orientation picture depends on two choices, vertical or horizontal train and X or Y
    // direction, which gives four pictures.
    CSHTrainController* trains = FeetTrains();
    const bool vertical = trains && trains->IsVerticalTrain();
    long orientation = 0;
    if (vertical)
        orientation = m_eOrientation == DIRECTION_X ? 0x080050B9 : 0x080050B8;
    else
        orientation = m_eOrientation == DIRECTION_X ? 0x080050B7 : 0x080050B6;
    m_pLOrientation->setPixmap(CDSDisplayScheme::GetPixmap(orientation));
    // The large target icon appears only when the document-view coupling has a target value for
    // this direction. The small targets icon is always shown, in its on or off picture.
    const bool targets = trains
        && CSHTrainController::HasTargetValue(
            CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT), m_eOrientation);
    m_pLTargetIconLarge->setVisible(targets);
    m_pLTargetsIcon->setPixmap(CDSDisplayScheme::GetPixmap(targets ? kFeetTargetsOn : kFeetTargetsOff));
    m_pLTargetsIcon->show();
}

// Takes picture ids for the first and second value, each with a positive and a negative picture.
// An id of 0 clears that icon.
void CSHFeetResults::SetSignIcons(
    CBCoupling* coupling, long firstPositive, long firstNegative, long secondPositive, long secondNegative)
{
    if (!coupling)
        return;
    // Without measurements, the positive pictures are shown, as no sign is known yet.
    if (!HasMeasurements()) {
        m_pLAngleIcon->setPixmap(FeetPicture(firstPositive));
        m_pLOffsetIcon->setPixmap(FeetPicture(secondPositive));
        return;
    }
    QString firstText;
    QString secondText;
    double first = 0.0;
    double second = 0.0;
    // When no result is available, the angle icon keeps its old picture. The offset icon is
    // cleared only for formats that pass no second picture.
    if (!coupling->GetResultInCurrentUnits(m_eOrientation, firstText, secondText, first, second, m_eResultType)) {
        if (!secondPositive)
            m_pLOffsetIcon->setPixmap(QPixmap());
        return;
    }
    // The sign picks the picture: values below zero take the negative one, and 0 counts as
    // positive.
    m_pLAngleIcon->setPixmap(FeetPicture(first < 0 ? firstNegative : firstPositive));
    m_pLOffsetIcon->setPixmap(FeetPicture(second < 0 ? secondNegative : secondPositive));
}

void CSHFeetResults::UpdateAngleOffsetIcons(CBCoupling* coupling)
{
    SetSignIcons(coupling, 0x080050AE, 0x080050AF, 0x080050B1, 0x080050B2);
}

void CSHFeetResults::UpdateOffsetPairIcons(CBCoupling* coupling)
{
    SetSignIcons(coupling, 0x08004052, 0x08004053, 0x08004050, 0x08004051);
}

void CSHFeetResults::UpdateAnglePairIcons(CBCoupling* coupling)
{
    SetSignIcons(coupling, 0x08004080, 0x08004081, 0x08004082, 0x08004083);
}

void CSHFeetResults::UpdateGapPairIcons(CBCoupling* coupling)
{
    SetSignIcons(coupling, 0x08004054, 0x08004055, 0x08004056, 0x08004057);
}

void CSHFeetResults::UpdateAngleOnlyIcons(CBCoupling* coupling)
{
    SetSignIcons(coupling, 0x080050AE, 0x080050AF, 0, 0);
}

void CSHFeetResults::UpdateTitle()
{
    // With no controller, a fixed title without a direction is shown.
    CSHTrainController* trains = FeetTrains();
    if (!trains) {
        SetTitle(CITranslator::Str(2402));
        return;
    }
    const bool vertical = trains->IsVerticalTrain();
    QString direction;
    // The direction word depends on both the train's orientation and m_eOrientation, so four texts
    // are possible.
    if (vertical)
        direction = CITranslator::Str(m_eOrientation == DIRECTION_X ? 2220 : 2219);
    else
        direction = CITranslator::Str(m_eOrientation == DIRECTION_X ? 1807 : 1923);
    const bool moved = IsLastMeasurementMove();
    // With a single coupling, the title carries the direction. With several, it names the two
    // machines instead. A move as the last measurement picks the other text in either case.
    if (!CanStepCouplings()) {
        SetTitle(CITranslator::Str(moved ? 2404 : 1806).arg(direction));
        return;
    }
    // The current element index is halved to get the machine number n. For example, index 3 gives
    // n = 1. In a rotated view the two letters swap places.
    const int n = trains->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT) / 2;
    QString first = CSHTrainController::GetMachineNameLetter(n);
    QString second = CSHTrainController::GetMachineLetter(n);
    if (trains->IsViewRotated())
        qSwap(first, second);
    SetTitle(CITranslator::Str(moved ? 2403 : 1951).arg(first, second));
}

// For each neighbour whose foot distances are known but whose fixations give no result in the
// current direction (horizontal for X, vertical for Y), one hint is shown. The loop stops at the
// first such machine.
void CSHFeetResults::CheckFixationsHint()
{
    for (CBMachine* machine : GetCouplingMachines()) {
        if (!machine)
            continue;
        bool distanceKnown = false;
        bool horizontal = false;
        bool vertical = false;
        machine->CheckFixationsToCouplingResult(distanceKnown, horizontal, vertical, RESULT_MEASURED);
        if (distanceKnown && !(m_eOrientation == DIRECTION_X ? horizontal : vertical)) {
            ShowHintWarning(CITranslator::Str(2406), kFeetLongHint);
            return;
        }
    }
}

bool CSHFeetResults::IsLastMeasurementMove()
{
    return CSHBaseResultsWindow::IsLastMeasurementMove(
        CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT));
}

// Always true, so every foot-selection branch on this screen is taken.
bool CSHFeetResults::IsFootSelectionEnabled()
{
    return true;
}

// ---- Rows, background, focus, hints --------------------------------------

void CSHFeetResults::UpdateStaticMachineLayout()
{
    // A machine that is not static on either side shows page 0, the four small values. Otherwise
    // page 1 shows the two large values of the movable machine.
    const QList<CBMachine*> machines = GetCouplingMachines();
    const bool leftStatic = machines[0] && machines[0]->IsStatic();
    const bool rightStatic = machines[1] && machines[1]->IsStatic();
    if (!leftStatic && !rightStatic) {
        m_bStaticMachineShown = 0;
        m_pSWResults->setCurrentIndex(0);
    } else {
        m_bStaticMachineShown = 1;
        m_pSWResults->setCurrentIndex(1);
        m_bLeftMachineStatic = leftStatic ? 1 : 0;
        // A static left machine moves both large labels 50 px right (55 and 187 instead of 5 and
        // 137). This matches the 50-px offset of the row skin in PaintResultsBackground.
        m_pLLeftValue->move(leftStatic ? 55 : 5, kFeetLargeValueTop);
        m_pLRightValue->move(leftStatic ? 187 : 137, kFeetLargeValueTop);
    }
    // The background is rebuilt last, since its bottom-row skin depends on the flags set just
    // above.
    UpdateBackground();
}

void CSHFeetResults::UpdateBackground()
{
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
    const bool cardan = coupling && coupling->GetCouplingType() == CBBaseCoupling::CT_CARDAN;
    // This goes through the override below, so the bottom-row skin is painted onto the chosen
    // background.
    SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(cardan ? kFeetCardanBackground : kFeetBackground));
}

void CSHFeetResults::SetBackgroundPixmap(const QPixmap& pixmap)
{
    // The row skin is painted into a local copy, and that copy is what the window gets.
    QPixmap copy = pixmap;
    PaintResultsBackground(copy);
    CJXWindow::SetBackgroundPixmap(copy);
}

void CSHFeetResults::PaintResultsBackground(QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    // The two-value skin goes with the static-machine layout and the four-value skin with the
    // small labels. A missing skin leaves the background as it is.
    const QPixmap row = CDSDisplayScheme::GetPixmap(m_bStaticMachineShown ? kFeetTwoValueRow : kFeetFourValueRow);
    if (row.isNull())
        return;
    const int x = m_bStaticMachineShown && m_bLeftMachineStatic ? 50 : 0;
    QPainter painter(&pixmap);
    // The row is drawn along the bottom edge: y is the background's height minus the row's height,
    // and x is 50 when the left machine is static.
    painter.drawPixmap(x, pixmap.height() - row.height(), row);
}

void CSHFeetResults::UpdateFootFocus()
{
    CJXLabelWithBackground* const all[] = { m_pLLeft1Value, m_pLLeft2Value, m_pLRight1Value, m_pLRight2Value,
        m_pLLeftValue, m_pLRightValue };
    if (!IsFootSelectionEnabled()) {
        for (CJXLabelWithBackground* label : all)
            label->SetBackground(QPixmap());
        return;
    }
    CSHTrainController* trains = FeetTrains();
    const int slot = m_pFeetResults->GetSelectedMachineIndex();
    const int foot = m_pFeetResults->GetSelectedFootIndex();
    bool leftSelected = false;
    // In view mode 2, slot 0 is the left machine. Otherwise the left machine's slot comes from the
    // coupling index, taken in the drawn view when the view is rotated. For example, coupling
    // index 3 gives slot (3 − 1) / 2 = 1.
    if (m_pFeetResults->GetViewMode() == 2) {
        leftSelected = slot == 0;
    } else {
        int coupling = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT);
        if (trains && trains->IsViewRotated())
            coupling = trains->GetViewElementIndex(coupling, CSHTrainController::VIEW_DRAWN);
        leftSelected = slot == (coupling - 1) / 2;
    }
    CBMachine* machine = m_pFeetResults->GetSelectedMachine();
    // A single fixation at placement 1 counts as the first foot, so that foot lands on the first
    // label of its machine.
    const int firstFoot = machine && machine->GetNumberOfFixations() == 1
            && machine->GetFixationPlacement() == CBMachine::FIXATION_PLACEMENT_1
        ? 1
        : 0;
    // Every focus frame is cleared before one is set, so only one label is ever framed.
    for (CJXLabelWithBackground* label : all)
        label->SetBackground(QPixmap());
    if (!m_bStaticMachineShown) {
        CJXLabelWithBackground* focused = leftSelected ? (foot == firstFoot ? m_pLLeft1Value : m_pLLeft2Value)
                                                       : (foot == firstFoot ? m_pLRight1Value : m_pLRight2Value);
        focused->SetBackground(CDSDisplayScheme::GetPixmap(kFeetFocusSmall));
        return;
    }
    // In the two-value row, no frame is drawn when all feet of the selected machine are fixed.
    // Otherwise the first foot frames the left large label and any other foot the right one.
    if (machine && CSHTrainController::AreAllFeetFixed(machine))
        return;
    (foot == firstFoot ? m_pLLeftValue : m_pLRightValue)->SetBackground(CDSDisplayScheme::GetPixmap(kFeetFocusLarge));
}

void CSHFeetResults::ShowResultsWarnings(bool showRotatedHint)
{
    // Only the first matching warning is shown, in this order: no measurements, none used to
    // average, missing dimensions. The rotated-view hint appears only when asked for and nothing
    // else is wrong.
    if (!HasMeasurements())
        CJXHintWidget::ShowWarning(this, CITranslator::Str(2783), false, kFeetShortHint, false);
    else if (!HasMeasurementUsedToAverage())
        CJXHintWidget::ShowWarning(this, CITranslator::Str(3433), false, kFeetShortHint, false);
    else if (!AreDimensionsComplete())
        CJXHintWidget::ShowWarning(this, CITranslator::Str(3074), false, kFeetLongHint, false);
    else if (showRotatedHint)
        ShowRotatedViewHint();
}

void CSHFeetResults::ShowElementChangedHint()
{
    // After a coupling change, the change hint is shown first. The result warnings and the arrow
    // state for the new coupling follow.
    ShowHintMessage(CITranslator::Str(2669), 1);
    ShowResultsWarnings(true);
    UpdateResultsShown();
}

// ---- Static foot ---------------------------------------------------------

void CSHFeetResults::SelectStaticFoot()
{
    CBFixation* foot = m_pFeetResults->GetSelectedFoot();
    CBMachine* machine = m_pFeetResults->GetSelectedMachine();
    const QList<CBMachine*> machines = GetMachines();
    if (!machine)
        return;
    // Defaults are offered when no foot is selected, or when any machine has no fixations or fails
    // CheckBeforeResults.
    bool needsDefaults = !foot;
    for (CBMachine* each : machines) {
        long element = 0;
        if (each && (each->GetNumberOfFixations() == 0 || !each->CheckBeforeResults(element)))
            needsDefaults = true;
    }
    CSHTrainController* trains = FeetTrains();
    if (needsDefaults) {
        // Any answer other than 0 cancels without changing anything.
        if (CJXMessageBox::OkCancel(this, CITranslator::Str(2260), CJXMessageBox::BUTTON_OK, 0) != 0)
            return;
        // Only machines with no fixations get defaults. A remembered flange type gives one flange
        // fixation; any other type gives two feet. The machine's reference distance is then
        // restored.
        for (CBMachine* each : machines) {
            if (!each || each->GetNumberOfFixations() != 0)
                continue;
            const int remembered = trains ? trains->GetRememberedFixationType(each) : 0;
            if (remembered == CBFixation::FIXATION_TYPE_FLANGE) {
                each->AddFixation(0, CBFixation::FIXATION_TYPE_FLANGE, false);
            } else {
                each->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT, false);
                each->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT, false);
            }
            if (trains)
                trains->RestoreFeetReferenceDistance(each);
        }
        // The selection is read again, since the defaults may have created the foot that was
        // missing.
        if (!foot)
            foot = m_pFeetResults->GetSelectedFoot();
        if (!foot)
            return;
    }
    m_StaticFeetSelector.SelectFoot(foot);
    // If any machine still fails its checks after the foot is chosen, the dimensions screen opens
    // with this screen as the one to return to.
    for (CBMachine* each : machines) {
        long element = 0;
        if (each && !each->CheckBeforeResults(element)) {
            SwitchTo(WINDOW_DIMENSIONS, QVariant(CSHWindowManager::WINDOW_FEET_RESULTS));
            return;
        }
    }
    // The rotated train is deleted, and the layout is worked out again before the refresh.
    if (trains)
        trains->DeleteRotatedTrain();
    UpdateStaticMachineLayout();
    UpdateResults();
}

// ---- Machines for the pop-ups and the flange corrections -----------------

CBMachine* CSHFeetResults::AskForMachine(const QString& text)
{
    const QList<CBMachine*> machines = GetCouplingMachines();
    // Both neighbours must be machines to ask. Option 1 names the left machine and option 2 the
    // right one.
    if (!machines[0] || !machines[1])
        return nullptr;
    CJXMessageBox box(this);
    box.SetIcon(CJXMessageBox::IconByType(CJXMessageBox::ICON_QUESTION));
    box.SetText(text);
    box.AddOption(1, QPixmap(), CITranslator::Str(1948).arg(machines[0]->GetName()), QString());
    box.AddOption(2, QPixmap(), CITranslator::Str(1949).arg(machines[1]->GetName()), QString());
    box.SetDefaultOption(1);
    // Any answer other than 2, such as a cancel, gives the left machine.
    return box.Execute() == 2 ? machines[1] : machines[0];
}

CBMachine* CSHFeetResults::GetMultiFeetMachine(bool ask)
{
    CBMachine* selected = m_pFeetResults->GetSelectedMachine();
    // The selected machine is preferred when it is movable and has at least two fixations.
    if (selected && !selected->IsStatic() && selected->GetNumberOfFixations() >= 2)
        return selected;
    QList<CBMachine*> candidates;
    for (CBMachine* machine : GetCouplingMachines()) {
        if (machine && !machine->IsStatic() && machine->GetNumberOfFixations() > 1)
            candidates << machine;
    }
    if (candidates.isEmpty())
        return nullptr;
    // With one candidate, or when not asking, the first candidate is used, so the left machine
    // wins over the right.
    if (candidates.size() == 1 || !ask)
        return candidates.first();
    return AskForMachine(CITranslator::Str(2261));
}

bool CSHFeetResults::HasMultiFeetMachine()
{
    // Requires measurements. A multi-foot machine alone is not enough.
    return HasMeasurements() && GetMultiFeetMachine(false);
}

CBMachine* CSHFeetResults::GetFlangeMachine(bool ask)
{
    CBMachine* selected = m_pFeetResults->GetSelectedMachine();
    // The selected machine is used only when not asking. Asking always looks at both neighbours.
    if (!ask && FeetIsOnFlange(selected))
        return selected;
    QList<CBMachine*> candidates;
    for (CBMachine* machine : GetCouplingMachines()) {
        if (FeetIsOnFlange(machine))
            candidates << machine;
    }
    if (candidates.isEmpty())
        return nullptr;
    if (candidates.size() == 1 || !ask)
        return candidates.first();
    return AskForMachine(CITranslator::Str(2405));
}

bool CSHFeetResults::HasFlangeMachine()
{
    return GetFlangeMachine(false) != nullptr;
}

void CSHFeetResults::ShowMultiFeetCalculator()
{
    CBMachine* machine = GetMultiFeetMachine(true);
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    if (!machine || !train)
        return;
    CSHMultiFeetCalculator calculator(this);
    // Changing the direction inside the calculator updates this screen through
    // slotChangeOrientation.
    connect(&calculator, &CSHMultiFeetCalculator::signalOrientationChanged, this,
        &CSHFeetResults::slotChangeOrientation);
    const long couplingPosition
        = train->GetPosition(CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN));
    calculator.move(
        train->GetPosition(machine) < couplingPosition ? CALCULATOR_POPUP_POS_LEFT : CALCULATOR_POPUP_POS_RIGHT);
    calculator.Execute(machine, m_eOrientation);
}

void CSHFeetResults::ShowFlangeDetails()
{
    CBMachine* machine = GetFlangeMachine(true);
    // The machine is one of the drawn view's, so its position is compared there.
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    if (!machine || !train || !FeetIsOnFlange(machine))
        return;
    auto* flange = qobject_cast<CBFlange*>(machine->GetFixationAt(0));
    if (!flange)
        return;
    CSHFlangeDetailsPopup popup(this);
    const long couplingPosition
        = train->GetPosition(CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN));
    popup.move(train->GetPosition(machine) < couplingPosition ? FLANGEDETAILS_POPUP_POS_LEFT
                                                                : FLANGEDETAILS_POPUP_POS_RIGHT);
    popup.ShowFlangeDetails(flange);
}

void CSHFeetResults::SwitchToFlangeCorrections()
{
    CSHTrainController* trains = FeetTrains();
    if (HasFlangeMachine()) {
        CBMachine* machine = GetFlangeMachine(false);
        // A rotated view selects the machine directly in the drawn view. Otherwise the document
        // view's machines are stepped through cyclically until the machine becomes current.
        if (trains && trains->IsViewRotated()) {
            trains->SelectMachine(machine, CSHTrainController::VIEW_DRAWN);
        } else if (trains && machine) {
            // Until the machine is current or the first machine met comes round again.
            CBMachine* firstMet = nullptr;
            while (CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT) != machine) {
                trains->SelectNextElementCyclic(CSHTrainController::SELECTION_MACHINES);
                CBMachine* current = CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT);
                // firstMet stops the loop after one full round, so a machine that never becomes
                // current cannot keep it running. The flange screen opens whether or not the
                // machine was reached.
                if (!current || current == firstMet)
                    break;
                if (!firstMet)
                    firstMet = current;
            }
        }
    }
    SwitchTo(WINDOW_FLANGE_CORRECTIONS, QVariant());
}

// ---- Element changes -----------------------------------------------------

void CSHFeetResults::AfterElementChange(bool withResultsShown)
{
    // When CheckCouplingResults returns true, nothing more is done here.
    if (CheckCouplingResults())
        return;
    // A train that fails the results check gives a warning and opens the dimensions screen, with
    // this screen as the one to return to.
    if (!CSHTrainController::CheckTrainBeforeResults()) {
        CJXMessageBox::Warn(this, CITranslator::Str(2259), 0, false);
        SwitchTo(WINDOW_DIMENSIONS, QVariant(CSHWindowManager::WINDOW_FEET_RESULTS));
        return;
    }
    // The arrow state is refreshed only when asked for. The layout is always worked out again
    // before the values are filled.
    if (withResultsShown)
        UpdateResultsShown();
    UpdateStaticMachineLayout();
    UpdateResults();
}

void CSHFeetResults::SwitchToNextElement()
{
    CSHTrainController* trains = FeetTrains();
    if (!trains)
        return;
    trains->SelectNextElementCyclic(CSHTrainController::SELECTION_COUPLINGS);
    AfterElementChange(true);
}

void CSHFeetResults::SwitchToPreviousElement()
{
    CSHTrainController* trains = FeetTrains();
    if (!trains)
        return;
    trains->SelectPreviousElementCyclic(CSHTrainController::SELECTION_COUPLINGS);
    AfterElementChange(true);
}

void CSHFeetResults::SwitchToCoupling(int index)
{
    CSHTrainController* trains = FeetTrains();
    // Choosing the coupling that is already current does nothing. A direct choice skips the arrow
    // refresh.
    if (!trains || trains->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT) == index)
        return;
    trains->SetCurrentElementIndex(index);
    AfterElementChange(false);
}

void CSHFeetResults::RotateView()
{
    CSHTrainController* trains = FeetTrains();
    // A vertical train is never rotated. After the base rotation, the foot focus is placed again.
    if (!trains || trains->IsVerticalTrain())
        return;
    CSHBaseResultsWindow::RotateView();
    UpdateFootFocus();
}

void CSHFeetResults::ArrangeTurnedView()
{
    // The static machine changed sides: the two-value row must show the
    // other machine's feet before the values are filled.
    UpdateStaticMachineLayout();
    m_pFeetResults->UpdateSelectionForRotation();
}

// ---- Keys ----------------------------------------------------------------

void CSHFeetResults::ShowDirection(EDirection direction)
{
    SetDirection(direction);
    ShowResultsWarnings(true);
    UpdateResultsShown();
}

void CSHFeetResults::StepToNextResultView()
{
    // The vertical direction steps to the horizontal one. From the horizontal direction, the next
    // screen is flange corrections when a neighbour is on a flange, then the overview when
    // selection types are available, and otherwise coupling results.
    if (m_eOrientation == DIRECTION_Y) {
        ShowDirection(DIRECTION_X);
        return;
    }
    CSHTrainController* trains = FeetTrains();
    if (HasFlangeMachine())
        SwitchToFlangeCorrections();
    else if (trains && trains->IsSelectionTypeAvailable())
        SwitchTo(WINDOW_ENHANCED_OVERVIEW, QVariant(0));
    else
        SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
}

bool CSHFeetResults::OnHardKey(int key)
{
    switch (key) {
    // The first hard key selects the static foot. The second hard key and the third-screen key
    // step to the next result view. Every other key goes to CSHWindow.
    case WIDGET_KEY_HARD_FIRST:
        if (IsFootSelectionEnabled())
            SelectStaticFoot();
        return true;
    case WIDGET_KEY_HARD_FIRST + 1:
    case WIDGET_KEY_THIRD_SCREEN:
        StepToNextResultView();
        return true;
    default:
        return CSHWindow::OnHardKey(key);
    }
}

bool CSHFeetResults::OnJoystick(int key)
{
    CSHTrainController* trains = FeetTrains();
    const bool available = trains && trains->IsSelectionTypeAvailable();
    switch (key) {
    case WIDGET_KEY_FIRST:
    case WIDGET_KEY_FIRST + 1: {
        // The left and right keys move through the feet. At the first or last foot, when a
        // coupling change is available, they change coupling and wrap the selection to the far
        // foot of the new coupling. Left lands on the last foot, right on the first.
        const bool left = key == WIDGET_KEY_FIRST;
        auto change = [this, left] { StepCouplingAsDrawn(!left); };
        if (!IsFootSelectionEnabled()) {
            if (available)
                change();
            return true;
        }
        const bool atEnd = left ? m_pFeetResults->IsFirstFootSelected() : m_pFeetResults->IsLastFootSelected();
        if (atEnd && available) {
            change();
            ShowElementChangedHint();
            if (left)
                m_pFeetResults->SelectLastFoot();
            else
                m_pFeetResults->SelectFirstFoot();
        } else if (left) {
            m_pFeetResults->SelectPreviousFoot();
        } else {
            m_pFeetResults->SelectNextFoot();
        }
        UpdateFootFocus();
        return true;
    }
    case WIDGET_KEY_FIRST + 2:
        // This key goes back from horizontal to vertical, and from vertical to the coupling
        // results.
        if (m_eOrientation == DIRECTION_X)
            ShowDirection(DIRECTION_Y);
        else
            SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
        return true;
    case WIDGET_KEY_FIRST + 3:
        StepToNextResultView();
        return true;
    default:
        // Unhandled joystick keys return false.
        return false;
    }
}

bool CSHFeetResults::OnJoystickLong(int key)
{
    // Long presses are always reported as handled. The element-change refresh runs only when a
    // step happened.
    if (StepElementByLongKey(key))
        AfterElementChange(true);
    return true;
}

bool CSHFeetResults::OnNumericKey(int key)
{
    CSHTrainController* trains = FeetTrains();
    if (!trains)
        return true;
    // Coupling number keys are handled first. The eleventh numeric key then toggles the direction,
    // and the last numeric key opens the overview when selection types are available.
    if (CouplingNumericKey(key))
        return true;
    if (key - WIDGET_KEY_NUMERIC_FIRST == 10)
        SetDirection(m_eOrientation == DIRECTION_X ? DIRECTION_Y : DIRECTION_X);
    else if (key == WIDGET_KEY_NUMERIC_LAST && trains->IsSelectionTypeAvailable())
        SwitchTo(WINDOW_ENHANCED_OVERVIEW, QVariant(DirectionParameter()));
    return true;
}

// ---- Menu ----------------------------------------------------------------

void CSHFeetResults::InitializeMenu(CJXMenu& menu)
{
    CJXWindow::InitializeMenu(menu);
    CSHTrainController* trains = FeetTrains();
    const bool move = IsLastMeasurementMove();
    const bool multi = HasMultiFeetMachine();
    const bool flange = HasFlangeMachine();
    const bool several = CanStepCouplings();
    // n counts the optional features, and it decides which items fit. For example, with nothing
    // optional n is 1, and a train of at most three elements with no flange gets the soft-foot
    // item. Measurements add the move item and raise n to 2, which still allows the
    // coupling-results and tolerances items.
    int n = 1 + int(move) + int(multi) + int(flange) + int(several);
    // Shortcut keys 3 and up are handed out in item order. Key 2 belongs to the move or
    // pipe-strain item, and key 9 to rotation. For example, with multi-feet and flange items, the
    // results table gets 3, multi-feet 4 and flange 5.
    int shortcut = 3;
    auto add = [&menu](int id, int text, int hint, long picture, int user, int key) {
        menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint), QIcon(CDSDisplayScheme::GetPixmap(picture)),
            user, key);
    };
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    if (n <= 3 && train && train->GetNumberOfElements() <= 3 && !flange)
        add(MENU_SOFT_FOOT_SCREEN, 2041, 2042, 0x04000023, 1, -1);
    if (HasMeasurements()) {
        add(MENU_MOVE, 1793, 1799, 0x08009024, 0x08009024, 2);
        ++n;
    } else if (CSHTrainController::IsLastMeasurementNotMove()) {
        add(MENU_PIPE_STRAIN, 3139, 3140, 0x08013009, 0x08013009, 2);
    }
    if (n <= 2)
        add(MENU_COUPLING_RESULTS, 1797, 1798, 0x08009022, 0x08009022, shortcut++);
    add(MENU_RESULTS_TABLE, 1789, 1790, 0x08009026, 0x08009026, shortcut++);
    if (multi)
        add(MENU_MULTI_FEET, 2255, 2256, 0x0800902B, 0x0800902B, shortcut++);
    if (flange)
        add(MENU_FLANGE_CORRECTIONS, 3092, 3093, 0x08014008, 0x08014008, shortcut++);
    if (several) {
        add(MENU_NEXT_COUPLING, 1795, 1796, 0x08009007, 0x08009007, shortcut++);
        add(MENU_OVERVIEW, 2541, 2542, 0x08011001, 0x08011001, shortcut++);
    }
    if (n <= 3)
        add(MENU_COUPLING_TOLERANCES, 2539, 2540, 0x08012004, 0x08012004, shortcut++);
    if (trains && !trains->IsVerticalTrain())
        add(MENU_ROTATE_VIEW, 3543, 3544, 0x08009001, 0x08009001, 9);
    menu.SetDefaultItem(MENU_MOVE);
}

void CSHFeetResults::OnMenu(int command)
{
    CSHTrainController* trains = FeetTrains();
    switch (command) {
    case MENU_SOFT_FOOT_SCREEN:
    // The soft-foot path switches to machine selection and steps at most three times toward the
    // selected machine. The soft-foot screen opens even if the machine was not reached.
    case kFeetMenuFourthScreen: {
        CBMachine* machine = m_pFeetResults->GetSelectedMachine();
        if (machine && trains) {
            trains->SetSelectionType(CSHTrainController::SELECTION_MACHINES);
            for (int step = 0;
                 step < 3 && CSHTrainController::GetCurrentMachine(CSHTrainController::VIEW_DOCUMENT) != machine;
                 ++step)
                trains->GoToNextElement();
        }
        SwitchTo(WINDOW_SOFT_FOOT, QVariant());
        break;
    }
    case MENU_MOVE:
        SwitchTo(WINDOW_MOVE, QVariant(DirectionParameter()));
        break;
    case MENU_COUPLING_RESULTS:
        SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
        break;
    case MENU_RESULTS_TABLE:
        SwitchTo(WINDOW_RESULTS_TABLE, QVariant());
        break;
    case MENU_MULTI_FEET:
        ShowMultiFeetCalculator();
        break;
    case MENU_NEXT_COUPLING:
        // In a rotated view, the previous coupling is chosen instead of the next.
        if (IsViewRotated())
            SwitchToPreviousElement();
        else
            SwitchToNextElement();
        break;
    case MENU_OVERVIEW:
        if (trains && trains->IsSelectionTypeAvailable())
            SwitchTo(WINDOW_ENHANCED_OVERVIEW, QVariant(DirectionParameter()));
        break;
    case MENU_COUPLING_TOLERANCES:
        SwitchTo(WINDOW_COUPLING_TOLERANCES, QVariant(CSHWindowManager::WINDOW_FEET_RESULTS));
        break;
    case MENU_FLANGE_CORRECTIONS:
        SwitchToFlangeCorrections();
        break;
    case MENU_PIPE_STRAIN:
        SwitchTo(WINDOW_PIPE_STRAIN_WIZARD, QVariant());
        break;
    case MENU_ROTATE_VIEW:
        RotateView();
        break;
    case MENU_VERTICAL:
        ShowDirection(DIRECTION_Y);
        break;
    case MENU_HORIZONTAL:
        ShowDirection(DIRECTION_X);
        break;
    // The third-screen command steps from vertical to horizontal. From horizontal, it opens the
    // coupling results.
    case kFeetMenuThirdScreen:
        if (m_eOrientation == DIRECTION_Y)
            ShowDirection(DIRECTION_X);
        else
            SwitchTo(WINDOW_COUPLING_RESULTS, QVariant());
        break;
    default:
        // Every other command goes to CSHWindow.
        CSHWindow::OnMenu(command);
        break;
    }
}
