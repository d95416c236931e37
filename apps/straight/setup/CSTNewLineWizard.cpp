/*
 * Collects the length, interval and point count of a new line on three cards and keeps them
 * consistent. Each accepted edit on a card runs one of the three derivations, which fill in or
 * recompute the other two values. The two static validators check a candidate against whichever
 * values are already set. Proceed runs CreateLine, which needs all three values, builds the grid
 * through the grid controller, resets the views and switches window. Cancel asks first whenever
 * any value was entered.
 */
#include "apps/straight/setup/CSTNewLineWizard.h"

#include "apps/straight/app/CSTResultsWindow.h"
#include "apps/straight/app/CSTSetupWindow.h"
#include "apps/straight/app/CSTWindowManager.h"
#include "apps/straight/setup/CSTButtonBar.h"
#include "apps/straight/setup/CSTCardButton.h"
#include "apps/straight/setup/CSTCardWidget.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXApplication.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWResultsParameters.h"
#include "levelmodel/CBWSingleLineGrid.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEFileController.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewSingleLine.h"
#include "translate/CITranslator.h"

#include <QIcon>
#include <QMetaObject>
#include <QVariant>

#include <climits>
#include <cmath>

namespace {

// Passed as the timeout of every message box here except the Back notice in LeaveWithNewGrid.
const int kWizardDefaultTimeout = -1;
// The business setting of the largest number of points of a line.
const long kWizardMaximumPointsSetting = 9;

// Stores a number in the display unit with no entered text.
void WizardSet(CBValue& value, double number)
{
    value.SetValueAndString(number, QString());
}

// round(x) of the derivations, as a count that stays within int.
unsigned WizardPointCount(double intervals)
{
    // Rounds half up and adds one, because a line with k intervals has k + 1 points: intervals
    // 3.33 gives floor(3.83) + 1 = 4 points.
    const double count = std::floor(intervals + 0.5) + 1.0;
    // A negative or NaN quotient, such as 0/0, fails this test and gives zero points.
    if (!(count >= 0.0))
        return 0;
    // Clamped so the later conversion to int in WizardPointsValid cannot overflow.
    return count >= double(INT_MAX) ? unsigned(INT_MAX) : unsigned(count);
}

bool WizardPointsValid(unsigned count, QString& message)
{
    // ValidatePointsOnCreation takes an int pointer, and anything it writes back into n is not
    // returned to the caller.
    int n = int(count);
    return CBWSingleLineGrid::ValidatePointsOnCreation(&n, nullptr, message);
}

} // namespace

void Ui_CSTNewLineWizard::setupUi(CSTWindow* CSTNewLineWizard)
{
    SetUpWizardForm(CSTNewLineWizard, QStringLiteral("CSTNewLineWizard"));
    retranslateUi(CSTNewLineWizard);
    // Connects this window's slots whose names follow Qt's on_<object>_<signal> pattern.
    QMetaObject::connectSlotsByName(CSTNewLineWizard);
}

// Nothing to translate here: the title and card labels are set in OnLanguageChange and
// UpdateCardLabels.
void Ui_CSTNewLineWizard::retranslateUi(CSTWindow*) { }

CSTNewLineWizard::CSTNewLineWizard(QWidget* pParent)
    : CLVNewGridWizard<CSTWindow, CSTCardWidget, CSTButtonBar>(pParent, Qt::WindowFlags())
{
    Init();
}

CSTNewLineWizard::~CSTNewLineWizard() = default;

void CSTNewLineWizard::Init()
{
    setupUi(this);
    // The count is shown with no unit, unlike the length and the interval.
    m_NumberOfPoints.SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
    m_Length.SetValidateMethod(&CBWSingleLineGrid::ValidateLength, this);
    // The wizard is passed as the context, so the static validators can read the other two values
    // through it.
    m_PointsInterval.SetValidateMethod(&CSTNewLineWizard::ValidatorOfPointsInterval, this);
    m_NumberOfPoints.SetValidateMethod(&CSTNewLineWizard::ValidatorOfNumberOfPoints, this);
    m_pWizardView->AddCard(
        CARD_LENGTH, 0x09001010, 0x0900100F, 0x09001011, FormatValue(m_Length), CITranslator::Str(5195));
    m_pWizardView->AddCard(CARD_INTERVAL, 0x0900100A, 0x09001009, 0x0900100B, FormatValue(m_PointsInterval),
        CITranslator::Str(5196));
    m_pWizardView->AddCard(CARD_POINTS, 0x0900100D, 0x0900100C, 0x0900100E, FormatValue(m_NumberOfPoints),
        CITranslator::Str(5197));
    // Every card starts empty; WindowOpen and the Clear menu command do the same again later.
    SetAllUndefined();
}

void CSTNewLineWizard::SetAllUndefined()
{
    m_Length.SetUndefined();
    m_NumberOfPoints.SetUndefined();
    m_PointsInterval.SetUndefined();
}

void CSTNewLineWizard::UpdateCardLabels()
{
    // Runs after every edit request and every language change, so the labels always show the
    // stored values.
    m_pWizardView->SetCardText(CARD_LENGTH, FormatValue(m_Length));
    m_pWizardView->SetCardText(CARD_INTERVAL, FormatValue(m_PointsInterval));
    m_pWizardView->SetCardText(CARD_POINTS, FormatValue(m_NumberOfPoints));
}

bool CSTNewLineWizard::AreAllValuesDefined() const
{
    return m_Length.IsDefined() && m_NumberOfPoints.IsDefined() && m_PointsInterval.IsDefined();
}

bool CSTNewLineWizard::HasEnteredValues() const
{
    // CancelWizard uses this to decide whether to ask before leaving.
    return m_Length.IsDefined() || m_NumberOfPoints.IsDefined() || m_PointsInterval.IsDefined();
}

// value points to the candidate double. An undefined candidate is accepted so a card can be
// cleared. Otherwise the candidate is truncated toward zero and checked against the grid's point
// rules. It is then checked against the interval when only the interval is known, and against a
// zero length.
bool CSTNewLineWizard::ValidatorOfNumberOfPoints(void* value, void* context, QString& message)
{
    message.clear();
    if (!value || !context)
        return false;
    CSTNewLineWizard* wizard = static_cast<CSTNewLineWizard*>(context);
    const double candidate = *static_cast<double*>(value);
    if (candidate == CJXUnit::UNDEFINED_VALUE)
        return true;
    const double truncated = std::trunc(candidate);
    // The double is clamped before the int conversion, which would be undefined outside the int
    // range.
    int n = truncated >= double(INT_MAX) ? INT_MAX : truncated <= double(INT_MIN) ? INT_MIN : int(truncated);
    if (!CBWSingleLineGrid::ValidatePointsOnCreation(&n, nullptr, message))
        return false;
    // The length that would follow must itself be a valid length: with interval 2 and 6 points, 10
    // is checked.
    if (!wizard->m_Length.IsDefined() && wizard->m_PointsInterval.IsDefined()) {
        QString lengthMessage;
        if (!wizard->m_Length.Validate(lengthMessage, (n - 1) * wizard->m_PointsInterval.GetUnitValue())) {
            message = CITranslator::Str(5203);
            return false;
        }
    }
    // A zero length allows one point only, which matches OnLengthEdited forcing one point for a
    // zero length.
    if (wizard->m_Length.IsDefined() && wizard->m_Length.GetUnitValue() == 0.0 && n > 1) {
        message = CITranslator::Str(5407);
        return false;
    }
    return true;
}

bool CSTNewLineWizard::ValidatorOfPointsInterval(void* value, void* context, QString& message)
{
    message.clear();
    if (!value || !context)
        return false;
    CSTNewLineWizard* wizard = static_cast<CSTNewLineWizard*>(context);
    // An interval obeys the same rules as a length, before any cross-check.
    if (!CBWSingleLineGrid::ValidateLength(value, nullptr, message))
        return false;
    const double candidate = *static_cast<double*>(value);
    // As with the count, the length derived from candidate × (count − 1) is checked when only the
    // count is known.
    if (!wizard->m_Length.IsDefined() && wizard->m_NumberOfPoints.IsDefined()) {
        const double n = std::trunc(wizard->m_NumberOfPoints.GetUnitValue());
        QString lengthMessage;
        if (!wizard->m_Length.Validate(lengthMessage, candidate * (n - 1))) {
            message = CITranslator::Str(5204);
            return false;
        }
    }
    return true;
}

// Recomputes the interval and count from a new length. A zero length means one point and a zero
// interval. A known count wins over a known interval unless the count is 1 or the interval exceeds
// the length; either of those gives 2 points spanning the whole length.
bool CSTNewLineWizard::OnLengthEdited()
{
    if (!m_Length.IsDefined())
        return true;
    const double length = m_Length.GetUnitValue();
    if (length == 0.0) {
        WizardSet(m_PointsInterval, 0.0);
        WizardSet(m_NumberOfPoints, 1.0);
        return true;
    }
    if (!m_PointsInterval.IsDefined()) {
        if (!m_NumberOfPoints.IsDefined())
            return true;
        // One point cannot span a nonzero length, so the count becomes 2 before the division.
        if (m_NumberOfPoints.GetUnitValue() == 1.0)
            WizardSet(m_NumberOfPoints, 2.0);
        // For example, length 12 with 4 points gives interval 4.
        WizardSet(m_PointsInterval, length / (m_NumberOfPoints.GetUnitValue() - 1.0));
        return true;
    }
    const double interval = m_PointsInterval.GetUnitValue();
    if (m_NumberOfPoints.IsDefined()) {
        if (m_NumberOfPoints.GetUnitValue() == 1.0 || interval > length) {
            WizardSet(m_NumberOfPoints, 2.0);
            WizardSet(m_PointsInterval, length);
        } else {
            WizardSet(m_PointsInterval, length / (m_NumberOfPoints.GetUnitValue() - 1.0));
        }
        return true;
    }
    if (interval > length) {
        WizardSet(m_NumberOfPoints, 2.0);
        WizardSet(m_PointsInterval, length);
        return true;
    }
    // Here the length is nonzero, so a zero interval makes the quotient 1, which gives 2 points.
    unsigned n = WizardPointCount(length / (interval == 0.0 ? length : interval));
    QString message;
    double newLength = length;
    if (!WizardPointsValid(n, message)) {
        CJXMessageBox::Info(this, message, kWizardDefaultTimeout, false);
        // The -1 start value, and any setting of 1 or less, fall back to MAXIMUM_POINTS.
        long maximum = -1;
        CBBusinessSettings::GetInstance()->GetSetting(kWizardMaximumPointsSetting, maximum);
        n = unsigned(maximum > 1 ? maximum : CBWSingleLineGrid::MAXIMUM_POINTS);
        // The length shrinks to fit the capped count: interval 0.5 with at most 100 points gives
        // length 49.5.
        newLength = interval * (n - 1);
        WizardSet(m_Length, newLength);
    }
    WizardSet(m_NumberOfPoints, n);
    // The interval is re-spread so the points divide the length evenly: length 10 with interval 3
    // gives 4 points at 3.333.
    WizardSet(m_PointsInterval, newLength / (n - 1));
    return true;
}

// Recomputes the length or the count from a new interval. Returns false only when the rounded
// count breaks the point rules. In that case the interval is taken back from the known count, or
// cleared, and the card does not advance.
bool CSTNewLineWizard::OnPointsIntervalEdited()
{
    if (!m_PointsInterval.IsDefined())
        return true;
    const double interval = m_PointsInterval.GetUnitValue();
    if (interval == 0.0) {
        WizardSet(m_NumberOfPoints, 1.0);
        WizardSet(m_Length, 0.0);
        return true;
    }
    const bool pointsDefined = m_NumberOfPoints.IsDefined();
    // Read even when undefined; it is used only on paths where pointsDefined holds.
    const double points = m_NumberOfPoints.GetUnitValue();
    if (!pointsDefined) {
        if (!m_Length.IsDefined())
            return true;
        if (m_Length.GetUnitValue() == 0.0) {
            WizardSet(m_NumberOfPoints, 2.0);
            WizardSet(m_Length, interval);
            return true;
        }
    }
    // A single point cannot have a nonzero interval, so the line grows to two points one interval
    // apart.
    if (pointsDefined && points == 1.0) {
        WizardSet(m_NumberOfPoints, 2.0);
        WizardSet(m_Length, interval);
        return true;
    }
    const double length = m_Length.GetUnitValue();
    // A line of zero length with several points gets its length from the
    // interval: dividing it into no intervals has no result.
    if (pointsDefined && (!m_Length.IsDefined() || length == 0.0)) {
        WizardSet(m_Length, interval * (points - 1.0));
        return true;
    }
    // With a length from here on, an interval longer than the line is cut down to the whole length
    // between two points.
    if (interval > length) {
        WizardSet(m_NumberOfPoints, 2.0);
        WizardSet(m_PointsInterval, length);
        return true;
    }
    // Both length and interval are nonzero here, so the quotient is finite.
    const unsigned n = WizardPointCount(length / interval);
    QString message;
    if (WizardPointsValid(n, message)) {
        WizardSet(m_NumberOfPoints, n);
        WizardSet(m_PointsInterval, length / (n - 1));
        return true;
    }
    CJXMessageBox::Info(this, message, kWizardDefaultTimeout, false);
    if (pointsDefined)
        WizardSet(m_PointsInterval, length / (points - 1.0));
    else
        m_PointsInterval.SetUndefined();
    return false;
}

// Recomputes from a new count. One point always means zero length and zero interval. With both
// length and interval known, the length is kept and the interval recomputed: length 10 with 5
// points gives 2.5. With both of them zero, the count falls back to 1 and the card does not
// advance.
bool CSTNewLineWizard::OnNumberOfPointsEdited()
{
    if (!m_NumberOfPoints.IsDefined())
        return true;
    const double points = m_NumberOfPoints.GetUnitValue();
    if (points == 1.0) {
        WizardSet(m_NumberOfPoints, 1.0);
        WizardSet(m_Length, 0.0);
        WizardSet(m_PointsInterval, 0.0);
        return true;
    }
    if (!m_PointsInterval.IsDefined()) {
        if (!m_Length.IsDefined())
            return true;
        WizardSet(m_PointsInterval, m_Length.GetUnitValue() / (points - 1.0));
        // A zero length spread over several points gives a zero interval, which only one point can
        // have.
        if (m_PointsInterval.GetUnitValue() == 0.0)
            WizardSet(m_NumberOfPoints, 1.0);
        return true;
    }
    const double interval = m_PointsInterval.GetUnitValue();
    if (!m_Length.IsDefined()) {
        const double length = (points - 1.0) * interval;
        QString message;
        // A derived length that is not valid leaves the length empty and keeps the card in place.
        if (!m_Length.Validate(message, length))
            return false;
        WizardSet(m_Length, length);
        if (m_Length.GetUnitValue() == 0.0)
            WizardSet(m_NumberOfPoints, 1.0);
        return true;
    }
    const double length = m_Length.GetUnitValue();
    if (interval != 0.0 && length == 0.0) {
        WizardSet(m_Length, interval * (points - 1.0));
        return true;
    }
    if (interval == 0.0 && length == 0.0) {
        WizardSet(m_NumberOfPoints, 1.0);
        return false;
    }
    WizardSet(m_PointsInterval, length / (points - 1.0));
    return true;
}

void CSTNewLineWizard::EditCard(int card, int key, const QPoint& position)
{
    CBValue* value = nullptr;
    int title = 0;
    switch (card) {
    case CARD_LENGTH:
        value = &m_Length;
        title = 5201;
        break;
    case CARD_INTERVAL:
        value = &m_PointsInterval;
        title = 5202;
        break;
    case CARD_POINTS:
        value = &m_NumberOfPoints;
        title = 5200;
        break;
    default:
        return;
    }
    // The popup edits the chosen value in place, under the translated title of its card.
    CJXBValueEditorPopup editor(this);
    // Centred when it is shown, at its final size, and kept on the screen.
    editor.SetCenterPoint(position);
    // A nonzero key is sent to the popup before editing, so the key that opened the edit becomes
    // its first input.
    if (key != 0)
        CJXWidgetInterface::SendKeyEvent(&editor, key, 1);
    // When EditValue returns false, no derivation runs and the card does not advance.
    if (!editor.EditValue(*value, CITranslator::Str(title), false))
        return;
    bool advance = true;
    switch (card) {
    case CARD_LENGTH:
        advance = OnLengthEdited();
        break;
    case CARD_INTERVAL:
        advance = OnPointsIntervalEdited();
        break;
    default: {
        // The count is truncated to a whole number and its text rewritten to match: 4.7 becomes 4,
        // shown as "4".
        const double whole = std::trunc(m_NumberOfPoints.GetUnitValue());
        m_NumberOfPoints.SetValueAndString(whole, QString::number(whole, 'f', 0));
        advance = OnNumberOfPointsEdited();
        break;
    }
    }
    if (advance)
        m_pWizardView->SelectNextCard();
}

void CSTNewLineWizard::slotEditRequest(int iCard, int iKey)
{
    // The card label's global position is mapped into this window and used as the centre of the
    // editor popup.
    const QPoint position = mapFromGlobal(m_pWizardView->GetCardLabelPosition(iCard));
    // Clear empties only the chosen value and runs no derivation, so the other two stay as they
    // were.
    if (iKey == WIDGET_KEY_CLEAR) {
        switch (iCard) {
        case CARD_LENGTH:
            m_Length.SetUndefined();
            break;
        case CARD_INTERVAL:
            m_PointsInterval.SetUndefined();
            break;
        case CARD_POINTS:
            m_NumberOfPoints.SetUndefined();
            break;
        default:
            break;
        }
    } else if (iCard == BUTTON_CANCEL) {
        // Cancel is ignored when no line exists.
        if (HasLine())
            CancelWizard(CSTWindowManager::WINDOW_DIMENSIONS);
    } else if (iCard == BUTTON_PROCEED) {
        focusNextPrevChild(true);
        CreateLine(CSTWindowManager::WINDOW_DIMENSIONS);
    } else {
        EditCard(iCard, iKey, position);
    }
    // Runs after every request, including the ones that leave the wizard.
    UpdateCardLabels();
}

void CSTNewLineWizard::CreateLine(int targetWindow)
{
    struct SMissing {
        const CBValue* value;
        int text;
        int card;
    };
    // Checked in card order, so the first missing value is the one reported and focused.
    const SMissing missing[] = { { &m_Length, 5210, CARD_LENGTH }, { &m_PointsInterval, 5211, CARD_INTERVAL },
        { &m_NumberOfPoints, 5212, CARD_POINTS } };
    for (const SMissing& m : missing) {
        if (!m.value->IsDefined()) {
            CJXMessageBox::Info(this, CITranslator::Str(m.text), kWizardDefaultTimeout, false);
            m_pWizardView->SetCurrentCard(m.card);
            m_pWizardView->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The controller is made on first use: after a fresh start nothing has
    // asked for it yet, and the new line is what needs it first.
    CWEGridController* grid = CJXSingleton<CWEGridController>::GetInstance();
    if (!grid)
        return;
    CWEFileController* files = CWEFileController::GetInstance();
    // The current file name is emptied, but only when it is set and both the file controller and
    // the application exist.
    if (files && CJXApplication::GetApp() && !files->m_strCurrentFile.isNull())
        files->m_strCurrentFile = QString();
    const double points = std::trunc(m_NumberOfPoints.GetUnitValue());
    CBValue start;
    start = 0.0;
    // A negative count is rejected before the conversion to unsigned. A failed creation keeps the
    // wizard open with its values.
    if (points < 0.0 || !grid->CreateSingleLineGrid(unsigned(points), m_Length, start))
        return;
    if (CBWFlamiroWork* work = grid->GetWork()) {
        CBWResultsParameters& parameters = work->GetParameters().m_ResultsParameters;
        // The new line's results parameters are put on the second tolerance axis when they use
        // another one.
        if (parameters.GetToleranceAxis() != CBWTolerance::AXIS_SECOND)
            parameters.SetToleranceAxis(CBWTolerance::AXIS_SECOND);
    }
    // After the grid is replaced, the view controller instance is deleted and the single line
    // viewport reset, before any window shows the line.
    CWEViewController::DeleteInstance();
    if (CWEViewSingleLine* view = CWEViewSingleLine::GetInstance())
        view->ResetViewport(true);

    switch (targetWindow) {
    case -1:
        SwitchToPrevious(QVariant());
        break;
    case CSTWindowManager::WINDOW_RESULTS:
        // The results window reopens on the screen it last showed.
        CSTResultsWindow::SwitchToScreen(CSTResultsWindow::s_eCurrentScreen);
        break;
    default:
        SwitchTo(targetWindow, QVariant());
        break;
    }
}

void CSTNewLineWizard::CancelWizard(int targetWindow)
{
    // Without an existing line there is nowhere to go back to, so cancelling does nothing.
    if (!HasLine())
        return;
    // The question is about the values entered: with none there is nothing
    // to lose, and the way back is taken at once.
    if (HasEnteredValues()) {
        const int answer = CJXMessageBox::YesNo(
            this, CITranslator::Str(5213), CJXMessageBox::BUTTON_NO, kWizardDefaultTimeout);
        if (answer != CJXMessageBox::BUTTON_YES)
            return;
    }
    SetAllUndefined();
    // The file controller's just-initialised flag is cleared on every confirmed cancel.
    CJXFileController::SetJustInitialised(false);
    switch (targetWindow) {
    case CSTWindowManager::WINDOW_RESULTS:
        CSTResultsWindow::SwitchToScreen(CSTResultsWindow::s_eCurrentScreen);
        break;
    case CSTWindowManager::WINDOW_DIMENSIONS:
        // The setup window reopens on the screen it last showed.
        CSTSetupWindow::SwitchToScreen(CSTSetupWindow::s_eCurrentScreen);
        break;
    default:
        SwitchTo(targetWindow, QVariant());
        break;
    }
}

// With all values the keys create the line; Back says so first.
void CSTNewLineWizard::LeaveWithNewGrid(int key, int window)
{
    if (key == WIDGET_KEY_BACK)
        CJXMessageBox::Info(this, CITranslator::Str(5408), BACK_MESSAGE_SECONDS, false);
    // If a value is missing, CreateLine reports it and the wizard stays open, even after the Back
    // notice.
    CreateLine(window);
}

// A new line starts from empty cards.
void CSTNewLineWizard::WindowOpen()
{
    SetAllUndefined();
    // The cards are emptied before the base class opens the window.
    CLVNewGridWizard<CSTWindow, CSTCardWidget, CSTButtonBar>::WindowOpen();
}

void CSTNewLineWizard::AddButtons(bool cancel)
{
    // Cancel is added only when the caller asks for it; Proceed is always added.
    if (cancel)
        m_pButtonBar->AddCardWidget(new CSTCardButton(BUTTON_CANCEL, 0x09001003, 0x09001003, 0x09001004,
            CITranslator::Str(5002), Qt::AlignLeft | Qt::AlignVCenter, CITranslator::Str(5198)));
    m_pButtonBar->AddCardWidget(new CSTCardButton(BUTTON_PROCEED, 0x09001005, 0x09001005, 0x09001006,
        CITranslator::Str(3052), Qt::AlignRight | Qt::AlignVCenter, CITranslator::Str(5199)));
}

bool CSTNewLineWizard::CanOpen()
{
    // The wizard can be opened at any time, whether or not a line exists.
    return true;
}

void CSTNewLineWizard::OnLanguageChange()
{
    SetTitle(CITranslator::Str(5209));
    UpdateCardLabels();
    CSTWindow::OnLanguageChange();
}

void CSTNewLineWizard::InitializeMenu(CJXMenu& menu)
{
    // Each item gets a translated text and hint, and its picture id is used both for the icon and
    // as its own argument.
    auto add = [&menu](int id, int text, int hint, long picture, int shortcut) {
        menu.AddItem(id, CITranslator::Str(text), CITranslator::Str(hint),
            QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, shortcut);
    };
    add(MENU_PROCEED, 3052, 5051, 0x04003004, 1);
    // Cancel is offered only with an existing line, the same condition OnMenu and CancelWizard
    // check.
    if (HasLine())
        add(MENU_CANCEL, 5002, 5053, 0x04003006, 2);
    add(MENU_CLEAR, 5207, 5208, 0x0900E006, 3);
    CJXFileController* files = CJXFileController::GetInstance();
    // Restore appears only while the file controller reports an autosave.
    if (files && files->IsAutosaveAvailable())
        add(MENU_RESTORE_AUTOSAVE, 1879, 1880, 0x08009010, -1);
}

void CSTNewLineWizard::OnMenu(int id)
{
    switch (id) {
    case MENU_PROCEED:
        CreateLine(CSTWindowManager::WINDOW_DIMENSIONS);
        break;
    case MENU_CANCEL:
        if (HasLine())
            CancelWizard(CSTWindowManager::WINDOW_DIMENSIONS);
        break;
    case MENU_CLEAR:
        SetAllUndefined();
        UpdateCardLabels();
        break;
    case MENU_RESTORE_AUTOSAVE:
        if (CJXFileController* files = CJXFileController::GetInstance())
            files->RestoreAutosave();
        break;
    default:
        // Every other command goes to CSTWindow.
        CSTWindow::OnMenu(id);
        break;
    }
}
