#include "apps/shaft/measure/CSHGyrentaMeasurementStaticController.h"

#include "apps/shaft/measure/CSHGyrentaMeasurementStaticModel.h"
#include "apps/shaft/measure/CSHMeasurementControllerSupport.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QString>

constexpr double CSHGyrentaMeasurementStaticController::MINIMUM_STATIC_ROTATION;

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
        shmeasure::ShowStatus(1808);
        return true;
    }
    CSHGyrentaMeasurementStaticModel* model = GetStaticModel();
    if (model && shmeasure::SelectStaticPosition(*model, key)) {
        PropagateUpdateSensorAngle(model->GetSensorAngle());
        return true;
    }
    return CSHGyrentaMeasurementOvalController::OnHardKey(key);
}

bool CSHGyrentaMeasurementStaticController::MeasurementStart()
{
    if (!CJXMeasurementController::MeasurementStart())
        return false;
    ResetScreenProgress(false);
    // This family's own preparation of the sensor.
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
    return model && shmeasure::GyrentaStaticTakePoint(*this, model->GetSensorAngle());
}

bool CSHGyrentaMeasurementStaticController::EndMeasurement()
{
    return EndLocally(MINIMUM_STATIC_ROTATION);
}

QColor CSHGyrentaMeasurementStaticController::GetQualityColor(bool) const
{
    return shmeasure::StaticQualityColor(GetModel(), GetAngleRange());
}
