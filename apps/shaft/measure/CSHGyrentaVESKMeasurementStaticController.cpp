#include "apps/shaft/measure/CSHGyrentaVESKMeasurementStaticController.h"

#include "apps/shaft/measure/CSHGyrentaMeasurementStaticModel.h"
#include "apps/shaft/measure/CSHMeasurementControllerSupport.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QString>

constexpr double CSHGyrentaVESKMeasurementStaticController::MINIMUM_STATIC_ROTATION;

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
        shmeasure::ShowStatus(1808);
        return true;
    }
    CSHGyrentaMeasurementStaticModel* model = GetStaticModel();
    if (model && shmeasure::SelectStaticPosition(*model, key)) {
        PropagateUpdateSensorAngle(model->GetSensorAngle());
        return true;
    }
    return CSHGyrentaVESKMeasurementOvalController::OnHardKey(key);
}

bool CSHGyrentaVESKMeasurementStaticController::MeasurementStart()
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

bool CSHGyrentaVESKMeasurementStaticController::MeasurementTakePoint()
{
    if (!IsMeasurementInProgress())
        return MeasurementStart();
    CSHGyrentaMeasurementStaticModel* model = GetStaticModel();
    return model && shmeasure::GyrentaStaticTakePoint(*this, model->GetSensorAngle());
}

bool CSHGyrentaVESKMeasurementStaticController::EndMeasurement()
{
    return EndLocally(MINIMUM_STATIC_ROTATION);
}

QColor CSHGyrentaVESKMeasurementStaticController::GetQualityColor(bool) const
{
    return shmeasure::StaticQualityColor(GetModel(), GetAngleRange());
}
