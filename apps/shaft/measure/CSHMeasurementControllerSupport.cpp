/*
 * Free helpers in the shmeasure namespace that the shaft measurement controllers call for their
 * shared rules. Most of them work on a CSHMeasurementOvalController through its state, angle range
 * and colour: they pick the controller's next state on Enter, hard keys and menu options, grade
 * the covered range into a red, yellow or green colour, and restart or rearm a sweep. Other
 * helpers read one two-plane sweep sample from the device, map keys to static positions and keep
 * the dial's wrong-range marks in step with the measuring state. Texts are translated ids shown on
 * the status bar, as hints or in message boxes.
 */
#include "apps/shaft/measure/CSHMeasurementControllerSupport.h"

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementSweepController.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementSweepController.h"
#include "apps/shaft/measure/CSHMeasurementOvalController.h"
#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHMeasurementStaticController.h"
#include "apps/shaft/measure/CSHMeasurementSweepController.h"
#include "common/CJXMeasurementController.h"
#include "common/CJXUnit.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QLatin1Char>
#include <QString>
#include <QWidget>

#include <cmath>

namespace shmeasure {

void ShowStatus(int text)
{
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(text));
}

void ShowHint(int text)
{
    // ShowWarningHint below differs only in calling ShowWarning instead of ShowMessage.
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(text), false, 10, false);
}

void ShowWarningHint(int text)
{
    CJXHintWidget::ShowWarning(QApplication::activeWindow(), CITranslator::Str(text), false, 10, false);
}

bool SweepAutoStartOff()
{
    // Without a profile instance this returns false, so auto start counts as on.
    if (!CSAApplicationProfile::CheckInstance())
        return false;
    const QString key = QStringLiteral("SH_DETAILS_SWEEP_AUTO_START");
    // The value starts as the profile's default and is then passed to GetParam to be filled from
    // the stored parameter; only 0 means auto start is off.
    int value = CSAApplicationProfile::GetDefaultInt(key);
    CSAApplicationProfile::GetInstance()->GetParam(key, value);
    return value == 0;
}

bool ReadVeskSample(CMDDeviceInterface* device, int id, int i, double& x1, double& y1, double& x2, double& y2,
    double& angle)
{
    // A non-zero result from any of the five reads rejects the sample; the outputs may already be
    // partly written then.
    if (device->GetValue(x1, id, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 1, i) != 0
        || device->GetValue(y1, id, JXCommonValues::MD_VALUE_SWEEP_POINT_Y, 1, i) != 0
        || device->GetValue(x2, id, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 2, i) != 0
        || device->GetValue(y2, id, JXCommonValues::MD_VALUE_SWEEP_POINT_Y, 2, i) != 0
        || device->GetValue(angle, id, JXCommonValues::MD_VALUE_SWEEP_ANGLE, 1, i) != 0)
        return false;
    // An angle that is not finite, or equals the VESK controller's undefined angle, rejects the
    // sample.
    if (!std::isfinite(angle) || angle == CSHGyrentaVESKMeasurementSweepController::UNDEFINED_ANGLE)
        return false;
    int status = 0;
    // If the laser position status cannot be read, the sample is kept; otherwise only status 4 or
    // 5 keeps it.
    return device->GetValue(status, id, JXCommonValues::MD_VALUE_SWEEP_LASER_POSITION_STATUS, 1, i) != 0
        || status == 4 || status == 5;
}

double StaticPositionOfKey(long key, bool& previous, bool& next)
{
    // Left and Up set previous, Right and Down set next; any other key leaves both false, and the
    // position still comes from PositionOfDigitKey.
    previous = key == CJXWidgetInterface::WIDGET_KEY_LEFT || key == CJXWidgetInterface::WIDGET_KEY_UP;
    next = key == CJXWidgetInterface::WIDGET_KEY_RIGHT || key == CJXWidgetInterface::WIDGET_KEY_DOWN;
    return CSHMeasurementStaticController::PositionOfDigitKey(key);
}

QColor StaticQualityColor(const CSHMeasurementOvalModel* model, double range)
{
    if (!model)
        return QColor(Qt::red);
    const int points = model->GetNumberOfPoints();
    // Both the range and the point count must pass: range 75 with 3 points is yellow, range 75
    // with 2 points is red, and a null model is red.
    if (range >= 70.0 && points > 3)
        return QColor(Qt::green);
    if (range >= 60.0 && points > 2)
        return QColor(Qt::yellow);
    return QColor(Qt::red);
}

bool GyrentaStaticTakePoint(CSHGyrentaMeasurementOvalController& controller, double position)
{
    // When no point may be taken, this returns false with no message and no state change.
    if (!controller.MeasurementCanTakePoint())
        return false;
    // A refused request puts the controller back to SMS_MEASURING and shows a warning box; only
    // success moves it to SMS_MEASURING_WAIT.
    if (!controller.RequestSinglePointMeasurement(position)) {
        controller.SetState(CJXMeasurementController::SMS_MEASURING);
        CJXMessageBox::Show(QApplication::activeWindow(), CJXMessageBox::ICON_WARNING, CITranslator::Str(1950),
            CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false, false);
        return false;
    }
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(1934), false, 2, false);
    controller.SetState(CJXMeasurementController::SMS_MEASURING_WAIT);
    ShowStatus(1934);
    return true;
}

QString SpanPointsText(const CSHMeasurementOvalController& controller)
{
    int span = 0;
    // The span stays 0 unless a measurement runs or has finished; int() truncates, so 89.9 shows
    // as 89.
    if (controller.IsMeasurementInProgress() || controller.GetState() == CJXMeasurementController::SMS_FINISHED)
        span = int(controller.GetAngleRange());
    return CITranslator::Str(1930).arg(span, 0, 10, QLatin1Char(' ')).arg(CJXUnit::GetEnglishUnit(6));
}

QColor SpanQualityColor(const CSHMeasurementOvalController& controller, bool live, bool liveLimits)
{
    // A live display with a bad sensor state returns the controller's stored colour and does not
    // store a new one.
    if (!controller.IsSensorStateOk() && live)
        return controller.GetColor();
    const double range = controller.GetAngleRange();
    QColor colour(Qt::red);
    // Live display with live limits uses the stricter 90/70 bounds, all others use 70/60; a range
    // of 80 is yellow in the first case and green in the second.
    if (live && liveLimits) {
        if (range >= 90.0)
            colour = QColor(Qt::green);
        else if (range >= 70.0)
            colour = QColor(Qt::yellow);
    } else {
        if (range >= 70.0)
            colour = QColor(Qt::green);
        else if (range >= 60.0)
            colour = QColor(Qt::yellow);
    }
    // The chosen colour is stored on the controller, so a later call with a bad live sensor state
    // returns it.
    const_cast<CSHMeasurementOvalController&>(controller).SetColor(colour);
    return colour;
}

QString MeasuringMessage(const CSHMeasurementOvalController& controller, const QString& message)
{
    // Text 1665 becomes 2761 only while a measurement is in progress; any other message passes
    // through unchanged.
    if (controller.IsMeasurementInProgress() && message == CITranslator::Str(1665))
        return CITranslator::Str(2761);
    return message;
}

QString PassMessage(const CSHMeasurementOvalController& controller, const QString& message)
{
    // With a good sensor outside laser adjustment, the given message is ignored and one of two
    // fixed texts is chosen by whether a measurement runs.
    if (controller.IsSensorStateOk() && !controller.IsLaserAdjustment())
        return CITranslator::Str(controller.IsMeasurementInProgress() ? 1928 : 1946);
    return MeasuringMessage(controller, message);
}

void ShowLowAngleWarning(const CSHMeasurementOvalModel* model)
{
    // The hint is hidden while its text is replaced and shown again afterwards; a null model gets
    // the plain hint.
    CJXStatusBarWidget::SetHintVisible(false);
    if (model && model->IsEvaluationFailed())
        ShowWarningHint(1936);
    else
        ShowHint(2547);
    CJXStatusBarWidget::SetHintVisible(true);
}

void EndByLeaving(CSHMeasurementOvalController& controller)
{
    // The model, if any, is marked as finished by leaving before EndMeasurement runs.
    if (CSHMeasurementOvalModel* model = controller.GetModel())
        model->SetFinishedByLeaving();
    controller.EndMeasurement();
}

bool SpanEnterKey(CSHMeasurementOvalController& controller, bool repaintOnRestart)
{
    // Enter starts from READY, ends a running measurement as if leaving, and restarts after
    // FINISHED; any other state returns false so the caller's own handling runs.
    switch (controller.GetState()) {
    case CJXMeasurementController::SMS_READY:
        controller.MeasurementStart();
        return true;
    case CJXMeasurementController::SMS_MEASURING:
    case CJXMeasurementController::SMS_MEASURING_NOT_READY:
        EndByLeaving(controller);
        return true;
    case CJXMeasurementController::SMS_FINISHED:
        controller.ResetScreenProgress(repaintOnRestart);
        controller.SetState(CJXMeasurementController::SMS_READY);
        controller.MeasurementStart();
        return true;
    default:
        return false;
    }
}

ESpanKey SpanHardKey(CSHMeasurementOvalController& controller, long key, bool awaited, bool repaintOnRestart)
{
    const CJXMeasurementController::ESampleMeasurementState state = controller.GetState();
    // While waiting for data, or when the caller says a reply is awaited, every key only shows
    // status 1808 and counts as handled.
    if (controller.IsMeasurementInProgress()
        && (state == CJXMeasurementController::SMS_MEASURING_WAIT || awaited)) {
        ShowStatus(1808);
        return ESpanKey::Done;
    }
    if (key == CJXWidgetInterface::WIDGET_KEY_ENTER)
        return SpanEnterKey(controller, repaintOnRestart) ? ESpanKey::Done : ESpanKey::Base;
    const bool measuring = state == CJXMeasurementController::SMS_MEASURING
        || state == CJXMeasurementController::SMS_MEASURING_NOT_READY;
    // Second screen or Clear during measuring asks first: Yes yields Cancel, No yields Done.
    if ((key == CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN || key == CJXWidgetInterface::WIDGET_KEY_CLEAR)
        && measuring)
        return AskCancel() ? ESpanKey::Cancel : ESpanKey::Done;
    // Clear outside measuring is swallowed; all other keys go to the caller as Base.
    return key == CJXWidgetInterface::WIDGET_KEY_CLEAR ? ESpanKey::Done : ESpanKey::Base;
}

bool SpanMenuOption(CSHMeasurementOvalController& controller, long option, bool resetOnStart)
{
    // Same wait guard as SpanHardKey, but without the caller's awaited flag.
    if (controller.IsMeasurementInProgress()
        && controller.GetState() == CJXMeasurementController::SMS_MEASURING_WAIT) {
        ShowStatus(1808);
        return true;
    }
    return SpanSoftKey(controller, option, resetOnStart);
}

bool SpanSoftKey(CSHMeasurementOvalController& controller, long option, bool resetOnStart)
{
    const CJXMeasurementController::ESampleMeasurementState state = controller.GetState();
    // End measurement counts as handled even when nothing runs or the measurement has already
    // finished.
    if (option == CSHMeasurementOvalController::MENU_END_MEASUREMENT) {
        if (controller.IsMeasurementInProgress() && state != CJXMeasurementController::SMS_FINISHED)
            EndByLeaving(controller);
        return true;
    }
    // A finished controller is put back to READY before MeasurementStart; options other than end
    // and start return false.
    if (option == CSHMeasurementOvalController::MENU_START_MEASUREMENT) {
        if (resetOnStart)
            controller.ResetScreenProgress(false);
        if (state == CJXMeasurementController::SMS_FINISHED)
            controller.SetState(CJXMeasurementController::SMS_READY);
        controller.MeasurementStart();
        return true;
    }
    return false;
}

bool AskCancel()
{
    // No time-out: cancelling throws the readings away.
    return CJXMessageBox::YesNo(QApplication::activeWindow(), CITranslator::Str(1924), CJXMessageBox::BUTTON_YES, 0)
        == CJXMessageBox::BUTTON_YES;
}

bool AutoStartRearm(CSHMeasurementOvalController& controller, double angle)
{
    // After FINISHED the controller is rearmed with its range restarted at the current angle and
    // false is returned; during laser adjustment the range is cleared to -1 and true is returned;
    // otherwise nothing changes.
    if (controller.GetState() == CJXMeasurementController::SMS_FINISHED) {
        controller.SetState(CJXMeasurementController::SMS_READY);
        controller.SetAngleRange(angle, angle);
        controller.ResetAngleRange();
    } else if (CSHMeasurementOvalController::IsLaserAdjustment()) {
        controller.ResetAngleRange();
        controller.SetAngleRange(-1.0, -1.0);
        return true;
    }
    return false;
}

EReadyTurn ReadyTurn(CSHMeasurementOvalController& controller, double angle, double startRotation)
{
    // The range is compared before and after adding the angle: with before 1.5 and after 120 it is
    // a jump and the range restarts at the angle; with startRotation 10 and after 12 it is Turned.
    const double before = controller.GetAngleRange();
    controller.UpdateAngleRange(angle);
    const double after = controller.GetAngleRange();
    if (before < 3.0 && after > 90.0) {
        // A jump of the reading, not a turn of the shaft.
        controller.SetAngleRange(angle, angle);
        controller.ResetAngleRange();
        return EReadyTurn::Jump;
    }
    return after >= startRotation ? EReadyTurn::Turned : EReadyTurn::Waiting;
}

bool TrackWrongStretch(CJXMeasurementProgressWidget* dial, int state, bool grew, double angle, bool& open,
    double& stretchAngle)
{
    // The sweep controllers share this value for "no angle".
    constexpr double undefined = CSHMeasurementSweepController::UNDEFINED_ANGLE;
    // While the range grows in NOT_READY, the first step only opens a stretch, and each later step
    // marks the dial wrong from the stored angle to the current one; leaving NOT_READY closes the
    // stretch.
    if (grew) {
        if (state == CJXMeasurementController::SMS_MEASURING_NOT_READY) {
            if (!open)
                open = true;
            else if (stretchAngle != undefined)
                dial->AddMeasuredRangeWrong(stretchAngle, angle);
            stretchAngle = angle;
        } else if (open) {
            stretchAngle = undefined;
            open = false;
        }
        // Every growing step reports true, whether or not the dial changed.
        return true;
    }
    // Without growth, NOT_READY forgets the stored angle, and MEASURING with a stored angle clears
    // the wrong marks from it to the current angle and returns true.
    if (state == CJXMeasurementController::SMS_MEASURING_NOT_READY) {
        stretchAngle = undefined;
    } else if (state == CJXMeasurementController::SMS_MEASURING) {
        if (stretchAngle != undefined) {
            dial->DeleteWrongRanges(stretchAngle, angle);
            stretchAngle = angle;
            return true;
        }
        stretchAngle = angle;
    }
    return false;
}

} // namespace shmeasure
