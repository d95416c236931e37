#include "apps/shaft/measure/CSHGyrentaVESKMeasurementSweepController.h"

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHMeasurement.h"
#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBQuality.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorController.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementController.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <cmath>

constexpr double CSHGyrentaVESKMeasurementSweepController::UNDEFINED_ANGLE;
constexpr double CSHGyrentaVESKMeasurementSweepController::START_ROTATION;
constexpr double CSHGyrentaVESKMeasurementSweepController::MINIMUM_SWEEP_ROTATION;
constexpr double CSHGyrentaVESKMeasurementSweepController::LOGGING_AVERAGING;
constexpr int CSHGyrentaVESKMeasurementSweepController::MAXIMUM_POINTS;

namespace {

QWidget* VeskSweepBoxParent()
{
    QWidget* window = QApplication::activeWindow();
    if (dynamic_cast<CJXHintWidget*>(window))
        return window->parentWidget();
    return window;
}

bool VeskSweepAutoStartOff()
{
    if (!CSAApplicationProfile::CheckInstance())
        return false;
    int value = 1;
    return CSAApplicationProfile::GetInstance()->GetParam(QStringLiteral("SH_DETAILS_SWEEP_AUTO_START"), value)
        && value == 0;
}

void VeskSweepStatus(int text)
{
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(text));
}

void VeskSweepHint(int text)
{
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(text), false, 10, false);
}

void VeskSweepWarning(int text)
{
    CJXHintWidget::ShowWarning(QApplication::activeWindow(), CITranslator::Str(text), false, 10, false);
}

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
    InitSweepState();
}

CSHGyrentaVESKMeasurementSweepController::~CSHGyrentaVESKMeasurementSweepController() = default;

void CSHGyrentaVESKMeasurementSweepController::InitSweepState()
{
    m_bAutoStart = !VeskSweepAutoStartOff();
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
    m_lSamplesRead = 0;
    m_lStartRequestId = SensorStartDataLogging(device, DATA_LOGGING_MODE_0);
    if (m_lStartRequestId <= 0)
        return false;
    AddRequestedId(m_lStartRequestId);
    return true;
}

bool CSHGyrentaVESKMeasurementSweepController::StartDataLogging()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    device->SetValue(LOGGING_AVERAGING, JXCommonValues::MD_VALUE_AVERAGING, 1);
    device->ClearSensorBuffer(CMDCommon::EMeasurementMode(0), 0);
    if (CSHMeasurementOvalModel* model = GetModel()) {
        UpdateSensorConstant(device, model);
        UpdatePostDistance(device, model);
    }
    RemoveAllRequestedIds();
    m_lSamplesRead = 0;
    m_lStartRequestId = SensorStartDataLogging(device, DATA_LOGGING_MODE_0);
    if (m_lStartRequestId <= 0)
        return false;
    AddRequestedId(m_lStartRequestId);
    return true;
}

bool CSHGyrentaVESKMeasurementSweepController::StopDataLogging()
{
    m_bDataLoggingStarted = false;
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return true;
    const long id = device->SensorStopDataLogging();
    if (id == -1) {
        // The events of the start request close the sweep.
        m_lStopRequestId = m_lStartRequestId;
        m_lStartRequestId = -1;
    } else if (id < 0) {
        m_lStopRequestId = -1;
        m_lStartRequestId = -1;
        return false;
    } else {
        m_lStartRequestId = -1;
        m_lStopRequestId = id;
    }
    RemoveAllRequestedIds();
    AddRequestedId(m_lStopRequestId);
    return true;
}

bool CSHGyrentaVESKMeasurementSweepController::CancelDataLogging()
{
    m_bDataLoggingStarted = false;
    m_lStopRequestId = -1;
    m_lStartRequestId = -1;
    RemoveAllRequestedIds();
    ResetAngleRange();
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    return device->SensorStopDataLogging() > 0;
}

// ---- angles -----------------------------------------------------------------

void CSHGyrentaVESKMeasurementSweepController::RedrawRange()
{
    if (CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent()))
        screen->m_pMeasurementStatus->SetMeasuredRange(GetStartAngle(), GetEndAngle(), GetQualityColor(true));
}

void CSHGyrentaVESKMeasurementSweepController::ProcessAngle(double angle)
{
    CMDSensorController::ProcessAngle(angle);
    if (VeskSweepUndefined(angle))
        return;

    if (!IsMeasurementInProgress()) {
        if (!m_bAutoStart)
            return;
        if (GetState() == SMS_FINISHED) {
            SetState(SMS_READY);
            SetAngleRange(angle, angle);
            ResetAngleRange();
        } else if (IsLaserAdjustment()) {
            ResetAngleRange();
            SetAngleRange(-1.0, -1.0);
            return;
        }
        if (GetState() == SMS_READY) {
            const double before = GetAngleRange();
            UpdateAngleRange(angle);
            const double after = GetAngleRange();
            if (before < 3.0 && after > 90.0) {
                // A jump of the reading, not a turn of the shaft.
                SetAngleRange(angle, angle);
                ResetAngleRange();
                return;
            }
            if (after >= START_ROTATION) {
                MeasurementStart();
                KeepAngleRange();
                return;
            }
        } else {
            SetAngleRange(angle, angle);
            ResetAngleRange();
        }
        if (!m_bDataLoggingStarted && StartDataLogging())
            m_bDataLoggingStarted = true;
        return;
    }

    const bool grew = UpdateAngleRange(angle);
    CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent());
    if (!screen)
        return;
    CJXMeasurementProgressWidget* dial = screen->m_pMeasurementStatus;
    const ESampleMeasurementState state = GetState();
    if (grew) {
        if (state == SMS_MEASURING_NOT_READY) {
            if (!m_bWrongStretchOpen)
                m_bWrongStretchOpen = true;
            else if (m_dWrongStretchAngle != UNDEFINED_ANGLE)
                dial->AddMeasuredRangeWrong(m_dWrongStretchAngle, angle);
            m_dWrongStretchAngle = angle;
        } else if (m_bWrongStretchOpen) {
            m_dWrongStretchAngle = UNDEFINED_ANGLE;
            m_bWrongStretchOpen = false;
        }
        RedrawRange();
    } else if (state == SMS_MEASURING_NOT_READY) {
        m_dWrongStretchAngle = UNDEFINED_ANGLE;
    } else if (state == SMS_MEASURING) {
        if (m_dWrongStretchAngle == UNDEFINED_ANGLE) {
            m_dWrongStretchAngle = angle;
        } else {
            dial->DeleteWrongRanges(m_dWrongStretchAngle, angle);
            RedrawRange();
            m_dWrongStretchAngle = angle;
        }
    }
}

// ---- measuring --------------------------------------------------------------

bool CSHGyrentaVESKMeasurementSweepController::MeasurementTakePoint()
{
    return false;
}

bool CSHGyrentaVESKMeasurementSweepController::MeasurementStart()
{
    m_dWrongStretchAngle = UNDEFINED_ANGLE;
    if (!IsSensorStateOk()) {
        CJXMessageBox::Info(VeskSweepBoxParent(), CITranslator::Str(1932) + PreparedMessage(1938), -1, false);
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
    if (!m_bDataLoggingStarted && StartDataLogging()) {
        ResetScreenProgress(false);
        m_bDataLoggingStarted = true;
    }
    ResetAngleRange();
    VeskSweepHint(1925);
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
    m_bDataLoggingStarted = false;
    m_bAutoStart = false;
    if (GetAngleRange() < MINIMUM_SWEEP_ROTATION) {
        CancelDataLogging();
        MarkEvaluationFailed();
        CancelAfterError();
        VeskSweepWarning(1936);
        VeskSweepStatus(1927);
        m_bAutoStart = true;
        return false;
    }
    if (StopDataLogging()) {
        SetState(SMS_MEASURING_WAIT);
        VeskSweepHint(1808);
        CSHGyrentaVESKMeasurementOvalController::SetMessage(CITranslator::Str(1808));
        VeskSweepStatus(1808);
        return true;
    }
    MarkEvaluationFailed();
    CancelAfterError();
    VeskSweepWarning(1926);
    VeskSweepStatus(1927);
    return false;
}

bool CSHGyrentaVESKMeasurementSweepController::CancelAfterError()
{
    m_bAutoStart = false;
    return CSHGyrentaVESKMeasurementOvalController::CancelAfterError();
}

bool CSHGyrentaVESKMeasurementSweepController::OnHardKey(long key)
{
    const ESampleMeasurementState state = GetState();
    if (IsMeasurementInProgress() && state == SMS_MEASURING_WAIT) {
        VeskSweepStatus(1808);
        return true;
    }
    const bool measuring = state == SMS_MEASURING || state == SMS_MEASURING_NOT_READY;
    if (key == KEY_ENTER) {
        switch (state) {
        case SMS_READY:
            MeasurementStart();
            return true;
        case SMS_MEASURING:
        case SMS_MEASURING_NOT_READY:
            if (CSHMeasurementOvalModel* model = GetModel())
                model->SetFinishedByLeaving();
            EndMeasurement();
            return true;
        case SMS_FINISHED:
            ResetScreenProgress(true);
            SetState(SMS_READY);
            MeasurementStart();
            return true;
        default:
            return CSHGyrentaVESKMeasurementOvalController::OnHardKey(key);
        }
    }
    if ((key == KEY_F2 || key == KEY_C) && measuring) {
        const int answer
            = CJXMessageBox::YesNo(VeskSweepBoxParent(), CITranslator::Str(1924), CJXMessageBox::BUTTON_YES, -1);
        if (answer == CJXMessageBox::BUTTON_YES) {
            m_bAutoStart = false;
            if (m_bDataLoggingStarted) {
                m_bDataLoggingStarted = false;
                CancelDataLogging();
            }
            MeasurementCancel();
            ResetAngleRange();
            m_bAutoStart = !VeskSweepAutoStartOff();
        }
        return true;
    }
    if (key == KEY_C)
        return true;
    return CSHGyrentaVESKMeasurementOvalController::OnHardKey(key);
}

bool CSHGyrentaVESKMeasurementSweepController::OnSoftKey(long option)
{
    const ESampleMeasurementState state = GetState();
    if (IsMeasurementInProgress() && state == SMS_MEASURING_WAIT) {
        VeskSweepStatus(1808);
        return true;
    }
    if (option == MENU_END_MEASUREMENT) {
        if (IsMeasurementInProgress() && state != SMS_FINISHED) {
            if (CSHMeasurementOvalModel* model = GetModel())
                model->SetFinishedByLeaving();
            EndMeasurement();
        }
        return true;
    }
    if (option == MENU_START_MEASUREMENT) {
        if (state == SMS_FINISHED)
            SetState(SMS_READY);
        MeasurementStart();
        return true;
    }
    return CSHGyrentaVESKMeasurementOvalController::OnSoftKey(option);
}

// ---- texts and colours ------------------------------------------------------

QString CSHGyrentaVESKMeasurementSweepController::GetMessage() const
{
    if (IsSensorStateOk() && !IsLaserAdjustment()) {
        if (IsMeasurementInProgress())
            return CITranslator::Str(1928);
        return CITranslator::Str(m_bAutoStart ? 1929 : 1946);
    }
    QString message = CSHGyrentaVESKMeasurementOvalController::GetMessage();
    if (IsMeasurementInProgress() && message == CITranslator::Str(1665))
        message = CITranslator::Str(2761);
    return message;
}

void CSHGyrentaVESKMeasurementSweepController::SetMessage(CMDSensorController::EMessageId id)
{
    if (!IsSensorStateOk() || IsLaserAdjustment()) {
        CMSMeasurementController::SetMessage(id);
        return;
    }
    int text = m_bAutoStart ? 1929 : 1946;
    if (IsMeasurementInProgress())
        text = GetState() == SMS_MEASURING_WAIT ? 1808 : 1928;
    CSHGyrentaVESKMeasurementOvalController::SetMessage(CITranslator::Str(text));
}

QColor CSHGyrentaVESKMeasurementSweepController::GetQualityColor(bool live) const
{
    if (!IsSensorStateOk() && live)
        return GetColor();
    const double range = GetAngleRange();
    QColor colour(Qt::red);
    if (live) {
        if (range >= 90.0)
            colour = QColor(Qt::green);
        else if (range >= 70.0)
            colour = QColor(Qt::yellow);
    } else {
        if (range >= 70.0)
            colour = QColor(Qt::green);
        else if (range >= 60.0)
            colour = QColor(Qt::yellow);
    }
    const_cast<CSHGyrentaVESKMeasurementSweepController*>(this)->SetColor(colour);
    return colour;
}

QString CSHGyrentaVESKMeasurementSweepController::GetPointsText() const
{
    int span = 0;
    if (IsMeasurementInProgress() || GetState() == SMS_FINISHED)
        span = int(GetAngleRange());
    return CITranslator::Str(1930).arg(span, 0, 10, QLatin1Char(' ')).arg(CJXUnit::GetEnglishUnit(6));
}

// ---- logged samples ---------------------------------------------------------

QList<double> CSHGyrentaVESKMeasurementSweepController::TakeLoggedSamples(
    CMDDeviceInterface* device, long measurementId, int first, int count, CSHMeasurementOvalModel* model)
{
    QList<double> taken;
    if (!device || !model)
        return taken;
    const int id = int(measurementId);
    for (int i = qMax(first, 0); i < count; ++i) {
        if (model->GetNumberOfPoints() >= MAXIMUM_POINTS)
            break;
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        double angle = UNDEFINED_ANGLE;
        if (device->GetValue(x1, id, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 1, i) != 0
            || device->GetValue(y1, id, JXCommonValues::MD_VALUE_SWEEP_POINT_Y, 1, i) != 0
            || device->GetValue(x2, id, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 2, i) != 0
            || device->GetValue(y2, id, JXCommonValues::MD_VALUE_SWEEP_POINT_Y, 2, i) != 0
            || device->GetValue(angle, id, JXCommonValues::MD_VALUE_SWEEP_ANGLE, 1, i) != 0
            || VeskSweepUndefined(angle))
            continue;
        int status = 0;
        // A sample whose status cannot be read is taken.
        if (device->GetValue(status, id, JXCommonValues::MD_VALUE_SWEEP_LASER_POSITION_STATUS, 1, i) == 0
            && status != 4 && status != 5)
            continue;
        model->AddMeasuredPoint(CBMeasuredPoint(x1, y1, x2, y2, angle), true);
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
    const bool logged = device && device->GetId() == deviceId && IsRequestedId(measurementId)
        && (measurementId == m_lStopRequestId || measurementId == m_lStartRequestId) && IsMeasurementInProgress()
        && model && screen;
    if (!logged)
        return CMSMeasurementController::OnSensorEvent(deviceId, measurementId, values, completed);

    const bool closing = measurementId == m_lStopRequestId;
    CJXMeasurementProgressWidget* dial = screen->m_pMeasurementStatus;
    device->Obtain();
    const int count = device->GetValueCount(int(measurementId), JXCommonValues::MD_VALUE_SWEEP_ANGLE, 1);
    const QList<double> taken = TakeLoggedSamples(device, measurementId, int(m_lSamplesRead), count, model);
    device->Release();

    if (closing) {
        if (count > 0) {
            dial->DisablePaiting(true);
            dial->ClearMeasuredRanges();
            for (double angle : model->GetAngles())
                dial->SetMeasuredPoint(angle, QColor(Qt::black));
            const double start = model->GetMeasurement().GetRotateStartAngle(0);
            const double end = model->GetMeasurement().GetRotateEndAngle(0);
            SetAngleRange(start, end);
            dial->SetMeasuredRange(start, end, GetQualityColor(false));
            if (GetAngleRange() >= 355.0)
                dial->SetMeasuredRange(0.0, 360.0, GetQualityColor(false));
            dial->DisablePaiting(false);
        }
        m_lSamplesRead = count;
        RemoveRequestedId(m_lStopRequestId);
        RemoveRequestedId(m_lStartRequestId);
        model->SetSensorAveragingIndex(0);
        model->ClearResults();
        model->CalculateEllipse();
        screen->OnMeasurementFinished();
        model->ModelStop();
        SetState(SMS_FINISHED);
        if (model->IsEvaluationFailed()) {
            VeskSweepStatus(2783);
            VeskSweepWarning(1936);
        } else {
            VeskSweepStatus(1856);
            VeskSweepHint(1856);
        }
        m_lStopRequestId = -1;
        ForceSensorStateRefreshing();
        return true;
    }

    if (model->GetAngles().size() > 3 && !taken.isEmpty()) {
        // Each sample read is marked at its own angle.
        dial->DisablePaiting(true);
        for (double angle : taken)
            UpdateAngleRange(angle);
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
    if (count > MAXIMUM_POINTS) {
        EndMeasurement();
        ForceSensorStateRefreshing();
        return true;
    }
    return CMSMeasurementController::OnSensorEvent(deviceId, measurementId, values, completed);
}
