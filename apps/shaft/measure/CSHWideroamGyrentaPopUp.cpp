/*
 * Drives the extended-range popup of the two-plane sensors as a state machine fed by sensor
 * events. Each event reaches slotSensorChanged, which reads the status sets and the two plane
 * points under Obtain and Release. ClassifyLaser folds them into one code, and HandleReading uses
 * that code and m_iState to update the laser view, the message area and the status bar, to take
 * the begin point and to decide when to end. A laser held centred and steady is timed by
 * CheckSteadiness in class-wide statics, and that timing, or a key handled by OnHardKey, calls
 * RequestLastPoint, whose answer reaches FinishExtendedRange. FinishExtendedRange compares begin
 * and last point and stores their difference in an oval model's measurement.
 */
#include "apps/shaft/measure/CSHWideroamGyrentaPopUp.h"

#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "common/CJXMeasurementModel.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXDORVAdjustDelegate.h"
#include "frame/widgets/CJXGyrentaAdjustDelegate.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXVectorLaserPositionWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "translate/CITranslator.h"

#include <QBrush>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QResizeEvent>
#include <QTimer>
#include <QtGlobal>

#include <cmath>

namespace {

// Sentinel for an axis with no value; SPoint defaults to it and IsDefined tests for it.
constexpr double kGyrentaPopupUndefined = -999.666;
// Largest move in either axis, on the display scale, that still counts as the same steady position
// in CheckSteadiness.
constexpr double kGyrentaPopupSteadyMove = 0.015;
// Begin and last point count as one point when every one of the four values differs by at most
// this amount.
constexpr double kGyrentaPopupSamePoint = 0.006;
constexpr int kGyrentaPopupFont = 265;

// A value that is not a finite number counts as undefined.
double GyrentaPopupValue(double value)
{
    return std::isfinite(value) ? value : kGyrentaPopupUndefined;
}

QString GyrentaPopupText(int number)
{
    return CITranslator::Str(number);
}

} // namespace

// Encloses the word-wrapped text rectangle drawn in paintEvent (16,178 to 305,209), so repainting
// only this area redraws the message.
const QRect CSHWideroamGyrentaPopUp::MESSAGE_AREA(QPoint(10, 177), QPoint(311, 212));

// Start of the running steadiness count in monotonic milliseconds; -1 means no count is running.
// It is static, so a count outlives a popup unless Exec or ResetSteadiness clears it.
qint64 CSHWideroamGyrentaPopUp::s_iSteadySinceMs = -1;
// The position the steady count started from, one row per EState value (0 to 4), picked by the
// state passed to CheckSteadiness.
float CSHWideroamGyrentaPopUp::s_aReference[5][2] = {};

bool CSHWideroamGyrentaPopUp::SPoint::IsDefined() const
{
    // A point is defined only when all four values are set; one missing axis makes the whole point
    // undefined.
    return x1 != kGyrentaPopupUndefined && y1 != kGyrentaPopupUndefined && x2 != kGyrentaPopupUndefined
        && y2 != kGyrentaPopupUndefined;
}

// painterFlag picks which adjust delegate draws the arrows; centringFlag starts in the centring
// start, which never waits for a begin point.
CSHWideroamGyrentaPopUp::CSHWideroamGyrentaPopUp(
    QWidget* parent, CJXMeasurementModel* model, bool painterFlag, bool centringFlag)
    : CJXPopUp(parent)
    , m_pModel(model)
    , m_sMessage(GyrentaPopupText(2106))
    , m_iState(centringFlag ? STATE_CENTRING_START : STATE_WAIT_BEGIN)
{
    m_pAdjustPainter = painterFlag ? new CJXDORVAdjustDelegate(this) : new CJXGyrentaAdjustDelegate(this);
    m_pLaserView = new CJXVectorLaserPositionWidget(this, Qt::WindowFlags());
}

CSHWideroamGyrentaPopUp::~CSHWideroamGyrentaPopUp()
{
    delete m_pAdjustPainter;
    m_pAdjustPainter = nullptr;
    delete m_pLaserView;
    m_pLaserView = nullptr;
}

// Clears both the running count and every reference row, so the next centred reading starts a
// fresh count.
void CSHWideroamGyrentaPopUp::ResetSteadiness()
{
    s_iSteadySinceMs = -1;
    for (auto& reference : s_aReference)
        reference[0] = reference[1] = 0.0f;
}

// The device is looked up again on each call from the current measurement channel, so a channel
// change takes effect at the next event.
CMDDeviceInterface* CSHWideroamGyrentaPopUp::GetDeviceInterface()
{
    return CMDSensorModel::GetInstance()->GetInterfaceFromChannel(
        int(CJXSensorApplication::GetCurrentMeasurementChannel()));
}

CMDDeviceInterface* CSHWideroamGyrentaPopUp::GetDeviceInterface() const
{
    return CMDSensorModel::GetInstance()->GetInterfaceFromChannel(
        int(CJXSensorApplication::GetCurrentMeasurementChannel()));
}

void CSHWideroamGyrentaPopUp::Exec()
{
    m_bBusy = false;
    m_bBeginTaken = false;
    m_bQuestionOpen = false;
    m_lRequestId = -1;
    // Every per-run flag and both points are cleared, so the popup object can be run again.
    m_Begin = SPoint();
    m_End = SPoint();
    // A count left running by an earlier popup must not shorten this one.
    s_iSteadySinceMs = -1;
    if (m_pAdjustPainter) {
        m_pAdjustPainter->SetVerticalArrow(0.0);
        m_pAdjustPainter->SetHorizontalArrow(0.0);
    }
    // Without a visible parent the popup returns before connecting to sensor events.
    QWidget* parent = parentWidget();
    if (!parent || !parent->isVisible())
        return;
    // Sensor events are connected before the device check; the failing branch below disconnects
    // them again.
    CJXApplication::GetApp()->Connect(this, CJXApplication::MASK_SENSOR);
    ShowStatusText(GyrentaPopupText(2221));
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device || !m_pAdjustPainter || !m_pLaserView) {
        CJXApplication::GetApp()->Disconnect(this, CJXApplication::MASK_SENSOR);
        return;
    }
    // The half sizes of the end area scale the arrows in ShowLaserPoint, and half the centred
    // area's height is the centring tolerance for both axes.
    m_dHalfWidth = device->GetAreaWidth(CMDCommon::LASER_POSITION_END) / 2;
    m_dHalfHeight = device->GetAreaHeight(CMDCommon::LASER_POSITION_END) / 2;
    m_dCentreTolerance = device->GetAreaHeight(CMDCommon::LASER_POSITION_CENTERED) / 2;
    m_pLaserView->move(10, 46);
    m_pLaserView->SetDisplayMaxValues(m_dHalfWidth, m_dHalfHeight);
    ModalExec();
}

// The result argument is ignored: the popup always disconnects from sensor events and exits with
// 0.
void CSHWideroamGyrentaPopUp::ModalExit(int)
{
    CJXApplication::GetApp()->Disconnect(this, CJXApplication::MASK_SENSOR);
    CJXModalWindow::ModalExit(0);
}

// Y is negated for display, and the means are taken after that, so meanY has the negated sign too.
CSHWideroamGyrentaPopUp::SShown CSHWideroamGyrentaPopUp::Display(const SPoint& point)
{
    SShown shown;
    shown.x1 = float(point.x1);
    shown.y1 = -float(point.y1);
    shown.x2 = float(point.x2);
    shown.y2 = -float(point.y2);
    shown.meanX = (shown.x1 + shown.x2) / 2;
    shown.meanY = (shown.y1 + shown.y2) / 2;
    return shown;
}

void CSHWideroamGyrentaPopUp::slotSensorChanged(long a_iDeviceId, long a_lMeasurementId, CJXValueSet, bool)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    // Events of other devices, and every event while m_bBusy is set around a closing hint or a
    // last-point request, are dropped.
    if (!device || m_bBusy || a_iDeviceId != device->GetId())
        return;
    // The answer of the last point is the only event that counts in state 2.
    if (m_iState == STATE_LAST_POINT && a_lMeasurementId != m_lRequestId)
        return;
    // A Vesk sensor is shown by its raw point, any other sensor by its averaged point.
    m_bVesk = device->GetDeviceType() == CMDCommon::DEVICE_TYPE_VESKGYR;
    const int id = int(a_lMeasurementId);
    CMDStatusSet deviceStatus;
    CMDStatusSet laserStatus;
    int position = CMDCommon::LASER_POSITION_NONE;
    SPoint averaged;
    SPoint raw;
    // All reads of one event are bracketed by Obtain and Release on the same device.
    device->Obtain();
    device->GetValue(deviceStatus, id, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    device->GetValue(laserStatus, id, JXCommonValues::MD_VALUE_LASER_STATUS, 1, 0);
    // GetValue signals success with 0; on any failure the position is treated as no position.
    if (device->GetValue(position, id, JXCommonValues::MD_VALUE_LASER_POSITION_STATUS, 1, 0) != 0)
        position = CMDCommon::LASER_POSITION_NONE;
    // A value is written only when its read succeeds, so an axis that cannot be read keeps the
    // undefined sentinel, and a non-finite value is turned into it.
    const auto read = [device, id](double& into, JXCommonValues::EMDValue value, int axis) {
        double v = kGyrentaPopupUndefined;
        if (device->GetValue(v, id, value, axis, 0) == 0)
            into = GyrentaPopupValue(v);
    };
    read(averaged.x1, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 1);
    read(averaged.y1, JXCommonValues::MD_VALUE_AVERAGED_POINT_Y, 1);
    read(averaged.x2, JXCommonValues::MD_VALUE_AVERAGED_POINT_X, 2);
    read(averaged.y2, JXCommonValues::MD_VALUE_AVERAGED_POINT_Y, 2);
    if (m_bVesk) {
        read(raw.x1, JXCommonValues::MD_VALUE_POINT_X, 1);
        read(raw.y1, JXCommonValues::MD_VALUE_POINT_Y, 1);
        read(raw.x2, JXCommonValues::MD_VALUE_POINT_X, 2);
        read(raw.y2, JXCommonValues::MD_VALUE_POINT_Y, 2);
    } else {
        // For non-Vesk sensors, a transmission below -3500 discards the averaged point and
        // replaces the laser status with one carrying only the light-error bit. That status is
        // then what the classification sees.
        double transmission = kGyrentaPopupUndefined;
        if (device->GetValue(transmission, 0, JXCommonValues::MD_VALUE_LASER_TRANSMISSION_MV, 1, 0) == 0
            && std::isfinite(transmission) && transmission < -3500) {
            averaged = SPoint();
            CMDStatusSet light(16);
            light.Set(CMDCommon::LASER_STATUS_LIGHT_ERROR);
            laserStatus = light;
        }
    }
    device->Release();
    const SPoint shown = m_bVesk ? raw : averaged;
    m_iPosition = position;
    // The position is stored in m_iPosition first because HandleReading reads it from there, not
    // from a parameter.
    const int code = ClassifyLaser(deviceStatus, position, laserStatus);
    HandleReading(code, a_lMeasurementId, averaged, shown);
}

// Checks run in a fixed priority, and the first hit wins. Codes 0 to 2 are device problems, 3 to 6
// laser problems and 7 to 8 usable readings, and HandleReading relies on this numbering with its
// <= comparisons.
int CSHWideroamGyrentaPopUp::ClassifyLaser(const CMDStatusSet& device, int position, const CMDStatusSet& laser)
{
    // A temperature warning only flags the laser view once; it never changes the returned code.
    if (device.IsSet(CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING) && m_pLaserView
        && !m_pLaserView->m_bWarningShown) {
        m_pLaserView->m_bWarningShown = true;
        m_pLaserView->update();
    }
    if (device.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY))
        return CODE_DELAY;
    for (int bit : { 8, 9, 10, 11 })
        if (device.IsSet(bit))
            return CODE_DEVICE_ERROR;
    for (int bit : { 36, 37, 38 })
        if (device.IsSet(bit))
            return CODE_DEVICE_OFF;
    if (laser.IsSet(CMDCommon::LASER_STATUS_END1_ERROR) || laser.IsSet(CMDCommon::LASER_STATUS_END2_ERROR))
        return CODE_LASER_END;
    if (position == CMDCommon::LASER_POSITION_OFF)
        return CODE_LASER_OFF;
    for (int bit : { 1, 5, 12, 11, 3, 0 })
        if (laser.IsSet(bit))
            return CODE_LASER_ERROR;
    if (position == CMDCommon::LASER_POSITION_END || position == CMDCommon::LASER_POSITION_END_LINEAR)
        return CODE_LASER_END;
    if (position == CMDCommon::LASER_POSITION_BAD_ANGLE)
        return CODE_BAD_ANGLE;
    if (position == CMDCommon::LASER_POSITION_CENTERED)
        return CODE_LASER_CENTRED;
    return CODE_LASER_GOOD;
}

// Receives values already negated by Display, so -y1 and -y2 are compared with the sentinel in the
// sensor's own sign.
void CSHWideroamGyrentaPopUp::ShowLaserPoint(float x1, float y1, float x2, float y2, int position)
{
    const float undefined = float(kGyrentaPopupUndefined);
    if (x1 == undefined || -y1 == undefined || x2 == undefined || -y2 == undefined)
        return;
    const float meanX = (x1 + x2) / 2;
    const float meanY = (y1 + y2) / 2;
    if (m_pAdjustPainter) {
        m_pAdjustPainter->m_iLaserState = position;
        // The adjustment values are a quarter of the plane 2 minus plane 1 difference: x1 0.2 and
        // x2 0.6 give 0.1.
        m_pAdjustPainter->SetAdjustmentValues((x2 - x1) / 4, (y2 - y1) / 4);
        // Arrows are the mean scaled by the half area size; a mean Y of 1.0 with half height 2.0
        // gives 0.5. A zero half size leaves that arrow unchanged.
        if (m_dHalfHeight != 0.0)
            m_pAdjustPainter->SetVerticalArrow(meanY / m_dHalfHeight);
        if (m_dHalfWidth != 0.0)
            m_pAdjustPainter->SetHorizontalArrow(meanX / m_dHalfWidth);
    }
    if (m_pLaserView)
        m_pLaserView->SetLaserPosition(meanX, meanY, CJXLaserPositionWidget::TRACINGCOLOR);
}

void CSHWideroamGyrentaPopUp::ClearLaserDisplay()
{
    if (m_pAdjustPainter)
        m_pAdjustPainter->ClearAdjustmentValues();
    if (m_pLaserView)
        m_pLaserView->SetLaserPosition(99.0, 99.0, CJXLaserPositionWidget::TRACINGCOLOR);
}

void CSHWideroamGyrentaPopUp::ShowOrClear(const SPoint& shown, int position)
{
    if (!shown.IsDefined()) {
        ClearLaserDisplay();
        return;
    }
    const SShown s = Display(shown);
    ShowLaserPoint(s.x1, s.y1, s.x2, s.y2, position);
}

// Repaints only when the text changes, so the frequent identical messages cost no repaint.
void CSHWideroamGyrentaPopUp::SetMessage(const QString& text)
{
    if (text == m_sMessage)
        return;
    m_sMessage = text;
    update(MESSAGE_AREA);
}

void CSHWideroamGyrentaPopUp::ShowStatusText(const QString& text)
{
    if (!CJXMessageBox::IsVisible())
        CJXStatusBarWidget::ShowMessage(text);
}

// Zero or negative times skip the sleep; the sleep itself is CSHMeasurement's function pointer.
void CSHWideroamGyrentaPopUp::SleepMs(int ms)
{
    if (ms > 0)
        CSHMeasurement::s_pfnSleepMs(ms);
}

void CSHWideroamGyrentaPopUp::ShowResultHint(const QString& text, bool error, bool close)
{
    // No hint is shown while a yes/no question is open, and then the popup does not close here
    // either.
    if (m_bQuestionOpen)
        return;
    SetMessage(QString());
    if (error)
        CJXHintWidget::ShowError(this, text, false, 10, false);
    else
        CJXHintWidget::ShowMessage(this, text, false, 10, false);
    CJXHintWidget::RepaintMessage();
    // The hint stays up for RESULT_HINT_MS before the optional close.
    SleepMs(RESULT_HINT_MS);
    if (close)
        ModalExit(0);
}

void CSHWideroamGyrentaPopUp::ClosingErrorHint(int text)
{
    ShowResultHint(GyrentaPopupText(text), true, true);
}

// Only the centring start, state 3, has its own branch; states 0, 1, 2 and 4 share the code below.
// Here s is taken from the averaged point when the shown point is undefined.
void CSHWideroamGyrentaPopUp::HandleReading(int code, long id, const SPoint& averaged, const SPoint& shown)
{
    const int position = m_iPosition;
    const auto message = [this](int text) { SetMessage(GyrentaPopupText(text)); };
    const auto status = [this](int text) { ShowStatusText(GyrentaPopupText(text)); };
    // Display values are those of the shown point (the raw point of a Vesk sensor).
    const SShown s = Display(shown.IsDefined() ? shown : averaged);

    if (m_iState == STATE_CENTRING_START) {
        switch (code) {
        case CODE_DEVICE_OFF:
            ClearLaserDisplay();
            message(2114);
            status(215);
            return;
        case CODE_DELAY:
            ClearLaserDisplay();
            message(1681);
            status(1681);
            return;
        case CODE_DEVICE_ERROR:
            ClearLaserDisplay();
            message(2113);
            status(1671);
            ClosingErrorHint(2112);
            return;
        case CODE_LASER_OFF:
            ClearLaserDisplay();
            message(2115);
            status(1665);
            // Laser off ends the centring start only when this event answers the requested last
            // point.
            if (id == m_lRequestId)
                ClosingErrorHint(2109);
            return;
        case CODE_LASER_END:
            ShowOrClear(shown, position);
            message(2116);
            status(1664);
            return;
        case CODE_BAD_ANGLE:
            ShowOrClear(shown, position);
            message(1678);
            status(3201);
            return;
        case CODE_LASER_ERROR:
            ShowOrClear(shown, position);
            message(3571);
            status(3203);
            return;
        default:
            break;
        }
        // Without an averaged point nothing is taken; a defined shown point is still drawn with
        // the centred or not-centred message.
        if (!averaged.IsDefined()) {
            if (shown.IsDefined()) {
                status(1975);
                message(code == CODE_LASER_CENTRED ? 2117 : 2118);
                const SShown r = Display(shown);
                ShowLaserPoint(r.x1, r.y1, r.x2, r.y2, position);
            }
            return;
        }
        status(1975);
        ShowLaserPoint(s.x1, s.y1, s.x2, s.y2, position);
        // The first defined averaged reading becomes the begin point. The answer to the request
        // becomes the end point and closes the popup, but this branch adds nothing to the
        // measurement.
        if (!m_bBeginTaken) {
            if (m_pLaserView)
                m_pLaserView->SetBeginPosition(s.meanX, s.meanY);
            m_bBeginTaken = true;
            m_Begin = averaged;
        } else if (id == m_lRequestId) {
            if (m_bQuestionOpen)
                return;
            m_End = averaged;
            ShowResultHint(GyrentaPopupText(2108), false, true);
        } else {
            CheckSteadiness(code, STATE_CENTRING_START, 3331, s.meanX, s.meanY);
        }
        return;
    }

    // States 0, 1, 2 and 4.
    if (code <= CODE_DEVICE_ERROR) {
        m_bBusy = true;
        ClearLaserDisplay();
        ClosingErrorHint(2112);
        m_bBusy = false;
        return;
    }
    // Before a begin point exists, any laser problem ends the popup.
    if (m_iState == STATE_WAIT_BEGIN && code <= CODE_LASER_ERROR) {
        m_bBusy = true;
        if (code == CODE_LASER_OFF)
            ClearLaserDisplay();
        else
            ShowOrClear(shown, position);
        // Indexed by code minus CODE_LASER_OFF: code 3 picks 2109, code 6 picks 3571.
        static const int texts[] = { 2109, 2110, 1678, 3571 };
        ClosingErrorHint(texts[code - CODE_LASER_OFF]);
        m_bBusy = false;
        return;
    }
    if (code <= CODE_LASER_ERROR) {
        // The laser was lost: states 1 and 2 move to 4 for codes 3 to 5, state 2 also for code 6.
        if (code != CODE_LASER_ERROR || m_iState == STATE_LAST_POINT)
            m_iState = STATE_LASER_LOST;
        switch (code) {
        case CODE_LASER_OFF:
            ClearLaserDisplay();
            message(2115);
            status(2224);
            break;
        case CODE_LASER_END:
            ShowOrClear(shown, position);
            message(2116);
            status(2225);
            break;
        case CODE_BAD_ANGLE:
            ShowOrClear(shown, position);
            message(1678);
            status(3201);
            break;
        default:
            ShowOrClear(shown, position);
            message(3571);
            status(3203);
            break;
        }
        return;
    }

    // Codes 7 and 8.
    const auto showShown = [this, &shown, position] {
        const SShown r = Display(shown);
        ShowLaserPoint(r.x1, r.y1, r.x2, r.y2, position);
    };
    // Uses the same tolerance as CheckSteadiness, but in double precision.
    const auto inZone = [this](const SShown& r) {
        return std::fabs(r.meanX) < m_dCentreTolerance && std::fabs(r.meanY) < m_dCentreTolerance;
    };
    switch (m_iState) {
    // The first defined averaged reading becomes the begin point, and the state moves on to
    // centring.
    case STATE_WAIT_BEGIN:
        if (averaged.IsDefined()) {
            if (m_pLaserView)
                m_pLaserView->SetBeginPosition(s.meanX, s.meanY);
            ShowLaserPoint(s.x1, s.y1, s.x2, s.y2, position);
            m_iState = STATE_CENTRING;
            m_Begin = averaged;
        } else if (shown.IsDefined()) {
            showShown();
        }
        return;
    case STATE_CENTRING:
    case STATE_LASER_LOST:
        if (!averaged.IsDefined()) {
            if (shown.IsDefined()) {
                const SShown r = Display(shown);
                if (m_iState == STATE_LASER_LOST) {
                    status(2107);
                    message(inZone(r) ? 2117 : 2118);
                    showShown();
                } else {
                    showShown();
                    message(inZone(r) ? 2117 : 2118);
                    status(2107);
                }
            }
            return;
        }
        {
            // The state before the reset picks the reference row, so a reading in state 4 is
            // checked against row 4 and then continues in state 1.
            const int reference = m_iState;
            m_iState = STATE_CENTRING;
            ShowLaserPoint(s.x1, s.y1, s.x2, s.y2, position);
            status(2107);
            CheckSteadiness(code, reference, 3332, s.meanX, s.meanY);
        }
        return;
    case STATE_LAST_POINT:
        // While a question is open, the answer to the last point is ignored.
        if (m_bQuestionOpen)
            return;
        if (!averaged.IsDefined()) {
            if (shown.IsDefined())
                showShown();
            return;
        }
        // The answered last point is finished without asking, which stores begin minus end when
        // the model is an oval model.
        ShowLaserPoint(s.x1, s.y1, s.x2, s.y2, position);
        m_End = averaged;
        FinishExtendedRange(false);
        return;
    default:
        return;
    }
}

void CSHWideroamGyrentaPopUp::CheckSteadiness(int code, int referenceState, int countdownText, float meanX, float meanY)
{
    const float tolerance = float(m_dCentreTolerance);
    // Inside means both means are strictly below the tolerance; leaving the zone stops any running
    // count.
    const bool inside = std::fabs(meanX) < tolerance && std::fabs(meanY) < tolerance;
    const int centredText = code == CODE_LASER_CENTRED ? 2117 : 2118;
    if (!inside) {
        SetMessage(GyrentaPopupText(centredText));
        s_iSteadySinceMs = -1;
        return;
    }
    float* reference = s_aReference[referenceState];
    const qint64 now = CJXSystemClock::Instance()->MonotonicMs();
    // A count starts only on a centred code, and only then is the reference stored. A good but not
    // centred reading, or a move beyond kGyrentaPopupSteadyMove from the reference, shows a
    // message without starting a count.
    if (s_iSteadySinceMs < 0 || std::fabs(reference[0] - meanX) > float(kGyrentaPopupSteadyMove)
        || std::fabs(reference[1] - meanY) > float(kGyrentaPopupSteadyMove)) {
        if (code == CODE_LASER_CENTRED) {
            SetMessage(GyrentaPopupText(2117));
            s_iSteadySinceMs = now;
            reference[0] = meanX;
            reference[1] = meanY;
        } else {
            SetMessage(GyrentaPopupText(2118));
        }
        return;
    }
    // Whole seconds by integer division: 4999 ms gives 4 and 5000 ms gives 5, so the last point is
    // requested once five full seconds have passed.
    const qint64 seconds = (now - s_iSteadySinceMs) / 1000;
    if (seconds > 4) {
        m_bBusy = true;
        s_iSteadySinceMs = -1;
        ShowStatusText(GyrentaPopupText(2221));
        SetMessage(GyrentaPopupText(3437));
        // In the laser-lost reference the request goes out even while a question is open;
        // otherwise an open question blocks it.
        if (referenceState == STATE_LASER_LOST || !m_bQuestionOpen)
            RequestLastPoint();
        m_bBusy = false;
        return;
    }
    // At 2 to 4 seconds the countdown text shows 5 minus seconds, so 2300 ms shows 3; at 0 or 1
    // second the centred text stays.
    if (seconds <= 1)
        SetMessage(GyrentaPopupText(centredText));
    else
        SetMessage(GyrentaPopupText(countdownText).arg(5 - seconds, 0, 10, QChar(' ')));
}

void CSHWideroamGyrentaPopUp::RequestLastPoint()
{
    // Only the centring and centring start states may request; any other state is logged and
    // ignored.
    if (m_iState != STATE_CENTRING && m_iState != STATE_CENTRING_START) {
        qWarning("CSHWideroamGyrentaPopUp::RequestLastPoint() - wrong screen state: %d", m_iState);
        return;
    }
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return;
    CJXValueSet values;
    values << JXCommonValues::MD_VALUE_AVERAGED_POINT_X << JXCommonValues::MD_VALUE_AVERAGED_POINT_Y
           << JXCommonValues::MD_VALUE_LASER_POSITION_STATUS << JXCommonValues::MD_VALUE_DEVICE_STATUS;
    // A negative id means the request was not taken, and nothing changes.
    const int id = device->TakeValue(values, 0);
    if (id < 0)
        return;
    // Centring moves to the last-point state; the centring start stays in state 3 but records the
    // id, which its branch of HandleReading compares.
    if (m_iState == STATE_CENTRING)
        m_iState = STATE_LAST_POINT;
    m_lRequestId = id;
    if (m_iState != STATE_LAST_POINT)
        return;
    // Only this answer counts now: a silent sensor must not keep the popup
    // waiting for good. It ends as on a sensor error.
    QTimer::singleShot(m_iLastPointWaitMs, this, [this, id] {
        // The time-out acts only if this exact request is still pending and nothing else is
        // running; any newer request id cancels it.
        if (m_iState == STATE_LAST_POINT && m_lRequestId == id && !m_bQuestionOpen && !m_bBusy
            && IsModalWindowActive()) {
            m_bBusy = true;
            ClearLaserDisplay();
            ClosingErrorHint(2112);
            m_bBusy = false;
        }
    });
}

bool CSHWideroamGyrentaPopUp::FinishExtendedRange(bool ask)
{
    // In the waiting state both points still hold the sentinel from Exec, so they compare as the
    // same point.
    const bool same = std::fabs(m_Begin.x1 - m_End.x1) <= kGyrentaPopupSamePoint
        && std::fabs(m_Begin.y1 - m_End.y1) <= kGyrentaPopupSamePoint
        && std::fabs(m_Begin.x2 - m_End.x2) <= kGyrentaPopupSamePoint
        && std::fabs(m_Begin.y2 - m_End.y2) <= kGyrentaPopupSamePoint;
    if (same) {
        ShowResultHint(GyrentaPopupText(3330), false, false);
        if (!m_bQuestionOpen)
            ModalExit(0);
        return true;
    }
    // When asked, No keeps the popup open and returns false; any other answer closes with the hint
    // without storing anything.
    if (ask) {
        m_bQuestionOpen = true;
        const int answer = CJXMessageBox::YesNo(this, GyrentaPopupText(3329), CJXMessageBox::BUTTON_YES, -1);
        m_bQuestionOpen = false;
        if (answer == CJXMessageBox::BUTTON_NO)
            return false;
        ShowResultHint(GyrentaPopupText(3326), true, false);
        ModalExit(0);
        return true;
    }
    // The difference is stored, and its hint shown, only when the model is an oval model; the
    // popup closes either way unless a question is open.
    auto* model = dynamic_cast<CSHMeasurementOvalModel*>(m_pModel);
    if (model) {
        model->GetMeasurement().AddExtendPoint(m_Begin.x1 - m_End.x1, m_Begin.y1 - m_End.y1,
            m_Begin.x2 - m_End.x2, m_Begin.y2 - m_End.y2);
        ShowResultHint(GyrentaPopupText(3328), false, false);
    }
    if (!m_bQuestionOpen)
        ModalExit(0);
    return true;
}

// Returns true only when the user answered Yes, after which the popup closes with the error hint.
bool CSHWideroamGyrentaPopUp::StopQuestion()
{
    m_bQuestionOpen = true;
    const int answer = CJXMessageBox::YesNo(this, GyrentaPopupText(3325), CJXMessageBox::BUTTON_YES, -1);
    m_bQuestionOpen = false;
    if (answer != CJXMessageBox::BUTTON_YES)
        return false;
    ShowResultHint(GyrentaPopupText(3326), true, true);
    return true;
}

bool CSHWideroamGyrentaPopUp::OnHardKey(int key)
{
    const bool leaving = key == WIDGET_KEY_BACK || key == WIDGET_KEY_FIRST_SCREEN
        || key == WIDGET_KEY_THIRD_SCREEN || key == WIDGET_KEY_MENU;
    const auto request = [this] {
        ShowStatusText(GyrentaPopupText(2221));
        SetMessage(GyrentaPopupText(3437));
        RequestLastPoint();
        return true;
    };
    switch (m_iState) {
    // Since the points are still undefined here, a leaving key always takes the same-point exit.
    case STATE_WAIT_BEGIN:
        if (leaving)
            return FinishExtendedRange(true);
        return true;
    case STATE_CENTRING:
    case STATE_LAST_POINT:
        // Enter and F2 request the last point only in centring; in the last-point state they are
        // just consumed.
        if ((key == WIDGET_KEY_ENTER || key == WIDGET_KEY_SECOND_SCREEN) && m_iState == STATE_CENTRING)
            return request();
        if (key == WIDGET_KEY_BACK) {
            FinishExtendedRange(true);
            return true;
        }
        // The result is inverted, so it is true only when the user declined to stop.
        if (leaving)
            return !FinishExtendedRange(true);
        return true;
    case STATE_CENTRING_START:
        // Clear ends the centring start with the hint and stores nothing.
        if (key == WIDGET_KEY_CLEAR) {
            ShowStatusText(GyrentaPopupText(2221));
            ShowResultHint(GyrentaPopupText(3326), true, true);
            return true;
        }
        if (key == WIDGET_KEY_ENTER || key == WIDGET_KEY_SECOND_SCREEN || leaving)
            return request();
        return true;
    // Enter, Back and F2 ask to stop and always return true; screen and menu keys return the
    // inverse of the answer.
    case STATE_LASER_LOST:
        if (key == WIDGET_KEY_ENTER || key == WIDGET_KEY_BACK || key == WIDGET_KEY_SECOND_SCREEN) {
            StopQuestion();
            return true;
        }
        if (key == WIDGET_KEY_FIRST_SCREEN || key == WIDGET_KEY_THIRD_SCREEN || key == WIDGET_KEY_MENU)
            return !StopQuestion();
        return true;
    default:
        return true;
    }
}

void CSHWideroamGyrentaPopUp::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QPixmap& background = CDSDisplayScheme::GetPixmap(0x800a000);
    if (!background.isNull())
        painter.drawPixmap(0, 0, background);
    const QPixmap& messagePicture = CDSDisplayScheme::GetPixmap(0x800a001);
    if (!messagePicture.isNull())
        painter.drawPixmap(11, 178, messagePicture);
    painter.setFont(CDSDisplayScheme::GetFont(kGyrentaPopupFont));
    painter.drawText(QRect(QPoint(16, 178), QPoint(305, 209)), Qt::TextWordWrap, m_sMessage);
    // The delegate paints between the message and the title and gets a fixed dirty mask on every
    // paint.
    if (m_pAdjustPainter) {
        m_pAdjustPainter->m_iDirtyMask = 17;
        m_pAdjustPainter->PaintEvent(event, painter);
    }
    // The popup font is set again after the delegate, so the title uses it whatever the delegate
    // left in the painter.
    painter.setFont(CDSDisplayScheme::GetFont(kGyrentaPopupFont));
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.setPen(QPen(Qt::black));
    painter.drawText(QRect(QPoint(50, 32), QPoint(267, 71)), Qt::AlignHCenter | Qt::TextSingleLine,
        GyrentaPopupText(2111));
}

// Only the adjust delegate is told of the new size.
void CSHWideroamGyrentaPopUp::resizeEvent(QResizeEvent* event)
{
    if (m_pAdjustPainter)
        m_pAdjustPainter->ResizeEvent(event);
}
