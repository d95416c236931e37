#pragma once

#include "apps/shaft/measure/CSHMeasurementOvalController.h"
#include "devcore/framework/CMDSensorPointData.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>

class CSHMeasurementStaticModel;

// The default family's static measurement: the shaft stands in one of eight
// positions 45 degrees apart, chosen with the joystick or the digit keys like
// a clock face, and one averaged point is taken per position.
class CSHMeasurementStaticController : public CSHMeasurementOvalController {
    Q_OBJECT
public:
    explicit CSHMeasurementStaticController(QObject* parent);
    ~CSHMeasurementStaticController() override;

    QString GetMessage() const override;
    using CSHMeasurementOvalController::ProcessRequestedData;
    void ProcessRequestedData(CMDSensorPointData point) override;
    // The inclinometer is not used: the views show the selected position.
    void ProcessAngle(double angle) override;
    bool MeasurementTakePoint() override;
    bool OnHardKey(long key) override;
    bool MeasurementStart() override;
    bool EndMeasurement() override;
    QColor GetQualityColor(bool live = false) const override;

    CSHMeasurementStaticModel* GetStaticModel() const;
    // The position (degrees) a digit key selects, or -1 for other keys.
    static double PositionOfDigitKey(long key);
    bool IsStaticRequestPending() const { return m_StaticDelayTimer.isActive(); }
    int GetStaticRequestInterval() const { return m_StaticDelayTimer.interval(); }

private slots:
    void slotSendDealyedRequest();

private:
    void WarnPointNotRequested();

    QTimer m_StaticDelayTimer;
};
