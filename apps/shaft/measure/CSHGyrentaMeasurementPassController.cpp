/*
 * Measures a Gyrenta oval in pass mode: the sensor logs samples and the instrument reads them back
 * in bursts. The first pass starts logging with the sensor prepared. When the laser leaves the
 * detector, logging is stopped and the stop request's id is kept; the sensor event answering that
 * id adds the valid samples to the model, updates the dial and starts logging the next pass.
 * EndMeasurement checks the span, stops logging and marks the finish, so the answering event
 * evaluates the ellipse instead. ProcessAngle keeps the range and dial current in between.
 */
#include "apps/shaft/measure/CSHGyrentaMeasurementPassController.h"

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHGyrentaMeasurementSweepController.h"
#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementControllerSupport.h"
#include "basemodel/CBMeasuredPoint.h"
#include "common/CJXSingleton.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorController.h"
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
#include <QVector>

#include <cmath>

constexpr double CSHGyrentaMeasurementPassController::MINIMUM_PASS_ROTATION;
constexpr double CSHGyrentaMeasurementPassController::LOW_PASS_ROTATION;
// The delay of the low-angle warning in milliseconds, shared by every controller.
int CSHGyrentaMeasurementPassController::s_iLowAngleWarningMs = 2000;

CSHGyrentaMeasurementPassController::CSHGyrentaMeasurementPassController(QObject* parent)
    : CSHGyrentaPassOf<CSHGyrentaMeasurementOvalController>(parent)
    , m_bDataLoggingStarted(false)
    , m_bLaserLost(false)
    , m_lStopRequestId(-1)
    , m_bFinishRequested(false)
{
    InitPassState();
}

CSHGyrentaMeasurementPassController::~CSHGyrentaMeasurementPassController() = default;

void CSHGyrentaMeasurementPassController::InitPassState()
{
    m_bDataLoggingStarted = false;
    m_bLaserLost = false;
    m_lStopRequestId = -1;
    m_bFinishRequested = false;
}

bool CSHGyrentaMeasurementPassController::ControllerStart()
{
    // Cleared on each start, so a stop id or laser loss left from an earlier measurement does not
    // carry into the new one.
    InitPassState();
    return CSHGyrentaMeasurementOvalController::ControllerStart();
}

bool CSHGyrentaMeasurementPassController::IsStartMeasurementConditionIsSatisfy()
{
    // No condition is checked before a pass measurement starts.
    return true;
}

// ---- data logging -----------------------------------------------------------

bool CSHGyrentaMeasurementPassController::StartDataLogging(bool prepare)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    // Only the first pass prepares the sensor: empty buffer, averaging set to the device's
    // averaging time and the plane distance copied; later passes log with these settings.
    if (prepare) {
        device->ClearSensorBuffer(CMDCommon::EMeasurementMode(0), 0);
        device->SetValue(device->GetAveragingTime(0), JXCommonValues::MD_VALUE_AVERAGING, 1);
        CopyPlaneDistance();
    }
    // Ids left from earlier requests are forgotten, so late answers to them go to the base
    // handler.
    RemoveAllRequestedIds();
    // Logging counts as started only when the returned id is positive.
    return SensorStartDataLogging(device, DATA_LOGGING_MODE_0) > 0;
}

bool CSHGyrentaMeasurementPassController::StopDataLogging()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return true;
    const long id = device->SensorStopDataLogging();
    if (id < 0)
        return false;
    // Only the answer to this id carries the pass's samples; OnSensorEvent hands answers to other
    // ids to the base.
    m_lStopRequestId = id;
    AddRequestedId(id);
    return true;
}

bool CSHGyrentaMeasurementPassController::CancelDataLogging()
{
    // Reset first, so the answer to a pending stop is no longer treated as the pass's data.
    m_lStopRequestId = -1;
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    return device->SensorStopDataLogging() > 0;
}

// ---- sensor hooks -----------------------------------------------------------

void CSHGyrentaMeasurementPassController::ProcessAngle(double angle)
{
    CMDSensorController::ProcessAngle(angle);
    // The base sees every angle; only finite, defined angles move the range or update the screen.
    if (!std::isfinite(angle) || angle == CSHGyrentaMeasurementSweepController::UNDEFINED_ANGLE)
        return;
    CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent());
    if (!IsMeasurementInProgress()) {
        // Before the measurement, the range shrinks to the current angle, so the span counts from
        // where the measurement begins.
        SetAngleRange(angle, angle);
        if (screen)
            screen->UpdateSensorAngle(angle);
        return;
    }
    // While measuring with the sensor in order, the range grows and the dial shows it; otherwise
    // the sensor is shown as connected with its angle, and the range stays as it was.
    if (IsSensorStateOk()) {
        UpdateAngleRange(angle);
        if (screen)
            screen->m_pMeasurementStatus->SetPassModeMeasuredRange(
                GetStartAngle(), GetEndAngle(), GetQualityColor(true));
        return;
    }
    if (screen) {
        screen->m_pMeasurementStatus->SetSensorConnected(true);
        screen->UpdateSensorAngle(angle);
    }
}

void CSHGyrentaMeasurementPassController::ProcessLaserPosition(CMDCommon::ELaserPosition position)
{
    CSHGyrentaMeasurementOvalController::ProcessLaserPosition(position);
    if (!IsMeasurementInProgress())
        return;
    // A loss is acted on once; further reports while the laser stays lost change nothing.
    if (!IsSensorStateOk() && !m_bLaserLost) {
        // The laser left the detector: this pass's samples are collected.
        m_bLaserLost = true;
        StopDataLogging();
    } else if (IsSensorStateOk() && m_bLaserLost && m_lStopRequestId == -1) {
        m_bLaserLost = false;
    }
}

bool CSHGyrentaMeasurementPassController::OnSensorEvent(
    long deviceId, long measurementId, CJXValueSet values, bool completed)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    CSHGyrentaMeasurementOvalModel* model = GetGyrentaModel();
    CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent());
    // Only the answer to the current stop request from this device is handled here, and only with
    // model and screen present; every other event goes to the base.
    const bool result = device && device->GetId() == deviceId && IsRequestedId(measurementId) && model
        && measurementId == m_lStopRequestId && screen;
    if (!result)
        return CMDSensorController::OnSensorEvent(deviceId, measurementId, values, completed);

    CJXMeasurementProgressWidget* dial = screen->m_pMeasurementStatus;
    // The device is held between Obtain and Release while its samples are read.
    device->Obtain();
    // The count includes invalid samples, so a pass with only invalid samples still takes its
    // range from the model below.
    const int count = device->GetValueCount(int(m_lStopRequestId), JXCommonValues::MD_VALUE_SWEEP_ANGLE, 1);
    const QVector<CSHGyrentaMeasurementSweepController::SSweepSample> samples
        = CSHGyrentaMeasurementSweepController::ReadSweepSamples(device, m_lStopRequestId, count);
    QList<double> covered;
    for (const CSHGyrentaMeasurementSweepController::SSweepSample& s : samples) {
        if (!s.valid)
            continue;
        model->AddMeasuredPoint(CBMeasuredPoint(s.x1, s.y1, s.x2, s.y2, s.angle), true);
        covered.append(s.angle);
    }
    device->Release();
    // A tick for each sample would blacken the dial.
    dial->SetMeasuredSectors(covered, QColor(Qt::black));
    if (count > 0) {
        // The range now comes from the model's rotation angles and replaces the one built from
        // live angles.
        SetAngleRange(model->GetMeasurement().GetRotateStartAngle(0), model->GetMeasurement().GetRotateEndAngle(0));
        dial->SetPassModeMeasuredRange(GetStartAngle(), GetEndAngle(), GetQualityColor(false));
    }
    RemoveRequestedId(measurementId);
    // Set by EndMeasurement, so this answer closes the measurement: the ellipse is evaluated as in
    // FinishMeasurement, but with averaging index 0, and no new logging starts.
    if (m_bFinishRequested) {
        m_bFinishRequested = false;
        model->SetSensorAveragingIndex(0);
        model->ClearResults();
        model->CalculateEllipse();
        screen->OnMeasurementFinished();
        model->ModelStop();
        SetState(SMS_FINISHED);
        m_lStopRequestId = -1;
        if (model->IsEvaluationFailed()) {
            shmeasure::ShowStatus(2783);
            shmeasure::ShowWarningHint(1936);
            // The sensor state is refreshed after a failed evaluation only.
            ForceSensorStateRefreshing();
        } else {
            shmeasure::ShowStatus(1856);
        }
        return true;
    }
    // The pass ended because the laser left the detector: log the next one.
    m_lStopRequestId = -1;
    // The sensor is not prepared again; StartDataLogging clears the old requested ids first.
    StartDataLogging(false);
    ForceSensorStateRefreshing();
    return true;
}

// ---- measuring --------------------------------------------------------------

void CSHGyrentaMeasurementPassController::StartPassLogging()
{
    // Logging and preparation happen once per measurement, while each call clears the laser-lost
    // mark.
    if (!m_bDataLoggingStarted) {
        m_bDataLoggingStarted = true;
        StartDataLogging(true);
    }
    m_bLaserLost = false;
}

bool CSHGyrentaMeasurementPassController::EndMeasurement()
{
    if (!IsMeasurementInProgress())
        return true;
    // Cleared even when the end is refused below, so the next StartPassLogging prepares and logs
    // afresh.
    m_bDataLoggingStarted = false;
    const double span = GetAngleRange();
    if (span < MINIMUM_PASS_ROTATION) {
        return FailPass(1936);
    }
    // A span at or above MINIMUM_PASS_ROTATION but under LOW_PASS_ROTATION is accepted, with a
    // warning that by default comes 2000 ms later.
    if (span < LOW_PASS_ROTATION)
        QTimer::singleShot(s_iLowAngleWarningMs, this, SLOT(slotLowAngleWarning()));
    if (!StopDataLogging()) {
        return FailPass(1926);
    }
    // The measurement ends in OnSensorEvent when the stop's answer arrives; until then the state
    // is SMS_MEASURING_WAIT.
    m_bFinishRequested = true;
    SetState(SMS_MEASURING_WAIT);
    shmeasure::ShowHint(1808);
    SetMessage(CITranslator::Str(1808));
    return true;
}

void CSHGyrentaMeasurementPassController::slotLowAngleWarning()
{
    shmeasure::ShowLowAngleWarning(GetModel());
}

bool CSHGyrentaMeasurementPassController::OnHardKey(long key)
{
    // Whether a stop request is pending is passed to the shared span-key handling; keys it does
    // not classify go to the oval controller.
    switch (shmeasure::SpanHardKey(*this, key, m_lStopRequestId != -1, false)) {
    case shmeasure::ESpanKey::Cancel:
        // Only a logging the measurement started is cancelled.
        if (m_bDataLoggingStarted) {
            m_bDataLoggingStarted = false;
            CancelDataLogging();
        }
        MeasurementCancel();
        return true;
    case shmeasure::ESpanKey::Done:
        // Done is accepted here without further action.
        return true;
    default:
        return CSHGyrentaMeasurementOvalController::OnHardKey(key);
    }
}
