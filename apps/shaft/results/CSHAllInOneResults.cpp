/*
 * Fills the all-in-one results screen and keeps it current for the coupling in the drawn view.
 * Init builds the widgets, and WindowOpen sets the direction pictures before the first
 * UpdateResults. UpdateResults then runs the value labels, sign pictures, state icons, LEDs and
 * title in a fixed order, and invalidates the two machine drawings. Menu commands, hard keys and
 * long joystick presses lead to other screens or step couplings. The checks that gate those jumps
 * are left to CSHCouplingResultsWindow. An m_bCardanBackgroundShown flag records which background
 * is set, so the picture is only replaced when the coupling type changes.
 */
#include "apps/shaft/results/CSHAllInOneResults.h"

#include "apps/shaft/results/CSHAllInOneControl.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "frame/popups/CJXMenu.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTrain.h"
#include "translate/CITranslator.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QVariant>

namespace {

const long kAllInOneBackground = 0x08004001;
const long kAllInOneCardanBackground = 0x0800407F;
// Direction pictures of a horizontal and of a vertical machine train.
const long kAllInOneVerticalIcon = 0x080050B6;
const long kAllInOneHorizontalIcon = 0x080050B7;
const long kAllInOneVerticalTrainVerticalIcon = 0x080050B8;
const long kAllInOneVerticalTrainHorizontalIcon = 0x080050B9;
const long kAllInOneThermalIcon = 0x08004020;
const long kAllInOneThermalOffIcon = 0x08004021;
const long kAllInOneTargetsIcon = 0x08004022;
const long kAllInOneTargetsOffIcon = 0x08004023;
// Value label fonts: small when a text is long, else the large one.
const int kAllInOneSmallFont = 265;
const int kAllInOneLargeFont = 266;
const int kAllInOneLongText = 8;
// Parameters of the dimensions screen.
const int kAllInOneDimensionsFromEnter = 19;
// UpdateResults compares the current coupling's type with this to choose between the two
// backgrounds above.
const int kAllInOneCardan = CBBaseCoupling::CT_CARDAN;
// Menu commands of the common function keys.
const int kAllInOneMenuThirdScreen = 1347;
const int kAllInOneMenuFourthScreen = 1348;

// Positive and negative sign pictures of the first and the second value by
// coupling format; 0: no picture.
struct AllInOneSignPictures {
    long firstPositive;
    long firstNegative;
    long secondPositive;
    long secondNegative;
};

// For the angle and gap formats only the first value gets a sign picture; their second ids are 0,
// so AllInOnePicture clears that label. Formats not listed take the default row.
AllInOneSignPictures AllInOneSigns(int format)
{
    switch (format) {
    case CBBaseCoupling::CF_ANGLE:
    case CBBaseCoupling::CF_GAP:
        return { 0x0800400D, 0x0800400E, 0, 0 };
    case CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT:
        return { 0x08004029, 0x0800402A, 0x08004027, 0x08004028 };
    case CBBaseCoupling::CF_GAP_LEFT_GAP_RIGHT:
        return { 0x0800402B, 0x0800402C, 0x0800402D, 0x0800402E };
    case CBBaseCoupling::CF_ANGLE_LEFT_ANGLE_RIGHT:
        return { 0x08004088, 0x08004089, 0x0800408A, 0x0800408B };
    default:
        return { 0x0800400D, 0x0800400E, 0x0800400B, 0x0800400C };
    }
}

QPixmap AllInOnePicture(long id)
{
    // An id of 0 yields an empty pixmap, which clears the label instead of loading a picture.
    return id ? CDSDisplayScheme::GetPixmap(id) : QPixmap();
}

// Unlike the helper in the coupling results base, this calls GetInstance without CheckInstance, so
// callers still test the result for null.
CSHTrainController* AllInOneTrains()
{
    return CJXSingleton<CSHTrainController>::GetInstance();
}

CBCoupling* AllInOneScreenCoupling()
{
    return CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
}

CJXHardwareUnit* AllInOneHardwareUnit()
{
    // CheckInstance is tested first, so closing the screen never creates the hardware singleton
    // only to switch LEDs off.
    return CJXSingleton<CJXHardware>::CheckInstance() ? CJXHardware::GetHardwareUnit() : nullptr;
}

} // namespace

CSHAllInOneResults::CSHAllInOneResults(QWidget* parent, Qt::WindowFlags flags)
    : CSHCouplingResultsWindow(parent, flags)
    , m_bCardanBackgroundShown(false)
{
    Init();
}

CSHAllInOneResults::~CSHAllInOneResults() = default;

void CSHAllInOneResults::Init()
{
    // Starts false to match the normal background set two lines below, so the first cardan
    // coupling triggers the swap in UpdateResults.
    m_bCardanBackgroundShown = false;
    setupUi(this);
    SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(kAllInOneBackground));
    const QFont captionFont = CDSDisplayScheme::GetFont(kAllInOneSmallFont);
    PlaceAllInOneWidgets(this, captionFont);
}

// ---- Window --------------------------------------------------------------

void CSHAllInOneResults::WindowOpen()
{
    // The base open runs before the screen's own pictures and values are set.
    CJXWindow::WindowOpen();
    CSHTrainController* trains = AllInOneTrains();
    // With no train controller the horizontal-train pictures are used.
    const bool vertical = trains && trains->IsVerticalTrain();
    m_pLVerticalIcon->setPixmap(
        CDSDisplayScheme::GetPixmap(vertical ? kAllInOneVerticalTrainVerticalIcon : kAllInOneVerticalIcon));
    m_pLHorizontalIcon->setPixmap(
        CDSDisplayScheme::GetPixmap(vertical ? kAllInOneVerticalTrainHorizontalIcon : kAllInOneHorizontalIcon));
    // The controller's resolution update comes before UpdateResults, so the values are formatted
    // after it.
    SelectCouplingNavigation();
    if (trains)
        trains->UpdateResultsResolution();
    // Focus is taken so that joystick, numeric and hard keys reach this window.
    setFocus(Qt::OtherFocusReason);
    UpdateResults();
    ShowRotatedViewHint();
    ShowCouplingWarnings();
}

void CSHAllInOneResults::WindowClose()
{
    // Tolerance LEDs lit by UpdateToleranceLeds are switched off on leaving, since no other screen
    // is assumed to keep them.
    CJXWindow::WindowClose();
    if (CJXHardwareUnit* unit = AllInOneHardwareUnit())
        unit->SetLedsOff(LED_TOLERANCES);
}

void CSHAllInOneResults::OnLanguageChange()
{
    CJXWindow::OnLanguageChange();
    CSHTrainController* trains = AllInOneTrains();
    CBCoupling* document = AllInOneScreenCoupling();
    const bool dimensionsMissing = CSHTrainController::AreMeasurementDimensionsMissing(document);
    const int index = CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT);
    QString title;
    // A numbered title needs stepping to be possible and a current coupling index above 0;
    // otherwise one of the three unnumbered titles is used.
    if (trains && CanStepCouplings() && index > 0) {
        // The coupling number is built from the index halved, plus one: an index of 1 gives '1', 3
        // gives '2', 4 gives '3'.
        const QString number(QChar(ushort('1' + index / 2)));
        if (dimensionsMissing) {
            title = CITranslator::Str(3316).arg(number);
        } else if (IsLastMeasurementMove()) {
            title = CITranslator::Str(3277).arg(number);
        } else {
            QString left = CSHTrainController::GetMachineNameLetter(index / 2);
            QString right = CSHTrainController::GetMachineLetter(index / 2);
            // In a rotated view the left and right letters trade places so the title matches the
            // drawing.
            if (trains->IsViewRotated())
                qSwap(left, right);
            title = CITranslator::Str(3278).arg(number).arg(left).arg(right);
        }
    } else if (dimensionsMissing) {
        title = CITranslator::Str(2737);
    } else if (IsLastMeasurementMove()) {
        title = CITranslator::Str(3279);
    } else {
        title = CITranslator::Str(3280);
    }
    SetTitle(title);
    // Vertical trains get their own texts for the two direction captions.
    const bool vertical = trains && trains->IsVerticalTrain();
    m_pLHorizontalResult->setText(CITranslator::Str(vertical ? 2220 : 1807));
    m_pLVerticalResult->setText(CITranslator::Str(vertical ? 2219 : 1804));
    // The status line tells whether the train passes CheckTrainBeforeResults, the same check that
    // gates the jumps to the other result screens.
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(CSHTrainController::CheckTrainBeforeResults() ? 1787 : 1788));
    CJXWindow::OnLanguageChange();
}

void CSHAllInOneResults::OnUnitsChange()
{
    UpdateResults();
}

void CSHAllInOneResults::LimitWidgetSizes()
{
    CSHWindow::LimitWidgetSizes();
}

void CSHAllInOneResults::PaintWidget(QPainter& painter, const QRect& rect)
{
    CJXWindow::PaintWidget(painter, rect);
}

// ---- Refresh -------------------------------------------------------------

void CSHAllInOneResults::UpdateResults()
{
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DRAWN);
    CBCoupling* coupling = CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DRAWN);
    // Without a drawn train and coupling nothing is refreshed, and the previous values, icons and
    // LEDs stay as they were.
    if (!train || !coupling)
        return;
    const bool cardan = coupling->GetCouplingType() == kAllInOneCardan;
    // The background is replaced only when the coupling type crosses between cardan and
    // non-cardan; repeated refreshes of the same type leave it alone.
    if (cardan && !m_bCardanBackgroundShown) {
        SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(kAllInOneCardanBackground));
        m_bCardanBackgroundShown = true;
    } else if (!cardan && m_bCardanBackgroundShown) {
        SetBackgroundPixmap(CDSDisplayScheme::GetPixmap(kAllInOneBackground));
        m_bCardanBackgroundShown = false;
    }
    UpdateCouplingResults(coupling);
    UpdateResultIcons(coupling);
    UpdateStateIcons();
    UpdateToleranceLeds(coupling);
    // The title is rebuilt here because it depends on whether dimensions are missing and on the
    // coupling index, which both change with the results.
    OnLanguageChange();
    // Both drawings are only marked stale here; each one rebuilds its off-screen picture at its
    // next paint.
    m_pAllInOneVertical->Invalidate();
    m_pAllInOneHorizontal->Invalidate();
}

void CSHAllInOneResults::SetResultFont(bool small)
{
    // Applies one font to all four value labels, so if one long value needs the small font, every
    // value uses it.
    const QFont font = CDSDisplayScheme::GetFont(small ? kAllInOneSmallFont : kAllInOneLargeFont);
    for (QLabel* label : { m_pLVAngle, m_pLVOffset, m_pLHAngle, m_pLHOffset })
        label->setFont(font);
}

void CSHAllInOneResults::UpdateCouplingResults(CBCoupling* coupling)
{
    if (!coupling)
        return;
    // The large font is restored first; the lambda below may switch to the small font, and only a
    // value from this update can trigger it.
    SetResultFont(false);
    // This screen also blanks the values while dimensions are missing, and
    // fits long values in the smaller font.
    const bool usable = HasMeasurements() && !CSHTrainController::AreMeasurementDimensionsMissing(coupling);
    ShowCouplingValues(coupling, usable, m_pLHAngle, m_pLHOffset, m_pLVAngle, m_pLVOffset,
        [this](const QString& text, const QString& unitName) {
            const QString label
                = QStringLiteral("%1 %2").arg(text, CSHTrainController::GetShortLabel(unitName));
            // Any label above 8 characters switches all four to the small font for the rest of
            // this update. For example, "0.05 mm" has 7 characters and keeps the large font, while
            // "-0.125 mm" has 9 and switches.
            if (label.length() > kAllInOneLongText)
                SetResultFont(true);
            return label;
        });
}

void CSHAllInOneResults::UpdateResultIcons(CBCoupling* coupling)
{
    if (!coupling)
        return;
    const int format = coupling->GetCouplingFormat();
    // A format outside the known range leaves the sign pictures as they were.
    if (format < 0 || format > CBBaseCoupling::CF_ANGLE_OFFSET_RIGHT)
        return;
    const AllInOneSignPictures signs = AllInOneSigns(format);
    const bool measured = HasMeasurements();
    struct Row {
        EDirection direction;
        QLabel* first;
        QLabel* second;
    };
    const Row rows[2] = { { DIRECTION_X, m_pLHIcon1, m_pLHIcon2 }, { DIRECTION_Y, m_pLVIcon1, m_pLVIcon2 } };
    for (const Row& row : rows) {
        // Before any measurement the positive pictures are shown as placeholders.
        if (!measured) {
            row.first->setPixmap(AllInOnePicture(signs.firstPositive));
            row.second->setPixmap(AllInOnePicture(signs.secondPositive));
            continue;
        }
        QString firstText;
        QString secondText;
        double first = 0.0;
        double second = 0.0;
        if (!coupling->GetResultInCurrentUnits(
                row.direction, firstText, secondText, first, second, RESULT_MEASURED_TO_TARGET))
            continue;
        // A value of exactly 0 counts as positive.
        row.first->setPixmap(AllInOnePicture(first >= 0 ? signs.firstPositive : signs.firstNegative));
        row.second->setPixmap(AllInOnePicture(second >= 0 ? signs.secondPositive : signs.secondNegative));
    }
}

void CSHAllInOneResults::UpdateStateIcons()
{
    CSHTrainController* trains = AllInOneTrains();
    // With no train controller both state icons are hidden rather than shown as off.
    if (!trains) {
        m_pLIconThermal->hide();
        m_pLIconTargets->hide();
        return;
    }
    m_pLIconThermal->setPixmap(CDSDisplayScheme::GetPixmap(
        trains->HasThermalGrowthAtCurrentElement() ? kAllInOneThermalIcon : kAllInOneThermalOffIcon));
    m_pLIconTargets->setPixmap(CDSDisplayScheme::GetPixmap(
        trains->HasTargetsAtCurrentElement() ? kAllInOneTargetsIcon : kAllInOneTargetsOffIcon));
    m_pLIconThermal->show();
    m_pLIconTargets->show();
}

// ---- Menu ----------------------------------------------------------------

void CSHAllInOneResults::InitializeMenu(CJXMenu& menu)
{
    CSHTrainController* trains = AllInOneTrains();
    const bool trainChecked = CSHTrainController::CheckTrainBeforeResults();
    const bool measured = HasMeasurements();
    CBTrain* train = CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT);
    auto icon = [](long id) { return QIcon(CDSDisplayScheme::GetPixmap(id)); };
    // The soft foot item appears only for trains with fewer than 4 elements and no flange machine
    // beside the coupling.
    if (train && train->GetNumberOfElements() < 4 && !HasFlangeMachine())
        menu.AddItem(MENU_SOFT_FOOT_SCREEN, CITranslator::Str(2041), CITranslator::Str(2042), icon(0x04000023), 1, -1);
    if (trainChecked && measured)
        menu.AddItem(MENU_MOVE, CITranslator::Str(1793), CITranslator::Str(1794), icon(0x08009024), 0, 2);
    // Pipe strain is offered only after a checked train has no measurements and the last
    // measurement is not a move.
    if (trainChecked && !measured && CSHTrainController::IsLastMeasurementNotMove())
        menu.AddItem(MENU_PIPE_STRAIN, CITranslator::Str(3139), CITranslator::Str(3140), icon(0x08013009), 0, 3);
    if (trainChecked)
        menu.AddItem(MENU_FEET_RESULTS, CITranslator::Str(1791), CITranslator::Str(1792), icon(0x08009023), 0, 4);
    menu.AddItem(MENU_RESULTS_TABLE, CITranslator::Str(1789), CITranslator::Str(1790), icon(0x08009026), 0, 5);
    if (trains && CanStepCouplings())
        menu.AddItem(MENU_NEXT_COUPLING, CITranslator::Str(1824), CITranslator::Str(1825), icon(0x08009007), 0, 6);
    menu.AddItem(
        MENU_COUPLING_TOLERANCES, CITranslator::Str(2539), CITranslator::Str(2540), icon(0x08012004), 0, 7);
    if (HasFlangeMachine())
        menu.AddItem(
            MENU_FLANGE_CORRECTIONS, CITranslator::Str(3092), CITranslator::Str(3093), icon(0x08014008), 0, 8);
    if (trains && !trains->IsVerticalTrain())
        menu.AddItem(MENU_ROTATE_VIEW, CITranslator::Str(3543), CITranslator::Str(3544), icon(0x08009001), 0, 9);
    // The move item is made the default even when it was not added because nothing was measured.
    menu.SetDefaultItem(MENU_MOVE);
}

void CSHAllInOneResults::OnMenu(int command)
{
    // The two common screen commands are remapped onto this screen's own feet results and soft
    // foot jumps before the switch.
    if (command == kAllInOneMenuThirdScreen)
        command = MENU_FEET_RESULTS;
    else if (command == kAllInOneMenuFourthScreen)
        command = MENU_SOFT_FOOT_SCREEN;
    switch (command) {
    case MENU_SOFT_FOOT_SCREEN:
        SwitchTo(WINDOW_SOFT_FOOT, QVariant());
        break;
    case MENU_MOVE:
        slotJumpToMoveScreen();
        break;
    case MENU_PIPE_STRAIN:
        SwitchTo(WINDOW_PIPE_STRAIN_INFORMATION, QVariant());
        break;
    case MENU_FEET_RESULTS:
        GoToFeetResults(0);
        break;
    case MENU_RESULTS_TABLE:
        SwitchTo(WINDOW_RESULTS_TABLE, QVariant());
        break;
    case MENU_NEXT_COUPLING:
        StepCouplingAsDrawn(true);
        break;
    case MENU_COUPLING_TOLERANCES:
        // The tolerances screen is given the coupling results window as its parameter.
        SwitchTo(WINDOW_COUPLING_TOLERANCES, QVariant(int(WINDOW_COUPLING_RESULTS)));
        break;
    case MENU_FLANGE_CORRECTIONS:
        GoToFlangeCorrections();
        break;
    case MENU_ROTATE_VIEW:
        RotateView();
        break;
    default:
        // Commands not handled here go to the base window's menu handling.
        CSHWindow::OnMenu(command);
        break;
    }
}

// ---- Keys ----------------------------------------------------------------

bool CSHAllInOneResults::OnHardKey(int key)
{
    switch (key) {
    case WIDGET_KEY_HARD_FIRST:
        // The first hard key opens the dimensions only when they are missing; either way the key
        // counts as handled.
        if (CSHTrainController::AreMeasurementDimensionsMissing(AllInOneScreenCoupling()))
            SwitchTo(WINDOW_DIMENSIONS, QVariant(kAllInOneDimensionsFromEnter));
        return true;
    case WIDGET_KEY_HARD_FIRST + 1:
    case WIDGET_KEY_THIRD_SCREEN:
        GoToFeetResults(0);
        return true;
    default:
        return CSHWindow::OnHardKey(key);
    }
}

bool CSHAllInOneResults::OnJoystickLong(int key)
{
    CSHTrainController* trains = AllInOneTrains();
    // Without selection types, long presses are swallowed and do nothing.
    if (!trains || !trains->IsSelectionTypeAvailable())
        return true;
    // Only the first two long keys are mapped onto the plain joystick keys. For example,
    // WIDGET_KEY_JOYSTICK_LONG_FIRST + 1 becomes WIDGET_KEY_FIRST + 1, which steps forward to the
    // next coupling.
    if (key == WIDGET_KEY_JOYSTICK_LONG_FIRST || key == WIDGET_KEY_JOYSTICK_LONG_FIRST + 1)
        OnJoystick(key - WIDGET_KEY_JOYSTICK_LONG_FIRST + WIDGET_KEY_FIRST);
    return true;
}

// ---- Stepping and jumps --------------------------------------------------

int CSHAllInOneResults::DimensionsParameter(int window) const
{
    // The base returns WINDOW_FEET_RESULTS for every window; here the requested window is passed
    // through unchanged.
    return window;
}

void CSHAllInOneResults::AfterCouplingStep()
{
    // When CheckCouplingResults returns true, no refresh or warning follows here.
    if (CheckCouplingResults())
        return;
    UpdateResults();
    ShowCouplingWarnings();
}
