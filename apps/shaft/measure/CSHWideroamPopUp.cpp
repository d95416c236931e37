/*
 * Drives a modal popup that measures an extended-range offset. Exec reads the sensor's area sizes,
 * switches the sensor to mode 0 if needed and asks for an averaged begin point, then runs modally.
 * slotSensorChanged routes each sensor signal by its measurement id: the mode-switch answer leads
 * to RequestBegin, the begin answer to BeginAnswer, the closing answer to LastPointAnswer, and
 * other ids after the begin is taken to LiveReading. ClosePopup requests a last point, and
 * CompleteExtendedRange restores the sensor mode, stores the begin-minus-end difference in the
 * oval model and sends the resulting extend vector back. The flags m_bActive, m_bBusy and
 * m_bFinished, together with the request ids, decide which answer is expected, and counter-guarded
 * timers bound each wait.
 */
#include "apps/shaft/measure/CSHWideroamPopUp.h"

#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXMeasurementModel.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDParameters.h"
#include "devcore/framework/CMDSensorModel.h"
#include "devproto/CMDCommon.h"
#include "devproto/CMDStatusSet.h"
#include "frame/app/CJXApplication.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXLaserPositionWidget.h"
#include "frame/widgets/CJXPrismAdjustDelegate.h"
#include "frame/widgets/CJXVectorLaserPositionWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "translate/CITranslator.h"

#include <QBrush>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QRect>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>

namespace {

// Marker for a value the sensor left undefined; a read equal to it is refused as if the read had
// failed.
constexpr double kWideroamUndefined = -999.666;
// Largest move on each axis of the live point that still counts as the same steady position in
// ShowLaserPoint; a larger step restarts the steadiness timer.
constexpr double kWideroamSteadyMove = 0.015;
// Smallest begin-to-end difference on either axis that makes CompleteExtendedRange store an extend
// point without acceptance by key; e.g. begin x 0.100 and end x 0.094 differ by 0.006, which
// counts.
constexpr double kWideroamMoved = 0.006;
constexpr int kWideroamFont = 265;
constexpr long kWideroamMessagePicture = 0x800a001;

// Looks up a translated text by its number.
QString WideroamText(int number)
{
    return CITranslator::Str(number);
}

// Reads a value of plane 1; only a read, finite and defined value is used.
bool WideroamRead(CMDDeviceInterface* device, double& into, int id, JXCommonValues::EMDValue value)
{
    double read = kWideroamUndefined;
    // Fails on a non-zero answer code, a NaN or infinite value, or the undefined marker; `into` is
    // then left unchanged, so callers keep the point they had before.
    if (device->GetValue(read, id, value, 1, 0) != 0 || !std::isfinite(read) || read == kWideroamUndefined)
        return false;
    into = read;
    return true;
}

// The averaged X and Y values requested for both the begin point and the closing last point.
CJXValueSet WideroamPointValues()
{
    CJXValueSet values;
    values << JXCommonValues::MD_VALUE_AVERAGED_POINT_X << JXCommonValues::MD_VALUE_AVERAGED_POINT_Y;
    return values;
}

} // namespace

// The model is only referenced, not owned; the message area defaults to 100 x 40 and takes the
// message pixmap's size when that pixmap loads.
CSHWideroamPopUp::CSHWideroamPopUp(QWidget* parent, CJXMeasurementModel* model, bool centringFlag)
    : CJXPopUp(parent)
    , m_pModel(model)
    , m_bCentringStart(centringFlag)
    , m_sMessage(WideroamText(2106))
    , m_sShownMessage(m_sMessage)
    , m_MessagePixmap(CDSDisplayScheme::GetPixmap(kWideroamMessagePicture))
{
    m_pAdjustPainter = new CJXPrismAdjustDelegate(this);
    m_pLaserView = new CJXVectorLaserPositionWidget(this, Qt::WindowFlags());
    if (!m_MessagePixmap.isNull()) {
        m_iMessageWidth = m_MessagePixmap.width();
        m_iMessageHeight = m_MessagePixmap.height();
    }
}

CSHWideroamPopUp::~CSHWideroamPopUp()
{
    // Deletes the two views created in the constructor.
    delete m_pAdjustPainter;
    m_pAdjustPainter = nullptr;
    delete m_pLaserView;
    m_pLaserView = nullptr;
}

QSize CSHWideroamPopUp::sizeHint() const
{
    // Fixed size that matches the hard-coded pixel positions used in Exec and paintEvent.
    return QSize(320, 240);
}

CMDDeviceInterface* CSHWideroamPopUp::GetDeviceInterface() const
{
    // Returns null when no device is on the current channel; every caller in this class checks for
    // that.
    return CMDSensorModel::GetInstance()->GetInterfaceFromChannel(
        int(CJXSensorApplication::GetCurrentMeasurementChannel()));
}

void CSHWideroamPopUp::RequestBegin(CMDDeviceInterface* device)
{
    // The returned id is matched against later sensor signals in slotSensorChanged; a negative id
    // means the request was refused.
    m_lBeginRequestId = device->TakeValue(WideroamPointValues(), 0);
    // A refused request would leave the popup waiting with its keys off for ever.
    if (m_lBeginRequestId < 0) {
        // m_bBusy makes slotSensorChanged ignore every further signal while the popup closes.
        m_bBusy = true;
        SetMessage(WideroamText(2112));
        ClosePopup(false, false, true);
        return;
    }
    WatchAnswer();
}

void CSHWideroamPopUp::WatchAnswer()
{
    // The keys stay off until the begin answer: a silent sensor must not
    // keep the popup open for good.
    const int watch = ++m_iAnswerWatch;
    // The snapshot `watch` makes an older time-out do nothing once a newer request is watched; the
    // time-out also does nothing when the popup is inactive or busy or both request ids are
    // already cleared.
    QTimer::singleShot(m_iCloseWaitMs, this, [this, watch] {
        if (m_iAnswerWatch == watch && m_bActive && !m_bBusy && (m_lModeRequestId >= 0 || m_lBeginRequestId >= 0))
            EndWithoutBegin();
    });
}

void CSHWideroamPopUp::EndWithoutBegin()
{
    // Clearing both ids keeps a late answer from reaching RequestBegin or BeginAnswer.
    m_lModeRequestId = -1;
    m_lBeginRequestId = -1;
    m_bBusy = true;
    ClearLaserDisplay();
    SetMessage(WideroamText(2112));
    // Told before the popup closes, as the sensor error of a bad begin point.
    CJXMessageBox::Warn(this, WideroamText(2112), -1, false);
    // An immediate close restores the sensor mode and leaves the modal loop without taking a last
    // point.
    ClosePopup(false, false, true);
}

void CSHWideroamPopUp::Exec()
{
    QWidget* parent = parentWidget();
    if (!parent || !parent->isVisible())
        return;
    ShowStatusText(WideroamText(2221));
    CMDDeviceInterface* device = GetDeviceInterface();
    if (device) {
        // Half the end-area size scales live readings for the adjust painter; e.g. an area width
        // of 8 gives a half width of 4, so x = 2 is drawn at 0.5.
        m_dHalfWidth = device->GetAreaWidth(CMDCommon::LASER_POSITION_END) * 0.5;
        m_dHalfHeight = device->GetAreaHeight(CMDCommon::LASER_POSITION_END) * 0.5;
        // Half the centred-area height is the centre tolerance on both axes in ShowLaserPoint.
        m_dCentreTolerance = device->GetAreaHeight(CMDCommon::LASER_POSITION_CENTERED) * 0.5;
        if (m_pAdjustPainter && m_pLaserView) {
            // Fixed pixel positions of the painter and the view inside the 320 x 240 popup.
            m_pAdjustPainter->m_FixedOffset = QPoint(160, 46);
            m_pAdjustPainter->m_bUseFixedOffset = true;
            m_pLaserView->move(10, 46);
            m_pLaserView->SetDisplayMaxValues(m_dHalfWidth, m_dHalfHeight);
        }
    }
    // The connection is made before any request is sent, so answers to the mode switch or the
    // begin point reach slotSensorChanged.
    CJXApplication::GetApp()->Connect(this, CJXApplication::MASK_SENSOR);
    if (device) {
        int mode = 0;
        // If reading the mode fails, m_iSensorMode keeps its value (0 at start) and no mode switch
        // is made.
        if (device->GetValue(mode, 0, JXCommonValues::MD_VALUE_MODE, 1, 0) == 0)
            m_iSensorMode = mode;
        if (m_iSensorMode != 0) {
            // The earlier mode stays in m_iSensorMode so that RestoreSensorMode can set it back
            // when the popup closes.
            m_lModeRequestId = device->SetValue(0, JXCommonValues::MD_VALUE_MODE, 0);
            if (m_lModeRequestId < 0) {
                m_bBusy = true;
                SetMessage(WideroamText(2112));
                ClosePopup(false, false, true);
                return;
            }
            WatchAnswer();
        } else {
            m_lModeRequestId = -1;
            RequestBegin(device);
            // A refused begin request has already closed the popup, so the modal loop must not
            // start.
            if (m_lBeginRequestId < 0)
                return;
        }
    }
    // Blocks until one of the closing paths calls ModalExit.
    ModalExec();
}

void CSHWideroamPopUp::slotSensorChanged(long a_iDeviceId, long a_lMeasurementId, CJXValueSet, bool)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    // Ignores other devices, and every signal while a close or a status check is in progress.
    if (m_bBusy || !device || a_iDeviceId != device->GetId())
        return;
    const int id = int(a_lMeasurementId);
    // While inactive (after ClosePopup), a status signal with id 0 settles the close: a problem
    // leads to a question through CheckClosingState and the popup becomes active again; otherwise
    // the range is completed with the current end point.
    if (id == 0 && !m_bActive) {
        CMDStatusSet deviceStatus;
        CMDStatusSet laserStatus;
        int position = CMDCommon::LASER_POSITION_NONE;
        device->Obtain();
        // Busy during the checks, so signals that arrive while a question box is open are ignored.
        m_bBusy = true;
        device->GetValue(deviceStatus, 0, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
        if (device->GetValue(position, 0, JXCommonValues::MD_VALUE_LASER_POSITION_STATUS, 1, 0) != 0)
            position = CMDCommon::LASER_POSITION_NONE;
        device->GetValue(laserStatus, 0, JXCommonValues::MD_VALUE_LASER_STATUS, 1, 0);
        device->Release();
        if (CheckClosingState(deviceStatus, laserStatus, position)) {
            m_bBusy = false;
            m_bActive = true;
        } else {
            m_bFinished = CompleteExtendedRange(false);
            m_bBusy = false;
        }
        return;
    }
    // While active, a handled device status on id 0 stops the routing below.
    if (id == 0 && m_bActive) {
        CMDStatusSet deviceStatus;
        device->Obtain();
        device->GetValue(deviceStatus, 0, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
        device->Release();
        if (!deviceStatus.IsClear() && HandleDeviceStatus(deviceStatus))
            return;
    }
    // The mode switch has been answered, so the begin point is requested next.
    if (m_bActive && m_lModeRequestId >= 0 && id == m_lModeRequestId) {
        m_lModeRequestId = -1;
        RequestBegin(device);
        return;
    }
    if (m_bActive && m_lBeginRequestId >= 0 && id == m_lBeginRequestId) {
        BeginAnswer(device, id);
        return;
    }
    // Checked without m_bActive because the last point is requested after ClosePopup has cleared
    // that flag.
    if (m_lRequestId >= 0 && id == m_lRequestId) {
        LastPointAnswer(device, id);
        return;
    }
    // Any other signal is a live reading once the begin point is taken.
    if (m_bActive && m_bBeginTaken)
        LiveReading(device, id);
}

void CSHWideroamPopUp::BeginAnswer(CMDDeviceInterface* device, int id)
{
    // Cleared first, so a second answer with the same id is not taken as a begin point again.
    m_lBeginRequestId = -1;
    int position = CMDCommon::LASER_POSITION_NONE;
    device->Obtain();
    const bool xRead = WideroamRead(device, m_Begin.x, id, JXCommonValues::MD_VALUE_AVERAGED_POINT_X);
    // Y is read only if X was read; a failed X therefore leaves both fields unchanged.
    const bool yRead = xRead && WideroamRead(device, m_Begin.y, id, JXCommonValues::MD_VALUE_AVERAGED_POINT_Y);
    const bool positionRead
        = device->GetValue(position, id, JXCommonValues::MD_VALUE_LASER_POSITION_STATUS, 1, 0) == 0;
    device->Release();
    // Without a full begin point nothing can be measured, so the popup closes at once.
    if (!xRead || !yRead) {
        m_bBusy = true;
        SetMessage(WideroamText(2112));
        ClosePopup(false, false, true);
        return;
    }
    // A centring start with the laser off requests a new begin point and waits for the laser, with
    // keys on.
    if (m_bCentringStart && positionRead && position == CMDCommon::LASER_POSITION_OFF) {
        m_lBeginRequestId = device->TakeValue(WideroamPointValues(), 0);
        if (m_lBeginRequestId >= 0)
            WatchAnswer();
        SetMessage(WideroamText(2211));
        m_bWaitingForLaser = true;
        m_bKeysEnabled = true;
        return;
    }
    // A normal start needs the laser on the detector and not at the area's end; otherwise the user
    // is warned and the popup closes.
    if (!m_bCentringStart && positionRead
        && (position == CMDCommon::LASER_POSITION_OFF || position == CMDCommon::LASER_POSITION_END)) {
        CJXMessageBox::Warn(this, WideroamText(position == CMDCommon::LASER_POSITION_OFF ? 2109 : 2110), -1, false);
        ClosePopup(false, false, true);
        return;
    }
    m_bWaitingForLaser = false;
    m_bKeysEnabled = true;
    if (m_pLaserView) {
        // The begin point counts as taken only when a laser view exists; without one, live
        // readings never start.
        m_bBeginTaken = true;
        ShowStatusText(WideroamText(2107));
        m_pLaserView->SetBeginPosition(m_Begin.x, m_Begin.y);
    }
}

void CSHWideroamPopUp::LastPointAnswer(CMDDeviceInterface* device, int id)
{
    m_lRequestId = -1;
    CMDStatusSet deviceStatus;
    CMDStatusSet laserStatus;
    int position = CMDCommon::LASER_POSITION_NONE;
    device->Obtain();
    WideroamRead(device, m_End.x, id, JXCommonValues::MD_VALUE_AVERAGED_POINT_X);
    WideroamRead(device, m_End.y, id, JXCommonValues::MD_VALUE_AVERAGED_POINT_Y);
    device->GetValue(deviceStatus, id, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
    if (device->GetValue(position, id, JXCommonValues::MD_VALUE_LASER_POSITION_STATUS, 1, 0) != 0)
        position = CMDCommon::LASER_POSITION_NONE;
    device->GetValue(laserStatus, id, JXCommonValues::MD_VALUE_LASER_STATUS, 1, 0);
    device->Release();
    if (!m_bWaitingForLaser && CheckClosingState(deviceStatus, laserStatus, position))
        return;
    m_bFinished = CompleteExtendedRange(false);
}

void CSHWideroamPopUp::LiveReading(CMDDeviceInterface* device, int id)
{
    // Reset on each reading; HandleLaserPosition sets it again, so ShowLaserPoint keeps a laser
    // message instead of overwriting it.
    m_bLaserProblem = false;
    device->Obtain();
    // Only the values in this reading's mask are handled, in the order position, device status,
    // laser status, point.
    const CJXValueSet mask = device->GetMeasurementMask(id, 0);
    if (mask.IsSet(JXCommonValues::MD_VALUE_LASER_POSITION_STATUS)) {
        int position = CMDCommon::LASER_POSITION_NONE;
        if (device->GetValue(position, id, JXCommonValues::MD_VALUE_LASER_POSITION_STATUS, 1, 0) == 0)
            HandleLaserPosition(position);
    }
    if (mask.IsSet(JXCommonValues::MD_VALUE_DEVICE_STATUS)) {
        CMDStatusSet status;
        device->GetValue(status, id, JXCommonValues::MD_VALUE_DEVICE_STATUS, 1, 0);
        // A handled device or laser status ends the reading without drawing the point.
        if (!status.IsClear() && HandleDeviceStatus(status)) {
            device->Release();
            return;
        }
    }
    if (mask.IsSet(JXCommonValues::MD_VALUE_LASER_STATUS)) {
        CMDStatusSet status;
        device->GetValue(status, id, JXCommonValues::MD_VALUE_LASER_STATUS, 1, 0);
        if (!status.IsClear() && HandleLaserStatus(status)) {
            device->Release();
            return;
        }
    }
    if (mask.IsSet(JXCommonValues::MD_VALUE_POINT_X) && mask.IsSet(JXCommonValues::MD_VALUE_POINT_Y)) {
        double x = 0.0;
        double y = 0.0;
        const int xAnswer = device->GetValue(x, id, JXCommonValues::MD_VALUE_POINT_X, 1, 0);
        const int yAnswer = device->GetValue(y, id, JXCommonValues::MD_VALUE_POINT_Y, 1, 0);
        device->Release();
        // A failed read counts as 0 on that axis, which ShowLaserPoint then treats as inside the
        // centre.
        if (xAnswer != 0)
            x = 0.0;
        if (yAnswer != 0)
            y = 0.0;
        // An undefined reading must not count as a steady laser.
        if (std::isfinite(x) && std::isfinite(y) && x != kWideroamUndefined && y != kWideroamUndefined)
            ShowLaserPoint(x, y);
        return;
    }
    device->Release();
}

void CSHWideroamPopUp::ShowLaserPoint(double x, double y)
{
    // Zero half sizes (no device in Exec) skip the scaling and the steadiness check, but the point
    // is still drawn.
    if (m_dHalfWidth != 0.0 && m_dHalfHeight != 0.0) {
        if (m_pAdjustPainter)
            m_pAdjustPainter->SetAdjustmentValues(x / m_dHalfWidth, y / m_dHalfHeight);
        // Both axes use the same tolerance; e.g. a tolerance of 0.2 accepts (0.1, -0.15) but not
        // (0.25, 0).
        const bool inside = std::fabs(x) < m_dCentreTolerance && std::fabs(y) < m_dCentreTolerance;
        const qint64 now = CJXSystemClock::Instance()->MonotonicMs();
        if (inside) {
            if (!m_bLaserProblem) {
                ShowStatusText(WideroamText(2107));
                SetMessage(WideroamText(2117));
            }
            // The steadiness timer restarts when it was stopped or when the point moved more than
            // the steady step from the reference.
            if (m_iSteadySinceMs < 0 || std::fabs(m_Reference.x - x) > kWideroamSteadyMove
                || std::fabs(m_Reference.y - y) > kWideroamSteadyMove) {
                m_iSteadySinceMs = now;
                m_Reference.x = x;
                m_Reference.y = y;
            } else if ((now - m_iSteadySinceMs) / 1000 > 4) {
                m_iSteadySinceMs = now;
                ClosePopup(false, false, false);
            }
        } else {
            if (!m_bLaserProblem) {
                ShowStatusText(WideroamText(2107));
                SetMessage(WideroamText(2118));
            }
            // Leaving the centre stops the steadiness check.
            m_iSteadySinceMs = -1;
        }
    }
    if (m_pLaserView) {
        const int type = CSHTrainController::GetCurrentDeviceType();
        // For these two device types the view gets y negated; the adjust painter above keeps the
        // unflipped value.
        if (type == CMDCommon::DEVICE_TYPE_VESKGYR || type == CMDCommon::DEVICE_TYPE_GYRENTA)
            y = -y;
        m_pLaserView->SetLaserPosition(x, y, CJXLaserPositionWidget::TRACINGCOLOR);
    }
}

bool CSHWideroamPopUp::HandleDeviceStatus(const CMDStatusSet& status)
{
    // The temperature warning is only flagged on the view, once, and does not stop the handling.
    if (status.IsSet(CMDCommon::DEVICE_STATUS_TEMPERATURE_WARNING) && m_pLaserView
        && !m_pLaserView->m_bWarningShown) {
        m_pLaserView->m_bWarningShown = true;
        m_pLaserView->update();
    }
    // A communication delay only clears the display; the popup stays open.
    if (status.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY)) {
        ClearLaserDisplay();
        return true;
    }
    // Any of these bits closes the popup immediately; the next group only clears the display and
    // shows a message.
    for (int bit : { 8, 9, 10, 11 }) {
        if (status.IsSet(bit)) {
            ClearLaserDisplay();
            m_bBusy = true;
            SetMessage(WideroamText(2112));
            ClosePopup(false, false, true);
            return true;
        }
    }
    for (int bit : { 36, 37, 38 }) {
        if (status.IsSet(bit)) {
            ClearLaserDisplay();
            SetMessage(WideroamText(2114));
            return true;
        }
    }
    return false;
}

bool CSHWideroamPopUp::HandleLaserStatus(const CMDStatusSet& status)
{
    struct Row {
        int bit1;
        int bit2;
        int message;
        int statusText;
    };
    // Each row pairs one or two status bits (-1 means none) with a message and a status-bar text;
    // the first matching row wins, so the row order sets the priority.
    static const Row rows[] = {
        { CMDCommon::LASER_STATUS_LIGHT_ERROR, -1, 2211, 2224 },
        { CMDCommon::LASER_STATUS_ABMIENT_ERROR, CMDCommon::LASER_STATUS_LASER_TOO_STRONG, 1666, 2223 },
        { CMDCommon::LASER_STATUS_FLASH_ERROR, -1, 1667, 2223 },
        { CMDCommon::LASER_STATUS_TRANSMISSION_ERROR, CMDCommon::LASER_STATUS_LASER_TOO_WEAK, 2801, 2801 },
    };
    for (const Row& row : rows) {
        if (status.IsSet(row.bit1) || (row.bit2 >= 0 && status.IsSet(row.bit2))) {
            ClearLaserDisplay();
            SetMessage(WideroamText(row.message));
            ShowStatusText(WideroamText(row.statusText));
            return true;
        }
    }
    // Beam deformation keeps the display and replaces the message only when no laser-position
    // problem is shown.
    if (status.IsSet(CMDCommon::LASER_STATUS_BEAM_DEFORMATION_ERROR)) {
        if (!m_bLaserProblem) {
            SetMessage(WideroamText(207));
            ShowStatusText(WideroamText(2223));
        }
        return true;
    }
    return false;
}

bool CSHWideroamPopUp::HandleLaserPosition(int position)
{
    // The painter gets every position, including those not handled here.
    if (m_pAdjustPainter)
        m_pAdjustPainter->m_iLaserState = position;
    if (position == CMDCommon::LASER_POSITION_OFF) {
        m_bLaserProblem = true;
        SetMessage(WideroamText(2115));
        ShowStatusText(WideroamText(2224));
        return true;
    }
    if (position == CMDCommon::LASER_POSITION_END) {
        m_bLaserProblem = true;
        SetMessage(WideroamText(2116));
        ShowStatusText(WideroamText(2225));
        return true;
    }
    return false;
}

// Yes aborts and ends the popup; No resumes measuring with keys on.
void CSHWideroamPopUp::Ask(int text)
{
    const int answer = CJXMessageBox::YesNo(this, WideroamText(text), CJXMessageBox::BUTTON_YES, -1);
    if (answer == CJXMessageBox::BUTTON_YES) {
        m_bFinished = CompleteExtendedRange(true);
    } else {
        m_bActive = true;
        m_bKeysEnabled = true;
    }
}

// Checked in the order communication delay, other device status, laser position, laser status; the
// first problem asks or warns and returns true, so the caller does not complete.
bool CSHWideroamPopUp::CheckClosingState(const CMDStatusSet& device, const CMDStatusSet& laser, int position)
{
    // Tested before HandleDeviceStatus, which would only clear the display for this bit.
    if (!device.IsClear() && device.IsSet(CMDCommon::DEVICE_STATUS_COMMUNICATION_DELAY)) {
        Ask(2652);
        return true;
    }
    if (!device.IsClear() && HandleDeviceStatus(device)) {
        if (m_bCentringStart) {
            Ask(2119);
        } else {
            CJXMessageBox::Warn(this, WideroamText(2120), -1, false);
            m_bFinished = CompleteExtendedRange(true);
        }
        return true;
    }
    if (HandleLaserPosition(position)) {
        Ask(m_bCentringStart ? 2121 : 2122);
        return true;
    }
    if (!laser.IsClear() && HandleLaserStatus(laser)) {
        Ask(m_bCentringStart ? 2123 : 2124);
        return true;
    }
    return false;
}

void CSHWideroamPopUp::RestoreSensorMode(CMDDeviceInterface* device)
{
    // Mode 0 was never changed, so there is nothing to restore.
    if (device && m_iSensorMode != 0)
        device->SetValue(m_iSensorMode, JXCommonValues::MD_VALUE_MODE, 0);
}

void CSHWideroamPopUp::EndWithoutAnswer()
{
    m_lRequestId = -1;
    // Nothing is stored: the user is told why.
    m_bBusy = true;
    CJXMessageBox::Warn(this, WideroamText(2112), -1, false);
    m_bBusy = false;
    m_bFinished = CompleteExtendedRange(true);
}

void CSHWideroamPopUp::ClosePopup(bool a_bAccept, bool a_bWait, bool a_bImmediate)
{
    // Keys go off and the popup becomes inactive first, so key presses and live readings stop
    // while closing.
    m_bKeysEnabled = false;
    m_bActive = false;
    SetMessage(WideroamText(2108));
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device) {
        // Nothing will answer: the popup ends as cancelled.
        CJXApplication::GetApp()->Disconnect(this, CJXApplication::MASK_SENSOR);
        ModalExit(0);
        return;
    }
    if (a_bImmediate) {
        RestoreSensorMode(device);
        QCoreApplication::processEvents();
        CJXApplication::GetApp()->Disconnect(this, CJXApplication::MASK_SENSOR);
        ModalExit(0);
        return;
    }
    m_bAccept = a_bAccept;
    // The answer is routed to LastPointAnswer, which stores it in m_End.
    m_lRequestId = device->TakeValue(WideroamPointValues(), 0);
    if (m_lRequestId < 0) {
        // A refused request gets no answer.
        EndWithoutAnswer();
        return;
    }
    // Each closing run gets a number; a time-out from an earlier run sees a different value and
    // does nothing.
    const int closing = ++m_iClosing;
    if (!a_bWait) {
        // The guarded pointer keeps the time-out from using a destroyed popup.
        const QPointer<CSHWideroamPopUp> self(this);
        QTimer::singleShot(m_iCloseWaitMs, this, [self, closing] {
            if (self && self->m_iClosing == closing && !self->m_bFinished && !self->m_bActive)
                self->EndWithoutAnswer();
        });
        return;
    }
    // A blocking close polls in 200 ms steps and runs events so the answer can arrive, until
    // finished, reactivated by a question, or out of time; e.g. 5000 ms allows 25 steps.
    int waited = 0;
    while (!m_bFinished && !m_bActive && waited < m_iCloseWaitMs) {
        SleepMs(CLOSE_WAIT_STEP_MS);
        waited += CLOSE_WAIT_STEP_MS;
        QCoreApplication::processEvents();
    }
    if (!m_bFinished && !m_bActive && m_iClosing == closing)
        EndWithoutAnswer();
}

bool CSHWideroamPopUp::CompleteExtendedRange(bool a_bAbort)
{
    m_bKeysEnabled = false;
    CMDDeviceInterface* device = GetDeviceInterface();
    // Without a device nothing is stored, and the modal loop is not exited here.
    if (!device)
        return true;
    RestoreSensorMode(device);
    // An abort or a centring start stores nothing.
    if (a_bAbort || m_bCentringStart) {
        CJXApplication::GetApp()->Disconnect(this, CJXApplication::MASK_SENSOR);
        ModalExit(0);
        return true;
    }
    // A close not accepted by key still stores when the end moved at least kWideroamMoved from the
    // begin on either axis.
    if (!m_bAccept
        && (std::fabs(m_Begin.x - m_End.x) >= kWideroamMoved || std::fabs(m_Begin.y - m_End.y) >= kWideroamMoved))
        m_bAccept = true;
    // Only an oval model holds the measurement; with any other model nothing is stored, but the
    // popup still ends.
    auto* model = dynamic_cast<CSHMeasurementOvalModel*>(m_pModel);
    if (m_bAccept && model) {
        CBBrixelMeasurement& measurement = model->GetMeasurement();
        // Stored as begin minus end; e.g. begin (0.30, -0.10) and end (0.10, 0.05) give (0.20,
        // -0.15).
        measurement.AddExtendPoint(m_Begin.x - m_End.x, m_Begin.y - m_End.y);
        double ex = 0.0;
        double ey = 0.0;
        // The extend vector is read back from the measurement after the add and sent to the
        // sensor; with no points it stays (0, 0).
        if (measurement.GetNumberOfExtendPoints() > 0)
            measurement.GetExtendPoint(ex, ey);
        CMDParameters parameters;
        parameters.SetDouble(JXCommonValues::MD_VALUE_VECTOR_EXTEND_X, ex);
        parameters.SetDouble(JXCommonValues::MD_VALUE_VECTOR_EXTEND_Y, ey);
        device->SetValue(parameters, 0);
    }
    QCoreApplication::processEvents();
    CJXApplication::GetApp()->Disconnect(this, CJXApplication::MASK_SENSOR);
    ModalExit(0);
    return true;
}

void CSHWideroamPopUp::ClearLaserDisplay()
{
    // Moves both markers to out-of-range values: 2.0 on the scaled painter and 99 on the view.
    if (m_pAdjustPainter)
        m_pAdjustPainter->SetAdjustmentValues(2.0, 2.0);
    if (m_pLaserView)
        m_pLaserView->SetLaserPosition(99.0, 99.0, CJXLaserPositionWidget::TRACINGCOLOR);
}

void CSHWideroamPopUp::SetMessage(const QString& text)
{
    // m_sMessage always holds the latest text; m_sShownMessage avoids repainting the message area
    // for an unchanged text.
    m_sMessage = text;
    if (text == m_sShownMessage)
        return;
    m_sShownMessage = text;
    // Repaints only the message area.
    update(QRect(QPoint(10, 177), QPoint(m_iMessageWidth + 11, m_iMessageHeight + 178)));
}

void CSHWideroamPopUp::ShowStatusText(const QString& text)
{
    // The status bar is left alone while a message box is shown.
    if (!CJXMessageBox::IsVisible())
        CJXStatusBarWidget::ShowMessage(text);
}

void CSHWideroamPopUp::SleepMs(int ms)
{
    // A zero or negative wait does nothing.
    if (ms >= 1)
        CSHMeasurement::s_pfnSleepMs(ms);
}

bool CSHWideroamPopUp::OnJoystick(int)
{
    // Joystick input is consumed and ignored.
    return true;
}

bool CSHWideroamPopUp::OnHardKey(int key)
{
    // Keys that leave for another screen or a menu close the popup and are then passed on by
    // returning false.
    const bool passOn = key == WIDGET_KEY_FIRST_SCREEN || key == WIDGET_KEY_THIRD_SCREEN
        || key == WIDGET_KEY_MENU || key == WIDGET_KEY_HARD_LONG_MENU;
    if (!GetDeviceInterface()) {
        // Nothing answers without a device: the leaving keys end the popup as cancelled.
        if (key == WIDGET_KEY_BACK || key == WIDGET_KEY_SECOND_SCREEN || passOn) {
            CJXApplication::GetApp()->Disconnect(this, CJXApplication::MASK_SENSOR);
            ModalExit(0);
            // Only Back is consumed; the other leaving keys go on to the application.
            return key == WIDGET_KEY_BACK;
        }
        return true;
    }
    // Before the begin answer and during a close, every key is swallowed.
    if (!m_bKeysEnabled)
        return true;
    switch (key) {
    case WIDGET_KEY_ENTER:
    case WIDGET_KEY_SECOND_SCREEN:
        // Enter accepts only when a begin point was taken; otherwise the close stores a point only
        // if the end has moved.
        ClosePopup(m_bBeginTaken, true, false);
        return true;
    case WIDGET_KEY_BACK:
        ClosePopup(false, true, false);
        return true;
    default:
        break;
    }
    if (passOn) {
        ClosePopup(false, true, false);
        // Returning false lets the application handle the screen or menu key after the blocking
        // close.
        return false;
    }
    return true;
}

void CSHWideroamPopUp::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QPixmap& background = CDSDisplayScheme::GetPixmap(0x800a000);
    if (!background.isNull())
        painter.drawPixmap(0, 0, background);
    if (!m_MessagePixmap.isNull())
        painter.drawPixmap(11, 178, m_MessagePixmap);
    painter.setFont(CDSDisplayScheme::GetFont(kWideroamFont));
    // The text rect sits inside the message picture, 5 px in from its left and right edges.
    painter.drawText(QRect(QPoint(16, 178), QPoint(m_iMessageWidth + 5, m_iMessageHeight + 175)),
        Qt::TextWordWrap, m_sMessage);
    if (m_pAdjustPainter) {
        m_pAdjustPainter->m_iDirtyMask = 17;
        m_pAdjustPainter->PaintEvent(event, painter);
    }
    painter.setFont(CDSDisplayScheme::GetFont(kWideroamFont));
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter.setPen(QPen(Qt::black));
    painter.drawText(
        QRect(QPoint(50, 32), QPoint(267, 71)), Qt::AlignHCenter | Qt::TextSingleLine, WideroamText(2111));
}

void CSHWideroamPopUp::resizeEvent(QResizeEvent* event)
{
    // The painter's layout follows the popup's size through this forwarded event.
    if (m_pAdjustPainter)
        m_pAdjustPainter->ResizeEvent(event);
}
