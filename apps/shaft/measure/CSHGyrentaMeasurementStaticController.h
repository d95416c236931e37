#pragma once

#include "apps/shaft/measure/CSHGyrentaMeasurementOvalController.h"
#include "devcore/framework/CMDSensorPointData.h"

#include <QColor>
#include <QObject>
#include <QString>

class CSHGyrentaMeasurementStaticModel;

// The static measurement of the Gyrenta sensors: eight positions 45 degrees
// apart chosen as with the default family, each point requested at once and
// the measurement evaluated on the instrument.
class CSHGyrentaMeasurementStaticController : public CSHGyrentaMeasurementOvalController {
public:
    static constexpr double MINIMUM_STATIC_ROTATION = 40.0;
    enum : int { KEY_LEFT = 0x3000, KEY_RIGHT = 0x3001, KEY_UP = 0x3002, KEY_DOWN = 0x3003 };

    explicit CSHGyrentaMeasurementStaticController(QObject* parent);
    ~CSHGyrentaMeasurementStaticController() override;

    QString GetMessage() const override;
    using CSHGyrentaMeasurementOvalController::ProcessRequestedData;
    void ProcessRequestedData(CMDSensorPointData point) override;
    // The inclinometer is not used: the views show the selected position.
    void ProcessAngle(double angle) override;
    bool MeasurementTakePoint() override;
    bool OnHardKey(long key) override;
    bool MeasurementStart() override;
    bool EndMeasurement() override;
    QColor GetQualityColor(bool live = false) const override;

    CSHGyrentaMeasurementStaticModel* GetStaticModel() const;
};
