/*
 * Behaviour shared by the results screens. It reads the measurements of the document's current
 * coupling, picks smiley pictures and tolerance LEDs, steps and switches couplings, rotates the
 * view with an animation, and asks after a move whether to measure or move again. Coupling changes
 * go through CheckCouplingResults, which may leave for the results-request or all-in-one screen
 * when dimensions are missing; otherwise the results are updated and a warning may follow. The
 * question after a move comes from a timer after the hint, and the chosen screen opens from a
 * zero-delay timer. ArrangeTurnedView is empty and IsMeasurementAfterMoveRequired returns false
 * here.
 */
#include "apps/shaft/shell/CSHBaseResultsWindow.h"

#include "apps/shaft/shell/CSHProfileValues.h"
#include "apps/shaft/shell/CSHWindowManager.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "basemodel/CBBaseEllipse.h"
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBBaseValue.h"
#include "basemodel/CBBusinessSettings.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXMovieMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/train/CBCoupling.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QMovie>
#include <QTimer>
#include <QVariant>

// Milliseconds between the hint after a move and the question.
int CSHBaseResultsWindow::s_iAskAfterMoveDelayMs = 250;
const QPoint CSHBaseResultsWindow::FLANGEDETAILS_POPUP_POS_LEFT(3, 35);
const QPoint CSHBaseResultsWindow::FLANGEDETAILS_POPUP_POS_RIGHT(90, 35);

namespace {

// Seconds of the question, the information box and the hints.
const int kResultsWindowTimeout = 10;
const int kResultsWindowShortHint = 5;
// Pictures of the two answers after a move.
const long kResultsWindowMeasurePicture = 0x08009000;
const long kResultsWindowMovePicture = 0x08009024;
// The rotation animations and their still pictures, unrotated and rotated.
const int kResultsWindowRotateAnim = 0x3000;
const int kResultsWindowRotateBackAnim = 0x3001;
const long kResultsWindowTrainPicture = 0x0800003D;
const long kResultsWindowRotatedPicture = 0x0800003E;
const long kResultsWindowTrainEndPicture = 0x0800003F;
const long kResultsWindowRotatedEndPicture = 0x08000040;
// Delay between the two still pictures and before the box closes.
const int kResultsWindowStillDelay = 2;
// A move measurement.
const int kResultsWindowMoveType = 3;

CSHTrainController* ResultsWindowTrains()
{
    return CJXSingleton<CSHTrainController>::GetInstance();
}

CBCoupling* ResultsWindowCoupling()
{
    // May be null when the document has no current coupling; every caller here checks for that.
    return CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT);
}

} // namespace

CSHBaseResultsWindow::CSHBaseResultsWindow(QWidget* parent, Qt::WindowFlags flags)
    : CSHWindow(parent, flags)
{
}

CSHBaseResultsWindow::~CSHBaseResultsWindow() = default;

void CSHBaseResultsWindow::RequestMeasurementAfterMove()
{
    ShowMeasureAfterMoveHint();
    // With this as the timer's context, the question is dropped if the window is destroyed first.
    QTimer::singleShot(s_iAskAfterMoveDelayMs, this, &CSHBaseResultsWindow::slotAskForMeasurementAfterMove);
}

bool CSHBaseResultsWindow::IsMeasurementAfterMoveRequired()
{
    return false;
}

bool CSHBaseResultsWindow::IsLastMeasurementMove()
{
    return IsLastMeasurementMove(ResultsWindowCoupling());
}

bool CSHBaseResultsWindow::IsLastMeasurementMove(CBCoupling* coupling)
{
    // The newest measurement is at the last index. An empty coupling counts as no move.
    if (!coupling || coupling->GetNumberOfMeasurements() < 1)
        return false;
    CBBaseMeasurement* newest = coupling->GetMeasurementAt(coupling->GetNumberOfMeasurements() - 1);
    return newest && newest->GetMeasurementType() == kResultsWindowMoveType;
}

bool CSHBaseResultsWindow::HasMeasurements()
{
    CBCoupling* coupling = ResultsWindowCoupling();
    return coupling && coupling->GetNumberOfMeasurements() > 0;
}

bool CSHBaseResultsWindow::HasMeasurementUsedToAverage()
{
    CBCoupling* coupling = ResultsWindowCoupling();
    if (!coupling)
        return false;
    // Scans in order and stops at the first measurement used to average.
    for (long i = 0; i < coupling->GetNumberOfMeasurements(); ++i) {
        CBBaseMeasurement* measurement = coupling->GetMeasurementAt(i);
        if (measurement && measurement->GetUsedToAverage())
            return true;
    }
    return false;
}

int CSHBaseResultsWindow::AskMeasureOrMove()
{
    QWidget* active = QApplication::activeWindow();
    CJXMessageBox box(active);
    box.SetIcon(CJXMessageBox::IconByType(CJXMessageBox::EIcon(0)));
    box.SetText(CITranslator::Str(2733));
    box.AddOption(MEASURE_AGAIN, CDSDisplayScheme::GetPixmap(kResultsWindowMeasurePicture), CITranslator::Str(2734),
        QString());
    box.AddOption(
        MOVE_AGAIN, CDSDisplayScheme::GetPixmap(kResultsWindowMovePicture), CITranslator::Str(2735), QString());
    // Measuring again is offered first, but a question nobody answered
    // starts neither: the time-out gives no option of the list.
    box.SetDefaultOption(NEITHER);
    box.SetTimeout(kResultsWindowTimeout);
    CJXHintWidget::ShowWarning(active, CITranslator::Str(2736), false, kResultsWindowTimeout, false);
    const int answer = box.Execute();
    // Any other result, a time-out included, is mapped to NEITHER.
    return answer == MEASURE_AGAIN || answer == MOVE_AGAIN ? answer : NEITHER;
}

void CSHBaseResultsWindow::ShowMeasureAfterMoveHint()
{
    CJXHintWidget::ShowWarning(
        QApplication::activeWindow(), CITranslator::Str(2694), false, kResultsWindowTimeout, false);
}

void CSHBaseResultsWindow::slotAskForMeasurementAfterMove()
{
    // While a menu is shown, neither the question nor the hint appears.
    if (IsMenuShown())
        return;
    switch (AskMeasureOrMove()) {
    case MEASURE_AGAIN:
        // The zero-delay timer switches screens only after the message box and this slot have
        // returned.
        QTimer::singleShot(0, this, &CSHBaseResultsWindow::slotJumpToMeasurementScreen);
        break;
    case MOVE_AGAIN:
        QTimer::singleShot(0, this, &CSHBaseResultsWindow::slotJumpToMoveScreen);
        break;
    default:
        ShowMeasureAfterMoveHint();
        break;
    }
}

void CSHBaseResultsWindow::slotJumpToMeasurementScreen()
{
    SwitchTo(WINDOW_MEASUREMENT, QVariant());
}

void CSHBaseResultsWindow::slotJumpToMoveScreen()
{
    SwitchTo(WINDOW_MOVE, QVariant(2));
}

bool CSHBaseResultsWindow::CheckCouplingResults()
{
    // Gives false when the dimensions are present. When they are missing, message 2769 is shown;
    // device types 2 and 14 then stay here. Otherwise the profile picks the screen, 0 meaning
    // results request and anything else all-in-one, and true means a switch happened.
    if (!CSHTrainController::AreMeasurementDimensionsMissing(ResultsWindowCoupling()))
        return false;
    CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(2769), kResultsWindowTimeout, false);
    const int deviceType = CSHTrainController::GetCurrentDeviceType();
    if (deviceType == 2 || deviceType == 14)
        return false;
    const int target = CSHProfileInt("SH_DETAILS_RESULTS_OVERVIEW", 0) == 0 ? WINDOW_RESULTS_REQUEST : WINDOW_ALL_IN_ONE_RESULTS;
    if (CJXWindowManager::GetTopWindowId() == target)
        return false;
    SwitchTo(target, QVariant());
    return true;
}

void CSHBaseResultsWindow::SwitchToCoupling(int index)
{
    CSHTrainController* trains = ResultsWindowTrains();
    // Choosing the coupling that is already current does nothing.
    if (!trains || index == trains->GetCurrentElementIndex(CSHTrainController::VIEW_DOCUMENT))
        return;
    trains->SetCurrentElementIndex(index);
    // When CheckCouplingResults has switched screens, this window neither updates nor warns.
    if (CheckCouplingResults())
        return;
    UpdateResults();
    ShowCouplingWarnings();
}

void CSHBaseResultsWindow::ShowCouplingWarnings()
{
    // At most one warning, checked in this order: nothing measured, nothing used to average,
    // dimensions missing. The first two last 5 seconds and the last one 10.
    if (!HasMeasurements())
        CJXHintWidget::ShowWarning(this, CITranslator::Str(2783), false, kResultsWindowShortHint, false);
    else if (!HasMeasurementUsedToAverage())
        CJXHintWidget::ShowWarning(this, CITranslator::Str(3433), false, kResultsWindowShortHint, false);
    else if (CSHTrainController::AreMeasurementDimensionsMissing(ResultsWindowCoupling()))
        CJXHintWidget::ShowWarning(this, CITranslator::Str(3074), false, kResultsWindowTimeout, false);
}

bool CSHBaseResultsWindow::IsToleranceEvaluationOn(CBCoupling* coupling)
{
    // Every condition must hold; the RPM has to be defined and tolerances enabled on the given
    // coupling.
    return coupling && HasMeasurements() && HasMeasurementUsedToAverage() && coupling->GetRPM().IsDefined()
        && coupling->IsToleranceEnabled();
}

int CSHBaseResultsWindow::SmileySet(CBCoupling* coupling, EDirection direction)
{
    CBTolerance* tolerance = coupling ? coupling->GetTolerance() : nullptr;
    // A tolerance that is not the max-value type gives the plain set. Max values without separate
    // V/H limits give the max-values set, and separate limits give the set of the direction.
    if (!tolerance || tolerance->GetToleranceType() != CBTolerance::TOLERANCE_MAX_VALUE)
        return SMILEYS_PLAIN;
    auto* maxValues = dynamic_cast<CBToleranceMaxValue*>(tolerance);
    if (!maxValues || !maxValues->IsSeparateVHTolerancesEnabled())
        return SMILEYS_MAX_VALUES;
    return direction == DIRECTION_X ? SMILEYS_HORIZONTAL : SMILEYS_VERTICAL;
}

long CSHBaseResultsWindow::SmileyPicture(int level, int set)
{
    static const long pictures[3][4] = {
        { 0x08004004, 0x08004059, 0x0800405B, 0x0800405C },
        { 0x08004067, 0x08004068, 0x08004069, 0x0800406A },
        { 0x08004005, 0x0800405A, 0x0800405D, 0x0800405E },
    };
    // The level chooses the row and is clamped to 0..2; the set chooses the column and is clamped
    // to 0..3. Level 5 with set -1, for example, reads pictures[2][0].
    return pictures[qBound(0, level, 2)][qBound(0, set, 3)];
}

bool CSHBaseResultsWindow::CanStepCouplings()
{
    // CheckInstance is tested first, so GetInstance is never reached without an instance.
    return CJXSingleton<CSHTrainController>::CheckInstance()
        && CJXSingleton<CSHTrainController>::GetInstance()->IsSelectionTypeAvailable(
            CSHTrainController::SELECTION_COUPLINGS);
}

bool CSHBaseResultsWindow::IsViewRotated()
{
    return CJXSingleton<CSHTrainController>::CheckInstance()
        && CJXSingleton<CSHTrainController>::GetInstance()->IsViewRotated();
}

void CSHBaseResultsWindow::StepCouplingCyclic(bool next)
{
    if (!CanStepCouplings())
        return;
    // The instance is known to exist here, because CanStepCouplings checked it.
    if (next)
        ResultsWindowTrains()->SelectNextElementCyclic(CSHTrainController::SELECTION_COUPLINGS);
    else
        ResultsWindowTrains()->SelectPreviousElementCyclic(CSHTrainController::SELECTION_COUPLINGS);
    AfterCouplingStep();
}

void CSHBaseResultsWindow::SwitchToPreviousElement()
{
    StepCouplingCyclic(false);
}

void CSHBaseResultsWindow::AfterCouplingStep()
{
    if (!CheckCouplingResults())
        UpdateResults();
}

void CSHBaseResultsWindow::StepCouplingAsDrawn(bool right)
{
    // The right key steps forward in the unrotated view and backward in the rotated one, so the
    // step follows the drawing.
    if (right != IsViewRotated())
        SwitchToNextElement();
    else
        SwitchToPreviousElement();
}

bool CSHBaseResultsWindow::StepElementByLongKey(int key)
{
    // Only the two long joystick keys are handled, and false lets other keys pass on.
    if (key != WIDGET_KEY_JOYSTICK_LONG_FIRST && key != WIDGET_KEY_JOYSTICK_LONG_FIRST + 1)
        return false;
    if (!CJXSingleton<CSHTrainController>::CheckInstance())
        return false;
    CSHTrainController* trains = CJXSingleton<CSHTrainController>::GetInstance();
    if (!trains->IsSelectionTypeAvailable())
        return false;
    // The first long key steps back in the unrotated view. For FIRST+1 in a rotated view, false !=
    // true also steps back.
    if ((key == WIDGET_KEY_JOYSTICK_LONG_FIRST) != trains->IsViewRotated())
        trains->SelectPreviousElementCyclic();
    else
        trains->SelectNextElementCyclic();
    return true;
}

bool CSHBaseResultsWindow::CouplingNumericKey(int key)
{
    // Digits 0 to 4 pick coupling indices 1, 3, 5, 7 and 9 (digit 2 gives 5). Digit 8 rotates the
    // view and 9 opens the results table; 5, 6, 7 and other keys return false.
    const int digit = key - WIDGET_KEY_NUMERIC_FIRST;
    if (digit >= 0 && digit <= 4)
        SwitchToCoupling(2 * digit + 1);
    else if (digit == 8)
        RotateView();
    else if (digit == 9)
        SwitchTo(CSHWindowManager::WINDOW_RESULTS_TABLE, QVariant());
    else
        return false;
    return true;
}

void CSHBaseResultsWindow::RotateView()
{
    CSHTrainController* trains = ResultsWindowTrains();
    // No current train, or a vertical one, leaves the view as it is.
    if (!trains || trains->IsVerticalTrain())
        return;
    const bool rotated = trains->IsViewRotated();
    // The cache is cleared before and after, so the animation is loaded fresh and not kept
    // afterwards.
    CDSDisplayScheme::ClearAnimCache();
    QMovie* animation
        = CDSDisplayScheme::GetAnim(rotated ? kResultsWindowRotateBackAnim : kResultsWindowRotateAnim, false);
    const QPixmap start
        = CDSDisplayScheme::GetPixmap(rotated ? kResultsWindowRotatedPicture : kResultsWindowTrainPicture);
    // The animation is deleted once the box returns. Without one, the two still pictures are shown
    // for the still delay each.
    if (animation) {
        CJXMovieMessageBox::Show(this, animation, start, CITranslator::Str(3546), true);
        delete animation;
    } else {
        const QPixmap end
            = CDSDisplayScheme::GetPixmap(rotated ? kResultsWindowRotatedEndPicture : kResultsWindowTrainEndPicture);
        CJXMovieMessageBox::Show(
            this, start, kResultsWindowStillDelay, end, kResultsWindowStillDelay, CITranslator::Str(3546), true);
    }
    CDSDisplayScheme::ClearAnimCache();
    // Toggled only after the box closes; then the layout, the results and the hint follow.
    trains->SetViewRotated(!trains->IsViewRotated());
    ArrangeTurnedView();
    UpdateResults();
    ShowRotatedViewHint();
}

void CSHBaseResultsWindow::ArrangeTurnedView()
{
}

int CSHBaseResultsWindow::CouplingToleranceLed(CBCoupling* coupling)
{
    // Neither check gives 0: the LED is good. Neither gives 2: acceptable. Otherwise each
    // direction counts as poor when it is not 2 or lies within the poor tolerances. Horizontal 1
    // with vertical 2 inside the poor tolerances gives LED_POOR, and the same vertical outside
    // them gives LED_BAD. The coupling must not be null.
    const int horizontal = coupling->IsInTolerances(DIRECTION_X, RESULT_MEASURED_TO_TARGET);
    const int vertical = coupling->IsInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET);
    if (horizontal == 0 && vertical == 0)
        return LED_GOOD;
    if (horizontal != 2 && vertical != 2)
        return LED_ACCEPTABLE;
    const bool horizontalPoor
        = horizontal != 2 || coupling->IsInPoorTolerances(DIRECTION_X, RESULT_MEASURED_TO_TARGET);
    const bool verticalPoor = vertical != 2 || coupling->IsInPoorTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET);
    return horizontalPoor && verticalPoor ? LED_POOR : LED_BAD;
}

void CSHBaseResultsWindow::ShowStandardDeviationHint(CBBaseMeasurement* measurement)
{
    auto* brixel = qobject_cast<CBBrixelMeasurement*>(measurement);
    if (!brixel)
        return;
    const int mode = int(brixel->GetMeasurementMode());
    // Only measurement modes 1 to 4 show the hint.
    if (mode < 1 || mode > 4)
        return;
    double deviation = CJXUnit::UNDEFINED_VALUE;
    const CBBaseEllipse& ellipse = brixel->GetEllipse();
    // With measured ellipse points, the ellipse's deviation is used. Otherwise the stored value is
    // used, so a stored 250 becomes 2.5.
    if (ellipse.GetNumberOfMeasuredPoints(true) > 0) {
        deviation = ellipse.GetStandardDeviation();
    } else {
        // The measurement keeps its deviation in hundredths; an undefined
        // one stays undefined.
        const double stored = brixel->GetStandardDeviation();
        deviation = stored == CJXUnit::UNDEFINED_VALUE ? stored : stored / 100.0;
    }
    // A zero or undefined deviation shows no hint.
    if (deviation == CJXUnit::UNDEFINED_VALUE || deviation == 0.0)
        return;
    // Converted to mils on a non-metric instrument, and shown with three decimals either way.
    if (CBBusinessSettings::GetInstance()->GetCurrentDistanceUnit() != CJXUnit::SYSTEM_METRIC)
        deviation = CJXUnit::Mm2Mils(deviation);
    CJXHintWidget::ShowMessage(
        this, CITranslator::Str(2644).arg(QString::number(deviation, 'f', 3)), false, kResultsWindowTimeout, false);
}
