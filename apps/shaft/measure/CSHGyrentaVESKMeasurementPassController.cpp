/*
 * Runs a pass as one continuous logging in mode 2. StartPassLogging prepares the sensor and starts
 * the logging, and while it runs each start-request event only marks newly logged angles on the
 * dial. EndMeasurement checks the swept span and then stops the logging. The event of the stop
 * request (or of the start request, when the sensor answers without one) reads every sample from
 * index zero into the model, up to MAXIMUM_POINTS, and then calls FinishLogging. The two request
 * ids and m_lSamplesRead are the state that links these steps, and InitPassState resets them.
 */
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementPassController.h"

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementSweepController.h"
#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementControllerSupport.h"
#include "basemodel/CBMeasuredPoint.h"
#include "common/CJXSingleton.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorController.h"
#include "devscreens/CMSMeasurementController.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QList>
#include <QString>
#include <QTimer>

#include <cmath>

constexpr double CSHGyrentaVESKMeasurementPassController::MINIMUM_PASS_ROTATION;
constexpr double CSHGyrentaVESKMeasurementPassController::LOW_PASS_ROTATION;
constexpr int CSHGyrentaVESKMeasurementPassController::MAXIMUM_POINTS;
// Default delay before the low-angle warning, in milliseconds. Being static, it is shared by every
// pass controller.
int CSHGyrentaVESKMeasurementPassController::s_iLowAngleWarningMs = 2000;

CSHGyrentaVESKMeasurementPassController::CSHGyrentaVESKMeasurementPassController(QObject* parent)
    : CSHGyrentaPassOf<CSHGyrentaVESKMeasurementOvalController>(parent)
    , m_lStopRequestId(-1)
    , m_lStartRequestId(-1)
    , m_lSamplesRead(0)
{
    // Repeats the initializer values, so constructing and ControllerStart leave the same state.
    InitPassState();
}

CSHGyrentaVESKMeasurementPassController::~CSHGyrentaVESKMeasurementPassController() = default;

void CSHGyrentaVESKMeasurementPassController::InitPassState()
{
    m_lStopRequestId = -1;
    m_lStartRequestId = -1;
    m_lSamplesRead = 0;
}

bool CSHGyrentaVESKMeasurementPassController::ControllerStart()
{
    // The ids of an earlier logging are dropped before the base controller starts.
    InitPassState();
    return CSHGyrentaVESKMeasurementOvalController::ControllerStart();
}

bool CSHGyrentaVESKMeasurementPassController::IsStartMeasurementConditionIsSatisfy()
{
    // The pass sets no start condition of its own.
    return true;
}

// ---- data logging -----------------------------------------------------------

bool CSHGyrentaVESKMeasurementPassController::RequestSweepStart()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    // Starts the logging without the preparation or the clearing of requested ids that
    // StartDataLogging does first.
    return StartLoggingRequest(device, DATA_LOGGING_MODE_2, m_lStartRequestId, m_lSamplesRead);
}

bool CSHGyrentaVESKMeasurementPassController::StartDataLogging()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    // Averaging comes from the application's averaging time at index 0; all old ids are then
    // dropped, so only the new start id is registered.
    PrepareLogging(device, CJXSensorApplication::GetAveragingTime(0));
    RemoveAllRequestedIds();
    return StartLoggingRequest(device, DATA_LOGGING_MODE_2, m_lStartRequestId, m_lSamplesRead);
}

bool CSHGyrentaVESKMeasurementPassController::StopDataLogging()
{
    return StopLoggingRequest(m_lStartRequestId, m_lStopRequestId);
}

bool CSHGyrentaVESKMeasurementPassController::CancelDataLogging()
{
    // The ids are forgotten before the device check, so even without a device no later event is
    // handled as part of this pass.
    m_lStopRequestId = -1;
    m_lStartRequestId = -1;
    RemoveAllRequestedIds();
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    return device->SensorStopDataLogging() > 0;
}

// ---- sensor hooks -----------------------------------------------------------

void CSHGyrentaVESKMeasurementPassController::ProcessAngle(double angle)
{
    CMDSensorController::ProcessAngle(angle);
    // The base controller sees every angle, undefined ones included; only defined angles reach the
    // range and the dial.
    if (!std::isfinite(angle) || angle == CSHGyrentaVESKMeasurementSweepController::UNDEFINED_ANGLE)
        return;
    CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent());
    if (!IsMeasurementInProgress()) {
        // Before the start, the range collapses to the current angle, so the measured span begins
        // wherever the shaft stands at the start.
        SetAngleRange(angle, angle);
        return;
    }
    if (IsSensorStateOk()) {
        // The range only grows with the angles seen while measuring, and the dial redraws the live
        // span in its live quality colour.
        UpdateAngleRange(angle);
        if (screen)
            screen->m_pMeasurementStatus->SetPassModeMeasuredRange(
                GetStartAngle(), GetEndAngle(), GetQualityColor(true));
        return;
    }
    if (screen) {
        // While the sensor state is not ok during a measurement, the dial only shows the sensor as
        // connected and follows its angle.
        screen->m_pMeasurementStatus->SetSensorConnected(true);
        screen->UpdateSensorAngle(angle);
    }
}

bool CSHGyrentaVESKMeasurementPassController::OnSensorEvent(
    long deviceId, long measurementId, CJXValueSet values, bool completed)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    CSHGyrentaMeasurementOvalModel* model = GetGyrentaModel();
    CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent());
    // An event counts as logging data only when it comes from this device, its id is registered
    // and is one of the two logging ids, and a model and a measurement screen exist. Everything
    // else goes to the generic handler.
    const bool logged = device && device->GetId() == deviceId && IsRequestedId(measurementId)
        && (measurementId == m_lStopRequestId || measurementId == m_lStartRequestId) && model && screen;
    if (!logged)
        return CMSMeasurementController::OnSensorEvent(deviceId, measurementId, values, completed);

    // When the sensor made no stop request of its own, the stop id equals the former start id, so
    // that request's next event closes the pass.
    const bool closing = measurementId == m_lStopRequestId;
    CJXMeasurementProgressWidget* dial = screen->m_pMeasurementStatus;
    // Painting is paused while the batch is drawn and is turned back on before any return below.
    dial->DisablePaiting(true);
    device->Obtain();
    const int id = int(measurementId);
    const int count = device->GetValueCount(id, JXCommonValues::MD_VALUE_SWEEP_ANGLE, 1);
    QList<double> covered;
    // Closing reads from sample zero into the model; a running event reads only from
    // m_lSamplesRead onward, for drawing. For example, with 120 samples read and a count of 150,
    // samples 120 to 149 are drawn.
    for (int i = closing ? 0 : int(m_lSamplesRead); i < count; ++i) {
        // The point limit applies only to the closing read; running events never add points.
        if (closing && model->GetNumberOfPoints() >= MAXIMUM_POINTS)
            break;
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        double angle = 0.0;
        // A sample that cannot be read is skipped, and the points after it are still read.
        if (!shmeasure::ReadVeskSample(device, id, i, x1, y1, x2, y2, angle))
            continue;
        if (closing)
            model->AddMeasuredPoint(CBMeasuredPoint(x1, y1, x2, y2, angle), true);
        else
            covered.append(angle);
    }
    device->Release();
    // A tick for each sample would blacken the dial.
    dial->SetMeasuredSectors(covered, QColor(Qt::black));
    if (closing && count > 0) {
        // The final span is taken from the model's rotation angles, not from the live range
        // gathered in ProcessAngle.
        SetAngleRange(model->GetMeasurement().GetRotateStartAngle(0), model->GetMeasurement().GetRotateEndAngle(0));
        dial->SetPassModeMeasuredRange(GetStartAngle(), GetEndAngle(), GetQualityColor(false));
    }
    // Records the count so the next running event starts after the samples drawn now.
    m_lSamplesRead = count;
    dial->DisablePaiting(false);

    if (!closing) {
        // More than MAXIMUM_POINTS logged samples (1001 or more) ends the pass. The stop that this
        // triggers produces the closing event.
        if (count > MAXIMUM_POINTS) {
            EndMeasurement();
            ForceSensorStateRefreshing();
            return true;
        }
        return CMSMeasurementController::OnSensorEvent(deviceId, measurementId, values, completed);
    }
    // FinishLogging clears m_lStopRequestId through its reference.
    FinishLogging(model, screen, m_lStartRequestId, m_lStopRequestId);
    return true;
}

// ---- measuring --------------------------------------------------------------

void CSHGyrentaVESKMeasurementPassController::StartPassLogging()
{
    StartDataLogging();
}

bool CSHGyrentaVESKMeasurementPassController::EndMeasurement()
{
    if (!IsMeasurementInProgress())
        return true;
    // With a span below 40 degrees the logging is cancelled and the pass fails. From 40 up to but
    // not including 60 (for example 50), the pass goes on, and a low-angle warning is queued to
    // appear after s_iLowAngleWarningMs. From 60 on there is no warning.
    const double span = GetAngleRange();
    if (span < MINIMUM_PASS_ROTATION) {
        CancelDataLogging();
        return FailPass(1936);
    }
    if (span < LOW_PASS_ROTATION)
        QTimer::singleShot(s_iLowAngleWarningMs, this, SLOT(slotLowAngleWarning()));
    if (!StopDataLogging()) {
        return FailPass(1926);
    }
    // The pass waits here until the closing event runs FinishLogging.
    SetState(SMS_MEASURING_WAIT);
    shmeasure::ShowHint(1808);
    SetMessage(CITranslator::Str(1808));
    shmeasure::ShowStatus(1808);
    return true;
}

void CSHGyrentaVESKMeasurementPassController::slotLowAngleWarning()
{
    shmeasure::ShowLowAngleWarning(GetModel());
}

bool CSHGyrentaVESKMeasurementPassController::OnHardKey(long key)
{
    // The third argument is true once a stop has been requested, that is, while the pass waits for
    // its closing event.
    switch (shmeasure::SpanHardKey(*this, key, m_lStopRequestId != -1, false)) {
    case shmeasure::ESpanKey::Cancel:
        // The sensor's logging is stopped before the measurement is cancelled.
        CancelDataLogging();
        MeasurementCancel();
        return true;
    case shmeasure::ESpanKey::Done:
        return true;
    default:
        return CSHGyrentaVESKMeasurementOvalController::OnHardKey(key);
    }
}
