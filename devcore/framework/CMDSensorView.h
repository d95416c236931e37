#pragma once

#include "devcore/framework/CMDSensorEllipseData.h"
#include "devcore/framework/CMDSensorPointData.h"
#include "compat/Q3ValueList.h"
#include "devproto/CMDCommon.h"

#include <QPointer>
#include <QString>

class CMDSensorController;

// The observer side of a sensor controller: every screen that shows sensor
// data derives from it and connects itself to a controller. Every hook of
// the base does nothing.
class CMDSensorView {
public:
    CMDSensorView();
    // Disconnects itself from its controller.
    virtual ~CMDSensorView();

    virtual void Update();
    virtual void UpdatePointCoordinates(CMDSensorPointData point);
    virtual void UpdateLaserPosition(CMDCommon::ELaserPosition position);
    virtual void UpdateLaserStatus(CMDCommon::ELaserStatus status);
    virtual void UpdateDeviceStatus(CMDCommon::EDeviceStatus status);
    virtual void UpdateSensorAngle(double angle);
    virtual void UpdateSensorChanged(QString serialNumber);
    virtual void UpdateAutodetectionStatusChanged(long value);
    virtual void UpdateSensorSerialNumber(const QString& serialNumber);
    virtual void UpdateCalibrationDate(const QString& serialNumber, const QString& calibrationDate,
        const QString& laserSerialNumber, const QString& laserCalibrationDate);
    virtual void OnMeasurementPoint(const CMDSensorPointData& point);
    virtual void OnEllipseMeasurement(const CMDSensorEllipseData& ellipse);
    virtual void OnAngleDistribution(const Q3ValueList<double>& angles);

    // Keeps the controller unless it is the stored one already.
    void StoreControllerToNotify(CMDSensorController* controller);
    CMDSensorController* GetController() const;

private:
    CMDSensorView(const CMDSensorView&) = delete;
    CMDSensorView& operator=(const CMDSensorView&) = delete;

    // Null again by itself when the controller goes.
    QPointer<CMDSensorController> m_pController;
};
