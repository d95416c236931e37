/*
 * Runs a sweep as one logging in mode 0, which can start on its own once the shaft turns. Before
 * the measurement starts, ProcessAngle arms automatic start, follows the ready state and starts
 * the logging, so samples from the first turn are kept. While the sweep runs, each start-request
 * event adds the new samples to the model and colours the dial by model quality. EndMeasurement
 * checks the span and stops the logging. The closing event redraws the final span and calls
 * FinishLogging. m_bAutoStart, m_bDataLoggingStarted, the request ids and m_lSamplesRead are the
 * state shared by these steps.
 */
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementSweepController.h"

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementControllerSupport.h"
#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBQuality.h"
#include "common/CJXSingleton.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorController.h"
#include "devscreens/CMSMeasurementController.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "hardware/CJXHardware.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QList>
#include <QString>

#include <cmath>

constexpr double CSHGyrentaVESKMeasurementSweepController::UNDEFINED_ANGLE;
constexpr double CSHGyrentaVESKMeasurementSweepController::START_ROTATION;
constexpr double CSHGyrentaVESKMeasurementSweepController::MINIMUM_SWEEP_ROTATION;
constexpr double CSHGyrentaVESKMeasurementSweepController::LOGGING_AVERAGING;
constexpr int CSHGyrentaVESKMeasurementSweepController::MAXIMUM_POINTS;

namespace {

// True for non-finite angles and for UNDEFINED_ANGLE, the two cases that every angle path below
// ignores.
bool VeskSweepUndefined(double angle)
{
    return !std::isfinite(angle) || angle == CSHGyrentaVESKMeasurementSweepController::UNDEFINED_ANGLE;
}

} // namespace

CSHGyrentaVESKMeasurementSweepController::CSHGyrentaVESKMeasurementSweepController(QObject* parent)
    : CSHGyrentaVESKMeasurementOvalController(parent)
    , m_bAutoStart(true)
    , m_bDataLoggingStarted(false)
    , m_bWrongStretchOpen(false)
    , m_dWrongStretchAngle(UNDEFINED_ANGLE)
    , m_lStopRequestId(-1)
    , m_lStartRequestId(-1)
    , m_lSamplesRead(0)
{
    // Automatic start then follows the setting rather than the initializer's true.
    InitSweepState();
}

CSHGyrentaVESKMeasurementSweepController::~CSHGyrentaVESKMeasurementSweepController() = default;

void CSHGyrentaVESKMeasurementSweepController::InitSweepState()
{
    m_bAutoStart = !shmeasure::SweepAutoStartOff();
    m_bDataLoggingStarted = false;
    m_bWrongStretchOpen = false;
    m_dWrongStretchAngle = UNDEFINED_ANGLE;
    m_lStopRequestId = -1;
    m_lStartRequestId = -1;
    m_lSamplesRead = 0;
}

bool CSHGyrentaVESKMeasurementSweepController::ControllerStart()
{
    InitSweepState();
    return CSHGyrentaVESKMeasurementOvalController::ControllerStart();
}

// Instead of clearing the data, only announces the change, so the model keeps what was logged
// before the start.
void CSHGyrentaVESKMeasurementSweepController::MeasurementDataReset()
{
    // The samples logged before the start belong to the sweep.
    ProcessMeasurementDataChanged();
}

// ---- data logging -----------------------------------------------------------

bool CSHGyrentaVESKMeasurementSweepController::RequestSweepStart()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    // Uses mode 0, where the pass uses mode 2; no preparation is done here.
    return StartLoggingRequest(device, DATA_LOGGING_MODE_0, m_lStartRequestId, m_lSamplesRead);
}

bool CSHGyrentaVESKMeasurementSweepController::StartDataLogging()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    // Uses the fixed LOGGING_AVERAGING, where the pass uses the application's averaging time.
    PrepareLogging(device, LOGGING_AVERAGING);
    RemoveAllRequestedIds();
    return StartLoggingRequest(device, DATA_LOGGING_MODE_0, m_lStartRequestId, m_lSamplesRead);
}

bool CSHGyrentaVESKMeasurementSweepController::StopDataLogging()
{
    // The flag is cleared first, so that angle processing after the end can start a new logging.
    m_bDataLoggingStarted = false;
    return StopLoggingRequest(m_lStartRequestId, m_lStopRequestId);
}

bool CSHGyrentaVESKMeasurementSweepController::CancelDataLogging()
{
    m_bDataLoggingStarted = false;
    m_lStopRequestId = -1;
    m_lStartRequestId = -1;
    RemoveAllRequestedIds();
    // A cancelled logging also discards its range, so the next sweep measures from scratch.
    ResetAngleRange();
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    return device->SensorStopDataLogging() > 0;
}

// ---- angles -----------------------------------------------------------------

void CSHGyrentaVESKMeasurementSweepController::RedrawRange()
{
    // Does nothing when the parent is not a measurement screen.
    if (CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent()))
        screen->m_pMeasurementStatus->SetMeasuredRange(GetStartAngle(), GetEndAngle(), GetQualityColor(true));
}

void CSHGyrentaVESKMeasurementSweepController::ProcessAngle(double angle)
{
    CMDSensorController::ProcessAngle(angle);
    if (VeskSweepUndefined(angle))
        return;

    if (!IsMeasurementInProgress()) {
        // With automatic start off, angles before the start change nothing.
        if (!m_bAutoStart)
            return;
        // A true result means the angle was used to re-arm automatic start, and nothing else
        // happens with it.
        if (shmeasure::AutoStartRearm(*this, angle))
            return;
        if (GetState() == SMS_READY) {
            // A Jump result ignores the angle. Turned means the shaft has turned START_ROTATION
            // degrees while ready, so the sweep starts and keeps the range already gathered.
            const shmeasure::EReadyTurn turn = shmeasure::ReadyTurn(*this, angle, START_ROTATION);
            if (turn == shmeasure::EReadyTurn::Jump)
                return;
            if (turn == shmeasure::EReadyTurn::Turned) {
                MeasurementStart();
                KeepAngleRange();
                return;
            }
        } else {
            // In every state other than ready, the range collapses to the current angle.
            SetAngleRange(angle, angle);
            ResetAngleRange();
        }
        // The logging starts once, before the measurement, so the first turn's samples are logged.
        // The flag makes MeasurementStart skip a second start.
        if (!m_bDataLoggingStarted && StartDataLogging())
            m_bDataLoggingStarted = true;
        return;
    }

    // The result of the growth is passed to TrackWrongStretch, which uses it with the state to
    // open or close a wrong stretch on the dial.
    const bool grew = UpdateAngleRange(angle);
    CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent());
    if (!screen)
        return;
    screen->ShowPointsCaption();
    CJXMeasurementProgressWidget* dial = screen->m_pMeasurementStatus;
    const ESampleMeasurementState state = GetState();
    if (shmeasure::TrackWrongStretch(dial, state, grew, angle, m_bWrongStretchOpen, m_dWrongStretchAngle))
        RedrawRange();
}

// ---- measuring --------------------------------------------------------------

bool CSHGyrentaVESKMeasurementSweepController::MeasurementTakePoint()
{
    // A sweep never takes single points; all its samples come from the logging.
    return false;
}

bool CSHGyrentaVESKMeasurementSweepController::MeasurementStart()
{
    // The wrong-stretch marker from an earlier sweep is dropped.
    m_dWrongStretchAngle = UNDEFINED_ANGLE;
    if (!IsSensorStateOk()) {
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1932) + PreparedMessage(1938), -1, false);
        return false;
    }
    if (CJXSingleton<CJXHardware>::CheckInstance())
        CJXSingleton<CJXHardware>::GetInstance()->BacklitScreen();
    CSHMeasurementOvalModel* model = GetModel();
    // The samples logged while the shaft started to turn stay in the measurement.
    if (model)
        model->m_bClearDataOnStart = false;
    if (!CJXMeasurementController::MeasurementStart()) {
        if (model)
            model->m_bClearDataOnStart = true;
        return false;
    }
    // The progress view is reset only when the logging starts here; a logging that ProcessAngle
    // already began keeps its progress.
    if (!m_bDataLoggingStarted && StartDataLogging()) {
        ResetScreenProgress(false);
        m_bDataLoggingStarted = true;
    }
    ResetAngleRange();
    shmeasure::ShowHint(1925);
    CSHGyrentaVESKMeasurementOvalController::SetMessage(GetMessage());
    CJXStatusBarWidget::ShowMessage(GetMessage());
    if (model)
        model->m_bClearDataOnStart = true;
    return true;
}

bool CSHGyrentaVESKMeasurementSweepController::EndMeasurement()
{
    if (!IsMeasurementInProgress())
        return true;
    // Automatic start is turned off, so angles that arrive while the end runs cannot start a new
    // sweep.
    m_bDataLoggingStarted = false;
    m_bAutoStart = false;
    // A sweep shorter than MINIMUM_SWEEP_ROTATION is cancelled and failed. Automatic start is then
    // turned back on, after CancelAfterError has turned it off.
    if (GetAngleRange() < MINIMUM_SWEEP_ROTATION) {
        CancelDataLogging();
        MarkEvaluationFailed();
        CancelAfterError();
        shmeasure::ShowWarningHint(1936);
        shmeasure::ShowStatus(1927);
        m_bAutoStart = true;
        return false;
    }
    // After a successful stop the sweep waits for the closing event, and automatic start stays
    // off.
    if (StopDataLogging()) {
        SetState(SMS_MEASURING_WAIT);
        shmeasure::ShowHint(1808);
        CSHGyrentaVESKMeasurementOvalController::SetMessage(CITranslator::Str(1808));
        shmeasure::ShowStatus(1808);
        return true;
    }
    // When the stop fails, the sweep fails too, and automatic start stays off.
    MarkEvaluationFailed();
    CancelAfterError();
    shmeasure::ShowWarningHint(1926);
    shmeasure::ShowStatus(1927);
    return false;
}

bool CSHGyrentaVESKMeasurementSweepController::CancelAfterError()
{
    // Every error cancel disables automatic start, so a failed sweep does not restart by itself.
    m_bAutoStart = false;
    return CSHGyrentaVESKMeasurementOvalController::CancelAfterError();
}

bool CSHGyrentaVESKMeasurementSweepController::OnHardKey(long key)
{
    switch (shmeasure::SpanHardKey(*this, key, false, true)) {
    case shmeasure::ESpanKey::Cancel:
        // Automatic start is held off during the cancel and then set again from the setting.
        m_bAutoStart = false;
        // The device's logging is cancelled only when this controller started it.
        if (m_bDataLoggingStarted) {
            m_bDataLoggingStarted = false;
            CancelDataLogging();
        }
        MeasurementCancel();
        ResetAngleRange();
        m_bAutoStart = !shmeasure::SweepAutoStartOff();
        return true;
    case shmeasure::ESpanKey::Done:
        return true;
    default:
        return CSHGyrentaVESKMeasurementOvalController::OnHardKey(key);
    }
}

bool CSHGyrentaVESKMeasurementSweepController::OnSoftKey(long option)
{
    return shmeasure::SpanMenuOption(*this, option, false)
        || CSHGyrentaVESKMeasurementOvalController::OnSoftKey(option);
}

// ---- texts and colours ------------------------------------------------------

QString CSHGyrentaVESKMeasurementSweepController::GetMessage() const
{
    // With the sensor state ok and no laser adjustment, the message is chosen by whether the sweep
    // runs and by automatic start. Otherwise the shared measuring message wraps the base one.
    if (IsSensorStateOk() && !IsLaserAdjustment()) {
        if (IsMeasurementInProgress())
            return CITranslator::Str(1928);
        return CITranslator::Str(m_bAutoStart ? 1929 : 1946);
    }
    return shmeasure::MeasuringMessage(*this, CSHGyrentaVESKMeasurementOvalController::GetMessage());
}

void CSHGyrentaVESKMeasurementSweepController::SetMessage(CMDSensorController::EMessageId id)
{
    if (!IsSensorStateOk() || IsLaserAdjustment()) {
        CMSMeasurementController::SetMessage(id);
        return;
    }
    // Chooses the text the same way as GetMessage and adds the waiting text while a stop is
    // awaited.
    int text = m_bAutoStart ? 1929 : 1946;
    if (IsMeasurementInProgress())
        text = GetState() == SMS_MEASURING_WAIT ? 1808 : 1928;
    CSHGyrentaVESKMeasurementOvalController::SetMessage(CITranslator::Str(text));
}

QColor CSHGyrentaVESKMeasurementSweepController::GetQualityColor(bool live) const
{
    return shmeasure::SpanQualityColor(*this, live, true);
}

QString CSHGyrentaVESKMeasurementSweepController::GetPointsText() const
{
    return shmeasure::SpanPointsText(*this);
}

// ---- logged samples ---------------------------------------------------------

QList<double> CSHGyrentaVESKMeasurementSweepController::TakeLoggedSamples(
    CMDDeviceInterface* device, long measurementId, int first, int count, CSHMeasurementOvalModel* model)
{
    QList<double> taken;
    if (!device || !model)
        return taken;
    const int id = int(measurementId);
    // A negative first index is clamped to zero, and reading stops once the model holds
    // MAXIMUM_POINTS points.
    for (int i = qMax(first, 0); i < count; ++i) {
        if (model->GetNumberOfPoints() >= MAXIMUM_POINTS)
            break;
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        double angle = UNDEFINED_ANGLE;
        // Unreadable samples are skipped and are not part of the returned angles.
        if (!shmeasure::ReadVeskSample(device, id, i, x1, y1, x2, y2, angle))
            continue;
        model->AddMeasuredPoint(CBMeasuredPoint(x1, y1, x2, y2, angle), true);
        // Returns only the angles of the samples added to the model, for drawing them on the dial.
        taken << angle;
    }
    return taken;
}

bool CSHGyrentaVESKMeasurementSweepController::OnSensorEvent(
    long deviceId, long measurementId, CJXValueSet values, bool completed)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    CSHGyrentaMeasurementOvalModel* model = GetGyrentaModel();
    CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent());
    // Unlike the pass, the event is handled only while the measurement runs. After a cancel or
    // finish, even a registered logging id goes to the generic handler.
    const bool logged = device && device->GetId() == deviceId && IsRequestedId(measurementId)
        && (measurementId == m_lStopRequestId || measurementId == m_lStartRequestId) && IsMeasurementInProgress()
        && model && screen;
    if (!logged)
        return CMSMeasurementController::OnSensorEvent(deviceId, measurementId, values, completed);

    const bool closing = measurementId == m_lStopRequestId;
    CJXMeasurementProgressWidget* dial = screen->m_pMeasurementStatus;
    device->Obtain();
    const int count = device->GetValueCount(int(measurementId), JXCommonValues::MD_VALUE_SWEEP_ANGLE, 1);
    // Running and closing events both add samples from m_lSamplesRead onward, so each sample
    // enters the model once.
    const QList<double> taken = TakeLoggedSamples(device, measurementId, int(m_lSamplesRead), count, model);
    device->Release();

    if (closing) {
        // At closing, every angle in the model is drawn as a sector, and the range is set from the
        // model's rotation angles. A span of 355 degrees or more is drawn as the full circle.
        if (count > 0) {
            dial->DisablePaiting(true);
            dial->ClearMeasuredRanges();
            QList<double> covered;
            for (double angle : model->GetAngles())
                covered.append(angle);
            dial->SetMeasuredSectors(covered, QColor(Qt::black));
            const double start = model->GetMeasurement().GetRotateStartAngle(0);
            const double end = model->GetMeasurement().GetRotateEndAngle(0);
            SetAngleRange(start, end);
            dial->SetMeasuredRange(start, end, GetQualityColor(false));
            if (GetAngleRange() >= 355.0)
                dial->SetMeasuredRange(0.0, 360.0, GetQualityColor(false));
            dial->DisablePaiting(false);
        }
        m_lSamplesRead = count;
        FinishLogging(model, screen, m_lStartRequestId, m_lStopRequestId);
        return true;
    }

    // While running, the dial is drawn only once the model holds more than three angles and this
    // event brought new samples.
    if (model->GetAngles().size() > 3 && !taken.isEmpty()) {
        // Each sample read is marked at its own angle.
        dial->DisablePaiting(true);
        for (double angle : taken)
            UpdateAngleRange(angle);
        // Quality 2 or 3 is drawn green, quality 1 yellow, and any other value red.
        const int quality = int(model->GetMeasurement().GetQuality(15));
        QColor colour(Qt::red);
        if (quality == 2 || quality == 3)
            colour = QColor(Qt::green);
        else if (quality == 1)
            colour = QColor(Qt::yellow);
        dial->SetMeasuredRange(GetStartAngle(), GetEndAngle(), colour);
        if (GetAngleRange() >= 355.0)
            dial->SetMeasuredRange(0.0, 360.0, GetQualityColor(false));
        dial->DisablePaiting(false);
    }
    m_lSamplesRead = count;
    // More than MAXIMUM_POINTS logged samples ends the sweep; the stop that this triggers produces
    // the closing event.
    if (count > MAXIMUM_POINTS) {
        EndMeasurement();
        ForceSensorStateRefreshing();
        return true;
    }
    return CMSMeasurementController::OnSensorEvent(deviceId, measurementId, values, completed);
}
