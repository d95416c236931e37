/*
 * Runs the tolerance screen for the coupling the train controller currently has selected. The
 * screen is an enable/disable button placed inside an embedded tolerances control, plus a context
 * menu. The coupling is fetched again from the controller singleton on every call, so after
 * stepping to another coupling, every method works on the new one. SetToleranceEnabled is the one
 * place that keeps the button's look, the coupling's flag and the control's dimming in step;
 * opening, stepping, menu commands and edits all go through it. The title depends on the tolerance
 * type and the coupling's position, so OnLanguageChange is rerun after each change to either.
 */
#include "apps/shaft/setup/CSHCouplingTolerances.h"

#include "apps/shaft/setup/CSHToleranceTablePrintout.h"

#include "apps/shaft/results/CSHCouplingTolerancesControl.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXButton.h"
#include "frame/widgets/CJXEnableDisableButton.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/train/CBCoupling.h"
#include "translate/CITranslator.h"

#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QVariant>

namespace {

// Shown for the coupling-length notice in CheckCouplingLength; the longer value below is handed to
// the printout.
const int kTolerancesHintSeconds = 10;
const int kTolerancesLongHintSeconds = 15;
// Profile key read by TolerancesSymmetric and written by OnMenu: 0 is stored for symmetrical user
// values and 1 for separate directions.
const char* const kTolerancesSymmetryKey = "SH_USER_TOLERANCE_NONSYMMETRICAL";

CSHTrainController* TolerancesTrains()
{
    return CJXSingleton<CSHTrainController>::GetInstance();
}

// Null when the controller is absent; callers test it before touching the coupling.
CBCoupling* TolerancesCoupling()
{
    return TolerancesTrains() ? CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT)
                              : nullptr;
}

QIcon TolerancesIcon(long id)
{
    return QIcon(CDSDisplayScheme::GetPixmap(id));
}

// True when there is no profile, when the key cannot be read, or when it reads 0; only a readable
// nonzero value means separate directions. For example, a stored 1 gives false, so the menu offers
// the symmetrical entry.
bool TolerancesSymmetric()
{
    if (!CSAApplicationProfile::CheckInstance())
        return true;
    int value = 0;
    return !CSAApplicationProfile::GetInstance()->GetParam(kTolerancesSymmetryKey, value) || value == 0;
}

} // namespace

// The control sits 20 pixels down. The button is created as the control's child, so it is placed
// in the control's coordinates and goes away with the control.
CSHCouplingTolerances::CSHCouplingTolerances(QWidget* parent, Qt::WindowFlags flags)
    : CSHWindow(parent, flags)
    , m_pControl(new CSHCouplingTolerancesControl(this, {}))
    , m_pPBEnableButton(nullptr)
{
    setObjectName(QStringLiteral("CSHCouplingTolerances"));
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    m_pControl->setObjectName(QStringLiteral("m_pControl"));
    m_pControl->setGeometry(0, 20, 320, 200);
    m_pPBEnableButton = new CJXEnableDisableButton(m_pControl, "m_pPBEnableButton");
    m_pPBEnableButton->setObjectName(QStringLiteral("m_pPBEnableButton"));
    // The enabled pixmap also sizes the button; if it is null, the button keeps its default size.
    const QPixmap enabled = CDSDisplayScheme::GetPixmap(0x08008008);
    m_pPBEnableButton->SetEnableDisablePixmaps(
        enabled, CDSDisplayScheme::GetPixmap(0x08008007), CDSDisplayScheme::GetPixmap(0x08008009));
    m_pPBEnableButton->move(67, 79);
    if (!enabled.isNull())
        m_pPBEnableButton->resize(enabled.size());
    m_pPBEnableButton->SetTextRect(QRect(1, 0, 200, 44));
    // Editing a value and changing the tolerance type in the control both come back here, so the
    // title and the enable state can follow them.
    connect(m_pControl, &CJXBDimensionsControl::signalDimensionModified, this,
        &CSHCouplingTolerances::slotDimensionModified);
    connect(m_pControl, &CSHCouplingTolerancesControl::signalToleranceTypeChanged, this,
        &CSHCouplingTolerances::slotToleranceTypeChanged);
    // Moving focus forward or back out of the button hands the direction to the control's table
    // tolerances.
    connect(m_pPBEnableButton, &CJXButton::signalFocusedNextPrevChild, this,
        &CSHCouplingTolerances::slotFocusedNextPrevChild);
    connect(m_pPBEnableButton, &QAbstractButton::clicked, this, &CSHCouplingTolerances::slotEnableButtonClicked);
}

CSHCouplingTolerances::~CSHCouplingTolerances() = default;

// Each of the three parts is skipped on its own when missing, so the button still updates when
// there is no coupling. The control is dimmed when tolerances are off.
void CSHCouplingTolerances::SetToleranceEnabled(bool on)
{
    if (m_pPBEnableButton) {
        m_pPBEnableButton->SetEnabledFlag(on);
        // The label text and the hint text each pick one of two text ids by the new state.
        m_pPBEnableButton->setText(CITranslator::Str(on ? 2925 : 2926));
        m_pPBEnableButton->SetHintText(CITranslator::Str(on ? 2927 : 2928));
        m_pPBEnableButton->update();
    }
    if (CBCoupling* coupling = TolerancesCoupling())
        coupling->SetToleranceEnabled(on);
    if (m_pControl)
        m_pControl->SetDimMode(!on);
}

// Reads the model, not the button, so it is false whenever no coupling is selected.
bool CSHCouplingTolerances::IsToleranceEnabled() const
{
    CBCoupling* coupling = TolerancesCoupling();
    return coupling && coupling->IsToleranceEnabled();
}

void CSHCouplingTolerances::FocusControl()
{
    if (!m_pControl)
        return;
    m_pControl->FocusToleranceField();
    m_pControl->setFocus(Qt::OtherFocusReason);
}

// The writes made while opening, including SetToleranceEnabled writing the coupling's own flag
// back, fall between SaveModifiedState and RestoreModifiedState. The restore has to come after the
// last of them.
void CSHCouplingTolerances::WindowOpen()
{
    CSHTrainController::SaveModifiedState();
    CJXWindow::WindowOpen();
    SelectCouplingNavigation();
    OnLanguageChange();
    // Syncs the button and the dimming from the stored flag rather than from whatever the button
    // last showed.
    if (CBCoupling* coupling = TolerancesCoupling())
        SetToleranceEnabled(coupling->IsToleranceEnabled());
    if (m_pControl) {
        m_pControl->FocusToleranceField();
        m_pControl->UpdateControl();
        m_pControl->SetFocusInLoop(false);
        m_pControl->setFocus(Qt::OtherFocusReason);
    }
    CSHTrainController::RestoreModifiedState();
    // The hint comes after the restore, so it is outside the bracket.
    ShowRotatedViewHint();
}

void CSHCouplingTolerances::WindowClose()
{
    // Leaving with tolerances on but no user values entered falls back to the built-in table. The
    // modified state is then restored so that this fallback follows the same restore as opening.
    // This runs before the base close.
    if (m_pControl && CSHCouplingTolerancesControl::IsFirstCouplingToleranceEnabled()
        && !m_pControl->HasToleranceValues()) {
        CSHTrainController::SetToleranceType(TolerancesCoupling(), CBTolerance::TOLERANCE_TABLE);
        CSHTrainController::RestoreModifiedState();
    }
    CJXWindow::WindowClose();
}

void CSHCouplingTolerances::OnLanguageChange()
{
    CJXWindow::OnLanguageChange();
    CSHTrainController* trains = TolerancesTrains();
    CBCoupling* coupling = TolerancesCoupling();
    // Without a coupling or its tolerance, the base class's title is left in place.
    if (!trains || !coupling || !coupling->GetTolerance())
        return;
    const bool numbered = trains->IsSelectionTypeAvailable();
    // Coupling indices are halved. For example, index 1 gives '1' and index 3 gives '2' ('1' + 3/2
    // = '1' + 1).
    const QChar number('1' + CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT) / 2);
    // Four title texts: table or user values, each with or without the coupling number, which is
    // shown only when selection is available.
    if (coupling->GetToleranceType() == CBTolerance::TOLERANCE_TABLE)
        SetTitle(numbered ? CITranslator::Str(2522).arg(number) : CITranslator::Str(2523));
    else
        SetTitle(numbered ? CITranslator::Str(3266).arg(number) : CITranslator::Str(3267));
}

bool CSHCouplingTolerances::OnHardKey(int key)
{
    // This key goes back to the previous screen with no parameter; every other key is left to
    // CSHWindow.
    if (key == WIDGET_KEY_HARD_FIRST + 1) {
        SwitchToPrevious(QVariant());
        return true;
    }
    return CSHWindow::OnHardKey(key);
}

bool CSHCouplingTolerances::OnJoystickLong(int key)
{
    CSHTrainController* trains = TolerancesTrains();
    // When there is nothing to select, every long joystick key is consumed here and none reaches
    // the caller's fallback.
    if (!trains || !trains->IsSelectionTypeAvailable())
        return true;
    if (key != WIDGET_KEY_JOYSTICK_LONG_FIRST && key != WIDGET_KEY_JOYSTICK_LONG_FIRST + 1)
        return false;
    // The key one past the first steps forward; the first steps back.
    StepCoupling(key == WIDGET_KEY_JOYSTICK_LONG_FIRST + 1);
    return true;
}

void CSHCouplingTolerances::StepCoupling(bool next)
{
    CSHTrainController* trains = TolerancesTrains();
    if (!trains || !trains->IsSelectionTypeAvailable())
        return;
    // The picture runs the other way while the view is rotated.
    if (trains->IsViewRotated())
        next = !next;
    if (next)
        trains->SelectNextElementCyclic();
    else
        trains->SelectPreviousElementCyclic();
    // Checks the coupling that is current after the step. If it sends the user to the dimensions
    // screen, this screen is not refreshed.
    if (CheckCouplingLength())
        return;
    // Re-reading the new coupling's flag re-syncs the button and the dimming for it.
    SetToleranceEnabled(IsToleranceEnabled());
    OnLanguageChange();
    if (m_pControl) {
        m_pControl->UpdateControl();
        FocusControl();
    }
}

bool CSHCouplingTolerances::CheckCouplingLength()
{
    CBCoupling* coupling = TolerancesCoupling();
    if (!coupling)
        return false;
    const CBBaseCoupling::ECouplingType type = coupling->GetCouplingType();
    // Only cardan and spacer couplings need a length. Every other type, and a missing coupling,
    // returns false at once.
    if (type != CBBaseCoupling::CT_CARDAN && type != CBBaseCoupling::CT_SPACER)
        return false;
    if (coupling->GetCouplingLength().IsDefined())
        return false;
    CJXMessageBox::Info(this, tr("Please enter coupling length before switching to another coupling."),
        kTolerancesHintSeconds, false);
    // Passes this screen's own id as the parameter. The dimensions screen treats such a window as
    // the one to return to once the length is entered.
    SwitchTo(WINDOW_DIMENSIONS, QVariant(WINDOW_ID));
    return true;
}

void CSHCouplingTolerances::InitializeMenu(CJXMenu& menu)
{
    CBCoupling* coupling = TolerancesCoupling();
    // The on/off entry mirrors the coupling's state, so exactly one of the two is added.
    if (IsToleranceEnabled())
        menu.AddItem(MENU_TOLERANCES_OFF, CITranslator::Str(3270), CITranslator::Str(3271),
            TolerancesIcon(0x04003005), 0x04003005, 1);
    else
        menu.AddItem(MENU_TOLERANCES_ON, CITranslator::Str(3268), CITranslator::Str(3269),
            TolerancesIcon(0x04003004), 0x04003004, 1);
    // User-value entries appear only when the coupling has a tolerance that is not the table;
    // otherwise the entry that switches to user values is offered.
    const bool user = coupling && coupling->GetTolerance()
        && coupling->GetToleranceType() != CBTolerance::TOLERANCE_TABLE;
    if (user) {
        menu.AddItem(
            MENU_TABLE, CITranslator::Str(2539), CITranslator::Str(3272), TolerancesIcon(0x08009032), 0x08009032, 2);
        // Offers the opposite of the stored symmetry: separate directions while symmetric,
        // symmetrical otherwise.
        if (TolerancesSymmetric())
            menu.AddItem(MENU_SEPARATE_DIRECTIONS, CITranslator::Str(3515), CITranslator::Str(3516),
                TolerancesIcon(0x08009036), 0x08009036, 3);
        else
            menu.AddItem(MENU_SYMMETRICAL, CITranslator::Str(3517), CITranslator::Str(3518),
                TolerancesIcon(0x08009037), 0x08009037, 3);
    } else {
        menu.AddItem(MENU_USER_VALUES, CITranslator::Str(3273), CITranslator::Str(3274), TolerancesIcon(0x0900E037),
            0x0900E037, 4);
    }
    menu.AddItem(MENU_PRINT, CITranslator::Str(2518), CITranslator::Str(2519), TolerancesIcon(0x04002002),
        0x04002002, 5);
    menu.AddItem(MENU_DIMENSIONS, CITranslator::Str(1777), CITranslator::Str(1778), TolerancesIcon(0x08009003),
        0x08009003, 6);
    CSHTrainController* trains = TolerancesTrains();
    // Next coupling is offered only when the controller allows selection, matching the guard in
    // StepCoupling.
    if (trains && trains->IsSelectionTypeAvailable())
        menu.AddItem(MENU_NEXT_COUPLING, CITranslator::Str(1824), CITranslator::Str(1825),
            TolerancesIcon(0x0800901A), 0x0800901A, 7);
}

void CSHCouplingTolerances::OnMenu(int command)
{
    switch (command) {
    case MENU_TOLERANCES_ON:
        SetToleranceEnabled(true);
        FocusControl();
        return;
    // With tolerances off the control is dimmed, so focus goes to the button instead.
    case MENU_TOLERANCES_OFF:
        SetToleranceEnabled(false);
        if (m_pPBEnableButton)
            m_pPBEnableButton->setFocus(Qt::OtherFocusReason);
        return;
    case MENU_TABLE:
    case MENU_USER_VALUES:
        // The table entry sets the table type; the user-values entry sets maximum values.
        if (CBCoupling* coupling = TolerancesCoupling())
            CSHTrainController::SetToleranceType(
                coupling, command == MENU_TABLE ? CBTolerance::TOLERANCE_TABLE : CBTolerance::TOLERANCE_MAX_VALUE);
        // Enabled tolerances get focus; disabled ones only have their contents invalidated, so the
        // dimmed control is redrawn.
        if (m_pControl) {
            if (IsToleranceEnabled()) {
                FocusControl();
            } else {
                m_pControl->InvalidateContents();
            }
        }
        // The title changes with the tolerance type.
        OnLanguageChange();
        return;
    case MENU_SYMMETRICAL:
    case MENU_SEPARATE_DIRECTIONS:
        // Without a profile nothing is stored, but the symmetry is still applied to all couplings
        // from whatever they read.
        if (CSAApplicationProfile::CheckInstance()) {
            CSAApplicationProfile::GetInstance()->SetParam(
                kTolerancesSymmetryKey, command == MENU_SYMMETRICAL ? 0 : 1);
            CSAApplicationProfile::GetInstance()->StoreAllChangedParams();
        }
        CSHTrainController::ApplyToleranceSymmetryToAllCouplings();
        if (m_pControl)
            m_pControl->UpdateControl();
        return;
    case MENU_PRINT:
        PrintToleranceTable();
        return;
    case MENU_DIMENSIONS:
    // Both dimension entries switch with no parameter, unlike CheckCouplingLength, so the
    // dimensions screen has no window to return to.
    case MENU_COMMON_DIMENSIONS:
        SwitchTo(WINDOW_DIMENSIONS, QVariant());
        return;
    case MENU_NEXT_COUPLING:
        StepCoupling(true);
        return;
    default:
        CSHWindow::OnMenu(command);
    }
}

void CSHCouplingTolerances::slotDimensionModified(int)
{
    if (!m_pControl)
        return;
    // Editing a value while tolerances are off switches them on first; the values are stored in
    // either case.
    if (!CSHCouplingTolerancesControl::IsFirstCouplingToleranceEnabled()) {
        SetToleranceEnabled(true);
        m_pControl->InvalidateContents();
    }
    m_pControl->StoreTolerances();
}

void CSHCouplingTolerances::slotFocusedNextPrevChild(bool a_bNext)
{
    if (m_pControl)
        m_pControl->SetTableTolerances(a_bNext);
}

void CSHCouplingTolerances::slotEnableButtonClicked()
{
    if (!m_pPBEnableButton)
        return;
    // Toggles from the model's state, then takes focus or invalidates the contents by the new
    // state.
    SetToleranceEnabled(!IsToleranceEnabled());
    if (!m_pControl)
        return;
    if (IsToleranceEnabled())
        FocusControl();
    else
        m_pControl->InvalidateContents();
}

void CSHCouplingTolerances::slotToleranceTypeChanged() { OnLanguageChange(); }

void CSHCouplingTolerances::ShowFinishedPrintMessage() { CSHToleranceTablePrintout::ShowFinishedPrintMessage(this); }

void CSHCouplingTolerances::slotShowFinishedMessage() { CSHToleranceTablePrintout::ShowFinishedInternalMessage(this); }

void CSHCouplingTolerances::PrintToleranceTable()
{
    const CSHToleranceTablePrintout::EOutcome outcome = CSHToleranceTablePrintout::Print(
        this, CSHToleranceTablePrintout::POWER_SWITCH_ON, kTolerancesLongHintSeconds);
    // Only the two printed outcomes schedule a message, after the printout's delay. An internal
    // print uses its own message slot, and any other outcome shows nothing here.
    if (outcome == CSHToleranceTablePrintout::PRINTED || outcome == CSHToleranceTablePrintout::PRINTED_INTERNAL)
        QTimer::singleShot(CSHToleranceTablePrintout::s_iFinishedDelayMs, this,
            outcome == CSHToleranceTablePrintout::PRINTED_INTERNAL ? &CSHCouplingTolerances::slotShowFinishedMessage
                                                                   : &CSHCouplingTolerances::ShowFinishedPrintMessage);
}
