#pragma once

#include "apps/shaft/measure/CSHMeasurementOvalController.h"
#include "common/CJXValueSet.h"

#include <QObject>

class CSHGyrentaMeasurementOvalModel;

// The oval measurement of the Gyrenta sensors and the base of the two-plane
// controllers: the controller prepares the sensor itself (averaging, empty
// buffer, plane distance into the ellipse) and evaluates the measurement on
// the instrument instead of asking the sensor for a closing reading.
class CSHGyrentaMeasurementOvalController : public CSHMeasurementOvalController {
    Q_OBJECT
public:
    static constexpr double MINIMUM_OVAL_ROTATION = 55.0;

    explicit CSHGyrentaMeasurementOvalController(QObject* parent);
    ~CSHGyrentaMeasurementOvalController() override;

    CJXValueSet GetValueSetAutomatic() const override;
    bool MeasurementTakePoint() override;
    bool MeasurementStart() override;
    bool EndMeasurement() override;

    void PrepareSensor();
    void FinishMeasurement();
    CSHGyrentaMeasurementOvalModel* GetGyrentaModel() const;

protected:
    // Copies the sensor's detector plane distance into the ellipse's sensor constant.
    void CopyPlaneDistance();
    // The checks before the local evaluation: too few points or too small a span abort.
    bool EndLocally(double minimumRotation);
};
