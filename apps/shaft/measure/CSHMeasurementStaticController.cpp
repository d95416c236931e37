/*
 * Runs the shaft measurement with the sensor held at fixed positions instead of rotated, on top of
 * the rotating controller. Digit keys select the position angle in the static model. Each point
 * request is sent for that angle, and after each received point the model moves to its next
 * position. A start asks the device for a static run, resets the covered range and takes the first
 * point. On one device type, long averaging makes the request wait for a single-shot timer. Ending
 * needs at least three points and a range of 40 degrees, then asks the device for the static end
 * and waits.
 */
#include "apps/shaft/measure/CSHMeasurementStaticController.h"

#include "apps/shaft/measure/CSHMeasurementControllerSupport.h"
#include "apps/shaft/measure/CSHMeasurementStaticModel.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "devcore/framework/CMDSensorController.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QString>

CSHMeasurementStaticController::CSHMeasurementStaticController(QObject* parent)
    : CSHMeasurementOvalController(parent)
    , m_StaticDelayTimer(this)
{
    m_StaticDelayTimer.setSingleShot(true);
    // By signature: the slot of this class, not the base's of the same name.
    connect(&m_StaticDelayTimer, SIGNAL(timeout()), this, SLOT(slotSendDealyedRequest()));
}

CSHMeasurementStaticController::~CSHMeasurementStaticController()
{
    // Stopped first so no timeout reaches a controller being destroyed.
    m_StaticDelayTimer.stop();
    disconnect(&m_StaticDelayTimer, SIGNAL(timeout()), this, SLOT(slotSendDealyedRequest()));
}

CSHMeasurementStaticModel* CSHMeasurementStaticController::GetStaticModel() const
{
    return dynamic_cast<CSHMeasurementStaticModel*>(GetMeasurementModel());
}

QString CSHMeasurementStaticController::GetMessage() const
{
    // Replaces the base message only while measuring with a working sensor outside laser
    // adjustment.
    if (IsSensorStateOk() && !IsLaserAdjustment() && IsMeasurementInProgress())
        return CITranslator::Str(1938);
    return CSHMeasurementOvalController::GetMessage();
}

void CSHMeasurementStaticController::ProcessRequestedData(CMDSensorPointData point)
{
    // The base handles the point first, so it belongs to the current position before the model
    // moves on.
    CSHMeasurementOvalController::ProcessRequestedData(point);
    if (CSHMeasurementStaticModel* model = GetStaticModel())
        model->NextPosition();
}

void CSHMeasurementStaticController::ProcessAngle(double)
{
    if (CSHMeasurementStaticModel* model = GetStaticModel())
        PropagateUpdateSensorAngle(model->GetSensorAngle());
}

// 2 gives 0, 3 gives 45, 6 gives 90, 9 gives 135, 8 and 0 give 180, 7 gives 225, 4 gives 270 and 1
// gives 315 degrees. Five and every other key give -1.
double CSHMeasurementStaticController::PositionOfDigitKey(long key)
{
    switch (key) {
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_ONE:
        return 315.0;
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_TWO:
        return 0.0;
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_THREE:
        return 45.0;
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_FOUR:
        return 270.0;
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_SIX:
        return 90.0;
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_SEVEN:
        return 225.0;
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_EIGHT:
        return 180.0;
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_NINE:
        return 135.0;
    case CJXWidgetInterface::WIDGET_KEY_NUMERIC_ZERO:
        return 180.0;
    default: return -1.0;
    }
}

bool CSHMeasurementStaticController::OnHardKey(long key)
{
    // While a point or the end is awaited, every key is consumed and only the status is shown.
    if (GetState() == SMS_MEASURING_WAIT) {
        shmeasure::ShowStatus(1808);
        return true;
    }
    CSHMeasurementStaticModel* model = GetStaticModel();
    if (model && shmeasure::SelectStaticPosition(*model, key)) {
        PropagateUpdateSensorAngle(model->GetSensorAngle());
        return true;
    }
    return CSHMeasurementOvalController::OnHardKey(key);
}

bool CSHMeasurementStaticController::MeasurementStart()
{
    // Calls the framework start directly, so the rotating controller's own start sequence is
    // skipped.
    if (!CJXMeasurementController::MeasurementStart())
        return false;
    ResetScreenProgress(false);
    RequestStaticStart();
    ResetAngleRange();
    MeasurementTakePoint();
    return true;
}

void CSHMeasurementStaticController::WarnPointNotRequested()
{
    // Back to measuring so keys and menu work again after the failed request.
    SetState(SMS_MEASURING);
    CJXMessageBox::Show(QApplication::activeWindow(), CJXMessageBox::ICON_WARNING, CITranslator::Str(1950),
        CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false, false);
}

bool CSHMeasurementStaticController::MeasurementTakePoint()
{
    // Not measuring yet: the start itself takes the first point.
    if (!IsMeasurementInProgress())
        return MeasurementStart();
    CSHMeasurementStaticModel* model = GetStaticModel();
    if (!model || !MeasurementCanTakePoint())
        return false;
    const double averaging = CMDSensorController::GetAveragingLevel();
    // Only on device type 1 and above 2 seconds of averaging. Example: 3 seconds starts a 3000 ms
    // timer and a 5 second hint; otherwise the request goes out at once with a 2 second hint.
    if (CSHTrainController::GetCurrentDeviceType() == 1 && averaging > DELAYED_REQUEST_AVERAGING) {
        CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(1934), false, 5, false);
        SetState(SMS_MEASURING_WAIT);
        shmeasure::ShowStatus(1934);
        m_StaticDelayTimer.start(int(averaging * 1000.0));
        return true;
    }
    if (!RequestSinglePointMeasurement(model->GetSensorAngle())) {
        WarnPointNotRequested();
        return false;
    }
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(1934), false, 2, false);
    SetState(SMS_MEASURING_WAIT);
    shmeasure::ShowStatus(1934);
    return true;
}

void CSHMeasurementStaticController::slotSendDealyedRequest()
{
    // Cancelled or left meanwhile: no point is awaited any more.
    if (GetState() != SMS_MEASURING_WAIT)
        return;
    CSHMeasurementStaticModel* model = GetStaticModel();
    // The sensor state is checked again because it may have changed while the timer ran.
    if (IsSensorStateOk() && model && RequestSinglePointMeasurement(model->GetSensorAngle()))
        return;
    WarnPointNotRequested();
}

bool CSHMeasurementStaticController::EndMeasurement()
{
    // Returns true, as consumed, when there is nothing to end or a reply is still awaited.
    if (!IsMeasurementInProgress() || GetState() == SMS_MEASURING_WAIT)
        return true;
    CSHMeasurementStaticModel* model = GetStaticModel();
    // Two points or fewer are refused. Example: 3 points but only 35 degrees covered fails the
    // range test below with text 1936.
    if (model && model->GetNumberOfPoints() <= 2)
        return Reject(1935, false);
    if (GetAngleRange() < MINIMUM_END_ROTATION)
        return Reject(1936, false);
    // Only a failed end request counts as an error.
    if (!RequestStaticEnd())
        return Reject(1937, true);
    SetState(SMS_MEASURING_WAIT);
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(1808), false, 10, false);
    SetMessage(CITranslator::Str(1808));
    shmeasure::ShowStatus(1808);
    return true;
}

QColor CSHMeasurementStaticController::GetQualityColor(bool) const
{
    // The live flag is ignored: the colour depends only on the model and the range covered.
    return shmeasure::StaticQualityColor(GetModel(), GetAngleRange());
}
