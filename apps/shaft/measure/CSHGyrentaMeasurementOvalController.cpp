/*
 * Runs a Gyrenta oval measurement from start to result. MeasurementStart checks the base start,
 * then resets the progress, prepares the sensor, resets the angle range and requests the first
 * point. EndMeasurement goes through EndLocally, which refuses too few points or too small a turn
 * and otherwise calls FinishMeasurement at once. FinishMeasurement records the averaging index,
 * clears the result values, fits the ellipse, tells the measurement screen, stops the model and
 * reports success or failure on the status bar.
 */
#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHMeasurement.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorController.h"
#include "devproto/CMDCommon.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "shaftmodel/measurements/CBEllipse.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QString>

// Gives the constant its storage, which is needed before C++17 when the constant is odr-used.
constexpr double CSHGyrentaMeasurementOvalController::MINIMUM_OVAL_ROTATION;

namespace {

void GyrentaOvalStatus(int text)
{
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(text));
}

void GyrentaOvalWarning(int text)
{
    CJXHintWidget::ShowWarning(QApplication::activeWindow(), CITranslator::Str(text), false, 10, false);
}

} // namespace

CSHGyrentaMeasurementOvalController::CSHGyrentaMeasurementOvalController(QObject* parent)
    : CSHMeasurementOvalController(parent)
{
}

CSHGyrentaMeasurementOvalController::~CSHGyrentaMeasurementOvalController() = default;

CSHGyrentaMeasurementOvalModel* CSHGyrentaMeasurementOvalController::GetGyrentaModel() const
{
    return dynamic_cast<CSHGyrentaMeasurementOvalModel*>(GetMeasurementModel());
}

CJXValueSet CSHGyrentaMeasurementOvalController::GetValueSetAutomatic() const
{
    CJXValueSet values = CSHMeasurementOvalController::GetValueSetAutomatic();
    values << JXCommonValues::MD_VALUE_SERIAL_NUMBER;
    return values;
}

void CSHGyrentaMeasurementOvalController::CopyPlaneDistance()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    CSHMeasurementOvalModel* model = GetModel();
    if (!device || !model)
        return;
    double distance = 0.0;
    // A non-zero return leaves the ellipse's sensor constant as it was.
    if (device->GetValue(distance, 0, JXCommonValues::MD_VALUE_PLAIN_DISTANCE, 1, 0) != 0)
        return;
    CBEllipse& ellipse = model->GetMeasurement().GetEllipse();
    // The setter is called only when the distance differs from the current constant.
    if (distance != ellipse.GetSensorConstant())
        ellipse.SetSensorConstant(distance);
}

void CSHGyrentaMeasurementOvalController::PrepareSensor()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return;
    // The order is: averaging level first, then the emptied buffer, then the plane distance.
    device->SetValue(CMDSensorController::GetAveragingLevel(), JXCommonValues::MD_VALUE_AVERAGING, 1);
    device->ClearSensorBuffer(CMDCommon::EMeasurementMode(0), 0);
    CopyPlaneDistance();
}

void CSHGyrentaMeasurementOvalController::FinishMeasurement()
{
    CSHGyrentaMeasurementOvalModel* model = GetGyrentaModel();
    if (!model)
        return;
    model->SetSensorAveragingIndex(
        CJXSensorApplication::GetClosestAveragingIndex(CMDSensorController::GetAveragingLevel()));
    // The results are cleared before the fit, and the screen hears of the end before the model
    // stops.
    model->ClearResults();
    model->CalculateEllipse();
    if (CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent()))
        screen->OnMeasurementFinished();
    model->ModelStop();
    SetState(SMS_FINISHED);
    if (model->IsEvaluationFailed()) {
        GyrentaOvalStatus(2783);
        GyrentaOvalWarning(1936);
    } else {
        GyrentaOvalStatus(1856);
    }
}

bool CSHGyrentaMeasurementOvalController::MeasurementTakePoint()
{
    // Two-plane sensors average themselves: the point is requested at once.
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(1934), false, 5, false);
    GyrentaOvalStatus(1934);
    return CMSMeasurementController::MeasurementTakePoint();
}

bool CSHGyrentaMeasurementOvalController::MeasurementStart()
{
    // A refused start shows the two messages joined in an information box, and nothing is
    // prepared.
    if (!CJXMeasurementController::MeasurementStart()) {
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1932) + PreparedMessage(1938), -1, false);
        return false;
    }
    ResetScreenProgress(false);
    PrepareSensor();
    ResetAngleRange();
    // Its result is not checked; the start returns true once the request is made.
    MeasurementTakePoint();
    return true;
}

bool CSHGyrentaMeasurementOvalController::EndLocally(double minimumRotation)
{
    // Outside a measurement, or once an end is already waiting, the request returns true and does
    // nothing, so a repeated end request changes nothing.
    if (!IsMeasurementInProgress() || GetState() == SMS_MEASURING_WAIT)
        return true;
    CSHMeasurementOvalModel* model = GetModel();
    // Example: two points are refused and three go on; without a model, the point check is
    // skipped.
    if (model && model->GetNumberOfPoints() <= 2)
        return Reject(1935, false);
    // With MINIMUM_OVAL_ROTATION at 55.0, a span of 54 is refused and a span of 55 is accepted.
    if (GetAngleRange() < minimumRotation)
        return Reject(1936, false);
    SetState(SMS_MEASURING_WAIT);
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(1808), false, 10, false);
    SetMessage(CITranslator::Str(1808));
    GyrentaOvalStatus(1808);
    // This runs synchronously, so when the Gyrenta model is present the waiting state becomes
    // SMS_FINISHED before the call returns.
    FinishMeasurement();
    return true;
}

bool CSHGyrentaMeasurementOvalController::EndMeasurement()
{
    return EndLocally(MINIMUM_OVAL_ROTATION);
}
