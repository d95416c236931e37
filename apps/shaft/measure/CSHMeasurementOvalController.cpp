/*
 * Runs a measurement in which the sensor logs points while the shaft turns, and the span turned so
 * far decides whether the measurement may end. MeasurementStart requests a multipoint start, marks
 * the span to restart and asks for the first point. UpdateAngleRange then widens the span with
 * each angle. EndMeasurement checks GetAngleRange and the model's point count, requests the
 * multipoint end and waits in SMS_MEASURING_WAIT. The key and menu handlers map each state to
 * start, take point, stop or cancel. s_bLaserAdjustment is static, so it is shared by every
 * instance.
 */
#include "apps/shaft/measure/CSHMeasurementOvalController.h"

#include "apps/shaft/measure/CSHMeasurement.h"
#include "apps/shaft/measure/CSHMeasurementOvalModel.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXMath.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devscreens/CMSMeasurementView.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "shaftmodel/measurements/CBSensorBaseMeasurement.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QString>

bool CSHMeasurementOvalController::s_bLaserAdjustment = false;
constexpr double CSHMeasurementOvalController::DELAYED_REQUEST_AVERAGING;
constexpr double CSHMeasurementOvalController::MINIMUM_END_ROTATION;

namespace {

void OvalStatus(int text)
{
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(text));
}

bool OvalAsk(int text, int timeout)
{
    // Returns true only when the box returns Yes, which is also the default button.
    return CJXMessageBox::YesNo(QApplication::activeWindow(), CITranslator::Str(text), CJXMessageBox::BUTTON_YES,
               timeout)
        == CJXMessageBox::BUTTON_YES;
}

// Stopping keeps the readings; cancelling throws them away and is never
// answered by the time-out.
bool OvalAskStop()
{
    return OvalAsk(1862, CJXMessageBox::DEFAULT_TIMEOUT);
}

bool OvalAskCancel()
{
    return OvalAsk(1863, 0);
}

} // namespace

CSHMeasurementOvalController::CSHMeasurementOvalController(QObject* parent)
    : CMSMeasurementController(parent)
    , m_dStartAngle(-1.0)
    , m_dEndAngle(-1.0)
    , m_bRangeRestart(false)
    , m_bCancelledByUser(false)
    , m_bEndedByError(false)
    , m_dLastAngle(-1.0)
    , m_Color(Qt::red)
    , m_DelayTimer(this)
{
    // The single-shot timer carries a delayed point request. Reset sets the angles to -1, which
    // marks the span as unset.
    m_DelayTimer.setSingleShot(true);
    connect(&m_DelayTimer, SIGNAL(timeout()), this, SLOT(slotSendDealyedRequest()));
    Reset();
}

CSHMeasurementOvalController::~CSHMeasurementOvalController()
{
    disconnect(&m_DelayTimer, SIGNAL(timeout()), this, SLOT(slotSendDealyedRequest()));
}

void CSHMeasurementOvalController::Reset()
{
    m_dStartAngle = -1.0;
    m_dEndAngle = -1.0;
    m_dLastAngle = -1.0;
    m_bRangeRestart = false;
    m_bCancelledByUser = false;
    m_bEndedByError = false;
    // s_bLaserAdjustment is static, so resetting any one controller clears it for all of them.
    s_bLaserAdjustment = false;
    m_Color = QColor(Qt::red);
}

bool CSHMeasurementOvalController::ControllerStart()
{
    // Every start through the base begins with a cleared span and cleared flags.
    Reset();
    return CMSMeasurementController::ControllerStart();
}

CSHMeasurementOvalModel* CSHMeasurementOvalController::GetModel() const
{
    return dynamic_cast<CSHMeasurementOvalModel*>(GetMeasurementModel());
}

// ---- rotation range ---------------------------------------------------------

void CSHMeasurementOvalController::ResetAngleRange()
{
    // This only marks the span for a restart. GetAngleRange reports 0 until the next
    // UpdateAngleRange takes its angle as both ends.
    m_bRangeRestart = true;
    m_bCancelledByUser = false;
    m_bEndedByError = false;
    m_Color = QColor(Qt::red);
    if (CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent()))
        screen->ShowPointsCaption();
}

bool CSHMeasurementOvalController::UpdateAngleRange(double angle)
{
    // Returns true only when the span grew. The first angle after a restart, or while either end
    // is unset, becomes both ends. An angle inside the span only updates the last angle. An angle
    // outside it moves whichever end the math helper picks, using the turning direction computed
    // from the last angle and the new one.
    if (m_bRangeRestart || m_dStartAngle < 0.0 || m_dEndAngle < 0.0) {
        m_bRangeRestart = false;
        m_dStartAngle = angle;
        m_dEndAngle = angle;
        m_dLastAngle = angle;
        return false;
    }
    if (CJXMath::IsAngleBetweenRange(m_dStartAngle, m_dEndAngle, angle)) {
        m_dLastAngle = angle;
        return false;
    }
    Q3ValueList<double> angles;
    if (m_dLastAngle >= 0.0)
        angles.append(m_dLastAngle);
    angles.append(angle);
    const int direction = int(CBSensorBaseMeasurement::CalculateMeasurementDirection(angles));
    if (CJXMath::IsAngleCloserToStart(m_dStartAngle, m_dEndAngle, angle, direction != 2))
        m_dStartAngle = angle;
    else
        m_dEndAngle = angle;
    m_dLastAngle = angle;
    return true;
}

double CSHMeasurementOvalController::GetAngleRange() const
{
    // The span runs from the start to the end through increasing angles and wraps at 360: a start
    // of 330 and an end of 40 give 40 − 330 + 360 = 70. A pending restart or an unset end gives 0.
    if (m_bRangeRestart || m_dStartAngle < 0.0 || m_dEndAngle < 0.0)
        return 0.0;
    const double range = m_dEndAngle - m_dStartAngle;
    return range < 0.0 ? range + 360.0 : range;
}

void CSHMeasurementOvalController::SetAngleRange(double start, double end)
{
    // Sets both ends directly and leaves the restart flag and the last angle unchanged.
    m_dStartAngle = start;
    m_dEndAngle = end;
}

// ---- screen -----------------------------------------------------------------

void CSHMeasurementOvalController::ResetScreenProgress(bool repaint)
{
    if (CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent()))
        screen->ResetProgressDisplay(repaint);
}

void CSHMeasurementOvalController::MarkEvaluationFailed()
{
    if (CSHMeasurementOvalModel* model = GetModel())
        model->SetEvaluationFailed();
}

QString CSHMeasurementOvalController::PreparedMessage(int emptyText1, int emptyText2) const
{
    // Turns the sensor status message into text for a message box. It comes back empty when it
    // equals either given text, and a negative second text is not compared, so the box then shows
    // only its own lead text.
    QString message = CMSMeasurementView::SensorStatusMessage(GetMessage());
    if (message == CITranslator::Str(emptyText1) || (emptyText2 >= 0 && message == CITranslator::Str(emptyText2)))
        return QString();
    CJXStatusBarWidget::TranlateKeyPixampsToText(message);
    return message;
}

void CSHMeasurementOvalController::ShowCannotStartReason()
{
    // The progress display is repainted first. The sensor's message follows text 1861 unless that
    // message is text 1938 or 1946.
    ResetScreenProgress(true);
    const QString message = PreparedMessage(1938, 1946);
    CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1861) + message, -1, false);
}

// ---- measuring --------------------------------------------------------------

bool CSHMeasurementOvalController::MeasurementStart()
{
    // When the base refuses to start, the reason is shown and nothing is reset. On success the
    // multipoint start is requested first, then the span is marked to restart and the first point
    // is asked for.
    if (!CJXMeasurementController::MeasurementStart()) {
        const QString message = PreparedMessage(1938);
        CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1932) + message, 0, false);
        return false;
    }
    ResetScreenProgress(false);
    m_bEndedByError = false;
    m_bCancelledByUser = false;
    m_Color = QColor(Qt::red);
    RequestMultipointStart();
    ResetAngleRange();
    MeasurementTakePoint();
    return true;
}

bool CSHMeasurementOvalController::MeasurementTakePoint()
{
    // With device type 1 and an averaging level above DELAYED_REQUEST_AVERAGING, the request waits
    // one averaging period on the timer and true is returned at once; a level of 2.5 starts the
    // timer for 2500 ms. In every other case the base requests the point immediately.
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(1934), false, 5, false);
    OvalStatus(1934);
    const double averaging = CMDSensorController::GetAveragingLevel();
    if (CSHTrainController::GetCurrentDeviceType() == 1 && averaging > DELAYED_REQUEST_AVERAGING) {
        m_DelayTimer.start(int(averaging * 1000.0));
        return true;
    }
    return CMSMeasurementController::MeasurementTakePoint();
}

void CSHMeasurementOvalController::slotSendDealyedRequest()
{
    // If the sensor is not ok when the timer fires, no point is requested. The state goes back to
    // measuring and a warning is shown until OK is pressed.
    if (IsSensorStateOk()) {
        CMSMeasurementController::MeasurementTakePoint();
        return;
    }
    SetState(SMS_MEASURING);
    CJXMessageBox::Show(QApplication::activeWindow(), CJXMessageBox::ICON_WARNING, CITranslator::Str(1950),
        CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false, false);
}

bool CSHMeasurementOvalController::Reject(int text, bool error)
{
    // The shared exit for a refused end. The model is marked as failed before the cancel, which
    // keeps that mark. A ten-second error or warning hint follows, and false tells the caller that
    // the end was refused.
    MarkEvaluationFailed();
    CancelAfterError();
    if (error)
        CJXHintWidget::ShowError(QApplication::activeWindow(), CITranslator::Str(text), false, 10, false);
    else
        CJXHintWidget::ShowWarning(QApplication::activeWindow(), CITranslator::Str(text), false, 10, false);
    OvalStatus(1810);
    return false;
}

bool CSHMeasurementOvalController::EndMeasurement()
{
    // Returns true when nothing is running or when an end is already awaited. Any pending delayed
    // request is dropped first. The end is refused with fewer than three points, with a span below
    // MINIMUM_END_ROTATION, or when the sensor refuses the end request. Without a model, the point
    // check is skipped.
    if (!IsMeasurementInProgress())
        return true;
    if (m_DelayTimer.isActive())
        m_DelayTimer.stop();
    if (GetState() == SMS_MEASURING_WAIT)
        return true;
    CSHMeasurementOvalModel* model = GetModel();
    if (model && model->GetNumberOfPoints() < 3)
        return Reject(1935, false);
    if (GetAngleRange() < MINIMUM_END_ROTATION)
        return Reject(1936, false);
    if (!RequestMultipointEnd())
        return Reject(1937, true);
    SetState(SMS_MEASURING_WAIT);
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(1808), false, 10, false);
    SetMessage(CITranslator::Str(1808));
    OvalStatus(1808);
    return true;
}

bool CSHMeasurementOvalController::MeasurementCancel()
{
    if (m_DelayTimer.isActive())
        m_DelayTimer.stop();
    // Records the cancel as the user's, and CancelAfterError overrides this afterwards. After the
    // base cancel, the status bar shows the message of the state it left.
    m_bCancelledByUser = true;
    m_bEndedByError = false;
    ResetScreenProgress(true);
    const bool result = CJXMeasurementController::MeasurementCancel();
    CJXStatusBarWidget::ShowMessage(GetMessage());
    return result;
}

bool CSHMeasurementOvalController::CancelAfterError()
{
    CSHMeasurementOvalModel* model = GetModel();
    // The failure mark is read before MeasurementCancel runs. m_bEndedByError is set afterwards
    // because MeasurementCancel clears it.
    const bool failed = model && model->IsEvaluationFailed();
    const bool result = MeasurementCancel();
    m_bEndedByError = true;
    // The model's restart clears the mark.
    if (failed && GetModel())
        GetModel()->SetEvaluationFailed();
    return result;
}

void CSHMeasurementOvalController::OnTaskNotHandled()
{
    // Only an end request that was not answered is rejected; any other unhandled task is ignored.
    if (IsMeasurementInProgress() && GetState() == SMS_MEASURING_WAIT)
        Reject(1940, true);
}

// ---- texts and colours ------------------------------------------------------

QString CSHMeasurementOvalController::GetMessage() const
{
    // While the sensor is ok, a laser adjustment takes precedence over the measuring text. In
    // every other case the sensor controller's message is used.
    if (IsSensorStateOk()) {
        if (s_bLaserAdjustment)
            return CITranslator::Str(1939);
        if (IsMeasurementInProgress())
            return CITranslator::Str(1938);
    }
    return CMDSensorController::GetMessage();
}

QColor CSHMeasurementOvalController::GetQualityColor(bool) const
{
    // Green needs a span of at least 70 degrees and five or more points. Yellow needs at least 60
    // degrees and three or more points, so 65 degrees with 6 points is yellow. Red covers
    // everything else, including having no model. The argument is ignored.
    const CSHMeasurementOvalModel* model = GetModel();
    if (!model)
        return QColor(Qt::red);
    const int points = model->GetNumberOfPoints();
    const double range = GetAngleRange();
    if (range >= 70.0 && points > 4)
        return QColor(Qt::green);
    if (range >= 60.0 && points > 2)
        return QColor(Qt::yellow);
    return QColor(Qt::red);
}

QString CSHMeasurementOvalController::GetPointsText() const
{
    // Points are counted only while measuring or once finished; in any other state 0 is shown.
    int points = 0;
    const CSHMeasurementOvalModel* model = GetModel();
    if (model && (IsMeasurementInProgress() || GetState() == SMS_FINISHED))
        points = model->GetNumberOfPoints();
    return CITranslator::Str(1941).arg(points);
}

// ---- sensor hooks -----------------------------------------------------------

void CSHMeasurementOvalController::ProcessDeviceStatus(CMDCommon::EDeviceStatus status)
{
    CMSMeasurementController::ProcessDeviceStatus(status);
    // While no measurement is running, a sensor that is not ok marks the span to restart, so
    // turning done before the fault is not counted.
    if (!IsMeasurementInProgress() && !IsSensorStateOk())
        ResetAngleRange();
}

void CSHMeasurementOvalController::ProcessSensorChanged()
{
    // The screen handles a change of sensor itself.
}

void CSHMeasurementOvalController::ProcessRequestedData(const Q3ValueList<double>&)
{
    // Each requested data set only refreshes the screen's angle distribution; the values
    // themselves are not read here.
    if (CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent()))
        screen->RefreshAngleDistribution();
}

bool CSHMeasurementOvalController::StopDataLogging()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    // With no device, logging counts as stopped. Otherwise a negative result means the stop
    // failed.
    if (!device)
        return true;
    return device->SensorStopDataLogging() >= 0;
}

// ---- keys and menu ----------------------------------------------------------

bool CSHMeasurementOvalController::OnHardKey(long key)
{
    // While the end is awaited, every key is consumed and only shows text 1808.
    if (IsMeasurementInProgress() && GetState() == SMS_MEASURING_WAIT) {
        OvalStatus(1808);
        return true;
    }
    // True consumes the key. False leaves the key unhandled here, and that is what a confirmed
    // stop with the first-screen key and a confirmed cancel with the second-screen key return.
    const ESampleMeasurementState state = GetState();
    const bool measuring = state == SMS_MEASURING || state == SMS_MEASURING_NOT_READY;
    switch (key) {
    case CJXWidgetInterface::WIDGET_KEY_ENTER:
        // Enter starts the measurement when it is ready or finished, takes a point while
        // measuring, and explains why it cannot start in the not-ready states.
        switch (state) {
        case SMS_NOT_READY:
            ShowCannotStartReason();
            return true;
        case SMS_READY:
            ResetScreenProgress(false);
            MeasurementStart();
            return true;
        case SMS_MEASURING:
            MeasurementTakePoint();
            return true;
        case SMS_MEASURING_NOT_READY:
            CJXMessageBox::Info(
                QApplication::activeWindow(), CITranslator::Str(1932) + PreparedMessage(1938), 0, false);
            return true;
        case SMS_FINISHED:
            ResetScreenProgress(false);
            SetState(SMS_READY);
            MeasurementStart();
            return true;
        default:
            return false;
        }
    case CJXWidgetInterface::WIDGET_KEY_BACK:
        // After a yes, Back marks the model as finished by leaving and then ends the measurement.
        // The key is consumed whether the answer is yes or no.
        if (measuring && OvalAskStop()) {
            if (CSHMeasurementOvalModel* model = GetModel())
                model->SetFinishedByLeaving();
            EndMeasurement();
        }
        return true;
    case CJXWidgetInterface::WIDGET_KEY_FIRST_SCREEN:
        if (!measuring)
            return false;
        if (!OvalAskStop())
            return true;
        if (CSHMeasurementOvalModel* model = GetModel())
            model->SetFinishedByLeaving();
        EndMeasurement();
        return false;
    case CJXWidgetInterface::WIDGET_KEY_SECOND_SCREEN:
        // The second-screen key starts the measurement from ready, explains why it cannot start in
        // the idle states, and asks to cancel while measuring.
        switch (state) {
        case SMS_READY:
            ResetScreenProgress(false);
            SetState(SMS_READY);
            MeasurementStart();
            return true;
        case SMS_NONE:
        case SMS_NOT_READY:
        case SMS_FINISHED:
            ShowCannotStartReason();
            return true;
        case SMS_MEASURING:
        case SMS_MEASURING_NOT_READY:
            if (!OvalAskCancel())
                return true;
            MeasurementCancel();
            return false;
        default:
            return false;
        }
    default:
        return false;
    }
}

bool CSHMeasurementOvalController::OnSoftKey(long option)
{
    // While the end is awaited, every menu entry only shows text 1808.
    if (IsMeasurementInProgress() && GetState() == SMS_MEASURING_WAIT) {
        OvalStatus(1808);
        return true;
    }
    // With no measurement running, only the start entry is handled. A finished measurement is
    // first set back to ready before MeasurementStart runs.
    if (!IsMeasurementInProgress()) {
        if (option != MENU_START_MEASUREMENT)
            return false;
        if (GetState() == SMS_NOT_READY) {
            ShowCannotStartReason();
            return true;
        }
        ResetScreenProgress(false);
        if (GetState() == SMS_FINISHED)
            SetState(SMS_READY);
        MeasurementStart();
        return true;
    }
    switch (option) {
    // Taking a point works only in SMS_MEASURING; in a not-ready measuring state a message
    // explains why.
    case MENU_TAKE_POINT:
        if (GetState() == SMS_MEASURING)
            MeasurementTakePoint();
        else
            CJXMessageBox::Info(QApplication::activeWindow(), CITranslator::Str(1933), -1, false);
        return true;
    case MENU_END_MEASUREMENT:
        if (CSHMeasurementOvalModel* model = GetModel())
            model->SetFinishedByLeaving();
        EndMeasurement();
        return true;
    // After a yes to stopping, these entries end the measurement as finished by leaving and return
    // false, which leaves the entry unhandled here. Entry 1346 does the same after a yes to
    // cancelling.
    case 1345:
    case 1348:
    case 1350:
    case 1351:
    case 1352:
    case 1353:
    case 1354:
    case 1355:
    case 1358:
        if (!OvalAskStop())
            return true;
        if (CSHMeasurementOvalModel* model = GetModel())
            model->SetFinishedByLeaving();
        EndMeasurement();
        return false;
    case 1346:
        if (!OvalAskCancel())
            return true;
        MeasurementCancel();
        return false;
    default:
        return false;
    }
}
