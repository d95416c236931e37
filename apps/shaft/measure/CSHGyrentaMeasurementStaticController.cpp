#include "apps/shaft/measure/CSHGyrentaMeasurementStaticController.h"

#include "apps/shaft/measure/CSHGyrentaMeasurementStaticModel.h"
#include "apps/shaft/measure/CSHMeasurementStaticController.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXStatusBarWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "translate/CITranslator.h"

#include <QApplication>
#include <QColor>
#include <QString>
#include <QWidget>

constexpr double CSHGyrentaMeasurementStaticController::MINIMUM_STATIC_ROTATION;

namespace {

// A hint may be the active window; a box made its child would die with it.
QWidget* GyrentaStaticBoxParent()
{
    QWidget* window = QApplication::activeWindow();
    if (dynamic_cast<CJXHintWidget*>(window))
        return window->parentWidget();
    return window;
}

void GyrentaStaticStatus(int text)
{
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(text));
}

} // namespace

CSHGyrentaMeasurementStaticController::CSHGyrentaMeasurementStaticController(QObject* parent)
    : CSHGyrentaMeasurementOvalController(parent)
{
}

CSHGyrentaMeasurementStaticController::~CSHGyrentaMeasurementStaticController() = default;

CSHGyrentaMeasurementStaticModel* CSHGyrentaMeasurementStaticController::GetStaticModel() const
{
    return dynamic_cast<CSHGyrentaMeasurementStaticModel*>(GetMeasurementModel());
}

QString CSHGyrentaMeasurementStaticController::GetMessage() const
{
    if (IsSensorStateOk() && !IsLaserAdjustment() && IsMeasurementInProgress())
        return CITranslator::Str(1938);
    return CSHGyrentaMeasurementOvalController::GetMessage();
}

void CSHGyrentaMeasurementStaticController::ProcessRequestedData(CMDSensorPointData point)
{
    CSHGyrentaMeasurementOvalController::ProcessRequestedData(point);
    if (CSHGyrentaMeasurementStaticModel* model = GetStaticModel())
        model->NextPosition();
}

void CSHGyrentaMeasurementStaticController::ProcessAngle(double)
{
    if (CSHGyrentaMeasurementStaticModel* model = GetStaticModel())
        PropagateUpdateSensorAngle(model->GetSensorAngle());
}

bool CSHGyrentaMeasurementStaticController::OnHardKey(long key)
{
    if (GetState() == SMS_MEASURING_WAIT) {
        GyrentaStaticStatus(1808);
        return true;
    }
    if (CSHGyrentaMeasurementStaticModel* model = GetStaticModel()) {
        bool position = true;
        if (key == KEY_LEFT || key == KEY_UP)
            model->PreviousPosition();
        else if (key == KEY_RIGHT || key == KEY_DOWN)
            model->NextPosition();
        else if (CSHMeasurementStaticController::PositionOfDigitKey(key) >= 0.0)
            model->SetSensorAngle(CSHMeasurementStaticController::PositionOfDigitKey(key));
        else
            position = false;
        if (position) {
            PropagateUpdateSensorAngle(model->GetSensorAngle());
            return true;
        }
    }
    return CSHGyrentaMeasurementOvalController::OnHardKey(key);
}

bool CSHGyrentaMeasurementStaticController::MeasurementStart()
{
    if (!CJXMeasurementController::MeasurementStart())
        return false;
    ResetScreenProgress(false);
    PrepareSensor();
    ResetAngleRange();
    MeasurementTakePoint();
    return true;
}

bool CSHGyrentaMeasurementStaticController::MeasurementTakePoint()
{
    if (!IsMeasurementInProgress())
        return MeasurementStart();
    CSHGyrentaMeasurementStaticModel* model = GetStaticModel();
    if (!model || !MeasurementCanTakePoint())
        return false;
    if (!RequestSinglePointMeasurement(model->GetSensorAngle())) {
        SetState(SMS_MEASURING);
        CJXMessageBox::Show(GyrentaStaticBoxParent(), CJXMessageBox::ICON_WARNING, CITranslator::Str(1950),
            CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false, false);
        return false;
    }
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(1934), false, 2, false);
    SetState(SMS_MEASURING_WAIT);
    GyrentaStaticStatus(1934);
    return true;
}

bool CSHGyrentaMeasurementStaticController::EndMeasurement()
{
    return EndLocally(MINIMUM_STATIC_ROTATION);
}

QColor CSHGyrentaMeasurementStaticController::GetQualityColor(bool) const
{
    const CSHMeasurementOvalModel* model = GetModel();
    if (!model)
        return QColor(Qt::red);
    const int points = model->GetNumberOfPoints();
    const double range = GetAngleRange();
    if (range >= 70.0 && points > 3)
        return QColor(Qt::green);
    if (range >= 60.0 && points > 2)
        return QColor(Qt::yellow);
    return QColor(Qt::red);
}
