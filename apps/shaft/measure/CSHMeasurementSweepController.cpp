/*
 * Runs a sweep measurement driven by the sensor's angles. While idle, ProcessAngle keeps the
 * sensor logging and starts the measurement once shmeasure::ReadyTurn reports a START_ROTATION
 * turn from SMS_READY. While measuring, ProcessAngle widens the covered range and marks wrong
 * stretches on the status dial. EndMeasurement asks the sensor to stop only after
 * MINIMUM_SWEEP_ROTATION degrees, then waits in SMS_MEASURING_WAIT, where keys are held off. A
 * logging request's id is kept until the next sensor event settles it.
 */
#include "apps/shaft/measure/CSHMeasurementSweepController.h"

#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementControllerSupport.h"
#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "common/CJXMath.h"
#include "common/CJXSingleton.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorController.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QString>

#include <cmath>

constexpr double CSHMeasurementSweepController::UNDEFINED_ANGLE;
constexpr double CSHMeasurementSweepController::START_ROTATION;
constexpr double CSHMeasurementSweepController::MINIMUM_SWEEP_ROTATION;
constexpr long CSHMeasurementSweepController::KEEP_ALIVE_SECONDS;

namespace {

// Callers read this key differently: InitSweepState and the cancel key treat any non-zero value as
// on, while a too-short sweep needs an explicit 1.
const char* const kSweepAutoStartKey = "SH_DETAILS_SWEEP_AUTO_START";

// True when the profile holds the automatic-start key; its value in `value`.
bool SweepAutoStartKey(int& value)
{
    if (!CSAApplicationProfile::CheckInstance())
        return false;
    return CSAApplicationProfile::GetInstance()->GetParam(QString::fromLatin1(kSweepAutoStartKey), value);
}

// Both NaN and the UNDEFINED_ANGLE sentinel count as no usable angle.
bool SweepAngleUndefined(double angle)
{
    return std::isnan(angle) || angle == CSHMeasurementSweepController::UNDEFINED_ANGLE;
}

} // namespace

CSHMeasurementSweepController::CSHMeasurementSweepController(QObject* parent)
    : CSHMeasurementOvalController(parent)
    , m_bAutoStart(true)
    , m_bDataLoggingStarted(false)
    , m_bWrongStretchOpen(false)
    , m_dWrongStretchAngle(UNDEFINED_ANGLE)
    , m_bDataLoggingConfirmed(false)
    , m_lDataLoggingRequestId(-1)
    , m_tLastDataLoggingRequest(-1)
{
    InitSweepState();
}

CSHMeasurementSweepController::~CSHMeasurementSweepController() = default;

void CSHMeasurementSweepController::InitSweepState()
{
    m_bAutoStart = true;
    // The key's default is read first and a stored parameter may override it. Only 0 disables
    // automatic start, so a missing key with a non-zero default leaves it on.
    int value = CSAApplicationProfile::GetDefaultInt(QString::fromLatin1(kSweepAutoStartKey));
    SweepAutoStartKey(value);
    if (value == 0)
        m_bAutoStart = false;
    m_lDataLoggingRequestId = -1;
    m_tLastDataLoggingRequest = -1;
    m_bDataLoggingStarted = false;
    m_bWrongStretchOpen = false;
    m_bDataLoggingConfirmed = false;
}

bool CSHMeasurementSweepController::ControllerStart()
{
    InitSweepState();
    return CSHMeasurementOvalController::ControllerStart();
}

long CSHMeasurementSweepController::NowSeconds()
{
    // Integer division truncates: 12999 ms gives 12 s, so the KEEP_ALIVE_SECONDS throttle works in
    // whole seconds.
    return long(CJXSystemClock::Instance()->MonotonicMs() / 1000);
}

int CSHMeasurementSweepController::StartDataLogging()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    // Returns -1 when there is no device. KeepSensorArmed records only ids above 0, so neither -1
    // nor 0 becomes a pending request.
    if (!device)
        return -1;
    return SensorStartDataLogging(device, DATA_LOGGING_MODE_0);
}

bool CSHMeasurementSweepController::OnSensorEvent(
    long deviceId, long measurementId, CJXValueSet values, bool completed)
{
    // The first sensor event after a request settles it. An event with the request's id or the
    // next one confirms it; any other event drops it unconfirmed. Example: for request 41, event
    // 42 confirms and event 43 does not.
    if (m_lDataLoggingRequestId != -1) {
        if (measurementId == m_lDataLoggingRequestId || measurementId == m_lDataLoggingRequestId + 1)
            m_bDataLoggingConfirmed = true;
        m_lDataLoggingRequestId = -1;
    }
    return CMSMeasurementController::OnSensorEvent(deviceId, measurementId, values, completed);
}

QString CSHMeasurementSweepController::GetMessage() const
{
    // The sweep's own texts are used only when the sensor state is fine and no laser adjustment
    // runs. The idle text depends on automatic start.
    if (IsSensorStateOk() && !IsLaserAdjustment()) {
        if (IsMeasurementInProgress())
            return CITranslator::Str(1928);
        return CITranslator::Str(m_bAutoStart ? 1929 : 1946);
    }
    return shmeasure::MeasuringMessage(*this, CSHMeasurementOvalController::GetMessage());
}

void CSHMeasurementSweepController::KeepSensorArmed()
{
    const long now = NowSeconds();
    // Re-arming is throttled. If the last request was at 100 s, calls up to 110 s return here (10
    // ≤ KEEP_ALIVE_SECONDS) and a call at 111 s re-arms. -1 lets the first call through.
    if (m_tLastDataLoggingRequest != -1 && now - m_tLastDataLoggingRequest <= KEEP_ALIVE_SECONDS)
        return;
    m_tLastDataLoggingRequest = now;
    RequestSweepCancel();
    const int id = StartDataLogging();
    // Only a positive id becomes the pending request. Its confirmation is cleared so that only an
    // event for this request can set it again.
    if (id > 0) {
        m_lDataLoggingRequestId = id;
        m_bDataLoggingConfirmed = false;
    }
    // This is marked even when no id came back, so MeasurementStart does not request a sweep start
    // a second time.
    m_bDataLoggingStarted = true;
}

void CSHMeasurementSweepController::RedrawRange()
{
    if (CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent()))
        screen->m_pMeasurementStatus->SetMeasuredRange(GetStartAngle(), GetEndAngle(), GetQualityColor(true));
}

void CSHMeasurementSweepController::ProcessAngle(double angle)
{
    CMDSensorController::ProcessAngle(angle);
    if (SweepAngleUndefined(angle))
        return;

    if (!IsMeasurementInProgress()) {
        if (!m_bAutoStart)
            return;
        if (shmeasure::AutoStartRearm(*this, angle))
            return;
        const ESampleMeasurementState state = GetState();
        // Before the ready state, the range collapses to a single point at the current angle and
        // is reset, and the sensor is kept logging.
        if (state == SMS_NONE || state == SMS_NOT_READY) {
            SetAngleRange(angle, angle);
            ResetAngleRange();
            KeepSensorArmed();
            return;
        }
        if (state != SMS_READY)
            return;
        // From SMS_READY, ReadyTurn decides: Jump ignores the angle, Waiting keeps the sensor
        // armed, and anything else starts the measurement.
        const shmeasure::EReadyTurn turn = shmeasure::ReadyTurn(*this, angle, START_ROTATION);
        if (turn == shmeasure::EReadyTurn::Jump)
            return;
        if (turn == shmeasure::EReadyTurn::Waiting) {
            KeepSensorArmed();
            return;
        }
        // A confirmed logging request restarts the range at this angle. The confirmation is used
        // up, so it applies to one start only.
        if (m_bDataLoggingConfirmed) {
            m_bDataLoggingConfirmed = false;
            SetAngleRange(angle, angle);
        }
        MeasurementStart();
        KeepAngleRange();
        return;
    }

    // Each angle widens the covered range. `grew` tells TrackWrongStretch whether it did, and a
    // true result from that call redraws the dial's range.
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

bool CSHMeasurementSweepController::MeasurementTakePoint()
{
    return false;
}

bool CSHMeasurementSweepController::MeasurementStart()
{
    m_dWrongStretchAngle = UNDEFINED_ANGLE;
    if (!IsSensorStateOk()) {
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1932) + PreparedMessage(1938), -1, false);
        return false;
    }
    if (CJXSingleton<CJXHardware>::CheckInstance())
        CJXSingleton<CJXHardware>::GetInstance()->BacklitScreen();
    // Request bookkeeping is cleared before the base start, so an id left from the idle phase
    // cannot confirm anything in this run.
    m_lDataLoggingRequestId = -1;
    m_tLastDataLoggingRequest = -1;
    m_bDataLoggingConfirmed = false;
    if (!CJXMeasurementController::MeasurementStart())
        return false;
    ResetScreenProgress(false);
    if (!m_bDataLoggingStarted) {
        m_bDataLoggingStarted = true;
        RequestSweepStart();
    }
    ResetAngleRange();
    shmeasure::ShowHint(1925);
    SetMessage(GetMessage());
    CJXStatusBarWidget::ShowMessage(GetMessage());
    return true;
}

bool CSHMeasurementSweepController::EndMeasurement()
{
    if (!IsMeasurementInProgress())
        return true;
    // The stop has been asked for already; a second one would abort the result on its way.
    if (GetState() == SMS_MEASURING_WAIT)
        return true;
    m_bDataLoggingStarted = false;
    m_bAutoStart = false;
    m_bDataLoggingConfirmed = false;
    m_lDataLoggingRequestId = -1;
    // Example: a run covering 45 degrees is below 60, so it fails without asking the sensor to
    // stop.
    if (GetAngleRange() < MINIMUM_SWEEP_ROTATION) {
        MarkEvaluationFailed();
        CancelAfterError();
        shmeasure::ShowWarningHint(1936);
        shmeasure::ShowStatus(1927);
        // Here only an explicit 1 turns automatic start back on.
        int value = 0;
        m_bAutoStart = SweepAutoStartKey(value) && value == 1;
        return false;
    }
    // A stop the sensor accepts moves to SMS_MEASURING_WAIT and returns true, and the result
    // arrives later. A refused stop fails with its own warning, and automatic start stays off.
    if (RequestSweepStop()) {
        SetState(SMS_MEASURING_WAIT);
        shmeasure::ShowHint(1808);
        SetMessage(CITranslator::Str(1808));
        shmeasure::ShowStatus(1808);
        return true;
    }
    MarkEvaluationFailed();
    CancelAfterError();
    shmeasure::ShowWarningHint(1926);
    shmeasure::ShowStatus(1927);
    return false;
}

bool CSHMeasurementSweepController::CancelAfterError()
{
    m_lDataLoggingRequestId = -1;
    m_bDataLoggingConfirmed = false;
    m_bAutoStart = false;
    return CSHMeasurementOvalController::CancelAfterError();
}

bool CSHMeasurementSweepController::OnHardKey(long key)
{
    const ESampleMeasurementState state = GetState();
    if (state == SMS_MEASURING_WAIT) {
        shmeasure::ShowStatus(1808);
        return true;
    }
    const bool measuring = state == SMS_MEASURING || state == SMS_MEASURING_NOT_READY;
    if (key == CJXWidgetInterface::WIDGET_KEY_ENTER) {
        if (shmeasure::SpanEnterKey(*this, false))
            return true;
        return CSHMeasurementOvalController::OnHardKey(key);
    }
    if ((key == CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN || key == CJXWidgetInterface::WIDGET_KEY_CLEAR)
        && measuring) {
        // No time-out: stopping here throws the readings away.
        const int answer = CJXMessageBox::YesNo(
            QApplication::activeWindow(), CITranslator::Str(1924), CJXMessageBox::BUTTON_YES, 0);
        // On Yes, the sweep is cancelled on the sensor only if logging had started, and then the
        // measurement is cancelled. Automatic start is then read again from the profile and is on
        // when the value is not 0. Either answer consumes the key.
        if (answer == CJXMessageBox::BUTTON_YES) {
            m_bAutoStart = false;
            if (m_bDataLoggingStarted) {
                m_bDataLoggingStarted = false;
                m_tLastDataLoggingRequest = -1;
                m_lDataLoggingRequestId = -1;
                RequestSweepCancel();
            }
            MeasurementCancel();
            int value = CSAApplicationProfile::GetDefaultInt(QString::fromLatin1(kSweepAutoStartKey));
            SweepAutoStartKey(value);
            m_bAutoStart = value != 0;
        }
        return true;
    }
    if (key == CJXWidgetInterface::WIDGET_KEY_CLEAR)
        return true;
    return CSHMeasurementOvalController::OnHardKey(key);
}

bool CSHMeasurementSweepController::OnSoftKey(long option)
{
    const ESampleMeasurementState state = GetState();
    if (state == SMS_MEASURING_WAIT) {
        shmeasure::ShowStatus(1808);
        return true;
    }
    if (shmeasure::SpanSoftKey(*this, option, true))
        return true;
    return CSHMeasurementOvalController::OnSoftKey(option);
}

QColor CSHMeasurementSweepController::GetQualityColor(bool live) const
{
    return shmeasure::SpanQualityColor(*this, live, true);
}

QString CSHMeasurementSweepController::GetPointsText() const
{
    return shmeasure::SpanPointsText(*this);
}

void CSHMeasurementSweepController::ProcessRequestedData(const Q3ValueList<double>& angles)
{
    // Keeps only the angles inside the measured range. Equal start and end keep every angle
    // unfiltered.
    const double start = GetStartAngle();
    const double end = GetEndAngle();
    Q3ValueList<double> kept;
    if (start == end) {
        kept = angles;
    } else if (start < end) {
        for (double angle : angles)
            if (CJXMath::IsAngleBetweenRange(start, end, angle))
                kept.append(angle);
    } else {
        // The range runs through 0: from its start up to 0, then from 0 to its end.
        for (double angle : angles)
            if (CJXMath::IsAngleBetweenRange(start, 360.0, angle))
                kept.append(angle);
        // Example: start 300 and end 40 keep 310 from the first pass and 20 from the second, in
        // that order, and drop 100.
        for (double angle : angles)
            if (CJXMath::IsAngleBetweenRange(0.0, end, angle))
                kept.append(angle);
    }
    CMDSensorController::ProcessRequestedData(kept);
    // The dial draws the covered sectors of the whole degrees, a turn of
    // them included: only more angles than degrees are too many.
    if (kept.size() > CJXMeasurementProgressWidget::MAX_ANGLES)
        shmeasure::ShowWarningHint(2686);
}
