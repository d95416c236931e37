/*
 * Turns each sensor request of the Vesk family into a device call and registers the returned
 * request id, so that only registered ids are later handled as this controller's answers. Requests
 * fail without a device, except a sweep stop and a static start, which count as done.
 * PrepareSensor and PrepareLogging set averaging, empty the sensor buffer and copy the device's
 * sensor constant and post distance into the model. StartLoggingRequest, StopLoggingRequest and
 * FinishLogging form the cycle that the sweep and pass subclasses share: start logging, stop it,
 * then evaluate and finish.
 */
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementOvalController.h"

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementControllerSupport.h"
#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDSensorController.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDValueSetPool.h"
#include "devscreens/CMSMeasurementController.h"
#include "frame/popups/CJXMessageBox.h"
#include "shaftmodel/measurements/CBEllipse.h"
#include "translate/CITranslator.h"

#include <QApplication>

namespace {
// The distance value that UpdatePostDistance treats as unknown.
constexpr double kVeskOvalUndefined = -999.666;
}

CSHGyrentaVESKMeasurementOvalController::CSHGyrentaVESKMeasurementOvalController(QObject* parent)
    : CSHGyrentaMeasurementOvalController(parent)
{
}

CSHGyrentaVESKMeasurementOvalController::~CSHGyrentaVESKMeasurementOvalController() = default;

bool CSHGyrentaVESKMeasurementOvalController::Accept(long id)
{
    // A negative id is a refused request: it is not registered and the request reports failure.
    // Zero is accepted.
    if (id < 0)
        return false;
    AddRequestedId(id);
    return true;
}

bool CSHGyrentaVESKMeasurementOvalController::RequestSinglePointMeasurement()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    return Accept(TakePointMethod(device, GetValueSetTakePoint()));
}

bool CSHGyrentaVESKMeasurementOvalController::RequestSinglePointMeasurement(double angle)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    CMDParameters parameters;
    parameters.SetDouble(JXCommonValues::MD_VALUE_ANGLE, angle);
    return Accept(TakePointMethod(device, GetValueSetTakePoint(), parameters));
}

bool CSHGyrentaVESKMeasurementOvalController::RequestSweepStart()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    // Unlike Accept, a zero id is refused here as well.
    const long id = SensorStartDataLogging(device, DATA_LOGGING_MODE_0);
    return id > 0 && Accept(id);
}

bool CSHGyrentaVESKMeasurementOvalController::RequestSweepStop()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    // With no device the stop counts as done, so ending a measurement can still go on.
    if (!device)
        return true;
    // A failed stop returns before the parameter take, so no take id gets registered.
    if (device->SensorStopDataLogging() < 0)
        return false;
    // After the logging stops, a take of the sweep-specific parameters is requested, and its id is
    // the one whose answer ends the sweep.
    return Accept(device->TakeValue(device->GetSpecificParametersMask(CMDCommon::SPECIFIC_MASK_SWEEP), 0));
}

bool CSHGyrentaVESKMeasurementOvalController::RequestSweepCancel()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    // True only when the device returns a positive id for the stop.
    return device->SensorStopDataLogging() > 0;
}

bool CSHGyrentaVESKMeasurementOvalController::RequestStaticStart()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    // With no device the start counts as done.
    if (!device)
        return true;
    // A negative result from clearing the buffer makes the static start fail.
    return device->ClearSensorBuffer(CMDCommon::EMeasurementMode(0), 0) >= 0;
}

bool CSHGyrentaVESKMeasurementOvalController::RequestStaticEnd()
{
    return true;
}

bool CSHGyrentaVESKMeasurementOvalController::RequestMultipointStart()
{
    return RequestStaticStart();
}

bool CSHGyrentaVESKMeasurementOvalController::RequestMultipointEnd()
{
    return true;
}

CJXValueSet CSHGyrentaVESKMeasurementOvalController::GetValueSetAutomatic() const
{
    // Extends the generic automatic value set with averaged x/y instead of replacing it.
    CJXValueSet values = CMSMeasurementController::GetValueSetAutomatic();
    values << CMDValueSetPool::XYAveraged();
    return values;
}

void CSHGyrentaVESKMeasurementOvalController::UpdateSensorConstant(
    CMDDeviceInterface* device, CSHMeasurementOvalModel* model)
{
    if (!model)
        return;
    const double constant = CMSMeasurementController::GetSensorConstant(device);
    CBEllipse& ellipse = model->GetMeasurement().GetEllipse();
    // The constant is written only when it differs from the one the ellipse already holds.
    if (constant != ellipse.GetSensorConstant())
        ellipse.SetSensorConstant(constant);
}

void CSHGyrentaVESKMeasurementOvalController::UpdatePostDistance(
    CMDDeviceInterface* device, CSHMeasurementOvalModel* model)
{
    if (!model)
        return;
    const double distance = CMSMeasurementController::GetDistanceBetweenFirstPlaneAndPosts(device);
    // The setter signals the change; an unknown distance keeps the stored one.
    if (distance != kVeskOvalUndefined)
        model->GetMeasurement().SetDistanceBetweenFirstPlaneAndPosts(distance);
}

void CSHGyrentaVESKMeasurementOvalController::PrepareSensor()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return;
    // Uses the sensor controller's averaging level, unlike PrepareLogging, which takes its
    // averaging from the caller.
    device->SetValue(CMDSensorController::GetAveragingLevel(), JXCommonValues::MD_VALUE_AVERAGING, 1);
    device->ClearSensorBuffer(CMDCommon::EMeasurementMode(0), 0);
    // Without a model the sensor is still prepared; only the copies into the model are skipped.
    CSHMeasurementOvalModel* model = GetModel();
    if (!model)
        return;
    UpdateSensorConstant(device, model);
    UpdatePostDistance(device, model);
}

bool CSHGyrentaVESKMeasurementOvalController::MeasurementStart()
{
    // Unlike the template's starts, a refused base start shows the not-ready message here.
    if (!CJXMeasurementController::MeasurementStart()) {
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1932) + PreparedMessage(1938), -1, false);
        return false;
    }
    ResetScreenProgress(false);
    PrepareSensor();
    ResetAngleRange();
    // The sensor is prepared before the first point is requested, so that point uses the new
    // averaging and an empty buffer.
    MeasurementTakePoint();
    return true;
}

void CSHGyrentaVESKMeasurementOvalController::PrepareLogging(CMDDeviceInterface* device, double averaging)
{
    // Must come before the logging starts; the buffer is cleared so no earlier samples are read as
    // part of the new logging.
    device->SetValue(averaging, JXCommonValues::MD_VALUE_AVERAGING, 1);
    device->ClearSensorBuffer(CMDCommon::EMeasurementMode(0), 0);
    if (CSHMeasurementOvalModel* model = GetModel()) {
        UpdateSensorConstant(device, model);
        UpdatePostDistance(device, model);
    }
}

bool CSHGyrentaVESKMeasurementOvalController::StartLoggingRequest(
    CMDDeviceInterface* device, EDataLoggingMeasurementMode mode, long& startRequestId, long& samplesRead)
{
    // The read counter is reset before the request, so the first event of the new logging is read
    // from sample zero.
    samplesRead = 0;
    startRequestId = SensorStartDataLogging(device, mode);
    // A zero or negative id is left in startRequestId and is not registered, so none of its events
    // match.
    if (startRequestId <= 0)
        return false;
    AddRequestedId(startRequestId);
    return true;
}

bool CSHGyrentaVESKMeasurementOvalController::StopLoggingRequest(long& startRequestId, long& stopRequestId)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return true;
    const long id = device->SensorStopDataLogging();
    // A result of -1 means the sensor made no request of its own. The start id becomes the stop
    // id, so the start request's next event is handled as the closing one.
    if (id == -1) {
        stopRequestId = startRequestId;
        startRequestId = -1;
    } else if (id < 0) {
        // Any other negative result drops both ids, so no later event is taken as part of this
        // logging.
        stopRequestId = -1;
        startRequestId = -1;
        return false;
    } else {
        startRequestId = -1;
        stopRequestId = id;
    }
    // Only the stop id stays registered; events of any earlier request now go to the generic
    // handler.
    RemoveAllRequestedIds();
    AddRequestedId(stopRequestId);
    return true;
}

void CSHGyrentaVESKMeasurementOvalController::FinishLogging(
    CSHGyrentaMeasurementOvalModel* model, CSHMeasurement* screen, long startRequestId, long& stopRequestId)
{
    // Both ids are unregistered before evaluation, so a late event cannot be processed twice.
    RemoveRequestedId(stopRequestId);
    RemoveRequestedId(startRequestId);
    // The model is evaluated in this order: averaging index reset, earlier results cleared,
    // ellipse calculated, screen told, model stopped. The state becomes finished only after that,
    // so the outcome check below reads the new evaluation.
    model->SetSensorAveragingIndex(0);
    model->ClearResults();
    model->CalculateEllipse();
    screen->OnMeasurementFinished();
    model->ModelStop();
    SetState(SMS_FINISHED);
    if (model->IsEvaluationFailed()) {
        shmeasure::ShowStatus(2783);
        shmeasure::ShowWarningHint(1936);
    } else {
        shmeasure::ShowStatus(1856);
        shmeasure::ShowHint(1856);
    }
    // Cleared only after finishing, so later events with the old id no longer pass the logging
    // check of the subclasses.
    stopRequestId = -1;
    ForceSensorStateRefreshing();
}
