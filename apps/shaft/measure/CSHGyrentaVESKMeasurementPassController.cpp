#include "apps/shaft/measure/CSHGyrentaVESKMeasurementPassController.h"

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalModel.h"
#include "apps/shaft/measure/CSHGyrentaVESKMeasurementSweepController.h"
#include "apps/shaft/measure/CSHMeasurement.h"
#include "basemodel/CBMeasuredPoint.h"
#include "common/CJXSingleton.h"
#include "common/CJXUnit.h"
#include "common/JXCommonValues.h"
#include "devcore/framework/CMDDeviceInterface.h"
#include "devcore/framework/CMDSensorController.h"
#include "devproto/CMDCommon.h"
#include "devscreens/CMSMeasurementController.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CJXMeasurementProgressWidget.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cmath>

constexpr double CSHGyrentaVESKMeasurementPassController::MINIMUM_PASS_ROTATION;
constexpr double CSHGyrentaVESKMeasurementPassController::LOW_PASS_ROTATION;
constexpr int CSHGyrentaVESKMeasurementPassController::MAXIMUM_POINTS;
int CSHGyrentaVESKMeasurementPassController::s_iLowAngleWarningMs = 2000;

namespace {

QWidget* VeskPassBoxParent()
{
    QWidget* window = QApplication::activeWindow();
    if (dynamic_cast<CJXHintWidget*>(window))
        return window->parentWidget();
    return window;
}

void VeskPassStatus(int text)
{
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(text));
}

void VeskPassHint(int text)
{
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(text), false, 10, false);
}

void VeskPassWarning(int text)
{
    CJXHintWidget::ShowWarning(QApplication::activeWindow(), CITranslator::Str(text), false, 10, false);
}

// Reads one sample; false when a coordinate or the angle cannot be read or
// when its laser-position status says the laser was off the detector.
bool VeskPassSample(CMDDeviceInterface* device, int id, int i, double& x1, double& y1, double& x2, double& y2,
    double& angle)
{
    if (device->GetValue(x1, id, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 1, i) != 0
        || device->GetValue(y1, id, JXCommonValues::MD_VALUE_SWEEP_POINT_Y, 1, i) != 0
        || device->GetValue(x2, id, JXCommonValues::MD_VALUE_SWEEP_POINT_X, 2, i) != 0
        || device->GetValue(y2, id, JXCommonValues::MD_VALUE_SWEEP_POINT_Y, 2, i) != 0
        || device->GetValue(angle, id, JXCommonValues::MD_VALUE_SWEEP_ANGLE, 1, i) != 0)
        return false;
    if (!std::isfinite(angle) || angle == CSHGyrentaVESKMeasurementSweepController::UNDEFINED_ANGLE)
        return false;
    int status = 0;
    return device->GetValue(status, id, JXCommonValues::MD_VALUE_SWEEP_LASER_POSITION_STATUS, 1, i) != 0
        || status == 4 || status == 5;
}

} // namespace

CSHGyrentaVESKMeasurementPassController::CSHGyrentaVESKMeasurementPassController(QObject* parent)
    : CSHGyrentaVESKMeasurementOvalController(parent)
    , m_lStopRequestId(-1)
    , m_lStartRequestId(-1)
    , m_lSamplesRead(0)
{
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
    InitPassState();
    return CSHGyrentaVESKMeasurementOvalController::ControllerStart();
}

bool CSHGyrentaVESKMeasurementPassController::IsStartMeasurementConditionIsSatisfy()
{
    return true;
}

// ---- data logging -----------------------------------------------------------

bool CSHGyrentaVESKMeasurementPassController::RequestSweepStart()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    m_lSamplesRead = 0;
    m_lStartRequestId = SensorStartDataLogging(device, DATA_LOGGING_MODE_2);
    if (m_lStartRequestId <= 0)
        return false;
    AddRequestedId(m_lStartRequestId);
    return true;
}

bool CSHGyrentaVESKMeasurementPassController::StartDataLogging()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return false;
    device->SetValue(CJXSensorApplication::GetAveragingTime(0), JXCommonValues::MD_VALUE_AVERAGING, 1);
    device->ClearSensorBuffer(CMDCommon::EMeasurementMode(0), 0);
    if (CSHMeasurementOvalModel* model = GetModel()) {
        UpdateSensorConstant(device, model);
        UpdatePostDistance(device, model);
    }
    RemoveAllRequestedIds();
    m_lSamplesRead = 0;
    m_lStartRequestId = SensorStartDataLogging(device, DATA_LOGGING_MODE_2);
    if (m_lStartRequestId <= 0)
        return false;
    AddRequestedId(m_lStartRequestId);
    return true;
}

bool CSHGyrentaVESKMeasurementPassController::StopDataLogging()
{
    CMDDeviceInterface* device = GetDeviceInterface();
    if (!device)
        return true;
    const long id = device->SensorStopDataLogging();
    if (id == -1) {
        // The events of the start request close the pass.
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

bool CSHGyrentaVESKMeasurementPassController::CancelDataLogging()
{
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
    if (!std::isfinite(angle) || angle == CSHGyrentaVESKMeasurementSweepController::UNDEFINED_ANGLE)
        return;
    CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent());
    if (!IsMeasurementInProgress()) {
        SetAngleRange(angle, angle);
        return;
    }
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

bool CSHGyrentaVESKMeasurementPassController::OnSensorEvent(
    long deviceId, long measurementId, CJXValueSet values, bool completed)
{
    CMDDeviceInterface* device = GetDeviceInterface();
    CSHGyrentaMeasurementOvalModel* model = GetGyrentaModel();
    CSHMeasurement* screen = qobject_cast<CSHMeasurement*>(parent());
    const bool logged = device && device->GetId() == deviceId && IsRequestedId(measurementId)
        && (measurementId == m_lStopRequestId || measurementId == m_lStartRequestId) && model && screen;
    if (!logged)
        return CMSMeasurementController::OnSensorEvent(deviceId, measurementId, values, completed);

    const bool closing = measurementId == m_lStopRequestId;
    CJXMeasurementProgressWidget* dial = screen->m_pMeasurementStatus;
    dial->DisablePaiting(true);
    device->Obtain();
    const int id = int(measurementId);
    const int count = device->GetValueCount(id, JXCommonValues::MD_VALUE_SWEEP_ANGLE, 1);
    for (int i = closing ? 0 : int(m_lSamplesRead); i < count; ++i) {
        if (closing && model->GetNumberOfPoints() >= MAXIMUM_POINTS)
            break;
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;
        double angle = 0.0;
        if (!VeskPassSample(device, id, i, x1, y1, x2, y2, angle))
            continue;
        if (closing)
            model->AddMeasuredPoint(CBMeasuredPoint(x1, y1, x2, y2, angle), true);
        else
            dial->SetMeasuredPoint(angle, QColor(Qt::black));
    }
    device->Release();
    if (closing && count > 0) {
        SetAngleRange(model->GetMeasurement().GetRotateStartAngle(0), model->GetMeasurement().GetRotateEndAngle(0));
        dial->SetPassModeMeasuredRange(GetStartAngle(), GetEndAngle(), GetQualityColor(false));
    }
    m_lSamplesRead = count;
    dial->DisablePaiting(false);

    if (!closing) {
        if (count > MAXIMUM_POINTS) {
            EndMeasurement();
            ForceSensorStateRefreshing();
            return true;
        }
        return CMSMeasurementController::OnSensorEvent(deviceId, measurementId, values, completed);
    }
    RemoveRequestedId(m_lStopRequestId);
    RemoveRequestedId(m_lStartRequestId);
    model->SetSensorAveragingIndex(0);
    model->ClearResults();
    model->CalculateEllipse();
    screen->OnMeasurementFinished();
    model->ModelStop();
    SetState(SMS_FINISHED);
    if (model->IsEvaluationFailed()) {
        VeskPassStatus(2783);
        VeskPassWarning(1936);
    } else {
        VeskPassStatus(1856);
        VeskPassHint(1856);
    }
    m_lStopRequestId = -1;
    ForceSensorStateRefreshing();
    return true;
}

// ---- measuring --------------------------------------------------------------

bool CSHGyrentaVESKMeasurementPassController::MeasurementTakePoint()
{
    return false;
}

bool CSHGyrentaVESKMeasurementPassController::MeasurementStart()
{
    if (!IsSensorStateOk() && GetState() != SMS_NOT_READY) {
        CJXMessageBox::Info(VeskPassBoxParent(), CITranslator::Str(1932) + PreparedMessage(1938), -1, false);
        return false;
    }
    if (CJXSingleton<CJXHardware>::CheckInstance())
        CJXSingleton<CJXHardware>::GetInstance()->BacklitScreen();
    if (!CJXMeasurementController::MeasurementStart())
        return false;
    ResetScreenProgress(false);
    StartDataLogging();
    ResetAngleRange();
    VeskPassHint(3351);
    SetMessage(GetMessage());
    CJXStatusBarWidget::ShowMessage(GetMessage());
    return true;
}

bool CSHGyrentaVESKMeasurementPassController::EndMeasurement()
{
    if (!IsMeasurementInProgress())
        return true;
    const double span = GetAngleRange();
    if (span < MINIMUM_PASS_ROTATION) {
        CancelDataLogging();
        MarkEvaluationFailed();
        CancelAfterError();
        VeskPassWarning(1936);
        VeskPassStatus(1927);
        return false;
    }
    if (span < LOW_PASS_ROTATION)
        QTimer::singleShot(s_iLowAngleWarningMs, this, SLOT(slotLowAngleWarning()));
    if (!StopDataLogging()) {
        MarkEvaluationFailed();
        CancelAfterError();
        VeskPassWarning(1926);
        VeskPassStatus(1927);
        return false;
    }
    SetState(SMS_MEASURING_WAIT);
    VeskPassHint(1808);
    SetMessage(CITranslator::Str(1808));
    VeskPassStatus(1808);
    return true;
}

void CSHGyrentaVESKMeasurementPassController::slotLowAngleWarning()
{
    CJXStatusBarWidget::SetHintVisible(false);
    CSHMeasurementOvalModel* model = GetModel();
    if (model && model->IsEvaluationFailed())
        VeskPassWarning(1936);
    else
        VeskPassHint(2547);
    CJXStatusBarWidget::SetHintVisible(true);
}

bool CSHGyrentaVESKMeasurementPassController::OnHardKey(long key)
{
    const ESampleMeasurementState state = GetState();
    if (IsMeasurementInProgress() && (state == SMS_MEASURING_WAIT || m_lStopRequestId != -1)) {
        VeskPassStatus(1808);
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
            ResetScreenProgress(false);
            SetState(SMS_READY);
            MeasurementStart();
            return true;
        default:
            return CSHGyrentaVESKMeasurementOvalController::OnHardKey(key);
        }
    }
    if ((key == KEY_F2 || key == KEY_C) && measuring) {
        const int answer
            = CJXMessageBox::YesNo(VeskPassBoxParent(), CITranslator::Str(1924), CJXMessageBox::BUTTON_YES, -1);
        if (answer == CJXMessageBox::BUTTON_YES) {
            CancelDataLogging();
            MeasurementCancel();
        }
        return true;
    }
    if (key == KEY_C)
        return true;
    return CSHGyrentaVESKMeasurementOvalController::OnHardKey(key);
}

bool CSHGyrentaVESKMeasurementPassController::OnSoftKey(long option)
{
    const ESampleMeasurementState state = GetState();
    if (IsMeasurementInProgress() && state == SMS_MEASURING_WAIT) {
        VeskPassStatus(1808);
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
        ResetScreenProgress(false);
        if (state == SMS_FINISHED)
            SetState(SMS_READY);
        MeasurementStart();
        return true;
    }
    return CSHGyrentaVESKMeasurementOvalController::OnSoftKey(option);
}

// ---- texts and colours ------------------------------------------------------

QString CSHGyrentaVESKMeasurementPassController::GetMessage() const
{
    if (IsSensorStateOk() && !IsLaserAdjustment())
        return CITranslator::Str(IsMeasurementInProgress() ? 1928 : 1946);
    QString message = CSHGyrentaVESKMeasurementOvalController::GetMessage();
    if (IsMeasurementInProgress() && message == CITranslator::Str(1665))
        message = CITranslator::Str(2761);
    return message;
}

QColor CSHGyrentaVESKMeasurementPassController::GetQualityColor(bool live) const
{
    if (!IsSensorStateOk() && live)
        return GetColor();
    const double range = GetAngleRange();
    QColor colour(Qt::red);
    if (range >= 70.0)
        colour = QColor(Qt::green);
    else if (range >= 60.0)
        colour = QColor(Qt::yellow);
    const_cast<CSHGyrentaVESKMeasurementPassController*>(this)->SetColor(colour);
    return colour;
}

QString CSHGyrentaVESKMeasurementPassController::GetPointsText() const
{
    int span = 0;
    if (IsMeasurementInProgress() || GetState() == SMS_FINISHED)
        span = int(GetAngleRange());
    return CITranslator::Str(1930).arg(span, 0, 10, QLatin1Char(' ')).arg(CJXUnit::GetEnglishUnit(6));
}
