/*
 * Runs a sweep measurement from angle updates and sensor events. While waiting it starts measuring
 * once the shaft turns START_ROTATION degrees, and restarts the sensor's logging every
 * KEEP_ALIVE_SECONDS. While measuring it grows the angle range, pauses logging when the shaft
 * stands still and resumes it when the shaft moves. Stop and pause request ids are kept so that
 * OnSensorEvent can recognise their answers, read the logged samples into the model in angle order
 * and, after a stop, evaluate the ellipse. ControllerStart resets this state before each run.
 */
#include "apps/shaft/measure/CSHGyrentaMeasurementSweepController.h"

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementControllerSupport.h"
#include "basemodel/CBMeasuredPoint.h"
#include "common/CJXMath.h"
#include "common/CJXSingleton.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorController.h"
#include "devproto/CMDCommon.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBEllipse.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QList>
#include <QString>

#include <cmath>

// Out-of-class definitions give these constexpr statics storage, which is needed before C++17 when
// one is bound to a reference.
constexpr double CSHGyrentaMeasurementSweepController::UNDEFINED_ANGLE;
constexpr double CSHGyrentaMeasurementSweepController::START_ROTATION;
constexpr double CSHGyrentaMeasurementSweepController::MINIMUM_SWEEP_ROTATION;
constexpr long CSHGyrentaMeasurementSweepController::KEEP_ALIVE_SECONDS;
constexpr qint64 CSHGyrentaMeasurementSweepController::STILL_MILLISECONDS;
constexpr double CSHGyrentaMeasurementSweepController::STILL_ANGLE;
constexpr double CSHGyrentaMeasurementSweepController::RESUME_ANGLE;

namespace {

using GyrentaSample = CSHGyrentaMeasurementSweepController::SSweepSample;

// A non-finite value and the UNDEFINED_ANGLE sentinel both count as no angle.
bool GyrentaSweepUndefined(double angle)
{
    return !std::isfinite(angle) || angle == CSHGyrentaMeasurementSweepController::UNDEFINED_ANGLE;
}

// The sample nearest the angle: the first one within 2 degrees, else the
// nearest (the earlier on a tie); -1 without a readable sample.
int GyrentaNearestSample(const QVector<GyrentaSample>& samples, double angle)
{
    int best = -1;
    double bestDifference = 0.0;
    for (int i = 0; i < samples.size(); ++i) {
        if (!samples[i].valid)
            continue;
        const double difference = CJXMath::AngleDifference(samples[i].angle, angle);
        // The first sample within 2 degrees wins even if a later one is closer: with differences
        // of 1.5 and then 0.2, the 1.5 sample is returned.
        if (difference < 2.0)
            return i;
        if (best < 0 || difference < bestDifference) {
            best = i;
            bestDifference = difference;
        }
    }
    return best;
}

// Collects the sample order window by window.
struct GyrentaSweepOrder {
    const QVector<GyrentaSample>& samples;
    int first;
    int last;
    QVector<int> order;

    void InRange(double from, double to, bool widenStart, bool widenEnd)
    {
        // An edge is widened by 5 degrees only while it stays inside 0..360: a from of 3 stays 3,
        // while 40 becomes 35.
        if (widenStart && from > 5.0)
            from -= 5.0;
        if (widenEnd && to < 355.0)
            to += 5.0;
        for (int i = 0; i < samples.size(); ++i) {
            if (i == first || i == last || !samples[i].valid)
                continue;
            if (CJXMath::IsAngleBetweenRange(from, to, samples[i].angle))
                order.append(i);
        }
    }

    void InSteps(double from, double to, bool widenEnd)
    {
        // Cuts from..to into 10-degree windows up to a limit 10 degrees short of to, then adds one
        // last window ending at to. For example, 100 to 150 gives 100-110 through 130-140 and then
        // 140-150; a to of 0 makes the limit 350.
        double limit = to - 10.0;
        if (limit < 0.0)
            limit += 360.0;
        // When the limit is not above from, as for 355 to 0, the whole stretch becomes one window.
        if (!(limit > from)) {
            InRange(from, to, false, widenEnd);
            return;
        }
        double lower = from;
        double upper = from;
        do {
            upper = lower + 10.0;
            InRange(lower, upper, false, false);
            lower = upper;
        } while (upper < limit);
        InRange(lower, to, false, widenEnd);
    }
};

} // namespace

CSHGyrentaMeasurementSweepController::CSHGyrentaMeasurementSweepController(QObject* parent)
    : CSHGyrentaMeasurementOvalController(parent)
    , m_bAutoStart(true)
    , m_bDataLoggingStarted(false)
    , m_bWrongStretchOpen(false)
    , m_dWrongStretchAngle(UNDEFINED_ANGLE)
    , m_lStopRequestId(-1)
    , m_lPauseRequestId(-1)
    , m_dStillAngle(UNDEFINED_ANGLE)
    , m_tStillTimer(-1)
    , m_tLastDataLoggingRequest(-1)
{
    InitSweepState();
}

CSHGyrentaMeasurementSweepController::~CSHGyrentaMeasurementSweepController() = default;

qint64 CSHGyrentaMeasurementSweepController::NowMs()
{
    return CJXSystemClock::Instance()->MonotonicMs();
}

void CSHGyrentaMeasurementSweepController::InitSweepState()
{
    // Auto start follows the setting on each reset; a cancel, an error or an ended sweep switches
    // it off again.
    m_bAutoStart = !shmeasure::SweepAutoStartOff();
    m_bDataLoggingStarted = false;
    m_bWrongStretchOpen = false;
    m_dWrongStretchAngle = UNDEFINED_ANGLE;
    m_lStopRequestId = -1;
    m_lPauseRequestId = -1;
    m_dStillAngle = UNDEFINED_ANGLE;
    m_tStillTimer = -1;
    m_tLastDataLoggingRequest = -1;
}

bool CSHGyrentaMeasurementSweepController::ControllerStart()
{
    // Resetting before the base start drops the stop and pause ids of an earlier run, so their
    // late answers are not read as sweep data.
    InitSweepState();
    return CSHGyrentaMeasurementOvalController::ControllerStart();
}

// ---- data logging -----------------------------------------------------------

bool CSHGyrentaMeasurementSweepController::StartDataLogging()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    // Averaging is set to 1 and the sensor buffer is cleared before each start, so a restart
    // discards the samples logged so far; the start request's id is not kept.
    device->SetValue(device->GetAveragingTime(0), JXCommonValues::MD_VALUE_AVERAGING, 1);
    device->ClearSensorBuffer(CMDCommon::EMeasurementMode(0), 0);
    CopyPlaneDistance();
    return SensorStartDataLogging(device, DATA_LOGGING_MODE_0) > 0;
}

bool CSHGyrentaMeasurementSweepController::StopDataLogging()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return true;
    const long id = device->SensorStopDataLogging();
    if (id < 0)
        return false;
    // OnSensorEvent accepts the answer only if the id is both recorded here and in the requested
    // list.
    m_lStopRequestId = id;
    AddRequestedId(id);
    return true;
}

bool CSHGyrentaMeasurementSweepController::PauseDataLogging()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return true;
    // Sends the same stop command as StopDataLogging; only storing the id as the pause id makes
    // OnSensorEvent keep the samples without evaluating.
    const long id = device->SensorStopDataLogging();
    if (id < 0)
        return false;
    m_lPauseRequestId = id;
    AddRequestedId(id);
    return true;
}

bool CSHGyrentaMeasurementSweepController::CancelDataLogging()
{
    // Both ids are cleared first, even without a device, so answers to earlier requests fall
    // through to the base handler.
    m_lStopRequestId = -1;
    m_lPauseRequestId = -1;
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    return device->SensorStopDataLogging() > 0;
}

void CSHGyrentaMeasurementSweepController::KeepLoggingAlive()
{
    // Uses seconds of the monotonic clock. A first call (-1) always starts logging; after a start
    // at 100 s, a call at 160 s does nothing and one at 161 s restarts it.
    const long now = long(NowMs() / 1000);
    if (m_tLastDataLoggingRequest != -1 && now - m_tLastDataLoggingRequest <= KEEP_ALIVE_SECONDS)
        return;
    m_tLastDataLoggingRequest = now;
    StartDataLogging();
    m_bDataLoggingStarted = true;
}

// ---- angles -----------------------------------------------------------------

void CSHGyrentaMeasurementSweepController::RedrawRange()
{
    if (CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent()))
        screen->m_pMeasurementStatus->SetMeasuredRange(GetStartAngle(), GetEndAngle(), GetQualityColor(true));
}

void CSHGyrentaMeasurementSweepController::DetectStandstill(double angle)
{
    // While logging, the first angle becomes the anchor. A move of more than STILL_ANGLE
    // re-anchors and restarts the timer, while staying within it for more than STILL_MILLISECONDS
    // pauses logging and turns auto start off.
    if (m_bDataLoggingStarted) {
        if (m_dStillAngle == UNDEFINED_ANGLE) {
            m_dStillAngle = angle;
            m_tStillTimer = NowMs();
        } else if (CJXMath::AngleDifference(m_dStillAngle, angle) > STILL_ANGLE) {
            m_tStillTimer = NowMs();
            m_dStillAngle = angle;
        } else if (m_tStillTimer >= 0 && NowMs() - m_tStillTimer > STILL_MILLISECONDS && PauseDataLogging()) {
            m_dStillAngle = angle;
            m_bAutoStart = false;
            m_bDataLoggingStarted = false;
            shmeasure::ShowHint(3438);
            shmeasure::ShowStatus(3438);
        }
        return;
    }
    // Resumes once the shaft is more than RESUME_ANGLE from the anchor: with an anchor of 120, 124
    // keeps waiting and 126 restarts logging, which clears the sensor buffer.
    if (m_dStillAngle != UNDEFINED_ANGLE && CJXMath::AngleDifference(m_dStillAngle, angle) > RESUME_ANGLE
        && StartDataLogging()) {
        m_dStillAngle = UNDEFINED_ANGLE;
        m_bDataLoggingStarted = true;
        shmeasure::ShowHint(1925);
    }
}

void CSHGyrentaMeasurementSweepController::ProcessAngle(double angle)
{
    // The base class sees every angle, including undefined ones.
    CMDSensorController::ProcessAngle(angle);
    if (GyrentaSweepUndefined(angle))
        return;

    if (!IsMeasurementInProgress()) {
        if (!m_bAutoStart)
            return;
        if (shmeasure::AutoStartRearm(*this, angle))
            return;
        const ESampleMeasurementState state = GetState();
        // Before the sensor is ready, the range is pinned to the current angle and logging is kept
        // alive, so a later start measures from where the shaft stands.
        if (state == SMS_NONE || state == SMS_NOT_READY) {
            SetAngleRange(angle, angle);
            ResetAngleRange();
            KeepLoggingAlive();
            return;
        }
        if (state != SMS_READY)
            return;
        // A Jump is ignored and Turned starts the measurement; any other result only keeps logging
        // alive.
        const shmeasure::EReadyTurn turn = shmeasure::ReadyTurn(*this, angle, START_ROTATION);
        if (turn == shmeasure::EReadyTurn::Jump)
            return;
        if (turn == shmeasure::EReadyTurn::Turned) {
            MeasurementStart();
            KeepAngleRange();
            return;
        }
        KeepLoggingAlive();
        return;
    }

    const bool grew = UpdateAngleRange(angle);
    if (CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent())) {
        screen->ShowPointsCaption();
        CJXMeasurementProgressWidget* dial = screen->m_pMeasurementStatus;
        const ESampleMeasurementState state = GetState();
        // The range is redrawn only when the wrong-stretch tracking reports a change.
        if (shmeasure::TrackWrongStretch(dial, state, grew, angle, m_bWrongStretchOpen, m_dWrongStretchAngle))
            RedrawRange();
    }
    DetectStandstill(angle);
}

// ---- measuring --------------------------------------------------------------

bool CSHGyrentaMeasurementSweepController::MeasurementTakePoint()
{
    // Points enter the model only from logged samples in OnSensorEvent, so a single take is
    // refused.
    return false;
}

bool CSHGyrentaMeasurementSweepController::MeasurementStart()
{
    m_dWrongStretchAngle = UNDEFINED_ANGLE;
    m_bWrongStretchOpen = false;
    if (!IsSensorStateOk()) {
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1932) + PreparedMessage(1938), -1, false);
        return false;
    }
    if (CJXSingleton<CJXHardware>::CheckInstance())
        CJXSingleton<CJXHardware>::GetInstance()->BacklitScreen();
    m_dStillAngle = UNDEFINED_ANGLE;
    m_tLastDataLoggingRequest = -1;
    if (!CJXMeasurementController::MeasurementStart())
        return false;
    ResetScreenProgress(false);
    // Logging started while waiting is not restarted, because StartDataLogging would clear the
    // buffered samples.
    if (!m_bDataLoggingStarted) {
        m_bDataLoggingStarted = true;
        StartDataLogging();
    }
    ResetAngleRange();
    shmeasure::ShowHint(1925);
    SetMessage(GetMessage());
    CJXStatusBarWidget::ShowMessage(GetMessage());
    return true;
}

bool CSHGyrentaMeasurementSweepController::EndMeasurement()
{
    if (!IsMeasurementInProgress())
        return true;
    m_bDataLoggingStarted = false;
    m_bAutoStart = false;
    // A range under MINIMUM_SWEEP_ROTATION fails, e.g. a 45-degree sweep. Auto start is switched
    // back on after CancelAfterError has cleared it, so the next turn can start a new sweep.
    if (GetAngleRange() < MINIMUM_SWEEP_ROTATION) {
        MarkEvaluationFailed();
        CancelAfterError();
        shmeasure::ShowWarningHint(1936);
        shmeasure::ShowStatus(1927);
        m_bAutoStart = true;
        return false;
    }
    // If the stop request cannot be sent, the sweep fails and auto start stays off.
    if (!StopDataLogging()) {
        MarkEvaluationFailed();
        CancelAfterError();
        shmeasure::ShowWarningHint(1926);
        shmeasure::ShowStatus(1927);
        return false;
    }
    // The controller now waits for the stop answer, which OnSensorEvent turns into the evaluation.
    SetState(SMS_MEASURING_WAIT);
    shmeasure::ShowHint(1808);
    CSHGyrentaMeasurementOvalController::SetMessage(CITranslator::Str(1808));
    return true;
}

bool CSHGyrentaMeasurementSweepController::CancelAfterError()
{
    // Every error cancel leaves auto start off.
    m_bAutoStart = false;
    return CSHGyrentaMeasurementOvalController::CancelAfterError();
}

bool CSHGyrentaMeasurementSweepController::OnHardKey(long key)
{
    switch (shmeasure::SpanHardKey(*this, key, false, true)) {
    case shmeasure::ESpanKey::Cancel:
        m_bAutoStart = false;
        // Cancels running logging; otherwise it drops a pending pause request, so its late answer
        // goes to the base handler.
        if (m_bDataLoggingStarted) {
            m_bDataLoggingStarted = false;
            CancelDataLogging();
        } else if (m_lPauseRequestId >= 0) {
            RemoveRequestedId(m_lPauseRequestId);
            m_lPauseRequestId = -1;
        }
        m_tLastDataLoggingRequest = -1;
        MeasurementCancel();
        ResetAngleRange();
        // Auto start returns only for the second-screen key, and only if the setting allows it.
        m_bAutoStart = key == CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN && !shmeasure::SweepAutoStartOff();
        return true;
    case shmeasure::ESpanKey::Done:
        return true;
    default:
        return CSHGyrentaMeasurementOvalController::OnHardKey(key);
    }
}

bool CSHGyrentaMeasurementSweepController::OnSoftKey(long option)
{
    // The base class gets the option only if the span menu helper returns false.
    return shmeasure::SpanMenuOption(*this, option, true)
        || CSHGyrentaMeasurementOvalController::OnSoftKey(option);
}

// ---- texts and colours ------------------------------------------------------

QString CSHGyrentaMeasurementSweepController::GetMessage() const
{
    // The sweep's own texts apply only to a working sensor outside laser adjustment.
    if (IsSensorStateOk() && !IsLaserAdjustment()) {
        if (IsMeasurementInProgress())
            return CITranslator::Str(1928);
        return CITranslator::Str(m_bAutoStart ? 1929 : 1946);
    }
    return shmeasure::MeasuringMessage(*this, CSHGyrentaMeasurementOvalController::GetMessage());
}

void CSHGyrentaMeasurementSweepController::SetMessage(CMDSensorController::EMessageId id)
{
    // The requested id is used only for a sensor problem or during laser adjustment. Otherwise the
    // text follows the state, and while waiting for the stop answer it matches the text
    // EndMeasurement set.
    if (!IsSensorStateOk() || IsLaserAdjustment()) {
        CMSMeasurementController::SetMessage(id);
        return;
    }
    const ESampleMeasurementState state = GetState();
    int text = m_bAutoStart ? 1929 : 1946;
    if (IsMeasurementInProgress())
        text = state == SMS_MEASURING_WAIT ? 1808 : 1928;
    CSHGyrentaMeasurementOvalController::SetMessage(CITranslator::Str(text));
}

QColor CSHGyrentaMeasurementSweepController::GetQualityColor(bool live) const
{
    return shmeasure::SpanQualityColor(*this, live, true);
}

QString CSHGyrentaMeasurementSweepController::GetPointsText() const
{
    return shmeasure::SpanPointsText(*this);
}

// ---- logged samples ---------------------------------------------------------

QVector<CSHGyrentaMeasurementSweepController::SSweepSample> CSHGyrentaMeasurementSweepController::ReadSweepSamples(
    CMDDeviceInterface* device, long measurementId, int count)
{
    QVector<SSweepSample> samples;
    // Without a device, or for a count of zero or less, the vector is empty.
    if (!device || count <= 0)
        return samples;
    samples.resize(count);
    const int id = int(measurementId);
    for (int i = 0; i < count; ++i) {
        SSweepSample& s = samples[i];
        // The reads short-circuit: if the first-plane y read fails, the later values are not read,
        // keep their defaults and leave the sample invalid. A valid sample also needs a defined
        // angle.
        s.valid = device->GetValue(s.x1, id, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 1, i) == 0
            && device->GetValue(s.y1, id, JXCommonValues::MD_VALUE_SWEEP_POINT_Y, 1, i) == 0
            && device->GetValue(s.x2, id, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 2, i) == 0
            && device->GetValue(s.y2, id, JXCommonValues::MD_VALUE_SWEEP_POINT_Y, 2, i) == 0
            && device->GetValue(s.angle, id, JXCommonValues::MD_VALUE_SWEEP_ANGLE, 1, i) == 0
            && !GyrentaSweepUndefined(s.angle);
    }
    return samples;
}

QVector<int> CSHGyrentaMeasurementSweepController::SweepSampleOrder(
    const QVector<SSweepSample>& samples, double start, double end, double span)
{
    // The sample nearest start leads the order and the one nearest end closes it; if both are the
    // same sample, it appears only once, as the first.
    const int first = GyrentaNearestSample(samples, start);
    int last = GyrentaNearestSample(samples, end);
    if (last == first)
        last = -1;
    GyrentaSweepOrder order { samples, first, last, {} };
    if (first >= 0)
        order.order.append(first);
    // Up to 180 degrees, a sweep whose start is not above its end takes all valid samples in index
    // order. A wrapped one takes start..0 widened back and then 0..end widened forward.
    if (span <= 180.0) {
        if (start <= end) {
            order.InRange(0.0, 360.0, false, false);
        } else {
            order.InRange(start, 0.0, true, false);
            order.InRange(0.0, end, false, true);
        }
    } else if (start <= end) {
        // Start 30, end 270 and span 240 give the window 25..150, then steps 150..160 through
        // 250..260 and a last window 260..275.
        const double middle = start + span / 2.0;
        order.InRange(start, middle, true, false);
        order.InSteps(middle, end, true);
    } else if (std::fabs(start - span - end) < 1.0) {
        const double middle = start - span / 2.0;
        order.InRange(end, middle, true, false);
        order.InSteps(middle, start, true);
    } else {
        // Start 200, end 100 and span 260 give a middle of 330: the window 200..330, then steps to
        // 0 and on to 100. Start 300, end 200 and span 260 give a middle of 70 after subtracting
        // 360.
        double middle = start + span / 2.0;
        if (middle < 360.0) {
            order.InRange(start, middle, true, false);
            order.InSteps(middle, 0.0, false);
            order.InSteps(0.0, end, true);
        } else {
            middle -= 360.0;
            order.InRange(start, 0.0, true, false);
            order.InSteps(0.0, middle, false);
            order.InSteps(middle, end, true);
        }
    }
    if (last >= 0)
        order.order.append(last);
    return order.order;
}

bool CSHGyrentaMeasurementSweepController::OnSensorEvent(
    long deviceId, long measurementId, CJXValueSet values, bool completed)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    CSHGyrentaMeasurementOvalModel* model = GetGyrentaModel();
    CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent());
    // Only answers from this controller's device, with a requested id that is the current stop or
    // pause id, are read here, and only with a model and a screen.
    const bool logged = device && device->GetId() == deviceId && IsRequestedId(measurementId)
        && (measurementId == m_lStopRequestId || measurementId == m_lPauseRequestId) && model && screen;
    if (!logged)
        return CMDSensorController::OnSensorEvent(deviceId, measurementId, values, completed);

    CJXMeasurementProgressWidget* dial = screen->m_pMeasurementStatus;
    // Obtain and Release bracket the reads, and Release also runs when no sample was logged.
    device->Obtain();
    const int count = device->GetValueCount(int(measurementId), JXCommonValues::MD_VALUE_SWEEP_ANGLE, 1);
    if (count > 0) {
        const QVector<SSweepSample> samples = ReadSweepSamples(device, measurementId, count);
        QList<double> covered;
        for (int i : SweepSampleOrder(samples, GetStartAngle(), GetEndAngle(), GetAngleRange())) {
            const SSweepSample& s = samples[i];
            covered.append(s.angle);
            model->AddMeasuredPoint(CBMeasuredPoint(s.x1, s.y1, s.x2, s.y2, s.angle), true);
        }
        // A tick for each of a turn's samples would blacken the dial.
        dial->SetMeasuredSectors(covered, QColor(Qt::black));
    }
    device->Release();
    // The kind of request must be read before both ids are cleared.
    const bool pause = measurementId == m_lPauseRequestId;
    m_lStopRequestId = -1;
    m_lPauseRequestId = -1;
    RemoveRequestedId(measurementId);
    // The samples of a pause stay in the model. The next stop reads only the samples logged after
    // the resume, because restarting the logging clears the buffer.
    if (pause) {
        shmeasure::ShowHint(3439);
        CJXStatusBarWidget::ShowMessage(GetMessage());
        return true;
    }
    EvaluateSweep();
    return true;
}

void CSHGyrentaMeasurementSweepController::EvaluateSweep()
{
    CSHGyrentaMeasurementOvalModel* model = GetGyrentaModel();
    CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent());
    if (!model || !screen)
        return;
    CJXMeasurementProgressWidget* dial = screen->m_pMeasurementStatus;
    // Averaging index, results and dial ranges are reset before the ellipse is calculated from the
    // points added so far.
    model->SetSensorAveragingIndex(0);
    model->ClearResults();
    dial->ClearMeasuredRanges();
    model->CalculateEllipse();
    screen->OnMeasurementFinished();
    // The model's rotation start and end replace the tracked range; a span of 355 degrees or more
    // is drawn as a full circle.
    const double start = model->GetMeasurement().GetRotateStartAngle(0);
    const double end = model->GetMeasurement().GetRotateEndAngle(0);
    SetAngleRange(start, end);
    dial->SetMeasuredRange(start, end, GetQualityColor(false));
    if (GetAngleRange() >= 355.0)
        dial->SetMeasuredRange(0.0, 360.0, GetQualityColor(false));
    model->ModelStop();
    SetState(SMS_FINISHED);
    if (model->IsEvaluationFailed()) {
        shmeasure::ShowStatus(2783);
        shmeasure::ShowWarningHint(1936);
    } else {
        shmeasure::ShowStatus(1856);
    }
    ForceSensorStateRefreshing();
}
