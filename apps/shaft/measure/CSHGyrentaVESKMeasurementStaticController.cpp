#include "apps/shaft/measure/CSHGyrentaVESKMeasurementStaticController.h"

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

constexpr double CSHGyrentaVESKMeasurementStaticController::MINIMUM_STATIC_ROTATION;

namespace {

// A hint may be the active window; a box made its child would die with it.
QWidget* VeskStaticBoxParent()
{
    QWidget* window = QApplication::activeWindow();
    if (dynamic_cast<CJXHintWidget*>(window))
        return window->parentWidget();
    return window;
}

void VeskStaticStatus(int text)
{
    CJXStatusBarWidget::ShowMessage(CITranslator::Str(text));
}

} // namespace

CSHGyrentaVESKMeasurementStaticController::CSHGyrentaVESKMeasurementStaticController(QObject* parent)
    : CSHGyrentaVESKMeasurementOvalController(parent)
{
}

CSHGyrentaVESKMeasurementStaticController::~CSHGyrentaVESKMeasurementStaticController() = default;

CSHGyrentaMeasurementStaticModel* CSHGyrentaVESKMeasurementStaticController::GetStaticModel() const
{
    return dynamic_cast<CSHGyrentaMeasurementStaticModel*>(GetMeasurementModel());
}

QString CSHGyrentaVESKMeasurementStaticController::GetMessage() const
{
    if (IsSensorStateOk() && !IsLaserAdjustment() && IsMeasurementInProgress())
        return CITranslator::Str(1938);
    return CSHGyrentaVESKMeasurementOvalController::GetMessage();
}

void CSHGyrentaVESKMeasurementStaticController::ProcessRequestedData(CMDSensorPointData point)
{
    CSHGyrentaVESKMeasurementOvalController::ProcessRequestedData(point);
    if (CSHGyrentaMeasurementStaticModel* model = GetStaticModel())
        model->NextPosition();
}

void CSHGyrentaVESKMeasurementStaticController::ProcessAngle(double)
{
    if (CSHGyrentaMeasurementStaticModel* model = GetStaticModel())
        PropagateUpdateSensorAngle(model->GetSensorAngle());
}

bool CSHGyrentaVESKMeasurementStaticController::OnHardKey(long key)
{
    if (GetState() == SMS_MEASURING_WAIT) {
        VeskStaticStatus(1808);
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
    return CSHGyrentaVESKMeasurementOvalController::OnHardKey(key);
}

bool CSHGyrentaVESKMeasurementStaticController::MeasurementStart()
{
    if (!CJXMeasurementController::MeasurementStart())
        return false;
    ResetScreenProgress(false);
    PrepareSensor();
    ResetAngleRange();
    MeasurementTakePoint();
    return true;
}

bool CSHGyrentaVESKMeasurementStaticController::MeasurementTakePoint()
{
    if (!IsMeasurementInProgress())
        return MeasurementStart();
    CSHGyrentaMeasurementStaticModel* model = GetStaticModel();
    if (!model || !MeasurementCanTakePoint())
        return false;
    if (!RequestSinglePointMeasurement(model->GetSensorAngle())) {
        SetState(SMS_MEASURING);
        CJXMessageBox::Show(VeskStaticBoxParent(), CJXMessageBox::ICON_WARNING, CITranslator::Str(1950),
            CJXMessageBox::BUTTON_OK, CJXMessageBox::BUTTON_NONE, CJXMessageBox::BUTTON_NONE, -1, false, false);
        return false;
    }
    CJXHintWidget::ShowMessage(QApplication::activeWindow(), CITranslator::Str(1934), false, 2, false);
    SetState(SMS_MEASURING_WAIT);
    VeskStaticStatus(1934);
    return true;
}

bool CSHGyrentaVESKMeasurementStaticController::EndMeasurement()
{
    return EndLocally(MINIMUM_STATIC_ROTATION);
}

QColor CSHGyrentaVESKMeasurementStaticController::GetQualityColor(bool) const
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
