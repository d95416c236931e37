/*
 * Drives a static measurement one requested point at a time. A hard key selects a position and
 * moves the shown sensor angle to it. A take sends a request at the model's sensor angle, and each
 * processed answer advances the model to its next position. Starting prepares the sensor and
 * requests the first point at once. Ending is local and needs the rotation given by
 * MINIMUM_STATIC_ROTATION.
 */
#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementStaticModel.h"
#include "apps/shaft/measure/CSHMeasurementControllerSupport.h"
#include "common/CJXMeasurementController.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QObject>
#include <QString>

// The static measurement of both Gyrenta families, on the family's oval
// controller: eight positions 45 degrees apart chosen as with the default
// family, each point requested at once and the measurement evaluated on the
// instrument.
template <class Oval> class CSHGyrentaStaticControllerOf : public Oval {
public:
    // The smallest angle range, in degrees, that EndLocally accepts when the measurement ends.
    static constexpr double MINIMUM_STATIC_ROTATION = 40.0;

    explicit CSHGyrentaStaticControllerOf(QObject* parent)
        : Oval(parent)
    {
    }

    QString GetMessage() const override
    {
        if (this->IsSensorStateOk() && !this->IsLaserAdjustment() && this->IsMeasurementInProgress())
            return CITranslator::Str(1938);
        return Oval::GetMessage();
    }

    using Oval::ProcessRequestedData;
    void ProcessRequestedData(CMDSensorPointData point) override
    {
        // The answer is stored at the current position before the model moves on, so the point
        // keeps the angle it was requested at.
        Oval::ProcessRequestedData(point);
        if (CSHGyrentaMeasurementStaticModel* model = GetStaticModel())
            model->NextPosition();
    }

    // The inclinometer is not used: the views show the selected position.
    void ProcessAngle(double) override
    {
        if (CSHGyrentaMeasurementStaticModel* model = GetStaticModel())
            this->PropagateUpdateSensorAngle(model->GetSensorAngle());
    }

    bool MeasurementTakePoint() override
    {
        // A take while nothing runs starts the measurement instead, and that start requests the
        // first point itself.
        if (!this->IsMeasurementInProgress())
            return MeasurementStart();
        CSHGyrentaMeasurementStaticModel* model = GetStaticModel();
        // False when the measurement model is not a static model.
        return model && shmeasure::GyrentaStaticTakePoint(*this, model->GetSensorAngle());
    }

    bool OnHardKey(long key) override
    {
        // While an answer is awaited, every hard key is swallowed and only the waiting status is
        // shown.
        if (this->GetState() == CJXMeasurementController::SMS_MEASURING_WAIT) {
            shmeasure::ShowStatus(1808);
            return true;
        }
        CSHGyrentaMeasurementStaticModel* model = GetStaticModel();
        // A key that selects a position is consumed here; any other key goes on to the oval
        // controller.
        if (model && shmeasure::SelectStaticPosition(*model, key)) {
            this->PropagateUpdateSensorAngle(model->GetSensorAngle());
            return true;
        }
        return Oval::OnHardKey(key);
    }

    bool MeasurementStart() override
    {
        // Nothing is prepared when the base start refuses.
        if (!CJXMeasurementController::MeasurementStart())
            return false;
        this->ResetScreenProgress(false);
        // The family's own preparation of the sensor.
        this->PrepareSensor();
        this->ResetAngleRange();
        // The measurement now runs, so this take requests the first point at the selected position
        // rather than starting again.
        MeasurementTakePoint();
        return true;
    }

    bool EndMeasurement() override { return this->EndLocally(MINIMUM_STATIC_ROTATION); }

    QColor GetQualityColor(bool = false) const override
    {
        return shmeasure::StaticQualityColor(this->GetModel(), this->GetAngleRange());
    }

    CSHGyrentaMeasurementStaticModel* GetStaticModel() const
    {
        // Null when the current model is of another type; each caller checks for this.
        return dynamic_cast<CSHGyrentaMeasurementStaticModel*>(this->GetMeasurementModel());
    }
};
